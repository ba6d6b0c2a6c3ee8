// The steps of popup menus and object popups on their trees: the layout of the visible entry
// box (hidden entries leave no gap and come back), the key walks with their wrapping and the
// entries they skip, the highlight that leaves check marks alone, and the results of clicks.
#include "gem/dialog/popup.h"

#include <gtest/gtest.h>

#include "common/obj_tree_builder.h"
#include "gem/objects/obj_ext.h"
#include "gem_window/gem_fixture.h"

namespace {

// Key words as the event record carries them: the scan code in the high byte and the character in
// the low byte. HOME and SHIFT_HOME share the scan code 0x47, so only the whole word tells them
// apart.
enum {
  ESC = 0x011B,
  UNDO = 0x6100,
  RETURN = 0x1C0D,
  UP = 0x4800,
  DOWN = 0x5000,
  HELP = 0x6200,
  HOME = 0x4700,
  END = 0x4F00,
  SHIFT_HOME = 0x4737
};

// All other fields are zero, so the record carries no pointer position or click.
EVT_RECORD key(uint16_t word) {
  EVT_RECORD e{};
  e.key = word;
  return e;
}

// Root, title strip, an entry box of four 16-pixel entries (objects 3 to 6), and optionally a
// second box of two entries (objects 8 and 9).
struct Menu {
  TreeBuilder b;
  // Objects are numbered in the order they are added, and the parents 2 and 7 are written as
  // literals. Adding an object in between would shift every index that the tests use.
  explicit Menu(bool second = false) {
    b.add(-1, G_BOX, 0, 0, 80, 80);
    b.add_string(0, G_STRING, "Title", 0, 0, 80, 16);
    b.add(0, G_BOX, 0, 16, 80, 64);
    for (int i = 0; i < 4; i++) b.add_string(2, G_STRING, "Entry", 0, i * 16, 80, 16);
    if (second) {
      b.add(0, G_BOX, 0, 16, 80, 32, OF_HIDETREE);
      b.add_string(7, G_STRING, "Other", 0, 0, 80, 16);
      b.add_string(7, G_STRING, "Other", 0, 16, 80, 16);
    }
  }
  OBJECT *tree() { return b.tree(); }
};

class PopupSteps : public GemWindowTest {};

TEST_F(PopupSteps, HiddenEntriesLeaveNoGapAndComeBack) {
  Menu m;
  OBJECT *tree = m.tree();
  // Entry 4 is the second one, so entries 5 and 6 each move up by 16, and the box and the root
  // each lose 16 in height.
  tree[4].ob_flags |= OF_HIDETREE;
  POPMENU_STATE menu = {};
  popmenu_layout(&menu, tree, 300, 300);
  EXPECT_EQ(menu.first, 3);
  // first and last still span the whole box. The hidden entry between them has to be skipped by
  // the walks.
  EXPECT_EQ(menu.last, 6);
  EXPECT_EQ(tree[3].ob_y, 0);
  EXPECT_EQ(tree[5].ob_y, 16);
  EXPECT_EQ(tree[6].ob_y, 32);
  EXPECT_EQ(tree[2].ob_height, 48);
  EXPECT_EQ(tree[0].ob_height, 64);
  // Centred at the point: half the width left of it, the strip and the box top half above.
  EXPECT_EQ(tree[0].ob_x, 300 - 40);
  EXPECT_EQ(tree[0].ob_y, 300 - (0 + 16 + 16) / 2);
  // The layout writes into the menu's own tree, so the heights have to be put back when the menu
  // ends.
  popmenu_end(&menu);
  EXPECT_EQ(tree[2].ob_height, 64);
  EXPECT_EQ(tree[0].ob_height, 80);
}

TEST_F(PopupSteps, TheMenuStaysOnTheScreen) {
  Menu m;
  OBJECT *tree = m.tree();
  POPMENU_STATE menu = {};
  // Centring alone would put the root at x = 980 with its right edge at 1060, and at y = 2 - 16 =
  // -14, so both directions need correcting.
  popmenu_layout(&menu, tree, 1020, 2);
  EXPECT_LE(tree[0].ob_x + tree[0].ob_width, 1024);
  EXPECT_GE(tree[0].ob_y, 0);
  // The menu state holds the corrected position, not the one first worked out.
  EXPECT_EQ(menu.x, tree[0].ob_x);
  EXPECT_EQ(menu.y, tree[0].ob_y);
}

TEST_F(PopupSteps, ArrowKeysWrapAndSkipDisabledAndHiddenEntries) {
  Menu m;
  OBJECT *tree = m.tree();
  tree[3].ob_state |= OS_DISABLED;
  tree[6].ob_flags |= OF_HIDETREE;
  POPMENU_STATE menu = {};
  popmenu_layout(&menu, tree, 300, 300);
  // The layout only proposes a candidate. It becomes the result once popmenu_hilite has
  // highlighted it.
  EXPECT_EQ(menu.candidate, 4) << "the first usable entry";
  popmenu_hilite(&menu);
  EXPECT_EQ(menu.result, 4);
  struct Step {
    uint16_t key;
    int highlighted;
  };
  // Only 4 and 5 are usable. The first UP wraps from 4 past the hidden 6 and ends at 5, the last
  // DOWN wraps from 5 back to 4, and the letter key at the end moves nothing.
  const Step steps[] = {{UP, 5}, {UP, 4}, {DOWN, 5}, {DOWN, 4}, {0x1E61, 4}};
  for (const Step &s : steps) {
    EVT_RECORD e = key(s.key);
    // 0 keeps the menu running, 1 ends it.
    EXPECT_EQ(popmenu_key(&e, &menu), 0);
    EXPECT_EQ(menu.result, s.highlighted) << "key " << std::hex << s.key;
    // The highlight is the SELECTED bit in the tree itself, so exactly one entry may carry it
    // after each key.
    for (int i = 3; i <= 6; i++) EXPECT_EQ((tree[i].ob_state & OS_SELECTED) != 0, i == s.highlighted) << i;
  }
  EVT_RECORD enter = key(RETURN);
  EXPECT_EQ(popmenu_key(&enter, &menu), 1);
  EXPECT_EQ(menu.result, 4);
}

TEST_F(PopupSteps, AMenuOfDisabledEntriesHighlightsNothingAndGivesMinusOne) {
  Menu m;
  OBJECT *tree = m.tree();
  for (int i = 3; i <= 6; i++) tree[i].ob_state |= OS_DISABLED;
  POPMENU_STATE menu = {};
  popmenu_layout(&menu, tree, 300, 300);
  popmenu_hilite(&menu);
  EXPECT_EQ(menu.result, -1);
  EVT_RECORD down = key(DOWN);
  // The walk has to stop by itself although no entry qualifies.
  popmenu_key(&down, &menu);
  EXPECT_EQ(menu.result, -1);
  EVT_RECORD enter = key(RETURN);
  EXPECT_EQ(popmenu_key(&enter, &menu), 1);
  EXPECT_EQ(menu.result, -1);
  for (int i = 3; i <= 6; i++) EXPECT_FALSE(tree[i].ob_state & OS_SELECTED);
}

TEST_F(PopupSteps, EscAndUndoGiveMinusTwo) {
  for (uint16_t word : {ESC, UNDO}) {
    // Each key needs a fresh menu, because the first one already ended its own.
    Menu m;
    POPMENU_STATE menu = {};
    popmenu_layout(&menu, m.tree(), 300, 300);
    popmenu_hilite(&menu);
    EVT_RECORD e = key(word);
    EXPECT_EQ(popmenu_key(&e, &menu), 1);
    // -2 tells a cancelled menu from one that ended without a usable entry, which gives -1.
    EXPECT_EQ(menu.result, -2);
  }
}

TEST_F(PopupSteps, HelpWithoutASecondBoxDoesNothing) {
  Menu m;
  OBJECT *tree = m.tree();
  POPMENU_STATE menu = {};
  popmenu_layout(&menu, tree, 300, 300);
  popmenu_hilite(&menu);
  EVT_RECORD help = key(HELP);
  EXPECT_EQ(popmenu_key(&help, &menu), 0);
  EXPECT_EQ(menu.result, 3);
  EXPECT_EQ(menu.box, 2);
  // Hiding the only box would leave the menu without entries.
  EXPECT_FALSE(tree[2].ob_flags & OF_HIDETREE);
}

TEST_F(PopupSteps, TheSecondBoxIsLaidOutWhileTheFirstIsHidden) {
  Menu m(true);
  OBJECT *tree = m.tree();
  // The flags are swapped before the layout, because it lays out the box that is visible.
  tree[2].ob_flags |= OF_HIDETREE;
  tree[7].ob_flags &= static_cast<uint16_t>(~OF_HIDETREE);
  POPMENU_STATE menu = {};
  popmenu_layout(&menu, tree, 300, 300);
  EXPECT_EQ(menu.box, 7);
  EXPECT_EQ(menu.first, 8);
  EXPECT_EQ(menu.last, 9);
  // The root changes by the difference of the two boxes: 80 + 32 - 64 = 48.
  EXPECT_EQ(tree[0].ob_height, 80 + 32 - 64) << "the root fits the smaller box";
  popmenu_end(&menu);
  EXPECT_EQ(tree[0].ob_height, 80);
}

TEST_F(PopupSteps, HighlightingLeavesCheckMarks) {
  Menu m;
  OBJECT *tree = m.tree();
  tree[3].ob_state |= OS_CHECKED;
  tree[5].ob_state |= OS_CHECKED | OS_CROSSED;
  POPMENU_STATE menu = {};
  popmenu_layout(&menu, tree, 300, 300);
  popmenu_hilite(&menu);
  // The highlight starts on 3, and three DOWN keys take it over 4 and 5 to 6, so it both enters
  // and leaves a checked entry.
  EVT_RECORD down = key(DOWN);
  popmenu_key(&down, &menu);
  popmenu_key(&down, &menu);
  popmenu_key(&down, &menu);
  EXPECT_EQ(tree[3].ob_state, OS_CHECKED);
  // Leaving an entry may clear SELECTED only. Storing a plain 0 would lose the other marks.
  EXPECT_EQ(tree[5].ob_state, OS_CHECKED | OS_CROSSED);
  EXPECT_EQ(tree[6].ob_state, OS_SELECTED);
}

TEST_F(PopupSteps, ClicksGiveTheEntryWithTheButtonBits) {
  struct ClickCase {
    int button;
    int clicks;
    int dy;  // below the box top
    // Wider than 16 bits signed: 4 | 0x8000 | 0x4000 is 49156. Bit 15 marks a double click, bit 14
    // the right button and bit 13 the middle one.
    int32_t expected;
  };
  // clang-format off
  const ClickCase cases[] = {
      {1, 1, 20, 4},
      {2, 2, 20, 4 | 0x8000 | 0x4000},
      {4, 1, 40, 5 | 0x2000},
      {1, 2, 4, 3 | 0x8000},
  };
  // clang-format on
  for (const ClickCase &c : cases) {
    Menu m;
    OBJECT *tree = m.tree();
    POPMENU_STATE menu = {};
    popmenu_layout(&menu, tree, 300, 300);
    popmenu_hilite(&menu);
    EVT_RECORD e{};
    e.x = static_cast<int16_t>(tree[0].ob_x + 10);
    // Past the 16 pixels of the title strip, dy / 16 gives the entry: 20 falls on the second,
    // object 4, and 40 on the third, object 5.
    e.y = static_cast<int16_t>(tree[0].ob_y + 16 + c.dy);
    e.button = static_cast<int16_t>(c.button);
    e.clicks = static_cast<int16_t>(c.clicks);
    EXPECT_EQ(popmenu_button(&e, &menu), 1);
    EXPECT_EQ(menu.result, c.expected) << "button " << c.button;
  }
}

TEST_F(PopupSteps, AClickOutsideOrOnADisabledEntryChoosesNothing) {
  Menu m;
  OBJECT *tree = m.tree();
  tree[4].ob_state |= OS_DISABLED;
  POPMENU_STATE menu = {};
  popmenu_layout(&menu, tree, 300, 300);
  popmenu_hilite(&menu);
  EVT_RECORD e{};
  e.button = 1;
  e.clicks = 1;
  // The menu is centred at 300, 300 and its root starts at 260, 284, so this point lies well
  // outside.
  e.x = 5;
  e.y = 5;
  EXPECT_EQ(popmenu_button(&e, &menu), 1);
  EXPECT_EQ(menu.result, -1);
  EXPECT_FALSE(tree[3].ob_state & OS_SELECTED) << "the highlight goes";
  e.x = static_cast<int16_t>(tree[0].ob_x + 10);
  // 20 pixels below the box top is entry 4, the disabled one. The click still ends the menu, but
  // with no choice.
  e.y = static_cast<int16_t>(tree[0].ob_y + 16 + 20);
  EXPECT_EQ(popmenu_button(&e, &menu), 1);
  EXPECT_EQ(menu.result, -1);
}

// An object popup's walk over a box of five choices (objects 2 to 6 of the choice tree).
struct Choices {
  TreeBuilder b;
  Choices() {
    b.add(-1, G_BOX, 0, 0, 80, 80);
    b.add(0, G_BOX, 0, 0, 80, 80);
    for (int i = 0; i < 5; i++) b.add_string(1, G_STRING, "Choice", 0, i * 16, 80, 16, OF_SELECTABLE);
  }
};

// Fills in the state by hand, so the steps can run without opening a popup window. The range 2 to
// 6 must match the objects of Choices, and the candidate starts as the current choice, so the
// first popup_hilite highlights that one.
POPUP_STATE popup_on(OBJECT *choices, DLG_STATE *dialog, int current) {
  POPUP_STATE p = {};
  p.choices = choices;
  p.box = 1;
  p.state = dialog;
  p.result = -1;
  p.current = static_cast<int16_t>(current);
  p.candidate = p.current;
  p.first = 2;
  p.last = 6;
  p.kind = EXT_LIST;
  return p;
}

TEST_F(PopupSteps, ObjectPopupKeysWalkTheUsableChoices) {
  Choices c;
  OBJECT *tree = c.b.tree();
  // This leaves 3, 4 and 5 usable, so both ends of the box have an entry to skip.
  tree[2].ob_state |= OS_DISABLED;
  tree[6].ob_flags |= OF_HIDETREE;
  DLG_STATE dialog;
  dlg_state_init(&dialog, tree, 0, nullptr, nullptr);
  struct Walk {
    int current;
    uint16_t key;
    int result;
  };
  // From 5, DOWN passes the hidden 6 and the disabled 2 and lands on 3. HOME and END stop at the
  // first and last usable choice, and SHIFT_HOME acts like END.
  const Walk walks[] = {
      {4, DOWN, 5}, {5, DOWN, 3},       {3, UP, 5},    {4, HOME, 3},
      {4, END, 5},  {4, SHIFT_HOME, 5}, {-1, DOWN, 3},  // starting at the box
      {-1, UP, 5},
  };
  for (const Walk &w : walks) {
    POPUP_STATE p = popup_on(tree, &dialog, w.current);
    // With -1 there is no current choice to highlight, so the key begins the walk.
    if (w.current >= 0) popup_hilite(&p);
    EVT_RECORD e = key(w.key);
    EXPECT_EQ(popup_key(&e, &p), 0);
    EXPECT_EQ(p.result, w.result) << "from " << w.current << " key " << std::hex << w.key;
    // The walks share one tree, so the highlight of one must not be left for the next.
    for (int i = 2; i <= 6; i++) tree[i].ob_state &= static_cast<uint16_t>(~OS_SELECTED);
  }
}

TEST_F(PopupSteps, ObjectPopupEscEndsWithoutAChoiceAfterTheHighlightMoved) {
  Choices c;
  OBJECT *tree = c.b.tree();
  DLG_STATE dialog;
  dlg_state_init(&dialog, tree, 0, nullptr, nullptr);
  POPUP_STATE p = popup_on(tree, &dialog, 3);
  popup_hilite(&p);
  EVT_RECORD down = key(DOWN);
  popup_key(&down, &p);
  EXPECT_EQ(p.result, 4);
  EVT_RECORD esc = key(ESC);
  EXPECT_EQ(popup_key(&esc, &p), 1);
  // The highlighted 4 is dropped. Unlike a menu, an object popup gives -1 for Esc.
  EXPECT_EQ(p.result, -1);
}

TEST_F(PopupSteps, ObjectPopupMultiChoiceSkipsUnselectableChoices) {
  Choices c;
  OBJECT *tree = c.b.tree();
  tree[4].ob_flags &= static_cast<uint16_t>(~OF_SELECTABLE);
  DLG_STATE dialog;
  dlg_state_init(&dialog, tree, 0, nullptr, nullptr);
  POPUP_STATE p = popup_on(tree, &dialog, 3);
  p.kind = EXT_MULTI_LIST;
  popup_hilite(&p);
  // The candidate is set directly, as no key is pressed here, so popup_hilite itself has to turn
  // the choice down.
  p.candidate = 4;
  popup_hilite(&p);
  EXPECT_EQ(p.result, -1) << "a choice that cannot be selected is no candidate";
  // The old highlight goes even though no new one takes its place.
  EXPECT_FALSE(tree[3].ob_state & OS_SELECTED);
}

TEST_F(PopupSteps, ObjectWithoutChoicesOpensNothing) {
  TreeBuilder b;
  b.add(-1, G_BOX, 0, 0, 200, 100);
  b.add_string(0, G_BUTTON, "Plain", 10, 10, 80, 16, OF_SELECTABLE);
  OBJECT *tree = b.tree();
  DLG_STATE dialog;
  dlg_state_init(&dialog, tree, 0, nullptr, nullptr);
  // The dialog state has no window slot here, and the call has to return 0 for an object without
  // choices all the same.
  EXPECT_EQ(popup_open(&dialog, 1, 1), 0);
  EXPECT_EQ(tree[1].ob_state, 0) << "the object is shown as it was";
}

}  // namespace
