// Dialog and popup windows: where a tree's window opens, its caption, the stack of windows
// with their owners disabled and enabled again, the 31st window refused, a moved dialog's
// position written back, a popup keeping the focus, and the paint of a slot's tree.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "dialog_fixture.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"

namespace {

// Opens and closes dialog windows directly, without the modal loop, and reads the effects back
// from the window, the tree and the stack variables dlgwin_depth and dlgwin_top. While a window is
// open, its tree is drawn in client coordinates; the close writes the screen position back, so a
// tree used twice opens where it was left. The windows form a stack, and the tests close them from
// the top down, a dialog's close giving the window below its input back.
class DialogWindows : public DialogTest {
 protected:
  // A box with a black frame and a white inside, w by h, at x, y.
  OBJECT *box_tree(TreeBuilder &b, int x, int y, int w = 200, int h = 100) {
    b.add(-1, G_BOX, x, y, w, h, 0, 0, 0x00011100);
    return b.tree();
  }
};

struct PLACE_CASE {
  const char *name;
  int x, y;
  int left, top;  // the client area on the screen
};

// The 1 added before halving rounds an odd remainder up. For 200 by 100 it changes nothing, 825 /
// 2 = 412 and 669 / 2 = 334; a width of 199 would give 826 / 2 = 413 instead of 412.
TEST_F(DialogWindows, ATreeOpensCentredAtZeroElseAtItsExtentClippedAtTheScreen) {
  // clang-format off
  const PLACE_CASE cases[] = {
      {"root at 0,0 is centred", 0, 0, (1024 - 200 + 1) / 2, (768 - 100 + 1) / 2},
      {"any other position is kept", 50, 40, 50, 40},
      {"negative left becomes 0", -20, 30, 0, 30},
      {"negative top becomes 0", 70, -5, 70, 0},
  };
  // clang-format on
  for (const PLACE_CASE &c : cases) {
    TreeBuilder b;
    OBJECT *tree = box_tree(b, c.x, c.y);
    DLGWIN_SLOT *slot = dlgwin_open_centered(&look_interface, tree);
    ASSERT_NE(slot, nullptr) << c.name;
    PF_POINT origin = client_origin(slot->ws->window);
    EXPECT_EQ(origin.x, c.left) << c.name;
    EXPECT_EQ(origin.y, c.top) << c.name;
    EXPECT_EQ(tree[0].ob_x, 0) << c.name << ": drawn in client coordinates";
    PF_RECT client;
    pf_get_client_rect(slot->ws->window, &client);
    EXPECT_EQ(client.right, 200) << c.name;
    EXPECT_EQ(client.bottom, 100) << c.name;
    EXPECT_EQ(pixel(slot->ws->window, 0, 0), 0x000000u) << c.name << ": the frame";
    EXPECT_EQ(pixel(slot->ws->window, 100, 50), 0xFFFFFFu) << c.name << ": the inside";
    EXPECT_EQ(dlgwin_close(slot), 1);
    EXPECT_EQ(tree[0].ob_x, c.left) << c.name << ": screen coordinates again";
    EXPECT_EQ(tree[0].ob_y, c.top) << c.name;
  }
  EXPECT_EQ(dlgwin_depth, 0);
}

TEST_F(DialogWindows, TheCaptionIsTheOverrideCutAt99OrTheProductName) {
  TreeBuilder b;
  OBJECT *tree = box_tree(b, 0, 0);
  DLGWIN_SLOT *slot = dlgwin_open_centered(&look_interface, tree);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(caption(slot->ws->window), "Varn");
  std::string long_text(120, 'x');
  EXPECT_EQ(dlgwin_set_caption(long_text.c_str()), 1);
  TreeBuilder second;
  DLGWIN_SLOT *inner = dlgwin_open_centered(&look_interface, box_tree(second, 0, 0));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(caption(inner->ws->window), std::string(99, 'x'));
  dlgwin_close(inner);
  dlgwin_clear_caption();
  dlgwin_close(slot);
  // The variant of the interface language, in the Windows character set.
  look_interface.language = 1;
  // The two variants are separated by a line break, and language 1 takes the second with its
  // leading blank. The umlaut is 0x81 in the old character set and 0xFC in the Windows one. The
  // escape ends before the r because that is no hexadecimal digit; a letter from a to f there
  // would be read as part of it.
  dlgwin_set_caption(" Options\n Einstellungen f\x81r alles");
  TreeBuilder c;
  slot = dlgwin_open_centered(&look_interface, box_tree(c, 0, 0));
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(caption(slot->ws->window), " Einstellungen f\xFCr alles");
  dlgwin_close(slot);
  dlgwin_clear_caption();
}

TEST_F(DialogWindows, NestedDialogsDisableTheirOwnersAndEnableThemAgain) {
  TreeBuilder b, c;
  DLGWIN_SLOT *outer = dlgwin_open_centered(&look_interface, box_tree(b, 0, 0));
  ASSERT_NE(outer, nullptr);
  PF_HWND outer_window = outer->ws->window;
  EXPECT_FALSE(pf_is_window_enabled(win_layer.frame)) << "the first dialog disables the frame";
  DLGWIN_SLOT *inner = dlgwin_open_centered(&look_interface, box_tree(c, 30, 30));
  ASSERT_NE(inner, nullptr);
  EXPECT_FALSE(pf_is_window_enabled(outer_window)) << "the second disables the first";
  EXPECT_EQ(dlgwin_top, inner->ws->window);
  EXPECT_EQ(pf_get_active_window(), inner->ws->window);
  // A session end is refused while a dialog window is open, and the top one comes forward.
  pf_set_active_window(win_layer.frame);
  // 0 is the refusal. The message goes to the outer window, which is disabled, yet it is the inner
  // one that comes forward.
  EXPECT_EQ(pf_send_message(outer_window, PF_WM_QUERYENDSESSION, 0, 0), 0);
  EXPECT_EQ(pf_get_active_window(), inner->ws->window);
  // Only the owner directly below gets its input back: the frame waits for the close of the outer
  // dialog, which disabled it.
  dlgwin_close(inner);
  EXPECT_TRUE(pf_is_window_enabled(outer_window));
  EXPECT_FALSE(pf_is_window_enabled(win_layer.frame));
  EXPECT_EQ(dlgwin_top, outer_window);
  dlgwin_close(outer);
  EXPECT_TRUE(pf_is_window_enabled(win_layer.frame));
  EXPECT_EQ(pf_get_active_window(), win_layer.frame);
  EXPECT_EQ(dlgwin_top, nullptr);
  EXPECT_FALSE(pf_is_window(outer_window));
}

TEST_F(DialogWindows, APopupDisablesNothingAndKeepsTheFocus) {
  TreeBuilder b, c;
  DLGWIN_SLOT *dialog = dlgwin_open_centered(&look_interface, box_tree(b, 0, 0));
  ASSERT_NE(dialog, nullptr);
  // A choice box inside a parent box: the popup shows the inner object.
  int root = c.add(-1, G_BOX, 0, 0, 100, 100, 0, 0, 0x00011100);
  // The popup is opened on this child, not on the root, so its offset 10, 10 in the parent box
  // becomes the window's offset in the dialog's client area.
  int inner = c.add(root, G_BOX, 10, 10, 40, 30, 0, 0, 0x00011171);
  OBJECT *popup_tree = c.tree();
  DLGWIN_SLOT *popup = dlgwin_open_at(&look_interface, popup_tree, inner, dialog->ws);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(pf_is_window_enabled(dialog->ws->window)) << "a popup disables nothing";
  EXPECT_EQ(dlgwin_popup_active, 1);
  EXPECT_EQ(caption(popup->ws->window), "");
  PF_POINT dialog_origin = client_origin(dialog->ws->window);
  PF_POINT origin = client_origin(popup->ws->window);
  EXPECT_EQ(origin.x, dialog_origin.x + 10) << "placed in the parent's client coordinates";
  EXPECT_EQ(origin.y, dialog_origin.y + 10);
  EXPECT_EQ(pixel(popup->ws->window, 5, 5), 0x000000u) << "the inner box fills the popup";
  // Activating the dialog below brings the popup back.
  pf_set_active_window(dialog->ws->window);
  EXPECT_EQ(pf_get_active_window(), popup->ws->window);
  dlgwin_close(popup);
  EXPECT_EQ(dlgwin_popup_active, 0);
  // The close stores the absolute position in the child itself, although its coordinates were
  // relative to the root before: 10 becomes the dialog's left edge plus 10.
  EXPECT_EQ(popup_tree[inner].ob_x, dialog_origin.x + 10) << "screen coordinates after the close";
  dlgwin_close(dialog);
}

TEST_F(DialogWindows, TheThirtyFirstWindowIsRefusedWithALogLineAndABeep) {
  // A deque keeps its elements in place as it grows. In a vector the builders would move while
  // open windows still use their trees.
  std::deque<TreeBuilder> builders;
  std::vector<DLGWIN_SLOT *> opened;
  for (int k = 0; k < DLGWIN_SLOTS; k++) {
    DLGWIN_SLOT *slot =
        dlgwin_open_centered(&look_interface, box_tree(builders.emplace_back(), 10 + k, 10 + k, 50, 20));
    ASSERT_NE(slot, nullptr) << k;
    opened.push_back(slot);
  }
  EXPECT_EQ(dlgwin_depth, 30);
  PF_HWND top = dlgwin_top;
  size_t beeps = pf_script_record().beeps.size();
  ::testing::internal::CaptureStdout();
  // The refused open must leave the top window enabled, or nothing in the stack could take input:
  // the windows below it are disabled already.
  EXPECT_EQ(dlgwin_open_centered(&look_interface, box_tree(builders.emplace_back(), 5, 5, 50, 20)), nullptr);
  std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("TRACE"), std::string::npos) << log;
  EXPECT_NE(log.find("refused"), std::string::npos) << log;
  EXPECT_EQ(pf_script_record().beeps.size(), beeps + 1);
  EXPECT_EQ(dlgwin_depth, 30);
  EXPECT_EQ(dlgwin_top, top);
  EXPECT_TRUE(pf_is_window_enabled(top)) << "the top window still takes input";
  for (int k = DLGWIN_SLOTS - 1; k >= 0; k--) dlgwin_close(opened[k]);
  EXPECT_EQ(dlgwin_depth, 0);
  EXPECT_TRUE(pf_is_window_enabled(win_layer.frame));
}

