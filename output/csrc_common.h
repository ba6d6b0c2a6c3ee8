// Shared parts of the two C source forms (and of the source outputs that follow their
// numbering): the numbering of a document's strings, images and records in the order the RSC
// image holds them, the walks over those strings, image arrays and records in that order, the
// OBJECT records of that image, and the forms of the resource's name that C identifiers, C
// strings and C comments can take.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "output/tpl.h"
#include "resource/doc.h"
#include "resource/out_ctext.h"
#include "resource/outbuf.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"

struct RSC_IMAGE;
struct RSHDR32;

// Running numbers of one pass over a document; each kind's next number is its current value.
struct CSRC_COUNT {
  int32_t objects, trees, tedinfos, iconblks, bitblks, free_strings, free_images;
  int32_t strings, images, userblks, cicons, cicon_res;
};

// The numbers one object or entry takes.
struct CSRC_NUM {
  int32_t spec;    // its record, string or colour-icon number; -1 for a plain value
  int32_t str[3];  // TEDINFO: text, template, validation; icons: their text in str[0];
                   // alerts and free strings: their string
  int32_t img[2];  // G_ICON: mask, data; G_IMAGE, free images: the data in img[0]
  int32_t res;     // G_CICON: the number of its first resolution
  int32_t first;   // trees: the number of their first object
};

// The object types whose spec is a TEDINFO, the edit fields among them, and the types whose
// spec is a string of their own.
bool csrc_is_text_type(int type);
bool csrc_is_editable(int type);
bool csrc_is_string_type(int type);
// The "," behind element n (counted from 0) of an array of `total`: none behind the last.
const char *csrc_comma(long n, long total);

// What an entry is in a C source.
enum { CSRC_SKIP = 0, CSRC_STRING, CSRC_IMAGE, CSRC_TREE };
int csrc_entry_class(const RSC_ENTRY *entry);

// Numbers of the next object or entry, then the counters moved past it. An object of an
// unknown type takes only its object number.
void csrc_count_object(CSRC_COUNT *count, const OBJ_NODE *node, CSRC_NUM *num);
void csrc_count_entry(CSRC_COUNT *count, const RSC_ENTRY *entry, CSRC_NUM *num);
int csrc_cicon_resolutions(const OBJ_NODE *node);

// Calls entry(e, cls, num) for every entry with a place in the source, in ring order, and for
// a tree then object(e, node, num) for each of its objects, depth first. Either may return
// false to stop the walk; the result is false then.
template <typename ENTRY_FN, typename OBJECT_FN>
bool csrc_walk(RSC_DOC *doc, CSRC_COUNT *count, ENTRY_FN entry, OBJECT_FN object) {
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    int cls = csrc_entry_class(e);
    if (cls == CSRC_SKIP) continue;
    CSRC_NUM num;
    csrc_count_entry(count, e, &num);
    if (!entry(e, cls, &num)) return false;
    if (cls != CSRC_TREE) continue;
    bool go = true;
    tree_walk(e->data.tree, true, [&](OBJ_NODE *node, int) {
      CSRC_NUM on;
      csrc_count_object(count, node, &on);
      go = object(e, node, &on);
      return go;
    });
    if (!go) return false;
    count->trees++;
  }
  return true;
}

// csrc_walk for a writer that looks only at the objects of the trees, or only at the entries
// (the objects are still counted).
template <typename OBJECT_FN>
bool csrc_walk_objects(RSC_DOC *doc, CSRC_COUNT *count, OBJECT_FN object) {
  return csrc_walk(
      doc, count, [](RSC_ENTRY *, int, CSRC_NUM *) { return true; }, object);
}
template <typename ENTRY_FN>
bool csrc_walk_entries(RSC_DOC *doc, CSRC_COUNT *count, ENTRY_FN entry) {
  return csrc_walk(doc, count, entry, [](RSC_ENTRY *, OBJ_NODE *, CSRC_NUM *) { return true; });
}

