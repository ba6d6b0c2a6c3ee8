// The layout of every compiled-in tree: no two shown siblings that carry a text share pixels,
// so no text is drawn over another one. Objects that stand in for each other at the same
// place (one of them hidden) pass, as the user sees only one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "docwin_fixture.h"
#include "editor/app/modules/docwin_module.h"
#include "editor/app/modules/host_module.h"
#include "editor/app/modules/main_module.h"
#include "editor/app/modules/namerule_module.h"
#include "editor/app/modules/parts_module.h"
#include "editor/app/modules/settings_module.h"
#include "editor/core/modules/info_module.h"
#include "editor/core/modules/options_module.h"
#include "gem/desktop/modules/bg_module.h"
#include "gem/desktop/modules/desk_module.h"
#include "gem/desktop/modules/tb_custom_module.h"
#include "gem/dialog/modules/char_table_module.h"
#include "gem/objects/modules/alert_module.h"
#include "gem/objects/obj_text.h"

namespace {

using ModuleLayout = DocwinTest;

bool shown_with_text(OBJECT *tree, int object) {
  if (tree[object].ob_flags & OF_HIDETREE) return false;
  const char *label = obj_label_ptr(tree, object);
  return label && label[0];
}

bool overlap(const OBJECT &a, const OBJECT &b) {
  return a.ob_x < b.ob_x + b.ob_width && b.ob_x < a.ob_x + a.ob_width && a.ob_y < b.ob_y + b.ob_height &&
         b.ob_y < a.ob_y + a.ob_height;
}

// Every pair of overlapping shown siblings with texts below object parent, as "a/b" numbers.
void find_overlaps(OBJECT *tree, int parent, std::vector<std::string> *found) {
  std::vector<int> children;
  for (int child = tree[parent].ob_head; child >= 0 && child != parent; child = tree[child].ob_next)
    children.push_back(child);
  for (size_t i = 0; i < children.size(); i++) {
    find_overlaps(tree, children[i], found);
    for (size_t j = i + 1; j < children.size(); j++)
      if (shown_with_text(tree, children[i]) && shown_with_text(tree, children[j]) &&
          overlap(tree[children[i]], tree[children[j]]))
        found->push_back(std::to_string(children[i]) + "/" + std::to_string(children[j]));
  }
}

TEST_F(ModuleLayout, NoShownTextsOfSiblingsOverlap) {
  struct Module {
    const char *name;
    OBJECT *(*tree)(int);
  } modules[] = {
      {"docwin", docwin_module_tree},         {"host", host_module_tree},         {"main", main_module_tree},
      {"namerule", namerule_module_tree},     {"parts", parts_module_tree},       {"options", options_module_tree},
      {"alert", alert_module_tree},           {"desk", desk_module_tree},         {"tb_custom", tb_custom_module_tree},
      {"char_table", char_table_module_tree}, {"settings", settings_module_tree}, {"bg", bg_module_tree}};
  for (const Module &m : modules) {
    int index = 0;
    for (; OBJECT *tree = m.tree(index); index++) {
      std::vector<std::string> found;
      find_overlaps(tree, 0, &found);
      std::string list;
      for (const std::string &pair : found) list += " " + pair;
      EXPECT_TRUE(found.empty()) << m.name << " tree " << index << ":" << list;
    }
    EXPECT_GT(index, 0) << m.name;
  }
}

}  // namespace

namespace {

// The rectangle of an icon's mask: the pixels that belong to its picture.
GRECT mask_box(const ICONBLK &icon) {
  int words = (icon.ib_wicon + 15) / 16, left = icon.ib_wicon, top = icon.ib_hicon, right = -1, bottom = -1;
  for (int y = 0; y < icon.ib_hicon; y++)
    for (int x = 0; x < icon.ib_wicon; x++)
      if (icon.ib_pmask[y * words * 2 + x / 8] & (0x80 >> (x % 8))) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  return GRECT{(int16_t)left, (int16_t)top, (int16_t)(right - left + 1), (int16_t)(bottom - top + 1)};
}

}  // namespace

// An icon that shows a letter (the drives' letter) shows it inside its picture, clear of the
// picture's frame (the letter's cell of 6 by 8 pixels).
TEST_F(ModuleLayout, AnIconsLetterStandsInsideItsPicture) {
  OBJECT *icons = main_module_tree(MAIN_ICONS);
  const ICONBLK &drive = *icons[MI_DRIVE].ob_spec.iconblk;
  GRECT face = mask_box(drive);
  EXPECT_GT(drive.ib_xchar, face.g_x) << "right of the picture's left edge";
  EXPECT_GT(drive.ib_ychar, face.g_y) << "below the picture's top";
  EXPECT_LT(drive.ib_xchar + 6, face.g_x + face.g_w);
  EXPECT_LT(drive.ib_ychar + 8, face.g_y + face.g_h);
}
