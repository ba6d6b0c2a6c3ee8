// The criteria dialog of Find.
#include "editor/app/find_dialog.h"

#include <cstring>

#include "editor/app/modules/find_module.h"
#include "editor/core/doc_windows.h"
#include "editor/core/find_state.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlg_fields.h"
#include "gem/objects/obj_text.h"
#include "support/str.h"

namespace {

// The dialog's record: the texts of its two fields, which the dialog manager writes into the
// tree and reads back around every click. It begins with the searched document, so the name
// field's validation finds the document's name rules.
struct FIND_DIALOG_DATA {
  RSC_DOC *doc;
  char text[FIND_TEXT_SIZE];
  char name[FIND_NAME_SIZE];
};

// The type radios and the types they stand for.
// clang-format off
const struct {
  int16_t object;
  uint8_t type;
} type_radios[] = {
    {FD_TYPE_BOX,     G_BOX},     {FD_TYPE_IBOX,     G_IBOX},     {FD_TYPE_BOXCHAR, G_BOXCHAR},
    {FD_TYPE_TEXT,    G_TEXT},    {FD_TYPE_BOXTEXT,  G_BOXTEXT},  {FD_TYPE_IMAGE,   G_IMAGE},
    {FD_TYPE_USERDEF, G_USERDEF}, {FD_TYPE_STRING,   G_STRING},   {FD_TYPE_BUTTON,  G_BUTTON},
    {FD_TYPE_TITLE,   G_TITLE},   {FD_TYPE_FTEXT,    G_FTEXT},    {FD_TYPE_FBOXTEXT, G_FBOXTEXT},
    {FD_TYPE_ICON,    G_ICON},    {FD_TYPE_CICON,    G_CICON},
};
// clang-format on

bool selected(const OBJECT *tree, int object) { return (tree[object].ob_state & OS_SELECTED) != 0; }

FIND_DIALOG_DATA *data_of(DLG_STATE *state) { return static_cast<FIND_DIALOG_DATA *>(state->user); }

void find_dialog_init(DLG_STATE *state) {
  dlg_set_text(state, FD_SEARCH_TEXT, data_of(state)->text);
  dlg_set_text(state, FD_NAME, data_of(state)->name);
}

void find_dialog_read(DLG_STATE *state) {
  char text[256];
  obj_get_text(state->tree, FD_SEARCH_TEXT, text);
  str_lcopy(data_of(state)->text, sizeof data_of(state)->text, text);
  obj_get_text(state->tree, FD_NAME, text);
  str_lcopy(data_of(state)->name, sizeof data_of(state)->name, text);
}

// The criteria of OK; the type stays as it was when no type radio is selected.
void find_dialog_take(const FIND_DIALOG_DATA &data, const OBJECT *tree) {
  str_lcopy(find_state.text, sizeof find_state.text, data.text);
  str_lcopy(find_state.name, sizeof find_state.name, data.name);
  find_state.case_sensitive = selected(tree, FD_CASE);
  find_state.wildcard = std::strpbrk(find_state.text, "*?") != nullptr;
  if (selected(tree, FD_BY_TYPE)) {
    find_state.kind = FIND_BY_TYPE;
    for (const auto &radio : type_radios)
      if (selected(tree, radio.object)) {
        find_state.type = radio.type;
        break;
      }
  } else if (selected(tree, FD_BY_NAME)) {
    find_state.kind = FIND_BY_NAME;
  } else if (selected(tree, FD_BY_TEXT)) {
    find_state.kind = FIND_BY_TEXT;
  }
}

int16_t find_dialog_filter(DLG_STATE *, int object) {
  int exit = object & 0x7FFF;
  return object == DLG_EXIT_NONE || exit == FD_OK || exit == FD_CANCEL ? 0 : -2;
}

}  // namespace

int find_dialog(void) {
  DESK_GROUP *target = find_state.target;
  OBJECT *tree = find_module_tree(FIND_DIALOG);
  if (!tree || !resource_icon_doc(target)) return 0;
  FIND_DIALOG_DATA data = {resource_icon_doc(target), "", ""};
  str_lcopy(data.text, sizeof data.text, find_state.text);
  str_lcopy(data.name, sizeof data.name, find_state.name);
  // The criteria are asked for modally, whatever the setting of dialogs in windows says.
  DLG_STATE state;
  dlg_state_init(&state, tree, FD_SEARCH_TEXT, find_dialog_init, find_dialog_read);
  state.filter = find_dialog_filter;
  state.cancel_object = FD_CANCEL;
  state.user = &data;
  int exit = dlg_run(&state);
  find_state.result = 0;
  if (exit == DLG_EXIT_NONE || (exit & 0x7FFF) != FD_OK) return 0;
  find_dialog_take(data, tree);
  // A resource icon of an earlier session holds its document's file until a window needs it;
  // the search needs its entries (a load that fails has said why).
  if (!doc_ensure_loaded(data.doc)) return 0;
  find_start(target);
  find_state.result = find_next();
  return find_state.result;
}
