// Balloon help: lines split at the format's bars and cut at 80 characters, arguments escaped so
// that they show as written and never add lines, and the placement rows around a target near
// the screen's edges and corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dialog_fixture.h"
#include "gem/dialog/bubble.h"
#include "platform/input.h"
#include "platform/keys.h"

namespace {

std::string format(const char *f, ...) {
  // One byte more than the limit, for the closing zero.
  char out[BUBBLE_TEXT_MAX + 1];
  va_list args;
  va_start(args, f);
  bubble_vformat(out, sizeof out, f, args);
  va_end(args);
  return out;
}

BUBBLE_TREE build(const std::string &text) {
  BUBBLE_TREE t;
  // The cell is 8 x 16 pixels, the unit of all the sizes expected below.
  bubble_build(&t, text.c_str(), 8, 16);
  return t;
}

TEST(BubbleText, TwoBarsGiveThreeLinesAndABoxThreeCellsHigh) {
  BUBBLE_TREE t = build("one|three|two");
  ASSERT_EQ(t.count, 3);
  EXPECT_STREQ(t.objects[2].ob_spec.free_string, "one");
  EXPECT_STREQ(t.objects[3].ob_spec.free_string, "three");
  EXPECT_STREQ(t.objects[4].ob_spec.free_string, "two");
  // Object 1 is the box and line i is object 2 + i, so three lines end at object 4, whose ob_next
  // leads back to the box.
  EXPECT_EQ(t.objects[1].ob_height, 3 * 16);
  EXPECT_EQ(t.objects[1].ob_width, (5 + 2) * 8) << "the longest line and a cell each side";
  EXPECT_EQ(t.objects[3].ob_x, 8);
  EXPECT_EQ(t.objects[3].ob_y, 16);
  // A line's object is as wide as its own text, while the box takes the longest line: 5 + 2 cells,
  // 56 pixels.
  EXPECT_EQ(t.objects[3].ob_width, 5 * 8);
  EXPECT_EQ(t.objects[1].ob_head, 2);
  EXPECT_EQ(t.objects[1].ob_tail, 4);
  EXPECT_EQ(t.objects[4].ob_next, 1);
  EXPECT_TRUE(t.objects[4].ob_flags & OF_LASTOB);
  EXPECT_EQ(t.objects[1].ob_state, OS_SHADOWED);
}

TEST(BubbleText, LongLinesAreCutAndAtMostFiveLinesShow) {
  BUBBLE_TREE t = build(std::string(100, 'x') + "|b|c|d|e|f|g");
  // Seven parts are given, the first of 100 characters. The cut at 80 comes before the box is
  // measured, hence 80 + 2 cells.
  EXPECT_EQ(std::string(t.lines[0]), std::string(80, 'x'));
  EXPECT_EQ(t.count, 5);
  EXPECT_STREQ(t.lines[4], "e");
  EXPECT_EQ(t.objects[1].ob_width, 82 * 8);
}

TEST(BubbleText, ArgumentsAreEscapedAndNeverSplitLines) {
  std::string text = format("File %s|next", "a|b[c]\\");
  // The bar in the format stays bare and splits the lines; the one from the argument gets a
  // backslash, which bubble_build removes again.
  EXPECT_EQ(text, "File a\\|b\\[c\\]\\\\|next") << "escapes in the argument only";
  BUBBLE_TREE t = build(text);
  ASSERT_EQ(t.count, 2);
  EXPECT_STREQ(t.lines[0], "File a|b[c]\\") << "shown as written";
  EXPECT_STREQ(t.lines[1], "next");
  // Width and precision count the argument's own characters: %5.2s takes two of the three brackets
  // and pads them with three blanks, and only then are the backslashes added.
  EXPECT_EQ(format("%c and %-4s| %5.2s|", '|', "ab", "[[["), "\\| and ab  |  \\[\\[|")
      << "precision cuts the argument before its escapes";
  // A null string argument must come out as a text instead of being read.
  EXPECT_EQ(format("%d %04x %ld %.1f %% %s", -3, 255, 70000L, 2.25, (const char *)nullptr),
            "-3 00ff 70000 2.2 % (null)");
  // A star takes its number from the arguments ahead of the value: 4 is the width for 7, and 2 the
  // precision for "abc".
  EXPECT_EQ(format("%*d|%.*s", 4, 7, 2, "abc"), "   7|ab");
}

TEST(BubbleText, TheFormattedTextStopsAtItsLimit) {
  std::string big(1000, 'y');
  EXPECT_EQ(format("%s", big.c_str()).size(), (size_t)BUBBLE_TEXT_MAX);
}

// row is the number of the placement chosen; line holds the x and y of the end at the box, then
// those of the end at the target.
struct PlaceCase {
  const char *what;
  GRECT target;
  int row;
  int16_t box_x, box_y;
  int16_t line[4];
};

TEST(BubblePlace, RowsAroundTargetsNearTheScreensEdges) {
  // Beside a target the box keeps a distance of 32. For row 1 that gives x = 900 - 32 - 100 = 768
  // and y = 700 - 32 - 48 = 620. For row 9 the box below would end at 688 + 32 + 48 = 768, exactly
  // the screen's height, which no longer counts as fitting, so it is centred over the target
  // without a line.
  const GRECT screen = {0, 0, 1024, 768};
  // A box of 100 x 48, a gap of two cells of 16.
  // clang-format off
  const PlaceCase cases[] = {
      {"near the lower right corner: upper left", {900, 700, 40, 20}, 1, 768, 620, {868, 668, 899, 699}},
      {"near the upper left corner: lower right", {10, 10, 40, 20}, 2, 82, 62, {81, 61, 50, 30}},
      {"near the upper right corner: lower left", {900, 10, 40, 20}, 3, 768, 62, {868, 61, 899, 31}},
      {"wide near the bottom: above, centred", {50, 700, 940, 20}, 4, 470, 620, {520, 669, 520, 699}},
      {"near the lower left corner: upper right", {10, 700, 40, 20}, 5, 82, 620, {81, 669, 50, 699}},
      {"wide near the top: below, centred", {50, 10, 940, 20}, 6, 470, 62, {520, 61, 520, 31}},
      {"tall at the right: left", {900, 20, 40, 700}, 7, 768, 346, {869, 370, 899, 370}},
      {"tall at the left: right", {10, 20, 40, 700}, 8, 82, 346, {81, 370, 51, 370}},
      {"the box would end on the lower edge: over the target", {50, 10, 940, 678}, 9, 470, 325, {0, 0, 0, 0}},
  };
  // clang-format on
  for (const PlaceCase &c : cases) {
    // The last two arguments are the mouse position, which has no effect on these results as long
    // as a target is given.
    BUBBLE_PLACE p = bubble_place(&screen, &c.target, 100, 48, 16, 0, 0);
    EXPECT_EQ(p.row, c.row) << c.what;
    EXPECT_EQ(p.box.g_x, c.box_x) << c.what;
    EXPECT_EQ(p.box.g_y, c.box_y) << c.what;
    for (int i = 0; i < 4; i++) EXPECT_EQ(p.line[i], c.line[i]) << c.what << " line " << i;
    GRECT area = p.area;
    // The area has to span box and target together, not just the box.
    EXPECT_LE(area.g_x, std::min(c.target.g_x, c.box_x)) << c.what;
    EXPECT_GE(area.g_x + area.g_w, c.target.g_x + c.target.g_w) << c.what;
  }
}

TEST(BubblePlace, WithoutATargetCentredOnTheMouseAndKeptOnTheScreen) {
  const GRECT screen = {0, 0, 1024, 768};
  // Centring subtracts half the box: 500 - 50 and 400 - 24.
  BUBBLE_PLACE p = bubble_place(&screen, nullptr, 100, 48, 16, 500, 400);
  EXPECT_EQ(p.row, 0);
  EXPECT_EQ(p.box.g_x, 450);
  EXPECT_EQ(p.box.g_y, 376);
  // Centring would give 970 and -19; the limits are 1024 - 100 = 924 and 0.
  p = bubble_place(&screen, nullptr, 100, 48, 16, 1020, 5);
  EXPECT_EQ(p.box.g_x, 924) << "moved in from the right edge";
  EXPECT_EQ(p.box.g_y, 0) << "and from the top";
  EXPECT_EQ(p.area.g_w, 100);
  p = bubble_place(&screen, nullptr, 1200, 48, 16, 500, 760);
  // The right edge is enforced last, so a box that is too wide gets a negative x and loses its
  // left part.
  EXPECT_EQ(p.box.g_x, 1024 - 1200) << "wider than the screen: the right edge stays on it";
  EXPECT_EQ(p.box.g_y, 768 - 48);
}

// The balloon in its popup window, until a click.
class BalloonWindow : public DialogTest {
 protected:
  // Reads the screen and the balloon's window when the loop waits, then clicks with the button.
  void read_then_click(int button) {
    // Taken before the balloon opens, as the reference for pixels that must stay untouched. The
    // rest is queued, since bubble_show returns only after the click that ends it.
    before = kit_screen_image();
    kit_later([this, button] {
      shot = kit_screen_image();
      origin = client_origin(dlgwin_top);
      PF_RECT client{};
      pf_get_client_rect(dlgwin_top, &client);
      size = PF_POINT{client.right, client.bottom};
      kit_click(button, 10, 10);
    });
  }
  // Masks off the alpha byte, so that colours compare as plain RGB values.
  unsigned at(int screen_x, int screen_y) { return shot.pixel(screen_x, screen_y) & 0xFFFFFF; }
  unsigned beneath(int screen_x, int screen_y) { return before.pixel(screen_x, screen_y) & 0xFFFFFF; }
  QImage shot, before;
  PF_POINT origin{}, size{};
};

TEST_F(BalloonWindow, ATargetIsCircledAndJoinedToTheBoxAndALeftClickEndsIt) {
  read_then_click(PF_BUTTON_LEFT);
  // Box 7 x 2 cells (56 x 32) above and left of the target: row 1, at 312, 236 (drawn 2 on).
  EXPECT_TRUE(bubble_show(nullptr, "Hello|%s", 400, 300, 60, 20, "World"));
  EXPECT_EQ(dlgwin_depth, 0) << "the window is gone";
  // The window's root reaches 3 pixels beyond the box on the left and at the top.
  EXPECT_EQ(origin.x, 312 - 3);
  EXPECT_EQ(origin.y, 236 - 3);
  // The ring runs outside the target: x 398 is 2 to the left of 400, and 461 lies just past its
  // right side.
  EXPECT_EQ(at(398, 310), 0x000000u) << "the rounded frame around the target";
  EXPECT_EQ(at(400 + 60 + 1, 310), 0x000000u) << "its right side";
  EXPECT_EQ(at(314 + 30, 238 + 20), 0xFFFFFFu) << "inside the box";
  EXPECT_EQ(at(314 - 1, 238 + 20), 0x000000u) << "the box's border outside it";
  // The line starts at the box's corner, 312 + 56 and 236 + 32, and goes down at 45 degrees to
  // 399, 299, so equal steps in x and y stay on it.
  EXPECT_EQ(at(368 + 15, 268 + 15), 0x000000u) << "the line from the box's corner to the target's";
  // The window is the box alone: beside it, between the box and the target, what lies beneath
  // stays in sight.
  EXPECT_EQ(size.x, 56 + 10);
  EXPECT_EQ(size.y, 32 + 10);
  // At x 380 the line passes at y 280, ten pixels above this point.
  EXPECT_EQ(at(380, 290), beneath(380, 290)) << "below the box, off the line";
  EXPECT_EQ(kit_screen_image().pixel(398, 310) & 0xFFFFFF, beneath(398, 310)) << "the ring goes with the balloon";
}

TEST_F(BalloonWindow, TheRightButtonClosesItWithFalseAndKeysDoNothing) {
  // Queued steps run in order, so both keys reach the balloon before the click does.
  kit_later([] { kit_key(PF_VK_ESCAPE, "\x1b"); });
  kit_later([] { kit_key(PF_VK_RETURN, "\r"); });
  read_then_click(PF_BUTTON_RIGHT);
  EXPECT_FALSE(bubble_show(nullptr, "Hint", 0, 0, 0, 0));
  // Had a key ended the balloon, the steps after it would still be waiting in the queue.
  EXPECT_EQ(kit_script_left(), 0u) << "the keys did not end it";
}

TEST_F(BalloonWindow, WithoutATargetItIsCentredOnTheMouseAndKeptOnTheScreen) {
  // The pointer must be in place before bubble_show, which centres the box on it when the target
  // is empty.
  kit_move(1020, 5);
  read_then_click(PF_BUTTON_LEFT);
  EXPECT_TRUE(bubble_show(nullptr, "Near the corner", 0, 0, 0, 0));
  // The box of 17 x 1 cells moved in from the right and the top; the root lies 3 pixels out.
  EXPECT_EQ(origin.x, 1024 - 17 * 8 - 3);
  EXPECT_EQ(origin.y, 0) << "the root's 3 pixels above the screen are taken back";
  EXPECT_FALSE(bubble_show(nullptr, nullptr, 0, 0, 0, 0)) << "a null format shows nothing";
}

}  // namespace
