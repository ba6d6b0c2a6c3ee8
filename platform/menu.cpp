// Menus as lists of items behind checked handles. A submenu is held by its handle, not by a
// pointer, so a submenu destroyed elsewhere is simply missing from its parent afterwards.
#include "platform/menu.h"

#include <vector>

#include "platform/handle.h"
#include "support/log.h"

namespace {

// Without any bit from these two sets an item is a plain, enabled, unchecked text item, since
// PF_MF_STRING and PF_MF_ENABLED are 0.
const PF_UINT STATE_BITS = PF_MF_GRAYED | PF_MF_DISABLED | PF_MF_CHECKED;
const PF_UINT KIND_BITS = PF_MF_POPUP | PF_MF_SEPARATOR;
// Every flag an item call understands; the rest (bitmaps, owner drawing, column breaks) has
// no use here and is refused rather than shown wrongly.
const PF_UINT KNOWN_BITS = STATE_BITS | KIND_BITS | PF_MF_BYPOSITION;

// Copying an item copies only the submenu's handle, not the submenu. `submenu` is non-null only
// for popup items, which lets removal and modification test the handle instead of the kind bit.
struct MenuItem {
  PF_UINT flags;  // state and kind bits
  PF_UINT id;     // command id; 0 for separators and submenu items
  PF_HMENU submenu;
  std::string text;
};

// Allocated in create and deleted in destroy; between the two, the handle table entry is what
// leads to it. `bar` is fixed at creation and keeps a menu bar from being added as a submenu.
struct Menu {
  bool bar;
  std::vector<MenuItem> items;
};

// Shared by all menus and raised after a successful change, even when the new state equals the
// old. It is unsigned and wraps to 0, so compare it for inequality, not for order.
unsigned generation = 0;

// The cast relies on create registering nothing but Menu objects under PF_KIND_MENU. Callers must
// test the result for null.
Menu *menu_of(PF_HMENU menu, const char *caller) {
  return (Menu *)pf_handle_object(pf_handle_value(menu), pf_kind_bit(PF_KIND_MENU), caller);
}

// For handles that may have gone stale in the ordinary course of things, such as a submenu
// destroyed elsewhere. The kind is tested first, so a stale handle ends here as null and never
// reaches the checked lookup.
Menu *live_menu(PF_HMENU menu) {
  if (pf_handle_kind(pf_handle_value(menu)) != PF_KIND_MENU) return nullptr;
  return menu_of(menu, nullptr);
}

// Where an item lives: its menu and its index there.
struct ItemPlace {
  // Not necessarily the menu the caller passed in: a search by command id may end in a submenu,
  // and changes must go to that one.
  Menu *menu;
  size_t index;
};

// Depth-first through the submenus, so a command id is found wherever it stands. Cycles
// cannot occur (refused when a submenu is added), so the walk ends.
bool find_command(Menu *menu, PF_UINT id, ItemPlace *place) {
  for (size_t i = 0; i < menu->items.size(); i++) {
    MenuItem &item = menu->items[i];
    // A popup item is never matched by id itself; only its contents are searched.
    if (item.flags & PF_MF_POPUP) {
      Menu *sub = live_menu(item.submenu);
      // The first match in depth-first order wins: if item 0 opens a submenu holding command 5 and
      // item 1 is also command 5, the one in the submenu is found.
      if (sub && find_command(sub, id, place)) return true;
    } else if (!(item.flags & PF_MF_SEPARATOR) && item.id == id) {
      *place = {menu, i};
      return true;
    }
  }
  return false;
}

// A position counts from 0 in this menu alone, while a command id is searched through the submenus
// too. `place` is written only on success, so it must not be read after false.
bool find_item(Menu *menu, PF_UINT item, PF_UINT flags, ItemPlace *place) {
  if (flags & PF_MF_BYPOSITION) {
    if (item >= menu->items.size()) return false;
    *place = {menu, item};
    return true;
  }
  return find_command(menu, item, place);
}

// Whether `target` can be reached from `menu` through submenus (or is it).
bool reaches(Menu *menu, Menu *target) {
  // Comparing before descending also catches a menu being added directly to itself.
  if (menu == target) return true;
  for (MenuItem &item : menu->items) {
    if (!(item.flags & PF_MF_POPUP)) continue;
    Menu *sub = live_menu(item.submenu);
    if (sub && reaches(sub, target)) return true;
  }
  return false;
}

// Does nothing for a handle that is already gone, so callers may pass a stored submenu handle
// without checking it.
void destroy(PF_HMENU handle) {
  Menu *menu = live_menu(handle);
  if (!menu) return;
  // Out of the table first: a submenu shared with this menu's own submenus is then gone.
  pf_handle_free(pf_handle_value(handle), PF_KIND_MENU, "DestroyMenu");
  // The object outlives its handle until this loop has read its items, so the delete has to come
  // last.
  for (MenuItem &item : menu->items)
    if (item.flags & PF_MF_POPUP) destroy(item.submenu);
  delete menu;
}

// Always returns false so that a caller can refuse and return in one statement; in the PF_BOOL
// calls this becomes 0.
bool refuse(uint32_t error, const char *caller, const char *why) {
  log_printf(LOG_TRACE, "%s: %s", caller, why);
  pf_set_last_error(error);
  return false;
}

// Builds the item an append, insert or modify describes; false (with the last error) when
// the flags or the submenu cannot be taken into `owner`.
bool make_item(Menu *owner, PF_UINT flags, uintptr_t id, const char *text, const char *caller, MenuItem *item) {
  if (flags & ~KNOWN_BITS) return refuse(PF_ERROR_INVALID_PARAMETER, caller, "unsupported menu flags");
  if ((flags & KIND_BITS) == KIND_BITS)
    return refuse(PF_ERROR_INVALID_PARAMETER, caller, "an item cannot be a separator and a popup");
  // PF_MF_BYPOSITION is dropped here, as it describes the call and not the item.
  item->flags = flags & (STATE_BITS | KIND_BITS);
  item->id = 0;
  item->submenu = nullptr;
  item->text.clear();
  // Separators leave before `id` and `text` are read, so whatever the caller passed for them is
  // ignored.
  if (flags & PF_MF_SEPARATOR) return true;
  item->text = text ? text : "";
  if (flags & PF_MF_POPUP) {
    PF_HMENU submenu = pf_handle_cast<PF_HMENU>(id);
    Menu *sub = menu_of(submenu, caller);
    if (!sub) return false;
    if (sub->bar) return refuse(PF_ERROR_INVALID_PARAMETER, caller, "a menu bar cannot be a submenu");
    // If A already holds B, adding A to B asks whether A reaches B, finds it and refuses. The
    // recursive search, dump and destroy depend on this to terminate.
    if (reaches(sub, owner)) return refuse(PF_ERROR_INVALID_PARAMETER, caller, "a menu cannot hold itself");
    item->submenu = submenu;
    return true;
  }
  item->id = (PF_UINT)id;
  return true;
}

PF_HMENU create(bool bar) {
  Menu *menu = new Menu{bar, {}};
  uintptr_t handle = pf_handle_new(PF_KIND_MENU, menu);
  // Without a handle nothing could ever reach the menu, so it is freed at once and the generation
  // stays as it was.
  if (!handle) {
    delete menu;
    return nullptr;
  }
  generation++;
  return pf_handle_cast<PF_HMENU>(handle);
}

// Takes an item out; destroys its submenu when asked.
PF_BOOL take_out(PF_HMENU handle, PF_UINT item, PF_UINT flags, bool destroy_submenu, const char *caller) {
  Menu *menu = menu_of(handle, caller);
  ItemPlace place;
  if (!menu) return 0;
  if (!find_item(menu, item, flags, &place)) return refuse(PF_ERROR_MENU_ITEM_NOT_FOUND, caller, "no such item");
  // The handle is copied before the erase, which removes the item that holds it.
  PF_HMENU submenu = place.menu->items[place.index].submenu;
  place.menu->items.erase(place.menu->items.begin() + (long)place.index);
  if (destroy_submenu && submenu) destroy(submenu);
  generation++;
  return 1;
}

// Appends to `out`. Quotes and backslashes get a backslash in front, so a"b becomes a\"b and the
// closing quote of a dump line stays unambiguous.
void escape_text(std::string *out, const std::string &text) {
  for (char c : text) {
    if (c == '\t')
      *out += "\\t";
    else if (c == '"' || c == '\\')
      *out += std::string("\\") + c;
    else
      *out += c;
  }
}

void dump_items(Menu *menu, int depth, std::string *out) {
  for (MenuItem &item : menu->items) {
    out->append((size_t)depth * 2, ' ');
    if (item.flags & PF_MF_SEPARATOR) {
      *out += "separator\n";
      continue;
    }
    // Looked up once, so the same answer decides both the "(destroyed)" label and whether the dump
    // descends.
    Menu *sub = (item.flags & PF_MF_POPUP) ? live_menu(item.submenu) : nullptr;
    if (item.flags & PF_MF_POPUP)
      *out += sub ? "popup \"" : "popup (destroyed) \"";
    else
      *out += "item " + std::to_string(item.id) + " \"";
    escape_text(out, item.text);
    *out += "\"";
    if (item.flags & PF_MF_CHECKED) *out += " checked";
    if (item.flags & PF_MF_GRAYED) *out += " grayed";
    if (item.flags & PF_MF_DISABLED) *out += " disabled";
    *out += "\n";
    if (sub) dump_items(sub, depth + 1, out);
  }
}

}  // namespace

