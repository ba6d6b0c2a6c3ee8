// Scroll areas: a window record living in a box object of a tree shown by a host window, its
// slider objects scrolling it by lines, pages and per mille, the window system's offsets
// moving the knobs, the frame drawn around it, and the tree given back when the area goes.
#include <gtest/gtest.h>

#include "area_fixture.h"
#include "dialog_fixture.h"
#include "gem/dialog/sl_area.h"
#include "gem/dialog/slider.h"
#include "gem/objects/sl_registry.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/window/win_close.h"
#include "gem/window/win_paint.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "platform/input.h"
#include "resource/spec.h"

namespace {

// Ties a window record to an object tree with sl_area_create and checks the objects, the window
// and the pixels that result. One later fixture opens a host window on the tree and then the area
// window inside it; the other runs the tree through dlg_do with queued mouse steps. Many of the
// numbers come from a document 976 pixels high seen through 80, which leaves 896 to scroll. An
// area is created before its tree is shown and freed before the base teardown.
class ScrollArea : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    int root = b.add(-1, G_BOX, 0, 0, 200, 150, 0, 0, 0x00001100);
    area_object = b.add(root, G_BOX, 10, 10, 120, 80, OF_HIDETREE, OS_SHADOWED, 0x00011172);
    vslider = b.add(root, G_BOX, 131, 10, 30, 80, 0, 0, 0x00FF1101);
    hslider = b.add(root, G_BOX, 10, 91, 120, 30, 0, 0, 0x00FF1102);
    tree = b.tree();
    sub = win_create(0, 0);
    ASSERT_NE(sub, nullptr);
    win_set_title(sub, "area");
    sub->cell_w = 8;
    sub->cell_h = 16;
    sub->doc_w = 120;
    sub->doc_h = 976;  // 896 pixels of room: whole lines
    sub->state |= WIN_ST_OWN_BACKGROUND;
    // The content: black everywhere, so the work area shows where it lies.
    sub->callbacks.wc_redraw = [](WINDOW_RECORD *record, const GRECT *clip) { vdi_fill_rect(record->ws, clip, 7, 1); };
  }
  void TearDown() override {
    if (area) sl_area_free(area);
    AreaTest::TearDown();
  }
  TreeBuilder b;
  OBJECT *tree = nullptr;
  int area_object = 0, vslider = 0, hslider = 0;
  WINDOW_RECORD *sub = nullptr;
  SL_AREA *area = nullptr;
};

TEST_F(ScrollArea, CreatingConvertsTheObjectsAndFreeingGivesThemBack) {
  area = sl_area_create(tree, area_object, vslider, -1, sub, nullptr);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(tree[area_object].ob_type, SL_AREA_TYPE);
  EXPECT_EQ(tree[area_object].ob_spec.userblk, &area->userblk);
  EXPECT_FALSE(tree[area_object].ob_flags & OF_HIDETREE) << "the area shows";
  EXPECT_EQ(tree[vslider].ob_type, SL_OBJECT_TYPE);
  EXPECT_EQ(tree[vslider].ob_width, 16) << "area sliders are 16 pixels thick";
  EXPECT_EQ(tree[hslider].ob_type, G_BOX) << "no horizontal slider asked for";
  EXPECT_TRUE(sub->state & WIN_ST_SUBWINDOW);
  EXPECT_EQ(sub->components, WC_VSCROLL);
  EXPECT_EQ(sub->requested.g_x, 10);
  EXPECT_EQ(sub->requested.g_y, 10);
  EXPECT_EQ(sub->requested.g_w, 120);
  EXPECT_EQ(sub->requested.g_h, 80);
  EXPECT_EQ(sl_area_of(sub), area);
  EXPECT_EQ(sl_area_slider_of(sub, 2), &area->vslider);
  EXPECT_EQ(sl_area_slider_of(sub, 1), nullptr);
  sl_area_free(area);
  area = nullptr;
  EXPECT_EQ(tree[area_object].ob_type, G_BOX);
  // While the area lived, the spec held the address of its userblk, so this value has to come back
  // from a saved copy.
  EXPECT_EQ(tree[area_object].ob_spec.index, 0x00011172);
  EXPECT_EQ(tree[area_object].ob_flags, OF_HIDETREE);
  EXPECT_EQ(tree[vslider].ob_type, G_BOX);
  EXPECT_EQ(tree[vslider].ob_spec.index, 0x00FF1101);
  EXPECT_EQ(sl_area_of(sub), nullptr);
  sl_area_free(nullptr);
}

