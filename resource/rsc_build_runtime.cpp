// RSC image builder, run-time form: one tree as a GEM OBJECT array with its records in one
// block, real pointers and pixel coordinates, as a dialog test shows it.
#include <cstring>

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_build.h"
#include "resource/rsc_build_parts.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Copies a tree into one zeroed block by walking it twice. The first walk numbers the nodes and
// adds up records and bytes by object type; from those sums each record array gets its offset,
// with the texts and bitmaps last. The second walk fills the OBJECT records, takes the next free
// record of the matching array and moves a Cursor through the bytes. Both walks must agree on
// order, types and sizes, since nothing checks the space again while it is being filled.
int is_text_type(int t) { return t == G_TEXT || t == G_BOXTEXT || t == G_FTEXT || t == G_FBOXTEXT; }
int is_string_type(int t) { return t == G_BUTTON || t == G_STRING || t == G_TITLE || t == G_SHORTCUT; }

// Rounds up to a multiple of 8 so that the next record array starts aligned for its pointers: 20
// becomes 24, and 24 stays 24.
int64_t align(int64_t n) { return (n + 7) & ~int64_t{7}; }

struct Need {
  int64_t objects = 0, teds = 0, icons = 0, images = 0, users = 0, cicons = 0, res = 0;
  int64_t bytes = 0;  // texts and bitmaps
};

// Texts of the run-time form: a text field keeps te_txtlen bytes so that it can be edited; a
// template keeps its own length.
int64_t text_bytes(const char *s, int field) { return rsc_text_field(s, field); }

struct Cursor {
  unsigned char *bytes;
  // Only the characters are copied; the terminator and the unused rest of an editable field are
  // zeros of the block. The step has to be the same text_bytes value that the counting walk added.
  char *text(const char *s, int field) {
    char *at = reinterpret_cast<char *>(bytes);
    size_t n = str_len(s);
    if (n) std::memcpy(at, s, n);
    bytes += text_bytes(s, field);
    return at;
  }
  // A null source still takes its n bytes, so the result points at zeros and the cursor stays in
  // step with the count; a zero or negative n takes nothing.
  uint8_t *data(const uint8_t *src, int64_t n) {
    uint8_t *at = bytes;
    if (src && n > 0) std::memcpy(at, src, static_cast<size_t>(n));
    bytes += n > 0 ? n : 0;
    return at;
  }
};

}  // namespace

