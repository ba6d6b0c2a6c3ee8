// The Resource tree Information dialog and the parts the information dialogs share.
#include "editor/core/info_tree.h"

#include <cstdio>

#include "editor/core/modules/info_module.h"
#include "gem/dialog/dlg.h"
#include "gem/objects/obj_text.h"
#include "resource/doc.h"
#include "resource/rsc_build.h"

// 24 bytes hold every 64-bit value: the longest, -9223372036854775808, takes 20 characters and the
// ending NUL.
void info_set_number(OBJECT *tree, int object, int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  obj_set_text(tree, object, text);
}

int16_t info_filter(DLG_STATE *state, int object) {
  // DLG_EXIT_NONE names no object, so it is answered before the tree is indexed with it.
  if (object == DLG_EXIT_NONE) return 0;
  // Bit 15 of the object number is a flag beside the index, so it is masked off: 0x8005 looks at
  // object 5. An object without OF_EXIT gives -2.
  return (state->tree[object & 0x7FFF].ob_flags & OF_EXIT) ? 0 : -2;
}

void info_tree_dialog(RSC_ENTRY *entry, RSC_DOC *doc) {
  if (!entry || !doc || entry->kind == ENTRY_BGH_MORE || entry->kind == ENTRY_BGH_USER) return;
  OBJECT *tree = info_module_tree(TREE_INFO);
  if (!tree) return;
  RSHDR32 header = {};
  RSC_SIZES sizes = {};
  // The counts and sizes come from measuring the entry, so this has to run before the fields that
  // read header and sizes are filled.
  rsc_measure(doc, entry, &header, &sizes);
  obj_set_text(tree, TI_NAME, entry->name);
  info_set_number(tree, TI_OBJECTS, header.rsh_nobs);
  info_set_number(tree, TI_TEDINFOS, header.rsh_nted);
  info_set_number(tree, TI_ICONBLKS, header.rsh_nib);
  info_set_number(tree, TI_CICONBLKS, doc->n_cicons);
  info_set_number(tree, TI_CICONS, doc->n_cicon_res);
  info_set_number(tree, TI_BITBLKS, header.rsh_nbb);
  info_set_number(tree, TI_STRING_SPACE, sizes.string_bytes + sizes.cicon_text_bytes);
  info_set_number(tree, TI_IMAGE_SPACE, sizes.bitmap_bytes + sizes.cicon_data_bytes);
  // The entry's share of a file: what it adds after the header.
  info_set_number(tree, TI_TOTAL, sizes.total - RSHDR32_SIZE + sizes.cicon_part + sizes.ext_data_bytes);
  int16_t cancel = TI_OK;
  dlg_do(tree, info_filter, &cancel, 0, nullptr, nullptr, nullptr, nullptr);
}
