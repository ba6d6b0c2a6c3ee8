// C source, first form: the records of a resource as C arrays with index numbers for pointers,
// the image data as 16-bit words, and the counts as defines and variables.
#include "output/csrc1.h"

#include <cstdio>

#include "output/csrc_common.h"
#include "output/driver_file.h"
#include "resource/host.h"
#include "resource/nametab.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/spec.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/path.h"

const char csrc1_template[] = R"(/*
 * GEM resource C output of %n
 *
 * created by VARN %V
 */

#ifndef _LONG_PTR
#  define _LONG_PTR LONG
#endif

#ifndef OS_WHITEBAK
#  define OS_WHITEBAK 0x0040
#endif
#ifndef WHITEBAK
#  define WHITEBAK OS_WHITEBAK
#endif
#ifndef OS_DRAW3D
#  define OS_DRAW3D 0x0080
#endif
#ifndef DRAW3D
#  define DRAW3D OS_DRAW3D
#endif
#ifndef OF_FL3DIND
#  define OF_FL3DIND 0x0200
#endif
#ifndef FL3DIND
#  define FL3DIND OF_FL3DIND
#endif
#ifndef OF_FL3DBAK
#  define OF_FL3DBAK 0x0400
#endif
#ifndef FL3DBAK
#  define FL3DBAK OF_FL3DBAK
#endif
#ifndef OF_FL3DACT
#  define OF_FL3DACT 0x0600
#endif
#ifndef FL3DACT
#  define FL3DACT OF_FL3DACT
#endif
#ifndef G_SWBUTTON
#  define G_SWBUTTON 34
#endif
#ifndef G_POPUP
#  define G_POPUP 35
#endif
#ifndef G_EDIT
#  define G_EDIT 37
#endif
#ifndef G_SHORTCUT
#  define G_SHORTCUT 38
#endif
#ifndef G_SLIST
#  define G_SLIST 39
#endif
#ifndef G_EXTBOX
#  define G_EXTBOX 40
#endif
#ifndef G_OBLINK
#  define G_OBLINK 41
#endif

%d

#define NUM_STRINGS %s
#define NUM_FRSTR %S
#define NUM_UD %U
#define NUM_IMAGES %i
#define NUM_BB %B
#define NUM_FRIMG %F
#define NUM_IB %I
#define NUM_CIB %C
#define NUM_TI %t
#define NUM_OBS %O
#define NUM_TREE %T

BYTE pname[] = "%N";

WORD rs_numstrings = NUM_STRINGS;
WORD rs_nuser = NUM_UD;
WORD rs_numfrstr = NUM_FRSTR;
WORD rs_numimages = NUM_IMAGES;
WORD rs_numbb = NUM_BB;
WORD rs_numfrimg = NUM_FRIMG;
WORD rs_numib = NUM_IB;
WORD rs_numcib = NUM_CIB;
WORD rs_numti = NUM_TI;
WORD rs_numobs = NUM_OBS;
WORD rs_numtree = NUM_TREE;

WORD _rsc_format = 1; /* RSC_FORM_SOURCE1 */
)";

