// The caret: counted show and hide, one for the program, its shapes (solid, grey, bitmap), and
// the test kit's screen that shows it inverted over the window's pixels.
#include "platform/caret.h"

#include "platform/bitmap.h"
#include "platform/surface.h"
#include "platform/testkit/kit_screen.h"
#include "platform_helpers.h"

namespace {

// The tests drive the caret calls against a white popup window and read the kit's screen back as
// strings, so an expected shape can be written as text. SetUp leaves the window visible and white,
// which makes an inverted pixel black and therefore readable by row(). The caret belongs to the
// program and not to the fixture, so the tests start by creating their own, which replaces
// whatever caret was there before.
class Caret : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    register_test_class("Edit");
    edit = make_window("Edit", PF_WS_POPUP | PF_WS_VISIBLE, 100, 50, 200, 100);
    pf_window_surface(edit)->fill(qRgb(255, 255, 255));
  }
  // The screen's pixels of the window's client row y from x, count of them, as '#' (black)
  // and '.' (white).
  std::string row(int x, int y, int count) {
    QImage screen = kit_screen_image();
    PF_POINT origin = kit_screen_point(edit, 0, 0);
    std::string out;
    // A pixel that is not exactly black counts as '.', so the strings tell a full inversion of
    // white from everything else.
    for (int i = 0; i < count; i++) out += screen.pixel(origin.x + x + i, origin.y + y) == qRgb(0, 0, 0) ? '#' : '.';
    return out;
  }
  PF_HWND edit = nullptr;
};

TEST_F(Caret, ShowsOnlyWhenEveryHideIsUndone) {
  ASSERT_TRUE(pf_create_caret(edit, nullptr, 2, 16));
  ASSERT_TRUE(pf_set_caret_pos(10, 5));
  struct Step {
    const char *what;
    PF_BOOL (*call)(PF_HWND);
    bool shown;
  };
  // The steps run in order on one caret and depend on each other. Its hide count goes 1 at
  // creation, then 0, 0, 1, 2, 1, 0, and the caret is shown at 0; the second show must not take
  // the count below 0.
  const Step steps[] = {
      {"a new caret is hidden: one show", pf_show_caret, true},
      {"a second show changes nothing", pf_show_caret, true},
      {"one hide", pf_hide_caret, false},
      {"two hides", pf_hide_caret, false},
      {"one show undoes one hide", pf_show_caret, false},
      {"the second show undoes the other", pf_show_caret, true},
  };
  for (const Step &step : steps) {
    EXPECT_TRUE(step.call(edit)) << step.what;
    EXPECT_EQ(pf_caret_shown_in(nullptr) == edit, step.shown) << step.what;
    // Reading starts one column left of the caret at x 10, so a width of 2 gives ".##." and a
    // shift or a wrong width would show.
    EXPECT_EQ(row(9, 5, 4), step.shown ? ".##." : "....") << step.what;
  }
  // The caret covers rows 5 to 5 + 16 - 1 = 20, so row 21 is the first one below it.
  EXPECT_EQ(row(9, 20, 4), ".##.") << "16 rows high from row 5";
  EXPECT_EQ(row(9, 21, 4), "....");
}

TEST_F(Caret, OneCaretForTheProgramGoneWithItsWindow) {
  PF_HWND other = make_window("Edit", PF_WS_POPUP | PF_WS_VISIBLE, 400, 50, 100, 100);
  ASSERT_TRUE(pf_create_caret(edit, nullptr, 1, 10));
  EXPECT_FALSE(pf_show_caret(other)) << "only the owner shows it";
  ASSERT_TRUE(pf_create_caret(other, nullptr, 1, 10));
  EXPECT_FALSE(pf_show_caret(edit)) << "the new caret replaced the old one";
  EXPECT_TRUE(pf_show_caret(nullptr));
  EXPECT_EQ(pf_caret_shown_in(nullptr), other);
  pf_destroy_window(other);
  EXPECT_EQ(pf_caret_shown_in(nullptr), nullptr);
  EXPECT_FALSE(pf_set_caret_pos(1, 1)) << "no caret is left";
  EXPECT_FALSE(pf_destroy_caret());
}

TEST_F(Caret, ShapesInvertWhereTheyAreWhite) {
  // A 16 x 2 monochrome bitmap: row 0 white in columns 0 and 2, row 1 all black.
  const unsigned char bits[] = {0xA0, 0x00, 0x00, 0x00};
  // A row of 16 pixels takes two bytes. 0xA0 is 1010 0000, which sets columns 0 and 2.
  PF_HBITMAP bitmap = pf_create_bitmap(16, 2, 1, 1, bits);
  struct Case {
    const char *what;
    PF_HBITMAP bitmap;
    int width, height;
    const char *row0, *row1;
  };
  // clang-format off
  const Case cases[] = {
      {"solid", nullptr, 3, 2, "###.", "###."},
      {"grey", PF_CARET_GRAY, 3, 2, "#.#.", ".#.."},
      {"bitmap", bitmap, 0, 0, "#.#.", "...."},
      {"size 0 is the border's", nullptr, 0, 0, "#...", "...."},
  };
  // clang-format on
  for (const Case &c : cases) {
    // No destroy is needed between cases, because a create replaces the caret; the new one starts
    // hidden again, so one show is enough.
    ASSERT_TRUE(pf_create_caret(edit, c.bitmap, c.width, c.height)) << c.what;
    pf_set_caret_pos(0, 0);
    pf_show_caret(edit);
    // A 1 bit of the bitmap inverts the white below it and a 0 bit leaves it. Grey shifts by one
    // column from row to row, and a size of 0 x 0 gives a single pixel.
    EXPECT_EQ(row(0, 0, 4), c.row0) << c.what;
    EXPECT_EQ(row(0, 1, 4), c.row1) << c.what;
  }
  pf_destroy_caret();
  pf_delete_object((PF_HGDIOBJ)bitmap);
  EXPECT_FALSE(pf_create_caret(edit, pf_handle_cast<PF_HBITMAP>(0x5151), 0, 0)) << "a bad bitmap";
  EXPECT_FALSE(pf_create_caret(edit, nullptr, 100000, 10)) << "an absurd size";
}

}  // namespace
