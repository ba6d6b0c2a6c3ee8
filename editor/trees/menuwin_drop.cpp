// The changes of a menu in its editor window: where a drop lands (the title line, the open box
// or the open submenu), the copy or move of the node (a title with its box), new titles with a
// box of their own, the reorder of titles and entries, and the deletion.
#include "editor/trees/menuwin_drop.h"

#include "editor/core/safety.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/menu_layout.h"
#include "editor/trees/menu_shape.h"
#include "editor/trees/menuwin.h"
#include "editor/trees/modules/menuwin_module.h"
#include "editor/trees/obj_move.h"
#include "editor/trees/treewin.h"
#include "gem/dialog/bubble.h"
#include "gem/vdi/font_table.h"
#include "gem/window/win_record.h"
#include "platform/shell.h"
#include "resource/doc.h"
#include "resource/doc_names.h"
#include "resource/tree.h"

namespace {

const int VIEW_DEPTH = 8;
const int BOX_DEPTH = 1;
// A new title's box: white, framed, eight cells wide and one high.
const intptr_t NEW_BOX_SPEC = 0x00FF1100;
const int NEW_BOX_CELLS = 8;
// An entry lies this many levels below the root at least (root, bar or area, box).
const int ENTRY_DEPTH = 3;

// Where a drop lands.
enum PLACE { PLACE_NONE, PLACE_TITLES, PLACE_BOX, PLACE_SUBMENU };

// Moves node behind other of its ring; behind the ring's last node it becomes the last.
void move_behind(OBJ_NODE *node, OBJ_NODE *other) {
  if (node != other) obj_move_after(node, other);
}

void move_to_end(OBJ_NODE *node) {
  if (node->parent && node->parent->child) move_behind(node, node->parent->child->prev);
}

bool in_subtree(const OBJ_NODE *node, const OBJ_NODE *root) {
  for (const OBJ_NODE *n = node; n; n = n->parent)
    if (n == root) return true;
  return false;
}

void balloon(WINDOW_RECORD *window, const OBJ_NODE *node, int x, int y) {
  bubble_show(window->ws, menuwin_module_string(MENUWIN_PUT_INSIDE), x, y, node->ob_width, node->ob_height);
}

// The object one of the four tests finds: the release point, then the corner, in the open box
// and then in the open submenu. A corner that finds the first of a ring drops the position, so
// that the node goes to the ring's end.
PLACE place_of_drop(WINDOW_RECORD *window, const MENU_SHAPE &shape, const MENUWIN_OPENED &opened, int *x, int *y,
                    int mouse_x, int mouse_y) {
  if (ed_obj_find(window, shape.bar, VIEW_DEPTH, mouse_x, mouse_y, 0)) return PLACE_TITLES;
  if (!opened.title) return PLACE_NONE;
  struct TEST {
    OBJ_NODE *start;
    int depth;
    bool corner;
    PLACE place;
  };
  const TEST tests[] = {{opened.box, BOX_DEPTH, false, PLACE_BOX},
                        {opened.box, BOX_DEPTH, true, PLACE_BOX},
                        {opened.submenu, VIEW_DEPTH, false, PLACE_SUBMENU},
                        {opened.submenu, VIEW_DEPTH, true, PLACE_SUBMENU}};
  for (const TEST &test : tests) {
    if (!test.start) continue;
    OBJ_NODE *found =
        ed_obj_find(window, test.start, test.depth, test.corner ? *x : mouse_x, test.corner ? *y : mouse_y, 0);
    if (!found) continue;
    if (test.corner && found->parent && found->parent->child == found) *x = *y = -1;
    return test.place;
  }
  return PLACE_NONE;
}

// A copy of a subtree for another place: its user blocks with parameter blocks of their own
// (drawing nothing when it comes from no window), the names the document uses cleared.
OBJ_NODE *copy_for(const OBJ_NODE *node, bool from_window, const RSC_ENTRY *entry) {
  OBJ_NODE *copy = tree_copy(node);
  if (!copy) return nullptr;
  tree_userdef_fix(copy, from_window ? 2 : 0);
  tree_clear_dup_names(entry->doc, entry, copy);
  return copy;
}

OBJ_NODE *new_box(void) {
  OBJ_NODE *box = obj_new();
  if (!box) return nullptr;
  int16_t cw = 8, ch = 16;
  vdi_char_cell(nullptr, &cw, &ch);
  box->type = G_BOX;
  box->spec.index = NEW_BOX_SPEC;
  box->ob_width = static_cast<int16_t>(NEW_BOX_CELLS * cw);
  box->ob_height = ch;
  box->index = 0;
  return box;
}

void mark_changed(RSC_DOC *doc) {
  if (!doc) return;
  doc_set_modified(doc, 1);
  doc_set_names_modified(doc, 1);
}

// Takes node (a title with its box) out of the source window's menu, which is laid out again
// and closed.
void take_from_source(WINDOW_RECORD *source, OBJ_NODE *node, OBJ_NODE *box, const RSC_ENTRY *target) {
  RSC_ENTRY *from = menuwin_entry(source);
  MENU_SHAPE shape;
  bool title_left = from && menu_shape(from->data.tree, &shape) && node->parent == shape.title_line;
  treewin_forget_subtree(node);
  obj_close_editors(node);
  obj_unlink(node);
  tree_clear_dup_names(target->doc, target, node);
  if (box) {
    treewin_forget_subtree(box);
    obj_close_editors(box);
    obj_unlink(box);
    tree_clear_dup_names(target->doc, target, box);
  }
  if (!from) return;
  menuwin_close_title(source);
  if (from->data.tree) menuwin_layout(from->data.tree, title_left, MENU_CHECK_NONE);
  mark_changed(from->doc);
  menuwin_changed(source);
}

}  // namespace

