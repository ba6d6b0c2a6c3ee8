// Extended object kinds: which objects are cycles, popups and lists in which look, where their
// choices are, and reading and setting the current choice.
#include "gem/objects/obj_ext.h"

#include <gtest/gtest.h>

#include "common/obj_tree_builder.h"
#include "gem/objects/obj_text.h"
#include "gem/objects/popup_link.h"
#include "resource/look.h"

namespace {

// The kind of an object depends on the global look_current, so a test starts in LOOK_OWN and the
// whole look is copied back afterwards. Without that copy a look set by use_look would leak into
// the tests that run later.
class ObjExt : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = look_current;
    use_look(LOOK_OWN);
  }
  void TearDown() override { look_current = saved; }
  void use_look(int id) { look_current.look_id = id; }
  // A radio cycle with three string choices; `selected` of them SELECTED (-1 none).
  OBJECT *cycle(TreeBuilder &b, int selected) {
    // Objects are numbered in the order they are added: root 0, cycle 1, choices 2 to 4. The test
    // that uses this tree relies on these numbers.
    int root = b.add(-1, G_BOX, 0, 0, 100, 50);
    int c = b.add(root, G_BUTTON, 0, 0, 80, 16, OF_POPUP);
    // With selected at -1 no i matches, so the three choices start with a state of 0.
    for (int i = 0; i < 3; ++i) b.add_string(c, G_STRING, "choice", 0, 0, 80, 16, 0, i == selected ? OS_SELECTED : 0);
    return b.tree();
  }
  OBJLOOK saved;
};

// Type word, flags and look decide together. In LOOK_OWN 0x111E is a popup, and with OF_POPUP a
// radio cycle; LOOK_WINDOWS keeps it a popup despite the flag, and LOOK_NONE makes it plain.
TEST_F(ObjExt, KindsDependOnTheLook) {
  struct Case {
    int look;
    uint16_t type;
    uint16_t flags;
    int kind;
  };
  // clang-format off
  const Case cases[] = {
      {LOOK_OWN, G_BUTTON, OF_POPUP, EXT_RADIO_CYCLE},  {LOOK_OWN, 0x111E, OF_POPUP, EXT_RADIO_CYCLE},
      {LOOK_OWN, 0x111E, 0, EXT_POPUP},                 {LOOK_WINDOWS, 0x111E, OF_POPUP, EXT_POPUP},
      {LOOK_OWN, 0x6316, 0, EXT_POPUP_ROOT},            {LOOK_WINDOWS, 0x631A, 0, EXT_LIST_ROOT},
      {LOOK_OWN, 0x1E1D, 0, EXT_LIST},                  {LOOK_WINDOWS, 0x1E1D, 0, EXT_PLAIN},
      {LOOK_OWN, 0x1D1E, 0, EXT_HOOK_LIST},             {LOOK_OWN, 0x1C1D, 0, EXT_MULTI_LIST},
      {LOOK_NONE, 0x111E, OF_POPUP, EXT_PLAIN},         {LOOK_FLYDIAL, 0x1C1D, 0, EXT_PLAIN},
  };
  // clang-format on
  for (const Case &c : cases) {
    use_look(c.look);
    OBJECT o{};
    o.ob_type = c.type;
    o.ob_flags = c.flags;
    EXPECT_EQ(obj_ext_kind_rt(&o), c.kind) << "look " << c.look << " type 0x" << std::hex << c.type;
  }
}

TEST_F(ObjExt, RadioCycleWithoutSelectionShowsItsFirstChoice) {
  TreeBuilder b;
  OBJECT *tree = cycle(b, -1);
  // Ordinals count from 0, so a -7 still here after the call would show that none was stored.
  int ordinal = -7;
  // The result is an object index while the ordinal counts the choices, so ordinal n belongs to
  // object 2 + n in this tree.
  EXPECT_EQ(obj_ext_value(tree, 1, &ordinal), 2);
  EXPECT_EQ(ordinal, 0);
  obj_ext_select(tree, 1, 2);
  EXPECT_EQ(obj_ext_value(tree, 1, &ordinal), 4);
  EXPECT_EQ(ordinal, 2);
  EXPECT_TRUE(obj_ext_is_selected(tree, 1, 2));
  EXPECT_FALSE(obj_ext_is_selected(tree, 1, 1));
  // The ordinals end at 2, so 7 matches no choice, yet the selection left in object 4 has to go.
  obj_ext_select(tree, 1, 7);
  for (int i = 2; i <= 4; ++i) EXPECT_FALSE(tree[i].ob_state & OS_SELECTED) << "beyond the last clears all";
  obj_ext_set(tree, 1, 1, 1);
  EXPECT_EQ(obj_ext_value(tree, 1, &ordinal), 3);
  // With nothing selected the cycle falls back to its first choice, object 2, as it did at the
  // start.
  obj_ext_set(tree, 1, 1, 0);
  EXPECT_EQ(obj_ext_value(tree, 1, &ordinal), 2) << "off clears every choice";
  EXPECT_EQ(ordinal, 0);
}

