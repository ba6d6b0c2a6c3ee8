// The document palette and the parts boxes: the palette's layout and the template image of new
// free images, one box of a kind, the titles, and the companion resource "va_dialg.rsc": a
// sound file gives the dialog parts, a missing or damaged one leaves the built-in parts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "common/rsc_fixture.h"
#include "common/temp_dir.h"
#include "docwin_fixture.h"
#include "editor/app/modules/docwin_module.h"
#include "editor/app/modules/parts_module.h"
#include "editor/core/winpos.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/menu_shape.h"
#include "editor/trees/menuwin.h"
#include "editor/trees/modules/alertedit_module.h"
#include "editor/trees/treewin.h"
#include "gem/objects/obj_find.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_close.h"
#include "gem/window/win_rect.h"
#include "platform/window_pos.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/path.h"

namespace {

class PartsBoxes : public DocwinTest {};

TEST_F(PartsBoxes, ThePaletteKeepsItsLabelBelowTheImageAndACopyOfThePicture) {
  OBJECT *palette = doc_palette_tree();
  ASSERT_NE(palette, nullptr);
  const OBJECT &image = palette[PALETTE_IMAGE];
  EXPECT_EQ(palette[PALETTE_IMAGE_LABEL].ob_y, image.ob_y + image.ob_height);
  BITBLK *copy = doc_template_image();
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->bi_wb, 4);
  ASSERT_EQ(copy->bi_hl, 24);
  // The picture's frame: its first row is all set, the next ones only at both ends.
  const uint8_t *bits = reinterpret_cast<const uint8_t *>(copy->bi_pdata);
  EXPECT_EQ(bits[0], 0xFF);
  EXPECT_EQ(bits[3], 0xFF);
  EXPECT_EQ(bits[4], 0x80);
  EXPECT_EQ(bits[7], 0x01);
  EXPECT_NE(copy->bi_pdata, image.ob_spec.bitblk->bi_pdata) << "a copy of its own";
  const ICONBLK *first = palette[PALETTE_DIALOG].ob_spec.iconblk;
  GRECT extent;
  obj_extent(palette, PALETTE_DIALOG, &extent);
  EXPECT_EQ(palette[0].ob_height, 2 * first->ib_yicon + extent.g_h);
}

TEST_F(PartsBoxes, OpeningABoxTwiceTopsTheOneThereAndTheTitleLosesItsDots) {
  open_world();
  WINDOW_RECORD *first = partsbox_dialog_open();
  ASSERT_NE(first, nullptr);
  WINDOW_RECORD *again = partsbox_dialog_open();
  EXPECT_EQ(again, first);
  int open = 0;
  for (WINDOW_RECORD *record = win_list; record; record = record->next)
    if (record->id == PARTSBOX_DIALOG && record->open_count > 0) ++open;
  EXPECT_EQ(open, 1);
  EXPECT_STREQ(first->title, "Objects");
  WINDOW_RECORD *trees = partsbox_trees_open();
  ASSERT_NE(trees, nullptr);
  EXPECT_NE(trees, first);
  EXPECT_STREQ(trees->title, "Trees");
  EXPECT_EQ(trees->tool_place, 3) << "the parts fill the work area";
  // The label sits at the foot of the image.
  OBJECT *tree = trees->tool_tree;
  EXPECT_EQ(tree[TREES_IMAGE_LABEL].ob_y, tree[TREES_IMAGE].ob_height - tree[TREES_IMAGE_LABEL].ob_height);
  // A part dragged onto its own box or another box of that kind does nothing.
  EXPECT_EQ(trees->callbacks.wc_drop(trees, 1, trees, -1), -1);
  EXPECT_EQ(first->callbacks.wc_drop(trees, 1, first, -1), 0);
}

