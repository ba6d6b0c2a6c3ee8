// Resource compare on documents built for each case: which differences each switch reports and
// in what order (a child before the next sibling, common entries after a count difference),
// what passes silently (other classes, sizes alone under Data), Abort and Show, a 30,000-deep
// tree, escaped names, the documents picked, the dialog's switches and the setting, and a
// document that went away while the dialog was open.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "docwin_fixture.h"
#include "editor/app/compare.h"
#include "editor/app/desk_icons.h"
#include "editor/app/doc_io.h"
#include "editor/app/modules/compare_module.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_close.h"
#include "resource/tree.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The alerts shown and the answers given (1 Continue when none is left).
std::vector<std::string> shown;
std::deque<int> answers;
int answer(int, const char *alert) {
  shown.push_back(alert);
  if (answers.empty()) return 1;
  int button = answers.front();
  answers.pop_front();
  return button;
}

// The first line of an alert's text: what differs.
std::string headline(const std::string &alert) {
  size_t start = alert.find("][") + 2;
  return alert.substr(start, alert.find('|', start) - start);
}

class Compare : public DocwinTest {
 protected:
  void SetUp() override {
    DocwinTest::SetUp();
    shown.clear();
    answers.clear();
    alert_set_form_hook(answer);
    settings.compare = 0;
    desk_icons_install();
  }
  void TearDown() override {
    while (desk.groups && desk_remove_icon(desk.groups, 1, 0)) {
    }
    for (RSC_DOC *doc : docs) doc_free(doc, 1);
    docs.clear();
    settings.compare = 0;
    DocwinTest::TearDown();
  }
  RSC_DOC *document(const char *title) {
    RSC_DOC *doc = doc_new(nullptr, title);
    doc->path[0] = 0;
    doc->loaded = 1;
    docs.push_back(doc);
    return doc;
  }
  static OBJ_NODE *node(int type, const char *name = "", int x = 0) {
    OBJ_NODE *n = obj_new();
    n->type = static_cast<uint8_t>(type);
    str_lcopy(n->name, sizeof n->name, name);
    n->ob_x = static_cast<int16_t>(x);
    n->ob_width = 80;
    n->ob_height = 16;
    return n;
  }
  static RSC_ENTRY *add_tree(RSC_DOC *doc, const char *name, OBJ_NODE *root, int kind = ENTRY_DIALOG) {
    return doc_add_entry(doc, kind, name, root, 1, 0);
  }
  static RSC_ENTRY *add_text(RSC_DOC *doc, int kind, const char *name, const char *text) {
    return doc_add_entry(doc, kind, name, str_dup(text), 1, 0);
  }
  // A free image of lines lines of 2 bytes, each byte `fill`.
  static RSC_ENTRY *add_image(RSC_DOC *doc, const char *name, int lines, uint8_t fill) {
    BITBLK *image = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
    image->bi_wb = 2;
    image->bi_hl = static_cast<int16_t>(lines);
    image->bi_color = 1;
    image->bi_pdata = static_cast<uint8_t *>(mem_alloc(2 * lines));
    std::memset(image->bi_pdata, fill, 2 * static_cast<size_t>(lines));
    return doc_add_entry(doc, ENTRY_IMAGE, name, image, 1, 0);
  }
  static std::vector<std::string> headlines() {
    std::vector<std::string> out;
    for (const std::string &alert : shown) out.push_back(headline(alert));
    return out;
  }
  // A resource icon of the desktop on a document of its own.
  DESK_GROUP *icon(const char *name, int x) {
    DESK_GROUP *group = desk_add_icon(0, DESK_DOCUMENT, x, 200, name, static_cast<const char *>(nullptr));
    if (group) resource_icon_doc(group)->loaded = 1;
    return group;
  }
  std::vector<RSC_DOC *> docs;
};

