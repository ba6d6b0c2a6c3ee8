// The desktop's model: its tree from the template and its growth, icons of its own kinds and
// of the editor's through the hooks, removal and renumbering, the object-number limit of the
// selection, hit tests and the window callbacks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gem/desktop/modules/desk_module.h"
#include "gem/objects/edit_text.h"
#include "gem/window/win_close.h"
#include "gem/window/win_rect.h"
#include "gem_desktop/desk_fixture.h"
#include "resource/spec.h"
#include "support/mem.h"

namespace {

// The fixture adds nothing of its own: a test makes the desktop with open_desktop or desk_create.
// The counters and lists that the hooks below write are file-level and outlive a test, so a test
// that reads them clears them first.
class Desktop : public DesktopTest {};

// The editor's create hook: a G_BOX of 10 by 10 for every kind it knows; it keeps the kind's
// first extra argument as the payload.
int created = 0;
// The return value is the object's type, and 0 refuses the icon. The object already has its place
// in desk.tree when the hook runs, so the hook only fills in the size. The extra argument is read
// as a void pointer, so callers must pass a pointer; a nullptr passed through the variable
// arguments arrives as one.
int create_box(int object, DESK_GROUP *group, int kind, va_list *args) {
  created++;
  // The call is counted before the refusal, so a refused kind still raises created.
  if (kind == 999) return 0;
  group->payload = va_arg(*args, void *);
  desk.tree[object].ob_width = desk.tree[object].ob_height = 10;
  return G_BOX;
}
std::vector<DESK_GROUP *> destroyed;
// Nonzero makes destroy_group refuse unless it is forced. The value survives the test, so whoever
// sets it puts it back to 0.
int destroy_kept = 0;
// The hook itself takes the object out of the tree, by passing on the result of desk_renumber;
// returning 0 leaves the group where it is. Each call is recorded, refused ones too.
int destroy_group(DESK_GROUP *group, int force) {
  destroyed.push_back(group);
  if (destroy_kept && !force) return 0;
  return desk_renumber(group->first);
}

// The template fills objects 0 to 34, so the first icon is object 35. Another 65 printers fill the
// 100 places exactly; the next one makes the tree grow to 130.
TEST_F(Desktop, TheTreeComesFromTheTemplateAndGrowsInStepsOf30) {
  open_desktop();
  ASSERT_NE(desk.tree, nullptr);
  EXPECT_EQ(desk.count, 35) << "the built-in template";
  EXPECT_EQ(desk.capacity, 100);
  EXPECT_EQ(desk.tree[0].ob_width, 1024) << "object 0 covers the screen";
  EXPECT_EQ(desk.tree[0].ob_height, 768);
  EXPECT_EQ(win_find_desktop()->tool_tree, desk.tree);
  EXPECT_EQ(win_find_desktop()->tool_place, 3);
  while (desk.count < 100) ASSERT_NE(add_printer(0, 0), nullptr);
  EXPECT_EQ(desk.capacity, 100);
  ASSERT_NE(add_printer(0, 0), nullptr) << "the hundred-and-first object";
  EXPECT_EQ(desk.capacity, 130);
  EXPECT_EQ(desk.count, 101);
  // Growth may move the array, so the window record has to be given the new address along with
  // desk.tree.
  EXPECT_EQ(win_find_desktop()->tool_tree, desk.tree) << "the grown tree is the record's";
  EXPECT_EQ(obj_count(desk.tree, 0), 101);
  // The end mark has to move on to the new last object, since a walk over the tree would otherwise
  // stop at object 99.
  EXPECT_TRUE(desk.tree[100].ob_flags & OF_LASTOB);
  EXPECT_FALSE(desk.tree[99].ob_flags & OF_LASTOB);
}

// A template of 120 objects: a root with 119 boxes.
std::vector<OBJECT> big_template;
// The root's children are 1 to 119. Each box links to the next one, and the last links back to its
// parent, object 0; -1 as head and tail means no children.
void big_template_hook(WINDOW_RECORD *) {
  big_template.assign(120, OBJECT{});
  big_template[0] = {-1, 1, 119, G_BOX, 0, 0, {0}, 0, 0, 640, 400};
  for (int i = 1; i < 120; i++)
    big_template[i] = {static_cast<int16_t>(i == 119 ? 0 : i + 1), -1, -1, G_BOX, 0, 0, {0}, 0, 0, 8, 8};
  big_template[119].ob_flags = OF_LASTOB;
  // The template is borrowed from the file-level vector, which therefore must not be resized while
  // the desktop uses it.
  desk.template_tree = big_template.data();
}

// 120 objects do not fit the usual 100 places, so the capacity is 120 + 50 = 170, where the
// built-in 35 objects get 100.
TEST_F(Desktop, ALargeTemplateGets50ObjectsMore) {
  desk_set_close_hooks(big_template_hook, nullptr);
  ASSERT_TRUE(desk_create());
  EXPECT_EQ(desk.count, 120);
  EXPECT_EQ(desk.capacity, 170);
}

// Creating the desktop succeeds even so: the record exists with an empty document, and adding an
// icon fails with null rather than touching a missing tree.
TEST_F(Desktop, WithoutAnInitHookNoTreeIsBuilt) {
  desk_set_close_hooks(nullptr, nullptr);
  ASSERT_TRUE(desk_create());
  EXPECT_EQ(desk.tree, nullptr);
  EXPECT_EQ(desk.template_tree, nullptr);
  EXPECT_EQ(win_find_desktop()->doc_w, 0);
  EXPECT_EQ(add_printer(0, 0), nullptr) << "no tree, no icons";
}

TEST_F(Desktop, DrivesGetTheirRootAndLetter) {
  open_desktop();
  struct Case {
    const char *path;
    const char *kept;
    int letter;
  };
  const Case cases[] = {
      {"C", "C:\\", 'C'},
      {"d ", "d:\\", 'D'},
      {"e:\\data", "e:\\data", 'E'},
      {"/", "/", 0},
      {"/media/usb", "/media/usb", 0},
  };
  for (const Case &c : cases) {
    DESK_GROUP *group = add_drive(16, 16, c.path);
    ASSERT_NE(group, nullptr) << c.path;
    EXPECT_STREQ(static_cast<char *>(group->payload), c.kept) << c.path;
    const ICONBLK *icon = desk.tree[group->first].ob_spec.iconblk;
    // Only the low byte of ib_char is the character; the bits above it hold other icon data and
    // are masked off.
    EXPECT_EQ(icon->ib_char & 0xFF, c.letter) << c.path;
    // The icon block and the label live in the group's own block, so one icon's letter or text can
    // change without touching another's.
    EXPECT_EQ(icon, &group->block->icon);
    EXPECT_EQ(icon->ib_ptext, group->block->text);
    EXPECT_EQ(desk.tree[group->first].ob_type, G_ICON);
    EXPECT_EQ(desk.tree[group->first].ob_width, desk.icon_tree[DESK_ICON_DRIVE].ob_width);
  }
}

TEST_F(Desktop, LabelsAreTheInterfaceLanguageCutTo13) {
  open_desktop();
  DESK_GROUP *group = desk_add_icon(0, DESK_PRINTER, 0, 0, "A printer with a long name\nDrucker");
  ASSERT_NE(group, nullptr);
  EXPECT_STREQ(group->block->text, "A printer wit");
  ui_set_language_hook([] { return 1; });
  // The language is asked for when the icon is made: 1 picks the part after the newline. The hook
  // can go before the label is checked, because the text is already stored in the group.
  group = add_trash(0, 0);
  ui_set_language_hook(nullptr);
  EXPECT_STREQ(group->block->text, "Papierkorb");
}

// The three icons are objects 35, 36 and 37, which makes 38 in all. The printer goes without
// force; the drive goes only with it, and the trash can then drops from 36 to 35.
TEST_F(Desktop, DrivesAndTheTrashNeedForceThePrinterDoesNot) {
  open_desktop();
  DESK_GROUP *drive = add_drive(0, 0, "C");
  DESK_GROUP *trash = add_trash(80, 0);
  DESK_GROUP *printer = add_printer(160, 0);
  EXPECT_EQ(desk_remove_icon(drive, 0, 0), 0);
  EXPECT_EQ(desk_remove_icon(trash, 0, 0), 0);
  EXPECT_EQ(desk.count, 38) << "both kept";
  EXPECT_EQ(desk_remove_icon(printer, 0, 0), 1);
  EXPECT_EQ(desk.count, 37);
  EXPECT_EQ(desk_remove_icon(drive, 1, 0), 1);
  EXPECT_EQ(desk_find_group(35), trash) << "the trash can moved down to the drive's number";
  EXPECT_EQ(desk_remove_icon(nullptr, 1, 0), 0);
}

TEST_F(Desktop, RemovingAGroupRenumbersTheGroupsAfterIt) {
  destroyed.clear();
  open_desktop();
  desk_set_hooks(create_box, destroy_group, nullptr, nullptr, nullptr);
  std::vector<DESK_GROUP *> groups;
  for (int i = 0; i < 10; i++) groups.push_back(desk_add_icon(0, DESK_DOCUMENT, 10 * i, 0, nullptr));
  // Ten one-object groups take 35 to 44, so group 5 is object 40.
  ASSERT_EQ(groups[5]->first, 40);
  EXPECT_EQ(desk_remove_icon(groups[5], 0, 0), 1);
  EXPECT_EQ(destroyed, std::vector<DESK_GROUP *>{groups[5]});
  for (int i = 0; i < 5; i++) EXPECT_EQ(groups[i]->first, 35 + i) << "before it";
  // Group 6 was object 41 and is now 40, and so on up to group 9, from 44 to 43. The end is one
  // past the group's last object. Group 5 is left out of both loops because it has been removed.
  for (int i = 6; i < 10; i++) {
    EXPECT_EQ(groups[i]->first, 34 + i) << "from 40 on, one lower";
    EXPECT_EQ(groups[i]->end, 35 + i);
    EXPECT_EQ(desk.tree[groups[i]->first].ob_x, 10 * i) << "the objects moved with them";
  }
  EXPECT_EQ(desk.count, 44);

  // The selection follows the renumbered objects.
  desk_select_icon(groups[1]->first, 1, 0);
  desk_select_icon(groups[8]->first, 1, 0);
  desk_remove_icon(groups[6], 0, 0);
  EXPECT_TRUE(bset_test(&win_selection, groups[1]->first));
  EXPECT_TRUE(bset_test(&win_selection, groups[8]->first)) << "now object " << groups[8]->first;
  EXPECT_EQ(bset_count(&win_selection), 2);
  EXPECT_TRUE(desk.tree[groups[8]->first].ob_state & OS_SELECTED);
  destroy_kept = 1;
  EXPECT_EQ(desk_remove_icon(groups[0], 0, 0), 0) << "the hook keeps it";
  EXPECT_EQ(desk_find_group(35), groups[0]);
  destroy_kept = 0;
}

TEST_F(Desktop, TheEditorsKindsGoThroughTheCreateHook) {
  open_desktop();
  EXPECT_EQ(desk_add_icon(0, DESK_DOCUMENT, 0, 0, nullptr), nullptr) << "no hook, no icon";
  desk_set_hooks(create_box, destroy_group, nullptr, nullptr, nullptr);
  created = 0;
  int payload = 7;
  DESK_GROUP *group = desk_add_icon(0, DESK_PICTURE, 5, 6, &payload);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->payload, &payload) << "the hook got the extra arguments";
  EXPECT_EQ(desk.tree[group->first].ob_type, G_BOX);
  EXPECT_EQ(desk.tree[group->first].ob_x, 5);
  // create_box sets neither flags nor position, so these come from desk_add_icon.
  EXPECT_EQ(desk.tree[group->first].ob_flags & OF_SELECTABLE, OF_SELECTABLE);
  int count = desk.count;
  EXPECT_EQ(desk_add_icon(0, 999, 0, 0, nullptr), nullptr) << "the hook refuses";
  // A refusal must give back the place reserved for the object, or the tree would end in an empty
  // one.
  EXPECT_EQ(desk.count, count);
  EXPECT_EQ(created, 2);
}

