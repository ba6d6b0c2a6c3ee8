// Fonts realised on the platform, a workstation's text state, writing and measuring text.
#include "gem/vdi/vdi_text.h"

#include <cstring>

#include "gem/vdi/text_windows.h"
#include "gem/vdi/vdi_gdi.h"
#include "gem/vdi/vdi_palette.h"
#include "platform/bitmap.h"
#include "platform/blit.h"
#include "platform/dc.h"
#include "platform/gdiobj.h"
#include "platform/metrics.h"
#include "platform/paint.h"
#include "platform/text.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

// The colour index that text with effect bit 2 takes in place of its own colour, except in XOR
// mode.
int16_t vdi_light_text_colour = 9;

namespace {

const char system_face[] = "Atari SYS";
// Texts up to this length are converted without allocating.
constexpr int local_text = 1024;

// A text in the character set its font needs: the Atari text itself, or a Windows copy
// (local for short texts; a longer one allocated, cut to local_text when that fails).
class ConvertedText {
 public:
  // Without conversion the object only points at the caller's text, which must then outlive it.
  ConvertedText(const char *text, int n, bool to_windows) : text_(text), n_(n) {
    if (!to_windows || n <= 0) return;
    char *into = local_;
    // A text of 1024 characters still fits the local buffer; one of 3000 gets a block of 3000, or
    // loses all after the first 1024 if there is none.
    if (n > local_text) {
      heap_ = static_cast<char *>(mem_alloc(n));
      if (heap_)
        into = heap_;
      else
        n_ = local_text;
    }
    text_to_windows(into, text, n_);
    text_ = into;
  }
  ~ConvertedText() { mem_free(heap_); }
  const char *text() const { return text_; }
  int length() const { return n_; }

 private:
  // May point into this object's own local_ or heap_, so a ConvertedText is used where it was made
  // and not copied.
  const char *text_;
  int n_;
  char local_[local_text];
  char *heap_ = nullptr;
};

// Null for a device number without a table; the helpers below pass that on as no entry and no
// size.
FONT_TABLE *table_of(const WORKSTATION *ws) {
  int device = ws->vdi->device;
  return device >= 0 && device < font_table_count ? &font_tables[device] : nullptr;
}

FONT_ENTRY *entry_in_use(const WORKSTATION *ws) {
  FONT_TABLE *table = table_of(ws);
  int id = ws->vdi->text_font;
  // Font ids count from 1: id 1 is fonts[0], and id 0 means that no font is set.
  return table && id >= 1 && id <= table->count ? &table->fonts[id - 1] : nullptr;
}

const FONT_SIZE *size_in_use(const WORKSTATION *ws) {
  FONT_ENTRY *entry = entry_in_use(ws);
  int index = ws->vdi->size_index;
  // size_index is -1 after a selection that found nothing, which gives null here.
  return entry && index >= 0 && index < entry->count ? &entry->sizes[index] : nullptr;
}

// Fonts of kind 0 need the Windows character set. With no entry in use the text goes out
// unconverted.
bool ansi_font(const WORKSTATION *ws) {
  FONT_ENTRY *entry = entry_in_use(ws);
  return entry && entry->kind == 0;
}

// The platform's font as a request again, read back.
bool read_back(PF_HFONT font, PF_LOGFONT *logfont) {
  return pf_get_object(vdi_gdi(font), sizeof *logfont, logfont) == static_cast<int>(sizeof *logfont);
}

bool same_face(PF_HDC dc, const char *asked) {
  char face[32] = {};
  if (pf_get_text_face(dc, sizeof face, face) == 0) return false;
  // Only the length of the asked name is compared, so a longer face that begins with it passes:
  // "Courier" accepts "Courier New".
  return str_nicmp(face, asked, std::strlen(asked)) == 0;
}

// One try of a request: the font, read back and its metrics taken with it selected.
PF_HFONT try_font(PF_LOGFONT *request, PF_HDC dc, PF_TEXTMETRIC *metrics) {
  // On success the caller owns the font, and the request holds what the platform read back. On
  // failure the request is untouched and nothing is left behind.
  PF_HFONT font = pf_create_font_indirect(request);
  if (!font) return nullptr;
  PF_LOGFONT back;
  if (!read_back(font, &back)) {
    pf_delete_object(vdi_gdi(font));
    return nullptr;
  }
  PF_HGDIOBJ before = pf_select_object(dc, vdi_gdi(font));
  if (!before || !pf_get_text_metrics(dc, metrics)) {
    // The font must be out of the context before it is deleted, since the platform does not delete
    // a selected font.
    if (before) pf_select_object(dc, before);
    pf_delete_object(vdi_gdi(font));
    return nullptr;
  }
  pf_select_object(dc, before);
  *request = back;
  return font;
}

bool face_of_font_is(PF_HDC dc, PF_HFONT font, const char *asked) {
  PF_HGDIOBJ before = pf_select_object(dc, vdi_gdi(font));
  bool same = before && same_face(dc, asked);
  if (before) pf_select_object(dc, before);
  return same;
}

// Enters a realised font under its height together with bold, italic and bold italic variants, all
// with the cell size of the plain one. On failure the variants already entered stay in the entry.
int add_styles(FONT_ENTRY *entry, int height, PF_HFONT font, const PF_LOGFONT &logfont, int cell_w, int cell_h) {
  const int kind = font_charset_kind(logfont.lfCharSet);
  const int fixed = (logfont.lfPitchAndFamily & 3) == PF_FIXED_PITCH;
  if (!font_add_size(entry, height, kind, 0, font, cell_w, cell_h, fixed)) return 0;
  // Effects are bits: 1 bold, 4 italic, 5 both.
  const struct {
    int effects, weight, italic;
  } styles[3] = {{1, PF_FW_BOLD, 0}, {4, PF_FW_NORMAL, 1}, {5, PF_FW_BOLD, 1}};
  for (const auto &style : styles) {
    PF_LOGFONT styled = logfont;
    styled.lfWeight = style.weight;
    styled.lfItalic = static_cast<uint8_t>(style.italic);
    PF_HFONT more = pf_create_font_indirect(&styled);
    if (!more || !font_add_size(entry, height, kind, style.effects, more, cell_w, cell_h, fixed)) {
      // This variant did not get into the entry, so it is deleted here.
      if (more) pf_delete_object(vdi_gdi(more));
      return 0;
    }
  }
  return 1;
}

}  // namespace

