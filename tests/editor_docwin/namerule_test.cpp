// Name rules: the check of every typed name character by the document's rules (through the
// field validation of the dialogs), and the dialog's steps: what it shows, the length limit,
// and what OK stores, asks and marks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "docwin_fixture.h"
#include "editor/app/modules/namerule_module.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/settings.h"
#include "platform/window.h"
#include "resource/spec.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Each test gets a new document of its own, made after the base SetUp and freed before the base
// TearDown. The user data points at that document, so a rule changed through doc is the rule the
// validation reads.
class NameRules : public DocwinTest {
 protected:
  void SetUp() override {
    DocwinTest::SetUp();
    doc = doc_new(nullptr, "RULES");
    ASSERT_NE(doc, nullptr);
    user.doc = doc;
  }
  void TearDown() override {
    doc_free(doc, 1);
    DocwinTest::TearDown();
  }
  // A dialog state whose user data begins with the document, as every name dialog's does.
  struct USER {
    RSC_DOC *doc;
  } user{};
  DLG_STATE state_with_doc() {
    DLG_STATE state{};
    state.user = &user;
    return state;
  }
  RSC_DOC *doc = nullptr;
};

TEST_F(NameRules, TypedCharactersFollowTheRulesOfTheDocument) {
  // upper1 and lower1 are switches of the first rule, alnum2 one of the other rule. The character
  // of valid at index picks the rule, '1' for rule_first and '2' for rule_other. Past the end of
  // valid its last character goes on applying: with "12", index 3 is still checked by rule 2, so
  // '7' is taken there but refused at index 0.
  struct CASE {
    const char *what;
    int upper1, lower1, alnum2;
    const char *valid;
    int index;
    int typed;
    int accepted;
    int shown;
  } cases[] = {
      {"rule 1 upper case turns a into A", 1, 0, 1, "12", 0, 'a', 1, 'A'},
      {"rule 1 lower case turns A into a", 0, 1, 1, "12", 0, 'A', 1, 'a'},
      {"rule 1 letters refuses a digit", 1, 0, 1, "12", 0, '7', 0, '7'},
      {"rule 2 letters and digits takes a digit", 1, 0, 1, "12", 3, '7', 1, '7'},
      {"rule 2 takes the added underscore", 1, 0, 1, "12", 3, '_', 1, '_'},
      {"rule 2 letters only refuses a digit", 1, 0, 0, "12", 3, '7', 0, '7'},
      {"rule 2 upper case turns b into B", 1, 0, 1, "12", 1, 'b', 1, 'B'},
      {"a blank is no name character", 1, 0, 1, "12", 2, ' ', 0, ' '},
  };
  for (const CASE &c : cases) {
    // All three switches are set in each round, because the document is shared by the rows and
    // would otherwise keep the previous row's values. name_rule_charset has to follow the changes
    // and precede the check.
    doc->rule_first.upper = static_cast<uint16_t>(c.upper1);
    doc->rule_first.lower = static_cast<uint16_t>(c.lower1);
    doc->rule_other.alnum = static_cast<uint16_t>(c.alnum2);
    name_rule_charset(&doc->rule_first);
    name_rule_charset(&doc->rule_other);
    DLG_STATE state = state_with_doc();
    // edit_validate writes the converted character back through the pointer, so it gets a copy of
    // the const row. A refused character comes back as it was: '7' stays '7'.
    int typed = c.typed;
    EXPECT_EQ(edit_validate(&state, c.valid, c.index, &typed), c.accepted) << c.what;
    EXPECT_EQ(typed, c.shown) << c.what;
  }
}

TEST_F(NameRules, ValidationStringFieldsTakeTheProgramsCharactersOnlyInMasterMode) {
  DLG_STATE state = state_with_doc();
  for (int master : {0, 1}) {
    master_mode = master;
    for (int c : {'*', 'R', '@', '9', 'x'}) {
      int typed = c;
      // strchr would also find the terminating zero, so this test holds only because 0 is not
      // among the characters tried. For an own character the expected result equals master itself,
      // 0 refused and 1 taken; the others are taken in both modes.
      bool own = std::strchr("*R@", c) != nullptr;
      EXPECT_EQ(edit_validate(&state, "3", 0, &typed), own ? master : 1) << char(c) << " master " << master;
    }
  }
  int typed = 'a';
  EXPECT_EQ(name_validate_hook(&state, 'Q', &typed), 0) << "another character is not the hook's";
}

