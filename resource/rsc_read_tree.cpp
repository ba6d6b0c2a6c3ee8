// Object trees from an RSC file: the OBJECT records of one tree become linked object nodes.
// Links come from outside, so the walk uses an explicit stack and takes every row at most
// once. A link outside the object records or back to a row already taken, and a ring of
// children that does not end at its parent's ob_tail, are tree problems the host is asked
// about; going on drops only that link. Rows beyond the file's object count over all trees of
// the load break the tree, and objects that no tree reaches are asked about once per load, so
// that nothing the file holds is left out unseen.
#include <cstdio>
#include <cstring>

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_read_parts.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/mem.h"

struct RSC_BUILD_FRAME {
  OBJ_NODE *parent;  // null for the root ring
  OBJ_NODE *first;   // first node of this ring
  int32_t stop;      // the row that ends the ring (the parent's, -1 for the root)
  int32_t row;       // the next row of the ring
  int32_t last;      // the row of the ring's last node so far, -1 before the first
  int asked;         // a broken link of the ring was asked about: its end is not checked again
};

namespace {

enum { OBJECT_SIZE = 24 };

// Character units to pixels: characters in the low byte, signed pixels in the high byte.
int16_t to_pixels(uint16_t units, int cell) {
  return static_cast<int16_t>(cell * (units & 0xFF) + static_cast<int8_t>(units >> 8));
}

int is_text_type(int t) { return t == G_TEXT || t == G_BOXTEXT || t == G_FTEXT || t == G_FBOXTEXT; }
int is_string_type(int t) { return t == G_BUTTON || t == G_STRING || t == G_TITLE || t == G_SHORTCUT; }

// Rows a tree at `objects` can have: no more than the file's object count, and only those whose
// record lies inside the file.
uint64_t row_limit(const RSC_LOAD *ld, uint64_t objects) {
  uint64_t rows = ld->hdr.rsh_nobs;
  uint64_t fit = objects < ld->file.size ? (ld->file.size - objects) / OBJECT_SIZE : 0;
  return rows < fit ? rows : fit;
}

// The object rows of the file's object area that fit in the file.
uint64_t area_rows(const RSC_LOAD *ld) {
  uint64_t rows = ld->hdr.rsh_nobs;
  uint64_t start = ld->hdr.rsh_object;
  uint64_t fit = start < ld->file.size ? (ld->file.size - start) / OBJECT_SIZE : 0;
  return rows < fit ? rows : fit;
}

int prepare(RSC_LOAD *ld) {
  if (ld->seen) return 1;
  uint64_t rows = ld->hdr.rsh_nobs;
  uint64_t fit = ld->file.size / OBJECT_SIZE;
  if (rows > fit) rows = fit;
  // Zero rows still get a small block, so that an empty table is not mistaken for none.
  uint64_t n = rows + 1;
  ld->seen = static_cast<uint32_t *>(mem_calloc(static_cast<int32_t>(n * sizeof(uint32_t))));
  ld->stack = static_cast<RSC_BUILD_FRAME *>(mem_alloc(static_cast<int32_t>(n * sizeof(RSC_BUILD_FRAME))));
  ld->area_rows = area_rows(ld);
  ld->reached = static_cast<uint8_t *>(mem_calloc(static_cast<int32_t>(ld->area_rows + 1)));
  ld->seen_rows = rows;
  ld->objects_left = rows;
  return ld->seen && ld->stack && ld->reached;
}

// The first row of the object area that the tree at `objects` has as its row 0, or -1 when the
// tree does not start on a record of the area.
int64_t area_row_of(const RSC_LOAD *ld, uint64_t objects) {
  uint64_t start = ld->hdr.rsh_object;
  if (objects < start || (objects - start) % OBJECT_SIZE != 0) return -1;
  return static_cast<int64_t>((objects - start) / OBJECT_SIZE);
}

uint16_t type_at(const RSC_LOAD *ld, uint64_t objects, int32_t row) {
  return rsc_get_u16(&ld->file, objects + static_cast<uint64_t>(row) * OBJECT_SIZE + 6);
}

// A link of the ring that cannot be followed: the parent's ob_head when the ring has no node
// yet, else the last node's ob_next. Asks the host; 1 to go on without the link.
int ask_broken_link(const RSC_LOAD *ld, uint64_t objects, const RSC_BUILD_FRAME *frame, int tree, int taken) {
  int head = frame->last < 0;
  int32_t from = head ? frame->stop : frame->last;
  const char *text = head ? (taken ? "ob_head leads back into the tree" : "ob_head out of range")
                          : (taken ? "ob_next leads back into the tree" : "ob_next out of range");
  return host_ask_tree_problem(tree, from, type_at(ld, objects, from), text);
}

// The end of a ring of children: its last node must be what the parent's ob_tail names (GEM
// adds and removes children at the tail). A ring that took no node came back to its parent
// at once. 1 when sound or the host lets the load go on.
int ring_end_ok(const RSC_LOAD *ld, uint64_t objects, const RSC_BUILD_FRAME *frame, int tree) {
  if (!frame->parent || frame->asked) return 1;
  int32_t parent = frame->stop;
  int16_t tail = rsc_get_i16(&ld->file, objects + static_cast<uint64_t>(parent) * OBJECT_SIZE + 4);
  if (frame->last >= 0 && frame->last == tail) return 1;
  const char *text = frame->last < 0 ? "ob_head leads back into the tree" : "ob_tail is not the last child";
  return host_ask_tree_problem(tree, parent, type_at(ld, objects, parent), text);
}

// One node from the record at `at`; null when the host declined a problem or memory ran out
// (*declined tells which).
OBJ_NODE *make_node(RSC_LOAD *ld, uint64_t at, int row, int tree, int *declined) {
  const RSC_BYTES *f = &ld->file;
  uint16_t ob_type = rsc_get_u16(f, at + 6);
  uint16_t ob_flags = rsc_get_u16(f, at + 8);
  uint32_t spec = rsc_get_u32(f, at + 12);
  OBJ_NODE *node = obj_new();
  if (!node) return nullptr;
  node->ext_type = static_cast<uint8_t>(ob_type >> 8);
  node->type = static_cast<uint8_t>(ob_type);
  // A loaded spec is a file value; INDIRECT would make it a pointer to follow.
  node->ob_flags = static_cast<uint16_t>(ob_flags & ~(LASTOB | INDIRECT));
  node->ob_state = rsc_get_u16(f, at + 10);
  node->ob_x = to_pixels(rsc_get_u16(f, at + 16), ld->cell_w);
  node->ob_y = to_pixels(rsc_get_u16(f, at + 18), ld->cell_h);
  node->ob_width = to_pixels(rsc_get_u16(f, at + 20), ld->cell_w);
  node->ob_height = to_pixels(rsc_get_u16(f, at + 22), ld->cell_h);

  const char *problem = nullptr;
  int ok = 1;
  int t = node->type;
  if (is_text_type(t))
    ok = rsc_read_tedinfo(ld, t, spec, &node->spec, &problem);
  else if (t == G_IMAGE)
    ok = rsc_read_bitblk(ld, spec, &node->spec, &problem);
  else if (t == G_USERDEF)
    ok = rsc_read_userblk(ld, spec, &node->spec, &problem);
  else if (is_string_type(t))
    ok = rsc_read_string(ld, spec, &node->spec, &problem);
  else if (t == G_ICON)
    ok = rsc_read_iconblk(ld, spec, &node->spec, &problem);
  else if (t == G_CICON)
    ok = rsc_read_cicon(ld, &node->type, &node->spec, &problem);
  else {
    node->spec.index = static_cast<intptr_t>(spec);
    if (t != G_BOX && t != G_IBOX && t != G_BOXCHAR && t != G_EXTBOX) problem = "unknown object type";
  }
  if (ok && t == G_CICON && node->type == G_CICON) ld->doc->n_cicons++;
  if (ok && problem && !host_ask_tree_problem(tree, row, ob_type, problem)) {
    *declined = 1;
    ok = 0;
  }
  if (!ok) {
    obj_free(node);
    return nullptr;
  }
  return node;
}

// Appends `node` to the children of the frame's parent (a root has none).
void link_node(RSC_BUILD_FRAME *frame, OBJ_NODE *node) {
  if (frame->parent) obj_add_child(frame->parent, node);
  if (!frame->first) frame->first = node;
}

// The CRC term of VorozivoRerira for one object at index `v` of its tree.
uint16_t crc_term(const RSC_BYTES *f, uint64_t at, int v) {
  uint16_t n = static_cast<uint16_t>(v + 1);
  uint16_t next = rsc_get_u16(f, at), head = rsc_get_u16(f, at + 2);
  uint16_t tail = rsc_get_u16(f, at + 4), type = rsc_get_u16(f, at + 6);
  return static_cast<uint16_t>(23 * static_cast<uint16_t>(next + n) + 19 + 29 * static_cast<uint16_t>(head + n) +
                               31 * static_cast<uint16_t>(tail + n) + 37 * static_cast<uint16_t>(type + n));
}

}  // namespace

