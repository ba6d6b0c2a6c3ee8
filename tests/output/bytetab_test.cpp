// Byte tables: the layout of the byte literals, and tables compiled into a small program that
// writes them out, which must give the RSC image of the save: the file itself for a document
// without image data, with the bitmap words in screen order otherwise.
#include <gtest/gtest.h>

#include "output/bytetab.h"
#include "output/driver.h"
#include "output/output_fixture.h"

using namespace output_fixture;
using names_fixture::entry_at;

namespace {

std::string bytes_text(const std::vector<std::pair<int, int>> &calls, const std::string &path) {
  return capture(path, [&] {
    unsigned char data[64];
    for (int i = 0; i < 64; i++) data[i] = static_cast<unsigned char>(i);
    int column = 0, at = 0;
    for (auto [count, more] : calls) {
      if (!tbl_write_bytes(data + at, static_cast<uint64_t>(count), "0x", more, &column)) return 0;
      at += count;
    }
    return 1;
  });
}

struct TableTest : ::testing::Test {
  RecordingHost host;
  TempDir scratch{"varn-out-tbl-"};
  std::string dir = scratch.path();
  RSC_DOC *doc = nullptr;
  void SetUp() override { host.log_notifications = false; }
  void TearDown() override {
    if (doc) doc_free(doc, 1);
  }

  // Saves with the C data table (and the RSC file) switched on.
  void save(uint32_t more_flags = 0) {
    doc->out_flags = OUT_RSC | OUT_CDATA | more_flags;
    ASSERT_EQ(out_save_all(doc, (dir + "/demo.rsc").c_str()), 1) << host.log();
  }
  // The bytes of the C data table, compiled into a program that writes them out.
  bool table_bytes(std::vector<uint8_t> &bytes) {
    std::string gcc = find_tool("gcc");
    if (gcc.empty()) return false;
    write_text(dir + "/dump.c",
               "#include <stdio.h>\nstatic const unsigned char table[] = {\n#include \"demo.inc\"\n};\n"
               "int main(void) { FILE *f = fopen(\"table.bin\", \"wb\");\n"
               "  return !f || fwrite(table, 1, sizeof table, f) != sizeof table || fclose(f); }\n");
    std::string log;
    EXPECT_EQ(run_tool(gcc, {"-std=c99", "-Wall", "-Werror", "-o", dir + "/dump", dir + "/dump.c"}, dir, &log), 0)
        << log;
    EXPECT_EQ(run_tool(dir + "/dump", {}, dir, &log), 0) << log;
    bytes = read_file(dir + "/table.bin");
    return true;
  }
};

void remove_images(RSC_DOC *doc) {
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring;) {
    RSC_ENTRY *next = e->next;
    if (e->kind == ENTRY_IMAGE || e->kind == ENTRY_MOUSE) doc_remove_entry(e);  // frees it
    e = next;
  }
}

}  // namespace

TEST(TblBytes, EightItemsToATabbedLine) {
  TempDir scratch("varn-out-bytes-");
  std::string dir = scratch.path();
  EXPECT_EQ(bytes_text({{10, 0}}, dir + "/a.txt"), "\t0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,\n\t0x08, 0x09\n");
  EXPECT_EQ(bytes_text({{8, 0}}, dir + "/b.txt"), "\t0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07\n");
  // The column carries over from one call to the next: one table.
  EXPECT_EQ(bytes_text({{5, 1}, {5, 0}}, dir + "/c.txt"), bytes_text({{10, 0}}, dir + "/d.txt"));
  EXPECT_EQ(bytes_text({{8, 1}, {1, 0}}, dir + "/e.txt"),
            "\t0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,\n\t0x08\n");
}

TEST_F(TableTest, DocumentWithoutImageDataGivesTheRscFile) {
  doc = named_doc(dir + "/demo.rsc");
  remove_images(doc);
  save();
  std::string text = read_text(dir + "/demo.inc");
  EXPECT_EQ(text.substr(0, 50), "/*\n * resource C data table output of demo\n *\n * c");
  std::vector<uint8_t> table;
  if (!table_bytes(table)) GTEST_SKIP() << "gcc is not installed";
  std::vector<uint8_t> file = read_file(dir + "/demo.rsc");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(table, file) << text;
}

TEST_F(TableTest, ImageDataStandsInScreenOrder) {
  doc = named_doc(dir + "/demo.rsc");
  save();
  std::vector<uint8_t> table;
  if (!table_bytes(table)) GTEST_SKIP() << "gcc is not installed";
  std::vector<uint8_t> file = read_file(dir + "/demo.rsc");
  ASSERT_EQ(table.size(), file.size());
  // The free image holds 0xA0, 0xA1, ... in screen order; the Intel file has its words
  // swapped.
  const uint8_t screen[] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
  auto at = std::search(table.begin(), table.end(), std::begin(screen), std::end(screen));
  ASSERT_NE(at, table.end());
  size_t offset = static_cast<size_t>(at - table.begin());
  size_t differing = 0;
  for (size_t i = 0; i < file.size(); i++) {
    if (table[i] == file[i]) continue;
    differing++;
    EXPECT_EQ(table[i], file[i ^ 1]) << "byte " << i;
  }
  EXPECT_EQ(file[offset], 0xA1);
  EXPECT_EQ(file[offset + 1], 0xA0);
  EXPECT_GE(differing, 8u);
}

TEST_F(TableTest, LargeResourceStartsWithTheLongHeader) {
  doc = doc_new((dir + "/demo.rsc").c_str(), "demo.rsc");
  std::string text(250, 'x');
  for (int i = 0; i < 300; i++) doc_add_entry(doc, ENTRY_STRING, "", str_dup(text.c_str()), 1, 0);
  doc->ext_header = 1;
  save();
  std::vector<uint8_t> table;
  if (!table_bytes(table)) GTEST_SKIP() << "gcc is not installed";
  std::vector<uint8_t> file = read_file(dir + "/demo.rsc");
  ASSERT_GT(file.size(), 65572u);
  EXPECT_EQ(table, file);
  EXPECT_EQ(table[0] & 3, 3) << "the version word of the 72-byte header";
}

TEST_F(TableTest, SwappedDocumentTableHasTheFileLength) {
  doc = named_doc(dir + "/demo.rsc");
  remove_images(doc);
  doc->swapped = 1;
  save(OUT_MARRAY);
  std::vector<uint8_t> file = read_file(dir + "/demo.rsc");
  // The Modula-2 table was skipped: it shares the extension "inc" with the C table.
  std::string text = read_text(dir + "/demo.inc");
  EXPECT_EQ(text.find('$'), std::string::npos);
  std::vector<uint8_t> table;
  if (!table_bytes(table)) GTEST_SKIP() << "gcc is not installed";
  ASSERT_EQ(table.size(), file.size());
  // Host order: the header's first word (the version) low byte first.
  EXPECT_EQ(table[0], file[1]);
  EXPECT_EQ(table[1], file[0]);
}

TEST_F(TableTest, ModulaTableUsesDollarItems) {
  doc = named_doc(dir + "/demo.rsc");
  doc->out_flags = OUT_RSC | OUT_MARRAY;
  ASSERT_EQ(out_save_all(doc, (dir + "/demo.rsc").c_str()), 1) << host.log();
  std::string text = read_text(dir + "/demo.inc");
  EXPECT_EQ(text.substr(0, 54), "(*\n * resource modula data table output of demo\n *\n * ");
  EXPECT_NE(text.find("\n\t$01, $00, "), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 3), "\n\n\n");
}
