// BubbleGEM help file: the header lines, the help sets, the help texts of tree objects and of
// alerts and free strings, each numbered as in the saved RSC file, and only first lines.
#include <gtest/gtest.h>

#include "common/corpus.h"
#include "output/bgh.h"
#include "outputs_fixture.h"
#include "resource/doc_help.h"
#include "support/mem.h"

using namespace outtest;

namespace {

// The tests share one path: load a fixture into a Built, change comments and help in its document,
// then let write_bgh run bgh_write on a scratch file and hand back the text. Exact comparisons
// against HEAD plus literal lines check the numbering and the gaps, while the corpus suite checks
// only the shape of the output. RecordingHost must exist before the load, because the progress
// steps and the alert for a failed create are read from its log.
const char HEAD[] = "#BGH 000 000 000\n\n BubbleGEM Help-File by VARN 2.14 for VorozivoRerira/VARN\n\n";

// A failed write comes back as the text "<failed>", so it shows up in the caller's comparison
// instead of passing for an empty file.
std::string write_bgh(Built &built, const Scratch &scratch) {
  std::string path = scratch.path("out.bgh");
  if (bgh_write(built.doc, built.layout(), path.c_str(), built.image) != 1) return "<failed>";
  return read_file(path);
}

// A help text of several lines (COMMENT_LIST form).
COMMENT_LIST *lines(std::initializer_list<const char *> texts) {
  std::string block;
  for (const char *t : texts) block += std::string(t) + '\0';
  // One more NUL after the last string ends the list. {"item help", "second line"} takes 10 + 12 +
  // 1 = 23 bytes.
  block += '\0';
  auto *list = static_cast<COMMENT_LIST *>(mem_alloc(static_cast<int32_t>(block.size())));
  std::memcpy(list, block.data(), block.size());
  return list;
}

HELP_LIST *help_set(int kind, std::initializer_list<std::pair<int, const char *>> items) {
  HELP_LIST *list = help_new(kind, 0);
  for (const auto &item : items) help_add(list, item.first, item.second);
  return list;
}

}  // namespace

TEST(BghOutput, StartsWithTheHeaderAndWritesNothingForAResourceWithoutHelp) {
  RecordingHost host;
  Scratch scratch("bgh");
  Built built;
  ASSERT_TRUE(load_fixture(rich_fixture(), scratch, built));
  def_comment_set(&entry_at(built.doc, 2)->comment, one_line("a comment, no help"));
  EXPECT_EQ(write_bgh(built, scratch), HEAD) << "no #Dial line for a tree without help texts, nothing for a "
                                                "free string without a help list";
}

TEST(BghOutput, WritesSetsTreesAndAlertsWithTheirNumbers) {
  RecordingHost host;
  Scratch scratch("bgh");
  Built built;
  ASSERT_TRUE(load_fixture(rich_fixture(), scratch, built));
  name_rich(built.doc);
  RSC_DOC *doc = built.doc;
  // Text 3 is empty and gets no line, yet the next one is still written as 004: the number comes
  // from the item, not from a count of lines written.
  RSC_ENTRY *more =
      doc_add_entry(doc, ENTRY_BGH_MORE, "MORE",
                    help_set(ENTRY_BGH_MORE, {{1, "first"}, {2, "second"}, {3, ""}, {4, "fourth"}}), 1, 0);
  ASSERT_NE(more, nullptr);
  def_comment_set(&more->comment, one_line("More texts"));
  ASSERT_NE(doc_add_entry(doc, ENTRY_BGH_USER, "USER", help_set(ENTRY_BGH_USER, {{7, "seven"}}), 1, 0), nullptr);
  RSC_ENTRY *dialog = entry_at(doc, 0);
  def_comment_set(&dialog->comment, one_line("The main dialog"));
  def_comment_set(&obj_find_by_index(dialog->data.tree, RICH_ITEM)->help[1], lines({"item help", "second line"}));
  RSC_ENTRY *alert = entry_at(doc, 3);
  ASSERT_EQ(alert->kind, ENTRY_ALERT);
  alert->help = help_set(ENTRY_ALERT, {{0, "the alert"}, {1, ""}, {2, "Cancel it"}});

  std::string bgh = write_bgh(built, scratch);
  // An entry without a comment keeps the space after its number, as in "#User 000 " and "#Alert
  // 001 ". The alert's empty text 1 is dropped like the empty one in the MORE set.
  EXPECT_EQ(bgh, std::string(HEAD) +
                     "#More 000 More texts\n# 001 first\n# 002 second\n# 004 fourth\n"
                     "#User 000 \n# 007 seven\n"
                     "#Dial 000 The main dialog\n# 002 Closes the dialog\n# 012 item help\n"
                     "#Alert 001 \n# 000 the alert\n# 002 Cancel it\n");
  int steps15 = 0;
  for (const std::string &call : host.calls_of("host_progress_step")) steps15 += call == "host_progress_step(15)";
  EXPECT_EQ(steps15, 2) << "once at the first entry of each kind of set\n" << host.log();
}

TEST(BghOutput, FileThatCannotBeCreatedFails) {
  RecordingHost host;
  Scratch scratch("bgh");
  Built built;
  ASSERT_TRUE(load_fixture(rich_fixture(), scratch, built));
  // Nothing creates the directory "missing", so opening the file fails; the writer must return 0
  // and tell the user.
  std::string path = scratch.path("missing/out.bgh");
  EXPECT_EQ(bgh_write(built.doc, built.layout(), path.c_str(), built.image), 0);
  EXPECT_TRUE(host.called("host_alert_cant_create")) << host.log();
}

struct BghCorpus : CorpusOutputTest {
  BghCorpus() : CorpusOutputTest("bgh") {}
};

TEST_P(BghCorpus, StartsWithTheHeader) {
  std::string bgh = write_bgh(built, scratch);
  EXPECT_EQ(bgh.rfind(HEAD, 0), 0u) << bgh.substr(0, 200);
  // Every line after the head is a record line ("#" first).
  std::stringstream lines(bgh.substr(std::strlen(HEAD)));
  // An empty line would fail here too, since rfind finds no "#" in it.
  for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind('#', 0), 0u) << line;
}

INSTANTIATE_TEST_SUITE_P(Corpus, BghCorpus, ::testing::ValuesIn(corpus_files("rsc")), corpus_case_name);