void rsc_build_tree_done(RSC_LOAD *ld) {
  mem_free(ld->seen);
  mem_free(ld->stack);
  mem_free(ld->reached);
  ld->seen = nullptr;
  ld->stack = nullptr;
  ld->reached = nullptr;
}

OBJ_NODE *rsc_build_tree(RSC_LOAD *ld, OBJ_NODE *parent, int stop, uint64_t objects, int row, int tree) {
  if (!prepare(ld)) return nullptr;
  uint64_t limit = row_limit(ld, objects);
  if (limit > ld->seen_rows) limit = ld->seen_rows;
  int64_t area_row = area_row_of(ld, objects);
  // Rows taken by this call are marked with a number of their own, so that the array needs
  // no clearing between trees.
  uint32_t mark = static_cast<uint32_t>(tree) + 1;
  RSC_BUILD_FRAME *stack = ld->stack;
  uint64_t depth = 0;
  stack[depth++] = RSC_BUILD_FRAME{parent, nullptr, stop, row, -1, 0};
  // The rows are taken depth first, so each row is the number the node gets in its tree
  // unless the file stores its objects in another order.
  int32_t built = 0;
  OBJ_NODE *result = nullptr;
  while (depth > 0) {
    RSC_BUILD_FRAME *frame = &stack[depth - 1];
    int32_t r = frame->row;
    if (r == frame->stop || r == -1) {
      if (!ring_end_ok(ld, objects, frame, tree)) break;
      if (depth == 1) result = frame->first;
      depth--;
      continue;
    }
    int taken = r >= 0 && static_cast<uint64_t>(r) < limit && ld->seen[r] == mark;
    if (r < 0 || static_cast<uint64_t>(r) >= limit || taken) {
      // A root that cannot be read is the tree index's fault, not a link's.
      if (!frame->parent) {
        host_msg_read_errors(ld->path, "Trees");
        break;
      }
      if (!ask_broken_link(ld, objects, frame, tree, taken)) break;
      frame->asked = 1;
      frame->row = frame->stop;
      continue;
    }
    // All trees together take no more rows than the file holds objects: trees that share
    // their objects (every tree-index entry naming one root) would otherwise build them
    // again and again.
    if (ld->objects_left == 0) {
      host_msg_read_errors(ld->path, "Trees");
      break;
    }
    ld->seen[r] = mark;
    ld->objects_left--;
    if (area_row >= 0 && static_cast<uint64_t>(area_row + r) < ld->area_rows) ld->reached[area_row + r] = 1;
    uint64_t at = objects + static_cast<uint64_t>(r) * OBJECT_SIZE;
    int declined = 0;
    OBJ_NODE *node = make_node(ld, at, r, tree, &declined);
    if (!node) break;
    // The definition files of the file are read while the objects carry their rows.
    node->index = node->file_row = static_cast<int16_t>(r);
    if (r != built++) ld->out_of_order = 1;
    ld->crc = static_cast<uint16_t>(ld->crc + crc_term(&ld->file, at, r));
    link_node(frame, node);
    frame->last = r;
    // A tree's root stands alone: GEM never follows the root's ob_next, and a document
    // holds each tree by its root only.
    frame->row = frame->parent ? rsc_get_i16(&ld->file, at) : frame->stop;
    int16_t head = rsc_get_i16(&ld->file, at + 2);
    // Each row is taken once, so the stack never holds more frames than rows.
    if (head != -1) stack[depth++] = RSC_BUILD_FRAME{node, nullptr, r, head, -1, 0};
  }
  if (depth == 0) return result;
  // Broken off: what was built below a parent stays with it; a root ring is freed here.
  if (!parent && stack[0].first) obj_tree_free(stack[0].first);
  return nullptr;
}

