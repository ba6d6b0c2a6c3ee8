// Keyword text files: line reading, keyword matching, scanning and writing of values.
#include "support/cfg.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/temp_dir.h"

namespace {

// Drives keyword files from both ends: lines are matched to ids and their values scanned, and ids
// with values are printed back as lines. Tests on CfgFile go through a real file in a temporary
// directory, while those on LineStream scan one line held in memory. The table below turns
// keywords into ids for both directions and ends at the null name. The %T conversion goes through
// the global cfg_token_hooks, which the tests that set it save and put back. The last test joins
// both halves by reading back what it wrote.
const CFG_KEYWORD snap_table[] = {
    {"snapx", 7},
    {"snapy", 3},
    {"grid", -2},
    {nullptr, 0},
};

class CfgFile : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    dir = root;
    path = at("varn.inf");
  }
  void write_file(const std::string &bytes) { write("varn.inf", bytes); }
  std::string read_file() { return read("varn.inf"); }
  std::string dir;
  std::string path;
};

// A stream on one line of text, as cfg_next_line leaves it, without a file behind it.
struct LineStream {
  // Zeroing the stream leaves it without a file or keyword table, which is enough for cfg_scan.
  // The cursor points into this object's own line buffer, so a copied LineStream would still read
  // from the original.
  explicit LineStream(const std::string &text) {
    memset(&stream, 0, sizeof stream);
    snprintf(stream.line, sizeof stream.line, "%s", text.c_str());
    stream.cursor = stream.line;
  }
  std::string rest() const { return stream.cursor; }
  CFG_STREAM stream;
};

std::string hook_text;
// Writes neither a blank nor a line end, so the expected file text shows exactly what cfg_print
// adds around it.
int test_writer(int16_t value, FILE *file) {
  fprintf(file, "bar=%d", value);
  return 1;
}
int32_t hook_values[2];
// Each get_int call moves the cursor past the number it read, so the order of the two calls
// decides which value lands where. The hook gets no context argument, hence the results in a
// global.
int test_reader(const char **cursor, CFG_GET_INT_FN get_int) {
  hook_values[0] = get_int(cursor);
  hook_values[1] = get_int(cursor);
  return 1;
}

}  // namespace

TEST_F(CfgFile, SkipsAndCountsCommentAndEmptyLines) {
  write_file("   # comment\n; also\n\n   \t \n");
  CFG_STREAM *s = cfg_open_read(path.c_str(), snap_table);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(cfg_next_line(s), -1) << "a file of comments only ends at once";
  EXPECT_EQ(s->line_count, 4);
  cfg_close(s);
}

// A match returns the table's id and leaves the cursor on the value; an unknown keyword returns 0
// and leaves it at the start of the keyword. The end of the file is -1. Ids may be negative, as
// grid's -2 is, but 0 and -1 in a table could not be told from these answers.
TEST_F(CfgFile, MatchesWholeKeywordsWithoutCase) {
  write_file("SNAPX 8\nsnapxy 3\nsnapx\n  grid\t-4\nunknown 1\n");
  CFG_STREAM *s = cfg_open_read(path.c_str(), snap_table);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(cfg_next_line(s), 7);
  EXPECT_STREQ(s->cursor, "8");
  EXPECT_EQ(cfg_next_line(s), 0) << "snapxy is not snapx";
  EXPECT_STREQ(s->cursor, "snapxy 3");
  EXPECT_EQ(cfg_next_line(s), 7) << "a keyword alone on its line";
  EXPECT_STREQ(s->cursor, "");
  EXPECT_EQ(cfg_next_line(s), -2);
  EXPECT_STREQ(s->cursor, "-4");
  EXPECT_EQ(cfg_next_line(s), 0);
  EXPECT_EQ(cfg_next_line(s), -1);
  EXPECT_EQ(s->line_count, 5);
  cfg_close(s);
}

TEST_F(CfgFile, ReadsEveryLineEndAndALastLineWithoutOne) {
  // CR, LF and CR LF each end one line. In "snapx 4\r\r\n" the first CR ends the line and the CR
  // LF after it ends an empty one, which is skipped but counted: five values, six lines.
  write_file("snapx 1\rsnapx 2\nsnapx 3\r\nsnapx 4\r\r\nsnapx 5");
  CFG_STREAM *s = cfg_open_read(path.c_str(), snap_table);
  ASSERT_NE(s, nullptr);
  for (int expected = 1; expected <= 5; ++expected) {
    ASSERT_EQ(cfg_next_line(s), 7) << "line with value " << expected;
    EXPECT_EQ(cfg_get_int(&s->cursor), expected);
  }
  EXPECT_EQ(cfg_next_line(s), -1);
  EXPECT_EQ(s->line_count, 6) << "CR CR LF holds an empty line";
  cfg_close(s);
}

