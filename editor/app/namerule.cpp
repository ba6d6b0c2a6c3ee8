// Name rules: the dialog that edits the two name rules, the name length, the case flag and
// the fill character of a document or of the defaults, and the validation of typed name
// characters by those rules.
#include "editor/app/namerule.h"

#include <cstring>

#include "editor/app/desk_icons.h"
#include "editor/app/doc_io.h"
#include "editor/app/docwin.h"
#include "editor/app/modules/namerule_module.h"
#include "editor/core/doc_windows.h"
#include "gem/desktop/desk.h"
#include "gem/dialog/alert_dialog.h"
#include "gem/dialog/bubble.h"
#include "gem/dialog/dlg.h"
#include "gem/objects/alert.h"
#include "gem/objects/edit_text.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/settings.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The objects of a rule group, counted from the group's object.
enum { GROUP_ALPHA = 2, GROUP_ALNUM = 3, GROUP_UPPER = 5, GROUP_LOWER = 6, GROUP_ADD = 7 };

// The characters a validation string may hold; master mode adds the program's own ones.
const char VALID_CHARS[] = "9fFpPaAnNXx";
const char VALID_CHARS_MASTER[] = "9fFpPaAnNXx*R+-1238@";

bool selected(const OBJECT *tree, int object) { return (tree[object].ob_state & OS_SELECTED) != 0; }

// Only the OS_SELECTED bit changes; the other state bits of the object, such as disabled, survive.
void set_selected(OBJECT *tree, int object, bool on) {
  if (on)
    tree[object].ob_state |= OS_SELECTED;
  else
    tree[object].ob_state &= static_cast<uint16_t>(~OS_SELECTED);
}

// Rule objects are addressed relative to group, so the same code fills both groups, NR_RULE1 and
// NR_RULE2. The remove text of a rule has no field here.
void rule_to_tree(OBJECT *tree, int group, const NAME_RULE &rule) {
  set_selected(tree, group + GROUP_ALPHA, rule.alpha != 0);
  set_selected(tree, group + GROUP_ALNUM, rule.alnum != 0);
  set_selected(tree, group + GROUP_UPPER, rule.upper != 0);
  set_selected(tree, group + GROUP_LOWER, rule.lower != 0);
  obj_set_text(tree, group + GROUP_ADD, rule.add);
}

// The counterpart of rule_to_tree. It leaves rule->remove alone, so the record must already hold a
// complete rule, as namerule_dialog sets it up.
void rule_from_tree(OBJECT *tree, int group, NAME_RULE *rule) {
  rule->alpha = selected(tree, group + GROUP_ALPHA);
  rule->alnum = selected(tree, group + GROUP_ALNUM);
  rule->upper = selected(tree, group + GROUP_UPPER);
  rule->lower = selected(tree, group + GROUP_LOWER);
  char add[NAME_RULE_TEXT + 8] = "";
  obj_get_text(tree, group + GROUP_ADD, add);
  str_lcopy(rule->add, sizeof rule->add, add);
  // This comes last, once the switches and the add text hold the dialog's values: namerule_char_ok
  // decides by the allowed bits and never looks at alpha, alnum or add.
  name_rule_charset(rule);
}

// Compares the switches as yes or no, so 1 and any other non-zero value count as equal. Only these
// two switches lead to the question about converting existing names.
bool case_switches_differ(const NAME_RULE &a, const NAME_RULE &b) {
  return (a.upper != 0) != (b.upper != 0) || (a.lower != 0) != (b.lower != 0);
}

bool rules_differ(const NAME_RULE &a, const NAME_RULE &b) {
  return a.upper != b.upper || a.lower != b.lower || a.alpha != b.alpha || a.alnum != b.alnum ||
         std::strncmp(a.add, b.add, sizeof a.add) != 0 || std::strncmp(a.remove, b.remove, sizeof a.remove) != 0;
}

NAMERULE_RECORD *record_of(DLG_STATE *state) { return static_cast<NAMERULE_RECORD *>(state->user); }

}  // namespace

