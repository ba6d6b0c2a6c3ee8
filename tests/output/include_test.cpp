// Include files: the definitions writers of every language, names written as identifiers of
// their language, comments that stay comments, the Modula-2 export list and the check string,
// and the generated includes compiled by the real compilers (gcc, fpc, gfortran).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "common/corpus.h"
#include "output/driver.h"
#include "output/include.h"
#include "output/output_fixture.h"
#include "output/tpl.h"
#include "resource/nametab.h"
#include "resource/rsc_read.h"

using namespace output_fixture;
using names_fixture::comment;
using names_fixture::entry_at;
using names_fixture::object;

namespace {

// Runs the definitions writers on the sample document, either bare through defs() or inside their
// built-in template through include(). `counts` and `layout` are filled again before each run,
// because tests change the document between runs.
struct IncTest : ::testing::Test {
  RecordingHost host;
  TempDir scratch{"varn-out-inc-"};
  std::string dir = scratch.path();
  RSC_DOC *doc = nullptr;
  RSHDR32 counts{};
  RSC_SIZES layout{};

  void SetUp() override { doc = named_doc(dir + "/demo.rsc"); }
  void TearDown() override { doc_free(doc, 1); }

  // Gives the output of one writer alone, without the guards and headings a template puts around
  // it.
  std::string defs(TPL_DEFS_FN fn) {
    doc_compute_sizes(doc, &counts, &layout, 1);
    return capture(dir + "/defs.txt", [&] { return fn(doc, &counts, &layout); });
  }
  // The include through its built-in template, as the driver writes it.
  std::string include(const char *text, TPL_DEFS_FN fn, int lang, const std::string &file) {
    doc_compute_sizes(doc, &counts, &layout, 1);
    // The template language is a global setting. It is put back to none after the run so that it
    // does not affect a later one.
    tpl_set_language(lang);
    std::string out = capture(dir + "/" + file, [&] {
      return tpl_run(doc, &counts, &layout, nullptr, "x", text, nullptr, nullptr, nullptr, fn);
    });
    tpl_set_language(TPL_LANG_NONE);
    return out;
  }
  // The Modula-2 writer keeps state between runs: the first after a reset gives the export list,
  // the next one the constants. The template needs both in that order, so the reset has to come
  // first.
  std::string modula_def() {
    inc_export_reset();
    return include(tpl_text_modula_def, inc_defs_modula, TPL_LANG_PASCAL, "demo.def");
  }
};

struct Language {
  const char *name;
  TPL_DEFS_FN fn;
};
// clang-format off
const Language LANGUAGES[] = {
    {"C", inc_defs_c}, {"Pascal", inc_defs_pascal}, {"assembler", inc_defs_asm},
    {"Modula-2", inc_defs_modula}, {"Fortran", inc_defs_fortran}, {"BASIC", inc_defs_basic},
    {"GFA-BASIC", inc_defs_gfa},
};
// clang-format on

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(IncTest, CDefinitionsOfTheSample) {
  // Names are padded to this width, followed by a blank and the number in three columns: BOXA gets
  // 4 blanks of padding, 1 blank and "  1", hence the 7 blanks before its number. Trees, strings
  // and images are each numbered from 0, with alerts counted among the strings and mouse cursors
  // among the images; objects carry their index in the tree.
  doc->name_length = 8;
  EXPECT_EQ(defs(inc_defs_c),
            "\n"
            "#define MAINDIAL   0 /* form/dialog */\n"
            "#define BOXA       1 /* IBOX in tree MAINDIAL */\n"
            "#define INNER      2 /* BOX in tree MAINDIAL */\n"
            "#define OKBUTTON   4 /* BUTTON in tree MAINDIAL */\n"
            "\n"
            "#define POPUP      1 /* unknown form */\n"
            "#define FIRST      1 /* IBOX in tree POPUP */\n"
            "\n"
            "#define ALQUIT     0 /* Alert string */\n"
            "\n"
            "#define HELLO      1 /* Free string */\n"
            "\n"
            "#define LOGO       0 /* Free image */\n"
            "\n"
            "#define HAND       1 /* Mouse cursor */\n"
            "\n");
}

TEST_F(IncTest, FormatsOfTheOtherLanguages) {
  doc->name_length = 8;
  EXPECT_TRUE(contains(defs(inc_defs_pascal), "    MAINDIAL =   0; (* form/dialog *)\n"));
  EXPECT_TRUE(contains(defs(inc_defs_asm), "BOXA     equ 1 ; IBOX in MAINDIAL\n"));
  // Fortran needs two lines for a name, the type declaration and then the PARAMETER statement that
  // gives the value.
  EXPECT_TRUE(
      contains(defs(inc_defs_fortran), "      INTEGER*2 BOXA     ! IBOX in MAINDIAL\n      PARAMETER (BOXA    =1)\n"));
  EXPECT_TRUE(contains(defs(inc_defs_basic), "LET HELLO   =1 REM Free string '\n"));
  EXPECT_TRUE(contains(defs(inc_defs_gfa), "LET BOXA    =1 ! IBOX in tree MAINDIAL'\n"));
}

TEST_F(IncTest, DocumentWithoutCommentStartsWithAnEmptyLine) {
  // The line break and "#define " make up the 9 characters compared.
  EXPECT_EQ(defs(inc_defs_c).substr(0, 9), "\n#define ");
  doc->reserved2 = comment({"first", "second"});
  EXPECT_EQ(defs(inc_defs_c).substr(0, 29), "/* first */\n/* second */\n\n#de");
}

TEST_F(IncTest, EntryWithoutNameGetsNoNameLineInAnyLanguage) {
  entry_at(doc, 0)->name[0] = 0;  // the dialog; its objects keep their names
  entry_at(doc, 3)->name[0] = 0;  // the free string
  for (const Language &l : LANGUAGES) {
    // Starts the Modula-2 writer at its export list, whatever state an earlier run left it in.
    if (l.fn == inc_defs_modula) inc_export_reset();
    std::string text = defs(l.fn);
    // The first run gives the export list, which must lack just MAINDIAL and HELLO. The second
    // gives the constants, and those are what the checks below look at for this language.
    if (l.fn == inc_defs_modula) {
      EXPECT_EQ(text, "    BOXA, INNER, OKBUTTON, POPUP, FIRST, ALQUIT, LOGO, HAND") << l.name;
      text = defs(l.fn);
    }
    EXPECT_FALSE(contains(text, "form/dialog")) << l.name << "\n" << text;
    EXPECT_FALSE(contains(text, "Free string")) << l.name << "\n" << text;
    EXPECT_TRUE(contains(text, "OKBUTTON")) << l.name << "\n" << text;
    EXPECT_TRUE(contains(text, "HAND")) << l.name << "\n" << text;
  }
}

TEST(IncIdentifier, CharactersAnIdentifierCannotHoldBecomeUnderscores) {
  // A character that cannot stand in an identifier becomes one underscore. A leading digit gets an
  // underscore in front, but Fortran names must begin with a letter, so there "1ST" becomes "N1ST"
  // and "_X" becomes "N_X". Reserved words get an underscore at the end: Pascal ignores case, so
  // "Begin" counts, while C does not, so "Void" stays. An empty name still yields "_".
  struct Case {
    const char *name;
    int lang;
    const char *expected;
  } cases[] = {
      {"OK_BUTTON1", INC_LANG_C, "OK_BUTTON1"},
      {"my-box.x", INC_LANG_C, "my_box_x"},
      {"1ST", INC_LANG_C, "_1ST"},
      {"_X", INC_LANG_C, "_X"},
      {"\x84X", INC_LANG_PASCAL, "_X"},
      {"1ST", INC_LANG_FORTRAN, "N1ST"},
      {"_X", INC_LANG_FORTRAN, "N_X"},
      {"A B", INC_LANG_ASM, "A_B"},
      {"9", INC_LANG_MODULA, "_9"},
      {"", INC_LANG_C, "_"},
      {"Begin", INC_LANG_PASCAL, "Begin_"},
      {"FILE", INC_LANG_PASCAL, "FILE_"},
      {"FILE", INC_LANG_C, "FILE"},
      {"FILE", INC_LANG_MODULA, "FILE"},
      {"void", INC_LANG_C, "void_"},
      {"_Bool", INC_LANG_C, "_Bool_"},
      {"Void", INC_LANG_C, "Void"},
      {"void", INC_LANG_PASCAL, "void"},
  };
  // Keeps the reports about reserved words out of the test's output.
  testing::internal::CaptureStdout();
  for (const Case &c : cases) {
    char out[64];
    EXPECT_STREQ(inc_identifier(out, sizeof out, c.name, c.lang), c.expected) << c.name << " in language " << c.lang;
  }
  testing::internal::GetCapturedStdout();
}

TEST_F(IncTest, PascalReservedWordIsRenamedAndReportedOnce) {
  str_lcopy(object(doc, 0, 4)->name, OBJ_NAME_SIZE, "FILE");
  // The same word in lower case: Pascal does not tell the two apart, so both need the underscore,
  // and each keeps its own spelling.
  str_lcopy(object(doc, 1, 1)->name, OBJ_NAME_SIZE, "file");
  // Reports already made are remembered across runs. Without the reset an earlier test that used
  // FILE could have swallowed the one expected here.
  inc_reset_reports();
  testing::internal::CaptureStdout();
  std::string text = defs(inc_defs_pascal);
  // A second run over the same names, whose output is not needed; it must not add a second report.
  defs(inc_defs_pascal);
  std::string log = testing::internal::GetCapturedStdout();
  for (const std::string &call : host.calls_of("host_msg_warning")) log += call + "\n";
  EXPECT_TRUE(contains(text, "    FILE_ ")) << text;
  EXPECT_TRUE(contains(text, "    file_ ")) << text;
  EXPECT_TRUE(contains(log, "Pascal name FILE is a reserved word")) << log;
  size_t first = log.find("reserved word");
  // The inner search finds the first report and the outer one starts a character after it, so any
  // hit would be a repeat.
  EXPECT_EQ(log.find("Pascal name FILE ", log.find("Pascal name FILE ") + 1), std::string::npos) << log;
  EXPECT_NE(first, std::string::npos);
}

TEST_F(IncTest, CKeywordIsRenamedAndReportedOnce) {
  str_lcopy(entry_at(doc, 4)->name, ENTRY_NAME_SIZE, "void");
  // The word is used twice, by an entry and by an object, and still only one report may come.
  str_lcopy(object(doc, 1, 1)->name, OBJ_NAME_SIZE, "void");
  // "case" is reserved in both languages, so it shows that the reports are remembered for each
  // language separately.
  str_lcopy(object(doc, 0, 4)->name, OBJ_NAME_SIZE, "case");
  inc_reset_reports();
  testing::internal::CaptureStdout();
  std::string text = defs(inc_defs_c);
  std::string pascal = defs(inc_defs_pascal);
  std::string log = testing::internal::GetCapturedStdout();
  for (const std::string &call : host.calls_of("host_msg_warning")) log += call + "\n";
  EXPECT_TRUE(contains(text, "#define void_ ")) << text;
  EXPECT_TRUE(contains(text, "#define case_ ")) << text;
  EXPECT_FALSE(contains(text, "#define void ")) << text;
  EXPECT_TRUE(contains(pascal, "    case_ ")) << "Pascal keeps its own list\n" << pascal;
  EXPECT_TRUE(contains(pascal, "    void ")) << pascal;
  size_t first = log.find("C name void is a keyword, written as void_");
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("C name void ", first + 1), std::string::npos) << "reported once\n" << log;
  EXPECT_NE(log.find("Pascal name case is a reserved word"), std::string::npos)
      << "the C report does not hide Pascal's\n"
      << log;
}

