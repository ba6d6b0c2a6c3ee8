// Editor trees on a window: positions, the search by point, the preorder step and new objects
// from a palette row.
#include "editor/trees/ed_tree.h"

#include "editor/core/winpos.h"
#include "gem/draw/obj_draw.h"
#include "gem/window/win_record.h"
#include "resource/doc.h"
#include "resource/spec.h"
#include "resource/tree.h"

namespace {

bool is_tree_window(const WINDOW_RECORD *window) { return window && window->id == WINDOW_KIND_TREE; }

bool contains(int x, int y, int w, int h, int px, int py) { return px >= x && px < x + w && py >= y && py < y + h; }

// Objects whose children are the entries of a link rather than objects of the tree.
bool link_like(int kind) {
  return kind == EXT_KIND_POPUP || kind == EXT_KIND_POPUP_BOX || kind == EXT_KIND_FTEXT_LINK ||
         kind == EXT_KIND_FTEXT_SELF || kind == EXT_KIND_FTEXT_28;
}

// The search of a sibling ring whose parent stands at px, py: every shown object holding the
// point is a candidate in ring order, so a later sibling wins. In a normal search an object's
// children are searched below it; in an expanded tree a hit resolves to the object that holds
// the point unless a link-like object's entries are hit.
OBJ_NODE *find_ring(OBJ_NODE *ring, int depth, int px, int py, int x, int y, bool whole, bool expanded) {
  if (depth < 0 || !ring) return nullptr;
  OBJ_NODE *hit = nullptr;
  OBJ_NODE *node = ring;
  do {
    int nx = px + node->ob_x, ny = py + node->ob_y;
    if (!(node->ob_flags & OF_HIDETREE) && contains(nx, ny, node->ob_width, node->ob_height, x, y)) {
      if (link_like(obj_ext_kind(node))) {
        if (expanded && node->child) {
          OBJ_NODE *below = find_ring(node->child, depth - 1, nx, ny, x, y, true, true);
          return below ? below : node;
        }
        hit = node;
      } else if (node->child) {
        if (expanded) return node;
        OBJ_NODE *below = find_ring(node->child, depth - 1, nx, ny, x, y, true, false);
        hit = below ? below : node;
      } else {
        hit = node;
      }
    }
    if (!whole) break;
    node = node->next;
  } while (node != ring);
  return hit;
}

}  // namespace

ED_EXPANSION ed_expansion(const WINDOW_RECORD *window) {
  ED_EXPANSION none = {nullptr, nullptr, 0, 0};
  if (!is_tree_window(window)) return none;
  const RSC_ENTRY *entry = static_cast<const RSC_ENTRY *>(window->owner_data);
  if (!entry || !entry->work[0] || !entry->work[1]) return none;
  return ED_EXPANSION{static_cast<OBJ_NODE *>(entry->work[0]), static_cast<OBJ_NODE *>(entry->work[1]),
                      entry->work_view.offset.x, entry->work_view.offset.y};
}

void ed_expansion_set(RSC_ENTRY *entry, const ED_EXPANSION &expansion) {
  if (!entry) return;
  entry->work[0] = expansion.link;
  entry->work[1] = expansion.root;
  entry->work_view.box = nullptr;
  entry->work_view.offset.x = expansion.x;
  entry->work_view.offset.y = expansion.y;
}

OBJLOOK ed_doc_look(const RSC_DOC *doc) {
  // A document's look is not a record of its own: its dialect, its language and its overlay,
  // in the order of the look's words.
  if (!doc)
    return OBJLOOK{doc_defaults.ext_dialect, 0, reinterpret_cast<intptr_t>(doc_defaults.overlay),
                   doc_defaults.settings_text, doc_defaults.settings_word};
  return OBJLOOK{doc->ext_dialect, doc->lang_count, reinterpret_cast<intptr_t>(doc->overlay), doc->settings_text,
                 doc->settings_word};
}

OBJLOOK ed_node_look(const OBJ_NODE *node) { return ed_doc_look(node && node->owner ? node->owner->doc : nullptr); }

