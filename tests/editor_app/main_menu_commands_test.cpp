// The main menu's command table as a table: every item of the menu has its row, the enabling
// rules of the rows follow the documents and windows of the running program, the commands of
// functions still to come each give the "not implemented" message, and the switches flip their
// settings with the check marks following.
#include <map>
#include <set>
#include <string>

#include "app_fixture.h"
#include "editor/core/menu_commands.h"

namespace {

const char *SAMPLE = "freemint+teradesk/desktop.rsc";

std::vector<MENU_COMMAND> rows() {
  int count = 0;
  const MENU_COMMAND *table = main_menu_commands(&count);
  return std::vector<MENU_COMMAND>(table, table + count);
}

}  // namespace

// Every item of the drop-down boxes but the separators and the desk accessories has exactly one
// row, and every row is an item of the menu.
TEST_F(AppTest, EveryItemOfTheMainMenuHasOneRow) {
  OBJECT *tree = main_module_tree(MAIN_MENU);
  ASSERT_NE(tree, nullptr);
  std::set<int> items;
  for (int box = tree[MENU_BOXES].ob_head; box > 0 && box != MENU_BOXES; box = tree[box].ob_next)
    for (int item = tree[box].ob_head; item > 0 && item != box; item = tree[item].ob_next) {
      const char *text = tree[item].ob_spec.free_string;
      bool separator = text && text[0] == '-';
      bool accessory = box == BOX_DESK && item != M_ABOUT;
      if (!separator && !accessory) items.insert(item);
    }
  std::map<int, int> rows_of;
  for (const MENU_COMMAND &row : rows()) rows_of[row.command]++;
  for (int item : items) EXPECT_EQ(rows_of[item], 1) << "item " << item;
  for (const auto &[command, n] : rows_of) EXPECT_TRUE(items.count(command)) << "row of no item: " << command;
  int count = 0;
  const MENU_COMMAND *table = main_menu_commands(&count);
  for (int n = 0; n < count; n++) EXPECT_EQ(menu_command_find(table, count, table[n].command), &table[n]);
}

// The enabling rules with no document, one document (with its window on top) and two: the File
// commands need a document, Merge one selected at most, Compare two, Abandon changes to throw
// away; Find last waits for a search and Show Menu is never enabled; Cycle needs two windows;
// the status line item needs the desktop's status bar, which the program makes.
TEST_F(AppTest, TheEnablingRulesFollowTheDocumentsAndWindows) {
  copy_in(corpus(SAMPLE), "one.rsc");
  copy_in(corpus(SAMPLE), "two.rsc");
  struct Case {
    const char *name;
    std::vector<std::string> files;
    std::map<int, bool> enabled;
  } cases[] = {
      {"no document",
       {},
       {{M_SAVE, false},
        {M_SAVE_AS, false},
        {M_EXPORT, false},
        {M_IMPORT, false},
        {M_OUTPUT, false},
        {M_NAMERULES, false},
        {M_EXTTYPES, false},
        {M_FIND, false},
        {M_MERGE, false},
        {M_ABANDON, false},
        {M_COMPARE, false},
        {M_FIND_NEXT, false},
        {M_SHOW_MENU, false},
        {M_CYCLE, false},
        {M_SHOW_PARTS, false},
        {M_STATUS_LINE, true}}},
      {"one document",
       {file("one.rsc")},
       {{M_SAVE, true},
        {M_SAVE_AS, true},
        {M_EXPORT, true},
        {M_IMPORT, true},
        {M_OUTPUT, true},
        {M_NAMERULES, true},
        {M_EXTTYPES, true},
        {M_FIND, true},
        {M_MERGE, true},
        {M_ABANDON, false},
        {M_COMPARE, false},
        {M_FIND_NEXT, false},
        {M_SHOW_MENU, false},
        {M_CYCLE, true},
        {M_SHOW_PARTS, true},
        {M_CLOSE, true},
        {M_CLOSE_WINDOW, true}}},
      {"two documents",
       {file("one.rsc"), file("two.rsc")},
       {{M_SAVE, true},
        {M_MERGE, true},
        {M_ABANDON, false},
        {M_COMPARE, true},
        {M_FIND_NEXT, false},
        {M_CYCLE, true},
        {M_CLOSE, true}}},
  };
  // Every rule of the table is seen in some case.
  std::set<int> covered;
  for (const Case &c : cases)
    for (const auto &[item, on] : c.enabled) covered.insert(item);
  for (const MENU_COMMAND &row : rows()) {
    if (!row.enabled) continue;
    EXPECT_TRUE(covered.count(row.command)) << "no case for the rule of item " << row.command;
  }
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::map<int, bool> seen;
    run(c.files, {[&] {
          // The tree's states: the items the program hides have none in the frame's menu.
          OBJECT *tree = main_module_tree(MAIN_MENU);
          for (const auto &[item, on] : c.enabled) seen[item] = !(tree[item].ob_state & OS_DISABLED);
          ctrl_key('Q');
        }});
    EXPECT_EQ(seen, c.enabled);
  }
}

// Each command of a function still to come gives the message once, and the switches of the
// Options menu flip their settings and check marks.
TEST_F(AppTest, TheCommandsReachTheirHandlers) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  const int later[] = {M_TOOLBAR};
  std::vector<std::function<void()>> steps;
  std::vector<size_t> messages;
  for (int item : later)
    steps.push_back([&, item] {
      answers() = {1};
      messages.push_back(alerts().size());
      main_menu_command(win_find_desktop(), item);
    });
  struct Switch {
    int item;
    std::function<bool()> on;
  } switches[] = {{M_SNAP_X, [] { return settings.snapx != 0; }},
                  {M_SNAP_Y, [] { return settings.snapy != 0; }},
                  {M_AUTOSIZE, [] { return settings.autosize != 0; }},
                  {M_EDIT_NOW, [] { return settings.editobjs != 0; }}};
  std::vector<std::string> flips;
  for (const Switch &s : switches)
    steps.push_back([&, s] {
      messages.push_back(alerts().size());
      bool before = s.on(), mark_before = menu_checked(s.item);
      EXPECT_EQ(main_menu_command(win_find_desktop(), s.item), 1);
      main_menu_update(win_find_desktop());
      flips.push_back(std::to_string(s.item) + (before != s.on() ? " flips" : " stays") +
                      (mark_before != menu_checked(s.item) ? " with its mark" : " without its mark"));
    });
  steps.push_back([&] {
    messages.push_back(alerts().size());
    ctrl_key('Q');
  });
  run({file("desktop.rsc")}, steps);
  ASSERT_EQ(messages.size(), std::size(later) + std::size(switches) + 1);
  for (size_t n = 0; n < std::size(later); n++) {
    EXPECT_EQ(messages[n + 1] - messages[n], 1u) << "item " << later[n];
    EXPECT_NE(alerts()[n].find("not implemented"), std::string::npos) << alerts()[n];
  }
  for (const Switch &s : switches)
    EXPECT_NE(std::find(flips.begin(), flips.end(), std::to_string(s.item) + " flips with its mark"), flips.end())
        << s.item;
  EXPECT_EQ(messages.back(), std::size(later)) << "the switches show nothing";
}