TEST_F(IncTest, CommentsAndNamesCannotEndTheirComment) {
  entry_at(doc, 0)->comment = comment({"ends */ here", "and *) here (* too"});
  // A line break inside one comment line has to become a blank, and so does the carriage return:
  // the text expected below is "line break " with a blank at its end.
  doc->reserved2 = comment({"line\nbreak\r"});
  // Each language is checked only for the marks that matter to its own comments. An opening "(*"
  // counts too, since a compiler that nests comments would then wait for a second end. Unused
  // places are null and skipped.
  struct Case {
    TPL_DEFS_FN fn;
    const char *forbidden[3];
  } cases[] = {
      {inc_defs_c, {"ends */", nullptr, nullptr}},
      {inc_defs_pascal, {"and *)", "(* too", nullptr}},
      {inc_defs_modula, {"and *)", "(* too", nullptr}},
  };
  for (const Case &c : cases) {
    std::string text = defs(c.fn);
    for (const char *f : c.forbidden) {
      if (!f) continue;
      EXPECT_FALSE(contains(text, f)) << f << "\n" << text;
    }
    EXPECT_TRUE(contains(text, "line break ")) << text;
  }
  for (const Language &l : LANGUAGES) {
    std::string text = defs(l.fn);
    // A comment that runs only to the end of its line, as in assembler, would turn the rest of the
    // text into code if the line break survived.
    EXPECT_FALSE(contains(text, "line\n")) << l.name << "\n" << text;
  }
}

