// List popups: the records beside their trees, the kind-5 hooks, and the popup run with its
// keys, clicks and hover.
#include "gem/dialog/lb_popup.h"

#include <algorithm>
#include <vector>

#include "gem/dialog/dlg.h"
#include "gem/dialog/dlgwin.h"
#include "gem/dialog/sl_area.h"
#include "gem/dialog/slider.h"
#include "gem/draw/obj_draw.h"
#include "gem/draw/obj_kinds.h"
#include "gem/draw/obj_tree.h"
#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/window/event_loop.h"
#include "gem/window/win_close.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "resource/spec.h"
#include "support/mem.h"

namespace {

// Keeps a registry of list records keyed by tree and object, and runs the list of such an object
// as a popup. Attaching a record installs the click, value and select hooks; the click hook passes
// the record to lb_popup_run, which borrows the dialog's own list object, places it under the
// field's text and enters the event loop. The loop's callbacks share one RUN and report through
// its choice, which starts at -1. The tree is put back before a choice is applied.
enum : uint16_t {
  KEY_ESC = 0x011B,
  KEY_UNDO = 0x6100,
  KEY_RETURN = 0x1C0D,
  KEY_ENTER = 0x720D,
  KEY_END = 0x4F00,
  KEY_SHIFT_HOME = 0x4737,
  KEY_UP = 0x4800,
  KEY_DOWN = 0x5000,
  KEY_HOME = 0x4700
};

// The registry owns its records: they are allocated in lb_attach and freed by the detach
// functions. As a local static it is built on first use.
std::vector<LB_POPUP *> &records() {
  static std::vector<LB_POPUP *> bound;
  return bound;
}

// Whether the object's list is there to show: its first child, not hidden.
bool has_list(OBJECT *tree, int object) {
  int child = tree[object].ob_head;
  return child >= 0 && !(tree[child].ob_flags & OF_HIDETREE);
}

// What one popup run keeps between its callbacks.
struct RUN {
  WINDOW_RECORD *window;
  LB_LIST *list;
  DLGWIN_SLOT *slot;
  OBJLOOK look;
  // The source index of the chosen row, which need not be its position in the list; -1 means no
  // choice.
  int choice;
};

// The list while its window lives; null once the window closed.
LB_LIST *live_list(RUN *run) {
  if (!run->window || run->window->open_count <= 0) return nullptr;
  LB_LIST *list = lb_list_of(run->window);
  return list == run->list ? list : nullptr;
}

// The open_count test prevents a second close. The window record is still read by lb_popup_run
// afterwards.
void end_run(RUN *run) {
  if (run->window && run->window->open_count > 0) win_close(run->window, 1);
}

// The point of an event in the list window's coordinates.
void to_list(RUN *run, const EVT_RECORD *event, EVT_RECORD *out) {
  *out = *event;
  // Starts from mouse_x and mouse_y, because event->x and event->y serve the hit test in the
  // dialog's tree. The final 0 converts towards the window; 1 converts towards the screen.
  win_to_screen(run->window->ws, event->mouse_x, event->mouse_y, &out->x, &out->y, 0);
}

// Makes a row the only selected one and keeps it in view.
void move_to(RUN *run, LB_LIST *list, int row, bool ends) {
  WINDOW_RECORD *window = run->window;
  lb_clear_selection(window);
  list->current = row;
  if (row < 0) return;
  list->rows[row].selected = 1;
  list->selected_count = 1;
  // A key that ends the popup needs no scrolling or redraw, as the window closes next.
  if (ends) return;
  GRECT work;
  win_get_work(window, &work);
  int height = lb_row_height(window);
  // Scrolls only as far as needed. With rows 16 high, a view of 100 and scroll_y 0, row 10 spans
  // 160 to 176, so the list scrolls to 76.
  int32_t top = (int32_t)row * height, bottom = top + height;
  if (top < window->scroll_y)
    win_scroll_to(window, top);
  else if (bottom > window->scroll_y + work.g_h)
    win_scroll_to(window, bottom - work.g_h);
  lb_redraw_row(window, row);
}

// The choice follows the current row on every key, so Return only has to end the run. Escape and
// Undo move to row -1, which turns the choice into -1.
int popup_key(EVT_RECORD *event, void *user) {
  RUN *run = (RUN *)user;
  LB_LIST *list = live_list(run);
  if (!list) return 1;
  LB_KEY_STEP step = lb_popup_key_step(list->current, list->count, event->key);
  if (step.row != list->current) move_to(run, list, step.row, step.ends != 0);
  run->choice = list->current >= 0 ? list->rows[list->current].source : -1;
  if (!step.ends) return 0;
  end_run(run);
  return 1;
}

int popup_button(EVT_RECORD *event, void *user) {
  RUN *run = (RUN *)user;
  LB_LIST *list = live_list(run);
  if (!list) return 1;
  int hit = obj_find(&run->look, list->tree, list->object, 8, event->x, event->y);
  if (hit >= 0) {
    const OBJECT &object = list->tree[hit];
    // An object of class 18 gets the press through sl_click, and the popup stays open without a
    // new choice.
    if (obj_look_class(&run->look, object.ob_type, object.ob_flags, object.ob_state) == 18) {
      sl_click(nullptr, run->slot ? run->slot->ws : run->window->ws, list->tree, hit, event);
      return 0;
    }
  }
  EVT_RECORD moved;
  to_list(run, event, &moved);
  if (lb_click_select(run->window, &moved) && list->current >= 0) run->choice = list->rows[list->current].source;
  // With LB_NO_HOVER set, a single click that leaves no choice keeps the popup open; without it,
  // such a click ends the run.
  if (run->choice >= 0 || !(list->options & LB_NO_HOVER) || event->clicks >= 2) {
    end_run(run);
    return 1;
  }
  return 0;
}

// Hovering leaves run->choice alone; a key or a click has to set it.
int popup_motion(EVT_RECORD *event, void *user) {
  RUN *run = (RUN *)user;
  if (!live_list(run)) return 0;
  EVT_RECORD moved;
  to_list(run, event, &moved);
  lb_hover_select(run->window, moved.x, moved.y);
  return 0;
}

void install_hooks(void) {
  obj_set_ext5_click_hook(lb_popup_cb);
  obj_set_ext5_value_hook(lb_popup_value);
  obj_set_ext5_select_hook(lb_popup_select);
}

}  // namespace

