// Providers: whoever answers the layer's dialogs and desktop services. The program installs
// the host's providers (Qt dialogs, the desktop's browser and beep); tests install scripted
// ones that answer from a script and record what was asked. The layer's calls (file and
// folder dialogs, font chooser, message box, help, beep, shell notification) turn their
// window-system records into these requests and the answers back.
//
// Texts shown to the user are Unicode here; paths are the file system's bytes with '/'.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "platform/types.h"

struct PF_FILE_FILTER {
  QString description;
  QStringList patterns;  // "*.rsc"; "*" for every file
};

struct PF_FILE_REQUEST {
  PF_HWND owner;
  bool save;
  QString title;
  std::string folder;  // where the dialog opens; empty: the current folder
  std::string name;    // the name it proposes
  std::vector<PF_FILE_FILTER> filters;
  int filter_index;  // of the filter shown first, from 0
  bool path_must_exist;
  bool file_must_exist;
  bool overwrite_prompt;  // a save asks before it replaces an existing file
};

struct PF_FILE_ANSWER {
  std::string path;  // the chosen file, full
  int filter_index;  // the filter in use at the end
  PF_UINT error;     // for a failure: the common-dialog error code
};

struct PF_FOLDER_REQUEST {
  PF_HWND owner;
  QString title;
  std::string folder;  // selected at the start
};

struct PF_FONT_REQUEST {
  PF_HWND owner;
  QString title;
  QString face;
  double points;  // 0: no size proposed
  int weight;     // 400 normal, 700 bold
  bool italic;
};

struct PF_FONT_ANSWER {
  QString face;
  double points;
  int weight;
  bool italic;
};

// Results of the dialog providers: 1 chosen, 0 cancelled by the user, -1 failed (the answer's
// error tells why).
struct PF_PROVIDER {
  int (*file_dialog)(const PF_FILE_REQUEST *request, PF_FILE_ANSWER *answer);
  int (*folder_dialog)(const PF_FOLDER_REQUEST *request, std::string *folder);
  int (*font_dialog)(const PF_FONT_REQUEST *request, PF_FONT_ANSWER *answer);
  // The command id of the item chosen from a popup menu shown at a screen point (flags as
  // the tracking call got them), 0 when none was chosen.
  int (*popup_menu)(PF_HMENU menu, PF_UINT flags, int x, int y, PF_HWND owner);
  // The button pressed (PF_IDOK ...), for a message box of a type (PF_MB_...).
  int (*message_box)(PF_HWND owner, const QString &text, const QString &caption, PF_UINT type);
  // Opens an HTML page (a file, with an anchor in it or empty) in the desktop's browser; 1 when
  // the desktop took it.
  int (*open_help)(const std::string &file, const QString &anchor);
  void (*beep)(PF_UINT type);
  // A folder's contents changed (event as the shell numbers it); nothing needs it on Linux.
  void (*shell_changed)(long event, const std::string &path);
  // Opens the menu of a top-level window's menu bar at a position (from 0), as its mnemonic
  // key does; 1 when it opened.
  int (*menu_bar_open)(PF_HWND hwnd, int position);
};

// Installs a provider (copied; null members fall back to the layer's own: dialogs fail as
// "failure initializing common dialog", a popup menu chooses nothing, a message box is logged
// and gives its first button, help is not taken, the beep and the notification do nothing, a
// menu bar opens no menu).
// Null installs the fallbacks.
void pf_provider_set(const PF_PROVIDER *provider);
// The provider in use, every member set.
const PF_PROVIDER *pf_provider(void);
