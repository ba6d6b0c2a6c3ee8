// Pascal source of a whole resource, data side: the typed constants of strings, user blocks,
// image words, free-string and free-image tables, ICONBLKs, colour icons, palette, TEDINFOs,
// objects and the tree index, each referring to the others by address.
#include <cstring>

#include "output/csrc_common.h"
#include "output/include.h"
#include "output/pascal.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/nametab.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/spec.h"

namespace {

// Writes the resource's data as Pascal typed constants, from the strings up to the tree index.
// Pascal needs a constant declared before its address is taken, so pascal_write_data runs the
// writers from the referenced data to the records that refer to it. The writers are tied together
// only by names built from numbers, such as string_5 or RSIB2MASK, and each starts its walk with a
// zeroed counter so that the numbers agree. Entry indexes hold reference numbers at the start, and
// the tables of free strings, free images and trees turn them back into ordinals as they print
// them. The ok field of the shared CSRC_OUT is the result of the whole run.
const char *array_end = "\t\t);\n\n";

// A name made safe for a Pascal comment (it cannot end the comment or open a nested one).
const char *comment_name(const char *name, char *buf, unsigned size) {
  return inc_comment_text(buf, size, name, INC_LANG_PASCAL);
}

void name_comment(CSRC_OUT *out, const char *what, const char *name) {
  if (!name || !name[0]) return;
  // The buffer is larger than the name because breaking up comment marks can lengthen it.
  char safe[2 * ENTRY_NAME_SIZE + 8];
  csrc_put(out, "(* %s of %s *)\n", what, comment_name(name, safe, sizeof safe));
}

// "\t<name>:\tARRAY[0..n-1] OF WORD" with the image bytes as words. A document in Intel order
// takes the first byte of a word as its low byte, one in Motorola order as its high byte, so
// that the words stand in memory in screen order on the machine the resource is made for. An
// array without words gets one zero word: Pascal has no empty range.
void word_array(CSRC_OUT *out, const char *name, const uint8_t *bytes, long count, int swapped) {
  // An odd byte count is rounded up: 5 bytes make 3 words, the last one with 0 as its second byte.
  long words = (count + 1) / 2;
  csrc_put(out, "\t%s:\tARRAY[0..%ld-1] OF WORD\n\t=\t(\n", name, words ? words : 1L);
  if (!words) csrc_put(out, "\t\t$0000\n");
  if (words) csrc_put(out, "\t\t");
  csrc_hex_list(out, words, "$", 4, 8, ", \n\t\t", [&](long w) {
    unsigned b0 = bytes ? bytes[2 * w] : 0;
    unsigned b1 = bytes && 2 * w + 1 < count ? bytes[2 * w + 1] : 0;
    // For the bytes $12 $34 this gives $1234 when swapped is set and $3412 when it is not.
    return swapped ? (b0 << 8) | b1 : (b1 << 8) | b0;
  });
  if (words) csrc_put(out, "\n");
  csrc_put(out, "%s", array_end);
}

// The declared bound and the literal must describe the same number of characters. The text abc
// with length -1 has length 4, so it is declared as ARRAY[0..3] and written as 'abc'#0.
void string_const(CSRC_OUT *out, long number, const char *text, long length) {
  if (length == -1) length = text ? static_cast<long>(std::strlen(text)) + 1 : 1;
  // A length of 0 or less still declares one character, the closing #0.
  long bound = length > 1 ? length - 1 : 0;
  csrc_put(out, "\tstring_%ld: ARRAY[0..%ld] of CHAR = ", number, bound);
  // pas_put_string writes to the output file itself and not through out, so its failure has to be
  // carried over into ok by hand.
  if (out->ok && !pas_put_string(text, length > 1 ? length : 1)) out->ok = 0;
  csrc_put(out, ";\n");
}

// Step 1: every string as a character array, in the order of the string numbers.
long write_strings(CSRC_OUT *out, RSC_DOC *doc, RSC_IMAGE *image) {
  CSRC_COUNT count{};
  long written = 0;
  csrc_walk_strings(doc, &count, [&](const CSRC_STR &s) {
    string_const(out, s.number, s.text, s.length);
    written++;
    return true;
  });
  if (doc->layout.embed_rsm_crc) {
    char text[40];
    csrc_crc_text(image, text, sizeof text);
    // After the walk count.strings is the first unused number, so the checksum text becomes the
    // last string. write_frstr refers to it as doc->n_strings - 1, and the two must stay equal.
    string_const(out, count.strings, text, -1);
    written++;
  }
  if (written) csrc_put(out, "\n\n");
  return written;
}

// The code address is written as NIL, since a resource has no address to give; only the parameter
// is kept. An object without a user block still gets a record, with parameter 0, so that the
// numbers used by write_objects stay without gaps.
void write_userblks(CSRC_OUT *out, RSC_DOC *doc) {
  long total = doc->n_userblks;
  if (!total) return;
  host_progress_step(3);
  csrc_put(out, "\trs_userblk:\tARRAY[0..NUM_UD-1] OF USERBLK\n\t=\t(\n");
  CSRC_COUNT count{};
  csrc_walk_objects(doc, &count, [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
    if (node->type != G_USERDEF) return true;
    long parm = node->spec.userblk ? static_cast<long>(node->spec.userblk->ub_parm) : 0;
    csrc_put(out, "\t\t\t( ub_code:%s; ub_parm: %ld )%s\n", "NIL", parm, csrc_comma(num->spec, total));
    return true;
  });
  csrc_put(out, "\t\t);\n\n\n");
}

// Step 3: the three image passes (icon masks and data, colour icons, bit images). Returns the
// number of colour-icon resolutions.
long write_images(CSRC_OUT *out, RSC_DOC *doc) {
  static const int pass_type[3] = {G_ICON, G_CICON, G_IMAGE};
  int swapped = doc->swapped != 0;
  char name[48];
  long resolutions = 0;
  for (int pass = 0; pass < 3; ++pass) {
    host_progress_step(5);
    CSRC_COUNT count{};
    // Every pass walks all arrays with a new counter and writes just those of its own type. The
    // numbers in the names are therefore the same in each pass, whatever the pass leaves out.
    csrc_walk_arrays(doc, &count, [&](const CSRC_ARRAY &a) {
      if (a.type != pass_type[pass]) return true;
      // A free image has no comment of its own.
      if (!a.entry) name_comment(out, a.what, a.name);
      // These names are a contract with the record writers: RSIB2MASK and RSIB2DATA are addressed
      // by icon 2 in write_iconblks, RSBB2DATA by BITBLK 2 in write_bitblks, and the labels of
      // colour icons by write_cicons and write_ciconblks.
      if (a.type == G_CICON)
        std::snprintf(name, sizeof name, "%s", a.label);
      else if (a.type == G_ICON)
        std::snprintf(name, sizeof name, "RSIB%ld%s", static_cast<long>(a.spec),
                      std::strcmp(a.what, "mask") == 0 ? "MASK" : "DATA");
      else
        std::snprintf(name, sizeof name, "RSBB%ldDATA", static_cast<long>(a.spec));
      word_array(out, name, a.data, a.bytes, swapped);
      return true;
    });
    if (count.images) csrc_put(out, "\n");
    // The counter runs over the whole document in each pass, so the value from the last pass is
    // the total and not a share of it.
    resolutions = count.cicon_res;
  }
  return resolutions;
}

// Needs the indexes as pas_number leaves them with ordinal off. It consumes them, so a second call
// without renumbering would refer to the wrong strings.
void write_frstr(CSRC_OUT *out, RSC_DOC *doc, const RSHDR32 *counts) {
  host_progress_step(6);
  long total = counts->rsh_nstring;
  if (!total) return;
  csrc_put(out, "\trs_frstr:\tARRAY[0..NUM_FRSTR-1] OF PCHAR\n\t=\t(\n");
  // Every alert and free string, also one without a text: free string n of the source is
  // free string n of the RSC file and of the include file.
  long ordinal = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (csrc_entry_class(e) != CSRC_STRING) continue;
    csrc_put(out, "\t\t@string_%ld%s\n", static_cast<long>(e->index), csrc_comma(ordinal, total));
    // The string number has been printed and gives way to the ordinal. Entries with the string
    // numbers 0, 3 and 7 end up with the indexes 0, 1 and 2.
    e->index = static_cast<int32_t>(ordinal++);
  }
  if (doc->layout.embed_rsm_crc)
    csrc_put(out, "\t\t@string_%ld%s\n", static_cast<long>(doc->n_strings) - 1, csrc_comma(ordinal, total));
  csrc_put(out, "%s", array_end);
}

