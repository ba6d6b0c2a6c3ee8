// Global memory blocks: the movable blocks that carry clipboard data between a program and the
// clipboard. A block is a checked handle, so a block freed or handed to the clipboard cannot
// be reached through an old handle; its bytes are reached only between lock and unlock.
#pragma once

#include <cstddef>

#include "platform/types.h"

typedef struct pf_global_tag *PF_HGLOBAL;

enum {
  PF_GMEM_FIXED = 0x0000,
  PF_GMEM_MOVEABLE = 0x0002,
  PF_GMEM_ZEROINIT = 0x0040,
  PF_GHND = PF_GMEM_MOVEABLE | PF_GMEM_ZEROINIT,
};

enum {
  PF_ERROR_NOT_LOCKED = 158,
};

// The largest block the layer hands out; a larger request fails with "not enough memory"
// instead of taking the machine's memory (clipboard data from outside passes through here).
extern const size_t PF_GLOBAL_MAX_BYTES;

// A new block of bytes (0 is allowed), zeroed with GMEM_ZEROINIT; null when refused.
PF_HGLOBAL pf_global_alloc(PF_UINT flags, size_t bytes);
// Gives the block a new size, keeping the bytes that fit (new bytes zeroed with
// GMEM_ZEROINIT). A locked block is not moved: the call fails, so no locked pointer dangles.
// Returns the same handle, or null when refused.
PF_HGLOBAL pf_global_re_alloc(PF_HGLOBAL block, size_t bytes, PF_UINT flags);
// The block's bytes, valid until the matching unlock; each lock counts. Null for a bad handle.
void *pf_global_lock(PF_HGLOBAL block);
// Undoes one lock. Non-zero while locks remain; 0 when the block is now unlocked (last error
// 0) or was not locked (last error PF_ERROR_NOT_LOCKED).
PF_BOOL pf_global_unlock(PF_HGLOBAL block);
// The block's size in bytes; 0 for a bad handle.
size_t pf_global_size(PF_HGLOBAL block);
// Frees a block the program owns: null on success, the handle itself when refused (a bad
// handle, or a block that belongs to the clipboard).
PF_HGLOBAL pf_global_free(PF_HGLOBAL block);

// For the clipboard: marks a block as owned by it (the program's own free is refused from
// then on; 0 when it is the clipboard's already) or frees a block it owns. Both return 0 for
// a bad handle.
int pf_global_give_to_clipboard(PF_HGLOBAL block);
int pf_global_free_owned(PF_HGLOBAL block);
// The bytes of a block without locking it, for the clipboard's own reading; null for a bad
// handle. *bytes gets the size.
const unsigned char *pf_global_peek(PF_HGLOBAL block, size_t *bytes);
