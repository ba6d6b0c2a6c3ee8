// Extended object kinds at run time: objects that stand for a choice among other objects (radio
// cycles, popups, lists) and the model of their choices, as the current object look
// (look_current) decides them. The tree walk draws their current choice; dialogs, popups and
// the tree editor read and set it.
#pragma once

#include <cstdint>

#include "support/gem_types.h"

enum {
  EXT_PLAIN = 0,
  EXT_RADIO_CYCLE = 1,  // shows one of its children
  EXT_POPUP = 2,        // choices: the children of the root of the tree linked in te_pvalid
  EXT_POPUP_ROOT = 3,   // root of a linked popup tree
  EXT_LIST = 4,         // choices: its children, or those of a linked tree
  EXT_HOOK_LIST = 5,    // choices served by the two hooks below
  EXT_MULTI_LIST = 6,   // each choice selected on its own
  EXT_LIST_ROOT = 7     // root of a linked list tree
};

// The run-time kind of an object under the current look.
int obj_ext_kind_rt(const OBJECT *object);
// The array that holds the choices of tree[*index] and, in *index, their parent in it; null when
// the object has no choices (a popup or list without a linked tree among them).
OBJECT *obj_ext_tree(OBJECT *tree, int *index);

// The object index (in the array obj_ext_tree gives) of the current choice, and its ordinal
// through the pointer: radio cycles, popups and lists the first SELECTED choice, else the first
// choice with ordinal 0, else -1; hook lists -1 and the value hook's ordinal; multi-choice lists
// their first choice; other kinds -1 and 0.
int obj_ext_value(OBJECT *tree, int object, int *ordinal);
// Makes choice n the selected one (every other choice loses SELECTED; an n beyond the last
// clears them all). A popup whose chosen entry is a G_STRING takes the character after the '['
// of the entry's text as its own first character, when a character follows the '['; an empty
// popup text is then terminated after it, when its capacity allows. Hook lists call the select
// hook. -1 for a plain object, else 0.
int obj_ext_select(OBJECT *tree, int object, int n);
// Radio cycles, popups and lists: whether a choice of ordinal 0 to n is SELECTED; hook lists:
// whether the value hook answers n; multi-choice lists: choice n's SELECTED bit.
int obj_ext_is_selected(OBJECT *tree, int object, int n);
// Radio cycles and lists: choice n selected (on) and every other cleared, or all cleared (off);
// popups as obj_ext_select; hook lists the select hook; multi-choice lists change choice n only.
void obj_ext_set(OBJECT *tree, int object, int n, int on);

// The two hooks of lists served by their owner; each setter returns the previous hook.
typedef int (*EXT5_VALUE_HOOK)(OBJECT *tree, int object);
typedef void (*EXT5_SELECT_HOOK)(OBJECT *tree, int object, int n);
EXT5_VALUE_HOOK obj_set_ext5_value_hook(EXT5_VALUE_HOOK hook);
EXT5_SELECT_HOOK obj_set_ext5_select_hook(EXT5_SELECT_HOOK hook);
// What a click on a hook-served list does in a running dialog (the list popup); 1 when a
// choice was made. The dialog input calls it; null means such a click does nothing.
struct DLG_STATE;
typedef int (*EXT5_CLICK_HOOK)(DLG_STATE *state, int object);
EXT5_CLICK_HOOK obj_set_ext5_click_hook(EXT5_CLICK_HOOK hook);
EXT5_CLICK_HOOK obj_ext5_click_hook(void);
