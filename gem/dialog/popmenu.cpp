// Popup menus: a whole tree shown at a point in a popup window, its entries highlighted under
// the pointer and walked with the arrow keys; the title strip drags the menu or switches to
// the second entry box. Highlighting touches only SELECTED, so check marks of entries stay.
#include "gem/dialog/popup.h"

#include "gem/draw/obj_place.h"
#include "gem/draw/obj_tree.h"
#include "gem/objects/obj_find.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_rect.h"
#include "platform/message.h"
#include "resource/spec.h"

namespace {

enum { TITLE = 1, FIRST_BOX = 2 };
enum {
  KEY_ESC = 0x011B,
  KEY_UNDO = 0x6100,
  KEY_RETURN = 0x1C0D,
  KEY_ENTER = 0x720D,
  KEY_UP = 0x4800,
  KEY_DOWN = 0x5000,
  KEY_HELP = 0x6200
};

bool usable(const OBJECT &entry) { return !(entry.ob_state & OS_DISABLED) && !(entry.ob_flags & OF_HIDETREE); }

// The second entry box, or -1 when object 2 has no next sibling.
int second_box(const OBJECT *tree) {
  int next = tree[FIRST_BOX].ob_next;
  return next > 0 ? next : -1;
}

// Redraws an entry in its new state inside the open window.
void change_entry(POPMENU_STATE *menu, int entry, uint16_t state) {
  if (!menu->slot) {
    menu->tree[entry].ob_state = state;
    return;
  }
  obj_change_rect(&menu->slot->look, menu->slot->ws, menu->tree, entry, 0, &menu->clip, state, 1, 0);
}

int switch_boxes(POPMENU_STATE *menu, bool by_key);

}  // namespace

void popmenu_layout(POPMENU_STATE *menu, OBJECT *tree, int x, int y) {
  menu->tree = tree;
  menu->box = FIRST_BOX;
  if ((tree[FIRST_BOX].ob_flags & OF_HIDETREE) && second_box(tree) > 0)
    menu->box = static_cast<int16_t>(second_box(tree));
  OBJECT &root = tree[ROOT];
  OBJECT &box = tree[menu->box];
  menu->first = box.ob_head;
  menu->last = box.ob_tail;
  menu->result = -1;
  menu->saved_root_h = root.ob_height;
  menu->saved_box_h = box.ob_height;
  int height = root.ob_height + box.ob_height + box.ob_y - tree[FIRST_BOX].ob_height - tree[FIRST_BOX].ob_y;
  // Hidden entries leave no gap: the visible ones close up and the box shrinks.
  int sum = 0;
  for (int i = menu->first; i >= 0 && i <= menu->last; i++) {
    OBJECT &entry = tree[i];
    entry.ob_state &= static_cast<uint16_t>(~OS_SELECTED);
    if (entry.ob_flags & OF_HIDETREE) {
      box.ob_height = static_cast<int16_t>(box.ob_height - entry.ob_height);
      height -= entry.ob_height;
    } else {
      entry.ob_y = static_cast<int16_t>(sum);
      sum += entry.ob_height;
    }
  }
  if (x != -1 || y != -1) {
    root.ob_x = static_cast<int16_t>(x - root.ob_width / 2);
    root.ob_y = static_cast<int16_t>(y - (tree[TITLE].ob_y + tree[TITLE].ob_height + box.ob_y) / 2);
  }
  root.ob_height = static_cast<int16_t>(height);
  obj_clamp_desktop(tree, ROOT);
  menu->x = root.ob_x;
  menu->y = root.ob_y;
  menu->candidate = menu->first;
  for (int i = menu->first; i >= 0 && i <= menu->last; i++)
    if (usable(tree[i])) {
      menu->candidate = static_cast<int16_t>(i);
      break;
    }
}

void popmenu_show(POPMENU_STATE *menu, int open) {
  if (open) {
    menu->tree[ROOT].ob_x = menu->x;
    menu->tree[ROOT].ob_y = menu->y;
    menu->slot = dlgwin_open_at(&look_interface, menu->tree, ROOT, nullptr);
    obj_extent(menu->tree, ROOT, &menu->clip);
    if (menu->slot) vdi_clip(menu->slot->ws, 1, &menu->clip);
    return;
  }
  if (!menu->slot) return;
  vdi_clip(menu->slot->ws, 0, &menu->clip);
  dlgwin_close(menu->slot);
  menu->slot = nullptr;
}

