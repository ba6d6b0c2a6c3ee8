// What a key or a click does in a running dialog. A key goes to the dialog's key callback, the
// shortcut search, the field keys (Tab, Return, Esc, ...) and the edit field in turn; a click
// or a selected shortcut goes through one click step that selects, ends, opens popups, shows
// help and asks the caller's filter, and then places the text cursor.
#include "gem/dialog/dlg_input.h"

#include <cstring>

#include "gem/dialog/dlgwin.h"
#include "gem/dialog/edit_field.h"
#include "gem/dialog/popup.h"
#include "gem/dialog/sl_area.h"
#include "gem/dialog/slider.h"
#include "gem/draw/obj_kinds.h"
#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/obj_spec.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/font_table.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/evt_record.h"
#include "gem/window/helpview.h"
#include "gem/window/win_close.h"
#include "gem/window/win_record.h"
#include "resource/spec.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

// Pairs of scan codes that stand in for each other, read in both directions by dlg_shortcut. The
// zero pair ends the table, so a new pair goes before it.
const uint8_t DLG_KEY_PAIRS[15][2] = {{0x1C, 0x72}, {0x02, 0x6D}, {0x03, 0x6E}, {0x04, 0x6F}, {0x05, 0x6A},
                                      {0x06, 0x6B}, {0x07, 0x6C}, {0x08, 0x67}, {0x09, 0x68}, {0x0A, 0x69},
                                      {0x0B, 0x70}, {0x34, 0x71}, {0x4B, 0x73}, {0x4D, 0x74}, {0, 0}};