// Takes the face and nominal height in logfont and gives back the font with its cell size and the
// height it really has. Apart from a resolution of 0, logfont and height are overwritten on
// failure too, so callers that try again start from a fresh request.
int font_realize(PF_LOGFONT *logfont, PF_HDC dc, int16_t *cell_w, int16_t *cell_h, PF_HFONT *font, int16_t *height) {
  *font = nullptr;
  const int dpi = pf_get_device_caps(dc, PF_LOGPIXELSY);
  if (dpi == 0) return 0;
  char asked[32];
  str_lcopy(asked, sizeof asked, logfont->lfFaceName);
  logfont->lfHeight = font_pixel_height(logfont->lfHeight, dpi);
  logfont->lfQuality = PF_DRAFT_QUALITY;
  // In text mapping mode one unit is one pixel, so the metrics come out in pixels. The context's
  // former mode is put back below.
  const int map_mode = pf_set_map_mode(dc, PF_MM_TEXT);
  PF_LOGFONT request = *logfont;
  request.lfOutPrecision = PF_OUT_DEFAULT_PRECIS;
  PF_TEXTMETRIC metrics{};
  PF_HFONT chosen = try_font(&request, dc, &metrics);
  bool ok = chosen != nullptr;
  // The face asked for may be had with the other precision: a second try, then a third.
  // A try that cannot be made keeps the font before it; a third that still has another face
  // is no font.
  if (chosen && !face_of_font_is(dc, chosen, asked)) {
    // The second try asks for TrueType precision, the third for the default again. A second font
    // with another face is kept only until the third is made.
    for (int attempt = 2; attempt <= 3; ++attempt) {
      PF_LOGFONT again = *logfont;
      again.lfOutPrecision = attempt == 2 ? PF_OUT_TT_PRECIS : PF_OUT_DEFAULT_PRECIS;
      PF_TEXTMETRIC again_metrics{};
      PF_HFONT next = try_font(&again, dc, &again_metrics);
      if (!next) break;
      // The old font goes only once its successor exists. Request and metrics change along with
      // it, because the results below are built from them.
      pf_delete_object(vdi_gdi(chosen));
      chosen = next;
      request = again;
      metrics = again_metrics;
      if (face_of_font_is(dc, chosen, asked)) break;
      if (attempt == 3) {
        pf_delete_object(vdi_gdi(chosen));
        chosen = nullptr;
        ok = false;
      }
    }
  }
  if (ok) {
    *cell_w = static_cast<int16_t>(metrics.tmAveCharWidth);
    *cell_h = static_cast<int16_t>(metrics.tmHeight + metrics.tmExternalLeading);
    // The character set comes from the metrics, as the request only says what was asked for;
    // callers derive the font's kind from it.
    request.lfCharSet = metrics.tmCharSet;
    *font = chosen;
  }
  pf_set_map_mode(dc, map_mode ? map_mode : PF_MM_TEXT);
  *height = static_cast<int16_t>(font_realised_tenths(request.lfHeight, dpi));
  // The pitch the metrics report (their fixed-pitch bit is set for variable pitch).
  request.lfPitchAndFamily =
      static_cast<uint8_t>((request.lfPitchAndFamily & ~3) |
                           (metrics.tmPitchAndFamily & PF_TMPF_FIXED_PITCH ? PF_VARIABLE_PITCH : PF_FIXED_PITCH));
  *logfont = request;
  return ok;
}

