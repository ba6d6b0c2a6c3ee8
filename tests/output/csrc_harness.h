// Test harness of the C source generators: documents with their RSC image, the generated
// sources, a small GEM header written by the tests themselves, a C program that walks the
// generated arrays and prints the canonical dump of tests/common/rsc_dump.h, and the expected
// dump made from a loaded document.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "common/rsc_dump.h"
#include "common/rsc_fixture.h"
#include "common/run_tool.h"
#include "common/temp_dir.h"
#include "output/csrc1.h"
#include "output/csrc2.h"
#include "output/csrc_common.h"
#include "output/driver.h"
#include "output/include.h"
#include "output/tpl.h"
#include "printed_template.h"
#include "resource/doc.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"

namespace csrc_test {

inline std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing " + path + ">";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline bool have_gcc() {
  static int known = -1;
  if (known < 0) known = run_tool("gcc", {"--version"}) == 0;
  return known == 1;
}

// A document loaded from an RSC file, with the RSC image the output driver would hand to the
// generators (host order).
struct Loaded {
  RSC_DOC *doc = nullptr;
  RSC_IMAGE *image = nullptr;
  std::vector<uint8_t> file;  // the RSC file the image gives
  int ok = 0;
  Loaded() = default;
  Loaded(const Loaded &) = delete;
  Loaded &operator=(const Loaded &) = delete;
  ~Loaded() {
    rsc_image_free(image);
    doc_free(doc, 1);
  }
  // Loads `path` under the title `title`; builds the image.
  bool load(const std::string &path, const char *title = nullptr) {
    doc = doc_new(path.c_str(), title ? title : path_title(path).c_str());
    if (!doc) return false;
    ok = rsc_load(doc, path.c_str(), 0);
    if (!ok) return false;
    return build();
  }
  bool build() {
    rsc_image_free(image);
    image = rsc_image_make(doc);
    if (!image) return false;
    file.assign(image->block + image->start, image->block + image->start + image->length);
    rsc_image_to_host(image);
    return true;
  }
  static std::string path_title(const std::string &path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }
};

// A fixture written under `dir`/`name` and loaded (the title is `name`).
inline bool load_fixture(Loaded &l, const RscFixture &fx, const std::string &dir, const std::string &name) {
  std::string path = rsc_fixture_write(fx, dir + "/" + name);
  return l.load(path, name.c_str());
}

// A tree of a G_BOX root (10 by 5 characters) with the objects as its children.
inline FxTree tree_of(const std::vector<FxObject> &children) {
  FxTree t;
  t.objects.push_back(fx_object(20, 0, 0, 10, 5));
  std::vector<int> parents = {-1};
  for (const FxObject &o : children) {
    t.objects.push_back(o);
    parents.push_back(0);
  }
  fx_link(t, parents);
  return t;
}

// The data part ("%d") of form 1 or 2 alone, after the numbering of the driver.
inline std::string data_of(Loaded &l, int form) {
  std::string path = fx_temp_path("data.c");
  if (!io_open(path.c_str(), "w")) return "<no file>";
  RSHDR32 counts = l.image->header;
  csrc2_number(l.doc, &counts, l.image);
  int ok = form == 1 ? csrc1_write_data(l.doc, &counts, &l.image->sizes, l.image)
                     : csrc2_write_data(l.doc, &counts, &l.image->sizes, l.image);
  io_close(ok);
  std::string text = read_file(path);
  std::remove(path.c_str());
  return ok ? text : "<failed>" + text;
}

// The source of form 1 or 2 written to `path` through the generator's entry point.
inline int generate(Loaded &l, int form, const std::string &path) {
  OUT_SOURCE_FN fn = form == 1 ? csrc1_write : csrc2_write;
  return fn(l.doc, &l.image->sizes, path.c_str(), l.image, inc_defs_c);
}

// A test of one C source form: a recording host, a scratch folder, and the whole source of a
// document as the driver's slot writes it.
class CsrcFormTest : public ::testing::Test {
 protected:
  explicit CsrcFormTest(int form) : scratch(form == 1 ? "varn_csrc_c1_" : "varn_csrc_c2_"), form_(form) {}
  void SetUp() override { host.log_notifications = false; }
  std::string source(Loaded &l, const std::string &name = "res.rsh") {
    std::string path = dir + "/" + name;
    EXPECT_EQ(generate(l, form_, path), 1) << host.log();
    return read_file(path);
  }

