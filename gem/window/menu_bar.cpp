// Menu bars from GEM menu trees: the walk over titles and drop-downs, the conversion of entry
// texts, the help popup of the desktop, installing and removing a window's bar.
#include "gem/window/menu_bar.h"

#include <cstring>

#include "gem/objects/alert.h"
#include "gem/objects/modules/message_module.h"
#include "gem/vdi/text_windows.h"
#include "gem/window/helpview.h"
#include "gem/window/menu_shortcut.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_record.h"
#include "gem/window/win_upcalls.h"
#include "platform/menu.h"
#include "support/keyname.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

const char mnemonic_letters[] = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The texts the markers of a shortcut name stand for, English and German. A German keyboard
// names the Alternate key "Alt" too: its "Alt Gr" is another key, which comes as Ctrl and Alt
// and so never gives an Alt shortcut.
struct KEY_MARKER {
  char marker;
  const char *english;
  const char *german;
};
const KEY_MARKER key_markers[] = {
    {7, "Alt+", "Alt+"},
    {'^', "Ctrl+", "Strg+"},
    {1, "Shift+", "Umschalt+"},
};

bool is_german(void) { return ui_language() == 1; }

}  // namespace

char *menu_object_text_ptr(OBJECT *tree, int object) {
  OBJECT *o = &tree[object];
  OBSPEC spec = o->ob_spec;
  if (o->ob_flags & OF_INDIRECT) spec = *spec.indirect;
  switch (o->ob_type & 0xFF) {
    case G_STRING:
    case G_TITLE:
    case G_BUTTON:
    case G_SHORTCUT: return spec.free_string;
    case G_TEXT:
    case G_BOXTEXT:
    case G_FTEXT:
    case G_FBOXTEXT: return spec.tedinfo ? spec.tedinfo->te_ptext : nullptr;
    case G_ICON:
    case G_CICON: return spec.iconblk ? spec.iconblk->ib_ptext : nullptr;
    default: return nullptr;
  }
}