namespace {

// The C type words of the first form.
const char T_BYTE[] = "BYTE";
const char T_WORD[] = "WORD";
const char T_UBYTE[] = "UBYTE";
const char T_LONG[] = "LONG";
const char T_LONG_PTR[] = "_LONG_PTR";

// The tree entries' first objects as defines, then the first free string and image.
void write_defines(CSRC_OUT *o, RSC_DOC *doc, const RSHDR32 *counts) {
  RSHDR32 scratch = *counts;
  CSRC_FIRST first_free;
  csrc_number(doc, &scratch, &first_free);
  CSRC_COUNT c{};
  csrc_walk_entries(doc, &c, [&](RSC_ENTRY *, int cls, CSRC_NUM *num) {
    if (cls == CSRC_TREE) csrc_put(o, "#define T%ldOBJ %ld\n", long(num->spec), long(num->first));
    return o->ok != 0;
  });
  csrc_put(o, "#define FREEBB %ld\n", long(first_free.free_bitblk));
  csrc_put(o, "#define FREEIMG %ld\n", long(first_free.free_image));
  csrc_put(o, "#define FREESTR %ld\n", long(first_free.free_string));
  csrc_put(o, "\n");
}

void write_strings(CSRC_OUT *o, RSC_DOC *doc, RSC_IMAGE *image) {
  host_progress_step(4);
  long total = doc->n_strings;
  long n = 0;
  csrc_put(o, "%s *rs_strings[] = {\n", T_BYTE);
  // One string of the array: its literal and a comma unless it is the last. The text and
  // template of a TEDINFO always get one: its validation string follows.
  auto line = [&](const char *text, long length, bool more) {
    csrc_put(o, "\t(%s *)", T_BYTE);
    csrc_literal(o, text, length, 0);
    csrc_put(o, "%s\n", more ? "," : csrc_comma(n, total));
    n++;
    return o->ok != 0;
  };
  CSRC_COUNT c{};
  csrc_walk_strings(doc, &c, [&](const CSRC_STR &s) { return line(s.text, s.length, s.part == 0 || s.part == 1); });
  if (doc->layout.embed_rsm_crc) {
    char crc[64];
    line(csrc_crc_text(image, crc, sizeof crc), -1, false);
  }
  if (n == 0) csrc_put(o, "\t0\n");
  csrc_put(o, "};\n\n");
}

void write_userblks(CSRC_OUT *o, RSC_DOC *doc) {
  host_progress_step(3);
  csrc_put(o, "USERBLK rs_userblks[] = {\n");
  if (csrc_userblk_lines(o, doc, doc->n_userblks) == 0) csrc_put(o, "\t{ 0, 0 }\n");
  csrc_put(o, "};\n\n\n");
}

// An image array body: the bytes two at a time as 16-bit words whose low byte is the first
// byte, eight words to a line.
void word_array(CSRC_OUT *o, const uint8_t *data, long bytes) {
  long words = (bytes + 1) / 2;
  if (words <= 0) csrc_put(o, "0");
  csrc_hex_list(o, words, "0x", 1, 8, ", \n", [&](long i) {
    unsigned lo = data && 2 * i < bytes ? data[2 * i] : 0;
    unsigned hi = data && 2 * i + 1 < bytes ? data[2 * i + 1] : 0;
    return lo | (hi << 8);
  });
  csrc_put(o, "};\n\n");
}

// Every image array in entry and object order; the number of colour icons met.
long write_images(CSRC_OUT *o, RSC_DOC *doc) {
  host_progress_step(5);
  CSRC_COUNT c{};
  csrc_walk_arrays(doc, &c, [&](const CSRC_ARRAY &a) {
    if (a.type == G_CICON)
      csrc_put(o, "static %s %s[] = {\n", T_WORD, a.label);
    else
      csrc_put(o, "static %s IMAG%ld[] = {\n", T_WORD, long(a.image));
    word_array(o, a.data, a.bytes);
    return o->ok != 0;
  });
  return c.cicons;
}

// A list of one class of entries, each as the number `pick` takes from its numbers, in the
// first form's long constants. The number of lines written.
template <typename PICK>
long number_lines(CSRC_OUT *o, RSC_DOC *doc, int cls, long total, PICK pick) {
  long n = 0;
  CSRC_COUNT c{};
  csrc_walk_entries(doc, &c, [&](RSC_ENTRY *, int k, CSRC_NUM *num) {
    if (k != cls) return true;
    csrc_put(o, "\t%ldL%s\n", long(pick(num)), csrc_comma(n, total));
    n++;
    return o->ok != 0;
  });
  return n;
}

// rs_frstr lists every alert and free string, also one without a text, so that free string
// n is the same in the source, the include file and the RSC file.
void write_frstr(CSRC_OUT *o, RSC_DOC *doc, const RSHDR32 *counts) {
  host_progress_step(6);
  long total = counts->rsh_nstring;
  csrc_put(o, "%s rs_frstr[] = {\n", T_LONG);
  auto string = [](const CSRC_NUM *num) { return num->str[0]; };
  long n = number_lines(o, doc, CSRC_STRING, total, string);
  if (doc->layout.embed_rsm_crc) {
    csrc_put(o, "\t%ldL%s\n", long(doc->n_strings - 1), csrc_comma(n, total));
    n++;
  }
  if (n == 0) csrc_put(o, "\t0\n");
  csrc_put(o, "};\n\n");
}

void write_bitblks(CSRC_OUT *o, RSC_DOC *doc, const RSHDR32 *counts) {
  host_progress_step(7);
  long total = counts->rsh_nbb, n = 0;
  csrc_put(o, "BITBLK rs_bitblk[] = {\n");
  CSRC_COUNT c{};
  csrc_walk_bitblks(doc, &c, [&](const BITBLK *bb, CSRC_NUM *num) {
    BITBLK none{};
    if (!bb) bb = &none;
    csrc_put(o, "\t{ (%s *)%ldL, %u, %u, %d, %d, %u }%s\n", T_WORD, long(num->img[0]), uint16_t(bb->bi_wb),
             uint16_t(bb->bi_hl), bb->bi_x, bb->bi_y, uint16_t(bb->bi_color), csrc_comma(n, total));
    n++;
    return o->ok != 0;
  });
  if (n == 0) csrc_put(o, "\t{ 0, 0, 0, 0, 0, 0 }\n");
  csrc_put(o, "};\n\n");
}

void write_frimg(CSRC_OUT *o, RSC_DOC *doc, const RSHDR32 *counts) {
  host_progress_step(8);
  csrc_put(o, "%s rs_frimg[] = {\n", T_LONG);
  auto bitblk = [](const CSRC_NUM *num) { return num->spec; };
  if (number_lines(o, doc, CSRC_IMAGE, counts->rsh_nimages, bitblk) == 0) csrc_put(o, "\t0\n");
  csrc_put(o, "};\n\n");
}

void write_iconblks(CSRC_OUT *o, RSC_DOC *doc, const RSHDR32 *counts) {
  host_progress_step(9);
  long total = counts->rsh_nib, n = 0;
  csrc_put(o, "ICONBLK rs_iconblk[] = {\n");
  CSRC_COUNT c{};
  csrc_walk_objects(doc, &c, [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
    if (node->type != G_ICON) return true;
    ICONBLK none{};
    const ICONBLK *ib = node->spec.iconblk ? node->spec.iconblk : &none;
    // ib_char as a signed number: a WORD takes it as it is, where the sign-extended
    // unsigned form of the old compilers' sources draws an overflow warning.
    csrc_put(o, "\t{ (%s *)%ldL, (%s *)%ldL, (%s *)%ldL, %d,%d,%d, %d,%d,%d,%d, %d,%d,%d,%d }%s\n", T_WORD,
             long(num->img[0]), T_WORD, long(num->img[1]), T_UBYTE, long(num->str[0]), ib->ib_char, ib->ib_xchar,
             ib->ib_ychar, ib->ib_xicon, ib->ib_yicon, ib->ib_wicon, ib->ib_hicon, ib->ib_xtext, ib->ib_ytext,
             ib->ib_wtext, ib->ib_htext, csrc_comma(n, total));
    n++;
    return o->ok != 0;
  });
  if (n == 0) csrc_put(o, "\t{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }\n");
  csrc_put(o, "};\n\n");
}

// The colour icons' resolutions, in the second form's shape, so that the CICONBLK records
// that follow can point at them; then the CICONBLK records.
void write_cicons(CSRC_OUT *o, RSC_DOC *doc, long cicons) {
  host_progress_step(12);
  csrc_put(o, "CICON rs_cicon[] = {\n");
  long n = csrc_cicon_lines(o, doc, T_WORD, doc->n_cicon_res);
  if (n == 0) csrc_put(o, "\t{ 0, 0, 0, 0, 0, 0 }\n");
  csrc_put(o, "};\n\n");

  host_progress_step(10);
  long k = 0;
  csrc_put(o, "CICONBLK rs_ciconblk[] = {\n");
  CSRC_COUNT d{};
  csrc_walk_objects(doc, &d, [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
    if (node->type != G_CICON) return true;
    CICONBLK none{};
    const CICONBLK *cb = node->spec.ciconblk ? node->spec.ciconblk : &none;
    const ICONBLK *ib = &cb->monoblk;
    char list[32] = "0";
    if (cb->mainlist) std::snprintf(list, sizeof list, "&rs_cicon[%ld]", long(num->res));
    csrc_put(o, "\t{ { (%s *)%ldL, (%s *)%ldL, (%s *)%ldL, %d,%d,%d, %d,%d,%d,%d, %d,%d,%d,%d }, %s }%s\n", T_WORD,
             long(num->spec), T_WORD, long(num->spec), T_UBYTE, long(num->str[0]), ib->ib_char, ib->ib_xchar,
             ib->ib_ychar, ib->ib_xicon, ib->ib_yicon, ib->ib_wicon, ib->ib_hicon, ib->ib_xtext, ib->ib_ytext,
             ib->ib_wtext, ib->ib_htext, list, csrc_comma(k, cicons));
    k++;
    return o->ok != 0;
  });
  csrc_put(o, "};\n\n");
}

void write_tedinfos(CSRC_OUT *o, RSC_DOC *doc, const RSHDR32 *counts) {
  host_progress_step(11);
  long total = counts->rsh_nted, n = 0;
  csrc_put(o, "TEDINFO rs_tedinfo[] = {\n");
  CSRC_COUNT c{};
  csrc_walk_objects(doc, &c, [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
    if (!csrc_is_text_type(node->type)) return true;
    TEDINFO none{};
    const TEDINFO *te = node->spec.tedinfo ? node->spec.tedinfo : &none;
    csrc_put(o, "\t{ (%s *)%ldL, (%s *)%ldL, (%s *)%ldL, %u, %u, %u, 0x%X, 0x%X, %d, %d,%d }%s\n", T_UBYTE,
             long(num->str[0]), T_UBYTE, long(num->str[1]), T_UBYTE, long(num->str[2]), uint16_t(te->te_font),
             uint16_t(te->te_fontid), uint16_t(te->te_just), uint16_t(te->te_color), uint16_t(te->te_fontsize),
             te->te_thickness, te->te_txtlen, te->te_tmplen, csrc_comma(n, total));
    n++;
    return o->ok != 0;
  });
  if (n == 0) csrc_put(o, "\t{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }\n");
  csrc_put(o, "};\n\n");
}

void write_objects(CSRC_OUT *o, RSC_DOC *doc, const RSHDR32 *counts, RSC_IMAGE *image) {
  host_progress_step(13);
  long total = counts->rsh_nobs, n = 0;
  int verbose = (doc->out_flags & OUT_VERBOSE) != 0;
  csrc_put(o, "OBJECT rs_object[] = {\n");
  CSRC_COUNT c{};
  csrc_walk_objects(doc, &c, [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
    CSRC_OBJECT rec;
    if (!csrc_object_record(image, int32_t(n), &rec)) {
      log_printf(LOG_ERROR, "C source: object %ld is missing from the RSC image", n);
      o->ok = 0;
      return false;
    }
    char ext[16] = "", flags[NAMETAB_TEXT_SIZE], state[NAMETAB_TEXT_SIZE];
    if (node->ext_type) std::snprintf(ext, sizeof ext, "(0x%X<<8)+", node->ext_type);
    unsigned long spec = num->spec >= 0 ? static_cast<unsigned long>(num->spec) : rec.spec;
    // Coordinates are sign-extended: a negative word prints with eight digits.
    csrc_put(o, "\t{ %d, %d, %d, %s%s, %s, %s, 0x%lXL, 0x%04x,0x%04x, 0x%04x,0x%04x }%s\n", rec.next, rec.head,
             rec.tail, ext, obj_type_name(node->type), obj_flags_text(flags, rec.flags, verbose, 0),
             obj_state_text(state, rec.state, verbose, 0), spec, static_cast<unsigned>(int{rec.x}),
             static_cast<unsigned>(int{rec.y}), static_cast<unsigned>(int{rec.width}),
             static_cast<unsigned>(int{rec.height}), csrc_comma(n, total));
    n++;
    return o->ok != 0;
  });
  // One zero for each of the eleven fields: a twelfth would not fit the record.
  if (n == 0) csrc_put(o, "\t{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }\n");
  csrc_put(o, "};\n\n");
}

void write_trindex(CSRC_OUT *o, RSC_DOC *doc, const RSHDR32 *counts) {
  host_progress_step(14);
  csrc_put(o, "%s rs_trindex[] = {\n", T_LONG_PTR);
  auto first = [](const CSRC_NUM *num) { return num->first; };
  if (number_lines(o, doc, CSRC_TREE, counts->rsh_ntree, first) == 0) csrc_put(o, "\t0\n");
  csrc_put(o, "};\n\n");
}

void write_imdope(CSRC_OUT *o, RSC_DOC *doc) {
  long total = doc->n_bitblks;
  csrc_put(o, "struct foobar {\n");
  csrc_put(o, "\t%s \tdummy;\n", T_WORD);
  csrc_put(o, "\t%s \t*image;\n", T_WORD);
  csrc_put(o, "} rs_imdope[] = {\n");
  for (long k = 0; k < total && o->ok; k++) csrc_put(o, "\t{ 0, &IMAG%ld[0] }%s\n", k, csrc_comma(k, total));
  if (total <= 0) csrc_put(o, "\t{ 0, 0 }\n");
  csrc_put(o, "};\n\n");
}

}  // namespace

