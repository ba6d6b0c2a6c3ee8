// Tests of the object look classifier: the drawing class of objects under each look.
#include "resource/look.h"

#include <gtest/gtest.h>

#include "support/gem_types.h"

namespace {

// Runs a table of objects through obj_look_class and compares the drawing class returned, then
// checks how obj_look_set changes the global look record and what a record holds at the start.
// Each row passes through type_of, which puts the extended type in the high byte and the object
// type in the low byte, so extended type 18 gives 0x12 above the type. The classifier gets its
// look as an argument, so the table needs no global state; the set test does, and saves and
// restores look_current.
uint16_t type_of(int ext, int type) { return static_cast<uint16_t>((ext << 8) | type); }

// One row of the table. Rows often differ in a single input, to pin down which one decides: an
// extended type 18 button with state 0x80 is class 4 under look 1 but class 3 under look 2.
struct LookCase {
  // Printed when the row fails, as the loop gives no other hint of which row it was.
  const char *what;
  int look;
  // Must fit in 8 bits, because type_of shifts it into the high byte of a 16-bit word; 0 stands
  // for no extended type.
  int ext;
  int type;
  // Flags and state are cut to 16 bits at the call, so bit 15 (0x8000) is the highest one a row
  // can use.
  unsigned flags;
  unsigned state;
  // 0 is the answer for a plain object, both for looks without classes of their own and for
  // objects that no rule of the look matches.
  int expected;
};

// clang-format off
const LookCase cases[] = {
    {"Windows look gives plain objects", 9, 18, G_BUTTON, 0, 0, 0},
    {"AES look gives plain objects", 11, 31, G_STRING, OF_DEFAULT, 0, 0},
    {"no look gives plain objects", 0, 18, G_BUTTON, 0, 0, 0},
    {"ids above 13 give plain objects", 14, 18, G_BUTTON, 0, 0, 0},
    {"own look: E18 button without exit or radio is a check box", 1, 18, G_BUTTON, 0, 0, 3},
    {"own look: E18 button with state 0x80", 1, 18, G_BUTTON, 0, 0x80, 4},
    {"own look: E18 radio button", 1, 18, G_BUTTON, OF_RBUTTON, 0, 2},
    {"FlyDial: E18 button without exit ignores 0x80", 2, 18, G_BUTTON, 0, 0x80, 3},
    {"E18 exit button with 0x2000 is a default exit", 1, 18, G_BUTTON, OF_EXIT | 0x2000, 0, 9},
    {"MyDial: E18 exit button with 0x800", 3, 18, G_BUTTON, OF_EXIT | 0x800, 0, 9},
    {"MagicLib: E18 exit button with bit 15", 6, 18, G_BUTTON, OF_EXIT | 0x8000, 0, 13},
    {"E18 exit button otherwise", 1, 18, G_BUTTON, OF_EXIT, 0, 7},
    {"E18 string without exit", 1, 18, G_STRING, 0, 0, 7},
    {"MyDial: E31 string with touchexit", 3, 31, G_STRING, OF_TOUCHEXIT, 0, 15},
    {"FlyDial: E31 string with touchexit passes to plain", 2, 31, G_STRING, OF_TOUCHEXIT, 0, 0},
    {"E31 with default flag", 2, 31, G_BUTTON, OF_DEFAULT, 0, 8},
    {"E31 image passes", 2, 31, G_IMAGE, OF_DEFAULT, 0, 0},
    {"own look: flags 0x840 without extended type", 1, 0, G_BOX, 0x840, 0, 1},
    {"E21 disabled string", 1, 21, G_STRING, 0, OS_DISABLED, 41},
    {"E21 string", 2, 21, G_STRING, 0, 0, 13},
    {"E21 other type", 2, 21, G_BOX, 0, 0, 13},
    {"E22 boxchar", 2, 22, G_BOXCHAR, 0, 0, 14},
    {"E23 button", 2, 23, G_BUTTON, 0, 0, 19},
    {"E24 editable text", 4, 24, G_FTEXT, 0, 0, 29},
    {"E19 button", 2, 19, G_BUTTON, 0, 0, 10},
    {"MagicLib: E19 with state bits", 6, 19, G_BOX, 0, 0x04, 10},
    {"MagicLib: E19 without state bits", 6, 19, G_BOX, 0, 0, 7},
    {"MagicLib: E19 image", 6, 19, G_ICON, 0, 0x04, 0},
    {"E20 box", 2, 20, G_BOX, 0, 0, 12},
    {"E20 button", 2, 20, G_BUTTON, 0, 0, 11},
    {"E17 touchexit crossed outlined", 2, 17, G_BOX, OF_TOUCHEXIT, 0x12, 45},
    {"MagicLib: E17 ibox", 6, 17, G_IBOX, 0, 0, 45},
    {"MagicLib: E17 other", 6, 17, G_BOX, 0, 0, 0},
    {"own look: E50 box is a frame", 1, 50, G_BOX, 0, 0, 18},
    {"own look: box with 0x805", 1, 0, G_BOX, 0x805, 0, 16},
    {"own look: text E99", 1, 99, G_TEXT, 0, 0, 28},
    {"own look: plain text", 1, 0, G_TEXT, 0, 0, 7},
    {"own look: userdef E98", 1, 98, G_USERDEF, 0, 0, 40},
    {"own look: button with high flags and state", 1, 0, G_BUTTON, 0x2000, 0x100, 7},
    {"own look: E31 button with touchexit", 1, 31, G_BUTTON, OF_TOUCHEXIT, 0, 17},
    {"own look: ftext E30", 1, 30, G_FTEXT, 0, 0, 42},
    {"own look: ftext E28", 1, 28, G_FBOXTEXT, 0, 0, 44},
    {"own look: plain ftext", 1, 0, G_FTEXT, 0, 0, 7},
    {"look 12: boxtext with bit 15", 12, 0, G_BOXTEXT, 0x8000, 0, 13},
    {"look 12: boxtext E30 touchexit state 0x400", 12, 30, G_BOXTEXT, OF_TOUCHEXIT, 0x400, 43},
    {"look 12: other type", 12, 0, G_BUTTON, 0x8000, 0, 0},
    {"WDIALOG without whitebak", 10, 0, G_BUTTON, 0, 0, 0},
    {"WDIALOG button FE", 10, 0, G_BUTTON, 0, 0xFE40, 11},
    {"WDIALOG radio", 10, 0, G_BUTTON, OF_RBUTTON, 0x0040, 2},
    {"WDIALOG button bit 15", 10, 0, G_BUTTON, 0, 0x8040, 3},
    {"WDIALOG button", 10, 0, G_BUTTON, 0, 0x0040, 7},
    {"WDIALOG string FF", 10, 0, G_STRING, 0, 0xFF40, 10},
    {"WDIALOG string", 10, 0, G_STRING, 0, 0x0040, 7},
    {"SysGem plain button", 13, 0, G_BUTTON, 0, 0, 26},
    {"SysGem exit button", 13, 0, G_BUTTON, OF_EXIT, 0, 22},
    {"SysGem E3 button", 13, 3, G_BUTTON, 0, 0, 21},
    {"SysGem box E51", 13, 51, G_BOX, 0, 0, 36},
    {"SysGem plain box", 13, 0, G_BOX, 0, 0, 38},
    {"SysGem text E2", 13, 2, G_TEXT, 0, 0, 32},
    {"SysGem boxchar E11", 13, 11, G_BOXCHAR, 0, 0, 0},
    {"SysGem boxchar", 13, 0, G_BOXCHAR, 0, 0, 39},
    {"SysGem title", 13, 0, G_TITLE, 0, 0, 27},
    {"SysGem ftext", 13, 0, G_FTEXT, 0, 0, 30},
    {"SysGem image", 13, 0, G_IMAGE, 0, 0, 0},
};
// clang-format on

TEST(LookClass, ClassesFollowTheRulesOfEachLook) {
  for (const LookCase &c : cases) {
    // The members are look, language, hook argument, language list and extra value; all but the
    // look stay neutral here.
    OBJLOOK look = {c.look, 0, 0, "", 0};
    int got =
        obj_look_class(&look, type_of(c.ext, c.type), static_cast<uint16_t>(c.flags), static_cast<uint16_t>(c.state));
    // A failed row does not end the loop, so one run lists all rows that a changed rule affects.
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(LookClass, SetTakesOthersAsOwnKindsAndClearsTheHookArgument) {
  // obj_look_set writes to the global record, which other tests in the program share. The checks
  // below are EXPECTs, which carry on after a failure, so the restore at the end is still reached.
  OBJLOOK saved = look_current;
  // The values are all non-zero or non-empty, so a cleared member can be told from a copied one:
  // 77 must become 0, while 3 and 5 must survive.
  OBJLOOK look = {LOOK_OTHER, 3, 77, "en;de", 5};
  obj_look_set(&look);
  EXPECT_EQ(look_current.look_id, LOOK_OWN);
  EXPECT_EQ(look_current.language, 3);
  EXPECT_EQ(look_current.hook_arg, 0);
  EXPECT_STREQ(look_current.languages, "en;de");
  EXPECT_EQ(look_current.extra, 5);
  look_current = saved;
}

TEST(LookClass, RecordsStartWithTheOwnLook) {
  // Reads the record as it stands, without setting it first, so this holds only while nothing run
  // earlier in the same program has changed look_interface.
  EXPECT_EQ(look_interface.look_id, LOOK_OWN);
  EXPECT_EQ(look_interface.language, 0);
  EXPECT_STREQ(look_interface.languages, "");
}

}  // namespace
