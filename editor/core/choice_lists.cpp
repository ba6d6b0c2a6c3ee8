// Choices hung on the list objects of running dialogs.
#include "editor/core/choice_lists.h"

#include <cstring>

#include "gem/objects/alert.h"
#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_spec.h"
#include "gem/objects/popup_link.h"
#include "gem/vdi/vdi_text.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"

namespace {

// What the list object's validation pointer holds while no choices hang on it: the object is
// no editable field, so it needs no validation.
char no_validation[] = "";

// The root type of a linked list's tree: a G_BUTTON of extended type 0x63.
constexpr uint16_t LIST_ROOT = (0x63 << 8) | G_BUTTON;

// The base type is the low byte of ob_type; the high byte carries the extended type and is masked
// off. For other types ob_spec holds no TEDINFO, so callers get null and hang nothing on the
// object.
TEDINFO *ted_of(OBJECT *tree, int object) {
  int type = tree[object].ob_type & 0xFF;
  if (type != G_TEXT && type != G_BOXTEXT && type != G_FTEXT && type != G_FBOXTEXT) return nullptr;
  return obj_spec(&tree[object]).tedinfo;
}

int object_count(const OBJECT *choices) {
  // The root counts too, so an empty list gives 1. The walk has no other bound than OF_LASTOB,
  // which must be set on exactly the last object.
  int count = 1;
  while (!(choices[count - 1].ob_flags & OF_LASTOB)) count++;
  return count;
}

// Takes the choices off the object, and forgets the link, before they are freed.
void unlink(OBJECT *tree, int object, OBJECT *choices) {
  TEDINFO *ted = tree ? ted_of(tree, object) : nullptr;
  // A different list linked to the object in the meantime keeps its pointer. With a null tree only
  // the popup link is forgotten.
  if (ted && ted->te_pvalid == reinterpret_cast<char *>(choices)) ted->te_pvalid = no_validation;
  popup_link_forget(choices, object_count(choices));
}

}  // namespace

const char *const LANG_POPUP_ALL = "en;de;es;fr;it;nl";

// A non-null result belongs to the caller, who gives it back through dlg_language_popup_free. Null
// also comes back when the object is hidden, and current is selected even then.
OBJECT *dlg_language_popup(OBJECT *tree, int object, const char *list, int current, int force) {
  if (!tree) return nullptr;
  if (!master_mode && !force) {
    tree[object].ob_flags |= OF_HIDETREE;
    obj_ext_select(tree, object, current);
    return nullptr;
  }
  tree[object].ob_flags &= static_cast<uint16_t>(~OF_HIDETREE);
  if (!ted_of(tree, object)) return nullptr;
  OBJECT *popup = lang_popup_build(list ? list : LANG_POPUP_ALL, ui_language(), tree[object].ob_width);
  if (!popup) return nullptr;
  dlg_choices_link(tree, object, popup);
  obj_ext_select(tree, object, current);
  return popup;
}

// Popups from lang_popup_build go back through lang_popup_free; lists from dlg_choices_build need
// dlg_choices_free instead.
void dlg_language_popup_free(OBJECT *tree, int object, OBJECT *popup) {
  if (!popup) return;
  unlink(tree, object, popup);
  lang_popup_free(popup);
}

OBJECT *dlg_choices_build(const char *const *texts, int count, int width) {
  // The limit keeps the indexes and, at 16 pixels a row, the root height (1000 * 16 = 16000)
  // within int16_t.
  if (count < 0 || count > 1000) return nullptr;
  // The 1 is the root's own empty string. Texts "A" and "BC" need 1 + 2 + 3 = 6 bytes, placed
  // behind three objects.
  size_t room = 1;
  for (int n = 0; n < count; n++) room += std::strlen(texts[n] ? texts[n] : "") + 1;
  size_t objects = sizeof(OBJECT) * static_cast<size_t>(count + 1);
  // Objects and strings share one block, so a single mem_free releases both and the caller's texts
  // are copied. Fields not set below, such as ob_x, rely on the block being zeroed.
  OBJECT *choices = static_cast<OBJECT *>(mem_calloc(static_cast<int32_t>(objects + room)));
  if (!choices) return nullptr;
  char *text = reinterpret_cast<char *>(choices) + objects;
  int16_t cell_w = 8, cell_h = 16;
  vdi_char_cell(nullptr, &cell_w, &cell_h);
  OBJECT &root = choices[0];
  root.ob_next = NIL;
  root.ob_head = count > 0 ? 1 : NIL;
  root.ob_tail = count > 0 ? static_cast<int16_t>(count) : NIL;
  root.ob_type = LIST_ROOT;
  root.ob_flags = count > 0 ? 0 : OF_LASTOB;
  root.ob_state = OS_SHADOWED;
  root.ob_spec.free_string = text++;
  root.ob_width = static_cast<int16_t>(width);
  root.ob_height = static_cast<int16_t>(count * cell_h);
  for (int n = 1; n <= count; n++) {
    OBJECT &item = choices[n];
    // The last item points back to its parent, the root: three items link 1, 2, 3, 0.
    item.ob_next = static_cast<int16_t>(n < count ? n + 1 : 0);
    item.ob_head = item.ob_tail = NIL;
    item.ob_type = G_STRING;
    item.ob_flags = static_cast<uint16_t>(OF_SELECTABLE | (n < count ? 0 : OF_LASTOB));
    item.ob_y = static_cast<int16_t>((n - 1) * cell_h);
    item.ob_width = static_cast<int16_t>(width);
    item.ob_height = cell_h;
    const char *source = texts[n - 1] ? texts[n - 1] : "";
    std::strcpy(text, source);
    item.ob_spec.free_string = text;
    text += std::strlen(source) + 1;
  }
  return choices;
}

void dlg_choices_link(OBJECT *tree, int object, OBJECT *choices) {
  TEDINFO *ted = ted_of(tree, object);
  if (!ted || !choices) return;
  // A list with linked choices shows its choice, not a text of its own.
  if (ted->te_ptext) ted->te_ptext[0] = 0;
  // The list is only borrowed here: it must outlive the link, and unlink recognises it by this
  // pointer.
  ted->te_pvalid = reinterpret_cast<char *>(choices);
  popup_link_add(choices);
}

void dlg_choices_free(OBJECT *tree, int object, OBJECT *choices) {
  if (!choices) return;
  unlink(tree, object, choices);
  mem_free(choices);
}

int dlg_choice_chosen(OBJECT *tree, int object) {
  // The 0 stands if no ordinal is stored, and a negative one also becomes 0, so callers can't tell
  // "none" from ordinal 0.
  int ordinal = 0;
  obj_ext_value(tree, object, &ordinal);
  return ordinal < 0 ? 0 : ordinal;
}
