// Definition files written by the output driver: what the DFN, HRD and RSM files of a save
// hold (records per entry and object, cut names, the check-string record, the end record),
// the DFN records whose numbers do not fit their byte, and the RSC checksum of the RSM file.
#include <gtest/gtest.h>

#include "common/rsc_fixture.h"
#include "output/driver.h"
#include "output/output_fixture.h"
#include "resource/doc_lists.h"
#include "resource/rsc_read.h"

using namespace output_fixture;
using names_fixture::entry_at;
using names_fixture::object;

namespace {

struct DefFileTest : ::testing::Test {
  RecordingHost host;
  TempDir scratch{"varn-out-deffiles-"};
  std::string dir = scratch.path();
  RSC_DOC *doc = nullptr;
  std::string warnings;

  void SetUp() override {
    host.log_notifications = false;
    out_ext_defaults();
    out_settings = OUT_SETTINGS{};
    doc = named_doc(dir + "/demo.rsc");
  }
  void TearDown() override { doc_free(doc, 1); }
  std::vector<uint8_t> save(uint32_t flags, const char *ext) {
    doc->out_flags = OUT_RSC | flags;
    testing::internal::CaptureStdout();
    int ok = out_save_all(doc, (dir + "/demo.rsc").c_str());
    warnings = testing::internal::GetCapturedStdout();
    for (const std::string &call : host.calls_of("host_msg_warning")) warnings += call + "\n";
    EXPECT_EQ(ok, 1) << host.log();
    return read_file(dir + "/demo." + ext);
  }
};

// The DFN records of a file (14 bytes each, before the two closing zero bytes).
struct DfnRecord {
  unsigned count, index, tree, type, flag;
  std::string name;
};
std::vector<DfnRecord> dfn_records(const std::vector<uint8_t> &b) {
  std::vector<DfnRecord> out;
  for (size_t at = 0; at + 14 <= b.size(); at += 14) {
    DfnRecord r{static_cast<unsigned>(b[at] | b[at + 1] << 8),
                b[at + 2],
                b[at + 3],
                b[at + 4],
                b[at + 5],
                std::string(reinterpret_cast<const char *>(&b[at + 6]), 8)};
    r.name.resize(strnlen(r.name.c_str(), 8));
    out.push_back(r);
  }
  return out;
}

struct HrdRecord {
  unsigned type, index, object;
  std::string name;
};
std::vector<HrdRecord> hrd_records(const std::vector<uint8_t> &b) {
  std::vector<HrdRecord> out;
  for (size_t at = 8; at + 7 <= b.size();) {
    HrdRecord r{b[at], static_cast<unsigned>(b[at + 2] << 8 | b[at + 3]),
                static_cast<unsigned>(b[at + 4] << 8 | b[at + 5]), ""};
    at += 6;
    while (at < b.size() && b[at]) r.name += static_cast<char>(b[at++]);
    at++;
    out.push_back(r);
  }
  return out;
}

}  // namespace

TEST_F(DefFileTest, DfnHasARecordPerEntryAndNamedObject) {
  entry_at(doc, 3)->name[0] = 0;  // the free string keeps its record, with an empty name
  str_lcopy(entry_at(doc, 0)->name, ENTRY_NAME_SIZE, "EIGHTCHR");
  str_lcopy(object(doc, 0, 4)->name, OBJ_NAME_SIZE, "NINECHARS");
  std::vector<uint8_t> bytes = save(OUT_DFN, "dfn");
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[bytes.size() - 1], 0);
  EXPECT_EQ(bytes[bytes.size() - 2], 0);
  ASSERT_EQ((bytes.size() - 2) % 14, 0u);
  std::vector<DfnRecord> r = dfn_records(bytes);
  ASSERT_EQ(r.size(), 10u);
  EXPECT_EQ(r[0].count, 10u) << "the count word counts the records written";
  EXPECT_EQ(r[0].name, "EIGHTCHR");
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(&bytes[6]), 8), "EIGHTCHR") << "no NUL";
  EXPECT_EQ(r[0].type * 256 + r[0].flag, 3u * 256);
  EXPECT_EQ(r[3].name, "NINECHAR");
  EXPECT_EQ(r[3].tree, 0u);
  EXPECT_EQ(r[3].index, 4u);
  EXPECT_EQ(r[3].flag, 1u);
  EXPECT_EQ(host.calls_of("host_note_name_truncated"),
            (std::vector<std::string>{"host_note_name_truncated(NINECHARS)"}));
  EXPECT_EQ(host.calls_of("host_msg_names_truncated"), (std::vector<std::string>{"host_msg_names_truncated(8)"}));
  const DfnRecord &string = r[7];
  EXPECT_EQ(string.name, "");
  EXPECT_EQ(string.type, 1u);
  EXPECT_EQ(string.flag, 1u);
}

