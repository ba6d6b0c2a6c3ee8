// The pixel editor's working copy: the buffer's geometry and what it holds of each kind, the
// undo copy, sizes that cannot be edited, the 1-plane resolution a colour icon gets while it
// is edited, and new resolutions made from the data there is.
#include "icons_fixture.h"

#include "editor/icons/cicon_planes.h"
#include "gem/objects/cicon.h"

namespace {

using IconedState = IconsTest;

TEST_F(IconedState, ATwentyPixelIconOpensThirtyTwoWideInABufferOfTwiceItsSizeAndIsWrittenBackSo) {
  OBJ_NODE *icon = in_tree(icon_node(20, 10));
  icon->spec.iconblk->ib_pdata[4] = 0x80;  // pixel 0 of row 1: rows of 4 bytes
  WINDOW_RECORD *window = open_editor(icon);
  ASSERT_NE(window, nullptr);
  ICONED_STATE *state = state_of(icon);
  // Rows of 20 pixels take 4 bytes, and the editor works with all 32 pixels of them. The buffer
  // doubles both sizes, to 64 by 20, which gives lines of 8 bytes.
  EXPECT_EQ(state->width, 32);
  EXPECT_EQ(state->height, 10);
  EXPECT_EQ(state->buffer_width, 64);
  EXPECT_EQ(state->buffer_rows, 20);
  EXPECT_EQ(state->line_bytes, 8);
  EXPECT_EQ(data_at(state, 0, 1), 1) << "row 1 of the icon is row 1 of the buffer";
  EXPECT_EQ(window->id, WINDOW_KIND_ICON);
  // Pixel 31 lies beyond the 20 the icon had, but within the width being edited, so Save must keep
  // it. It is the lowest bit of the fourth byte of row 9.
  iconed_plot(window, state, 31, 9);
  EXPECT_EQ(command(window, IM_SAVE), 0) << "Save closes the window";
  const ICONBLK *written = icon->spec.iconblk;
  EXPECT_EQ(written->ib_wicon, 32);
  EXPECT_EQ(written->ib_pdata[9 * 4 + 3], 0x01) << "the last pixel of a 32-pixel row";
  EXPECT_EQ(written->ib_pdata[4], 0x80);
  EXPECT_EQ(icon->window, nullptr);
  EXPECT_EQ(doc->modified, 1);
}

TEST_F(IconedState, AnImageIsEditedInOnePlaneWithoutMask) {
  OBJ_NODE *image = in_tree(image_node(2, 3, 5, 6));
  // Row 2 starts at byte 4, and 0x01 in its second byte is pixel 15.
  image->spec.bitblk->bi_pdata[2 * 2 + 1] = 0x01;
  WINDOW_RECORD *window = open_editor(image);
  ICONED_STATE *state = state_of(image);
  EXPECT_EQ(window->id, WINDOW_KIND_IMAGE_OBJECT);
  EXPECT_EQ(state->mask, nullptr);
  EXPECT_EQ(state->plane_mode, IM_DATA);
  EXPECT_EQ(state->x, 5);
  EXPECT_EQ(state->y, 6);
  EXPECT_EQ(data_at(state, 15, 2), 1);
  EXPECT_EQ(state->data_colour, 1);
}

TEST_F(IconedState, TheUndoCopyOfAFourPlaneResolutionHoldsItsFourPlanesAndThenTheMask) {
  OBJ_NODE *icon = in_tree(cicon_node(16, 4, {1, 4}));
  CICON *four = cicon_find_planes(icon->spec.ciconblk->mainlist, 4);
  // A plane of the icon is 4 rows of 2 bytes, so plane 3 starts at byte 24. In the working buffer
  // the same pixel has another offset, because lines and planes are larger there.
  four->col_data[3 * 8 + 1 * 2] = 0x40;  // plane 3, row 1, pixel 1
  four->col_mask[2 * 2] = 0x80;          // row 2, pixel 0
  open_editor(icon, 4);
  ICONED_STATE *state = state_of(icon);
  ASSERT_EQ(state->planes, 4);
  ASSERT_NE(state->undo, nullptr);
  iconed_save_undo(state);
  const int32_t plane = state->buffer_plane_size, line = state->line_bytes;
  EXPECT_EQ(state->undo[3 * plane + line], 0x40) << "plane 3";
  EXPECT_EQ(state->undo[4 * plane + 2 * line], 0x80) << "the mask right after the fourth plane";
  // The two copies are laid out differently: the working buffer keeps the mask at a fixed plane,
  // while the undo copy has it right behind the planes in use. The offset of one cannot be used in
  // the other.
  EXPECT_EQ(state->mask, state->data + ICONED_CICON_MASK_PLANE * plane) << "the mask stays in the ninth plane";
}

TEST_F(IconedState, SizesOfNothingOrBeyondTheLargestAreRefusedWithABalloon) {
  struct CASE {
    int64_t width, height;
    const char *balloon;
  };
  // Zero or less in either direction counts as empty. Sizes too large get the other text, with the
  // numbers that were asked for.
  const CASE cases[] = {
      {-5, 10, "This image is empty|and can't be edited\n"},
      {16, 0, "This image is empty|and can't be edited\n"},
      {40000, 1, "Not enough memory for|an image of width 40000|and height 1\n"},
      {16, 32768, "Not enough memory for|an image of width 16|and height 32768\n"},
  };
  for (const CASE &c : cases) {
    int result = -1;
    std::string text = balloons_of([&] { result = iconed_size_check(c.width, c.height); });
    EXPECT_EQ(result, 0) << c.width << " x " << c.height;
    EXPECT_EQ(text, c.balloon) << c.width << " x " << c.height;
  }
  // 32767 is the largest signed 16-bit number, and 32752 is the largest multiple of 16 below it.
  EXPECT_EQ(iconed_size_check(32752, 32767), 1) << "the largest buffer";
  // The width is given in bytes here: 5000 of them make 40000 pixels. The refusal comes before
  // there is a window.
  OBJ_NODE *wide = in_tree(image_node(5000, 1));
  int opened = -1;
  std::string text = balloons_of([&] { opened = img_edit_image_object(wide); });
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(text, "Not enough memory for|an image of width 40000|and height 1\n");
  EXPECT_EQ(wide->window, nullptr);
}

TEST_F(IconedState, ABufferThatCannotBeHadTwiceTheSizeIsTakenAtTheSize) {
  static int tries;
  tries = 0;
  iconed_set_alloc_hook([](int32_t size) -> void * {
    // The doubled buffer of a 16 x 8 icon (2 planes of 4 x 16 bytes) is refused.
    ++tries;
    // Only a request for exactly 128 bytes fails. The second try, 2 planes of 8 rows of 2 bytes,
    // asks for 32 and gets them.
    return size == 2 * 4 * 16 ? nullptr : mem_calloc(size);
  });
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->buffer_width, 16);
  EXPECT_EQ(state->buffer_rows, 8);
  EXPECT_NE(state->undo, nullptr);
}

