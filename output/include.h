// Include files: the definitions writers that give program sources the numbers of a resource's
// trees, objects, strings and images under their names, one per language, each the "%D" of
// its include template and handed to the source generators of C, Pascal and assembler.
#pragma once

#include "resource/rsc_read_header.h"

struct RSC_DOC;
struct RSC_ENTRY;
struct RSC_SIZES;
struct OBJ_NODE;
typedef char COMMENT_LIST;

// The languages of the include files (what characters their identifiers and comments take).
enum { INC_LANG_C = 0, INC_LANG_PASCAL, INC_LANG_ASM, INC_LANG_MODULA, INC_LANG_FORTRAN, INC_LANG_BASIC, INC_LANG_GFA };

// The formats of one language; the writers' table is data of this type.
struct INC_FORMAT {
  int lang;                    // INC_LANG_*
  const char *name_line;       // printf format with "%-*s" (name in the name length) and the number
  const char *comment;         // "%s": one comment line
  const char *object_comment;  // "%s" type name, "%s" tree name
  const char *line_end;
  int modula_export;  // the Modula-2 writer: export list first, constant part after
};

// The definitions writers (TPL_DEFS_FN). Always 1.
int inc_defs_c(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout);
int inc_defs_pascal(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout);
int inc_defs_asm(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout);
int inc_defs_modula(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout);
int inc_defs_fortran(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout);
int inc_defs_basic(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout);
int inc_defs_gfa(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout);

// The formats of a language (INC_LANG_*); null for an unknown one.
const INC_FORMAT *inc_format(int lang);

// The whole definitions of a document in a language's formats: its comment, every entry, the
// check-string definitions. 1.
int inc_write(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, const INC_FORMAT *fmt);
// The definitions of one entry and its named objects. 1.
int inc_write_entry(RSC_DOC *doc, RSC_ENTRY *entry, const INC_FORMAT *fmt);
// The definitions of the named objects of a tree, depth first. 1.
int inc_write_objects(const char *tree_name, OBJ_NODE *first, const INC_FORMAT *fmt, RSC_DOC *doc);
// Writes every line of a comment list through format (a "%s"), each followed by line_end;
// lang says which comment the lines go into, so they cannot end it early. With all 0 a list of
// exactly one line is not written and the result is 2; else 1 (also for a null list).
int inc_write_comment_lines(const COMMENT_LIST *list, const char *format, const char *line_end, int all, int lang);
// The GFA-BASIC definitions of one entry, for the editor's "Save LST-file" of a tree. 1.
int inc_write_gfa_tree(RSC_DOC *doc, RSC_ENTRY *entry);

// Modula-2 export list: reset before the definition module is expanded (the next "%D" writes
// the export list, the one after it the constant part); adding a name. 1.
void inc_export_reset(void);
int inc_export_name(const char *name);

// A name as an identifier of the language into out (size bytes): characters an identifier
// cannot hold become '_'; a name that cannot start an identifier gets a '_' in front ("N" for
// Fortran, whose names begin with a letter); a Pascal reserved word gets a trailing '_'
// (reported once per save through the log). Returns out.
char *inc_identifier(char *out, unsigned size, const char *name, int lang);
// Clears the record of reported Pascal reserved words (at the start of every save).
void inc_reset_reports(void);
// A text made safe for a comment of the language into out (size bytes): line ends become
// blanks and the comment's closing sequence is broken up. Returns out.
char *inc_comment_text(char *out, unsigned size, const char *text, int lang);
