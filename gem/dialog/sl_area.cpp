// Scroll areas in object trees: making and freeing them, their drawing routine, clicks, the
// sliders' codes turned into scrolling of the area window, and the walks through which dialogs
// and the window system reach the areas of a tree.
#include "gem/dialog/sl_area.h"

#include "gem/dialog/slider.h"
#include "gem/draw/obj_draw.h"
#include "gem/objects/ptr_set.h"
#include "gem/objects/rect.h"
#include "gem/objects/sl_registry.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_state.h"
#include "gem/window/win_paint.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "gem/window/win_title.h"
#include "resource/spec.h"
#include "support/mem.h"

// Lets a box object in a dialog or tool tree show a window record's contents, and turns it back
// into a box when the area goes. sl_area_create points the object's spec at a USERBLK inside the
// record, so drawing the tree reaches area_draw, which frames the box and passes the painter the
// part to redraw. The sliders point at the window's scroll offsets and document size, and their
// codes arrive in slider_scroll, which scrolls the window. Drawing, clicks, sliders and walks
// share the set of live areas, which decides whether a pointer found in an object may be used.
SL_BUTTON_FN sl_button_hook = nullptr;

namespace {

// The areas alive: an object of the area type is read as an area only when its spec points
// into one of these (a document's tree may hold the same type with a file's value).
PtrSet<SL_AREA> &areas() {
  static PtrSet<SL_AREA> alive;
  return alive;
}

SL_AREA *area_of_object(const OBJECT &object) {
  if (object.ob_type != SL_AREA_TYPE || !object.ob_spec.userblk) return nullptr;
  // At this point the parameter is just a value from the tree; nothing is read through it until
  // the set has confirmed it.
  SL_AREA *area = reinterpret_cast<SL_AREA *>(object.ob_spec.userblk->ub_parm);
  // The USERBLK lies inside the record: only a spec pointing there names a live area.
  if (!areas().contains(area) || object.ob_spec.userblk != &area->userblk) return nullptr;
  return area;
}

// Walks the areas of a tree up to LASTOB.
template <typename F>
int each_area(OBJECT *tree, F visit) {
  // Objects are taken in array order rather than by their links, so nested areas are reached too.
  // Each visit overwrites the result, and a tree without areas gives 0.
  int result = 0;
  if (!tree) return result;
  for (int i = 0;; i++) {
    if (SL_AREA *area = area_of_object(tree[i])) result = visit(area);
    if (tree[i].ob_flags & OF_LASTOB) break;
  }
  return result;
}

WIN_PAINTER painter_of(const SL_AREA *area) { return area->redraw ? area->redraw : win_scroll_painter; }

int area_draw(PARMBLK *parm) {
  SL_AREA *area = reinterpret_cast<SL_AREA *>(parm->pb_parm);
  WORKSTATION *ws = obj_draw_ws();
  if (!areas().contains(area) || !ws) return 0;
  WINDOW_RECORD *window = area->window;
  if (!window || window->open_count <= 0) return 0;
  GRECT clip = {parm->pb_xc, parm->pb_yc, parm->pb_wc, parm->pb_hc};
  GRECT frame = sl_area_frame_rect(area, parm->pb_x, parm->pb_y);
  GRECT meets = frame;
  if (rc_intersect(&clip, &meets)) {
    // The frame reserves its last two pixels for the shadow. For a window 100 wide at x = 10
    // without sliders, the frame is 104 wide from 9, the outline runs from 9 to 110, and the
    // shadow lines fall on 111 and 112.
    int x = frame.g_x, y = frame.g_y, w = frame.g_w - 2, h = frame.g_h - 2;
    int previous_mode = vdi_set_write_mode(ws, 1);
    PF_HPEN saved = vdi_select_pen(ws, 1, 0, 1);
    int16_t outline[10] = {(int16_t)x,           (int16_t)y, (int16_t)(x + w - 1), (int16_t)y, (int16_t)(x + w - 1),
                           (int16_t)(y + h - 1), (int16_t)x, (int16_t)(y + h - 1), (int16_t)x, (int16_t)y};
    vdi_polyline(ws, outline, 5);
    if (parm->pb_currstate & OS_SHADOWED)
      for (int step = 0; step < 2; step++) {
        int16_t shadow[6] = {(int16_t)(x + 1 + step), (int16_t)(y + h + step), (int16_t)(x + w + step),
                             (int16_t)(y + h + step), (int16_t)(x + w + step), (int16_t)(y + 1 + step)};
        vdi_polyline(ws, shadow, 3);
      }
    vdi_restore_object(ws, (PF_HGDIOBJ)saved);
    vdi_set_write_mode(ws, previous_mode);
  }
  GRECT inside = {parm->pb_x, parm->pb_y, window->requested.g_w, window->requested.g_h};
  if (window->ws->window && rc_intersect(&clip, &inside)) {
    // The painter takes its rectangle relative to the area's own corner: with the object at x = 40
    // and the clip starting at 50, it gets g_x = 10.
    inside.g_x = (int16_t)(inside.g_x - parm->pb_x);
    inside.g_y = (int16_t)(inside.g_y - parm->pb_y);
    painter_of(area)(window, &inside);
  }
  return 0;
}

// Slider codes as scrolling of the area window: arrow codes of the direction, or a move by
// an amount of pixels (8 vertical, 9 horizontal).
int slider_scroll(SL_SLIDER *slider, int code, int32_t value, bool vertical) {
  SL_AREA *area = (SL_AREA *)slider->user;
  if (!areas().contains(area)) return 0;
  WINDOW_RECORD *window = area->window;
  GRECT work;
  win_get_work(window, &work);
  int by_amount = vertical ? 8 : 9;
  int32_t offset = vertical ? window->scroll_y : window->scroll_x;
  // The distance from the present offset to a position per mille. Only whole cells count as
  // visible: with doc_h 1000, cell_h 16 and a height of 100, six cells (96) fit, so the room is
  // 904, and SL_END from offset 200 gives 704.
  auto to_per_mille = [&](int per_mille) {
    int64_t content = vertical ? window->doc_h : window->doc_w;
    int cell = vertical ? window->cell_h : window->cell_w;
    int size = vertical ? work.g_h : work.g_w;
    if (cell <= 0) cell = 1;
    int64_t room = content - (int64_t)cell * (size / cell);
    return (int32_t)(room * per_mille / 1000 - offset);
  };
  int direction;
  int32_t count = 1;
  switch (code) {
    case SL_HOME: direction = by_amount, count = to_per_mille(0); break;
    case SL_END: direction = by_amount, count = to_per_mille(1000); break;
    case SL_LINE_BACK: direction = vertical ? 2 : 6; break;
    case SL_PAGE_BACK: direction = vertical ? 0 : 4; break;
    case SL_LINE_ON: direction = vertical ? 3 : 7; break;
    case SL_PAGE_ON: direction = vertical ? 1 : 5; break;
    // sl_action has already turned a knob position into a target offset, so both codes carry the
    // same kind of value, and only its difference from the present offset is scrolled.
    case SL_TO_KNOB:
    case SL_TO_VALUE: direction = by_amount, count = value - offset; break;
    default: return 0;
  }
  if (direction == by_amount && count == 0) return 0;
  win_scroll_rect(window, direction, count, &work, painter_of(area));
  return 1;
}

int vslider_cb(WORKSTATION *, SL_SLIDER *slider, int code, int32_t value) {
  return slider_scroll(slider, code, value, true);
}
int hslider_cb(WORKSTATION *, SL_SLIDER *slider, int code, int32_t value) {
  return slider_scroll(slider, code, value, false);
}

void install_hooks(void) {
  sl_slider_of_hook = sl_area_slider_of;
  sl_button_hook = sl_area_button;
  dlg_notify_hook = sl_area_notify;
}

// Finds direct children only. The last sibling's ob_next leads back to the parent, which ends the
// walk, as does a negative link.
bool is_child_of(const OBJECT *tree, int child, int parent) {
  for (int c = tree[parent].ob_head; c >= 0 && c != parent; c = tree[c].ob_next)
    if (c == child) return true;
  return false;
}

// The slider keeps pointers, not copies, so it follows changes of the offset, the document size
// and the object's size. The window record and the tree must therefore outlive it.
void prepare_slider(SL_SLIDER *s, int32_t *first, int32_t *total, int16_t *visible, SL_CALLBACK callback,
                    SL_AREA *area) {
  s->first = first;
  s->total = total;
  s->visible = visible;
  s->callback = callback;
  s->user = area;
}

}  // namespace

