// Compiled-in resource modules: the fix-up on first use (character units with signed pixel
// offsets, links by name, field lengths from templates, roots at 0,0, bitmaps), fetching a tree
// twice fixes it once, registration and release; and the modules the build makes from their
// sources (the alert module's trees, the 50 messages with both languages where they have two).
#include "gem/objects/rsc_module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gem/objects/modules/alert_module.h"
#include "gem/objects/modules/message_module.h"
#include "gem/objects/rsc_screen.h"
#include "support/exit_list.h"

namespace {

// A module as the build lays it out: two trees in one object array, coordinates in character
// units, links by name.
struct SmallModule {
  char field_text[4] = "";
  // The variants of the languages are separated by '\n'. The first, "_:_", has two places, so the
  // field needs 2 characters and a terminator, 3 bytes, and field_text has room for them.
  char field_template[32] = "_:_\n__:__\n___";  // two places in the first language
  char field_valid[4] = "99";
  // The links to be found: a popup keeps the wanted name in te_pvalid, a list keeps it in
  // te_ptext. "units" matches the text of the root objects[7], "sizes" that of objects[8], and
  // "nothing" matches neither.
  char popup_text[4] = "cm";
  char popup_name[8] = "units";
  char stray_text[2] = "x";
  char stray_name[8] = "nothing";
  char list_text[8] = "sizes";
  // Shared by several TEDINFOs as template or validation. A test can compare with its address to
  // see whether a link has replaced te_pvalid.
  char list_empty[1] = "";
  char choices_text[8] = "units";
  char sizes_text[8] = "sizes";
  char ok_text[3] = "OK";
  // The pixels of the one image among the objects, so fixing the trees converts exactly one
  // bitmap.
  uint8_t bits[4] = {0xF0, 0x0F, 0xAA, 0x55};
  // clang-format off
    TEDINFO teds[5] = {
        {field_text, field_template, field_valid, 3, 0, 0, 0x1180, 0, 0, 4, 16},
        {popup_text, list_empty, popup_name, 3, 0, 0, 0x1180, 0, -1, 4, 1},
        {stray_text, list_empty, stray_name, 3, 0, 0, 0x1180, 0, -1, 2, 1},
        {list_text, list_empty, list_empty, 3, 0, 0, 0x1180, 0, -1, 8, 1},
        {choices_text, list_empty, list_empty, 3, 0, 0, 0x1180, 0, -1, 8, 1},
    };
  // clang-format on
  BITBLK image = {bits, 2, 2, 0, 0, 1};
  // clang-format off
    OBJECT objects[9] = {
        {-1, 1, 6, G_BOX, 0, OS_OUTLINED, {.index = 0x00FF1100}, 0x0102, 0x0201, 40, 10},
        {2, -1, -1, G_FTEXT, OF_EDITABLE, 0, {.tedinfo = &teds[0]}, 0x0203, 1, 10, int16_t(0xFF01)},
        {3, -1, -1, 0x111E, 0, 0, {.tedinfo = &teds[1]}, 1, 2, 0x0006, 1},
        {4, -1, -1, 0x111E, 0, 0, {.tedinfo = &teds[2]}, 1, 3, 6, 1},
        {5, -1, -1, 0x1C1D, 0, 0, {.tedinfo = &teds[3]}, 1, 4, 6, 1},
        {6, -1, -1, G_BUTTON, OF_EXIT, 0, {.free_string = ok_text}, int16_t(0xFE05), 6, 8, 1},
        {0, -1, -1, G_IMAGE, OF_LASTOB, 0, {.bitblk = &image}, 1, 7, 2, 1},
        {-1, -1, -1, 0x6316, OF_LASTOB, 0, {.tedinfo = &teds[4]}, 3, 3, 8, 4},
        {-1, -1, -1, 0x631A, OF_LASTOB, 0, {.free_string = sizes_text}, 5, 5, 8, 4},
    };
  // clang-format on
  OBJECT *trees[3] = {&objects[0], &objects[7], &objects[8]};
  // Starts zeroed; a null trees pointer marks a module whose trees have not been fixed yet.
  RSC_MODULE module{};
  // Passes the size of the whole module, three trees and nine objects, because the first fetch of
  // one tree fixes the others too.
  OBJECT *tree(int n) { return rsc_builtin_tree(&module, n, trees, 3, 9); }
  // The global module list must not outlive the module: it lives on the test's stack, and a
  // walk of the list after the test body (the fixture's TearDown) would read a dead frame.
  ~SmallModule() { rsc_modules_release(); }
};

// Counters of the two bitmap hooks, and the plane count for which a conversion is to fail. The
// bitmaps here have 1 or 4 planes, so 0 lets them all succeed.
int fixes = 0, releases = 0, failing_planes = 0;
// A result of 0 reports that the bitmap could not be converted.
int count_fix(uint8_t **, int, int, int planes) {
  fixes++;
  return planes != failing_planes;
}
void count_release(uint8_t **, int, int, int) { releases++; }
void cell_10_by_20(int16_t *w, int16_t *h) {
  *w = 10;
  *h = 20;
}

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixes = releases = failing_planes = 0;
    screen_.fix_bitmap = count_fix;
    screen_.release_bitmap = count_release;
    // The screen is global; the one in use before is kept so that TearDown can put it back.
    previous_ = rsc_set_screen(&screen_);
  }
  void TearDown() override {
    // The module of a test goes away with it: take it off the list again.
    rsc_modules_release();
    // Put back after the release, so that bitmaps are given up through the hooks of screen_ that
    // converted them.
    rsc_set_screen(previous_);
  }
  // Zeroed, so char_cell is null unless a test sets it, and the default cell of 8 by 16 applies.
  RSC_SCREEN screen_{};
  const RSC_SCREEN *previous_ = nullptr;
};

