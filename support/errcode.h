// The file layer's error codes: every OS failure of the path, file, folder and file-slot layers
// is reported as one of these negative numbers, chosen through a fixed table of Win32-style
// error numbers so that every layer names the same failure the same way.
#pragma once
#include <cstdint>

// 0 (or, for the slot layer, a non-negative slot number) is success; negative is an error.
typedef int16_t ERRCODE;

enum {
  ERR_OK = 0,
  ERR_INVALID_FUNCTION = -10,
  ERR_FILE_NOT_FOUND = -11,
  ERR_PATH_NOT_FOUND = -12,
  ERR_TOO_MANY_OPEN = -13,
  ERR_ACCESS_DENIED = -14,
  ERR_INVALID_HANDLE = -15,
  ERR_NO_MEMORY = -16,
  ERR_BAD_BLOCK = -18,
  ERR_INVALID_DRIVE = -19,
  ERR_CURRENT_DIR = -20,
  ERR_INVALID_ARG = -21,
  ERR_TOO_MANY_CMDS = -22,
  ERR_NOT_READY = -24,
  ERR_NOT_SAME_DEVICE = -25,
  ERR_NO_FREE_SLOT = -26,
  ERR_OUT_OF_PAPER = -28,
  ERR_SEEK = -29,
  ERR_WRITE_PROTECT = -30,
  ERR_SHARING = -32,
  ERR_WRONG_DISK = -34,
  ERR_FILE_EXISTS = -35,
  ERR_LOCK = -36,
  ERR_PASSWORD = -37,
  ERR_GENERAL = -40,
  ERR_NO_DEVICE = -41,
  ERR_PAUSED = -70,
};

// The code of a Win32 error number 0..88; every number above 88 (as unsigned 16 bits) gives -40.
ERRCODE dos_error_from_win32(unsigned long win32_error);

// The Win32 error number that stands for a POSIX errno value (31, a general failure, for any
// errno without a counterpart).
unsigned long errcode_win32_from_errno(int err);

// dos_error_from_win32(errcode_win32_from_errno(err)).
ERRCODE errcode_from_errno(int err);
