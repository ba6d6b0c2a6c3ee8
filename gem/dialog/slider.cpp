// The slider engine: knob arithmetic, slider codes, clicks, the knob drag and the repeat of
// held arrows.
#include "gem/dialog/slider.h"

#include "gem/draw/obj_tree.h"
#include "gem/objects/sl_registry.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_tree.h"
#include "resource/spec.h"

// Maps a position in a range to a knob in a slider object and back, and carries out clicks, held
// arrows and knob drags. sl_install binds a record to a tree object and works out its first
// geometry. sl_click then picks the part that was hit, and sl_press or drag_knob sends codes to
// sl_action. That lets the callback move the position, or writes it itself, and reads it back to
// place the knob. Windows that scroll by other means update the knob through sl_hook_size and
// sl_hook_pos. Positions and sizes pass between these steps per mille.
SL_SLIDER_OF_FN sl_slider_of_hook = nullptr;
SL_CLICK_FN sl_click_hook = nullptr;

namespace {

int32_t read32(const int32_t *p) { return p ? *p : 0; }
int32_t read16(const int16_t *p) { return p ? *p : 0; }

int64_t clamp64(int64_t value, int64_t low, int64_t high) {
  if (value > high) value = high;
  if (value < low) value = low;
  return value;
}

// The room the first visible unit moves in; 0 when everything is visible.
int64_t room_of(const SL_SLIDER *s) {
  int64_t room = (int64_t)read32(s->total) - read16(s->visible);
  return room < 0 ? 0 : room;
}

bool horizontal(const SL_SLIDER *s) { return s->orientation == SL_HORIZONTAL; }

// The slider object drawn again where it is shown: on the workstation when there is one,
// else through the window that shows the tree.
void redraw(WINDOW_RECORD *window, WORKSTATION *ws, const SL_SLIDER *s) {
  if (!s->tree) return;
  if (ws)
    obj_draw_tree(&look_interface, nullptr, ws, s->tree, s->object, 0);
  else if (window)
    obj_draw_tree(&look_interface, window, nullptr, s->tree, s->object, 0);
}

// The knob's start inside the free track (0 to track - knob) for a position per mille.
int knob_offset_for(const SL_SLIDER *s, int pos_per_mille) {
  // With length 200 and arrow size 17 the track is 164; a knob of 40 leaves a room of 124, so 500
  // per mille gives 17 + 1 + 62 = 80. A knob longer than the track makes the room negative and is
  // placed at the track's start.
  SL_GEOMETRY g = sl_geometry(s);
  int room = g.track - s->knob_length;
  int64_t inside = (int64_t)pos_per_mille * room / 1000;
  if (inside > room || pos_per_mille >= 1000) inside = room;
  if (inside < 0) inside = 0;
  return g.arrow + 1 + (int)inside;
}

struct REPEAT {
  WINDOW_RECORD *window;
  WORKSTATION *ws;
  SL_SLIDER *slider;
  int code;
};

int repeat_timer(EVT_RECORD *, void *user) {
  REPEAT *r = (REPEAT *)user;
  // The code was already carried out once by sl_press; each timer event repeats it from wherever
  // the position stands now.
  sl_action(r->window, r->ws, r->slider, r->code, 0);
  return 0;
}

int ends_loop(EVT_RECORD *, void *) { return 1; }

struct DRAG {
  WINDOW_RECORD *window;
  WORKSTATION *ws;
  SL_SLIDER *slider;
  int press;         // the pointer along the slider at the press (screen coordinates)
  int press_offset;  // the knob offset then
  int last;          // the knob offset last handed on
};

int drag_motion(EVT_RECORD *event, void *user) {
  DRAG *d = (DRAG *)user;
  SL_SLIDER *s = d->slider;
  SL_GEOMETRY g = sl_geometry(s);
  int along = horizontal(s) ? event->mouse_x : event->mouse_y;
  int low = g.arrow + 1, high = g.arrow + 1 + g.track - s->knob_length;
  // A knob longer than the track leaves one possible offset instead of an inverted range.
  if (high < low) high = low;
  // Measured from the press and not from the previous event, so rounding does not add up. A press
  // at 300 with offset 80 and the pointer now at 330 gives 110.
  int offset = (int)clamp64(d->press_offset + along - d->press, low, high);
  // Compared with the last offset handed on, not with s->knob_offset, because sl_action may round
  // the knob to a neighbouring pixel and the two can differ while the pointer rests.
  if (offset == d->last) return 0;
  d->last = offset;
  sl_action(d->window, d->ws, s, SL_TO_KNOB, offset - low);
  return 0;
}

void drag_knob(WINDOW_RECORD *window, WORKSTATION *ws, SL_SLIDER *s, EVT_RECORD *event) {
  win_update_all();
  OBJECT &object = s->tree[s->object];
  uint16_t saved_state = object.ob_state;
  // SELECTED alone marks the back arrow as pressed and CHECKED alone the forward arrow; both
  // together mark the drag. The whole state is put back afterwards.
  object.ob_state |= OS_SELECTED | OS_CHECKED;
  redraw(window, ws, s);
  mouse_shape(horizontal(s) ? 17 : 15);
  DRAG drag = {window, ws, s, horizontal(s) ? event->mouse_x : event->mouse_y, s->knob_offset, s->knob_offset};
  if (ws && ws->window) evt_loop(ws, nullptr, ends_loop, drag_motion, nullptr, &drag, 1);
  mouse_shape(-3);
  object.ob_state = saved_state;
  redraw(window, ws, s);
}

}  // namespace

