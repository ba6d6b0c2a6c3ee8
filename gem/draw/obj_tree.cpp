// The tree walk of object drawing, the change of an object's state on a workstation and the
// extended kinds' current choices.
#include "gem/draw/obj_tree.h"

#include <cstring>

#include "gem/draw/obj_draw.h"
#include "gem/draw/obj_kinds.h"
#include "gem/draw/obj_pass.h"
#include "gem/draw/obj_sysgem.h"
#include "gem/objects/edit_text.h"
#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/obj_spec.h"
#include "gem/vdi/vdi_draw.h"
#include "resource/spec.h"
#include "support/lang.h"
#include "support/mem.h"

namespace {

// A sibling ring of a well-formed tree ends at its parent; this bounds a walk through a
// damaged one.
const int MAX_SIBLINGS = 0x7FFF;

// The first child of a progress box that gives its bar, or -1.
int progress_bar_of(const OBJECT *tree, int object) {
  const OBJECT *o = &tree[object];
  // With no children, ob_next is looked at instead; the full type test below then decides whether
  // that object counts as the bar.
  int bar = o->ob_head >= 0 ? o->ob_head : o->ob_next;
  // Index 0 is the root, which can be no object's child, so it is refused along with the -1 link.
  if (bar <= 0) return -1;
  return tree[bar].ob_type == 0x3414 ? bar : -1;
}

void draw_pass(const OBJLOOK *look, WORKSTATION *ws, OBJECT *tree, int start, int depth, const GRECT *clip,
               int drawing) {
  // obj_draw_begin and obj_draw_end both get this copy, so the caller's const rectangle stays as
  // it is.
  GRECT saved = *clip;
  WORKSTATION *previous = obj_draw_begin(ws, &saved);
  int16_t x = 0, y = 0;
  objc_offset(tree, static_cast<int16_t>(start), &x, &y);
  // The walk adds the object's own ob_x and ob_y again, so they are taken off here: a start at
  // absolute x 120 with ob_x 20 passes 100. Stop -1 marks the start object as the top one, and
  // walk_siblings 0 keeps its siblings out.
  obj_draw_children(tree, -1, start, depth, x - tree[start].ob_x, y - tree[start].ob_y, 0,
                    static_cast<int>(look->language), drawing);
  obj_draw_end(previous, &saved);
}

}  // namespace

int OBJ_VARIANT_TEXT::index(int language) { return language >= 0 && language < LANG_VARIANTS ? language : 0; }

void OBJ_VARIANT_TEXT::show(char **where, int language) {
  // A second call must not overwrite slot and saved, or the first text could no longer be put
  // back.
  if (!where || !*where || split) return;
  slot = where;
  saved = *where;
  lang_split(&parts, saved);
  split = true;
  *where = parts.part[index(language)].text;
}

// The caller's pointer is put back before the split text is joined again. An instance that never
// split anything leaves everything alone.
OBJ_VARIANT_TEXT::~OBJ_VARIANT_TEXT() {
  if (!split) return;
  *slot = saved;
  lang_unsplit(&parts);
}

void obj_draw_extent(const OBJLOOK *look, WORKSTATION *ws, OBJECT *tree, int start, int depth) {
  // The look becomes current even when there is nothing to draw on.
  obj_look_set(look);
  if (!ws || !tree) return;
  GRECT clip;
  obj_extent(tree, start, &clip);
  draw_pass(&look_current, ws, tree, start, depth, &clip, 0);
}

void obj_draw_rect(const OBJLOOK *look, WORKSTATION *ws, OBJECT *tree, int start, int depth, const GRECT *clip,
                   int drawing) {
  obj_look_set(look);
  if (!ws || !tree) return;
  // A redraw that starts below the root does not repaint what lies under its start object.
  obj_draw_set_change(start != 0, tree[start].ob_state);
  // The walk takes its language from look_current, which obj_look_set has just filled.
  draw_pass(&look_current, ws, tree, start, depth, clip, drawing);
  obj_draw_set_change(0, 0);
}

