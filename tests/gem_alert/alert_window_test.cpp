// Alerts in their dialog windows, answered as a user answers them: a click on a button, Return
// for the default, Esc for the cancel button, the keypad keys of the program's own look, in the
// program's own layout and in the Windows layout.
#include <gtest/gtest.h>

#include "gem/dialog/alert_dialog.h"
#include "gem/objects/alert_tree.h"
#include "gem/vdi/screen.h"
#include "gem_dialog/dialog_fixture.h"
#include "platform/input.h"
#include "platform/keys.h"

namespace {

class AlertWindow : public DialogTest {
 public:
  // Where button n (from 1) of the alert lies on the screen, as the alert lays it out.
  static PF_POINT button_point(int default_button, const char *alert, int n) {
    ALERT_METRICS m;
    m.look_id = static_cast<int>(look_interface.look_id);
    m.language = static_cast<int>(look_interface.language);
    vdi_char_cell(nullptr, &m.cell_w, &m.cell_h);
    m.many_colours = scr_num_colors() > 15;
    static ALERT_TREE tree;
    alert_tree_build(&tree, default_button, alert, &m);
    const OBJECT &b = tree.tree[tree.first_button + n - 1];
    return kit_screen_point(dlgwin_top, b.ob_x + b.ob_width / 2, b.ob_y + b.ob_height / 2);
  }
  static void key(int vk, const char *text = nullptr) { kit_key(vk, text ? text : kit_key_text(vk, false)); }
};

TEST_F(AlertWindow, AClickOnAButtonAnswersInBothLayouts) {
  for (int look : {LOOK_OWN, LOOK_WINDOWS, LOOK_AES}) {
    look_interface.look_id = look;
    static const char *alert = "[2][Go on?][Yes|No|Later]";
    kit_later([] {
      EXPECT_EQ(caption(dlgwin_top), "Varn");
      PF_POINT p = button_point(1, alert, 2);
      kit_click(PF_BUTTON_LEFT, p.x, p.y);
    });
    EXPECT_EQ(alert_show(1, alert), 2) << "look " << look;
    EXPECT_EQ(dlgwin_depth, 0);
  }
}

TEST_F(AlertWindow, ReturnTakesTheDefaultEvenWhenItLayBeyondTheButtons) {
  kit_later([] { key(PF_VK_RETURN, "\r"); });
  EXPECT_EQ(alert_show(5, "[3][Three buttons][One|Two|Three]"), 1);
  kit_later([] { key(PF_VK_RETURN, "\r"); });
  EXPECT_EQ(alert_printf("3[3][Three buttons][One|Two|Three]"), 3);
}

TEST_F(AlertWindow, TheKeypadAnswersInTheOwnLook) {
  kit_later([] { key(PF_VK_NUMPAD2, "2"); });
  EXPECT_EQ(alert_show(1, "[2][Which?][One|Two|Three]"), 2);
  kit_later([] { key(PF_VK_NUMPAD3, "3"); });
  EXPECT_EQ(alert_show(1, "[2][Which?][One|Two|Three]"), 3);
}

TEST_F(AlertWindow, EscChoosesTheCancelButton) {
  kit_later([] { key(PF_VK_ESCAPE, "\x1b"); });
  EXPECT_EQ(alert_show(1, "[1][Leave?][Stay|:Leave]"), 2);
}

TEST_F(AlertWindow, TheWindowShowsTheAlertTree) {
  look_interface.look_id = LOOK_OWN;
  static PF_RECT client;
  kit_later([] {
    pf_get_client_rect(dlgwin_top, &client);
    key(PF_VK_RETURN, "\r");
  });
  const char *alert = "[1][Can't open file|/tmp/a\\|b\\].rsc][[Abort]";
  EXPECT_EQ(alert_show(1, alert), 1);
  ALERT_METRICS m = {LOOK_OWN, 0, 8, 16, scr_num_colors() > 15};
  vdi_char_cell(nullptr, &m.cell_w, &m.cell_h);
  ALERT_TREE tree;
  alert_tree_build(&tree, 1, alert, &m);
  EXPECT_EQ(client.right, tree.tree[0].ob_width);
  EXPECT_EQ(client.bottom, tree.tree[0].ob_height);
  EXPECT_EQ(tree.tree[3].ob_width, 13 * m.cell_w) << "the name is one line: /tmp/a|b].rsc";
}

}  // namespace
