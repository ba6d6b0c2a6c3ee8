// Object specs and object-array primitives: deep copies and freeing of GEM spec records by
// object type, and the GEM-style operations on OBJECT arrays that the interface trees use.
#include "resource/spec.h"

#include <cstring>

#include "resource/host.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// mem_alloc takes a signed 32-bit size; anything larger cannot be had.
const int64_t ALLOC_LIMIT = 0x7FFFFFFF;

// A block of 'size' bytes holding the first 'size' bytes of 'src' (zeros where src is null);
// null only when the allocation fails. Size 0 gives null without a report.
uint8_t *copy_block(const uint8_t *src, long size, bool *ok) {
  *ok = true;
  // An empty image is a valid null with ok still true, so callers have to test ok and not the
  // pointer.
  if (size <= 0) return nullptr;
  uint8_t *block = static_cast<uint8_t *>(mem_alloc(static_cast<int32_t>(size)));
  if (!block) {
    *ok = false;
    return nullptr;
  }
  if (src)
    std::memcpy(block, src, static_cast<size_t>(size));
  else
    std::memset(block, 0, static_cast<size_t>(size));
  return block;
}

// A text buffer of 'size' bytes (at least 1) that takes what 'src' holds up to its terminator,
// never reading past it, zero-filled behind it and always terminated in its last byte.
char *copy_text(const char *src, long size) {
  // Sizes arrive here from record fields such as te_txtlen, so a zero or negative one is raised to
  // the single byte the terminator needs.
  if (size < 1) size = 1;
  char *buf = static_cast<char *>(mem_calloc(static_cast<int32_t>(size)));
  if (!buf) return nullptr;
  if (src) {
    size_t n = std::strlen(src);
    // The last byte stays as mem_calloc left it and ends the text: with size 5 and "ABCDEFG", n
    // drops from 7 to 4 and buf holds "ABCD".
    if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
    std::memcpy(buf, src, n);
  }
  return buf;
}

// These types hold a bare string in their spec. obspec_copy and obspec_free both ask here, so what
// the one duplicates the other frees.
bool is_string_type(int type) { return type == G_BUTTON || type == G_STRING || type == G_TITLE || type == G_SHORTCUT; }

// The iteration bound of array walks: no valid 16-bit indexed tree needs more steps.
const int WALK_LIMIT = 0x20000;

}  // namespace

long bitblk_data_size(const BITBLK *bitblk) {
  if (!bitblk || bitblk->bi_wb < 0 || bitblk->bi_hl < 0) return 0;
  // Rows are padded to 16-bit words: a bi_wb of 3 gives 4 bytes, a bi_wb of 4 stays 4, so 3 by 16
  // rows needs 64 bytes.
  long wb = (bitblk->bi_wb + 1) & ~1L;
  return wb * bitblk->bi_hl;
}

long iconblk_data_size(const ICONBLK *iconblk) {
  if (!iconblk || iconblk->ib_wicon < 0 || iconblk->ib_hicon < 0) return 0;
  // ib_wicon counts pixels and is rounded up to whole 16-bit words: 33 pixels take 3 words or 6
  // bytes a row, hence 192 bytes for 32 rows.
  return ((iconblk->ib_wicon + 15L) / 16) * 2 * iconblk->ib_hicon;
}

TEDINFO *obspec_copy_tedinfo(const TEDINFO *ted, int editable) {
  if (!ted) return nullptr;
  TEDINFO *copy = static_cast<TEDINFO *>(mem_calloc(sizeof(TEDINFO)));
  if (!copy) return nullptr;
  *copy = *ted;
  // The part that can change gets its declared length, the other just what its string needs. With
  // te_txtlen 11 and the text "AB", an editable object gets an 11-byte buffer and a fixed one 3
  // bytes; the template is sized the opposite way round.
  long text_size = editable ? ted->te_txtlen : static_cast<long>(str_len(ted->te_ptext)) + 1;
  long tmpl_size = editable ? static_cast<long>(str_len(ted->te_ptmplt)) + 1 : ted->te_tmplen;
  copy->te_ptext = copy_text(ted->te_ptext, text_size);
  copy->te_ptmplt = copy_text(ted->te_ptmplt, tmpl_size);
  // A missing te_pvalid stays null and counts as success, while text and template get a buffer of
  // at least one byte even from a null source.
  copy->te_pvalid = ted->te_pvalid ? str_dup(ted->te_pvalid) : nullptr;
  if (!copy->te_ptext || !copy->te_ptmplt || (ted->te_pvalid && !copy->te_pvalid)) {
    mem_free(copy->te_ptext);
    mem_free(copy->te_ptmplt);
    mem_free(copy->te_pvalid);
    mem_free(copy);
    return nullptr;
  }
  return copy;
}

