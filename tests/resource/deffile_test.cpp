// Tests of the HRD, DFN, RSD and DEF definition files: record layouts, the readers' rules,
// what written files read back to, the cut and the skipped names, and hostile files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "common/corpus.h"
#include "common/recording_host.h"
#include "names_fixture.h"
#include "resource/deffile.h"
#include "resource/deffile_dfn.h"
#include "resource/deffile_hrd.h"
#include "resource/deffile_rsd.h"
#include "resource/doc.h"
#include "resource/outfile.h"
#include "resource/rsc_read.h"
#include "resource/rsm_write.h"
#include "resource/vnf_write.h"

using namespace names_fixture;

namespace {

// Checks the readers and writers of three name-file formats, HRD, DFN and RSD/DEF, from three
// sides. The fixture's `write()` and `read()` pass a document through a temporary file, so a test
// can look at the written bytes or at the names read back. The record builders make input by hand,
// mostly cases a writer would not produce. The corpus tests at the end decode definition files
// with a separate small decoder and compare its names with what `rsc_load` put into the document.
// The enumerators also index `formats`, so both must keep the same order.
enum Format { HRD, DFN, RSD };

// One row per format, so that a round trip can run over all three. `name_size` is the longest name
// the format keeps: names are compared after cutting the expected one to that length.
struct FormatRow {
  Format format;
  const char *ext;
  size_t name_size;
  size_t first_size;  // the header or first record that makes a file one of the format
};
// Looked up as `formats[f]` with a `Format` value, so a new row has to go in at the position of
// its enumerator. The RSD row uses the extension "def": both kinds of file go through the same
// reader here.
const FormatRow formats[] = {{HRD, "hrd", 16, 8}, {DFN, "dfn", 8, 14}, {RSD, "def", 8, 16}};

class DefFileTest : public SampleDocTest {
 protected:
  // The writers take no path but write to the file that `io_open` has just opened. No `io_close`
  // follows, so the bytes read back are complete only if the writer has closed the file itself.
  // `strings` is the number of free strings in the document: the sample holds 2, and the CRC test
  // passes 3 after adding one.
  std::vector<uint8_t> write(Format f, RSC_DOC *d, long strings = 2) {
    std::string path = temp_path(std::string("out.") + formats[f].ext);
    EXPECT_EQ(io_open(path.c_str(), "wb"), 1);
    int ok = 0;
    switch (f) {
      case HRD: ok = hrd_write_names(d, strings); break;
      case DFN: ok = dfn_write_names(d, strings); break;
      case RSD: ok = def_write_names(d, strings, 0); break;
    }
    EXPECT_EQ(ok, 1);
    return read_file(path);
  }
  // Puts the given bytes into a file and runs the format's reader on it. The result and `found`
  // are separate answers, and a test that needs the second one passes `found_out`. Both start at
  // 0, so a reader that never sets `found` shows as 0.
  int read(Format f, RSC_DOC *d, const std::vector<uint8_t> &bytes, int *found_out = nullptr) {
    std::string path = temp_path(std::string("in.") + formats[f].ext);
    EXPECT_TRUE(write_file(path, bytes));
    int found = 0;
    int result = 0;
    switch (f) {
      case HRD: result = hrd_read(d, path.c_str(), &found); break;
      case DFN: result = dfn_read(d, path.c_str(), &found); break;
      case RSD: result = rsd_read(d, path.c_str(), &found); break;
    }
    if (found_out) *found_out = found;
    EXPECT_EQ(io_file(), nullptr) << "the reader closed its file";
    return result;
  }
};

// Builds one DFN record of 14 bytes with the low byte of each word first: type 256 becomes the
// bytes 0, 1. `resize` pads a short name with zeros and cuts a longer one, so an 8-letter name has
// no terminator.
std::vector<uint8_t> dfn_record(uint16_t count, uint8_t index, uint8_t tree, uint16_t type, const std::string &name) {
  std::vector<uint8_t> r = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8), index, tree,
                            static_cast<uint8_t>(type),  static_cast<uint8_t>(type >> 8)};
  std::string n = name;
  n.resize(8, '\0');
  r.insert(r.end(), n.begin(), n.end());
  return r;
}

// Builds one RSD record of 16 bytes with the high byte of each word first, the opposite of DFN:
// flags 0x1234 become 0x12, 0x34. `object` is 0 for an entry record and 1 for an object record; in
// the latter `tree` and `index` give the tree and the object within it.
std::vector<uint8_t> rsd_record(uint16_t count, uint16_t flags, uint8_t tree, uint8_t index, uint8_t object,
                                uint8_t kind, const std::string &name) {
  std::vector<uint8_t> r = {static_cast<uint8_t>(count >> 8),
                            static_cast<uint8_t>(count),
                            static_cast<uint8_t>(flags >> 8),
                            static_cast<uint8_t>(flags),
                            tree,
                            index,
                            object,
                            kind};
  std::string n = name;
  n.resize(8, '\0');
  r.insert(r.end(), n.begin(), n.end());
  return r;
}

// Builds the 8-byte HRD header, with the language switches in byte 3 and the case mode in byte 5.
// Version 1 is the one the reader takes; a test passes 2 to see it refused.
std::vector<uint8_t> hrd_header(uint8_t switches, uint8_t mode, uint16_t version = 1) {
  return {static_cast<uint8_t>(version >> 8), static_cast<uint8_t>(version), 0, switches, 0, mode, 0, 0};
}

// Builds one HRD record: six fixed bytes, then a name of any length and its terminating zero.
// Records therefore differ in size ("X" makes 8 bytes), and a reader can find the next one only by
// walking to the end of the name. Type 6 with an empty name ends the file.
std::vector<uint8_t> hrd_record(uint8_t type, uint16_t index, uint16_t object, const std::string &name) {
  std::vector<uint8_t> r = {type,
                            0,
                            static_cast<uint8_t>(index >> 8),
                            static_cast<uint8_t>(index),
                            static_cast<uint8_t>(object >> 8),
                            static_cast<uint8_t>(object)};
  r.insert(r.end(), name.begin(), name.end());
  r.push_back(0);
  return r;
}

// Joins records into one file image. A part may also be a plain list of bytes, which is how the
// tests append a record that stops in the middle.
std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

