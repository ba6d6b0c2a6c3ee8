// The free-string dialog: a new free string's text, the lengths the shown and the other
// languages keep, the type popup that offers " Alert-Box" once the text typed is an alert
// string, the balloon when it is not, the copies dropped into a document, and the languages
// OK keeps with and without master mode.
#include <string>
#include <vector>

#include "editor/core/safety.h"
#include "editor/trees/modules/frs_module.h"
#include "gem/objects/obj_ext.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "text_entry_fixture.h"

namespace {

class FreeStringDialog : public TextEntryTest {
 protected:
  OBJECT *tree() { return frs_module_tree(FRS_DIALOG); }
  FRS_DIALOG_DATA *record_for(RSC_ENTRY *entry) {
    return frs_dialog_record(doc, entry, nullptr, entry->data.text, entry->name, entry->comment, entry->help);
  }
  DLG_STATE run_steps(FRS_DIALOG_DATA *record) {
    return start(tree(), FRS_NAME, frs_dlg_load, frs_dlg_store, frs_dlg_click, record);
  }
  int16_t press(DLG_STATE *state, int object) {
    int16_t result = frs_dlg_click(state, object);
    if (result == 0) frs_dlg_close(state->user, object);
    return result;
  }
  static bool alert_offered() { return !disabled(frs_module_tree(FRS_TYPES), FRS_AS_ALERT); }
};

TEST_F(FreeStringDialog, ANewFreeStringSaysFreierStringInEveryLanguage) {
  for (int master : {0, 1}) {
    master_mode = master;
    doc->lang_count = 1;
    FRS_DIALOG_DATA *record =
        frs_dialog_record(doc, nullptr, nullptr, frs_module_string(FRS_DEFAULT_TEXT), "", nullptr, nullptr);
    ASSERT_NE(record, nullptr);
    for (const auto &text : record->texts) EXPECT_STREQ(text, "Freier String");
    DLG_STATE state = run_steps(record);
    EXPECT_STREQ(obj_text_ptr(tree(), FRS_TEXT), "Freier String");
    EXPECT_TRUE(disabled(tree(), FRS_PREVIOUS) && disabled(tree(), FRS_NEXT));
    EXPECT_EQ(hidden(tree(), FRS_LANGUAGE), !master);
    EXPECT_FALSE(alert_offered());
    std::string name = "NEWSTR" + std::to_string(master);
    obj_set_text(tree(), FRS_NAME, name.c_str());
    ASSERT_EQ(press(&state, FRS_OK), 0);
    RSC_ENTRY *added = entry_named(name.c_str());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->kind, ENTRY_STRING);
    EXPECT_STREQ(added->data.text, "Freier String");
  }
}

// The shown language holds what its field holds, 200 characters; the others keep up to 255.
TEST_F(FreeStringDialog, TheShownLanguageKeepsTwoHundredCharactersAndTheOthersTwoHundredFiftyFive) {
  master_mode = 1;
  std::string english(210, 'e'), german(260, 'g');
  mem_free(string->data.text);
  string->data.text = str_dup((english + "\n" + german).c_str());
  FRS_DIALOG_DATA *record = record_for(string);
  EXPECT_EQ(std::string(record->texts[1]), german.substr(0, 255));
  DLG_STATE state = run_steps(record);
  EXPECT_EQ(std::string(obj_text_ptr(tree(), FRS_TEXT)), english.substr(0, 200));
  ASSERT_EQ(press(&state, FRS_OK), 0);
  EXPECT_EQ(std::string(string->data.text), english.substr(0, 200) + "\n" + german.substr(0, 255));
}

