// Template engine: expands an output's template (a user's template file or the built-in text)
// into the current output file, with placeholders for the resource's names and counts and two
// call-backs into the generator for its data part and its name definitions.
#pragma once
#include <cstdio>

#include "resource/rsc_read_header.h"

struct RSC_DOC;
struct RSC_SIZES;
struct RSC_IMAGE;

// "%d": writes the data part of an output into the current output file; non-zero for success.
// The image is the one the output driver built (in host order), or null for outputs without.
typedef int (*TPL_DATA_FN)(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image);
// "%D": writes the name definitions of an output into the current output file; non-zero for
// success.
typedef int (*TPL_DEFS_FN)(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout);

// The version text of "%V" and of the printed help header.
extern const char tpl_version[];

// Expands a template into the current output file (opened and closed by the caller). With a
// template file name, the first file found beside the document, in the start folder, in the
// home "defaults" folder or in the program's folder is used instead of the built-in texts.
// Any argument after counts may be null; doc may be null only without a template file name.
// 1 on success, 0 when an expansion or a writer failed.
int tpl_run(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image, const char *ext, const char *head,
            const char *body, const char *file_name, TPL_DATA_FN data, TPL_DEFS_FN defs);
// Expands one text; with a null document the text is written unchanged. 1, or 0 after an
// unknown placeholder or a failing writer. An unknown placeholder is reported in the output
// itself and to the user (host_msg_warning) with the template's name and line, as the
// output itself is not kept after a failure.
int tpl_expand(const char *text, RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image, const char *ext,
               TPL_DATA_FN data, TPL_DEFS_FN defs);
// The part of a template file's text that is expanded: what follows the first "%BEGIN%" that
// starts a line (and its line end); the whole text when there is no such marker or nothing
// follows it.
const char *tpl_body_start(const char *text);
// The text (mem_alloc) of the first template file that opens in the places the engine looks,
// in their order: beside the document, the start folder, the home "defaults" folder, the
// program's folder. A file that opens but cannot be read whole ends the search: null, and the
// built-in text is used. found (a PATH_MAX_LEN buffer, may be null) gets the file's path.
char *tpl_find_template(const RSC_DOC *doc, const char *file_name, char *found = nullptr);

// Where the text of the following expansions comes from, for the report of an unknown
// placeholder. tpl_run sets it for its template file name; a caller that finds the template
// file itself sets it around its own tpl_run.
struct TPL_SOURCE {
  const char *name;  // the template file's path, or the name of the built-in template
  int builtin;       // 1 for the program's own text
  int first_line;    // the line of the file on which the expanded text starts
};
// Sets the source and returns the one set before, for the caller to put back.
TPL_SOURCE tpl_set_source(TPL_SOURCE source);
// The source of a template found as file `path` with the text `text`, whose expanded part
// starts at body (tpl_body_start), or of the built-in template `name` when path is null.
TPL_SOURCE tpl_source_of(const char *path, const char *text, const char *body, const char *name);

// How the names of "%n", "%N" and "%R" are written. With a language set, the engine follows
// the template's comments and string literals of that language: outside them a name is
// written as an identifier (characters an identifier cannot hold become '_', '_' goes in front
// of a leading digit), inside a string literal as the literal's content (escaped or quotes
// doubled), inside a comment with the comment's closing sequence broken up. TPL_LANG_NONE
// writes names as they are, line ends turned into blanks. Program-wide; returns the previous.
enum { TPL_LANG_NONE = 0, TPL_LANG_C = 1, TPL_LANG_PASCAL = 2 };
int tpl_set_language(int lang);

// The document's base name (title without ".rsc"/".rsx") in a static buffer: form 0 first
// letter upper case and the rest lower, 1 upper case, 2 lower case, anything else unchanged.
const char *tpl_base_name(const RSC_DOC *doc, int form);

// The comment header of a printed template, ending with the "%BEGIN%" marker line.
void tpl_write_help(FILE *stream, const char *description, const char *comment_start, const char *line_prefix,
                    const char *comment_end);

// The common body of every template printer: makes stream the current output file (through
// io_open_stdout for the standard output, else as the file it is), writes the help header and
// then head and body unexpanded (either may be null). 1, or 0 when a write failed. The current
// file stays open.
int tpl_print_template(FILE *stream, const char *description, const char *comment_start, const char *line_prefix,
                       const char *comment_end, const char *head, const char *body);

// Built-in template texts of the include files and data tables (placeholders unexpanded).
extern const char tpl_text_c_header[];     // "varn_h.tpl"
extern const char tpl_text_gfa[];          // "varn_lst.tpl"
extern const char tpl_text_basic[];        // "varn_bh.tpl"
extern const char tpl_text_pascal_inc[];   // "varn_pas.tpl"
extern const char tpl_text_fortran[];      // "varn_for.tpl"
extern const char tpl_text_modula_mod[];   // "varn_mod.tpl"
extern const char tpl_text_modula_def[];   // "varn_def.tpl"
extern const char tpl_text_asm_inc[];      // "varn_s.tpl"
extern const char tpl_text_c_data[];       // "varn_inc.tpl"
extern const char tpl_text_modula_data[];  // no template file

// Printers of the built-in templates for the converter's -T option: each makes stream the
// current output file, writes the help header and the built-in text unexpanded. 1 or 0.
// The XML and SDL printers (in their own modules) close the current file themselves; these
// leave closing to the caller.
int tpl_print_c_header(FILE *stream);    // -Th
int tpl_print_gfa(FILE *stream);         // -Tg
int tpl_print_basic(FILE *stream);       // -Tb
int tpl_print_pascal_inc(FILE *stream);  // -Tp
int tpl_print_fortran(FILE *stream);     // -Tf
int tpl_print_modula_mod(FILE *stream);  // -Ti
int tpl_print_modula_def(FILE *stream);  // -Td
int tpl_print_asm_inc(FILE *stream);     // -Ta
int tpl_print_c_data(FILE *stream);      // -TI
