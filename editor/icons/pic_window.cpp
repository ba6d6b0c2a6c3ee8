// The picture window: drawing a picture icon's picture with its own palette, the marked area
// with its XOR frame, the mouse and key handling, the info line and the information dialog.
#include "editor/icons/pic_window.h"

#include <cstdio>
#include <cstring>

#include "editor/core/modules/picture_module.h"
#include "editor/core/picture_record.h"
#include "editor/core/winpos.h"
#include "editor/icons/pic_load.h"
#include "editor/icons/pic_to_icon.h"
#include "editor/trees/rubber.h"
#include "gem/desktop/desk.h"
#include "gem/dialog/alert_dialog.h"
#include "gem/dialog/dlg.h"
#include "gem/objects/obj_text.h"
#include "gem/objects/rect.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_gdi.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/w_draw.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/evt_record.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_title.h"
#include "gem/window/win_tree.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Every GEM window component; scrolling in steps of 16 pixels.
const uint16_t PICTURE_COMPONENTS = 0x2FFF;
const int SCROLL_STEP = 16;
const uint16_t KEY_CTRL_A = 0x1E01;
const int LEFT_BUTTON = 1, MOUSE_MOVE = 4, MOUSE_BUSY = 3;
// The kinds of the pixel editor's windows, which take a dragged area.
const int editor_kinds[] = {WINDOW_KIND_IMAGE_OBJECT, WINDOW_KIND_ICON, WINDOW_KIND_FREE_IMAGE, WINDOW_KIND_COLOUR_ICON,
                            WINDOW_KIND_MOUSE};

bool is_open(const WINDOW_RECORD *window) { return window && window->open_count > 0; }
// A width or height of zero stands for no mark. Clearing by double click resets only these two and
// leaves mark_x and mark_y as they were, so test this before using the corner.
bool has_mark(const IMGDESC &image) { return image.mark_w > 0 && image.mark_h > 0; }

// Three coordinate systems meet here: the event is on the screen, minus the origin it is in the
// work area, plus the scroll offset it is a picture pixel. With event x 130, origin 100 and scroll
// 16, work x is 30 and picture x is 46.
int work_x(const WINDOW_RECORD *window, const EVT_RECORD *event) { return event->x - window->ws->origin_x; }
int work_y(const WINDOW_RECORD *window, const EVT_RECORD *event) { return event->y - window->ws->origin_y; }

// The kind is checked before the untyped payload is cast; callers get null for a missing icon as
// for one of another kind.
DESK_PICTURE_RECORD *icon_picture(DESK_GROUP *icon) {
  return icon && icon->kind == DESK_PICTURE ? static_cast<DESK_PICTURE_RECORD *>(icon->payload) : nullptr;
}

WINDOW_RECORD *open_window_of(const DESK_GROUP *icon) {
  // The match is on the icon's address, which is what pic_open_window stores in owner_icon;
  // records that are not open are passed over.
  for (WINDOW_RECORD *window = win_list; window; window = window->next)
    if (window->id == WINDOW_KIND_PICTURE && window->owner_icon == icon && is_open(window)) return window;
  return nullptr;
}

// The text of a module string in the interface language, into out.
void ui_text(char *out, size_t size, int string) {
  // The picked text is a heap copy, freed here once it is in out. Callers use out as a printf
  // format, so the placeholders of the module string must agree with their arguments in every
  // language.
  char *text = lang_pick_dup(picture_module_string(string), ui_language());
  str_lcopy(out, size, text ? text : "");
  mem_free(text);
}

