// "New type": the related types of each object type, and the conversions with what they keep:
// a one-character text becomes a G_BOXCHAR with its colours and frame, a longer one a button, a
// default exit button a text with the frame widened twice, a user-defined object a plain box;
// an image becomes an icon or colour icon of its bits with a clear mask, an icon an image after
// the data-loss question, a colour icon an icon (the question only when it has colour
// resolutions). The type-change check can refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/core/safety.h"
#include "editor/trees/obj_retype.h"
#include "resource/spec.h"
#include "trees_fixture.h"

namespace {

// Each test builds its object under one shared root and converts it in place: the node stays the
// same while its type and spec change. obj_retype takes the first related type, obj_retype_alt the
// second, and both return 1 when the conversion was made and 0 when it was not.
class ObjRetype : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    open_world();
    // At this level the data-loss question is still asked but a plain type change is not, so the
    // tests can expect an empty alert list after a lossless conversion.
    settings.safety = PROTECTION_NORMAL;
    group = make_doc(LOOK_NONE, &doc);
    root = mk(G_BOX, 0, 0, 320, 200);
    entry = add_tree(doc, ENTRY_DIALOG, "DIALOG", root);
    alerts().clear();
  }
  // The owner is set again over the whole tree after every addition, so the new node belongs to
  // the entry before a conversion gets both of them.
  OBJ_NODE *child(OBJ_NODE *node) {
    add(root, node);
    tree_set_owner(entry, root);
    return node;
  }
  static BITBLK *image(int wb, int hl) {
    BITBLK *bb = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
    // Bitmap rows take whole words, so an odd byte width is rounded up: 5 becomes 6, while the 4
    // by 8 image used here needs 4 * 8 = 32 bytes.
    long bytes = static_cast<long>((wb + 1) & ~1) * hl;
    bb->bi_pdata = static_cast<uint8_t *>(mem_calloc(static_cast<int32_t>(bytes)));
    // Bytes 1 to 32 contain no zero, so these bits can't be mistaken for a cleared mask.
    for (long i = 0; i < bytes; i++) bb->bi_pdata[i] = static_cast<uint8_t>(i + 1);
    bb->bi_wb = static_cast<int16_t>(wb);
    bb->bi_hl = static_cast<int16_t>(hl);
    return bb;
  }
  OBJ_NODE *image_node() {
    OBJ_NODE *node = mk(G_IMAGE, 8, 8, 32, 8, 0, 0, 0, 0);
    node->spec.bitblk = image(4, 8);
    // Offset 2, offset 3 and colour 5 all differ, so a field that lands in the wrong place of the
    // icon shows up.
    node->spec.bitblk->bi_x = 2;
    node->spec.bitblk->bi_y = 3;
    node->spec.bitblk->bi_color = 5;
    return child(node);
  }
  // A colour icon of a 16 by 8 icon, with one colour resolution or none.
  OBJ_NODE *cicon_node(bool with_resolution) {
    OBJ_NODE *made = image_node();
    // The colour icon comes from the conversion under test, since G_CICON is an image's second
    // related type. EXPECT is used because ASSERT can't return from a function that has a result.
    EXPECT_EQ(obj_retype_alt(entry, made), 1);
    if (with_resolution)
      made->spec.ciconblk->mainlist = obspec_new_cicon(iconblk_data_size(&made->spec.ciconblk->monoblk), 4, 0);
    // Drops whatever the preparation recorded, so a test counts only the questions of its own
    // conversions.
    alerts().clear();
    return made;
  }

  RSC_DOC *doc = nullptr;
  DESK_GROUP *group = nullptr;
  RSC_ENTRY *entry = nullptr;
  OBJ_NODE *root = nullptr;
};

