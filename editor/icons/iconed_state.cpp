// The working copy of the pixel editor: its buffers and their geometry, the load and store by
// type, the undo copy, the preview tree and the switch between resolutions.
#include "editor/icons/iconed_state.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "editor/core/winpos.h"
#include "editor/icons/cicon_planes.h"
#include "editor/icons/iconed_pixels.h"
#include "editor/icons/iconed_window.h"
#include "editor/icons/modules/iconed_module.h"
#include "gem/dialog/alert_dialog.h"
#include "gem/dialog/bubble.h"
#include "gem/objects/alert.h"
#include "gem/objects/cicon.h"
#include "gem/objects/img_rows.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_record.h"
#include "resource/doc.h"
#include "resource/spec.h"
#include "support/lang.h"
#include "support/mem.h"

namespace {

// The preview switch is the twelfth value of the parts setting, a slot no window kind uses.
const int PREVIEW_SLOT = 11;
// The components of the editor windows: those of the document and tree windows.
const uint16_t COMPONENTS = 0x0FFF | WC_SMALLER;
// The preview's boxes: a frame of 1 in colour 1 over white, the left one the same, the right one
// grey dithered on a screen of fewer than 3 colours, else solid green.
const intptr_t PREVIEW_ROOT_SPEC = 0x00011100, PREVIEW_LEFT_SPEC = 0x00011101;
const intptr_t PREVIEW_RIGHT_GREY = 0x00011141, PREVIEW_RIGHT_GREEN = 0x00011173;

// Null means default_block; iconed_set_alloc_hook is the only place that changes it, and
// iconed_block reads it on each call.
ICONED_ALLOC_FN alloc_hook = nullptr;

// The editor reports a failed try itself (the doubled buffer is only a wish).
void quiet_failure(int32_t, int32_t) {}

// The quiet hook is in place only for this one allocation and the previous hook goes back at once,
// so failures elsewhere are still reported as before. The caller has to test for null and tell the
// user itself.
void *default_block(int32_t size) {
  MEM_FAIL_HOOK previous = mem_set_fail_hook(quiet_failure, 0);
  void *block = mem_calloc(size);
  mem_set_fail_hook(previous, 0);
  return block;
}

void show_balloon(int string, int64_t width = 0, int64_t height = 0) {
  bubble_show(nullptr, iconed_module_string(string), 0, 0, 0, 0, static_cast<int>(width), static_cast<int>(height));
}

// Integer division drops the remainder after 15 is added: 16 stays 16 and 17 becomes (17 + 15) /
// 16 * 16 = 32. The sum is made in 64 bits, so a width near the 16-bit limit does not wrap before
// iconed_size_check compares it.
int64_t round_to_words(int64_t width) { return (width + 15) / 16 * 16; }

// Rows of an image's own bitmap: bi_wb bytes each (the editor writes whole words back).
int32_t bitblk_row_bytes(const BITBLK *image) { return image->bi_wb; }

// The planes of an undo copy: the current planes, then the mask.
int undo_planes(const ICONED_STATE *state) { return state->planes + (state->mask ? 1 : 0); }

// Finds plane n of a copy. The data planes sit at the same index in both buffers, but the mask
// does not: in the undo buffer it follows the current planes directly, in the working buffer it
// stays at state->mask. For a colour icon of 4 planes, n = 4 is plane 4 of the undo buffer and
// plane 8 of the working one.
uint8_t *undo_plane(const ICONED_STATE *state, uint8_t *base, int n, bool undo) {
  if (n < state->planes || !state->mask) return base + static_cast<int64_t>(n) * state->buffer_plane_size;
  return undo ? base + static_cast<int64_t>(state->planes) * state->buffer_plane_size : state->mask;
}

// Appends the child as the last one. Siblings form a ring without a null end, so the last child is
// found as first->prev and an only child points at itself. The order of the calls is therefore the
// order of the siblings.
void link_child(OBJ_NODE *parent, OBJ_NODE *child) {
  child->parent = parent;
  if (!parent->child) {
    parent->child = child;
    child->next = child->prev = child;
    return;
  }
  OBJ_NODE *first = parent->child, *last = first->prev;
  child->prev = last;
  child->next = first;
  last->next = child;
  first->prev = child;
}

// Sets only type, place, size and spec. Flags, state and links keep what they had, so
// iconed_preview_layout clears the nodes before and sets flags and state afterwards.
void set_node(OBJ_NODE *node, int type, int x, int y, int w, int h, intptr_t spec) {
  node->type = static_cast<uint8_t>(type);
  node->ob_x = static_cast<int16_t>(x);
  node->ob_y = static_cast<int16_t>(y);
  node->ob_width = static_cast<int16_t>(w);
  node->ob_height = static_cast<int16_t>(h);
  node->spec.index = spec;
}

// The rows copied out of or into one bitmap of the spec; null blocks stay as they are.
void copy_out(ICONED_STATE *state, uint8_t *to, const uint8_t *from, int planes) {
  // Destination rows are packed at width / 8 bytes, source rows are line_bytes apart. The buffer
  // may be larger than the image, so its extra columns and rows are left behind here.
  if (!to || !from) return;
  img_copy_rows(to, from, state->width / 8, state->line_bytes, state->height, state->buffer_rows, planes);
}

void copy_in(ICONED_STATE *state, uint8_t *to, const uint8_t *from, int source_line, int source_rows, int planes) {
  img_copy_rows(to, from, state->line_bytes, source_line, state->buffer_rows, source_rows, planes);
}

// Writes the buffer back into the BITBLK. The new block is taken before the old one is freed, so a
// failed allocation returns 0 with the image untouched.
int store_bitblk(ICONED_STATE *state) {
  BITBLK *image = static_cast<BITBLK *>(state->spec);
  // The width is a multiple of 16, so this is an even number of bytes: 48 pixels give 6. At the
  // widest, 32752 pixels, it is 4094 and fits the 16-bit bi_wb.
  int line = state->width / 8;
  if (image->bi_wb != line || image->bi_hl != state->height) {
    uint8_t *block = static_cast<uint8_t *>(iconed_block(line * state->height));
    if (!block) return 0;
    mem_free(image->bi_pdata);
    image->bi_pdata = block;
  }
  copy_out(state, image->bi_pdata, state->data, 1);
  image->bi_x = state->x;
  image->bi_y = state->y;
  image->bi_wb = static_cast<int16_t>(line);
  image->bi_hl = state->height;
  return 1;
}

void place_icon(ICONED_STATE *state, ICONBLK *icon) {
  icon->ib_xicon = state->x;
  icon->ib_yicon = state->y;
  icon->ib_wicon = state->width;
  icon->ib_hicon = state->height;
}

// Both new blocks must exist before either old one is freed; otherwise a failure of the second
// would leave the icon with a mask and data of different sizes.
int store_iconblk(ICONED_STATE *state) {
  ICONBLK *icon = static_cast<ICONBLK *>(state->spec);
  if (icon->ib_wicon != state->width || icon->ib_hicon != state->height) {
    int32_t plane = state->width / 8 * state->height;
    uint8_t *mask = static_cast<uint8_t *>(iconed_block(plane));
    // The data block is tried only once the mask block was had, so the one test of data below
    // catches either failure.
    uint8_t *data = mask ? static_cast<uint8_t *>(iconed_block(plane)) : nullptr;
    if (!data) {
      mem_free(mask);
      return 0;
    }
    mem_free(icon->ib_pmask);
    mem_free(icon->ib_pdata);
    icon->ib_pmask = mask;
    icon->ib_pdata = data;
  }
  copy_out(state, icon->ib_pmask, state->mask, 1);
  copy_out(state, icon->ib_pdata, state->data, 1);
  place_icon(state, icon);
  return 1;
}

// Resizes the icon if needed, then stores the current resolution, normal or selected. The size
// fields of the icon part must still hold the old size when cicon_resize is called, which is why
// place_icon comes only after it.
int store_cicon(ICONED_STATE *state) {
  CICONBLK *icon = static_cast<CICONBLK *>(state->spec);
  ICONBLK &part = icon->monoblk;
  if ((part.ib_wicon != state->width || part.ib_hicon != state->height) &&
      !cicon_resize(icon, state->width, state->height, part.ib_wicon, part.ib_hicon, iconed_block))
    return 0;
  // Looked up after the resize, since that is given iconed_block to take new blocks from and
  // pointers fetched earlier could be out of date.
  uint8_t **data = cicon_plane_data(icon, state->planes, state->selected_mode);
  uint8_t **mask = cicon_plane_mask(icon, state->planes, state->selected_mode);
  if (data) copy_out(state, *data, state->data, state->planes);
  if (mask) copy_out(state, *mask, state->mask, 1);
  // One plane is the icon part as well, which the screens without colour icons show.
  if (state->planes == 1 && !state->selected_mode && data != &part.ib_pdata) {
    // The test against &part.ib_pdata avoids storing twice when the lookup already gave the icon
    // part's own field. Selected mode is left out, as the icon part would otherwise receive the
    // selected picture.
    copy_out(state, part.ib_pdata, state->data, 1);
    copy_out(state, part.ib_pmask, state->mask, 1);
  }
  place_icon(state, &part);
  // The preview draws from its own copy of the icon part, so place, size and text positions are
  // carried over here. Its block pointers are not; iconed_preview_spec renews those.
  ICONBLK &shown = state->preview_icon.monoblk;
  place_icon(state, &shown);
  shown.ib_xchar = part.ib_xchar;
  shown.ib_ychar = part.ib_ychar;
  shown.ib_xtext = part.ib_xtext;
  shown.ib_ytext = part.ib_ytext;
  return 1;
}

// The tool box at its defaults: Draw and Set chosen, the colour-icon buttons off.
void tool_defaults(ICONED_STATE *state) {
  // Each window keeps its own copy of the flags and states, so windows can differ in their chosen
  // tools while they share one tree. The copying ends after the object with OF_LASTOB, or after
  // ICONED_TOOL_OBJECTS at the latest.
  OBJECT *tools = iconed_tool_tree();
  for (int n = 0; n < ICONED_TOOL_OBJECTS && tools; ++n) {
    state->tool_flags[n] = tools[n].ob_flags;
    state->tool_states[n] = tools[n].ob_state;
    if (tools[n].ob_flags & OF_LASTOB) break;
  }
  for (int n : {TB_CANCEL, TB_OK, TB_LINE, TB_RECT, TB_CIRCLE, TB_FILL, TB_RESET, TB_CHANGE})
    state->tool_states[n] &= static_cast<uint16_t>(~OS_SELECTED);
  state->tool_states[TB_DRAW] |= OS_SELECTED;
  state->tool_states[TB_SET] |= OS_SELECTED;
  // Off until the kind is known: iconed_alloc enables TB_SELECTED for colour icons, and
  // iconed_plane_buttons decides about the other two.
  for (int n : {TB_MORE_PLANES, TB_FEWER_PLANES, TB_SELECTED}) state->tool_states[n] |= OS_DISABLED;
  // These three fields say the same as the selected buttons set above; the two have to change
  // together.
  state->tool = IM_DRAW;
  state->plane_mode = IM_BOTH;
  state->pen_mode = IM_SET;
}

// The window record of the kind, the buffer loaded and the first undo copy: the record, or null
// after freeing the state.
WINDOW_RECORD *finish_setup(ICONED_STATE *state, int window_kind) {
  // Shared end of the three setup functions. The mask pointer must be set by now, because both the
  // load and the undo copy go through it. If no record can be had, the state is freed here and the
  // caller must not use it again.
  state->window = win_create(COMPONENTS, window_kind);
  if (!state->window) {
    iconed_free(state);
    return nullptr;
  }
  iconed_load(state, state->spec);
  iconed_save_undo(state);
  return state->window;
}

}  // namespace

