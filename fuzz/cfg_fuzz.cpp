// Fuzz target for the keyword-file reader: any bytes as a settings file, read line by line
// with the scan formats the settings reader uses; strings read are written back and must
// read back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/cfg.h"

namespace {

// clang-format off
const CFG_KEYWORD table[] = {
    {"text", 1}, {"bytes", 2}, {"words", 3}, {"longs", 4}, {"chars", 5},
    {"fraction", 6}, {"toolbar", 7}, {"tiny", 8}, {nullptr, 0},
};
// clang-format on

int read_token(const char **cursor, CFG_GET_INT_FN get_int) {
  for (int i = 0; i < 3 && **cursor; ++i) get_int(cursor);
  return 1;
}

// Writes bytes as a quoted value and reads them back through the string reader.
void check_round_trip(const char *bytes, int32_t length) {
  char *written = nullptr;
  size_t written_size = 0;
  FILE *out = open_memstream(&written, &written_size);
  if (!out) return;
  cfg_put_quoted(out, bytes, length);
  fclose(out);
  if (written_size < CFG_LINE_SIZE) {
    char back[CFG_LINE_SIZE];
    const char *cursor = written;
    int32_t limit = static_cast<int32_t>(sizeof back);
    cfg_get_string(back, &cursor, &limit);
    if (limit != length || memcmp(back, bytes, static_cast<size_t>(length)) != 0) abort();
  }
  free(written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FILE *file = fmemopen(const_cast<uint8_t *>(data), size, "rb");
  if (!file) return 0;
  CFG_STREAM stream;
  memset(&stream, 0, sizeof stream);
  stream.file = file;
  stream.table = table;
  stream.cursor = stream.line;
  cfg_token_hooks.reader = read_token;

  int32_t id;
  while ((id = cfg_next_line(&stream)) != -1) {
    char text[64];
    char tiny[1];
    int32_t count = 0;
    int16_t w[3];
    int32_t l[3];
    char c[2];
    double f;
    switch (id) {
      case 1: cfg_scan(&stream, "%s %s", text, 64, text, 8); break;
      case 2:
        cfg_scan(&stream, "%S", &count, 4, text, 64);
        check_round_trip(text, count);
        break;
      case 3: cfg_scan(&stream, "%W %w %h", &w[0], 2, &w[1], 2, &w[2], 2); break;
      case 4: cfg_scan(&stream, "%b %d %l", &l[0], 4, &l[1], 4, &l[2], 4); break;
      case 5: cfg_scan(&stream, "%c%c%c", &c[0], 1, &c[1], 1, &c[0], 1); break;
      case 6: cfg_scan(&stream, "%f %f", &f, 8, &f, 8); break;
      case 7: cfg_scan(&stream, "%T %T%s", text, 64); break;
      case 8: cfg_scan(&stream, "%s%S%s", tiny, 1, &count, 4, tiny, 0, text, 0); break;
      default: break;
    }
    if (strlen(stream.cursor) >= CFG_LINE_SIZE || stream.cursor < stream.line ||
        stream.cursor > stream.line + CFG_LINE_SIZE - 1)
      abort();
  }
  cfg_token_hooks.reader = nullptr;
  fclose(file);
  return 0;
}
