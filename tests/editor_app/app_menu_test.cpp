// The main menu of the running program: its texts in German, the items enabled only with a
// document, the commands of the Preferences menu, Show Parts on a document window, Alt keys
// before the menu bar's mnemonics, a key of the function-key bar and the desktop's Ctrl keys.
#include <sstream>
#include <string>

#include "app_fixture.h"
#include "editor/app/docwin.h"
#include "editor/app/entrydlg.h"
#include "editor/app/modules/docwin_module.h"
#include "editor/app/modules/namerule_module.h"
#include "editor/app/partsbox.h"
#include "editor/core/entry_nav.h"
#include "editor/core/modules/options_module.h"
#include "editor/core/safety.h"
#include "editor/core/winpos.h"
#include "gem/dialog/alert_dialog.h"
#include "gem/dialog/dlgwin.h"
#include "gem/window/win_close.h"
#include "gem/window/win_rect.h"
#include "platform/menu.h"
#include "support/log.h"
#include "support/mem.h"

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

// Ctrl+Z starts the command shell: a terminal window ($TERMINAL, else x-terminal-emulator)
// running the user's shell in the current folder; without a terminal a message says so.
TEST_F(AppTest, CtrlZStartsTheCommandShellInATerminal) {
  const std::string bin = file("bin"), marker = file("terminal.txt");
  std::filesystem::create_directories(bin);
  {
    std::ofstream script(bin + "/x-terminal-emulator");
    script << "#!/bin/sh\n{ printf '[%s]' \"$@\"; echo; pwd; } > '" << marker << ".tmp'; /bin/mv '" << marker
           << ".tmp' '" << marker << "'\n";
  }
  std::filesystem::permissions(bin + "/x-terminal-emulator", std::filesystem::perms::owner_all);
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  const char *terminal = getenv("TERMINAL");
  const std::string old_terminal = terminal ? terminal : "";
  unsetenv("TERMINAL");
  setenv("SHELL", "/bin/fakeshell", 1);
  struct Case {
    const char *name;
    std::string path;
    bool started;
  } cases[] = {{"a terminal on the path", bin, true}, {"no terminal", file("nowhere"), false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    alerts().clear();
    answers() = {1};
    setenv("PATH", c.path.c_str(), 1);
    // Ctrl is held until the key has been handled, as a user holds it.
    run({}, {[&] {
               show_frame();
               kit_key_down(PF_VK_CONTROL);
               kit_key('Z');
             },
             [&] {
               kit_key_up(PF_VK_CONTROL);
               ctrl_key('Q');
             }});
    setenv("PATH", path.c_str(), 1);
    if (c.started) {
      std::string noted;
      for (int i = 0; i < 500 && !exists(marker); i++) usleep(10000);
      std::ifstream in(marker);
      noted.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      char cwd[PATH_MAX];
      ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
      EXPECT_EQ(noted, "[-e][/bin/fakeshell]\n" + std::string(cwd) + "\n");
      EXPECT_TRUE(alerts().empty());
    } else {
      ASSERT_EQ(alerts().size(), 1u);
      EXPECT_NE(alerts()[0].find("No terminal was found"), std::string::npos) << alerts()[0];
    }
  }
  if (!old_terminal.empty()) setenv("TERMINAL", old_terminal.c_str(), 1);
}

// An item of a document in the Window menu tops the document's window; with Shift held (the
// user's Ctrl+Shift+1) it opens a new window on the document.
TEST_F(AppTest, ShiftWithADocumentOfTheWindowMenuOpensANewWindow) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  struct Case {
    const char *name;
    bool shift;
    size_t windows;
  } cases[] = {{"Ctrl+1", false, 1}, {"Ctrl+Shift+1", true, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    size_t windows = 0;
    run({file("desktop.rsc")}, {[&] {
                                  show_frame();
                                  if (c.shift) kit_key_down(PF_VK_SHIFT);
                                  kit_key_down(PF_VK_CONTROL);
                                  kit_key('1');
                                },
                                [&] {
                                  kit_key_up(PF_VK_CONTROL);
                                  if (c.shift) kit_key_up(PF_VK_SHIFT);
                                  windows = doc_window_titles().size();
                                  ctrl_key('Q');
                                }});
    EXPECT_EQ(windows, c.windows);
  }
}

namespace {

// The alerts the real alert dialogs show, noted before they run.
std::vector<std::string> dialog_alerts;
int note_and_show(int button, const char *alert) {
  dialog_alerts.push_back(alert);
  return alert_dialog_form(button, alert);
}

// The first dialog of the top document window selected, as a click selects it.
void select_first_dialog() {
  WINDOW_RECORD *window = win_get_top();
  bset_clear(&win_selection);
  for (int n = 0; n < docwin_count(window); n++)
    if (docwin_entries(window)[n]->kind == ENTRY_DIALOG) {
      bset_set(&win_selection, n);
      break;
    }
  win_sel_owner = window;
}

}  // namespace

// What comes with a later version (the toolbar, the test of an entry, the comments editor)
// shows the "not implemented" message on the screen, as the program's first alert too, from the
// menu, F9 and the entry dialog "Name and Type"; the help buttons show the help (without help
// files: that there is none) and come back up.
TEST_F(AppTest, FunctionsStillToComeSayNotImplementedOnTheScreen) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  auto top = [] { return win_get_top(); };
  OBJECT *name_type = docwin_module_tree(NAME_TYPE_DIALOG);
  auto name_type_on_first = [&] { doc_entry_edit(top(), doc()->ring.next); };
  struct Case {
    const char *name;
    std::vector<std::function<void()>> before;  // the last one brings the alert
    const char *text;
    OBJECT *button_tree;  // the button that must come back up, or null
    int button;
    int dialogs_after;  // dialogs left to close after the alert (Name and Type: its Cancel)
  } cases[] = {
      {"Show toolbar",
       {[&] {
         show_frame();
         menu(M_TOOLBAR);
       }},
       "Function not implemented",
       nullptr,
       0,
       0},
      {"Help of Name and Type",
       {name_type_on_first, [&] { click_in_dialog(name_type, ED_HELP); }},
       "No help entry",
       name_type,
       ED_HELP,
       1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    dialog_alerts.clear();
    int shown = 0, up = -1;
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {
      // The real alert dialogs, installed as the program installs them.
      alert_dialog_install();
      alert_set_form_hook(note_and_show);
      c.before[0]();
    });
    for (size_t i = 1; i < c.before.size(); i++) steps.push_back(c.before[i]);
    steps.push_back([&] {
      kit_key_up(PF_VK_CONTROL);
      shown = dlgwin_depth;
      kit_key(PF_VK_RETURN);
    });
    if (c.button_tree) steps.push_back([&] { up = !(c.button_tree[c.button].ob_state & OS_SELECTED); });
    for (int i = 0; i < c.dialogs_after; i++) steps.push_back([&] { click_in_dialog(name_type, ED_CANCEL); });
    steps.push_back([&] {
      alert_set_form_hook(answer_alert);
      answers() = {2, 2};
      ctrl_key('Q');
    });
    run({file("desktop.rsc")}, steps);
    ASSERT_GE(dialog_alerts.size(), 1u);
    EXPECT_NE(dialog_alerts[0].find(c.text), std::string::npos) << dialog_alerts[0];
    EXPECT_GE(shown, 1) << "the alert is a dialog on the screen";
    if (c.button_tree) {
      EXPECT_EQ(up, 1) << "the button comes back up";
    }
  }
}

