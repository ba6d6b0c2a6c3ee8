// RSX text form: the layout of the listing, its objects and hex blocks, the save beside the
// resource (never over the RSC file), the converter's listing, and every corpus resource.
#include "resource/rsx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/corpus.h"
#include "common/recording_host.h"
#include "common/rsc_fixture.h"
#include "resource/doc.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"
#include "resource/tree.h"
#include "support/date.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Reads in binary mode, so the text comes back byte for byte and "\n" compares exactly. A file
// that cannot be opened gives "<missing>" instead of an empty string, which lets the save test
// tell "no file" from "empty file".
std::string read_file(const std::string &path) {
  std::string s;
  if (FILE *f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
  } else {
    s = "<missing>";
  }
  return s;
}

bool has(const std::string &text, const std::string &what) { return text.find(what) != std::string::npos; }

// A test calls load() first and may then change loaded.doc before listing(). The header filled by
// load() is the one handed to rsx_list and rsx_save, so a change that affects the sizes needs
// another doc_compute_sizes call.
class Rsx : public ::testing::Test {
 protected:
  RecordingHost host;
  FxLoaded loaded;
  RSHDR32 header{};
  RSC_SIZES sizes{};
  void SetUp() override { host.log_notifications = false; }
  // A failed ASSERT in here returns from load() only, not from the test that called it; the
  // failure is still recorded.
  void load(const RscFixture &fx) {
    fx_load(rsc_fixture_bytes(fx), loaded);
    ASSERT_EQ(loaded.ok, 1) << host.log();
    ASSERT_EQ(doc_compute_sizes(loaded.doc, &header, &sizes, 1), 1);
  }
  std::string listing() {
    std::string path = fx_temp_path("list.rsx");
    // EXPECT and not ASSERT, because a fatal assertion can only return from a void function and
    // this one returns the text.
    EXPECT_EQ(rsx_list(loaded.doc, path.c_str(), &header), 1) << host.log();
    std::string text = read_file(path);
    std::remove(path.c_str());
    return text;
  }
};

// Builds a flat tree: a root box as object 0 with all children directly below it. The parents list
// runs parallel to t.objects, so three children give {-1, 0, 0, 0}, with -1 marking the root.
FxTree tree_of(const std::vector<FxObject> &children) {
  FxTree t;
  t.objects.push_back(fx_object(20, 0, 0, 4, 2));
  std::vector<int> parents = {-1};
  for (const FxObject &o : children) {
    t.objects.push_back(o);
    parents.push_back(0);
  }
  fx_link(t, parents);
  return t;
}

TEST_F(Rsx, EmptyDocumentGivesTheHeadAndNoEntries) {
  load(RscFixture{});
  // Assigned rather than added, so the flags are exactly these five. The outputs left out, such as
  // RSX, Assembler and HRD, must therefore appear as FALSE in the text below.
  loaded.doc->out_flags = OUT_RSC | OUT_VNF | OUT_CHEADER | OUT_CSOURCE2 | OUT_DFN;
  loaded.doc->date_created = 0;
  loaded.doc->date_changed = 0;
  loaded.doc->edition = 3;
  std::string s = listing();
  // rfind with position 0 can match only at the very start, so this checks a prefix and not just
  // that the text occurs somewhere.
  EXPECT_EQ(s.rfind("VNFX;\nVARN_Version = \"2.14 08.02.2015\";\n\n/* Main output files */\n"
                    "Output_RSX = FALSE;\nOutput_RSC = TRUE;\n\n/* include file formats */\n"
                    "Output_C = TRUE;\nOutput_Assembler = FALSE;\n",
                    0),
            0u)
      << s;
  EXPECT_TRUE(has(s, "Output_C_Source2 = TRUE;\n")) << s;
  EXPECT_TRUE(has(s,
                  "\n/* definition file formats */\nOutput_VNF = TRUE;\nOutput_NRSC = FALSE;\n"
                  "Output_DEF = FALSE;\nOutput_DFN = TRUE;\nOutput_HRD = FALSE;\n\n/* file options */\n"))
      << s;
  EXPECT_TRUE(has(s, "Rule1_Add   = \"")) << s;
  EXPECT_TRUE(has(s,
                  "\n/* file info */\nDate_Created = 0; /* 01.01.0000 00:00:00 */\n"
                  "Date_Changed = 0; /* 01.01.0000 00:00:00 */\nEdition = 3;\n\n\n/* file header */\n"
                  "NumString = 0;\n"))
      << s;
  size_t trees = s.find("NumTree = 0;\n");
  // Fatal, because substr with npos as its start would throw instead of reporting the listing.
  ASSERT_NE(trees, std::string::npos) << s;
  // The loaded document keeps its three slots: the stored size, the offset of the colour-icon
  // table, an unset palette.
  EXPECT_EQ(s.substr(trees),
            "NumTree = 0;\nExtensions[3] = {\n\t{ 0x0, 0x0 },\n\t{ 0x30, 0x0 },\n"
            "\t{ 0xFFFFFFFF, 0x0 },\n};\n\n/* Trees */\n\n");
}

