// The text view's lines and the info line.
#include "editor/trees/treewin_list.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "editor/core/winpos.h"
#include "editor/trees/ed_tree.h"
#include "gem/objects/cicon.h"
#include "gem/objects/edit_text.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "resource/doc.h"
#include "resource/nametab.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/str.h"

// Turns objects into text, for the lines of the text view and for the info line. Both first
// measure the whole tree, so that columns stay aligned from object to object, and then build the
// text in a buffer of fixed size where whatever doesn't fit is cut off. The detail mode flag is
// shared by all windows: it decides whether a list line ends with the values of the object's spec
// or with its help text or comment, and switching it redraws the open editor windows.
int treewin_detail_mode = 0;

namespace {

// The extended-type column of the text view, and the blanks of an object without one.
const int EXT_COLUMN = 11;
// Bits of the info line's fields (the "idisplay" setting).
enum {
  // The bits choose which fields appear, not their order, which treewin_info_line fixes.
  INFO_NUMBER = 0x01,
  INFO_NAME = 0x02,
  INFO_TYPE = 0x04,
  INFO_HELP = 0x08,
  INFO_POSITION = 0x10,
  INFO_SIZE = 0x20,
  INFO_FLAGS = 0x40,
  INFO_STATE = 0x80
};

// Appends printf-style to a buffer of size bytes, always ending it inside.
void append(char *buffer, size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));
// The buffer must already hold a terminated string, as its length is where the new text starts.
void append(char *buffer, size_t size, const char *format, ...) {
  size_t used = std::strlen(buffer);
  // Only the terminator's place is left, so nothing can be added.
  if (used + 1 >= size) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer + used, size - used, format, args);
  va_end(args);
}

// The type's name without its "G_".
const char *type_name(int type) { return obj_type_name(type) + 2; }

// Climbs the parent links; the node must not be null.
const OBJ_NODE *root_of(const OBJ_NODE *node) {
  while (node->parent) node = node->parent;
  return node;
}

// The object's help text when it has one (even an empty one), else the first line of its
// comment; null for neither.
const char *help_or_comment(const OBJ_NODE *node) { return node->help[1] ? node->help[1] : node->help[0]; }