// Enters one base size of a font into a table. Only font 1 has fallbacks, since the other
// selections fall back on it; any other font that cannot be realised simply fails.
int font_realize_base(FONT_TABLE *table, PF_HDC dc, int size, int font_id) {
  if (font_id < 1 || font_id > table->count) return 0;
  FONT_ENTRY *entry = &table->fonts[font_id - 1];
  const FONT_BASE base = font_base_of(size);
  const bool screen = table->device == 0;
  PF_LOGFONT logfont{};
  logfont.lfHeight = base.height;
  logfont.lfWeight = PF_FW_NORMAL;
  logfont.lfCharSet = static_cast<uint8_t>(font_kind_charset(entry->kind));
  // Font 1 asks for fixed pitch, the others take what the face has.
  logfont.lfPitchAndFamily = font_id == 1 ? PF_FIXED_PITCH : PF_DEFAULT_PITCH;
  str_lcopy(logfont.lfFaceName, sizeof logfont.lfFaceName, entry->name);
  int16_t cell_w = base.cell_w, cell_h = base.cell_h, height = base.height;
  PF_HFONT font = nullptr;
  PF_LOGFONT tried = logfont;
  int ok = font_realize(&tried, dc, &cell_w, &cell_h, &font, &height);
  if (!ok && font_id == 1) {
    // The faces are tried in order until one is realised or the list ends with null. The list is
    // asked with the nominal height, because height may have been changed by a failed try.
    for (int step = 0; !ok && font_fallback_face(step, base.height, screen); ++step) {
      const char *face = font_fallback_face(step, base.height, screen);
      // Each step starts from the untouched request, since font_realize has turned the height in
      // tried into pixels.
      tried = logfont;
      tried.lfPitchAndFamily = PF_DEFAULT_PITCH;
      tried.lfCharSet = PF_ANSI_CHARSET;
      str_lcopy(tried.lfFaceName, sizeof tried.lfFaceName, face);
      ok = font_realize(&tried, dc, &cell_w, &cell_h, &font, &height);
      // The entry takes the name of the face that worked, so sizes that font_select realises later
      // ask for the same face.
      if (ok) str_lcopy(entry->name, sizeof entry->name, face);
    }
    if (!ok) {
      str_lcopy(entry->name, sizeof entry->name, "System");
      if (!screen) return 0;
      // The last resort keeps the program's layout going; the call still reports failure.
      PF_HFONT stock = pf_handle_cast<PF_HFONT>(pf_handle_value(pf_get_stock_object(PF_SYSTEM_FIXED_FONT)));
      // The stock font is entered as height 120 whatever size was asked for, with the nominal
      // cell.
      if (stock && read_back(stock, &tried)) add_styles(entry, 120, stock, tried, base.cell_w, base.cell_h);
      return 0;
    }
  }
  if (!ok) return 0;
  // The size is entered under the height it came out with, which may differ from the one asked
  // for.
  if (!add_styles(entry, height, font, tried, cell_w, cell_h)) return 0;
  // The standard cell follows font 1 on the screen, and only when its height came out as exactly
  // 120.
  if (height == 120 && font_id == 1 && screen) font_set_std_cell(cell_w, cell_h);
  return 1;
}

