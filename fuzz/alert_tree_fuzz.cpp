// Fuzz target for the alert box: any bytes (cut at their first NUL) as an alert string, parsed
// and laid out in every look, in both colour modes and with every default button. Every object
// must stay in the tree and every text end inside the alert's buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gem/objects/alert_tree.h"
#include "resource/look.h"

namespace {

void check_text(const ALERT_TREE &a, const char *text) {
  const char *begin = a.text, *end = a.text + sizeof a.text;
  if (text < begin || text >= end) std::abort();
  if (!std::memchr(text, 0, static_cast<size_t>(end - text))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string alert(reinterpret_cast<const char *>(data), size);
  alert = alert.c_str();
  static const int looks[] = {LOOK_NONE, LOOK_OWN, LOOK_MYDIAL, LOOK_WINDOWS, LOOK_AES};
  for (int look : looks)
    for (int colours = 0; colours < 2; colours++) {
      ALERT_TREE a;
      ALERT_METRICS m = {look, 0, 8, 16, colours};
      if (!alert_tree_build(&a, static_cast<int>(size % 11), alert.c_str(), &m)) return 0;
      if (a.lines < 1 || a.lines > ALERT_MAX_LINES || a.buttons < 1 || a.buttons > ALERT_MAX_BUTTONS) std::abort();
      if (a.first_button + a.buttons > ALERT_MAX_OBJECTS) std::abort();
      if (!(a.tree[a.first_button + a.buttons - 1].ob_flags & 0x20)) std::abort();
      for (int i = 0; i < a.buttons; i++) check_text(a, a.tree[a.first_button + i].ob_spec.free_string);
      if (a.default_button < 0 || a.default_button > a.buttons) std::abort();
    }
  return 0;
}