// One string of a source's string list.
struct CSRC_STR {
  const char *text;  // may be null
  long length;       // -1: up to its end; else the length its record gives
  int32_t number;    // its string number
  int part;          // of a TEDINFO: 0 text, 1 template, 2 validation; -1 for other strings
  int edit;          // 1 for the strings of an edit field's TEDINFO
};
// Calls fn(const CSRC_STR &) for every string in the order of the string numbers: the texts of
// alerts and free strings, the three strings of each TEDINFO (an edit field's text as long as
// its te_txtlen, another text object's template as long as its te_tmplen), the texts of icons
// and colour icons and those of the string objects. The check string is not among them. fn
// may return false to stop the walk; the result is false then.
template <typename FN>
bool csrc_walk_strings(RSC_DOC *doc, CSRC_COUNT *count, FN fn) {
  return csrc_walk(
      doc, count,
      [&](RSC_ENTRY *e, int cls, CSRC_NUM *num) {
        return cls != CSRC_STRING || fn(CSRC_STR{e->data.text, -1, num->str[0], -1, 0});
      },
      [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
        int t = node->type;
        if (csrc_is_text_type(t)) {
          TEDINFO none{};
          const TEDINFO *te = node->spec.tedinfo ? node->spec.tedinfo : &none;
          int edit = csrc_is_editable(t);
          return fn(CSRC_STR{te->te_ptext, edit ? te->te_txtlen : -1, num->str[0], 0, edit}) &&
                 fn(CSRC_STR{te->te_ptmplt, edit ? -1 : te->te_tmplen, num->str[1], 1, edit}) &&
                 fn(CSRC_STR{te->te_pvalid, -1, num->str[2], 2, edit});
        }
        if (t == G_ICON)
          return fn(CSRC_STR{node->spec.iconblk ? node->spec.iconblk->ib_ptext : nullptr, -1, num->str[0], -1, 0});
        if (t == G_CICON)
          return fn(
              CSRC_STR{node->spec.ciconblk ? node->spec.ciconblk->monoblk.ib_ptext : nullptr, -1, num->str[0], -1, 0});
        if (csrc_is_string_type(t)) return fn(CSRC_STR{node->spec.free_string, -1, num->spec, -1, 0});
        return true;
      });
}

