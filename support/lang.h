// Multi-language texts: one string holds up to six variants separated by "\n" (English,
// German, Spanish, French, Italian, Dutch); an empty or missing variant means the first.
#pragma once

#include <cstdint>

struct OBJECT;

enum { LANG_VARIANTS = 6 };

// One variant of a split text: where it starts and where its "\n" was replaced by NUL.
struct LANG_PART {
  char *text;
  char *sep;  // null when no separator was replaced
};

// The in-place split of a text into its six variant slots; owns nothing.
struct LANG_PARTS {
  LANG_PART part[LANG_VARIANTS];
};

// Splits text (not null) in place; 1 when at least one variant was empty, else 0.
int lang_split(LANG_PARTS *parts, char *text);
// Writes "\n" back at every recorded separator.
void lang_unsplit(LANG_PARTS *parts);
// A heap copy of variant n (0 to 5), or of the first when it is empty or missing; the
// text itself is never changed. Null when memory is exhausted.
char *lang_pick_dup(const char *text, int n);
// The length of variant n as lang_pick_dup gives it (0 for a null text).
int lang_variant_length(const char *text, int n);
// Joins the six variant texts (all non-null) into a new heap text; may empty duplicates
// in place. Null when memory is exhausted.
char *lang_join(LANG_PARTS *parts);

// Language numbers 0 to 48 and their codes ("en", "de", "en_UK", ...).
const char *lang_code_of(int number);
int lang_number_of(const char *code);
// Position of a language in a ';'-separated list of codes, or -1.
int lang_index_in_list(int number, const char *list);

// The language popup tree for a ';'-separated list of codes, names written in language;
// null when memory is exhausted. Free it with lang_popup_free (null allowed).
OBJECT *lang_popup_build(const char *list, int language, int width);
void lang_popup_free(OBJECT *tree);

// The character cell the popup is laid out in; the window system installs its own
// (the console default is 8 by 16). Returns the previous function.
typedef void (*LANG_CELL_FN)(int16_t *width, int16_t *height);
LANG_CELL_FN lang_set_cell_hook(LANG_CELL_FN hook);
