// Dialog and popup windows: a tree that runs modally (a dialog, an alert, a popup list, a
// balloon) shows in a top-level window of its own on a stack of 30, each with its own
// workstation; a dialog disables the window below it, a popup stays on top.
#pragma once

#include <cstdint>

#include "gem/window/workstation.h"
#include "platform/types.h"
#include "resource/look.h"
#include "support/gem_types.h"

struct DLG_STATE;
struct WINDOW_RECORD;

enum { DLGWIN_SLOTS = 30 };

struct DLGWIN_SLOT {
  WORKSTATION *ws;  // the slot's own workstation
  OBJECT *tree;
  int16_t start;    // the object drawn as the window's content
  OBJLOOK look;     // the caller's look, for every drawing and hit test in the window
};

// The do-dialog hook: runs a tree as a window dialog, the exit object out.
typedef int (*DLG_RUN_HOOK)(OBJECT *tree);
extern DLG_RUN_HOOK dlg_run_hook;
// Runs trees of the Windows look instead of the dialog windows when set.
extern DLG_RUN_HOOK dlg_alt_run_hook;
// 1 at start; 0 draws hook dialogs with look id 0; 2 makes form_alert use form_alert_hook.
extern int16_t dlg_window_flag;

// Makes dlgwin_do_dialog the do-dialog hook; a flag other than -1 becomes dlg_window_flag, a
// mode other than -1 the placement mode. The placement mode.
int dlgwin_install(int flag, int mode);

DLGWIN_SLOT *dlgwin_open(OBJECT *tree, int popup, int start, const OBJLOOK *look);
DLGWIN_SLOT *dlgwin_open_centered(const OBJLOOK *look, OBJECT *tree);
DLGWIN_SLOT *dlgwin_open_at(const OBJLOOK *look, OBJECT *tree, int object, WORKSTATION *parent);
int dlgwin_close(DLGWIN_SLOT *slot);
void dlgwin_drag(DLGWIN_SLOT *slot, int clicks);