void write_bitblks(CSRC_OUT *out, RSC_DOC *doc, long total) {
  if (!total) return;
  host_progress_step(7);
  csrc_put(out, "\trs_bitblk:\tARRAY[0..NUM_BB-1] OF BITBLK\n\t=\t(\n");
  CSRC_COUNT count{};
  csrc_walk_bitblks(doc, &count, [&](const BITBLK *bb, CSRC_NUM *num) {
    BITBLK none{};
    // A missing BITBLK is written as a record of zeros; skipping it would shift all later records
    // away from the numbers that objects and free images use.
    if (!bb) bb = &none;
    long n = num->spec;
    csrc_put(out, "\t\t(bi_pdata:@RSBB%ldDATA;bi_wb:%u;bi_hl:%u;bi_x:%d;bi_y:%d;bi_color:$%04x)%s\n", n,
             static_cast<uint16_t>(bb->bi_wb), static_cast<uint16_t>(bb->bi_hl), bb->bi_x, bb->bi_y,
             static_cast<uint16_t>(bb->bi_color), csrc_comma(n, total));
    return true;
  });
  csrc_put(out, "%s", array_end);
}

void write_frimg(CSRC_OUT *out, RSC_DOC *doc, const RSHDR32 *counts) {
  host_progress_step(8);
  long total = counts->rsh_nimages;
  if (!total) return;
  csrc_put(out, "\trs_frimg:\tARRAY[0..NUM_FRIMG-1] OF BITBLKPtr\n\t=\t(\n");
  long ordinal = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (csrc_entry_class(e) != CSRC_IMAGE) continue;
    // At this point index is still the BITBLK number, which selects the record in rs_bitblk; the
    // next line replaces it with the free image's ordinal.
    csrc_put(out, "\t\t@rs_bitblk[%ld]%s\n", static_cast<long>(e->index), csrc_comma(ordinal, total));
    e->index = static_cast<int32_t>(ordinal++);
  }
  csrc_put(out, "%s", array_end);
}

