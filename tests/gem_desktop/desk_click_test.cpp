// The desktop under the mouse and the keyboard, through the test kit: clicks, Shift-clicks and
// double clicks on icons, the background, rubber bands, the function-key bar, help, free
// places, placing a new icon, dragging icons and dropping them on the background, the trash
// can and other windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gem/desktop/dnd.h"
#include "gem/desktop/modules/desk_module.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_title.h"
#include "gem_desktop/desk_fixture.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/message.h"

namespace {

// Editor icons: a G_BOX of the width and height given as the extra arguments.
int create_sized(int object, DESK_GROUP *, int, va_list *args) {
  // The arguments must be read in the order in which they were passed, width before height. The
  // list comes by pointer, so the reads also move the caller's list on.
  desk.tree[object].ob_width = static_cast<int16_t>(va_arg(*args, int));
  desk.tree[object].ob_height = static_cast<int16_t>(va_arg(*args, int));
  return G_BOX;
}
int destroy_renumber(DESK_GROUP *group, int) { return desk_renumber(group->first); }

std::vector<std::string> actions;
// Writes each call down as one string, such as "all action 0 count 2 selected 2", where "all"
// stands for a null group. The count given and the size of the set are both noted, so a test sees
// when they differ. It returns 1 for the whole selection and 0 for a single group.
int select_hook(DESK_GROUP *group, BITSET1024 *set, int action, int count) {
  actions.push_back(std::string(group ? "group " + std::to_string(group->first) : "all") + " action " +
                    std::to_string(action) + " count " + std::to_string(count) + " selected " +
                    std::to_string(bset_count(set)));
  return group == nullptr;
}

std::vector<int> fkeys;
void fkey_hook(int code) { fkeys.push_back(code); }

class DesktopInput : public DesktopTest {
 protected:
  // The records are global and outlive a test, so they are emptied here. A test that needs other
  // hooks calls desk_set_hooks again.
  void SetUp() override {
    DesktopTest::SetUp();
    actions.clear();
    fkeys.clear();
    desk_set_hooks(create_sized, destroy_renumber, select_hook, nullptr, nullptr);
  }
  WINDOW_RECORD *desktop = nullptr;
  // Not part of SetUp, because some tests must act first: the function-key bar is switched on
  // before the desktop opens, and the search for free places is tried without a desktop.
  void open() { desktop = open_desktop(); }
  // A point inside the picture of an icon at tree position x, y, on the screen.
  PF_POINT on_icon(const DESK_GROUP *group) {
    // The position is read at the time of the call, so a point taken before an icon was moved no
    // longer hits it and has to be fetched again.
    const OBJECT &object = desk.tree[group->first];
    return screen_point(desktop, object.ob_x + 30, object.ob_y + 10);
  }
  // Clicks at a point; the clock moves on first, so that clicks of one test never make a
  // double click unless asked for.
  void click(PF_POINT p, int times = 1) {
    kit_advance(1000);
    // The clock stands still between the clicks, so two of them count as a double click.
    for (int i = 0; i < times; i++) kit_click(PF_BUTTON_LEFT, p.x, p.y);
    kit_dispatch_pending();
  }
  void shift_click(PF_POINT p) {
    kit_key_down(PF_VK_SHIFT);
    click(p);
    kit_key_up(PF_VK_SHIFT);
  }
  // A selection is kept twice, as the OS_SELECTED bit in the tree and as a member of
  // win_selection. The tests look at both, since the two have to agree.
  static bool selected(const DESK_GROUP *group) { return desk.tree[group->first].ob_state & OS_SELECTED; }
  static bool in_selection(const DESK_GROUP *group) { return bset_test(&win_selection, group->first); }
  // Presses the left button at from, moves to to and releases there, with the drag's loop
  // running in between.
  void drag(PF_POINT from, PF_POINT to) {
    // Both steps are queued before the button goes down, because the drag runs its own loop inside
    // the dispatch below and returns only after the release.
    kit_later([to] { kit_move(to.x, to.y); });
    kit_later([to] { kit_button_up(PF_BUTTON_LEFT, to.x, to.y); });
    kit_advance(1000);
    kit_button_down(PF_BUTTON_LEFT, from.x, from.y);
    kit_dispatch_pending();
    // A step left over would mean that no drag loop ran, and it would disturb the next drag.
    EXPECT_EQ(kit_script_left(), 0u);
  }
};

TEST_F(DesktopInput, ClicksSelectAndShiftClicksToggle) {
  open();
  DESK_GROUP *a = add_printer(100, 40), *b = add_printer(200, 40);
  click(on_icon(a));
  EXPECT_TRUE(selected(a));
  EXPECT_EQ(win_sel_owner, desktop);
  click(on_icon(b));
  EXPECT_FALSE(selected(a)) << "a plain click starts a new selection";
  EXPECT_TRUE(selected(b));
  shift_click(on_icon(a));
  EXPECT_TRUE(selected(a) && selected(b));
  EXPECT_EQ(bset_count(&win_selection), 2);
  shift_click(on_icon(a));
  EXPECT_FALSE(selected(a));
  EXPECT_FALSE(in_selection(a));
  EXPECT_TRUE(in_selection(b));
  EXPECT_TRUE(actions.empty()) << "no open action";
}

TEST_F(DesktopInput, ADoubleClickOpensTheWholeSelection) {
  open();
  DESK_GROUP *a = add_printer(100, 40), *b = add_printer(200, 40);
  click(on_icon(a));
  shift_click(on_icon(b));
  // The icon is already selected, so this plain click keeps the other one too, unlike a click on
  // an unselected icon. That is why the action reports two.
  click(on_icon(b), 2);
  EXPECT_EQ(actions, std::vector<std::string>{"all action 0 count 2 selected 2"});
}

TEST_F(DesktopInput, WithoutTheHookThePrinterAndTrashAnswerThemselves) {
  open();
  // The null in third place takes the select hook away, so a double click reaches the desktop's
  // own answers.
  desk_set_hooks(create_sized, destroy_renumber, nullptr, nullptr, nullptr);
  DESK_GROUP *printer = add_printer(100, 40), *trash = add_trash(200, 40);
  click(on_icon(printer), 2);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0], "[1][The printer cannot|be opened.][[OK]");
  EXPECT_FALSE(selected(printer)) << "deselected after the alert";
  click(on_icon(trash), 2);
  ASSERT_EQ(alerts().size(), 2u);
  EXPECT_EQ(alerts()[1], "[1][You should better|leave this closed.][[OK]");
  EXPECT_EQ(win_sel_owner, nullptr);
}

