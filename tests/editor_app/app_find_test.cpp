// Find in the running program: the criteria dialog finds a name and opens its hit in its
// property dialog, Find last is enabled while the search goes on, Next in the property dialog
// goes on with the search and beeps at its end; Find last after the hit's entry was deleted
// starts afresh, Abandon ends the search, Ctrl+F and F6 ask for the criteria.
#include <string>
#include <vector>

#include "app_fixture.h"
#include "editor/app/modules/find_module.h"
#include "editor/core/find_state.h"
#include "editor/trees/modules/alertedit_module.h"
#include "editor/trees/modules/objdlg_module.h"
#include "resource/tree.h"
#include "support/str.h"

namespace {

// The names come from the definition file beside the resource file.
const char *SAMPLE = "freemint+teradesk/rsc/en/desktop.rsc";
const char *SAMPLE_NAMES = "freemint+teradesk/rsc/en/desktop.hrd";

void type(const char *text) {
  for (const char *c = text; *c; ++c) {
    char one[2] = {*c, 0};
    kit_key(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c, one);
  }
}

void click_find(int object) { AppTest::click_in_dialog(find_module_tree(FIND_DIALOG), object); }

// What the property dialog on top shows in a text object: the object's name, the string page's
// text.
std::string top_text(int object) {
  if (dlgwin_depth <= 0) return "";
  const OBJECT *tree = dlgwin_stack[dlgwin_depth - 1].tree;
  return tree[object].ob_spec.tedinfo->te_ptext;
}
std::string property_dialog_name() { return top_text(OD_NAME); }
std::string property_dialog_text() { return top_text(OS_TEXT); }

// A search of the first resource for buttons, started; its next hit shows in the button's
// property dialog, which Cancel ends at once: the step's result.
void search_buttons() {
  find_state.kind = FIND_BY_TYPE;
  find_state.type = G_BUTTON;
  find_start(resource_icon_at(0));
}
int next_button() {
  kit_later([] { AppTest::click_on_top(OS_CANCEL); });
  return find_next();
}

bool in_document(const RSC_DOC *doc, const RSC_ENTRY *entry) {
  for (const RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (e == entry) return true;
  return false;
}

}  // namespace

// The name "MOPEN" typed into the dialog finds the menu item of that name and shows its
// property dialog; Next there goes on with the search, which finds no other, beeps and ends:
// Find last is disabled again.
TEST_F(AppTest, FindANameThenNextEndsTheSearch) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  copy_in(corpus(SAMPLE_NAMES), "desktop.hrd");
  std::string shown;
  bool next_enabled = false, next_enabled_after = true, active_after = true;
  size_t beeps = 0;
  int dialogs_after = -1;
  // The load asks whether to convert the names of the definition file: no.
  answers() = {2};
  run({file("desktop.rsc")}, {[] {
                                show_frame();
                                menu(M_FIND);
                              },
                              [] { click_find(FD_BY_NAME); }, [] { click_find(FD_NAME); }, [] { type("MOPEN"); },
                              [] {
                                // The menu editor still to come says so.
                                answers() = {1, 1};
                                click_find(FD_OK);
                              },
                              [&] {
                                shown = property_dialog_name();
                                main_menu_update(nullptr);
                                next_enabled = !menu_grayed(M_FIND_NEXT);
                                beeps = pf_script_record().beeps.size();
                                click_on_top(OS_NEXT);
                              },
                              [&] {
                                beeps = pf_script_record().beeps.size() - beeps;
                                active_after = find_active;
                                dialogs_after = dlgwin_depth;
                                main_menu_update(nullptr);
                                next_enabled_after = !menu_grayed(M_FIND_NEXT);
                                // Next took the dialog's object as it was: the document counts as
                                // changed.
                                answers() = {2};
                                ctrl_key('Q');
                              }});
  EXPECT_EQ(shown, "MOPEN");
  EXPECT_TRUE(next_enabled);
  EXPECT_EQ(beeps, 1u);
  EXPECT_FALSE(active_after);
  EXPECT_EQ(dialogs_after, 0);
  EXPECT_FALSE(next_enabled_after);
}

// The text typed stays the search text when the cursor goes on to the name before OK: the
// first button "Cancel" is found.
TEST_F(AppTest, TheTextTypedIsSearchedAfterTheCursorMovedOn) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  std::string searched, shown;
  run({file("desktop.rsc")}, {[] {
                                show_frame();
                                menu(M_FIND);
                              },
                              [] { click_find(FD_BY_TEXT); }, [] { click_find(FD_SEARCH_TEXT); },
                              [] { type("Cancel"); }, [] { kit_key(PF_VK_TAB); }, [] { click_find(FD_OK); },
                              [&] {
                                searched = find_state.text;
                                shown = property_dialog_text();
                                if (dlgwin_depth > 0) click_on_top(OS_CANCEL);
                              },
                              [] { ctrl_key('Q'); }});
  EXPECT_EQ(searched, "Cancel");
  EXPECT_EQ(shown, "Cancel");
}

