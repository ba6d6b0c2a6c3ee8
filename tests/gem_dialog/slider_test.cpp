// The slider engine: the knob in per mille and pixels, the slider codes, clicks on arrows,
// track and knob, and the 30 ms repeat of a held arrow on the virtual clock.
#include <gtest/gtest.h>

#include "area_fixture.h"
#include "gem/dialog/slider.h"
#include "gem/objects/sl_registry.h"

namespace {

// A tree with one vertical slider object of 16 x 200 pixels (arrows 16 by its width).
struct SliderTree {
  TreeBuilder b;
  OBJECT *tree;
  int slider;
  int32_t total, first;
  int16_t visible;
  SL_SLIDER s{};
  SliderTree(int32_t total_, int16_t visible_, int32_t first_) : total(total_), first(first_), visible(visible_) {
    int root = b.add(-1, G_BOX, 0, 0, 100, 240, 0, 0, 0x00001100);
    slider = b.add(root, G_BOX, 20, 10, 16, 200, OF_TOUCHEXIT, 0, 0x00FF1100);
    tree = b.tree();
    // The record holds the addresses of this object's own members, so a SliderTree must not be
    // copied or moved once built.
    s.total = &total;
    s.visible = &visible;
    s.first = &first;
  }
  // The body runs before the members are destroyed, so the record and the tree still exist when
  // the slider is forgotten.
  ~SliderTree() { sl_slider_forget(&s); }
};

// The numbers total, visible and first go in, and the rest is expected back. The first row,
// traced: 250 of 1000 is 250 per mille, and 250 * 166 / 1000 gives a knob of 41. That leaves 166 -
// 41 = 125 pixels of travel. 375 of the room 750 is 500 per mille, 500 * 125 / 1000 gives 62, and
// 17 + 62 = 79.
struct KnobCase {
  const char *what;
  int32_t total;
  int16_t visible;
  int32_t first;
  int32_t first_after;
  int16_t knob_length;
  int16_t knob_offset;
};

// Free track 200 - 2 x 16 - 2 = 166 pixels, starting 17 pixels after the object's start.
// clang-format off
const KnobCase knob_cases[] = {
    {"a quarter visible from the middle", 1000, 250, 375, 375, 41, 79},
    {"at the end of the room: the knob ends the free track", 1000, 250, 750, 750, 41, 17 + 166 - 41},
    {"at the end where rounding would fall short", 1000, 333, 667, 667, 55, 17 + 166 - 55},
    {"first beyond the room is clamped", 1000, 250, 900, 750, 41, 17 + 166 - 41},
    {"content that fits: the whole free track, position 0", 100, 250, 50, 0, 166, 17},
    {"a small knob grows to the arrow size", 100000, 10, 0, 0, 16, 17},
    {"positions beyond 32 bits of per mille arithmetic", 3000000, 1000, 2999000, 2999000, 16, 17 + 166 - 16},
    {"half way through a huge content", 2000000000, 1000, 999999500, 999999500, 16, 17 + 75},
};
// clang-format on

TEST(SliderKnob, InstallSetsLengthAndOffsetFromTheNumbers) {
  for (const KnobCase &c : knob_cases) {
    SliderTree t(c.total, c.visible, c.first);
    ASSERT_EQ(sl_install(t.tree, t.slider, &t.s), 1);
    EXPECT_EQ(t.tree[t.slider].ob_type, SL_OBJECT_TYPE) << c.what;
    // The object's spec no longer holds the box's own value but leads to this record, so the old
    // value has to survive in saved_spec.
    EXPECT_EQ(sl_slider_of(t.tree[t.slider].ob_spec), &t.s) << c.what << ": the painter finds the record";
    EXPECT_EQ(t.s.saved_spec.index, 0x00FF1100) << c.what << ": the box's spec is kept";
    EXPECT_EQ(t.s.orientation, SL_VERTICAL) << c.what;
    EXPECT_EQ(t.s.arrow_size, 16) << c.what;
    // Clamping writes through the pointer into the caller's variable: 900 becomes 750, and 50
    // becomes 0 when all the content fits.
    EXPECT_EQ(t.first, c.first_after) << c.what;
    EXPECT_EQ(t.s.knob_length, c.knob_length) << c.what;
    EXPECT_EQ(t.s.knob_offset, c.knob_offset) << c.what;
  }
}

TEST(SliderKnob, PerMilleIsSixtyFourBitAndClamped) {
  EXPECT_EQ(sl_size_per_mille(1000, 250), 250);
  EXPECT_EQ(sl_size_per_mille(100, 250), 1000);
  // An empty document counts as fully visible, so nothing may be divided by the total of 0.
  EXPECT_EQ(sl_size_per_mille(0, 0), 1000);
  EXPECT_EQ(sl_pos_per_mille(1000, 250, 375), 500);
  EXPECT_EQ(sl_pos_per_mille(1000, 250, 750), 1000);
  EXPECT_EQ(sl_pos_per_mille(100, 250, 50), 0) << "no room: position 0";
  EXPECT_EQ(sl_pos_per_mille(2000000000, 1000, 1999999000), 1000);
  EXPECT_EQ(sl_pos_per_mille(2000000000, 0, 1000000000), 500);
}

TEST(SliderKnob, ASliderWithoutNumbersFillsTheTrack) {
  TreeBuilder b;
  int root = b.add(-1, G_BOX, 0, 0, 300, 40);
  int slider = b.add(root, G_BOX, 0, 0, 200, 16);
  OBJECT *tree = b.tree();
  // With its pointers null the record has no numbers to read, so the knob takes the whole free
  // track, 200 - 2 * 16 - 2 = 166.
  SL_SLIDER s{};
  sl_install(tree, slider, &s);
  EXPECT_EQ(s.orientation, SL_HORIZONTAL) << "wider than high";
  EXPECT_EQ(s.knob_length, 166);
  EXPECT_EQ(s.knob_offset, 17);
  EXPECT_EQ(sl_action(nullptr, nullptr, &s, SL_LINE_ON, 0), 0) << "nothing to move";
  sl_slider_forget(&s);
}

// What value means depends on the code: a first unit for SL_TO_VALUE, pixels of knob travel for
// SL_TO_KNOB, and 0 for the other codes here. 62 pixels of 125 are 496 per mille, and 496 * 750 /
// 1000 gives 372. The page moves in the table are 8 units, not the 250 visible.
struct CodeCase {
  const char *what;
  int code;
  int32_t value;
  int32_t first_after;
};

TEST(SliderCodes, EachCodeMovesTheFirstUnit) {
  // clang-format off
  const CodeCase cases[] = {
      {"home", SL_HOME, 0, 0},
      {"one line back", SL_LINE_BACK, 0, 374},
      {"one page back", SL_PAGE_BACK, 0, 367},
      {"one line on", SL_LINE_ON, 0, 376},
      {"one page on", SL_PAGE_ON, 0, 383},
      {"end", SL_END, 0, 750},
      {"a position", SL_TO_VALUE, 500, 500},
      {"a position beyond the room", SL_TO_VALUE, 5000, 750},
      {"a negative position", SL_TO_VALUE, -5, 0},
      {"the knob at the track's start", SL_TO_KNOB, 0, 0},
      {"the knob half way (62 of 125)", SL_TO_KNOB, 62, 372},
      {"the knob at the track's end", SL_TO_KNOB, 125, 750},
      {"the knob beyond the track", SL_TO_KNOB, 400, 750},
      {"an unknown code", 9, 0, 375},
      {"the painter's code 0", 0, 0, 375},
  };
  // clang-format on
  for (const CodeCase &c : cases) {
    SliderTree t(1000, 250, 375);
    sl_install(t.tree, t.slider, &t.s);
    sl_action(nullptr, nullptr, &t.s, c.code, c.value);
    EXPECT_EQ(t.first, c.first_after) << c.what;
    // The knob is worked out from first, so a small move can leave it in place: 374 and 376 give
    // 498 and 501 per mille, and both come to 62 pixels, as 375 does.
    EXPECT_EQ(t.s.knob_offset, 17 + sl_pos_per_mille(1000, 250, t.first) * 125 / 1000)
        << c.what << ": the knob follows";
  }
}

TEST(SliderCodes, ContentThatFitsMovesNothing) {
  SliderTree t(100, 250, 0);
  sl_install(t.tree, t.slider, &t.s);
  // The knob fills the free track, so its travel is 0 pixels and the room is 0 units; SL_TO_KNOB
  // must not divide by that travel.
  for (int code : {SL_LINE_ON, SL_PAGE_ON, SL_END, SL_TO_KNOB}) {
    EXPECT_EQ(sl_action(nullptr, nullptr, &t.s, code, 80), 0);
    EXPECT_EQ(t.first, 0);
    EXPECT_EQ(t.s.knob_offset, 17);
  }
}

// A callback carries the code out; the slider reads the first unit back.
TEST(SliderCodes, ACallbackGetsTheClampedTarget) {
  // Static because the callback captures nothing, and cleared because it outlives a single run of
  // the test.
  static std::vector<std::pair<int, int32_t>> seen;
  seen.clear();
  SliderTree t(1000, 250, 375);
  t.s.callback = [](WORKSTATION *, SL_SLIDER *s, int code, int32_t value) {
    seen.push_back({code, value});
    *s->first = value / 2;
    return 1;
  };
  sl_install(t.tree, t.slider, &t.s);
  // The target 750 goes to the callback, which stores 375. The page back then starts from 375 and
  // asks for 367, not 742, and 367 / 2 leaves 183. The list has no third entry, so sl_install did
  // not call the callback.
  sl_action(nullptr, nullptr, &t.s, SL_END, 0);
  sl_action(nullptr, nullptr, &t.s, SL_PAGE_BACK, 0);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int32_t>>{{SL_END, 750}, {SL_PAGE_BACK, 367}}));
  EXPECT_EQ(t.first, 183);
}