TEST_F(DefFileTest, DfnLeavesOutRecordsWhoseNumbersDoNotFitAByte) {
  doc_remove_all_entries(doc);
  for (int i = 0; i < 260; i++) doc_add_entry(doc, ENTRY_STRING, ("S" + std::to_string(i)).c_str(), str_dup("x"), 1, 0);
  std::vector<uint8_t> bytes = save(OUT_DFN, "dfn");
  std::vector<DfnRecord> r = dfn_records(bytes);
  ASSERT_EQ(r.size(), 256u);
  EXPECT_EQ(r[0].count, 256u);
  EXPECT_EQ(r.back().name, "S255");
  EXPECT_NE(warnings.find("4 name record(s) left out"), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find("left out", warnings.find("left out") + 1), std::string::npos) << "reported once";
}

TEST_F(DefFileTest, DfnAndHrdCarryTheCheckStringRecord) {
  doc->layout.embed_rsm_crc = 1;
  std::vector<DfnRecord> d = dfn_records(save(OUT_DFN, "dfn"));
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.back().name, "_RSM_CRC");
  EXPECT_EQ(d.back().index, 2u);
  std::vector<HrdRecord> h = hrd_records(save(OUT_HRD, "hrd"));
  ASSERT_GE(h.size(), 2u);
  EXPECT_EQ(h[h.size() - 2].type, 3u);
  EXPECT_EQ(h[h.size() - 2].index, 2u);
  EXPECT_EQ(h[h.size() - 2].name, "_RSM_CRC_");
  EXPECT_EQ(h.back().type, 6u);
  EXPECT_EQ(h.back().name, "");
}

TEST_F(DefFileTest, HrdHeaderAndRecordTypes) {
  doc->rule_first.upper = 1;
  doc->rule_other.lower = 1;
  doc_add_entry(doc, ENTRY_BGH_MORE, "MORE", help_new(ENTRY_BGH_MORE, 0), 1, 0);
  std::vector<uint8_t> bytes = save(OUT_HRD | OUT_CHEADER | OUT_FORTRAN | OUT_CSOURCE2, "hrd");
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 1);
  EXPECT_EQ(bytes[2] << 8 | bytes[3], 0x01 | 0x08 | 0x80);
  EXPECT_EQ(bytes[5], 0) << "first letter upper case, the others lower case";
  std::vector<HrdRecord> h = hrd_records(bytes);
  std::vector<unsigned> types;
  for (const HrdRecord &r : h) types.push_back(r.type);
  // dialog and its 3 named objects, tree and its object, alert, string, image, cursor,
  // the BubbleGEM set, the end.
  EXPECT_EQ(types, (std::vector<unsigned>{0, 5, 5, 5, 0, 5, 2, 3, 4, 4, 0, 6}));
  EXPECT_EQ(h[2].index, 0u);
  EXPECT_EQ(h[2].object, 2u);
}

TEST_F(DefFileTest, TreeWithoutObjectsGetsNoRsmLineButItsDfnAndHrdRecords) {
  RSC_ENTRY *e = doc_add_entry(doc, ENTRY_DIALOG, "EMPTY", nullptr, 1, 0);
  ASSERT_NE(e, nullptr);
  std::string rsm;
  {
    std::vector<uint8_t> b = save(OUT_RSM, "rsm");
    rsm.assign(b.begin(), b.end());
  }
  EXPECT_EQ(rsm.find("EMPTY"), std::string::npos) << rsm;
  EXPECT_NE(rsm.find("MAINDIAL"), std::string::npos) << rsm;
  bool in_dfn = false, in_hrd = false;
  for (const DfnRecord &r : dfn_records(save(OUT_DFN, "dfn"))) in_dfn |= r.name == "EMPTY";
  for (const HrdRecord &r : hrd_records(save(OUT_HRD, "hrd"))) in_hrd |= r.name == "EMPTY";
  EXPECT_TRUE(in_dfn);
  EXPECT_TRUE(in_hrd);
}

