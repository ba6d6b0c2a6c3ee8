// The menu layout: entries as wide as the widest variant with the shortcuts right-aligned,
// separators refilled, titles side by side, the desk-accessory lines of the first menu, the
// placeholders of boxes with submenus, the shortcut warnings with their Exit, and every menu of
// the corpus laid out to rest.
#include "editor/trees/menu_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "common/corpus.h"
#include "common/recording_host.h"
#include "editor/core/find_state.h"
#include "editor/trees/menu_shape.h"
#include "gem/objects/alert.h"
#include "node_children.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_read.h"
#include "resource/tree.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The casts narrow the int arguments to the 16-bit object fields, so callers can pass plain
// numbers. The spec set here differs from the 0x00001100 that the submenu test expects of a
// placeholder, so a box made here cannot pass for one.
OBJ_NODE *node(int type, int x, int y, int w, int h, uint16_t state = 0) {
  OBJ_NODE *n = obj_new();
  n->type = static_cast<uint8_t>(type);
  n->ob_state = state;
  n->ob_x = static_cast<int16_t>(x);
  n->ob_y = static_cast<int16_t>(y);
  n->ob_width = static_cast<int16_t>(w);
  n->ob_height = static_cast<int16_t>(h);
  n->spec.index = 0x00FF1100;
  return n;
}
// The node gets its own duplicate of the text, because callers pass literals and also the c_str()
// of strings that die at the end of the statement. The 80 by 16 size is only a start; the layout
// sets the final width.
OBJ_NODE *text_node(int type, const char *text, uint16_t state = 0) {
  OBJ_NODE *n = node(type, 0, 0, 80, 16, state);
  n->spec.free_string = str_dup(text);
  return n;
}
// Returns the child, so a node can be made, linked and kept in one expression. The order of the
// calls is the order of the entries from top to bottom.
OBJ_NODE *add(OBJ_NODE *parent, OBJ_NODE *child) {
  obj_add_child(parent, child);
  return child;
}
// A null text reads as "", since building a std::string from a null pointer is undefined.
std::string text_of(const OBJ_NODE *n) { return n->spec.free_string ? n->spec.free_string : ""; }
std::vector<OBJ_NODE *> children(const OBJ_NODE *parent) { return node_children(parent); }

// Builds the bare object tree of a menu without any window: the root holds the bar with the title
// line, and the area with the boxes. A test adds its menus with menu() and add(), then calls
// enter(), then lays out. Nodes linked after enter() need tree_set_owner, as the submenu test
// shows. The alerts are caught by a hook and collected as text.
class MenuLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = doc_new("/tmp/menu_layout.rsc", "menu");
    // These margins are behind the widths expected below: 2 characters before the label, at least
    // 2 between label and shortcut, and 1 cell right of the widest text. With "Open ^O" that is 2
    // + 4 + 2 + 2 = 10 characters, and 11 cells for the entry.
    doc->layout.menu_left = 2;
    doc->layout.menu_right = 1;
    doc->layout.menu_min_space = 2;
    doc->layout.menu_fill_space = 0;
    root = node(G_IBOX, 0, 0, 640, 400);
    bar = add(root, node(G_BOX, 0, 0, 640, 18));
    // The title line starts at x 16, which comes back as an offset in the x of the boxes, as these
    // are placed relative to the area and not to the title line.
    titles = add(bar, node(G_IBOX, 16, 0, 100, 19));
    area = add(root, node(G_IBOX, 0, 19, 640, 300));
    // Both lists are static and outlive the fixture object, so alerts or answers left by an
    // earlier test must go before this one starts.
    shown().clear();
    answers().clear();
    previous = alert_set_form_hook(answer);
    master_mode = 0;
  }
  // The hook and master_mode are global, so they are put back for the tests that follow. One test
  // also calls this by hand between its cases, so it must undo exactly what SetUp did.
  void TearDown() override {
    alert_set_form_hook(previous);
    master_mode = 0;
    doc_free(doc, 1);
  }
  // A title and its box, appended; the box's entries follow.
  OBJ_NODE *menu(const char *title_text) {
    // Title and box are matched only by their position: the nth title belongs to the nth box. Both
    // are therefore appended together here.
    add(titles, text_node(G_TITLE, title_text));
    return add(area, node(G_BOX, 0, 0, 80, 16));
  }
  // Puts the tree into the document, as the menu editor finds it.
  void enter() { entry = doc_add_entry(doc, ENTRY_MENU, "MENU", root, 1, 0); }

  // The hook is a plain function without an object, so what it records and what it answers must be
  // reachable without a fixture pointer.
  static std::vector<std::string> &shown() {
    static std::vector<std::string> alerts;
    return alerts;
  }
  static std::deque<int> &answers() {
    static std::deque<int> queue;
    return queue;
  }
  // The alerts are taken down; each answers Continue unless the test queued another answer.
  static int answer(int, const char *alert) {
    shown().push_back(alert);
    if (answers().empty()) return 1;
    int button = answers().front();
    answers().pop_front();
    return button;
  }

  RSC_DOC *doc = nullptr;
  // Set by enter() only; a test that needs the owner of its nodes or a place for Find must call
  // that first.
  RSC_ENTRY *entry = nullptr;
  OBJ_NODE *root, *bar, *titles, *area;
  FORM_ALERT_FN previous = nullptr;
};

