// The name-file dumper as a user runs it: its command line and exit codes, the listing of
// every header field and body record of name files built byte by byte here, the checksum
// line, and the warnings about long names, long comments and newer versions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "converter/program_run.h"

namespace {

// Builds name files in memory, writes them to a sandbox folder, runs the dumper on them as a
// separate process and compares its exit code, output and error text with literal expectations. A
// test fills in a Header, gets a VnfBytes holding the finished header from vnf_header, and appends
// the body to that same builder. The running checksum lives in the builder and is written as the
// last header word, so body data must follow the header and stays out of the sum. Damaged files
// are made by altering bytes of a finished copy, which leaves the stored checksum as it was.
const std::string kPelquin = program_path("pelquin");

// Writes a name file byte by byte, big-endian, keeping the rotating header checksum of its
// own (so that the dumper's sum is checked against an independent one).
struct VnfBytes {
  std::vector<uint8_t> bytes;
  uint16_t sum = 0;

  // Rotates the 16-bit sum left by one bit, then adds the word, dropping any carry. With sum
  // 0x8001 and word 0x0010 the rotation gives 0x0003 and the result is 0x0013. The rotation makes
  // the sum depend on the order of the words.
  void add_sum(uint16_t word) { sum = static_cast<uint16_t>(((sum << 1) | (sum >> 15)) + word); }
  void byte(uint8_t value) { bytes.push_back(value); }
  // Pass false for summed for body words, for header words the checksum leaves out, and for the
  // checksum itself.
  void word(uint16_t value, bool summed = true) {
    byte(static_cast<uint8_t>(value >> 8));
    byte(static_cast<uint8_t>(value));
    if (summed) add_sum(value);
  }
  // The high half goes first and each half is summed as its own word, so a long counts as two
  // steps of the checksum.
  void lng(uint32_t value) {
    word(static_cast<uint16_t>(value >> 16));
    word(static_cast<uint16_t>(value));
  }
  // A byte text, summed as big-endian pairs (an odd last byte pairs with 0).
  void text(const std::string &value, size_t size) {
    // The field takes exactly size bytes: a shorter value is filled with zeros and a longer one is
    // cut. For "xml" with size 3 the sum takes 0x786D and 0x6C00, but only three bytes are
    // written.
    std::string padded = value;
    padded.resize(size, '\0');
    for (size_t i = 0; i < size; i += 2) {
      uint8_t high = static_cast<uint8_t>(padded[i]);
      uint8_t low = i + 1 < size ? static_cast<uint8_t>(padded[i + 1]) : 0;
      add_sum(static_cast<uint16_t>(high << 8 | low));
    }
    bytes.insert(bytes.end(), padded.begin(), padded.end());
  }
  // A header string is a length word and its characters, with no terminator or padding. An empty
  // one is just the word 0, which is why a zero word can also end a list of strings.
  void string(const std::string &value) {
    word(static_cast<uint16_t>(value.size()));
    text(value, value.size());
  }
  // Body encodings (not summed).
  void name(const std::string &value) {
    // The length is a single byte, so a value may have at most 255 characters; a longer one would
    // store a wrapped length and put the reader out of step.
    byte(static_cast<uint8_t>(value.size()));
    bytes.insert(bytes.end(), value.begin(), value.end());
  }
  // Each line is stored like a name and a zero length ends the comment. An empty line among the
  // others would therefore end it early, and an empty vector writes the single byte 0.
  void comment(const std::vector<std::string> &lines) {
    for (const std::string &line : lines) name(line);
    byte(0);
  }
  // Closes a list in the body. Lists nest, so a tree with objects needs one end for its objects
  // and a further one for the list of trees.
  void end() { word(0xFFFF, false); }
};

struct Module {
  uint16_t enabled;
  std::string name, second;
};

// The defaults describe a valid version 10 file, and tests change only the fields they are about.
// header_bytes leaves out the fields the chosen version does not have, whatever is set here.
struct Header {
  uint16_t version = 10;
  uint32_t flags = 0x10080000;
  uint16_t name_length = 12;
  std::string add1 = "_", sub1 = "", add2 = "_", sub2 = "#";
  // Counts seconds from 1 January 1900: less 2208988800 it is the Unix time 1423398896.
  uint32_t created = 3632387696u;  // 08.02.2015 12:34:56 UTC
  uint32_t changed = 3632387696u + 3600;
  uint16_t fill = 0x40;
  uint16_t menu[4] = {2, 1, 2, 0};
  uint32_t flags2 = 0x4;
  uint32_t languages = 0x3;
  std::string overlay = "overlay.ovl";
  uint16_t rsm_crc = 0x1234;
  std::vector<Module> modules;
  std::vector<std::pair<std::string, std::string>> langs;
  uint32_t edition = 7;
  int32_t size = -1;                  // the stored header size; -1 for the right one
  std::vector<uint8_t> newer_fields;  // fields of a version above 10 (not summed)
};

// One naming rule takes 120 bytes: four flag words, two texts of 40 and eight longs. The lower
// flag is the opposite of the upper one. The longs differ from one another, so skipping or
// reordering them would change the checksum.
void put_rule(VnfBytes &v, uint16_t upper, const std::string &add, const std::string &sub) {
  v.word(upper);
  v.word(!upper);
  v.word(1);
  v.word(0);
  v.text(add, 40);
  v.text(sub, 40);
  for (int i = 0; i < 8; i++) v.lng(0x01020304u * static_cast<uint32_t>(i));
}

// Lays out the header for h.version, adding each group of fields from the version that brought it
// in. The part common to all versions is 260 bytes: 20 before the rules and 120 for each rule. The
// caller supplies the size because it is not known until the layout is done.
VnfBytes header_bytes(const Header &h, uint32_t size) {
  VnfBytes v;
  v.text("VNFH", 4);
  v.lng(size);
  v.word(h.version);
  v.lng(0);
  v.lng(h.flags);
  v.word(h.name_length);
  put_rule(v, 1, h.add1, h.sub1);
  put_rule(v, 0, h.add2, h.sub2);
  if (h.version >= 2) {
    if (h.version <= 4) {
      // 08.02.2015 12:34:56 as DOS words, and the day after.
      v.word((35 << 9) | (2 << 5) | 8);
      // DOS dates count years from 1980 and DOS times count seconds in steps of two, so 35 is 2015
      // and 28 is 56 seconds.
      v.word((12 << 11) | (34 << 5) | 28);
      v.word((35 << 9) | (2 << 5) | 9);
      v.word((12 << 11) | (34 << 5) | 28);
    } else {
      v.lng(h.created);
      v.lng(h.changed);
    }
    if (h.version >= 6) v.word(h.fill);
    // The menu words take up room in the header but are left out of the checksum;
    // ChangedHeaderByteGivesCrcError relies on this.
    if (h.version >= 7)
      for (uint16_t w : h.menu) v.word(w, false);
    if (h.version >= 8) {
      v.lng(h.flags2);
      v.lng(h.languages);
    }
    if (h.version >= 9) v.text(h.overlay, 32);
    if (h.version >= 10) {
      v.word(h.rsm_crc);
      // The word 3 before each module shows that another one follows, and the 0 after the loop
      // ends the list.
      for (const Module &m : h.modules) {
        v.word(3);
        v.word(m.enabled);
        v.string(m.name);
        v.string(m.second);
        for (int i = 0; i < 5; i++) v.string(i == 0 ? "%N" : "");
      }
      v.word(0);
      // No marker precedes a language: its first string's length word serves as one, so that
      // string must not be empty. The second may be, and is then listed as (nil).
      for (const auto &lang : h.langs) {
        v.string(lang.first);
        v.string(lang.second);
      }
      v.word(0);
    }
    v.lng(h.edition);
  }
  // Placed before the checksum, so that the checksum is still the last word of the header and the
  // stored size covers these bytes too.
  v.bytes.insert(v.bytes.end(), h.newer_fields.begin(), h.newer_fields.end());
  v.word(v.sum, false);
  return v;
}

// The header with its checksum; the body follows in the same builder.
VnfBytes vnf_header(const Header &h) {
  // The first pass only measures. Since the size field has a fixed width, the length does not
  // change in the second pass, which is needed because the checksum covers the size. A default
  // header comes to 330 bytes.
  uint32_t size = static_cast<uint32_t>(header_bytes(h, 0).bytes.size());
  if (h.version == 1) size = 262;
  if (h.size >= 0) size = static_cast<uint32_t>(h.size);
  return header_bytes(h, size);
}

// Each test gets its own fixture object and so its own sandbox, which is why file names can be
// reused between tests.
class DumperTest : public ::testing::Test {
 protected:
  ProgramSandbox box;

