// XML output: writes a document with its header values, options, modules, languages, palette
// and entries (object trees, texts, bitmaps, help texts) as one XML file. Object trees are
// walked without recursion, so deep trees from outside files cannot exhaust the stack.
#include "output/xml.h"

#include <cstring>

#include "output/csrc_common.h"
#include "output/driver_file.h"
#include "output/listing_span.h"
#include "output/tpl.h"
#include "output/xml_text.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/nametab.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/date.h"
#include "support/str.h"

namespace {

// Turns a document into one XML file through the template engine. xml_write opens the file,
// numbers the entries and runs the template; at "%d" the engine calls xml_write_data, which writes
// the header, options and palette and then the entries in ring order, with xml_objects walking
// each object tree. The writers share the current output file, fetched anew through this function,
// so a file must be open before one of them runs. The indices they print come from count_document,
// which therefore has to run first. Text writes are not checked one by one: a failure stays in the
// stream's error flag and is picked up after each object and entry.
FILE *out() { return io_file(); }

// Relies on the order of the entry kinds: each kind up to ENTRY_DIALOG has an object tree as its
// data. A new kind without a tree must come after it.
bool is_tree_kind(int kind) { return kind <= ENTRY_DIALOG; }

// The name is written unescaped and without attributes, so it is meant for fixed element names.
// Elements with attributes write their start tag themselves and use only close_element.
void open_element(int level, const char *element) {
  xml_indent(level);
  std::fprintf(out(), "<%s>\n", element);
}

void close_element(int level, const char *element) {
  xml_indent(level);
  std::fprintf(out(), "</%s>\n", element);
}

// Reads the sticky error flag, so it also reports a failure from any earlier write to this file.
bool stream_ok() { return !std::ferror(out()); }

// The RSC file size of the counts and layout, as "%f" gives it.
unsigned long file_size(const RSHDR32 *counts, const RSC_SIZES *layout) {
  // The size in the counts leaves out the colour icons and the extension data, which the layout
  // adds when there is one. The choice of header looks at rsh_rssize alone, without these
  // additions, and the short header takes RSHDR_SIZE off the total.
  unsigned long size = counts->rsh_rssize;
  if (layout) size += static_cast<unsigned long>(layout->cicon_part + layout->ext_data_bytes);
  if (!rsc_total_needs_long_header(counts->rsh_rssize)) size -= RSHDR_SIZE;
  return size;
}

// The offsets and most counts are taken from the header passed in; the last four totals come from
// the document itself.
void write_header(const RSC_DOC *doc, const RSHDR32 *c, const RSC_SIZES *layout) {
  open_element(1, "header");
  xml_indent(2);
  std::fprintf(out(), "<endian>%s</endian>\n", doc->swapped ? "big" : "little");
  xml_value_u(2, "version", c->rsh_vrsn);
  xml_value_u(2, "extversion", c->rsh_extvrsn);
  const struct {
    const char *name;
    uint32_t value;
  } values[] = {
      {"offset_objects", c->rsh_object},    {"offset_tedinfos", c->rsh_tedinfo},  {"offset_iconblks", c->rsh_iconblk},
      {"offset_bitblks", c->rsh_bitblk},    {"offset_freestrings", c->rsh_frstr}, {"offset_strings", c->rsh_string},
      {"offset_imagedata", c->rsh_imdata},  {"offset_freeimages", c->rsh_frimg},  {"offset_trees", c->rsh_trindex},
      {"count_objects", c->rsh_nobs},       {"count_trees", c->rsh_ntree},        {"count_tedinfos", c->rsh_nted},
      {"count_iconblks", c->rsh_nib},       {"count_bitblks", c->rsh_nbb},        {"count_freestrings", c->rsh_nstring},
      {"count_freeimages", c->rsh_nimages},
  };
  for (const auto &v : values) xml_value_u(2, v.name, v.value);
  // As the file's header holds it: the 36-byte form counts from the file's start.
  bool small = !rsc_total_needs_long_header(c->rsh_rssize);
  xml_value_u(2, "resource_size", small ? c->rsh_rssize - RSHDR_SIZE : c->rsh_rssize);
  xml_value_u(2, "file_size", file_size(c, layout));
  // Not the same as count_freestrings above: rsh_nstring counts only the free strings, n_strings
  // all of them.
  xml_value_u(2, "count_strings", static_cast<unsigned long>(doc->n_strings));
  xml_value_u(2, "count_userblks", static_cast<unsigned long>(doc->n_userblks));
  xml_value_u(2, "count_ciconblks", static_cast<unsigned long>(doc->n_cicons));
  xml_value_u(2, "count_cicons", static_cast<unsigned long>(doc->n_cicon_res));
  close_element(1, "header");
}

// The output switches in the order the file lists them: flag word (1 or 2) and bit.
struct FLAG_ROW {
  // Used as the element name as it stands.
  const char *name;
  // 1 selects out_flags, any other value out_flags2.
  int word;
  // Shift count within the 32-bit word, 0 to 31.
  int bit;
};
// clang-format off
const FLAG_ROW flag_rows[] = {
    {"out_cheader", 1, 0},   {"out_pascal", 1, 1},    {"out_modula", 1, 2},
    {"out_fortran", 1, 3},   {"out_gfa", 1, 4},       {"out_csource1", 1, 5},
    {"out_csource2", 1, 8},  {"out_ass", 1, 6},       {"out_asource", 1, 7},
    {"out_basic", 1, 9},     {"out_forth", 1, 10},    {"out_mm2", 1, 11},
    {"out_tdi", 1, 12},      {"out_nrsc", 1, 13},     {"verbose_out", 1, 14},
    {"out_def", 1, 16},      {"out_dfn", 1, 17},      {"out_hrd", 1, 18},
    {"out_vnf", 1, 19},      {"out_lpr", 1, 20},      {"out_cdata", 1, 21},
    {"out_psource", 1, 22},  {"out_marray", 1, 23},   {"out_rcsource", 1, 29},
    {"out_rsm", 1, 31},      {"out_sdl", 2, 0},       {"out_external", 2, 1},
    {"out_xml", 2, 2},
};
// clang-format on

void write_name_rule(const char *type, const NAME_RULE *rule) {
  // The type attribute tells the two rules apart, as both are written with the same element name.
  xml_indent(2);
  std::fprintf(out(), "<namerule type=\"%s\">\n", type);
  xml_value(3, "upper", rule->upper);
  xml_value(3, "lower", rule->lower);
  xml_value(3, "alpha", rule->alpha);
  xml_value(3, "alnum", rule->alnum);
  // The sets are NUL-terminated within their 40 bytes; a full set is taken as it stands.
  char add[NAME_RULE_TEXT + 1], sub[NAME_RULE_TEXT + 1];
  std::memcpy(add, rule->add, NAME_RULE_TEXT);
  std::memcpy(sub, rule->remove, NAME_RULE_TEXT);
  add[NAME_RULE_TEXT] = sub[NAME_RULE_TEXT] = 0;
  xml_text(3, "add", add, -1, 0);
  xml_text(3, "sub", sub, -1, 0);
  close_element(2, "namerule");
}

// The format gives 19 characters for a four-digit year, so the buffer has room to spare.
void write_date(const char *element, uint32_t t) {
  char text[40];
  strftime_time(text, sizeof text, "%Y-%m-%d %H:%M:%S", t);
  xml_text(2, element, text, -1, 0);
}

void write_options(const RSC_DOC *doc) {
  open_element(1, "options");
  xml_value(2, "extended_objects", doc->ext_dialect);
  xml_text(2, "overlay", doc->overlay, -1, 0);
  for (const FLAG_ROW &row : flag_rows) {
    uint32_t word = row.word == 1 ? doc->out_flags : doc->out_flags2;
    // The shift is done on an unsigned word, so bit 31 gives 0 or 1 like the others. With
    // out_flags 0x10001, out_cheader (bit 0) and out_def (bit 16) are 1 and the other rows of word
    // 1 are 0.
    xml_value(2, row.name, (word >> row.bit) & 1);
  }
  xml_value(2, "namelen", doc->name_length);
  write_name_rule("first", &doc->rule_first);
  write_name_rule("other", &doc->rule_other);
  xml_value(2, "fillchar", doc->layout.menu_fill_char);
  xml_value(2, "menu_leftmargin", doc->layout.menu_left);
  xml_value(2, "menu_rightmargin", doc->layout.menu_right);
  xml_value(2, "menu_minspace", doc->layout.menu_min_space);
  xml_value(2, "menu_fillspace", doc->layout.menu_fill_space);
  write_date("date_created", doc->date_created);
  write_date("date_changed", doc->date_changed);
  // The step through uint32_t keeps a negative edition at 32 bits: -1 is written as 4294967295
  // even where unsigned long has 64 bits.
  xml_value_u(2, "edition", static_cast<unsigned long>(static_cast<uint32_t>(doc->edition)));
  xml_value_u(2, "crc", doc->checksum);
  // The options element is still open here, so modules and languages are its children although
  // they are indented like it.
  for (const DOC_MODULE *m = doc->modules; m; m = m->next) {
    xml_indent(1);
    std::fprintf(out(), "<module type=\"%d\">\n", static_cast<int>(m->kind));
    xml_value(2, "active", m->enabled ? 1 : 0);
    xml_text(2, "id", m->name ? m->name : "", -1, 0);
    xml_text(2, "name", m->name ? m->name : "", -1, 0);
    // Null arguments are left out, so the position of a param in the file need not be its index in
    // args.
    for (const char *arg : m->args)
      if (arg) xml_text(2, "param", arg, -1, 0);
    close_element(1, "module");
  }
  for (const LANG_PAIR *l = doc->langs; l; l = l->next) {
    xml_indent(1);
    std::fputs("<language id=\"", out());
    // The code stands inside an attribute value, so it needs the attribute escaping instead of
    // xml_text.
    xml_put_attr(l->code);
    std::fputs("\">\n", out());
    xml_text(2, "filename", l->name ? l->name : "", -1, 0);
    close_element(1, "language");
  }
  close_element(1, "options");
}

void write_palette(const RSC_DOC *doc) {
  // Without a palette the element is left out altogether, not written empty.
  if (!doc_has_palette(doc)) return;
  const EXT_SLOT *slot = &doc->ext_slots[EXT_SLOT_PALETTE];
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(slot->data);
  open_element(1, "palette");
  const char *names[4] = {"red", "green", "blue", "index"};
  // A colour is four 16-bit words, 8 bytes. An incomplete one at the end is dropped: a length of
  // 20 gives the colours at 0 and 8 and leaves the last 4 bytes.
  for (uint32_t at = 0; at + 8 <= slot->length; at += 8) {
    open_element(2, "color");
    for (int i = 0; i < 4; ++i) {
      int16_t word;
      std::memcpy(&word, bytes + at + 2 * i, 2);  // held as host-order words
      xml_value(3, names[i], word);
    }
    close_element(2, "color");
  }
  close_element(1, "palette");
}

// A null block is written as one with all values 0, so the same elements appear either way. The
// result depends on the hex data only; failed text writes show in stream_ok.
int write_bitblk(const BITBLK *bb, int level) {
  BITBLK none{};
  if (!bb) bb = &none;
  xml_value(level, "x", bb->bi_x);
  xml_value(level, "y", bb->bi_y);
  // bi_wb counts bytes per line, with eight pixels in each: 4 becomes a width of 32.
  xml_value(level, "width", bb->bi_wb * 8L);
  xml_value(level, "height", bb->bi_hl);
  xml_value_u(level, "color", static_cast<uint16_t>(bb->bi_color));
  return xml_hex_element(level, "data", bb->bi_pdata, bb->bi_pdata ? bitblk_data_size(bb) : 0);
}

// ib_char packs three values: the character in the low byte, the mask colour in bits 8 to 11 and
// the data colour in bits 12 to 15. 0x1041 gives character 65, datacolor 1 and maskcolor 0. A null
// block is written as zeros, as in write_bitblk.
int write_iconblk(const ICONBLK *ib, int level) {
  ICONBLK none{};
  if (!ib) ib = &none;
  uint16_t chr = static_cast<uint16_t>(ib->ib_char);
  xml_value(level, "character", chr & 0xFF);
  xml_value(level, "datacolor", (chr >> 12) & 0xF);
  xml_value(level, "maskcolor", (chr >> 8) & 0xF);
  xml_value(level, "x", ib->ib_xicon);
  xml_value(level, "y", ib->ib_yicon);
  xml_value(level, "width", ib->ib_wicon);
  xml_value(level, "height", ib->ib_hicon);
  xml_value(level, "xchar", ib->ib_xchar);
  xml_value(level, "ychar", ib->ib_ychar);
  xml_value(level, "xtext", ib->ib_xtext);
  xml_value(level, "ytext", ib->ib_ytext);
  xml_value(level, "wtext", ib->ib_wtext);
  xml_value(level, "htext", ib->ib_htext);
  xml_text(level, "text", ib->ib_ptext, -1, 0);
  // Data and mask are one plane each and have the same size; a missing pointer is written with
  // length 0.
  long plane = iconblk_data_size(ib);
  return xml_hex_element(level, "data", ib->ib_pdata, ib->ib_pdata ? plane : 0) &&
         xml_hex_element(level, "mask", ib->ib_pmask, ib->ib_pmask ? plane : 0);
}

// Writes the monochrome icon first and then one cicon element for each colour version in the list.
// A null block gives the zero values of write_iconblk and no cicon.
int write_ciconblk(const CICONBLK *cb, int level) {
  CICONBLK none{};
  if (!cb) cb = &none;
  if (!write_iconblk(&cb->monoblk, level)) return 0;
  // The colour versions have no size of their own here: the monochrome block's dimensions set the
  // plane size for all of them.
  long plane = iconblk_data_size(&cb->monoblk);
  for (const CICON *c = cb->mainlist; c; c = c->next_res) {
    xml_indent(level);
    std::fprintf(out(), "<cicon planes=\"%d\">\n", c->num_planes);
    // A negative plane count would make the data length negative, so it counts as 0 for the
    // length; the attribute above still shows the stored number.
    long planes = c->num_planes > 0 ? c->num_planes : 0;
    int ok = 1;
    // Colour data has num_planes planes, a mask always one. With a plane of 128 bytes and 4
    // planes, colordata takes 512 bytes and colormask 128. Parts that are null get no element.
    if (c->col_data) ok &= xml_hex_element(level + 1, "colordata", c->col_data, planes * plane);
    if (c->col_mask) ok &= xml_hex_element(level + 1, "colormask", c->col_mask, plane);
    if (c->sel_data) ok &= xml_hex_element(level + 1, "seldata", c->sel_data, planes * plane);
    if (c->sel_mask) ok &= xml_hex_element(level + 1, "selmask", c->sel_mask, plane);
    if (!ok) return 0;
    close_element(level, "cicon");
  }
  return 1;
}

// Splits the colour word shared by text blocks and boxes: bits 12-15 frame, 8-11 text, 7 opaque,
// 4-6 pattern, 0-3 fill. 0x11F1 gives frame 1, text 1, opaque 1, pattern 7 and fill 1.
void write_color_word(int level, uint16_t v) {
  xml_value(level, "framecolor", (v >> 12) & 0xF);
  xml_value(level, "textcolor", (v >> 8) & 0xF);
  xml_value(level, "opaque", (v >> 7) & 1);
  xml_value(level, "fillpattern", (v >> 4) & 7);
  xml_value(level, "fillcolor", v & 0xF);
}

// type is the object's type, which span_ted_buffer needs to judge the text and template buffers. A
// null block is written as zeros.
void write_tedinfo(const TEDINFO *ted, int type, int level) {
  TEDINFO none{};
  if (!ted) ted = &none;
  // A negative length from a file is no length at all: the text is empty.
  xml_text(level, "text", ted->te_ptext, ted->te_txtlen > 0 ? ted->te_txtlen : 0,
           span_ted_buffer(ted, SPAN_TEXT, type));
  xml_text(level, "template", ted->te_ptmplt, ted->te_tmplen > 0 ? ted->te_tmplen : 0,
           span_ted_buffer(ted, SPAN_TEMPLATE, type));
  xml_text(level, "valid", ted->te_pvalid, -1, 0);
  xml_value(level, "font", ted->te_font);
  xml_value(level, "junk1", ted->te_fontid);
  xml_value(level, "just", ted->te_just);
  open_element(level, "color");
  write_color_word(level + 1, static_cast<uint16_t>(ted->te_color));
  close_element(level, "color");
  xml_value(level, "junk2", ted->te_fontsize);
  xml_value(level, "thickness", ted->te_thickness);
  // The lengths go out as stored, so a negative one stays visible here although its text was
  // written as empty.
  xml_value(level, "txtlen", ted->te_txtlen);
  xml_value(level, "tmplen", ted->te_tmplen);
}

// The parts of one object at level + 1 (its type element's children at level + 2).
int write_object_parts(const OBJ_NODE *node, int level, long xabs, long yabs, int16_t cw, int16_t ch) {
  // The element for the type's own data stands at inner, beside x and y, and its values one level
  // deeper at part.
  int inner = level + 1;
  xml_comment_lines(node->help[0], inner);
  xml_bubble_lines(node->help[1], node->index, inner);
  xml_value(inner, "x", node->ob_x);
  xml_value(inner, "y", node->ob_y);
  // x and y above are written as stored, while these four are in character cells. The division
  // drops the remainder: 20 pixels with a cell width of 8 give 2. The caller guarantees that cw
  // and ch are at least 1.
  xml_value(inner, "xabs", xabs / cw);
  xml_value(inner, "yabs", yabs / ch);
  xml_value(inner, "width", node->ob_width / cw);
  xml_value(inner, "height", node->ob_height / ch);
  xml_value_u(inner, "flags", node->ob_flags);
  xml_value_u(inner, "state", node->ob_state);
  // Both type bytes in one word, the extended type in the high one: ext_type 1 with type 20 gives
  // 276.
  xml_value_u(inner, "type", (static_cast<unsigned>(node->ext_type) << 8) | node->type);
  xml_value_u(inner, "exttype", node->ext_type);
  int t = node->type;
  int part = inner + 1;
  int ok = 1;
  // These types keep their values in the spec word itself instead of pointing to a block: the
  // character in the top byte, the frame size in the next and the colour word in the low half.
  if (t == G_BOX || t == G_IBOX || t == G_BOXCHAR || t == G_EXTBOX) {
    uint32_t v = static_cast<uint32_t>(node->spec.index);
    open_element(inner, "box");
    xml_value(part, "character", (v >> 24) & 0xFF);
    // The frame size is signed, so a byte of 0xFE is written as -2.
    xml_value(part, "framesize", static_cast<int8_t>((v >> 16) & 0xFF));
    write_color_word(part, static_cast<uint16_t>(v));
    close_element(inner, "box");
  } else if (csrc_is_text_type(t)) {
    open_element(inner, "tedinfo");
    write_tedinfo(node->spec.tedinfo, t, part);
    close_element(inner, "tedinfo");
  } else if (t == G_IMAGE) {
    open_element(inner, "bitblk");
    ok = write_bitblk(node->spec.bitblk, part);
    close_element(inner, "bitblk");
  } else if (t == G_USERDEF) {
    open_element(inner, "userdef");
    // The code word of a USERBLK is an address at run time; the file holds 0.
    xml_value(part, "code", 0);
    xml_value(part, "parm", node->spec.userblk ? static_cast<long>(node->spec.userblk->ub_parm) : 0);
    close_element(inner, "userdef");
  } else if (csrc_is_string_type(t)) {
    open_element(inner, "string");
    xml_text(part, "text", node->spec.free_string, -1, 0);
    close_element(inner, "string");
  } else if (t == G_ICON) {
    open_element(inner, "iconblk");
    ok = write_iconblk(node->spec.iconblk, part);
    close_element(inner, "iconblk");
  } else if (t == G_CICON) {
    open_element(inner, "ciconblk");
    ok = write_ciconblk(node->spec.ciconblk, part);
    close_element(inner, "ciconblk");
  } else {
    // Any other type has no known block behind its spec, so only the low 32 bits are written, as a
    // signed number, and no pointer is followed.
    open_element(inner, "index");
    xml_value(part, "index", static_cast<int32_t>(static_cast<uint32_t>(node->spec.index)));
    close_element(inner, "index");
  }
  // ok covers the bitmap writers, stream_ok the plain text writes of this object.
  return ok && stream_ok();
}

// An object at `level`, its children inside "<child>" two levels deeper, and its siblings.
// The walk keeps only the last object written: the open elements are its ancestors.
int xml_objects(OBJ_NODE *first, int level) {
  int16_t cw = 8, ch = 16;
  // The cell size starts at 8 by 16 and is raised to at least 1 below, since write_object_parts
  // divides by it.
  host_vdi_char_cell(&cw, &ch);
  if (cw < 1) cw = 1;
  if (ch < 1) ch = 1;
  OBJ_NODE *last = nullptr;
  int last_depth = 0;
  long parent_x = 0, parent_y = 0;  // absolute position of the last object's parent
  // Closes the last object (it has no children written) and its ancestors deeper than depth.
  auto close_to = [&](int depth) {
    // The last object is closed even when the next one is its sibling; the loop then closes only
    // ancestors. Going from depth 3 to depth 1 closes the object at 3 and then the child and
    // object elements at 2 and 1. Taking off the positions of those two ancestors leaves parent_x
    // and parent_y at the object of depth 0, the parent of the next one.
    close_element(level + 2 * last_depth, "object");
    OBJ_NODE *a = last->parent;
    for (int k = last_depth - 1; k >= depth && a; --k, a = a->parent) {
      close_element(level + 2 * k + 1, "child");
      close_element(level + 2 * k, "object");
      parent_x -= a->ob_x;
      parent_y -= a->ob_y;
    }
  };
  int ok = 1;
  tree_walk(first, true, [&](OBJ_NODE *node, int depth) {
    // A deeper node is a child of the last object, whose child element is already open, so only
    // its position has to be added.
    if (last && depth > last_depth) {
      parent_x += last->ob_x;
      parent_y += last->ob_y;
    } else if (last) {
      close_to(depth);
    }
    // Each depth takes two indent levels, one for the object and one for the child element around
    // its children. From level 2, the root stands at 2, its child element at 3 and the objects
    // inside at 4.
    int at = level + 2 * depth;
    xml_indent(at);
    std::fprintf(out(), "<object type=\"%s\" index=\"%d\" name=\"", obj_type_name(node->type), node->index);
    xml_put_attr(node->name);
    std::fputs("\">\n", out());
    last = node;
    last_depth = depth;
    if (!write_object_parts(node, at, parent_x + node->ob_x, parent_y + node->ob_y, cw, ch)) {
      ok = 0;
      // Ends the walk at the first failure. The open elements are left as they are, and the caller
      // gets 0.
      return false;
    }
    // Opened only when there are children to walk; close_to relies on this, as it closes one child
    // element for each ancestor.
    if (node->child) open_element(at + 1, "child");
    return true;
  });
  // The walk closes an object only when the next one comes, so the last object and its ancestors
  // are still open here. An empty tree has no last object and writes nothing.
  if (ok && last) close_to(0);
  return ok && stream_ok();
}

// The counting pass: the counts again from the entries (the numbering of the C sources), and
// every entry its ordinal within its group.
void count_document(RSC_DOC *doc, RSHDR32 *c) {
  csrc_number(doc, c, nullptr);
  // Each group counts from 0 on its own: string, tree, string get 0, 0 and 1. The indices are
  // stored in the entries, replacing what was there, and entries of no group keep theirs.
  int32_t strings = 0, images = 0, trees = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    switch (csrc_entry_class(e)) {
      case CSRC_STRING: e->index = strings++; break;
      case CSRC_IMAGE: e->index = images++; break;
      case CSRC_TREE: e->index = trees++; break;
      default: break;
    }
  }
}

