// Compiled-in resource modules: registration, the fix-up on first use, fetching trees, strings
// and images by number, and the release of their screen bitmaps at the end of the program.
#include "gem/objects/rsc_module.h"

#include <cstring>

#include "gem/objects/popup_link.h"
#include "gem/objects/rsc_screen.h"
#include "support/exit_list.h"

RSC_MODULE *rsc_module_list = nullptr;

namespace {

const uint16_t POPUP_TYPE = 0x111E;       // G_FBOXTEXT of extended type 0x11
const uint16_t POPUP_ROOT_TYPE = 0x6316;  // G_BOXTEXT of extended type 0x63
const uint16_t LIST_ROOT_TYPE = 0x631A;   // G_BUTTON of extended type 0x63

bool is_list_type(uint16_t type) { return type == 0x1C1D || type == 0x1C1E || type == 0x1E1D || type == 0x1E1E; }

// The first tree whose root has `root_type` and whose root text (te_ptext of a G_BOXTEXT, the
// string of a G_BUTTON) is `name`.
OBJECT *tree_named(OBJECT **trees, int tree_count, uint16_t root_type, const char *name) {
  for (int i = 0; i < tree_count; i++) {
    OBJECT *root = trees[i];
    if (!root || root->ob_type != root_type) continue;
    const char *text = root_type == POPUP_ROOT_TYPE
                           ? (root->ob_spec.tedinfo ? root->ob_spec.tedinfo->te_ptext : nullptr)
                           : root->ob_spec.free_string;
    if (text && std::strcmp(text, name) == 0) return root;
  }
  return nullptr;
}

// An editable field holds as many characters as its template has places in its first
// language variant.
void fix_field_lengths(OBJECT *objects, int count) {
  for (int i = 0; i < count; i++) {
    int type = objects[i].ob_type & 0xFF;
    if ((type == G_FTEXT || type == G_FBOXTEXT) && objects[i].ob_spec.tedinfo)
      objects[i].ob_spec.tedinfo->te_txtlen = rsc_field_length(objects[i].ob_spec.tedinfo->te_ptmplt);
  }
}

void fix_units(OBJECT *objects, int count) {
  int16_t cw = 8, ch = 16;
  rsc_char_cell(&cw, &ch);
  for (int i = 0; i < count; i++) {
    OBJECT *o = &objects[i];
    o->ob_x = rsc_units_to_pixels(static_cast<uint16_t>(o->ob_x), cw);
    o->ob_y = rsc_units_to_pixels(static_cast<uint16_t>(o->ob_y), ch);
    o->ob_width = rsc_units_to_pixels(static_cast<uint16_t>(o->ob_width), cw);
    o->ob_height = rsc_units_to_pixels(static_cast<uint16_t>(o->ob_height), ch);
  }
}

void roots_to_origin(OBJECT **trees, int tree_count) {
  for (int i = 0; i < tree_count; i++)
    if (trees[i]) trees[i]->ob_x = trees[i]->ob_y = 0;
}

void release_module(RSC_MODULE *m) {
  if (m->trees) rsc_release_tree_images(m->trees[0], m->object_count);
  for (int i = 0; m->images && i < m->image_count; i++) {
    BITBLK *bb = m->images[i];
    if (bb && bb->bi_pdata) rsc_release_bitmap(&bb->bi_pdata, bb->bi_wb * 8, bb->bi_hl, 1);
  }
  m->trees = nullptr;
  m->strings = nullptr;
  m->images = nullptr;
  m->object_count = m->string_count = m->image_count = 0;
  m->next = nullptr;
}

}  // namespace

int16_t rsc_field_length(const char *tmplt) {
  int length = 1;
  for (const char *p = tmplt; p && *p && *p != '\n' && length < 0x7FFF; p++) length += *p == '_';
  return static_cast<int16_t>(length);
}

int16_t rsc_units_to_pixels(uint16_t units, int cell) {
  return static_cast<int16_t>((units & 0xFF) * cell + static_cast<int8_t>(units >> 8));
}

