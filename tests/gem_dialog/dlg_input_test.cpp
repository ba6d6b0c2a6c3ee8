// Dialog input on states over trees in memory: the tree order and the field focus, the dialog
// keys (Tab, Return, Esc, Undo), shortcuts and hot keys with the key pairs, clicks on buttons,
// radio groups, tri-state boxes, touch-exit objects, withdrawn clicks and the caller's filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gem/objects/alert.h"
#include "platform/testkit/kit.h"
#include "tests/gem_dialog/input_fixture.h"

namespace {

// Two fields, a radio group, OK (DEFAULT) and Cancel.
enum { ROOT_BOX, FIELD_A, FIELD_B, GROUP, RADIO_1, RADIO_2, OK_BUTTON, CANCEL_BUTTON };

class DlgInput : public InputTest {
 protected:
  void build(uint16_t ok_flags = OF_SELECTABLE | OF_DEFAULT | OF_EXIT) {
    b = TreeBuilder{};
    b.add(-1, G_BOX, 0, 0, 400, 200);
    b.add_ted(0, G_FTEXT, "ab", "A: ____", "XXXX", 16, 16, 56, 16, OF_EDITABLE, 0, 0x1180, 0, 5);
    b.add_ted(0, G_FTEXT, "", "B: ____", "XXXX", 16, 40, 56, 16, OF_EDITABLE, 0, 0x1180, 0, 5);
    b.add(0, G_IBOX, 16, 64, 200, 16);
    b.add_string(GROUP, G_BUTTON, "One", 0, 0, 64, 16, OF_SELECTABLE | OF_RBUTTON, OS_SELECTED);
    b.add_string(GROUP, G_BUTTON, "Two", 80, 0, 64, 16, OF_SELECTABLE | OF_RBUTTON);
    b.add_string(0, G_BUTTON, "OK", 16, 100, 64, 16, ok_flags);
    b.add_string(0, G_BUTTON, "Cancel", 96, 100, 64, 16, OF_SELECTABLE | OF_EXIT);
  }
  void run(int look_id = 0) {
    start(b, look_id);
    state.cancel_object = CANCEL_BUTTON;
  }
  bool selected(int object) { return b.objects[object].ob_state & OS_SELECTED; }
  TreeBuilder b;
};

TEST_F(DlgInput, TreeOrderPassesHiddenSubtreesAndFieldsSkipHiddenAndDisabled) {
  b = TreeBuilder{};
  b.add(-1, G_BOX, 0, 0, 100, 100);                         // 0
  int box = b.add(0, G_BOX, 0, 0, 50, 50);                  // 1
  b.add(box, G_FTEXT, 0, 0, 8, 8, OF_EDITABLE);             // 2
  int hidden = b.add(0, G_BOX, 0, 0, 50, 50, OF_HIDETREE);  // 3
  b.add(hidden, G_FTEXT, 0, 0, 8, 8, OF_EDITABLE);          // 4
  b.add(0, G_FTEXT, 0, 0, 8, 8, OF_EDITABLE, OS_DISABLED);  // 5
  b.add(0, G_FTEXT, 0, 0, 8, 8, OF_EDITABLE);               // 6
  OBJECT *tree = b.tree();
  std::vector<int> order;
  for (int i = obj_next_visible(tree, 0); i >= 0; i = obj_next_visible(tree, i)) order.push_back(i);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 5, 6}));
  EXPECT_EQ(dlg_next_edit(tree, -1), 2);
  EXPECT_EQ(dlg_next_edit(tree, 2), 6) << "the hidden and the disabled field are passed";
  EXPECT_EQ(dlg_next_edit(tree, 6), 6) << "the last gives itself";
  EXPECT_EQ(dlg_prev_edit(tree, 6), 2);
  EXPECT_EQ(dlg_prev_edit(tree, 2), -1);
}

TEST_F(DlgInput, ATreeWithoutFieldsHasNoCursorWhateverTheStartObject) {
  b = TreeBuilder{};
  b.add(-1, G_BOX, 0, 0, 100, 100);
  start(b, 0);  // start 0 asks for object 1, which this tree does not have
  EXPECT_EQ(state.edit_object, -1);
  EXPECT_EQ(state.active_edit, -1);
  EXPECT_EQ(key(0x0F09), 1);
  EXPECT_EQ(key('a'), 0) << "no field takes the character";
  EXPECT_EQ(state.edit_object, -1);
}