TEST_F(ObjExt, AnOnlyChildWithChildrenHoldsTheChoices) {
  TreeBuilder b;
  int root = b.add(-1, G_BOX, 0, 0, 100, 50);
  int c = b.add(root, G_BUTTON, 0, 0, 80, 16, OF_POPUP);
  // The cycle's one child has children of its own, so the choices are taken one level deeper. The
  // numbers are holder 2, "a" 3 and "b" 4, which makes the selected "b" holder + 2 with ordinal 1.
  int holder = b.add(c, G_IBOX, 0, 0, 80, 16);
  b.add_string(holder, G_STRING, "a", 0, 0, 80, 16);
  b.add_string(holder, G_STRING, "b", 0, 0, 80, 16, 0, OS_SELECTED);
  OBJECT *tree = b.tree();
  int ordinal = 0;
  EXPECT_EQ(obj_ext_value(tree, c, &ordinal), holder + 2);
  EXPECT_EQ(ordinal, 1);
}

TEST_F(ObjExt, APopupTakesItsChoicesOnlyFromALinkedTree) {
  TreeBuilder menu;
  menu.add_ted(-1, 0x6316, "MENU", "", "", 0, 0, 80, 48);
  menu.add_string(0, G_STRING, "  [Alpha", 0, 0, 80, 16);
  menu.add_string(0, G_STRING, "  [Beta", 0, 16, 80, 16);
  menu.add_string(0, G_STRING, "  Gamma [", 0, 32, 80, 16);
  OBJECT *popup_tree = menu.tree();

  TreeBuilder dialog;
  dialog.add(-1, G_BOX, 0, 0, 100, 50);
  int field = dialog.add_ted(0, 0x111E, "X", "Value: _", "MENU", 0, 0, 80, 16);
  OBJECT *tree = dialog.tree();
  // obj_ext_tree reads the object's index from this variable and on success replaces it with the
  // index of the choices' parent, so it is set to field again before each further lookup.
  int index = field;
  EXPECT_EQ(obj_ext_tree(tree, &index), nullptr) << "a validation text is no link";
  EXPECT_EQ(obj_ext_value(tree, field, nullptr), -1);
  obj_ext_select(tree, field, 0);  // no choices: nothing happens

  // A link takes both steps: te_pvalid holds the address of the tree, and popup_link_add makes
  // that address known as a tree. At the end of the test the address is still in place, but the
  // forgotten tree no longer counts.
  dialog.ted(field)->te_pvalid = reinterpret_cast<char *>(popup_tree);
  popup_link_add(popup_tree);
  index = field;
  EXPECT_EQ(obj_ext_tree(tree, &index), popup_tree);
  EXPECT_EQ(index, 0);
  // Choice 1 is object 2 of the popup tree, because its root is object 0.
  obj_ext_select(tree, field, 1);
  EXPECT_TRUE(popup_tree[2].ob_state & OS_SELECTED);
  EXPECT_STREQ(dialog.ted(field)->te_ptext, "B") << "the letter after '[' replaces the first character";
  obj_ext_select(tree, field, 2);
  EXPECT_STREQ(dialog.ted(field)->te_ptext, "B") << "a '[' at the end marks nothing";

  dialog.ted(field)->te_ptext[0] = '\0';
  obj_ext_select(tree, field, 0);
  EXPECT_STREQ(dialog.ted(field)->te_ptext, "A") << "an empty text is terminated after the letter";
  dialog.ted(field)->te_ptext[0] = '\0';
  // te_txtlen includes the terminator, so a length of 1 has room for the empty text alone.
  dialog.ted(field)->te_txtlen = 1;
  obj_ext_select(tree, field, 1);
  EXPECT_STREQ(dialog.ted(field)->te_ptext, "") << "no room for a letter and its terminator";
  // The 4 is the object count of the menu: its root and three strings. The list of links outlasts
  // the test, so the tree is taken off it before menu goes away.
  popup_link_forget(popup_tree, 4);
  index = field;
  EXPECT_EQ(obj_ext_tree(tree, &index), nullptr) << "a forgotten tree is no link any more";
}

