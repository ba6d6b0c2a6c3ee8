// Name-file primitives: big-endian readers of the VNF name file and its running header
// checksum. Kept apart from the reader so that the dumper links only these.
#include "resource/vnf_io.h"

#include "support/mem.h"

#include <cstring>

namespace {

uint16_t running_sum = 0;

}  // namespace

void vnf_sum_reset() { running_sum = 0; }

uint16_t vnf_sum_value() { return running_sum; }

void vnf_sum_word(uint16_t word) {
  uint16_t rotated = static_cast<uint16_t>((running_sum << 1) | (running_sum >> 15));
  running_sum = static_cast<uint16_t>(rotated + word);
}

void vnf_sum_bytes(const void *bytes, size_t count) {
  const uint8_t *p = static_cast<const uint8_t *>(bytes);
  for (size_t i = 0; i < count; i += 2) {
    uint16_t high = p[i];
    uint16_t low = i + 1 < count ? p[i + 1] : 0;
    vnf_sum_word(static_cast<uint16_t>((high << 8) | low));
  }
}

int vnf_get_bytes(FILE *file, void *buffer, size_t count) {
  if (count == 0) return 1;
  return std::fread(buffer, 1, count, file) == count ? 1 : 0;
}

// Bytes and words are read by the unlocked getc (the programs are single-threaded): a name
// file is mostly such small fields, and a locked call for each took longer than the rest.
int vnf_get_byte(FILE *file, uint8_t *value) {
  int c = getc_unlocked(file);
  if (c == EOF) return 0;
  *value = static_cast<uint8_t>(c);
  return 1;
}

int vnf_get_word(FILE *file, uint16_t *value) {
  int high = getc_unlocked(file);
  if (high == EOF) return 0;
  int low = getc_unlocked(file);
  if (low == EOF) return 0;
  *value = static_cast<uint16_t>((high << 8) | low);
  return 1;
}

int vnf_get_word_sum(FILE *file, uint16_t *value) {
  if (!vnf_get_word(file, value)) return 0;
  vnf_sum_word(*value);
  return 1;
}

int vnf_get_long_sum(FILE *file, uint32_t *value) {
  uint16_t high;
  uint16_t low;
  if (!vnf_get_word_sum(file, &high) || !vnf_get_word_sum(file, &low)) return 0;
  *value = (static_cast<uint32_t>(high) << 16) | low;
  return 1;
}

int vnf_get_string(FILE *file, char **text) {
  *text = nullptr;
  uint16_t length;
  if (!vnf_get_word_sum(file, &length)) return 0;
  if (length == 0) return 1;
  // The length is a 16-bit word, so the block is at most 64 KB whatever the file says.
  char *copy = static_cast<char *>(mem_alloc(static_cast<long>(length) + 1));
  if (!copy) return 0;
  if (!vnf_get_bytes(file, copy, length)) {
    mem_free(copy);
    return 0;
  }
  copy[length] = 0;
  vnf_sum_bytes(copy, length);
  *text = copy;
  return 1;
}

namespace {

struct HEADER_SIZE_ROW {
  uint16_t version;
  uint32_t size;
};

// Exact header sizes of the older versions; each added fields before the edition.
// clang-format off
constexpr HEADER_SIZE_ROW header_sizes[] = {
    {1, 262}, {2, 274}, {3, 274}, {4, 274}, {5, 274},
    {6, 276}, {7, 284}, {8, 292}, {9, 324},
};
// clang-format on

}  // namespace

uint32_t vnf_header_size_of(uint16_t version) {
  for (const HEADER_SIZE_ROW &row : header_sizes)
    if (row.version == version) return row.size;
  return 0;
}

int vnf_header_size_valid(uint16_t version, uint32_t size) {
  if (version <= 1) return 1;  // version 1 (and 0, read like it) never checked the stored size
  if (version < VNF_VERSION) return size == vnf_header_size_of(version) ? 1 : 0;
  if (version == VNF_VERSION) return size >= VNF_HEADER_SIZE_V10 ? 1 : 0;
  return 1;
}
