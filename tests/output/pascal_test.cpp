// Pascal source output: literals and word arrays as the format writes them, the typed constants
// of every record kind, and a source that fpc compiles (and runs) against a small unit holding
// the type names the source uses.
#include <gtest/gtest.h>

#include "common/corpus.h"
#include "output/include.h"
#include "output/pascal.h"
#include "outputs_fixture.h"
#include "printed_template.h"
#include "resource/outfile.h"
#include "support/mem.h"

using namespace outtest;

namespace {

// Returns an empty string when pascal_write reports anything but 1, so tests assert that the text
// is not empty before searching it. The image must be built first, since layout() is null without
// one. The same name overwrites the earlier output in the scratch folder.
std::string write_pascal(Built &built, const Scratch &scratch, const std::string &name = "out.rsi") {
  std::string path = scratch.path(name);
  if (pascal_write(built.doc, built.layout(), path.c_str(), built.image, inc_defs_pascal) != 1) return "";
  return read_file(path);
}

// The types and constants the source refers to, as a program would take them from its GEM unit.
const char GEM_UNIT[] =
    "unit varnaes;\n"
    "interface\n"
    "type\n"
    "  USERBLK = record ub_code: Pointer; ub_parm: LongInt; end;\n"
    "  BITBLK = record bi_pdata: Pointer; bi_wb, bi_hl: Word; bi_x, bi_y: SmallInt; bi_color: Word; end;\n"
    "  BITBLKPtr = ^BITBLK;\n"
    "  ICONBLK = record\n"
    "    ib_pmask, ib_pdata: Pointer; ib_ptext: PChar; ib_char: Word;\n"
    "    ib_xchar, ib_ychar, ib_xicon, ib_yicon, ib_wicon, ib_hicon: SmallInt;\n"
    "    ib_xtext, ib_ytext, ib_wtext, ib_htext: SmallInt;\n"
    "  end;\n"
    "  CICONPtr = ^CICON;\n"
    "  CICON = record\n"
    "    num_planes: SmallInt; col_data, col_mask, sel_data, sel_mask: Pointer; next_res: CICONPtr;\n"
    "  end;\n"
    "  CICONBLK = record monoblk: ICONBLK; mainlist: CICONPtr; end;\n"
    "  TEDINFO = record\n"
    "    te_ptext, te_ptmplt, te_pvalid: PChar;\n"
    "    te_font, te_resvd1, te_just: SmallInt; te_color: Word;\n"
    "    te_resvd2, te_thickness, te_txtlen, te_tmplen: SmallInt;\n"
    "  end;\n"
    "  OBSPEC = record\n"
    "    case Integer of\n"
    "      0: (index: LongWord);\n"
    "      1: (ted_info: ^TEDINFO);\n"
    "      2: (bit_blk: ^BITBLK);\n"
    "      3: (user_blk: ^USERBLK);\n"
    "      4: (free_string: PChar);\n"
    "      5: (icon_blk: ^ICONBLK);\n"
    "      6: (cicon_blk: ^CICONBLK);\n"
    "  end;\n"
    "  AESOBJECT = record\n"
    "    ob_next, ob_head, ob_tail: SmallInt; ob_type, ob_flags, ob_state: Word;\n"
    "    ob_spec: OBSPEC; ob_x, ob_y, ob_width, ob_height: SmallInt;\n"
    "  end;\n"
    "  AESTreePtr = ^AESOBJECT;\n"
    "const\n"
    "  G_BOX = 20; G_TEXT = 21; G_BOXTEXT = 22; G_IMAGE = 23; G_USERDEF = 24; G_IBOX = 25;\n"
    "  G_BUTTON = 26; G_BOXCHAR = 27; G_STRING = 28; G_FTEXT = 29; G_FBOXTEXT = 30; G_ICON = 31;\n"
    "  G_TITLE = 32; G_CICON = 33; G_SWBUTTON = 34; G_POPUP = 35; G_EDIT = 37; G_SHORTCUT = 38;\n"
    "  G_SLIST = 39; G_EXTBOX = 40; G_OBLINK = 41;\n"
    "  OF_NONE = $0000; OF_SELECTABLE = $0001; OF_DEFAULT = $0002; F_OF_EXIT = $0004;\n"
    "  OF_EXIT = $0004; OF_EDITABLE = $0008; OF_RBUTTON = $0010; OF_LASTOB = $0020;\n"
    "  OF_TOUCHEXIT = $0040; OF_HIDETREE = $0080; OF_INDIRECT = $0100; OF_FL3DIND = $0200;\n"
    "  OF_FL3DBAK = $0400; OF_FL3DACT = $0600; OF_MOVEABLE = $0800; OF_POPUP = $1000;\n"
    "  OS_NORMAL = $0000; OS_SELECTED = $0001; OS_CROSSED = $0002; OS_CHECKED = $0004;\n"
    "  OS_DISABLED = $0008; OS_OUTLINED = $0010; OS_SHADOWED = $0020; OS_WHITEBAK = $0040;\n"
    "  OS_DRAW3D = $0080;\n"
    "  IBM = 3; SMALL = 5; TE_LEFT = 0; TE_RIGHT = 1; TE_CNTR = 2;\n"
    "implementation\n"
    "end.\n";

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would go on.
#define SKIP_WITHOUT_FPC() \
  if (find_tool("fpc").empty()) GTEST_SKIP() << "fpc (Debian package fpc) is not installed"

// Compiles the source in its folder into a program whose body is `body`; runs it when it
// built. "" and the program's output in *output, or what went wrong.
std::string compile_and_run(const std::string &source_path, const std::string &body, std::string *output) {
  // Everything is placed in the folder of the source and the compiler runs there, so the unit, the
  // include file and the finished program are found by bare names.
  std::string dir = std::filesystem::path(source_path).parent_path();
  write_file(dir + "/varnaes.pas", GEM_UNIT);
  // The source is included between the uses clause and begin, where Pascal accepts constant
  // declarations. The body follows begin, so it can refer to whatever the source declared.
  write_file(dir + "/prog.pas", "program prog;\nuses varnaes;\n{$I " +
                                    std::filesystem::path(source_path).filename().string() + "}\nbegin\n" + body +
                                    "end.\n");
  std::string compiler;
  int status = run_tool(find_tool("fpc"), {"-vew", "prog.pas"}, dir, &compiler);
  // The compiler's messages go into the returned text. On this path *output is left as the caller
  // had it.
  if (status != 0) return "fpc exit " + std::to_string(status) + "\n" + compiler;
  status = run_tool(dir + "/prog", {}, dir, output);
  // The pointer is dereferenced here, so callers must pass a string even when the body prints
  // nothing.
  if (status != 0) return "program exit " + std::to_string(status) + "\n" + *output;
  return "";
}

// pas_put_string writes to the current output file, so one is opened around the call, and it must
// be closed before its text is read back. The text returned when opening fails matches no expected
// literal.
std::string put_string(const char *text, long n) {
  Scratch scratch("pas");
  std::string path = scratch.path("lit.txt");
  if (!io_open(path.c_str(), "w")) return "<no file>";
  pas_put_string(text, n);
  io_close(1);
  return read_file(path);
}

// The entry must be one that holds a text, as nothing checks its kind. The old text is freed and
// the new one duplicated, so the entry owns what it points to; null leaves it without a text.
void set_text(RSC_ENTRY *entry, const char *text) {
  mem_free(entry->data.text);
  entry->data.text = text ? str_dup(text) : nullptr;
}

}  // namespace

