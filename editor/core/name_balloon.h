// The balloons of name fields that every editor's dialogs show: a tree without a name, a file
// name missing, a name another entry holds.
#pragma once

struct DLG_STATE;

// Each shows its balloon at the object of the dialog; the balloon's result.
int name_balloon_tree_needs_name(DLG_STATE *state, int object);
int name_balloon_missing_file_name(DLG_STATE *state, int object);
int name_balloon_in_use(DLG_STATE *state, int object);
