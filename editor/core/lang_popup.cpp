// The language popup hung on a list object of a dialog.
#include "editor/core/lang_popup.h"

#include "gem/objects/alert.h"
#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_spec.h"
#include "gem/objects/popup_link.h"
#include "support/lang.h"
#include "support/log.h"

namespace {

// What the list object's validation pointer holds while no popup hangs on it: the object is
// no editable field, so it needs no validation.
char no_validation[] = "";

TEDINFO *ted_of(OBJECT *tree, int object) {
  int type = tree[object].ob_type & 0xFF;
  if (type != G_TEXT && type != G_BOXTEXT && type != G_FTEXT && type != G_FBOXTEXT) return nullptr;
  return obj_spec(&tree[object]).tedinfo;
}

int popup_objects(const OBJECT *popup) {
  int count = 1;
  while (!(popup[count - 1].ob_flags & OF_LASTOB)) count++;
  return count;
}

}  // namespace

const char *const LANG_POPUP_ALL = "en;de;es;fr;it;nl";

OBJECT *dlg_language_popup(OBJECT *tree, int object, const char *list, int current, int force) {
  if (!tree) return nullptr;
  if (!master_mode && !force) {
    tree[object].ob_flags |= OF_HIDETREE;
    obj_ext_select(tree, object, current);
    return nullptr;
  }
  tree[object].ob_flags &= static_cast<uint16_t>(~OF_HIDETREE);
  TEDINFO *ted = ted_of(tree, object);
  if (!ted) return nullptr;
  OBJECT *popup = lang_popup_build(list ? list : LANG_POPUP_ALL, ui_language(), tree[object].ob_width);
  if (!popup) return nullptr;
  // A list with a linked tree shows its choice, not a text of its own.
  if (ted->te_ptext) ted->te_ptext[0] = 0;
  ted->te_pvalid = reinterpret_cast<char *>(popup);
  popup_link_add(popup);
  obj_ext_select(tree, object, current);
  return popup;
}

int dlg_language_chosen(OBJECT *tree, int object) {
  int ordinal = 0;
  obj_ext_value(tree, object, &ordinal);
  return ordinal < 0 ? 0 : ordinal;
}

void dlg_language_popup_free(OBJECT *tree, int object, OBJECT *popup) {
  if (!popup) return;
  TEDINFO *ted = tree ? ted_of(tree, object) : nullptr;
  if (ted && ted->te_pvalid == reinterpret_cast<char *>(popup)) ted->te_pvalid = no_validation;
  popup_link_forget(popup, popup_objects(popup));
  lang_popup_free(popup);
}