TEST_F(Desktop, NoIconGetsAnObjectNumberAbove1023) {
  open_desktop();
  while (desk.count <= DESK_MAX_OBJECT) ASSERT_NE(add_printer(0, 0), nullptr) << desk.count;
  EXPECT_EQ(desk.count, 1024) << "the last icon is object 1023";
  EXPECT_EQ(add_printer(0, 0), nullptr);
  EXPECT_EQ(desk.count, 1024);
  EXPECT_EQ(desk_find_group(1023)->first, 1023);
}

TEST_F(Desktop, HitsCountOnTheImageAndTheLabelOnly) {
  ICONBLK icon = {};
  icon.ib_xicon = 20;
  icon.ib_yicon = 0;
  icon.ib_wicon = 32;
  icon.ib_hicon = 32;
  icon.ib_xtext = 0;
  icon.ib_ytext = 32;
  icon.ib_wtext = 72;
  icon.ib_htext = 8;
  // The picture covers x 120 to 151 and y 50 to 81, the label x 100 to 171 and y 82 to 89. The
  // right and lower bounds are exclusive: 151 hits, 152 misses. The point 119, 60 lies inside the
  // object but beside the picture, so it misses.
  GRECT object = {100, 50, 72, 40};
  struct Case {
    int x, y, hit;
  };
  const Case cases[] = {{120, 50, 1}, {151, 81, 1}, {152, 60, 0}, {119, 60, 0}, {100, 82, 1},
                        {171, 89, 1}, {172, 85, 0}, {100, 90, 0}, {99, 85, 0}};
  for (const Case &c : cases) EXPECT_EQ(desk_hit_icon(c.x, c.y, &icon, &object), c.hit) << c.x << "," << c.y;
}

