// Multi-language texts: the in-place split into six variants and its undoing, the
// choice and the joining of variants, language numbers and codes, language names and
// the language popup tree of the dialogs.
#include "support/lang.h"

#include <cstring>

#include "support/gem_types.h"
#include "support/mem.h"
#include "support/str.h"

namespace {
struct LangCode {
  int32_t number;
  const char *code;
};

// Searched from the first row; the first row of a number gives its code.
// clang-format off
const LangCode lang_codes[] = {
    {0, "en"},     {0, "en_US"},  {6, "en_UK"},  {1, "de"},     {2, "es"},     {3, "fr"},
    {4, "it"},     {5, "nl"},     {7, "sv"},     {8, "de_CH"},  {9, "fr_CH"},  {10, "tr"},
    {11, "fi"},    {12, "nb"},    {12, "no"},    {13, "da"},    {14, "ar"},    {14, "ar_SA"},
    {15, "cs"},    {16, "hu"},    {17, "pl"},    {18, "lt"},    {19, "ru"},    {20, "et"},
    {21, "be"},    {22, "uk"},    {23, "sk"},    {24, "ro"},    {25, "bg"},    {26, "sl"},
    {27, "hr"},    {28, "sr"},    {29, "sr_ME"}, {30, "mk"},    {31, "el"},    {32, "lv"},
    {33, "he"},    {34, "af"},    {34, "af_ZA"}, {35, "pt"},    {36, "nl_BE"}, {37, "ja"},
    {38, "zh"},    {39, "ko"},    {40, "vi"},    {41, "hi"},    {41, "hi_IN"}, {42, "fa"},
    {43, "mn"},    {44, "ne"},    {45, "lo"},    {46, "km"},    {47, "id"},    {48, "bn"},
    {48, "bn_BD"}, {-1, nullptr},
};
// clang-format on

struct LangName {
  int written_in;
  int named;
  const char *name;  // Atari character set
};

// The names of the six languages in each of the six, grouped by the language they are
// written in. Accented letters are Atari bytes: \x82 e-acute, \x87 c-cedilla,
// \x94 o-umlaut, \xA0 a-acute, \xA4 n-tilde.
// clang-format off
const LangName lang_names[] = {
    {0, 0, "English (US)"},  {0, 1, "German"},     {0, 2, "Spanish"},
    {0, 3, "French"},        {0, 4, "Italian"},    {0, 5, "Dutch"},
    {1, 0, "Englisch (US)"}, {1, 1, "Deutsch"},    {1, 2, "Spanisch"},
    {1, 3, "Franz\x94sisch"}, {1, 4, "Italienisch"}, {1, 5, "Holl\x84ndisch"},
    {2, 0, "Ingl\x82s (US)"}, {2, 1, "Alem\xA0n"}, {2, 2, "Espa\xA4ol"},
    {2, 3, "Franc\x82s"},    {2, 4, "Italiano"},   {2, 5, "Holand\x82s"},
    {3, 0, "Anglais (US)"},  {3, 1, "Allemand"},   {3, 2, "Espagnol"},
    {3, 3, "Fran\x87" "ais"}, {3, 4, "Italien"},   {3, 5, "N\x82" "erlandais"},
    {4, 0, "Inglese (US)"},  {4, 1, "Tedesco"},    {4, 2, "Spagnolo"},
    {4, 3, "Francese"},      {4, 4, "Italiano"},   {4, 5, "Olandese"},
    {5, 0, "Engels (US)"},   {5, 1, "Duits"},      {5, 2, "Spaans"},
    {5, 3, "Frans"},         {5, 4, "Italiaans"},  {5, 5, "Nederlands"},
    {-1, -1, nullptr},
};
// clang-format on

char popup_title[] = "Language";

// A code of a ';'-separated list is read up to this many characters.
constexpr size_t kCodeMax = 7;

// Bit 15 of ob_flags marks a popup item that owns its text.
constexpr uint16_t kOwnsText = 0x8000;

void console_cell(int16_t *width, int16_t *height) {
  if (width) *width = 8;
  if (height) *height = 16;
}

LANG_CELL_FN cell_hook = console_cell;

// Copies the next code of list into code (at most kCodeMax characters) and returns
// the position after its ';', or null after the last code.
const char *next_code(const char *list, char code[kCodeMax + 1]) {
  size_t n = 0;
  const char *p = list;
  while (*p && *p != ';') {
    if (n < kCodeMax) code[n++] = *p;
    p++;
  }
  code[n] = '\0';
  return *p == ';' ? p + 1 : nullptr;
}

int find_in_list(int number, const char *list) {
  char code[kCodeMax + 1];
  int position = 0;
  for (const char *p = list; p; position++) {
    p = next_code(p, code);
    if (lang_number_of(code) == number) return position;
  }
  return -1;
}

const char *name_of(int written_in, int named) {
  for (const LangName *row = lang_names; row->name; row++)
    if (row->written_in == written_in && row->named == named) return row->name;
  return nullptr;
}
}  // namespace

