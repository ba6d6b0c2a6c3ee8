// Fuzz target for the tool-bar layout text of the settings file ("%T"): any line is read into
// a registered bar; what reads is written back, and the written text reads as the same order
// and writes the same again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gem/desktop/tb_def.h"
#include "support/cfg.h"

namespace {

TB_DEF *registered(void) {
  static TB_DEF *def = nullptr;
  if (!def) {
    TB_BUTTON buttons[3] = {
        {10, 1, 1, 0, const_cast<char *>("One")}, {11, 2, 2, 0, const_cast<char *>("Two")}, {12, 3, 7, 0, nullptr}};
    def = tb_def_make(100, nullptr, buttons, 3, nullptr);
    if (!def) abort();
  }
  return def;
}

std::vector<int> order_of(const TB_DEF *def) {
  std::vector<int> entries;
  if (!def->order) return entries;
  for (int i = 0; i < def->order_length; i++) {
    int entry = def->order[i];
    if (entry != TB_SEPARATOR && (entry < 0 || entry >= def->count)) abort();
    entries.push_back(entry);
  }
  if (def->order[def->order_length] != TB_END) abort();
  return entries;
}

std::string written(void) {
  char text[8192] = "";
  FILE *file = fmemopen(text, sizeof text - 1, "w");
  if (!file) abort();
  if (!tb_layout_write(100, file)) abort();
  std::fclose(file);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // A settings line: at most the line buffer, ending at its first zero byte.
  std::string line(reinterpret_cast<const char *>(data), size < CFG_LINE_SIZE - 1 ? size : CFG_LINE_SIZE - 1);
  line = line.c_str();
  TB_DEF *def = registered();
  const char *cursor = line.c_str();
  if (!tb_layout_read(&cursor, cfg_get_int)) return 0;
  if (cursor < line.c_str() || cursor > line.c_str() + line.size()) abort();
  std::vector<int> first = order_of(def);
  std::string once = written();
  const char *again = once.c_str();
  if (!tb_layout_read(&again, cfg_get_int)) abort();
  if (order_of(def) != first) abort();
  if (written() != once) abort();
  return 0;
}