struct LiteralCase {
  const char *text;
  // The number of characters to write, counting the closing zero, or -1 for the whole text plus
  // its zero. With "abc", 3 gives 'ab'#0: two characters and the zero. With "a", 11 gives the
  // letter and ten zeros. Both 0 and 1 leave room for the zero alone.
  long n;
  std::string written;
};

TEST(PascalOutput, LiteralsAreQuotedRunsAndCharacterCodes) {
  const std::string z40(40, 'z');
  const LiteralCase cases[] = {
      {"It's", -1, "'It''s'#0"},
      {"'", -1, "''''#0"},
      {"a\nb", -1, "'a'#10'b'#0"},
      {"\x84x\x01", -1, "#132'x'#1#0"},
      {"a", 11, "'a'#0#0#0#0#0#0#0#0#0#0"},
      {"abc", 3, "'ab'#0"},
      {"", -1, "#0"},
      {nullptr, -1, "#0"},
      {"abc", 1, "#0"},
      {"abc", 0, "#0"},
  };
  for (const LiteralCase &c : cases)
    EXPECT_EQ(put_string(c.text, c.n), c.written) << "text " << (c.text ? c.text : "(null)") << ", n " << c.n;
  std::string z90(90, 'z');
  // A literal is broken after 40 characters and joined with a plus sign, so 90 characters give
  // runs of 40, 40 and 10.
  EXPECT_EQ(put_string(z90.c_str(), -1), "'" + z40 + "'+\n\t\t'" + z40 + "'+\n\t\t'" + std::string(10, 'z') + "'#0");
  std::string z41 = z40 + "\x01";
  // The break also applies before a character code: the 41st character starts the new line
  // although it stands outside the quotes.
  EXPECT_EQ(put_string(z41.c_str(), -1), "'" + z40 + "'+\n\t\t#1#0");
  std::string z40q = std::string(39, 'z') + "\x01" + "q";
  // A code counts as one character however many it takes in the source. Here 39 letters and #1
  // make 40, so the break falls before the "q".
  EXPECT_EQ(put_string(z40q.c_str(), -1), "'" + std::string(39, 'z') + "'#1+\n\t\t'q'#0");
}

