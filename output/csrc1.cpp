// C source, first form: the records of a resource as C arrays with index numbers for pointers,
// the image data as 16-bit words, and the counts as defines and variables.
#include "output/csrc1.h"

#include <cstdio>

#include "output/csrc_common.h"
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

int is_text_type(int t) { return t == G_TEXT || t == G_BOXTEXT || t == G_FTEXT || t == G_FBOXTEXT; }
int is_editable(int t) { return t == G_FTEXT || t == G_FBOXTEXT; }
int is_string_type(int t) {
    return t == G_BUTTON || t == G_STRING || t == G_TITLE || t == G_SHORTCUT;
}

const char *comma(long n, long total) { return n + 1 < total ? "," : ""; }

// The tree entries' first objects as defines, then the first free string and image.
void write_defines(CSRC_OUT *o, RSC_DOC *doc, const RSHDR32 *counts) {
    RSHDR32 scratch = *counts;
    CSRC_FIRST first_free;
    csrc_number(doc, &scratch, &first_free);
    CSRC_COUNT c{};
    csrc_walk(
        doc, &c,
        [&](RSC_ENTRY *, int cls, CSRC_NUM *num) {
            if (cls == CSRC_TREE) csrc_put(o, "#define T%ldOBJ %ld\n", long(num->spec), long(num->first));
            return o->ok != 0;
        },
        [](RSC_ENTRY *, OBJ_NODE *, CSRC_NUM *) { return true; });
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
    // One string of the array: its literal and, unless it is the last, a comma.
    auto line = [&](const char *text, long length, bool more) {
        csrc_put(o, "\t(%s *)", T_BYTE);
        csrc_literal(o, text, length, 0);
        csrc_put(o, "%s\n", more ? "," : comma(n, total));
        n++;
    };
    CSRC_COUNT c{};
    csrc_walk(
        doc, &c,
        [&](RSC_ENTRY *e, int cls, CSRC_NUM *) {
            if (cls == CSRC_STRING) line(e->data.text, -1, false);
            return o->ok != 0;
        },
        [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *) {
            int t = node->type;
            if (is_text_type(t)) {
                TEDINFO none{};
                const TEDINFO *te = node->spec.tedinfo ? node->spec.tedinfo : &none;
                int edit = is_editable(t);
                line(te->te_ptext, edit ? te->te_txtlen : -1, true);
                line(te->te_ptmplt, edit ? -1 : te->te_tmplen, true);
                line(te->te_pvalid, -1, false);
            } else if (t == G_ICON) {
                line(node->spec.iconblk ? node->spec.iconblk->ib_ptext : nullptr, -1, false);
            } else if (t == G_CICON) {
                line(node->spec.ciconblk ? node->spec.ciconblk->monoblk.ib_ptext : nullptr, -1, false);
            } else if (is_string_type(t)) {
                line(node->spec.free_string, -1, false);
            }
            return o->ok != 0;
        });
    if (doc->layout.embed_rsm_crc) {
        char crc[64];
        line(csrc_crc_text(image, crc, sizeof crc), -1, false);
    }
    if (n == 0) csrc_put(o, "\t0\n");
    csrc_put(o, "};\n\n");
}

void write_userblks(CSRC_OUT *o, RSC_DOC *doc) {
    host_progress_step(3);
    long total = doc->n_userblks, n = 0;
    csrc_put(o, "USERBLK rs_userblks[] = {\n");
    CSRC_COUNT c{};
    csrc_walk(
        doc, &c, [](RSC_ENTRY *, int, CSRC_NUM *) { return true; },
        [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *) {
            if (node->type != G_USERDEF) return true;
            long parm = node->spec.userblk ? long(node->spec.userblk->ub_parm) : 0;
            csrc_put(o, "\t{ %s, %ld }%s\n", "0", parm, comma(n, total));
            n++;
            return o->ok != 0;
        });
    if (n == 0) csrc_put(o, "\t{ 0, 0 }\n");
    csrc_put(o, "};\n\n\n");
}

