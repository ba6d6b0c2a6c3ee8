// List windows: rows sorted with their source indexes, the preselection scrolled towards the
// middle, the fit option, the rows drawn with the selection inverted, and selection by
// clicks and hover in the modes of the options.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "area_fixture.h"
#include "gem/dialog/lb_list.h"
#include "gem/dialog/sl_area.h"
#include "gem/dialog/slider.h"
#include "gem/window/win_close.h"

namespace {

// Holds one list window and the host window that shows its tree. A test calls show, then acts on
// the list through click or the list's own functions, and reads the result from the rows' flags.
class ListWindow : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    int root = b.add(-1, G_BOX, 0, 0, 240, 140, 0, 0, 0x00001100);
    // The list is 96 high, room for six rows of 16. The slider is its child, at the right edge and
    // 16 wide.
    list_object = b.add(root, G_BOX, 10, 10, 200, 96, 0, 0, 0x00001100);
    slider = b.add(list_object, G_BOX, 184, 0, 16, 96, 0, 0, 0x00001100);
    tree = b.tree();
  }
  // A test may leave the list window open, created but never opened, or closed already. The first
  // needs win_close and the second lb_closed; a closed window no longer has a list and is skipped.
  void TearDown() override {
    if (window && lb_list_of(window)) {
      if (window->open_count > 0)
        win_close(window, 1);
      else
        lb_closed(window, 1);
    }
    AreaTest::TearDown();
  }
  // Opens the list in a host window showing the tree.
  void show(const std::vector<std::string> &rows, int preselected, int options) {
    // texts only points into the strings of rows. With a braced list at the call those strings end
    // when show returns, so texts must not be read afterwards.
    texts.clear();
    for (const std::string &row : rows) texts.push_back(row.c_str());
    // lb_open only creates the window and its list. The host that shows the tree is opened next,
    // and the list window after it. An ASSERT here leaves show but not the calling test.
    window =
        lb_open(texts.data(), (int)texts.size(), preselected, nullptr, nullptr, nullptr, options, tree, list_object);
    ASSERT_NE(window, nullptr);
    host = open_host(tree, 260, 160);
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(win_open(window));
    kit_dispatch_pending();
    list = lb_list_of(window);
    ASSERT_NE(list, nullptr);
  }
  // A click on row r (rows past the last are the empty part of the list).
  void click(int r, bool shift = false) {
    EVT_RECORD e{};
    // Rows are 16 high and the list begins at 10, so r * 16 + 8 aims at the middle of row r. Row 5
    // gives y 98, still inside the list, which ends at 106, but beside the rows when there are
    // only four.
    PF_POINT p = screen_of(host, 10 + 30, 10 + r * 16 + 8);
    e.mouse_x = (int16_t)p.x;
    e.mouse_y = (int16_t)p.y;
    e.button = 1;
    e.clicks = 1;
    e.shift = shift ? EVT_SHIFT : 0;
    sl_area_button(tree, list_object, &e);
  }
  // Reads the flag of each row rather than selected_count, so a test can compare the two.
  std::set<int> selected() {
    std::set<int> out;
    for (int i = 0; i < list->count; i++)
      if (list->rows[i].selected) out.insert(i);
    return out;
  }
  TreeBuilder b;
  OBJECT *tree = nullptr;
  int list_object = 0, slider = 0;
  std::vector<const char *> texts;
  WINDOW_RECORD *window = nullptr, *host = nullptr;
  LB_LIST *list = nullptr;
};

