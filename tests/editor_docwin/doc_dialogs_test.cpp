// The information dialogs and the dialogs of a document's outputs and extended types, run with
// clicks on the test kit: what Resource Information shows of a real file and at the limit of
// the short header, what Resource tree Information shows, and how Output files and Extended
// types change the defaults that new documents take.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "docwin_fixture.h"
#include "editor/app/doc_dialogs.h"
#include "editor/app/settings_file.h"
#include "editor/core/info_tree.h"
#include "editor/core/modules/info_module.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/settings.h"
#include "output/driver.h"
#include "platform/message.h"
#include "resource/rsc_build.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/mem.h"

namespace {

class DocDialogs : public DocwinTest {
 protected:
  void SetUp() override {
    DocwinTest::SetUp();
    settings = SETTINGS{};
    settings_apply();
    // The generators, as the program's start fills their slots: their outputs can be chosen.
    out_fill_drivers();
    open_world();
    answers().clear();
    alert_set_form_hook(answer);
  }
  void TearDown() override {
    settings = SETTINGS{};
    settings_apply();
    DocwinTest::TearDown();
  }
  // Alert answers in order; an alert without one fails the test.
  static std::deque<int> &answers() {
    static std::deque<int> queue;
    return queue;
  }
  static int answer(int, const char *text) {
    alerts().push_back(text);
    if (answers().empty()) {
      ADD_FAILURE() << "an alert without an answer: " << text;
      return 0;
    }
    int button = answers().front();
    answers().pop_front();
    return button;
  }
  static void click(OBJECT *tree, int object) {
    int16_t x, y;
    objc_offset(tree, static_cast<int16_t>(object), &x, &y);
    PF_POINT origin = {0, 0};
    pf_client_to_screen(dlgwin_top, &origin);
    kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
  }
  // The text after the label of a shown field ("Objects:   601" gives "601").
  static std::string value(OBJECT *tree, int object) { return obj_text_ptr(tree, object); }
};

// The counts of a file's header, read from its first 36 bytes (big-endian words).
struct FILE_HEADER {
  int objects, trees, tedinfos, iconblks, bitblks, images;
};
FILE_HEADER read_header(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[36] = {};
  in.read(reinterpret_cast<char *>(h), sizeof h);
  auto word = [&](int at) { return (h[at] << 8) | h[at + 1]; };
  return FILE_HEADER{word(20), word(22), word(24), word(26), word(28), word(32)};
}

TEST_F(DocDialogs, ResourceInformationShowsTheCountsOfTheFilesHeader) {
  for (const char *name : {"freemint+teradesk/rsc/en/desktop.rsc", "freemint+teradesk/icons.rsc"}) {
    DESK_GROUP *icon = load(name);
    ASSERT_NE(icon, nullptr);
    FILE_HEADER header = read_header(corpus_dir() + "/" + name);
    std::vector<std::string> shown;
    kit_later([&] {
      OBJECT *tree = info_module_tree(RESOURCE_INFO);
      for (int object : {RI_OBJECTS, RI_TREES, RI_TEDINFOS, RI_ICONBLKS, RI_BITBLKS, RI_IMAGES})
        shown.push_back(value(tree, object));
      EXPECT_STREQ(obj_text_ptr(tree, RI_NAME), doc_of(icon)->title);
      click(tree, RI_OK);
    });
    EXPECT_EQ(resource_info_dialog(doc_of(icon)), 1);
    std::vector<std::string> expected = {std::to_string(header.objects),  std::to_string(header.trees),
                                         std::to_string(header.tedinfos), std::to_string(header.iconblks),
                                         std::to_string(header.bitblks),  std::to_string(header.images)};
    EXPECT_EQ(shown, expected) << name;
  }
}

// The short header holds a total up to 65570 bytes: there "Remaining" is 0; one step more takes
// the long header, and "Remaining" is hidden.
TEST_F(DocDialogs, RemainingIsZeroAtTheShortHeadersLimitAndHiddenBeyondIt) {
  const int64_t limit = RSC_SHORT_HEADER_MAX_TOTAL;
  for (int64_t total : {limit - 100, limit, limit + 2}) {
    RSC_DOC *doc = doc_new(nullptr, "LIMIT");
    ASSERT_NE(doc, nullptr);
    doc->loaded = 1;
    RSC_ENTRY *entry = doc_add_entry(doc, ENTRY_STRING, "TEXT", nullptr, 1, 0);
    ASSERT_NE(entry, nullptr);
    // A string as long as the total asks: measure one, then make it longer by the difference.
    RSHDR32 header = {};
    RSC_SIZES sizes = {};
    entry->data.text = static_cast<char *>(mem_calloc(2));
    entry->data.text[0] = 'x';
    rsc_measure(doc, nullptr, &header, &sizes);
    int64_t length = 1 + (total - sizes.total);
    mem_free(entry->data.text);
    entry->data.text = static_cast<char *>(mem_calloc(static_cast<int32_t>(length + 1)));
    std::memset(entry->data.text, 'x', static_cast<size_t>(length));
    rsc_measure(doc, nullptr, &header, &sizes);
    ASSERT_EQ(sizes.total, total);
    std::string remaining;
    bool hidden = false;
    kit_later([&] {
      OBJECT *tree = info_module_tree(RESOURCE_INFO);
      hidden = (tree[RI_REMAINING].ob_flags & OF_HIDETREE) != 0;
      remaining = value(tree, RI_REMAINING);
      click(tree, RI_OK);
    });
    resource_info_dialog(doc);
    if (total <= RSC_SHORT_HEADER_MAX_TOTAL) {
      EXPECT_FALSE(hidden) << total;
      EXPECT_EQ(remaining, std::to_string(RSC_SHORT_HEADER_MAX_TOTAL - total));
    } else {
      EXPECT_TRUE(hidden) << total;
    }
    doc_free(doc, 1);
  }
}

// The measuring leaves what the document keeps alone: a palette that no colour icon carries
// stays, although a file could not hold it.
TEST_F(DocDialogs, ShowingTheInformationKeepsTheDocumentsPalette) {
  DESK_GROUP *icon = load("freemint+teradesk/rsc/en/desktop.rsc");
  ASSERT_NE(icon, nullptr);
  RSC_DOC *doc = doc_of(icon);
  uint8_t rgb[256 * 3] = {};
  rgb[3] = 0xFF;
  ASSERT_TRUE(doc_set_palette(doc, rgb, nullptr));
  ASSERT_TRUE(doc_has_palette(doc));
  kit_later([] { click(info_module_tree(RESOURCE_INFO), RI_OK); });
  resource_info_dialog(doc);
  EXPECT_TRUE(doc_has_palette(doc));
}

TEST_F(DocDialogs, TreeInformationShowsOneEntryAndNothingForAHelpSet) {
  DESK_GROUP *icon = load("freemint+teradesk/rsc/en/desktop.rsc");
  ASSERT_NE(icon, nullptr);
  RSC_DOC *doc = doc_of(icon);
  RSC_ENTRY *tree_entry = nullptr;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring && !tree_entry; e = e->next)
    if (e->kind == ENTRY_DIALOG) tree_entry = e;
  ASSERT_NE(tree_entry, nullptr);
  int objects = tree_renumber(tree_entry->data.tree, 0);
  std::string shown, name;
  kit_later([&] {
    OBJECT *tree = info_module_tree(TREE_INFO);
    shown = value(tree, TI_OBJECTS);
    name = obj_text_ptr(tree, TI_NAME);
    click(tree, TI_OK);
  });
  info_tree_dialog(tree_entry, doc);
  EXPECT_EQ(shown, std::to_string(objects));
  EXPECT_EQ(name, tree_entry->name);
  // A BubbleGEM set is no part of the RSC file: no dialog (one would starve the test).
  RSC_ENTRY *help = doc_add_entry(doc, ENTRY_BGH_MORE, "HELP", nullptr, 1, 0);
  ASSERT_NE(help, nullptr);
  info_tree_dialog(help, doc);
  EXPECT_EQ(dlgwin_depth, 0);
}