// An image array body: the bytes two at a time as 16-bit words whose low byte is the first
// byte, eight words to a line.
void word_array(CSRC_OUT *o, const uint8_t *data, long bytes) {
    long words = (bytes + 1) / 2;
    if (words <= 0) csrc_put(o, "0");
    for (long i = 0; i < words && o->ok; i++) {
        unsigned lo = data && 2 * i < bytes ? data[2 * i] : 0;
        unsigned hi = data && 2 * i + 1 < bytes ? data[2 * i + 1] : 0;
        csrc_put(o, "0x%X", lo | (hi << 8));
        if (i + 1 < words) {
            csrc_put(o, ", ");
            if (i % 8 == 7) csrc_put(o, "\n");
        }
    }
    csrc_put(o, "};\n\n");
}

// Every image array in entry and object order; the number of colour icons met.
long write_images(CSRC_OUT *o, RSC_DOC *doc) {
    host_progress_step(5);
    CSRC_COUNT c{};
    csrc_walk(
        doc, &c,
        [&](RSC_ENTRY *e, int cls, CSRC_NUM *num) {
            if (cls != CSRC_IMAGE) return true;
            const BITBLK *bb = e->data.image;
            csrc_put(o, "static %s IMAG%ld[] = {\n", T_WORD, long(num->img[0]));
            word_array(o, bb ? bb->bi_pdata : nullptr, bb ? bitblk_data_size(bb) : 0);
            return o->ok != 0;
        },
        [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
            if (node->type == G_ICON) {
                ICONBLK none{};
                const ICONBLK *ib = node->spec.iconblk ? node->spec.iconblk : &none;
                long plane = iconblk_data_size(ib);
                csrc_put(o, "static %s IMAG%ld[] = {\n", T_WORD, long(num->img[0]));
                word_array(o, ib->ib_pmask, plane);
                csrc_put(o, "static %s IMAG%ld[] = {\n", T_WORD, long(num->img[1]));
                word_array(o, ib->ib_pdata, plane);
            } else if (node->type == G_IMAGE) {
                const BITBLK *bb = node->spec.bitblk;
                csrc_put(o, "static %s IMAG%ld[] = {\n", T_WORD, long(num->img[0]));
                word_array(o, bb ? bb->bi_pdata : nullptr, bb ? bitblk_data_size(bb) : 0);
            } else if (node->type == G_CICON) {
                CICONBLK none{};
                const CICONBLK *cb = node->spec.ciconblk ? node->spec.ciconblk : &none;
                long plane = iconblk_data_size(&cb->monoblk);
                long k = num->spec;
                csrc_put(o, "static %s RS%ld_MMASK[] = {\n", T_WORD, k);
                word_array(o, cb->monoblk.ib_pmask, plane);
                csrc_put(o, "static %s RS%ld_MDATA[] = {\n", T_WORD, k);
                word_array(o, cb->monoblk.ib_pdata, plane);
                for (const CICON *r = cb->mainlist; r && o->ok; r = r->next_res) {
                    long colour = r->num_planes > 0 ? r->num_planes * plane : 0;
                    csrc_put(o, "static %s RS%ld_%dCDATA[] = {\n", T_WORD, k, r->num_planes);
                    word_array(o, r->col_data, colour);
                    csrc_put(o, "static %s RS%ld_%dCMASK[] = {\n", T_WORD, k, r->num_planes);
                    word_array(o, r->col_mask, plane);
                    if (r->sel_data) {
                        csrc_put(o, "static %s RS%ld_%dSDATA[] = {\n", T_WORD, k, r->num_planes);
                        word_array(o, r->sel_data, colour);
                        csrc_put(o, "static %s RS%ld_%dSMASK[] = {\n", T_WORD, k, r->num_planes);
                        word_array(o, r->sel_mask, plane);
                    }
                }
            }
            return o->ok != 0;
        });
    return c.cicons;
}

