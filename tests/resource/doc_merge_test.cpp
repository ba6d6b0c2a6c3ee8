// Tests of merging documents and of the language merge.
#include "resource/doc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/recording_host.h"
#include "resource/tree.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Exercises merging one document into another with doc_merge and adding a second document's texts
// as language variants with doc_compare. The node and dialog helpers build small object trees, the
// fixture supplies two empty documents, and entries go in through doc_add_entry before the call
// under test. Results are read from the target's ring, a circular list whose head sits inside the
// document, so a walk ends on reaching the head's address. Ring order is not insertion order:
// trees stand ahead of strings.
std::string ring_names(const RSC_DOC *doc) {
  std::string s;
  for (const RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    s += e->name;
    s += ' ';
  }
  return s;
}

// Fills an OBJECT on the stack and lets obj_from_object turn it into a node. The tests use the
// node's tedinfo after this returns, so they rely on it not pointing at the local ted.
OBJ_NODE *node(int type, const char *text) {
  OBJECT o{};
  o.ob_type = static_cast<uint16_t>(type);
  TEDINFO ted{};
  if (type == G_STRING || type == G_BUTTON) {
    o.ob_spec.free_string = const_cast<char *>(text);
  } else if (type == G_FTEXT || type == G_TEXT) {
    ted.te_ptext = const_cast<char *>("@@@@");
    ted.te_ptmplt = const_cast<char *>(text);
    ted.te_pvalid = const_cast<char *>("XXXX");
    if (type == G_TEXT) ted.te_ptext = const_cast<char *>(text);
    // Four characters of "@@@@" plus the NUL. The template length is counted the same way, so
    // "Name: ____" gives 11.
    ted.te_txtlen = 5;
    ted.te_tmplen = static_cast<int16_t>(std::strlen(text) + 1);
    o.ob_spec.tedinfo = &ted;
  }
  return obj_from_object(&o, 0);
}

// The order of the children matters: tests reach the button as root->child and the field as
// root->child->next.
OBJ_NODE *dialog(const char *button, const char *field) {
  OBJ_NODE *root = node(G_BOX, nullptr);
  obj_add_child(root, node(G_BUTTON, button));
  obj_add_child(root, node(G_FTEXT, field));
  return root;
}

// The host is a member, so it is built before SetUp creates the documents and outlives their
// release in TearDown.
class MergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target = doc_new("target.rsc", "target");
    source = doc_new("source.rsc", "source");
  }
  void TearDown() override {
    doc_free(target, 1);
    doc_free(source, 1);
  }
  RecordingHost host;
  RSC_DOC *target = nullptr;
  RSC_DOC *source = nullptr;
};

TEST_F(MergeTest, EditorRenamesClashingEntriesToAFreeTreeName) {
  doc_add_entry(target, ENTRY_STRING, "HELLO", str_dup("a"), 1, 0);
  doc_add_entry(target, ENTRY_STRING, "TREE002", str_dup("b"), 1, 0);
  doc_add_entry(source, ENTRY_STRING, "FREE", str_dup("c"), 1, 0);
  // HELLO clashes, and the name made from its index 1, TREE002, is in the target too, so the
  // search goes on to TREE003.
  doc_add_entry(source, ENTRY_STRING, "HELLO", str_dup("d"), 1, 0);  // index 1: TREE002 taken
  doc_add_entry(source, ENTRY_DIALOG, "FORM", node(G_BOX, nullptr), 1, 0);
  EXPECT_EQ(doc_merge(target, source, 0), 1);
  // FORM was added last to the source yet comes first, because a tree is placed ahead of the
  // strings.
  EXPECT_EQ(ring_names(target), "FORM HELLO TREE002 FREE TREE003 ");
  EXPECT_EQ(target->entry_count, 5);
  // Entries are moved, not copied: the source ends with a count of 0 and a ring head pointing at
  // itself.
  EXPECT_EQ(source->entry_count, 0);
  EXPECT_EQ(source->ring.next, &source->ring);
  EXPECT_EQ(target->modified, 1);
  EXPECT_EQ(target->names_modified, 1);
  // The source is freed on its own in TearDown, so a moved entry must not keep pointing back to
  // it.
  for (RSC_ENTRY *e = target->ring.next; e != &target->ring; e = e->next) EXPECT_EQ(e->doc, target);
}