int menuwin_drop(WINDOW_RECORD *target, WINDOW_RECORD *source, OBJ_NODE *node, int x, int y, int mouse_x, int mouse_y,
                 int, int, int copy) {
  RSC_ENTRY *entry = menuwin_entry(target);
  MENU_SHAPE shape;
  if (!entry || !node || !menu_shape(entry->data.tree, &shape)) return 0;
  bool same = source == target;
  // A move, or any drop into its own window, is checked before anything; the other copies once
  // they have a place. Protected mode refuses in the check.
  bool asked = !copy || same;
  if (asked && !safety_confirm_structure(0)) return 0;
  MENUWIN_OPENED opened = menuwin_opened(entry);
  if (!copy && same) {
    bool title = node->parent == shape.title_line;
    bool in_submenu = opened.submenu && ed_obj_find(target, opened.submenu, VIEW_DEPTH, mouse_x, mouse_y, 0);
    if (menuwin_reorder(target, node, x, y, title, in_submenu)) menuwin_changed(target);
    return 1;
  }
  uint16_t flags = node->ob_flags;
  node->ob_flags |= OF_HIDETREE;
  PLACE place = place_of_drop(target, shape, opened, &x, &y, mouse_x, mouse_y);
  node->ob_flags = flags;
  if (place == PLACE_NONE || (place == PLACE_TITLES && node->type != G_TITLE)) {
    balloon(target, node, x, y);
    return 1;
  }
  // The title of another window's title line and its box.
  RSC_ENTRY *from = menuwin_entry(source);
  MENU_SHAPE source_shape;
  bool source_title = from && menu_shape(from->data.tree, &source_shape) && node->parent == source_shape.title_line;
  OBJ_NODE *source_box = source_title ? menu_box_of_title(&source_shape, node) : nullptr;
  // A title leaving its title line for a box would leave its box behind without a title, which
  // no menu can hold: the title is copied instead, and its menu keeps both.
  if (!copy && source_title && place != PLACE_TITLES) copy = 1;
  OBJ_NODE *moving = node, *box = nullptr;
  bool from_other = source && !same;
  if (copy) {
    if (!asked && !safety_confirm_structure(0)) return 0;
    if (place == PLACE_TITLES && source_box) {
      box = copy_for(source_box, true, entry);
      if (!box) return 0;
    }
    moving = copy_for(node, source != nullptr, entry);
    if (!moving) {
      obj_tree_free(box);
      return 0;
    }
  } else if (from_other) {
    box = place == PLACE_TITLES ? source_box : nullptr;
    take_from_source(source, node, box, entry);
  } else {
    obj_unlink(node);
    if (!source) tree_userdef_fix(node, 0);
  }
  int check = from_other ? MENU_CHECK_KEYS : MENU_CHECK_NONE;
  if (place == PLACE_TITLES) {
    if (!box) box = new_box();
    if (!box) {
      if (copy) obj_tree_free(moving);
      return 0;
    }
    tree_insert_node(entry, shape.title_line, moving);
    tree_insert_node(entry, shape.area, box);
    menuwin_open_title(target, moving);
    menuwin_layout(entry->data.tree, 1, check);
    menuwin_reorder(target, moving, x, y, 1, 0);
  } else {
    // A title among the entries is an entry.
    if (moving->type == G_TITLE) moving->type = G_STRING;
    tree_insert_node(entry, place == PLACE_BOX ? opened.box : opened.submenu, moving);
    menuwin_layout(entry->data.tree, 0, check);
    menuwin_reorder(target, moving, x, y, 0, place == PLACE_SUBMENU);
  }
  mark_changed(entry->doc);
  menuwin_changed(target);
  return 1;
}

