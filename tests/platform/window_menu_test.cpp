// Menus of windows: a chosen menu-bar item posts its command unless it is greyed, a tracked
// popup menu returns or posts the choice, Alt and a key open the title of its mnemonic, and a
// window takes its menu bar with it when it goes.
#include "platform/window_menu.h"

#include "platform/menu.h"
#include "platform/testkit/scripted_providers.h"
#include "platform_helpers.h"

namespace {

class WindowMenu : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    pf_script_install();
    register_test_class("Frame");
    frame = make_window("Frame", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 0, 0, 400, 300);
    kit_name_window(frame, "frame");
    bar = pf_create_menu();
    file = pf_create_popup_menu();
    pf_append_menu(file, PF_MF_STRING, 101, "&Open...\tCtrl+O");
    pf_append_menu(file, PF_MF_STRING | PF_MF_GRAYED, 102, "&Save");
    pf_append_menu(bar, PF_MF_POPUP, pf_handle_value(file), "&File");
    ASSERT_TRUE(pf_set_menu(frame, bar));
  }
  void TearDown() override {
    pf_provider_set(nullptr);
    KitTest::TearDown();
  }
  // The commands that reached the frame's procedure, in order.
  std::vector<PF_WPARAM> commands() {
    kit_dispatch_pending();
    std::vector<PF_WPARAM> ids;
    for (const KIT_TRACE_ENTRY &entry : kit_trace())
      if (entry.message == PF_WM_COMMAND && entry.hwnd == frame) ids.push_back(entry.wParam);
    return ids;
  }
  PF_HWND frame = nullptr;
  PF_HMENU bar = nullptr, file = nullptr;
};

TEST_F(WindowMenu, AChosenItemPostsItsCommandUnlessItIsGreyed) {
  kit_trace_clear();
  EXPECT_EQ(pf_menu_command(frame, 101), 1);
  EXPECT_EQ(pf_menu_command(frame, 102), 0) << "greyed";
  EXPECT_EQ(pf_menu_command(frame, 555), 0) << "not in the menu";
  pf_enable_menu_item(bar, 102, PF_MF_ENABLED);
  EXPECT_EQ(pf_menu_command(frame, 102), 1);
  EXPECT_EQ(commands(), (std::vector<PF_WPARAM>{101, 102}));
  pf_enable_window(frame, 0);
  EXPECT_EQ(pf_menu_command(frame, 101), 0) << "a disabled window takes no input";
}

TEST_F(WindowMenu, ATrackedPopupMenuReturnsOrPostsTheChoice) {
  PF_HMENU popup = pf_create_popup_menu();
  pf_append_menu(popup, PF_MF_STRING, 201, "&Cut");
  pf_append_menu(popup, PF_MF_STRING | PF_MF_DISABLED, 202, "&Paste");
  kit_trace_clear();
  pf_script_popup_menu(201);
  EXPECT_EQ(pf_track_popup_menu(popup, PF_TPM_RETURNCMD, 50, 60, 0, frame, nullptr), 201u);
  EXPECT_EQ(commands(), std::vector<PF_WPARAM>{}) << "a returned choice is not posted";
  pf_script_popup_menu(201);
  EXPECT_EQ(pf_track_popup_menu(popup, 0, 50, 60, 0, frame, nullptr), 1u);
  EXPECT_EQ(commands(), std::vector<PF_WPARAM>{201});
  pf_script_popup_menu(202);
  EXPECT_EQ(pf_track_popup_menu(popup, PF_TPM_RETURNCMD, 50, 60, 0, frame, nullptr), 0u)
      << "a disabled item cannot be chosen";
  pf_script_popup_menu(0);
  EXPECT_EQ(pf_track_popup_menu(popup, 0, 50, 60, 0, frame, nullptr), 1u) << "nothing chosen is no failure";
  EXPECT_EQ(pf_script_record().popup_menus.at(0),
            "popup menu\n"
            "  item 201 \"&Cut\"\n"
            "  item 202 \"&Paste\" disabled\n");
  EXPECT_EQ(pf_track_popup_menu(bar, 0, 0, 0, 0, frame, nullptr), 0u) << "a menu bar is no popup menu";
  pf_destroy_menu(popup);
}

// Alt with a key that no one took: its character goes on as a menu key to the top-level window
// (also from a child with the focus), and the title whose mnemonic it is opens; "&&" is no
// mnemonic, a greyed title opens nothing, nor does a key without a title.
TEST_F(WindowMenu, AnAltKeyNobodyTookOpensTheTitleOfItsMnemonic) {
  PF_HMENU options = pf_create_popup_menu(), odd = pf_create_popup_menu(), view = pf_create_popup_menu();
  pf_append_menu(options, PF_MF_STRING, 301, "&Snap");
  pf_append_menu(odd, PF_MF_STRING, 302, "&Even");
  pf_append_menu(view, PF_MF_STRING, 303, "&Zoom");
  pf_append_menu(bar, PF_MF_POPUP, pf_handle_value(odd), "Fish &&&Chips");
  pf_append_menu(bar, PF_MF_POPUP, pf_handle_value(options), "&Options");
  pf_append_menu(bar, PF_MF_POPUP | PF_MF_GRAYED, pf_handle_value(view), "&View");
  pf_draw_menu_bar(frame);
  PF_HWND child = make_window("Frame", PF_WS_CHILD | PF_WS_VISIBLE, 10, 10, 100, 80, frame);
  pf_set_focus(child);
  kit_dispatch_pending();
  auto alt = [](int vk, const char *text) {
    kit_key_down(PF_VK_MENU);
    kit_key(vk, text);
    kit_key_up(PF_VK_MENU);
    kit_dispatch_pending();
  };
  alt('O', "o");
  alt('C', "c");
  alt('F', "F");
  alt('V', "v");  // greyed
  alt('X', "x");  // no title
  pf_enable_menu_item(bar, 2, PF_MF_BYPOSITION | PF_MF_GRAYED);
  alt('O', "o");  // greyed now
  EXPECT_EQ(pf_script_record().menu_bar_titles, (std::vector<int>{2, 1, 0}));
  // A plain key's character opens nothing.
  kit_key('O', "o");
  kit_dispatch_pending();
  EXPECT_EQ(pf_script_record().menu_bar_titles.size(), 3u);
}

TEST_F(WindowMenu, AWindowTakesItsMenuBarWithItButNotOneTakenOffBefore) {
  PF_HWND other = make_window("Frame", PF_WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
  PF_HMENU kept = pf_create_menu();
  ASSERT_TRUE(pf_set_menu(other, kept));
  ASSERT_TRUE(pf_set_menu(other, nullptr));
  pf_destroy_window(other);
  EXPECT_TRUE(pf_is_menu(kept));
  pf_destroy_window(frame);
  EXPECT_FALSE(pf_is_menu(bar));
  EXPECT_FALSE(pf_is_menu(file));
  pf_destroy_menu(kept);
}

}  // namespace