TEST_F(NameRules, TheDialogShowsTheRulesAndRefusesLengthsOutside1To32) {
  OBJECT *tree = namerule_module_tree(NAMERULE_DIALOG);
  ASSERT_NE(tree, nullptr);
  NAMERULE_RECORD record{};
  record.doc = doc;
  // The rules are the new document's own, so the checks below for upper case in rule 1 and letters
  // and digits in rule 2 also pin the defaults of doc_new.
  record.rule1 = doc->rule_first;
  record.rule2 = doc->rule_other;
  record.name_length = 8;
  record.fill = '_';
  record.case_sensitive = 0;
  str_lcopy(record.name, sizeof record.name, "RULES");
  DLG_STATE state{};
  dlg_state_init(&state, tree, 0, namerule_init, namerule_read);
  // The dialog is not run here, so the test calls its steps by hand. The record must be in place
  // before namerule_init, which fills the tree from it.
  state.user = &record;
  namerule_init(&state);
  EXPECT_FALSE(tree[NR_FOR].ob_flags & OF_HIDETREE);
  EXPECT_TRUE(tree[NR_RULE1_UPPER].ob_state & OS_SELECTED);
  EXPECT_TRUE(tree[NR_RULE2_ALNUM].ob_state & OS_SELECTED);
  EXPECT_TRUE(tree[NR_CASE_OFF].ob_state & OS_SELECTED);
  EXPECT_STREQ(obj_text_ptr(tree, NR_LENGTH), "8");
  EXPECT_STREQ(obj_text_ptr(tree, NR_RULE2_ADD), "_");

  // These are the nearest values on either side of the range. The filter answers a refused length
  // with the number of the field at fault and shows the same balloon for too short and too long.
  for (const char *length : {"0", "33"}) {
    obj_set_text(tree, NR_LENGTH, length);
    std::string shown = balloons_of([&] { EXPECT_EQ(namerule_filter(&state, NR_OK), NR_LENGTH) << length; });
    EXPECT_EQ(shown, "The maximum name|length is 32\n") << length;
  }
  obj_set_text(tree, NR_LENGTH, "32");
  // 0 lets the dialog end, and the accepted length is by then in the record. A button that does
  // not end the dialog gives -2.
  EXPECT_EQ(namerule_filter(&state, NR_OK), 0);
  EXPECT_EQ(record.name_length, 32);
  EXPECT_EQ(namerule_filter(&state, NR_CANCEL), 0);
  EXPECT_EQ(namerule_filter(&state, NR_RULE1_ALPHA), -2);
}

// OK with changed rules: the question only when a case switch changed; the rules are stored
// in every case, and the document counts as modified, names and all, so Quit asks.
TEST_F(NameRules, OkStoresTheRulesMarksTheDocumentAndAsksOnlyForACaseChange) {
  struct CASE {
    const char *what;
    bool lower_case;  // rule 1 switched from upper to lower case
    const char *add;  // rule 2's added characters
    int answer;       // the question's button
    bool asks;
    const char *name_after;
  } cases[] = {
      {"only the added characters", false, "_$", 1, false, "MAIN"},
      {"rule 1 to lower case, converted", true, "_", 1, true, "mAIN"},
      {"rule 1 to lower case, not converted", true, "_", 2, true, "MAIN"},
  };
  for (const CASE &c : cases) {
    // Each row needs a fresh document, since namerule_done changes its rules and may convert its
    // names.
    RSC_DOC *d = doc_new(nullptr, "RULES");
    ASSERT_NE(d, nullptr);
    ASSERT_NE(doc_add_entry(d, ENTRY_DIALOG, "MAIN", nullptr, 1, 0), nullptr);
    // Both flags are cleared after the entry is added, so that finding them set later can only be
    // the work of namerule_done.
    doc_set_modified(d, 0);
    doc_set_names_modified(d, 0);
    NAMERULE_RECORD *record = static_cast<NAMERULE_RECORD *>(mem_calloc(sizeof(NAMERULE_RECORD)));
    // The record starts equal to the document, which leaves the row's own changes as the only
    // differences to be noticed.
    record->doc = d;
    record->rule1 = d->rule_first;
    record->rule2 = d->rule_other;
    record->name_length = d->name_length;
    record->case_sensitive = d->case_sensitive;
    record->fill = d->text_fill;
    if (c.lower_case) {
      record->rule1.upper = 0;
      record->rule1.lower = 1;
    }
    str_lcopy(record->rule2.add, sizeof record->rule2.add, c.add);
    name_rule_charset(&record->rule1);
    name_rule_charset(&record->rule2);
    alerts().clear();
    // The hook is a lambda without captures and can reach only a static variable. The value is
    // assigned separately because an initializer would run once and keep the first row's answer.
    static int answer;
    answer = c.answer;
    alert_set_form_hook([](int, const char *alert) {
      alerts().push_back(alert);
      return answer;
    });
    namerule_done(record, NR_OK);
    EXPECT_EQ(alerts().size(), c.asks ? 1u : 0u) << c.what;
    if (c.asks && !alerts().empty()) {
      EXPECT_NE(alerts()[0].find("Convert names according"), std::string::npos) << c.what;
    }
    EXPECT_STREQ(d->rule_other.add, c.add) << c.what;
    EXPECT_EQ(d->rule_first.lower, c.lower_case ? 1 : 0) << c.what;
    EXPECT_TRUE(d->modified) << c.what;
    EXPECT_TRUE(d->names_modified) << c.what;
    // Only the first character falls under rule 1, so converting "MAIN" gives "mAIN": the rest
    // follows rule 2, which still asks for upper case. Answer 1 converts, answer 2 leaves the
    // name.
    EXPECT_EQ(names(d)[0], c.name_after) << c.what;
    doc_free(d, 1);
  }
}

