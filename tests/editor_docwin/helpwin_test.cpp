// The help-text window on a document of BubbleGEM sets: taking over the document window and
// giving it back, the item lines as text and pixels, selecting, deleting from the highest number
// down, inserting with the edit dialog (typed into while it runs), the neighbours by Ctrl+arrow,
// drops on the desktop, and the view slot it keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docwin_fixture.h"
#include "editor/app/helpwin.h"
#include "editor/core/entry_editors.h"
#include "editor/core/modules/helpwin_module.h"
#include "editor/core/safety.h"
#include "editor/core/winpos.h"
#include "gem/desktop/dnd.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/settings.h"
#include "gem/window/evt_record.h"
#include "gem/window/win_close.h"
#include "gem/window/win_scroll.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "resource/spec.h"

namespace {

class HelpWindow : public DocwinTest {
 protected:
  void SetUp() override {
    DocwinTest::SetUp();
    open_world();
    settings.asicons[win_kind_slot(WINDOW_KIND_HELP)] = HELPWIN_TEXT;
  }
  void TearDown() override {
    settings.safety = PROTECTION_NORMAL;
    settings.asicons[win_kind_slot(WINDOW_KIND_HELP)] = 0;
    DocwinTest::TearDown();
  }

  // A document of its own with two BubbleGEM sets: "MORE" of `count` items numbered 0 up with
  // the texts "text 0" ..., and "USER" of one item.
  DESK_GROUP *help_document(int count) {
    RSC_DOC *doc = doc_new(nullptr, "HELPS");
    doc->path[0] = 0;
    doc->loaded = 1;
    HELP_LIST *more = help_new(ENTRY_BGH_MORE, 0);
    for (int n = 0; n < count; ++n) help_add(more, n, ("text " + std::to_string(n)).c_str());
    doc_add_entry(doc, ENTRY_BGH_MORE, "MORE", more, 1, 0);
    HELP_LIST *user = help_new(ENTRY_BGH_USER, 0);
    help_add(user, 3, "user");
    doc_add_entry(doc, ENTRY_BGH_USER, "USER", user, 1, 0);
    DESK_GROUP *group = new DESK_GROUP{};
    group->kind = DESK_DOCUMENT;
    group->payload = doc;
    groups.push_back(group);
    return group;
  }
  // The document window of the group with the "MORE" set opened over it.
  WINDOW_RECORD *open_more(DESK_GROUP *group) {
    WINDOW_RECORD *docwin = docwin_open(group);
    EXPECT_NE(docwin, nullptr);
    WINDOW_RECORD *window = docwin_open_entry(docwin, doc_of(group)->ring.next);
    kit_dispatch_pending();
    return window;
  }
  static std::vector<int> numbers(const HELP_LIST *list) {
    std::vector<int> out;
    for (const HELP_ITEM *i = list->ring.next; i != &list->ring; i = i->next) out.push_back(i->number);
    return out;
  }
  static int key(WINDOW_RECORD *window, uint16_t word, int shift = 0) {
    EVT_RECORD event{};
    event.key = word;
    event.shift = static_cast<int16_t>(shift);
    int quit = 0;
    return helpwin_key(window, &event, &quit);
  }
  // A click a few pixels into an object of the dialog on top (at_end: into its right end, which
  // puts the cursor of a field after its text).
  static void click_dialog(int object, bool at_end = false) {
    OBJECT *tree = helpwin_module_tree(HELPWIN_DIALOG);
    int16_t x = 0, y = 0;
    objc_offset(tree, static_cast<int16_t>(object), &x, &y);
    if (at_end) x = static_cast<int16_t>(x + tree[object].ob_width - 16);
    PF_POINT origin = {0, 0};
    pf_client_to_screen(dlgwin_top, &origin);
    kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
  }
};

TEST_F(HelpWindow, TakesOverTheDocumentWindowAndAPlainCloseGivesItBack) {
  DESK_GROUP *group = help_document(3);
  RSC_DOC *doc = doc_of(group);
  WINDOW_RECORD *docwin = docwin_open(group);
  ASSERT_NE(docwin, nullptr);
  RSC_ENTRY *more = doc->ring.next;
  WINDOW_RECORD *window = docwin_open_entry(docwin, more);
  ASSERT_EQ(window, docwin) << "the same record";
  EXPECT_EQ(window->id, WINDOW_KIND_HELP);
  EXPECT_EQ(window->open_count, 2);
  EXPECT_EQ(more->window, window);
  EXPECT_EQ(helpwin_entry(window), more);
  EXPECT_EQ(window->owner_icon, group);
  EXPECT_STREQ(window->title, "MORE");
  // Opening the entry again tops the window it has.
  EXPECT_EQ(docwin_open_entry(nullptr, more), window);

  EXPECT_EQ(win_close(window, 0), 1);
  EXPECT_EQ(window->id, DOCWIN_KIND) << "the record is the document window again";
  EXPECT_EQ(window->open_count, 1);
  EXPECT_EQ(more->window, nullptr);
  EXPECT_EQ(docwin_count(window), 2);
  EXPECT_STREQ(window->title, "HELPS");
  win_close(window, 1);
}

TEST_F(HelpWindow, ItemLinesShowTheNumberInThreePlacesAndTheText) {
  struct CASE {
    int number;
    const char *text;
    const char *line;
  } cases[] = {
      {7, "Hi", "    7 Hi"},
      {123, "x", "  123 x"},
      {32767, "", "  32767 "},
      {0, nullptr, "    0 "},
  };
  for (const CASE &c : cases) {
    HELP_ITEM item{};
    item.number = static_cast<int16_t>(c.number);
    item.text = const_cast<char *>(c.text);
    char line[64];
    helpwin_item_line(&item, line, sizeof line);
    EXPECT_STREQ(line, c.line);
  }
}

// The text view draws each line in black, the selected one inverted; the icon view leaves the
// background alone and its clicks select nothing.
TEST_F(HelpWindow, TheTextViewDrawsTheLinesAndTheIconViewOnlyTheBackground) {
  DESK_GROUP *group = help_document(3);
  WINDOW_RECORD *window = open_more(group);
  ASSERT_NE(window, nullptr);
  GRECT line = helpwin_item_rect(window, 1);
  ASSERT_GT(line.g_w, 0);
  GRECT text = {line.g_x, line.g_y, static_cast<int16_t>(8 * window->cell_w), line.g_h};
  int black = black_pixels(window, text);
  EXPECT_GT(black, 20) << "\"    1 text 1\"";
  bset_clear(&win_selection);
  bset_set(&win_selection, 1);
  win_sel_owner = window;
  win_redraw_work(window);
  kit_dispatch_pending();
  EXPECT_GT(black_pixels(window, text), text.g_w * text.g_h - black - 2) << "inverted";

  EXPECT_EQ(key(window, 0x1800), 1) << "Alt+O";
  kit_dispatch_pending();
  EXPECT_EQ(helpwin_view(window), HELPWIN_ICONS);
  EXPECT_EQ(settings.asicons[12], HELPWIN_ICONS) << "view slot 12";
  EXPECT_EQ(black_pixels(window, window->ws->draw_rect), 0);
  EXPECT_EQ(helpwin_item_at(window, text.g_x + 4, text.g_y + 4), -1);
  EXPECT_EQ(key(window, 0x1400), 1) << "Alt+T";
  EXPECT_EQ(helpwin_view(window), HELPWIN_TEXT);
  EXPECT_EQ(settings.asicons[12], HELPWIN_TEXT);
  EXPECT_EQ(helpwin_item_at(window, text.g_x + 4, text.g_y + 4), 1);
  win_close(window, 1);
}

TEST_F(HelpWindow, DeletingItemsOneAndThreeOfFiveKeepsTheOthersInOrder) {
  DESK_GROUP *group = help_document(5);
  RSC_DOC *doc = doc_of(group);
  WINDOW_RECORD *window = open_more(group);
  ASSERT_NE(window, nullptr);
  doc->modified = doc->names_modified = 0;
  bset_clear(&win_selection);
  bset_set(&win_selection, 1);
  bset_set(&win_selection, 3);
  win_sel_owner = window;
  EXPECT_EQ(key(window, 0x537F), 1) << "Delete";
  const std::vector<int> left = {0, 2, 4};
  EXPECT_EQ(numbers(doc->ring.next->data.help), left);
  EXPECT_EQ(helpwin_count(window), 3);
  EXPECT_EQ(window->doc_h, 3 * window->cell_h);
  EXPECT_TRUE(doc->modified && doc->names_modified);
  EXPECT_EQ(win_sel_owner, nullptr);
  // Locked refuses the structure change: nothing goes.
  settings.safety = PROTECTION_LOCKED;
  SAFETY_REFUSAL_FN old = safety_set_refusal_hook([](const char *) {});
  bset_set(&win_selection, 0);
  win_sel_owner = window;
  key(window, 0x537F);
  safety_set_refusal_hook(old);
  EXPECT_EQ(numbers(doc->ring.next->data.help), left);
  win_close(window, 1);
}

// A click selects an item, Shift toggles; positions from 1024 on never enter the selection, and
// a click on no item clears it.
TEST_F(HelpWindow, ClicksSelectAndShiftTogglesButNoItemFrom1024On) {
  DESK_GROUP *group = help_document(1030);
  WINDOW_RECORD *window = open_more(group);
  ASSERT_NE(window, nullptr);
  auto click = [&](int n, int shift) {
    GRECT rect = helpwin_item_rect(window, n);
    EVT_RECORD event{};
    event.x = static_cast<int16_t>(rect.g_x + 4 + window->ws->origin_x);
    event.y = static_cast<int16_t>(rect.g_y + 2 + window->ws->origin_y);
    event.clicks = 1;
    event.buttons = 0;
    event.shift = static_cast<int16_t>(shift);
    helpwin_button(window, &event);
  };
  // Shift clicks do not edit.
  click(2, EVT_SHIFT);
  click(4, EVT_SHIFT);
  EXPECT_EQ(win_sel_owner, window);
  EXPECT_TRUE(bset_test(&win_selection, 2) && bset_test(&win_selection, 4));
  click(2, EVT_SHIFT);
  EXPECT_FALSE(bset_test(&win_selection, 2));
  EXPECT_EQ(bset_count(&win_selection), 1);
  win_scroll_to(window, 1026 * window->cell_h);
  kit_dispatch_pending();
  int n = helpwin_item_at(window, helpwin_item_rect(window, 1027).g_x + 4, helpwin_item_rect(window, 1027).g_y + 2);
  EXPECT_EQ(n, 1027);
  click(1027, EVT_SHIFT);
  EXPECT_FALSE(bset_test(&win_selection, 1027 % 1024)) << "1027 never turns into 3";
  EXPECT_EQ(bset_count(&win_selection), 1);
  win_close(window, 1);
}

// Insert adds an item and runs the dialog with the index editable: typed text and index make
// the line; Cancel takes the new item away again but leaves the document marked modified;
// under Protected Insert adds nothing.
TEST_F(HelpWindow, InsertEditsTheNewItemAndCancelTakesItAway) {
  DESK_GROUP *group = help_document(2);
  RSC_DOC *doc = doc_of(group);
  WINDOW_RECORD *window = open_more(group);
  ASSERT_NE(window, nullptr);
  HELP_LIST *list = doc->ring.next->data.help;
  OBJECT *tree = helpwin_module_tree(HELPWIN_DIALOG);
  bool index_editable = false;
  kit_later([&] {
    index_editable = (tree[HW_INDEX].ob_flags & OF_EDITABLE) != 0;
    kit_key('H', "H");
  });
  kit_later([] { kit_key('I', "i"); });
  kit_later([] { click_dialog(HW_INDEX, true); });
  kit_later([] { kit_key(PF_VK_BACK); });
  kit_later([] { kit_key('7', "7"); });
  kit_later([] { click_dialog(HW_OK); });
  doc->modified = doc->names_modified = 0;
  EXPECT_EQ(key(window, 0x5200), 1) << "Insert";
  EXPECT_TRUE(index_editable);
  ASSERT_EQ(help_count(list), 3);
  HELP_ITEM *added = help_item(list, 2);
  char line[64];
  helpwin_item_line(added, line, sizeof line);
  EXPECT_STREQ(line, "    7 Hi");
  EXPECT_EQ(added->text[3], 0) << "ended by an empty line";
  EXPECT_TRUE(doc->names_modified);
  EXPECT_EQ(helpwin_count(window), 3);

  doc->modified = doc->names_modified = 0;
  kit_later([] { click_dialog(HW_CANCEL); });
  key(window, 0x5200);
  EXPECT_EQ(help_count(list), 3) << "the cancelled item went again";
  EXPECT_TRUE(doc->modified) << "but the document is marked modified";

  settings.safety = PROTECTION_PROTECTED;
  key(window, 0x5200);  // no dialog runs: a script step left would starve nothing
  EXPECT_EQ(help_count(list), 3);
  win_close(window, 1);
}

// Ctrl+Right and Ctrl+Left open the neighbouring entry in the same window; nothing happens at
// the ends.
TEST_F(HelpWindow, CtrlArrowsOpenTheNeighboursInTheSameWindow) {
  DESK_GROUP *group = help_document(2);
  RSC_DOC *doc = doc_of(group);
  WINDOW_RECORD *window = open_more(group);
  ASSERT_NE(window, nullptr);
  RSC_ENTRY *more = doc->ring.next, *user = more->next;
  EXPECT_EQ(key(window, 0x7400), 1);
  EXPECT_EQ(helpwin_entry(window), user);
  EXPECT_EQ(user->window, window);
  EXPECT_EQ(more->window, nullptr);
  EXPECT_EQ(window->open_count, 2);
  EXPECT_STREQ(window->title, "USER");
  key(window, 0x4D00, EVT_CTRL);
  EXPECT_EQ(helpwin_entry(window), user) << "the last entry has no next";
  key(window, 0x4B00, EVT_CTRL);
  EXPECT_EQ(helpwin_entry(window), more);
  EXPECT_EQ(window->open_count, 2);
  win_close(window, 0);
  EXPECT_EQ(window->id, DOCWIN_KIND);
  win_close(window, 1);
}

TEST_F(HelpWindow, ItemsDroppedOnTheDesktopShowABalloonAndStay) {
  DESK_GROUP *group = help_document(3);
  RSC_DOC *doc = doc_of(group);
  WINDOW_RECORD *window = open_more(group);
  ASSERT_NE(window, nullptr);
  bset_clear(&win_selection);
  bset_set(&win_selection, 0);
  win_sel_owner = window;
  WINDOW_RECORD *desktop = win_find_desktop();
  ASSERT_NE(desktop, nullptr);
  // A point of the desktop background that no window and no icon covers.
  PF_POINT free_place = {-1, -1};
  for (int y = 8; y < desktop->ws->work_h && free_place.x < 0; y += 16)
    for (int x = 8; x < desktop->ws->work_w && free_place.x < 0; x += 16) {
      PF_POINT p = work_point(desktop, x, y);
      WINDOW_RECORD *target = nullptr;
      int16_t tx, ty, object;
      dnd_drop(p.x, p.y, window, 0, &target, &tx, &ty, &object);
      if (target == desktop && object == 0) free_place = p;
    }
  ASSERT_GE(free_place.x, 0);
  std::string shown = balloons_of([&] { helpwin_drop_items(window, free_place.x, free_place.y); });
  EXPECT_EQ(shown, "Bubbles can't be placed|on the desktop\n");
  EXPECT_EQ(help_count(doc->ring.next->data.help), 3);
  win_close(window, 1);
}

// The entry-editor table opens both set kinds in the help-text window.
TEST_F(HelpWindow, BothSetKindsOpenThroughTheEntryEditorTable) {
  DESK_GROUP *group = help_document(1);
  RSC_DOC *doc = doc_of(group);
  for (RSC_ENTRY *entry : {doc->ring.next, doc->ring.next->next}) {
    WINDOW_RECORD *window = entry_editor(entry->kind)->open(nullptr, entry);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->id, WINDOW_KIND_HELP);
    EXPECT_EQ(window->open_count, 1);
    win_close(window, 1);
    EXPECT_EQ(entry->window, nullptr);
  }
}

}  // namespace
