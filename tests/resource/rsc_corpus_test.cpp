// The RSC reader and image builder on the real resource files of the corpus: every file loads
// whole, rewriting it keeps the document, and writing again gives the same bytes, in both
// byte orders.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/corpus.h"
#include "common/recording_host.h"
#include "common/rsc_dump.h"
#include "common/rsc_fixture.h"
#include "resource/doc.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"

namespace {

// Each corpus file is loaded into a document, dumped as text, built into an image and loaded again
// from a temporary file, first in Motorola order and then by way of Intel. Dumps are compared to
// show that the content survived, and bytes to show that writing is stable. The order flag in the
// document decides how the next build writes, so it is set before the build it should affect. Two
// further tests load the same files to check definition files found beside them and the size of
// the corpus.
struct Loaded {
  RSC_DOC *doc = nullptr;
  int ok = 0;
  ~Loaded() { doc_free(doc, 1); }
};

// The result goes through a parameter because ASSERT_NE needs a function returning void. The
// document is stored before loading, so the destructor frees it even after a failed load.
void load(const std::string &path, Loaded &out) {
  out.doc = doc_new(path.c_str(), "t");
  ASSERT_NE(out.doc, nullptr);
  out.ok = rsc_load(out.doc, path.c_str(), 0);
}

// A refused build gives an empty vector, which callers have to test for. The bytes are copied out
// before the image that owns them is freed.
std::vector<uint8_t> image_bytes(RSC_DOC *doc) {
  RSC_IMAGE *img = rsc_image_make(doc);
  std::vector<uint8_t> bytes;
  if (!img) return bytes;
  bytes.assign(img->block + img->start, img->block + img->start + img->length);
  rsc_image_free(img);
  return bytes;
}

int count_cicons(const RSC_DOC *doc) { return doc->n_cicons; }

class Corpus : public ::testing::TestWithParam<std::string> {};

TEST_P(Corpus, LoadsWholeAndRoundTripsInBothOrders) {
  const std::string path = GetParam();
  RecordingHost host;
  host.log_notifications = false;
  Loaded first;
  load(path, first);
  ASSERT_EQ(first.ok, 1) << path << "\n" << host.log();
  // A load also succeeds when the host chooses to go on after a problem, so only the absence of
  // questions and error reports shows that the file was read whole.
  EXPECT_EQ(host.count("host_ask_tree_problem"), 0) << host.log();
  EXPECT_EQ(host.count("host_msg_read_errors"), 0) << host.log();
  EXPECT_EQ(host.count("host_ask_cicon_problem"), 0) << host.log();
  EXPECT_EQ(first.doc->swapped, 1) << "corpus files are in Motorola order";
  // The dump is taken before the first build, because building can change the document.
  std::string dump1 = rsc_dump(first.doc);

  // Motorola: write, load again, write again.
  std::vector<uint8_t> bytes1 = image_bytes(first.doc);
  ASSERT_FALSE(bytes1.empty());
  std::string tmp = fx_temp_path("corpus.rsc");
  ASSERT_TRUE(fx_write_file(tmp, bytes1));
  Loaded second;
  load(tmp, second);
  ASSERT_EQ(second.ok, 1) << host.log();
  std::string dump2 = rsc_dump(second.doc);
  EXPECT_EQ(dump1, dump2) << rsc_dump_diff(dump1, dump2);
  std::vector<uint8_t> bytes2 = image_bytes(second.doc);
  EXPECT_TRUE(bytes1 == bytes2) << "rewriting the rewritten file changed its bytes";
  EXPECT_EQ(first.doc->checksum, second.doc->checksum);

  // Intel and back.
  second.doc->swapped = 0;
  std::vector<uint8_t> intel = image_bytes(second.doc);
  ASSERT_FALSE(intel.empty());
  // The byte order changes only how values are stored, so the length must stay the same.
  EXPECT_EQ(intel.size(), bytes2.size());
  uint16_t intel_sum = second.doc->checksum;
  ASSERT_TRUE(fx_write_file(tmp, intel));
  Loaded third;
  load(tmp, third);
  ASSERT_EQ(third.ok, 1) << host.log();
  EXPECT_EQ(third.doc->swapped, 0);
  // The flag goes back to Motorola before the dump, so that this document agrees with the first
  // one in it and the next build can be compared with bytes2.
  third.doc->swapped = 1;
  std::string dump3 = rsc_dump(third.doc);
  EXPECT_EQ(dump1, dump3) << rsc_dump_diff(dump1, dump3);
  std::vector<uint8_t> back = image_bytes(third.doc);
  EXPECT_TRUE(back == bytes2) << "Motorola to Intel to Motorola changed the bytes";
  EXPECT_EQ(intel_sum, second.doc->checksum) << "the checksum depends on the byte order";
  std::remove(tmp.c_str());
  (void)count_cicons;
}

std::vector<std::string> corpus_rsc() {
  std::vector<std::string> files = corpus_files("rsc");
  return files;
}

// Test names must be unique within the suite; the index is passed along with the path to form
// them.
std::string test_name(const ::testing::TestParamInfo<std::string> &info) {
  return corpus_test_name(static_cast<int>(info.index), info.param);
}

INSTANTIATE_TEST_SUITE_P(Files, Corpus, ::testing::ValuesIn(corpus_rsc()), test_name);

// Each resource with a definition file beside it takes its names from that file, which the
// document then marks for saving; of several, the first in the loader's order is read.
TEST(CorpusSet, DefinitionFilesBesideTheResourcesAreRead) {
  struct Row {
    const char *ext;
    uint32_t bit;
  };
  // The rows have to stay in the order in which the loader looks for these files, since the loop
  // stops at the first one present.
  const Row rows[] = {{"rsm", OUT_RSM}, {"hrd", OUT_HRD}, {"dfn", OUT_DFN}, {"def", OUT_DEF}};
  RecordingHost host;
  host.log_notifications = false;
  int found = 0;
  int rsm_found = 0;
  for (const std::string &f : corpus_rsc()) {
    // Removes the four characters of ".rsc".
    std::string base = f.substr(0, f.size() - 4);
    for (const Row &r : rows) {
      std::vector<uint8_t> bytes;
      if (!corpus_read_file(base + "." + r.ext, bytes)) continue;
      found++;
      if (r.bit == OUT_RSM) rsm_found++;
      // One host serves all files, so the counts below would otherwise include calls from earlier
      // loads.
      host.clear();
      RSC_DOC *doc = doc_new(f.c_str(), "t");
      EXPECT_EQ(rsc_load(doc, f.c_str(), 0xF0FFFFFF), 1) << f << "\n" << host.log();
      EXPECT_TRUE(doc->out_flags & r.bit) << f << ": the " << r.ext << " file was not read";
      // The name-rules question belongs to hrd files alone and comes once for each.
      EXPECT_EQ(host.count("host_ask_name_rules"), r.bit == OUT_HRD ? 1 : 0) << f;
      EXPECT_FALSE(host.called("host_msg_bad_definition_file")) << f << "\n" << host.log();
      EXPECT_FALSE(host.called("host_msg_crc_mismatch")) << f << "\n" << host.log();
      doc_free(doc, 1);
      // Further definition files with the same base name are not read by the loader, so their bits
      // must not be expected.
      break;
    }
  }
  // Without a minimum the test would pass when no definition file is found at all.
  EXPECT_GT(found, 20);
  EXPECT_EQ(rsm_found, 2);
}

TEST(CorpusSet, HoldsTheExpectedFiles) {
  std::vector<std::string> files = corpus_rsc();
  // The fixed number guards the other tests, which would have less to check, without failing, if
  // files went missing.
  ASSERT_EQ(files.size(), 62u);
  RecordingHost host;
  host.log_notifications = false;
  int with_cicons = 0;
  for (const std::string &f : files) {
    Loaded l;
    load(f, l);
    if (l.doc->n_cicons > 0) with_cicons++;
  }
  EXPECT_EQ(with_cicons, 35);
}

}  // namespace
