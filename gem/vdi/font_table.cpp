// Font tables, size lookup and the standard character cell.
#include "gem/vdi/font_table.h"

#include <cstring>

#include "gem/vdi/vdi_gdi.h"
#include "platform/font.h"
#include "platform/gdiobj.h"
#include "platform/message.h"
#include "support/exit_list.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

// Keeps the fonts realised for each device, so that a size and style can be looked up again.
// font_tables_grow has to make a device's table first; font_add then gives a face its 1-based id,
// and font_add_size stores fonts under it for the two size lookups to find by index. The tables
// own the font handles until font_tables_free. Growing moves the arrays, so keep ids and indexes,
// not pointers, across these calls.
FONT_TABLE *font_tables = nullptr;
int16_t font_table_count = 0;

namespace {

int16_t std_cell_w = 0;  // 0 while unset
int16_t std_cell_h = 0;

}  // namespace

int font_tables_grow(int last_device) {
  exit_list_add(font_tables_free);
  if (last_device < 0 || last_device >= INT16_MAX) return 0;
  if (last_device < font_table_count) return 1;
  if (last_device == 0 && pf_add_font_resource(PF_SYSTEM_FACE_FILE))
    pf_send_message(PF_HWND_BROADCAST, PF_WM_FONTCHANGE, 0, 0);
  int count = last_device + 1;
  auto *grown = static_cast<FONT_TABLE *>(mem_calloc(count * static_cast<int32_t>(sizeof(FONT_TABLE))));
  if (!grown) return 0;
  // A shallow copy: the face arrays pass to the new block, so only the old outer array is freed
  // below.
  if (font_table_count) std::memcpy(grown, font_tables, font_table_count * sizeof(FONT_TABLE));
  for (int d = font_table_count; d < count; ++d) grown[d].device = static_cast<int16_t>(d);
  mem_free(font_tables);
  font_tables = grown;
  font_table_count = static_cast<int16_t>(count);
  return 1;
}

void font_tables_free(void) {
  for (int d = 0; d < font_table_count; ++d) {
    FONT_TABLE &table = font_tables[d];
    for (int f = 0; f < table.count; ++f) {
      FONT_ENTRY &entry = table.fonts[f];
      // Fonts are deleted before the array that holds their handles; a failed deletion beeps and
      // the loop goes on.
      for (int i = 0; i < entry.count; ++i)
        if (entry.sizes[i].font && !pf_delete_object(vdi_gdi(entry.sizes[i].font))) beep();
      mem_free(entry.sizes);
    }
    mem_free(table.fonts);
  }
  // Noted before the count is reset, so that a call with no tables leaves the font file alone.
  const bool had_tables = font_table_count > 0;
  mem_free(font_tables);
  font_tables = nullptr;
  font_table_count = 0;
  std_cell_w = std_cell_h = 0;
  if (had_tables && pf_remove_font_resource(PF_SYSTEM_FACE_FILE))
    pf_send_message(PF_HWND_BROADCAST, PF_WM_FONTCHANGE, 0, 0);
}

int font_add(FONT_TABLE *table, const char *name, int kind) {
  for (int f = 0; f < table->count; ++f)
    if (std::strcmp(table->fonts[f].name, name) == 0) return f + 1;
  if (table->count >= INT16_MAX) return 0;
  int32_t bytes = (table->count + 1) * static_cast<int32_t>(sizeof(FONT_ENTRY));
  auto *grown = static_cast<FONT_ENTRY *>(mem_calloc(bytes));
  if (!grown) return 0;
  if (table->count) std::memcpy(grown, table->fonts, table->count * sizeof(FONT_ENTRY));
  FONT_ENTRY &entry = grown[table->count];
  str_lcopy(entry.name, sizeof entry.name, name);
  entry.kind = static_cast<int16_t>(kind);
  mem_free(table->fonts);
  table->fonts = grown;
  // The new count is also the new entry's 1-based id, which leaves 0 free to mean failure.
  return ++table->count;
}

