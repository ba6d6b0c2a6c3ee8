// Tests of the RSM definition files of VorozivoRerira: the line grammar, every record the
// reader takes, the comment split, what a written file reads back to, and hostile lines.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "names_fixture.h"
#include "resource/deffile.h"
#include "resource/doc.h"
#include "resource/outfile.h"
#include "resource/rsm.h"
#include "resource/rsm_line.h"
#include "resource/rsm_write.h"

using namespace names_fixture;

namespace {

// Runs RSM text through the real reader and writer by way of temporary files and checks what
// reaches the document and the host. Tests on this fixture prepare doc, call read or write, then
// look at the entries and the recorded host calls. Both objects are shared state: a second read in
// one test works on the document the first one left, and host calls pile up until host.clear().
// The RsmLine and RsmComment tests need no document and call the line and comment functions
// directly.
class RsmTest : public SampleDocTest {
 protected:
  // Reads the text as the RSM file of the document; the result of the reader.
  int read(const std::string &text, int *found_out = nullptr) {
    std::string path = temp_path("names.rsm");
    // The checks in these helpers are EXPECT, since gtest's ASSERT macros need a function that
    // returns void. A failed check here does not stop the helper.
    EXPECT_TRUE(write_text(path, text));
    int found = 0;
    int result = rsm_read(doc, path.c_str(), &found);
    if (found_out) *found_out = found;
    return result;
  }
  // Writes the document's RSM file; the text.
  std::string write(RSC_DOC *d, long trees = 2, long strings = 2, long images = 2) {
    std::string path = temp_path("out.rsm");
    // The writer gets no file argument: it writes to the file io_open made current, so the open
    // must come first. Nothing here closes that file before read_text, so rsm_write_names has to
    // finish it.
    EXPECT_EQ(io_open(path.c_str(), "wb"), 1);
    EXPECT_EQ(rsm_write_names(d, trees, strings, images), 1);
    return read_text(path);
  }
};

// Goes in front of the record lines in most tests, because rsm_read refuses a file whose first
// line is no banner. The round-trip test also expects a written file to start with exactly this
// text.
const std::string BANNER = "VorozivoRerira v3.65 (VARN 2.14)\r\n";

// A record keeps pointers into its line, so the lines of these tests stay alive.
RSM_RECORD split(const std::string &text) {
  // A deque does not move its elements on push_back, so records split earlier keep valid pointers.
  // A vector could relocate its strings and leave those pointers dangling.
  static std::deque<std::string> kept;
  kept.push_back(text);
  const std::string &line = kept.back();
  RSM_RECORD rec;
  EXPECT_EQ(rsm_line_split(line.data(), line.size(), &rec), 1) << line;
  return rec;
}

std::string field(const RSM_RECORD &rec, int n) {
  char text[RSM_LINE_MAX + 1];
  rsm_field_copy(&rec, n, text, sizeof text);
  return text;
}

}  // namespace

