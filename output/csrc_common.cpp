// Shared parts of the C source forms: numbering in image order, the record lines both forms
// write alike, OBJECT records of the RSC image, and the C-safe forms of the resource's name.
#include "output/csrc_common.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "output/driver.h"
#include "output/include.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

// Six 16-bit words (12 bytes), a 32-bit spec (4) and four 16-bit coordinates (8) make 24, the
// layout that csrc_object_record reads by fixed offsets.
enum { OBJECT_SIZE = 24 };

// Appends n bytes to buf (size bytes, used so far *at) if they fit whole; 0 when they do not.
int append(char *buf, size_t size, size_t *at, const char *s, size_t n) {
  // The extra 1 keeps room for the terminator. With size 4 and 2 bytes used, one more byte fits (2
  // + 1 + 1 = 4) but two do not, and buf then stays as it was.
  if (*at + n + 1 > size) return 0;
  std::memcpy(buf + *at, s, n);
  *at += n;
  buf[*at] = 0;
  return 1;
}

}  // namespace

bool csrc_is_text_type(int t) { return t == G_TEXT || t == G_BOXTEXT || t == G_FTEXT || t == G_FBOXTEXT; }
bool csrc_is_editable(int t) { return t == G_FTEXT || t == G_FBOXTEXT; }
bool csrc_is_string_type(int t) { return t == G_BUTTON || t == G_STRING || t == G_TITLE || t == G_SHORTCUT; }

// With a total of 3, elements 0 and 1 get the comma and element 2 gets none, so a wrong total
// shows up as a stray or absent comma in the source.
const char *csrc_comma(long n, long total) { return n + 1 < total ? "," : ""; }

// The walks leave out whatever is CSRC_SKIP here, so such an entry takes no number at all. A tree
// entry without a tree falls in that class, which lets csrc_walk pass e->data.tree on without a
// test of its own.
int csrc_entry_class(const RSC_ENTRY *e) {
  switch (e->kind) {
    case ENTRY_ALERT:
    case ENTRY_STRING: return CSRC_STRING;
    case ENTRY_IMAGE:
    case ENTRY_MOUSE: return CSRC_IMAGE;
    case ENTRY_TREE:
    case ENTRY_FORM:
    case ENTRY_MENU:
    case ENTRY_DIALOG: return e->data.tree ? CSRC_TREE : CSRC_SKIP;
    default: return CSRC_SKIP;
  }
}

int csrc_cicon_resolutions(const OBJ_NODE *node) {
  int n = 0;
  if (node->type == G_CICON && node->spec.ciconblk)
    for (const CICON *c = node->spec.ciconblk->mainlist; c; c = c->next_res) n++;
  return n;
}

// Each number is the counter's value before it moves on. With tedinfos at 2 and strings at 5, a
// text object gets spec 2 and strings 5, 6 and 7, and leaves the counters at 3 and 8. The branches
// test only the type, so an object whose record pointer is null still takes its numbers, and
// writers must put out something for it.
void csrc_count_object(CSRC_COUNT *c, const OBJ_NODE *node, CSRC_NUM *num) {
  *num = CSRC_NUM{-1, {-1, -1, -1}, {-1, -1}, -1, -1};
  int t = node->type;
  if (csrc_is_text_type(t)) {
    num->spec = c->tedinfos++;
    for (int i = 0; i < 3; i++) num->str[i] = c->strings++;
  } else if (t == G_IMAGE) {
    num->spec = c->bitblks++;
    num->img[0] = c->images++;
  } else if (t == G_USERDEF) {
    num->spec = c->userblks++;
  } else if (csrc_is_string_type(t)) {
    num->spec = c->strings++;
  } else if (t == G_ICON) {
    num->spec = c->iconblks++;
    // The mask comes before the data, the same order in which csrc_walk_arrays hands out the two
    // arrays; changing one side alone would swap them.
    num->img[0] = c->images++;
    num->img[1] = c->images++;
    num->str[0] = c->strings++;
  } else if (t == G_CICON) {
    num->spec = c->cicons++;
    // Taken before the resolutions are added: with cicon_res at 3 and an icon of two resolutions,
    // res is 3 and the next colour icon starts at 5. The planes of a colour icon take no image
    // numbers, as their arrays are named by icon number instead.
    num->res = c->cicon_res;
    c->cicon_res += csrc_cicon_resolutions(node);
    num->str[0] = c->strings++;
  }
  c->objects++;
}

