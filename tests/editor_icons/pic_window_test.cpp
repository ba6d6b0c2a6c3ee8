// The picture window on the test kit: small picture files of each format written by the tests,
// loaded through picture icons of the desktop, their pixels read back from the screen; the
// questions and messages of loading; marking, moving and unmarking the area; the info line.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "editor/core/modules/picture_module.h"
#include "editor/core/picture_record.h"
#include "editor/icons/pic_load.h"
#include "editor/icons/pic_window.h"
#include "editor_icons/icons_fixture.h"
#include "gem/desktop/desk.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/window/win_title.h"
#include "platform/provider.h"
#include "platform/testkit/scripted_providers.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// The high byte goes first; the casts keep the low 16 bits, so 0x0777 becomes 07 77 and anything
// above bit 15 is dropped without notice.
void put16be(Bytes &b, unsigned v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
// Built from two words, high half first: 0x00010002 gives 00 01 00 02. IFF chunk lengths need this
// order.
void put32be(Bytes &b, uint32_t v) {
  put16be(b, v >> 16);
  put16be(b, v & 0xFFFF);
}
// The mirror of put16be for the BMP fields: 0x0118 is stored as 18 01.
void put16le(Bytes &b, unsigned v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32le(Bytes &b, uint32_t v) {
  put16le(b, v & 0xFFFF);
  put16le(b, v >> 16);
}

// A DEGAS screen of resolution rez (0 low, 1 medium, 2 high) with 16 ST palette words; the
// first word group of line 0 holds the given plane words.
Bytes degas(int rez, const std::vector<unsigned> &palette, const std::vector<unsigned> &first_words) {
  // The file is one resolution word, 16 palette words and the screen: 2 + 32 + 32000 = 32034
  // bytes, the size the information dialog test expects.
  Bytes b;
  put16be(b, static_cast<unsigned>(rez));
  // Palette words that the caller leaves out are written as 0, and words past the sixteenth are
  // ignored, so the screen data begins at byte 34 in each file.
  for (int i = 0; i < 16; ++i) put16be(b, i < static_cast<int>(palette.size()) ? palette[i] : 0);
  // All three resolutions need the same 32000 bytes: 320 x 200 with 4 planes, 640 x 200 with 2 and
  // 640 x 400 with 1. The rest of the picture stays at colour index 0.
  Bytes screen(32000, 0);
  // The planes are interleaved word by word and the first word holds the lowest bit of the index.
  // With C000, 8000, 8000, 8000 pixel 0 has all four bits set, index 15, and pixel 1 only the
  // lowest, index 1. Words beyond the number of planes would land in the next 16 pixels.
  for (size_t k = 0; k < first_words.size(); ++k) {
    screen[2 * k] = static_cast<uint8_t>(first_words[k] >> 8);
    screen[2 * k + 1] = static_cast<uint8_t>(first_words[k]);
  }
  b.insert(b.end(), screen.begin(), screen.end());
  return b;
}

struct RGB {
  uint8_t r, g, b;
};

// A BMP of the bit depth (4, 8 or 24), bottom-up rows of the pixel values (colour indexes, or
// colours of 24 bits) given top line first.
Bytes bmp(int bits, int width, const std::vector<std::vector<uint32_t>> &rows, const std::vector<RGB> &colours) {
  const int height = static_cast<int>(rows.size());
  // A BMP row is filled up to a multiple of 4 bytes. Two pixels of 24 bits are 48 bits: (48 + 31)
  // / 32 = 2, times 4 gives 8 bytes, of which 6 carry colours.
  const uint32_t row_bytes = (static_cast<uint32_t>(width) * bits + 31) / 32 * 4;
  // Indexed files carry a full table of 4 bytes a colour, 64 bytes for 4 bits and 1024 for 8;
  // 24-bit files have none.
  const uint32_t table = bits <= 8 ? (1u << bits) * 4 : 0;
  // The pixels start after the 14-byte file header, the 40-byte info header and the table, so at
  // byte 118 for 4 bits.
  const uint32_t offset = 14 + 40 + table;
  Bytes b = {'B', 'M'};
  put32le(b, offset + row_bytes * height);
  put32le(b, 0);
  put32le(b, offset);
  put32le(b, 40);
  put32le(b, static_cast<uint32_t>(width));
  put32le(b, static_cast<uint32_t>(height));
  put16le(b, 1);
  put16le(b, static_cast<unsigned>(bits));
  put32le(b, 0);
  put32le(b, row_bytes * height);
  put32le(b, 2835);
  put32le(b, 2835);
  put32le(b, 0);
  put32le(b, 0);
  // The table is always complete, because the pixel offset counts on it; indexes without a given
  // colour become black. An entry is stored as blue, green, red and a zero.
  for (uint32_t i = 0; i < table / 4; ++i) {
    RGB c = i < colours.size() ? colours[i] : RGB{0, 0, 0};
    b.insert(b.end(), {c.b, c.g, c.r, 0});
  }
  // The last line is written first, since a positive height in the header means bottom-up rows.
  for (int y = height - 1; y >= 0; --y) {
    Bytes row(row_bytes, 0);
    for (int x = 0; x < width; ++x) {
      uint32_t v = rows[y][x];
      // Two pixels share a byte, the even x in the high half: 15, 1, 0, 2 become F1 02. The values
      // must be below 16, or they would spill into the neighbour.
      if (bits == 4)
        row[x / 2] |= static_cast<uint8_t>(x & 1 ? v : v << 4);
      else if (bits == 8)
        row[x] = static_cast<uint8_t>(v);
      else {
        // The lowest byte is blue and comes first, so 0x102030 is stored as 30 20 10.
        row[3 * x] = static_cast<uint8_t>(v);
        row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(v >> 16);
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

// An IFF ILBM of 16 x 1 pixels with the planes' rows given (one word each) and a colour map;
// PackBits rows (literal runs) when packed.
Bytes iff(int planes, const std::vector<unsigned> &plane_words, const std::vector<RGB> &colours, bool packed) {
  // The picture header's 20 bytes are collected apart from the file, as are body and colour map,
  // so that each chunk can be written with its length taken from the finished bytes.
  Bytes header;
  put16be(header, 16);
  put16be(header, 1);
  put32be(header, 0);
  header.push_back(static_cast<uint8_t>(planes));
  header.push_back(0);  // no mask
  header.push_back(packed ? 1 : 0);
  header.push_back(0);
  put16be(header, 0);
  header.push_back(10);
  header.push_back(11);
  put16be(header, 16);
  put16be(header, 1);
  Bytes body;
  for (unsigned word : plane_words) {
    // In PackBits a control byte n below 128 announces n + 1 literal bytes, so 1 stands before
    // each two-byte row. Every plane's row is packed by itself.
    if (packed) body.push_back(1);  // two literal bytes follow
    put16be(body, word);
  }
  Bytes map;
  for (const RGB &c : colours) map.insert(map.end(), {c.r, c.g, c.b});
  // The FORM's content starts with its type ILBM, followed at once by the name of the first chunk,
  // BMHD.
  Bytes form = {'I', 'L', 'B', 'M', 'B', 'M', 'H', 'D'};
  put32be(form, static_cast<uint32_t>(header.size()));
  form.insert(form.end(), header.begin(), header.end());
  form.insert(form.end(), {'C', 'M', 'A', 'P'});
  put32be(form, static_cast<uint32_t>(map.size()));
  form.insert(form.end(), map.begin(), map.end());
  // Chunks start at even offsets. The fill byte is not counted in the chunk's own length, which is
  // already written.
  if (map.size() & 1) form.push_back(0);
  form.insert(form.end(), {'B', 'O', 'D', 'Y'});
  put32be(form, static_cast<uint32_t>(body.size()));
  form.insert(form.end(), body.begin(), body.end());
  // The packed picture of three planes comes through here: 3 x 3 = 9 body bytes need one fill
  // byte.
  if (body.size() & 1) form.push_back(0);
  Bytes b = {'F', 'O', 'R', 'M'};
  // The outer length covers everything after itself, the type and the fill bytes included, so it
  // can be written only when the content is complete.
  put32be(b, static_cast<uint32_t>(form.size()));
  b.insert(b.end(), form.begin(), form.end());
  return b;
}

// The screen colour that a palette colour shows as, through the VDI's 0 to 1000 scale.
uint32_t on_screen(RGB c) {
  // Going to the VDI scale and back can change a component by rounding. Expected colours therefore
  // take the same two conversions instead of being compared as raw bytes.
  auto through = [](uint8_t v) { return static_cast<uint32_t>(vdi_component_byte(img_8bit_to_vdi(v))); };
  return through(c.r) << 16 | through(c.g) << 8 | through(c.b);
}
// An ST palette word's colour as the DEGAS reader reads it.
RGB st(unsigned word) {
  // The lowest bit of a level sits in bit 3 of its field and the other three bits above it in
  // value. Field 7 gives 14, shifted to 224; field 4 gives 8, shifted to 128; so 0x740 reads as
  // 224, 128, 0.
  auto level = [](unsigned field) { return static_cast<uint8_t>((((field & 7) << 1) | ((field >> 3) & 1)) << 4); };
  return RGB{level(word >> 8), level(word >> 4), level(word)};
}

// Tests usually go through open, which writes a file, makes a desktop picture icon for it and
// opens the icon's window. The mouse helpers then take picture coordinates and turn them into
// screen points. Icons and files gathered on the way are cleared in TearDown, so a test may stop
// early at a failed ASSERT.
class PictureWindow : public IconsTest {
 protected:
  void SetUp() override {
    IconsTest::SetUp();
    // One test changes this global screen depth; it is kept here and put back in TearDown even
    // when that test fails halfway.
    saved_bits = scr_bits;
  }
  void TearDown() override {
    scr_bits = saved_bits;
    // Index 0 is asked for again after each removal, as the next icon moves up. The break keeps a
    // refused removal from looping forever.
    while (DESK_GROUP *icon = desk_icon_at(DESK_PICTURE, 0))
      if (!desk_remove_icon(icon, 1, 0)) break;
    for (const std::string &path : files) std::remove(path.c_str());
    IconsTest::TearDown();
  }

  // The temporary stream closes at the end of its statement, so the file is complete before the
  // path is returned. Names share one folder: the same name used twice in a test overwrites the
  // first file.
  std::string write(const std::string &name, const Bytes &bytes) {
    std::string path = testing::TempDir() + "pic_window_" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    files.push_back(path);
    return path;
  }
  // The file need not exist, since it is read only when the window opens. A failed icon is
  // reported here but still returned as null, so callers have to cope with that.
  DESK_GROUP *icon_of(const std::string &path) {
    DESK_GROUP *icon = desk_add_icon(0, DESK_PICTURE, 200, 300, path.c_str());
    EXPECT_NE(icon, nullptr);
    return icon;
  }
  // The cast holds only for icons of the kind DESK_PICTURE; nothing checks it.
  static DESK_PICTURE_RECORD *picture_of(DESK_GROUP *icon) { return static_cast<DESK_PICTURE_RECORD *>(icon->payload); }
  // Returns null when the icon or its window could not be made; icon_out is filled in either case.
  // The waiting messages are handled before returning, so the picture is drawn when a test reads
  // pixels.
  WINDOW_RECORD *open(const Bytes &bytes, const std::string &name, DESK_GROUP **icon_out = nullptr) {
    DESK_GROUP *icon = icon_of(write(name, bytes));
    if (icon_out) *icon_out = icon;
    WINDOW_RECORD *window = icon ? pic_open_window(icon) : nullptr;
    kit_dispatch_pending();
    return window;
  }
  // Where a picture pixel is on the screen, and a click there.
  static PF_POINT at(WINDOW_RECORD *window, int x, int y) {
    // The work area shows the picture from the scroll position on: with scroll_x 16, picture
    // column 20 is column 4 of the work area. Points outside the picture are converted too, which
    // the rubber box test uses.
    return work_point(window, x - static_cast<int>(window->scroll_x), y - static_cast<int>(window->scroll_y));
  }
  static void click(WINDOW_RECORD *window, int x, int y, int count = 1) {
    // The clock moves on first so that an earlier click cannot join this one into a double click.
    // Between the clicks of one call no time passes, so a count of 2 is a double click.
    kit_advance(1000);
    PF_POINT p = at(window, x, y);
    kit_move(p.x, p.y);
    for (int i = 0; i < count; ++i) kit_click(PF_BUTTON_LEFT, p.x, p.y);
    kit_dispatch_pending();
  }
  // A press at the first picture point, moves through the others while the loop waits, the
  // release at the last. The rubber box waits for messages; the drag of the marked area polls
  // the mouse.
  enum DragLoop { MESSAGES, POLLING };
  static void drag(WINDOW_RECORD *window, std::initializer_list<std::pair<int, int>> points, DragLoop loop) {
    kit_advance(1000);
    std::vector<PF_POINT> screen;
    // All points are converted before the press, so scrolling during the drag would not shift the
    // later ones. The list must hold at least one point.
    for (const auto &p : points) screen.push_back(at(window, p.first, p.second));
    kit_move(screen[0].x, screen[0].y);
    kit_button_down(PF_BUTTON_LEFT, screen[0].x, screen[0].y);
    // The polling loop's pauses move the clock on: its steps come at their times.
    int64_t time = kit_now();
    // For a polling loop three points give steps at 100, 200 and 300 after the press: two moves
    // and the release. The reference to time lets each call add to the same count.
    auto later = [loop, &time](std::function<void()> step) {
      if (loop == POLLING)
        kit_at(time += 100, std::move(step));
      else
        kit_later(std::move(step));
    };
    // The steps are queued before anything is dispatched, because the handler of the press keeps
    // its own loop until the release and would never return to code that sent the moves
    // afterwards.
    for (size_t i = 1; i < screen.size(); ++i) later([p = screen[i]] { kit_move(p.x, p.y); });
    later([p = screen.back()] { kit_button_up(PF_BUTTON_LEFT, p.x, p.y); });
    if (loop == POLLING)
      dispatch_with_script();
    else
      kit_dispatch_pending();
    // A step left over means that the loop ended before it saw the release, or never started.
    EXPECT_EQ(kit_script_left(), 0u);
  }
  // Dispatches what waits as the program's loop does, so the loops that poll the mouse while a
  // message is handled get the script's steps (kit_dispatch_pending runs none).
  static void dispatch_with_script() {
    PF_MSG msg;
    // Runs until the queue is empty. A quit message ends the loop too; it has then been taken from
    // the queue without being dispatched.
    while (pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE) && msg.message != PF_WM_QUIT) {
      pf_translate_message(&msg);
      pf_dispatch_message(&msg);
    }
  }
  static std::string info(WINDOW_RECORD *window) { return window->info ? window->info : ""; }
  // The marked area as x, y, width, height.
  static std::string mark(const IMGDESC &image) {
    return std::to_string(image.mark_x) + "," + std::to_string(image.mark_y) + " " + std::to_string(image.mark_w) +
           "x" + std::to_string(image.mark_h);
  }
  // Ctrl+A as the window gets it.
  static int ctrl_a(WINDOW_RECORD *window) {
    // The key goes straight to the window's callback instead of through the queue, so the window
    // need not be on top. The result tells whether the callback used the key.
    EVT_RECORD key{};
    evt_set_key(&key, 0x1E01, EVT_CTRL);
    int quit = 0;
    int used = window->callbacks.wc_key(window, &key, &quit);
    kit_dispatch_pending();
    return used;
  }

  int16_t saved_bits = 0;
  // Every path that write made, for TearDown to delete.
  std::vector<std::string> files;
};

TEST_F(PictureWindow, EachFormatShowsItsPaletteColours) {
  // Only the entries 0 to 3 and 15 have colours of their own, the indexes that the DEGAS cases
  // below look at.
  const std::vector<unsigned> st_palette = {0x777, 0x070, 0x007, 0x700, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x740};
  const std::vector<RGB> colours = {{0, 0, 255}, {200, 10, 10}, {1, 2, 3},    {4, 5, 6},    {7, 8, 9}, {1, 1, 1},
                                    {2, 2, 2},   {3, 3, 3},     {4, 4, 4},    {5, 5, 5},    {6, 6, 6}, {7, 7, 7},
                                    {8, 8, 8},   {9, 9, 9},     {10, 10, 10}, {10, 200, 30}};
  struct Case {
    const char *name;
    Bytes file;
    std::vector<std::pair<int, uint32_t>> pixels;  // x on line 0 and the colour it shows
  };
  const std::vector<Case> cases = {
      // The last colour of 4, 2 and 1 planes (15, 3, 1) is the one the 8-plane order puts at index 1.
      {"degas4.pi1",
       degas(0, st_palette, {0xC000, 0x8000, 0x8000, 0x8000}),
       {{0, on_screen(st(0x740))}, {1, on_screen(st(0x070))}, {2, on_screen(st(0x777))}}},
      {"degas2.pi2",
       degas(1, st_palette, {0xA000, 0xC000}),
       {{0, on_screen(st(0x700))}, {1, on_screen(st(0x007))}, {2, on_screen(st(0x070))}, {3, on_screen(st(0x777))}}},
      {"degas1.pi3", degas(2, {0x777, 0x700}, {0x8000}), {{0, on_screen(st(0x700))}, {1, on_screen(st(0x777))}}},
      {"colours4.bmp",
       bmp(4, 4, {{15, 1, 0, 2}}, colours),
       {{0, on_screen(colours[15])},
        {1, on_screen(colours[1])},
        {2, on_screen(colours[0])},
        {3, on_screen(colours[2])}}},
      {"colours8.bmp",
       bmp(8, 3, {{15, 1, 0}}, colours),
       {{0, on_screen(colours[15])}, {1, on_screen(colours[1])}, {2, on_screen(colours[0])}}},
      {"true24.bmp", bmp(24, 2, {{0x102030, 0xFF8000}}, {}), {{0, 0x102030}, {1, 0xFF8000}}},
      {"plain.iff",
       iff(4, {0x8000, 0xC000, 0x8000, 0x8000}, colours, false),
       {{0, on_screen(colours[15])}, {1, on_screen(colours[2])}, {2, on_screen(colours[0])}}},
      {"packed.iff",
       iff(4, {0x8000, 0xC000, 0x8000, 0x8000}, colours, true),
       {{0, on_screen(colours[15])}, {1, on_screen(colours[2])}, {2, on_screen(colours[0])}}},
      {"three.iff",
       iff(3, {0x8000, 0xC000, 0x8000}, colours, true),
       {{0, on_screen(colours[7])}, {1, on_screen(colours[2])}, {2, on_screen(colours[0])}}},
  };
  for (const Case &c : cases) {
    DESK_GROUP *icon = nullptr;
    WINDOW_RECORD *window = open(c.file, c.name, &icon);
    ASSERT_NE(window, nullptr) << c.name;
    EXPECT_EQ(picture_of(icon)->loaded, 1) << c.name;
    // Palette pictures are expected through on_screen or st, but the 24-bit picture must show its
    // exact values. In the two-plane case A000 and C000 give the indexes 3, 2, 1, 0 from left to
    // right.
    for (const auto &[x, colour] : c.pixels)
      EXPECT_EQ(pixel(window, x, 0), colour) << c.name << " pixel " << x << " " << std::hex << pixel(window, x, 0);
    // The palette holds only while the picture draws: the default is back for other windows.
    EXPECT_EQ(vdi_palette[1] & 0xFFFFFF, 0u) << c.name << ": index 1 is black again";
    // Closed before the next case, so that the pixels read there belong to the new picture's
    // window. The icon stays until TearDown.
    win_close(window, 1);
    kit_dispatch_pending();
  }
}

TEST_F(PictureWindow, OtherWindowsKeepTheirColours) {
  OBJ_NODE *image = in_tree(image_node(2, 2));
  // The highest bit of a row's first byte is its leftmost pixel, the one read as cell 0,0.
  image->spec.bitblk->bi_pdata[0] = 0x80;
  WINDOW_RECORD *editor = open_editor(image);
  // Read before any picture is loaded, as the value to compare with after the picture's palette
  // was in use.
  uint32_t before = cell_colour(editor, 0, 0);
  WINDOW_RECORD *window = open(degas(2, {0x777, 0x700}, {0xFFFF}), "red.pi3");  // a picture whose set pixels are red
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(pixel(window, 0, 0), on_screen(st(0x700)));
  // The editor is brought up and drawn anew, or the check would read pixels left from before the
  // picture was opened.
  win_top(editor);
  win_redraw_work(editor);
  kit_dispatch_pending();
  EXPECT_EQ(cell_colour(editor, 0, 0), before) << "the editor still draws its set pixel black";
  win_close(window, 1);
}

TEST_F(PictureWindow, LoadingReportsWhatGoesWrong) {
  struct Case {
    const char *name;
    Bytes file;
    const char *message;
  };
  Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
  tiff.resize(64, 0);
  // The file has a GIF signature, so its type is recognised, but it ends after 20 bytes with no
  // image data to unpack. That gives a different message from the unknown types.
  Bytes broken_gif = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0x2C};
  const std::vector<Case> cases = {
      {"noise.dat", Bytes(100, 0x55), "Unknown picture type"},
      {"tiff.tif", tiff, "Unknown picture type"},
      {"broken.gif", broken_gif, "Corrupted data|in the picture"},
  };
  for (const Case &c : cases) {
    DESK_GROUP *icon = icon_of(write(c.name, c.file));
    // The expected texts end with a line feed, which balloons_of puts after each message; the
    // comparison thus also fails when a second message appears.
    std::string text = balloons_of([&] { EXPECT_EQ(pic_open_window(icon), nullptr) << c.name; });
    EXPECT_EQ(text, std::string(c.message) + "\n") << c.name;
    EXPECT_EQ(picture_of(icon)->loaded, 0) << c.name << ": the icon stays unloaded";
  }
  // Emptied so that the count of 1 below covers the missing file alone. Only the file's name is
  // looked for, not the wording around it.
  shown().clear();
  DESK_GROUP *missing = icon_of(testing::TempDir() + "pic_window_no_such_file.pi1");
  EXPECT_EQ(pic_open_window(missing), nullptr);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("pic_window_no_such_file.pi1"), std::string::npos) << shown()[0];
}

TEST_F(PictureWindow, AFourPlanePictureOnAOneBitScreenAsksToConvert) {
  std::string path = write("ask.pi1", degas(0, {0x777}, {0x8000}));
  // pic_load is called without icon or window here, so the test owns the descriptor and frees it
  // after each successful load, before the next load fills it again. The refused load is not
  // freed.
  IMGDESC picture;
  scr_bits = 1;
  answers() = {2};  // No
  // The question arrives in shown() and the refusal after No as a balloon, so the two are checked
  // apart.
  std::string text = balloons_of([&] { EXPECT_EQ(pic_load(path.c_str(), &picture), 0); });
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("Convert Picture to|current resolution ?"), std::string::npos) << shown()[0];
  EXPECT_EQ(text, "Sorry, but I can't|display this picture in|the current resolution\n");

  shown().clear();
  answers() = {1};  // Yes: one plane of 640 x 400
  ASSERT_EQ(pic_load(path.c_str(), &picture), 1);
  EXPECT_EQ(picture.planes, 1);
  EXPECT_EQ(picture.width, 640);
  // The converted picture has one plane, while found_planes still tells what the file held.
  EXPECT_EQ(picture.found_planes, 4) << "the loaded size stays";
  img_desc_free(&picture);

  shown().clear();
  scr_bits = 32;
  ASSERT_EQ(pic_load(path.c_str(), &picture), 1);
  EXPECT_TRUE(shown().empty()) << "no question on 32 bits";
  EXPECT_EQ(picture.planes, 4);
  img_desc_free(&picture);
}

TEST_F(PictureWindow, TheDisplayCheckAsksForAtLeastTheBits) {
  struct Case {
    int planes, bits;
    bool shows;
  };
  const Case cases[] = {{1, 1, true},   {4, 2, false},   {4, 8, true},   {8, 32, true},  {16, 15, false},
                        {16, 16, true}, {24, 16, false}, {24, 32, true}, {32, 24, true}, {33, 32, false}};
  // The pairs lie at the limits: 16 planes fail on 15 bits and pass on 16. The one exception is 32
  // planes, which show on 24 bits, while 33 are refused even on 32.
  for (const Case &c : cases) EXPECT_EQ(pic_screen_shows(c.planes, c.bits), c.shows) << c.planes << " on " << c.bits;
}

TEST_F(PictureWindow, CtrlAMarksAllAndADoubleClickUnmarks) {
  DESK_GROUP *icon = nullptr;
  WINDOW_RECORD *window = open(degas(0, {0x777}, {}), "mark.pi1", &icon);
  ASSERT_NE(window, nullptr);
  // A reference into the icon's record, so that it follows every change of the mark while the
  // picture stays loaded.
  IMGDESC &image = picture_of(icon)->image;
  EXPECT_EQ(info(window), "320x200 (16 colors)");
  EXPECT_EQ(ctrl_a(window), 1);
  EXPECT_EQ(mark(image), "0,0 320x200");
  EXPECT_EQ(info(window), "320x200 (16 colors); snapshot: 320x200 at 0,0");
  click(window, 10, 20, 2);
  // A width of 0 stands for no marked area.
  EXPECT_EQ(image.mark_w, 0) << "unmarked";
  // rfind with position 0 tests the beginning only; the colour after "C: " is left open. The index
  // is 0 because the picture is blank.
  EXPECT_EQ(info(window).rfind("320x200 (16 colors); P: 10,20; I: 0; C: ", 0), 0u) << info(window);
}

TEST_F(PictureWindow, TheMarkedAreaHasAnXorFrameAndStaysInThePicture) {
  DESK_GROUP *icon = nullptr;
  WINDOW_RECORD *window = open(degas(0, {0x777}, {}), "move.pi1", &icon);
  ASSERT_NE(window, nullptr);
  IMGDESC &image = picture_of(icon)->image;
  // A rubber box from 10,10 to 40,30.
  drag(window, {{10, 10}, {25, 20}, {40, 30}}, MESSAGES);
  // The end point is not part of the area: from 10 to 40 it covers the columns 10 to 39, width 30.
  // The frame therefore lies in the columns 9 and 40 and the rows 9 and 30.
  EXPECT_EQ(mark(image), "10,10 30x20");
  // The frame, one pixel outside, is the picture's colour inverted; inside and beyond it stays.
  const uint32_t paper = on_screen(st(0x777)), frame = paper ^ 0xFFFFFF;
  EXPECT_EQ(pixel(window, 9, 9), frame);
  EXPECT_EQ(pixel(window, 25, 30), frame);
  EXPECT_EQ(pixel(window, 40, 20), frame);
  EXPECT_EQ(pixel(window, 25, 9), frame);
  EXPECT_EQ(pixel(window, 9, 20), frame);
  EXPECT_EQ(pixel(window, 25, 20), paper);
  EXPECT_EQ(pixel(window, 10, 10), paper);
  EXPECT_EQ(pixel(window, 41, 31), paper);
  // Dragged further right than the picture has room for, it stops at the edge.
  drag(window, {{20, 15}, {200, 15}, {315, 15}}, POLLING);
  // The pointer goes from 20 to 315, which would move the area by 295 to x 305. The limit is 320 -
  // 30 = 290; y stays, as the pointer keeps its height.
  EXPECT_EQ(image.mark_x, 320 - 30) << "at the right edge";
  EXPECT_EQ(image.mark_y, 10);
  EXPECT_EQ(info(window).rfind("320x200 (16 colors); snapshot: 30x20 at 290,10", 0), 0u) << info(window);
}

TEST_F(PictureWindow, ARubberBoxNearTheLowerRightIsHeldIn) {
  DESK_GROUP *icon = nullptr;
  WINDOW_RECORD *window = open(degas(0, {0x777}, {}), "corner.pi1", &icon);
  ASSERT_NE(window, nullptr);
  IMGDESC &image = picture_of(icon)->image;
  // The pointer ends 50 pixels right and below the start, but only 320 - 310 = 10 columns and 200
  // - 190 = 10 rows are left in the picture.
  drag(window, {{310, 190}, {330, 210}, {360, 240}}, MESSAGES);
  EXPECT_EQ(mark(image), "310,190 10x10") << "held in at the picture's right and lower edges";
}

TEST_F(PictureWindow, TheInfoLineAndTheInformationDialog) {
  DESK_GROUP *icon = nullptr;
  WINDOW_RECORD *window = open(degas(0, {0x777, 0x700}, {0x8000}), "info.pi1", &icon);
  ASSERT_NE(window, nullptr);
  DESK_PICTURE_RECORD *picture = picture_of(icon);
  char line[256];
  // The mark is set directly in the record, so the text can be checked without a drag.
  picture->image.mark_x = 1;
  picture->image.mark_y = 2;
  picture->image.mark_w = 3;
  picture->image.mark_h = 4;
  pic_status_text(line, sizeof line, picture, 0, 0);
  RGB red = st(0x700);
  char expected[256];
  // The line shows the colour as read from the file, 224/0/0 for 0x700, not the value rounded
  // through the screen's scale.
  std::snprintf(expected, sizeof expected, "320x200 (16 colors); snapshot: 3x4 at 1,2; P: 0,0; I: 1; C: %u/%u/%u",
                red.r, red.g, red.b);
  EXPECT_STREQ(line, expected);
  // Column 320 is the first one outside a width of 320, so the limit itself is tested.
  pic_status_text(line, sizeof line, picture, 320, 0);
  EXPECT_STREQ(line, "320x200 (16 colors); snapshot: 3x4 at 1,2") << "no position outside the picture";

  // The information dialog shows the file's data; OK ends it.
  OBJECT *tree = picture_module_tree(PIC_INFO_DIALOG);
  ASSERT_NE(tree, nullptr);
  // Queued before the dialog opens, because pic_show_info comes back only when the dialog has
  // ended.
  kit_later([] { kit_key(PF_VK_RETURN, "\r"); });
  pic_show_info(icon);
  kit_dispatch_pending();
  EXPECT_STREQ(tree[PI_WIDTH].ob_spec.tedinfo->te_ptext, "320");
  EXPECT_STREQ(tree[PI_HEIGHT].ob_spec.tedinfo->te_ptext, "200");
  EXPECT_STREQ(tree[PI_PLANES].ob_spec.tedinfo->te_ptext, "4");
  // The whole file with its 34 bytes of resolution and palette; the data field below counts the
  // 32000 screen bytes alone.
  EXPECT_STREQ(tree[PI_FILESIZE].ob_spec.tedinfo->te_ptext, "32034");
  EXPECT_STREQ(tree[PI_DATA].ob_spec.tedinfo->te_ptext, "32000");
  EXPECT_STREQ(tree[PI_TYPE].ob_spec.tedinfo->te_ptext, "Degas");
}

TEST_F(PictureWindow, OpeningAgainTopsTheWindow) {
  DESK_GROUP *icon = nullptr;
  WINDOW_RECORD *window = open(degas(0, {0x777}, {}), "again.pi1", &icon);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(pic_open_window(icon), window);
  kit_dispatch_pending();
  int open_windows = 0;
  // The list is filtered by kind and by open_count, as it can also hold other windows and records
  // that are not open.
  for (WINDOW_RECORD *record = win_list; record; record = record->next)
    if (record->id == WINDOW_KIND_PICTURE && record->open_count > 0) ++open_windows;
  EXPECT_EQ(open_windows, 1);
}

TEST_F(PictureWindow, TheMarkedAreaDraggedOntoAPixelEditorGoesToIt) {
  OBJ_NODE *image = in_tree(image_node(4, 16));
  WINDOW_RECORD *editor = open_editor(image);
  DESK_GROUP *icon = nullptr;
  WINDOW_RECORD *window = open(degas(2, {0x777, 0}, {0x8000}), "to_icon.pi3", &icon);
  ASSERT_NE(window, nullptr);
  // The whole picture is marked, so the press at 100,100 below is sure to hit the area and starts
  // a drag instead of a new rubber box.
  ctrl_a(window);
  // A point of the editor that the picture window leaves uncovered.
  PF_POINT target{-1, -1};
  // Tries every eighth pixel and stops at the first point where win_find names the editor, that
  // is, where no other window lies over it. If none is found, target stays at -1 and the ASSERT
  // ends the test.
  for (int y = 0; y < 400 && target.x < 0; y += 8)
    for (int x = 0; x < 600 && target.x < 0; x += 8) {
      PF_POINT p = work_point(editor, x, y);
      int16_t wx = 0, wy = 0;
      if (win_find(p.x, p.y, &wx, &wy) == editor) target = p;
    }
  ASSERT_GE(target.x, 0) << "the editor is covered";
  shown().clear();
  kit_advance(1000);
  // The steps are written out instead of using drag, because the release is at a screen point of
  // another window and not at a picture coordinate.
  PF_POINT start = at(window, 100, 100);
  kit_move(start.x, start.y);
  kit_button_down(PF_BUTTON_LEFT, start.x, start.y);
  kit_at(kit_now() + 100, [target] { kit_move(target.x, target.y); });
  kit_at(kit_now() + 200, [target] { kit_button_up(PF_BUTTON_LEFT, target.x, target.y); });
  dispatch_with_script();
  EXPECT_EQ(kit_script_left(), 0u);
  // The editor took the area's pixels: the set one at the top left, the others clear.
  ICONED_STATE *state = state_of(image);
  EXPECT_EQ(data_at(state, 0, 0), 1);
  EXPECT_EQ(data_at(state, 1, 0), 0);
  // Dropped on another window, the area is copied and not moved, unlike a drag that ends within
  // the picture.
  EXPECT_EQ(picture_of(icon)->image.mark_x, 0) << "the area stays where it was";
}

TEST_F(PictureWindow, ThePixelEditorsPictureEntriesOpenThePictures) {
  OBJ_NODE *image = in_tree(image_node(2, 2));
  WINDOW_RECORD *editor = open_editor(image);
  DESK_GROUP *first = icon_of(write("entry1.pi1", degas(0, {0x777}, {})));
  DESK_GROUP *second = icon_of(write("entry2.pi1", degas(0, {0x777}, {})));
  // The menu's picture entries are brought up to date by a direct call, since the test opens no
  // menu. The second entry must then stand for the second icon.
  iconed_wc_menu_update(editor);
  EXPECT_EQ(iconed_wc_menu_command(editor, IM_PICTURE2), 1);
  kit_dispatch_pending();
  WINDOW_RECORD *window = nullptr;
  for (WINDOW_RECORD *record = win_list; record; record = record->next)
    if (record->id == WINDOW_KIND_PICTURE && record->open_count > 0) window = record;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->owner_icon, second);
  EXPECT_EQ(picture_of(first)->loaded, 0) << "only the chosen picture loads";
  EXPECT_EQ(picture_of(second)->loaded, 1);
}

TEST_F(PictureWindow, LoadPictureMakesASelectedIconAndOpensItsWindow) {
  OBJ_NODE *image = in_tree(image_node(2, 2));
  WINDOW_RECORD *editor = open_editor(image);
  const std::string path = write("chosen.pi1", degas(0, {0x777}, {}));
  pf_script_install();
  // The script answers the file selector: 1 means a file was chosen, and the path is the one
  // handed back.
  pf_script_file(1, path);
  EXPECT_EQ(iconed_wc_menu_command(editor, IM_LOAD_PICTURE), 1);
  kit_dispatch_pending();
  // The scripted provider is taken out before the first ASSERT, so a failure below cannot leave it
  // in place for later tests.
  pf_provider_set(nullptr);
  DESK_GROUP *icon = desk_icon_at(DESK_PICTURE, 0);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(picture_of(icon)->path, path);
  EXPECT_EQ(picture_of(icon)->loaded, 1);
  WINDOW_RECORD *window = nullptr;
  for (WINDOW_RECORD *record = win_list; record; record = record->next)
    if (record->id == WINDOW_KIND_PICTURE && record->open_count > 0) window = record;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->owner_icon, icon);
  OBJECT *menu = editor->menu_kept;
  EXPECT_FALSE(menu[IM_PICTURE1].ob_state & OS_DISABLED);
  // The entry begins with two blanks and then the file name without its folder; "pic_window_" is
  // the prefix that write adds.
  EXPECT_EQ(std::string(menu[IM_PICTURE1].ob_spec.free_string).rfind("  pic_window_chosen.pi1", 0), 0u)
      << menu[IM_PICTURE1].ob_spec.free_string;
}

}  // namespace
