// Natural sizes and parent growth.
#include "editor/trees/obj_size.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/trees/ed_tree.h"
#include "editor/trees/treewin_list.h"
#include "gem/objects/edit_text.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/win_title.h"
#include "resource/look.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The small font, as the painter's te_font 5 takes it.
const int SMALL_FONT = 50;
const int SMALL_FONT_ID = 5;
// Drawing classes that measure differently: the title buttons with a help topic, the glyph
// buttons with their glyph before the label, the box with a glyph of 16 pixels, the bare
// glyph.
bool help_title_class(int cls) { return cls == 1 || cls == 17; }
bool glyph_label_class(int cls) { return (cls >= 2 && cls <= 5) || cls == 23; }

int dialect_of(const OBJ_NODE *node) { return static_cast<int>(ed_node_look(node).look_id); }

// The look comes from the node's document, while type, flags and state come from the node itself.
// The type goes in as one 16-bit word with ext_type in the high byte: ext_type 0x12 and type 0x1A
// give 0x121A.
int drawing_class(const OBJ_NODE *node) {
  OBJLOOK look = ed_node_look(node);
  return obj_look_class(&look, static_cast<uint16_t>((node->ext_type << 8) | node->type), node->ob_flags,
                        node->ob_state);
}

bool is_edit_type(int type) { return type == G_FTEXT || type == G_FBOXTEXT; }

// The width a formatted field of the program's own kinds shows: te_fontid characters.
bool own_field_width(const OBJ_NODE *node, int cw, int *width) {
  // On false *width stays as the caller set it, so a caller puts its own default there first and
  // may ignore the result. With te_fontid 10 and cells 8 pixels wide the field is 80 pixels wide.
  if (!is_edit_type(node->type) || !node->spec.tedinfo || dialect_of(node) != LOOK_OWN) return false;
  if (node->spec.tedinfo->te_fontid == 0) return false;
  *width = node->spec.tedinfo->te_fontid * cw;
  return true;
}

}  // namespace

// Splits the text into its language variants and measures them one by one, keeping the largest
// width. A null text counts as empty. When the copy can't be made the result is 0 and *height is
// untouched, so callers preset *height and hold the width to a minimum of their own.
int obj_widest_text_width(WORKSTATION *ws, const char *text, int font_height, int cut_help, int16_t *height) {
  char *copy = str_dup(text ? text : "");
  if (!copy) return 0;
  LANG_PARTS parts;
  lang_split(&parts, copy);
  int widest = 0;
  for (const LANG_PART &part : parts.part) {
    // Both branches give a string of its own, which the next steps may edit and must free. A
    // variant that gets no memory is left out of the maximum.
    char *variant = cut_help ? str_dollar_part(part.text, 0, 0) : str_dup(part.text);
    if (!variant) continue;
    // Moves the rest of the string one place left over the mark. The length counted from the mark
    // is just enough to take the terminator along: for "[Open" it is 5, the four letters and the
    // final zero.
    if (char *mark = std::strchr(variant, '[')) std::memmove(mark, mark + 1, std::strlen(mark));
    int16_t w = 0, h = 0;
    vdi_text_extent(ws, 1, font_height, 0, variant, &w, &h);
    mem_free(variant);
    widest = std::max(widest, static_cast<int>(w));
    if (height) *height = h;
  }
  mem_free(copy);
  return widest;
}

