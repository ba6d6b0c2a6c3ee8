// The walk of tree drawing over object nodes: every shown object is drawn by the painter as an
// object of a run-time tree would be (a one-object tree of its values), link objects by the
// face of their current entry, and an expanded tree last, so that it lies on top.
#include "editor/trees/tree_draw.h"

#include "editor/trees/ed_tree.h"
#include "gem/draw/obj_draw.h"
#include "gem/draw/obj_kinds.h"
#include "gem/draw/obj_tree.h"
#include "gem/objects/edit_text.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/window/win_record.h"
#include "resource/doc.h"
#include "resource/doc_lists.h"
#include "resource/look.h"
#include "resource/tree.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The colour-icon editor shows its own palette.
const int WINDOW_KIND_COLOUR_ICON_EDITOR = 12;
// A progress bar's box: a G_BOX of extended type 52.
const uint16_t PROGRESS_BAR_TYPE = (52 << 8) | G_BOX;

// What one drawing keeps: the expanded link of a tree editor window, and once the walk met it,
// the depth left there and the link's position.
struct PASS {
  ED_EXPANSION expansion = {nullptr, nullptr, 0, 0};
  int met_depth = -1;
  int link_x = 0, link_y = 0;
  int language = 0;
  int menu = 0;
};

bool is_image_type(int type) { return type == G_IMAGE || type == G_ICON || type == G_CICON; }

// The box after a progress box that gives its bar: its first child, or else its next sibling.
const OBJ_NODE *progress_bar_of(const OBJ_NODE *node) {
  const OBJ_NODE *bar = node->child;
  if (!bar && node->parent && node->next != node->parent->child) bar = node->next;
  return bar && ((bar->ext_type << 8) | bar->type) == PROGRESS_BAR_TYPE ? bar : nullptr;
}

OBJECT object_of(const OBJ_NODE *node) {
  OBJECT o{};
  o.ob_next = o.ob_head = o.ob_tail = -1;
  // An image's or icon's bits are a document's data, converted for the call (extended type 1).
  int ext = is_image_type(node->type) ? 1 : node->ext_type;
  o.ob_type = static_cast<uint16_t>((ext << 8) | node->type);
  o.ob_flags = node->ob_flags;
  o.ob_state = node->ob_state;
  o.ob_spec = node->spec;
  o.ob_x = node->ob_x;
  o.ob_y = node->ob_y;
  o.ob_width = node->ob_width;
  o.ob_height = node->ob_height;
  return o;
}

// One object at x, y of size w, h with the flags and state given, drawn by the painter as the
// object of a run-time tree: the root as object 0, any other object with the progress bar that
// follows it.
void draw_node(const PASS &pass, const OBJ_NODE *node, int x, int y, int w, int h, uint16_t flags, uint16_t state) {
  OBJECT objects[3] = {};
  int at = node->parent ? 1 : 0;
  objects[at] = object_of(node);
  objects[at].ob_flags = flags;
  objects[at].ob_state = state;
  if (node->type == G_BOX || node->type == G_EXTBOX) {
    if (const OBJ_NODE *bar = progress_bar_of(node)) {
      objects[at + 1] = object_of(bar);
      objects[at].ob_head = static_cast<int16_t>(at + 1);
    }
  }
  obj_draw_one(objects, at, x, y, w, h, state, pass.language, pass.menu, node->parent == nullptr);
}

void draw_plain(const PASS &pass, const OBJ_NODE *node, int x, int y) {
  draw_node(pass, node, x, y, node->ob_width, node->ob_height, node->ob_flags, node->ob_state);
}

void draw_chain(PASS &pass, OBJ_NODE *ring, int depth, int px, int py, bool whole);

// A TEDINFO's text in a rectangle, as the painter writes texts (on a copy: the painter takes
// the shortcut mark out of the text it writes).
void draw_ted_text(const TEDINFO *ted, const char *text, GRECT *box) {
  char *copy = text ? str_dup(text) : nullptr;
  if (!copy) return;
  int colour = ted->te_color;
  obj_draw_text(copy, box, ted->te_font, ted->te_just, 1, (colour >> 8) & 15, (colour & 0x80) ? 1 : 0, -1, 0);
  mem_free(copy);
}

