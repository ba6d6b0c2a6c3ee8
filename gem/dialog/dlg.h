// The dialog manager: runs an object tree as a dialog. dlg_do creates the dialog's state, lets
// the caller's callbacks fill the tree and read it back, and either opens the dialog as a
// non-modal window (while dialogs run as windows) or runs it modally in a dialog window until
// an exit object ends it.
#pragma once

#include <cstdint>

#include "gem/objects/edit_text.h"
#include "gem/window/evt_record.h"
#include "resource/look.h"
#include "support/gem_types.h"

struct DLG_STATE;
struct DLGWIN_SLOT;
struct WINDOW_RECORD;
struct WORKSTATION;

// Non-zero ends the dialog with exit object -2.
typedef int16_t (*DLG_TIMER_FN)(DLG_STATE *state, int edit_object);
// Asked for every exit, touch-exit and key event with the object concerned (result codes with
// the dialog input).
typedef int16_t (*DLG_FILTER_FN)(DLG_STATE *state, int object);
// Write the caller's data into the tree, read it back.
typedef void (*DLG_DATA_FN)(DLG_STATE *state);
// Sees every key first; non-zero when it handled the key.
typedef int (*DLG_KEY_FN)(DLG_STATE *state, EVT_RECORD *event);
// Called once when the dialog ends; typically frees the user data.
typedef void (*DLG_CLOSE_FN)(void *user, int exit_object);

// Exit objects that are no object. Exit objects are 16-bit words: a double click (bit 15) reads
// as a negative number below -2 where it is held in an int.
enum { DLG_EXIT_NONE = -1, DLG_EXIT_TIMER = -2, DLG_EXIT_DOUBLE = 0x8000 };

struct DLG_STATE {
  OBJECT *tree;             // not owned
  int16_t edit_object;      // the EDITABLE object holding the text cursor; -1 none
  int16_t active_edit;      // the object whose editing has started; -1 none
  int32_t timer_remaining;  // milliseconds to the next timer call
  int32_t timer_period;     // milliseconds between timer calls; 0 no timer
  DLG_TIMER_FN timer_callback;
  int16_t requested_edit;    // object the cursor is to move to; -1 none
  int16_t requested_column;  // character column from a click; -1 none
  int16_t exit_object;       // -1 none; bit 15 a double click; -2 the timer ended it
  DLG_FILTER_FN filter;      // null accepts every exit
  DLG_DATA_FN init;
  DLG_DATA_FN exit;
  DLG_KEY_FN key;
  int16_t cancel_object;  // reported when closed without a choice; -1 none
  int32_t done;
  EDIT_CURSOR cursor;  // index into the text, column in the display, display length
  DLG_CLOSE_FN close;
  void *user;
  DLGWIN_SLOT *slot;      // of a modal run
  WINDOW_RECORD *window;  // of a non-modal dialog
  OBJLOOK look;           // copy of the interface look at creation
  WORKSTATION *ws;
  int32_t in_handler;     // set while a click is handled: no init or exit calls
  int32_t motion;         // motion events wanted (through dlg_notify_hook)
  int16_t blink_counter;  // milliseconds to the next caret blink step
  int16_t blink_period;   // 600
};

// The notify hook of the scroll areas inside dialogs. Its context is one of four kinds, as
// the dialog manager and the dialog windows call it.
enum {
  DLG_NOTIFY_NONE = 0,   // the dialog windows: per-area open, bind, paint, close
  DLG_NOTIFY_STATE = 1,  // the form loop starts: the state, whose motion flag may be set
  DLG_NOTIFY_EVENT = 2,  // a motion or timer event to forward to the area under it
  DLG_NOTIFY_SHIFT = 3   // the title went: areas move up by the amount
};
struct DLG_NOTIFY_CONTEXT {
  int kind;
  DLG_STATE *state;
  EVT_RECORD *event;
  int amount;
};
// Called once per scroll area: (area window, context, dialog workstation).
typedef int (*DLG_AREA_FN)(WINDOW_RECORD *area, const DLG_NOTIFY_CONTEXT *context, WORKSTATION *ws);
typedef void (*DLG_AREA_REDRAW_FN)(WINDOW_RECORD *area, const GRECT *rect);
typedef int (*DLG_NOTIFY_HOOK)(const DLG_NOTIFY_CONTEXT *context, WORKSTATION *ws, OBJECT *tree, DLG_AREA_FN each,
                               DLG_AREA_REDRAW_FN redraw);
