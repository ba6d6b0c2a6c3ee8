// The main menu of the running program: its texts in German, the items enabled only with a
// document, the commands of the Preferences menu, Show Parts on a document window, Alt keys
// before the menu bar's mnemonics, a key of the function-key bar and the desktop's Ctrl keys.
#include <sstream>
#include <string>

#include "app_fixture.h"
#include "editor/app/docwin.h"
#include "editor/app/modules/namerule_module.h"
#include "editor/app/partsbox.h"
#include "editor/core/modules/options_module.h"
#include "editor/core/safety.h"
#include "editor/core/winpos.h"
#include "gem/dialog/dlgwin.h"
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
// function still to come is German as well.
TEST_F(AppTest, TheMainMenuInGerman) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  std::string dump;
  run({file("desktop.rsc")}, {[&] {
                                dump = pf_menu_dump(pf_get_menu(win_layer.frame));
                                answers() = {1};
                                show_frame();
                                menu(M_TOOLBAR);
                              },
                              [&] { ctrl_key('Q'); }});
  setenv("LC_ALL", "C", 1);
  for (const char *text : {"\"&Datei \"", "\"&Fenster \"", "\"&Optionen \"", "\"&Einstellungen \"", "Sichern",
                           "Werkzeuge anzeigen", "Bearbeitung...", "Namensregeln..."})
    EXPECT_NE(dump.find(text), std::string::npos) << text << " in\n" << dump;
  EXPECT_EQ(dump.find("Save"), std::string::npos) << dump;
  ASSERT_EQ(alerts().size(), 1u);
  for (const std::string &alert : alerts()) {
    EXPECT_NE(alert.find("Funktion nicht implementiert"), std::string::npos) << alert;
    EXPECT_EQ(alert.find("Function"), std::string::npos) << "the German text only: " << alert;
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
           [&] { click_in_dialog(options_module_tree(SAFETY_DIALOG), SAFETY_EXPERT); },
           [&] { click_in_dialog(options_module_tree(SAFETY_DIALOG), SAFETY_OK); },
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

// Alt keys with a document window on top: the window's own shortcuts (Alt+T, Alt+O switch its
// view) and then the main menu's (Alt+H Show Parts, Alt+P Default Output files, Alt+Q Cancel)
// run before the menu bar's mnemonics, although the bar has titles with those letters
// (Options, Preferences, Help); a letter without a shortcut (Alt+F) opens its title of the bar.
TEST_F(AppTest, AltKeysRunTheWindowsAndTheMainMenusShortcutsBeforeTheBarsMnemonics) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  auto alt = [](int vk, const char *text) {
    show_frame();
    kit_key_down(PF_VK_MENU);
    kit_key(vk, text);
    kit_key_up(PF_VK_MENU);
  };
  int as_text = -1, as_icons = -1, palette_hidden = -1;
  bool output_dialog = false;
  std::vector<int> titles;
  int result = run({file("desktop.rsc")}, {[&] { alt('T', "t"); },
                                           [&] {
                                             as_text = top_document_window() ? docwin_view(top_document_window()) : -1;
                                             alt('O', "o");
                                           },
                                           [&] {
                                             as_icons = top_document_window() ? docwin_view(top_document_window()) : -1;
                                             alt('H', "h");
                                           },
                                           [&] {
                                             palette_hidden =
                                                 top_document_window() ? top_document_window()->tool_place : -1;
                                             alt('P', "p");
                                           },
                                           [&] {
                                             // The default Output files dialog runs; its close box
                                             // ends it without a change.
                                             output_dialog = dlgwin_top != nullptr;
                                             if (dlgwin_top) pf_send_message(dlgwin_top, PF_WM_CLOSE, 0, 0);
                                             pf_post_message(win_layer.frame, 0, 0, 0);
                                           },
                                           [&] { alt('F', "f"); },
                                           [&] {
                                             titles = pf_script_record().menu_bar_titles;
                                             alt('Q', "q");
                                           }});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(as_text, DOCWIN_TEXT);
  EXPECT_EQ(as_icons, DOCWIN_ICONS);
  EXPECT_EQ(palette_hidden, 0) << "Show Parts hid the palette";
  EXPECT_TRUE(output_dialog) << "Alt+P opened Default Output files";
  EXPECT_EQ(titles, (std::vector<int>{0})) << "Alt+F opened the File title";
  EXPECT_EQ(kit_script_left(), 0u) << "Alt+Q (Cancel) ended varn";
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
