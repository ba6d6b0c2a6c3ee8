// Byte-order-aware fields on a bounded block: RSC files come in Motorola (Atari) and Intel
// order, so every 16- and 32-bit field is read and written through these, never by a cast.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Field order of a block: Intel (little-endian) or Motorola (big-endian).
enum RSC_ORDER : int { RSC_ORDER_INTEL = 0, RSC_ORDER_MOTOROLA = 1 };

// A read-only view of `size` bytes whose fields are in `order`.
struct RSC_BYTES {
  const unsigned char *data;
  uint64_t size;
  int order;
};

// A writable block of `size` bytes whose fields are in `order`.
struct RSC_WBYTES {
  unsigned char *data;
  uint64_t size;
  int order;
};

inline RSC_BYTES rsc_bytes(const void *data, uint64_t size, int order) {
  return RSC_BYTES{static_cast<const unsigned char *>(data), size, order};
}
inline RSC_WBYTES rsc_wbytes(void *data, uint64_t size, int order) {
  return RSC_WBYTES{static_cast<unsigned char *>(data), size, order};
}

// 1 when the `length` bytes at `offset` lie inside a block of `size` bytes; the test cannot
// overflow, whatever the two values are.
inline int rsc_range_ok(uint64_t size, uint64_t offset, uint64_t length) {
  return offset <= size && length <= size - offset;
}
inline int rsc_bytes_has(const RSC_BYTES *b, uint64_t offset, uint64_t length) {
  return rsc_range_ok(b->size, offset, length);
}
inline int rsc_wbytes_has(const RSC_WBYTES *b, uint64_t offset, uint64_t length) {
  return rsc_range_ok(b->size, offset, length);
}

// Raw access at a pointer the caller has checked.
inline uint16_t rsc_peek_u16(const unsigned char *p, int order) {
  return order == RSC_ORDER_MOTOROLA ? static_cast<uint16_t>((p[0] << 8) | p[1])
                                     : static_cast<uint16_t>((p[1] << 8) | p[0]);
}
inline uint32_t rsc_peek_u32(const unsigned char *p, int order) {
  if (order == RSC_ORDER_MOTOROLA)
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}
inline void rsc_poke_u16(unsigned char *p, int order, uint16_t v) {
  if (order == RSC_ORDER_MOTOROLA) {
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
  } else {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
  }
}
inline void rsc_poke_u32(unsigned char *p, int order, uint32_t v) {
  if (order == RSC_ORDER_MOTOROLA) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
  } else {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
  }
}
// Reverses the two bytes of a 16-bit word in place (bitmap words, the palette).
inline void rsc_flip_u16(unsigned char *p) {
  unsigned char t = p[0];
  p[0] = p[1];
  p[1] = t;
}
inline void rsc_flip_u32(unsigned char *p) {
  unsigned char t = p[0];
  p[0] = p[3];
  p[3] = t;
  t = p[1];
  p[1] = p[2];
  p[2] = t;
}

// Bounded getters: a field that does not lie wholly inside the block reads as 0. Callers that
// must tell a missing field from a 0 check with rsc_bytes_has first.
inline uint8_t rsc_get_u8(const RSC_BYTES *b, uint64_t offset) {
  return rsc_bytes_has(b, offset, 1) ? b->data[offset] : 0;
}
inline uint16_t rsc_get_u16(const RSC_BYTES *b, uint64_t offset) {
  return rsc_bytes_has(b, offset, 2) ? rsc_peek_u16(b->data + offset, b->order) : 0;
}
inline int16_t rsc_get_i16(const RSC_BYTES *b, uint64_t offset) { return static_cast<int16_t>(rsc_get_u16(b, offset)); }
inline uint32_t rsc_get_u32(const RSC_BYTES *b, uint64_t offset) {
  return rsc_bytes_has(b, offset, 4) ? rsc_peek_u32(b->data + offset, b->order) : 0;
}
inline int32_t rsc_get_i32(const RSC_BYTES *b, uint64_t offset) { return static_cast<int32_t>(rsc_get_u32(b, offset)); }

// Bounded putters: 1 when the field was written, 0 (and nothing written) when it does not fit.
inline int rsc_put_u8(RSC_WBYTES *b, uint64_t offset, uint8_t v) {
  if (!rsc_wbytes_has(b, offset, 1)) return 0;
  b->data[offset] = v;
  return 1;
}
inline int rsc_put_u16(RSC_WBYTES *b, uint64_t offset, uint16_t v) {
  if (!rsc_wbytes_has(b, offset, 2)) return 0;
  rsc_poke_u16(b->data + offset, b->order, v);
  return 1;
}
inline int rsc_put_u32(RSC_WBYTES *b, uint64_t offset, uint32_t v) {
  if (!rsc_wbytes_has(b, offset, 4)) return 0;
  rsc_poke_u32(b->data + offset, b->order, v);
  return 1;
}
inline uint16_t rsc_wget_u16(const RSC_WBYTES *b, uint64_t offset) {
  return rsc_wbytes_has(b, offset, 2) ? rsc_peek_u16(b->data + offset, b->order) : 0;
}
inline uint32_t rsc_wget_u32(const RSC_WBYTES *b, uint64_t offset) {
  return rsc_wbytes_has(b, offset, 4) ? rsc_peek_u32(b->data + offset, b->order) : 0;
}

// Length of the NUL-terminated text at `offset`, looking at most at `limit` bytes and never
// past the block; sets *terminated to 1 when a NUL was found inside that reach.
inline uint64_t rsc_text_length(const RSC_BYTES *b, uint64_t offset, uint64_t limit, int *terminated) {
  *terminated = 0;
  if (offset >= b->size) return 0;
  uint64_t reach = b->size - offset;
  if (limit < reach) reach = limit;
  const void *nul = std::memchr(b->data + offset, 0, static_cast<size_t>(reach));
  if (!nul) return reach;
  *terminated = 1;
  return static_cast<uint64_t>(static_cast<const unsigned char *>(nul) - (b->data + offset));
}
