// The dialog manager: creating a dialog's state, placing its tree, running it modally in a
// dialog window through the form loop, the timer tick, and the title object that a window's
// caption shows instead.
#include <cstring>

#include "gem/dialog/dlg.h"
#include "gem/dialog/dlg_input.h"
#include "gem/dialog/dlgwin.h"
#include "gem/draw/obj_place.h"
#include "gem/objects/alert.h"
#include "gem/objects/edit_text.h"
#include "gem/objects/modules/message_module.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/edit_caret.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_title.h"
#include "resource/spec.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

// Null while no module sets it, so each use here tests it first. Callers pass a context with its
// kind, state, event and amount, plus the visitor function that does the work on an area; amount
// matters only for DLG_NOTIFY_SHIFT.
DLG_NOTIFY_HOOK dlg_notify_hook = nullptr;

namespace {

// ALL_BUTTONS is a bit mask of three mouse buttons (1 + 2 + 4). DIALOG_COMPONENTS applies only
// when the caller of dlg_create brings no window of its own.
enum { SHAPE_ARROW = 2, ALL_BUTTONS = 7, DIALOG_COMPONENTS = WC_NAME | WC_CLOSER | WC_MOVER };

// Drawing classes the manager looks for.
enum { CLASS_DRAG = 1, CLASS_TITLE_BAR = 17, CLASS_TITLE_PAIR = 45, CLASS_PAIR_TITLE = 10 };

int look_class(const DLG_STATE *state, int object) {
  const OBJECT &o = state->tree[object];
  return obj_look_class(&state->look, o.ob_type, o.ob_flags, o.ob_state);
}

// dlg_create takes the first visible object of one of these classes as the cancel object when the
// caller names none.
bool is_cancel_class(int c) { return c == 9 || c == 15; }

// The title object and, for a title pair, the class-45 object before it (-1 for none).
int find_title(const DLG_STATE *state, int *pair) {
  *pair = -1;
  OBJECT *tree = state->tree;
  int first = tree[0].ob_head;
  // Only the root's first child, or the sibling right after it, can be the title. A root without
  // children has a negative ob_head and ends here.
  if (first <= 0) return -1;
  int c = look_class(state, first);
  if (c == CLASS_DRAG || c == CLASS_TITLE_BAR) return first;
  if (c == CLASS_TITLE_PAIR) {
    int next = tree[first].ob_next;
    // The last child's ob_next leads back to the root, index 0, so a class-45 object with nothing
    // after it does not count as a title.
    if (next > 0 && look_class(state, next) == CLASS_PAIR_TITLE) {
      *pair = first;
      return next;
    }
  }
  return -1;
}

// A text that begins and ends with a blank loses one blank at each end.
void trim_blanks(char *text) {
  size_t n = std::strlen(text);
  // Both ends must be blank, so " Info" stays as it is. " Info " has n = 6: four characters move
  // down and the end mark goes to index 4, giving "Info". Two blanks alone become an empty text.
  if (n >= 2 && text[0] == ' ' && text[n - 1] == ' ') {
    std::memmove(text, text + 1, n - 2);
    text[n - 2] = 0;
  }
}

// Visitor for DLG_NOTIFY_STATE. The flag it sets makes dlg_form_loop install on_motion and lets
// dlg_tick pass timer events on.
int motion_on(WINDOW_RECORD *, const DLG_NOTIFY_CONTEXT *context, WORKSTATION *) {
  if (context && context->state) context->state->motion = 1;
  return 1;
}

int forward_motion(WINDOW_RECORD *area, const DLG_NOTIFY_CONTEXT *context, WORKSTATION *) {
  if (!area || !context || !area->callbacks.wc_motion) return 0;
  return area->callbacks.wc_motion(area, context->event);
}

int forward_timer(WINDOW_RECORD *area, const DLG_NOTIFY_CONTEXT *context, WORKSTATION *) {
  if (!area || !context || !area->callbacks.wc_timer) return 0;
  // A copy, because x and y are recomputed for this area's workstation and the caller's event must
  // keep its own values.
  EVT_RECORD event = *context->event;
  win_to_screen(area->ws, event.mouse_x, event.mouse_y, &event.x, &event.y, 0);
  return area->callbacks.wc_timer(area, &event);
}

// Applies the same sign as dlg_shift_tree does to the children: a positive amount moves the area
// up together with the objects around it.
int shift_area(WINDOW_RECORD *area, const DLG_NOTIFY_CONTEXT *context, WORKSTATION *) {
  if (!area || !context) return 0;
  area->requested.g_y = (int16_t)(area->requested.g_y - context->amount);
  return 1;
}

// The loop handlers return state->done rather than the result of the called step, so the loop ends
// only once a step has marked the dialog as finished.
int on_key(EVT_RECORD *event, void *user) {
  DLG_STATE *state = (DLG_STATE *)user;
  dlg_key(state, event);
  return state->done;
}

int on_button(EVT_RECORD *event, void *user) {
  DLG_STATE *state = (DLG_STATE *)user;
  dlg_button(state, event);
  return state->done;
}

int on_motion(EVT_RECORD *event, void *user) {
  DLG_STATE *state = (DLG_STATE *)user;
  if (dlg_notify_hook) {
    DLG_NOTIFY_CONTEXT context = {DLG_NOTIFY_EVENT, state, event, 0};
    dlg_notify_hook(&context, state->ws, state->tree, forward_motion, nullptr);
  }
  return state->done;
}

int on_timer(EVT_RECORD *event, void *user) { return dlg_tick((DLG_STATE *)user, event); }

// The title object shown again for a modal run; the root moves up to keep it where it was.
void show_title(DLG_STATE *state) {
  OBJECT *tree = state->tree;
  int pair;
  int title = find_title(state, &pair);
  if (title < 0) return;
  if (pair >= 0) tree[pair].ob_flags = (uint16_t)(tree[pair].ob_flags & ~OF_HIDETREE);
  if (!(tree[title].ob_flags & OF_HIDETREE)) return;
  int amount = tree[title].ob_height + tree[title].ob_y;
  if (dlg_place_mode() == 1 && tree[0].ob_y != 0) tree[0].ob_y = (int16_t)(tree[0].ob_y - amount);
  dlg_shift_tree(state, -amount);
  tree[title].ob_flags = (uint16_t)(tree[title].ob_flags & ~OF_HIDETREE);
}

}  // namespace