TEST_F(MenuLayout, EntriesTakeTheWidestTextWithTheirShortcutsRightAligned) {
  OBJ_NODE *box = menu(" File");
  OBJ_NODE *open = add(box, text_node(G_STRING, "Open ^O"));
  OBJ_NODE *quit = add(box, text_node(G_STRING, "Quit"));
  enter();
  // The result tells whether the layout changed anything: 1 for this first run, 0 once the tree is
  // at rest.
  EXPECT_EQ(menuwin_layout(root, 1, MENU_CHECK_NONE), 1);
  EXPECT_EQ(text_of(open), "  Open  ^O");
  EXPECT_EQ(text_of(quit), "  Quit    ");
  for (OBJ_NODE *n : {open, quit}) EXPECT_EQ(n->ob_width, 11 * 8) << "every entry 11 cells";
  EXPECT_EQ(box->ob_width, 11 * 8);
  EXPECT_EQ(quit->ob_y, 16);
  EXPECT_EQ(box->ob_height, 32);
  EXPECT_EQ(menuwin_layout(root, 1, MENU_CHECK_NONE), 0) << "a second layout changes nothing";
}

TEST_F(MenuLayout, TheWidestVariantDecidesForAllAndSeparatorsAreRefilled) {
  OBJ_NODE *box = menu(" Datei");
  // The literal is split after \x99 because a hex escape takes in all hex digits that follow, and
  // the 'f' of "ffnen" is one. The line feed separates the language variants of one entry.
  OBJ_NODE *open = add(box, text_node(G_STRING,
                                      "Open ^O\n\x99"
                                      "ffnen ^O"));
  OBJ_NODE *line = add(box, text_node(G_STRING, "-----", OS_DISABLED));
  OBJ_NODE *end = add(box, text_node(G_STRING, "End\nBeenden"));
  enter();
  menuwin_layout(root, 1, MENU_CHECK_NONE);
  // "Öffnen ^O" is the widest: 2 + 6 + 2 + 2 = 12 characters.
  EXPECT_EQ(text_of(open),
            "  Open    ^O\n  \x99"
            "ffnen  ^O");
  // Each variant is padded to 12 characters by itself: 2 + 3 + 7 for "End", 2 + 7 + 3 for
  // "Beenden".
  EXPECT_EQ(text_of(end), "  End       \n  Beenden   ");
  EXPECT_EQ(text_of(line), "-------------") << "the box width plus the right margin";
  EXPECT_EQ(box->ob_width, 13 * 8);
}

TEST_F(MenuLayout, TheLabelBeforeAShortcutCountsFromItsFirstCharacter) {
  OBJ_NODE *box = menu(" Edit");
  // The two blanks already in front serve as the left margin and are not counted as label again.
  // The long entry below sets 2 + 18 = 20 characters, so this one becomes 3 characters, 15 blanks
  // and the 2 of the shortcut.
  OBJ_NODE *a = add(box, text_node(G_STRING, "  A ^X"));
  add(box, text_node(G_STRING, "  A rather long item"));
  enter();
  menuwin_layout(root, 1, MENU_CHECK_NONE);
  std::string want = "  A" + std::string(15, ' ') + "^X";
  ASSERT_EQ(want.size(), 20u);
  EXPECT_EQ(text_of(a), want) << "the shortcut once, as the last two of 20";
}

