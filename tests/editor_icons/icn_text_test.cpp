// Icon text files without a window: the text the writer makes, the reader's tokens, and what
// the reader takes from texts of its own and of other tools, and what it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/icons/icn_text.h"

namespace {

std::string written(const ICN_SOURCE &source) {
  char *data = nullptr;
  size_t size = 0;
  FILE *stream = open_memstream(&data, &size);
  EXPECT_EQ(icn_write_text(stream, &source), 1);
  std::fclose(stream);
  std::string text(data, size);
  std::free(data);
  return text;
}

std::vector<int> kinds_of(const std::string &text) {
  ICN_READER reader;
  icn_reader_init(&reader, reinterpret_cast<const uint8_t *>(text.data()), text.size());
  uint8_t buf[ICN_TOKEN_SIZE];
  std::vector<int> kinds;
  for (int kind; (kind = icn_scan_token(&reader, buf)) != ICN_END && kinds.size() < 100;) kinds.push_back(kind);
  return kinds;
}

// A buffer of 64 x 32 pixels with room for four data planes and a mask.
struct BUFFER {
  static const int LINE = 8, ROWS = 32, PLANES = 4;
  std::vector<uint8_t> data = std::vector<uint8_t>(LINE * ROWS * PLANES, 0xAA);
  std::vector<uint8_t> mask = std::vector<uint8_t>(LINE * ROWS, 0xAA);
  ICN_TARGET target(bool with_data, bool with_mask, int planes = 1) {
    return ICN_TARGET{
        with_data ? data.data() : nullptr, with_mask ? mask.data() : nullptr, LINE, ROWS, LINE * 8, planes};
  }
  unsigned word(const std::vector<uint8_t> &plane, int n, int row, int column) const {
    const uint8_t *p = plane.data() + (n * ROWS + row) * LINE + 2 * column;
    return static_cast<unsigned>(p[0] << 8 | p[1]);
  }
};

struct PARSED {
  int result;
  int32_t width, height;
};

PARSED parse(const std::string &text, const ICN_TARGET &target) {
  ICN_READER reader;
  icn_reader_init(&reader, reinterpret_cast<const uint8_t *>(text.data()), text.size());
  PARSED parsed = {0, -1, -1};
  parsed.result = icn_parse(&reader, &target, &parsed.width, &parsed.height);
  return parsed;
}

const char *const HEAD_16X2 = "#define ICON_W 0x0010\n#define ICON_H 0x0002\n#define ICONSIZE 0x0002\n";

}  // namespace