void popmenu_end(POPMENU_STATE *menu) {
  popmenu_show(menu, 0);
  menu->tree[ROOT].ob_height = menu->saved_root_h;
  menu->tree[menu->box].ob_height = menu->saved_box_h;
}

void popmenu_hilite(POPMENU_STATE *menu) {
  if (menu->candidate == menu->result || menu->candidate == -1) return;
  OBJECT *tree = menu->tree;
  if (menu->result > 1) change_entry(menu, menu->result, tree[menu->result].ob_state & ~OS_SELECTED);
  if (menu->candidate >= 0 && (tree[menu->candidate].ob_state & OS_DISABLED)) menu->candidate = -1;
  if (menu->candidate < menu->first || menu->candidate > menu->last) {
    menu->candidate = -1;
    menu->result = -1;
    return;
  }
  change_entry(menu, menu->candidate, tree[menu->candidate].ob_state | OS_SELECTED);
  menu->result = menu->candidate;
}

int popmenu_key(EVT_RECORD *event, void *user) {
  POPMENU_STATE *menu = static_cast<POPMENU_STATE *>(user);
  OBJECT *tree = menu->tree;
  int start = menu->result >= 0 ? menu->result : menu->first;
  switch (event->key) {
    case KEY_ESC:
    case KEY_UNDO: menu->result = -2; return 1;
    case KEY_RETURN:
    case KEY_ENTER: return 1;
    case KEY_UP:
    case KEY_DOWN: {
      if (menu->first < 0) break;
      int i = start;
      for (;;) {
        if (event->key == KEY_UP)
          i = i <= menu->first ? menu->last : i - 1;
        else
          i = i >= menu->last ? menu->first : i + 1;
        if (i == start || usable(tree[i])) break;
      }
      menu->candidate = static_cast<int16_t>(i);
      break;
    }
    case KEY_HELP: {
      int other = second_box(tree);
      if (other <= 0 || (tree[other].ob_state & OS_DISABLED)) break;
      if (switch_boxes(menu, true)) popmenu_hilite(menu);
      return 1;
    }
    default: break;
  }
  popmenu_hilite(menu);
  return 0;
}

int popmenu_motion(EVT_RECORD *event, void *user) {
  POPMENU_STATE *menu = static_cast<POPMENU_STATE *>(user);
  const OBJLOOK *look = menu->slot ? &menu->slot->look : &look_interface;
  int found = obj_find(look, menu->tree, ROOT, 2, event->x, event->y);
  menu->candidate = static_cast<int16_t>(found >= 0 ? found : -2);
  popmenu_hilite(menu);
  return 0;
}

