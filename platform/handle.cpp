// Checked handle table. A handle value packs the slot index (low 32 bits, plus one so that
// 0 is never a handle), the slot's generation (24 bits) and the kind (8 bits). Freed slots
// are reused oldest first, so a stale handle stays refused for as long as possible.
#include "platform/handle.h"

#include <cstddef>
#include <deque>
#include <vector>

#include "support/log.h"

const uint32_t PF_KINDS_GDI = (1u << PF_KIND_PEN) | (1u << PF_KIND_BRUSH) | (1u << PF_KIND_FONT) |
                              (1u << PF_KIND_BITMAP) | (1u << PF_KIND_REGION) | (1u << PF_KIND_PALETTE);

namespace {

struct HandleSlot {
  void *object = nullptr;
  uint32_t generation = 1;
  PF_HANDLE_KIND kind = PF_KIND_NONE;
};

struct HandleTable {
  std::vector<HandleSlot> slots;
  std::deque<uint32_t> free_slots;
  int live[PF_KIND_COUNT] = {};
};

// Made on first use and never destroyed, so handles stay checkable during static teardown.
HandleTable &table() {
  static HandleTable *the_table = new HandleTable;
  return *the_table;
}

const uint32_t GENERATION_MASK = 0xFFFFFF;
// A table larger than this means handles leak; refusing keeps a runaway loop from eating memory.
const size_t MAX_SLOTS = 1u << 22;

uint32_t last_error = 0;

uintptr_t pack(uint32_t index, uint32_t generation, PF_HANDLE_KIND kind) {
  return (uintptr_t)(index + 1) | ((uintptr_t)(generation & GENERATION_MASK) << 32) | ((uintptr_t)kind << 56);
}

// The live slot a value names, or null.
HandleSlot *slot_of(uintptr_t handle) {
  if (handle == 0) return nullptr;
  uint64_t value = handle;
  uint32_t index = (uint32_t)(value & 0xFFFFFFFF);
  if (index == 0) return nullptr;
  index -= 1;
  uint32_t generation = (uint32_t)((value >> 32) & GENERATION_MASK);
  PF_HANDLE_KIND kind = (PF_HANDLE_KIND)(value >> 56);
  HandleTable &handles = table();
  if (index >= handles.slots.size()) return nullptr;
  HandleSlot &slot = handles.slots[index];
  if (slot.kind == PF_KIND_NONE || slot.kind != kind || slot.generation != generation) return nullptr;
  return &slot;
}

const char *kind_name(PF_HANDLE_KIND kind) {
  static const char *const names[PF_KIND_COUNT] = {"none",   "window",  "menu",   "device context",
                                                   "pen",    "brush",   "font",   "bitmap",
                                                   "region", "palette", "cursor", "global memory"};
  return kind < PF_KIND_COUNT ? names[kind] : "unknown";
}

uint32_t error_for(uint32_t kinds) {
  if (kinds == pf_kind_bit(PF_KIND_WINDOW)) return PF_ERROR_INVALID_WINDOW_HANDLE;
  if (kinds == pf_kind_bit(PF_KIND_MENU)) return PF_ERROR_INVALID_MENU_HANDLE;
  return PF_ERROR_INVALID_HANDLE;
}

const char *wanted_name(uint32_t kinds) {
  if (kinds == PF_KINDS_GDI) return "drawing object";
  for (int kind = 1; kind < PF_KIND_COUNT; kind++)
    if (kinds == pf_kind_bit((PF_HANDLE_KIND)kind)) return kind_name((PF_HANDLE_KIND)kind);
  return "handle";
}

}  // namespace

uintptr_t pf_handle_new(PF_HANDLE_KIND kind, void *object) {
  if (kind == PF_KIND_NONE || kind >= PF_KIND_COUNT) return 0;
  HandleTable &handles = table();
  uint32_t index;
  if (!handles.free_slots.empty()) {
    index = handles.free_slots.front();
    handles.free_slots.pop_front();
  } else {
    if (handles.slots.size() >= MAX_SLOTS) {
      log_printf(LOG_ERROR, "handle table full: no new %s", kind_name(kind));
      pf_set_last_error(PF_ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    index = (uint32_t)handles.slots.size();
    handles.slots.emplace_back();
  }
  HandleSlot &slot = handles.slots[index];
  slot.object = object;
  slot.kind = kind;
  handles.live[kind]++;
  return pack(index, slot.generation, kind);
}

void *pf_handle_object(uintptr_t handle, uint32_t kinds, const char *caller) {
  HandleSlot *slot = slot_of(handle);
  if (slot && (pf_kind_bit(slot->kind) & kinds)) return slot->object;
  // A null handle is a normal "none" for many calls; only a non-zero bad value is worth a line.
  if (handle != 0)
    log_printf(LOG_ERROR, "%s: %s handle %#llx is %s", caller ? caller : "?", wanted_name(kinds),
               (unsigned long long)handle, slot ? "of another kind" : "not valid");
  pf_set_last_error(error_for(kinds));
  return nullptr;
}

PF_HANDLE_KIND pf_handle_kind(uintptr_t handle) {
  HandleSlot *slot = slot_of(handle);
  return slot ? slot->kind : PF_KIND_NONE;
}

int pf_handle_free(uintptr_t handle, PF_HANDLE_KIND kind, const char *caller) {
  if (!pf_handle_object(handle, pf_kind_bit(kind), caller)) return 0;
  HandleSlot *slot = slot_of(handle);
  HandleTable &handles = table();
  handles.live[slot->kind]--;
  slot->object = nullptr;
  slot->kind = PF_KIND_NONE;
  slot->generation = (slot->generation + 1) & GENERATION_MASK;
  if (slot->generation == 0) slot->generation = 1;
  handles.free_slots.push_back((uint32_t)(slot - handles.slots.data()));
  return 1;
}

int pf_handle_count(PF_HANDLE_KIND kind) { return kind < PF_KIND_COUNT ? table().live[kind] : 0; }

uint32_t pf_get_last_error(void) { return last_error; }
void pf_set_last_error(uint32_t code) { last_error = code; }