// rs_frstr lists every alert and free string, also one without a text, so that free string
// n is the same in the source, the include file and the RSC file.
void write_frstr(CSRC_OUT *o, RSC_DOC *doc, const RSHDR32 *counts) {
    host_progress_step(6);
    long total = counts->rsh_nstring, n = 0;
    csrc_put(o, "%s rs_frstr[] = {\n", T_LONG);
    CSRC_COUNT c{};
    csrc_walk(
        doc, &c,
        [&](RSC_ENTRY *, int cls, CSRC_NUM *num) {
            if (cls != CSRC_STRING) return true;
            csrc_put(o, "\t%ldL%s\n", long(num->str[0]), comma(n, total));
            n++;
            return o->ok != 0;
        },
        [](RSC_ENTRY *, OBJ_NODE *, CSRC_NUM *) { return true; });
    if (doc->layout.embed_rsm_crc) {
        csrc_put(o, "\t%ldL%s\n", long(doc->n_strings - 1), comma(n, total));
        n++;
    }
    if (n == 0) csrc_put(o, "\t0\n");
    csrc_put(o, "};\n\n");
}

void write_bitblks(CSRC_OUT *o, RSC_DOC *doc, const RSHDR32 *counts) {
    host_progress_step(7);
    long total = counts->rsh_nbb, n = 0;
    csrc_put(o, "BITBLK rs_bitblk[] = {\n");
    auto line = [&](const BITBLK *bb, long image) {
        BITBLK none{};
        if (!bb) bb = &none;
        csrc_put(o, "\t{ (%s *)%ldL, %u, %u, %d, %d, %u }%s\n", T_WORD, image, uint16_t(bb->bi_wb),
                 uint16_t(bb->bi_hl), bb->bi_x, bb->bi_y, uint16_t(bb->bi_color), comma(n, total));
        n++;
        return o->ok != 0;
    };
    CSRC_COUNT c{};
    csrc_walk(
        doc, &c,
        [&](RSC_ENTRY *e, int cls, CSRC_NUM *num) {
            return cls != CSRC_IMAGE || line(e->data.image, num->img[0]);
        },
        [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
            return node->type != G_IMAGE || line(node->spec.bitblk, num->img[0]);
        });
    if (n == 0) csrc_put(o, "\t{ 0, 0, 0, 0, 0, 0 }\n");
    csrc_put(o, "};\n\n");
}

void write_frimg(CSRC_OUT *o, RSC_DOC *doc, const RSHDR32 *counts) {
    host_progress_step(8);
    long total = counts->rsh_nimages, n = 0;
    csrc_put(o, "%s rs_frimg[] = {\n", T_LONG);
    CSRC_COUNT c{};
    csrc_walk(
        doc, &c,
        [&](RSC_ENTRY *, int cls, CSRC_NUM *num) {
            if (cls != CSRC_IMAGE) return true;
            csrc_put(o, "\t%ldL%s\n", long(num->spec), comma(n, total));
            n++;
            return o->ok != 0;
        },
        [](RSC_ENTRY *, OBJ_NODE *, CSRC_NUM *) { return true; });
    if (n == 0) csrc_put(o, "\t0\n");
    csrc_put(o, "};\n\n");
}