// Movement wraps at both ends: with 5 rows, Up from 0 gives 4 and Down from 4 gives 0. An unlisted
// key keeps the row, or picks row 0 when there is none. The ending keys are tested before the
// empty-list check, so an empty list can still be closed.
LB_KEY_STEP lb_popup_key_step(int c, int n, uint16_t key) {
  int b = c > 0 ? c : 0;
  switch (key) {
    case KEY_ESC:
    case KEY_UNDO: return {-1, 1};
    case KEY_RETURN:
    case KEY_ENTER: return {c, 1};
    default: break;
  }
  if (n <= 0) return {c, 0};
  switch (key) {
    case KEY_END:
    case KEY_SHIFT_HOME: return {n - 1, 0};
    case KEY_UP: return {c > 0 ? c - 1 : n - 1, 0};
    case KEY_DOWN: return {b + 1 < n ? b + 1 : 0, 0};
    case KEY_HOME: return {0, 0};
    default: return {b, 0};
  }
}

LB_POPUP *lb_popup_of(OBJECT *tree, int object) {
  for (LB_POPUP *popup : records())
    if (popup->tree == tree && popup->object == object) return popup;
  return nullptr;
}

// With an existing record, tree, object and options are ignored and its value is kept. A new
// record is allocated before the old one is detached, so a failed allocation leaves the old
// binding intact. Pointers to a replaced record become invalid.
LB_POPUP *lb_attach(OBJECT *tree, int object, const char *const *texts, int count, LB_TEXT_FN text_fn,
                    LB_DRAW_FN draw_fn, void *user, int options, LB_POPUP *existing) {
  if (!tree) return nullptr;
  install_hooks();
  LB_POPUP *popup = existing;
  if (!popup) {
    popup = (LB_POPUP *)mem_calloc(sizeof(LB_POPUP));
    if (!popup) return nullptr;
    popup->options = options;
    popup->tree = tree;
    popup->object = (int16_t)object;
    popup->current = 0;
    // One record an object: a new one takes the place of an older one.
    lb_detach(lb_popup_of(tree, object));
    records().push_back(popup);
  }
  popup->texts = texts;
  popup->count = count;
  popup->text_fn = text_fn;
  popup->draw_fn = draw_fn;
  popup->user = user;
  return popup;
}

void lb_detach(LB_POPUP *popup) {
  if (!popup) return;
  std::vector<LB_POPUP *> &all = records();
  all.erase(std::remove(all.begin(), all.end(), popup), all.end());
  mem_free(popup);
}

void lb_detach_tree(OBJECT *tree) {
  std::vector<LB_POPUP *> &all = records();
  for (size_t i = 0; i < all.size();) {
    if (all[i]->tree == tree) {
      mem_free(all[i]);
      // The next record slides into position i, so the index advances only when nothing was
      // erased.
      all.erase(all.begin() + (long)i);
    } else {
      i++;
    }
  }
}

