// GIF pictures: signature and logical screen, colour tables, extensions, and the LZW decoder
// of the first image. Every read is bounded by the file size; every inconsistency counts as an
// error and makes the decoding fail.
#include "support/img_gif.h"

#include <cstring>

#include "support/mem.h"

namespace {

// The code tables of GIF's LZW hold 4096 entries (12-bit codes).
constexpr int LZW_TABLE = 4096;
constexpr int LZW_MAX_BITS = 12;
// An initial code size of 12 would put the clear code at 4096, outside the tables.
constexpr int LZW_MAX_INITIAL_SIZE = 11;

uint16_t le16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool is_gif_signature(const uint8_t *data) {
  return std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0;
}

struct GIF_STATE {
  // Source.
  const uint8_t *data;
  uint64_t pos;
  uint64_t size;
  int errors;
  // Logical screen.
  uint16_t screen_width;
  uint16_t screen_height;
  IMG_RGB global[256];
  int global_length;
  int colour_resolution;
  uint8_t background;
  uint8_t aspect;
  int palette_taken;
  // Target.
  IMGDESC *desc;
  uint8_t *pixels;
  uint64_t line_bytes;
  int planes;
  // Current image.
  uint16_t left;
  uint16_t top;
  uint16_t width;
  uint16_t height;
  int interlaced;
  int pass;
  uint32_t row;
  uint32_t column;
  int complete;
  const IMG_RGB *table;
  int table_length;
  IMG_RGB local[256];
  int transparent;
  // LZW.
  int initial_size;
  int code_size;
  int clear_code;
  int end_code;
  int next_free;
  int limit;
  int previous;
  // The string of every code: a root (a code below the clear code) is its own single pixel;
  // an entry is its prefix's string and one more pixel. Beside the tables GIF defines, each
  // string keeps its length, first pixel and largest pixel, and a jump to an older ancestor,
  // so that pixels falling outside the screen are passed over without walking the string.
  uint16_t prefix[LZW_TABLE];
  uint16_t suffix[LZW_TABLE];  // root codes reach 2047 with an initial size of 11
  uint16_t length[LZW_TABLE];
  uint16_t first[LZW_TABLE];
  uint16_t largest[LZW_TABLE];
  uint16_t jump[LZW_TABLE];
  uint16_t stack[LZW_TABLE];
  uint64_t produced;  // pixels of the image so far
  // Bits of the data sub-blocks, least significant first.
  uint32_t bits;
  int bit_count;
  int block_left;
  int ended;  // the zero-length sub-block was read
};

bool read_byte(GIF_STATE *s, uint8_t *out) {
  if (s->pos >= s->size) return false;
  *out = s->data[s->pos++];
  return true;
}

// Passes over data sub-blocks up to and including the terminator.
bool skip_sub_blocks(GIF_STATE *s) {
  for (;;) {
    uint8_t n;
    if (!read_byte(s, &n)) return false;
    if (n == 0) return true;
    if (s->size - s->pos < n) {
      s->pos = s->size;
      return false;
    }
    s->pos += n;
  }
}

bool read_colour_table(GIF_STATE *s, IMG_RGB *table, int count) {
  if (s->size - s->pos < static_cast<uint64_t>(count) * 3) return false;
  const uint8_t *p = s->data + s->pos;
  for (int i = 0; i < count; ++i) table[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
  s->pos += static_cast<uint64_t>(count) * 3;
  // Only the first table of the file becomes the picture's palette.
  if (!s->palette_taken) {
    std::memcpy(s->desc->palette, table, sizeof(IMG_RGB) * count);
    s->palette_taken = 1;
  }
  return true;
}

bool next_data_byte(GIF_STATE *s, uint8_t *out) {
  if (s->block_left == 0) {
    if (s->ended) return false;
    uint8_t n;
    if (!read_byte(s, &n)) return false;
    if (n == 0) {
      s->ended = 1;
      return false;
    }
    s->block_left = n;
  }
  if (!read_byte(s, out)) return false;
  --s->block_left;
  return true;
}

bool next_code(GIF_STATE *s, int *code) {
  while (s->bit_count < s->code_size) {
    uint8_t b;
    if (!next_data_byte(s, &b)) return false;
    s->bits |= static_cast<uint32_t>(b) << s->bit_count;
    s->bit_count += 8;
  }
  *code = static_cast<int>(s->bits & ((1u << s->code_size) - 1));
  s->bits >>= s->code_size;
  s->bit_count -= s->code_size;
  return true;
}

void reset_codes(GIF_STATE *s) {
  s->code_size = s->initial_size + 1;
  s->limit = 1 << s->code_size;
  s->next_free = s->clear_code + 2;
  s->previous = -1;
}

// Moves to the next row of the image, through the four passes of an interlaced one.
void next_row(GIF_STATE *s) {
  static const uint32_t pass_start[4] = {0, 4, 2, 1};
  static const uint32_t pass_step[4] = {8, 8, 4, 2};
  s->column = 0;
  if (!s->interlaced) {
    if (++s->row >= s->height) s->complete = 1;
    return;
  }
  s->row += pass_step[s->pass];
  while (s->row >= s->height) {
    if (++s->pass >= 4) {
      s->complete = 1;
      return;
    }
    s->row = pass_start[s->pass];
  }
}

// Stores pixel value v at column x and row y of the screen (both inside it).
void put_pixel(GIF_STATE *s, uint32_t x, uint32_t y, int v) {
  // A value outside the colour table was counted as an error; it is not stored.
  if (v >= s->table_length) return;
  uint8_t *group = s->pixels + y * s->line_bytes + (x / 16) * 2 * s->planes + (x % 16) / 8;
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  if (s->planes == 1) {
    const IMG_RGB &c = s->table[v];
    bool black = c.red == 0 && c.green == 0 && c.blue == 0;
    group[0] = black ? (group[0] | bit) : (group[0] & ~bit);
    return;
  }
  for (int k = 0; k < s->planes; ++k) {
    uint8_t *p = group + 2 * k;
    *p = ((v >> k) & 1) ? (*p | bit) : (*p & ~bit);
  }
}

void init_roots(GIF_STATE *s) {
  for (int c = 0; c < s->clear_code; ++c) {
    s->prefix[c] = s->suffix[c] = s->first[c] = s->largest[c] = s->jump[c] = static_cast<uint16_t>(c);
    s->length[c] = 1;
  }
}

// Adds the entry: the string of prefix and one more pixel.
void add_entry(GIF_STATE *s, int code, int prefix, int pixel) {
  s->prefix[code] = static_cast<uint16_t>(prefix);
  s->suffix[code] = static_cast<uint16_t>(pixel);
  s->length[code] = static_cast<uint16_t>(s->length[prefix] + 1);
  s->first[code] = s->first[prefix];
  s->largest[code] = s->largest[prefix] > pixel ? s->largest[prefix] : static_cast<uint16_t>(pixel);
  // Skew-binary jumps: any ancestor is reached in a logarithmic number of steps.
  const int p = prefix;
  const int j = s->jump[p];
  const bool equal_steps = s->length[p] - s->length[j] == s->length[j] - s->length[s->jump[j]];
  s->jump[code] = static_cast<uint16_t>(s->length[p] > 1 && equal_steps ? s->jump[j] : p);
}

// The code of the ancestor of string code that is count pixels long.
int ancestor(const GIF_STATE *s, int code, int count) {
  while (s->length[code] > count) code = s->length[s->jump[code]] >= count ? s->jump[code] : s->prefix[code];
  return code;
}

// Produces the pixels of string code into the image, row by row: only the pixels that fall
// inside the screen are looked up; the others just move the position on.
void emit_string(GIF_STATE *s, int code) {
  const uint32_t n = s->length[code];
  const uint64_t total = static_cast<uint64_t>(s->width) * s->height;
  // Pixels past the end of the image are dropped. Every pixel of a string was produced once
  // before (or is produced now), so checking the whole string counts no error of its own.
  const uint32_t count = total - s->produced < n ? static_cast<uint32_t>(total - s->produced) : n;
  if (s->largest[code] >= s->table_length) ++s->errors;
  uint32_t k = 0;
  while (k < count) {
    uint32_t run = s->width - s->column;
    if (run > count - k) run = count - k;
    const uint32_t x = static_cast<uint32_t>(s->left) + s->column;
    const uint32_t y = static_cast<uint32_t>(s->top) + s->row;
    if (y < s->screen_height && x < s->screen_width) {
      uint32_t inside = s->screen_width - x;
      if (inside > run) inside = run;
      // String pixels k to k + inside - 1, gathered backwards from the last of them.
      int c = ancestor(s, code, static_cast<int>(k + inside));
      for (uint32_t i = inside; i-- > 0; c = s->prefix[c]) s->stack[i] = s->suffix[c];
      for (uint32_t i = 0; i < inside; ++i) put_pixel(s, x + i, y, s->stack[i]);
    }
    k += run;
    s->produced += run;
    s->column += run;
    if (s->column >= s->width) next_row(s);
  }
}

// The LZW data of one image: codes until every row is produced.
void decode_pixels(GIF_STATE *s) {
  s->clear_code = 1 << s->initial_size;
  s->end_code = s->clear_code + 1;
  init_roots(s);
  reset_codes(s);
  while (!s->complete) {
    int code;
    if (!next_code(s, &code)) {
      ++s->errors;  // the data ended before the image was complete
      return;
    }
    if (code == s->clear_code) {
      reset_codes(s);
      continue;
    }
    if (code == s->end_code) {
      ++s->errors;
      return;
    }
    if (s->previous < 0) {
      if (code > s->clear_code) {
        ++s->errors;
        return;
      }
      s->previous = code;
      emit_string(s, code);
      continue;
    }
    if (code > s->next_free) {
      ++s->errors;
      return;
    }
    // A code not yet in the table is the string being built: the previous string and its
    // own first pixel; the new entry is that string, so it is added first.
    const int pixel = code < s->next_free ? s->first[code] : s->first[s->previous];
    if (s->next_free < LZW_TABLE) {
      add_entry(s, s->next_free, s->previous, pixel);
      if (++s->next_free >= s->limit && s->code_size < LZW_MAX_BITS) {
        ++s->code_size;
        s->limit <<= 1;
      }
    }
    s->previous = code;
    emit_string(s, code);
  }
  // Normally the end code follows the last row; the sub-blocks after it carry nothing.
  int code;
  if (next_code(s, &code) && code == s->end_code && !s->ended) skip_sub_blocks(s);
}

void read_image(GIF_STATE *s) {
  if (s->size - s->pos < 9) {
    ++s->errors;
    return;
  }
  const uint8_t *p = s->data + s->pos;
  s->left = le16(p);
  s->top = le16(p + 2);
  s->width = le16(p + 4);
  s->height = le16(p + 6);
  const uint8_t packed = p[8];
  s->pos += 9;
  s->interlaced = (packed & 0x40) != 0;
  if (packed & 0x80) {
    s->table_length = 2 << (packed & 7);
    if (!read_colour_table(s, s->local, s->table_length)) {
      ++s->errors;
      return;
    }
    s->table = s->local;
  } else {
    s->table = s->global;
    s->table_length = s->global_length;
  }
  uint8_t initial;
  if (!read_byte(s, &initial)) {
    ++s->errors;
    return;
  }
  if (initial > LZW_MAX_INITIAL_SIZE) {
    ++s->errors;
    return;
  }
  s->initial_size = initial;
  s->complete = s->width == 0 || s->height == 0;
  decode_pixels(s);
}

// The graphic control extension: its first sub-block holds at least four bytes.
void read_graphic_control(GIF_STATE *s) {
  if (s->pos >= s->size) return;
  const uint8_t n = s->data[s->pos];
  if (n < 4 || s->size - s->pos < 5) {
    ++s->errors;
    return;
  }
  const uint8_t flags = s->data[s->pos + 1];
  if (flags & 1) s->transparent = s->data[s->pos + 4];
}

// Blocks up to the first image, whose completion ends the decoding.
void read_blocks(GIF_STATE *s) {
  for (;;) {
    uint8_t introducer;
    if (!read_byte(s, &introducer)) {
      ++s->errors;
      return;
    }
    if (introducer == 0x3B) {  // the trailer before any image
      ++s->errors;
      return;
    }
    if (introducer == 0x2C) {
      read_image(s);
      return;
    }
    if (introducer != 0x21) continue;
    uint8_t label;
    if (!read_byte(s, &label)) {
      ++s->errors;
      return;
    }
    if (label == 0xF9) read_graphic_control(s);
    if (!skip_sub_blocks(s)) {
      ++s->errors;
      return;
    }
  }
}

}  // namespace

int img_read_gif(IMGDESC *desc, const uint8_t *data, size_t len) {
  if (len <= 12 || !is_gif_signature(data)) return 0;
  desc->format_id = IMG_GIF;
  desc->width = le16(data + 6);
  desc->height = le16(data + 8);
  const uint8_t packed = data[10];
  const int resolution = (packed >> 4) & 7;
  desc->planes = resolution == 0 ? 1 : (resolution & 4) ? 8 : 4;
  if (packed & 0x80) {
    const size_t colours = 2u << (packed & 7);
    for (size_t i = 0; i < colours && 13 + 3 * i + 3 <= len; ++i) {
      const uint8_t *c = data + 13 + 3 * i;
      desc->palette[i] = {c[0], c[1], c[2]};
    }
  }
  desc->variant = 1;
  desc->data_offset = 0;
  desc->unsupported = 0;
  img_set_layout(desc);
  return 1;
}

int img_read_gif_mem(uint8_t **buffer, const uint8_t *data, IMGDESC *desc) {
  GIF_STATE *s = static_cast<GIF_STATE *>(mem_calloc(sizeof(GIF_STATE)));
  if (!s) return 0;
  const uint64_t capacity = desc->image_size;
  int ok = 0;
  s->data = data;
  s->size = desc->file_size;
  s->desc = desc;
  s->transparent = -1;
  if (s->size >= 13 && is_gif_signature(data)) {
    const uint8_t *screen = data + 6;
    s->screen_width = le16(screen);
    s->screen_height = le16(screen + 2);
    const uint8_t packed = screen[4];
    s->background = screen[5];
    s->aspect = screen[6];
    s->pos = 13;
    s->global_length = 2 << (packed & 7);
    s->colour_resolution = ((packed >> 4) & 7) + 1;
    // Here the size of the global table decides, whether the table is there or not.
    const int size_bits = packed & 7;
    desc->planes = size_bits == 0 ? 1 : (size_bits & 4) ? 8 : 4;
    desc->width = s->screen_width;
    desc->height = s->screen_height;
    desc->unsupported = 0;
    img_set_layout_by_format(desc);
    s->planes = desc->planes;
    s->line_bytes = static_cast<uint64_t>(img_plane_size(desc));
    // The buffer is sized from the screen just read, never from what the probe guessed.
    const uint64_t need = s->line_bytes * s->screen_height;
    uint8_t *own = nullptr;
    if (!desc->unsupported && need <= IMG_MAX_IMAGE_SIZE) {
      if (*buffer) {
        if (need <= capacity) s->pixels = *buffer;
      } else {
        own = static_cast<uint8_t *>(mem_calloc(static_cast<int32_t>(need)));
        s->pixels = own;
      }
    }
    if (s->pixels) {
      if (!(packed & 0x80) || read_colour_table(s, s->global, s->global_length))
        read_blocks(s);
      else
        ++s->errors;
      ok = s->errors == 0;
    }
    if (ok && own) *buffer = own;
    if (!ok) mem_free(own);
  }
  mem_free(s);
  return ok;
}
