// Attributes of object lines: every keyword with the object kinds that may carry it, so that
// a value the type cannot hold is refused in the source instead of being dropped in the table.
#include "tools/rscmod/rscmod_attrs.h"

#include <cstring>

#include "support/gem_types.h"

namespace {

// Turns the tokens behind an object into an MOD_ATTRS record, refusing whatever the object's type
// cannot hold. The object type is reduced to a kind, each keyword is looked up in a table that
// says which kinds may carry it, and one shared reader then parses the value and moves the token
// index on. Rules that involve several attributes are checked after the last token, so their order
// in the line does not matter. Free strings and images go through the same table and reader with a
// narrower choice of keywords. Reading stops at the first error, and the record may by then be
// partly filled.
struct BitName {
  const char *name;
  uint16_t bit;
};

// LASTOB is set by the build on the last object of every tree; INDIRECT would make a spec an
// address to follow, which a module never holds.
// clang-format off
const BitName flag_names[] = {
    {"SELECTABLE", OF_SELECTABLE}, {"DEFAULT", OF_DEFAULT}, {"EXIT", OF_EXIT},
    {"EDITABLE", OF_EDITABLE},     {"RBUTTON", OF_RBUTTON}, {"TOUCHEXIT", OF_TOUCHEXIT},
    {"HIDETREE", OF_HIDETREE},     {"FL3DIND", OF_FL3DIND}, {"FL3DBAK", OF_FL3DBAK},
    {"FL3DACT", OF_FL3DACT},       {"MOVEABLE", OF_MOVEABLE}, {"POPUP", OF_POPUP},
};
// clang-format on
// clang-format off
const BitName state_names[] = {
    {"SELECTED", OS_SELECTED}, {"CROSSED", OS_CROSSED},   {"CHECKED", OS_CHECKED},
    {"DISABLED", OS_DISABLED}, {"OUTLINED", OS_OUTLINED}, {"SHADOWED", OS_SHADOWED},
    {"WHITEBAK", OS_WHITEBAK}, {"DRAW3D", OS_DRAW3D},
};
// clang-format on

// Which kinds may carry an attribute: one bit per MOD_KIND.
enum : unsigned {
  K_BOX = 1u << MOD_BOX,
  K_TED = 1u << MOD_TED,
  K_STRING = 1u << MOD_STRING,
  K_IMAGE = 1u << MOD_IMAGE,
  K_ICON = 1u << MOD_ICON,
  K_USER = 1u << MOD_USER,
  // Covers the six kinds, bits 0 to 5; a further MOD_KIND needs a wider mask here and another
  // entry in kind_names.
  K_ALL = 0x3F
};

// Selects the case in one_attr that reads the value; a new keyword needs an entry here, a row in
// key_rows and a case there.
enum Key {
  KEY_AT,
  KEY_SIZE,
  KEY_EXT,
  KEY_FLAGS,
  KEY_STATE,
  KEY_TEXT,
  KEY_TEMPLATE,
  KEY_VALID,
  KEY_LINK,
  KEY_LENGTH,
  KEY_FONT,
  KEY_FONTID,
  KEY_FONTSIZE,
  KEY_JUST,
  KEY_COLOR,
  KEY_FRAME,
  KEY_CHAR,
  KEY_SPEC,
  KEY_PARM,
  KEY_ICON,
  KEY_LABEL,
  KEY_CHARPOS
};

// Ties a keyword to its reader and to the mask of kinds that may carry it.
struct KeyRow {
  const char *word;
  Key key;
  unsigned kinds;
};

// clang-format off
const KeyRow key_rows[] = {
    {"at", KEY_AT, K_ALL},          {"size", KEY_SIZE, K_ALL},
    {"ext", KEY_EXT, K_ALL},        {"flags", KEY_FLAGS, K_ALL},
    {"state", KEY_STATE, K_ALL},    {"text", KEY_TEXT, K_TED | K_STRING | K_ICON},
    {"template", KEY_TEMPLATE, K_TED}, {"valid", KEY_VALID, K_TED},
    {"link", KEY_LINK, K_TED},      {"length", KEY_LENGTH, K_TED | K_STRING},
    {"font", KEY_FONT, K_TED},      {"fontid", KEY_FONTID, K_TED},
    {"fontsize", KEY_FONTSIZE, K_TED}, {"just", KEY_JUST, K_TED},
    {"color", KEY_COLOR, K_BOX | K_TED | K_IMAGE | K_ICON},
    {"frame", KEY_FRAME, K_BOX | K_TED}, {"char", KEY_CHAR, K_BOX | K_ICON},
    {"spec", KEY_SPEC, K_BOX},      {"parm", KEY_PARM, K_USER},
    {"icon", KEY_ICON, K_ICON},     {"label", KEY_LABEL, K_ICON},
    {"charpos", KEY_CHARPOS, K_ICON},
};
// clang-format on

const char *const kind_names[] = {"box", "text", "string", "image", "icon", "user-defined"};

// The comparison is exact, so keywords count only in lower case. Null tells the callers that the
// word is no attribute.
const KeyRow *find_key(const std::string &word) {
  for (const KeyRow &row : key_rows)
    if (word == row.word) return &row;
  return nullptr;
}

// One coordinate: characters, optionally followed by a signed pixel offset ("3", "3+2", "1-1").
bool unit(const std::string &word, uint16_t *out) {
  // Without a sign the position is npos, and the substr below then yields the whole word.
  size_t sign = word.find_first_of("+-");
  long chars = 0, pixels = 0;
  if (!mod_number(word.substr(0, sign), 0, 255, &chars)) return false;
  if (sign != std::string::npos) {
    std::string offset = word.substr(sign + 1);
    // The sign has been taken off already, so a second one, as in "3--2", is refused here.
    if (offset.empty() || offset[0] == '-' || offset[0] == '+') return false;
    // The offset has to fit a signed byte, which reaches one further down than up.
    if (!mod_number(offset, 0, word[sign] == '-' ? 128 : 127, &pixels)) return false;
    // The offset goes into the high byte in two's complement: "3+2" becomes 0x0203 and "1-1"
    // becomes 0xFF01.
    if (word[sign] == '-') pixels = -pixels;
  }
  *out = static_cast<uint16_t>(chars | ((pixels & 0xFF) << 8));
  return true;
}

// Splits at the first comma; a further comma lands in the second part. The first value may already
// be stored when the second one fails.
bool unit_pair(const std::string &word, uint16_t *a, uint16_t *b) {
  size_t comma = word.find(',');
  return comma != std::string::npos && unit(word.substr(0, comma), a) && unit(word.substr(comma + 1), b);
}

// "x,y" or "x,y,w,h" in pixels.
bool pixel_list(const std::string &word, long *values, int count) {
  size_t start = 0;
  for (int i = 0; i < count; i++) {
    size_t comma = word.find(',', start);
    bool last = i == count - 1;
    // The last part must have no comma behind it and each earlier part must have one. "1,2" read
    // as four values fails at the second part, and so does "1,2,3" read as two.
    if (last != (comma == std::string::npos)) return false;
    std::string part = word.substr(start, last ? std::string::npos : comma - start);
    if (!mod_number(part, -32768, 32767, &values[i])) return false;
    start = comma + 1;
  }
  return true;
}

// Quoted tokens are refused, so a text can never pass for a number, a coordinate or a flag list.
bool word_after(const std::vector<MOD_TOKEN> &tokens, size_t at, std::string *word) {
  if (at >= tokens.size() || tokens[at].quoted) return false;
  *word = tokens[at].text;
  return true;
}

bool number_after(const std::vector<MOD_TOKEN> &tokens, size_t at, long low, long high, long *v) {
  std::string word;
  return word_after(tokens, at, &word) && mod_number(word, low, high, v);
}

// One attribute at tokens[*at] (its keyword); *at moves behind its value.
bool one_attr(const KeyRow *row, const std::vector<MOD_TOKEN> &tokens, size_t *at, MOD_ATTRS *a, std::string *error) {
  const std::string key = row->word;
  size_t v = *at + 1;
  std::string word;
  bool ok = true;
  switch (row->key) {
    case KEY_AT: ok = word_after(tokens, v, &word) && unit_pair(word, &a->x, &a->y); break;
    case KEY_SIZE: ok = word_after(tokens, v, &word) && unit_pair(word, &a->w, &a->h); break;
    case KEY_EXT: {
      long ext = 0;
      ok = number_after(tokens, v, 0, 255, &ext);
      a->ext = static_cast<uint8_t>(ext);
      break;
    }
    case KEY_FLAGS:
    case KEY_STATE:
      if (!word_after(tokens, v, &word)) {
        ok = false;
        break;
      }
      // The bits are added to those already there, so a second flags or state attribute extends
      // the first. mod_bits sets its own message, hence the direct return past the general one
      // below.
      if (!mod_bits(word, row->key == KEY_STATE, row->key == KEY_STATE ? &a->state : &a->flags, error)) return false;
      break;
    case KEY_TEXT:
    case KEY_TEMPLATE: {
      size_t t = v;
      // A text takes one or two tokens, so mod_text moves its own index, which replaces the fixed
      // step at the end of this function.
      if (!mod_text(tokens, &t, row->key == KEY_TEXT ? &a->text : &a->tmplt, error)) {
        *error = key + ": " + *error;
        return false;
      }
      *at = t;
      return true;
    }
    case KEY_VALID:
      ok = v < tokens.size() && tokens[v].quoted;
      if (ok) {
        a->valid = tokens[v].text;
        // Lets an empty valid string that was given be told from one that was not.
        a->has_valid = true;
      }
      break;
    case KEY_LINK: ok = word_after(tokens, v, &a->link) && mod_identifier(a->link, 35); break;
    case KEY_LENGTH: ok = number_after(tokens, v, 1, 4096, &a->length); break;
    case KEY_FONT: ok = number_after(tokens, v, -32768, 32767, &a->font); break;
    case KEY_FONTID: ok = number_after(tokens, v, -32768, 32767, &a->fontid); break;
    case KEY_FONTSIZE: ok = number_after(tokens, v, -32768, 32767, &a->fontsize); break;
    case KEY_JUST:
      ok = word_after(tokens, v, &word) && (word == "left" || word == "right" || word == "center");
      // An unknown word also gives 0 here, but ok is false by then and the attribute is refused.
      a->just = word == "right" ? 1 : word == "center" ? 2 : 0;
      break;
    case KEY_COLOR:
      ok = number_after(tokens, v, 0, 0xFFFF, &a->color);
      // This mark and those for frame, char and spec are what mod_attrs tests for conflicts, since
      // the value 0 is a legal one.
      a->has_color = true;
      break;
    case KEY_FRAME:
      ok = number_after(tokens, v, -128, 127, &a->frame);
      a->has_frame = true;
      break;
    case KEY_CHAR:
      // A quoted character or its code.
      if (v < tokens.size() && tokens[v].quoted) {
        // The text must be exactly one byte long; the unsigned cast keeps codes above 127
        // positive.
        ok = tokens[v].text.size() == 1;
        a->chr = ok ? static_cast<unsigned char>(tokens[v].text[0]) : 0;
      } else {
        ok = number_after(tokens, v, 0, 255, &a->chr);
      }
      a->has_char = true;
      break;
    case KEY_SPEC:
      ok = number_after(tokens, v, 0, 0xFFFFFFFFL, &a->spec);
      a->has_spec = true;
      break;
    case KEY_PARM: ok = number_after(tokens, v, -0x7FFFFFFFL - 1, 0xFFFFFFFFL, &a->parm); break;
    case KEY_ICON: {
      long xy[2];
      ok = word_after(tokens, v, &word) && pixel_list(word, xy, 2);
      a->icon_x = xy[0];
      a->icon_y = xy[1];
      break;
    }
    case KEY_LABEL:
      ok = word_after(tokens, v, &word) && pixel_list(word, a->label, 4);
      a->has_label = true;
      break;
    case KEY_CHARPOS: {
      long xy[2];
      ok = word_after(tokens, v, &word) && pixel_list(word, xy, 2);
      a->char_x = xy[0];
      a->char_y = xy[1];
      break;
    }
  }
  if (!ok) {
    *error = "bad value for " + key;
    return false;
  }
  *at = v + 1;
  // Steps over the keyword and its single value token.
  return true;
}

}  // namespace