TEST_F(IncTest, ObjectCommentsOfOneAndOfSeveralLines) {
  // Shorter than OKBUTTON, which shows that the width only pads: the longer name is written in
  // full.
  doc->name_length = 5;
  object(doc, 0, 1)->help[0] = comment({"the box"});
  object(doc, 0, 4)->help[0] = comment({"one", "two", "three"});
  std::string text = defs(inc_defs_c);
  // A comment of one line takes the place of the kind text behind the number. One of several
  // lines, checked next, goes above the name, whose own line then keeps the kind text.
  EXPECT_TRUE(contains(text, "#define BOXA    1 /* the box */\n\n#define INNER")) << text;
  EXPECT_TRUE(contains(text, "/* one */\n/* two */\n/* three */\n#define OKBUTTON   4 /* BUTTON in tree MAINDIAL */\n"))
      << text;
}

TEST_F(IncTest, ModulaExportListWrapsPastColumn70) {
  doc_remove_all_entries(doc);
  for (int i = 0; i < 12; i++) {
    char name[16];
    // Each name is exactly 12 characters long, 4 letters and 8 digits, which keeps the column
    // count for the wrapping simple.
    std::snprintf(name, sizeof name, "NAME%08d", i);
    doc_add_entry(doc, ENTRY_STRING, name, str_dup("x"), 1, 0);
  }
  std::string text = modula_def();
  // "    " + 4 names of 12 and their ", " reach column 60; the fifth ", " ends at 74.
  EXPECT_TRUE(contains(text,
                       "EXPORT QUALIFIED\n    NAME00000000, NAME00000001, NAME00000002, "
                       "NAME00000003, NAME00000004, \n    NAME00000005"))
      << text;
  // The last name is followed by the semicolon that ends the list, with no comma before it.
  EXPECT_TRUE(contains(text, "NAME00000011;\n\nCONST\n"));
  EXPECT_TRUE(contains(text, "    NAME00000011                     = 11; (* Free string *)\n")) << text;
}

