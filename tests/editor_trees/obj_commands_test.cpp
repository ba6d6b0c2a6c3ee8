// The commands of the popup "Functions" that change an object in place or take it out: Snap to
// the character cell, Hide and Unhide (a hidden root among what Unhide shows again), Flatten of
// a child and of a root's only child, the covering I-box, Delete, and the dialog "Change size &
// position" with the values held to what an object can keep; Protected mode changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/safety.h"
#include "editor/trees/modules/treewin_module.h"
#include "editor/trees/obj_commands.h"
#include "editor/trees/treewin_input.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/obj_text.h"
#include "platform/keys.h"
#include "platform/window_pos.h"
#include "resource/spec.h"
#include "trees_fixture.h"

namespace {

class ObjCommands : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    open_editing_world();
    group = make_doc(LOOK_OWN, &doc);
    root = mk(G_BOX, 0, 0, 320, 200);
    box = add(root, mk(G_BOX, 20, 36, 100, 60));
    inner = add(box, mk(G_BOX, 4, 8, 40, 20));
    entry = add_tree(doc, ENTRY_DIALOG, "DIALOG", root);
    window = treewin_open(nullptr, entry);
    ASSERT_NE(window, nullptr);
    kit_dispatch_pending();
    doc->modified = doc->names_modified = 0;
  }
  int count() { return tree_renumber(entry->data.tree, 0); }
  // A field's digits rubbed out and new ones typed, as the user does.
  static void retype(OBJECT *tree, int field, const char *digits) {
    click_in_dialog(tree, field, tree[field].ob_width - 2);
    for (int n = 0; n < 5; n++) kit_key(PF_VK_BACK);
    for (const char *c = digits; *c; ++c) {
      char one[2] = {*c, 0};
      kit_key(*c, one);
    }
  }

  RSC_DOC *doc = nullptr;
  DESK_GROUP *group = nullptr;
  RSC_ENTRY *entry = nullptr;
  WINDOW_RECORD *window = nullptr;
  OBJ_NODE *root = nullptr, *box = nullptr, *inner = nullptr;
};

TEST_F(ObjCommands, SnapTakesEveryValueDownToTheCellAndASizeToOneCellAtLeast) {
  OBJ_NODE *odd = add(root, mk(G_BOX, 13, 21, 5, 40));
  tree_set_owner(entry, root);
  ASSERT_EQ(treewin_snap(entry, odd), 1);
  EXPECT_EQ(odd->ob_x, 8);
  EXPECT_EQ(odd->ob_y, 16);
  EXPECT_EQ(odd->ob_width, 8) << "5 pixels in an 8-pixel cell";
  EXPECT_EQ(odd->ob_height, 32);
  EXPECT_TRUE(doc->modified);
  EXPECT_FALSE(doc->names_modified) << "the structure stays";
}

TEST_F(ObjCommands, UnhideShowsTheObjectItselfAndEverythingBelow) {
  ASSERT_EQ(treewin_hide(entry, box), 1);
  EXPECT_TRUE(box->ob_flags & OF_HIDETREE);
  inner->ob_flags |= OF_HIDETREE;
  ASSERT_EQ(treewin_unhide(entry, box), 1);
  EXPECT_FALSE(box->ob_flags & OF_HIDETREE) << "its own flag too";
  EXPECT_FALSE(inner->ob_flags & OF_HIDETREE);
  // A hidden root: nothing of the tree can be clicked, so Unhide must show it again.
  root->ob_flags |= OF_HIDETREE;
  ASSERT_EQ(treewin_unhide(entry, root), 1);
  EXPECT_FALSE(root->ob_flags & OF_HIDETREE);
}

TEST_F(ObjCommands, FlattenPutsTheChildrenInTheObjectsPlace) {
  ASSERT_EQ(obj_flatten(entry, box), 1);
  EXPECT_EQ(inner->parent, root);
  EXPECT_EQ(inner->ob_x, 24) << "where it was on the screen";
  EXPECT_EQ(inner->ob_y, 44);
  EXPECT_EQ(count(), 2);
  EXPECT_TRUE(doc->names_modified);

  // A root whose only child becomes the root.
  ASSERT_EQ(obj_flatten(entry, root), 1);
  EXPECT_EQ(entry->data.tree, inner);
  EXPECT_EQ(inner->parent, nullptr);
  EXPECT_EQ(count(), 1);
}

TEST_F(ObjCommands, ACoveringIBoxIsTheParentsLastChildAndNothingForTheRoot) {
  ASSERT_EQ(treewin_add_cover_ibox(entry, inner), 1);
  OBJ_NODE *cover = box->child->prev;
  ASSERT_NE(cover, inner);
  EXPECT_EQ(cover->type, G_IBOX);
  EXPECT_EQ(static_cast<uint32_t>(cover->spec.index), 0x00001100u);
  EXPECT_EQ(cover->ob_x, inner->ob_x);
  EXPECT_EQ(cover->ob_width, inner->ob_width);
  EXPECT_EQ(cover->ob_height, inner->ob_height);
  EXPECT_EQ(cover->owner, entry);
  EXPECT_EQ(treewin_add_cover_ibox(entry, root), 0);
  EXPECT_EQ(count(), 4);
}

