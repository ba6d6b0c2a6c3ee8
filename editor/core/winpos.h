// Window positions: rectangles in 1/32000 of the screen (so that a saved layout fits any
// screen), the owner code that ties a saved window to its document and entry, and the slot
// of a window kind in the per-kind view settings (parts bars, menu bars, view modes).
#pragma once

#include <cstdint>

#include "support/gem_types.h"

struct RSC_ENTRY;
struct WINDOW_RECORD;

// The owner code of a saved window: the ordinal of its document among the desktop's resource
// icons, the entry index in bits 16 to 27 and the entry kind in bits 28 to 31; -1 for none.
typedef int32_t WINPOS_CODE;

// The window kinds of the editor (window record ids).
enum {
  WINDOW_KIND_DIRECTORY = 1,
  WINDOW_KIND_DOCUMENT = 2,
  WINDOW_KIND_TREE = 3,
  WINDOW_KIND_MENU = 4,
  WINDOW_KIND_IMAGE_OBJECT = 5,
  WINDOW_KIND_ICON = 6,
  WINDOW_KIND_FREE_IMAGE = 7,
  WINDOW_KIND_PICTURE = 8,
  WINDOW_KIND_MENU_TEST = 11,
  WINDOW_KIND_COLOUR_ICON = 12,
  WINDOW_KIND_PARTS_FIRST = 13,
  WINDOW_KIND_PARTS_LAST = 15,
  WINDOW_KIND_MOUSE = 16,
  WINDOW_KIND_HELP = 17,
};

// The slot of a kind (1 to 105) in the settings' per-kind arrays; 0 or -1 when the kind's
// view state is not remembered (every other kind gives 0).
int win_kind_slot(int kind);
// The owner code of a window (see WINPOS_CODE). A document window belongs to the resource
// icon that owns its document; an entry window's owner data is its entry.
WINPOS_CODE win_position_code(const WINDOW_RECORD *window);
// The entry an entry editor's window edits (its owner data), or null for windows of other kinds.
RSC_ENTRY *win_owner_entry(const WINDOW_RECORD *window);
// Between pixels and 1/32000 of the screen, in place; ox, oy is the origin of the pixels.
void rect_to_units(GRECT *rect, int ox, int oy);
void rect_from_units(GRECT *rect, int ox, int oy);