bool mod_text(const std::vector<MOD_TOKEN> &tokens, size_t *at, MOD_TEXT *text, std::string *error) {
  size_t i = *at;
  text->given = true;
  // A repeated text attribute replaces the earlier one instead of adding variants to it.
  text->variants.clear();
  // A bare word can only be a language mark. Any other word, such as the next keyword, means that
  // the text was left out.
  if (i < tokens.size() && !tokens[i].quoted) {
    const std::string &mark = tokens[i].text;
    if (mark != "en" && mark != "de" && mark != "same") {
      *error = "a text is missing (\"English\" \"Deutsch\", or en, de or same and one text)";
      return false;
    }
    if (i + 1 >= tokens.size() || !tokens[i + 1].quoted) {
      *error = "the text after '" + mark + "' is missing";
      return false;
    }
    // The mark itself is not kept: en, de and same all leave one variant and a joined text without
    // a parting line feed.
    text->variants.push_back(tokens[i + 1].text);
    text->joined = tokens[i + 1].text;
    *at = i + 2;
    return true;
  }
  if (i >= tokens.size()) {
    *error = "a text is missing";
    return false;
  }
  const std::string &english = tokens[i].text;
  // Two quoted tokens in a row are taken as the English and the German variant.
  bool german = i + 1 < tokens.size() && tokens[i + 1].quoted;
  if (!german) {
    // Only an empty text may stand alone and unmarked; it leaves no variants and an empty joined
    // text.
    if (!english.empty()) {
      *error = "the text \"" + english + "\" has no German variant (write both, or mark it en, de or same)";
      return false;
    }
    text->joined.clear();
    *at = i + 1;
    return true;
  }
  const std::string &deutsch = tokens[i + 1].text;
  // Both variants must be filled or both empty.
  if (english.empty() != deutsch.empty()) {
    *error = english.empty() ? "the English variant of a text is empty"
                             : "the German variant of \"" + english + "\" is empty";
    return false;
  }
  text->variants = {english, deutsch};
  // Two empty variants join to an empty text, not to a lone line feed. "Yes" and "Ja" join to
  // "Yes\nJa".
  text->joined = english.empty() ? std::string() : english + "\n" + deutsch;
  *at = i + 2;
  return true;
}

