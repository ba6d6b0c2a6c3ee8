// The pixel editor's drawing tools on the test kit: the pixels of the shapes, the pen under
// every pen mode and plane mode at one and at four planes with the cells read back from the
// screen, the toggle of the other button, the fill, the freehand pen's gaps, Box's resizing and
// moving, Text's moves and the clicks that do nothing.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "icons_fixture.h"

namespace {

// Shape tests call the drawing functions directly with a plot function that collects the pixels.
// The IconedTools tests put an object into a document, open its editor, and drive it with menu
// commands and simulated mouse input. They compare the result in the editor's own planes, in the
// cells on the screen and, after a save, in the object itself. An object's bits must be filled in
// before open_editor, because the editor then works on its own copy. The shape tests share one
// pixel list, emptied before a run.
const uint32_t WHITE = 0xFFFFFF, BLACK = 0x000000;

// record_plot has no parameter that could carry a list, so the pixels go into this global. They
// keep the order of plotting, and a pixel plotted twice appears twice, which lets the tests check
// both order and duplicates.
std::vector<std::pair<int, int>> plotted;
void record_plot(WINDOW_RECORD *, ICONED_STATE *, int x, int y) { plotted.push_back({x, y}); }

// A state of a 32 x 32 image at the frame's origin: all the shapes look at.
ICONED_STATE shape_state(void) {
  ICONED_STATE state = {};
  state.width = state.height = 32;
  return state;
}

typedef void (*SHAPE_FN)(WINDOW_RECORD *, ICONED_STATE *, int, int, int, int, ICONED_PLOT_FN);

std::vector<std::pair<int, int>> shape(SHAPE_FN fn, int x0, int y0, int x1, int y1) {
  ICONED_STATE state = shape_state();
  plotted.clear();
  // A null window is enough here because record_plot ignores its first two arguments.
  fn(nullptr, &state, x0, y0, x1, y1, record_plot);
  return plotted;
}

TEST(IconedShapes, LinesStepAsTheEditorsRuleSays) {
  struct CASE {
    int x0, y0, x1, y1;
    std::vector<std::pair<int, int>> pixels;
  };
  // The longer axis moves one pixel a step and the shorter one is rounded to the nearest pixel.
  // From 0,0 to 2,3 the y steps through 1, 2 and 3 while x is 0.67, 1.33 and 2, giving 1, 1 and 2.
  // The lists are compared unsorted, so the pixels must also come in order from the first point to
  // the second.
  const CASE cases[] = {
      {0, 0, 2, 3, {{0, 0}, {1, 1}, {1, 2}, {2, 3}}},
      {5, 5, 5, 6, {{5, 5}, {5, 6}}},
      {5, 6, 5, 3, {{5, 6}, {5, 5}, {5, 4}, {5, 3}}},
      {3, 0, 0, 0, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
      {4, 4, 4, 4, {{4, 4}}},
      {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {30, 30, 33, 30, {{30, 30}, {31, 30}}},  // pixels beyond the image are left out
  };
  for (const CASE &c : cases)
    EXPECT_EQ(shape(iconed_shape_line, c.x0, c.y0, c.x1, c.y1), c.pixels)
        << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
}

TEST(IconedShapes, ARectangleIsTheSameWhicheverWayItIsDragged) {
  auto sorted = [](std::vector<std::pair<int, int>> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  // The direction of the drag may change the order of plotting, so both sides are sorted before
  // they are compared. Sorting keeps duplicates: a corner plotted twice would raise the count
  // above 4 * 3 - 2 * 1 = 10.
  std::vector<std::pair<int, int>> down = sorted(shape(iconed_shape_rect, 1, 1, 4, 3));
  EXPECT_EQ(down, sorted(shape(iconed_shape_rect, 4, 3, 1, 1)));
  EXPECT_EQ(down, sorted(shape(iconed_shape_rect, 1, 3, 4, 1)));
  EXPECT_EQ(down.size(), 10u) << "the outline of 4 x 3 pixels";
  // Rectangles one pixel wide or high shrink to a line whose pixels come once each. The second one
  // is dragged from right to left and is still plotted from left to right.
  EXPECT_EQ(shape(iconed_shape_rect, 2, 5, 2, 7), (std::vector<std::pair<int, int>>{{2, 5}, {2, 6}, {2, 7}}));
  EXPECT_EQ(shape(iconed_shape_rect, 4, 2, 2, 2), (std::vector<std::pair<int, int>>{{2, 2}, {3, 2}, {4, 2}}));
}

TEST(IconedShapes, CirclesOfNoRadiusAndOfOneRadiusAlone) {
  // The first point is the centre and the distance to the second gives the two radii. With both at
  // 0 the mirrored points fall together, and the pixel may still be plotted just once.
  EXPECT_EQ(shape(iconed_shape_ellipse, 8, 8, 8, 8), (std::vector<std::pair<int, int>>{{8, 8}})) << "the centre once";
  std::vector<std::pair<int, int>> row = shape(iconed_shape_ellipse, 8, 8, 11, 8);
  std::sort(row.begin(), row.end());
  // A horizontal radius of 3 and a vertical one of 0 give a flat row from 8 - 3 to 8 + 3, seven
  // pixels.
  EXPECT_EQ(row, (std::vector<std::pair<int, int>>{{5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8}, {10, 8}, {11, 8}}));
  std::vector<std::pair<int, int>> circle = shape(iconed_shape_ellipse, 10, 10, 14, 10 + 4);
  std::set<std::pair<int, int>> points(circle.begin(), circle.end());
  EXPECT_EQ(points.size(), circle.size()) << "no pixel twice";
  for (auto p : {std::pair<int, int>{14, 10}, {6, 10}, {10, 14}, {10, 6}})
    EXPECT_TRUE(points.count(p)) << p.first << "," << p.second;
  for (const auto &p : circle) {
    double dx = p.first - 10, dy = p.second - 10;
    // Pixels can't lie exactly on a circle of radius 4, so the squared distance may be 9 to 23
    // instead of 16. An offset of 3,3 gives 18 and passes, while the corner 4,4 gives 32 and
    // fails.
    EXPECT_NEAR(dx * dx + dy * dy, 16.0, 7.0) << p.first << "," << p.second;
  }
}

// The colour the screen shows for a VDI index.
uint32_t rgb_of(int index) {
  PF_COLORREF c = vdi_colour_ref(index);
  // Packed as 0xRRGGBB to match the constants above and the values of cell_colour, whatever order
  // PF_COLORREF uses inside.
  return (pf_red(c) << 16) | (pf_green(c) << 8) | pf_blue(c);
}

// What a cell shows: white, a pattern of the mask, or solid in a colour.
enum { SHOWS_WHITE = -1, SHOWS_PATTERN = -2 };

class IconedTools : public IconsTest {
 protected:
  // Sorts a cell by its count of black pixels first, and by the colour at its centre after that.
  // The coordinates are those of the image, and state->x and state->y turn them into the frame's.
  static int cell_shows(WINDOW_RECORD *window, int x, int y) {
    ICONED_STATE *state = iconed_state_of(window);
    GRECT cell = iconed_cell_rect(window, state, state->x + x, state->y + y);
    int black = black_pixels(window, cell);
    // A partly black cell must be caught before the centre is looked at, since the centre of a
    // pattern may be black or white. A cell black all over goes on and is found as a solid colour
    // below.
    if (black > 0 && black < cell.g_w * cell.g_h) return SHOWS_PATTERN;
    uint32_t colour = cell_colour(window, x, y);
    if (colour == WHITE) return SHOWS_WHITE;
    // Index 0 is left out because white has been answered already.
    for (int index = 1; index < 16; ++index)
      if (rgb_of(index) == colour) return index;
    // A colour outside the sixteen gets a value that no row of the table expects, so the
    // comparison fails instead of passing by chance.
    return -3;
  }
};

TEST_F(IconedTools, ThePenWritesEachPenModeInEachPlaneModeAndTheCellShowsIt) {
  struct CASE {
    int planes, plane_mode, pen_mode;
    int data, mask;          // the pixel before
    int new_data, new_mask;  // after
    int shows;               // the cell
  };
  // One plane: data colour 1, mask colour 0. Four planes: the pen in colour 2.
  // clang-format off
  const CASE cases[] = {
      {1, IM_DATA, IM_SET,    0, 0, 1, 0, 1},  {1, IM_MASK, IM_SET,    0, 0, 0, 1, SHOWS_PATTERN},
      {1, IM_BOTH, IM_SET,    0, 0, 1, 1, 1},  {1, IM_DATA, IM_RESET,  1, 1, 0, 1, SHOWS_WHITE},
      {1, IM_MASK, IM_RESET,  1, 1, 1, 0, SHOWS_WHITE}, {1, IM_BOTH, IM_RESET, 1, 1, 0, 0, SHOWS_WHITE},
      {1, IM_DATA, IM_CHANGE, 0, 1, 1, 1, 1},  {1, IM_DATA, IM_CHANGE, 1, 0, 0, 0, SHOWS_WHITE},
      {1, IM_MASK, IM_CHANGE, 1, 0, 1, 1, SHOWS_PATTERN}, {1, IM_MASK, IM_CHANGE, 0, 1, 0, 0, SHOWS_WHITE},
      {1, IM_BOTH, IM_CHANGE, 0, 0, 1, 0, 1},  {1, IM_BOTH, IM_CHANGE, 1, 1, 0, 0, SHOWS_WHITE},
      {4, IM_DATA, IM_SET,    0, 0, 2, 0, 2},  {4, IM_MASK, IM_SET,    5, 0, 5, 1, SHOWS_PATTERN},
      {4, IM_BOTH, IM_SET,    0, 0, 2, 1, 2},  {4, IM_DATA, IM_RESET,  5, 1, 0, 1, SHOWS_WHITE},
      {4, IM_BOTH, IM_RESET,  5, 1, 0, 0, SHOWS_WHITE},
      {4, IM_DATA, IM_CHANGE, 0, 0, 1, 0, 1},  {4, IM_DATA, IM_CHANGE, 2, 0, 13, 0, 13},
      {4, IM_BOTH, IM_CHANGE, 0, 0, 2, 1, 2},
  };
  // clang-format on
  for (const CASE &c : cases) {
    OBJ_NODE *icon = in_tree(c.planes == 1 ? icon_node(16, 8) : cicon_node(16, 8, {1, 4}));
    WINDOW_RECORD *window = open_editor(icon, c.planes);
    ICONED_STATE *state = state_of(icon);
    ICONED_PLANES planes = iconed_data_planes(state);
    // The starting pixel is written straight into the editor's planes, so no tool or pen mode has
    // a part in it.
    iconed_put_pixel(&planes, 3, 2, c.data);
    iconed_set_bit(state->mask, state->line_bytes, 3, 2, c.mask);
    command(window, c.plane_mode);
    command(window, c.pen_mode);
    // Reset clears to index 0 without using a pen colour. The one-plane rows keep the data colour
    // 1 that the icon starts with.
    if (c.planes == 4 && c.pen_mode != IM_RESET) iconed_set_pen(window, state, 2);
    // click_cell counts columns of the object frame, so the icon's x of 4 is added. Its y is 0,
    // which is why the row is given as it is.
    click_cell(window, state->x + 3, 2);
    std::string label = std::to_string(c.planes) + " planes, mode " + std::to_string(c.plane_mode) + ", pen " +
                        std::to_string(c.pen_mode) + ", from " + std::to_string(c.data) + "/" + std::to_string(c.mask);
    EXPECT_EQ(data_at(state, 3, 2), c.new_data) << label;
    EXPECT_EQ(mask_at(state, 3, 2), c.new_mask) << label;
    EXPECT_EQ(cell_shows(window, 3, 2), c.shows) << label;
    EXPECT_EQ(data_at(state, 4, 2), 0) << label << ": no other pixel";
    win_close(window, ICONED_CLOSE_CANCEL);
  }
}

TEST_F(IconedTools, OnePlotRepaintsItsCellAlone) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  // A lambda without captures can be stored in the callback's function pointer, so the counter and
  // the old callback are static. The counter is set to 0 by hand because a static keeps its value
  // if the test runs again in the same process.
  static int redraws;
  redraws = 0;
  static void (*normal)(WINDOW_RECORD *, const GRECT *);
  normal = window->callbacks.wc_redraw;
  window->callbacks.wc_redraw = [](WINDOW_RECORD *w, const GRECT *clip) {
    ++redraws;
    normal(w, clip);
  };
  QImage before = kit_screen_image();
  iconed_plot(window, state, 5, 3);
  // A redraw the plot had merely queued would arrive here, so it is counted before the second
  // picture is taken.
  kit_dispatch_pending();
  QImage after = kit_screen_image();
  EXPECT_EQ(redraws, 0) << "no redraw of the window";
  GRECT cell = iconed_cell_rect(window, state, state->x + 5, 3);
  // The cell is in window coordinates and the pictures are of the screen, so its corner has to be
  // converted before the comparison.
  PF_POINT corner = work_point(window, cell.g_x, cell.g_y);
  int changed = 0, outside = 0;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x)
      if (before.pixel(x, y) != after.pixel(x, y)) {
        ++changed;
        if (x < corner.x || y < corner.y || x >= corner.x + cell.g_w || y >= corner.y + cell.g_h) ++outside;
      }
  // The count alone could be met by pixels elsewhere. Together with none outside, it proves that
  // the whole cell changed and nothing else did.
  EXPECT_EQ(changed, cell.g_w * cell.g_h) << "the cell turned black";
  EXPECT_EQ(outside, 0);
  // Put back before TearDown closes the window, so that the window ends with its own redraw.
  window->callbacks.wc_redraw = normal;
}

TEST_F(IconedTools, TheOtherButtonCyclesAPixelOfOnePlaneThroughDataAndMask) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  ASSERT_EQ(state->plane_mode, IM_BOTH);
  // Pairs of data and mask after each click, starting from a clear pixel. The fourth click is back
  // at 0/0, so the right button further down starts the cycle anew and must give 1/0.
  const std::pair<int, int> cycle[] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
  for (const auto &expected : cycle) {
    click_cell(window, state->x + 2, 1, PF_BUTTON_MIDDLE);
    EXPECT_EQ(data_at(state, 2, 1), expected.first);
    EXPECT_EQ(mask_at(state, 2, 1), expected.second);
  }
  EXPECT_EQ(state->tool, IM_DRAW) << "the tool plays no part";
  // The right button is one of the other buttons for the slot; varn's windows inside the frame
  // show their menu's titles on it, so there the middle button toggles.
  GRECT cell = iconed_cell_rect(window, state, state->x + 2, 1);
  EVT_RECORD event{};
  // The handler is called directly, so the event needs screen coordinates: the cell's corner, one
  // pixel inward to be clear of its edge, plus the origin of the work area.
  event.x = static_cast<int16_t>(cell.g_x + 1 + window->ws->origin_x);
  event.y = static_cast<int16_t>(cell.g_y + 1 + window->ws->origin_y);
  event.button = 2;
  event.clicks = 1;
  EXPECT_EQ(iconed_wc_button(window, &event), 0);
  EXPECT_EQ(data_at(state, 2, 1), 1);
  EXPECT_EQ(mask_at(state, 2, 1), 0);
}

TEST_F(IconedTools, FillClearsTheConnectedAreaOfTheMaskOrOfTheData) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  // A row of 16 pixels takes two bytes with the leftmost pixel in the top bit. 0x08 in the second
  // byte is bit 3, hence column 8 + 4 = 12, cut off from the block at the left by clear columns.
  for (int y = 0; y < 8; ++y) {
    icon->spec.iconblk->ib_pmask[2 * y] = 0xFF;      // columns 0 to 7
    icon->spec.iconblk->ib_pmask[2 * y + 1] = 0x08;  // column 12 alone
    icon->spec.iconblk->ib_pdata[2 * y] = 0xF0;      // columns 0 to 3
    icon->spec.iconblk->ib_pdata[2 * y + 1] = 0x08;
  }
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  command(window, IM_FILL);
  command(window, IM_MASK);
  command(window, IM_RESET);
  // Column 1 is set in both mask and data, so the click shows that the fill follows and clears
  // just the plane chosen by IM_MASK.
  click_cell(window, state->x + 1, 1);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(mask_at(state, 5, y), 0) << "the connected mask is cleared";
    EXPECT_EQ(mask_at(state, 12, y), 1) << "the other stays";
    EXPECT_EQ(data_at(state, 1, y), 1) << "the data plays no part";
  }
  command(window, IM_DATA);
  // The icon's mask colour is 0, so this puts the pen on it. The fill then clears columns 0 to 3
  // and stops at column 4, where the data is clear already.
  iconed_set_pen(window, state, 0);
  ASSERT_EQ(state->pen_colour, state->mask_colour);
  click_cell(window, state->x + 2, 4);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(data_at(state, 0, y), 0) << "the data cleared with the pen on the mask colour";
    EXPECT_EQ(data_at(state, 12, y), 1);
  }
  EXPECT_EQ(cell_colour(window, 0, 0), WHITE);
  EXPECT_EQ(cell_colour(window, 12, 0), BLACK);
}