int iconed_alert(int string) { return alert_show_ui(1, iconed_module_string(string)); }

// Fills all 256 entries with defaults first, so a document palette that is shorter, or missing,
// still leaves every pixel value with a colour.
void iconed_palette_from_doc(ICONED_STATE *state) {
  img_default_palette(state->palette, 8);
  RSC_DOC *doc = state->entry ? state->entry->doc : nullptr;
  if (!doc || !doc_has_palette(doc)) return;
  const EXT_SLOT &slot = doc->ext_slots[EXT_SLOT_PALETTE];
  // One entry takes 8 bytes, four 16-bit words, hence the 4 passed below. A slot of 128 bytes
  // gives 16 entries; the limit of 256 keeps a longer slot from writing past state->palette.
  int count = static_cast<int>(slot.length / 8);
  img_pal_vdi_to_rgb8(state->palette, reinterpret_cast<const int16_t *>(slot.data), count > 256 ? 256 : count, 4);
}

ICONED_ALLOC_FN iconed_set_alloc_hook(ICONED_ALLOC_FN hook) {
  ICONED_ALLOC_FN previous = alloc_hook;
  alloc_hook = hook;
  return previous;
}

void *iconed_block(int32_t size) { return alloc_hook ? alloc_hook(size) : default_block(size); }

