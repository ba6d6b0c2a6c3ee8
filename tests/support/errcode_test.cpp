// Error codes: the fixed table of Win32-style numbers and the errno table in front of it.
#include "support/errcode.h"

#include <cerrno>

#include <gtest/gtest.h>

// Checks two table-driven mappings against literal codes: Win32 numbers go straight to
// dos_error_from_win32, errno values to errcode_from_errno. The loops stream the input number into
// the failure message, because EXPECT_EQ goes on with the next row after a mismatch. Between them
// a sweep over a range asks only that the result belongs to a set of codes.
TEST(ErrcodeTest, MapsWin32NumbersThroughTheFixedTable) {
  struct Case {
    unsigned long win32;
    int code;
  } cases[] = {
      {0, 0},    {1, -10},  {2, -11},  {3, -12},  {4, -13},  {5, -14},  {6, -15},   {7, -18},      {8, -16},
      {12, -21}, {15, -19}, {16, -20}, {17, -25}, {18, -11}, {19, -30}, {20, -41},  {21, -24},     {23, -40},
      {25, -29}, {28, -28}, {32, -32}, {33, -36}, {34, -34}, {35, -15}, {36, -16},  {37, -40},     {50, -40},
      {52, -35}, {53, -12}, {56, -22}, {59, -18}, {63, -70}, {65, -14}, {67, -11},  {72, -70},     {79, -40},
      {80, -35}, {82, -14}, {86, -37}, {87, -21}, {88, -40}, {89, -40}, {183, -40}, {0xFFFF, -40},
  };
  for (const Case &c : cases) EXPECT_EQ(dos_error_from_win32(c.win32), c.code) << "Win32 error " << c.win32;
}

TEST(ErrcodeTest, EveryTableRowIsADocumentedCode) {
  const int known[] = {0,   -10, -11, -12, -13, -14, -15, -16, -18, -19, -20, -21, -22,
                       -24, -25, -28, -29, -30, -32, -34, -35, -36, -37, -40, -41, -70};
  // The sweep also meets numbers that have no row in the exact table above, such as 9 and 13, so
  // membership in known is all it can ask.
  for (unsigned long n = 0; n <= 88; n++) {
    int code = dos_error_from_win32(n);
    bool found = false;
    for (int k : known) found = found || k == code;
    EXPECT_TRUE(found) << "Win32 error " << n << " gives the unknown code " << code;
  }
}

TEST(ErrcodeTest, MapsErrnoThroughTheWin32Table) {
  struct Case {
    int err;
    int code;
  } cases[] = {
      {0, 0},        {ENOENT, -11}, {ENOTDIR, -12},      {EMFILE, -13}, {EACCES, -14}, {EPERM, -14},
      {EISDIR, -14}, {EBADF, -15},  {ENOMEM, -16},       {EXDEV, -25},  {EROFS, -30},  {EEXIST, -35},
      {EINVAL, -21}, {ENOSPC, -40}, {ENAMETOOLONG, -40}, {EIO, -40},    {ELOOP, -40},
  };
  for (const Case &c : cases) EXPECT_EQ(errcode_from_errno(c.err), c.code) << "errno " << c.err;
}