extern DLG_NOTIFY_HOOK dlg_notify_hook;

// Fills a state: edit, active edit, requested column, exit and cancel objects -1; the
// requested edit object is start (0 becoming 1); null callbacks become the defaults; the look
// is a copy of the interface look; blink period 600.
void dlg_state_init(DLG_STATE *state, OBJECT *tree, int start, DLG_DATA_FN init, DLG_DATA_FN exit);
DLG_STATE *dlg_create(OBJECT *tree, DLG_FILTER_FN filter, int16_t *cancel, int start, DLG_CLOSE_FN close,
                      DLG_DATA_FN init, DLG_DATA_FN exit, void *user, WINDOW_RECORD *window);
WINDOW_RECORD *dlg_close(DLG_STATE *state, int16_t *exit_object);
WINDOW_RECORD *dlg_do(OBJECT *tree, DLG_FILTER_FN filter, int16_t *cancel, int start, DLG_CLOSE_FN close,
                      DLG_DATA_FN init, DLG_DATA_FN exit, void *user);
int dlg_run(DLG_STATE *state);
int dlg_run_plain(DLG_STATE *state);
int dlg_form_loop(DLG_STATE *state);
void dlg_center(OBJECT *tree, GRECT *out);
void dlg_set_title(DLG_STATE *state);
void obj_dlg_redraw(DLG_STATE *state, int object, int depth);
void dlg_change_obj(DLG_STATE *state, int object, int depth, int new_state, int redraw);
void dlg_cycle_step(DLG_STATE *state, int object);

// Where dialogs are placed (the first value of the dialog-mode setting): 1 keeps a stored tree
// position, 2 at the mouse, any other value centred.
int dlg_place_mode(void);

// The timer tick of a running dialog (the dialog timer, the caret blink, the scroll areas);
// the done flag.
int dlg_tick(DLG_STATE *state, EVT_RECORD *event);
// The hidden title object: hides the dialog's title object (the root's first child of drawing
// class 1 or 17, or the class-10 sibling of a class-45 first child); 1 and its index in *title
// when the tree has one, else 0.
int dlg_hide_title(DLG_STATE *state, int *title);
// The title's text without its help topic (the part before the last '$'), every language
// variant; the caller frees it. Null without a title.
char *dlg_title_text(DLG_STATE *state);
// Moves every child of the root up by amount and shrinks the root by it (down and larger for a
// negative amount); the scroll areas of the tree move with them.
void dlg_shift_tree(DLG_STATE *state, int amount);

// The init and exit callbacks with the dialog's look current; nothing while a click is handled
// (the in-handler flag).
void dlg_call_init(DLG_STATE *state);
void dlg_call_exit(DLG_STATE *state);
// Whether the root is a box (G_BOX, G_IBOX, G_BOXCHAR, G_EXTBOX): the types whose outline and
// frame a dialog sets for a dialog window and takes away in a window record.
int dlg_box_root(const OBJECT *tree);
// Sets or clears OUTLINED on the root and gives it the frame thickness (bits 16 to 23 of the
// spec).
void dlg_root_frame(OBJECT *tree, int outlined, int thickness);
// Clears SELECTED on the object an exit names (bit 15 removed), when it is one of the tree.
void dlg_deselect_exit(OBJECT *tree, int exit_object);

// The window callbacks of a non-modal dialog (dlg_create installs them).
int dlg_win_tools(WINDOW_RECORD *record);
int dlg_close_query(WINDOW_RECORD *record, int flag);
void dlg_win_opened(WINDOW_RECORD *record);
int dlg_win_closed(WINDOW_RECORD *record, int flag);
void dlg_win_destroy(WINDOW_RECORD *record);
int dlg_win_button(WINDOW_RECORD *record, EVT_RECORD *event);
int dlg_win_timer(WINDOW_RECORD *record, EVT_RECORD *event);
void dlg_win_activate(WINDOW_RECORD *record);
// The dialog state of a non-modal dialog window, or null.
DLG_STATE *dlg_of_window(WINDOW_RECORD *record);

// Puts the dialog library at its start (no dialog windows, no run or notify hooks, dialogs in
// windows) and fills its slots of the window system's upcall table and the alert runner;
// called once at start through gem_install().
void dialog_install(void);
