// Pointer shapes: the stack restores what each push replaced, -2 goes back to the pointer of
// before the first push, and -1 drops the stack freeing the cursors the program made for the
// entries it drops (never the one on the screen).
#include "gem/window/mouse_shape.h"

#include "gem/vdi/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cursor.h"
#include "platform/handle.h"
#include "platform/kernel.h"
#include "platform/metrics.h"
#include "platform/testkit/kit_test.h"

namespace {

class MouseShape : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    win_instance = pf_get_module_handle(nullptr);
    mouse_shape(-1);
    pf_set_cursor(pf_load_cursor(nullptr, PF_IDC_ARROW));
  }
  void TearDown() override {
    mouse_shape(-1);
    KitTest::TearDown();
  }
  static int system_shape() {
    PF_CURSOR_SHAPE shape;
    pf_cursor_shape(pf_get_cursor(), &shape);
    return shape.system_shape;
  }
  std::vector<uint8_t> plane = std::vector<uint8_t>(32 * 4, 0);
  int user() {
    int size = pf_get_system_metrics(PF_SM_CXCURSOR);
    return mouse_user_shape(plane.data(), nullptr, size, size, 0, 0);
  }
};

struct ShapeCase {
  int shape;
  int cursor;
};

TEST_F(MouseShape, NumbersAndTheirCursors) {
  const ShapeCase cases[] = {{3, PF_IDC_WAIT},    {5, PF_IDC_SIZENESW}, {8, PF_IDC_SIZENWSE}, {9, PF_IDC_SIZENS},
                             {16, PF_IDC_SIZENS}, {12, PF_IDC_SIZEWE},  {17, PF_IDC_SIZEWE},  {13, PF_IDC_UPARROW},
                             {0, PF_IDC_ARROW},   {42, PF_IDC_ARROW}};
  for (const ShapeCase &c : cases) {
    int depth = mouse_shape_depth();
    EXPECT_EQ(mouse_shape(c.shape), depth + 1);
    EXPECT_EQ(system_shape(), c.cursor) << "shape " << c.shape;
  }
  // The move pointer is the program's own cursor.
  mouse_shape(4);
  EXPECT_EQ(system_shape(), 0);
  EXPECT_EQ(pf_get_cursor(), pf_load_cursor(pf_get_module_handle(nullptr), MOUSE_MOVE_CURSOR));
}

TEST_F(MouseShape, RestoringInTurn) {
  mouse_shape(3);
  mouse_shape(3);
  EXPECT_EQ(mouse_shape(-3), 1);
  EXPECT_EQ(system_shape(), PF_IDC_WAIT);
  EXPECT_EQ(mouse_shape(-3), 0);
  EXPECT_EQ(system_shape(), PF_IDC_ARROW);
  EXPECT_EQ(mouse_shape(-3), 0);  // an empty stack: nothing
  mouse_shape(13);
  mouse_shape(3);
  mouse_shape(9);
  EXPECT_EQ(mouse_shape(-2), 0);
  EXPECT_EQ(system_shape(), PF_IDC_ARROW);
}

TEST_F(MouseShape, TheStackHoldsAHundred) {
  for (int i = 0; i < 100; i++) mouse_shape(3);
  EXPECT_EQ(mouse_shape(9), 100);
  EXPECT_EQ(system_shape(), PF_IDC_WAIT);
  EXPECT_EQ(user(), 0);
}

// Cursors the program made are destroyed when a restore replaces them.
TEST_F(MouseShape, OwnCursorsGoWhenReplaced) {
  int before = pf_handle_count(PF_KIND_CURSOR);
  EXPECT_EQ(user(), 1);
  EXPECT_EQ(pf_handle_count(PF_KIND_CURSOR), before + 1);
  EXPECT_EQ(mouse_user_shape(nullptr, nullptr, 0, 0, 0, 0), 1);  // pops like -3
  EXPECT_EQ(pf_handle_count(PF_KIND_CURSOR), before);
  std::vector<uint8_t> large(64 * 8, 0);
  EXPECT_EQ(mouse_user_shape(large.data(), nullptr, 64, 64, 0, 0), 0);  // larger than the system's cursor
}

// -1 drops the stack without restoring: the cursors the program made for entries below the
// top are destroyed with them, the one on the screen stays until something replaces it.
TEST_F(MouseShape, DroppingFreesTheOwnCursorsOfTheDroppedEntries) {
  pf_load_cursor(nullptr, PF_IDC_WAIT);  // shared cursors are made on first use; not counted here
  int before = pf_handle_count(PF_KIND_CURSOR);
  user();
  mouse_shape(3);
  user();
  PF_HCURSOR on_screen = pf_get_cursor();
  EXPECT_EQ(pf_handle_count(PF_KIND_CURSOR), before + 2);
  EXPECT_EQ(mouse_shape(-1), 0);
  EXPECT_EQ(pf_handle_count(PF_KIND_CURSOR), before + 1);
  EXPECT_EQ(pf_get_cursor(), on_screen);
  PF_CURSOR_SHAPE shape;
  EXPECT_TRUE(pf_cursor_shape(on_screen, &shape));
  EXPECT_EQ(mouse_shape(-3), 0);  // nothing to restore
}

// How a pixel of the cursor on the screen shows: '#' black, '.' white, ' ' the screen.
char shown(const PF_CURSOR_SHAPE &shape, int x, int y) {
  bool bitmap = shape.bitmap.pixelIndex(x, y), mask = shape.mask.pixelIndex(x, y);
  if (!mask) return bitmap ? '~' : ' ';
  return bitmap ? '#' : '.';
}

// A GEM form of 16 x 16 (mask and data) shows as GEM shows it: data bits black, bits of the
// mask alone white, the screen elsewhere, also beyond the form in the cursor of the system's
// size; the cursor points where the form's hot spot says.
TEST_F(MouseShape, AFormShowsAsGemDrawsIt) {
  uint8_t mask[32] = {}, data[32] = {};
  // Row 0: mask and data in the first four pixels; row 1: mask alone; row 2: data alone.
  mask[0] = 0xF0;
  data[0] = 0xF0;
  mask[2] = 0xF0;
  data[4] = 0xF0;
  mask[31] = 0x01;  // the last pixel of the form: white
  ASSERT_EQ(mouse_user_shape(data, mask, 16, 16, 5, 7), 1);
  PF_CURSOR_SHAPE shape;
  ASSERT_TRUE(pf_cursor_shape(pf_get_cursor(), &shape));
  int size = pf_get_system_metrics(PF_SM_CXCURSOR);
  ASSERT_EQ(shape.bitmap.width(), size);
  ASSERT_EQ(shape.bitmap.height(), size);
  EXPECT_EQ(shape.hot_x, 5);
  EXPECT_EQ(shape.hot_y, 7);
  const char *const rows[] = {"####    ", "....    ", "####    ", "        "};
  for (int y = 0; y < 4; y++) {
    std::string row;
    for (int x = 0; x < 8; x++) row += shown(shape, x, y);
    EXPECT_EQ(row, rows[y]) << "row " << y;
  }
  EXPECT_EQ(shown(shape, 15, 15), '.');
  for (int n = 16; n < size; n++) {
    EXPECT_EQ(shown(shape, n, 0), ' ');
    EXPECT_EQ(shown(shape, 0, n), ' ');
  }
}

}  // namespace