int lang_split(LANG_PARTS *parts, char *text) {
  for (LANG_PART &slot : parts->part) {
    slot.text = text;
    slot.sep = nullptr;
  }
  if (*text == '\0') return 0;
  int empty = 0;
  int found = 0;
  char *p = text;
  while (found < LANG_VARIANTS) {
    LANG_PART &slot = parts->part[found++];
    if (*p == '\n') {
      slot.text = text;  // an empty variant stands for the first one
      empty = 1;
    } else {
      slot.text = p;
    }
    char *end = std::strchr(p, '\n');
    if (!end) break;
    *end = '\0';
    slot.sep = end;
    p = end + 1;
    if (*p == '\0') {
      // A line feed that ends the text is not restored by lang_unsplit: the text
      // loses it, as the stored texts always have.
      slot.sep = nullptr;
      break;
    }
  }
  // More than six variants: the sixth ends at its separator and keeps it, so that
  // lang_unsplit gives the text back whole; nothing goes beyond the sixth slot.
  return empty;
}

void lang_unsplit(LANG_PARTS *parts) {
  for (LANG_PART &slot : parts->part)
    if (slot.sep) *slot.sep = '\n';
}

char *lang_pick_dup(const char *text, int n) {
  if (!text) return nullptr;
  if (n < 0 || n >= LANG_VARIANTS) n = 0;
  // Working on a copy leaves the caller's text exactly as it was, its trailing line
  // feed included.
  char *copy = str_dup(text);
  if (!copy) return nullptr;
  LANG_PARTS parts;
  lang_split(&parts, copy);
  const char *variant = parts.part[n].text;
  std::memmove(copy, variant, std::strlen(variant) + 1);
  return copy;
}

int lang_variant_length(const char *text, int n) {
  char *variant = lang_pick_dup(text, n);
  int length = variant ? static_cast<int>(std::strlen(variant)) : 0;
  mem_free(variant);
  return length;
}

char *lang_join(LANG_PARTS *parts) {
  char *slots[LANG_VARIANTS];
  for (int i = 0; i < LANG_VARIANTS; i++) slots[i] = parts->part[i].text;
  char *first = slots[0];
  if (!first) return nullptr;
  for (int i = 1; i < LANG_VARIANTS; i++)
    if (slots[i] && slots[i] != first && std::strcmp(slots[i], first) == 0) slots[i][0] = '\0';
  int count = 1;
  for (int i = LANG_VARIANTS - 1; i >= 1; i--)
    if (slots[i] && slots[i] != first && slots[i][0] != '\0') {
      count = i + 1;
      break;
    }
  if (first[0] == '\0' && count > 1) {
    slots[0] = slots[count - 1];
    slots[count - 1] = nullptr;
    count--;
  }
  size_t total = 0;
  for (int i = 0; i < count; i++)
    if (slots[i]) total += std::strlen(slots[i]) + 1;
  if (total == 0) total = 1;
  if (total > 2147483647u) {
    mem_fail(-1);
    return nullptr;
  }
  char *result = static_cast<char *>(mem_alloc(static_cast<int32_t>(total)));
  if (!result) return nullptr;
  char *out = result;
  for (int i = 0; i < count; i++) {
    if (!slots[i]) continue;
    size_t len = std::strlen(slots[i]);
    std::memcpy(out, slots[i], len);
    out += len;
    *out++ = '\n';
  }
  if (out > result) out--;
  *out = '\0';
  return result;
}

