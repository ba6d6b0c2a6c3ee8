// Scripted providers for tests: the dialogs and desktop services answer from a script of
// answers queued by the test, and every request is recorded, so a test checks what the
// program asked (title, filters, flags, texts) and steers what it gets. A request with no
// answer left is counted as starved and answered as a cancel, never waited for.
#pragma once

#include <string>
#include <vector>

#include "platform/provider.h"

// Installs the scripted provider and clears script and records.
void pf_script_install(void);
void pf_script_reset(void);

// Answers, used in the order queued, one queue per kind of request.
void pf_script_file(int result, const std::string &path, int filter_index = -1, PF_UINT error = 0);
void pf_script_folder(int result, const std::string &folder);
void pf_script_font(int result, const PF_FONT_ANSWER &answer);
void pf_script_message_box(int button);
// The command id a popup menu answers (0: none chosen).
void pf_script_popup_menu(PF_UINT id);

struct PF_SCRIPT_MESSAGE_BOX {
  QString text;
  QString caption;
  PF_UINT type;
};

struct PF_SCRIPT_HELP {
  std::string file;
  QString anchor;
};

struct PF_SCRIPT_SHELL_NOTICE {
  long event;
  std::string path;
};

// What was asked, in order.
struct PF_SCRIPT_RECORD {
  std::vector<PF_FILE_REQUEST> files;
  std::vector<PF_FOLDER_REQUEST> folders;
  std::vector<PF_FONT_REQUEST> fonts;
  std::vector<std::string> popup_menus;  // each menu as its dump shows it
  std::vector<PF_SCRIPT_MESSAGE_BOX> message_boxes;
  std::vector<PF_SCRIPT_HELP> help;
  std::vector<PF_UINT> beeps;
  std::vector<PF_SCRIPT_SHELL_NOTICE> shell_notices;
  std::vector<int> menu_bar_titles;  // positions of the titles opened by their mnemonic keys
  int starved;                       // requests that found no answer
};
const PF_SCRIPT_RECORD &pf_script_record(void);
// Whether help pages open (1, the default) or the desktop refuses them (0).
void pf_script_help_result(int result);
