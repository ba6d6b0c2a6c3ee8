// The editor's settings on a desktop of the test kit: a folder of each test's own as HOME and
// XDG_CONFIG_HOME, the settings, extensions and free places the program starts with, the
// editor's icon hooks, and a 1024 x 768 screen for the unit conversions.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/app/app_main.h"
#include "editor/app/desk_icons.h"
#include "editor/app/settings_file.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem_desktop/desk_fixture.h"
#include "support/path.h"

class SettingsTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // The application behind editor/core's upcalls, as at start.
    app_install();
    static char first_ext[FILE_EXT_COUNT][4];
    static bool kept = false;
    if (!kept) std::memcpy(first_ext, file_ext, sizeof file_ext), kept = true;
    std::memcpy(file_ext, first_ext, sizeof file_ext);
    settings = SETTINGS{};
    settings_path[0] = 0;
    desk_pos_clear();
    desk_documents = DESK_DOCUMENTS{};
    path_set_home(nullptr);
    dir = std::filesystem::temp_directory_path() / ("varn_settings_" + std::to_string(getpid()) + "_" + test_name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "home");
    std::filesystem::create_directories(dir / "config");
    setenv("HOME", (dir / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    desk_icons_install();
    scr_width = 1024;
    scr_height = 768;
  }
  void TearDown() override {
    // The editor's icons own what their hooks made.
    while (desk.groups && desk_remove_icon(desk.groups, 1, 0)) {
    }
    DesktopTest::TearDown();
    std::filesystem::remove_all(dir);
  }

  static std::string read_file(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void write_file(const std::filesystem::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The first word of every line.
  static std::vector<std::string> keywords_of(const std::string &text) {
    std::vector<std::string> words;
    for (const std::string &line : lines_of(text)) words.push_back(line.substr(0, line.find(' ')));
    return words;
  }
  // Reads a file as Load config does, but with restore on and layout records.
  static int read_settings(const std::filesystem::path &path, int restore, WIN_LAYOUT_REC *records = nullptr,
                           int count = 0) {
    CFG_STREAM *stream = cfg_open_read(path.c_str(), settings_keys_table());
    if (!stream) return -1;
    int disk = settings_read(stream, restore, records, count);
    cfg_close(stream);
    return disk;
  }
  static const CFG_KEYWORD *settings_keys_table();
  // The groups of the desktop in ring order as "kind label".
  static std::vector<std::string> icons() {
    std::vector<std::string> out;
    if (DESK_GROUP *group = desk.groups) do {
        out.push_back(std::to_string(group->kind) + " " + (group->block ? group->block->text : ""));
        group = group->next;
      } while (group != desk.groups);
    return out;
  }

  std::filesystem::path dir;
};

#include "editor/app/settings_keys.h"
inline const CFG_KEYWORD *SettingsTest::settings_keys_table() { return settings_keys; }
