// The file selector: GEM paths with patterns turned into the platform's open and save
// dialogs and folder browser, the chosen names handed back one by one; and the folder notice.
#include "gem/window/fsel.h"

#include <cstdio>
#include <cstring>

#include "gem/objects/alert.h"
#include "gem/objects/modules/message_module.h"
#include "gem/vdi/text_windows.h"
#include "platform/commdlg.h"
#include "platform/shell.h"
#include "platform/window_focus.h"
#include "support/file.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

enum { TITLE_SIZE = 81, FILTER_SIZE = 256 };

// One running selector.
struct FSEL_RECORD {
  char title[TITLE_SIZE];
  char folder[PATH_MAX_LEN];  // the folder with the pattern, later the chosen path
  char full[PATH_MAX_LEN];    // the folder with the initial name, later the chosen path
  char name[PATH_MAX_LEN];    // the initial name or pattern, later the chosen name
  char *caller_path;
  int16_t case_mode;
  int16_t long_names;
  int16_t result;
  int16_t flags;
  FSEL_CALLBACK callback;
  void *user;
  char *name_position;  // where names are put into the folder
  FSEL_RECORD *next;
};

// The selectors running (a selector's dialog runs its own loop, so several may nest).
FSEL_RECORD *running;

struct DialogError {
  uint32_t code;
  const char *text;
};

const DialogError dialog_errors[] = {
    {1, "structure size mismatch"},
    {2, "failure initializing common dialog"},
    {3, "no template specified"},
    {4, "no instance handle specified"},
    {5, "could not load string resource"},
    {6, "could not find resource"},
    {7, "could not load resource"},
    {8, "could not lock resource"},
    {9, "could not allocate memory"},
    {10, "could not lock memory"},
    {11, "no hook specified"},
    {12, "could not register window message"},
    {0x3002, "invalid filename"},
    {0x3003, "buffer too small"},
    {0xFFFF, "Common dialog error"},
};

int is_separator(char c) { return c == '\\' || c == '/'; }

// Pointer just after the last separator of a text, or the text itself.
char *after_last_separator(char *text) {
  char *after = text;
  for (char *p = text; *p; p++)
    if (is_separator(*p)) after = p + 1;
  return after;
}

void show_error(uint32_t code) {
  char text[64];
  pf_message_box(nullptr, fsel_error_text(code, text, sizeof text), nullptr, PF_MB_ICONERROR);
}

// Appends text to a path buffer; 0, leaving the buffer as it was, when it would not fit.
int append_fitting(char *path, const char *text) {
  size_t length = std::strlen(path);
  size_t more = std::strlen(text);
  if (length + more + 1 > PATH_MAX_LEN) return 0;
  std::memcpy(path + length, text, more + 1);
  return 1;
}

// The dialog's filter pattern for an initial name: a pattern stays, a name with an extension
// gives a star and the extension (from the last dot, so "a.b.rsc" offers "*.rsc").
void pattern_of(const char *name, char *pattern, size_t size) {
  const char *dot = std::strrchr(name, '.');
  if (!*name)
    std::snprintf(pattern, size, "*.*");
  else if (std::strpbrk(name, "*?"))
    std::snprintf(pattern, size, "%s", name);
  else if (dot)
    std::snprintf(pattern, size, "*%s", dot);
  else
    std::snprintf(pattern, size, "*.*");
}