namespace {

// Key words the dialog itself takes.
enum : uint16_t {
  KEY_TAB = 0x0F09,
  KEY_SHIFT_TAB = 0x0F00,
  KEY_UP = 0x4800,
  KEY_DOWN = 0x5000,
  KEY_HOME = 0x4700,
  KEY_END = 0x4F00,
  KEY_SHIFT_HOME = 0x4737,
  KEY_RETURN = 0x1C0D,
  KEY_ENTER = 0x720D,
  KEY_ESC = 0x011B,
  KEY_UNDO = 0x6100,
  KEY_HELP = 0x6200
};

// Bounds every walk over a tree: no tree of the program has more objects, and a broken link
// ring cannot make a walk endless.
constexpr int WALK_STEPS = 0x8000;

// Whether object n exists: no object before it is the tree's last. A requested edit object
// comes from a caller (the start object, a filter's answer) and may lie past a small tree.
bool in_tree(const OBJECT *tree, int n) {
  if (n < 0 || n >= WALK_STEPS) return false;
  for (int i = 0; i < n; ++i)
    if (tree[i].ob_flags & OF_LASTOB) return false;
  return true;
}

// A field the cursor may move to with the field keys. Only the object's own flags are tested;
// fields inside a hidden parent are already left out by obj_next_visible.
bool is_field(const OBJECT *o) {
  return (o->ob_flags & OF_EDITABLE) && !(o->ob_flags & OF_HIDETREE) && !(o->ob_state & OS_DISABLED);
}

// The looks in which Undo, and Esc while no field is edited, close the dialog even when no object
// of the tree answers to the key.
bool cancel_look(const OBJLOOK *look) { return look->look_id == LOOK_OWN || look->look_id == LOOK_WINDOWS; }

int look_class(const OBJLOOK *look, const OBJECT *o) {
  return obj_look_class(look, o->ob_type, o->ob_flags, o->ob_state);
}

// The first object in tree order that is DEFAULT and can be chosen; 0 for none.
int default_object(OBJECT *tree) {
  int steps = 0;
  for (int i = 0; i >= 0 && steps < WALK_STEPS; i = obj_next_visible(tree, i), ++steps) {
    const OBJECT *o = &tree[i];
    if ((o->ob_flags & OF_DEFAULT) && !(o->ob_state & OS_DISABLED) && !(o->ob_flags & OF_HIDETREE)) return i;
  }
  return 0;
}

// Whether the character after the '[' of the text's variant in the look's language is c.
bool shortcut_matches(const OBJLOOK *look, const char *text, int c) {
  if (!text || !c) return false;
  // The variant is a copy of our own that has to be freed, so the comparison is finished before
  // mem_free. With the text "Sa[ve" both v and V match; a '[' at the very end matches nothing.
  char *variant = lang_pick_dup(text, static_cast<int>(look->language));
  if (!variant) return false;
  const char *mark = std::strchr(variant, '[');
  bool match = mark && mark[1] && char_upper(mark[1] & 0xFF) == char_upper(c & 0xFF);
  mem_free(variant);
  return match;
}

// Only the text is folded to lower case, so word must be given in lower case.
bool contains_no_case(const char *text, const char *word) {
  if (!text) return false;
  size_t n = std::strlen(word);
  for (const char *p = text; *p; ++p) {
    size_t i = 0;
    while (i < n && p[i] && char_lower(p[i] & 0xFF) == word[i]) ++i;
    if (i == n) return true;
  }
  return false;
}

// Skips the change, and with it the redraw, when the object already has the state; follow_click
// relies on this while it polls the mouse.
void set_state(DLG_STATE *state, int object, int depth, uint16_t new_state, int redraw) {
  if (state->tree[object].ob_state == new_state) return;
  dlg_change_obj(state, object, depth, new_state, redraw);
}

void deselect(DLG_STATE *state, int object, int redraw) {
  set_state(state, object, 0, static_cast<uint16_t>(state->tree[object].ob_state & ~OS_SELECTED), redraw);
}

// The help topic of a title bar: what follows the last '$' of its (formatted) text.
char *title_topic(OBJECT *tree, int object) {
  OBJECT *o = &tree[object];
  int type = o->ob_type & 0xFF;
  char *formatted = nullptr;
  const char *text = obj_text_ptr(tree, object);
  if (type == G_FTEXT || type == G_FBOXTEXT) {
    const TEDINFO *ted = obj_spec(o).tedinfo;
    if (ted)
      formatted = edit_format_text(nullptr, ted->te_ptmplt, ted->te_tmplen, ted->te_ptext, ted->te_txtlen,
                                   ted->te_pvalid, 0, 0, 0);
    if (formatted) text = formatted;
  }
  const char *dollar = std::strrchr(text, '$');
  // The topic is duplicated before the formatted text is freed, because dollar may point into that
  // text. The caller frees the topic; a '$' with nothing after it gives null.
  char *topic = dollar && dollar[1] ? str_dup(dollar + 1) : nullptr;
  mem_free(formatted);
  return topic;
}

// Waits for the buttons of a mouse click to go up.
void wait_release(EVT_RECORD *event) {
  int16_t x, y, buttons;
  evt_mouse_state(&x, &y, &buttons);
  if (buttons) evt_wait_release(buttons);
  (void)event;
}

// A mouse click on an EXIT button follows the pointer while a button is held: the button shows
// its new state over it and its old one elsewhere. True when it ends in the new state.
bool follow_click(DLG_STATE *state, int object, EVT_RECORD *event, uint16_t old_state, uint16_t new_state) {
  // The event carries the pointer in two coordinate systems. Their difference is taken off each
  // polled position, so that obj_find gets it in the system of event->x and event->y.
  int dx = event->mouse_x - event->x, dy = event->mouse_y - event->y;
  // The place of the release decides, as the place while held shows; a click whose button is
  // up already was released where it was made.
  for (bool first = true;; first = false) {
    int16_t x, y, buttons;
    evt_mouse_state(&x, &y, &buttons);
    if (first && !buttons) break;
    bool over = obj_find(&state->look, state->tree, 0, 8, x - dx, y - dy) == object;
    set_state(state, object, 0, over ? new_state : old_state, 1);
    if (!buttons) break;
    evt_poll_pause(10);
  }
  // The caller has already put the object into new_state, so a click whose button was up at the
  // first poll counts as completed.
  return state->tree[object].ob_state == new_state;
}

// The template column a click on an editable field asks for; -1 with *touch set when the click
// is a touch-exit click instead (a scroll arrow of the field being edited, or what the long text
// field says).
int click_column(DLG_STATE *state, int object, EVT_RECORD *event, bool *touch) {
  OBJECT *o = &state->tree[object];
  int16_t cw, ch;
  vdi_char_cell(nullptr, &cw, &ch);
  // The width is a divisor below, so a missing cell width must not stay 0.
  if (cw <= 0) cw = 8;
  int16_t ox, oy;
  objc_offset(state->tree, static_cast<int16_t>(object), &ox, &oy);
  int x = event->x, w = o->ob_width;
  int type = o->ob_type & 0xFF;
  int column = -1;
  if (type == EDIT_LONGTEXT_TYPE) {
    if (!longtext_hooks.click) return -1;
    int offset = 0;
    if (longtext_hooks.click(obj_spec(o), state, event, &offset, ox, w) == -1) {
      *touch = true;
      return -1;
    }
    // Rounds up to the next character boundary: with cells of 8 pixels, pixel 0 of the field gives
    // column 0, pixels 1 to 8 give column 1 and pixel 9 gives column 2.
    column = (x - ox + cw - 1) / cw - offset;
  } else if (type == G_FTEXT || type == G_FBOXTEXT) {
    const TEDINFO *ted = obj_spec(o).tedinfo;
    if (!ted || ted->te_tmplen == 0) return -1;
    // A scrolling field of this look: te_fontid is used as its visible width in characters and
    // te_fontsize as the number of characters scrolled out on the left, which is why it is added
    // to the column.
    if (state->look.look_id == LOOK_OWN && ted->te_fontid != 0) {
      column = (x - ox + cw - 1) / cw + ted->te_fontsize;
      int text_length = ted->te_ptext ? static_cast<int>(std::strlen(ted->te_ptext)) : 0;
      if (text_length > ted->te_fontid) {
        // The left arrow takes the first two cells once the text is longer than the field. With
        // cells of 8 pixels, te_fontsize 5 and a click at pixel 33, the column is 40 / 8 + 5 - 2 =
        // 8.
        column -= 2;
        if (object == state->edit_object) {
          // The arrows stand where the painter draws them: the right one never before the
          // end of the left one.
          int cell = (x - ox) / cw;
          int right = ted->te_fontid - 2 < 2 ? 2 : ted->te_fontid - 2;
          // With te_fontid 10, cells 0 and 1 are the left arrow and cells from 8 on the right one;
          // a click between them places the cursor. The arrows work only in the field being
          // edited, as the scrolling goes through its edit_step.
          uint16_t key = cell < 2 ? 0x7F80 : (cell >= right ? 0x7F81 : 0);
          if (key) {
            // The scroll key is put into a copy, since the caller still needs the original event
            // for the click itself.
            EVT_RECORD scroll = *event;
            scroll.key = key;
            scroll.character = 0;
            scroll.shift = 0;
            edit_step(state, object, EDIT_KEY, &scroll);
            *touch = true;
            return -1;
          }
        }
      }
    } else {
      // The column counts from where the template starts. With w 100, 10 characters and cells of 8
      // pixels, it starts at pixel 20 when right-aligned (te_just 1) and at 10 when centred (2),
      // so a click at pixel 21 gives column 1 or 2.
      int n = ted->te_tmplen - 1;
      switch (ted->te_just) {
        case 1: column = (x - ox - w + n * cw + cw - 1) / cw; break;
        case 2: column = (x - ox - (w - n * cw) / 2 + cw - 1) / cw; break;
        default: column = (x - ox + cw - 1) / cw; break;
      }
    }
  }
  // A click left of the first character goes to the start of the text. This also keeps such a
  // click apart from -1, which means no column.
  return column < 0 ? 0 : column;
}

// Step 3 of the click: what the object does. Sets *topic to a help topic to show.
void handle_object(DLG_STATE *state, EVT_RECORD *event, int from_mouse, char **topic) {
  OBJECT *tree = state->tree;
  // The number is kept here because state->exit_object may change below: it can gain the
  // double-click bit, become the cancel object or be withdrawn.
  int object = state->exit_object;
  OBJECT *o = &tree[object];
  uint16_t flags = o->ob_flags;
  bool twice = from_mouse && event->clicks >= 2;
  bool touch = false;
  // Set until the object is dealt with, so that a nested dlg_button does not call init and a
  // nested dlg_click does not call exit halfway through the change.
  state->in_handler = 1;

  if (flags & (OF_EXIT | OF_TOUCHEXIT)) {
    // Object 5 becomes 0x8005, a negative number in the 16-bit field. Code that needs the index
    // afterwards has to mask with 0x7FFF.
    if ((flags & OF_TOUCHEXIT) && twice) state->exit_object = static_cast<int16_t>(object | DLG_EXIT_DOUBLE);
    // A field that is only touch-exit ends the dialog on a double click alone.
    bool field_only = (flags & OF_EDITABLE) && !(flags & OF_EXIT);
    if (!field_only || twice) state->done = 1;
  }
  // Only a single mouse click moves the cursor. The move is just requested here; dlg_sync_edit
  // carries it out after the filter has had its say.
  if ((flags & OF_EDITABLE) && from_mouse && !twice) {
    int column = click_column(state, object, event, &touch);
    if (!touch) {
      state->requested_edit = static_cast<int16_t>(object);
      state->requested_column = static_cast<int16_t>(column);
    }
  }

  int cls = look_class(&state->look, o);
  // A radio button without SELECTABLE reacts in one look only; the others leave its state alone.
  if ((flags & OF_RBUTTON) && !(flags & OF_SELECTABLE)) {
    if (state->look.look_id == LOOK_OWN) dlg_radio_select(state, tree, object);
  } else if (flags & OF_RBUTTON) {
    if (!(o->ob_state & OS_SELECTED)) dlg_radio_select(state, tree, object);
  } else if (flags & OF_SELECTABLE) {
    uint16_t old_state = o->ob_state;
    uint16_t new_state;
    if (cls == 19) {
      // The tri-state box: clear, crossed (CHECKED), selected, clear.
      uint16_t rest = static_cast<uint16_t>(old_state & ~(OS_SELECTED | OS_CHECKED));
      if (old_state & OS_SELECTED)
        new_state = rest;
      else if (old_state & OS_CHECKED)
        new_state = static_cast<uint16_t>(rest | OS_SELECTED);
      else
        new_state = static_cast<uint16_t>(rest | OS_CHECKED);
    } else {
      new_state = static_cast<uint16_t>(old_state ^ OS_SELECTED);
    }
    dlg_change_obj(state, object, 0, new_state, 1);
    // An EXIT button released elsewhere takes the exit back: done was set above and has to be
    // cleared together with the exit object. Touch-exit buttons act on the press and are not
    // followed.
    if (from_mouse && (flags & OF_EXIT) && !(flags & OF_TOUCHEXIT) &&
        !follow_click(state, object, event, old_state, new_state)) {
      state->exit_object = DLG_EXIT_NONE;
      state->done = 0;
    }
  }

  bool modal = state->window == nullptr;
  switch (cls) {
    case 1:
    case 45:
      if (from_mouse) {
        if (modal && state->slot)
          dlgwin_drag(state->slot, event->clicks);
        else
          wait_release(event);
      }
      // Title bars never end the dialog, even when their flags have set done above.
      state->done = 0;
      break;
    case 16:
      // A mouse click that hits the root itself is no cancel. Otherwise the object stands for
      // closing without a choice, so the cancel object is reported in its place.
      if (!(object == 0 && from_mouse)) {
        o->ob_state &= static_cast<uint16_t>(~OS_SELECTED);
        state->exit_object = state->cancel_object;
        state->done = 1;
      }
      break;
    case 17:
      if (from_mouse) {
        int16_t ox, oy;
        objc_offset(tree, static_cast<int16_t>(object), &ox, &oy);
        int at = event->x - ox;
        // The bar has 24 pixels for a button at each end. In a bar 200 wide, a modal dialog is
        // dragged from pixel 176 on and shows the help topic below pixel 24, unless state bit 0x80
        // is set; between them the click only waits for the release.
        if (modal && at >= o->ob_width - 24) {
          if (state->slot) dlgwin_drag(state->slot, event->clicks);
        } else {
          wait_release(event);
          if (modal && at < 24 && !(o->ob_state & 0x80)) *topic = title_topic(tree, object);
        }
      }
      state->done = 0;
      break;
    case 18:
      if (from_mouse && sl_click_hook) sl_click_hook(state->window, state->ws, tree, object, event);
      break;
    case 40:
      if (from_mouse && sl_button_hook) sl_button_hook(tree, object, event);
      break;
    default: break;
  }

  obj_look_set(&state->look);
  int popup = -1;  // the result of a popup run, -1 for none
  switch (obj_ext_kind_rt(o)) {
    case EXT_RADIO_CYCLE: popup = popup_open(state, object, 0); break;
    case EXT_POPUP:
      if (flags & OF_SELECTABLE) popup = popup_open(state, object, 1);
      break;
    case EXT_LIST: {
      bool stepped = false;
      const TEDINFO *ted = obj_spec(o).tedinfo;
      if (from_mouse && ted) {
        int16_t ox, oy;
        objc_offset(tree, static_cast<int16_t>(object), &ox, &oy);
        GRECT value = {};
        obj_popup_text_rect(state->ws, ox, oy, o->ob_width, o->ob_height, ted, flags, o->ob_state, &value);
        // A click to the right of the value's rectangle steps to the next choice without opening
        // the popup. With the rectangle at x 100 and 80 wide, that is from x 180 on; a key always
        // opens the popup.
        if (event->x >= value.g_x + value.g_w) {
          dlg_cycle_step(state, state->exit_object);
          stepped = true;
        }
      }
      if (!stepped) popup = popup_open(state, object, 1);
      break;
    }
    case EXT_HOOK_LIST:
      if (from_mouse) wait_release(event);
      // A non-zero answer means the hook changed something: the exit callback is called at once,
      // before the object is redrawn.
      if (EXT5_CLICK_HOOK click = obj_ext5_click_hook(); click && click(state, object)) {
        state->exit(state);
        obj_dlg_redraw(state, object, 8);
      }
      break;
    case EXT_MULTI_LIST: popup = popup_open(state, object, 1); break;
    default:
      if (from_mouse) {
        // A single touch-exit click, or one on a scroll arrow, does not wait for the release. The
        // click is posted to the workstation instead, as button 1 when the event names none.
        if (((flags & OF_TOUCHEXIT) || touch) && !twice)
          evt_click_post(state->ws, event->button ? event->button : 1, event->x, event->y);
        else
          wait_release(event);
      }
      break;
  }
  // A popup result of 0 withdraws the exit. No popup (-1) and any other result leave done as the
  // flags have set it.
  if (popup == 0) state->done = 0;

  // Cleared before the exit callback, which by now finds the object in its new state.
  state->in_handler = 0;
  state->exit(state);
}

// Step 4: a help button, or a button labelled help, shows the dialog's help topic.
char *help_topic(DLG_STATE *state) {
  int object = state->exit_object & 0x7FFF;
  // Excludes the root, no object, and double clicks, whose bit 15 makes the number negative.
  if (state->exit_object <= 0) return nullptr;
  OBJECT *o = &state->tree[object];
  int cls = look_class(&state->look, o);
  bool help = cls == 13 || cls == 20;
  // The label counts only on real exit buttons, so a field or a plain text that contains the word
  // opens no help.
  if (!help && (o->ob_flags & OF_EXIT) && !(o->ob_flags & OF_EDITABLE)) {
    const char *label = obj_label_ptr(state->tree, object);
    help = contains_no_case(label, "hilfe") || contains_no_case(label, "help");
  }
  return help ? obj_help_topic(state->tree, &state->look, 1) : nullptr;
}

// Step 6: the caller's filter.
void ask_filter(DLG_STATE *state) {
  if (!state->filter) return;
  // The filter gets the exit object with its double-click bit. 0 accepts and ends the dialog;
  // every other answer keeps it open, whatever had set done before.
  int result = state->filter(state, state->exit_object);
  if (result == 0) {
    state->done = 1;
    return;
  }
  state->done = 0;
  if (state->exit_object != DLG_EXIT_NONE) {
    int object = state->exit_object & 0x7FFF;
    switch (result) {
      // The refusals differ in what remains on screen: -1 releases the button, -2 leaves it as it
      // is, -3 restarts the editing and redraws the whole tree, and an object number releases the
      // button and moves the cursor to that object.
      case -1: deselect(state, object, 1); break;
      case -2: break;
      case -3:
        // The current field has to be noted before edit_object is cleared, or the cursor would not
        // return to it. With edit_object at -1, dlg_sync_edit sees a change and starts the field
        // afresh.
        if (state->requested_edit < 0) state->requested_edit = state->edit_object;
        dlg_end_edit(state);
        state->edit_object = -1;
        obj_dlg_redraw(state, 0, 8);
        break;
      default:
        state->requested_edit = static_cast<int16_t>(result);
        deselect(state, object, 1);
        break;
    }
  }
  // The number may come straight from the caller's filter, so it is checked before it is used as
  // an index; an unusable one leaves the cursor where it is.
  int r = state->requested_edit;
  if (!in_tree(state->tree, r) || !(state->tree[r].ob_flags & OF_EDITABLE)) state->requested_edit = -1;
}

// The key handling of dlg_key and dlg_win_key; *closed when the click step closed the window.
int key_step(DLG_STATE *state, EVT_RECORD *event, int *closed) {
  *closed = 0;
  state->exit_object = DLG_EXIT_NONE;
  if (event->key == 0) return 0;
  OBJECT *tree = state->tree;
  int found = -1;
  if (state->key(state, event) == 0) {
    found = dlg_shortcut(&state->look, tree, event, state->edit_object >= 0);
  }
  // The key callback can also choose an object by writing it to exit_object; it is then treated
  // like a shortcut.
  if (found < 0 && state->exit_object >= 0) found = state->exit_object;
  // While a long text is edited, shortcuts are dropped and the keys go on to the field handling
  // below.
  bool long_text = state->edit_object >= 0 && (tree[state->edit_object].ob_type & 0xFF) == EDIT_LONGTEXT_TYPE;
  if (found >= 0 && !long_text) {
    state->exit_object = static_cast<int16_t>(found);
    *closed = dlg_click(state, event, 0);
    return 1;
  }

  int edit = state->edit_object;
  // The click step needs an object even for a plain key, since the filter is not asked for "none".
  // It gets the edited field, or the root when there is none or when the field's own exit flags
  // could end the dialog.
  state->exit_object = 0;
  if (edit >= 0 && !(tree[edit].ob_flags & (OF_EXIT | OF_TOUCHEXIT))) state->exit_object = static_cast<int16_t>(edit);
  bool shift = event->shift & EVT_SHIFT;
  int used = 1;
  switch (event->key) {
    case KEY_TAB:
      state->requested_edit = static_cast<int16_t>(shift ? dlg_prev_edit(tree, edit) : dlg_next_edit(tree, edit));
      break;
    case KEY_SHIFT_TAB:
    case KEY_UP: state->requested_edit = static_cast<int16_t>(dlg_prev_edit(tree, edit)); break;
    case KEY_DOWN: state->requested_edit = static_cast<int16_t>(dlg_next_edit(tree, edit)); break;
    // Starting from -1 gives the first field, or -1 again when the tree has none.
    case KEY_HOME: state->requested_edit = static_cast<int16_t>(dlg_next_edit(tree, -1)); break;
    case KEY_END:
    case KEY_SHIFT_HOME:
      if (edit >= 0) {
        int last = edit;
        for (int steps = 0; steps < WALK_STEPS; ++steps) {
          // dlg_next_edit returns its argument when no field follows, which marks the last one.
          int next = dlg_next_edit(tree, last);
          if (next == last) break;
          last = next;
        }
        state->requested_edit = static_cast<int16_t>(last);
      }
      break;
    case KEY_RETURN:
    case KEY_ENTER: {
      int next = dlg_next_edit(tree, edit);
      state->requested_edit = static_cast<int16_t>(next);
      // Return moves on from field to field and ends the dialog at the last: with fields 3 and 5
      // it goes from 3 to 5, and in 5 it chooses the default object. Without a field both numbers
      // are -1, so it ends at once.
      if (next == edit || (shift && state->look.look_id == LOOK_OWN)) {
        state->exit_object = static_cast<int16_t>(default_object(tree));
        state->done = 1;
      }
      break;
    }
    case KEY_UNDO:
      if (cancel_look(&state->look)) {
        // "None" together with done tells dlg_click to report the cancel object.
        state->exit_object = DLG_EXIT_NONE;
        state->done = 1;
      }
      break;
    case KEY_ESC:
      // While a field is edited, Esc belongs to the field and falls through to edit_step.
      if (cancel_look(&state->look) && edit < 0) {
        state->exit_object = DLG_EXIT_NONE;
        state->done = 1;
        break;
      }
      [[fallthrough]];
    default:
      used = 0;
      if (!state->done && edit >= 0) used = edit_step(state, edit, EDIT_KEY, event);
      break;
  }
  *closed = dlg_click(state, event, 0);
  return used;
}

}  // namespace