// The marked area's frame, one pixel outside it, in solid XOR lines where it meets the area
// being redrawn (work coordinates).
void draw_mark_frame(WINDOW_RECORD *window, const IMGDESC &image, const GRECT &area) {
  // With mark_x 32, mark_w 10 and scroll 16, left is 15 and right is 26, so the ten marked pixels
  // 16 to 25 lie between the two lines.
  const int left = image.mark_x - 1 - static_cast<int>(window->scroll_x);
  const int top = image.mark_y - 1 - static_cast<int>(window->scroll_y);
  const int right = left + image.mark_w + 1, bottom = top + image.mark_h + 1;
  WORKSTATION *ws = window->ws;
  vdi_clip(ws, 1, &area);
  // Mode 3 is XOR; the old mode is kept because the workstation serves the window's other drawing
  // too.
  int mode = vdi_set_write_mode(ws, 3);
  PF_HPEN saved = vdi_select_pen(ws, 1, 0, 1);
  // Each side ends one pixel on, as lines leave their last pixel out.
  const int16_t sides[4][4] = {
      {int16_t(left), int16_t(top), int16_t(right + 1), int16_t(top)},
      {int16_t(left), int16_t(bottom), int16_t(right + 1), int16_t(bottom)},
      {int16_t(left), int16_t(top + 1), int16_t(left), int16_t(bottom)},
      {int16_t(right), int16_t(top + 1), int16_t(right), int16_t(bottom)},
  };
  // No pixel may be drawn twice, as a second XOR would take it out again. The horizontal sides
  // therefore own the corners, and the vertical ones run from top + 1 to bottom - 1, their end
  // point being left out.
  for (const auto &side : sides) vdi_polyline(ws, side, 2);
  vdi_restore_object(ws, vdi_gdi(saved));
  vdi_set_write_mode(ws, mode);
  vdi_clip(ws, 0, &area);
}

// Paints background, picture and frame in that order. The clip is in work coordinates, and because
// everything under it is painted afresh, the XOR frame never meets its own earlier pixels.
void picture_redraw(WINDOW_RECORD *window, const GRECT *clip) {
  // Cleared before any return, so that a window without a loaded picture and the space beyond the
  // picture's edges get a background as well.
  win_clear(window, clip, 1);
  DESK_PICTURE_RECORD *picture = pic_window_picture(window);
  if (!picture || !picture->loaded) return;
  IMGDESC &image = picture->image;
  // The clip moved into picture coordinates, then cut to the picture. Clip x 0 and width 200 at
  // scroll 150 give 150 to 349; a picture 320 wide leaves 170 pixels from 150, drawn at work x 0.
  GRECT part = {static_cast<int16_t>(clip->g_x + window->scroll_x), static_cast<int16_t>(clip->g_y + window->scroll_y),
                clip->g_w, clip->g_h};
  GRECT whole = {0, 0, static_cast<int16_t>(image.width), static_cast<int16_t>(image.height)};
  if (rc_intersect(&whole, &part)) {
    // The picture's colours hold while it draws; the other windows keep the default ones.
    int16_t table[1024];
    pic_palette_table(&image, table);
    vdi_init_palette(table);
    image.mfdb.fd_addr = image.pixels;
    vdi_draw_image(window->ws, part.g_x - static_cast<int>(window->scroll_x),
                   part.g_y - static_cast<int>(window->scroll_y), &part, &image.mfdb);
    vdi_init_palette(nullptr);
  }
  // Outside the block above on purpose: the frame lies one pixel outside the mark, so a strip just
  // beyond the picture's edge can hold a side of it and no picture pixel.
  if (has_mark(image)) draw_mark_frame(window, image, *clip);
}

int picture_key(WINDOW_RECORD *window, EVT_RECORD *event, int *) {
  DESK_PICTURE_RECORD *picture = pic_window_picture(window);
  if (!picture || event->key != KEY_CTRL_A) return 0;
  picture->image.mark_x = picture->image.mark_y = 0;
  picture->image.mark_w = static_cast<int16_t>(picture->image.width);
  picture->image.mark_h = static_cast<int16_t>(picture->image.height);
  // The position -1, -1 lies outside the picture, so the info line leaves out its pixel part.
  pic_status(window, picture, -1, -1);
  win_redraw_work(window);
  return 1;
}

