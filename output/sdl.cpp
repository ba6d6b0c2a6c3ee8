// SDL-GUI output: writes each object tree as an enum of its named objects and a static SGOBJ
// array (positions in character cells), and each alert and free string as a string constant,
// every block selectable by a preprocessor symbol.
#include "output/sdl.h"

#include <cstring>

#include "output/csrc_common.h"
#include "output/driver_file.h"
#include "output/listing_span.h"
#include "output/tpl.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/look.h"
#include "resource/nametab.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Expanded by tpl_expand: %n becomes the lower-case base name and %V the version. A literal
// percent sign here must be written as two, since an unknown letter after one ends the output as a
// failure.
const char SDL_HEAD[] =
    "/*\n"
    " * GEM resource SDL output of %n\n"
    " *\n"
    " * created by VARN %V\n"
    " */\n"
    "\n"
    "#ifndef SDL_GUI_SHORTCUT_STRING\n"
    "#  define SDL_GUI_SHORTCUT_STRING \"_\"\n"
    "#endif\n";
// %d is where the template engine calls sdl_write_data. It flushes its own block first, so what
// the writer prints straight to the file lands in order.
const char SDL_BODY[] = "\n%d\n\n";

// The shortcut marker leaves the literal for the macro and opens a new one.
const char SHORTCUT_BREAK[] = "\" SDL_GUI_SHORTCUT_STRING \"";

// One buffer serves every literal, so a pointer from sdl_literal must be written out before the
// next literal is made.
char *literal_buffer = nullptr;
long literal_size = 0;

FILE *out() { return io_file(); }

// Compares by order, so any kind numbered at or below ENTRY_DIALOG is treated as holding a tree in
// data.tree.
bool is_tree_kind(int kind) { return kind <= ENTRY_DIALOG; }

// Room for the longest escaped form of n bytes: every byte the shortcut break.
bool literal_room(long n) {
  // sizeof counts the NUL of the break, giving 28 bytes for each input byte although at most 27
  // are used. The 4 covers the two quotes and the final NUL: 10 bytes of text reserve 284.
  long need = n * static_cast<long>(sizeof SHORTCUT_BREAK) + 4;
  if (need <= literal_size) return true;
  if (need > 0x7FFFFFFF) return false;
  mem_free(literal_buffer);
  // The size drops to 0 before the allocation, so after a failure the null buffer is not taken for
  // a usable one. The old contents are not copied, as each literal is built from scratch.
  literal_size = 0;
  literal_buffer = static_cast<char *>(mem_alloc(static_cast<int32_t>(need)));
  if (!literal_buffer) return false;
  literal_size = need;
  return true;
}

// Returns the whole text, not a part of it; null becomes "" so that callers can test the first
// character directly.
const char *first_comment_line(const char *list) { return list ? list : ""; }

// The names of the flag and state bits SDL-GUI knows, in the order they are written.
struct BIT_TEXT {
  uint16_t bit;
  const char *text;
};
// clang-format off
const BIT_TEXT flag_texts[] = {
    {OF_SELECTABLE, "SG_SELECTABLE"}, {OF_EXIT, "SG_EXIT"},          {OF_DEFAULT, "SG_DEFAULT"},
    {OF_RBUTTON, "SG_RADIO"},         {OF_TOUCHEXIT, "SG_TOUCHEXIT"}, {0x0800, "SG_BUTTON_RIGHT"},
    {0x1000, "SG_CANCEL"},
};
// clang-format on
const uint16_t flags_left_out = OF_EDITABLE | OF_LASTOB | OF_HIDETREE | OF_INDIRECT | 0x0600;
// Both selected and checked map to SG_SELECTED. An object with both bits gets the name twice,
// which has the same value when joined with '|'.
const BIT_TEXT state_texts[] = {
    {OS_SELECTED, "SG_SELECTED"},
    {OS_CHECKED, "SG_SELECTED"},
    {OS_DISABLED, "SG_DISABLED"},
};
// These bits are dropped silently, while other unknown bits show up in the output as unsupported.
const uint16_t states_left_out = OS_CROSSED | OS_OUTLINED | OS_SHADOWED | OS_WHITEBAK | OS_DRAW3D;

void put_joined(bool *first, const char *text) {
  if (!*first) std::fputc('|', out());
  std::fputs(text, out());
  *first = false;
}

