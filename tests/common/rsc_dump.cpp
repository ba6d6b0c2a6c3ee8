// The canonical dump of a resource document: fixed field order, texts escaped, bitmaps as
// length, hash and their first bytes.
#include "common/rsc_dump.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "resource/doc.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"

namespace {

// The quotes keep three cases apart in the dump: a null pointer is (null), an empty string is ""
// and a string with that very text is "(null)".
std::string text(const char *s) {
  if (!s) return "(null)";
  std::string out = "\"";
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(s); *p; p++) {
    // Control characters are escaped so that a text cannot break the one line per record that
    // rsc_dump_diff compares. Quote and backslash are escaped too, which keeps the form
    // unambiguous. Byte 0x84 becomes \x84; the unsigned pointer keeps it from being read as a
    // negative number.
    if (*p < 0x20 || *p >= 0x7F || *p == '"' || *p == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", *p);
      out += buf;
    } else {
      out += static_cast<char>(*p);
    }
  }
  return out + "\"";
}

// Null data with a positive size is reported as missing: size 8 gives "(missing 8)". A size of
// zero or less gives "[]" whether there is a pointer or not.
std::string blob(const uint8_t *data, long n) {
  if (!data || n <= 0) return n > 0 ? "(missing " + std::to_string(n) + ")" : "[]";
  // The hash covers all n bytes, so a change behind the 16 bytes shown still alters the line.
  // Unsigned arithmetic wraps at 64 bits, which gives the same value on every platform.
  uint64_t h = 1469598103934665603ull;
  for (long i = 0; i < n; i++) h = (h ^ data[i]) * 1099511628211ull;
  char buf[64];
  std::snprintf(buf, sizeof buf, "[%ld #%016llx ", n, static_cast<unsigned long long>(h));
  std::string out = buf;
  // Exactly 16 bytes end with "]"; from 17 on ".." marks that the hex part is cut.
  for (long i = 0; i < n && i < 16; i++) {
    std::snprintf(buf, sizeof buf, "%02x", data[i]);
    out += buf;
  }
  return out + (n > 16 ? "..]" : "]");
}

// These two tests decide which member of the spec union dump_spec reads, so a type in the wrong
// list would be read through the wrong pointer.
int is_text_type(int t) { return t == G_TEXT || t == G_BOXTEXT || t == G_FTEXT || t == G_FBOXTEXT; }
int is_string_type(int t) { return t == G_BUTTON || t == G_STRING || t == G_TITLE || t == G_SHORTCUT; }

// Shared by plain icons and the monochrome part of colour icons, so both print the same fields.
// The cast keeps a negative ib_char at four hex digits.
std::string icon_values(const ICONBLK *ib) {
  char buf[160];
  std::snprintf(buf, sizeof buf,
                "char=0x%04X xchar=%d ychar=%d xicon=%d yicon=%d wicon=%d hicon=%d xtext=%d "
                "ytext=%d wtext=%d htext=%d",
                static_cast<uint16_t>(ib->ib_char), ib->ib_xchar, ib->ib_ychar, ib->ib_xicon, ib->ib_yicon,
                ib->ib_wicon, ib->ib_hicon, ib->ib_xtext, ib->ib_ytext, ib->ib_wtext, ib->ib_htext);
  return buf;
}

// Serves image objects as well as free images and mouse forms; only the indent differs.
void dump_image(std::ostringstream &out, const char *indent, const BITBLK *bb) {
  if (!bb) {
    out << indent << "bitblk (null)\n";
    return;
  }
  out << indent << "bitblk wb=" << bb->bi_wb << " hl=" << bb->bi_hl << " x=" << bb->bi_x << " y=" << bb->bi_y
      << " color=" << bb->bi_color << " data=" << blob(bb->bi_pdata, bitblk_data_size(bb)) << "\n";
}

