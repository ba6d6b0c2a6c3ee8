// The main menu of the running program: its texts in German, the items enabled only with a
// document, the commands of the Preferences menu, Show Parts on a document window, a key of
// the function-key bar and the desktop's Ctrl keys.
#include <sstream>
#include <string>

#include "app_fixture.h"
#include "editor/app/modules/namerule_module.h"
#include "editor/app/partsbox.h"
#include "editor/core/modules/protection_module.h"
#include "editor/core/safety.h"
#include "editor/core/winpos.h"
#include "gem/window/win_close.h"
#include "gem/window/win_rect.h"
#include "platform/menu.h"
#include "support/log.h"

namespace {

const char *SAMPLE = "freemint+teradesk/desktop.rsc";

bool grayed(int item) { return AppTest::menu_grayed(item); }
bool checked(int item) { return AppTest::menu_checked(item); }

// The document window on top, or null.
WINDOW_RECORD *top_document_window() {
  WINDOW_RECORD *top = win_get_top();
  return top && top->open_count > 0 && top->owner_icon && top->tool_tree == doc_palette_tree() ? top : nullptr;
}

}  // namespace

// With the interface language German the menu shows its German texts, and the message of a
// function still to come is German as well, from the menu and from a desktop icon alike.
TEST_F(AppTest, TheMainMenuInGerman) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  std::string dump;
  run({file("desktop.rsc")}, {[&] {
                                dump = pf_menu_dump(pf_get_menu(win_layer.frame));
                                answers() = {1, 1};
                                show_frame();
                                menu(M_FIND);
                              },
                              [&] {
                                // Show Info on the selected resource icon of the desktop.
                                win_close(win_get_top(), 0);
                                desk_select_icon(resource_icon_at(0)->first, 1, 0);
                                menu(M_INFO);
                              },
                              [&] { ctrl_key('Q'); }});
  setenv("LC_ALL", "C", 1);
  for (const char *text : {"\"&Datei \"", "\"&Fenster \"", "\"&Optionen \"", "\"&Einstellungen \"", "Sichern",
                           "Werkzeuge anzeigen", "Bearbeitung...", "Namensregeln..."})
    EXPECT_NE(dump.find(text), std::string::npos) << text << " in\n" << dump;
  EXPECT_EQ(dump.find("Save"), std::string::npos) << dump;
  ASSERT_EQ(alerts().size(), 2u);
  for (const std::string &alert : alerts()) {
    EXPECT_NE(alert.find("Funktion nicht implementiert"), std::string::npos) << alert;
    EXPECT_EQ(alert.find("Function"), std::string::npos) << "the German text only: " << alert;
  }
}