// Writes the part of an ICONBLK that follows its three pointers. The last field has no semicolon,
// so the caller can close the record directly; the indent differs because a colour icon nests the
// same fields one level deeper.
void icon_words(CSRC_OUT *out, const ICONBLK *ib, const char *indent) {
  csrc_put(out,
           "%sib_char:\t$%04X;\n%sib_xchar:\t%d;\n%sib_ychar:\t%d;\n%sib_xicon:\t%d;\n"
           "%sib_yicon:\t%d;\n%sib_wicon:\t%d;\n%sib_hicon:\t%d;\n%sib_xtext:\t%d;\n"
           "%sib_ytext:\t%d;\n%sib_wtext:\t%d;\n%sib_htext:\t%d\n",
           indent, static_cast<uint16_t>(ib->ib_char), indent, ib->ib_xchar, indent, ib->ib_ychar, indent, ib->ib_xicon,
           indent, ib->ib_yicon, indent, ib->ib_wicon, indent, ib->ib_hicon, indent, ib->ib_xtext, indent, ib->ib_ytext,
           indent, ib->ib_wtext, indent, ib->ib_htext);
}

void write_iconblks(CSRC_OUT *out, RSC_DOC *doc, long total) {
  if (!total) return;
  host_progress_step(9);
  csrc_put(out, "\trs_iconblk:\tARRAY[0..NUM_IB-1] OF ICONBLK\n\t=\t(\n");
  CSRC_COUNT count{};
  csrc_walk_objects(doc, &count, [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
    if (node->type != G_ICON) return true;
    ICONBLK none{};
    // An object without icon data gets zeros here, yet still names its mask, data and text by
    // number, so the arrays and the string of that number must exist.
    const ICONBLK *ib = node->spec.iconblk ? node->spec.iconblk : &none;
    long n = num->spec;
    csrc_put(out,
             "\t\t(\n\t\t\tib_pmask:\t@RSIB%ldMASK;\n\t\t\tib_pdata:\t@RSIB%ldDATA;\n"
             "\t\t\tib_ptext:\t@string_%ld;\n",
             n, n, static_cast<long>(num->str[0]));
    icon_words(out, ib, "\t\t\t");
    csrc_put(out, "\t\t)%s\n", csrc_comma(n, total));
    return true;
  });
  csrc_put(out, "%s", array_end);
}

