// The template engine: the marker line of template files, the placeholders, where template
// files are looked for, the printed templates of the -T option, and names written to fit the
// comments, strings and identifiers of the C and Pascal templates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "output/include.h"
#include "output/output_fixture.h"
#include "output/printed_template.h"
#include "output/tpl.h"
#include "support/path.h"

using namespace output_fixture;

namespace {

struct TplTest : ::testing::Test {
  RecordingHost host;
  TempDir scratch{"varn-out-tpl-"};
  // Declared after scratch because members are initialized in this order and the path is taken
  // from it.
  std::string dir = scratch.path();
  RSC_DOC *doc = nullptr;
  RSHDR32 counts{};
  RSC_SIZES layout{};

  // The document lies in the scratch folder, so a template written to that folder counts as one
  // beside the document. The tests share the language setting, so it is reset here as well as in
  // TearDown.
  void SetUp() override {
    doc = doc_new((dir + "/demo.rsc").c_str(), "demo.rsc");
    tpl_set_language(TPL_LANG_NONE);
  }
  void TearDown() override {
    tpl_set_language(TPL_LANG_NONE);
    // Tests set this to temporary folders that are local to them and already destroyed at this
    // point, so the setting must not carry over to the next test.
    path_set_home(nullptr);
    // Frees whatever doc points to now. A test that wants another document frees the old one and
    // stores the new one here.
    doc_free(doc, 1);
  }
  // Expands the text directly, without looking for a template file. A null data or defs leaves %d
  // or %D without a writer, and ok receives the result of the expansion.
  std::string expand(const char *text, int *ok = nullptr, TPL_DATA_FN data = nullptr, TPL_DEFS_FN defs = nullptr) {
    return capture(
        dir + "/out.txt", [&] { return tpl_expand(text, doc, &counts, &layout, nullptr, "h", data, defs); }, ok);
  }
  // Goes through the search for template files; head is the built-in text that is used when the
  // search finds no usable file.
  std::string run_tpl(const char *file, const char *head, int *ok = nullptr, TPL_DEFS_FN defs = nullptr) {
    return capture(
        dir + "/out.txt",
        [&] { return tpl_run(doc, &counts, &layout, nullptr, "h", head, nullptr, file, nullptr, defs); }, ok);
  }
};

// Writes before it fails, so a test can tell that output made up to the failure stays while the
// text after the placeholder is no longer written.
int failing_defs(RSC_DOC *, RSHDR32 *, RSC_SIZES *) {
  std::fputs("<defs>", io_file());
  return 0;
}

}  // namespace

TEST(TplBodyStart, OnlyAMarkerThatStartsALineCounts) {
  struct Case {
    const char *text;
    const char *body;  // null: the whole text
  } cases[] = {
      {"comment\n%BEGIN%\r\nfirst\n", "first\n"},
      {"comment\n%BEGIN%\nfirst\n", "first\n"},
      {"%BEGIN%\nfirst", "first"},
      {"comment\r\n%BEGIN%\r\nfirst", "first"},
      // The help header mentions the marker inside its comment.
      {" * The first line of output is after %BEGIN%\n */\n\n%BEGIN%\nbody", "body"},
      {"mention %BEGIN% only\nbody", nullptr},
      {"comment\n%BEGIN%", nullptr},
      {"comment\n%BEGIN%\r\n", nullptr},
      {"no marker at all", nullptr},
      {"", nullptr},
  };
  for (const Case &c : cases) {
    const char *got = tpl_body_start(c.text);
    // Without a usable marker the whole text is the template, marker line included. That covers a
    // marker with nothing behind its line, as in "comment\n%BEGIN%\r\n".
    EXPECT_STREQ(got, c.body ? c.body : c.text) << "template: " << c.text;
  }
}

TEST_F(TplTest, NamesOfTheDocument) {
  EXPECT_EQ(expand("%N %n %h %V"), "DEMO.RSC demo h 2.14");
  // The flag changes the extension that %N shows, although the title still ends in .rsc.
  doc->out_flags |= OUT_RSX;
  EXPECT_EQ(expand("%N"), "DEMO.RSX");
  str_lcopy(doc->title, DOC_TITLE_SIZE, "Demo.RSX");
  // The second argument selects the case: 1 gives capitals, 2 small letters, while 0 and 3 leave
  // the name as written. The extension is dropped each time.
  EXPECT_STREQ(tpl_base_name(doc, 3), "Demo");
  EXPECT_STREQ(tpl_base_name(doc, 0), "Demo");
  EXPECT_STREQ(tpl_base_name(doc, 1), "DEMO");
  EXPECT_STREQ(tpl_base_name(doc, 2), "demo");
}