// Parts of the Trees box dropped on a document window make entries of their kind: an alert opens
// its editor, a dialog the entry dialog; a part dropped on its own box does nothing.
TEST_F(PartsBoxes, PartsOfTheTreesBoxDroppedOnADocumentWindowMakeEntries) {
  open_world();
  settings.dialwind = 1;
  DESK_GROUP *group = load("emutos+emutos/desk/desktop.rsc");
  WINDOW_RECORD *window = docwin_open(group);
  ASSERT_NE(window, nullptr);
  WINDOW_RECORD *box = partsbox_trees_open();
  ASSERT_NE(box, nullptr);
  kit_dispatch_pending();
  // The box opens over the window, cascaded: the window's left edge stays free.
  GRECT work = window->ws->draw_rect;
  PF_POINT on_window = work_point(window, work.g_x + 6, work.g_y + 200);
  int16_t x = 0, y = 0;
  ASSERT_EQ(win_find(on_window.x, on_window.y, &x, &y), window);
  struct CASE {
    int part;
    OBJECT *tree;
  } cases[] = {{TREES_ALERT, alertedit_module_tree(ALERT_EDITOR)},
               {TREES_DIALOG, docwin_module_tree(NAME_TYPE_DIALOG)}};
  for (const CASE &c : cases) {
    alerts().clear();
    partsbox_drop_part(box, c.part, on_window.x, on_window.y, on_window.x, on_window.y);
    EXPECT_TRUE(alerts().empty());
    WINDOW_RECORD *dialog = nullptr;
    for (WINDOW_RECORD *record = win_list; record; record = record->next)
      if (record->id == WIN_ID_DIALOG && record->open_count > 0) dialog = record;
    ASSERT_NE(dialog, nullptr) << "the dialog of a new entry of part " << c.part;
    EXPECT_EQ(dlg_of_window(dialog)->tree, c.tree);
    win_close(dialog, 0);
  }

  GRECT parts = box->ws->draw_rect;
  PF_POINT on_box = work_point(box, parts.g_x + 20, parts.g_y + 10);
  alerts().clear();
  partsbox_drop_part(box, TREES_ALERT, on_box.x, on_box.y, on_box.x, on_box.y);
  EXPECT_TRUE(alerts().empty());
}

// A part of the Objects box dragged onto a tree editor goes into the tree as a new object where
// the outline's corner was; the box keeps its part.
TEST_F(PartsBoxes, APartOfTheObjectsBoxDroppedOnATreeWindowIsANewObject) {
  open_world();
  settings.editobjs = 0;
  settings.asicons[win_kind_slot(WINDOW_KIND_TREE)] = 1;
  DESK_GROUP *group = load("emutos+emutos/desk/desktop.rsc");
  RSC_DOC *doc = doc_of(group);
  RSC_ENTRY *dialog = nullptr;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (e->kind == ENTRY_DIALOG && e->data.tree && !dialog) dialog = e;
  ASSERT_NE(dialog, nullptr);
  WINDOW_RECORD *window = treewin_open(nullptr, dialog);
  ASSERT_NE(window, nullptr);
  WINDOW_RECORD *box = partsbox_dialog_open();
  ASSERT_NE(box, nullptr);
  kit_dispatch_pending();
  // The box stands over the window's right side; its left side takes the drop.
  OBJ_NODE *root = dialog->data.tree;
  int before = tree_renumber(root, 0);
  PF_POINT corner = work_point(window, window->ws->draw_rect.g_x + 8, window->ws->draw_rect.g_y + 16);
  int16_t x = 0, y = 0;
  ASSERT_EQ(win_find(corner.x + 2, corner.y + 2, &x, &y), window);
  OBJECT *parts = box->tool_tree;
  int part = parts[0].ob_head;
  ASSERT_GT(part, 0);
  alerts().clear();
  partsbox_drop_part(box, part, corner.x + 2, corner.y + 2, corner.x, corner.y);
  EXPECT_TRUE(alerts().empty()) << (alerts().empty() ? "" : alerts()[0]);
  EXPECT_EQ(tree_renumber(root, 0), before + obj_count(parts, static_cast<int16_t>(part))) << "the part's objects";
  EXPECT_EQ(root->child->prev->type, parts[part].ob_type & 0xFF);
  EXPECT_TRUE(doc->modified);
}

