// Bitmaps as QImages (Format_Mono or Format_RGB32) and the conversion of device-independent
// rows into and out of them. Sizes are bounded so a bad header cannot ask for a huge image.
#include "platform/bitmap.h"

#include <cstring>
#include <vector>

#include "platform/dc.h"
#include "platform/raster.h"
#include "support/log.h"

namespace {

// Larger bitmaps than this are refused: the editor's largest is a screen-sized off-screen
// bitmap, and a header from a file must not ask for gigabytes.
const int MAX_SIDE = 16384;
// This limit works beside MAX_SIDE: 16384 x 4096 is exactly 67108864 pixels and passes, while
// 16384 x 16384 has two legal sides and is refused. At four bytes per pixel the largest image
// takes 256 MB.
const qint64 MAX_PIXELS = 64LL * 1024 * 1024;

// Refuses zero and negative sides as well, so callers that give an empty size a meaning of its own
// must handle it before this check. A refusal is logged under the caller's name and sets the last
// error.
bool size_ok(int width, int height, const char *caller) {
  if (width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE && (qint64)width * height <= MAX_PIXELS)
    return true;
  log_printf(LOG_ERROR, "%s: a bitmap of %d x %d is refused", caller, width, height);
  pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
  return false;
}

// The shared 1 x 1 bitmap, created by pf_bitmap_default when first asked for.
PF_HBITMAP default_bitmap;

// Mono rows of a PF_BITMAP are padded to 16-bit words: a width of 16 takes 2 bytes, a width of 17
// takes 4. DIB rows are padded to 32 bits instead, so the two sizes must not be mixed up.
int mono_row_bytes(int width) { return (width + 15) / 16 * 2; }

// A DIB's layout as this module reads and writes it.
struct DibLayout {
  int width;
  int height;  // rows, always positive
  // True when biHeight was negative, in which case the first stored row is the top one.
  bool top_down;
  int bit_count;
  int row_bytes;
  // Stays 0 above 8 bits per pixel, where pixels hold their colour directly.
  int colours;  // entries of the colour table
};

// Checks a header and fills the layout from it. Fields are set before the checks have finished, so
// the layout may only be used after a return of true.
bool dib_layout(const PF_BITMAPINFOHEADER &header, DibLayout *layout, const char *caller) {
  layout->width = header.biWidth;
  layout->top_down = header.biHeight < 0;
  layout->height = layout->top_down ? -header.biHeight : header.biHeight;
  layout->bit_count = header.biBitCount;
  if (header.biSize < sizeof(PF_BITMAPINFOHEADER) || header.biCompression != PF_BI_RGB) {
    log_printf(LOG_ERROR, "%s: only uncompressed DIBs with a 40-byte header are read", caller);
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return false;
  }
  switch (header.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 15:
    case 16:
    case 24:
    case 32: break;
    default:
      log_printf(LOG_ERROR, "%s: %d bits per pixel are not a DIB format", caller, header.biBitCount);
      pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
      return false;
  }
  // The size is checked before the row length is worked out, so the int fields that follow are
  // derived from bounded sides only.
  if (!size_ok(layout->width, layout->height, caller)) return false;
  layout->row_bytes = pf_dib_row_bytes(layout->width, layout->bit_count);
  layout->colours = 0;
  if (layout->bit_count <= 8) {
    int all = 1 << layout->bit_count;
    // A count of 0 means a full table, and a larger count than the depth can address is cut down:
    // at 4 bits both 0 and 300 give 16. The cut also keeps the table copy in pf_set_di_bits within
    // its 256 entries.
    layout->colours = header.biClrUsed == 0 || header.biClrUsed > (uint32_t)all ? all : (int)header.biClrUsed;
  }
  return true;
}

// Pixel i of a DIB row as 0x00RRGGBB. Rows of 15 bits hold their pixels packed, 15 bits
// each, in a little-endian bit stream (5 bits blue lowest, then green and red); 16 bits
// are 5-5-5 words.
uint32_t dib_pixel(const uint8_t *row, int i, const DibLayout &layout, const uint32_t *table) {
  switch (layout.bit_count) {
    // The leftmost pixel is the highest bit, so pixel 10 is bit 5 of byte 1. There is no check
    // against colours here; the caller's table must have two valid entries even if the file lists
    // one.
    case 1: return table[(row[i >> 3] >> (7 - (i & 7))) & 1];
    case 4: {
      // The even pixel of each pair is in the high four bits: pixel 3 is the low half of byte 1.
      int index = (row[i >> 1] >> ((i & 1) ? 0 : 4)) & 0x0F;
      return index < layout.colours ? table[index] : 0;
    }
    case 8: return row[i] < layout.colours ? table[row[i]] : 0;
    case 15:
    case 16: {
      uint32_t word;
      if (layout.bit_count == 16) {
        word = row[i * 2] | (row[i * 2 + 1] << 8);
      } else {
        int bit = i * 15;
        // A pixel spans a third byte only if it starts above bit 1 of its first byte. Pixel 1
        // starts at bit 15, which is bit 7 of byte 1, and needs 7 + 15 = 22 bits, so three bytes
        // are read. Otherwise the third byte is left alone, since it may lie behind the row.
        uint32_t bytes = row[bit >> 3] | (row[(bit >> 3) + 1] << 8) | ((bit & 7) > 1 ? row[(bit >> 3) + 2] << 16 : 0);
        word = (bytes >> (bit & 7)) & 0x7FFF;
      }
      // Five bits widened to eight, so 31 gives 255.
      auto widen = [](uint32_t v) { return (v << 3) | (v >> 2); };
      return (widen((word >> 10) & 31) << 16) | (widen((word >> 5) & 31) << 8) | widen(word & 31);
    }
    // The bytes are stored blue, green, red.
    case 24: return (row[i * 3 + 2] << 16) | (row[i * 3 + 1] << 8) | row[i * 3];
    default: return ((const uint32_t *)row)[i] & 0xFFFFFF;  // 32
  }
}

// The image row that DIB row r (in storage order) belongs to.
int image_row(const DibLayout &layout, int r) { return layout.top_down ? r : layout.height - 1 - r; }

}  // namespace

