// Dialog and popup windows: a tree that runs modally (a dialog, an alert, a popup list, a
// balloon) shows in a top-level window of its own on a stack of 30, each with its own
// workstation; a dialog disables the window below it, a popup stays on top.
#pragma once

#include <cstdint>

#include "gem/dialog/dlg.h"
#include "gem/vdi/workstation.h"
#include "platform/types.h"
#include "resource/look.h"
#include "support/gem_types.h"

struct DLG_STATE;
struct WINDOW_RECORD;

enum { DLGWIN_SLOTS = 30 };

struct DLGWIN_SLOT {
  WORKSTATION *ws;  // the slot's own workstation
  OBJECT *tree;
  int16_t start;  // the object drawn as the window's content
  OBJLOOK look;   // the caller's look, for every drawing and hit test in the window
};

// The do-dialog hook: runs a tree as a window dialog, the exit object out.
typedef int (*DLG_RUN_HOOK)(OBJECT *tree);
extern DLG_RUN_HOOK dlg_run_hook;
// Runs trees of look 9 instead of the dialog windows when set.
extern DLG_RUN_HOOK dlg_alt_run_hook;

// The stack: slot n always uses workstation n; slot dlgwin_depth - 1 is the top.
extern DLGWIN_SLOT dlgwin_stack[DLGWIN_SLOTS];
extern int16_t dlgwin_depth;
// The window that has the modal focus (the newest dialog or popup window), or null.
extern PF_HWND dlgwin_top;
// The popup flag of the last open; every close clears it.
extern int16_t dlgwin_popup_active;
// The caption override (a multi-language text the caller owns), or null.
extern const char *dlgwin_caption;
// Where the last tree run through dlgwin_do_dialog was placed.
extern GRECT dlgwin_last_rect;
// 2 places hook dialogs at the mouse; other values leave them centred.
extern int16_t dlgwin_place_mode;
// 0 draws hook dialogs with look id 0; 1 at start; 2 is read by the alerts.
extern int16_t dlg_window_flag;

// Registers (flag 1) or unregisters (0) the classes "KW-Dialog" and "KW-Popup"; the result of
// the second.
int dlgwin_register_classes(int flag, PF_HINSTANCE instance);
// Opens a dialog (popup 0) or popup window showing the tree from start; null for a null tree,
// a full stack (the 31st window, refused with a log line and a beep) or a window that could
// not be made.
DLGWIN_SLOT *dlgwin_open(OBJECT *tree, int popup, int start, const OBJLOOK *look);
DLGWIN_SLOT *dlgwin_open_centered(const OBJLOOK *look, OBJECT *tree);
// A popup window of the object and its children; with a parent workstation the object was
// placed in the parent's client coordinates.
DLGWIN_SLOT *dlgwin_open_at(const OBJLOOK *look, OBJECT *tree, int object, WORKSTATION *parent);
// Closes the top window; 0 for null.
int dlgwin_close(DLGWIN_SLOT *slot);
void dlgwin_drag(DLGWIN_SLOT *slot, int clicks);
// Keeps the pointer (not a copy) as the caption of the dialog windows opened next; 1.
int dlgwin_set_caption(const char *text);
void dlgwin_clear_caption(void);
// Opens a window record that lives inside a running dialog (a list window under a list popup).
int dlgwin_attach_window(DLG_STATE *state, WINDOW_RECORD *record);
// The do-dialog hook of the dialog windows.
int dlgwin_do_dialog(OBJECT *tree);
// Makes dlgwin_do_dialog the do-dialog hook; a flag other than -1 becomes dlg_window_flag, a
// mode other than -1 dlgwin_place_mode. Returns the mode.
int dlgwin_install(int flag, int mode);

// What dlg_notify_hook gets for each scroll area of a tree in a dialog window.
int dlgwin_area_open(WINDOW_RECORD *area, const DLG_NOTIFY_CONTEXT *context, WORKSTATION *ws);
int dlgwin_area_bind(WINDOW_RECORD *area, const DLG_NOTIFY_CONTEXT *context, WORKSTATION *ws);
int dlgwin_area_paint(WINDOW_RECORD *area, const DLG_NOTIFY_CONTEXT *context, WORKSTATION *ws);
int dlgwin_area_close(WINDOW_RECORD *area, const DLG_NOTIFY_CONTEXT *context, WORKSTATION *ws);
void dlgwin_area_redraw(WINDOW_RECORD *area, const GRECT *rect);
