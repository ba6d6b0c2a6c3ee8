// Placement of trees on the screen.
#include "gem/draw/obj_place.h"

#include "gem/objects/obj_find.h"
#include "gem/vdi/screen.h"

// Puts a dialog root in the middle of the screen rectangle and shifts rectangles or objects back
// inside it, asking scr_get_rect on each call and writing new positions straight into the tree.
void obj_center(OBJECT *tree, GRECT *out) {
  GRECT screen;
  scr_get_rect(&screen);
  OBJECT &root = tree[0];
  root.ob_x = static_cast<int16_t>(screen.g_x + (screen.g_w - root.ob_width) / 2);
  root.ob_y = static_cast<int16_t>(screen.g_y + (screen.g_h - root.ob_height) / 2);
  *out = {root.ob_x, root.ob_y, root.ob_width, root.ob_height};
  if (root.ob_state & OS_OUTLINED) {
    out->g_x = static_cast<int16_t>(out->g_x - 3);
    out->g_y = static_cast<int16_t>(out->g_y - 3);
    out->g_w = static_cast<int16_t>(out->g_w + 6);
    out->g_h = static_cast<int16_t>(out->g_h + 6);
  }
}

void obj_clamp_rect(int16_t *x, int16_t *y, int w, int h) {
  GRECT screen;
  scr_get_rect(&screen);
  int nx = *x > screen.g_x ? *x : screen.g_x;
  int ny = *y > screen.g_y ? *y : screen.g_y;
  // Tested last, so the right edge wins over the left: on a screen from 0 to 639, a width of 700
  // gives x = -60.
  if (nx + w > screen.g_x + screen.g_w) nx = screen.g_x + screen.g_w - w;
  if (ny + h > screen.g_y + screen.g_h) ny = screen.g_y + screen.g_h - h;
  *x = static_cast<int16_t>(nx);
  *y = static_cast<int16_t>(ny);
}

void obj_clamp_desktop(OBJECT *tree, int object) {
  GRECT r;
  obj_extent(tree, object, &r);
  int16_t x = r.g_x, y = r.g_y;
  obj_clamp_rect(&x, &y, r.g_w, r.g_h);
  // ob_x counts from the parent, not from the screen, so the shift is added instead of storing x
  // itself.
  tree[object].ob_x = static_cast<int16_t>(tree[object].ob_x + (x - r.g_x));
  tree[object].ob_y = static_cast<int16_t>(tree[object].ob_y + (y - r.g_y));
}