void obj_change_rect(const OBJLOOK *look, WORKSTATION *ws, OBJECT *tree, int object, int depth, const GRECT *clip,
                     uint16_t new_state, int redraw, int drawing) {
  // The old state is kept for change mode, and the new one is stored before drawing because the
  // walk reads ob_state from the tree. The store happens even without a redraw or a workstation,
  // so tree must be valid in either case.
  uint16_t previous = tree[object].ob_state;
  tree[object].ob_state = new_state;
  obj_look_set(look);
  obj_draw_set_change(1, previous);
  if (redraw && ws) draw_pass(&look_current, ws, tree, object, depth, clip, drawing);
  obj_draw_set_change(0, 0);
}

void obj_draw_children(OBJECT *tree, int stop, int first, int depth, int ox, int oy, int walk_siblings, int language,
                       int drawing) {
  if (depth < 0) return;
  int steps = 0;
  // The last child's ob_next leads back to its parent, which is passed as stop, so the ring ends
  // there; a root ends at -1.
  for (int i = first; i >= 0 && i != stop && steps < MAX_SIBLINGS; i = tree[i].ob_next, ++steps) {
    OBJECT *o = &tree[i];
    // A hidden object takes its whole subtree with it, but the walk goes on to its siblings.
    if (!(o->ob_flags & OF_HIDETREE)) {
      int x = ox + o->ob_x, y = oy + o->ob_y;
      int kind = obj_ext_kind_rt(o);
      switch (kind) {
        case EXT_PLAIN:
        case EXT_LIST:
        case EXT_HOOK_LIST:
        case EXT_MULTI_LIST:
          obj_draw_one(tree, i, x, y, o->ob_width, o->ob_height, o->ob_state, language, drawing, stop == -1);
          break;
        // These roots are drawn as ordinary objects even inside a menu tree, hence drawing 0.
        case EXT_POPUP_ROOT:
        case EXT_LIST_ROOT:
          obj_draw_one(tree, i, x, y, o->ob_width, o->ob_height, o->ob_state, language, 0, stop == -1);
          break;
        // Radio cycles and popups have no drawing of their own here; obj_draw_ext below does all
        // of it.
        default: break;
      }
      // Change mode holds for the first object drawn only; its children and the current choice are
      // painted in full.
      obj_draw_set_change(0, 0);
      switch (kind) {
        case EXT_RADIO_CYCLE:
        case EXT_POPUP:
        case EXT_LIST:
        case EXT_HOOK_LIST:
        case EXT_MULTI_LIST:
          // The current choice counts as one level below its field, so at depth 0 a list shows its
          // box without the value, and a radio cycle or popup shows nothing.
          if (depth - 1 >= 0) obj_draw_ext(tree, i, depth, x, y, language);
          break;
        default:
          // The object is the stop of its children's ring. At depth 0 the call gets -1 and returns
          // at once.
          if (o->ob_head >= 0) obj_draw_children(tree, i, o->ob_head, depth - 1, x, y, 1, language, drawing);
          break;
      }
    }
    if (!walk_siblings) break;
  }
}