// One rule applies to the first letter and one to the rest, so "myDemo" with a capital first and
// small others becomes "Mydemo". No rule at all, or a small first letter with capital others,
// leaves the name as it is.
TEST_F(TplTest, RuledNameFollowsTheNameRules) {
  str_lcopy(doc->title, DOC_TITLE_SIZE, "myDemo.rsc");
  struct Case {
    int first_upper, first_lower, other_upper, other_lower;
    const char *expected;
  } cases[] = {
      {1, 0, 0, 1, "Mydemo"}, {1, 0, 1, 0, "MYDEMO"}, {0, 1, 0, 1, "mydemo"},
      {0, 0, 0, 0, "myDemo"}, {0, 1, 1, 0, "myDemo"},
  };
  for (const Case &c : cases) {
    doc->rule_first.upper = static_cast<uint16_t>(c.first_upper);
    doc->rule_first.lower = static_cast<uint16_t>(c.first_lower);
    doc->rule_other.upper = static_cast<uint16_t>(c.other_upper);
    doc->rule_other.lower = static_cast<uint16_t>(c.other_lower);
    EXPECT_EQ(expand("%R"), c.expected) << c.first_upper << c.first_lower << c.other_upper << c.other_lower;
  }
}

TEST_F(TplTest, CountsAndFileSize) {
  // The counts all differ, so placeholders that were mixed up would show, above all %S from the
  // header and %s from the document. The size comes out 36 lower than the header's: 964 for 1000.
  counts.rsh_rssize = 1000;
  counts.rsh_nstring = 3;
  counts.rsh_nobs = 17;
  counts.rsh_ntree = 2;
  counts.rsh_nted = 4;
  doc->n_strings = 9;
  doc->n_cicons = 1;
  EXPECT_EQ(expand("%f %S %O %T %t %s %C %%"), "964 3 17 2 4 9 1 %");
  // From the large header form on nothing is taken off; colour icons and slots count.
  counts.rsh_rssize = 70000;
  layout.cicon_part = 100;
  layout.ext_data_bytes = 20;
  EXPECT_EQ(expand("%f"), "70120");
}

TEST_F(TplTest, CarriageReturnsAreDropped) { EXPECT_EQ(expand("a\r\nb\r\n"), "a\nb\n"); }

TEST_F(TplTest, DataWithoutAWriterWritesNothing) {
  int ok = 0;
  // A missing writer is no error: the placeholder vanishes and the expansion still succeeds.
  EXPECT_EQ(expand("[%d][%D]", &ok), "[][]");
  EXPECT_EQ(ok, 1);
}

TEST_F(TplTest, UnknownPlaceholderStopsWithAMessage) {
  int ok = 1;
  // The message goes into the output on a line of its own, and the rest of the template, "def", is
  // not written.
  EXPECT_EQ(expand("abc%qdef", &ok), "abc\nIllegal character `q' in input\n");
  EXPECT_EQ(ok, 0);
  std::string lone = expand("abc%", &ok);
  // For a lone % at the end the offending letter is the NUL that ends the text. An array with its
  // size is needed because a std::string made from a plain literal would stop at that NUL; the 1
  // taken off is the literal's own end.
  const char message[] = "abc\nIllegal character `\0' in input\n";
  EXPECT_EQ(lone, std::string(message, sizeof message - 1));
  EXPECT_EQ(ok, 0);
}

