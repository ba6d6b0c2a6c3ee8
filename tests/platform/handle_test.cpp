// The checked handle table: live handles give their objects back; stale, foreign and made-up
// values are refused with the window system's error codes instead of reaching freed memory.
#include "platform/handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Registers the addresses of local variables as handles and checks what the table answers for good
// and bad values. A lookup takes a mask of accepted kinds, while a free names one kind. Freeing a
// handle gives up the table entry only; the objects here live on the stack.
TEST(HandleTable, LiveHandleGivesItsObjectAndKind) {
  int object = 7;
  uintptr_t handle = pf_handle_new(PF_KIND_MENU, &object);
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(pf_handle_object(handle, pf_kind_bit(PF_KIND_MENU), "test"), &object);
  EXPECT_EQ(pf_handle_kind(handle), PF_KIND_MENU);
  EXPECT_EQ(pf_handle_free(handle, PF_KIND_MENU, "test"), 1);
}

TEST(HandleTable, StaleHandleIsRefusedEvenWhenItsSlotIsReused) {
  int first = 1, second = 2;
  uintptr_t stale = pf_handle_new(PF_KIND_WINDOW, &first);
  ASSERT_EQ(pf_handle_free(stale, PF_KIND_WINDOW, "test"), 1);
  // Reuse every slot that is free so the stale one's slot certainly holds a new object.
  std::vector<uintptr_t> fresh;
  for (int i = 0; i < 64; i++) fresh.push_back(pf_handle_new(PF_KIND_WINDOW, &second));
  // Cleared so that the error read below can only come from the refused lookup.
  pf_set_last_error(0);
  EXPECT_EQ(pf_handle_object(stale, pf_kind_bit(PF_KIND_WINDOW), "test"), nullptr);
  EXPECT_EQ(pf_get_last_error(), (uint32_t)PF_ERROR_INVALID_WINDOW_HANDLE);
  // Refusing here protects the slot's new holder: had the stale value released it, one of the 64
  // frees that follow would not return 1.
  EXPECT_EQ(pf_handle_free(stale, PF_KIND_WINDOW, "test"), 0);
  for (uintptr_t handle : fresh) EXPECT_EQ(pf_handle_free(handle, PF_KIND_WINDOW, "test"), 1);
}

struct RefusedCase {
  const char *what;
  uintptr_t value;
  // A mask of accepted kinds, built from pf_kind_bit() or a ready group such as PF_KINDS_GDI.
  uint32_t kinds;
  // Depends on the kind asked for, not on what the value is: the same pen gives the window error,
  // the menu error or the general one.
  uint32_t error;
};

TEST(HandleTable, ForeignAndMadeUpValuesAreRefused) {
  int object = 3;
  uintptr_t pen = pf_handle_new(PF_KIND_PEN, &object);
  // clang-format off
  const RefusedCase cases[] = {
      {"a pen used as a window", pen, pf_kind_bit(PF_KIND_WINDOW), PF_ERROR_INVALID_WINDOW_HANDLE},
      {"a pen used as a menu", pen, pf_kind_bit(PF_KIND_MENU), PF_ERROR_INVALID_MENU_HANDLE},
      {"a pen used as a brush", pen, pf_kind_bit(PF_KIND_BRUSH), PF_ERROR_INVALID_HANDLE},
      {"a made-up value", 0x12345678u, PF_KINDS_GDI, PF_ERROR_INVALID_HANDLE},
      {"a pointer-like value", (uintptr_t)&object, PF_KINDS_GDI, PF_ERROR_INVALID_HANDLE},
      {"null", 0, pf_kind_bit(PF_KIND_WINDOW), PF_ERROR_INVALID_WINDOW_HANDLE},
  };
  // clang-format on
  for (const RefusedCase &refused : cases) {
    // Reset for each case, since neighbouring cases can expect the same code and an old one would
    // hide a lookup that set none.
    pf_set_last_error(0);
    EXPECT_EQ(pf_handle_object(refused.value, refused.kinds, "test"), nullptr) << refused.what;
    EXPECT_EQ(pf_get_last_error(), refused.error) << refused.what;
  }
  // The same pen passes once the mask includes pens, so the refusals above came from the kind and
  // not from a dead handle.
  EXPECT_EQ(pf_handle_object(pen, PF_KINDS_GDI, "test"), &object) << "a pen is a drawing object";
  EXPECT_EQ(pf_handle_free(pen, PF_KIND_PEN, "test"), 1);
}

TEST(HandleTable, CountsLiveHandlesByKind) {
  int before = pf_handle_count(PF_KIND_CURSOR);
  int object = 0;
  // Both handles point at one object, yet the count rises by two: it counts handles, not distinct
  // objects.
  uintptr_t a = pf_handle_new(PF_KIND_CURSOR, &object);
  uintptr_t b = pf_handle_new(PF_KIND_CURSOR, &object);
  EXPECT_EQ(pf_handle_count(PF_KIND_CURSOR), before + 2);
  pf_handle_free(a, PF_KIND_CURSOR, "test");
  pf_handle_free(b, PF_KIND_CURSOR, "test");
  EXPECT_EQ(pf_handle_count(PF_KIND_CURSOR), before);
}

}  // namespace
