// Painting: update regions, paint messages only when the queue is otherwise empty, update-
// window, redraw-window's flags, the erase and default-paint seam with the drawing half, and
// scroll-window on the client image.
#include "platform/surface.h"
#include "platform_helpers.h"

namespace {

// Tests mark parts of a window as invalid and then either read the update region or let the paint
// messages run and compare their trace. The fixture builds a parent of 200 x 100 that is redrawn
// whole when sized, and a child of 50 x 40 at 10, 10 whose class has no such style. It dispatches
// the first paints and clears the trace, so each test starts with nothing waiting; a test that
// wants to read a region must do so before the paint is dispatched.
class Paint : public KitTest {
 protected:
  PF_HWND parent = nullptr, child = nullptr;
  void SetUp() override {
    KitTest::SetUp();
    register_test_class("Painted", pf_def_window_proc, PF_CS_HREDRAW | PF_CS_VREDRAW);
    register_test_class("Kept");
    parent = make_window("Painted", PF_WS_POPUP | PF_WS_VISIBLE | PF_WS_CLIPCHILDREN, 0, 0, 200, 100);
    child = make_window("Kept", PF_WS_CHILD | PF_WS_VISIBLE, 10, 10, 50, 40, parent);
    kit_dispatch_pending();
    kit_trace_clear();
  }
  Lines paints() { return kit_trace_lines({PF_WM_PAINT}); }
  QRect update_of(PF_HWND hwnd) { return pf_window_update_region(hwnd).boundingRect(); }
};

TEST_F(Paint, ShownWindowsAreInvalidAndPaintedParentFirst) {
  register_test_class("Fresh");
  PF_HWND fresh = make_window("Fresh", PF_WS_POPUP, 300, 300, 100, 100);
  // The child has the visible style, but it is not painted until its parent is shown.
  make_window("Kept", PF_WS_CHILD | PF_WS_VISIBLE, 0, 0, 10, 10, fresh);
  EXPECT_TRUE(pf_window_update_region(fresh).isEmpty()) << "a hidden window waits for nothing";
  pf_show_window(fresh, PF_SW_SHOWNA);
  kit_trace_clear();
  kit_dispatch_pending();
  EXPECT_EQ(paints(), (Lines{"Fresh WM_PAINT", "Kept WM_PAINT"}));
}

TEST_F(Paint, InvalidateAndValidateChangeTheUpdateRegion) {
  PF_RECT part = {20, 10, 60, 30};
  pf_invalidate_rect(parent, &part, 0);
  // The rectangle gives edges and QRect gives sizes: 20 to 60 is a width of 40, and 10 to 30 a
  // height of 20.
  EXPECT_EQ(update_of(parent), QRect(20, 10, 40, 20));
  PF_RECT covering = {0, 0, 200, 20};
  pf_validate_rect(parent, &covering);
  // Validating rows 0 to 19 cuts the upper half off the region of rows 10 to 29, which leaves 10
  // rows from 20 on.
  EXPECT_EQ(update_of(parent), QRect(20, 20, 40, 10));
  PF_RECT outside = {500, 500, 600, 600};
  // The rest is validated first, so that an empty region afterwards can only mean that the outside
  // rectangle added nothing.
  pf_validate_rect(parent, nullptr);
  pf_invalidate_rect(parent, &outside, 0);
  EXPECT_TRUE(pf_window_update_region(parent).isEmpty()) << "clipped to the client area";
}

TEST_F(Paint, UpdateWindowPaintsAtOnceAndOnlyWhatWaits) {
  pf_update_window(parent);
  EXPECT_EQ(paints(), Lines{});
  pf_invalidate_rect(child, nullptr, 1);
  // The call names the parent, which has nothing to paint, and still reaches the child that has.
  pf_update_window(parent);
  EXPECT_EQ(paints(), (Lines{"Kept WM_PAINT"}));
  EXPECT_TRUE(pf_window_update_region(child).isEmpty());
}

TEST_F(Paint, RedrawWindowReachesChildrenAsItsFlagsSay) {
  const struct {
    const char *what;
    uint32_t parent_style;
    PF_UINT flags;
    bool child_invalid;
  } cases[] = {
      {"all children", PF_WS_CLIPCHILDREN, PF_RDW_INVALIDATE | PF_RDW_ALLCHILDREN, true},
      {"a parent that clips its children", PF_WS_CLIPCHILDREN, PF_RDW_INVALIDATE, false},
      {"a parent that does not clip them", 0, PF_RDW_INVALIDATE, true},
      {"no children asked", 0, PF_RDW_INVALIDATE | PF_RDW_NOCHILDREN, false},
  };
  for (const auto &redraw : cases) {
    // The parent's style is rewritten for each case, since clipping its children decides whether a
    // call without a child flag reaches them. Both windows are then validated so that no case
    // inherits the region of the one before.
    pf_set_window_long(parent, PF_GWL_STYLE, (int32_t)(PF_WS_POPUP | PF_WS_VISIBLE | redraw.parent_style));
    pf_validate_rect(parent, nullptr);
    pf_validate_rect(child, nullptr);
    pf_redraw_window(parent, nullptr, nullptr, redraw.flags);
    EXPECT_FALSE(pf_window_update_region(parent).isEmpty()) << redraw.what;
    EXPECT_EQ(!pf_window_update_region(child).isEmpty(), redraw.child_invalid) << redraw.what;
  }
}

TEST_F(Paint, RedrawWindowWithARectangleInvalidatesTheChildPartInItsCoordinates) {
  PF_RECT over_child = {0, 0, 30, 30};
  pf_redraw_window(parent, &over_child, nullptr, PF_RDW_INVALIDATE | PF_RDW_ALLCHILDREN | PF_RDW_UPDATENOW);
  EXPECT_EQ(paints(), (Lines{"Painted WM_PAINT", "Kept WM_PAINT"}));
  // The first call painted at once and emptied the regions. This one leaves out PF_RDW_UPDATENOW
  // so that the child's region can be read.
  pf_redraw_window(parent, &over_child, nullptr, PF_RDW_INVALIDATE | PF_RDW_ALLCHILDREN);
  EXPECT_EQ(update_of(child), QRect(0, 0, 20, 20)) << "the child starts at 10, 10 of the parent";
}

TEST_F(Paint, SizingInvalidatesAllForRedrawClassesAndOnlyTheNewStripsForOthers) {
  pf_set_window_pos(parent, nullptr, 0, 0, 220, 100, PF_SWP_NOMOVE | PF_SWP_NOZORDER);
  // Only the width grew, yet the old 200 columns are invalid too because of the class's redraw
  // styles.
  EXPECT_EQ(update_of(parent), QRect(0, 0, 220, 100));
  // Growing from 50 x 40 to 60 x 45 uncovers columns 50 to 59 and rows 40 to 44. The points 55, 5
  // and 5, 42 each lie in one of these strips, and 5, 5 lies in neither.
  pf_set_window_pos(child, nullptr, 0, 0, 60, 45, PF_SWP_NOMOVE | PF_SWP_NOZORDER);
  QRegion strips = pf_window_update_region(child);
  EXPECT_TRUE(strips.contains(QPoint(55, 5)));
  EXPECT_TRUE(strips.contains(QPoint(5, 42)));
  EXPECT_FALSE(strips.contains(QPoint(5, 5))) << "the old pixels stay";
  QImage *surface = pf_window_surface(child);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->size(), QSize(60, 45)) << "the client image follows the client area";
}

