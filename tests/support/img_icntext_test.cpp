// Tests of icon definition texts: the probe's accepted and rejected texts, the plane count from
// the word count and the array size, and the tokens of the small C tokenizer.
#include "support/img_icntext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The sizes are given once in decimal and once in hex, and both mean 32. One plane is 32 * 32 / 16
// = 64 words, so the cases built on this head expect word count / 64 planes: 128 words give 2, 512
// give 8.
const std::string icon_head = "#define ICON_W 32\n#define ICON_H 0x20\n";

struct PROBED {
  int accepted;
  IMGDESC d;
};

// Each call starts from a freshly initialised descriptor, so no field carries over from one text
// to the next. The descriptor is returned even after a rejection, but the caller then has no use
// for its fields.
PROBED probe(const std::string &text) {
  PROBED r;
  img_desc_init(&r.d);
  r.accepted = img_read_icon_text(&r.d, reinterpret_cast<const uint8_t *>(text.data()), text.size());
  return r;
}

// The octal 0400 is 256 words, hence 4 planes, while 100 words are no whole number of 64-word
// planes and are refused. Without a word count one plane is assumed, even if the brackets are
// empty. The size times 4 expects 4 planes, the factor itself, not the 8 that 128 * 4 / 64 would
// give. A width of 65536 is one more than 16 bits can hold.
TEST(ImgIconText, ProbeAcceptsIconDefinitions) {
  struct CASE {
    const char *what;
    std::string text;
    int accepted;
    int planes;
  };
  // clang-format off
  const CASE cases[] = {
      {"32 x 32, 64 words", icon_head + "#define ICONSIZE 64\nstatic unsigned short icon[ICONSIZE] = {\n 0x0000,", 1, 1},
      {"128 words are 2 planes", icon_head + "#define ICONSIZE 128\nWORD d[ICONSIZE] = {", 1, 2},
      {"256 words are 4 planes", icon_head + "#define DATASIZE 0400\nWORD d[DATASIZE] = {", 1, 4},
      {"512 words are 8 planes", icon_head + "#define ICONSIZE 512\nWORD d[ICONSIZE] = {", 1, 8},
      {"100 words", icon_head + "#define ICONSIZE 100\nWORD d[ICONSIZE] = {", 0, 0},
      {"no word count", icon_head + "WORD d[64] = {", 1, 1},
      {"a size times 4", icon_head + "#define ICONSIZE 128\nWORD d[ICONSIZE*4] = {", 1, 4},
      {"mouse shape names", "#define SHAP_W 16\r\n#define SHAP_H 16\r\nint m[] = /* data */ {", 1, 1},
      {"an include directive", "#include <x.h>\n" + icon_head + "WORD d[64] = {", 0, 0},
      {"another name in a define", icon_head + "#define OTHER 3\nWORD d[64] = {", 0, 0},
      {"a define without a number", icon_head + "#define ICONSIZE x\nWORD d[64] = {", 0, 0},
      {"no height", "#define ICON_W 32\nWORD d[64] = {", 0, 0},
      {"a brace before the array", icon_head + "{ WORD d[64] = {", 0, 0},
      {"no array", icon_head, 0, 0},
      {"no '=' after the size", icon_head + "WORD d[64] {", 0, 0},
      {"no initialiser", icon_head + "WORD d[64] = ", 0, 0},
      {"an unclosed size", icon_head + "WORD d[64", 0, 0},
      {"a width of 65536", "#define ICON_W 65536\n#define ICON_H 1\nWORD d[] = {", 0, 0},
  };
  // clang-format on
  for (const CASE &c : cases) {
    PROBED r = probe(c.text);
    EXPECT_EQ(r.accepted, c.accepted) << c.what;
    // The plane count of a rejected case is only a filler in the table and is not compared.
    if (!r.accepted) continue;
    EXPECT_EQ(r.d.format_id, IMG_GEM_ICON) << c.what;
    EXPECT_EQ(r.d.planes, c.planes) << c.what;
    // The reader uses this field as its position in the text, so an accepted text must leave it
    // back at the start.
    EXPECT_EQ(r.d.data_offset, 0u) << c.what;
  }
  // At 32 pixels a line has 32 / 8 = 4 bytes, and 4 * 32 lines in one plane make 128 bytes, which
  // is the 64 words the text declares.
  PROBED r = probe(icon_head + "#define ICONSIZE 64\nWORD d[ICONSIZE] = {");
  EXPECT_EQ(r.d.width, 32);
  EXPECT_EQ(r.d.height, 32);
  EXPECT_EQ(r.d.line_bytes, 4);
  EXPECT_EQ(r.d.image_size, 128u);
}