int csrc1_write_data(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *, RSC_IMAGE *image) {
  CSRC_OUT o{io_file() != nullptr, nullptr};
  if (!doc || !counts) return 0;
  write_defines(&o, doc, counts);
  write_strings(&o, doc, image);
  write_userblks(&o, doc);
  long cicons = write_images(&o, doc);
  write_frstr(&o, doc, counts);
  write_bitblks(&o, doc, counts);
  write_frimg(&o, doc, counts);
  write_iconblks(&o, doc, counts);
  if (cicons > 0) write_cicons(&o, doc, cicons);
  write_tedinfos(&o, doc, counts);
  write_objects(&o, doc, counts, image);
  write_trindex(&o, doc, counts);
  write_imdope(&o, doc);
  return csrc_finish(&o);
}

int csrc1_write(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image, TPL_DEFS_FN defs) {
  if (!image) {
    log_printf(LOG_ERROR, "C source %s: no RSC image was built", path);
    return 0;
  }
  char ext[16];
  csrc_header_ext(ext, sizeof ext);
  RSHDR32 counts = image->header;
  host_progress_file(path);
  if (!out_file_begin(path)) return 0;
  csrc_number(doc, &counts, nullptr);

  // pname names the RSC file as it was written (case kept, escaped); every other "%n" and
  // "%N" the engine writes as the C context around it demands.
  char base[PATH_MAX_LEN], name[PATH_MAX_LEN + 8], escaped[4 * PATH_MAX_LEN];
  char pname[4 * PATH_MAX_LEN + 40];
  csrc_file_base(base, sizeof base, path);
  std::snprintf(name, sizeof name, "%s.rsc", base);
  std::snprintf(pname, sizeof pname, "BYTE pname[] = \"%s\";", csrc_template_string(escaped, sizeof escaped, name));
  const CSRC_SUBST subst[] = {{"BYTE pname[] = \"%N\";", pname}};
  int ok = csrc_run_template(doc, &counts, layout, image, ext, csrc1_template, nullptr, "varn_c1.tpl", csrc1_write_data,
                             defs, subst, 1);
  return out_file_end(path, ok);
}

int tpl_print_csrc1(FILE *stream) {
  return tpl_print_template(stream, "Template file for C-sourcecode-output\n(old format, Atari RCS compatible)\n", "/*",
                            " * ", " */", csrc1_template, nullptr);
}
