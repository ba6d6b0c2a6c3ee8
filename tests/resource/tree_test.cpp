// Tests of object-node trees: creation from objects and arrays, copying, linking, freeing,
// numbering, the extended kinds and the shape tests.
#include "resource/tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_build.h"
#include "resource/spec.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Makes a detached node whose ob_x also serves as its label: children_x and order print ob_x, so a
// test that checks shape gives its nodes distinct x values. The caller owns the node until it is
// linked under a parent with obj_add_child.
OBJ_NODE *box(int type = G_BOX, int x = 0, int y = 0) {
  OBJ_NODE *n = obj_new();
  n->type = static_cast<uint8_t>(type);
  n->ob_x = static_cast<int16_t>(x);
  n->ob_y = static_cast<int16_t>(y);
  return n;
}

// The TEDINFO and OBJECT live in this stack frame, so the returned node is usable only because
// obj_from_object makes its own copies. For the linked text types the target name is passed in
// valid; for a named box it is passed in text.
OBJ_NODE *text_node(int type, int ext, const char *text, const char *valid = "") {
  TEDINFO ted{};
  ted.te_ptext = const_cast<char *>(text);
  ted.te_ptmplt = const_cast<char *>("");
  ted.te_pvalid = const_cast<char *>(valid);
  // The length counts the closing NUL: "abcd" gives 5, the value the buffer length test expects.
  ted.te_txtlen = static_cast<int16_t>(std::strlen(text) + 1);
  ted.te_tmplen = 1;
  OBJECT o{};
  // The extended type sits in the high byte and the basic type in the low one, so ext 17 gives
  // 0x1100 | type.
  o.ob_type = static_cast<uint16_t>((ext << 8) | type);
  o.ob_spec.tedinfo = &ted;
  return obj_from_object(&o, 0);
}

OBJ_NODE *string_node(int type, int ext, const char *text) {
  OBJECT o{};
  o.ob_type = static_cast<uint16_t>((ext << 8) | type);
  o.ob_spec.free_string = const_cast<char *>(text);
  return obj_from_object(&o, 0);
}

// Needs a tree numbered by tree_renumber. The first index that is not found ends the loop, so a
// gap in the numbers shortens the string and fails the comparison.
std::string order(OBJ_NODE *root) {
  std::string s;
  for (int i = 0;; ++i) {
    OBJ_NODE *n = obj_find_by_index(root, i);
    if (!n) break;
    s += std::to_string(n->ob_x) + " ";
  }
  return s;
}

// Children of a node as their ob_x values, in ring order.
std::string children_x(const OBJ_NODE *parent) {
  std::string s;
  const OBJ_NODE *c = parent->child;
  // The loop below tests its condition last and would read through a null child.
  if (!c) return s;
  // Siblings form a ring without an end mark, so the walk stops when it is back at the first
  // child. An only child is its own next and is printed once.
  do {
    s += std::to_string(c->ob_x) + " ";
    c = c->next;
  } while (c != parent->child);
  return s;
}

TEST(ObjFromObject, IndirectSpecIsFollowedAndFlagsCleared) {
  OBSPEC target{};
  target.index = 0x00011100;
  OBJECT o{};
  o.ob_type = (5 << 8) | G_BOX;
  // OF_INDIRECT means that ob_spec points at the real spec, and OF_LASTOB describes a place in an
  // array. Neither is true of a node with its own spec, so of these flags only OF_EXIT may remain.
  o.ob_flags = OF_INDIRECT | OF_LASTOB | OF_EXIT;
  o.ob_state = 0x1203;
  o.ob_spec.indirect = &target;
  o.ob_x = 3;
  o.ob_height = 9;
  OBJ_NODE *n = obj_from_object(&o, 0);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->spec.index, 0x00011100);
  EXPECT_EQ(n->ob_flags, OF_EXIT);
  EXPECT_EQ(n->ob_state, 0x1203);
  EXPECT_EQ(n->ext_type, 5);
  EXPECT_EQ(n->type, G_BOX);
  EXPECT_EQ(n->ob_x, 3);
  EXPECT_EQ(n->ob_height, 9);
  // A node without siblings is a ring of one, never a null link; the linking functions and
  // children_x build on that.
  EXPECT_EQ(n->next, n);
  obj_free(n);
}