TEST(ImgIconText, TheChainRecognisesIconTexts) {
  std::string text = icon_head + "#define ICONSIZE 256\nWORD d[ICONSIZE] = {";
  IMGDESC d;
  img_desc_init(&d);
  EXPECT_EQ(img_detect_read(&d, reinterpret_cast<const uint8_t *>(text.data()), text.size()), IMG_GEM_ICON);
  // 256 words / 64 words per plane = 4.
  EXPECT_EQ(d.found_planes, 4);
  IMG_RGB def[256];
  img_default_palette(def, 4);
  // The text holds no colours, so the palette has to be the default one for 4 planes; the last of
  // its 16 entries and entry 1 stand for the rest.
  EXPECT_EQ(d.palette[15].red, def[15].red);
  EXPECT_EQ(d.palette[1].red, def[1].red);
}

// The tokens of a text, with the text of names and strings and the value of numbers.
std::vector<std::string> tokens(const std::string &text) {
  IMGDESC d;
  img_desc_init(&d);
  // The descriptor carries the scan state: data_offset is the position that moves on with each
  // token, file_size is where the text ends. Both must be set before the first call.
  d.data_offset = 0;
  d.file_size = static_cast<uint32_t>(text.size());
  std::vector<std::string> out;
  // The spare bytes behind the token size hold a known pattern, so that a write just past the
  // permitted size shows up in the check after each token.
  uint8_t buf[ICONTEXT_TOKEN_SIZE + 8];
  std::memset(buf, 0x55, sizeof buf);
  // The limit stops a tokenizer that never reaches the end. The list then lacks its "END" and
  // fails the comparison.
  for (int i = 0; i < 50; ++i) {
    int kind = icontext_token(&d, reinterpret_cast<const uint8_t *>(text.data()), buf);
    EXPECT_EQ(buf[ICONTEXT_TOKEN_SIZE], 0x55) << "the token buffer is overrun";
    switch (kind) {
      case ICONTEXT_END: out.push_back("END"); return out;
      case ICONTEXT_NUMBER:
        // A number arrives as four bytes, highest first: 0x1F is stored as 0, 0, 0, 31 and becomes
        // "#31".
        out.push_back("#" + std::to_string((uint32_t{buf[0]} << 24) | (uint32_t{buf[1]} << 16) |
                                           (uint32_t{buf[2]} << 8) | buf[3]));
        break;
      // The text is read up to its zero byte, so this and the next two cases rely on the tokenizer
      // terminating what it stores.
      case ICONTEXT_NAME: out.push_back("N:" + std::string(reinterpret_cast<char *>(buf))); break;
      case ICONTEXT_STRING: out.push_back("S:" + std::string(reinterpret_cast<char *>(buf))); break;
      case ICONTEXT_CHAR: out.push_back("C:" + std::string(reinterpret_cast<char *>(buf))); break;
      // For punctuation the kind is the character code itself.
      default: out.push_back(std::string(1, static_cast<char>(kind)));
    }
  }
  return out;
}

using TOKENS = std::vector<std::string>;