  RecordingHost host;
  TempDir scratch;
  std::string dir = scratch.path();

 private:
  int form_;
};

// The C include of the document (the "%n.%h" of the second form), through the include writer.
inline int write_include(Loaded &l, const std::string &path) {
  if (!io_open(path.c_str(), "w")) return 0;
  RSHDR32 counts = l.image->header;
  // As the output driver writes it: names in the C context they stand in.
  int language = tpl_set_language(TPL_LANG_C);
  int ok = tpl_run(l.doc, &counts, &l.image->sizes, nullptr, "h", tpl_text_c_header, nullptr, "varn_h.tpl", nullptr,
                   inc_defs_c);
  tpl_set_language(language);
  return io_close(ok);
}

// The GEM names the sources use, as a program's own header would give them: the first form's
// types (pointers held as index numbers) and constants.
inline const char *gem_constants() {
  return R"(
#define G_BOX 20
#define G_TEXT 21
#define G_BOXTEXT 22
#define G_IMAGE 23
#define G_USERDEF 24
#define G_IBOX 25
#define G_BUTTON 26
#define G_BOXCHAR 27
#define G_STRING 28
#define G_FTEXT 29
#define G_FBOXTEXT 30
#define G_ICON 31
#define G_TITLE 32
#define G_CICON 33
#define OF_NONE 0x0000
#define OF_SELECTABLE 0x0001
#define OF_DEFAULT 0x0002
#define OF_EXIT 0x0004
#define OF_EDITABLE 0x0008
#define OF_RBUTTON 0x0010
#define OF_LASTOB 0x0020
#define OF_TOUCHEXIT 0x0040
#define OF_HIDETREE 0x0080
#define OF_INDIRECT 0x0100
#define OF_MOVEABLE 0x0800
#define OF_POPUP 0x1000
#define OS_NORMAL 0x0000
#define OS_SELECTED 0x0001
#define OS_CROSSED 0x0002
#define OS_CHECKED 0x0004
#define OS_DISABLED 0x0008
#define OS_OUTLINED 0x0010
#define OS_SHADOWED 0x0020
#define IBM 3
#define SMALL 5
#define TE_LEFT 0
#define TE_RIGHT 1
#define TE_CNTR 2
#define R_TREE 0
#define R_OBJECT 1
#define R_TEDINFO 2
#define R_ICONBLK 3
#define R_BITBLK 4
#define R_STRING 5
#define R_IMAGEDATA 6
#define R_OBSPEC 7
#define R_TEPTEXT 8
#define R_TEPTMPLT 9
#define R_TEPVALID 10
#define R_IBPMASK 11
#define R_IBPDATA 12
#define R_IBPTEXT 13
#define R_BIPDATA 14
#define R_FRSTR 15
#define R_FRIMG 16
)";
}

inline std::string first_form_header() {
  return std::string("#ifndef TEST_GEM1_H\n#define TEST_GEM1_H\n") + gem_constants() + R"(
typedef char BYTE;
typedef unsigned char UBYTE;
typedef short WORD;
typedef unsigned short UWORD;
typedef long LONG;
typedef struct { UBYTE *te_ptext, *te_ptmplt, *te_pvalid;
  WORD te_font, te_fontid, te_just, te_color, te_fontsize, te_thickness, te_txtlen, te_tmplen; } TEDINFO;
typedef struct { WORD *ib_pmask, *ib_pdata; UBYTE *ib_ptext;
  WORD ib_char, ib_xchar, ib_ychar, ib_xicon, ib_yicon, ib_wicon, ib_hicon,
       ib_xtext, ib_ytext, ib_wtext, ib_htext; } ICONBLK;
typedef struct cicon { WORD num_planes; WORD *col_data, *col_mask, *sel_data, *sel_mask;
  struct cicon *next_res; } CICON;
typedef struct { ICONBLK monoblk; CICON *mainlist; } CICONBLK;
typedef struct { WORD *bi_pdata; WORD bi_wb, bi_hl, bi_x, bi_y, bi_color; } BITBLK;
typedef struct { LONG ub_code; LONG ub_parm; } USERBLK;
typedef struct { WORD ob_next, ob_head, ob_tail; UWORD ob_type, ob_flags, ob_state; LONG ob_spec;
  WORD ob_x, ob_y, ob_width, ob_height; } OBJECT;
#endif
)";
}

