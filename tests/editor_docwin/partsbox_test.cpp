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
#include "editor/trees/modules/alertedit_module.h"
#include "gem/objects/obj_find.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_close.h"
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
    partsbox_drop_part(box, c.part, on_window.x, on_window.y);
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
  partsbox_drop_part(box, TREES_ALERT, on_box.x, on_box.y);
  EXPECT_TRUE(alerts().empty());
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
