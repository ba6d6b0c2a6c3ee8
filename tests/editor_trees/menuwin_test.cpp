// The menu editor window on the test kit: opened over the document window and handed back to
// it, the views and their keys, the bar with the open box and submenu drawn, clicks that open
// and close titles and submenus, the hover info line, the neighbours by Ctrl+Left and
// Ctrl+Right, the drop query, master mode's layout at opening and the relayout after the
// margins changed.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "editor/core/doc_windows.h"
#include "editor/core/entry_editors.h"
#include "editor/trees/menuwin_input.h"
#include "editor/trees/modules/objdlg_module.h"
#include "editor/trees/objdlg.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/obj_text.h"
#include "gem/window/win_close.h"
#include "gem/window/win_paint.h"
#include "menuwin_fixture.h"
#include "platform/keys.h"
#include "platform/window_pos.h"

namespace {

const char CORPUS_SMURF[] = "freemint+smurf/src/rsc/smurf/english.rsc";
const char CORPUS_XAAES[] = "freemint+freemint/xaaes/src.km/xaaes.rsc";

RSC_ENTRY *entry_named(RSC_DOC *doc, const char *name) {
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (std::strcmp(e->name, name) == 0) return e;
  return nullptr;
}

class Menuwin : public MenuwinTest {};

// Opened from the document window, the menu editor takes its record over, with the palette and
// no menu bar of its own; the user's close gives it back to the document window.
TEST_F(Menuwin, OpensOverTheDocumentWindowAndGivesItBack) {
  DESK_GROUP *corpus = load(CORPUS_SMURF);
  WINDOW_RECORD *window = docwin_open(corpus);
  ASSERT_NE(window, nullptr);
  RSC_ENTRY *menu = entry_named(doc_of(corpus), "MENU1");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(docwin_open_entry(window, menu), window) << "the same record";
  kit_dispatch_pending();
  EXPECT_EQ(window->id, WINDOW_KIND_MENU);
  EXPECT_EQ(window->open_count, 2);
  EXPECT_STREQ(window->title, "MENU1");
  EXPECT_EQ(menu->window, window);
  EXPECT_EQ(window->tool_tree, menuwin_palette());
  EXPECT_EQ(window->tool_place, 1);
  EXPECT_EQ(window->menu_kept, nullptr) << "no menu bar of its own";
  EXPECT_EQ(docwin_open_entry(window, menu), window) << "an open entry is only topped";
  EXPECT_EQ(win_close(window, 0), 1);
  kit_dispatch_pending();
  EXPECT_EQ(window->id, DOCWIN_KIND) << "the document window is back";
  EXPECT_EQ(menu->window, nullptr);
  EXPECT_EQ(doc_of(corpus)->modified, 0) << "without master mode nothing is laid out";
}

TEST_F(Menuwin, TheViewKeysAreAltOAndAltTAndAPlainOIsNothing) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  int slot = win_kind_slot(WINDOW_KIND_MENU);
  EXPECT_EQ(key(window, 0x1400, EVT_ALT), 1);
  EXPECT_EQ(treewin_view(window), TREEWIN_TEXT);
  EXPECT_EQ(settings.asicons[slot], TREEWIN_TEXT) << "the default of tree and menu windows";
  EXPECT_EQ(settings.asicons[win_kind_slot(WINDOW_KIND_TREE)], TREEWIN_TEXT);
  EXPECT_EQ(window->cell_w, 8);
  EXPECT_EQ(treewin_rows(window), 34) << "the placeholders of the File menu counted";
  EXPECT_NE(window->callbacks.wc_motion, nullptr) << "the text view has its hover too";
  EXPECT_EQ(key(window, 0x1800, EVT_ALT), 1);
  EXPECT_EQ(treewin_view(window), TREEWIN_OBJECTS);
  EXPECT_EQ(window->cell_w, 1);
  EXPECT_EQ(key(window, 0x1800 | 'o', 0), 0) << "a plain O does nothing";
  EXPECT_EQ(key(window, 0x1414, EVT_CTRL), 0) << "Ctrl+T is no view key";
  EXPECT_EQ(treewin_view(window), TREEWIN_OBJECTS);
  EXPECT_EQ(key(window, 0x4B00, 0), 0) << "Left without Ctrl";
  win_close(window, 1);
}

TEST_F(Menuwin, CtrlArrowsOpenTheNeighbourEntries) {
  RSC_DOC *doc = nullptr;
  RSC_ENTRY *first = menu_entry(&doc);
  RSC_ENTRY *second = add_menu(doc, "SECOND");
  WINDOW_RECORD *window = open_menu(first);
  EXPECT_EQ(key(window, 0x7400, EVT_CTRL), 1);
  EXPECT_EQ(menuwin_entry(window), second) << "the next menu in the same window";
  EXPECT_EQ(first->window, nullptr);
  EXPECT_EQ(key(window, 0x4D00, EVT_CTRL), 1);
  EXPECT_EQ(menuwin_entry(window), second) << "nothing after the last";
  EXPECT_EQ(key(window, 0x4B00, EVT_CTRL), 1);
  EXPECT_EQ(menuwin_entry(window), first);
  EXPECT_EQ(window->open_count, 1);
  win_close(window, 1);
}