TEST_F(Rsx, EntriesObjectsAndSpecs) {
  RscFixture fx;
  FxObject edit = fx_text_object(29, "abcdef", "__", "X");
  // A length of 4 counts the closing zero, so only three characters of "abcdef" are listed: the
  // expected text is "abc" and the record ends in "4,3", where 3 is "__" with its zero.
  edit.ted.txtlen = 4;
  FxObject button = fx_string_object(26, "OK");
  // The extended type goes in the high byte and is listed as (3<<8)+G_BUTTON. The two flags come
  // out as the number 0x5 here, since OUT_VERBOSE is not set.
  button.ext = 3;
  button.flags = OF_SELECTABLE | OF_EXIT;
  // Positions and sizes are given in character cells and listed in pixels of 8 by 16: 1,1,2,1
  // becomes 8,16, 16,16. In the same way the root's 4 by 2 cells become 32,32.
  FxObject user = fx_object(24, 1, 1, 2, 1);
  user.value = 77;
  fx.trees = {tree_of({edit, button, user})};
  fx.strings = {"[1][a][b]", "free"};
  FxImage image;
  image.wb = 18;
  image.hl = 1;
  for (int i = 0; i < 18; i++) image.data.push_back(static_cast<uint8_t>(i));
  fx.images = {image};
  load(fx);
  // The ring holds the tree first and the strings after it, so tree->next is "[1][a][b]". Changing
  // kind alone changes the keyword: the first string is listed as ALERT while the second stays
  // FRSTR.
  RSC_ENTRY *tree = loaded.doc->ring.next;
  tree->kind = ENTRY_DIALOG;
  str_lcopy(tree->name, sizeof tree->name, "MAIN");
  str_lcopy(tree->data.tree->name, OBJ_NAME_SIZE, "ROOT");
  // An empty name leaves the object's opening brace alone on its line, whereas the root's brace
  // follows the word ROOT. The wanted text depends on both forms.
  tree->data.tree->child->name[0] = 0;
  RSC_ENTRY *alert = tree->next;
  alert->kind = ENTRY_ALERT;
  std::string s = listing();
  const char *want =
      "\n/* Trees */\n"
      "DIALOG MAIN = {\n"
      "\tROOT {\n"
      "\t  G_BOX, OF_NONE, OS_NORMAL,\n"
      "\t  INDEX{ 0x00000000L },\n"
      "\t  0,0, 32,32\n"
      "\t\t{\n"
      "\t\t  G_FTEXT, OF_NONE, OS_NORMAL,\n"
      "\t\t  TEDINFO{\n"
      "\t\t\t\"abc\",\n"
      "\t\t\t\"__\",\n"
      "\t\t\t\"X\",\n"
      "\t\t\tIBM, 0, TE_LEFT, 0x1180, 0x0, 0, 4,3 },\n"
      "\t\t  8,32, 80,16\n"
      "\t\t}\n";
  EXPECT_TRUE(has(s, want)) << s;
  EXPECT_TRUE(has(s, "\t\t  (3<<8)+G_BUTTON, 0x5, OS_NORMAL,\n\t\t  STRING{ \"OK\" },\n")) << s;
  EXPECT_TRUE(has(s, "\t\t  USERBLK{ 0, 77 },\n\t\t  8,16, 16,16\n\t\t}\n\t}\n};\n\n")) << s;
  EXPECT_TRUE(has(s, "};\n\n\nALERT ")) << "the first string follows an empty line\n" << s;
  EXPECT_TRUE(has(s, " = { \"[1][a][b]\" };\nFRSTR ")) << s;
  EXPECT_TRUE(has(s, " = { \"free\" };\n\nFRIMG ")) << "the first image follows an empty line\n" << s;
  // 18 bytes: one full line of 16 and one of 2.
  EXPECT_TRUE(has(s,
                  " = { \t18, 1, 0, 0, 1,\n\t{\n\t\t0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, "
                  "0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, \n\t\t0x10, 0x11\n\t}\n };\n\n\n"))
      << s;
}

