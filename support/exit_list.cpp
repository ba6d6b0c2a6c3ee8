// Exit list: clean-up callbacks of the modules, run newest first at the end of main.
#include "support/exit_list.h"

#include "support/mem.h"

namespace {
EXIT_RECORD *exit_head = nullptr;
}  // namespace

EXIT_RECORD *exit_list_add(EXIT_FN callback) {
  for (EXIT_RECORD *record = exit_head; record; record = record->next)
    if (record->callback == callback) return record;
  EXIT_RECORD *record = static_cast<EXIT_RECORD *>(mem_alloc(sizeof(EXIT_RECORD)));
  if (!record) return nullptr;
  record->callback = callback;
  record->next = exit_head;
  exit_head = record;
  return record;
}

void exit_list_run(void) {
  // The head is emptied first, so a callback that registers another one starts a new
  // list that this pass does not run.
  EXIT_RECORD *record = exit_head;
  exit_head = nullptr;
  while (record) {
    EXIT_RECORD *next = record->next;
    if (record->callback) record->callback();
    mem_free(record);
    record = next;
  }
}
