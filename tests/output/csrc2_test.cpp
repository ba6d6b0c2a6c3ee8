// C source, second form: arrays left out when empty, colour-icon links, extended types,
// language variants of templates, name comments, and the names a file name gives the source.
#include <gtest/gtest.h>

#include "common/corpus.h"
#include "common/recording_host.h"
#include "csrc_harness.h"
#include "printed_template.h"
#include "resource/spec.h"
#include "support/mem.h"
#include "support/str.h"

using namespace csrc_test;

namespace {

// Binds the fixture to form 2: source() then writes through csrc2_write. data_of and generate take
// the form as an argument, so the tests pass it there again.
class Csrc2 : public CsrcFormTest {
 protected:
  Csrc2() : CsrcFormTest(2) {}
};

// Finds the text anywhere and says nothing about order. Where position matters, the expected text
// therefore carries its neighbours and newlines with it.
bool has(const std::string &text, const std::string &what) { return text.find(what) != std::string::npos; }

TEST_F(Csrc2, EmptyDocumentHasNoArrays) {
  Loaded l;
  ASSERT_TRUE(load_fixture(l, RscFixture{}, dir, "empty.rsc")) << host.log();
  // data_of runs only the numbering and the data part, while source() runs the whole template. An
  // empty document thus gives no data at all, yet the count defines below are still written, with
  // 0.
  EXPECT_EQ(data_of(l, 2), "");
  std::string s = source(l);
  EXPECT_TRUE(has(s, "#define NUM_OBS     0\n#define NUM_TREE\t0\n")) << s;
  EXPECT_TRUE(has(s, "int _rsc_format = 2; /* RSC_FORM_SOURCE2 */\n"));
}

TEST_F(Csrc2, ArraysWithoutRecordsAreLeftOut) {
  RscFixture fx;
  fx.strings = {"only", "strings"};
  Loaded l;
  ASSERT_TRUE(load_fixture(l, fx, dir, "strings.rsc")) << host.log();
  // The comparison is exact because it must also show what is absent: any object, tree or image
  // array written for a count of 0 would make it fail. The prefix strings_ comes from the title
  // strings.rsc.
  EXPECT_EQ(data_of(l, 2),
            "static char strings_string_0[] = \"only\";\n"
            "static char strings_string_1[] = \"strings\";\n\n\n"
            "static char *rs_frstr[] = {\n\tstrings_string_0,\n\tstrings_string_1\n};\n\n\n");
}

TEST_F(Csrc2, ColourIconResolutionsAreLinkedAndThePaletteFollows) {
  // Type 33 is G_CICON. The three resolutions added below have 1, 2 and 4 planes, and only the one
  // with 2 planes has selected data.
  FxObject ci = fx_object(33);
  ci.cicon.mono.wicon = 16;
  ci.cicon.mono.hicon = 1;
  for (int16_t planes : {1, 2, 4}) {
    FxCiconRes r;
    r.planes = planes;
    r.selected = planes == 2;
    ci.cicon.res.push_back(r);
  }
  RscFixture fx;
  fx.trees = {tree_of({ci})};
  // 1024 words make 256 rows of four. The last row holds 1020 to 1023, which is 0x03FC to 0x03FF,
  // the row expected just before the closing brace.
  for (int i = 0; i < 1024; i++) fx.palette.push_back(static_cast<uint16_t>(i));
  Loaded l;
  ASSERT_TRUE(load_fixture(l, fx, dir, "res3.rsc")) << host.log();
  std::string d = data_of(l, 2);
  EXPECT_TRUE(has(d, "\n#define RSC_HAS_PALETTE 1\n")) << d;
  EXPECT_TRUE(has(d, "#else\nstatic _WORD rgb_palette[][4] = {\n#endif\n\t{ 0x0000, 0x0001, 0x0002, 0x0003 },\n")) << d;
  EXPECT_TRUE(has(d, "\t{ 0x03FC, 0x03FD, 0x03FE, 0x03FF }\n};\n#endif\n\n\n")) << d;
  // Each record points to the next one in the same array and the last one holds 0, which ends the
  // chain for a reader that follows it. Records without selected data hold 0 in both of those
  // fields, so only the second names SDATA and SMASK.
  EXPECT_TRUE(has(d,
                  "static CICON rs_cicon[] = {\n"
                  "\t{ 1, (_WORD *) RS0_1CDATA, (_WORD *) RS0_1CMASK, 0, 0, &rs_cicon[1] },\n"
                  "\t{ 2, (_WORD *) RS0_2CDATA, (_WORD *) RS0_2CMASK, (_WORD *) RS0_2SDATA, "
                  "(_WORD *) RS0_2SMASK, &rs_cicon[2] },\n"
                  "\t{ 4, (_WORD *) RS0_4CDATA, (_WORD *) RS0_4CMASK, 0, 0, 0 }\n};\n"))
      << d;
  // The colour icon block ends with the address of the first resolution, where its chain starts.
  EXPECT_TRUE(has(d, "}, &rs_cicon[0] }\n};")) << d;
}

TEST_F(Csrc2, ExtendedTypesAreDecimalBelow128) {
  FxObject big = fx_string_object(26, "a");
  // 200 lies above the limit and is written as 0xC8, while 17 below lies under it and stays
  // decimal. Types 26 and 28 are written by name, as G_BUTTON and G_STRING.
  big.ext = 200;
  FxObject small = fx_string_object(28, "b");
  small.ext = 17;
  RscFixture fx;
  fx.trees = {tree_of({big, small})};
  Loaded l;
  ASSERT_TRUE(load_fixture(l, fx, dir, "ext.rsc")) << host.log();
  std::string d = data_of(l, 2);
  EXPECT_TRUE(has(d, ", (0xC8<<8)+G_BUTTON, ")) << d;
  EXPECT_TRUE(has(d, ", (17<<8)+G_STRING, ")) << d;
}

TEST_F(Csrc2, TemplateOfEditableTextKeepsItsLanguages) {
  struct Case {
    const char *tmplt;
    const char *want;
  };
  // Newlines separate the language variants. In the first case the empty middle variant takes the
  // text of the first, so EN, nothing, ES becomes EN, EN, ES. In the second case nothing follows
  // EN but empty variants, and a single EN is left.
  const Case cases[] = {
      {"EN\n\nES", "\"EN\\nEN\\nES\";"},
      {"EN\n\n", "\"EN\";"},
  };
  for (const Case &c : cases) {
    RscFixture fx;
    fx.trees = {tree_of({fx_text_object(29, "t", "x", "X")})};
    Loaded l;
    ASSERT_TRUE(load_fixture(l, fx, dir, "lang.rsc")) << host.log();
    // The first entry of the ring is the only tree, and the first child of its root is the
    // editable text. Its text is string 0 and its template string 1, hence lang_string_1 below.
    TEDINFO *te = l.doc->ring.next->data.tree->child->spec.tedinfo;
    // The document owns this text, so the old one is released and a heap copy takes its place,
    // never the literal of the case table.
    mem_free(te->te_ptmplt);
    te->te_ptmplt = str_dup(c.tmplt);
    // The image built by the load still holds the old template. Building again replaces only the
    // image, so te stays valid.
    ASSERT_TRUE(l.build());
    std::string d = data_of(l, 2);
    EXPECT_TRUE(has(d, "static char lang_string_1[] = " + std::string(c.want))) << d;
    EXPECT_STREQ(te->te_ptmplt, c.tmplt) << "the document's text stays as it was";
  }
}

TEST_F(Csrc2, ImageCommentsNameTheirObjectOrEntry) {
  FxObject image = fx_object(23);
  image.image.data = {0xAA, 0x55};
  RscFixture fx;
  fx.trees = {tree_of({image})};
  fx.images = {FxImage{}, FxImage{}};
  Loaded l;
  ASSERT_TRUE(load_fixture(l, fx, dir, "img.rsc")) << host.log();
  std::vector<RSC_ENTRY *> images;
  // The ring is circular and doc->ring is its head, not an entry, so the walk ends when it comes
  // back there.
  for (RSC_ENTRY *e = l.doc->ring.next; e != &l.doc->ring; e = e->next)
    if (e->kind == ENTRY_IMAGE) images.push_back(e);
  ASSERT_EQ(images.size(), 2u);
  // The names are set in the loaded document without building again, because the comments take
  // them from the document and not from the image.
  str_lcopy(images[0]->name, sizeof images[0]->name, "LOGO");
  images[1]->name[0] = 0;
  str_lcopy(l.doc->ring.next->data.tree->child->name, OBJ_NAME_SIZE, "PICTURE");
  std::string d = data_of(l, 2);
  // The image of the object in the tree is numbered first, then the free images follow in ring
  // order as IMAGE1 and IMAGE2.
  EXPECT_TRUE(has(d, "/* data of PICTURE */\nstatic _UBYTE IMAGE0[] = {\n0xAA, 0x55};\n\n")) << d;
  EXPECT_TRUE(has(d, "/* data of LOGO */\nstatic _UBYTE IMAGE1[] = {\n")) << d;
  // The expected text runs from the end of one array straight into the next declaration, so a
  // comment between them, even an empty one, would break the match.
  EXPECT_TRUE(has(d, "};\n\nstatic _UBYTE IMAGE2[] = {\n")) << "an unnamed image has no comment\n" << d;
}

TEST_F(Csrc2, ImageDataIsSixteenBytesALine) {
  FxObject image = fx_object(23);
  // 2 bytes by 9 lines give 18 bytes: a full line of 16 and a second line of 2. The values i * 15
  // reach 17 * 15 = 255 and so still fit a byte.
  image.image.wb = 2;
  image.image.hl = 9;
  for (int i = 0; i < 18; i++) image.image.data.push_back(static_cast<uint8_t>(i * 15));
  RscFixture fx;
  fx.trees = {tree_of({image})};
  Loaded l;
  ASSERT_TRUE(load_fixture(l, fx, dir, "img.rsc")) << host.log();
  std::string d = data_of(l, 2);
  // A full line keeps the comma and space before its newline, while the last value is followed
  // directly by the closing brace.
  EXPECT_TRUE(has(d,
                  "static _UBYTE IMAGE0[] = {\n"
                  "0x00, 0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A, 0x69, 0x78, 0x87, 0x96, 0xA5, "
                  "0xB4, 0xC3, 0xD2, 0xE1, \n0xF0, 0xFF};\n\n"))
      << d;
}

TEST_F(Csrc2, TitleGivesTheStringPrefix) {
  RscFixture fx;
  fx.trees = {tree_of({fx_string_object(28, "s")})};
  Loaded l;
  ASSERT_TRUE(load_fixture(l, fx, dir, "MYAPP.RSC")) << host.log();
  std::string s = source(l, "MYAPP.rsh");
  // Identifiers take the title in lower case, unlike the file names checked further down.
  EXPECT_TRUE(has(s, "static char myapp_string_0[] = \"s\";\n")) << s;
  EXPECT_TRUE(has(s, "C_UNION(myapp_string_0)")) << s;
  EXPECT_TRUE(has(s, "_WORD myapp_rsc_load(void)\n"));
  EXPECT_TRUE(has(s, "#include \"MYAPP.h\"\n")) << "the include keeps the case of its file";
  EXPECT_TRUE(has(s, "char rs_name[] = \"MYAPP.rsc\";\n"));
}

// A file name that is no C identifier: identifiers get '_' for what they cannot hold, the
// names of files stay as written.
TEST_F(Csrc2, FileNameThatIsNoIdentifier) {
  std::string path;
  for (const std::string &p : corpus_files("rsc"))
    if (p.size() >= 13 && p.compare(p.size() - 13, 13, "/nine-wdg.rsc") == 0) path = p;
  if (path.empty()) GTEST_SKIP() << "corpus file nine-wdg.rsc not found";
  // The same file is loaded under both titles, so only the letter case differs. The identifiers
  // must come out in lower case both times, while the file names follow the title.
  for (const char *title : {"nine-wdg.rsc", "NINE-WDG.RSC"}) {
    Loaded l;
    ASSERT_TRUE(l.load(path, title)) << host.log();
    std::string base = std::string(title).substr(0, 8);
    std::string s = source(l, base + ".rsh");
    EXPECT_TRUE(has(s, "static char nine_wdg_string_0[] = ")) << title;
    EXPECT_TRUE(has(s, "_WORD nine_wdg_rsc_load(void)\n")) << title;
    EXPECT_TRUE(has(s, "_WORD nine_wdg_rsc_gaddr(_WORD type, _WORD idx, void *gaddr)\n")) << title;
    EXPECT_TRUE(has(s, "_WORD nine_wdg_rsc_free(void)\n")) << title;
    EXPECT_TRUE(has(s, "#include \"" + base + ".h\"\n")) << title;
    EXPECT_TRUE(has(s, "char rs_name[] = \"" + base + ".rsc\";\n")) << title;
    // The trailing underscore limits the search to identifiers, since in file names a dot follows
    // the base.
    EXPECT_FALSE(has(s, "nine-wdg_")) << title << ": a '-' inside an identifier";
    Loaded first;
    ASSERT_TRUE(first.load(path, title));
    // The first form is written under a base that differs from the title. pname must follow the
    // output path, giving nine-wdg_1.rsc for the title nine-wdg.rsc.
    std::string one = dir + "/" + base + "_1.rsh";
    ASSERT_EQ(generate(first, 1, one), 1);
    EXPECT_TRUE(has(read_file(one), "BYTE pname[] = \"" + base + "_1.rsc\";\n"));
  }
}

// The #include names the file by its bytes (the preprocessor decodes no escapes there);
// rs_name is a C string and stays escaped. A name no #include can hold keeps the escapes.
TEST_F(Csrc2, IncludeNamesTheRealFile) {
  // The bytes C3 9C stand raw in the include but as octal 303 and 234 in the string. The percent
  // sign, which also starts the placeholders of a template, must come through unchanged. The
  // double quote is the character an include cannot hold.
  struct Case {
    const char *base, *include, *rs_name;
  } cases[] = {
      {"Tom's", "#include \"Tom's.h\"\n", "char rs_name[] = \"Tom\\'s.rsc\";\n"},
      {"\xC3\x9Cmlaut", "#include \"\xC3\x9Cmlaut.h\"\n", "char rs_name[] = \"\\303\\234mlaut.rsc\";\n"},
      {"100%", "#include \"100%.h\"\n", "char rs_name[] = \"100%.rsc\";\n"},
      {"a\"b", "#include \"a\\\"b.h\"\n", "char rs_name[] = \"a\\\"b.rsc\";\n"},
  };
  for (const Case &c : cases) {
    Loaded l;
    ASSERT_TRUE(load_fixture(l, RscFixture{}, dir, std::string(c.base) + ".rsc")) << host.log();
    std::string s = source(l, std::string(c.base) + ".rsh");
    EXPECT_TRUE(has(s, c.include)) << c.base << ":\n" << s.substr(s.find("#define RSC_STATIC_FILE"), 80);
    EXPECT_TRUE(has(s, c.rs_name)) << c.base;
  }
}

// The printed template saved as varn_c2.tpl gives the built-in's source, the names of files
// included.
TEST_F(Csrc2, PrintedTemplateSavedAsItsFileGivesTheBuiltInSource) {
  for (const char *name : {"desktop", "Tom's"}) {
    Loaded l;
    ASSERT_TRUE(load_fixture(l, RscFixture{}, dir, std::string(name) + ".rsc")) << host.log();
    TemplateSources t = sources_from_both_templates(l, 2, dir, std::string(name) + ".rsh");
    EXPECT_EQ(t.printed, 1) << name;
    // Both texts stay empty when generating fails, and two empty texts would compare equal, so the
    // built-in source must exist before the comparison means anything.
    ASSERT_FALSE(t.built_in.empty()) << name << ": " << host.log();
    EXPECT_EQ(t.from_file, t.built_in) << name << ": the template file gives another source";
  }
}

TEST_F(Csrc2, NamesCannotEndTheirComments) {
  RscFixture fx;
  fx.trees = {tree_of({fx_text_object(21, "t"), fx_object(23)})};
  fx.images = {FxImage{}};
  Loaded l;
  ASSERT_TRUE(load_fixture(l, fx, dir, "names.rsc")) << host.log();
  RSC_ENTRY *tree = l.doc->ring.next;
  // The name holds both dangers: an end of comment, which must come out with a space between star
  // and slash, and a newline, which must become a space.
  str_lcopy(tree->name, sizeof tree->name, "T*/REE\nX");
  str_lcopy(tree->data.tree->child->name, OBJ_NAME_SIZE, "TEXT*/");
  str_lcopy(tree->data.tree->child->next->name, OBJ_NAME_SIZE, "PIC*/");
  RSC_ENTRY *image = tree->next;
  // The entry after the tree must be the free image, or the next line would name something else
  // and the checks on IMG would mean nothing.
  ASSERT_EQ(image->kind, ENTRY_IMAGE);
  str_lcopy(image->name, sizeof image->name, "IMG*/");
  std::string d = data_of(l, 2);
  for (const char *broken : {"T*/", "TEXT*/", "PIC*/", "IMG*/", "REE\nX"})
    EXPECT_FALSE(has(d, broken)) << "name " << broken << " ends its comment:\n" << d;
  EXPECT_TRUE(has(d, "/* T* /REE X */\n\n")) << d;
  EXPECT_TRUE(has(d, " /* TEXT* / */\n")) << d;
  EXPECT_TRUE(has(d, "/* data of PIC* / */\n")) << d;
  EXPECT_TRUE(has(d, "/* data of IMG* / */\n")) << d;
}

TEST_F(Csrc2, NumberingCountsWhatTheImageHolds) {
  FxObject ci = fx_object(33);
  ci.cicon.mono.wicon = 16;
  ci.cicon.mono.hicon = 1;
  ci.cicon.res.push_back(FxCiconRes{});
  FxObject icon = fx_object(31);
  icon.icon.text = "i";
  FxObject user = fx_object(24);
  RscFixture fx;
  fx.trees = {tree_of({fx_text_object(22, "t"), ci, icon, user, fx_object(23)})};
  fx.strings = {"a", "b"};
  fx.images = {FxImage{}};
  Loaded l;
  ASSERT_TRUE(load_fixture(l, fx, dir, "count.rsc")) << host.log();
  for (int crc : {0, 1}) {
    // The check string adds one free string to the image, so the image is built again for each
    // setting and the numbering must follow it.
    l.doc->layout.embed_rsm_crc = crc;
    ASSERT_TRUE(l.build());
    // Counting starts from zeros, not from a copy of the header as data_of does, so a number that
    // matches can only come from csrc2_number.
    RSHDR32 counts{};
    csrc2_number(l.doc, &counts, l.image);
    const RSHDR32 &h = l.image->header;
    EXPECT_EQ(counts.rsh_nobs, h.rsh_nobs);
    EXPECT_EQ(counts.rsh_ntree, h.rsh_ntree);
    EXPECT_EQ(counts.rsh_nted, h.rsh_nted);
    EXPECT_EQ(counts.rsh_nib, h.rsh_nib);
    EXPECT_EQ(counts.rsh_nbb, h.rsh_nbb);
    EXPECT_EQ(counts.rsh_nstring, h.rsh_nstring) << "check string " << crc;
    EXPECT_EQ(counts.rsh_nimages, h.rsh_nimages);
    // Strings: 3 of the text, 1 of the colour icon, 1 of the icon, 2 free, the check string.
    EXPECT_EQ(l.doc->n_strings, 7 + crc);
    // Two for the icon, one for the object and one free image make 4. The monochrome planes of the
    // colour icon are not counted here.
    EXPECT_EQ(l.doc->n_bitblks, 4) << "icon mask and data, the G_IMAGE, the free image";
    EXPECT_EQ(l.doc->n_userblks, 1);
    EXPECT_EQ(l.doc->n_cicons, 1);
    EXPECT_EQ(l.doc->n_cicon_res, 1);
  }
}

TEST_F(Csrc2, PrinterWritesHelpAndBothTexts) {
  int printed = 0;
  std::string s = printed_template(dir + "/print.txt", tpl_print_csrc2, &printed);
  EXPECT_EQ(printed, 1);
  EXPECT_TRUE(has(s, " * (new format with initialized structures)\n")) << s.substr(0, 200);
  std::string both = std::string(csrc2_template_head) + csrc2_template_body;
  // The subtraction below would wrap around if the printed text were shorter than the template.
  ASSERT_GE(s.size(), both.size());
  // The help comes first and the template must end the output byte for byte, with its placeholders
  // such as %B not replaced.
  EXPECT_EQ(s.substr(s.size() - both.size()), both);
  EXPECT_TRUE(has(s, "#define NUM_BB\t\t%B\n")) << "the body keeps its tabs";
}

}  // namespace
