// The pixel editor's working copy: for every open editor window the record of what it edits (a
// private copy of the object's image, icon or colour icon, or of a free image), the planar
// working buffer all drawing happens in, the buffer of the one level of undo, the editor's modes
// and palette, and the small tree that previews the result at its real size. The document is not
// touched while the window is open; the copy goes back into it when the window closes.
#pragma once

#include <cstdint>

#include "resource/tree.h"
#include "support/gem_types.h"
#include "support/img.h"

struct RSC_ENTRY;
struct WINDOW_RECORD;

// The tool box has 31 objects; a window keeps room for the flags and states of 50.
enum { ICONED_TOOL_COPIES = 50, ICONED_TOOL_OBJECTS = 31 };
// The largest image: its width, rounded to whole 16-pixel words, and its height fit in 16 bits.
enum { ICONED_LARGEST = 32767, ICONED_LARGEST_WIDTH = 32752 };
// Planes of the working buffer of a colour icon: eight colour planes, the mask in the ninth.
enum { ICONED_CICON_PLANES = 9, ICONED_CICON_MASK_PLANE = 8 };
// The values of the modified word besides the plane counts: a change of geometry or structure.
enum { ICONED_CHANGED_GEOMETRY = 0x10 };
// The preview tree's nodes: root, left box, object, right box, object.
enum {
  ICONED_PREVIEW_ROOT = 0,
  ICONED_PREVIEW_LEFT,
  ICONED_PREVIEW_OBJECT,
  ICONED_PREVIEW_RIGHT,
  ICONED_PREVIEW_SECOND,
  ICONED_PREVIEW_NODES
};

struct ICONED_STATE {
  void *spec;              // the edited copy: ICONBLK, CICONBLK with its chain, or BITBLK with data
  uint8_t *data;           // the working buffer
  uint8_t *mask;           // the mask plane in it (plane 1 of an icon, 8 of a colour icon); null
  RSC_ENTRY *entry;        // the entry edited or holding the edited object; not owned
  OBJ_NODE *node;          // the object edited; null for free images and mouse cursors
  int16_t preview_height;  // pixels of the preview strip above the grid; 0 while hidden
  int16_t type;            // G_IMAGE, G_ICON or G_CICON
  int16_t tool;            // the menu item of the tool
  int16_t plane_mode;      // the menu item: Data, Mask or Both (images always Data)
  int16_t pen_mode;        // the menu item: Set, Reset or Change
  int16_t cell;            // screen pixels per image pixel
  int16_t grid_gap;        // 1 when the cell was above 2 at the opening; a step is cell + gap
  int16_t width, height;   // of the image, the width a multiple of 16
  int16_t buffer_width, buffer_rows;
  int32_t line_bytes;  // of a buffer row
  int16_t data_colour, mask_colour;
  int32_t selected_mode;                     // editing the selected image of the colour icon's resolution
  int32_t has_selected;                      // the resolution has a selected image
  int16_t pen_colour;                        // VDI index
  int16_t modified;                          // 0 unchanged; see iconed_mark_modified
  uint16_t tool_flags[ICONED_TOOL_COPIES];   // this window's ob_flags of the tool box
  uint16_t tool_states[ICONED_TOOL_COPIES];  // and ob_state
  int32_t image_plane_size;                  // width / 8 x height
  int32_t buffer_plane_size;                 // line bytes x buffer rows
  int16_t planes;                            // planes edited: 1, 2, 4 or 8
  uint8_t *undo;                             // the undo buffer; null when none could be had
  int16_t opening_width, opening_height;
  int16_t x, y;  // the image's place in the object
  OBJ_NODE preview[ICONED_PREVIEW_NODES];
  CICONBLK preview_icon;     // the colour icon's icon part over the preview resolution
  CICON preview_resolution;  // the head of the current resolution, alone
  IMG_RGB palette[256];      // by pixel value
  GRECT marked;              // in cells of the object frame: where the pointer counts
  int32_t over_area;         // the pointer is over a cell of the marked rectangle
  int16_t buffer_planes;     // planes the working and undo buffers hold
  WINDOW_RECORD *window;     // the editor window
  int32_t write_back;        // the close query stored the copy; the close puts it in place
};

// Whether an image of that size can be edited: 1, or 0 after the balloon of an empty image (a
// side of 0 or less) or of one too large for the buffer (a side above 32767 once the width is
// whole words).
int iconed_size_check(int64_t width, int64_t height);
// With spec, entry, node, type, width, height, x, y and planes set: the buffers (twice the size
// when memory allows, never past 32767 pixels, else the size itself) and everything else. 0
// after freeing the spec copy and the state and showing why.
int iconed_alloc(ICONED_STATE *state, int buffer_planes);
// Set the size from the spec, make the buffers, make the window record of the kind, load the
// buffer and take the first undo copy. Null after freeing the state.
WINDOW_RECORD *iconed_setup_cicon(ICONED_STATE *state);
WINDOW_RECORD *iconed_setup_icon(ICONED_STATE *state);
WINDOW_RECORD *iconed_setup_image(ICONED_STATE *state, int window_kind);

// The planes of the image in the buffer (the data planes from 0) and the mask plane alone.
struct ICONED_PLANES iconed_data_planes(const ICONED_STATE *state);
struct ICONED_PLANES iconed_mask_planes(const ICONED_STATE *state);

// The buffer loaded from the spec copy, or from another spec of the same kind (the document's
// object for "Restore original"): every plane of a BITBLK, mask and data of an ICONBLK, the
// current resolution of a CICONBLK (its selected images in selected mode). Rows are those of
// the spec's own width.
void iconed_load(ICONED_STATE *state, void *spec);
// The buffer stored into the spec copy by type; a changed size takes new blocks first (0 and the
// copy as it was when one cannot be had).
int iconed_store(ICONED_STATE *state);
// The current planes, then the mask, into the undo buffer; Undo swaps the two.
void iconed_save_undo(ICONED_STATE *state);
void iconed_swap_undo(ICONED_STATE *state);
// The first change stores its value; later changes leave it.
void iconed_modified_store(ICONED_STATE *state, int value);

// The preview tree laid out for the image's size and place and pointed at the copy.
void iconed_preview_layout(ICONED_STATE *state);
void iconed_preview_spec(ICONED_STATE *state);

// Switches a colour-icon editor to the resolution of n planes in the state (the window's part
// is iconed_set_planes of the window).
void iconed_planes_switch(ICONED_STATE *state, int n);
// Tool-box objects 28 and 29 enabled as the resolutions above and below the current one exist.
void iconed_plane_buttons(ICONED_STATE *state);

// The icon part of an icon or colour icon (null for images).
ICONBLK *iconed_icon_part(ICONED_STATE *state);
const ICONBLK *iconed_icon_part(const ICONED_STATE *state);

// The spec record of the kind freed: ICONBLK, CICONBLK or BITBLK with its data.
void iconed_free_spec(int type, void *spec);
// The copy, the buffers and the state.
void iconed_free(ICONED_STATE *state);

// An alert of the editor's module in the interface language: the button chosen.
int iconed_alert(int string);
// The editor's palette of 8 planes: the default one overwritten by the document's palette when
// it has one.
void iconed_palette_from_doc(ICONED_STATE *state);

// Where the editor's larger blocks come from (the buffers, new images of a changed size); tests
// put a failing one in. Null restores the default; the previous one is returned.
typedef void *(*ICONED_ALLOC_FN)(int32_t size);
ICONED_ALLOC_FN iconed_set_alloc_hook(ICONED_ALLOC_FN hook);
void *iconed_block(int32_t size);
