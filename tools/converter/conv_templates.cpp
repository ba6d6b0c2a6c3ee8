// The built-in templates of -T: each letter, the family it belongs to (within a family the
// last letter given wins) and the printer of its built-in text.
#include "tools/converter/conv_templates.h"

#include <cstdio>
#include <cstring>

#include "output/asm_tpl.h"
#include "output/csrc1.h"
#include "output/csrc2.h"
#include "output/pascal.h"
#include "output/rc.h"
#include "output/sdl.h"
#include "output/tpl.h"
#include "output/xml.h"
#include "resource/outfile.h"
#include "tools/converter/con_host.h"
#include "tools/converter/conv_options.h"

namespace {

// Writes a built-in template with its help header to the stream, which it makes the
// output layer's current file; 1, or 0 when a write failed.
typedef int (*TEMPLATE_PRINTER)(FILE *stream);

struct TEMPLATE_LETTER {
  char letter;
  int family;
  TEMPLATE_PRINTER print;
};

const TEMPLATE_LETTER template_letters[] = {
    {'h', CONV_TPL_C, tpl_print_c_header},        {'c', CONV_TPL_C, tpl_print_csrc1},
    {'C', CONV_TPL_C, tpl_print_csrc2},           {'p', CONV_TPL_PASCAL, tpl_print_pascal_inc},
    {'P', CONV_TPL_PASCAL, tpl_print_pascal},     {'d', CONV_TPL_MODULA, tpl_print_modula_def},
    {'i', CONV_TPL_MODULA, tpl_print_modula_mod}, {'b', CONV_TPL_BASIC, tpl_print_basic},
    {'g', CONV_TPL_BASIC, tpl_print_gfa},         {'f', CONV_TPL_FORTRAN, tpl_print_fortran},
    {'a', CONV_TPL_ASSEMBLER, tpl_print_asm_inc}, {'A', CONV_TPL_ASSEMBLER, tpl_print_asm},
    {'I', CONV_TPL_C_DATA, tpl_print_c_data},     {'w', CONV_TPL_WINDOWS, tpl_print_rh},
    {'W', CONV_TPL_WINDOWS, tpl_print_rc},        {'S', CONV_TPL_SDL, tpl_print_sdl},
    {'x', CONV_TPL_XML, tpl_print_xml},
};

const TEMPLATE_LETTER *find_letter(int letter) {
  for (const TEMPLATE_LETTER &row : template_letters)
    if (row.letter == letter) return &row;
  return nullptr;
}

}  // namespace

int conv_template_family(int letter) {
  const TEMPLATE_LETTER *row = find_letter(letter);
  return row ? row->family : -1;
}

int conv_print_templates(void) {
  const TEMPLATE_LETTER *row = nullptr;
  for (int family = 0; family < CONV_TPL_FAMILIES && !row; family++)
    if (conv_options.templates[family]) row = find_letter(conv_options.templates[family]);
  if (!row) return 0;

  const char *path = conv_options.output_path;
  int to_stdout = !path || std::strcmp(path, "-") == 0;
  FILE *stream = stdout;
  if (!to_stdout) {
    stream = std::fopen(path, "w");
    if (!stream) {
      std::fprintf(stderr, "%s: can't create `%s'\n", CON_PROGRAM_NAME, path);
      return 1;
    }
  }
  const char *where = to_stdout ? "standard output" : path;
  int ok = row->print(stream);
  // A printer makes the standard output the output layer's current file (the XML and SDL
  // printers end it themselves); closing it there flushes it and leaves it open. A file of
  // -o is written as the stream it is and closed here.
  int closed = 0;
  if (io_file()) {
    closed = io_file() == stream && !to_stdout;
    ok = io_close(ok) && ok;
  }
  if (!to_stdout && !closed) ok = std::fclose(stream) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "%s: FATAL: error writing %s\n", CON_PROGRAM_NAME, where);
    return 1;
  }
  return 0;
}
