// Heap allocation with one program-wide report of exhaustion. Small blocks (the nodes, records
// and texts of a document, by the hundred thousand in a large resource) come from slabs of
// blocks of one size, handed out and taken back in a few instructions; the C library's
// allocator took a fifth of the time of loading a large resource, and its per-block header
// and rounding a tenth of the memory. Larger blocks come from the C library.
#include "support/mem.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#include "support/log.h"

namespace {
MEM_FAIL_HOOK fail_hook = nullptr;
int32_t fail_user = 0;

// Under the sanitizers every block comes from the C library, so that they see each one.
#if defined(__SANITIZE_ADDRESS__)
#define MEM_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MEM_POOL 0
#endif
#endif
#ifndef MEM_POOL
#define MEM_POOL 1
#endif

#if MEM_POOL
// Blocks of up to SMALL_MAX bytes, in steps of GRAIN (which keeps every block aligned as the C
// library aligns its own). A slab holds blocks of one size; slabs are cut from regions mapped
// from the system and aligned to their size, so that the region of a block is found from its
// address alone.
constexpr size_t GRAIN = 16;
constexpr size_t SMALL_MAX = 256;
constexpr size_t CLASSES = SMALL_MAX / GRAIN;
constexpr size_t SLAB = size_t{64} << 10;
constexpr size_t REGION = size_t{4} << 20;
constexpr size_t SLABS_PER_REGION = REGION / SLAB;
constexpr size_t MAX_REGIONS = 1024;

struct REGION_INFO {
  uintptr_t base;
  size_t slabs_used;
  uint8_t slab_class[SLABS_PER_REGION];
};

struct FREE_BLOCK {
  FREE_BLOCK *next;
};

struct POOL {
  FREE_BLOCK *free[CLASSES];
  char *bump[CLASSES];  // the next block never handed out in the class's current slab
  char *end[CLASSES];
  REGION_INFO *regions[MAX_REGIONS];  // by base address
  size_t region_count;
  REGION_INFO *current;  // the region new slabs come from
};
POOL pool;

REGION_INFO *region_of(uintptr_t address) {
  uintptr_t base = address & ~(uintptr_t{REGION} - 1);
  size_t low = 0, high = pool.region_count;
  while (low < high) {
    size_t mid = (low + high) / 2;
    uintptr_t b = pool.regions[mid]->base;
    if (b == base) return pool.regions[mid];
    if (b < base)
      low = mid + 1;
    else
      high = mid;
  }
  return nullptr;
}

// A region straight from the system: its memory reads as zeros until written, so a cleared
// block cut from a fresh slab needs no clearing. Mapped at twice its size and cut to its own
// alignment.
void *map_region(void) {
  void *memory = mmap(nullptr, 2 * REGION, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  uintptr_t start = reinterpret_cast<uintptr_t>(memory);
  uintptr_t aligned = (start + REGION - 1) & ~(uintptr_t{REGION} - 1);
  if (aligned > start) munmap(memory, aligned - start);
  uintptr_t end = aligned + REGION;
  if (start + 2 * REGION > end) munmap(reinterpret_cast<void *>(end), start + 2 * REGION - end);
  return reinterpret_cast<void *>(aligned);
}

REGION_INFO *new_region(void) {
  if (pool.region_count == MAX_REGIONS) return nullptr;
  void *memory = map_region();
  if (!memory) return nullptr;
  REGION_INFO *info = static_cast<REGION_INFO *>(std::calloc(1, sizeof(REGION_INFO)));
  if (!info) {
    munmap(memory, REGION);
    return nullptr;
  }
  info->base = reinterpret_cast<uintptr_t>(memory);
  size_t at = pool.region_count;
  while (at > 0 && pool.regions[at - 1]->base > info->base) {
    pool.regions[at] = pool.regions[at - 1];
    at--;
  }
  pool.regions[at] = info;
  pool.region_count++;
  return info;
}

// A fresh slab for the class; 0 when no memory is left.
int new_slab(size_t cls) {
  if (!pool.current || pool.current->slabs_used == SLABS_PER_REGION) {
    pool.current = new_region();
    if (!pool.current) return 0;
  }
  REGION_INFO *r = pool.current;
  size_t slab = r->slabs_used++;
  r->slab_class[slab] = static_cast<uint8_t>(cls);
  pool.bump[cls] = reinterpret_cast<char *>(r->base + slab * SLAB);
  pool.end[cls] = pool.bump[cls] + SLAB;
  return 1;
}

// A block of the size's class; with `zero` it is cleared (a block never handed out is clear
// already).
void *small_alloc(size_t size, int zero) {
  size_t cls = size ? (size - 1) / GRAIN : 0;
  if (FREE_BLOCK *block = pool.free[cls]) {
    pool.free[cls] = block->next;
    if (zero) std::memset(block, 0, size);
    return block;
  }
  size_t block_size = (cls + 1) * GRAIN;
  if (!pool.bump[cls] || static_cast<size_t>(pool.end[cls] - pool.bump[cls]) < block_size) {
    if (!new_slab(cls)) return nullptr;
  }
  void *block = pool.bump[cls];
  pool.bump[cls] += block_size;
  return block;
}

// 1 when the block was one of the pool's (and is taken back).
int small_free(void *block) {
  if (pool.region_count == 0) return 0;
  uintptr_t address = reinterpret_cast<uintptr_t>(block);
  REGION_INFO *r = region_of(address);
  if (!r) return 0;
  size_t cls = r->slab_class[(address - r->base) / SLAB];
  FREE_BLOCK *f = static_cast<FREE_BLOCK *>(block);
  f->next = pool.free[cls];
  pool.free[cls] = f;
  return 1;
}
#endif

void *raw_alloc(size_t size) {
#if MEM_POOL
  if (size <= SMALL_MAX) return small_alloc(size, 0);
#endif
  return std::malloc(size);
}

}  // namespace

void *mem_alloc(int32_t size) {
  // A negative size would reach malloc as a huge unsigned request.
  if (size < 0) {
    mem_fail(size);
    return nullptr;
  }
  void *block = raw_alloc(static_cast<size_t>(size));
  if (!block && size != 0) mem_fail(size);
  return block;
}

void *mem_calloc(int32_t size) {
  if (size < 0) {
    mem_fail(size);
    return nullptr;
  }
#if MEM_POOL
  if (static_cast<size_t>(size) <= SMALL_MAX) {
    void *block = small_alloc(static_cast<size_t>(size), 1);
    if (!block) mem_fail(size);
    return block;
  }
#endif
  void *block = std::calloc(1, static_cast<size_t>(size));
  if (!block && size != 0) mem_fail(size);
  return block;
}

void mem_free(void *block) {
  if (!block) return;
#if MEM_POOL
  if (small_free(block)) return;
#endif
  std::free(block);
}

void mem_fail(int32_t size) {
  if (fail_hook) {
    fail_hook(size, fail_user);
    return;
  }
  log_printf(LOG_FATAL, "not enough memory for %ld bytes", static_cast<long>(size));
}

MEM_FAIL_HOOK mem_set_fail_hook(MEM_FAIL_HOOK hook, int32_t user) {
  MEM_FAIL_HOOK previous = fail_hook;
  fail_hook = hook;
  fail_user = user;
  return previous;
}

int32_t mem_available(void) { return 2147483647; }