// Starts from one character cell and lets the node's type raise or replace it. An object without a
// spec record, or of a type not listed, therefore still gets a usable size, and no width drops
// below one cell.
void obj_natural_size(WORKSTATION *ws, const OBJ_NODE *node, int *width, int *height) {
  int16_t cw = 8, ch = 16;
  vdi_char_cell(nullptr, &cw, &ch);
  *width = cw;
  *height = ch;
  int cls = drawing_class(node);
  switch (node->type) {
    case G_BOX:
    case G_IBOX:
    case G_BOXCHAR:
    case G_EXTBOX:
      if (cls == 14) *width = std::max<int>(cw, 16);
      break;
    case G_TEXT:
    case G_BOXTEXT: {
      const TEDINFO *ted = node->spec.tedinfo;
      if (!ted) break;
      // Preset to the cell height, so that *height stays sensible when no variant could be
      // measured.
      int16_t h = ch;
      int font = ted->te_font == SMALL_FONT_ID ? SMALL_FONT : vdi_std_font_height();
      *width = std::max<int>(cw, obj_widest_text_width(ws, ted->te_ptext, font, help_title_class(cls), &h));
      *height = h;
      break;
    }
    case G_FTEXT:
    case G_FBOXTEXT: {
      const TEDINFO *ted = node->spec.tedinfo;
      // A field of the program's own look has its width set by the call in this condition; the
      // height stays that of a cell.
      if (!ted || own_field_width(node, cw, width)) break;
      // The display string of the first template variant, '_' for the empty places.
      char *tmplt = lang_pick_dup(ted->te_ptmplt ? ted->te_ptmplt : "", 0);
      char *shown = tmplt
                        ? edit_format_text(nullptr, tmplt, -1, ted->te_ptext, ted->te_txtlen, ted->te_pvalid, 0, '_', 0)
                        : nullptr;
      if (shown) {
        int16_t w = 0, h = 0;
        vdi_text_extent(ws, 1, vdi_std_font_height(), 0, shown, &w, &h);
        *width = std::max<int>(cw, w);
        *height = h;
      }
      mem_free(shown);
      mem_free(tmplt);
      break;
    }
    case G_IMAGE:
      // bi_wb counts bytes of eight pixels each, and the offset inside the object is added: bi_wb
      // 4 and bi_x 3 need 35 pixels.
      if (const BITBLK *bb = node->spec.bitblk) {
        *width = std::max<int>(cw, bb->bi_wb * 8 + bb->bi_x);
        *height = bb->bi_hl + bb->bi_y;
      }
      break;
    case G_USERDEF:
      // A user block's parameter in a document is a number, not a text: classes 10 and 11
      // measure nothing.
      if (glyph_label_class(cls) || cls == 14) *width = std::max<int>(cw, 16);
      break;
    case G_BUTTON:
    case G_STRING:
    case G_TITLE:
    case G_SHORTCUT: {
      int widest =
          obj_widest_text_width(ws, node->spec.free_string, vdi_std_font_height(), help_title_class(cls), nullptr);
      if (help_title_class(cls)) {
        *height = 24;
      } else if (glyph_label_class(cls)) {
        // Room for the glyph beside the label: a label 40 pixels wide in cells of 8 gives 64.
        widest += 3 * cw;
      } else if (cls == 18) {
        // This class is one cell wide whatever its text measures.
        widest = cw;
      }
      *width = std::max<int>(cw, widest);
      break;
    }
    case G_ICON:
    case G_CICON: {
      // A colour icon is measured by its monochrome part, which carries the same position and size
      // fields.
      const ICONBLK *ib =
          node->type == G_ICON ? node->spec.iconblk : (node->spec.ciconblk ? &node->spec.ciconblk->monoblk : nullptr);
      if (!ib) break;
      int16_t char_w = 0, char_h = 0;
      // The icon's character is taken to be as large as a space in the small font. The object must
      // then reach the furthest edge of picture, text and character: a picture ending at 52 and a
      // text ending at 72 make it at least 72 wide.
      vdi_text_extent(ws, 1, SMALL_FONT, 0, " ", &char_w, &char_h);
      *width =
          std::max({ib->ib_xicon + ib->ib_wicon, ib->ib_xtext + ib->ib_wtext, ib->ib_xicon + ib->ib_xchar + char_w});
      *height =
          std::max({ib->ib_yicon + ib->ib_hicon, ib->ib_ytext + ib->ib_htext, ib->ib_yicon + ib->ib_ychar + char_h});
      break;
    }
    default: break;
  }
}

// Only ever raises the two edges, so the caller must set them to a starting value. An empty ring
// leaves them alone.
void tree_children_extent(const OBJ_NODE *first, int *right, int *lower, int x, int y) {
  if (!first) return;
  int16_t cw = 8, ch = 16;
  vdi_char_cell(nullptr, &cw, &ch);
  // The origin of each level of the walk: a node's children stand at its position.
  std::vector<std::pair<int, int>> origin(1, {x, y});
  tree_walk_pruned(
      const_cast<OBJ_NODE *>(first), true,
      [&](OBJ_NODE *node, int depth) {
        // The parent's visit has already filled this slot. The values are copied out because the
        // resize below may move the vector's storage.
        int nx = origin[depth].first, ny = origin[depth].second;
        if (node->parent) {
          nx += node->ob_x;
          ny += node->ob_y;
        }
        if (origin.size() < static_cast<size_t>(depth) + 2) origin.resize(depth + 2);
        // Overwritten by each sibling in turn, which works because a node's children are visited
        // before its next sibling.
        origin[depth + 1] = {nx, ny};
        const OBJ_NODE *target = obj_ext_target(node);
        if (target && target->child) return true;
        int w = node->ob_width;
        // Such a field may show wider than its ob_width says; other nodes keep the stored width.
        own_field_width(node, cw, &w);
        *right = std::max(*right, nx + w);
        *lower = std::max(*lower, ny + node->ob_height);
        return true;
      },
      [](OBJ_NODE *node) {
        // A link's entries are no objects of the tree's own.
        const OBJ_NODE *target = obj_ext_target(node);
        return !(target && target->child);
      });
}

// Works from the inside out, so each ancestor is measured with its child already grown. A node at
// x 10 made 100 wide needs 110: a parent of 80 becomes 110, and if that parent stands at x 20, the
// grandparent must reach 130. Ancestors never shrink.
void obj_grow_parents(OBJ_NODE *node, int width, int height) {
  if (!node) return;
  int right = node->ob_x + width, lower = node->ob_y + height;
  for (OBJ_NODE *parent = node->parent; parent; parent = parent->parent) {
    tree_children_extent(parent->child, &right, &lower, 0, 0);
    if (parent->ob_width < right) parent->ob_width = static_cast<int16_t>(right);
    // A menu's bar keeps its height while its titles make it wider.
    bool menu_bar = parent->index == 1 && parent->child && parent->child->type == G_TITLE;
    if (parent->ob_height < lower && !menu_bar) parent->ob_height = static_cast<int16_t>(lower);
  }
}

// The info line is built from the node's own fields, so the tracked size is put there for the call
// and the old one put back afterwards. The tree is unchanged on return.
void ed_resize_info(WINDOW_RECORD *window, OBJ_NODE *node, int width, int height) {
  if (!window || !node) return;
  int16_t saved_w = node->ob_width, saved_h = node->ob_height;
  node->ob_width = static_cast<int16_t>(width);
  node->ob_height = static_cast<int16_t>(height);
  char line[TREEWIN_INFO_SIZE];
  win_set_info(window, treewin_info_line(line, sizeof line, node));
  node->ob_width = saved_w;
  node->ob_height = saved_h;
}
