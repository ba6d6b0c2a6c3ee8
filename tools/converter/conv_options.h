// The converter's command line: the option state of one run, read from the option groups
// before the first input file, and the usage text.
#pragma once
#include <cstdint>
#include <cstdio>

// Template families of -T, in the order in which the first one selected is printed.
enum {
  CONV_TPL_C,
  CONV_TPL_PASCAL,
  CONV_TPL_MODULA,
  CONV_TPL_BASIC,
  CONV_TPL_FORTRAN,
  CONV_TPL_ASSEMBLER,
  CONV_TPL_C_DATA,
  CONV_TPL_WINDOWS,
  CONV_TPL_SDL,
  CONV_TPL_XML,
  CONV_TPL_FAMILIES
};

struct CONV_OPTIONS {
  // Output flags: -O puts bits into the set masks, -n into the clear masks; a bit in both
  // ends up off.
  uint32_t set_mask;
  uint32_t clear_mask;
  uint32_t set_mask2;
  uint32_t clear_mask2;
  const char *output_path;            // -o, or null
  int merge_files;                    // -m
  int merge_languages;                // -M
  int list;                           // -l
  int remove_cicons;                  // -I
  int fix_popups;                     // -O alone
  int swap;                           // -s
  int ext_mode;                       // -e
  int force;                          // -f
  int keep_language;                  // number of -S: 0 keeps every variant, k keeps variant k
  char templates[CONV_TPL_FAMILIES];  // the last -T letter given per family, or 0
  int template_given;                 // any -T letter
};
extern CONV_OPTIONS conv_options;

// Reads the option groups of argv into conv_options. -V and -? end the program here, and
// so does a bad option (exit 2 after the usage text). Returns the index of the first input
// file (argc when there is none).
int conv_parse_options(int argc, char **argv);

// Writes the usage text to stream (the expert lines only in master mode) and exits with
// status.
[[noreturn]] void conv_usage(FILE *stream, int status);
