// Popup menus and object popups run in their popup windows and driven by the pointer and the
// keys as a user drives them: what they return, what the window shows, and what the trees and
// the dialog hold afterwards.
#include <gtest/gtest.h>

#include "gem/dialog/popup.h"
#include "gem/objects/obj_ext.h"
#include "gem/objects/popup_link.h"
#include "gem/window/win_tree.h"
#include "gem_dialog/dialog_fixture.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "resource/spec.h"

namespace {

// Root, title strip, an entry box of four 16-pixel entries (objects 3 to 6), and a second box
// of two entries (objects 8 and 9) that shows while the first is hidden.
struct Menu {
  TreeBuilder b;
  Menu() {
    b.add(-1, G_BOX, 0, 0, 80, 80, 0, 0, 0x00011100);
    b.add_string(0, G_STRING, "Title", 0, 0, 80, 16);
    b.add(0, G_IBOX, 0, 16, 80, 64);
    for (int i = 0; i < 4; i++) b.add_string(2, G_STRING, "Entry", 0, i * 16, 80, 16, OF_SELECTABLE);
    b.add(0, G_IBOX, 0, 16, 80, 32, OF_HIDETREE);
    b.add_string(7, G_STRING, "Other", 0, 0, 80, 16, OF_SELECTABLE);
    b.add_string(7, G_STRING, "Other", 0, 16, 80, 16, OF_SELECTABLE);
  }
  OBJECT *tree() { return b.tree(); }
};

class PopupRun : public DialogTest {
 public:
  // A point of an entry of the open menu on the screen: dy pixels below the box top.
  static PF_POINT entry_point(int dy) { return kit_screen_point(dlgwin_top, 10, 16 + dy); }
  static void key(int vk) { kit_key(vk, kit_key_text(vk, false)); }
};

TEST_F(PopupRun, KeysWalkTheEntriesAndReturnChoosesOne) {
  Menu m;
  OBJECT *tree = m.tree();
  tree[3].ob_state |= OS_DISABLED;
  kit_later([] { key(PF_VK_UP); });  // from the first usable entry to the last
  kit_later([] { key(PF_VK_UP); });
  kit_later([] {
    // The highlighted entry shows inverted, the others do not.
    EXPECT_EQ(pixel(dlgwin_top, 2, 16 + 2 * 16 + 1), 0x000000u);
    EXPECT_EQ(pixel(dlgwin_top, 2, 16 + 3 * 16 + 1), 0xFFFFFFu);
    key(PF_VK_RETURN);
  });
  EXPECT_EQ(form_popup_run(tree, 400, 300), 5);
  EXPECT_EQ(dlgwin_depth, 0) << "the window is closed";
  EXPECT_FALSE(tree[5].ob_state & OS_SELECTED);
}

TEST_F(PopupRun, AMenuOfDisabledEntriesGivesMinusOneOnReturn) {
  Menu m;
  OBJECT *tree = m.tree();
  for (int i = 3; i <= 6; i++) tree[i].ob_state |= OS_DISABLED;
  kit_later([] { key(PF_VK_DOWN); });
  kit_later([] { key(PF_VK_RETURN); });
  EXPECT_EQ(form_popup_run(tree, 400, 300), -1);
}

TEST_F(PopupRun, EscGivesMinusTwoAndAClickOutsideMinusOne) {
  Menu m;
  OBJECT *tree = m.tree();
  kit_later([] { key(PF_VK_ESCAPE); });
  EXPECT_EQ(form_popup_run(tree, 400, 300), -2);
  kit_later([] { kit_click(PF_BUTTON_LEFT, 10, 10); });
  EXPECT_EQ(form_popup_run(tree, 400, 300), -1);
}

TEST_F(PopupRun, ARightDoubleClickGivesTheEntryWithBits15And14) {
  Menu m;
  OBJECT *tree = m.tree();
  kit_later([] {
    PF_POINT p = entry_point(20);
    kit_move(p.x, p.y);
  });
  kit_later([] {
    PF_POINT p = entry_point(20);
    kit_click(PF_BUTTON_RIGHT, p.x, p.y);
  });
  // The second click comes within the double-click interval.
  kit_later_poll([] {
    PF_POINT p = entry_point(20);
    kit_click(PF_BUTTON_RIGHT, p.x, p.y);
  });
  EXPECT_EQ(form_popup_run(tree, 400, 300), 4 | 0x8000 | 0x4000);
  // A single click with the middle button, and none comes after it.
  kit_later([] {
    PF_POINT p = entry_point(40);
    kit_click(PF_BUTTON_MIDDLE, p.x, p.y);
  });
  EXPECT_EQ(form_popup_run(tree, 400, 300), 5 | 0x2000);
}

TEST_F(PopupRun, HiddenEntriesShrinkTheWindowAndTheTreeGrowsBack) {
  Menu m;
  OBJECT *tree = m.tree();
  tree[4].ob_flags |= OF_HIDETREE;
  static int height = 0;
  kit_later([] {
    PF_RECT client;
    pf_get_client_rect(dlgwin_top, &client);
    height = client.bottom;
    key(PF_VK_DOWN);
  });
  kit_later([] { key(PF_VK_RETURN); });
  EXPECT_EQ(form_popup_run(tree, 400, 300), 5) << "Down skips the hidden entry";
  EXPECT_EQ(height, 64);
  EXPECT_EQ(tree[0].ob_height, 80);
  EXPECT_EQ(tree[2].ob_height, 64);
}

TEST_F(PopupRun, HelpSwitchesToTheSecondBoxAndKeepsCheckMarks) {
  Menu m;
  OBJECT *tree = m.tree();
  tree[3].ob_state |= OS_CHECKED;
  kit_later([] { key(PF_VK_HELP); });
  kit_later([] {
    PF_RECT client;
    pf_get_client_rect(dlgwin_top, &client);
    EXPECT_EQ(client.bottom, 16 + 32) << "the window shows the second box";
    key(PF_VK_DOWN);
  });
  kit_later([] { key(PF_VK_RETURN); });
  EXPECT_EQ(form_popup_run(tree, 400, 300), 9);
  EXPECT_EQ(tree[3].ob_state, OS_CHECKED);
  EXPECT_TRUE(tree[2].ob_flags & OF_HIDETREE) << "the menu keeps the box last shown";
  EXPECT_EQ(dlgwin_depth, 0);
}

TEST_F(PopupRun, AClickOnTheTitleSwitchesBoxesToo) {
  Menu m;
  OBJECT *tree = m.tree();
  kit_later([] {
    PF_POINT p = kit_screen_point(dlgwin_top, 10, 4);
    kit_click(PF_BUTTON_LEFT, p.x, p.y);
  });
  kit_later([] { key(PF_VK_RETURN); });
  EXPECT_EQ(form_popup_run(tree, 400, 300), 8);
}

// A dialog with a radio cycle of four choices (objects 2 to 5 under object 1) at 40, 40.
struct Cycle {
  TreeBuilder b;
  Cycle() {
    b.add(-1, G_BOX, 0, 0, 300, 200, 0, 0, 0x00011100);
    b.add(0, G_BOX, 40, 40, 100, 16, OF_POPUP);
    for (int i = 0; i < 4; i++) b.add_string(1, G_STRING, "Choice", 0, 0, 100, 16, OF_SELECTABLE);
  }
};

class ObjectPopup : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    tree_ = cycle_.b.tree();
    tree_[4].ob_state |= OS_SELECTED | OS_CHECKED;  // the third choice is current
    dlg_state_init(&state_, tree_, 0, nullptr, nullptr);
    slot_ = dlgwin_open_centered(&state_.look, tree_);
    ASSERT_NE(slot_, nullptr);
    state_.ws = slot_->ws;
    state_.slot = slot_;
    kit_dispatch_pending();
  }
  void TearDown() override {
    dlgwin_close(slot_);
    DialogTest::TearDown();
  }
  int current() { return obj_ext_value(tree_, 1, nullptr); }
  static void key(int vk) { kit_key(vk, kit_key_text(vk, false)); }
  Cycle cycle_;
  OBJECT *tree_ = nullptr;
  DLG_STATE state_;
  DLGWIN_SLOT *slot_ = nullptr;
};

