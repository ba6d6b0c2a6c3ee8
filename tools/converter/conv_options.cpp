// The converter's command line: option letters and what they switch, as tables, and the
// usage text line by line.
#include "tools/converter/conv_options.h"

#include <cstdlib>
#include <cstring>

#include "resource/doc.h"
#include "support/log.h"
#include "tools/converter/con_host.h"
#include "tools/converter/conv_templates.h"

// Turns argv into the one global conv_options that the converter's other code reads.
// conv_parse_options walks the option groups letter by letter and sets plain switches itself; the
// rest of an -O or -n group goes to switch_outputs and the rest of a -T group to select_templates.
// The defaults are the zeros of static storage, and a second parse would add to what the first one
// left. A bad option ends the process through conv_usage, so a return from the parser means that
// the groups were accepted.
CONV_OPTIONS conv_options;

namespace {

// An output letter of -O and -n: the bit it stands for in the first or second flag word, and
// the bit -O clears with it (the other form of a pair that cannot be written together).
struct OUTPUT_LETTER {
  char letter;
  // 0 selects set_mask and clear_mask, 1 selects set_mask2 and clear_mask2.
  int second_word;
  uint32_t bit;
  // Goes into the clear mask of the same word as bit, so both forms of a pair must live in one
  // flag word.
  uint32_t also_clears;
};

// clang-format off
const OUTPUT_LETTER output_letters[] = {
    {'h', 0, OUT_CHEADER, 0},
    {'p', 0, OUT_PASCAL, 0},
    {'g', 0, OUT_GFA, 0},
    {'c', 0, OUT_CSOURCE1, OUT_CSOURCE2},
    {'a', 0, OUT_ASS, OUT_ASOURCE},
    {'A', 0, OUT_ASOURCE, OUT_ASS},
    {'C', 0, OUT_CSOURCE2, OUT_CSOURCE1},
    {'b', 0, OUT_BASIC, 0},
    {'i', 0, OUT_HRD, 0},
    {'P', 0, OUT_PSOURCE, 0},
    {'R', 0, OUT_RSC, 0},
    {'w', 0, OUT_RCSOURCE, 0},
    {'X', 0, OUT_RSX, 0},
    {'M', 0, OUT_RSM, 0},
    {'S', 1, OUT2_SDL, 0},
    {'E', 1, OUT2_EXTERNAL, 0},
    {'x', 1, OUT2_XML, 0},
};
// clang-format on

const OUTPUT_LETTER *find_output_letter(char letter) {
  // The match is case-sensitive: 'c' and 'C' are different outputs.
  for (const OUTPUT_LETTER &row : output_letters)
    if (row.letter == letter) return &row;
  return nullptr;
}

// One line of the usage text; expert lines are shown only in master mode.
struct USAGE_LINE {
  int expert;
  const char *text;
};

// The parser does not consult this table, so a new option needs a line here as well as a case in
// conv_parse_options. Each text carries its own newline because fputs adds none.
const USAGE_LINE usage_lines[] = {
    {0, "options:\n"},
    {0, "   -o <outputfile>  set output file name\n"},
    {0, "   -Oh              create C-Header file\n"},
    {0, "   -Oc              create C-Source file (old version)\n"},
    {0, "   -OC              create C-Source file (new version)\n"},
    {0, "   -Op              create Pascal include file\n"},
    {0, "   -OP              create Pascal source file\n"},
    {0, "   -Ow              create Windows RC file\n"},
    {0, "   -Ox              create XML file\n"},
    {1, "   -OX              create RSX file\n"},
    {0, "   -OR              create RSC file\n"},
    {0, "   -l               list RSC file\n"},
    {0, "   -n[hcCpPbgwXR]   suppress generating file types\n"},
    {0, "   -f               force overwriting of existing files\n"},
    {0, "   -I               remove color-icons\n"},
    {0, "   -s               swap file\n"},
    {1, "   -e               change external objects mode\n"},
    {0, "   -m               merge files to single output file\n"},
    {0, "   -M               merge languages of input files\n"},
    {0, "   -S               strip all but first language\n"},
    {0, "   -O               fix popup flags\n"},
    {0, "   -Th              print default c header file\n"},
    {0, "   -Tc              print default c1 source file\n"},
    {0, "   -TC              print default c2 source file\n"},
    {0, "   -Td              print default modula definition file\n"},
    {0, "   -Ti              print default modula implementation file\n"},
    {0, "   -TI              print constant data array file\n"},
    {0, "   -Tb              print default basic file\n"},
    {0, "   -Tf              print default fortran file\n"},
    {0, "   -Tg              print default gfa file\n"},
    {0, "   -Ta              print default assembler header\n"},
    {0, "   -TA              print default assembler source\n"},
    {0, "   -Tp              print default pascal header file\n"},
    {0, "   -TP              print default pascal source file\n"},
    {0, "   -Tw              print default windows rh file\n"},
    {0, "   -TW              print default windows rc file\n"},
    {0, "   -Tx              print default xml file\n"},
    {0, "   -V               print version and exit\n"},
};

const char kVersion[] = "2.14";
const char kVersionDate[] = "08.02.2015";

// Callers rely on this not returning: select_templates would otherwise index its array with -1.
[[noreturn]] void unknown_option(char letter) {
  std::fprintf(stderr, "%s: unknown option '%c'\n", CON_PROGRAM_NAME, letter);
  conv_usage(stderr, 2);
}

// The letters after -O or -n switch outputs on or off; other letters pass without a word.
void switch_outputs(const char *letters, int on) {
  for (; *letters; letters++) {
    const OUTPUT_LETTER *row = find_output_letter(*letters);
    if (!row) continue;
    // References, so that the |= below changes the global masks. Bits are only added to them, so
    // -Oh -nh and -nh -Oh leave the same state.
    uint32_t &set = row->second_word ? conv_options.set_mask2 : conv_options.set_mask;
    uint32_t &clear = row->second_word ? conv_options.clear_mask2 : conv_options.clear_mask;
    if (on) {
      set |= row->bit;
      clear |= row->also_clears;
    } else {
      // also_clears is left alone here: -nc turns off OUT_CSOURCE1 and does not touch
      // OUT_CSOURCE2.
      clear |= row->bit;
    }
  }
}

void select_templates(const char *letters) {
  for (; *letters; letters++) {
    int family = conv_template_family(*letters);
    if (family < 0) unknown_option(*letters);
    // One slot per family, so a later letter replaces an earlier one: -Thc leaves 'c' in the
    // CONV_TPL_C slot.
    conv_options.templates[family] = *letters;
    conv_options.template_given = 1;
  }
}

}  // namespace