// The object's type selects the member of spec. A null record prints a line of its own and returns
// before any field is read.
void dump_spec(std::ostringstream &out, const OBJ_NODE *n) {
  int t = n->type;
  const char *in = "      ";
  if (is_text_type(t)) {
    const TEDINFO *te = n->spec.tedinfo;
    if (!te) {
      out << in << "tedinfo (null)\n";
      return;
    }
    // std::hex stays set on the stream, so std::dec has to follow each hex value; otherwise the
    // later numbers would come out in hex.
    out << in << "tedinfo text=" << text(te->te_ptext) << " tmplt=" << text(te->te_ptmplt)
        << " valid=" << text(te->te_pvalid) << " font=" << te->te_font << " fontid=" << te->te_fontid
        << " just=" << te->te_just << " color=0x" << std::hex << static_cast<uint16_t>(te->te_color) << std::dec
        << " fontsize=" << te->te_fontsize << " thickness=" << te->te_thickness << " txtlen=" << te->te_txtlen
        << " tmplen=" << te->te_tmplen << "\n";
  } else if (t == G_IMAGE) {
    dump_image(out, in, n->spec.bitblk);
  } else if (t == G_USERDEF) {
    const USERBLK *ub = n->spec.userblk;
    if (!ub) {
      out << in << "userblk (null)\n";
      return;
    }
    // The code address differs between runs, so only its presence is printed; the parameter is
    // content and is printed in full.
    out << in << "userblk code=" << (ub->ub_code ? "set" : "none") << " parm=0x" << std::hex
        << static_cast<uint32_t>(ub->ub_parm) << std::dec << "\n";
  } else if (is_string_type(t)) {
    out << in << "string " << text(n->spec.free_string) << "\n";
  } else if (t == G_ICON) {
    const ICONBLK *ib = n->spec.iconblk;
    if (!ib) {
      out << in << "iconblk (null)\n";
      return;
    }
    // Data and mask of a monochrome icon have the same size, one plane each.
    long plane = iconblk_data_size(ib);
    out << in << "iconblk text=" << text(ib->ib_ptext) << " " << icon_values(ib)
        << " data=" << blob(ib->ib_pdata, plane) << " mask=" << blob(ib->ib_pmask, plane) << "\n";
  } else if (t == G_CICON) {
    const CICONBLK *cb = n->spec.ciconblk;
    if (!cb) {
      out << in << "ciconblk (null)\n";
      return;
    }
    const ICONBLK *ib = &cb->monoblk;
    long plane = iconblk_data_size(ib);
    out << in << "ciconblk text=" << text(ib->ib_ptext) << " " << icon_values(ib)
        << " data=" << blob(ib->ib_pdata, plane) << " mask=" << blob(ib->ib_pmask, plane) << "\n";
    // One line per colour version, in the order of the list.
    for (const CICON *c = cb->mainlist; c; c = c->next_res) {
      // Colour data take one plane per bit of depth: 4 planes of 128 bytes make 512. The masks
      // stay at a single plane. A count of zero or less gives size 0, which blob prints as "[]".
      long colour = c->num_planes > 0 ? c->num_planes * plane : 0;
      out << in << "  cicon planes=" << c->num_planes << " data=" << blob(c->col_data, colour)
          << " mask=" << blob(c->col_mask, plane);
      if (c->sel_data) out << " sel_data=" << blob(c->sel_data, colour) << " sel_mask=" << blob(c->sel_mask, plane);
      out << "\n";
    }
  } else {
    // Boxes and all other types keep their value in the spec itself. It is cut to 32 bits, the
    // width it has in the file.
    out << in << "value=0x" << std::hex << static_cast<uint32_t>(n->spec.index) << std::dec << "\n";
  }
}

// tree_walk calls the lambda with each node and its depth, and each object line is followed by its
// spec lines. The name is added outside buf, so a long name is not cut by the buffer's size.
void dump_tree(std::ostringstream &out, OBJ_NODE *root) {
  tree_walk(root, true, [&](OBJ_NODE *n, int depth) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "    obj %d depth=%d type=%d ext=%d flags=0x%04X state=0x%04X x=%d y=%d w=%d "
                  "h=%d name=",
                  n->index, depth, n->type, n->ext_type, n->ob_flags, n->ob_state, n->ob_x, n->ob_y, n->ob_width,
                  n->ob_height);
    out << buf << text(n->name);
    // Both help texts are printed as soon as one is set, so a null one stays visible beside the
    // other.
    if (n->help[0] || n->help[1]) out << " help=" << text(n->help[0]) << "," << text(n->help[1]);
    out << "\n";
    dump_spec(out, n);
    return true;
  });
}

}  // namespace