TEST_F(DialogWindows, AFailedWindowLeavesNoSlotAndEnablesTheOwnerAgain) {
  // Without its classes no dialog window can be made.
  dlgwin_register_classes(0, win_instance);
  TreeBuilder b;
  OBJECT *tree = box_tree(b, 40, 50);
  EXPECT_EQ(dlgwin_open_centered(&look_interface, tree), nullptr);
  EXPECT_EQ(dlgwin_depth, 0);
  EXPECT_EQ(dlgwin_top, nullptr);
  EXPECT_TRUE(pf_is_window_enabled(win_layer.frame));
  EXPECT_EQ(tree[0].ob_x, 40) << "the tree keeps its place";
  EXPECT_EQ(tree[0].ob_y, 50);
  EXPECT_EQ(dlgwin_open_centered(&look_interface, nullptr), nullptr);
  EXPECT_EQ(dlgwin_close(nullptr), 0);
}

TEST_F(DialogWindows, AMovedDialogReopensWhereItWasLeft) {
  TreeBuilder b;
  OBJECT *tree = box_tree(b, 0, 0);
  DLGWIN_SLOT *slot = dlgwin_open_centered(&look_interface, tree);
  ASSERT_NE(slot, nullptr);
  PF_HWND hwnd = slot->ws->window;
  PF_RECT outer;
  pf_get_window_rect(hwnd, &outer);
  PF_POINT before = client_origin(hwnd);
  pf_move_window(hwnd, 100, 120, outer.right - outer.left, outer.bottom - outer.top, 1);
  PF_POINT moved = client_origin(hwnd);
  // A move shifts the client area by the same distance as the outer edge, so the border widths
  // need not be known: the shift is 100 - outer.left.
  EXPECT_EQ(moved.x, before.x + 100 - outer.left);
  dlgwin_close(slot);
  EXPECT_EQ(tree[0].ob_x, moved.x);
  EXPECT_EQ(tree[0].ob_y, moved.y);
  // The root is no longer at 0, 0, so this open keeps the stored position instead of centring
  // again.
  slot = dlgwin_open_centered(&look_interface, tree);
  ASSERT_NE(slot, nullptr);
  PF_POINT again = client_origin(slot->ws->window);
  EXPECT_EQ(again.x, moved.x);
  EXPECT_EQ(again.y, moved.y);
  dlgwin_close(slot);
}