TEST_F(CfgFile, CutsLongLinesIntoFurtherLines) {
  write_file(std::string(1500, 'x') + "\n");
  FILE *f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char line[CFG_LINE_SIZE];
  ASSERT_EQ(cfg_read_line(line, sizeof line, f), 1);
  // The buffer keeps one byte for the terminating zero, so the first piece has 1023 characters and
  // the second the other 1500 - 1023 = 477. The line end is not stored.
  EXPECT_EQ(strlen(line), 1023u);
  ASSERT_EQ(cfg_read_line(line, sizeof line, f), 1);
  EXPECT_EQ(strlen(line), 477u);
  EXPECT_EQ(cfg_read_line(line, sizeof line, f), 0);
  fclose(f);
}

TEST_F(CfgFile, ReadLineWithTinyBuffers) {
  write_file("ab\n");
  FILE *f = fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char line[4] = {'?', '?', '?', '?'};
  EXPECT_EQ(cfg_read_line(line, 0, f), 0);
  EXPECT_EQ(line[0], '?') << "size 0 stores nothing";
  // Size 1 has room for the terminator only, yet the call reports success without moving the file.
  // A loop that reads until 0 would never end with such a buffer.
  EXPECT_EQ(cfg_read_line(line, 1, f), 1);
  EXPECT_EQ(line[0], 0);
  EXPECT_EQ(getc(f), 'a') << "size 1 reads nothing";
  fclose(f);
}

TEST_F(CfgFile, OpenFailsForMissingFilesAndAcceptsBackslashes) {
  EXPECT_EQ(cfg_open_read((dir + "/none.inf").c_str(), snap_table), nullptr);
  // Opening for writing creates the file but not the directory "no" above it.
  EXPECT_EQ(cfg_open_write((dir + "/no/such.inf").c_str(), snap_table), nullptr);
  EXPECT_EQ(cfg_open_read(nullptr, snap_table), nullptr);
  write_file("snapy 2\n");
  std::string backslashed = dir + "\\varn.inf";
  CFG_STREAM *s = cfg_open_read(backslashed.c_str(), snap_table);
  ASSERT_NE(s, nullptr) << "'\\' separates path parts as '/' does";
  EXPECT_EQ(cfg_next_line(s), 3);
  cfg_close(s);
}

TEST(CfgNull, NullStreamsAreRefused) {
  EXPECT_EQ(cfg_next_line(nullptr), -1);
  EXPECT_EQ(cfg_scan(nullptr, "%b", nullptr, 4), 0);
  EXPECT_EQ(cfg_print(nullptr, 7, "%b", 1, 4), 0);
  cfg_close(nullptr);
  // A stream that exists but has no file gets the same answers as a null one: -1 from reading, 0
  // from printing.
  LineStream no_file("snapx 1");
  EXPECT_EQ(cfg_next_line(&no_file.stream), -1);
  EXPECT_EQ(cfg_print(&no_file.stream, 7, nullptr), 0);
}

struct IntCase {
  const char *line;
  const char *format;
  int32_t expected;
  const char *rest;
};

