// The pixel editor's commands as rows of the menu-command table, the tool box mirrored to
// them, the keys, and the picture entries of the menus.
#include "editor/icons/iconed_commands.h"

#include <cstring>
#include <vector>

#include "editor/core/doc_windows.h"
#include "editor/core/editor_upcalls.h"
#include "editor/core/menu_commands.h"
#include "editor/core/safety.h"
#include "editor/core/winpos.h"
#include "editor/icons/cicon_planes.h"
#include "editor/icons/icn_file.h"
#include "editor/icons/iconed_draw.h"
#include "editor/icons/iconed_pixels.h"
#include "editor/icons/iconed_state.h"
#include "editor/icons/iconed_window.h"
#include "editor/icons/modules/iconed_module.h"
#include "editor/icons/pic_window.h"
#include "gem/desktop/desk.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlg_input.h"
#include "gem/objects/alert.h"
#include "gem/objects/cicon.h"
#include "gem/objects/obj_find.h"
#include "gem/vdi/settings.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/evt_record.h"
#include "gem/window/fsel.h"
#include "gem/window/menu_bar.h"
#include "gem/window/menu_items.h"
#include "gem/window/win_close.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "resource/doc.h"
#include "resource/doc_lists.h"
#include "resource/spec.h"
#include "support/img.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

// The preview switch is the twelfth value of the parts setting.
const int PREVIEW_SLOT = 11;
// Compared with the event's whole key word in iconed_wc_key, so an event whose key differs in any
// bit is not taken as undo.
const int UNDO_KEY = 0x6100;
// The bounds are inclusive and run_zoom steps by 2: from an odd cell size both ends are reached
// (3, 5, ... 47), from an even one the range is 4 to 46.
const int ZOOM_LEAST = 3, ZOOM_MOST = 47;
// iconed_update_picture_lists finds the items as IM_PICTURE1 + n, so the picture items must be
// consecutive in the menu. Their table rows carry the same n, 0 to 9, as value.
const int PICTURE_ITEMS = 10;

// Accepts null, and tells a window that is shown from a record that merely still exists.
bool is_open(const WINDOW_RECORD *window) { return window && window->open_count > 0; }

// Takes a const void pointer because the rules of the command table receive their window that way.
ICONED_STATE *state_of(const void *window) { return iconed_state_of(static_cast<const WINDOW_RECORD *>(window)); }

bool is_icon(const ICONED_STATE *s) { return s->type == G_ICON || s->type == G_CICON; }
bool is_cicon(const ICONED_STATE *s) { return s->type == G_CICON; }
// A colour icon shown at one plane does not count as colour here. This keeps run_delete_icon away
// from the one-plane version and makes the palette treat it as black and white.
bool is_colour(const ICONED_STATE *s) { return s->type == G_CICON && s->planes > 1; }
// The cast holds only when is_cicon is true; callers test that first, since spec points to another
// structure for the other types.
CICONBLK *cicon_of(ICONED_STATE *s) { return static_cast<CICONBLK *>(s->spec); }

RSC_DOC *doc_of(const ICONED_STATE *s) { return s->entry ? s->entry->doc : nullptr; }
bool doc_palette(const ICONED_STATE *s) { return doc_of(s) && doc_has_palette(doc_of(s)); }

// Alert 7 unless Expert mode skips the question: 1 go on.
bool lose_changes_agreed(void) {
  return settings.safety == PROTECTION_EXPERT || iconed_alert(ICONED_LOSE_CHANGES) == 1;
}

// The document's own object, as the copy was taken from it.
void *original_spec(const WINDOW_RECORD *window, const ICONED_STATE *s) {
  // Free images and mouse forms hang on the entry itself; other kinds of window edit an object of
  // a tree, whose spec holds the pointer. Null when the entry or the node is missing, and callers
  // must test for it.
  if (window->id == WINDOW_KIND_FREE_IMAGE || window->id == WINDOW_KIND_MOUSE)
    return s->entry ? s->entry->data.image : nullptr;
  return s->node ? reinterpret_cast<void *>(s->node->spec.index) : nullptr;
}

// The document's colour icon has the bitmap of the current resolution and mode.
bool original_has_resolution(const WINDOW_RECORD *window, ICONED_STATE *s) {
  // Valid only for colour icons, so run_restore and restorable ask is_cicon before they call this.
  CICONBLK *original = static_cast<CICONBLK *>(original_spec(window, s));
  if (!original) return false;
  // Two things can be absent: the slot for this plane count and mode, or the block the slot should
  // point to. Either one means there is nothing to restore from.
  uint8_t **data = cicon_plane_data(original, s->planes, s->selected_mode);
  return data && *data;
}

void redraw_work(WINDOW_RECORD *window) {
  if (!is_open(window)) return;
  // The layout is brought up to date before the drawing, because callers have just changed the
  // preview, the scroll position or the document size.
  win_work_layout(window);
  win_redraw_work(window);
}

// The planes a whole-image command works on in the plane mode: the data planes, the mask, or
// both (images always their data planes).
struct PLANE_SET {
  // Room for eight data planes and the mask. The pointers lead into the editor's buffer and are
  // not owned by the set.
  uint8_t *planes[9];
  int count;
};

PLANE_SET planes_of(const ICONED_STATE *s) {
  PLANE_SET set = {{}, 0};
  // Without a mask the stored plane mode is ignored and the data planes are taken, so an image
  // never ends up with an empty set. With four planes and a mask, IM_BOTH gives five pointers, the
  // mask last, and IM_MASK gives one.
  int mode = s->mask ? s->plane_mode : int(IM_DATA);
  if (mode != IM_MASK)
    for (int p = 0; p < s->planes; ++p)
      set.planes[set.count++] = s->data + static_cast<int64_t>(p) * s->buffer_plane_size;
  if (mode != IM_DATA && s->mask) set.planes[set.count++] = s->mask;
  return set;
}

