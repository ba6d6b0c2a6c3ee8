// Events through the application loop: a key word goes to the window's key slot, its default
// keys, its menu shortcuts, then to the desktop's; AltGr keys go on at once; Ctrl+U closes a window but not the
// desktop; timer 1 reaches every open window; a right click into a window with a menu opens its titles as one popup,
// whose choice arrives as the window's menu command; the wheel scrolls up.
#include <gtest/gtest.h>

#include "gem/window/menu_bar.h"
#include "gem/window/win_open.h"
#include "gem/window/win_scroll.h"
#include "gem/window/win_title.h"
#include "gem_fixture.h"
#include "menu_tree.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/testkit/scripted_providers.h"

namespace {

class KeyDispatch : public GemWindowTest {
 protected:
  MenuTree main_menu, doc_menu;
  int doc_entry = 0, print_entry = 0;
  WINDOW_RECORD *desktop = nullptr, *doc = nullptr;
  void SetUp() override {
    GemWindowTest::SetUp();
    pf_script_install();
    main_menu.title(" Desk ");
    main_menu.entry("  About");
    main_menu.title(" File ");
    print_entry = main_menu.entry("  Print ^P");
    doc_menu.title(" Doc ");
    doc_entry = doc_menu.entry("  Sort ^S");
    ASSERT_TRUE(frame_create());
    win_set_idle_hook(open_windows);
    self = this;
  }
  static KeyDispatch *self;
  static void open_windows() {
    self->desktop = win_create(WC_NAME, WIN_ID_DESKTOP);
    win_set_title(self->desktop, "desk");
    self->desktop->callbacks.wc_key = [](WINDOW_RECORD *r, EVT_RECORD *e, int *) {
      note(r, "wc_key " + std::to_string(e->key));
      return 0;
    };
    self->desktop->callbacks.wc_timer = [](WINDOW_RECORD *r, EVT_RECORD *) {
      note(r, "wc_timer");
      return 0;
    };
    menu_bar_set(self->desktop, self->main_menu.tree(), [](WINDOW_RECORD *r, int object) {
      note(r, "command " + std::to_string(object));
      return 1;
    });
    win_open(self->desktop);
    self->doc = win_create(WC_NAME | WC_CLOSER | WC_VSCROLL, 0);
    win_set_title(self->doc, "doc");
    self->doc->requested = {20, 20, 300, 200};
    self->doc->doc_h = 4000;
    self->doc->callbacks.wc_key = [](WINDOW_RECORD *r, EVT_RECORD *e, int *) {
      note(r, "wc_key " + std::to_string(e->key));
      return 0;
    };
    self->doc->callbacks.wc_timer = [](WINDOW_RECORD *r, EVT_RECORD *) {
      note(r, "wc_timer");
      return 0;
    };
    self->doc->callbacks.wc_button = [](WINDOW_RECORD *r, EVT_RECORD *e) {
      note(r, "wc_button " + std::to_string(e->button));
      return 0;
    };
    self->doc->callbacks.wc_scroll = [](WINDOW_RECORD *r, int direction, int32_t amount, const GRECT *work,
                                        WIN_PAINTER painter) {
      note(r, "wc_scroll " + std::to_string(direction) + " " + std::to_string(amount));
      win_scroll(r, direction, amount, work, painter);
    };
    win_open(self->doc);
  }
  static void ctrl(int vk, const char *text) {
    kit_key_down(PF_VK_CONTROL);
    kit_key(vk, text);
    kit_key_up(PF_VK_CONTROL);
  }
};
KeyDispatch *KeyDispatch::self;

TEST_F(KeyDispatch, KeysGoToTheWindowThenItsMenuThenTheDesktop) {
  kit_later([] { kit_key('X', "x"); });  // nobody takes it: both key slots see it
  kit_later([] { ctrl('P', "\x10"); });  // the desktop's menu runs it
  kit_later([this] {
    menu_bar_set(doc, doc_menu.tree(), [](WINDOW_RECORD *r, int object) {
      note(r, "command " + std::to_string(object));
      return 1;
    });
    ctrl('S', "\x13");  // the window's own menu runs it; the desktop does not see it
  });
  kit_later([] { kit_key(PF_VK_DOWN); });  // the window's default keys scroll
  kit_later([] { ctrl('U', "\x15"); });    // closes the document window
  kit_later([] { ctrl('U', "\x15"); });    // the desktop: handled, nothing closes
  kit_later([] { ctrl('Q', "\x11"); });    // no such shortcut here: the loop goes on
  kit_later([this] {
    EXPECT_EQ(desktop->open_count, 1);
    frame_close();
  });
  event_loop();
  const std::vector<std::string> expected = {
      "doc wc_key 11640",
      "desk wc_key 11640",
      "doc wc_key 6416",
      "desk wc_key 6416",
      "desk command " + std::to_string(print_entry),
      "doc wc_key 7955",
      "doc command " + std::to_string(doc_entry),
      "doc wc_key 20480",
      "doc wc_scroll 3 16",
      "doc wc_key 5653",
      "desk wc_key 5653",
      "desk wc_key 4113",
  };
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(kit_script_left(), 0u);
}

// AltGr (Ctrl and Alt) with a letter goes on at once without Ctrl and Alt, whatever the two keys
// do afterwards: here their releases never come (they went to the host's menu bar), and the
// next key still reaches the windows.
TEST_F(KeyDispatch, AltGrKeysGoOnWithoutWaitingForTheirRelease) {
  static std::vector<int> shifts;
  shifts.clear();
  kit_later([this] {
    doc->callbacks.wc_key = [](WINDOW_RECORD *r, EVT_RECORD *e, int *) {
      note(r, "wc_key " + std::to_string(e->key));
      shifts.push_back(e->shift & (EVT_CTRL | EVT_ALT));
      return 1;
    };
    kit_key_down(PF_VK_CONTROL);
    kit_key_down(PF_VK_RMENU);
    kit_key('A', "\xe6");
  });
  kit_later([] { kit_key('B', "b"); });
  kit_later([] { frame_close(); });
  event_loop();
  EXPECT_FALSE(kit_starved());
  // Both are AltGr words: the layer holds Ctrl and Alt, since it never saw them go up.
  EXPECT_EQ(calls_of("wc_key"), (std::vector<std::string>{"doc wc_key 7873", "doc wc_key 12482"}));
  EXPECT_EQ(shifts, (std::vector<int>{0, 0})) << "the AltGr word carries neither Ctrl nor Alt";
  EXPECT_EQ(kit_script_left(), 0u);
}

TEST_F(KeyDispatch, TimerOneReachesTheOpenWindows) {
  kit_later([] { kit_advance(100); });
  kit_later([] { frame_close(); });
  event_loop();
  EXPECT_EQ(calls_of("wc_timer"), (std::vector<std::string>{"doc wc_timer", "desk wc_timer"}));
}

// A right click into a window with a menu: its titles as one popup; the chosen entry comes as
// the window's menu command. Without a menu the right click goes to wc_button with button 2.
TEST_F(KeyDispatch, RightClickOpensTheMenuAsAPopup) {
  kit_later([this] {
    menu_bar_set(doc, doc_menu.tree(), [](WINDOW_RECORD *r, int object) {
      note(r, "command " + std::to_string(object));
      return 1;
    });
    pf_script_popup_menu((PF_UINT)doc_entry);
    PF_POINT p = kit_screen_point(doc->ws->window, 30, 30);
    kit_click(PF_BUTTON_RIGHT, p.x, p.y);
  });
  kit_later([this] {
    menu_bar_set(doc, nullptr, nullptr);
    PF_POINT p = kit_screen_point(doc->ws->window, 30, 30);
    kit_click(PF_BUTTON_RIGHT, p.x, p.y);
  });
  kit_later([] { frame_close(); });
  event_loop();
  ASSERT_EQ(pf_script_record().popup_menus.size(), 1u);
  EXPECT_NE(pf_script_record().popup_menus[0].find("popup \"&Doc \""), std::string::npos)
      << pf_script_record().popup_menus[0];
  EXPECT_EQ(calls(), (std::vector<std::string>{"doc command " + std::to_string(doc_entry), "doc wc_button 2"}));
}

// Two notches up are two lines up.
TEST_F(KeyDispatch, TheWheelUp) {
  kit_later([this] {
    doc->scroll_y = 320;
    PF_POINT p = kit_screen_point(doc->ws->window, 30, 30);
    kit_wheel(240, p.x, p.y);
  });
  kit_later([] { frame_close(); });
  event_loop();
  EXPECT_EQ(calls_of("wc_scroll"), (std::vector<std::string>{"doc wc_scroll 2 -32"}));
}

}  // namespace