TEST(PascalOutput, StringsAndRecordsOfTheRichFixture) {
  RecordingHost host;
  Scratch scratch("pas");
  Built built;
  ASSERT_TRUE(load_fixture(rich_fixture(), scratch, built));
  name_rich(built.doc);
  std::string pas = write_pascal(built, scratch);
  ASSERT_FALSE(pas.empty()) << host.log();

  // The length comes from te_txtlen and not from the text: 11 gives the bounds 0..10, filled by
  // "ab" and nine zeros. String numbers follow the objects, with text, template and validation
  // taking one each: "Title" is 0, the button 1, and this text 2.
  EXPECT_NE(pas.find("\tstring_2: ARRAY[0..10] of CHAR = 'ab'#0#0#0#0#0#0#0#0#0;\n"), std::string::npos)
      << "an editable text over its te_txtlen";
  // The doubled quote is only Pascal notation. The text has five characters, so with its zero the
  // array holds six.
  EXPECT_NE(pas.find("\tstring_8: ARRAY[0..5] of CHAR = 'Box''q'#0;\n"), std::string::npos);
  EXPECT_NE(pas.find("\t\t\tib_char:\t$F041;\n"), std::string::npos) << "ib_char with its top bit set";
  // The font value 0x13 is 19, written as 16 OR IBM because IBM is 3. The bits above the font
  // number are kept, and just the low part gets a name.
  EXPECT_NE(pas.find("te_font:16 OR IBM;te_resvd1:0;te_just:TE_CNTR;"), std::string::npos);
  EXPECT_NE(pas.find("te_font:0;te_resvd1:0;te_just:TE_LEFT;"), std::string::npos);
  // A user block's value is written in decimal: the fixture's 0x1234 is 4660.
  EXPECT_NE(pas.find("\t\t\t( ub_code:NIL; ub_parm: 4660 )\n\t\t);\n\n\n"), std::string::npos);
  // Colour-icon resolutions 1, 4 and 8 planes: constants for 8, 4, 1; the block names the last.
  size_t c0 = pas.find("\trs_cicon_0:\tCICON\n\t=\t(\n\t\t\tnum_planes:\t8;");
  size_t c1 = pas.find("\trs_cicon_1:\tCICON\n\t=\t(\n\t\t\tnum_planes:\t4;");
  size_t c2 = pas.find("\trs_cicon_2:\tCICON\n\t=\t(\n\t\t\tnum_planes:\t1;");
  ASSERT_TRUE(c0 != std::string::npos && c1 != std::string::npos && c2 != std::string::npos);
  // Pascal needs a constant declared before its address is taken, so the resolutions are written
  // back to front. Each next_res can then name a constant that already stands above it.
  EXPECT_TRUE(c0 < c1 && c1 < c2);
  EXPECT_NE(pas.find("\t\t\tnext_res:\tNIL\n", c0), std::string::npos);
  // Compares positions: the first next_res after the 8-plane constant must be the NIL one, which
  // makes that resolution the end of the chain.
  EXPECT_EQ(pas.find("next_res:\tNIL", c0), pas.find("next_res:", c0));
  // Only the 4-plane resolution has selected data in the fixture. It links to constant 0, the one
  // with 8 planes.
  EXPECT_NE(pas.find("sel_data:\t@RS0_4SDATA;\n\t\t\tsel_mask:\t@RS0_4SMASK;\n\t\t\tnext_res:\t@rs_cicon_0\n"),
            std::string::npos);
  // The chain starts at the constant written last, so following it gives 1, 4 and then 8 planes,
  // the order of the fixture.
  EXPECT_NE(pas.find("\t\t\tmainlist:\t@rs_cicon_2\n"), std::string::npos);
  // Every alert and free string is in the table, by address.
  EXPECT_NE(pas.find("\trs_frstr:\tARRAY[0..NUM_FRSTR-1] OF PCHAR\n\t=\t(\n\t\t@string_16,\n\t\t@string_17,\n"
                     "\t\t@string_18,\n\t\t@string_19,\n\t\t@string_20\n\t\t);\n"),
            std::string::npos);
  // Index 0 is the image object inside the dialog, so the free image is index 1.
  EXPECT_NE(pas.find("\t\t@rs_bitblk[1]\n"), std::string::npos);
  EXPECT_NE(pas.find("\t\t(* Tree 1 SMALLDLG *)\n"), std::string::npos);
  // All trees share one object array. The dialog has 14 objects, numbered 0 to 13, so the second
  // tree starts at 14.
  EXPECT_NE(pas.find("\t\tADDR(rs_object[0]),\n\t\tADDR(rs_object[14])\n\t\t);\n"), std::string::npos);
  // The icon's mask is 64 bytes in the fixture, which makes 32 words. The comment above the array
  // uses the object's name.
  EXPECT_NE(pas.find("(* mask of MD_ICON *)\n\tRSIB0MASK:\tARRAY[0..32-1] OF WORD\n"), std::string::npos);
  // Motorola order: the first byte of each word is its high byte.
  EXPECT_NE(pas.find("\tRSBB0DATA:\tARRAY[0..20-1] OF WORD\n\t=\t(\n\t\t$0328, $4D72,"), std::string::npos);
}

