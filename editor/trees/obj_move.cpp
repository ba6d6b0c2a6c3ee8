// Drops into edited trees, the insertion into parents and the adoption of covered siblings.
#include "editor/trees/obj_move.h"

#include <vector>

#include "editor/core/doc_windows.h"
#include "editor/core/safety.h"
#include "editor/core/winpos.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/modules/objdlg_module.h"
#include "editor/trees/rubber.h"
#include "editor/trees/treewin.h"
#include "editor/trees/treewin_commands.h"
#include "editor/trees/treewin_input.h"
#include "gem/dialog/bubble.h"
#include "gem/objects/alert.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "resource/doc.h"
#include "resource/doc_names.h"
#include "resource/host.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"

namespace {

// How deep the parent under a drop point is searched.
const int FIND_DEPTH = 8;

bool is_open(const WINDOW_RECORD *window) { return window && window->open_count > 0; }

bool within(const OBJ_NODE *node, const OBJ_NODE *subtree) {
  for (const OBJ_NODE *n = node; n; n = n->parent)
    if (n == subtree) return true;
  return false;
}

// Links whose tree takes what is dropped on them: a popup of its own entries, a popup text
// object, a list of a linked tree.
bool takes_into_linked_tree(int kind) {
  return kind == EXT_KIND_POPUP || kind == EXT_KIND_SUBMENU_LINK || kind == EXT_KIND_FTEXT_LINK;
}

void show_popup_missing(WORKSTATION *ws, OBJ_NODE *link, int x, int y, int w, int h) {
  const char *name = obj_ext_target_name(link);
  bubble_show(ws, objdlg_module_string(OD_POPUP_MISSING), x, y, w, h, name ? name : "");
}

// The parent under x, y in the target's tree, the node itself left out of the search; a direct
// child of an expanded tree's root stands for that root.
OBJ_NODE *parent_at(WINDOW_RECORD *target, RSC_ENTRY *entry, OBJ_NODE *node, int x, int y) {
  uint16_t flags = node->ob_flags;
  node->ob_flags |= OF_HIDETREE;
  OBJ_NODE *found = ed_obj_find(target, entry->data.tree, FIND_DEPTH, x, y, 0);
  node->ob_flags = flags;
  ED_EXPANSION expansion = ed_expansion(target);
  if (found && expansion.link && found->parent == expansion.root) found = expansion.root;
  return found;
}

// Where a parent's children stand (work coordinates); without a parent the tree's origin.
void origin_of(WINDOW_RECORD *target, OBJ_NODE *parent, int *x, int *y) {
  if (parent) {
    ed_obj_screen_pos(target, parent, x, y);
    return;
  }
  *x = target->ws->draw_rect.g_x - static_cast<int>(target->scroll_x);
  *y = target->ws->draw_rect.g_y - static_cast<int>(target->scroll_y);
}

void refuse_outside(WINDOW_RECORD *target, const OBJ_NODE *node, int x, int y) {
  bubble_show(target->ws, objdlg_module_string(OD_OUTSIDE_BOX), x, y, node->ob_width, node->ob_height);
}

// The document marked modified, the window drawn anew and retitled, its extent renewed when its
// root moved: a change that leaves the tree's structure as it is.
void tree_touched(RSC_ENTRY *entry, WINDOW_RECORD *window, OBJ_NODE *node) {
  if (entry && entry->doc) doc_set_modified(entry->doc, 1);
  if (!is_open(window)) return;
  if (!node->parent) {
    treewin_extent(window, node);
    win_update_scrollbars(window, 3, 3);
  }
  win_redraw_retitle(window);
}

// The property dialogs of a dropped object, when the "editobjs" setting asks for them.
void edit_dropped(RSC_ENTRY *entry, OBJ_NODE *node) {
  if (settings.editobjs) treewin_commands.objdlg_edit_all(entry, node);
}

// The entry a tree window edits, or the entry that owns the node.
RSC_ENTRY *source_entry(WINDOW_RECORD *source, const OBJ_NODE *node) {
  RSC_ENTRY *entry = treewin_entry(source);
  return entry ? entry : node->owner;
}

// Takes node out of its tree: a root leaves its entry without a tree.
void take_out(RSC_ENTRY *entry, OBJ_NODE *node) {
  treewin_forget_subtree(node);
  if (!node->parent) {
    if (entry && entry->data.tree == node) entry->data.tree = nullptr;
  } else {
    obj_unlink(node);
  }
}

// A copy of node for the target: user blocks with their own parameter blocks when it comes from
// a window, without a drawing routine otherwise; names the target's document holds cleared.
OBJ_NODE *copy_for(RSC_ENTRY *target, WINDOW_RECORD *source, const OBJ_NODE *node) {
  OBJ_NODE *copy = tree_copy(node);
  if (!copy) return nullptr;
  tree_userdef_fix(copy, source ? 2 : 0);
  if (target->doc) tree_clear_dup_names(target->doc, target, copy);
  return copy;
}

// The drop into a tree window whose entry has no tree: the node becomes its root.
int drop_as_root(WINDOW_RECORD *target, RSC_ENTRY *entry, WINDOW_RECORD *source, OBJ_NODE *node, int x, int y,
                 int copy) {
  if (!safety_confirm_structure(0)) return 0;
  if (copy) {
    node = copy_for(entry, source, node);
    if (!node) return 0;
  } else {
    RSC_ENTRY *from = source_entry(source, node);
    take_out(from, node);
    if (!source) tree_userdef_fix(node, 0);
    // Names of another document may be taken in this one.
    if (entry->doc) tree_clear_dup_names(entry->doc, entry, node);
    if (source && source != target && from) entry_tree_changed(from, source);
  }
  node->ob_x = static_cast<int16_t>(x - target->ws->draw_rect.g_x + target->scroll_x);
  node->ob_y = static_cast<int16_t>(y - target->ws->draw_rect.g_y + target->scroll_y);
  menu_layout_box(entry, nullptr, node);
  entry_tree_changed(entry, target);
  edit_dropped(entry, node);
  return 1;
}

}  // namespace

