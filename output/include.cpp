// Include files: the definitions writers of every language, their formats as data, and the
// Modula-2 export list.
#include "output/include.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "output/driver.h"
#include "output/tpl.h"
#include "output/tpl_lex.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/nametab.h"
#include "resource/outfile.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/str.h"

namespace {

// clang-format off
const INC_FORMAT FORMATS[] = {
    {INC_LANG_C, "#define %-*s %3u ", "/* %s */", "/* %s in tree %s */", "\n", 0},
    {INC_LANG_PASCAL, "    %-*s = %3u; ", "(* %s *)", "(* %s in tree %s *)", "\n", 0},
    {INC_LANG_ASM, "%-*s equ %u ", "; %s", "; %s in %s", "\n", 0},
    {INC_LANG_MODULA, "    %-*s = %u; ", "(* %s *)", "(* %s in tree %s *)", "\n", 0},
    {INC_LANG_FORTRAN, "      INTEGER*2 %-*s ", "! %s", "! %s in %s", "\n", 0},
    {INC_LANG_BASIC, "LET %-*s=%u ", "REM %s ", "REM %s in tree %s", "'\n", 0},
    {INC_LANG_GFA, "LET %-*s=%u ", "! %s ", "! %s in tree %s", "'\n", 0},
};
// clang-format on
// The Modula-2 writer while it fills the export list: names only.
const INC_FORMAT MODULA_EXPORT = {INC_LANG_MODULA, "", "", "", "", 1};

const char FORTRAN_PARAMETER[] = "      PARAMETER (%-*s=%u)\n";
const int FORTRAN_WIDTH_MAX = 40;
const char CRC_NAME[] = "_RSM_CRC_";
const char CRC_STRING_NAME[] = "_RSM_CRC_STRING_";
// Fortran names begin with a letter.
const char FORTRAN_CRC_NAME[] = "RSM_CRC_";
const char FORTRAN_CRC_STRING_NAME[] = "RSM_CRC_STRING_";

// Words Pascal compilers reserve (ISO, Turbo Pascal and Free Pascal in its modes), in lower
// case; names are compared without regard to case.
// clang-format off
const char *const PASCAL_RESERVED[] = {
    "and", "array", "as", "asm", "begin", "case", "class", "const", "constructor",
    "destructor", "dispinterface", "div", "do", "downto", "else", "end", "except", "exports",
    "file", "finalization", "finally", "for", "function", "goto", "if", "implementation", "in",
    "inherited", "initialization", "inline", "interface", "is", "label", "library", "mod",
    "nil", "not", "object", "of", "on", "operator", "or", "out", "packed", "procedure",
    "program", "property", "raise", "record", "reintroduce", "repeat", "resourcestring",
    "self", "set", "shl", "shr", "string", "then", "threadvar", "to", "try", "type", "unit",
    "until", "uses", "var", "while", "with", "xor",
};
// clang-format on

// The keywords of C (C99 and C11); a name is a keyword only in exactly this case.
// clang-format off
const char *const C_KEYWORDS[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else",
    "enum", "extern", "float", "for", "goto", "if", "inline", "int", "long", "register",
    "restrict", "return", "short", "signed", "sizeof", "static", "struct", "switch", "typedef",
    "union", "unsigned", "void", "volatile", "while", "_Alignas", "_Alignof", "_Atomic",
    "_Bool", "_Complex", "_Generic", "_Imaginary", "_Noreturn", "_Static_assert",
    "_Thread_local",
};
// clang-format on

// Export-list state of the Modula-2 definition module.
int export_first = 0;
int export_column = 0;

std::set<std::string> reported;

FILE *out() { return io_file(); }

bool pascal_reserved(const char *name) {
  for (const char *word : PASCAL_RESERVED)
    if (str_icmp(name, word) == 0) return true;
  return false;
}

bool c_keyword(const char *name) {
  for (const char *word : C_KEYWORDS)
    if (std::strcmp(name, word) == 0) return true;
  return false;
}

bool letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Which comment a language's comment format opens.
int comment_state(int lang) {
  switch (lang) {
    case INC_LANG_C: return TPL_AT_C_BLOCK;
    case INC_LANG_PASCAL:
    case INC_LANG_MODULA: return TPL_AT_P_PAREN;
    default: return TPL_AT_LINE;
  }
}

// One comment line through a format with one "%s".
void put_comment(const char *format, const char *text, int lang) {
  std::string safe;
  tpl_lex_render(safe, text, TPL_LANG_NONE, comment_state(lang));
  std::fprintf(out(), format, safe.c_str());
}

// The width names are padded to. Fortran include lines are fixed-form source, whose
// statements end at column 72: the padding is kept short enough for the PARAMETER line.
int name_width(const RSC_DOC *doc, int lang) {
  int width = doc->name_length > 0 ? doc->name_length : 0;
  return lang == INC_LANG_FORTRAN && width > FORTRAN_WIDTH_MAX ? FORTRAN_WIDTH_MAX : width;
}

void put_name_line(const INC_FORMAT *fmt, const RSC_DOC *doc, const char *id, unsigned number) {
  std::fprintf(out(), fmt->name_line, name_width(doc, fmt->lang), id, number);
}

void put_parameter(const RSC_DOC *doc, const char *id, unsigned number) {
  std::fprintf(out(), FORTRAN_PARAMETER, name_width(doc, INC_LANG_FORTRAN), id, number);
}

struct IDENT {
  char text[ENTRY_NAME_SIZE + 8];
};

IDENT ident(const char *name, int lang) {
  IDENT id;
  inc_identifier(id.text, sizeof id.text, name, lang);
  return id;
}

// The number and text of the check string the output driver placed in the RSC image.
void check_string(const RSC_DOC *doc, const RSHDR32 *counts, unsigned *index, char *text, size_t size) {
  *index = counts && counts->rsh_nstring > 0 ? counts->rsh_nstring - 1 : 0;
  std::snprintf(text, size, "& RSM-crc >%04X< crc-MSR $", static_cast<uint16_t>(doc->rsm_crc));
}

void write_check_string(RSC_DOC *doc, RSHDR32 *counts, const INC_FORMAT *fmt) {
  unsigned n;
  char text[40];
  check_string(doc, counts, &n, text, sizeof text);
  if (fmt->modula_export) {
    // The export list holds names only; the text is defined in the constant part.
    inc_export_name(CRC_NAME);
    inc_export_name(CRC_STRING_NAME);
    return;
  }
  const char *name = fmt->lang == INC_LANG_FORTRAN ? FORTRAN_CRC_NAME : CRC_NAME;
  const char *string_name = fmt->lang == INC_LANG_FORTRAN ? FORTRAN_CRC_STRING_NAME : CRC_STRING_NAME;
  put_name_line(fmt, doc, name, n);
  put_comment(fmt->comment, "Free string", fmt->lang);
  std::fputs(fmt->line_end, out());
  FILE *f = out();
  switch (fmt->lang) {
    case INC_LANG_C: std::fprintf(f, "#define %s \"%s\"\n", string_name, text); break;
    case INC_LANG_PASCAL: std::fprintf(f, "    %s = '%s';\n", string_name, text); break;
    case INC_LANG_ASM:
      if (!(doc->out_flags & OUT_ASOURCE)) std::fprintf(f, "%s: dc.b '%s',0\n", string_name, text);
      break;
    case INC_LANG_FORTRAN:
      put_parameter(doc, name, n);
      std::fprintf(f, "      character %s*%d /'%s'/\n", string_name, 26, text);
      break;
    case INC_LANG_BASIC:
    case INC_LANG_GFA: std::fprintf(f, "LET %s$=\"%s\"\n", string_name, text); break;
    case INC_LANG_MODULA: std::fprintf(f, "    %s = \"%s\";\n", string_name, text); break;
    default: break;
  }
}

int defs(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, int lang) {
  return inc_write(doc, counts, layout, inc_format(lang));
}

}  // namespace