TEST_F(MenuLayout, TitlesStandSideBySideWithAnEmptyTitleOneCellWide) {
  OBJ_NODE *first = menu(" Desk");
  add(first, text_node(G_STRING, "About"));
  OBJ_NODE *second = menu("");
  add(second, text_node(G_STRING, "Item"));
  OBJ_NODE *third = menu(" File");
  add(third, text_node(G_STRING, "Open"));
  enter();
  menuwin_layout(root, 1, MENU_CHECK_NONE);
  std::vector<OBJ_NODE *> t = children(titles);
  ASSERT_EQ(t.size(), 3u);
  // A title is one cell wider than its text: 5 + 1 = 6 cells for " Desk" and 0 + 1 for the empty
  // one. The third title thus starts at cell 6 + 1 = 7, and the line is 6 + 1 + 6 = 13 cells wide.
  EXPECT_EQ(t[0]->ob_width, 6 * 8);
  EXPECT_EQ(t[1]->ob_width, 8) << "an empty title is one cell wide";
  EXPECT_EQ(t[2]->ob_x, 7 * 8);
  EXPECT_EQ(t[2]->ob_height, 19);
  EXPECT_EQ(titles->ob_width, 13 * 8);
  EXPECT_EQ(titles->ob_height, 19);
  EXPECT_EQ(bar->ob_height, 18);
  EXPECT_EQ(area->ob_y, 19);
  EXPECT_EQ(third->ob_x, 16 + 7 * 8) << "under its title, the title line's place added";
  EXPECT_EQ(third->ob_y, 0);
}

TEST_F(MenuLayout, SixPlainLinesAfterTheFirstEntryAndASeparatorAreDeskAccessories) {
  struct Case {
    int lines;
    const char *last_text;
    bool marked;
  };
  // The marking is all or nothing: one line too many or too few, or a last line with a shortcut,
  // leaves even the fitting lines unmarked. The texts need not be accessory names, as "Slot 6"
  // shows.
  const Case cases[] = {{6, "  Desk Accessory", true},
                        {7, "  Desk Accessory", false},
                        {6, "  Slot 6", true},
                        {6, "  Slot ^X", false},
                        {5, "  Desk Accessory", false}};
  for (const Case &c : cases) {
    // The first case uses the tree that the framework has set up already; each later one needs a
    // fresh tree and document.
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    OBJ_NODE *desk = menu(" Desk");
    add(desk, text_node(G_STRING, "  About..."));
    add(desk, text_node(G_STRING, "--------", OS_DISABLED));
    std::vector<OBJ_NODE *> lines;
    for (int i = 0; i < c.lines; ++i)
      lines.push_back(add(desk, text_node(G_STRING, i + 1 == c.lines ? c.last_text : "  Desk Accessory")));
    enter();
    menuwin_layout(root, 1, MENU_CHECK_NONE);
    for (OBJ_NODE *n : lines) EXPECT_EQ((n->mark & 1) != 0, c.marked) << c.lines << " lines, last " << c.last_text;
  }
  // A marked line's "1" is no shortcut: it is not moved to the right edge.
  TearDown();
  SetUp();
  OBJ_NODE *desk = menu(" Desk");
  // This entry sets the width: 2 + 18 = 20 characters, so the 13 of "  Accessory 1" are followed
  // by 7 blanks.
  add(desk, text_node(G_STRING, "  About this program"));
  add(desk, text_node(G_STRING, "--------", OS_DISABLED));
  OBJ_NODE *slot = add(desk, text_node(G_STRING, "  Accessory 1"));
  for (int i = 2; i <= 6; ++i) add(desk, text_node(G_STRING, ("  Accessory " + std::to_string(i)).c_str()));
  enter();
  menuwin_layout(root, 1, MENU_CHECK_KEYS);
  EXPECT_EQ(text_of(slot), "  Accessory 1" + std::string(7, ' '));
}