// The second form's <portab.h>: the portable type names and the records with addresses.
inline std::string portab_header() {
  return std::string("#ifndef TEST_PORTAB_H\n#define TEST_PORTAB_H\n#include <stddef.h>\n") + gem_constants() + R"(
#define __PORTAES_H__ 1
#define _WORD short
#define _UWORD unsigned short
#define _UBYTE unsigned char
#define _LONG long
#define _VOID void
#define _BOOL int
typedef struct { char *te_ptext, *te_ptmplt, *te_pvalid;
  _WORD te_font, te_fontid, te_just, te_color, te_fontsize, te_thickness, te_txtlen, te_tmplen; } TEDINFO;
typedef struct { _WORD *ib_pmask, *ib_pdata; char *ib_ptext;
  _WORD ib_char, ib_xchar, ib_ychar, ib_xicon, ib_yicon, ib_wicon, ib_hicon,
        ib_xtext, ib_ytext, ib_wtext, ib_htext; } ICONBLK;
typedef struct cicon { _WORD num_planes; _WORD *col_data, *col_mask, *sel_data, *sel_mask;
  struct cicon *next_res; } CICON;
typedef struct { ICONBLK monoblk; CICON *mainlist; } CICONBLK;
typedef struct { _WORD *bi_pdata; _WORD bi_wb, bi_hl, bi_x, bi_y, bi_color; } BITBLK;
typedef struct { void *ub_code; _LONG ub_parm; } USERBLK;
typedef union { _LONG index; TEDINFO *tedinfo; } OBSPEC;
typedef struct { _WORD ob_next, ob_head, ob_tail; _UWORD ob_type, ob_flags, ob_state; OBSPEC ob_spec;
  _WORD ob_x, ob_y, ob_width, ob_height; } OBJECT;
typedef struct { _UWORD rsh_vrsn; } RSHDR;
#endif
)";
}

