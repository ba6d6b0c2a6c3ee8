// Byte tables: the RSC image as comma-separated byte literals, eight to a line, for C and
// Modula-2 sources that carry their resource inside the program.
#include "output/bytetab.h"

#include <cstdio>

#include "resource/outfile.h"
#include "resource/rsc_build.h"

namespace {

const int PER_LINE = 8;

int data(const RSHDR32 *counts, const RSC_IMAGE *image, const char *prefix) {
  if (!image || !io_file()) return 0;
  return tbl_write_image(counts ? counts : &image->header, image, prefix);
}

}  // namespace

int tbl_write_bytes(const unsigned char *bytes, uint64_t count, const char *prefix, int more, int *column) {
  FILE *f = io_file();
  if (!f) return 0;
  for (uint64_t i = 0; i < count; i++) {
    if (*column == 0) std::fputc('\t', f);
    std::fprintf(f, "%s%02x", prefix, bytes[i]);
    ++*column;
    if (!more && i + 1 == count) {
      std::fputc('\n', f);
      *column = 0;
    } else if (*column == PER_LINE) {
      std::fputs(",\n", f);
      *column = 0;
    } else {
      std::fputs(", ", f);
    }
  }
  return std::ferror(f) ? 0 : 1;
}

int tbl_write_image(const RSHDR32 *counts, const RSC_IMAGE *image, const char *prefix) {
  // The header in host order, as the image stands after the RSC step.
  unsigned char head[RSHDR32_SIZE];
  RSC_WBYTES b = rsc_wbytes(head, sizeof head, RSC_ORDER_INTEL);
  uint64_t head_size;
  if (image->long_form) {
    rshdr32_encode(&b, 0, counts);
    head_size = RSHDR32_SIZE;
  } else {
    RSHDR h;
    rsc_hdr_to_file(&h, counts, RSHDR_SIZE);
    rshdr_encode(&b, 0, &h);
    head_size = RSHDR_SIZE;
  }
  // The file's bytes after its header: from the end of the 72-byte header area up to the
  // file length of the image.
  uint64_t end = image->start + image->length;
  if (end < RSHDR32_SIZE || end > image->size || !image->block) return 0;
  uint64_t body = end - RSHDR32_SIZE;
  int column = 0;
  if (!tbl_write_bytes(head, head_size, prefix, body > 0, &column)) return 0;
  return tbl_write_bytes(image->block + RSHDR32_SIZE, body, prefix, 0, &column);
}

int tbl_data_c(RSC_DOC *, RSHDR32 *counts, RSC_SIZES *, RSC_IMAGE *image) { return data(counts, image, "0x"); }

int tbl_data_modula(RSC_DOC *, RSHDR32 *counts, RSC_SIZES *, RSC_IMAGE *image) { return data(counts, image, "$"); }
