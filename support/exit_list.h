// Exit list: modules register their clean-up once; main runs the list at the end,
// last registered first.
#pragma once

typedef void (*EXIT_FN)(void);

struct EXIT_RECORD {
  EXIT_FN callback;
  EXIT_RECORD *next;
};

// Registers a clean-up callback; a callback already registered gives its existing
// record. Null when no memory was left (the callback is then not registered).
EXIT_RECORD *exit_list_add(EXIT_FN callback);
// Empties the list, then calls each callback newest first, freeing its record after it.
void exit_list_run(void);
