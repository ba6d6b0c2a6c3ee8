// "Test": a tree run as the running program would show it, in its document's look: its
// objects and the trees its popups and lists link to made into object arrays of their own,
// linked to each other as the program's loader links them, centred and run as a dialog; each
// exit is reported with its code and the object's name until the user ends the test.
#pragma once

struct OBJ_NODE;
struct RSC_ENTRY;
struct WINDOW_RECORD;

// Tests the entry's tree; 1 when the dialog ran, 0 when a linked tree is missing (a balloon
// names it) or memory ran out (nothing runs then).
int treewin_test_dialog(RSC_ENTRY *entry);
// The test of the entry-editor table for trees, free forms and dialogs.
void treewin_test_entry(WINDOW_RECORD *window, RSC_ENTRY *entry);