// With the second argument 1, flags 0xF005 become 0x1005: the top three bits go and bit 12 stays.
// State 0x7F01 becomes 0x0001, while the test above shows that argument 0 keeps a high state byte.
TEST(ObjFromObject, StripClearsTheHighStateByteAndHighFlags) {
  OBJECT o{};
  o.ob_type = G_BOX;
  o.ob_flags = 0xF005;
  o.ob_state = 0x7F01;
  OBJ_NODE *n = obj_from_object(&o, 1);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->ob_flags, 0x1005);
  EXPECT_EQ(n->ob_state, 0x0001);
  obj_free(n);
}

TEST(ObjFromObject, BrokenColourIconBecomesABoxOtherTypesFail) {
  CICONBLK cb{};
  // This mask width makes the icon unusable. The node is still created, as a G_IBOX with a fixed
  // spec, so one bad icon does not cost the whole tree.
  cb.monoblk.ib_wicon = -1;
  OBJECT o{};
  o.ob_type = G_CICON;
  o.ob_spec.ciconblk = &cb;
  OBJ_NODE *n = obj_from_object(&o, 0);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->type, G_IBOX);
  EXPECT_EQ(n->spec.index, 0x00FF1170);
  obj_free(n);

  // A text object has no such substitute: without a TEDINFO the conversion returns null.
  OBJECT t{};
  t.ob_type = G_TEXT;
  t.ob_spec.tedinfo = nullptr;
  EXPECT_EQ(obj_from_object(&t, 0), nullptr);
}

std::vector<OBJECT> array_tree() {
  // 0 root: children 1 (child 2) and 3.
  std::vector<OBJECT> a(4);
  for (int i = 0; i < 4; ++i) {
    a[i] = OBJECT{};
    a[i].ob_type = G_BOX;
    // Rows start without children, and ob_x is ten times the row number, so "10 30 " from
    // children_x names rows 1 and 3.
    a[i].ob_head = a[i].ob_tail = -1;
    a[i].ob_x = static_cast<int16_t>(10 * i);
  }
  a[0].ob_next = -1;
  a[0].ob_head = 1;
  a[0].ob_tail = 3;
  a[1].ob_next = 3;
  a[1].ob_head = 2;
  a[1].ob_tail = 2;
  // The last sibling's ob_next leads back to its parent: row 2 to row 1, and row 3 to row 0. The
  // builder has to recognise this as the end of a child list, not as another sibling.
  a[2].ob_next = 1;
  a[3].ob_next = 0;
  a[3].ob_flags = OF_LASTOB;
  return a;
}

TEST(ObjTreeFromArray, BuildsTheTreeWithRowNumbers) {
  auto a = array_tree();
  // The arguments after the array are its row count, the row to start at, whether children are
  // followed, and the strip switch seen in obj_from_object.
  OBJ_NODE *root = obj_tree_from_array(a.data(), 4, 0, 1, 0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->index, 0);
  EXPECT_EQ(children_x(root), "10 30 ");
  EXPECT_EQ(children_x(root->child), "20 ");
  EXPECT_EQ(root->child->child->index, 2);
  EXPECT_EQ(root->child->next->index, 3);
  EXPECT_EQ(root->child->child->parent, root->child);
  // Row 3 carries OF_LASTOB in the array; the flag must not survive, because the node may be moved
  // or get siblings behind it.
  EXPECT_EQ(root->child->next->ob_flags & OF_LASTOB, 0);
  obj_tree_free(root);

  // Row 1 does have a child in the array, row 2, so the null child shows that the fourth argument
  // was obeyed.
  root = obj_tree_from_array(a.data(), 4, 1, 0, 0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->child, nullptr) << "without children only the row itself is made";
  obj_tree_free(root);
}