void csrc_count_entry(CSRC_COUNT *c, const RSC_ENTRY *e, CSRC_NUM *num) {
  *num = CSRC_NUM{-1, {-1, -1, -1}, {-1, -1}, -1, -1};
  switch (csrc_entry_class(e)) {
    case CSRC_STRING:
      num->str[0] = c->strings++;
      // A free string has two numbers: str[0] in the sequence shared with the strings of objects,
      // and spec among the alerts and free strings alone.
      num->spec = c->free_strings++;
      break;
    case CSRC_IMAGE:
      num->spec = c->bitblks++;
      num->img[0] = c->images++;
      c->free_images++;
      break;
    case CSRC_TREE:
      num->first = c->objects;
      // The tree counter is read but not moved here. csrc_walk raises it after the tree's objects
      // have been visited, so code that calls this function without that walk must do the same.
      num->spec = c->trees;
      break;
    default: break;
  }
}

void csrc_number(RSC_DOC *doc, RSHDR32 *counts, CSRC_FIRST *first) {
  CSRC_COUNT c{};
  CSRC_FIRST f{-1, -1, -1};
  // The object callback of csrc_walk_entries does nothing, but the walk still counts every object,
  // so c holds the totals of all kinds afterwards.
  csrc_walk_entries(doc, &c, [&](RSC_ENTRY *, int cls, CSRC_NUM *num) {
    // A negative value means that none has been met yet, so only the first entry of each class is
    // recorded.
    if (cls == CSRC_STRING && f.free_string < 0) f.free_string = num->str[0];
    if (cls == CSRC_IMAGE && f.free_bitblk < 0) {
      f.free_bitblk = num->spec;
      f.free_image = num->img[0];
    }
    return true;
  });
  // The check string is numbered after everything else. If the document has 10 strings and none of
  // them is free, the check string becomes the first free string with number 10, c.strings ends at
  // 11 and rsh_nstring at 1.
  if (doc->layout.embed_rsm_crc) {
    if (f.free_string < 0) f.free_string = c.strings;
    c.strings++;
    c.free_strings++;
  }
  // These fallbacks need the final totals, so they have to follow both the walk and the check
  // string.
  if (f.free_string < 0) f.free_string = c.strings;
  if (f.free_bitblk < 0) f.free_bitblk = c.bitblks;
  if (f.free_image < 0) f.free_image = c.images;
  if (first) *first = f;

  counts->rsh_nobs = static_cast<uint32_t>(c.objects);
  counts->rsh_ntree = static_cast<uint32_t>(c.trees);
  counts->rsh_nted = static_cast<uint32_t>(c.tedinfos);
  counts->rsh_nib = static_cast<uint32_t>(c.iconblks);
  counts->rsh_nbb = static_cast<uint32_t>(c.bitblks);
  // The header counts hold only the free strings and free images; the totals that include those of
  // objects go to the document's n_strings and n_bitblks below.
  counts->rsh_nstring = static_cast<uint32_t>(c.free_strings);
  counts->rsh_nimages = static_cast<uint32_t>(c.free_images);
  doc->n_cicons = c.cicons;
  doc->n_cicon_res = c.cicon_res;
  doc->n_strings = c.strings;
  // This is the number of image arrays, not of BITBLK records: an icon adds two here and none to
  // rsh_nbb.
  doc->n_bitblks = c.images;
  doc->n_userblks = c.userblks;
}

int csrc_object_record(const RSC_IMAGE *img, int32_t number, CSRC_OBJECT *out) {
  if (!img || !img->block || number < 0) return 0;
  // The sum is made in 64 bits so that a large offset or number cannot wrap round and pass the
  // range check. With rsh_object 36, object 2 starts at 36 + 2 * 24 = 84.
  uint64_t at = uint64_t{img->header.rsh_object} + uint64_t(number) * OBJECT_SIZE;
  if (!rsc_range_ok(img->size, at, OBJECT_SIZE)) return 0;
  const unsigned char *p = img->block + at;
  int o = img->order;
  // The links are signed: a stored 0xFFFF has to come out as -1, which ends a chain of GEM
  // objects.
  out->next = static_cast<int16_t>(rsc_peek_u16(p, o));
  out->head = static_cast<int16_t>(rsc_peek_u16(p + 2, o));
  out->tail = static_cast<int16_t>(rsc_peek_u16(p + 4, o));
  out->type = rsc_peek_u16(p + 6, o);
  out->flags = rsc_peek_u16(p + 8, o);
  out->state = rsc_peek_u16(p + 10, o);
  out->spec = rsc_peek_u32(p + 12, o);
  out->x = static_cast<int16_t>(rsc_peek_u16(p + 16, o));
  out->y = static_cast<int16_t>(rsc_peek_u16(p + 18, o));
  out->width = static_cast<int16_t>(rsc_peek_u16(p + 20, o));
  out->height = static_cast<int16_t>(rsc_peek_u16(p + 22, o));
  return 1;
}