// A leading 0 selects octal, and 9 is no octal digit, so "09" splits into 0 and 9. 4294967297 is
// 2^32 + 1 and wraps to 1. In the comment case "* /" with a blank between does not close the
// comment. The backtick ends the whole text, so the "b" behind it is not returned.
TEST(ImgIconText, Tokens) {
  struct CASE {
    const char *what;
    std::string text;
    TOKENS expect;
  };
  // clang-format off
  const CASE cases[] = {
      {"numbers in three bases", "10 010 0x1F 0XfF 0", {"#10", "#8", "#31", "#255", "#0", "END"}},
      {"a number ends at the next character", "12ab 09", {"#12", "N:ab", "#0", "#9", "END"}},
      {"32-bit numbers wrap", "4294967297", {"#1", "END"}},
      {"names", "_a1 Bz9_", {"N:_a1", "N:Bz9_", "END"}},
      {"punctuation", "#[]{}*=,;@~", {"#", "[", "]", "{", "}", "*", "=", ",", ";", "@", "~", "END"}},
      {"comments", "a/* x * / */b / c", {"N:a", "N:b", "/", "N:c", "END"}},
      {"an unclosed comment", "a /* b", {"N:a", "END"}},
      {"a string with escapes", "\"a\\tb\\\"c\" x", {"S:a\tb\"c", "N:x", "END"}},
      {"a character constant", "'\\n' 'q'", {"C:\n", "C:q", "END"}},
      {"other characters end the text", "a ` b", {"N:a", "END"}},
      {"line ends", "a\r\nb\rc\n", {"N:a", "N:b", "N:c", "END"}},
  };
  // clang-format on
  for (const CASE &c : cases) EXPECT_EQ(tokens(c.text), c.expect) << c.what;
}

TEST(ImgIconText, LongTokensKeep128Characters) {
  const std::string long_text(300, 'x');
  for (const std::string &text : {long_text, "\"" + long_text + "\"", "'" + long_text + "'"}) {
    // The expected size counts the two-character prefix such as "N:" and 128 kept characters. The
    // other 172 must be consumed as well, or they would come back as a further token before "y".
    TOKENS t = tokens(text + " y");
    ASSERT_EQ(t.size(), 3u) << text.substr(0, 2);
    EXPECT_EQ(t[0].size(), 2u + 128u) << "kept characters of " << text.substr(0, 2);
    EXPECT_EQ(t[1], "N:y");
  }
}

TEST(ImgIconText, GetcJoinsCarriageReturnAndLineFeed) {
  const uint8_t text[] = {'a', '\r', '\n', '\r', 'b', '\n'};
  uint32_t pos = 0;
  std::vector<int> got;
  // The variable is an int so that the end mark -1 stays distinct from every byte value.
  for (int c; (c = icontext_getc(&pos, sizeof text, text)) >= 0;) got.push_back(c);
  EXPECT_EQ(got, (std::vector<int>{'a', '\n', '\n', 'b', '\n'}));
  EXPECT_EQ(icontext_getc(&pos, sizeof text, text), -1);
  // Six bytes give five characters because the CR LF pair counts as one. Reading again at the end
  // leaves the position where it is.
  EXPECT_EQ(pos, sizeof text);
}

TEST(ImgIconText, ParserReadsTheWordsWhenGivenRoom) {
  std::string text = "#define ICON_W 16\n#define ICON_H 2\nWORD d[] = { 0x1234, 7,\n 0 };";
  IMGDESC d;
  img_desc_init(&d);
  d.data_offset = 0;
  d.file_size = static_cast<uint32_t>(text.size());
  // 16 x 2 pixels in one plane need 2 words. The 9s reveal which entries were written: the third
  // number in the text, 0, must not replace words[2].
  uint16_t words[4] = {9, 9, 9, 9};
  ASSERT_EQ(icontext_parse(&d, reinterpret_cast<const uint8_t *>(text.data()), words, 4), 1);
  EXPECT_EQ(words[0], 0x1234);
  EXPECT_EQ(words[1], 7);
  EXPECT_EQ(words[2], 9) << "2 words make the picture";
  // The first parse has moved the position, so it is set back before the same text is parsed
  // again, now with room for 1 word where 2 are needed.
  d.data_offset = 0;
  EXPECT_EQ(icontext_parse(&d, reinterpret_cast<const uint8_t *>(text.data()), words, 1), 0)
      << "no room for the picture";
}

}  // namespace