// Selects a font by id, height and effects and returns the font it replaced, not the one chosen,
// so the caller can put it back. A null size_index restricts the search to exact sizes already in
// the entry: nothing is realised and no nearest size is taken.
PF_HFONT font_select(FONT_ENTRY *entries, int count, PF_HDC dc, int font_id, int height, int effects,
                     int16_t *size_index) {
  // Stays -1 unless a font is really chosen; vdi_set_text_style goes by this, as the returned font
  // alone does not tell.
  if (size_index) *size_index = -1;
  if (font_id < 1) font_id = 1;
  if (font_id > count || !entries) return nullptr;
  FONT_ENTRY *entry = &entries[font_id - 1];
  auto select = [&](int index) {
    if (size_index) *size_index = static_cast<int16_t>(index);
    return pf_handle_cast<PF_HFONT>(pf_handle_value(pf_select_object(dc, vdi_gdi(entry->sizes[index].font))));
  };
  int exact = font_size_exact(entry, height, effects);
  if (exact >= 0) return select(exact);
  if (!size_index) return nullptr;
  PF_LOGFONT logfont{};
  logfont.lfHeight = height;
  logfont.lfWeight = effects & 1 ? PF_FW_BOLD : PF_FW_NORMAL;
  logfont.lfItalic = effects & 4 ? 1 : 0;
  logfont.lfCharSet = static_cast<uint8_t>(font_kind_charset(entry->kind));
  logfont.lfClipPrecision = PF_CLIP_DEFAULT_PRECIS;
  logfont.lfPitchAndFamily = PF_DEFAULT_PITCH;
  str_lcopy(logfont.lfFaceName, sizeof logfont.lfFaceName, entry->name);
  int16_t cell_w = 0, cell_h = 0, realised = 0;
  PF_HFONT font = nullptr;
  if (!font_realize(&logfont, dc, &cell_w, &cell_h, &font, &realised)) return nullptr;
  // A new size is kept only if it came out at the height asked for. With 100 asked and 90
  // realised, the font is deleted and the nearest size in the entry is taken.
  if (realised == height) {
    const int fixed = (logfont.lfPitchAndFamily & 3) == PF_FIXED_PITCH;
    // Once entered, the font belongs to the entry, and the new size is taken to be the last one.
    if (font_add_size(entry, height, font_charset_kind(logfont.lfCharSet), effects, font, cell_w, cell_h, fixed))
      return select(entry->count - 1);
  }
  // Reached when the height differs or the entry did not take the font; in both cases it is still
  // owned here.
  pf_delete_object(vdi_gdi(font));
  int nearest = font_size_nearest(entry, height, effects);
  return nearest >= 0 ? select(nearest) : nullptr;
}

int vdi_init_device_fonts(int device, PF_HDC dc) {
  if (!font_tables_grow(device)) return 0;
  PF_HDC screen = nullptr;
  // Device 0 is measured on the screen whatever context was passed; other devices need one from
  // the caller.
  if (device == 0) dc = screen = pf_get_dc(nullptr);
  int ok = dc != nullptr;
  FONT_TABLE *table = &font_tables[device];
  // The system face has to become id 1, the id that a failed selection falls back to.
  if (ok) ok = font_add(table, system_face, 1) == 1;
  // Sizes are realised in this order, and the first failure ends the work and is the result.
  for (int size : {120, 60, 50})
    if (ok) ok = font_realize_base(table, dc, size, 1);
  // Only the context fetched here is released; one that was passed in stays with the caller.
  if (screen) pf_release_dc(nullptr, screen);
  return ok;
}