// The object after n in tree order, children before siblings, without hidden subtrees; -1 at the
// end. With root 0, children 1 and 3, and 2 inside 1, the walk runs 0, 1, 2, 3: from 2 the link
// leads to 1, whose tail is 2, so the walk climbs and takes 1's own next.
int obj_next_visible(OBJECT *tree, int n) {
  if (!tree || n < 0) return -1;
  const OBJECT *o = &tree[n];
  if (o->ob_head > 0 && o->ob_tail > 0 && !(o->ob_flags & OF_HIDETREE)) return o->ob_head;
  for (int steps = 0; steps < WALK_STEPS; ++steps) {
    int next = tree[n].ob_next;
    if (next < 0) return -1;
    if (tree[next].ob_tail == n) {
      n = next;  // back at the parent: its own next follows
      continue;
    }
    // The hidden object is passed over by its next link, so its children are not visited.
    if (tree[next].ob_flags & OF_HIDETREE) {
      n = next;
      continue;
    }
    return next;
  }
  return -1;
}

// Returns n itself when no field follows, and callers compare for that. A negative n starts behind
// the root, so the root is never the answer.
int dlg_next_edit(OBJECT *tree, int n) {
  int steps = 0;
  for (int i = obj_next_visible(tree, n < 0 ? 0 : n); i >= 0 && steps < WALK_STEPS;
       i = obj_next_visible(tree, i), ++steps)
    if (is_field(&tree[i])) return i;
  return n;
}