TEST_F(DlgInput, TabUpDownHomeAndEndMoveTheFocusAndStopAtBothEnds) {
  build();
  run();
  ASSERT_EQ(state.edit_object, FIELD_A);
  struct Step {
    uint16_t key;
    int shift;
    int edit;
  };
  const Step steps[] = {
      {0x0F00, 0, FIELD_A},                                // Shift+Tab on the first field stays
      {0x0F09, EVT_SHIFT, FIELD_A},                        // so does Tab with Shift
      {0x0F09, 0, FIELD_B},         {0x0F09, 0, FIELD_B},  // Tab on the last field stays
      {0x4800, 0, FIELD_A},                                // Up
      {0x5000, 0, FIELD_B},                                // Down
      {0x4700, 0, FIELD_A},                                // Home
      {0x4F00, 0, FIELD_B},                                // End
      {0x0F09, EVT_SHIFT, FIELD_A}, {0x4737, 0, FIELD_B},  // Shift+Home
  };
  for (const Step &s : steps) {
    EXPECT_EQ(key(s.key, s.shift), 1) << std::hex << s.key;
    EXPECT_EQ(state.edit_object, s.edit) << std::hex << s.key;
    EXPECT_EQ(state.active_edit, s.edit) << "editing starts on the new field";
    EXPECT_FALSE(state.done);
  }
}

TEST_F(DlgInput, ReturnWalksTheFieldsThenChoosesTheDefault) {
  build();
  run();
  key(0x1C0D);
  EXPECT_EQ(state.edit_object, FIELD_B);
  EXPECT_FALSE(state.done);
  key(0x720D);  // Enter on the last field
  EXPECT_TRUE(state.done);
  EXPECT_EQ(state.exit_object, OK_BUTTON);
  EXPECT_TRUE(selected(OK_BUTTON));
  EXPECT_EQ(state.active_edit, -1) << "the edit ended with the dialog";

  build(OF_SELECTABLE | OF_EXIT);  // no DEFAULT button
  run();
  key(0x0F09);
  key(0x1C0D);
  EXPECT_TRUE(state.done);
  EXPECT_EQ(state.exit_object, 0);

  build();
  run(LOOK_OWN);
  key(0x1C0D, EVT_SHIFT);  // Shift+Return of look 1 ends at once
  EXPECT_TRUE(state.done);
  EXPECT_EQ(state.exit_object, OK_BUTTON);
}

TEST_F(DlgInput, EscAndUndo) {
  build();
  run(LOOK_OWN);
  key(0x011B);  // a field is edited: it takes the Esc
  EXPECT_FALSE(state.done);
  EXPECT_STREQ(text_of(b, FIELD_A), "");
  key(0x6100);  // Undo cancels: the cancel object is reported
  EXPECT_TRUE(state.done);
  EXPECT_EQ(state.exit_object, CANCEL_BUTTON);

  // Without fields, Esc cancels in look 1 and does nothing in look 0.
  b = TreeBuilder{};
  b.add(-1, G_BOX, 0, 0, 100, 100);
  b.add_string(0, G_BUTTON, "OK", 0, 0, 64, 16, OF_SELECTABLE | OF_EXIT);
  start(b, LOOK_OWN);
  EXPECT_EQ(key(0x011B), 1);
  EXPECT_TRUE(state.done);
  EXPECT_EQ(state.exit_object, -1) << "no cancel object";
  start(b, 0);
  EXPECT_EQ(key(0x011B), 0);
  EXPECT_EQ(key(0x6100), 1);
  EXPECT_FALSE(state.done);
}

TEST_F(DlgInput, ShortcutLettersWithAltAndAlone) {
  auto make = [this](bool with_field) {
    b = TreeBuilder{};
    b.add(-1, G_BOX, 0, 0, 400, 200);
    b.add(0, G_BOX, 0, 0, 8, 8);
    if (with_field)
      b.add_ted(0, G_FTEXT, "", "____", "XXXX", 16, 16, 32, 16, OF_EDITABLE, 0, 0x1180, 0, 5);
    else
      b.add(0, G_BOX, 0, 0, 8, 8);
    // Extended type 18 on an exit button: a button with a shortcut letter in look 1.
    b.add_string(0, static_cast<uint16_t>(G_BUTTON | 18 << 8), "[Save", 16, 100, 64, 16, OF_SELECTABLE | OF_EXIT);
    start(b, LOOK_OWN);
  };
  const int save = 3;
  make(true);
  key(0x1F00, EVT_ALT);  // Alt+S while a field is edited
  EXPECT_TRUE(state.done);
  EXPECT_EQ(state.exit_object, save);

  make(true);
  key('s');
  EXPECT_FALSE(state.done) << "S alone goes into the field";
  EXPECT_STREQ(text_of(b, 2), "s");

  make(false);
  key('S', EVT_SHIFT);
  EXPECT_FALSE(state.done) << "not with a shift key held";
  key('s');
  EXPECT_TRUE(state.done);
  EXPECT_EQ(state.exit_object, save);
}

