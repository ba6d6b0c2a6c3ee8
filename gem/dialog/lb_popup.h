// List popups: a list window bound to a hook-served list object (kind 5) of a dialog. A click
// on the object opens its list in a popup window under the object's text; the row chosen
// becomes the object's value and shown text. The object keeps its own TEDINFO: the record of
// the list lives beside the tree, so the tree still copies and saves as it is.
#pragma once

#include <cstdint>

#include "gem/dialog/lb_list.h"
#include "support/gem_types.h"

struct DLG_STATE;

struct LB_POPUP {
  const char *const *texts;  // not owned
  int32_t count;
  int32_t options;
  int32_t current;  // the object's value, 0 at creation
  OBJECT *tree;
  int16_t object;
  LB_TEXT_FN text_fn;
  LB_DRAW_FN draw_fn;
  void *user;
};

// Binds a list to tree[object] and installs the kind-5 hooks; an existing record takes the new
// texts, count, callbacks and user data. Null when memory runs out (the object unchanged).
LB_POPUP *lb_attach(OBJECT *tree, int object, const char *const *texts, int count, LB_TEXT_FN text_fn,
                    LB_DRAW_FN draw_fn, void *user, int options, LB_POPUP *existing);
// The record bound to an object, or null.
LB_POPUP *lb_popup_of(OBJECT *tree, int object);
// Frees a record (its object keeps everything it had); null does nothing.
void lb_detach(LB_POPUP *popup);
// Frees the records bound to objects of a tree, as the tree goes.
void lb_detach_tree(OBJECT *tree);

// The kind-5 hooks: the click (1 when a row was chosen), the value and the selection.
int lb_popup_cb(DLG_STATE *state, int object);
int lb_popup_value(OBJECT *tree, int object);
void lb_popup_select(OBJECT *tree, int object, int index);
// Opens the list under the object's text and runs it; 1 when a row was chosen.
int lb_popup_run(DLG_STATE *state, int object, const char *const *texts, int count, int current, LB_TEXT_FN text_fn,
                 LB_DRAW_FN draw_fn, void *user, int options);

// The popup's key handling on its list (Atari key words): the new current row, and whether the
// key ends the popup; exposed for the table of keys.
struct LB_KEY_STEP {
  int row;
  int ends;
};
LB_KEY_STEP lb_popup_key_step(int current, int count, uint16_t key);
