// Image files of the Windows resource script: a BMP file per free image and mouse cursor, an
// icon file per image or icon control of the dialogs (the picture in the AND mask over a black
// colour bitmap, so set pixels show black and the rest is transparent), and the alert symbols.
#include <cstdio>
#include <cstring>

#include "output/rc_parts.h"
#include "resource/doc.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/gem_types.h"
#include "support/img.h"
#include "support/img_bmp.h"
#include "support/img_bmp_write.h"
#include "support/mem.h"
#include "support/path.h"

namespace {

// Icon objects of the dialogs in the order of their ICON controls.
OBJ_NODE **rc_icon_nodes = nullptr;
long rc_icon_count = 0;
long rc_icon_room = 0;

// A one-plane picture of the resource: its size and its rows in screen order, each row
// ((width + 15) / 16) * 2 bytes as GEM keeps them.
struct PICTURE {
  long width;
  long height;
  const uint8_t *data;  // null: blank
};

// Rows of the picture or, for a missing data block, a blank block of the same size.
const uint8_t *picture_rows(const PICTURE &picture, uint8_t **blank) {
  *blank = nullptr;
  if (picture.data) return picture.data;
  const long size = (picture.width + 15) / 16 * 2 * picture.height;
  *blank = static_cast<uint8_t *>(mem_calloc(static_cast<int32_t>(size)));
  return *blank;
}

// The descriptor fields take 16 bits; larger pictures cannot be written.
bool picture_fits(const PICTURE &picture) {
  return picture.width > 0 && picture.height > 0 && picture.width <= 0xFFFF && picture.height <= 0xFFFF;
}

PICTURE bitblk_picture(const BITBLK *bitblk) {
  if (!bitblk) return {0, 0, nullptr};
  return {8L * bitblk->bi_wb, bitblk->bi_hl, bitblk->bi_pdata};
}

PICTURE iconblk_picture(const ICONBLK *iconblk) {
  if (!iconblk) return {0, 0, nullptr};
  return {iconblk->ib_wicon, iconblk->ib_hicon, iconblk->ib_pdata};
}

PICTURE node_picture(const OBJ_NODE *node) {
  switch (node->type) {
    case G_IMAGE: return bitblk_picture(node->spec.bitblk);
    case G_ICON: return iconblk_picture(node->spec.iconblk);
    case G_CICON: return node->spec.ciconblk ? iconblk_picture(&node->spec.ciconblk->monoblk) : PICTURE{0, 0, nullptr};
    default: return {0, 0, nullptr};
  }
}

// The icon file of one picture: header and palette, a colour bitmap of zeros, then the picture
// rows as the AND mask. An empty picture gives a 1 x 1 transparent icon, so that the ICON
// statement still finds its file.
int write_icon_file(const char *path, const PICTURE &source) {
  PICTURE picture = source;
  if (picture.width <= 0 || picture.height <= 0) picture = {1, 1, nullptr};
  if (!picture_fits(picture)) return 0;
  IMGDESC desc;
  img_desc_init(&desc);
  desc.planes = 1;
  desc.width = static_cast<uint16_t>(picture.width);
  desc.height = static_cast<uint16_t>(picture.height);
  desc.variant = 0;
  const uint64_t plane = uint64_t{bmp_row_stride(desc.width, 1)} * desc.height;
  if (plane == 0 || plane > IMG_MAX_IMAGE_SIZE) return 0;
  desc.data_size = static_cast<uint32_t>(plane);
  uint8_t header[62 + 8];
  const uint32_t header_size = img_write_ico_header(header, &desc);
  const uint64_t size = header_size + 2 * plane;
  uint8_t *file = static_cast<uint8_t *>(mem_calloc(static_cast<int32_t>(size)));
  if (!file) return 0;
  uint8_t *blank = nullptr;
  const uint8_t *rows = picture_rows(picture, &blank);
  int ok = 0;
  if (rows) {
    std::memcpy(file, header, header_size);
    // The mask follows the colour bitmap of one plane's size.
    desc.data_offset = static_cast<uint32_t>(header_size + plane);
    img_write_ico_pixels(file, rows, &desc);
    ok = rc_write_file(path, file, static_cast<size_t>(size));
  }
  mem_free(blank);
  mem_free(file);
  return ok;
}

// --- Alert symbols ---------------------------------------------------------------------------

enum SHAPE { TRIANGLE, CIRCLE, OCTAGON, SQUARE };

struct SYMBOL {
  SHAPE shape;
  uint8_t glyph[7];  // 5 x 7 pixels, bit 4 leftmost, drawn twice as large
  int glyph_y;
};

// The alert icons 1 to 9: note, question, stop, error, delete, disk, note, question, stop.
// clang-format off
const SYMBOL rc_alert_symbols[9] = {
    {TRIANGLE, {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}, 12},
    {CIRCLE, {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}, 9},
    {OCTAGON, {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}, 9},
    {CIRCLE, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}, 9},
    {SQUARE, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}, 9},
    {SQUARE, {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}, 9},
    {CIRCLE, {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}, 9},
    {TRIANGLE, {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}, 12},
    {OCTAGON, {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}, 9},
};
// clang-format on

bool inside(SHAPE shape, int x, int y) {
  if (x < 0 || y < 0 || x > 31 || y > 31) return false;
  const int dx2 = 2 * x - 31, dy2 = 2 * y - 31;  // twice the offsets from the centre
  const int dx = dx2 < 0 ? -dx2 : dx2, dy = dy2 < 0 ? -dy2 : dy2;
  switch (shape) {
    case TRIANGLE: return y >= 1 && y <= 30 && dx <= (y - 1) * 31 / 29;
    case CIRCLE: return dx2 * dx2 + dy2 * dy2 <= 31 * 31;
    case OCTAGON: return dx <= 31 && dy <= 31 && dx + dy <= 46;
    case SQUARE: return dx <= 29 && dy <= 29;
  }
  return false;
}