// The walker: prints trees, strings and images of the generated arrays in the lines of the
// canonical dump. FORM is 1 or 2; NAMED (second form) reaches everything through the loader
// functions named after IDENT.
inline const char *walker_source() {
  return R"WALK(
#include <stdio.h>
#include <string.h>
#if FORM == 1
#include "gem1.h"
#endif
#include SOURCE

#define CAT_(a, b) a##b
#define CAT(a, b) CAT_(a, b)

#if FORM == 2 && NAMED
_VOID GetTextSize(_WORD *w, _WORD *h) { *w = 8; *h = 16; }
_BOOL W_Cicon_Setpalette(_WORD *p) { (void)p; return 1; }
_VOID hrelease_objs(OBJECT *o, _WORD n) { (void)o; (void)n; }
_VOID *hfix_objs(RSHDR *h, OBJECT *o, _WORD n) { (void)h; (void)o; (void)n; return 0; }
#endif

static void text(const char *s) {
  const unsigned char *p;
  if (!s) { printf("(null)"); return; }
  putchar('"');
  for (p = (const unsigned char *)s; *p; p++) {
    if (*p < 0x20 || *p >= 0x7F || *p == '"' || *p == '\\') printf("\\x%02X", *p);
    else putchar(*p);
  }
  putchar('"');
}

static void blob(const void *data, long n) {
  const unsigned char *d = (const unsigned char *)data;
  unsigned long long h = 1469598103934665603ull;
  long i;
  if (!d || n <= 0) { if (n > 0) printf("(missing %ld)", n); else printf("[]"); return; }
  for (i = 0; i < n; i++) h = (h ^ d[i]) * 1099511628211ull;
  printf("[%ld #%016llx ", n, h);
  for (i = 0; i < n && i < 16; i++) printf("%02x", d[i]);
  printf(n > 16 ? "..]" : "]");
}

static long bit_size(const BITBLK *b) {
  if (b->bi_wb < 0 || b->bi_hl < 0) return 0;
  return (long)((b->bi_wb + 1) & ~1) * b->bi_hl;
}
static long plane_size(const ICONBLK *ib) {
  if (ib->ib_wicon < 0 || ib->ib_hicon < 0) return 0;
  return ((ib->ib_wicon + 15L) / 16) * 2 * ib->ib_hicon;
}

#if FORM == 1
#define STR(n) ((const char *)rs_strings[(long)(n)])
#define IMG(n) ((const void *)rs_imdope[(long)(n)].image)
#define SPEC(o) ((long)(o)->ob_spec)
#define TED(o) (&rs_tedinfo[SPEC(o)])
#define BIT(o) (&rs_bitblk[SPEC(o)])
#define USR(o) (&rs_userblks[SPEC(o)])
#define OSTR(o) STR(SPEC(o))
#define ICN(o) (&rs_iconblk[SPEC(o)])
#define CIC(o) (&rs_ciconblk[SPEC(o)])
#define BITDATA(b) IMG((b)->bi_pdata)
#else
#define STR(p) ((const char *)(p))
#define IMG(p) ((const void *)(p))
#define SPEC(o) ((o)->ob_spec.index)
#define TED(o) ((TEDINFO *)SPEC(o))
#define BIT(o) ((BITBLK *)SPEC(o))
#define USR(o) ((USERBLK *)SPEC(o))
#define OSTR(o) ((const char *)SPEC(o))
#define ICN(o) ((ICONBLK *)SPEC(o))
#define CIC(o) ((CICONBLK *)SPEC(o))
#define BITDATA(b) IMG((b)->bi_pdata)
#endif

#if FORM == 2 && NAMED
#define PIX_X(u) (u)
#define PIX_Y(u) (u)
#else
#define PIX(u, cell) ((cell) * ((u) & 0xFF) + (signed char)(((unsigned short)(u)) >> 8))
#define PIX_X(u) PIX(u, 8)
#define PIX_Y(u) PIX(u, 16)
#endif

static void icon_values(const ICONBLK *ib) {
  printf("char=0x%04X xchar=%d ychar=%d xicon=%d yicon=%d wicon=%d hicon=%d xtext=%d ytext=%d "
         "wtext=%d htext=%d", (unsigned short)ib->ib_char, ib->ib_xchar, ib->ib_ychar, ib->ib_xicon,
         ib->ib_yicon, ib->ib_wicon, ib->ib_hicon, ib->ib_xtext, ib->ib_ytext, ib->ib_wtext,
         ib->ib_htext);
}

static void bitblk_line(const char *indent, const BITBLK *b) {
  printf("%sbitblk wb=%d hl=%d x=%d y=%d color=%d data=", indent, b->bi_wb, b->bi_hl, b->bi_x,
         b->bi_y, b->bi_color);
  blob(BITDATA(b), bit_size(b));
  printf("\n");
}

static void spec_line(const OBJECT *o) {
  int t = o->ob_type & 0xFF;
  const char *in = "      ";
  if (t == G_TEXT || t == G_BOXTEXT || t == G_FTEXT || t == G_FBOXTEXT) {
    const TEDINFO *te = TED(o);
    printf("%stedinfo text=", in); text(STR(te->te_ptext));
    printf(" tmplt="); text(STR(te->te_ptmplt));
    printf(" valid="); text(STR(te->te_pvalid));
    printf(" font=%d fontid=%d just=%d color=0x%x fontsize=%d thickness=%d txtlen=%d tmplen=%d\n",
           te->te_font, te->te_fontid, te->te_just, (unsigned short)te->te_color, te->te_fontsize,
           te->te_thickness, te->te_txtlen, te->te_tmplen);
  } else if (t == G_IMAGE) {
    bitblk_line(in, BIT(o));
  } else if (t == G_USERDEF) {
    printf("%suserblk code=none parm=0x%x\n", in, (unsigned)USR(o)->ub_parm);
  } else if (t == G_BUTTON || t == G_STRING || t == G_TITLE || t == G_SHORTCUT) {
    printf("%sstring ", in); text(OSTR(o)); printf("\n");
  } else if (t == G_ICON) {
    const ICONBLK *ib = ICN(o);
    printf("%siconblk text=", in); text(STR(ib->ib_ptext)); printf(" "); icon_values(ib);
    printf(" data="); blob(IMG(ib->ib_pdata), plane_size(ib));
    printf(" mask="); blob(IMG(ib->ib_pmask), plane_size(ib)); printf("\n");
#if FORM != 1 || NUM_CIB != 0
  } else if (t == G_CICON) {
    const CICONBLK *cb = CIC(o);
    const ICONBLK *ib = &cb->monoblk;
    const CICON *c;
    long plane = plane_size(ib);
    printf("%sciconblk text=", in); text(STR(ib->ib_ptext)); printf(" "); icon_values(ib);
#if FORM == 1
    printf(" data=- mask=-\n");
#else
    printf(" data="); blob(ib->ib_pdata, plane);
    printf(" mask="); blob(ib->ib_pmask, plane); printf("\n");
#endif
    for (c = cb->mainlist; c; c = c->next_res) {
      long colour = c->num_planes > 0 ? c->num_planes * plane : 0;
      printf("%s  cicon planes=%d data=", in, c->num_planes); blob(c->col_data, colour);
      printf(" mask="); blob(c->col_mask, plane);
      if (c->sel_data) {
        printf(" sel_data="); blob(c->sel_data, colour);
        printf(" sel_mask="); blob(c->sel_mask, plane);
      }
      printf("\n");
    }
#endif
  } else {
    printf("%svalue=0x%x\n", in, (unsigned)SPEC(o));
  }
}

static void walk_tree(const OBJECT *tree, long limit) {
  int cur = 0, depth = 0;
  long steps = 0;
  printf("tree\n");
  for (;;) {
    const OBJECT *o = &tree[cur];
    if (++steps > 4 * limit + 4) { printf("LOOP\n"); return; }
    printf("    obj %d depth=%d type=%d ext=%d flags=0x%04X state=0x%04X x=%d y=%d w=%d h=%d name=\"\"\n",
           cur, depth, o->ob_type & 0xFF, (o->ob_type >> 8) & 0xFF, o->ob_flags & ~0x120 & 0xFFFF,
           o->ob_state, PIX_X(o->ob_x), PIX_Y(o->ob_y), PIX_X(o->ob_width), PIX_Y(o->ob_height));
    spec_line(o);
    if (o->ob_head >= 0) { cur = o->ob_head; depth++; continue; }
    for (;;) {
      int next = tree[cur].ob_next;
      if (next < 0 || depth == 0) return;
      if (tree[next].ob_tail == cur) { cur = next; depth--; continue; }
      cur = next;
      break;
    }
  }
}

int main(void) {
  long k;
#if FORM == 2 && NAMED
  CAT(IDENT, _rsc_load)();
  for (k = 0; k < NUM_TREE; k++) {
    OBJECT *tree = 0;
    if (!CAT(IDENT, _rsc_gaddr)(R_TREE, (_WORD)k, &tree)) return 2;
    walk_tree(tree, NUM_OBS);
  }
  for (k = 0; k < NUM_FRSTR; k++) {
    char *s = 0;
    if (!CAT(IDENT, _rsc_gaddr)(R_STRING, (_WORD)k, &s)) return 3;
    printf("string\n    text "); text(s); printf("\n");
  }
  for (k = 0; k < NUM_FRIMG; k++) {
    BITBLK *b = 0;
    if (!CAT(IDENT, _rsc_gaddr)(R_IMAGEDATA, (_WORD)k, &b)) return 4;
    printf("image\n"); bitblk_line("    ", b);
  }
  CAT(IDENT, _rsc_free)();
#elif FORM == 2
#if NUM_TREE != 0
  for (k = 0; k < NUM_TREE; k++) walk_tree(rs_trindex[k], NUM_OBS);
#endif
#if NUM_FRSTR != 0
  for (k = 0; k < NUM_FRSTR; k++) { printf("string\n    text "); text(rs_frstr[k]); printf("\n"); }
#endif
#if NUM_FRIMG != 0
  for (k = 0; k < NUM_FRIMG; k++) { printf("image\n"); bitblk_line("    ", rs_frimg[k]); }
#endif
#else
  for (k = 0; k < NUM_TREE; k++) walk_tree(&rs_object[rs_trindex[k]], NUM_OBS);
  for (k = 0; k < NUM_FRSTR; k++) { printf("string\n    text "); text(STR(rs_frstr[k])); printf("\n"); }
  for (k = 0; k < NUM_FRIMG; k++) { printf("image\n"); bitblk_line("    ", &rs_bitblk[rs_frimg[k]]); }
#endif
  (void)k;
  return 0;
}
)WALK";
}