TEST_F(IncTest, ModulaDefinitionModuleWithoutEntries) {
  doc_remove_all_entries(doc);
  // With nothing to export the list is empty, but its semicolon and the CONST heading still come.
  EXPECT_TRUE(contains(modula_def(), "EXPORT QUALIFIED\n;\n\nCONST\n\nEND DEMO.\n"));
}

TEST_F(IncTest, CheckStringDefinitions) {
  doc->layout.embed_rsm_crc = 1;
  // The value appears in the check string as the four hexadecimal digits 1A2B.
  doc->rsm_crc = 0x1A2B;
  doc->name_length = 9;
  const char *text = "& RSM-crc >1A2B< crc-MSR $";
  std::string c = defs(inc_defs_c);
  EXPECT_TRUE(
      contains(c, "#define _RSM_CRC_   2 /* Free string */\n#define _RSM_CRC_STRING_ \"" + std::string(text) + "\"\n"))
      << c;
  EXPECT_TRUE(contains(defs(inc_defs_pascal), "    _RSM_CRC_STRING_ = '" + std::string(text) + "';\n"));
  std::string f = defs(inc_defs_fortran);
  EXPECT_TRUE(contains(f,
                       "      INTEGER*2 RSM_CRC_  ! Free string\n      PARAMETER (RSM_CRC_ =2)\n"
                       "      character RSM_CRC_STRING_*26 /'" +
                           std::string(text) + "'/\n"))
      << f;
  EXPECT_TRUE(contains(defs(inc_defs_asm), "_RSM_CRC_STRING_: dc.b '"));
  // With the assembler source switched on, the include no longer defines the string itself.
  doc->out_flags |= OUT_ASOURCE;
  EXPECT_FALSE(contains(defs(inc_defs_asm), "dc.b"));
  EXPECT_TRUE(contains(defs(inc_defs_basic), "LET _RSM_CRC_STRING_$=\""));
  std::string m = modula_def();
  // Splits the module at its constants: the export part may hold only the names, and the string's
  // value belongs after this point.
  size_t constants = m.find("CONST\n");
  ASSERT_NE(constants, std::string::npos) << m;
  EXPECT_TRUE(contains(m.substr(0, constants), "HAND, _RSM_CRC_, _RSM_CRC_STRING_;\n")) << m;
  EXPECT_FALSE(contains(m.substr(0, constants), "\"")) << m;
  EXPECT_TRUE(contains(m.substr(constants), "    _RSM_CRC_STRING_ = \"" + std::string(text) + "\";\n")) << m;
}