TEST_F(NameRules, UnchangedRulesLeaveTheDocumentAloneAndCancelStoresNothing) {
  for (int exit : {NR_OK, NR_CANCEL}) {
    NAMERULE_RECORD *record = static_cast<NAMERULE_RECORD *>(mem_calloc(sizeof(NAMERULE_RECORD)));
    record->doc = doc;
    record->rule1 = doc->rule_first;
    record->rule2 = doc->rule_other;
    // With OK the record matches the document, so there is no change to mark. With Cancel the
    // length 5 differs on purpose: if it were stored, the check for the default length would fail.
    record->name_length = exit == NR_OK ? doc->name_length : 5;
    record->case_sensitive = doc->case_sensitive;
    record->fill = doc->text_fill;
    namerule_done(record, exit);
    EXPECT_FALSE(doc->modified) << exit;
    EXPECT_EQ(doc->name_length, DOC_NAME_LENGTH_DEFAULT) << exit;
  }
}

TEST_F(NameRules, WithoutADocumentOkStoresTheSettingsForNewDocuments) {
  // mem_calloc leaves the record's doc null, and that is what sends the values to the settings
  // instead of a document.
  NAMERULE_RECORD *record = static_cast<NAMERULE_RECORD *>(mem_calloc(sizeof(NAMERULE_RECORD)));
  record->rule1 = settings.namerule[0];
  record->rule2 = settings.namerule[1];
  record->rule2.alnum = 0;
  record->rule2.alpha = 1;
  record->name_length = 12;
  record->case_sensitive = 0;
  record->fill = '.';
  namerule_done(record, NR_OK);
  EXPECT_EQ(settings.namelen, 12);
  EXPECT_EQ(settings.namelen_case, 0);
  EXPECT_EQ(settings.namerule[1].alnum, 0);
}

// The dialog run through the dialog manager on a resource icon: lower case for the first
// character and OK ask about converting; either answer stores the rules and marks the
// document modified and names-modified (so Quit asks), Yes also converts the names.
TEST_F(NameRules, TheDialogOnADocumentSwitchesRuleOneToLowerCase) {
  static int answer;
  for (int a : {1, 2}) {
    answer = a;
    RSC_DOC *d = doc_new(nullptr, "RULES");
    ASSERT_NE(d, nullptr);
    d->loaded = 1;
    ASSERT_NE(doc_add_entry(d, ENTRY_DIALOG, "MAIN", nullptr, 1, 0), nullptr);
    doc_set_modified(d, 0);
    doc_set_names_modified(d, 0);
    DESK_GROUP group{};
    group.kind = DESK_DOCUMENT;
    group.payload = d;
    alerts().clear();
    alert_set_form_hook([](int, const char *alert) {
      alerts().push_back(alert);
      return answer;
    });
    auto click = [](int object) {
      // The click is only queued here and runs later from the dialog's own loop, after this
      // function has returned, hence the capture by value. The tree and the window on top are
      // looked up at that time, because the window does not exist before the dialog opens.
      kit_later([object] {
        OBJECT *tree = namerule_module_tree(NAMERULE_DIALOG);
        int16_t x = 0, y = 0;
        // The object's offset within the tree is added to the screen position of the window's
        // client area; 4 pixels more land inside the object rather than on its edge.
        objc_offset(tree, static_cast<int16_t>(object), &x, &y);
        PF_POINT origin = {0, 0};
        pf_client_to_screen(dlgwin_top, &origin);
        kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
      });
    };
    // Both clicks must be queued before namerule_dialog, which returns only when the dialog has
    // ended. They run in this order, so the rule is switched before OK reads it.
    click(NR_RULE1_LOWER);
    click(NR_OK);
    EXPECT_EQ(namerule_dialog(&group), 1);
    EXPECT_EQ(alerts().size(), 1u) << "answer " << a;
    EXPECT_TRUE(d->rule_first.lower) << "answer " << a;
    EXPECT_FALSE(d->rule_first.upper) << "answer " << a;
    EXPECT_TRUE(d->modified && d->names_modified) << "answer " << a;
    EXPECT_EQ(names(d)[0], a == 1 ? "mAIN" : "MAIN");
    doc_free(d, 1);
  }
}

}  // namespace