// Black: the outline (two pixels wide) and the glyph.
bool ink(const SYMBOL &symbol, int x, int y) {
  for (int oy = -2; oy <= 2; ++oy)
    for (int ox = -2; ox <= 2; ++ox)
      if (!inside(symbol.shape, x + ox, y + oy)) return true;
  const int gx = (x - 11) / 2, gy = (y - symbol.glyph_y) / 2;
  if (x < 11 || y < symbol.glyph_y || gx > 4 || gy > 6) return false;
  return (symbol.glyph[gy] >> (4 - gx)) & 1;
}

}  // namespace

void rc_alert_symbol(int number, uint8_t *image, uint8_t *mask) {
  std::memset(image, 0, 128);
  std::memset(mask, 0, 128);
  if (number < 1 || number > 9) return;
  const SYMBOL &symbol = rc_alert_symbols[number - 1];
  // Rows as the icon file keeps them: the last line first; colour index 1 is white, mask bit
  // 1 transparent.
  for (int y = 0; y < 32; ++y) {
    const int row = (31 - y) * 4;
    for (int x = 0; x < 32; ++x) {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      if (!inside(symbol.shape, x, y))
        mask[row + x / 8] |= bit;
      else if (!ink(symbol, x, y))
        image[row + x / 8] |= bit;
    }
  }
}

void rc_icons_reset(void) {
  mem_free(rc_icon_nodes);
  rc_icon_nodes = nullptr;
  rc_icon_count = 0;
  rc_icon_room = 0;
}

long rc_icons_add(OBJ_NODE *node) {
  if (rc_icon_count == rc_icon_room) {
    const long room = rc_icon_room ? 2 * rc_icon_room : 32;
    if (room > 0x7FFFFFFL) return 0;
    OBJ_NODE **nodes =
        static_cast<OBJ_NODE **>(mem_alloc(static_cast<int32_t>(sizeof(OBJ_NODE *) * static_cast<size_t>(room))));
    if (!nodes) return 0;
    if (rc_icon_count) std::memcpy(nodes, rc_icon_nodes, sizeof(OBJ_NODE *) * rc_icon_count);
    mem_free(rc_icon_nodes);
    rc_icon_nodes = nodes;
    rc_icon_room = room;
  }
  rc_icon_nodes[rc_icon_count++] = node;
  return rc_icon_count;
}

long rc_icons_count(void) { return rc_icon_count; }

int rc_write_icon_files(const RSC_DOC *doc) {
  for (long n = 1; n <= rc_icon_count; ++n) {
    char name[32], path[PATH_MAX_LEN];
    std::snprintf(name, sizeof name, "%ld.ico", n);
    if (!rc_doc_file_path(doc, name, path)) return 0;
    if (!write_icon_file(path, node_picture(rc_icon_nodes[n - 1]))) return 0;
    rc_printf("%ld ICON \"%s\"\n", n, name);
  }
  return 1;
}

int rc_write_alert_symbols(const RSC_DOC *doc) {
  rc_puts("#ifdef ALERT_SYM_BASE\n");
  for (int i = 1; i <= 9; ++i) {
    char name[32], path[PATH_MAX_LEN];
    std::snprintf(name, sizeof name, "alert%d.ico", i);
    if (!rc_doc_file_path(doc, name, path)) return 0;
    IMGDESC desc;
    img_desc_init(&desc);
    desc.planes = 1;
    desc.width = 32;
    desc.height = 32;
    desc.variant = 0;
    desc.data_size = 128;
    uint8_t file[62 + 8 + 256];
    const uint32_t header = img_write_ico_header(file, &desc);
    rc_alert_symbol(i, file + header, file + header + 128);
    if (!rc_write_file(path, file, header + 256)) return 0;
    rc_printf("#ifdef ALERT_SYM_%d_USED\nALERT_SYM_BASE+%d ICON \"%s\"\n#endif\n", i - 1, i - 1, name);
  }
  rc_puts("#endif /* ALERT_SYM_BASE */\n");
  return 1;
}

int rc_write_bitmap(RSC_ENTRY *entry) {
  const PICTURE picture = bitblk_picture(entry->data.image);
  // An empty image has no picture a bitmap file could hold.
  if (picture.width <= 0 || picture.height <= 0) return 1;
  if (!picture_fits(picture)) return 0;
  char name[RC_NAME_SIZE], file_name[RC_NAME_SIZE + 8], path[PATH_MAX_LEN];
  rc_entry_name(entry, name);
  rc_file_name(name, ".bmp", file_name, sizeof file_name);
  if (!rc_doc_file_path(entry->doc, file_name, path)) return 0;

  IMGDESC desc;
  img_desc_init(&desc);
  desc.planes = 1;
  desc.width = static_cast<uint16_t>(picture.width);
  desc.height = static_cast<uint16_t>(picture.height);
  uint8_t *buffer = nullptr;
  const uint32_t header = bmp_write_header(&buffer, &desc);
  if (header == 0) return 0;
  uint8_t *blank = nullptr;
  const uint8_t *rows = picture_rows(picture, &blank);
  int ok = 0;
  if (rows) {
    const uint32_t data = bmp_write_pixels(buffer, rows, &desc, 1);
    ok = data > 0 && rc_write_file(path, buffer, size_t{header} + data);
  }
  mem_free(blank);
  mem_free(buffer);
  if (!ok) return 0;
  rc_printf("%s BITMAP \"%s\"\n", name, file_name);
  return 1;
}