TEST(RsmLine, FieldsEndAtAtSignsAndEmptyOrUnendedFieldsAreAbsent) {
  // Text before the '#' is skipped, then come the letter, the sub character and the fields,
  // counted from 1: "12", "2", "NAME", an empty one, and "tail" with no closing '@'.
  RSM_RECORD rec = split("junk#T 12@2@NAME@@tail");
  EXPECT_EQ(rec.letter, 'T');
  EXPECT_EQ(rec.sub, ' ');
  EXPECT_EQ(rsm_field_number(&rec, 1, -5), 12);
  EXPECT_EQ(field(rec, 3), "NAME");
  EXPECT_FALSE(rsm_field_present(&rec, 4)) << "an empty field is absent";
  EXPECT_FALSE(rsm_field_present(&rec, 5)) << "a field without its '@' is absent";
  // The last argument is the value returned for an absent field.
  EXPECT_EQ(rsm_field_number(&rec, 4, -1), -1);

  rec = split("#O 1@x#y@z@");
  EXPECT_EQ(rsm_field_number(&rec, 1, 0), 1);
  EXPECT_FALSE(rsm_field_present(&rec, 2)) << "a field that runs into a '#' is absent";
  EXPECT_FALSE(rsm_field_present(&rec, 3));

  // The fields hold 0 to 59 but are counted from 1, so field 48 holds 47.
  std::string many = "#X ";
  for (int i = 0; i < 60; i++) many += std::to_string(i) + "@";
  rec = split(many);
  EXPECT_EQ(rsm_field_number(&rec, 48, 0), 47);

  RSM_RECORD none;
  EXPECT_EQ(rsm_line_split("no record", 9, &none), 0);
  rec = split("#c");
  EXPECT_EQ(rec.letter, 'c');
  // The line ends right after the letter, so there is no sub character and sub is 0.
  EXPECT_EQ(rec.sub, 0);
  // A number may have a sign and leading zeros and stops at the first character that is no digit,
  // so "-0012x" gives -12.
  rec = split("#N -0012x@+7@99999999999999@");
  EXPECT_EQ(rsm_field_number(&rec, 1, 0), -12);
  EXPECT_EQ(rsm_field_number(&rec, 2, 0), 7);
  EXPECT_EQ(rsm_field_number(&rec, 3, 0), 999999999) << "huge numbers are clamped";
}

TEST(RsmLine, LinesEndInLfCrLfOrALoneCrAndLongLinesAreCut) {
  // Six lines are expected. The 3000 characters count as one, because the part beyond the limit is
  // dropped up to the LF instead of being returned as another line. The final "last" has no line
  // end and is still returned.
  std::string text = "one\ntwo\r\nthree\rfour" + std::string("\n") + std::string(3000, 'x') + "\nlast";
  // fmemopen, a POSIX call, reads straight from the string's buffer, so text must stay alive and
  // unchanged until fclose.
  FILE *f = fmemopen(text.data(), text.size(), "rb");
  ASSERT_NE(f, nullptr);
  char line[RSM_LINE_MAX + 1];
  size_t n;
  std::vector<std::string> got;
  while (rsm_line_read(f, line, &n)) got.push_back(std::string(line, n));
  std::fclose(f);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0], "one");
  EXPECT_EQ(got[1], "two");
  EXPECT_EQ(got[2], "three");
  EXPECT_EQ(got[3], "four");
  EXPECT_EQ(got[4].size(), RSM_LINE_MAX) << "a long line keeps 1535 characters";
  EXPECT_EQ(got[5], "last");
}

TEST(RsmLine, WriterTextFormReplacesWhatWouldSplitAField) {
  struct Case {
    char in;
    int form;
    char out;
  } cases[] = {{'@', RSM_TEXT_FIELD, '_'},     {'#', RSM_TEXT_FIELD, '_'},    {'\r', RSM_TEXT_FIELD, ' '},
               {'\n', RSM_TEXT_FIELD, ' '},    {'[', RSM_TEXT_FIELD, '['},    {'[', RSM_TEXT_BRACKETED, '('},
               {']', RSM_TEXT_BRACKETED, ')'}, {'a', RSM_TEXT_BRACKETED, 'a'}};
  // The character is printed as a number, so a failure on CR or LF stays readable.
  for (const Case &c : cases) EXPECT_EQ(rsm_text_char(c.in, c.form), c.out) << int(c.in) << " form " << c.form;
}

TEST(RsmComment, SplitsTitleAndBracketedTexts) {
  char *title;
  char *texts;
  ASSERT_EQ(rsm_comment_parse("[Title][one][][three]", &title, &texts), 1);
  EXPECT_STREQ(title, "Title");
  // The empty pair "[]" becomes a single blank, so it still takes its place in the list and
  // "three" stays third.
  EXPECT_EQ(lines(texts), (std::vector<std::string>{"one", " ", "three"}));
  // On success the caller owns both results and frees each with mem_free, even when the list of
  // texts is empty.
  mem_free(title);
  mem_free(texts);
  ASSERT_EQ(rsm_comment_parse("[only]", &title, &texts), 1);
  EXPECT_TRUE(lines(texts).empty());
  mem_free(title);
  mem_free(texts);
  // The whole comment has to be bracket groups with nothing between or after them. "[a][b" is
  // refused although its first group is complete. After a result of 0 the two pointers are neither
  // read nor freed.
  for (const char *bad : {"plain", "[open", "[a] [b]", "[a][b", "[a]x", ""})
    EXPECT_EQ(rsm_comment_parse(bad, &title, &texts), 0) << bad;
}