const INC_FORMAT *inc_format(int lang) {
  for (const INC_FORMAT &f : FORMATS)
    if (f.lang == lang) return &f;
  return nullptr;
}

char *inc_identifier(char *out_text, unsigned size, const char *name, int lang) {
  std::string id;
  const unsigned char *p = reinterpret_cast<const unsigned char *>(name ? name : "");
  if (lang == INC_LANG_FORTRAN) {
    if (!letter(*p)) id += 'N';
  } else if (!*p || digit(*p)) {
    id += '_';
  }
  for (; *p; p++) id += (letter(*p) || digit(*p) || *p == '_') ? static_cast<char>(*p) : '_';
  // A word the language keeps for itself gets a trailing '_', reported once per save and
  // language.
  if (lang == INC_LANG_PASCAL && pascal_reserved(id.c_str())) {
    if (reported.insert("Pascal " + id).second)
      host_msg_warningf("Pascal name %s is a reserved word, written as %s_", id.c_str(), id.c_str());
    id += '_';
  } else if (lang == INC_LANG_C && c_keyword(id.c_str())) {
    if (reported.insert("C " + id).second)
      host_msg_warningf("C name %s is a keyword, written as %s_", id.c_str(), id.c_str());
    id += '_';
  }
  str_lcopy(out_text, size, id.c_str());
  return out_text;
}

void inc_reset_reports(void) { reported.clear(); }

char *inc_comment_text(char *out_text, unsigned size, const char *text, int lang) {
  std::string safe;
  tpl_lex_render(safe, text, TPL_LANG_NONE, comment_state(lang));
  str_lcopy(out_text, size, safe.c_str());
  return out_text;
}

int inc_write_comment_lines(const COMMENT_LIST *list, const char *format, const char *line_end, int all, int lang) {
  if (!list) return 1;
  int lines = 0;
  for (const char *p = list; *p; p += std::strlen(p) + 1) lines++;
  if (!all && lines == 1) return 2;
  for (const char *p = list; *p; p += std::strlen(p) + 1) {
    put_comment(format, p, lang);
    std::fputs(line_end, out());
  }
  return 1;
}