// Mirrors the eight pixels of a byte by swapping halves, then pairs, then neighbours: 0x01 becomes
// 0x10, then 0x40, then 0x80.
uint8_t reverse_bits(uint8_t b) {
  b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// Every row of a plane ORed with itself shifted one pixel left and right, then with the rows
// above and below: one pixel more in all eight directions.
void dilate(uint8_t *plane, int32_t line, int rows) {
  // The shifts read from a copy. Done in place, a pixel just set in one byte would be picked up by
  // the next and spread further than one step.
  std::vector<uint8_t> copy(plane, plane + static_cast<size_t>(line) * rows);
  for (int y = 0; y < rows; ++y) {
    const uint8_t *from = copy.data() + static_cast<size_t>(y) * line;
    uint8_t *to = plane + static_cast<size_t>(y) * line;
    for (int32_t i = 0; i < line; ++i) {
      // Bit 7 is the leftmost pixel, so a shift to the left takes in bit 7 of the next byte and a
      // shift to the right takes in bit 0 of the one before. The bytes 0x01 0x00 become 0x03 0x80.
      // At the row's ends zeros come in; nothing wraps round.
      uint8_t left = static_cast<uint8_t>(from[i] << 1 | (i + 1 < line ? from[i + 1] >> 7 : 0));
      uint8_t right = static_cast<uint8_t>(from[i] >> 1 | (i > 0 ? from[i - 1] << 7 : 0));
      to[i] = static_cast<uint8_t>(from[i] | left | right);
    }
  }
  // The second pass starts from the widened rows, which is what fills the diagonals: one pixel
  // becomes a row of three, then a block of three by three. The fresh copy keeps a row from being
  // carried down through all the rows below it.
  copy.assign(plane, plane + static_cast<size_t>(line) * rows);
  for (int y = 0; y < rows; ++y) {
    uint8_t *to = plane + static_cast<size_t>(y) * line;
    const uint8_t *row = copy.data() + static_cast<size_t>(y) * line;
    for (int32_t i = 0; i < line; ++i) {
      uint8_t value = row[i];
      // The first row has none above it and the last none below, so these tests keep the reads
      // inside the copy.
      if (y > 0) value |= row[i - line];
      if (y + 1 < rows) value |= row[i + line];
      to[i] = value;
    }
  }
}

// The leftmost pixel is kept before the loop overwrites it and comes back in at the right end.
// Going upwards, each byte still finds its right neighbour unchanged: 0x80 0x01 becomes 0x00 0x03.
void rotate_row_left(uint8_t *row, int32_t line) {
  uint8_t first = row[0] >> 7;
  for (int32_t i = 0; i < line; ++i)
    row[i] = static_cast<uint8_t>(row[i] << 1 | (i + 1 < line ? row[i + 1] >> 7 : first));
}

// The mirror of rotate_row_left: it runs from the last byte to the first so that each byte finds
// its left neighbour unchanged. 0x80 0x01 becomes 0xC0 0x00. The line must have at least one byte,
// as row[line - 1] is read at once.
void rotate_row_right(uint8_t *row, int32_t line) {
  uint8_t last = static_cast<uint8_t>(row[line - 1] << 7);
  for (int32_t i = line - 1; i >= 0; --i) row[i] = static_cast<uint8_t>(row[i] >> 1 | (i > 0 ? row[i - 1] << 7 : last));
}

// Moves the rows of a plane by one and brings the row pushed out back at the other end. With fewer
// than two rows there is nothing to move.
void rotate_rows(uint8_t *plane, int32_t line, int rows, bool up) {
  if (rows < 2) return;
  uint8_t *kept = static_cast<uint8_t *>(mem_alloc(line));
  // All rows but the one that comes round. Source and destination overlap from three rows on,
  // hence memmove.
  size_t bytes = static_cast<size_t>(line) * (rows - 1);
  uint8_t *first = plane, *last = plane + static_cast<size_t>(line) * (rows - 1);
  if (up) {
    if (kept) std::memcpy(kept, first, line);
    std::memmove(first, first + line, bytes);
    // Without room for the row that comes round, it comes back empty.
    if (kept)
      std::memcpy(last, kept, line);
    else
      std::memset(last, 0, line);
  } else {
    if (kept) std::memcpy(kept, last, line);
    std::memmove(first + line, first, bytes);
    if (kept)
      std::memcpy(first, kept, line);
    else
      std::memset(first, 0, line);
  }
  mem_free(kept);
}

// The whole-image commands: an undo copy, the change, everything drawn again.
typedef void (*IMAGE_OP)(ICONED_STATE *s);

// Works on entire buffer planes, including the part outside the icon's width and height. The flips
// and op_disable, by contrast, stay inside the icon.
void op_clear(ICONED_STATE *s) {
  PLANE_SET set = planes_of(s);
  for (int i = 0; i < set.count; ++i) std::memset(set.planes[i], 0, s->buffer_plane_size);
}

// Like op_clear this covers the whole buffer plane, so pixels beyond the icon's present size are
// inverted with the rest.
void op_invert(ICONED_STATE *s) {
  PLANE_SET set = planes_of(s);
  for (int i = 0; i < set.count; ++i)
    for (int32_t b = 0; b < s->buffer_plane_size; ++b) set.planes[i][b] = static_cast<uint8_t>(~set.planes[i][b]);
}

// Does not ask for the plane mode. With a mask, plane 0 of the data is merged into the mask and
// the mask grows by one pixel all round, while the data stays as it is. Without a mask, plane 0 of
// the data grows itself.
void op_blue(ICONED_STATE *s) {
  if (s->mask) {
    for (int32_t b = 0; b < s->buffer_plane_size; ++b) s->mask[b] |= s->data[b];
    dilate(s->mask, s->line_bytes, s->buffer_rows);
  } else {
    dilate(s->data, s->line_bytes, s->buffer_rows);
  }
}

void op_flip_h(ICONED_STATE *s) {
  PLANE_SET set = planes_of(s);
  // Bytes of the icon's own row, not of the buffer row: the mirror axis is the middle of the icon
  // even when the buffer is wider.
  int32_t bytes = s->width / 8;
  for (int i = 0; i < set.count; ++i)
    for (int y = 0; y < s->height; ++y) {
      uint8_t *row = set.planes[i] + static_cast<int64_t>(y) * s->line_bytes;
      // Swaps bytes from both ends inwards, each with its bits reversed: 0x01 0x00 becomes 0x00
      // 0x80. The test is a <= b so that a single middle byte is reversed too; both stores then
      // write the same value.
      for (int32_t a = 0, b = bytes - 1; a <= b; ++a, --b) {
        uint8_t left = reverse_bits(row[a]), right = reverse_bits(row[b]);
        row[a] = right;
        row[b] = left;
      }
    }
}

// Swaps rows from the top and the bottom inwards, within the icon's size. The middle row of an odd
// height stays: with 5 rows, 0 and 4 change places, then 1 and 3.
void op_flip_v(ICONED_STATE *s) {
  PLANE_SET set = planes_of(s);
  int32_t bytes = s->width / 8;
  for (int i = 0; i < set.count; ++i)
    for (int y = 0; y < s->height / 2; ++y) {
      uint8_t *a = set.planes[i] + static_cast<int64_t>(y) * s->line_bytes;
      uint8_t *b = set.planes[i] + static_cast<int64_t>(s->height - 1 - y) * s->line_bytes;
      for (int32_t n = 0; n < bytes; ++n) {
        uint8_t t = a[n];
        a[n] = b[n];
        b[n] = t;
      }
    }
}

void op_disable(ICONED_STATE *s) {
  PLANE_SET set = planes_of(s);
  int32_t bytes = s->width / 8;
  for (int i = 0; i < set.count; ++i)
    for (int y = 0; y < s->height; ++y) {
      uint8_t *row = set.planes[i] + static_cast<int64_t>(y) * s->line_bytes;
      // The two patterns alternate by row and give a chequered result: even rows keep pixels 1, 3,
      // 5 and 7 of each byte, odd rows keep 0, 2, 4 and 6. A second run changes nothing more.
      uint8_t dots = (y & 1) ? 0xAA : 0x55;
      for (int32_t n = 0; n < bytes; ++n) row[n] &= dots;
    }
}

// Rotates the full buffer rows, so a pixel that leaves on the left comes back at the right end of
// the buffer, which may lie outside the icon. A move to the right brings it back.
void op_move_left(ICONED_STATE *s) {
  PLANE_SET set = planes_of(s);
  for (int i = 0; i < set.count; ++i)
    for (int y = 0; y < s->buffer_rows; ++y)
      rotate_row_left(set.planes[i] + static_cast<int64_t>(y) * s->line_bytes, s->line_bytes);
}

void op_move_right(ICONED_STATE *s) {
  PLANE_SET set = planes_of(s);
  for (int i = 0; i < set.count; ++i)
    for (int y = 0; y < s->buffer_rows; ++y)
      rotate_row_right(set.planes[i] + static_cast<int64_t>(y) * s->line_bytes, s->line_bytes);
}

// Rotates through all rows of the buffer, not just the icon's height, as the sideways moves do
// with its width.
void op_move_up(ICONED_STATE *s) {
  PLANE_SET set = planes_of(s);
  for (int i = 0; i < set.count; ++i) rotate_rows(set.planes[i], s->line_bytes, s->buffer_rows, true);
}

void op_move_down(ICONED_STATE *s) {
  PLANE_SET set = planes_of(s);
  for (int i = 0; i < set.count; ++i) rotate_rows(set.planes[i], s->line_bytes, s->buffer_rows, false);
}

// Pairs a menu item with its change to the buffer. An item whose command row names run_image_op
// needs an entry here too; without one run_image_op does nothing.
struct IMAGE_COMMAND {
  int16_t item;
  IMAGE_OP op;
};
// clang-format off
const IMAGE_COMMAND image_commands[] = {
    {IM_CLEAR, op_clear},        {IM_BLUE, op_blue},           {IM_INVERT, op_invert},
    {IM_FLIP_H, op_flip_h},      {IM_FLIP_V, op_flip_v},       {IM_DISABLE, op_disable},
    {IM_MOVE_LEFT, op_move_left}, {IM_MOVE_RIGHT, op_move_right}, {IM_MOVE_UP, op_move_up},
    {IM_MOVE_DOWN, op_move_down},
};
// clang-format on

// The event of the command being run (its pointer for the palette), the tool-box object it
// came from.
EVT_RECORD *running_event = nullptr;
// Set just before run_object is called for item 0 and read there. Commands from the menu table
// leave it alone, so outside that call it holds an old value.
int running_object = 0;

// Handlers.

int run_load_icon(WINDOW_RECORD *window, const MENU_COMMAND *) {
  icn_load_command(window);
  return 1;
}

int run_save_icon(WINDOW_RECORD *window, const MENU_COMMAND *) {
  icn_save_command(window);
  return 1;
}

int run_cancel(WINDOW_RECORD *window, const MENU_COMMAND *) {
  ICONED_STATE *s = iconed_state_of(window);
  if (s->modified && !lose_changes_agreed()) return 1;
  // The state s may be gone after the close, so nothing below reads it.
  win_close(window, ICONED_CLOSE_CANCEL);
  // The close need not have happened, so the answer is taken from the window: 0 tells the callers
  // that it is no longer open.
  return is_open(window) ? 1 : 0;
}

// Asks nothing, unlike run_cancel, since the close reason asks for the changes to be kept.
int run_save(WINDOW_RECORD *window, const MENU_COMMAND *) {
  win_close(window, ICONED_CLOSE_SAVE);
  return is_open(window) ? 1 : 0;
}

// Null when there is no n-th picture on the desktop; with_picture turns that into a disabled menu
// item.
DESK_GROUP *picture_icon(int n) { return desk_icon_at(DESK_PICTURE, n); }

int run_picture(WINDOW_RECORD *, const MENU_COMMAND *row) {
  if (DESK_GROUP *icon = picture_icon(row->value)) pic_open_window(icon);
  return 1;
}

// The folder and pattern the picture selector starts from, kept for the program's run.
char picture_pattern[PATH_MAX_LEN] = "*.*";

// A chosen picture file becomes a selected desktop icon and its window opens.
int run_load_picture(WINDOW_RECORD *, const MENU_COMMAND *) {
  char chosen[PATH_MAX_LEN];
  // The selector works on a copy, so that cancelling it leaves the remembered folder and pattern
  // as they were.
  str_lcopy(chosen, sizeof chosen, picture_pattern);
  if (!fsel_input(chosen, FSEL_NAME_REQUIRED, iconed_module_string(ICONED_LOADING_PICTURE), nullptr, nullptr)) return 1;
  str_lcopy(picture_pattern, sizeof picture_pattern, chosen);
  // Adding the icon can fail; then no window opens, but the picture lists below are still brought
  // up to date.
  if (DESK_GROUP *icon = editor_upcalls.picture_icon_add(chosen)) {
    desk_select_icon(icon->first, 0, 0);
    pic_open_window(icon);
  }
  iconed_update_picture_lists();
  return 1;
}

int run_preview(WINDOW_RECORD *window, const MENU_COMMAND *) {
  ICONED_STATE *s = iconed_state_of(window);
  // A height of 0 means the preview is hidden. Showing it takes the height from the preview tree's
  // root, so shows_preview needs no flag of its own.
  s->preview_height = s->preview_height ? 0 : s->preview[ICONED_PREVIEW_ROOT].ob_height;
  settings.parts[PREVIEW_SLOT] = !settings.parts[PREVIEW_SLOT];
  // The edited buffer is stored first, and only then are the preview's objects pointed at the
  // image. run_restore keeps the same order.
  iconed_store(s);
  iconed_preview_spec(s);
  redraw_work(window);
  return 1;
}

int run_plane_mode(WINDOW_RECORD *window, const MENU_COMMAND *row) {
  ICONED_STATE *s = iconed_state_of(window);
  // The row for IM_DATA is enabled for images too, but they have no mask and therefore no mode to
  // change.
  if (!is_icon(s)) return 1;
  // The mode is stored as the number of its menu item, which is what planes_of and is_plane_mode
  // compare with.
  s->plane_mode = static_cast<int16_t>(row->command);
  redraw_work(window);
  return 1;
}

int run_tool(WINDOW_RECORD *window, const MENU_COMMAND *row) {
  ICONED_STATE *s = iconed_state_of(window);
  int previous = s->tool;
  s->tool = static_cast<int16_t>(row->command);
  // The text tool marks a rectangle of 32000 by 32000 from the origin in place of the icon's own,
  // and draws the work area again. The other tools mark the icon and need the redraw only when
  // they take over from the text tool.
  if (s->tool == IM_TEXT) {
    s->marked = GRECT{0, 0, 32000, 32000};
    redraw_work(window);
    return 1;
  }
  s->marked = GRECT{s->x, s->y, s->width, s->height};
  if (previous == IM_TEXT) redraw_work(window);
  return 1;
}

// Takes size, position, text placement and pixels back from the document's object. Each reason to
// refuse is tested before the first change, so a refusal leaves the editor and its undo copy
// alone.
int run_restore(WINDOW_RECORD *window, const MENU_COMMAND *) {
  ICONED_STATE *s = iconed_state_of(window);
  if (is_cicon(s) && !original_has_resolution(window, s)) return 1;
  // The plane count doubles as the flag for changed pixels: 1, 2, 4 and 8 are separate bits, so
  // each resolution of a colour icon has its own. With neither this bit nor the geometry bit set
  // there is nothing to take back.
  if (!(s->modified & (s->planes | ICONED_CHANGED_GEOMETRY))) return 1;
  if (!lose_changes_agreed()) return 1;
  void *original = original_spec(window, s);
  if (!original) return 1;
  // Saved before the size fields change, and only once it is certain that the restore will go
  // ahead.
  iconed_save_undo(s);
  s->width = s->opening_width;
  s->height = s->opening_height;
  // Bytes of one plane without gaps between the rows: an icon of 32 by 32 pixels gives 4 * 32 =
  // 128.
  s->image_plane_size = s->width / 8 * s->height;
  if (s->type == G_IMAGE) {
    const BITBLK *image = static_cast<const BITBLK *>(original);
    s->x = image->bi_x;
    s->y = image->bi_y;
  } else {
    // A colour icon keeps its position and texts in the monochrome part, shared by its
    // resolutions, so both icon types can be read through one ICONBLK.
    const ICONBLK *from =
        s->type == G_ICON ? static_cast<const ICONBLK *>(original) : &static_cast<const CICONBLK *>(original)->monoblk;
    ICONBLK *to = iconed_icon_part(s);
    s->x = from->ib_xicon;
    s->y = from->ib_yicon;
    to->ib_xchar = from->ib_xchar;
    to->ib_ychar = from->ib_ychar;
    to->ib_xtext = from->ib_xtext;
    to->ib_ytext = from->ib_ytext;
  }
  // The size fields already hold the opening values when the pixels are loaded from the original.
  iconed_load(s, original);
  if (s->preview_height) {
    iconed_store(s);
    iconed_preview_layout(s);
    iconed_preview_spec(s);
  }
  s->marked = s->tool == IM_TEXT ? GRECT{0, 0, 32000, 32000} : GRECT{s->x, s->y, s->width, s->height};
  iconed_set_doc_size(window, s);
  redraw_work(window);
  // Clears the flag of this plane count alone; changes to other resolutions and the geometry flag
  // remain. At four planes 0x16 becomes 0x12. The title is set afterwards, from the new flags.
  s->modified = static_cast<int16_t>(s->modified & ~s->planes);
  iconed_set_title(window);
  return 1;
}

int run_undo(WINDOW_RECORD *window, const MENU_COMMAND *) {
  ICONED_STATE *s = iconed_state_of(window);
  if (!s->undo) return 1;
  // Buffer and undo copy change places, so a second undo brings the change back. The image is
  // marked as modified in both directions.
  iconed_swap_undo(s);
  iconed_mark_modified(window, s, s->planes, 1);
  redraw_work(window);
  return 1;
}

int run_set(WINDOW_RECORD *window, const MENU_COMMAND *) {
  ICONED_STATE *s = iconed_state_of(window);
  s->pen_mode = IM_SET;
  // In a colour icon pen 0 is the colour of Reset, so Set falls back to 1 when no other colour was
  // chosen and otherwise keeps the pen. This lets palette_click choose a colour first and then run
  // Set.
  if (is_cicon(s))
    iconed_set_pen(window, s, s->pen_colour ? s->pen_colour : 1);
  else
    iconed_set_pen(window, s, s->data_colour ? 1 : 0);
  return 1;
}

int run_reset(WINDOW_RECORD *window, const MENU_COMMAND *) {
  ICONED_STATE *s = iconed_state_of(window);
  s->pen_mode = IM_RESET;
  iconed_set_pen(window, s, 0);
  return 1;
}

// Leaves the pen colour alone; Set and Reset both choose one.
int run_change(WINDOW_RECORD *window, const MENU_COMMAND *) {
  iconed_state_of(window)->pen_mode = IM_CHANGE;
  return 1;
}

int run_image_op(WINDOW_RECORD *window, const MENU_COMMAND *row) {
  ICONED_STATE *s = iconed_state_of(window);
  for (const IMAGE_COMMAND &command : image_commands)
    if (command.item == row->command) {
      // The undo copy must be taken before the operation, which changes the buffer in place.
      iconed_save_undo(s);
      command.op(s);
      iconed_redraw_changed(window, s);
    }
  return 1;
}

int run_zoom(WINDOW_RECORD *window, const MENU_COMMAND *row) {
  ICONED_STATE *s = iconed_state_of(window);
  int cell = s->cell + row->value;
  // A step past either limit is refused as a whole and not cut to the limit, so scroll position
  // and cell size stay as they are.
  if (cell < ZOOM_LEAST || cell > ZOOM_MOST) return 1;
  // The scroll position is turned into whole image pixels with the old step and back with the new
  // one, so the same pixel stays at the top left. With steps of 8 and then 10, scroll_x 40 is
  // column 5 and becomes 50. The old step must be read before s->cell changes.
  int old_step = iconed_step(s);
  int32_t column = window->scroll_x / old_step, line = window->scroll_y / old_step;
  s->cell = static_cast<int16_t>(cell);
  // The cell size is also kept outside this window's state.
  iconed_zoom = s->cell;
  int step = iconed_step(s);
  window->scroll_x = column * step;
  window->scroll_y = line * step;
  iconed_set_doc_size(window, s);
  redraw_work(window);
  return 1;
}

// The palette: the colour under the pointer, then Set or Reset as the colour is the mask's.
void palette_click(WINDOW_RECORD *window, ICONED_STATE *s) {
  // The hit test needs the pointer position of the event and the tool tree's layout, so without
  // either of them the click is dropped.
  if (!running_event || !window->tool_tree) return;
  GRECT palette;
  obj_rect(window->tool_tree, TB_PALETTE, &palette);
  // The event's position is made relative to the window's workstation origin before it is compared
  // with the palette's rectangle.
  int x = running_event->x - window->ws->origin_x, y = running_event->y - window->ws->origin_y;
  int cell = iconed_palette_hit(s, &palette, x, y);
  // Outside colour icons there are two pens only: cell 0 gives 0 and every other cell gives 1.
  iconed_set_pen(window, s, is_colour(s) ? cell : cell ? 1 : 0);
  int reset_colour = is_colour(s) ? 0 : s->mask_colour;
  // A copy with one click, because iconed_menu_to_tools ignores events with any other click count
  // and the caller's event should not change. The nested command also sets running_event back to
  // null, so nothing after it may use that pointer.
  EVT_RECORD event = *running_event;
  event.clicks = 1;
  // Goes by way of the tool box and does not call run_set directly, so that the Set or Reset
  // button is shown as selected as well.
  iconed_menu_to_tools(window, &event, s->pen_colour == reset_colour ? IM_RESET : IM_SET);
}

void step_planes(WINDOW_RECORD *window, ICONED_STATE *s, bool up) {
  // The buffer is stored in the icon before another resolution is loaded over it; if that fails
  // the step is not made.
  if (!is_cicon(s) || !iconed_store(s)) return;
  const CICON *list = cicon_of(s)->mainlist;
  int planes = up ? cicon_next_planes(list, s->planes) : cicon_previous_planes(list, s->planes);
  // No resolution lies further in this direction, so the present one stays.
  if (planes <= 0) return;
  iconed_set_planes(window, s, planes);
  iconed_refresh_preview(window, s);
  redraw_work(window);
}

int run_object(WINDOW_RECORD *window, const MENU_COMMAND *) {
  ICONED_STATE *s = iconed_state_of(window);
  // Handles the objects that tool_items gives item 0. TB_PEN_COLOUR is among them but has no
  // action, so a click on it ends in the default case.
  switch (running_object) {
    case TB_PALETTE: palette_click(window, s); break;
    case TB_MORE_PLANES: step_planes(window, s, true); break;
    case TB_FEWER_PLANES: step_planes(window, s, false); break;
    default: break;
  }
  return 1;
}

int16_t new_icon_filter(DLG_STATE *state, int object) {
  int n = object & 0x7FFF;
  // Answered before the tree is indexed below, since this value stands for no object.
  if (object == DLG_EXIT_NONE) return 0;
  return (state->tree[n].ob_flags & OF_EXIT) ? 0 : -2;
}

// The plane counts of the New Icon dialog's radio buttons.
struct NEW_ICON_CHOICE {
  // The counts are powers of two, so each is also its own bit in the mask of resolutions already
  // present.
  int16_t object, planes;
};
const NEW_ICON_CHOICE new_icon_choices[] = {{NI_PLANES1, 1}, {NI_PLANES2, 2}, {NI_PLANES4, 4}, {NI_PLANES8, 8}};

// The plane count chosen in the dialog, 0 when it was cancelled.
int ask_new_planes(const ICONED_STATE *s, int present) {
  OBJECT *tree = iconed_module_tree(ICONED_NEW_ICON);
  if (!tree) return 0;
  for (const NEW_ICON_CHOICE &c : new_icon_choices) {
    OBJECT &button = tree[c.object];
    // The tree keeps its button states from one use to the next, so both are cleared before this
    // icon's are set. With present equal to 5, the buttons for 1 and 4 planes are disabled.
    button.ob_state = static_cast<uint16_t>(button.ob_state & ~(OS_SELECTED | OS_DISABLED));
    if (c.planes == s->planes) button.ob_state |= OS_SELECTED;
    if (present & c.planes) button.ob_state |= OS_DISABLED;
  }
  DLG_STATE dialog;
  dlg_state_init(&dialog, tree, 0, nullptr, nullptr);
  dialog.filter = new_icon_filter;
  dialog.cancel_object = NI_CANCEL;
  int exit = dlg_run(&dialog);
  // The high bit is taken off before the exit object is compared with the OK button.
  if (exit == DLG_EXIT_NONE || (exit & 0x7FFF) != NI_OK) return 0;
  for (const NEW_ICON_CHOICE &c : new_icon_choices)
    if (tree[c.object].ob_state & OS_SELECTED) return c.planes;
  return 0;
}

int run_new_icon(WINDOW_RECORD *window, const MENU_COMMAND *) {
  ICONED_STATE *s = iconed_state_of(window);
  if (!is_cicon(s) || !iconed_store(s)) return 1;
  CICONBLK *icon = cicon_of(s);
  int present = cicon_planes_mask(icon);
  // The bits 1, 2, 4 and 8 together: every plane count the dialog offers exists already, so it is
  // not shown.
  if (present == 0xF) {
    iconed_alert(ICONED_ALL_PLANES);
    return 1;
  }
  int planes = ask_new_planes(s, present);
  // The dialog starts with the current plane count selected even where its button is disabled, so
  // OK without another choice can return a count that exists. It must not be added a second time.
  if (!planes || (present & planes)) return 1;
  CICON *made = cicon_convert_planes(icon, planes, s->width, s->height, s->data_colour);
  if (!made) return 1;
  // The new resolution becomes the head of the list. Its link is set before the head is replaced,
  // or the resolutions already there would be lost.
  made->next_res = icon->mainlist;
  icon->mainlist = made;
  iconed_set_planes(window, s, planes);
  iconed_preview_spec(s);
  iconed_mark_modified(window, s, ICONED_CHANGED_GEOMETRY, 1);
  redraw_work(window);
  return 1;
}

int run_delete_icon(WINDOW_RECORD *window, const MENU_COMMAND *) {
  ICONED_STATE *s = iconed_state_of(window);
  if (!is_colour(s)) return 1;
  // Only changed pixels of the resolution being deleted call for the question.
  if ((s->modified & s->planes) && !lose_changes_agreed()) return 1;
  CICONBLK *icon = cicon_of(s);
  // Kept because iconed_set_planes gives the state another plane count, while the search for a
  // successor starts from the removed one.
  int removed = s->planes;
  cicon_remove_planes(icon, removed);
  // Chooses what to show next: the next count after the removed one, else the first one above 1,
  // else the single plane. With 2 and 4 left after 8 was removed, the first search finds nothing
  // and the second gives 2.
  int planes = cicon_next_planes(icon->mainlist, removed);
  if (!planes) planes = cicon_next_planes(icon->mainlist, 1);
  if (!planes) planes = 1;
  iconed_set_planes(window, s, planes);
  iconed_preview_spec(s);
  iconed_mark_modified(window, s, planes == 1 ? 0x11 : planes | ICONED_CHANGED_GEOMETRY, 0);
  if (is_open(window)) win_redraw_frame(window);
  return 1;
}

// Copies the mode into the tool-box button and both preview objects. Only the button is drawn
// here; the callers draw the work area afterwards.
void show_selected_mode(WINDOW_RECORD *window, ICONED_STATE *s) {
  uint16_t &tool = s->tool_states[TB_SELECTED];
  tool = static_cast<uint16_t>(s->selected_mode ? tool | OS_SELECTED : tool & ~OS_SELECTED);
  for (int n : {int(ICONED_PREVIEW_OBJECT), int(ICONED_PREVIEW_SECOND)}) {
    uint16_t &state = s->preview[n].ob_state;
    state = static_cast<uint16_t>(s->selected_mode ? state | OS_SELECTED : state & ~OS_SELECTED);
  }
  iconed_redraw_tool(window, TB_SELECTED);
}

int run_selected(WINDOW_RECORD *window, const MENU_COMMAND *) {
  ICONED_STATE *s = iconed_state_of(window);
  // The store comes first because the buffer is loaded anew below, from the other set of planes;
  // edits not yet stored would be lost.
  if (!is_cicon(s) || !iconed_store(s)) return 1;
  CICON *res = cicon_find_planes(cicon_of(s)->mainlist, s->planes);
  if (!res) return 1;
  // Existing selected planes are just a switch of view. Otherwise the user is asked, and the new
  // ones start as a copy of the normal planes.
  if (res->sel_data) {
    s->selected_mode = !s->selected_mode;
  } else {
    if (iconed_alert(ICONED_NO_SELECTED) != 1) return 1;
    int64_t plane = s->image_plane_size;
    // The data block holds all planes and the mask a single one: 32 by 32 pixels at four planes
    // take 512 and 128 bytes.
    uint8_t *data = static_cast<uint8_t *>(iconed_block(static_cast<int32_t>(plane * s->planes)));
    uint8_t *mask = data ? static_cast<uint8_t *>(iconed_block(static_cast<int32_t>(plane))) : nullptr;
    // The mask is only requested when the data block was obtained, so this one test covers both
    // failures. The resolution has not been touched yet.
    if (!mask) {
      mem_free(data);
      return 1;
    }
    if (res->col_data) std::memcpy(data, res->col_data, static_cast<size_t>(plane * s->planes));
    if (res->col_mask) std::memcpy(mask, res->col_mask, static_cast<size_t>(plane));
    // From here the blocks belong to the resolution; run_delete_selected releases them.
    res->sel_data = data;
    res->sel_mask = mask;
    s->selected_mode = s->has_selected = 1;
    iconed_mark_modified(window, s, s->planes | ICONED_CHANGED_GEOMETRY, 0);
    // The preview holds its own copy of the resolution, which has just gained planes. The copy is
    // cut from the list so that it stands alone.
    s->preview_resolution = *res;
    s->preview_resolution.next_res = nullptr;
  }
  iconed_load(s, s->spec);
  show_selected_mode(window, s);
  iconed_refresh_preview(window, s);
  redraw_work(window);
  return 1;
}

int run_delete_selected(WINDOW_RECORD *window, const MENU_COMMAND *) {
  ICONED_STATE *s = iconed_state_of(window);
  CICON *res = is_cicon(s) ? cicon_find_planes(cicon_of(s)->mainlist, s->planes) : nullptr;
  if (!res || !res->sel_data) return 1;
  mem_free(res->sel_data);
  mem_free(res->sel_mask);
  // The null pointers are what run_selected and with_selected go by to tell that no selected
  // planes exist, and they keep the freed blocks from being used.
  res->sel_data = res->sel_mask = nullptr;
  // The mode goes off before the reload below, since the selected planes no longer exist.
  s->selected_mode = s->has_selected = 0;
  iconed_load(s, s->spec);
  show_selected_mode(window, s);
  iconed_mark_modified(window, s, s->planes | ICONED_CHANGED_GEOMETRY, 1);
  redraw_work(window);
  return 1;
}

int run_default_palette(WINDOW_RECORD *window, const MENU_COMMAND *) {
  ICONED_STATE *s = iconed_state_of(window);
  // Changes the colours of this editor only; the document's palette stays.
  img_default_palette(s->palette, 8);
  if (is_open(window)) win_redraw_frame(window);
  return 1;
}

int run_rsc_palette(WINDOW_RECORD *window, const MENU_COMMAND *) {
  iconed_palette_from_doc(iconed_state_of(window));
  if (is_open(window)) win_redraw_frame(window);
  return 1;
}

// Inherit and Delete act on the document at once: the document keeps its palette by pixel
// value with the colour index of each entry beside it.
int run_inherit_palette(WINDOW_RECORD *window, const MENU_COMMAND *) {
  ICONED_STATE *s = iconed_state_of(window);
  RSC_DOC *doc = doc_of(s);
  // The menu rule palette_writable already disables the item in Protected mode; the test is
  // repeated at the point where the document is changed.
  if (!doc || settings.safety == PROTECTION_PROTECTED) return 1;
  uint8_t rgb[256 * 3];
  int16_t map[256];
  for (int p = 0; p < 256; ++p) {
    // Three bytes for each pixel value, without gaps: value 5 lies at 15, 16 and 17.
    rgb[3 * p] = s->palette[p].red;
    rgb[3 * p + 1] = s->palette[p].green;
    rgb[3 * p + 2] = s->palette[p].blue;
    map[p] = static_cast<int16_t>(iconed_colour_index(p, 8));
  }
  doc_set_palette(doc, rgb, map);
  return 1;
}

int run_delete_palette(WINDOW_RECORD *window, const MENU_COMMAND *) {
  ICONED_STATE *s = iconed_state_of(window);
  RSC_DOC *doc = doc_of(s);
  if (!doc || settings.safety == PROTECTION_PROTECTED) return 1;
  // Null tables take the palette away from the document; the editor then goes back to the default
  // colours.
  doc_set_palette(doc, nullptr, nullptr);
  img_default_palette(s->palette, 8);
  if (is_open(window)) win_redraw_frame(window);
  return 1;
}

// Rules.
int always(const void *, const MENU_COMMAND *) { return 1; }
// Keeps the rows for Copy and Move disabled, so iconed_command does not run their handler.
int never(const void *, const MENU_COMMAND *) { return 0; }
// The rules that ask the state rely on the window having one; iconed_wc_menu_update returns early
// when it has none.
int for_icons(const void *w, const MENU_COMMAND *) { return is_icon(state_of(w)); }
int for_cicons(const void *w, const MENU_COMMAND *) { return is_cicon(state_of(w)); }
int for_colour(const void *w, const MENU_COMMAND *) { return is_colour(state_of(w)); }
int with_undo(const void *w, const MENU_COMMAND *) { return state_of(w)->undo != nullptr; }
// Icons and images can be restored at any time; a colour icon only when the document has this
// plane count and mode, which a resolution added in the editor lacks.
int restorable(const void *w, const MENU_COMMAND *) {
  ICONED_STATE *s = state_of(w);
  return !is_cicon(s) || original_has_resolution(static_cast<const WINDOW_RECORD *>(w), s);
}
int with_selected(const void *w, const MENU_COMMAND *) {
  ICONED_STATE *s = state_of(w);
  if (!is_cicon(s)) return 0;
  CICON *res = cicon_find_planes(cicon_of(s)->mainlist, s->planes);
  return res && res->sel_data;
}
int with_doc_palette(const void *w, const MENU_COMMAND *) { return is_cicon(state_of(w)) && doc_palette(state_of(w)); }
int palette_writable(const void *w, const MENU_COMMAND *) {
  return is_cicon(state_of(w)) && settings.safety != PROTECTION_PROTECTED;
}
int palette_removable(const void *w, const MENU_COMMAND *row) {
  return palette_writable(w, row) && doc_palette(state_of(w));
}
int with_picture(const void *, const MENU_COMMAND *row) { return picture_icon(row->value) != nullptr; }

int shows_preview(const void *w, const MENU_COMMAND *) { return state_of(w)->preview_height != 0; }
int is_plane_mode(const void *w, const MENU_COMMAND *row) {
  ICONED_STATE *s = state_of(w);
  // Uses the same fallback as planes_of, so without a mask Data is the item checked, whatever mode
  // is stored.
  return (s->mask ? s->plane_mode : int(IM_DATA)) == row->command;
}
int is_tool(const void *w, const MENU_COMMAND *row) { return state_of(w)->tool == row->command; }
int is_pen_mode(const void *w, const MENU_COMMAND *row) { return state_of(w)->pen_mode == row->command; }
int in_selected_mode(const void *w, const MENU_COMMAND *) { return state_of(w)->selected_mode != 0; }

// clang-format off
const MENU_COMMAND commands[] = {
    // command            value  enabled            checked           handler
    {IM_LOAD_ICON,          0,   always,            nullptr,          run_load_icon},
    {IM_SAVE_ICON,          0,   always,            nullptr,          run_save_icon},
    {IM_LOAD_PICTURE,       0,   always,            nullptr,          run_load_picture},
    {IM_CANCEL,             0,   always,            nullptr,          run_cancel},
    {IM_SAVE,               0,   always,            nullptr,          run_save},
    {IM_PICTURE1,           0,   with_picture,      nullptr,          run_picture},
    {IM_PICTURE2,           1,   with_picture,      nullptr,          run_picture},
    {IM_PICTURE3,           2,   with_picture,      nullptr,          run_picture},
    {IM_PICTURE4,           3,   with_picture,      nullptr,          run_picture},
    {IM_PICTURE5,           4,   with_picture,      nullptr,          run_picture},
    {IM_PICTURE6,           5,   with_picture,      nullptr,          run_picture},
    {IM_PICTURE7,           6,   with_picture,      nullptr,          run_picture},
    {IM_PICTURE8,           7,   with_picture,      nullptr,          run_picture},
    {IM_PICTURE9,           8,   with_picture,      nullptr,          run_picture},
    {IM_PICTURE10,          9,   with_picture,      nullptr,          run_picture},
    {IM_PREVIEW,            0,   always,            shows_preview,    run_preview},
    {IM_DATA,               0,   always,            is_plane_mode,    run_plane_mode},
    {IM_MASK,               0,   for_icons,         is_plane_mode,    run_plane_mode},
    {IM_BOTH,               0,   for_icons,         is_plane_mode,    run_plane_mode},
    {IM_COPY,               0,   never,             is_tool,          run_tool},
    {IM_MOVE,               0,   never,             is_tool,          run_tool},
    {IM_RESTORE,            0,   restorable,        nullptr,          run_restore},
    {IM_UNDO,               0,   with_undo,         nullptr,          run_undo},
    {IM_DRAW,               0,   always,            is_tool,          run_tool},
    {IM_TEXT,               0,   for_icons,         is_tool,          run_tool},
    {IM_BOX,                0,   always,            is_tool,          run_tool},
    {IM_LINE,               0,   always,            is_tool,          run_tool},
    {IM_RECTANGLE,          0,   always,            is_tool,          run_tool},
    {IM_CIRCLE,             0,   always,            is_tool,          run_tool},
    {IM_FILL,               0,   always,            is_tool,          run_tool},
    {IM_SET,                0,   always,            is_pen_mode,      run_set},
    {IM_RESET,              0,   always,            is_pen_mode,      run_reset},
    {IM_CHANGE,             0,   always,            is_pen_mode,      run_change},
    {IM_CLEAR,              0,   always,            nullptr,          run_image_op},
    {IM_BLUE,               0,   always,            nullptr,          run_image_op},
    {IM_INVERT,             0,   always,            nullptr,          run_image_op},
    {IM_ZOOM_OUT,          -2,   always,            nullptr,          run_zoom},
    {IM_ZOOM_IN,            2,   always,            nullptr,          run_zoom},
    {IM_FLIP_H,             0,   always,            nullptr,          run_image_op},
    {IM_FLIP_V,             0,   always,            nullptr,          run_image_op},
    {IM_DISABLE,            0,   always,            nullptr,          run_image_op},
    {IM_MOVE_LEFT,          0,   always,            nullptr,          run_image_op},
    {IM_MOVE_RIGHT,         0,   always,            nullptr,          run_image_op},
    {IM_MOVE_UP,            0,   always,            nullptr,          run_image_op},
    {IM_MOVE_DOWN,          0,   always,            nullptr,          run_image_op},
    {IM_NEW_ICON,           0,   for_cicons,        nullptr,          run_new_icon},
    {IM_DELETE_ICON,        0,   for_colour,        nullptr,          run_delete_icon},
    {IM_SELECTED,           0,   for_cicons,        in_selected_mode, run_selected},
    {IM_DELETE_SELECTED,    0,   with_selected,     nullptr,          run_delete_selected},
    {IM_DEFAULT_PALETTE,    0,   for_cicons,        nullptr,          run_default_palette},
    {IM_RSC_PALETTE,        0,   with_doc_palette,  nullptr,          run_rsc_palette},
    {IM_INHERIT_PALETTE,    0,   palette_writable,  nullptr,          run_inherit_palette},
    {IM_DELETE_PALETTE,     0,   palette_removable, nullptr,          run_delete_palette},
};
// clang-format on
const int command_count = sizeof commands / sizeof commands[0];
// The row of the tool-box objects that act on their own.
const MENU_COMMAND object_row = {0, 0, nullptr, nullptr, run_object};

// Tool-box objects and their menu items; the first pair is looked up only for object 2, and the
// items without an object stand with object 0.
struct TOOL_ITEM {
  // The pair of -1 ends the table, and the searches start at index 1. Where an item stands twice
  // the earlier pair wins: IM_NEW_ICON is found with TB_PLANES, not with object 0.
  int16_t object, item;
};
// clang-format off
const TOOL_ITEM tool_items[] = {
    {TB_OK, IM_SAVE},          {TB_CANCEL, IM_CANCEL},     {TB_DRAW, IM_DRAW},          {TB_LINE, IM_LINE},
    {TB_RECT, IM_RECTANGLE},   {TB_CIRCLE, IM_CIRCLE},     {TB_SET, IM_SET},            {TB_RESET, IM_RESET},
    {TB_CHANGE, IM_CHANGE},    {TB_CLEAR, IM_CLEAR},       {TB_FILL, IM_FILL},          {TB_INVERT, IM_INVERT},
    {TB_BLUE, IM_BLUE},        {TB_FLIP_H, IM_FLIP_H},     {TB_FLIP_V, IM_FLIP_V},      {TB_ZOOM_OUT, IM_ZOOM_OUT},
    {TB_ZOOM_IN, IM_ZOOM_IN},  {TB_LEFT, IM_MOVE_LEFT},    {TB_UP, IM_MOVE_UP},         {TB_DOWN, IM_MOVE_DOWN},
    {TB_RIGHT, IM_MOVE_RIGHT}, {TB_SELECTED, IM_SELECTED}, {TB_PLANES, IM_NEW_ICON},    {TB_PALETTE, 0},
    {TB_PEN_COLOUR, 0},        {TB_MORE_PLANES, 0},        {TB_FEWER_PLANES, 0},
    {0, IM_LOAD_ICON},         {0, IM_SAVE_ICON},          {0, IM_LOAD_PICTURE},        {0, IM_UNDO},
    {0, IM_RESTORE},           {0, IM_MASK},               {0, IM_DATA},                {0, IM_BOTH},
    {0, IM_BOX},               {0, IM_TEXT},               {0, IM_NEW_ICON},            {0, IM_DELETE_ICON},
    {0, IM_DELETE_SELECTED},   {0, IM_PREVIEW},            {0, IM_DEFAULT_PALETTE},     {0, IM_RSC_PALETTE},
    {0, IM_INHERIT_PALETTE},   {0, IM_DELETE_PALETTE},     {0, IM_DISABLE},             {0, IM_PICTURE1},
    {0, IM_PICTURE2},          {0, IM_PICTURE3},           {0, IM_PICTURE4},            {0, IM_PICTURE5},
    {0, IM_PICTURE6},          {0, IM_PICTURE7},           {0, IM_PICTURE8},            {0, IM_PICTURE9},
    {0, IM_PICTURE10},         {-1, -1},
};
// clang-format on

OBJECT *menu_tree(const WINDOW_RECORD *window) { return window->menu_kept; }

void enable_item(void *data, int item, int on) {
  WINDOW_RECORD *window = static_cast<WINDOW_RECORD *>(data);
  OBJECT *tree = menu_tree(window);
  bool disabled = (tree[item].ob_state & OS_DISABLED) != 0;
  // Equal means the item already has the wanted state, so the menu call is made only for a real
  // change.
  if (disabled == !on) return;
  menu_ienable(window, tree, item, on);
}

void check_item(void *data, int item, int on) {
  WINDOW_RECORD *window = static_cast<WINDOW_RECORD *>(data);
  OBJECT *tree = menu_tree(window);
  bool checked = (tree[item].ob_state & OS_CHECKED) != 0;
  // The value of on is reduced to true or false first, as a rule may return any non-zero number.
  if (checked == (on != 0)) return;
  menu_icheck(window, tree, item, on);
}

bool is_selectable(uint16_t flags) { return (flags & OF_SELECTABLE) != 0; }
bool is_radio(uint16_t flags) { return (flags & OF_RBUTTON) != 0; }

// Works on the window's own copy of the states; a second call restores the first, which is how
// momentary buttons are released.
void flip(WINDOW_RECORD *window, ICONED_STATE *s, int object) {
  s->tool_states[object] ^= OS_SELECTED;
  iconed_redraw_tool(window, object);
}

// Selected in the window's copy; every other radio button beside it that is selected goes off.
void tool_radio(WINDOW_RECORD *window, ICONED_STATE *s, int object) {
  // The shared tree is read for its links alone; flags and states come from the window's copies.
  OBJECT *tree = iconed_tool_tree();
  s->tool_states[object] |= OS_SELECTED;
  iconed_redraw_tool(window, object);
  if (!tree) return;
  int parent = -1;
  // Finds the parent by walking each object's list of children. In an object tree the last child's
  // ob_next leads back to the parent, hence the test c != n.
  for (int n = 0; n < ICONED_TOOL_OBJECTS && parent < 0; ++n)
    for (int c = tree[n].ob_head; c >= 0 && c != n; c = tree[c].ob_next)
      if (c == object) {
        parent = n;
        break;
      }
  if (parent < 0) return;
  for (int c = tree[parent].ob_head; c >= 0 && c != parent; c = tree[c].ob_next) {
    if (c == object || !is_radio(s->tool_flags[c]) || !(s->tool_states[c] & OS_SELECTED)) continue;
    s->tool_states[c] &= static_cast<uint16_t>(~OS_SELECTED);
    iconed_redraw_tool(window, c);
  }
}

// Presses or selects the object before its command; true when it was flipped (a momentary
// button to flip back).
bool press_object(WINDOW_RECORD *window, ICONED_STATE *s, int object) {
  // Radio buttons stay selected after their command and are not drawn again when already on. Other
  // selectable objects are flipped, and the caller must flip them back when true is returned.
  uint16_t flags = s->tool_flags[object];
  if (is_selectable(flags) && !is_radio(flags)) {
    flip(window, s, object);
    return true;
  }
  if (is_radio(flags) && !(s->tool_states[object] & OS_SELECTED)) tool_radio(window, s, object);
  return false;
}

// Used after a command that may have closed the window: win_is_record comes first because the
// pointer may no longer lead to a record, and the other tests read it.
bool still_open(WINDOW_RECORD *window) { return win_is_record(window) && is_open(window) && iconed_state_of(window); }

// Fills exactly length characters, the name from the third on and cut to fit: "PIC.IMG" in 10
// gives two blanks, the name and one blank. out needs length + 1 bytes; a length under 2 gives
// blanks alone.
void text_padded(char *out, size_t length, const char *name) {
  std::memset(out, ' ', length);
  out[length] = 0;
  size_t n = std::strlen(name);
  if (length < 2) return;
  if (n > length - 2) n = length - 2;
  std::memcpy(out + 2, name, n);
}

}  // namespace

