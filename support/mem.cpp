// Heap allocation with one program-wide report of exhaustion.
#include "support/mem.h"

#include <cstdlib>

#include "support/log.h"

namespace {
MEM_FAIL_HOOK fail_hook = nullptr;
int32_t fail_user = 0;
}  // namespace

void *mem_alloc(int32_t size) {
  // A negative size would reach malloc as a huge unsigned request.
  if (size < 0) {
    mem_fail(size);
    return nullptr;
  }
  void *block = std::malloc(static_cast<size_t>(size));
  if (!block && size != 0) mem_fail(size);
  return block;
}

void *mem_calloc(int32_t size) {
  if (size < 0) {
    mem_fail(size);
    return nullptr;
  }
  void *block = std::calloc(1, static_cast<size_t>(size));
  if (!block && size != 0) mem_fail(size);
  return block;
}

void mem_free(void *block) { std::free(block); }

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