TEST_F(RsmTest, TreeLineNamesKindsAndCommentsTheEntry) {
  ASSERT_EQ(read(BANNER + "#T 0@2@MAIN@the main dialog@5@@\r\n"), 1) << host.log();
  RSC_ENTRY *e = entry_at(doc, 0);
  EXPECT_STREQ(e->name, "MAIN");
  // The kind comes from the second field of the "#T" line, where 2 stands for a dialog.
  EXPECT_EQ(e->kind, ENTRY_DIALOG);
  EXPECT_EQ(lines(e->comment), std::vector<std::string>{"the main dialog"});
  EXPECT_TRUE(doc->out_flags & OUT_RSM);
  EXPECT_EQ(doc->ext_dialect, doc_defaults.ext_dialect);
}

TEST_F(RsmTest, ObjectNamesTakeThePrefixOfTheirTree) {
  // The second number of "#N" is 4, so the object name gets the first four characters of MAINDIAL
  // and an underscore: OK becomes MAIN_OK. Its 7 characters fit the length of 8, so no truncation
  // is reported.
  ASSERT_EQ(read(BANNER + "#N 8@4@\n#T 0@2@MAINDIAL@@\n#O 3@26@OK@@\n"), 1) << host.log();
  EXPECT_STREQ(object(doc, 0, 3)->name, "MAIN_OK");
  EXPECT_EQ(doc->name_length, 8);
  EXPECT_EQ(host.count("host_msg_names_truncated"), 0) << host.log();
}

TEST_F(RsmTest, NameLengthLiesIn8To32AndLongNamesRaiseIt) {
  ASSERT_EQ(read(BANNER + "#N 40@\n"), 1);
  EXPECT_EQ(doc->name_length, 32);
  ASSERT_EQ(read(BANNER + "#N 2@\n"), 1);
  EXPECT_EQ(doc->name_length, 8);
  host.clear();
  // The 12-character name goes beyond the stated 8 and is kept whole, since the length is raised.
  // The 40-character name meets the upper limit and is cut to 32, which is reported once.
  ASSERT_EQ(read(BANNER + "#N 8@\n#T 0@2@ABCDEFGHIJKL@@\n#T 1@3@" + std::string(40, 'Z') + "@@\n"), 1);
  EXPECT_STREQ(entry_at(doc, 0)->name, "ABCDEFGHIJKL");
  EXPECT_EQ(std::string(entry_at(doc, 1)->name), std::string(32, 'Z'));
  EXPECT_EQ(doc->name_length, 32);
  EXPECT_EQ(host.calls_of("host_msg_names_truncated"), std::vector<std::string>{"host_msg_names_truncated(32)"});
}

TEST_F(RsmTest, OptionLineSetsWhatItsFirstFieldHolds) {
  doc->layout.menu_left = 0;
  doc->layout.def_writer[0] = 0;
  doc->layout.menu_min_space = 6;
  // Each character of the first field is one option: '4' goes to menu_left and '7' to
  // def_writer[0]. Options beyond the end of the field keep their values.
  ASSERT_EQ(read(BANNER + "#M 47@\n"), 1);
  EXPECT_EQ(doc->layout.menu_left, 4);
  EXPECT_EQ(doc->layout.def_writer[0], 7);
  EXPECT_EQ(doc->layout.menu_min_space, 6) << "a two-character field stops at option 2";
  ASSERT_EQ(read(BANNER + "#M 1203A561@0@0@0@\n"), 1);
  EXPECT_EQ(doc->layout.menu_min_space, doc_defaults.layout.menu_min_space) << "a minimum space of 0 takes the default";
  EXPECT_EQ(doc->layout.def_writer[1], 3);
  // An option's value is its character minus '0', so letters continue past 9: 'A' gives 17.
  EXPECT_EQ(doc->layout.def_writer[2], 'A' - '0');
  EXPECT_EQ(doc->layout.embed_rsm_crc, 1);
  EXPECT_EQ(doc->layout.rsm_value1, 500) << "an option value of 0 takes 500";
  // In 0x1E30 the high byte 0x1E is 30 and goes to rsm_value5, while the hex digit 3 below it goes
  // to rsm_value4.
  EXPECT_EQ(doc->layout.rsm_value4, 3) << "a packed word of 0 takes 0x1E30";
  EXPECT_EQ(doc->layout.rsm_value5, 30);
}