TEST_F(MenuLayout, ABoxWithASubmenuKeepsEightPlaceholdersAndLosesThemWithIt) {
  OBJ_NODE *box = menu(" File");
  OBJ_NODE *recent = add(box, text_node(G_STRING, "Recent"));
  add(box, text_node(G_STRING, "Quit"));
  enter();
  OBJ_NODE *submenu = add(recent, node(G_BOX, 0, 0, 40, 16));
  add(submenu, text_node(G_STRING, "one.rsc"));
  // The submenu came after enter(), so its nodes are given their entry by hand.
  tree_set_owner(entry, submenu);
  // Cleared so that the 1 expected below can only come from the layout, which adds the placeholder
  // objects.
  doc->names_modified = 0;
  // A search standing on the menu's objects.
  find_state.entry = entry;
  find_state.object = recent;
  EXPECT_EQ(menuwin_layout(root, 1, MENU_CHECK_NONE), 1);
  EXPECT_EQ(find_state.object, nullptr) << "objects came: the next Find starts afresh";
  std::vector<OBJ_NODE *> placeholders;
  // The submenu hangs below its entry and not below the box, so the only G_IBOX children found
  // here are placeholders.
  for (OBJ_NODE *c : children(box))
    if (c->type == G_IBOX) placeholders.push_back(c);
  ASSERT_EQ(placeholders.size(), 8u);
  for (OBJ_NODE *p : placeholders) {
    EXPECT_EQ(p->ob_flags, OF_HIDETREE | OF_LASTOB);
    EXPECT_EQ(p->ob_state, OS_DISABLED);
    EXPECT_EQ(p->spec.index, 0x00001100);
    EXPECT_EQ(p->ob_width, 0);
    EXPECT_EQ(p->ob_height, 0);
    EXPECT_EQ(p->owner, entry);
  }
  EXPECT_EQ(doc->names_modified, 1);
  // The submenu's position is relative to the entry that holds it, so the entry's width is its
  // right edge and y 0 its top.
  EXPECT_EQ(submenu->ob_x, recent->ob_width) << "at its entry's right edge";
  EXPECT_EQ(submenu->ob_y, 0);
  EXPECT_EQ(text_of(submenu->child), "  one.rsc");
  // The first layout dropped the object, so it is set again to show that a layout without changes
  // leaves it alone.
  find_state.entry = entry;
  find_state.object = recent;
  EXPECT_EQ(menuwin_layout(root, 1, MENU_CHECK_NONE), 0) << "a second layout changes nothing";
  EXPECT_EQ(find_state.object, recent) << "nor Find's place";
  // The search state is global and would otherwise keep pointing into this tree after the test.
  find_state = FIND_STATE{};

  obj_tree_delete(submenu);
  EXPECT_EQ(menuwin_layout(root, 1, MENU_CHECK_NONE), 1);
  EXPECT_EQ(children(box).size(), 2u) << "no placeholder without a submenu";
}

TEST_F(MenuLayout, AKeyUsedTwiceWarnsOncePerPair) {
  OBJ_NODE *box = menu(" File");
  add(box, text_node(G_STRING, "Open ^O"));
  add(box, text_node(G_STRING, "Other ^O"));
  OBJ_NODE *second = menu(" Edit");
  add(second, text_node(G_STRING, "Once more ^O"));
  enter();
  obj_find_by_index(root, 0);
  // Only the first entry gets a name, so the alert shows both forms, a name and "<unnamed>".
  str_lcopy(box->child->name, sizeof box->child->name, "OPEN");
  menuwin_layout(root, 1, MENU_CHECK_KEYS);
  ASSERT_EQ(shown().size(), 1u) << "the pair warns once, a third use of the row's key not again";
  // The numbers are read after the layout, to compare with those the alert was written with.
  int open = box->child->index, other = box->child->next->index;
  EXPECT_EQ(shown()[0], "[1][Possible duplicate key:|^O|" + std::to_string(open) + " = OPEN|" + std::to_string(other) +
                            " = <unnamed>][[Continue|:[Exit]");
  shown().clear();
  menuwin_layout(root, 1, MENU_CHECK_NONE);
  EXPECT_TRUE(shown().empty()) << "no check, no warning";
}