// %w turns a negative number into 0, where %W and %h keep the sign. %d keeps the low 16 bits, so
// 70000 gives 70000 - 65536 = 4464, and %b wraps at 32 bits. Text that is no number, "+5"
// included, gives 0 and stays unread, but the scan still returns 1: success does not prove that a
// number was there. A blank in the format skips blanks in the line.
TEST(CfgScan, ReadsIntegersByConversion) {
  // clang-format off
    const IntCase cases[] = {
        {"-5", "%w", 0, ""},
        {"-5", "%W", -5, ""},
        {"-5", "%h", -5, ""},
        {"70000", "%d", 4464, ""},
        {"-70000", "%b", -70000, ""},
        {"-70000", "%l", -70000, ""},
        {"x1", "%b", 0, "x1"},
        {"+5", "%b", 0, "+5"},
        {"4294967297", "%b", 1, ""},
        {"  \t12  ", "%b", 12, "  "},
        {"12  ", "%b ", 12, ""},
        {"3,4", "%b", 3, ",4"},
    };
  // clang-format on
  for (const IntCase &c : cases) {
    LineStream s(c.line);
    // The 99 is no expected result, so a conversion that stores nothing is caught.
    int32_t wide = 99;
    int16_t narrow = 99;
    // The size passed after each address must fit the variable: two bytes for w, W and h here,
    // four for the others.
    bool is_narrow = strchr("wWh", c.format[1]) != nullptr;
    int result = is_narrow ? cfg_scan(&s.stream, c.format, &narrow, 2) : cfg_scan(&s.stream, c.format, &wide, 4);
    EXPECT_EQ(result, 1) << c.line << " with " << c.format;
    EXPECT_EQ(is_narrow ? narrow : wide, c.expected) << c.line << " with " << c.format;
    EXPECT_EQ(s.rest(), c.rest) << c.line << " with " << c.format;
  }
}

TEST(CfgScan, ReadsSeveralValuesAndStopsAtLiterals) {
  LineStream s("12 -3 x \"name\" 1.5");
  int16_t a = 0;
  int32_t b = 0;
  char c = 0;
  char text[16];
  double f = 0;
  EXPECT_EQ(cfg_scan(&s.stream, "%W %b %c %s %f", &a, 2, &b, 4, &c, 1, text, 16, &f, 8), 1);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, -3);
  EXPECT_EQ(c, 'x');
  EXPECT_STREQ(text, "name");
  EXPECT_DOUBLE_EQ(f, 1.5);

  LineStream t("1,2");
  // The first value is already stored when the comma stops the scan, so a result of 0 does not
  // mean the variables are untouched.
  EXPECT_EQ(cfg_scan(&t.stream, "%b,%b", &b, 4, &b, 4), 0) << "a literal ends the scan";
  EXPECT_EQ(b, 1);
  LineStream u("5");
  EXPECT_EQ(cfg_scan(&u.stream, "%q%b", &b, 4), 1) << "an unknown letter takes no argument";
  EXPECT_EQ(b, 5);
}