TEST_F(DesktopInput, ABackgroundClickClearsTheSelection) {
  open();
  DESK_GROUP *a = add_printer(100, 40);
  click(on_icon(a));
  ASSERT_TRUE(selected(a));
  click(screen_point(desktop, 600, 300));
  EXPECT_FALSE(selected(a));
  EXPECT_EQ(win_sel_owner, nullptr);
  EXPECT_EQ(bset_count(&win_selection), 0);
}

TEST_F(DesktopInput, RubberBandsSelectAndWithCtrlToggle) {
  open();
  DESK_GROUP *a = add_printer(100, 40), *b = add_printer(200, 40), *c = add_printer(400, 40);
  // The press has to land on the background, left of and above the first icon; on an icon it would
  // drag that icon instead. The band ends at x 300, short of the icon at 400.
  drag(screen_point(desktop, 90, 30), screen_point(desktop, 300, 100));
  EXPECT_TRUE(selected(a) && selected(b));
  EXPECT_FALSE(selected(c));
  EXPECT_EQ(bset_count(&win_selection), 2);
  EXPECT_EQ(win_sel_owner, desktop);
  // From the lower right to the upper left, with Ctrl: b and c flip.
  kit_key_down(PF_VK_CONTROL);
  drag(screen_point(desktop, 500, 100), screen_point(desktop, 190, 30));
  kit_key_up(PF_VK_CONTROL);
  EXPECT_TRUE(selected(a));
  EXPECT_FALSE(selected(b));
  EXPECT_TRUE(selected(c));
  EXPECT_TRUE(in_selection(a) && !in_selection(b) && in_selection(c));
}

