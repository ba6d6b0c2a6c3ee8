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

DLGWIN_SLOT *dlgwin_open(OBJECT *tree, int popup, int start, const OBJLOOK *look);
DLGWIN_SLOT *dlgwin_open_centered(const OBJLOOK *look, OBJECT *tree);
DLGWIN_SLOT *dlgwin_open_at(const OBJLOOK *look, OBJECT *tree, int object, WORKSTATION *parent);
int dlgwin_close(DLGWIN_SLOT *slot);
void dlgwin_drag(DLGWIN_SLOT *slot, int clicks);
// Opens a window record that lives inside a running dialog (a list window under a list popup).
int dlgwin_attach_window(DLG_STATE *state, WINDOW_RECORD *record);