// There is no backward walk, so it goes forward from the root and remembers the last field before
// n. The first field gives -1, which requests no move; n = -1 lets the walk run to the end and
// gives the last field.
int dlg_prev_edit(OBJECT *tree, int n) {
  int last = -1, steps = 0;
  for (int i = 0; i >= 0 && i != n && steps < WALK_STEPS; i = obj_next_visible(tree, i), ++steps)
    if (is_field(&tree[i])) last = i;
  return last;
}

void dlg_radio_select(DLG_STATE *state, OBJECT *tree, int object) {
  // The button clicked is selected, never toggled off: a group keeps one button selected.
  uint16_t selected = static_cast<uint16_t>(tree[object].ob_state | OS_SELECTED);
  // A tree other than the dialog's own gets its states changed without any drawing, because the
  // dialog's change routine works on state->tree.
  if (tree == state->tree)
    set_state(state, object, 8, selected, 1);
  else
    tree[object].ob_state = selected;
  int parent = obj_parent(tree, static_cast<int16_t>(object));
  if (parent < 0) return;
  int steps = 0;
  for (int i = tree[parent].ob_head; i >= 0 && i != parent && steps < WALK_STEPS; i = tree[i].ob_next, ++steps) {
    OBJECT *o = &tree[i];
    // Only selected radio buttons under the same parent are cleared, so groups have to be kept
    // under separate parents.
    if (i == object || !(o->ob_flags & OF_RBUTTON) || !(o->ob_state & OS_SELECTED)) continue;
    uint16_t cleared = static_cast<uint16_t>(o->ob_state & ~OS_SELECTED);
    if (tree == state->tree)
      dlg_change_obj(state, i, 8, cleared, !(o->ob_flags & OF_HIDETREE));
    else
      o->ob_state = cleared;
  }
}