// Rule 1 is the document's rule_first; any other number takes rule_other. *c is rewritten in the
// rule's case before the test, so it may have changed even when the result is 0. With both
// switches set, upper wins.
int namerule_char_ok(const RSC_DOC *doc, int rule, int *c) {
  if (!doc || !c) return 0;
  const NAME_RULE &r = rule == 1 ? doc->rule_first : doc->rule_other;
  if (r.upper)
    *c = char_upper(*c);
  else if (r.lower)
    *c = char_lower(*c);
  unsigned ch = static_cast<unsigned>(*c) & 0xFF;
  // The allowed set is a bit map in words of 32 bits. For 'A', code 65, 65 / 32 picks word 2 and
  // 65 % 32 picks bit 1; the mask above keeps the index within codes 0 to 255.
  return (r.allowed[ch / 32] >> (ch % 32)) & 1u;
}

int name_validate_hook(void *dialog, int valid_char, int *c) {
  if (!c) return 0;
  if (valid_char == '1' || valid_char == '2') {
    DLG_STATE *state = static_cast<DLG_STATE *>(dialog);
    // Every dialog with a name field keeps a record that begins with its document.
    RSC_DOC *doc = state && state->user ? *static_cast<RSC_DOC **>(state->user) : nullptr;
    // Without a document there is no rule to check by, so '1' and '2' refuse the character.
    if (!doc) return 0;
    return namerule_char_ok(doc, valid_char == '1' ? 1 : 2, c);
  }
  if (valid_char == '3') {
    const char *allowed = master_mode ? VALID_CHARS_MASTER : VALID_CHARS;
    // strchr also finds the terminating zero of a string, so without the first test a character of
    // 0 would be accepted.
    return *c != 0 && std::strchr(allowed, *c) != nullptr;
  }
  return 0;
}

// Fills the tree from the record alone, never from the document or the settings, so it can run
// again without losing what namerule_read has stored.
void namerule_init(DLG_STATE *state) {
  NAMERULE_RECORD *record = record_of(state);
  OBJECT *tree = state->tree;
  obj_set_text(tree, NR_FOR, record->name);
  if (record->doc)
    tree[NR_FOR].ob_flags &= static_cast<uint16_t>(~OF_HIDETREE);
  else
    tree[NR_FOR].ob_flags |= OF_HIDETREE;
  rule_to_tree(tree, NR_RULE1, record->rule1);
  rule_to_tree(tree, NR_RULE2, record->rule2);
  char number[8];
  str_from_int(number, sizeof number, record->name_length, 0);
  obj_set_text(tree, NR_LENGTH, number);
  // The fill character becomes a string of one character; a fill of 0 shows as an empty field, and
  // namerule_read takes the first character back.
  char fill[2] = {static_cast<char>(record->fill), 0};
  obj_set_text(tree, NR_FILL, fill);
  // The two case buttons are set as opposites. namerule_read therefore needs to look only at
  // NR_CASE_ON.
  set_selected(tree, NR_CASE_ON, record->case_sensitive != 0);
  set_selected(tree, NR_CASE_OFF, record->case_sensitive == 0);
}

void namerule_read(DLG_STATE *state) {
  NAMERULE_RECORD *record = record_of(state);
  OBJECT *tree = state->tree;
  rule_from_tree(tree, NR_RULE1, &record->rule1);
  rule_from_tree(tree, NR_RULE2, &record->rule2);
  char text[16] = "";
  obj_get_text(tree, NR_LENGTH, text);
  record->name_length = static_cast<int16_t>(str_to_int(text, static_cast<int>(str_len(text))));
  obj_get_text(tree, NR_FILL, text);
  record->fill = static_cast<unsigned char>(text[0]);
  record->case_sensitive = selected(tree, NR_CASE_ON);
  char name[64] = "";
  obj_get_text(tree, NR_FOR, name);
  str_lcopy(record->name, sizeof record->name, name);
}

int16_t namerule_filter(DLG_STATE *state, int object) {
  // Dropping the top bit lets the number be compared with plain object numbers: 0x8005 becomes 5.
  object &= 0x7FFF;
  if (object == NR_OK) {
    // The fields go into the record first, because the length check works on the record and not on
    // the tree.
    namerule_read(state);
    int length = record_of(state)->name_length;
    // Lengths 1 to 32 pass. With 0 or 33 the bubble explains the limit and the length field is
    // returned instead of 0, so OK does not end the dialog.
    if (length < 1 || length > 32) {
      bubble_show_obj(state, NR_LENGTH, namerule_module_string(NR_LENGTH_LIMIT));
      return NR_LENGTH;
    }
    return 0;
  }
  if (object == NR_CANCEL || object == DLG_EXIT_NONE) return 0;
  return -2;
}