int dlg_place_mode(void) { return settings.dialmode; }

// Skipped while in_handler is set, so a handler that gets back here does not start the callback
// again. The state's look is set first because the callback may run after another look was in use.
void dlg_call_init(DLG_STATE *state) {
  if (state->in_handler) return;
  obj_look_set(&state->look);
  state->init(state);
}

void dlg_call_exit(DLG_STATE *state) {
  if (state->in_handler) return;
  obj_look_set(&state->look);
  state->exit(state);
}

// Tells whether dlg_root_frame may be used on the tree. The high byte of ob_type is masked off, as
// it can carry an extended type.
int dlg_box_root(const OBJECT *tree) {
  int t = tree[0].ob_type & 0xFF;
  return t == G_BOX || t == G_IBOX || t == G_BOXCHAR || t == G_EXTBOX;
}

// Writes the thickness into bits 16 to 23 of ob_spec and keeps the rest: 0x00FF1100 with thickness
// 2 becomes 0x00021100. The root must hold a plain value there, not a pointer, so callers check
// dlg_box_root first.
void dlg_root_frame(OBJECT *tree, int outlined, int thickness) {
  if (outlined)
    tree[0].ob_state |= OS_OUTLINED;
  else
    tree[0].ob_state = (uint16_t)(tree[0].ob_state & ~OS_OUTLINED);
  uintptr_t spec = (uintptr_t)tree[0].ob_spec.index;
  spec = (spec & ~(uintptr_t)0x00FF0000) | ((uintptr_t)(thickness & 0xFF) << 16);
  tree[0].ob_spec.index = (intptr_t)spec;
}