TEST_F(ScrollArea, WithoutAWindowNothingChanges) {
  EXPECT_EQ(sl_area_create(tree, area_object, vslider, hslider, nullptr, nullptr), nullptr);
  EXPECT_EQ(tree[area_object].ob_type, G_BOX);
  EXPECT_EQ(tree[vslider].ob_type, G_BOX);
}

TEST_F(ScrollArea, SlidersThatMeetGiveWayByAPixel) {
  // 10 + 81 = 91 is the row where the horizontal slider starts. At height 80 the slider covers
  // rows 10 to 89, which leaves row 90 free between them.
  tree[vslider].ob_height = 81;  // its lower edge meets the horizontal slider's top
  area = sl_area_create(tree, area_object, vslider, hslider, sub, nullptr);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(tree[vslider].ob_height, 80);
  EXPECT_EQ(tree[hslider].ob_height, 16);
  EXPECT_EQ(sub->components, WC_VSCROLL | WC_HSCROLL);
}

TEST_F(ScrollArea, SlidersInsideTheAreaNarrowTheWorkArea) {
  TreeBuilder inner;
  int root = inner.add(-1, G_BOX, 0, 0, 200, 150);
  int box = inner.add(root, G_BOX, 10, 10, 120, 80);
  // The slider is a child of the area box, flush with its right edge (104 + 16 = 120), so the work
  // area gives up room: 104 - 1 = 103.
  int v = inner.add(box, G_BOX, 104, 0, 16, 80);
  OBJECT *t = inner.tree();
  area = sl_area_create(t, box, v, -1, sub, nullptr);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(sub->requested.g_w, 103) << "the work ends one pixel left of the slider";
  // Freed here and not in TearDown, because the tree belongs to the local builder, which is gone
  // by then, and freeing writes to the tree's objects.
  sl_area_free(area);
  area = nullptr;
}

// The host shows the tree; the area window opens inside it and scrolls by its slider.
class HostedArea : public ScrollArea {
 protected:
  void SetUp() override {
    ScrollArea::SetUp();
    // This box starts at row 91 and would cover rows 91 and 93, where the frame test looks for the
    // shadow and the white below it.
    tree[hslider].ob_flags |= OF_HIDETREE;
    area = sl_area_create(tree, area_object, vslider, -1, sub, nullptr);
    ASSERT_NE(area, nullptr);
    host = open_host(tree, 220, 170);
    ASSERT_NE(host, nullptr);
    // The host must be open first, since the area window looks for the window that shows its tree.
    ASSERT_TRUE(win_open(sub)) << "the area window finds its host";
    kit_dispatch_pending();
  }
  WINDOW_RECORD *host = nullptr;
};

TEST_F(HostedArea, TheAreaIsFramedAndShowsTheWindow) {
  EXPECT_EQ(sub->parent, host);
  win_redraw_work(host);
  kit_dispatch_pending();
  QImage image = surface(host);
  EXPECT_EQ(pixel(image, host, 60, 50), 0x000000u) << "the area window's content";
  EXPECT_EQ(pixel(image, host, 9, 50), 0x000000u) << "the frame one pixel outside";
  EXPECT_EQ(pixel(image, host, 8, 50), 0xFFFFFFu) << "the root's white around it";
  // Rows 10 to 89 are the area and row 90 its frame, so 91 is shadow and 93 is already past it.
  EXPECT_EQ(pixel(image, host, 60, 10 + 80 + 1), 0x000000u) << "the shadow under the frame";
  EXPECT_EQ(pixel(image, host, 60, 10 + 80 + 3), 0xFFFFFFu);
}

TEST_F(HostedArea, SliderCodesScrollTheAreaWindow) {
  SL_SLIDER *s = &area->vslider;
  // 80 * 1000 / 976 is 81 per mille, and that share of the 46 pixel free track (80 - 2 * 16 - 2)
  // is only 3 pixels.
  EXPECT_EQ(s->knob_length, 16) << "80 of 976 visible: the arrow size at least";
  sl_action(nullptr, host->ws, s, SL_LINE_ON, 0);
  EXPECT_EQ(sub->scroll_y, 16) << "one line of the window";
  sl_action(nullptr, host->ws, s, SL_PAGE_ON, 0);
  EXPECT_EQ(sub->scroll_y, 96) << "one page of the work area";
  sl_action(nullptr, host->ws, s, SL_END, 0);
  EXPECT_EQ(sub->scroll_y, 896);
  // 17 is the arrow plus one pixel, and the knob can travel 46 - 16 = 30 pixels, so the end is at
  // 47.
  EXPECT_EQ(s->knob_offset, 17 + (80 - 34 - 16)) << "the knob at the end";
  sl_action(nullptr, host->ws, s, SL_LINE_BACK, 0);
  EXPECT_EQ(sub->scroll_y, 880);
  sl_action(nullptr, host->ws, s, SL_HOME, 0);
  EXPECT_EQ(sub->scroll_y, 0);
  EXPECT_EQ(s->knob_offset, 17);
  // For this code the value is in pixels of knob travel: 15 of 30 is 500 per mille, and 500 * 896
  // / 1000 is 448, or 28 lines of 16.
  sl_action(nullptr, host->ws, s, SL_TO_KNOB, 15);
  EXPECT_EQ(sub->scroll_y, 448) << "half the free track: half the room, on a whole line";
}