TEST_F(IconedTools, AFillWithTheSameColourChangesNothingButCountsAsAChange) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  command(window, IM_FILL);
  command(window, IM_DATA);
  command(window, IM_RESET);
  iconed_plot(window, state, 0, 0);  // nothing to reset: the pixel was clear
  // The plot before may have marked the editor, so the mark is taken away and a 1 afterwards can
  // come from the fill alone.
  state->modified = 0;
  // 16 bytes are one plane of 8 rows at 2 bytes each. The clear image holds zeros, so 0xAA gives
  // way to 0 just when the undo copy is really written.
  std::memset(state->undo, 0xAA, 16);
  click_cell(window, state->x + 4, 4);
  EXPECT_EQ(state->modified, 1) << "marked modified";
  EXPECT_EQ(state->undo[0], 0) << "the undo copy was taken";
  EXPECT_STREQ(window->title, "* A");
}

TEST_F(IconedTools, TheFreehandPenPlotsTheCellsThePointerPassesAndLeavesGaps) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  // The pointer jumps from column 1 to column 6 without a move between them, and the pen doesn't
  // join the two points.
  drag_cells(window, {{state->x + 0, 0}, {state->x + 1, 0}, {state->x + 6, 0}});
  EXPECT_EQ(data_at(state, 0, 0), 1);
  EXPECT_EQ(data_at(state, 1, 0), 1);
  EXPECT_EQ(data_at(state, 3, 0), 0) << "a gap where the pointer jumped";
  EXPECT_EQ(data_at(state, 6, 0), 1);
  // Columns 0, 1 and 6 are the bits 0x80, 0x40 and 0x02, together 0xC2. This is the editor's copy;
  // the object gets the data at a save or a close.
  EXPECT_EQ(static_cast<ICONBLK *>(state->spec)->ib_pdata[0], 0xC2) << "stored into the copy at the end";
}

