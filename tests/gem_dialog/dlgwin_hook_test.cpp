// The do-dialog hook: a tree run as a window dialog, the drag flags of look 1 given to the root
// for the run only, placement at the mouse and the second dialog opening where the first was,
// and the installation that the alerts ask for.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "gem/draw/obj_place.h"
#include "gem/vdi/font_table.h"

namespace {

class DoDialogHook : public DialogTest {
 protected:
  OBJECT *make(TreeBuilder &b, uint16_t flags = 0) {
    b.add(-1, G_BOX, 0, 0, 160, 80, flags, 0, 0x00011100);
    return b.tree();
  }
};

struct LOOK_CASE {
  const char *name;
  int look_id;
  uint16_t during;  // the root's flags while the dialog runs
};

TEST_F(DoDialogHook, Look1DialogsGetTheDragFlagsOnTheRootForTheRunOnly) {
  const LOOK_CASE cases[] = {
      {"look 1", LOOK_OWN, OF_TOUCHEXIT | OF_MOVEABLE | OF_SELECTABLE},
      {"look 0", LOOK_NONE, OF_SELECTABLE},
  };
  for (const LOOK_CASE &c : cases) {
    look_interface.look_id = c.look_id;
    TreeBuilder b;
    OBJECT *tree = make(b, OF_SELECTABLE);
    uint16_t during = 0;
    int depth = 0;
    kit_later([&] {
      during = tree[0].ob_flags;
      depth = dlgwin_depth;
      close_top();
    });
    EXPECT_EQ(dlgwin_do_dialog(tree), -1) << c.name << ": closed without a choice";
    EXPECT_EQ(depth, 1) << c.name;
    EXPECT_EQ(during & ~OF_LASTOB, c.during) << c.name;
    EXPECT_EQ(tree[0].ob_flags & ~OF_LASTOB, OF_SELECTABLE) << c.name << ": the caller's flags again";
    EXPECT_EQ(dlgwin_depth, 0);
  }
}

TEST_F(DoDialogHook, AtTheMouseASecondDialogOpensWhereTheFirstWas) {
  dlgwin_install(-1, 2);
  int16_t cell_w, cell_h;
  vdi_char_cell(nullptr, &cell_w, &cell_h);
  kit_move(400, 300);
  TreeBuilder b;
  OBJECT *tree = make(b);
  PF_POINT first = {0, 0};
  kit_later([&] {
    first = client_origin(dlgwin_top);
    close_top();
  });
  dlgwin_do_dialog(tree);
  EXPECT_EQ(first.x, 400 - 80) << "centred on the pointer";
  EXPECT_EQ(first.y, 300 + cell_h - 80) << "the lower edge a cell below it";
  EXPECT_EQ(dlgwin_last_rect.g_x, first.x);
  // The pointer still inside the first one's area: the same place, whatever the tree.
  kit_move(first.x + 150, first.y + 70);
  TreeBuilder c;
  OBJECT *other = make(c);
  PF_POINT second = {0, 0};
  kit_later([&] {
    second = client_origin(dlgwin_top);
    close_top();
  });
  dlgwin_do_dialog(other);
  EXPECT_EQ(second.x, first.x);
  EXPECT_EQ(second.y, first.y);
  // Near the corner the dialog stays on the screen.
  kit_move(1020, 760);
  TreeBuilder d;
  OBJECT *corner = make(d);
  PF_POINT third = {0, 0};
  kit_later([&] {
    third = client_origin(dlgwin_top);
    close_top();
  });
  dlgwin_do_dialog(corner);
  EXPECT_LE(third.x + 160, 1024);
  EXPECT_LE(third.y + 80, 768);
}

int shown_alerts = 0;
int count_alert(int, const char *) {
  shown_alerts++;
  return 1;
}

TEST_F(DoDialogHook, TheInstallationSetsTheHookAndItsValues) {
  EXPECT_EQ(dlg_run_hook, nullptr);
  EXPECT_EQ(dlgwin_install(-1, -1), -1);
  EXPECT_EQ(dlg_run_hook, dlgwin_do_dialog);
  EXPECT_EQ(dlg_window_flag, 1);
  EXPECT_EQ(dlgwin_place_mode, 0);
  EXPECT_EQ(dlgwin_install(2, 1), 1);
  EXPECT_EQ(dlg_window_flag, 2);
  EXPECT_EQ(dlgwin_place_mode, 1);
  // A formatted alert installs the runner first.
  dlg_run_hook = nullptr;
  FORM_ALERT_FN previous = alert_set_form_hook(count_alert);
  shown_alerts = 0;
  EXPECT_EQ(alert_printf("[1][%s][ OK ]", "x"), 1);
  alert_set_form_hook(previous);
  EXPECT_EQ(shown_alerts, 1);
  EXPECT_EQ(dlg_run_hook, dlgwin_do_dialog);
}

}  // namespace

namespace {

TEST_F(DoDialogHook, WithoutAWindowTheHookGivesNoChoiceAndTheRootItsFlags) {
  dlgwin_register_classes(0, win_instance);
  TreeBuilder b;
  OBJECT *tree = make(b, OF_SELECTABLE);
  EXPECT_EQ(dlgwin_do_dialog(tree), -1);
  EXPECT_EQ(tree[0].ob_flags & ~OF_LASTOB, OF_SELECTABLE);
  EXPECT_EQ(dlgwin_depth, 0);
  EXPECT_TRUE(pf_is_window_enabled(win_layer.frame));
  // A modal dialog without its window reports its cancel object.
  DLG_STATE state;
  dlg_state_init(&state, tree, 0, nullptr, nullptr);
  state.cancel_object = 0;
  EXPECT_EQ(dlg_run(&state), 0);
}

// The desktop lets a new icon follow the mouse in a popup window of the dialog library, kept
// inside the desktop.
TEST_F(DoDialogHook, TheDesktopsPopupIsAPopupWindowOfTheStack) {
  TreeBuilder b;
  b.add(-1, G_BOX, 300, 200, 40, 30, 0, 0, 0x00011171);
  OBJECT *icon = b.tree();
  DLGWIN_SLOT *slot = dlgwin_open_at(&look_interface, icon, 0, nullptr);
  ASSERT_EQ(slot, &dlgwin_stack[0]);
  PF_HWND hwnd = dlgwin_stack[0].ws->window;
  PF_POINT origin = client_origin(hwnd);
  EXPECT_EQ(origin.x, 300);
  EXPECT_EQ(origin.y, 200);
  EXPECT_TRUE(pf_get_window_long(hwnd, PF_GWL_EXSTYLE) & PF_WS_EX_TOPMOST);
  EXPECT_EQ(pixel(hwnd, 20, 15), 0x000000u);
  EXPECT_TRUE(pf_is_window_enabled(win_layer.frame)) << "a popup disables nothing";
  dlgwin_close(slot);
  EXPECT_FALSE(pf_is_window(hwnd));
  EXPECT_EQ(icon[0].ob_x, 300);
  icon[0].ob_x = 1010;
  icon[0].ob_y = -8;
  obj_clamp_desktop(icon, 0);
  EXPECT_EQ(icon[0].ob_x, 1024 - 40);
  EXPECT_EQ(icon[0].ob_y, 0);
}

}  // namespace
