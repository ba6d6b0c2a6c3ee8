// The dialog of Find... (F6): the criteria of a search of the current resource (an object type,
// a text, a name), whose OK starts the search with its first hit. The search itself, its state
// and the step to the next hit are editor/core's find_state.
#pragma once

// Asks for the criteria and searches the find target's document from its start: 1 when a hit
// was found and opened, 0 when none was or the dialog was cancelled.
int find_dialog(void);
