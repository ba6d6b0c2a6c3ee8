// The tree editor window on the test kit: opened over the document window (titled with the
// entry's name, the palette as its tool tree) and handed back to it where it was scrolled; the
// views and their keys; the neighbours by Ctrl+Left and Ctrl+Right; the hover marker and info
// line; clicks on links of a dialect-1 dialog (the popup's message, the expansion, its place,
// its end); the right click's popup; the drop query; and the commands that come later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/app/main_menu.h"
#include "editor/core/modules/info_module.h"
#include "editor/trees/modules/treewin_module.h"
#include "editor/trees/treewin_input.h"
#include "editor/trees/treewin_list.h"
#include "gem/objects/obj_text.h"
#include "gem/window/evt_record.h"
#include "gem/window/win_close.h"
#include "gem/window/win_paint.h"
#include "gem/window/win_rect.h"
#include "platform/keys.h"
#include "trees_fixture.h"

namespace {

// Opens tree windows on a small linked dialog, or on a corpus file for the handover test, and
// checks the window record, the entry and the shared editor state after each action. Some input
// goes through the kit's mouse and its pending events; the rest calls the window's callbacks or
// the editor's functions directly, which makes the receiving window certain. Hover marker,
// selection owner and detail mode are shared by all tree windows, so tests check them across
// windows and put the detail mode back.
const char CORPUS_DESKTOP[] = "emutos+emutos/desk/desktop.rsc";

class Treewin : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    desktop = open_world();
    // Set after the base SetUp, which has saved the settings by then, so TearDown undoes these.
    // Windows read them when they open: object view, palette shown.
    settings.asicons[win_kind_slot(WINDOW_KIND_TREE)] = TREEWIN_OBJECTS;
    settings.parts[win_kind_slot(WINDOW_KIND_TREE)] = 1;
  }
  // Hands the key straight to the window's callback, whichever window is on top. The word carries
  // the scan code in its high byte and the character in its low byte; the result is 1 for a key
  // that was taken and 0 otherwise, and the quit flag is dropped.
  static int key(WINDOW_RECORD *window, uint16_t word, int shift = 0) {
    EVT_RECORD event{};
    evt_set_key(&event, word, shift);
    int quit = 0;
    return window->callbacks.wc_key(window, &event, &quit);
  }
  // A dialect-1 dialog: a popup text object (ext 17) linking POPUP, a list (ext 30) linking
  // LIST, a list near the root's foot linking TALL, and a list naming a tree that is missing.
  RSC_ENTRY *links_dialog() {
    // Fills the fixture's node pointers, so they are valid only after this call. The entries go
    // into the document in the order LINKS, POPUP, LIST, TALL, which the tests with neighbours and
    // second windows rely on.
    group = make_doc(LOOK_OWN, &doc);
    root = mk(G_BOX, 0, 0, 400, 240);
    popup = add(root, mk_ted(G_BOXTEXT, "Choice", "Size: ", "POPUP", 16, 16, 160, 16, 17, OF_TOUCHEXIT));
    list = add(root, mk_ted(G_FBOXTEXT, "LIST", "____________", "X", 16, 48, 120, 16, 30, OF_TOUCHEXIT));
    // Placed so that its list cannot open in place: 200 + 160 is 360, past the root's height of
    // 240.
    tall_link = add(root, mk_ted(G_FBOXTEXT, "TALL", "____________", "X", 200, 200, 120, 16, 30, OF_TOUCHEXIT));
    missing = add(root, mk_ted(G_FBOXTEXT, "NOPE", "____________", "X", 16, 100, 120, 16, 30, OF_TOUCHEXIT));
    plain = add(root, mk_string(G_BUTTON, "OK", 300, 16, 64, 16, OF_SELECTABLE | OF_EXIT));
    RSC_ENTRY *dialog = add_tree(doc, ENTRY_DIALOG, "LINKS", root);
    OBJ_NODE *popup_root = mk_ted(G_BOXTEXT, "POPUP", "", "", 0, 0, 100, 32, 99);
    add(popup_root, mk_string(G_STRING, "One", 0, 0, 100, 16));
    add(popup_root, mk_string(G_STRING, "Two", 0, 16, 100, 16));
    add_tree(doc, ENTRY_TREE, "POPUP", popup_root);
    OBJ_NODE *list_root = mk_string(G_BUTTON, "LIST", 0, 0, 100, 32, 0, 0, 99);
    add(list_root, mk_string(G_STRING, "a", 0, 0, 100, 16));
    add(list_root, mk_string(G_STRING, "b", 0, 16, 100, 16));
    add_tree(doc, ENTRY_TREE, "LIST", list_root);
    tall = mk_string(G_BUTTON, "TALL", 0, 0, 100, 160, 0, 0, 99);
    // Ten lines of 16 pixels fill the root's height of 160 exactly.
    for (int i = 0; i < 10; ++i) add(tall, mk_string(G_STRING, "t", 0, 16 * i, 100, 16));
    add_tree(doc, ENTRY_TREE, "TALL", tall);
    return dialog;
  }
  // Opens the dialog in a window of its own, with no document window beneath. The check is an
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  WINDOW_RECORD *open_links() {
    RSC_ENTRY *dialog = links_dialog();
    WINDOW_RECORD *window = treewin_open(nullptr, dialog);
    EXPECT_NE(window, nullptr);
    kit_dispatch_pending();
    return window;
  }

  WINDOW_RECORD *desktop = nullptr;
  RSC_DOC *doc = nullptr;
  DESK_GROUP *group = nullptr;
  OBJ_NODE *root = nullptr, *popup = nullptr, *list = nullptr, *tall_link = nullptr, *missing = nullptr,
           *plain = nullptr, *tall = nullptr;
};