// An empty rectangle, width 0, is the answer both without a desktop and for object -1. Otherwise
// the icon's place goes through the same conversion as win_to_screen.
TEST_F(Desktop, IconRectanglesAreOnTheScreenWhileTheDesktopIsOpen) {
  GRECT rect;
  EXPECT_EQ(desk_icon_rect(35, &rect)->g_w, 0) << "no desktop";
  WINDOW_RECORD *desktop = open_desktop();
  DESK_GROUP *group = add_printer(100, 40);
  desk_icon_rect(group->first, &rect);
  int16_t x, y;
  win_to_screen(desktop->ws, 100, 40, &x, &y, 1);
  EXPECT_EQ(rect.g_x, x);
  EXPECT_EQ(rect.g_y, y);
  EXPECT_EQ(rect.g_w, 72);
  EXPECT_EQ(desk_icon_rect(-1, &rect)->g_w, 0);
}

TEST_F(Desktop, WindowCallbacksAnswerAsTheDesktop) {
  WINDOW_RECORD *desktop = open_desktop();
  WINDOW_RECORD *other = win_create(WC_NAME, 0);
  const WIN_SLOTS &cb = desktop->callbacks;
  DESK_GROUP *printer = add_printer(0, 0);
  EXPECT_EQ(cb.wc_drop(desktop, printer->first, desktop, 0), -1) << "from the desktop itself";
  EXPECT_EQ(cb.wc_drop(other, 3, desktop, -1), -5) << "from another window";
  EXPECT_EQ(cb.wc_drop(other, 3, desktop, DESK_MEMORY), 0) << "onto an object that takes nothing";
  EXPECT_EQ(cb.wc_drop(other, 3, desktop, printer->first), -5);
  EXPECT_EQ(cb.wc_closed(desktop, 0), 1);
  EXPECT_EQ(cb.wc_close_query(desktop, 0), 1) << "behind the windows it never refuses";
  win_layer.desktop_mode = 100;
  EXPECT_EQ(cb.wc_close_query(desktop, 0), 0) << "the only open window, in a window of its own";
  EXPECT_EQ(cb.wc_close_query(desktop, 1), 1);
  // The left edge is rounded down to a multiple of 8, from 13 to 8, and 2000 by 2000 is cut to the
  // screen's size.
  GRECT size = {13, 0, 2000, 2000};
  cb.wc_size_adjust(desktop, &size, 3);
  EXPECT_EQ(size.g_x, 8);
  EXPECT_EQ(size.g_w, 1024);
  EXPECT_EQ(size.g_h, 768);
  win_layer.desktop_mode = 0;
  size = {13, 0, 200, 200};
  cb.wc_size_adjust(desktop, &size, 3);
  EXPECT_EQ(size.g_x, 0) << "behind the windows it is the screen";
  EXPECT_EQ(size.g_w, 1024);
  EXPECT_EQ(cb.wc_tools(desktop), 1);
}

