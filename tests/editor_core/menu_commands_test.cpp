// A command table of three rows: a command reaches its row's handler with the row, a command
// without a row or handler does nothing and gives 1, and the update touches only the items whose
// rows have rules, with the rules' answers for the state given.
#include "editor/core/menu_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> seen;

int run_row(WINDOW_RECORD *, const MENU_COMMAND *row) {
  seen.push_back("run " + std::to_string(row->command) + " value " + std::to_string(row->value));
  return 0;
}
int when_on(const void *state, const MENU_COMMAND *) { return *static_cast<const int *>(state); }
int when_off(const void *state, const MENU_COMMAND *) { return !*static_cast<const int *>(state); }

void mark(void *data, int item, int on) {
  static_cast<std::vector<std::string> *>(data)->push_back(std::to_string(item) + (on ? " on" : " off"));
}

// clang-format off
const MENU_COMMAND rows[] = {
    {10, 5, when_on, nullptr,  run_row},
    {11, 6, nullptr, when_off, nullptr},
    {12, 7, nullptr, nullptr,  run_row},
};
// clang-format on

TEST(MenuCommands, ACommandReachesItsRowsHandler) {
  seen.clear();
  EXPECT_EQ(menu_command_run(rows, 3, nullptr, 12), 0);
  EXPECT_EQ(menu_command_run(rows, 3, nullptr, 10), 0);
  EXPECT_EQ(menu_command_run(rows, 3, nullptr, 11), 1) << "a row without a handler";
  EXPECT_EQ(menu_command_run(rows, 3, nullptr, 99), 1) << "a command without a row";
  EXPECT_EQ(seen, (std::vector<std::string>{"run 12 value 7", "run 10 value 5"}));
  EXPECT_EQ(menu_command_find(rows, 3, 11), &rows[1]);
  EXPECT_EQ(menu_command_find(rows, 3, 13), nullptr);
}

TEST(MenuCommands, TheUpdateGivesEveryRuleItsAnswerForTheState) {
  struct Case {
    int state;
    std::vector<std::string> enabled, checked;
  } cases[] = {{1, {"10 on"}, {"11 off"}}, {0, {"10 off"}, {"11 on"}}};
  for (const Case &c : cases) {
    std::vector<std::string> enabled, checked;
    std::vector<std::string> *both[] = {&enabled, &checked};
    menu_command_update(
        rows, 3, &c.state, [](void *data, int item, int on) { mark(static_cast<void **>(data)[0], item, on); },
        [](void *data, int item, int on) { mark(static_cast<void **>(data)[1], item, on); }, both);
    EXPECT_EQ(enabled, c.enabled) << c.state;
    EXPECT_EQ(checked, c.checked) << c.state;
  }
}

}  // namespace
