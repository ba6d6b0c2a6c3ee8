// The menu layout: the titles and boxes of a menu tree walked in pairs, each box measured in
// its entries' widest language variant and its entries rewritten to that width, with the key
// table of the run that finds shortcuts written twice or not recognised.
#include "editor/trees/menu_layout.h"

#include <cstdint>
#include <cstring>

#include "editor/core/find_state.h"
#include "editor/trees/menu_shape.h"
#include "editor/trees/modules/menuwin_module.h"
#include "gem/objects/alert.h"
#include "gem/vdi/font_table.h"
#include "resource/doc.h"
#include "resource/doc_names.h"
#include "resource/tree.h"
#include "support/keyname.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The placeholders a box with submenus keeps, which a running program fills with its own
// objects.
const int PLACEHOLDERS = 8;
const intptr_t PLACEHOLDER_SPEC = 0x00001100;
// Rows the key table holds beyond the menu's objects.
const int EXTRA_ROWS = 160;
// The button of the warnings that goes on with them.
const int BUTTON_CONTINUE = 1;

// What one layout run keeps besides the key table.
struct RUN {
  RSC_DOC *doc;
  DOC_LAYOUT layout;
  int language;  // the document's, the variant shown
  int16_t cw, ch;
  int check_mode;
  bool structure_changed;  // placeholders came or went
};
// The run in progress: the values every box of one layout is measured with.
RUN run;
int run_depth = 0;

RUN run_of(OBJ_NODE *root, int check_mode) {
  RSC_DOC *doc = root && root->owner ? root->owner->doc : nullptr;
  RUN values = {
      doc,  doc ? doc->layout : doc_defaults.layout, doc ? doc->lang_count : doc_defaults.lang_count, 8, 16, check_mode,
      false};
  vdi_char_cell(nullptr, &values.cw, &values.ch);
  return values;
}

int layout_box(OBJ_NODE *root, OBJ_NODE *box, int check_mode, int record_mode, int *changed, MENU_KEY_TABLE *table,
               int count);

bool is_text_entry(int type) { return type == G_STRING || type == G_BUTTON || type == G_SHORTCUT || type == G_TITLE; }

// A position or size of a menu text that passes the 16-bit coordinates (a text of thousands of
// characters) stops at their end instead of turning negative.
void set_field(int16_t *field, int value, int *changed) {
  if (value > INT16_MAX) value = INT16_MAX;
  if (value < INT16_MIN) value = INT16_MIN;
  if (*field == value) return;
  *field = static_cast<int16_t>(value);
  *changed = 1;
}

bool is_marked(const OBJ_NODE *node) { return (node->mark & 1) != 0; }

// A text of one character written any number of times (not empty).
bool one_char_repeated(const char *text) {
  if (!text[0]) return false;
  for (const char *p = text + 1; *p; p++)
    if (*p != text[0]) return false;
  return true;
}

int leading_blanks(const char *text) {
  int n = 0;
  while (text[n] == ' ') n++;
  return n;
}

int length_without_trailing_blanks(const char *text) {
  int n = static_cast<int>(std::strlen(text));
  while (n > 0 && text[n - 1] == ' ') n--;
  return n;
}

// A separator line: a disabled entry whose variant is one character repeated.
bool is_separator(const OBJ_NODE *node, const char *variant) {
  return (node->ob_state & OS_DISABLED) && one_char_repeated(variant);
}

// The shortcut of a variant the layout handles: its position (above 0 to be aligned), 0 with
// none. Entries marked as desk-accessory lines have none.
bool shortcut_of(const OBJ_NODE *node, const char *variant, char *name, int16_t *position) {
  if (run.layout.menu_min_space <= 0 || is_marked(node)) return false;
  return menu_text_split_key(name, variant, position) != 0;
}