RSC_ENTRY *first_dialog(RSC_DOC *doc) {
  // The ring's head sits in the document and is no entry, so the walk ends on coming back to it.
  // Dialogs without a tree are passed over, and a document with none gives null.
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (e->kind == ENTRY_DIALOG && e->data.tree) return e;
  return nullptr;
}

// Opened from the document window, the editor takes its record over; the user's close gives
// it back to the document window, scrolled where it was.
TEST_F(Treewin, OpensOverTheDocumentWindowAndGivesItBackScrolledAsBefore) {
  DESK_GROUP *corpus = load(CORPUS_DESKTOP);
  WINDOW_RECORD *window = docwin_open(corpus);
  ASSERT_NE(window, nullptr);
  docwin_set_view(window, DOCWIN_TEXT);
  // Any offset but zero would do: it tells a restored scroll position from a freshly opened
  // window's.
  window->scroll_y = 3 * window->cell_h;
  RSC_ENTRY *dialog = first_dialog(doc_of(corpus));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(docwin_open_entry(window, dialog), window) << "the same record";
  kit_dispatch_pending();
  EXPECT_EQ(window->id, WINDOW_KIND_TREE);
  EXPECT_EQ(window->open_count, 2);
  EXPECT_STREQ(window->title, dialog->name);
  EXPECT_EQ(dialog->window, window);
  EXPECT_EQ(window->tool_tree, treewin_palette());
  EXPECT_EQ(window->tool_place, 1);
  EXPECT_EQ(window->owner_icon, corpus);
  EXPECT_EQ(window->menu_kept, nullptr) << "no menu bar of its own";
  // The document is 100 pixels wider than the root, which leaves empty space at its right to click
  // on.
  EXPECT_EQ(window->doc_w, dialog->data.tree->ob_width + 100);
  EXPECT_EQ(docwin_open_entry(window, dialog), window) << "an open entry is only topped";
  EXPECT_EQ(window->open_count, 2);

  // Closes one level only: the count goes from 2 to 1 and the record lives on as the document
  // window.
  EXPECT_EQ(win_close(window, 0), 1);
  kit_dispatch_pending();
  EXPECT_EQ(window->id, DOCWIN_KIND) << "the document window is back";
  EXPECT_EQ(window->open_count, 1);
  EXPECT_EQ(window->scroll_y, 3 * window->cell_h) << "where it was scrolled";
  EXPECT_EQ(docwin_count(window), doc_of(corpus)->entry_count);
  EXPECT_EQ(dialog->window, nullptr);
  EXPECT_STREQ(window->title, doc_of(corpus)->path);
}