void dlg_deselect_exit(OBJECT *tree, int exit_object) {
  if (exit_object == DLG_EXIT_NONE || exit_object == DLG_EXIT_TIMER) return;
  // Bit 15 marks a double click and is not part of the index: 0x8005 means object 5.
  int object = exit_object & 0x7FFF;
  // An exit object that a caller's cancel value put outside the tree names nothing.
  for (int n = 0; n < object; n++)
    if (tree[n].ob_flags & OF_LASTOB) return;
  tree[object].ob_state = (uint16_t)(tree[object].ob_state & ~OS_SELECTED);
}

// A positive amount moves the contents up and shrinks the root; a negative one does the reverse.
// Only direct children are changed, since deeper objects are placed relative to their parents.
// Areas reported by the hook are moved by the same amount.
void dlg_shift_tree(DLG_STATE *state, int amount) {
  OBJECT *tree = state->tree;
  for (int child = tree[0].ob_head; child > 0; child = tree[child].ob_next)
    tree[child].ob_y = (int16_t)(tree[child].ob_y - amount);
  tree[0].ob_height = (int16_t)(tree[0].ob_height - amount);
  if (dlg_notify_hook) {
    DLG_NOTIFY_CONTEXT context = {DLG_NOTIFY_SHIFT, state, nullptr, amount};
    dlg_notify_hook(&context, state->ws, tree, shift_area, nullptr);
  }
}

// Returns 1 whenever the tree has a title, even if it was hidden already, and 0 with *title_out at
// -1 when it has none. The height is taken off only on the change from shown to hidden, so
// repeated calls do not shrink the tree again.
int dlg_hide_title(DLG_STATE *state, int *title_out) {
  OBJECT *tree = state->tree;
  int pair;
  int title = find_title(state, &pair);
  if (title_out) *title_out = title;
  if (title < 0) return 0;
  if (pair >= 0) tree[pair].ob_flags |= OF_HIDETREE;
  if (!(tree[title].ob_flags & OF_HIDETREE)) {
    // With a title at y 2 and height 16 the amount is 18. The title is a child too, so the shift
    // takes it to y -16; the amount must therefore be computed before the shift.
    int amount = tree[title].ob_height + tree[title].ob_y;
    // Keeps the remaining objects in place on the screen when the tree has its own position: root
    // 100 and child 30 become 118 and 12, still 130 together.
    if (dlg_place_mode() == 1 && tree[0].ob_y != 0) tree[0].ob_y = (int16_t)(tree[0].ob_y + amount);
    dlg_shift_tree(state, amount);
    tree[title].ob_flags |= OF_HIDETREE;
  }
  return 1;
}

// Returns a new string that the caller frees with mem_free, or null without a title or when a step
// fails. A title with a template yields all language variants joined again; any other title yields
// only the variant of the state's language.
char *dlg_title_text(DLG_STATE *state) {
  int pair;
  int title = find_title(state, &pair);
  if (title < 0) return nullptr;
  OBJECT &o = state->tree[title];
  int type = o.ob_type & 0xFF;
  if ((type == G_FTEXT || type == G_FBOXTEXT) && o.ob_spec.tedinfo && o.ob_spec.tedinfo->te_ptmplt) {
    TEDINFO *ted = o.ob_spec.tedinfo;
    char *tmplt = str_dup(ted->te_ptmplt);
    if (!tmplt) return nullptr;
    LANG_PARTS parts;
    lang_split(&parts, tmplt);
    // Starts as all null, so after an early stop the clean-up loop sees null for the variants that
    // were not made.
    char *variants[LANG_VARIANTS] = {};
    bool ok = true;
    for (int k = 0; k < LANG_VARIANTS && ok; k++) {
      // The template differs by language but the field text is shared, so each variant is filled
      // with the same te_ptext before its part is taken.
      char *shown = edit_format_text(nullptr, parts.part[k].text, 0, ted->te_ptext, 0, ted->te_pvalid, 0, 0, 0);
      variants[k] = shown ? str_dollar_part(shown, 0, 0) : nullptr;
      mem_free(shown);
      ok = variants[k] != nullptr;
    }
    char *joined = nullptr;
    if (ok) {
      LANG_PARTS all;
      for (int k = 0; k < LANG_VARIANTS; k++) all.part[k] = {variants[k], nullptr};
      joined = lang_join(&all);
    }
    for (char *v : variants) mem_free(v);
    mem_free(tmplt);
    return joined;
  }
  char *variant = lang_pick_dup(obj_text_ptr(state->tree, title), (int)state->look.language);
  if (!variant) return nullptr;
  char *text = str_dollar_part(variant, 0, 0);
  mem_free(variant);
  return text;
}

