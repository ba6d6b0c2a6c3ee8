// The paint path of window records.
#include "gem/window/win_paint.h"

#include "gem/draw/obj_tree.h"
#include "gem/objects/rect.h"
#include "gem/vdi/osb.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_gdi.h"
#include "gem/vdi/vdi_state.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_open.h"
#include "gem/window/win_scroll.h"
#include "gem/window/win_upcalls.h"
#include "platform/paint.h"

namespace {

// The largest document an off-screen bitmap holds.
const int32_t OSB_LARGEST = 31999;

// Fills a work-coordinate rectangle with the background colour, except for records with
// WIN_ST_OWN_BACKGROUND, whose pixels stay as they are until the redraw callback paints over them.
void clear(WINDOW_RECORD *record, const GRECT *rect) {
  if (record->state & WIN_ST_OWN_BACKGROUND) return;
  vdi_fill_rect(record->ws, rect, 7, record->ws->bg_colour);
}

// A dialog record takes its look from the dlg_look upcall when that gives one; a null answer and
// other records fall back to the look stored in the record.
const OBJLOOK *tree_look(WINDOW_RECORD *record) {
  if (record->id == WIN_ID_DIALOG)
    if (const OBJLOOK *look = win_upcalls.dlg_look(record)) return look;
  return &record->look;
}

// Two solid lines in colour 1 across the tool tree in the rows just above the drawing rect.
void tool_lines(WINDOW_RECORD *record) {
  WORKSTATION *ws = record->ws;
  int width = record->tool_tree[0].ob_width;
  // The write mode and pen are changed only for these lines and put back below, so that later
  // drawing on the workstation finds its former settings.
  int previous_mode = vdi_set_write_mode(ws, 1);
  PF_HPEN saved = vdi_select_pen(ws, 1, 0, 1);
  for (int row = 2; row >= 1; row--) {
    // With the drawing rectangle starting at row 30, the lines lie in rows 28 and 29.
    int16_t y = (int16_t)(ws->draw_rect.g_y - row);
    int16_t line[4] = {0, y, (int16_t)(width - 1), y};
    vdi_polyline(ws, line, 2);
  }
  vdi_restore_object(ws, vdi_gdi(saved));
  vdi_set_write_mode(ws, previous_mode);
}

// The whole document drawn into the bitmap with the offsets at 0, under the busy pointer.
void redraw_bitmap(WINDOW_RECORD *record, OSB *bitmap) {
  WORKSTATION *ws = record->ws;
  mouse_shape(3);
  int32_t scroll_x = record->scroll_x, scroll_y = record->scroll_y;
  // The redraw callback works from the record's scroll offsets, so they are parked at 0 while it
  // draws and put back afterwards; a changed offset would otherwise shift the document inside the
  // bitmap.
  record->scroll_x = record->scroll_y = 0;
  osb_clear(bitmap);
  if (OSB_SAVED *saved = osb_begin(ws, bitmap)) {
    GRECT all = {0, 0, bitmap->width, bitmap->height};
    win_redraw_tools(record, &all);
    osb_end(ws, bitmap, saved);
  }
  bitmap->dirty = 0;
  record->scroll_x = scroll_x;
  record->scroll_y = scroll_y;
  mouse_shape(-3);
}

// The part of the bitmap under the paint rectangle (window coordinates), shifted by the
// scroll offsets; the bitmap holds the window as it looks with the offsets at 0.
void copy_bitmap(WINDOW_RECORD *record, OSB *bitmap, const GRECT *paint) {
  WORKSTATION *ws = record->ws;
  GRECT work = {(int16_t)(paint->g_x - ws->origin_x), (int16_t)(paint->g_y - ws->origin_y), paint->g_w, paint->g_h};
  // The fill comes first so that parts the bitmap does not cover show the background and not old
  // pixels.
  vdi_fill_rect(ws, &work, 7, ws->bg_colour);
  // The source position follows the scroll offset: with scroll_x at 200, a paint rectangle
  // starting at x 10 reads from bitmap column 210.
  osb_blit(ws, bitmap, paint, paint->g_x + record->scroll_x, paint->g_y + record->scroll_y, 1);
}

}  // namespace

// Lets a sub-window draw into the host's platform window by sharing its handle. The links and the
// host's flag are set before the two layouts, and the host is laid out first because the places of
// its sub-windows come from its own layout.
int win_attach_subwindow(WINDOW_RECORD *sub, WINDOW_RECORD *host, WORKSTATION *host_ws) {
  sub->ws->window = host_ws->window;
  sub->parent = host;
  sub->ws->parent = host_ws;
  host->state |= WIN_ST_HAS_SUBWINDOWS;
  win_work_layout(host);
  win_work_layout(sub);
  return 1;
}

