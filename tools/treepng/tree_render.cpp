// Drawing a tree of a document into a picture.
#include "tools/treepng/tree_render.h"

#include "gem/draw/obj_draw.h"
#include "gem/draw/obj_tree.h"
#include "gem/objects/obj_find.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/vdi/workstation.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gdiobj.h"
#include "resource/rsc_build.h"
#include "support/mem.h"

namespace {

// Pixels left free on each side of the tree's extent.
const int MARGIN = 16;
// A file may place objects anywhere in 16 bits; pictures stay within this.
const int LARGEST = 4096;

// The rectangle every object of the tree covers, relative to the root's position.
GRECT tree_extent(const OBJECT *tree, int count) {
  // Starts from the root's own rectangle and only grows. A child at x = -4 in a root 100 wide
  // gives left = -4 and a width of 104.
  int left = 0, top = 0, right = tree[0].ob_width, bottom = tree[0].ob_height;
  for (int i = 0; i < count; ++i) {
    GRECT r;
    obj_extent(tree, i, &r);
    if (r.g_x < left) left = r.g_x;
    if (r.g_y < top) top = r.g_y;
    if (r.g_x + r.g_w > right) right = r.g_x + r.g_w;
    if (r.g_y + r.g_h > bottom) bottom = r.g_y + r.g_h;
  }
  return GRECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right - left),
               static_cast<int16_t>(bottom - top)};
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// The setup is done once; later calls return the stored result of the font setup.
int tree_render_start(void) {
  static int started = -1;
  if (started >= 0) return started;
  vdi_init_palette(nullptr);
  vdi_init_patterns();
  started = vdi_init_device_fonts(0, nullptr);
  obj_images_fix();
  return started;
}

void tree_render_screen(int colours, int draw3d) {
  scr_colours = static_cast<int16_t>(colours);
  // Up to 2 colours give 1 bit, 3 to 15 give 4, and more give 32.
  scr_bits = static_cast<int16_t>(colours > 15 ? 32 : colours > 2 ? 4 : 1);
  settings.draw3d = static_cast<int16_t>(draw3d);
  look_3d_setup();
}

// The images are released first, since that step still needs the tree.
RenderedTree::~RenderedTree() {
  if (!tree) return;
  obj_release_tree_images(tree, count);
  mem_free(tree);
}

// Expects a fresh *out, because the tree pointer is overwritten without a release. The images are
// fixed once here, so tree_render_again can draw the same tree repeatedly.
bool tree_render(OBJ_NODE *root, const OBJLOOK &look, RenderedTree *out) {
  out->tree = rsc_tree_runtime(root, &out->count);
  if (!out->tree || out->count <= 0) return false;
  obj_fix_tree_images(out->tree, out->count);
  tree_render_again(look, out);
  return true;
}

// Needs the tree that tree_render stored in *out, and replaces the picture and its origin.
void tree_render_again(const OBJLOOK &look, RenderedTree *out) {
  OBJLOOK current = look;
  obj_look_set(&current);
  GRECT extent = tree_extent(out->tree, out->count);
  // An extent of 300 x 200 gives a picture of 332 x 232. Beyond LARGEST the right and lower parts
  // are cut off, as the origin does not depend on the limit.
  int width = clamp(extent.g_w + 2 * MARGIN, 1, LARGEST), height = clamp(extent.g_h + 2 * MARGIN, 1, LARGEST);
  out->origin_x = MARGIN - extent.g_x;
  out->origin_y = MARGIN - extent.g_y;

  PF_HDC dc = pf_create_compatible_dc(nullptr);
  PF_HBITMAP bitmap = pf_create_bitmap(width, height, 1, 32, nullptr);
  // The previous object is kept because a bitmap should be out of its device context before it is
  // deleted.
  PF_HGDIOBJ previous = pf_select_object(dc, pf_handle_cast<PF_HGDIOBJ>(pf_handle_value(bitmap)));
  WORKSTATION ws;
  vdi_ws_init(&ws);
  ws.vdi->dc = dc;
  ws.work_w = static_cast<int16_t>(width);
  ws.work_h = static_cast<int16_t>(height);
  GRECT all = {0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
  // Fills the whole picture first, so the margin and gaps between objects have defined pixels.
  vdi_fill_rect(&ws, &all, 7, 8);
  OBJECT &root = out->tree[0];
  // Children are placed relative to their parent, so moving the root moves the whole tree. With
  // left = -4 the root goes to x = 20 and that child to 16. The old position is put back after
  // drawing, so the next call starts from an unchanged tree.
  int16_t x = root.ob_x, y = root.ob_y;
  root.ob_x = static_cast<int16_t>(out->origin_x);
  root.ob_y = static_cast<int16_t>(out->origin_y);
  obj_draw_rect(&current, &ws, out->tree, 0, 32, &all, 0);
  root.ob_x = x;
  root.ob_y = y;
  // Copied because the bitmap that owns these pixels is deleted below.
  out->image = pf_bitmap_of(bitmap, "tree_render")->image.copy();
  pf_select_object(dc, previous);
  pf_delete_dc(dc);
  pf_delete_object(pf_handle_cast<PF_HGDIOBJ>(pf_handle_value(bitmap)));
}