TEST_F(MenuLayout, AKeyOfAnotherLanguageIsUnrecognisedOnlyInMasterModesFullCheck) {
  OBJ_NODE *box = menu(" File");
  OBJ_NODE *open = add(box, text_node(G_STRING,
                                      "Open ^O\n\x99"
                                      "ffnen ^Strg"));
  enter();
  struct Case {
    int master;
    int mode;
    size_t warnings;
  };
  // The case that warns must stay last: the checks after the loop read the alert it left behind.
  for (const Case &c : {Case{0, MENU_CHECK_KEYS, 0}, Case{1, MENU_CHECK_KEYS, 0}, Case{0, MENU_CHECK_ALL_LANGUAGES, 0},
                        Case{1, MENU_CHECK_ALL_LANGUAGES, 1}}) {
    shown().clear();
    master_mode = c.master;
    menuwin_layout(root, 1, c.mode);
    EXPECT_EQ(shown().size(), c.warnings) << "master " << c.master << " mode " << c.mode;
  }
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("Possible unrecognized key:|^Strg|" + std::to_string(open->index) + " = <unnamed>"),
            std::string::npos)
      << shown()[0];
  // In the document's own language it is reported in every check.
  doc->lang_count = 1;
  master_mode = 0;
  shown().clear();
  menuwin_layout(root, 1, MENU_CHECK_KEYS);
  EXPECT_EQ(shown().size(), 1u);
}

TEST_F(MenuLayout, ExitEndsTheWarningsAndTheLayoutAfterTheCurrentBox) {
  OBJ_NODE *first = menu(" File");
  add(first, text_node(G_STRING, "Open ^Nokey"));
  add(first, text_node(G_STRING, "Close ^Badkey"));
  OBJ_NODE *second = menu(" Edit");
  OBJ_NODE *later = add(second, text_node(G_STRING, "Cut ^Nonsense"));
  enter();
  // Button 2 is Exit, queued for the first alert. Without it, all three unknown keys could be
  // reported.
  answers().push_back(2);
  menuwin_layout(root, 1, MENU_CHECK_KEYS);
  EXPECT_EQ(shown().size(), 1u) << "Exit ends the warnings";
  // "Close ^Badkey" has 13 characters with a single blank; one more brings the gap to the minimum
  // of 2, and the margins add 2 on the left and 1 on the right, which gives 17 cells.
  EXPECT_EQ(first->ob_width, (2 + 13 + 1 + 1) * 8) << "the current box is laid out to its end";
  EXPECT_EQ(text_of(later), "Cut ^Nonsense") << "the next box is not laid out";
  EXPECT_GE(titles->ob_width, children(titles)[1]->ob_x + children(titles)[1]->ob_width)
      << "the title line still holds the titles";
}

TEST_F(MenuLayout, AWarningShowsTheUsersTextsAsTheyAre) {
  OBJ_NODE *box = menu(" File");
  // Brackets and bars divide an alert string into its parts, so those in a user's text must arrive
  // with a backslash before them.
  add(box, text_node(G_STRING, "Bar ^[|]"));
  enter();
  menuwin_layout(root, 1, MENU_CHECK_KEYS);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("|^\\[\\|\\]|"), std::string::npos) << shown()[0];
}

TEST_F(MenuLayout, AnEntryWiderThanTheCoordinatesGoStopsAtTheirEnd) {
  OBJ_NODE *box = menu(" File");
  OBJ_NODE *wide = add(box, text_node(G_STRING, std::string(5000, 'x').c_str()));
  enter();
  menuwin_layout(root, 1, MENU_CHECK_NONE);
  // 5002 characters and the right margin make 5003 cells of 8, or 40024 pixels, more than a signed
  // 16-bit width can hold; the width stops at 32767 instead of turning negative.
  EXPECT_EQ(wide->ob_width, INT16_MAX);
  EXPECT_EQ(box->ob_width, INT16_MAX);
  EXPECT_EQ(text_of(wide).size(), 5002u) << "the text is kept whole";
}

TEST(MenuLayoutText, DeskSlotTexts) {
  struct Case {
    const char *text;
    int result;
  };
  // A result of 0 means that the text fits a desk-accessory slot, 1 that it does not. Blanks
  // around it do not matter, the numbers end at 6, and an empty text fits too.
  for (const Case &c : {Case{"  Desk Accessory  ", 0}, Case{"  Accessory 1", 0}, Case{"  Accessory 6 ", 0},
                        Case{"  Accessory 7", 1}, Case{"  Quit ^Q", 1}, Case{"", 0}})
    EXPECT_EQ(menu_is_desk_slot_text(c.text), c.result) << c.text;
}

