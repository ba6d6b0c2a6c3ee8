// What a picture icon on the desktop owns: its file and, once the picture window has read it,
// the decoded picture with its marked area (the descriptor's mark fields; width or height 0 is
// no marked area). The settings file keeps only the path.
#pragma once

#include <cstdint>

#include "support/img.h"
#include "support/path.h"

struct DESK_PICTURE_RECORD {
  char path[PATH_MAX_LEN];
  IMGDESC image;   // the picture as loaded; its pixels are owned here
  int32_t loaded;  // 1 once the picture has been read from its file
};

// A new record for the picture file at path, not yet loaded; null when memory is short or the
// path does not fit.
DESK_PICTURE_RECORD *picture_record_new(const char *path);

// Frees the record with its pixels; null is allowed.
void picture_record_free(DESK_PICTURE_RECORD *picture);
