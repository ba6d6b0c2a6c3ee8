// Compiled-in resource modules: the program's own menus, dialogs, alerts and texts as static
// object trees, laid out like a resource file whose coordinates are still character units
// (characters in the low byte, a signed pixel offset in the high byte) and whose links
// between trees are still names. A module's trees are fixed for the screen on its first use
// and stay fixed, so changes the program makes to them (texts, states) last between uses.
// The tables are written by the build (tools/rscmod) from the module sources.
#pragma once
#include <cstdint>

#include "support/gem_types.h"

// One module; static, zero at program start.
struct RSC_MODULE {
  OBJECT **trees;        // the tree table once fixed; null before the first use
  char **strings;        // the free-string table once used; null before
  BITBLK **images;       // the free-image table once converted; null before
  int16_t object_count;  // objects of all trees together
  int16_t string_count;
  int16_t image_count;
  RSC_MODULE *next;  // next registered module
  int16_t laid_out;  // the trees were fixed once; they are never fixed twice
};

// The registered modules, newest first.
extern RSC_MODULE *rsc_module_list;

// Links a module into the list when none of its tables is set yet, and registers
// rsc_modules_release as an exit handler (once). Returns 1.
int rsc_module_register(RSC_MODULE *module);
// Tree `index` of a module whose tree table holds `tree_count` trees over `object_count`
// objects in one array; the first access fixes all trees. Null for an index out of range.
OBJECT *rsc_builtin_tree(RSC_MODULE *module, int index, OBJECT **trees, int tree_count, int object_count);
// Free string `index` with all its language variants; null for an index out of range.
char *rsc_builtin_string(RSC_MODULE *module, int index, char **strings, int count);
// Free image `index`; the first access converts every free image for the screen. Null for
// an index out of range.
BITBLK *rsc_builtin_image(RSC_MODULE *module, int index, BITBLK **images, int count);
// Exit handler: gives back the screen bitmaps of every registered module's trees and free
// images, clears their tables and empties the list.
void rsc_modules_release(void);

// The fix-up of trees laid out in character units, over the `object_count` objects that start
// at trees[0]: links by name become tree addresses, character units become pixels of the
// character cell, bitmaps are converted, editable fields get their length from their
// templates, and every root moves to 0,0.
void rsrc_fix_trees(OBJECT **trees, int tree_count, int object_count);
// The same for trees whose coordinates are pixels already (resource files read at run time).
void rsrc_fix_pixel_trees(OBJECT **trees, int tree_count, int object_count);
// The link step alone: a popup (ob_type 0x111E) naming a tree in te_pvalid gets the tree whose
// G_BOXTEXT root of extended type 0x63 has that text; a list (0x1C1D, 0x1C1E, 0x1E1D, 0x1E1E)
// without children naming a tree in te_ptext gets, in te_pvalid, the tree whose G_BUTTON root
// of extended type 0x63 has that text, and its te_ptext is emptied. Names that match no tree
// stay as they are.
void rsrc_link_popups(OBJECT **trees, int tree_count, int object_count);

// The te_txtlen of an editable field: 1 + the '_' of its template up to the end or the first
// line feed (the first language variant), at most 32767.
int16_t rsc_field_length(const char *tmplt);
// Character units of a coordinate to pixels of a cell `cell` pixels wide or high.
int16_t rsc_units_to_pixels(uint16_t units, int cell);