TEST_F(IncTest, GfaTreeDefinitions) {
  doc->name_length = 8;
  doc_compute_sizes(doc, &counts, &layout, 1);
  // Writes the definitions of a single tree: its own number, then its named objects, then a line
  // with just the quote that opens a GFA comment.
  std::string text = capture(dir + "/tree.lst", [&] { return inc_write_gfa_tree(doc, entry_at(doc, 1)); });
  EXPECT_EQ(text, "LET POPUP   =1 ! unknown form '\nLET FIRST   =1 ! IBOX in tree POPUP'\n'\n");
}

// The generated includes must build: each language with its compiler (Debian's gcc,
// fp-compiler and gfortran); a missing compiler skips its tests.
namespace {

// One row holds what it takes to write an include and build a program with it. `fn` also decides
// in compile_include which test program and compiler options are used.
struct Compiled {
  const char *name;      // of the test
  const char *compiler;  // program on PATH
  const char *ext;
  const char *text;
  TPL_DEFS_FN fn;
  int lang;
};
// clang-format off
const Compiled COMPILED[] = {
    {"C", "gcc", "h", tpl_text_c_header, inc_defs_c, TPL_LANG_C},
    {"Pascal", "fpc", "i", tpl_text_pascal_inc, inc_defs_pascal, TPL_LANG_PASCAL},
    {"Fortran", "gfortran", "inc", tpl_text_fortran, inc_defs_fortran, TPL_LANG_NONE},
};
// clang-format on

// Writes the include of doc into dir as base.<ext> and compiles a program using it; a
// failure is reported with the compiler's output and the include.
void compile_include(const Compiled &c, const std::string &compiler, RSC_DOC *doc, const std::string &dir,
                     const std::string &what) {
  const std::string base = "res";
  RSHDR32 counts{};
  RSC_SIZES layout{};
  // A failed assertion in a helper leaves only the helper, so the calling test goes on after it.
  ASSERT_TRUE(doc_compute_sizes(doc, &counts, &layout, 1)) << what;
  std::string include = dir + "/" + base + "." + c.ext;
  tpl_set_language(c.lang);
  // The returned text is not used; what counts is the file that capture leaves for the compiler.
  capture(include,
          [&] { return tpl_run(doc, &counts, &layout, nullptr, c.ext, c.text, nullptr, nullptr, nullptr, c.fn); });
  tpl_set_language(TPL_LANG_NONE);
  std::vector<std::string> args;
  if (c.fn == inc_defs_c) {
    write_text(dir + "/use.c", "#include \"" + base + ".h\"\nint main(void) { return 0; }\n");
    // With -Werror a mere warning fails the test, for example one about a comment opening inside a
    // comment.
    args = {"-std=c99", "-pedantic", "-Wall", "-Werror", "-c", "-o", dir + "/use.o", dir + "/use.c"};
  } else if (c.fn == inc_defs_pascal) {
    write_text(dir + "/use.pas", "program use;\n{$I " + base + ".i}\nbegin\nend.\n");
    // -FE sends the compiler's output into the test's own directory, and -v0 keeps its messages
    // down.
    args = {"-v0", "-FE" + dir, dir + "/use.pas"};
  } else {
    // A .f file is read in fixed form, where statements start in column 7, hence the six blanks.
    write_text(dir + "/use.f", "      PROGRAM USEF\n      INCLUDE '" + base + ".inc'\n      END\n");
    args = {"-c", "-o", dir + "/use.o", dir + "/use.f"};
  }
  std::string log;
  EXPECT_EQ(run_tool(compiler, args, dir, &log), 0) << what << ": " << c.compiler << "\n"
                                                    << log << "\n"
                                                    << read_text(include);
}

// GoogleTest finds this function by the argument's type and prints the language's name instead of
// the raw bytes of the row.
void PrintTo(const Compiled &c, std::ostream *os) { *os << c.name; }

// Joins the document fixture with a row of COMPILED as parameter, so each test below runs once for
// each language.
struct IncCompileTest : IncTest, ::testing::WithParamInterface<Compiled> {};

}  // namespace