TEST_F(IconedState, AColourIconWithoutOnePlaneKeepsItsOnePlaneEditsInTheIconPartAlone) {
  // The icon has a 4-plane resolution and the icon part, but none of 1 plane, and the editor is
  // still asked for 1.
  OBJ_NODE *icon = in_tree(cicon_node(20, 10, {4}));
  icon->spec.ciconblk->monoblk.ib_pdata[4] = 0x80;
  WINDOW_RECORD *window = open_editor(icon, 1);
  ICONED_STATE *state = state_of(icon);
  ASSERT_EQ(state->planes, 1);
  const CICON *mono = cicon_find_planes(static_cast<CICONBLK *>(state->spec)->mainlist, 1);
  ASSERT_NE(mono, nullptr) << "the copy has a 1-plane resolution while it is edited";
  EXPECT_EQ(mono->col_data[4], 0x80) << "made of the icon part, rows of 4 bytes";
  EXPECT_EQ(data_at(state, 0, 1), 1);
  iconed_plot(window, state, 19, 9);
  command(window, IM_SAVE);
  const CICONBLK *written = icon->spec.ciconblk;
  // The resolution made for editing is taken out again by Save, and its pixels go into the icon
  // part. Otherwise opening and saving would add a resolution to the icon.
  EXPECT_EQ(cicon_find_planes(written->mainlist, 1), nullptr) << "no 1-plane resolution afterwards";
  ASSERT_NE(cicon_find_planes(written->mainlist, 4), nullptr);
  // Row 9 starts at byte 36. Pixel 19 is bit 3 of the third byte, so 0x80 >> 3 = 0x10.
  EXPECT_EQ(written->monoblk.ib_pdata[9 * 4 + 2], 0x10) << "pixel 19 of the last row in the icon part";
  EXPECT_EQ(written->monoblk.ib_pdata[4], 0x80);
  EXPECT_EQ(written->monoblk.ib_wicon, 32);
}