// The result is the start of the block, so freeing it releases records, texts and bitmaps
// together. When the root is null, the total too large or memory short, the result is null and
// *count stays 0.
OBJECT *rsc_tree_runtime(OBJ_NODE *root, int *count) {
  *count = 0;
  if (!root) return nullptr;
  Need need;
  tree_walk(root, true, [&](OBJ_NODE *node, int) {
    // The number replaces the node's earlier index. All numbers must be in place before the second
    // walk, because links also point forward to objects not yet filled.
    node->index = static_cast<int16_t>(need.objects++);
    int t = node->type;
    if (is_text_type(t)) {
      const TEDINFO *te = node->spec.tedinfo;
      need.teds++;
      // Without a TEDINFO the second walk still writes three empty texts, so one byte is reserved
      // for each.
      if (te)
        need.bytes +=
            text_bytes(te->te_ptext, te->te_txtlen) + text_bytes(te->te_ptmplt, 0) + text_bytes(te->te_pvalid, 0);
      else
        need.bytes += 3;
    } else if (t == G_IMAGE) {
      need.images++;
      need.bytes += bitblk_data_size(node->spec.bitblk);
    } else if (t == G_USERDEF) {
      need.users++;
    } else if (is_string_type(t)) {
      need.bytes += text_bytes(node->spec.free_string, 0);
    } else if (t == G_ICON) {
      const ICONBLK *ib = node->spec.iconblk;
      need.icons++;
      need.bytes += 2 * iconblk_data_size(ib) + text_bytes(ib ? ib->ib_ptext : nullptr, 0);
    } else if (t == G_CICON) {
      const CICONBLK *cb = node->spec.ciconblk;
      const ICONBLK *ib = cb ? &cb->monoblk : nullptr;
      int64_t plane = iconblk_data_size(ib);
      need.cicons++;
      need.bytes += 2 * plane + text_bytes(ib ? ib->ib_ptext : nullptr, 0);
      for (const CICON *c = cb ? cb->mainlist : nullptr; c; c = c->next_res) {
        int64_t planes = c->num_planes > 0 ? c->num_planes : 0;
        need.res++;
        // Each colour form has its planes plus one mask plane, and twice that with selected data:
        // 4 planes of 128 bytes need 640 bytes, or 1280 with sel_data.
        need.bytes += (planes + 1) * plane * (c->sel_data ? 2 : 1);
      }
    }
    return true;
  });
  // Each offset is the previous one plus the rounded size of the array before it; an empty array
  // takes no room and shares its offset with the next.
  int64_t at_teds = align(need.objects * static_cast<int64_t>(sizeof(OBJECT)));
  int64_t at_icons = at_teds + align(need.teds * static_cast<int64_t>(sizeof(TEDINFO)));
  int64_t at_images = at_icons + align(need.icons * static_cast<int64_t>(sizeof(ICONBLK)));
  int64_t at_users = at_images + align(need.images * static_cast<int64_t>(sizeof(BITBLK)));
  int64_t at_cicons = at_users + align(need.users * static_cast<int64_t>(sizeof(USERBLK)));
  int64_t at_res = at_cicons + align(need.cicons * static_cast<int64_t>(sizeof(CICONBLK)));
  int64_t at_bytes = at_res + align(need.res * static_cast<int64_t>(sizeof(CICON)));
  int64_t total = at_bytes + need.bytes;
  // mem_calloc takes a signed 32-bit size, so a larger total is refused before the cast could cut
  // it.
  if (total > 0x7FFFFFFF) return nullptr;
  unsigned char *block = static_cast<unsigned char *>(mem_calloc(static_cast<int32_t>(total)));
  if (!block) return nullptr;
  OBJECT *objects = reinterpret_cast<OBJECT *>(block);
  TEDINFO *teds = reinterpret_cast<TEDINFO *>(block + at_teds);
  ICONBLK *icons = reinterpret_cast<ICONBLK *>(block + at_icons);
  BITBLK *images = reinterpret_cast<BITBLK *>(block + at_images);
  USERBLK *users = reinterpret_cast<USERBLK *>(block + at_users);
  CICONBLK *cicons = reinterpret_cast<CICONBLK *>(block + at_cicons);
  CICON *res = reinterpret_cast<CICON *>(block + at_res);
  Cursor cur{block + at_bytes};

  tree_walk(root, true, [&](OBJ_NODE *node, int depth) {
    OBJECT *o = &objects[node->index];
    // Siblings form a ring, so the last one is known by its next being the first. It links back to
    // the parent, while the top level ends with -1: with leaves 1 and 2 under root 0, object 1
    // gets next 2 and object 2 gets next 0.
    if (depth == 0)
      o->ob_next = node->next != root ? node->next->index : -1;
    else
      o->ob_next = node->next != node->parent->child ? node->next->index : node->parent->index;
    o->ob_head = node->child ? node->child->index : -1;
    o->ob_tail = node->child ? node->child->prev->index : -1;
    o->ob_type = static_cast<uint16_t>((node->ext_type << 8) | node->type);
    // LASTOB marks the end of the array, so a flag kept by an inner node would end it early; it is
    // set once, on the final object, after the walk.
    o->ob_flags = static_cast<uint16_t>(node->ob_flags & ~LASTOB);
    o->ob_state = node->ob_state;
    o->ob_x = node->ob_x;
    o->ob_y = node->ob_y;
    o->ob_width = node->ob_width;
    o->ob_height = node->ob_height;
    int t = node->type;
    if (is_text_type(t)) {
      TEDINFO *te = teds++;
      const TEDINFO none{};
      const TEDINFO *src = node->spec.tedinfo ? node->spec.tedinfo : &none;
      *te = *src;
      // The struct copy brought the document's pointers along; all three are replaced so that
      // editing the copy leaves the document's texts alone.
      te->te_ptext = cur.text(src->te_ptext, src->te_txtlen);
      te->te_ptmplt = cur.text(src->te_ptmplt, 0);
      te->te_pvalid = cur.text(src->te_pvalid, 0);
      o->ob_spec.tedinfo = te;
    } else if (t == G_IMAGE) {
      BITBLK *bb = images++;
      const BITBLK none{};
      const BITBLK *src = node->spec.bitblk ? node->spec.bitblk : &none;
      *bb = *src;
      bb->bi_pdata = cur.data(src->bi_pdata, bitblk_data_size(src));
      o->ob_spec.bitblk = bb;
    } else if (t == G_USERDEF) {
      USERBLK *ub = users++;
      // The node's own ub_code is not taken over; only ub_parm is, or 0 without a user block.
      ub->ub_code = host_userdef_default_code();
      ub->ub_parm = node->spec.userblk ? node->spec.userblk->ub_parm : 0;
      o->ob_spec.userblk = ub;
    } else if (is_string_type(t)) {
      o->ob_spec.free_string = cur.text(node->spec.free_string, 0);
    } else if (t == G_ICON) {
      ICONBLK *ib = icons++;
      const ICONBLK none{};
      const ICONBLK *src = node->spec.iconblk ? node->spec.iconblk : &none;
      int64_t plane = iconblk_data_size(src);
      *ib = *src;
      ib->ib_pdata = cur.data(src->ib_pdata, plane);
      ib->ib_pmask = cur.data(src->ib_pmask, plane);
      ib->ib_ptext = cur.text(src->ib_ptext, 0);
      o->ob_spec.iconblk = ib;
    } else if (t == G_CICON) {
      CICONBLK *cb = cicons++;
      const CICONBLK none{};
      const CICONBLK *src = node->spec.ciconblk ? node->spec.ciconblk : &none;
      int64_t plane = iconblk_data_size(&src->monoblk);
      cb->monoblk = src->monoblk;
      cb->monoblk.ib_pdata = cur.data(src->monoblk.ib_pdata, plane);
      cb->monoblk.ib_pmask = cur.data(src->monoblk.ib_pmask, plane);
      cb->monoblk.ib_ptext = cur.text(src->monoblk.ib_ptext, 0);
      // link holds the address of the pointer to fill next, which keeps the source order; the last
      // next_res stays null from the zeroed block.
      CICON **link = &cb->mainlist;
      for (const CICON *c = src->mainlist; c; c = c->next_res) {
        CICON *r = res++;
        int64_t colour = (c->num_planes > 0 ? c->num_planes : 0) * plane;
        r->num_planes = c->num_planes;
        r->col_data = cur.data(c->col_data, colour);
        r->col_mask = cur.data(c->col_mask, plane);
        if (c->sel_data) {
          r->sel_data = cur.data(c->sel_data, colour);
          r->sel_mask = cur.data(c->sel_mask, plane);
        }
        *link = r;
        link = &r->next_res;
      }
      o->ob_spec.ciconblk = cb;
    } else {
      o->ob_spec.index = node->spec.index;
    }
    return true;
  });
  objects[need.objects - 1].ob_flags |= LASTOB;
  *count = static_cast<int>(need.objects);
  return objects;
}