TEST_F(DlgInput, HotKeysAndTheKeyPairs) {
  b = TreeBuilder{};
  b.add(-1, G_BOX, 0, 0, 400, 200);
  // Hot keys of look 1: the scan code in the state's high byte, Shift/Ctrl/Alt in flag bits 13-15.
  b.add_string(0, G_BUTTON, "One", 0, 0, 64, 16, OF_SELECTABLE | OF_EXIT, 0x0200);
  b.add_string(0, G_BUTTON, "Ctrl A", 0, 20, 64, 16, OF_SELECTABLE | OF_EXIT | 0x4000, 0x1E00);
  struct Case {
    uint16_t key;
    int shift;
    int exit;
  };
  const Case cases[] = {
      {0x0231, 0, 1},         // main-row 1
      {0x6D31, 0, 1},         // keypad 1 finds the hot key of main-row 1
      {0x1E01, EVT_CTRL, 2},  // Ctrl+A
      {0x1E61, 0, -1},        // A without Ctrl
  };
  for (const Case &c : cases) {
    start(b, LOOK_OWN);
    EVT_RECORD event = key_event(c.key, c.shift);
    EXPECT_EQ(dlg_shortcut(&state.look, b.tree(), &event, 0), c.exit) << std::hex << c.key;
  }
  // A G_BOXCHAR is found by Alt and its character in every look.
  b.add(0, G_BOXCHAR, 0, 40, 16, 16, OF_SELECTABLE | OF_EXIT, 0, static_cast<intptr_t>('X') << 24);
  start(b, 0);
  EVT_RECORD alt_x = key_event(0x2D00, EVT_ALT);
  EXPECT_EQ(dlg_shortcut(&state.look, b.tree(), &alt_x, 0), 3);
}

TEST_F(DlgInput, AClickWithdrawnByMovingOffKeepsTheDialogGoing) {
  build();
  run();
  // Pressed on OK, moved off, released: the button shows its old state again.
  kit_button_down(1, 20, 104);
  kit_later_poll([] { kit_move(300, 180); });
  kit_later_poll([] { kit_button_up(1, 300, 180); });
  click(20, 104);
  EXPECT_FALSE(state.done);
  EXPECT_EQ(state.exit_object, -1);
  EXPECT_FALSE(selected(OK_BUTTON));
  // Pressed, moved off and back, released on it: chosen.
  kit_button_down(1, 20, 104);
  kit_later_poll([] { kit_move(300, 180); });
  kit_later_poll([] { kit_move(24, 106); });
  kit_later_poll([] { kit_button_up(1, 24, 106); });
  click(20, 104);
  EXPECT_TRUE(state.done);
  EXPECT_EQ(state.exit_object, OK_BUTTON);
  EXPECT_TRUE(selected(OK_BUTTON));
}

TEST_F(DlgInput, RadioGroupsKeepOneSelected) {
  build();
  run();
  click(100, 68);  // Two
  EXPECT_TRUE(selected(RADIO_2));
  EXPECT_FALSE(selected(RADIO_1));
  click(100, 68);  // the selected one again
  EXPECT_TRUE(selected(RADIO_2)) << "a click on the selected radio button leaves it selected";
  EXPECT_FALSE(selected(RADIO_1));
  // Radio buttons that are not SELECTABLE are radio buttons in look 1 only.
  b.objects[RADIO_1].ob_flags = OF_RBUTTON;
  b.objects[RADIO_2].ob_flags = OF_RBUTTON;
  start(b, LOOK_OWN);
  click(20, 68);
  EXPECT_TRUE(selected(RADIO_1));
  EXPECT_FALSE(selected(RADIO_2));
  click(20, 68);
  EXPECT_TRUE(selected(RADIO_1));
  start(b, 0);
  click(100, 68);
  EXPECT_FALSE(selected(RADIO_2));
  EXPECT_TRUE(selected(RADIO_1));
  EXPECT_FALSE(state.done);
}