TEST_F(Treewin, AWindowOfItsOwnClosesCompletelyAndTheViewAndPaletteFollowTheSettings) {
  settings.asicons[win_kind_slot(WINDOW_KIND_TREE)] = TREEWIN_TEXT;
  settings.parts[win_kind_slot(WINDOW_KIND_TREE)] = 0;
  RSC_ENTRY *dialog = links_dialog();
  WINDOW_RECORD *window = treewin_open(nullptr, dialog);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(treewin_view(window), TREEWIN_TEXT);
  EXPECT_EQ(window->tool_place, 0) << "the palette hidden";
  // The root and its five children; the linked trees are entries of their own and add no rows.
  EXPECT_EQ(treewin_rows(window), 6);
  EXPECT_EQ(window->callbacks.wc_motion, nullptr) << "the text view has no hover";
  EXPECT_EQ(win_close(window, 0), 1);
  EXPECT_EQ(window->open_count, 0);
  EXPECT_EQ(dialog->window, nullptr);
}

// T and O by their scan code whatever the modifiers, except that a plain T is the palette's
// text; the view chosen becomes the default of tree windows.
TEST_F(Treewin, TheViewKeysSwitchAndStoreTheView) {
  WINDOW_RECORD *window = open_links();
  int slot = win_kind_slot(WINDOW_KIND_TREE);
  // Only the scan code 0x14 is given, with no character. Further down, 0x1800 | 'o' is 0x186F, an
  // O with its character, and 0x1414 is Ctrl+T with its control character.
  EXPECT_EQ(key(window, 0x1400, EVT_ALT), 1);
  EXPECT_EQ(treewin_view(window), TREEWIN_TEXT);
  EXPECT_EQ(settings.asicons[slot], TREEWIN_TEXT);
  EXPECT_EQ(window->cell_w, 8) << "a character a unit";
  EXPECT_EQ(window->doc_w, 331 * 8);
  EXPECT_EQ(key(window, 0x1800 | 'o', 0), 1);
  EXPECT_EQ(treewin_view(window), TREEWIN_OBJECTS);
  EXPECT_EQ(settings.asicons[slot], TREEWIN_OBJECTS);
  EXPECT_EQ(window->cell_w, 1) << "a pixel a unit";
  EXPECT_EQ(window->line_x, 8) << "a character a step";
  EXPECT_EQ(key(window, 0x1414, EVT_CTRL), 1);
  EXPECT_EQ(treewin_view(window), TREEWIN_TEXT);
  EXPECT_EQ(key(window, 0x1800, EVT_ALT | EVT_SHIFT), 1);
  EXPECT_EQ(treewin_view(window), TREEWIN_OBJECTS);
  EXPECT_EQ(key(window, 0x2F76, 0), 0) << "a key of nothing";
}

TEST_F(Treewin, CtrlArrowsOpenTheNeighboursInPlaceAndNothingAtTheEnd) {
  RSC_ENTRY *first = links_dialog();
  RSC_ENTRY *last = doc->ring.prev;
  ASSERT_NE(first, last);
  WINDOW_RECORD *window = treewin_open(nullptr, first);
  ASSERT_NE(window, nullptr);
  // Kept from before the keys, so that a close and reopen behind the same record would show as a
  // change.
  int16_t windows = win_open_top_count;
  EXPECT_EQ(key(window, 0x7400, EVT_CTRL), 1);
  EXPECT_EQ(treewin_entry(window), first->next) << "the next entry in the same window";
  EXPECT_EQ(win_open_top_count, windows) << "the window was never closed";
  EXPECT_EQ(first->window, nullptr);
  EXPECT_EQ(first->next->window, window);
  EXPECT_EQ(window->open_count, 1);
  // Ctrl+Right is accepted under either code, 0x7400 or 0x4D00. One step has reached the second of
  // four entries, so two more reach the last.
  EXPECT_EQ(key(window, 0x4D00, EVT_CTRL), 1);
  EXPECT_EQ(key(window, 0x4D00, EVT_CTRL), 1);
  EXPECT_EQ(treewin_entry(window), last);
  // At the end the key still counts as taken; only the entry stays.
  EXPECT_EQ(key(window, 0x7400, EVT_CTRL), 1);
  EXPECT_EQ(treewin_entry(window), last) << "nothing after the last entry";
  EXPECT_EQ(window->open_count, 1);
  EXPECT_EQ(key(window, 0x7300, EVT_CTRL), 1);
  EXPECT_EQ(treewin_entry(window), last->prev);
}

