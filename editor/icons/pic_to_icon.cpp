// The transfer of a picture's marked area into a pixel editor: the pixels from the editor's top
// left corner, the palette as the user chooses, the mask of an icon made from the new data, all
// of it one step the editor's Undo takes back.
#include "editor/icons/pic_to_icon.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "editor/core/modules/picture_module.h"
#include "editor/core/picture_record.h"
#include "editor/icons/iconed_state.h"
#include "editor/icons/iconed_window.h"
#include "gem/objects/alert.h"
#include "gem/objects/img_rows.h"
#include "gem/window/win_rect.h"
#include "support/mem.h"

namespace {

// The buttons of the palette question.
enum { PALETTE_IGNORE = 1, PALETTE_MATCH = 2, PALETTE_COPY = 3 };

int picture_alert(int string, int default_button) {
  return alert_show_ui(default_button, picture_module_string(string));
}

// The pixel value at x, y of interleaved plane words: for each 16 pixels of a line one word per
// plane, plane 0 first, high byte first; plane i gives bit i.
int picture_pixel(const IMGDESC *image, const uint8_t *pixels, int x, int y) {
  const int planes = image->planes;
  const size_t words = (static_cast<size_t>(image->width) + 15) / 16;
  const uint8_t *group = pixels + (static_cast<size_t>(y) * words + static_cast<size_t>(x / 16)) * planes * 2;
  const int bit = 15 - x % 16;
  int value = 0;
  for (int p = 0; p < planes; ++p) {
    const unsigned word = static_cast<unsigned>(group[2 * p]) << 8 | group[2 * p + 1];
    value |= static_cast<int>((word >> bit) & 1u) << p;
  }
  return value;
}

// Each picture colour to the nearest of the editor's colours in the RGB cube, the lower index
// on a tie. Only the values the editor's planes can hold are candidates: a nearer colour beyond
// them would lose its high bits in the planes and show as another.
void palette_match(uint8_t map[256], const IMG_RGB *picture, const IMG_RGB *editor, int planes) {
  const int candidates = 1 << planes;
  for (int i = 0; i < 256; ++i) {
    int best = 0;
    long best_distance = LONG_MAX;
    for (int j = 0; j < candidates; ++j) {
      const long red = long{editor[j].red} - picture[i].red;
      const long green = long{editor[j].green} - picture[i].green;
      const long blue = long{editor[j].blue} - picture[i].blue;
      const long distance = red * red + green * green + blue * blue;
      if (distance < best_distance) {
        best_distance = distance;
        best = j;
      }
    }
    map[i] = static_cast<uint8_t>(best);
  }
}

// The area of w x h pixels from the marked corner as a bitmap of the editor's planes (rows of
// line_bytes, one plane after another), the values mapped. Pixels outside the picture stay 0.
void area_to_planes(uint8_t *bitmap, int32_t line_bytes, int w, int h, const IMGDESC *image, const uint8_t *map,
                    int planes) {
  const auto *pixels = static_cast<const uint8_t *>(image->mfdb.fd_addr);
  const size_t plane_size = static_cast<size_t>(line_bytes) * static_cast<size_t>(h);
  for (int r = 0; r < h; ++r) {
    const int y = image->mark_y + r;
    if (y < 0 || y >= image->height) continue;
    for (int c = 0; c < w; ++c) {
      const int x = image->mark_x + c;
      if (x < 0 || x >= image->width) continue;
      const int value = map[picture_pixel(image, pixels, x, y)];
      const size_t at = static_cast<size_t>(r) * static_cast<size_t>(line_bytes) + static_cast<size_t>(c / 8);
      const auto bit = static_cast<uint8_t>(0x80u >> (c % 8));
      for (int p = 0; p < planes; ++p)
        if (value & (1 << p)) bitmap[static_cast<size_t>(p) * plane_size + at] |= bit;
    }
  }
}

// An icon's mask made from its data: opaque where any data plane is set, over the image.
void mask_from_data(ICONED_STATE *state) {
  const int32_t row_bytes = state->width / 8;
  for (int y = 0; y < state->height; ++y) {
    const int32_t row = y * state->line_bytes;
    for (int32_t b = 0; b < row_bytes; ++b) {
      uint8_t any = 0;
      for (int p = 0; p < state->planes; ++p) any |= state->data[p * state->buffer_plane_size + row + b];
      state->mask[row + b] = any;
    }
  }
}

}  // namespace

void pic_to_icon(DESK_PICTURE_RECORD *picture, WINDOW_RECORD *editor) {
  ICONED_STATE *state = iconed_state_of(editor);
  if (!picture || !state || !picture->image.mfdb.fd_addr) return;
  const IMGDESC *image = &picture->image;
  if (image->planes != state->planes) {
    picture_alert(PIC_CANT_CONVERT, 1);
    return;
  }
  iconed_save_undo(state);
  // The buffer, not the image, bounds the area: what lies beyond the image's edge is kept for
  // the Box tool to show when the image grows.
  const int w = std::clamp<int>(image->mark_w, 0, state->buffer_width);
  const int h = std::clamp<int>(image->mark_h, 0, state->buffer_rows);
  uint8_t map[256];
  for (int i = 0; i < 256; ++i) map[i] = static_cast<uint8_t>(i);
  if (image->planes >= 2) {
    switch (picture_alert(PIC_ASK_PALETTE, PALETTE_COPY)) {
      case PALETTE_MATCH: palette_match(map, image->palette, state->palette, state->planes); break;
      case PALETTE_COPY: std::memcpy(state->palette, image->palette, sizeof state->palette); break;
      default: break;
    }
  }
  const int32_t line_bytes = (w + 15) / 16 * 2;
  // Never more than the working buffer holds, so the size fits.
  const auto size = static_cast<int32_t>(std::max(line_bytes * h * state->planes, 1));
  auto *bitmap = static_cast<uint8_t *>(iconed_block(size));
  if (!bitmap) {
    // The editor's block source is quiet about a failure; this one is no mere wish.
    mem_fail(size);
    return;
  }
  std::memset(bitmap, 0, static_cast<size_t>(size));
  area_to_planes(bitmap, line_bytes, w, h, image, map, state->planes);
  img_copy_rows(state->data, bitmap, state->line_bytes, line_bytes, state->buffer_rows, h, state->planes);
  mem_free(bitmap);
  if (state->mask && (state->type == G_ICON || state->type == G_CICON)) mask_from_data(state);
  win_redraw_frame(editor);
  iconed_mark_modified(editor, state, state->planes, 1);
}
