// Editor trees on a tree window: positions, the object a point finds (the later of overlapping
// siblings, the depth it searches, hidden roots, an expanded tree searched first), the preorder
// step, new objects from palette rows, and the drawing: a tree drawn from its nodes shows as the
// program shows the same tree, and a link shows the entry of its tree that is chosen.
#include <gtest/gtest.h>

#include <QImage>

#include "editor/trees/modules/treewin_module.h"
#include "editor/trees/tree_draw.h"
#include "editor/trees/treewin_input.h"
#include "gem/draw/obj_tree.h"
#include "gem/vdi/w_bitmap.h"
#include "resource/rsc_build.h"
#include "trees_fixture.h"

namespace {

class EdTree : public TreesTest {
 protected:
  // root (320 x 200): a (index 1) with a string (2); b (3), overlapping a, with a box (4)
  // holding a string (5).
  void SetUp() override {
    TreesTest::SetUp();
    open_world();
    group = make_doc(LOOK_OWN, &doc);
    root = mk(G_BOX, 0, 0, 320, 200);
    a = add(root, mk(G_BOX, 10, 10, 100, 60));
    a1 = add(a, mk_string(G_STRING, "Hi", 4, 4, 40, 16));
    b = add(root, mk(G_BOX, 50, 20, 100, 60));
    b1 = add(b, mk(G_BOX, 5, 5, 30, 30));
    b11 = add(b1, mk_string(G_STRING, "x", 2, 2, 10, 10));
    entry = add_tree(doc, ENTRY_DIALOG, "DIALOG", root);
    settings.asicons[win_kind_slot(WINDOW_KIND_TREE)] = TREEWIN_OBJECTS;
    window = treewin_open(nullptr, entry);
    ASSERT_NE(window, nullptr);
    kit_dispatch_pending();
  }
  // A point relative to the root's corner, in the window's work coordinates.
  void at(int rx, int ry, int *x, int *y) {
    ed_obj_screen_pos(window, root, x, y);
    *x += rx;
    *y += ry;
  }
  OBJ_NODE *find(int rx, int ry, int depth = 8) {
    int x, y;
    at(rx, ry, &x, &y);
    return ed_obj_find(window, root, depth, x, y, 1);
  }

