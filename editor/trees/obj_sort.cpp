// Sorting the children of an object, by their places or by the order of clicks.
#include "editor/trees/obj_sort.h"

#include <algorithm>
#include <vector>

#include "editor/core/safety.h"
#include "editor/core/sort_options.h"
#include "editor/core/winpos.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/treewin.h"
#include "gem/vdi/settings.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/evt_record.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "resource/tree.h"
#include "support/log.h"

namespace {

// The up arrow while the children are clicked.
const int SHAPE_UP_ARROW = 13;
const int LEFT_BUTTON = 1, RIGHT_BUTTON = 2, ALL_BUTTONS = 7;
// Esc and Undo give the pick up as the right button does.
const uint16_t KEY_ESC = 0x011B, KEY_UNDO = 0x6100;
// The sort modes of the "sort" setting.
enum { SORT_X = 0, SORT_Y = 1, SORT_X_Y = 2, SORT_Y_X = 3, SORT_CLICKS = 4 };

// The children form a ring whose last member leads back to the first, hence the test after the
// step. The list is a snapshot that stays usable while the ring is taken apart; a childless parent
// gives an empty one.
std::vector<OBJ_NODE *> children_of(OBJ_NODE *parent) {
  std::vector<OBJ_NODE *> children;
  if (OBJ_NODE *child = parent->child) do {
      children.push_back(child);
      child = child->next;
    } while (child != parent->child);
  return children;
}

// Does nothing without an open window. Only a tree window can redraw a single object; other kinds
// redraw their whole work area.
void redraw(WINDOW_RECORD *window, OBJ_NODE *node) {
  if (!window || window->open_count <= 0) return;
  if (window->id == WINDOW_KIND_TREE)
    treewin_redraw_obj(window, node);
  else
    win_redraw_work(window);
}

// A result of 1 ends the event loop, 0 lets it go on. The cancelled mark tells this end apart from
// a finished pick.
int pick_key(EVT_RECORD *event, void *data) {
  SORT_PICK *pick = static_cast<SORT_PICK *>(data);
  if (event->key != KEY_ESC && event->key != KEY_UNDO) return 0;
  pick->cancelled = 1;
  return 1;
}

// The order clicked: 1 when it was given, 0 when cancelled. keys gets each child's number, the
// unclicked following the clicked in their present order.
bool pick_order(RSC_ENTRY *entry, OBJ_NODE *parent, const std::vector<OBJ_NODE *> &children, std::vector<int> *keys) {
  int count = static_cast<int>(children.size());
  std::vector<uint16_t> saved(count);
  std::vector<int> number(count, -1);
  // During the pick OS_SELECTED means "not clicked yet". Disabled is cleared too, since the click
  // handler refuses disabled children. The true states wait in saved.
  for (int i = 0; i < count; ++i) {
    saved[i] = children[i]->ob_state;
    children[i]->ob_state = static_cast<uint16_t>((saved[i] | OS_SELECTED) & ~OS_DISABLED);
  }
  WINDOW_RECORD *window = static_cast<WINDOW_RECORD *>(entry->window);
  // The record points into the local vectors, so none of them may be resized before the loop has
  // ended.
  SORT_PICK pick = {count, 0, const_cast<OBJ_NODE **>(children.data()), saved.data(), number.data(), window, parent, 0};
  mouse_shape(SHAPE_UP_ARROW);
  redraw(window, parent);
  win_update_all();
  // A button still held from before must not count as the first pick.
  evt_wait_release(ALL_BUTTONS);
  if (window && window->ws) evt_loop(window->ws, pick_key, sort_pick_click, nullptr, nullptr, &pick, 0);
  mouse_shape(-3);
  // The borrowed states go back on every way out, before anything is redrawn or sorted.
  for (int i = 0; i < count; ++i) children[i]->ob_state = saved[i];
  if (pick.cancelled || !window) {
    redraw(window, parent);
    return false;
  }
  keys->resize(count);
  // With four children, the third clicked first and then the first, number is 1, -1, 0, -1 and the
  // keys become 1, 5, 0, 7. Adding count keeps every unclicked child behind the clicked ones.
  for (int i = 0; i < count; ++i) (*keys)[i] = number[i] >= 0 ? number[i] : count + i;
  return true;
}

}  // namespace

