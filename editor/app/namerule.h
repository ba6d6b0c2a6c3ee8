// Name rules: the dialog that edits a document's name rules (or the defaults new documents take)
// and the validation hook through which every name field checks each typed character.
#pragma once

#include <cstdint>

#include "resource/doc.h"

struct DESK_GROUP;
struct DLG_STATE;

// The rules, name length, case flag and fill character as the dialog edits them.
struct NAMERULE_RECORD {
  DESK_GROUP *icon;  // null for the defaults
  RSC_DOC *doc;      // null for the defaults
  NAME_RULE rule1;
  NAME_RULE rule2;
  int16_t name_length;
  int16_t fill;  // one character
  char name[33];
  int32_t case_sensitive;
};

// Runs the dialog for a resource icon, or for the defaults of new documents (the settings'
// name rules and name length) with null: 1, or 0 when the tree or
// the record is missing or the document cannot be loaded.
int namerule_dialog(DESK_GROUP *icon);
// The hook edit_validate asks for the program's own validation characters: '1' and '2' check
// a name character by rule 1 or 2 of the document that begins the dialog's user data, '3' a
// character of a validation string. 1 accept, 0 refuse.
int name_validate_hook(void *dialog, int valid_char, int *c);
// Turns *c to the rule's case when it has one, then 1 when the rule allows it.
int namerule_char_ok(const RSC_DOC *doc, int rule, int *c);

// The steps of the dialog, for the dialog manager and for tests that run them on a state.
void namerule_init(DLG_STATE *state);
void namerule_read(DLG_STATE *state);
int16_t namerule_filter(DLG_STATE *state, int object);
void namerule_done(void *record, int exit_object);