int picture_motion(WINDOW_RECORD *window, EVT_RECORD *event) {
  DESK_PICTURE_RECORD *picture = pic_window_picture(window);
  if (!picture) return 0;
  // Positions beyond the picture need no check here, as pic_status_text drops the pixel part for
  // them.
  pic_status(window, picture, work_x(window, event) + static_cast<int>(window->scroll_x),
             work_y(window, event) + static_cast<int>(window->scroll_y));
  return 1;
}

void picture_info(WINDOW_RECORD *window) {
  if (DESK_PICTURE_RECORD *picture = pic_window_picture(window)) pic_info_dialog(picture);
}

void picture_help(WINDOW_RECORD *) { help_show_topic(picture_module_string(PIC_HELP_TOPIC)); }

// The pixel records the window shows stay with the icon.
void picture_destroy(WINDOW_RECORD *window) { window->owner_data = nullptr; }

// The mask drops the top bit, which GEM sets when an object is left by a double click, so OK is
// recognised either way.
int16_t info_filter(DLG_STATE *, int object) { return (object & 0x7FFF) == PI_OK || object == DLG_EXIT_NONE ? 0 : -2; }

// The format must take a long, whatever the type of the caller's field. A 32-bit value needs at
// most 12 bytes with sign and end, so 16 are enough.
void set_number(OBJECT *tree, int object, const char *format, long value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  obj_set_text(tree, static_cast<int16_t>(object), text);
}

// The rubber box's size in the info line while it runs.
void rubber_change(WINDOW_RECORD *owner, int x, int y, int width, int height) {
  char line[80];
  // The box comes in work coordinates; adding the scroll offset shows picture positions, so x 10
  // at scroll 32 reads as 42.
  std::snprintf(line, sizeof line, "X: %-3d  Y: %-3d  W: %-3d  H: %-3d", x + static_cast<int>(owner->scroll_x),
                y + static_cast<int>(owner->scroll_y), width, height);
  win_set_info(owner, line);
}

bool is_editor(const WINDOW_RECORD *window) {
  if (!window) return false;
  for (int kind : editor_kinds)
    if (window->id == kind) return true;
  return false;
}

// The marked area follows the mouse as a box one pixel larger; at the release it moves inside
// the picture, or goes to the pixel editor under the mouse.
void drag_mark(WINDOW_RECORD *window, DESK_PICTURE_RECORD *picture) {
  IMGDESC &image = picture->image;
  // The same rectangle as draw_mark_frame draws, in work coordinates: the mark plus one pixel on
  // each side.
  GRECT box = {static_cast<int16_t>(image.mark_x - 1 - window->scroll_x),
               static_cast<int16_t>(image.mark_y - 1 - window->scroll_y), static_cast<int16_t>(image.mark_w + 2),
               static_cast<int16_t>(image.mark_h + 2)};
  // The drag changes box, so its start is kept. Only the difference is used later, in which the
  // frame's extra pixel and the scroll offset cancel out.
  const int start_x = box.g_x, start_y = box.g_y;
  // Far wider than the window, so that the box can be carried out of it to an editor, yet within
  // 16 bits: the right edge is at 16000.
  const GRECT bounds = {-16000, -16000, 32000, 32000};
  mouse_shape(MOUSE_MOVE);
  evt_drag_box(window->ws, &box, &bounds);
  mouse_shape(-3);
  int16_t mouse_x = 0, mouse_y = 0, buttons = 0, x = 0, y = 0;
  // Read after the drag has ended: the mouse position, not the box's, decides which window
  // receives the area.
  evt_mouse_state(&mouse_x, &mouse_y, &buttons);
  WINDOW_RECORD *target = win_find(mouse_x, mouse_y, &x, &y);
  if (target == window) {
    int new_x = image.mark_x + box.g_x - start_x, new_y = image.mark_y + box.g_y - start_y;
    // The mark lies within the picture, so these limits are not negative. A mark 100 wide in a
    // picture of 320 stops at 220; one as wide as the picture stays at 0.
    const int max_x = image.width - image.mark_w, max_y = image.height - image.mark_h;
    new_x = new_x < 0 ? 0 : new_x > max_x ? max_x : new_x;
    new_y = new_y < 0 ? 0 : new_y > max_y ? max_y : new_y;
    if (new_x == image.mark_x && new_y == image.mark_y) return;
    image.mark_x = static_cast<int16_t>(new_x);
    image.mark_y = static_cast<int16_t>(new_y);
    pic_status(window, picture, -1, -1);
    win_redraw_work(window);
  } else if (is_editor(target)) {
    // The mark itself stays where it was, as pic_to_icon reads the area from it. Over any other
    // window the drag has no effect.
    pic_to_icon(picture, target);
  }
}