TEST_F(DefFileTest, WrittenFilesReadBackNamesAndKindsInEveryFormat) {
  for (const FormatRow &row : formats) {
    RSC_DOC *named = sample_doc();
    name_sample(named);
    // Fills the 8-byte name field of DFN and DEF completely, so it has to come back right with no
    // terminator in the file.
    str_lcopy(entry_at(named, 1)->name, ENTRY_NAME_SIZE, "EXACTLY8");
    // Exactly 16 characters: HRD must keep it whole, while the 8-character formats bring back
    // "SIXTEEN_".
    str_lcopy(object(named, 0, 2)->name, OBJ_NAME_SIZE, "SIXTEEN_LETTERS_");
    entry_at(named, 1)->kind = ENTRY_MENU;
    std::vector<uint8_t> bytes = write(row.format, named);
    // A fresh document with the same entries but its own default names, so a name that matches
    // afterwards can only have come from the file.
    RSC_DOC *back = sample_doc();
    entry_at(back, 5)->kind = ENTRY_IMAGE;  // the reader must find the cursor by its shape
    host.clear();
    ASSERT_EQ(read(row.format, back, bytes), 1) << row.ext << host.log();
    for (int i = 0; i < entry_count(named); i++)
      EXPECT_EQ(std::string(entry_at(back, i)->name), std::string(entry_at(named, i)->name).substr(0, row.name_size))
          << row.ext << " entry " << i;
    for (int i = 0; i < 5; i++)
      EXPECT_EQ(std::string(object(back, 0, i)->name), std::string(object(named, 0, i)->name).substr(0, row.name_size))
          << row.ext << " object " << i;
    EXPECT_STREQ(object(back, 1, 1)->name, "FIRST") << row.ext;
    EXPECT_EQ(entry_at(back, 1)->kind, ENTRY_MENU) << row.ext;
    EXPECT_EQ(entry_at(back, 2)->kind, ENTRY_ALERT) << row.ext;
    EXPECT_EQ(entry_at(back, 3)->kind, ENTRY_STRING) << row.ext;
    EXPECT_EQ(entry_at(back, 4)->kind, ENTRY_IMAGE) << row.ext;
    EXPECT_EQ(entry_at(back, 5)->kind, ENTRY_MOUSE) << row.ext << ": a cursor comes back";
    EXPECT_EQ(back->name_length, static_cast<int16_t>(row.name_size));
    doc_free(named, 1);
    doc_free(back, 1);
  }
}

// The count lies in the first record and leaves out the end mark. With 10 records a DFN file has
// 10 * 14 + 2 = 142 bytes, and a DEF file has 11 * 16 = 176 because its end mark is a whole record
// of zeros. The two formats store the count in opposite byte orders.
TEST_F(DefFileTest, CountWordIsTheNumberOfRecordsBeforeTheEndMark) {
  name_sample(doc);
  std::vector<uint8_t> dfn = write(DFN, doc);
  // 6 entries, 3 named objects of the dialog, 1 of the other tree.
  ASSERT_EQ(dfn.size(), 10u * 14 + 2);
  EXPECT_EQ(dfn[0] | dfn[1] << 8, 10);
  EXPECT_EQ(dfn[dfn.size() - 1], 0);
  std::vector<uint8_t> def = write(RSD, doc);
  ASSERT_EQ(def.size(), 11u * 16);
  EXPECT_EQ(def[0] << 8 | def[1], 10);
  EXPECT_EQ(std::vector<uint8_t>(def.end() - 16, def.end()), std::vector<uint8_t>(16, 0));
}

TEST_F(DefFileTest, RsdAndDefFilesOfOneDocumentAreTheSame) {
  name_sample(doc);
  // Bit 16 is set on purpose: the field in the record has only 16 bits, so 0x12345 must arrive as
  // 0x2345.
  doc->out_flags = 0x12345;
  std::vector<uint8_t> a = write(RSD, doc);
  std::vector<uint8_t> b = write(RSD, doc);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[2] << 8 | a[3], 0x2345) << "the low 16 bits of the output flags";
  EXPECT_EQ(a[18] << 8 | a[19], 0) << "only the first record carries them";
}

TEST_F(DefFileTest, LongNamesAreCutAndReportedOnceAtTheEnd) {
  name_sample(doc);
  // Twelve characters lie between the two limits: the 8-character formats cut the name to
  // "TWELVE_C" and HRD keeps it whole. The object name below is longer than 16, so it is cut in
  // all three formats.
  str_lcopy(entry_at(doc, 0)->name, ENTRY_NAME_SIZE, "TWELVE_CHARS");
  str_lcopy(object(doc, 0, 4)->name, OBJ_NAME_SIZE, "OBJECT_NAME_TOO_LONG_FOR_HRD");
  struct Case {
    Format format;
    std::vector<std::string> notes;
    const char *report;
  } cases[] = {
      // RSD/DEF entry names are cut without a note of their own.
      {RSD, {"host_note_name_truncated(OBJECT_NAME_TOO_LONG_FOR_HRD)"}, "host_msg_names_truncated(8)"},
      {DFN,
       {"host_note_name_truncated(TWELVE_CHARS)", "host_note_name_truncated(OBJECT_NAME_TOO_LONG_FOR_HRD)"},
       "host_msg_names_truncated(8)"},
      {HRD, {"host_note_name_truncated(OBJECT_NAME_TOO_LONG_FOR_HRD)"}, "host_msg_names_truncated(16)"},
  };
  // The same document is written in each format, and the log is cleared before each write so that
  // notes from one format are not counted for the next.
  for (const Case &c : cases) {
    host.clear();
    std::vector<uint8_t> bytes = write(c.format, doc);
    EXPECT_EQ(host.calls_of("host_note_name_truncated"), c.notes) << formats[c.format].ext;
    EXPECT_EQ(host.calls_of("host_msg_names_truncated"), std::vector<std::string>{c.report});
    EXPECT_EQ(reports(host).back(), c.report) << "the report comes last";
    RSC_DOC *back = sample_doc();
    ASSERT_EQ(read(c.format, back, bytes), 1);
    EXPECT_EQ(std::string(entry_at(back, 0)->name), std::string("TWELVE_CHARS").substr(0, formats[c.format].name_size));
    doc_free(back, 1);
  }
}

