// Choices built while a dialog runs and hung on its list objects: the language popup (English,
// German, ...) of the dialogs that edit texts or choose the interface language, and lists of
// texts (the output modules of a document, its overlays). A list object keeps its own TEDINFO:
// the choices are linked through its validation pointer while the dialog runs and taken off
// again when it ends, so the module's tree stays as it was.
#pragma once

#include "support/gem_types.h"

// The code list the language popup offers when the caller names none: the six languages of a
// text.
extern const char *const LANG_POPUP_ALL;

// With master mode on or force set: shows the object, builds the popup of the list (null: all
// six languages; the names in the interface language), hangs it on the object and chooses
// entry current; the popup, null when memory runs out. Otherwise hides the object and gives
// null.
OBJECT *dlg_language_popup(OBJECT *tree, int object, const char *list, int current, int force);
// Takes the popup off the object and frees it; null does nothing.
void dlg_language_popup_free(OBJECT *tree, int object, OBJECT *popup);

// A list of count choices, each a selectable string holding a copy of its text, in one block;
// null when memory runs out.
OBJECT *dlg_choices_build(const char *const *texts, int count, int width);
// Hangs the choices on the list object (which then shows its choice instead of a text).
void dlg_choices_link(OBJECT *tree, int object, OBJECT *choices);
// Takes the choices off the object and frees them; null does nothing.
void dlg_choices_free(OBJECT *tree, int object, OBJECT *choices);
// The ordinal of the choice the object shows (0 without choices).
int dlg_choice_chosen(OBJECT *tree, int object);
