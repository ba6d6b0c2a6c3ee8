// Fonts: the registry of faces (the built-in system face "Atari SYS", the faces Qt finds on
// the system, and font files added at run time), the alias table that stands installed faces
// in for the Windows face names the editor asks for, and the realisation of a font request
// into a face, a pixel size and the metrics a caller reads back.
#pragma once

#include <QFont>

#include "platform/gdiobj.h"
#include "platform/types.h"

// The font request (60 bytes, as the editor reads it back).
struct PF_LOGFONT {
  int32_t lfHeight;  // < 0: character height in pixels; > 0: cell height; 0: default
  int32_t lfWidth;
  int32_t lfEscapement;
  int32_t lfOrientation;
  int32_t lfWeight;  // 0 or 400 normal, 700 bold
  uint8_t lfItalic;
  uint8_t lfUnderline;
  uint8_t lfStrikeOut;
  uint8_t lfCharSet;
  uint8_t lfOutPrecision;
  uint8_t lfClipPrecision;
  uint8_t lfQuality;
  uint8_t lfPitchAndFamily;
  char lfFaceName[32];
};

struct PF_TEXTMETRIC {
  int32_t tmHeight;
  int32_t tmAscent;
  int32_t tmDescent;
  int32_t tmInternalLeading;
  int32_t tmExternalLeading;
  int32_t tmAveCharWidth;
  int32_t tmMaxCharWidth;
  int32_t tmWeight;
  int32_t tmOverhang;
  int32_t tmDigitizedAspectX;
  int32_t tmDigitizedAspectY;
  uint8_t tmFirstChar;
  uint8_t tmLastChar;
  uint8_t tmDefaultChar;
  uint8_t tmBreakChar;
  uint8_t tmItalic;
  uint8_t tmUnderlined;
  uint8_t tmStruckOut;
  uint8_t tmPitchAndFamily;  // bit PF_TMPF_FIXED_PITCH set means variable pitch
  uint8_t tmCharSet;
};

enum {
  PF_FW_DONTCARE = 0,
  PF_FW_NORMAL = 400,
  PF_FW_BOLD = 700,
};
enum {
  PF_ANSI_CHARSET = 0,
  PF_DEFAULT_CHARSET = 1,
  PF_SYMBOL_CHARSET = 2,
  PF_OEM_CHARSET = 255,
};
enum {
  PF_OUT_DEFAULT_PRECIS = 0,
  PF_OUT_TT_PRECIS = 4,
  PF_OUT_TT_ONLY_PRECIS = 7,
  PF_CLIP_DEFAULT_PRECIS = 0,
  PF_DEFAULT_QUALITY = 0,
  PF_DRAFT_QUALITY = 1,
};
enum {
  PF_DEFAULT_PITCH = 0,
  PF_FIXED_PITCH = 1,
  PF_VARIABLE_PITCH = 2,
  PF_FF_DONTCARE = 0x00,
  PF_FF_ROMAN = 0x10,
  PF_FF_SWISS = 0x20,
  PF_FF_MODERN = 0x30,
};
enum {
  PF_TMPF_FIXED_PITCH = 0x01,  // set for variable pitch, as the window system has it
  PF_TMPF_VECTOR = 0x02,
  PF_TMPF_TRUETYPE = 0x04,
};

// The face name of the system face and the font file it is known by.
extern const char PF_SYSTEM_FACE_NAME[];  // "Atari SYS"
extern const char PF_SYSTEM_FACE_FILE[];  // "ATARIFIX.FON"

PF_HFONT pf_create_font_indirect(const PF_LOGFONT *font);
PF_HFONT pf_create_font(int height, int width, int escapement, int orientation, int weight, unsigned italic,
                        unsigned underline, unsigned strike_out, unsigned charset, unsigned out_precision,
                        unsigned clip_precision, unsigned quality, unsigned pitch_and_family, const char *face);
// Metrics and face of the font selected into the context.
PF_BOOL pf_get_text_metrics(PF_HDC hdc, PF_TEXTMETRIC *metrics);
// Copies at most size - 1 characters of the realised face name, terminated; returns the
// characters copied with the terminator (the length + 1 with a null buffer), 0 on failure.
int pf_get_text_face(PF_HDC hdc, int size, char *face);
// Adds the faces of a font file (TrueType or OpenType through Qt; the system face's own file
// name adds nothing, its face is always there); returns the number of faces, 0 on failure.
// The caller tells the top-level windows with WM_FONTCHANGE, as the window system leaves it.
int pf_add_font_resource(const char *file);
// Removes what pf_add_font_resource added from that file; 0 when nothing was added.
PF_BOOL pf_remove_font_resource(const char *file);

// ---- for the layer's drawing modules ----

// A font request made concrete: the system face in one of its cells, or a Qt font.
struct PF_REALISED_FONT {
  bool system_face = false;
  int cell = 0;  // system face: index of the cell (sysface.h)
  QFont qt_font;
  PF_TEXTMETRIC metrics{};
  char face[32] = {};
  bool exact = false;  // the face asked for, itself or through an alias
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
};
struct PF_FONT_RECORD {
  PF_GDI_OBJECT head{PF_KIND_FONT};
  PF_LOGFONT request{};
  bool realised = false;
  PF_REALISED_FONT face;
};
PF_FONT_RECORD *pf_font_of(PF_HFONT font, const char *caller);
// The realisation of a font (made on first use and kept); null for a bad handle.
const PF_REALISED_FONT *pf_font_realise(PF_HFONT font, const char *caller);
// The stock fonts (made on first use).
PF_HFONT pf_font_stock(int index);
// Whether a Qt application exists, so Qt's fonts can be asked; without one every face
// realises as the system face.
bool pf_font_qt_available(void);
