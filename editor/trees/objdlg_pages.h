// The seven pages of the object property dialogs, one per family of object types: each a tree
// of the object-dialogs module with its routines (prepare, load, store, click, close) for the
// frame of objdlg.h. The box, text, string and user-defined pages are in objdlg_pages.cpp, the
// image, icon and colour icon pages with their previews and bitmap resizing in
// objdlg_pixels.cpp.
#pragma once

#include "editor/trees/objdlg.h"

struct WORKSTATION;

extern const OBJDLG_PAGE objdlg_box_page;
extern const OBJDLG_PAGE objdlg_text_page_def;
extern const OBJDLG_PAGE objdlg_string_page;
extern const OBJDLG_PAGE objdlg_user_page;
extern const OBJDLG_PAGE objdlg_image_page;
extern const OBJDLG_PAGE objdlg_icon_page;
extern const OBJDLG_PAGE objdlg_cicon_page;

// The previews' drawing routines set in the pages' trees.
void objdlg_pixels_init(void);

// The exit object without its double-click bit (-1 stays -1).
int objdlg_exit_object(int exit_object);
// The workstation the natural sizes of the dialog's object are measured on: its entry's editor
// window's, else null.
WORKSTATION *objdlg_measure_ws(const OBJDLG *dlg);
// A text of the record into a new block (null without memory).
char *objdlg_dup_text(const char *text);