// Typed into the running dialog, an alert string makes " Alert-Box" a choice of the type popup;
// with it chosen, OK stores the text as an alert entry.
TEST_F(FreeStringDialog, ATypedAlertStringOffersAlertBoxAndOkMakesAnAlert) {
  open_world();
  bool offered_before = true, offered_after = false;
  kit_later([&] {
    offered_before = alert_offered();
    kit_key(PF_VK_TAB, "\t");
    kit_key(PF_VK_ESCAPE, "\x1b");
    for (char c : std::string("[1][Hi][OK]")) {
      char text[2] = {c, 0};
      kit_key(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, text);
    }
  });
  kit_later([&] { kit_key(PF_VK_END); });
  kit_later([&] {
    offered_after = alert_offered();
    click_on(tree(), FRS_TYPE);
  });
  // In the type popup: from "String" down to " Alert-Box", taken.
  kit_later([] { kit_key(PF_VK_DOWN); });
  kit_later([] { kit_key(PF_VK_RETURN, "\r"); });
  kit_later([&] { click_on(tree(), FRS_OK); });
  EXPECT_EQ(frs_edit_open(nullptr, string), 1);
  EXPECT_FALSE(offered_before);
  EXPECT_TRUE(offered_after);
  EXPECT_EQ(string->kind, ENTRY_ALERT);
  EXPECT_STREQ(string->data.text, "[1][Hi][OK]");
  EXPECT_EQ(string->icon, host_doc_type_icon(ENTRY_ALERT));
}

// With " Alert-Box" chosen, a text edited into something that is no alert string makes OK show
// the balloon and put the cursor into the text.
TEST_F(FreeStringDialog, AlertBoxWithATextThatIsNoAlertStringShowsTheBalloon) {
  mem_free(string->data.text);
  string->data.text = str_dup("[1][Hi][OK]");
  FRS_DIALOG_DATA *record = record_for(string);
  DLG_STATE state = run_steps(record);
  EXPECT_TRUE(alert_offered());
  obj_ext_select(tree(), FRS_TYPE, 1);
  obj_set_text(tree(), FRS_TEXT, "no alert");
  int16_t result = 0;
  std::string shown = balloons_of([&] { result = frs_dlg_click(&state, FRS_OK); });
  EXPECT_EQ(result, FRS_TEXT);
  EXPECT_EQ(shown, "This is not a valid|alert string\n");
  EXPECT_FALSE(alert_offered()) << "the list follows the text";
  frs_dlg_close(record, FRS_CANCEL);
  EXPECT_STREQ(string->data.text, "[1][Hi][OK]");
  EXPECT_EQ(string->kind, ENTRY_STRING);
}

TEST_F(FreeStringDialog, ACopyWithAFreeNameIsAddedWithoutADialog) {
  open_world();
  settings.dialwind = 1;
  int count = doc->entry_count;
  EXPECT_EQ(frs_add_copy(nullptr, doc, "Copied\nKopiert", "COPY", nullptr, nullptr), 1);
  EXPECT_EQ(open_dialogs(), 0);
  RSC_ENTRY *copy = entry_named("COPY");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->kind, ENTRY_STRING);
  EXPECT_STREQ(copy->data.text, "Copied") << "without master mode the first language only";
  EXPECT_EQ(frs_add_copy(nullptr, doc, "Copied", "STR1", nullptr, nullptr), 1);
  ASSERT_EQ(open_dialogs(), 1) << "a taken name asks";
  EXPECT_STREQ(obj_text_ptr(tree(), FRS_NAME), "STR1");
  win_close(open_dialog(), 0);
  EXPECT_EQ(doc->entry_count, count + 1);
}

// OK keeps the other languages in master mode and only the first without; Protected keeps all.
TEST_F(FreeStringDialog, OkKeepsTheLanguagesInMasterModeAndTheFirstOnlyWithout) {
  struct CASE {
    int master;
    int safety;
    const char *stored;
  } cases[] = {
      {1, PROTECTION_NORMAL, "Hi\nHallo"}, {0, PROTECTION_NORMAL, "Hi"}, {0, PROTECTION_PROTECTED, "Hello\nHallo"}};
  for (const CASE &c : cases) {
    master_mode = c.master;
    settings.safety = static_cast<int16_t>(c.safety);
    mem_free(string->data.text);
    string->data.text = str_dup("Hello\nHallo");
    FRS_DIALOG_DATA *record = record_for(string);
    DLG_STATE state = run_steps(record);
    obj_set_text(tree(), FRS_TEXT, "Hi");
    ASSERT_EQ(press(&state, FRS_OK), 0);
    EXPECT_STREQ(string->data.text, c.stored) << c.master << " " << c.safety;
  }
}

}  // namespace