TEST_F(IconedTools, AShapeDragPlotsItsLineAtTheRelease) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  command(window, IM_LINE);
  // The drag passes 5,5 and comes back to 2,3, so the outline drawn on the way has to be removed.
  // The pixels are those of the first line in the shape table.
  drag_cells(window, {{state->x + 0, 0}, {state->x + 5, 5}, {state->x + 2, 3}});
  for (auto p : {std::pair<int, int>{0, 0}, {1, 1}, {1, 2}, {2, 3}}) EXPECT_EQ(data_at(state, p.first, p.second), 1);
  EXPECT_EQ(data_at(state, 5, 5), 0) << "the outline of the way there is gone";
  EXPECT_EQ(cell_colour(window, 5, 5), WHITE);
  EXPECT_EQ(cell_colour(window, 1, 2), BLACK);
}

TEST_F(IconedTools, ADoubleClickOnTheGridDoesNothing) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  PF_POINT p = cell_point(window, state->x + 2, 2);
  kit_move(p.x, p.y);
  kit_click(PF_BUTTON_LEFT, p.x, p.y);
  // No time is advanced between the two clicks and nothing is dispatched until both are in, so
  // they count as a double click. click_cell would advance the clock and make them two single
  // ones.
  kit_click(PF_BUTTON_LEFT, p.x, p.y);
  kit_dispatch_pending();
  EXPECT_EQ(data_at(state, 2, 2), 0);
  EXPECT_EQ(state->modified, 0);
}