int font_add_size(FONT_ENTRY *entry, int height, int kind, int effects, PF_HFONT font, int cell_w, int cell_h,
                  int fixed) {
  if (entry->count >= entry->capacity) {
    // Capacity goes 0, 12, 24 and so on, and must still fit int16_t after the step.
    if (entry->capacity > INT16_MAX - FONT_SIZES_STEP) return 0;
    int capacity = entry->capacity + FONT_SIZES_STEP;
    auto *grown = static_cast<FONT_SIZE *>(mem_calloc(capacity * static_cast<int32_t>(sizeof(FONT_SIZE))));
    if (!grown) return 0;
    if (entry->count) std::memcpy(grown, entry->sizes, entry->count * sizeof(FONT_SIZE));
    mem_free(entry->sizes);
    entry->sizes = grown;
    entry->capacity = static_cast<int16_t>(capacity);
  }
  FONT_SIZE &size = entry->sizes[entry->count++];
  size.height = static_cast<int16_t>(height);
  size.cell_w = static_cast<int16_t>(cell_w);
  size.cell_h = static_cast<int16_t>(cell_h);
  size.effects = static_cast<int16_t>(effects);
  size.font = font;
  size.fixed = fixed;
  // The kind is held per face, so the size added last decides it for all its sizes.
  entry->kind = static_cast<int16_t>(kind);
  return 1;
}

int font_size_exact(const FONT_ENTRY *entry, int height, int effects) {
  for (int i = 0; i < entry->count; ++i)
    if (entry->sizes[i].height == height && entry->sizes[i].effects == effects) return i;
  return -1;
}

// With sizes 60 and 120, a request for 90 is 30 away from both and takes 60; a request for 100
// takes 120. An exact height counts as a smaller one at distance 0 and so wins.
int font_size_nearest(const FONT_ENTRY *entry, int height, int effects) {
  int larger = -1, smaller = -1;
  for (int i = 0; i < entry->count; ++i) {
    const FONT_SIZE &s = entry->sizes[i];
    if (s.effects != effects) continue;
    if (s.height > height && (larger < 0 || s.height < entry->sizes[larger].height)) larger = i;
    if (s.height <= height && (smaller < 0 || s.height > entry->sizes[smaller].height)) smaller = i;
  }
  if (larger < 0) return smaller;
  if (smaller >= 0 && height - entry->sizes[smaller].height <= entry->sizes[larger].height - height) return smaller;
  return larger;
}

int font_kind_charset(int kind) {
  switch (kind) {
    case 1: return 255;
    case 2: return 2;
    default: return 0;
  }
}

int font_charset_kind(int charset) {
  if (charset == 0) return 0;
  return charset == 255 ? 1 : 2;
}

// Works in tenths of a pixel and rounds: 120 at 96 dpi gives 160, then 16, returned as -16. The
// minus sign asks the platform for a character height, not a cell height.
int font_pixel_height(int tenths, int dpi) { return -((tenths * dpi / 72 + 5) / 10); }

int font_realised_tenths(int pixel_height, int dpi) {
  if (pixel_height < 0) pixel_height = -pixel_height;
  // At 96 dpi 16 pixels give 120, and 13 pixels give 97, which rounds to 100. A dpi of 0 or less
  // yields 0 instead of a division.
  return dpi > 0 ? (pixel_height * 720 / dpi + 5) / 10 * 10 : 0;
}

FONT_BASE font_base_of(int size) {
  if (size >= 120) return {120, 8, 16};
  if (size < 60) return {50, 8, 6};
  return {60, 8, 8};
}

const char *font_fallback_face(int step, int height, int screen) {
  switch (step) {
    case 0: return height > 60 || !screen ? "Courier New" : "Small Fonts";
    case 1: return "Fixedsys";
    case 2: return "System";
    default: return nullptr;
  }
}

void font_set_std_cell(int width, int height) {
  std_cell_w = static_cast<int16_t>(width);
  std_cell_h = static_cast<int16_t>(height);
}

void vdi_char_cell(void *, int16_t *width, int16_t *height) {
  if (width) *width = std_cell_w ? std_cell_w : 8;
  if (height) *height = std_cell_h ? std_cell_h : 16;
}

int vdi_std_font_height(void) {
  int16_t h;
  vdi_char_cell(nullptr, nullptr, &h);
  // An unset cell reads as 16 high and so gives 120.
  return h < 16 ? 60 : 120;
}