void put_flags(uint16_t flags) {
  bool first = true;
  uint16_t rest = static_cast<uint16_t>(flags & ~flags_left_out);
  for (const BIT_TEXT &b : flag_texts) {
    if (!(rest & b.bit)) continue;
    put_joined(&first, b.text);
    rest = static_cast<uint16_t>(rest & ~b.bit);
  }
  if (rest) {
    char text[48];
    std::snprintf(text, sizeof text, "0 /* unsupported flags 0x%04x */", rest);
    put_joined(&first, text);
  }
  // The field needs a value even when nothing was written.
  if (first) std::fputc('0', out());
}

// hidden comes from the object's OF_HIDETREE flag, which put_flags leaves out: it is written as a
// state here.
void put_state(uint16_t state, bool hidden) {
  bool first = true;
  uint16_t rest = static_cast<uint16_t>(state & ~states_left_out);
  for (const BIT_TEXT &b : state_texts) {
    if (!(rest & b.bit)) continue;
    put_joined(&first, b.text);
  }
  for (const BIT_TEXT &b : state_texts) rest = static_cast<uint16_t>(rest & ~b.bit);
  if (hidden) put_joined(&first, "SG_HIDDEN");
  if (rest) {
    char text[48];
    std::snprintf(text, sizeof text, "0 /* unsupported state 0x%04x */", rest);
    put_joined(&first, text);
  }
  if (first) std::fputc('0', out());
}

// One SGOBJ line.
struct SG_LINE {
  // Also holds the "unsupported" comment with the original type name, hence the length.
  char type[80];
  // A copy that describe may change; the node's own flags stay as they are.
  uint16_t flags;
  const char *text;  // literal or expression
  const char *shortcut;
  // Width in character cells. The caller sets it before describe, which lowers it for some edit
  // fields.
  long w;
};

// Fills everything but the width. line->text may point into the shared literal buffer or at the
// node's help text, so the line must be printed before the next node is described.
void describe(const OBJ_NODE *node, const OBJLOOK *look, SG_LINE *line) {
  int t = node->type;
  int multi = 0;
  line->flags = node->ob_flags;
  line->text = "NULL";
  line->shortcut = "0";
  const char *comment = first_comment_line(node->help[0]);
  if (t == G_BOX || t == G_IBOX) {
    str_lcopy(line->type, sizeof line->type, "SGBOX");
  } else if (csrc_is_text_type(t) && t != G_BOXTEXT) {
    const TEDINFO *ted = node->spec.tedinfo;
    bool edit = t == G_FTEXT || t == G_FBOXTEXT;
    str_lcopy(line->type, sizeof line->type, edit ? "SGEDITFIELD" : "SGTEXT");
    // A help text replaces the literal and goes out verbatim, without quotes or escapes, so it has
    // to be a C expression such as the name of a char array.
    if (comment[0])
      line->text = comment;
    else
      line->text = ted ? sdl_literal(ted->te_ptext, ted->te_txtlen > 0 ? ted->te_txtlen : 0,
                                     span_ted_buffer(ted, SPAN_TEXT, t), &multi)
                       : "NULL";
    // te_txtlen counts the NUL, so a length of 10 limits the field to 9 cells. A narrower object
    // keeps its width.
    if (edit && ted && ted->te_txtlen - 1 < line->w) line->w = ted->te_txtlen - 1;
  } else if (t == G_STRING) {
    str_lcopy(line->type, sizeof line->type, "SGTEXT");
    line->text = comment[0] ? comment : sdl_literal(node->spec.free_string, -1, 0, &multi);
  } else if (t == G_BUTTON) {
    const char *text = node->spec.free_string;
    line->text = sdl_literal(text, -1, 0, &multi);
    // Rebuilds the full GEM type word, with the extended type in the high byte, for the look to
    // classify.
    uint16_t type = static_cast<uint16_t>((node->ext_type << 8) | t);
    int cls = obj_look_class(look, type, node->ob_flags, node->ob_state);
    bool touchexit = (node->ob_flags & OF_TOUCHEXIT) != 0;
    if (cls == 2 || cls == 3) {
      str_lcopy(line->type, sizeof line->type, cls == 2 ? "SGRADIOBUT" : "SGCHECKBOX");
      // Radio buttons and check boxes trade touchexit for exit, whereas the other buttons below
      // keep touchexit and lose exit.
      if (touchexit) line->flags = static_cast<uint16_t>((line->flags & ~OF_TOUCHEXIT) | OF_EXIT);
    } else {
      bool scrollbar = touchexit && node->ext_type == 51;
      str_lcopy(line->type, sizeof line->type, scrollbar ? "SGSCROLLBAR" : "SGBUTTON");
      if (touchexit) line->flags = static_cast<uint16_t>(line->flags & ~OF_EXIT);
      unsigned char first = text ? static_cast<unsigned char>(text[0]) : 0;
      if (first >= 1 && first <= 4) {
        static const char *const arrows[4] = {"SG_SHORTCUT_LEFT", "SG_SHORTCUT_RIGHT", "SG_SHORTCUT_UP",
                                              "SG_SHORTCUT_DOWN"};
        // The leading character 1 to 4 only tells that there is an arrow; its direction comes from
        // flag bits 0x0600. With 0x0400 the index is 2, SG_SHORTCUT_UP. put_flags leaves these two
        // bits out, so they are not reported as unsupported.
        line->shortcut = arrows[(node->ob_flags & 0x600) >> 9];
      }
    }
  } else {
    // Types without a counterpart still give a line, as a box. Dropping one would shift the array
    // positions of all later objects against the enum values.
    const char *name = obj_type_name(t);
    int e = node->ext_type;
    if (e >= 1 && e <= 127)
      std::snprintf(line->type, sizeof line->type, "SGBOX /* unsupported: (%d<<8)+%s */", e, name);
    else if (e >= 128)
      std::snprintf(line->type, sizeof line->type, "SGBOX /* unsupported: (0x%X<<8)+%s */", e, name);
    else
      std::snprintf(line->type, sizeof line->type, "SGBOX /* unsupported: %s */", name);
  }
}

