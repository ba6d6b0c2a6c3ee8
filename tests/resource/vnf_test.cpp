// Tests of the VNF name file: the read primitives and checksum, header versions 0 to 11, the
// body records, what a written file reads back to, and broken or hostile files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "common/recording_host.h"
#include "names_fixture.h"
#include "resource/deffile.h"
#include "resource/doc.h"
#include "resource/outfile.h"
#include "resource/vnf.h"
#include "resource/vnf_io.h"
#include "resource/vnf_write.h"
#include "support/date.h"

using namespace names_fixture;

namespace {

// The fields of a hand-made name file; the builder lays them out for the version.
struct VnfFields {
  uint16_t version = 10;
  int64_t header_size = -1;  // -1: the right size for the version
  // Bits 24 to 27 carry the dialect, so 1 << 24 makes the document read back with ext_dialect 1.
  uint32_t flags = (1u << 19) | (1u << 28) | (1u << 24);
  uint16_t name_length = 24;
  uint32_t created = 3900000000u;
  uint32_t changed = 3900000100u;
  uint16_t dos[4] = {0x5A21, 0x6000, 0x5A22, 0x6001};  // 2025-01-01 12:00:00 and :02
  uint16_t fill = '#';
  uint16_t menu[4] = {3, 4, 5, 6};
  uint32_t flags2 = 4;
  uint32_t languages = 0x11;
  std::string overlay = "OVERLAY";
  // With 0xFFFF the reader reports no mismatch, whatever checksum the document has.
  uint16_t rsc_checksum = 0xFFFF;
  uint32_t edition = 7;
  std::vector<uint8_t> newer_extra;  // header bytes a newer version adds before the checksum
  bool bad_checksum = false;
  std::vector<uint8_t> body;  // after the header; empty: an empty comment and two list ends
};

std::vector<uint8_t> vnf_bytes(const VnfFields &s) {
  // Built twice: first to learn the size, then with it (the size is checksummed).
  auto build = [&](uint32_t header_size) {
    Bytes h;
    h.text("VNFH", 4);
    h.lng(header_size);
    h.word(s.version);
    h.lng(0);
    h.lng(s.flags);
    h.word(s.name_length);
    // Two name rules of 120 bytes each: four words, two texts of 40 and eight longs. With the 20
    // bytes before them they end at offset 260, where the fields that depend on the version begin.
    for (int r = 0; r < 2; r++) {
      h.word(1);
      h.word(0);
      h.word(1);
      h.word(static_cast<uint16_t>(r));
      h.text(r ? "_" : "", 40);
      h.text("", 40);
      for (int i = 0; i < 8; i++) h.lng(i == 2 ? 0x03FF0000u : 0);
    }
    int v = s.version;
    // Four DOS words and two longs both take 8 bytes, so versions 2 to 5 share one header size,
    // 274.
    if (v >= 2 && v <= 4) {
      for (uint16_t w : s.dos) h.word(w);
    } else if (v >= 5) {
      h.lng(s.created);
      h.lng(s.changed);
    }
    if (v >= 6) h.word(s.fill);
    // The menu words are the only fields up to version 10 written outside the sum, which the bit
    // flip test below depends on.
    if (v >= 7)
      for (uint16_t w : s.menu) h.word(w, false);
    if (v >= 8) {
      h.lng(s.flags2);
      h.lng(s.languages);
    }
    if (v >= 9) h.text(s.overlay, 32);
    if (v >= 10) {
      h.word(s.rsc_checksum);
      h.word(0);  // no modules
      h.word(0);  // no languages
    }
    // The edition comes after whatever fields the version adds, so its offset moves with the
    // version; in version 10 it is 324.
    if (v >= 2) h.lng(s.edition);
    for (uint8_t x : s.newer_extra) h.byte(x);  // not summed: a newer field we do not know
    // The checksum is not part of its own sum. Adding 1 makes it wrong by the smallest amount.
    h.word(static_cast<uint16_t>(h.sum + (s.bad_checksum ? 1 : 0)), false);
    return h;
  };
  Bytes first = build(0);
  // A header_size of 0 or more replaces the measured size, so a test can store a false one while
  // the header bytes keep their real length.
  uint32_t size = s.header_size >= 0 ? static_cast<uint32_t>(s.header_size) : static_cast<uint32_t>(first.size());
  Bytes h = build(size);
  std::vector<uint8_t> out = h.b;
  // An empty body vector stands for the shortest valid body, so a file that truly ends at its
  // header cannot be asked for here.
  if (s.body.empty()) {
    out.push_back(0);     // document comment
    out.push_back(0xFF);  // entries end
    out.push_back(0xFF);
    out.push_back(0xFF);  // help end
    out.push_back(0xFF);
  } else {
    out.insert(out.end(), s.body.begin(), s.body.end());
  }
  return out;
}

// Reads `bytes` as the name file of a fresh sample document.
struct ReadResult {
  int result;
  int found;
};

// Starts found at 0, so a 1 afterwards was set by vnf_read. The document is the caller's and is
// changed by the read, also when a test reads into it more than once.
ReadResult read_bytes(RSC_DOC *doc, const std::vector<uint8_t> &bytes) {
  std::string path = temp_path("names.vnf");
  EXPECT_TRUE(write_file(path, bytes));
  int found = 0;
  int result = vnf_read(doc, path.c_str(), &found);
  return {result, found};
}

// The fixture supplies doc and host. The tests use trees at entries 0 and 1, strings from entry 2,
// and images at 4 and 5, so the first added set lands at 6. Record numbers count within a group:
// string record 1 is entry 3.
class VnfTest : public SampleDocTest {};

// A body of entry records: bytes after the document comment.
std::vector<uint8_t> body(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Words are stored high byte first, so 0x0103 becomes 01 03 on any machine.
std::vector<uint8_t> be16(uint16_t w) { return {static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w)}; }
// One length byte comes before the characters, which limits a name or line to 255 bytes.
std::vector<uint8_t> pname(const std::string &s) {
  std::vector<uint8_t> out{static_cast<uint8_t>(s.size())};
  out.insert(out.end(), s.begin(), s.end());
  return out;
}
// Each line has its own length byte and a zero length ends the comment. An empty comment is
// therefore the single byte 0, and an empty line cannot be stored.
std::vector<uint8_t> pcomment(std::initializer_list<std::string> lines) {
  std::vector<uint8_t> out;
  for (const std::string &l : lines) {
    auto n = pname(l);
    out.insert(out.end(), n.begin(), n.end());
  }
  out.push_back(0);
  return out;
}
// Stands where an index is expected and ends the list. Index 0 stays free for a real record.
const std::vector<uint8_t> END = {0xFF, 0xFF};

}  // namespace

