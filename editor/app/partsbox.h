// The document palette (the strip of new entry kinds in every document window) and the parts
// boxes of the Window menu: "Trees" for document windows, "Objects" for tree editors (the
// companion resource "va_dialg.rsc" when it is there and sound, else the built-in parts) and
// for menu editors.
#pragma once

#include "editor/core/template_image.h"
#include "support/gem_types.h"

struct WINDOW_RECORD;
struct EVT_RECORD;

// Parts box kinds.
enum { PARTSBOX_TREES = 13, PARTSBOX_MENU = 14, PARTSBOX_DIALOG = 15 };

int doc_palette_init(void);
void doc_palette_exit(void);
// The palette tree that every document window shows; null before doc_palette_init.
OBJECT *doc_palette_tree(void);

WINDOW_RECORD *partsbox_trees_open(void);
WINDOW_RECORD *partsbox_menu_open(void);
WINDOW_RECORD *partsbox_dialog_open(void);
WINDOW_RECORD *partsbox_open(int kind, OBJECT *tree, const char *title);
int companion_rsc_free(void);
// What a part dragged out of a parts box does when dropped at the screen point x, y with the
// outline's corner at corner_x, corner_y (the drag's second half).
void partsbox_drop_part(WINDOW_RECORD *window, int part, int x, int y, int corner_x, int corner_y);
// The tree of dialog parts chosen at the first opening of the Objects box: tree 0 of the
// companion resource when it loaded, else the built-in parts.
OBJECT *partsbox_dialog_tree(void);