void dlg_set_title(DLG_STATE *state) {
  if (!state || !state->window) return;
  int pair;
  int title = find_title(state, &pair);
  // A title still visible in the tree is not repeated in the caption.
  if (title < 0 || !(state->tree[title].ob_flags & OF_HIDETREE)) return;
  char *text = dlg_title_text(state);
  if (!text) return;
  trim_blanks(text);
  win_set_title(state->window, text);
  mem_free(text);
}

// Moves the root to its place and reports the extent in out, which may be null. Mode 1 keeps a
// position the tree already has, mode 2 centres on the mouse, and other modes centre the tree; the
// result is then clamped in every mode.
void dlg_center(OBJECT *tree, GRECT *out) {
  GRECT r;
  obj_extent(tree, 0, &r);
  if (dlg_place_mode() == 1) {
    // Position 0,0 counts as not placed yet, but only while settings.dialwind is off.
    if (!settings.dialwind && tree[0].ob_x == 0 && tree[0].ob_y == 0) {
      obj_center(tree, &r);
      obj_extent(tree, 0, &r);
    }
  } else if (dlg_place_mode() == 2) {
    int16_t mx, my, buttons;
    evt_mouse_state(&mx, &my, &buttons);
    int x = mx - r.g_w / 2, y = my - r.g_h / 2;
    // The extent can start elsewhere than the root, so the root moves by the difference. With the
    // mouse at 100, width 60, extent x 10 and root x 13, x is 70 and the root goes to 73, keeping
    // the offset of 3.
    tree[0].ob_x = (int16_t)(tree[0].ob_x + x - r.g_x);
    tree[0].ob_y = (int16_t)(tree[0].ob_y + y - r.g_y);
    r.g_x = (int16_t)x;
    r.g_y = (int16_t)y;
  } else {
    obj_center(tree, &r);
    obj_extent(tree, 0, &r);
  }
  int16_t x = r.g_x, y = r.g_y;
  obj_clamp_rect(&x, &y, r.g_w, r.g_h);
  tree[0].ob_x = (int16_t)(tree[0].ob_x + x - r.g_x);
  tree[0].ob_y = (int16_t)(tree[0].ob_y + y - r.g_y);
  r.g_x = x;
  r.g_y = y;
  if (out) *out = r;
}

