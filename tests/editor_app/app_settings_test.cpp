// "Settings..." in the running program: a new interface language alone keeps the desktop as it
// is but shows the menu and the open dialog windows in the new language; "No desktop" makes the
// desktop window again without losing its icons and documents; and the language chosen comes
// back with the settings file at the next start.
#include <fstream>
#include <iterator>
#include <string>

#include "app_fixture.h"
#include "editor/app/modules/settings_module.h"
#include "editor/app/namerule.h"
#include "editor/core/choice_lists.h"
#include "gem/dialog/dlgwin.h"
#include "gem/window/win_close.h"
#include "gem/window/win_layer.h"
#include "resource/look.h"

namespace {

const char *SAMPLE = "freemint+teradesk/desktop.rsc";

OBJECT *settings_tree() { return settings_module_tree(PROGRAM_SETTINGS); }

// The open window of the windowed name rules dialog.
WINDOW_RECORD *dialog_window() {
  for (WINDOW_RECORD *r = win_list; r; r = r->next)
    if (r->id == WIN_ID_DIALOG && r->open_count > 0) return r;
  return nullptr;
}

}  // namespace

TEST_F(AppTest, ANewLanguageAloneKeepsTheDesktopAndRetitlesTheMenuAndTheDialogWindows) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  WINDOW_RECORD *desktop_before = nullptr;
  int icons_before = 0;
  std::string title_before, title_after, menu_before, menu_after;
  bool desktop_open = false;
  run({file("desktop.rsc")}, {[&] {
                                show_frame();
                                answers() = {2};  // no conversion of names without a name file
                                desktop_before = win_find_desktop();
                                icons_before = icons();
                                menu_before = menu_item_line(M_SETTINGS);
                                // The name rules of new documents in a dialog window of their own.
                                settings.dialwind = 1;
                                namerule_dialog(nullptr);
                                settings.dialwind = 0;
                                if (WINDOW_RECORD *dialog = dialog_window())
                                  title_before = dialog->title ? dialog->title : "";
                                menu(M_SETTINGS);
                              },
                              [&] { click_on_top(SET_LANGUAGE); },
                              // The language popup: its second entry is German.
                              [&] { click_on_top(2); }, [&] { click_in_dialog(settings_tree(), SET_OK); },
                              [&] {
                                if (WINDOW_RECORD *dialog = dialog_window())
                                  title_after = dialog->title ? dialog->title : "";
                                menu_after = menu_item_line(M_SETTINGS);
                                desktop_open = win_find_desktop() == desktop_before && desktop_before->open_count > 0;
                                EXPECT_EQ(icons(), icons_before);
                                EXPECT_EQ(look_interface.language, 1);
                                EXPECT_EQ(settings.language, 1);
                                if (WINDOW_RECORD *dialog = dialog_window()) win_close(dialog, 1);
                                ctrl_key('Q');
                              }});
  EXPECT_TRUE(desktop_open) << "the desktop record stays";
  EXPECT_NE(menu_before.find("&Settings"), std::string::npos) << menu_before;
  EXPECT_NE(menu_after.find("So&nstiges"), std::string::npos) << menu_after;
  EXPECT_NE(title_before.find("Name rules"), std::string::npos) << title_before;
  EXPECT_NE(title_after.find("Namensregeln"), std::string::npos) << title_after;
}

// The language is written to the settings file at the end and read back at the next start.
TEST_F(AppTest, TheLanguageChosenComesBackAtTheNextStart) {
  same_home = true;
  run({}, {[&] {
             show_frame();
             menu(M_SETTINGS);
           },
           [&] { click_on_top(SET_LANGUAGE); }, [&] { click_on_top(2); },
           [&] { click_in_dialog(settings_tree(), SET_OK); }, [&] { ctrl_key('Q'); }});
  look_interface.language = 0;
  settings.language = 0;
  std::string menu_line;
  run({}, {[&] {
        menu_line = menu_item_line(M_SETTINGS);
        ctrl_key('Q');
      }});
  EXPECT_NE(menu_line.find("So&nstiges"), std::string::npos) << menu_line;
  look_interface.language = 0;
}

// "No desktop" closes the desktop window and makes it again without its own window; the
// resource icon and its document stay, and switching back gives the desktop its window.
TEST_F(AppTest, NoDesktopMakesTheDesktopAgainAndKeepsItsIcons) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  RSC_DOC *doc_before = nullptr;
  bool without_window = false, with_window = false;
  run({file("desktop.rsc")},
      {[&] {
         show_frame();
         answers() = {2};
         doc_before = doc(0);
         menu(M_SETTINGS);
       },
       [&] { click_in_dialog(settings_tree(), SET_NO_DESKTOP); }, [&] { click_in_dialog(settings_tree(), SET_OK); },
       [&] {
         without_window = settings.no_desktop == 1 && win_layer.desktop == nullptr && win_find_desktop() &&
                          win_find_desktop()->open_count > 0;
         EXPECT_EQ(icons(), 1);
         EXPECT_EQ(doc(0), doc_before) << "the document stays loaded";
         menu(M_SETTINGS);
       },
       [&] { click_in_dialog(settings_tree(), SET_NO_DESKTOP); }, [&] { click_in_dialog(settings_tree(), SET_OK); },
       [&] {
         with_window = settings.no_desktop == 0 && win_layer.desktop != nullptr;
         EXPECT_EQ(icons(), 1);
         ctrl_key('Q');
       }});
  EXPECT_TRUE(without_window);
  EXPECT_TRUE(with_window);
}

// A German user without a settings file: the dialog shows German as the language, and the
// settings file written at the end keeps it.
TEST_F(AppTest, TheUsersLanguageIsTheOneTheDialogShowsAndTheSettingsFileKeeps) {
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  int shown = -1;
  run({}, {[&] {
             show_frame();
             menu(M_SETTINGS);
           },
           [&] {
             shown = dlg_choice_chosen(settings_tree(), SET_LANGUAGE);
             click_in_dialog(settings_tree(), SET_CANCEL);
           },
           [&] { ctrl_key('Q'); }});
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(shown, 1);
  std::ifstream in(dir + "/home" + std::to_string(runs) + "/config/Varn/varn.inf");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string first_line = text.substr(0, text.find('\n'));
  EXPECT_EQ(first_line.rfind("language", 0), 0u) << first_line;
  EXPECT_NE(first_line.find("\"de\""), std::string::npos) << first_line;
  look_interface.language = 0;
}