// Step 8: the resolutions of every colour icon as separate constants, the last resolution of a
// list first, so that each can name the one that follows it.
void write_cicons(CSRC_OUT *out, RSC_DOC *doc) {
  host_progress_step(12);
  long constant = 0;
  CSRC_COUNT count{};
  csrc_walk_objects(doc, &count, [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
    if (node->type != G_CICON || !node->spec.ciconblk) return true;
    int n = csrc_cicon_resolutions(node);
    long icon = num->spec;
    for (int i = n - 1; i >= 0; --i) {
      const CICON *c = node->spec.ciconblk->mainlist;
      // The list is linked forwards only, so each round steps again from the head to element i.
      for (int k = 0; k < i; ++k) c = c->next_res;
      int planes = c->num_planes;
      char sel_data[48] = "NIL", sel_mask[48] = "NIL", next[32] = "NIL";
      // The selected image is optional. Without its data both the data and the mask become NIL, so
      // no address refers to an array that was not written.
      if (c->sel_data) {
        std::snprintf(sel_data, sizeof sel_data, "@RS%ld_%dSDATA", icon, planes);
        std::snprintf(sel_mask, sizeof sel_mask, "@RS%ld_%dSMASK", icon, planes);
      }
      // The constant just written holds the resolution that follows this one in the list. The last
      // resolution is written first and keeps NIL.
      if (i < n - 1) std::snprintf(next, sizeof next, "@rs_cicon_%ld", constant - 1);
      csrc_put(out,
               "\trs_cicon_%ld:\tCICON\n\t=\t(\n\t\t\tnum_planes:\t%d;\n"
               "\t\t\tcol_data:\t@RS%ld_%dCDATA;\n\t\t\tcol_mask:\t@RS%ld_%dCMASK;\n"
               "\t\t\tsel_data:\t%s;\n\t\t\tsel_mask:\t%s;\n\t\t\tnext_res:\t%s\n\t\t);\n",
               constant, planes, icon, planes, icon, planes, sel_data, sel_mask, next);
      constant++;
    }
    return true;
  });
  csrc_put(out, "\n\n");
}

