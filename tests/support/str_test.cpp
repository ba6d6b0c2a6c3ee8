// Strings of the Atari character set: conversions, case folding, comparisons, matching.
#include "support/str.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/mem.h"

namespace {

// A positive width pads with blanks on the left, a negative one with zeros, and 0 sets no field.
// The expected text is the whole content of the buffer up to the NUL.
struct FromIntCase {
  int32_t value;
  int16_t width;
  const char *expected;
};

TEST(StrFromInt, PadsAndCutsAsTheFieldWidthSays) {
  // clang-format off
  const FromIntCase cases[] = {
      {0, 0, ""},       // zero without width is the empty text
      {0, 3, "  0"},    {0, -3, "000"},   {-42, 0, "-42"}, {7, 4, "   7"},
      {7, -4, "0007"},  {12345, 3, "345"},  // digits that do not fit are dropped
      {-7, -4, "-007"},  // zero padding goes between the sign and the digits
      {123, 0, "123"},  {-2147483647 - 1, 0, "-2147483648"},
  };
  // clang-format on
  for (const FromIntCase &c : cases) {
    char buf[20];
    // The fill makes a missing terminator visible: the comparison would run on into the 'X' bytes
    // instead of meeting a chance zero.
    std::memset(buf, 'X', sizeof buf);
    EXPECT_STREQ(str_from_int(buf, sizeof buf, c.value, c.width), c.expected)
        << "value " << c.value << " width " << c.width;
  }
}

TEST(StrFromInt, UnsignedGivesAllTenDigits) {
  char buf[20];
  // The value lies above the largest int32_t, 2147483647, so a conversion through a signed type
  // would show a minus sign.
  EXPECT_STREQ(str_from_uint(buf, sizeof buf, 4000000000u, 0), "4000000000");
  EXPECT_STREQ(str_from_uint(buf, sizeof buf, 0, 0), "");
  EXPECT_STREQ(str_from_uint(buf, sizeof buf, 42, -5), "00042");
}

TEST(StrFromInt, NeverWritesBeforeTheBufferForAWidthTooLarge) {
  char buf[6];
  // Six bytes hold five characters and the NUL, so the width of 40 shrinks to 5: four blanks and
  // the 7. In the next call the leading digits give way and the last five remain.
  EXPECT_STREQ(str_from_int(buf, sizeof buf, 7, 40), "    7");
  EXPECT_STREQ(str_from_uint(buf, sizeof buf, 123456789u, 0), "56789");
}

// A len of 0 sets no limit but the end of the number. With len 3, "-123" is read as "-12".
struct ToIntCase {
  const char *text;
  int len;
  int32_t expected;
};

TEST(StrToInt, ReadsSignAndDigitsWithinTheLength) {
  // clang-format off
  const ToIntCase cases[] = {
      {"  -12x", 0, -12}, {"-5", 1, 0},  // the sign counts towards the length
      {"123456", 3, 123}, {"\t+7", 0, 7}, {"-x", 0, 0},  {"", 0, 0},
      {"-123", 3, -12},
  };
  // clang-format on
  for (const ToIntCase &c : cases)
    EXPECT_EQ(str_to_int(c.text, c.len), c.expected) << "'" << c.text << "' len " << c.len;
  // Text without digits gives 0, so a caller cannot tell it from a real zero.
  EXPECT_EQ(str_to_uint("abc", 0), 0u);
  EXPECT_EQ(str_to_uint(" 4000000000", 0), 4000000000u);
  EXPECT_EQ(str_to_uint("98765", 2), 98u);
}

TEST(StrToInt, OverlongNumbersWrapWithoutUndefinedOverflow) {
  // No overflow check: the value wraps (and the sanitizer sees no signed overflow).
  EXPECT_EQ(str_to_uint("4294967296", 0), 0u);
  // 99999999999 less 23 times 2^32 is 1215752191. The negation is written in unsigned arithmetic,
  // as the wrap is defined there.
  EXPECT_EQ(str_to_int("-99999999999", 0), static_cast<int32_t>(0u - 1215752191u));
}

TEST(StrCase, FoldsAtariAndWindowsUmlautsToAtari) {
  EXPECT_EQ(char_lower(228), 132);
  EXPECT_EQ(char_lower(244), 244);
  EXPECT_EQ(char_upper(225), 158);
  EXPECT_EQ(char_upper('a'), 'A');
  EXPECT_EQ(char_upper(129), 154);
  EXPECT_EQ(char_lower(154), 129);
  EXPECT_EQ(char_upper(0x100 + 'b'), 'B') << "only the low byte counts";
  // The literal is split because a hex escape takes in every hex digit after it, and the 'e' would
  // become part of \x9E.
  char s[] =
      "Gr\x94\x9E"
      "e";
  EXPECT_STREQ(str_upper(s),
               "GR\x99\x9E"
               "E");
  EXPECT_STREQ(str_lower(s),
               "gr\x94\x9E"
               "e");
}

TEST(StrCase, LetterClassesKnowTheAtariUmlauts) {
  // The flags are compared for equality, so the functions must return exactly 1 and not just some
  // nonzero value. Byte 228 is no letter here although char_lower folds it to 132.
  struct ClassCase {
    int c, alpha, alnum, upper, digit;
  };
  // clang-format off
  const ClassCase cases[] = {
      {'a', 1, 1, 0, 0}, {'Z', 1, 1, 1, 0}, {'5', 0, 1, 0, 1}, {132, 1, 1, 0, 0},
      {142, 1, 1, 1, 0}, {158, 1, 1, 0, 0}, {225, 1, 1, 0, 0}, {228, 0, 0, 0, 0},
      {'_', 0, 0, 0, 0}, {256 + 'a', 1, 1, 0, 0},
  };
  // clang-format on
  for (const ClassCase &c : cases) {
    EXPECT_EQ(chr_is_alpha(c.c), c.alpha) << c.c;
    EXPECT_EQ(chr_is_alnum(c.c), c.alnum) << c.c;
    EXPECT_EQ(chr_is_upper(c.c), c.upper) << c.c;
    EXPECT_EQ(char_is_digit(c.c), c.digit) << c.c;
  }
}

TEST(StrCompare, ReturnsTheFoldedDifferenceOrOneForTheLongerString) {
  EXPECT_EQ(str_icmp("\x84", "\x8E"), 0);
  EXPECT_EQ(str_icmp("\x84", "\xE4"), 0);
  EXPECT_EQ(str_icmp("abc", "ab"), 1);
  EXPECT_EQ(str_icmp("ab", "abc"), -1);
  EXPECT_EQ(str_icmp("ABC", "abd"), 'C' - 'D');
  // The difference also shows that folding goes to upper case: 'a' counts as 65, which gives 190.
  EXPECT_EQ(str_icmp("\xFF", "a"), 0xFF - 'A') << "bytes compare unsigned";
  EXPECT_EQ(str_ncmp("abc", "abd", 2), 0);
  EXPECT_EQ(str_ncmp("abc", "abd", 0), 0);
  // str_ncmp does not fold, so the result is 97 - 65 = 32.
  EXPECT_EQ(str_ncmp("abc", "Abc", 3), 'a' - 'A');
  EXPECT_EQ(str_nicmp("abcX", "ABCy", 3), 0);
  // The shorter text ends before the limit of 3 is reached, so the rule for the longer string
  // still applies.
  EXPECT_EQ(str_nicmp("ab", "abc", 3), -1);
  EXPECT_EQ(str_cmp_null(nullptr, ""), 0);
  EXPECT_EQ(str_cmp_null("a", nullptr), 1);
  EXPECT_EQ(str_cmp_null(nullptr, "a"), -1);
}

TEST(StrMatchWild, MatchesWholeTextsWithoutCase) {
  // The row with many stars has no match, and a matcher that tries every split for every star
  // would take exponential time on it. "*c" against "abcc" needs a second try after the first 'c'
  // leaves text over.
  struct WildCase {
    const char *pattern, *text;
    int expected;
  };
  // clang-format off
  const WildCase cases[] = {
      {"*.RSC", "test.rsc", 1}, {"a?c", "ac", 0},   {"*", "", 1},      {"*x", "", 0},
      {"a?c", "abc", 1},        {"a*b*c", "aXbYc", 1}, {"a*b*c", "aXbY", 0}, {"**x", "ax", 1},
      {"*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0},
      {"", "", 1},              {"", "a", 0},     {"abc", "ab", 0},  {"*c", "abcc", 1},
  };
  // clang-format on
  for (const WildCase &c : cases)
    EXPECT_EQ(str_match_wild(c.pattern, c.text), c.expected) << c.pattern << " vs " << c.text;
  EXPECT_EQ(str_match_wild_n("*.RSCjunk", "a.rsc", 5), 1) << "only the first n pattern characters";
}

TEST(StrFindNocase, FindsTheFirstPositionWithoutCase) {
  const char *text = "Hello World";
  EXPECT_EQ(str_find_nocase(text, "WORLD"), text + 6);
  EXPECT_EQ(str_find_nocase(text, "xyz"), nullptr);
  // This differs from strstr, which returns the start of the text for an empty word.
  EXPECT_EQ(str_find_nocase(text, ""), text + std::strlen(text)) << "an empty word is at the end";
  const char *overlap = "aab";
  // The 'a' at position 0 matches but the next character does not, so the search must start again
  // at position 1, not after the characters already compared.
  EXPECT_EQ(str_find_nocase(overlap, "AB"), overlap + 1) << "a partial match is passed over";
}

TEST(StrDollarPart, SplitsAtTheLastDollar) {
  // A nonzero after asks for the part behind the last dollar, 0 for the part before it; text
  // without a dollar comes back whole either way. State 0x80 withholds only the part behind.
  struct DollarCase {
    const char *text;
    uint16_t state;
    int after;
    const char *expected;  // null: no result
  };
  // clang-format off
  const DollarCase cases[] = {
      {"Open$O", 0, 1, "O"},     {"Open$O", 0, 0, "Open"}, {"Plain", 0, 1, "Plain"},
      {"Plain", 0, 0, "Plain"},  {"a$b$c", 0, 0, "a$b"},   {"a$b$c", 0, 1, "c"},
      {"Open$O", 0x80, 1, nullptr}, {"Open$O", 0x80, 0, "Open"},
  };
  // clang-format on
  for (const DollarCase &c : cases) {
    char *part = str_dollar_part(c.text, c.state, c.after);
    if (c.expected)
      EXPECT_STREQ(part, c.expected) << c.text << " after " << c.after;
    else
      EXPECT_EQ(part, nullptr) << c.text;
    // The caller owns the returned part. In the row that expects no result, this call receives
    // null.
    mem_free(part);
  }
  EXPECT_EQ(str_dollar_part(nullptr, 0, 0), nullptr);
}

TEST(StrCopy, BoundedCopiesAlwaysTerminate) {
  char dst[8] = "keep";
  str_lcopy(dst, 0, "xyz");
  EXPECT_STREQ(dst, "keep") << "size 0 leaves dst untouched";
  // The size counts the terminator, so a size of 1 leaves room for the NUL alone.
  str_lcopy(dst, 1, "xyz");
  EXPECT_STREQ(dst, "");
  str_lcopy(dst, sizeof dst, "0123456789");
  EXPECT_STREQ(dst, "0123456");
  char cat[8] = "ab";
  // The size is that of the whole array, not the room left: two characters present, five appended
  // and the NUL fill all 8 bytes.
  str_lcat(cat, sizeof cat, "cdefghij");
  EXPECT_STREQ(cat, "abcdefg");
  str_lcat(cat, sizeof cat, "z");
  EXPECT_STREQ(cat, "abcdefg");
  EXPECT_EQ(str_len(nullptr), 0u);
  // str_copy and str_cat take no size, so the buffer must be large enough beforehand.
  char buf[16];
  str_copy(buf, "ab");
  EXPECT_STREQ(str_cat(buf, "cd"), "abcd");
}

TEST(StrDup, CopiesOnTheHeap) {
  char *copy = str_dup("text");
  EXPECT_STREQ(copy, "text");
  mem_free(copy);
  EXPECT_EQ(str_dup(nullptr), nullptr);
  char *dz = str_dup_dz("ab");
  ASSERT_NE(dz, nullptr);
  // A string comparison would stop at the first NUL, so the four bytes are compared as memory.
  EXPECT_EQ(std::memcmp(dz, "ab\0\0", 4), 0) << "a second NUL follows the terminator";
  mem_free(dz);
  char *clone = str_clone("");
  EXPECT_STREQ(clone, "");
  mem_free(clone);
}

TEST(StrEdit, RemovesBlanksAndUnescapes) {
  char a[] = "   lead  x";
  EXPECT_STREQ(str_trim_leading(a), "lead  x");
  char tabs[] = "\t tab";
  EXPECT_STREQ(str_trim_leading(tabs), "\t tab") << "tabs are not blanks here";
  char b[] = " a b  c ";
  EXPECT_STREQ(str_remove_blanks(b), "abc");
  // Letters without an escape come back unchanged, including 'b' and '0', which C would turn into
  // a backspace and a NUL.
  const int escapes[][2] = {{'a', 7}, {'e', 27}, {'f', 12},  {'n', 10},  {'r', 13},
                            {'t', 9}, {'v', 11}, {'b', 'b'}, {'x', 'x'}, {'0', '0'}};
  for (const auto &e : escapes) EXPECT_EQ(chr_unescape(e[0]), e[1]) << static_cast<char>(e[0]);
}

}  // namespace

// File names of the system (UTF-8) in the Atari set of the interface and back: what the set
// has keeps its character, the rest shows as '?', and bytes that are no UTF-8 are ISO 8859-1.
TEST(StrUtf8, FileNamesBetweenUtf8AndTheAtariSet) {
  struct Case {
    const char *utf8;
    const char *atari;
  } cases[] = {
      {"Mein \xC3\x9C"
       "ber Datei.rsc",
       "Mein \x9A"
       "ber Datei.rsc"},
      {"gr\xC3\xBC\xC3\x9F"
       "e",
       "gr\x81\x9E"
       "e"},
      {"\xC3\xA9t\xC3\xA9", "\x82t\x82"},
      {"\xCE\xB1\xCF\x80", "\xE0\xE3"},
      {"\xE2\x82\xAC 5", "? 5"},
      {"\xF0\x9F\x98\x80!", "?!"},
      {"caf\xE9", "caf\x82"},
      {"/plain/ascii.rsc", "/plain/ascii.rsc"},
  };
  for (const Case &c : cases) {
    char atari[64], back[64];
    EXPECT_STREQ(str_from_utf8(atari, sizeof atari, c.utf8), c.atari) << c.utf8;
    // Only lossless rows can return: a '?' no longer tells which character it replaced, and the
    // lone byte E9 would come back as the valid pair C3 A9.
    if (!std::strchr(c.atari, '?') && std::strcmp(c.utf8, "caf\xE9") != 0) {
      EXPECT_STREQ(str_to_utf8(back, sizeof back, atari), c.utf8) << "back again: " << c.utf8;
    }
  }
  char small[4];
  // The 'a' and the two bytes of the first umlaut leave room only for the NUL, so the second
  // umlaut is dropped whole.
  EXPECT_STREQ(str_to_utf8(small, sizeof small, "a\x9A\x9A"), "a\xC3\x9C") << "cut at a whole character";
  EXPECT_STREQ(str_from_utf8(small, sizeof small, "abcdef"), "abc");
}
