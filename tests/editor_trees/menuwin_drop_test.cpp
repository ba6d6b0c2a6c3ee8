// Changing menus in the menu editor window: new titles and entries from the palette, titles
// reordered with their boxes (never before the first place), drops into another menu window
// (both laid out, the target's keys checked), the balloon of drops outside the menu, titles
// that become entries in a box, and deletion with what it may not delete.
#include "editor/trees/menuwin_drop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/app/desk_icons.h"
#include "editor/core/safety.h"
#include "editor/trees/menuwin_input.h"
#include "editor/trees/modules/treewin_module.h"
#include "gem/desktop/desk.h"
#include "gem/objects/alert.h"
#include "gem/window/win_close.h"
#include "gem/window/win_rect.h"
#include "menuwin_fixture.h"
#include "platform/keys.h"
#include "platform/testkit/scripted_providers.h"
#include "platform/window_pos.h"

namespace {

class MenuwinDrop : public MenuwinTest {
 protected:
  // The corner of a node in the window (work coordinates), and a point inside it.
  static void corner(WINDOW_RECORD *window, const OBJ_NODE *node, int *x, int *y, int dx = 0, int dy = 0) {
    ed_obj_screen_pos(window, node, x, y);
    *x += dx;
    *y += dy;
  }
  // Presses the mouse on node and lets it go at the screen point `to`.
  static void drag_to(WINDOW_RECORD *window, OBJ_NODE *node, PF_POINT to) {
    PF_POINT from = node_point(window, node, 6, 6);
    kit_later([to] { kit_move(to.x, to.y); });
    kit_later([to] { kit_button_up(PF_BUTTON_LEFT, to.x, to.y); });
    kit_advance(1000);
    kit_button_down(PF_BUTTON_LEFT, from.x, from.y);
    kit_dispatch_pending();
    kit_dispatch_pending();
  }
  // Drops node at the place of `at` (its corner and a point two pixels inside).
  static int drop_on(WINDOW_RECORD *target, WINDOW_RECORD *source, OBJ_NODE *node, const OBJ_NODE *at, int copy) {
    int x, y;
    corner(target, at, &x, &y);
    return menuwin_drop(target, source, node, x, y, x + 2, y + 2, x + 2, y + 2, copy);
  }
};

// Titles keep their boxes: one dropped on another goes behind it with its box, and the first
// place can never be taken (a title dropped on the first goes behind it).
TEST_F(MenuwinDrop, ATitleDroppedOnATitleMovesWithItsBoxBehindIt) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  OBJ_NODE *desk = title(entry, 0), *file = title(entry, 1), *edit = title(entry, 2);
  OBJ_NODE *desk_box = box(entry, 0), *file_box = box(entry, 1), *edit_box = box(entry, 2);
  EXPECT_EQ(drop_on(window, window, desk, file, 0), 1);
  EXPECT_EQ(title_texts(entry), "File;Desk;Edit;");
  EXPECT_EQ(box(entry, 0), file_box);
  EXPECT_EQ(box(entry, 1), desk_box) << "the box went with its title";
  EXPECT_EQ(desk_box->ob_x, desk->ob_x + shape_of(entry).title_line->ob_x) << "laid out under its title";
  EXPECT_EQ(entry->doc->modified, 1);

  EXPECT_EQ(drop_on(window, window, edit, title(entry, 0), 0), 1);
  EXPECT_EQ(title_texts(entry), "File;Edit;Desk;") << "behind the first, never before it";
  EXPECT_EQ(box(entry, 1), edit_box);
  EXPECT_EQ(drop_on(window, window, file, title(entry, 2), 0), 1);
  EXPECT_EQ(title_texts(entry), "Edit;Desk;File;") << "the first behind the last is the last";
  EXPECT_EQ(box(entry, 2), file_box);
  win_close(window, 1);
}

// The same with the mouse: the press on a title drags its outline, the release on another
// title drops it there; with Shift held it is a copy, with its box.
TEST_F(MenuwinDrop, ATitleDraggedWithTheMouseMovesOrWithShiftCopies) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  auto drag = [&](OBJ_NODE *from, OBJ_NODE *to) { drag_to(window, from, node_point(window, to, 6, 6)); };
  drag(title(entry, 0), title(entry, 2));
  EXPECT_EQ(title_texts(entry), "File;Edit;Desk;");
  EXPECT_EQ(kit_script_left(), 0u);
  kit_key_down(PF_VK_SHIFT);
  drag(title(entry, 0), title(entry, 1));
  kit_key_up(PF_VK_SHIFT);
  EXPECT_EQ(title_texts(entry), "File;Edit;File;Desk;") << "a copy behind Edit";
  EXPECT_EQ(children(box(entry, 2)).size(), children(box(entry, 0)).size()) << "with a copy of its box";
  EXPECT_NE(box(entry, 2), box(entry, 0));
  win_close(window, 1);
}