const char *csrc_crc_text(const RSC_IMAGE *img, char *buf, size_t size) {
  if (!buf || size == 0) return buf;
  buf[0] = 0;
  if (!img || !img->block || img->header.rsh_nstring == 0) return buf;
  // The table of free strings has 4-byte slots and the last one is wanted: with rsh_frstr 100 and
  // 5 strings it is at 100 + 4 * 4 = 116. Whatever text stands there is returned, so the caller
  // has to know that the image carries a check string.
  uint64_t slot = uint64_t{img->header.rsh_frstr} + 4 * (uint64_t{img->header.rsh_nstring} - 1);
  if (!rsc_range_ok(img->size, slot, 4)) return buf;
  uint64_t at = uint64_t{rsc_peek_u32(img->block + slot, img->order)} + img->start;
  if (at >= img->size) return buf;
  size_t n = 0;
  // Stops at the terminator, at the end of the image or when buf is full, so a text without a
  // terminator is cut rather than read past the block.
  while (n + 1 < size && at + n < img->size && img->block[at + n]) {
    buf[n] = static_cast<char>(img->block[at + n]);
    n++;
  }
  buf[n] = 0;
  return buf;
}

void csrc_put(CSRC_OUT *out, const char *format, ...) {
  // Returning before va_start keeps it paired with the va_end below. Once ok is 0 nothing more is
  // written, so callers may put out a series of pieces and test the result once, at the end.
  if (!out->ok) return;
  va_list args;
  va_start(args, format);
  if (out->buf) {
    obuf_vprintf(out->buf, format, args);
    out->ok = out->buf->ok;
  } else {
    FILE *f = io_file();
    if (!f || std::vfprintf(f, format, args) < 0) out->ok = 0;
  }
  va_end(args);
}

void csrc_write(CSRC_OUT *out, const char *text, size_t n) {
  if (!out->ok || n == 0) return;
  if (out->buf) {
    obuf_bytes(out->buf, text, n);
    out->ok = out->buf->ok;
    return;
  }
  FILE *f = io_file();
  if (!f || std::fwrite(text, 1, n, f) != n) out->ok = 0;
}

size_t csrc_hex(char *buf, const char *prefix, unsigned value, int digits) {
  static const char hex[] = "0123456789ABCDEF";
  size_t at = 0;
  while (*prefix) buf[at++] = *prefix++;
  int n = 1;
  while (n < 8 && (value >> (4 * n)) != 0) n++;
  if (n < digits) n = digits;
  for (int k = n - 1; k >= 0; k--) buf[at++] = hex[(value >> (4 * k)) & 0xF];
  return at;
}

long csrc_userblk_lines(CSRC_OUT *o, RSC_DOC *doc, long total) {
  long n = 0;
  CSRC_COUNT c{};
  csrc_walk_objects(doc, &c, [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *) {
    if (node->type != G_USERDEF) return true;
    // A G_USERDEF object without a USERBLK still gets a line, with parm 0, because
    // csrc_count_object gave it a number; leaving it out would shift all later records.
    long parm = node->spec.userblk ? long(node->spec.userblk->ub_parm) : 0;
    csrc_put(o, "\t{ %s, %ld }%s\n", "0", parm, csrc_comma(n, total));
    n++;
    return o->ok != 0;
  });
  return n;
}

