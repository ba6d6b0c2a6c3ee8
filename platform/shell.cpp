// Desktop services through the installed provider.
#include "platform/shell.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/provider.h"

namespace {

// Desktop requests are handed to the installed provider after their arguments are made ready:
// displayed text becomes QString, null arguments get defaults, and a help page must exist as a
// regular file.
QString ansi(const char *text) { return pf_ansi_to_qstring(text); }

}  // namespace

int pf_message_box(PF_HWND owner, const char *text, const char *caption, PF_UINT type) {
  return pf_provider()->message_box(owner, ansi(text ? text : ""), caption ? ansi(caption) : QStringLiteral("Error"),
                                    type);
}

int pf_message_box_first_button(PF_UINT type) {
  // The icon bits are masked off first: 0x0034 leaves 4, so the answer is Yes.
  switch (type & PF_MB_TYPEMASK) {
    case PF_MB_ABORTRETRYIGNORE: return PF_IDABORT;
    case PF_MB_YESNOCANCEL:
    case PF_MB_YESNO: return PF_IDYES;
    case PF_MB_RETRYCANCEL: return PF_IDRETRY;
    default: return PF_IDOK;
  }
}

PF_BOOL pf_message_beep(PF_UINT type) {
  pf_provider()->beep(type);
  return 1;
}

int pf_shell_open_help(const char *file, const char *anchor) {
  struct stat info;
  // A page that is not there would open the browser on an error page; the caller reports it.
  if (!file || stat(file, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return pf_provider()->open_help(file, anchor ? ansi(anchor) : QString());
}

void pf_sh_change_notify(long event, PF_UINT flags, const void *item1, const void *) {
  std::string path;
  // Only the low byte tells how item1 is to be read, so 0x2001 still means a path; for other kinds
  // the provider gets an empty path.
  if ((flags & 0xFF) == PF_SHCNF_PATHA && item1) path = (const char *)item1;
  pf_provider()->shell_changed(event, path);
}