int iconed_item_object(int item) {
  // The first pair of the table is skipped by the loop, so Save and its button are matched here.
  if (item == IM_SAVE) return TB_OK;
  for (int n = 1; tool_items[n].object >= 0; ++n)
    if (tool_items[n].item == item) return tool_items[n].object ? tool_items[n].object : -1;
  return -1;
}

// The result 0 differs from -1: 0 marks an object with an action of its own, run by run_object,
// while -1 means that nothing belongs to the object.
int iconed_object_item(int object) {
  if (object == TB_OK) return IM_SAVE;
  for (int n = 1; tool_items[n].object >= 0; ++n)
    if (tool_items[n].object == object && object != 0) return tool_items[n].item;
  return -1;
}

// The common way for menu, tool box and keys. The result is 1 also when nothing was run; 0 comes
// from a handler whose window has closed.
int iconed_command(WINDOW_RECORD *window, int item, int object, EVT_RECORD *event) {
  ICONED_STATE *s = iconed_state_of(window);
  OBJECT *tree = s ? menu_tree(window) : nullptr;
  if (!tree) return 1;
  if (item == 0) {
    running_event = event;
    running_object = object;
    run_object(window, &object_row);
    // Cleared after each command, since the event belongs to the caller and may not outlive the
    // call.
    running_event = nullptr;
    return 1;
  }
  const MENU_COMMAND *row = menu_command_find(commands, command_count, item);
  if (!row) return 1;
  // The menu tree is shared by the editor windows: its states are put in line for this one.
  iconed_wc_menu_update(window);
  // The item number is also the index in the menu tree. As the states have just been renewed, keys
  // and tool clicks obey the same rules as the menu itself.
  if (tree[item].ob_state & OS_DISABLED) return 1;
  running_event = event;
  int result = row->run(window, row);
  // Nothing of the window is touched after the handler, which may have closed it.
  running_event = nullptr;
  return result;
}

