// Tool-bar definitions: the button table with its tips, the rows of buttons for a bar width,
// and the "%T" layout text read from and written to the settings line.
#include "gem/desktop/tb_def.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/gem_types.h"

namespace {

// The blanks on both sides tell the two apart: those in front are dropped from the tip, those
// behind stay.
char save_text[] = "  Save  ";
char open_text[] = " Open...";

// A menu tree whose objects 3 and 4 are the entries the buttons name.
// clang-format off
OBJECT menu[5] = {
    {-1, 1, 4, G_BOX, 0, 0, {0}, 0, 0, 80, 10},
    {2, -1, -1, G_STRING, 0, 0, {0}, 0, 0, 8, 1},
    {3, -1, -1, G_STRING, 0, 0, {0}, 0, 1, 8, 1},
    {4, -1, -1, G_STRING, 0, 0, {0}, 0, 2, 8, 1},
    {0, -1, -1, G_STRING, LASTOB, 0, {0}, 0, 3, 8, 1},
};
// clang-format on

class ToolBarDefinition : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set at run time, as the table above initialises each ob_spec to 0.
    menu[3].ob_spec.free_string = save_text;
    menu[4].ob_spec.free_string = open_text;
    // Without a text of its own, a button takes its tip from the menu object named by its first
    // number, here 3 and 4.
    TB_BUTTON buttons[2] = {{3, 1, 1, 0, nullptr}, {4, 2, 2, 0, nullptr}};
    def = tb_def_make(100, menu, buttons, 2, nullptr);
    ASSERT_NE(def, nullptr);
  }
  void TearDown() override { tb_def_free_all(); }
  std::string written(int bar_id) {
    char text[256] = "";
    FILE *file = fmemopen(text, sizeof text, "w");
    // Returns 0 for an unknown bar id, which shows as "(none)". The text may be read only after
    // fclose has flushed the stream into the buffer.
    int result = tb_layout_write(static_cast<int16_t>(bar_id), file);
    std::fclose(file);
    return result ? text : "(none)";
  }
  int read(const char *line) {
    // The reader gets the address of this copy and can advance it without touching the caller's
    // pointer.
    const char *cursor = line;
    return tb_layout_read(&cursor, cfg_get_int);
  }
  std::vector<int> order() const {
    std::vector<int> entries;
    // A null order gives an empty list, the same as one holding only TB_END, so tests that care
    // about the difference check def->order itself.
    for (int i = 0; def->order && def->order[i] != TB_END; i++) entries.push_back(def->order[i]);
    return entries;
  }
  TB_DEF *def = nullptr;
};

TEST_F(ToolBarDefinition, TipsComeFromTheMenuWithoutLeadingBlanks) {
  EXPECT_EQ(tb_def_find(100), def);
  EXPECT_EQ(tb_def_find(101), nullptr);
  EXPECT_EQ(def->count, 2);
  EXPECT_STREQ(def->buttons[0].text, "Save  ");
  EXPECT_STREQ(def->buttons[1].text, "Open...");
  EXPECT_EQ(def->order, nullptr) << "no order until a layout or the customise dialog sets one";
  EXPECT_EQ(def->shown, 1);
  EXPECT_EQ(def->at_top, 1);
  TB_BUTTON own[1] = {{3, 1, 5, 0, const_cast<char *>("   Own tip\nEigener Tipp")}};
  // The record stays the same, so pointers to it remain valid, but its button table is replaced. A
  // button's own text wins over the menu's, and both languages are kept.
  EXPECT_EQ(tb_def_make(100, menu, own, 1, nullptr), def) << "the same bar id keeps its definition";
  EXPECT_STREQ(def->buttons[0].text, "Own tip\nEigener Tipp");
}

TEST_F(ToolBarDefinition, SavedLayoutsAreReadAndWritten) {
  // The fields are the bar id, shown and at_top, followed by the entries.
  EXPECT_EQ(written(100), "100 1 1");
  // The line names buttons by their numbers 1 and 2, the order by table indexes 0 and 1; -2 is the
  // separator in the line.
  EXPECT_EQ(read("100 1 1 1 -2 2"), 1);
  EXPECT_EQ(order(), (std::vector<int>{0, TB_SEPARATOR, 1}));
  EXPECT_EQ(written(100), "100 1 1 1 -2 2");

  // An unknown number is skipped without ending the list, so the 1 after it still arrives, and
  // writing gives the line without the 7.
  EXPECT_EQ(read("100 1 0 2 -2 7 1"), 1);
  EXPECT_EQ(order(), (std::vector<int>{1, TB_SEPARATOR, 0})) << "id 7 is dropped";
  EXPECT_EQ(def->at_top, 0) << "the bar goes to the lower edge";
  EXPECT_EQ(written(100), "100 1 0 2 -2 1");

  EXPECT_EQ(read("100 0 1"), 1);
  EXPECT_EQ(def->order, nullptr) << "a line without entries leaves no order";
  EXPECT_EQ(def->shown, 0);
  EXPECT_EQ(read("100 1 1 2 0 1"), 1);
  EXPECT_EQ(order(), std::vector<int>{1}) << "the entries end at the first 0";
  EXPECT_EQ(read("55 1 1 1"), 0) << "a bar that is not registered";
  EXPECT_EQ(written(55), "(none)");
}

struct Placed {
  std::vector<TB_PLACE> places;
};

int remember(const TB_PLACE *place, void *user) {
  // The TB_PLACE is copied, so the list does not depend on how long the walk keeps it.
  static_cast<Placed *>(user)->places.push_back(*place);
  return 0;
}

TEST(ToolBarLayout, ButtonsWrapIntoRows) {
  const int16_t order[] = {0, 1, TB_SEPARATOR, 2, TB_END};
  Placed placed;
  // At width 60 the separator at x 58 would reach 64, so it opens a second row at x 2. A row adds
  // 30 to the height: 32 for one, 62 for two.
  EXPECT_EQ(tb_layout(order, 4, 60, remember, &placed), 62);
  struct Expected {
    int entry, x, y;
  };
  const Expected expected[] = {{0, 2, 2}, {1, 30, 2}, {TB_SEPARATOR, 2, 32}, {2, 8, 32}, {TB_END, 36, 32}};
  ASSERT_EQ(placed.places.size(), 5u);
  for (size_t i = 0; i < 5; i++) {
    EXPECT_EQ(placed.places[i].entry, expected[i].entry) << i;
    EXPECT_EQ(placed.places[i].x, expected[i].x) << i;
    EXPECT_EQ(placed.places[i].y, expected[i].y) << i;
  }
  EXPECT_EQ(tb_layout(order, 4, 200, nullptr, nullptr), 32);
  // Entry 2 is the separator, not TB_END, so only the length can stop the walk here.
  EXPECT_EQ(tb_layout(order, 2, 60, nullptr, nullptr), 32) << "the order length ends the walk";
  EXPECT_EQ(tb_layout(nullptr, 0, 60, nullptr, nullptr), 32) << "an empty bar is one row high";
}

}  // namespace