TEST_F(DefFileTest, RecordsWhoseNumbersDoNotFitTheirByteAreLeftOut) {
  // 300 free strings: the last ones have indexes above 255. A tree of 300 objects.
  for (int i = 0; i < 298; i++) {
    std::string name = "S" + std::to_string(i);
    doc_add_entry(doc, ENTRY_STRING, name.c_str(), str_dup("x"), 1, 0);
  }
  // A tree with objects numbered up to 299, of which only 255 and 256 get a name. Objects without
  // a name produce no record, so this tree adds one entry record, one object record that fits a
  // byte and one that does not.
  RSC_ENTRY *big = doc_add_entry(doc, ENTRY_DIALOG, "BIG", make_tree(299), 1, 0);
  ASSERT_NE(big, nullptr);
  tree_renumber(big->data.tree, 0);
  obj_find_by_index(big->data.tree, 255)->name[0] = 'A';
  obj_find_by_index(big->data.tree, 256)->name[0] = 'B';
  for (Format f : {DFN, RSD}) {
    host.clear();
    // The warning may reach standard output or the recording host, so both are gathered into one
    // text before searching it.
    testing::internal::CaptureStdout();
    std::vector<uint8_t> bytes = write(f, doc);
    std::string log = testing::internal::GetCapturedStdout();
    for (const std::string &call : host.calls_of("host_msg_warning")) log += call + "\n";
    // 3 trees + 300 strings + 2 images = 305 entries; strings 256 to 299 (44) do not fit,
    // nor does object 256 of the big tree.
    size_t record = f == DFN ? 14 : 16;
    // The 1 is object 255, the last number that fits a byte. That makes 305 - 44 + 1 = 262
    // records, and 44 strings plus object 256 give the 45 left out. The file is 262 * 14 + 2 =
    // 3670 bytes as DFN and 262 * 16 + 16 = 4208 as RSD.
    long written = 305 - 44 + 1;
    EXPECT_EQ(bytes.size(), static_cast<size_t>(written) * record + (f == DFN ? 2 : 16));
    int count = f == DFN ? (bytes[0] | bytes[1] << 8) : (bytes[0] << 8 | bytes[1]);
    EXPECT_EQ(count, written);
    EXPECT_NE(log.find("45 name record(s) left out"), std::string::npos) << log;
    // The first and the last match are at the same place only when the text occurs once.
    EXPECT_EQ(log.find("left out"), log.rfind("left out")) << "reported once";
    // Nothing was written onto another entry: string 256 would have named string 0.
    RSC_DOC *back = sample_doc();
    // The records name entries that are already there, so the target gets just as many strings and
    // a tree of the same size. The entries then run: trees 0 to 2, the sample's strings 3 and 4,
    // and the added ones from 5 on. String 255 is entry 258 and was written as "S253".
    for (int i = 0; i < 298; i++) doc_add_entry(back, ENTRY_STRING, "S", str_dup("x"), 1, 0);
    doc_add_entry(back, ENTRY_DIALOG, "BIG", make_tree(299), 1, 0);
    ASSERT_EQ(read(f, back, bytes), 1);
    EXPECT_STREQ(entry_at(back, 3)->name, "STR001");
    EXPECT_STREQ(entry_at(back, 5)->name, "S0");
    EXPECT_STREQ(entry_at(back, 3 + 255)->name, "S253");
    EXPECT_STREQ(obj_find_by_index(entry_at(back, 2)->data.tree, 255)->name, "A");
    EXPECT_STREQ(obj_find_by_index(entry_at(back, 2)->data.tree, 256)->name, "");
    doc_free(back, 1);
  }
}

TEST_F(DefFileTest, DfnObjectNameOfEightCharactersHasNoTerminator) {
  str_lcopy(object(doc, 0, 1)->name, OBJ_NAME_SIZE, "ABCDEFGH");
  std::vector<uint8_t> bytes = write(DFN, doc);
  // Records: entry 0, its object 1, then the other entries.
  ASSERT_GE(bytes.size(), 28u);
  // The first record takes 14 bytes and the second has 6 bytes before its name, so the name lies
  // at 20 to 27, right up to the end of that record.
  EXPECT_EQ(std::string(bytes.begin() + 20, bytes.begin() + 28), "ABCDEFGH");
  EXPECT_EQ(bytes[14 + 2], 1) << "object number";
  EXPECT_EQ(bytes[14 + 4] | bytes[14 + 5] << 8, 256) << "object type";
  RSC_DOC *back = sample_doc();
  ASSERT_EQ(read(DFN, back, bytes), 1);
  EXPECT_STREQ(object(back, 0, 1)->name, "ABCDEFGH");
  doc_free(back, 1);
}

// The record passed in is a template that the functions change: the first object written takes the
// count (and, for RSD, the flags), which are then set to 0 so that later records do not repeat
// them. The return value is the number of records written. Both calls write to the one open file,
// which the test has to close itself before reading it.
TEST_F(DefFileTest, ObjectRecordsOfATreeTakeTheFirstRecordFieldsOnce) {
  name_sample(doc);  // objects 1, 2 and 4 of the dialog are named
  OBJ_NODE *tree = entry_at(doc, 0)->data.tree;
  std::string path = temp_path("objects.def");
  ASSERT_EQ(io_open(path.c_str(), "wb"), 1);
  int truncated = 0;
  DFN_RECORD dfn = {};
  dfn.count = 7;
  EXPECT_EQ(dfn_put_object_names(tree, &dfn, &truncated), 3);
  EXPECT_EQ(dfn.count, 0) << "the count went with the first record";
  RSD_RECORD rsd = {};
  rsd.count = 9;
  rsd.flags = 0x1234;
  EXPECT_EQ(def_put_object_names(tree, &rsd, &truncated), 3);
  EXPECT_EQ(rsd.count, 0) << "the count went with the first record";
  EXPECT_EQ(rsd.flags, 0) << "the flags went with the first record";
  ASSERT_EQ(io_close(1), 1);
  EXPECT_EQ(truncated, 0);
  std::vector<uint8_t> expected =
      cat({dfn_record(7, 1, 0, DFN_OBJECT, "BOXA"), dfn_record(0, 2, 0, DFN_OBJECT, "INNER"),
           dfn_record(0, 4, 0, DFN_OBJECT, "OKBUTTON"), rsd_record(9, 0x1234, 0, 1, 1, 0, "BOXA"),
           rsd_record(0, 0, 0, 2, 1, 0, "INNER"), rsd_record(0, 0, 0, 4, 1, 0, "OKBUTTON")});
  EXPECT_EQ(read_file(path), expected);
}