std::string rsc_dump(const RSC_DOC *doc, const RscDumpOptions &options) {
  std::ostringstream out;
  if (!doc) return "(no document)\n";
  char buf[300];
  std::snprintf(buf, sizeof buf,
                "document swapped=%d rsm_block=%d long_header=%d embed_crc=%d loaded=%d "
                "modified=%d names_modified=%d edition=%d out_flags=0x%08X cicons=%d entries=%d\n",
                doc->swapped, doc->rsm_block, doc->long_header, doc->layout.embed_rsm_crc, doc->loaded, doc->modified,
                doc->names_modified, doc->edition, doc->out_flags, doc->n_cicons, doc->entry_count);
  out << buf;
  if (options.file_values) {
    std::snprintf(buf, sizeof buf, "file ext_header=%d created=%u changed=%u checksum=0x%04X\n", doc->ext_header,
                  doc->date_created, doc->date_changed, doc->checksum);
    out << buf;
  }
  // A slot count without a slot array prints nothing.
  for (int i = 0; i < doc->ext_slot_count && doc->ext_slots; i++) {
    const EXT_SLOT *s = &doc->ext_slots[i];
    if (i < 2 && !options.file_values) continue;
    out << "slot " << i << " ";
    // A slot with a length holds the address of its bytes; with length 0 the data field is the
    // value itself.
    if (s->length)
      out << blob(reinterpret_cast<const uint8_t *>(s->data), static_cast<long>(s->length));
    else
      out << "value=0x" << std::hex << static_cast<uint32_t>(s->data) << std::dec;
    out << "\n";
  }
  // The document's own ring member is the fixed start and end of the circular list and is no
  // entry. In an empty document its next must point back to itself, or this loop would not end.
  for (const RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    out << "entry kind=" << e->kind << " index=" << e->index << " name=" << text(e->name) << "\n";
    // The kind decides which member of data is valid. This test relies on the kinds up to
    // ENTRY_DIALOG being the ones with a tree; a null tree leaves just the entry line.
    if (e->kind <= ENTRY_DIALOG) {
      if (e->data.tree) dump_tree(out, e->data.tree);
    } else if (e->kind == ENTRY_ALERT || e->kind == ENTRY_STRING) {
      out << "    text " << text(e->data.text) << "\n";
    } else if (e->kind == ENTRY_IMAGE || e->kind == ENTRY_MOUSE) {
      dump_image(out, "    ", e->data.image);
    }
    if (e->comment) out << "    comment " << text(e->comment) << "\n";
  }
  return out.str();
}

// Compares line by line and stops at the first difference, so one inserted line is reported once
// and not for all lines after it.
std::string rsc_dump_diff(const std::string &a, const std::string &b) {
  std::vector<std::string> la, lb;
  std::istringstream sa(a), sb(b);
  // getline drops the line ends, so texts that differ only in a final newline count as equal.
  for (std::string l; std::getline(sa, l);) la.push_back(l);
  for (std::string l; std::getline(sb, l);) lb.push_back(l);
  size_t i = 0;
  while (i < la.size() && i < lb.size() && la[i] == lb[i]) i++;
  // Here i is the number of equal lines at the start. When one text is the beginning of the other,
  // i is the shorter one's length and that side prints "(end)".
  if (i == la.size() && i == lb.size()) return "(equal)";
  std::string out = "first difference at line " + std::to_string(i + 1) + ":\n";
  size_t from = i >= 2 ? i - 2 : 0;
  for (size_t k = from; k < i; k++) out += "  " + la[k] + "\n";
  out += "- " + (i < la.size() ? la[i] : std::string("(end)")) + "\n";
  out += "+ " + (i < lb.size() ? lb[i] : std::string("(end)")) + "\n";
  return out;
}