// The defaults of new documents: the outputs and the extended types chosen without a document.
TEST_F(DocDialogs, WithoutADocumentTheDialogsChangeTheDefaultsNewDocumentsTake) {
  kit_later([] { click(info_module_tree(OUTPUT_FILES), OF_CHEADER); });
  kit_later([] { click(info_module_tree(OUTPUT_FILES), OF_XML); });
  kit_later([] { click(info_module_tree(OUTPUT_FILES), OF_OK); });
  EXPECT_EQ(output_files_dialog(nullptr), 1);
  EXPECT_EQ(settings.flags & OUT_CHEADER, 0u);
  EXPECT_EQ(settings.flags2 & OUT2_XML, OUT2_XML);
  kit_later([] { click(info_module_tree(EXT_TYPES), ET_FLYDIAL); });
  kit_later([] { click(info_module_tree(EXT_TYPES), ET_OK); });
  EXPECT_EQ(ext_types_dialog(nullptr), 1);
  EXPECT_EQ(settings.extended, LOOK_FLYDIAL);
  RSC_DOC *fresh = doc_new(nullptr, "NEW");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->out_flags & OUT_CHEADER, 0u);
  EXPECT_EQ(fresh->out_flags2 & OUT2_XML, OUT2_XML);
  EXPECT_EQ(fresh->ext_dialect, LOOK_FLYDIAL);
  doc_free(fresh, 1);
}