// The width is judged after rounding: 32752 passes, while 32753 would become 32768 and is refused.
// The height is not rounded and may reach 32767.
int iconed_size_check(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) {
    show_balloon(ICONED_EMPTY);
    return 0;
  }
  if (round_to_words(width) > ICONED_LARGEST || height > ICONED_LARGEST) {
    show_balloon(ICONED_NO_MEMORY, width, height);
    return 0;
  }
  return 1;
}

// Makes the buffers and sets every default that does not depend on the mask plane. On failure the
// state is already freed, so callers may only return. It also resets mask and plane_mode, so
// callers set their own values afterwards.
int iconed_alloc(ICONED_STATE *state, int buffer_planes) {
  iconed_module_init();
  state->selected_mode = state->has_selected = 0;
  // Cleared before the first check that can fail, because iconed_free releases data and undo.
  state->data = state->undo = state->mask = nullptr;
  if (!iconed_size_check(state->width, state->height)) {
    iconed_free(state);
    return 0;
  }
  int64_t width = round_to_words(state->width), height = state->height;
  state->width = static_cast<int16_t>(width);
  // Room to grow (the Box tool) and to keep pixels moved off the image, while the sides fit.
  struct SIZE {
    // The doubled size comes first, the bare size second. A 32 x 32 image gets a 64 x 64 buffer; a
    // width of 20000 is held at 32752, which is still a multiple of 16, so rows stay whole words.
    int64_t w, h;
  } tries[2] = {{std::min<int64_t>(2 * width, ICONED_LARGEST_WIDTH), std::min<int64_t>(2 * height, ICONED_LARGEST)},
                {width, height}};
  int64_t total = 0;
  for (const SIZE &size : tries) {
    int64_t line = size.w / 8, plane = line * size.h;
    // For 64 x 64 and 9 planes: a line is 8 bytes, a plane 512, the total 4608. The total is kept
    // in 64 bits until it is known to fit the 32-bit size of iconed_block.
    total = plane * buffer_planes;
    if (total > INT32_MAX) continue;
    state->data = static_cast<uint8_t *>(iconed_block(static_cast<int32_t>(total)));
    if (!state->data) continue;
    state->buffer_width = static_cast<int16_t>(size.w);
    state->buffer_rows = static_cast<int16_t>(size.h);
    state->line_bytes = static_cast<int32_t>(line);
    state->buffer_plane_size = static_cast<int32_t>(plane);
    break;
  }
  if (!state->data) {
    show_balloon(ICONED_NO_MEMORY, width, height);
    iconed_free(state);
    return 0;
  }
  state->buffer_planes = static_cast<int16_t>(buffer_planes);
  // total still belongs to the try that succeeded, so both buffers have the same size. A missing
  // undo buffer is not fatal: the user is told, and iconed_save_undo and iconed_swap_undo do
  // nothing while it is null.
  state->undo = static_cast<uint8_t *>(iconed_block(static_cast<int32_t>(total)));
  if (!state->undo) iconed_alert(ICONED_NO_UNDO);
  state->opening_width = state->width;
  state->opening_height = state->height;
  state->image_plane_size = state->width / 8 * state->height;
  state->cell = iconed_zoom;
  state->grid_gap = state->cell > 2;
  // Zero keeps iconed_preview_layout from setting a height itself; the setting decides it after
  // the layout, when the root's height is known.
  state->preview_height = 0;
  tool_defaults(state);
  state->marked = GRECT{state->x, state->y, state->width, state->height};
  if (state->type == G_CICON) {
    state->tool_states[TB_SELECTED] &= static_cast<uint16_t>(~OS_DISABLED);
    CICONBLK *icon = static_cast<CICONBLK *>(state->spec);
    if (CICON *res = cicon_find_planes(icon->mainlist, state->planes)) {
      // A shallow copy that shares the image blocks with the spec copy, which goes on owning them.
      // Cutting next_res leaves the preview exactly one resolution to show.
      state->preview_resolution = *res;
      state->preview_resolution.next_res = nullptr;
      state->has_selected = res->sel_data != nullptr;
    }
    iconed_palette_from_doc(state);
    state->preview_icon = *icon;
  }
  iconed_preview_layout(state);
  state->preview_height = settings.parts[PREVIEW_SLOT] ? state->preview[ICONED_PREVIEW_ROOT].ob_height : 0;
  if (ICONBLK *icon = iconed_icon_part(state)) {
    // The top four bits of ib_char are the data colour and the next four the mask colour: 0x1200
    // gives 1 and 2. The character in the low byte is ignored here.
    state->data_colour = static_cast<int16_t>((icon->ib_char >> 12) & 15);
    state->mask_colour = static_cast<int16_t>((icon->ib_char >> 8) & 15);
  } else {
    state->data_colour = static_cast<BITBLK *>(state->spec)->bi_color;
    state->mask_colour = 0;
  }
  state->pen_colour = state->data_colour;
  state->modified = 0;
  return 1;
}

