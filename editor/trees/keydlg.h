// The key-assign dialog of the property dialogs: an object's keyboard shortcut, its scan code
// in the high byte of ob_state with Alt, Ctrl and Shift in ob_flags bits 15, 14 and 13, is
// shown by its name and taken anew by one key press, or deleted. The names are those of the
// German Atari keyboard.
#pragma once

#include <cstdint>

struct DLG_STATE;
struct EVT_RECORD;

enum { KEYDLG_NAME_SIZE = 13 };
// What the dialog ended with: a key assigned or deleted, or cancelled (also when the dialog
// could not be shown).
enum { KEYDLG_CHANGED = 0, KEYDLG_CANCELLED = 2 };

// The name of the key of a scan code (empty for a key without one) into buf, which holds
// KEYDLG_NAME_SIZE characters; buf.
const char *keydlg_key_name(char *buf, int scan);
// The dialog on the two words: KEYDLG_CHANGED with the words changed, or KEYDLG_CANCELLED
// with them as they were. Only the key bits change: the lower 13 flag bits and the low byte of
// the state stay.
int keydlg_run(uint16_t *flags, uint16_t *state);
// The dialog from a running property dialog, on the flag and state words its buttons show:
// grid is the object that holds those buttons. A key assigned or deleted goes into the buttons,
// the property dialog's exit callback takes it into its work copy, and the grid is drawn
// anew: KEYDLG_CHANGED; else KEYDLG_CANCELLED with nothing changed.
int treewin_key_dialog(DLG_STATE *state, int grid);
// The callbacks of its modal loop (user: the running dialog): a key assigns itself; a click on
// Cancel or Delete ends the loop, outside the dialog it beeps; 1 ends the loop.
int keydlg_on_key(EVT_RECORD *event, void *user);
int keydlg_on_button(EVT_RECORD *event, void *user);