// The variant's width in characters.
int variant_width(const OBJ_NODE *node, const char *variant) {
  if (is_separator(node, variant)) return 0;
  int width = length_without_trailing_blanks(variant) + run.layout.menu_left - leading_blanks(variant);
  if (run.layout.menu_min_space <= 0) return width;
  char name[16];
  int16_t position = 0;
  if (shortcut_of(node, variant, name, &position)) {
    if (position > 0) {
      int blanks = 0;
      while (blanks < position && variant[position - 1 - blanks] == ' ') blanks++;
      width += run.layout.menu_min_space - blanks;
    }
  } else if (run.layout.menu_fill_space) {
    width += 2 + run.layout.menu_min_space;
  }
  return width;
}

// A warning of the check with a key name and objects' names, which a text of the user's own
// may spell with the alert's escapes: Continue, or any other answer (which ends the warnings).
int warn(int alert, const char *key_name, int first, const char *first_name, int second, const char *second_name) {
  const char *format = menuwin_module_string(alert);
  if (!format) return BUTTON_CONTINUE;
  size_t room = alert_arg_room(format, second_name ? 3 : 2);
  char *key = alert_escape_arg(key_name, room);
  char *a = alert_escape_arg(first_name, room);
  char *b = second_name ? alert_escape_arg(second_name, room) : nullptr;
  int answer = BUTTON_CONTINUE;
  if (key && a && (b || !second_name)) {
    answer = second_name ? alert_printf(format, key, first, a, second, b) : alert_printf(format, key, first, a);
  }
  mem_free(key);
  mem_free(a);
  mem_free(b);
  return answer;
}

const char *name_by_index(OBJ_NODE *root, int index) { return obj_name_or_unnamed(obj_find_by_index(root, index)); }

// The check of one variant's shortcut name: 0 when the user chose Exit. An unrecognised name
// is reported in the document's language (or in every language, see the check modes) unless
// report_unknown says another variant of the entry reported it already.
int check_key(OBJ_NODE *root, OBJ_NODE *node, int variant, bool in_language, bool report_unknown, int record_mode,
              const char *name, MENU_KEY_TABLE *table, int count) {
  uint16_t key = 0;
  if (!key_from_name(&key, name)) {
    bool reported = in_language || (master_mode && run.check_mode > MENU_CHECK_KEYS);
    if (!reported || !report_unknown || !table->warnings) return 1;
    if (warn(MENUWIN_UNKNOWN_KEY, name, node->index, obj_name_or_unnamed(node), 0, nullptr) == BUTTON_CONTINUE)
      return 1;
    table->warnings = 0;
    return 0;
  }
  if (!record_mode) return 1;
  int rows = count < table->count ? count : table->count;
  for (int row = 0; row < rows; row++) {
    if (table->rows[row].key[variant] != key) continue;
    if (table->rows[row].reported) return 1;
    table->rows[row].reported = 1;
    if (!table->warnings) return 1;
    if (warn(MENUWIN_DUPLICATE_KEY, name, row, name_by_index(root, row), node->index, obj_name_or_unnamed(node)) ==
        BUTTON_CONTINUE)
      return 1;
    table->warnings = 0;
    return 0;
  }
  if (node->index >= 0 && node->index < table->count) table->rows[node->index].key[variant] = key;
  return 1;
}

// The first pass over one entry: its widest variant, and the check of its shortcuts. A
// variant that only stands in for the first (the text has none of its own) is measured and
// recorded like the others, so that a key is found twice in every language that shows it; an
// unrecognised name is reported once an entry, not again for each variant that repeats it. 0
// when the user chose Exit.
int measure_entry(OBJ_NODE *root, OBJ_NODE *node, int check_mode, int record_mode, MENU_KEY_TABLE *table, int count,
                  int *widest) {
  char *copy = str_dup(node->spec.free_string ? node->spec.free_string : "");
  if (!copy) return 1;
  LANG_PARTS parts;
  lang_split(&parts, copy);
  const char *shown = parts.part[run.language >= 0 && run.language < LANG_VARIANTS ? run.language : 0].text;
  int result = 1;
  char names[LANG_VARIANTS][16] = {};
  for (int v = 0; v < LANG_VARIANTS; v++) {
    const char *variant = parts.part[v].text;
    int width = variant_width(node, variant);
    if (width > *widest) *widest = width;
    int16_t position = 0;
    if (check_mode == MENU_CHECK_NONE || is_separator(node, variant) ||
        !shortcut_of(node, variant, names[v], &position))
      continue;
    bool first_sight = v == 0 || variant != parts.part[0].text;
    for (int w = 0; w < v && first_sight; w++)
      if (std::strcmp(names[w], names[v]) == 0) first_sight = false;
    if (!check_key(root, node, v, variant == shown, first_sight, record_mode, names[v], table, count)) result = 0;
  }
  mem_free(copy);
  return result;
}

