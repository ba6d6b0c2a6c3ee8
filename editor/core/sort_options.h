// The "Sort options" dialog: how the tree editor's sort command orders objects (by x, by y, by
// x then y, by y then x, or by hand) and in which direction. It always runs modally, as the
// sort waits for its answer.
#pragma once

// Runs the dialog; 1 when it ended with OK (the two values of the "sort" setting are then
// stored), else 0.
int sort_options_dialog(void);