// The dump a walker must print for a document: the tree, string and image entries of
// rsc_dump, trees first, then strings, then images (the C arrays keep each kind apart), names
// left out (sources carry them only in comments); with `mono_by_number` the monochrome planes
// of colour icons are left out (the first form refers to them by the icon's number only).
inline std::string expected_walk(const RSC_DOC *doc, bool mono_by_number, const std::string &crc) {
  std::istringstream in(rsc_dump(doc));
  std::string trees, strings, images, *block = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("entry ", 0) == 0) {
      int kind = std::atoi(line.c_str() + line.find("kind=") + 5);
      block = kind <= ENTRY_DIALOG ? &trees : kind <= ENTRY_STRING ? &strings : kind <= ENTRY_MOUSE ? &images : nullptr;
      if (block == &strings) strings += "string\n";
      if (block == &images) images += "image\n";
      continue;
    }
    if (!block || line.rfind("    comment", 0) == 0) continue;
    if (line.rfind("    obj ", 0) == 0) {
      if (line.find(" depth=0 ") != std::string::npos) trees += "tree\n";
      line = line.substr(0, line.find(" name=")) + " name=\"\"";
    }
    if (mono_by_number && line.rfind("      ciconblk ", 0) == 0)
      line = line.substr(0, line.find(" data=")) + " data=- mask=-";
    *block += line + "\n";
  }
  if (!crc.empty()) strings += "string\n    text \"" + crc + "\"\n";
  return trees + strings + images;
}