// The dialog shows each bit on its button and reads each button back as its bit.
TEST_F(Compare, EachSwitchShowsAndReadsItsOwnBit) {
  OBJECT *tree = compare_module_tree(CMP_DIALOG);
  ASSERT_NE(tree, nullptr);
  const int objects[16] = {15, 16, 17, 18, 19, 20, 4, 5, 6, 9, 10, 11, 12, 7, 8, 13};
  for (int bit = 0; bit < 16; ++bit) {
    CMP_RECORD record = {nullptr, nullptr, 1u << bit};
    DLG_STATE state{};
    dlg_state_init(&state, tree, 0, cmp_dialog_init, cmp_dialog_read);
    state.user = &record;
    cmp_dialog_init(&state);
    for (int other = 0; other < 16; ++other)
      EXPECT_EQ((tree[objects[other]].ob_state & OS_SELECTED) != 0, other == bit) << bit << " " << other;
    record.word = 0;
    cmp_dialog_read(&state);
    EXPECT_EQ(record.word, 1u << bit);
  }
}

// The texts as mended: message 6 has Show, no button text ends in a blank, the German 15 has no
// second cancel mark, and message 4 writes "height = " on both sides.
TEST_F(Compare, TheMessagesCarryTheirButtons) {
  LANG_PARTS parts;
  char *six = str_dup(compare_module_string(CMP_OBJECT_COUNT_DIFFERS));
  lang_split(&parts, six);
  EXPECT_NE(std::string(parts.part[0].text).find("][[Continue|:[Abort|[Show]"), std::string::npos);
  EXPECT_NE(std::string(parts.part[1].text).find("][[Weiter|:[Abbruch|[Zeigen]"), std::string::npos);
  mem_free(six);
  char *fifteen = str_dup(compare_module_string(CMP_OBJECT_DATA_DIFFERS));
  lang_split(&parts, fifteen);
  EXPECT_NE(std::string(parts.part[1].text).find("|[Zeigen]"), std::string::npos);
  mem_free(fifteen);
  std::string four = compare_module_string(CMP_SIZE_DIFFERS);
  EXPECT_EQ(four.find("height =%"), std::string::npos);
  for (int n = 0; n < 16; ++n) EXPECT_EQ(std::string(compare_module_string(n)).find(" |"), std::string::npos) << n;
}

TEST_F(Compare, WithEverySwitchOffNothingIsReported) {
  RSC_DOC *a = document("A"), *b = document("B");
  add_text(a, ENTRY_ALERT, "ONE", "[1][a][OK]");
  add_text(b, ENTRY_STRING, "TWO", "other");
  add_text(b, ENTRY_STRING, "THREE", "more");
  cmp_documents(a, b, 0);
  EXPECT_TRUE(shown.empty());
}

// After Continue on the count, the common leading entries are compared.
TEST_F(Compare, DifferentCountsStillCompareTheCommonEntries) {
  RSC_DOC *a = document("A"), *b = document("B");
  add_text(a, ENTRY_STRING, "S1", "same");
  add_text(a, ENTRY_STRING, "S2", "mine");
  add_text(a, ENTRY_STRING, "S3", "extra");
  add_text(b, ENTRY_STRING, "S1", "same");
  add_text(b, ENTRY_STRING, "S2", "yours");
  cmp_documents(a, b, CMP_ENTRY_COUNT | CMP_ENTRY_TEXT);
  EXPECT_EQ(headlines(), (std::vector<std::string>{"Tree count differs!", "Text differs!"}));
  EXPECT_NE(shown[0].find("resource A: 3 trees."), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("resource B, tree S2."), std::string::npos) << shown[1];
  // Abort on the count stops there.
  shown.clear();
  answers = {2};
  cmp_documents(a, b, CMP_ENTRY_COUNT | CMP_ENTRY_TEXT);
  EXPECT_EQ(shown.size(), 1u);
}

// A tree and an alert in the same place pass silently, whatever object switches are on.
TEST_F(Compare, ATreeAgainstAnAlertPassesSilently) {
  RSC_DOC *a = document("A"), *b = document("B");
  add_tree(a, "T", node(G_BOX));
  add_text(b, ENTRY_ALERT, "T", "[1][a][OK]");
  cmp_documents(a, b, 0xFFFF & ~CMP_ENTRY_KIND);
  EXPECT_TRUE(shown.empty());
  cmp_documents(a, b, CMP_ENTRY_KIND);
  EXPECT_EQ(headlines(), (std::vector<std::string>{"Tree types differ!"}));
}