TEST_F(ListWindow, ASortedListKeepsTheSourceIndexAndCentresThePreselection) {
  std::vector<std::string> rows;
  // The texts run backwards from "t19" to "t00", so the text at index i bears the number 19 - i:
  // index 3 is "t16" and lands in row 16 after sorting.
  for (int i = 0; i < 20; i++) rows.push_back("t" + std::string(i < 10 ? "1" : "0") + std::to_string((19 - i) % 10));
  show(rows, 3, LB_SORTED);
  ASSERT_EQ(list->count, 20);
  EXPECT_STREQ(list->rows[0].text, "t00");
  EXPECT_EQ(list->rows[0].source, 19);
  EXPECT_STREQ(list->rows[16].text, "t16");
  EXPECT_EQ(list->rows[16].source, 3) << "the row that was texts[3]";
  EXPECT_TRUE(list->rows[16].selected);
  EXPECT_FALSE(list->rows[16].marked) << "only multiple selection marks";
  EXPECT_EQ(list->selected_count, 1);
  // The preselection selects a row but does not make it the current one.
  EXPECT_EQ(list->current, -1);
  // Offset 13 puts three rows above row 16 and two below. The largest useful offset would be 20 -
  // 6 = 14, so the end of the list does not limit it here.
  EXPECT_EQ(window->scroll_y, 13 * 16) << "row 16 in the middle of six rows";
  EXPECT_EQ(window->doc_h, 20 * 16);
  // The selected row is inverted over the work width, 48 pixels down the list.
  QImage image = surface(host);
  // The samples are taken at x 150, far right of the short texts, so they meet the bar or the
  // background and not a letter.
  EXPECT_EQ(pixel(image, host, 10 + 150, 10 + 48 + 8), 0x000000u) << "the selected row";
  EXPECT_EQ(pixel(image, host, 10 + 150, 10 + 32 + 8), 0xFFFFFFu) << "the row above";
  EXPECT_EQ(pixel(image, host, 10 + 150, 10 + 48), 0xFFFFFFu) << "the bar starts a pixel below the row";
}

TEST_F(ListWindow, TheFitOptionShrinksToTheRowsWithoutASlider) {
  show({"a", "bb", "ccc"}, -1, LB_FIT);
  // Three rows of 16 pixels replace the 96 of the list object, and the width follows the widest
  // text instead of the 200 given.
  EXPECT_EQ(window->requested.g_h, 48);
  EXPECT_EQ(window->requested.g_w, list->content_width + 8);
  EXPECT_LT(window->requested.g_w, 200);
  EXPECT_TRUE(tree[slider].ob_flags & OF_HIDETREE) << "no slider when everything fits";
  EXPECT_EQ(sl_area_slider_of(window, 2), nullptr);
}

TEST_F(ListWindow, WithoutFitTheVerticalSliderShows) {
  show({"a", "bb", "ccc"}, -1, 0);
  EXPECT_FALSE(tree[slider].ob_flags & OF_HIDETREE);
  EXPECT_EQ(tree[slider].ob_type, SL_OBJECT_TYPE);
  EXPECT_EQ(tree[slider].ob_x, 200 - 16);
  // The slider takes 16 of the 200 pixels and one more stays free beside it, which leaves 183.
  EXPECT_EQ(window->requested.g_w, 200 - 16 - 1) << "the work ends left of the slider";
}

TEST_F(ListWindow, ClosingGivesTheObjectsBack) {
  show({"a", "bb"}, 0, LB_MULTIPLE);
  EXPECT_TRUE(list->rows[0].marked) << "multiple selection marks the preselection";
  win_close(window, 1);
  // TearDown relies on this null to leave a closed window alone. The fixture's list pointer is
  // stale from here on.
  EXPECT_EQ(lb_list_of(window), nullptr);
  // The objects have to be plain boxes again, because the same tree is opened anew by tests that
  // show several lists in turn.
  EXPECT_EQ(tree[list_object].ob_type, G_BOX);
  EXPECT_EQ(tree[slider].ob_type, G_BOX);
}

struct ClickStep {
  int row;
  bool shift;
};
struct SelectCase {
  const char *what;
  int options;
  int preselected;
  // The lists used with these steps have four rows, so row 5 stands for a click in the empty part.
  std::vector<ClickStep> clicks;
  std::set<int> expected;
};

