// Checked handle table: every window, menu, device context, drawing object, cursor and global
// memory block the layer hands out is an index with a generation count and a kind, so a stale handle (its
// object destroyed) or a foreign one (another kind, or a made-up value) fails the call and
// is logged instead of reaching freed memory.
#pragma once

#include "platform/types.h"

enum PF_HANDLE_KIND : uint8_t {
  PF_KIND_NONE = 0,
  PF_KIND_WINDOW,
  PF_KIND_MENU,
  PF_KIND_DC,
  PF_KIND_PEN,
  PF_KIND_BRUSH,
  PF_KIND_FONT,
  PF_KIND_BITMAP,
  PF_KIND_REGION,
  PF_KIND_PALETTE,
  PF_KIND_CURSOR,
  PF_KIND_GLOBAL,  // global memory blocks (clipboard data)
  PF_KIND_COUNT
};

// A mask of kinds for calls that take several (a drawing object may be any GDI kind).
inline uint32_t pf_kind_bit(PF_HANDLE_KIND kind) { return 1u << kind; }
extern const uint32_t PF_KINDS_GDI;  // pen, brush, font, bitmap, region, palette

// Enters an object; returns its handle value, or 0 when the table is full.
uintptr_t pf_handle_new(PF_HANDLE_KIND kind, void *object);
// The object behind a live handle of one of the kinds in the mask; null (with a log line
// naming the caller and the last error set) for 0, a stale or a foreign handle.
void *pf_handle_object(uintptr_t handle, uint32_t kinds, const char *caller);
// The kind of a live handle, PF_KIND_NONE for anything else. Logs nothing.
PF_HANDLE_KIND pf_handle_kind(uintptr_t handle);
// Removes a live handle; later uses of it fail. Returns 0 (logged) for a handle that is not
// live or not of the kind.
int pf_handle_free(uintptr_t handle, PF_HANDLE_KIND kind, const char *caller);
// Number of live handles of a kind (tests check that nothing leaks).
int pf_handle_count(PF_HANDLE_KIND kind);

// Typed views over the table, so callers need no casts.
template <typename HANDLE>
inline uintptr_t pf_handle_value(HANDLE handle) {
  return (uintptr_t)handle;
}
template <typename HANDLE>
inline HANDLE pf_handle_cast(uintptr_t value) {
  return (HANDLE)value;
}

// The last error of a failed call, per thread of the program (there is one), as the window
// system numbers them: 6 invalid handle, 1400 invalid window handle, 8 not enough memory...
enum {
  PF_ERROR_SUCCESS = 0,
  PF_ERROR_ACCESS_DENIED = 5,
  PF_ERROR_INVALID_HANDLE = 6,
  PF_ERROR_NOT_ENOUGH_MEMORY = 8,
  PF_ERROR_INVALID_PARAMETER = 87,
  PF_ERROR_CLASS_ALREADY_EXISTS = 1410,
  PF_ERROR_CLASS_DOES_NOT_EXIST = 1411,
  PF_ERROR_INVALID_WINDOW_HANDLE = 1400,
  PF_ERROR_INVALID_MENU_HANDLE = 1401,
  PF_ERROR_CANNOT_FIND_WND_CLASS = 1407,
  PF_ERROR_CLASS_HAS_WINDOWS = 1412,
};
uint32_t pf_get_last_error(void);
void pf_set_last_error(uint32_t code);