// On free desktop space a dragged object parks as a copy and the menu keeps it; a parked object
// dropped on a menu window goes into the menu as a copy and stays parked; on the trash can a
// dragged object is deleted.
TEST_F(MenuwinDrop, TheDesktopParksCopiesAndTheTrashCanDeletes) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  // The window in the desktop's upper left, the desktop's free space and the trash can beside it.
  pf_move_window(window->ws->window, 0, 0, 450, 350, 1);
  kit_dispatch_pending();
  DESK_GROUP *trash = add_trash(600, 400);
  ASSERT_NE(trash, nullptr);
  menuwin_open_title(window, title(entry, 2));
  PF_POINT free_space = screen_point(desktop, 600, 150);
  int16_t wx = 0, wy = 0;
  ASSERT_EQ(win_find(free_space.x, free_space.y, &wx, &wy), desktop);
  OBJ_NODE *cut = item(entry, 2, 0);
  drag_to(window, cut, free_space);
  DESK_GROUP *parked = nullptr;
  for (DESK_GROUP *g = desk.groups; g && !parked; g = g->next == desk.groups ? nullptr : g->next)
    if (g->kind == DESK_PARKED) parked = g;
  ASSERT_NE(parked, nullptr) << "a copy parked";
  EXPECT_NE(parked->payload, cut);
  EXPECT_EQ(item(entry, 2, 0), cut) << "the menu keeps the object";

  // The parked copy dropped on Copy, the second entry, goes behind it as a copy.
  menuwin_open_title(window, title(entry, 2));
  OBJ_NODE *copy = item(entry, 2, 1);
  int x, y;
  corner(window, copy, &x, &y);
  PF_POINT mouse = work_point(window, x + 4, y + 4);
  EXPECT_EQ(desk_drop_on_window_hook(window, parked, x, y, mouse.x, mouse.y, mouse.x, mouse.y), 1);
  ASSERT_EQ(children(box(entry, 2)).size(), 3u);
  EXPECT_EQ(text(item(entry, 2, 2)).substr(0, 5), "  Cut");
  EXPECT_NE(item(entry, 2, 2), parked->payload) << "the icon keeps its object";

  // The trash can deletes.
  GRECT trash_rect;
  desk_icon_rect(trash->first, &trash_rect);
  PF_POINT on_trash = screen_point(desktop, trash_rect.g_x + trash_rect.g_w / 2, trash_rect.g_y + 8);
  drag_to(window, item(entry, 2, 2), on_trash);
  EXPECT_EQ(children(box(entry, 2)).size(), 2u) << "deleted on the trash can";
  win_close(window, 1);
}

TEST_F(MenuwinDrop, AnEntryMovesBehindTheEntryItIsDroppedOn) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  menuwin_open_title(window, title(entry, 2));
  OBJ_NODE *cut = item(entry, 2, 0), *copy = item(entry, 2, 1);
  EXPECT_EQ(drop_on(window, window, cut, copy, 0), 1);
  EXPECT_EQ(item(entry, 2, 0), copy);
  EXPECT_EQ(item(entry, 2, 1), cut);
  EXPECT_EQ(cut->ob_y, 16) << "laid out in its new place";
  win_close(window, 1);
}

// A title of the palette goes into the title line with a new empty box, which opens; an entry
// of the palette goes into the open box; a title dropped into a box is an entry.
TEST_F(MenuwinDrop, NewTitlesGetABoxOfTheirOwnAndTitlesInABoxAreEntries) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  OBJ_NODE *palette_title = menuwin_new_object(menuwin_palette(), 3, 1);
  ASSERT_NE(palette_title, nullptr);
  EXPECT_EQ(drop_on(window, nullptr, palette_title, title(entry, 2), 1), 1);
  ASSERT_EQ(children(shape_of(entry).title_line).size(), 4u);
  OBJ_NODE *added = title(entry, 3), *added_box = box(entry, 3);
  EXPECT_NE(added, palette_title) << "a copy";
  EXPECT_EQ(text(added), "Title") << "in the language of the interface";
  EXPECT_EQ(added_box->spec.index, 0x00FF1100);
  EXPECT_EQ(added_box->ob_width, 8 * 8);
  EXPECT_EQ(added_box->ob_height, 16);
  EXPECT_EQ(added_box->child, nullptr);
  EXPECT_EQ(menuwin_opened(entry).title, added) << "the new title opens";
  EXPECT_EQ(menuwin_opened(entry).box, added_box);

  // Into the open box at its corner: the end of the box.
  OBJ_NODE *palette_entry = menuwin_new_object(menuwin_palette(), 1, 1);
  int x, y;
  corner(window, added_box, &x, &y, 2, 2);
  EXPECT_EQ(menuwin_drop(window, nullptr, palette_title, x, y, x, y, x, y, 1), 1);
  ASSERT_NE(added_box->child, nullptr);
  EXPECT_EQ(added_box->child->type, G_STRING) << "a title in a box is an entry";
  EXPECT_EQ(text(added_box->child), "  Title");
  EXPECT_EQ(menuwin_drop(window, nullptr, palette_entry, x, y, x, y, x, y, 1), 1);
  EXPECT_EQ(children(added_box).size(), 2u);
  EXPECT_EQ(text(children(added_box)[1]), "  Entry") << "a corner on the first entry drops the node at the end";
  obj_tree_free(palette_title);
  obj_tree_free(palette_entry);
  win_close(window, 1);
}