BITBLK *obspec_copy_bitblk(const BITBLK *bitblk) {
  if (!bitblk || bitblk->bi_wb < 0 || bitblk->bi_hl < 0) return nullptr;
  BITBLK *copy = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
  if (!copy) return nullptr;
  *copy = *bitblk;
  bool ok;
  // Until here bi_pdata still points at the source's image, taken over by the struct assignment;
  // this gives the copy its own. A zero size leaves a valid record with a null image.
  copy->bi_pdata = copy_block(bitblk->bi_pdata, bitblk_data_size(bitblk), &ok);
  if (!ok) {
    mem_free(copy);
    return nullptr;
  }
  return copy;
}

// Copies mask, data and text of a monochrome icon into 'copy' (already holding the values).
static int copy_icon_parts(ICONBLK *copy, const ICONBLK *src) {
  long plane = iconblk_data_size(src);
  bool ok_mask, ok_data;
  copy->ib_pmask = copy_block(src->ib_pmask, plane, &ok_mask);
  copy->ib_pdata = copy_block(src->ib_pdata, plane, &ok_data);
  copy->ib_ptext = src->ib_ptext ? str_dup(src->ib_ptext) : nullptr;
  // Both blocks and the text are tried before the results are judged, so one failure branch can
  // release whatever was obtained.
  if (ok_mask && ok_data && (!src->ib_ptext || copy->ib_ptext)) return 1;
  mem_free(copy->ib_pmask);
  mem_free(copy->ib_pdata);
  mem_free(copy->ib_ptext);
  // The callers free just the enclosing record after a failure, so no pointer to a released part
  // or to the source's data may stay in it.
  copy->ib_pmask = copy->ib_pdata = nullptr;
  copy->ib_ptext = nullptr;
  return 0;
}

ICONBLK *obspec_copy_iconblk(const ICONBLK *iconblk) {
  if (!iconblk || iconblk->ib_wicon < 0 || iconblk->ib_hicon < 0) return nullptr;
  ICONBLK *copy = static_cast<ICONBLK *>(mem_calloc(sizeof(ICONBLK)));
  if (!copy) return nullptr;
  *copy = *iconblk;
  if (!copy_icon_parts(copy, iconblk)) {
    mem_free(copy);
    return nullptr;
  }
  return copy;
}

// Makes an icon record with buffers for the caller to fill; their contents are not cleared here. A
// plane of 128 bytes with 4 planes gives 512 bytes of data and a 128-byte mask, and the same again
// for the selected look if 'selected' is set. The product is checked in 64 bits before it is
// narrowed.
CICON *obspec_new_cicon(long plane, int planes, int selected) {
  if (plane < 0 || planes < 0 || static_cast<int64_t>(plane) * planes > ALLOC_LIMIT) return nullptr;
  CICON *c = static_cast<CICON *>(mem_calloc(sizeof(CICON)));
  if (!c) return nullptr;
  c->num_planes = static_cast<int16_t>(planes);
  long data = plane * planes;
  bool ok = true;
  // Each allocation runs only if the ones before it succeeded. Pointers not reached are still null
  // from mem_calloc, so the chain free below can take a half-built record.
  if (data > 0) ok = (c->col_data = static_cast<uint8_t *>(mem_alloc(static_cast<int32_t>(data)))) != nullptr;
  if (ok && plane > 0) ok = (c->col_mask = static_cast<uint8_t *>(mem_alloc(static_cast<int32_t>(plane)))) != nullptr;
  if (ok && selected && data > 0)
    ok = (c->sel_data = static_cast<uint8_t *>(mem_alloc(static_cast<int32_t>(data)))) != nullptr;
  if (ok && selected && plane > 0)
    ok = (c->sel_mask = static_cast<uint8_t *>(mem_alloc(static_cast<int32_t>(plane)))) != nullptr;
  if (!ok) {
    obspec_free_cicon_chain(c);
    return nullptr;
  }
  return c;
}