TEST_F(ListWindow, ClicksSelectByTheOptions) {
  // clang-format off
  const SelectCase cases[] = {
      {"single: a click moves the selection", 0, 0, {{1, false}, {3, false}}, {3}},
      {"single: Shift toggles the selected row off", 0, -1, {{1, false}, {1, true}}, {}},
      {"single: a click beside the rows clears", 0, 2, {{5, false}}, {}},
      {"single with toggle: a second click unselects", LB_TOGGLE, -1, {{2, false}, {2, false}}, {}},
      {"multiple: Shift adds", LB_MULTIPLE, -1, {{1, false}, {3, true}}, {1, 3}},
      {"multiple: a click on a selected row changes nothing", LB_MULTIPLE, -1, {{1, false}, {3, true}, {3, false}},
       {1, 3}},
      {"multiple: a click on another row selects it alone", LB_MULTIPLE, -1, {{1, false}, {3, true}, {0, false}},
       {0}},
      {"multiple with toggle", LB_MULTIPLE | LB_TOGGLE, -1, {{1, false}, {3, false}, {1, false}}, {3}},
      {"multiple: Shift beside the rows keeps", LB_MULTIPLE, -1, {{1, false}, {5, true}}, {1}},
      {"multiple: a click beside the rows clears", LB_MULTIPLE, -1, {{1, false}, {5, false}}, {}},
      {"read-only", LB_READ_ONLY, 2, {{1, false}, {5, false}}, {2}},
  };
  // clang-format on
  for (const SelectCase &c : cases) {
    // Each case starts from a new list, so no selection or current row is carried over from the
    // case before.
    show({"one", "two", "three", "four"}, c.preselected, c.options);
    // Multiple selection with toggle, traced: row 1 gives {1}, row 3 gives {1, 3}, and row 1 again
    // takes itself out and leaves {3}.
    for (const ClickStep &step : c.clicks) click(step.row, step.shift);
    EXPECT_EQ(selected(), c.expected) << c.what;
    // The list keeps its count apart from the rows' flags, so each path that changes a flag must
    // change the count too.
    EXPECT_EQ(list->selected_count, (int)c.expected.size()) << c.what;
    // The list is closed before the host whose tree it uses.
    win_close(window, 1);
    win_close(host, 1);
  }
}

TEST_F(ListWindow, HoverSelectsInSingleAndAddsInMultipleSelection) {
  show({"one", "two", "three", "four"}, -1, 0);
  // The position is relative to the list: y 8 is in row 0 and y 2 * 16 + 8 = 40 in row 2. In
  // single selection the second hover takes the selection away from the first.
  lb_hover_select(window, 30, 8);
  lb_hover_select(window, 30, 2 * 16 + 8);
  EXPECT_EQ(selected(), (std::set<int>{2}));
  EXPECT_EQ(list->current, 2);
  // 90 / 16 is row 5, beyond the four rows, and hovering there clears a single selection.
  lb_hover_select(window, 30, 90);
  EXPECT_EQ(selected(), (std::set<int>{})) << "over no row";
  win_close(window, 1);
  win_close(host, 1);
  show({"one", "two", "three", "four"}, -1, LB_MULTIPLE | LB_TOGGLE);
  lb_hover_select(window, 30, 8);
  lb_hover_select(window, 30, 10);  // still the same row: no second toggle
  lb_hover_select(window, 30, 16 + 8);
  EXPECT_EQ(selected(), (std::set<int>{0, 1}));
  win_close(window, 1);
  win_close(host, 1);
  show({"one", "two"}, 0, LB_NO_HOVER);
  // Without hover the window gets no motion callback, and a direct call of the hover function
  // leaves the preselected row as it is.
  EXPECT_EQ(window->callbacks.wc_motion, nullptr);
  lb_hover_select(window, 30, 16 + 8);
  EXPECT_EQ(selected(), (std::set<int>{0}));
}

TEST_F(ListWindow, AnEmptyListOpens) {
  // data() of an empty vector may be null, so the list has to open with a count of 0 whatever the
  // pointer is.
  show({}, -1, 0);
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(window->doc_h, 0);
  click(0);
  EXPECT_EQ(list->selected_count, 0);
}

TEST_F(ListWindow, TheTextCallbackGivesTheRows) {
  static const char *const names[] = {"x", "y"};
  // The window is created but not opened: the rows are filled by lb_open itself. TearDown
  // therefore finds an open count of 0 and ends the list through lb_closed.
  window = lb_open(
      names, 2, -1,
      [](char *buffer, int size, const char *const *t, int index, void *) {
        // The callback writes into a buffer of the given size, and snprintf cuts a longer text to
        // fit. The index is the one in the source array.
        snprintf(buffer, size, "row %d of %s", index, t[index]);
      },
      nullptr, nullptr, 0, tree, list_object);
  ASSERT_NE(window, nullptr);
  list = lb_list_of(window);
  EXPECT_STREQ(list->rows[1].text, "row 1 of y");
  EXPECT_GT(list->content_width, 16 + 8);
}

}  // namespace