// The object lines of one tree in depth-first order; 0 when a write failed.
int sdl_objects(const RSC_DOC *doc, OBJ_NODE *root) {
  // Starting values in case the host leaves them alone; the checks below keep the divisions from
  // meeting zero.
  int16_t cw = 8, ch = 16;
  host_vdi_char_cell(&cw, &ch);
  if (cw < 1) cw = 1;
  if (ch < 1) ch = 1;
  OBJLOOK look = {doc->ext_dialect == LOOK_OTHER ? LOOK_OWN : doc->ext_dialect, 0, 0, "", 0};
  OBJ_NODE *last = nullptr;
  int last_depth = 0;
  long parent_x = 0, parent_y = 0;  // absolute position of the parent of `last`
  int ok = 1;
  tree_walk(root, true, [&](OBJ_NODE *node, int depth) {
    // One level down: the node visited last is the parent of this one, so its offset joins the
    // sum.
    if (last && depth > last_depth) {
      parent_x += last->ob_x;
      parent_y += last->ob_y;
    } else if (last) {
      OBJ_NODE *a = last->parent;
      // Takes back one ancestor for each level left. From depth 2 to depth 1 the loop runs once,
      // with k = 1, and subtracts the parent of the last node; between siblings it does not run.
      for (int k = last_depth - 1; k >= depth && a; --k, a = a->parent) {
        parent_x -= a->ob_x;
        parent_y -= a->ob_y;
      }
    }
    last = node;
    last_depth = depth;
    SG_LINE line;
    line.w = node->ob_width / cw;
    describe(node, &look, &line);
    std::fprintf(out(), "\t{ %s, ", line.type);
    // The root's own flags are not written; it is marked as the background instead.
    if (node == root)
      std::fputs("SG_BACKGROUND", out());
    else
      put_flags(line.flags);
    std::fputs(", ", out());
    put_state(node->ob_state, (node->ob_flags & OF_HIDETREE) != 0);
    // Pixels are added up before the division, so remainders are not lost at each level: offsets
    // 12 and 12 with 8-pixel cells give column 3, not 1 + 1.
    std::fprintf(out(), ", %ld, %ld, %ld, %ld, %s, %s },\n", (parent_x + node->ob_x) / cw, (parent_y + node->ob_y) / ch,
                 line.w, static_cast<long>(node->ob_height / ch), line.text, line.shortcut);
    // Returning false ends the walk at the first failed write.
    if (std::ferror(out())) {
      ok = 0;
      return false;
    }
    return true;
  });
  return ok;
}