// The marker: the lower right cell of the object under the mouse, inverted; half a cell for
// an object narrower than one; the info line describes the object.
TEST_F(Treewin, TheHoverMarkerAndInfoLineFollowTheMouse) {
  RSC_ENTRY *dialog = links_dialog();
  OBJ_NODE *narrow = add(root, mk(G_BOX, 300, 100, 5, 40));
  // The tree was registered and numbered before this node joined it, so owner and numbers are set
  // again before a window opens on it. The new node becomes number 6, after the root and its five
  // children.
  tree_set_owner(dialog, root);
  tree_renumber(root, 0);
  WINDOW_RECORD *window = treewin_open(nullptr, dialog);
  ASSERT_NE(window, nullptr);
  kit_dispatch_pending();
  PF_POINT p = node_point(window, narrow, 2, 10);
  kit_move(p.x, p.y);
  kit_dispatch_pending();
  const TREEWIN_HOVER &hover = treewin_hover();
  ASSERT_EQ(hover.window, window);
  EXPECT_EQ(hover.object, narrow);
  // The 4 by 16 marker sits in the lower right corner of the 5 by 40 object: its left edge is 5 -
  // 4 = 1 and its top 40 - 16 = 24 from the object's. The pixel tested below, at 2 and 30, lies
  // inside it.
  EXPECT_EQ(hover.rect.g_w, 4) << "a 5-pixel object in an 8-pixel cell";
  EXPECT_EQ(hover.rect.g_h, 16);
  EXPECT_TRUE(hover.inverted);
  int x, y;
  ed_obj_screen_pos(window, narrow, &x, &y);
  EXPECT_EQ(hover.rect.g_x, x + 1);
  EXPECT_EQ(hover.rect.g_y, y + 40 - 16);
  EXPECT_EQ(pixel(window, x + 2, y + 30), 0x000000u) << "inverted";
  ASSERT_NE(window->info, nullptr);
  EXPECT_EQ(std::string(window->info).find("  6"), 1u) << window->info;

  PF_POINT on_plain = node_point(window, plain, 10, 4);
  kit_move(on_plain.x, on_plain.y);
  kit_dispatch_pending();
  EXPECT_EQ(treewin_hover().object, plain);
  EXPECT_EQ(treewin_hover().rect.g_w, 8);
  EXPECT_EQ(treewin_hover().rect.g_h, 8) << "half a cell high for an object one cell high";
  EXPECT_NE(pixel(window, x + 2, y + 30), 0x000000u) << "the old marker gone";

  kit_move(2, 2);
  kit_dispatch_pending();
  EXPECT_EQ(treewin_hover().window, nullptr) << "off the window";
  // Both forms of an empty info line are accepted, no text and a text of no characters.
  EXPECT_TRUE(window->info == nullptr || window->info[0] == 0);
}

// One marker for all tree windows: while one window shows it, the moves another one gets are
// passed over; scrolling takes the marker away before the pixels move.
TEST_F(Treewin, TheMarkerBelongsToOneWindowAndGoesBeforeAScroll) {
  WINDOW_RECORD *window = open_links();
  WINDOW_RECORD *other = treewin_open(nullptr, doc->ring.next->next);
  ASSERT_NE(other, nullptr);
  kit_dispatch_pending();
  // Calls the motion handler directly, so the chosen window gets the move even where another one
  // covers it.
  auto move = [](WINDOW_RECORD *w, const OBJ_NODE *node) {
    int x, y;
    ed_obj_screen_pos(w, node, &x, &y);
    EVT_RECORD event{};
    event.x = static_cast<int16_t>(x + 2);
    event.y = static_cast<int16_t>(y + 2);
    treewin_motion(w, &event);
  };
  move(window, plain);
  ASSERT_EQ(treewin_hover().window, window);
  move(other, treewin_entry(other)->data.tree);
  EXPECT_EQ(treewin_hover().window, window) << "the other window's move is passed over";
  EXPECT_EQ(treewin_hover().object, plain);
  // Gives the document plenty of height, so that a scroll by 16 pixels has room to happen.
  window->doc_h = 2000;
  GRECT work;
  win_get_work(window, &work);
  window->callbacks.wc_scroll(window, 3, 16, &work, win_scroll_painter);
  EXPECT_EQ(treewin_hover().window, nullptr) << "gone before the scroll";
  EXPECT_EQ(window->scroll_y, 16);
}

// Ctrl+F6, a key of the main window, switches the text views' detail mode.
TEST_F(Treewin, CtrlF6SwitchesTheDetailMode) {
  int handled = 0;
  // The mode is a global, so this test needs it off at the start; the second key press leaves it
  // off for the next one.
  ASSERT_EQ(treewin_detail_mode, 0);
  main_key_shortcut(&handled, 0x4000, EVT_CTRL);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(treewin_detail_mode, 1);
  main_key_shortcut(&handled, 0x4000, EVT_CTRL);
  EXPECT_EQ(treewin_detail_mode, 0);
}

