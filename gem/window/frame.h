// The main frame of the program: the window classes of the GEM windows, the frame window that
// holds the MDI client, the desktop and the main menu bar, its procedure (menu commands to the
// main window's record, help commands, the console entry) and the program's close in order.
#pragma once

#include "platform/window.h"

struct WINDOW_RECORD;

// 1 registers, 0 unregisters the classes; the result of the last class group.
int frame_register_classes(int flag, PF_HINSTANCE instance);
// Creates the frame; 0 (logged) when it cannot be made.
int frame_create(void);
// Destroys the frame, unregisters the classes and frees every window record.
void frame_destroy(void);
// Asks the frame to close (the way every part of the program asks the program to end).
PF_LRESULT frame_close(void);
PF_LRESULT frame_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam);
// Whether the program writes to a terminal.
int console_attached(void);
// Which window of another program lies at a screen point: none, ever.
int win_find_foreign(int x, int y, WINDOW_RECORD **record, int *object);

// The system command of the "Console" entry.
enum { FRAME_CONSOLE_COMMAND = 0x1020 };