TEST(VnfPrimitives, ChecksumRotatesLeftThenAdds) {
  // The sum is shared state, so it is reset before each calculation.
  vnf_sum_reset();
  vnf_sum_word(0x8001);
  EXPECT_EQ(vnf_sum_value(), 0x8001);
  vnf_sum_word(0x0001);  // 0x8001 rotated is 0x0003
  EXPECT_EQ(vnf_sum_value(), 0x0004);
  vnf_sum_reset();
  const uint8_t odd[3] = {0x12, 0x34, 0x56};
  vnf_sum_bytes(odd, 3);  // pairs 0x1234 and 0x5600
  // The odd last byte becomes the high half of a word. The top bit of 0x1234 is clear, so rotating
  // equals shifting: 0x2468 + 0x5600 = 0x7A68.
  EXPECT_EQ(vnf_sum_value(), static_cast<uint16_t>((0x1234 << 1) + 0x5600));
}

TEST(VnfPrimitives, ReadersTellTheEndOfTheFileFromAZero) {
  uint8_t data[] = {0x00, 0x00, 0x00, 0x07};
  FILE *f = fmemopen(data, sizeof data, "rb");
  ASSERT_NE(f, nullptr);
  // Starting at 99 makes a stored 0 visible; an untouched variable would fail the next check.
  uint16_t w = 99;
  EXPECT_EQ(vnf_get_word(f, &w), 1);
  EXPECT_EQ(w, 0) << "a word 0 is a value";
  uint8_t b = 99;
  EXPECT_EQ(vnf_get_byte(f, &b), 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(vnf_get_word(f, &w), 0) << "one byte left is a short read";
  // The failed word read has already consumed the last byte, so a byte read now finds nothing.
  EXPECT_EQ(vnf_get_byte(f, &b), 0) << "at the end of the file";
  std::fclose(f);

  uint8_t text[] = {0x00, 0x03, 'a', 'b'};
  f = fmemopen(text, sizeof text, "rb");
  // A pointer that is not null shows that the reader itself clears the result on failure. The
  // length word promises three characters and only two follow.
  char *s = reinterpret_cast<char *>(1);
  EXPECT_EQ(vnf_get_string(f, &s), 0) << "a string cut short";
  EXPECT_EQ(s, nullptr);
  std::fclose(f);
}

TEST(VnfPrimitives, HeaderSizeRulesByVersion) {
  // The sizes follow from the layout: 262 for version 1, 274 with dates and edition, then 2, 8, 8,
  // 32 and 6 more bytes give 276, 284, 292, 324 and 330. Versions 2 to 9 need the exact size,
  // version 10 at least 330, and versions 0, 1 and above 10 accept any.
  struct Case {
    uint16_t version;
    uint32_t size;
    int valid;
  } cases[] = {
      {0, 5, 1},   {1, 0, 1},    {1, 262, 1},  {2, 274, 1},   {2, 276, 0}, {4, 274, 1},
      {5, 274, 1}, {6, 276, 1},  {6, 274, 0},  {7, 284, 1},   {8, 292, 1}, {9, 324, 1},
      {9, 330, 0}, {10, 329, 0}, {10, 330, 1}, {10, 9000, 1}, {11, 3, 1},  {300, 0, 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(vnf_header_size_valid(c.version, c.size), c.valid) << "version " << c.version << " size " << c.size;
}

TEST_F(VnfTest, EveryOlderVersionReadsItsFieldsAndKeepsDefaultsForTheRest) {
  for (uint16_t v = 1; v <= 10; v++) {
    // A read changes the document, so each version starts with a new one; otherwise a field kept
    // from the previous round would hide a missing default.
    doc_free(doc, 1);
    doc = sample_doc();
    // These values differ from the file's, so the checks can tell a kept field from one that was
    // read.
    doc->date_created = 11;
    doc->date_changed = 12;
    doc->edition = 1;
    VnfFields s;
    s.version = v;
    s.rsc_checksum = 0xFFFF;
    ReadResult r = read_bytes(doc, vnf_bytes(s));
    ASSERT_EQ(r.result, 1) << "version " << v << "\n" << host.log();
    EXPECT_EQ(r.found, 1);
    EXPECT_EQ(doc->name_length, 24);
    EXPECT_EQ(doc->rule_other.alnum, 1) << "version " << v;
    EXPECT_STREQ(doc->rule_other.add, "_");
    if (v == 1) {
      EXPECT_EQ(doc->date_created, 11u) << "version 1 keeps the document's dates";
      EXPECT_EQ(doc->edition, 1);
    } else if (v <= 4) {
      EXPECT_EQ(doc->date_created, dos_time_to_time(s.dos[0], s.dos[1]));
      EXPECT_EQ(doc->date_changed, dos_time_to_time(s.dos[2], s.dos[3]));
      EXPECT_EQ(doc->edition, 7);
    } else {
      EXPECT_EQ(doc->date_created, s.created);
      EXPECT_EQ(doc->edition, 7);
    }
    // Where a version lacks a layout field, the result must equal doc_defaults, not zero.
    EXPECT_EQ(doc->layout.menu_fill_char, v >= 6 ? '#' : doc_defaults.layout.menu_fill_char);
    EXPECT_EQ(doc->layout.menu_left, v >= 7 ? 3 : doc_defaults.layout.menu_left);
    EXPECT_EQ(doc->layout.menu_fill_space, v >= 7 ? 6 : doc_defaults.layout.menu_fill_space);
    EXPECT_EQ(doc->out_flags2, v >= 8 ? 4u : 0u);
    EXPECT_EQ(doc->languages, v >= 8 ? 0x11u : 0u);
    EXPECT_STREQ(doc->overlay, v >= 9 ? "OVERLAY" : "");
    EXPECT_EQ(doc->ext_dialect, 1);
    EXPECT_FALSE(host.called("host_msg_bad_definition_file")) << host.log();
    // The log is emptied here, so the check for a bad file report concerns one version at a time.
    host.clear();
  }
}

TEST_F(VnfTest, Version1TakesAnyStoredHeaderSize) {
  // Even four billion reads well, so the version 1 body is found right behind the fixed header and
  // not by seeking to the stored size.
  for (int64_t size : {0LL, 5LL, 262LL, 4000000000LL}) {
    VnfFields s;
    s.version = 1;
    s.header_size = size;
    EXPECT_EQ(read_bytes(doc, vnf_bytes(s)).result, 1) << "size " << size;
  }
}

TEST_F(VnfTest, WrongHeaderSizeOrMagicIsABadFile) {
  VnfFields s;
  s.version = 7;
  // Version 7 needs exactly 284.
  s.header_size = 290;
  ReadResult r = read_bytes(doc, vnf_bytes(s));
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.found, 1) << "an opened file stops the search for other formats";
  EXPECT_EQ(host.count("host_msg_bad_definition_file"), 1);
  host.clear();
  std::vector<uint8_t> bytes = vnf_bytes(VnfFields{});
  bytes[3] = 'X';
  EXPECT_EQ(read_bytes(doc, bytes).result, 0);
  EXPECT_EQ(host.count("host_msg_bad_definition_file"), 1);
}

TEST_F(VnfTest, OnlyTheMenuWordsAreOutsideTheChecksum) {
  VnfFields s;
  std::vector<uint8_t> good = vnf_bytes(s);
  // Size and version are left out: another version reads by other rules.
  for (size_t at = 10; at < 330; at++) {
    std::vector<uint8_t> bytes = good;
    bytes[at] ^= 0x01;
    host.clear();
    int result = read_bytes(doc, bytes).result;
    // The menu words start at 270: 260 bytes of fixed part, 8 of dates and 2 of fill character. A
    // flipped bit there changes a setting but not the sum.
    if (at >= 270 && at < 278) {
      EXPECT_EQ(result, 1) << "changed menu byte " << at;
    } else {
      EXPECT_EQ(result, 0) << "changed byte " << at;
      // From 320 on lie the two counts, the edition and the checksum itself. There only the
      // refusal is required, not the message.
      if (at < 320) {
        EXPECT_TRUE(host.called("host_msg_bad_definition_file")) << at;
      }
    }
  }
}

TEST_F(VnfTest, NewerVersionReadsAsFarAsVersion10GoesWithoutChecksumTest) {
  VnfFields s;
  s.version = 11;
  s.newer_extra = {1, 2, 3, 4};
  s.bad_checksum = true;
  // The four extra bytes move the body from 330 to 334, so the entry is found only if the reader
  // goes by the stored header size. The three ENDs close the object list, the entries and the help
  // part.
  s.body = body({pcomment({"doc"}), be16(0), be16(3), pname("NEWDIAL"), pcomment({}), END, END, END});
  ReadResult r = read_bytes(doc, vnf_bytes(s));
  EXPECT_EQ(r.result, 1) << host.log();
  EXPECT_EQ(host.count("host_msg_newer_definition"), 1);
  EXPECT_STREQ(entry_at(doc, 0)->name, "NEWDIAL");
  EXPECT_EQ(entry_at(doc, 0)->kind, ENTRY_DIALOG);
}

TEST_F(VnfTest, NewerVersionWithAHeaderSizeOutsideTheHeaderIsSafe) {
  // The three small sizes point into the header, so header bytes are read as the body. What they
  // yield is not fixed, and only the last size has a required result.
  for (int64_t size : {0LL, 12LL, 200LL, 0xFFFFFFFFLL}) {
    VnfFields s;
    s.version = 11;
    s.header_size = size;
    host.clear();
    ReadResult r = read_bytes(doc, vnf_bytes(s));
    EXPECT_EQ(r.found, 1);
    EXPECT_EQ(host.count("host_msg_newer_definition"), 1) << size;
    if (size == 0xFFFFFFFFLL) {
      EXPECT_EQ(r.result, 0) << "a body past the end is missing";
    }
  }
}

TEST_F(VnfTest, EntryRecordsSetKindNameCommentAndObjects) {
  VnfFields s;
  std::string long_name(40, 'N');
  // An entry record is index, kind, name and comment; a tree then lists its objects as index, name
  // and comment up to an END. A help record is index and kind, then numbered texts up to an END.
  // One more END closes each part.
  s.body = body({pcomment({"doc one", "doc two"}), be16(0), be16(3), pname(long_name),
                 pcomment({"a", "b", "c", "d", "e"}), be16(1), pname("BOXA"), pcomment({"box"}), be16(4), pname("OK"),
                 pcomment({}), END, be16(1), be16(5), pname("HELLO"), pcomment({}), END,
                 // help records: entry 0 of the tree group (a 0 index is a record, not an end)
                 be16(0), be16(3), be16(4), pcomment({"help of OK"}), END, be16(1), be16(5), be16(2),
                 pcomment({"string help", "on two lines"}), END, END});
  ASSERT_EQ(read_bytes(doc, vnf_bytes(s)).result, 1) << host.log();
  RSC_ENTRY *tree = entry_at(doc, 0);
  EXPECT_EQ(std::string(tree->name), long_name.substr(0, 32)) << "names keep 32 characters";
  EXPECT_EQ(lines(tree->comment), (std::vector<std::string>{"a", "b", "c"})) << "a comment keeps its first three lines";
  EXPECT_STREQ(object(doc, 0, 1)->name, "BOXA");
  // The comment in an object record goes to help[0], and the text from the help part goes to
  // help[1].
  EXPECT_EQ(lines(object(doc, 0, 1)->help[0]), std::vector<std::string>{"box"});
  EXPECT_STREQ(object(doc, 0, 4)->name, "OK");
  EXPECT_EQ(lines(object(doc, 0, 4)->help[1]), std::vector<std::string>{"help of OK"});
  EXPECT_EQ(lines(static_cast<COMMENT_LIST *>(doc->reserved2)), (std::vector<std::string>{"doc one", "doc two"}));
  RSC_ENTRY *str = entry_at(doc, 3);
  EXPECT_STREQ(str->name, "HELLO");
  ASSERT_NE(str->help, nullptr);
  ASSERT_EQ(help_count(str->help), 1);
  EXPECT_EQ(help_item(str->help, 0)->number, 2);
  EXPECT_EQ(lines(help_item(str->help, 0)->text), (std::vector<std::string>{"string help", "on two lines"}))
      << "a help text keeps its lines";
}

TEST_F(VnfTest, MissingTreeAnsweredContinueLeavesTheFollowingRecordsReadable) {
  VnfFields s;
  // Tree 9 does not exist, but its object X still has to be read up to its END. If the reader
  // skipped that, it would take the bytes of X for the next entry record.
  s.body = body({pcomment({}), be16(9), be16(3), pname("GONE"), pcomment({}), be16(1), pname("X"), pcomment({"x"}), END,
                 be16(1), be16(3), pname("SECOND"), pcomment({}), END, END, END});
  host.answer("host_msg_tree_missing", 1);
  ASSERT_EQ(read_bytes(doc, vnf_bytes(s)).result, 1) << host.log();
  EXPECT_EQ(host.calls_of("host_msg_tree_missing"), std::vector<std::string>{"host_msg_tree_missing(9)"});
  EXPECT_STREQ(entry_at(doc, 1)->name, "SECOND");
  host.clear();
  host.answer("host_msg_tree_missing", 0);
  EXPECT_EQ(read_bytes(doc, vnf_bytes(s)).result, 0) << "a stop ends the reading";
}

TEST_F(VnfTest, MissingObjectAsksTheHost) {
  VnfFields s;
  s.body = body({pcomment({}), be16(0), be16(3), pname("D"), pcomment({}), be16(77), pname("NOPE"), pcomment({}),
                 be16(1), pname("YES"), pcomment({}), END, END, END});
  host.answer("host_msg_object_missing", 1);
  ASSERT_EQ(read_bytes(doc, vnf_bytes(s)).result, 1);
  // The log names the tree D, the name given by this same record, so the entry is named before its
  // objects are looked up.
  EXPECT_EQ(host.calls_of("host_msg_object_missing"), std::vector<std::string>{"host_msg_object_missing(77, D)"});
  EXPECT_STREQ(object(doc, 0, 1)->name, "YES");
  host.answer("host_msg_object_missing", 0);
  EXPECT_EQ(read_bytes(doc, vnf_bytes(s)).result, 0);
}

TEST_F(VnfTest, StoredCursorKindNeedsTheShapeOfACursor) {
  VnfFields s;
  // Both records carry the same stored kind, 7; the shape of the image data decides which entry
  // becomes a cursor.
  s.body = body({pcomment({}), be16(0), be16(7), pname("NOTCURSOR"), pcomment({}),  // a plain image
                 be16(1), be16(7), pname("CURSOR"), pcomment({}),                   // a real mouse form
                 END, END});
  ASSERT_EQ(read_bytes(doc, vnf_bytes(s)).result, 1);
  EXPECT_EQ(entry_at(doc, 4)->kind, ENTRY_IMAGE) << "an image without the shape stays an image";
  EXPECT_STREQ(entry_at(doc, 4)->name, "NOTCURSOR");
  EXPECT_EQ(entry_at(doc, 5)->kind, ENTRY_MOUSE);
}

TEST_F(VnfTest, BubbleSetsAreCreatedAndDuplicatesRefused) {
  VnfFields s;
  s.body = body({pcomment({}), be16(0), be16(8), pname(""), pcomment({"set comment"}), be16(1), pname(""),
                 pcomment({"first"}), be16(5), pname(""), pcomment({"second"}), END, END, END});
  ASSERT_EQ(read_bytes(doc, vnf_bytes(s)).result, 1) << host.log();
  RSC_ENTRY *set = entry_at(doc, 6);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->kind, ENTRY_BGH_MORE);
  // The stored name is empty, so the set gets a generated one with its number in it.
  EXPECT_STREQ(set->name, "BubbleMore0");
  EXPECT_EQ(lines(set->comment), std::vector<std::string>{"set comment"});
  ASSERT_EQ(help_count(set->data.help), 2);
  EXPECT_EQ(help_item(set->data.help, 1)->number, 5);
  EXPECT_STREQ(help_item(set->data.help, 1)->text, "second");

  // The same set twice: the second record finds the set with its items taken.
  RSC_DOC *other = sample_doc();
  VnfFields twice;
  twice.body = body({pcomment({}), be16(0), be16(9), pname("U"), pcomment({}), be16(1), pname(""), pcomment({"a"}), END,
                     be16(0), be16(9), pname("U"), pcomment({}), be16(1), pname(""), pcomment({"b"}), END, END, END});
  host.clear();
  EXPECT_EQ(read_bytes(other, vnf_bytes(twice)).result, 0);
  EXPECT_EQ(host.count("host_msg_bad_definition_file"), 1);
  doc_free(other, 1);
}

TEST_F(VnfTest, FlagsWithoutRscAndTextFormBitsKeepTheDocumentsChoice) {
  // Without OUT_RSC in the file, the document keeps both of its RSC bits. With it, the file
  // decides, and the document's OUT_RSX is lost in the second case. In the third, 0x05000002 gives
  // dialect 5 and leaves only the 2 in the flags.
  struct Case {
    uint32_t stored;
    uint32_t document;
    uint32_t expected;
  } cases[] = {
      {0x00000001u, OUT_RSC | OUT_RSX, 0x00000001u | OUT_RSC | OUT_RSX},
      {0x00000001u | OUT_RSC, OUT_RSX, 0x00000001u | OUT_RSC},
      {0x05000002u, OUT_RSC, 0x00000002u | OUT_RSC},
  };
  for (const Case &c : cases) {
    doc->out_flags = c.document;
    VnfFields s;
    s.flags = c.stored;
    ASSERT_EQ(read_bytes(doc, vnf_bytes(s)).result, 1);
    EXPECT_EQ(doc->out_flags, c.expected) << std::hex << c.stored;
    EXPECT_EQ(doc->ext_dialect, static_cast<int32_t>((c.stored >> 24) & 15));
  }
}

TEST_F(VnfTest, MarkerLongsReadAsZeroAndARefusedDosDateKeepsNow) {
  VnfFields s;
  // This marker stands for an unset long and must not be taken as flags.
  s.flags2 = 0xBBBBBBBBu;
  s.languages = 0xBBBBBBBBu;
  ASSERT_EQ(read_bytes(doc, vnf_bytes(s)).result, 1);
  EXPECT_EQ(doc->out_flags2, 0u);
  EXPECT_EQ(doc->languages, 0u);

  VnfFields dos;
  dos.version = 3;
  // The word packs year << 9, month << 5 and day. A month of 15 fits its four bits but is no
  // month.
  dos.dos[0] = static_cast<uint16_t>((45 << 9) | (15 << 5) | 3);  // month 15
  // Taken before the read, so a creation date set to the current time cannot be earlier. The
  // second date is valid and must still be read.
  uint32_t before = time_now();
  ASSERT_EQ(read_bytes(doc, vnf_bytes(dos)).result, 1);
  EXPECT_GE(doc->date_created, before) << "a date the date layer refuses stays now";
  EXPECT_EQ(doc->date_changed, dos_time_to_time(dos.dos[2], dos.dos[3]));
}

TEST_F(VnfTest, OldVersionsClearTextFontsAndTakeDialectOne) {
  OBJ_NODE *node = object(doc, 0, 3);
  node->type = G_TEXT;
  // The spec is a union: the old string has to be freed before the TEDINFO pointer overwrites its
  // address. The new parts come from the heap because the document will free them.
  mem_free(node->spec.free_string);
  node->spec.tedinfo = static_cast<TEDINFO *>(mem_calloc(sizeof(TEDINFO)));
  node->spec.tedinfo->te_ptext = str_dup("t");
  node->spec.tedinfo->te_ptmplt = str_dup("");
  node->spec.tedinfo->te_pvalid = str_dup("");
  node->spec.tedinfo->te_fontid = 5;
  node->spec.tedinfo->te_fontsize = 9;
  VnfFields s;
  s.version = 3;
  // The flags hold OUT_RSC alone, yet the dialect must read as 1. Version 3 is read first, since
  // the version 2 read clears the font fields.
  s.flags = OUT_RSC;
  ASSERT_EQ(read_bytes(doc, vnf_bytes(s)).result, 1);
  EXPECT_EQ(node->spec.tedinfo->te_fontid, 5) << "version 3 kept its fonts";
  EXPECT_EQ(doc->ext_dialect, 1);
  s.version = 2;
  ASSERT_EQ(read_bytes(doc, vnf_bytes(s)).result, 1);
  EXPECT_EQ(node->spec.tedinfo->te_fontid, 0);
  EXPECT_EQ(node->spec.tedinfo->te_fontsize, 0);
}

TEST_F(VnfTest, RscChecksumMismatchIsOnlyReported) {
  doc->checksum = 0x1234;
  VnfFields s;
  s.rsc_checksum = 0x1235;
  EXPECT_EQ(read_bytes(doc, vnf_bytes(s)).result, 1);
  EXPECT_EQ(host.count("host_msg_crc_mismatch"), 1);
  host.clear();
  s.rsc_checksum = 0x1234;
  EXPECT_EQ(read_bytes(doc, vnf_bytes(s)).result, 1);
  s.rsc_checksum = 0xFFFF;
  EXPECT_EQ(read_bytes(doc, vnf_bytes(s)).result, 1);
  // The log was last cleared before the two reads above, so this one check covers both the equal
  // checksum and 0xFFFF.
  EXPECT_FALSE(host.called("host_msg_crc_mismatch"));
}

TEST_F(VnfTest, UnopenableFileLeavesFoundAlone) {
  int found = 0;
  EXPECT_EQ(vnf_read(doc, temp_path("missing.vnf").c_str(), &found), 0);
  // With found still 0 the caller can go on to another format, and a missing file is not reported
  // as an error.
  EXPECT_EQ(found, 0);
  EXPECT_TRUE(reports(host).empty()) << host.log();
}

namespace {

// Fills a document with everything a name file carries.
void fill_everything(RSC_DOC *doc) {
  name_sample(doc);
  doc->out_flags = OUT_CHEADER | OUT_VNF | OUT_RSC | OUT_DFN;
  doc->out_flags2 = OUT2_XML;
  doc->ext_dialect = 3;
  doc->name_length = 20;
  doc->rule_first.lower = 1;
  std::strcpy(doc->rule_first.add, "$");
  std::strcpy(doc->rule_other.remove, "Q");
  doc->rule_other.allowed[3] = 0x12345678;
  doc->date_created = 3800000000u;
  doc->date_changed = 3800000500u;
  doc->edition = 42;
  doc->layout.menu_fill_char = '*';
  doc->layout.menu_left = 5;
  doc->layout.menu_right = 6;
  doc->layout.menu_min_space = 7;
  doc->layout.menu_fill_space = 8;
  doc->languages = 0x3;
  // The document owns this string, so the old one is freed first. The new text exceeds the 32
  // bytes of the header field on purpose: the round trip expects it cut.
  mem_free(doc->overlay);
  doc->overlay = str_dup("an overlay text longer than thirty-two characters");
  doc->checksum = 0x4321;
  mem_free(doc->reserved2);
  doc->reserved2 = comment({"document", "comment"});
  // Three lines are the most an entry comment keeps on reading, so this one must come back whole.
  entry_at(doc, 0)->comment = comment({"dialog", "of", "three"});
  entry_at(doc, 4)->comment = comment({"a logo"});
  object(doc, 0, 2)->help[0] = comment({"inner box"});
  // An object with a comment but no name must still get a record; a writer that looked only at
  // names would lose it.
  object(doc, 0, 3)->help[0] = comment({"unnamed but commented"});
  object(doc, 0, 4)->help[1] = comment({"press to confirm"});
  RSC_ENTRY *str = entry_at(doc, 3);
  str->help = help_new(ENTRY_ALERT, 1);
  help_add(str->help, 1, "first help");
  help_add(str->help, 2, "second help");
  RSC_ENTRY *set = bubble_entry_create(doc, "x", ENTRY_BGH_USER, 0, "USERSET", nullptr);
  help_add(set->data.help, 10, "ten");
  help_add(set->data.help, 11, "eleven");
  lang_list_add(&doc->langs, "en", "English");
  lang_list_add(&doc->langs, "de", "Deutsch");
}

DOC_MODULE *add_module(RSC_DOC *doc, const char *name, const char *second) {
  DOC_MODULE *m = static_cast<DOC_MODULE *>(mem_calloc(sizeof(DOC_MODULE)));
  m->kind = 3;
  m->name = str_dup(name);
  m->second_name = str_dup(second);
  // Each argument is a separate heap string, so a test can free and replace one of them.
  for (int i = 0; i < 5; i++) m->args[i] = str_dup(("arg" + std::to_string(i)).c_str());
  // Modules are added at the front, so doc->modules is the one added last.
  m->next = doc->modules;
  doc->modules = m;
  return m;
}

}  // namespace

TEST_F(VnfTest, WrittenFileReadsBackToWhatTheFormatCarries) {
  fill_everything(doc);
  DOC_MODULE *written = add_module(doc, "xmod", "base");
  written->enabled = 1;
  mem_free(written->args[4]);
  written->args[4] = str_dup("%n.out");
  std::string path = temp_path("round.vnf");
  ASSERT_EQ(vnf_write(doc, 2, path.c_str()), 1) << host.log();
  EXPECT_EQ(host.calls_of("host_progress_step"), std::vector<std::string>{"host_progress_step(0)"});

  std::vector<uint8_t> bytes = read_file(path);
  ASSERT_GT(bytes.size(), 330u);
  // Offset 318 is 260 for the fixed part plus 8 dates, 2 fill, 8 menu, 8 flags and languages, and
  // 32 overlay.
  EXPECT_EQ(bytes[318] << 8 | bytes[319], 0x4321) << "the RSC checksum of the save";

  RSC_DOC *back = sample_doc();
  // Reading does not create modules; it switches and fills the ones the document already lists, so
  // the same pair of names must be there.
  DOC_MODULE *target = add_module(back, "xmod", "base");
  // The same checksum as in the file; otherwise the mismatch report would break the check for an
  // empty log.
  back->checksum = 0x4321;
  int found = 0;
  host.clear();
  ASSERT_EQ(vnf_read(back, path.c_str(), &found), 1) << host.log();
  EXPECT_TRUE(reports(host).empty()) << host.log();
  ASSERT_EQ(entry_count(back), entry_count(doc));
  for (int i = 0; i < entry_count(doc); i++) {
    RSC_ENTRY *a = entry_at(doc, i);
    RSC_ENTRY *b = entry_at(back, i);
    EXPECT_STREQ(b->name, a->name) << "entry " << i;
    EXPECT_EQ(b->kind, a->kind) << "entry " << i;
    EXPECT_EQ(lines(b->comment), lines(a->comment)) << "entry " << i;
  }
  for (int i = 0; i < 5; i++) {
    EXPECT_STREQ(object(back, 0, i)->name, object(doc, 0, i)->name) << "object " << i;
    EXPECT_EQ(lines(object(back, 0, i)->help[0]), lines(object(doc, 0, i)->help[0])) << i;
    EXPECT_EQ(lines(object(back, 0, i)->help[1]), lines(object(doc, 0, i)->help[1])) << i;
  }
  EXPECT_STREQ(object(back, 1, 1)->name, "FIRST");
  EXPECT_EQ(lines(static_cast<COMMENT_LIST *>(back->reserved2)), (std::vector<std::string>{"document", "comment"}));
  RSC_ENTRY *str = entry_at(back, 3);
  ASSERT_EQ(help_count(str->help), 2);
  EXPECT_EQ(help_item(str->help, 1)->number, 2);
  EXPECT_STREQ(help_item(str->help, 1)->text, "second help");
  RSC_ENTRY *set = entry_at(back, 6);
  ASSERT_EQ(help_count(set->data.help), 2);
  EXPECT_EQ(help_item(set->data.help, 0)->number, 10);
  EXPECT_STREQ(help_item(set->data.help, 1)->text, "eleven");

  EXPECT_EQ(back->out_flags, doc->out_flags);
  EXPECT_EQ(back->out_flags2, doc->out_flags2);
  EXPECT_EQ(back->ext_dialect, 3);
  EXPECT_EQ(back->name_length, 20);
  // The whole structure is compared, so the bytes behind the end of the add and remove texts have
  // to match as well.
  EXPECT_EQ(std::memcmp(&back->rule_first, &doc->rule_first, sizeof(NAME_RULE)), 0);
  EXPECT_EQ(std::memcmp(&back->rule_other, &doc->rule_other, sizeof(NAME_RULE)), 0);
  EXPECT_EQ(back->date_created, doc->date_created);
  EXPECT_EQ(back->date_changed, doc->date_changed);
  EXPECT_EQ(back->edition, 42);
  EXPECT_EQ(back->layout.menu_fill_char, '*');
  EXPECT_EQ(back->layout.menu_left, 5);
  EXPECT_EQ(back->layout.menu_right, 6);
  EXPECT_EQ(back->layout.menu_min_space, 7);
  EXPECT_EQ(back->layout.menu_fill_space, 8);
  EXPECT_EQ(back->languages, 3u);
  EXPECT_STREQ(back->overlay, std::string(doc->overlay).substr(0, 32).c_str());
  ASSERT_NE(back->langs, nullptr);
  EXPECT_STREQ(back->langs->code, "en");
  ASSERT_NE(back->langs->next, nullptr);
  EXPECT_STREQ(back->langs->next->name, "Deutsch");
  EXPECT_EQ(target->enabled, 1u);
  EXPECT_STREQ(target->args[4], "%n.out");
  doc_free(back, 1);
}

TEST_F(VnfTest, CrcStringSwitchWritesARecordForTheLastFreeString) {
  name_sample(doc);
  doc->layout.embed_rsm_crc = 1;
  // The image just built holds the CRC string as its third free string.
  doc_add_entry(doc, ENTRY_STRING, "STR003", str_dup("& RSM-crc >1234< crc-MSR $"), 1, 0);
  std::string path = temp_path("crc.vnf");
  ASSERT_EQ(vnf_write(doc, 3, path.c_str()), 1);
  RSC_DOC *back = sample_doc();
  // The record needs a matching string to attach to, so the reading document gets one too. As the
  // third string it lands at entry 4, before the images.
  doc_add_entry(back, ENTRY_STRING, "STR003", str_dup("& RSM-crc >1234< crc-MSR $"), 1, 0);
  int found = 0;
  ASSERT_EQ(vnf_read(back, path.c_str(), &found), 1) << host.log();
  // The entry was added as STR003, so the new name can only come from the record.
  EXPECT_STREQ(entry_at(back, 4)->name, "_RSM_CRC_");
  doc_free(back, 1);
}

TEST_F(VnfTest, OverlongCommentLinesAreCutNotCorrupting) {
  name_sample(doc);
  std::string huge(300, 'L');
  entry_at(doc, 0)->comment = comment({huge.c_str(), "next"});
  std::string path = temp_path("long.vnf");
  // The warning is looked for both on standard output and in the host log, so the test does not
  // depend on which of them carries it.
  testing::internal::CaptureStdout();
  ASSERT_EQ(vnf_write(doc, 2, path.c_str()), 1);
  std::string log = testing::internal::GetCapturedStdout();
  for (const std::string &call : host.calls_of("host_msg_warning")) log += call + "\n";
  EXPECT_NE(log.find("1 comment line(s) longer than 255 bytes cut to 250 bytes"), std::string::npos) << log;
  RSC_DOC *back = sample_doc();
  int found = 0;
  ASSERT_EQ(vnf_read(back, path.c_str(), &found), 1) << host.log();
  EXPECT_EQ(lines(entry_at(back, 0)->comment), (std::vector<std::string>{std::string(250, 'L'), "next"}));
  // Object 4 comes after the long comment, so its name is right only if the length byte agrees
  // with the 250 bytes really written.
  EXPECT_STREQ(object(back, 0, 4)->name, "OKBUTTON") << "records after the long line read";
  doc_free(back, 1);
}

TEST_F(VnfTest, EntryOfUnknownKindFailsTheWriteAndKeepsTheOldFile) {
  std::string path = temp_path("keep.vnf");
  ASSERT_TRUE(write_text(path, "old"));
  // No record can be written for this kind. The file must still hold "old" afterwards, so the
  // target may not be emptied before the new content is complete.
  entry_at(doc, 3)->kind = 12;
  EXPECT_EQ(vnf_write(doc, 2, path.c_str()), 0);
  // The true kind is put back so that the document is freed with data and kind in agreement.
  entry_at(doc, 3)->kind = ENTRY_STRING;
  EXPECT_EQ(host.count("host_msg_bad_definition_file"), 1);
  EXPECT_EQ(read_text(path), "old");
}

TEST_F(VnfTest, ModuleRecordsAreDataAndStartNothing) {
  // A module whose program would leave a mark if anything ran it.
  std::string mark = temp_path("ran");
  std::string script = temp_path("module.sh");
  ASSERT_TRUE(write_text(script, "#!/bin/sh\ntouch " + mark + "\n"));
  chmod(script.c_str(), 0755);
  DOC_MODULE *m = add_module(doc, script.c_str(), "second");
  m->enabled = 1;
  // The script is also placed in the arguments, so running one of them would leave the mark too.
  for (int i = 0; i < 5; i++) {
    mem_free(m->args[i]);
    m->args[i] = str_dup(script.c_str());
  }
  std::string path = temp_path("mod.vnf");
  ASSERT_EQ(vnf_write(doc, 2, path.c_str()), 1);
  RSC_DOC *back = sample_doc();
  DOC_MODULE *target = add_module(back, script.c_str(), "second");
  // Added last, so it is the front of the list and is the module checked through back->modules
  // below.
  add_module(back, "other", "x")->enabled = 1;
  int found = 0;
  ASSERT_EQ(vnf_read(back, path.c_str(), &found), 1);
  EXPECT_EQ(target->enabled, 1u);
  EXPECT_EQ(back->modules->enabled, 0u) << "modules not in the file are switched off";
  struct stat st;
  // A failing stat means that the file does not exist. It is checked after both the write and the
  // read.
  EXPECT_NE(stat(mark.c_str(), &st), 0) << "reading a name file ran a module program";
  doc_free(back, 1);

  // An enabled record of a module the program does not know is reported.
  RSC_DOC *bare = sample_doc();
  host.clear();
  ASSERT_EQ(vnf_read(bare, path.c_str(), &found), 1);
  EXPECT_EQ(host.count("host_msg_unknown_module"), 1) << host.log();
  doc_free(bare, 1);
}

TEST_F(VnfTest, EveryCutShortFileIsRefusedWithoutHarm) {
  fill_everything(doc);
  std::string path = temp_path("whole.vnf");
  ASSERT_EQ(vnf_write(doc, 2, path.c_str()), 1);
  std::vector<uint8_t> whole = read_file(path);
  // The help part may end anywhere between records; everything before it must be whole.
  for (size_t n = 0; n < whole.size(); n++) {
    RSC_DOC *target = sample_doc();
    std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(n));
    ReadResult r = read_bytes(target, part);
    // found follows the four magic bytes: a cut at 3 leaves it 0 and a cut at 4 sets it, although
    // both reads fail.
    EXPECT_EQ(r.found, n >= 4 ? 1 : 0) << "only a file without the whole magic is no name file";
    // Past the header the result is left open, because a cut in the help part may be accepted.
    // Those rounds still show that the read returns and that the document can be freed.
    if (n < 330) {
      EXPECT_EQ(r.result, 0) << "header cut at " << n;
    }
    doc_free(target, 1);
  }
  EXPECT_EQ(io_file(), nullptr) << "no file left open";
}

