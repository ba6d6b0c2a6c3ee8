// Font spec texts: four comma-separated fields, face name, style words, size in
// tenths of a point and character set ("MS Sans Serif,,120,Ansi"), as the tool and status
// bars keep their fonts in the settings; the system face is written "System Font".
#pragma once

#include <cstdint>

enum { FONT_SPEC_NAME_SIZE = 256 };

struct FONT_SPEC {
  int16_t id;       // 0 in a parsed text
  int16_t size;     // tenths of a point
  int16_t effects;  // 1 bold, 4 italic
  int16_t colour;   // 1 after parsing
  char name[FONT_SPEC_NAME_SIZE];
  int16_t kind;  // character-set kind: 0 ANSI, 1 OEM, 2 Symbol
};

// Reads a spec text into spec; 0 for a null text or an empty name.
int font_spec_from_text(const char *text, FONT_SPEC *spec);
// The text of a spec in a new block (mem_free it); null when memory runs out.
char *font_spec_to_text(const FONT_SPEC *spec);
// The system face at the standard size: font id 1, 60 or 120, colour 1, "System Font", OEM.
void font_spec_default(FONT_SPEC *spec);
