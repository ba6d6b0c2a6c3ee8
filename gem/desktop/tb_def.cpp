// Tool-bar definitions, their saved layouts and the placement of their buttons.
#include "gem/desktop/tb_def.h"

#include <cstring>

#include "gem/objects/obj_text.h"
#include "support/mem.h"

namespace {

// Head of the list, which owns its definitions. tb_def_make reuses an entry with the same bar id,
// so an id occurs once.
TB_DEF *definitions;

// The most entries a saved layout line can hold (a settings line has 1023 characters).
enum { MAX_SAVED_ENTRIES = 512 };

const char *skip_blanks(const char *text) {
  while (*text == ' ' || *text == '\t') text++;
  return text;
}

// The index of the button with a saved id, or -1.
int button_of_id(const TB_DEF *def, int id) {
  for (int i = 0; i < def->count; i++)
    if (def->buttons[i].id == id) return i;
  return -1;
}
// The tip of a button as registered: its own text or its menu entry's, without leading
// blanks; null when that is empty.
const char *tip_text(OBJECT *menu_tree, const TB_BUTTON *button) {
  // The button's own text wins even when it is all blanks: the result is then null and the menu is
  // not asked. The pointer returned leads into the source text, not to a copy.
  const char *text = button->text;
  if (!text && menu_tree) text = obj_text_ptr(menu_tree, button->command);
  if (!text) return nullptr;
  while (*text == ' ') text++;
  return *text ? text : nullptr;
}
}  // namespace

TB_DEF *tb_def_find(int bar_id) {
  for (TB_DEF *def = definitions; def; def = def->next)
    if (def->bar_id == bar_id) return def;
  return nullptr;
}

// For an existing definition only the table is replaced and the order dropped; shown, at_top and
// the icon tree stay, and the icon_tree argument is not used.
TB_DEF *tb_def_make(int bar_id, OBJECT *menu_tree, const TB_BUTTON *buttons, int count, OBJECT *icon_tree) {
  if (count < 0 || (count > 0 && !buttons)) count = 0;
  TB_DEF *def = tb_def_find(bar_id);
  int made = 0;
  if (!def) {
    def = static_cast<TB_DEF *>(mem_calloc(sizeof(TB_DEF)));
    if (!def) return nullptr;
    def->shown = 1;
    def->at_top = 1;
    def->bar_id = static_cast<int16_t>(bar_id);
    def->icon_tree = icon_tree;
    made = 1;
  }
  // The texts go into the table's block, after the entries.
  size_t size = sizeof(TB_BUTTON) * static_cast<size_t>(count);
  for (int i = 0; i < count; i++) {
    const char *text = tip_text(menu_tree, &buttons[i]);
    if (text) size += std::strlen(text) + 1;
  }
  // At least one byte is requested, so a definition without buttons still asks for a real block.
  // Nothing of an existing definition has changed yet, so a failure leaves it whole.
  TB_BUTTON *table = static_cast<TB_BUTTON *>(mem_alloc(static_cast<int32_t>(size ? size : 1)));
  if (!table) {
    if (made) mem_free(def);
    return nullptr;
  }
  char *store = reinterpret_cast<char *>(table + count);
  for (int i = 0; i < count; i++) {
    table[i] = buttons[i];
    table[i].unused = 0;
    table[i].text = nullptr;
    // Must yield the same texts as the counting loop above, since the block has room for exactly
    // those.
    if (const char *text = tip_text(menu_tree, &buttons[i])) {
      size_t length = std::strlen(text) + 1;
      std::memcpy(store, text, length);
      table[i].text = store;
      store += length;
    }
  }
  mem_free(def->buttons);
  def->buttons = table;
  def->count = static_cast<int16_t>(count);
  // Indexes of the old order would name buttons of the old table.
  mem_free(def->order);
  def->order = nullptr;
  def->order_length = 0;
  // A new definition is linked only once it is complete, so the failure path above can simply free
  // it.
  if (made) {
    def->next = definitions;
    definitions = def;
  }
  return def;
}

void tb_def_free_all(void) {
  while (definitions) {
    TB_DEF *def = definitions;
    definitions = def->next;
    mem_free(def->order);
    mem_free(def->buttons);
    mem_free(def);
  }
}

