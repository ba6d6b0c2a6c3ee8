// Font tables of the VDI: per device the faces it has used, each with the sizes and styles
// realised so far, and the standard character cell the whole program lays out with.
#pragma once

#include <cstdint>

#include "platform/types.h"

// One realised size and style of a face.
struct FONT_SIZE {
  int16_t height;   // tenths of a point, whole points
  int16_t cell_w;   // average character width
  int16_t cell_h;   // character height plus external leading
  int16_t effects;  // 0 normal, 1 bold, 4 italic, 5 both
  PF_HFONT font;
  int32_t fixed;  // 1 for a fixed-pitch font
};

enum { FONT_NAME_SIZE = 32, FONT_SIZES_STEP = 12 };

// One face of a device; its 1-based position in the table is the font id.
struct FONT_ENTRY {
  char name[FONT_NAME_SIZE];
  FONT_SIZE *sizes;
  int16_t kind;  // character-set kind: 0 ANSI, 1 OEM, 2 Symbol
  int16_t count;
  int16_t capacity;
};

struct FONT_TABLE {
  FONT_ENTRY *fonts;
  int16_t count;
  int16_t device;
};

// One table per device number (0 the screen).
extern FONT_TABLE *font_tables;
extern int16_t font_table_count;

// Makes tables for the devices up to last_device (existing tables are kept); 0 when memory
// runs out. For the first table it also adds the system face's font file.
int font_tables_grow(int last_device);
// Deletes every font, frees the tables, removes the font file and unsets the standard cell.
void font_tables_free(void);
// The font id of the face of that exact name (case-sensitive), else a new entry with no sizes
// (the name cut to 31 characters); 0 when memory runs out.
int font_add(FONT_TABLE *table, const char *name, int kind);
// Appends a realised size and takes its kind as the entry's; 0 when memory runs out.
int font_add_size(FONT_ENTRY *entry, int height, int kind, int effects, PF_HFONT font, int cell_w, int cell_h,
                  int fixed);

// The size of exactly this height and effects, or -1.
int font_size_exact(const FONT_ENTRY *entry, int height, int effects);
// The size nearest to the height among those with these effects: the nearest larger one
// unless a smaller one is at most as far (ties go to the smaller); -1 when there is none.
int font_size_nearest(const FONT_ENTRY *entry, int height, int effects);

// Character-set kinds and the platform's character-set numbers (0 ANSI, 255 OEM, 2 Symbol).
int font_kind_charset(int kind);
int font_charset_kind(int charset);
// A height in tenths of a point as the platform's (negative) pixel height at dpi, and a pixel
// height back as the tenths of a point it realises, rounded to whole points.
int font_pixel_height(int tenths, int dpi);
int font_realised_tenths(int pixel_height, int dpi);

// The three base sizes a face is realised in: the height and the default cell of a size
// asked for (120 and up 120 with 8x16, below 60 50 with 8x6, else 60 with 8x8).
struct FONT_BASE {
  int16_t height;
  int16_t cell_w;
  int16_t cell_h;
};
FONT_BASE font_base_of(int size);
// The faces tried, in order, when the system face cannot be realised at a height: step 0, 1,
// 2 give "Courier New" (above 60 or off the screen) or "Small Fonts", then "Fixedsys", then
// "System"; null after the last.
const char *font_fallback_face(int step, int height, int screen);

// The standard character cell, set by the first realisation of font 1 at 120 on the screen.
void font_set_std_cell(int width, int height);
// Its width and height, 8 and 16 while unset. The first argument is not used.
void vdi_char_cell(void *unused, int16_t *width, int16_t *height);
// 60 when the standard cell is below 16 pixels high, else 120.
int vdi_std_font_height(void);