TEST_F(ModuleTest, CharacterUnitsBecomePixelsOfTheCell) {
  // The low byte of a coordinate counts cells and the high byte is a signed pixel offset. For a
  // cell 8 wide, 0x0203 gives 3 * 8 + 2 = 26 and 0xFE05 gives 5 * 8 - 2 = 38.
  struct Case {
    void (*cell)(int16_t *, int16_t *);
    int x, height, button_x, root_width;
  };
  // clang-format off
    const Case cases[] = {
        {nullptr, 3 * 8 + 2, 16 - 1, 5 * 8 - 2, 40 * 8},  // the default cell of 8 by 16
        {cell_10_by_20, 3 * 10 + 2, 20 - 1, 5 * 10 - 2, 40 * 10},
    };
  // clang-format on
  for (const Case &c : cases) {
    // The cell has to be set before the first fetch, since that is when the units are converted. A
    // module keeps its pixels afterwards, which is why each case builds a new one.
    screen_.char_cell = c.cell;
    SmallModule m;
    OBJECT *dialog = m.tree(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog[1].ob_x, c.x) << "0x0203: 3 cells and 2 pixels";
    EXPECT_EQ(dialog[1].ob_height, c.height) << "0xFF01: one cell less a pixel";
    EXPECT_EQ(dialog[5].ob_x, c.button_x) << "0xFE05: 5 cells less 2 pixels";
    EXPECT_EQ(dialog[0].ob_width, c.root_width) << "a width without offset is whole cells";
    EXPECT_EQ(dialog[0].ob_x, 0) << "roots move to 0,0";
    EXPECT_EQ(dialog[0].ob_y, 0);
    rsc_modules_release();
  }
}

TEST_F(ModuleTest, ATreeFetchedTwiceIsFixedOnce) {
  SmallModule m;
  OBJECT *first = m.tree(0);
  // By now this is 26 pixels. Taken for character units again, 26 would mean 26 cells, or 208
  // pixels.
  int16_t x = first[1].ob_x;
  int converted = fixes;
  OBJECT *again = m.tree(0);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again[1].ob_x, x) << "pixels are not taken for character units a second time";
  EXPECT_EQ(fixes, converted) << "bitmaps are converted once";
  EXPECT_EQ(m.tree(1), &m.objects[7]);
  EXPECT_EQ(m.objects[7].ob_x, 0);
  EXPECT_EQ(fixes, converted) << "the other trees were fixed with the first";
}

TEST_F(ModuleTest, LinksByNameFieldLengthsAndBitmaps) {
  SmallModule m;
  m.tree(0);
  EXPECT_EQ(m.teds[0].te_txtlen, 3) << "two places in the first of three language variants";
  // The link is the address of the tree's root stored in place of the name, hence the cast.
  EXPECT_EQ(m.teds[1].te_pvalid, reinterpret_cast<char *>(&m.objects[7])) << "the popup finds its tree";
  EXPECT_STREQ(m.teds[2].te_pvalid, "nothing") << "a name that matches no tree stays";
  EXPECT_EQ(m.teds[3].te_pvalid, reinterpret_cast<char *>(&m.objects[8])) << "the list finds its tree";
  // A list's name sat in te_ptext, the text of the object itself, so it is cleared once the tree
  // is found. A popup's text, "cm" here, is not where its name was.
  EXPECT_STREQ(m.teds[3].te_ptext, "") << "and its text is emptied";
  EXPECT_EQ(fixes, 1) << "the image's bitmap";
}