// Items of a BubbleGEM set are appended without walking the set for each: a file of 80,000
// items (some 480 KB) reads in a fraction of a second, every item in its place.
TEST_F(VnfTest, ManyBubbleItemsReadInLinearTime) {
  const int ITEMS = 80000;
  HELP_LIST *list = help_new(ENTRY_BGH_MORE, 0);
  // Item numbers wrap at 30000 to stay within a signed 16-bit value and clear of the end mark
  // 0xFFFF. Numbers therefore repeat, and the reader must keep such items apart.
  for (int i = 0; i < ITEMS; i++) help_add(list, i % 30000, ("t" + std::to_string(i)).c_str());
  ASSERT_NE(doc_add_entry(doc, ENTRY_BGH_MORE, "MANY", list, 1, 0), nullptr);
  std::string path = temp_path("many.vnf");
  ASSERT_EQ(vnf_write(doc, 2, path.c_str()), 1) << host.log();

  RSC_DOC *back = sample_doc();
  int found = 0;
  // Only the read is timed. Walking the set for each item would take about 80000 * 80000 / 2, or
  // 3.2 billion steps, so five seconds leaves room for slow machines and still exposes it.
  auto start = std::chrono::steady_clock::now();
  int ok = vnf_read(back, path.c_str(), &found);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(ok, 1) << host.log();
  EXPECT_LT(seconds, 5.0) << "reading " << ITEMS << " items took " << seconds << " s";
  RSC_ENTRY *set = entry_at(back, 6);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(help_count(set->data.help), ITEMS);
  // The ring's prev link is its last item. Its number must be 79999 % 30000 = 19999, and item
  // 40000 must have 10000.
  const HELP_ITEM *last = set->data.help->ring.prev;
  EXPECT_EQ(last->number, (ITEMS - 1) % 30000);
  EXPECT_STREQ(last->text, ("t" + std::to_string(ITEMS - 1)).c_str());
  EXPECT_EQ(help_item(set->data.help, 40000)->number, 40000 % 30000);
  doc_free(back, 1);
}