int menuwin_reorder(WINDOW_RECORD *window, OBJ_NODE *node, int x, int y, int title, int in_submenu) {
  RSC_ENTRY *entry = menuwin_entry(window);
  MENU_SHAPE shape;
  if (!entry || !node || !menu_shape(entry->data.tree, &shape)) return 0;
  MENUWIN_OPENED opened = menuwin_opened(entry);
  bool to_end = x == -1 && y == -1;
  if (!title) {
    if (!opened.title || !node->parent) return 0;
    if (to_end) {
      move_to_end(node);
    } else {
      OBJ_NODE *start = in_submenu ? opened.submenu : opened.box;
      OBJ_NODE *at = start ? ed_obj_find(window, start, in_submenu ? VIEW_DEPTH : BOX_DEPTH, x, y, 0) : nullptr;
      // Only an entry of the node's own ring can stand before it.
      if (!at || at == node || at->parent != node->parent) return 0;
      move_behind(node, at);
    }
  } else {
    OBJ_NODE *box = menu_box_of_title(&shape, node);
    if (to_end) {
      move_to_end(node);
      if (box) move_to_end(box);
    } else {
      OBJ_NODE *at = ed_obj_find(window, shape.title_line, 1, x, y, 0);
      if (!at || at == node || at->parent != shape.title_line) return 0;
      OBJ_NODE *at_box = menu_box_of_title(&shape, at);
      move_behind(node, at);
      if (box && at_box) move_behind(box, at_box);
    }
  }
  menuwin_layout(entry->data.tree, title, MENU_CHECK_NONE);
  mark_changed(entry->doc);
  return 1;
}

int menuwin_delete(RSC_ENTRY *entry, OBJ_NODE *node) {
  MENU_SHAPE shape;
  if (!entry || !node || !menu_shape(entry->data.tree, &shape)) return 0;
  if (!safety_confirm_structure(0)) return 0;
  menuwin_hover_clear();
  bool title = node->parent == shape.title_line;
  OBJ_NODE *box = title ? menu_box_of_title(&shape, node) : nullptr;
  if (!title && obj_list_count(node) < ENTRY_DEPTH) {
    pf_message_beep(0);
    return 0;
  }
  WINDOW_RECORD *window = static_cast<WINDOW_RECORD *>(entry->window);
  MENUWIN_OPENED opened = menuwin_opened(entry);
  // What is open and goes with the node is closed first.
  bool title_gone = opened.title && (opened.title == node || (box && in_subtree(opened.box, box)) ||
                                     (opened.box && in_subtree(opened.box, node)));
  if (title_gone) {
    if (window && menuwin_entry(window) == entry)
      menuwin_close_title(window);
    else
      menuwin_opened_set(entry, MENUWIN_OPENED{nullptr, nullptr, nullptr});
  } else if (opened.submenu && in_subtree(opened.submenu, node)) {
    opened.submenu = nullptr;
    menuwin_opened_set(entry, opened);
  }
  // Whatever shows or edits the objects goes before them.
  treewin_forget_subtree(node);
  obj_close_editors(node);
  obj_tree_delete(node);
  if (box) {
    treewin_forget_subtree(box);
    obj_close_editors(box);
    obj_tree_delete(box);
  }
  menuwin_layout(entry->data.tree, title, MENU_CHECK_NONE);
  mark_changed(entry->doc);
  if (window && menuwin_entry(window) == entry) menuwin_changed(window);
  return 1;
}