TEST(PascalOutput, IntelDocumentsTakeTheFirstByteAsLowByte) {
  RecordingHost host;
  Scratch scratch("pas");
  Built built;
  ASSERT_TRUE(load_fixture(rich_fixture(FX_INTEL), scratch, built));
  std::string pas = write_pascal(built, scratch);
  // The fixture's image bytes begin 03 28 4D 72. With the first byte as the low one they pair up
  // as $2803 and $724D, where a Motorola document gives $0328 and $4D72.
  EXPECT_NE(pas.find("\t=\t(\n\t\t$2803, $724D,"), std::string::npos);
}

TEST(PascalOutput, EmptyShapesStillDeclareValidConstants) {
  RecordingHost host;
  Scratch scratch("pas");
  Built built;
  ASSERT_TRUE(load_fixture(rich_fixture(), scratch, built));
  RSC_ENTRY *dialog = entry_at(built.doc, 0);
  // An icon without lines has no words; a display template of length 0; an editable template
  // with two language variants; a free string without a text.
  obj_find_by_index(dialog->data.tree, RICH_ICON)->spec.iconblk->ib_hicon = 0;
  obj_find_by_index(dialog->data.tree, RICH_HELLO)->spec.tedinfo->te_tmplen = 0;
  TEDINFO *name = obj_find_by_index(dialog->data.tree, RICH_NAME)->spec.tedinfo;
  mem_free(name->te_ptmplt);
  // Variants are separated by a line feed and stay in one string. Two texts of 9 characters, the
  // line feed and the zero make 20, hence the bounds 0..19.
  name->te_ptmplt = str_dup("Name: ___\nName: ___");
  // The ring holds two trees and then five strings, so position 6 is the last free string, written
  // as string_20.
  set_text(entry_at(built.doc, 6), nullptr);
  // load_fixture already built an image of the unchanged document, so it has to be built again
  // before the writer sees these edits.
  ASSERT_TRUE(built.build());
  std::string pas = write_pascal(built, scratch);
  // A count of zero words would give the bounds 0..-1, so a single zero word is written instead
  // and the name stays available to whatever takes its address.
  EXPECT_NE(pas.find("\tRSIB0MASK:\tARRAY[0..1-1] OF WORD\n\t=\t(\n\t\t$0000\n\t\t);\n"), std::string::npos);
  EXPECT_NE(pas.find("\tstring_6: ARRAY[0..0] of CHAR = #0;\n"), std::string::npos);
  EXPECT_NE(pas.find("\tstring_3: ARRAY[0..19] of CHAR = 'Name: ___'#10'Name: ___'#0;\n"), std::string::npos);
  EXPECT_NE(pas.find("\tstring_20: ARRAY[0..0] of CHAR = #0;\n"), std::string::npos);
  // The missing text still gets an empty constant and a table row, because dropping it would make
  // the table shorter than the count of free strings.
  EXPECT_NE(pas.find("\t\t@string_19,\n\t\t@string_20\n\t\t);\n"), std::string::npos)
      << "the free string without a text keeps its place in rs_frstr";
  // A plain return and not a skip: the text checks above have already run and should count as
  // passed without the compiler.
  if (find_tool("fpc").empty()) return;
  std::string output;
  EXPECT_EQ(compile_and_run(scratch.path("out.rsi"), "", &output), "");
}