// One image array of a source: the data of a free image or an image object, the mask or the
// data of an icon, or one of the planes of a colour icon.
struct CSRC_ARRAY {
  int type;             // G_IMAGE (free images too), G_ICON or G_CICON
  int entry;            // 1 for a free image, 0 for an object
  const char *what;     // for a comment: "data", "mask", "color data", "color mask",
                        // "selected data" or "selected mask"
  const char *name;     // the entry's or object's name, for a comment (may be empty)
  int32_t image;        // G_IMAGE, G_ICON: the image number; G_CICON: -1
  int32_t spec;         // the BITBLK, ICONBLK or colour icon number
  char label[48];       // G_CICON: the array's name ("RS3_MMASK", "RS3_4CDATA" ...); else ""
  const uint8_t *data;  // may be null
  long bytes;
};
// Calls fn(const CSRC_ARRAY &) for every image array in entry and object order: a free image's
// or image object's data; an icon's mask, then its data; a colour icon's monochrome mask and
// data, then for each resolution its colour data and mask and, when it has them, its selected
// data and mask. fn may return false to stop the walk; the result is false then.
template <typename FN>
bool csrc_walk_arrays(RSC_DOC *doc, CSRC_COUNT *count, FN fn) {
  auto array = [&](int type, int entry, const char *what, const char *name, int32_t image, int32_t spec,
                   const uint8_t *data, long bytes) {
    CSRC_ARRAY a{type, entry, what, name, image, spec, "", data, bytes};
    return a;
  };
  return csrc_walk(
      doc, count,
      [&](RSC_ENTRY *e, int cls, CSRC_NUM *num) {
        if (cls != CSRC_IMAGE) return true;
        const BITBLK *bb = e->data.image;
        return fn(array(G_IMAGE, 1, "data", e->name, num->img[0], num->spec, bb ? bb->bi_pdata : nullptr,
                        bitblk_data_size(bb)));
      },
      [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
        if (node->type == G_ICON) {
          const ICONBLK *ib = node->spec.iconblk;
          long plane = iconblk_data_size(ib);
          return fn(array(G_ICON, 0, "mask", node->name, num->img[0], num->spec, ib ? ib->ib_pmask : nullptr, plane)) &&
                 fn(array(G_ICON, 0, "data", node->name, num->img[1], num->spec, ib ? ib->ib_pdata : nullptr, plane));
        }
        if (node->type == G_IMAGE) {
          const BITBLK *bb = node->spec.bitblk;
          return fn(array(G_IMAGE, 0, "data", node->name, num->img[0], num->spec, bb ? bb->bi_pdata : nullptr,
                          bitblk_data_size(bb)));
        }
        if (node->type != G_CICON) return true;
        const CICONBLK *cb = node->spec.ciconblk;
        const ICONBLK *ib = cb ? &cb->monoblk : nullptr;
        long plane = iconblk_data_size(ib);
        long k = num->spec;
        auto part = [&](const char *what, const uint8_t *data, long bytes, int planes, const char *suffix) {
          CSRC_ARRAY a = array(G_CICON, 0, what, node->name, -1, num->spec, data, bytes);
          if (planes < 0)
            std::snprintf(a.label, sizeof a.label, "RS%ld_%s", k, suffix);
          else
            std::snprintf(a.label, sizeof a.label, "RS%ld_%d%s", k, planes, suffix);
          return fn(a);
        };
        if (!part("mask", ib ? ib->ib_pmask : nullptr, plane, -1, "MMASK") ||
            !part("data", ib ? ib->ib_pdata : nullptr, plane, -1, "MDATA"))
          return false;
        for (const CICON *r = cb ? cb->mainlist : nullptr; r; r = r->next_res) {
          int planes = r->num_planes;
          long colour = planes > 0 ? planes * plane : 0;
          if (!part("color data", r->col_data, colour, planes, "CDATA") ||
              !part("color mask", r->col_mask, plane, planes, "CMASK"))
            return false;
          if (r->sel_data && (!part("selected data", r->sel_data, colour, planes, "SDATA") ||
                              !part("selected mask", r->sel_mask, plane, planes, "SMASK")))
            return false;
        }
        return true;
      });
}

// Calls fn(bitblk, num) for every BITBLK in record order (free images and image objects); the
// BITBLK may be null. fn may return false to stop the walk; the result is false then.
template <typename FN>
bool csrc_walk_bitblks(RSC_DOC *doc, CSRC_COUNT *count, FN fn) {
  return csrc_walk(
      doc, count,
      [&](RSC_ENTRY *e, int cls, CSRC_NUM *num) {
        return cls != CSRC_IMAGE || fn(static_cast<const BITBLK *>(e->data.image), num);
      },
      [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
        return node->type != G_IMAGE || fn(static_cast<const BITBLK *>(node->spec.bitblk), num);
      });
}

// Where the first alert or free string, and the first free image, stand in the numbering (the
// totals where there is none).
struct CSRC_FIRST {
  int32_t free_string;  // string number
  int32_t free_bitblk;  // BITBLK number
  int32_t free_image;   // image number
};
// The numbering pass of both forms: the seven counts of `counts`, the document's five section
// counters and (when not null) the first free string and image, counted over the whole
// document, the VorozivoRerira check string included.
void csrc_number(RSC_DOC *doc, RSHDR32 *counts, CSRC_FIRST *first);

// One OBJECT record of the image, by its number across all trees.
struct CSRC_OBJECT {
  int16_t next, head, tail;
  uint16_t type, flags, state;
  uint32_t spec;
  int16_t x, y, width, height;  // GEM character units as the file holds them
};
// 1, or 0 when the image holds no such record.
int csrc_object_record(const RSC_IMAGE *image, int32_t number, CSRC_OBJECT *out);
// The text of the VorozivoRerira check string that the image holds as its last free string,
// into buf; an empty text when the image holds none.
const char *csrc_crc_text(const RSC_IMAGE *image, char *buf, size_t size);

