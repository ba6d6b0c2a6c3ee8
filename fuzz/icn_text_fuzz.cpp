// Fuzz target for the pixel editor's reader of icon text files: the first byte chooses the
// blocks read and the editor's plane count, the rest is the text, read into a buffer of 64 x 32
// pixels that has guard bytes around it. A text that reads must give a size inside the buffer,
// nothing may be written outside it, and what was read, written out again, must read back the
// same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/icons/icn_text.h"

namespace {

const int LINE = 8, ROWS = 32, GUARD = 64;
const uint8_t GUARD_BYTE = 0x5A;

struct BUFFER {
  std::vector<uint8_t> bytes;
  int planes;
  explicit BUFFER(int n) : bytes(GUARD + LINE * ROWS * (n + 1) + GUARD, GUARD_BYTE), planes(n) {}
  uint8_t *data() { return bytes.data() + GUARD; }
  uint8_t *mask() { return data() + LINE * ROWS * planes; }
  void check_guards() const {
    for (int i = 0; i < GUARD; ++i)
      if (bytes[i] != GUARD_BYTE || bytes[bytes.size() - 1 - i] != GUARD_BYTE) std::abort();
  }
};

int read_into(BUFFER &buffer, const uint8_t *text, size_t size, bool data, bool mask, int32_t *width, int32_t *height) {
  ICN_TARGET target = {
      data ? buffer.data() : nullptr, mask ? buffer.mask() : nullptr, LINE, ROWS, LINE * 8, buffer.planes};
  ICN_READER reader;
  icn_reader_init(&reader, text, size);
  return icn_parse(&reader, &target, width, height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  if (size < 1) return 0;
  const int plane_counts[4] = {1, 2, 4, 8};
  const int planes = plane_counts[input[0] & 3];
  const bool data = (input[0] & 4) == 0, mask = (input[0] & 8) != 0;
  BUFFER buffer(planes);
  std::memset(buffer.data(), 0, LINE * ROWS * (planes + 1));
  int32_t width = -1, height = -1;
  int result = read_into(buffer, input + 1, size - 1, data, mask, &width, &height);
  buffer.check_guards();
  if (result != ICN_READ_OK && result != ICN_READ_INVALID && result != ICN_READ_OTHER_PLANES) std::abort();
  if (result != ICN_READ_OK) return 0;
  if (width < 16 || width > LINE * 8 || width % 16 || height < 1 || height > ROWS) std::abort();
  if (!data || !mask) return 0;
  // Data and mask read: written out and read again, the same words.
  char *text = nullptr;
  size_t length = 0;
  FILE *stream = open_memstream(&text, &length);
  if (!stream) return 0;
  ICN_SOURCE source = {buffer.data(), buffer.mask(), width, height, LINE, LINE * ROWS, planes};
  icn_write_text(stream, &source);
  std::fclose(stream);
  BUFFER again(planes);
  std::memset(again.data(), 0, LINE * ROWS * (planes + 1));
  int32_t width2 = -1, height2 = -1;
  if (read_into(again, reinterpret_cast<const uint8_t *>(text), length, true, true, &width2, &height2) != ICN_READ_OK ||
      width2 != width || height2 != height)
    std::abort();
  for (int p = 0; p <= planes; ++p)
    for (int y = 0; y < height; ++y)
      if (std::memcmp(buffer.data() + (p * ROWS + y) * LINE, again.data() + (p * ROWS + y) * LINE, width / 8))
        std::abort();
  std::free(text);
  return 0;
}
