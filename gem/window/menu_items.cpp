// Entry changes mirrored into the menu bar, and posted menu commands.
#include "gem/window/menu_items.h"

#include <cstring>

#include "gem/window/win_layer.h"
#include "gem/window/win_record.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "support/mem.h"

namespace {

// Changes to a menu entry are written to the GEM tree and, while a window shows the bar, to the
// menu item with the entry's object number as its id. The tree's state bits are what the enable
// and check calls compare against, so a bar and its tree must agree before each call. Without a
// window only the tree changes.
WINDOW_RECORD *record_or_desktop(WINDOW_RECORD *record) { return record ? record : win_find_desktop(); }

// Element 0 of the array holds the bar itself. The desktop counts as shown through the frame even
// when it has no window of its own.
PF_HMENU bar_of(WINDOW_RECORD *record) {
  if (!record || !record->ws->menu_bar) return nullptr;
  bool has_window = record->ws->window || (record->id == WIN_ID_DESKTOP && win_layer.frame);
  return has_window ? record->ws->menu_bar[0].menu : nullptr;
}

}  // namespace

void menu_ienable(WINDOW_RECORD *record, OBJECT *tree, int entry, int enable) {
  record = record_or_desktop(record);
  if (!tree) return;
  bool disabled = (tree[entry].ob_state & OS_DISABLED) != 0;
  // An entry already in the wanted state needs no call, since the tree's bit stands for the item
  // too.
  if (disabled == !enable) return;
  if (PF_HMENU bar = bar_of(record))
    pf_enable_menu_item(bar, (PF_UINT)entry,
                        PF_MF_BYCOMMAND | (enable ? PF_MF_ENABLED : PF_MF_GRAYED | PF_MF_DISABLED));
  if (enable)
    tree[entry].ob_state &= (uint16_t)~OS_DISABLED;
  else
    tree[entry].ob_state |= OS_DISABLED;
}

void menu_icheck(WINDOW_RECORD *record, OBJECT *tree, int entry, int check) {
  record = record_or_desktop(record);
  if (!tree) return;
  bool checked = (tree[entry].ob_state & OS_CHECKED) != 0;
  if (checked == !!check) return;
  if (PF_HMENU bar = bar_of(record))
    pf_check_menu_item(bar, (PF_UINT)entry, PF_MF_BYCOMMAND | (check ? PF_MF_CHECKED : PF_MF_UNCHECKED));
  if (check)
    tree[entry].ob_state |= OS_CHECKED;
  else
    tree[entry].ob_state &= (uint16_t)~OS_CHECKED;
}

int menu_set_text(WINDOW_RECORD *record, OBJECT *tree, int entry, const char *text) {
  record = record_or_desktop(record);
  if (!record) return 0;
  // Falling back to the kept tree lets the text change while no tree is shown.
  if (!tree) tree = record->menu_shown ? record->menu_shown : record->menu_kept;
  if (!tree) return 0;
  // The text keeps the length of the old one: the entry's buffer is as long as that.
  char *buffer = menu_object_text_ptr(tree, entry);
  if (buffer && text) {
    size_t room = std::strlen(buffer);
    size_t n = std::strlen(text);
    // The limit is the current text, so a shorter one lowers it for later calls: after "Save"
    // replaces ten characters, "Save as" is cut to "Save".
    if (n > room) n = room;
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
  }
  // A 0 from here on comes after the tree's text has already changed.
  PF_HMENU popup = menu_item_popup(record->ws->menu_bar, tree, entry, record->id == WIN_ID_DESKTOP);
  if (!popup) return 0;
  // The item is made from the tree's text, not from the argument, so a null text simply refreshes
  // the item.
  char *variant = menu_object_text(tree, entry, 79);
  char item[512];
  PF_UINT flags = 0;
  int kind = variant ? menu_text_convert(item, sizeof item, variant, tree[entry].ob_state, 1, nullptr, &flags)
                     : MENU_TEXT_FAILED;
  mem_free(variant);
  // A separator or a failed conversion leaves the item as it was, yet the result is still 1.
  if (kind == MENU_TEXT_ITEM && bar_of(record))
    pf_modify_menu(popup, (PF_UINT)entry, PF_MF_BYCOMMAND | PF_MF_STRING | flags, (uintptr_t)entry, item);
  return 1;
}

void menu_post_command(WINDOW_RECORD *record, int entry) {
  PF_HWND hwnd = win_layer.frame;
  if (record && record->id != WIN_ID_DESKTOP && record->ws->window) hwnd = record->ws->window;
  // Posting returns before the command runs.
  pf_post_message(hwnd, PF_WM_COMMAND, (PF_WPARAM)entry, 0);
}