TEST(IcnWrite, TheExampleIconByteForByte) {
  // 16 x 2: data rows 0x8001 and 0xFFFF, the mask full, both written.
  const uint8_t data[] = {0x80, 0x01, 0, 0, 0xFF, 0xFF, 0, 0};
  const uint8_t mask[] = {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
  std::string text = written(ICN_SOURCE{data, mask, 16, 2, 4, 8, 1});
  EXPECT_EQ(text,
            "/* VARN icon definition */\n"
            "#define ICON_W 0x0010\n"
            "#define ICON_H 0x0002\n"
            "#define ICONSIZE 0x0002\n"
            "WORD image[ICONSIZE*2] = {\n"
            "  0x8001,0xffff,\n"
            "  0xffff,0xffff\n"
            "};\n");
  EXPECT_EQ(text.find('\n') + 1, 27u) << "the first line with its line end";
}

TEST(IcnWrite, EightWordsALineAndEachPlaneOnLinesOfItsOwn) {
  // 64 x 2 at two planes: each plane's eight words fill one line, and the second plane
  // starts after an empty line; 48 x 1 at two planes: the second plane starts a new line.
  std::vector<uint8_t> planes(8 * 2 * 2, 0);
  planes[0] = 0x12;
  planes[16 + 9] = 0x34;
  std::string text = written(ICN_SOURCE{planes.data(), nullptr, 64, 2, 8, 16, 2});
  std::string words =
      "  0x1200,0x0000,0x0000,0x0000,0x0000,0x0000,0x0000,0x0000,\n"
      "\n"
      "  0x0000,0x0000,0x0000,0x0000,0x0034,0x0000,0x0000,0x0000\n"
      "};\n";
  EXPECT_NE(text.find("WORD image[ICONSIZE*2] = {\n" + words), std::string::npos) << text;
  text = written(ICN_SOURCE{planes.data(), nullptr, 48, 1, 8, 16, 2});
  words =
      "  0x1200,0x0000,0x0000,\n"
      "  0x0000,0x0000,0x0000\n"
      "};\n";
  EXPECT_NE(text.find("WORD image[ICONSIZE*2] = {\n" + words), std::string::npos) << text;
}

TEST(IcnWrite, TheArrayHeadCountsTheBlocksWritten) {
  const uint8_t plane[64] = {};
  struct CASE {
    int planes;
    bool data, mask;
    const char *head;
  };
  // clang-format off
  const CASE cases[] = {
      {1, true,  false, "WORD image[ICONSIZE] = {"},
      {1, true,  true,  "WORD image[ICONSIZE*2] = {"},
      {1, false, true,  "WORD image[ICONSIZE] = {"},
      {4, true,  false, "WORD image[ICONSIZE*4] = {"},
      {4, true,  true,  "WORD image[ICONSIZE*5] = {"},
      {4, false, true,  "WORD image[ICONSIZE*1] = {"},
  };
  // clang-format on
  for (const CASE &c : cases) {
    std::string text = written(ICN_SOURCE{c.data ? plane : nullptr, c.mask ? plane : nullptr, 16, 2, 4, 8, c.planes});
    EXPECT_NE(text.find(std::string("\n") + c.head + "\n"), std::string::npos) << c.planes << " planes\n" << text;
  }
}

TEST(IcnTokens, KindsOfTheReader) {
  EXPECT_EQ(kinds_of("0x1F 017 42 'a' \"s\" name_2 / * # [ ] { } , ; ="),
            (std::vector<int>{ICN_NUMBER, ICN_NUMBER, ICN_NUMBER, ICN_CHAR, ICN_STRING, ICN_NAME, ICN_SLASH, ICN_STAR,
                              ICN_HASH, ICN_OPEN_BRACKET, ICN_CLOSE_BRACKET, ICN_OPEN_BRACE, ICN_CLOSE_BRACE, ICN_COMMA,
                              ICN_SEMICOLON, ICN_EQUALS}));
  // A character no token starts with is skipped as one of its own, not taken for the end.
  EXPECT_EQ(kinds_of("a ` b \x80 @ (c"),
            (std::vector<int>{ICN_NAME, ICN_OTHER, ICN_NAME, ICN_OTHER, ICN_OTHER, ICN_OTHER, ICN_NAME}));
  // Comments and line ends of every kind are passed over; an open comment ends the text.
  EXPECT_EQ(kinds_of("a /* b */\r\nc\rd\n/* e"), (std::vector<int>{ICN_NAME, ICN_NAME, ICN_NAME}));
  // A number ends at the first character that is no digit of its base.
  EXPECT_EQ(kinds_of("08 0x1g"), (std::vector<int>{ICN_NUMBER, ICN_NUMBER, ICN_NUMBER, ICN_NAME}));
}

TEST(IcnTokens, NumbersGiveTheir32BitValue) {
  ICN_READER reader;
  const std::string text = "0xFFFFFFFF 0777 65536";
  icn_reader_init(&reader, reinterpret_cast<const uint8_t *>(text.data()), text.size());
  uint8_t buf[ICN_TOKEN_SIZE];
  for (uint32_t expected : {0xFFFFFFFFu, 0777u, 65536u}) {
    ASSERT_EQ(icn_scan_token(&reader, buf), ICN_NUMBER);
    EXPECT_EQ(icn_token_value(buf), expected);
  }
}

TEST(IcnParse, AnotherToolsTextWithCommentsAndCrLf) {
  std::string text =
      "/* made elsewhere */\r\n#define SHAP_W 16 /* width */\r\n#define SHAP_H 16\r\n"
      "#define DATASIZE 16\r\n/* the words */\r\nWORD shape[DATASIZE] =\r\n{ ";
  for (int i = 0; i < 16; ++i) text += "0x" + std::to_string(1000 + i) + (i < 15 ? ", /* row */\r\n" : "\r\n");
  text += "};\r\n";
  BUFFER buffer;
  PARSED parsed = parse(text, buffer.target(true, false));
  ASSERT_EQ(parsed.result, ICN_READ_OK);
  EXPECT_EQ(parsed.width, 16);
  EXPECT_EQ(parsed.height, 16);
  EXPECT_EQ(buffer.word(buffer.data, 0, 0, 0), 0x1000u);
  EXPECT_EQ(buffer.word(buffer.data, 0, 15, 0), 0x1015u);
  EXPECT_EQ(buffer.word(buffer.data, 0, 0, 1), 0xAAAAu) << "beside the image the buffer stays";
}

TEST(IcnParse, WhatTheReaderTakes) {
  const std::string both =
      std::string(HEAD_16X2) + "WORD image[ICONSIZE*2] = {\n  0x8001,0xffff,\n  0x0ff0,0xf00f\n};\n";
  const std::string one = std::string(HEAD_16X2) + "WORD image[ICONSIZE] = {\n  0x1234,0x5678\n};\n";
  const std::string mask_at_4 = std::string(HEAD_16X2) + "WORD image[ICONSIZE*1] = {\n  0x1234,0x5678\n};\n";
  struct CASE {
    const char *what;
    std::string text;
    bool data, mask;
    int planes;
    int result;
    unsigned data_word, mask_word;  // row 1 of plane 0 and of the mask
  };
  const CASE cases[] = {
      {"data and mask", both, true, true, 1, ICN_READ_OK, 0xFFFF, 0xF00F},
      {"the mask of data and mask", both, false, true, 1, ICN_READ_OK, 0xAAAA, 0xF00F},
      {"the data of a file of one block", one, true, false, 1, ICN_READ_OK, 0x5678, 0xAAAA},
      // The mask alone of a file of one block is that block.
      {"the mask alone, no multiplier", one, false, true, 1, ICN_READ_OK, 0xAAAA, 0x5678},
      {"the mask alone, multiplier 1", mask_at_4, false, true, 4, ICN_READ_OK, 0xAAAA, 0x5678},
      // The data alone of a file with its mask counts two planes.
      {"the data of data and mask", both, true, false, 1, ICN_READ_OTHER_PLANES, 0xAAAA, 0xAAAA},
      {"four planes wanted, one given", one, true, false, 4, ICN_READ_OTHER_PLANES, 0xAAAA, 0xAAAA},
      // The data alone ends at a number after it: the rest is some other block.
      {"the data with more words after it",
       std::string(HEAD_16X2) + "WORD image[ICONSIZE] = {\n  0x1234,0x5678,0x9abc\n};\n", true, false, 1, ICN_READ_OK,
       0x5678, 0xAAAA},
  };
  for (const CASE &c : cases) {
    BUFFER buffer;
    PARSED parsed = parse(c.text, buffer.target(c.data, c.mask, c.planes));
    EXPECT_EQ(parsed.result, c.result) << c.what;
    if (c.result != ICN_READ_OK) continue;
    EXPECT_EQ(parsed.width, 16) << c.what;
    EXPECT_EQ(parsed.height, 2) << c.what;
    EXPECT_EQ(buffer.word(buffer.data, 0, 1, 0), c.data_word) << c.what;
    EXPECT_EQ(buffer.word(buffer.mask, 0, 1, 0), c.mask_word) << c.what;
  }
}

TEST(IcnParse, TextsThatAreRefused) {
  const std::string tail = "WORD image[ICONSIZE] = {\n  0x1234,0x5678\n};\n";
  const std::string good = std::string(HEAD_16X2) + tail;
  struct CASE {
    const char *what;
    std::string text;
  };
  const CASE cases[] = {
      {"empty", ""},
      {"cut after the brace", good.substr(0, good.find('{') + 1)},
      {"cut in the words", good.substr(0, good.find("0x5678"))},
      {"no closing semicolon", good.substr(0, good.size() - 2)},
      {"more after the end", good + "int x;"},
      {"a character after the end", good + "`"},
      {"another name defined", "#define OTHER 3\n" + good},
      {"a define without a number", "#define ICON_W x\n" + good},
      {"no width", "#define ICON_H 2\n" + tail},
      {"width 0", "#define ICON_W 0\n#define ICON_H 2\n" + tail},
      {"height 0", "#define ICON_W 16\n#define ICON_H 0\n" + tail},
      {"wider than the buffer", "#define ICON_W 65\n#define ICON_H 2\n" + tail},
      {"taller than the buffer", "#define ICON_W 16\n#define ICON_H 33\n" + tail},
      // The 32-bit width must not wrap: 0xFFFFFFF1 rounded up to words would be 0.
      {"width near 2^32", "#define ICON_W 0xFFFFFFF1\n#define ICON_H 2\n" + tail},
      {"height near 2^32", "#define ICON_W 16\n#define ICON_H 0xFFFFFFFF\n" + tail},
      {"a size of three planes", "#define ICON_W 16\n#define ICON_H 2\n#define ICONSIZE 6\n" + tail},
      {"a brace before the array", std::string("{") + good},
      {"no equals sign", std::string(HEAD_16X2) + "WORD image[ICONSIZE] {\n  0x1234,0x5678\n};\n"},
  };
  for (const CASE &c : cases) {
    BUFFER buffer;
    EXPECT_EQ(parse(c.text, buffer.target(true, false)).result, ICN_READ_INVALID) << c.what;
  }
}

TEST(IcnParse, WrittenTextsReadBack) {
  // Four planes of 32 x 3 and the mask, written and read into a buffer of another layout.
  std::vector<uint8_t> planes(4 * 4 * 3), mask(4 * 3);
  for (size_t i = 0; i < planes.size(); ++i) planes[i] = static_cast<uint8_t>(i * 7 + 1);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(0xF0 ^ i);
  std::string text = written(ICN_SOURCE{planes.data(), mask.data(), 32, 3, 4, 12, 4});
  EXPECT_NE(text.find("[ICONSIZE*5]"), std::string::npos);
  BUFFER buffer;
  PARSED parsed = parse(text, buffer.target(true, true, 4));
  ASSERT_EQ(parsed.result, ICN_READ_OK);
  EXPECT_EQ(parsed.width, 32);
  EXPECT_EQ(parsed.height, 3);
  for (int p = 0; p < 4; ++p)
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(buffer.data[(p * BUFFER::ROWS + y) * BUFFER::LINE + x], planes[(p * 3 + y) * 4 + x]);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(buffer.mask[y * BUFFER::LINE + x], mask[y * 4 + x]);
}