WINDOW_RECORD *iconed_setup_image(ICONED_STATE *state, int window_kind) {
  const BITBLK *image = static_cast<const BITBLK *>(state->spec);
  // Set before anything can fail, because iconed_free picks the way to free the spec by type.
  state->type = G_IMAGE;
  // bi_wb counts bytes, so 5000 would mean 40000 pixels. The check runs on the 64-bit value,
  // before the casts below could wrap it into a negative width.
  int64_t width = int64_t{image->bi_wb} * 8, height = image->bi_hl;
  if (!iconed_size_check(width, height)) {
    iconed_free(state);
    return nullptr;
  }
  state->width = static_cast<int16_t>(width);
  state->height = static_cast<int16_t>(height);
  state->x = image->bi_x;
  state->y = image->bi_y;
  if (!iconed_alloc(state, state->planes > 0 ? state->planes : 1)) return nullptr;
  state->mask = nullptr;
  // Has to follow iconed_alloc, whose tool_defaults chose IM_BOTH; an image has no mask to draw
  // in.
  state->plane_mode = IM_DATA;
  return finish_setup(state, window_kind);
}

WINDOW_RECORD *iconed_setup_icon(ICONED_STATE *state) {
  const ICONBLK *icon = static_cast<const ICONBLK *>(state->spec);
  state->type = G_ICON;
  state->width = icon->ib_wicon;
  state->height = icon->ib_hicon;
  state->x = icon->ib_xicon;
  state->y = icon->ib_yicon;
  if (!iconed_alloc(state, 2)) return nullptr;
  // Possible only now: iconed_alloc has just cleared mask and worked out the plane size. The mask
  // lies inside the data block and is never freed on its own.
  state->mask = state->data + state->buffer_plane_size;
  return finish_setup(state, WINDOW_KIND_ICON);
}