// The language the settings file names is the interface's from the start, whatever the user's
// language; without a settings file the user's language is, and Quit writes the one in use.
TEST_F(AppTest, TheSettingsFilesLanguageIsTheInterfacesFromTheStart) {
  struct Case {
    const char *name;
    const char *user;
    const char *settings;  // null: no settings file
    int language;
    const char *menu_text;
    const char *written;
  } cases[] = {
      {"German in the settings, an English user", "C", "language \"de\"\n", 1, "\"&Datei \"", "\"de\""},
      {"English in the settings, a German user", "de_DE.UTF-8", "language \"en\"\n", 0, "\"&File \"", "\"en\""},
      {"no settings file, a German user", "de_DE.UTF-8", nullptr, 1, "\"&Datei \"", "\"de\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir + "/home" + std::to_string(runs + 1) + "/config/Varn";
    std::filesystem::create_directories(folder);
    if (c.settings) std::ofstream(folder + "/varn.inf") << c.settings;
    setenv("LC_ALL", c.user, 1);
    int language = -1;
    std::string dump;
    run({}, {[&] {
          language = ui_language();
          dump = pf_menu_dump(pf_get_menu(win_layer.frame));
          ctrl_key('Q');
        }});
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(language, c.language);
    EXPECT_NE(dump.find(c.menu_text), std::string::npos) << dump;
    std::ifstream written(folder + "/varn.inf");
    std::string first;
    std::getline(written, first);
    EXPECT_EQ(first.rfind("language", 0), 0u) << first;
    EXPECT_NE(first.find(c.written), std::string::npos) << first;
  }
}

// The File commands and Find need a document; with one loaded they are enabled, but for
// Abandon, which needs changes to throw away.
TEST_F(AppTest, TheMenuEnablesTheDocumentCommandsOnlyWithADocument) {
  const int items[] = {M_SAVE, M_SAVE_AS, M_NAMERULES, M_MERGE, M_FIND};
  copy_in(corpus(SAMPLE), "desktop.rsc");
  struct Case {
    const char *name;
    std::vector<std::string> files;
    bool enabled;
  } cases[] = {{"no document", {}, false}, {"a document", {file("desktop.rsc")}, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> wrong;
    std::string dump;
    bool abandon = false;
    run(c.files, {[&] {
          dump = pf_menu_dump(pf_get_menu(win_layer.frame));
          for (int item : items)
            if (grayed(item) == c.enabled) wrong.push_back(item);
          abandon = !grayed(M_ABANDON);
          ctrl_key('Q');
        }});
    EXPECT_TRUE(wrong.empty()) << "first wrong item " << (wrong.empty() ? 0 : wrong[0]) << " in\n" << dump;
    EXPECT_FALSE(abandon);
  }
}

// Protection... runs the editing-mode dialog, and OK there takes the level clicked.
TEST_F(AppTest, ProtectionRunsTheEditingModeDialog) {
  int16_t level = -1;
  run({}, {[&] {
             settings.safety = PROTECTION_NORMAL;
             show_frame();
             menu(M_PROTECTION);
           },
           [&] { click_in_dialog(protection_module_tree(SAFETY_DIALOG), SAFETY_EXPERT); },
           [&] { click_in_dialog(protection_module_tree(SAFETY_DIALOG), SAFETY_OK); },
           [&] {
             level = settings.safety;
             ctrl_key('Q');
           }});
  EXPECT_EQ(level, PROTECTION_EXPERT);
  EXPECT_TRUE(alerts().empty()) << alerts()[0];
}

// Default Name rules... runs the name rules dialog for new documents: OK stores the rule
// clicked in the settings and asks nothing, and the next new document takes it.
TEST_F(AppTest, DefaultNameRulesSetTheRulesOfNewDocuments) {
  int lower_setting = -1, lower_new = -1;
  run({}, {[&] {
             show_frame();
             menu(M_DEF_NAMERULES);
           },
           [&] { click_in_dialog(namerule_module_tree(NAMERULE_DIALOG), NR_RULE1_LOWER); },
           [&] { click_in_dialog(namerule_module_tree(NAMERULE_DIALOG), NR_OK); },
           [&] {
             lower_setting = settings.namerule[0].lower;
             ctrl_key('N');
           },
           [&] {
             lower_new = doc() ? doc()->rule_first.lower : -1;
             ctrl_key('Q');
           }});
  EXPECT_EQ(lower_setting, 1);
  EXPECT_EQ(lower_new, 1);
  EXPECT_TRUE(alerts().empty()) << alerts()[0];
}

// Show Parts on a document window hides its palette (the list then starts at the top of the
// work area) and shows it again; the check mark and the setting for document windows follow.
TEST_F(AppTest, ShowPartsHidesAndShowsTheDocumentWindowsPalette) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  struct Seen {
    int place = -1, top = -1, setting = -1;
    bool check = false, grayed = true;
  };
  Seen before, hidden, shown;
  int palette = -1;
  int slot = win_kind_slot(WINDOW_KIND_DOCUMENT);
  auto look = [&](Seen *seen) {
    WINDOW_RECORD *window = top_document_window();
    if (!window) return;
    GRECT work;
    win_get_work(window, &work);
    *seen = {window->tool_place, work.g_y, settings.parts[slot], checked(M_SHOW_PARTS), grayed(M_SHOW_PARTS)};
  };
  run({file("desktop.rsc")}, {[&] {
                                look(&before);
                                palette = doc_palette_tree()[0].ob_height;
                                show_frame();
                                menu(M_SHOW_PARTS);
                              },
                              [&] {
                                look(&hidden);
                                menu(M_SHOW_PARTS);
                              },
                              [&] {
                                look(&shown);
                                ctrl_key('Q');
                              }});
  ASSERT_GT(slot, 0);
  EXPECT_EQ(before.place, 1);
  EXPECT_EQ(before.top, palette);
  EXPECT_TRUE(before.check);
  EXPECT_FALSE(before.grayed);
  EXPECT_EQ(hidden.place, 0);
  EXPECT_EQ(hidden.top, 0);
  EXPECT_EQ(hidden.setting, 0);
  EXPECT_FALSE(hidden.check);
  EXPECT_FALSE(hidden.grayed);
  EXPECT_EQ(shown.place, 1);
  EXPECT_EQ(shown.top, palette);
  EXPECT_EQ(shown.setting, 1);
  EXPECT_TRUE(shown.check);
}

// F2 of the function-key bar opens a resource through the file dialog.
TEST_F(AppTest, TheFunctionKeyF2OpensAResource) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  pf_script_file(1, file("desktop.rsc"));
  int icons_seen = -1;
  run({}, {[&] {
             show_frame();
             kit_key(PF_VK_F2);
           },
           [&] {
             icons_seen = icons();
             ctrl_key('Q');
           }});
  EXPECT_EQ(icons_seen, 1);
}

// The desktop's Ctrl keys: Ctrl+F5 switches master mode, and in master mode Ctrl+F1 switches
// dialogs in windows; without master mode Ctrl+F1 leaves that alone. Neither presses the key
// of the function-key bar (F1 help, F5 save). Ctrl is held until the key has been handled, as
// a user holds it.
TEST_F(AppTest, TheDesktopsCtrlKeysSwitchMasterModeAndDialogsInWindows) {
  std::vector<int> seen;  // master mode, dialogs in windows, after each key
  const int keys[] = {PF_VK_F1, PF_VK_F5, PF_VK_F1, PF_VK_F1, PF_VK_F5};
  std::vector<std::function<void()>> steps;
  int16_t windows_start = -1;
  for (int vk : keys) {
    steps.push_back([&, vk] {
      if (windows_start < 0) windows_start = settings.dialwind;
      show_frame();
      kit_key_down(PF_VK_CONTROL);
      kit_key(vk);
    });
    steps.push_back([&] {
      kit_key_up(PF_VK_CONTROL);
      seen.push_back(master_mode);
      seen.push_back(settings.dialwind);
    });
  }
  steps.push_back([&] { ctrl_key('Q'); });
  run({}, steps);
  const int w = windows_start, flipped = !windows_start;
  EXPECT_EQ(seen, (std::vector<int>{0, w, 1, w, 1, flipped, 1, w, 0, w}));
  EXPECT_TRUE(alerts().empty()) << alerts()[0];
}
