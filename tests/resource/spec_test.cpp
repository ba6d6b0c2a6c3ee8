// Tests of object-spec copies and the GEM object-array primitives.
#include "resource/spec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "resource/host.h"
#include "support/mem.h"

namespace {

// Rows are padded to whole 16-bit words. A bitmap 3 bytes wide takes 4 bytes a row, so 10 rows
// need 40; an icon 17 pixels wide needs two words, so one row is 4 bytes.
TEST(SpecSizes, PlaneSizesRoundAsGemDoes) {
  BITBLK b{};
  b.bi_wb = 3;
  b.bi_hl = 10;
  EXPECT_EQ(bitblk_data_size(&b), 40);
  ICONBLK i{};
  i.ib_wicon = 32;
  i.ib_hicon = 32;
  EXPECT_EQ(iconblk_data_size(&i), 128);
  i.ib_wicon = 17;
  i.ib_hicon = 1;
  EXPECT_EQ(iconblk_data_size(&i), 4);
}

// A negative width or height must give size 0 and a null copy, so that a negative product never
// reaches an allocation or a memory copy.
TEST(SpecSizes, NegativeSizesGiveZeroAndCopiesFail) {
  BITBLK b{};
  b.bi_wb = -2;
  b.bi_hl = 10;
  EXPECT_EQ(bitblk_data_size(&b), 0);
  EXPECT_EQ(obspec_copy_bitblk(&b), nullptr);
  b.bi_wb = 2;
  b.bi_hl = -1;
  EXPECT_EQ(bitblk_data_size(&b), 0);
  EXPECT_EQ(obspec_copy_bitblk(&b), nullptr);

  ICONBLK i{};
  i.ib_wicon = -16;
  i.ib_hicon = 16;
  EXPECT_EQ(iconblk_data_size(&i), 0);
  EXPECT_EQ(obspec_copy_iconblk(&i), nullptr);

  CICON c{};
  // The plane size of 32 is valid here, so the plane count alone has to make the copy fail.
  c.num_planes = -4;
  EXPECT_EQ(obspec_copy_cicon(&c, 32), nullptr);
  CICONBLK cb{};
  cb.monoblk.ib_wicon = 16;
  cb.monoblk.ib_hicon = 16;
  // The block's mono size is valid, but its list holds the icon with -4 planes; the whole block is
  // refused, not copied without that form.
  cb.mainlist = &c;
  EXPECT_EQ(obspec_copy_ciconblk(&cb), nullptr);
  EXPECT_EQ(obspec_new_cicon(32, -1, 0), nullptr);
}

// The same record is copied under two types. For the editable G_FTEXT the text buffer has the full
// te_txtlen of 11 bytes, so that the user can type up to the limit; for G_TEXT only the string
// itself is checked.
TEST(SpecCopy, EditableTextGetsItsFullBufferDisplayTextItsLength) {
  char text[] = "abc";
  char tmpl[] = "__________";
  char valid[] = "XXXXXXXXXX";
  TEDINFO ted{};
  ted.te_ptext = text;
  ted.te_ptmplt = tmpl;
  ted.te_pvalid = valid;
  ted.te_txtlen = 11;
  ted.te_tmplen = 11;
  ted.te_color = 0x1180;

  OBSPEC in{}, out{};
  in.tedinfo = &ted;
  ASSERT_TRUE(obspec_copy(G_FTEXT, &out, &in));
  // The source text is only 4 bytes long: the copy holds it and zeros, never what lies past.
  std::vector<char> want(11, '\0');
  std::memcpy(want.data(), "abc", 3);
  // Compares all 11 bytes rather than the string, because the 7 bytes after "abc" and its zero
  // must be zero as well.
  EXPECT_EQ(std::memcmp(out.tedinfo->te_ptext, want.data(), 11), 0);
  EXPECT_STREQ(out.tedinfo->te_ptmplt, tmpl);
  EXPECT_STREQ(out.tedinfo->te_pvalid, valid);
  EXPECT_EQ(out.tedinfo->te_color, 0x1180);
  EXPECT_NE(out.tedinfo->te_ptext, text);
  // The second copy overwrites the pointer in out, so the first one has to be released before it.
  obspec_free(G_FTEXT, &out);

  ASSERT_TRUE(obspec_copy(G_TEXT, &out, &in));
  EXPECT_STREQ(out.tedinfo->te_ptext, "abc");
  EXPECT_STREQ(out.tedinfo->te_ptmplt, tmpl);  // te_tmplen 11 bytes: all of the template
  obspec_free(G_TEXT, &out);
}

TEST(SpecCopy, DisplayTemplateShorterThanItsLengthIsNotOverread) {
  char text[] = "x";
  char tmpl[] = "ab";
  TEDINFO ted{};
  ted.te_ptext = text;
  ted.te_ptmplt = tmpl;
  // Claims 200 bytes for an array of 3. The copy has to stop at the template's zero and not trust
  // the length.
  ted.te_tmplen = 200;
  ted.te_txtlen = 0;
  OBSPEC in{}, out{};
  in.tedinfo = &ted;
  ASSERT_TRUE(obspec_copy(G_BOXTEXT, &out, &in));
  EXPECT_STREQ(out.tedinfo->te_ptmplt, "ab");
  // A null validation string stays null in the copy; it does not become an empty string.
  EXPECT_EQ(out.tedinfo->te_pvalid, nullptr);
  obspec_free(G_BOXTEXT, &out);
  // An editable text with te_txtlen 0 still gets a one-byte buffer.
  ASSERT_TRUE(obspec_copy(G_FBOXTEXT, &out, &in));
  EXPECT_STREQ(out.tedinfo->te_ptext, "");
  obspec_free(G_FBOXTEXT, &out);
}

TEST(SpecCopy, ColourIconChainKeepsOrderAndMissingSelectedForms) {
  // One plane of a 16 by 16 icon is 2 bytes * 16 rows = 32 bytes, and the four planes of the
  // second form take 4 * 32 = 128.
  uint8_t plane[32];
  for (int i = 0; i < 32; ++i) plane[i] = static_cast<uint8_t>(i);
  uint8_t data4[128];
  std::memset(data4, 0x5A, sizeof data4);
  CICON second{};
  second.num_planes = 4;
  second.col_data = data4;
  second.col_mask = plane;
  second.sel_data = data4;
  second.sel_mask = plane;
  // Its selected pointers stay null from the initialiser, while the second form has both. The copy
  // must keep that difference.
  CICON first{};
  first.num_planes = 1;
  first.col_data = plane;
  first.col_mask = plane;
  first.next_res = &second;
  char label[] = "ICON";
  CICONBLK cb{};
  cb.monoblk.ib_pmask = plane;
  cb.monoblk.ib_pdata = plane;
  cb.monoblk.ib_ptext = label;
  cb.monoblk.ib_wicon = 16;
  cb.monoblk.ib_hicon = 16;
  cb.mainlist = &first;

  CICONBLK *copy = obspec_copy_ciconblk(&cb);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->monoblk.ib_ptext, "ICON");
  EXPECT_EQ(std::memcmp(copy->monoblk.ib_pdata, plane, 32), 0);
  ASSERT_NE(copy->mainlist, nullptr);
  EXPECT_EQ(copy->mainlist->num_planes, 1);
  EXPECT_EQ(copy->mainlist->sel_data, nullptr) << "a resolution without selected form got one";
  EXPECT_EQ(copy->mainlist->sel_mask, nullptr);
  ASSERT_NE(copy->mainlist->next_res, nullptr);
  CICON *c2 = copy->mainlist->next_res;
  EXPECT_EQ(c2->num_planes, 4);
  EXPECT_EQ(std::memcmp(c2->col_data, data4, 128), 0);
  ASSERT_NE(c2->sel_data, nullptr);
  EXPECT_EQ(c2->next_res, nullptr);
  // obspec_free works on the union and picks the member by object type, so the block is wrapped
  // first. obspec_free_ciconblk further down takes the block directly.
  OBSPEC s{};
  s.ciconblk = copy;
  obspec_free(G_CICON, &s);