const char *lang_code_of(int number) {
  if (number == 0) return "en";
  for (const LangCode *row = lang_codes + 1; row->code; row++)
    if (row->number == number) return row->code;
  return "en";
}

int lang_number_of(const char *code) {
  if (!code) return -1;
  for (const LangCode *row = lang_codes; row->code; row++)
    if (str_icmp(row->code, code) == 0) return row->number;
  for (const LangCode *row = lang_codes; row->code; row++)
    if (str_nicmp(row->code, code, std::strlen(row->code)) == 0) return row->number;
  return -1;
}

int lang_index_in_list(int number, const char *list) {
  if (!list) return -1;
  int position = find_in_list(number, list);
  if (position >= 0) return position;
  const char *code = lang_code_of(number);
  if (std::strlen(code) <= 2) return -1;
  char base[3] = {code[0], code[1], '\0'};
  return find_in_list(lang_number_of(base), list);
}

OBJECT *lang_popup_build(const char *list, int language, int width) {
  if (!list) list = "";
  int n = 0;
  if (*list) {
    n = 1;
    for (const char *p = list; *p; p++)
      if (*p == ';') n++;
  }
  // An object tree holds at most 32767 objects, so a hostile list is refused.
  if (n > 32766) return nullptr;
  int16_t cell_w = 8, cell_h = 16;
  cell_hook(&cell_w, &cell_h);
  OBJECT *tree = static_cast<OBJECT *>(mem_calloc(static_cast<int32_t>(sizeof(OBJECT) * (n + 1))));
  if (!tree) return nullptr;
  OBJECT &root = tree[0];
  root.ob_next = NIL;
  root.ob_head = n > 0 ? 1 : NIL;
  root.ob_tail = n > 0 ? static_cast<int16_t>(n) : NIL;
  root.ob_type = static_cast<uint16_t>((99 << 8) | G_BUTTON);
  root.ob_flags = n > 0 ? 0 : LASTOB;
  root.ob_state = SHADOWED;
  root.ob_spec.free_string = popup_title;
  root.ob_width = static_cast<int16_t>(width);
  root.ob_height = static_cast<int16_t>(n * cell_h);
  bool group_exists = name_of(language, 0) != nullptr;
  const char *p = list;
  for (int i = 1; i <= n; i++) {
    char code[kCodeMax + 1];
    p = next_code(p, code);
    OBJECT &item = tree[i];
    item.ob_next = static_cast<int16_t>(i < n ? i + 1 : 0);
    item.ob_head = NIL;
    item.ob_tail = NIL;
    item.ob_type = G_BUTTON;
    item.ob_flags = i < n ? 0 : LASTOB;
    item.ob_y = static_cast<int16_t>((i - 1) * cell_h);
    item.ob_width = static_cast<int16_t>(width);
    item.ob_height = cell_h;
    int number = lang_number_of(code);
    if (number < 0) number = 0;
    const char *name = nullptr;
    if (number < LANG_VARIANTS) {
      if (group_exists) name = name_of(language, number);
      if (!name) name = name_of(0, number);
    }
    if (name) {
      item.ob_spec.free_string = const_cast<char *>(name);
      continue;
    }
    char *own = str_dup(code);
    if (!own) {
      // The items after this one are not laid out yet, so only those before it are
      // freed here.
      for (int j = 1; j < i; j++)
        if (tree[j].ob_flags & kOwnsText) mem_free(tree[j].ob_spec.free_string);
      mem_free(tree);
      return nullptr;
    }
    item.ob_spec.free_string = own;
    item.ob_flags |= kOwnsText;
  }
  return tree;
}

void lang_popup_free(OBJECT *tree) {
  if (!tree) return;
  if (tree[0].ob_head != NIL)
    for (int i = 1;; i++) {
      if (tree[i].ob_flags & kOwnsText) mem_free(tree[i].ob_spec.free_string);
      if (tree[i].ob_flags & LASTOB) break;
    }
  mem_free(tree);
}

LANG_CELL_FN lang_set_cell_hook(LANG_CELL_FN hook) {
  LANG_CELL_FN previous = cell_hook;
  cell_hook = hook ? hook : console_cell;
  return previous;
}