// The output that holds the message is not kept after the failure, so the user learns from
// the host where the letter stands.
TEST_F(TplTest, UnknownPlaceholderIsReportedWithTheTemplatesNameAndLine) {
  const std::string file = dir + "/varn_h.tpl";
  struct Case {
    const char *text;  // of the template file; null: none, the built-in text is used
    const char *builtin;
    std::string report;
  } cases[] = {
      {"help\n%BEGIN%\nline one\n%q\n", "", file + ", line 4: Illegal character `q' in input"},
      {"a\nb %z", "", file + ", line 2: Illegal character `z' in input"},
      {"help\r\n%BEGIN%\r\n\r\n%% %x", "", file + ", line 4: Illegal character `x' in input"},
      {"%\x01", "", file + ", line 1: Illegal character `\\001' in input"},
      {nullptr, "fine\n%n\n%?", "built-in template varn_h.tpl, line 3: Illegal character `?' in input"},
  };
  for (const Case &c : cases) {
    // The file of the round before must be gone, or the last case would find it in place of the
    // built-in text.
    std::remove(file.c_str());
    if (c.text) {
      ASSERT_TRUE(write_text(file, c.text));
    }
    host.clear();
    int ok = 1;
    run_tpl("varn_h.tpl", c.builtin, &ok);
    EXPECT_EQ(ok, 0) << c.report;
    // Comparing the whole list also demands that there is exactly one warning, which is why the
    // log is cleared before each run.
    EXPECT_EQ(host.calls_of("host_msg_warning"), std::vector<std::string>{"host_msg_warning(" + c.report + ")"})
        << host.log();
  }
}

TEST_F(TplTest, FailingWriterEndsTheExpansion) {
  int ok = 1;
  EXPECT_EQ(expand("a%Db", &ok, nullptr, failing_defs), "a<defs>");
  EXPECT_EQ(ok, 0);
}

// With no document nothing is replaced or dropped: placeholders, even an unknown one, and the
// carriage return pass through, and the second text follows the first.
TEST_F(TplTest, NullDocumentWritesTheTextUnchanged) {
  std::string out = capture(dir + "/raw.txt", [] {
    return tpl_run(nullptr, nullptr, nullptr, nullptr, nullptr, "%n %q\r\n", "%D", nullptr, nullptr, nullptr);
  });
  EXPECT_EQ(out, "%n %q\r\n%D");
}

TEST_F(TplTest, TemplateFileBesideTheDocumentWins) {
  ASSERT_TRUE(write_text(dir + "/varn_h.tpl", "ignored\n%BEGIN%\nfile %n\n"));
  EXPECT_EQ(run_tpl("varn_h.tpl", "built-in %n\n"), "file demo\n");
  // Without the marker the whole file is the template.
  ASSERT_TRUE(write_text(dir + "/varn_h.tpl", "whole %n"));
  EXPECT_EQ(run_tpl("varn_h.tpl", "built-in %n\n"), "whole demo");
}

TEST_F(TplTest, HomeDefaultsFolderIsSearched) {
  TempDir home_folder("varn-out-home-");
  std::string home = home_folder.path();
  ASSERT_EQ(mkdir((home + "/defaults").c_str(), 0755), 0);
  // The template lies in the subfolder "defaults" here; other tests put it directly into the home
  // folder, which is searched too.
  ASSERT_TRUE(write_text(home + "/defaults/varn_x_test.tpl", "home %n"));
  path_set_home(home.c_str());
  EXPECT_EQ(run_tpl("varn_x_test.tpl", "built-in"), "home demo");
  // The document's folder comes first.
  ASSERT_TRUE(write_text(dir + "/varn_x_test.tpl", "beside %n"));
  EXPECT_EQ(run_tpl("varn_x_test.tpl", "built-in"), "beside demo");
}

TEST_F(TplTest, MissingTemplateFileMeansTheBuiltInText) {
  int ok = 0;
  EXPECT_EQ(run_tpl("varn_none_such.tpl", "built-in %n", &ok), "built-in demo");
  EXPECT_EQ(ok, 1);
  // Falling back to the built-in text is the normal case, so a missing file must not raise an
  // alert.
  EXPECT_TRUE(host.calls_of("host_alert_cant_open").empty()) << host.log();
}

// A template file that opens but cannot be read whole (here a folder of that name) ends the
// search: the built-in text is used, not a file of a later place.
TEST_F(TplTest, TemplateThatCannotBeReadWholeMeansTheBuiltInText) {
  TempDir home("varn-out-home-");
  ASSERT_TRUE(write_text(home.at("varn_x_test.tpl"), "home %n"));
  path_set_home(home.path().c_str());
  // Shows first that the home file would be found, so that the built-in text further down can be
  // put down to the folder that stands in its way.
  ASSERT_EQ(run_tpl("varn_x_test.tpl", "built-in %n"), "home demo");
  // A folder can be opened for reading on Linux, but reading from it fails, which gives a file
  // that opens and yet yields no text.
  ASSERT_EQ(mkdir((dir + "/varn_x_test.tpl").c_str(), 0755), 0);
  int ok = 0;
  EXPECT_EQ(run_tpl("varn_x_test.tpl", "built-in %n", &ok), "built-in demo");
  EXPECT_EQ(ok, 1);
  EXPECT_TRUE(names_fixture::reports(host).empty()) << host.log();
}