PF_HMENU pf_create_menu(void) { return create(true); }
PF_HMENU pf_create_popup_menu(void) { return create(false); }

PF_BOOL pf_destroy_menu(PF_HMENU menu) {
  // destroy ignores a bad handle silently, so the handle is checked here first to answer 0.
  if (!menu_of(menu, "DestroyMenu")) return 0;
  destroy(menu);
  generation++;
  return 1;
}

PF_BOOL pf_is_menu(PF_HMENU menu) { return live_menu(menu) != nullptr; }

int pf_menu_is_bar(PF_HMENU handle) {
  Menu *menu = live_menu(handle);
  return menu && menu->bar;
}

// PF_MENU_NONE lies past the end of the list, so the insert falls back to the end. Forcing
// PF_MF_BYPOSITION keeps that value from being searched for as a command id.
PF_BOOL pf_append_menu(PF_HMENU menu, PF_UINT flags, uintptr_t id, const char *text) {
  return pf_insert_menu(menu, PF_MENU_NONE, flags | PF_MF_BYPOSITION, id, text);
}

PF_BOOL pf_insert_menu(PF_HMENU handle, PF_UINT item, PF_UINT flags, uintptr_t id, const char *text) {
  Menu *menu = menu_of(handle, "InsertMenu");
  if (!menu) return 0;
  // Starts at the end and is moved only by a found command or a position inside the list: with 3
  // items, position 1 inserts at 1, while 3 or more stays at 3.
  ItemPlace place = {menu, menu->items.size()};
  if (!(flags & PF_MF_BYPOSITION) && !find_command(menu, item, &place))
    return refuse(PF_ERROR_MENU_ITEM_NOT_FOUND, "InsertMenu", "no such item");
  if ((flags & PF_MF_BYPOSITION) && item < menu->items.size()) place.index = item;
  MenuItem made;
  // The item is built before the list is touched, so a refusal changes nothing. The owner is
  // place.menu, the menu that will really hold the item, so the cycle check covers the right one.
  if (!make_item(place.menu, flags, id, text, "InsertMenu", &made)) return 0;
  place.menu->items.insert(place.menu->items.begin() + (long)place.index, made);
  generation++;
  return 1;
}