void ed_obj_screen_pos(WINDOW_RECORD *window, const OBJ_NODE *node, int *x, int *y) {
  *x = *y = 0;
  if (window) {
    *x = window->ws->draw_rect.g_x - static_cast<int>(window->scroll_x);
    *y = window->ws->draw_rect.g_y - static_cast<int>(window->scroll_y);
  }
  ED_EXPANSION expansion = ed_expansion(window);
  // The jump to the link object is taken once: a tree that links to itself leads back here.
  bool jumped = false;
  for (const OBJ_NODE *n = node; n;) {
    if (expansion.link && n == expansion.root && !jumped) {
      *x += expansion.x;
      *y += expansion.y;
      jumped = true;
      n = expansion.link->parent;
      continue;
    }
    *x += n->ob_x;
    *y += n->ob_y;
    n = n->parent;
  }
}

OBJ_NODE *ed_obj_find(WINDOW_RECORD *window, OBJ_NODE *start, int depth, int x, int y, int work_only) {
  if (!window || !start || (start->ob_flags & OF_HIDETREE)) return nullptr;
  if (work_only) {
    const GRECT &work = window->ws->draw_rect;
    if (!contains(work.g_x, work.g_y, work.g_w, work.g_h, x, y)) return nullptr;
  }
  int sx, sy;
  ed_obj_screen_pos(window, start, &sx, &sy);
  if (start->child) {
    ED_EXPANSION expansion = ed_expansion(window);
    if (expansion.link) {
      int rx, ry;
      ed_obj_screen_pos(window, expansion.root, &rx, &ry);
      OBJ_NODE *hit =
          find_ring(expansion.root, depth, rx - expansion.root->ob_x, ry - expansion.root->ob_y, x, y, false, true);
      if (hit) return hit;
    }
    OBJ_NODE *hit = find_ring(start->child, depth - 1, sx, sy, x, y, true, false);
    if (hit) return hit;
  }
  return contains(sx, sy, start->ob_width, start->ob_height, x, y) ? start : nullptr;
}

void treewin_obj_visible_size(WINDOW_RECORD *window, OBJ_NODE *node, int *w, int *h) {
  *w = node->ob_width;
  *h = node->ob_height;
  int kind = obj_ext_kind(node);
  if (kind != EXT_KIND_POPUP && kind != EXT_KIND_FTEXT_LINK && kind != EXT_KIND_FTEXT_SELF && kind != EXT_KIND_FTEXT_28)
    return;
  OBJ_NODE *target = obj_ext_target(node);
  if (!target || !target->child) return;
  bool expanded = ed_expansion(window).link == node;
  const OBJ_NODE *shown = nullptr;
  if (kind == EXT_KIND_POPUP && !expanded) {
    shown = target->child;
    if (shown->next == shown && shown->child) shown = shown->child;
  } else if (kind != EXT_KIND_POPUP && expanded) {
    shown = target->child;
  }
  if (!shown) return;
  *w = shown->ob_width;
  *h = shown->ob_height;
}

int obj_child_count(const OBJ_NODE *node) {
  int count = 0;
  if (const OBJ_NODE *child = node ? node->child : nullptr) do {
      ++count;
      child = child->next;
    } while (child != node->child);
  return count;
}

OBJ_NODE *obj_new_from_palette(OBJECT *palette, int row, int mode) {
  if (!palette || row < 0) return nullptr;
  int count = obj_count(palette, 0);
  if (row >= count) return nullptr;
  int type = palette[row].ob_type & 0xFF;
  // The children of boxes and user-defined objects are their palette labels.
  int children = type != G_BOX && type != G_IBOX && type != G_USERDEF;
  obj_release_tree_images(palette, count);
  OBJ_NODE *node = obj_tree_from_array(palette, count, row, children, mode);
  obj_fix_tree_images(palette, count);
  if (!node) return nullptr;
  node->ob_x = node->ob_y = 0;
  tree_userdef_fix(node, 0);
  return node;
}