// A rubber box from the click, held in by the picture's right and lower edges, becomes the marked area.
void mark_by_rubber_box(WINDOW_RECORD *window, DESK_PICTURE_RECORD *picture, int x, int y, int px, int py) {
  IMGDESC &image = picture->image;
  int out_x = 0, out_y = 0, out_w = 0, out_h = 0;
  // The box starts in work coordinates, but its limits come from the picture position: a click at
  // px 300 in a picture 320 wide leaves 20 pixels to the right.
  rubber_box(x, y, image.width - px, image.height - py, px, py, &out_x, &out_y, &out_w, &out_h, rubber_change, window);
  GRECT marked = {static_cast<int16_t>(out_x + window->scroll_x), static_cast<int16_t>(out_y + window->scroll_y),
                  static_cast<int16_t>(out_w), static_cast<int16_t>(out_h)};
  GRECT whole = {0, 0, static_cast<int16_t>(image.width), static_cast<int16_t>(image.height)};
  // The intersection is written back into marked. A box without size or wholly outside the picture
  // gives four zeros, so a plain click removes the old mark.
  if (out_w <= 0 || out_h <= 0 || !rc_intersect(&whole, &marked)) marked = {0, 0, 0, 0};
  image.mark_x = marked.g_x;
  image.mark_y = marked.g_y;
  image.mark_w = marked.g_w;
  image.mark_h = marked.g_h;
  pic_status(window, picture, -1, -1);
  win_redraw_work(window);
}

}  // namespace

DESK_PICTURE_RECORD *pic_window_picture(const WINDOW_RECORD *window) {
  // owner_data is untyped, so the kind is checked before the cast. The result is also null once
  // picture_destroy has run, which is why the callbacks test it.
  if (!window || window->id != WINDOW_KIND_PICTURE) return nullptr;
  return static_cast<DESK_PICTURE_RECORD *>(window->owner_data);
}

void pic_palette_table(const IMGDESC *picture, int16_t table[1024]) {
  // Four words for each of the 256 colours: red, green and blue on the VDI's scale, then a zero.
  for (int p = 0; p < 256; ++p) {
    table[4 * p] = img_8bit_to_vdi(picture->palette[p].red);
    table[4 * p + 1] = img_8bit_to_vdi(picture->palette[p].green);
    table[4 * p + 2] = img_8bit_to_vdi(picture->palette[p].blue);
    table[4 * p + 3] = 0;
  }
  const int planes = picture->planes;
  if (planes == 1 || planes == 2 || planes == 4) {
    const int last = (1 << planes) - 1;
    // The last colour is copied to entry 255 and also stays in its own place. With 4 planes last
    // is 15, so words 60 to 63 go to 1020 to 1023.
    std::memcpy(table + 4 * 255, table + 4 * last, 4 * sizeof table[0]);
  }
}