// Tells for which objects obj_text_buflen is asked; a missing structure counts as no buffer.
bool has_text_buffer(const OBJ_NODE *node) {
  int t = node->type;
  if (csrc_is_text_type(t)) return node->spec.tedinfo != nullptr;
  if (t == G_ICON) return node->spec.iconblk != nullptr;
  if (t == G_CICON) return node->spec.ciconblk != nullptr;
  return false;
}

// The enum of the named objects; nothing at all for a tree without them.
void sdl_enum_names(const RSC_ENTRY *entry) {
  // Also decides at the end whether an enum was opened and needs closing.
  bool first = true;
  tree_walk(entry->data.tree, true, [&](OBJ_NODE *node, int) {
    if (!node->name[0]) return true;
    if (first)
      std::fprintf(out(), "enum %s {\n", entry->name);
    else
      std::fputs(",\n", out());
    first = false;
    // The value is written out because unnamed objects are skipped and leave gaps in the
    // numbering.
    std::fprintf(out(), "\t%s = %d", node->name, node->index);
    if (has_text_buffer(node)) std::fprintf(out(), " /* max len %d */", obj_text_buflen(node) - 1);
    return true;
  });
  if (!first) std::fputs("\n};\n\n", out());
}

int write_tree(const RSC_DOC *doc, const RSC_ENTRY *e) {
  std::fprintf(out(), "#if defined(SDLGUI_INCLUDE_%s) || defined(SDLGUI_INCLUDE_ALL)\n", e->name);
  sdl_enum_names(e);
  char lower[ENTRY_NAME_SIZE];
  str_lcopy(lower, sizeof lower, e->name);
  str_lower(lower);
  std::fprintf(out(), "static SGOBJ %s[] = {\n", lower);
  if (!sdl_objects(doc, e->data.tree)) return 0;
  // The entry of type -1 ends the array, which carries no count.
  std::fputs("\t{ -1, 0, 0, 0, 0, 0, 0, NULL, 0 }\n};\n#endif\n", out());
  return !std::ferror(out());
}

// guard is the block's selection symbol; with null or "" the constant is written unconditionally.
void write_string(const char *name, const char *text, const char *guard) {
  if (guard && guard[0]) std::fprintf(out(), "#if defined(SDLGUI_INCLUDE_%s) || defined(SDLGUI_INCLUDE_ALL)\n", guard);
  // Must start at 0, because sdl_literal sets it but does not clear it.
  int multi = 0;
  const char *literal = sdl_literal(text, -1, 0, &multi);
  std::fprintf(out(), "static const char *%s = %s%s;\n", name, multi ? "\n\t" : "", literal);
  if (guard && guard[0]) std::fputs("#endif\n", out());
}

// The numbering pass of the second C source form: the counts again, alerts and free strings
// their string numbers, free images their image numbers, trees their first object numbers.
void number_document(RSC_DOC *doc, RSHDR32 *c) {
  // Counts afresh, with e->index overwritten along the way. sdl_write later has the sizes computed
  // again to bring back the usual numbering.
  CSRC_COUNT count{};
  csrc_walk(
      doc, &count,
      [](RSC_ENTRY *e, int cls, CSRC_NUM *num) {
        if (cls == CSRC_STRING) e->index = num->str[0];
        if (cls == CSRC_IMAGE) e->index = num->img[0];
        if (cls == CSRC_TREE) e->index = num->first;
        return true;
      },
      [](RSC_ENTRY *, OBJ_NODE *, CSRC_NUM *) { return true; });
  csrc_number(doc, c, nullptr);
}

}  // namespace

