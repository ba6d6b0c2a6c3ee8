// The popup "Functions": which items each object is offered by their rules, the "New type"
// items named after the types they make (in both languages, within the text's length, staying
// so), and a run of the popup whose chosen item acts on the object shown selected meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/trees/modules/treewin_module.h"
#include "editor/trees/treewin_popup.h"
#include "gem/dialog/dlgwin.h"
#include "platform/window_pos.h"
#include "support/log.h"
#include "trees_fixture.h"

namespace {

// Prepares the popup's shared object tree for one node at a time and reads the outcome back from
// that tree: hidden flags tell which items are offered, strings tell the type names. The last test
// runs the popup for real with a queued click. Cases within a test build on each other, since
// flags, master_mode and the entry's kind are changed in place between calls, so reordering them
// changes what is expected.
class TreewinPopup : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    open_editing_world();
    group = make_doc(LOOK_NONE, &doc);
    root = mk(G_BOX, 0, 0, 320, 192);
    box = add(root, mk(G_BOX, 16, 16, 96, 64));
    add(box, mk(G_BOX, 8, 16, 24, 16));
    add(box, mk(G_BOX, 40, 16, 24, 16));
    button = add(root, mk_string(G_BUTTON, "OK", 200, 160, 64, 16, OF_SELECTABLE | OF_EXIT | OF_DEFAULT));
    // Off the 8 by 16 grid both ways: 13 is 8 + 5 and 120 is 7 * 16 + 8. The other boxes stand on
    // multiples of the grid.
    odd = add(root, mk(G_BOX, 13, 120, 24, 16));
    entry = add_tree(doc, ENTRY_DIALOG, "DIALOG", root);
    window = treewin_open(nullptr, entry);
    ASSERT_NE(window, nullptr);
    kit_dispatch_pending();
    tree = treewin_module_tree(TREEWIN_FUNCTIONS);
    ASSERT_NE(tree, nullptr);
  }
  // The items the popup offers the node, by number.
  std::vector<int> offered(OBJ_NODE *node) {
    treewin_popup_prepare(tree, entry, node);
    std::vector<int> items;
    for (int item = FN_EDIT; item <= FN_DELETE; item++)
      if (!(tree[item].ob_flags & OF_HIDETREE)) items.push_back(item);
    EXPECT_FALSE(tree[FN_BOX].ob_flags & OF_HIDETREE);
    EXPECT_TRUE(tree[FN_ALIGN].ob_flags & OF_HIDETREE) << "the alignment box never shows";
    return items;
  }

  RSC_DOC *doc = nullptr;
  DESK_GROUP *group = nullptr;
  RSC_ENTRY *entry = nullptr;
  WINDOW_RECORD *window = nullptr;
  OBJECT *tree = nullptr;
  OBJ_NODE *root = nullptr, *box = nullptr, *button = nullptr, *odd = nullptr;
};

TEST_F(TreewinPopup, EachItemIsOfferedByItsRule) {
  const std::vector<int> always = {FN_EDIT, FN_CHANGE_SIZE, FN_SEPARATOR, FN_DELETE};
  auto with = [&](std::vector<int> more) {
    // The sort matters: offered() collects in ascending item number, and vectors compare equal
    // only in the same order.
    std::vector<int> items = always;
    items.insert(items.end(), more.begin(), more.end());
    std::sort(items.begin(), items.end());
    return items;
  };
  EXPECT_EQ(offered(root), with({FN_SORT, FN_TEST})) << "the dialog's root: it can be left by OK";
  EXPECT_EQ(offered(box), with({FN_HIDE, FN_SORT, FN_FLATTEN, FN_NEW_TYPE})) << "a box with two children";
  EXPECT_EQ(offered(odd), with({FN_SNAP, FN_HIDE, FN_NEW_TYPE})) << "off the grid";
  button->ob_flags |= OF_HIDETREE;
  EXPECT_EQ(offered(button), with({FN_HIDE, FN_UNHIDE, FN_NEW_TYPE})) << "hidden itself";
  EXPECT_EQ(offered(root), with({FN_SORT, FN_UNHIDE})) << "something below is hidden, and no exit shows";
  button->ob_flags &= static_cast<uint16_t>(~OF_HIDETREE);
  master_mode = 1;
  EXPECT_EQ(offered(odd), with({FN_SNAP, FN_HIDE, FN_NEW_TYPE, FN_COVER_IBOX}));
  master_mode = 0;
  // The button shows again by now, so the missing FN_TEST can only come from the entry's kind.
  entry->kind = ENTRY_TREE;
  EXPECT_EQ(offered(root), with({FN_SORT})) << "only a dialog or a menu is tested";
}

TEST_F(TreewinPopup, TheNewTypeItemsNameTheirTypeInBothLanguages) {
  // Copied into a string of its own, so that preparing the popup cannot change what is compared
  // later.
  const std::string before = tree[FN_NEW_TYPE].ob_spec.free_string;
  treewin_popup_prepare(tree, entry, button);
  std::string after = tree[FN_NEW_TYPE].ob_spec.free_string;
  EXPECT_EQ(after.size(), before.size()) << "the stored length stays";
  size_t feed = after.find('\n');
  ASSERT_NE(feed, std::string::npos) << after;
  // The expected text is cut at the line feed too, so a first line of nine characters passes
  // without the trailing blank; one longer than ten fails.
  EXPECT_EQ(after.substr(0, feed), std::string("  BOXTEXT ").substr(0, feed));
  EXPECT_EQ(after.substr(feed + 1, 9), "  BOXTEXT");
  // The second line starts at feed + 1 and its nine characters end at feed + 9, so the blanks are
  // checked from feed + 10.
  EXPECT_EQ(after.find_first_not_of(' ', feed + 10), std::string::npos) << "blanks to the end";
  treewin_popup_prepare(tree, entry, box);
  after = tree[FN_NEW_TYPE].ob_spec.free_string;
  EXPECT_EQ(after.substr(0, 9), "  USERDEF") << "two blanks and USERDEF";
}

// The object shows selected while the popup is open; Hide, chosen with a click, hides it.
TEST_F(TreewinPopup, TheChosenItemActsOnTheObject) {
  PF_POINT p = node_point(window, odd, 4, 4);
  kit_move(p.x, p.y);
  bool selected_meanwhile = false;
  // Queued before the popup opens, because treewin_popup returns only after the choice; the locals
  // captured by reference are still alive when the script runs.
  kit_later([&] {
    selected_meanwhile = (odd->ob_state & OS_SELECTED) != 0;
    click_in_dialog(tree, FN_HIDE, 8);
  });
  treewin_popup(entry, odd, treewin_commands.treewin_delete);
  EXPECT_EQ(kit_script_left(), 0u);
  EXPECT_TRUE(selected_meanwhile);
  EXPECT_FALSE(odd->ob_state & OS_SELECTED) << "and no longer";
  EXPECT_TRUE(odd->ob_flags & OF_HIDETREE) << "Hide was chosen";
  EXPECT_TRUE(doc->modified);
}

}  // namespace
