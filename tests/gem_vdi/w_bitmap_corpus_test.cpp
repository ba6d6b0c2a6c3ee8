// Saving after images were fixed: every image of a real resource fixed into platform bitmaps
// and released again, and every colour icon drawn with its images fixed for the drawing, leave
// the RSC file it saves byte for byte as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/corpus.h"
#include "common/recording_host.h"
#include "common/rsc_fixture.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/w_bitmap.h"
#include "gem/vdi/w_draw.h"
#include "gem_vdi/ws_canvas.h"
#include "resource/doc.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"
#include "resource/tree_walk.h"

namespace {

// One image pointer of the document with the size it is fixed with.
struct Slot {
  // Address of the pointer inside the document's own structure, not a copy of it: fixing swaps the
  // pointer in place, so the structure has to stay where it is while the list is in use.
  uint8_t **slot;
  int width, height, planes;
};

void icon_slots(ICONBLK *ib, std::vector<Slot> &out) {
  out.push_back({&ib->ib_pmask, ib->ib_wicon, ib->ib_hicon, 1});
  out.push_back({&ib->ib_pdata, ib->ib_wicon, ib->ib_hicon, 1});
}

std::vector<Slot> slots_of(RSC_DOC *doc) {
  std::vector<Slot> out;
  // The ring is circular and its head inside the document carries no entry, so the walk ends on
  // coming back to the head; an empty ring gives no slots.
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind <= ENTRY_DIALOG) {
      tree_walk(e->data.tree, false, [&](OBJ_NODE *node, int) {
        // An indirect object's spec is not itself the address of an image structure, so it must be
        // left out before the spec is read by type.
        if (node->ob_flags & OF_INDIRECT) return true;
        switch (node->type) {
          case G_IMAGE: {
            BITBLK *bb = node->spec.bitblk;
            // The width is kept in bytes: 4 bytes make 32 pixels.
            if (bb) out.push_back({&bb->bi_pdata, bb->bi_wb * 8, bb->bi_hl, 1});
            break;
          }
          case G_ICON:
            if (node->spec.iconblk) icon_slots(node->spec.iconblk, out);
            break;
          case G_CICON: {
            CICONBLK *cb = node->spec.ciconblk;
            if (!cb) break;
            icon_slots(&cb->monoblk, out);
            // Each record of the list brings its own plane count for the colour data, while both
            // masks have one plane. The selected forms may be null; they are listed all the same
            // and passed over when fixing.
            for (CICON *c = cb->mainlist; c; c = c->next_res) {
              const int w = cb->monoblk.ib_wicon, h = cb->monoblk.ib_hicon;
              out.push_back({&c->col_data, w, h, c->num_planes});
              out.push_back({&c->col_mask, w, h, 1});
              out.push_back({&c->sel_data, w, h, c->num_planes});
              out.push_back({&c->sel_mask, w, h, 1});
            }
            break;
          }
        }
        return true;
      });
    } else if ((e->kind == ENTRY_IMAGE || e->kind == ENTRY_MOUSE) && e->data.image) {
      BITBLK *bb = e->data.image;
      out.push_back({&bb->bi_pdata, bb->bi_wb * 8, bb->bi_hl, 1});
    }
  }
  return out;
}

// Loads the corpus file of the test and keeps the bytes it saves before anything is fixed.
class SaveWhileFixed : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    host.log_notifications = false;
    doc = doc_new(GetParam().c_str(), "t");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(rsc_load(doc, GetParam().c_str(), 0), 1) << host.log();
    before = fx_image(doc);
    // Two saves that both came out empty would compare equal, so an empty first image has to stop
    // the test.
    ASSERT_FALSE(before.empty());
  }
  void TearDown() override { doc_free(doc, 1); }
  RecordingHost host;
  RSC_DOC *doc = nullptr;
  std::vector<uint8_t> before;
};

TEST_P(SaveWhileFixed, ImagesFixedAndReleasedSaveTheSameBytes) {
  std::vector<Slot> image_slots = slots_of(doc);
  std::vector<uint8_t *> originals;
  int images = 0, fixed = 0;
  for (Slot &s : image_slots) {
    // Stored before the null check, so that entry i here belongs to slot i in the comparison after
    // the releases.
    originals.push_back(*s.slot);
    if (!*s.slot) continue;
    ++images;
    if (W_Fix_Bitmap(s.slot, s.width, s.height, s.planes)) ++fixed;
  }
  EXPECT_EQ(fixed, images) << "every image of the file can be fixed";
  for (Slot &s : image_slots)
    if (W_Fixed_Block(*s.slot)) W_Release_Bitmap(s.slot, s.width, s.height, s.planes);
  // The pointers are compared one by one ahead of the second save, so a failure names the slot and
  // not just the file.
  for (size_t i = 0; i < image_slots.size(); ++i) EXPECT_EQ(*image_slots[i].slot, originals[i]) << "slot " << i;

  std::vector<uint8_t> after = fx_image(doc);
  EXPECT_TRUE(before == after) << GetParam() << ": " << fixed << " images fixed changed the saved file";
}

TEST_P(SaveWhileFixed, ColourIconsDrawnWithTheirImagesFixedSaveTheSameBytes) {
  vdi_init_patterns();
  WsCanvas canvas(64, 64);
  int drawn = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind > ENTRY_DIALOG) continue;
    tree_walk(e->data.tree, false, [&](OBJ_NODE *node, int) {
      // The order matters: the type and the indirect flag are tested before the spec is read as a
      // colour icon.
      if (node->type != G_CICON || (node->ob_flags & OF_INDIRECT) || !node->spec.ciconblk) return true;
      const ICONBLK &ib = node->spec.ciconblk->monoblk;
      for (CICON *c = node->spec.ciconblk->mainlist; c; c = c->next_res) {
        // Each record is drawn plain and selected, with the last argument asking for its images to
        // be fixed just for the call. The width is rounded up to whole words: 20 pixels become (20
        // + 15) / 16 * 16 = 32.
        for (int selected = 0; selected < 2; ++selected)
          W_Draw_Cicon(&canvas.ws, 0, 0, (ib.ib_wicon + 15) / 16 * 16, ib.ib_hicon, c, 1, 0, selected, 1);
        // Counts resolution records, not icons, and serves the message alone; a file without
        // colour icons passes with 0.
        ++drawn;
      }
      return true;
    });
  }
  vdi_release_patterns();
  std::vector<uint8_t> after = fx_image(doc);
  EXPECT_TRUE(before == after) << GetParam() << ": drawing " << drawn << " colour icons changed the saved file";
}

// gtest wants unique names of letters, digits and underscores, which a path is not, so the name is
// made from the index and the path.
std::string test_name(const ::testing::TestParamInfo<std::string> &info) {
  return corpus_test_name(static_cast<int>(info.index), info.param);
}

INSTANTIATE_TEST_SUITE_P(Corpus, SaveWhileFixed, ::testing::ValuesIn(corpus_files("rsc")), test_name);

}  // namespace