// The values of the object's spec in the detail mode.
void describe_spec(char *line, size_t size, const OBJ_NODE *node) {
  // The box types pack their values into one 32-bit word, unsigned here so that the shifts bring
  // in no sign bits. For 0x00021171 the line shows character 00, framesize 2, framecol 1, textcol
  // 1, textmode 0, pattern 7 and col 1. The frame size is a signed byte, so 0xFF there shows as
  // -1.
  uint32_t spec = static_cast<uint32_t>(node->spec.index);
  char more[TREEWIN_LINE_MAX + 1] = "";
  switch (node->type) {
    case G_BOX:
    case G_IBOX:
    case G_BOXCHAR:
    case G_EXTBOX:
      std::snprintf(more, sizeof more, "%02x framesize=%d framecol=%d textcol=%d textmode=%d pattern=%d col=%d",
                    static_cast<unsigned>(spec >> 24), static_cast<int8_t>((spec >> 16) & 0xFF),
                    static_cast<int>((spec >> 12) & 15), static_cast<int>((spec >> 8) & 15),
                    static_cast<int>((spec >> 7) & 1), static_cast<int>((spec >> 4) & 7), static_cast<int>(spec & 15));
      break;
    case G_TEXT:
    case G_BOXTEXT:
    case G_FTEXT:
    case G_FBOXTEXT: {
      const TEDINFO *ted = node->spec.tedinfo;
      if (!ted) break;
      OBJLOOK look = ed_node_look(node);
      // The class is looked up by the full type word, with the extended type in the high byte and
      // the basic type in the low byte.
      int cls = obj_look_class(&look, static_cast<uint16_t>((node->ext_type << 8) | node->type), node->ob_flags,
                               node->ob_state);
      // For these two classes the texts replace the font and colour values.
      if (cls == 31) {
        std::snprintf(more, sizeof more, "popup: %s -> %s", ted->te_ptext ? ted->te_ptext : "",
                      ted->te_pvalid ? ted->te_pvalid : "");
        break;
      }
      if (cls == 28) {
        std::snprintf(more, sizeof more, "popup: %s", ted->te_ptext ? ted->te_ptext : "");
        break;
      }
      char *shown = nullptr;
      const char *text = ted->te_ptext;
      // Editable fields show their text merged into the template, with the document's fill
      // character, or an underscore if it sets none, passed for the open places.
      if (node->type == G_FTEXT || node->type == G_FBOXTEXT) {
        const RSC_DOC *doc = node->owner ? node->owner->doc : nullptr;
        char *tmplt = lang_pick_dup(ted->te_ptmplt ? ted->te_ptmplt : "", static_cast<int>(look.language));
        int fill = doc && doc->text_fill ? doc->text_fill : '_';
        shown = tmplt ? edit_format_text(nullptr, tmplt, -1, ted->te_ptext, ted->te_txtlen, ted->te_pvalid, 0, fill, 0)
                      : nullptr;
        mem_free(tmplt);
        text = shown ? shown : "";
      }
      std::snprintf(more, sizeof more, "%s font=%d just=%d color=%u thick=%d txtlen=%d tmplen=%d", text ? text : "",
                    ted->te_font, ted->te_just, static_cast<unsigned>(static_cast<uint16_t>(ted->te_color)),
                    ted->te_thickness, ted->te_txtlen, ted->te_tmplen);
      // text may point into this buffer, so it can be freed only after the line has been
      // formatted.
      mem_free(shown);
      break;
    }
    case G_IMAGE:
      if (const BITBLK *bb = node->spec.bitblk)
        std::snprintf(more, sizeof more, "%p wb=%d hl=%d x=%d y=%d color=%d", static_cast<const void *>(bb->bi_pdata),
                      bb->bi_wb, bb->bi_hl, bb->bi_x, bb->bi_y, bb->bi_color);
      break;
    case G_BUTTON:
    case G_STRING:
    case G_TITLE:
    case G_SHORTCUT: str_lcopy(more, sizeof more, node->spec.free_string ? node->spec.free_string : ""); break;
    case G_ICON:
      if (const ICONBLK *ib = node->spec.iconblk)
        std::snprintf(more, sizeof more,
                      "%02x xchar=%d ychar=%d xicon=%d yicon=%d wicon=%d hicon=%d xtext=%d ytext=%d wtext=%d htext=%d",
                      static_cast<unsigned>(ib->ib_char & 0xFF), ib->ib_xchar, ib->ib_ychar, ib->ib_xicon, ib->ib_yicon,
                      ib->ib_wicon, ib->ib_hicon, ib->ib_xtext, ib->ib_ytext, ib->ib_wtext, ib->ib_htext);
      break;
    case G_CICON:
      if (CICONBLK *cb = node->spec.ciconblk) {
        char planes[16] = "";
        // Lists the colour depths the icon has a form for, joined by slashes: forms with 1 and 4
        // planes give "1/4". Even all four, "1/2/4/8", fit the buffer.
        for (int n : {1, 2, 4, 8})
          if (cicon_find_planes(cb->mainlist, n)) append(planes, sizeof planes, "%s%d", planes[0] ? "/" : "", n);
        const ICONBLK *ib = &cb->monoblk;
        std::snprintf(more, sizeof more,
                      "planes=%s char=%02x xchar=%d ychar=%d xicon=%d yicon=%d wicon=%d hicon=%d xtext=%d ytext=%d "
                      "wtext=%d htext=%d",
                      planes, static_cast<unsigned>(ib->ib_char & 0xFF), ib->ib_xchar, ib->ib_ychar, ib->ib_xicon,
                      ib->ib_yicon, ib->ib_wicon, ib->ib_hicon, ib->ib_xtext, ib->ib_ytext, ib->ib_wtext, ib->ib_htext);
      }
      break;
    default: break;
  }
  // The values were built in a buffer of their own and are added behind the columns, cut at the
  // line's end.
  str_lcat(line, size, more);
}