// Returns null only without a tree or memory, after calling close. A state without a window is
// also a valid result: dlg_close then runs it modally. Init comes before the size checks and the
// placing, so changes it makes to the tree are taken into account.
DLG_STATE *dlg_create(OBJECT *tree, DLG_FILTER_FN filter, int16_t *cancel, int start, DLG_CLOSE_FN close,
                      DLG_DATA_FN init, DLG_DATA_FN exit, void *user, WINDOW_RECORD *window) {
  DLG_STATE *state = tree ? (DLG_STATE *)mem_calloc(sizeof(DLG_STATE)) : nullptr;
  if (!state) {
    // What the caller handed over is still freed by its close callback. Message 17 is a plain
    // text with the size in it, not an alert string: it is shown inside an alert.
    if (!tree)
      log_printf(LOG_TRACE, "dialog without a tree");
    else
      alert_printf(ui_string(MSG_NO_MEMORY), static_cast<long>(sizeof(DLG_STATE)));
    if (close) close(user, DLG_EXIT_NONE);
    return nullptr;
  }
  dlg_state_init(state, tree, start, init, exit);
  state->filter = filter;
  state->cancel_object = cancel ? *cancel : (int16_t)-1;
  state->close = close;
  state->user = user;
  obj_look_set(&state->look);
  // The search starts at the root and stops at the first match; without one, cancel_object stays
  // -1.
  if (state->cancel_object == -1)
    for (int n = 0; n >= 0; n = obj_next_visible(tree, n))
      if (is_cancel_class(look_class(state, n))) {
        state->cancel_object = (int16_t)n;
        break;
      }
  dlg_call_init(state);

  uint16_t components = window ? window->components : (uint16_t)DIALOG_COMPONENTS;
  GRECT screen;
  scr_get_rect(&screen);
  // A root larger than the screen gets scroll bars, also in a window the caller supplied.
  if (screen.g_w < tree[0].ob_width) components |= WC_HSCROLL;
  if (screen.g_h < tree[0].ob_height) components |= WC_VSCROLL;
  if (!window) window = win_create(components, WIN_ID_DIALOG);
  if (!window) return state;  // runs modally
  window->components = components;
  state->window = window;
  window->cell_w = window->cell_h = 1;
  vdi_char_cell(nullptr, &window->line_x, &window->line_y);
  window->tool_tree = tree;
  window->tool_place = 3;
  window->state |= WIN_ST_OWN_BACKGROUND;
  window->owner_data = state;
  WIN_SLOTS &slots = window->callbacks;
  slots.wc_tools = dlg_win_tools;
  slots.wc_close_query = dlg_close_query;
  slots.wc_opened = dlg_win_opened;
  slots.wc_closed = dlg_win_closed;
  slots.wc_destroy = dlg_win_destroy;
  slots.wc_redraw = win_nothing_redraw;
  slots.wc_button = dlg_win_button;
  slots.wc_key = dlg_win_key;
  slots.wc_timer = dlg_win_timer;
  slots.wc_activate = dlg_win_activate;
  slots.wc_deactivate = win_nothing;
  int title;
  // Hiding the title shortens the root, so it has to come before dlg_center measures the tree for
  // the window's size.
  if (dlg_hide_title(state, &title))
    if (char *text = dlg_title_text(state)) {
      trim_blanks(text);
      win_set_title(window, text);
      mem_free(text);
    }
  window->scroll_x = window->scroll_y = 0;
  // The window draws its own border, so the root loses its outline and frame before it is
  // measured. dlg_run puts them back for a modal run.
  if (dlg_box_root(tree)) dlg_root_frame(tree, 0, 0);
  GRECT placed;
  dlg_center(tree, &placed);
  window->requested = placed;
  window->outer = placed;
  window->doc_w = placed.g_w;
  window->doc_h = placed.g_h;
  return state;
}

// Opens the dialog's window and returns it, in which case the state lives on with the window. If
// there is no window or it does not open, the dialog runs modally to its end, the state is freed
// and null is returned.
WINDOW_RECORD *dlg_close(DLG_STATE *state, int16_t *exit_object) {
  if (!state) return nullptr;
  if (WINDOW_RECORD *window = state->window) {
    if (win_open(window)) return window;
    state->window = nullptr;
  }
  int result = dlg_run(state);
  // Written only after a modal run of a state with a close callback; otherwise the caller's value
  // stays.
  if (state->close && exit_object) *exit_object = (int16_t)result;
  mem_free(state);
  return nullptr;
}

// cancel serves twice: dlg_create reads the cancel object from it, and dlg_close may store the
// exit object there after a modal run. It is left alone when the window opens.
WINDOW_RECORD *dlg_do(OBJECT *tree, DLG_FILTER_FN filter, int16_t *cancel, int start, DLG_CLOSE_FN close,
                      DLG_DATA_FN init, DLG_DATA_FN exit, void *user) {
  DLG_STATE *state = dlg_create(tree, filter, cancel, start, close, init, exit, user, nullptr);
  return dlg_close(state, cancel);
}

