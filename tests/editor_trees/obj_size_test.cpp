// Natural sizes and parent growth: the widest language variant without its shortcut mark, the
// fields of the program's own kinds by their shown length, icons by their text box, the user
// blocks of a document (whose parameter is a number), the growth of every ancestor, a menu bar
// that keeps its height, and a popup link whose entries make no parent wider.
#include <gtest/gtest.h>

#include "editor/trees/obj_size.h"
#include "trees_fixture.h"

namespace {

// The tests hang objects into one document tree, measure them on the desktop's workstation or grow
// them, and compare with sizes worked out from an 8 by 16 character cell.
class ObjSize : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    WINDOW_RECORD *desktop = open_world();
    ws = desktop->ws;
    // The program's own dialect is needed here, because some kinds are measured by their extra
    // fields only in it.
    group = make_doc(LOOK_OWN, &doc);
    root = mk(G_BOX, 0, 0, 200, 100);
    entry = add_tree(doc, ENTRY_DIALOG, "DIALOG", root);
  }
  // The node, put into the document's tree so that it has the document's look.
  OBJ_NODE *in_tree(OBJ_NODE *node) {
    add(root, node);
    tree_set_owner(entry, root);
    return node;
  }
  // Both sizes come back as a pair, so one comparison covers width and height.
  std::pair<int, int> natural(const OBJ_NODE *node) {
    int w = 0, h = 0;
    obj_natural_size(ws, node, &w, &h);
    return {w, h};
  }

  WORKSTATION *ws = nullptr;
  RSC_DOC *doc = nullptr;
  DESK_GROUP *group = nullptr;
  OBJ_NODE *root = nullptr;
  RSC_ENTRY *entry = nullptr;
};

TEST_F(ObjSize, TextsMeasureTheirWidestVariantWithoutTheShortcutMark) {
  OBJ_NODE *cancel = in_tree(mk_string(G_STRING, "C[ancel\n[Abbruch", 0, 0, 10, 10));
  // The variants are separated by the line break and '[' takes no room: "Cancel" needs 48 pixels,
  // "Abbruch" 56. The height stays one line however many variants there are.
  EXPECT_EQ(natural(cancel), std::make_pair(7 * 8, 16)) << "\"Abbruch\", seven characters";
  OBJ_NODE *one = in_tree(mk_string(G_BUTTON, "", 0, 0, 10, 10));
  EXPECT_EQ(natural(one).first, 8) << "at least a character";
  OBJ_NODE *text = in_tree(mk_ted(G_TEXT, "abc\nabcdef", "", "", 0, 0, 10, 10));
  EXPECT_EQ(natural(text), std::make_pair(6 * 8, 16));
  text->spec.tedinfo->te_font = 5;
  // The small font has a 6 by 6 cell, so six characters take 36 pixels.
  EXPECT_EQ(natural(text), std::make_pair(6 * 6, 6)) << "the small font";
  // Uncut, "help$topic" would be ten characters or 80 pixels wide.
  EXPECT_EQ(obj_widest_text_width(ws, "help$topic\nmore", 120, 1, nullptr), 4 * 8) << "cut before the topic";
}

TEST_F(ObjSize, FieldsOfTheOwnKindsAreAsWideAsTheirShownLength) {
  OBJ_NODE *field = in_tree(mk_ted(G_FTEXT, "", "Name: ________", "XXXXXXXX", 0, 0, 10, 10));
  // Six characters of "Name: " and eight input positions.
  EXPECT_EQ(natural(field).first, 14 * 8) << "the template filled in";
  field->spec.tedinfo->te_fontid = 20;
  EXPECT_EQ(natural(field).first, 20 * 8) << "20 cells, whatever the template";
  // The dialect is found through the node's owner, so changing it in the document alone brings
  // back the template's width of 112.
  doc->ext_dialect = LOOK_NONE;
  EXPECT_EQ(natural(field).first, 14 * 8) << "only in the program's own dialect";
}

TEST_F(ObjSize, ImagesIconsBoxesAndUserBlocks) {
  OBJ_NODE *icon = in_tree(mk(G_ICON, 0, 0, 10, 10, 0, 0, 0, 0));
  ICONBLK *ib = static_cast<ICONBLK *>(mem_calloc(sizeof(ICONBLK)));
  ib->ib_xicon = 8;
  ib->ib_wicon = 32;
  ib->ib_hicon = 32;
  ib->ib_xtext = 20;
  ib->ib_ytext = 32;
  ib->ib_wtext = 60;
  ib->ib_htext = 8;
  icon->spec.iconblk = ib;
  // The larger edge wins in each direction: 20 + 60 = 80 against the bitmap's 8 + 32 = 40, and 32
  // + 8 = 40 against 32.
  EXPECT_EQ(natural(icon), std::make_pair(80, 40)) << "the text box's right and lower edges";
  OBJ_NODE *image = in_tree(mk(G_IMAGE, 0, 0, 10, 10, 0, 0, 0, 0));
  BITBLK *bb = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
  bb->bi_wb = 4;
  bb->bi_hl = 20;
  bb->bi_x = 3;
  bb->bi_y = 2;
  image->spec.bitblk = bb;
  // 4 bytes are 32 pixels, plus the offset 3; 20 rows plus the offset 2. The header fields are
  // enough, as no bitmap data is set.
  EXPECT_EQ(natural(image), std::make_pair(35, 22));
  OBJ_NODE *box = in_tree(mk(G_BOXCHAR, 0, 0, 100, 100, 0, 0, 0x16));
  EXPECT_EQ(natural(box), std::make_pair(16, 16)) << "the glyph box";
  // Without the extended type it is a plain character box and measures one character cell, not its
  // present 100 by 100.
  box->ext_type = 0;
  EXPECT_EQ(natural(box), std::make_pair(8, 16));
  // A user block's parameter in a document is a number: the text classes read no text.
  for (int ext : {0x13, 0x14}) {
    OBJ_NODE *user = in_tree(mk(G_USERDEF, 0, 0, 10, 10, 0, 0, ext, 0));
    USERBLK *ub = static_cast<USERBLK *>(mem_calloc(sizeof(USERBLK)));
    // Taken as a text pointer this number would lead to a stray read; the size must fall back to
    // one character cell.
    ub->ub_parm = 0x1234;
    user->spec.userblk = ub;
    EXPECT_EQ(natural(user), std::make_pair(8, 16)) << ext;
  }
}

