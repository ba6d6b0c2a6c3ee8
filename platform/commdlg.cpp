// Common dialogs: window-system records to provider requests and the answers back.
#include "platform/commdlg.h"

#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/provider.h"

// Callers see this type only by name, so the path is read through pf_sh_get_path_from_id_list and
// the record freed through pf_co_task_mem_free.
struct PF_ITEMIDLIST {
  std::string path;
};

namespace {

// Shared by the open and save dialogs and overwritten by each call, so it has to be read before
// the next one. The folder browser does not touch it.
PF_UINT last_dialog_error = 0;

// A filter of this many pairs is certainly not terminated; the walk stops there.
const int MAX_FILTERS = 64;
// Counts the terminating zero, so the longest path that fits has 259 bytes.
const size_t PATH_BUFFER = 260;

QString ansi(const char *text) { return text ? pf_ansi_to_qstring(text) : QString(); }

// Only the separators change; the other bytes pass without code page conversion, because paths are
// not CP1252 text. Null gives an empty path.
std::string os_path(const char *path) {
  std::string out = path ? path : "";
  for (char &c : out)
    if (c == '\\') c = '/';
  return out;
}

// "*.*" matches every file where the patterns come from; here it would miss names without a dot.
QString pattern_for_host(const QString &pattern) {
  QString trimmed = pattern.trimmed();
  return trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed;
}

// Walks the pairs in place: for "Text (*.txt)\0*.txt\0\0" it reads the description, steps over its
// zero to the patterns, steps over theirs and stops at the empty text.
std::vector<PF_FILE_FILTER> parse_filters(const char *filter) {
  std::vector<PF_FILE_FILTER> filters;
  if (!filter) return filters;
  for (int n = 0; n < MAX_FILTERS && *filter; n++) {
    const char *description = filter;
    const char *patterns = description + std::strlen(description) + 1;
    PF_FILE_FILTER made;
    made.description = ansi(description);
    for (const QString &pattern : ansi(patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      made.patterns << pattern_for_host(pattern);
    filters.push_back(made);
    // A description with empty patterns is kept but ends the walk, since that empty text may be
    // the list's last byte and the next step would read past it.
    if (!*patterns) break;
    filter = patterns + std::strlen(patterns) + 1;
  }
  return filters;
}

PF_BOOL file_dialog(PF_OPENFILENAME *ofn, bool save) {
  // Cleared before anything can fail, so a plain cancel leaves 0 and not the error of an earlier
  // call.
  last_dialog_error = 0;
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) {
    last_dialog_error = PF_CDERR_INITIALIZATION;
    return 0;
  }
  PF_FILE_REQUEST request;
  request.owner = ofn->hwndOwner;
  request.save = save;
  request.title = ansi(ofn->lpstrTitle);
  request.folder = os_path(ofn->lpstrInitialDir);
  // The proposed name stands in a buffer of nMaxFile bytes, not necessarily terminated.
  size_t length = strnlen(ofn->lpstrFile, ofn->nMaxFile);
  std::string proposed = os_path(std::string(ofn->lpstrFile, length).c_str());
  // A name of "docs\a.txt" opens in "docs/" with "a.txt" proposed, and this folder takes
  // precedence over lpstrInitialDir.
  size_t slash = proposed.rfind('/');
  if (slash != std::string::npos) {
    // A path in the name buffer names the folder to open in.
    request.folder = proposed.substr(0, slash + 1);
    proposed = proposed.substr(slash + 1);
  }
  request.name = proposed;
  request.filters = parse_filters(ofn->lpstrFilter);
  // The record counts filters from 1, the request from 0. With two filters, 2 becomes 1, while 0
  // or 3 falls back to the first.
  request.filter_index = ofn->nFilterIndex > 0 ? (int)ofn->nFilterIndex - 1 : 0;
  if (request.filter_index >= (int)request.filters.size()) request.filter_index = 0;
  request.file_must_exist = (ofn->Flags & PF_OFN_FILEMUSTEXIST) != 0;
  request.path_must_exist = request.file_must_exist || (ofn->Flags & PF_OFN_PATHMUSTEXIST) != 0;
  request.overwrite_prompt = save && (ofn->Flags & PF_OFN_OVERWRITEPROMPT) != 0;

  // The answer starts with the requested filter, so a provider that does not set one hands the
  // same filter back.
  PF_FILE_ANSWER answer = {std::string(), request.filter_index, 0};
  int result = pf_provider()->file_dialog(&request, &answer);
  // Below zero is a failure, zero a cancel and above zero a choice; a failure without an error
  // number gets the general one.
  if (result < 0) {
    last_dialog_error = answer.error ? answer.error : (PF_UINT)PF_CDERR_DIALOGFAILURE;
    return 0;
  }
  if (result == 0) return 0;
  // A zero byte inside the path would end it early for whoever reads lpstrFile as a C string.
  if (answer.path.empty() || answer.path.find('\0') != std::string::npos) {
    last_dialog_error = PF_FNERR_INVALIDFILENAME;
    return 0;
  }
  // The terminating zero counts: with nMaxFile 260, 259 bytes fit and 260 do not. The test
  // precedes the copy, so a refusal changes neither buffer nor filter index.
  if (answer.path.size() + 1 > ofn->nMaxFile) {
    last_dialog_error = PF_FNERR_BUFFERTOOSMALL;
    return 0;
  }
  std::memcpy(ofn->lpstrFile, answer.path.c_str(), answer.path.size() + 1);
  ofn->nFilterIndex = (PF_UINT)answer.filter_index + 1;
  return 1;
}

}  // namespace

PF_BOOL pf_get_open_file_name(PF_OPENFILENAME *ofn) { return file_dialog(ofn, false); }
PF_BOOL pf_get_save_file_name(PF_OPENFILENAME *ofn) { return file_dialog(ofn, true); }
PF_UINT pf_comm_dlg_extended_error(void) { return last_dialog_error; }

PF_ITEMIDLIST *pf_sh_browse_for_folder(const PF_BROWSEINFO *info) {
  if (!info) return nullptr;
  PF_FOLDER_REQUEST request = {info->hwndOwner, ansi(info->lpszTitle), os_path(info->pszSelection)};
  std::string folder;
  if (pf_provider()->folder_dialog(&request, &folder) != 1 || folder.empty()) return nullptr;
  if (info->pszDisplayName) {
    // The folder's own name is its last part: "/home/docs/" loses its final slash and gives
    // "docs". The root "/" is kept whole, as it has no other name.
    std::string own = folder;
    while (own.size() > 1 && own.back() == '/') own.pop_back();
    size_t slash = own.rfind('/');
    if (slash != std::string::npos && own.size() > 1) own = own.substr(slash + 1);
    // Only the display name is cut to the buffer; the item list below keeps the full path.
    if (own.size() >= PATH_BUFFER) own.resize(PATH_BUFFER - 1);
    std::memcpy(info->pszDisplayName, own.c_str(), own.size() + 1);
  }
  return new PF_ITEMIDLIST{folder};
}

PF_BOOL pf_sh_get_path_from_id_list(const PF_ITEMIDLIST *list, char *path) {
  if (!path) return 0;
  // Emptied before the checks, so a refused list leaves an empty text and not the buffer's old
  // content.
  path[0] = 0;
  if (!list || list->path.size() + 1 > PATH_BUFFER) return 0;
  std::memcpy(path, list->path.c_str(), list->path.size() + 1);
  return 1;
}

void pf_co_task_mem_free(PF_ITEMIDLIST *list) { delete list; }