// A popup whose TEDINFO has no text buffer shows no letter: its text is the empty text every
// object without a buffer shares, and writing into it would change the texts of the others.
TEST_F(ObjExt, APopupWithoutATextBufferLeavesTheSharedEmptyTextAlone) {
  TreeBuilder menu;
  menu.add_ted(-1, 0x6316, "MENU", "", "", 0, 0, 80, 32);
  menu.add_string(0, G_STRING, "  [Alpha", 0, 0, 80, 16);
  menu.add_string(0, G_STRING, "  [Beta", 0, 16, 80, 16);
  OBJECT *popup_tree = menu.tree();
  popup_link_add(popup_tree);

  TreeBuilder dialog;
  dialog.add(-1, G_BOX, 0, 0, 100, 50);
  int field = dialog.add_ted(0, 0x111E, "", "Value: _", "", 0, 0, 80, 16, 0, 0, 0x1180, 0, 8);
  int box = dialog.add(0, G_BOX, 0, 20, 80, 16);
  OBJECT *tree = dialog.tree();
  dialog.ted(field)->te_pvalid = reinterpret_cast<char *>(popup_tree);
  // With no buffer, both field and box read the shared empty text. Choice 0 is "[Alpha", so a
  // letter written there would make both of them read "A".
  dialog.ted(field)->te_ptext = nullptr;
  obj_ext_select(tree, field, 0);
  EXPECT_TRUE(popup_tree[1].ob_state & OS_SELECTED) << "the choice is still taken";
  EXPECT_STREQ(obj_text_ptr(tree, box), "") << "a plain box's text";
  EXPECT_STREQ(obj_text_ptr(tree, field), "");
  popup_link_forget(popup_tree, 3);
}

TEST_F(ObjExt, MultiChoiceListChangesOneChoiceAtATime) {
  TreeBuilder b;
  b.add(-1, G_BOX, 0, 0, 100, 50);
  int list = b.add_ted(0, 0x1C1D, "", "____", "XXXX", 0, 0, 80, 16);
  for (int i = 0; i < 3; ++i) b.add_string(list, G_STRING, "entry", 0, 0, 80, 16);
  OBJECT *tree = b.tree();
  // Ordinals 0 and 2 are the objects list + 1 and list + 3. The second call must leave the first
  // choice selected, which is what sets this kind apart from a list with a single choice.
  obj_ext_set(tree, list, 0, 1);
  obj_ext_set(tree, list, 2, 1);
  EXPECT_TRUE(obj_ext_is_selected(tree, list, 0));
  EXPECT_FALSE(obj_ext_is_selected(tree, list, 1));
  EXPECT_TRUE(obj_ext_is_selected(tree, list, 2));
  EXPECT_FALSE(obj_ext_is_selected(tree, list, 3)) << "beyond the last choice";
  obj_ext_set(tree, list, 0, 0);
  EXPECT_FALSE(obj_ext_is_selected(tree, list, 0));
  EXPECT_TRUE(obj_ext_is_selected(tree, list, 2));
  // Only the last entry is selected by now, but for this kind the value stays the first entry, so
  // selections have to be asked for with obj_ext_is_selected.
  EXPECT_EQ(obj_ext_value(tree, list, nullptr), list + 1) << "the first choice";
}

int hook_value = 0;
// Holds the ordinal select_hook was last given; -1 means it has not been called.
int hook_selected = -1;
int value_hook(OBJECT *, int) { return hook_value; }
void select_hook(OBJECT *, int, int n) { hook_selected = n; }

TEST_F(ObjExt, HookListsAskTheirHooks) {
  TreeBuilder b;
  b.add(-1, G_BOX, 0, 0, 100, 50);
  int list = b.add_ted(0, 0x1D1E, "", "____", "XXXX", 0, 0, 80, 16);
  OBJECT *tree = b.tree();
  int ordinal = -1;
  EXPECT_EQ(obj_ext_value(tree, list, &ordinal), -1);
  EXPECT_EQ(ordinal, 0) << "no hook";
  // The setters return the hook they replace, so null here also shows that no earlier test left
  // one behind.
  EXPECT_EQ(obj_set_ext5_value_hook(value_hook), nullptr);
  EXPECT_EQ(obj_set_ext5_select_hook(select_hook), nullptr);
  hook_value = 3;
  // A hook list has no choice objects to point at: the result stays -1 and the hook's value
  // arrives as the ordinal.
  EXPECT_EQ(obj_ext_value(tree, list, &ordinal), -1);
  EXPECT_EQ(ordinal, 3);
  EXPECT_TRUE(obj_ext_is_selected(tree, list, 3));
  obj_ext_select(tree, list, 5);
  EXPECT_EQ(hook_selected, 5);
  EXPECT_EQ(obj_ext_select(tree, 0, 1), -1) << "a plain object";
  // The hooks are global and would go on answering for hook lists in later tests.
  obj_set_ext5_value_hook(nullptr);
  obj_set_ext5_select_hook(nullptr);
}

}  // namespace
