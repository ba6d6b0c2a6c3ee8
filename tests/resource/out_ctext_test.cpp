// C text writers: C string literals of resource texts and the symbolic TEDINFO words.
#include "resource/out_ctext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "common/rsc_fixture.h"
#include "resource/outfile.h"

namespace {

// What `write` puts into the current output file.
std::string capture(const std::function<int()> &write, int *result = nullptr) {
  // The writers take no file argument but write to the current output file, so their text has to
  // go through a real file and be read back.
  std::string path = fx_temp_path("ctext.txt");
  EXPECT_EQ(io_open(path.c_str(), "wb"), 1);
  int r = write();
  if (result) *result = r;
  // Closing comes before reading because it flushes what is still buffered; without it the file
  // could look empty or cut short.
  io_close(1);
  std::string s;
  if (FILE *f = std::fopen(path.c_str(), "rb")) {
    char buf[512];
    // fread may return fewer bytes than asked for, so only `n` bytes are appended, and a zero ends
    // the loop.
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
  }
  std::remove(path.c_str());
  return s;
}

std::string escaped(const char *text, long length) {
  // A length of -1 means the whole text. The writer's own result is dropped here; only the text
  // counts.
  return capture([&] { return out_c_escape(text, length); });
}

TEST(OutCText, EscapesEveryByteAsACStringNeedsIt) {
  struct Case {
    unsigned char byte;
    const char *want;
  };
  // clang-format off
    const Case cases[] = {
        {8, "\\b"},   {9, "\\t"},    {10, "\\n"},   {12, "\\f"},    {13, "\\r"},    {'"', "\\\""},
        {'\'', "\\'"}, {'\\', "\\\\"}, {' ', " "},    {'~', "~"},     {'A', "A"},     {1, "\\001"},
        {7, "\\007"}, {11, "\\013"}, {14, "\\016"}, {31, "\\037"},  {127, "\\177"}, {128, "\\200"},
        {0x9E, "\\236"}, {255, "\\377"},
    };
  // clang-format on
  for (const Case &c : cases) {
    // Where char is signed, bytes from 128 up become negative here, so "\200" for 128 also shows
    // that the writer treats them as unsigned.
    char text[2] = {static_cast<char>(c.byte), 0};
    EXPECT_EQ(escaped(text, -1), c.want) << "byte " << int(c.byte);
  }
}

TEST(OutCText, LengthCutsOrPadsTheText) {
  // A one-character editable text in an 11-byte field: the character and nine "\0".
  std::string nine;
  // The field of 11 bytes holds "a", nine written zeros and the zero that the compiler adds to a
  // literal: 1 + 9 + 1.
  for (int i = 0; i < 9; i++) nine += "\\0";
  EXPECT_EQ(escaped("a", 11), "a" + nine);
  EXPECT_EQ(escaped("abcdef", 4), "abc") << "a longer text is cut to length - 1";
  EXPECT_EQ(escaped("abc", -1), "abc");
  // Length 1 leaves room for the closing zero alone, so no character is written.
  EXPECT_EQ(escaped("abc", 1), "");
  EXPECT_EQ(escaped("abc", 0), "");
  EXPECT_EQ(escaped("abc", -7), "");
  EXPECT_EQ(escaped(nullptr, -1), "");
  // A null text counts as empty but is still padded, to length - 1 = 2 zeros.
  EXPECT_EQ(escaped(nullptr, 3), "\\0\\0");
  // The literal is in two pieces because a hex escape takes all hex digits that follow: "\x012"
  // would be one character, not byte 1 and the digit 2.
  EXPECT_EQ(escaped("\x01"
                    "2",
                    -1),
            "\\0012")
      << "octal escapes always take three digits";
}

TEST(OutCText, StringLiteralHasItsQuotes) {
  EXPECT_EQ(capture([] { return out_c_string("say \"hi\"", -1); }), "\"say \\\"hi\\\"\"");
  EXPECT_EQ(capture([] { return out_c_string(nullptr, -1); }), "\"\"");
}

TEST(OutCText, LanguageVariantsBecomeOneLiteral) {
  struct Case {
    const char *text;
    long length;
    const char *want;
  };
  // The length applies to each variant and not to the whole text: with 3, both "A" and "B" are
  // padded to two characters and the separator stands between them.
  const Case cases[] = {
      // An empty German variant is written as the English one; the Spanish one follows.
      {"EN\n\nES", -1, "\"EN\\nEN\\nES\""},
      // Empty variants at the end are left out.
      {"EN\n\n", -1, "\"EN\""},
      {"EN", -1, "\"EN\""},
      {"A\nB", 3, "\"A\\0\\nB\\0\""},
      {"", -1, "\"\""},
  };
  for (const Case &c : cases) EXPECT_EQ(capture([&] { return out_c_string_lang(c.text, c.length); }), c.want) << c.text;
}

TEST(OutCText, LanguageLiteralLeavesTheTextAlone) {
  // A writable array, so that a writer which ended the text at a separator for a while and did not
  // put it back would be caught.
  char text[] = "EN\nDE\n";
  capture([&] { return out_c_string_lang(text, -1); });
  EXPECT_STREQ(text, "EN\nDE\n") << "the document's text must keep its separators and its end";
}

TEST(OutCText, WritersFailWithoutAFile) {
  // Drops a file that an earlier test may have left current; with none open the call does nothing.
  io_close(1);
  EXPECT_EQ(out_c_escape("x", -1), 0);
  EXPECT_EQ(out_c_string("x", -1), 0);
  EXPECT_EQ(out_c_string_lang("x", -1), 0);
}

TEST(OutCText, TedinfoWordTexts) {
  struct Case {
    char *(*fn)(char *, size_t, int, int);
    int value;
    // When set, the bits above the named field are split off as a number: 6 is 4|TE_CNTR, and 0x13
    // is 16|IBM. When 0, a value without a name is written whole. A value of -1 is taken as 16
    // bits, so it gives 65535, or 65532|3 when split.
    int verbose;
    const char *want;
  };
  // clang-format off
    const Case cases[] = {
        {out_te_just_text, 0, 0, "TE_LEFT"},   {out_te_just_text, 1, 0, "TE_RIGHT"},
        {out_te_just_text, 2, 0, "TE_CNTR"},   {out_te_just_text, 3, 0, "3"},
        {out_te_just_text, 6, 0, "6"},         {out_te_just_text, 6, 1, "4|TE_CNTR"},
        {out_te_just_text, -1, 0, "65535"},    {out_te_just_text, -1, 1, "65532|3"},
        {out_te_font_text, 3, 0, "IBM"},       {out_te_font_text, 5, 0, "SMALL"},
        {out_te_font_text, 0, 0, "0"},         {out_te_font_text, 1, 1, "1"},
        {out_te_font_text, 0x13, 0, "19"},     {out_te_font_text, 0x13, 1, "16|IBM"},
        {out_te_font_text, 0x105, 1, "256|SMALL"},
    };
  // clang-format on
  for (const Case &c : cases) {
    char buf[OUT_TE_TEXT_SIZE];
    // The two functions share one signature, so comparing the pointer is enough to label a
    // failure.
    EXPECT_STREQ(c.fn(buf, sizeof buf, c.value, c.verbose), c.want)
        << (c.fn == out_te_just_text ? "just " : "font ") << c.value << " verbose " << c.verbose;
  }
}

}  // namespace