TEST(CfgScan, CharacterAtTheEndOfTheLineIsZeroAndStays) {
  LineStream s("a");
  char c1 = '?', c2 = '?';
  int32_t n = 7;
  EXPECT_EQ(cfg_scan(&s.stream, "%c%c%b", &c1, 1, &c2, 1, &n, 4), 1);
  EXPECT_EQ(c1, 'a');
  EXPECT_EQ(c2, 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(s.stream.cursor, s.stream.line + 1) << "the cursor must not pass the line's end";
}

// Unlike the integer conversions, %f accepts a leading plus. It knows no exponent: " 1e3" gives 1
// and leaves "e3". A lone minus is consumed and counts as 0.
TEST(CfgScan, ReadsDecimalFractions) {
  const struct {
    const char *line;
    double expected;
    const char *rest;
  } cases[] = {
      {"-12.25", -12.25, ""}, {"3", 3.0, ""},      {".5", 0.5, ""},     {"5.", 5.0, ""},
      {"-", 0.0, ""},         {"+2.5x", 2.5, "x"}, {" 1e3", 1.0, "e3"},
  };
  for (const auto &c : cases) {
    LineStream s(c.line);
    double value = 99;
    EXPECT_EQ(cfg_scan(&s.stream, "%f", &value, 8), 1);
    EXPECT_DOUBLE_EQ(value, c.expected) << c.line;
    EXPECT_EQ(s.rest(), c.rest) << c.line;
  }
}

TEST(CfgScan, StringStopsAtItsBufferLeavingTheRestUnread) {
  LineStream s("\"abcdefghijklmn\"");
  char text[10];
  EXPECT_EQ(cfg_scan(&s.stream, "%s", text, 10), 1);
  EXPECT_STREQ(text, "abcdefghi");
  // Nothing skips the part that did not fit, so the next conversion would start in the middle of
  // the string.
  EXPECT_EQ(s.rest(), "jklmn\"");
}

TEST(CfgScan, StringsStayInTinyBuffers) {
  for (int size = 0; size <= 2; ++size) {
    LineStream s("\"abc\"");
    char text[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(cfg_scan(&s.stream, "%s", text, size), 1);
    // Bytes from the given size on must keep their '#'; with size 0 not even a terminator may be
    // stored.
    for (int i = size; i < 4; ++i) EXPECT_EQ(text[i], '#') << "byte " << i << " written with buffer size " << size;
    if (size >= 1) {
      EXPECT_EQ(text[size - 1], 0) << "size " << size;
    }
    if (size == 2) {
      EXPECT_EQ(text[0], 'a');
    }
  }
  LineStream s("\"abc\"");
  char text[2] = {'#', '#'};
  int32_t count = -1;
  EXPECT_EQ(cfg_scan(&s.stream, "%S", &count, 4, text, 0), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(text[0], '#');
}

// Hex escapes take one or two digits, octal ones three, so \1234 is \123, an 'S', and then '4'. A
// lone \0 is a zero byte, but \4 is just '4'. A backslash before any other letter drops away, as
// does \x without digits. A doubled quote does not stand for a quote; it ends the string. Blanks
// after a string or bare word are consumed with it.
TEST(CfgScan, ReadsEscapesQuotesAndBareWords) {
  const struct {
    const char *line;
    std::string expected;
    const char *rest;
  } cases[] = {
      {"\"a\\x41\\101\\q\\4\"", "aAAq4", ""},
      {"\"a\\xg\"", "ag", ""},
      {"\"\\n\\r\\t\\\\\\\"\\'\"", "\n\r\t\\\"'", ""},
      {"\"\\x4a\\X4Bz\\x7\"", "JKz\a", ""},
      {"\"\\08\\377\\1234\"",
       std::string("\0"
                   "8\xff"
                   "S4",
                   5),
       ""},
      {"'it''s'", "it", "'s'"},
      {"\"no end", "no end", ""},
      {"\"tail\\", "tail", ""},
      {"abc def", "abc", "def"},
      {"\"a b\"  next", "a b", "next"},
      {"\"\"", "", ""},
  };
  for (const auto &c : cases) {
    LineStream s(c.line);
    char text[32];
    int32_t count = -1;
    EXPECT_EQ(cfg_scan(&s.stream, "%S", &count, 4, text, 32), 1) << c.line;
    // The length comes from the count since a result may hold zero bytes, and a count still at -1
    // must not become a string length.
    EXPECT_EQ(std::string(text, count > 0 ? count : 0), c.expected) << c.line;
    EXPECT_EQ(s.rest(), c.rest) << c.line;
  }
  LineStream words("abc def");
  char first[8], second[8];
  EXPECT_EQ(cfg_scan(&words.stream, "%s %s", first, 8, second, 8), 1);
  EXPECT_STREQ(first, "abc");
  EXPECT_STREQ(second, "def");
}

TEST(CfgScan, TokenConversionCallsTheReaderHook) {
  LineStream s("4 5 rest");
  EXPECT_EQ(cfg_scan(&s.stream, "%T"), 1) << "no hook: nothing is read";
  EXPECT_EQ(s.rest(), "4 5 rest");
  // The hooks are shared by the whole process, so a reader left in place would leak into later
  // tests.
  CFG_TOKEN_HOOKS saved = cfg_token_hooks;
  cfg_token_hooks.reader = test_reader;
  EXPECT_EQ(cfg_scan(&s.stream, "%T"), 1);
  cfg_token_hooks = saved;
  EXPECT_EQ(hook_values[0], 4);
  EXPECT_EQ(hook_values[1], 5);
  EXPECT_EQ(s.rest(), " rest");
}

// Each value is followed by its size, and for strings that size includes the terminator: a"b and a
// tab take 5. %w writes -1 as 0, and %h cuts 70000 to 4464. %s and %S put a blank of their own
// before the quote, hence the double blanks. Unprintable bytes become \x with two digits, so the b
// after \x00 cannot be read as part of the escape.
TEST_F(CfgFile, WritesValuesByConversion) {
  CFG_STREAM *s = cfg_open_write(path.c_str(), snap_table);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(cfg_print(s, 7, "%w", -1, 2), 1);
  EXPECT_EQ(cfg_print(s, 3, "%W,%h", -1, 2, 70000, 4), 1);
  EXPECT_EQ(cfg_print(s, 7, "%b %d %l", -70000, 4, 5, 4, 123456, 4), 1);
  EXPECT_EQ(cfg_print(s, 7, "%s", "a\"b\t", 5), 1);
  EXPECT_EQ(cfg_print(s, 7, "%w %s", 1, 2, "\xe4\\\n\r", 5), 1);
  EXPECT_EQ(cfg_print(s, 7, "%S", 3, 4, "a\0b", 4), 1);
  EXPECT_EQ(cfg_print(s, 7, "%c%% %f", 'Z', 1, 1.5, 8), 1);
  EXPECT_EQ(s->line_count, 7);
  cfg_close(s);
  EXPECT_EQ(read_file(),
            "snapx 0\n"
            "snapy -1,4464\n"
            "snapx -70000 5 123456\n"
            "snapx  \"a\\\"b\\t\"\n"
            "snapx 1  \"\\xE4\\\\\\n\\r\"\n"
            "snapx  \"a\\x00b\"\n"
            "snapx Z% 1.500000\n");
}

TEST_F(CfgFile, WritesAnOpenLineInPieces) {
  CFG_STREAM *s = cfg_open_write(path.c_str(), snap_table);
  ASSERT_NE(s, nullptr);
  CFG_TOKEN_HOOKS saved = cfg_token_hooks;
  cfg_token_hooks.writer = test_writer;
  // A null format writes the keyword and leaves the line open; id 0 then adds to that line, and id
  // 0 with a null format ends it. %T takes a value without a size.
  EXPECT_EQ(cfg_print(s, 3, nullptr), 1);
  EXPECT_EQ(cfg_print(s, 0, "%T", 100), 1);
  EXPECT_EQ(cfg_print(s, 0, "%T", 0), 1) << "a value 0 writes nothing";
  EXPECT_EQ(cfg_print(s, 0, nullptr), 1);
  cfg_token_hooks.writer = nullptr;
  EXPECT_EQ(cfg_print(s, 7, "%T", 5), 1) << "no hook: nothing is written";
  cfg_token_hooks = saved;
  EXPECT_EQ(s->line_count, 2);
  cfg_close(s);
  EXPECT_EQ(read_file(), "snapy bar=100\nsnapx \n");
}

TEST_F(CfgFile, BadConversionAndUnknownIdsAreRefused) {
  CFG_STREAM *s = cfg_open_write(path.c_str(), snap_table);
  ASSERT_NE(s, nullptr);
  // Printing stops at the unknown conversion, but the keyword and the values before it are already
  // out and the line is still ended and counted. An unknown id writes nothing at all.
  EXPECT_EQ(cfg_print(s, 7, "%w %q %w", 5, 2, 6, 2), 0);
  EXPECT_EQ(cfg_print(s, 7, "%w %", 5, 2), 0) << "a '%' at the end of the format";
  EXPECT_EQ(cfg_print(s, 99, "%w", 5, 2), 0) << "an id outside the table";
  EXPECT_EQ(cfg_print(s, 99, nullptr), 0);
  EXPECT_EQ(s->line_count, 2);
  cfg_close(s);
  EXPECT_EQ(read_file(), "snapx 5 \nsnapx 5 \n");
}

TEST_F(CfgFile, EveryByteValueReadsBackUnchanged) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  CFG_STREAM *w = cfg_open_write(path.c_str(), snap_table);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(cfg_print(w, 7, "%S", 256, 4, all.data(), 256), 1);
  // %s ends at a zero byte, so it starts at byte 1: 255 characters and the terminator make 256.
  // The number behind it shows that the scan resumes at the right place after the string.
  EXPECT_EQ(cfg_print(w, 3, "%s %w", all.c_str() + 1, 256, 42, 2), 1);
  cfg_close(w);

  CFG_STREAM *r = cfg_open_read(path.c_str(), snap_table);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(cfg_next_line(r), 7);
  // All 256 places are taken by data, so %S has no room for a terminator and the count alone gives
  // the length.
  char bytes[256];
  int32_t count = 0;
  EXPECT_EQ(cfg_scan(r, "%S", &count, 4, bytes, 256), 1);
  EXPECT_EQ(std::string(bytes, count), all);
  ASSERT_EQ(cfg_next_line(r), 3);
  char text[300];
  int16_t tail = 0;
  EXPECT_EQ(cfg_scan(r, "%s %w", text, 300, &tail, 2), 1);
  EXPECT_EQ(std::string(text), all.substr(1));
  EXPECT_EQ(tail, 42);
  EXPECT_EQ(cfg_next_line(r), -1);
  cfg_close(r);
}