// A slider counts as present once sl_install has set its tree. A window 100 wide gives a frame 104
// wide without a vertical slider and 121 with one; the height depends on the horizontal slider in
// the same way.
GRECT sl_area_frame_rect(const SL_AREA *area, int x, int y) {
  const WINDOW_RECORD *window = area->window;
  bool vertical = area->vslider.tree != nullptr, horizontal = area->hslider.tree != nullptr;
  return GRECT{(int16_t)(x - 1), (int16_t)(y - 1), (int16_t)(window->requested.g_w + (vertical ? 21 : 4)),
               (int16_t)(window->requested.g_h + (horizontal ? 21 : 4))};
}

SL_AREA *sl_area_create(OBJECT *tree, int n, int v, int h, WINDOW_RECORD *window, SL_AREA *existing) {
  if (!window || !tree) return nullptr;
  SL_AREA *area = existing;
  if (!area) {
    area = (SL_AREA *)mem_calloc(sizeof(SL_AREA));
    if (!area) return nullptr;
  }
  window->components &= 0x1000 | 0x8000;
  win_set_title(window, nullptr);
  win_set_info(window, nullptr);
  window->state |= WIN_ST_SUBWINDOW;
  OBJECT &object = tree[n];
  if (!existing) {
    GRECT work;
    // The box is measured before the sliders are fitted; the width and height are cut back below
    // where a slider lies inside it.
    obj_rect(tree, (int16_t)n, &work);
    if (v > 0) {
      prepare_slider(&area->vslider, &window->scroll_y, &window->doc_h, &object.ob_height, vslider_cb, area);
      tree[v].ob_width = SL_AREA_SLIDER_WIDTH;
      window->components |= WC_VSCROLL;
    }
    if (h > 0) {
      prepare_slider(&area->hslider, &window->scroll_x, &window->doc_w, &object.ob_width, hslider_cb, area);
      tree[h].ob_height = SL_AREA_SLIDER_WIDTH;
      window->components |= WC_HSCROLL;
    }
    if (v > 0 && h > 0) {
      // Measured after the slider thickness is set and before sl_install, which derives arrow
      // size, knob length and knob position from the final object size.
      GRECT vr, hr;
      obj_rect(tree, (int16_t)v, &vr);
      obj_rect(tree, (int16_t)h, &hr);
      // Where the two sliders meet, one gives way by a pixel so that their frames do not overlap.
      if (vr.g_y + vr.g_h == hr.g_y)
        tree[v].ob_height--;
      else if (hr.g_x + hr.g_w == vr.g_x)
        tree[h].ob_width--;
    }
    if (v > 0) {
      sl_install(tree, v, &area->vslider);
      if (is_child_of(tree, v, n)) {
        GRECT vr;
        obj_rect(tree, (int16_t)v, &vr);
        // The work area stops one pixel short of a slider inside the box: with the box at x = 10
        // and the slider at 110, the width is 99, leaving column 109 free. A slider outside the
        // box takes nothing away.
        work.g_w = (int16_t)(vr.g_x - 1 - work.g_x);
      }
    }
    if (h > 0) {
      sl_install(tree, h, &area->hslider);
      if (is_child_of(tree, h, n)) {
        GRECT hr;
        obj_rect(tree, (int16_t)h, &hr);
        work.g_h = (int16_t)(hr.g_y - 1 - work.g_y);
      }
    }
    // The rectangle is kept relative to the root object, so it does not depend on where the tree
    // is placed.
    work.g_x = (int16_t)(work.g_x - tree[0].ob_x);
    work.g_y = (int16_t)(work.g_y - tree[0].ob_y);
    window->requested = work;
    // An object that is already an area has a USERBLK as its spec. The older record's saved spec
    // is taken over, so that freeing this one restores the box's spec and not a pointer into
    // another record.
    SL_AREA *older = area_of_object(object);
    area->saved_spec = older ? older->saved_spec : object.ob_spec;
  }
  // Until the record is in the set, area_draw, area_of_object and slider_scroll ignore it.
  areas().add(area);
  area->window = window;
  area->userblk.ub_code = reinterpret_cast<void *>(area_draw);
  area->userblk.ub_parm = reinterpret_cast<intptr_t>(area);
  area->tree = tree;
  area->object = (int16_t)n;
  // Saved before OF_HIDETREE is cleared below, so that sl_area_free can bring back a hidden box.
  area->saved_flags = object.ob_flags;
  object.ob_type = SL_AREA_TYPE;
  object.ob_spec.userblk = &area->userblk;
  object.ob_flags &= (uint16_t)~OF_HIDETREE;
  install_hooks();
  return area;
}