void write_iconblks(CSRC_OUT *o, RSC_DOC *doc, const RSHDR32 *counts) {
    host_progress_step(9);
    long total = counts->rsh_nib, n = 0;
    csrc_put(o, "ICONBLK rs_iconblk[] = {\n");
    CSRC_COUNT c{};
    csrc_walk(
        doc, &c, [](RSC_ENTRY *, int, CSRC_NUM *) { return true; },
        [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
            if (node->type != G_ICON) return true;
            ICONBLK none{};
            const ICONBLK *ib = node->spec.iconblk ? node->spec.iconblk : &none;
            // ib_char is printed sign-extended as an unsigned number, as the old compilers'
            // sources have it.
            csrc_put(o,
                     "\t{ (%s *)%ldL, (%s *)%ldL, (%s *)%ldL, %u,%d,%d, %d,%d,%d,%d, %d,%d,%d,%d }%s\n",
                     T_WORD, long(num->img[0]), T_WORD, long(num->img[1]), T_UBYTE, long(num->str[0]),
                     static_cast<unsigned>(static_cast<int32_t>(ib->ib_char)), ib->ib_xchar, ib->ib_ychar,
                     ib->ib_xicon, ib->ib_yicon, ib->ib_wicon, ib->ib_hicon, ib->ib_xtext, ib->ib_ytext,
                     ib->ib_wtext, ib->ib_htext, comma(n, total));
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
    long resolutions = doc->n_cicon_res, n = 0;
    csrc_put(o, "CICON rs_cicon[] = {\n");
    CSRC_COUNT c{};
    csrc_walk(
        doc, &c, [](RSC_ENTRY *, int, CSRC_NUM *) { return true; },
        [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
            if (node->type != G_CICON || !node->spec.ciconblk) return true;
            for (const CICON *r = node->spec.ciconblk->mainlist; r && o->ok; r = r->next_res) {
                char sel_data[64] = "0", sel_mask[64] = "0", next[32] = "0";
                if (r->sel_data) {
                    std::snprintf(sel_data, sizeof sel_data, "(%s *) RS%ld_%dSDATA", T_WORD, long(num->spec), r->num_planes);
                    std::snprintf(sel_mask, sizeof sel_mask, "(%s *) RS%ld_%dSMASK", T_WORD, long(num->spec), r->num_planes);
                }
                if (r->next_res) std::snprintf(next, sizeof next, "&rs_cicon[%ld]", n + 1);
                csrc_put(o, "\t{ %d, (%s *) RS%ld_%dCDATA, (%s *) RS%ld_%dCMASK, %s, %s, %s }%s\n",
                         r->num_planes, T_WORD, long(num->spec), r->num_planes, T_WORD, long(num->spec),
                         r->num_planes, sel_data, sel_mask, next, comma(n, resolutions));
                n++;
            }
            return o->ok != 0;
        });
    if (n == 0) csrc_put(o, "\t{ 0, 0, 0, 0, 0, 0 }\n");
    csrc_put(o, "};\n\n");

    host_progress_step(10);
    long k = 0;
    csrc_put(o, "CICONBLK rs_ciconblk[] = {\n");
    CSRC_COUNT d{};
    csrc_walk(
        doc, &d, [](RSC_ENTRY *, int, CSRC_NUM *) { return true; },
        [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
            if (node->type != G_CICON) return true;
            CICONBLK none{};
            const CICONBLK *cb = node->spec.ciconblk ? node->spec.ciconblk : &none;
            const ICONBLK *ib = &cb->monoblk;
            char list[32] = "0";
            if (cb->mainlist) std::snprintf(list, sizeof list, "&rs_cicon[%ld]", long(num->res));
            csrc_put(o,
                     "\t{ { (%s *)%ldL, (%s *)%ldL, (%s *)%ldL, %d,%d,%d, %d,%d,%d,%d, %d,%d,%d,%d }, %s }%s\n",
                     T_WORD, long(num->spec), T_WORD, long(num->spec), T_UBYTE, long(num->str[0]),
                     ib->ib_char, ib->ib_xchar, ib->ib_ychar, ib->ib_xicon, ib->ib_yicon, ib->ib_wicon,
                     ib->ib_hicon, ib->ib_xtext, ib->ib_ytext, ib->ib_wtext, ib->ib_htext, list,
                     comma(k, cicons));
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
    csrc_walk(
        doc, &c, [](RSC_ENTRY *, int, CSRC_NUM *) { return true; },
        [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
            if (!is_text_type(node->type)) return true;
            TEDINFO none{};
            const TEDINFO *te = node->spec.tedinfo ? node->spec.tedinfo : &none;
            csrc_put(o,
                     "\t{ (%s *)%ldL, (%s *)%ldL, (%s *)%ldL, %u, %u, %u, 0x%X, 0x%X, %d, %d,%d }%s\n",
                     T_UBYTE, long(num->str[0]), T_UBYTE, long(num->str[1]), T_UBYTE, long(num->str[2]),
                     uint16_t(te->te_font), uint16_t(te->te_fontid), uint16_t(te->te_just),
                     uint16_t(te->te_color), uint16_t(te->te_fontsize), te->te_thickness, te->te_txtlen,
                     te->te_tmplen, comma(n, total));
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
    csrc_walk(
        doc, &c, [](RSC_ENTRY *, int, CSRC_NUM *) { return true; },
        [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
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
            csrc_put(o, "\t{ %d, %d, %d, %s%s, %s, %s, 0x%lXL, 0x%04x,0x%04x, 0x%04x,0x%04x }%s\n",
                     rec.next, rec.head, rec.tail, ext, obj_type_name(node->type),
                     obj_flags_text(flags, rec.flags, verbose, 0), obj_state_text(state, rec.state, verbose, 0),
                     spec, static_cast<unsigned>(int{rec.x}), static_cast<unsigned>(int{rec.y}),
                     static_cast<unsigned>(int{rec.width}), static_cast<unsigned>(int{rec.height}),
                     comma(n, total));
            n++;
            return o->ok != 0;
        });
    // One zero for each of the eleven fields: a twelfth would not fit the record.
    if (n == 0) csrc_put(o, "\t{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }\n");
    csrc_put(o, "};\n\n");
}

void write_trindex(CSRC_OUT *o, RSC_DOC *doc, const RSHDR32 *counts) {
    host_progress_step(14);
    long total = counts->rsh_ntree, n = 0;
    csrc_put(o, "%s rs_trindex[] = {\n", T_LONG_PTR);
    CSRC_COUNT c{};
    csrc_walk(
        doc, &c,
        [&](RSC_ENTRY *, int cls, CSRC_NUM *num) {
            if (cls != CSRC_TREE) return true;
            csrc_put(o, "\t%ldL%s\n", long(num->first), comma(n, total));
            n++;
            return o->ok != 0;
        },
        [](RSC_ENTRY *, OBJ_NODE *, CSRC_NUM *) { return true; });
    if (n == 0) csrc_put(o, "\t0\n");
    csrc_put(o, "};\n\n");
}

void write_imdope(CSRC_OUT *o, RSC_DOC *doc) {
    long total = doc->n_bitblks;
    csrc_put(o, "struct foobar {\n");
    csrc_put(o, "\t%s \tdummy;\n", T_WORD);
    csrc_put(o, "\t%s \t*image;\n", T_WORD);
    csrc_put(o, "} rs_imdope[] = {\n");
    for (long k = 0; k < total && o->ok; k++) csrc_put(o, "\t{ 0, &IMAG%ld[0] }%s\n", k, comma(k, total));
    if (total <= 0) csrc_put(o, "\t{ 0, 0 }\n");
    csrc_put(o, "};\n\n");
}

}  // namespace

int csrc1_write_data(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *, RSC_IMAGE *image) {
    CSRC_OUT o{io_file() != nullptr};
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

int csrc1_write(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image,
                TPL_DEFS_FN defs) {
    if (!image) {
        log_printf(LOG_ERROR, "C source %s: no RSC image was built", path);
        return 0;
    }
    char ext[16];
    csrc_header_ext(ext, sizeof ext);
    RSHDR32 counts = image->header;
    host_progress_file(path);
    if (!io_open(path, "w")) return 0;
    csrc_number(doc, &counts, nullptr);

    // pname names the RSC file as it was written (case kept, escaped); every other "%n" and
    // "%N" the engine writes as the C context around it demands.
    char base[PATH_MAX_LEN], name[PATH_MAX_LEN + 8], escaped[4 * PATH_MAX_LEN];
    char pname[4 * PATH_MAX_LEN + 40];
    csrc_file_base(base, sizeof base, path);
    std::snprintf(name, sizeof name, "%s.rsc", base);
    std::snprintf(pname, sizeof pname, "BYTE pname[] = \"%s\";",
                  csrc_template_string(escaped, sizeof escaped, name));
    const CSRC_SUBST subst[] = {{"BYTE pname[] = \"%N\";", pname}};
    char *text = csrc_template_text(csrc1_template, subst, 1);
    int ok = text != nullptr;
    if (ok) {
        int language = tpl_set_language(TPL_LANG_C);
        ok = tpl_run(doc, &counts, layout, image, ext, text, nullptr, "varn_c1.tpl", csrc1_write_data,
                     defs);
        tpl_set_language(language);
    }
    mem_free(text);
    return io_close(ok);
}

int tpl_print_csrc1(FILE *stream) {
    return tpl_print_template(stream,
                              "Template file for C-sourcecode-output\n(old format, Atari RCS compatible)\n",
                              "/*", " * ", " */", csrc1_template, nullptr);
}
