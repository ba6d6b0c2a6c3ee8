// The hover marker: the corner of the object under the mouse inverted on the window's own
// drawing context, and the info line that describes the object.
#include "editor/trees/ed_hover.h"

#include "editor/trees/ed_tree.h"
#include "editor/trees/treewin_list.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/window/win_record.h"
#include "gem/window/win_title.h"
#include "platform/paint.h"

namespace {

const TREEWIN_HOVER NO_MARKER = {nullptr, nullptr, {0, 0, 0, 0}, 0};

// Inverts a rectangle of a window's work area on a context of its own, so that it takes effect
// also while a paint of another part of the window runs.
void invert_on_window(WINDOW_RECORD *window, const GRECT *rect) {
  WORKSTATION *ws = window->ws;
  if (!ws->window) return;
  PF_HDC saved = ws->vdi->dc;
  PF_HDC own = pf_get_dc(ws->window);
  if (!own) return;
  ws->vdi->dc = own;
  vdi_invert_rect(ws, rect);
  ws->vdi->dc = saved;
  pf_release_dc(ws->window, own);
}

bool inside(const GRECT &outer, const GRECT &inner) {
  return inner.g_x >= outer.g_x && inner.g_y >= outer.g_y && inner.g_x + inner.g_w <= outer.g_x + outer.g_w &&
         inner.g_y + inner.g_h <= outer.g_y + outer.g_h;
}

}  // namespace

int ed_hover_alive(TREEWIN_HOVER *marker, int kind) {
  WINDOW_RECORD *window = marker->window;
  if (window && (!win_is_record(window) || window->open_count <= 0 || window->id != kind)) *marker = NO_MARKER;
  return marker->window != nullptr;
}

void ed_hover_clear(TREEWIN_HOVER *marker, int kind) {
  if (!ed_hover_alive(marker, kind)) return;
  if (marker->inverted) invert_on_window(marker->window, &marker->rect);
  win_set_info(marker->window, nullptr);
  *marker = NO_MARKER;
}

void ed_hover_follow(TREEWIN_HOVER *marker, int kind, WINDOW_RECORD *window, OBJ_NODE *object, int corner) {
  if (ed_hover_alive(marker, kind) && marker->window != window) return;
  if (marker->window == window && object == marker->object) return;
  if (!object && !marker->window) return;
  if (marker->inverted) invert_on_window(marker->window, &marker->rect);
  marker->inverted = 0;
  if (!object) {
    win_set_info(marker->window, nullptr);
    *marker = NO_MARKER;
    return;
  }
  marker->window = window;
  marker->object = object;
  char line[TREEWIN_INFO_SIZE];
  win_set_info(window, treewin_info_line(line, sizeof line, object));
  marker->rect = GRECT{0, 0, 0, 0};
  if (!corner) return;
  int16_t cw = 8, ch = 16;
  vdi_char_cell(nullptr, &cw, &ch);
  int x, y, w, h;
  ed_obj_screen_pos(window, object, &x, &y);
  treewin_obj_visible_size(window, object, &w, &h);
  int mw = cw >= w ? cw / 2 : cw, mh = ch >= h ? ch / 2 : ch;
  marker->rect = GRECT{static_cast<int16_t>(x + w - mw), static_cast<int16_t>(y + h - mh), static_cast<int16_t>(mw),
                       static_cast<int16_t>(mh)};
  if (inside(window->ws->draw_rect, marker->rect)) {
    invert_on_window(window, &marker->rect);
    marker->inverted = 1;
  }
}