int dlg_run(DLG_STATE *state) {
  OBJECT *tree = state->tree;
  if (!tree) return -1;
  char *caption = nullptr;
  int pair;
  if (find_title(state, &pair) >= 0) {
    // The title's text is read while the title is shown, then it is hidden again because the
    // caption takes its place.
    show_title(state);
    caption = dlg_title_text(state);
    if (caption) dlgwin_set_caption(caption);
    dlg_hide_title(state, nullptr);
  }
  // For a state from dlg_create this is a second init call, so an init callback has to cope with
  // being run twice.
  dlg_call_init(state);
  if (dlg_box_root(tree)) dlg_root_frame(tree, 1, 2);
  GRECT placed;
  dlg_center(tree, &placed);
  // If no window slot can be had, the loop is skipped and the dialog ends as if cancelled; exit
  // and close are still called.
  int result = state->cancel_object;
  if (DLGWIN_SLOT *slot = dlgwin_open_centered(&state->look, tree)) {
    state->slot = slot;
    state->ws = slot->ws;
    result = state->timer_period == 0 ? dlg_run_plain(state) : dlg_form_loop(state);
    dlgwin_close(slot);
    state->slot = nullptr;
  }
  dlg_call_exit(state);
  // Clears the selection after the exit callback, which can therefore still see the exit object
  // selected, and before close receives the result.
  dlg_deselect_exit(tree, result);
  if (state->close) state->close(state->user, result);
  // The caption is cleared before its text is freed, so that no freed text stays set.
  dlgwin_clear_caption();
  mem_free(caption);
  return result;
}

// With period 0 and no callback, the timer part of dlg_tick has no effect, so the dialog cannot
// end with DLG_EXIT_TIMER.
int dlg_run_plain(DLG_STATE *state) {
  state->timer_remaining = 0;
  state->timer_period = 0;
  state->timer_callback = nullptr;
  return dlg_form_loop(state);
}

int dlg_form_loop(DLG_STATE *state) {
  mouse_shape(SHAPE_ARROW);
  state->done = 0;
  state->timer_remaining = state->timer_period;
  dlg_sync_edit(state);
  // A button still held from the click that started the dialog would otherwise reach the new form
  // as a click.
  evt_wait_release(ALL_BUTTONS);
  if (dlg_notify_hook) {
    DLG_NOTIFY_CONTEXT context = {DLG_NOTIFY_STATE, state, nullptr, 0};
    // Must run before evt_loop, whose motion handler is chosen from state->motion.
    dlg_notify_hook(&context, state->ws, state->tree, motion_on, nullptr);
  }
  int ended = evt_loop(state->ws, on_key, on_button, state->motion ? on_motion : nullptr, on_timer, state, 0);
  // A loop that stops without a handler ending it counts as cancelled.
  if (!ended) state->exit_object = state->cancel_object;
  dlg_end_edit(state);
  mouse_shape(-3);
  return state->exit_object;
}

int dlg_tick(DLG_STATE *state, EVT_RECORD *event) {
  // No clock is read: each call counts as one double-click interval.
  int tick = evt_dclick_time(-1);
  state->timer_remaining -= tick;
  // Fires only below zero: with period 1000 and tick 250 the rest goes 750, 500, 250, 0, -250, so
  // the fifth call fires. The overshoot is dropped by the reload. A nonzero callback result ends
  // the dialog.
  if (state->timer_remaining < 0) {
    state->timer_remaining = state->timer_period;
    if (state->timer_callback && state->timer_callback(state, state->edit_object)) {
      state->done = 1;
      state->exit_object = DLG_EXIT_TIMER;
    }
  }
  if (state->blink_period) {
    state->blink_counter = (int16_t)(state->blink_counter - tick);
    // Unlike the timer this fires at zero already: period 500 and tick 250 reach it on the second
    // call.
    if (state->blink_counter <= 0) {
      state->blink_counter = state->blink_period;
      caret_nop();
    }
  }
  // Only for modal runs, where state->window is null.
  if (dlg_notify_hook && !state->window && state->motion) {
    DLG_NOTIFY_CONTEXT context = {DLG_NOTIFY_EVENT, state, event, 0};
    dlg_notify_hook(&context, state->ws, state->tree, forward_timer, nullptr);
  }
  return state->done;
}
