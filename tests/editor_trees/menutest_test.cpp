// The test of a menu: a test window of its own with the menu as its real menu bar in the
// document's language; every item chosen is reported with its number, its name and its title's;
// Exit closes the window; the report names the items as they were at the start even after the
// menu was deleted; F9 and the entry editor's Test reach it.
#include "editor/trees/menutest.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/app/main_menu.h"
#include "editor/core/entry_editors.h"
#include "editor/trees/menuwin_drop.h"
#include "editor/trees/modules/treewin_module.h"
#include "editor/trees/treewin_popup.h"
#include "gem/window/menu_bar.h"
#include "gem/window/win_close.h"
#include "menuwin_fixture.h"

namespace {

class MenuTest : public MenuwinTest {
 protected:
  // The open test window, or null.
  static WINDOW_RECORD *test_window(void) {
    for (WINDOW_RECORD *w = win_list; w; w = w->next)
      if (w->id == WINDOW_KIND_MENU_TEST && w->open_count > 0) return w;
    return nullptr;
  }
  static int answer_exit(int, const char *alert) {
    alerts().push_back(alert);
    return 2;
  }
};

TEST_F(MenuTest, TheMenuIsTheRealMenuBarOfAWindowOfItsOwn) {
  RSC_ENTRY *entry = menu_entry();
  ASSERT_EQ(menuwin_test(entry), 1);
  WINDOW_RECORD *window = test_window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->state & WIN_ST_TOP_LEVEL) << "outside the frame, where a menu bar shows";
  EXPECT_STREQ(window->title, "MENU");
  ASSERT_NE(window->menu_kept, nullptr);
  EXPECT_EQ(window->menu_shown, window->menu_kept);
  ASSERT_NE(window->ws->menu_bar, nullptr);
  EXPECT_NE(window->ws->menu, nullptr) << "installed on its window";
  EXPECT_STREQ(window->ws->menu_bar[2].text, "&File");
  EXPECT_EQ(window->menu_kept[0].ob_width, entry->data.tree->ob_width) << "the menu's own objects";
  win_close(window, 1);
  EXPECT_EQ(test_window(), nullptr);
}

// Each choice is reported with the numbers and names of the item and its title; Continue keeps
// the window, Exit closes it.
TEST_F(MenuTest, AChosenItemIsReportedAndExitEndsTheTest) {
  RSC_ENTRY *entry = menu_entry();
  ASSERT_EQ(menuwin_test(entry), 1);
  WINDOW_RECORD *window = test_window();
  ASSERT_NE(window, nullptr);
  OBJ_NODE *open = item(entry, 1, 0), *file = title(entry, 1);
  alerts().clear();
  EXPECT_EQ(menutest_command(window, open->index), 1);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0], "[0][Menu return code:|" + std::to_string(open->index) +
                             " = OPEN|Title: " + std::to_string(file->index) + " = <unnamed>][[Continue|:[Exit]");
  EXPECT_EQ(test_window(), window) << "Continue keeps the test";
  // An item of the submenu belongs to the title of its box.
  OBJ_NODE *one = item(entry, 1, 1)->child->child;
  alerts().clear();
  menutest_command(window, one->index);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].find("|Title: " + std::to_string(file->index) + " = "), std::string::npos) << alerts()[0];

  alert_set_form_hook(answer_exit);
  menutest_command(window, open->index);
  EXPECT_EQ(test_window(), nullptr) << "Exit closes the test window";
}

// The test window keeps its own copy of the names: the menu deleted meanwhile, or tested a
// second time, it still names the items as at its start.
TEST_F(MenuTest, TheReportNamesTheItemsAsAtTheStartAfterTheMenuWentAway) {
  RSC_DOC *doc = nullptr;
  RSC_ENTRY *entry = menu_entry(&doc);
  int open = item(entry, 1, 0)->index;
  ASSERT_EQ(menuwin_test(entry), 1);
  WINDOW_RECORD *first = test_window();
  ASSERT_EQ(menuwin_test(entry), 1) << "a second test";
  doc_remove_entry(entry);
  alerts().clear();
  for (WINDOW_RECORD *w = win_list; w; w = w->next)
    if (w->id == WINDOW_KIND_MENU_TEST && w->open_count > 0) menutest_command(w, open);
  ASSERT_EQ(alerts().size(), 2u);
  for (const std::string &alert : alerts())
    EXPECT_NE(alert.find(std::to_string(open) + " = OPEN|"), std::string::npos) << alert;
  win_close(first, 1);
  while (WINDOW_RECORD *w = test_window()) win_close(w, 1);
}

TEST_F(MenuTest, TheMenuShowsInTheDocumentsLanguage) {
  RSC_DOC *doc = nullptr;
  RSC_ENTRY *entry = menu_entry(&doc);
  OBJ_NODE *file = title(entry, 1);
  mem_free(file->spec.free_string);
  file->spec.free_string = str_dup(" File\n Datei");
  doc->lang_count = 1;
  ASSERT_EQ(menuwin_test(entry), 1);
  WINDOW_RECORD *window = test_window();
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(window->ws->menu_bar[2].text, "D&atei") << "D is the Desk's";
  EXPECT_EQ(text(file), " File\n Datei") << "the document's text stays";
  win_close(window, 1);
}

// F9 tests the menu of the menu window on top, as the entry-editor table's Test of menus.
TEST_F(MenuTest, TheTestKeyFindsTheMenuOfTheMenuWindow) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  EXPECT_EQ(top_testable_entry(window), entry);
  entry_editor(ENTRY_MENU)->test(window, entry);
  WINDOW_RECORD *test = test_window();
  ASSERT_NE(test, nullptr);
  win_close(test, 1);
  // A menu that is no menu any more cannot be tested.
  OBJ_NODE *bar = shape_of(entry).bar;
  bar->type = G_IBOX;
  EXPECT_EQ(top_testable_entry(window), nullptr);
  bar->type = G_BOX;
  win_close(window, 1);
}

// Test in the popup "Functions" of the menu's root tests it as a menu, as F9 does, not as a
// dialog.
TEST_F(MenuTest, TestInTheFunctionsOfTheRootTestsTheMenu) {
  RSC_ENTRY *entry = menu_entry();
  WINDOW_RECORD *window = open_menu(entry);
  OBJECT *popup = treewin_module_tree(TREEWIN_FUNCTIONS);
  ASSERT_NE(popup, nullptr);
  kit_later([&] { click_in_dialog(popup, FN_TEST, 8); });
  treewin_popup(entry, entry->data.tree, menuwin_delete);
  EXPECT_EQ(kit_script_left(), 0u);
  WINDOW_RECORD *test = test_window();
  ASSERT_NE(test, nullptr) << "the menu's test window";
  EXPECT_NE(test->ws->menu_bar, nullptr);
  win_close(test, 1);
  win_close(window, 1);
}

}  // namespace