int iconed_wc_menu_command(WINDOW_RECORD *window, int item) {
  EVT_RECORD event{};
  win_mouse_state(&event, 0, 0);
  // A menu choice counts as a single click; iconed_menu_to_tools drops anything else when the item
  // has a tool-box object.
  event.clicks = 1;
  iconed_menu_to_tools(window, &event, item);
  // The window system ends the program on a 0 from a menu: a command that closed the editor
  // (Save, Cancel) is no end of the program.
  return 1;
}

void iconed_wc_menu_update(WINDOW_RECORD *window) {
  if (!iconed_state_of(window) || !menu_tree(window)) return;
  iconed_update_picture_lists();
  // The window is passed twice: once for the rules, once as the data handed to enable_item and
  // check_item.
  menu_command_update(commands, command_count, window, enable_item, check_item, window);
}

int iconed_menu_to_tools(WINDOW_RECORD *window, EVT_RECORD *event, int item) {
  ICONED_STATE *s = iconed_state_of(window);
  if (!s) return 1;
  int object = iconed_item_object(item);
  // Items without a tool-box object run at once, with no button to press.
  if (object < 0) return iconed_command(window, item, 0, event);
  if ((s->tool_states[object] & OS_DISABLED) || event->clicks != 1) return 1;
  bool flipped = press_object(window, s, object);
  int result = iconed_command(window, item, object, event);
  // The state is fetched anew, because the command may have closed the window and s would then
  // lead nowhere.
  if (flipped && still_open(window)) flip(window, iconed_state_of(window), object);
  return result;
}