TEST_F(MenuwinDrop, NewObjectsSpeakTheInterfacesLanguage) {
  UI_LANGUAGE_FN previous = ui_set_language_hook([] { return 1; });
  OBJ_NODE *entry = menuwin_new_object(menuwin_palette(), 1, 1);
  OBJ_NODE *line = menuwin_new_object(menuwin_palette(), 2, 1);
  ui_set_language_hook(previous);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(text(entry), "Eintrag");
  EXPECT_EQ(text(line), "-----------");
  EXPECT_TRUE(line->ob_state & OS_DISABLED);
  obj_tree_free(entry);
  obj_tree_free(line);
}

// The letters E, D and T start a new entry, separator line or title whose outline follows the
// mouse until a click puts it there: the entry and the line behind the entry clicked in the open
// box, the title on the bar; with Shift, Ctrl or Alt the letters insert nothing.
TEST_F(MenuwinDrop, ThePaletteLettersMakeTheirObjectsWhereTheClickPutsThem) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  menuwin_open_title(window, title(entry, 2));
  struct Case {
    uint16_t key;
    const char *made;  // the text of the new object behind Cut, or the new title
    bool title;
  };
  for (const Case &c :
       {Case{0x1265, "  Entry", false}, Case{0x2064, "---------", false}, Case{0x1474, "Title", true}}) {
    SCOPED_TRACE(c.made);
    OBJ_NODE *edit = title(entry, 2), *cut = item(entry, 2, 0);
    // The outline is centred on the mouse: a point that puts its corner on Cut's line.
    PF_POINT to = c.title ? node_point(window, edit, edit->ob_width + 20, 4) : node_point(window, cut, 50, 10);
    kit_later([&] { kit_move(to.x, to.y); });
    kit_later([&] { kit_click(PF_BUTTON_LEFT, to.x, to.y); });
    EXPECT_EQ(key(window, c.key), 1);
    kit_dispatch_pending();
    if (c.title) {
      EXPECT_EQ(title_texts(entry), "Desk;File;Edit;Title;");
      EXPECT_EQ(menuwin_opened(entry).title, title(entry, 3));
    } else {
      OBJ_NODE *made = item(entry, 2, 1);
      EXPECT_EQ(text(made).substr(0, std::strlen(c.made)), c.made);
      EXPECT_EQ((made->ob_state & OS_DISABLED) != 0, c.key == 0x2064) << "the line is disabled";
    }
  }
  size_t objects = children(box(entry, 2)).size();
  for (int shift : {EVT_SHIFT, EVT_CTRL, EVT_ALT}) EXPECT_EQ(key(window, 0x1265, shift), 0) << shift;
  EXPECT_EQ(children(box(entry, 2)).size(), objects);
  win_close(window, 1);
}