TEST_F(ObjectPopup, EscKeepsTheChoiceAfterTheHighlightMoved) {
  kit_later([] { key(PF_VK_DOWN); });
  kit_later([] { key(PF_VK_DOWN); });
  kit_later([] { key(PF_VK_ESCAPE); });
  EXPECT_EQ(popup_open(&state_, 1, 1), 0);
  EXPECT_EQ(current(), 4);
  EXPECT_TRUE(tree_[4].ob_state & OS_CHECKED);
  EXPECT_FALSE(tree_[1].ob_state & OS_SELECTED);
  EXPECT_TRUE(tree_[1].ob_flags & OF_POPUP) << "the cycle flag comes back";
  EXPECT_EQ(dlgwin_depth, 1);
}

TEST_F(ObjectPopup, ReturnAppliesTheHighlightedChoice) {
  kit_later([] { key(PF_VK_DOWN); });
  kit_later([] { key(PF_VK_RETURN); });
  EXPECT_EQ(popup_open(&state_, 1, 0), 1);
  EXPECT_EQ(current(), 5);
  EXPECT_TRUE(tree_[5].ob_state & OS_CHECKED);
  EXPECT_FALSE(tree_[4].ob_state & OS_CHECKED);
}

TEST_F(ObjectPopup, TheCurrentChoiceLiesOverTheObject) {
  static PF_POINT popup_origin;
  kit_later([] {
    popup_origin = client_origin(dlgwin_top);
    key(PF_VK_ESCAPE);
  });
  popup_open(&state_, 1, 0);
  PF_POINT dialog_origin = client_origin(slot_->ws->window);
  EXPECT_EQ(popup_origin.x, dialog_origin.x + 40);
  EXPECT_EQ(popup_origin.y + 2 * 16, dialog_origin.y + 40) << "the third choice over the object";
  EXPECT_EQ(tree_[4].ob_y, 32) << "the choices stay stacked";
}

