// Real trees: every tree of every resource of the corpus draws in every look (the sanitizers
// watch), and an object found by point is one the walk draws and contains the point. A tree
// that fails is written as a PNG picture beside the build for the failure report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/corpus.h"
#include "common/recording_host.h"
#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/obj_spec.h"
#include "resource/doc.h"
#include "resource/rsc_read.h"
#include "resource/spec.h"
#include "tools/treepng/tree_render.h"

namespace {

const int LOOKS[] = {LOOK_NONE, LOOK_OWN,     LOOK_FLYDIAL, LOOK_MYDIAL, 4,  5,           LOOK_MAGICLIB, 7,
                     8,         LOOK_WINDOWS, LOOK_WDIALOG, LOOK_AES,    12, LOOK_SYSGEM, LOOK_OTHER};

std::string failure_picture(const RenderedTree &picture, const std::string &file, int tree, int look) {
  std::filesystem::path dir = std::filesystem::path(VARN_BINARY_DIR) / "treepng-failures";
  std::filesystem::create_directories(dir);
  std::string name = std::filesystem::path(file).stem().string() + "_" + std::to_string(tree) + "_look" +
                     std::to_string(look) + ".png";
  std::string path = (dir / name).string();
  picture.image.save(QString::fromStdString(path), "PNG");
  return path;
}

// Whether the walk draws the object: neither it nor an ancestor is hidden, and no ancestor is a
// kind whose children the walk does not visit (it draws their current choice instead).
bool drawn_by_walk(OBJECT *tree, int object) {
  if (tree[object].ob_flags & OF_HIDETREE) return false;
  for (int p = obj_parent(tree, static_cast<int16_t>(object)); p >= 0; p = obj_parent(tree, static_cast<int16_t>(p))) {
    if (tree[p].ob_flags & OF_HIDETREE) return false;
    int kind = obj_ext_kind_rt(&tree[p]);
    if (kind == EXT_RADIO_CYCLE || kind == EXT_POPUP || kind == EXT_LIST || kind == EXT_HOOK_LIST ||
        kind == EXT_MULTI_LIST)
      return false;
  }
  return true;
}

bool contains(OBJECT *tree, int object, int x, int y) {
  GRECT r;
  obj_rect(tree, static_cast<int16_t>(object), &r);
  return x >= r.g_x && x < r.g_x + r.g_w && y >= r.g_y && y < r.g_y + r.g_h;
}

// The look-1 rule hands out the object before a '_' marker character that was hit.
bool marker_before(OBJECT *tree, int count, int found, int x, int y) {
  if (found + 1 >= count) return false;
  const OBJECT &m = tree[found + 1];
  return m.ob_type == G_BOXCHAR && (m.ob_state & OS_WHITEBAK) && ((obj_spec(&m).index >> 24) & 0xFF) == '_' &&
         contains(tree, found + 1, x, y);
}

class CorpusDraw : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(tree_render_start()); }
};

TEST_P(CorpusDraw, EveryTreeDrawsInEveryLookAndFindsWhatItDraws) {
  RecordingHost host;
  host.log_notifications = false;
  RSC_DOC *doc = doc_new(GetParam().c_str(), "t");
  ASSERT_NE(doc, nullptr);
  if (rsc_load(doc, GetParam().c_str(), 0) != 1) {
    doc_free(doc, 1);
    GTEST_SKIP() << "the library does not load this file";
  }
  const struct {
    int16_t colours;
    int draw3d;
  } screens[] = {{32766, 3}, {16, 0}, {2, 0}};
  int index = 0, drawn = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind > ENTRY_DIALOG || !e->data.tree) continue;
    for (const auto &screen : screens) {
      tree_render_screen(screen.colours, screen.draw3d);
      for (int id : LOOKS) {
        // The flat screens are tried with the looks that draw their own kinds.
        if (screen.colours < 32766 && id != LOOK_OWN && id != LOOK_SYSGEM && id != LOOK_WDIALOG) continue;
        OBJLOOK look = look_current;
        look.look_id = id;
        look.language = 0;
        RenderedTree picture;
        ASSERT_TRUE(tree_render(e->data.tree, look, &picture)) << "tree " << index;
        ++drawn;
        OBJECT *tree = picture.tree;
        GRECT root;
        obj_rect(tree, 0, &root);
        for (int y = root.g_y - 4; y < root.g_y + root.g_h + 4; y += 7) {
          for (int x = root.g_x - 4; x < root.g_x + root.g_w + 4; x += 9) {
            OBJLOOK search = look;
            int found = obj_find(&search, tree, 0, 32, x, y);
            if (found < 0) continue;
            bool ok =
                found < picture.count && drawn_by_walk(tree, found) &&
                (contains(tree, found, x, y) || (id == LOOK_OWN && marker_before(tree, picture.count, found, x, y)));
            if (!ok) {
              ADD_FAILURE() << "tree " << index << " look " << id << ": object " << found << " found at " << x << ","
                            << y << " (" << failure_picture(picture, GetParam(), index, id) << ")";
              doc_free(doc, 1);
              return;
            }
          }
        }
      }
    }
    ++index;
  }
  tree_render_screen(32766, 3);
  doc_free(doc, 1);
  if (!drawn) GTEST_SKIP() << "a resource without trees";
}

std::vector<std::string> corpus_resources() {
  std::vector<std::string> files = corpus_files("rsc");
  if (files.empty()) files.push_back("(no corpus)");
  return files;
}

std::string test_name(const ::testing::TestParamInfo<std::string> &info) {
  std::string name = std::to_string(info.index) + "_" + std::filesystem::path(info.param).stem().string();
  for (char &c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusDraw, ::testing::ValuesIn(corpus_resources()), test_name);

}  // namespace
