// Testing a tree as a dialog: the dialog runs with its popup, list and multi-choice links each
// pointing at an array of the tree they name (so a multi-choice list has room too), its hook
// list with an empty list; each exit is reported with its code and name (a double click says
// so) until Exit; a missing linked tree stops the test with its balloon and runs nothing; the
// tree keeps the numbers the editor gave it and the program's look comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/trees/test_dialog.h"
#include "gem/dialog/dlgwin.h"
#include "gem/dialog/lb_popup.h"
#include "gem/objects/popup_link.h"
#include "platform/window_pos.h"
#include "resource/spec.h"
#include "trees_fixture.h"

namespace {

class TestDialog : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    open_world();
    settings.dialwind = 0;
    group = make_doc(LOOK_OWN, &doc);
    root = mk(G_BOX, 0, 0, 320, 160);
    popup = add(root, mk_ted(G_BOXTEXT, "Choice", "Size: ", "POPUP", 16, 16, 160, 16, 17, OF_TOUCHEXIT));
    list = add(root, mk_ted(G_FBOXTEXT, "LIST", "____________", "X", 16, 40, 120, 16, 30, OF_TOUCHEXIT));
    multi = add(root, mk_ted(G_FBOXTEXT, "MULTI", "____________", "X", 16, 64, 120, 16, 28, OF_TOUCHEXIT));
    hooked = add(root, mk_ted(G_FBOXTEXT, "", "____________", "X", 16, 88, 120, 16, 29, OF_TOUCHEXIT));
    ok = add(root, mk_string(G_BUTTON, "OK", 232, 128, 64, 16, OF_SELECTABLE | OF_EXIT | OF_DEFAULT));
    str_lcopy(ok->name, sizeof ok->name, "DOIT");
    touch = add(root, mk_string(G_BUTTON, "Touch", 160, 128, 64, 16, OF_SELECTABLE | OF_TOUCHEXIT));
    dialog = add_tree(doc, ENTRY_DIALOG, "DIALOG", root);
    add_tree(doc, ENTRY_TREE, "POPUP", choices(mk_ted(G_BOXTEXT, "POPUP", "", "", 0, 0, 100, 32, 99), 2));
    add_tree(doc, ENTRY_TREE, "LIST", choices(mk_string(G_BUTTON, "LIST", 0, 0, 100, 48, 0, 0, 99), 3));
    add_tree(doc, ENTRY_TREE, "MULTI", choices(mk_string(G_BUTTON, "MULTI", 0, 0, 100, 64, 0, 0, 99), 4));
  }
  static OBJ_NODE *choices(OBJ_NODE *tree_root, int count) {
    for (int i = 0; i < count; i++) add(tree_root, mk_string(G_STRING, "choice", 0, 16 * i, 100, 16));
    return tree_root;
  }

  RSC_DOC *doc = nullptr;
  DESK_GROUP *group = nullptr;
  RSC_ENTRY *dialog = nullptr;
  OBJ_NODE *root = nullptr, *popup = nullptr, *list = nullptr, *multi = nullptr, *hooked = nullptr, *ok = nullptr,
           *touch = nullptr;
};

TEST_F(TestDialog, TheLinksPointAtArraysOfTheirTreesAndExitsAreReported) {
  struct Seen {
    int depth = 0, popup_entries = -1, list_entries = -1, multi_entries = -1;
    std::string list_text = "?", multi_text = "?";
    bool hook_list = false;
  } seen;
  OBJLOOK interface = look_interface;
  kit_later([&] {
    seen.depth = dlgwin_depth;
    OBJECT *tree = dlgwin_stack[dlgwin_depth - 1].tree;
    auto entries = [&](int row) {
      OBJECT *linked = popup_link_tree(tree[row].ob_spec.tedinfo->te_pvalid);
      return linked ? obj_count(linked, 0) - 1 : -1;
    };
    seen.popup_entries = entries(popup->index);
    seen.list_entries = entries(list->index);
    seen.multi_entries = entries(multi->index);
    seen.list_text = tree[list->index].ob_spec.tedinfo->te_ptext;
    seen.multi_text = tree[multi->index].ob_spec.tedinfo->te_ptext;
    seen.hook_list = lb_popup_of(tree, hooked->index) != nullptr;
    alert_answers() = {1};
    click_in_dialog(tree, ok->index);
  });
  kit_later([&] {
    // On a touch-exit object the first press of a double click is an exit of its own
    // (Continue), the second one the double click (Exit).
    alert_answers() = {1, 2};
    click_in_dialog(dlgwin_stack[dlgwin_depth - 1].tree, touch->index, 4, 2);
  });
  alerts().clear();
  ASSERT_EQ(treewin_test_dialog(dialog), 1);
  EXPECT_EQ(kit_script_left(), 0u);
  EXPECT_EQ(seen.depth, 1) << "the dialog ran";
  EXPECT_EQ(seen.popup_entries, 2);
  EXPECT_EQ(seen.list_entries, 3);
  EXPECT_EQ(seen.multi_entries, 4) << "a multi-choice list's tree has its room";
  EXPECT_EQ(seen.list_text, "") << "a list takes its choice from the linked tree";
  EXPECT_EQ(seen.multi_text, "");
  EXPECT_TRUE(seen.hook_list) << "a list served by hooks gets an empty list";
  ASSERT_EQ(alerts().size(), 3u);
  EXPECT_NE(alerts()[0].find("Dialog return code:|5 ($0005)|Name = DOIT]"), std::string::npos) << alerts()[0];
  EXPECT_NE(alerts()[1].find("|6 ($0006)|Name = <unnamed>]"), std::string::npos) << alerts()[1];
  EXPECT_NE(alerts()[2].find("|-32762 ($0006)|Name = <unnamed>|(Double click)]"), std::string::npos) << alerts()[2];
  EXPECT_EQ(dlgwin_depth, 0) << "Exit ended it";
  EXPECT_EQ(ok->index, 5) << "the editor's numbers";
  EXPECT_EQ(doc->ring.next->next->data.tree->index, 0) << "the linked tree's too";
  EXPECT_EQ(look_interface.look_id, interface.look_id);
  EXPECT_STREQ(list->spec.tedinfo->te_ptext, "LIST") << "the document's tree is untouched";
}

TEST_F(TestDialog, AMissingLinkedTreeStopsTheTestWithItsBalloon) {
  str_lcopy(multi->spec.tedinfo->te_ptext, 6, "NOPE");
  int depth = -1;
  std::string shown = balloons_of([&] {
    EXPECT_EQ(treewin_test_dialog(dialog), 0);
    depth = dlgwin_depth;
  });
  EXPECT_EQ(shown, "Popup|NOPE|not found!\n");
  EXPECT_EQ(depth, 0) << "nothing runs";
}

}  // namespace