std::vector<WINDOW_RECORD *> inits;
int ends = 0;
void note_init(WINDOW_RECORD *record) { inits.push_back(record); }
void note_end(void) { ends++; }

// The create_box icon's hook returns 0 even when forced, so desk_destroy cannot rely on the hooks
// to empty the list. The record outlives the tree and must lose its pointer to it.
TEST_F(Desktop, TeardownRemovesEveryIconEvenWhenAHookKeepsIt) {
  inits.clear();
  ends = 0;
  desk_set_close_hooks(note_init, note_end);
  WINDOW_RECORD *desktop = open_desktop();
  EXPECT_EQ(inits.size(), 2u) << "created, then opened";
  desk_set_hooks(
      create_box, [](DESK_GROUP *, int) { return 0; }, nullptr, nullptr, nullptr);
  desk_add_icon(0, DESK_DOCUMENT, 0, 0, nullptr);
  add_printer(0, 0);
  desk_destroy();
  EXPECT_EQ(desk.groups, nullptr);
  EXPECT_EQ(desk.tree, nullptr);
  EXPECT_EQ(desktop->tool_tree, nullptr);
  EXPECT_EQ(ends, 1);
}

TEST_F(Desktop, TheFillGoesIntoTheBackgroundBox) {
  open_desktop();
  EXPECT_EQ(desk.fill_pattern, 7) << "more than 2 colours";
  EXPECT_EQ(desk.fill_colour, 3);
  // The low seven bits hold the colour in bits 0 to 3 and the pattern in bits 4 to 6, here 112 + 3
  // = 115. The bits above keep the template's border and text settings.
  EXPECT_EQ(desk.tree[0].ob_spec.index & 0x7F, 7 * 16 + 3);
  EXPECT_EQ(desk.tree[0].ob_spec.index & ~0x7F, desk.template_tree[0].ob_spec.index & ~0x7F);
}