// Owns the record and frees it on every way out. Only OK writes to the document or, when the
// record has none, to the settings and the defaults of new documents.
void namerule_done(void *user, int exit_object) {
  NAMERULE_RECORD *record = static_cast<NAMERULE_RECORD *>(user);
  if (!record) return;
  if ((exit_object & 0x7FFF) == NR_OK) {
    RSC_DOC *doc = record->doc;
    if (doc) {
      bool ask =
          case_switches_differ(record->rule1, doc->rule_first) || case_switches_differ(record->rule2, doc->rule_other);
      bool changed = ask || rules_differ(record->rule1, doc->rule_first) ||
                     rules_differ(record->rule2, doc->rule_other) || record->name_length != doc->name_length ||
                     (record->case_sensitive != 0) != (doc->case_sensitive != 0) || record->fill != doc->text_fill;
      bool convert = ask && alert_printf(namerule_module_string(NR_ASK_CONVERT)) == 1;
      // All comparisons with the document must be finished before these assignments; afterwards
      // the record and the document are equal and no change could be seen.
      doc->rule_first = record->rule1;
      doc->rule_other = record->rule2;
      doc->name_length = record->name_length;
      doc->case_sensitive = record->case_sensitive;
      doc->text_fill = record->fill;
      // New rules are a change of the document even when its names stay: the name file and
      // the definition files keep them, so Quit must ask about them.
      if (changed) {
        doc_set_modified(doc, 1);
        doc_set_names_modified(doc, 1);
      }
      // The conversion gets only the document, so it has to run after the new rules have been
      // stored there.
      if (convert) {
        doc_apply_name_rules(doc);
        doc_set_names_modified(doc, 1);
        doc_refresh_windows(0, doc, nullptr, 1);
      }
    } else {
      settings.namerule[0] = record->rule1;
      settings.namerule[1] = record->rule2;
      settings.namelen = record->name_length;
      settings.namelen_case = record->case_sensitive;
      // The next new document takes them.
      doc_defaults.name_length = settings.namelen;
      doc_defaults.case_sensitive = settings.namelen_case;
      doc_defaults.rules = settings.namerule;
    }
  }
  mem_free(record);
}

// Works on a copy, so Cancel leaves the document and the settings untouched. The result 1 says
// that the dialog was run, not that OK was chosen.
int namerule_dialog(DESK_GROUP *icon) {
  OBJECT *tree = namerule_module_tree(NAMERULE_DIALOG);
  if (!tree) return 0;
  NAMERULE_RECORD *record = static_cast<NAMERULE_RECORD *>(mem_calloc(sizeof(NAMERULE_RECORD)));
  if (!record) return 0;
  if (icon) {
    RSC_DOC *doc = static_cast<RSC_DOC *>(icon->payload);
    // The document must be loaded before its rules are copied. The record is not yet in the
    // dialog's hands here, so it is freed on the spot.
    if (!doc || !doc_ensure_loaded(doc)) {
      mem_free(record);
      return 0;
    }
    record->icon = icon;
    record->doc = doc;
    record->rule1 = doc->rule_first;
    record->rule2 = doc->rule_other;
    record->name_length = doc->name_length;
    record->case_sensitive = doc->case_sensitive;
    record->fill = doc->text_fill;
    str_lcopy(record->name, sizeof record->name, doc->title);
  } else {
    record->rule1 = settings.namerule[0];
    record->rule2 = settings.namerule[1];
    name_rule_charset(&record->rule1);
    name_rule_charset(&record->rule2);
    record->name_length = settings.namelen;
    record->case_sensitive = settings.namelen_case;
    // The settings keep no fill character: new documents take '_'.
    record->fill = '_';
  }
  int16_t cancel = NR_CANCEL;
  // From here the record belongs to the dialog, and namerule_done frees it.
  dlg_do(tree, namerule_filter, &cancel, 0, namerule_done, namerule_init, namerule_read, record);
  return 1;
}
