// The template of new free images.
#include "editor/core/template_image.h"

#include "resource/spec.h"

namespace {
BITBLK *template_image = nullptr;
}  // namespace

BITBLK *doc_template_image(void) { return template_image; }

void doc_template_image_set(BITBLK *image) {
  if (template_image) obspec_free_str_pair(template_image);
  template_image = image;
}