TEST_P(IncCompileTest, IncludeOfAwkwardNamesAndCommentsCompiles) {
  std::string compiler = find_tool(GetParam().compiler);
  if (compiler.empty()) GTEST_SKIP() << GetParam().compiler << " is not installed";
  doc->layout.embed_rsm_crc = 1;
  doc->name_length = 36;
  // From here on the sample gets names that are not valid identifiers as they stand: with
  // punctuation, empty, starting with a digit or an underscore, or reserved in one of the
  // languages.
  str_lcopy(entry_at(doc, 0)->name, ENTRY_NAME_SIZE, "main-dial.1");
  str_lcopy(entry_at(doc, 1)->name, ENTRY_NAME_SIZE, "");
  str_lcopy(entry_at(doc, 2)->name, ENTRY_NAME_SIZE, "9LIVES");
  str_lcopy(entry_at(doc, 3)->name, ENTRY_NAME_SIZE, "_HIDDEN");
  str_lcopy(object(doc, 0, 4)->name, OBJ_NAME_SIZE, "FILE");
  str_lcopy(object(doc, 0, 1)->name, OBJ_NAME_SIZE, "BEGIN");
  // C keywords as names, one of them what the template's own declarations use.
  str_lcopy(entry_at(doc, 4)->name, ENTRY_NAME_SIZE, "void");
  str_lcopy(object(doc, 1, 1)->name, OBJ_NAME_SIZE, "int");
  // Holds the comment ends of both C and Pascal as well as a nested opening. The second line ends
  // in a backslash, which in C would join the next line to it if it came last on its line.
  entry_at(doc, 0)->comment = comment({"closes */ and *) early (* nested", "back\\"});
  object(doc, 0, 2)->help[0] = comment({"one line */ *)"});
  object(doc, 0, 4)->help[0] = comment({"a", "b */", "c *)"});
  doc->reserved2 = comment({"document\ncomment */ *) {x}"});
  // The title starts with a digit and contains a quote and a C comment end, so it could break an
  // identifier, a string or a comment wherever a template puts it.
  str_lcopy(doc->title, DOC_TITLE_SIZE, "1my-demo\"*/.rsc");
  // Renamed names are reported during the run; the capture keeps those messages out of the test
  // log.
  testing::internal::CaptureStdout();
  compile_include(GetParam(), compiler, doc, dir, "fixture");
  testing::internal::GetCapturedStdout();
}