TEST_F(Treewin, ARightClickOnALinkGivesThePopupAndALeftClickExpandsIt) {
  WINDOW_RECORD *window = open_links();
  alerts().clear();
  const OBJECT *shown = nullptr;
  // The popup runs its own loop inside the click, so the script is queued first. It notes the tree
  // of the topmost dialog and closes the popup with Escape, after which the click returns.
  kit_later([&] {
    shown = dlgwin_depth > 0 ? dlgwin_stack[dlgwin_depth - 1].tree : nullptr;
    kit_key(PF_VK_ESCAPE);
  });
  click(PF_BUTTON_RIGHT, node_point(window, popup));
  EXPECT_EQ(shown, treewin_module_tree(TREEWIN_FUNCTIONS)) << "the popup Functions";
  EXPECT_TRUE(alerts().empty());
  EXPECT_EQ(ed_expansion(window).link, nullptr);

  // The test kit puts the desktop on top when the popup's window goes; the frame does not.
  win_top(window);
  // Moves the kit's clock on, so that clicks following each other are not taken for a double
  // click.
  kit_advance(1000);
  click(PF_BUTTON_LEFT, node_point(window, popup));
  // This is a copy, so it has to be fetched again after each click that may change the expansion.
  ED_EXPANSION e = ed_expansion(window);
  ASSERT_EQ(e.link, popup);
  EXPECT_EQ(e.root->type, G_BOXTEXT);
  EXPECT_EQ(win_sel_owner, window) << "the window owns the selection";
  // The template "Size: " puts a label before the value, so the list opens to the right of the
  // object's edge. The other links' templates are all underscores, with no label to step over.
  EXPECT_GT(e.x, popup->ob_x) << "at the popup's value text";

  kit_advance(1000);
  click(PF_BUTTON_LEFT, node_point(window, list));
  e = ed_expansion(window);
  EXPECT_EQ(e.link, list) << "a second link replaces the expansion";
  EXPECT_EQ(e.x, list->ob_x) << "a list without a label opens at its left edge";

  kit_advance(1000);
  int x, y;
  ed_obj_screen_pos(window, root, &x, &y);
  // Twenty pixels right of the root is still inside the document, which reaches 100 pixels past
  // it, but on no object.
  click(PF_BUTTON_LEFT, work_point(window, x + root->ob_width + 20, y + 10));
  EXPECT_EQ(ed_expansion(window).link, nullptr) << "empty space collapses";
  EXPECT_EQ(win_sel_owner, nullptr);
}

TEST_F(Treewin, ATallListMovesUpToTheRootsEdgeAndAMissingOneGivesABalloon) {
  WINDOW_RECORD *window = open_links();
  treewin_expand(window, tall_link);
  ED_EXPANSION e = ed_expansion(window);
  ASSERT_EQ(e.root, tall);
  int x, y, rx, ry;
  ed_obj_screen_pos(window, tall, &x, &y);
  ed_obj_screen_pos(window, root, &rx, &ry);
  // Opened at its link's y of 200 the list would end at 360; the root ends at 240, so it moves up
  // by 120 to 80. The short list below ends at 48 + 32 = 80 and keeps its place.
  EXPECT_EQ(y + tall->ob_height, ry + root->ob_height) << "its lower edge on the root's";
  treewin_expand(window, list);
  EXPECT_EQ(ed_expansion(window).y, list->ob_y) << "never moved down";

  std::string shown = balloons_of([&] { treewin_expand(window, missing); });
  EXPECT_EQ(shown, "Popup|NOPE|not found!\n");
  // The list expanded before is gone as well: a link whose tree is not found leaves nothing open.
  EXPECT_EQ(ed_expansion(window).link, nullptr);
}