TEST_F(RsmTest, BracketedStringCommentBecomesHelpTexts) {
  ASSERT_EQ(read(BANNER + "#S 1@5@HELLO@[Greeting][first text][second text]@-1@@\n"), 1);
  // String 1 is entry 3, because the sample's entries run trees 0 and 1, strings 2 and 3, images 4
  // and 5.
  RSC_ENTRY *e = entry_at(doc, 3);
  EXPECT_STREQ(e->name, "HELLO");
  EXPECT_EQ(lines(e->comment), std::vector<std::string>{"Greeting"});
  ASSERT_EQ(help_count(e->help), 2);
  // Help items made from bracketed texts are numbered from 1 in the order of the brackets, while
  // help_item counts from 0.
  EXPECT_EQ(help_item(e->help, 0)->number, 1);
  EXPECT_STREQ(help_item(e->help, 0)->text, "first text");
  EXPECT_EQ(help_item(e->help, 1)->number, 2);
  EXPECT_EQ(host.count("host_msg_rsm_comments"), 1);
  EXPECT_EQ(host.calls().back(), "host_msg_rsm_comments()") << "reported at the end";
}

TEST_F(RsmTest, CrcLineIsComparedUnlessMinusOne) {
  doc->checksum = 1234;
  // None of the three lines reports a mismatch: -1 asks for no comparison, 1234 equals the
  // document's checksum, and the empty field of "#c@" is absent.
  ASSERT_EQ(read(BANNER + "#c -1@\n#c 1234@\n#c@\n"), 1);
  EXPECT_EQ(host.count("host_msg_crc_mismatch"), 0);
  ASSERT_EQ(read(BANNER + "#c 99@\n#T 0@2@AFTER@@\n"), 1);
  EXPECT_EQ(host.count("host_msg_crc_mismatch"), 1);
  EXPECT_STREQ(entry_at(doc, 0)->name, "AFTER") << "reading goes on";
}

TEST_F(RsmTest, ObjectLinesOfAMissingTreeChangeNothing) {
  // The prepared answer is what the host callback returns: 1 lets the reader go on past the
  // missing tree, 0 makes rsm_read stop and return 0.
  host.answer("host_msg_tree_missing", 1);
  // "#O" lines belong to the tree of the latest "#T" line. Tree 7 does not exist, so the object
  // must not land in tree 0 or 1 instead.
  ASSERT_EQ(read(BANNER + "#T 7@2@GONE@@\n#O 1@20@NOPE@x@\n"), 1);
  EXPECT_STREQ(object(doc, 0, 1)->name, "");
  EXPECT_STREQ(object(doc, 1, 1)->name, "");
  host.answer("host_msg_tree_missing", 0);
  EXPECT_EQ(read(BANNER + "#T 7@2@GONE@@\n"), 0);
  host.answer("host_msg_object_missing", 0);
  EXPECT_EQ(read(BANNER + "#T 0@2@D@@\n#O 99@20@NOPE@@\n"), 0);
  // The report names the tree D, so the name from the "#T" line was already in place when the
  // object line was read.
  EXPECT_EQ(host.calls_of("host_msg_object_missing"), std::vector<std::string>{"host_msg_object_missing(99, D)"});
}