long csrc_cicon_lines(CSRC_OUT *o, RSC_DOC *doc, const char *word, long total) {
  long n = 0;
  CSRC_COUNT c{};
  csrc_walk_objects(doc, &c, [&](RSC_ENTRY *, OBJ_NODE *node, CSRC_NUM *num) {
    if (node->type != G_CICON || !node->spec.ciconblk) return true;
    long k = num->spec;
    for (const CICON *r = node->spec.ciconblk->mainlist; r && o->ok; r = r->next_res) {
      char sel_data[64] = "0", sel_mask[64] = "0", next[32] = "0";
      // csrc_walk_arrays hands out the selected arrays only when sel_data is set, so the names are
      // used under the same condition. The names must match its labels, such as RS3_4SDATA for
      // icon 3 with 4 planes.
      if (r->sel_data) {
        std::snprintf(sel_data, sizeof sel_data, "(%s *) RS%ld_%dSDATA", word, k, r->num_planes);
        std::snprintf(sel_mask, sizeof sel_mask, "(%s *) RS%ld_%dSMASK", word, k, r->num_planes);
      }
      if (r->next_res) std::snprintf(next, sizeof next, "&rs_cicon[%ld]", n + 1);
      csrc_put(o, "\t{ %d, (%s *) RS%ld_%dCDATA, (%s *) RS%ld_%dCMASK, %s, %s, %s }%s\n", r->num_planes, word, k,
               r->num_planes, word, k, r->num_planes, sel_data, sel_mask, next, csrc_comma(n, total));
      n++;
    }
    return o->ok != 0;
  });
  return n;
}

void csrc_literal(CSRC_OUT *out, const char *text, long length, int lang) {
  if (!out->ok) return;
  // With a block in use the literal has to go through it too; written straight to the file it
  // would land ahead of pieces still waiting in the block.
  if (out->buf) {
    if (lang) {
      if (!out_c_string_lang_to(out->buf, text, length)) out->ok = 0;
    } else {
      out_c_string_to(out->buf, text, length);
    }
    if (!out->buf->ok) out->ok = 0;
    return;
  }
  if (!(lang ? out_c_string_lang(text, length) : out_c_string(text, length))) out->ok = 0;
}

int csrc_finish(CSRC_OUT *out) {
  // The flush comes before the result is tested, so a failure that shows only when the gathered
  // text is written also closes the file and returns 0.
  if (out->buf && out->ok && !obuf_flush(out->buf)) out->ok = 0;
  if (out->ok) return 1;
  if (io_file()) io_close(0);
  return 0;
}

char *csrc_ident_name(char *buf, size_t size, const RSC_DOC *doc) {
  char lower[DOC_TITLE_SIZE];
  str_lcopy(lower, sizeof lower, rsc_base_name(doc->title));
  str_lower(lower);
  return inc_identifier(buf, static_cast<unsigned>(size), lower, INC_LANG_C);
}

char *csrc_file_base(char *buf, size_t size, const char *path) {
  str_lcopy(buf, size, path_basename(path ? path : ""));
  char *dot = std::strrchr(buf, '.');
  // Only the last extension goes: "a.b.rsc" gives "a.b". A name whose only dot is its first
  // character is kept whole, as it would otherwise become empty.
  if (dot && dot != buf) *dot = 0;
  return buf;
}

char *csrc_template_string(char *buf, size_t size, const char *text) {
  if (!buf || size == 0) return buf;
  buf[0] = 0;
  size_t at = 0;
  // Read as unsigned bytes, so that a byte above 126 gives a plain octal value: 228 becomes \344.
  // The three fixed digits matter, since C reads at most three and a digit that follows in the
  // text stays separate.
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text ? text : ""); *p; p++) {
    char piece[8];
    unsigned char c = *p;
    switch (c) {
      case 8: std::strcpy(piece, "\\b"); break;
      case 9: std::strcpy(piece, "\\t"); break;
      case 10: std::strcpy(piece, "\\n"); break;
      case 12: std::strcpy(piece, "\\f"); break;
      case 13: std::strcpy(piece, "\\r"); break;
      case '"': std::strcpy(piece, "\\\""); break;
      case '\'': std::strcpy(piece, "\\'"); break;
      case '\\': std::strcpy(piece, "\\\\"); break;
      case '%': std::strcpy(piece, "%%"); break;
      default:
        if (c >= 32 && c <= 126)
          std::snprintf(piece, sizeof piece, "%c", c);
        else
          std::snprintf(piece, sizeof piece, "\\%03o", c);
        break;
    }
    // append takes a piece whole or not at all, so a text that is too long never ends in half an
    // escape or a single '%'.
    if (!append(buf, size, &at, piece, std::strlen(piece))) break;
  }
  return buf;
}