// Clicks on a slider shown in a window: the painter draws it from the record, arrows repeat
// while held, double clicks jump, the knob follows a drag.
class SliderClick : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    t = std::make_unique<SliderTree>(1000, 250, 375);
    sl_install(t->tree, t->slider, &t->s);
    host = open_host(t->tree, 120, 260);
    ASSERT_NE(host, nullptr);
  }
  void TearDown() override {
    t.reset();
    AreaTest::TearDown();
  }
  // Builds the event of a click, with mouse_x and mouse_y on the screen and x and y in the host's
  // work area. The buttons value tells whether the button is still down, which decides between a
  // single step and the repeat loop.
  EVT_RECORD event_at(int x, int y, int clicks, int buttons) {
    EVT_RECORD e{};
    PF_POINT p = screen_of(host, x, y);
    e.mouse_x = (int16_t)p.x;
    e.mouse_y = (int16_t)p.y;
    e.x = (int16_t)x;
    e.y = (int16_t)y;
    e.button = 1;
    e.buttons = (int16_t)buttons;
    e.clicks = (int16_t)clicks;
    return e;
  }
  // Presses the left button at a work point of the host and clicks the slider there.
  void press(int x, int y) {
    PF_POINT p = screen_of(host, x, y);
    kit_button_down(PF_BUTTON_LEFT, p.x, p.y);
    kit_dispatch_pending();  // the press is the caller's, as a dialog's loop takes it
    EVT_RECORD e = event_at(x, y, 1, 1);
    sl_click(nullptr, host->ws, t->tree, t->slider, &e);
  }
  // Call this before press: sl_click stays in its loop while the button is down, so a release
  // queued afterwards would come too late.
  void release_later(int x, int y) {
    kit_later([this, x, y] {
      PF_POINT p = screen_of(host, x, y);
      kit_button_up(PF_BUTTON_LEFT, p.x, p.y);
    });
  }
  std::unique_ptr<SliderTree> t;
  WINDOW_RECORD *host = nullptr;
};

