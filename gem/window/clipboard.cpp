// Clipboard transfers.
#include "gem/window/clipboard.h"

#include <cstring>

#include "gem/vdi/text_windows.h"
#include "gem/vdi/workstation.h"
#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "platform/global_memory.h"
#include "support/mem.h"

namespace {

// Carries data to and from the platform clipboard through one heap record that lasts from the
// opening call to clip_commit. A write gathers its chunks in a locked global block that grows as
// needed, and clip_commit trims it and hands it over. A read passes the data to its callback
// before returning, and its record then only holds the clipboard open. Each non-null record
// therefore needs one clip_commit, which ends in this function.
void close_and_free(CLIP_XFER *transfer) {
  pf_close_clipboard();
  mem_free(transfer);
}

}  // namespace

int clip_format_of(int kind) {
  switch (kind) {
    case 2: return 3;
    case 3: return 8;
    case 4: return 12;
    default: return 1;
  }
}

uint32_t clip_grown_capacity(uint32_t capacity, uint32_t length, uint32_t n, uint32_t extra) {
  const uint64_t needed = uint64_t{length} + n + extra + 1;
  if (needed <= capacity) return capacity;
  // The spare 1024 bytes let small appends share a block: a first chunk of 10 bytes with a
  // carriage return needs 12 and gets 1034.
  uint64_t grown = uint64_t{capacity} + n + 1024;
  if (grown < needed) grown = (uint64_t{length} + n + extra + 1024) / 1024 * 1024;
  return grown > UINT32_MAX ? 0 : static_cast<uint32_t>(grown);
}

int clip_needs_cr(int kind, const char *bytes, uint32_t n) {
  return kind == CLIP_TEXT && n > 0 && bytes[n - 1] == '\n';
}

uint32_t clip_read_length(int kind, const char *data, uint32_t size) {
  if (size <= 1) return 0;
  uint32_t n = size - 1;
  if (kind != CLIP_TEXT) return n;
  const void *zero = std::memchr(data, 0, n);
  return zero ? static_cast<uint32_t>(static_cast<const char *>(zero) - data) : n;
}

CLIP_XFER *clip_open_write(WORKSTATION *ws, int kind, int append) {
  if (!pf_open_clipboard(ws->window)) return nullptr;
  if (!append) pf_empty_clipboard();
  auto *transfer = static_cast<CLIP_XFER *>(mem_calloc(sizeof(CLIP_XFER)));
  if (!transfer) {
    pf_close_clipboard();
    return nullptr;
  }
  transfer->kind = static_cast<int16_t>(kind);
  transfer->format = clip_format_of(kind);
  transfer->writing = 1;
  transfer->ws = ws;
  return transfer;
}

int clip_append(CLIP_XFER *transfer, const char *bytes, uint32_t n) {
  // A record from clip_read has writing 0 and is refused, since its memory belongs to the
  // clipboard.
  if (!transfer || !transfer->writing) return 0;
  const uint32_t extra = clip_needs_cr(transfer->kind, bytes, n) ? 1 : 0;
  const uint32_t capacity = clip_grown_capacity(transfer->capacity, transfer->length, n, extra);
  if (capacity == 0) return 0;
  if (capacity != transfer->capacity) {
    PF_HGLOBAL memory = pf_global_alloc(PF_GMEM_MOVEABLE, capacity);
    char *locked = memory ? static_cast<char *>(pf_global_lock(memory)) : nullptr;
    if (!locked) {
      if (memory) pf_global_free(memory);
      return 0;
    }
    // The old block is released only after its bytes are copied, so a failed allocation above
    // leaves the earlier text intact.
    if (transfer->memory) {
      std::memcpy(locked, transfer->locked, transfer->length);
      pf_global_unlock(transfer->memory);
      pf_global_free(transfer->memory);
    }
    transfer->memory = memory;
    transfer->locked = locked;
    transfer->capacity = capacity;
  }
  char *end = transfer->locked + transfer->length;
  std::memcpy(end, bytes, n);
  // Converting the copy in place leaves the caller's bytes unchanged.
  if (transfer->kind == CLIP_TEXT) text_to_windows(end, end, n);
  transfer->length += n;
  if (extra) {
    // The line feed moves one byte on to make room: "ab" and a line feed become four bytes, and
    // length grows by 4.
    end[n - 1] = '\r';
    end[n] = '\n';
    ++transfer->length;
  }
  return 1;
}

void clip_commit(CLIP_XFER *transfer) {
  if (!transfer) return;
  if (transfer->writing && transfer->memory) {
    // There is room for this byte because clip_grown_capacity counts one more than the data in
    // every append.
    transfer->locked[transfer->length] = '\0';
    pf_global_unlock(transfer->memory);
    PF_HGLOBAL memory = pf_global_re_alloc(transfer->memory, transfer->length + 1, PF_GMEM_MOVEABLE);
    if (!memory) memory = transfer->memory;  // a block that cannot shrink keeps its size
    // A block the clipboard refuses is still the program's: freed, not leaked.
    if (!pf_set_clipboard_data(static_cast<PF_UINT>(transfer->format), memory)) pf_global_free(memory);
  }
  close_and_free(transfer);
}

CLIP_XFER *clip_read(WORKSTATION *ws, int kind, CLIP_READER reader, void *user) {
  const int format = clip_format_of(kind);
  // Asked before opening, so a missing format leaves nothing to close.
  if (!pf_is_clipboard_format_available(static_cast<PF_UINT>(format))) return nullptr;
  if (!pf_open_clipboard(ws->window)) return nullptr;
  auto *transfer = static_cast<CLIP_XFER *>(mem_calloc(sizeof(CLIP_XFER)));
  if (!transfer) {
    pf_close_clipboard();
    return nullptr;
  }
  transfer->kind = static_cast<int16_t>(kind);
  transfer->format = format;
  transfer->ws = ws;
  transfer->memory = pf_get_clipboard_data(static_cast<PF_UINT>(format));
  const char *data = transfer->memory ? static_cast<const char *>(pf_global_lock(transfer->memory)) : nullptr;
  if (!data) {
    close_and_free(transfer);
    return nullptr;
  }
  const size_t size = pf_global_size(transfer->memory);
  // The block's size can exceed what the writer asked for, so text is cut at its first zero byte.
  const uint32_t n = clip_read_length(kind, data, size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size));
  // A block of one byte or none skips the reader, yet the caller still gets a record to commit.
  if (size > 1) {
    if (kind != CLIP_TEXT) {
      reader(data, n, user);
    } else {
      // The text is converted in a copy: converting the clipboard's own block there and back
      // would lose every character the OEM set lacks.
      char *copy = n < INT32_MAX ? static_cast<char *>(mem_alloc(static_cast<int32_t>(n + 1))) : nullptr;
      if (copy) {
        std::memcpy(copy, data, n);
        copy[n] = '\0';
        pf_char_to_oem_buff(copy, copy, n);
        reader(copy, n, user);
        mem_free(copy);
      }
    }
  }
  // The block is unlocked but not freed, as it stays the clipboard's; the data pointer given to
  // the reader is valid only during its call.
  pf_global_unlock(transfer->memory);
  return transfer;
}