// Searches in up to three passes: by the class an object has in the look, by the key stored in the
// object itself, and by the character of a box. The first hit in tree order wins; -1 means none.
int dlg_find_key_object(const OBJLOOK *look, OBJECT *tree, EVT_RECORD *event, int edit_active) {
  if (!look || !tree || !event) return -1;
  int c = event->character & 0xFF;
  uint16_t k = event->key;
  int s = event->shift & (EVT_SHIFT | EVT_CTRL | EVT_ALT);
  bool alt = s & EVT_ALT;
  // A letter without modifiers chooses an object only while no field is edited, since it would
  // otherwise be text. With Alt it works in both cases.
  bool letter_key = c && (alt || (s == 0 && !edit_active));
  int steps = 0;
  if (look->look_id != LOOK_NONE) {
    for (int i = 0; i >= 0 && steps < WALK_STEPS; i = obj_next_visible(tree, i), ++steps) {
      const OBJECT *o = &tree[i];
      const char *text = nullptr;
      switch (look_class(look, o)) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 7:
        case 22:
        case 23:
        case 24:
        case 25:
        case 42:
        case 43:
        case 44:
          if (letter_key) text = obj_label_ptr(tree, i);
          break;
        case 8:
          if (k == KEY_RETURN || k == KEY_ENTER) return i;
          if (letter_key) text = obj_text_ptr(tree, i);
          break;
        case 9:
        case 15:
          if (k == KEY_UNDO || (k == KEY_ESC && !edit_active)) return i;
          if (letter_key) text = obj_text_ptr(tree, i);
          break;
        case 13:
        case 20:
          if (k == KEY_HELP) return i;
          break;
        default: break;
      }
      if (text && shortcut_matches(look, text, c)) return i;
    }
  }
  if (look->look_id == LOOK_OWN) {
    int scan = k >> 8;
    if (scan == 0) return -1;
    uint16_t mask = evt_object_key_flags(s);
    steps = 0;
    for (int i = 0; i >= 0 && steps < WALK_STEPS; i = obj_next_visible(tree, i), ++steps) {
      const OBJECT *o = &tree[i];
      // The key is stored in the object: the scan code in the high byte of ob_state and the
      // modifiers in the top three bits of ob_flags. The modifiers have to match exactly, so a
      // plain key does not reach an object that asks for Ctrl.
      if ((o->ob_state >> 8) == scan && (o->ob_flags & 0xE000) == mask) return i;
    }
  }
  if (alt && c) {
    steps = 0;
    for (int i = 0; i >= 0 && steps < WALK_STEPS; i = obj_next_visible(tree, i), ++steps) {
      const OBJECT *o = &tree[i];
      if ((o->ob_type & 0xFF) != G_BOXCHAR) continue;
      // A G_BOXCHAR keeps its character in the top byte of its spec; Alt with that character
      // chooses it, in either case.
      int shown = static_cast<int>((obj_spec(o).index >> 24) & 0xFF);
      if (char_upper(shown) == char_upper(c)) return i;
    }
  }
  return -1;
}

