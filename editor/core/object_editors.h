// The pixel editors of objects: the editors that the property pages of images, icons and colour
// icons open on an object (their preview, Edit and plane buttons), and the new resolution the
// colour icon page asks for. The pixel editor fills the slots at start; until then each shows
// the "not implemented" message and does nothing, so no caller checks a slot.
#pragma once

#include "support/gem_types.h"

struct OBJ_NODE;
struct RSC_ENTRY;

struct OBJECT_EDITORS {
  // Opens the pixel editor on an image or icon object of the entry's tree.
  void (*edit_image)(RSC_ENTRY *entry, OBJ_NODE *node);
  void (*edit_icon)(RSC_ENTRY *entry, OBJ_NODE *node);
  // Opens it on a colour icon object at that many planes.
  void (*edit_cicon)(RSC_ENTRY *entry, OBJ_NODE *node, int planes);
  // A resolution of that many planes made from the icon's existing data (colour: the data
  // colour, for a monochrome source), not yet linked into the icon; null when none was made.
  CICON *(*cicon_new_planes)(CICONBLK *icon, int planes, int width, int height, int colour);
};

extern OBJECT_EDITORS object_editors;

// The table with every slot at its "not implemented" default.
OBJECT_EDITORS object_editors_defaults(void);