// The memory box shows the free memory in kilobytes; the 2097151 of the largest amount do not
// fit the field's six places, which show the most they hold rather than a number cut short.
TEST_F(Desktop, TheMemoryBoxShowsTheFreeKilobytes) {
  open_desktop();
  ASSERT_GT(desk.count, DESK_MEMORY_FREE);
  const TEDINFO *ted = desk.tree[DESK_MEMORY_FREE].ob_spec.tedinfo;
  // With null as the first argument the result is a new string, which the caller frees with
  // mem_free.
  char *shown = edit_format_text(nullptr, ted->te_ptmplt, ted->te_tmplen, ted->te_ptext, ted->te_txtlen, ted->te_pvalid,
                                 0, ' ', 0);
  ASSERT_NE(shown, nullptr);
  EXPECT_STREQ(shown, "MEM:999999 KB");
  mem_free(shown);
}

}  // namespace

namespace {

TEST_F(Desktop, TheIconifyObjectIsACopyAndNullClearsIt) {
  // The 0x1234 is only a marker to compare, not a usable icon pointer.
  const OBJECT picture = {-1, -1, -1, G_ICON, 0, 0, {0x1234}, 0, 0, 48, 40};
  desk_set_params(&picture);  // no desktop record yet: nothing happens
  open_desktop();
  WINDOW_RECORD *desktop = win_find_desktop();
  ASSERT_NE(desktop, nullptr);
  EXPECT_EQ(desktop->iconify.ob_spec.index, 0) << "set before the desktop existed";
  OBJECT changing = picture;
  desk_set_params(&changing);
  changing.ob_width = 1;
  EXPECT_EQ(desktop->iconify.ob_type, G_ICON);
  EXPECT_EQ(desktop->iconify.ob_spec.index, 0x1234);
  EXPECT_EQ(desktop->iconify.ob_width, 48) << "a copy, not the caller's object";
  desk_set_params(nullptr);
  EXPECT_EQ(desktop->iconify.ob_spec.index, 0);
  EXPECT_EQ(desktop->iconify.ob_type, 0);
}

}  // namespace