// The first record's count of 5 covers five of the six records, so "LATE" must not rename entry 0.
// Types 5 and 6 are taken as a string and an image: "OLDSTR" has index 1 among the strings and so
// lands on entry 3, after two trees and one string. Records for a tree the document lacks are
// skipped without failing the file.
TEST_F(DefFileTest, DfnReaderTakesOldTypesAndStopsAtItsCount) {
  std::vector<uint8_t> bytes =
      cat({dfn_record(5, 1, 0, 5, "OLDSTR"), dfn_record(0, 0, 0, 6, "OLDIMG"), dfn_record(0, 2, 1, 256, "OBJ2"),
           dfn_record(0, 1, 9, 256, "NOTREE9"), dfn_record(0, 7, 0, 3, "NOTREE"), dfn_record(0, 0, 0, 3, "LATE")});
  ASSERT_EQ(read(DFN, doc, bytes), 1);
  EXPECT_STREQ(entry_at(doc, 3)->name, "OLDSTR");
  EXPECT_EQ(entry_at(doc, 3)->kind, ENTRY_STRING);
  EXPECT_STREQ(entry_at(doc, 4)->name, "OLDIMG");
  EXPECT_STREQ(object(doc, 1, 2)->name, "OBJ2");
  EXPECT_STREQ(object(doc, 1, 1)->name, "") << "the objects of a missing tree are passed over";
  EXPECT_STREQ(entry_at(doc, 0)->name, "TREE001") << "records after the count are not read";
  EXPECT_TRUE(doc->out_flags & OUT_DFN);
  // A count beyond the records fails at the first missing record.
  EXPECT_EQ(read(DFN, doc, cat({dfn_record(60000, 0, 0, 3, "X")})), 0);
  EXPECT_EQ(read(DFN, doc, {1, 2, 3}), 0);
}

// The first record claims 9 records but only 5 follow, and the read still succeeds, because an
// entry record with a tree byte other than 0 ends the list before the count is checked against the
// data. "NEVER" lies after that mark and must not reach entry 0.
TEST_F(DefFileTest, RsdReaderEndsAtItsEndRecordsAndRefusesObjectsOfSets) {
  std::vector<uint8_t> bytes = cat({rsd_record(9, 0x0003, 0, 0, 0, 3, "DIAL"), rsd_record(0, 0, 0, 1, 1, 0, "OBJ1"),
                                    rsd_record(0, 0, 0, 1, 0, 5, "HELLO"), rsd_record(0, 0, 1, 0, 0, 3, "ENDMARK"),
                                    rsd_record(0, 0, 0, 0, 0, 3, "NEVER")});
  ASSERT_EQ(read(RSD, doc, bytes), 1);
  EXPECT_STREQ(entry_at(doc, 0)->name, "DIAL");
  EXPECT_STREQ(object(doc, 0, 1)->name, "OBJ1");
  EXPECT_STREQ(entry_at(doc, 3)->name, "HELLO");
  EXPECT_TRUE((doc->out_flags & (OUT_NRSC | OUT_DEF | 3)) == (OUT_NRSC | OUT_DEF | 3));

  host.clear();
  // Kind 8 is a set, which has no objects, so an object record after it makes the whole file bad.
  EXPECT_EQ(read(RSD, doc, cat({rsd_record(2, 0, 0, 0, 0, 8, "SET"), rsd_record(0, 0, 0, 1, 1, 0, "X")})), 0);
  EXPECT_EQ(host.count("host_msg_bad_definition_file"), 1);
  EXPECT_EQ(read(RSD, doc, cat({rsd_record(5, 0, 0, 0, 0, 3, "A")})), 0) << "count past the end";
}

TEST_F(DefFileTest, StoredCursorKindInADefFileNeedsTheShape) {
  // Both images are stored with kind 7. Entry 4 must stay a plain image, because the image itself
  // decides and not the kind in the file.
  ASSERT_EQ(read(RSD, doc, cat({rsd_record(2, 0, 0, 0, 0, 7, "NOTCURS"), rsd_record(0, 0, 0, 1, 0, 7, "CURSOR")})), 1);
  EXPECT_EQ(entry_at(doc, 4)->kind, ENTRY_IMAGE);
  EXPECT_EQ(entry_at(doc, 5)->kind, ENTRY_MOUSE);
}

// Writing and reading use different tables, and each is pinned by itself. BASIC, for example, is
// written as 0x20, while on reading 0x08 stands for BASIC and 0x20 sets nothing; GFA is written as
// 0 but read from 0x10. Sharing one table between the two directions would fail here.
TEST_F(DefFileTest, HrdSwitchTableIsKeptInBothDirections) {
  struct Case {
    uint32_t flag;
    uint8_t written;
  } write_cases[] = {{OUT_CHEADER, 0x01}, {OUT_PASCAL, 0x02},   {OUT_MODULA, 0x04},
                     {OUT_FORTRAN, 0x08}, {OUT_ASS, 0x10},      {OUT_BASIC, 0x20},
                     {OUT_VERBOSE, 0x40}, {OUT_CSOURCE2, 0x80}, {OUT_GFA, 0x00}};
  for (const Case &c : write_cases) {
    doc->out_flags = c.flag;
    std::vector<uint8_t> bytes = write(HRD, doc);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], c.written) << std::hex << c.flag;
  }
  struct ReadCase {
    uint8_t bit;
    uint32_t flag;
  } read_cases[] = {{0x01, OUT_CHEADER}, {0x02, OUT_PASCAL}, {0x04, OUT_MODULA},  {0x08, OUT_BASIC},
                    {0x10, OUT_GFA},     {0x20, 0},          {0x40, OUT_VERBOSE}, {0x80, OUT_CSOURCE2}};
  for (const ReadCase &c : read_cases) {
    doc->out_flags = 0;
    // A header followed at once by an end record is a complete file without names, so the flags
    // seen afterwards come from the header alone.
    ASSERT_EQ(read(HRD, doc, cat({hrd_header(c.bit, 1), hrd_record(6, 0, 0, "")})), 1);
    EXPECT_EQ(doc->out_flags, OUT_HRD | c.flag) << std::hex << int(c.bit);
  }
}