void conv_usage(FILE *stream, int status) {
  std::fprintf(stream, "usage: %s [<options>] <input-file>\n", CON_PROGRAM_NAME);
  for (const USAGE_LINE &line : usage_lines)
    if (!line.expert || master_mode) std::fputs(line.text, stream);
  std::fflush(stream);
  std::exit(status);
}

int conv_parse_options(int argc, char **argv) {
  int i = 1;
  // Stops at the first argument without a dash, so in "-f a.rsc -l" the result is 2 and -l is not
  // read as an option. A lone "-" is an empty group and is skipped.
  for (; i < argc && argv[i][0] == '-'; i++) {
    const char *group = argv[i];
    for (const char *p = group + 1; *p; p++) {
      switch (*p) {
        case 'o':
          // The letters after 'o' in this group still count; the path is the next
          // argument.
          if (i + 1 >= argc) {
            std::fprintf(stderr, "%s: option 'o' needs an argument\n", CON_PROGRAM_NAME);
            conv_usage(stderr, 2);
          }
          // Advancing i keeps the outer loop from taking the path for a group, while p still walks
          // the old one: "-of out in" stores out, then sets force, and returns 3. The pointer
          // refers to argv itself, with no copy made.
          conv_options.output_path = argv[++i];
          break;
        case 'O':
          // Only an O that ends its group means the popup fix; in -Of the f is taken as an output
          // letter, matches no row and does not set force.
          if (p[1] == 0)
            conv_options.fix_popups = 1;
          else
            switch_outputs(p + 1, 1);
          // Moves p to the last letter of the group so that the loop's p++ lands on the
          // terminator: for -Ohc the length from O is 3, p moves by 2 to 'c'.
          p += std::strlen(p) - 1;
          break;
        case 'n':
          switch_outputs(p + 1, 0);
          p += std::strlen(p) - 1;
          break;
        case 'T':
          select_templates(p + 1);
          p += std::strlen(p) - 1;
          break;
        case 'f': conv_options.force = 1; break;
        case 'I': conv_options.remove_cicons = 1; break;
        case 's': conv_options.swap = 1; break;
        case 'e': conv_options.ext_mode = 1; break;
        case 'm': conv_options.merge_files = 1; break;
        case 'M': conv_options.merge_languages = 1; break;
        // Counted rather than set, so -SS and -S -S both give 2.
        case 'S': conv_options.keep_language++; break;
        case 'l': conv_options.list = 1; break;
        case 'v': conv_options.set_mask |= OUT_VERBOSE; break;
        case 'V':
          std::printf("%s %s %s\n", CON_PROGRAM_NAME, kVersion, kVersionDate);
          std::fflush(stdout);
          std::exit(0);
        // Requested help goes to standard output with status 0, unlike the error paths. No break
        // is needed, as conv_usage does not return.
        case '?': conv_usage(stdout, 0);
        default: unknown_option(*p);
      }
    }
  }
  return i;
}
