// Cursors: shared system shapes and resource cursors, cursors from planes with the four pixel
// kinds, the cursor in use, and the destructions that are refused.
#include "platform/cursor.h"

#include <gtest/gtest.h>

#include "platform/handle.h"

namespace {

// The tests tell three kinds of cursor apart by how they come about and who may destroy them. A
// null instance asks for a system shape, while the handle made here stands for the program's own
// resources. Loaded cursors are shared, so loading again gives the same handle and destroying is
// refused. Created ones belong to the caller and can be destroyed as long as they are not in use.
PF_HINSTANCE program() { return pf_handle_cast<PF_HINSTANCE>(1); }

TEST(Cursor, SystemShapesAreSharedAndNeverDestroyed) {
  const int shapes[] = {PF_IDC_ARROW,    PF_IDC_WAIT,   PF_IDC_UPARROW, PF_IDC_SIZENWSE,
                        PF_IDC_SIZENESW, PF_IDC_SIZEWE, PF_IDC_SIZENS};
  for (int shape : shapes) {
    PF_HCURSOR cursor = pf_load_cursor(nullptr, shape);
    ASSERT_NE(cursor, nullptr) << shape;
    EXPECT_EQ(pf_load_cursor(nullptr, shape), cursor) << shape;
    PF_CURSOR_SHAPE read;
    ASSERT_TRUE(pf_cursor_shape(cursor, &read));
    EXPECT_EQ(read.system_shape, shape);
    EXPECT_FALSE(pf_destroy_cursor(cursor)) << shape;
  }
  EXPECT_EQ(pf_load_cursor(nullptr, 12345), nullptr);
  EXPECT_EQ(pf_load_cursor(program(), 777), nullptr) << "no such resource";
}

// A 16 x 2 cursor: row 0 gives black, white, transparent and inverting pixels in columns 0 to 3.
const unsigned char AND_PLANE[] = {0x30, 0x00, 0xFF, 0xFF};
// Read together with the AND bits 0011 of row 0, the bits 0101 here give the pairs (0,0) black,
// (0,1) white, (1,0) transparent and (1,1) inverting.
const unsigned char XOR_PLANE[] = {0x50, 0x00, 0x00, 0x00};

TEST(Cursor, PlanesGiveTheFourPixelKinds) {
  PF_HCURSOR cursor = pf_create_cursor(program(), 3, 40, 16, 2, AND_PLANE, XOR_PLANE);
  ASSERT_NE(cursor, nullptr);
  PF_CURSOR_SHAPE shape;
  ASSERT_TRUE(pf_cursor_shape(cursor, &shape));
  EXPECT_EQ(shape.system_shape, 0);
  struct Case {
    int x;
    const char *kind;
    int bitmap, mask;
  };
  const Case cases[] = {{0, "black", 1, 1}, {1, "white", 0, 1}, {2, "transparent", 0, 0}, {3, "inverting", 1, 0}};
  for (const Case &c : cases) {
    // pixelIndex gives the stored bit and not a colour. The mask is the AND plane inverted, and
    // the bitmap has a 1 for black, as Qt wants it; 1 in the bitmap with 0 in the mask inverts.
    EXPECT_EQ(shape.bitmap.pixelIndex(c.x, 0), c.bitmap) << c.kind;
    EXPECT_EQ(shape.mask.pixelIndex(c.x, 0), c.mask) << c.kind;
  }
  EXPECT_EQ(shape.mask.pixelIndex(5, 1), 0) << "row 1 is transparent";
  EXPECT_EQ(shape.hot_x, 3);
  // The hot spot was given as y 40 on a cursor of 2 rows, so it ends on the last row, 1.
  EXPECT_EQ(shape.hot_y, 1) << "a hot spot outside is pulled onto the cursor";
  EXPECT_TRUE(pf_destroy_cursor(cursor));
  EXPECT_FALSE(pf_cursor_shape(cursor, &shape));
  EXPECT_EQ(pf_create_cursor(program(), 0, 0, 0, 16, AND_PLANE, XOR_PLANE), nullptr);
  EXPECT_EQ(pf_create_cursor(program(), 0, 0, 16, 2, nullptr, XOR_PLANE), nullptr);
}

TEST(Cursor, TheCursorInUseIsKeptUntilReplaced) {
  PF_HCURSOR arrow = pf_load_cursor(nullptr, PF_IDC_ARROW);
  PF_HCURSOR made = pf_create_cursor(program(), 0, 0, 16, 2, AND_PLANE, XOR_PLANE);
  // The cursor in use is shared by the whole program, so the test first sets a known one.
  pf_set_cursor(arrow);
  EXPECT_EQ(pf_set_cursor(made), arrow);
  EXPECT_EQ(pf_get_cursor(), made);
  EXPECT_FALSE(pf_destroy_cursor(made)) << "the cursor on screen stays";
  EXPECT_EQ(pf_set_cursor(pf_handle_cast<PF_HCURSOR>(0x999)), made) << "a bad handle changes nothing";
  EXPECT_EQ(pf_get_cursor(), made);
  // Only after another cursor has taken its place can the made one be destroyed.
  EXPECT_EQ(pf_set_cursor(arrow), made);
  EXPECT_TRUE(pf_destroy_cursor(made));
  EXPECT_EQ(pf_set_cursor(nullptr), arrow);
  EXPECT_EQ(pf_get_cursor(), nullptr);
}

TEST(Cursor, ResourceCursorsAreLoadedByNumber) {
  // A row of 32 pixels takes 4 bytes, and there are 32 rows.
  unsigned char and_plane[32 * 4], xor_plane[32 * 4];
  // AND bits of 1 with XOR bits of 0 are transparent throughout; the test looks at sharing, size
  // and hot spot, not at pixels.
  for (int i = 0; i < 32 * 4; i++) and_plane[i] = 0xFF, xor_plane[i] = 0;
  ASSERT_TRUE(pf_cursor_add_resource(100, 15, 15, 32, 32, and_plane, xor_plane));
  PF_HCURSOR move = pf_load_cursor(program(), 100);
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(pf_load_cursor(program(), 100), move);
  EXPECT_FALSE(pf_destroy_cursor(move)) << "a resource cursor is shared";
  PF_CURSOR_SHAPE shape;
  ASSERT_TRUE(pf_cursor_shape(move, &shape));
  EXPECT_EQ(shape.hot_x, 15);
  EXPECT_EQ(shape.bitmap.width(), 32);
}

}  // namespace