// A move into another menu window takes the object out of its menu, lays both menus out and
// checks the keys of the menu it came into.
TEST_F(MenuwinDrop, ADropIntoAnotherMenuWindowLaysOutBothAndChecksTheKeysThere) {
  RSC_DOC *doc = nullptr, *other = nullptr;
  RSC_ENTRY *first = menu_entry(&doc);
  make_doc(LOOK_OWN, &other);
  RSC_ENTRY *second = add_menu(other, "SECOND");
  WINDOW_RECORD *source = open_menu(first);
  WINDOW_RECORD *target = open_menu(second);
  menuwin_open_title(source, title(first, 1));
  menuwin_open_title(target, title(second, 2));
  OBJ_NODE *open = item(first, 1, 0);
  int file_height = box(first, 1)->ob_height;
  alerts().clear();
  EXPECT_EQ(drop_on(target, source, open, item(second, 2, 1), 0), 1);
  EXPECT_EQ(children(box(first, 1)).size(), 2u + 8u) << "gone from its menu";
  EXPECT_EQ(box(first, 1)->ob_height, file_height - 16) << "which is laid out again";
  EXPECT_EQ(menuwin_opened(first).title, nullptr) << "and closed";
  EXPECT_EQ(item(second, 2, 2), open) << "behind the entry it was dropped on";
  EXPECT_EQ(open->owner, second);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].find("[1][Possible duplicate key:|^O|"), 0u) << alerts()[0];
  EXPECT_EQ(open->name[0], 0) << "a name the other document uses is cleared";
  EXPECT_EQ(doc->modified, 1);
  EXPECT_EQ(other->modified, 1);
  win_close(target, 1);
  win_close(source, 1);
}

TEST_F(MenuwinDrop, DropsOutsideTheMenuAndEntriesOnTheTitleLineGetTheBalloon) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  OBJ_NODE *cut = item(entry, 2, 0);
  std::string shown =
      balloons_of([&] { EXPECT_EQ(menuwin_drop(window, window, cut, 500, 300, 502, 302, 0, 0, 1), 1); });
  EXPECT_EQ(shown, "You will have to put|menu objects into|the title line or|into the drop down menu\n");
  shown = balloons_of([&] { EXPECT_EQ(drop_on(window, window, cut, title(entry, 1), 1), 1); });
  EXPECT_EQ(shown, "You will have to put|menu objects into|the title line or|into the drop down menu\n");
  EXPECT_EQ(children(box(entry, 2)).size(), 2u) << "nothing changed";
  EXPECT_EQ(entry->doc->modified, 0);
  win_close(window, 1);
}

TEST_F(MenuwinDrop, ProtectedModeRefusesMoves) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  settings.safety = PROTECTION_PROTECTED;
  std::string refused;
  SAFETY_REFUSAL_FN previous = safety_set_refusal_hook([](const char *) {});
  EXPECT_EQ(drop_on(window, window, title(entry, 0), title(entry, 1), 0), 0);
  EXPECT_EQ(title_texts(entry), "Desk;File;Edit;");
  safety_set_refusal_hook(previous);
  win_close(window, 1);
}

// A title goes with its box, and closes when it was open; the bar, the title line, the area
// and the boxes themselves cannot be deleted.
TEST_F(MenuwinDrop, DeletingTheOpenTitleClosesItAndTheMenusFrameBeeps) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  MENU_SHAPE shape = shape_of(entry);
  for (OBJ_NODE *frame : {shape.bar, shape.title_line, shape.area, box(entry, 1)}) {
    size_t beeps = pf_script_record().beeps.size();
    EXPECT_EQ(menuwin_delete(entry, frame), 0);
    EXPECT_EQ(pf_script_record().beeps.size(), beeps + 1) << "a beep";
  }
  EXPECT_EQ(entry->doc->modified, 0) << "nothing deleted";
  menuwin_open_title(window, title(entry, 1));
  EXPECT_EQ(menuwin_delete(entry, title(entry, 1)), 1);
  EXPECT_EQ(title_texts(entry), "Desk;Edit;");
  EXPECT_EQ(children(shape.area).size(), 2u) << "its box went with it";
  EXPECT_EQ(menuwin_opened(entry).title, nullptr) << "the open box is closed";
  EXPECT_EQ(title(entry, 1)->ob_x, title(entry, 0)->ob_width) << "the titles laid out again";
  EXPECT_EQ(entry->doc->modified, 1);

  menuwin_open_title(window, title(entry, 1));
  EXPECT_EQ(menuwin_delete(entry, item(entry, 1, 0)), 1);
  EXPECT_EQ(children(box(entry, 1)).size(), 1u);
  EXPECT_EQ(menuwin_opened(entry).title, title(entry, 1)) << "an entry's deletion keeps the box open";

  // The popup "Functions" of a right click deletes as the menu window deletes: the title with
  // its box.
  OBJECT *popup = treewin_module_tree(TREEWIN_FUNCTIONS);
  kit_later([&] { click_in_dialog(popup, FN_DELETE, 8); });
  kit_advance(1000);
  click(PF_BUTTON_RIGHT, node_point(window, title(entry, 0)));
  EXPECT_EQ(kit_script_left(), 0u);
  EXPECT_EQ(title_texts(entry), "Edit;");
  EXPECT_EQ(children(shape.area).size(), 1u);
  win_close(window, 1);
}

}  // namespace