char *csrc_include_name(char *buf, size_t size, const char *name) {
  if (!buf || size == 0) return buf;
  const char *text = name ? name : "";
  // The preprocessor takes the bytes between the quotes of an #include as the file's name
  // and decodes no escapes there, so the name goes in as it is ('%' doubled for the template
  // engine). A name holding '"' or a line end cannot stand in an #include at all; it keeps
  // the escaped form, which at least leaves the rest of the source intact.
  if (std::strpbrk(text, "\"\r\n")) return csrc_template_string(buf, size, text);
  buf[0] = 0;
  size_t at = 0;
  for (const char *p = text; *p; p++)
    if (!append(buf, size, &at, *p == '%' ? "%%" : p, *p == '%' ? 2 : 1)) break;
  return buf;
}

char *csrc_comment_text(char *buf, size_t size, const char *text) {
  if (!buf || size == 0) return buf;
  return inc_comment_text(buf, static_cast<unsigned>(size), text ? text : "", INC_LANG_C);
}

char *csrc_template_text(const char *text, const CSRC_SUBST *subst, int count) {
  // Two passes: the length first, then the copy. The text between the places that start with
  // a substitution's first character goes in whole.
  std::string firsts;
  // Each `from` must have at least one character. An empty one would match everywhere without
  // moving p forward, and the loop would not end.
  for (int i = 0; i < count; i++) firsts += subst[i].from[0];
  char *out = nullptr;
  for (int pass = 0; pass < 2; pass++) {
    size_t n = 0;
    for (const char *p = text; *p;) {
      const char *stop = std::strpbrk(p, firsts.c_str());
      size_t plain = stop ? static_cast<size_t>(stop - p) : std::strlen(p);
      if (out) std::memcpy(out + n, p, plain);
      n += plain;
      p += plain;
      if (!*p) break;
      // The first match in the table wins, so a `from` that begins with another one has to stand
      // before it. The inserted text is not searched again.
      int hit = -1;
      for (int i = 0; i < count && hit < 0; i++)
        if (std::strncmp(p, subst[i].from, std::strlen(subst[i].from)) == 0) hit = i;
      if (hit >= 0) {
        size_t len = std::strlen(subst[hit].to);
        if (out) std::memcpy(out + n, subst[hit].to, len);
        n += len;
        p += std::strlen(subst[hit].from);
      } else {
        // A character that only looks like the start of a substitution is copied alone, so that
        // the search goes on right behind it.
        if (out) out[n] = *p;
        n++;
        p++;
      }
    }
    if (out) {
      out[n] = 0;
      return out;
    }
    // The limit keeps n + 1 within the int32_t that mem_alloc is given.
    if (n + 1 > 0x7FFFFFF0u) return nullptr;
    out = static_cast<char *>(mem_alloc(static_cast<int32_t>(n + 1)));
    if (!out) return nullptr;
  }
  return out;
}

int csrc_run_template(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image, const char *ext,
                      const char *head, const char *body, const char *file_name, TPL_DATA_FN data, TPL_DEFS_FN defs,
                      const CSRC_SUBST *subst, int count) {
  // The substitutions go into the template file's text as into the built-in one, so that a
  // printed template saved as its file gives the same source.
  char *first = nullptr, *second = nullptr;
  char path[PATH_MAX_LEN];
  TPL_SOURCE source = tpl_source_of(nullptr, nullptr, nullptr, file_name);
  int ok;
  if (char *file = tpl_find_template(doc, file_name, path)) {
    const char *start = tpl_body_start(file);
    source = tpl_source_of(path, file, start, file_name);
    // second stays null here: a template file takes the place of head and body together.
    first = csrc_template_text(start, subst, count);
    mem_free(file);
    ok = first != nullptr;
  } else {
    first = head ? csrc_template_text(head, subst, count) : nullptr;
    second = body ? csrc_template_text(body, subst, count) : nullptr;
    // A head or body that was not given is no error; only a copy that was asked for and could not
    // be made is.
    ok = (!head || first) && (!body || second);
  }
  if (ok) {
    // Language and source are settings of the template engine that outlast this call, so the
    // former values are kept and put back in reverse order, whether or not tpl_run succeeds.
    int language = tpl_set_language(TPL_LANG_C);
    TPL_SOURCE old = tpl_set_source(source);
    ok = tpl_run(doc, counts, layout, image, ext, first, second, nullptr, data, defs);
    tpl_set_source(old);
    tpl_set_language(language);
  }
  mem_free(first);
  mem_free(second);
  return ok;
}

char *csrc_header_ext(char *buf, size_t size) {
  str_lcopy(buf, size, out_ext.c_header);
  return str_lower(buf);
}