namespace {

// Makes `dir` the program's start folder (the current folder stays as it was).
void set_start_folder(const std::string &dir) {
  // The start folder is taken from the current one by the call with a null buffer, so the current
  // folder is switched just around that call. A failed ASSERT in here leaves this helper but not
  // the test that called it.
  char here[PATH_MAX_LEN];
  ASSERT_EQ(dos_getcwd(here), 0);
  ASSERT_EQ(dir_set_current(dir.c_str()), 1);
  EXPECT_EQ(dos_getcwd(nullptr), 0);
  ASSERT_EQ(dir_set_current(here), 1);
}

}  // namespace

TEST_F(TplTest, StartFolderComesAfterTheDocumentsAndBeforeTheHomeFolder) {
  TempDir start("varn-out-start-"), home("varn-out-home-");
  char here[PATH_MAX_LEN];
  // Kept so that the last line can set the start folder back for the tests that follow in the same
  // process.
  ASSERT_EQ(dos_getcwd(here), 0);
  set_start_folder(start.path());
  path_set_home(home.path().c_str());
  ASSERT_TRUE(write_text(home.at("varn_x_test.tpl"), "home %n"));
  ASSERT_TRUE(write_text(start.at("varn_x_test.tpl"), "start %n"));
  EXPECT_EQ(run_tpl("varn_x_test.tpl", "built-in"), "start demo");
  ASSERT_TRUE(write_text(dir + "/varn_x_test.tpl", "beside %n"));
  EXPECT_EQ(run_tpl("varn_x_test.tpl", "built-in"), "beside demo");
  // Taking away both nearer files uncovers the home folder's, which was there all along and so far
  // had been passed over.
  std::remove((dir + "/varn_x_test.tpl").c_str());
  std::remove(start.at("varn_x_test.tpl").c_str());
  EXPECT_EQ(run_tpl("varn_x_test.tpl", "built-in"), "home demo");
  set_start_folder(here);
}

// The program's folder is the last place looked in. The real program folder is left alone: a
// link to (or copy of) this test program in a scratch folder runs the test below there, which
// exists only when the variable names that folder.
namespace {

const char PROGRAM_FOLDER_VARIABLE[] = "VARN_TPL_TEST_PROGRAM_FOLDER";

// Written out by hand because the TEST macros would register it in every run, while it makes sense
// just in the copied program.
class ProgramFolderChild : public ::testing::Test {
 public:
  void TestBody() override {
    RecordingHost host;
    TempDir docs("varn-out-docs-"), start("varn-out-start-"), home("varn-out-home-");
    // The parent starts the copy with the program's folder as its current folder. With the start
    // folder moved elsewhere, a template found there cannot pass for one found through the
    // program's folder.
    set_start_folder(start.path());
    path_set_home(home.path().c_str());
    RSC_DOC *doc = doc_new(docs.at("demo.rsc").c_str(), "demo.rsc");
    // The document's, start and home folders are new and hold no such template, so "program demo"
    // can come from the program's folder alone, and "built-in" would mean that it was not
    // searched.
    auto run = [&] {
      return capture(docs.at("out.txt"), [&] {
        return tpl_run(doc, nullptr, nullptr, nullptr, "h", "built-in", nullptr, "varn_p_test.tpl", nullptr, nullptr);
      });
    };
    EXPECT_EQ(run(), "program demo") << "the program's folder is searched";
    ASSERT_TRUE(write_text(home.at("varn_p_test.tpl"), "home %n"));
    EXPECT_EQ(run(), "home demo") << "the home folder comes before the program's";
    path_set_home(nullptr);
    doc_free(doc, 1);
  }
};

// Runs while the program's static objects are set up, as tests have to be registered before
// RUN_ALL_TESTS. The variable exists for this effect and is not read.
[[maybe_unused]] const bool program_folder_child_registered = [] {
  // Whether the variable is set decides; its value is not compared with anything.
  if (!std::getenv(PROGRAM_FOLDER_VARIABLE)) return false;
  ::testing::RegisterTest("TplProgramFolderChild", "LooksThere", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> ::testing::Test * { return new ProgramFolderChild; });
  return true;
}();

}  // namespace