TEST_F(HostedArea, TheWindowsOffsetsMoveTheKnob) {
  GRECT work;
  win_get_work(sub, &work);
  // 460 is 28.75 lines, so the window settles on 29 whole lines, 464.
  win_scroll_rect(sub, 8, 460, &work, win_scroll_painter);
  EXPECT_EQ(sub->scroll_y, 464);
  // Each division drops its remainder: 464000 / 896 gives 517, then 517 * 30 / 1000 gives 15, so
  // the knob is at 32.
  EXPECT_EQ(area->vslider.knob_offset, 17 + 464 * 1000 / 896 * 30 / 1000);
}

// A scroll area in a dialog run modally: its window opens in the dialog window, and a held
// arrow of its slider scrolls it line by line until the button is released.
class AreaInDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    int root = b.add(-1, G_BOX, 0, 0, 220, 140, 0, 0, 0x00011100);
    area_object = b.add(root, G_BOX, 10, 10, 120, 80, OF_TOUCHEXIT, 0, 0x00001100);
    vslider = b.add(root, G_BOX, 131, 10, 16, 80, OF_TOUCHEXIT, 0, 0x00001100);
    ok = b.add_string(root, G_BUTTON, "OK", 160, 110, 50, 16, OF_SELECTABLE | OF_EXIT | OF_DEFAULT);
    tree = b.tree();
    sub = win_create(0, 0);
    sub->cell_h = 16;
    sub->doc_h = 976;
    sub->state |= WIN_ST_OWN_BACKGROUND;
    sub->callbacks.wc_redraw = [](WINDOW_RECORD *record, const GRECT *clip) { vdi_fill_rect(record->ws, clip, 7, 1); };
    area = sl_area_create(tree, area_object, vslider, -1, sub, nullptr);
    ASSERT_NE(area, nullptr);
  }
  void TearDown() override {
    sl_area_free(area);
    DialogTest::TearDown();
  }
  // Turns a point inside an object into a position for the mouse calls. It reads dlgwin_top, so
  // the steps below call it from their lambdas, while the dialog is up.
  static PF_POINT at(OBJECT *tree, int object, int dx, int dy) {
    int16_t x, y;
    objc_offset(tree, (int16_t)object, &x, &y);
    PF_POINT origin = client_origin(dlgwin_top);
    return {origin.x + x + dx, origin.y + y + dy};
  }
  TreeBuilder b;
  OBJECT *tree = nullptr;
  int area_object = 0, vslider = 0, ok = 0;
  WINDOW_RECORD *sub = nullptr;
  SL_AREA *area = nullptr;
};

TEST_F(AreaInDialog, AHeldArrowScrollsTheAreaUntilReleased) {
  static OBJECT *t;
  static int slider, button;
  static int32_t seen_open;
  t = tree;
  slider = vslider;
  button = ok;
  seen_open = 0;
  // dlg_do returns only when the dialog ends, so the whole mouse script is queued first and runs
  // inside its loop: press, three timer steps, release, click on OK.
  kit_later([this] {
    // Taken while the dialog is up, since the count is back at 0 after dlg_do.
    seen_open = sub->open_count;
    PF_POINT p = at(t, slider, 8, 80 - 8);  // the lower arrow
    kit_button_down(PF_BUTTON_LEFT, p.x, p.y);
  });
  for (int i = 0; i < 3; i++) kit_later([] { kit_advance(30); });
  kit_later([] {
    PF_POINT p = at(t, slider, 8, 80 - 8);
    kit_button_up(PF_BUTTON_LEFT, p.x, p.y);
  });
  kit_later([] {
    PF_POINT p = at(t, button, 25, 8);
    kit_click(PF_BUTTON_LEFT, p.x, p.y);
  });
  int16_t cancel = -1;
  dlg_do(tree, nullptr, &cancel, 0, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(seen_open, 1) << "the area window opened inside the dialog window";
  EXPECT_EQ(sub->scroll_y, 4 * 16) << "one step at the press, three on the 30 ms timer";
  EXPECT_EQ(sub->open_count, 0) << "and closed with it";
}

}  // namespace