TEST(ObjTreeFromArray, BadLinksFailAndFreeThePartialTree) {
  struct Case {
    const char *what;
    int row;
    int16_t value;
    int field;  // 0 ob_next, 1 ob_head
  } cases[] = {
      {"sibling link outside the array", 3, 9, 0}, {"sibling link negative", 2, -1, 0},
      {"child link outside the array", 2, 40, 1},  {"link back to a row already taken", 3, 1, 0},
      {"child link to its own row", 2, 2, 1},
  };
  // Each case damages one link in a fresh array. Row 3 pointing to 1, for example, would make the
  // walk go 1, 3, 1 without end if taken rows were not remembered. The null result cannot show
  // that the partial tree was freed; a leak checker has to.
  for (const Case &c : cases) {
    auto a = array_tree();
    if (c.field == 0)
      a[c.row].ob_next = c.value;
    else
      a[c.row].ob_head = c.value;
    EXPECT_EQ(obj_tree_from_array(a.data(), 4, 0, 1, 0), nullptr) << c.what;
  }
  auto a = array_tree();
  EXPECT_EQ(obj_tree_from_array(a.data(), 4, 4, 1, 0), nullptr) << "row outside the array";
  // Row 1 names row 3 as its sibling, which lies outside an array of three rows.
  EXPECT_EQ(obj_tree_from_array(a.data(), 3, 0, 1, 0), nullptr) << "count cuts the tree";
}

TEST(ObjTreeFromArray, UserDefinedObjectsLoseTheirDrawRoutine) {
  std::vector<OBJECT> a(1);
  char code[] = "DRAWIT";
  USERBLK ub{};
  ub.ub_code = code;
  ub.ub_parm = 42;
  a[0] = OBJECT{};
  a[0].ob_next = a[0].ob_head = a[0].ob_tail = -1;
  a[0].ob_type = G_USERDEF;
  a[0].ob_spec.userblk = &ub;
  // A code pointer taken from the array must not be called, so it is dropped while ub_parm is
  // kept. tree_userdef_fix then puts the host's default routine in its place.
  OBJ_NODE *root = obj_tree_from_array(a.data(), 1, 0, 1, 0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->spec.userblk->ub_code, nullptr);
  EXPECT_EQ(root->spec.userblk->ub_parm, 42);
  tree_userdef_fix(root, 1);
  EXPECT_TRUE(host_is_userdef_default(root->spec.userblk->ub_code));
  obj_tree_free(root);
}

