// The balloons of name fields that every editor's dialogs show: a tree without a name, a file
// name missing, a name another entry holds; and the checks of an entry's name that show them.
#pragma once

struct DLG_STATE;
struct RSC_DOC;
struct RSC_ENTRY;

// Each shows its balloon at the object of the dialog; the balloon's result.
int name_balloon_tree_needs_name(DLG_STATE *state, int object);
int name_balloon_missing_file_name(DLG_STATE *state, int object);
int name_balloon_in_use(DLG_STATE *state, int object);
// The checks of a name typed for an entry (its own name not counted; null for a new entry): an
// empty name, or one that another entry or an object of the document holds, shows its balloon
// at the object and gives the object (the dialog stays with the cursor there); 0 when the name
// may be taken.
int name_balloon_check(DLG_STATE *state, int object, const RSC_DOC *doc, const RSC_ENTRY *entry, const char *name);
