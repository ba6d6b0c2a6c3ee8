// The language popup of a dialog: a list object that offers the languages of a code list
// (English, German, ...), as the option dialogs and the editors' dialogs of texts show it. The
// popup is built when the dialog opens and freed when it ends; the object keeps its own
// TEDINFO, so the tree stays as the module holds it.
#pragma once

#include "support/gem_types.h"

// The code list the popup offers when the caller names none: the six languages of a text.
extern const char *const LANG_POPUP_ALL;

// With master mode on or force set: shows the object, builds the popup of the list (null: all
// six languages; the names in the interface language), hangs it on the object and chooses
// entry current; the popup, null when memory runs out. Otherwise hides the object and gives
// null.
OBJECT *dlg_language_popup(OBJECT *tree, int object, const char *list, int current, int force);
// The entry chosen in the object's popup (0 without one).
int dlg_language_chosen(OBJECT *tree, int object);
// Takes the popup off the object and frees it; null does nothing.
void dlg_language_popup_free(OBJECT *tree, int object, OBJECT *popup);
