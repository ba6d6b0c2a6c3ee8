// Built-in templates of the include files and data tables, the help header of a printed
// template, and the printers of the converter's -T option.
#include <cstdio>
#include <cstring>

#include "output/tpl.h"
#include "resource/outfile.h"

// Holds the built-in template texts as plain strings and prints them with a help header in front.
// Each tpl_print_ function hands its own PRINTER row to print(), which calls tpl_print_template:
// first the help as a comment in the target language, then the "%BEGIN%" line, then the text with
// its placeholders still in it. The texts are only data here; "%n", "%D" and the rest get their
// values when tpl_run expands a text. A placeholder is one letter after '%', so "%n_rsc_load" is
// the name followed directly by "_rsc_load".
const char tpl_text_c_header[] =
    "/*\n"
    " * resource set indices for %n\n"
    " *\n"
    " * created by VARN %V\n"
    " */\n"
    "\n"
    "/*\n"
    " * Number of Strings:        %s\n"
    " * Number of Bitblks:        %B\n"
    " * Number of Iconblks:       %I\n"
    " * Number of Color Iconblks: %C\n"
    " * Number of Color Icons:    %c\n"
    " * Number of Tedinfos:       %t\n"
    " * Number of Free Strings:   %S\n"
    " * Number of Free Images:    %F\n"
    " * Number of Objects:        %O\n"
    " * Number of Trees:          %T\n"
    " * Number of Userblks:       %U\n"
    " * Number of Images:         %i\n"
    " * Total file size:          %f\n"
    " */\n"
    "\n"
    "#undef RSC_NAME\n"
    "#define RSC_NAME \"%n\"\n"
    "#undef RSC_ID\n"
    "#ifdef %n\n"
    "#define RSC_ID %n\n"
    "#else\n"
    "#define RSC_ID 0\n"
    "#endif\n"
    "\n"
    "#if !defined(RSC_STATIC_FILE) || !RSC_STATIC_FILE\n"
    "#define NUM_STRINGS %s\n"
    "#define NUM_FRSTR %S\n"
    "#define NUM_UD %U\n"
    "#define NUM_IMAGES %i\n"
    "#define NUM_BB %B\n"
    "#define NUM_FRIMG %F\n"
    "#define NUM_IB %I\n"
    "#define NUM_CIB %C\n"
    "#define NUM_TI %t\n"
    "#define NUM_OBS %O\n"
    "#define NUM_TREE %T\n"
    "#endif\n"
    "\n"
    "\n"
    "%D\n"
    "\n"
    "\n"
    "#ifdef __STDC__\n"
    "#ifndef _WORD\n"
    "#  ifdef WORD\n"
    "#    define _WORD WORD\n"
    "#  else\n"
    "#    define _WORD short\n"
    "#  endif\n"
    "#endif\n"
    "extern _WORD %n_rsc_load(void);\n"
    "extern _WORD %n_rsc_gaddr(_WORD type, _WORD idx, void *gaddr);\n"
    "extern _WORD %n_rsc_free(void);\n"
    "#endif\n";

// Nothing follows "%D", not even a line end, so the writer of the definitions has to end its own
// last line. The BASIC, Pascal, Fortran and assembler texts end the same way.
const char tpl_text_gfa[] =
    "'\n"
    "' resource set indices for %n\n"
    "'\n"
    "' created by VARN %V\n"
    "'\n"
    "%D";

const char tpl_text_basic[] =
    "REM\n"
    "REM resource set indices for %n\n"
    "REM\n"
    "REM created by VARN %V\n"
    "REM\n"
    "%D";

// "CONST" opens the section that the definitions from "%D" continue, so that writer must give
// Pascal constant declarations without a heading of their own.
const char tpl_text_pascal_inc[] =
    "(*\n"
    " * resource set indices for %n\n"
    " *\n"
    " * created by VARN %V\n"
    " *)\n"
    "\n"
    "CONST\n"
    "%D";

