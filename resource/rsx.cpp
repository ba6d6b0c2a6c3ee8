// RSX text form writer: every switch, rule, count and entry of a document as text, objects as
// nested blocks with their specs and image data as hexadecimal lines.
#include "resource/rsx.h"

#include <cstdarg>
#include <cstdio>

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/nametab.h"
#include "resource/out_ctext.h"
#include "resource/outfile.h"
#include "resource/rsc_read_header.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/date.h"
#include "support/path.h"
#include "support/str.h"

namespace {

// Lists a document as readable text in one pass: the head with switches, rules and counts, then
// the entries in ring order, with object trees as nested blocks. The writers share one small
// output state, so a failure deep in a tree silences what follows and comes back as the result of
// rsx_write. Strings go through a helper that takes no file argument, which is why the state must
// be built on the output layer's current file. rsx_save and rsx_list differ in how they open and
// close that file; the text between comes from the same code.
const char RSX_VERSION[] = "2.14";
const char RSX_VERSION_DATE[] = "08.02.2015";

// Stays in force for later saves until rsx_set_backup changes it.
int backup_setting = 0;

// The key is printed as it stands before the "=", and the bit is tested in the document's first
// flag word.
struct RSX_SWITCH {
  const char *key;
  uint32_t bit;
};

// The output switches in the groups and order of the file; the RSM bit and the second flag
// word are not listed.
const RSX_SWITCH main_switches[] = {{"Output_RSX", OUT_RSX}, {"Output_RSC", OUT_RSC}};
// clang-format off
const RSX_SWITCH include_switches[] = {
    {"Output_C", OUT_CHEADER},   {"Output_Assembler", OUT_ASS}, {"Output_Pascal", OUT_PASCAL},
    {"Output_Modula", OUT_MODULA}, {"Output_Fortran", OUT_FORTRAN}, {"Output_Basic", OUT_BASIC},
    {"Output_GFA", OUT_GFA},     {"Output_Forth", OUT_FORTH}};
// clang-format on
// clang-format off
const RSX_SWITCH source_switches[] = {
    {"Output_C_Source1", OUT_CSOURCE1},   {"Output_C_Source2", OUT_CSOURCE2},
    {"Output_C_Data", OUT_CDATA},         {"Output_Assembler_Source", OUT_ASOURCE},
    {"Output_Pascal_Source", OUT_PSOURCE}, {"Output_Modula_MM2", OUT_MM2},
    {"Output_Modula_TDI", OUT_TDI},       {"Output_Modula_Lpr", OUT_LPR},
    {"Output_Modula_Array", OUT_MARRAY},  {"Output_RC_Source", OUT_RCSOURCE},
    {"Output_Is_Verbose", OUT_VERBOSE}};
// clang-format on
const RSX_SWITCH definition_switches[] = {{"Output_VNF", OUT_VNF},
                                          {"Output_NRSC", OUT_NRSC},
                                          {"Output_DEF", OUT_DEF},
                                          {"Output_DFN", OUT_DFN},
                                          {"Output_HRD", OUT_HRD}};

struct RSX_GROUP {
  const char *title;
  const RSX_SWITCH *switches;
  size_t count;
};
const RSX_GROUP switch_groups[] = {
    {"/* Main output files */\n", main_switches, sizeof main_switches / sizeof *main_switches},
    {"/* include file formats */\n", include_switches, sizeof include_switches / sizeof *include_switches},
    {"/* source file formats */\n", source_switches, sizeof source_switches / sizeof *source_switches},
    {"/* definition file formats */\n", definition_switches, sizeof definition_switches / sizeof *definition_switches},
};

// One write of the listing; the first failure sticks, so callers test the result once.
struct RSX_OUT {
  FILE *file;
  int ok;
  int verbose;
};

// The attribute lets the compiler check the arguments against the format, which a plain variadic
// function would not get.
void out(RSX_OUT *o, const char *format, ...) __attribute__((format(printf, 2, 3)));
void out(RSX_OUT *o, const char *format, ...) {
  if (!o->ok) return;
  va_list args;
  va_start(args, format);
  // Output is buffered, so a full disk may go unnoticed here and show up when the buffer is
  // flushed; the result of closing the file matters as well.
  if (std::vfprintf(o->file, format, args) < 0) o->ok = 0;
  va_end(args);
}

void indent(RSX_OUT *o, int depth) {
  for (int i = 0; i < depth; i++) out(o, "\t");
}

void literal(RSX_OUT *o, const char *text, long length) {
  // The string writer reports failure by returning 0, which is folded into the same flag as the
  // formatted writes.
  if (o->ok && !out_c_string(text, length)) o->ok = 0;
}

const char *truth(int value) { return value ? "TRUE" : "FALSE"; }

// Bytes as "0x%02X" lines of 16 at `depth`.
void hex_lines(RSX_OUT *o, const uint8_t *data, long n, int depth) {
  // 20 bytes give a line of 16 and a line of 4. A comma follows each byte but the last, also at a
  // line end, and a count of 0 writes nothing.
  for (long i = 0; i < n && o->ok; i++) {
    if (i % 16 == 0) indent(o, depth);
    // Missing data is written as zeros, so the number of bytes still agrees with the size given in
    // the block.
    out(o, "0x%02X", data ? data[i] : 0);
    if (i + 1 < n) out(o, ", ");
    if (i % 16 == 15 || i + 1 == n) out(o, "\n");
  }
}

// No line end follows the closing brace, so that the caller can put a comma after it.
void hex_block(RSX_OUT *o, const uint8_t *data, long n, int depth) {
  indent(o, depth);
  out(o, "{\n");
  hex_lines(o, data, n, depth + 1);
  indent(o, depth);
  out(o, "}");
}

void bit_block(RSX_OUT *o, const BITBLK *bb, int depth) {
  BITBLK none{};
  // A null image is listed through a zeroed block, which keeps the line of five words in place.
  if (!bb) bb = &none;
  indent(o, depth);
  // The casts print these words as unsigned 16-bit values: a colour of -1 comes out as 65535.
  out(o, "%u, %u, %d, %d, %u,\n", static_cast<uint16_t>(bb->bi_wb), static_cast<uint16_t>(bb->bi_hl), bb->bi_x,
      bb->bi_y, static_cast<uint16_t>(bb->bi_color));
  hex_block(o, bb->bi_pdata, bitblk_data_size(bb), depth);
  out(o, "\n");
}

// The icon text and words, the mask and the data of a monochrome icon.
void icon_lines(RSX_OUT *o, const ICONBLK *ib, int depth) {
  indent(o, depth);
  literal(o, ib->ib_ptext, -1);
  out(o, ", 0x%04x,%d,%d, %d,%d,%d,%d, %d,%d,%d,%d,\n", static_cast<uint16_t>(ib->ib_char), ib->ib_xchar, ib->ib_ychar,
      ib->ib_xicon, ib->ib_yicon, ib->ib_wicon, ib->ib_hicon, ib->ib_xtext, ib->ib_ytext, ib->ib_wtext, ib->ib_htext);
  // Mask and data of a monochrome icon are one plane each, so a single size serves both; the mask
  // comes first.
  long plane = iconblk_data_size(ib);
  hex_block(o, ib->ib_pmask, plane, depth);
  out(o, ",\n");
  hex_block(o, ib->ib_pdata, plane, depth);
  out(o, "\n");
}

void plane_block(RSX_OUT *o, int planes, const uint8_t *data, long n, int depth) {
  indent(o, depth);
  out(o, "%d = {\n", planes);
  hex_lines(o, data, n, depth + 1);
  indent(o, depth);
  out(o, "}\n");
}

void tedinfo_spec(RSX_OUT *o, const OBJ_NODE *node, int depth) {
  TEDINFO none{};
  const TEDINFO *te = node->spec.tedinfo ? node->spec.tedinfo : &none;
  // This decides which string is written with its stored length: the text of the two editable
  // types, the template of the other two. The opposite string is passed with -1.
  int editable = node->type == G_FTEXT || node->type == G_FBOXTEXT;
  out(o, "  TEDINFO{\n");
  indent(o, depth + 1);
  literal(o, te->te_ptext, editable ? te->te_txtlen : -1);
  out(o, ",\n");
  indent(o, depth + 1);
  literal(o, te->te_ptmplt, editable ? -1 : te->te_tmplen);
  out(o, ",\n");
  indent(o, depth + 1);
  literal(o, te->te_pvalid, -1);
  out(o, ",\n");
  char font[OUT_TE_TEXT_SIZE], just[OUT_TE_TEXT_SIZE];
  indent(o, depth + 1);
  out(o, "%s, %u, %s, 0x%X, 0x%X, %d, %d,%d", out_te_font_text(font, sizeof font, te->te_font, o->verbose),
      static_cast<uint16_t>(te->te_fontid), out_te_just_text(just, sizeof just, te->te_just, o->verbose),
      static_cast<uint16_t>(te->te_color), static_cast<uint16_t>(te->te_fontsize), te->te_thickness, te->te_txtlen,
      te->te_tmplen);
  out(o, " },\n");
}

void object_spec(RSX_OUT *o, const OBJ_NODE *node, int depth) {
  int t = node->type;
  indent(o, depth);
  switch (t) {
    case G_TEXT:
    case G_BOXTEXT:
    case G_FTEXT:
    case G_FBOXTEXT: tedinfo_spec(o, node, depth); return;
    case G_IMAGE:
      out(o, "  BITBLK{\n");
      bit_block(o, node->spec.bitblk, depth + 1);
      indent(o, depth);
      out(o, "  },\n");
      return;
    case G_USERDEF:
      out(o, "  USERBLK{ ");
      // The first number is a fixed 0; ub_parm is the one value taken from the block, and a null
      // block gives 0 for it too.
      out(o, "0, %ld", static_cast<long>(node->spec.userblk ? node->spec.userblk->ub_parm : 0));
      out(o, " },\n");
      return;
    case G_BUTTON:
    case G_STRING:
    case G_TITLE:
    case G_SHORTCUT:
      out(o, "  STRING{ ");
      literal(o, node->spec.free_string, -1);
      out(o, " },\n");
      return;
    // The braces give the local block its own scope; without them the later case labels would jump
    // past its initialisation, which C++ does not allow.
    case G_ICON: {
      ICONBLK none{};
      out(o, "  ICON{\n");
      icon_lines(o, node->spec.iconblk ? node->spec.iconblk : &none, depth + 1);
      indent(o, depth);
      out(o, "  },\n");
      return;
    }
    case G_CICON: {
      CICONBLK none{};
      const CICONBLK *cb = node->spec.ciconblk ? node->spec.ciconblk : &none;
      // The plane size comes from the monochrome part and is used for all colour versions of the
      // icon.
      long plane = iconblk_data_size(&cb->monoblk);
      out(o, "  CICONBLK{\n");
      icon_lines(o, &cb->monoblk, depth + 1);
      for (const CICON *c = cb->mainlist; c && o->ok; c = c->next_res) {
        // With planes of 128 bytes, 4 colour planes make 512 bytes. A plane count of 0 or less
        // gives no data bytes.
        long colour = c->num_planes > 0 ? c->num_planes * plane : 0;
        plane_block(o, c->num_planes, c->col_data, colour, depth + 1);
        // A mask is a single plane, although its block is labelled with the plane count of the
        // colour data.
        plane_block(o, c->num_planes, c->col_mask, plane, depth + 1);
        // The selected pair is left out when there is no selected data, so a colour version has
        // either two or four blocks.
        if (c->sel_data) {
          plane_block(o, c->num_planes, c->sel_data, colour, depth + 1);
          plane_block(o, c->num_planes, c->sel_mask, plane, depth + 1);
        }
      }
      indent(o, depth);
      out(o, "  },\n");
      return;
    }
    default:
      // Narrowing to 32 bits first keeps a negative value at eight digits: -1 prints as 0xFFFFFFFF
      // even where long has 64 bits.
      out(o, "  INDEX{ 0x%08lXL", static_cast<unsigned long>(static_cast<uint32_t>(node->spec.index)));
      out(o, " },\n");
      return;
  }
}

// The block is left open after the coordinates, so that the children can be written inside it;
// object_tree must call object_close for it later.
void object_open(RSX_OUT *o, const OBJ_NODE *node, int depth) {
  char flags[NAMETAB_TEXT_SIZE], state[NAMETAB_TEXT_SIZE];
  indent(o, depth);
  if (node->name[0]) out(o, "%s ", node->name);
  out(o, "{\n");
  indent(o, depth);
  out(o, "  ");
  // An extended type goes in front as the high byte: 5 on a button gives "(5<<8)+" and then the
  // type name.
  if (node->ext_type) out(o, "(%u<<8)+", node->ext_type);
  out(o, "%s, %s, %s,\n", obj_type_name(node->type), obj_flags_text(flags, node->ob_flags, o->verbose, 0),
      obj_state_text(state, node->ob_state, o->verbose, 0));
  object_spec(o, node, depth);
  indent(o, depth);
  out(o, "  %d,%d, %d,%d\n", node->ob_x, node->ob_y, node->ob_width, node->ob_height);
}

void object_close(RSX_OUT *o, int depth) {
  indent(o, depth);
  out(o, "}\n");
}

// The ring of `root` and every subtree, each object opened before and closed after its
// children; no recursion, since trees from outside files may be deep.
void object_tree(RSX_OUT *o, const OBJ_NODE *root, int depth) {
  // For a root with children A and B, where A has a child C, the order is: open root, A and C,
  // close C and A, open and close B, close root. The depth goes up on each step down and back on
  // each step up, so a closing brace lines up with its opening one.
  const OBJ_NODE *node = root;
  while (node && o->ok) {
    object_open(o, node, depth);
    if (node->child) {
      node = node->child;
      depth++;
      continue;
    }
    // Only an object without children is closed here; one with children is closed when the walk
    // climbs back to it.
    object_close(o, depth);
    for (;;) {
      if (!node->parent) {
        // Objects without a parent form a ring of their own, and coming round to the starting
        // object ends the walk.
        node = node->next != root ? node->next : nullptr;
        break;
      }
      // Siblings form a ring too, so a next object equal to the parent's first child means that
      // this was the last one.
      if (node->next != node->parent->child) {
        node = node->next;
        break;
      }
      node = node->parent;
      depth--;
      object_close(o, depth);
    }
  }
}

void write_head(RSX_OUT *o, const RSC_DOC *doc, const RSHDR32 *h) {
  out(o, "%s;\n", "VNFX");
  out(o, "VARN_Version = \"%s %s\";\n\n", RSX_VERSION, RSX_VERSION_DATE);
  for (const RSX_GROUP &g : switch_groups) {
    out(o, "%s", g.title);
    for (size_t i = 0; i < g.count; i++)
      out(o, "%s = %s;\n", g.switches[i].key, truth(doc->out_flags & g.switches[i].bit));
    out(o, "\n");
  }
  out(o, "/* file options */\n");
  out(o, "Extended_Types = %d;\n", static_cast<int>(doc->ext_dialect));
  out(o, "Namelen = %d;\n", doc->name_length);
  // The array order sets the printed number: rule_first is written as Rule1 and rule_other as
  // Rule2.
  const NAME_RULE *rules[2] = {&doc->rule_first, &doc->rule_other};
  for (int n = 0; n < 2; n++) {
    const NAME_RULE *r = rules[n];
    out(o, "Rule%d_Upper = %s;\n", n + 1, truth(r->upper));
    out(o, "Rule%d_Lower = %s;\n", n + 1, truth(r->lower));
    out(o, "Rule%d_Alpha = %s;\n", n + 1, truth(r->alpha));
    out(o, "Rule%d_Alnum = %s;\n", n + 1, truth(r->alnum));
    // The precision limits how many characters are read, so a rule text that fills its array
    // without a closing 0 is not read past its end.
    out(o, "Rule%d_Add   = \"%.*s\";\n", n + 1, NAME_RULE_TEXT, r->add);
    out(o, "Rule%d_Sub   = \"%.*s\";\n", n + 1, NAME_RULE_TEXT, r->remove);
  }
  out(o, "Menu_Left_Margin = %d;\n", doc->layout.menu_left);
  out(o, "Menu_Right_Margin = %d;\n", doc->layout.menu_right);
  out(o, "Menu_Minspace = %d;\n", doc->layout.menu_min_space);
  out(o, "Menu_Fillspace = %s;\n", truth(doc->layout.menu_fill_space));
  out(o, "Fill_Character = 0x%02x;\n\n", doc->layout.menu_fill_char);

  char date[RSX_DATE_TEXT_SIZE];
  out(o, "/* file info */\n");
  // The plain number carries the value, while the local time in the comment depends on the time
  // zone. The buffer is used again for the next date, which works because this one is printed
  // first.
  out(o, "Date_Created = %lu; /* %s */\n", static_cast<unsigned long>(doc->date_created),
      rsx_date_text(date, sizeof date, doc->date_created));
  out(o, "Date_Changed = %lu; /* %s */\n", static_cast<unsigned long>(doc->date_changed),
      rsx_date_text(date, sizeof date, doc->date_changed));
  out(o, "Edition = %ld;\n\n\n", static_cast<long>(doc->edition));

  out(o, "/* file header */\n");
  // The counts come from two places, the document and the header passed in, and similar names may
  // differ in source: NumString is the document's, NumFrstr the header's.
  out(o, "NumString = %lu;\n", static_cast<unsigned long>(doc->n_strings));
  out(o, "NumFrstr = %lu;\n", static_cast<unsigned long>(h->rsh_nstring));
  out(o, "NumUser = %lu;\n", static_cast<unsigned long>(doc->n_userblks));
  out(o, "NumImage = %lu;\n", static_cast<unsigned long>(doc->n_bitblks));
  out(o, "NumBitblk = %lu;\n", static_cast<unsigned long>(h->rsh_nbb));
  out(o, "NumFrimg = %lu;\n", static_cast<unsigned long>(h->rsh_nimages));
  out(o, "NumIconblk = %lu;\n", static_cast<unsigned long>(h->rsh_nib));
  out(o, "NumCiconblk = %lu;\n", static_cast<unsigned long>(doc->n_cicons));
  out(o, "NumCicon = %lu;\n", static_cast<unsigned long>(doc->n_cicon_res));
  out(o, "NumTedinfo = %lu;\n", static_cast<unsigned long>(h->rsh_nted));
  out(o, "NumObject = %lu;\n", static_cast<unsigned long>(h->rsh_nobs));
  out(o, "NumTree = %lu;\n", static_cast<unsigned long>(h->rsh_ntree));

  if (doc->ext_slots && doc->ext_slot_count > 0) {
    out(o, "Extensions[%d] = {\n", doc->ext_slot_count);
    for (int i = 0; i < doc->ext_slot_count; i++) {
      const EXT_SLOT *s = &doc->ext_slots[i];
      // A slot holding data is shown by its number: the address of its block means
      // nothing outside the running program and would make the listing vary.
      uint32_t value = s->length ? static_cast<uint32_t>(i) : static_cast<uint32_t>(s->data);
      // For a slot of length 0 the data word itself is the value and is printed as it is.
      out(o, "\t{ 0x%lX, 0x%lX },\n", static_cast<unsigned long>(value), static_cast<unsigned long>(s->length));
    }
    out(o, "};\n");
  }
  if (doc_has_palette(doc)) {
    const EXT_SLOT *s = &doc->ext_slots[EXT_SLOT_PALETTE];
    const uint16_t *words = reinterpret_cast<const uint16_t *>(s->data);
    // An entry is four 16-bit words, or 8 bytes, so 2048 bytes give 256 entries; a remainder
    // shorter than 8 bytes is not listed.
    long entries = static_cast<long>(s->length / 8);
    out(o, "\nRgbPalette[%ld] = {\n", entries);
    for (long i = 0; i < entries && o->ok; i++)
      out(o, "\t{ 0x%04X, 0x%04X, 0x%04X, 0x%04X },\n", words[4 * i], words[4 * i + 1], words[4 * i + 2],
          words[4 * i + 3]);
    out(o, "};\n");
  }
}

void write_entries(RSX_OUT *o, const RSC_DOC *doc) {
  // The entry kind is the index, so the four tree kinds must keep the values 0 to 3 in the order
  // of these words.
  static const char *const tree_words[4] = {"UNKNOWN", "FREE", "MENU", "DIALOG"};
  // These flags put one blank line before the first string and one before the first image, not
  // before the later ones.
  int had_string = 0, had_image = 0;
  for (const RSC_ENTRY *e = doc->ring.next; e != &doc->ring && o->ok; e = e->next) {
    switch (e->kind) {
      case ENTRY_TREE:
      case ENTRY_FORM:
      case ENTRY_MENU:
      case ENTRY_DIALOG:
        out(o, "%s %s = {\n", tree_words[e->kind], e->name);
        // An entry without a tree still gets its name and an empty block.
        if (e->data.tree) object_tree(o, e->data.tree, 1);
        out(o, "};\n\n");
        break;
      case ENTRY_ALERT:
      case ENTRY_STRING:
        if (!had_string) out(o, "\n");
        had_string = 1;
        out(o, "%s %s = { ", e->kind == ENTRY_ALERT ? "ALERT" : "FRSTR", e->name);
        literal(o, e->data.text, -1);
        out(o, " };\n");
        break;
      case ENTRY_IMAGE:
      case ENTRY_MOUSE:
        if (!had_image) out(o, "\n");
        had_image = 1;
        out(o, "FRIMG %s = { ", e->name);
        bit_block(o, e->data.image, 1);
        out(o, " };\n\n");
        break;
      // Other kinds, such as the BubbleGEM sets, leave nothing in the listing.
      default: break;
    }
  }
}

}  // namespace

