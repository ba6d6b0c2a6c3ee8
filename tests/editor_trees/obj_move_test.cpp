// Drops into edited trees: the snap to the grid relative to the parent under the drop point, the
// refusals (outside every box, past the parent's edge, a popup whose tree is missing, the
// protection mode), moves and copies within a window and between windows of two documents,
// the drop into an entry without a tree, the insertion into popups that re-stacks their
// entries, and the property dialogs of a dropped object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/safety.h"
#include "editor/trees/obj_move.h"
#include "editor/trees/treewin_input.h"
#include "resource/doc_names.h"
#include "trees_fixture.h"

namespace {

std::vector<std::string> refusals;
void record_refusal(const char *text) { refusals.push_back(text); }

class ObjMove : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    desktop = open_editing_world();
    refusals.clear();
    previous_refusal = safety_set_refusal_hook(record_refusal);
    group = make_doc(LOOK_OWN, &doc);
    root = mk(G_BOX, 0, 0, 200, 120);
    a = add(root, mk(G_BOX, 16, 16, 40, 32));
    b = add(root, mk(G_BOX, 96, 32, 96, 80));
    entry = add_tree(doc, ENTRY_DIALOG, "DIALOG", root);
    window = treewin_open(nullptr, entry);
    ASSERT_NE(window, nullptr);
    kit_dispatch_pending();
    doc->modified = doc->names_modified = 0;
  }
  void TearDown() override {
    safety_set_refusal_hook(previous_refusal);
    TreesTest::TearDown();
  }
  // Drops node at rx, ry relative to parent's place in the target window.
  static int drop_at(WINDOW_RECORD *target, WINDOW_RECORD *source, OBJ_NODE *node, OBJ_NODE *parent, int rx, int ry,
                     int copy) {
    int px, py;
    ed_obj_screen_pos(target, parent, &px, &py);
    return obj_move_to(target, source, node, px + rx, py + ry, 0, 0, 100, 100, copy);
  }
  int drop(OBJ_NODE *node, OBJ_NODE *parent, int rx, int ry, int copy = 0) {
    return drop_at(window, window, node, parent, rx, ry, copy);
  }
  WINDOW_RECORD *desktop = nullptr, *window = nullptr;
  RSC_DOC *doc = nullptr;
  DESK_GROUP *group = nullptr;
  RSC_ENTRY *entry = nullptr;
  OBJ_NODE *root = nullptr, *a = nullptr, *b = nullptr;
  SAFETY_REFUSAL_FN previous_refusal = nullptr;
};

TEST_F(ObjMove, ADropSnapsToTheGridRelativeToItsParent) {
  struct Case {
    int snapx, snapy, rx, ry, x, y;
  } cases[] = {
      {8, 16, 11, 20, 8, 16},
      {8, 16, 12, 24, 16, 32},
      {0, 0, 11, 21, 11, 21},
      {8, 16, 4, 7, 8, 0},
  };
  for (const Case &c : cases) {
    settings.snapx = static_cast<int16_t>(c.snapx);
    settings.snapy = static_cast<int16_t>(c.snapy);
    a->ob_x = a->ob_y = 0;
    ASSERT_EQ(drop(a, root, c.rx, c.ry), 1) << c.rx;
    EXPECT_EQ(a->ob_x, c.x) << "snapx " << c.snapx << ", relative x " << c.rx;
    EXPECT_EQ(a->ob_y, c.y) << "snapy " << c.snapy << ", relative y " << c.ry;
    EXPECT_EQ(a->parent, root);
  }
  EXPECT_TRUE(doc->modified);
}