// One variant as the layout writes it into a buffer of width + 1 bytes (width: the box's
// text width in characters, widest, plus the right margin for separators).
void write_variant(const OBJ_NODE *node, const char *variant, int widest, char *out) {
  int right = run.layout.menu_right;
  if (is_separator(node, variant)) {
    int n = widest + right > 0 ? widest + right : 0;
    std::memset(out, variant[0], static_cast<size_t>(n));
    out[n] = '\0';
    return;
  }
  std::memset(out, ' ', static_cast<size_t>(widest));
  out[widest] = '\0';
  int left = run.layout.menu_left > 0 ? run.layout.menu_left : 0;
  if (left >= widest) return;
  int blanks = leading_blanks(variant);
  const char *text = variant + blanks;
  char name[16];
  int16_t position = 0;
  if (shortcut_of(node, variant, name, &position) && position > 0) {
    // The label counts from its first non-blank, so the shortcut after it is never copied with
    // it.
    int end = length_without_trailing_blanks(variant);
    int key_length = end - position;
    int label = position - blanks;
    if (label > widest - key_length - left) label = widest - key_length - left;
    if (label > 0) std::memcpy(out + left, text, static_cast<size_t>(label));
    int at = widest - key_length;
    if (at < 0) at = 0;
    std::memcpy(out + at, variant + position, static_cast<size_t>(widest - at < key_length ? widest - at : key_length));
    return;
  }
  size_t length = std::strlen(text);
  size_t room = static_cast<size_t>(widest - left);
  std::memcpy(out + left, text, length < room ? length : room);
}

// The entry's text rewritten to the box's width: 0 when memory ran out.
int rewrite_entry(OBJ_NODE *node, int widest, int *changed) {
  const char *old = node->spec.free_string ? node->spec.free_string : "";
  char *copy = str_dup(old);
  if (!copy) return 0;
  LANG_PARTS parts;
  lang_split(&parts, copy);
  int size = widest + (run.layout.menu_right > 0 ? run.layout.menu_right : 0) + 1;
  char *buffers[LANG_VARIANTS] = {};
  LANG_PARTS written = {};
  int ok = 1;
  for (int v = 0; v < LANG_VARIANTS && ok; v++) {
    buffers[v] = static_cast<char *>(mem_alloc(size));
    if (!buffers[v]) {
      ok = 0;
      break;
    }
    write_variant(node, parts.part[v].text, widest, buffers[v]);
    written.part[v].text = buffers[v];
  }
  char *joined = ok ? lang_join(&written) : nullptr;
  for (char *buffer : buffers) mem_free(buffer);
  mem_free(copy);
  if (!joined) return 0;
  if (std::strcmp(joined, old) == 0) {
    mem_free(joined);
    return 1;
  }
  mem_free(node->spec.free_string);
  node->spec.free_string = joined;
  *changed = 1;
  return 1;
}

OBJ_NODE *new_placeholder(OBJ_NODE *box, int y) {
  OBJ_NODE *node = obj_new();
  if (!node) return nullptr;
  node->type = G_IBOX;
  node->ob_flags = OF_HIDETREE | OF_LASTOB;
  node->ob_state = OS_DISABLED;
  node->spec.index = PLACEHOLDER_SPEC;
  node->ob_y = static_cast<int16_t>(y);
  obj_add_child(box, node);
  node->owner = box->owner;
  return node;
}