bool mod_is_attribute(const std::string &word) { return find_key(word) != nullptr; }

MOD_KIND mod_kind_of(int type) {
  switch (type) {
    case G_TEXT:
    case G_BOXTEXT:
    case G_FTEXT:
    case G_FBOXTEXT: return MOD_TED;
    case G_BUTTON:
    case G_STRING:
    case G_TITLE: return MOD_STRING;
    case G_IMAGE: return MOD_IMAGE;
    case G_ICON:
    case G_CICON: return MOD_ICON;
    case G_USERDEF: return MOD_USER;
    // Every type not listed above counts as a box, unknown ones included.
    default: return MOD_BOX;
  }
}

bool mod_bits(const std::string &word, bool state, uint16_t *bits, std::string *error) {
  const BitName *names = state ? state_names : flag_names;
  size_t count = state ? sizeof state_names / sizeof *state_names : sizeof flag_names / sizeof *flag_names;
  size_t start = 0;
  // The test includes the end of the word, so that an empty part behind a trailing bar is examined
  // too and not passed over.
  while (start <= word.size()) {
    size_t bar = word.find('|', start);
    std::string part = word.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    long value = 0;
    // A number is tried first; the names are searched only when the part is none.
    bool found = mod_number(part, 0, 0xFFFF, &value);
    for (size_t i = 0; !found && i < count; i++)
      if (part == names[i].name) {
        value = names[i].bit;
        found = true;
      }
    if (!found) {
      *error = std::string("unknown ") + (state ? "state" : "flag") + " '" + part + "'";
      return false;
    }
    // The test is on the bits, so the two flags are caught when given as a number as well. States
    // are exempt because their bits have other meanings.
    if (!state && (value & (OF_LASTOB | OF_INDIRECT))) {
      *error = "LASTOB and INDIRECT cannot be given (the build sets LASTOB itself)";
      return false;
    }
    *bits = static_cast<uint16_t>(*bits | value);
    if (bar == std::string::npos) break;
    // For "SELECTABLE|EXIT" the first bar is at 10, the second part starts at 11, and the missing
    // bar behind it ends the loop.
    start = bar + 1;
  }
  return true;
}