TEST_F(ModuleTest, AListWithChildrenIsNoLink) {
  SmallModule m;
  // A list that has children holds its choices itself, so its text "sizes" is not looked up
  // although a tree of that name exists.
  m.objects[4].ob_head = m.objects[4].ob_tail = 5;  // (links need not be sound for this)
  rsrc_link_popups(m.trees, 3, 9);
  EXPECT_STREQ(m.teds[3].te_ptext, "sizes");
  // Compared by address: a link would have replaced the pointer.
  EXPECT_EQ(m.teds[3].te_pvalid, m.list_empty);
}

TEST_F(ModuleTest, IndexesOutOfRangeGiveNull) {
  SmallModule m;
  EXPECT_EQ(m.tree(3), nullptr);
  EXPECT_EQ(m.tree(-1), nullptr);
  // The index is checked before the fix-up, so a bad one leaves the module unregistered and its
  // coordinates in character units.
  EXPECT_EQ(m.module.trees, nullptr) << "a refused index fixes nothing";
  char one[] = "x";
  char *strings[] = {one};
  EXPECT_EQ(rsc_builtin_string(&m.module, 1, strings, 1), nullptr);
  EXPECT_EQ(rsc_builtin_string(&m.module, 0, strings, 1), one);
}

TEST_F(ModuleTest, ModulesRegisterOnceAndReleaseTheirBitmaps) {
  SmallModule m;
  char one[] = "x";
  char *strings[] = {one};
  uint8_t bits[2] = {1, 2};
  BITBLK free_image = {bits, 2, 1, 0, 0, 1};
  BITBLK *images[] = {&free_image};
  // Strings, trees and images are fetched through the same module. The first of these calls
  // registers it, and the later two must not add it again, or the walk of the list below would
  // count more than one.
  rsc_builtin_string(&m.module, 0, strings, 1);
  m.tree(0);
  EXPECT_EQ(rsc_builtin_image(&m.module, 0, images, 1), &free_image);
  int listed = 0;
  for (RSC_MODULE *r = rsc_module_list; r; r = r->next) listed += r == &m.module;
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(m.module.object_count, 9);
  EXPECT_EQ(fixes, 2) << "the tree image and the free image";
  rsc_modules_release();
  EXPECT_EQ(releases, 2);
  EXPECT_EQ(rsc_module_list, nullptr);
  // The cleared pointers make the next fetch register the module and convert its bitmaps again.
  EXPECT_EQ(m.module.trees, nullptr);
  EXPECT_EQ(m.module.strings, nullptr);
  // Already in pixels. The release resets the pointers but must not lead to a second conversion of
  // the coordinates.
  int16_t x = m.objects[1].ob_x;
  m.tree(0);
  EXPECT_EQ(m.objects[1].ob_x, x) << "a module used after its release keeps its layout";
  // Two conversions from before and one for the tree's image; the free image is not fetched again.
  EXPECT_EQ(fixes, 3) << "and converts its bitmaps again";
}

TEST_F(ModuleTest, ReleaseRunsFromTheExitList) {
  SmallModule m;
  m.tree(0);
  // The first fetch also put the release on the exit list, so no explicit rsc_modules_release is
  // needed at the end of a program.
  exit_list_run();
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(rsc_module_list, nullptr);
}

TEST_F(ModuleTest, AColourIconWhoseColourCannotBeMadeShowsItsMonochromeForm) {
  uint8_t plane[2] = {0, 0};
  // One row 16 pixels wide takes 2 bytes in each plane, so 4 planes take 8 bytes.
  uint8_t colour[8] = {};
  CICON low{4, colour, plane, nullptr, nullptr, nullptr};
  // The monochrome icon is the first member, so the same ob_spec pointer still serves when the
  // object becomes a G_ICON.
  CICONBLK cicon{{plane, plane, nullptr, 0, 0, 0, 0, 0, 16, 1, 0, 0, 0, 0}, &low};
  OBJECT tree[1] = {{-1, -1, -1, 0x0521, OF_LASTOB, 0, {.ciconblk = &cicon}, 0, 0, 2, 1}};
  OBJECT *trees[1] = {tree};
  // count_fix now refuses the bitmap of 4 planes but still accepts those of one plane.
  failing_planes = 4;
  rsrc_fix_trees(trees, 1, 1);
  // Only the low byte changes, from 0x21 to 0x1F; the extended type 0x05 in the high byte is kept.
  EXPECT_EQ(tree[0].ob_type, 0x051F) << "a G_ICON of the same extended type";
}