int font_add_spec(int device, const FONT_SPEC *spec) {
  // A device beyond the tables first has them grown; a negative one is refused below.
  if (device >= font_table_count && !font_tables_grow(device)) return 0;
  if (device < 0) return 0;
  return font_add(&font_tables[device], spec->name, spec->kind);
}

// Font 0, height 0, effects -1 and a negative colour each keep the present value: 0, 0, 3, -1
// changes the colour to 3 and nothing else. The font replaced is returned so that the caller can
// select it back.
PF_HFONT vdi_set_text_style(WORKSTATION *ws, int font_id, int height, int colour, int effects) {
  VDI_DC_STATE *state = ws->vdi;
  if (font_id == 0) font_id = state->text_font;
  if (height == 0) height = state->text_height;
  if (effects == -1) effects = state->text_effects;
  if (colour < 0 || colour != state->text_colour) {
    // A workstation whose stored colour is still negative gets colour 1.
    if (colour < 0) colour = state->text_colour < 0 ? 1 : state->text_colour;
    if (state->dc) pf_set_text_color(state->dc, vdi_colour_ref(colour));
    state->text_colour = static_cast<int16_t>(colour);
  }
  FONT_TABLE *table = table_of(ws);
  PF_HFONT before = nullptr;
  int16_t index = -1;
  if (table && state->dc) {
    before = font_select(table->fonts, table->count, state->dc, font_id, height, effects, &index);
    // No size could be had for this font, so font 1 is tried with the same height and effects. The
    // first call selected nothing in that case, so no replaced font is lost.
    if (index < 0) {
      font_id = 1;
      before = font_select(table->fonts, table->count, state->dc, font_id, height, effects, &index);
    }
  }
  // The style is recorded even when there is no context or no font was found; size_index is then
  // -1 and the cell width and height read as 0.
  state->text_font = static_cast<int16_t>(font_id);
  state->text_height = static_cast<int16_t>(height);
  state->text_effects = static_cast<int16_t>(effects);
  state->size_index = index;
  return before;
}

PF_HFONT vdi_set_text_colour(WORKSTATION *ws, int colour, int effects) {
  return vdi_set_text_style(ws, 0, 0, colour, effects);
}

void vdi_get_text_style(WORKSTATION *ws, int16_t *font_id, int16_t *height, int16_t *colour, int16_t *effects) {
  if (font_id) *font_id = ws->vdi->text_font;
  if (height) *height = ws->vdi->text_height;
  if (colour) *colour = ws->vdi->text_colour;
  if (effects) *effects = ws->vdi->text_effects;
}

namespace {

PF_COLORREF text_colour_of(const VDI_DC_STATE *state) {
  int index = state->text_effects & 2 ? vdi_light_text_colour : state->text_colour;
  return vdi_colour_ref(index);
}

// The font in use selected into another context (a memory one of an XOR pass).
PF_HFONT select_in_use(const WORKSTATION *ws, PF_HDC dc) {
  FONT_TABLE *table = table_of(ws);
  if (!table) return nullptr;
  const VDI_DC_STATE *state = ws->vdi;
  // With no place for an index only sizes already in the entry are considered, so drawing and
  // measuring never add fonts.
  return font_select(table->fonts, table->count, dc, state->text_font, state->text_height, state->text_effects,
                     nullptr);
}

}  // namespace