  std::string write(const std::string &name, const std::vector<uint8_t> &bytes) {
    std::string text(bytes.begin(), bytes.end());
    EXPECT_TRUE(write_text_file(box.path(name), text));
    return name;
  }
  RunResult dump(const std::vector<std::string> &args) { return box.run(kPelquin, args); }
};

TEST_F(DumperTest, CommandLineGivesUsageAndExitCodes) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // A request for usage and a file that can't be opened both end with 1, while a wrong option or
  // no file at all ends with 2. A lone "-" counts as no file. The messages go to the error stream
  // and the output stays empty.
  const Case cases[] = {
      {{"-?"}, 1, "usage: pelquin <files...>\n"},
      {{"-?x"}, 1, "usage: pelquin <files...>\n"},
      {{"-x"}, 2, "pelquin: unknown option 'x'\n"},
      {{}, 2, "usage: pelquin <files...>\n"},
      {{"-"}, 2, "usage: pelquin <files...>\n"},
      {{"missing.vnf"}, 1, "pelquin: can't open missing.vnf\nmissing.vnf: No such file or directory\n"},
  };
  for (const Case &c : cases) {
    RunResult r = dump(c.args);
    std::string what = c.args.empty() ? "(no argument)" : c.args[0];
    EXPECT_EQ(r.status, c.status) << what << "\n" << r.describe();
    EXPECT_EQ(r.err, c.err) << what;
    EXPECT_EQ(r.out, "") << what;
  }
}