int sort_pick_click(EVT_RECORD *event, void *data) {
  SORT_PICK *pick = static_cast<SORT_PICK *>(data);
  int button = event->button ? event->button : event->buttons;
  if (!(button & (LEFT_BUTTON | RIGHT_BUTTON))) return 0;
  if (button & RIGHT_BUTTON) {
    pick->cancelled = 1;
    return 1;
  }
  // A double click ends the pick early without cancelling it; children not numbered by then follow
  // in their present order.
  if (event->clicks >= 2) return 1;
  WINDOW_RECORD *window = pick->window;
  OBJ_NODE *hit =
      ed_obj_find(window, pick->parent, 1, event->x - window->ws->origin_x, event->y - window->ws->origin_y, 1);
  int at = -1;
  for (int i = 0; i < pick->count; ++i)
    if (pick->children[i] == hit) at = i;
  // The click met none of the children being sorted.
  if (at < 0) {
    beep();
    evt_wait_release(ALL_BUTTONS);
    return 0;
  }
  OBJ_NODE *child = pick->children[at];
  // A child already numbered keeps its number; clicking it again changes nothing.
  if (pick->number[at] >= 0 || !(child->ob_state & OS_SELECTED) || (child->ob_state & OS_DISABLED)) return 0;
  pick->number[at] = pick->next++;
  child->ob_state &= static_cast<uint16_t>(~OS_SELECTED);
  redraw(window, child);
  // The loop ends by itself once the last child has its number.
  return pick->next >= pick->count;
}

int obj_sort_children(RSC_ENTRY *entry, OBJ_NODE *parent) {
  if (!entry || !parent) return 0;
  std::vector<OBJ_NODE *> children = children_of(parent);
  int count = static_cast<int>(children.size());
  if (count < 2) return 0;
  // Each child's key pair; ties of the first key go by the second.
  std::vector<int> clicked;
  int mode = settings.sort;
  if (mode == SORT_CLICKS && !pick_order(entry, parent, children, &clicked)) return 0;
  // Pairs compare by their first member, then by the second: in SORT_X_Y a child at 8, 0 comes
  // before one at 8, 16. The single-key modes leave the second at 0, so ties fall to the stable
  // sort.
  std::vector<std::pair<long, long>> keys(count);
  for (int i = 0; i < count; ++i) {
    const OBJ_NODE *c = children[i];
    switch (mode) {
      case SORT_X: keys[i] = {c->ob_x, 0}; break;
      case SORT_Y: keys[i] = {c->ob_y, 0}; break;
      case SORT_X_Y: keys[i] = {c->ob_x, c->ob_y}; break;
      case SORT_CLICKS: keys[i] = {clicked[i], 0}; break;
      default: keys[i] = {c->ob_y, c->ob_x}; break;
    }
  }
  std::vector<int> order(count);
  for (int i = 0; i < count; ++i) order[i] = i;
  bool ascending = settings.sort_ascending != 0;
  // Stable both ways: children with equal keys keep their order.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return ascending ? keys[a] < keys[b] : keys[b] < keys[a]; });
  // All children leave the ring before the first one returns, so the new ring follows order alone.
  // The pointers come from the snapshot, not from the ring.
  for (OBJ_NODE *child : children) obj_unlink(child);
  for (int i : order) obj_add_child(parent, children[i]);
  entry_tree_changed(entry, static_cast<WINDOW_RECORD *>(entry->window));
  return 1;
}

int treewin_sort(RSC_ENTRY *entry, OBJ_NODE *node) {
  // A child that is its own neighbour is the only one, so there is nothing to sort and no question
  // is asked.
  if (!entry || !node || !node->child || node->child->next == node->child) return 0;
  // The structure check comes first; the options appear only once it is passed, and a refusal at
  // either leaves the tree as it is.
  if (!safety_confirm_structure(0) || !sort_options_dialog()) return 0;
  return obj_sort_children(entry, node);
}