  RSC_DOC *doc = nullptr;
  DESK_GROUP *group = nullptr;
  OBJ_NODE *root = nullptr, *a = nullptr, *a1 = nullptr, *b = nullptr, *b1 = nullptr, *b11 = nullptr;
  RSC_ENTRY *entry = nullptr;
  WINDOW_RECORD *window = nullptr;
};

TEST_F(EdTree, APositionIsTheWorkAreaLessTheScrollPlusTheAncestorsPlaces) {
  int x, y;
  ed_obj_screen_pos(window, b11, &x, &y);
  const GRECT &work = window->ws->draw_rect;
  EXPECT_EQ(x, work.g_x + 50 + 5 + 2);
  EXPECT_EQ(y, work.g_y + 20 + 5 + 2);
  window->scroll_x = 16;
  window->scroll_y = 32;
  ed_obj_screen_pos(window, b11, &x, &y);
  EXPECT_EQ(x, work.g_x + 57 - 16);
  EXPECT_EQ(y, work.g_y + 27 - 32);
  ed_obj_screen_pos(nullptr, b11, &x, &y);
  EXPECT_EQ(x, 57) << "without a window the sum alone";
  EXPECT_EQ(y, 27);
}

TEST_F(EdTree, APointFindsTheLaterOfOverlappingSiblingsAndNoDeeperThanAsked) {
  struct Case {
    const char *what;
    int x, y, depth;
    OBJ_NODE *found;
  } cases[] = {
      {"inside a only", 20, 40, 8, a},
      {"a's string", 16, 16, 8, a1},
      {"where a and b overlap, the later sibling", 100, 60, 8, b},
      {"the grandchild at depth 8", 58, 28, 8, b11},
      {"depth 1 finds no grandchild", 58, 28, 1, b},
      {"depth 0 only the root", 58, 28, 0, root},
      {"the root's empty place", 300, 180, 8, root},
      {"outside the root", 330, 10, 8, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(find(c.x, c.y, c.depth), c.found);
  }
  // Outside the work area nothing is found when the work area is asked for.
  const GRECT &work = window->ws->draw_rect;
  EXPECT_EQ(ed_obj_find(window, root, 8, work.g_x + 5, work.g_y - 2, 1), nullptr);
}

TEST_F(EdTree, AHiddenRootMakesTheWholeTreeUnclickable) {
  root->ob_flags |= OF_HIDETREE;
  EXPECT_EQ(find(20, 40), nullptr);
  EXPECT_EQ(find(58, 28), nullptr);
  root->ob_flags &= static_cast<uint16_t>(~OF_HIDETREE);
  b->ob_flags |= OF_HIDETREE;
  EXPECT_EQ(find(100, 60), a) << "a hidden sibling is passed over";
}

TEST_F(EdTree, PreorderGoesFromALastChildToItsParentsNextSiblingAndEndsAfterTheLast) {
  EXPECT_EQ(obj_next_preorder(root), a);
  EXPECT_EQ(obj_next_preorder(a), a1);
  EXPECT_EQ(obj_next_preorder(a1), b) << "a last child's successor is its parent's next sibling";
  EXPECT_EQ(obj_next_preorder(b1), b11);
  EXPECT_EQ(obj_next_preorder(b11), nullptr) << "the last object has none";
  int count = 0;
  for (OBJ_NODE *n = root; n; n = obj_next_preorder(n)) EXPECT_EQ(n->index, count++);
  EXPECT_EQ(count, 6);
}

// A palette box comes empty (its children are the palette's label), a formatted box text as it
// is; the palette's key is not the new object's; the palette's pictures are the screen's again.
TEST_F(EdTree, PaletteRowsMakeNewObjects) {
  OBJECT *palette = treewin_palette();
  ASSERT_NE(palette, nullptr);
  OBJ_NODE *box = obj_new_from_palette(palette, PAL_BOX, 1);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->type, G_BOX);
  EXPECT_EQ(box->child, nullptr) << "inserted empty";
  EXPECT_EQ(box->ob_state >> 8, 0) << "the palette's key stays the palette's";
  obj_tree_free(box);
  OBJ_NODE *field = obj_new_from_palette(palette, PAL_FBOXTEXT, 1);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->type, G_FBOXTEXT);
  EXPECT_TRUE(field->ob_flags & OF_EDITABLE);
  EXPECT_STREQ(field->spec.tedinfo->te_ptmplt, "Edit: ____\nFeld: ____");
  EXPECT_EQ(field->ob_width, palette[PAL_FBOXTEXT].ob_width);
  obj_tree_free(field);
  OBJ_NODE *colour = obj_new_from_palette(palette, PAL_CICON, 1);
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->type, G_CICON) << "a colour icon of its own";
  ASSERT_NE(colour->spec.ciconblk, nullptr);
  EXPECT_EQ(colour->spec.ciconblk->mainlist, nullptr);
  EXPECT_EQ(W_Fixed_Block(colour->spec.ciconblk->monoblk.ib_pdata), nullptr) << "the copy holds the icon's bits";
  obj_tree_free(colour);
  EXPECT_NE(W_Fixed_Block(palette[PAL_IMAGE].ob_spec.bitblk->bi_pdata), nullptr) << "the palette is drawable again";
  EXPECT_EQ(obj_new_from_palette(palette, 99, 1), nullptr);
}