// The first line is the banner: this program's own, or the one of the RSM files found beside
// real resources (their writing program's name and version, padded with blanks).
TEST_F(RsmTest, BannersThatMakeAnRsmFile) {
  const char *const taken[] = {"VorozivoRerira v3.65 (VARN 2.14)\r\n", "VorozivoRerira\n",
                               "ResourceMaster v3.65   \r\n", "ResourceMaster v3.1\r"};
  for (const char *banner : taken) {
    // Each banner gets a fresh document, because a read leaves names and output flags behind that
    // would let the next round pass by accident.
    doc_free(doc, 1);
    doc = sample_doc();
    host.clear();
    int found = 0;
    EXPECT_EQ(read(std::string(banner) + "#T 0@2@MAIN@@3@@\r\n#O 2@20@INNER@@\r\n", &found), 1) << banner << host.log();
    EXPECT_EQ(found, 1);
    EXPECT_STREQ(entry_at(doc, 0)->name, "MAIN") << banner;
    EXPECT_STREQ(object(doc, 0, 2)->name, "INNER") << banner;
    EXPECT_TRUE(doc->out_flags & OUT_RSM);
    EXPECT_TRUE(reports(host).empty()) << host.log();
  }
}

// Without a banner the file is no RSM file: it is reported, nothing is taken, and the search
// for a definition file stays open.
TEST_F(RsmTest, WithoutTheBannerTheFileIsReportedAndTheSearchGoesOn) {
  const std::string refused[] = {"#T 0@2@MAIN@@\n", "", "\r\n#T 0@2@MAIN@@\n", " ResourceMaster v3.65\n#T 0@2@MAIN@@\n",
                                 std::string("VNFH\0\0\1\2", 8)};
  for (const std::string &text : refused) {
    host.clear();
    int found = 0;
    EXPECT_EQ(read(text, &found), 0) << text;
    EXPECT_EQ(found, 0) << text;
    // One document serves all rounds: it must still have its sample name after each refused file.
    EXPECT_STREQ(entry_at(doc, 0)->name, "TREE001");
    EXPECT_FALSE(doc->out_flags & OUT_RSM);
    EXPECT_EQ(host.calls_of("host_msg_bad_definition_file").size(), 1u) << host.log();
    EXPECT_EQ(reports(host).size(), 1u) << host.log();
    // The reader closes its file on the refusing path too.
    EXPECT_EQ(io_file(), nullptr);
  }
}

TEST_F(RsmTest, BubbleSetsAndTheirItems) {
  ASSERT_EQ(read(BANNER + "#B 0@7@MORE@cmt@2@cmt@\n#BE0@10@ten@\n#BE1@11@eleven@\n"), 1) << host.log();
  // The sample has six entries, so a new set is added as entry 6.
  RSC_ENTRY *set = entry_at(doc, 6);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->kind, ENTRY_BGH_MORE);
  EXPECT_STREQ(set->name, "MORE");
  ASSERT_EQ(help_count(set->data.help), 2);
  EXPECT_STREQ(help_item(set->data.help, 1)->text, "eleven");

  struct Bad {
    const char *lines;
  } bad[] = {
      {"#B 0@3@X@@\n"},                         // no set type
      {"#BE0@1@orphan@\n"},                     // no current set
      {"#B 1@8@U@@\n#BE0@1@a@\n#BE0@2@b@\n"},   // a position taken twice
      {"#B 0@7@AGAIN@@\n"},                     // the set exists
      {"#B 0@8@S@@\n#T 0@8@@@\n#O 1@0@X@@\n"},  // objects under a set
  };
  // The cases run on the document that already holds the set MORE, and "#B 0@7@AGAIN@@" fails
  // because of it. The orphan item fails although that set exists, since a set is current only
  // after a "#B" line in the same file.
  for (const Bad &b : bad) {
    host.clear();
    EXPECT_EQ(read(BANNER + b.lines), 0) << b.lines;
    EXPECT_EQ(host.count("host_msg_bad_definition_file"), 1) << b.lines << host.log();
  }
}

