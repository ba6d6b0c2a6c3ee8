// What the pieces of the output driver share: the working state of one save and the safe
// writing of one output file.
#pragma once
#include <cstdint>

#include "output/driver_file.h"
#include "resource/rsc_build.h"
#include "support/path.h"

struct RSC_DOC;

// The working state of one call of out_save_all.
struct OUT_SAVE {
  RSC_DOC *doc;
  RSHDR32 counts;
  RSC_SIZES layout;
  RSC_IMAGE *image;          // built by the RSC step, in host order afterwards
  char path[PATH_MAX_LEN];   // the target with the extension of the current output
  char path2[PATH_MAX_LEN];  // the second file of two-file outputs
  int new_name;
  int modified;  // the document's flags as the save found them
  int names_modified;
};

// The definition files the driver assembles, each written whole into s->path through the safe
// write, with its progress lines. 1, or 0 after a report.
int out_write_rsd(OUT_SAVE *s);
int out_write_def(OUT_SAVE *s);
int out_write_dfn(OUT_SAVE *s);
int out_write_hrd(OUT_SAVE *s);
int out_write_rsm(OUT_SAVE *s);