namespace {

bool take_mnemonic(MENU_MNEMONICS *set, int c) {
  if (!c || !std::strchr(mnemonic_letters, c)) return false;
  if (std::strchr(set->used, c)) return false;
  size_t n = std::strlen(set->used);
  if (n + 1 >= sizeof set->used) return false;
  set->used[n] = (char)c;
  set->used[n + 1] = 0;
  return true;
}

// Puts '&' before the first character (before a tab) that is free in the set.
void place_mnemonic(char *text, size_t size, MENU_MNEMONICS *set) {
  size_t length = std::strlen(text);
  for (size_t i = 0; i < length && text[i] != '\t'; i++) {
    if (text[i] == '&') {
      i++;  // a doubled '&' shows one
      continue;
    }
    if (!take_mnemonic(set, char_upper((unsigned char)text[i]))) continue;
    if (length + 2 > size) return;
    std::memmove(text + i + 1, text + i, length - i + 1);
    text[i] = '&';
    return;
  }
}

// The drop-down box of the n-th title, -1 when there is none.
int dropdown_of(const OBJECT *tree, int n) { return menu_child(tree, menu_dropdowns_box(tree), n); }

int title_count(const OBJECT *tree) {
  int box = menu_titles_box(tree);
  int count = 0;
  while (menu_child(tree, box, count) >= 0) count++;
  return count;
}

bool has_children(const OBJECT *tree, int object) { return tree[object].ob_head >= 0; }

// Appends one entry to a popup: 0 when its text is empty (the caller ends the drop-down).
int append_entry(PF_HMENU popup, OBJECT *tree, int object, MENU_MNEMONICS *set) {
  char *text = menu_object_text(tree, object, 79);
  if (!text) return 0;
  char item[512];
  PF_UINT flags = 0;
  int kind = menu_text_convert(item, sizeof item, text, tree[object].ob_state, 1, set, &flags);
  mem_free(text);
  if (kind == MENU_TEXT_FAILED) return 0;
  if (kind == MENU_TEXT_SEPARATOR)
    pf_append_menu(popup, PF_MF_SEPARATOR, 0, nullptr);
  else
    pf_append_menu(popup, PF_MF_STRING | flags, (uintptr_t)object, item);
  return 1;
}

// The entries of one drop-down (or of an entry's children) into a popup.
void fill_popup(PF_HMENU popup, OBJECT *tree, int box) {
  MENU_MNEMONICS set = {};
  for (int entry = tree[box].ob_head; entry >= 0 && entry != box; entry = tree[entry].ob_next) {
    if (tree[entry].ob_flags & OF_HIDETREE) continue;
    if (!has_children(tree, entry)) {
      if (!append_entry(popup, tree, entry, &set)) return;
      continue;
    }
    char *text = menu_object_text(tree, entry, 79);
    if (!text) return;
    char item[512];
    PF_UINT flags = 0;
    int kind = menu_text_convert(item, sizeof item, text, tree[entry].ob_state, 1, &set, &flags);
    mem_free(text);
    if (kind != MENU_TEXT_ITEM) return;
    PF_HMENU sub = pf_create_popup_menu();
    if (!sub) return;
    MENU_MNEMONICS sub_set = {};
    for (int child = tree[entry].ob_head; child >= 0 && child != entry; child = tree[child].ob_next) {
      if (tree[child].ob_flags & OF_HIDETREE) continue;
      if (!append_entry(sub, tree, child, &sub_set)) {
        pf_destroy_menu(sub);
        return;
      }
    }
    pf_append_menu(popup, PF_MF_POPUP | flags, (uintptr_t)sub, item);
  }
}

// A title text: the shown language, leading blanks cut, Windows characters, a mnemonic.
void title_text(char *out, const char *text, MENU_MNEMONICS *set) {
  char *variant = lang_pick_dup(text ? text : "", ui_language());
  const char *start = variant ? variant : "";
  while (*start == ' ') start++;
  size_t n = std::strlen(start);
  if (n > 81) n = 81;
  text_to_windows(out, start, n);
  out[n] = 0;
  mem_free(variant);
  place_mnemonic(out, 82, set);
}

// The help popup of the desktop's bar: help commands when help is there, then the About entry.
PF_HMENU help_popup(OBJECT *tree) {
  PF_HMENU popup = pf_create_popup_menu();
  if (!popup) return nullptr;
  MENU_MNEMONICS set = {};
  if (helpview_available()) {
    static const int ids[3] = {1000, 1001, 1002};
    static const int messages[3] = {MSG_HELP_CONTENTS, MSG_HELP_SEARCH, MSG_HELP_USING};
    for (int i = 0; i < 3; i++) {
      char *variant = lang_pick_dup(ui_string(messages[i]), ui_language());
      char item[128];
      PF_UINT flags = 0;
      if (variant && menu_text_convert(item, sizeof item, variant, 0, 1, &set, &flags) == MENU_TEXT_ITEM)
        pf_append_menu(popup, PF_MF_STRING | flags, (uintptr_t)ids[i], item);
      mem_free(variant);
    }
    pf_append_menu(popup, PF_MF_SEPARATOR, 0, nullptr);
  }
  int first_dropdown = dropdown_of(tree, 0);
  int about = first_dropdown >= 0 ? menu_child(tree, first_dropdown, 0) : -1;
  if (about >= 0) append_entry(popup, tree, about, &set);
  return popup;
}

}  // namespace

int menu_titles_box(const OBJECT *tree) {
  int bar = tree[0].ob_head;
  return bar >= 0 ? tree[bar].ob_head : -1;
}

int menu_dropdowns_box(const OBJECT *tree) { return tree[0].ob_tail; }

int menu_child(const OBJECT *tree, int parent, int n) {
  if (parent < 0) return -1;
  for (int child = tree[parent].ob_head; child >= 0 && child != parent; child = tree[child].ob_next)
    if (n-- == 0) return child;
  return -1;
}