TEST_F(Paint, TheDefaultProcedurePaintsAndErasesThroughTheDrawingHalf) {
  static std::vector<std::string> calls;
  struct Local {
    static void paint(PF_HWND hwnd) {
      bool erase;
      pf_window_take_update_region(hwnd, &erase);
      // A paint hook has to send the erase message itself when the flag asks for it. Doing so
      // before logging puts the erase first in the list.
      if (erase) pf_send_message(hwnd, PF_WM_ERASEBKGND, 0, 0);
      calls.push_back("paint");
    }
    static void erase(PF_HWND, PF_HDC, PF_HBRUSH background) {
      calls.push_back("erase " + std::to_string((uintptr_t)background));
    }
  };
  // The number 13 need not be a real brush, because the erase hook only prints the value it is
  // handed.
  register_test_class("Brushed", pf_def_window_proc, 0, 0, (PF_HBRUSH)(uintptr_t)13);
  PF_HWND brushed = make_window("Brushed", PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, 10, 10);
  PF_DEFAULT_PAINT_HOOK old_paint = pf_set_default_paint_hook(Local::paint);
  PF_ERASE_HOOK old_erase = pf_set_erase_hook(Local::erase);
  pf_update_window(brushed);
  EXPECT_EQ(calls, (std::vector<std::string>{"erase 13", "paint"}));
  EXPECT_EQ(pf_send_message(parent, PF_WM_ERASEBKGND, 0, 0), 0) << "a class without a background";
  // The former hooks go back in, so that later painting does not end in the local functions.
  pf_set_default_paint_hook(old_paint);
  pf_set_erase_hook(old_erase);
}

TEST_F(Paint, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip) {
  QImage *surface = pf_window_surface(parent);
  // Each pixel holds its own place, x in red and y in green, so a moved pixel shows where it came
  // from. Both values stay below 256.
  for (int x = 0; x < 200; x++)
    for (int y = 0; y < 100; y++) surface->setPixel(x, y, qRgb(x, y, 0));
  PF_RECT uncovered;
  // A negative dy moves the image up, so the uncovered strip is the bottom 10 rows. The result 2
  // stands for a region that is a single rectangle.
  EXPECT_EQ(pf_scroll_window_ex(parent, 0, -10, nullptr, nullptr, nullptr, &uncovered, PF_SW_INVALIDATE), 2);
  EXPECT_EQ(rect_text(uncovered), "0,90,200,100");
  EXPECT_EQ(surface->pixel(5, 0), qRgb(5, 10, 0)) << "row 10 moved up to row 0";
  EXPECT_EQ(update_of(parent), QRect(0, 90, 200, 10));
}

}  // namespace
