// The shortcut table of a window's menu and running a shortcut's command.
#include "gem/window/menu_shortcut.h"

#include <cstring>

#include "gem/window/win_record.h"
#include "support/keyname.h"
#include "support/mem.h"

namespace {

// Calls visit for every G_STRING and G_SHORTCUT entry of every drop-down and submenu, with
// the title whose drop-down holds it.
template <typename VISIT>
void each_entry(OBJECT *tree, VISIT visit) {
  int titles_box = menu_titles_box(tree);
  int dropdowns = menu_dropdowns_box(tree);
  for (int n = 0;; n++) {
    int box = menu_child(tree, dropdowns, n);
    if (box < 0) break;
    // The n-th drop-down belongs to the n-th title; a box beyond the last title gets -1.
    int title = menu_child(tree, titles_box, n);
    // The last sibling's ob_next leads back to the parent, which ends the loop; the inner loop
    // does the same one level down, and deeper levels are not visited.
    for (int e = tree[box].ob_head; e >= 0 && e != box; e = tree[e].ob_next) {
      visit(e, title);
      for (int c = tree[e].ob_head; c >= 0 && c != e; c = tree[c].ob_next) visit(c, title);
    }
  }
}

bool entry_key(OBJECT *tree, int object, uint16_t *key) {
  int type = tree[object].ob_type & 0xFF;
  if (type != G_STRING && type != G_SHORTCUT) return false;
  char *text = menu_object_text(tree, object, 255);
  if (!text) return false;
  // Trailing blanks would hide the key name at the right end. The trimming works on the copy, so
  // the tree's text stays intact.
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
  char name[16];
  bool found = menu_text_split_key(name, text, nullptr) && key_from_name(key, name);
  mem_free(text);
  return found;
}

}  // namespace

void menu_shortcuts_build(WINDOW_RECORD *record, OBJECT *tree, MENU_COMMAND_FN command) {
  if (!record) record = win_find_desktop();
  if (!record) return;
  record->menu_kept = tree;
  // A tree without a command keeps the previous function, while a null tree clears or replaces it
  // along with the table.
  if (command || !tree) record->callbacks.wc_menu_command = command;
  mem_free(record->shortcuts);
  // Cleared at once, so a null tree or a failed allocation leaves no pointer to the freed table.
  record->shortcuts = nullptr;
  if (!tree) return;
  int rows = 0;
  uint16_t key;
  each_entry(tree, [&](int entry, int) {
    if (entry_key(tree, entry, &key)) rows++;
  });
  // The first pass counts and the second fills. The zeroed extra row is the end mark: three keys
  // give four rows, the last with key 0.
  MENU_SHORTCUT *table = (MENU_SHORTCUT *)mem_calloc((int32_t)sizeof(MENU_SHORTCUT) * (rows + 1));
  if (!table) return;
  int row = 0;
  each_entry(tree, [&](int entry, int title) {
    // The bound keeps the second pass off the end row.
    if (row < rows && entry_key(tree, entry, &key)) table[row++] = {key, (int16_t)entry, (int16_t)title};
  });
  record->shortcuts = table;
}

int menu_shortcut_find(WINDOW_RECORD *record, int *handled, uint16_t key) {
  *handled = 0;
  if (!record) record = win_find_desktop();
  if (!record || !record->callbacks.wc_menu_command || !record->shortcuts) return 0;
  // Rows follow menu order, so of two entries with the same key the first one runs.
  const MENU_SHORTCUT *row = record->shortcuts;
  while (row->key && row->key != key) row++;
  if (!row->key) return 1;
  *handled = 1;
  OBJECT *tree = record->menu_kept;
  // The state is read from the tree at each key press, so menu_ienable takes effect without
  // building the table again.
  if (!tree || (tree[row->entry].ob_state & OS_DISABLED)) return 1;
  // An entry whose drop-down has no title uses the first title for the highlight.
  int title = row->title >= 0 ? row->title : menu_child(tree, menu_titles_box(tree), 0);
  menu_hook_nothing(record, tree, title, 1);
  int result = record->callbacks.wc_menu_command(record, row->entry);
  menu_hook_nothing(record, tree, title, 0);
  return result;
}
