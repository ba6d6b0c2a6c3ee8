// The form test of GEM alert strings.
#include "support/alert_form.h"

#include <cstring>

int alert_is_alert_string(const char *text) {
  if (!text || text[0] != '[' || static_cast<unsigned char>(text[1]) < '0') return 0;
  if (text[2] != ']' || text[3] != '[') return 0;
  const char *between = std::strstr(text + 4, "][");
  if (!between) return 0;
  // The closing ']' of the button group is the last character of the text.
  size_t len = std::strlen(text);
  return text + len - 1 > between + 1 && text[len - 1] == ']';
}