// A click on a title opens its box under it, selected while open (the document keeps its
// state); a click on an entry with a submenu opens that; empty space closes everything.
TEST_F(Menuwin, ClicksOpenTitlesAndSubmenusAndEmptySpaceClosesThem) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  OBJ_NODE *file = title(entry, 1);
  click(PF_BUTTON_LEFT, node_point(window, file));
  MENUWIN_OPENED opened = menuwin_opened(entry);
  EXPECT_EQ(opened.title, file);
  EXPECT_EQ(opened.box, box(entry, 1));
  EXPECT_EQ(opened.submenu, nullptr);
  EXPECT_EQ(win_sel_owner, window);
  EXPECT_EQ(file->ob_state & OS_SELECTED, 0) << "the document's state stays";
  int x, y;
  ed_obj_screen_pos(window, file, &x, &y);
  EXPECT_EQ(pixel(window, x + 1, y + 1), 0x000000u) << "drawn selected";
  OBJ_NODE *open = item(entry, 1, 0);
  ed_obj_screen_pos(window, open, &x, &y);
  EXPECT_GT(black_pixels(window, GRECT{static_cast<int16_t>(x), static_cast<int16_t>(y), open->ob_width, 16}), 20)
      << "the box is drawn";

  kit_advance(1000);
  OBJ_NODE *recent = item(entry, 1, 1);
  click(PF_BUTTON_LEFT, node_point(window, recent));
  EXPECT_EQ(menuwin_opened(entry).submenu, recent->child);
  // The arrow of the entry with the submenu, at its right end.
  ed_obj_screen_pos(window, recent, &x, &y);
  EXPECT_EQ(pixel(window, x + recent->ob_width - 5, y + recent->ob_height / 2), 0x000000u) << "the arrow";
  OBJ_NODE *one = recent->child->child;
  ed_obj_screen_pos(window, one, &x, &y);
  EXPECT_GT(black_pixels(window, GRECT{static_cast<int16_t>(x), static_cast<int16_t>(y), one->ob_width, 16}), 20)
      << "the submenu is drawn";

  kit_advance(1000);
  OBJ_NODE *edit = title(entry, 2);
  click(PF_BUTTON_LEFT, node_point(window, edit));
  opened = menuwin_opened(entry);
  EXPECT_EQ(opened.title, edit);
  EXPECT_EQ(opened.submenu, nullptr) << "another title closes the submenu";

  kit_advance(1000);
  click(PF_BUTTON_LEFT, work_point(window, 600, 300));
  EXPECT_EQ(menuwin_opened(entry).title, nullptr) << "empty space closes";
  EXPECT_EQ(win_sel_owner, nullptr);
  win_close(window, 1);
  EXPECT_EQ(entry->work[0], nullptr);
}

TEST_F(Menuwin, TheLineUnderTheBarIsDrawnAcrossTheWork) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  MENU_SHAPE shape = shape_of(entry);
  int x, y;
  ed_obj_screen_pos(window, shape.bar, &x, &y);
  const GRECT &work = window->ws->draw_rect;
  int line_y = y + shape.bar->ob_height;
  for (int px : {work.g_x + 1, work.g_x + work.g_w / 2, work.g_x + work.g_w - 2})
    EXPECT_EQ(pixel(window, px, line_y), 0x000000u) << px;
  win_close(window, 1);
}

// The info line describes the object under the mouse in both views; the corner shows inverted
// in the object view only.
TEST_F(Menuwin, TheInfoLineFollowsTheMouseInBothViews) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  OBJ_NODE *file = title(entry, 1);
  PF_POINT p = node_point(window, file, 4, 4);
  kit_move(p.x, p.y);
  kit_dispatch_pending();
  ASSERT_EQ(menuwin_hover().window, window);
  EXPECT_EQ(menuwin_hover().object, file);
  EXPECT_TRUE(menuwin_hover().inverted);
  ASSERT_NE(window->info, nullptr);
  EXPECT_EQ(std::string(window->info).find("  4"), 1u) << window->info;
  EXPECT_EQ(treewin_hover().window, nullptr) << "the tree windows' marker is another";

  menuwin_set_view(window, TREEWIN_TEXT);
  EXPECT_EQ(menuwin_hover().window, nullptr) << "the switch takes it away";
  GRECT line;
  treewin_obj_rect(window, file, &line);
  p = work_point(window, line.g_x + 4, line.g_y + 2);
  kit_move(p.x, p.y);
  kit_dispatch_pending();
  EXPECT_EQ(menuwin_hover().object, file);
  EXPECT_FALSE(menuwin_hover().inverted) << "no corner in the text view";
  ASSERT_NE(window->info, nullptr);
  EXPECT_EQ(std::string(window->info).find("  4"), 1u) << window->info;
  win_close(window, 1);
}

