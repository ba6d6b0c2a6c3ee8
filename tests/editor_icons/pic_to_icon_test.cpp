// A picture's marked area carried into the pixel editor on the test kit: pictures of 1 and 4
// planes built by hand in interleaved plane words, the refusal of another plane count, the area
// cut to the buffer or padded with 0, the palette ignored, matched or copied, one Undo, the
// icon's mask made from the data, and the drop of a picture icon from the desktop.
#include <functional>
#include <memory>

#include "editor/app/desk_icons.h"
#include "editor/core/picture_record.h"
#include "editor/icons/pic_to_icon.h"
#include "gem/desktop/desk.h"
#include "icons_fixture.h"

namespace {

using PicToIcon = IconsTest;
using PixelFn = std::function<int(int x, int y)>;

// Pixel value x, y written into interleaved plane words: a word per plane for every 16 pixels,
// plane 0 first, high byte first.
void put_picture_pixel(IMGDESC *image, int x, int y, int value) {
  // Writes go through mfdb.fd_addr and not image->pixels, so both must point at the same buffer
  // before the first pixel is put.
  auto *pixels = static_cast<uint8_t *>(image->mfdb.fd_addr);
  size_t words = (image->width + 15u) / 16;
  // A group holds one 16-bit word for each plane. With 4 planes, x = 21 in row 0 lies in group 1,
  // so its words start at byte 8; 21 % 16 = 5 gives bit 10, which is mask 0x04 in the first byte
  // of each word.
  uint8_t *group = pixels + (static_cast<size_t>(y) * words + x / 16) * image->planes * 2;
  int bit = 15 - x % 16;
  for (int p = 0; p < image->planes; ++p) {
    uint8_t &byte = group[2 * p + (bit < 8 ? 1 : 0)];
    uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
    // The bit is cleared as well as set, so a pixel can be written again with a smaller value.
    byte = static_cast<uint8_t>((value >> p) & 1 ? byte | mask : byte & ~mask);
  }
}

// A loaded picture of that size with each pixel's value and the marked area.
void fill_picture(DESK_PICTURE_RECORD *picture, int planes, int width, int height, const PixelFn &value, GRECT mark) {
  // Planes, width and height go in before img_set_layout, which gets nothing but the image, and
  // image_size is read for the allocation only after it.
  IMGDESC *image = &picture->image;
  image->planes = static_cast<int16_t>(planes);
  image->width = static_cast<uint16_t>(width);
  image->height = static_cast<uint16_t>(height);
  img_set_layout(image);
  image->pixels = static_cast<uint8_t *>(mem_calloc(image->image_size));
  image->mfdb.fd_addr = image->pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) put_picture_pixel(image, x, y, value(x, y));
  image->mark_x = mark.g_x;
  image->mark_y = mark.g_y;
  image->mark_w = mark.g_w;
  image->mark_h = mark.g_h;
  // The drop from the desktop turns down a picture whose loaded is 0, so a picture built by hand
  // has to set it.
  picture->loaded = 1;
}

// Lets a unique_ptr release the record through picture_record_free instead of delete, also when a
// failed ASSERT leaves the test early.
struct PictureFree {
  void operator()(DESK_PICTURE_RECORD *picture) const { picture_record_free(picture); }
};
using Picture = std::unique_ptr<DESK_PICTURE_RECORD, PictureFree>;

Picture make_picture(int planes, int width, int height, const PixelFn &value, GRECT mark) {
  // The path only names the record; the pixels come from fill_picture and not from a file.
  Picture picture(picture_record_new("/tmp/picture.pi1"));
  fill_picture(picture.get(), planes, width, height, value, mark);
  return picture;
}

// The pixel value of the buffer at x, y (not the VDI index it shows).
int value_at(const ICONED_STATE *state, int x, int y) {
  int value = 0;
  // The editor's buffer keeps whole planes one after the other, buffer_plane_size bytes apart,
  // unlike the interleaved words of the picture. Plane p supplies bit p of the value.
  for (int p = 0; p < state->planes; ++p)
    value |= iconed_get_bit(state->data + p * state->buffer_plane_size, state->line_bytes, x, y) << p;
  return value;
}

// Every pixel of the buffer set to value.
void fill_buffer(ICONED_STATE *state, int value) {
  // Value 2 with two planes clears plane 0 and sets plane 1 to 0xFF throughout. Only the planes in
  // use are written, and the mask is left alone.
  for (int p = 0; p < state->planes; ++p)
    std::memset(state->data + p * state->buffer_plane_size, (value >> p) & 1 ? 0xFF : 0,
                static_cast<size_t>(state->buffer_plane_size));
}