int rsc_check_unreached(RSC_LOAD *ld) {
  if (area_rows(ld) == 0) return 1;
  // A file without trees has not made the working arrays yet.
  if (!prepare(ld)) return 0;
  const uint8_t *hole = static_cast<const uint8_t *>(std::memchr(ld->reached, 0, ld->area_rows));
  if (!hole) return 1;
  uint64_t first = static_cast<uint64_t>(hole - ld->reached);
  uint64_t count = 0;
  for (uint64_t r = first; r < ld->area_rows; r++) count += ld->reached[r] == 0;
  // The object is named within the tree whose root comes last before it in the area.
  int tree = -1;
  int64_t root_row = -1;
  const RSHDR32 *h = &ld->hdr;
  for (uint64_t n = 0; n < h->rsh_ntree; n++) {
    int64_t row = area_row_of(ld, rsc_get_u32(&ld->file, h->rsh_trindex + 4 * n));
    if (row >= 0 && static_cast<uint64_t>(row) <= first && row > root_row) {
      root_row = row;
      tree = static_cast<int>(n);
    }
  }
  char text[80];
  std::snprintf(text, sizeof text, "object in no tree (%llu in all)", static_cast<unsigned long long>(count));
  uint16_t type = rsc_get_u16(&ld->file, h->rsh_object + first * OBJECT_SIZE + 6);
  if (tree < 0) {
    // Objects before every tree belong to none of them.
    host_msg_read_errors(ld->path, "Trees");
    return 1;
  }
  return host_ask_tree_problem(tree, static_cast<int>(first - static_cast<uint64_t>(root_row)), type, text);
}