TEST_F(DesktopInput, TheFunctionKeyBarRunsCommandsWithACode) {
  // Must be set before the desktop is opened, since the bar is laid out then.
  settings.fkeys = 1;
  // Returns the table of command codes, one for each key with F1 at index 0, so codes[2] belongs
  // to F3. Code 0 means that the key has no command.
  int16_t *codes = desk_set_background_hook(fkey_hook);
  open();
  EXPECT_FALSE(desk.tree[DESK_FKEYS].ob_flags & OF_HIDETREE);
  EXPECT_EQ(desk.tree[DESK_FKEYS].ob_x, (1024 - 640) / 2) << "centred";
  EXPECT_EQ(desk.tree[DESK_FKEYS].ob_y, 23 * 16 + 768 - 400) << "at the lower edge of the screen";
  EVT_RECORD f3 = {};
  // The scan code is in the high byte. F1 is 0x3B, so 0x3D is F3.
  f3.key = 0x3D00;
  int quit = 0;
  EXPECT_EQ(desktop->callbacks.wc_key(desktop, &f3, &quit), 0) << "F3 with code 0";
  EXPECT_TRUE(fkeys.empty());
  codes[2] = 3;
  EXPECT_EQ(desktop->callbacks.wc_key(desktop, &f3, &quit), 1);
  EXPECT_EQ(fkeys, std::vector<int>{3});
  PF_MSG msg;
  // The key press leaves a command message in the queue. It is taken out here without being
  // dispatched, so that the pressed look of the key can be seen before the frame releases it.
  ASSERT_TRUE(pf_peek_message(&msg, win_layer.frame, PF_WM_COMMAND, PF_WM_COMMAND, PF_PM_REMOVE));
  // The low word is unsigned, 0xFFF8 here, and gives -8 only after the cast to 16 bits with a
  // sign.
  EXPECT_EQ(static_cast<int16_t>(pf_loword(msg.wParam)), -8) << "the box of F3 as a command";
  EXPECT_TRUE(desk.tree[desk_fkey_box(2) + 1].ob_state & OS_SELECTED);
  EXPECT_TRUE(desk.tree[desk_fkey_box(2)].ob_state & OS_SELECTED);
  pf_dispatch_message(&msg);
  EXPECT_FALSE(desk.tree[desk_fkey_box(2)].ob_state & OS_SELECTED) << "the frame releases the key";
  EXPECT_FALSE(desk.tree[desk_fkey_box(2) + 1].ob_state & OS_SELECTED);
  // A click on the box does the same.
  EVT_RECORD press = {};
  const OBJECT &box = desk.tree[desk_fkey_box(2)];
  // The box lies relative to the bar, so both offsets are added; 4 more pixels lead inside its
  // edge.
  press.x = static_cast<int16_t>(desk.tree[DESK_FKEYS].ob_x + box.ob_x + 4);
  press.y = static_cast<int16_t>(desk.tree[DESK_FKEYS].ob_y + box.ob_y + 4);
  press.clicks = 1;
  press.button = 1;
  EXPECT_EQ(desktop->callbacks.wc_button(desktop, &press), 0);
  EXPECT_EQ(fkeys, (std::vector<int>{3, 3}));
  // Hiding the command text of code 3 makes the key do nothing.
  desk_set_icon_pos(3, 0);
  EXPECT_TRUE(desk.tree[desk_fkey_box(2) + 2].ob_flags & OF_HIDETREE);
  EXPECT_EQ(desktop->callbacks.wc_key(desktop, &f3, &quit), 0);
  desk_set_icon_pos(3, 1);
  EXPECT_FALSE(desk.tree[desk_fkey_box(2) + 2].ob_flags & OF_HIDETREE);
  desktop->callbacks.wc_info(desktop);
  EXPECT_EQ(fkeys.back(), 4) << "the Information command";
  settings.fkeys = 0;
}

int key_hook_result = 1;
// Gives two answers: handled says whether the key was used up, and a return value of 0 asks for
// the end of the program.
int key_hook(int *handled, int key, int) {
  *handled = key == 'x';
  return key_hook_result;
}

TEST_F(DesktopInput, KeysGoToTheHookAndHelpFindsItsWindow) {
  open();
  desk_set_drop_hook(key_hook);
  EVT_RECORD event = {};
  int quit = 0;
  event.key = 'x';
  EXPECT_EQ(desktop->callbacks.wc_key(desktop, &event, &quit), 1);
  EXPECT_EQ(quit, 0);
  key_hook_result = 0;
  event.key = 'y';
  EXPECT_EQ(desktop->callbacks.wc_key(desktop, &event, &quit), 0);
  EXPECT_EQ(quit, 1) << "the hook ends the program";
  // The value is global and would end the program at the next key too.
  key_hook_result = 1;
  // The hook does not take this key, as it handles only 'x', so it passes on to the desktop's own
  // help.
  event.key = 0x6200;
  EXPECT_EQ(desktop->callbacks.wc_key(desktop, &event, &quit), 1) << "the Help key";
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0], "[1][No help entry for topic|][[OK]") << "the general help";
  DESK_GROUP *trash = add_trash(100, 40);
  desk_set_hooks(create_sized, destroy_renumber, nullptr, nullptr, nullptr);
  click(on_icon(trash));
  win_help();
  ASSERT_EQ(alerts().size(), 2u);
  EXPECT_EQ(alerts()[1], "[1][No help entry for topic|Trashcan][[OK]") << "the selection's help";
}