// Copies one record of the chain; next_res stays null and linking is left to the caller. The
// record does not hold its plane size, so 'plane' must be the iconblk_data_size of the icon it
// belongs to.
CICON *obspec_copy_cicon(const CICON *cicon, long plane) {
  if (!cicon || cicon->num_planes < 0 || plane < 0) return nullptr;
  int64_t data = static_cast<int64_t>(plane) * cicon->num_planes;
  if (data > ALLOC_LIMIT) return nullptr;
  CICON *c = static_cast<CICON *>(mem_calloc(sizeof(CICON)));
  if (!c) return nullptr;
  c->num_planes = cicon->num_planes;
  bool ok1, ok2, ok3 = true, ok4 = true;
  c->col_data = copy_block(cicon->col_data, static_cast<long>(data), &ok1);
  c->col_mask = copy_block(cicon->col_mask, plane, &ok2);
  // sel_data decides whether there is a selected look: without it sel_mask is not copied either.
  // With it, a null sel_mask becomes a zeroed mask.
  if (cicon->sel_data) {
    c->sel_data = copy_block(cicon->sel_data, static_cast<long>(data), &ok3);
    c->sel_mask = copy_block(cicon->sel_mask, plane, &ok4);
  }
  if (!(ok1 && ok2 && ok3 && ok4)) {
    obspec_free_cicon_chain(c);
    return nullptr;
  }
  return c;
}

CICONBLK *obspec_copy_ciconblk(const CICONBLK *ciconblk) {
  if (!ciconblk || ciconblk->monoblk.ib_wicon < 0 || ciconblk->monoblk.ib_hicon < 0) return nullptr;
  // A bad plane count anywhere in the list is found before anything is allocated.
  for (const CICON *c = ciconblk->mainlist; c; c = c->next_res)
    if (c->num_planes < 0) return nullptr;
  CICONBLK *copy = static_cast<CICONBLK *>(mem_calloc(sizeof(CICONBLK)));
  if (!copy) return nullptr;
  copy->monoblk = ciconblk->monoblk;
  copy->mainlist = nullptr;
  if (!copy_icon_parts(&copy->monoblk, &ciconblk->monoblk)) {
    mem_free(copy);
    return nullptr;
  }
  // The colour versions share the size of the monochrome icon, so one plane size serves the whole
  // list.
  long plane = iconblk_data_size(&ciconblk->monoblk);
  // tail points at the link that takes the next copy, which keeps the source order. The list ends
  // in null after each step, so a failure midway can free the partial copy as a normal one.
  CICON **tail = &copy->mainlist;
  for (const CICON *c = ciconblk->mainlist; c; c = c->next_res) {
    CICON *res = obspec_copy_cicon(c, plane);
    if (!res) {
      obspec_free_ciconblk(copy);
      return nullptr;
    }
    *tail = res;
    tail = &res->next_res;
  }
  return copy;
}

USERBLK *obspec_copy_userblk(const USERBLK *userblk) {
  if (!userblk) return nullptr;
  USERBLK *copy = static_cast<USERBLK *>(mem_calloc(sizeof(USERBLK)));
  if (!copy) return nullptr;
  copy->ub_parm = userblk->ub_parm;
  copy->ub_code = userblk->ub_code;
  // ub_code is either the host's default code, which is shared as it is, or a text of its own,
  // which the copy must duplicate because obj_userdef_free frees it.
  if (userblk->ub_code && !host_is_userdef_default(userblk->ub_code)) {
    copy->ub_code = str_dup(static_cast<const char *>(userblk->ub_code));
    if (!copy->ub_code) {
      mem_free(copy);
      return nullptr;
    }
  }
  return copy;
}

int obspec_copy(int type, OBSPEC *out, const OBSPEC *in) {
  // The high byte carries the extended type and plays no part in choosing the record: 0x1215 is
  // handled as 0x15, G_TEXT.
  type &= 0xFF;
  switch (type) {
    case G_TEXT:
    case G_BOXTEXT: out->tedinfo = obspec_copy_tedinfo(in->tedinfo, 0); return out->tedinfo != nullptr;
    case G_FTEXT:
    case G_FBOXTEXT: out->tedinfo = obspec_copy_tedinfo(in->tedinfo, 1); return out->tedinfo != nullptr;
    case G_IMAGE: out->bitblk = obspec_copy_bitblk(in->bitblk); return out->bitblk != nullptr;
    case G_USERDEF: out->userblk = obspec_copy_userblk(in->userblk); return out->userblk != nullptr;
    case G_ICON: out->iconblk = obspec_copy_iconblk(in->iconblk); return out->iconblk != nullptr;
    case G_CICON: out->ciconblk = obspec_copy_ciconblk(in->ciconblk); return out->ciconblk != nullptr;
    default: break;
  }
  if (is_string_type(type)) {
    // A null string is copied as null and succeeds, unlike the record types above, where a null
    // spec makes the copy fail.
    if (!in->free_string) {
      out->free_string = nullptr;
      return 1;
    }
    out->free_string = str_dup(in->free_string);
    return out->free_string != nullptr;
  }
  out->index = in->index;
  return 1;
}