TEST_F(MergeTest, ConverterDropsClashingEntriesAndSaysSo) {
  doc_add_entry(target, ENTRY_STRING, "HELLO", str_dup("a"), 1, 0);
  doc_add_entry(source, ENTRY_STRING, "HELLO", str_dup("d"), 1, 0);
  doc_add_entry(source, ENTRY_STRING, "OTHER", str_dup("e"), 1, 0);
  // Capture has to start before the merge, since the notice about a dropped entry goes to stdout.
  testing::internal::CaptureStdout();
  int result = doc_merge(target, source, 1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(result, 1) << "a dropped entry must make the converter warn";
  EXPECT_EQ(out, "HELLO has been removed from source.rsc\n");
  EXPECT_EQ(ring_names(target), "HELLO OTHER ");
  // The target's own text survives the clash; the source's "d" is the one dropped.
  EXPECT_STREQ(target->ring.next->data.text, "a");
  EXPECT_EQ(target->entry_count, 2);
}

TEST_F(MergeTest, NothingToMergeLeavesTheTargetUnmarked) {
  EXPECT_EQ(doc_merge(target, source, 0), 0);
  EXPECT_EQ(target->modified, 0);
}

TEST(TextLanguage, VariantIsSetAndOthersKept) {
  // Variants are separated by newlines and counted from 0, so index 2 appends to this text of two.
  // The pointer is passed by address, so the call can replace the string.
  char *text = str_dup("File\nDatei");
  ASSERT_TRUE(text_set_language(&text, 2, "Archivo"));
  EXPECT_STREQ(text, "File\nDatei\nArchivo");
  ASSERT_TRUE(text_set_language(&text, 1, "Akte"));
  EXPECT_STREQ(text, "File\nAkte\nArchivo");
  EXPECT_FALSE(text_set_language(&text, 6, "x"));
  EXPECT_FALSE(text_set_language(&text, -1, "x"));
  EXPECT_STREQ(text, "File\nAkte\nArchivo");
  mem_free(text);
  // A null text is accepted as having no variants yet; index 0 then creates it.
  char *none = nullptr;
  ASSERT_TRUE(text_set_language(&none, 0, "Only"));
  EXPECT_STREQ(none, "Only");
  mem_free(none);
}

TEST_F(MergeTest, LanguageMergeTakesTextsOfEqualShapes) {
  doc_add_entry(target, ENTRY_STRING, "S", str_dup("Yes"), 1, 0);
  doc_add_entry(target, ENTRY_DIALOG, "D", dialog("Cancel", "Name: ____"), 1, 0);
  doc_add_entry(source, ENTRY_STRING, "S", str_dup("Ja"), 1, 0);
  doc_add_entry(source, ENTRY_DIALOG, "D", dialog("Abbruch", "Name: ________"), 1, 0);
  // doc_compare uses this as the index the source's texts take in the target: "Yes" stays at 0 and
  // "Ja" lands at 1.
  source->lang_count = 1;
  EXPECT_EQ(doc_compare(target, source), 1) << host.log();
  RSC_ENTRY *tree = target->ring.next;
  RSC_ENTRY *str = tree->next;
  EXPECT_STREQ(str->data.text, "Yes\nJa");
  OBJ_NODE *button = tree->data.tree->child;
  EXPECT_STREQ(button->spec.free_string, "Cancel\nAbbruch");
  TEDINFO *ted = button->next->spec.tedinfo;
  EXPECT_STREQ(ted->te_ptmplt, "Name: ____\nName: ________");
  // The templates measure 10 + 1 = 11 and 14 + 1 = 15.
  EXPECT_EQ(ted->te_tmplen, 15) << "the larger length is kept";
  // One message, for the template: te_txtlen is 5 on both sides.
  EXPECT_EQ(host.count("host_msg_length_differs"), 1) << host.log();
  EXPECT_EQ(target->modified, 1);
}

TEST_F(MergeTest, RaisedTextLengthGrowsTheBuffer) {
  OBJ_NODE *a = dialog("OK", "__");
  OBJ_NODE *b = dialog("OK", "__");
  b->child->next->spec.tedinfo->te_txtlen = 40;
  doc_add_entry(target, ENTRY_DIALOG, "D", a, 1, 0);
  doc_add_entry(source, ENTRY_DIALOG, "D", b, 1, 0);
  source->lang_count = 1;
  EXPECT_EQ(doc_compare(target, source), 1);
  TEDINFO *ted = a->child->next->spec.tedinfo;
  EXPECT_EQ(ted->te_txtlen, 40);
  EXPECT_STREQ(ted->te_ptext, "@@@@");
  // Reads up to byte 39 to show that the buffer has really grown to the new length and that the
  // added part is zeroed.
  for (int i = 4; i < 40; ++i) ASSERT_EQ(ted->te_ptext[i], '\0') << "byte " << i;
  EXPECT_EQ(host.calls_of("host_msg_length_differs").front(), "host_msg_length_differs(D, <unnamed>, 5, 40)");
}

TEST_F(MergeTest, LanguageMergeStopsAtTheFirstDifference) {
  struct Case {
    const char *what;
    int kind_a, kind_b;
    const char *name_b;
    int extra_b;
  } cases[] = {
      {"kinds differ", ENTRY_STRING, ENTRY_ALERT, "S", 0},
      {"names differ", ENTRY_STRING, ENTRY_STRING, "s", 0},
      {"other document is longer", ENTRY_STRING, ENTRY_STRING, "S", 1},
  };
  // A fresh pair of documents per case keeps one comparison from affecting the next.
  for (const Case &c : cases) {
    RSC_DOC *a = doc_new("a.rsc", "a");
    RSC_DOC *b = doc_new("b.rsc", "b");
    doc_add_entry(a, c.kind_a, "S", str_dup("x"), 1, 0);
    doc_add_entry(b, c.kind_b, c.name_b, str_dup("y"), 1, 0);
    if (c.extra_b) doc_add_entry(b, ENTRY_STRING, "T", str_dup("z"), 1, 0);
    b->lang_count = 1;
    EXPECT_EQ(doc_compare(a, b), 0) << c.what;
    doc_free(a, 1);
    doc_free(b, 1);
  }
  // Trees of different shape.
  doc_add_entry(target, ENTRY_DIALOG, "D", dialog("OK", "__"), 1, 0);
  OBJ_NODE *other = dialog("OK", "__");
  // Entry kind and name still match here; the child added under the button makes the shapes
  // differ.
  obj_add_child(other->child, node(G_BOX, nullptr));
  doc_add_entry(source, ENTRY_DIALOG, "D", other, 1, 0);
  source->lang_count = 1;
  EXPECT_EQ(doc_compare(target, source), 0);
}

TEST_F(MergeTest, LanguageIndexOutsideTheVariantsChangesNothing) {
  doc_add_entry(target, ENTRY_STRING, "S", str_dup("Yes"), 1, 0);
  doc_add_entry(source, ENTRY_STRING, "S", str_dup("Ja"), 1, 0);
  // Drops what the setup logged, so the last check sees just the calls made by doc_compare.
  host.clear();
  for (int variant : {6, 7, -1}) {
    source->lang_count = variant;
    EXPECT_EQ(doc_compare(target, source), 0) << variant;
  }
  EXPECT_EQ(target->modified, 0);
  EXPECT_STREQ(target->ring.next->data.text, "Yes");
  EXPECT_FALSE(host.called("host_doc_renamed"));
}

}  // namespace