TEST_F(Treewin, AnotherSelectionOwnerAndTheCloseCollapse) {
  WINDOW_RECORD *window = open_links();
  treewin_expand(window, list);
  ASSERT_EQ(win_sel_owner, window);
  DESK_GROUP *trash = add_trash(600, 500);
  // Selecting an icon makes the desktop the selection's owner, and losing the ownership is what
  // collapses the tree window's list.
  desk_select_icon(trash->first, 1, 0);
  EXPECT_EQ(win_sel_owner, desktop);
  EXPECT_EQ(ed_expansion(window).link, nullptr) << "the desktop took the selection";
  // Fetched before the close, because the entry is examined after its window has let go of it.
  RSC_ENTRY *dialog = treewin_entry(window);
  // Expanded once more, so that the close has a list to collapse.
  treewin_expand(window, list);
  win_close(window, 1);
  EXPECT_EQ(dialog->work[0], nullptr);
  EXPECT_EQ(dialog->window, nullptr);
}

TEST_F(Treewin, TheDropQueryRefusesMenusAndTheTextView) {
  WINDOW_RECORD *window = open_links();
  WINDOW_RECORD *other = treewin_open(nullptr, doc->ring.next->next);
  ASSERT_NE(other, nullptr);
  WINDOW_RECORD *menu = win_create(0x0FFF, WINDOW_KIND_MENU);
  WINDOW_RECORD *parts = win_create(0x000B, 15);
  DESK_GROUP *trash = add_trash(600, 500);
  DESK_GROUP *parked = new DESK_GROUP{};
  parked->kind = DESK_PARKED;
  parked->first = 999;
  struct Case {
    const char *what;
    WINDOW_RECORD *source;
    int object;
    int answer;
  } cases[] = {
      {"a drag inside the window", window, 2, -1},
      {"from another tree window", other, 1, -2},
      {"from a menu window", menu, 1, 0},
      {"the dialog parts box", parts, 3, -5},
      {"no object", parts, -1, 0},
      {"the trash can", desktop, trash->first, 0},
  };
  // An answer of 0 refuses the drop; the other values tell the accepted sources apart. The checks
  // don't stop at a failure, so every row is tried and c.what names the one that is wrong.
  for (const Case &c : cases) EXPECT_EQ(treewin_drop(c.source, c.object, window, -1), c.answer) << c.what;
  // The sources repeated here are ones the object view has just accepted, so the refusal comes
  // from the view alone.
  treewin_set_view(window, TREEWIN_TEXT);
  EXPECT_EQ(treewin_drop(window, 2, window, -1), 0) << "onto the text view";
  EXPECT_EQ(treewin_drop(parts, 3, window, -1), 0);
  delete parked;
}

// The window's information button shows the tree's information dialog (it said "not
// implemented" while the dialog lived above the tree editor).
TEST_F(Treewin, TheInformationShowsTheTreesDialogAndHelpItsTopic) {
  WINDOW_RECORD *window = open_links();
  RSC_ENTRY *entry = treewin_entry(window);
  ASSERT_NE(entry, nullptr);
  std::string name;
  // Queued before wc_info, which shows the dialog and waits for it. The name is copied while the
  // dialog is open, then OK lets the call return.
  kit_later([&] {
    OBJECT *tree = info_module_tree(TREE_INFO);
    name = obj_text_ptr(tree, TI_NAME);
    click_in_dialog(tree, TI_OK);
  });
  alerts().clear();
  window->callbacks.wc_info(window);
  kit_dispatch_pending();
  EXPECT_EQ(name, entry->name);
  // The message is built only when the check fails, thus only when there is an alert to index.
  EXPECT_TRUE(alerts().empty()) << alerts()[0];
  window->callbacks.wc_help(window);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].find("Dialog-Editor"), std::string::npos) << alerts()[0];
}

TEST_F(Treewin, TheDetailKeyShowsSpecValuesInTheOpenTextViews) {
  settings.asicons[win_kind_slot(WINDOW_KIND_TREE)] = TREEWIN_TEXT;
  WINDOW_RECORD *window = open_links();
  ASSERT_EQ(treewin_view(window), TREEWIN_TEXT);
  // The sixth row, the button's: the root is row 0 and the button its fifth child. Rows are 16
  // pixels high, and 320 pixels hold forty characters.
  GRECT row = {window->ws->draw_rect.g_x, static_cast<int16_t>(window->ws->draw_rect.g_y + 16 * 5), 320, 16};
  int before = black_pixels(window, row);
  treewin_toggle_detail();
  // The toggle's repaint is carried out here; counting pixels before it would see the old line.
  kit_dispatch_pending();
  EXPECT_GT(black_pixels(window, row), before) << "the button's line gets its string";
  treewin_toggle_detail();
  EXPECT_EQ(treewin_detail_mode, 0);
}

}  // namespace