WINDOW_RECORD *iconed_setup_cicon(ICONED_STATE *state) {
  const ICONBLK *icon = &static_cast<const CICONBLK *>(state->spec)->monoblk;
  state->type = G_CICON;
  state->width = icon->ib_wicon;
  state->height = icon->ib_hicon;
  state->x = icon->ib_xicon;
  state->y = icon->ib_yicon;
  if (!iconed_alloc(state, ICONED_CICON_PLANES)) return nullptr;
  // The mask keeps this plane whatever the resolution, so switching between 1, 2, 4 and 8 planes
  // never moves it or runs data planes into it.
  state->mask = state->data + static_cast<int64_t>(ICONED_CICON_MASK_PLANE) * state->buffer_plane_size;
  iconed_plane_buttons(state);
  return finish_setup(state, WINDOW_KIND_COLOUR_ICON);
}

ICONED_PLANES iconed_data_planes(const ICONED_STATE *state) {
  return ICONED_PLANES{state->data, state->line_bytes, state->buffer_plane_size, state->planes};
}

ICONED_PLANES iconed_mask_planes(const ICONED_STATE *state) {
  return ICONED_PLANES{state->mask, state->line_bytes, state->buffer_plane_size, 1};
}

// Fills the working buffer from a spec. Row length and row count come from the spec passed in, not
// from the state, so one of another size than the current image can be loaded too. A null spec
// leaves the buffer as it is.
void iconed_load(ICONED_STATE *state, void *spec) {
  if (!spec) return;
  switch (state->type) {
    case G_IMAGE: {
      const BITBLK *image = static_cast<const BITBLK *>(spec);
      copy_in(state, state->data, image->bi_pdata, bitblk_row_bytes(image), image->bi_hl, 1);
      break;
    }
    case G_ICON: {
      const ICONBLK *icon = static_cast<const ICONBLK *>(spec);
      int32_t line = iconed_row_bytes(icon->ib_wicon);
      copy_in(state, state->mask, icon->ib_pmask, line, icon->ib_hicon, 1);
      copy_in(state, state->data, icon->ib_pdata, line, icon->ib_hicon, 1);
      break;
    }
    case G_CICON: {
      CICONBLK *icon = static_cast<CICONBLK *>(spec);
      int32_t line = iconed_row_bytes(icon->monoblk.ib_wicon);
      uint8_t **data = cicon_plane_data(icon, state->planes, state->selected_mode);
      uint8_t **mask = cicon_plane_mask(icon, state->planes, state->selected_mode);
      // Either lookup may find nothing for this plane count; a null source is then handed on to
      // the row copy.
      copy_in(state, state->data, data ? *data : nullptr, line, icon->monoblk.ib_hicon, state->planes);
      copy_in(state, state->mask, mask ? *mask : nullptr, line, icon->monoblk.ib_hicon, 1);
      break;
    }
    default: break;
  }
}