// F9 tests the dialog selected in the document window: the dialog runs on the screen, and its
// default exit, taken with Return, is reported with its number; Exit in the report ends the test.
TEST_F(AppTest, F9TestsTheSelectedDialog) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  int shown = 0;
  run({file("desktop.rsc")}, {[&] {
                                select_first_dialog();
                                main_menu_update(nullptr);
                                show_frame();
                                answers() = {2};
                                kit_key(PF_VK_F9);
                              },
                              [&] {
                                shown = dlgwin_depth;
                                kit_key(PF_VK_RETURN);
                              },
                              [&] {
                                answers() = {2, 2};
                                ctrl_key('Q');
                              }});
  EXPECT_EQ(shown, 1) << "the tested dialog on the screen";
  ASSERT_GE(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].find("Dialog return code:|"), std::string::npos) << alerts()[0];
  EXPECT_EQ(dlgwin_depth, 0) << "Exit ended the test";
}

// The German interface speaks German in the places that were English: the Window menu's
// items without a document, the entry kinds of the text view, the names of the Alt shortcuts
// (the German keyboard's "Alt", not "Alt Gr", which is another key) and the HELP button of the
// editing-mode dialog.
TEST_F(AppTest, TheGermanInterfaceIsGermanInEveryText) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  std::string dump, line;
  run({file("desktop.rsc")}, {[&] {
        dump = pf_menu_dump(pf_get_menu(win_layer.frame));
        WINDOW_RECORD *window = win_get_top();
        docwin_set_view(window, DOCWIN_TEXT);
        for (int n = 0; n < docwin_count(window); n++)
          if (docwin_entries(window)[n]->kind == ENTRY_STRING) {
            char text[DOCWIN_LINE_MAX + 1];
            docwin_text_line(window, n, text, sizeof text);
            line = text;
            break;
          }
        ctrl_key('Q');
      }});
  setenv("LC_ALL", "C", 1);
  EXPECT_NE(dump.find("\"unbenannt "), std::string::npos) << dump;
  EXPECT_EQ(dump.find("untitled"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\\tAlt+Q"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("Alt Gr"), std::string::npos) << dump;
  EXPECT_NE(line.find("Freier Text"), std::string::npos) << line;
  char *help = lang_pick_dup(options_module_tree(SAFETY_DIALOG)[SAFETY_HELP].ob_spec.free_string, 1);
  EXPECT_STREQ(help, "HILFE");
  mem_free(help);
}

// The program information box: its title (without the help topic after the '$') is the
// caption of its window, and "Compiled on" gives the day this program was built.
TEST_F(AppTest, TheProgramInformationShowsItsTitleAndTheBuildDate) {
  std::string caption, compiled;
  run({}, {[] {
             show_frame();
             menu(M_ABOUT);
           },
           [&] {
             char text[300] = "";
             pf_get_window_text(dlgwin_top, text, sizeof text);
             caption = text;
             compiled = main_module_tree(MAIN_ABOUT)[ABOUT_COMPILED].ob_spec.tedinfo->te_ptext;
             kit_key(PF_VK_RETURN);
           },
           [] { ctrl_key('Q'); }});
  EXPECT_EQ(caption, " Program Information ");
  EXPECT_EQ(compiled, __DATE__);
}

// The Test of a new menu in Name and Type shows the new menu as the menu bar of a test window.
TEST_F(AppTest, TheTestOfANewMenuInNameAndTypeOpensItsTestWindow) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  OBJECT *name_type = docwin_module_tree(NAME_TYPE_DIALOG);
  std::string title;
  bool bar = false;
  run({file("desktop.rsc")}, {[&] { doc_entry_new(win_get_top(), doc(), ENTRY_MENU); },
                              [] {
                                for (char letter : std::string("MYMENU"))
                                  kit_key(letter, std::string(1, letter).c_str());
                              },
                              [&] { click_in_dialog(name_type, ED_TEST); },
                              [&] {
                                for (WINDOW_RECORD *w = win_list; w; w = w->next)
                                  if (w->id == WINDOW_KIND_MENU_TEST && w->open_count > 0) {
                                    title = w->title ? w->title : "";
                                    bar = w->ws->menu_bar != nullptr;
                                    win_close(w, 1);
                                  }
                                alert_set_form_hook(answer_alert);
                                answers() = {2, 2};
                                ctrl_key('Q');
                              }});
  EXPECT_EQ(title, "MYMENU");
  EXPECT_TRUE(bar) << "the new menu as the window's menu bar";
}