TEST_F(Rsx, VerboseSwitchNamesEveryFlag) {
  FxObject button = fx_string_object(26, "OK");
  button.flags = OF_SELECTABLE | OF_EXIT;
  button.state = OS_SELECTED | OS_DRAW3D;
  RscFixture fx;
  fx.trees = {tree_of({button})};
  load(fx);
  // Added to the flags already in the document. The same button flags that are listed as 0x5
  // without this switch now appear as names joined by "|".
  loaded.doc->out_flags |= OUT_VERBOSE;
  EXPECT_TRUE(has(listing(), "G_BUTTON, OF_SELECTABLE|OF_EXIT, OS_SELECTED|OS_DRAW3D,\n"));
}

TEST_F(Rsx, TreeWithoutObjectsIsAnEmptyBlock) {
  load(RscFixture{});
  ASSERT_NE(doc_add_entry(loaded.doc, ENTRY_MENU, "BAR", nullptr, 1, 0), nullptr);
  // load() computed the header while the document was still empty, so it has to be computed again
  // after the entry is added and before the listing uses it.
  ASSERT_EQ(doc_compute_sizes(loaded.doc, &header, &sizes, 1), 1);
  EXPECT_TRUE(has(listing(), "/* Trees */\nMENU BAR = {\n};\n\n\n"));
}

TEST_F(Rsx, IconsColourIconsAndPaletteAreListed) {
  FxObject icon = fx_object(31);
  icon.icon.text = "ic";
  icon.icon.wicon = 16;
  icon.icon.hicon = 1;
  // One row of 16 pixels takes 2 bytes. The listing puts the mask before the data, so 0xAB, 0xCD
  // is expected ahead of 0x12, 0x34 although the data is set first here.
  icon.icon.data = {0x12, 0x34};
  icon.icon.mask = {0xAB, 0xCD};
  FxObject ci = fx_object(33);
  // Both objects share the same mono icon, so a single expected string serves for the ICON and for
  // the start of the CICONBLK.
  ci.cicon.mono = icon.icon;
  FxCiconRes res;
  // Two planes of 2 bytes make 4 bytes of colour data, while a mask is always a single plane of 2
  // bytes. With a selected form the listing has four "2 = {" blocks: colour data, colour mask,
  // selected data, selected mask.
  res.planes = 2;
  res.selected = true;
  res.col_data = {1, 2, 3, 4};
  res.col_mask = {5, 6};
  res.sel_data = {7, 8, 9, 10};
  res.sel_mask = {11, 12};
  ci.cicon.res = {res};
  RscFixture fx;
  fx.trees = {tree_of({icon, ci})};
  // 256 colours of four words are 1024 values. Numbering them shows the order: the last row starts
  // at 255 * 4 = 1020, which is 0x03FC.
  for (int i = 0; i < 1024; i++) fx.palette.push_back(static_cast<uint16_t>(i));
  load(fx);
  std::string s = listing();
  EXPECT_TRUE(has(s, "\nRgbPalette[256] = {\n\t{ 0x0000, 0x0001, 0x0002, 0x0003 },\n")) << s;
  EXPECT_TRUE(has(s, "\t{ 0x03FC, 0x03FD, 0x03FE, 0x03FF },\n};\n\n/* Trees */\n")) << s;
  const char *mono =
      "\t\t\t\"ic\", 0x1000,0,0, 0,0,16,1, 0,0,0,0,\n\t\t\t{\n\t\t\t\t0xAB, 0xCD\n\t\t\t},\n"
      "\t\t\t{\n\t\t\t\t0x12, 0x34\n\t\t\t}\n";
  EXPECT_TRUE(has(s, "\t\t  ICON{\n" + std::string(mono) + "\t\t  },\n")) << s;
  EXPECT_TRUE(has(s, "\t\t  CICONBLK{\n" + std::string(mono) +
                         "\t\t\t2 = {\n\t\t\t\t0x01, 0x02, 0x03, 0x04\n\t\t\t}\n"
                         "\t\t\t2 = {\n\t\t\t\t0x05, 0x06\n\t\t\t}\n"
                         "\t\t\t2 = {\n\t\t\t\t0x07, 0x08, 0x09, 0x0A\n\t\t\t}\n"
                         "\t\t\t2 = {\n\t\t\t\t0x0B, 0x0C\n\t\t\t}\n\t\t  },\n"))
      << s;
}