// Writes n characters at a work area position. In other modes than XOR the platform draws straight
// onto the target, with the background as the writing mode has set it.
void vdi_text_out(WORKSTATION *ws, int x, int y, const char *text, int n) {
  VDI_DC_STATE *state = ws->vdi;
  PF_HDC dc = state->dc;
  if (!dc || n <= 0) return;
  ConvertedText converted(text, n, ansi_font(ws));
  const int tx = x + ws->origin_x, ty = y + ws->origin_y;
  if (state->write_mode != 3) {
    // Set for each text, because a fill with a pattern brush leaves its own colour as the
    // context's text colour.
    pf_set_text_color(dc, text_colour_of(state));
    pf_text_out(dc, tx, ty, converted.text(), converted.length());
    return;
  }
  // XOR: the text drawn inverted in a memory bitmap inverts the target under its glyphs.
  PF_HDC memory = pf_create_compatible_dc(dc);
  // Made from the target's context: a fresh memory context holds a monochrome bitmap, and one
  // compatible with it would have no colours. It has the size of the work area, so longer text is
  // cut there.
  PF_HBITMAP bitmap = pf_create_compatible_bitmap(dc, ws->work_w, ws->work_h);
  if (memory && bitmap) {
    PF_HGDIOBJ before_bitmap = pf_select_object(memory, vdi_gdi(bitmap));
    pf_set_bk_mode(memory, PF_OPAQUE);
    PF_HFONT before_font = select_in_use(ws, memory);
    PF_SIZE extent = {0, 0};
    pf_get_text_extent_point32(memory, converted.text(), converted.length(), &extent);
    // White paper with black text turns, once inverted, into zeros with ones at the glyphs. XORed
    // onto the target, the zeros leave it alone and the ones invert it.
    pf_pat_blt(memory, 0, 0, extent.cx, extent.cy, PF_WHITENESS);
    // Text in colour 0 would be white on white and leave no glyphs to invert, so colour 1 stands
    // in.
    pf_set_text_color(memory, vdi_colour_ref(state->text_colour == 0 ? 1 : state->text_colour));
    pf_text_out(memory, 0, 0, converted.text(), converted.length());
    pf_pat_blt(memory, 0, 0, extent.cx, extent.cy, PF_DSTINVERT);
    pf_bit_blt(dc, tx, ty, extent.cx, extent.cy, memory, 0, 0, PF_SRCINVERT);
    // The font belongs to the table and the bitmap is deleted below, so both leave the memory
    // context first.
    if (before_font) pf_select_object(memory, vdi_gdi(before_font));
    pf_select_object(memory, before_bitmap);
  }
  if (memory) pf_delete_dc(memory);
  if (bitmap) pf_delete_object(vdi_gdi(bitmap));
}

void vdi_gtext_n(WORKSTATION *ws, int x, int y, const char *text, int n) {
  // Nothing is written until a font has been set; vdi_gtext and vdi_gtext_char come through here
  // as well.
  if (ws->vdi->text_font) vdi_text_out(ws, x, y, text, n);
}

void vdi_gtext(WORKSTATION *ws, int x, int y, const char *text) {
  vdi_gtext_n(ws, x, y, text, static_cast<int>(str_len(text)));
}

// The two unnamed parameters have no effect; the character is cut to one byte.
void vdi_gtext_char(WORKSTATION *ws, int x, int y, int, int, int character) {
  const char c = static_cast<char>(character);
  vdi_gtext_n(ws, x, y, &c, 1);
}

