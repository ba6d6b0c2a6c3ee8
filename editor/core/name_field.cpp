// The name field lengths of the entry dialogs.
#include "editor/core/name_field.h"

#include "resource/doc.h"

namespace {
// The template's label "Name: " before the name's positions.
constexpr int NAME_LABEL = 6;
}  // namespace

int name_field_length(const RSC_DOC *doc) {
  int length = doc ? doc->name_length : 0;
  return length > 0 && length <= DOC_NAME_LENGTH_DEFAULT ? length : int{DOC_NAME_LENGTH_DEFAULT};
}

void name_field_fit(OBJECT *tree, int object, const RSC_DOC *doc) {
  int length = name_field_length(doc);
  TEDINFO *ted = tree[object].ob_spec.tedinfo;
  ted->te_txtlen = static_cast<int16_t>(length + 1);
  ted->te_tmplen = static_cast<int16_t>(length + NAME_LABEL + 1);
}
