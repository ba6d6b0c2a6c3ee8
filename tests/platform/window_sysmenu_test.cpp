// System menus: made on first use, kept per top-level window, made anew on revert, none for
// child windows, gone with their window.
#include "platform/window_sysmenu.h"

#include "platform/menu.h"
#include "platform/testkit/kit_test.h"
#include "platform/window.h"
#include "platform/wndclass.h"

namespace {

// Follows system menus by their handles: whether a window has one, whether it stays the same and
// whether it is still a menu. pf_window_system_menu just looks, while pf_get_system_menu makes the
// menu when there is none or, with 1, replaces it.
class SystemMenu : public KitTest {
 protected:
  // A second call in one test registers "Plain" again; that result is ignored, as the class is
  // already there.
  PF_HWND make(uint32_t style, PF_HWND parent) {
    PF_WNDCLASS wc = {};
    wc.lpfnWndProc = pf_def_window_proc;
    wc.lpszClassName = "Plain";
    pf_register_class(&wc);
    return pf_create_window_ex(0, "Plain", "", style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
  }
};

TEST_F(SystemMenu, KeptPerWindowAndMadeAnewOnRevert) {
  PF_HWND frame = make(PF_WS_OVERLAPPEDWINDOW, nullptr);
  EXPECT_EQ(pf_window_system_menu(frame), nullptr);
  PF_HMENU menu = pf_get_system_menu(frame, 0);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(pf_get_system_menu(frame, 0), menu);
  EXPECT_EQ(pf_window_system_menu(frame), menu);
  pf_append_menu(menu, PF_MF_STRING | PF_MF_CHECKED, 0x1020, "Console");
  // The dump prints identifiers in decimal: 0x1020 is 4128.
  EXPECT_EQ(pf_menu_dump(menu), "popup menu\n  item 4128 \"Console\" checked\n");
  PF_HMENU fresh = pf_get_system_menu(frame, 1);
  // Reverting destroys the old menu, so a handle fetched earlier goes stale.
  EXPECT_FALSE(pf_is_menu(menu));
  EXPECT_EQ(pf_get_menu_item_count(fresh), 0);
}

TEST_F(SystemMenu, NoneForChildrenAndGoneWithTheWindow) {
  PF_HWND frame = make(PF_WS_OVERLAPPEDWINDOW, nullptr);
  PF_HWND child = make(PF_WS_CHILD, frame);
  EXPECT_EQ(pf_get_system_menu(child, 0), nullptr);
  PF_HMENU menu = pf_get_system_menu(frame, 0);
  pf_destroy_window(frame);
  EXPECT_EQ(pf_window_system_menu(frame), nullptr);
  EXPECT_FALSE(pf_is_menu(menu));
}

}  // namespace