TEST_F(DlgInput, TouchExitDoubleClickReportsBit15AndTheFilterDecides) {
  b = TreeBuilder{};
  b.add(-1, G_BOX, 0, 0, 400, 200);
  b.add_string(0, G_BUTTON, "Go", 0, 0, 64, 16, OF_SELECTABLE | OF_TOUCHEXIT);
  b.add_ted(0, G_FTEXT, "", "____", "XXXX", 0, 40, 32, 16, OF_EDITABLE, 0, 0x1180, 0, 5);
  b.add_ted(0, G_FTEXT, "", "____", "XXXX", 0, 60, 32, 16, OF_EDITABLE, 0, 0x1180, 0, 5);
  start(b, 0);
  click(4, 4, 2);
  EXPECT_TRUE(state.done);
  EXPECT_EQ(state.exit_object, static_cast<int16_t>(1 | DLG_EXIT_DOUBLE));

  static int answer;
  static std::vector<int> seen;
  seen.clear();
  auto filter = [](DLG_STATE *, int object) -> int16_t {
    seen.push_back(object);
    return static_cast<int16_t>(answer);
  };
  struct Case {
    int answer;
    bool done, selected;
    int edit;
  };
  // clang-format off
  const Case cases[] = {
      {-2, false, true, 2},  // go on, leave the button as the click made it
      {-1, false, false, 2}, // go on, deselect
      {0, true, true, 2},    // end
      {3, false, false, 3},  // go on with the cursor in field 3
  };
  // clang-format on
  for (const Case &c : cases) {
    b.objects[1].ob_state = 0;
    start(b, 0);
    state.filter = filter;
    answer = c.answer;
    click(4, 4);
    EXPECT_EQ(static_cast<bool>(state.done), c.done) << c.answer;
    EXPECT_EQ(static_cast<bool>(b.objects[1].ob_state & OS_SELECTED), c.selected) << c.answer;
    EXPECT_EQ(state.edit_object, c.edit) << c.answer;
  }
  // A key that selects nothing reaches the filter with object 0... unless a field is edited.
  seen.clear();
  answer = -1;
  key(0x3B00);
  EXPECT_EQ(seen, std::vector<int>{3}) << "the edit object is the object concerned";
}

TEST_F(DlgInput, TriStateBoxCyclesClearCrossedSelected) {
  b = TreeBuilder{};
  b.add(-1, G_BOX, 0, 0, 400, 200);
  b.add_string(0, static_cast<uint16_t>(G_BUTTON | 23 << 8), "Maybe", 0, 0, 64, 16, OF_SELECTABLE);
  start(b, LOOK_OWN);
  const uint16_t cycle[] = {OS_CHECKED, OS_SELECTED, 0, OS_CHECKED};
  for (uint16_t expected : cycle) {
    click(4, 4);
    EXPECT_EQ(b.objects[1].ob_state, expected);
    EXPECT_FALSE(state.done);
  }
}

TEST_F(DlgInput, DisabledObjectsAndClicksOnNothing) {
  build();
  b.objects[OK_BUTTON].ob_state = OS_DISABLED;
  run();
  click(20, 104);
  EXPECT_FALSE(state.done);
  EXPECT_EQ(state.exit_object, -1);
  EXPECT_EQ(b.objects[OK_BUTTON].ob_state, OS_DISABLED);
  EXPECT_EQ(click(600, 600), 0) << "outside the tree";
  EXPECT_FALSE(state.done);
}

TEST_F(DlgInput, AClickInAFieldPlacesTheCursor) {
  b = TreeBuilder{};
  b.add(-1, G_BOX, 0, 0, 400, 200);
  b.add_ted(0, G_FTEXT, "abcdefgh", "________", "XXXXXXXX", 16, 16, 64, 16, OF_EDITABLE, 0, 0x1180, 0, 9);
  b.add_ted(0, G_FTEXT, "abcdefgh", "________", "XXXXXXXX", 16, 40, 64, 16, OF_EDITABLE, 0, 0x1180, 0, 9);
  start(b, 0);
  ASSERT_EQ(state.edit_object, 1);
  click(16 + 3 * 8 + 2, 44);
  EXPECT_EQ(state.edit_object, 2);
  EXPECT_EQ(state.cursor.index, 4);
  click(16 + 1, 20);
  EXPECT_EQ(state.edit_object, 1);
  EXPECT_EQ(state.cursor.index, 1);
}

TEST_F(DlgInput, AHelpButtonShowsTheTopicAndNeitherEndsNorReachesTheFilter) {
  b = TreeBuilder{};
  b.add(-1, G_BOX, 0, 0, 400, 200);
  b.add_string(0, G_BUTTON, "Help", 0, 0, 64, 16, OF_SELECTABLE | OF_EXIT);
  // The title of look 1 carries the dialog's help topic after its '$'.
  b.add_ted(0, static_cast<uint16_t>(G_TEXT | 31 << 8), " Title $Topic", "", "", 0, 40, 200, 16);
  start(b, LOOK_OWN);
  static int asked;
  static std::string shown;
  asked = 0;
  shown.clear();
  state.filter = [](DLG_STATE *, int) -> int16_t {
    ++asked;
    return 0;
  };
  FORM_ALERT_FN before = alert_set_form_hook([](int, const char *alert) {
    shown = alert;
    return 1;
  });
  click(4, 4);
  alert_set_form_hook(before);
  EXPECT_NE(shown.find("Topic"), std::string::npos) << "the help viewer was asked for the topic: " << shown;
  EXPECT_FALSE(state.done);
  EXPECT_EQ(state.exit_object, -1);
  EXPECT_FALSE(b.objects[1].ob_state & OS_SELECTED);
  EXPECT_EQ(asked, 0);
}

}  // namespace
