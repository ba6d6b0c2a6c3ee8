// Shared parts of the two C source forms: the numbering of a document's strings, images and
// records in the order the RSC image holds them, the OBJECT records of that image, and the
// forms of the resource's name that C identifiers, C strings and C comments can take.
#pragma once
#include <cstddef>
#include <cstdint>

#include "resource/doc.h"
#include "resource/out_ctext.h"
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

// Writing to the current output file; the first failure sticks.
struct CSRC_OUT {
    int ok;
};
void csrc_put(CSRC_OUT *out, const char *format, ...) __attribute__((format(printf, 2, 3)));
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
// A text made safe inside a C comment ("*/" and line ends broken up), into buf.
char *csrc_comment_text(char *buf, size_t size, const char *text);

// A copy of a built-in template text with every `from` replaced by its `to`, in mem_alloc'd
// memory (null when memory runs out).
struct CSRC_SUBST {
    const char *from;
    const char *to;
};
char *csrc_template_text(const char *text, const CSRC_SUBST *subst, int count);
// The "%h" text: the C include extension setting in lower case, into buf.
char *csrc_header_ext(char *buf, size_t size);