// Images of 4 and 8 lines whose leading bytes agree: only the size switch reports them.
TEST_F(Compare, ImagesOfTwoSizesDifferOnlyInSize) {
  RSC_DOC *a = document("A"), *b = document("B");
  add_image(a, "IMG", 4, 0x5A);
  add_image(b, "IMG", 8, 0x5A);
  cmp_documents(a, b, CMP_IMAGE_DATA);
  EXPECT_TRUE(shown.empty()) << "the data agree over the smaller image";
  cmp_documents(a, b, CMP_IMAGE_SIZE | CMP_IMAGE_DATA);
  ASSERT_EQ(headlines(), (std::vector<std::string>{"Size differs!"}));
  EXPECT_NE(shown[0].find("width = 16, height = 4."), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("width = 16, height = 8."), std::string::npos) << shown[0];
  // Another byte is a data difference.
  shown.clear();
  b->ring.next->data.image->bi_pdata[3] = 0;
  cmp_documents(a, b, CMP_IMAGE_DATA);
  EXPECT_EQ(headlines(), (std::vector<std::string>{"Data differs!"}));
}

// The children of an object are compared before its next sibling.
TEST_F(Compare, AChildIsReportedBeforeTheNextSibling) {
  RSC_DOC *a = document("A"), *b = document("B");
  for (RSC_DOC *doc : {a, b}) {
    bool second = doc == b;
    OBJ_NODE *root = node(G_BOX);
    OBJ_NODE *first = obj_add_child(root, node(G_BOX, "FIRST"));
    obj_add_child(first, node(G_STRING, second ? "INNER_B" : "INNER_A"));
    obj_add_child(root, node(G_BUTTON, second ? "NEXT_B" : "NEXT_A"));
    add_tree(doc, "T", root);
  }
  cmp_documents(a, b, CMP_OBJECT_NAME);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("object #2 = INNER_A."), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("object #3 = NEXT_A."), std::string::npos) << shown[1];
}

// One object differs in each way a switch looks at: each switch reports its own difference.
TEST_F(Compare, EachObjectSwitchReportsItsDifference) {
  struct CASE {
    uint32_t bit;
    const char *headline;
    void (*change)(OBJ_NODE *);
  } cases[] = {
      {CMP_OBJECT_TYPE, "Object type differs!", [](OBJ_NODE *n) { n->type = G_TEXT, n->spec.tedinfo = nullptr; }},
      {CMP_OBJECT_POSITION, "Position differs!", [](OBJ_NODE *n) { n->ob_x = 5; }},
      {CMP_OBJECT_SIZE, "Object size differs!", [](OBJ_NODE *n) { n->ob_width = 7; }},
      {CMP_OBJECT_FLAGS, "Object flags differ!", [](OBJ_NODE *n) { n->ob_flags = OF_EXIT; }},
      {CMP_OBJECT_STATE, "Object states differ!", [](OBJ_NODE *n) { n->ob_state = OS_CROSSED; }},
      {CMP_OBJECT_DATA, "Object data differs!", [](OBJ_NODE *n) { n->spec.index = 0x11; }},
      {CMP_OBJECT_STRUCTURE, "Structure differs!", [](OBJ_NODE *n) { obj_add_child(n, node(G_BOX)); }},
  };
  for (const CASE &c : cases) {
    RSC_DOC *a = document("A"), *b = document("B");
    OBJ_NODE *changed = nullptr;
    for (RSC_DOC *doc : {a, b}) {
      OBJ_NODE *root = node(G_BOX);
      OBJ_NODE *box = obj_add_child(root, node(G_BOX, "BOX", 8));
      if (doc == b) changed = box;
      add_tree(doc, "T", root);
    }
    c.change(changed);
    shown.clear();
    cmp_documents(a, b, c.bit);
    EXPECT_EQ(headlines(), std::vector<std::string>{c.headline}) << c.headline;
    shown.clear();
    cmp_documents(a, b, 0xFFFF & ~c.bit & ~CMP_OBJECT_COUNT);
    for (const std::string &line : headlines()) EXPECT_NE(line, c.headline) << "only its switch reports it";
  }
}