// The source of `form` for a document written into `dir`, from the built-in template and then
// from the printed template (tpl_print_csrc1 or tpl_print_csrc2) saved beside the document as
// its template file; the file is removed again.
struct TemplateSources {
  std::string built_in, from_file;
  int printed = 0;
};
inline TemplateSources sources_from_both_templates(Loaded &l, int form, const std::string &dir,
                                                   const std::string &rsh_name) {
  TemplateSources t;
  std::string rsh = dir + "/" + rsh_name;
  if (generate(l, form, rsh) == 1) t.built_in = read_file(rsh);
  std::string tpl = dir + (form == 1 ? "/varn_c1.tpl" : "/varn_c2.tpl");
  printed_template(tpl, form == 1 ? tpl_print_csrc1 : tpl_print_csrc2, &t.printed);
  if (generate(l, form, rsh) == 1) t.from_file = read_file(rsh);
  std::remove(tpl.c_str());
  return t;
}

// What one generated source gave: the source, the compiler's messages and the walker's dump.
struct Built {
  bool generated = false;
  int compile_status = -1;
  int run_status = -1;
  std::string source, compiler, dump;
};

// Writes the source of `form` as <dir>/<base>.rsh (with its include <base>.h), compiles the
// walker against it with gcc -Wall and runs it. `named` selects the second form's loader
// functions.
inline Built build_and_walk(Loaded &l, int form, bool named, const std::string &dir, const std::string &base) {
  Built b;
  std::string rsh = dir + "/" + base + ".rsh";
  b.generated = generate(l, form, rsh) == 1;
  b.source = read_file(rsh);
  if (!b.generated) return b;
  char ident[80];
  csrc_ident_name(ident, sizeof ident, l.doc);
  if (form == 2 && !write_include(l, dir + "/" + base + ".h")) return b;
  write_file(dir + "/gem1.h", first_form_header());
  write_file(dir + "/portab.h", portab_header());
  write_file(dir + "/walk.c", walker_source());
  std::vector<std::string> args = {"-std=gnu99",
                                   "-Wall",
                                   "-I",
                                   dir,
                                   "-DFORM=" + std::to_string(form),
                                   "-DNAMED=" + std::string(named ? "1" : "0"),
                                   "-DRSC_NAMED_FUNCTIONS=" + std::string(named ? "1" : "0"),
                                   "-DIDENT=" + std::string(ident),
                                   "-DSOURCE=\"" + rsh + "\"",
                                   "-o",
                                   dir + "/walk",
                                   dir + "/walk.c"};
  b.compile_status = run_tool("gcc", args, "", &b.compiler);
  if (b.compile_status != 0) return b;
  b.run_status = run_tool(dir + "/walk", {}, "", &b.dump);
  return b;
}

// The document loaded again from the RSC file its image gives: what the generated source must
// show (the same image the generators read).
inline bool reload(const Loaded &l, FxLoaded &out) {
  if (l.file.empty()) return false;
  fx_load(l.file, out, 0, "reload.rsc");
  return out.ok == 1;
}

}  // namespace csrc_test
