// Process services the program entry asks for: its own module handle, the file-handle count,
// the user's language, and the console the program was started from. On Linux the language
// is that of LC_ALL, else LC_MESSAGES, else LANG; "the console" is the terminal on standard
// output, which freeing detaches (log lines then go nowhere) and allocating attaches again.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The program itself (the one instance value).
PF_HINSTANCE pf_get_module_handle(const char *name);

// Nothing to do on Linux: the count asked for is granted.
PF_UINT pf_set_handle_count(PF_UINT count);

// Language ids: the primary language in the low 10 bits, the sublanguage above.
enum {
  PF_LANG_NEUTRAL = 0x00,
  PF_LANG_GERMAN = 0x07,
  PF_LANG_ENGLISH = 0x09,
  PF_LANG_SPANISH = 0x0A,
  PF_LANG_FRENCH = 0x0C,
  PF_LANG_ITALIAN = 0x10,
  PF_LANG_DUTCH = 0x13,
  PF_LANG_PORTUGUESE = 0x16,
};
// The language id of a locale name ("de_CH.UTF-8", "pt_BR", "C"): the primary language of its
// first two letters with sublanguage 1 (SUBLANG_DEFAULT); English for names it does not know.
uint16_t pf_lang_id_of_locale(const char *locale);
// The user's language id, from the environment.
uint16_t pf_get_user_default_lang_id(void);

// The console.
enum { PF_STD_OUTPUT_HANDLE = -11 };
typedef intptr_t PF_HANDLE;
const PF_HANDLE PF_INVALID_HANDLE_VALUE = -1;
struct PF_CONSOLE_SCREEN_BUFFER_INFO {
  int16_t columns;
  int16_t rows;
};
// Standard output's handle while the program has a console, else PF_INVALID_HANDLE_VALUE.
PF_HANDLE pf_get_std_handle(int which);
// 1 with the terminal's size when the handle is a terminal.
PF_BOOL pf_get_console_screen_buffer_info(PF_HANDLE handle, PF_CONSOLE_SCREEN_BUFFER_INFO *info);
// Detaches standard output from the terminal (it then writes nowhere); 0 when there is none.
PF_BOOL pf_free_console(void);
// Attaches standard output to the terminal it was detached from; 0 when there is none to go
// back to or it is attached already.
PF_BOOL pf_alloc_console(void);
