// Drawing whole trees: language variants, hidden subtrees, the current choice of a radio cycle,
// objc_change and clipped redraws, the SysGem root, and placing trees on the screen.
#include <cstring>
#include <string>

#include "common/obj_tree_builder.h"
#include "gem/draw/obj_place.h"
#include "gem/objects/popup_link.h"
#include "gem/vdi/screen.h"
#include "gem/window/win_tree.h"
#include "gem_draw/draw_canvas.h"

namespace {

// Most tests here keep no stored images: they draw a tree and a plainer reference tree and compare
// the two grids, so a failure means the two no longer draw alike. The others count black pixels or
// check positions worked out by hand.
class TreeDraw : public DrawTest {
 protected:
  // A white box of 100 x 40 with a string at 10, 10.
  OBJECT *dialog(TreeBuilder &b, const std::string &text, uint16_t string_state = 0, uint16_t string_flags = 0) {
    int root = b.add(-1, G_BOX, 0, 0, 100, 40, 0, 0, 0x00011100);
    b.add_string(root, G_STRING, text, 10, 10, 80, 16, string_flags, string_state);
    return b.tree();
  }
  // Each call draws on a fresh canvas, so nothing of an earlier tree shows through. The language
  // stays set in draw_look after the call.
  std::string drawn(OBJECT *tree, int language = 0) {
    WsCanvas c(100, 40);
    draw_look.language = language;
    draw(c, tree);
    return c.grid();
  }
};

TEST_F(TreeDraw, TextsShowTheVariantOfTheLooksLanguageAndStayAsStored) {
  TreeBuilder both, german;
  OBJECT *multi = dialog(both, "Save\nSichern");
  OBJECT *plain = dialog(german, "Sichern");
  // Language 1 picks the second line of the text, so the tree with both variants must match one
  // that holds "Sichern" alone.
  EXPECT_EQ(drawn(multi, 1), drawn(plain, 1));
  EXPECT_STREQ(multi[1].ob_spec.free_string, "Save\nSichern") << "the text is put back";
  TreeBuilder english;
  EXPECT_EQ(drawn(multi, 0), drawn(dialog(english, "Save"), 0));
  EXPECT_EQ(drawn(multi, 3), drawn(dialog(english, "Save"), 3)) << "a missing variant shows the first";
}

// A popup's label (the template before its places) is a text of the interface like any other:
// drawn in the variant of the look's language.
TEST_F(TreeDraw, APopupsLabelShowsTheVariantOfTheLooksLanguage) {
  look(LOOK_OWN);
  TreeBuilder choices;
  choices.add_ted(-1, 0x6316, "units", "", "", 0, 0, 40, 16);
  choices.add_string(0, G_STRING, "cm", 0, 0, 40, 16, OF_SELECTABLE, OS_SELECTED);
  OBJECT *units = choices.tree();
  // The choices are registered before a field points to them, and are taken out again at the end
  // of the test.
  popup_link_add(units);
  // Both dialogs link to the same units tree through te_pvalid, so their value parts are alike and
  // only the label can differ.
  auto popup = [&](TreeBuilder &b, const std::string &tmplt) {
    b.add(-1, G_BOX, 0, 0, 100, 40, 0, 0, 0x00011100);
    int field = b.add_ted(0, 0x111E, "", tmplt, "", 4, 10, 92, 16, OF_SELECTABLE);
    b.ted(field)->te_pvalid = reinterpret_cast<char *>(units);
    return b.tree();
  };
  TreeBuilder both, german;
  OBJECT *multi = popup(both, "Unit: ____\nEinh: ____");
  EXPECT_EQ(drawn(multi, 1), drawn(popup(german, "Einh: ____"), 1));
  // Without this check the comparison above would also pass if the label were not drawn at all.
  EXPECT_NE(drawn(multi, 1), drawn(multi, 0));
  EXPECT_STREQ(multi[1].ob_spec.tedinfo->te_ptmplt, "Unit: ____\nEinh: ____") << "the template is put back";
  popup_link_forget(units, 2);
}

// SELECTED marks a popup's current choice among the others in its list; the popup shows the
// choice as it is, not inverted (a colour choice in its own colour).
TEST_F(TreeDraw, APopupShowsItsChosenChoiceNotInverted) {
  look(LOOK_OWN);
  // Each call needs two builders, one for the linked list and one for the dialog. The two results
  // differ only in the state of the single choice.
  auto popup = [](TreeBuilder &list, TreeBuilder &b, uint16_t choice_state) {
    list.add_ted(-1, 0x6316, "units", "", "", 0, 0, 40, 16);
    list.add_string(0, G_STRING, "cm", 0, 0, 40, 16, OF_SELECTABLE, choice_state);
    popup_link_add(list.tree());
    b.add(-1, G_BOX, 0, 0, 100, 40, 0, 0, 0x00011100);
    int field = b.add_ted(0, 0x111E, "", "Unit: ____", "", 4, 10, 92, 16, OF_SELECTABLE);
    b.ted(field)->te_pvalid = reinterpret_cast<char *>(list.tree());
    return b.tree();
  };
  TreeBuilder chosen_list, chosen, plain_list, plain;
  OBJECT *with_selected = popup(chosen_list, chosen, OS_SELECTED);
  OBJECT *without = popup(plain_list, plain, 0);
  EXPECT_EQ(drawn(with_selected), drawn(without));
  // The second argument counts the objects of the linked tree: the root and one choice.
  popup_link_forget(chosen_list.tree(), 2);
  popup_link_forget(plain_list.tree(), 2);
}

TEST_F(TreeDraw, HiddenSubtreesAreNotDrawn) {
  TreeBuilder b, empty;
  OBJECT *tree = dialog(b, "Hidden", 0, OF_HIDETREE);
  int root = empty.add(-1, G_BOX, 0, 0, 100, 40, 0, 0, 0x00011100);
  (void)root;
  // The reference is the same box without a child, so a single pixel of the hidden string would
  // make the grids differ.
  EXPECT_EQ(drawn(tree), drawn(empty.tree()));
}

TEST_F(TreeDraw, ARadioCycleShowsItsSelectedChoiceOnly) {
  look(LOOK_OWN);
  // selected counts from 0, and -1 leaves all three choices unselected. The choices lie on the
  // same spot, so drawing more than one would overlay their texts.
  auto cycle = [](TreeBuilder &b, int selected) {
    int root = b.add(-1, G_BOX, 0, 0, 100, 40, 0, 0, 0x00011100);
    int c = b.add(root, G_IBOX, 10, 10, 80, 16, OF_POPUP);
    const char *names[] = {"One", "Two", "Three"};
    for (int i = 0; i < 3; ++i) b.add_string(c, G_STRING, names[i], 0, 0, 80, 16, 0, i == selected ? OS_SELECTED : 0);
    return b.tree();
  };
  TreeBuilder a, two, none;
  OBJECT *second = cycle(a, 1);
  // The choice is drawn with its own state but for CHECKED: selected, so inverted.
  TreeBuilder reference;
  // The reference string at 10, 10 covers the same area as a choice at 0, 0 inside the cycle at
  // 10, 10.
  OBJECT *alone = dialog(reference, "Two", OS_SELECTED);
  EXPECT_EQ(drawn(second), drawn(alone));
  TreeBuilder first_reference;
  EXPECT_EQ(drawn(cycle(none, -1)), drawn(dialog(first_reference, "One"))) << "none selected: the first";
}

TEST_F(TreeDraw, ObjcChangeRedrawsTheChangeOfSelected) {
  TreeBuilder b, selected_reference;
  OBJECT *tree = dialog(b, "Change");
  WsCanvas c(100, 40);
  draw(c, tree);
  std::string plain = c.grid();
  // The canvas already holds the unselected tree, so this redraw has to turn it into what a full
  // drawing of the selected tree gives.
  objc_change(&draw_look, nullptr, &c.ws, tree, 1, 0, OS_SELECTED, 1);
  EXPECT_EQ(c.grid(), drawn(dialog(selected_reference, "Change", OS_SELECTED)));
  objc_change(&draw_look, nullptr, &c.ws, tree, 1, 0, 0, 1);
  EXPECT_EQ(c.grid(), plain) << "the transparent string repaints its area in change mode";
  objc_change(&draw_look, nullptr, &c.ws, tree, 1, 0, OS_SELECTED, 0);
  EXPECT_EQ(c.grid(), plain) << "without the redraw flag only the state changes";
  // The picture and the tree now disagree on purpose: the state is stored although nothing was
  // redrawn.
  EXPECT_EQ(tree[1].ob_state, OS_SELECTED);
}

TEST_F(TreeDraw, AnInvisibleBoxInvertsOnlyAChangeOfSelected) {
  TreeBuilder b;
  int root = b.add(-1, G_BOX, 0, 0, 40, 30, 0, 0, 0x00011100);
  int ibox = b.add(root, G_IBOX, 10, 10, 20, 10, 0, 0, 0);
  OBJECT *tree = b.tree();
  WsCanvas c(40, 30);
  draw(c, tree);
  objc_change(&draw_look, nullptr, &c.ws, tree, ibox, 0, OS_SELECTED, 1);
  // The root's ring is two rows of 40 and two columns of 28, the height of 30 less those rows: 136
  // pixels. The inverted box adds 20 * 10, which makes 336.
  EXPECT_EQ(c.count(0x000000), 2 * 40 + 2 * 28 + 20 * 10);
  GRECT all = {0, 0, 40, 30};
  // If a plain redraw inverted the area again, its 200 black pixels would turn white and the count
  // would fall to 136.
  obj_draw_rect(&draw_look, &c.ws, tree, ibox, 0, &all, 0);
  EXPECT_EQ(c.count(0x000000), 2 * 40 + 2 * 28 + 20 * 10) << "a redraw of the same state changes nothing";
  // Clearing SELECTED has to invert the area once more, since the box has no face of its own to
  // paint over it.
  objc_change(&draw_look, nullptr, &c.ws, tree, ibox, 0, 0, 1);
  EXPECT_EQ(c.count(0x000000), 2 * 40 + 2 * 28);
}

TEST_F(TreeDraw, ARedrawKeepsToItsClip) {
  TreeBuilder b;
  OBJECT *tree = dialog(b, "Clipped", OS_SELECTED);
  WsCanvas c(100, 40);
  // The clip covers columns 0 to 29, so the loop below expects columns 30 to 99 to be still white.
  GRECT part = {0, 0, 30, 40};
  obj_draw_rect(&draw_look, &c.ws, tree, 0, 8, &part, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 30; x < 100; ++x) ASSERT_EQ(c.at(x, y), 0xFFFFFFu) << x << "," << y;
  // Something must have been drawn inside the clip, or an empty drawing would pass the loop.
  EXPECT_GT(c.count(0x000000), 0);
}

TEST_F(TreeDraw, SysGemRootsDrawWithoutFlagsStateAndSpecUnlessMarkedAsStored) {
  look(LOOK_SYSGEM);
  screen(MANY_FLAT);
  // The high byte of the type is the extended type. Both roots get SELECTED and a spec with a
  // frame, so the one drawn as stored must differ visibly.
  auto root_of = [](TreeBuilder &b, uint16_t type) {
    b.add(-1, type, 0, 0, 60, 30, 0, OS_SELECTED, 0x00021100);
    return b.tree();
  };
  TreeBuilder plain, stored;
  WsCanvas a(60, 30), s(60, 30);
  draw(a, root_of(plain, 0x0500 | G_IBOX));
  draw(s, root_of(stored, 0x7800 | G_IBOX));
  EXPECT_EQ(a.count(0x000000), 0) << "no frame and no inversion: spec and state count as 0";
  // All 1800 pixels are black, the frame as well as the inverted inside.
  EXPECT_EQ(s.count(0x000000), 60 * 30) << "extended type 0x78 draws the root as stored: framed, inverted";
}

TEST_F(TreeDraw, TreesAreCentredAndKeptOnTheScreen) {
  TreeBuilder b;
  int root = b.add(-1, G_BOX, 0, 0, 200, 100, 0, OS_OUTLINED, 0x00011100);
  OBJECT *tree = b.tree();
  scr_width = 1024;
  scr_height = 768;
  GRECT screen_rect;
  // The expected positions come from this rectangle and not from the sizes set above, so they hold
  // even if it is smaller than the whole screen.
  scr_get_rect(&screen_rect);
  ASSERT_GT(screen_rect.g_w, 200);
  GRECT out;
  obj_center(tree, &out);
  EXPECT_EQ(tree[root].ob_x, (screen_rect.g_w - 200) / 2);
  // The outline takes 3 pixels on each side: 200 + 6 wide and 100 + 6 high.
  EXPECT_EQ(out.g_w, 206) << "an outlined root reports 6 pixels more";
  EXPECT_EQ(out.g_h, 106);
  // At this y a height of 40 would reach 30 pixels below the screen, so y moves up to g_h - 40,
  // while x moves from -5 to 0.
  int16_t x = -5, y = static_cast<int16_t>(screen_rect.g_h - 10);
  obj_clamp_rect(&x, &y, 50, 40);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, screen_rect.g_h - 40);
  x = 10;
  y = 10;
  // The right edge decides when both cannot fit: x + g_w + 100 = g_w gives x = -100.
  obj_clamp_rect(&x, &y, screen_rect.g_w + 100, 20);
  EXPECT_EQ(x, -100) << "a rectangle wider than the screen keeps its right edge on it";
  // The root is still outlined, so it stops at 3 and not at 0. At y = 5 the outline begins at 2,
  // which is on the screen already, so y stays.
  tree[root].ob_x = -20;
  tree[root].ob_y = 5;
  obj_clamp_desktop(tree, root);
  EXPECT_EQ(tree[root].ob_x, 3) << "the outline comes onto the screen too";
  EXPECT_EQ(tree[root].ob_y, 5);
}

}  // namespace
