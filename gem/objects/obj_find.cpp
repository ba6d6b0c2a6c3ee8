// Object extents and the search by point.
#include "gem/objects/obj_find.h"

#include <cstdlib>

#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_spec.h"
#include "resource/spec.h"

namespace {

// Computes the rectangle an object covers and finds the object under a point. Extents are worked
// out in 32 bits and clamped when stored into the 16-bit rectangle. The search tests plain
// positions and sizes, not extents, so an outside frame or shadow does not count as a hit. Later
// siblings replace earlier ones, and the extended kind decides whether children are entered; since
// that kind depends on the current look, the look is set before the search.
int16_t clamp16(int32_t v) {
  if (v > INT16_MAX) return INT16_MAX;
  if (v < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(v);
}

// Frame thickness of the types that have one; *has is false for the others.
int frame_thickness(OBSPEC spec, int type, uint16_t flags, bool *has) {
  *has = true;
  switch (type) {
    case G_BOX:
    case G_IBOX:
    case G_EXTBOX:
    // The thickness is a signed byte: 0xFE means -2, a frame of 2 outside the object.
    case G_BOXCHAR: return static_cast<int8_t>((spec.index >> 16) & 0xFF);
    case G_BOXTEXT:
    case G_FBOXTEXT: return spec.tedinfo ? static_cast<int8_t>(spec.tedinfo->te_thickness) : 0;
    case G_USERDEF: return -1;
    // A plain button has -1; EXIT and DEFAULT each add one more outside, so both together give -3.
    case G_BUTTON: return -1 - ((flags & OF_EXIT) ? 1 : 0) - ((flags & OF_DEFAULT) ? 1 : 0);
    default: *has = false; return 0;
  }
}

void grow(int32_t *x, int32_t *y, int32_t *w, int32_t *h, int by) {
  *x -= by;
  *y -= by;
  *w += 2 * by;
  *h += 2 * by;
}

void unite(int32_t *x, int32_t *y, int32_t *w, int32_t *h, int32_t x2, int32_t y2, int32_t w2, int32_t h2) {
  int32_t left = *x < x2 ? *x : x2;
  int32_t top = *y < y2 ? *y : y2;
  int32_t right = *x + *w > x2 + w2 ? *x + *w : x2 + w2;
  int32_t bottom = *y + *h > y2 + h2 ? *y + *h : y2 + h2;
  *x = left;
  *y = top;
  *w = right - left;
  *h = bottom - top;
}

// The search. A kind-3 popup root answers at once: *done ends every level.
struct Search {
  OBJECT *tree;
  int px, py;
  bool done = false;
};

int search(Search &s, int first, int stop, int depth, int ox, int oy, bool siblings) {
  // A child is searched with one level less, so depth 0 still tests this level but none below it.
  if (depth < 0) return -1;
  int found = -1;
  // A well-formed sibling ring ends at its parent; the count bounds a damaged one.
  int steps = 0;
  for (int i = first; i >= 0 && i != stop && steps < 0x7FFF; i = s.tree[i].ob_next, ++steps) {
    OBJECT *o = &s.tree[i];
    if (!(o->ob_flags & OF_HIDETREE)) {
      int x = ox + o->ob_x, y = oy + o->ob_y;
      bool hit = s.px >= x && s.px < x + o->ob_width && s.py >= y && s.py < y + o->ob_height;
      if (hit) {
        int answer = i;
        switch (obj_ext_kind_rt(o)) {
          case EXT_POPUP_ROOT:
            if (o->ob_head >= 0) {
              int child = search(s, o->ob_head, i, 0, x, y, true);
              if (child >= 0) answer = child;
            }
            // Ends the callers' loops too, so no later sibling can replace this answer. The
            // popup's direct children were searched with depth 0, whatever depth was left.
            s.done = true;
            return answer;
          case EXT_LIST:
          case EXT_RADIO_CYCLE:
            // A list or cycle is picked as a whole; its children are what it shows.
            break;
          default:
            if (o->ob_head >= 0) {
              int child = search(s, o->ob_head, i, depth - 1, x, y, true);
              if (s.done) return child >= 0 ? child : answer;
              if (child >= 0) answer = child;
            }
            break;
        }
        found = answer;
      }
    }
    // The start object is tested alone; only the levels below it walk their siblings.
    if (!siblings) break;
  }
  return found;
}

}  // namespace

void obj_extent_raw(OBSPEC spec, uint16_t type, uint16_t flags, uint16_t state, GRECT *rect) {
  if (flags & OF_INDIRECT) spec = spec.indirect ? *spec.indirect : OBSPEC{0};
  int t8 = type & 0xFF;
  int32_t x = rect->g_x, y = rect->g_y, w = rect->g_w, h = rect->g_h;
  int32_t ox = x, oy = y;
  bool has = false;
  int t = frame_thickness(spec, t8, flags, &has);
  if (has) {
    if ((t8 == G_BUTTON || t8 == G_BOXCHAR) && (flags & (OF_FL3DIND | OF_FL3DBAK))) grow(&x, &y, &w, &h, 3);
    // The outline takes the place of the outside frame and is at least 3 wide: thickness -2 grows
    // by 3, -4 by 4.
    if (state & OS_OUTLINED)
      grow(&x, &y, &w, &h, t < -2 ? -t : 3);
    else if (t < 0)
      grow(&x, &y, &w, &h, -t);
    // A shadow extends only right and down, so x and y stay: thickness -2 adds 4 to the width and
    // height.
    if ((state & OS_SHADOWED) && t != 0) {
      w += 2 * std::abs(t);
      h += 2 * std::abs(t);
    }
  }
  if (t8 == G_ICON && spec.iconblk) {
    const ICONBLK *ib = spec.iconblk;
    // Image and text lie relative to the object's own position. ox and oy keep it, because uniting
    // the first rectangle may already move x and y.
    unite(&x, &y, &w, &h, ox + ib->ib_xicon, oy + ib->ib_yicon, ib->ib_wicon, ib->ib_hicon);
    unite(&x, &y, &w, &h, ox + ib->ib_xtext, oy + ib->ib_ytext, ib->ib_wtext, ib->ib_htext);
  }
  rect->g_x = clamp16(x);
  rect->g_y = clamp16(y);
  rect->g_w = clamp16(w);
  rect->g_h = clamp16(h);
}

void obj_extent(const OBJECT *tree, int object, GRECT *out) {
  objc_offset(tree, static_cast<int16_t>(object), &out->g_x, &out->g_y);
  const OBJECT *o = &tree[object];
  out->g_w = o->ob_width;
  out->g_h = o->ob_height;
  obj_extent_raw(o->ob_spec, o->ob_type, o->ob_flags, o->ob_state, out);
}

int obj_find(const OBJLOOK *look, OBJECT *tree, int start, int depth, int x, int y) {
  obj_look_set(look);
  int16_t sx = 0, sy = 0;
  objc_offset(tree, static_cast<int16_t>(start), &sx, &sy);
  Search s{tree, x, y};
  // search adds the object's own ob_x and ob_y, so it needs the parent's origin: a start at
  // absolute 50 with ob_x 10 passes 40.
  int found = search(s, start, obj_parent(tree, static_cast<int16_t>(start)), depth, sx - tree[start].ob_x,
                     sy - tree[start].ob_y, false);
  // In look 1 a '_' box character with WHITEBAK marks the object before it.
  if (found > 0 && look_current.look_id == LOOK_OWN) {
    const OBJECT *o = &tree[found];
    // The character is the top byte of the spec. Because found is above 0, the step back cannot go
    // below object 0.
    if (o->ob_type == G_BOXCHAR && (o->ob_state & OS_WHITEBAK) && ((obj_spec(o).index >> 24) & 0xFF) == '_') --found;
  }
  return found;
}