namespace {

// Moves the open menu with the mouse: an outline of the root follows the pointer while the
// button is held, and the menu reopens where it was let go.
int drag_menu(POPMENU_STATE *menu) {
  WORKSTATION *ws = menu->slot->ws;
  mouse_shape(4);
  GRECT box;
  obj_rect(menu->tree, ROOT, &box);
  const GRECT bounds = {-16000, -16000, 32000, 32000};
  evt_drag_box(ws, &box, &bounds);
  int16_t x, y;
  win_to_screen(ws, box.g_x, box.g_y, &x, &y, 1);
  popmenu_show(menu, 0);
  menu->tree[ROOT].ob_x = x;
  menu->tree[ROOT].ob_y = y;
  obj_clamp_desktop(menu->tree, ROOT);
  menu->x = menu->tree[ROOT].ob_x;
  menu->y = menu->tree[ROOT].ob_y;
  int result = menu->result;
  popmenu_show(menu, 1);
  mouse_shape(-3);
  if (!menu->slot) {
    menu->result = -2;
    return 0;
  }
  menu->reopened = 1;
  // The highlight is drawn again in the new window.
  if (result >= 0) {
    menu->result = -1;
    menu->candidate = static_cast<int16_t>(result);
    popmenu_hilite(menu);
  }
  return 1;
}

// Shows the other entry box in place of the visible one; 0 when the window could not be
// reopened (the result is then -2).
int switch_boxes(POPMENU_STATE *menu, bool by_key) {
  (void)by_key;
  OBJECT *tree = menu->tree;
  if (menu->result >= 0) tree[menu->result].ob_state &= static_cast<uint16_t>(~OS_SELECTED);
  menu->result = -1;
  popmenu_end(menu);
  int other = second_box(tree);
  tree[FIRST_BOX].ob_flags ^= OF_HIDETREE;
  if (other > 0) tree[other].ob_flags ^= OF_HIDETREE;
  popmenu_layout(menu, tree, -1, -1);
  popmenu_show(menu, 1);
  if (!menu->slot) {
    menu->result = -2;
    return 0;
  }
  menu->reopened = 1;
  return 1;
}

// GEM reports a double click as one event: a single click on an entry waits one double-click
// interval for the second press of the same button, which the window's queue holds once the
// host has delivered it.
int clicks_of(const EVT_RECORD *event, PF_HWND window) {
  if (event->clicks == 2 || event->button == 0) return event->clicks;
  PF_UINT down = event->button == 2 ? PF_WM_RBUTTONDOWN : event->button == 4 ? PF_WM_MBUTTONDOWN : PF_WM_LBUTTONDOWN;
  // The double-click message of a button follows its down and up messages.
  PF_UINT twice = down + 2;
  for (int waited = 0; waited <= evt_dclick_time(-1); waited += 10) {
    PF_MSG msg;
    if (pf_peek_message(&msg, window, down, twice, PF_PM_REMOVE)) {
      if (msg.message != down + 1) {
        evt_wait_release(event->button);
        return 2;
      }
      continue;
    }
    evt_poll_pause(10);
  }
  return 1;
}

}  // namespace

int popmenu_button(EVT_RECORD *event, void *user) {
  POPMENU_STATE *menu = static_cast<POPMENU_STATE *>(user);
  const OBJLOOK *look = menu->slot ? &menu->slot->look : &look_interface;
  int found = obj_find(look, menu->tree, ROOT, 2, event->x, event->y);
  if (found < 0) {
    menu->candidate = -2;
    popmenu_hilite(menu);
    menu->result = -1;
    return 1;
  }
  if (found == TITLE) {
    bool dragging = (event->buttons & 1) && event->clicks != 2 && menu->slot;
    int open = dragging ? drag_menu(menu) : switch_boxes(menu, false);
    if (!open) return 1;
    if (!dragging) popmenu_hilite(menu);
    evt_wait_release(7);
    return 1;
  }
  menu->candidate = static_cast<int16_t>(found);
  popmenu_hilite(menu);
  if (menu->result < 0) {
    menu->result = -1;
    return 1;
  }
  if (menu->slot && clicks_of(event, menu->slot->ws->window) == 2) menu->result |= 0x8000;
  if (!menu->slot && event->clicks == 2) menu->result |= 0x8000;
  if (event->button == 2) menu->result |= 0x4000;
  if (event->button == 4) menu->result |= 0x2000;
  return 1;
}

int32_t form_popup_run(OBJECT *tree, int x, int y) {
  if (!tree) return -1;
  POPMENU_STATE menu = {};
  popmenu_layout(&menu, tree, x, y);
  popmenu_show(&menu, 1);
  if (!menu.slot) {
    popmenu_end(&menu);
    return -1;
  }
  popmenu_hilite(&menu);
  for (;;) {
    // A box switch or a drag reopens the window; the loop goes on in the new one.
    menu.reopened = 0;
    if (!evt_loop(menu.slot->ws, popmenu_key, popmenu_button, popmenu_motion, nullptr, &menu, 1)) {
      menu.result = -1;
      break;
    }
    if (!menu.reopened || !menu.slot) break;
  }
  int32_t result = menu.result;
  if (result >= 0) tree[result & 0x1FFF].ob_state &= static_cast<uint16_t>(~OS_SELECTED);
  popmenu_end(&menu);
  return result;
}