void write_ciconblks(CSRC_OUT *out, RSC_DOC *doc, long total) {
  if (!total) return;
  host_progress_step(10);
  csrc_put(out, "\trs_ciconblk:\tARRAY[0..NUM_CIB-1] OF CICONBLK\n\t=\t(\n");
  CSRC_COUNT count{};
  csrc_walk_objects(doc, &count, [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
    if (node->type != G_CICON) return true;
    CICONBLK none{};
    const CICONBLK *cb = node->spec.ciconblk ? node->spec.ciconblk : &none;
    long n = num->spec;
    int res = csrc_cicon_resolutions(node);
    char mainlist[32] = "NIL";
    // The head of the list was written last, so it has the highest number of the icon's run: with
    // num->res 4 and three resolutions this is rs_cicon_6. An icon without resolutions keeps NIL.
    if (res) std::snprintf(mainlist, sizeof mainlist, "@rs_cicon_%ld", static_cast<long>(num->res) + res - 1);
    csrc_put(out,
             "\t\t(\n\t\t\tmonoblk:\n\t\t\t(\n\t\t\t\tib_pmask:\t@RS%ld_MMASK;\n"
             "\t\t\t\tib_pdata:\t@RS%ld_MDATA;\n\t\t\t\tib_ptext:\t@string_%ld;\n",
             n, n, static_cast<long>(num->str[0]));
    icon_words(out, &cb->monoblk, "\t\t\t\t");
    // The first bracket closes the nested monochrome ICONBLK that icon_words left open, the second
    // one the CICONBLK itself.
    csrc_put(out, "\t\t\t);\n\t\t\tmainlist:\t%s\n\t\t)%s\n", mainlist, csrc_comma(n, total));
    return true;
  });
  csrc_put(out, "%s", array_end);
}

void write_palette(CSRC_OUT *out, const RSC_DOC *doc) {
  if (!doc_has_palette(doc)) return;
  const EXT_SLOT *slot = &doc->ext_slots[EXT_SLOT_PALETTE];
  // An entry is four words, 8 bytes; a slot of 2048 bytes gives 256 entries and the range 0..255.
  // A rest shorter than 8 bytes is dropped, and a slot with less than one entry writes no
  // constant.
  long entries = slot->length / 8;
  if (!entries) return;
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(slot->data);
  csrc_put(out, "\trgb_palette:\tARRAY[0..%ld,0..3] OF WORD\n\t=\t(\n", entries - 1);
  for (long i = 0; i < entries; ++i) {
    uint16_t w[4];
    std::memcpy(w, bytes + 8 * i, 8);  // held as host-order words
    csrc_put(out, "\t\t($%04X, $%04X, $%04X, $%04X)%s\n", w[0], w[1], w[2], w[3], csrc_comma(i, entries));
  }
  csrc_put(out, "%s", array_end);
}

// The font and justification words: bits above the named field as a number and " OR " first.
const char *ted_word_text(char *buf, size_t size, int16_t value, int low_bits) {
  uint16_t v = static_cast<uint16_t>(value);
  uint16_t mask = static_cast<uint16_t>((1u << low_bits) - 1);
  unsigned low = v & mask;
  size_t n = 0;
  if (v & ~mask) n = static_cast<size_t>(std::snprintf(buf, size, "%d OR ", static_cast<int16_t>(v & ~mask)));
  if (low_bits == 3) {
    if (low == 3)
      std::snprintf(buf + n, size - n, "IBM");
    else if (low == 5)
      std::snprintf(buf + n, size - n, "SMALL");
    else
      std::snprintf(buf + n, size - n, "%u", low);
  } else {
    static const char *const just[4] = {"TE_LEFT", "TE_RIGHT", "TE_CNTR", "3"};
    // Only two bits are left in low here, so it cannot exceed 3, the last place of the table.
    std::snprintf(buf + n, size - n, "%s", just[low]);
  }
  return buf;
}