TEST_F(DesktopInput, FreePlacesGoAroundTheIcons) {
  // The size goes in and the place comes out: g_x and g_y are overwritten, so the rectangle is
  // filled anew before the searches that follow an added icon.
  GRECT rect = {0, 0, 75, 40};
  EXPECT_EQ(desk_drag_icons(&rect), 0) << "no desktop";
  open();
  EXPECT_EQ(desk_drag_icons(&rect), 1);
  EXPECT_EQ(rect.g_x, 8) << "an empty desktop";
  EXPECT_EQ(rect.g_y, 0);
  desk_add_icon(0, DESK_DOCUMENT, 8, 0, 75, 40);
  rect = {0, 0, 75, 40};
  EXPECT_EQ(desk_drag_icons(&rect), 1);
  // The icon covers x 8 to 82, so 83 is the first free place; 8 further is 91.
  EXPECT_EQ(rect.g_x, 91) << "past the icon at 83, and 8 more when that is free too";
  EXPECT_EQ(rect.g_y, 0);
  desk_add_icon(0, DESK_DOCUMENT, 160, 0, 75, 40);
  rect = {0, 0, 75, 40};
  desk_drag_icons(&rect);
  // From 83 the rectangle ends at 158, before the icon at 160. From 91 it would reach 166.
  EXPECT_EQ(rect.g_x, 83) << "83 is free, and 91 would meet the second icon";
  rect = {0, 0, 75, 800};
  EXPECT_EQ(desk_drag_icons(&rect), 0) << "taller than the screen";
  EXPECT_EQ(desk.tree[0].ob_x, 0);
  rect = {0, 0, 1000, 40};
  EXPECT_EQ(desk_drag_icons(&rect), 1);
  // A width of 1000 fits the screen only across the whole row, where the icons stand in the way.
  // They are 40 high, so the search succeeds at y 40.
  EXPECT_EQ(rect.g_y, 40) << "the next row";
}

TEST_F(DesktopInput, DraggingOntoTheBackgroundMovesTheSelection) {
  open();
  DESK_GROUP *a = add_printer(100, 40), *b = add_printer(200, 40), *c = add_printer(300, 40);
  click(on_icon(a));
  shift_click(on_icon(b));
  shift_click(on_icon(c));
  PF_POINT from = on_icon(b);
  // The icon under the mouse leads, but each selected icon moves by the same 20 and 10: the first
  // from 100 to 120, the third from 300 to 320.
  drag(from, {from.x + 20, from.y + 10});
  for (DESK_GROUP *group : {a, b, c}) {
    EXPECT_EQ(desk.tree[group->first].ob_y, 50);
    EXPECT_FALSE(desk.tree[group->first].ob_flags & OF_HIDETREE);
    EXPECT_TRUE(selected(group));
  }
  EXPECT_EQ(desk.tree[a->first].ob_x, 120);
  EXPECT_EQ(desk.tree[c->first].ob_x, 320);
  from = on_icon(b);
  drag(from, from);
  EXPECT_EQ(desk.tree[a->first].ob_x, 120) << "a drag by nothing moves nothing";
  EXPECT_EQ(desk.tree[a->first].ob_y, 50);
}

TEST_F(DesktopInput, TheTrashTakesWhatItMayRemove) {
  open();
  DESK_GROUP *trash = add_trash(400, 40);
  DESK_GROUP *drive = add_drive(100, 40, "C");
  click(on_icon(drive));
  drag(on_icon(drive), on_icon(trash));
  EXPECT_EQ(desk_find_group(drive->first), drive) << "a drive is not removed without force";
  EXPECT_FALSE(desk.tree[trash->first].ob_state & OS_SELECTED) << "the lit trash can is unlit";
  DESK_GROUP *printer = add_printer(200, 40);
  // Read after the printer was added, so that count - 1 is the last object while the printer is
  // there. Once it is gone, that index must belong to no group.
  int count = desk.count;
  click(on_icon(printer));
  drag(on_icon(printer), on_icon(trash));
  EXPECT_EQ(desk.count, count - 1) << "the printer went";
  EXPECT_EQ(desk_find_group(count - 1), nullptr);
  EXPECT_EQ(win_sel_owner, nullptr);
}