TEST_F(ObjMove, ARootMovedToANegativePlaceStopsAtTheOrigin) {
  int wx = window->ws->draw_rect.g_x, wy = window->ws->draw_rect.g_y;
  root->ob_x = 40;
  root->ob_y = 32;
  ASSERT_EQ(obj_move_to(window, window, root, wx - 30, wy - 21, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(root->ob_x, 0);
  EXPECT_EQ(root->ob_y, 0);
  EXPECT_EQ(entry->data.tree, root);
}

// A plain child whose right or lower edge would pass its plain parent's is refused with the
// fit balloon at the balloon point; a link object is not held to its parent.
TEST_F(ObjMove, AChildPastItsParentsEdgeIsRefusedUnlessItIsALink) {
  std::string shown = balloons_of([&] { EXPECT_EQ(drop(a, root, 168, 8), 0); });
  EXPECT_EQ(shown, "Object must fit|within parent object\n");
  EXPECT_EQ(a->ob_x, 16) << "nothing moved";
  EXPECT_FALSE(doc->modified);

  a->ob_flags |= OF_POPUP;  // a popup of its own entries in the program's own kinds
  EXPECT_EQ(drop(a, root, 168, 8), 1);
  EXPECT_EQ(a->ob_x, 168);
}

// The snap may carry a drop just beyond the root: outside every box; and a child let go where
// no object is goes nowhere.
TEST_F(ObjMove, ADropThatLandsOutsideEveryBoxIsRefused) {
  struct Case {
    const char *what;
    int rx, ry;
  } cases[] = {
      {"the snap carries it past the root's right edge", 196, 8},
      {"let go right of the root", 260, 8},
  };
  for (const Case &c : cases) {
    std::string shown = balloons_of([&] { EXPECT_EQ(drop(a, root, c.rx, c.ry), 0) << c.what; });
    EXPECT_EQ(shown, "Placed outside box\n") << c.what;
    EXPECT_EQ(a->parent, root);
    EXPECT_EQ(a->ob_x, 16);
  }
}

// A new object let go where no object of the tree is would take the root's place: it is
// refused as any object from outside the window is.
TEST_F(ObjMove, ANewObjectOutsideTheTreeIsRefused) {
  OBJ_NODE *made = mk(G_BOX, 0, 0, 16, 16);
  std::string shown = balloons_of([&] { EXPECT_EQ(drop_at(window, nullptr, made, root, 260, 8, 1), 0); });
  EXPECT_EQ(shown, "Placed outside box\n");
  EXPECT_EQ(entry->data.tree, root) << "the tree keeps its root";
  EXPECT_EQ(obj_child_count(root), 2);
  obj_tree_free(made);
}

TEST_F(ObjMove, AMoveChangesParentsAndACopyLeavesTheOriginal) {
  ASSERT_EQ(drop(a, b, 8, 16), 1);
  EXPECT_EQ(a->parent, b) << "into the box under the drop";
  EXPECT_EQ(a->ob_x, 8);
  EXPECT_EQ(a->ob_y, 16);
  EXPECT_EQ(obj_child_count(root), 1);
  EXPECT_TRUE(doc->names_modified) << "the structure changed";

  ASSERT_EQ(drop(a, root, 16, 0, 1), 1);
  EXPECT_EQ(a->parent, b) << "the original stays";
  ASSERT_EQ(obj_child_count(root), 2);
  OBJ_NODE *copy = root->child->prev;
  EXPECT_NE(copy, a);
  EXPECT_EQ(copy->ob_x, 16);
  EXPECT_EQ(copy->owner, entry);
  EXPECT_EQ(tree_renumber(root, 0), 4);
}

// Between two documents: a copy gives up a name the target document holds; a move takes the
// object out of the source tree and tells its window.
TEST_F(ObjMove, BetweenWindowsACopyLosesTakenNamesAndAMoveLeavesTheSource) {
  RSC_DOC *other_doc = nullptr;
  make_doc(LOOK_OWN, &other_doc);
  OBJ_NODE *other_root = mk(G_BOX, 0, 0, 160, 96);
  OBJ_NODE *named = add(other_root, mk(G_BOX, 8, 16, 24, 16));
  str_lcopy(named->name, sizeof named->name, "TAKEN");
  OBJ_NODE *unique = add(other_root, mk(G_BOX, 40, 16, 24, 16));
  str_lcopy(unique->name, sizeof unique->name, "FREE");
  RSC_ENTRY *other_entry = add_tree(other_doc, ENTRY_DIALOG, "OTHER", other_root);
  WINDOW_RECORD *source = treewin_open(nullptr, other_entry);
  ASSERT_NE(source, nullptr);
  str_lcopy(a->name, sizeof a->name, "TAKEN");

  ASSERT_EQ(drop_at(window, source, named, b, 0, 0, 1), 1);
  EXPECT_EQ(named->parent, other_root) << "a copy leaves the original";
  ASSERT_NE(b->child, nullptr);
  EXPECT_STREQ(b->child->name, "") << "the target document names TAKEN already";
  EXPECT_EQ(b->child->owner, entry);

  other_doc->modified = 0;
  ASSERT_EQ(drop_at(window, source, unique, b, 32, 0, 0), 1);
  EXPECT_EQ(unique->parent, b);
  EXPECT_STREQ(unique->name, "FREE");
  EXPECT_EQ(unique->owner, entry);
  EXPECT_EQ(obj_child_count(other_root), 1) << "gone from the source";
  EXPECT_TRUE(other_doc->modified);
}

TEST_F(ObjMove, AnEntryWithoutATreeTakesTheDropAsItsRoot) {
  RSC_ENTRY *empty = doc_add_entry(doc, ENTRY_DIALOG, "EMPTY", nullptr, 1, 0);
  ASSERT_NE(empty, nullptr);
  WINDOW_RECORD *target = treewin_open(nullptr, empty);
  ASSERT_NE(target, nullptr);
  OBJ_NODE *made = mk(G_BOX, 0, 0, 64, 32);
  int wx = target->ws->draw_rect.g_x, wy = target->ws->draw_rect.g_y;
  ASSERT_EQ(obj_move_to(target, nullptr, made, wx + 24, wy + 40, 0, 0, 0, 0, 0), 1);
  ASSERT_NE(empty->data.tree, nullptr);
  EXPECT_NE(empty->data.tree, made) << "a new object is always copied";
  EXPECT_EQ(empty->data.tree->ob_x, 24);
  EXPECT_EQ(empty->data.tree->ob_y, 40);
  EXPECT_EQ(empty->data.tree->owner, empty);
  EXPECT_EQ(target->doc_w, 24 + 64 + 100) << "the extent follows the new root";
  obj_tree_free(made);
}

// A popup of its own entries takes what is dropped as its last entry and stacks its entries;
// a popup text object whose tree is missing refuses the drop with its balloon.
TEST_F(ObjMove, PopupsStackTheirEntriesAndAMissingPopupTreeRefuses) {
  OBJ_NODE *own = add(root, mk(G_BOX, 8, 64, 64, 16, OF_POPUP));
  add(own, mk_string(G_STRING, "one", 0, 0, 64, 16));
  OBJ_NODE *link = add(root, mk_ted(G_BOXTEXT, "Size", "", "NOWHERE", 96, 8, 64, 16, 17));
  tree_set_owner(entry, root);
  OBJ_NODE *made = mk_string(G_STRING, "two", 30, 50, 64, 16);
  EXPECT_EQ(menu_layout_box(entry, own, made), entry);
  EXPECT_EQ(made->parent, own);
  EXPECT_EQ(made->ob_x, 0) << "stacked";
  EXPECT_EQ(made->ob_y, 16);
  EXPECT_EQ(own->ob_height, 32) << "as high as its entries";

  OBJ_NODE *stray = mk_string(G_STRING, "x", 0, 0, 16, 16);
  RSC_ENTRY *into = nullptr;
  std::string shown = balloons_of([&] { into = menu_layout_box(entry, link, stray); });
  EXPECT_EQ(into, nullptr);
  EXPECT_EQ(shown, "Popup|NOWHERE|not found!\n");
  EXPECT_EQ(stray->parent, nullptr) << "nothing inserted";
  obj_tree_free(stray);

  // The drop finds the popup text object under it and refuses likewise.
  link->ob_width = 96;
  link->ob_height = 40;
  shown = balloons_of([&] { EXPECT_EQ(drop(a, link, 8, 16), 0); });
  EXPECT_EQ(shown, "Popup|NOWHERE|not found!\n");
  EXPECT_EQ(a->parent, root);
}

TEST_F(ObjMove, TheProtectionModeStopsStructureChanges) {
  settings.safety = PROTECTION_LOCKED;
  EXPECT_EQ(drop(a, b, 8, 16), 0);
  EXPECT_EQ(a->parent, root);
  EXPECT_EQ(refusals.size(), 1u);
  EXPECT_EQ(drop(a, root, 24, 16), 1) << "a new place in the same parent asks nothing";
  EXPECT_EQ(a->ob_x, 24);
}

std::vector<OBJ_NODE *> edited;
int record_edit(RSC_ENTRY *, OBJ_NODE *node) {
  edited.push_back(node);
  return 1;
}

TEST_F(ObjMove, EditobjsOpensThePropertyDialogsOfADroppedCopy) {
  edited.clear();
  treewin_commands.objdlg_edit_all = record_edit;
  settings.editobjs = 1;
  ASSERT_EQ(drop(a, b, 0, 0, 1), 1);
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0], b->child) << "the copy, not the original";
  ASSERT_EQ(drop(a, root, 16, 64), 1);
  EXPECT_EQ(edited.size(), 1u) << "a move opens nothing";
  settings.editobjs = 0;
  ASSERT_EQ(drop(a, b, 40, 0, 1), 1);
  EXPECT_EQ(edited.size(), 1u);
}

}  // namespace