int dlg_shortcut(const OBJLOOK *look, OBJECT *tree, EVT_RECORD *event, int edit_active) {
  int found = dlg_find_key_object(look, tree, event, edit_active);
  // Modified keys get no second try. An unmodified key that finds nothing is searched again as its
  // partner.
  if (found != -1 || (event->shift & (EVT_SHIFT | EVT_CTRL | EVT_ALT))) return found;
  int scan = event->key >> 8;
  for (const auto &pair : DLG_KEY_PAIRS) {
    if (pair[0] == 0) break;
    int partner = pair[0] == scan ? pair[1] : (pair[1] == scan ? pair[0] : 0);
    if (!partner) continue;
    EVT_RECORD other = *event;
    // Only the scan code is replaced; the character stays. 0x720D (Enter) becomes 0x1C0D (Return),
    // so an object that stores scan code 0x1C answers to both.
    other.key = static_cast<uint16_t>((partner << 8) + (event->key & 0xFF));
    other.scan = static_cast<int16_t>(partner);
    return dlg_find_key_object(look, tree, &other, edit_active);
  }
  return -1;
}

int dlg_key(DLG_STATE *state, EVT_RECORD *event) {
  int closed = 0;
  return key_step(state, event, &closed);
}

int dlg_win_key(WINDOW_RECORD *record, EVT_RECORD *event, int *quit) {
  DLG_STATE *state = dlg_of_window(record);
  if (!state) return 0;
  int closed = 0;
  int used = key_step(state, event, &closed);
  // Only ever set, never cleared, so the caller has to initialise it.
  if (quit && closed) *quit = 1;
  return used;
}