// The picture inside an image object has a place and a size of its own.
TEST_F(Compare, AnImageObjectComparesThePlaceAndSizeOfItsPicture) {
  struct CASE {
    uint32_t bit;
    int16_t x, wb;
    const char *shown;
  } cases[] = {
      {CMP_OBJECT_POSITION, 3, 2, "#1: x = 3, y = 0."},
      {CMP_OBJECT_SIZE, 0, 4, "#1: width = 32, height = 4."},
  };
  for (const CASE &c : cases) {
    RSC_DOC *a = document("A"), *b = document("B");
    for (RSC_DOC *doc : {a, b}) {
      OBJ_NODE *root = node(G_BOX);
      OBJ_NODE *picture = obj_add_child(root, node(G_IMAGE));
      BITBLK *image = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
      bool changed = doc == a;
      image->bi_wb = changed ? c.wb : 2;
      image->bi_hl = 4;
      image->bi_x = changed ? c.x : 0;
      image->bi_pdata = static_cast<uint8_t *>(mem_calloc(image->bi_wb * 4));
      picture->spec.bitblk = image;
      add_tree(doc, "T", root);
    }
    shown.clear();
    cmp_documents(a, b, c.bit);
    ASSERT_EQ(shown.size(), 1u) << c.shown;
    EXPECT_NE(shown[0].find(c.shown), std::string::npos) << shown[0];
  }
}

// Menus compare where objects stand only with the Text switch on.
TEST_F(Compare, MenusComparePositionsOnlyWithTheTextSwitch) {
  RSC_DOC *a = document("A"), *b = document("B");
  for (RSC_DOC *doc : {a, b}) {
    OBJ_NODE *root = node(G_IBOX);
    obj_add_child(root, node(G_TITLE, "", doc == a ? 8 : 16));
    add_tree(doc, "MENU", root, ENTRY_MENU);
  }
  cmp_documents(a, b, CMP_OBJECT_POSITION);
  EXPECT_TRUE(shown.empty());
  cmp_documents(a, b, CMP_OBJECT_POSITION | CMP_OBJECT_TEXT);
  EXPECT_EQ(headlines(), (std::vector<std::string>{"Position differs!"}));
}

// A tree 30,000 levels deep is walked without exhausting the stack.
TEST_F(Compare, ATreeThirtyThousandLevelsDeepIsCompared) {
  RSC_DOC *a = document("A"), *b = document("B");
  for (RSC_DOC *doc : {a, b}) {
    OBJ_NODE *root = node(G_BOX);
    OBJ_NODE *at = root;
    for (int level = 0; level < 30000; ++level) at = obj_add_child(at, node(G_BOX));
    str_lcopy(at->name, sizeof at->name, doc == a ? "DEEP_A" : "DEEP_B");
    add_tree(doc, "DEEP", root);
  }
  cmp_documents(a, b, CMP_OBJECT_NAME | CMP_OBJECT_STRUCTURE | CMP_OBJECT_COUNT);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("object #30000 = DEEP_A."), std::string::npos) << shown[0];
}

// Titles and names go into the messages escaped, so that their bars and brackets stay text.
TEST_F(Compare, TitlesAndNamesAreEscaped) {
  RSC_DOC *a = document("A|B"), *b = document("C]D");
  add_text(a, ENTRY_STRING, "S[1", "x");
  add_text(b, ENTRY_STRING, "S[1", "y");
  cmp_documents(a, b, CMP_ENTRY_TEXT);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("resource A\\|B, tree S\\[1.|resource C\\]D, tree S\\[1."), std::string::npos) << shown[0];
}