int sl_size_per_mille(int64_t total, int64_t visible) {
  // Also keeps a zero total out of the division below.
  if (visible >= total || total <= 0) return 1000;
  int64_t size = visible * 1000 / total;
  return (int)clamp64(size, 0, 1000);
}

int sl_pos_per_mille(int64_t total, int64_t visible, int64_t first) {
  if (total <= visible) return 0;
  // With total 1000, visible 100 and first 450 the result is 500: the scale is the 900 units the
  // first one can move, not the total.
  int64_t pos = first * 1000 / (total - visible);
  return (int)clamp64(pos, 0, 1000);
}

SL_GEOMETRY sl_geometry(const SL_SLIDER *s) {
  SL_GEOMETRY g = {0, s->arrow_size, 0};
  if (s->tree) {
    const OBJECT &object = s->tree[s->object];
    g.length = horizontal(s) ? object.ob_width : object.ob_height;
  }
  // One pixel is left between each arrow and the track, which is why knob offsets start at arrow +
  // 1.
  g.track = g.length - 2 * g.arrow - 2;
  if (g.track < 0) g.track = 0;
  return g;
}

int sl_knob_length_for(const SL_SLIDER *s, int size_per_mille) {
  int64_t knob = (int64_t)size_per_mille * sl_geometry(s).track / 1000;
  // The minimum wins even over the track's length, so code that subtracts the knob from the track
  // must expect a negative result.
  return knob < s->min_knob ? s->min_knob : (int)knob;
}

// Returns 1 only when the knob moves by at least a pixel, which callers use to skip needless
// redraws.
int sl_knob_pos(SL_SLIDER *s, int pos_per_mille) {
  int offset = knob_offset_for(s, pos_per_mille);
  if (offset == s->knob_offset) return 0;
  s->knob_offset = (int16_t)offset;
  return 1;
}

int sl_install(OBJECT *tree, int n, SL_SLIDER *s) {
  OBJECT &object = tree[n];
  // On a second install the spec already points to a slider, so only a G_BOX spec is saved.
  if ((object.ob_type & 0xFF) == G_BOX) s->saved_spec = object.ob_spec;
  s->tree = tree;
  s->object = (int16_t)n;
  object.ob_spec.index = reinterpret_cast<intptr_t>(s);
  object.ob_type = SL_OBJECT_TYPE;
  sl_slider_register(s);
  // Writes to the caller's own variable, pulling a position beyond the range back into it.
  if (s->first) *s->first = (int32_t)clamp64(*s->first, 0, room_of(s));
  if (s->orientation == SL_ORIENT_AUTO)
    s->orientation = object.ob_width > object.ob_height ? SL_HORIZONTAL : SL_VERTICAL;
  int thickness = horizontal(s) ? object.ob_height : object.ob_width;
  if (s->arrow_size == 0) s->arrow_size = (int16_t)thickness;
  if (s->min_knob == 0) s->min_knob = s->arrow_size;
  // The length must be set before sl_knob_pos, which needs it to find the room; the length in turn
  // needs the orientation and arrow size settled above.
  int knob = sl_knob_length_for(s, sl_size_per_mille(read32(s->total), read16(s->visible)));
  if (knob != s->knob_length) s->knob_length = (int16_t)knob;
  sl_knob_pos(s, sl_pos_per_mille(read32(s->total), read16(s->visible), read32(s->first)));
  sl_click_hook = sl_click;
  return 1;
}

int sl_action(WINDOW_RECORD *window, WORKSTATION *ws, SL_SLIDER *s, int code, int32_t value) {
  int64_t total = read32(s->total), visible = read16(s->visible), first = read32(s->first);
  int64_t room = total - visible;
  int64_t target;
  switch (code) {
    case SL_HOME: target = 0; break;
    case SL_LINE_BACK: target = first - 1; break;
    case SL_PAGE_BACK: target = first - 8; break;
    case SL_LINE_ON: target = first + 1; break;
    case SL_PAGE_ON: target = first + 8; break;
    // Deliberately too far: the clamp below brings it to the last position, 900 for total 1000 and
    // visible 100.
    case SL_END: target = total; break;
    case SL_TO_VALUE: target = value; break;
    case SL_TO_KNOB: {
      SL_GEOMETRY g = sl_geometry(s);
      int free = g.track - s->knob_length;
      // The value is in pixels from the track's start. With 124 free, 92 gives 741 per mille, and
      // a room of 900 gives target 666. A knob without free space counts as being at the end,
      // which also avoids dividing by zero.
      int64_t p = free <= 0 ? 1000 : clamp64(value, 0, free) * 1000 / free;
      target = total > visible ? room * p / 1000 : 0;
      break;
    }
    default: return 0;
  }
  target = clamp64(target, 0, room < 0 ? 0 : room);
  if (s->callback) {
    s->callback(ws, s, code, (int32_t)target);
  } else if (s->first) {
    *s->first = (int32_t)target;
  }
  // Read again because a callback decides for itself how far to move; the knob shows the position
  // reached, not the one asked for.
  first = read32(s->first);
  if (!sl_knob_pos(s, sl_pos_per_mille(total, visible, first))) return 0;
  redraw(window, ws, s);
  return 1;
}

