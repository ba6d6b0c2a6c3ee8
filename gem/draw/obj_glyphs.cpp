// The built-in pictures of object drawing and their screen bitmaps.
#include "gem/draw/obj_glyphs.h"

#include <cstring>
#include <vector>

#include "gem/vdi/w_bitmap.h"

namespace {

// A picture: rows of '#' (set) and '.' (clear), 16 or 32 characters each.
struct Picture {
  // A shorter picture leaves its remaining pointers null, so RADIO8 has rows[8] to rows[23] null.
  // to_gem reads as many rows and characters as it is told to, without checking, so the size
  // passed must not exceed what the picture holds. HELP32 uses the full 24 rows.
  const char *rows[24];
};

// ---- the glyphs, 16x16: data and selected data ----

const Picture RADIO16 = {{"................", "................", ".....######.....", "....#......#....",
                          "...#........#...", "..#..........#..", "..#..........#..", "..#..........#..",
                          "..#..........#..", "..#..........#..", "..#..........#..", "...#........#...",
                          "....#......#....", ".....######.....", "................", "................"}};
// The clear gap between ring and dot is still part of the mask, because the flood in to_gem cannot
// cross the ring. The ring has to stay closed: one missing pixel lets the flood in and takes the
// inside out of the mask.
const Picture RADIO16_SEL = {{"................", "................", ".....######.....", "....#......#....",
                              "...#........#...", "..#....##....#..", "..#...####...#..", "..#..######..#..",
                              "..#..######..#..", "..#...####...#..", "..#....##....#..", "...#........#...",
                              "....#......#....", ".....######.....", "................", "................"}};
const Picture CHECK16 = {{"................", "................", "..############..", "..#..........#..",
                          "..#..........#..", "..#..........#..", "..#..........#..", "..#..........#..",
                          "..#..........#..", "..#..........#..", "..#..........#..", "..#..........#..",
                          "..#..........#..", "..############..", "................", "................"}};
// The two diagonals meet the corners of the same 12x12 box as CHECK16, so both states give an
// identical mask, the full square in columns 2 to 13 and rows 2 to 13.
const Picture CHECK16_SEL = {{"................", "................", "..############..", "..##........##..",
                              "..#.#......#.#..", "..#..#....#..#..", "..#...#..#...#..", "..#....##....#..",
                              "..#....##....#..", "..#...#..#...#..", "..#..#....#..#..", "..#.#......#.#..",
                              "..##........##..", "..############..", "................", "................"}};
// Lever switches: the letters on the left, the slot with its lever on the right; the lever
// stands at the lower letter until selected.
const Picture SWITCH_EA16 = {{"................", ".####....####...", ".#.......#..#...", ".###.....#..#...",
                              ".#.......#..#...", ".####....#..#...", ".........#..#...", ".........#..#...",
                              ".........#..#...", "..##.....#..#...", ".#..#...######..", ".####...######..",
                              ".#..#...######..", ".#..#....####...", "................", "................"}};
// The lever is the block six pixels wide: rows 10 to 12 in the unselected picture, rows 2 to 4
// here. The derived mask takes in the slot's inside and the closed hole of the A, while the open
// gaps of the E stay outside it.
const Picture SWITCH_EA16_SEL = {{"................", ".####....####...", ".#......######..", ".###....######..",
                                  ".#......######..", ".####....#..#...", ".........#..#...", ".........#..#...",
                                  ".........#..#...", "..##.....#..#...", ".#..#....#..#...", ".####....#..#...",
                                  ".#..#....#..#...", ".#..#....####...", "................", "................"}};
const Picture SWITCH_01_16 = {{"................", "..#......####...", ".##......#..#...", "..#......#..#...",
                               "..#......#..#...", ".###.....#..#...", ".........#..#...", ".........#..#...",
                               ".........#..#...", "..##.....#..#...", ".#..#...######..", ".#..#...######..",
                               ".#..#...######..", "..##.....####...", "................", "................"}};
const Picture SWITCH_01_16_SEL = {{"................", "..#......####...", ".##.....######..", "..#.....######..",
                                   "..#.....######..", ".###.....#..#...", ".........#..#...", ".........#..#...",
                                   ".........#..#...", "..##.....#..#...", ".#..#....#..#...", ".#..#....#..#...",
                                   ".#..#....#..#...", "..##.....####...", "................", "................"}};
// The ring is 15x15 and touches the top and left edges, leaving column 15 and row 15 clear. That
// works with the mask flood, which starts from clear edge pixels and so still finds the four
// corners.
const Picture BIGRADIO16 = {{".....#####......", "...##.....##....", "..#.........#...", ".#...........#..",
                             ".#...........#..", "#.............#.", "#.............#.", "#.............#.",
                             "#.............#.", "#.............#.", ".#...........#..", ".#...........#..",
                             "..#.........#...", "...##.....##....", ".....#####......", "................"}};
const Picture BIGRADIO16_SEL = {{".....#####......", "...##.....##....", "..#.........#...", ".#....###....#..",
                                 ".#...#####...#..", "#...#######...#.", "#...#######...#.", "#...#######...#.",
                                 "#...#######...#.", "#...#######...#.", ".#...#####...#..", ".#....###....#..",
                                 "..#.........#...", "...##.....##....", ".....#####......", "................"}};
const Picture BIGCHECK16 = {{"###############.", "#.............#.", "#.............#.", "#.............#.",
                             "#.............#.", "#.............#.", "#.............#.", "#.............#.",
                             "#.............#.", "#.............#.", "#.............#.", "#.............#.",
                             "#.............#.", "#.............#.", "###############.", "................"}};
const Picture BIGCHECK16_SEL = {{"###############.", "##...........##.", "#.#.........#.#.", "#..#.......#..#.",
                                 "#...#.....#...#.", "#....#...#....#.", "#.....#.#.....#.", "#......#......#.",
                                 "#.....#.#.....#.", "#....#...#....#.", "#...#.....#...#.", "#..#.......#..#.",
                                 "#.#.........#.#.", "##...........##.", "###############.", "................"}};
const Picture ARROW16 = {{"................", "................", "................", "................",
                          "................", "...##########...", "....########....", ".....######.....",
                          "......####......", ".......##.......", "................", "................",
                          "................", "................", "................", "................"}};
// Pixel for pixel the inverse of ARROW16, so the box is set and the arrow is cut out of it. A
// change to one picture has to be mirrored in the other; ARROW8 and ARROW8_SEL are paired in the
// same way.
const Picture ARROW16_SEL = {{"################", "################", "################", "################",
                              "################", "###..........###", "####........####", "#####......#####",
                              "######....######", "#######..#######", "################", "################",
                              "################", "################", "################", "################"}};

// ---- the glyphs, 16x8 ----

const Picture RADIO8 = {{".....######.....", "....#......#....", "...#........#...", "...#........#...",
                         "...#........#...", "...#........#...", "....#......#....", ".....######....."}};
const Picture RADIO8_SEL = {{".....######.....", "....#......#....", "...#...##...#...", "...#..####..#...",
                             "...#..####..#...", "...#...##...#...", "....#......#....", ".....######....."}};
// Besides being the 8-row checkbox, this picture is the source of the EXTRA_EMPTY8 image, so an
// edit here shows up in both places.
const Picture CHECK8 = {{"....########....", "....#......#....", "....#......#....", "....#......#....",
                         "....#......#....", "....#......#....", "....#......#....", "....########...."}};
const Picture CHECK8_SEL = {{"....########....", "....##....##....", "....#.#..#.#....", "....#..##..#....",
                             "....#..##..#....", "....#.#..#.#....", "....##....##....", "....########...."}};
const Picture SWITCH_EA8 = {{"###..########...", "#....#......#..#", "##...#.####.#.#.", "#....#.####.#.##",
                             "###..#.####.#.#.", ".....#......#.#.", ".....########...", "................"}};
// Here the lever moves a single column: it covers columns 7 to 10 when unselected and 6 to 9 here,
// where it merges with the slot's wall in column 5.
const Picture SWITCH_EA8_SEL = {{"###..########...", "#....#......#..#", "##...#####..#.#.", "#....#####..#.##",
                                 "###..#####..#.#.", ".....#......#.#.", ".....########...", "................"}};
const Picture SWITCH_01_8 = {{".#...########.#.", "##...#......#.#.", ".#...#.####.#.#.", ".#...#.####.#.#.",
                              ".#...#.####.#.#.", "###..#......#.#.", ".....########.#.", "................"}};
const Picture SWITCH_01_8_SEL = {{".#...########.#.", "##...#......#.#.", ".#...#####..#.#.", ".#...#####..#.#.",
                                  ".#...#####..#.#.", "###..#......#.#.", ".....########.#.", "................"}};
const Picture ARROW8 = {{"................", "....########....", ".....######.....", "......####......",
                         ".......##.......", "................", "................", "................"}};
const Picture ARROW8_SEL = {{"################", "####........####", "#####......#####", "######....######",
                             "#######..#######", "################", "################", "################"}};

// ---- extra pictures ----

const Picture DOTTED16 = {{"#.#.#.#.#.#.#.#.", ".#.#.#.#.#.#.#.#", "#.#.#.#.#.#.#.#.", ".#.#.#.#.#.#.#.#",
                           "#.#.#.#.#.#.#.#.", ".#.#.#.#.#.#.#.#", "#.#.#.#.#.#.#.#.", ".#.#.#.#.#.#.#.#",
                           "#.#.#.#.#.#.#.#.", ".#.#.#.#.#.#.#.#", "#.#.#.#.#.#.#.#.", ".#.#.#.#.#.#.#.#",
                           "#.#.#.#.#.#.#.#.", ".#.#.#.#.#.#.#.#", "#.#.#.#.#.#.#.#.", ".#.#.#.#.#.#.#.#"}};
// The extra pictures are converted without a mask, so their outlines need not be closed as those
// of the glyphs must.
const Picture TRISTATE16 = {{"................", "................", "..############..", "..#..........#..",
                             "..#.#.#.#.#..#..", "..#..#.#.#.#.#..", "..#.#.#.#.#..#..", "..#..#.#.#.#.#..",
                             "..#.#.#.#.#..#..", "..#..#.#.#.#.#..", "..#.#.#.#.#..#..", "..#..#.#.#.#.#..",
                             "..#..........#..", "..############..", "................", "................"}};
const Picture CYCLE16 = {{"................", ".....######.....", "...##......##...", "..#..........#..",
                          "..#........#####", "..#.........###.", "..#..........#..", "................",
                          "................", "..#..........#..", ".###.........#..", "#####........#..",
                          "..#..........#..", "...##......##...", ".....######.....", "................"}};
const Picture CYCLE8 = {{"....#######.....", "...#.......#....", "..#.......#####.", "..#........###..",
                         "..###........#..", ".#####.......#..", "....#.......#...", ".....#######...."}};

// ---- SysGem arrows, 16x16 ----

const Picture SG_DOWN16 = {{"................", "................", "................", "................",
                            "...##########...", "....########....", ".....######.....", "......####......",
                            ".......##.......", "................", "................", "................",
                            "................", "................", "................", "................"}};
const Picture SG_UP16 = {{"................", "................", "................", "................",
                          "................", "................", "................", ".......##.......",
                          "......####......", ".....######.....", "....########....", "...##########...",
                          "................", "................", "................", "................"}};
const Picture SG_RIGHT16 = {{"................", "................", "................", ".....#..........",
                             ".....##.........", ".....###........", ".....####.......", ".....#####......",
                             ".....#####......", ".....####.......", ".....###........", ".....##.........",
                             ".....#..........", "................", "................", "................"}};
const Picture SG_LEFT16 = {{"................", "................", "................", "..........#.....",
                            ".........##.....", "........###.....", ".......####.....", "......#####.....",
                            "......#####.....", ".......####.....", "........###.....", ".........##.....",
                            "..........#.....", "................", "................", "................"}};

// ---- the help symbol, 32x24: a small window with a question mark ----

const Picture HELP32 = {
    {"................................", "..##########################....", "..##########################....",
     "..#........................#....", "..#..........######........#....", "..#.........##....##.......#....",
     "..#.........##....##.......#....", "..#...............##.......#....", "..#..............##........#....",
     "..#.............##.........#....", "..#............##..........#....", "..#............##..........#....",
     "..#........................#....", "..#............##..........#....", "..#............##..........#....",
     "..#........................#....", "..##########################....", "................................",
     "................................", "................................", "................................",
     "................................", "................................", "................................"}};

// A picture made into a GEM bitmap: word-padded rows, leftmost pixel in the top bit. Pictures
// whose mask comes from their data take as mask every pixel that cannot be reached from the
// picture's edge without crossing a set pixel: the shape and its inside.
struct Bitmap {
  // Owns the converted picture and outlives fixing, so a released bitmap can be fixed again
  // without another conversion. It must not be reassigned while the bitmap is fixed, because
  // to_gem would overwrite slot and the fixed block could no longer be released.
  std::vector<uint8_t> gem;
  // Points into gem until W_Fix_Bitmap succeeds. A copied Bitmap would still point into the
  // original's buffer, so these objects stay in place as globals and are passed by pointer or
  // reference.
  uint8_t *slot = nullptr;  // the GEM data, then its fixed block
  int width = 16;
  int height = 16;
  // Decides whether slot may be handed out and whether there is something to release; fix and
  // release are the two functions that change it.
  bool fixed = false;
};

// Converts in three steps: read the characters into one flag per pixel, optionally replace the
// flags by the mask, then pack them eight to a byte. It leaves out->fixed alone, so it has to run
// before the bitmap is fixed; the builders guard against a second run.
void to_gem(const Picture &p, int width, int height, Bitmap *out, bool mask_of_shape, bool dotted) {
  // Rounds up to whole 16-bit words: 16 pixels give 2 bytes per row, 17 would give 4, and 32 give
  // 4.
  int bytes = (width + 15) / 16 * 2;
  out->width = width;
  out->height = height;
  // The packing loop only ORs bits in, so the buffer has to start out as zeros.
  out->gem.assign(static_cast<size_t>(bytes * height), 0);
  std::vector<char> set(static_cast<size_t>(width * height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) set[static_cast<size_t>(y * width + x)] = p.rows[y][x] == '#';
  if (mask_of_shape) {
    // Flood the outside from the edge; the mask is what the flood does not reach.
    std::vector<char> outside(set.size(), 0);
    std::vector<int> todo;
    // Seeds are the clear pixels on the border. A picture whose border is fully set gives no
    // seeds, so its mask is the whole box.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if ((x == 0 || y == 0 || x == width - 1 || y == height - 1) && !set[static_cast<size_t>(y * width + x)])
          todo.push_back(y * width + x);
    // A pixel can be pushed by several neighbours before it is visited. The test after the pop
    // drops such repeats, which is also what makes the loop end.
    while (!todo.empty()) {
      int at = todo.back();
      todo.pop_back();
      if (outside[static_cast<size_t>(at)] || set[static_cast<size_t>(at)]) continue;
      outside[static_cast<size_t>(at)] = 1;
      // Undoes y * width + x: with width 16, index 37 is x 5, y 2.
      int x = at % width, y = at / width;
      // The bounds keep a step from wrapping into another row: index 16 is x 0, y 1, and one less
      // would be the last pixel of row 0. Only the four straight neighbours are followed, so an
      // outline joined just at corners, like the ring of RADIO16 at (4,3) and (3,4), still holds
      // the flood back.
      if (x > 0) todo.push_back(at - 1);
      if (x < width - 1) todo.push_back(at + 1);
      if (y > 0) todo.push_back(at - width);
      if (y < height - 1) todo.push_back(at + width);
    }
    // Set pixels are not marked as outside, so the inversion keeps the outline itself as well as
    // what it encloses.
    for (size_t i = 0; i < set.size(); ++i) set[i] = !outside[i];
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool on = set[static_cast<size_t>(y * width + x)];
      // The disabled forms of the SysGem images keep every other pixel.
      if (dotted && (x + y) % 2) on = false;
      // Row 2 of RADIO16 has pixels 5 to 10 set: 5 to 7 give 0x07 in the first byte and 8 to 10
      // give 0xE0 in the second. Dotted, that row keeps 6, 8 and 10 and becomes 0x02 0xA0.
      if (on) out->gem[static_cast<size_t>(y * bytes + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  // Taken after the assign above, which may have moved the buffer.
  out->slot = out->gem.data();
}

// Does nothing for a bitmap that is already fixed or has no data yet, so the public fix functions
// can be called repeatedly. After a failure fixed stays false, the getters return null for this
// bitmap, and a later call tries again.
void fix(Bitmap *b) {
  if (b->fixed || b->gem.empty()) return;
  // Starts each attempt from the GEM data, whatever an earlier failed attempt left in slot.
  b->slot = b->gem.data();
  b->fixed = W_Fix_Bitmap(&b->slot, b->width, b->height, 1) != 0;
}

// Passes the same sizes and last argument as fix did. Pointers handed out earlier must not be used
// after this. The GEM data stays, and a bitmap that is not fixed skips the library call, so a
// second release is harmless.
void release(Bitmap *b) {
  if (b->fixed) W_Release_Bitmap(&b->slot, b->width, b->height, 1);
  b->fixed = false;
  b->slot = b->gem.data();
}

// One row of GLYPHS, which is indexed by glyph number, so row order has to follow the OBJ_GLYPH
// constants. A constant added without a row would leave null pictures, which make_glyphs
// dereferences. The two BIG glyphs have no 8-row pictures of their own and share those of the
// plain radio button and checkbox.
struct GlyphPictures {
  const Picture *data16, *sel16, *data8, *sel8;
  // A flood would treat the arrow's two states differently: ARROW16 would give just the triangle,
  // while ARROW16_SEL has a fully set border and would give the whole box.
  bool solid_mask;  // the popup arrow's mask is its whole box
};

// clang-format off
const GlyphPictures GLYPHS[OBJ_GLYPH_COUNT] = {
    {&RADIO16, &RADIO16_SEL, &RADIO8, &RADIO8_SEL, false},
    {&CHECK16, &CHECK16_SEL, &CHECK8, &CHECK8_SEL, false},
    {&SWITCH_EA16, &SWITCH_EA16_SEL, &SWITCH_EA8, &SWITCH_EA8_SEL, false},
    {&SWITCH_01_16, &SWITCH_01_16_SEL, &SWITCH_01_8, &SWITCH_01_8_SEL, false},
    {&BIGRADIO16, &BIGRADIO16_SEL, &RADIO8, &RADIO8_SEL, false},
    {&BIGCHECK16, &BIGCHECK16_SEL, &CHECK8, &CHECK8_SEL, false},
    {&ARROW16, &ARROW16_SEL, &ARROW8, &ARROW8_SEL, true},
};
// clang-format on

const Picture SOLID = {{"################", "################", "################", "################",
                        "################", "################", "################", "################",
                        "################", "################", "################", "################",
                        "################", "################", "################", "################"}};

// mask, data, selected mask, selected data of each size.
struct GlyphBitmaps {
  // The first index is the size, 0 for 16 rows and 1 for 8; the second follows the order given
  // above, so even entries are masks and odd ones data.
  Bitmap parts[2][4];
  // Storage behind the pointers that obj_glyph_set returns; each successful call refills the entry
  // for that glyph and size.
  OBJ_GLYPH_SET sets[2];
};
GlyphBitmaps glyph_bitmaps[OBJ_GLYPH_COUNT];
Bitmap extra_bitmaps[EXTRA_COUNT];
Bitmap sg16[SG_IMAGE_COUNT];
// Shorter than sg16, because the entries after the checkboxes have no 8-row picture. make_sg
// indexes both arrays with the same number, so each source with a p8 must lie at or below
// SG_CHECK.
Bitmap sg8[SG_CHECK + 1];
Bitmap help_symbol;
// A single block shared by all callers of obj_help_symbol, not a fresh one for each call.
BITBLK help_block;
// Guards against converting the glyphs again while they may be fixed, which would lose their fixed
// blocks.
bool glyphs_made = false;

// Fills the GEM data of the glyphs and extra images; nothing can be handed out until
// obj_glyphs_fix has also fixed them.
void make_glyphs() {
  if (glyphs_made) return;
  for (int g = 0; g < OBJ_GLYPH_COUNT; ++g) {
    const GlyphPictures &p = GLYPHS[g];
    for (int size = 0; size < 2; ++size) {
      // SOLID has 16 rows and serves both sizes, since to_gem reads just the first h of them.
      int h = size ? 8 : 16;
      const Picture *data = size ? p.data8 : p.data16;
      const Picture *sel = size ? p.sel8 : p.sel16;
      Bitmap *b = glyph_bitmaps[g].parts[size];
      if (p.solid_mask) {
        to_gem(SOLID, 16, h, &b[0], false, false);
        to_gem(SOLID, 16, h, &b[2], false, false);
      } else {
        // Each state gets a mask from its own picture, which matters for the switches, where the
        // lever sticks out of the slot at a different height in each state.
        to_gem(*data, 16, h, &b[0], true, false);
        to_gem(*sel, 16, h, &b[2], true, false);
      }
      to_gem(*data, 16, h, &b[1], false, false);
      to_gem(*sel, 16, h, &b[3], false, false);
    }
  }
  to_gem(DOTTED16, 16, 16, &extra_bitmaps[EXTRA_DOTTED16], false, false);
  to_gem(TRISTATE16, 16, 16, &extra_bitmaps[EXTRA_TRISTATE16], false, false);
  to_gem(CHECK8, 16, 8, &extra_bitmaps[EXTRA_EMPTY8], false, false);
  to_gem(CYCLE16, 16, 16, &extra_bitmaps[EXTRA_CYCLE16], false, false);
  to_gem(CYCLE8, 16, 8, &extra_bitmaps[EXTRA_CYCLE8], false, false);
  glyphs_made = true;
}

// The SysGem images are the glyph pictures, their disabled forms dotted.
void make_sg() {
  // The sources table is indexed by SysGem image number, so its order has to match those
  // constants. Entries come in pairs, the dotted form first. A null p8 means there is no 8-row
  // form.
  struct Source {
    const Picture *p16, *p8;
    bool dotted;
  };
  // clang-format off
  const Source sources[SG_IMAGE_COUNT] = {
      {&RADIO16_SEL, &RADIO8_SEL, true}, {&RADIO16_SEL, &RADIO8_SEL, false}, {&RADIO16, &RADIO8, true},
      {&RADIO16, &RADIO8, false},        {&CHECK16_SEL, &CHECK8_SEL, true},  {&CHECK16_SEL, &CHECK8_SEL, false},
      {&CHECK16, &CHECK8, true},         {&CHECK16, &CHECK8, false},         {&SG_DOWN16, nullptr, true},
      {&SG_DOWN16, nullptr, false},      {&SG_RIGHT16, nullptr, true},       {&SG_RIGHT16, nullptr, false},
      {&SG_LEFT16, nullptr, true},       {&SG_LEFT16, nullptr, false},       {&SG_UP16, nullptr, true},
      {&SG_UP16, nullptr, false},        {&CYCLE16, nullptr, true},          {&CYCLE16, nullptr, false},
  };
  // clang-format on
  for (int i = 0; i < SG_IMAGE_COUNT; ++i) {
    // Stands in for a flag like glyphs_made: the 16-row and 8-row forms are made in the same pass,
    // so data in sg16 means the matching sg8 entry is done too.
    if (!sg16[i].gem.empty()) continue;
    to_gem(*sources[i].p16, 16, 16, &sg16[i], false, sources[i].dotted);
    if (sources[i].p8) to_gem(*sources[i].p8, 16, 8, &sg8[i], false, sources[i].dotted);
  }
}

// Keeps unconverted GEM data from reaching a caller: before fixing, slot may be non-null but still
// point into gem.
uint8_t *fixed_or_null(const Bitmap &b) { return b.fixed ? b.slot : nullptr; }

}  // namespace

// Returns null for a glyph number out of range, before obj_glyphs_fix, after obj_glyphs_release,
// or when fixing failed for one of the parts. The set stays in static storage, but the images it
// points to last only until the release.
const OBJ_GLYPH_SET *obj_glyph_set(int glyph, int small) {
  if (glyph < 0 || glyph >= OBJ_GLYPH_COUNT) return nullptr;
  GlyphBitmaps &g = glyph_bitmaps[glyph];
  Bitmap *b = g.parts[small ? 1 : 0];
  // All or nothing: a set with a mask but no data is not handed out.
  for (int i = 0; i < 4; ++i)
    if (!b[i].fixed) return nullptr;
  OBJ_GLYPH_SET &set = g.sets[small ? 1 : 0];
  // Filled by position, so the fields of OBJ_GLYPH_SET have to follow the order of parts.
  // Refilling on each call picks up new addresses after a release and another fix.
  set = {b[0].slot, b[1].slot, b[2].slot, b[3].slot};
  return &set;
}

uint8_t *obj_extra_image(int which) {
  if (which < 0 || which >= EXTRA_COUNT) return nullptr;
  return fixed_or_null(extra_bitmaps[which]);
}

uint8_t *obj_sg_image16(int which) {
  if (which < 0 || which >= SG_IMAGE_COUNT) return nullptr;
  return fixed_or_null(sg16[which]);
}

// The bound is inclusive, unlike that of obj_sg_image16, because SG_CHECK is itself the last valid
// index of sg8.
uint8_t *obj_sg_image8(int which) {
  if (which < 0 || which > SG_CHECK) return nullptr;
  return fixed_or_null(sg8[which]);
}

// Needs no separate fix call: the first use converts and fixes the picture, and later uses return
// the same block. If fixing fails it returns null, and the next call tries again.
BITBLK *obj_help_symbol(void) {
  if (!help_symbol.fixed) {
    if (help_symbol.gem.empty()) to_gem(HELP32, 32, 24, &help_symbol, false, false);
    fix(&help_symbol);
    if (!help_symbol.fixed) return nullptr;
  }
  // The 4 is the row length in bytes, 32 pixels at 8 to the byte, and must change with the
  // picture's width, as must the 24 with its height. The block is rewritten each time because slot
  // can differ after a release.
  help_block = {help_symbol.slot, 4, 24, 0, 0, 1};
  return &help_block;
}

// The shared BITBLK keeps its old image pointer after this, so obj_help_symbol has to be called
// again before the block is used.
void obj_help_symbol_release(void) { release(&help_symbol); }

// Conversion has to come first, since fix skips bitmaps without data. The SysGem images and the
// help symbol are not covered; they have their own functions.
void obj_glyphs_fix(void) {
  make_glyphs();
  for (GlyphBitmaps &g : glyph_bitmaps)
    for (auto &size : g.parts)
      for (Bitmap &b : size) fix(&b);
  for (Bitmap &b : extra_bitmaps) fix(&b);
}

// Leaves glyphs_made set and the GEM data in place, so the next obj_glyphs_fix goes straight to
// fixing.
void obj_glyphs_release(void) {
  for (GlyphBitmaps &g : glyph_bitmaps)
    for (auto &size : g.parts)
      for (Bitmap &b : size) release(&b);
  for (Bitmap &b : extra_bitmaps) release(&b);
}

// Independent of obj_glyphs_fix: it converts its own copies from the same pictures, so either
// group can be fixed or released without the other.
void obj_sg_bitmaps_fix(void) {
  make_sg();
  for (Bitmap &b : sg16) fix(&b);
  for (Bitmap &b : sg8) fix(&b);
}

// Until the next obj_sg_bitmaps_fix, obj_sg_image16 and obj_sg_image8 return null for each index.
void obj_sg_bitmaps_release(void) {
  for (Bitmap &b : sg16) release(&b);
  for (Bitmap &b : sg8) release(&b);
}