// The open or save dialog; 1 with the chosen path in full.
int common_dialog(char *full, const char *pattern, FSEL_RECORD *record, int flags) {
  PF_HWND owner = pf_get_active_window();

  char filter[FILTER_SIZE];
  LANG_PARTS parts;
  const char *format = ui_string_lang(&parts, MSG_FILE_FILTERS);
  std::snprintf(filter, sizeof filter, format, pattern, pattern);
  lang_unsplit(&parts);
  // The pairs end in "||", so the last two bytes of a cut filter are made its end too.
  filter[FILTER_SIZE - 1] = filter[FILTER_SIZE - 2] = 0;
  for (char *p = filter; p < filter + FILTER_SIZE; p++)
    if (*p == '|') *p = 0;

  char folder[PATH_MAX_LEN];
  str_copy(folder, full);
  char file[PATH_MAX_LEN];
  str_copy(file, after_last_separator(folder));
  if (*file) path_dirname(folder);
  char os_folder[PATH_MAX_LEN];
  if (path_to_os(os_folder, folder) != 0) os_folder[0] = 0;

  char title[TITLE_SIZE];
  char *source = record->title[0] ? record->title : const_cast<char *>(ui_string(MSG_FILE_SELECTOR));
  lang_split(&parts, source);
  str_lcopy(title, sizeof title, parts.part[ui_language()].text);
  lang_unsplit(&parts);
  text_to_windows(title, title, std::strlen(title));

  PF_OPENFILENAME ofn = {};
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = os_folder;
  ofn.lpstrTitle = title;
  ofn.Flags = PF_OFN_PATHMUSTEXIST | PF_OFN_HIDEREADONLY;
  int chosen;
  if (flags & FSEL_SAVE) {
    if (!(flags & FSEL_OWN_QUESTION)) ofn.Flags |= PF_OFN_OVERWRITEPROMPT;
    chosen = pf_get_save_file_name(&ofn);
  } else {
    chosen = pf_get_open_file_name(&ofn);
  }
  if (chosen) {
    str_copy(full, file);
    return 1;
  }
  uint32_t error = pf_comm_dlg_extended_error();
  if (error) show_error(error);
  return 0;
}

// The folder browser; 1 with the chosen folder in full.
int folder_browser(FSEL_RECORD *record) {
  char *display = static_cast<char *>(mem_alloc(PATH_MAX_LEN));
  if (!display) return 0;
  size_t length = std::strlen(record->full);
  if (length && is_separator(record->full[length - 1])) record->full[length - 1] = 0;
  char selection[PATH_MAX_LEN];
  if (path_to_os(selection, record->full) != 0) selection[0] = 0;
  PF_BROWSEINFO info = {};
  info.hwndOwner = pf_get_active_window();
  info.pszDisplayName = display;
  info.lpszTitle = record->title;
  info.ulFlags = PF_BIF_RETURNONLYFSDIRS;
  info.pszSelection = selection;
  int result = 0;
  PF_ITEMIDLIST *list = pf_sh_browse_for_folder(&info);
  if (list) {
    char chosen[PATH_MAX_LEN];
    if (pf_sh_get_path_from_id_list(list, chosen)) {
      str_copy(record->full, chosen);
      result = 1;
    } else {
      // A folder whose path does not fit the caller's buffer is refused, never cut.
      show_error(PF_FNERR_BUFFERTOOSMALL);
    }
    pf_co_task_mem_free(list);
  }
  mem_free(display);
  return result;
}

void link(FSEL_RECORD *record) {
  record->next = running;
  running = record;
}

void unlink(FSEL_RECORD *record) {
  for (FSEL_RECORD **p = &running; *p; p = &(*p)->next)
    if (*p == record) {
      *p = record->next;
      return;
    }
}

// Hands the chosen names to the callback (or the last into the caller's buffer): the name
// is split at blanks and each part is put after the folder.
void hand_over(FSEL_RECORD *record) {
  char path[PATH_MAX_LEN];
  size_t folder_length = static_cast<size_t>(record->name_position - record->folder);
  std::memcpy(path, record->folder, folder_length);
  for (char *part = record->name;;) {
    char *blank = std::strchr(part, ' ');
    if (blank) *blank = 0;
    // Folder and name come from one path of at most 259 characters, so a part fits.
    str_lcopy(path + folder_length, sizeof path - folder_length, part);
    if (blank) {
      *blank = ' ';
      if (record->callback) record->callback(path, record->user);
      part = blank + 1;
      continue;
    }
    if (record->callback)
      record->callback(path, record->user);
    else
      str_copy(record->caller_path, path);
    return;
  }
}
}  // namespace

const char *fsel_error_text(uint32_t code, char *buffer, int size) {
  for (const DialogError &error : dialog_errors)
    if (error.code == code) return error.text;
  std::snprintf(buffer, static_cast<size_t>(size), "common dialog error #%lu", static_cast<unsigned long>(code));
  return buffer;
}