// Boxes with submenus keep their placeholders; the others lose them.
void fit_placeholders(OBJ_NODE *box, bool submenus, int placeholders, int y, int *changed) {
  if (submenus) {
    for (; placeholders < PLACEHOLDERS; placeholders++) {
      if (!new_placeholder(box, y)) return;
      *changed = 1;
      run.structure_changed = true;
      if (run.doc) doc_set_names_modified(run.doc, 1);
    }
    return;
  }
  while (placeholders > 0 && box->child) {
    OBJ_NODE *found = nullptr;
    for (OBJ_NODE *child = box->child;;) {
      if (child->type == G_IBOX) found = child;
      child = child->next;
      if (found || child == box->child) break;
    }
    if (!found) break;
    obj_tree_delete(found);
    placeholders--;
    *changed = 1;
    run.structure_changed = true;
    if (run.doc) doc_set_names_modified(run.doc, 1);
  }
}

// The desk-accessory lines of the first menu: an entry, a disabled line of one character and
// exactly six entries that name no shortcut but "1" to "6". Every variant must say so.
bool all_variants(const OBJ_NODE *node, bool (*test)(const OBJ_NODE *, const char *)) {
  if (node->type != G_STRING) return false;
  char *copy = str_dup(node->spec.free_string ? node->spec.free_string : "");
  if (!copy) return false;
  LANG_PARTS parts;
  lang_split(&parts, copy);
  bool all = true;
  for (const LANG_PART &part : parts.part)
    if (!test(node, part.text)) all = false;
  mem_free(copy);
  return all;
}

bool desk_slot(const OBJ_NODE *, const char *text) { return menu_is_desk_slot_text(text) == 0; }

void mark_desk_slots(OBJ_NODE *box) {
  OBJ_NODE *first = box->child;
  if (!first) return;
  for (OBJ_NODE *child = first;;) {
    child->mark &= static_cast<uint8_t>(~1u);
    child = child->next;
    if (child == first) break;
  }
  OBJ_NODE *line = first->next;
  if (first->type != G_STRING || line == first || !all_variants(line, is_separator)) return;
  OBJ_NODE *slots[6];
  OBJ_NODE *node = line->next;
  for (OBJ_NODE *&slot : slots) {
    if (node == first || !all_variants(node, desk_slot)) return;
    slot = node;
    node = node->next;
  }
  if (node != first) return;
  for (OBJ_NODE *slot : slots) slot->mark |= 1;
}

void clear_marks(OBJ_NODE *box) {
  if (OBJ_NODE *first = box->child) {
    for (OBJ_NODE *child = first;;) {
      child->mark &= static_cast<uint8_t>(~1u);
      child = child->next;
      if (child == first) break;
    }
  }
}

int title_width(const OBJ_NODE *title) {
  int length = lang_variant_length(title->spec.free_string, run.language);
  return length > 0 ? (length + 1) * run.cw : run.cw;
}

}  // namespace

int menu_is_desk_slot_text(const char *text) {
  char name[16];
  if (!menu_text_split_key(name, text, nullptr)) return 0;
  static const char *const slots[] = {"1", "2", "3", "4", "5", "6"};
  for (const char *slot : slots)
    if (std::strcmp(name, slot) == 0) return 0;
  return 1;
}

int menu_layout_dropdown(OBJ_NODE *root, OBJ_NODE *box, int check_mode, int record_mode, int *changed,
                         MENU_KEY_TABLE *table, int count) {
  if (!box) return 1;
  // Called on its own, the box is measured with its menu's values.
  if (run_depth == 0) run = run_of(root, check_mode);
  run_depth++;
  int result = layout_box(root, box, check_mode, record_mode, changed, table, count);
  run_depth--;
  return result;
}

