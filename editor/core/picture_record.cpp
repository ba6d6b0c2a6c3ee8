// Creating and freeing the records of picture icons.
#include "editor/core/picture_record.h"

#include "support/mem.h"

// Creates and frees the record as one unit: creation gives a complete record or null, and freeing
// releases the pixels before the record whose descriptor leads to them.
DESK_PICTURE_RECORD *picture_record_new(const char *path) {
  auto *picture = static_cast<DESK_PICTURE_RECORD *>(mem_calloc(sizeof(DESK_PICTURE_RECORD)));
  if (!picture) return nullptr;
  img_desc_init(&picture->image);
  int cut = 0;
  path_copy(picture->path, path ? path : "", &cut);
  if (cut) {
    mem_free(picture);
    return nullptr;
  }
  return picture;
}

void picture_record_free(DESK_PICTURE_RECORD *picture) {
  if (!picture) return;
  img_desc_free(&picture->image);
  mem_free(picture);
}