PF_BOOL pf_modify_menu(PF_HMENU handle, PF_UINT item, PF_UINT flags, uintptr_t id, const char *text) {
  Menu *menu = menu_of(handle, "ModifyMenu");
  ItemPlace place;
  if (!menu) return 0;
  if (!find_item(menu, item, flags, &place)) return refuse(PF_ERROR_MENU_ITEM_NOT_FOUND, "ModifyMenu", "no such item");
  MenuItem made;
  // The new item takes its state from `flags` alone: modifying a checked item without
  // PF_MF_CHECKED unchecks it.
  if (!make_item(place.menu, flags, id, text, "ModifyMenu", &made)) return 0;
  PF_HMENU old_submenu = place.menu->items[place.index].submenu;
  place.menu->items[place.index] = made;
  // Passing the same submenu again keeps it alive; otherwise the old one goes, after the item has
  // stopped referring to it.
  if (old_submenu && old_submenu != made.submenu) destroy(old_submenu);
  generation++;
  return 1;
}

PF_BOOL pf_remove_menu(PF_HMENU menu, PF_UINT item, PF_UINT flags) {
  return take_out(menu, item, flags, false, "RemoveMenu");
}

PF_BOOL pf_delete_menu(PF_HMENU menu, PF_UINT item, PF_UINT flags) {
  return take_out(menu, item, flags, true, "DeleteMenu");
}

