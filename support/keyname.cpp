// Key names: the table of shortcut names of menu texts and the lookups over it.
#include "support/keyname.h"

#include <cstring>

namespace {

// Byte 1 is the Shift marker (Atari's up-arrow glyph), byte 7 the Alternate marker and '^'
// Control; 0x8E, 0x99, 0x9A are the Atari capital umlauts, 0x9E and 0xE1 the two sharp s.
// Letter scan codes are those of the German Atari keyboard. The first row with a name wins.
// clang-format off
const KEYNAME key_names[] = {
    // F1 to F10
    {0x3B00, "F1"}, {0x3C00, "F2"}, {0x3D00, "F3"}, {0x3E00, "F4"}, {0x3F00, "F5"}, {0x4000, "F6"},
    {0x4100, "F7"}, {0x4200, "F8"}, {0x4300, "F9"}, {0x4400, "F10"},
    // Shift F1 to F10
    {0x5400, "\001F1"}, {0x5500, "\001F2"}, {0x5600, "\001F3"}, {0x5700, "\001F4"},
    {0x5800, "\001F5"}, {0x5900, "\001F6"}, {0x5A00, "\001F7"}, {0x5B00, "\001F8"},
    {0x5C00, "\001F9"}, {0x5D00, "\001F10"},
    // sF1 to sF10, the same keys
    {0x5400, "sF1"}, {0x5500, "sF2"}, {0x5600, "sF3"}, {0x5700, "sF4"}, {0x5800, "sF5"},
    {0x5900, "sF6"}, {0x5A00, "sF7"}, {0x5B00, "sF8"}, {0x5C00, "sF9"}, {0x5D00, "sF10"},
    // Control F1 to F10, the same keys as Shift
    {0x5400, "^F1"}, {0x5500, "^F2"}, {0x5600, "^F3"}, {0x5700, "^F4"}, {0x5800, "^F5"},
    {0x5900, "^F6"}, {0x5A00, "^F7"}, {0x5B00, "^F8"}, {0x5C00, "^F9"}, {0x5D00, "^F10"},
    // Alternate and a digit
    {0x7800, "\0071"}, {0x7900, "\0072"}, {0x7A00, "\0073"}, {0x7B00, "\0074"}, {0x7C00, "\0075"},
    {0x7D00, "\0076"}, {0x7E00, "\0077"}, {0x7F00, "\0078"}, {0x8000, "\0079"}, {0x8100, "\0070"},
    // Alternate and sharp s, apostrophe
    {0x8200, "\007\236"}, {0x8200, "\007\341"}, {0x8300, "\007'"},
    // Alternate and a letter
    {0x1E00, "\007A"}, {0x3000, "\007B"}, {0x2E00, "\007C"}, {0x2000, "\007D"}, {0x1200, "\007E"},
    {0x2100, "\007F"}, {0x2200, "\007G"}, {0x2300, "\007H"}, {0x1700, "\007I"}, {0x2400, "\007J"},
    {0x2500, "\007K"}, {0x2600, "\007L"}, {0x3200, "\007M"}, {0x3100, "\007N"}, {0x1800, "\007O"},
    {0x1900, "\007P"}, {0x1000, "\007Q"}, {0x1300, "\007R"}, {0x1F00, "\007S"}, {0x1400, "\007T"},
    {0x1600, "\007U"}, {0x2F00, "\007V"}, {0x1100, "\007W"}, {0x2D00, "\007X"}, {0x2C00, "\007Y"},
    {0x1500, "\007Z"},
    // Alternate and an umlaut
    {0x285D, "\007\216"}, {0x275B, "\007\231"}, {0x1A40, "\007\232"},
    // Control Alternate and a letter
    {0x1EC1, "^\007A"}, {0x30C2, "^\007B"}, {0x2EC3, "^\007C"}, {0x20C4, "^\007D"},
    {0x12C5, "^\007E"}, {0x21C6, "^\007F"}, {0x22C7, "^\007G"}, {0x23C8, "^\007H"},
    {0x17C9, "^\007I"}, {0x24CA, "^\007J"}, {0x25CB, "^\007K"}, {0x26CC, "^\007L"},
    {0x32CD, "^\007M"}, {0x31CE, "^\007N"}, {0x18CF, "^\007O"}, {0x19D0, "^\007P"},
    {0x10D1, "^\007Q"}, {0x13D2, "^\007R"}, {0x1FD3, "^\007S"}, {0x14D4, "^\007T"},
    {0x16D5, "^\007U"}, {0x2FD6, "^\007V"}, {0x11D7, "^\007W"}, {0x2DD8, "^\007X"},
    {0x2CD9, "^\007Y"}, {0x15DA, "^\007Z"},
    // Control and a digit
    {0x0211, "^1"}, {0x0300, "^2"}, {0x0413, "^3"}, {0x0514, "^4"}, {0x0615, "^5"}, {0x071E, "^6"},
    {0x0817, "^7"}, {0x0918, "^8"}, {0x0A19, "^9"}, {0x0B10, "^0"},
    // Control and a letter
    {0x1E01, "^A"}, {0x3002, "^B"}, {0x2E03, "^C"}, {0x2004, "^D"}, {0x1205, "^E"}, {0x2106, "^F"},
    {0x2207, "^G"}, {0x2308, "^H"}, {0x1709, "^I"}, {0x240A, "^J"}, {0x250B, "^K"}, {0x260C, "^L"},
    {0x320D, "^M"}, {0x310E, "^N"}, {0x180F, "^O"}, {0x1910, "^P"}, {0x1011, "^Q"}, {0x1312, "^R"},
    {0x1F13, "^S"}, {0x1414, "^T"}, {0x1615, "^U"}, {0x2F16, "^V"}, {0x1117, "^W"}, {0x2D18, "^X"},
    {0x2C19, "^Y"}, {0x151A, "^Z"},
    // Control and an umlaut or a sign
    {0x2804, "^\216"}, {0x2714, "^\231"}, {0x1A01, "^\232"}, {0x0C1E, "^\236"}, {0x0D07, "^'"},
    {0x291C, "^#"}, {0x4A1F, "^-"}, {0x4E0B, "^+"}, {0x2B1E, "^~"},
    // digits
    {0x0231, "1"}, {0x0332, "2"}, {0x0433, "3"}, {0x0534, "4"}, {0x0635, "5"}, {0x0736, "6"},
    {0x0837, "7"}, {0x0938, "8"}, {0x0A39, "9"}, {0x0B30, "0"},
    // letters, capital and small
    {0x1E41, "A"}, {0x1E61, "a"}, {0x3042, "B"}, {0x3062, "b"}, {0x2E43, "C"}, {0x2E63, "c"},
    {0x2044, "D"}, {0x2064, "d"}, {0x1245, "E"}, {0x1265, "e"}, {0x2146, "F"}, {0x2166, "f"},
    {0x2247, "G"}, {0x2267, "g"}, {0x2348, "H"}, {0x2368, "h"}, {0x1749, "I"}, {0x1769, "i"},
    {0x244A, "J"}, {0x246A, "j"}, {0x254B, "K"}, {0x256B, "k"}, {0x264C, "L"}, {0x266C, "l"},
    {0x324D, "M"}, {0x326D, "m"}, {0x314E, "N"}, {0x316E, "n"}, {0x184F, "O"}, {0x186F, "o"},
    {0x1950, "P"}, {0x1970, "p"}, {0x1051, "Q"}, {0x1071, "q"}, {0x1352, "R"}, {0x1372, "r"},
    {0x1F53, "S"}, {0x1F73, "s"}, {0x1454, "T"}, {0x1474, "t"}, {0x1655, "U"}, {0x1675, "u"},
    {0x2F56, "V"}, {0x2F76, "v"}, {0x1157, "W"}, {0x1177, "w"}, {0x2D58, "X"}, {0x2D78, "x"},
    {0x2C59, "Y"}, {0x2C79, "y"}, {0x155A, "Z"}, {0x157A, "z"},
    // umlauts and sharp s
    {0x2884, "\216"}, {0x2794, "\231"}, {0x1A81, "\232"}, {0x0C9E, "\236"}, {0x0C9E, "\341"},
    // Shift and a digit: ! " section $ % & / ( ) =
    {0x0221, "\0011"}, {0x0322, "\0012"}, {0x04DD, "\0013"}, {0x0524, "\0014"}, {0x0625, "\0015"},
    {0x0726, "\0016"}, {0x082F, "\0017"}, {0x0928, "\0018"}, {0x0A29, "\0019"}, {0x0B3D, "\0010"},
    // Control and a bracket
    {0x0908, "^("}, {0x0A09, "^)"},
    // Shift and a letter
    {0x1E41, "\001A"}, {0x3042, "\001B"}, {0x2E43, "\001C"}, {0x2044, "\001D"}, {0x1245, "\001E"},
    {0x2146, "\001F"}, {0x2247, "\001G"}, {0x2348, "\001H"}, {0x1749, "\001I"}, {0x244A, "\001J"},
    {0x254B, "\001K"}, {0x264C, "\001L"}, {0x324D, "\001M"}, {0x314E, "\001N"}, {0x184F, "\001O"},
    {0x1950, "\001P"}, {0x1051, "\001Q"}, {0x1352, "\001R"}, {0x1F53, "\001S"}, {0x1454, "\001T"},
    {0x1655, "\001U"}, {0x2F56, "\001V"}, {0x1157, "\001W"}, {0x2D58, "\001X"}, {0x2C59, "\001Y"},
    {0x155A, "\001Z"},
    // Shift and an umlaut
    {0x1A9A, "\001\216"}, {0x288E, "\001\231"}, {0x2799, "\001\232"},
    // Control Shift and a letter
    {0x1E81, "^\001A"}, {0x3082, "^\001B"}, {0x2E83, "^\001C"}, {0x2084, "^\001D"},
    {0x1285, "^\001E"}, {0x2186, "^\001F"}, {0x2287, "^\001G"}, {0x2388, "^\001H"},
    {0x1789, "^\001I"}, {0x248A, "^\001J"}, {0x258B, "^\001K"}, {0x268C, "^\001L"},
    {0x328D, "^\001M"}, {0x318E, "^\001N"}, {0x188F, "^\001O"}, {0x1990, "^\001P"},
    {0x1091, "^\001Q"}, {0x1392, "^\001R"}, {0x1F93, "^\001S"}, {0x1494, "^\001T"},
    {0x1695, "^\001U"}, {0x2F96, "^\001V"}, {0x1197, "^\001W"}, {0x2D98, "^\001X"},
    {0x2C99, "^\001Y"}, {0x159A, "^\001Z"},
    // Shift Control and a letter, the same keys
    {0x1E81, "\001^A"}, {0x3082, "\001^B"}, {0x2E83, "\001^C"}, {0x2084, "\001^D"},
    {0x1285, "\001^E"}, {0x2186, "\001^F"}, {0x2287, "\001^G"}, {0x2388, "\001^H"},
    {0x1789, "\001^I"}, {0x248A, "\001^J"}, {0x258B, "\001^K"}, {0x268C, "\001^L"},
    {0x328D, "\001^M"}, {0x318E, "\001^N"}, {0x188F, "\001^O"}, {0x1990, "\001^P"},
    {0x1091, "\001^Q"}, {0x1392, "\001^R"}, {0x1F93, "\001^S"}, {0x1494, "\001^T"},
    {0x1695, "\001^U"}, {0x2F96, "\001^V"}, {0x1197, "\001^W"}, {0x2D98, "\001^X"},
    {0x2C99, "\001^Y"}, {0x159A, "\001^Z"},
    // space bar
    {0x3920, " "}, {0x3920, "\177"}, {0x3920, "Space"}, {0x3920, "SPACE"}, {0x3900, "^Space"},
    {0x3900, "^SPACE"}, {0x3900, "^SPC"}, {0x3920, "\001SPC"},
    // signs of the numeric pad
    {0x662A, "*"}, {0x4A2D, "-"}, {0x4E2B, "+"}, {0x652F, "/"}, {0x0B3D, "="},
    // Delete
    {0x537F, "Del"}, {0x537F, "DEL"}, {0x531F, "^Del"}, {0x531F, "^DEL"},
    // Escape
    {0x011B, "Esc"}, {0x011B, "ESC"}, {0x011B, "\033"}, {0x0100, "\007\033"},
    // Insert
    {0x5200, "Ins."}, {0x5200, "INS."}, {0x5200, "Ins"}, {0x5200, "INS"}, {0x5200, "Insert"},
    {0x5200, "INSERT"}, {0x5230, "\001Ins."}, {0x5230, "\001INS."}, {0x5230, "\001Ins"},
    {0x5230, "\001INS"}, {0x5230, "\001Insert"}, {0x5230, "\001INSERT"}, {0x5210, "^Ins."},
    {0x5210, "^INS."}, {0x5210, "^Ins"}, {0x5210, "^INS"}, {0x5210, "^Insert"}, {0x5210, "^INSERT"},
    // Tab (TAB stands twice)
    {0x0F09, "TAB"}, {0x0F09, "Tab"}, {0x0F09, "TAB"}, {0x0F00, "^Tab"}, {0x0F00, "^TAB"},
    // Undo
    {0x6100, "Undo"}, {0x6100, "UNDO"}, {0x6103, "\001Undo"}, {0x6103, "\001UNDO"},
    {0x6104, "^Undo"}, {0x6104, "^UNDO"},
    // Return
    {0x1C0D, "Ret."}, {0x1C0D, "Return"}, {0x1C0A, "^Ret."}, {0x1C0A, "^Return"},
    // Help
    {0x6200, "Help"}, {0x6200, "HELP"}, {0x6203, "\001Help"}, {0x6203, "\001HELP"},
    {0x6204, "^Help"}, {0x6204, "^HELP"},
    // Home
    {0x4700, "Home"}, {0x4700, "HOME"}, {0x4737, "\001Home"}, {0x4737, "\001HOME"},
    {0x7700, "^Home"}, {0x7700, "^HOME"},
    // Backspace, Control comma and full stop
    {0x0E08, "BS"}, {0x330C, "^,"}, {0x340E, "^."},
    // arrows: the bytes 1 up, 2 down, 4 left, 3 right
    {0x4800, "\001"}, {0x4838, "\001\001"}, {0x5000, "\002"}, {0x5032, "\001\002"},
    {0x4B00, "\004"}, {0x4B34, "\001\004"}, {0x7300, "^\004"}, {0x4D00, "\003"}, {0x7400, "^\003"},
    {0x4D36, "\001\003"},
    {0, ""},
};
// clang-format on

}  // namespace