TEST(BuiltModules, MessagesHaveBothLanguagesButTheMarkedOnes) {
  ASSERT_EQ(MESSAGE_MODULE_STRINGS, 50);
  for (int n = 0; n < MESSAGE_MODULE_STRINGS; n++) {
    const char *text = message_module_string(n);
    ASSERT_NE(text, nullptr) << n;
    // The two languages are separated by '\n', so a message in one language has none.
    bool one_language = n == 31 || n == 32 || n == 38 || n == 42 || n == 48;
    EXPECT_EQ(std::strchr(text, '\n') == nullptr, one_language) << "message " << n << ": " << text;
  }
  EXPECT_EQ(message_module_string(50), nullptr);
  EXPECT_STREQ(message_module_string(MSG_NO_MORE_WINDOWS),
               "[3][No more windows available][[OK]\n[3][Keine weiteren Fenster|mehr verf\x81gbar][[OK]");
  // The expected text is split after \x94 because a hex escape takes in every hex digit that
  // follows, and the "ff" of the next letters would become part of it.
  EXPECT_STREQ(message_module_string(MSG_PRINTER_CANNOT_OPEN),
               "[1][The printer cannot|be opened.][[OK]\n[1][Der Drucker kann nicht|ge\x94"
               "ffnet werden.][[OK]");
  EXPECT_STREQ(message_module_string(MSG_NODE_NUMBER), "[0][Netzknotennummer unbekannt.|Eintragen als %d.][+|-|[OK]");
}

TEST(BuiltModules, TheAlertModuleHoldsTheTemplatesTheAlertsAreBuiltFrom) {
  OBJECT *box = alert_module_tree(ALERT_BOX);
  OBJECT *icons = alert_module_tree(ALERT_ICONS);
  ASSERT_NE(box, nullptr);
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(alert_module_tree(ALERT_MODULE_TREES), nullptr);
  EXPECT_EQ(box[ALERT_ROOT].ob_type, G_BOX);
  EXPECT_TRUE(box[ALERT_ROOT].ob_state & OS_OUTLINED);
  // The box is 64 by 14 cells. No screen is set here, so the default cell of 8 by 16 applies.
  EXPECT_EQ(box[ALERT_ROOT].ob_width, 64 * 8);
  EXPECT_EQ(box[ALERT_ROOT].ob_height, 14 * 16);
  EXPECT_EQ(box[AL_TITLE].ob_type, 0x1F00 | G_BUTTON);
  EXPECT_TRUE(box[AL_TITLE].ob_flags & OF_TOUCHEXIT);
  for (int line = AL_LINE_1; line <= AL_LINE_5; line++) EXPECT_EQ(box[line].ob_type, G_TEXT) << line;
  for (int button = AL_BUTTON_1; button <= AL_BUTTON_4; button++) {
    EXPECT_EQ(box[button].ob_type, 0x3C00 | G_BUTTON) << button;
    // Comparing the masked value demands both flags; testing it for non-zero would accept either
    // one.
    EXPECT_EQ(box[button].ob_flags & (OF_SELECTABLE | OF_EXIT), OF_SELECTABLE | OF_EXIT) << button;
  }
  EXPECT_TRUE(box[AL_BUTTON_4].ob_flags & OF_LASTOB);
  for (int icon = ALERT_ICON_1; icon <= ALERT_ICON_9; icon++) {
    EXPECT_EQ(icons[icon].ob_type, G_IMAGE) << icon;
    EXPECT_EQ(icons[icon].ob_spec.bitblk->bi_hl, 32) << icon;
  }
  EXPECT_STREQ(icons[ALERT_TITLES].ob_spec.free_string, "Tip:\nHinweis:");
  // The titles are consecutive objects, so an offset from ALERT_TITLES picks one of them.
  EXPECT_STREQ(icons[ALERT_TITLES + 9].ob_spec.free_string, "Delete/discard ?\nL\x94schen/Verwerfen ?");
  EXPECT_STREQ(alert_module_string(ALERT_NYI_RLE8),
               "[1][NYI: BMP RLE8 compression][ OK ]\n[1][Nicht eingebaut: BMP mit|RLE8-Kompression][ OK ]");
}

}  // namespace