int tb_def_set_order(TB_DEF *def, const int16_t *order, int count) {
  if (!def || count < 0) return 0;
  // The copy is made before the old order is freed, which keeps the old one on failure. A count of
  // 0 stores an order with just TB_END, which is not the same as having none.
  int16_t *copy = static_cast<int16_t *>(mem_alloc(static_cast<int32_t>(sizeof(int16_t) * (count + 1))));
  if (!copy) return 0;
  if (count) std::memcpy(copy, order, sizeof(int16_t) * static_cast<size_t>(count));
  copy[count] = TB_END;
  mem_free(def->order);
  def->order = copy;
  def->order_length = static_cast<int16_t>(count);
  return 1;
}

int tb_layout_write(int16_t bar_id, FILE *file) {
  const TB_DEF *def = tb_def_find(bar_id);
  if (!def) return 0;
  // Entries are written as button ids, not indexes, so a layout still fits when the table is
  // arranged differently. For bar 5 with button ids 101 and 102, the order {1, -2, 0} gives "5 1 1
  // 102 -2 101".
  std::fprintf(file, "%d %d %d", def->bar_id, static_cast<int>(def->shown), static_cast<int>(def->at_top));
  for (int i = 0; def->order && i < def->order_length && def->order[i] != TB_END; i++) {
    int entry = def->order[i];
    if (entry == TB_SEPARATOR)
      std::fprintf(file, " %d", TB_SEPARATOR);
    else if (entry >= 0 && entry < def->count)
      std::fprintf(file, " %d", def->buttons[entry].id);
  }
  return 1;
}

int tb_layout_read(const char **cursor, CFG_GET_INT_FN get_int) {
  TB_DEF *def = tb_def_find(get_int(cursor));
  if (!def) return 0;
  def->shown = get_int(cursor);
  def->at_top = get_int(cursor);
  mem_free(def->order);
  def->order = nullptr;
  def->order_length = 0;
  // A line that ends after the flags leaves the definition without an order.
  if (!*skip_blanks(*cursor) || !def->buttons) return 1;
  int16_t entries[MAX_SAVED_ENTRIES];
  int count = 0;
  for (;;) {
    int32_t value = get_int(cursor);
    if (value == 0) break;
    int entry = value == TB_SEPARATOR ? TB_SEPARATOR : button_of_id(def, value);
    if (entry == -1) continue;  // a button that this version no longer has
    // Entries beyond the limit are still read, so the cursor moves on to the end of the list, but
    // they are not kept.
    if (count < MAX_SAVED_ENTRIES) entries[count++] = static_cast<int16_t>(entry);
  }
  tb_def_set_order(def, entries, count);
  return 1;
}

int tb_layout(const int16_t *order, int length, int width, TB_VISIT_FN visit, void *user) {
  TB_PLACE place = {0, TB_END, 2, 2};
  for (int i = 0; order && i < length && order[i] != TB_END; i++) {
    int size = order[i] == TB_SEPARATOR ? 6 : TB_BUTTON_SIZE;
    // An entry fits if its last pixel lies below the width. At width 60, buttons go to x 2 and 30;
    // a third at 58 would reach 85, so it moves to (2, 32) and the height becomes 32 + 32 - 2 =
    // 62.
    if (place.x + size - 1 >= width) {
      place.x = 2;
      place.y = static_cast<int16_t>(place.y + TB_ROW_STEP);
    }
    place.position = static_cast<int16_t>(i);
    place.entry = order[i];
    // A visitor that stops early gets the height up to the current row, not that of the whole bar.
    if (visit && visit(&place, user)) return TB_ONE_ROW + place.y - 2;
    place.x = static_cast<int16_t>(place.x + size);
    // Set ahead so that the closing place carries the index of the end mark; for an empty order it
    // stays 0.
    place.position = static_cast<int16_t>(i + 1);
  }
  // The end place is not wrapped: it stays right after the last entry even when a button there
  // would pass the width.
  place.entry = TB_END;
  if (visit) visit(&place, user);
  return TB_ONE_ROW + place.y - 2;
}
