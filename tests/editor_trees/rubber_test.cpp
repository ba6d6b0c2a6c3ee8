// Rubber bands: the snap formula with its truncating division, the clamp of a tracked size (the
// grid first, then the smallest and the largest size), a corner track that follows the mouse
// until the release (the left and upper edges moving where the corner is theirs), and a free box
// held to its room and made positive at the end.
#include <gtest/gtest.h>

#include <vector>

#include "editor/trees/rubber.h"
#include "gem/window/win_open.h"
#include "gem/window/win_rect.h"
#include "trees_fixture.h"

namespace {

TEST(RubberSnap, TheGridsValueTruncatesTowardZero) {
  struct Case {
    int value, grid, snapped;
  } cases[] = {
      {3, 8, 0},    {4, 8, 8},  {11, 8, 8},  {12, 8, 16},  {-3, 8, 0},  {-5, 8, -8},
      {-13, 8, -8}, {7, 16, 0}, {8, 16, 16}, {23, 16, 16}, {11, 0, 11}, {-7, 0, -7},
  };
  for (const Case &c : cases) EXPECT_EQ(rubber_snap(c.value, c.grid), c.snapped) << c.value << " on " << c.grid;
}

TEST(RubberClamp, TheGridThenTheSmallestThenTheLargest) {
  RUBBER_TRACK track = {};
  track.grid_x = 8;
  track.grid_y = 0;
  track.min_w = 20;
  track.min_h = 5;
  track.max_w = 60;
  track.max_h = 50;
  struct Case {
    int w, h, cw, ch;
  } cases[] = {
      {33, 33, 32, 33},   // snapped, inside
      {10, 2, 20, 5},     // raised to the smallest (the snap gives 8)
      {100, 90, 60, 50},  // lowered to the largest
  };
  for (const Case &c : cases) {
    int w = c.w, h = c.h;
    rubber_clamp(&track, &w, &h);
    EXPECT_EQ(w, c.cw) << c.w;
    EXPECT_EQ(h, c.ch) << c.h;
  }
}

class Rubber : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    open_world();
    window = win_create(0x0FFF, 40);
    ASSERT_NE(window, nullptr);
    window->requested = {20, 20, 400, 300};
    ASSERT_TRUE(win_open(window));
    kit_dispatch_pending();
    changes.clear();
  }
  // Holds the left button at from (work coordinates) and lets the script move it.
  PF_POINT hold(int x, int y) {
    PF_POINT p = work_point(window, x, y);
    kit_move(p.x, p.y);
    kit_button_down(PF_BUTTON_LEFT, p.x, p.y);
    kit_dispatch_pending();
    return p;
  }
  static void release_at(PF_POINT p) {
    kit_later([p] { kit_move(p.x, p.y); });
    kit_later([p] { kit_button_up(PF_BUTTON_LEFT, p.x, p.y); });
  }
  static void record(WINDOW_RECORD *, OBJ_NODE *, int w, int h) { changes.push_back({w, h}); }
  static void record_box(WINDOW_RECORD *, int, int, int w, int h) { changes.push_back({w, h}); }

  WINDOW_RECORD *window = nullptr;
  static std::vector<std::pair<int, int>> changes;
};
std::vector<std::pair<int, int>> Rubber::changes;

TEST_F(Rubber, ACornerFollowsTheMouseOnTheGridUntilTheRelease) {
  GRECT start = {40, 40, 48, 32};
  PF_POINT p = hold(86, 70);
  release_at(PF_POINT{p.x + 21, p.y + 9});
  int w = 0, h = 0;
  rubber_corner_br(window, &start, 16, 16, 200, 200, 8, 16, p.x, p.y, &w, &h, record, nullptr);
  EXPECT_EQ(kit_script_left(), 0u) << "the release ended it";
  EXPECT_EQ(w, 72) << "48 + 21 on the 8-pixel grid";
  EXPECT_EQ(h, 48) << "32 + 9 on the 16-pixel grid";
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.front(), (std::pair<int, int>{48, 32})) << "told the start size first";
  EXPECT_EQ(changes.back(), (std::pair<int, int>{72, 48}));
}

TEST_F(Rubber, TheUpperLeftCornerMovesAgainstTheMouseAndStopsAtTheSmallest) {
  GRECT start = {80, 80, 64, 48};
  PF_POINT p = hold(81, 81);
  release_at(PF_POINT{p.x + 100, p.y - 30});
  int w = 0, h = 0;
  rubber_corner_tl(window, &start, 24, 16, 144, 128, 0, 0, p.x, p.y, &w, &h, nullptr, nullptr);
  EXPECT_EQ(w, 24) << "moving right shrinks it, to the smallest";
  EXPECT_EQ(h, 78) << "moving up grows it";
}

TEST_F(Rubber, AFreeBoxKeepsToItsRoomAndComesOutPositive) {
  PF_POINT p = hold(200, 150);
  release_at(PF_POINT{p.x - 300, p.y + 20});
  int x = 0, y = 0, w = 0, h = 0;
  rubber_box(200, 150, 100, 100, 50, 50, &x, &y, &w, &h, record_box, window);
  EXPECT_EQ(kit_script_left(), 0u);
  EXPECT_EQ(x, 150) << "50 to the left at most, from the other corner";
  EXPECT_EQ(y, 150);
  EXPECT_EQ(w, 50);
  EXPECT_EQ(h, 20);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.front(), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(changes.back(), (std::pair<int, int>{-50, 20})) << "the owner sees the signed size";
}

}  // namespace
