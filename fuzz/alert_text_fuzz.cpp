// Fuzz target for the alert editor's reading of alert strings: any bytes (cut at their first NUL)
// as the text of an alert entry, read into the editor's form and built back language by
// language. Every line and button must end inside its slot, the icon be 0 to 9, every string
// built be empty or an alert string that fits its buffer, and reading it again build the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/trees/alert_text.h"
#include "support/alert_form.h"

namespace {

ALERT_TEXT form, again;

void check_slots(const ALERT_TEXT &f) {
  if (f.icon < 0 || f.icon > 9) std::abort();
  for (const auto &language : f.lines)
    for (const auto &line : language)
      if (!std::memchr(line, 0, sizeof line)) std::abort();
  for (const auto &language : f.buttons)
    for (const auto &button : language)
      if (!std::memchr(button, 0, sizeof button)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  text = text.c_str();
  alert_parse(&form, text.c_str());
  check_slots(form);
  for (int language = 0; language < LANG_VARIANTS; language++) {
    char built[ALERT_BUILD_SIZE], rebuilt[ALERT_BUILD_SIZE];
    alert_build(built, sizeof built, &form, language);
    size_t length = std::strlen(built);
    if (length + 1 >= sizeof built) std::abort();
    if (length > 0 && !alert_is_alert_string(built)) std::abort();
    alert_parse(&again, built);
    check_slots(again);
    alert_build(rebuilt, sizeof rebuilt, &again, 0);
    if (std::strcmp(built, rebuilt) != 0) std::abort();
  }
  return 0;
}
