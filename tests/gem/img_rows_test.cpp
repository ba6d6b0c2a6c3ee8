// Copying bitmap rows into bitmaps of another line length and row count.
#include "gem/objects/img_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A source of `planes` planes of rows x line bytes whose byte k of row r of plane p is
// p * 64 + r * 8 + k + 1 (never 0, so a zero byte in the result is padding).
std::vector<uint8_t> numbered(int line, int rows, int planes) {
  std::vector<uint8_t> bytes;
  for (int p = 0; p < planes; ++p)
    for (int r = 0; r < rows; ++r)
      for (int k = 0; k < line; ++k) bytes.push_back(static_cast<uint8_t>(p * 64 + r * 8 + k + 1));
  return bytes;
}

TEST(ImgCopyRows, CutsAndPadsLinesAndRowsPlaneByPlane) {
  struct Case {
    int dst_line, src_line, dst_rows, src_rows;
  };
  // clang-format off
  const Case cases[] = {
      {4, 2, 3, 3},  // wider: each line padded with zeros
      {2, 4, 3, 3},  // narrower: each line cut
      {2, 2, 5, 3},  // taller: the rows beyond the source are zero
      {2, 2, 2, 3},  // lower: the source rows beyond the destination are skipped
  };
  // clang-format on
  for (const Case &c : cases) {
    const int planes = 2;
    std::vector<uint8_t> source = numbered(c.src_line, c.src_rows, planes);
    std::vector<uint8_t> out(static_cast<size_t>(c.dst_line * c.dst_rows * planes), 0xEE);
    img_copy_rows(out.data(), source.data(), c.dst_line, c.src_line, c.dst_rows, c.src_rows, planes);
    for (int p = 0; p < planes; ++p)
      for (int r = 0; r < c.dst_rows; ++r)
        for (int k = 0; k < c.dst_line; ++k) {
          int expected = (r < c.src_rows && k < c.src_line) ? p * 64 + r * 8 + k + 1 : 0;
          EXPECT_EQ(out[static_cast<size_t>((p * c.dst_rows + r) * c.dst_line + k)], expected)
              << "plane " << p << " row " << r << " byte " << k << " (" << c.dst_line << "x" << c.dst_rows << " from "
              << c.src_line << "x" << c.src_rows << ")";
        }
  }
}

TEST(ImgCopyRows, ANullSourceGivesZeroPlanes) {
  std::vector<uint8_t> out(12, 0xEE);
  img_copy_rows(out.data(), nullptr, 2, 2, 3, 3, 2);
  for (uint8_t b : out) EXPECT_EQ(b, 0);
}

}  // namespace
