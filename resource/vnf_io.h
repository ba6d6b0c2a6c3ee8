// Name-file primitives: big-endian readers of the VNF name file and its rotating 16-bit
// header checksum, shared by the library's name-file reader and writer and by the dumper.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// The four bytes every name file starts with.
inline constexpr char VNF_MAGIC[4] = {'V', 'N', 'F', 'H'};
// The only version the writer produces, and the smallest header size a version-10 file has
// (330: the fixed fields, the two list ends, edition and checksum).
inline constexpr uint16_t VNF_VERSION = 10;
inline constexpr uint32_t VNF_HEADER_SIZE_V10 = 330;

// The running checksum. It is one program-wide value: reset it before the magic, then every
// checksummed read or write adds to it.
void vnf_sum_reset();
uint16_t vnf_sum_value();
// c = (c rotated left by one bit) + word, modulo 65536.
void vnf_sum_word(uint16_t word);
// Adds a byte text as big-endian byte pairs; an odd last byte is paired with 0.
void vnf_sum_bytes(const void *bytes, size_t count);

// Readers. Each returns 1 and stores the value when it was read whole, and 0 at the end of
// the file or on a short read; a value of 0 is an ordinary value, never the end mark.
int vnf_get_byte(FILE *file, uint8_t *value);
int vnf_get_word(FILE *file, uint16_t *value);              // not checksummed
int vnf_get_word_sum(FILE *file, uint16_t *value);          // checksummed
int vnf_get_long_sum(FILE *file, uint32_t *value);          // checksummed, high word first
int vnf_get_bytes(FILE *file, void *buffer, size_t count);  // not checksummed
// A word-length string (checksummed with its length word). Stores a new 0-terminated copy
// (mem_alloc) in *text, or null for the length 0; returns 0 on a short read or no memory.
int vnf_get_string(FILE *file, char **text);

// Whether a header of this version may have this stored size: version 0 and 1 take any
// size, 2 to 9 need their exact size, 10 more than 329, newer versions are not checked.
int vnf_header_size_valid(uint16_t version, uint32_t size);
// The exact header size of versions 1 to 9 (version 1: 262), or 0 for other versions.
uint32_t vnf_header_size_of(uint16_t version);