// The palette module: its rows, keys and kinds as the window reads them.
TEST_F(EdTree, TheModuleHoldsFiveTreesOf73ObjectsAndTwoStrings) {
  EXPECT_EQ(TREEWIN_MODULE_TREES, 5);
  EXPECT_EQ(TREEWIN_MODULE_OBJECTS, 73);
  EXPECT_EQ(TREEWIN_MODULE_STRINGS, 2);
  OBJECT *palette = treewin_palette();
  EXPECT_EQ(obj_count(palette, 0), 21);
  struct Row {
    int row, type, ext, key;
  } rows[] = {{1, G_BOX, 0, 0x30},     {3, G_BUTTON, 0, 0x16},   {4, G_BOXTEXT, 0, 0x2D}, {5, G_FBOXTEXT, 0, 0x21},
              {6, G_ICON, 0, 0x31},    {7, G_IMAGE, 0, 0},       {8, G_CICON, 0, 0},      {9, G_USERDEF, 0, 0},
              {11, G_FBOXTEXT, 30, 0}, {12, G_IBOX, 0, 0x17},    {14, G_STRING, 0, 0x1F}, {15, G_TEXT, 0, 0x14},
              {16, G_FTEXT, 0, 0x12},  {17, G_BOXCHAR, 0, 0x2E}, {18, G_BUTTON, 18, 0},   {19, G_BUTTON, 18, 0},
              {20, G_FBOXTEXT, 29, 0}};
  for (const Row &r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(palette[r.row].ob_type & 0xFF, r.type);
    EXPECT_EQ(palette[r.row].ob_type >> 8, r.ext);
    EXPECT_EQ(palette[r.row].ob_state >> 8, r.key);
  }
  EXPECT_EQ(palette[PAL_ICON].ob_width, 48);
  EXPECT_EQ(palette[PAL_ICON].ob_height, 32);
  EXPECT_EQ(palette[PAL_CICON].ob_height, 24);
  EXPECT_TRUE(palette[18].ob_flags & OF_RBUTTON);
  EXPECT_EQ(palette[20].ob_flags & (OF_TOUCHEXIT | OF_LASTOB | OF_FL3DBAK), OF_TOUCHEXIT | OF_LASTOB | OF_FL3DBAK);
  EXPECT_STREQ(treewin_module_string(TREEWIN_HELP_TOPIC), "Dialog-Editor\nDialogeditor");
}

// A dialog of the corpus drawn by the tree window from its nodes shows the pixels the painter
// draws for the same tree in its run-time form.
TEST_F(EdTree, ACorpusDialogShowsAsTheProgramShowsIt) {
  DESK_GROUP *corpus = load("emutos+emutos/desk/desktop.rsc");
  ASSERT_NE(corpus, nullptr);
  int compared = 0;
  for (RSC_ENTRY *e = doc_of(corpus)->ring.next; e != &doc_of(corpus)->ring && compared < 3; e = e->next) {
    if (e->kind != ENTRY_DIALOG || !e->data.tree) continue;
    SCOPED_TRACE(e->name);
    WINDOW_RECORD *shown = treewin_open(nullptr, e);
    ASSERT_NE(shown, nullptr);
    kit_dispatch_pending();
    GRECT work = shown->ws->draw_rect;
    OBJ_NODE *top = e->data.tree;
    int x, y;
    ed_obj_screen_pos(shown, top, &x, &y);
    GRECT area = {static_cast<int16_t>(x), static_cast<int16_t>(y), top->ob_width, top->ob_height};
    if (!rc_intersect(&work, &area)) continue;
    QImage from_nodes = kit_screen_image();
    int count = 0;
    OBJECT *tree = rsc_tree_runtime(top, &count);
    ASSERT_NE(tree, nullptr);
    obj_fix_tree_images(tree, count);
    tree[0].ob_x = static_cast<int16_t>(x);
    tree[0].ob_y = static_cast<int16_t>(y);
    win_clear(shown, &area, 1);
    OBJLOOK look = ed_doc_look(doc_of(corpus));
    obj_draw_rect(&look, shown->ws, tree, 0, 8, &area, 0);
    QImage from_array = kit_screen_image();
    obj_release_tree_images(tree, count);
    mem_free(tree);
    int differ = 0;
    for (int py = area.g_y; py < area.g_y + area.g_h; ++py)
      for (int px = area.g_x; px < area.g_x + area.g_w; ++px) {
        PF_POINT p = work_point(shown, px, py);
        if (from_nodes.pixel(p.x, p.y) != from_array.pixel(p.x, p.y)) ++differ;
      }
    EXPECT_EQ(differ, 0);
    ++compared;
    win_close(shown, 1);
  }
  EXPECT_EQ(compared, 3);
}