TEST_P(IncCompileTest, IncludesOfCorpusFilesCompile) {
  std::string compiler = find_tool(GetParam().compiler);
  if (compiler.empty()) GTEST_SKIP() << GetParam().compiler << " is not installed";
  std::vector<std::string> files = corpus_files("rsc");
  if (files.empty()) GTEST_SKIP() << "no corpus";
  host.log_notifications = false;
  int compiled = 0;
  testing::internal::CaptureStdout();
  for (const std::string &file : files) {
    RSC_DOC *res = doc_new(file.c_str(), nullptr);
    ASSERT_NE(res, nullptr);
    // A file that does not load is passed over, not counted as a failure; the check at the end
    // makes sure that at least one did load and was compiled.
    if (rsc_load(res, file.c_str(), OUT_DEF | OUT_DFN | OUT_HRD | OUT_NRSC | OUT_VNF | OUT_RSM)) {
      // The include and the program have the same names for each resource, so each gets a fresh
      // directory and cannot pick up files from the one before.
      TempDir own("varn-out-corpus-");
      compile_include(GetParam(), compiler, res, own.path(), file);
      compiled++;
    }
    doc_free(res, 1);
  }
  testing::internal::GetCapturedStdout();
  EXPECT_GT(compiled, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, IncCompileTest, ::testing::ValuesIn(COMPILED),
                         [](const ::testing::TestParamInfo<Compiled> &info) { return std::string(info.param.name); });

namespace {

// The fields of one record line of an RSM file ("#", letter, second character, then fields
// each ended by "@"); field 0 holds the letter and the second character.
std::vector<std::string> rsm_fields(const std::string &line) {
  std::vector<std::string> fields = {line.substr(1, 2)};
  std::string rest = line.substr(3);
  for (size_t at; (at = rest.find('@')) != std::string::npos; rest.erase(0, at + 1))
    fields.push_back(rest.substr(0, at));
  // Pads short records with empty fields, so that the caller can read the index, type and name in
  // fields 1 to 3 without checking the length.
  fields.resize(8);
  return fields;
}

// The C include's name lines: name -> number and comment.
std::map<std::string, std::pair<long, std::string>> include_names(const std::string &text) {
  std::map<std::string, std::pair<long, std::string>> names;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    char name[64], comment[160];
    long number;
    // Only lines with a name, a number and a comment give three values, which leaves out include
    // guards and string definitions. The comment is read up to its closing star, so "IBOX in tree
    // POPUP " arrives with a blank at the end that is cut off below. The widths 63 and 159 leave
    // room for the final zero.
    if (std::sscanf(line.c_str(), "#define %63s %ld /* %159[^*] */", name, &number, comment) == 3) {
      std::string c = comment;
      names[name] = {number, c.substr(0, c.find_last_not_of(' ') + 1)};
    }
  }
  return names;
}

}  // namespace