TEST_F(ObjectPopup, ARightClickClosesWithoutAChoice) {
  kit_later([] {
    PF_POINT p = kit_screen_point(dlgwin_top, 10, 4);
    kit_click(PF_BUTTON_RIGHT, p.x, p.y);
  });
  EXPECT_EQ(popup_open(&state_, 1, 0), 0);
  EXPECT_EQ(current(), 4);
}

TEST_F(ObjectPopup, AClickOnAChoiceTakesIt) {
  kit_later([] {
    PF_POINT p = kit_screen_point(dlgwin_top, 10, 4);
    kit_click(PF_BUTTON_LEFT, p.x, p.y);
  });
  EXPECT_EQ(popup_open(&state_, 1, 0), 1);
  EXPECT_EQ(current(), 2);
}

}  // namespace

namespace {

// A dialog with a list of four choices (objects 2 to 5 under object 1) at 40, y.
struct List {
  TreeBuilder b;
  List(uint16_t type, int y) {
    b.add(-1, G_BOX, 0, 0, 300, 200, 0, 0, 0x00011100);
    b.add_ted(0, type, "", "", "", 40, y, 100, 16, OF_SELECTABLE);
    for (int i = 0; i < 4; i++) b.add_string(1, G_STRING, "Choice", 0, i * 16, 100, 16, OF_SELECTABLE);
  }
};

class ListPopup : public DialogTest {
 protected:
  void open(OBJECT *tree) {
    tree_ = tree;
    dlg_state_init(&state_, tree, 0, nullptr, nullptr);
    slot_ = dlgwin_open_centered(&state_.look, tree);
    ASSERT_NE(slot_, nullptr);
    state_.ws = slot_->ws;
    state_.slot = slot_;
    kit_dispatch_pending();
  }
  void TearDown() override {
    if (slot_) dlgwin_close(slot_);
    DialogTest::TearDown();
  }
  static void key(int vk) { kit_key(vk, kit_key_text(vk, false)); }
  OBJECT *tree_ = nullptr;
  DLG_STATE state_;
  DLGWIN_SLOT *slot_ = nullptr;
};

TEST_F(ListPopup, AMultiChoiceListTogglesOnlyTheChosenEntry) {
  List list(0x1C1D, 40);
  OBJECT *tree = list.b.tree();
  tree[3].ob_state |= OS_SELECTED | OS_CHECKED;
  open(tree);
  kit_later([] { key(PF_VK_DOWN); });
  kit_later([] { key(PF_VK_DOWN); });
  kit_later([] { key(PF_VK_RETURN); });
  EXPECT_EQ(popup_open(&state_, 1, 0), 1);
  EXPECT_TRUE(obj_ext_is_selected(tree, 1, 2));
  EXPECT_TRUE(tree[4].ob_state & OS_CHECKED);
  EXPECT_TRUE(obj_ext_is_selected(tree, 1, 1)) << "the other marks stay";
  EXPECT_TRUE(tree[3].ob_state & OS_CHECKED);
  EXPECT_FALSE(obj_ext_is_selected(tree, 1, 0));
  // The second time the same entry loses its mark.
  kit_later([] { key(PF_VK_DOWN); });
  kit_later([] { key(PF_VK_DOWN); });
  kit_later([] { key(PF_VK_RETURN); });
  EXPECT_EQ(popup_open(&state_, 1, 0), 1);
  EXPECT_FALSE(obj_ext_is_selected(tree, 1, 2));
  EXPECT_FALSE(tree[4].ob_state & OS_CHECKED);
  // The current entry of a multi-choice list is its first: choosing it changes nothing.
  kit_later([] { key(PF_VK_RETURN); });
  EXPECT_EQ(popup_open(&state_, 1, 0), 0);
  EXPECT_FALSE(obj_ext_is_selected(tree, 1, 0));
  dlgwin_close(slot_);
  slot_ = nullptr;
}

// A click on a list whose template has a label goes through the dialog manager, which measures
// the label outside any drawing pass to see whether the click hit the value or the arrow.
TEST_F(ListPopup, AClickOnALabelledListInARunningDialogOpensItsChoices) {
  TreeBuilder b;
  b.add(-1, G_BOX, 0, 0, 300, 200, 0, 0, 0x00011100);
  int list = b.add_ted(0, 0x1E1D, "", "Size: ________", "X", 40, 40, 160, 16, OF_SELECTABLE);
  for (int i = 0; i < 4; i++) b.add_string(list, G_STRING, "Choice", 0, i * 16, 100, 16, OF_SELECTABLE);
  int ok = b.add_string(0, G_BUTTON, "OK", 200, 160, 80, 24, OF_SELECTABLE | OF_DEFAULT | OF_EXIT);
  OBJECT *tree = b.tree();
  tree_ = tree;
  kit_later([&] {
    PF_POINT origin = client_origin(dlgwin_top);
    kit_click(PF_BUTTON_LEFT, origin.x + 40 + 4, origin.y + 40 + 4);
  });
  kit_later([] {
    key(PF_VK_DOWN);
    key(PF_VK_RETURN);
  });
  kit_later([&] {
    int16_t x, y;
    objc_offset(tree, static_cast<int16_t>(ok), &x, &y);
    PF_POINT origin = client_origin(dlgwin_top);
    kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
  });
  int16_t cancel = -1;
  dlg_do(tree, nullptr, &cancel, 0, nullptr, nullptr, nullptr, nullptr);
  int ordinal = -1;
  obj_ext_value(tree, list, &ordinal);
  EXPECT_EQ(ordinal, 1);
}

// A list whose choices are a linked tree: its value is drawn by the choice it shows, so after
// the popup, with or without a new choice, the field shows a choice again, not an empty box.
TEST_F(ListPopup, ALinkedListShowsItsChoiceAgainAfterThePopup) {
  struct CASE {
    uint16_t type;
    int key_code;
  } cases[] = {{0x1E1D, PF_VK_ESCAPE}, {0x1E1D, PF_VK_DOWN}, {0x1C1D, PF_VK_ESCAPE}, {0x1C1D, PF_VK_DOWN}};
  for (const CASE &c : cases) {
    TreeBuilder choices;
    choices.add_string(-1, 0x631A, "", 0, 0, 100, 32);
    choices.add_string(0, G_STRING, "Choice", 0, 0, 100, 16, OF_SELECTABLE, OS_SELECTED);
    choices.add_string(0, G_STRING, "Choice", 0, 16, 100, 16, OF_SELECTABLE);
    OBJECT *linked = choices.tree();
    popup_link_add(linked);
    TreeBuilder b;
    b.add(-1, G_BOX, 0, 0, 300, 200, 0, 0, 0x00011100);
    int list = b.add_ted(0, c.type, "", "", "", 40, 40, 100, 16, OF_SELECTABLE);
    b.ted(list)->te_pvalid = reinterpret_cast<char *>(linked);
    OBJECT *tree = b.tree();
    open(tree);
    obj_draw_tree(&state_.look, nullptr, slot_->ws, tree, 0, 8);
    kit_dispatch_pending();
    auto dark_in_field = [&] {
      int count = 0;
      for (int y = 42; y < 54; y++)
        for (int x = 44; x < 120; x++) count += pixel(slot_->ws->window, x, y) == 0;
      return count;
    };
    ASSERT_GT(dark_in_field(), 0) << "the choice's text";
    kit_later([&c] {
      key(c.key_code);
      if (c.key_code != PF_VK_ESCAPE) key(PF_VK_RETURN);
    });
    popup_open(&state_, list, 1);
    kit_dispatch_pending();
    EXPECT_GT(dark_in_field(), 0) << "type " << c.type << " key " << c.key_code;
    dlgwin_close(slot_);
    slot_ = nullptr;
    popup_link_forget(linked, 3);
  }
}

TEST_F(ListPopup, TheCurrentEntryLiesOverTheTextUnlessTheDialogEndsFirst) {
  struct AlignCase {
    int y;             // of the list in the dialog
    int expected_top;  // of the popup's client area, relative to the dialog's
  };
  const AlignCase cases[] = {
      {100, 100 - 2 * 16},  // the third entry over the text
      {180, 200 - 64},      // kept inside the dialog's lower edge
  };
  for (const AlignCase &c : cases) {
    List list(0x1E1D, c.y);
    OBJECT *tree = list.b.tree();
    tree[4].ob_state |= OS_SELECTED;
    open(tree);
    static PF_POINT popup_origin;
    kit_later([] {
      popup_origin = client_origin(dlgwin_top);
      key(PF_VK_ESCAPE);
    });
    EXPECT_EQ(popup_open(&state_, 1, 0), 0);
    PF_POINT dialog_origin = client_origin(slot_->ws->window);
    EXPECT_EQ(popup_origin.y - dialog_origin.y, c.expected_top) << "list at " << c.y;
    EXPECT_EQ(popup_origin.x - dialog_origin.x, 40);
    EXPECT_EQ(obj_ext_value(tree, 1, nullptr), 4) << "Esc keeps the choice";
    dlgwin_close(slot_);
    slot_ = nullptr;
  }
}

}  // namespace