// A position or size: in characters with the remainder after '/', or in pixels.
void append_pair(char *buffer, size_t size, char first, int a, char second, int b) {
  if (!settings.idisplay_units) {
    append(buffer, size, "%c=%3d %c=%3d", first, a, second, b);
    return;
  }
  int16_t cw = 8, ch = 16;
  vdi_char_cell(nullptr, &cw, &ch);
  // With 8 by 16 cells, x 43 and y 32 show as x 5/3 and y 2: five cells and three pixels, and no
  // remainder for an even fit. A small negative value such as -3 shows as 0/-3, since the division
  // rounds toward zero.
  append(buffer, size, "%c=%2d", first, a / cw);
  if (a % cw) append(buffer, size, "/%-2d", a % cw);
  append(buffer, size, " %c=%2d", second, b / ch);
  if (b % ch) append(buffer, size, "/%-2d", b % ch);
}

}  // namespace

TREE_MEASURES tree_measure(const OBJ_NODE *root) {
  TREE_MEASURES m = {0, 0, 0};
  // The cast is only for the walker's parameter type; the callback changes no node.
  tree_walk(const_cast<OBJ_NODE *>(root), false, [&](OBJ_NODE *node, int depth) {
    if (depth + 1 > m.levels) m.levels = depth + 1;
    int length = static_cast<int>(std::strlen(node->name));
    if (length > m.longest_name) m.longest_name = length;
    // One extended type anywhere in the tree reserves the column on every line.
    if (node->ext_type) m.has_ext = 1;
    return true;
  });
  return m;
}

void treewin_toggle_detail(void) {
  treewin_detail_mode = !treewin_detail_mode;
  // Closed windows need no redraw, as the flag is read each time a line is built.
  for (WINDOW_RECORD *window = win_list; window; window = window->next)
    if ((window->id == WINDOW_KIND_TREE || window->id == WINDOW_KIND_MENU) && window->open_count > 0 &&
        window->owner_data && window->owner_word == 0)
      win_redraw_work(window);
}

// The buffer must hold TREEWIN_LINE_MAX + 1 bytes, and the measures must come from the node's
// whole tree, or the columns of different lines won't match.
char *obj_list_line(char *buffer, const OBJ_NODE *node, const TREE_MEASURES *measures) {
  const size_t size = TREEWIN_LINE_MAX + 1;
  int depth = obj_list_count(node);
  char ext[EXT_COLUMN + 16] = "";
  if (measures->has_ext) {
    char value[16] = "";
    if (node->ext_type) std::snprintf(value, sizeof value, "+(%u<<8)", static_cast<unsigned>(node->ext_type));
    // Objects without an extended type get blanks of the same width, so the names stay in one
    // column.
    std::snprintf(ext, sizeof ext, "%-*s", EXT_COLUMN, value);
  }
  // Padding behind the number makes up for the smaller indentation of shallow objects. With 4
  // levels, depth 1 takes 3 + 3 + 6 characters and depth 3 takes 9 + 3 + 0, so the type follows 12
  // characters in both. A negative width would make printf pad to its absolute value, hence the
  // limit at 0 in the call.
  int align = (measures->levels - depth - 1) * 3;
  // A deep tree's indentation alone may pass the end of the line: the whole line is bounded.
  std::snprintf(buffer, size, "%-*s%3d%-*s  %-10s%s%-*s  ", 3 * depth, "", node->index, align > 0 ? align : 0, "",
                type_name(node->type), ext, measures->longest_name, node->name);
  if (treewin_detail_mode)
    describe_spec(buffer, size, node);
  else if (const char *more = help_or_comment(node))
    str_lcat(buffer, size, more);
  return buffer;
}