TEST_F(DefFileTest, HrdCaseModeAndTheNameRules) {
  // Mode 0 is a first letter in upper case with the rest in lower case, mode 1 is all upper case
  // and mode 2 all lower case. Each row is written, checked in byte 5 of the header and read back
  // into a new document.
  struct Case {
    int first_upper, first_lower, other_upper, other_lower;
    uint8_t mode;
  } cases[] = {{1, 0, 0, 1, 0}, {0, 1, 0, 1, 2}, {1, 0, 1, 0, 1}};
  for (const Case &c : cases) {
    doc->rule_first.upper = static_cast<uint16_t>(c.first_upper);
    doc->rule_first.lower = static_cast<uint16_t>(c.first_lower);
    doc->rule_other.upper = static_cast<uint16_t>(c.other_upper);
    doc->rule_other.lower = static_cast<uint16_t>(c.other_lower);
    std::vector<uint8_t> bytes = write(HRD, doc);
    EXPECT_EQ(bytes[5], c.mode);
    RSC_DOC *back = sample_doc();
    ASSERT_EQ(read(HRD, back, bytes), 1);
    EXPECT_EQ(back->rule_first.upper, c.first_upper) << int(c.mode);
    EXPECT_EQ(back->rule_first.lower, c.first_lower);
    EXPECT_EQ(back->rule_other.upper, c.other_upper);
    EXPECT_EQ(back->rule_other.lower, c.other_lower);
    doc_free(back, 1);
  }
}

// A file that is not of the reader's format, or a damaged one (garbage, a flipped bit, records
// that fail the format's checks), is reported and leaves the search open, so that the loader
// goes on with the next definition file; the document takes nothing from it: no name, no
// output bit, no rule.
TEST_F(DefFileTest, FilesNotOfTheirFormatOrDamagedAreReportedAndGiveNothing) {
  // Bytes of no format, the same in every run.
  auto garbage = [](size_t n, uint32_t seed) {
    std::vector<uint8_t> b(n);
    for (uint8_t &byte : b) {
      // Unsigned arithmetic wraps at 32 bits, so the sequence is the same on every platform. The
      // byte is taken from bits 16 to 23 because the lowest bits of such a generator repeat after
      // a few steps.
      seed = seed * 1103515245u + 12345u;
      byte = static_cast<uint8_t>(seed >> 16);
    }
    return b;
  };
  RSC_DOC *named = sample_doc();
  name_sample(named);
  std::vector<uint8_t> flipped_def = write(RSD, named);
  // Skips the first record (16 bytes) and the 8 bytes before the name in the second. The flip
  // turns the "O" of "BOXA", 0x4F, into 0xCF, which is outside ASCII.
  flipped_def[16 + 8 + 1] ^= 0x80;  // the first object's name, its second letter
  std::vector<uint8_t> flipped_dfn = write(DFN, named);
  // The "B" of "BOXA", 0x42, becomes 0x02, a control character.
  flipped_dfn[14 + 6] ^= 0x40;  // the first object's name
  std::vector<uint8_t> flipped_hrd = write(HRD, named);
  flipped_hrd[8 + 6 + 2] ^= 0x80;  // "MAINDIAL", its third letter
  doc_free(named, 1);
  // Many rows begin with a correct record for "DIAL" and go wrong only later. A reader that
  // applied records as it went would already have renamed entry 0, so these rows demand that the
  // whole file is checked before anything is taken over. The flags 3, the switches 0xFF and the
  // mode 2 are there so that a header applied too early would show as well.
  struct Case {
    Format format;
    std::vector<uint8_t> bytes;
    const char *what;
  } cases[] = {
      {HRD, cat({hrd_header(0, 1, 2), hrd_record(0, 0, 0, "X")}), "an HRD file of version 2"},
      {HRD, {0, 1, 0}, "a short HRD header"},
      {HRD, {}, "an empty HRD file"},
      {DFN, std::vector<uint8_t>(13, 0), "a DFN file shorter than a record"},
      {RSD, std::vector<uint8_t>(15, 0), "an RSD file shorter than a record"},
      {DFN, garbage(3000, 1), "a DFN file of garbage"},
      {RSD, garbage(3000, 2), "an RSD file of garbage"},
      {HRD, cat({hrd_header(0, 1), garbage(3000, 3)}), "an HRD header and garbage"},
      {RSD, flipped_def, "a DEF file with a flipped bit"},
      {DFN, flipped_dfn, "a DFN file with a flipped bit"},
      {HRD, flipped_hrd, "an HRD file with a flipped bit"},
      {DFN, cat({dfn_record(2, 0, 0, 3, "DIAL"), dfn_record(0, 1, 0, 256, "OB\x01J")}), "a control character"},
      {RSD, cat({rsd_record(2, 3, 0, 0, 0, 3, "DIAL"), rsd_record(0, 0, 0, 1, 1, 0, "B\xC1SIC")}),
       "an 8-bit character"},
      {HRD, cat({hrd_header(0xFF, 2), hrd_record(0, 0, 0, "DIAL"), hrd_record(5, 0, 1, "TWO WORDS")}), "a blank"},
      {DFN, cat({dfn_record(2, 0, 0, 3, "DIAL"), dfn_record(0, 9, 1, 256, "OBJ9")}), "a DFN object past its tree"},
      {RSD, cat({rsd_record(2, 3, 0, 0, 0, 3, "DIAL"), rsd_record(0, 0, 0, 5, 1, 0, "OBJ5")}),
       "an RSD object past its tree"},
      {HRD, cat({hrd_header(0xFF, 2), hrd_record(0, 0, 0, "DIAL"), hrd_record(5, 0, 5, "OBJ5")}),
       "an HRD object past its tree"},
      {DFN, cat({dfn_record(2, 0, 0, 3, "DIAL"), dfn_record(0, 0, 0, 77, "X")}), "an unknown DFN type"},
      {RSD, cat({rsd_record(2, 3, 0, 0, 0, 3, "DIAL"), rsd_record(0, 0, 0, 0, 0, 12, "X")}), "an RSD kind above 9"},
      {DFN, cat({dfn_record(3, 0, 0, 3, "DIAL"), dfn_record(0, 1, 0, 256, "A")}), "a DFN count past the records"},
      {RSD, cat({rsd_record(3, 3, 0, 0, 0, 3, "DIAL"), rsd_record(0, 0, 0, 1, 1, 0, "A")}),
       "an RSD count past the records"},
  };
  // One document serves all cases, so these values, taken before the loop, must still hold after
  // each one.
  const uint32_t flags = doc->out_flags;
  const NAME_RULE first_rule = doc->rule_first;
  const int16_t name_length = doc->name_length;
  for (const Case &c : cases) {
    host.clear();
    int found = 0;
    EXPECT_EQ(read(c.format, doc, c.bytes, &found), 0) << c.what;
    EXPECT_EQ(found, 0) << c.what;
    // One report in total and one of the expected kind together mean that nothing else was
    // reported, such as a cut name from a file that is refused anyway.
    EXPECT_EQ(reports(host).size(), 1u) << c.what << "\n" << host.log();
    EXPECT_EQ(host.count("host_msg_bad_definition_file"), 1) << c.what;
    EXPECT_STREQ(entry_at(doc, 0)->name, "TREE001") << c.what;
    EXPECT_STREQ(object(doc, 0, 1)->name, "") << c.what;
    EXPECT_EQ(doc->out_flags, flags) << c.what;
    EXPECT_EQ(doc->rule_first.upper, first_rule.upper) << c.what;
    EXPECT_EQ(doc->name_length, name_length) << c.what;
    EXPECT_EQ(io_file(), nullptr) << c.what;
  }
}

