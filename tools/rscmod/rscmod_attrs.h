// The attributes of one object line of a module source ("at 2,1 size 10,1 flags EXIT text ..."),
// checked against what the object's type can hold, and the texts with their languages.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/rscmod/rscmod_text.h"

// A text of the source: both languages ("English" "Deutsch"), or one marked as given in one
// language only (en, de) or as the same in every language (same). An empty text needs no mark.
struct MOD_TEXT {
  bool given = false;
  std::string joined;  // Atari codes; the English and German variants parted by a line feed
  std::vector<std::string> variants;
};

// Reads a text from tokens[*at]; *at moves behind it. False with *error set when it is not a
// text or a language is missing.
bool mod_text(const std::vector<MOD_TOKEN> &tokens, size_t *at, MOD_TEXT *text, std::string *error);

// The kinds of spec an object type has.
enum MOD_KIND { MOD_BOX, MOD_TED, MOD_STRING, MOD_IMAGE, MOD_ICON, MOD_USER };
MOD_KIND mod_kind_of(int type);

struct MOD_ATTRS {
  uint16_t x = 0, y = 0, w = 0, h = 0;  // character units with the pixel offset in the high byte
  uint8_t ext = 0;
  uint16_t flags = 0, state = 0;
  MOD_TEXT text, tmplt;
  bool has_valid = false;
  std::string valid;
  std::string link;
  long length = 0;
  long font = 3, fontid = 0, fontsize = 0, just = 0;
  bool has_color = false, has_frame = false, has_char = false, has_spec = false;
  long color = 0, frame = 0, chr = 0, spec = 0, parm = 0;
  long icon_x = 0, icon_y = 0;
  bool has_label = false;
  long label[4] = {0, 0, 0, 0};
  long char_x = 0, char_y = 0;
};

// Reads the attributes of an object of `type` from tokens[at] on. False with *error set for an
// unknown attribute, one the type cannot hold, or a bad value.
bool mod_attrs(int type, const std::vector<MOD_TOKEN> &tokens, size_t at, MOD_ATTRS *attrs, std::string *error);
// The same for the attributes of a free string or a free image ("length", "color").
bool mod_item_attrs(const std::vector<MOD_TOKEN> &tokens, size_t at, bool image, MOD_ATTRS *attrs, std::string *error);
// 1 when the word is an attribute keyword (so it cannot be an object's name).
bool mod_is_attribute(const std::string &word);
// A flag or state list such as "SELECTABLE|EXIT|0x2000".
bool mod_bits(const std::string &word, bool state, uint16_t *bits, std::string *error);