TEST(TreeCopy, CopiesDeeplyAndFailsWholeWhenAPartCannotBeCopied) {
  OBJ_NODE *root = box(G_BOX, 1);
  OBJ_NODE *a = obj_add_child(root, text_node(G_TEXT, 0, "hello"));
  a->ob_x = 2;
  OBJ_NODE *b = obj_add_child(a, string_node(G_BUTTON, 0, "OK"));
  b->ob_x = 3;
  b->help[0] = str_dup_dz("help text");
  str_copy(b->name, "OKBUTTON");
  obj_add_child(root, box(G_IBOX, 4));

  OBJ_NODE *copy = tree_copy(root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(children_x(copy), "2 4 ");
  OBJ_NODE *cb = copy->child->child;
  ASSERT_NE(cb, nullptr);
  EXPECT_STREQ(cb->spec.free_string, "OK");
  // Equal text is not enough: a shared pointer would be freed twice, once with each tree.
  EXPECT_NE(cb->spec.free_string, b->spec.free_string);
  EXPECT_STREQ(cb->help[0], "help text");
  EXPECT_STREQ(cb->name, "OKBUTTON");
  EXPECT_STREQ(copy->child->spec.tedinfo->te_ptext, "hello");
  EXPECT_EQ(copy->parent, nullptr);
  obj_tree_free(copy);

  // A node deep inside whose spec cannot be copied: the partial copy is freed (ASan checks).
  OBJ_NODE *broken = obj_add_child(b, box(G_TEXT, 5));
  broken->spec.tedinfo = nullptr;
  EXPECT_EQ(tree_copy(root), nullptr);
  obj_tree_free(root);
}

TEST(Linking, UnlinkAndMoveKeepTheRing) {
  OBJ_NODE *root = box();
  for (int i = 1; i <= 4; ++i) obj_add_child(root, box(G_BOX, i));
  EXPECT_EQ(children_x(root), "1 2 3 4 ");
  // These pointers stay with the nodes labelled 1 and 3, wherever the moves below put them.
  OBJ_NODE *first = root->child;
  OBJ_NODE *third = first->next->next;
  obj_move_after(first, third);
  EXPECT_EQ(children_x(root), "2 3 1 4 ");
  // A node named as its own target goes to the front: 2 3 1 4 becomes 3 2 1 4. Below, the same
  // call on the last node turns 2 1 4 3 into 3 2 1 4.
  obj_move_after(third, third);
  EXPECT_EQ(children_x(root), "3 2 1 4 ");
  obj_move_after(root->child, root->child->prev);
  EXPECT_EQ(children_x(root), "2 1 4 3 ") << "the first behind the last is the last";
  obj_move_after(root->child->prev, root->child->prev);
  EXPECT_EQ(children_x(root), "3 2 1 4 ");
  // Unlinking the first child has to advance the parent's child pointer to 2. The removed node
  // becomes a ring of one and now belongs to the caller.
  OBJ_NODE *n = obj_unlink(root->child);
  EXPECT_EQ(children_x(root), "2 1 4 ");
  EXPECT_EQ(n->parent, nullptr);
  EXPECT_EQ(n->next, n);
  obj_free(n);
  obj_tree_free(root);

  OBJ_NODE *p = box();
  OBJ_NODE *only = obj_add_child(p, box());
  obj_unlink(only);
  // With its only child gone the parent must hold null, not the node that has just been unlinked.
  EXPECT_EQ(p->child, nullptr);
  obj_free(only);
  obj_free(p);
}

TEST(Freeing, EveryNodeClosesItsEditorFirst) {
  RecordingHost host;
  OBJ_NODE *root = box();
  OBJ_NODE *a = obj_add_child(root, box());
  obj_add_child(a, box());
  obj_add_child(root, box());
  tree_renumber(root, 0);
  obj_tree_delete(root);
  // Root, its two children and the one grandchild make four nodes, hence four calls to the host.
  EXPECT_EQ(host.count("host_entry_close_editor"), 4) << host.log();
}

TEST(Freeing, RemoveKeepChildrenMovesChildrenIntoPlace) {
  OBJ_NODE *root = box();
  obj_add_child(root, box(G_BOX, 1));
  OBJ_NODE *middle = obj_add_child(root, box(G_BOX, 10, 20));
  obj_add_child(root, box(G_BOX, 3));
  OBJ_NODE *child = obj_add_child(middle, box(G_BOX, 5, 5));
  obj_add_child(middle, box(G_BOX, 6, 6));
  obj_remove_keep_children(middle);
  // Positions are relative to the parent, so the children of the node at 10,20 take up its offset:
  // 5,5 becomes 15,25 and 6,6 becomes 16,26.
  EXPECT_EQ(children_x(root), "1 15 16 3 ");
  EXPECT_EQ(child->ob_y, 25);
  EXPECT_EQ(child->parent, root);

  // As the first child: the parent's first child becomes the next sibling.
  OBJ_NODE *head = root->child;
  obj_add_child(head, box(G_BOX, 7));
  obj_remove_keep_children(head);
  // Node 1 goes and its child 7 becomes 8. In a ring, the place just before the new first child 15
  // is also the end of the list, so 8 is printed last.
  EXPECT_EQ(children_x(root), "15 16 3 8 ");
  obj_tree_free(root);

  // Without a parent, one child becomes the root; several children leave it unchanged.
  OBJ_NODE *lone = box();
  OBJ_NODE *kid = obj_add_child(lone, box(G_BOX, 9));
  // The call frees lone itself and leaves kid as a root of its own, so only kid is freed
  // afterwards. Two children could not both be the root, which is why the next case frees the
  // whole tree through two.
  obj_remove_keep_children(lone);
  EXPECT_EQ(kid->parent, nullptr);
  obj_tree_free(kid);
  OBJ_NODE *two = box();
  obj_add_child(two, box());
  obj_add_child(two, box());
  obj_remove_keep_children(two);
  ASSERT_NE(two->child, nullptr);
  obj_tree_free(two);
}

TEST(Numbering, DepthFirstFromTheRoot) {
  OBJ_NODE *root = box(G_BOX, 0);
  OBJ_NODE *first = obj_add_child(root, box(G_BOX, 1));
  obj_add_child(first, box(G_BOX, 2));
  obj_add_child(root, box(G_BOX, 3));
  // Numbering from 0 returns the next unused number, which here equals the node count.
  EXPECT_EQ(tree_renumber(root, 0), 4);
  EXPECT_EQ(order(root), "0 1 2 3 ");
  // The node passed is the one labelled 2, an only child, so the result 2 is not the length of its
  // own ring. A root and a null pointer both give 0.
  EXPECT_EQ(obj_list_count(first->child), 2);
  EXPECT_EQ(obj_list_count(root), 0);
  EXPECT_EQ(obj_list_count(nullptr), 0);
  EXPECT_EQ(obj_find_by_index(root, 9), nullptr);
  // The name lookup gives a printable placeholder where the node lookup gives null.
  EXPECT_STREQ(obj_name_by_index(root, 9), "<unnamed>");
  obj_tree_free(root);
}

TEST(Numbering, TextBufferLengthByType) {
  OBJ_NODE *t = text_node(G_FTEXT, 0, "abcd");
  EXPECT_EQ(obj_text_buflen(t), 5);
  OBJ_NODE *b = box(G_BOX);
  EXPECT_EQ(obj_text_buflen(b), 0);
  ICONBLK ib{};
  ib.ib_wtext = 72;
  OBJECT o{};
  o.ob_type = G_ICON;
  o.ob_spec.iconblk = &ib;
  OBJ_NODE *i = obj_from_object(&o, 0);
  EXPECT_EQ(obj_text_buflen(i), 13);
  obj_free(t);
  obj_free(b);
  obj_free(i);
}

// doc_defaults is shared by the whole test program. The dialect is saved and put back, and
// TearDown runs even after a fatal assertion, so later tests see the original value.
class ExtKinds : public ::testing::Test {
 protected:
  void SetUp() override { saved = doc_defaults.ext_dialect; }
  void TearDown() override { doc_defaults.ext_dialect = saved; }
  int saved = 0;
};

TEST_F(ExtKinds, KindsDependOnTheDialect) {
  OBJ_NODE *popup = box(G_BUTTON);
  popup->ob_flags = OF_POPUP;
  // The table expects kinds 2 and 3 in dialects 1 and 9 and the other kinds in dialect 1 alone; 0
  // means no extended kind. The nodes belong to no document, so setting doc_defaults decides the
  // dialect.
  OBJ_NODE *link = text_node(G_TEXT, 17, "x", "SUBMENU");
  OBJ_NODE *named_box = text_node(G_BOXTEXT, 99, "BOXNAME");
  OBJ_NODE *f30 = text_node(G_FTEXT, 30, "T");
  OBJ_NODE *f29 = text_node(G_FBOXTEXT, 29, "T");
  OBJ_NODE *f28 = text_node(G_FTEXT, 28, "T");
  OBJ_NODE *rootbtn = string_node(G_BUTTON, 99, "ROOT");
  struct Case {
    OBJ_NODE *node;
    int dialect1, dialect9, dialect0;
  } cases[] = {
      {popup, 1, 0, 0}, {link, 2, 2, 0}, {named_box, 3, 3, 0}, {f30, 4, 0, 0},
      {f29, 5, 0, 0},   {f28, 6, 0, 0},  {rootbtn, 7, 0, 0},
  };
  for (const Case &c : cases) {
    doc_defaults.ext_dialect = 1;
    EXPECT_EQ(obj_ext_kind(c.node), c.dialect1) << "dialect 1, type " << int(c.node->type);
    doc_defaults.ext_dialect = 9;
    EXPECT_EQ(obj_ext_kind(c.node), c.dialect9) << "dialect 9, type " << int(c.node->type);
    doc_defaults.ext_dialect = 0;
    EXPECT_EQ(obj_ext_kind(c.node), c.dialect0) << "dialect 0, type " << int(c.node->type);
  }
  doc_defaults.ext_dialect = 1;
  // The name comes from a different place for each kind: te_pvalid for the link, te_ptext for the
  // named box, and the button's own string for the root button. A popup button has no name and is
  // its own target.
  EXPECT_STREQ(obj_ext_target_name(link), "SUBMENU");
  EXPECT_STREQ(obj_ext_target_name(named_box), "BOXNAME");
  EXPECT_STREQ(obj_ext_target_name(rootbtn), "ROOT");
  EXPECT_EQ(obj_ext_target_name(popup), nullptr);
  EXPECT_EQ(obj_ext_target(popup), popup);
  EXPECT_EQ(obj_ext_target(f29), f29);
  EXPECT_EQ(obj_ext_target(link), nullptr) << "no document: no linked tree";
  // The popup flag wins over an extended type in dialect 1.
  link->ob_flags = OF_POPUP;
  EXPECT_EQ(obj_ext_kind(link), 1);
  for (OBJ_NODE *n : {popup, link, named_box, f30, f29, f28, rootbtn}) obj_free(n);
}

TEST_F(ExtKinds, LinksFindTheirTreesByNameInTheDocument) {
  RSC_DOC *doc = doc_new("links.rsc", "links");
  doc->ext_dialect = 1;
  // A popup tree whose root is a named box with three items, the second checked.
  OBJ_NODE *popup_root = text_node(G_BOXTEXT, 99, "COLOURS");
  for (int i = 0; i < 3; ++i) {
    OBJ_NODE *item = obj_add_child(popup_root, string_node(G_STRING, 0, "item"));
    // ob_y records the item's position, so the check for 1 below identifies the second item.
    item->ob_y = static_cast<int16_t>(i);
    if (i == 1) item->ob_state = OS_CHECKED;
  }
  // The document takes over the tree, and doc_free at the end releases both trees with it.
  doc_add_entry(doc, ENTRY_TREE, "POPUP", popup_root, 1, 0);
  OBJ_NODE *form_root = box();
  OBJ_NODE *link = obj_add_child(form_root, text_node(G_TEXT, 17, "x", "COLOURS"));
  OBJ_NODE *dead = obj_add_child(form_root, text_node(G_TEXT, 17, "x", "NOWHERE"));
  doc_add_entry(doc, ENTRY_DIALOG, "FORM", form_root, 1, 0);
  EXPECT_EQ(obj_ext_target(link), popup_root);
  EXPECT_EQ(obj_ext_target(dead), nullptr);
  OBJ_NODE *checked = popup_checked_item(link, form_root);
  ASSERT_NE(checked, nullptr);
  EXPECT_EQ(checked->ob_y, 1);
  popup_root->child->next->ob_state = 0;
  EXPECT_EQ(popup_checked_item(link, form_root), popup_root->child) << "none checked: the first";
  EXPECT_EQ(popup_checked_item(form_root, form_root), nullptr);
  doc_free(doc, 1);
}

TEST_F(ExtKinds, LinkedTreesAreCountedAndDeadLinksReported) {
  RSC_DOC *doc = doc_new("count.rsc", "count");
  doc->ext_dialect = 1;
  OBJ_NODE *popup_root = text_node(G_BOXTEXT, 99, "POP");
  obj_add_child(popup_root, string_node(G_STRING, 0, "one"));
  obj_add_child(popup_root, string_node(G_STRING, 0, "two"));
  doc_add_entry(doc, ENTRY_TREE, "POPUP", popup_root, 1, 0);
  OBJ_NODE *form = box();
  obj_add_child(form, text_node(G_TEXT, 17, "x", "POP"));
  obj_add_child(form, text_node(G_TEXT, 17, "x", "POP"));
  OBJ_NODE *dead = obj_add_child(form, text_node(G_TEXT, 17, "x", "GONE"));
  doc_add_entry(doc, ENTRY_DIALOG, "FORM", form, 1, 0);

  RSHDR32 header{};
  RSC_SIZES sizes{};
  const char *missing = nullptr;
  // A link without a target makes the count fail and hands its name back through missing.
  EXPECT_EQ(tree_count_linked(form, &header, doc, &missing, &sizes), 0);
  EXPECT_STREQ(missing, "GONE");
  dead->ob_flags |= 0x8000;  // a link that may lead nowhere
  // The failed run may already have added to both totals, so they start again from zero. With 4
  // objects in the form and two working links to a tree of 3, the result is 4 + 3 + 3 = 10.
  header = RSHDR32{};
  sizes = RSC_SIZES{};
  header.rsh_nobs = 4;
  EXPECT_EQ(tree_count_linked(form, &header, doc, &missing, &sizes), 1);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(header.rsh_nobs, 10u) << "each of the two links adds the three objects of POPUP";
  EXPECT_EQ(popup_root->child->next->index, 2) << "the linked tree keeps its own numbers";
  doc_free(doc, 1);
}

// Builds the menu shape: the root holds bar and screen, the titles hang one level deeper under
// active, and the drop-downs hang directly under screen. The two counts are separate so that a
// mismatch can be made.
OBJ_NODE *make_menu(int titles, int boxes) {
  OBJ_NODE *root = box(G_IBOX);
  OBJ_NODE *bar = obj_add_child(root, box(G_BOX));
  OBJ_NODE *screen = obj_add_child(root, box(G_IBOX));
  OBJ_NODE *active = obj_add_child(bar, box(G_IBOX));
  for (int i = 0; i < titles; ++i) obj_add_child(active, string_node(G_TITLE, 0, " Desk "));
  for (int i = 0; i < boxes; ++i) {
    OBJ_NODE *drop = obj_add_child(screen, box(G_BOX));
    obj_add_child(drop, string_node(G_STRING, 0, "  About  "));
  }
  return root;
}

TEST(ShapeTests, MenusNeedEqualTitlesAndDropDowns) {
  OBJ_NODE *good = make_menu(3, 3);
  EXPECT_TRUE(tree_is_menu(good));
  OBJ_NODE *bad = make_menu(3, 2);
  EXPECT_FALSE(tree_is_menu(bad));
  OBJ_NODE *dialog = box();
  obj_add_child(dialog, box());
  EXPECT_FALSE(tree_is_menu(dialog));
  obj_tree_free(good);
  obj_tree_free(bad);
  obj_tree_free(dialog);
}

TEST(ShapeTests, ExitsAndHiddenObjects) {
  OBJ_NODE *root = box();
  OBJ_NODE *group = obj_add_child(root, box());
  OBJ_NODE *button = obj_add_child(group, string_node(G_BUTTON, 0, "OK"));
  button->ob_flags = OF_EXIT | OF_SELECTABLE;
  EXPECT_TRUE(tree_has_exit(ENTRY_DIALOG, root));
  EXPECT_FALSE(tree_has_hidden(root));
  // The flag is on the box, not the button, so the search must skip the whole subtree for a
  // dialog. The same tree still passes as ENTRY_FORM.
  group->ob_flags = OF_HIDETREE;
  EXPECT_FALSE(tree_has_exit(ENTRY_DIALOG, root)) << "an exit inside a hidden box counts";
  EXPECT_TRUE(tree_has_hidden(root));
  EXPECT_TRUE(tree_has_exit(ENTRY_FORM, root));
  // The box is shown again, so the disabled state alone explains the next failure.
  group->ob_flags = 0;
  button->ob_state = OS_DISABLED;
  EXPECT_FALSE(tree_has_exit(ENTRY_DIALOG, root));
  button->ob_state = 0;
  button->ob_flags = OF_EXIT;
  EXPECT_FALSE(tree_has_exit(ENTRY_DIALOG, root)) << "exit needs selectable or default";
  button->ob_flags = OF_TOUCHEXIT;
  EXPECT_TRUE(tree_has_exit(ENTRY_DIALOG, root));
  obj_tree_free(root);
}

TEST(ShapeTests, MouseCursorNeedsAValidMouseForm) {
  // 74 bytes are 37 lines of 2 bytes: five header words, then 16 mask and 16 image rows. Words are
  // stored high byte first, so the odd offsets set below are the low bytes.
  uint8_t data[74] = {};
  data[1] = 7;  // x hot spot
  data[3] = 8;  // y hot spot
  data[5] = 1;  // planes
  data[7] = 1;  // foreground
  BITBLK bb{};
  bb.bi_pdata = data;
  bb.bi_wb = 2;
  bb.bi_hl = 37;
  bb.bi_color = 1;
  RSC_ENTRY e{};
  e.kind = ENTRY_IMAGE;
  e.data.image = &bb;
  EXPECT_TRUE(entry_is_mouse_cursor(&e));
  // Each failing case changes one value and restores it before the next, so no case can fail for
  // an earlier reason.
  data[1] = 16;
  EXPECT_FALSE(entry_is_mouse_cursor(&e)) << "hot spot outside 0..15";
  data[1] = 7;
  data[5] = 2;
  EXPECT_FALSE(entry_is_mouse_cursor(&e)) << "two planes";
  data[5] = 1;
  bb.bi_hl = 36;
  EXPECT_FALSE(entry_is_mouse_cursor(&e));
  bb.bi_hl = 37;
  // The data is a valid form again; the entry kind alone rejects it.
  e.kind = ENTRY_STRING;
  EXPECT_FALSE(entry_is_mouse_cursor(&e));
}

}  // namespace