TEST_F(DefFileTest, RsmCarriesTheChecksumOfTheRscFile) {
  std::vector<uint8_t> b = save(OUT_RSM, "rsm");
  std::string rsm(b.begin(), b.end());
  std::vector<uint8_t> rsc = read_file(dir + "/demo.rsc");
  uint16_t sum = rsc_checksum(rsc.data(), static_cast<long>(rsc.size()));
  EXPECT_NE(rsm.find("#c " + std::to_string(static_cast<int16_t>(sum)) + "@\r\n"), std::string::npos)
      << rsm << " checksum " << sum;
  EXPECT_EQ(rsm.rfind("VorozivoRerira v3.65 (VARN 2.14)\r\n", 0), 0u) << rsm;
}

// A tree without objects is not in the RSC file: the trees after it keep the numbers of the
// file in every definition file and in the include, and their names come back on them.
TEST_F(DefFileTest, TreeWithoutObjectsShiftsNoNumberOfALaterTree) {
  struct Format {
    uint32_t bit;
    const char *ext;
  } formats[] = {{OUT_VNF, "vnf"}, {OUT_RSM, "rsm"},  {OUT_DFN, "dfn"},
                 {OUT_HRD, "hrd"}, {OUT_NRSC, "rsd"}, {OUT_DEF, "def"}};
  for (const Format &f : formats) {
    // Each format in a fresh folder of its own.
    doc_free(doc, 1);
    TempDir fresh("varn-out-deffiles-");
    dir = fresh.path();
    doc = doc_new((dir + "/demo.rsc").c_str(), "demo");
    str_lcopy(doc->title, DOC_TITLE_SIZE, "demo.rsc");
    ASSERT_NE(doc_add_entry(doc, ENTRY_DIALOG, "EMPTY", nullptr, 1, 0), nullptr);
    ASSERT_NE(doc_add_entry(doc, ENTRY_DIALOG, "FULL", names_fixture::make_tree(1), 1, 0), nullptr);
    str_lcopy(object(doc, 1, 1)->name, OBJ_NAME_SIZE, "CHILD");
    doc_set_names_modified(doc, 1);
    host.clear();
    save(f.bit | OUT_CHEADER, f.ext);
    std::string h = read_text(dir + "/demo.h");
    EXPECT_EQ(fx_defined_number(h, "FULL"), 0) << f.ext << "\n" << h;
    EXPECT_EQ(fx_defined_number(h, "EMPTY"), 1)
        << f.ext << ": a tree without objects takes the number after the last tree\n"
        << h;

    RSC_DOC *back = doc_new((dir + "/demo.rsc").c_str(), "back");
    host.clear();
    host.answer("host_ask_name_rules", 0);
    ASSERT_EQ(rsc_load(back, (dir + "/demo.rsc").c_str(), f.bit), 1) << f.ext << host.log();
    ASSERT_EQ(names_fixture::entry_count(back), 1) << f.ext;
    EXPECT_STREQ(entry_at(back, 0)->name, "FULL") << f.ext << "\n" << host.log();
    ASSERT_NE(object(back, 0, 1), nullptr) << f.ext;
    EXPECT_STREQ(object(back, 0, 1)->name, "CHILD") << f.ext;
    EXPECT_FALSE(host.called("host_msg_tree_missing")) << f.ext << "\n" << host.log();
    doc_free(back, 1);
  }
}

