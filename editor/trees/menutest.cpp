// The menu test window: its object array, whose texts are the document's language variants,
// and its own copy of the object names, both made when the test starts and freed with the
// window, so that editing or deleting the menu meanwhile (or a second test) never has it read
// nodes that are gone.
#include "editor/trees/menutest.h"

#include <cstring>

#include "editor/core/winpos.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/modules/menuwin_module.h"
#include "gem/objects/alert.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/window/menu_bar.h"
#include "gem/window/win_close.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "gem/window/win_title.h"
#include "gem/window/win_tree.h"
#include "resource/doc.h"
#include "resource/doc_names.h"
#include "resource/rsc_build.h"
#include "resource/tree.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

const uint16_t COMPONENTS = WC_NAME | WC_CLOSER | WC_FULLER | WC_MOVER | WC_SIZER;
// The button of the test alert that ends the test.
const int BUTTON_EXIT = 2;

// What one test window owns.
struct MENUTEST {
  OBJECT *tree;  // the object array with its texts, one block
  int count;
  char (*names)[OBJ_NAME_SIZE];  // per object number, "<unnamed>" for objects without one
};

MENUTEST *test_of(WINDOW_RECORD *window) {
  return window && window->id == WINDOW_KIND_MENU_TEST ? static_cast<MENUTEST *>(window->owner_data) : nullptr;
}

void test_free(MENUTEST *test) {
  if (!test) return;
  mem_free(test->tree);
  mem_free(test->names);
  mem_free(test);
}

// The language variant the document shows, in the text's own buffer.
void keep_variant(char *text, int language) {
  if (!text || language <= 0) return;
  LANG_PARTS parts;
  lang_split(&parts, text);
  const char *variant = parts.part[language < LANG_VARIANTS ? language : 0].text;
  std::memmove(text, variant, std::strlen(variant) + 1);
}

MENUTEST *test_new(OBJ_NODE *root, int language) {
  MENUTEST *test = static_cast<MENUTEST *>(mem_calloc(sizeof(MENUTEST)));
  if (!test) return nullptr;
  test->tree = rsc_tree_runtime(root, &test->count);
  test->names =
      test->count > 0
          ? static_cast<char(*)[OBJ_NAME_SIZE]>(mem_calloc(static_cast<int32_t>(sizeof(*test->names)) * test->count))
          : nullptr;
  if (!test->tree || !test->names) {
    test_free(test);
    return nullptr;
  }
  for (int n = 0; n < test->count; n++) {
    str_lcopy(test->names[n], sizeof test->names[n], obj_name_by_index(root, n));
    keep_variant(menu_object_text_ptr(test->tree, n), language);
  }
  return test;
}

// The parent of an object of the array: the object whose last child it is at the end of its
// sibling ring; -1 for the root or a ring that does not end (a count of steps bounds it).
int parent_of(const MENUTEST *test, int object) {
  for (int steps = 0; object > 0 && object < test->count && steps < test->count; steps++) {
    int next = test->tree[object].ob_next;
    if (next < 0 || next >= test->count) return -1;
    if (test->tree[next].ob_tail == object) return next;
    object = next;
  }
  return -1;
}

// The title of the box whose subtree holds the item (a submenu's items too), -1 for none.
int title_of(const MENUTEST *test, int item) {
  int area = menu_dropdowns_box(test->tree);
  int box = item;
  for (int parent = parent_of(test, box); parent >= 0 && parent != area; parent = parent_of(test, box)) box = parent;
  if (box <= 0 || parent_of(test, box) != area) return -1;
  int n = 0;
  for (int b = test->tree[area].ob_head; b >= 0 && b != area && b != box; b = test->tree[b].ob_next) n++;
  return menu_child(test->tree, menu_titles_box(test->tree), n);
}

const char *name_of(const MENUTEST *test, int object) {
  return object >= 0 && object < test->count ? test->names[object] : obj_name_or_unnamed(nullptr);
}

int test_closed(WINDOW_RECORD *window, int) {
  MENUTEST *test = test_of(window);
  // The bar goes before the array it was made of.
  menu_bar_set(window, nullptr, nullptr);
  window->owner_data = nullptr;
  test_free(test);
  return 0;
}

void test_destroy(WINDOW_RECORD *window) { test_closed(window, 1); }

void test_redraw(WINDOW_RECORD *window, const GRECT *clip) {
  vdi_init_palette(nullptr);
  win_clear(window, clip, 1);
}

}  // namespace

int menuwin_test(RSC_ENTRY *entry) {
  if (!entry || !entry->data.tree) return 0;
  OBJ_NODE *root = entry->data.tree;
  tree_renumber(root, 0);
  OBJLOOK look = ed_doc_look(entry->doc);
  MENUTEST *test = test_new(root, static_cast<int>(look.language));
  if (!test) return 0;
  WINDOW_RECORD *window = win_create(COMPONENTS, WINDOW_KIND_MENU_TEST);
  if (!window) {
    test_free(test);
    return 0;
  }
  // A menu bar shows on a window of its own only, not on one inside the frame; a test is no
  // window to come back at the next start.
  window->state |= WIN_ST_TOP_LEVEL | WIN_ST_NO_LAYOUT;
  window->look = look;
  window->owner_data = test;
  window->callbacks.wc_closed = test_closed;
  window->callbacks.wc_destroy = test_destroy;
  window->callbacks.wc_redraw = test_redraw;
  window->owner_word = 0;
  window->tool_tree = nullptr;
  menu_bar_set(window, test->tree, menutest_command);
  window->menu_shown = window->menu_kept;
  win_set_title(window, entry->name);
  if (!win_open(window)) {
    test_closed(window, 1);
    return 0;
  }
  return 1;
}

int menutest_command(WINDOW_RECORD *window, int item) {
  MENUTEST *test = test_of(window);
  if (!test || item < 0 || item >= test->count) return 1;
  int title = title_of(test, item);
  const char *format = menuwin_module_string(MENUWIN_TEST_CHOICE);
  size_t room = alert_arg_room(format, 2);
  char *item_name = alert_escape_arg(name_of(test, item), room);
  char *title_name = alert_escape_arg(title >= 0 ? name_of(test, title) : "", room);
  int answer = item_name && title_name ? alert_printf(format, item, item_name, title, title_name) : 1;
  mem_free(item_name);
  mem_free(title_name);
  if (answer == BUTTON_EXIT) win_close(window, 1);
  return 1;
}