TEST_F(SliderClick, TheKnobIsDrawnWhereTheRecordSays) {
  QImage image = surface(host);
  // The knob (white, framed) runs from 10 + 79 to 10 + 79 + 41 - 1; the track is grey dither.
  EXPECT_EQ(pixel(image, host, 28, 10 + 79 + 20), 0xFFFFFFu) << "inside the knob";
  EXPECT_EQ(pixel(image, host, 28, 10 + 79 - 1), 0x000000u) << "the knob's frame";
  // Dither mixes black and white, so one pixel proves nothing; the black ones among 30 rows are
  // counted.
  int dark = 0;
  for (int y = 10 + 30; y < 10 + 60; y++) dark += pixel(image, host, 28, y) == 0 ? 1 : 0;
  EXPECT_GT(dark, 5) << "the track above the knob is dithered";
}

TEST_F(SliderClick, AHeldArrowRepeatsEvery30Milliseconds) {
  for (int i = 0; i < 3; i++) kit_later([] { kit_advance(30); });
  kit_later([] { kit_advance(10); });  // less than a step: no repeat
  release_later(28, 205);
  press(28, 205);  // the lower arrow
  EXPECT_EQ(t->first, 375 + 1 + 3);
  EXPECT_EQ(evt_dclick_time(-1), 100) << "the loop's interval comes back";
  EXPECT_EQ(t->tree[t->slider].ob_state & (OS_SELECTED | OS_CHECKED), 0) << "the arrow is shown released";
  for (int i = 0; i < 2; i++) kit_later([] { kit_advance(30); });
  release_later(28, 15);
  press(28, 15);  // the upper arrow
  // One step at the press and two repeats, starting from 379.
  EXPECT_EQ(t->first, 379 - 3);
}