// Calls fn(path, entry) for every menu of the corpus, each document loaded for it alone; the
// number of menus.
template <typename FN>
int for_each_corpus_menu(FN fn) {
  RecordingHost host;
  int menus = 0;
  for (const std::string &path : corpus_files("rsc")) {
    RSC_DOC *doc = doc_new(path.c_str(), "corpus");
    // The entries form a ring that closes on the document's own head, so the walk ends there.
    // Entries of the menu kind whose tree lacks the shape of a menu are passed over, and a file
    // that fails to load adds none.
    if (rsc_load(doc, path.c_str(), 0xF0FFFFFF))
      for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
        if (e->kind == ENTRY_MENU && tree_is_menu(e->data.tree)) {
          ++menus;
          fn(path, e);
        }
    doc_free(doc, 1);
  }
  return menus;
}

// Every menu of the corpus, laid out, is at rest: a second layout changes nothing.
TEST(MenuLayoutCorpus, EveryMenuLaidOutTwiceChangesNothingTheSecondTime) {
  int menus = for_each_corpus_menu([](const std::string &path, RSC_ENTRY *e) {
    // The first result is ignored, since a menu from a file may or may not be at rest already.
    menuwin_layout(e->data.tree, 1, MENU_CHECK_NONE);
    EXPECT_EQ(menuwin_layout(e->data.tree, 1, MENU_CHECK_NONE), 0) << path << " " << e->name;
  });
  // Keeps the test from passing without having checked anything, as it would with an empty corpus.
  EXPECT_GT(menus, 10);
}

// Texts of every kind in every menu of the corpus (shortcut markers, quotes, separators, blanks
// and line feeds at random places, variants of every length), laid out with every check and
// answers of both kinds: the layout never reads or writes beyond its texts, and what it lays
// out is at rest.
int random_answer(int, const char *) { return std::rand() % 4 == 0 ? 2 : 1; }

TEST(MenuLayoutCorpus, MangledTextsAreLaidOutToRest) {
  FORM_ALERT_FN previous = alert_set_form_hook(random_answer);
  master_mode = 1;
  // A fixed seed repeats the same sequence with the same C library, so a failure can be
  // reproduced.
  std::srand(35);
  for_each_corpus_menu([](const std::string &path, RSC_ENTRY *e) {
    const char pieces[] = " ^^''<>-\n\x07\x01xX1";
    int count = tree_renumber(e->data.tree, 0);
    for (int round = 0; round < 20; ++round) {
      OBJ_NODE *node = obj_find_by_index(e->data.tree, std::rand() % count);
      // Many numbers hit boxes, titles or objects without text; such a round is skipped, so fewer
      // than 20 changes are usual.
      if (!node || node->type != G_STRING || !node->spec.free_string) continue;
      std::string text = node->spec.free_string;
      // Counting down to 0 inclusive gives 1 to 6 insertions. The place may also be the very end
      // of the text, hence the size + 1 below.
      for (int n = std::rand() % 6; n >= 0; --n) {
        size_t at = text.empty() ? 0 : std::rand() % (text.size() + 1);
        // The - 1 leaves out the terminating zero of the array; inserted, it would cut the text
        // short when it is duplicated through c_str().
        text.insert(at, 1, pieces[std::rand() % (sizeof pieces - 1)]);
      }
      // Switching the disabled state lets a line of dashes turn into a separator or back between
      // rounds.
      if (std::rand() % 3 == 0) node->ob_state ^= OS_DISABLED;
      mem_free(node->spec.free_string);
      node->spec.free_string = str_dup(text.c_str());
      menuwin_layout(e->data.tree, std::rand() % 2, std::rand() % 3);
      // A layout can add or remove placeholders, so the objects are numbered and counted anew
      // before the next pick.
      count = tree_renumber(e->data.tree, 0);
    }
    // The last round may have been cut off by an Exit, leaving boxes that were not laid out.
    // Without checks no alert can interrupt, so this run goes through to the end and the next one
    // must find nothing to change.
    menuwin_layout(e->data.tree, 1, MENU_CHECK_NONE);
    EXPECT_EQ(menuwin_layout(e->data.tree, 1, MENU_CHECK_NONE), 0) << path << " " << e->name;
  });
  master_mode = 0;
  alert_set_form_hook(previous);
}

}  // namespace