int dlg_button(DLG_STATE *state, EVT_RECORD *event) {
  // The init callback refreshes the tree before the hit test, so the click is judged against
  // current flags and states. Inside a handler this is left out, as it could overwrite a change
  // still in progress.
  if (!state->in_handler) {
    obj_look_set(&state->look);
    state->init(state);
  }
  state->exit_object = static_cast<int16_t>(obj_find(&state->look, state->tree, 0, 8, event->x, event->y));
  if (state->exit_object < 0) {
    // A modal dialog answers a click beside its objects with a beep and waits for the release; a
    // dialog in a window ignores it.
    if (!state->window) {
      beep();
      wait_release(event);
    }
    return 0;
  }
  return dlg_click(state, event, 1);
}

int dlg_click(DLG_STATE *state, EVT_RECORD *event, int from_mouse) {
  char *topic = nullptr;
  bool ask = true;  // whether the filter is asked (step 6)
  bool handled = false;
  // Done without an object means closed without a choice, and the cancel object takes its place.
  // When that is -1 too, no object is handled, but the filter is still asked.
  if (state->done && state->exit_object == DLG_EXIT_NONE) {
    state->exit_object = state->cancel_object;
    if (state->exit_object != DLG_EXIT_NONE) handled = true;
  } else if (state->exit_object == DLG_EXIT_NONE) {
    // With no object and no field requested there is nothing to handle; a requested field still
    // has to reach dlg_sync_edit.
    if (state->requested_edit < 0) goto finish;
    ask = false;
  } else {
    handled = true;
  }
  if (handled) {
    // A disabled object is neither handled nor offered to the filter.
    if (state->tree[state->exit_object & 0x7FFF].ob_state & OS_DISABLED) {
      state->exit_object = DLG_EXIT_NONE;
      ask = false;
    } else {
      handle_object(state, event, from_mouse, &topic);
      if (!topic) topic = help_topic(state);
      if (topic) {
        // Taken before the exit object is reset, because the help button still has to be released.
        // Showing help never ends the dialog.
        int object = state->exit_object & 0x7FFF;
        helpview_show(topic);
        mem_free(topic);
        state->done = 0;
        if (state->exit_object != DLG_EXIT_NONE) deselect(state, object, 1);
        state->exit_object = DLG_EXIT_NONE;
        ask = false;
      }
    }
  }
  if (ask) {
    if (state->exit_object == DLG_EXIT_NONE && !state->done) {
      ask = false;
    } else if (state->done) {
      // Editing ends before the filter is asked. If the filter refuses, done is 0 again and
      // dlg_sync_edit starts the field anew.
      dlg_end_edit(state);
    }
  }
  if (ask) ask_filter(state);
  dlg_sync_edit(state);
finish:
  if (!state->in_handler) state->exit(state);
  if (state->window) {
    if (state->done) {
      // Closing may end the state along with the window, so nothing here touches it afterwards;
      // the 1 tells the caller to do the same.
      win_close(state->window, 1);
      return 1;
    }
    // A dialog in a window has no loop that collects the exit object, so it is reset for the next
    // event.
    state->exit_object = DLG_EXIT_NONE;
  }
  return 0;
}