// The parts of the menu's Objects box dropped on a menu window: an entry goes behind the entry of
// the open box it lands on, a title onto the bar gets a box of its own.
TEST_F(PartsBoxes, PartsOfTheMenuObjectsBoxDroppedOnAMenuWindowAreNewMenuObjects) {
  open_world();
  settings.asicons[win_kind_slot(WINDOW_KIND_MENU)] = 1;
  DESK_GROUP *group = load("freemint+smurf/src/rsc/smurf/english.rsc");
  RSC_DOC *doc = doc_of(group);
  RSC_ENTRY *menu = nullptr;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (e->kind == ENTRY_MENU && !menu) menu = e;
  ASSERT_NE(menu, nullptr);
  WINDOW_RECORD *window = menuwin_open(nullptr, menu);
  ASSERT_NE(window, nullptr);
  WINDOW_RECORD *box = partsbox_menu_open();
  ASSERT_NE(box, nullptr);
  // The box beside the menu window, which would cover its bar where it opens.
  pf_move_window(box->ws->window, 800, 500, 200, 120, 1);
  kit_dispatch_pending();
  MENU_SHAPE shape;
  ASSERT_TRUE(menu_shape(menu->data.tree, &shape));
  OBJ_NODE *file = shape.title_line->child->next;
  menuwin_open_title(window, file);
  OBJ_NODE *file_box = menuwin_opened(menu).box;
  OBJ_NODE *first = file_box->child;
  int x, y;
  ed_obj_screen_pos(window, first, &x, &y);
  PF_POINT corner = work_point(window, x + 2, y + 2);
  int16_t wx = 0, wy = 0;
  ASSERT_EQ(win_find(corner.x + 4, corner.y + 4, &wx, &wy), window) << "the parts box covers the menu";
  alerts().clear();
  partsbox_drop_part(box, MPARTS_ENTRY, corner.x + 4, corner.y + 4, corner.x, corner.y);
  EXPECT_TRUE(alerts().empty()) << (alerts().empty() ? "" : alerts()[0]);
  ASSERT_NE(first->next, file_box->child);
  EXPECT_NE(std::string(first->next->spec.free_string).find("Entry"), std::string::npos)
      << "behind the entry it landed on";
  EXPECT_TRUE(doc->modified);

  OBJ_NODE *last = shape.title_line->child->prev;
  ed_obj_screen_pos(window, last, &x, &y);
  PF_POINT on_bar = work_point(window, x + last->ob_width + 4, y + 2);
  partsbox_drop_part(box, MPARTS_TITLE, on_bar.x + 4, on_bar.y + 4, on_bar.x, on_bar.y);
  ASSERT_NE(shape.title_line->child->prev, last) << "a new last title";
  EXPECT_EQ(std::string(shape.title_line->child->prev->spec.free_string), " Title") << "in the interface's language";
  EXPECT_EQ(menuwin_opened(menu).title, shape.title_line->child->prev) << "its box opens";
  EXPECT_EQ(menuwin_opened(menu).box, shape.area->child->prev);
  win_close(box, 1);
  win_close(window, 1);
}

// The companion resource is looked for in the folder that was current at start.
class Companion : public PartsBoxes {
 protected:
  void SetUp() override {
    PartsBoxes::SetUp();
    ASSERT_TRUE(folder.made());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd = cwd;
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    dos_getcwd(nullptr);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(old_cwd.c_str()), 0);
    dos_getcwd(nullptr);
    PartsBoxes::TearDown();
  }
  TempDir folder{"varn_companion_"};
  std::string old_cwd;
};

RscFixture one_tree_fixture() {
  RscFixture fixture;
  FxTree tree;
  tree.objects.push_back(fx_object(G_BOX, 0, 0, 20, 6));
  tree.objects.push_back(fx_string_object(G_STRING, "Own part"));
  tree.objects.push_back(fx_string_object(G_BUTTON, "Knopf"));
  fx_link(tree, {-1, 0, 0});
  fixture.trees.push_back(tree);
  return fixture;
}

TEST_F(Companion, ASoundFileGivesTheDialogParts) {
  rsc_fixture_write(one_tree_fixture(), folder.at("va_dialg.rsc"));
  OBJECT *tree = partsbox_dialog_tree();
  ASSERT_NE(tree, nullptr);
  EXPECT_NE(tree, parts_module_tree(PARTS_DIALOG));
  EXPECT_EQ(tree[1].ob_type & 0xFF, G_STRING);
  EXPECT_STREQ(tree[1].ob_spec.free_string, "Own part");
  EXPECT_EQ(companion_rsc_free(), 1);
}

TEST_F(Companion, AMissingOrDamagedFileLeavesTheBuiltInPartsWithoutAnAlert) {
  struct CASE {
    const char *what;
    int cut;  // bytes of the sound file to keep; -1 no file
    bool garbage_offsets;
  } cases[] = {{"no file", -1, false}, {"cut short", 30, false}, {"offsets past the end", 0, true}};
  for (const CASE &c : cases) {
    std::string path = folder.at("va_dialg.rsc");
    std::remove(path.c_str());
    if (c.cut >= 0) {
      std::vector<uint8_t> bytes = rsc_fixture_bytes(one_tree_fixture());
      if (c.garbage_offsets) {
        // The tree index and the objects beyond the file.
        for (size_t offset = 2; offset < 18; offset += 2) fx_put16(bytes, offset, 0xFFF0, FX_MOTOROLA);
      } else {
        bytes.resize(static_cast<size_t>(c.cut));
      }
      ASSERT_TRUE(fx_write_file(path, bytes));
    }
    alerts().clear();
    testing::internal::CaptureStdout();
    OBJECT *tree = partsbox_dialog_tree();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(tree, parts_module_tree(PARTS_DIALOG)) << c.what;
    EXPECT_TRUE(alerts().empty()) << c.what << ": " << (alerts().empty() ? "" : alerts()[0]);
    if (c.cut >= 0) {
      EXPECT_NE(log.find("va_dialg.rsc"), std::string::npos) << c.what << ": the refusal is logged\n" << log;
    }
    EXPECT_EQ(companion_rsc_free(), 0) << c.what;
  }
}

}  // namespace
