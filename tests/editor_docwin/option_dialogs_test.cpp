// The option dialogs Extensions, Sort options, Program settings and Object data, run as the user
// runs them (clicks on the test kit): Cancel and the close box keep every setting, also after
// clicks inside; OK stores. Then what each dialog shows and stores where the settings need a
// mapping: the extensions without a field, the sort picture of an unknown mode, the 3D look
// outside master mode, the menu margins of a document or of new documents.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "docwin_fixture.h"
#include "editor/app/modules/settings_module.h"
#include "editor/app/option_dialogs.h"
#include "editor/app/settings_file.h"
#include "editor/core/choice_lists.h"
#include "editor/core/modules/options_module.h"
#include "editor/core/sort_options.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/settings.h"
#include "output/driver.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "resource/look.h"
#include "resource/spec.h"
#include "support/mem.h"

namespace {

class OptionDialogs : public DocwinTest {
 protected:
  void SetUp() override {
    DocwinTest::SetUp();
    settings = SETTINGS{};
    std::memcpy(saved_ext, file_ext, sizeof file_ext);
    open_world();
  }
  void TearDown() override {
    std::memcpy(file_ext, saved_ext, sizeof file_ext);
    settings = SETTINGS{};
    settings_apply();
    DocwinTest::TearDown();
  }
  // A click a few pixels into an object of the dialog on top.
  static void click(OBJECT *tree, int object, int dx = 4) {
    int16_t x, y;
    objc_offset(tree, static_cast<int16_t>(object), &x, &y);
    PF_POINT origin = {0, 0};
    pf_client_to_screen(dlgwin_top, &origin);
    kit_click(PF_BUTTON_LEFT, origin.x + x + dx, origin.y + y + 4);
  }
  static void type(const char *text) {
    for (const char *c = text; *c; ++c) {
      char one[2] = {*c, 0};
      kit_key(std::toupper(static_cast<unsigned char>(*c)), one);
    }
  }
  // Types a new text into a field as the user does: a click at its end, the old text rubbed
  // out.
  static void retype(OBJECT *tree, int field, const char *text) {
    click(tree, field, tree[field].ob_width - 2);
    for (int n = 0; n < 4; n++) kit_key(PF_VK_BACK);
    type(text);
  }
  // The close box of the dialog window on top; the modal loop notices at its next message.
  static void close_box() {
    pf_send_message(dlgwin_top, PF_WM_CLOSE, 0, 0);
    pf_post_message(win_layer.frame, 0, 0, 0);
  }
  char saved_ext[FILE_EXT_COUNT][4];
};

// How a dialog ends in the table's runs.
enum END { BY_CANCEL, BY_CLOSE_BOX, BY_OK };

TEST_F(OptionDialogs, CancelAndTheCloseBoxKeepTheSettingsAndOkStoresThem) {
  struct DIALOG {
    const char *name;
    std::function<void()> run;
    std::function<OBJECT *()> tree;
    std::vector<int> clicks;
    int cancel, ok;
    // What the clicks change, read from the settings.
    std::function<std::string()> watched;
    std::string after_ok;
  } dialogs[] = {
      {"Extensions",
       [] { extensions_dialog(); },
       [] { return options_module_tree(EXT_DIALOG); },
       {EXT_BACKUP_RSC, EXT_TEMPFILE},
       EXT_CANCEL,
       EXT_OK,
       [] { return std::to_string(settings.backup) + " " + std::to_string(settings.tempfiles); },
       "1 1"},
      {"Sort options",
       [] { sort_options_dialog(); },
       [] { return options_module_tree(SORT_DIALOG); },
       {SORT_BY_Y, SORT_DESCENDING},
       SORT_CANCEL,
       SORT_OK,
       [] { return std::to_string(settings.sort) + " " + std::to_string(settings.sort_ascending); },
       "1 0"},
      {"Program settings",
       [] { settings_dialog(nullptr); },
       [] { return settings_module_tree(PROGRAM_SETTINGS); },
       {SET_GROWBOX, SET_OVERWRITE, SET_ASKSWAPPED},
       SET_CANCEL,
       SET_OK,
       [] {
         return std::to_string(settings.growbox) + " " + std::to_string(settings.overwrite) + " " +
                std::to_string(settings.askswapped);
       },
       "0 1 1"},
      {"Object data",
       [] { object_data_dialog(); },
       [] { return settings_module_tree(OBJECT_DATA); },
       {OD_TYPE, OD_NAME, OD_STATE},
       OD_CANCEL,
       OD_OK,
       [] { return std::to_string(settings.idisplay); },
       "133"},
  };
  for (const DIALOG &d : dialogs)
    for (END end : {BY_CANCEL, BY_CLOSE_BOX, BY_OK}) {
      settings = SETTINGS{};
      const std::string before = d.watched();
      for (int object : d.clicks) kit_later([&, object] { click(d.tree(), object); });
      kit_later([&] {
        if (end == BY_CLOSE_BOX)
          close_box();
        else
          click(d.tree(), end == BY_OK ? d.ok : d.cancel);
      });
      d.run();
      EXPECT_EQ(dlgwin_depth, 0) << d.name;
      EXPECT_EQ(d.watched(), end == BY_OK ? d.after_ok : before) << d.name << " end " << end;
    }
}

// The slots without a field come back as they were; a field's text is taken.
TEST_F(OptionDialogs, ExtensionsHandTheExtensionsWithoutAFieldBackUnchanged) {
  const int without_field[] = {20, 21, 22, 23, 25, 26, 29, 30, 31};
  for (int number : without_field) {
    file_ext[number][0] = 'x';
    file_ext[number][1] = static_cast<char>('0' + number % 10);
    file_ext[number][2] = 0;
  }
  kit_later([] {
    OBJECT *tree = options_module_tree(EXT_DIALOG);
    EXPECT_STREQ(obj_text_ptr(tree, EXT_C_HEADER), "h");
    EXPECT_STREQ(obj_text_ptr(tree, EXT_WERCS), "hrd");
    EXPECT_TRUE(tree[EXT_RSX].ob_flags & OF_HIDETREE);
    EXPECT_FALSE(tree[EXT_RSC].ob_flags & OF_EDITABLE) << "the RSC extension is shown, not edited";
    // The text cursor starts at the end of the first field.
    type("pp");
    click(tree, EXT_WERCS, tree[EXT_WERCS].ob_width - 2);
  });
  kit_later([] {
    for (int n = 0; n < 3; n++) kit_key(PF_VK_BACK);
    type("wrc");
    click(options_module_tree(EXT_DIALOG), EXT_OK);
  });
  extensions_dialog();
  EXPECT_STREQ(file_ext[1], "hpp");
  EXPECT_STREQ(file_ext[0], "wrc");
  EXPECT_STREQ(out_ext.c_header, "hpp") << "the output driver takes the new extensions";
  for (int number : without_field) EXPECT_EQ(file_ext[number], "x" + std::to_string(number % 10)) << number;
}

TEST_F(OptionDialogs, SortOptionsShowTheModeAndTheDirection) {
  struct CASE {
    int32_t mode, ascending;
    int picture, arrow;
    int result_on_ok;
  } cases[] = {
      {0, 1, SORT_BY_X, SORT_ASCENDING, 1},
      {4, 0, SORT_MANUAL, SORT_DESCENDING, 1},
      {5, 1, SORT_BY_YX, SORT_ASCENDING, 1},  // a mode the dialog does not know shows mode 3's picture
  };
  for (const CASE &c : cases) {
    settings.sort = c.mode;
    settings.sort_ascending = c.ascending;
    std::vector<int> shown;
    kit_later([&] {
      OBJECT *tree = options_module_tree(SORT_DIALOG);
      for (int object : {SORT_BY_X, SORT_BY_Y, SORT_BY_XY, SORT_BY_YX, SORT_MANUAL, SORT_ASCENDING, SORT_DESCENDING})
        if (tree[object].ob_state & OS_SELECTED) shown.push_back(object);
      click(tree, SORT_OK);
    });
    EXPECT_EQ(sort_options_dialog(), 1);
    EXPECT_EQ(shown, (std::vector<int>{c.picture, c.arrow})) << c.mode;
    EXPECT_EQ(settings.sort, c.mode == 5 ? 3 : c.mode) << "OK stores the mode shown";
  }
  kit_later([] { click(options_module_tree(SORT_DIALOG), SORT_CANCEL); });
  EXPECT_EQ(sort_options_dialog(), 0);
}

// The sort waits for its answer: with dialogs in windows the dialog still runs to its end.
TEST_F(OptionDialogs, SortOptionsRunModallyWhileDialogsRunInWindows) {
  settings.dialwind = 1;
  settings.sort = 0;
  kit_later([] { click(options_module_tree(SORT_DIALOG), SORT_BY_XY); });
  kit_later([] { click(options_module_tree(SORT_DIALOG), SORT_OK); });
  EXPECT_EQ(sort_options_dialog(), 1);
  EXPECT_EQ(settings.sort, 2);
}

// A record as the dialog starts with it, and a state to run its steps on.
struct SETTINGS_RUN {
  PROGRAM_SETTINGS_RECORD *record;
  DLG_STATE state;
};
SETTINGS_RUN start_settings(void) {
  SETTINGS_RUN run{};
  run.record = static_cast<PROGRAM_SETTINGS_RECORD *>(mem_calloc(sizeof(PROGRAM_SETTINGS_RECORD)));
  OBJECT *tree = settings_module_tree(PROGRAM_SETTINGS);
  dlg_state_init(&run.state, tree, 0, program_settings_init, program_settings_exit);
  run.state.user = run.record;
  return run;
}

TEST_F(OptionDialogs, TheThreeDLookForceShowsAndStoresAsSixteenColoursOutsideMasterMode) {
  struct CASE {
    int16_t draw3d;
    int master;
    int shown;
    int16_t stored;
  } cases[] = {
      {4, 0, 2, 2},  // "Force" outside master mode
      {4, 1, 4, 4},  // master mode keeps it
      {3, 0, 2, 2},  // "Ask AES" is never offered
      {3, 1, 2, 2}, {1, 0, 1, 1},
  };
  for (const CASE &c : cases) {
    master_mode = c.master;
    settings.draw3d = c.draw3d;
    std::string shown;
    kit_later([&] {
      OBJECT *tree = settings_module_tree(PROGRAM_SETTINGS);
      int ordinal = -1;
      obj_ext_value(tree, SET_DRAW3D, &ordinal);
      shown = std::to_string(ordinal);
      OBJECT *choices = settings_module_tree(DRAW3D_CHOICES);
      shown += (choices[DRAW3D_ASK_AES].ob_flags & OF_HIDETREE) ? " no-ask" : " ask";
      shown += (choices[DRAW3D_FORCE].ob_flags & OF_HIDETREE) ? " no-force" : " force";
      for (int hidden : {SET_DROPDOWN, SET_SELECTOR, SET_DESK_WINDOW, SET_DESK_MENU, SET_HOLLOW, SET_SOLID})
        if (!(tree[hidden].ob_flags & OF_HIDETREE)) shown += " shown " + std::to_string(hidden);
      click(tree, SET_OK);
    });
    settings_dialog(nullptr);
    EXPECT_EQ(shown, std::to_string(c.shown) + " no-ask" + (c.master ? " force" : " no-force")) << c.draw3d;
    EXPECT_EQ(settings.draw3d, c.stored) << c.draw3d << " master " << c.master;
  }
}

// With a document the margins are the document's: OK changes them there and marks it (names and
// all, so Quit asks); without one they are the defaults, which the next new document takes.
TEST_F(OptionDialogs, MarginsGoToTheDocumentOrToTheNextNewDocument) {
  DESK_GROUP *icon = load("freemint+teradesk/rsc/en/desktop.rsc");
  ASSERT_NE(icon, nullptr);
  RSC_DOC *doc = doc_of(icon);
  doc_set_modified(doc, 0);
  doc_set_names_modified(doc, 0);
  const DOC_LAYOUT before = doc->layout;
  auto set_margins = [](const char *left, const char *right, const char *space) {
    OBJECT *tree = settings_module_tree(PROGRAM_SETTINGS);
    retype(tree, SET_MARGIN_LEFT, left);
    retype(tree, SET_MARGIN_RIGHT, right);
    retype(tree, SET_MARGIN_SPACE, space);
    click(tree, SET_OK);
  };
  kit_later([&] { set_margins("4", "3", "5"); });
  settings_dialog(icon);
  EXPECT_EQ(doc->layout.menu_left, 4);
  EXPECT_EQ(doc->layout.menu_right, 3);
  EXPECT_EQ(doc->layout.menu_min_space, 5);
  EXPECT_EQ(doc->layout.menu_fill_char, before.menu_fill_char);
  EXPECT_TRUE(doc->modified) << "new margins are a change Quit must ask about";
  EXPECT_TRUE(doc->names_modified);
  EXPECT_EQ(settings.menumar, 2) << "the defaults stay";

  // The same margins again: the names flag as the dialog always sets it, no change.
  doc_set_modified(doc, 0);
  doc_set_names_modified(doc, 0);
  kit_later([&] { set_margins("4", "3", "5"); });
  settings_dialog(icon);
  EXPECT_FALSE(doc->modified);
  EXPECT_TRUE(doc->names_modified);

  kit_later([&] { set_margins("6", "1", "3"); });
  settings_dialog(nullptr);
  EXPECT_EQ(settings.menumar, 6);
  EXPECT_EQ(settings.menumar_space, 3);
  RSC_DOC *fresh = doc_new(nullptr, "NEW");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->layout.menu_left, 6);
  EXPECT_EQ(fresh->layout.menu_min_space, 3);
  doc_free(fresh, 1);
  EXPECT_EQ(doc->layout.menu_left, 4) << "the document keeps its own";
}