PF_UINT pf_enable_menu_item(PF_HMENU handle, PF_UINT item, PF_UINT flags) {
  Menu *menu = menu_of(handle, "EnableMenuItem");
  ItemPlace place;
  if (!menu || !find_item(menu, item, flags, &place)) return PF_MENU_NONE;
  MenuItem &found = place.menu->items[place.index];
  PF_UINT before = found.flags & (PF_MF_GRAYED | PF_MF_DISABLED);
  // Both bits are cleared before the new ones are set, and the others are kept: flags 0x0009
  // (checked, grayed) with PF_MF_DISABLED become 0x000A, and the call returns 0x0001.
  found.flags = (found.flags & ~(PF_MF_GRAYED | PF_MF_DISABLED)) | (flags & (PF_MF_GRAYED | PF_MF_DISABLED));
  generation++;
  return before;
}

PF_UINT pf_check_menu_item(PF_HMENU handle, PF_UINT item, PF_UINT flags) {
  Menu *menu = menu_of(handle, "CheckMenuItem");
  ItemPlace place;
  if (!menu || !find_item(menu, item, flags, &place)) return PF_MENU_NONE;
  MenuItem &found = place.menu->items[place.index];
  PF_UINT before = found.flags & PF_MF_CHECKED;
  // Only the check bit of `flags` counts here; greyed or disabled bits passed along have no
  // effect.
  found.flags = (found.flags & ~PF_MF_CHECKED) | (flags & PF_MF_CHECKED);
  generation++;
  return before;
}

int pf_get_menu_item_count(PF_HMENU handle) {
  Menu *menu = menu_of(handle, "GetMenuItemCount");
  return menu ? (int)menu->items.size() : -1;
}

PF_UINT pf_get_menu_item_id(PF_HMENU handle, int position) {
  Menu *menu = menu_of(handle, "GetMenuItemID");
  if (!menu || position < 0 || (size_t)position >= menu->items.size()) return PF_MENU_NONE;
  const MenuItem &item = menu->items[(size_t)position];
  return (item.flags & PF_MF_POPUP) ? PF_MENU_NONE : item.id;
}

PF_UINT pf_get_menu_state(PF_HMENU handle, PF_UINT item, PF_UINT flags) {
  Menu *menu = menu_of(handle, "GetMenuState");
  ItemPlace place;
  if (!menu || !find_item(menu, item, flags, &place)) return PF_MENU_NONE;
  const MenuItem &found = place.menu->items[place.index];
  // Returned whole, because PF_MF_SEPARATOR (0x0800) would not fit in the low byte used for
  // popups.
  if (!(found.flags & PF_MF_POPUP)) return found.flags;
  Menu *sub = live_menu(found.submenu);
  PF_UINT count = sub ? (PF_UINT)sub->items.size() : 0;
  // A checked popup with 3 items gives 0x0318. The count is cut to 8 bits, so 256 items read as 0,
  // as does a destroyed submenu.
  return ((count & 0xFF) << 8) | (found.flags & 0xFF);
}

PF_HMENU pf_get_sub_menu(PF_HMENU handle, int position) {
  Menu *menu = menu_of(handle, "GetSubMenu");
  if (!menu || position < 0 || (size_t)position >= menu->items.size()) return nullptr;
  const MenuItem &item = menu->items[(size_t)position];
  // The item keeps the handle of a destroyed submenu, so it is checked again before being handed
  // out.
  return (item.flags & PF_MF_POPUP) && live_menu(item.submenu) ? item.submenu : nullptr;
}

int pf_get_menu_string(PF_HMENU handle, PF_UINT item, char *buffer, int size, PF_UINT flags) {
  Menu *menu = menu_of(handle, "GetMenuString");
  ItemPlace place;
  // Done before the lookup, so a failed call leaves an empty string rather than old buffer
  // contents.
  if (buffer && size > 0) buffer[0] = 0;
  if (!menu || !find_item(menu, item, flags, &place)) return 0;
  const std::string &text = place.menu->items[place.index].text;
  if (!buffer) return (int)text.size();
  if (size <= 0) return 0;
  // One byte is reserved for the terminator: a 5-character text in a 5-byte buffer is cut to 4,
  // and 4 is returned.
  size_t n = text.size() < (size_t)size - 1 ? text.size() : (size_t)size - 1;
  // std::string::copy writes no terminator, hence the next line.
  text.copy(buffer, n);
  buffer[n] = 0;
  return (int)n;
}

unsigned pf_menu_generation(void) { return generation; }

std::string pf_menu_dump(PF_HMENU handle) {
  // A stale or null handle is an expected input here and yields a line of text instead of a
  // failure.
  Menu *menu = live_menu(handle);
  if (!menu) return "(no menu)\n";
  std::string out = menu->bar ? "bar\n" : "popup menu\n";
  dump_items(menu, 1, &out);
  return out;
}
