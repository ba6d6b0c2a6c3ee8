// Window and screen contexts on the test kit: the paint bracket clips to the update region
// and erases with the class background, own and class contexts keep their state, the
// screen's XOR frames undo themselves, scrolling uncovers exactly the strip it leaves, the
// device capabilities are the screen's, and the font-change broadcast reaches the top-level
// windows.
#include "platform/paint.h"

#include <gtest/gtest.h>

#include "platform/dc.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/gdiobj.h"
#include "platform/region.h"
#include "platform/surface.h"
#include "platform_helpers.h"

namespace {

// For the drawing calls. Pixels read from a surface are QRgb values, so those checks use qRgb
// instead.
const PF_COLORREF RED = pf_rgb(255, 0, 0);

// Adds the painting hooks and a red brush to the test kit. Most tests make a window, draw through
// a context or the paint bracket, and then read the window's surface pixel by pixel.
class Painting : public KitTest {
 protected:
  PF_HBRUSH red = nullptr;
  void SetUp() override {
    KitTest::SetUp();
    pf_paint_install_hooks();
    red = pf_create_solid_brush(RED);
  }
  void TearDown() override {
    // The brush may still be a class background, but no test paints after this point.
    pf_delete_object((PF_HGDIOBJ)red);
    KitTest::TearDown();
  }
  // Registers the class and makes one window of it, so further windows of the same class are made
  // with make_window alone. Dispatching what is pending gets the first paint over with, and what a
  // test invalidates afterwards is then the whole update region.
  PF_HWND window(const char *class_name, int width, int height, PF_UINT class_style = 0, PF_HBRUSH background = nullptr,
                 PF_WNDPROC proc = pf_def_window_proc) {
    register_test_class(class_name, proc, class_style, 0, background);
    PF_HWND hwnd = make_window(class_name, PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, width, height);
    kit_dispatch_pending();
    return hwnd;
  }
  // Counts exact matches, alpha included. qRgb gives full alpha, so a pixel of the right colour
  // with another alpha would not count.
  static int count(PF_HWND hwnd, QRgb colour) {
    const QImage &image = *pf_window_surface(hwnd);
    int n = 0;
    for (int y = 0; y < image.height(); y++)
      for (int x = 0; x < image.width(); x++) n += image.pixel(x, y) == colour;
    return n;
  }
};

TEST_F(Painting, BeginPaintErasesWithTheClassBackgroundAndClipsToTheUpdateRegion) {
  PF_HWND hwnd = window("Red", 40, 30, 0, red);
  // Wipes out the red of the first paint, so any red found later comes from this test's erasing.
  pf_window_surface(hwnd)->fill(0xFFFFFFFF);
  // 10 wide and 5 high, which gives the 50 pixels expected twice below.
  PF_RECT part{5, 5, 15, 10};
  pf_invalidate_rect(hwnd, &part, 1);
  PF_PAINTSTRUCT paint;
  PF_HDC hdc = pf_begin_paint(hwnd, &paint);
  ASSERT_NE(hdc, nullptr);
  EXPECT_FALSE(paint.fErase) << "the default procedure erased";
  EXPECT_EQ(rect_text(paint.rcPaint), "5,5,15,10");
  EXPECT_EQ(count(hwnd, qRgb(255, 0, 0)), 50) << "only the update region is erased";
  PF_RECT all{0, 0, 40, 30};
  // The fill asks for the whole window, 1200 pixels, and the clipping alone holds it to 50.
  pf_fill_rect(hdc, &all, (PF_HBRUSH)pf_get_stock_object(PF_BLACK_BRUSH));
  EXPECT_EQ(count(hwnd, qRgb(0, 0, 0)), 50) << "painting is clipped to the update region";
  EXPECT_TRUE(pf_end_paint(hwnd, &paint));
  // Ending the bracket leaves no update region, so no further paint message is due.
  EXPECT_TRUE(pf_window_update_region(hwnd).isEmpty());
  // After the bracket a context of the window reaches all of it again.
  PF_HDC whole = pf_get_dc(hwnd);
  pf_fill_rect(whole, &all, red);
  // 40 x 30 pixels, the black ones from the bracket painted over as well.
  EXPECT_EQ(count(hwnd, qRgb(255, 0, 0)), 1200);
  EXPECT_EQ(pf_release_dc(hwnd, whole), 1);
}

TEST_F(Painting, WithoutABackgroundThePaintRecordAsksForErasing) {
  PF_HWND hwnd = window("Bare", 20, 20);
  // A null rectangle invalidates the whole client area, and the last argument asks for erasing.
  pf_invalidate_rect(hwnd, nullptr, 1);
  PF_PAINTSTRUCT paint;
  pf_begin_paint(hwnd, &paint);
  // With no class brush nobody has erased, so the duty passes to whoever paints.
  EXPECT_TRUE(paint.fErase);
  pf_end_paint(hwnd, &paint);
  EXPECT_EQ(pf_begin_paint(nullptr, &paint), nullptr);
}

TEST_F(Painting, TheDefaultProcedurePaintsThroughTheBracket) {
  PF_HWND hwnd = window("Defaulted", 20, 10, 0, red);
  pf_window_surface(hwnd)->fill(0xFFFFFFFF);
  pf_invalidate_rect(hwnd, nullptr, 1);
  // Delivers the pending paint message to the default procedure, which must open and close the
  // bracket itself; otherwise the update region would not be empty afterwards.
  kit_dispatch_pending();
  EXPECT_EQ(count(hwnd, qRgb(255, 0, 0)), 200) << "WM_PAINT erased with the class brush";
  EXPECT_TRUE(pf_window_update_region(hwnd).isEmpty());
}

TEST_F(Painting, OwnAndClassContextsKeepTheirState) {
  PF_HWND own = window("Own", 10, 10, PF_CS_OWNDC);
  PF_HDC first = pf_get_dc(own);
  pf_set_text_color(first, RED);
  pf_release_dc(own, first);
  PF_HDC again = pf_get_dc(own);
  // The same handle comes back after a release, which is why the colour set before is still there.
  EXPECT_EQ(again, first);
  EXPECT_EQ(pf_get_text_color(again), RED) << "an own context keeps its colours";
  pf_release_dc(own, again);
  PF_HWND common = window("Common", 10, 10);
  PF_HDC a = pf_get_dc(common);
  pf_set_text_color(a, RED);
  pf_release_dc(common, a);
  PF_HDC b = pf_get_dc(common);
  // Black, the default text colour, although the context released just before was set to red.
  EXPECT_EQ(pf_get_text_color(b), 0u) << "a common context starts afresh";
  pf_release_dc(common, b);
  register_test_class("Shared", pf_def_window_proc, PF_CS_CLASSDC);
  PF_HWND one = make_window("Shared", PF_WS_POPUP | PF_WS_VISIBLE, 0, 0, 10, 10);
  PF_HWND two = make_window("Shared", PF_WS_POPUP | PF_WS_VISIBLE, 20, 0, 10, 10);
  PF_HDC shared = pf_get_dc(one);
  // Taken for the second window while the first still has it. The handle stays the same and its
  // target moves to the second window, so the single release below is made for that one.
  EXPECT_EQ(pf_get_dc(two), shared) << "one context for the class";
  pf_set_pixel(shared, 0, 0, RED);
  EXPECT_EQ(pf_window_surface(two)->pixel(0, 0), qRgb(255, 0, 0)) << "it draws into the window that took it last";
  pf_release_dc(two, shared);
  // The own context goes with its window.
  int contexts = pf_handle_count(PF_KIND_DC);
  pf_destroy_window(own);
  // Taking and returning a common context adds nothing to the count, so the difference of one is
  // the own context that went with its window.
  pf_release_dc(common, pf_get_dc(common));
  EXPECT_EQ(pf_handle_count(PF_KIND_DC), contexts - 1);
}

TEST_F(Painting, ScreenFramesGoToTheOverlayAndUndoThemselves) {
  PF_HWND hwnd = window("Under", 100, 80);
  // Drops changes recorded by earlier drawing, so the region read below is that of this frame
  // alone.
  pf_screen_overlay_take_changed();
  // A null window stands for the screen, whose drawing goes into the overlay and not into any
  // window's surface.
  PF_HDC screen = pf_get_dc(nullptr);
  PF_RECT frame{10, 10, 50, 40};
  pf_draw_focus_rect(screen, &frame);
  QImage *overlay = pf_screen_overlay();
  EXPECT_EQ(overlay->width(), 1024);
  EXPECT_EQ(overlay->height(), 768);
  // The mask cuts off the alpha byte, since the overlay's colour bits are what counts here. White
  // means that every colour bit is to be inverted, and 0 leaves the pixel below as it is.
  EXPECT_EQ(overlay->pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu) << "inverting on";
  EXPECT_EQ(overlay->pixel(11, 10) & 0xFFFFFF, 0u) << "every other pixel";
  EXPECT_EQ(pf_screen_overlay_take_changed().boundingRect(), QRect(10, 10, 40, 30));
  QImage composed(100, 80, QImage::Format_RGB32);
  composed.fill(qRgb(255, 255, 255));
  // Combines the overlay with a picture of what lies below: white XOR white gives black. The
  // picture is smaller than the overlay, which is as large as the screen.
  pf_screen_overlay_apply(&composed);
  EXPECT_EQ(composed.pixel(10, 10), qRgb(0, 0, 0)) << "the host shows the frame inverted";
  EXPECT_EQ(pf_window_surface(hwnd)->pixel(10, 10), qRgb(255, 255, 255)) << "the window stays";
  // Drawing the same frame again inverts the same pixels back. The scan reaches 10 pixels past the
  // frame's right and bottom edges, so stray pixels there would be noticed too.
  pf_draw_focus_rect(screen, &frame);
  for (int y = 0; y < 50; y++)
    for (int x = 0; x < 60; x++) ASSERT_EQ(overlay->pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
  PF_RECT box;
  EXPECT_EQ(pf_get_clip_box(screen, &box), PF_SIMPLEREGION);
  EXPECT_EQ(rect_text(box), "0,0,1024,768");
  EXPECT_EQ(pf_release_dc(nullptr, screen), 1);
}

TEST_F(Painting, ScrollingUncoversExactlyTheStripItLeaves) {
  PF_HWND hwnd = window("Scrolled", 60, 40);
  QImage *surface = pf_window_surface(hwnd);
  // Each pixel stores its own coordinates, x as red and y as green, so after scrolling its colour
  // tells where it came from.
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 60; x++) surface->setPixel(x, y, qRgb(x, y, 0));
  PF_HDC hdc = pf_get_dc(hwnd);
  // Starts empty and only receives the uncovered area from the scroll call.
  PF_HRGN uncovered = pf_create_rect_rgn(0, 0, 0, 0);
  PF_RECT scroll{10, 5, 50, 35}, update;
  // Moves the rectangle up by 8 rows and clips to the same rectangle. Rows 13 to 34 land on 5 to
  // 26, and the bottom strip from 35 - 8 = 27 to 35 has nothing moved into it.
  ASSERT_TRUE(pf_scroll_dc(hdc, 0, -8, &scroll, &scroll, uncovered, &update));
  EXPECT_EQ(rect_text(update), "10,27,50,35");
  PF_RECT box;
  EXPECT_EQ(pf_get_rgn_box(uncovered, &box), PF_SIMPLEREGION);
  EXPECT_EQ(rect_text(box), "10,27,50,35");
  EXPECT_EQ(surface->pixel(10, 5), qRgb(10, 13, 0)) << "row 13 moved up to row 5";
  // This and the next check look at the direct neighbours above and to the left, which must still
  // hold their own coordinates.
  EXPECT_EQ(surface->pixel(10, 4), qRgb(10, 4, 0)) << "outside the scroll rectangle";
  EXPECT_EQ(surface->pixel(9, 5), qRgb(9, 5, 0));
  pf_release_dc(hwnd, hdc);
  // The window's own scroll invalidates the same strip, read back as a region.
  pf_validate_rect(hwnd, nullptr);
  // Moving right by 6 uncovers the left edge instead, from 10 to 16 over the full height of the
  // rectangle.
  pf_scroll_window_ex(hwnd, 6, 0, &scroll, &scroll, nullptr, nullptr, PF_SW_INVALIDATE);
  EXPECT_EQ(pf_get_update_rgn(hwnd, uncovered, 0), PF_SIMPLEREGION);
  pf_get_rgn_box(uncovered, &box);
  EXPECT_EQ(rect_text(box), "10,5,16,35");
  pf_delete_object((PF_HGDIOBJ)uncovered);
}

TEST_F(Painting, UpdateRegionsThroughRegionHandles) {
  PF_HWND hwnd = window("Regions", 50, 50);
  PF_HRGN two = pf_create_rect_rgn(0, 0, 10, 10), other = pf_create_rect_rgn(30, 30, 40, 40);
  // The first region is both source and destination. The two squares do not touch, so the result
  // cannot be a single rectangle and reads back as complex.
  pf_combine_rgn(two, two, other, PF_RGN_OR);
  EXPECT_TRUE(pf_invalidate_rgn(hwnd, two, 0));
  PF_HRGN read = pf_create_rect_rgn(0, 0, 0, 0);
  EXPECT_EQ(pf_get_update_rgn(hwnd, read, 0), PF_COMPLEXREGION);
  // Validating one square leaves the other, and a single rectangle is a simple region.
  EXPECT_TRUE(pf_validate_rgn(hwnd, other));
  EXPECT_EQ(pf_get_update_rgn(hwnd, read, 0), PF_SIMPLEREGION);
  // Brings the second square back through the region argument, with no rectangle given, so the
  // update region has two parts again.
  EXPECT_TRUE(pf_redraw_window(hwnd, nullptr, other, PF_RDW_INVALIDATE));
  EXPECT_EQ(pf_get_update_rgn(hwnd, read, 0), PF_COMPLEXREGION) << "redraw-window reads the region";
  // The window calls above did not take these regions over, so the test deletes all three.
  for (PF_HRGN region : {two, other, read}) pf_delete_object((PF_HGDIOBJ)region);
}

TEST_F(Painting, DeviceCapabilitiesAreTheScreens) {
  PF_HDC screen = pf_get_dc(nullptr);
  PF_HDC memory = pf_create_compatible_dc(screen);
  // A memory context compatible with the screen has to answer exactly as the screen does.
  for (PF_HDC hdc : {screen, memory}) {
    EXPECT_EQ(pf_get_device_caps(hdc, PF_LOGPIXELSY), 96);
    EXPECT_EQ(pf_get_device_caps(hdc, PF_LOGPIXELSX), 96);
    EXPECT_EQ(pf_get_device_caps(hdc, PF_BITSPIXEL), 32);
    EXPECT_EQ(pf_get_device_caps(hdc, PF_PLANES), 1);
    EXPECT_EQ(pf_get_device_caps(hdc, PF_NUMCOLORS), -1);
    EXPECT_EQ(pf_get_device_caps(hdc, PF_HORZRES), 1024);
    EXPECT_EQ(pf_get_device_caps(hdc, PF_VERTRES), 768);
  }
  pf_delete_dc(memory);
  pf_release_dc(nullptr, screen);
  // Without a context the answer is 0, so a caller that divides by the resolution has to check for
  // it.
  EXPECT_EQ(pf_get_device_caps(nullptr, PF_LOGPIXELSY), 0);
}

// A plain window procedure cannot reach the fixture, so the count is kept at namespace level and
// reset by the test.
int font_changes = 0;
PF_LRESULT counting_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  if (message == PF_WM_FONTCHANGE) font_changes++;
  return pf_def_window_proc(hwnd, message, wParam, lParam);
}