int iconed_store(ICONED_STATE *state) {
  switch (state->type) {
    case G_IMAGE: return store_bitblk(state);
    case G_ICON: return store_iconblk(state);
    case G_CICON: return store_cicon(state);
    default: return 0;
  }
}

// Copies whole buffer planes, not just the image, so pixels kept outside the image's edges come
// back with Undo as well.
void iconed_save_undo(ICONED_STATE *state) {
  if (!state->undo) return;
  for (int n = 0; n < undo_planes(state); ++n)
    std::memcpy(undo_plane(state, state->undo, n, true), undo_plane(state, state->data, n, false),
                static_cast<size_t>(state->buffer_plane_size));
}

// Exchanging instead of copying back makes a second Undo restore what the first one removed. It
// relies on planes being the same as at the save, since the mask's place in the undo buffer
// depends on it.
void iconed_swap_undo(ICONED_STATE *state) {
  if (!state->undo) return;
  for (int n = 0; n < undo_planes(state); ++n) {
    uint8_t *a = undo_plane(state, state->undo, n, true), *b = undo_plane(state, state->data, n, false);
    for (int32_t i = 0; i < state->buffer_plane_size; ++i) {
      uint8_t t = a[i];
      a[i] = b[i];
      b[i] = t;
    }
  }
}

void iconed_modified_store(ICONED_STATE *state, int value) {
  // The first value stays until modified is 0 again, so it tells what kind of change came first,
  // not the latest.
  if (!state->modified) state->modified = static_cast<int16_t>(value);
}

