// Byte tables: the RSC image written as a table of byte literals (C or Modula-2), the "%d" of
// the data-table templates, so a program can carry its resource inside itself.
#pragma once
#include <cstdint>

#include "resource/rsc_read_header.h"

struct RSC_DOC;
struct RSC_SIZES;
struct RSC_IMAGE;

// The data writers (TPL_DATA_FN): "0x%02x" items for C, "$%02x" for Modula-2. 1, or 0 without
// an image or when the stream failed.
int tbl_data_c(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image);
int tbl_data_modula(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image);

// The file header made from the counts (36 bytes, or 72 for the large form), then the image
// after its 72-byte header area up to the file length of the image, as the image stands (the
// output driver hands it over in host order). 1, or 0 when the stream failed or the image is
// shorter than it claims.
int tbl_write_image(const RSHDR32 *counts, const RSC_IMAGE *image, const char *prefix);
// Writes count bytes as items prefix + two hex digits, eight to a line, each line starting
// with a tab; *column carries the items of the current line over from one call to the next.
// more: further bytes follow (the last byte of all gets no ',' and ends the line). 1 or 0.
int tbl_write_bytes(const unsigned char *bytes, uint64_t count, const char *prefix, int more, int *column);
