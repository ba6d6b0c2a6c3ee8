// Key names: the shortcut-name table and the shortcut at the end of menu texts.
#include "support/keyname.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Makes names printable in failure messages: bytes outside 0x20 to 0x7E become hexadecimal in
// angle brackets, so "\001F1" reads <01>F1. A real < is not escaped.
std::string shown(const char *name) {
  std::string out;
  for (const char *p = name; *p; ++p) {
    // Where char is signed, \236 would be negative and print with leading FF digits; as an
    // unsigned value it gives <9E>, which fits the buffer.
    auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      snprintf(hex, sizeof hex, "<%02X>", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

TEST(KeyName, NamesGiveTheirKeyWords) {
  // One or more names from each group of the table; \001 is Shift, \007 Alternate.
  const struct {
    // An octal escape ends after three digits, so "\0071" is Alternate followed by the digit 1.
    // Keep the leading zeros when adding names.
    const char *name;
    // The high byte names the key and the low byte the character it gives: A is 0x1E41, a is
    // 0x1E61 and ^A is 0x1E01, all on key 0x1E. Several spellings may share a word, as SPACE, a
    // blank and \177 do.
    uint16_t key;
  } cases[] = {
      {"F1", 0x3B00},       {"F10", 0x4400},      {"\001F1", 0x5400},   {"sF10", 0x5D00},     {"^F3", 0x5600},
      {"\0071", 0x7800},    {"\0070", 0x8100},    {"\007\236", 0x8200}, {"\007\341", 0x8200}, {"\007'", 0x8300},
      {"\007A", 0x1E00},    {"\007Z", 0x1500},    {"\007\216", 0x285D}, {"\007\232", 0x1A40}, {"^\007A", 0x1EC1},
      {"^\007Z", 0x15DA},   {"^1", 0x0211},       {"^2", 0x0300},       {"^0", 0x0B10},       {"^A", 0x1E01},
      {"^Z", 0x151A},       {"^\216", 0x2804},    {"^'", 0x0D07},       {"^~", 0x2B1E},       {"1", 0x0231},
      {"0", 0x0B30},        {"A", 0x1E41},        {"a", 0x1E61},        {"z", 0x157A},        {"\216", 0x2884},
      {"\236", 0x0C9E},     {"\341", 0x0C9E},     {"\0011", 0x0221},    {"\0013", 0x04DD},    {"\0010", 0x0B3D},
      {"^(", 0x0908},       {"^)", 0x0A09},       {"\001Q", 0x1051},    {"\001\216", 0x1A9A}, {"\001\231", 0x288E},
      {"\001\232", 0x2799}, {"^\001A", 0x1E81},   {"\001^Z", 0x159A},   {" ", 0x3920},        {"\177", 0x3920},
      {"SPACE", 0x3920},    {"^Space", 0x3900},   {"^SPC", 0x3900},     {"\001SPC", 0x3920},  {"*", 0x662A},
      {"/", 0x652F},        {"=", 0x0B3D},        {"Del", 0x537F},      {"^DEL", 0x531F},     {"Esc", 0x011B},
      {"\033", 0x011B},     {"\007\033", 0x0100}, {"Ins.", 0x5200},     {"INSERT", 0x5200},   {"\001Ins", 0x5230},
      {"^INSERT", 0x5210},  {"TAB", 0x0F09},      {"^Tab", 0x0F00},     {"\001UNDO", 0x6103}, {"^Undo", 0x6104},
      {"Ret.", 0x1C0D},     {"^Return", 0x1C0A},  {"Help", 0x6200},     {"^HELP", 0x6204},    {"\001Home", 0x4737},
      {"^Home", 0x7700},    {"BS", 0x0E08},       {"^,", 0x330C},       {"^.", 0x340E},       {"\001", 0x4800},
      {"\001\001", 0x4838}, {"\002", 0x5000},     {"\001\002", 0x5032}, {"\004", 0x4B00},     {"\001\004", 0x4B34},
      {"^\004", 0x7300},    {"\003", 0x4D00},     {"^\003", 0x7400},    {"\001\003", 0x4D36}, {"'A'", 0x1E41},
      {"<a>", 0x1E61},      {"'a'junk", 0x1E61},  {"<\001>", 0x4800},
  };
  for (const auto &c : cases) {
    // No expected word is 0, so a call that reports success without storing a key still fails.
    uint16_t key = 0;
    EXPECT_EQ(key_from_name(&key, c.name), 1) << shown(c.name);
    EXPECT_EQ(key, c.key) << shown(c.name) << " gave 0x" << std::hex << key;
  }
}

TEST(KeyName, UnknownNamesLeaveTheKeyAlone) {
  // Near misses of valid names: the case matters for f1 and help, ^Q1 has a character too many,
  // and the quoted forms lack their closing mark or, in <a', end with the wrong one.
  const char *unknown[] = {"", "f1", "F11", "'", "<", "'a", "<a", "<a'", "help", "^Q1", "\001a"};
  for (const char *name : unknown) {
    // Callers may keep a default in the variable, since a failed lookup must not touch it.
    uint16_t key = 0x1234;
    EXPECT_EQ(key_from_name(&key, name), 0) << shown(name);
    EXPECT_EQ(key, 0x1234) << shown(name);
  }
  EXPECT_EQ(key_from_name(nullptr, nullptr), 0);
}

TEST(KeyName, ShortNamesAreNotReadPastTheirEnd) {
  // Blocks of exactly the name's size, so that the sanitizer sees any read beyond them.
  for (const char *name : {"'", "<", "'x", "<x"}) {
    // The extra byte is the terminating zero. For a lone quote the block has 2 bytes, so looking
    // for the closing mark at index 2 without first testing index 1 would read outside it.
    size_t size = strlen(name) + 1;
    std::unique_ptr<char[]> block(new char[size]);
    memcpy(block.get(), name, size);
    uint16_t key = 0;
    EXPECT_EQ(key_from_name(&key, block.get()), 0) << name;
  }
}

TEST(MenuTextKey, FindsTheShortcutAtTheEnd) {
  const struct {
    // The last word is copied and its offset stored even when the result is 0, as for "name" at 6,
    // so callers must test the result first. A single plain word such as Quit counts as the title
    // and leaves the name empty, but a quoted one such as 'q' is taken even at offset 0.
    const char *text;
    int result;
    const char *name;
    int16_t position;
  } cases[] = {
      {"  Quit    ^Q  ", 1, "^Q", 10},
      {"Open ...", 0, "...", 5},
      {"Quit", 0, "", -1},
      {"   ", 0, "", -1},
      {"", 0, "", -1},
      {"Show  Q", 1, "Q", 6},
      {"Insert  Ins", 1, "Ins", 8},
      {"Help  F1 ", 1, "F1", 6},
      {"Word abcdefghijkl", 0, "abcdefghi", 5},
      {"Item \001Zz", 1, "\001Zz", 5},
      {"Item \007unknown", 1, "\007unknown", 5},
      {"Item 'x'", 1, "'x'", 5},
      {"Item <y> ", 1, "<y>", 5},
      {"'q'", 1, "'q'", 0},
      {"  <q>", 1, "<q>", 2},
      {"x '", 0, "'", 2},
      {"Item  name", 0, "name", 6},
  };
  for (const auto &c : cases) {
    // Ten bytes hold nine characters and the terminating zero, which is why abcdefghijkl comes
    // back as abcdefghi.
    char name[10];
    // The filler shows whether the function ends the name itself, also when it finds none and must
    // store an empty string.
    memset(name, '#', sizeof name);
    // Rows that expect -1 pass if the function leaves the position alone, so they do not prove
    // that it stores -1.
    int16_t position = -1;
    EXPECT_EQ(menu_text_split_key(name, c.text, &position), c.result) << c.text;
    EXPECT_EQ(shown(name), shown(c.name)) << c.text;
    EXPECT_EQ(position, c.position) << c.text;
  }
  char name[10];
  EXPECT_EQ(menu_text_split_key(name, "Close  ^U", nullptr), 1) << "the position is optional";
  EXPECT_STREQ(name, "^U");
}
