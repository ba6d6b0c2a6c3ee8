// C source, first form: the data part line by line, the numbers of free strings and images,
// colour icons, the names the file gives the source, and the generator's side effects.
#include <gtest/gtest.h>

#include "common/recording_host.h"
#include "csrc_harness.h"
#include "printed_template.h"
#include "resource/spec.h"
#include "support/mem.h"

using namespace csrc_test;

namespace {

// Csrc1 binds the shared fixture to form 1, and the tests describe a resource as an RscFixture,
// load it into a Loaded and search the generated C text for exact fragments. data_of gives the
// data part alone, source the whole file under a chosen name, and generate the bare result code. A
// test that edits the document after loading must call build again before generating, so that the
// image matches the document. The recorded host supplies the log for failed loads and the calls
// that the progress and alert tests count.
class Csrc1 : public CsrcFormTest {
 protected:
  Csrc1() : CsrcFormTest(1) {}
};

// Takes 0 to 3 resolutions, the length of the planes table; a larger count would read past it.
// small_cicon(2) gives one resolution with 1 plane and one with 2.
FxCicon small_cicon(int resolutions) {
  FxCicon c;
  c.mono.wicon = 16;
  c.mono.hicon = 1;
  c.mono.text = "ci";
  const int16_t planes[3] = {1, 2, 4};
  for (int i = 0; i < resolutions; i++) {
    FxCiconRes r;
    r.planes = planes[i];
    c.res.push_back(r);
  }
  return c;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t count_of(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// Each array still gets one row of zeros, because standard C before C23 does not accept an empty
// initializer list. The row must have as many zeros as the record has fields.
TEST_F(Csrc1, EmptyDocumentGivesEveryArrayItsEmptyBody) {
  Loaded l;
  ASSERT_TRUE(load_fixture(l, RscFixture{}, dir, "empty.rsc")) << host.log();
  EXPECT_EQ(data_of(l, 1),
            "#define FREEBB 0\n#define FREEIMG 0\n#define FREESTR 0\n\n"
            "BYTE *rs_strings[] = {\n\t0\n};\n\n"
            "USERBLK rs_userblks[] = {\n\t{ 0, 0 }\n};\n\n\n"
            "LONG rs_frstr[] = {\n\t0\n};\n\n"
            "BITBLK rs_bitblk[] = {\n\t{ 0, 0, 0, 0, 0, 0 }\n};\n\n"
            "LONG rs_frimg[] = {\n\t0\n};\n\n"
            "ICONBLK rs_iconblk[] = {\n\t{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }\n};\n\n"
            "TEDINFO rs_tedinfo[] = {\n\t{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }\n};\n\n"
            // Eleven zeros: the record has eleven fields.
            "OBJECT rs_object[] = {\n\t{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }\n};\n\n"
            "_LONG_PTR rs_trindex[] = {\n\t0\n};\n\n"
            "struct foobar {\n\tWORD \tdummy;\n\tWORD \t*image;\n} rs_imdope[] = {\n\t{ 0, 0 }\n};\n\n");
}

// Strings and images inside trees are numbered before the free ones, so each number is also the
// count of those in trees. One string and one image in trees move the first free string, and the
// first free image, from 0 to 1.
TEST_F(Csrc1, FirstFreeStringAndImageNumbers) {
  struct Case {
    const char *what;
    bool tree_strings;
    const char *want;
  };
  const Case cases[] = {
      {"no string or image in a tree", false, "#define FREEBB 0\n#define FREEIMG 0\n#define FREESTR 0\n"},
      {"a string and an image in a tree", true, "#define FREEBB 1\n#define FREEIMG 1\n#define FREESTR 1\n"},
  };
  for (const Case &c : cases) {
    RscFixture fx;
    // Type 25 brings neither a string nor an image, so the first case has a tree and still starts
    // the free numbers at 0.
    FxObject o = c.tree_strings ? fx_string_object(28, "s") : fx_object(25);
    fx.trees = {tree_of({o})};
    if (c.tree_strings) {
      FxObject image = fx_object(23);
      image.image.data = {1, 2};
      fx.trees.push_back(tree_of({image}));
    }
    fx.strings = {"one", "two"};
    fx.images = {FxImage{}};
    Loaded l;
    ASSERT_TRUE(load_fixture(l, fx, dir, "free.rsc")) << host.log();
    EXPECT_NE(data_of(l, 1).find(c.want), std::string::npos) << c.what << "\n" << data_of(l, 1);
  }
}

TEST_F(Csrc1, ImageDataIsEightWordsALineLowByteFirst) {
  FxObject image = fx_object(23);
  image.image.wb = 2;
  image.image.hl = 9;
  // Width 2 times height 9 is 18 bytes, or nine words, one more than a line holds, so the last
  // word stands alone. The bytes 3, 4 become 0x403 and the final 15, 16 become 0x100F.
  image.image.data = {0, 0, 0xFF, 0xFF, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  RscFixture fx;
  fx.trees = {tree_of({image})};
  Loaded l;
  ASSERT_TRUE(load_fixture(l, fx, dir, "img.rsc")) << host.log();
  std::string d = data_of(l, 1);
  EXPECT_NE(d.find("static WORD IMAG0[] = {\n"
                   "0x0, 0xFFFF, 0x403, 0x605, 0x807, 0xA09, 0xC0B, 0xE0D, \n"
                   "0x100F};\n\n"),
            std::string::npos)
      << d;
}

TEST_F(Csrc1, EditableTextFillsItsField) {
  RscFixture fx;
  FxObject edit = fx_text_object(29, "a", "____", "X");
  // A field of 11 bytes holds "a", nine written "\0" and the NUL that C adds to the literal.
  // Without the padding the array would be too short for the text the user can type.
  edit.ted.txtlen = 11;
  fx.trees = {tree_of({edit})};
  Loaded l;
  ASSERT_TRUE(load_fixture(l, fx, dir, "edit.rsc")) << host.log();
  std::string nine;
  for (int i = 0; i < 9; i++) nine += "\\0";
  EXPECT_NE(data_of(l, 1).find("\t(BYTE *)\"a" + nine + "\",\n"), std::string::npos) << data_of(l, 1);
}

// The icons have 1 and 2 resolutions, which makes three rows in rs_cicon. The first icon starts at
// row 0 and the second at row 1; row 1 links on to row 2, its next resolution.
TEST_F(Csrc1, ColourIconsInTwoTreesAreNumberedAcrossTrees) {
  RscFixture fx;
  FxObject a = fx_object(33);
  a.cicon = small_cicon(1);
  FxObject b = fx_object(33);
  b.cicon = small_cicon(2);
  fx.trees = {tree_of({a}), tree_of({b})};
  Loaded l;
  ASSERT_TRUE(load_fixture(l, fx, dir, "ci.rsc")) << host.log();
  std::string d = data_of(l, 1);
  EXPECT_NE(d.find("G_CICON, OF_LASTOB, OS_NORMAL, 0x0L,"), std::string::npos) << d;
  EXPECT_NE(d.find("G_CICON, OF_LASTOB, OS_NORMAL, 0x1L,"), std::string::npos) << d;
  EXPECT_NE(d.find("static WORD RS0_1CDATA[]"), std::string::npos);
  EXPECT_NE(d.find("static WORD RS1_2CDATA[]"), std::string::npos);
  // rs_cicon comes first, so that the colour-icon blocks can point into it.
  size_t cicon = d.find("CICON rs_cicon[] = {\n"), block = d.find("CICONBLK rs_ciconblk[] = {\n");
  ASSERT_NE(cicon, std::string::npos) << d;
  ASSERT_NE(block, std::string::npos) << d;
  EXPECT_LT(cicon, block);
  // Both tables mention &rs_cicon, so each is cut out before counting; otherwise a link between
  // resolutions could pass for a pointer from an icon block.
  std::string cicons = d.substr(cicon, block - cicon);
  EXPECT_EQ(count_of(cicons, "\n\t{ "), 3u) << "one line per resolution:\n" << cicons;
  EXPECT_NE(cicons.find("&rs_cicon[2] },\n"), std::string::npos) << cicons;
  std::string blocks = d.substr(block, d.find("};", block) - block);
  EXPECT_EQ(count_of(blocks, "}, &rs_cicon[0] },\n"), 1u) << blocks;
  EXPECT_EQ(count_of(blocks, "}, &rs_cicon[1] }\n"), 1u) << blocks;
  // The icon's number stands in the pointer fields, 0 for the first tree's icon and 1 for the
  // second's: counting does not restart with each tree.
  EXPECT_NE(blocks.find("(WORD *)0L, (WORD *)0L,"), std::string::npos) << blocks;
  EXPECT_NE(blocks.find("(WORD *)1L, (WORD *)1L,"), std::string::npos) << blocks;
}

TEST_F(Csrc1, ColourIconWithoutResolutionsPointsAtNothing) {
  RscFixture fx;
  FxObject a = fx_object(33);
  a.cicon = small_cicon(1);
  fx.trees = {tree_of({a})};
  Loaded l;
  ASSERT_TRUE(load_fixture(l, fx, dir, "nores.rsc")) << host.log();
  CICONBLK *cb = l.doc->ring.next->data.tree->child->spec.ciconblk;
  obspec_free_cicon_chain(cb->mainlist);
  // The chain has just been freed, so the pointer must be cleared before build; otherwise the icon
  // would still refer to released memory.
  cb->mainlist = nullptr;
  ASSERT_TRUE(l.build());
  std::string d = data_of(l, 1);
  EXPECT_NE(d.find(" }, 0 }\n"), std::string::npos) << d;
}

// Both documents come from the same fixture, and only one gets the two additional entries. Equal
// output shows that they add no rows and shift no numbers; the file names a.rsc and b.rsc do not
// matter, as the data part does not contain them.
TEST_F(Csrc1, TreesWithoutObjectsAndBubbleSetsAreLeftOut) {
  RscFixture fx;
  fx.trees = {tree_of({fx_string_object(28, "x")})};
  fx.strings = {"s"};
  Loaded plain, extra;
  ASSERT_TRUE(load_fixture(plain, fx, dir, "a.rsc")) << host.log();
  ASSERT_TRUE(load_fixture(extra, fx, dir, "b.rsc")) << host.log();
  ASSERT_NE(doc_add_entry(extra.doc, ENTRY_DIALOG, "EMPTY", nullptr, 1, 0), nullptr);
  ASSERT_NE(doc_add_entry(extra.doc, ENTRY_BGH_MORE, "BUBBLE", nullptr, 1, 0), nullptr);
  ASSERT_TRUE(extra.build());
  EXPECT_EQ(data_of(extra, 1), data_of(plain, 1));
  EXPECT_EQ(count_of(data_of(extra, 1), "OBJ "), 1u);
}

// The second string loses its text but keeps its row, written as "". If it were skipped, "three"
// would move from number 2 to 1, and a program using the RSC numbers would get the wrong string.
TEST_F(Csrc1, EveryFreeStringIsListedAlsoWithoutText) {
  RscFixture fx;
  fx.strings = {"one", "two", "three"};
  Loaded l;
  ASSERT_TRUE(load_fixture(l, fx, dir, "s.rsc")) << host.log();
  RSC_ENTRY *second = l.doc->ring.next->next;
  ASSERT_EQ(second->kind, ENTRY_STRING);
  mem_free(second->data.text);
  second->data.text = nullptr;
  ASSERT_TRUE(l.build());
  std::string d = data_of(l, 1);
  EXPECT_NE(d.find("LONG rs_frstr[] = {\n\t0L,\n\t1L,\n\t2L\n};"), std::string::npos)
      << "free string n must stay string n of the RSC file:\n"
      << d;
  EXPECT_NE(d.find("\t(BYTE *)\"one\",\n\t(BYTE *)\"\",\n\t(BYTE *)\"three\"\n"), std::string::npos) << d;
}

TEST_F(Csrc1, ImageAndEntryIndexesStayAsTheyWere) {
  RscFixture fx;
  FxObject a = fx_object(33);
  a.cicon = small_cicon(2);
  fx.trees = {tree_of({a}), tree_of({fx_string_object(26, "b")})};
  fx.strings = {"x", "y"};
  fx.images = {FxImage{}};
  Loaded l;
  ASSERT_TRUE(load_fixture(l, fx, dir, "same.rsc")) << host.log();
  // A copy, not a pointer, so that a change made in place shows in the comparison. Both forms run
  // on the same loaded document, the second on whatever the first left behind.
  std::vector<uint8_t> before(l.image->block, l.image->block + l.image->size);
  std::vector<int32_t> indexes;
  for (RSC_ENTRY *e = l.doc->ring.next; e != &l.doc->ring; e = e->next) indexes.push_back(e->index);
  for (int form : {1, 2}) {
    ASSERT_EQ(generate(l, form, dir + "/same.rsh"), 1) << host.log();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), l.image->block)) << "form " << form;
    std::vector<int32_t> after;
    for (RSC_ENTRY *e = l.doc->ring.next; e != &l.doc->ring; e = e->next) after.push_back(e->index);
    EXPECT_EQ(after, indexes) << "form " << form;
  }
}

// The two names follow different rules: pname keeps the case of the file name, while %n in the
// heading gives it in lower case and without extension.
TEST_F(Csrc1, PnameNamesTheRscFileAsWritten) {
  Loaded l;
  ASSERT_TRUE(load_fixture(l, RscFixture{}, dir, "Nine-Wdg.rsc")) << host.log();
  std::string s = source(l, "Nine-Wdg.rsh");
  EXPECT_NE(s.find("BYTE pname[] = \"Nine-Wdg.rsc\";\n"), std::string::npos) << s;
  EXPECT_NE(s.find(" * GEM resource C output of nine-wdg\n"), std::string::npos) << s;
  EXPECT_NE(s.find("WORD _rsc_format = 1; /* RSC_FORM_SOURCE1 */\n"), std::string::npos);
}

// The printed template saved as varn_c1.tpl gives the built-in's source: pname names the RSC
// file as written (case kept, escaped) in both, not as "%N" would give it.
TEST_F(Csrc1, PrintedTemplateSavedAsItsFileGivesTheBuiltInSource) {
  for (const char *name : {"desktop", "Tom's"}) {
    Loaded l;
    ASSERT_TRUE(load_fixture(l, RscFixture{}, dir, std::string(name) + ".rsc")) << host.log();
    TemplateSources t = sources_from_both_templates(l, 1, dir, std::string(name) + ".rsh");
    EXPECT_EQ(t.printed, 1) << name;
    // If both runs failed, two empty texts would compare equal and the test would pass; this rules
    // that out.
    ASSERT_FALSE(t.built_in.empty()) << name << ": " << host.log();
    EXPECT_EQ(t.from_file, t.built_in) << name << ": the template file gives another source";
  }
  // Equality alone would also hold if both sources had the same wrong name, so the expected pname
  // is checked literally as well.
  Loaded l;
  ASSERT_TRUE(load_fixture(l, RscFixture{}, dir, "desktop.rsc")) << host.log();
  EXPECT_NE(sources_from_both_templates(l, 1, dir, "desktop.rsh").from_file.find("BYTE pname[] = \"desktop.rsc\";\n"),
            std::string::npos);
}

TEST_F(Csrc1, ProgressNamesEverySection) {
  RscFixture fx;
  FxObject a = fx_object(33);
  a.cicon = small_cicon(1);
  fx.trees = {tree_of({a})};
  Loaded l;
  ASSERT_TRUE(load_fixture(l, fx, dir, "p.rsc")) << host.log();
  // Drops the calls recorded while loading, so that only the generator's own steps are compared.
  host.clear();
  source(l);
  std::vector<std::string> steps = host.calls_of("host_progress_step");
  std::string got;
  for (const std::string &s : steps) got += s + " ";
  // The steps are expected in the order the sections are reached, not in numeric order: 4 comes
  // before 3, and 12 stands between 9 and 10.
  EXPECT_EQ(got,
            "host_progress_step(4) host_progress_step(3) host_progress_step(5) host_progress_step(6) "
            "host_progress_step(7) host_progress_step(8) host_progress_step(9) host_progress_step(12) "
            "host_progress_step(10) host_progress_step(11) host_progress_step(13) host_progress_step(14) ");
  EXPECT_EQ(host.count("host_progress_file"), 1);
}

// The directory "missing" is not there, so the create fails. The result must be 0, with one alert
// and not one per section.
TEST_F(Csrc1, FileThatCannotBeCreatedFails) {
  Loaded l;
  ASSERT_TRUE(load_fixture(l, RscFixture{}, dir, "x.rsc")) << host.log();
  EXPECT_EQ(generate(l, 1, dir + "/missing/x.rsh"), 0);
  EXPECT_EQ(host.count("host_alert_cant_create"), 1) << host.log();
}

TEST_F(Csrc1, PrinterWritesHelpAndTheTemplateUnexpanded) {
  int printed = 0;
  std::string s = printed_template(dir + "/print.txt", tpl_print_csrc1, &printed);
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(s.rfind("/*\n * Template file for C-sourcecode-output\n * (old format, Atari RCS compatible)\n", 0), 0u)
      << s.substr(0, 200);
  // Without this check a shorter text would make the unsigned subtraction below wrap around, and
  // substr would throw instead of giving a readable failure.
  ASSERT_GE(s.size(), std::strlen(csrc1_template));
  // The tail must be the template byte for byte: placeholders such as %n stay as they are, so that
  // the printed file can serve as a template again.
  EXPECT_EQ(s.substr(s.size() - std::strlen(csrc1_template)), csrc1_template);
  EXPECT_NE(s.find("%BEGIN%\n/*\n * GEM resource C output of %n\n"), std::string::npos);
}

}  // namespace
