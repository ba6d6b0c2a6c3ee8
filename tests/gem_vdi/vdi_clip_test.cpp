// The clip stack's bookkeeping: nesting, the top rectangle in work coordinates, and pushes
// and pops beyond its ends.
#include "gem/vdi/vdi_clip.h"

#include <gtest/gtest.h>

namespace {

// Checks the clip stack by its return values and depth, without painting, and then the rebinding
// of one workstation to another's window. Pushes take rectangles in window coordinates, while
// vdi_get_clip subtracts the origin. A push or pop returns the index of its entry, -1 when it is
// only counted beyond the full stack, and -2 for a pop with nothing to remove.
class ClipStack : public ::testing::Test {
 protected:
  void SetUp() override {
    vdi_ws_init(&ws);
    ws.origin_x = 10;
    ws.origin_y = 20;
  }
  // Each rectangle is shifted by i, so in work coordinates its corner (i, i) tells which entry is
  // on top.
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
  // The overflow is logged to standard output, which is captured here so that the message can be
  // checked.
  testing::internal::CaptureStdout();
  EXPECT_EQ(vdi_clip_stack_push(ws.vdi, window_rect(50)), -1);
  EXPECT_EQ(vdi_clip_stack_push(ws.vdi, window_rect(51)), -1);
  std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("beyond 20"), std::string::npos) << log;
  GRECT top;
  vdi_get_clip(&ws, &top);
  EXPECT_EQ(top.g_x, 19) << "the counted pushes do not change the clip";
  // Two pushes were only counted, so two pops must use up that count before entry 19 may go.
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
  EXPECT_EQ(ws.vdi->clip_depth, 0);
  EXPECT_EQ(vdi_clip_stack_push(ws.vdi, window_rect(3)), 0) << "the stack still works";
}

}  // namespace

namespace {

TEST(Rebind, DrawsThroughTheOtherWindowAtItsDrawingRectangle) {
  WORKSTATION host, list;
  vdi_ws_init(&host);
  vdi_ws_init(&list);
  // An arbitrary handle value, only compared with the one that list takes over.
  host.window = reinterpret_cast<PF_HWND>(uintptr_t{0x1234});
  host.draw_rect = {30, 40, 100, 50};
  list.origin_x = 5;
  list.origin_y = 6;
  list.draw_rect = {7, 9, 20, 10};
  vdi_rebind(&list, &host);
  EXPECT_EQ(list.window, host.window);
  EXPECT_EQ(list.origin_x, 30);
  EXPECT_EQ(list.origin_y, 40);
  // The origin moves from (5, 6) to (30, 40), so the drawing rectangle moves by 25 and 34, from
  // (7, 9) to (32, 43), and keeps its size.
  EXPECT_EQ(list.draw_rect.g_x, 7 + 25) << "moved as far as the origin";
  EXPECT_EQ(list.draw_rect.g_y, 9 + 34);
  EXPECT_EQ(list.draw_rect.g_w, 20);
  EXPECT_EQ(list.parent, &host);
  GRECT work;
  vdi_work_rect(&list, &work);
  EXPECT_EQ(work.g_x, 30);
  EXPECT_EQ(work.g_y, 40);
}

}  // namespace
