// GEM menu trees as menu bars: entry texts with mnemonics, doubled '&', shortcut names spelled
// out in the interface language, separators, hidden entries, disabled titles, the desktop's
// help popup; entries kept in step; shortcut keys reaching their commands; menu commands of
// the frame refused for disabled entries and titles.
#include "gem/window/menu_bar.h"
#include "gem/window/helpview.h"

#include <gtest/gtest.h>

#include "gem/objects/alert.h"
#include "gem/window/menu_items.h"
#include "gem/window/menu_shortcut.h"
#include "gem/window/win_main.h"
#include "gem/window/win_open.h"
#include "gem/window/win_title.h"
#include "gem_fixture.h"
#include "menu_tree.h"
#include "platform/keys.h"
#include "platform/menu.h"
#include "platform/window_menu.h"
#include "resource/look.h"
#include "support/exit_list.h"

namespace {

struct TextCase {
  const char *text;
  uint16_t state;
  int item;
  int language;
  const char *shown;
  int kind;
  PF_UINT flags;
};

TEST(MenuText, ConvertedAsTheBarShowsIt) {
  // clang-format off
  const TextCase cases[] = {
      {"  Save as... ^S", 0, 1, 0, "&Save as...\tCtrl+S", MENU_TEXT_ITEM, 0},
      {"  Save as... ^S", 0, 1, 1, "&Save as...\tStrg+S", MENU_TEXT_ITEM, 0},
      {"  Save as...  ^S  ", 0, 1, 0, "&Save as... \tCtrl+S", MENU_TEXT_ITEM, 0},
      {"  Save as... ^S", 0, 0, 0, "&Save as... Ctrl+S", MENU_TEXT_ITEM, 0},
      {"Copy & Paste", 0, 1, 0, "&Copy && Paste", MENU_TEXT_ITEM, 0},
      {"Copy & Paste", 0, 0, 0, "&Copy & Paste", MENU_TEXT_ITEM, 0},
      {"  Quit \x07Q", 0, 1, 0, "&Quit\tAlt+Q", MENU_TEXT_ITEM, 0},
      {"  Quit \x07Q", 0, 1, 1, "&Quit\tAlt+Q", MENU_TEXT_ITEM, 0},
      {"  Top \x01" "F1", 0, 1, 1, "&Top\tUmschalt+F1", MENU_TEXT_ITEM, 0},
      {"  Info F1", OS_CHECKED, 1, 0, "&Info\tF1", MENU_TEXT_ITEM, PF_MF_CHECKED},
      {"  Gone", OS_DISABLED, 1, 0, "&Gone", MENU_TEXT_ITEM, PF_MF_GRAYED | PF_MF_DISABLED},
      {"  Open ...", 0, 1, 0, "&Open ...", MENU_TEXT_ITEM, 0},
      {"  \x84rger", 0, 1, 0, "\xe4&rger", MENU_TEXT_ITEM, 0},
      {"  ---------", OS_DISABLED, 1, 0, "", MENU_TEXT_SEPARATOR, PF_MF_SEPARATOR},
      {"", 0, 1, 0, "", MENU_TEXT_FAILED, 0},
  };
  // clang-format on
  for (const TextCase &c : cases) {
    look_interface.language = c.language;
    ui_set_language_hook(win_interface_language);
    char out[128];
    PF_UINT flags = 99;
    MENU_MNEMONICS set = {};
    int kind = menu_text_convert(out, sizeof out, c.text, c.state, c.item, &set, &flags);
    EXPECT_EQ(kind, c.kind) << c.text;
    if (kind == MENU_TEXT_ITEM) {
      EXPECT_STREQ(out, c.shown) << c.text;
    }
    EXPECT_EQ(flags, c.flags) << c.text;
  }
  look_interface.language = 0;
  ui_set_language_hook(nullptr);
}

// A second entry starting with the same letter takes the next free one.
TEST(MenuText, MnemonicsAreTakenOncePerDropDown) {
  MENU_MNEMONICS set = {};
  char out[64];
  PF_UINT flags;
  menu_text_convert(out, sizeof out, "  Save", 0, 1, &set, &flags);
  EXPECT_STREQ(out, "&Save");
  menu_text_convert(out, sizeof out, "  Save as...", 0, 1, &set, &flags);
  EXPECT_STREQ(out, "S&ave as...");
  menu_text_convert(out, sizeof out, "  Sav", 0, 1, &set, &flags);
  EXPECT_STREQ(out, "Sa&v");
  menu_text_convert(out, sizeof out, "  Sa", 0, 1, &set, &flags);
  EXPECT_STREQ(out, "Sa");
}

// The menu of the tests: a desk menu, File with shortcuts, Edit with "Copy & Paste", a
// hidden entry whose shortcut still works and a disabled one, and a disabled title.
struct TestMenu {
  MenuTree m;
  int desk, file, edit, extra;
  int about, accessory, open, save_as, quit, copy, hidden, cut, sub, sub_one, sub_two, extra_entry;
  TestMenu() {
    desk = m.title(" Desk ");
    about = m.entry("  About Varn...");
    m.entry("--------------", 0, OS_DISABLED);
    accessory = m.entry("  Accessories");
    file = m.title(" File ");
    open = m.entry("  Open... ^O");
    save_as = m.entry("  Save as... ^S");
    m.entry("  ---------", 0, OS_DISABLED);
    sub = m.entry("  Recent");
    sub_one = m.entry("  One", 0, 0, sub);
    sub_two = m.entry("  Two", 0, 0, sub);
    quit = m.entry("  Quit ^Q");
    edit = m.title(" Edit ");
    copy = m.entry("  Copy & Paste ^C");
    hidden = m.entry("  Hidden ^H", OF_HIDETREE);
    cut = m.entry("  Cut ^X", 0, OS_DISABLED);
    extra = m.title(" Extra ", OS_DISABLED);
    extra_entry = m.entry("  Extra thing ^E");
  }
};

TEST(MenuBar, BuiltFromTheTree) {
  TestMenu t;
  MENU_TITLE *array = nullptr;
  ASSERT_TRUE(menu_bar_build(&array, t.m.tree(), 0));
  auto item = [](int n, const std::string &text) { return "item " + std::to_string(n) + " \"" + text + "\""; };
  EXPECT_EQ(pf_menu_dump(array[0].menu),
            "bar\n"
            "  popup \"&Desk \"\n"
            "    " +
                item(t.about, "&About Varn...") +
                "\n"
                "    separator\n"
                "    " +
                item(t.accessory, "A&ccessories") +
                "\n"
                "  popup \"&File \"\n"
                "    " +
                item(t.open, "&Open...\\tCtrl+O") +
                "\n"
                "    " +
                item(t.save_as, "&Save as...\\tCtrl+S") +
                "\n"
                "    separator\n"
                "    popup \"&Recent\"\n"
                "      " +
                item(t.sub_one, "&One") +
                "\n"
                "      " +
                item(t.sub_two, "&Two") +
                "\n"
                "    " +
                item(t.quit, "&Quit\\tCtrl+Q") +
                "\n"
                "  popup \"&Edit \"\n"
                "    " +
                item(t.copy, "&Copy && Paste\\tCtrl+C") +
                "\n"
                "    " +
                item(t.cut, "C&ut\\tCtrl+X") +
                " grayed disabled\n"
                "  popup \"E&xtra \"\n"
                "    " +
                item(t.extra_entry, "&Extra thing\\tCtrl+E") + "\n");
  EXPECT_EQ(array[1].title, t.desk);
  EXPECT_EQ(array[4].title, t.extra);
  EXPECT_EQ(array[5].title, -1);
  EXPECT_EQ(menu_title_of(t.m.tree(), t.sub_two, 0), 2);
  EXPECT_EQ(menu_title_of(t.m.tree(), t.copy, 0), 3);
  EXPECT_EQ(menu_item_popup(array, t.m.tree(), t.quit, 0), array[2].menu);
  menu_bar_destroy(array);
}

// An entry with an empty text ends its drop-down; the title stays.
TEST(MenuBar, AnEmptyEntryEndsItsDropDown) {
  MenuTree m;
  m.title(" File ");
  int open = m.entry("  Open");
  m.entry("");
  m.entry("  Never shown");
  MENU_TITLE *array = nullptr;
  ASSERT_TRUE(menu_bar_build(&array, m.tree(), 0));
  EXPECT_EQ(pf_menu_dump(array[0].menu), "bar\n  popup \"&File \"\n    item " + std::to_string(open) + " \"&Open\"\n");
  menu_bar_destroy(array);
}

// The desktop's bar leaves the desk menu out and puts its first entry into the help popup,
// after the help commands when help is there.
TEST(MenuBar, TheDesktopsHelpPopup) {
  TestMenu t;
  MENU_TITLE *array = nullptr;
  ASSERT_TRUE(menu_bar_build(&array, t.m.tree(), 1));
  std::string dump = pf_menu_dump(array[0].menu);
  EXPECT_EQ(dump.find("Accessory"), std::string::npos);
  const std::string about = "item " + std::to_string(t.about) + " \"&About Varn...\"\n";
  EXPECT_NE(dump.find("  popup \"&Info\"\n    " + about), std::string::npos) << dump;
  EXPECT_EQ(array[4].title, t.desk);  // the help popup's element records the first title
  EXPECT_EQ(menu_title_of(t.m.tree(), t.about, 1), 4);
  EXPECT_EQ(menu_title_of(t.m.tree(), t.accessory, 1), 0);
  EXPECT_EQ(menu_title_of(t.m.tree(), t.open, 1), 1);
  menu_bar_destroy(array);
  // With a help base name the bar gets the Help menu.
  helpview_set_base("varn");
  ASSERT_TRUE(menu_bar_build(&array, t.m.tree(), 1));
  dump = pf_menu_dump(array[0].menu);
  EXPECT_NE(dump.find("  popup \"&Help\"\n    item 1000 \"&Contents\"\n    item 1001 \"&Search...\"\n"
                      "    item 1002 \"&Using help\"\n    separator\n    " +
                      about),
            std::string::npos)
      << dump;
  menu_bar_destroy(array);
  exit_list_run();
}

// The main window's menu in the frame: commands, shortcuts, entry changes, Quit.
class MainMenu : public GemWindowTest {
 protected:
  static std::vector<int> commands;
  static int quit_entry;
  static int command(WINDOW_RECORD *, int object) {
    commands.push_back(object);
    return object == quit_entry ? 0 : 1;
  }
  TestMenu t;
  WINDOW_RECORD *desktop = nullptr;
  void SetUp() override {
    GemWindowTest::SetUp();
    commands.clear();
    quit_entry = t.quit;
    ASSERT_TRUE(frame_create());
    desktop = win_create(WC_NAME, WIN_ID_DESKTOP);
    win_set_title(desktop, "Varn");
    menu_bar_set(desktop, t.m.tree(), command);
    win_open(desktop);
  }
  std::string bar() { return pf_menu_dump(pf_get_menu(win_layer.frame)); }
};
std::vector<int> MainMenu::commands;
int MainMenu::quit_entry;

TEST_F(MainMenu, TheFrameShowsTheBar) {
  EXPECT_EQ(pf_get_menu(win_layer.frame), desktop->ws->menu_bar[0].menu);
  EXPECT_NE(bar().find("popup \"&Info\""), std::string::npos) << bar();
}

// A command Windows would still deliver for a disabled entry or an entry of a disabled title
// does not reach the main window.
TEST_F(MainMenu, CommandsOfDisabledEntriesAndTitlesAreRefused) {
  pf_send_message(win_layer.frame, PF_WM_COMMAND, (PF_WPARAM)t.open, 0);
  pf_send_message(win_layer.frame, PF_WM_COMMAND, (PF_WPARAM)t.cut, 0);
  pf_send_message(win_layer.frame, PF_WM_COMMAND, (PF_WPARAM)t.extra_entry, 0);
  pf_send_message(win_layer.frame, PF_WM_COMMAND, (PF_WPARAM)t.about, 0);
  EXPECT_EQ(commands, (std::vector<int>{t.open, t.about}));
}

TEST_F(MainMenu, ChosenItemsPostTheirCommands) {
  EXPECT_TRUE(pf_menu_command(win_layer.frame, (PF_UINT)t.save_as));
  EXPECT_FALSE(pf_menu_command(win_layer.frame, (PF_UINT)t.cut));
  kit_dispatch_pending();
  EXPECT_EQ(commands, (std::vector<int>{t.save_as}));
}

// Shortcuts: found in the table of every entry with a key name, hidden ones too; a disabled
// entry's key is taken but runs nothing; a key without an entry is not taken.
TEST_F(MainMenu, ShortcutsRunTheirCommands) {
  struct Case {
    uint16_t key;
    int handled;
    int result;
  };
  const Case cases[] = {
      {0x180F, 1, 1},  // Ctrl+O
      {0x2308, 1, 1},  // Ctrl+H: a hidden entry
      {0x2D18, 1, 1},  // Ctrl+X: disabled, taken, nothing runs
      {0x1205, 1, 1},  // Ctrl+E: its title is disabled, the entry is not
      {0x2004, 0, 1},  // Ctrl+D: no such shortcut
  };
  for (const Case &c : cases) {
    int handled = -1;
    EXPECT_EQ(menu_shortcut_find(desktop, &handled, c.key), c.result) << std::hex << c.key;
    EXPECT_EQ(handled, c.handled) << std::hex << c.key;
  }
  EXPECT_EQ(commands, (std::vector<int>{t.open, t.hidden, t.extra_entry}));
  int handled = 0;
  EXPECT_EQ(menu_shortcut_find(desktop, &handled, 0x1011), 0);  // Ctrl+Q: Quit returns 0
  EXPECT_EQ(handled, 1);
}

TEST_F(MainMenu, EntriesKeptInStep) {
  menu_ienable(nullptr, t.m.tree(), t.open, 0);
  EXPECT_TRUE(t.m[t.open].ob_state & OS_DISABLED);
  EXPECT_NE(bar().find("item " + std::to_string(t.open) + " \"&Open...\\tCtrl+O\" grayed disabled"), std::string::npos)
      << bar();
  menu_ienable(nullptr, t.m.tree(), t.open, 1);
  menu_icheck(nullptr, t.m.tree(), t.save_as, 1);
  EXPECT_TRUE(t.m[t.save_as].ob_state & OS_CHECKED);
  EXPECT_NE(bar().find("item " + std::to_string(t.save_as) + " \"&Save as...\\tCtrl+S\" checked"), std::string::npos)
      << bar();
  // A new text keeps the length of the old one.
  EXPECT_EQ(menu_set_text(nullptr, nullptr, t.quit, "  Exit ^Q"), 1);
  EXPECT_NE(bar().find("item " + std::to_string(t.quit) + " \"Exit\\tCtrl+Q\""), std::string::npos) << bar();
  EXPECT_EQ(menu_set_text(nullptr, nullptr, t.quit, "  Leaving now"), 1);
  EXPECT_STREQ(t.m[t.quit].ob_spec.free_string, "  Leaving");
  EXPECT_NE(bar().find("item " + std::to_string(t.quit) + " \"Leaving\""), std::string::npos) << bar();
}

// Quit from the menu ends the program: WM_CLOSE to the frame, the windows close, the loop
// ends.
TEST_F(MainMenu, QuitEndsTheLoop) {
  kit_later([this] { pf_menu_command(win_layer.frame, (PF_UINT)t.quit); });
  event_loop();
  EXPECT_EQ(commands, (std::vector<int>{t.quit}));
  EXPECT_EQ(win_layer.frame, nullptr);
  EXPECT_EQ(kit_script_left(), 0u);
}

// Ctrl+Q in a document window: its own keys do not take it, the desktop's shortcut runs Quit.
TEST_F(MainMenu, AShortcutOfTheDesktopEndsTheLoopFromAWindow) {
  kit_later([this] {
    WINDOW_RECORD *doc = win_create(WC_NAME | WC_CLOSER, 0);
    win_set_title(doc, "doc");
    doc->requested = {20, 20, 200, 100};
    win_open(doc);
  });
  kit_later([] {
    kit_key_down(PF_VK_CONTROL);
    kit_key('Q', "\x11");
    kit_key_up(PF_VK_CONTROL);
  });
  event_loop();
  EXPECT_EQ(commands, (std::vector<int>{t.quit}));
  EXPECT_EQ(win_layer.frame, nullptr);
}

}  // namespace