// Values stay within 0 to 15, which four planes can hold. A step in x adds 3 and a step in y adds
// 5, so an area taken one pixel off in either direction gives wrong values everywhere.
int pattern(int x, int y) { return (x * 3 + y * 5 + 1) % 16; }

TEST_F(PicToIcon, AnotherPlaneCountShowsTheAlertAndChangesNothing) {
  OBJ_NODE *icon = in_tree(cicon_node(16, 8, {1, 2, 4}));
  WINDOW_RECORD *window = open_editor(icon, 2);
  ICONED_STATE *state = state_of(icon);
  fill_buffer(state, 2);
  // The copy is counted by buffer_planes, not planes, so a write into a plane the buffer holds
  // beyond those in use would be noticed too.
  std::vector<uint8_t> before(state->data, state->data + state->buffer_plane_size * state->buffer_planes);
  Picture picture = make_picture(4, 32, 16, pattern, {0, 0, 16, 8});
  pic_to_icon(picture.get(), window);
  ASSERT_EQ(shown().size(), 1u) << "no palette question";
  EXPECT_NE(shown()[0].find("I can't convert the picture|resolution to the icon format"), std::string::npos)
      << shown()[0];
  EXPECT_EQ(std::vector<uint8_t>(state->data, state->data + before.size()), before);
  EXPECT_EQ(state->modified, 0);
  EXPECT_STREQ(window->title, "A") << "not marked as changed";
}