// An object record belongs to the entry record before it: "BEFORE" has none and "IGNORED" follows
// a string, so both are passed over, as is the unknown type 9. Indexes count within a group, so
// type 4 with index 1 is the second image, entry 5. The 100-letter name is cut to 16 but must be
// skipped in full, or the following records would be read from the wrong place. "AFTEREND" comes
// after the end record and leaves entry 1 as it was.
TEST_F(DefFileTest, HrdRecordsNameEntriesObjectsAndCursors) {
  std::string long_name(100, 'L');
  std::vector<uint8_t> bytes =
      cat({hrd_header(0, 1), hrd_record(5, 0, 1, "BEFORE"),  // no entry record yet
           hrd_record(0, 0, 0, long_name), hrd_record(5, 0, 2, "INNER"), hrd_record(4, 1, 0, "PTR"),
           hrd_record(3, 0, 0, "TEXT"), hrd_record(5, 0, 0, "IGNORED"), hrd_record(9, 0, 0, "UNKNOWN"),
           hrd_record(6, 0, 0, ""), hrd_record(0, 1, 0, "AFTEREND")});
  ASSERT_EQ(read(HRD, doc, bytes), 1) << host.log();
  EXPECT_EQ(std::string(entry_at(doc, 0)->name), std::string(16, 'L'));
  EXPECT_STREQ(object(doc, 0, 1)->name, "");
  EXPECT_STREQ(object(doc, 0, 2)->name, "INNER");
  EXPECT_EQ(entry_at(doc, 5)->kind, ENTRY_MOUSE);
  EXPECT_STREQ(entry_at(doc, 5)->name, "PTR");
  EXPECT_STREQ(entry_at(doc, 2)->name, "TEXT");
  EXPECT_STREQ(entry_at(doc, 1)->name, "TREE002");
  EXPECT_EQ(host.calls_of("host_msg_names_truncated"), std::vector<std::string>{"host_msg_names_truncated(16)"});
}

TEST_F(DefFileTest, HrdRecordsCutShortOrOddAreRefused) {
  EXPECT_EQ(read(HRD, doc, cat({hrd_header(0, 1), hrd_record(0, 0, 3, "OBJWORD")})), 0)
      << "an entry record with an object number";
  // A record whose name runs on for 100000 bytes to the end of the file without a zero; the reader
  // must give up there.
  std::vector<uint8_t> unended = cat({hrd_header(0, 1), {0, 0, 0, 0, 0, 0}});
  unended.insert(unended.end(), 100000, 'x');
  EXPECT_EQ(read(HRD, doc, unended), 0) << "a name that never ends";
  EXPECT_EQ(read(HRD, doc, cat({hrd_header(0, 1), {0, 0, 0}})), 0);
  EXPECT_EQ(read(HRD, doc, cat({hrd_header(0, 1), hrd_record(1, 1, 0, "MENU")})), 1)
      << "the end of the file between records ends the reading";
}

// When a CRC is embedded, the last string carries it and gets a fixed name in the file in place of
// its own. The name has 9 characters, so only HRD holds it whole. In the document read back the
// string's text is just "crc", which shows that the name comes from the record and not from the
// text.
TEST_F(DefFileTest, CrcStringRecordsOfEveryFormat) {
  doc->layout.embed_rsm_crc = 1;
  doc_add_entry(doc, ENTRY_STRING, "STR003", str_dup("& RSM-crc >1234< crc-MSR $"), 1, 0);
  struct Case {
    Format format;
    const char *name;
  } cases[] = {{HRD, "_RSM_CRC_"}, {DFN, "_RSM_CRC"}, {RSD, "_RSM_CRC"}};
  for (const Case &c : cases) {
    std::vector<uint8_t> bytes = write(c.format, doc, 3);
    RSC_DOC *back = sample_doc();
    doc_add_entry(back, ENTRY_STRING, "STR003", str_dup("crc"), 1, 0);
    ASSERT_EQ(read(c.format, back, bytes), 1);
    EXPECT_STREQ(entry_at(back, 4)->name, c.name) << formats[c.format].ext;
    doc_free(back, 1);
  }
}

TEST_F(DefFileTest, UnopenableFilesLeaveFoundAlone) {
  std::string path = temp_path("none.def");
  int found = 0;
  EXPECT_EQ(hrd_read(doc, path.c_str(), &found), 0);
  EXPECT_EQ(dfn_read(doc, path.c_str(), &found), 0);
  EXPECT_EQ(rsd_read(doc, path.c_str(), &found), 0);
  EXPECT_EQ(found, 0);
}

TEST_F(DefFileTest, EveryCutShortWrittenFileIsReadWithoutHarm) {
  name_sample(doc);
  for (const FormatRow &row : formats) {
    std::vector<uint8_t> whole = write(row.format, doc);
    // Tries each length from the empty file up to one byte short of the whole. The target is new
    // each time, since a cut that can still be read leaves names behind.
    for (size_t n = 0; n < whole.size(); n++) {
      RSC_DOC *target = sample_doc();
      int found = 0;
      host.clear();
      int ok =
          read(row.format, target, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(n)), &found);
      // A file cut within a record, or before the records its count holds, is refused whole
      // and reported; one cut between whole records (HRD) is read as far as it goes.
      EXPECT_EQ(found, ok) << row.ext << " cut at " << n;
      if (!ok) {
        EXPECT_EQ(host.count("host_msg_bad_definition_file"), 1) << row.ext << " cut at " << n;
        EXPECT_STREQ(entry_at(target, 0)->name, "TREE001") << row.ext << " cut at " << n;
      }
      doc_free(target, 1);
    }
  }
}