int inc_export_name(const char *name) {
  FILE *f = out();
  if (!export_first) {
    std::fputs(", ", f);
    export_column += 2;
    if (export_column > 70) {
      std::fputs("\n    ", f);
      export_column = 4;
    }
  }
  if (export_column == 0) {
    std::fputs("    ", f);
    export_column = 4;
  }
  export_first = 0;
  std::fputs(name, f);
  export_column += static_cast<int>(std::strlen(name));
  return 1;
}

void inc_export_reset(void) {
  export_first = 1;
  export_column = 0;
}

int inc_write_objects(const char *tree_name, OBJ_NODE *first, const INC_FORMAT *fmt, RSC_DOC *doc) {
  IDENT tree = ident(tree_name, fmt->lang);
  tree_walk(first, true, [&](OBJ_NODE *node, int) {
    const COMMENT_LIST *comment = node->help[0];
    if (fmt->modula_export) {
      if (node->name[0]) inc_export_name(ident(node->name, fmt->lang).text);
      return true;
    }
    int one_line = inc_write_comment_lines(comment, fmt->comment, fmt->line_end, 0, fmt->lang) == 2;
    if (!node->name[0]) return true;
    IDENT id = ident(node->name, fmt->lang);
    put_name_line(fmt, doc, id.text, static_cast<unsigned>(node->index));
    if (one_line) {
      put_comment(fmt->comment, comment, fmt->lang);
      std::fputs(fmt->line_end, out());
    } else {
      // The type's name without its "G_" (an unknown type gives "ERROR: Unknown type").
      std::string type;
      tpl_lex_render(type, obj_type_name(node->type) + 2, TPL_LANG_NONE, comment_state(fmt->lang));
      std::fprintf(out(), fmt->object_comment, type.c_str(), tree.text);
    }
    std::fputs(fmt->line_end, out());
    if (fmt->lang == INC_LANG_FORTRAN) put_parameter(doc, id.text, static_cast<unsigned>(node->index));
    return true;
  });
  return 1;
}

int inc_write_entry(RSC_DOC *doc, RSC_ENTRY *entry, const INC_FORMAT *fmt) {
  bool tree = entry->kind <= ENTRY_DIALOG && entry->data.tree;
  if (fmt->modula_export) {
    if (entry->name[0]) inc_export_name(ident(entry->name, fmt->lang).text);
    if (tree) inc_write_objects(entry->name, entry->data.tree, fmt, doc);
    return 1;
  }
  inc_write_comment_lines(entry->comment, fmt->comment, fmt->line_end, 1, fmt->lang);
  // An entry without a name has nothing to define (its objects may have names).
  if (entry->name[0]) {
    IDENT id = ident(entry->name, fmt->lang);
    put_name_line(fmt, doc, id.text, static_cast<unsigned>(entry->index));
    put_comment(fmt->comment, entry_kind_name(entry->kind), fmt->lang);
    std::fputs(fmt->line_end, out());
    if (fmt->lang == INC_LANG_FORTRAN) put_parameter(doc, id.text, static_cast<unsigned>(entry->index));
  }
  if (tree) inc_write_objects(entry->name, entry->data.tree, fmt, doc);
  std::fputs(fmt->line_end, out());
  return 1;
}

int inc_write(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *, const INC_FORMAT *fmt) {
  if (!fmt || !out()) return 1;
  if (!fmt->modula_export) {
    inc_write_comment_lines(static_cast<const COMMENT_LIST *>(doc->reserved2), fmt->comment, fmt->line_end, 1,
                            fmt->lang);
    std::fputs(fmt->line_end, out());
  }
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) inc_write_entry(doc, e, fmt);
  if (doc->layout.embed_rsm_crc) write_check_string(doc, counts, fmt);
  return 1;
}

int inc_write_gfa_tree(RSC_DOC *doc, RSC_ENTRY *entry) { return inc_write_entry(doc, entry, inc_format(INC_LANG_GFA)); }

int inc_defs_c(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout) { return defs(doc, counts, layout, INC_LANG_C); }
int inc_defs_pascal(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout) {
  return defs(doc, counts, layout, INC_LANG_PASCAL);
}
int inc_defs_asm(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout) { return defs(doc, counts, layout, INC_LANG_ASM); }
int inc_defs_fortran(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout) {
  return defs(doc, counts, layout, INC_LANG_FORTRAN);
}
int inc_defs_basic(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout) {
  return defs(doc, counts, layout, INC_LANG_BASIC);
}
int inc_defs_gfa(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout) { return defs(doc, counts, layout, INC_LANG_GFA); }

int inc_defs_modula(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout) {
  // The mode is taken once per call: the first "%D" after the reset fills the export list
  // (the first name added clears the flag), the next one writes the constant part.
  if (export_first) return inc_write(doc, counts, layout, &MODULA_EXPORT);
  return defs(doc, counts, layout, INC_LANG_MODULA);
}