// Splits the clip between the tool tree and the callback. Places 1 and 2 put the tree above or
// left of the drawing rectangle and cut it off the rest; place 3 draws it over the drawing
// rectangle itself and leaves the rest whole. An iconified record draws nothing here.
void win_redraw_tools(WINDOW_RECORD *record, const GRECT *clip) {
  if (record->state & WIN_ST_ICONIFIED) return;
  WORKSTATION *ws = record->ws;
  GRECT rest = *clip;
  OBJECT *tree = record->tool_tree;
  if (tree && record->tool_place) {
    GRECT area = record->tool_place == 3 ? ws->draw_rect
                                         : GRECT{tree[0].ob_x, tree[0].ob_y, tree[0].ob_width, tree[0].ob_height};
    if (rc_intersect(clip, &area)) {
      clear(record, &area);
      obj_draw_rect(tree_look(record), ws, tree, record->tool_start, 8, &area, 0);
    }
    if (record->tool_place == 1) {
      tool_lines(record);
      // The far edge is kept while the near edge moves: a clip of y 0 and height 100 with the
      // drawing rectangle at y 30 becomes y 30, height 70. A clip wholly inside the tools ends
      // with a height of 0 or less, which skips the callback below.
      int bottom = rest.g_y + rest.g_h;
      if (rest.g_y < ws->draw_rect.g_y) rest.g_y = ws->draw_rect.g_y;
      rest.g_h = (int16_t)(bottom - rest.g_y);
    } else if (record->tool_place == 2) {
      int right = rest.g_x + rest.g_w;
      if (rest.g_x < ws->draw_rect.g_x) rest.g_x = ws->draw_rect.g_x;
      rest.g_w = (int16_t)(right - rest.g_x);
    }
  }
  GRECT window = {0, 0, ws->work_w, ws->work_h};
  if (rest.g_w > 0 && rest.g_h > 0 && rc_intersect(&window, &rest) && record->callbacks.wc_redraw)
    record->callbacks.wc_redraw(record, &rest);
}

void win_scroll_painter(WINDOW_RECORD *record, const GRECT *area) {
  WORKSTATION *ws = record->ws;
  vdi_clip(ws, 1, area);
  // Only the part inside the drawing rectangle is cleared here; win_redraw_tools clears the tool
  // area itself.
  GRECT overlap = ws->draw_rect;
  if (rc_intersect(area, &overlap)) clear(record, &overlap);
  win_redraw_tools(record, area);
  vdi_clip(ws, 0, area);
}

void win_paint_iconified(WINDOW_RECORD *record) {
  WORKSTATION *ws = record->ws;
  OBJECT box[2] = {};
  box[0].ob_next = -1;
  box[0].ob_type = G_BOX;
  box[0].ob_spec.index = 0x1180;  // no border, the fill of the iconified look
  box[0].ob_width = ws->work_w;
  box[0].ob_height = ws->work_h;
  int16_t count = 1;
  if (record->iconify.ob_spec.index) {
    // The icon is copied in as the only child of the box: head and tail of the box name object 1,
    // and the child's ob_next of 0 leads back to the root, which ends the sibling chain.
    box[0].ob_head = box[0].ob_tail = 1;
    box[1] = record->iconify;
    box[1].ob_next = 0;
    box[1].ob_head = box[1].ob_tail = -1;
    // A work width of 100 and an icon width of 32 give x 34.
    box[1].ob_x = (int16_t)((ws->work_w - box[1].ob_width) / 2);
    box[1].ob_y = (int16_t)((ws->work_h - box[1].ob_height) / 2);
    box[1].ob_flags = OF_LASTOB;
    count = 2;
  } else {
    box[0].ob_head = box[0].ob_tail = -1;
    box[0].ob_flags = OF_LASTOB;
  }
  GRECT all = {0, 0, ws->work_w, ws->work_h};
  obj_draw_rect(&record->look, ws, box, 0, count, &all, 0);
}

void win_paint(WINDOW_RECORD *record) {
  WORKSTATION *ws = record->ws;
  look_3d_setup();
  PF_PAINTSTRUCT paint;
  GRECT clip;
  PF_HRGN region = nullptr;
  PF_HDC previous = vdi_begin_paint(ws, &paint, &clip, &region);
  // The layout runs before the drawing because the clearing, the bitmap size and the tool split
  // below all read draw_rect.
  win_work_layout(record);
  WINDOW_RECORD *desktop = win_find_desktop();
  bool desktop_hidden = ws->window && ws->window == win_layer.desktop && desktop && (desktop->state & WIN_ST_ICONIFIED);
  // The paint rectangle in work coordinates.
  GRECT work_clip = {(int16_t)(clip.g_x - ws->origin_x), (int16_t)(clip.g_y - ws->origin_y), clip.g_w, clip.g_h};
  if (desktop_hidden) {
  } else if (record->state & WIN_ST_ICONIFIED) {
    win_paint_iconified(record);
  } else if ((record->state & WIN_ST_OFFSCREEN) && record->doc_w <= OSB_LARGEST && record->doc_h <= OSB_LARGEST) {
    if (!ws->osb) {
      // The bitmap holds the tools plus the document but is at least as large as the work area: a
      // document 300 wide in a work area 640 wide gets a bitmap 640 wide.
      int width = ws->draw_rect.g_x + record->doc_w, height = ws->draw_rect.g_y + record->doc_h;
      ws->osb = osb_create(width > ws->work_w ? width : ws->work_w, height > ws->work_h ? height : ws->work_h);
    }
    if (ws->osb) {
      if (ws->osb->dirty) redraw_bitmap(record, ws->osb);
      copy_bitmap(record, ws->osb, &clip);
    }
  } else if (ws->osb) {
    // A bitmap that exists although the record is not off-screen, or its document is too large, is
    // shown as it is, without a look at its dirty flag.
    copy_bitmap(record, ws->osb, &clip);
  } else {
    GRECT area = ws->draw_rect;
    if (rc_intersect(&work_clip, &area)) clear(record, &area);
    win_redraw_tools(record, &work_clip);
  }
  win_update_scrollbars(record, 3, 3);
  vdi_end_paint(ws, &paint, region, previous);
  // Sub-windows get their turn after the host's paint has ended, so they come on top of what the
  // host drew.
  win_upcalls.sl_subwin(record, ws, record->tool_tree, win_attach_subwindow, win_scroll_painter);
}