std::vector<std::string> window_drops;
// Takes icons with an odd object number and refuses the even ones, so one drop of two neighbours
// shows both outcomes: 35 is taken and 36 is refused.
int window_drop_hook(WINDOW_RECORD *target, DESK_GROUP *group, int, int, int, int, int, int) {
  window_drops.push_back(std::string(target ? target->title : "none") + " " + std::to_string(group->first));
  return group->first % 2;
}
// This answer leaves the drop to the desktop's drop hook instead of settling it in the window.
int hand_on(WINDOW_RECORD *, int, WINDOW_RECORD *, int) { return DND_HANDED_ON; }
int scrolled_tree(WINDOW_RECORD *record) {
  record->tool_place = 3;
  return 1;
}
// A root without children or siblings, as large as the window that shows it, so that a point in
// the window finds object 0.
OBJECT other_tree[1] = {{-1, -1, -1, G_BOX, OF_LASTOB, 0, {0}, 0, 0, 200, 150}};

TEST_F(DesktopInput, AWindowThatHandsOnGivesEachIconToTheHook) {
  open();
  window_drops.clear();
  desk_set_hooks(create_sized, destroy_renumber, nullptr, nullptr, window_drop_hook);
  WINDOW_RECORD *other = win_create(WC_NAME, 0);
  win_set_title(other, "Other");
  other->requested = {800, 100, 200, 150};  // beside the frame, which clicks bring to the top
  other->state |= WIN_ST_TOP_LEVEL;
  other->callbacks.wc_drop = hand_on;
  ASSERT_TRUE(win_open(other));
  // A tree in the window, so that the drop lands on its object 0 rather than on no object.
  other->tool_tree = other_tree;
  other->tool_place = 3;
  other->callbacks.wc_tools = scrolled_tree;
  kit_dispatch_pending();
  DESK_GROUP *a = add_printer(100, 40), *b = add_printer(200, 40);
  click(on_icon(a));
  shift_click(on_icon(b));
  PF_POINT into = kit_screen_point(other->ws->window, 50, 50);
  drag(on_icon(a), into);
  // The numbers are those of the first objects: 35 is the icon at x 100, 36 the one at x 200.
  EXPECT_EQ(window_drops, (std::vector<std::string>{"Other 36", "Other 35"})) << "from the last object down";
  EXPECT_FALSE(selected(a)) << "taken, so deselected";
  EXPECT_TRUE(selected(b)) << "refused by the hook";
  EXPECT_TRUE(in_selection(b) && !in_selection(a));
}

TEST_F(DesktopInput, ADropOutsideEveryWindowIsCode3) {
  open();
  WINDOW_RECORD *target = desktop;
  // The object starts at 5 and the target at the desktop, values that a failed drop must overwrite
  // with 0 and null.
  int16_t x, y, object = 5;
  EXPECT_EQ(dnd_drop(-500, -500, desktop, 35, &target, &x, &y, &object), DND_NO_WINDOW);
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(object, 0);
}

TEST_F(DesktopInput, PlacingANewIconFollowsTheMouseUntilAButton) {
  open();
  int count = desk.count;
  PF_POINT where = screen_point(desktop, 300, 200);
  // The steps are queued first because desk_icon_drop returns only after a button was pressed. The
  // run uses them up, so the second call needs a new pair.
  kit_later([where] { kit_move(where.x, where.y); });
  kit_later([where] { kit_click(PF_BUTTON_RIGHT, where.x, where.y); });
  int16_t x = -1, y = -1;
  EXPECT_EQ(desk_icon_drop(DESK_ICON_PRINTER, &x, &y), 0) << "the right button cancels";
  EXPECT_EQ(desk.count, count);
  kit_later([where] { kit_move(where.x, where.y); });
  kit_later([where] { kit_click(PF_BUTTON_LEFT, where.x, where.y); });
  EXPECT_EQ(desk_icon_drop(DESK_ICON_PRINTER, &x, &y), 1);
  const OBJECT &icon = desk.icon_tree[DESK_ICON_PRINTER];
  // The mouse points at the middle of the icon while the result is its upper left corner, so half
  // the size is taken off.
  EXPECT_EQ(x, 300 - icon.ob_width / 2) << "centred on the mouse, in the desktop's coordinates";
  EXPECT_EQ(y, 200 - icon.ob_height / 2);
}

}  // namespace