// Leaves the element open; write_entry closes it under the same name once the contents are
// written.
void entry_open(const char *element, const RSC_ENTRY *e) {
  xml_indent(1);
  std::fprintf(out(), "<%s index=\"%ld\" name=\"", element, static_cast<long>(e->index));
  xml_put_attr(e->name);
  std::fprintf(out(), "\" type=\"%s\">\n", entry_kind_short_name(e->kind));
  xml_comment_lines(e->comment, 2);
}

// The list is a ring whose head holds no item, so an empty list writes nothing, like a null one.
void write_help_list(const HELP_LIST *list, int level) {
  if (!list) return;
  for (const HELP_ITEM *item = list->ring.next; item != &list->ring; item = item->next)
    xml_bubble_lines(item->text, item->number, level);
}

int write_entry(RSC_ENTRY *e) {
  const char *element = nullptr;
  int ok = 1;
  switch (e->kind) {
    case ENTRY_ALERT:
    case ENTRY_STRING:
      // Index 0 marks the first of its group, so the progress display moves on there and not at
      // each entry.
      if (e->index == 0) host_progress_step(6);
      element = "freestring";
      entry_open(element, e);
      xml_text(2, "text", e->data.text, -1, 0);
      write_help_list(e->help, 2);
      break;
    case ENTRY_IMAGE:
    case ENTRY_MOUSE:
      if (e->index == 0) host_progress_step(8);
      element = "freeimage";
      entry_open(element, e);
      ok = write_bitblk(e->data.image, 2);
      break;
    case ENTRY_BGH_MORE:
    case ENTRY_BGH_USER:
      if (e->index == 0) host_progress_step(15);
      element = "bubble";
      entry_open(element, e);
      // For a bubble entry the help list is the data itself, while strings carry theirs in e->help
      // beside the text.
      write_help_list(e->data.help, 2);
      break;
    default:
      // An entry of another kind, or a tree without objects, is passed over and counts as success.
      if (!is_tree_kind(e->kind) || !e->data.tree) return 1;
      if (e->index == 0) host_progress_step(13);
      element = "tree";
      entry_open(element, e);
      ok = xml_objects(e->data.tree, 2);
      break;
  }
  if (!ok) return 0;
  close_element(1, element);
  return stream_ok();
}