TEST(TplProgramFolder, IsSearchedLast) {
  TempDir program("varn-out-program-");
  ASSERT_TRUE(program.made());
  // On Linux this link leads to the file of the running program.
  std::string own = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string copy = program.at("tpl_test");
  std::error_code error;
  // A hard link is quick but cannot cross file systems, so a copy is the second try, and its
  // result replaces the first error. A symbolic link would not do, because resolving it leads back
  // to the real program folder.
  std::filesystem::create_hard_link(own, copy, error);
  if (error) std::filesystem::copy_file(own, copy, error);
  if (error) GTEST_SKIP() << "this test program cannot be linked or copied to " << program.path();
  ASSERT_TRUE(write_text(program.at("varn_p_test.tpl"), "program %n"));
  // The child gets the whole current environment with the variable added at the end.
  std::vector<std::string> environment;
  for (char **e = environ; *e; e++) environment.push_back(*e);
  environment.push_back(std::string(PROGRAM_FOLDER_VARIABLE) + "=" + program.path());
  ToolRun how;
  how.dir = program.path();
  how.output = program.at("log.txt");
  how.errors = how.output;
  how.environment = &environment;
  int status = run_tool(copy, {"--gtest_filter=TplProgramFolderChild.*"}, how);
  std::string log = read_text(how.output);
  EXPECT_EQ(status, 0) << log;
  // The exit status is not enough: googletest also ends with 0 when the filter matches no test,
  // which would happen if the child had not been registered.
  EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;
}

// Each printed template, saved as its template file, gives what the built-in text gives.
TEST_F(TplTest, PrintedTemplateSavedAsItsFileGivesTheBuiltInOutput) {
  // The document made by SetUp is replaced by one with names, and the sizes are computed anew
  // because the templates take their counts from them.
  doc_free(doc, 1);
  doc = named_doc(dir + "/demo.rsc");
  doc->layout.embed_rsm_crc = 1;
  doc_compute_sizes(doc, &counts, &layout, 1);
  struct Case {
    int (*print)(FILE *);
    const char *file;
    const char *text;
    TPL_DEFS_FN defs;
    int lang;
  } cases[] = {
      {tpl_print_c_header, "varn_h.tpl", tpl_text_c_header, inc_defs_c, TPL_LANG_C},
      {tpl_print_gfa, "varn_lst.tpl", tpl_text_gfa, inc_defs_gfa, TPL_LANG_NONE},
      {tpl_print_basic, "varn_bh.tpl", tpl_text_basic, inc_defs_basic, TPL_LANG_NONE},
      {tpl_print_pascal_inc, "varn_pas.tpl", tpl_text_pascal_inc, inc_defs_pascal, TPL_LANG_PASCAL},
      {tpl_print_fortran, "varn_for.tpl", tpl_text_fortran, inc_defs_fortran, TPL_LANG_NONE},
      {tpl_print_modula_mod, "varn_mod.tpl", tpl_text_modula_mod, nullptr, TPL_LANG_PASCAL},
      {tpl_print_modula_def, "varn_def.tpl", tpl_text_modula_def, inc_defs_modula, TPL_LANG_PASCAL},
      {tpl_print_asm_inc, "varn_s.tpl", tpl_text_asm_inc, inc_defs_asm, TPL_LANG_NONE},
      {tpl_print_c_data, "varn_inc.tpl", tpl_text_c_data, nullptr, TPL_LANG_C},
  };
  for (const Case &c : cases) {
    std::string file = dir + "/" + c.file;
    int result = 0;
    // Saves the printed template beside the document under the name that the search looks for.
    std::string printed = printed_template(file, c.print, &result);
    EXPECT_EQ(result, 1) << c.file;
    EXPECT_NE(printed.find("\n\n%BEGIN%\n"), std::string::npos) << printed;
    tpl_set_language(c.lang);
    // Both runs must start from the same export state, hence the reset before each; otherwise the
    // second output could differ for reasons that have nothing to do with the template.
    inc_export_reset();
    // If the saved file were not found, the text "never used" would appear and the comparison
    // below would fail.
    std::string from_file = run_tpl(c.file, "never used", nullptr, c.defs);
    std::remove(file.c_str());
    inc_export_reset();
    std::string built_in = run_tpl(c.file, c.text, nullptr, c.defs);
    EXPECT_EQ(from_file, built_in) << c.file;
    // Two outputs that break off at the same unknown placeholder would be equal, so that has to be
    // ruled out separately.
    EXPECT_EQ(from_file.find("Illegal character"), std::string::npos) << c.file;
  }
}

