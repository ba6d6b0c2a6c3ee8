// The pixels of the pixel editor: the colour maps both ways, single pixels of planar buffers,
// the conversion of bitmaps between plane counts, and the flood fill against a plain recursive
// fill, also on the largest buffers with a small thread stack.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstring>
#include <random>
#include <vector>

#include "editor/icons/iconed_pixels.h"

namespace {

// One row of the table: the colour index and the pixel value it is stored as. Index 1 has all bits
// set, so it is 1, 3, 15 or 255 depending on the planes, and the last index takes the value that
// index 15 or its like would otherwise have left free.
struct MAP_CASE {
  int planes, index, pixel;
};
// clang-format off
const MAP_CASE map_cases[] = {
    {1, 0, 0},   {1, 1, 1},    {1, 7, 1},
    {2, 0, 0},   {2, 1, 3},    {2, 2, 1},    {2, 3, 2},
    {4, 0, 0},   {4, 1, 15},   {4, 2, 1},    {4, 15, 13},
    {8, 0, 0},   {8, 1, 255},  {8, 255, 15}, {8, 100, 100}, {8, 2, 1}, {8, 15, 13},
};
// clang-format on

TEST(IconedPixels, ColourIndexesMapToPixelValuesAndBack) {
  for (const MAP_CASE &c : map_cases) {
    EXPECT_EQ(iconed_pixel_value(c.index, c.planes), c.pixel) << c.planes << " planes, index " << c.index;
    // One plane stores any index but 0 as 1, so index 7 cannot be had back from its pixel. The way
    // back is checked only where it is unique.
    if (c.planes > 1 || c.index <= 1)
      EXPECT_EQ(iconed_colour_index(c.pixel, c.planes), c.index) << c.planes << " planes, pixel " << c.pixel;
  }
  // Beyond the table, each index of each depth goes there and back, 256 of them at 8 planes. Two
  // indexes sharing a pixel value would show up here.
  for (int planes : {1, 2, 4, 8}) {
    EXPECT_EQ(iconed_colour_index(0, planes), 0) << "pixel 0 shows index 0 at " << planes << " planes";
    for (int index = 0; index < (1 << planes); ++index)
      EXPECT_EQ(iconed_colour_index(iconed_pixel_value(index, planes), planes), index)
          << "the maps are inverse at " << planes << " planes, index " << index;
  }
  EXPECT_EQ(iconed_colour_index(1, 1), 1) << "a set pixel of one plane shows index 1";
}

// A buffer of width x height pixels of some planes, plane after plane.
struct BUFFER {
  std::vector<uint8_t> bytes;
  ICONED_PLANES planes;
  // The planes lie one after another, each of height rows of iconed_row_bytes(width) bytes. The
  // view in planes points into the vector, so it has to be set anew whenever the bytes move to
  // other storage.
  BUFFER(int width, int height, int n) {
    int32_t line = iconed_row_bytes(width);
    bytes.assign(static_cast<size_t>(line) * height * n, 0);
    planes = ICONED_PLANES{bytes.data(), line, line * height, n};
  }
};

TEST(IconedPixels, PixelsAreWrittenThroughTheMapInEveryPlane) {
  BUFFER b(32, 4, 4);
  iconed_put_pixel(&b.planes, 9, 2, 1);  // black: pixel value 15
  // A plane is 4 rows of 4 bytes, so 16. Row 2 starts at byte 8, and x = 9 is in the second byte
  // of the row, at 0x80 >> 1 = 0x40.
  for (int p = 0; p < 4; ++p) EXPECT_EQ(b.bytes[p * 16 + 2 * 4 + 1], 0x40) << "bit 6 of byte 1 in plane " << p;
  EXPECT_EQ(iconed_get_pixel(&b.planes, 9, 2), 1);
  // With several planes the colour passed, 5, plays no part: 15 flips to 0 and back to 15, which
  // is index 1.
  EXPECT_EQ(iconed_invert_pixel(&b.planes, 9, 2, 5), 0) << "all bits flipped: value 0";
  EXPECT_EQ(iconed_invert_pixel(&b.planes, 9, 2, 5), 1);
  iconed_clear_pixel(&b.planes, 9, 2);
  EXPECT_EQ(iconed_get_pixel(&b.planes, 9, 2), 0);
  BUFFER mono(16, 1, 1);
  iconed_put_pixel(&mono.planes, 0, 0, 9);
  EXPECT_EQ(mono.bytes[0], 0x80) << "any index but 0 sets a pixel of one plane";
  // One plane cannot hold the colour 9, so the caller's colour is returned for a set pixel and 0
  // for a clear one.
  EXPECT_EQ(iconed_invert_pixel(&mono.planes, 0, 0, 9), 0);
  EXPECT_EQ(iconed_invert_pixel(&mono.planes, 0, 0, 9), 9) << "a set pixel of one plane shows the colour passed";
}

TEST(IconedPixels, ConvertingToFewerPlanesKeepsTheLowColoursAndFoldsTheRest) {
  BUFFER from(16, 1, 8), to(16, 1, 4);
  const int indexes[16] = {0, 1, 2, 7, 15, 16, 17, 100, 200, 255, 31, 3, 4, 5, 6, 8};
  for (int x = 0; x < 16; ++x) iconed_put_pixel(&from.planes, x, 0, indexes[x]);
  // The target comes first, in the buffers and in the plane counts. Only the low four bits of an
  // index survive: 16 becomes 0, 100 becomes 4, 200 becomes 8 and 255 becomes 15.
  img_convert_planes(to.bytes.data(), from.bytes.data(), 4, 8, 16, 1, 0);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(iconed_get_pixel(&to.planes, x, 0), indexes[x] & 15) << "index " << indexes[x];
}

TEST(IconedPixels, OnePlaneBecomesTheGivenColourInMorePlanes) {
  BUFFER from(16, 2, 1), to(16, 2, 4);
  iconed_put_pixel(&from.planes, 3, 1, 1);
  // The last argument is the colour for set pixels, here 6. Clear pixels stay at index 0.
  img_convert_planes(to.bytes.data(), from.bytes.data(), 4, 1, 16, 2, 6);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(iconed_get_pixel(&to.planes, x, y), x == 3 && y == 1 ? 6 : 0) << x << "," << y;
}

// The scan-line fill as it is written down: each run filled, then every pixel above and below
// that has the old colour filled from there.
void recursive_fill(const ICONED_PLANES *p, uint8_t *mask, int width, int height, int x, int y, int old, int fresh) {
  // This test also ends the recursion: a painted pixel no longer has the old colour. It holds only
  // if fresh differs from old.
  if (x < 0 || y < 0 || x >= width || y >= height || iconed_get_pixel(p, x, y) != old) return;
  int left = x, right = x;
  // The run to the left begins with x itself and stops one pixel too far, which the step after the
  // loop takes back.
  while (left >= 0 && iconed_get_pixel(p, left, y) == old) {
    iconed_put_pixel(p, left, y, fresh);
    if (mask) iconed_set_bit(mask, p->line_bytes, left, y, 1);
    --left;
  }
  ++left;
  // Pixel x is painted already, so the run to the right starts beside it; right stays at x if
  // there is nothing to paint.
  for (int r = x + 1; r < width && iconed_get_pixel(p, r, y) == old; ++r) {
    iconed_put_pixel(p, r, y, fresh);
    if (mask) iconed_set_bit(mask, p->line_bytes, r, y, 1);
    right = r;
  }
  // The colour is read anew for each pixel of the run, because the fill from one neighbour may
  // have painted the next ones as well.
  for (int i = left; i <= right; ++i) {
    if (y > 0 && iconed_get_pixel(p, i, y - 1) == old) recursive_fill(p, mask, width, height, i, y - 1, old, fresh);
    if (y + 1 < height && iconed_get_pixel(p, i, y + 1) == old)
      recursive_fill(p, mask, width, height, i, y + 1, old, fresh);
  }
}

TEST(IconedPixels, TheFillFillsWhatTheRecursiveFillFills) {
  // The fixed seed gives the same images in each run, so a round that fails can be repeated.
  std::mt19937 random(37);
  for (int round = 0; round < 40; ++round) {
    int planes = (round % 4 == 0) ? 1 : (round % 4 == 1) ? 2 : (round % 4 == 2) ? 4 : 8;
    int colours = planes == 1 ? 2 : 3;  // few colours make large connected areas
    BUFFER a(64, 64, planes), b(64, 64, planes);
    std::vector<uint8_t> mask_a(8 * 64), mask_b(8 * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) iconed_put_pixel(&a.planes, x, y, static_cast<int>(random() % colours));
    b.bytes = a.bytes;
    // The view is taken again after the vector was assigned, so that b is sure to be filled in its
    // own bytes.
    b.planes.data = b.bytes.data();
    int x = static_cast<int>(random() % 64), y = static_cast<int>(random() % 64);
    // The new colour must differ from the old one or the recursive fill would not end. The pixels
    // are 0 to 2, or 0 and 1 in one plane, so 3, 5 to 7 and the opposite value are all free.
    int old = iconed_get_pixel(&a.planes, x, y), fresh = planes == 1 ? !old : planes == 2 ? 3 : 5 + round % 3;
    img_flood_fill(&a.planes, mask_a.data(), 64, 64, x, y, old, fresh);
    recursive_fill(&b.planes, mask_b.data(), 64, 64, x, y, old, fresh);
    ASSERT_EQ(a.bytes, b.bytes) << "round " << round << " at " << x << "," << y;
    ASSERT_EQ(mask_a, mask_b) << "round " << round;
  }
}

TEST(IconedPixels, NothingIsFilledFromAnotherColourOrWithTheSameColour) {
  BUFFER b(16, 4, 1);
  iconed_put_pixel(&b.planes, 2, 2, 1);
  std::vector<uint8_t> before = b.bytes;
  // The result is the number of pixels filled, and it is 0 in each of these cases. The comparison
  // at the end shows that nothing was written either.
  EXPECT_EQ(img_flood_fill(&b.planes, nullptr, 16, 4, 2, 2, 0, 1), 0) << "the pixel is not of the old colour";
  EXPECT_EQ(img_flood_fill(&b.planes, nullptr, 16, 4, 0, 0, 0, 0), 0) << "old and new the same";
  EXPECT_EQ(img_flood_fill(&b.planes, nullptr, 16, 4, 16, 0, 0, 1), 0) << "outside the image";
  EXPECT_EQ(b.bytes, before);
}

// A serpentine: walls from alternate sides, so the one path visits every row, a run at a time.
struct SERPENT {
  // The size goes into the thread and the count comes back through the same struct.
  int size;
  int64_t filled;
};

void *fill_serpent(void *data) {
  SERPENT *serpent = static_cast<SERPENT *>(data);
  int n = serpent->size;
  BUFFER b(n, n, 1);
  // Walls stand on the odd rows. Row 1 is open at the right end, row 3 at the left, and so on in
  // turn, so the fill has to cross each free row completely to reach the next one.
  for (int y = 1; y < n; y += 2)
    for (int x = 0; x < n; ++x)
      if ((y / 2) % 2 ? x != 0 : x != n - 1) iconed_put_pixel(&b.planes, x, y, 1);
  serpent->filled = img_flood_fill(&b.planes, nullptr, n, n, 0, 0, 0, 1);
  return nullptr;
}

TEST(IconedPixels, ASerpentineFillOfALargeImageRunsOnASmallStack) {
  SERPENT serpent = {4096, 0};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // A fill that recursed once per row would go 4096 levels deep and have only 64 bytes of this
  // stack for each, so it has to keep its pending runs elsewhere.
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, fill_serpent, &serpent), 0);
  // The struct lives on this function's stack. The join keeps it alive for the thread and makes
  // the count complete before it is read.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  // Every free pixel: the rows between the walls and the one gap of each wall.
  EXPECT_EQ(serpent.filled, 4096LL * 2048 + 2048);
}

}  // namespace