const char *sdl_literal(const char *text, long length, long buffer, int *multi_line) {
  if (!text) return "NULL";
  // A given length includes the closing NUL, which is not written; zero bytes before it are kept
  // as escapes.
  long n = length < 0 ? static_cast<long>(std::strlen(text)) : length - 1;
  if (n < 0) n = 0;
  if (length < 0) buffer = n;
  if (!literal_room(n)) return "<out of memory>";
  char *p = literal_buffer;
  *p++ = '"';
  for (long i = 0; i < n; ++i) {
    unsigned char c = span_byte(text, buffer, i);
    bool more = i + 1 < n;
    unsigned char next = more ? span_byte(text, buffer, i + 1) : 0;
    switch (c) {
      case 0:
        // "\0" before a digit would read as a longer octal escape.
        if (more && next >= '0' && next <= '9') {
          std::memcpy(p, "\\000", 4);
          p += 4;
        } else {
          *p++ = '\\';
          *p++ = '0';
        }
        break;
      case 8:
        *p++ = '\\';
        *p++ = 'b';
        break;
      case 9:
        *p++ = '\\';
        *p++ = 't';
        break;
      case 12:
        *p++ = '\\';
        *p++ = 'f';
        break;
      case 13:
        *p++ = '\\';
        *p++ = 'r';
        break;
      case 10:
        *p++ = '\\';
        *p++ = 'n';
        // The literal is split only when visible text follows: "a", line feed, "b" becomes two
        // literals on two lines. *multi_line is set for a final line feed too, although nothing is
        // split then.
        if (more && next != 0) {
          std::memcpy(p, "\"\n\t\"", 4);
          p += 4;
        }
        *multi_line = 1;
        break;
      case '"':
      case '\'':
      case '\\':
        *p++ = '\\';
        *p++ = static_cast<char>(c);
        break;
      case '[':
        // Adjacent C literals are joined by the compiler, so the marker can be chosen by defining
        // the macro when the generated source is built.
        std::memcpy(p, SHORTCUT_BREAK, sizeof SHORTCUT_BREAK - 1);
        p += sizeof SHORTCUT_BREAK - 1;
        break;
      default:
        // Three octal digits are the most an escape can take, so a digit that follows stays
        // separate: 0x84 gives \204. The NUL that snprintf adds is overwritten by the next byte.
        if (c < 32 || c > 126)
          p += std::snprintf(p, 5, "\\%03o", c);
        else
          *p++ = static_cast<char>(c);
    }
  }
  *p++ = '"';
  *p = 0;
  return literal_buffer;
}

// Ends the life of every pointer sdl_literal returned. Pointer and size are reset together so that
// a later literal allocates again.
void sdl_literal_free(void) {
  mem_free(literal_buffer);
  literal_buffer = nullptr;
  literal_size = 0;
}

int sdl_write_data(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image) {
  (void)layout;
  if (counts->rsh_nobs) {
    host_progress_step(13);
    bool first = true;
    for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
      if (!is_tree_kind(e->kind) || !e->data.tree) continue;
      // Blank lines go between trees only, so skipped entries leave no gap.
      if (!first) std::fputs("\n\n", out());
      first = false;
      if (!write_tree(doc, e)) return 0;
    }
  }
  host_progress_step(6);
  if (counts->rsh_nstring == 0) return 1;
  int32_t number = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind != ENTRY_ALERT && e->kind != ENTRY_STRING) continue;
    // Alerts and free strings share one numbering in ring order, and an entry without text still
    // uses up a number.
    e->index = number++;
    // The entry's comment serves as its selection symbol.
    if (e->data.text) write_string(e->name, e->data.text, e->comment);
  }
  if (doc->layout.embed_rsm_crc) {
    char text[40];
    csrc_crc_text(image, text, sizeof text);
    write_string("_RSM_CRC_", text, nullptr);
  }
  std::fputs("\n\n", out());
  // The stream's error mark stays set, so this one test covers all the string writes above.
  return !std::ferror(out());
}

int sdl_write(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image) {
  RSHDR32 counts{};
  // A copy, so the numbering below does not touch the header in the image.
  if (image) counts = image->header;
  host_progress_file(path);
  if (!out_file_begin(path)) return 0;
  // Has to come before tpl_run: sdl_write_data and the count placeholders of the template read
  // these counts.
  number_document(doc, &counts);
  int ok = tpl_run(doc, &counts, layout, image, "sdl", SDL_HEAD, SDL_BODY, "varn_sdl.tpl", sdl_write_data, nullptr);
  sdl_literal_free();
  // Runs after a failed output as well, since number_document has already changed the entries.
  // Only the renumbering matters; both results are discarded.
  RSHDR32 again{};
  RSC_SIZES sizes;
  doc_compute_sizes(doc, &again, &sizes, 1);
  return out_file_end(path, ok);
}

int tpl_print_sdl(FILE *stream) {
  int ok =
      tpl_print_template(stream, "Template file for SDL-GUI source files\n", "/*", " * ", " */", SDL_HEAD, SDL_BODY);
  return io_close(ok);
}
