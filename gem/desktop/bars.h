// What the tool bars and status bars share and offer the window system: the hook through
// which they ask for the frame's layout when they come or go, their window classes, and the
// window system's upcalls of the bars (release, show, placement in the frame, the status text).
#pragma once

#include "platform/window.h"
#include "support/gem_types.h"

struct WINDOW_RECORD;
struct WORKSTATION;

// A bar window came, went or changed its height: the frame lays its bars out again.
void bars_changed(void);
// The redraw after a customisation: the whole bar window again, and the frame's layout.
void bars_redraw_all(WINDOW_RECORD *window);
// Registers (flag 1) or unregisters the class of a bar window: its own context, redrawn when
// sized, room for the record, the arrow pointer, no background. A failure is logged as TRACE.
int bars_register_class(int flag, PF_HINSTANCE instance, const char *name, PF_WNDPROC proc);
// The record whose embedded workstation ws is, or null.
WINDOW_RECORD *bars_record_of(WORKSTATION *ws);
// Fills the bars' slots of the window system's upcall table.
void bars_install(void);

// The record a bar window is bound to (window long 0), or null.
WINDOW_RECORD *bars_bound_record(PF_HWND hwnd);
// On WM_CREATE: binds the record passed as creation data when its workstation has the bar
// (tool bar 1, status bar 2); the record, or null.
WINDOW_RECORD *bars_bind(PF_HWND hwnd, PF_LPARAM lParam, int kind);
// Paints a bar window through a workstation of its own that shares the record's bars; draw
// gets the whole client area, so that the layout never depends on the part being repainted.
void bars_paint(PF_HWND hwnd, WINDOW_RECORD *record, void (*draw)(WORKSTATION *, const GRECT *, WINDOW_RECORD *));