// Show opens both entries' editors from their documents' windows, and stops.
TEST_F(Compare, ShowOpensBothEntriesAndStops) {
  open_world();
  DESK_GROUP *one = icon("ONE.RSC", 100), *two = icon("TWO.RSC", 200);
  ASSERT_TRUE(one && two);
  for (DESK_GROUP *group : {one, two}) {
    OBJ_NODE *root = node(G_BOX);
    obj_add_child(root, node(G_BOX, group == one ? "X" : "Y"));
    obj_add_child(root, node(G_BOX, group == one ? "P" : "Q"));
    add_tree(resource_icon_doc(group), "T", root);
  }
  answers = {3, 1, 1};
  cmp_documents(resource_icon_doc(one), resource_icon_doc(two), CMP_OBJECT_NAME);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(headline(shown[0]), "Object names differ!");
  for (const std::string &alert : shown) EXPECT_EQ(alert.find("P."), std::string::npos) << "no message after Show";
  for (DESK_GROUP *group : {one, two}) {
    bool window = false;
    for (WINDOW_RECORD *r = win_list; r; r = r->next) window = window || (r->open_count > 0 && r->owner_icon == group);
    EXPECT_TRUE(window) << "a window of each document";
  }
}

// The documents: the two selected resource icons; else the only two; else of three or more the
// documents of exactly two open document windows (one document twice when both show it).
TEST_F(Compare, TheDocumentsArePickedBySelectionIconsOrWindows) {
  open_world();
  DESK_GROUP *one = icon("ONE.RSC", 100), *two = icon("TWO.RSC", 200);
  DESK_GROUP *first = nullptr, *second = nullptr;
  EXPECT_TRUE(cmp_pick_documents(&first, &second));
  EXPECT_TRUE(first == one && second == two);
  DESK_GROUP *three = icon("THREE.RSC", 300);
  EXPECT_FALSE(cmp_pick_documents(&first, &second)) << "three icons, no windows";
  desk_select_icon(one->first, 1, 0);
  desk_select_icon(three->first, 1, 0);
  EXPECT_TRUE(cmp_pick_documents(&first, &second));
  EXPECT_TRUE(first == one && second == three);
  desk_select_icon(two->first, 1, 0);
  EXPECT_FALSE(cmp_pick_documents(&first, &second)) << "a third selected";
  bset_clear(&win_selection);
  win_sel_owner = nullptr;
  WINDOW_RECORD *w1 = docwin_open(two);
  EXPECT_FALSE(cmp_pick_documents(&first, &second)) << "one window";
  WINDOW_RECORD *w2 = docwin_show(two, 1);
  ASSERT_TRUE(w1 && w2 && w1 != w2);
  EXPECT_TRUE(cmp_pick_documents(&first, &second));
  EXPECT_TRUE(first == two && second == two) << "two windows on one document";
}

// OK stores the word; the comparison needs both icons still holding their documents.
TEST_F(Compare, OkStoresTheWordAndAGoneDocumentIsNotCompared) {
  open_world();
  DESK_GROUP *one = icon("ONE.RSC", 100), *two = icon("TWO.RSC", 200);
  add_text(resource_icon_doc(one), ENTRY_STRING, "S", "x");
  add_text(resource_icon_doc(two), ENTRY_STRING, "S", "y");
  auto *record = static_cast<CMP_RECORD *>(mem_calloc(sizeof(CMP_RECORD)));
  *record = {one, two, CMP_ENTRY_TEXT};
  cmp_run(record, CMP_OK);
  EXPECT_EQ(settings.compare, int32_t{CMP_ENTRY_TEXT});
  EXPECT_EQ(headlines(), (std::vector<std::string>{"Text differs!"}));

  shown.clear();
  record = static_cast<CMP_RECORD *>(mem_calloc(sizeof(CMP_RECORD)));
  *record = {one, two, 0xFFFF};
  cmp_run(record, CMP_CANCEL);
  EXPECT_EQ(settings.compare, int32_t{CMP_ENTRY_TEXT}) << "Cancel keeps the setting";
  EXPECT_TRUE(shown.empty());

  record = static_cast<CMP_RECORD *>(mem_calloc(sizeof(CMP_RECORD)));
  *record = {one, two, CMP_ENTRY_TEXT};
  desk_remove_icon(two, 1, 0);
  cmp_run(record, CMP_OK);
  EXPECT_TRUE(shown.empty()) << "the second document went away";
}

}  // namespace
