// Error codes of the file layer: the fixed table from Win32-style error numbers to the codes,
// and the table that turns POSIX errno values into those numbers, so every failure of the OS
// is named through the same table.
#include "support/errcode.h"

#include <cerrno>

namespace {

// Indexed by the Win32 error number 0..88.
// clang-format off
const int8_t win32_codes[89] = {
    0,   -10, -11, -12, -13, -14, -15, -18, -16, -18,   // 0..9
    -18, -18, -21, -21, -18, -19, -20, -25, -11, -30,   // 10..19
    -41, -24, -21, -40, -21, -29, -40, -40, -28, -40,   // 20..29
    -40, -40, -32, -36, -34, -15, -16, -40, -40, -40,   // 30..39
    -40, -40, -40, -40, -40, -40, -40, -40, -40, -40,   // 40..49
    -40, -24, -35, -12, -20, -41, -22, -40, -40, -18,   // 50..59
    -41, -24, -28, -70, -11, -14, -19, -11, -34, -24,   // 60..69
    -70, -14, -70, -40, -40, -40, -40, -40, -40, -40,   // 70..79
    -35, -40, -14, -40, -40, -40, -37, -21, -40,        // 80..88
};
// clang-format on

// Win32 error numbers used below.
enum {
  W_FILE_NOT_FOUND = 2,
  W_PATH_NOT_FOUND = 3,
  W_TOO_MANY_OPEN_FILES = 4,
  W_ACCESS_DENIED = 5,
  W_INVALID_HANDLE = 6,
  W_NOT_ENOUGH_MEMORY = 8,
  W_NOT_SAME_DEVICE = 17,
  W_WRITE_PROTECT = 19,
  W_SEEK = 25,
  W_GEN_FAILURE = 31,
  W_SHARING_VIOLATION = 32,
  W_LOCK_VIOLATION = 33,
  W_DEV_NOT_EXIST = 55,
  W_FILE_EXISTS = 80,
  W_INVALID_PARAMETER = 87,
  W_DISK_FULL = 112,
  W_BUSY = 170,
  W_BAD_EXE_FORMAT = 193,
  W_FILENAME_EXCED_RANGE = 206,
  W_FILE_TOO_LARGE = 223,
  W_DIR_NOT_EMPTY = 145,
};

struct ERRNO_ROW {
  int err;
  unsigned long win32;
};

const ERRNO_ROW errno_rows[] = {
    {0, 0},
    {ENOENT, W_FILE_NOT_FOUND},
    {ENOTDIR, W_PATH_NOT_FOUND},
    {ENAMETOOLONG, W_FILENAME_EXCED_RANGE},
    {EMFILE, W_TOO_MANY_OPEN_FILES},
    {ENFILE, W_TOO_MANY_OPEN_FILES},
    {EACCES, W_ACCESS_DENIED},
    {EPERM, W_ACCESS_DENIED},
    {EISDIR, W_ACCESS_DENIED},  // opening a folder as a file is refused as access denied
    {EBADF, W_INVALID_HANDLE},
    {ENOMEM, W_NOT_ENOUGH_MEMORY},
    {EXDEV, W_NOT_SAME_DEVICE},
    {EROFS, W_WRITE_PROTECT},
    {ESPIPE, W_SEEK},
    {EIO, W_GEN_FAILURE},
    {ETXTBSY, W_SHARING_VIOLATION},
    {EAGAIN, W_LOCK_VIOLATION},
    {ENODEV, W_DEV_NOT_EXIST},
    {ENXIO, W_DEV_NOT_EXIST},
    {EEXIST, W_FILE_EXISTS},
    {EINVAL, W_INVALID_PARAMETER},
    {ENOSPC, W_DISK_FULL},
    {EDQUOT, W_DISK_FULL},
    {EBUSY, W_BUSY},
    {ENOEXEC, W_BAD_EXE_FORMAT},
    {EFBIG, W_FILE_TOO_LARGE},
    {ENOTEMPTY, W_DIR_NOT_EMPTY},
};

}  // namespace

ERRCODE dos_error_from_win32(unsigned long win32_error) {
  uint16_t n = (uint16_t)win32_error;
  if (n > 88) return ERR_GENERAL;
  return win32_codes[n];
}

unsigned long errcode_win32_from_errno(int err) {
  for (const ERRNO_ROW &row : errno_rows)
    if (row.err == err) return row.win32;
  return W_GEN_FAILURE;
}

ERRCODE errcode_from_errno(int err) { return dos_error_from_win32(errcode_win32_from_errno(err)); }