void mem_free_if(void *block) {
  if (block) mem_free(block);
}

// Serves any record whose first field is its one owned pointer, as with bi_pdata in a BITBLK.
// Putting another field first would free the wrong thing.
void obspec_free_str_pair(void *record) {
  if (!record) return;
  mem_free_if(*static_cast<void **>(record));
  mem_free(record);
}

void obspec_free_iconblk(ICONBLK *iconblk) {
  if (!iconblk) return;
  mem_free_if(iconblk->ib_pmask);
  mem_free_if(iconblk->ib_pdata);
  mem_free_if(iconblk->ib_ptext);
  mem_free(iconblk);
}

void obspec_free_cicon_chain(CICON *cicon) {
  while (cicon) {
    CICON *next = cicon->next_res;
    mem_free_if(cicon->col_data);
    mem_free_if(cicon->col_mask);
    mem_free_if(cicon->sel_data);
    mem_free_if(cicon->sel_mask);
    mem_free(cicon);
    cicon = next;
  }
}

void obspec_free_ciconblk(CICONBLK *ciconblk) {
  if (!ciconblk) return;
  obspec_free_cicon_chain(ciconblk->mainlist);
  // monoblk is embedded in the record, so its parts are freed one by one; obspec_free_iconblk
  // would also try to free the struct itself.
  mem_free_if(ciconblk->monoblk.ib_pmask);
  mem_free_if(ciconblk->monoblk.ib_pdata);
  mem_free_if(ciconblk->monoblk.ib_ptext);
  mem_free(ciconblk);
}

void obspec_free(int type, OBSPEC *spec) {
  type &= 0xFF;
  switch (type) {
    case G_TEXT:
    case G_BOXTEXT:
    case G_FTEXT:
    case G_FBOXTEXT:
      if (spec->tedinfo) {
        mem_free_if(spec->tedinfo->te_ptext);
        mem_free_if(spec->tedinfo->te_ptmplt);
        mem_free_if(spec->tedinfo->te_pvalid);
        mem_free(spec->tedinfo);
      }
      break;
    case G_IMAGE: obspec_free_str_pair(spec->bitblk); break;
    // Just the record goes here. A text in ub_code has to be released before, as obj_free_data
    // does by calling obj_userdef_free first.
    case G_USERDEF: mem_free_if(spec->userblk); break;
    case G_ICON: obspec_free_iconblk(spec->iconblk); break;
    case G_CICON: obspec_free_ciconblk(spec->ciconblk); break;
    default:
      if (is_string_type(type))
        mem_free_if(spec->free_string);
      else
        return;  // a plain value owns nothing
      break;
  }
  // Drops the stale pointer, so a second call with the same type finds null and frees nothing.
  spec->index = 0;
}

// Follows ob_next to the last sibling, whose ob_next leads back to the parent; the parent is known
// by its ob_tail naming the object just left. With children 1 and 2 under 0, the walk from 1 goes
// to 2, then to 0, whose ob_tail is 2. The root's negative ob_next gives -1.
int16_t obj_parent(const OBJECT *tree, int16_t index) {
  if (index < 0) return -1;
  int16_t at = index;
  for (int steps = 0; steps < WALK_LIMIT; ++steps) {
    int16_t next = tree[at].ob_next;
    if (next < 0) return -1;
    if (tree[next].ob_tail == at) return next;
    at = next;
  }
  return -1;
}

// Adds up the parent-relative positions from the object to the root: a child at 8,16 in a root at
// 10,20 gives 18,36. A negative index gives 0,0.
void objc_offset(const OBJECT *tree, int16_t index, int16_t *x, int16_t *y) {
  int32_t sx = 0, sy = 0;
  for (int steps = 0; index >= 0 && steps < WALK_LIMIT; ++steps) {
    sx += tree[index].ob_x;
    sy += tree[index].ob_y;
    index = obj_parent(tree, index);
  }
  *x = static_cast<int16_t>(sx);
  *y = static_cast<int16_t>(sy);
}