// Next in a property dialog of a search opens the search's next hit, in its entry, not the next
// object of the tree; Cancel ends the search.
TEST_F(AppTest, NextInAPropertyDialogOfASearchOpensTheNextHit) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  RSC_ENTRY *first = nullptr, *second = nullptr;
  std::string first_text, second_text;
  bool active_after = true;
  run({file("desktop.rsc")}, {[&] {
                                find_state.kind = FIND_BY_TEXT;
                                str_lcopy(find_state.text, sizeof find_state.text, "Cancel");
                                find_state.case_sensitive = 1;
                                find_start(resource_icon_at(0));
                                find_next();
                              },
                              [&] {
                                first = find_state.entry;
                                first_text = property_dialog_text();
                                click_on_top(OS_NEXT);
                              },
                              [&] {
                                second = find_state.entry;
                                second_text = property_dialog_text();
                                click_on_top(OS_CANCEL);
                              },
                              [&] {
                                active_after = find_active;
                                answers() = {2};
                                ctrl_key('Q');
                              }});
  EXPECT_EQ(first_text, "Cancel");
  EXPECT_EQ(second_text, "Cancel");
  EXPECT_NE(first, second) << "the next hit is in another entry";
  EXPECT_FALSE(active_after);
}

// A hit in an alert opens the alert editor; Find last then goes on with the next alert, not the
// same one again.
TEST_F(AppTest, FindLastAfterAnAlertGoesOnWithTheNextAlert) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  std::vector<std::string> hits;
  std::vector<bool> editors_shown;
  bool active = false;
  auto note_and_cancel = [&] {
    editors_shown.push_back(dlgwin_depth > 0 &&
                            dlgwin_stack[dlgwin_depth - 1].tree == alertedit_module_tree(ALERT_EDITOR));
    if (dlgwin_depth > 0) click_on_top(AE_CANCEL);
  };
  auto note_hit = [&] {
    const RSC_ENTRY *entry = find_state.entry;
    hits.push_back(entry ? std::to_string(entry->kind) + " " + entry->name : "none");
  };
  run({file("desktop.rsc")}, {[&] {
        find_state.kind = FIND_BY_TEXT;
        str_lcopy(find_state.text, sizeof find_state.text, "[?][*");
        find_state.wildcard = 1;
        find_start(resource_icon_at(0));
        kit_later(note_and_cancel);
        find_next();
        note_hit();
        active = find_active;
        kit_later(note_and_cancel);
        main_menu_update(nullptr);
        main_menu_command(nullptr, M_FIND_NEXT);
        note_hit();
        ctrl_key('Q');
      }});
  EXPECT_EQ(editors_shown, (std::vector<bool>{true, true}));
  EXPECT_TRUE(active) << "an alert's editor leaves the search going";
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].rfind("4 ", 0), 0u) << hits[0];
  EXPECT_EQ(hits[1].rfind("4 ", 0), 0u) << hits[1];
  EXPECT_NE(hits[0], hits[1]);
}

// After the entry of the last hit was deleted, Find last goes on from the document's start and
// stays inside the document.
TEST_F(AppTest, FindLastAfterTheHitsEntryWasDeletedStartsAfresh) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  RSC_ENTRY *first = nullptr, *second = nullptr;
  bool second_in_doc = false;
  run({file("desktop.rsc")}, {[&] {
        search_buttons();
        ASSERT_EQ(next_button(), 1);
        first = find_state.entry;
        doc_remove_entry(first);
        ASSERT_EQ(next_button(), 1);
        second = find_state.entry;
        second_in_doc = in_document(doc(), second);
        // The deletion is left unsaved.
        answers() = {2};
        ctrl_key('Q');
      }});
  EXPECT_NE(first, nullptr);
  EXPECT_TRUE(second_in_doc);
}

// Abandon replaces the searched document: the search ends, and Find last finds nothing in the
// document that went.
TEST_F(AppTest, AbandonEndsTheSearchOfItsDocument) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  bool active = true, next = true;
  run({file("desktop.rsc")}, {[&] {
        search_buttons();
        ASSERT_EQ(next_button(), 1);
        doc_set_modified(doc(), 1);
        answers() = {1};
        ASSERT_EQ(doc_abandon(resource_icon_at(0), nullptr), 1);
        active = find_active;
        next = find_next();
        ctrl_key('Q');
      }});
  EXPECT_FALSE(active);
  EXPECT_FALSE(next);
}

// Ctrl+F and F6 ask for the criteria; Cancel searches nothing.
TEST_F(AppTest, CtrlFAndF6OpenTheCriteriaDialog) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  std::vector<bool> shown;
  auto note_and_cancel = [&] {
    shown.push_back(dlgwin_depth > 0 && dlgwin_stack[dlgwin_depth - 1].tree == find_module_tree(FIND_DIALOG));
    click_find(FD_CANCEL);
  };
  run({file("desktop.rsc")}, {[] { ctrl_key('F'); }, note_and_cancel,
                              [] {
                                show_frame();
                                kit_key(PF_VK_F6);
                              },
                              note_and_cancel, [] { ctrl_key('Q'); }});
  EXPECT_EQ(shown, (std::vector<bool>{true, true}));
  EXPECT_FALSE(find_active);
}