int key_from_name(uint16_t *key, const char *name) {
  if (!name || !name[0]) return 0;
  char single[2] = {0, 0};
  // 'x' and <x> stand for the one character between; name[1] is checked first, so a short
  // name is never read past its end.
  if ((name[0] == '\'' || name[0] == '<') && name[1] && name[2] == (name[0] == '\'' ? '\'' : '>')) {
    single[0] = name[1];
    name = single;
  }
  for (const KEYNAME *row = key_names; row->key != 0; ++row) {
    if (strcmp(row->name, name) == 0) {
      *key = row->key;
      return 1;
    }
  }
  return 0;
}

int menu_text_split_key(char *keyname, const char *text, int16_t *position) {
  keyname[0] = 0;
  if (!text) return 0;
  size_t start = 0;
  while (text[start] == ' ') ++start;
  size_t end = start + strlen(text + start);
  if (end == start) return 0;
  size_t last = end - 1;
  while (text[last] == ' ') --last;
  // A character in quotes or angle brackets: the text's last three bytes.
  if (last >= start + 2 &&
      ((text[last] == '\'' && text[last - 2] == '\'') || (text[last] == '>' && text[last - 2] == '<'))) {
    memcpy(keyname, text + last - 2, 3);
    keyname[3] = 0;
    if (position) *position = static_cast<int16_t>(last - 2);
    return 1;
  }
  size_t word = last;
  while (word > start && text[word - 1] != ' ') --word;
  if (word == start) return 0;
  if (position) *position = static_cast<int16_t>(word);
  size_t len = 0;
  while (len < 9 && text[word + len] && text[word + len] != ' ') {
    keyname[len] = text[word + len];
    ++len;
  }
  keyname[len] = 0;
  if (strcmp(keyname, "...") == 0) return 0;
  // The table holds only some combinations with a marker; a menu may show any of them.
  if (keyname[0] == 1 || keyname[0] == '^' || keyname[0] == 7) return 1;
  uint16_t key;
  return key_from_name(&key, keyname);
}