int fsel_input(char *path, int flags, const char *title, FSEL_CALLBACK callback, void *user) {
  FSEL_RECORD *record = static_cast<FSEL_RECORD *>(mem_calloc(sizeof(FSEL_RECORD)));
  if (!record) return 0;
  record->caller_path = path;
  record->flags = static_cast<int16_t>(flags);
  record->callback = callback;
  record->user = user;
  record->case_mode = static_cast<int16_t>(volume_case_mode(path));
  record->long_names = static_cast<int16_t>(volume_long_names(path));

  // A path that is not terminated inside its 260 bytes is refused like a chosen one too long.
  int fits = !path || strnlen(path, PATH_MAX_LEN) < PATH_MAX_LEN;
  size_t folder_length = 0;
  if (fits && path && after_last_separator(path) != path) {
    char *after = after_last_separator(path);
    folder_length = static_cast<size_t>(after - path);
    std::memcpy(record->folder, path, folder_length);
    record->folder[folder_length] = 0;
    str_copy(record->name, after);
  } else if (fits) {
    dos_getcwd(record->folder);
    folder_length = std::strlen(record->folder);
    if (path) str_copy(record->name, path);
  }
  char pattern[PATH_MAX_LEN];
  if (fits) {
    pattern_of(record->name, pattern, sizeof pattern);
    if (record->case_mode == 1) {
      str_upper(record->folder);
      str_upper(record->name);
      str_upper(pattern);
    }
    std::memcpy(record->full, record->folder, folder_length + 1);
    fits = append_fitting(record->folder, pattern) && append_fitting(record->full, record->name);
  }
  if (title) {
    str_lcopy(record->title, sizeof record->title, title);
  }
  link(record);

  if (!fits) {
    show_error(PF_FNERR_BUFFERTOOSMALL);
  } else if (flags & FSEL_FOLDER) {
    record->result = static_cast<int16_t>(folder_browser(record));
    record->name[0] = 0;
    str_copy(record->folder, record->full);
    size_t length = std::strlen(record->folder);
    if (length && !is_separator(record->folder[length - 1]))
      fits = append_fitting(record->folder, std::strchr(record->folder, '/') ? "/" : "\\");
    if (!fits || !append_fitting(record->folder, "*.*")) {
      if (record->result) show_error(PF_FNERR_BUFFERTOOSMALL);
      record->result = 0;
    }
  } else {
    record->result = static_cast<int16_t>(common_dialog(record->full, pattern, record, flags));
    str_copy(record->name, after_last_separator(record->full));
    str_copy(record->folder, record->full);
  }

  if (record->result == 1) {
    char *after = after_last_separator(record->folder);
    char kept = *after;
    *after = 0;
    record->folder[0] = static_cast<char>(char_upper(record->folder[0]));
    dir_set_current(record->folder);
    if (!record->name[0]) {
      *after = kept;
      if (flags & FSEL_NAME_REQUIRED) record->result = 0;
      record->name_position = record->folder + std::strlen(record->folder);
    } else {
      record->name_position = after;
    }
  }
  if (record->result == 1) {
    record->folder[0] = static_cast<char>(char_upper(record->folder[0]));
    hand_over(record);
  } else if (callback) {
    callback(nullptr, user);
  }

  int result = record->result;
  unlink(record);
  mem_free(record);
  return result;
}

void shell_dir_changed(const char *path) {
  if (!path) return;
  char copy[PATH_MAX_LEN];
  str_lcopy(copy, sizeof copy, path);
  size_t length = std::strlen(copy);
  if (length && is_separator(copy[length - 1])) copy[length - 1] = 0;
  char os[PATH_MAX_LEN];
  if (path_to_os(os, copy) != 0) return;
  pf_sh_change_notify(PF_SHCNE_UPDATEDIR, PF_SHCNF_PATHA | PF_SHCNF_FLUSHNOWAIT, os, "*");
}

void hook_nothing(void) {}