int pic_ensure_loaded(DESK_PICTURE_RECORD *picture) {
  if (!picture) return 0;
  if (picture->loaded) return 1;
  IMGDESC loaded;
  mouse_shape(MOUSE_BUSY);
  // Loaded into a local description, so a failure leaves the record as it was and the next call
  // tries again.
  int done = pic_load(picture->path, &loaded);
  mouse_shape(-3);
  if (!done) return 0;
  // Freed before the assignment overwrites its pointers. From then on the record owns the new
  // pixels, and the local copy must not be freed.
  img_desc_free(&picture->image);
  picture->image = loaded;
  picture->image.mfdb.fd_addr = picture->image.pixels;
  picture->loaded = 1;
  return 1;
}

void pic_status_text(char *out, size_t size, const DESK_PICTURE_RECORD *picture, int x, int y) {
  const IMGDESC &image = picture->image;
  char format[64];
  // The found_ values date from before any conversion to the screen's resolution, while mark and
  // pixel below refer to the picture as it is now. Up to 8 planes the colours are counted: 4
  // planes give 16.
  if (image.found_planes < 9) {
    ui_text(format, sizeof format, PIC_INFO_SIZE);
    std::snprintf(out, size, format, image.found_width, image.found_height, 1 << image.found_planes);
  } else {
    std::snprintf(out, size, image.found_planes <= 16 ? "%dx%d (HiColor)" : "%dx%d (TrueColor)", image.found_width,
                  image.found_height);
  }
  // Measured with strlen because snprintf returns the length the whole text would have had, which
  // exceeds the buffer when the text was cut.
  size_t used = std::strlen(out);
  if (image.mark_w && image.mark_h && used < size) {
    ui_text(format, sizeof format, PIC_INFO_SNAPSHOT);
    std::snprintf(out + used, size - used, format, image.mark_w, image.mark_h, image.mark_x, image.mark_y);
    used = std::strlen(out);
  }
  // This check also keeps the pixel address computed below inside the image.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height || used >= size) return;
  unsigned index = 0;
  IMG_RGB colour = {0, 0, 0};
  if (image.planes <= 8) {
    index = static_cast<unsigned>(pic_pixel_index(&image, x, y));
    colour = image.palette[index & 0xFF];
  } else if (image.pixels) {
    // Chunky pixels have no index: the info line shows 0 and the pixel's own colour.
    const size_t line = static_cast<size_t>(image.line_bytes) * image.planes;
    // line_bytes counts one plane, hence the product with the planes for a whole row. At 24 planes
    // and 40 line_bytes a row has 960 bytes, and the pixel at 2, 1 starts at byte 966.
    const uint8_t *p = image.pixels + y * line + static_cast<size_t>(x) * (image.planes / 8);
    // The bytes lie in the order blue, green, red.
    colour = {p[2], p[1], p[0]};
  }
  std::snprintf(out + used, size - used, "; P: %d,%d; I: %u; C: %u/%u/%u", x, y, index, colour.red, colour.green,
                colour.blue);
}

void pic_status(WINDOW_RECORD *window, const DESK_PICTURE_RECORD *picture, int x, int y) {
  char line[256];
  pic_status_text(line, sizeof line, picture, x, y);
  win_set_info(window, line);
}

