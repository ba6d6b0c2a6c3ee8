// The provider in use, with the layer's own fallbacks for what a provider leaves out.
#include "platform/provider.h"

#include "platform/commdlg.h"
#include "platform/shell.h"
#include "support/log.h"

namespace {

// Returns -1 with an error code, since 0 would read as the user's cancel. The answer's path and
// filter index stay as the caller left them.
int no_file_dialog(const PF_FILE_REQUEST *, PF_FILE_ANSWER *answer) {
  answer->error = PF_CDERR_INITIALIZATION;
  return -1;
}

int no_folder_dialog(const PF_FOLDER_REQUEST *, std::string *) { return -1; }

int no_font_dialog(const PF_FONT_REQUEST *, PF_FONT_ANSWER *) { return -1; }

int no_popup_menu(PF_HMENU, PF_UINT, int, int, PF_HWND) { return 0; }

// Answers at once, without waiting for anyone, so code that asks a question goes on as if the
// first button had been pressed.
int logged_message_box(PF_HWND, const QString &text, const QString &caption, PF_UINT type) {
  log_printf(LOG_TRACE, "message box \"%s\": %s", caption.toUtf8().constData(), text.toUtf8().constData());
  return pf_message_box_first_button(type);
}

int no_help(const std::string &, const QString &) { return 0; }

void no_beep(PF_UINT) {}

void no_shell_notice(long, const std::string &) {}

int no_menu_bar_open(PF_HWND, int) { return 0; }

const PF_PROVIDER FALLBACK = {no_file_dialog, no_folder_dialog, no_font_dialog,  no_popup_menu,   logged_message_box,
                              no_help,        no_beep,          no_shell_notice, no_menu_bar_open};

// Starts as a copy of the fallbacks, so its members can be called before any provider is
// installed.
PF_PROVIDER current = FALLBACK;

template <typename MEMBER>
void take(MEMBER *into, MEMBER from, MEMBER fallback) {
  *into = from ? from : fallback;
}

}  // namespace

// Each member is decided on its own: a provider that sets just message_box gets that one and eight
// fallbacks, and nothing of the previous provider survives. A member added to PF_PROVIDER needs a
// line here too.
void pf_provider_set(const PF_PROVIDER *provider) {
  const PF_PROVIDER &from = provider ? *provider : FALLBACK;
  take(&current.file_dialog, from.file_dialog, FALLBACK.file_dialog);
  take(&current.folder_dialog, from.folder_dialog, FALLBACK.folder_dialog);
  take(&current.font_dialog, from.font_dialog, FALLBACK.font_dialog);
  take(&current.popup_menu, from.popup_menu, FALLBACK.popup_menu);
  take(&current.message_box, from.message_box, FALLBACK.message_box);
  take(&current.open_help, from.open_help, FALLBACK.open_help);
  take(&current.beep, from.beep, FALLBACK.beep);
  take(&current.shell_changed, from.shell_changed, FALLBACK.shell_changed);
  take(&current.menu_bar_open, from.menu_bar_open, FALLBACK.menu_bar_open);
}

// The address stays the same across pf_provider_set, so a kept pointer sees the newly installed
// functions.
const PF_PROVIDER *pf_provider(void) { return &current; }