TEST_F(IconedState, AOnePlaneResolutionOfItsOwnStaysWhenItDiffersFromTheIconPart) {
  OBJ_NODE *icon = in_tree(cicon_node(16, 4, {1, 4}));
  CICON *mono = cicon_find_planes(icon->spec.ciconblk->mainlist, 1);
  // This makes the 1-plane data differ from the icon part, so it cannot be taken for a resolution
  // made for editing and dropped by Save.
  mono->col_data[0] = 0xF0;  // the file's own 1-plane picture
  WINDOW_RECORD *window = open_editor(icon, 4);
  // The change is made at 4 planes, so the 1-plane resolution has to come through the Save
  // untouched.
  iconed_plot(window, state_of(icon), 3, 3);
  command(window, IM_SAVE);
  mono = cicon_find_planes(icon->spec.ciconblk->mainlist, 1);
  ASSERT_NE(mono, nullptr) << "pixels of its own are not thrown away";
  EXPECT_EQ(mono->col_data[0], 0xF0);
}

TEST_F(IconedState, ANewResolutionFromOnePlanePaintsTheSetPixelsInTheDataColour) {
  OBJ_NODE *icon = cicon_node(16, 2, {});
  CICONBLK *block = icon->spec.ciconblk;
  block->monoblk.ib_pdata[2] = 0x20;  // row 1, pixel 2
  block->monoblk.ib_pmask[2] = 0x30;
  CICON *made = cicon_convert_planes(block, 4, 16, 2, 2);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->num_planes, 4);
  EXPECT_EQ(made->sel_data, nullptr);
  // The view is built by hand: lines of 2 bytes, and two lines to each of the 4 planes.
  ICONED_PLANES planes = {made->col_data, 2, 4, 4};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(iconed_get_pixel(&planes, x, y), x == 2 && y == 1 ? 2 : 0) << x << "," << y;
  EXPECT_EQ(made->col_mask[2], 0x30) << "the mask is copied";
  // The new resolution was never linked into the icon. With its link cleared, the function that
  // frees a chain frees this one alone.
  made->next_res = nullptr;
  obspec_free_cicon_chain(made);
  // The conversion needs only the block, so the node is put into a tree no earlier than here.
  OBJ_NODE *holder = in_tree(icon);
  EXPECT_EQ(holder, icon);
}

TEST_F(IconedState, ResolutionsAreSteppedThroughAndRemoved) {
  OBJ_NODE *icon = in_tree(cicon_node(16, 2, {1, 4, 8}));
  CICONBLK *block = icon->spec.ciconblk;
  EXPECT_EQ(cicon_next_planes(block->mainlist, 1), 4);
  EXPECT_EQ(cicon_next_planes(block->mainlist, 4), 8);
  // 0 means there is no further resolution in that direction.
  EXPECT_EQ(cicon_next_planes(block->mainlist, 8), 0);
  EXPECT_EQ(cicon_previous_planes(block->mainlist, 8), 4);
  EXPECT_EQ(cicon_previous_planes(block->mainlist, 4), 1);
  EXPECT_EQ(cicon_remove_planes(block, 4), 1);
  // The second call finds no 4-plane resolution any more and returns 0. The chain is still whole,
  // as the step from 1 now leads to 8.
  EXPECT_EQ(cicon_remove_planes(block, 4), 0);
  EXPECT_EQ(cicon_next_planes(block->mainlist, 1), 8);
}

}  // namespace