void sl_press(WINDOW_RECORD *window, WORKSTATION *ws, SL_SLIDER *s, int code, uint16_t bits, int held) {
  OBJECT &object = s->tree[s->object];
  object.ob_state |= bits;
  redraw(window, ws, s);
  sl_action(window, ws, s, code, 0);
  int16_t x, y, buttons;
  evt_mouse_state(&x, &y, &buttons);
  // The button is checked again after the first action, so a short click does not start the
  // repeat.
  if (held && (buttons & 1) && ws && ws->window) {
    // The double-click time sets the pace of the repeat while the loop runs, so the previous value
    // must be put back.
    int saved = evt_dclick_time(SL_REPEAT_MS);
    REPEAT repeat = {window, ws, s, code};
    evt_loop(ws, nullptr, ends_loop, nullptr, repeat_timer, &repeat, 1);
    evt_dclick_time(saved);
  }
  object.ob_state &= (uint16_t)~bits;
  redraw(window, ws, s);
}

void sl_click(WINDOW_RECORD *window, WORKSTATION *ws, OBJECT *tree, int n, EVT_RECORD *event) {
  SL_SLIDER *s = sl_slider_of(tree[n].ob_spec);
  if (!s || (tree[n].ob_type & 0xFF) == G_BOX) return;
  int16_t x, y;
  objc_offset(tree, (int16_t)n, &x, &y);
  SL_GEOMETRY g = sl_geometry(s);
  // Distance from the slider's start. With length 200, arrow 17 and a knob of 40 at 80, 0 to 16 is
  // the back arrow, 17 to 79 pages back, 80 to 119 drags, 120 to 182 pages on, and the rest is the
  // forward arrow.
  int along = horizontal(s) ? event->x - x : event->y - y;
  bool twice = event->clicks >= 2;
  int held = (event->buttons & 1) != 0;
  if (along < g.arrow) {
    if (twice)
      sl_action(window, ws, s, SL_HOME, 0);
    else
      sl_press(window, ws, s, SL_LINE_BACK, OS_SELECTED, held);
  } else if (along >= g.length - g.arrow) {
    if (twice)
      sl_action(window, ws, s, SL_END, 0);
    else
      sl_press(window, ws, s, SL_LINE_ON, OS_CHECKED, held);
  } else if (along < s->knob_offset) {
    sl_press(window, ws, s, SL_PAGE_BACK, 0, held);
  } else if (along >= s->knob_offset + s->knob_length) {
    sl_press(window, ws, s, SL_PAGE_ON, 0, held);
  } else {
    drag_knob(window, ws, s, event);
  }
}

namespace {

void set_from_window(WINDOW_RECORD *window, WINDOW_RECORD *parent, WORKSTATION *ws, int direction, int per_mille,
                     bool size) {
  SL_SLIDER *s = sl_slider_of_hook ? sl_slider_of_hook(window, direction) : nullptr;
  if (!s) return;
  bool changed;
  if (size) {
    int knob = sl_knob_length_for(s, per_mille);
    changed = knob != s->knob_length;
    s->knob_length = (int16_t)knob;
  } else {
    changed = sl_knob_pos(s, per_mille) != 0;
  }
  // The new knob is stored even when the window is closed or opening; only the drawing is left
  // out. It goes through the parent, whose tree holds the slider object.
  if (changed && window && window->open_count > 0 && !(window->state & WIN_ST_OPENING)) redraw(parent, ws, s);
}

}  // namespace

void sl_hook_size(WINDOW_RECORD *window, WINDOW_RECORD *parent, WORKSTATION *ws, int direction, int per_mille) {
  set_from_window(window, parent, ws, direction, per_mille, true);
}

// The offset is worked out from the present knob length, so a size change has to come first: a
// knob of 40 at the end sits at 142, and growing it to 60 afterwards would run 20 pixels past the
// track.
void sl_hook_pos(WINDOW_RECORD *window, WINDOW_RECORD *parent, WORKSTATION *ws, int direction, int per_mille) {
  set_from_window(window, parent, ws, direction, per_mille, false);
}