void write_tedinfos(CSRC_OUT *out, RSC_DOC *doc, long total) {
  if (!total) return;
  host_progress_step(11);
  csrc_put(out, "\trs_tedinfo:\tARRAY[0..NUM_TI-1] OF TEDINFO\n\t=\t(\n");
  CSRC_COUNT count{};
  csrc_walk_objects(doc, &count, [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
    if (!csrc_is_text_type(node->type)) return true;
    TEDINFO none{};
    const TEDINFO *ted = node->spec.tedinfo ? node->spec.tedinfo : &none;
    // Both texts are arguments of the same call below, so they need separate buffers; with one
    // buffer the second text would overwrite the first.
    char font[32], just[32];
    csrc_put(out,
             "\t\t(te_ptext:@string_%ld;te_ptmplt:@string_%ld;te_pvalid:@string_%ld;\n"
             "\t\t te_font:%s;te_resvd1:%d;te_just:%s;te_color:$%04X;te_resvd2:%d;"
             "te_thickness:%d;te_txtlen:%d;te_tmplen:%d)%s\n",
             static_cast<long>(num->str[0]), static_cast<long>(num->str[1]), static_cast<long>(num->str[2]),
             ted_word_text(font, sizeof font, ted->te_font, 3), ted->te_fontid,
             ted_word_text(just, sizeof just, ted->te_just, 2), static_cast<uint16_t>(ted->te_color), ted->te_fontsize,
             ted->te_thickness, ted->te_txtlen, ted->te_tmplen, csrc_comma(num->spec, total));
    return true;
  });
  csrc_put(out, "%s", array_end);
}

// The OBJECT record of an object as the RSC image holds it; from the node itself when the
// image holds no such record.
void object_record(const RSC_IMAGE *image, int32_t number, const OBJ_NODE *node, CSRC_OBJECT *rec) {
  if (csrc_object_record(image, number, rec)) return;
  const OBJ_NODE *next = node->next;
  if (node->parent)
    rec->next = next != node->parent->child ? next->index : node->parent->index;
  else
    rec->next = -1;
  rec->head = node->child ? node->child->index : -1;
  // The ring also gives the tail: the element before the first child is the last one. An only
  // child is head and tail at once.
  rec->tail = node->child ? node->child->prev->index : -1;
  // The extended type goes into the high byte: extended type 18 with type 28 gives $121C.
  rec->type = static_cast<uint16_t>((node->ext_type << 8) | node->type);
  rec->flags = node->ob_flags;
  rec->state = node->ob_state;
  rec->spec = static_cast<uint32_t>(node->spec.index);
  rec->x = node->ob_x;
  rec->y = node->ob_y;
  rec->width = node->ob_width;
  rec->height = node->ob_height;
}

void write_objects(CSRC_OUT *out, RSC_DOC *doc, const RSHDR32 *counts, RSC_IMAGE *image) {
  long total = counts->rsh_nobs;
  if (!total) return;
  host_progress_step(13);
  csrc_put(out, "\trs_object:\tARRAY[0..NUM_OBS-1] OF AESOBJECT\n\t=\t(\n");
  int verbose = (doc->out_flags & OUT_VERBOSE) != 0;
  long trees = counts->rsh_ntree;
  CSRC_COUNT count{};
  csrc_walk(
      doc, &count,
      [&](RSC_ENTRY *e, int cls, CSRC_NUM *num) {
        if (cls != CSRC_TREE) return true;
        if (num->spec > 0) csrc_put(out, "\n");
        char safe[2 * ENTRY_NAME_SIZE + 8];
        csrc_put(out, "\t\t(* Tree %ld %s *)\n", static_cast<long>(num->spec),
                 comment_name(e->name, safe, sizeof safe));
        return true;
      },
      [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
        // The walk has already counted the current object when it calls this, hence the minus one.
        // The number runs through all trees, so it selects the record in the image and decides on
        // the separator.
        long number = count.objects - 1;
        CSRC_OBJECT rec;
        object_record(image, static_cast<int32_t>(number), node, &rec);
        char ext[16] = "";
        int e = node->ext_type;
        // The extended type is written as a shifted term before the type name, in decimal up to
        // 127 and in hexadecimal from 128: 18 gives (18<<8)+ and 200 gives ($C8<<8)+. Zero leaves
        // the text empty.
        if (e >= 1 && e <= 127) std::snprintf(ext, sizeof ext, "(%d<<8)+", e);
        if (e >= 128) std::snprintf(ext, sizeof ext, "($%X<<8)+", e);
        char flags[NAMETAB_TEXT_SIZE], state[NAMETAB_TEXT_SIZE];
        csrc_put(out,
                 "\t\t(ob_next:%d; ob_head: %d; ob_tail: %d; ob_type: %s%s;\n\t\t ob_flags: %s; "
                 "ob_state: %s; ob_spec:(",
                 rec.next, rec.head, rec.tail, ext, obj_type_name(node->type),
                 obj_flags_text(flags, rec.flags, verbose, 1), obj_state_text(state, rec.state, verbose, 1));
        int t = node->type;
        long n = num->spec;
        // The object type picks both the variant of ob_spec and the array that n counts in, so n =
        // 2 means rs_tedinfo[2] for a text object but string_2 for a string. Other types have no
        // record of their own and take the plain value from the OBJECT record.
        if (csrc_is_text_type(t))
          csrc_put(out, "ted_info:@rs_tedinfo[%ld]", n);
        else if (t == G_IMAGE)
          csrc_put(out, "bit_blk:@rs_bitblk[%ld]", n);
        else if (t == G_USERDEF)
          csrc_put(out, "user_blk:@rs_userblk[%ld]", n);
        else if (csrc_is_string_type(t))
          csrc_put(out, "free_string:@string_%ld", n);
        else if (t == G_ICON)
          csrc_put(out, "icon_blk:@rs_iconblk[%ld]", n);
        else if (t == G_CICON)
          csrc_put(out, "cicon_blk:@rs_ciconblk[%ld]", n);
        else
          csrc_put(out, "index:$%08lX", static_cast<unsigned long>(rec.spec));
        csrc_put(out, ");\n\t\t ob_x:%d; ob_y:%d; ob_width:%d; ob_height:%d)%s\n", rec.x, rec.y, rec.width, rec.height,
                 csrc_comma(number, total));
        return true;
      });
  (void)trees;
  csrc_put(out, "%s", array_end);
}