// A result of 0 can mean the first row, no record, or a missing or hidden list.
int lb_popup_value(OBJECT *tree, int object) {
  LB_POPUP *popup = lb_popup_of(tree, object);
  if (!popup || !has_list(tree, object)) return 0;
  return popup->current;
}

void lb_popup_select(OBJECT *tree, int object, int index) {
  LB_POPUP *popup = lb_popup_of(tree, object);
  if (!popup || !has_list(tree, object)) return;
  // The index is stored even when out of range; the shown text is then empty.
  popup->current = index;
  char buffer[LB_TEXT_SIZE] = "";
  const char *text = "";
  if (index >= 0 && index < popup->count) {
    // The callback takes precedence over the texts array, which may hold null entries.
    if (popup->text_fn) {
      popup->text_fn(buffer, LB_TEXT_SIZE, popup->texts, index, popup->user);
      text = buffer;
    } else if (popup->texts && popup->texts[index]) {
      text = popup->texts[index];
    }
  }
  obj_set_text(tree, object, text);
}

int lb_popup_cb(DLG_STATE *state, int object) {
  if (!state || !state->tree) return 0;
  LB_POPUP *popup = lb_popup_of(state->tree, object);
  if (!popup) return 0;
  return lb_popup_run(state, object, popup->texts, popup->count, popup->current, popup->text_fn, popup->draw_fn,
                      popup->user, popup->options);
}

int lb_popup_run(DLG_STATE *state, int n, const char *const *texts, int count, int current, LB_TEXT_FN text_fn,
                 LB_DRAW_FN draw_fn, void *user, int options) {
  if (!state || !state->tree) return 0;
  OBJECT *tree = state->tree;
  if (!has_list(tree, n)) return 0;
  int list_object = tree[n].ob_head;
  int16_t px, py;
  objc_offset(tree, (int16_t)n, &px, &py);
  GRECT text = {0, 0, 0, 0};
  const OBJECT &field = tree[n];
  // The text rectangle is measured as the painter draws it: inside a pass on the dialog's
  // workstation, in the dialog's look.
  GRECT pass = {0, 0, 0, 0};
  obj_look_set(&state->look);
  WORKSTATION *previous = obj_draw_begin(state->ws, &pass);
  obj_popup_text_rect(state->ws, px, py, field.ob_width, field.ob_height, field.ob_spec.tedinfo, field.ob_flags,
                      field.ob_state, &text);
  obj_draw_end(previous, &pass);
  WINDOW_RECORD *window = lb_open(texts, count, current, text_fn, draw_fn, user, options, tree, list_object);
  // Nothing in the tree has been changed yet, so there is nothing to restore.
  if (!window) return 0;
  window->requested.g_x = window->requested.g_y = 0;
  OBJECT &list = tree[list_object];
  int16_t saved_x = list.ob_x, saved_y = list.ob_y, saved_next = list.ob_next;
  // The list object is opened as the root of its own window, so it takes the text's position
  // directly and its sibling link is cut. Text at y 40 with height 16 puts the list at 57.
  list.ob_x = text.g_x;
  list.ob_y = (int16_t)(text.g_y + text.g_h + 1);
  list.ob_next = -1;

  RUN run = {window, lb_list_of(window), nullptr, state->look, -1};
  window->look = state->look;
  if (dlgwin_attach_window(state, window)) {
    // The count is lowered only across dlgwin_open_at. It must be back before the loop, since
    // live_list treats a count of zero or less as closed.
    window->open_count--;
    run.slot = dlgwin_open_at(&state->look, tree, list_object, state->ws);
    window->open_count++;
  }
  // Without a slot the loop is skipped, the choice stays -1 and the cleanup below still runs.
  if (run.slot) {
    vdi_rebind(window->ws, run.slot->ws);
    GRECT extent;
    obj_extent(tree, list_object, &extent);
    obj_draw_rect(&state->look, run.slot->ws, tree, list_object, 8, &extent, 0);
    evt_loop(window->ws, popup_key, popup_button, popup_motion, nullptr, &run, 1);
    dlgwin_close(run.slot);
  }
  // A callback may already have closed the window through end_run; lb_closed is then called in
  // place of another win_close.
  if (window->open_count > 0)
    win_close(window, 1);
  else
    lb_closed(window, 1);
  list.ob_next = saved_next;
  list.ob_x = saved_x;
  list.ob_y = saved_y;
  tree[n].ob_state &= (uint16_t)~OS_SELECTED;
  if (run.choice < 0) return 0;
  obj_look_set(&state->look);
  obj_ext_select(tree, n, run.choice);
  // Applies the choice directly if the record does not hold it after obj_ext_select. A list run
  // without a record skips this.
  if (lb_popup_of(tree, n) && lb_popup_of(tree, n)->current != run.choice) lb_popup_select(tree, n, run.choice);
  return 1;
}