void treewin_forget_subtree(const OBJ_NODE *subtree) {
  if (!subtree) return;
  const TREEWIN_HOVER &hover = treewin_hover();
  if (hover.window && within(hover.object, subtree)) treewin_hover_clear();
  for (WINDOW_RECORD *window = win_list; window; window = window->next) {
    ED_EXPANSION expansion = ed_expansion(window);
    if (!expansion.link) continue;
    if (within(expansion.link, subtree) || within(expansion.root, subtree)) treewin_collapse(window);
  }
}

void obj_close_editors(OBJ_NODE *subtree) {
  if (!subtree) return;
  std::vector<OBJ_NODE *> nodes;
  tree_walk(subtree, false, [&](OBJ_NODE *node, int) {
    nodes.push_back(node);
    return true;
  });
  // Children before their parent: the preorder backwards.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if ((*it)->window) host_entry_close_editor(*it);
}

void obj_shift_origin(OBJ_NODE *node, int dx, int dy) {
  if (!node || (!dx && !dy)) return;
  node->ob_x = static_cast<int16_t>(node->ob_x - dx);
  node->ob_y = static_cast<int16_t>(node->ob_y - dy);
  if (OBJ_NODE *child = node->child) do {
      child->ob_x = static_cast<int16_t>(child->ob_x + dx);
      child->ob_y = static_cast<int16_t>(child->ob_y + dy);
      child = child->next;
    } while (child != node->child);
}

void menu_stack_children(OBJ_NODE *object) {
  if (!object || !object->child) return;
  int kind = obj_ext_kind(object);
  if (kind != EXT_KIND_POPUP && kind != EXT_KIND_POPUP_BOX) return;
  int height = 0;
  OBJ_NODE *child = object->child;
  do {
    child->ob_x = 0;
    child->ob_y = static_cast<int16_t>(height);
    height += child->ob_height;
    child = child->next;
  } while (child != object->child);
  object->ob_height = static_cast<int16_t>(height);
}

RSC_ENTRY *menu_layout_box(RSC_ENTRY *entry, OBJ_NODE *target, OBJ_NODE *node) {
  if (!node) return nullptr;
  RSC_ENTRY *result = entry;
  if (!target) {
    if (entry) entry->data.tree = node;
  } else {
    int kind = obj_ext_kind(target);
    if (takes_into_linked_tree(kind)) {
      OBJ_NODE *tree = obj_ext_target(target);
      if (!tree) {
        WINDOW_RECORD *window = entry ? static_cast<WINDOW_RECORD *>(entry->window) : nullptr;
        if (is_open(window)) {
          int x, y;
          ed_obj_screen_pos(window, target, &x, &y);
          show_popup_missing(window->ws, target, x, y, target->ob_width, target->ob_height);
        } else {
          show_popup_missing(nullptr, target, 0, 0, 0, 0);
        }
        return nullptr;
      }
      obj_add_child(tree, node);
      menu_stack_children(tree);
      // The linked tree may be another entry's.
      OBJ_NODE *root = tree;
      while (root->parent) root = root->parent;
      if (root->owner) result = root->owner;
    } else {
      obj_add_child(target, node);
      if (kind == EXT_KIND_POPUP_BOX || kind == EXT_KIND_TREE_ROOT) menu_stack_children(target);
    }
  }
  tree_set_owner(result, node);
  return result;
}

int obj_adopt_covered(WINDOW_RECORD *, OBJ_NODE *node, int ask) {
  if (!node || !node->parent) return 0;
  std::vector<OBJ_NODE *> covered;
  for (OBJ_NODE *sibling = node->next; sibling != node; sibling = sibling->next) {
    bool inside = sibling->ob_x >= node->ob_x && sibling->ob_y >= node->ob_y &&
                  sibling->ob_x + sibling->ob_width <= node->ob_x + node->ob_width &&
                  sibling->ob_y + sibling->ob_height <= node->ob_y + node->ob_height;
    if (inside) covered.push_back(sibling);
  }
  if (covered.empty()) return 0;
  if (alert_printf("%s", objdlg_module_string(OD_ADOPT)) != 1) return 0;
  if (ask && !safety_confirm_structure(0)) return 0;
  for (OBJ_NODE *sibling : covered) {
    treewin_forget_subtree(sibling);
    obj_unlink(sibling);
    sibling->ob_x = static_cast<int16_t>(sibling->ob_x - node->ob_x);
    sibling->ob_y = static_cast<int16_t>(sibling->ob_y - node->ob_y);
    obj_add_child(node, sibling);
  }
  return 1;
}

