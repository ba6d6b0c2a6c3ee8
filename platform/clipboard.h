// The clipboard: data blocks by format number, put there and read back between open and
// close, as the window system keeps them. The three text formats stand in for each other
// (text put in as one is read as any of them, converted), registered formats get numbers of
// their own, and text and DIB pictures reach the desktop's clipboard through the host when the
// clipboard is closed after a change, and come back from it when another program changed it.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/global_memory.h"
#include "platform/types.h"

enum {
  PF_CF_TEXT = 1,  // CP1252, lines ended by CR LF, zero-terminated
  PF_CF_BITMAP = 2,
  PF_CF_METAFILEPICT = 3,  // carried as it is
  PF_CF_OEMTEXT = 7,       // CP437, otherwise as CF_TEXT
  PF_CF_DIB = 8,           // carried as it is; the desktop's pictures arrive as this
  PF_CF_WAVE = 12,         // carried as it is
  PF_CF_UNICODETEXT = 13,  // UTF-16 in host order, zero-terminated
};

enum {
  PF_ERROR_CLIPBOARD_NOT_OPEN = 1418,
};

// Opens the clipboard for a window (null: for the program); fails while it is open already.
PF_BOOL pf_open_clipboard(PF_HWND owner);
// Closes it; when the program changed it, the text goes to the desktop's clipboard.
PF_BOOL pf_close_clipboard(void);
// Frees every block and makes the opening window the owner. Only while open.
PF_BOOL pf_empty_clipboard(void);
// Hands a global memory block over (the clipboard owns and frees it from now on), replacing
// the block of the same format. Only while open; null data (rendering on request) is not
// offered and is refused. Returns the block, or null when refused.
PF_HGLOBAL pf_set_clipboard_data(PF_UINT format, PF_HGLOBAL data);
// The block of a format, made from another text format when only that one was put in. The
// block stays the clipboard's: lock it, read it, unlock it, never free it. Only while open.
PF_HGLOBAL pf_get_clipboard_data(PF_UINT format);
// Whether a format can be had (also one that would be converted). Needs no open clipboard.
PF_BOOL pf_is_clipboard_format_available(PF_UINT format);
// The format after `format` (0: the first), those put in first in their order, then those that
// would be converted; 0 at the end. Only while open.
PF_UINT pf_enum_clipboard_formats(PF_UINT format);
// The number of a named format, the same for the same name in any case (0xC000 and up);
// 0 for an empty name or when the numbers run out.
PF_UINT pf_register_clipboard_format(const char *name);
// The window that emptied the clipboard last (null: the program or another program).
PF_HWND pf_get_clipboard_owner(void);

// What goes between the program's clipboard and the desktop's: text (lines ended by a line
// feed) and a picture as a packed DIB (the CF_DIB bytes: header, colour table, rows).
struct PF_CLIPBOARD_CONTENT {
  bool has_text;
  QString text;
  QByteArray dib;  // empty: no picture
};

// The desktop's clipboard as the host offers it; without a host the clipboard stays the
// program's own.
struct PF_CLIPBOARD_HOST {
  // The program changed the clipboard: what it now holds of text and picture.
  void (*publish)(const PF_CLIPBOARD_CONTENT *content);
  // Asked at every open: 1 when another program changed the desktop's clipboard since the last
  // publish or fetch, with what it holds now.
  int (*fetch)(PF_CLIPBOARD_CONTENT *content);
};
void pf_clipboard_set_host(const PF_CLIPBOARD_HOST *host);

// Frees everything and forgets the registered names (tests start from a clean clipboard).
void pf_clipboard_reset(void);
