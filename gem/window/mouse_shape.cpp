// The pointer stack and the program's own move pointer.
#include "gem/window/mouse_shape.h"

#include <cstring>
#include <vector>

#include "gem/vdi/screen.h"
#include "platform/cursor.h"
#include "platform/metrics.h"

namespace {

struct SAVED_CURSOR {
  PF_HCURSOR saved;
  bool replaced_by_own;  // the cursor that replaced it was made by the program
};

SAVED_CURSOR stack[MOUSE_STACK_MAX];
int depth = 0;

struct SHAPE_CURSOR {
  int first, last;
  uintptr_t cursor;
};
// clang-format off
const SHAPE_CURSOR shape_cursors[] = {
    {3, 3, PF_IDC_WAIT},       {5, 6, PF_IDC_SIZENESW},   {7, 8, PF_IDC_SIZENWSE},
    {9, 10, PF_IDC_SIZENS},    {11, 12, PF_IDC_SIZEWE},   {13, 13, PF_IDC_UPARROW},
    {15, 16, PF_IDC_SIZENS},   {17, 18, PF_IDC_SIZEWE},
};
// clang-format on

// The four-headed move pointer, 32 by 32, hot spot in its centre: '#' black, '.' white,
// blank transparent.
const char *const move_rows[32] = {
    "                                ", "               .                ", "              .#.               ",
    "             .###.              ", "            .#####.             ", "           .#######.            ",
    "           ....#....            ", "              .#.               ", "              .#.               ",
    "              .#.               ", "     ..       .#.       ..      ", "    .#.       .#.       .#.     ",
    "   .##.       .#.       .##.    ", "  .###.........#.........###.   ", " .############################. ",
    "  .###.........#.........###.   ", "   .##.       .#.       .##.    ", "    .#.       .#.       .#.     ",
    "     ..       .#.       ..      ", "              .#.               ", "              .#.               ",
    "              .#.               ", "           ....#....            ", "           .#######.            ",
    "            .#####.             ", "             .###.              ", "              .#.               ",
    "               .                ", "                                ", "                                ",
    "                                ", "                                ",
};

void register_move_cursor(void) {
  static bool done = false;
  if (done) return;
  done = true;
  uint8_t and_plane[32 * 4], xor_plane[32 * 4];
  std::memset(and_plane, 0xFF, sizeof and_plane);
  std::memset(xor_plane, 0, sizeof xor_plane);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32 && move_rows[y][x]; x++) {
      char c = move_rows[y][x];
      if (c == ' ') continue;
      uint8_t bit = (uint8_t)(0x80 >> (x % 8));
      and_plane[y * 4 + x / 8] &= (uint8_t)~bit;
      if (c == '.') xor_plane[y * 4 + x / 8] |= bit;
    }
  pf_cursor_add_resource(MOUSE_MOVE_CURSOR, 15, 14, 32, 32, and_plane, xor_plane);
}

PF_HCURSOR cursor_of(int shape) {
  if (shape == 4) {
    register_move_cursor();
    return pf_load_cursor(win_instance, MOUSE_MOVE_CURSOR);
  }
  for (const SHAPE_CURSOR &row : shape_cursors)
    if (shape >= row.first && shape <= row.last) return pf_load_cursor(nullptr, row.cursor);
  return pf_load_cursor(nullptr, PF_IDC_ARROW);
}

void push(PF_HCURSOR cursor, bool own) {
  stack[depth].saved = pf_set_cursor(cursor);
  stack[depth].replaced_by_own = own;
  depth++;
}

// Takes the top entry off and puts its cursor back, destroying the one it replaces when the
// program made that.
void pop_restore(void) {
  if (depth == 0) return;
  depth--;
  PF_HCURSOR replaced = pf_set_cursor(stack[depth].saved);
  if (stack[depth].replaced_by_own && replaced) pf_destroy_cursor(replaced);
}

// Empties the stack without restoring. The cursors the program made for the entries it drops
// are destroyed, since nothing could restore (and so destroy) them later; the one on the
// screen stays.
void drop_all(void) {
  PF_HCURSOR on_screen = pf_get_cursor();
  for (int i = 0; i < depth; i++) {
    if (!stack[i].replaced_by_own) continue;
    PF_HCURSOR made = i + 1 < depth ? stack[i + 1].saved : on_screen;
    if (made && made != on_screen) pf_destroy_cursor(made);
  }
  depth = 0;
}

}  // namespace

int mouse_shape(int shape) {
  switch (shape) {
    case -1: drop_all(); return depth;
    case -2:
      while (depth > 0) pop_restore();
      return depth;
    case -3: pop_restore(); return depth;
    default: break;
  }
  if (depth >= MOUSE_STACK_MAX) return depth;
  PF_HCURSOR cursor = cursor_of(shape);
  if (!cursor) return depth;
  push(cursor, false);
  return depth;
}

int mouse_user_shape(const void *data, const void *mask, int width, int height, int hot_x, int hot_y) {
  if (!data) {
    pop_restore();
    return 1;
  }
  int cursor_w = pf_get_system_metrics(PF_SM_CXCURSOR), cursor_h = pf_get_system_metrics(PF_SM_CYCURSOR);
  if (depth >= MOUSE_STACK_MAX || width < 1 || height < 1 || width > cursor_w || height > cursor_h) return 0;
  // The platform's planes: AND 1 leaves the screen, AND 0 with XOR 0 is black and with XOR 1
  // white. GEM draws the mask in the background colour and the data over it in the foreground.
  int form_stride = (width + 15) / 16 * 2, cursor_stride = (cursor_w + 15) / 16 * 2;
  std::vector<uint8_t> and_plane(static_cast<size_t>(cursor_stride) * cursor_h, 0xFF);
  std::vector<uint8_t> xor_plane(and_plane.size(), 0);
  const uint8_t *data_rows = static_cast<const uint8_t *>(data);
  const uint8_t *mask_rows = static_cast<const uint8_t *>(mask ? mask : data);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      bool data_bit = data_rows[y * form_stride + x / 8] & bit;
      bool mask_bit = mask_rows[y * form_stride + x / 8] & bit;
      size_t at = static_cast<size_t>(y) * cursor_stride + x / 8;
      if (data_bit || mask_bit) and_plane[at] &= static_cast<uint8_t>(~bit);
      if (mask_bit && !data_bit) xor_plane[at] |= bit;
    }
  PF_HCURSOR cursor =
      pf_create_cursor(win_instance, hot_x, hot_y, cursor_w, cursor_h, and_plane.data(), xor_plane.data());
  if (!cursor) return 0;
  push(cursor, true);
  return 1;
}

int mouse_shape_depth(void) { return depth; }