TEST_F(PicToIcon, TheAreaIsCutToTheBufferOrPaddedWithZero) {
  struct Case {
    const char *what;
    GRECT mark;
  } cases[] = {
      {"larger than the buffer", {2, 1, 200, 100}},
      {"smaller than the icon", {3, 2, 5, 4}},
      {"reaching past the picture's edges", {90, 44, 40, 30}},
  };
  for (const Case &c : cases) {
    OBJ_NODE *icon = in_tree(cicon_node(16, 8, {1, 4}));
    WINDOW_RECORD *window = open_editor(icon, 4);
    ICONED_STATE *state = state_of(icon);
    // A fill of 7 tells padding from neglect: a pixel outside the area that was merely skipped
    // would still read 7, not 0.
    fill_buffer(state, 7);
    Picture picture = make_picture(4, 100, 50, pattern, c.mark);
    // The answer is queued before the call because the palette question is put and answered inside
    // pic_to_icon.
    answers().push_back(1);  // Ignore
    pic_to_icon(picture.get(), window);
    int wrong = 0;
    // The loop runs over the whole buffer and not just the icon's width and height. In the second
    // case buffer pixel (4, 3) takes picture pixel (7, 5), value 15, while (5, 0) is already past
    // the area and must be 0.
    for (int y = 0; y < state->buffer_rows; ++y)
      for (int x = 0; x < state->buffer_width; ++x) {
        int px = c.mark.g_x + x, py = c.mark.g_y + y;
        bool inside = x < c.mark.g_w && y < c.mark.g_h && px < 100 && py < 50;
        if (value_at(state, x, y) != (inside ? pattern(px, py) : 0)) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << c.what;
    EXPECT_EQ(data_at(state, 1, 1), iconed_colour_index(pattern(c.mark.g_x + 1, c.mark.g_y + 1), 4))
        << c.what << ": the editor shows it";
    EXPECT_EQ(state->modified, 4) << c.what;
    win_close(window, ICONED_CLOSE_CANCEL);
  }
}

TEST_F(PicToIcon, MatchTakesTheNearestIconColourItsPlanesCanHold) {
  OBJ_NODE *icon = in_tree(cicon_node(16, 8, {1, 4}));
  WINDOW_RECORD *window = open_editor(icon, 4);
  ICONED_STATE *state = state_of(icon);
  const IMG_RGB far = {255, 0, 255};
  // Every entry not named below gets a colour remote from both colours looked for, so it can't win
  // by chance.
  for (IMG_RGB &colour : state->palette) colour = far;
  state->palette[2] = {120, 120, 120};
  // Against 100, 100, 100 this entry is off by 5, 5 and 0, while entry 2 is off by 20 in each
  // part. Red lies below the wanted value, so a search that mishandles negative differences would
  // choose wrongly.
  state->palette[6] = {95, 105, 100};     // nearer, though darker in red
  state->palette[200] = {100, 100, 100};  // exact, but beyond four planes
  state->palette[9] = {10, 200, 34};
  // Blue is 26 here and 34 in entry 9, both 4 away from the wanted 30, with red and green equal.
  state->palette[12] = {10, 200, 26};  // as near as 9
  Picture picture = make_picture(4, 16, 1, [](int x, int) { return x < 3 ? x : 0; }, {0, 0, 16, 1});
  for (IMG_RGB &colour : picture->image.palette) colour = far;
  picture->image.palette[1] = {100, 100, 100};
  picture->image.palette[2] = {10, 200, 30};
  answers().push_back(2);  // Match Icon
  pic_to_icon(picture.get(), window);
  EXPECT_EQ(value_at(state, 0, 0), 0) << "a colour as far as every other keeps the lowest";
  EXPECT_EQ(value_at(state, 1, 0), 6) << "nearest, also when darker in a part";
  EXPECT_EQ(value_at(state, 2, 0), 9) << "the lower index of a tie";
  EXPECT_EQ(state->palette[6].red, 95) << "the editor keeps its palette";
}

TEST_F(PicToIcon, CopyTakesThePaletteAndUndoRestoresOnlyThePixels) {
  OBJ_NODE *icon = in_tree(cicon_node(16, 8, {1, 4}));
  WINDOW_RECORD *window = open_editor(icon, 4);
  ICONED_STATE *state = state_of(icon);
  // The fill of 3 differs from the pattern at both places checked after Undo, which is 15 at (5,
  // 3) and 1 at (0, 0).
  fill_buffer(state, 3);
  iconed_save_undo(state);
  Picture picture = make_picture(4, 16, 8, pattern, {0, 0, 16, 8});
  // All 256 entries differ, entry 200 being 200, 55, 7, so the comparison over the whole palette
  // also catches a copy that stops at the 16 colours of four planes.
  for (int i = 0; i < 256; ++i) picture->image.palette[i] = {uint8_t(i), uint8_t(255 - i), 7};
  answers().push_back(3);  // Copy
  pic_to_icon(picture.get(), window);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("What to do with the palette?][Ignore|Match Icon|.Copy]"), std::string::npos);
  EXPECT_EQ(value_at(state, 5, 3), pattern(5, 3));
  EXPECT_EQ(std::memcmp(state->palette, picture->image.palette, sizeof state->palette), 0);
  command(window, IM_UNDO);
  EXPECT_EQ(value_at(state, 5, 3), 3) << "the pixels before the transfer";
  EXPECT_EQ(value_at(state, 0, 0), 3);
  EXPECT_EQ(std::memcmp(state->palette, picture->image.palette, sizeof state->palette), 0)
      << "the palette stays as copied";
  command(window, IM_UNDO);
  EXPECT_EQ(value_at(state, 5, 3), pattern(5, 3)) << "one step: Undo again brings the transfer back";
}

TEST_F(PicToIcon, AnIconsMaskCoversExactlyTheNonZeroPixels) {
  struct Case {
    int planes;
  } cases[] = {{1}, {4}};
  for (const Case &c : cases) {
    OBJ_NODE *icon = in_tree(c.planes == 1 ? icon_node(32, 8) : cicon_node(32, 8, {1, 4}));
    WINDOW_RECORD *window = open_editor(icon, c.planes);
    ICONED_STATE *state = state_of(icon);
    // The mask starts full, so the transfer has to clear bits under zero pixels and can't pass by
    // only setting them.
    std::memset(state->mask, 0xFF, static_cast<size_t>(state->buffer_plane_size));
    // Every third diagonal is 0, and the rest is cut to the planes in use: at (1, 0) the pattern
    // gives 4, which stays 4 with four planes but becomes 0 with one.
    PixelFn value = [&c](int x, int y) { return (x + y) % 3 ? pattern(x, y) & ((1 << c.planes) - 1) : 0; };
    Picture picture = make_picture(c.planes, 40, 20, value, {0, 0, 40, 20});
    // Both runs queue the same answer, so one left over from the one-plane run can't alter the
    // next.
    answers().push_back(1);
    pic_to_icon(picture.get(), window);
    int wrong = 0;
    for (int y = 0; y < state->height; ++y)
      for (int x = 0; x < state->width; ++x)
        if (mask_at(state, x, y) != (value(x, y) != 0)) ++wrong;
    EXPECT_EQ(wrong, 0) << c.planes << " planes";
    EXPECT_EQ(value_at(state, 4, 5), value(4, 5));
    win_close(window, ICONED_CLOSE_CANCEL);
  }
}

