// Cursors behind checked handles. System shapes and resource cursors are made once and
// shared; program-made cursors belong to whoever made them.
#include "platform/cursor.h"

#include <map>

#include "platform/handle.h"
#include "support/log.h"

namespace {

// The shared flag marks system and resource cursors, which the maps in CursorState keep handing
// out; pf_destroy_cursor refuses them for that reason.
struct Cursor {
  bool shared;
  PF_CURSOR_SHAPE shape;
};

// System and resource numbers have separate maps, so a resource may carry the number of a system
// shape without hiding it.
struct CursorState {
  std::map<uintptr_t, PF_HCURSOR> system;     // by shape number
  std::map<uintptr_t, PF_HCURSOR> resources;  // by resource number
  PF_HCURSOR current = nullptr;
};

CursorState &state() {
  // Made at first use and not deleted, so it can still be used while other static objects are torn
  // down at exit.
  static CursorState *the_state = new CursorState;
  return *the_state;
}

const uintptr_t SYSTEM_SHAPES[] = {PF_IDC_ARROW,    PF_IDC_WAIT,   PF_IDC_UPARROW, PF_IDC_SIZENWSE,
                                   PF_IDC_SIZENESW, PF_IDC_SIZEWE, PF_IDC_SIZENS};
const int MAX_SIZE = 256;

Cursor *cursor_of(PF_HCURSOR cursor, const char *caller) {
  return (Cursor *)pf_handle_object(pf_handle_value(cursor), pf_kind_bit(PF_KIND_CURSOR), caller);
}

// Takes over the record: when no handle can be had it is deleted here, so callers must not touch
// or delete it after a null result.
PF_HCURSOR enter(Cursor *cursor) {
  uintptr_t handle = pf_handle_new(PF_KIND_CURSOR, cursor);
  if (!handle) {
    delete cursor;
    return nullptr;
  }
  return pf_handle_cast<PF_HCURSOR>(handle);
}

// The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 of the row, shifted right
// by 5.
int plane_bit(const unsigned char *plane, int stride, int x, int y) {
  return (plane[y * stride + x / 8] >> (7 - x % 8)) & 1;
}

// The planes as the host's two images; false for sizes or planes that cannot be taken.
bool shape_from_planes(int hot_x, int hot_y, int width, int height, const void *and_plane, const void *xor_plane,
                       PF_CURSOR_SHAPE *shape) {
  if (width < 1 || height < 1 || width > MAX_SIZE || height > MAX_SIZE || !and_plane || !xor_plane) return false;
  // Rows are padded to whole 16-bit words: a width of 16 takes 2 bytes, a width of 17 takes 4.
  int stride = (width + 15) / 16 * 2;
  QImage bitmap(width, height, QImage::Format_Mono);
  QImage mask(width, height, QImage::Format_Mono);
  bitmap.fill(0);
  mask.fill(0);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      int and_bit = plane_bit((const unsigned char *)and_plane, stride, x, y);
      int xor_bit = plane_bit((const unsigned char *)xor_plane, stride, x, y);
      // The pair is recoded for the host: equal bits set the bitmap, and AND 0 sets the mask. AND
      // 1 with XOR 1 gives bitmap 1 and mask 0, which inverts; AND 1 with XOR 0 gives 0 and 0,
      // which is transparent.
      bitmap.setPixel(x, y, and_bit == xor_bit);
      mask.setPixel(x, y, !and_bit);
    }
  shape->system_shape = 0;
  shape->bitmap = bitmap;
  shape->mask = mask;
  // A hot spot outside the picture moves to the nearest edge and is not refused: 40 in a width of
  // 32 becomes 31.
  shape->hot_x = hot_x < 0 ? 0 : hot_x >= width ? width - 1 : hot_x;
  shape->hot_y = hot_y < 0 ? 0 : hot_y >= height ? height - 1 : hot_y;
  return true;
}

}  // namespace