TEST_F(OptionDialogs, TheDesktopSwitchesDependOnNoDesktop) {
  SETTINGS_RUN run = start_settings();
  OBJECT *tree = run.state.tree;
  struct CASE {
    int32_t no_desktop;
    int16_t desktop_mode;
    bool window_disabled, menu_disabled, fkeys_disabled;
  } cases[] = {
      {0, 0, false, true, false},
      {0, 100, false, false, false},
      {1, 100, true, true, true},
  };
  for (const CASE &c : cases) {
    *run.record = PROGRAM_SETTINGS_RECORD{};
    run.record->no_desktop = c.no_desktop;
    run.record->desktop_mode = c.desktop_mode;
    program_settings_init(&run.state);
    EXPECT_EQ((tree[SET_DESK_WINDOW].ob_state & OS_DISABLED) != 0, c.window_disabled) << c.no_desktop;
    EXPECT_EQ((tree[SET_DESK_MENU].ob_state & OS_DISABLED) != 0, c.menu_disabled) << c.desktop_mode;
    EXPECT_EQ((tree[SET_FKEYS].ob_state & OS_DISABLED) != 0, c.fkeys_disabled);
    EXPECT_EQ((tree[SET_DESK_WINDOW].ob_state & OS_SELECTED) != 0, c.desktop_mode == 100);
  }
  // The alert placement is centred or near the mouse, whatever other value it had.
  for (int16_t place : {0, 1, 2}) {
    *run.record = PROGRAM_SETTINGS_RECORD{};
    run.record->alert_place = place;
    program_settings_init(&run.state);
    program_settings_exit(&run.state);
    EXPECT_EQ(run.record->alert_place, place == 0 ? 0 : 2);
  }
  mem_free(run.record);
}