const char tpl_text_fortran[] =
    "c\n"
    "c     resource set indices for %n\n"
    "c\n"
    "c     created by VARN %V\n"
    "c\n"
    "%D";

// Has neither "%D" nor "%d": the implementation module is an empty shell around the name. "%R"
// stands at both ends because Modula wants the same module name after MODULE and after END.
const char tpl_text_modula_mod[] =
    "(*\n"
    " * resource set indices for %n\n"
    " *\n"
    " * created by VARN %V\n"
    " *)\n"
    "\n"
    "IMPLEMENTATION MODULE %R;\n"
    "\n"
    "BEGIN\n"
    "END %R.\n";

// "%D" stands here twice, so the definitions call-back runs twice in one expansion: first for the
// export list, which the ";" behind it ends, then for the constants. A writer for this text has to
// produce a different form each time.
const char tpl_text_modula_def[] =
    "(*\n"
    " * resource set indices for %n\n"
    " *\n"
    " * created by VARN %V\n"
    " *)\n"
    "\n"
    "DEFINITION MODULE %R;\n"
    "\n"
    "EXPORT QUALIFIED\n"
    "%D;\n"
    "\n"
    "CONST\n"
    "%D\n"
    "END %R.\n";

const char tpl_text_asm_inc[] =
    ";\n"
    "; resource set indices for %n\n"
    ";\n"
    "; created by VARN %V\n"
    ";\n"
    "%D";

const char tpl_text_c_data[] =
    "/*\n"
    " * resource C data table output of %n\n"
    " *\n"
    " * created by VARN %V\n"
    " */\n"
    "\n"
    "%d\n"
    "\n"
    "\n";

const char tpl_text_modula_data[] =
    "(*\n"
    " * resource modula data table output of %n\n"
    " *\n"
    " * created by VARN %V\n"
    " *)\n"
    "\n"
    "%d\n"
    "\n"
    "\n";

namespace {

// The placeholder help of a printed template, one line each.
const char *const HELP_LINES[] = {
    "VARN version 2.14 08.02.2015",
    "",
    "%N will be replaced by the RSC filename (without path)",
    "%n will be replaced by the RSC filename",
    "   (in lowercase and without .rsc extension)",
    "%R will be replaced by the RSC filename",
    "   (according to namerules and without .rsc extension)",
    "%h will be replaced by the extension of include files",
    "%d marks the place where the actual data is written",
    "%D will output the definitons of the object names",
    "",
    "%s: Number of all strings",
    "%S: Number of free strings",
    "%U: Number of USERDEFs",
    "%i: Number of all images",
    "%B: Number of BITBLKs",
    "%F: Number of free images",
    "%I: Number of ICONBLKs",
    "%C: Number of CICONBLKs",
    "%c: Number of CICONs",
    "%t: Number of TEDINFOs",
    "%O: Number of OBJECTs",
    "%T: Number of TREEs",
    "%%: the '%'-character",
    "",
    "The first line of output is after %BEGIN%",
};

// One printer of the -T table.
struct PRINTER {
  // One or more lines separated by '\n'; tpl_write_help puts the prefix before each.
  const char *description;
  // Written alone on the first line, so in a language without block comments it must be a full
  // comment line itself.
  const char *comment_start;
  // Starts each help line, including the empty ones.
  const char *line_prefix;
  const char *comment_end;
  // The built-in text that is printed unexpanded after the help.
  const char *text;
};

const PRINTER C_HEADER = {"Template file for C include files\n", "/*", " * ", " */", tpl_text_c_header};
// GFA-Basic, BASIC, Fortran and assembler comments end with the line, so here the prefix has to
// carry the comment mark. In the C, Pascal and Modula rows the comment runs from start to end, and
// the prefix is only layout.
const PRINTER GFA = {"Template file for GFA-Basic include files\n", "'", "' ", "'", tpl_text_gfa};
const PRINTER BASIC = {"Template file for Basic include files\n", "REM", "REM ", "REM", tpl_text_basic};
const PRINTER PASCAL_INC = {"Template file for Pascal include files\n", "(*", " * ", " *)", tpl_text_pascal_inc};
const PRINTER FORTRAN = {"Template file for fortran include files\n", "c", "c     ", "c", tpl_text_fortran};
const PRINTER MODULA_MOD = {"Template file for Modula IMPLEMENTATION Module\n", "(*", " * ", " *)",
                            tpl_text_modula_mod};
const PRINTER MODULA_DEF = {"Template file for Modula DEFINITION Module\n", "(*", " * ", " *)", tpl_text_modula_def};
const PRINTER ASM_INC = {"Template file for assembler include files\n", ";", "; ", ";", tpl_text_asm_inc};
const PRINTER C_DATA = {"Template file for C data files\n", "/*", " * ", " */", tpl_text_c_data};

// The whole text goes in as head and the body stays null; only templates stored in two parts need
// both.
int print(FILE *stream, const PRINTER &p) {
  return tpl_print_template(stream, p.description, p.comment_start, p.line_prefix, p.comment_end, p.text, nullptr);
}

}  // namespace