PF_HCURSOR pf_load_cursor(PF_HINSTANCE instance, uintptr_t name) {
  CursorState &cursors = state();
  // Any non-null instance means the program's own resources. A number not added gives null there
  // without a log line or last error, unlike an unknown system shape.
  if (instance) {
    auto found = cursors.resources.find(name);
    return found == cursors.resources.end() ? nullptr : found->second;
  }
  bool known = false;
  for (uintptr_t shape : SYSTEM_SHAPES) known = known || shape == name;
  if (!known) {
    log_printf(LOG_TRACE, "LoadCursor: no system cursor %lu", (unsigned long)name);
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto found = cursors.system.find(name);
  if (found != cursors.system.end()) return found->second;
  // A system cursor carries only its number; the images stay empty because the host draws the
  // shape itself.
  PF_HCURSOR made = enter(new Cursor{true, {(int)name, QImage(), QImage(), 0, 0}});
  // Only a handle that was made is remembered, so a failed attempt is tried again at the next
  // call.
  if (made) cursors.system[name] = made;
  return made;
}

int pf_cursor_add_resource(uintptr_t name, int hot_x, int hot_y, int width, int height, const void *and_plane,
                           const void *xor_plane) {
  CursorState &cursors = state();
  // This comes before the planes are looked at, so a repeated number succeeds whatever planes come
  // with it, and handles already given out stay valid.
  if (cursors.resources.count(name)) return 1;
  Cursor *cursor = new Cursor{true, {}};
  if (!shape_from_planes(hot_x, hot_y, width, height, and_plane, xor_plane, &cursor->shape)) {
    delete cursor;
    return 0;
  }
  PF_HCURSOR made = enter(cursor);
  if (!made) return 0;
  cursors.resources[name] = made;
  return 1;
}

PF_HCURSOR pf_create_cursor(PF_HINSTANCE, int hot_x, int hot_y, int width, int height, const void *and_plane,
                            const void *xor_plane) {
  // Not shared, so the caller has to destroy it; the instance is ignored.
  Cursor *cursor = new Cursor{false, {}};
  if (!shape_from_planes(hot_x, hot_y, width, height, and_plane, xor_plane, &cursor->shape)) {
    delete cursor;
    log_printf(LOG_TRACE, "CreateCursor: planes of %d x %d refused", width, height);
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return enter(cursor);
}

PF_BOOL pf_destroy_cursor(PF_HCURSOR handle) {
  Cursor *cursor = cursor_of(handle, "DestroyCursor");
  if (!cursor) return 0;
  // The cursor in use must first be replaced through pf_set_cursor; then a program-made one can be
  // destroyed.
  if (cursor->shared || handle == state().current) {
    log_printf(LOG_TRACE, "DestroyCursor: a %s cursor stays", cursor->shared ? "shared" : "shown");
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The handle goes before the record, so it never leads to deleted memory.
  pf_handle_free(pf_handle_value(handle), PF_KIND_CURSOR, "DestroyCursor");
  delete cursor;
  return 1;
}

PF_HCURSOR pf_set_cursor(PF_HCURSOR cursor) {
  CursorState &cursors = state();
  PF_HCURSOR before = cursors.current;
  // A bad handle changes nothing, and the result is then the cursor still in use. Null passes,
  // since it means no cursor.
  if (cursor && !cursor_of(cursor, "SetCursor")) return before;
  cursors.current = cursor;
  return before;
}

PF_HCURSOR pf_get_cursor(void) {
  CursorState &cursors = state();
  // The cursor in use cannot be destroyed, but a stale value must never reach the host.
  if (cursors.current && pf_handle_kind(pf_handle_value(cursors.current)) != PF_KIND_CURSOR) cursors.current = nullptr;
  return cursors.current;
}

// The shape is copied out; QImage shares its pixels by reference count, so the copy stays valid
// after the cursor is destroyed.
int pf_cursor_shape(PF_HCURSOR handle, PF_CURSOR_SHAPE *shape) {
  Cursor *cursor = cursor_of(handle, "cursor shape");
  if (!cursor) return 0;
  *shape = cursor->shape;
  return 1;
}
