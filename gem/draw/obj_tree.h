// Drawing whole object trees on a workstation: the objc_draw of the layer (a walk over a tree
// that draws each visible object through the painter in the look's language, with the current
// choice of the extended kinds) and the change of an object's state.
#pragma once

#include <cstdint>

#include "resource/look.h"
#include "support/gem_types.h"
#include "support/lang.h"

struct WORKSTATION;
struct WINDOW_RECORD;

// Draws the tree from start down to depth levels below it on the workstation, clipped to what
// the start object covers. Makes the look current. (obj_draw_tree of the window system also
// draws through a window.)
void obj_draw_extent(const OBJLOOK *look, WORKSTATION *ws, OBJECT *tree, int start, int depth);
// The same, clipped to clip. `drawing` non-zero draws the objects as those of a
// menu tree.
void obj_draw_rect(const OBJLOOK *look, WORKSTATION *ws, OBJECT *tree, int start, int depth, const GRECT *clip,
                   int drawing);
// Stores new_state as the object's state and redraws the object on the workstation when redraw
// is set, in change mode: only what the change of SELECTED needs.
void obj_change_rect(const OBJLOOK *look, WORKSTATION *ws, OBJECT *tree, int object, int depth, const GRECT *clip,
                     uint16_t new_state, int redraw, int drawing);

// The walk: first and, with walk_siblings, its siblings up to stop, at the origin ox, oy.
void obj_draw_children(OBJECT *tree, int stop, int first, int depth, int ox, int oy, int walk_siblings, int language,
                       int drawing);
// One object at x, y of size w, h in the state given, its texts shown in the language.
void obj_draw_one(OBJECT *tree, int object, int x, int y, int w, int h, uint16_t state, int language, int drawing,
                  int top);
// The current choice of a radio cycle, popup or list at its absolute position x, y.
void obj_draw_ext(OBJECT *tree, int object, int depth, int x, int y, int language);

// Shows one language variant of a multi-language text while an object is drawn: the text is
// split in place and the pointer set to the variant; both are put back when it goes.
struct OBJ_VARIANT_TEXT {
  char **slot = nullptr;
  char *saved = nullptr;
  LANG_PARTS parts{};
  bool split = false;

  OBJ_VARIANT_TEXT() = default;
  OBJ_VARIANT_TEXT(const OBJ_VARIANT_TEXT &) = delete;
  OBJ_VARIANT_TEXT &operator=(const OBJ_VARIANT_TEXT &) = delete;
  ~OBJ_VARIANT_TEXT();
  // The variant of language (the first for one out of range) in place of *where (nothing for
  // a null text, or once a text is shown).
  void show(char **where, int language);
  static int index(int language);
};