TEST_F(Painting, AddingTheFontFileIsBroadcastToTopLevelWindows) {
  PF_HWND first = window("Listener", 10, 10, 0, nullptr, counting_proc);
  make_window("Listener", PF_WS_POPUP | PF_WS_VISIBLE, 20, 0, 10, 10);
  make_window("Listener", PF_WS_CHILD | PF_WS_VISIBLE, 0, 0, 5, 5, first);
  // Reset once the three windows exist, so nothing received during creation counts.
  font_changes = 0;
  ASSERT_EQ(pf_add_font_resource(PF_SYSTEM_FACE_FILE), 1);
  // Adding the font tells no window by itself: the caller sends the broadcast. A notice sent by
  // the add call as well would push the count past 2.
  pf_send_message(PF_HWND_BROADCAST, PF_WM_FONTCHANGE, 0, 0);
  EXPECT_EQ(font_changes, 2) << "the two top-level windows, not the child";
  // The font was added for the whole process, so it is taken out again to leave later tests as
  // they were.
  ASSERT_TRUE(pf_remove_font_resource(PF_SYSTEM_FACE_FILE));
}

TEST_F(Painting, ContextsOfAWindowThatIsGoneDrawNothing) {
  PF_HWND hwnd = window("Gone", 10, 10);
  PF_HDC hdc = pf_get_dc(hwnd);
  // The window goes while its context is still held. The handle has to stay usable without a
  // surface behind it: the fill has no effect, reading a pixel answers the invalid colour, and the
  // release still succeeds.
  pf_destroy_window(hwnd);
  PF_RECT all{0, 0, 10, 10};
  pf_fill_rect(hdc, &all, red);
  EXPECT_EQ(pf_get_pixel(hdc, 0, 0), PF_CLR_INVALID);
  EXPECT_EQ(pf_release_dc(hwnd, hdc), 1);
  EXPECT_EQ(pf_get_dc(hwnd), nullptr);
}

}  // namespace