TEST(IconedBox, TheWidthOfAResizeIsTheNearestWholeWord) {
  struct CASE {
    int cells, width;
  };
  // Halves round up: 40 / 16 is 2.5 and gives 3 words or 48 pixels, while 39 gives 32. Small and
  // negative counts stop at one word, and 100 stops at the limit of 64 passed in.
  const CASE cases[] = {{42, 48}, {39, 32}, {40, 48}, {24, 32}, {23, 16}, {3, 16}, {-5, 16}, {100, 64}};
  for (const CASE &c : cases) EXPECT_EQ(iconed_box_width(c.cells, 64), c.width) << c.cells << " cells";
}

TEST_F(IconedTools, BoxResizesFromTheLowerRightPixelAndMovesFromAnyOther) {
  OBJ_NODE *image = in_tree(image_node(4, 4));
  image->spec.bitblk->bi_pdata[0] = 0x80;
  WINDOW_RECORD *window = open_editor(image);
  ICONED_STATE *state = state_of(image);
  command(window, IM_BOX);
  // The image is 32 x 4 pixels at 0,0, so 31,3 is its lower-right pixel and the drag resizes.
  drag_cells(window, {{31, 3}, {35, 4}, {38, 6}});
  EXPECT_EQ(state->width, 32) << "39 cells from the left edge stay 32";
  EXPECT_EQ(state->height, 6);
  EXPECT_EQ(state->modified, ICONED_CHANGED_GEOMETRY);
  // The press at 2,1 is inside the image but off its corner, so the release at 7,3 moves it by 5
  // and 2.
  drag_cells(window, {{2, 1}, {4, 2}, {7, 3}});
  EXPECT_EQ(state->x, 5);
  EXPECT_EQ(state->y, 2);
  EXPECT_EQ(state->marked.g_x, 5) << "the marked area is the image";
  EXPECT_EQ(window->doc_w, iconed_step(state) * (state->buffer_width + 5));
  EXPECT_STREQ(window->info ? window->info : "", "") << "the place goes from the info line";
  EXPECT_EQ(data_at(state, 0, 0), 1) << "the pixels move with the image";
  EXPECT_EQ(cell_colour(window, 0, 0), BLACK);
  command(window, IM_SAVE);
  EXPECT_EQ(image->spec.bitblk->bi_x, 5);
  EXPECT_EQ(image->spec.bitblk->bi_hl, 6);
}