TEST_F(Menuwin, TheDropQueryTakesMenuWindowsTheMenuPartsAndParkedObjects) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  RSC_DOC *doc = entry->doc;
  WINDOW_RECORD *other = open_menu(add_menu(doc, "OTHER"));
  WINDOW_RECORD *tree = win_create(0x0FFF, WINDOW_KIND_TREE);
  WINDOW_RECORD *menu_parts = win_create(0x000B, 14);
  WINDOW_RECORD *dialog_parts = win_create(0x000B, 15);
  struct Case {
    const char *what;
    WINDOW_RECORD *source;
    int object;
    int answer;
  };
  const Case cases[] = {{"itself", window, 3, -1},
                        {"another menu window", other, 3, -2},
                        {"a tree window", tree, 3, 0},
                        {"the menu parts", menu_parts, 1, -5},
                        {"the dialog parts", dialog_parts, 1, 0},
                        {"no object", menu_parts, -1, 0}};
  for (const Case &c : cases) EXPECT_EQ(menuwin_drop_query(c.source, c.object, window, 0), c.answer) << c.what;
  menuwin_set_view(window, TREEWIN_TEXT);
  EXPECT_EQ(menuwin_drop_query(other, 3, window, 0), 0) << "the text view takes nothing";
  win_close(other, 1);
  win_close(window, 1);
}

// In master mode a menu opens laid out with every language's keys checked: the corpus menu
// whose About entry names the unknown key Ctrl+Alt+Help warns of it, Exit ends the warnings; without
// master mode the menu opens as it is.
TEST_F(Menuwin, MasterModeLaysTheMenuOutAtOpeningAndWarnsOfUnknownKeys) {
  DESK_GROUP *corpus = load(CORPUS_XAAES);
  RSC_ENTRY *menu = entry_named(doc_of(corpus), "TREE001");
  ASSERT_NE(menu, nullptr);
  alerts().clear();
  WINDOW_RECORD *window = open_menu(menu);
  EXPECT_TRUE(alerts().empty());
  win_close(window, 1);

  master_mode = 1;
  window = open_menu(menu);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].find("[1][Possible unrecognized key:|^\x07Help|"), 0u) << alerts()[0];
  win_close(window, 1);
}

// Settings that change a document's margins lay its open menu windows out again, and the
// document counts as modified when that changed anything.
TEST_F(Menuwin, NewMarginsLayTheOpenMenuOutAgain) {
  RSC_DOC *doc = nullptr;
  RSC_ENTRY *entry = menu_entry(&doc);
  WINDOW_RECORD *window = open_menu(entry);
  int width = box(entry, 1)->ob_width;
  doc->layout.menu_left = 4;
  doc_relayout_windows(doc);
  EXPECT_EQ(box(entry, 1)->ob_width, width + 2 * 8);
  EXPECT_EQ(text(item(entry, 1, 0)), "    Open  ^O");
  EXPECT_EQ(doc->modified, 1);
  doc->modified = 0;
  doc_relayout_windows(doc);
  EXPECT_EQ(doc->modified, 0) << "nothing changed";
  win_close(window, 1);
}

// A left click on an entry edits it with the property dialogs as an object of a menu: OK lays
// the menu out again, the new shortcut right-aligned.
TEST_F(Menuwin, AClickOnAnEntryEditsItAndOkLaysTheMenuOut) {
  ASSERT_TRUE(objdlg_module_init());
  settings.dialwind = 0;
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  menuwin_open_title(window, title(entry, 1));
  OBJ_NODE *quit = item(entry, 1, 2);
  std::string name;
  auto click_page = [](int object) {
    PF_POINT origin = {0, 0};
    pf_client_to_screen(dlgwin_top, &origin);
    int16_t x, y;
    objc_offset(dlgwin_stack[dlgwin_depth - 1].tree, static_cast<int16_t>(object), &x, &y);
    kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
  };
  kit_later([&] {
    name = obj_text_ptr(dlgwin_stack[dlgwin_depth - 1].tree, OS_TEXT);
    click_page(OS_TEXT);
  });
  kit_later([] { kit_key(PF_VK_ESCAPE, "\x1b"); });
  for (char c : std::string("Test ^T"))
    kit_later([c] { kit_key(c == ' ' ? PF_VK_SPACE : c == '^' ? '6' : std::toupper(c), std::string(1, c).c_str()); });
  kit_later([&] { click_page(OS_OK); });
  click(PF_BUTTON_LEFT, node_point(window, quit));
  kit_dispatch_pending();
  EXPECT_EQ(name, "  Quit  ^Q");
  EXPECT_EQ(text(quit), "  Test  ^T") << "laid out as an entry of the menu";
  EXPECT_EQ(entry->doc->modified, 1);
  EXPECT_EQ(kit_script_left(), 0u);
  win_close(window, 1);
  objdlg_module_exit();
}

}  // namespace