void obj_rect(const OBJECT *tree, int16_t index, GRECT *rect) {
  objc_offset(tree, index, &rect->g_x, &rect->g_y);
  rect->g_w = tree[index].ob_width;
  rect->g_h = tree[index].ob_height;
}

// Counts the object itself and all its descendants, depth first and without a stack, using the
// links back to the parent. If 0 holds 1 and 4, and 1 holds 2 and 3, the walk visits 1, 2, 3,
// climbs to 1, takes 4 and returns to 0 with 5.
int16_t obj_count(const OBJECT *tree, int16_t index) {
  if (index < 0) return 0;
  int n = 1;
  int16_t at = tree[index].ob_head;
  int steps = 0;
  while (at >= 0 && at != index && ++steps < WALK_LIMIT) {
    ++n;
    if (tree[at].ob_head >= 0) {
      at = tree[at].ob_head;
      continue;
    }
    // No children: go on to the next sibling, climbing past parents already counted.
    for (;;) {
      int16_t next = tree[at].ob_next;
      if (next < 0 || ++steps >= WALK_LIMIT) return static_cast<int16_t>(n);
      // The same test as in obj_parent: it tells a step up to the parent, already counted, from a
      // step to a new sibling.
      if (tree[next].ob_tail == at) {
        at = next;
        if (at == index) return static_cast<int16_t>(n);
        continue;
      }
      at = next;
      break;
    }
  }
  return static_cast<int16_t>(n);
}

int objc_add(OBJECT *tree, int16_t parent, int16_t child) {
  if (tree[parent].ob_tail < 0)
    tree[parent].ob_head = child;
  else
    tree[tree[parent].ob_tail].ob_next = child;
  tree[parent].ob_tail = child;
  // The last child must point back to its parent, since obj_parent and obj_count find their way up
  // by this link. The child's own ob_head and ob_tail are untouched, so it may bring a subtree
  // along.
  tree[child].ob_next = parent;
  return 1;
}

// Takes the object and its descendants out of the array and returns their number, or 0 for the
// root or an object without a parent. The subtree must lie in consecutive rows starting at index,
// because the rows are removed as one block.
int16_t obj_remove_subtree(OBJECT *tree, int16_t index) {
  if (index <= 0) return 0;
  int16_t parent = obj_parent(tree, index);
  if (parent < 0) return 0;
  // Both counts follow the links, so they are taken before any link changes.
  int16_t n = obj_count(tree, index);
  int16_t total = obj_count(tree, 0);
  // The end mark is taken off the old last row here and set on the new one at the end, wherever
  // the removed block lies.
  tree[total - 1].ob_flags &= static_cast<uint16_t>(~OF_LASTOB);

  OBJECT *p = &tree[parent];
  if (p->ob_head == index && p->ob_tail == index) {
    p->ob_head = p->ob_tail = -1;
  } else if (p->ob_head == index) {
    p->ob_head = tree[index].ob_next;
  } else {
    // Finds the sibling before the object and lets it skip the object. If the object was the last
    // child, that sibling inherits the link back to the parent.
    int16_t s = p->ob_head;
    for (int steps = 0; tree[s].ob_next != index && steps < WALK_LIMIT; ++steps) s = tree[s].ob_next;
    tree[s].ob_next = tree[index].ob_next;
  }
  // The removed object may have been the tail, so the tail is found anew as the child whose
  // ob_next is the parent.
  if (p->ob_head >= 0) {
    int16_t s = p->ob_head;
    for (int steps = 0; tree[s].ob_next != parent && steps < WALK_LIMIT; ++steps) s = tree[s].ob_next;
    p->ob_tail = s;
  }

  int end = index + n;
  if (end < total) std::memmove(&tree[index], &tree[end], static_cast<size_t>(total - end) * sizeof(OBJECT));
  int left = total - n;
  for (int i = 0; i < left; ++i) {
    // Links to rows behind the gap move down with them. Removing 2 rows at index 2 of 6 makes end
    // 4, so a link to 5 becomes 3, while links below the gap and -1 stay.
    int16_t *links[3] = {&tree[i].ob_next, &tree[i].ob_head, &tree[i].ob_tail};
    for (int16_t *link : links)
      if (*link != -1 && *link >= end) *link = static_cast<int16_t>(*link - n);
  }
  tree[left - 1].ob_flags |= OF_LASTOB;
  return n;
}