// The C sources and the assembler outputs are pairs of which one may be on; RSC or RSX is
// always on.
TEST_F(DocDialogs, OutputPairsKeepTheFormClickedLastAndRscComesBack) {
  struct CASE {
    const char *what;
    uint32_t flags;
    std::vector<int> clicks;
    uint32_t on, off;
    std::vector<int> shown_unselected;
  } cases[] = {
      {"both C sources clicked: the last stays",
       OUT_VNF | OUT_RSC,
       {OF_CSOURCE1, OF_CSOURCE2},
       OUT_CSOURCE2,
       OUT_CSOURCE1,
       {}},
      {"the assembler pair", OUT_VNF | OUT_RSC | OUT_ASOURCE, {OF_ASSEMBLER}, OUT_ASS, OUT_ASOURCE, {}},
      {"RSC switched off comes back", OUT_VNF | OUT_RSC, {OF_RSC}, OUT_RSC, 0, {}},
      {"both C sources at opening show neither",
       OUT_VNF | OUT_RSC | OUT_CSOURCE1 | OUT_CSOURCE2,
       {},
       0,
       0,
       {OF_CSOURCE1, OF_CSOURCE2}},
  };
  for (const CASE &c : cases) {
    settings.flags = c.flags;
    bool unselected = true;
    for (int object : c.clicks) kit_later([object] { click(info_module_tree(OUTPUT_FILES), object); });
    kit_later([&] {
      OBJECT *tree = info_module_tree(OUTPUT_FILES);
      for (int object : c.shown_unselected) unselected &= !(tree[object].ob_state & OS_SELECTED);
      click(tree, OF_OK);
    });
    output_files_dialog(nullptr);
    EXPECT_EQ(settings.flags & c.on, c.on) << c.what;
    EXPECT_EQ(settings.flags & c.off, 0u) << c.what;
    EXPECT_TRUE(unselected) << c.what;
  }
}

// Without any definition file the names would be lost: OK asks, "No" goes on with the dialog.
TEST_F(DocDialogs, OkWithoutADefinitionFileAsksAndNoReturnsToTheDialog) {
  settings.flags = OUT_VNF | OUT_RSC | OUT_CHEADER;
  kit_later([] { click(info_module_tree(OUTPUT_FILES), OF_VNF); });
  kit_later([] {
    answers() = {1};  // No
    click(info_module_tree(OUTPUT_FILES), OF_OK);
  });
  kit_later([] {
    EXPECT_EQ(dlgwin_depth, 1) << "the dialog goes on";
    answers() = {2};  // Yes
    click(info_module_tree(OUTPUT_FILES), OF_OK);
  });
  output_files_dialog(nullptr);
  ASSERT_EQ(alerts().size(), 2u);
  EXPECT_NE(alerts()[0].find("lose your"), std::string::npos) << alerts()[0];
  EXPECT_EQ(settings.flags & OUT_VNF, 0u);
}

}  // namespace