// The tree must still exist here, since its objects are written to. The window record is neither
// freed nor changed.
void sl_area_free(SL_AREA *area) {
  if (!area) return;
  OBJECT *tree = area->tree;
  if (tree) {
    OBJECT &object = tree[area->object];
    object.ob_type = G_BOX;
    object.ob_spec = area->saved_spec;
    object.ob_flags = area->saved_flags;
  }
  for (SL_SLIDER *s : {&area->vslider, &area->hslider}) {
    // A slider that was not installed has no tree and no object to restore.
    if (!s->tree) continue;
    OBJECT &slider = s->tree[s->object];
    slider.ob_type = G_BOX;
    slider.ob_spec = s->saved_spec;
    sl_slider_forget(s);
  }
  // The record leaves the set before its memory goes, so a later lookup of the old pointer fails
  // instead of reading freed memory.
  areas().remove(area);
  mem_free(area);
}

SL_AREA *sl_area_of(WINDOW_RECORD *window) {
  // Few areas live at a time: the records are searched rather than the window record widened.
  SL_AREA *found = nullptr;
  areas().for_each([&](const SL_AREA *area) {
    if (area->window == window) found = const_cast<SL_AREA *>(area);
  });
  return found;
}

SL_SLIDER *sl_area_slider_of(WINDOW_RECORD *window, int direction) {
  // The state bit is tested first, which spares ordinary windows the search through all areas.
  if (!window || !(window->state & WIN_ST_SUBWINDOW)) return nullptr;
  SL_AREA *area = sl_area_of(window);
  if (!area) return nullptr;
  if (direction == 1 && (window->components & WC_HSCROLL) && area->hslider.tree) return &area->hslider;
  if (direction == 2 && (window->components & WC_VSCROLL) && area->vslider.tree) return &area->vslider;
  return nullptr;
}