  // A colour icon without colour forms is valid: the copy succeeds with a null list.
  cb.mainlist = nullptr;
  copy = obspec_copy_ciconblk(&cb);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->mainlist, nullptr);
  obspec_free_ciconblk(copy);
}

// ub_code has two meanings. The host's default routine is kept as it is, and only the block is
// freed afterwards; other values are taken as a C string that the copy duplicates and owns.
TEST(SpecCopy, UserBlockKeepsTheDefaultRoutineAndCopiesTexts) {
  USERBLK ub{};
  ub.ub_code = host_userdef_default_code();
  ub.ub_parm = 0x12345678;
  USERBLK *copy = obspec_copy_userblk(&ub);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(host_is_userdef_default(copy->ub_code));
  EXPECT_EQ(copy->ub_parm, 0x12345678);
  mem_free(copy);

  char code[] = "MYDRAW";
  ub.ub_code = code;
  copy = obspec_copy_userblk(&ub);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->ub_code, static_cast<void *>(code));
  EXPECT_STREQ(static_cast<char *>(copy->ub_code), "MYDRAW");
  // Freed before the block, since the block holds the only pointer to the name.
  mem_free(copy->ub_code);
  mem_free(copy);
}

TEST(SpecCopy, PlainTypesCopyTheValueAndStringsAreDuplicated) {
  OBSPEC in{}, out{};
  in.index = 0x00FF1170;
  // The 0x1200 in the high byte is an extended type and must not influence how the spec is copied;
  // only the low byte selects G_BOX.
  ASSERT_TRUE(obspec_copy(G_BOX | 0x1200, &out, &in));
  EXPECT_EQ(out.index, 0x00FF1170);
  // For a box the union holds a number, not an address, so freeing it must leave the value
  // untouched.
  obspec_free(G_BOX, &out);
  EXPECT_EQ(out.index, 0x00FF1170) << "a plain value was treated as a record";

  char text[] = "OK";
  in.free_string = text;
  ASSERT_TRUE(obspec_copy(G_SHORTCUT, &out, &in));
  EXPECT_NE(out.free_string, text);
  EXPECT_STREQ(out.free_string, "OK");
  obspec_free(G_SHORTCUT, &out);
}