TEST_F(SliderClick, AClickWithoutTheButtonHeldStepsOnce) {
  for (int i = 1; i <= 2; i++) {
    EVT_RECORD e = event_at(28, 205, 1, 0);
    sl_click(nullptr, host->ws, t->tree, t->slider, &e);
    EXPECT_EQ(t->first, 375 + i);
  }
}

TEST_F(SliderClick, TrackClicksPageAndDoubleClicksJump) {
  release_later(28, 40);
  // Row 40 lies between the upper arrow, which ends at row 25, and the knob, which starts at 10 +
  // 79 = 89.
  press(28, 40);  // above the knob
  EXPECT_EQ(t->first, 367);
  release_later(28, 180);
  press(28, 180);  // below the knob
  EXPECT_EQ(t->first, 375);
  // With two clicks and no button held, the same arrow goes to the end instead of to 376.
  EVT_RECORD twice = event_at(28, 205, 2, 0);
  sl_click(nullptr, host->ws, t->tree, t->slider, &twice);
  EXPECT_EQ(t->first, 750) << "a double click on the second arrow: the end";
  twice = event_at(28, 15, 2, 0);
  sl_click(nullptr, host->ws, t->tree, t->slider, &twice);
  EXPECT_EQ(t->first, 0) << "on the first arrow: the start";
  EXPECT_EQ(t->s.knob_offset, 17);
}

TEST_F(SliderClick, TheKnobFollowsADragInsideTheFreeTrack) {
  // Ten pixels into the knob. The first move keeps the knob inside its travel (62 + 31 = 93 of
  // 125), the second goes far beyond it.
  int grab = 10 + 79 + 10;
  kit_later([this, grab] {
    PF_POINT p = screen_of(host, 28, grab + 31);
    kit_move(p.x, p.y);
  });
  kit_later([this, grab] {
    PF_POINT p = screen_of(host, 28, grab + 500);
    kit_move(p.x, p.y);
  });
  release_later(28, grab + 500);
  press(28, grab);
  EXPECT_EQ(t->first, 750) << "dragged past the end: the last position";
  EXPECT_EQ(t->s.knob_offset, 17 + 125);
  EXPECT_EQ(t->tree[t->slider].ob_state & (OS_SELECTED | OS_CHECKED), 0);
  // 31 pixels of 125 down from the start: 248 per mille of the room 750.
  sl_action(nullptr, nullptr, &t->s, SL_HOME, 0);
  kit_later([this] {
    PF_POINT p = screen_of(host, 28, 10 + 17 + 5 + 31);
    kit_move(p.x, p.y);
  });
  release_later(28, 10 + 17 + 5 + 31);
  press(28, 10 + 17 + 5);
  // The knob is taken 5 pixels below its start and that distance is kept, so only the 31 pixels
  // moved count: 248 * 750 / 1000 = 186.
  EXPECT_EQ(t->first, 750 * (31 * 1000 / 125) / 1000);
}

}  // namespace