// Handing back the old value lets a caller change the setting for one save and restore it
// afterwards.
int rsx_set_backup(int on) {
  int previous = backup_setting;
  backup_setting = on;
  return previous;
}

char *rsx_date_text(char *buf, size_t size, uint32_t t) {
  TIME_TM tm;
  time_local(t, &tm);
  // Formatted in a buffer that holds any six words, then cut to the caller's size: the
  // compiler cannot know the fields' ranges and would warn about a cut number.
  char text[64];
  // Day and month count from 0 in TIME_TM, unlike the day in the C library's struct tm, so 0 and 0
  // print as "01.01."; the year is printed without an offset.
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", tm.tm_mday + 1, tm.tm_mon + 1, tm.tm_year,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return str_lcopy(buf, size, text);
}

int rsx_write(RSC_DOC *doc, const RSHDR32 *header) {
  RSX_OUT o{io_file(), 1, (doc->out_flags & OUT_VERBOSE) != 0};
  if (!o.file || !doc || !header) return 0;
  write_head(&o, doc, header);
  out(&o, "\n/* Trees */\n");
  write_entries(&o, doc);
  out(&o, "\n");
  return o.ok;
}

int rsx_save(RSC_DOC *doc, char *path, const RSHDR32 *header, int ask) {
  // The caller's buffer is changed in place, so it must be writable and have room for the
  // extension; the caller sees the final name afterwards.
  path_set_ext(path, "rsx");
  host_progress_file(path);
  // The question offers the text form's own extension, so that a name typed without one can
  // never become the RSC file of the same save.
  if (ask && !host_ask_overwrite(path, "rsx", 0)) return 0;
  // The question may have put another name into the buffer, so the extension is set again before
  // the name is used.
  path_set_ext(path, "rsx");
  host_progress_step(2);
  host_progress_open();
  str_lcopy(doc->path, DOC_PATH_SIZE, path);
  if (!out_begin_safe(path, "rbx", backup_setting)) return 0;
  if (!rsx_write(doc, header)) {
    // A failed write closes the file with 0 and returns, so out_end_safe is reached only after a
    // complete listing.
    io_close(0);
    return 0;
  }
  return out_end_safe();
}

int rsx_list(RSC_DOC *doc, const char *path, const RSHDR32 *header) {
  // A null path sends the listing to standard output.
  if (path) {
    if (!io_open(path, "wb")) return 0;
  } else if (!io_open_stdout()) {
    return 0;
  }
  int ok = rsx_write(doc, header);
  // The file is closed after a failed write as well, and the write result is passed on to the
  // close.
  return io_close(ok);
}