TEST_F(DumperTest, ListsEveryFieldOfAVersion10File) {
  Header h;
  h.modules = {{1, "XMLOUT", "xml"}, {0, "TEXT", ""}};
  h.langs = {{"en", "English"}, {"de", ""}};
  VnfBytes v = vnf_header(h);
  // The body starts with the comment of the whole file. Then come the entries, each with an index
  // word, a type word, a name and a comment, and last the help records.
  v.comment({"document", "comment"});
  v.word(0, false);  // entry 0: a dialog with two named objects
  v.word(3, false);
  v.name("MAIN");
  v.comment({"the main dialog"});
  v.word(1, false);
  v.name("OK");
  v.comment({});
  v.word(2, false);
  v.name("CANCEL");
  v.comment({"leaves"});
  v.end();
  v.word(0, false);  // entry 0 of the strings: an alert without a comment
  v.word(4, false);
  v.name("ASK");
  v.comment({});
  // The entry before this one, of type 4, has no object list and so no end of its own; this entry
  // follows its comment directly. Type 8 does have a list, closed by the first of the two ends
  // below.
  v.word(0, false);  // a BubbleGEM "more" set with one item
  v.word(8, false);
  v.name("MORE0");
  v.comment({});
  v.word(3, false);
  v.name("");
  // The two parts are listed joined with nothing between them, as "help text", so the space must
  // be in the data. The lines of the file's comment are instead listed one by one.
  v.comment({"help ", "text"});
  v.end();
  v.end();
  v.word(0, false);  // help records: tree 0, object 1
  v.word(3, false);
  v.word(1, false);
  v.comment({"press OK"});
  v.end();
  v.end();
  write("full.vnf", v.bytes);

  RunResult r = dump({"full.vnf"});
  char checksum[64];
  uint32_t header_size = static_cast<uint32_t>(header_bytes(h, 0).bytes.size());
  // The checksum is taken from the finished file, since the measuring call has size 0 and thus
  // another sum. Its length is the same, though: 402 bytes here, the default 330 plus 53 for the
  // modules and 19 for the languages.
  const uint8_t *stored = &v.bytes[header_size - 2];
  unsigned sum = static_cast<unsigned>(stored[0] << 8 | stored[1]);
  std::snprintf(checksum, sizeof checksum, "checksum       : $%04X $%04X (OK)\n", sum, sum);
  std::string expected =
      "start output of full.vnf\n\n"
      "magic          : $564E4648\n"
      "header size    : " +
      std::to_string(header_size) +
      "\n"
      "header version : 10\n"
      "file size      : 0\n"
      "flags          : $10080000\n"
      "name len       : 12\n"
      "rule1.upper    : TRUE\n"
      "rule1.lower    : FALSE\n"
      "rule1.alpha    : TRUE\n"
      "rule1.alnum    : FALSE\n"
      "rule1.add      : '_'\n"
      "rule1.sub      : ''\n"
      "rule2.upper    : FALSE\n"
      "rule2.lower    : TRUE\n"
      "rule2.alpha    : TRUE\n"
      "rule2.alnum    : FALSE\n"
      "rule2.add      : '_'\n"
      "rule2.sub      : '#'\n"
      "date created   : 08.02.2015 12:34:56\n"
      "date changed   : 08.02.2015 13:34:56\n"
      "fillchar       : $40\n"
      "menu lmar      : 2\n"
      "menu rmar      : 1\n"
      "menu minspace  : 2\n"
      "menu fillspace : 0\n"
      "flags2         : $00000004\n"
      "languages      : $00000003\n"
      "overlay        : overlay.ovl\n"
      "RSM CRC        : $1234\n"
      "module          : 1 XMLOUT xml\n"
      "module          : 0 TEXT (nil)\n"
      "language        : en English\n"
      "language        : de (nil)\n"
      "edition #      : 7\n" +
      std::string(checksum) +
      "\n\n"
      " /* document */ /* comment */\n"
      "tree #0 MAIN (form/dialog)  /* the main dialog */\n"
      "  object #   1: OK           \n"
      "  object #   2: CANCEL        /* leaves */\n"
      "\n"
      "tree #0 ASK (Alert string) \n"
      "\n"
      "tree #0 MORE0 (BubbleMore) \n"
      "  bghmore #003: help text\n"
      "\n"
      "\n"
      "BubbleGem help:\n"
      "tree #0 (form/dialog)\n"
      "  bgh #001: press OK\n";
  EXPECT_EQ(r.status, 0) << r.describe();
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
}