char *menu_object_text(OBJECT *tree, int object, int max) {
  const char *text = menu_object_text_ptr(tree, object);
  char *variant = lang_pick_dup(text ? text : "", ui_language());
  if (variant && (int)std::strlen(variant) > max) variant[max] = 0;
  return variant;
}

int menu_text_convert(char *out, size_t size, const char *text, uint16_t state, int item, MENU_MNEMONICS *mnemonics,
                      PF_UINT *flags) {
  *flags = 0;
  if (size) out[0] = 0;
  if (!text || !*text || size < 2) return MENU_TEXT_FAILED;
  while (*text == ' ') text++;
  if (*text == '-') {
    *flags = PF_MF_SEPARATOR;
    return MENU_TEXT_SEPARATOR;
  }
  if (state & OS_CHECKED) *flags |= PF_MF_CHECKED;
  if (state & OS_DISABLED) *flags |= PF_MF_GRAYED | PF_MF_DISABLED;
  // The text with every '&' doubled (menu items only), then the trailing blanks cut.
  char work[512];
  size_t n = 0;
  for (const char *c = text; *c && n + 2 < sizeof work; c++) {
    work[n++] = *c;
    if (item && *c == '&') work[n++] = '&';
  }
  work[n] = 0;
  while (n > 0 && work[n - 1] == ' ') work[--n] = 0;
  // A shortcut name at the end: the blank before it becomes a tab, its marker a word.
  char name[16];
  int16_t position = 0;
  uint16_t key = 0;
  out[0] = 0;
  if (menu_text_split_key(name, work, &position) && key_from_name(&key, name) && position > 0) {
    work[position - 1] = item ? '\t' : ' ';
    const char *spelled = nullptr;
    for (const KEY_MARKER &marker : key_markers)
      if (work[position] == marker.marker) spelled = is_german() ? marker.german : marker.english;
    if (spelled) {
      work[position] = 0;
      str_lcopy(out, size, work);
      str_lcat(out, size, spelled);
      str_lcat(out, size, work + position + 1);
    }
  }
  if (!out[0]) str_lcopy(out, size, work);
  text_to_windows(out, out, std::strlen(out));
  if (mnemonics) place_mnemonic(out, size, mnemonics);
  return MENU_TEXT_ITEM;
}

int menu_bar_build(MENU_TITLE **array, OBJECT *tree, int help) {
  *array = nullptr;
  int titles = title_count(tree);
  MENU_TITLE *elements = (MENU_TITLE *)mem_calloc((int32_t)sizeof(MENU_TITLE) * (titles + 2));
  if (!elements) return 0;
  elements[0].menu = pf_create_menu();
  if (!elements[0].menu) {
    mem_free(elements);
    return 0;
  }
  int used = 1;
  MENU_MNEMONICS bar_set = {};
  int titles_box = menu_titles_box(tree);
  for (int n = help ? 1 : 0; n < titles; n++) {
    int title = menu_child(tree, titles_box, n);
    PF_HMENU popup = pf_create_popup_menu();
    if (!popup) break;
    MENU_TITLE &element = elements[used++];
    element.menu = popup;
    element.title = (int16_t)title;
    int dropdown = dropdown_of(tree, n);
    if (dropdown >= 0) fill_popup(popup, tree, dropdown);
    title_text(element.text, menu_object_text_ptr(tree, title), &bar_set);
    pf_append_menu(elements[0].menu, PF_MF_POPUP, (uintptr_t)popup, element.text);
  }
  if (help && titles > 0) {
    PF_HMENU popup = help_popup(tree);
    if (popup) {
      MENU_TITLE &element = elements[used++];
      element.menu = popup;
      element.title = (int16_t)menu_child(tree, titles_box, 0);
      bool with_help = helpview_available();
      title_text(element.text, ui_string(with_help ? MSG_HELP : MSG_INFO), &bar_set);
      pf_append_menu(elements[0].menu, PF_MF_POPUP, (uintptr_t)popup, element.text);
    }
  }
  elements[used].menu = nullptr;
  elements[used].title = -1;
  *array = elements;
  return 1;
}