// "#BE" items are appended without walking the set for each: 32,000 of them (positions stay
// within the reader's 16-bit range) read in a fraction of a second, every item in its place.
TEST_F(RsmTest, ManyBubbleItemsReadInLinearTime) {
  const int ITEMS = 32000;
  std::string text = BANNER + "#B 0@7@MANY@@\n";
  for (int i = 0; i < ITEMS; i++)
    text += "#BE" + std::to_string(i) + "@" + std::to_string(i % 30000) + "@t" + std::to_string(i) + "@\n";
  // The text is built before the clock starts. The measured time covers writing the temporary file
  // as well as reading it.
  auto start = std::chrono::steady_clock::now();
  int ok = read(text);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(ok, 1) << host.log();
  EXPECT_LT(seconds, 1.5) << "reading " << ITEMS << " items took " << seconds << " s";
  RSC_ENTRY *set = entry_at(doc, 6);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(help_count(set->data.help), ITEMS);
  // The items form a ring, so the one before the head is the last. Its number is 31999 % 30000 =
  // 1999.
  EXPECT_EQ(set->data.help->ring.prev->number, (ITEMS - 1) % 30000);
  EXPECT_STREQ(help_item(set->data.help, 20000)->text, "t20000");
}

TEST_F(RsmTest, ModuleLinesMergeWithTheirOutputBits) {
  DOC_MODULE *m = static_cast<DOC_MODULE *>(mem_calloc(sizeof(DOC_MODULE)));
  m->kind = 3;
  m->name = str_dup("mod");
  m->second_name = str_dup("base");
  // settings[1] holds the module's output bits. A "#F" line for the module puts them into
  // out_flags and a "#f" line takes them out.
  m->settings[1] = OUT_LPR;
  doc->modules = m;
  ASSERT_EQ(read(BANNER + "#Fomod@base@-x@a@b@c@third@1@\n#Fonew@one@@@@@@0@\n#fo@@\n#F x@\n"), 1);
  EXPECT_TRUE(doc->out_flags & OUT_LPR) << "an enabled module with output bits sets them";
  // enabled stays 0 although the line switches the module on: for a module with output bits the
  // state shows in out_flags.
  EXPECT_EQ(m->enabled, 0u);
  EXPECT_STREQ(m->args[0], "-x");
  // "%N" is not in the line. The reader puts it in as the second argument, so the line's next
  // field "a" moves to args[2].
  EXPECT_STREQ(m->args[1], "%N");
  EXPECT_STREQ(m->args[2], "a");
  EXPECT_STREQ(m->extra, "third");
  EXPECT_EQ(host.calls_of("host_msg_unknown_module").size(), 1u) << host.log();
  ASSERT_EQ(read(BANNER + "#fomod@base@@@@@@@\n"), 1);
  EXPECT_FALSE(doc->out_flags & OUT_LPR) << "a disabled one clears them";
}

TEST_F(RsmTest, ImageLinesFindMouseCursorsByShape) {
  // Both lines carry type 6, so the type field cannot tell a cursor from an ordinary image.
  ASSERT_EQ(read(BANNER + "#I 0@6@LOGO@@-1@@\n#I 1@6@HAND@@-1@@\n"), 1);
  EXPECT_EQ(entry_at(doc, 4)->kind, ENTRY_IMAGE);
  EXPECT_EQ(entry_at(doc, 5)->kind, ENTRY_MOUSE);
  EXPECT_STREQ(entry_at(doc, 5)->name, "HAND");
}

