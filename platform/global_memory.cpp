// Global memory blocks behind checked handles. Failures return null quietly, as the callers
// (the clipboard transfers) expect, and set the last error.
#include "platform/global_memory.h"

#include <cstdlib>
#include <cstring>

#include "platform/handle.h"

// Keeps each memory block as a heap record behind a checked handle, with its bytes in a separate
// allocation. Every later call first turns the handle back into the record through block_of, so a
// stale handle stops there with nothing touched. A held lock or clipboard ownership bars a resize,
// and ownership also bars pf_global_free.
const size_t PF_GLOBAL_MAX_BYTES = (size_t)256 << 20;

namespace {

struct GlobalBlock {
  unsigned char *bytes;  // never null, at least one byte, so a lock of size 0 still points somewhere
  // The size asked for, so it can be 0 while bytes holds one byte.
  size_t size;
  int locks;
  bool clipboard_owned;
};

GlobalBlock *block_of(PF_HGLOBAL block, const char *caller) {
  return (GlobalBlock *)pf_handle_object(pf_handle_value(block), pf_kind_bit(PF_KIND_GLOBAL), caller);
}

unsigned char *allocate_bytes(size_t bytes, bool zero) {
  size_t room = bytes ? bytes : 1;
  return (unsigned char *)(zero ? std::calloc(room, 1) : std::malloc(room));
}

// The handle leaves the table first, so it is refused from then on. The bytes go before the
// record, which holds the only pointer to them.
void release(PF_HGLOBAL handle, GlobalBlock *block, const char *caller) {
  pf_handle_free(pf_handle_value(handle), PF_KIND_GLOBAL, caller);
  std::free(block->bytes);
  delete block;
}

}  // namespace

PF_HGLOBAL pf_global_alloc(PF_UINT flags, size_t bytes) {
  if (bytes > PF_GLOBAL_MAX_BYTES) {
    pf_set_last_error(PF_ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  unsigned char *data = allocate_bytes(bytes, flags & PF_GMEM_ZEROINIT);
  if (!data) {
    pf_set_last_error(PF_ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  GlobalBlock *block = new GlobalBlock{data, bytes, 0, false};
  uintptr_t handle = pf_handle_new(PF_KIND_GLOBAL, block);
  // A full table has already set the last error, so only the two allocations need undoing.
  if (!handle) {
    std::free(data);
    delete block;
    return nullptr;
  }
  return pf_handle_cast<PF_HGLOBAL>(handle);
}

PF_HGLOBAL pf_global_re_alloc(PF_HGLOBAL handle, size_t bytes, PF_UINT flags) {
  GlobalBlock *block = block_of(handle, "GlobalReAlloc");
  if (!block) return nullptr;
  // Locks are tested first: a block both locked and clipboard-owned reports an invalid parameter.
  if (block->locks > 0 || block->clipboard_owned) {
    pf_set_last_error(block->locks > 0 ? (uint32_t)PF_ERROR_INVALID_PARAMETER : (uint32_t)PF_ERROR_ACCESS_DENIED);
    return nullptr;
  }
  if (bytes > PF_GLOBAL_MAX_BYTES) {
    pf_set_last_error(PF_ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // A failed realloc leaves the old bytes valid, so the record changes only after the null check.
  unsigned char *data = (unsigned char *)std::realloc(block->bytes, bytes ? bytes : 1);
  if (!data) {
    pf_set_last_error(PF_ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Needs the old size, so it runs before the update: growing 10 bytes to 16 clears offsets 10 to
  // 15.
  if ((flags & PF_GMEM_ZEROINIT) && bytes > block->size) std::memset(data + block->size, 0, bytes - block->size);
  block->bytes = data;
  block->size = bytes;
  return handle;
}

void *pf_global_lock(PF_HGLOBAL handle) {
  GlobalBlock *block = block_of(handle, "GlobalLock");
  if (!block) return nullptr;
  block->locks++;
  return block->bytes;
}

PF_BOOL pf_global_unlock(PF_HGLOBAL handle) {
  GlobalBlock *block = block_of(handle, "GlobalUnlock");
  if (!block) return 0;
  if (block->locks == 0) {
    pf_set_last_error(PF_ERROR_NOT_LOCKED);
    return 0;
  }
  block->locks--;
  if (block->locks == 0) pf_set_last_error(PF_ERROR_SUCCESS);
  // After two locks, the first unlock returns 1 and the second 0.
  return block->locks > 0;
}

size_t pf_global_size(PF_HGLOBAL handle) {
  GlobalBlock *block = block_of(handle, "GlobalSize");
  return block ? block->size : 0;
}

PF_HGLOBAL pf_global_free(PF_HGLOBAL handle) {
  GlobalBlock *block = block_of(handle, "GlobalFree");
  if (!block) return handle;
  // The clipboard frees what it was given; a free by the old owner would pull data from under it.
  if (block->clipboard_owned) {
    pf_set_last_error(PF_ERROR_ACCESS_DENIED);
    return handle;
  }
  release(handle, block, "GlobalFree");
  return nullptr;
}

// Only the flag changes; the handle and bytes stay as they are, and resizing is refused from then
// on.
int pf_global_give_to_clipboard(PF_HGLOBAL handle) {
  GlobalBlock *block = block_of(handle, "SetClipboardData");
  if (!block) return 0;
  if (block->clipboard_owned) {
    pf_set_last_error(PF_ERROR_ACCESS_DENIED);
    return 0;
  }
  block->clipboard_owned = true;
  return 1;
}

int pf_global_free_owned(PF_HGLOBAL handle) {
  GlobalBlock *block = block_of(handle, "clipboard");
  if (!block) return 0;
  release(handle, block, "clipboard");
  return 1;
}

// Takes no lock, so the pointer holds only until the block is resized or freed.
const unsigned char *pf_global_peek(PF_HGLOBAL handle, size_t *bytes) {
  GlobalBlock *block = block_of(handle, "clipboard");
  *bytes = block ? block->size : 0;
  return block ? block->bytes : nullptr;
}
