// Code pages: CP1252 and CP437 bytes to Unicode and back, the best fit for characters a code
// page lacks, and the ANSI-to-OEM conversions.
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The tests check the two code pages by single bytes, by single characters and by whole strings.
// The exact conversions from Unicode give -1 for a character the page lacks, while the _best ones
// always give a byte, in the worst case a question mark. The string conversions show the same
// fallback, so a character lost on the way out does not come back.
TEST(CodePage, BytesMapToTheirUnicodeCharacters) {
  const struct {
    uint8_t byte;
    uint32_t cp1252, cp437;
  } cases[] = {
      {0x41, 0x41, 0x41},     {0x01, 0x01, 0x01},     {0x7F, 0x7F, 0x7F},     {0x80, 0x20AC, 0x00C7},
      {0x81, 0x0081, 0x00FC}, {0x84, 0x201E, 0x00E4}, {0x8E, 0x017D, 0x00C4}, {0x94, 0x201D, 0x00F6},
      {0x9F, 0x0178, 0x0192}, {0xA0, 0x00A0, 0x00E1}, {0xB0, 0x00B0, 0x2591}, {0xC4, 0x00C4, 0x2500},
      {0xDF, 0x00DF, 0x2580}, {0xE1, 0x00E1, 0x00DF}, {0xE4, 0x00E4, 0x03A3}, {0xFF, 0x00FF, 0x00A0},
  };
  for (const auto &byte : cases) {
    EXPECT_EQ(pf_cp1252_to_unicode(byte.byte), byte.cp1252) << (int)byte.byte;
    EXPECT_EQ(pf_cp437_to_unicode(byte.byte), byte.cp437) << (int)byte.byte;
  }
}

TEST(CodePage, EveryByteComesBack) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  // Bytes without a printable character, such as 0x81 in CP1252, take part too: it maps to U+0081
  // and back.
  for (int byte = 0; byte < 256; byte++) {
    EXPECT_EQ(pf_unicode_to_cp1252(pf_cp1252_to_unicode((uint8_t)byte)), byte);
    EXPECT_EQ(pf_unicode_to_cp437(pf_cp437_to_unicode((uint8_t)byte)), byte);
  }
}

TEST(CodePage, MissingCharactersFallBackOnTheirLetterOrAQuestionMark) {
  const struct {
    // The character is 32 bits wide so that values above 0xFFFF reach the conversion whole; cut to
    // 16 bits, 0x1F600 would be looked up as 0xF600.
    uint32_t character;
    int cp1252, cp437;
    uint8_t best1252, best437;
  } cases[] = {
      {0x0100, -1, -1, 'A', 'A'},     // A with macron: neither has it
      {0x00C0, 0xC0, -1, 0xC0, 'A'},  // A with grave: only CP1252
      {0x221E, -1, 0xEC, '?', 0xEC},  // infinity: only CP437
      {0x20AC, 0x80, -1, 0x80, '?'},  // euro sign
      {0x4E00, -1, -1, '?', '?'},     // a CJK character
      {0x1F600, -1, -1, '?', '?'},    // beyond 16 bits
  };
  for (const auto &missing : cases) {
    EXPECT_EQ(pf_unicode_to_cp1252(missing.character), missing.cp1252) << missing.character;
    EXPECT_EQ(pf_unicode_to_cp437(missing.character), missing.cp437) << missing.character;
    // Where the exact conversion finds a byte the best fit must give that same byte, as 0xC0 does
    // for A with grave; the fallback is for the -1 cases.
    EXPECT_EQ(pf_unicode_to_cp1252_best(missing.character), missing.best1252) << missing.character;
    EXPECT_EQ(pf_unicode_to_cp437_best(missing.character), missing.best437) << missing.character;
  }
}

TEST(CodePage, AnsiAndOemConvertInPlaceAndByLength) {
  char text[] = "\xC4pfel \xE9t\xE9 \x80";
  // Source and destination are the same array, which works because each character is one byte in
  // both code pages. 0xC4 becomes 0x8E and 0xE9 becomes 0x82.
  ASSERT_TRUE(pf_char_to_oem(text, text));
  EXPECT_STREQ(text,
               "\x8E"
               "pfel \x82t\x82 ?");
  ASSERT_TRUE(pf_oem_to_char(text, text));
  // The euro sign became '?' on the way to CP437, and '?' is an ordinary character on the way
  // back, so the loss is final.
  EXPECT_STREQ(text, "\xC4pfel \xE9t\xE9 ?");
  char buffer[4] = {'\xFC', 0, '\xE4', 'x'};
  // With a length of 3 the bytes 0xFC, 0 and 0xE4 are converted and the x behind them is not.
  ASSERT_TRUE(pf_char_to_oem_buff(buffer, buffer, 3));
  EXPECT_EQ(memcmp(buffer, "\x81\0\x84x", 4), 0) << "a 0 inside the length is converted, the rest untouched";
  EXPECT_FALSE(pf_char_to_oem(nullptr, buffer));
}

TEST(CodePage, QtStringsRoundTripThroughCp1252) {
  QString text = pf_ansi_to_qstring("Gr\xFC\xDF \x80");
  EXPECT_EQ(text, QString::fromUtf8("Grüß €"));
  EXPECT_EQ(pf_qstring_to_ansi(text), "Gr\xFC\xDF \x80");
  // Infinity is in CP437 but not in CP1252, so the ANSI string gets the question mark.
  EXPECT_EQ(pf_qstring_to_ansi(QString::fromUtf8("∞")), "?");
}

}  // namespace