int obj_move_to(WINDOW_RECORD *target, WINDOW_RECORD *source, OBJ_NODE *node, int x, int y, int, int, int balloon_x,
                int balloon_y, int copy) {
  RSC_ENTRY *entry = treewin_entry(target);
  if (!entry || !node) return 0;
  // A new object, or one from the desktop or a parts box, is always a copy.
  if (!source) copy = 1;
  if (!entry->data.tree) return drop_as_root(target, entry, source, node, x, y, copy);
  bool own_window = source == target;

  OBJ_NODE *parent = parent_at(target, entry, node, x, y);
  // Only a root moved in its own window may stand where no parent is.
  bool needs_parent = node->parent || !own_window;
  if (!parent && needs_parent) {
    refuse_outside(target, node, x, y);
    return 0;
  }
  int px, py;
  origin_of(target, parent, &px, &py);
  int rx = rubber_snap(x - px, settings.snapx), ry = rubber_snap(y - py, settings.snapy);
  // The snap may carry the node into another parent, or out of every one.
  OBJ_NODE *snapped = parent_at(target, entry, node, px + rx, py + ry);
  if (snapped && snapped != parent) {
    int qx, qy;
    origin_of(target, snapped, &qx, &qy);
    rx = rubber_snap(rx + px - qx, settings.snapx);
    ry = rubber_snap(ry + py - qy, settings.snapy);
    parent = snapped;
  } else if (!snapped && needs_parent) {
    refuse_outside(target, node, x, y);
    return 0;
  }
  if (parent && takes_into_linked_tree(obj_ext_kind(parent)) && !obj_ext_target(parent)) {
    int lx, ly;
    ed_obj_screen_pos(target, parent, &lx, &ly);
    show_popup_missing(target->ws, parent, lx, ly, parent->ob_width, parent->ob_height);
    return 0;
  }
  // Only plain objects in plain parents must fit; left of and above the parent is not tested.
  if (parent && obj_ext_kind(parent) == EXT_KIND_NONE && obj_ext_kind(node) == EXT_KIND_NONE &&
      (parent->ob_width < rx + node->ob_width || parent->ob_height < ry + node->ob_height)) {
    bubble_show(nullptr, objdlg_module_string(OD_MUST_FIT), balloon_x, balloon_y, node->ob_width, node->ob_height);
    return 0;
  }
  bool same_parent = own_window && parent == node->parent;
  // A root moved or copied in its own window stays a root, at no negative place.
  if (!parent) {
    if (rx < 0) rx = 0;
    if (ry < 0) ry = 0;
  }

  if (!copy) {
    if (same_parent && rx == node->ob_x && ry == node->ob_y) return 1;
    if (!same_parent && !safety_confirm_structure(own_window ? 1 : 0)) return 0;
    if (ed_expansion(source).link == node) treewin_collapse(source);
    node->ob_x = static_cast<int16_t>(rx);
    node->ob_y = static_cast<int16_t>(ry);
    if (same_parent) {
      if (obj_adopt_covered(target, node, 1))
        entry_tree_changed(entry, target);
      else
        tree_touched(entry, target, node);
      return 1;
    }
    RSC_ENTRY *from = source_entry(source, node);
    take_out(from, node);
    if (!own_window) {
      if (entry->doc) tree_clear_dup_names(entry->doc, entry, node);
      if (from && from != entry) entry_tree_changed(from, source);
    }
    RSC_ENTRY *into = menu_layout_box(entry, parent, node);
    obj_adopt_covered(target, node, 0);
    entry_tree_changed(into ? into : entry, target);
    if (into && into != entry) entry_tree_changed(entry, target);
    return 1;
  }

  if (!safety_confirm_structure(0)) return 0;
  if (!parent) {
    node->ob_x = static_cast<int16_t>(rx);
    node->ob_y = static_cast<int16_t>(ry);
    tree_touched(entry, target, node);
    return 1;
  }
  OBJ_NODE *made = copy_for(entry, source, node);
  if (!made) return 0;
  made->ob_x = static_cast<int16_t>(rx);
  made->ob_y = static_cast<int16_t>(ry);
  RSC_ENTRY *into = menu_layout_box(entry, parent, made);
  if (!into) {
    obj_tree_free(made);
    return 0;
  }
  obj_adopt_covered(target, made, 0);
  entry_tree_changed(into, target);
  if (into != entry) entry_tree_changed(entry, target);
  edit_dropped(into, made);
  return 1;
}
