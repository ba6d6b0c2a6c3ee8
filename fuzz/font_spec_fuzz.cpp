// Fuzz target for the font spec reader: any text as a settings value. A text that
// reads is written back; the written text, when it fits the 255 characters the reader takes,
// reads as the same record and writes the same again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gem/vdi/font_spec.h"
#include "support/mem.h"

namespace {

std::string written(const FONT_SPEC &spec) {
  char *text = font_spec_to_text(&spec);
  if (!text) abort();
  std::string out = text;
  mem_free(text);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.c_str();  // a settings value ends at its first zero byte
  FONT_SPEC first;
  if (!font_spec_from_text(text.c_str(), &first)) return 0;
  if (first.name[0] == '\0' || std::strlen(first.name) > 255) abort();
  std::string once = written(first);
  if (once.size() > 255) return 0;
  FONT_SPEC second;
  if (!font_spec_from_text(once.c_str(), &second)) abort();
  if (second.size != first.size || second.effects != first.effects || second.kind != first.kind) abort();
  if (written(second) != once) abort();
  return 0;
}
