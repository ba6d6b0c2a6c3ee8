// The entry dialog "Name and Type" run step by step on a corpus document: what it shows, the
// name checks with their balloons, what its exit handlers change for existing and new
// entries in each protection mode, and the requests for the neighbours.
#include <gtest/gtest.h>

#include <string>

#include "docwin_fixture.h"
#include "editor/app/entrydlg.h"
#include "editor/app/modules/docwin_module.h"
#include "editor/trees/modules/objdlg_module.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_close.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "resource/spec.h"
#include "resource/tree.h"

namespace {

// Checks drive the dialog's own callbacks by hand, mostly without opening a window. A record is
// built for an entry, or with a null entry for a new one. The init step then fills the dialog
// tree, the filter judges a pressed button, and the exit handler applies or drops the result.
// Tests that need real windows call open_world first. They either queue keys and clicks before a
// modal run, or keep the dialog in a window and close it themselves. The runs share one dialog
// tree, so what a check reads belongs to the latest start.
const char CORPUS_DESKTOP[] = "emutos+emutos/desk/desktop.rsc";

class EntryDialog : public DocwinTest {
 protected:
  void SetUp() override {
    DocwinTest::SetUp();
    group = load(CORPUS_DESKTOP);
    ASSERT_NE(group, nullptr);
    doc = doc_of(group);
    tree = docwin_module_tree(NAME_TYPE_DIALOG);
    ASSERT_NE(tree, nullptr);
  }
  // The dialog's state for a record, after the init step, as the dialog manager runs it.
  DLG_STATE start(ENTRYDLG_RECORD *record) {
    DLG_STATE state{};
    dlg_state_init(&state, tree, ED_NAME, entrydlg_init, entrydlg_read);
    state.user = record;
    entrydlg_init(&state);
    return state;
  }
  // The non-null entry marks the record as one for an existing entry. Such a record ends with
  // entrydlg_edit_done, while a record made with a null entry ends with entrydlg_new_done.
  ENTRYDLG_RECORD *edit_record(RSC_ENTRY *entry) {
    return entrydlg_record_new(doc, entry->kind, entry, entry->name, nullptr, entry->data.ptr, entry->comment);
  }
  // The ring is circular and its head is embedded in the document, so the walk ends on reaching
  // the head again. The comparison is exact, including case, and a missing name gives nullptr.
  RSC_ENTRY *entry_named(const char *name) {
    for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
      if (std::string(e->name) == name) return e;
    return nullptr;
  }
  bool disabled(int object) const { return (tree[object].ob_state & OS_DISABLED) != 0; }
  bool selected(int object) const { return (tree[object].ob_state & OS_SELECTED) != 0; }
  // The state bits are changed directly, so nothing releases the old radio button. All six are
  // therefore cleared before the chosen one is set, leaving exactly one selected.
  void choose_kind(int radio) {
    for (int object : {ED_MENUE, ED_FREE, ED_MORE, ED_USER, ED_DIALOG, ED_UNKNOWN})
      tree[object].ob_state &= static_cast<uint16_t>(~OS_SELECTED);
    tree[radio].ob_state |= OS_SELECTED;
  }
  DESK_GROUP *group = nullptr;
  RSC_DOC *doc = nullptr;
  OBJECT *tree = nullptr;
};

TEST_F(EntryDialog, PreviousAndNextAreDisabledAtTheEndsAndTheFieldHoldsTheNameLength) {
  // The ring's first, second and last entries cover both ends and a middle place. This needs at
  // least three entries in the document.
  struct CASE {
    RSC_ENTRY *entry;
    bool previous, next;
  } cases[] = {
      {doc->ring.next, false, true},
      {doc->ring.next->next, true, true},
      {doc->ring.prev, true, false},
  };
  for (const CASE &c : cases) {
    ENTRYDLG_RECORD *record = edit_record(c.entry);
    start(record);
    EXPECT_EQ(!disabled(ED_PREVIOUS), c.previous) << c.entry->name;
    EXPECT_EQ(!disabled(ED_NEXT), c.next) << c.entry->name;
    EXPECT_STREQ(obj_text_ptr(tree, ED_NAME), c.entry->name);
    // Both GEM lengths count the terminating null. With a name length of 8 the text length is 9
    // and the template length 15, which is 8 places for the name, 6 further template characters
    // and the null.
    EXPECT_EQ(tree[ED_NAME].ob_spec.tedinfo->te_txtlen, doc->name_length + 1);
    EXPECT_EQ(tree[ED_NAME].ob_spec.tedinfo->te_tmplen, doc->name_length + 7);
    entrydlg_edit_done(record, ED_CANCEL);
  }
  ENTRYDLG_RECORD *record = entrydlg_record_new(doc, ENTRY_DIALOG, nullptr, "", nullptr, nullptr, nullptr);
  start(record);
  EXPECT_TRUE(disabled(ED_PREVIOUS) && disabled(ED_NEXT)) << "a new entry has no neighbours";
  EXPECT_TRUE(tree[ED_EDIT].ob_flags & OF_DEFAULT) << "Edit is the new entry's default";
  EXPECT_FALSE(tree[ED_OK].ob_flags & OF_DEFAULT);
  EXPECT_TRUE(selected(ED_DIALOG));
  entrydlg_new_done(record, ED_CANCEL);
}

TEST_F(EntryDialog, WithRuleOneUpperCaseTypingAInTheNameFieldEntersA) {
  // The expected 'A' below depends on this setting of the document's first rule, so the test stops
  // here if the document comes without it.
  ASSERT_TRUE(doc->rule_first.upper);
  ENTRYDLG_RECORD *record = entrydlg_record_new(doc, ENTRY_DIALOG, nullptr, "", nullptr, nullptr, nullptr);
  DLG_STATE state = start(record);
  const char *valid = obj_valid_ptr(tree, ED_NAME);
  ASSERT_STREQ(valid, "12");
  // The character goes in by pointer because validation may replace it as well as accept or refuse
  // it: 'a' at position 0 returns 1 and comes back as 'A'. It is set anew before each later call
  // for the same reason.
  int typed = 'a';
  EXPECT_EQ(edit_validate(&state, valid, 0, &typed), 1);
  EXPECT_EQ(typed, 'A');
  typed = '1';
  EXPECT_EQ(edit_validate(&state, valid, 0, &typed), 0) << "no digit first";
  typed = '1';
  EXPECT_EQ(edit_validate(&state, valid, 1, &typed), 1) << "digits after the first";
  entrydlg_new_done(record, ED_CANCEL);
}

// A name that an entry or an object of any tree carries keeps the dialog open with the
// balloon at the name field; so does an empty one. The entry's own name ends it.
TEST_F(EntryDialog, TakenAndEmptyNamesKeepTheDialogOpenWithABalloon) {
  RSC_ENTRY *entry = entry_named("ADFFINFO");
  ASSERT_NE(entry, nullptr);
  // A named object of another tree.
  std::string object_name;
  RSC_ENTRY *other = entry_named("ADDISKIN");
  ASSERT_NE(other, nullptr);
  // The children form a ring as well, so the step back to the first child is turned into nullptr
  // to end the loop. Only direct children of the root are searched, up to the first one with a
  // name.
  for (OBJ_NODE *n = other->data.tree->child; n && object_name.empty();
       n = n->next == other->data.tree->child ? nullptr : n->next)
    if (n->name[0]) object_name = n->name;
  ASSERT_FALSE(object_name.empty());
  // A result of ED_NAME keeps the dialog open at that field, and 0 lets it end. ADFFINFO is the
  // edited entry's own name, so finding it in the document must not count as a clash.
  struct CASE {
    std::string name;
    int result;
    const char *balloon;
  } cases[] = {
      {"ADMENU", ED_NAME, "This name is already in use|by an existing object\n"},
      {object_name, ED_NAME, "This name is already in use|by an existing object\n"},
      {"", ED_NAME, "Trees must have names\n"},
      {"ADFFINFO", 0, ""},
      {"NEWNAME", 0, ""},
  };
  for (const CASE &c : cases) {
    ENTRYDLG_RECORD *record = edit_record(entry);
    DLG_STATE state = start(record);
    // The text is set after start, as init has just put the entry's present name into the field.
    obj_set_text(tree, ED_NAME, c.name.c_str());
    int16_t result = 0;
    std::string shown = balloons_of([&] { result = entrydlg_filter(&state, ED_OK); }, c.balloon[0] ? 1 : 0);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(shown, c.balloon) << c.name;
    entrydlg_edit_done(record, ED_CANCEL);
  }
  EXPECT_STREQ(entry->name, "ADFFINFO") << "Cancel changes nothing";
}

TEST_F(EntryDialog, ChangingOnlyTheKindMarksBothFlagsAndChangesTheIcon) {
  RSC_ENTRY *entry = entry_named("ADDINFO");
  ASSERT_NE(entry, nullptr);
  // The entry is first made a form, so that choosing the dialog kind is a real change whatever
  // kind it was loaded with. Both flags are then cleared, so that a set flag can only come from
  // the steps below.
  entry->kind = ENTRY_FORM;
  entry->icon = static_cast<int16_t>(host_doc_type_icon(ENTRY_FORM));
  doc_set_modified(doc, 0);
  doc_set_names_modified(doc, 0);
  ENTRYDLG_RECORD *record = edit_record(entry);
  DLG_STATE state = start(record);
  ASSERT_TRUE(selected(ED_FREE));
  choose_kind(ED_DIALOG);
  // The filter is called directly here, so the radio bits had to be moved beforehand. A kind
  // button answers -2, not the 0 with which OK ends the dialog.
  EXPECT_EQ(entrydlg_filter(&state, ED_DIALOG), -2);
  ASSERT_EQ(entrydlg_filter(&state, ED_OK), 0);
  entrydlg_edit_done(record, ED_OK);
  EXPECT_EQ(entry->kind, ENTRY_DIALOG);
  EXPECT_EQ(entry->icon, host_doc_type_icon(ENTRY_DIALOG));
  EXPECT_TRUE(doc->modified);
  EXPECT_TRUE(doc->names_modified);
}

TEST_F(EntryDialog, RenamingWritesTheNameAndProtectedModeKeepsIt) {
  for (int safety : {1, 3}) {
    settings.safety = static_cast<int16_t>(safety);
    // Each mode gets an entry of its own, because the first pass renames ADOPENAP and it could no
    // longer be found under that name.
    RSC_ENTRY *entry = entry_named(safety == 1 ? "ADOPENAP" : "ADINSDSK");
    ASSERT_NE(entry, nullptr);
    // This is a copy of the text, since the entry's name may be different once OK has been
    // handled.
    std::string old = entry->name;
    ENTRYDLG_RECORD *record = edit_record(entry);
    DLG_STATE state = start(record);
    std::string name = "RENAMED" + std::to_string(safety);
    obj_set_text(tree, ED_NAME, name.c_str());
    // The filter lets the new name pass in both modes. Only the exit handler makes the difference:
    // under safety 1 it stores RENAMED1, under safety 3 it leaves ADINSDSK alone.
    EXPECT_EQ(entrydlg_filter(&state, ED_OK), 0);
    entrydlg_edit_done(record, ED_OK);
    EXPECT_EQ(std::string(entry->name), safety == 1 ? name : old) << "safety " << safety;
  }
}

TEST_F(EntryDialog, OkOnANewEntryAddsItWithTheTreeOfItsKind) {
  struct CASE {
    int kind;
    const char *name;
    bool menu;
  } cases[] = {{ENTRY_DIALOG, "MAIN", false}, {ENTRY_MENU, "MYMENU", true}};
  for (const CASE &c : cases) {
    int count = doc->entry_count;
    // No tree is passed in, so the one found on the added entry was made by the exit handler to
    // suit the kind. The name given here reaches the field through init, and OK passes without any
    // typing.
    ENTRYDLG_RECORD *record = entrydlg_record_new(doc, c.kind, nullptr, c.name, nullptr, nullptr, nullptr);
    DLG_STATE state = start(record);
    ASSERT_EQ(entrydlg_filter(&state, ED_OK), 0) << c.name;
    entrydlg_new_done(record, ED_OK);
    RSC_ENTRY *added = entry_named(c.name);
    ASSERT_NE(added, nullptr) << c.name;
    EXPECT_EQ(doc->entry_count, count + 1);
    EXPECT_EQ(added->kind, c.kind);
    ASSERT_NE(added->data.tree, nullptr);
    EXPECT_EQ(tree_is_menu(added->data.tree) != 0, c.menu) << c.name;
    EXPECT_TRUE(doc->modified && doc->names_modified);
  }
  settings.safety = 3;
  ENTRYDLG_RECORD *record = entrydlg_record_new(doc, ENTRY_DIALOG, nullptr, "REFUSED", nullptr, nullptr, nullptr);
  // The exit handler is called without init or filter, which shows that the refusal lies in the
  // handler itself and does not depend on the dialog's checks.
  entrydlg_new_done(record, ED_OK);
  EXPECT_EQ(entry_named("REFUSED"), nullptr) << "Protected mode adds nothing";
}

TEST_F(EntryDialog, ACopiedTreeWithAFreeNameIsAddedWithoutTheDialog) {
  RSC_ENTRY *source = entry_named("ADPRINT");
  ASSERT_NE(source, nullptr);
  OBJ_NODE *copy = tree_copy(source->data.tree);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(entrydlg_open(doc, ENTRY_DIALOG, nullptr, 0, "PRINT2", entrydlg_new_done, nullptr, copy, nullptr), 1);
  RSC_ENTRY *added = entry_named("PRINT2");
  ASSERT_NE(added, nullptr);
  // The entry holds the very tree that was passed in, not another copy. From here on it belongs to
  // the document, and the test must not free it.
  EXPECT_EQ(added->data.tree, copy);
}

TEST_F(EntryDialog, ACopiedTreeWithATakenNameOpensTheDialogWithThatName) {
  open_world();
  // With dialogs in windows entrydlg_open returns while the dialog is still open, so the checks
  // below can look at it and no input has to be queued.
  settings.dialwind = 1;
  RSC_ENTRY *source = entry_named("ADPRINT");
  ASSERT_NE(source, nullptr);
  OBJ_NODE *copy = tree_copy(source->data.tree);
  ASSERT_NE(copy, nullptr);
  int count = doc->entry_count;
  EXPECT_EQ(entrydlg_open(doc, ENTRY_DIALOG, nullptr, 0, "ADPRINT", entrydlg_new_done, nullptr, copy, nullptr), 1);
  EXPECT_EQ(doc->entry_count, count) << "nothing added yet";
  WINDOW_RECORD *dialog = nullptr;
  // Closed dialog records may still be in the list, so only one with a positive open count is
  // taken.
  for (WINDOW_RECORD *record = win_list; record; record = record->next)
    if (record->id == WIN_ID_DIALOG && record->open_count > 0) dialog = record;
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(obj_text_ptr(tree, ED_NAME), "ADPRINT");
  const ENTRYDLG_RECORD *record = static_cast<const ENTRYDLG_RECORD *>(dlg_of_window(dialog)->user);
  EXPECT_EQ(record->data, copy);
  win_close(dialog, 0);  // cancelled: the copy goes with the record
  EXPECT_EQ(doc->entry_count, count);
}

// In Beginner mode Test stays enabled for a tree without EXIT objects and explains when
// pressed; in Normal mode it is disabled.
TEST_F(EntryDialog, TestOfADialogWithoutExitObjects) {
  // The entry is added through the exit handler alone. Its fresh tree has no EXIT object, which
  // the assertion below makes sure of before Test is tried.
  ENTRYDLG_RECORD *made = entrydlg_record_new(doc, ENTRY_DIALOG, nullptr, "EMPTY", nullptr, nullptr, nullptr);
  entrydlg_new_done(made, ED_OK);
  RSC_ENTRY *entry = entry_named("EMPTY");
  ASSERT_NE(entry, nullptr);
  ASSERT_FALSE(tree_has_exit(entry->kind, entry->data.tree));
  for (int safety : {1, 4}) {
    settings.safety = static_cast<int16_t>(safety);
    ENTRYDLG_RECORD *record = edit_record(entry);
    DLG_STATE state = start(record);
    EXPECT_EQ(disabled(ED_TEST), safety == 1) << "safety " << safety;
    int16_t result = 0;
    // The filter is asked directly, so it answers even under safety 1, where the button is
    // disabled and could not be clicked. Both modes give the balloon and -1, which keeps the
    // dialog open.
    std::string shown = balloons_of([&] { result = entrydlg_filter(&state, ED_TEST); });
    EXPECT_EQ(result, -1);
    EXPECT_NE(shown.find("I can't test this dialog"), std::string::npos) << shown;
    entrydlg_edit_done(record, ED_CANCEL);
  }
}

TEST_F(EntryDialog, NextAndPreviousAskForTheNeighbourInAModalRun) {
  // The second entry has a neighbour on either side, so both buttons are allowed.
  RSC_ENTRY *entry = doc->ring.next->next;
  for (int button : {ED_NEXT, ED_PREVIOUS}) {
    ENTRYDLG_RECORD *record = edit_record(entry);
    DLG_STATE state = start(record);
    EXPECT_EQ(entrydlg_filter(&state, button), 0);
    // The filter opens no neighbour itself. It ends the dialog with 0 and leaves the request in
    // the entry: 1 for next, 4 for previous.
    EXPECT_EQ(entry->navigation, button == ED_NEXT ? 1 : 4);
    entrydlg_edit_done(record, button);
  }
  EXPECT_EQ(doc_entry_next(entry), entry->next);
  EXPECT_EQ(doc_entry_prev(doc->ring.next), nullptr);
  EXPECT_EQ(doc_entry_next(doc->ring.prev), nullptr);
  EXPECT_FALSE(doc_entry_has_next(nullptr));
}

// With dialogs in windows the dialog stays on the screen: a taken name leaves it open, and an
// OK that passes the checks adds the new entry when the window closes.
TEST_F(EntryDialog, InADialogWindowATakenNameKeepsItOpenAndOkAddsTheEntry) {
  open_world();
  settings.dialwind = 1;
  ASSERT_EQ(doc_entry_new(nullptr, doc, ENTRY_DIALOG), 1);
  WINDOW_RECORD *dialog = nullptr;
  for (WINDOW_RECORD *record = win_list; record; record = record->next)
    if (record->id == WIN_ID_DIALOG && record->open_count > 0) dialog = record;
  ASSERT_NE(dialog, nullptr);
  DLG_STATE *state = dlg_of_window(dialog);
  ASSERT_NE(state, nullptr);
  obj_set_text(state->tree, ED_NAME, "ADMENU");
  std::string shown = balloons_of([&] { EXPECT_EQ(state->filter(state, ED_OK), ED_NAME); });
  EXPECT_EQ(shown, "This name is already in use|by an existing object\n");
  EXPECT_GT(dialog->open_count, 0) << "the dialog stays";
  obj_set_text(state->tree, ED_NAME, "FRESH");
  ASSERT_EQ(state->filter(state, ED_OK), 0);
  // Counted after the filter has accepted OK, so the increase checked below can only come from
  // closing the window.
  int count = doc->entry_count;
  // The filter was called by hand, so the button that ended the dialog has to be noted here before
  // the close. The exit handler needs ED_OK to add the entry.
  state->exit_object = ED_OK;
  win_close(dialog, 1);
  EXPECT_EQ(doc->entry_count, count + 1);
  EXPECT_NE(entry_named("FRESH"), nullptr);
}

// The whole road of a typed name character: the modal dialog's field asks the validation of
// the document's rules, which turns the a into A under an upper-case rule 1; a digit first is
// refused. Cancel adds nothing.
TEST_F(EntryDialog, TypingIntoTheRunningDialogShowsTheRuleOneCase) {
  open_world();
  ASSERT_TRUE(doc->rule_first.upper);
  std::string typed;
  // The steps are queued before doc_entry_new, because the modal run does not return until one of
  // them ends it.
  kit_later([] { kit_key('1', "1"); });
  kit_later([] { kit_key('A', "a"); });
  kit_later([] { kit_key('B', "b"); });
  kit_later([&typed, this] {
    // The field is read inside the last step, while the dialog is still running and before the
    // click on Cancel. The refused '1' leaves no trace, so the keys 1, a, b give "AB".
    typed = obj_text_ptr(tree, ED_NAME);
    int16_t x = 0, y = 0;
    // objc_offset gives a place within the dialog, so the screen position of the window's client
    // area is added. The 4 extra pixels move the click off the button's edge.
    objc_offset(tree, ED_CANCEL, &x, &y);
    PF_POINT origin = {0, 0};
    pf_client_to_screen(dlgwin_top, &origin);
    kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
  });
  int count = doc->entry_count;
  EXPECT_EQ(doc_entry_new(nullptr, doc, ENTRY_DIALOG), 1);
  EXPECT_EQ(typed, "AB");
  EXPECT_EQ(doc->entry_count, count);
}

// Comments opens the comments dialog on the entry's comment; OK of Name and Type gives the
// entry the lines typed and marks the names as changed.
TEST_F(EntryDialog, CommentsEditsTheEntrysCommentThatOkStores) {
  open_world();
  RSC_ENTRY *entry = entry_named("ADOPENAP");
  ASSERT_NE(entry, nullptr);
  ENTRYDLG_RECORD *record = edit_record(entry);
  DLG_STATE state = start(record);
  kit_later([] { kit_key('N', "N"); });
  kit_later([] {
    OBJECT *comments = objdlg_module_tree(OBJDLG_COMMENTS);
    int16_t x = 0, y = 0;
    objc_offset(comments, CM_OK, &x, &y);
    PF_POINT origin = {0, 0};
    pf_client_to_screen(dlgwin_top, &origin);
    kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
  });
  // The comments dialog runs inside this call and uses up both queued steps. The -1 keeps Name and
  // Type open, so the new comment waits in the record until OK.
  EXPECT_EQ(entrydlg_filter(&state, ED_COMMENTS), -1);
  EXPECT_EQ(kit_script_left(), 0u) << "the comments dialog ran";
  // Cleared after the comments dialog, so that the flag checked at the end must come from OK of
  // Name and Type.
  doc_set_names_modified(doc, 0);
  EXPECT_EQ(entrydlg_filter(&state, ED_OK), 0);
  entrydlg_edit_done(record, ED_OK);
  // A comment is a run of null-terminated lines closed by an empty one. The single line "N" is
  // stored as 'N', null, null, which is why index 2 is checked.
  ASSERT_NE(entry->comment, nullptr);
  EXPECT_STREQ(entry->comment, "N");
  EXPECT_EQ(entry->comment[2], '\0') << "one line";
  EXPECT_TRUE(doc->names_modified);
}
}  // namespace
