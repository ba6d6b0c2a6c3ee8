// Name tables of the text outputs: symbolic ob_flags and ob_state texts in C or Pascal style,
// GEM object type names and entry kind names.
#include "resource/nametab.h"

#include <cstdio>
#include <cstring>

#include "support/log.h"

namespace {

struct BIT_NAME {
  uint16_t mask;   // the bits the name covers
  uint16_t value;  // the value of those bits that the name stands for
  const char *name;
  int master_only;  // named only in master mode
};

// Lowest bit first; the 3D bits 0x600 form one field of three values.
// clang-format off
const BIT_NAME flag_names[] = {
    {0x0001, 0x0001, "OF_SELECTABLE", 0}, {0x0002, 0x0002, "OF_DEFAULT", 0},
    {0x0004, 0x0004, "OF_EXIT", 0},       {0x0008, 0x0008, "OF_EDITABLE", 0},
    {0x0010, 0x0010, "OF_RBUTTON", 0},    {0x0020, 0x0020, "OF_LASTOB", 0},
    {0x0040, 0x0040, "OF_TOUCHEXIT", 0},  {0x0080, 0x0080, "OF_HIDETREE", 0},
    {0x0100, 0x0100, "OF_INDIRECT", 0},   {0x0600, 0x0200, "OF_FL3DIND", 0},
    {0x0600, 0x0400, "OF_FL3DBAK", 0},    {0x0600, 0x0600, "OF_FL3DACT", 0},
    {0x1000, 0x1000, "OF_POPUP", 1},      {0x0800, 0x0800, "OF_MOVEABLE", 1},
};
// clang-format on

// clang-format off
const BIT_NAME state_names[] = {
    {0x01, 0x01, "OS_SELECTED", 0}, {0x02, 0x02, "OS_CROSSED", 0},
    {0x04, 0x04, "OS_CHECKED", 0},  {0x08, 0x08, "OS_DISABLED", 0},
    {0x10, 0x10, "OS_OUTLINED", 0}, {0x20, 0x20, "OS_SHADOWED", 0},
    {0x40, 0x40, "OS_WHITEBAK", 0}, {0x80, 0x80, "OS_DRAW3D", 0},
};
// clang-format on

// clang-format off
const char *const type_names[] = {
    "G_BOX",    "G_TEXT",      "G_BOXTEXT", "G_IMAGE",   "G_USERDEF",  "G_IBOX",
    "G_BUTTON", "G_BOXCHAR",   "G_STRING",  "G_FTEXT",   "G_FBOXTEXT", "G_ICON",
    "G_TITLE",  "G_CICON",     "G_SWBUTTON", "G_POPUP",  nullptr,      "G_EDIT",
    "G_SHORTCUT", "G_SLIST",   "G_EXTBOX",  "G_OBLINK",
};
// clang-format on
const char unknown_type[] = "  ERROR: Unknown type";

const char *const kind_names[] = {"free form",  "menu",         "form/dialog", "Alert string", "Free string",
                                  "Free image", "Mouse cursor", "BubbleMore",  "BubbleUser"};
const char *const kind_short_names[] = {"free", "menu", "dialog", "alert", "string", "image", "cursor", "more", "user"};

const char *bit_name(const BIT_NAME &n, int pascal, int flag_style) {
  return flag_style && pascal && n.value == 0x0004 ? "F_OF_EXIT" : n.name;
}

// The value (not 0) as names and a number.
const char *bits_text(char *buf, uint16_t value, int all, int pascal, const BIT_NAME *names, size_t count,
                      int flag_style) {
  const char *separator = pascal ? " OR " : "|";
  const char *prefix = pascal ? "$" : "0x";
  size_t len = 0;
  uint16_t rest = value;
  for (size_t i = 0; i < count; i++) {
    const BIT_NAME &n = names[i];
    if ((n.master_only && !master_mode) || (value & n.mask) != n.value) continue;
    if (!all) {
      // One name only when it says everything; otherwise the number says it.
      if (value != n.value) break;
      snprintf(buf, NAMETAB_TEXT_SIZE, "%s", bit_name(n, pascal, flag_style));
      return buf;
    }
    len += (size_t)snprintf(buf + len, NAMETAB_TEXT_SIZE - len, "%s%s", len ? separator : "",
                            bit_name(n, pascal, flag_style));
    rest = (uint16_t)(rest & ~n.mask);
  }
  if (!all) {
    snprintf(buf, NAMETAB_TEXT_SIZE, "%s%X", prefix, (unsigned)value);
    return buf;
  }
  if (rest) snprintf(buf + len, NAMETAB_TEXT_SIZE - len, "%s%s%X", len ? separator : "", prefix, (unsigned)rest);
  return buf;
}

}  // namespace

const char *obj_flags_text(char *buf, uint16_t flags, int all, int pascal) {
  if (flags == 0) return "OF_NONE";
  return bits_text(buf, flags, all, pascal, flag_names, sizeof flag_names / sizeof flag_names[0], 1);
}

const char *obj_state_text(char *buf, uint16_t state, int all, int pascal) {
  if (state == 0) return "OS_NORMAL";
  return bits_text(buf, state, all, pascal, state_names, sizeof state_names / sizeof state_names[0], 0);
}

const char *obj_type_name(int type) {
  // The type as a 16-bit number: an extended type in the high byte makes it unknown.
  uint16_t t = (uint16_t)type;
  if (t < 20 || t > 41 || !type_names[t - 20]) return unknown_type;
  return type_names[t - 20];
}

const char *entry_kind_name(int kind) { return kind >= 1 && kind <= 9 ? kind_names[kind - 1] : "unknown form"; }

const char *entry_kind_short_name(int kind) { return kind >= 1 && kind <= 9 ? kind_short_names[kind - 1] : "unknown"; }