// An empty array cannot be declared, so the caller tests for at least one tree first.
void write_trindex(CSRC_OUT *out, RSC_DOC *doc, const RSHDR32 *counts) {
  long total = counts->rsh_ntree;
  host_progress_step(14);
  csrc_put(out, "\trs_trindex:\tARRAY[0..NUM_TREE-1] OF AESTreePtr\n\t=\t(\n");
  long ordinal = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (csrc_entry_class(e) != CSRC_TREE) continue;
    // The index is still the number of the tree's first object. If the first tree has 12 objects,
    // the second one is written as rs_object[12], and its index then becomes 1.
    csrc_put(out, "\t\tADDR(rs_object[%ld])%s\n", static_cast<long>(e->index), csrc_comma(ordinal, total));
    e->index = static_cast<int32_t>(ordinal++);
  }
  csrc_put(out, "%s", array_end);
}

}  // namespace

int pascal_write_data(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image) {
  (void)layout;
  // This must come before any writer: it fills the counts and sets the entry indexes to the
  // numbers that the address references use.
  pas_number(doc, counts, image, 0);
  CSRC_OUT out{1, nullptr};
  host_progress_step(4);
  write_strings(&out, doc, image);
  write_userblks(&out, doc);
  // The images come before the records that take their addresses, and the number of resolutions
  // found here decides whether write_cicons has anything to write.
  long resolutions = write_images(&out, doc);
  write_frstr(&out, doc, counts);
  write_bitblks(&out, doc, counts->rsh_nbb);
  write_frimg(&out, doc, counts);
  write_iconblks(&out, doc, counts->rsh_nib);
  if (resolutions) write_cicons(&out, doc);
  // The numbers of colour icons and user blocks are kept in the document and not in the header
  // counts, so these two writers depend on pas_number having set them there.
  write_ciconblks(&out, doc, doc->n_cicons);
  write_palette(&out, doc);
  write_tedinfos(&out, doc, counts->rsh_nted);
  // Objects refer to nearly every table above, and the tree index refers to the objects, so these
  // two have to stay last.
  write_objects(&out, doc, counts, image);
  if (counts->rsh_ntree) write_trindex(&out, doc, counts);
  return out.ok;
}