TEST_F(RsmTest, WrittenFileReadsBack) {
  name_sample(doc);
  doc->checksum = 0xBEEF;
  entry_at(doc, 0)->comment = comment({"dialog comment", "second line"});
  entry_at(doc, 4)->comment = comment({"logo"});
  object(doc, 0, 2)->help[0] = comment({"inner comment"});
  object(doc, 0, 4)->help[1] = comment({"press"});
  RSC_ENTRY *str = entry_at(doc, 3);
  str->comment = comment({"greeting"});
  str->help = help_new(ENTRY_ALERT, 1);
  help_add(str->help, 1, "one");
  help_add(str->help, 2, "two");
  COMMENT_LIST *set_comment = comment({"set"});
  RSC_ENTRY *set = bubble_entry_create(doc, "x", ENTRY_BGH_USER, 0, "USERSET", set_comment);
  // The set keeps its own copy of the comment, so the list is freed here by its maker. The lists
  // assigned directly to entries and objects above are not freed by the test.
  mem_free(set_comment);
  help_add(set->data.help, 4, "four");
  doc->layout.menu_left = 3;
  doc->layout.def_writer[0] = 5;
  doc->layout.rsm_value1 = 700;
  doc->layout.rsm_value4 = 2;
  doc->layout.rsm_value5 = 40;
  std::string text = write(doc);
  EXPECT_EQ(text.rfind(BANNER, 0), 0u);
  EXPECT_NE(text.find("#C 2@2@2@1@\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("#c 48879@\r\n"), std::string::npos) << "the RSC checksum: " << text;
  EXPECT_NE(text.find("#R 0@0@0@1@0@1@\r\n"), std::string::npos) << text;

  RSC_DOC *back = sample_doc();
  // read fills the fixture's doc, so the fresh sample is swapped in. Until the swap back, doc is
  // the new document and back is the one that was written.
  std::swap(doc, back);
  back->checksum = 0;
  // The text holds "#c 48879@", which is 0xBEEF. Without the same checksum in the fresh document
  // the read would report a mismatch.
  doc->checksum = 0xBEEF;
  host.clear();
  ASSERT_EQ(read(text), 1) << host.log();
  std::swap(doc, back);
  for (int i = 0; i < entry_count(doc); i++) {
    EXPECT_STREQ(entry_at(back, i)->name, entry_at(doc, i)->name) << i;
    // RSM type 3 stands for free forms and trees of no stated use alike.
    int kind = entry_at(doc, i)->kind;
    if (kind == ENTRY_TREE) kind = ENTRY_FORM;
    EXPECT_EQ(entry_at(back, i)->kind, kind) << i;
    std::vector<std::string> first;
    // Building a std::string from the pointer stops at the first NUL and so takes only the first
    // line. "second line" of entry 0 is not expected to come back.
    if (entry_at(doc, i)->comment) first.push_back(entry_at(doc, i)->comment);
    EXPECT_EQ(lines(entry_at(back, i)->comment), first) << "first comment line of " << i;
  }
  for (int i = 0; i < 5; i++) EXPECT_STREQ(object(back, 0, i)->name, object(doc, 0, i)->name);
  EXPECT_EQ(lines(object(back, 0, 2)->help[1]), std::vector<std::string>{"inner comment"})
      << "an object comment comes back as its help text";
  EXPECT_EQ(lines(object(back, 0, 4)->help[1]), std::vector<std::string>{"press"});
  RSC_ENTRY *bstr = entry_at(back, 3);
  ASSERT_EQ(help_count(bstr->help), 2);
  EXPECT_STREQ(help_item(bstr->help, 1)->text, "two");
  RSC_ENTRY *bset = entry_at(back, 6);
  ASSERT_EQ(help_count(bset->data.help), 1);
  EXPECT_EQ(help_item(bset->data.help, 0)->number, 4);
  EXPECT_EQ(back->layout.menu_left, 3);
  EXPECT_EQ(back->layout.def_writer[0], 5);
  EXPECT_EQ(back->layout.rsm_value1, 700);
  EXPECT_EQ(back->layout.rsm_value4, 2);
  EXPECT_EQ(back->layout.rsm_value5, 40);
  EXPECT_FALSE(host.called("host_msg_crc_mismatch")) << host.log();
  doc_free(back, 1);
}

TEST_F(RsmTest, TextsThatWouldReadBackDifferentlyAreReplacedAndReportedOnce) {
  name_sample(doc);
  str_lcopy(entry_at(doc, 4)->name, ENTRY_NAME_SIZE, "A@B#C");
  // '@' and '#' become underscores, and CR and LF become one blank each, which is why two blanks
  // are expected before "next".
  entry_at(doc, 0)->comment = comment({"mail@host #1\r\nnext"});
  RSC_ENTRY *str = entry_at(doc, 3);
  str->comment = comment({"[not] a [title]"});
  // With help texts the string's comment is written in brackets, so brackets inside the title and
  // the texts have to become parentheses.
  str->help = help_new(ENTRY_ALERT, 1);
  help_add(str->help, 1, "with ] bracket");
  RSC_ENTRY *alert = entry_at(doc, 2);
  // This entry has no help texts, but "[x]" written as it is would be read back as a bracketed
  // title, so it becomes "(x)".
  alert->comment = comment({"[x]"});
  object(doc, 0, 4)->help[1] = comment({"a@b"});
  testing::internal::CaptureStdout();
  std::string text = write(doc);
  std::string log = testing::internal::GetCapturedStdout();
  // The notice may arrive on standard output or as a host warning, so both are joined before the
  // search. Equal results of find and rfind mean it occurs once, although six texts were changed.
  for (const std::string &call : host.calls_of("host_msg_warning")) log += call + "\n";
  EXPECT_NE(log.find("replaced"), std::string::npos) << log;
  EXPECT_EQ(log.find("replaced"), log.rfind("replaced")) << "reported once: " << log;

  RSC_DOC *back = sample_doc();
  std::swap(doc, back);
  ASSERT_EQ(read(text), 1) << host.log();
  std::swap(doc, back);
  EXPECT_STREQ(entry_at(back, 4)->name, "A_B_C");
  EXPECT_EQ(lines(entry_at(back, 0)->comment), std::vector<std::string>{"mail_host _1  next"});
  EXPECT_EQ(lines(entry_at(back, 3)->comment), std::vector<std::string>{"(not) a (title)"});
  ASSERT_EQ(help_count(entry_at(back, 3)->help), 1);
  EXPECT_STREQ(help_item(entry_at(back, 3)->help, 0)->text, "with ) bracket");
  EXPECT_EQ(lines(entry_at(back, 2)->comment), std::vector<std::string>{"(x)"})
      << "a plain string comment is not taken as a title";
  EXPECT_EQ(entry_at(back, 2)->help, nullptr);
  EXPECT_EQ(lines(object(back, 0, 4)->help[1]), std::vector<std::string>{"a_b"});
  doc_free(back, 1);
}

TEST_F(RsmTest, UnknownEntryKindFailsTheWrite) {
  std::string path = temp_path("bad.rsm");
  ASSERT_EQ(io_open(path.c_str(), "wb"), 1);
  entry_at(doc, 2)->kind = 10;
  EXPECT_EQ(rsm_write_names(doc, 2, 2, 2), 0);
  entry_at(doc, 2)->kind = ENTRY_ALERT;
  EXPECT_EQ(host.count("host_msg_bad_definition_file"), 1);
  // An unknown kind is reported as a bad definition file, not as a write error.
  EXPECT_FALSE(host.called("host_alert_write_error")) << host.log();
  // The writer closes the current file when it fails as well, so none stays open for the next
  // io_open.
  EXPECT_EQ(io_file(), nullptr);
}

TEST_F(RsmTest, HostileLinesAreReadWithoutHarm) {
  std::string text = BANNER;
  text += std::string(5000, '#') + "\n";
  // The number is far beyond the clamp, the kind is negative, and the name runs past the line
  // limit, so its closing '@' is never seen.
  text += "#T 99999999999999999999@-5@" + std::string(4000, 'N') + "\n";
  text += "#O -1@@\n#O 70000@@@@\n#N -3@-9@\n#M @@@@\n#M " + std::string(9, 'z') + "@\n";
  // The explicit length of 6 keeps the two NUL bytes in the text. The last record ends with the
  // file, without a line end.
  text += std::string("#B \0\0@", 6) + "\n#S\n#\n\r\r\n#BE";
  // Answering 1 to the host's questions lets the reader go on to the later lines instead of
  // stopping at the first missing tree or object.
  host.set_default_answer(1);
  int found = 0;
  // The result is ignored, because either outcome is acceptable. What counts is that the call
  // returns, that the banner sets found to 1, and that the file is closed.
  read(text, &found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(io_file(), nullptr);
}
