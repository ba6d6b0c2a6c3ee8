// Every GEM layer at its start with its upcalls installed: what the program's main, the test
// programs and the test fixtures above the window system call once before they use windows.
#pragma once

// gem_reset() of the window system, then the dialog library's and the desktop's installs.
void gem_install(void);