TEST(PascalOutput, DocumentWithoutEntriesWritesNoArrays) {
  RecordingHost host;
  Scratch scratch("pas");
  Built built;
  built.doc = doc_new(scratch.path("empty.rsc").c_str(), "empty.rsc");
  ASSERT_TRUE(built.build());
  std::string pas = write_pascal(built, scratch);
  ASSERT_FALSE(pas.empty());
  // The "rs_" search covers the tables and the records at once, so no declaration with zero
  // elements can slip in under another name.
  EXPECT_EQ(pas.find("rs_"), std::string::npos);
  EXPECT_EQ(pas.find("ARRAY"), std::string::npos);
  EXPECT_EQ(pas.find("rgb_palette"), std::string::npos);
  // The counts are written even when they are zero, so a program using these constants still
  // compiles.
  for (const char *line : {"\tNUM_BB\t= 0;\n", "\tNUM_FRSTR = 0;\n", "\tNUM_OBS\t= 0;\n", "\tNUM_TREE\t= 0;\n"})
    EXPECT_NE(pas.find(line), std::string::npos) << line;
  EXPECT_NE(pas.find("(** data ***************)\n\n\n\tobfixed:\tBOOLEAN = FALSE;\n\n"), std::string::npos);
}

TEST(PascalOutput, LeavesTheDocumentNumberedAsTheDriverDid) {
  RecordingHost host;
  Scratch scratch("pas");
  Built built;
  ASSERT_TRUE(load_fixture(rich_fixture(), scratch, built));
  std::vector<int32_t> before;
  // The ring is circular and its head inside the document is no entry, so the walk starts after
  // the head and stops on reaching it again.
  for (RSC_ENTRY *e = built.doc->ring.next; e != &built.doc->ring; e = e->next) before.push_back(e->index);
  ASSERT_FALSE(write_pascal(built, scratch).empty());
  std::vector<int32_t> after;
  for (RSC_ENTRY *e = built.doc->ring.next; e != &built.doc->ring; e = e->next) after.push_back(e->index);
  // The entry indexes belong to the driver and are still in use after one writer returns. A writer
  // that renumbers entries for its own tables has to restore them.
  EXPECT_EQ(before, after);
}