int sl_area_button(OBJECT *tree, int n, EVT_RECORD *event) {
  SL_AREA *area = area_of_object(tree[n]);
  if (!area || (event->button != 1 && event->button != 2)) return 0;
  WINDOW_RECORD *window = area->window;
  // The position is converted in a copy, so the caller's event keeps its own coordinates.
  EVT_RECORD moved = *event;
  win_to_screen(window->ws, event->mouse_x, event->mouse_y, &moved.x, &moved.y, 0);
  if (window->callbacks.wc_button) return window->callbacks.wc_button(window, &moved);
  // Without a button callback the click still clears the selection of the window that owns one,
  // and 0 is returned.
  if (win_sel_owner && win_sel_owner->callbacks.wc_sel_clear) win_sel_owner->callbacks.wc_sel_clear(win_sel_owner);
  return 0;
}

int sl_area_notify(const DLG_NOTIFY_CONTEXT *context, WORKSTATION *ws, OBJECT *tree, DLG_AREA_FN each,
                   DLG_AREA_REDRAW_FN redraw) {
  return each_area(tree, [&](SL_AREA *area) {
    // Set before the call, so that a redraw made by the callback already uses the new painter.
    // Without one the earlier painter stays.
    if (redraw) area->redraw = redraw;
    return each ? each(area->window, context, ws) : 0;
  });
}

int sl_area_attach_subwindows(WINDOW_RECORD *host, WORKSTATION *host_ws, OBJECT *host_tree, SL_ATTACH_FN attach,
                              SL_REDRAW_FN redraw) {
  return each_area(host_tree, [&](SL_AREA *area) {
    if (redraw) area->redraw = redraw;
    // The host itself may be bound to an area in its tree; it gets the painter but is not attached
    // to itself.
    return attach && area->window != host ? attach(area->window, host, host_ws) : 0;
  });
}