int iconed_tool_click(WINDOW_RECORD *window, EVT_RECORD *event, int object) {
  ICONED_STATE *s = iconed_state_of(window);
  // The window keeps copies of flags and states for this many objects, so a higher number must not
  // be used as an index.
  if (!s || object < 0 || object >= ICONED_TOOL_COPIES) return 1;
  if ((s->tool_states[object] & OS_DISABLED) || event->clicks != 1) return 1;
  bool flipped = press_object(window, s, object);
  int item = iconed_object_item(object);
  if (item < 0) {
    if (flipped) flip(window, s, object);
    return 1;
  }
  // An object without the touch-exit flag acts on release, and only if the pointer is still over
  // it. Touch-exit objects act at once, and so does a click made from a key, which carries no
  // buttons.
  if (!(s->tool_flags[object] & OF_TOUCHEXIT) && (event->buttons || event->button)) {
    evt_wait_release(event->buttons ? event->buttons : event->button);
    int16_t mx = 0, my = 0, held = 0;
    evt_mouse_state(&mx, &my, &held);
    int16_t wx = 0, wy = 0;
    // The position read after the release is converted for this window's workstation before the
    // object under it is looked up.
    win_to_screen(window->ws, mx, my, &wx, &wy, 0);
    if (iconed_tool_at(window, wx, wy) != object) {
      if (flipped) flip(window, s, object);
      return 1;
    }
  }
  int result = iconed_command(window, item, object, event);
  if (flipped && still_open(window)) flip(window, iconed_state_of(window), object);
  return result;
}