void rsrc_link_popups(OBJECT **trees, int tree_count, int object_count) {
  if (tree_count <= 0 || !trees[0]) return;
  OBJECT *objects = trees[0];
  for (int i = 0; i < object_count; i++) {
    OBJECT *o = &objects[i];
    TEDINFO *te = o->ob_spec.tedinfo;
    if (o->ob_type == POPUP_TYPE && te && te->te_pvalid && *te->te_pvalid) {
      if (OBJECT *tree = tree_named(trees, tree_count, POPUP_ROOT_TYPE, te->te_pvalid)) {
        te->te_pvalid = reinterpret_cast<char *>(tree);
        popup_link_add(tree);
      }
    } else if (is_list_type(o->ob_type) && o->ob_head == NIL && te && te->te_ptext && *te->te_ptext) {
      if (OBJECT *tree = tree_named(trees, tree_count, LIST_ROOT_TYPE, te->te_ptext)) {
        te->te_pvalid = reinterpret_cast<char *>(tree);
        popup_link_add(tree);
        te->te_ptext[0] = 0;
      }
    }
  }
}

void rsrc_fix_trees(OBJECT **trees, int tree_count, int object_count) {
  if (tree_count <= 0 || !trees[0]) return;
  rsrc_link_popups(trees, tree_count, object_count);
  fix_units(trees[0], object_count);
  rsc_fix_tree_images(trees[0], object_count);
  fix_field_lengths(trees[0], object_count);
  roots_to_origin(trees, tree_count);
}

void rsrc_fix_pixel_trees(OBJECT **trees, int tree_count, int object_count) {
  if (tree_count <= 0 || !trees[0]) return;
  rsrc_link_popups(trees, tree_count, object_count);
  rsc_fix_tree_images(trees[0], object_count);
  fix_field_lengths(trees[0], object_count);
  roots_to_origin(trees, tree_count);
}

int rsc_module_register(RSC_MODULE *module) {
  if (module->trees || module->strings || module->images) return 1;
  // A module is linked once, even when its first access failed to set a table.
  for (RSC_MODULE *m = rsc_module_list; m; m = m->next)
    if (m == module) return 1;
  module->next = rsc_module_list;
  rsc_module_list = module;
  // The exit list keeps a callback once, and it is empty again after it ran.
  exit_list_add(rsc_modules_release);
  return 1;
}

OBJECT *rsc_builtin_tree(RSC_MODULE *module, int index, OBJECT **trees, int tree_count, int object_count) {
  if (index < 0 || index >= tree_count) return nullptr;
  rsc_module_register(module);
  if (!module->trees) {
    // The layout is fixed once; after a release only the bitmaps are made again.
    if (module->laid_out)
      rsc_fix_tree_images(trees[0], object_count);
    else
      rsrc_fix_trees(trees, tree_count, object_count);
    module->laid_out = 1;
    module->trees = trees;
    module->object_count = static_cast<int16_t>(object_count);
  }
  return module->trees[index];
}

char *rsc_builtin_string(RSC_MODULE *module, int index, char **strings, int count) {
  if (index < 0 || index >= count) return nullptr;
  rsc_module_register(module);
  if (!module->strings) {
    module->strings = strings;
    module->string_count = static_cast<int16_t>(count);
  }
  return module->strings[index];
}

BITBLK *rsc_builtin_image(RSC_MODULE *module, int index, BITBLK **images, int count) {
  if (index < 0 || index >= count) return nullptr;
  rsc_module_register(module);
  if (!module->images) {
    for (int i = 0; i < count; i++) rsc_fix_bitmap(&images[i]->bi_pdata, images[i]->bi_wb * 8, images[i]->bi_hl, 1);
    module->images = images;
    module->image_count = static_cast<int16_t>(count);
  }
  return module->images[index];
}

void rsc_modules_release(void) {
  RSC_MODULE *m = rsc_module_list;
  rsc_module_list = nullptr;
  while (m) {
    RSC_MODULE *next = m->next;
    release_module(m);
    m = next;
  }
}
