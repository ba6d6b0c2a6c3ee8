// Fonts: requests kept as given, realised on first use into the system face (one of its
// cells) or a Qt font, with the metrics the window system reports for them.
#include "platform/font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/dc.h"
#include "platform/sysface.h"
#include "support/log.h"

// Turns font requests into concrete faces and the metrics callers read back. Creating a font only
// stores the request in a record behind a handle; pf_font_realise picks the face on first use and
// keeps the result in that record, and the metrics and face name calls both go through it. realise
// searches in a fixed order: the system face by name, faces from added files, the alias table, the
// installed families, then a substitute. The added_files list is shared by adding, removing and
// realising, so a file has to be added before a font naming its face is first used.
const char PF_SYSTEM_FACE_NAME[] = "Atari SYS";
const char PF_SYSTEM_FACE_FILE[] = "ATARIFIX.FON";

namespace {

// Installed faces that stand in for the Windows faces the editor asks for, best first. A
// face found through this table counts as the face asked for, so a caller comparing the
// realised face name with its request sees a match.
struct FaceAlias {
  const char *windows_name;
  bool fixed_pitch;
  // Tried from left to right; a null entry ends the list early, so a row may name fewer than four.
  const char *installed[4];
};
// clang-format off
const FaceAlias ALIASES[] = {
    {"MS Sans Serif", false, {"Liberation Sans", "DejaVu Sans", "Noto Sans", nullptr}},
    {"Courier New", true, {"Liberation Mono", "DejaVu Sans Mono", "Noto Sans Mono", nullptr}},
    {"Small Fonts", false, {"DejaVu Sans", "Liberation Sans", "Noto Sans", nullptr}},
    {"Fixedsys", true, {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", nullptr}},
    {"System", false, {"DejaVu Sans", "Liberation Sans", "Noto Sans", nullptr}},
};
// clang-format on

// Stock fonts, as requests.
struct StockFont {
  int index;
  PF_LOGFONT request;
};
// The request starts zeroed and at most 31 characters of the name are copied, so the name stays
// terminated.
PF_LOGFONT stock_request(int height, int weight, int charset, int pitch, const char *face) {
  PF_LOGFONT font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfCharSet = (uint8_t)charset;
  font.lfPitchAndFamily = (uint8_t)pitch;
  std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
  return font;
}
// clang-format off
const StockFont STOCK_FONTS[] = {
    {PF_OEM_FIXED_FONT, stock_request(16, 400, PF_OEM_CHARSET, PF_FIXED_PITCH | PF_FF_MODERN, "Terminal")},
    {PF_ANSI_FIXED_FONT, stock_request(-13, 400, PF_ANSI_CHARSET, PF_FIXED_PITCH | PF_FF_MODERN, "Courier New")},
    {PF_ANSI_VAR_FONT, stock_request(-13, 400, PF_ANSI_CHARSET, PF_VARIABLE_PITCH | PF_FF_SWISS, "MS Sans Serif")},
    {PF_SYSTEM_FONT, stock_request(16, 700, PF_ANSI_CHARSET, PF_VARIABLE_PITCH | PF_FF_SWISS, "System")},
    {PF_DEVICE_DEFAULT_FONT, stock_request(16, 700, PF_ANSI_CHARSET, PF_VARIABLE_PITCH | PF_FF_SWISS, "System")},
    {PF_SYSTEM_FIXED_FONT, stock_request(16, 400, PF_ANSI_CHARSET, PF_FIXED_PITCH | PF_FF_MODERN, "Fixedsys")},
    {PF_DEFAULT_GUI_FONT, stock_request(-11, 400, PF_ANSI_CHARSET, PF_VARIABLE_PITCH | PF_FF_SWISS, "MS Sans Serif")},
};
// clang-format on

// A request of height 0 asks for the default: the 16-pixel cell.
const int DEFAULT_CELL_HEIGHT = 16;

// Font files added at run time and the faces Qt found in them.
struct AddedFile {
  // Kept exactly as the caller spelled it, because removal compares the whole string.
  std::string file;
  int qt_id;  // -1 for the system face's own file
  QStringList families;
};
// In the order of adding: realise takes the first family that matches, while removal starts from
// the newest entry.
std::vector<AddedFile> added_files;

// Compares without regard to case. The loop stops at the first terminator, so the last test holds
// only if both names end together: "Fixed" against "Fixedsys" compares 0 with 's' and fails.
bool same_name(const char *a, const char *b) {
  for (; *a && *b; a++, b++)
    if (std::tolower((unsigned char)*a) != std::tolower((unsigned char)*b)) return false;
  return *a == *b;
}

// strncpy leaves no terminator when the name fills the buffer, so the last byte is set by hand;
// longer names are cut to 31 characters.
void set_face(PF_REALISED_FONT *font, const char *name) {
  std::strncpy(font->face, name, sizeof font->face - 1);
  font->face[sizeof font->face - 1] = 0;
}

// Only two weights are realised: 500 becomes normal, 600 and above become bold.
bool bold_request(const PF_LOGFONT &request) { return request.lfWeight >= 600; }

// The system face in the largest cell that is not higher than the request.
void realise_system(const PF_LOGFONT &request, bool exact, PF_REALISED_FONT *font) {
  // The sign makes no difference here: -12 and 12 both ask for a cell of at most 12 pixels.
  int wanted = request.lfHeight == 0  ? DEFAULT_CELL_HEIGHT
               : request.lfHeight < 0 ? -request.lfHeight
                                      : request.lfHeight;
  // The last cell is the fallback when even the lowest one is higher than the request.
  int cell = PF_SYSFACE_CELL_COUNT - 1;
  // The first cell that fits is taken, so the result is the largest one only while the table runs
  // from high cells to low ones.
  for (int i = 0; i < PF_SYSFACE_CELL_COUNT; i++)
    if (PF_SYSFACE_CELL_TABLE[i].height <= wanted) {
      cell = i;
      break;
    }
  const PF_SYSFACE_CELL &c = PF_SYSFACE_CELL_TABLE[cell];
  font->system_face = true;
  font->cell = cell;
  font->exact = exact;
  set_face(font, PF_SYSTEM_FACE_NAME);
  PF_TEXTMETRIC &m = font->metrics;
  // Clears what an earlier value may hold; the leadings and the overhang are not set below and
  // stay 0.
  m = PF_TEXTMETRIC{};
  m.tmHeight = c.height;
  m.tmAscent = c.ascent;
  // Derived from the other two, so that ascent and descent add up to the height.
  m.tmDescent = c.height - c.ascent;
  m.tmAveCharWidth = c.width;
  m.tmMaxCharWidth = c.width;
  m.tmWeight = bold_request(request) ? PF_FW_BOLD : PF_FW_NORMAL;
  m.tmDigitizedAspectX = 96;
  m.tmDigitizedAspectY = 96;
  m.tmFirstChar = 0;
  m.tmLastChar = 255;
  m.tmDefaultChar = 0;
  m.tmBreakChar = ' ';
  m.tmItalic = request.lfItalic ? 1 : 0;
  m.tmUnderlined = request.lfUnderline ? 1 : 0;
  m.tmStruckOut = request.lfStrikeOut ? 1 : 0;
  m.tmPitchAndFamily = PF_FF_MODERN;  // fixed pitch: the bit stays clear
  m.tmCharSet = PF_OEM_CHARSET;
}

// The installed family Qt knows by that name (any case), or an empty string.
QString installed_family(const QString &name) {
  for (const QString &family : QFontDatabase::families())
    if (family.compare(name, Qt::CaseInsensitive) == 0) return family;
  return QString();
}

// The first installed candidate wins. An empty result means none is installed, and the caller goes
// on to its next choice.
QString alias_family(const FaceAlias &alias) {
  for (const char *candidate : alias.installed) {
    if (!candidate) break;
    QString family = installed_family(QString::fromLatin1(candidate));
    if (!family.isEmpty()) return family;
  }
  return QString();
}

// The pointer leads into the constant table, so it stays valid; null means the name has no alias.
const FaceAlias *alias_of(const char *face) {
  for (const FaceAlias &alias : ALIASES)
    if (same_name(face, alias.windows_name)) return &alias;
  return nullptr;
}

// The family is what Qt loads, while the reported name is what the caller reads back; for an alias
// the two differ.
void realise_qt(const PF_LOGFONT &request, const QString &family, const char *reported, bool exact,
                PF_REALISED_FONT *font) {
  QFont qt(family);
  qt.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
  qt.setHintingPreference(QFont::PreferFullHinting);
  // Without kerning a character's advance does not depend on its neighbour.
  qt.setKerning(false);
  qt.setWeight(bold_request(request) ? QFont::Bold : QFont::Normal);
  qt.setItalic(request.lfItalic != 0);
  qt.setUnderline(request.lfUnderline != 0);
  qt.setStrikeOut(request.lfStrikeOut != 0);
  // A negative height is already the character height, which is what Qt's pixel size means, so
  // only its sign is dropped.
  int pixels = request.lfHeight < 0 ? -request.lfHeight : request.lfHeight;
  if (pixels == 0) pixels = DEFAULT_CELL_HEIGHT;
  qt.setPixelSize(pixels);
  if (request.lfHeight >= 0) {
    // A positive height is the whole cell: scale the character height to make it so.
    QFontMetrics first(qt);
    int cell = first.ascent() + first.descent();
    // Scales by wanted over measured, rounded to nearest. If 16 pixels are wanted and size 16
    // measures a cell of 19, the size becomes (256 + 9) / 19 = 13. A tiny request can round to 0,
    // which Qt does not accept as a pixel size, hence the lower bound of 1.
    if (cell > 0 && cell != pixels) qt.setPixelSize(std::max(1, (pixels * pixels + cell / 2) / cell));
  }
  // Measured only now, because a metrics object does not follow later changes to the font's size.
  QFontMetrics metrics(qt);
  QFontInfo info(qt);
  font->system_face = false;
  font->qt_font = qt;
  font->exact = exact;
  set_face(font, reported);
  PF_TEXTMETRIC &m = font->metrics;
  m = PF_TEXTMETRIC{};
  m.tmAscent = metrics.ascent();
  m.tmDescent = metrics.descent();
  m.tmHeight = m.tmAscent + m.tmDescent;
  // The part of the cell beyond the character height: a cell of 16 at pixel size 13 gives 3.
  m.tmInternalLeading = std::max(0, m.tmHeight - qt.pixelSize());
  // A font may carry a negative leading; it is reported as 0.
  m.tmExternalLeading = std::max(0, metrics.leading());
  m.tmAveCharWidth = metrics.averageCharWidth();
  m.tmMaxCharWidth = metrics.maxWidth();
  m.tmWeight = bold_request(request) ? PF_FW_BOLD : PF_FW_NORMAL;
  m.tmDigitizedAspectX = 96;
  m.tmDigitizedAspectY = 96;
  m.tmFirstChar = 0x20;
  m.tmLastChar = 0xFF;
  m.tmDefaultChar = 0x1F;
  m.tmBreakChar = ' ';
  m.tmItalic = request.lfItalic ? 1 : 0;
  m.tmUnderlined = request.lfUnderline ? 1 : 0;
  m.tmStruckOut = request.lfStrikeOut ? 1 : 0;
  // Asks about the face Qt really matched, so the pitch reported can differ from the pitch
  // requested.
  bool fixed = info.fixedPitch();
  // The pitch bit is inverted: a fixed face gives 0x36 with the bit clear, a proportional one 0x27
  // with it set.
  m.tmPitchAndFamily = (uint8_t)((fixed ? 0 : PF_TMPF_FIXED_PITCH) | PF_TMPF_VECTOR | PF_TMPF_TRUETYPE |
                                 (fixed ? PF_FF_MODERN : PF_FF_SWISS));
  // OEM and symbol requests get their own character set back; other values, PF_DEFAULT_CHARSET
  // among them, are reported as ANSI.
  m.tmCharSet = request.lfCharSet == PF_OEM_CHARSET      ? PF_OEM_CHARSET
                : request.lfCharSet == PF_SYMBOL_CHARSET ? PF_SYMBOL_CHARSET
                                                         : PF_ANSI_CHARSET;
}

void realise(const PF_LOGFONT &request, PF_REALISED_FONT *font) {
  // One byte longer than the field and zeroed, so even a name filling all 32 bytes ends in a
  // terminator.
  char face[sizeof request.lfFaceName + 1] = {};
  std::memcpy(face, request.lfFaceName, sizeof request.lfFaceName);
  bool truetype_only = request.lfOutPrecision == PF_OUT_TT_ONLY_PRECIS;
  bool truetype = truetype_only || request.lfOutPrecision == PF_OUT_TT_PRECIS;
  // Set before the search, since each branch below returns on its own and neither realise_system
  // nor realise_qt fills these flags.
  font->bold = bold_request(request);
  font->italic = request.lfItalic != 0;
  font->underline = request.lfUnderline != 0;
  font->strike_out = request.lfStrikeOut != 0;
  if (same_name(face, PF_SYSTEM_FACE_NAME) && !truetype_only) {
    realise_system(request, true, font);
    return;
  }
  if (!pf_font_qt_available()) {
    // Without a Qt application no installed face can be asked for.
    realise_system(request, false, font);
    return;
  }
  for (const AddedFile &file : added_files)
    for (const QString &family : file.families)
      if (family.compare(pf_ansi_to_qstring(face), Qt::CaseInsensitive) == 0) {
        realise_qt(request, family, face, true, font);
        return;
      }
  if (const FaceAlias *alias = alias_of(face)) {
    QString family = alias_family(*alias);
    if (!family.isEmpty()) {
      realise_qt(request, family, alias->windows_name, true, font);
      return;
    }
  }
  // An empty name skips this search and falls through to the substitute. A match is reported in
  // the installed family's own spelling, not the request's.
  if (face[0]) {
    QString family = installed_family(pf_ansi_to_qstring(face));
    if (!family.isEmpty()) {
      realise_qt(request, family, pf_qstring_to_ansi(family).c_str(), true, font);
      return;
    }
  }
  // No such face: the window system's substitute. An OEM request keeps the OEM face unless
  // it asks for TrueType; otherwise the pitch picks the fixed or the proportional face.
  if (request.lfCharSet == PF_OEM_CHARSET && !truetype) {
    realise_system(request, false, font);
    return;
  }
  // The low two bits hold the pitch and the high four the family; either is enough, so 0x32,
  // variable pitch but modern family, still counts as fixed.
  bool fixed = (request.lfPitchAndFamily & 3) == PF_FIXED_PITCH || (request.lfPitchAndFamily & 0xF0) == PF_FF_MODERN;
  // The result is dereferenced without a test, so both names must stay in ALIASES.
  const FaceAlias &substitute = *alias_of(fixed ? "Courier New" : "MS Sans Serif");
  QString family = alias_family(substitute);
  if (family.isEmpty()) {
    realise_system(request, false, font);
    return;
  }
  // An empty face name takes the default face, which is then the face asked for.
  bool exact = face[0] == 0;
  // A named face that was not found reports the substitute's real name, so a caller comparing
  // names sees the difference. The temporary string lives until the call returns, and set_face
  // copies it.
  realise_qt(request, family, exact ? substitute.windows_name : pf_qstring_to_ansi(family).c_str(), exact, font);
}

PF_HFONT new_font(const PF_LOGFONT &request) {
  PF_FONT_RECORD *record = new PF_FONT_RECORD;
  record->request = request;
  // The request may come straight from a caller's structure, so the name is cut to 31 characters
  // here.
  record->request.lfFaceName[sizeof record->request.lfFaceName - 1] = 0;
  uintptr_t handle = pf_handle_new(PF_KIND_FONT, record);
  // Without a handle nothing else refers to the record, so it is freed here.
  if (!handle) delete record;
  return pf_handle_cast<PF_HFONT>(handle);
}

// The file part of a path, for recognising the system face's own file.
const char *file_part(const char *path) {
  const char *part = path;
  // Both separators count: "C:\FONTS\ATARIFIX.FON" gives "ATARIFIX.FON", and a path without one is
  // returned whole.
  for (const char *p = path; *p; p++)
    if (*p == '/' || *p == '\\') part = p + 1;
  return part;
}

}  // namespace

// A plain QCoreApplication is not enough, because Qt's font database needs the GUI application;
// the cast gives null for it and for no application at all.
bool pf_font_qt_available(void) { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }

PF_FONT_RECORD *pf_font_of(PF_HFONT font, const char *caller) {
  return (PF_FONT_RECORD *)pf_handle_object(pf_handle_value(font), pf_kind_bit(PF_KIND_FONT), caller);
}

// The pointer leads into the font's record and is valid only until the font is deleted. The choice
// of face is made once and not repeated when font files are added or removed later.
const PF_REALISED_FONT *pf_font_realise(PF_HFONT font, const char *caller) {
  PF_FONT_RECORD *record = pf_font_of(font, caller);
  if (!record) return nullptr;
  if (!record->realised) {
    realise(record->request, &record->face);
    record->realised = true;
  }
  return &record->face;
}

// Makes a new font on each call; pf_get_stock_object keeps the handle so that each index is made
// once. Null for an index not in the table.
PF_HFONT pf_font_stock(int index) {
  for (const StockFont &stock : STOCK_FONTS)
    if (stock.index == index) return new_font(stock.request);
  return nullptr;
}

PF_HFONT pf_create_font_indirect(const PF_LOGFONT *font) {
  if (!font) {
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return new_font(*font);
}

PF_HFONT pf_create_font(int height, int width, int escapement, int orientation, int weight, unsigned italic,
                        unsigned underline, unsigned strike_out, unsigned charset, unsigned out_precision,
                        unsigned clip_precision, unsigned quality, unsigned pitch_and_family, const char *face) {
  PF_LOGFONT font{};
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  font.lfItalic = (uint8_t)italic;
  font.lfUnderline = (uint8_t)underline;
  font.lfStrikeOut = (uint8_t)strike_out;
  font.lfCharSet = (uint8_t)charset;
  font.lfOutPrecision = (uint8_t)out_precision;
  font.lfClipPrecision = (uint8_t)clip_precision;
  font.lfQuality = (uint8_t)quality;
  font.lfPitchAndFamily = (uint8_t)pitch_and_family;
  // A null face leaves the name empty, which realise answers with the default face for the
  // requested pitch.
  if (face) std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
  return new_font(font);
}

PF_BOOL pf_get_text_metrics(PF_HDC hdc, PF_TEXTMETRIC *metrics) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "GetTextMetrics");
  if (!dc || !metrics) return 0;
  const PF_REALISED_FONT *font = pf_font_realise(dc->font, "GetTextMetrics");
  if (!font) return 0;
  *metrics = font->metrics;
  return 1;
}

int pf_get_text_face(PF_HDC hdc, int size, char *face) {
  PF_DC_RECORD *dc = pf_dc_of(hdc, "GetTextFace");
  if (!dc) return 0;
  const PF_REALISED_FONT *font = pf_font_realise(dc->font, "GetTextFace");
  if (!font) return 0;
  int length = (int)std::strlen(font->face);
  // Comes before the size test, so a caller can ask for the length with any size.
  if (!face) return length + 1;
  if (size <= 0) return 0;
  // One byte is kept for the terminator: "Atari SYS" with size 5 copies "Atar" and returns 5.
  int n = std::min(length, size - 1);
  std::memcpy(face, font->face, n);
  face[n] = 0;
  return n + 1;
}

int pf_add_font_resource(const char *file) {
  if (!file || !*file) {
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (same_name(file_part(file), PF_SYSTEM_FACE_FILE)) {
    // The system face is built in; its file is accepted under its plain name or any path.
    added_files.push_back(AddedFile{file, -1, QStringList{QString::fromLatin1(PF_SYSTEM_FACE_NAME)}});
    return 1;
  }
  if (!pf_font_qt_available()) {
    log_printf(LOG_ERROR, "AddFontResource: no fonts can be added before the application starts");
    return 0;
  }
  int id = QFontDatabase::addApplicationFont(pf_ansi_to_qstring(file));
  if (id < 0) {
    log_printf(LOG_ERROR, "AddFontResource: \"%s\" holds no font", file);
    return 0;
  }
  QStringList families = QFontDatabase::applicationFontFamilies(id);
  // Adding the same file again makes another entry, and each needs its own removal.
  added_files.push_back(AddedFile{file, id, families});
  return (int)families.size();
}

PF_BOOL pf_remove_font_resource(const char *file) {
  if (!file) return 0;
  // Runs from the newest entry down and removes one entry per call; the test before the decrement
  // lets the unsigned index stop at 0.
  for (size_t i = added_files.size(); i-- > 0;) {
    if (added_files[i].file != file) continue;
    if (added_files[i].qt_id >= 0) QFontDatabase::removeApplicationFont(added_files[i].qt_id);
    added_files.erase(added_files.begin() + (long)i);
    return 1;
  }
  return 0;
}