TEST_F(IconedTools, TextMovesTheCharacterAndTheTextOfAnIcon) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  ICONBLK *copy = iconed_icon_part(state);
  // Changed in the editor's copy after opening, so the character starts at column 1 of the icon
  // and the press at column 2 hits it. Moving 3 right and 1 down gives 4 and 1.
  copy->ib_xchar = 1;
  copy->ib_ychar = 0;
  command(window, IM_TEXT);
  EXPECT_EQ(state->marked.g_w, 32000) << "every cell counts for Text";
  drag_cells(window, {{state->x + 2, 1}, {state->x + 5, 2}});
  EXPECT_EQ(copy->ib_xchar, 4);
  EXPECT_EQ(copy->ib_ychar, 1);
  // The text starts at row 8, right below the 8 rows of the image, so a press at row 9 takes the
  // text and not the character. Two rows down make 8 + 2 = 10.
  drag_cells(window, {{1, 9}, {1, 11}});
  EXPECT_EQ(copy->ib_xtext, 0);
  EXPECT_EQ(copy->ib_ytext, 10);
  EXPECT_EQ(state->modified, ICONED_CHANGED_GEOMETRY);
  command(window, IM_SAVE);
  EXPECT_EQ(icon->spec.iconblk->ib_ytext, 10);
}

}  // namespace