void vdi_text_box(WORKSTATION *ws, const GRECT *rect, const char *text, int horizontal, int vertical) {
  VDI_DC_STATE *state = ws->vdi;
  PF_HDC dc = state->dc;
  if (!state->text_font || !dc) return;
  // Horizontal 0 centres, 1 aligns right and any other value left; vertical 0 centres, 1 asks for
  // the bottom and any other value leaves the text at the top.
  unsigned flags = horizontal == 0 ? PF_DT_CENTER : horizontal == 1 ? PF_DT_RIGHT : PF_DT_LEFT;
  // The platform centres vertically only text drawn as a single line, hence the second flag.
  if (vertical == 0) flags |= PF_DT_VCENTER | PF_DT_SINGLELINE;
  if (vertical == 1) flags |= PF_DT_BOTTOM;
  const int n = static_cast<int>(str_len(text));
  ConvertedText converted(text, n, ansi_font(ws));
  PF_RECT box = {rect->g_x + ws->origin_x, rect->g_y + ws->origin_y, rect->g_x + rect->g_w + ws->origin_x,
                 rect->g_y + rect->g_h + ws->origin_y};
  if (state->write_mode != 3) {
    pf_set_text_color(dc, text_colour_of(state));
    pf_draw_text(dc, converted.text(), converted.length(), &box, flags);
    return;
  }
  PF_HDC memory = pf_create_compatible_dc(dc);
  PF_HBITMAP bitmap = memory ? pf_create_compatible_bitmap(memory, rect->g_w, rect->g_h) : nullptr;
  if (memory && bitmap) {
    PF_HGDIOBJ before_bitmap = pf_select_object(memory, vdi_gdi(bitmap));
    pf_set_bk_mode(memory, PF_OPAQUE);
    PF_HFONT before_font = select_in_use(ws, memory);
    // In the bitmap the box starts at 0, 0; its place on the target enters only with the copy.
    PF_RECT inside = {0, 0, rect->g_w, rect->g_h};
    pf_draw_text(memory, converted.text(), converted.length(), &inside, flags);
    pf_pat_blt(memory, 0, 0, rect->g_w, rect->g_h, PF_DSTINVERT);
    pf_bit_blt(dc, box.left, box.top, rect->g_w, rect->g_h, memory, 0, 0, PF_SRCINVERT);
    if (before_font) pf_select_object(memory, vdi_gdi(before_font));
    pf_select_object(memory, before_bitmap);
  }
  if (memory) pf_delete_dc(memory);
  if (bitmap) pf_delete_object(vdi_gdi(bitmap));
}

void vdi_text_extent_n(WORKSTATION *ws, int font_id, int height, int effects, const char *text, int n, int16_t *width,
                       int16_t *height_out) {
  *width = *height_out = 0;
  const VDI_DC_STATE *state = ws->vdi;
  if (font_id == 0) font_id = state->text_font;
  if (height == 0) height = state->text_height;
  if (effects == -1) effects = state->text_effects;
  PF_HDC dc = state->dc, screen = nullptr;
  // A workstation without a context is measured on the screen.
  if (!dc) dc = screen = pf_get_dc(nullptr);
  if (!dc) return;
  FONT_TABLE *table = table_of(ws);
  // If the style has no size in the table, the text is measured in the font that the context holds
  // already.
  PF_HFONT before = table ? font_select(table->fonts, table->count, dc, font_id, height, effects, nullptr) : nullptr;
  // Measuring always converts, whatever the font's character set.
  ConvertedText converted(text, n, true);
  PF_SIZE extent = {0, 0};
  if (pf_get_text_extent_point32(dc, converted.text(), converted.length(), &extent)) {
    *width = static_cast<int16_t>(extent.cx);
    *height_out = static_cast<int16_t>(extent.cy);
  }
  // The context gets its font back, as the one selected was only for measuring.
  if (before) pf_select_object(dc, vdi_gdi(before));
  if (screen) pf_release_dc(nullptr, screen);
}

void vdi_text_extent(WORKSTATION *ws, int font_id, int height, int effects, const char *text, int16_t *width,
                     int16_t *height_out) {
  vdi_text_extent_n(ws, font_id, height, effects, text, static_cast<int>(str_len(text)), width, height_out);
}

int vdi_text_width_n(WORKSTATION *ws, const char *text, int n) {
  int16_t w, h;
  // Zeros and -1 stand for the present font, height and effects.
  vdi_text_extent_n(ws, 0, 0, -1, text, n, &w, &h);
  return w;
}

int vdi_text_width(WORKSTATION *ws, const char *text) {
  return vdi_text_width_n(ws, text, static_cast<int>(str_len(text)));
}

int vdi_cell_width(WORKSTATION *ws) {
  const FONT_SIZE *size = size_in_use(ws);
  // The cell width is the average character width found when the size was realised, so for a
  // proportional font it is no measure of a given text. It is 0 while no size is in use.
  return size ? size->cell_w : 0;
}

int vdi_cell_height(WORKSTATION *ws) {
  const FONT_SIZE *size = size_in_use(ws);
  // For sizes realised from a font this includes the external leading, so it serves as the
  // distance from line to line.
  return size ? size->cell_h : 0;
}
