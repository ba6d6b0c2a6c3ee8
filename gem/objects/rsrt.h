// Resource files that the program loads at run time for its own use (the companion dialog
// resource "va_dialg.rsc" of the parts box, files in the folder "rsh" beside the program).
// They come from outside, so they are read by the resource library's reader, which checks
// every count and offset; a file it finds fault with is refused with a log line, and the
// caller uses what is built in. A loaded file is fixed for the screen like the compiled-in
// modules and answers rsrc_gaddr-style lookups.
#pragma once
#include <cstdint>

#include "support/gem_types.h"

// One loaded resource file: its trees as one object array (each tree's objects one after the
// other, the tree table pointing at the roots), its free strings and free images. The records
// and texts of each tree live in a block of their own.
struct RSRT_IMAGE {
  OBJECT **trees;
  int32_t tree_count;
  OBJECT *objects;
  int32_t object_count;
  char **strings;
  int32_t string_count;
  BITBLK **images;
  int32_t image_count;
  void **blocks;  // the run-time blocks of the trees
};

// Run-time resource files are always allowed: 1.
int rsrt_available(void);
// Loads the resource file `name`: a name with a drive letter and ':' or a leading '\' or '/'
// is taken as it is; any other is looked for in the folder "rsh" beside the program, then as
// it is (from the current folder). *out is the image, or null. 1 when loaded; 0 when no file
// could be read (reported through the host function alert_cant_open when `report` is set) or
// the file was refused (a log line below alert level says why).
int rsrt_load(RSRT_IMAGE **out, const char *name, int report);
// The GEM rsrc_gaddr lookups: type 0 tree, 1 object, 2 and 8 TEDINFO, 3 and 11 ICONBLK, 4 and
// 14 BITBLK, 5 free string, 6 free image, 7 ob_spec of an object, 9 and 10 te_ptmplt and
// te_pvalid, 12 and 13 ib_pdata and ib_ptext, 15 free-string entry, 16 free-image entry.
// TEDINFO, ICONBLK and BITBLK records count in object order (free images after the objects).
// Null for an unknown type or an index out of range (logged for the types 0, 15 and 16).
void *rsrt_gaddr(RSRT_IMAGE *image, int type, int index);
void *rsrt_gaddr_raw(RSRT_IMAGE *image, int type, int index);
// Gives back the screen bitmaps and frees the image (null allowed); 1.
int rsrt_free(RSRT_IMAGE *image);

// Files larger than this are refused unread: a resource for the program's own dialogs is a
// few kilobytes.
enum : long { RSRT_LARGEST_FILE = 4L << 20 };
