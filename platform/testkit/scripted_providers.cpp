// Scripted providers: queues of answers and a record of requests.
#include "platform/testkit/scripted_providers.h"

#include <cstdio>
#include <deque>

#include "platform/menu.h"

namespace {

// Answers the layer's provider calls from queues that a test fills beforehand. The pf_script_
// functions append answers at the back; each dialog function first records its request, then takes
// the answer at the front, or reports through starved and returns a cancel. Help, beeps, shell
// notices and menu bar openings use no queue and are only recorded. Everything lives in the single
// Script object that script() returns.
struct FileAnswer {
  int result;
  std::string path;
  int filter_index;
  PF_UINT error;
};

struct FolderAnswer {
  int result;
  std::string folder;
};

struct FontAnswer {
  int result;
  PF_FONT_ANSWER answer;
};

struct Script {
  std::deque<FileAnswer> files;
  std::deque<FolderAnswer> folders;
  std::deque<FontAnswer> fonts;
  std::deque<int> buttons;
  std::deque<PF_UINT> menu_choices;
  int help_result = 1;
  // The braces matter: the record's starved count has no initial value of its own, and they set it
  // to 0.
  PF_SCRIPT_RECORD record{};
};

// Made at the first call and never deleted, so it can be used during the start and the end of the
// program whatever the order of static objects.
Script &script() {
  static Script *the_script = new Script;
  return *the_script;
}

// Callers record the request before they ask here, so a starved request still shows in the record.
// On true they must return at once, as front() of an empty queue is undefined.
bool starved(bool empty, const char *what) {
  if (!empty) return false;
  std::fprintf(stderr, "scripted provider: no answer left for the %s\n", what);
  script().record.starved++;
  return true;
}

int file_dialog(const PF_FILE_REQUEST *request, PF_FILE_ANSWER *answer) {
  Script &s = script();
  s.record.files.push_back(*request);
  if (starved(s.files.empty(), request->save ? "save dialog" : "open dialog")) return 0;
  FileAnswer next = s.files.front();
  s.files.pop_front();
  answer->path = next.path;
  // A negative index, the default of pf_script_file, leaves the value already in the answer; 0 and
  // above replace it.
  if (next.filter_index >= 0) answer->filter_index = next.filter_index;
  answer->error = next.error;
  return next.result;
}

int folder_dialog(const PF_FOLDER_REQUEST *request, std::string *folder) {
  Script &s = script();
  s.record.folders.push_back(*request);
  if (starved(s.folders.empty(), "folder browser")) return 0;
  FolderAnswer next = s.folders.front();
  s.folders.pop_front();
  *folder = next.folder;
  return next.result;
}

int font_dialog(const PF_FONT_REQUEST *request, PF_FONT_ANSWER *answer) {
  Script &s = script();
  s.record.fonts.push_back(*request);
  if (starved(s.fonts.empty(), "font chooser")) return 0;
  FontAnswer next = s.fonts.front();
  s.fonts.pop_front();
  *answer = next.answer;
  return next.result;
}

int popup_menu(PF_HMENU menu, PF_UINT, int, int, PF_HWND) {
  Script &s = script();
  // The menu is kept as text taken at this moment, so later changes to it do not alter the record.
  s.record.popup_menus.push_back(pf_menu_dump(menu));
  if (starved(s.menu_choices.empty(), "popup menu")) return 0;
  PF_UINT id = s.menu_choices.front();
  s.menu_choices.pop_front();
  // A queued 0 and a starved request both return 0; only the record's starved count tells them
  // apart.
  return (int)id;
}

int message_box(PF_HWND, const QString &text, const QString &caption, PF_UINT type) {
  Script &s = script();
  s.record.message_boxes.push_back({text, caption, type});
  if (starved(s.buttons.empty(), "message box")) return 2;  // IDCANCEL: the box closed unanswered
  int button = s.buttons.front();
  s.buttons.pop_front();
  return button;
}

int open_help(const std::string &file, const QString &anchor) {
  // The result is a setting and not a queued answer: it holds for every call until it is changed
  // or the script is reset.
  script().record.help.push_back({file, anchor});
  return script().help_result;
}

void beep(PF_UINT type) { script().record.beeps.push_back(type); }

void shell_changed(long event, const std::string &path) { script().record.shell_notices.push_back({event, path}); }

int menu_bar_open(PF_HWND, int position) {
  script().record.menu_bar_titles.push_back(position);
  return 1;
}

// The functions are matched to the provider's members by position, so the order here must follow
// the declaration of PF_PROVIDER.
const PF_PROVIDER SCRIPTED = {file_dialog, folder_dialog, font_dialog,   popup_menu,   message_box,
                              open_help,   beep,          shell_changed, menu_bar_open};

}  // namespace

void pf_script_install(void) {
  pf_script_reset();
  pf_provider_set(&SCRIPTED);
}

// Assigns a new Script over the old one, so the object stays where it is: a reference from
// pf_script_record remains valid but shows an empty record. The help result goes back to 1 as
// well.
void pf_script_reset(void) { script() = Script(); }

void pf_script_file(int result, const std::string &path, int filter_index, PF_UINT error) {
  script().files.push_back({result, path, filter_index, error});
}

void pf_script_folder(int result, const std::string &folder) { script().folders.push_back({result, folder}); }

void pf_script_font(int result, const PF_FONT_ANSWER &answer) { script().fonts.push_back({result, answer}); }

void pf_script_message_box(int button) { script().buttons.push_back(button); }

void pf_script_popup_menu(PF_UINT id) { script().menu_choices.push_back(id); }

const PF_SCRIPT_RECORD &pf_script_record(void) { return script().record; }

void pf_script_help_result(int result) { script().help_result = result; }
