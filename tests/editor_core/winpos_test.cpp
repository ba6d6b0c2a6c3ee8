// Window positions in 1/32000 of the screen, the kind slots and the owner codes.
#include "editor/core/winpos.h"

#include <gtest/gtest.h>

#include "gem/desktop/desk.h"
#include "gem/vdi/screen.h"
#include "gem/window/win_record.h"
#include "resource/doc.h"

namespace {

// Checks how window rectangles convert between pixels and units of 1/32000 of the screen, and
// which slot and owner code a window gets. The expected units hold only for a 1024 by 768 screen,
// so the conversion tests set the global screen size first and put the old one back afterwards.
// The owner code test swaps the global desktop ring in the same way.
struct UnitCase {
  GRECT pixels;
  GRECT units;
  // Differs from the pixels where rounding loses a step: x = -20 gives (-6400000 + 5) / 1024 / 10
  // = -624, cut towards zero, and comes back as -19.
  GRECT back;
};

class WinposUnits : public ::testing::TestWithParam<UnitCase> {
 protected:
  void SetUp() override {
    kept_w = scr_width;
    kept_h = scr_height;
    scr_width = 1024;
    scr_height = 768;
  }
  void TearDown() override {
    scr_width = kept_w;
    scr_height = kept_h;
  }
  int16_t kept_w = 0, kept_h = 0;
};

TEST_P(WinposUnits, ConvertToUnitsAndBack) {
  const UnitCase &c = GetParam();
  GRECT rect = c.pixels;
  rect_to_units(&rect, 0, 0);
  EXPECT_EQ(rect.g_x, c.units.g_x);
  EXPECT_EQ(rect.g_y, c.units.g_y);
  EXPECT_EQ(rect.g_w, c.units.g_w);
  EXPECT_EQ(rect.g_h, c.units.g_h);
  // Starts from the units just written into rect, so rounding loss from the first conversion
  // carries into this one.
  rect_from_units(&rect, 0, 0);
  EXPECT_EQ(rect.g_x, c.back.g_x);
  EXPECT_EQ(rect.g_y, c.back.g_y);
  EXPECT_EQ(rect.g_w, c.back.g_w);
  EXPECT_EQ(rect.g_h, c.back.g_h);
}

INSTANTIATE_TEST_SUITE_P(
    Screen1024x768, WinposUnits,
    ::testing::Values(UnitCase{{100, 50, 640, 480}, {3125, 2083, 20000, 20000}, {100, 50, 640, 480}},
                      UnitCase{{-20, 0, 10, 10}, {-624, 0, 312, 416}, {-19, 0, 10, 10}},
                      UnitCase{{0, 0, 1024, 768}, {0, 0, 32000, 32000}, {0, 0, 1024, 768}}));

// Far outside the screen the product of a coordinate and 320000 leaves 32 bits; the result is
// still defined (the sanitizers report an overflow).
TEST(Winpos, CoordinatesFarOutsideTheScreenConvertWithoutOverflow) {
  // There is no fixture here to restore the size; EXPECT goes on after a failure, so the restoring
  // lines at the end are still reached.
  int16_t kept_w = scr_width, kept_h = scr_height;
  scr_width = 1024;
  scr_height = 768;
  GRECT rect = {32767, -32768, 32767, 32767};
  rect_to_units(&rect, 0, 0);
  // The quotient is 1023968, which the cast to 16 bits wraps to -24608.
  EXPECT_EQ(rect.g_x, static_cast<int16_t>((32767LL * 320000 + 5) / 1024 / 10));
  EXPECT_EQ(rect.g_y, static_cast<int16_t>((-32768LL * 320000 + 5) / 768 / 10));
  scr_width = kept_w;
  scr_height = kept_h;
}

TEST(Winpos, AWindowEndingBeyondTheScreenIsMovedBack) {
  int16_t kept_w = scr_width, kept_h = scr_height;
  scr_width = 1024;
  scr_height = 768;
  // x is 30000 * 1024 / 32000 = 960 and the width 512, so the right edge would be 1472; only x
  // gives way.
  GRECT rect = {30000, 0, 16000, 100};
  rect_from_units(&rect, 0, 0);
  EXPECT_EQ(rect.g_w, 512);
  EXPECT_EQ(rect.g_x, 512);  // 960 + 512 ends beyond 1024
  scr_width = kept_w;
  scr_height = kept_h;
}

TEST(Winpos, KindSlots) {
  struct Case {
    // Kinds 13 to 15 have slot -1, whereas 0, -1 and 106 share slot 0 with kinds such as 11 and
    // 18.
    int kind, slot;
  } cases[] = {{1, 7},   {2, 1},   {3, 2},   {4, 2},    {5, 3},   {6, 3},   {7, 3},   {8, 4},   {9, 5},
               {10, 7},  {11, 0},  {12, 3},  {13, -1},  {14, -1}, {15, -1}, {16, 3},  {17, 12}, {18, 0},
               {100, 0}, {101, 0}, {102, 8}, {103, 10}, {104, 9}, {105, 6}, {106, 0}, {0, 0},   {-1, 0}};
  for (const Case &c : cases) EXPECT_EQ(win_kind_slot(c.kind), c.slot) << "kind " << c.kind;
}

TEST(Winpos, OwnerCodes) {
  // Two resource icons in the ring; the window's document is the second.
  RSC_DOC first = {}, second = {}, gone = {};
  DESK_GROUP a = {}, b = {};
  a.kind = b.kind = DESK_DOCUMENT;
  a.payload = &first;
  b.payload = &second;
  a.next = &b, a.prev = &b, b.next = &a, b.prev = &a;
  DESK_GROUP *kept = desk.groups;
  // Counting starts at a, which makes b position 1.
  desk.groups = &a;
  RSC_ENTRY entry = {};
  entry.doc = &second;
  entry.index = 5;
  entry.kind = 9;
  WINDOW_RECORD window = {};
  DESK_GROUP loose = {};
  // Never linked into the ring, so its document has no position and the code is -1.
  loose.kind = DESK_DOCUMENT;
  loose.payload = &gone;
  // A document window is owned by its document's icon.
  window.id = 2;
  window.owner_icon = &b;
  EXPECT_EQ(win_position_code(&window), 1);
  window.owner_icon = &loose;
  EXPECT_EQ(win_position_code(&window), -1);
  window.owner_icon = nullptr;
  EXPECT_EQ(win_position_code(&window), -1);
  struct Case {
    int kind;
    void *owner;
    // In 0x30050001 the low 16 bits are the document's position 1, the 5 above them is
    // entry.index, and the top digit depends on the window's kind without equalling it: kind 4
    // gives 2.
    int32_t code;
  } cases[] = {
      {3, &entry, static_cast<int32_t>(0x30050001u)},
      {4, &entry, static_cast<int32_t>(0x20050001u)},
      {7, &entry, static_cast<int32_t>(0x60050001u)},
      {16, &entry, static_cast<int32_t>(0x70050001u)},
      {17, &entry, static_cast<int32_t>(0x90050001u)},
      {14, nullptr, 0},
      {3, nullptr, -1},
      {8, &entry, -1},
  };
  for (const Case &c : cases) {
    window.id = static_cast<int16_t>(c.kind);
    // owner_icon is still null here, so these codes come from owner_data.
    window.owner_data = c.owner;
    EXPECT_EQ(win_position_code(&window), c.code) << "kind " << c.kind;
  }
  // A tree editor whose document icon has gone.
  entry.doc = &gone;
  window.id = 3;
  window.owner_data = &entry;
  EXPECT_EQ(win_position_code(&window), -1);
  // The ring's icons are locals, so the global must let go of them before they end.
  desk.groups = kept;
}

}  // namespace