// Rebuilds the whole tree from the current size, place and text. Only the selected state of the
// two objects survives, so it is read out before the nodes are cleared.
void iconed_preview_layout(ICONED_STATE *state) {
  OBJ_NODE *p = state->preview;
  uint16_t selected[ICONED_PREVIEW_NODES];
  for (int n = 0; n < ICONED_PREVIEW_NODES; ++n) selected[n] = p[n].ob_state & OS_SELECTED;
  std::memset(p, 0, sizeof state->preview);
  for (int n = 0; n < ICONED_PREVIEW_NODES; ++n) {
    // A node alone is a ring of one, the form link_child keeps for siblings.
    p[n].next = p[n].prev = &p[n];
    p[n].owner = state->entry;
    p[n].file_row = -1;
  }
  // The extent counts from the object's origin, so the image's offset is included. For an icon it
  // grows to hold the text and 6 x 8 pixels at the character; the character's position counts from
  // the image, the text's from the object.
  int w = state->x + state->width, h = state->y + state->height;
  if (const ICONBLK *icon = iconed_icon_part(state)) {
    if (icon->ib_xtext + icon->ib_wtext > w) w = icon->ib_xtext + icon->ib_wtext;
    if (state->x + icon->ib_xchar + 6 > w) w = state->x + icon->ib_xchar + 6;
    if (icon->ib_ytext + icon->ib_htext > h) h = icon->ib_ytext + icon->ib_htext;
    if (state->y + icon->ib_ychar + 8 > h) h = state->y + icon->ib_ychar + 8;
  }
  // The extra 4 leaves 2 pixels on each side of the object. With w = 72 and h = 40 the root is 152
  // x 44, and the right box starts at x = 76.
  set_node(&p[ICONED_PREVIEW_ROOT], G_BOX, 0, 0, 2 * (w + 4), h + 4, PREVIEW_ROOT_SPEC);
  set_node(&p[ICONED_PREVIEW_LEFT], G_BOX, 0, 0, w + 4, h + 4, PREVIEW_LEFT_SPEC);
  set_node(&p[ICONED_PREVIEW_RIGHT], G_BOX, w + 4, 0, w + 4, h + 4,
           scr_num_colors() < 3 ? PREVIEW_RIGHT_GREY : PREVIEW_RIGHT_GREEN);
  for (int n : {int(ICONED_PREVIEW_OBJECT), int(ICONED_PREVIEW_SECOND)}) {
    set_node(&p[n], state->type, 2, 2, w, h, 0);
    p[n].ob_flags = OF_SELECTABLE;
    p[n].ob_state = selected[n];
  }
  link_child(&p[ICONED_PREVIEW_ROOT], &p[ICONED_PREVIEW_LEFT]);
  link_child(&p[ICONED_PREVIEW_ROOT], &p[ICONED_PREVIEW_RIGHT]);
  link_child(&p[ICONED_PREVIEW_LEFT], &p[ICONED_PREVIEW_OBJECT]);
  link_child(&p[ICONED_PREVIEW_RIGHT], &p[ICONED_PREVIEW_SECOND]);
  iconed_preview_spec(state);
  // A hidden preview has height 0 and must stay hidden, so only a strip already shown takes the
  // new height.
  if (state->preview_height) state->preview_height = p[ICONED_PREVIEW_ROOT].ob_height;
}

// Points both preview objects at what is to be drawn. For a colour icon that is the preview's own
// icon, with block pointers borrowed from the spec copy; run it again whenever those blocks are
// replaced.
void iconed_preview_spec(ICONED_STATE *state) {
  OBSPEC shown;
  shown.index = reinterpret_cast<intptr_t>(state->spec);
  if (state->type == G_CICON) {
    CICONBLK *icon = static_cast<CICONBLK *>(state->spec);
    state->preview_icon.monoblk.ib_pdata = icon->monoblk.ib_pdata;
    state->preview_icon.monoblk.ib_pmask = icon->monoblk.ib_pmask;
    state->preview_icon.monoblk.ib_ptext = icon->monoblk.ib_ptext;
    // Starts with no resolution, so the icon part is shown if none is found for the current plane
    // count.
    state->preview_icon.mainlist = nullptr;
    if (CICON *res = cicon_find_planes(icon->mainlist, state->planes)) {
      state->preview_resolution = *res;
      state->preview_resolution.next_res = nullptr;
      // One plane without a selected image shows the icon part.
      if (state->planes != 1 || res->sel_data) state->preview_icon.mainlist = &state->preview_resolution;
    }
    shown.ciconblk = &state->preview_icon;
  }
  state->preview[ICONED_PREVIEW_OBJECT].spec = shown;
  state->preview[ICONED_PREVIEW_SECOND].spec = shown;
}