int menuwin_layout(OBJ_NODE *root, int title_line, int check_mode) {
  MENU_SHAPE shape;
  if (!menu_shape(root, &shape)) return 0;
  int count = tree_renumber(root, 0);
  MENU_KEY_TABLE table = {nullptr, count + EXTRA_ROWS, 1};
  table.rows = static_cast<MENU_KEY_ROW *>(mem_calloc(static_cast<int32_t>(sizeof(MENU_KEY_ROW) * table.count)));
  if (!table.rows) return 0;
  run = run_of(root, check_mode);
  run_depth++;
  int changed = 0;
  int x = 0;
  bool stopped = false;
  OBJ_NODE *title = shape.title_line->child, *box = shape.area->child;
  for (bool first = true; title && box && !stopped; first = false) {
    int width = title->ob_width;
    if (title_line) {
      int bar_line = run.ch + 3;
      set_field(&title->ob_x, x, &changed);
      set_field(&title->ob_y, 0, &changed);
      set_field(&title->ob_height, bar_line, &changed);
      set_field(&shape.title_line->ob_height, bar_line, &changed);
      set_field(&shape.area->ob_y, bar_line, &changed);
      set_field(&shape.bar->ob_height, run.ch + 2, &changed);
      width = title_width(title);
      set_field(&title->ob_width, width, &changed);
      set_field(&box->ob_x, x + shape.title_line->ob_x, &changed);
      set_field(&box->ob_y, 0, &changed);
      // Only the first menu holds desk-accessory lines.
      if (first)
        mark_desk_slots(box);
      else
        clear_marks(box);
    }
    stopped = !layout_box(root, box, check_mode, check_mode, &changed, &table, count);
    x += width;
    title = title->next == shape.title_line->child ? nullptr : title->next;
    box = box->next == shape.area->child ? nullptr : box->next;
  }
  // After an Exit the titles not laid out keep their places, which the title line goes on
  // holding, so that they can still be clicked.
  if (stopped && title && x < shape.title_line->ob_width) x = shape.title_line->ob_width;
  if (x > 0) set_field(&shape.title_line->ob_width, x, &changed);
  tree_renumber(root, 0);
  // A search that stood on an object which went, or behind objects that came, starts afresh; a
  // layout that only moved and rewrote objects leaves Next going on from its hit.
  if (run.structure_changed) find_restart();
  mem_free(table.rows);
  run_depth--;
  return changed;
}

namespace {

int layout_box(OBJ_NODE *root, OBJ_NODE *box, int check_mode, int record_mode, int *changed, MENU_KEY_TABLE *table,
               int count) {
  int result = 1;
  int total = 0, widest = 0, placeholders = 0;
  bool submenus = false;
  if (OBJ_NODE *first = box->child) {
    for (OBJ_NODE *child = first;;) {
      if (child->type == G_IBOX) {
        set_field(&child->ob_x, 0, changed);
        set_field(&child->ob_y, total, changed);
        placeholders++;
      } else if (is_text_entry(child->type)) {
        set_field(&child->ob_x, 0, changed);
        set_field(&child->ob_y, total, changed);
        total += child->ob_height;
        if (!measure_entry(root, child, check_mode, record_mode, table, count, &widest)) result = 0;
      }
      if (child->child) submenus = true;
      child = child->next;
      if (child == first) break;
    }
  }
  int width = (widest + run.layout.menu_right) * run.cw;
  if (widest > 0 && box->child) {
    for (OBJ_NODE *child = box->child;;) {
      if (is_text_entry(child->type) && !rewrite_entry(child, widest, changed)) return 0;
      if (child->type != G_IBOX) set_field(&child->ob_width, width, changed);
      if (OBJ_NODE *submenu = child->child) {
        set_field(&submenu->ob_x, child->ob_width, changed);
        set_field(&submenu->ob_y, 0, changed);
        if (!layout_box(root, submenu, check_mode, record_mode, changed, table, count)) result = 0;
      }
      child = child->next;
      if (child == box->child) break;
    }
  }
  fit_placeholders(box, submenus, placeholders, total, changed);
  if (total > 0) set_field(&box->ob_height, total, changed);
  if (widest > 0) set_field(&box->ob_width, width, changed);
  return result;
}

}  // namespace