// The corpus: definition files of other editors beside real RSC files.
namespace {

// Says which name is meant in the way the files do, by a position within a group and not within
// the whole document. It is the map key, so a later record for the same place replaces the earlier
// one.
struct NameRef {
  int group;   // kind group: trees, strings, images, "more" sets, "user" sets
  int entry;   // index within the group
  int object;  // -1 for an entry name
};
// Compares group, then entry, then object. An entry's own name, with object -1, sorts before the
// names of its objects.
bool operator<(const NameRef &a, const NameRef &b) {
  return std::tie(a.group, a.entry, a.object) < std::tie(b.group, b.entry, b.object);
}

// Kinds of one group share one numbering: a string of kind 4 and one of kind 5 count on from each
// other, and so do images and cursors.
int group_of(int kind) { return kind <= 3 ? 0 : kind <= 5 ? 1 : kind <= 7 ? 2 : kind == 8 ? 3 : 4; }

// Stops at the first zero, after `size` characters or at the end of the data, so a full field
// without a terminator and a truncated file are both read within bounds.
std::string fixed_name(const std::vector<uint8_t> &b, size_t at, size_t size) {
  std::string n;
  for (size_t i = 0; i < size && at + i < b.size() && b[at + i]; i++) n += static_cast<char>(b[at + i]);
  return n;
}

// What a definition file names, decoded here on its own terms (the last record for a name wins).
std::map<NameRef, std::string> names_in(const std::string &path) {
  std::map<NameRef, std::string> names;
  std::vector<unsigned char> b;
  corpus_read_file(path, b);
  std::string ext = path.substr(path.size() - 3);
  std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
  if (ext == "def" || ext == "rsd") {
    int count = b.size() >= 2 ? b[0] << 8 | b[1] : 0;
    int kind = -1;
    // Goes on only while a whole record still lies within the data, however large the count is.
    for (int n = 0; n < count && (n + 1) * 16 <= static_cast<int>(b.size()); n++) {
      size_t r = static_cast<size_t>(n) * 16;
      if (b[r + 6] == 0) {
        // An entry record with a tree byte other than 0 is an end mark, just as in the reader's
        // own test above.
        if (b[r + 4]) break;
        kind = b[r + 7];
        names[{group_of(kind), b[r + 5], -1}] = fixed_name(b, r + 8, 8);
      } else if (b[r + 6] == 1) {
        if (b[r + 7]) break;
        // Here byte 4 is the tree and byte 5 the object. The record counts only if the last entry
        // seen was a tree; `kind` starts at -1, so objects before the first entry are dropped.
        if (kind >= 0 && kind <= 3) names[{0, b[r + 4], b[r + 5]}] = fixed_name(b, r + 8, 8);
      }
    }
  } else if (ext == "dfn") {
    int count = b.size() >= 2 ? b[0] | b[1] << 8 : 0;
    for (int n = 0; n < count && (n + 1) * 14 <= static_cast<int>(b.size()); n++) {
      size_t r = static_cast<size_t>(n) * 14;
      // Type 256 marks an object, with its number in byte 2 and its tree in byte 3. Other types
      // use byte 2 as the index within their group, and a type not listed adds no name.
      int type = b[r + 4] | b[r + 5] << 8;
      std::string name = fixed_name(b, r + 6, 8);
      if (type == 256)
        names[{0, b[r + 3], b[r + 2]}] = name;
      else if (type <= 3)
        names[{0, b[r + 2], -1}] = name;
      else if (type == 4 || type == 5 || type == 257)
        names[{1, b[r + 2], -1}] = name;
      else if (type == 6 || type == 258)
        names[{2, b[r + 2], -1}] = name;
    }
  } else if (ext == "hrd") {
    size_t r = 8;
    int kind = -1;
    // Turns the HRD record types 0 to 4 into document kinds. Type 0, for instance, gives kind 3
    // and type 4 gives kind 6, an image.
    const int kinds[] = {3, 2, 4, 5, 6};
    while (r + 6 <= b.size() && b[r] != 6) {
      int type = b[r];
      int index = b[r + 2] << 8 | b[r + 3];
      int object = b[r + 4] << 8 | b[r + 5];
      std::string name = fixed_name(b, r + 6, 16);
      // The name kept is cut to 16 characters, but the step to the next record has to cover the
      // full one: a name of 100 letters moves `r` on by 6 + 100 + 1 = 107.
      size_t end = r + 6;
      while (end < b.size() && b[end]) end++;
      r = end + 1;
      if (type <= 4) {
        kind = kinds[type];
        names[{group_of(kind), index, -1}] = name;
      } else if (type == 5 && kind >= 0 && kind <= 3) {
        names[{0, index, object}] = name;
      }
    }
  }
  return names;
}

RSC_ENTRY *group_entry(RSC_DOC *doc, int group, int index) {
  // `doc->ring` is the list head and not an entry, so coming back to it ends the walk. `index` is
  // lowered only for entries of the right group, because `&&` skips the decrement for the others.
  // A group with too few entries gives null.
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (group_of(e->kind) == group && index-- == 0) return e;
  return nullptr;
}

// The RSC file of a definition file, and the reader bit of the definition file.
struct CorpusPair {
  std::string rsc;
  std::string def;
  uint32_t bit;
};

std::vector<CorpusPair> corpus_pairs() {
  std::vector<CorpusPair> pairs;
  struct Ext {
    const char *ext;
    uint32_t bit;
  } exts[] = {{"def", OUT_DEF}, {"dfn", OUT_DFN}, {"hrd", OUT_HRD}};
  for (const Ext &x : exts)
    for (const std::string &def : corpus_files(x.ext)) {
      std::string rsc = def.substr(0, def.size() - 3) + "rsc";
      std::vector<unsigned char> probe;
      // Keeps a definition file only when an RSC file of the same name can be read, since the
      // names need a document to be loaded into.
      if (corpus_read_file(rsc, probe)) pairs.push_back({rsc, def, x.bit});
    }
  return pairs;
}

// Every name of the file must be where it says; returns the differences.
std::string compare_names(RSC_DOC *doc, const std::map<NameRef, std::string> &names) {
  std::string diff;
  // Goes through the names of the file only, so a name the document has beyond those is not
  // counted as a difference. A missing entry, tree or object leaves `have` null and is listed as
  // missing.
  for (const auto &[ref, name] : names) {
    RSC_ENTRY *e = group_entry(doc, ref.group, ref.entry);
    const char *have = nullptr;
    if (e && ref.object < 0) {
      have = e->name;
    } else if (e && e->kind <= 3 && e->data.tree) {
      OBJ_NODE *node = obj_find_by_index(e->data.tree, ref.object);
      if (node) have = node->name;
    }
    if (!have || name != have)
      diff += "group " + std::to_string(ref.group) + " entry " + std::to_string(ref.entry) + " object " +
              std::to_string(ref.object) + ": file '" + name + "', loaded '" + (have ? have : "(missing)") + "'\n";
  }
  return diff;
}

}  // namespace