namespace {

TEST_F(ListPopup, APopupButtonSizesItsChoicesAndShowsTheChosenLetter) {
  TreeBuilder choices;
  choices.add_ted(-1, 0x6316, "", "", "", 0, 0, 40, 48, 0, OS_SHADOWED);
  const char *texts[] = {"[One", "[Two", "[Three"};
  for (int i = 0; i < 3; i++) choices.add_string(0, G_STRING, texts[i], 0, i * 16, 40, 16, OF_SELECTABLE);
  OBJECT *choice_tree = choices.tree();
  choice_tree[1].ob_state |= OS_SELECTED;
  popup_link_add(choice_tree);
  List dialog(0x111E, 60);
  OBJECT *tree = dialog.b.tree();
  // The popup has no children of its own: its choices are the linked tree's.
  tree[0].ob_head = tree[0].ob_tail = 1;
  tree[1].ob_head = tree[1].ob_tail = -1;
  tree[1].ob_next = 0;
  tree[1].ob_flags |= OF_LASTOB;
  tree[1].ob_width = 120;
  TEDINFO *ted = dialog.b.ted(1);
  ted->te_ptext = dialog.b.buffer("O", 2);
  ted->te_txtlen = 2;
  ted->te_pvalid = reinterpret_cast<char *>(choice_tree);
  open(tree);
  kit_later([] { key(PF_VK_DOWN); });
  kit_later([] { key(PF_VK_RETURN); });
  EXPECT_EQ(popup_open(&state_, 1, 1), 1);
  EXPECT_STREQ(ted->te_ptext, "T") << "the chosen entry's letter";
  EXPECT_TRUE(choice_tree[2].ob_state & OS_SELECTED);
  EXPECT_FALSE(choice_tree[1].ob_state & OS_SELECTED);
  int16_t cw, ch;
  vdi_char_cell(nullptr, &cw, &ch);
  EXPECT_EQ(choice_tree[0].ob_width, 120 - (0 + cw)) << "as wide as the object's text";
  EXPECT_EQ(choice_tree[3].ob_width, choice_tree[0].ob_width);
  EXPECT_EQ(choice_tree[0].ob_height, 3 * 16 + 1);
  EXPECT_FALSE(choice_tree[0].ob_state & OS_SHADOWED);
  EXPECT_FALSE(tree[1].ob_state & OS_SELECTED);
  dlgwin_close(slot_);
  slot_ = nullptr;
  popup_link_forget(choice_tree, 4);
}

}  // namespace
