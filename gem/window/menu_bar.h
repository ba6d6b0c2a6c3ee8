// GEM menu trees as menu bars of windows: a bar of titles with one popup each, built from the
// tree's titles and drop-down boxes, with the entry texts in the Windows character set, their
// shortcut names spelled out after a tab and '&' mnemonics; the command id of every item is
// the object number of its entry. The tree and the menus are kept in step afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"
#include "support/gem_types.h"

struct WINDOW_RECORD;

// One element of a window's menu array: element 0 the bar, then one per title, for the
// desktop one for the help popup, and a terminator with title -1.
struct MENU_TITLE {
  PF_HMENU menu;
  int16_t title;  // the title's object number (0 for the bar)
  char text[82];  // as shown, Windows character set with '&'
};

typedef int (*MENU_COMMAND_FN)(WINDOW_RECORD *record, int object);

// The mnemonics a bar or a drop-down has handed out ("1" to "9", "0", "A" to "Z").
struct MENU_MNEMONICS {
  char used[40];
};

// What converting a text gives.
enum { MENU_TEXT_FAILED = 0, MENU_TEXT_ITEM = 1, MENU_TEXT_SEPARATOR = 2 };
// Converts an entry text (the shown language's variant) for a menu item (item 1: '&' doubled,
// a tab before the shortcut) or another use (item 0: a blank), with the item flags of the
// entry's state in *flags and a mnemonic from *mnemonics when given. Empty texts fail.
int menu_text_convert(char *out, size_t size, const char *text, uint16_t state, int item, MENU_MNEMONICS *mnemonics,
                      PF_UINT *flags);
// The text of an object by its type (strings, titles, buttons, shortcuts, text objects,
// icons), following INDIRECT; null for types without one.
char *menu_object_text_ptr(OBJECT *tree, int object);
// The text of a menu object (title or entry) in the interface language; "" when none. The
// caller frees it.
char *menu_object_text(OBJECT *tree, int object, int max);

// Builds the array and its menus; help for the desktop record. 0 when memory runs out.
int menu_bar_build(MENU_TITLE **array, OBJECT *tree, int help);
// Installs (tree given) or removes (null) the menu bar of a window; null record: the desktop.
int menu_bar_set(WINDOW_RECORD *record, OBJECT *tree, MENU_COMMAND_FN command);
// Puts the record's bar on the window that shows it (the frame for the desktop, a free window
// itself; MDI children have none), or takes it off.
void menu_bar_install(WINDOW_RECORD *record);
void menu_bar_uninstall(WINDOW_RECORD *record);
// Destroys the menus of an array from the last element to the first and frees it.
void menu_bar_destroy(MENU_TITLE *array);

// The 1-based position of the title whose drop-down (or a submenu in it) holds the entry, 0
// for none; and the popup that holds it (null for none).
int menu_title_of(OBJECT *tree, int entry, int help);
PF_HMENU menu_item_popup(MENU_TITLE *array, OBJECT *tree, int entry, int help);
// The title highlight around a shortcut command: menu bars show none, so it does nothing.
void menu_hook_nothing(WINDOW_RECORD *record, OBJECT *tree, int title, int highlight);

// The objects of the menu tree layout: the box of titles and the box of drop-downs.
int menu_titles_box(const OBJECT *tree);
int menu_dropdowns_box(const OBJECT *tree);
// The n-th child (0-based) of an object, -1 when it has fewer.
int menu_child(const OBJECT *tree, int parent, int n);
