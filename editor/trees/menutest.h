// The test of a menu: the menu, made into an object array as the running program loads it and
// shown in the document's language, becomes the real menu bar of a test window of its own; every
// item chosen there is reported with its number and name and those of its title, until the user
// ends the test.
#pragma once

struct RSC_ENTRY;
struct WINDOW_RECORD;

// Opens the test window of a menu entry: 1 when it opened.
int menuwin_test(RSC_ENTRY *entry);
// The menu command of a test window: the alert on the chosen item; Exit closes the window.
// 1 (the window goes on, or was closed by the test itself).
int menutest_command(WINDOW_RECORD *window, int item);