void menu_bar_destroy(MENU_TITLE *array) {
  if (!array) return;
  int last = 0;
  while (array[last].title != -1) last++;
  for (int i = last - 1; i >= 0; i--)
    if (!pf_destroy_menu(array[i].menu)) log_printf(LOG_ERROR, "Menue_Exit-Destroy %d", array[i].title);
  mem_free(array);
}

namespace {

// The window whose bar shows the record's menu: the frame for the desktop, the window itself
// for a free window; MDI children have none of their own.
PF_HWND bar_window(WINDOW_RECORD *record) {
  if (record->id == WIN_ID_DESKTOP) return win_layer.frame;
  PF_HWND hwnd = record->ws->window;
  if (!hwnd || (record->state & WIN_ST_SUBWINDOW)) return nullptr;
  if (win_layer.client && pf_get_parent(hwnd) == win_layer.client) return nullptr;
  return hwnd;
}

}  // namespace

void menu_bar_install(WINDOW_RECORD *record) {
  PF_HWND hwnd = bar_window(record);
  if (!hwnd || !record->ws->menu_bar) return;
  pf_set_menu(hwnd, record->ws->menu_bar[0].menu);
  record->ws->menu = record->ws->menu_bar[0].menu;
}

void menu_bar_uninstall(WINDOW_RECORD *record) {
  PF_HWND hwnd = bar_window(record);
  if (hwnd && pf_get_menu(hwnd)) pf_set_menu(hwnd, nullptr);
  record->ws->menu = nullptr;
}

int menu_bar_set(WINDOW_RECORD *record, OBJECT *tree, MENU_COMMAND_FN command) {
  if (!record) record = win_find_desktop();
  if (!record) return 0;
  WORKSTATION *ws = record->ws;
  menu_shortcuts_build(record, nullptr, nullptr);
  // The bar leaves its window before its menus go, so no window shows a destroyed menu.
  if (ws->menu) menu_bar_uninstall(record);
  menu_bar_destroy(ws->menu_bar);
  ws->menu_bar = nullptr;
  ws->menu = nullptr;
  if (tree) {
    menu_shortcuts_build(record, tree, command);
    if (!menu_bar_build(&ws->menu_bar, tree, record->id == WIN_ID_DESKTOP)) return 1;
    if (record->open_count > 0 && record->menu_shown) {
      record->menu_shown = tree;
      menu_bar_install(record);
    }
  } else {
    menu_bar_uninstall(record);
    record->menu_shown = nullptr;
    record->callbacks.wc_menu_command = command;
  }
  return 1;
}

int menu_title_of(OBJECT *tree, int entry, int help) {
  int titles = title_count(tree);
  for (int n = 0; n < titles; n++) {
    int box = dropdown_of(tree, n);
    if (box < 0) continue;
    for (int e = tree[box].ob_head; e >= 0 && e != box; e = tree[e].ob_next) {
      bool holds = e == entry;
      for (int c = tree[e].ob_head; !holds && c >= 0 && c != e; c = tree[c].ob_next) holds = c == entry;
      if (!holds) continue;
      if (!help) return n + 1;
      if (n > 0) return n;
      // The desk menu: its first entry stands in the help popup after the last title.
      return e == tree[box].ob_head && e == entry ? titles : 0;
    }
  }
  return 0;
}

PF_HMENU menu_item_popup(MENU_TITLE *array, OBJECT *tree, int entry, int help) {
  if (!array) return nullptr;
  int position = menu_title_of(tree, entry, help);
  if (position <= 0) return nullptr;
  for (int i = 0; i <= position; i++)
    if (array[i].title == -1) return nullptr;
  return array[position].menu;
}

void menu_hook_nothing(WINDOW_RECORD *, OBJECT *, int, int) {}
