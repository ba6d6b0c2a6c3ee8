// Regional settings of the date and time texts. There is no "intl" profile on this system, so
// the six keys start with the usual defaults and change only when the program sets them.
#include "support/intl.h"

#include "support/str.h"

namespace {

struct INTL_KEY {
  const char *name;
  const char *fallback;
  char value[32];
  int set;
};

// clang-format off
INTL_KEY intl_keys[] = {
    {"sTime", ":", "", 0},
    {"iTime", "0", "", 0},
    {"ITLZero", "1", "", 0},
    {"sDate", ".", "", 0},
    {"sShortDate", "dd.MM.yy", "", 0},
    {"iDate", "1", "", 0},
};
// clang-format on

INTL_KEY *intl_find(const char *key) {
  if (!key) return nullptr;
  for (INTL_KEY &row : intl_keys)
    if (str_icmp(row.name, key) == 0) return &row;
  return nullptr;
}

}  // namespace

size_t intl_get(const char *key, const char *def, char *buf, size_t size) {
  const INTL_KEY *row = intl_find(key);
  const char *value = row ? (row->set ? row->value : row->fallback) : def;
  if (!value) value = "";
  if (!buf || size == 0) return 0;
  str_lcopy(buf, size, value);
  return str_len(buf);
}

int intl_set(const char *key, const char *value) {
  INTL_KEY *row = intl_find(key);
  if (!row) return 0;
  row->set = value != nullptr;
  str_lcopy(row->value, sizeof row->value, value ? value : "");
  return 1;
}