// The RSM files found beside real resources: every name of an entry, an object or a BubbleGEM
// set reaches the C include that a save writes, with the entry's number and kind and the
// object's type and tree.
TEST(IncRsmCorpus, EveryNameOfTheRsmFilesReachesTheCInclude) {
  RecordingHost host;
  host.log_notifications = false;
  host.answer("host_ask_name_rules", 0);
  // This test has no fixture to reset the output globals, so it sets them itself before the first
  // save.
  out_ext_defaults();
  out_settings = OUT_SETTINGS{};
  int files = 0;
  for (const std::string &rsm : corpus_files("rsm")) {
    // Replaces the last three characters of the path, turning "english.rsm" into "english.rsc".
    std::string rsc = rsm.substr(0, rsm.size() - 3) + "rsc";
    if (!std::filesystem::exists(rsc)) continue;
    files++;
    // Works on copies, since the save writes its outputs beside the resource and would change the
    // corpus. The RSM file gets the same base name, so that loading finds it and takes the names
    // from it.
    TempDir dir("varn-inc-rsm-");
    std::string copy = dir.at("res.rsc");
    std::filesystem::copy_file(rsc, copy);
    std::filesystem::copy_file(rsm, dir.at("res.rsm"));
    RSC_DOC *doc = doc_new(copy.c_str(), nullptr);
    ASSERT_EQ(rsc_load(doc, copy.c_str(), 0xF0FFFFFF), 1) << rsm << "\n" << host.log();
    // Finding the RSM file turns its switch on in the document, which shows that the names really
    // came from it.
    EXPECT_TRUE(doc->out_flags & OUT_RSM) << rsm;
    doc->out_flags |= OUT_CHEADER;
    testing::internal::CaptureStdout();
    int saved = out_save_all(doc, copy.c_str());
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(saved, 1) << rsm << "\n" << host.log();
    doc_free(doc, 1);
    auto names = include_names(read_text(dir.at("res.h")));

    // Object records do not say which tree they belong to. The name from the last tree record is
    // kept here, so the lines have to be read in the file's order.
    std::string tree;
    int objects = 0;
    std::vector<std::string> renumbered;
    std::istringstream in(read_text(rsm));
    for (std::string line; std::getline(in, line);) {
      // getline leaves the carriage return of a CR LF line end in place.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() < 3 || line[0] != '#') continue;
      std::vector<std::string> f = rsm_fields(line);
      const long index = std::atol(f[1].c_str());
      const int type = std::atoi(f[2].c_str());
      std::string want;
      if (f[0] == "T ") {
        tree = f[3];
        // These texts must match the comments the C writer puts behind a tree's name.
        want = type == 1 ? "menu" : type == 2 ? "form/dialog" : "free form";
      } else if (f[0] == "B ") {
        want = type == 7 ? "BubbleMore" : "BubbleUser";
      } else if (f[0] == "O ") {
        // Two characters are skipped at the start of the type name, because the include writes the
        // type without them, as in "BUTTON in tree MAINDIAL".
        want = std::string(obj_type_name(type) + 2) + " in tree " + tree;
        objects++;
      } else {
        continue;
      }
      if (f[3].empty()) continue;  // an object with a help text only
      auto it = names.find(f[3]);
      if (it == names.end()) {
        // Goes on after a missing name, so that one run lists all that are missing.
        ADD_FAILURE() << rsm << ": " << f[3] << " is not in the include";
        continue;
      }
      EXPECT_EQ(it->second.second, want) << rsm << ": " << line;
      // Entry numbers have to agree exactly. An object's number may have changed in loading, so
      // differences are collected and compared as a whole after the loop.
      if (f[0] != "O ") {
        EXPECT_EQ(it->second.first, index) << rsm << ": " << line;
      } else if (it->second.first != index) {
        renumbered.push_back(f[3] + " " + std::to_string(index) + " -> " + std::to_string(it->second.first));
      }
    }
    // Guards against a file in which no object record was recognized, where the loop would pass
    // without checking any object.
    EXPECT_GT(objects, 0) << rsm;
    // One tree of the second file stores its last two objects in reverse order; loading
    // numbers them depth first, and the names go with their objects.
    std::vector<std::string> expected;
    if (rsm.find("english.rsm") != std::string::npos) expected = {"PW_HGT 22 -> 21", "PW_WID 21 -> 22"};
    EXPECT_EQ(renumbered, expected) << rsm;
  }
  // Makes sure that both pairs were found; without it an empty corpus would pass unnoticed.
  EXPECT_EQ(files, 2);
  EXPECT_FALSE(host.called("host_msg_bad_definition_file")) << host.log();
  out_ext_defaults();
}