WINDOW_RECORD *pic_open_window(DESK_GROUP *icon) {
  DESK_PICTURE_RECORD *picture = icon_picture(icon);
  if (!picture) return nullptr;
  WINDOW_RECORD *window = open_window_of(icon);
  if (window) {
    win_top(window);
  } else if (pic_ensure_loaded(picture)) {
    mouse_shape(MOUSE_BUSY);
    window = win_create(PICTURE_COMPONENTS, WINDOW_KIND_PICTURE);
    if (window) {
      // Set before win_open, since the callbacks find the picture only through owner_data, and
      // open_window_of finds the window through owner_icon.
      window->owner_data = picture;
      window->owner_icon = icon;
      // Cells of one pixel make scroll_x, scroll_y and the document size pixel counts; the drawing
      // and mouse code add them to pixel positions unscaled.
      window->cell_w = window->cell_h = 1;
      window->line_x = window->line_y = SCROLL_STEP;
      window->scroll_x = window->scroll_y = 0;
      window->doc_w = picture->image.width;
      window->doc_h = picture->image.height;
      window->requested = {0, 0, static_cast<int16_t>(picture->image.width),
                           static_cast<int16_t>(picture->image.height)};
      WIN_SLOTS &cb = window->callbacks;
      cb.wc_redraw = picture_redraw;
      cb.wc_button = pic_window_click;
      cb.wc_key = picture_key;
      cb.wc_motion = picture_motion;
      cb.wc_info = picture_info;
      cb.wc_help = picture_help;
      cb.wc_destroy = picture_destroy;
      window->state |= WIN_ST_OWN_BACKGROUND;
      win_set_title(window, picture->path);
      pic_status(window, picture, -1, -1);
      if (!win_open(window)) window = nullptr;
    }
    mouse_shape(-3);
  }
  // Reached on every path with a picture, so the icon is deselected even when its window was only
  // topped or the file could not be loaded.
  if (desk.tree && icon->first > 0) desk_deselect_icon(icon->first, 1, 0);
  return window;
}

void pic_info_dialog(DESK_PICTURE_RECORD *picture) {
  OBJECT *tree = picture_module_tree(PIC_INFO_DIALOG);
  if (!tree || !picture) return;
  const IMGDESC &image = picture->image;
  obj_set_text(tree, PI_NAME, picture->path);
  // Size and planes are those of the picture as decoded, whereas the data size belongs to its
  // present layout and can differ after a conversion.
  set_number(tree, PI_WIDTH, "%ld", image.found_width);
  set_number(tree, PI_HEIGHT, "%ld", image.found_height);
  set_number(tree, PI_FILESIZE, "%ld", static_cast<long>(image.file_size));
  set_number(tree, PI_DATA, "%ld", static_cast<long>(image.image_size));
  set_number(tree, PI_PLANES, "%ld", image.found_planes);
  obj_set_text(tree, PI_TYPE, img_format_name(image.format_id));
  int16_t cancel = -1;
  dlg_do(tree, info_filter, &cancel, 0, nullptr, nullptr, nullptr, nullptr);
}

void pic_show_info(DESK_GROUP *icon) {
  DESK_PICTURE_RECORD *picture = icon_picture(icon);
  // An icon of another kind gives a null picture, which counts as not loaded; otherwise the file
  // is read on demand, with no window needed.
  if (pic_ensure_loaded(picture)) pic_info_dialog(picture);
}

int pic_window_click(WINDOW_RECORD *window, EVT_RECORD *event) {
  DESK_PICTURE_RECORD *picture = pic_window_picture(window);
  if (!picture) return 0;
  IMGDESC &image = picture->image;
  const int x = work_x(window, event), y = work_y(window, event);
  const int px = x + static_cast<int>(window->scroll_x), py = y + static_cast<int>(window->scroll_y);
  // Tested before the button and the position, so that a double click inside the mark clears it
  // instead of starting another drag.
  if (event->clicks > 1) {
    if (!has_mark(image)) return 0;
    image.mark_w = image.mark_h = 0;
    pic_status(window, picture, px, py);
    win_redraw_work(window);
    return 0;
  }
  int button = event->button ? event->button : event->buttons;
  if (button != LEFT_BUTTON) return 0;
  // The right and lower bounds are exclusive: mark_x 16 with mark_w 10 takes px 16 to 25. The
  // frame's own pixels are outside and start a new box.
  if (has_mark(image) && px >= image.mark_x && px < image.mark_x + image.mark_w && py >= image.mark_y &&
      py < image.mark_y + image.mark_h)
    drag_mark(window, picture);
  else
    mark_by_rubber_box(window, picture, x, y, px, py);
  return 0;
}
