// Finding, running and enabling the rows of a menu's command table.
#include "editor/core/menu_commands.h"

#include "editor/core/editor_msg.h"

// Rows are searched in order, so the first one wins when a command appears twice.
const MENU_COMMAND *menu_command_find(const MENU_COMMAND *rows, int count, int command) {
  for (int n = 0; n < count; n++)
    if (rows[n].command == command) return &rows[n];
  return nullptr;
}

int menu_command_run(const MENU_COMMAND *rows, int count, WINDOW_RECORD *window, int command) {
  const MENU_COMMAND *row = menu_command_find(rows, count, command);
  // A command without a row, or a row without a function, gives 1, the same result as
  // menu_command_not_implemented.
  return row && row->run ? row->run(window, row) : 1;
}

void menu_command_update(const MENU_COMMAND *rows, int count, const void *state, MENU_MARK_FN enable,
                         MENU_MARK_FN check, void *data) {
  for (int n = 0; n < count; n++) {
    const MENU_COMMAND &row = rows[n];
    // A row without this test is skipped, leaving its enabled mark as it was; the check mark is
    // handled independently.
    if (row.enabled) enable(data, row.command, row.enabled(state, &row));
    if (row.checked) check(data, row.command, row.checked(state, &row));
  }
}

int menu_command_not_implemented(WINDOW_RECORD *, const MENU_COMMAND *) {
  editor_not_implemented();
  return 1;
}