// Popup links of the program's own kinds: the list tree's checked entry shows in the link's
// value box; expanded, the list tree is drawn over the dialog below the link.
class EdTreeLinks : public EdTree {
 protected:
  void SetUp() override {
    EdTree::SetUp();
    list_root = mk_string(G_BUTTON, "LIST", 0, 0, 96, 48, 0, 0, 99);
    thin = add(list_root, mk_string(G_STRING, "i", 0, 0, 96, 16));
    wide = add(list_root, mk_string(G_STRING, "WWWWWWWWWWWW", 0, 16, 96, 16));
    add(list_root, mk_string(G_STRING, "x", 0, 32, 96, 16));
    add_tree(doc, ENTRY_TREE, "LIST", list_root);
    link = add(root, mk_ted(G_FBOXTEXT, "LIST", "____________", "X", 160, 120, 120, 16, 30, OF_TOUCHEXIT));
    own = add(root, mk_ted(G_FBOXTEXT, "", "____________", "X", 160, 150, 120, 16, 29, OF_TOUCHEXIT));
    own_entry = add(own, mk_string(G_STRING, "own", 0, 0, 96, 16));
    tree_set_owner(entry, root);
    tree_renumber(root, 0);
    win_redraw_work(window);
    kit_dispatch_pending();
  }
  GRECT link_rect() {
    int x, y;
    ed_obj_screen_pos(window, link, &x, &y);
    return GRECT{static_cast<int16_t>(x), static_cast<int16_t>(y), link->ob_width, link->ob_height};
  }
  OBJ_NODE *list_root = nullptr, *thin = nullptr, *wide = nullptr, *link = nullptr, *own = nullptr,
           *own_entry = nullptr;
};

TEST_F(EdTreeLinks, ALinkShowsTheCheckedEntryOfItsTree) {
  int first = black_pixels(window, link_rect());
  wide->ob_state |= OS_CHECKED;
  win_redraw_work(window);
  kit_dispatch_pending();
  int checked = black_pixels(window, link_rect());
  EXPECT_GT(checked, first + 40) << "the wide entry shows in place of the first";
  EXPECT_FALSE(list_root->child->ob_state & OS_SELECTED);
}

TEST_F(EdTreeLinks, AnExpandedListIsDrawnOnTopAndAClickInsideFindsItsRootOrAnOwnEntry) {
  GRECT below = link_rect();
  below.g_y = static_cast<int16_t>(below.g_y + 20);
  below.g_h = 20;
  int before = black_pixels(window, below);
  treewin_expand(window, link);
  kit_dispatch_pending();
  ED_EXPANSION expansion = ed_expansion(window);
  ASSERT_EQ(expansion.link, link);
  EXPECT_EQ(expansion.root, list_root);
  EXPECT_GT(black_pixels(window, below), before) << "the second entry's text over the dialog";
  // A point on the list's second entry finds the list's root: the list is one object here.
  int x, y;
  ed_obj_screen_pos(window, wide, &x, &y);
  EXPECT_EQ(ed_obj_find(window, root, 8, x + 4, y + 4, 1), list_root);
  // A list of its own entries is searched to the entry.
  treewin_expand(window, own);
  kit_dispatch_pending();
  ASSERT_EQ(ed_expansion(window).link, own);
  ed_obj_screen_pos(window, own_entry, &x, &y);
  EXPECT_EQ(ed_obj_find(window, root, 8, x + 4, y + 4, 1), own_entry);
  int w, h;
  treewin_obj_visible_size(window, own, &w, &h);
  EXPECT_EQ(w, own_entry->ob_width) << "an expanded list shows its first entry's size";
}

// A popup text object that names the tree it stands in: expanded, that tree is placed once
// more at the link, and placing, searching and drawing end (the walk up takes the jump once).
TEST_F(EdTree, ALinkToItsOwnTreeExpandsWithoutEndlessWalks) {
  RSC_DOC *own_doc = nullptr;
  make_doc(LOOK_OWN, &own_doc);
  OBJ_NODE *self = mk_ted(G_BOXTEXT, "SELF", "", "", 0, 0, 200, 100, 99);
  OBJ_NODE *inner = add(self, mk(G_BOX, 10, 10, 150, 60));
  OBJ_NODE *link = add(inner, mk_ted(G_BOXTEXT, "x", "", "SELF", 5, 5, 100, 16, 17));
  RSC_ENTRY *self_entry = add_tree(own_doc, ENTRY_DIALOG, "SELF", self);
  WINDOW_RECORD *shown = treewin_open(nullptr, self_entry);
  ASSERT_NE(shown, nullptr);
  treewin_expand(shown, link);
  ED_EXPANSION e = ed_expansion(shown);
  ASSERT_EQ(e.root, self) << "the tree links to itself";
  int x, y, ix, iy;
  ed_obj_screen_pos(shown, link, &x, &y);
  ed_obj_screen_pos(shown, inner, &ix, &iy);
  EXPECT_EQ(x, ix + 5) << "the link itself stands in its place";
  win_redraw_work(shown);
  kit_dispatch_pending();
  EXPECT_NE(ed_obj_find(shown, self, 8, x + 2, y + 2, 1), nullptr);
}

}  // namespace
