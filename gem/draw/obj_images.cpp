// Start-up and shut-down of the images of object drawing, and the screen bitmaps of whole
// object arrays.
#include "gem/draw/obj_draw.h"
#include "gem/draw/obj_glyphs.h"
#include "gem/draw/obj_sysgem.h"
#include "gem/objects/rsc_screen.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/w_bitmap.h"

namespace {

void screen_cell(int16_t *w, int16_t *h) { vdi_char_cell(nullptr, w, h); }
void screen_release(uint8_t **data, int w, int h, int planes) { W_Release_Bitmap(data, w, h, planes); }

// The interface resources convert their bitmaps with the screen's conversion from now on.
const RSC_SCREEN screen_services = {screen_cell, W_Fix_Bitmap, screen_release, nullptr};

}  // namespace

int obj_images_fix(void) {
  rsc_set_screen(&screen_services);
  obj_glyphs_fix();
  obj_sg_images_fix();
  return 1;
}

void obj_images_release(void) {
  obj_glyphs_release();
  obj_sg_images_release();
}

void obj_fix_tree_images(OBJECT *tree, int count) {
  rsc_set_screen(&screen_services);
  rsc_fix_tree_images(tree, count);
}

void obj_release_tree_images(OBJECT *tree, int count) {
  rsc_release_tree_images(tree, count);
  obj_help_symbol_release();
}