// The face of a link object at x, y: the current entry of the tree it links to in its place.
void draw_link(PASS &pass, OBJ_NODE *link, int x, int y, int depth) {
  WORKSTATION *ws = obj_draw_ws();
  if (!ws) return;
  int kind = obj_ext_kind(link);
  OBJ_NODE *target = obj_ext_target(link);
  TEDINFO *ted = kind == EXT_KIND_POPUP ? nullptr : link->spec.tedinfo;
  GRECT whole = {static_cast<int16_t>(x), static_cast<int16_t>(y), link->ob_width, link->ob_height};
  bool entry_drawn = false;
  switch (kind) {
    case EXT_KIND_POPUP:
      if (target && target->child) {
        OBJ_NODE *item = popup_checked_item(link, target);
        if (item)
          draw_node(pass, item, x, y, item->ob_width, item->ob_height, item->ob_flags,
                    static_cast<uint16_t>((item->ob_state & ~OS_CHECKED) | OS_SHADOWED));
      } else {
        draw_node(pass, link, x, y, link->ob_width, link->ob_height, static_cast<uint16_t>(link->ob_flags & ~OF_POPUP),
                  link->ob_state);
      }
      break;
    case EXT_KIND_SUBMENU_LINK: {
      if (!ted) break;
      if (target && target->child) {
        GRECT value;
        {
          OBJ_VARIANT_TEXT variant;
          variant.show(&ted->te_ptmplt, pass.language);
          obj_popup_draw_text(x, y, link->ob_width, link->ob_height, ted, link->ob_flags, link->ob_state, &value);
        }
        if (OBJ_NODE *item = popup_checked_item(link, target)) {
          draw_node(pass, item, value.g_x, value.g_y, value.g_w, value.g_h, item->ob_flags,
                    static_cast<uint16_t>(item->ob_state & ~OS_CHECKED));
          entry_drawn = true;
        }
      } else {
        // No entries: the text as an edit field shows it, blanks for its empty places.
        char *shown = edit_format_text(nullptr, ted->te_ptmplt, ted->te_tmplen, ted->te_ptext, ted->te_txtlen,
                                       ted->te_pvalid, 0, ' ', 0);
        draw_ted_text(ted, shown, &whole);
        mem_free(shown);
      }
      break;
    }
    case EXT_KIND_FTEXT_LINK:
    case EXT_KIND_FTEXT_28: {
      if (!ted) break;
      GRECT value;
      obj_popup_text_rect(ws, x, y, link->ob_width, link->ob_height, ted, link->ob_flags, link->ob_state, &value);
      if (target && target->child) {
        // The choice of a popup link knows no lists of kind 6; they show their entry by the same rule.
        OBJ_NODE *item = tree_checked_entry(target);
        if (item) {
          draw_node(pass, item, value.g_x, value.g_y, value.g_w, value.g_h, item->ob_flags,
                    static_cast<uint16_t>(item->ob_state & ~OS_CHECKED));
          entry_drawn = true;
        }
        break;
      }
      draw_ted_text(ted, ted->te_ptext, &value);
      if (!target) {
        GRECT dim = value;
        dim.g_h = static_cast<int16_t>(dim.g_h - 1);
        if (dim.g_w > 0 && dim.g_h > 0) vdi_dim_rect(ws, &dim);
      }
      break;
    }
    case EXT_KIND_FTEXT_SELF: {
      if (!ted) break;
      GRECT value;
      obj_popup_text_rect(ws, x, y, link->ob_width, link->ob_height, ted, link->ob_flags, link->ob_state, &value);
      if (link->child) draw_chain(pass, link->child, depth - 1, value.g_x, value.g_y, true);
      break;
    }
    default: break;
  }
  if (entry_drawn && (link->ob_state & OS_DISABLED)) vdi_dim_rect(ws, &whole);
}