void treewin_list(WINDOW_RECORD *window, const GRECT *clip) {
  RSC_ENTRY *entry = win_owner_entry(window);
  OBJ_NODE *root = entry ? entry->data.tree : nullptr;
  if (!root) return;
  WORKSTATION *ws = window->ws;
  vdi_set_text_style(ws, 1, vdi_std_font_height(), 1, 0);
  vdi_set_write_mode(ws, 2);
  TREE_MEASURES measures = tree_measure(root);
  int16_t cw = 8, ch = 16;
  vdi_char_cell(nullptr, &cw, &ch);
  const GRECT &work = ws->draw_rect;
  int first_column = static_cast<int>(window->scroll_x / cw), columns = work.g_w / cw;
  // The row count is rounded up so that a partly visible last line is drawn too: a height of 100
  // with 16 pixel cells gives 7 rows.
  int first_row = static_cast<int>(window->scroll_y / ch), rows = (work.g_h + ch - 1) / ch;
  int count = window->word1;
  // The first visible row is found by its index, and the loop then follows in preorder. This
  // relies on the objects being numbered in that same order.
  OBJ_NODE *node = obj_find_by_index(root, first_row);
  char line[TREEWIN_LINE_MAX + 1];
  for (int row = first_row; node && row < first_row + rows && row < count; ++row, node = obj_next_preorder(node)) {
    int y = work.g_y + ch * (row - first_row);
    // Rows above the clip are skipped but still counted, while the first row below it ends the
    // loop.
    if (y + ch <= clip->g_y) continue;
    if (y >= clip->g_y + clip->g_h) break;
    obj_list_line(line, node, &measures);
    int last = first_column + columns;
    // Cuts the text at the right edge of the view. Scrolled by 10 columns and 80 wide, the line
    // ends before character 90 and is drawn from character 10.
    if (last >= 0 && last < static_cast<int>(sizeof line)) line[last] = 0;
    // A line shorter than the scroll offset is left out, because line + first_column would lie
    // behind its terminator.
    if (static_cast<int>(std::strlen(line)) > first_column) vdi_gtext(ws, work.g_x, y, line + first_column);
  }
  // Later drawing on this workstation finds write mode 1 again.
  vdi_set_write_mode(ws, 1);
}

// Without a node the result is an empty string, which also serves to blank the line.
char *treewin_info_line(char *buffer, size_t size, const OBJ_NODE *node) {
  if (!buffer || size == 0) return buffer;
  buffer[0] = 0;
  if (!node) return buffer;
  // Measured over the whole tree, so the fields keep their places while the mouse moves from
  // object to object.
  TREE_MEASURES measures = tree_measure(root_of(node));
  uint32_t bits = static_cast<uint32_t>(settings.idisplay);
  str_lcopy(buffer, size, " ");
  if (bits & INFO_NUMBER) append(buffer, size, "%3d", node->index);
  if (bits & INFO_NAME) append(buffer, size, "  %-*s", measures.longest_name, node->name);
  if (bits & INFO_POSITION) {
    int x = node->ob_x, y = node->ob_y;
    if (settings.idisplay_absolute) {
      x = y = 0;
      // Adds up the offsets of the object and its ancestors, the root's included: 16 in a box at 8
      // under a root at 0 gives 24.
      for (const OBJ_NODE *n = node; n; n = n->parent) {
        x += n->ob_x;
        y += n->ob_y;
      }
    }
    append(buffer, size, "  ");
    append_pair(buffer, size, 'x', x, 'y', y);
  }
  if (bits & INFO_SIZE) {
    append(buffer, size, "  ");
    append_pair(buffer, size, 'w', node->ob_width, 'h', node->ob_height);
  }
  if (bits & INFO_TYPE) {
    append(buffer, size, "  %-8s", type_name(node->type));
    // If only other objects have an extended type, blanks of the same width keep the following
    // fields in place.
    if (node->ext_type)
      append(buffer, size, "+(%3d<<8)", node->ext_type);
    else if (measures.has_ext)
      append(buffer, size, "         ");
  }
  if (bits & INFO_FLAGS) append(buffer, size, "  0x%04X", node->ob_flags);
  if (bits & INFO_STATE) append(buffer, size, "  0x%04X", node->ob_state);
  if (bits & INFO_HELP) {
    // Unlike the list line, an empty help text counts as none here and the comment is shown
    // instead.
    const char *text = node->help[1] && node->help[1][0] ? node->help[1] : node->help[0];
    if (text && text[0]) append(buffer, size, "  %s", text);
  }
  return buffer;
}