TEST_F(Rsx, SaveWritesBesideTheResourceNeverOverIt) {
  load(RscFixture{});
  std::string rsc = fx_temp_path("save.rsc");
  ASSERT_TRUE(fx_write_file(rsc, {1, 2, 3}));
  std::string rsx = rsc.substr(0, rsc.size() - 3) + "rsx";
  char path[260];
  // rsx_save changes the extension in the caller's buffer, so it gets a writable copy, and the
  // buffer is filled again before the second call to start from the .rsc name once more.
  str_lcopy(path, sizeof path, rsc.c_str());
  host.answer("host_ask_overwrite", 0);
  EXPECT_EQ(rsx_save(loaded.doc, path, &header, 1), 0) << "a no to the question writes nothing";
  EXPECT_EQ(host.calls_of("host_ask_overwrite").at(0), "host_ask_overwrite(" + rsx + ", rsx, 0)")
      << "the question offers the text form's own extension";
  EXPECT_EQ(read_file(rsx), "<missing>");

  str_lcopy(path, sizeof path, rsc.c_str());
  EXPECT_EQ(rsx_save(loaded.doc, path, &header, 1), 1) << host.log();
  // After a successful save both the caller's buffer and the document carry the .rsx name.
  EXPECT_EQ(std::string(path), rsx);
  EXPECT_EQ(std::string(loaded.doc->path), rsx);
  EXPECT_EQ(read_file(rsx).substr(0, 6), "VNFX;\n");
  EXPECT_EQ(read_file(rsc), std::string("\x01\x02\x03")) << "the RSC file is left alone";
  std::remove(rsc.c_str());
  std::remove(rsx.c_str());
}

TEST_F(Rsx, ListingFailsWhenTheFileCannotBeWritten) {
  load(RscFixture{});
  // On Linux /dev/full can be opened but refuses the data, which reaches the write error. The
  // missing directory below fails earlier, when the file is created, and raises the other alert.
  EXPECT_EQ(rsx_list(loaded.doc, "/dev/full", &header), 0);
  EXPECT_EQ(host.count("host_alert_write_error"), 1) << host.log();
  EXPECT_EQ(rsx_list(loaded.doc, "/nonexistent/dir/x.rsx", &header), 0);
  EXPECT_EQ(host.count("host_alert_cant_create"), 1) << host.log();
}

TEST(RsxDate, DateTextOfTimeValues) {
  char buf[RSX_DATE_TEXT_SIZE];
  EXPECT_STREQ(rsx_date_text(buf, sizeof buf, 0), "01.01.0000 00:00:00");
  TIME_TM tm{};
  tm.tm_mday = 7;  // counted from 0
  // The month counts from 0 as well, so 1 is February, but the year is the full number and not an
  // offset from 1900 as in the C library's struct tm.
  tm.tm_mon = 1;
  tm.tm_year = 2015;
  tm.tm_hour = 12;
  tm.tm_min = 34;
  tm.tm_sec = 56;
  EXPECT_STREQ(rsx_date_text(buf, sizeof buf, time_from_tm(&tm)), "08.02.2015 12:34:56");
}

class RsxCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(RsxCorpus, EveryResourceIsListed) {
  RecordingHost host;
  host.log_notifications = false;
  RSC_DOC *doc = doc_new(GetParam().c_str(), "corpus");
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(rsc_load(doc, GetParam().c_str(), 0), 1) << host.log();
  RSHDR32 header{};
  RSC_SIZES sizes{};
  ASSERT_EQ(doc_compute_sizes(doc, &header, &sizes, 1), 1);
  std::string path = fx_temp_path("corpus.rsx");
  EXPECT_EQ(rsx_list(doc, path.c_str(), &header), 1) << host.log();
  std::string s = read_file(path);
  EXPECT_EQ(s.substr(0, 6), "VNFX;\n") << "the first line is the magic word";
  size_t trees = 0, blocks = 0;
  // Adds 1 for an entry whose kind is not above ENTRY_DIALOG, so the test relies on the tree kinds
  // coming first in the enumeration. The ring ends where it returns to its own head.
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) trees += e->kind <= ENTRY_DIALOG;
  // The leading newline counts a keyword only at the start of a line, so the same word inside a
  // quoted string on one line is not taken for a block.
  for (const char *word : {"\nUNKNOWN ", "\nFREE ", "\nMENU ", "\nDIALOG "})
    for (size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + 1)) blocks++;
  EXPECT_EQ(blocks, trees);
  EXPECT_EQ(s.substr(s.size() - 2), "\n\n");
  std::remove(path.c_str());
  doc_free(doc, 1);
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique. The
// index keeps apart files such as a-b.rsc and a_b.rsc, which both turn into a_b_rsc.
INSTANTIATE_TEST_SUITE_P(Corpus, RsxCorpus, ::testing::ValuesIn(corpus_files("rsc")),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                           std::string name;
                           for (char c : info.param.substr(corpus_dir().size()))
                             name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name + "_" + std::to_string(info.index);
                         });

}  // namespace