TEST(DefFileCorpus, EveryNameOfEveryDefinitionFileLoads) {
  std::vector<CorpusPair> pairs = corpus_pairs();
  // The exact number guards the loop below, which would pass without checking anything if the
  // corpus were not found. It has to change whenever pairs are added or removed.
  ASSERT_EQ(pairs.size(), 52u) << "definition files beside their RSC files";
  for (const CorpusPair &pair : pairs) {
    RecordingHost host;
    host.log_notifications = false;
    host.answer("host_ask_name_rules", 0);
    RSC_DOC *doc = doc_new(pair.rsc.c_str(), "corpus");
    ASSERT_EQ(rsc_load(doc, pair.rsc.c_str(), pair.bit), 1) << pair.rsc << "\n" << host.log();
    EXPECT_TRUE(doc->out_flags & pair.bit) << pair.def;
    std::map<NameRef, std::string> names = names_in(pair.def);
    // An empty list would make the comparison that follows succeed for nothing.
    EXPECT_FALSE(names.empty()) << pair.def;
    EXPECT_EQ(compare_names(doc, names), "") << pair.def;
    EXPECT_FALSE(host.called("host_msg_bad_definition_file")) << pair.def << host.log();
    doc_free(doc, 1);
  }
}

namespace {

// Every entry and object name of a document, cut to `size` characters.
std::vector<std::string> all_names(RSC_DOC *doc, size_t size) {
  std::vector<std::string> names;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    // Gives lines such as "3:MAINDIAL" for an entry and "  4:OKBUTTON" for an object, in document
    // order. The walk over a tree's objects ends at the first number that is not found.
    names.push_back(std::to_string(e->kind) + ":" + std::string(e->name).substr(0, size));
    if (e->kind <= 3 && e->data.tree)
      for (int i = 0; OBJ_NODE *node = obj_find_by_index(e->data.tree, i); i++)
        names.push_back("  " + std::to_string(i) + ":" + std::string(node->name).substr(0, size));
  }
  return names;
}

}  // namespace

TEST(DefFileCorpus, NamesWrittenInEveryFormatReadBack) {
  struct Out {
    const char *ext;
    uint32_t bit;
    size_t size;
    bool kinds;  // the format keeps every kind the corpus files have
  } outs[] = {{"vnf", OUT_VNF, 32, true},
              {"rsm", OUT_RSM, 32, false},
              {"hrd", OUT_HRD, 16, false},
              {"dfn", OUT_DFN, 8, false},
              {"def", OUT_DEF, 8, true}};
  for (const CorpusPair &pair : corpus_pairs()) {
    RecordingHost host;
    host.log_notifications = false;
    host.answer("host_ask_name_rules", 0);
    RSC_DOC *doc = doc_new(pair.rsc.c_str(), "corpus");
    ASSERT_EQ(rsc_load(doc, pair.rsc.c_str(), pair.bit), 1) << pair.rsc;
    std::vector<unsigned char> rsc;
    ASSERT_TRUE(corpus_read_file(pair.rsc, rsc));
    // The writers need the number of trees, strings and images. The two groups of sets are not
    // counted, nor is a tree entry without a tree.
    long counts[3] = {0, 0, 0};
    for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
      if (group_of(e->kind) < 3 && (e->kind > 3 || e->data.tree)) counts[group_of(e->kind)]++;
    for (const Out &out : outs) {
      // The RSC copy and the definition file share one base name, since the loader is given only
      // the path of the RSC file and the bit of the wanted format.
      std::string base = temp_path("copy");
      std::string rsc_copy = base + ".rsc";
      std::string def = base + "." + out.ext;
      ASSERT_TRUE(write_file(rsc_copy, std::vector<uint8_t>(rsc.begin(), rsc.end())));
      int ok = 0;
      // `vnf_write` takes a path and opens its own file; the other four write to the file that
      // must be opened beforehand.
      if (out.bit == OUT_VNF) {
        ok = vnf_write(doc, counts[1], def.c_str());
      } else {
        ASSERT_EQ(io_open(def.c_str(), "wb"), 1);
        if (out.bit == OUT_RSM) ok = rsm_write_names(doc, counts[0], counts[1], counts[2]);
        if (out.bit == OUT_HRD) ok = hrd_write_names(doc, counts[1]);
        if (out.bit == OUT_DFN) ok = dfn_write_names(doc, counts[1]);
        if (out.bit == OUT_DEF) ok = def_write_names(doc, counts[1], 0);
      }
      ASSERT_EQ(ok, 1) << pair.rsc << " " << out.ext << host.log();
      RSC_DOC *back = doc_new(rsc_copy.c_str(), "copy");
      host.clear();
      host.answer("host_ask_name_rules", 0);
      ASSERT_EQ(rsc_load(back, rsc_copy.c_str(), out.bit), 1) << pair.rsc << " " << out.ext;
      EXPECT_TRUE(back->out_flags & out.bit) << out.ext;
      std::vector<std::string> want = all_names(doc, out.size);
      std::vector<std::string> got = all_names(back, out.size);
      // Cuts each line from its colon on where the format cannot keep every kind, so "3:MAINDIAL"
      // becomes ":MAINDIAL". Object numbers go too, but the order of the lines still shows a name
      // that landed in the wrong place.
      if (!out.kinds) {
        for (std::string &s : want) s = s.substr(s.find(':'));
        for (std::string &s : got) s = s.substr(s.find(':'));
      }
      EXPECT_EQ(got, want) << pair.rsc << " written as " << out.ext;
      EXPECT_FALSE(host.called("host_msg_crc_mismatch")) << out.ext << host.log();
      EXPECT_FALSE(host.called("host_msg_bad_definition_file")) << out.ext << host.log();
      doc_free(back, 1);
    }
    doc_free(doc, 1);
  }
}
