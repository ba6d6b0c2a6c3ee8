// Sorting the children of an object: by each place key in both directions (equal keys keep their
// order either way), by clicks (the clicked first in the order of the clicks, the rest after
// them as they stood; the right button and Esc give up and restore the children's looks), and
// the command with its Sort options dialog, whose Cancel sorts nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/modules/options_module.h"
#include "editor/core/safety.h"
#include "editor/trees/obj_sort.h"
#include "gem/dialog/dlgwin.h"
#include "platform/keys.h"
#include "platform/window_pos.h"
#include "resource/spec.h"
#include "trees_fixture.h"

namespace {

class ObjSort : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    open_editing_world();
    group = make_doc(LOOK_NONE, &doc);
    root = mk(G_BOX, 0, 0, 320, 200);
    // A, B, C, D: A and C share their x, B and D their y.
    a = named(mk(G_BOX, 120, 20, 40, 24), "A");
    b = named(mk(G_BOX, 16, 100, 40, 24), "B");
    c = named(mk(G_BOX, 120, 60, 40, 24, 0, OS_CHECKED), "C");
    d = named(mk(G_BOX, 64, 100, 40, 24), "D");
    entry = add_tree(doc, ENTRY_DIALOG, "DIALOG", root);
    window = treewin_open(nullptr, entry);
    ASSERT_NE(window, nullptr);
    kit_dispatch_pending();
  }
  OBJ_NODE *named(OBJ_NODE *node, const char *name) {
    str_lcopy(node->name, sizeof node->name, name);
    return add(root, node);
  }
  std::string order() const {
    std::string names;
    const OBJ_NODE *n = root->child;
    do {
      names += n->name;
      n = n->next;
    } while (n != root->child);
    return names;
  }
  void click_child(OBJ_NODE *node, int button = PF_BUTTON_LEFT) {
    PF_POINT p = node_point(window, node, 8, 8);
    kit_advance(1000);
    kit_click(button, p.x, p.y);
  }

  RSC_DOC *doc = nullptr;
  DESK_GROUP *group = nullptr;
  RSC_ENTRY *entry = nullptr;
  WINDOW_RECORD *window = nullptr;
  OBJ_NODE *root = nullptr, *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(ObjSort, PlacesInBothDirectionsWithEqualKeysInTheirOrder) {
  struct Case {
    int mode, ascending;
    const char *order;
  } cases[] = {
      {0, 1, "BDAC"}, {0, 0, "ACDB"},  // by x: A and C tie and keep their order both ways
      {1, 1, "ACBD"}, {1, 0, "BDCA"},  // by y: B and D tie
      {2, 1, "BDAC"}, {3, 1, "ACBD"},  // ties broken by the other place
      {2, 0, "CADB"}, {3, 0, "DBCA"},
  };
  for (const Case &k : cases) {
    // Back to A, B, C, D.
    for (OBJ_NODE *n : {a, b, c, d}) {
      obj_unlink(n);
      obj_add_child(root, n);
    }
    settings.sort = k.mode;
    settings.sort_ascending = k.ascending;
    ASSERT_EQ(obj_sort_children(entry, root), 1);
    EXPECT_EQ(order(), k.order) << "mode " << k.mode << (k.ascending ? " ascending" : " descending");
  }
  EXPECT_EQ(a->index, 4) << "numbered again";
  EXPECT_TRUE(doc->names_modified);
}

// Clicked C, then A, then a double click: C, A, then B and D as they stood; every child keeps
// its own look (C its check mark) once the pick is over.
TEST_F(ObjSort, ClicksGiveTheOrderAndTheUnclickedFollow) {
  settings.sort = 4;
  settings.sort_ascending = 1;
  std::vector<int> selected_during;
  kit_later([&] {
    for (OBJ_NODE *n : {a, b, c, d}) selected_during.push_back((n->ob_state & OS_SELECTED) != 0);
    click_child(c);
  });
  kit_later([&] { click_child(a); });
  kit_later([&] {
    selected_during.push_back((c->ob_state & OS_SELECTED) != 0);
    PF_POINT p = node_point(window, b, 8, 8);
    kit_advance(1000);
    kit_click(PF_BUTTON_LEFT, p.x, p.y);
    kit_click(PF_BUTTON_LEFT, p.x, p.y);
  });
  ASSERT_EQ(obj_sort_children(entry, root), 1);
  EXPECT_EQ(kit_script_left(), 0u);
  EXPECT_EQ(selected_during, (std::vector<int>{1, 1, 1, 1, 0})) << "all shown selected, a clicked one not";
  EXPECT_EQ(order(), "CABD");
  EXPECT_EQ(c->ob_state, OS_CHECKED) << "its own state back";
  EXPECT_EQ(b->ob_state, 0);

  settings.sort_ascending = 0;
  kit_later([&] { click_child(d); });
  kit_later([&] { click_child(b); });
  kit_later([&] { click_child(a); });
  kit_later([&] { click_child(c); });
  ASSERT_EQ(obj_sort_children(entry, root), 1) << "the last click ends the pick";
  EXPECT_EQ(order(), "CABD") << "descending: the reverse of the clicks";
}

TEST_F(ObjSort, TheRightButtonOrEscGivesUpAndRestores) {
  settings.sort = 4;
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Esc" : "right button");
    kit_later([&] { click_child(b); });
    kit_later([&] {
      if (escape)
        kit_key(PF_VK_ESCAPE, "\x1b");
      else
        click_child(d, PF_BUTTON_RIGHT);
    });
    EXPECT_EQ(obj_sort_children(entry, root), 0);
    EXPECT_EQ(order(), "ABCD");
    for (OBJ_NODE *n : {a, b, d}) EXPECT_EQ(n->ob_state, 0);
    EXPECT_EQ(c->ob_state, OS_CHECKED);
  }
}

// The command asks the Sort options first; its Cancel leaves the order, OK sorts.
TEST_F(ObjSort, TheCommandSortsOnlyAfterOKInItsOptions) {
  settings.sort = 0;
  settings.sort_ascending = 1;
  kit_later([&] { click_in_dialog(options_module_tree(SORT_DIALOG), SORT_CANCEL); });
  EXPECT_EQ(treewin_sort(entry, root), 0);
  EXPECT_EQ(order(), "ABCD");
  kit_later([&] { click_in_dialog(options_module_tree(SORT_DIALOG), SORT_OK); });
  EXPECT_EQ(treewin_sort(entry, root), 1);
  EXPECT_EQ(order(), "BDAC");
  EXPECT_EQ(treewin_sort(entry, a), 0) << "no children to sort";
}

}  // namespace