// The language popup: built from the list, hung on the object and freed again, leaving the
// object without a link to freed memory.
TEST_F(OptionDialogs, TheLanguagePopupIsBuiltShownOrHiddenAndFreed) {
  OBJECT *tree = settings_module_tree(PROGRAM_SETTINGS);
  master_mode = 0;
  EXPECT_EQ(dlg_language_popup(tree, SET_LANGUAGE, nullptr, 0, 0), nullptr);
  EXPECT_TRUE(tree[SET_LANGUAGE].ob_flags & OF_HIDETREE) << "outside master mode without force it hides";
  OBJECT *popup = dlg_language_popup(tree, SET_LANGUAGE, "en;de", 1, 1);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(tree[SET_LANGUAGE].ob_flags & OF_HIDETREE);
  EXPECT_EQ(dlg_choice_chosen(tree, SET_LANGUAGE), 1);
  int index = SET_LANGUAGE;
  EXPECT_EQ(obj_ext_tree(tree, &index), popup);
  dlg_language_popup_free(tree, SET_LANGUAGE, popup);
  index = SET_LANGUAGE;
  EXPECT_EQ(obj_ext_tree(tree, &index), nullptr) << "the object no longer links the freed popup";
  EXPECT_EQ(dlg_choice_chosen(tree, SET_LANGUAGE), 0);
}

}  // namespace
