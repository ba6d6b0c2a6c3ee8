// Code pages CP1252 and CP437: tables of their upper halves (the lower halves are ASCII) and
// the reverse lookups, with a best fit that drops accents the code page cannot show.
#include "platform/codepage.h"

#include <QChar>
#include <QList>

namespace {

// clang-format off
const uint16_t cp1252_high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};
// clang-format on

// clang-format off
const uint16_t cp437_high[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 0x88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 0x98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 0xA8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 0xB8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 0xC8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 0xD8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 0xE8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 0xF8
};
// clang-format on

int reverse_lookup(uint32_t character, uint32_t (*to_unicode)(uint8_t)) {
  // Characters below 0x80 are the same in both code pages, so they skip the search and a zero
  // comes back as zero.
  if (character < 0x80) return (int)character;
  // The upper half is searched through the forward function, so the two directions cannot
  // disagree. For CP437, U+00E9 is found at 0x82, the third entry of its table.
  for (int byte = 0x80; byte < 0x100; byte++)
    if (to_unicode((uint8_t)byte) == character) return byte;
  return -1;
}

// The base letter of an accented character, when the code page has it.
uint8_t best_fit(uint32_t character, int (*exact)(uint32_t)) {
  // An exact byte wins; only a character without one is taken apart. U+0100 (A with macron)
  // decomposes to U+0041 and U+0304, and the first of these gives 'A'.
  int byte = exact(character);
  if (byte >= 0) return (uint8_t)byte;
  // QChar holds one UTF-16 unit, so a character above 0xFFFF would be cut to an unrelated one
  // here; it goes straight to '?'.
  if (character <= 0xFFFF) {
    QString decomposed = QChar((char16_t)character).decomposition();
    if (!decomposed.isEmpty()) {
      byte = exact(decomposed.at(0).unicode());
      if (byte >= 0) return (uint8_t)byte;
    }
  }
  return '?';
}

// Each byte goes through Unicode into the other code page, one byte out for one in, so texts keep
// their length. With up_to_zero set, length is ignored.
int convert(const char *source, char *destination, uint32_t length, bool up_to_zero, int (*exact)(uint32_t),
            uint32_t (*to_unicode)(uint8_t)) {
  if (!source || !destination) return 0;
  for (uint32_t i = 0; up_to_zero || i < length; i++) {
    // The byte is read before its place is written, which lets source and destination be the same
    // buffer; the end test below needs this copy too.
    uint8_t byte = (uint8_t)source[i];
    destination[i] = (char)best_fit(to_unicode(byte), exact);
    // The test comes after the write, so the terminating zero reaches the destination as well.
    if (up_to_zero && byte == 0) break;
  }
  return 1;
}

}  // namespace

uint32_t pf_cp1252_to_unicode(uint8_t byte) {
  // CP1252 differs from Latin-1 only in 0x80 to 0x9F, so the table has 32 entries: 0x80 gives
  // U+20AC, while 0xE9 stays U+00E9.
  if (byte >= 0x80 && byte < 0xA0) return cp1252_high[byte - 0x80];
  return byte;
}

uint32_t pf_cp437_to_unicode(uint8_t byte) {
  if (byte >= 0x80) return cp437_high[byte - 0x80];
  return byte;
}

int pf_unicode_to_cp1252(uint32_t character) {
  // This range maps to itself and needs no search. U+0085 is outside it and gives -1, because byte
  // 0x85 stands for U+2026.
  if (character >= 0xA0 && character <= 0xFF) return (int)character;
  return reverse_lookup(character, pf_cp1252_to_unicode);
}

int pf_unicode_to_cp437(uint32_t character) { return reverse_lookup(character, pf_cp437_to_unicode); }

uint8_t pf_unicode_to_cp1252_best(uint32_t character) { return best_fit(character, pf_unicode_to_cp1252); }
uint8_t pf_unicode_to_cp437_best(uint32_t character) { return best_fit(character, pf_unicode_to_cp437); }

QString pf_ansi_to_qstring(const char *text, int length) {
  QString result;
  if (!text) return result;
  // A negative length stops at the first zero; any other length takes exactly that many bytes,
  // zeros among them.
  for (int i = 0; length < 0 ? text[i] != 0 : i < length; i++) {
    uint32_t character = pf_cp1252_to_unicode((uint8_t)text[i]);
    result.append(QChar((char16_t)character));
  }
  return result;
}

std::string pf_qstring_to_ansi(const QString &text) {
  std::string result;
  // Going through UCS-4 joins surrogate pairs first, so a character above 0xFFFF becomes one '?'
  // and not two.
  for (uint32_t character : text.toUcs4()) result += (char)pf_unicode_to_cp1252_best(character);
  return result;
}

// Not every text survives the way to OEM and back: 0xE9 becomes 0x82 and returns, but 0xC0 (A with
// grave) has no CP437 byte and becomes a plain 'A'.
int pf_char_to_oem(const char *source, char *destination) {
  return convert(source, destination, 0, true, pf_unicode_to_cp437, pf_cp1252_to_unicode);
}
int pf_char_to_oem_buff(const char *source, char *destination, uint32_t length) {
  return convert(source, destination, length, false, pf_unicode_to_cp437, pf_cp1252_to_unicode);
}
// Line-drawing bytes have no CP1252 counterpart: 0xC4 is U+2500 and comes out as '?'.
int pf_oem_to_char(const char *source, char *destination) {
  return convert(source, destination, 0, true, pf_unicode_to_cp1252, pf_cp437_to_unicode);
}
int pf_oem_to_char_buff(const char *source, char *destination, uint32_t length) {
  return convert(source, destination, length, false, pf_unicode_to_cp1252, pf_cp437_to_unicode);
}