TEST(TplHelp, HeaderLayout) {
  FILE *f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  tpl_write_help(f, "Template file for fortran include files\n", "c", "c     ", "c");
  // C requires a repositioning between writing to a stream and reading from it.
  std::rewind(f);
  std::string text;
  for (int ch; (ch = std::fgetc(f)) != EOF;) text += static_cast<char>(ch);
  std::fclose(f);
  const std::string head = "c\nc     Template file for fortran include files\nc     \nc     VARN version";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("\nc     \nc     %N will be replaced"), std::string::npos) << text;
  EXPECT_NE(text.find("c     %%: the '%'-character\n"), std::string::npos);
  const std::string tail = "c     The first line of output is after %BEGIN%\nc\n\n%BEGIN%\n";
  // Keeps the subtraction in the next line from wrapping below zero when the text is too short.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// Names in the C templates: an identifier where the template makes one, a C string inside
// quotes, and comment text that cannot end the comment.
TEST_F(TplTest, CNamesFitWhereTheTemplatePutsThem) {
  str_lcopy(doc->title, DOC_TITLE_SIZE, "1a\"b*/c.rsc");
  tpl_set_language(TPL_LANG_C);
  std::string out = expand("/* for %n */\n#define RSC_NAME \"%n\"\n#ifdef %n\nint %n_x; // %n\\\n'%n'\n");
  EXPECT_EQ(out,
            "/* for 1a\"b* /c */\n#define RSC_NAME \"1a\\\"b*/c\"\n#ifdef _1a_b__c\n"
            "int _1a_b__c_x; // 1a\"b*/c\\\n'1a\"b*/c'\n");
}

TEST_F(TplTest, PascalNamesFitWhereTheTemplatePutsThem) {
  str_lcopy(doc->title, DOC_TITLE_SIZE, "my-x*)(*'.rsc");
  tpl_set_language(TPL_LANG_PASCAL);
  // In the (* *) comment both "*)" and "(*" are parted by a blank, while the braces leave the name
  // alone. The identifier gets one underscore for each of the characters that do not fit, and the
  // string doubles its quote.
  std::string out = expand("(* %n *)\nMODULE %n;\n{ %n }\nS = '%n';\n");
  EXPECT_EQ(out, "(* my-x* )( *' *)\nMODULE my_x_____;\n{ my-x*)(*' }\nS = 'my-x*)(*''';\n");
}

TEST_F(TplTest, CIncludeWithAnAwkwardFileNameCompiles) {
  std::string gcc = find_tool("gcc");
  if (gcc.empty()) GTEST_SKIP() << "gcc is not installed";
  doc_free(doc, 1);
  doc = named_doc(dir + "/my-demo.rsc");
  str_lcopy(doc->title, DOC_TITLE_SIZE, "9my-demo\"*/.rsc");
  doc_compute_sizes(doc, &counts, &layout, 1);
  tpl_set_language(TPL_LANG_C);
  std::string text = capture(dir + "/demo.h", [&] {
    // No template file name is passed, so the built-in header is used whatever files lie about.
    return tpl_run(doc, &counts, &layout, nullptr, "h", tpl_text_c_header, nullptr, nullptr, nullptr, inc_defs_c);
  });
  EXPECT_NE(text.find("#define RSC_NAME \"9my-demo\\\"*/\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("extern _WORD _9my_demo____rsc_load(void);"), std::string::npos) << text;
  // The program returns 0 when the name survives the escaping unchanged and the constants have the
  // expected values. It never calls the load function, so a declaration is enough for linking.
  ASSERT_TRUE(write_text(dir + "/use.c",
                         "#include <string.h>\n#include \"demo.h\"\n"
                         "int main(void) { return strcmp(RSC_NAME, \"9my-demo\\\"*/\") != 0 "
                         "|| MAINDIAL != 0 || OKBUTTON != 4 || RSC_ID != 0; }\n"));
  std::string log;
  ASSERT_EQ(run_tool(gcc, {"-std=c99", "-pedantic", "-Wall", "-Werror", "-o", dir + "/use", dir + "/use.c"}, dir, &log),
            0)
      << log << "\n"
      << text;
  EXPECT_EQ(run_tool(dir + "/use", {}, dir, &log), 0) << log;
}