// A file that stores its objects out of depth-first order and is not written again: the next
// load of that untouched file matches every definition file to the file's own rows, so each
// object gets back the name (comment, help text) it had, an object the file does not hold
// names none of its objects, and the include numbers the names as that load does. Written
// again, the file has the depth-first numbers, and so have the definition files.
TEST_F(DefFileTest, DefinitionFilesOfARenumberedFileFitTheFileOnDisk) {
  struct Format {
    uint32_t bit;
    const char *ext;
    bool comments, help;  // what the format carries besides names
  } formats[] = {{OUT_VNF, "vnf", true, true},   {OUT_RSM, "rsm", false, true},   {OUT_HRD, "hrd", false, false},
                 {OUT_DFN, "dfn", false, false}, {OUT_NRSC, "rsd", false, false}, {OUT_DEF, "def", false, false}};
  for (bool rewritten : {false, true}) {
    for (const Format &f : formats) {
      const std::string what_save = std::string(f.ext) + (rewritten ? " rewritten" : "");
      TempDir fresh("varn-out-deffiles-");
      const std::string path = rsc_fixture_write(fx_out_of_order_fixture(), fresh.path() + "/demo.rsc");
      const std::vector<uint8_t> before = read_file(path);
      RSC_DOC *first = doc_new(path.c_str(), "first");
      ASSERT_EQ(rsc_load(first, path.c_str(), 0xF0FFFFFFu), 1) << host.log();
      ASSERT_EQ(first->renumbered, 1);
      // Objects the file does not hold: a new one, depth first where the file has row 3
      // of its tree, and a copy of row 3 of the first tree.
      RSC_ENTRY *second = entry_at(first, 1);
      OBJ_NODE *added = obj_new();
      added->type = G_STRING;
      added->spec.free_string = str_dup("new");
      tree_insert_node(second, second->data.tree, added);
      RSC_ENTRY *first_tree = entry_at(first, 0);
      OBJ_NODE *copy = obj_copy(object(first, 0, 1));
      ASSERT_STREQ(copy->spec.free_string, "a3");
      mem_free(copy->spec.free_string);
      copy->spec.free_string = str_dup("copy");
      tree_insert_node(first_tree, first_tree->data.tree, copy);
      for (const FxKeyedObject &o : fx_out_of_order_objects(first)) {
        str_lcopy(o.node->name, OBJ_NAME_SIZE, ("N_" + o.key).c_str());
        o.node->help[0] = names_fixture::comment({("C_" + o.key).c_str()});
        o.node->help[1] = names_fixture::comment({("H_" + o.key).c_str()});
      }
      first->out_flags = f.bit | OUT_CHEADER | (rewritten ? uint32_t{OUT_RSC} : 0u);
      doc_set_names_modified(first, 1);
      ASSERT_EQ(out_save_all(first, path.c_str()), 1) << what_save << "\n" << host.log();
      doc_free(first, 1);
      if (!rewritten) {
        EXPECT_EQ(read_file(path), before) << f.ext << ": not written";
      }

      RSC_DOC *back = doc_new(path.c_str(), "back");
      host.clear();
      host.answer("host_ask_name_rules", 0);
      ASSERT_EQ(rsc_load(back, path.c_str(), f.bit), 1) << what_save << "\n" << host.log();
      const std::string h = read_text(fresh.path() + "/demo.h");
      std::vector<FxKeyedObject> objects = fx_out_of_order_objects(back);
      for (const FxKeyedObject &o : objects) {
        const OBJ_NODE *node = o.node;
        std::string what = what_save + " " + o.key;
        EXPECT_EQ(std::string(node->name), "N_" + o.key) << what;
        if (f.comments) {
          EXPECT_EQ(names_fixture::lines(node->help[0]), std::vector<std::string>{"C_" + o.key}) << what;
        }
        if (f.help) {
          EXPECT_EQ(names_fixture::lines(node->help[1]), std::vector<std::string>{"H_" + o.key}) << what;
        }
        EXPECT_EQ(fx_defined_number(h, "N_" + o.key), node->index) << what << "\n" << h;
      }
      EXPECT_EQ(objects.size(), rewritten ? 11u : 9u) << what_save;
      EXPECT_FALSE(host.called("host_msg_object_missing")) << what_save << "\n" << host.log();
      EXPECT_FALSE(host.called("host_msg_crc_mismatch")) << what_save << "\n" << host.log();
      doc_free(back, 1);
    }
  }
}
