// Desktop services: the message box, the beep, help pages in the desktop's browser and the
// shell's folder notification, answered by the installed provider (provider.h).
#pragma once

#include "platform/types.h"

// Message-box types: the buttons in the low four bits, the icon in the next four.
enum {
  PF_MB_OK = 0x0000,
  PF_MB_OKCANCEL = 0x0001,
  PF_MB_ABORTRETRYIGNORE = 0x0002,
  PF_MB_YESNOCANCEL = 0x0003,
  PF_MB_YESNO = 0x0004,
  PF_MB_RETRYCANCEL = 0x0005,
  PF_MB_TYPEMASK = 0x000F,
  PF_MB_ICONERROR = 0x0010,
  PF_MB_ICONQUESTION = 0x0020,
  PF_MB_ICONWARNING = 0x0030,
  PF_MB_ICONINFORMATION = 0x0040,
  PF_MB_ICONMASK = 0x00F0,
};

// The buttons' answers.
enum {
  PF_IDOK = 1,
  PF_IDCANCEL = 2,
  PF_IDABORT = 3,
  PF_IDRETRY = 4,
  PF_IDIGNORE = 5,
  PF_IDYES = 6,
  PF_IDNO = 7,
};

// Shows text (CP1252) with a caption (null: "Error", as the window system titles a message
// box without one) and the buttons and icon of the type; returns the button pressed.
int pf_message_box(PF_HWND owner, const char *text, const char *caption, PF_UINT type);
// The answer of a type's first button (OK, Abort, Yes, Retry).
int pf_message_box_first_button(PF_UINT type);
// Sounds the beep (0xFFFFFFFF: the simple beep); 1.
PF_BOOL pf_message_beep(PF_UINT type);
// Opens an HTML page (path in the file system's bytes) in the desktop's browser, at an anchor
// (null or empty: the top); 1 when the desktop took it, 0 for a missing file or a refusal.
int pf_shell_open_help(const char *file, const char *anchor);

// Shell notification: the folder named by item1 changed. Linux desktops watch their folders
// themselves, so this only passes the notice on to the provider (which does nothing with it).
enum {
  PF_SHCNE_UPDATEDIR = 0x00001000,
  PF_SHCNF_PATHA = 0x0001,
  PF_SHCNF_FLUSHNOWAIT = 0x2000,
};
void pf_sh_change_notify(long event, PF_UINT flags, const void *item1, const void *item2);