TEST_F(ObjRetype, EachTypeHasItsRelatedTypes) {
  struct Case {
    const char *what;
    OBJ_NODE *node;
    // The expected answers for index 0 and index 1; -1 means there is no such related type.
    int first, second;
  } cases[] = {
      {"a child box", child(mk(G_BOX, 0, 0, 8, 8)), G_USERDEF, -1},
      {"an I-box", child(mk(G_IBOX, 0, 0, 8, 8)), G_USERDEF, -1},
      {"a text", child(mk_ted(G_TEXT, "ab", "", "", 0, 0, 8, 8)), G_STRING, -1},
      {"a one-character box text", child(mk_ted(G_BOXTEXT, "A", "", "", 0, 0, 8, 8)), G_BOXCHAR, -1},
      {"a box text", child(mk_ted(G_BOXTEXT, "AB", "", "", 0, 0, 8, 8)), G_BUTTON, -1},
      {"a button", child(mk_string(G_BUTTON, "OK", 0, 0, 8, 8)), G_BOXTEXT, -1},
      {"a box character", child(mk(G_BOXCHAR, 0, 0, 8, 8)), G_BOXTEXT, -1},
      {"a title", child(mk_string(G_TITLE, "File", 0, 0, 8, 8)), G_TEXT, -1},
      {"an image", image_node(), G_ICON, G_CICON},
      {"an edit field", child(mk_ted(G_FTEXT, "", "__", "X", 0, 0, 8, 8)), -1, -1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(obj_related_type(c.node, 0), c.first) << c.what;
    EXPECT_EQ(obj_related_type(c.node, 1), c.second) << c.what;
  }
  // The same G_BOX gives G_USERDEF as a child, so the place in the tree counts as well as the
  // type.
  EXPECT_EQ(obj_related_type(root, 0), -1) << "a root box has none";
}

TEST_F(ObjRetype, TextsAndStringsBecomeEachOther) {
  OBJ_NODE *one = child(mk_ted(G_BOXTEXT, "A", "", "", 0, 0, 8, 16));
  // One character and its terminating zero.
  one->spec.tedinfo->te_txtlen = 2;
  one->spec.tedinfo->te_thickness = -2;
  one->spec.tedinfo->te_color = 0x1180;
  ASSERT_EQ(obj_retype(entry, one), 1);
  EXPECT_EQ(one->type, G_BOXCHAR);
  // 0x41 is 'A', 0xFE is the thickness -2 as a signed byte, and 0x1180 is te_color unchanged. The
  // way back unpacks the same three parts.
  EXPECT_EQ(static_cast<uint32_t>(one->spec.index), 0x41FE1180u) << "the character, frame and colours";

  ASSERT_EQ(obj_retype(entry, one), 1);
  EXPECT_EQ(one->type, G_BOXTEXT) << "and back";
  EXPECT_STREQ(one->spec.tedinfo->te_ptext, "A");
  EXPECT_EQ(one->spec.tedinfo->te_thickness, -2);
  EXPECT_EQ(one->spec.tedinfo->te_color, 0x1180);
  EXPECT_EQ(one->spec.tedinfo->te_txtlen, 2);

  OBJ_NODE *exit = child(mk_string(G_BUTTON, "OK", 0, 0, 64, 16, OF_SELECTABLE | OF_EXIT | OF_DEFAULT));
  ASSERT_EQ(obj_retype(entry, exit), 1);
  // The spec is a union, so the type must be certain before it is read as a TEDINFO.
  ASSERT_EQ(exit->type, G_BOXTEXT);
  const TEDINFO *ted = exit->spec.tedinfo;
  EXPECT_STREQ(ted->te_ptext, "OK");
  // The frame starts at -1, as for the plain string further down, and the two flags take it to -3.
  EXPECT_EQ(ted->te_thickness, -3) << "one more for EXIT, one more for DEFAULT";
  EXPECT_EQ(ted->te_color, 0x1100);
  EXPECT_EQ(ted->te_txtlen, 3);
  EXPECT_EQ(ted->te_just, 2);
  EXPECT_STREQ(ted->te_ptmplt, "");

  OBJ_NODE *label = child(mk_string(G_STRING, "Name:", 0, 0, 64, 16));
  ASSERT_EQ(obj_retype(entry, label), 1);
  EXPECT_EQ(label->type, G_TEXT);
  EXPECT_EQ(label->spec.tedinfo->te_thickness, -1);
  // G_STRING and G_TEXT are each other's first related type, so the same call twice leads back to
  // the start.
  ASSERT_EQ(obj_retype(entry, label), 1);
  EXPECT_EQ(label->type, G_STRING);
  EXPECT_STREQ(label->spec.free_string, "Name:");
  EXPECT_TRUE(doc->names_modified);
}

TEST_F(ObjRetype, BoxesAndUserDefinedObjects) {
  OBJ_NODE *box = child(mk(G_BOX, 0, 0, 32, 16));
  ASSERT_EQ(obj_retype(entry, box), 1);
  ASSERT_EQ(box->type, G_USERDEF);
  ASSERT_NE(box->spec.userblk, nullptr);
  EXPECT_EQ(box->spec.userblk->ub_code, nullptr);
  EXPECT_EQ(box->spec.userblk->ub_parm, 0);
  ASSERT_EQ(obj_retype(entry, box), 1);
  EXPECT_EQ(box->type, G_BOX);
  // The user block holds nothing of the old box, so the way back gives a default word: no
  // character, thickness 0xFF = -1, border colour 1, transparent, hollow, fill colour 1.
  EXPECT_EQ(static_cast<uint32_t>(box->spec.index), 0x00FF1001u);
  EXPECT_EQ(obj_retype(entry, root), 0) << "the root box keeps its type";
}

TEST_F(ObjRetype, AnImageBecomesAnIconOfItsBitsAndBack) {
  OBJ_NODE *node = image_node();
  // Kept to compare addresses later: the conversion hands the buffer over to the new block and
  // makes no copy, in both directions.
  uint8_t *bits = node->spec.bitblk->bi_pdata;
  ASSERT_EQ(obj_retype(entry, node), 1);
  ASSERT_EQ(node->type, G_ICON);
  const ICONBLK *ib = node->spec.iconblk;
  EXPECT_EQ(ib->ib_pdata, bits) << "the image's own bits";
  EXPECT_EQ(ib->ib_wicon, 32) << "((4 + 1) / 2) * 16";
  EXPECT_EQ(ib->ib_hicon, 8);
  EXPECT_EQ(ib->ib_xicon, 2);
  EXPECT_EQ(ib->ib_yicon, 3);
  // The image's colour 5 goes into the top four bits, the icon's foreground colour; the background
  // colour and the character are 0.
  EXPECT_EQ(static_cast<uint16_t>(ib->ib_char), 0x5000u);
  EXPECT_EQ(ib->ib_htext, 8);
  EXPECT_STREQ(ib->ib_ptext, "");
  // The mask is as large as the data, 4 bytes by 8 rows.
  for (int i = 0; i < 32; i++) ASSERT_EQ(ib->ib_pmask[i], 0) << "a clear mask, byte " << i;
  EXPECT_TRUE(alerts().empty()) << "nothing is lost";

  ASSERT_EQ(obj_retype(entry, node), 1);
  ASSERT_EQ(node->type, G_IMAGE);
  EXPECT_EQ(alerts().size(), 1u) << "the mask and text go: the data-loss question";
  EXPECT_EQ(node->spec.bitblk->bi_pdata, bits);
  // The icon's 32 pixels give 4 bytes again, and the colour comes back out of the top bits of
  // ib_char.
  EXPECT_EQ(node->spec.bitblk->bi_wb, 4);
  EXPECT_EQ(node->spec.bitblk->bi_color, 5);
}

TEST_F(ObjRetype, AColourIconAsksOnlyWhenItHasColourResolutions) {
  OBJ_NODE *bare = cicon_node(false);
  ASSERT_EQ(bare->type, G_CICON);
  ASSERT_EQ(obj_retype(entry, bare), 1);
  EXPECT_EQ(bare->type, G_ICON);
  EXPECT_TRUE(alerts().empty());
  // From an icon the second related type is the colour icon; from a colour icon, as below, it is
  // the image.
  ASSERT_EQ(obj_retype_alt(entry, bare), 1);
  EXPECT_EQ(bare->type, G_CICON) << "an icon becomes a colour icon";

  OBJ_NODE *coloured = cicon_node(true);
  ASSERT_EQ(obj_retype(entry, coloured), 1);
  EXPECT_EQ(coloured->type, G_ICON);
  EXPECT_EQ(alerts().size(), 1u);

  OBJ_NODE *other = cicon_node(true);
  // Answers are button numbers: 2 is No and 1 is Yes.
  alert_answers() = {2};
  EXPECT_EQ(obj_retype_alt(entry, other), 0) << "No to the data-loss question";
  EXPECT_EQ(other->type, G_CICON);
  alert_answers() = {1};
  // The same node converts after the refusal, so No must leave its icon data intact.
  ASSERT_EQ(obj_retype_alt(entry, other), 1);
  EXPECT_EQ(other->type, G_IMAGE);
}

TEST_F(ObjRetype, TheTypeChangeCheckCanRefuse) {
  // Only this test raises the protection to the level where a plain type change is asked about,
  // even one that loses nothing.
  settings.safety = PROTECTION_BEGINNER;
  OBJ_NODE *label = child(mk_string(G_STRING, "Name:", 0, 0, 64, 16));
  alert_answers() = {2};
  EXPECT_EQ(obj_retype(entry, label), 0);
  EXPECT_EQ(label->type, G_STRING);
  // A refused change must not mark the document as modified.
  EXPECT_FALSE(doc->modified);
}

}  // namespace