TEST_F(ObjCommands, DeleteTakesTheSubtreeAndARootLeavesTheEntryEmpty) {
  ASSERT_EQ(treewin_delete(entry, box), 1);
  EXPECT_EQ(root->child, nullptr);
  EXPECT_EQ(count(), 1);
  EXPECT_TRUE(doc->names_modified);
  ASSERT_EQ(treewin_delete(entry, root), 1);
  EXPECT_EQ(entry->data.tree, nullptr);
  EXPECT_EQ(window->doc_w, 0) << "nothing to scroll to";
}

// An expanded link that goes takes its expansion along: the window draws and searches nothing
// of it afterwards.
TEST_F(ObjCommands, DeletingAnExpandedLinkEndsTheExpansion) {
  OBJ_NODE *list = add(box, mk_ted(G_FBOXTEXT, "LIST", "____________", "X", 4, 32, 80, 16, 30, OF_TOUCHEXIT));
  OBJ_NODE *list_root = mk_string(G_BUTTON, "LIST", 0, 0, 100, 32, 0, 0, 99);
  add(list_root, mk_string(G_STRING, "a", 0, 0, 100, 16));
  add_tree(doc, ENTRY_TREE, "LIST", list_root);
  tree_set_owner(entry, root);
  treewin_expand(window, list);
  ASSERT_EQ(ed_expansion(window).link, list);
  ASSERT_EQ(treewin_delete(entry, box), 1);
  EXPECT_EQ(ed_expansion(window).link, nullptr);
  win_redraw_work(window);
  kit_dispatch_pending();
  EXPECT_EQ(treewin_object_at(window, window->ws->draw_rect.g_x + 30, window->ws->draw_rect.g_y + 80), root);
}

TEST_F(ObjCommands, ProtectedModeChangesNothing) {
  settings.safety = PROTECTION_PROTECTED;
  inner->ob_x = 5;
  struct Case {
    const char *what;
    int (*command)(RSC_ENTRY *, OBJ_NODE *);
  } cases[] = {{"Snap", treewin_snap}, {"Hide", treewin_hide}, {"Unhide", treewin_unhide}};
  for (const Case &c : cases) EXPECT_EQ(c.command(entry, inner), 0) << c.what;
  EXPECT_EQ(inner->ob_x, 5);
  EXPECT_FALSE(inner->ob_flags & OF_HIDETREE);
  EXPECT_FALSE(doc->modified);
}

TEST(ObjSizeField, TypedValuesAreHeldToWhatAnObjectKeeps) {
  struct Case {
    long typed;
    int is_size, kept;
  } cases[] = {
      {99999, 0, 32767}, {-40000, 0, -32768}, {-12, 0, -12},     {99999, 1, 32767},
      {-5, 1, 0},        {640, 1, 640},       {32767, 0, 32767},
  };
  for (const Case &c : cases) EXPECT_EQ(obj_size_field_value(c.typed, c.is_size), c.kept) << c.typed;
}

// The dialog shows the four values; OK takes what was typed as typed (no grid), a width of 99999
// held at 32767 instead of wrapping to a negative width; Cancel keeps everything.
TEST_F(ObjCommands, TheSizeDialogTakesTheTypedValuesOnOK) {
  OBJECT *tree = treewin_module_tree(TREEWIN_SIZE);
  std::string shown[4];
  kit_later([&] {
    const int fields[] = {SZ_X, SZ_Y, SZ_WIDTH, SZ_HEIGHT};
    for (int i = 0; i < 4; i++) shown[i] = obj_text_ptr(tree, fields[i]);
    retype(tree, SZ_X, "13");
    retype(tree, SZ_WIDTH, "99999");
  });
  kit_later([&] { click_in_dialog(tree, SZ_OK); });
  ASSERT_EQ(treewin_size_dialog(entry, inner), 1);
  EXPECT_EQ(kit_script_left(), 0u);
  EXPECT_EQ(shown[0], "4");
  EXPECT_EQ(shown[1], "8");
  EXPECT_EQ(shown[2], "40");
  EXPECT_EQ(shown[3], "20");
  inner->ob_y = 0;
  kit_later([&] {
    shown[1] = obj_text_ptr(tree, SZ_Y);
    click_in_dialog(tree, SZ_CANCEL);
  });
  ASSERT_EQ(treewin_size_dialog(entry, inner), 1);
  EXPECT_EQ(shown[1], "0") << "a 0 is shown";
  inner->ob_y = 8;
  EXPECT_EQ(inner->ob_x, 13) << "as typed, off the grid";
  EXPECT_EQ(inner->ob_width, 32767) << "held, not wrapped to -31073";
  EXPECT_EQ(inner->ob_height, 20);
  EXPECT_TRUE(doc->modified);

  doc->modified = 0;
  kit_later([&] { retype(tree, SZ_HEIGHT, "7"); });
  kit_later([&] { click_in_dialog(tree, SZ_CANCEL); });
  ASSERT_EQ(treewin_size_dialog(entry, inner), 1);
  EXPECT_EQ(inner->ob_height, 20) << "Cancel keeps it";
  EXPECT_FALSE(doc->modified);
}

}  // namespace
