// The clip stack's bookkeeping: nesting, the top rectangle in work coordinates, and pushes
// and pops beyond its ends.
#include "gem/window/vdi_clip.h"

#include <gtest/gtest.h>

namespace {

// Drives the clip stack of a workstation whose origin is moved to (10, 20), so that window and
// work coordinates differ and a missing conversion shows. Rectangles go in through push in window
// coordinates and are read back through vdi_get_clip in work coordinates. Push and pop return the
// entry's index, or a negative number when no real entry was touched.
class ClipStack : public ::testing::Test {
 protected:
  void SetUp() override {
    vdi_ws_init(&ws);
    ws.origin_x = 10;
    ws.origin_y = 20;
  }
  // The number i shifts the rectangle, which marks each entry: for i = 3 it is {13, 23, 113, 73},
  // read back as x 3, y 3, width 100, height 50.
  PF_RECT window_rect(int i) { return {ws.origin_x + i, ws.origin_y + i, ws.origin_x + 100 + i, ws.origin_y + 50 + i}; }
  WORKSTATION ws;
};

TEST_F(ClipStack, TopIsTheLastPushInWorkCoordinates) {
  GRECT top;
  vdi_get_clip(&ws, &top);
  EXPECT_EQ(top.g_w, 0) << "empty stack gives zeros";
  for (int i = 0; i < VDI_CLIP_ENTRIES; ++i) EXPECT_EQ(vdi_clip_stack_push(ws.vdi, window_rect(i)), i);
  for (int i = VDI_CLIP_ENTRIES - 1; i >= 0; --i) {
    vdi_get_clip(&ws, &top);
    EXPECT_EQ(top.g_x, i);
    EXPECT_EQ(top.g_y, i);
    EXPECT_EQ(top.g_w, 100);
    EXPECT_EQ(top.g_h, 50);
    EXPECT_EQ(vdi_clip_stack_pop(ws.vdi), i);
  }
  EXPECT_EQ(ws.vdi->clip_depth, 0);
  EXPECT_EQ(vdi_clip_stack_top(ws.vdi), nullptr);
}

TEST_F(ClipStack, PushesBeyondTheStackAreCountedAndTheirPopsChangeNothing) {
  for (int i = 0; i < VDI_CLIP_ENTRIES; ++i) vdi_clip_stack_push(ws.vdi, window_rect(i));
  testing::internal::CaptureStdout();
  // 50 and 51 match no real entry, so a clip wrongly taken from these pushes would show in g_x.
  EXPECT_EQ(vdi_clip_stack_push(ws.vdi, window_rect(50)), -1);
  EXPECT_EQ(vdi_clip_stack_push(ws.vdi, window_rect(51)), -1);
  std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("beyond 20"), std::string::npos) << log;
  GRECT top;
  vdi_get_clip(&ws, &top);
  EXPECT_EQ(top.g_x, 19) << "the counted pushes do not change the clip";
  // The two counted pushes are popped first, which keeps nested push and pop pairs balanced.
  EXPECT_EQ(vdi_clip_stack_pop(ws.vdi), -1);
  EXPECT_EQ(vdi_clip_stack_pop(ws.vdi), -1);
  vdi_get_clip(&ws, &top);
  EXPECT_EQ(top.g_x, 19);
  EXPECT_EQ(vdi_clip_stack_pop(ws.vdi), 19) << "the next pop removes the real top entry";
  vdi_get_clip(&ws, &top);
  EXPECT_EQ(top.g_x, 18);
}

TEST_F(ClipStack, PopOfAnEmptyStackIsLoggedAndIgnored) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(vdi_clip_stack_pop(ws.vdi), -2);
  std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("empty"), std::string::npos) << log;
  // The depth must not fall below 0, or the next push would not land at index 0.
  EXPECT_EQ(ws.vdi->clip_depth, 0);
  EXPECT_EQ(vdi_clip_stack_push(ws.vdi, window_rect(3)), 0) << "the stack still works";
}

}  // namespace