// Every character of the attribute value escaped, with room for the longest reference.
enum { NAME_ATTR_SIZE = 64 * 12 };

}  // namespace

// Runs as the engine's "%d" call-back, inside the resource element of the body. It stops at the
// first entry that fails.
int xml_write_data(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image) {
  write_header(doc, counts, layout);
  write_options(doc);
  write_palette(doc);
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (!write_entry(e)) return 0;
  // The checksum string is not in the ring, so it is added by hand as the last free string: with
  // rsh_nstring 5 it gets index 4. The count must therefore already include it.
  if (doc->layout.embed_rsm_crc) {
    char text[40];
    csrc_crc_text(image, text, sizeof text);
    xml_indent(1);
    std::fprintf(out(), "<freestring index=\"%ld\" name=\"_RSM_CRC_\" type=\"string\">\n",
                 static_cast<long>(counts->rsh_nstring) - 1);
    xml_text(2, "text", text, -1, 0);
    close_element(1, "freestring");
  }
  return stream_ok();
}

int xml_write(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image) {
  RSHDR32 counts{};
  // A copy, so that the recount below leaves the image's own header as it was built.
  if (image) counts = image->header;
  host_progress_file(path);
  // If the file cannot be begun there is nothing to end, so this is the one return without
  // out_file_end.
  if (!out_file_begin(path)) return 0;
  count_document(doc, &counts);
  // The resource's name stands in an attribute: the built-in body gets it escaped (a '%'
  // doubled for the template engine) in place of "%N". A template file of the user's own
  // is expanded as it stands.
  char name[40];
  std::snprintf(name, sizeof name, "%s.%s", tpl_base_name(doc, 1), (doc->out_flags & OUT_RSX) ? "RSX" : "RSC");
  char escaped[NAME_ATTR_SIZE];
  char body[NAME_ATTR_SIZE + 128];
  const char *use_body = XML_BODY;
  if (xml_attr_escape(escaped, sizeof escaped, name, 1)) {
    // snprintf turns "%%V" and "%%d" into the "%V" and "%d" that the engine expands later. The
    // name goes in through "%s", so its doubled '%' reach the engine untouched. If the escaping
    // fails, XML_BODY is used instead.
    std::snprintf(body, sizeof body, "\n<resource name=\"%s\" generator=\"VARN\" version=\"%%V\">\n%%d</resource>\n\n",
                  escaped);
    use_body = body;
  }
  // There is no call-back for "%D", as the names already stand in the attributes of the entries
  // and objects.
  int ok = tpl_run(doc, &counts, layout, image, "xml", XML_PROLOG, use_body, "varn_xml.tpl", xml_write_data, nullptr);
  return out_file_end(path, ok);
}

// Prints the stored XML_BODY, not the body xml_write builds around a name. The help text stands
// inside an XML comment here, so its lines must not contain "--". Unlike the printers that leave
// closing to the caller, this one closes the file and returns the result of that.
int tpl_print_xml(FILE *stream) {
  int ok = tpl_print_template(stream, "Template file for xml files\n", "<!-- ", "    ", " -->", XML_PROLOG, XML_BODY);
  return io_close(ok);
}