void obj_draw_one(OBJECT *tree, int object, int x, int y, int w, int h, uint16_t state, int language, int drawing,
                  int top) {
  OBJECT *o = &tree[object];
  uint16_t type = o->ob_type, flags = o->ob_flags;
  OBSPEC *slot = obj_spec_slot(o);
  OBSPEC spec = slot ? *slot : OBSPEC{0};
  int t8 = type & 0xFF;
  OBJ_VARIANT_TEXT variant;
  int16_t saved_tmplen = 0;
  TEDINFO *ted = nullptr;
  switch (t8) {
    case G_TEXT:
    case G_BOXTEXT:
      if (spec.tedinfo) variant.show(&spec.tedinfo->te_ptext, language);
      break;
    case G_FTEXT:
    case G_FBOXTEXT:
      if (spec.tedinfo) {
        ted = spec.tedinfo;
        // The length is changed in the caller's TEDINFO, so it is kept here and put back after
        // drawing.
        saved_tmplen = ted->te_tmplen;
        variant.show(&ted->te_ptmplt, language);
        // The template's length is that of the variant shown.
        if (variant.split && ted->te_ptmplt) ted->te_tmplen = static_cast<int16_t>(std::strlen(ted->te_ptmplt) + 1);
      }
      break;
    case G_BUTTON:
    case G_STRING:
    case G_TITLE:
    case G_SHORTCUT:
      // The text pointer lies in the object's spec itself, so show changes the slot and the copy
      // in spec has to be read again. With extended type 1 the text is left unsplit.
      if ((type >> 8) != 1 && slot) variant.show(&slot->free_string, language);
      if (slot) spec = *slot;
      break;
    case G_ICON:
      if (spec.iconblk) variant.show(&spec.iconblk->ib_ptext, language);
      break;
    case G_CICON:
      if (!spec.ciconblk || !spec.ciconblk->monoblk.ib_ptext) return;
      variant.show(&spec.ciconblk->monoblk.ib_ptext, language);
      break;
    case G_USERDEF:
      // In change mode the user-defined object is given the state before the change, otherwise the
      // state being drawn.
      obj_draw_set_userdef(tree, object, obj_draw_change_mode() ? obj_draw_previous_state() : state);
      break;
    case G_BOX:
    case G_EXTBOX: {
      int cls = obj_look_class(&look_current, type, flags, state);
      if (cls == 37) return;
      if (cls == 35 || cls == 36) {
        int bar = progress_bar_of(tree, object);
        if (bar > 0) {
          obj_draw_progress(x, y, w, h, type, spec, flags, state, tree[bar].ob_width, tree[bar].ob_height,
                            tree[bar].ob_spec);
          return;
        }
      }
      break;
    }
    default: break;
  }
  // In the SysGem look the root is drawn without flags and state, and a box root also without its
  // spec, unless its extended type is 0x78. Type 0x79 switches look_current itself, so the objects
  // drawn after the root lose the SysGem look too, until obj_look_set is called again.
  if (look_current.look_id == LOOK_SYSGEM && object == 0) {
    int ext = type >> 8;
    if (ext != 0x78) {
      if (ext == 0x79) look_current.look_id = LOOK_NONE;
      flags = 0;
      state = 0;
      if (t8 == G_BOX || t8 == G_IBOX || t8 == G_BOXCHAR || t8 == G_EXTBOX) spec.index = 0;
    }
  }
  // The spec as the variant shows it (INDIRECT was followed above).
  obj_draw(x, y, w, h, type, spec, static_cast<uint16_t>(flags & ~OF_INDIRECT), state, drawing, top);
  // The variant's destructor puts the template text back on return; its length has to be restored
  // by hand.
  if (ted) ted->te_tmplen = saved_tmplen;
}