// Rounds the bits of a row up to whole 32-bit units: 3 pixels of 24 bits are 72 bits and take 12
// bytes. The product is formed in 64 bits because this function is public and does not check the
// width.
int pf_dib_row_bytes(int width, int bit_count) { return (int)(((qint64)width * bit_count + 31) / 32 * 4); }

// The cast relies on the lookup being limited to the bitmap kind, whose records pf_bitmap_new
// creates. Callers test the result for null before using it.
PF_BITMAP_RECORD *pf_bitmap_of(PF_HBITMAP bitmap, const char *caller) {
  return (PF_BITMAP_RECORD *)pf_handle_object(pf_handle_value(bitmap), pf_kind_bit(PF_KIND_BITMAP), caller);
}

// The creating functions here end in this one, so a null QImage from a failed allocation can be
// passed straight in and becomes a null handle with the last error set.
PF_HBITMAP pf_bitmap_new(const QImage &image) {
  if (image.isNull()) {
    pf_set_last_error(PF_ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  PF_BITMAP_RECORD *record = new PF_BITMAP_RECORD;
  record->image = image;
  uintptr_t handle = pf_handle_new(PF_KIND_BITMAP, record);
  // Without a handle nothing else refers to the record, so it is freed here.
  if (!handle) delete record;
  return pf_handle_cast<PF_HBITMAP>(handle);
}

void pf_bitmap_describe(const PF_BITMAP_RECORD &bitmap, PF_BITMAP *out) {
  bool mono = pf_raster_is_mono(bitmap.image);
  out->bmType = 0;
  out->bmWidth = bitmap.image.width();
  out->bmHeight = bitmap.image.height();
  // This is the row length of the PF_BITMAP format, not the stride of the QImage, whose lines are
  // aligned to 32 bits: a mono width of 1 reports 2 bytes while the image line has 4.
  out->bmWidthBytes = mono ? mono_row_bytes(out->bmWidth) : out->bmWidth * 4;
  out->bmPlanes = 1;
  out->bmBitsPixel = mono ? 1 : 32;
  out->bmBits = nullptr;
}

PF_HBITMAP pf_bitmap_default(void) {
  // Checking the kind of the saved handle, rather than only whether it is set, lets the bitmap be
  // made anew if its object has gone.
  if (pf_handle_kind(pf_handle_value(default_bitmap)) == PF_KIND_NONE) {
    default_bitmap = pf_bitmap_new(pf_raster_new_mono(1, 1));
    if (PF_BITMAP_RECORD *record = pf_bitmap_of(default_bitmap, "default bitmap")) record->head.stock = true;
  }
  return default_bitmap;
}

PF_HBITMAP pf_create_bitmap(int width, int height, unsigned planes, unsigned bits_per_pixel, const void *bits) {
  // An empty size yields a 1 x 1 mono bitmap instead of an error. It must come before size_ok,
  // which would refuse it.
  if (width == 0 || height == 0) return pf_bitmap_new(pf_raster_new_mono(1, 1));
  if (!size_ok(width, height, "CreateBitmap")) return nullptr;
  unsigned depth = planes * bits_per_pixel;
  if (depth != 1 && depth != 32) {
    log_printf(LOG_ERROR, "CreateBitmap: %u planes of %u bits are not built", planes, bits_per_pixel);
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  QImage image = depth == 1 ? pf_raster_new_mono(width, height) : pf_raster_new_colour(width, height);
  if (image.isNull()) return pf_bitmap_new(image);
  if (bits) {
    const uint8_t *from = (const uint8_t *)bits;
    // Source rows and image lines have different padding, so the pixels cannot be copied as one
    // block. A mono width of 17 advances 4 bytes in the source but copies 3.
    int row_bytes = depth == 1 ? mono_row_bytes(width) : width * 4;
    for (int y = 0; y < height; y++, from += row_bytes) {
      uchar *line = image.scanLine(y);
      if (depth == 1) {
        std::memcpy(line, from, (width + 7) / 8);
      } else {
        // Format_RGB32 expects 0xFF in the top byte, so whatever the source holds there is
        // replaced.
        for (int x = 0; x < width; x++) ((uint32_t *)line)[x] = (((const uint32_t *)from)[x] & 0xFFFFFF) | 0xFF000000u;
      }
    }
  }
  return pf_bitmap_new(image);
}

PF_HBITMAP pf_create_bitmap_indirect(const PF_BITMAP *bitmap) {
  if (!bitmap) {
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // pf_create_bitmap assumes word-padded mono rows. A width of 10 would be read in steps of 2
  // bytes, so a source with bmWidthBytes of 4 has to take this path.
  if (bitmap->bmBits && bitmap->bmPlanes * bitmap->bmBitsPixel == 1 &&
      bitmap->bmWidthBytes != mono_row_bytes(bitmap->bmWidth)) {
    // Rows of another length than the word-padded one: copy them row by row.
    PF_HBITMAP made = pf_create_bitmap(bitmap->bmWidth, bitmap->bmHeight, 1, 1, nullptr);
    // The bitmap is created without bits first, and its record is then fetched so that the rows
    // can be written directly into the image.
    PF_BITMAP_RECORD *record = pf_bitmap_of(made, "CreateBitmapIndirect");
    if (!record || bitmap->bmWidthBytes < (bitmap->bmWidth + 7) / 8) return made;
    const uint8_t *from = (const uint8_t *)bitmap->bmBits;
    for (int y = 0; y < bitmap->bmHeight; y++)
      std::memcpy(record->image.scanLine(y), from + (size_t)y * bitmap->bmWidthBytes, (bitmap->bmWidth + 7) / 8);
    return made;
  }
  return pf_create_bitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits);
}

PF_HBITMAP pf_create_compatible_bitmap(PF_HDC hdc, int width, int height) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "CreateCompatibleBitmap");
  if (!dc) return nullptr;
  if (width == 0 || height == 0) return pf_bitmap_new(pf_raster_new_mono(1, 1));
  if (!size_ok(width, height, "CreateCompatibleBitmap")) return nullptr;
  QImage *image = pf_dc_image(dc);
  // The result is mono only for a DC that has no surface and whose image is mono; in the other
  // cases it is a colour bitmap.
  bool mono = !dc->surface && image && pf_raster_is_mono(*image);
  return pf_bitmap_new(mono ? pf_raster_new_mono(width, height) : pf_raster_new_colour(width, height));
}

// The size comes from header, but the pixels are read by the layout in info. Whether the result is
// mono or colour follows the DC and not the bit count of the header.
PF_HBITMAP pf_create_di_bitmap(PF_HDC hdc, const PF_BITMAPINFOHEADER *header, uint32_t init, const void *bits,
                               const PF_BITMAPINFO *info, unsigned usage) {
  if (!header) {
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DibLayout layout;
  if (!dib_layout(*header, &layout, "CreateDIBitmap")) return nullptr;
  PF_HBITMAP bitmap = pf_create_compatible_bitmap(hdc, layout.width, layout.height);
  if (!bitmap || !(init & PF_CBM_INIT)) return bitmap;
  // A count of 0 rows is treated as failure. The caller has not received the handle yet, so the
  // bitmap must be deleted here or it would leak.
  if (!pf_set_di_bits(hdc, bitmap, 0, layout.height, bits, info, usage)) {
    pf_delete_object((PF_HGDIOBJ)bitmap);
    return nullptr;
  }
  return bitmap;
}

int pf_set_di_bits(PF_HDC, PF_HBITMAP bitmap, unsigned start, unsigned lines, const void *bits,
                   const PF_BITMAPINFO *info, unsigned usage) {
  PF_BITMAP_RECORD *record = pf_bitmap_of(bitmap, "SetDIBits");
  if (!record) return 0;
  if (!bits || !info || usage != PF_DIB_RGB_COLORS) {
    log_printf(LOG_ERROR, "SetDIBits: bits, a header and RGB colours are needed");
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  DibLayout layout;
  if (!dib_layout(info->bmiHeader, &layout, "SetDIBits")) return 0;
  // Zeroed so that an index without a colour entry reads as black; dib_pixel depends on this for
  // 1-bit rows.
  uint32_t table[256] = {};
  const PF_RGBQUAD *colours = info->bmiColors;  // the table runs on past the header's one entry
  for (int i = 0; i < layout.colours; i++) {
    const PF_RGBQUAD &entry = colours[i];
    // Brings the entries into the 0x00RRGGBB form in which dib_pixel returns its colours.
    table[i] = (entry.rgbRed << 16) | (entry.rgbGreen << 8) | entry.rgbBlue;
  }
  QImage &image = record->image;
  bool mono = pf_raster_is_mono(image);
  int written = 0;
  const uint8_t *row = (const uint8_t *)bits;
  // Rows are counted in storage order, so start is the first row the bits hold.
  for (unsigned r = start; r < start + lines && (int)r < layout.height; r++, row += layout.row_bytes) {
    int y = image_row(layout, r);
    // Rows are placed by the height of the DIB, not of the image. With a DIB of 10 rows,
    // bottom-up, and an image of 8, the first two stored rows fall on 9 and 8 and are skipped. The
    // loop step still advances the source, and skipped rows are not counted.
    if (y >= image.height()) continue;
    uchar *line = image.scanLine(y);
    int width = std::min(layout.width, image.width());
    for (int x = 0; x < width; x++) {
      uint32_t pixel = dib_pixel(row, x, layout, table);
      if (mono) {
        // Eight pixels share a byte, so only the bit of this one may change: x of 10 gives mask
        // 0x20 in byte 1.
        uchar mask = (uchar)(0x80 >> (x & 7));
        if (pf_colour_mono(pixel))
          line[x >> 3] |= mask;
        else
          line[x >> 3] &= (uchar)~mask;
      } else {
        ((uint32_t *)line)[x] = pixel | 0xFF000000u;
      }
    }
    written++;
  }
  return written;
}

// The caller sets biBitCount and the sign of biHeight to choose the format; the size fields are
// overwritten from the image.
int pf_get_di_bits(PF_HDC, PF_HBITMAP bitmap, unsigned start, unsigned lines, void *bits, PF_BITMAPINFO *info,
                   unsigned usage) {
  PF_BITMAP_RECORD *record = pf_bitmap_of(bitmap, "GetDIBits");
  if (!record) return 0;
  if (!info || usage != PF_DIB_RGB_COLORS) {
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  PF_BITMAPINFOHEADER &header = info->bmiHeader;
  int bit_count = header.biBitCount;
  if (bit_count != 1 && bit_count != 24 && bit_count != 32) {
    log_printf(LOG_ERROR, "GetDIBits: %d bits per pixel are not written", bit_count);
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  const QImage &image = record->image;
  // The sign must be saved before biHeight is replaced below.
  bool top_down = header.biHeight < 0;
  header.biWidth = image.width();
  header.biHeight = top_down ? -image.height() : image.height();
  header.biPlanes = 1;
  header.biCompression = PF_BI_RGB;
  int row_bytes = pf_dib_row_bytes(image.width(), bit_count);
  // For 100 x 50 pixels at 24 bits a row takes 300 bytes and the image 15000.
  header.biSizeImage = (uint32_t)row_bytes * image.height();
  if (bit_count == 1) {
    header.biClrUsed = 2;
    PF_RGBQUAD *colours = info->bmiColors;  // room for two entries, as for any 1-bit DIB
    // Index 0 is black and 1 is white, matching the bits written below. The table is filled before
    // the test of bits, so a query receives it too.
    colours[0] = PF_RGBQUAD{0, 0, 0, 0};
    colours[1] = PF_RGBQUAD{255, 255, 255, 0};
  }
  // A call without a buffer is a query: it fills the header, so the caller can allocate
  // biSizeImage bytes and call again.
  if (!bits) return image.height();
  bool mono = pf_raster_is_mono(image);
  DibLayout layout{image.width(), image.height(), top_down, bit_count, row_bytes, 0};
  uint8_t *row = (uint8_t *)bits;
  int read = 0;
  // As in pf_set_di_bits, start counts in storage order, and the buffer begins with that row, not
  // with row 0.
  for (unsigned r = start; r < start + lines && (int)r < image.height(); r++, row += row_bytes) {
    // The 1-bit branch only sets bits, so the row must start out as zeros; this also clears the
    // padding.
    std::memset(row, 0, row_bytes);
    const uchar *line = image.constScanLine(image_row(layout, r));
    for (int x = 0; x < image.width(); x++) {
      uint32_t pixel;
      if (mono)
        pixel = (line[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0;
      else
        pixel = ((const uint32_t *)line)[x] & 0xFFFFFF;
      if (bit_count == 1) {
        if (pf_colour_mono(pixel)) row[x >> 3] |= (uint8_t)(0x80 >> (x & 7));
      } else if (bit_count == 24) {
        row[x * 3] = pixel & 0xFF;
        row[x * 3 + 1] = (pixel >> 8) & 0xFF;
        row[x * 3 + 2] = (pixel >> 16) & 0xFF;
      } else {
        ((uint32_t *)row)[x] = pixel;
      }
    }
    read++;
  }
  return read;
}
