// Heap allocation with one program-wide report of exhaustion: every block of the
// programs comes from here, so a failed allocation is reported in exactly one place.
#pragma once

#include <cstdint>

// Called instead of the standard report when an allocation fails: size and user word.
typedef void (*MEM_FAIL_HOOK)(int32_t size, int32_t user);

// A block of size bytes or null; a failure for a size other than 0 is reported first.
// A negative size is refused as a failure (it never reaches the C runtime).
void *mem_alloc(int32_t size);
// The same, cleared to zero.
void *mem_calloc(int32_t size);
// Releases a block of mem_alloc or mem_calloc; null is allowed.
void mem_free(void *block);
// The common failure report of the allocation functions: the installed hook, or a
// FATAL log line "not enough memory for %ld bytes".
void mem_fail(int32_t size);
// Installs the failure hook with its user word (null removes it); returns the previous hook.
MEM_FAIL_HOOK mem_set_fail_hook(MEM_FAIL_HOOK hook, int32_t user);
// The free memory in bytes: always the largest signed 32-bit number.
int32_t mem_available(void);