// The objects of a ring whose parent stands at px, py (only the first without whole).
void draw_chain(PASS &pass, OBJ_NODE *ring, int depth, int px, int py, bool whole) {
  if (depth < 0 || !ring) return;
  OBJ_NODE *node = ring;
  do {
    if (!(node->ob_flags & OF_HIDETREE)) {
      int x = px + node->ob_x, y = py + node->ob_y;
      int kind = obj_ext_kind(node);
      bool expanded = node == pass.expansion.link;
      switch (kind) {
        case EXT_KIND_NONE:
        case EXT_KIND_TREE_ROOT:
          draw_plain(pass, node, x, y);
          draw_chain(pass, node->child, depth - 1, x, y, true);
          break;
        case EXT_KIND_POPUP_BOX:
          draw_plain(pass, node, x, y);
          draw_chain(pass, node->child, depth - 1, x, y, true);
          break;
        case EXT_KIND_FTEXT_SELF:
          draw_plain(pass, node, x, y);
          if (expanded) {
            pass.met_depth = depth;
            pass.link_x = x;
            pass.link_y = y;
          }
          break;
        default:
          // Links: the lists are drawn as fields first; every link shows the entry it stands for.
          if (kind == EXT_KIND_FTEXT_LINK || kind == EXT_KIND_FTEXT_28) draw_plain(pass, node, x, y);
          if (expanded) {
            pass.met_depth = depth;
            pass.link_x = x;
            pass.link_y = y;
          } else if (depth - 1 >= 0) {
            draw_link(pass, node, x, y, depth);
          }
          break;
      }
    }
    if (!whole) break;
    node = node->next;
  } while (node != ring);
}

// The expanded tree, placed at its offset from the link object's parent for the drawing.
void draw_expansion(PASS &pass) {
  OBJ_NODE *link = pass.expansion.link, *root = pass.expansion.root;
  int px = pass.link_x - link->ob_x, py = pass.link_y - link->ob_y;
  int16_t saved_x = root->ob_x, saved_y = root->ob_y;
  root->ob_x = pass.expansion.x;
  root->ob_y = pass.expansion.y;
  int depth = pass.met_depth;
  // Drawn alone, nothing counts as expanded any more.
  pass.expansion.link = nullptr;
  switch (obj_ext_kind(link)) {
    case EXT_KIND_POPUP: {
      uint16_t flags = root->ob_flags;
      root->ob_flags = static_cast<uint16_t>(flags & ~OF_POPUP);
      draw_chain(pass, root, depth, px, py, false);
      root->ob_flags = flags;
      break;
    }
    case EXT_KIND_FTEXT_LINK:
    case EXT_KIND_FTEXT_28:
      if (root == link)
        draw_chain(pass, root->child, depth - 1, px + root->ob_x, py + root->ob_y, true);
      else
        draw_chain(pass, root, depth, px, py, false);
      break;
    case EXT_KIND_FTEXT_SELF: draw_link(pass, link, pass.link_x, pass.link_y, depth); break;
    default: draw_chain(pass, root, depth, px, py, false); break;
  }
  root->ob_x = saved_x;
  root->ob_y = saved_y;
}

}  // namespace

void tree_draw(WINDOW_RECORD *window, OBJ_NODE *start, int depth, const GRECT *clip) {
  if (!start) return;
  OBJLOOK look = ed_node_look(start);
  obj_look_set(&look);
  WORKSTATION *ws = window ? window->ws : obj_draw_ws();
  if (!ws) return;
  PASS pass;
  pass.language = static_cast<int>(look_current.language);
  pass.menu = start->owner && start->owner->kind == ENTRY_MENU;
  GRECT saved = clip ? *clip : GRECT{0, 0, 0, 0};
  WORKSTATION *previous = obj_draw_begin(ws, &saved);
  int x, y;
  ed_obj_screen_pos(window, start, &x, &y);
  pass.expansion = ed_expansion(window);
  RSC_DOC *doc = start->owner ? start->owner->doc : nullptr;
  bool own_palette = doc && doc_has_palette(doc) && (!window || window->id != WINDOW_KIND_COLOUR_ICON_EDITOR);
  if (own_palette) vdi_init_palette(reinterpret_cast<const int16_t *>(doc->ext_slots[EXT_SLOT_PALETTE].data));
  draw_chain(pass, start, depth, x - start->ob_x, y - start->ob_y, false);
  if (pass.expansion.link && pass.met_depth >= 0) draw_expansion(pass);
  if (own_palette) vdi_init_palette(nullptr);
  obj_draw_end(previous, &saved);
}

int tree_draw_preview(OBJ_NODE node, const PARMBLK *parm) {
  node.next = node.prev = &node;
  node.child = node.parent = nullptr;
  node.ob_x = parm->pb_x;
  node.ob_y = parm->pb_y;
  node.ob_width = parm->pb_w;
  node.ob_height = parm->pb_h;
  GRECT clip = {parm->pb_xc, parm->pb_yc, parm->pb_wc, parm->pb_hc};
  tree_draw(nullptr, &node, 0, &clip);
  obj_look_set(&look_interface);
  return 0;
}
