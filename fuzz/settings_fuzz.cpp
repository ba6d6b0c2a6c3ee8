// Fuzz target for the editor's settings reader: any bytes as "varn.inf", read with every key
// applied and layout records to fill, then written and read again. No desktop exists, so the
// icon lines are read and converted but make no icons.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "editor/app/desk_icons.h"
#include "editor/app/settings_file.h"
#include "editor/app/settings_keys.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "scratch_file.h"

namespace {

int read_file(const char *path, WIN_LAYOUT_REC *records, int count) {
  CFG_STREAM *stream = cfg_open_read(path, settings_keys);
  if (!stream) return 0;
  int disk = settings_read(stream, 1, records, count);
  cfg_close(stream);
  return disk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static char first_ext[FILE_EXT_COUNT][4];
  static bool kept = false;
  if (!kept) {
    std::memcpy(first_ext, file_ext, sizeof file_ext);
    kept = true;
  }
  std::memcpy(file_ext, first_ext, sizeof file_ext);
  settings = SETTINGS{};
  desk_pos_clear();
  scr_width = 1024;
  scr_height = 768;
  static const std::string in = scratch_base("settings_fuzz") + ".inf";
  static const std::string out = scratch_base("settings_fuzz_out") + ".inf";
  if (!scratch_write(in, data, size)) return 0;
  WIN_LAYOUT_REC records[32] = {};
  read_file(in.c_str(), records, 32);
  for (const WIN_LAYOUT_REC &record : records)
    if (record.id != 0 && (record.id < 1 || record.id > 105)) __builtin_trap();
  if (settings.safety > 4 || settings.namelen < 1 || settings.namelen > 32 || settings.sort > 4) __builtin_trap();
  settings_write(out.c_str(), nullptr, 0);
  read_file(out.c_str(), nullptr, 0);
  std::remove(in.c_str());
  std::remove(out.c_str());
  return 0;
}