TEST(PascalOutput, NamesCannotEndTheirComments) {
  RecordingHost host;
  Scratch scratch("pas");
  Built built;
  // The file name also becomes the document's name, so the closing mark is tried in a third place
  // besides an object name and a tree name.
  ASSERT_TRUE(load_fixture(rich_fixture(), scratch, built, "odd*)name.rsc"));
  name_rich(built.doc);
  set_object_name(entry_at(built.doc, 0), RICH_ICON, "ICON*)X");
  set_name(entry_at(built.doc, 1), "T(*R*)");
  std::string pas = write_pascal(built, scratch);
  EXPECT_EQ(pas.find("ICON*)X"), std::string::npos);
  // An opening mark inside a name matters as well, since fpc nests comments in its default mode
  // and would wait for a second end.
  EXPECT_EQ(pas.find("T(*R*)"), std::string::npos);
  EXPECT_EQ(pas.find("odd*)name"), std::string::npos);
  if (find_tool("fpc").empty()) return;
  std::string output;
  EXPECT_EQ(compile_and_run(scratch.path("out.rsi"), "", &output), "");
}

TEST(PascalOutput, FixturesCompileAndRun) {
  SKIP_WITHOUT_FPC();
  RecordingHost host;
  Scratch scratch("pas");
  for (int order : {FX_INTEL, FX_MOTOROLA}) {
    Built built;
    RscFixture fx = rich_fixture(order);
    // A Pascal short string holds at most 255 characters. These 300 letters and a quote make 301,
    // and the program prints that length, which shows that nothing was cut.
    fx.strings.push_back(std::string(300, 'q') + "'");  // longer than a short string
    ASSERT_TRUE(load_fixture(fx, scratch, built));
    name_rich(built.doc);
    ASSERT_FALSE(write_pascal(built, scratch).empty());
    std::string output;
    // The body follows the pointers at run time, which compiling alone does not prove. The second
    // tree's root has object 1 as its tail, 14 and 2 objects make 16, object 3 is the editable
    // text, and the step from the first resolution to the next reaches 4 planes.
    std::string problem = compile_and_run(
        scratch.path("out.rsi"),
        "  writeln(rs_frstr[0]);\n"
        "  writeln(rs_trindex[1]^.ob_tail, ' ', NUM_OBS, ' ', rs_object[3].ob_spec.ted_info^.te_ptmplt);\n"
        "  writeln(rs_ciconblk[0].mainlist^.next_res^.num_planes);\n"
        "  writeln(length(ansistring(rs_frstr[5])));\n",
        &output);
    EXPECT_EQ(problem, "") << "byte order " << order;
    EXPECT_EQ(output, "It's \"quoted\" & <here>\n1 16 Name: __________\n4\n301\n");
  }
}

// The parameterised test needs a default constructor, so this type exists to hand the scratch
// folder's tag to the base. The base's SetUp has loaded the resource and built its image before
// the test body runs.
struct PascalCorpus : CorpusOutputTest {
  PascalCorpus() : CorpusOutputTest("pas") {}
};

TEST_P(PascalCorpus, Compiles) {
  SKIP_WITHOUT_FPC();
  ASSERT_FALSE(write_pascal(built, scratch).empty()) << host.log();
  std::string output;
  EXPECT_EQ(compile_and_run(scratch.path("out.rsi"), "", &output), "");
}

// Makes a separate test for each resource file, so a failure names its file. The index in the test
// name keeps files with equal stems apart.
INSTANTIATE_TEST_SUITE_P(Corpus, PascalCorpus, ::testing::ValuesIn(corpus_files("rsc")), corpus_case_name);

TEST(PascalOutput, PrintedTemplateHasTheHelpHeaderAndTheBuiltInText) {
  Scratch scratch("pas");
  int printed = 0;
  std::string text = printed_template(scratch.path("printed.tpl"), tpl_print_pascal, &printed);
  EXPECT_EQ(printed, 1);
  // Searching backwards from position 0 can only match at the start, so this checks that the text
  // begins with the header.
  EXPECT_EQ(text.rfind("(*\n * Template file for Pascal-sourcecode-output\n", 0), 0u);
  // The built-in template must follow the help comment and the begin mark unchanged.
  EXPECT_NE(text.find(" *)\n\n%BEGIN%\n" + std::string(pascal_template)), std::string::npos);
  // The template still holds its placeholders here. When a source is written they become numbers,
  // as in the "NUM_FRSTR = 0;" line of a document without entries.
  EXPECT_NE(std::string(pascal_template).find("\tNUM_FRSTR = %S;\n\tNUM_FRIMG = %F;\n\tNUM_OBS\t= %O;\n"),
            std::string::npos);
}