// A dialog: root 0 with children 1 (which has children 2 and 3) and 4.
std::vector<OBJECT> sample_tree() {
  std::vector<OBJECT> t(5);
  for (auto &o : t) {
    o = OBJECT{};
    // -1 means no link. Rows without children keep it in ob_head and ob_tail.
    o.ob_next = o.ob_head = o.ob_tail = -1;
    o.ob_type = G_BOX;
  }
  t[0].ob_head = 1;
  t[0].ob_tail = 4;
  t[1].ob_next = 4;
  t[1].ob_head = 2;
  t[1].ob_tail = 3;
  t[2].ob_next = 3;
  // The last child points back to its parent instead of to a sibling: 3 leads to 1, and 4 leads to
  // 0. That is how the parent is found without a field for it.
  t[3].ob_next = 1;
  t[4].ob_next = 0;
  t[4].ob_flags = OF_LASTOB;
  t[0].ob_x = 10;
  t[0].ob_y = 20;
  t[1].ob_x = 1;
  t[1].ob_y = 2;
  t[3].ob_x = 100;
  t[3].ob_y = 200;
  t[3].ob_width = 7;
  t[3].ob_height = 8;
  return t;
}

TEST(ObjectArray, ParentOffsetAndCount) {
  auto t = sample_tree();
  EXPECT_EQ(obj_parent(t.data(), 0), -1);
  EXPECT_EQ(obj_parent(t.data(), -1), -1);
  EXPECT_EQ(obj_parent(t.data(), 3), 1);
  EXPECT_EQ(obj_parent(t.data(), 2), 1);
  EXPECT_EQ(obj_parent(t.data(), 4), 0);
  int16_t x, y;
  objc_offset(t.data(), 0, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  GRECT r;
  // Adds the offsets of all ancestors: x is 10 + 1 + 100 = 111 and y is 20 + 2 + 200 = 222. Width
  // and height are taken from the object itself.
  obj_rect(t.data(), 3, &r);
  EXPECT_EQ(r.g_x, 111);
  EXPECT_EQ(r.g_y, 222);
  EXPECT_EQ(r.g_w, 7);
  EXPECT_EQ(r.g_h, 8);
  EXPECT_EQ(obj_count(t.data(), 0), 5);
  // The count includes the object itself, so 1 with its children 2 and 3 gives 3.
  EXPECT_EQ(obj_count(t.data(), 1), 3);
  EXPECT_EQ(obj_count(t.data(), 4), 1);
}

TEST(ObjectArray, AddMakesTheLastChild) {
  auto t = sample_tree();
  t[4].ob_flags = 0;
  // Growing the vector may move its storage, so t.data() is fetched anew for each call and no
  // pointer is kept across a push_back.
  t.push_back(OBJECT{});
  t[5].ob_next = t[5].ob_head = t[5].ob_tail = -1;
  EXPECT_EQ(objc_add(t.data(), 4, 5), 1);
  EXPECT_EQ(t[4].ob_head, 5);
  EXPECT_EQ(t[4].ob_tail, 5);
  EXPECT_EQ(t[5].ob_next, 4);
  t.push_back(OBJECT{});
  t[6].ob_next = t[6].ob_head = t[6].ob_tail = -1;
  // With a child already present, the old last child 5 must now point to 6 instead of to the
  // parent, and ob_tail moves to 6 while ob_head stays.
  objc_add(t.data(), 4, 6);
  EXPECT_EQ(t[5].ob_next, 6);
  EXPECT_EQ(t[4].ob_tail, 6);
  EXPECT_EQ(obj_count(t.data(), 0), 7);
}

TEST(ObjectArray, RemovingTheOnlyChildLeavesAnEmptyBox) {
  auto t = sample_tree();
  // Make 4 a box with one child 5.
  t[4].ob_flags = 0;
  t.push_back(OBJECT{});
  t[5].ob_head = t[5].ob_tail = -1;
  t[5].ob_type = G_STRING;
  t[5].ob_flags = OF_LASTOB;
  objc_add(t.data(), 4, 5);
  // Returns the number of rows removed. The vector keeps its size, so the tests count through the
  // links, and OF_LASTOB has to pass to row 4, which is now the last one in use.
  EXPECT_EQ(obj_remove_subtree(t.data(), 5), 1);
  EXPECT_EQ(t[4].ob_head, -1);
  EXPECT_EQ(t[4].ob_tail, -1);
  EXPECT_EQ(obj_count(t.data(), 0), 5);
  EXPECT_TRUE(t[4].ob_flags & OF_LASTOB);
}

TEST(ObjectArray, RemovingAMiddleSubtreeCompactsTheArray) {
  auto t = sample_tree();
  EXPECT_EQ(obj_remove_subtree(t.data(), 1), 3);
  // Old row 4 is now row 1, the only child of the root.
  EXPECT_EQ(t[0].ob_head, 1);
  EXPECT_EQ(t[0].ob_tail, 1);
  EXPECT_EQ(t[1].ob_next, 0);
  EXPECT_TRUE(t[1].ob_flags & OF_LASTOB);
  EXPECT_EQ(obj_count(t.data(), 0), 2);
}

TEST(ObjectArray, RemovingTheRootRemovesNothing) {
  auto t = sample_tree();
  auto before = t;
  EXPECT_EQ(obj_remove_subtree(t.data(), 0), 0);
  // Compares the whole array, so a refused removal may not alter a single link or flag.
  EXPECT_EQ(std::memcmp(t.data(), before.data(), sizeof(OBJECT) * t.size()), 0);
}

TEST(ObjectArray, RemovingTheFirstOfSeveralChildren) {
  auto t = sample_tree();
  EXPECT_EQ(obj_remove_subtree(t.data(), 2), 1);
  // Row 3 became row 2, now the only child of 1; row 4 became row 3.
  EXPECT_EQ(t[1].ob_head, 2);
  EXPECT_EQ(t[1].ob_tail, 2);
  EXPECT_EQ(t[2].ob_next, 1);
  // Links to rows behind the gap drop by one: what pointed to 4 now points to 3, both here and in
  // the root's ob_tail.
  EXPECT_EQ(t[1].ob_next, 3);
  EXPECT_EQ(t[0].ob_tail, 3);
  // The x of 100 belongs to the old row 3, which proves that the contents moved along with the
  // links.
  EXPECT_EQ(t[2].ob_x, 100);
  EXPECT_TRUE(t[3].ob_flags & OF_LASTOB);
}

}  // namespace