// Must run again whenever planes changes, as it does in iconed_planes_switch. Only the states kept
// for this window are changed, nothing is drawn.
void iconed_plane_buttons(ICONED_STATE *state) {
  if (state->type != G_CICON) return;
  const CICON *list = static_cast<CICONBLK *>(state->spec)->mainlist;
  auto disable = [state](int object, bool off) {
    if (off)
      state->tool_states[object] |= OS_DISABLED;
    else
      state->tool_states[object] &= static_cast<uint16_t>(~OS_DISABLED);
  };
  disable(TB_MORE_PLANES, cicon_next_planes(list, state->planes) == 0);
  disable(TB_FEWER_PLANES, state->planes <= 1);
}

// Loads the other resolution over the working buffer without storing the old one; a caller that
// wants to keep the drawing calls iconed_store first.
void iconed_planes_switch(ICONED_STATE *state, int n) {
  if (state->type != G_CICON) return;
  CICONBLK *icon = static_cast<CICONBLK *>(state->spec);
  if (n != state->planes) {
    state->has_selected = 0;
    if (CICON *res = cicon_find_planes(icon->mainlist, n)) {
      state->has_selected = res->sel_data != nullptr;
      state->preview_resolution = *res;
      state->preview_resolution.next_res = nullptr;
    }
    // Settled before the load, which chooses between normal and selected images by selected_mode.
    // The button and both preview objects lose their selection along with it.
    if (state->selected_mode && !state->has_selected) {
      state->selected_mode = 0;
      state->tool_states[TB_SELECTED] &= static_cast<uint16_t>(~OS_SELECTED);
      state->preview[ICONED_PREVIEW_OBJECT].ob_state &= static_cast<uint16_t>(~OS_SELECTED);
      state->preview[ICONED_PREVIEW_SECOND].ob_state &= static_cast<uint16_t>(~OS_SELECTED);
    }
  }
  // The load, the buttons and the undo copy below all read planes, so it is set ahead of them.
  state->planes = static_cast<int16_t>(n);
  iconed_load(state, state->spec);
  iconed_plane_buttons(state);
  if (n == 1)
    state->pen_colour = state->data_colour;
  else if (state->pen_colour >= (1 << n))
    state->pen_colour = static_cast<int16_t>((1 << n) - 1);
  // The undo copy of another resolution would bring its pixels into this one: Undo starts
  // afresh with what was loaded.
  iconed_save_undo(state);
}

// The result points into the spec copy, so it is valid only as long as that copy is, and writes
// through it change the copy.
ICONBLK *iconed_icon_part(ICONED_STATE *state) {
  if (!state->spec) return nullptr;
  if (state->type == G_ICON) return static_cast<ICONBLK *>(state->spec);
  if (state->type == G_CICON) return &static_cast<CICONBLK *>(state->spec)->monoblk;
  return nullptr;
}

const ICONBLK *iconed_icon_part(const ICONED_STATE *state) {
  // The cast only reuses the search above, which writes nothing to the state.
  return iconed_icon_part(const_cast<ICONED_STATE *>(state));
}

void iconed_free_spec(int type, void *spec) {
  if (!spec) return;
  switch (type) {
    case G_ICON: obspec_free_iconblk(static_cast<ICONBLK *>(spec)); break;
    case G_CICON: obspec_free_ciconblk(static_cast<CICONBLK *>(spec)); break;
    // Any type but the two icon kinds ends here; in this editor that is the BITBLK of a G_IMAGE.
    default: obspec_free_str_pair(spec); break;
  }
}

// The spec goes first, while its type can still be read from the state. The preview's icon and
// resolution only borrow blocks of the spec and need no freeing; entry, node and window are left
// alone.
void iconed_free(ICONED_STATE *state) {
  if (!state) return;
  iconed_free_spec(state->type, state->spec);
  mem_free(state->data);
  mem_free(state->undo);
  mem_free(state);
}