void obj_draw_ext(OBJECT *tree, int object, int depth, int x, int y, int language) {
  OBJECT *o = &tree[object];
  int kind = obj_ext_kind_rt(o);
  WORKSTATION *ws = obj_draw_ws();
  if (!ws) return;
  GRECT whole = obj_grect(x, y, o->ob_width, o->ob_height);
  switch (kind) {
    case EXT_RADIO_CYCLE: {
      if (o->ob_head < 0) {
        obj_draw_one(tree, object, x, y, o->ob_width, o->ob_height, o->ob_state, language, 0, 0);
        return;
      }
      int choice = obj_ext_value(tree, object, nullptr);
      // With no current choice the cycle shows its first child.
      if (choice < 0) choice = o->ob_head;
      OBJECT *c = &tree[choice];
      // The choice is drawn at the cycle's position, without its check mark and with the cycle's
      // own shadow added.
      uint16_t state = static_cast<uint16_t>((c->ob_state & ~OS_CHECKED) | (o->ob_state & OS_SHADOWED));
      obj_draw_one(tree, choice, x, y, c->ob_width, c->ob_height, state, language, 0, 0);
      if (c->ob_head >= 0) obj_draw_children(tree, choice, c->ob_head, depth - 1, x, y, 1, language, 0);
      return;
    }
    case EXT_POPUP:
    case EXT_LIST:
    case EXT_MULTI_LIST: {
      OBSPEC spec = obj_spec(o);
      TEDINFO *ted = spec.tedinfo;
      if (!ted) return;
      // The label before the field in the language shown, as every other text.
      OBJ_VARIANT_TEXT label;
      // The label stays split until this case is left, so the drawing below sees the chosen
      // variant.
      label.show(&ted->te_ptmplt, language);
      int parent = object;
      // The choices may be in another tree, so choice is an index into choices, not into tree.
      OBJECT *choices = obj_ext_tree(tree, &parent);
      int choice = choices ? obj_ext_value(tree, object, nullptr) : -1;
      GRECT value;
      if (kind == EXT_POPUP && choices && choice >= 0) {
        obj_popup_draw_text(x, y, o->ob_width, o->ob_height, ted, o->ob_flags, o->ob_state, &value);
      } else if (kind == EXT_POPUP) {
        // No choices: the field's text with blanks for its empty places.
        char *shown = edit_format_text(nullptr, ted->te_ptmplt, ted->te_tmplen, ted->te_ptext, ted->te_txtlen,
                                       ted->te_pvalid, 0, ' ', 0);
        if (shown) {
          // The colour word holds the text colour in bits 8 to 11 and the replace mode in bit 7:
          // 0x1180 gives colour 1 and replace.
          int cw = ted->te_color;
          obj_draw_text(shown, &whole, ted->te_font, ted->te_just, 1, (cw >> 8) & 15, (cw & 0x80) ? 1 : 0, -1, 0);
          mem_free(shown);
        }
        return;
      } else {
        obj_popup_text_rect(ws, x, y, o->ob_width, o->ob_height, ted, o->ob_flags, o->ob_state, &value);
      }
      if (choices && choice >= 0) {
        OBJECT *c = &choices[choice];
        // SELECTED marks the current choice among the others; the value shows it as it is (a
        // colour as its colour, not inverted).
        uint16_t clear = kind == EXT_POPUP ? (OS_CHECKED | OS_SELECTED) : (OS_CHECKED | OS_SHADOWED | OS_SELECTED);
        // The choice is fitted to the value rectangle, whatever its own position and size are, and
        // its children are placed from that corner.
        obj_draw_one(choices, choice, value.g_x, value.g_y, value.g_w, value.g_h,
                     static_cast<uint16_t>(c->ob_state & ~clear), language, 0, 0);
        if (c->ob_head >= 0)
          obj_draw_children(choices, choice, c->ob_head, depth - 1, value.g_x, value.g_y, 1, language, 0);
        // Dimming comes last and covers the whole field, so it greys the value just drawn as well.
        if (o->ob_state & OS_DISABLED) vdi_dim_rect(ws, &whole);
        return;
      }
      // Without a current choice, a list shows the field's own text in the value rectangle.
      if (ted->te_ptext) {
        int cw = ted->te_color;
        ObjText text(ted->te_ptext);
        if (text.ok())
          obj_draw_text(text.text, &value, ted->te_font, ted->te_just, 1, (cw >> 8) & 15, (cw & 0x80) ? 1 : 0, -1, 0);
      }
      if (!choices) {
        GRECT dim = value;
        // The bottom pixel row stays undimmed: a value 16 high is dimmed over 15 rows, and one
        // only 1 high not at all.
        dim.g_h = static_cast<int16_t>(dim.g_h - 1);
        if (dim.g_w > 0 && dim.g_h > 0) vdi_dim_rect(ws, &dim);
      }
      return;
    }
    default: return;
  }
}