TEST_F(PicToIcon, AOnePlaneAreaComesFromItsPlaceWithoutAQuestion) {
  OBJ_NODE *image = in_tree(image_node(4, 12));
  WINDOW_RECORD *window = open_editor(image);
  ICONED_STATE *state = state_of(image);
  PixelFn value = [](int x, int y) { return (x * 7 + y) % 5 == 0; };
  // The area starts at x = 21, five pixels into a byte, so its bits have to be shifted and can't
  // be copied as whole bytes.
  Picture picture = make_picture(1, 48, 20, value, {21, 3, 9, 4});
  pic_to_icon(picture.get(), window);
  kit_dispatch_pending();
  // The message after the check is evaluated only when the check fails, so shown()[0] never reads
  // an empty list.
  EXPECT_TRUE(shown().empty()) << shown()[0];
  int wrong = 0;
  for (int y = 0; y < state->height; ++y)
    for (int x = 0; x < state->width; ++x)
      if (value_at(state, x, y) != (x < 9 && y < 4 ? value(21 + x, 3 + y) : 0)) ++wrong;
  EXPECT_EQ(wrong, 0);
  // At (21, 3) the sum is 150, divisible by 5, so the pixel is set and its cell must be black.
  EXPECT_EQ(cell_colour(window, 0, 0), value(21, 3) ? 0u : 0xFFFFFFu) << "the editor shows it";
}

TEST_F(PicToIcon, WithoutMemoryForTheAreaOnlyTheUndoCopyIsTaken) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  fill_buffer(state, 1);
  Picture picture = make_picture(1, 16, 8, [](int, int) { return 0; }, {0, 0, 16, 8});
  // The hook goes in only after the editor and the picture exist, so their own allocations
  // succeed, and comes out right after the call. With a buffer of 1 and a picture of 0, any pixel
  // carried over would show.
  iconed_set_alloc_hook([](int32_t) -> void * { return nullptr; });
  pic_to_icon(picture.get(), window);
  iconed_set_alloc_hook(nullptr);
  EXPECT_EQ(value_at(state, 3, 3), 1);
  EXPECT_EQ(state->modified, 0);
}

TEST_F(PicToIcon, ADesktopPictureDropsItsMarkedAreaOnAnEditor) {
  desk_icons_install();
  OBJ_NODE *icon = in_tree(cicon_node(16, 8, {1, 4}));
  WINDOW_RECORD *window = open_editor(icon, 4);
  ICONED_STATE *state = state_of(icon);
  DESK_GROUP *group = desk_add_icon(0, DESK_PICTURE, 100, 100, "/tmp/picture.pi1");
  ASSERT_NE(group, nullptr);
  // A plain pointer, not a Picture: the record is the icon's payload, and a second owner would
  // free it while the icon still refers to it.
  auto *picture = static_cast<DESK_PICTURE_RECORD *>(group->payload);
  fill_picture(picture, 4, 32, 16, pattern, {0, 0, 0, 0});
  EXPECT_EQ(desk_drop_on_window_hook(window, group, 0, 0, 0, 0, 0, 0), 0) << "no marked area";
  picture->image.mark_w = 16;
  picture->image.mark_h = 8;
  // The marked area is valid from here on, so loaded alone can be the reason for the refusal.
  picture->loaded = 0;
  EXPECT_EQ(desk_drop_on_window_hook(window, group, 0, 0, 0, 0, 0, 0), 0) << "not loaded";
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(value_at(state, 2, 2), 0);
  picture->loaded = 1;
  // Now the picture is complete and only the target is wrong; the same picture dropped on the
  // editor is accepted below.
  EXPECT_EQ(desk_drop_on_window_hook(desktop, group, 0, 0, 0, 0, 0, 0), 0) << "not an editor";
  answers().push_back(1);
  EXPECT_EQ(desk_drop_on_window_hook(window, group, 0, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(value_at(state, 2, 2), pattern(2, 2));
  EXPECT_EQ(state->modified, 4);
  EXPECT_STREQ(window->title, "* A");
  desk_remove_icon(group, 1, 0);
}

}  // namespace