TEST_F(ObjSize, GrowingAnObjectGrowsEveryAncestorItPasses) {
  OBJ_NODE *outer = in_tree(mk(G_BOX, 20, 20, 100, 50));
  OBJ_NODE *inner = add(outer, mk(G_BOX, 10, 10, 60, 30));
  OBJ_NODE *leaf = add(inner, mk(G_BOX, 5, 5, 20, 10));
  // The new size is passed in, and each step adds the child's offset to its new extent: 5 + 300 =
  // 305, 10 + 305 = 315, 20 + 315 = 335. The height needs only 5 + 20 = 25 of inner's 30, so
  // nothing grows downwards.
  obj_grow_parents(leaf, 300, 20);
  EXPECT_EQ(inner->ob_width, 305) << "5 + 300";
  EXPECT_EQ(inner->ob_height, 30) << "it held the new height already";
  EXPECT_EQ(outer->ob_width, 315);
  EXPECT_EQ(root->ob_width, 335) << "up to the root";
  EXPECT_EQ(root->ob_height, 100);
  obj_grow_parents(leaf, 20, 500);
  EXPECT_EQ(inner->ob_height, 505);
  // 5 + 500 = 505 in inner, 515 in outer, 20 + 515 = 535 in the root.
  EXPECT_EQ(root->ob_height, 535);
}

TEST_F(ObjSize, AMenuBarKeepsItsHeightAndAPopupWithEntriesWidensNoParent) {
  OBJ_NODE *bar = in_tree(mk(G_BOX, 0, 0, 100, 20));
  tree_renumber(root, 0);
  // The bar must really be object 1 before its child grows, which is why the tree is numbered
  // first.
  ASSERT_EQ(bar->index, 1);
  OBJ_NODE *title = add(bar, mk_string(G_TITLE, " File", 0, 0, 40, 20));
  obj_grow_parents(title, 300, 90);
  EXPECT_EQ(bar->ob_width, 300) << "wider";
  // The title asked for 90, but only the width is passed on to the bar.
  EXPECT_EQ(bar->ob_height, 20) << "as high as before";

  OBJ_NODE *box = in_tree(mk(G_BOX, 0, 30, 100, 40));
  OBJ_NODE *popup = add(box, mk_string(G_BUTTON, "Choice", 10, 10, 50, 16, OF_POPUP));
  add(popup, mk_string(G_STRING, "a very wide entry", 0, 0, 400, 16));
  OBJ_NODE *small = add(box, mk(G_BOX, 70, 10, 10, 10));
  // The popup, its entry and the small box were added below an object already in the tree, so the
  // owner has to be set again.
  tree_set_owner(entry, root);
  int right = 0, lower = 0;
  tree_children_extent(box->child, &right, &lower, 0, 0);
  // Only the small box counts: 70 + 10 = 80 and 10 + 10 = 20. The popup's own lower edge would be
  // 26, and its entry would reach 410 to the right.
  EXPECT_EQ(right, 80) << "the popup and its entries count with nothing";
  EXPECT_EQ(lower, 20);
  obj_grow_parents(small, 20, 10);
  // 70 + 20 = 90 still fits into 100; counting the popup's entry would have widened the box.
  EXPECT_EQ(box->ob_width, 100);
}

TEST_F(ObjSize, TheResizeInfoLineShowsTheTrackedSize) {
  settings.idisplay = 0x20;
  settings.idisplay_units = 0;
  // Has the tree window show the objects themselves.
  settings.asicons[win_kind_slot(WINDOW_KIND_TREE)] = TREEWIN_OBJECTS;
  WINDOW_RECORD *window = treewin_open(nullptr, entry);
  ASSERT_NE(window, nullptr);
  // The size is only reported, as while an object is being dragged larger: the line shows the
  // numbers passed in, not the root's 200 by 100.
  ed_resize_info(window, root, 321, 123);
  ASSERT_NE(window->info, nullptr);
  EXPECT_STREQ(window->info, "   w=321 h=123");
  EXPECT_EQ(root->ob_width, 200) << "the object keeps its size";
}

}  // namespace