// Writing to the current output file; the first failure sticks. A writer that puts out
// nothing else meanwhile may give it a block (buf) that gathers the pieces; csrc_finish
// writes what it holds.
struct CSRC_OUT {
  int ok;
  OUT_BUF *buf;
};
void csrc_put(CSRC_OUT *out, const char *format, ...) __attribute__((format(printf, 2, 3)));
// n bytes of text as they are.
void csrc_write(CSRC_OUT *out, const char *text, size_t n);
// value as `prefix` and at least `digits` upper-case hexadecimal digits, into buf (at least
// 16 bytes); the length written.
size_t csrc_hex(char *buf, const char *prefix, unsigned value, int digits);
// The values value(0) .. value(count - 1) of an image array as csrc_hex constants, ", " between
// them and `line_break` instead after every per_line-th. Image arrays make up most of a
// source, so the text goes out a buffer at a time rather than one formatted write a value.
template <typename VALUE>
void csrc_hex_list(CSRC_OUT *out, long count, const char *prefix, int digits, int per_line, const char *line_break,
                   VALUE value) {
  char buf[1024];
  size_t at = 0;
  for (long i = 0; i < count && out->ok; i++) {
    at += csrc_hex(buf + at, prefix, value(i), digits);
    if (i + 1 < count) {
      const char *sep = i % per_line == per_line - 1 ? line_break : ", ";
      while (*sep) buf[at++] = *sep++;
    }
    // Room for the longest constant and separator.
    if (at > sizeof buf - 64) {
      csrc_write(out, buf, at);
      at = 0;
    }
  }
  csrc_write(out, buf, at);
}
// The lines of the USERBLK records, "\t{ 0, parm }," (their code is set at run time), and
// of the CICON records of every colour icon's resolutions, in the second form's shape, with
// `word` the C type of the planes' pointers; `total` is the number of records. The number of
// lines written.
long csrc_userblk_lines(CSRC_OUT *out, RSC_DOC *doc, long total);
long csrc_cicon_lines(CSRC_OUT *out, RSC_DOC *doc, const char *word, long total);
// A C string literal (out_c_string or, with lang, out_c_string_lang) as part of the output.
void csrc_literal(CSRC_OUT *out, const char *text, long length, int lang);
// The end of a data writer: a failed write closes the output file at once (io_close reports
// it); the result for the template engine.
int csrc_finish(CSRC_OUT *out);

// The document's base name in lower case as a C identifier (the string prefix of the second
// form and the "%n" of function names), into buf.
char *csrc_ident_name(char *buf, size_t size, const RSC_DOC *doc);
// The file name part of `path` without its extension, as the file was written (case kept).
char *csrc_file_base(char *buf, size_t size, const char *path);
// `text` escaped for the inside of a C string literal, with every '%' doubled so that the
// template engine writes it back unchanged; into buf (cut at a whole escape when too long).
char *csrc_template_string(char *buf, size_t size, const char *text);
// A file name for the quotes of an #include: its bytes as they are (the preprocessor decodes
// no escapes there), '%' doubled for the template engine; a name holding '"' or a line end,
// which no #include can name, in the escaped form of csrc_template_string. Into buf.
char *csrc_include_name(char *buf, size_t size, const char *name);
// A text made safe inside a C comment ("*/" and line ends broken up), into buf.
char *csrc_comment_text(char *buf, size_t size, const char *text);

// A copy of a built-in template text with every `from` replaced by its `to`, in mem_alloc'd
// memory (null when memory runs out).
struct CSRC_SUBST {
  const char *from;
  const char *to;
};
char *csrc_template_text(const char *text, const CSRC_SUBST *subst, int count);
// tpl_run for a C source: the template file `file_name` when one is found (where the engine
// looks for it), else head and body, each with the substitutions made, expanded with names in
// their C context. 1, or 0 when memory ran out or the expansion failed.
int csrc_run_template(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image, const char *ext,
                      const char *head, const char *body, const char *file_name, TPL_DATA_FN data, TPL_DEFS_FN defs,
                      const CSRC_SUBST *subst, int count);
// The "%h" text: the C include extension setting in lower case, into buf.
char *csrc_header_ext(char *buf, size_t size);