bool mod_attrs(int type, const std::vector<MOD_TOKEN> &tokens, size_t at, MOD_ATTRS *attrs, std::string *error) {
  MOD_KIND kind = mod_kind_of(type);
  while (at < tokens.size()) {
    // A quoted token is never a keyword, even if its text spells one.
    const KeyRow *row = tokens[at].quoted ? nullptr : find_key(tokens[at].text);
    if (!row) {
      *error = "unknown attribute '" + tokens[at].text + "'";
      return false;
    }
    // For color on a G_STRING the kind is MOD_STRING, value 2, so bit 4 is tested against the mask
    // 27 and the attribute is refused.
    if (!(row->kinds & (1u << kind))) {
      *error = std::string("an object of the ") + kind_names[kind] + " kind has no " + row->word;
      return false;
    }
    if (!one_attr(row, tokens, &at, attrs, error)) return false;
  }
  if (attrs->has_spec && (attrs->has_color || attrs->has_frame || attrs->has_char)) {
    *error = "spec gives the whole value: it cannot stand with color, frame or char";
    return false;
  }
  // The table allows char for the whole box kind, but only one type of that kind shows it. Icons
  // have another kind and pass.
  if (attrs->has_char && kind == MOD_BOX && type != G_BOXCHAR) {
    *error = "only a G_BOXCHAR shows a char";
    return false;
  }
  return true;
}

bool mod_item_attrs(const std::vector<MOD_TOKEN> &tokens, size_t at, bool image, MOD_ATTRS *attrs, std::string *error) {
  while (at < tokens.size()) {
    const KeyRow *row = tokens[at].quoted ? nullptr : find_key(tokens[at].text);
    // A free image takes color and a free string length; the kinds mask is not consulted, as there
    // is no object type.
    bool fits = row && (image ? row->key == KEY_COLOR : row->key == KEY_LENGTH);
    if (!fits) {
      *error = "unknown attribute '" + tokens[at].text + "'";
      return false;
    }
    if (!one_attr(row, tokens, &at, attrs, error)) return false;
  }
  return true;
}