int iconed_wc_key(WINDOW_RECORD *window, EVT_RECORD *event, int *) {
  ICONED_STATE *s = iconed_state_of(window);
  if (!s) return 0;
  // Undo is tested before the tool box, so it works while the tools are hidden too.
  if (event->key == UNDO_KEY) {
    iconed_command(window, IM_UNDO, 0, event);
    return 1;
  }
  OBJECT *tree = window->tool_tree;
  if (tree && iconed_shows_tools(window)) {
    win_tools_layout(window);
    // Results of 0 and below mean that no object of the tool box takes the key.
    int object = dlg_shortcut(&window->look, tree, event, 0);
    if (object > 0) {
      // The key becomes a single click without buttons: the count passes the test in
      // iconed_tool_click, and the empty buttons keep it from waiting for a release that would not
      // come.
      EVT_RECORD click = *event;
      click.clicks = 1;
      click.button = click.buttons = 0;
      iconed_tool_click(window, &click, object);
      return 1;
    }
  }
  iconed_forget_tracked();
  return 0;
}

void iconed_update_picture_lists(void) {
  OBJECT *tree = iconed_module_tree(ICONED_MENU);
  if (!tree) return;
  for (int n = 0; n < PICTURE_ITEMS; ++n) {
    int item = IM_PICTURE1 + n;
    char *current = tree[item].ob_spec.free_string;
    if (!current) continue;
    // The new name is padded or cut to the length of the present text, so it can be written into
    // the tree's string in place and the menu keeps its width. The length is held to 127 to leave
    // room for the final zero.
    size_t length = std::strlen(current);
    char text[128];
    if (length >= sizeof text) length = sizeof text - 1;
    DESK_GROUP *icon = picture_icon(n);
    const char *name = "untitled";
    if (icon) {
      const char *path = editor_upcalls.picture_path(icon);
      // The last part of the path names the picture; without a path the icon's own text does, and
      // without that the item is blank.
      name = path && *path ? path_basename(path) : icon->block ? icon->block->text : "";
    }
    text_padded(text, length, name);
    bool on = icon != nullptr;
    // Both comparisons are made once, before any window is told. The windows share the tree, so
    // after the first change a new comparison would find nothing to do for the rest.
    bool same_text = std::strcmp(current, text) == 0, same_state = ((tree[item].ob_state & OS_DISABLED) == 0) == on;
    if (same_text && same_state) continue;
    for (WINDOW_RECORD *window = win_list; window; window = window->next) {
      // Only open editor windows that show this very tree are told of the change.
      if (!is_open(window) || !iconed_is_editor_kind(window->id) || window->menu_kept != tree) continue;
      if (!same_text) menu_set_text(window, tree, item, text);
      if (!same_state) menu_ienable(window, tree, item, on);
    }
    // The tree holds the texts also while no editor window shows it.
    if (std::strcmp(current, text) != 0) std::memcpy(current, text, length);
    // Sets the state in the tree directly as well, so it is right when no editor window was there
    // to be told.
    tree[item].ob_state =
        static_cast<uint16_t>(on ? tree[item].ob_state & ~OS_DISABLED : tree[item].ob_state | OS_DISABLED);
  }
}