TEST_F(DumperTest, VersionOneFileListsRulesThenChecksumAndBody) {
  Header h;
  h.version = 1;
  h.size = 999;  // version 1 never checked its stored size
  VnfBytes v = vnf_header(h);
  v.comment({});
  v.word(0, false);
  v.word(1, false);
  v.name("FORM");
  v.comment({});
  v.end();
  v.end();
  write("old.vnf", v.bytes);

  RunResult r = dump({"old.vnf"});
  EXPECT_EQ(r.status, 0) << r.describe();
  EXPECT_NE(r.out.find("header version : 1\nfile size      : 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("rule2.sub      : '#'\nchecksum       : $"), std::string::npos) << r.out;
  // The empty file comment still gives a blank line, which accounts for the fourth line break
  // after (OK).
  EXPECT_NE(r.out.find("(OK)\n\n\n\ntree #0 FORM (free form) \n\n"), std::string::npos) << r.out;
  for (const char *absent : {"date created", "fillchar", "edition #"})
    EXPECT_EQ(r.out.find(absent), std::string::npos) << absent << " listed:\n" << r.out;
}

TEST_F(DumperTest, OlderVersionsShowDosDatesAndDefaults) {
  Header h;
  h.version = 4;
  VnfBytes v = vnf_header(h);
  v.comment({});
  v.end();
  write("v4.vnf", v.bytes);
  RunResult r = dump({"v4.vnf"});
  EXPECT_EQ(r.status, 0) << r.describe();
  // Version 4 has no fill character, menu or flags2 in the file, so the dumper must supply them.
  // That flags2 shows 0 although the Header holds 4 proves that the value was not stored.
  EXPECT_NE(r.out.find("date created   : 08.02.2015 12:34:56\n"
                       "date changed   : 09.02.2015 12:34:56\n"
                       "fillchar       : $40\n"
                       "menu lmar      : 2\n"
                       "menu rmar      : 1\n"
                       "menu minspace  : 2\n"
                       "menu fillspace : 0\n"
                       "flags2         : $00000000\n"
                       "languages      : $00000000\n"
                       "overlay        : \n"
                       "edition #      : 7\n"
                       "checksum       : $"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("RSM CRC"), std::string::npos) << r.out;
}

TEST_F(DumperTest, ChangedHeaderByteGivesCrcError) {
  VnfBytes v = vnf_header(Header{});
  v.comment({});
  v.end();
  v.end();
  std::vector<uint8_t> good = v.bytes;
  std::vector<uint8_t> bad = v.bytes;
  // The name length occupies bytes 18 and 19, so this turns 12 into 13 while the stored checksum
  // stays as it was.
  bad[19] ^= 1;  // the name length
  std::vector<uint8_t> menu = v.bytes;
  // The rules end at byte 260, the dates take 8 bytes and the fill character 2, so the first menu
  // word is at 270 and its low byte at 271. The flip turns 2 into 3.
  menu[271] ^= 1;  // a menu word: outside the checksum
  write("good.vnf", good);
  write("bad.vnf", bad);
  write("menu.vnf", menu);

  RunResult ok = dump({"good.vnf", "menu.vnf"});
  EXPECT_EQ(ok.status, 0) << ok.describe();
  EXPECT_NE(ok.out.find("menu lmar      : 3\n"), std::string::npos) << ok.out;

  RunResult r = dump({"bad.vnf", "good.vnf"});
  EXPECT_EQ(r.status, 1) << r.describe();
  EXPECT_NE(r.out.find("(CRC ERROR)\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "error reading bad.vnf\n");
  // The body is not listed and the second file is not dumped.
  EXPECT_EQ(r.out.find("start output of good.vnf"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - 12), "(CRC ERROR)\n");
}

TEST_F(DumperTest, RefusesWrongMagicAndWrongHeaderSize) {
  VnfBytes v = vnf_header(Header{});
  std::vector<uint8_t> magic = v.bytes;
  magic[3] = 'X';
  write("magic.vnf", magic);
  Header wrong;
  // A version 7 header is 284 bytes long. The checksum is computed with the wrong size in place,
  // so it matches and the size is the only thing amiss.
  wrong.version = 7;
  wrong.size = 290;
  write("size.vnf", vnf_header(wrong).bytes);

  RunResult r = dump({"magic.vnf"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "wrong magic in magic.vnf\nerror reading magic.vnf\n");
  EXPECT_EQ(r.out, "start output of magic.vnf\n\n");

  r = dump({"size.vnf"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "incorrect header size in size.vnf\nerror reading size.vnf\n");
  EXPECT_NE(r.out.find("header size    : 290\nheader version : 7\n"), std::string::npos);
}

TEST_F(DumperTest, WarnsAboutLongNamesAndLongComments) {
  VnfBytes v = vnf_header(Header{});
  // 255 is the longest line a length byte can describe. The dumper keeps 250 characters of it,
  // hence the first warning of 5 bytes; "four" and "five" come after the three lines it keeps and
  // give the two warnings of 4.
  std::string long_line(255, 'c');
  v.comment({"one", long_line, "three", "four", "five"});
  v.word(0, false);
  v.word(3, false);
  v.name("TREE");
  v.comment({});
  v.word(1, false);
  // Two limits apply in turn: of the 40 characters 32 are kept, with a warning for the other 8,
  // and the listing then shows 12 of those.
  v.name(std::string(32, 'A') + "BBBBBBBB");
  v.comment({});
  v.end();
  v.end();
  write("long.vnf", v.bytes);

  RunResult r = dump({"long.vnf"});
  EXPECT_EQ(r.status, 0) << r.describe();
  EXPECT_EQ(r.err,
            "warning: 5 bytes of comment skipped\n"
            "warning: 4 bytes of comment skipped\n"
            "warning: 4 bytes of comment skipped\n"
            "warning: name too long (40), 8 bytes skipped\n");
  EXPECT_NE(r.out.find(" /* one */ /* " + std::string(250, 'c') + " */ /* three */\n"), std::string::npos) << r.out;
  // Cut to the file's name length of 12.
  EXPECT_NE(r.out.find("  object #   1: AAAAAAAAAAAA \n"), std::string::npos) << r.out;
}

TEST_F(DumperTest, NewerVersionIsReadAsFarAsKnown) {
  Header h;
  h.version = 11;
  h.newer_fields = {0xAB, 0xCD, 0xEF, 0x01};
  VnfBytes v = vnf_header(h);
  v.comment({});
  v.end();
  v.end();
  write("new.vnf", v.bytes);

  RunResult r = dump({"new.vnf"});
  EXPECT_EQ(r.status, 0) << r.describe();
  EXPECT_EQ(r.err, "warning: new.vnf too new for this version of pelquin\n");
  EXPECT_NE(r.out.find("(OK)\n"), std::string::npos) << r.out;
}

TEST_F(DumperTest, TruncatedBodyIsAReadError) {
  VnfBytes v = vnf_header(Header{});
  v.comment({});
  v.word(0, false);
  v.word(3, false);
  v.name("TREE");
  v.comment({});
  // The file stops after an object number, where a name has to follow.
  v.word(1, false);
  write("cut.vnf", v.bytes);

  RunResult r = dump({"cut.vnf"});
  EXPECT_EQ(r.status, 1) << r.describe();
  EXPECT_EQ(r.err, "error reading cut.vnf\n");
}

TEST_F(DumperTest, ListingThatCannotBeWrittenFailsTheRun) {
  VnfBytes v = vnf_header(Header{});
  v.comment({});
  write("unwritable.vnf", v.bytes);
  std::string file = box.path("unwritable.vnf");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child is started by hand because its output must go to a device on which writes fail for
  // lack of space. It leaves by _exit so that it neither runs the test program's exit handlers nor
  // flushes its copied buffers.
  if (child == 0) {
    int full = open("/dev/full", O_WRONLY);
    int null = open("/dev/null", O_WRONLY);
    // 99 and 98 mark a failed open and a failed start of the dumper, so neither can pass for the
    // expected 1.
    if (full < 0 || null < 0) _exit(99);
    dup2(full, 1);
    dup2(null, 2);
    execl(kPelquin.c_str(), "pelquin", file.c_str(), static_cast<char *>(nullptr));
    _exit(98);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "a listing sent to a full device must fail the run";
}

TEST_F(DumperTest, FileMayEndAfterItsEntries) {
  VnfBytes v = vnf_header(Header{});
  v.comment({});
  v.word(0, false);
  v.word(5, false);
  v.name("TEXT");
  v.comment({});
  // This ends the list of entries, as an entry of type 5 has no object list. The help records may
  // be absent altogether, unlike the name missing in TruncatedBodyIsAReadError.
  v.end();
  write("short.vnf", v.bytes);

  RunResult r = dump({"short.vnf"});
  EXPECT_EQ(r.status, 0) << r.describe();
  EXPECT_NE(r.out.find("tree #0 TEXT (Free string) \n\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("BubbleGem help"), std::string::npos) << r.out;
}

}  // namespace