void tpl_write_help(FILE *stream, const char *description, const char *comment_start, const char *line_prefix,
                    const char *comment_end) {
  std::fprintf(stream, "%s\n", comment_start);
  // Splits the description at its line ends. "ab\ncd" gives "ab" and then "cd"; a final '\n' adds
  // no empty line, because the loop stops at the terminator behind it. A null or empty description
  // writes nothing.
  for (const char *line = description; line && *line;) {
    const char *end = std::strchr(line, '\n');
    size_t n = end ? static_cast<size_t>(end - line) : std::strlen(line);
    std::fprintf(stream, "%s%.*s\n", line_prefix, static_cast<int>(n), line);
    line += n + (end ? 1 : 0);
  }
  std::fprintf(stream, "%s\n", line_prefix);
  // The help lines are full of '%', so they are passed as arguments and not as the format.
  for (const char *line : HELP_LINES) std::fprintf(stream, "%s%s\n", line_prefix, line);
  std::fputs(comment_end, stream);
  // The marker must start a line, or tpl_body_start does not find it. The help mentions "%BEGIN%"
  // too, but in the middle of a line, so it is not taken for the marker.
  std::fputs("\n\n%BEGIN%\n", stream);
}

int tpl_print_template(FILE *stream, const char *description, const char *comment_start, const char *line_prefix,
                       const char *comment_end, const char *head, const char *body) {
  // A null stream fails before anything is opened or written.
  if (!stream) return 0;
  if (stream == stdout) io_open_stdout();
  tpl_write_help(stream, description, comment_start, line_prefix, comment_end);
  // The texts go out as stored, placeholders unexpanded, so that the printed template
  // saved as its file gives what the built-in text gives.
  if (head) std::fputs(head, stream);
  if (body) std::fputs(body, stream);
  // The error flag of a stream stays set once a write has failed, so this one test covers the help
  // and both texts.
  return std::ferror(stream) ? 0 : 1;
}

int tpl_print_c_header(FILE *stream) { return print(stream, C_HEADER); }
int tpl_print_gfa(FILE *stream) { return print(stream, GFA); }
int tpl_print_basic(FILE *stream) { return print(stream, BASIC); }
int tpl_print_pascal_inc(FILE *stream) { return print(stream, PASCAL_INC); }
int tpl_print_fortran(FILE *stream) { return print(stream, FORTRAN); }
int tpl_print_modula_mod(FILE *stream) { return print(stream, MODULA_MOD); }
int tpl_print_modula_def(FILE *stream) { return print(stream, MODULA_DEF); }
int tpl_print_asm_inc(FILE *stream) { return print(stream, ASM_INC); }
int tpl_print_c_data(FILE *stream) { return print(stream, C_DATA); }
