// Name tables: symbolic flag and state texts, object type and entry kind names.
#include "resource/nametab.h"

#include <string>

#include <gtest/gtest.h>

#include "support/log.h"

namespace {

// Checks the texts that the name tables give for flag words, state words, object types and entry
// kinds, mostly from tables of input and wanted text. The flag names depend on the global
// master_mode, so the tests of flag texts set it through this guard, which restores the old value
// when the test ends, also after a failed check. The text functions fill a buffer of the caller
// and return the text, which is what gets compared.
struct MasterMode {
  // Member initialisers run before the constructor body, so this still sees the old value.
  int saved = master_mode;
  explicit MasterMode(int on) { master_mode = on; }
  ~MasterMode() { master_mode = saved; }
};

}  // namespace

TEST(NametabTest, FlagTexts) {
  MasterMode normal(0);
  struct Case {
    uint16_t flags;
    // With `all` 0 a word is named only if a single name covers it, otherwise it is written as a
    // number: 0x0005 gives "0x5", but 0x0600 gives OF_FL3DACT. `pascal` changes the joiner to " OR
    // ", the hex prefix to "$" and OF_EXIT to F_OF_EXIT.
    int all, pascal;
    const char *text;
  } cases[] = {
      {0x0000, 1, 0, "OF_NONE"},
      {0x0005, 1, 0, "OF_SELECTABLE|OF_EXIT"},
      {0x0005, 1, 1, "OF_SELECTABLE OR F_OF_EXIT"},
      {0x0005, 0, 0, "0x5"},
      {0x0005, 0, 1, "$5"},
      {0x0004, 0, 1, "F_OF_EXIT"},
      {0x0004, 0, 0, "OF_EXIT"},
      {0x2001, 1, 0, "OF_SELECTABLE|0x2000"},
      {0x2001, 1, 1, "OF_SELECTABLE OR $2000"},
      {0x0800, 1, 0, "0x800"},
      {0x0200, 0, 0, "OF_FL3DIND"},
      {0x0400, 1, 0, "OF_FL3DBAK"},
      {0x0600, 0, 0, "OF_FL3DACT"},
      {0x0620, 1, 0, "OF_LASTOB|OF_FL3DACT"},
      {0x01FF, 1, 0,
       "OF_SELECTABLE|OF_DEFAULT|OF_EXIT|OF_EDITABLE|OF_RBUTTON|OF_LASTOB|OF_TOUCHEXIT|"
       "OF_HIDETREE|OF_INDIRECT"},
      {0xE000, 1, 0, "0xE000"},
  };
  for (const Case &c : cases) {
    char buf[NAMETAB_TEXT_SIZE];
    EXPECT_STREQ(obj_flags_text(buf, c.flags, c.all, c.pascal), c.text)
        << std::hex << "flags 0x" << c.flags << " all " << c.all << " pascal " << c.pascal;
  }
}

TEST(NametabTest, MasterModeNamesPopupAndMoveable) {
  MasterMode master(1);
  char buf[NAMETAB_TEXT_SIZE];
  EXPECT_STREQ(obj_flags_text(buf, 0x0800, 1, 0), "OF_MOVEABLE");
  // 0x1800 is 0x1000 plus 0x0800; the higher bit is written first here, unlike the order of the
  // lower flags.
  EXPECT_STREQ(obj_flags_text(buf, 0x1800, 1, 0), "OF_POPUP|OF_MOVEABLE");
  // All bits set: nine names cover 0x01FF, OF_FL3DACT takes 0x0600 as one name, two more take
  // 0x1800, and the unnamed rest is $E000.
  EXPECT_STREQ(obj_flags_text(buf, 0xFFFF, 1, 1),
               "OF_SELECTABLE OR OF_DEFAULT OR F_OF_EXIT OR OF_EDITABLE OR OF_RBUTTON OR "
               "OF_LASTOB OR OF_TOUCHEXIT OR OF_HIDETREE OR OF_INDIRECT OR OF_FL3DACT OR "
               "OF_POPUP OR OF_MOVEABLE OR $E000")
      << "the longest text fits the buffer";
}

TEST(NametabTest, StateTexts) {
  // Same rules as for flags: 0x0108 is 0x0008 with a name plus 0x0100 without one, so the rest
  // follows as hex.
  struct Case {
    uint16_t state;
    int all, pascal;
    const char *text;
  } cases[] = {
      {0x0000, 1, 0, "OS_NORMAL"},
      {0x0081, 1, 0, "OS_SELECTED|OS_DRAW3D"},
      {0x0081, 1, 1, "OS_SELECTED OR OS_DRAW3D"},
      {0x0081, 0, 0, "0x81"},
      {0x0100, 1, 0, "0x100"},
      {0x0108, 1, 0, "OS_DISABLED|0x100"},
      {0x0040, 0, 1, "OS_WHITEBAK"},
      {0x7F00, 0, 1, "$7F00"},
  };
  for (const Case &c : cases) {
    char buf[NAMETAB_TEXT_SIZE];
    EXPECT_STREQ(obj_state_text(buf, c.state, c.all, c.pascal), c.text) << std::hex << "state 0x" << c.state;
  }
}

TEST(NametabTest, TypeNames) {
  // The whole number is looked up: 0x1114 has 20, the number of G_BOX, in its low byte and is
  // still unknown, so a caller must strip the extended type first.
  struct Case {
    int type;
    const char *name;
  } cases[] = {
      {20, "G_BOX"},
      {21, "G_TEXT"},
      {28, "G_STRING"},
      {33, "G_CICON"},
      {35, "G_POPUP"},
      {36, "  ERROR: Unknown type"},
      {37, "G_EDIT"},
      {41, "G_OBLINK"},
      {19, "  ERROR: Unknown type"},
      {42, "  ERROR: Unknown type"},
      {0x1114, "  ERROR: Unknown type"},
      {-1, "  ERROR: Unknown type"},
  };
  for (const Case &c : cases) EXPECT_STREQ(obj_type_name(c.type), c.name) << "type " << c.type;
}

TEST(NametabTest, EntryKindNames) {
  // The index is the kind. Kinds 1 to 9 have names; 0 and 10 test both ends of the range.
  const char *names[] = {"unknown form", "free form",    "menu",       "form/dialog", "Alert string", "Free string",
                         "Free image",   "Mouse cursor", "BubbleMore", "BubbleUser",  "unknown form"};
  const char *shorts[] = {"unknown", "free",   "menu", "dialog", "alert",  "string",
                          "image",   "cursor", "more", "user",   "unknown"};
  for (int kind = 0; kind <= 10; kind++) {
    EXPECT_STREQ(entry_kind_name(kind), names[kind]) << "kind " << kind;
    EXPECT_STREQ(entry_kind_short_name(kind), shorts[kind]) << "kind " << kind;
  }
  EXPECT_STREQ(entry_kind_name(-1), "unknown form");
}
