// The alert box as a tree: the parse of alert strings (icon, lines, buttons, escapes, the
// limits of five lines and six buttons, the default and cancel marks) and the two layouts, the
// Windows look and the others, in the 8 by 16 cell.
#include "gem/objects/alert_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gem/objects/modules/alert_module.h"
#include "resource/look.h"

namespace {

// Builds alert trees from strings and inspects their objects instead of drawing them. metrics
// supplies a look and the 8 by 16 cell, alert_tree_build fills the caller's ALERT_TREE, and shown
// and default_of read back what it holds. The objects follow the root in a fixed order: the title
// in the Windows look, the icon if there is one, the lines, then the buttons in a row from
// first_button. The literal indices in the tests rest on this order and shift by one with a title
// or without an icon.
ALERT_METRICS metrics(int look, int many_colours = 0) { return ALERT_METRICS{look, 0, 8, 16, many_colours}; }

struct Shown {
  std::vector<std::string> lines;
  std::vector<std::string> buttons;
  bool icon = false;
};

// Only the low byte of ob_type is the object type; the high byte carries an extended type, as in
// 0x121A for a button. G_TEXT reaches its string through a TEDINFO, the other types read here hold
// it directly.
std::string text_of(const OBJECT &o) {
  int type = o.ob_type & 0xFF;
  if (type == G_TEXT) return o.ob_spec.tedinfo->te_ptext;
  return o.ob_spec.free_string;
}

// What the tree shows, read from its objects.
Shown shown(const ALERT_TREE &a) {
  Shown s;
  // The last child's ob_next leads back to the root, object 0, and a root without children has -1
  // in ob_head, so i > 0 ends the walk in both cases.
  for (int i = a.tree[ROOT].ob_head; i > 0; i = a.tree[i].ob_next) {
    // The order of the tests matters: the image goes by type, buttons by index, and what remains
    // is a line. A text with OF_TOUCHEXIT that is not a button lands in neither list.
    const OBJECT &o = a.tree[i];
    int type = o.ob_type & 0xFF;
    if (type == G_IMAGE)
      s.icon = true;
    else if (i >= a.first_button)
      s.buttons.push_back(text_of(o));
    else if ((o.ob_flags & OF_TOUCHEXIT) == 0)
      s.lines.push_back(text_of(o));
  }
  return s;
}

// Returns the default button counted from 1, or 0 when none is flagged. A second flagged button
// fails the expectation.
int default_of(const ALERT_TREE &a) {
  int found = 0;
  for (int b = 0; b < a.buttons; b++)
    if (a.tree[a.first_button + b].ob_flags & OF_DEFAULT) {
      EXPECT_EQ(found, 0) << "one default button";
      found = b + 1;
    }
  return found;
}

TEST(AlertTree, ParsesIconLinesAndButtons) {
  struct ParseCase {
    const char *alert;
    int default_button;
    int look;
    // A backslash vanishes only before a bar, a bracket or another backslash: x\[1\]\\y\z is shown
    // as x[1]\y\z. An empty group still yields one empty line or button.
    std::vector<std::string> lines;
    std::vector<std::string> buttons;
    bool icon;
    // A '.' mark overrides the requested default: asked for 1, "Go|.Stay" gives 2 in LOOK_OWN but
    // stays 1 in LOOK_AES, where the dot is plain text.
    int expected_default;
  };
  // clang-format off
  const ParseCase cases[] = {
      {"[1][Line one|Line two][ OK ]", 1, LOOK_OWN, {"Line one", "Line two"}, {" OK "}, true, 1},
      // A default beyond the buttons beeps and makes button 1 the default.
      {"[2][Save?][Yes|No|Cancel]", 5, LOOK_OWN, {"Save?"}, {"Yes", "No", "Cancel"}, true, 1},
      {"[0][a\\|b][OK]", 1, LOOK_NONE, {"a|b"}, {"OK"}, false, 1},
      {"[0][x\\[1\\]\\\\y\\z][OK]", 1, LOOK_NONE, {"x[1]\\y\\z"}, {"OK"}, false, 1},
      // The sixth line and the seventh button are not shown.
      {"[3][1|2|3|4|5|6][a|b|c|d|e|f|g]", 0, LOOK_NONE, {"1", "2", "3", "4", "5"}, {"a", "b", "c", "d", "e", "f"},
       true, 0},
      {"[/][][]", 1, LOOK_NONE, {""}, {""}, false, 1},
      // The marks of looks 1, 3 and 6; other looks show them.
      {"[1][x][Go|.Stay|:Leave]", 1, LOOK_OWN, {"x"}, {"Go", "Stay", "Leave"}, true, 2},
      {"[1][x][Go|.Stay|:Leave]", 1, LOOK_MAGICLIB, {"x"}, {"Go", "Stay", "Leave"}, true, 2},
      {"[1][x][Go|.Stay]", 1, LOOK_AES, {"x"}, {"Go", ".Stay"}, true, 1},
  };
  // clang-format on
  for (const ParseCase &c : cases) {
    ALERT_TREE a;
    ALERT_METRICS m = metrics(c.look);
    // ASSERT ends the test here, since shown would otherwise follow links in a tree that was not
    // built.
    ASSERT_EQ(alert_tree_build(&a, c.default_button, c.alert, &m), 1);
    Shown s = shown(a);
    EXPECT_EQ(s.lines, c.lines) << c.alert;
    EXPECT_EQ(s.buttons, c.buttons) << c.alert;
    EXPECT_EQ(s.icon, c.icon) << c.alert;
    EXPECT_EQ(default_of(a), c.expected_default) << c.alert;
    // Scans of an object array stop at OF_LASTOB, so it must sit on the last button kept, the
    // sixth when seven are given.
    EXPECT_TRUE(a.tree[a.first_button + a.buttons - 1].ob_flags & OF_LASTOB) << c.alert;
  }
}

TEST(AlertTree, TheCancelMarkGivesTheCancelClass) {
  ALERT_TREE a;
  ALERT_METRICS m = metrics(LOOK_OWN);
  alert_tree_build(&a, 1, "[1][x][Go|:Leave]", &m);
  EXPECT_EQ(a.tree[a.first_button + 1].ob_type, 0x1F1A);
  EXPECT_EQ(a.tree[a.first_button].ob_type, 0x121A);
}

TEST(AlertTree, IconDigitsAboveNineShowIconNine) {
  ALERT_TREE a;
  ALERT_METRICS m = metrics(LOOK_NONE);
  alert_tree_build(&a, 1, "[z][x][OK]", &m);
  // 'z' lies 74 above '0', and the result is held at 9.
  EXPECT_EQ(a.icon, 9);
  OBJECT *symbols = alert_module_tree(ALERT_ICONS);
  // Equal pointers mean the alert shares the module's bitmap block, so a change to that block
  // shows in both trees.
  EXPECT_EQ(a.tree[1].ob_spec.bitblk, symbols[ALERT_ICON_9].ob_spec.bitblk);
}

TEST(AlertTree, OwnLookButtonsAreThreeDWithKeypadKeys) {
  ALERT_TREE a;
  ALERT_METRICS m = metrics(LOOK_OWN);
  alert_tree_build(&a, 1, "[2][Really?][Yes|No|Maybe]", &m);
  for (int b = 0; b < 3; b++) {
    const OBJECT &o = a.tree[a.first_button + b];
    EXPECT_EQ(o.ob_type, 0x121A);
    // The mask leaves out OF_DEFAULT, which only the first button has, so one check fits all
    // three.
    EXPECT_EQ(o.ob_flags & 0x0605, 0x0605);
    // The high byte of ob_state holds the key's scan code: 0x6D for the first button, 0x6F for the
    // third.
    EXPECT_EQ(o.ob_state >> 8, 0x6C + b + 1) << "keypad " << b + 1;
  }
  ALERT_METRICS plain = metrics(LOOK_AES);
  // Building again into the same tree replaces the alert, so the values read from here on are
  // those of the plain look.
  alert_tree_build(&a, 1, "[2][Really?][Yes|No]", &plain);
  EXPECT_EQ(a.tree[a.first_button].ob_type, G_BUTTON);
  EXPECT_EQ(a.tree[a.first_button].ob_flags, OF_SELECTABLE | OF_EXIT | OF_DEFAULT);
  EXPECT_EQ(a.tree[a.first_button].ob_state, 0);
}

TEST(AlertTree, PlainLayoutStacksLinesBesideTheIconAndCentresTheButtons) {
  ALERT_TREE a;
  ALERT_METRICS m = metrics(LOOK_AES);
  alert_tree_build(&a, 1, "[1][A rather long first line|two][OK]", &m);
  const OBJECT &icon = a.tree[1];
  EXPECT_EQ(icon.ob_x, 8);
  EXPECT_EQ(icon.ob_y, 8);
  const OBJECT &line1 = a.tree[2];
  const OBJECT &line2 = a.tree[3];
  EXPECT_EQ(line1.ob_type, G_STRING);
  EXPECT_EQ(line1.ob_x, 8 + icon.ob_width + 8);
  EXPECT_EQ(line1.ob_y, 8);
  EXPECT_EQ(line2.ob_y, 24);
  EXPECT_EQ(line1.ob_width, 24 * 8);
  const OBJECT &root = a.tree[ROOT];
  EXPECT_EQ(root.ob_width, line1.ob_x + line1.ob_width + 8);
  const OBJECT &ok = a.tree[4];
  // Two characters of "OK" and one cell of padding.
  EXPECT_EQ(ok.ob_width, 3 * 8);
  EXPECT_EQ(ok.ob_height, 16);
  // The row lies a cell below the icon (lower than the two lines) and is centred.
  EXPECT_EQ(ok.ob_y, icon.ob_y + icon.ob_height + 16);
  // The row counts with a cell of margin on both sides, 8 + 24 + 8 = 40 pixels; half of what the
  // root has left over is added to the left margin.
  EXPECT_EQ(ok.ob_x, 8 + (root.ob_width - (8 + ok.ob_width + 8)) / 2);
  EXPECT_EQ(root.ob_height, ok.ob_y + 16 + 8);
}

TEST(AlertTree, PlainLayoutWidensToTheButtonRowAndToTwoCellMarginsInColour) {
  ALERT_TREE a;
  ALERT_METRICS m = metrics(LOOK_AES, 1);
  alert_tree_build(&a, 1, "[0][x][First|Second|Third]", &m);
  const OBJECT &first = a.tree[a.first_button];
  const OBJECT &third = a.tree[a.first_button + 2];
  EXPECT_EQ(first.ob_x, 16);
  // The longest text sets the width of all buttons: "Second" has six characters, plus one, so
  // "First" gets 56 pixels too. The third then starts at 16 + 2 * 72 = 160.
  EXPECT_EQ(first.ob_width, 7 * 8);
  EXPECT_EQ(third.ob_x, 16 + 2 * (7 * 8 + 16));
  EXPECT_EQ(a.tree[ROOT].ob_width, third.ob_x + third.ob_width + 16);
  EXPECT_EQ((a.tree[ROOT].ob_spec.index >> 16) & 0xFF, 2) << "a two-pixel frame";
}

TEST(AlertTree, WindowsLookHasTitleSymbolAndKeyNames) {
  struct KeyCase {
    const char *alert;
    // The number of buttons picks the keys: one gets F8, two get F1 and F10, and from three on F8
    // goes to the middle one. A fourth has no key.
    std::vector<std::string> buttons;
  };
  const KeyCase cases[] = {
      {"[2][Go on?][OK]", {"OK[F8"}},
      {"[2][Go on?][Yes|No]", {"Yes[F1", "No[F10"}},
      {"[2][Go on?][A|B|C|D]", {"A[F1", "B[F8", "C[F10", "D"}},
  };
  for (const KeyCase &c : cases) {
    ALERT_TREE a;
    ALERT_METRICS m = metrics(LOOK_WINDOWS);
    alert_tree_build(&a, 0, c.alert, &m);
    EXPECT_EQ(shown(a).buttons, c.buttons) << c.alert;
  }
  ALERT_TREE a;
  ALERT_METRICS m = metrics(LOOK_WINDOWS);
  alert_tree_build(&a, 0, "[2][Go on?|Really][Yes|No]", &m);
  const OBJECT &title = a.tree[1];
  EXPECT_EQ(title.ob_type, 0x1F1A);
  EXPECT_STREQ(title.ob_spec.free_string, "Question:\nFrage:");
  EXPECT_EQ(title.ob_width, a.tree[ROOT].ob_width);
  const OBJECT &icon = a.tree[2];
  OBJECT *symbols = alert_module_tree(ALERT_ICONS);
  // The place comes from ALERT_ICON_1 although the alert asks for icon 2, so symbols share one
  // position.
  EXPECT_EQ(icon.ob_x, symbols[ALERT_ICON_1].ob_x);
  EXPECT_EQ(icon.ob_y, symbols[ALERT_ICON_1].ob_y);
  const OBJECT &line = a.tree[3];
  EXPECT_EQ(line.ob_type & 0xFF, G_TEXT);
  EXPECT_EQ(line.ob_x, icon.ob_x + icon.ob_width + 12);
  EXPECT_GE(line.ob_y, title.ob_height);
  // Buttons of m + 7 cells, m + 9 cells apart, the last 1.5 cells before the right edge.
  const OBJECT &yes = a.tree[a.first_button];
  const OBJECT &no = a.tree[a.first_button + 1];
  EXPECT_EQ(yes.ob_width, (3 + 7) * 8);
  // "Yes" is the longest text with 3 characters: width 80, step 96, which leaves 16 pixels between
  // the buttons.
  EXPECT_EQ(no.ob_x - yes.ob_x, (3 + 9) * 8);
  EXPECT_EQ(no.ob_x + no.ob_width, a.tree[ROOT].ob_width - 12);
  EXPECT_GE(yes.ob_y, icon.ob_y + icon.ob_height);
  EXPECT_EQ(default_of(a), 0) << "two buttons and no default given";
}

TEST(AlertTree, WindowsLookWithoutIconAndWithOneButton) {
  ALERT_TREE a;
  ALERT_METRICS m = metrics(LOOK_WINDOWS);
  alert_tree_build(&a, 0, "[0][Done][OK]", &m);
  EXPECT_STREQ(a.tree[1].ob_spec.free_string, "Tip:\nHinweis:");
  EXPECT_EQ(a.tree[2].ob_x, 12) << "the line starts 1.5 cells in";
  EXPECT_EQ(default_of(a), 1) << "a single button is the default";
  // Width: one cell plus m + 9 cells for the button.
  EXPECT_EQ(a.tree[ROOT].ob_width, 8 + (2 + 9) * 8) << "wider than the title plus 48 pixels";
}

TEST(AlertTree, TextBeyondTheBufferIsCutButTheButtonsStay) {
  std::string alert = "[1][" + std::string(400, 'x') + "|second][Retry|Abort]";
  ALERT_TREE a;
  ALERT_METRICS m = metrics(LOOK_OWN);
  alert_tree_build(&a, 1, alert.c_str(), &m);
  Shown s = shown(a);
  ASSERT_EQ(s.lines.size(), 2u);
  EXPECT_LT(s.lines[0].size(), 338u);
  EXPECT_EQ(s.buttons, (std::vector<std::string>{"Retry", "Abort"})) << "the long line is cut, not the buttons";
  // Every text of the alert fits the shared buffer with its terminator.
  size_t total = 0;
  for (const std::string &t : s.lines)
    if (!t.empty()) total += t.size() + 1;
  // Each button is charged ALERT_KEY_ROOM on top of its text and terminator, although this look
  // shows no key names.
  for (const std::string &t : s.buttons) total += t.size() + 1 + ALERT_KEY_ROOM;
  EXPECT_LE(total, static_cast<size_t>(ALERT_BUFFER));
}

TEST(AlertTree, ButtonNumberOfTheExitObject) {
  ALERT_TREE a;
  ALERT_METRICS m = metrics(LOOK_OWN);
  alert_tree_build(&a, 1, "[1][x][A|B|C]", &m);
  EXPECT_EQ(alert_tree_button(&a, a.first_button), 1);
  EXPECT_EQ(alert_tree_button(&a, a.first_button + 2), 3);
  // form_do sets the top bit of the object number on a double click, so it is removed before the
  // button is counted. -1 needs its own test, as masking would turn it into 32767.
  EXPECT_EQ(alert_tree_button(&a, (a.first_button + 1) | 0x8000), 2);
  EXPECT_EQ(alert_tree_button(&a, -1), -1);
}

}  // namespace