TEST_F(DialogWindows, TheClassesRegisterAndAFailedRegistrationIsLogged) {
  // The fixture registered them: a second registration fails and says so.
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(dlgwin_register_classes(1, win_instance), 0);
  std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("RegisterClass KW-Dialog"), std::string::npos) << log;
  EXPECT_NE(log.find("RegisterClass KW-Popup"), std::string::npos) << log;
  // A first argument of 0 removes the classes and 1 registers them; the pair leaves them
  // registered, as the fixture had them.
  EXPECT_NE(dlgwin_register_classes(0, win_instance), 0);
  EXPECT_NE(dlgwin_register_classes(1, win_instance), 0);
}

}  // namespace

namespace {

WINDOW_RECORD *area = nullptr;
// The library passes its action in each, which opens the area when the dialog window opens and
// closes it when that window closes. Other kinds of notice are answered with 1 and have no effect
// on the area.
int area_hook(const DLG_NOTIFY_CONTEXT *context, WORKSTATION *ws, OBJECT *, DLG_AREA_FN each, DLG_AREA_REDRAW_FN) {
  if (context->kind == DLG_NOTIFY_NONE && area && each) each(area, context, ws);
  return 1;
}
void paint_black(WINDOW_RECORD *record, const GRECT *clip) { vdi_fill_rect(record->ws, clip, 7, 1); }

// A scroll area of a tree in a dialog window: a window record that opens, paints and closes
// inside the dialog's window.
TEST_F(DialogWindows, AScrollAreaOpensPaintsAndClosesInsideTheDialogWindow) {
  area = win_create(0, 0);
  ASSERT_NE(area, nullptr);
  // Makes the area share the dialog's window instead of getting one of its own; it has to be set
  // before the dialog opens the area.
  area->state |= WIN_ST_SUBWINDOW;
  area->requested = {40, 30, 50, 20};
  area->callbacks.wc_redraw = paint_black;
  dlg_notify_hook = area_hook;
  TreeBuilder b;
  DLGWIN_SLOT *slot = dlgwin_open_centered(&look_interface, box_tree(b, 60, 60));
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(area->ws->window, slot->ws->window);
  EXPECT_EQ(area->ws->parent, slot->ws);
  EXPECT_EQ(area->open_count, 1);
  // In the area's own coordinates, so it starts at 0, 0 and not at 40, 30.
  GRECT all = {0, 0, 50, 20};
  dlgwin_area_redraw(area, &all);
  PF_HWND hwnd = slot->ws->window;
  // The area covers x 40 to 90 and y 30 to 50 of the dialog: 45, 35 lies in it, and 95 is 5 pixels
  // beyond its right edge.
  EXPECT_EQ(pixel(hwnd, 45, 35), 0x000000u) << "the area's paint";
  EXPECT_EQ(pixel(hwnd, 95, 35), 0xFFFFFFu) << "the dialog beside it";
  dlgwin_close(slot);
  EXPECT_EQ(area->open_count, 0);
  // Both are global: left set, the hook would go on serving later tests with an area that is
  // closed.
  dlg_notify_hook = nullptr;
  area = nullptr;
}

}  // namespace