void dlg_sync_edit(DLG_STATE *state) {
  OBJECT *tree = state->tree;
  int r = state->requested_edit;
  // A request for the root, for an object past the tree's end or for one that is not editable goes
  // to the first field instead. The second test guards the case of a tree without fields.
  if (r >= 0 && (r == 0 || !in_tree(tree, r) || !(tree[r].ob_flags & OF_EDITABLE))) {
    r = dlg_next_edit(tree, -1);
    if (r >= 0 && !(tree[r].ob_flags & OF_EDITABLE)) r = -1;
  }
  // A requested column restarts the editing even in the same field, which is how a click moves the
  // cursor within it. The column is stored before EDIT_START runs below; -1 means that no click
  // chose one.
  if ((r >= 0 && r != state->edit_object) || state->requested_column != -1) {
    dlg_end_edit(state);
    if (r >= 0) state->edit_object = static_cast<int16_t>(r);
    state->cursor.column = state->requested_column;
    state->requested_column = -1;
  }
  state->requested_edit = -1;
  int edit = state->edit_object;
  // A callback may have taken EDITABLE from the current field. The cursor then goes to the next
  // field, from the last one to the first, and to none when no usable field is left.
  if (edit >= 0 && !(tree[edit].ob_flags & OF_EDITABLE)) {
    dlg_end_edit(state);
    int next = dlg_next_edit(tree, edit);
    if (next == edit) next = dlg_next_edit(tree, -1);
    state->edit_object = static_cast<int16_t>(next >= 0 && is_field(&tree[next]) ? next : -1);
    if (state->edit_object < 0) state->cursor.column = -1;
  }
  if (state->edit_object < 0) state->edit_object = static_cast<int16_t>(dlg_next_edit(tree, -1));
  // A finished dialog starts no new edit, so it closes with no field active.
  if (state->active_edit < 0 && state->edit_object >= 0 && !state->done) {
    edit_step(state, state->edit_object, EDIT_START, nullptr);
    state->active_edit = state->edit_object;
  }
}

void dlg_end_edit(DLG_STATE *state) {
  // No longer active while it ends: a redraw of the field does not end it a second time.
  int active = state->active_edit;
  state->active_edit = -1;
  // Without an active field this does nothing, so callers need not check first.
  if (active >= 0) edit_step(state, active, EDIT_END, nullptr);
}
