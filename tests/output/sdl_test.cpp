// SDL-GUI output: literals as the format escapes them (never merging a NUL into a longer escape,
// never reading past a text's buffer), the object lines of every object kind, and a source that
// gcc compiles tree by tree against a small SDL-GUI header.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "common/corpus.h"
#include "output/sdl.h"
#include "outputs_fixture.h"
#include "printed_template.h"
#include "resource/outfile.h"

using namespace outtest;

namespace {

// Anything but 1 from sdl_write comes back as an empty string, which callers must rule out first:
// a check that some text is absent would pass on it. A second call with the same name and scratch
// folder writes to the same path.
std::string write_sdl(Built &built, const Scratch &scratch, const std::string &name = "out.sdl") {
  std::string path = scratch.path(name);
  if (sdl_write(built.doc, built.layout(), path.c_str(), built.image) != 1) return "";
  return read_file(path);
}

// What the tests know of SDL-GUI: the record and the names the output uses.
const char SDLGUI_HEADER[] =
    "#include <stddef.h>\n"
    "typedef struct { int type; int flags; int state; int x, y, w, h; char *txt; int shortcut; } SGOBJ;\n"
    "enum { SGBOX, SGTEXT, SGEDITFIELD, SGBUTTON, SGRADIOBUT, SGCHECKBOX, SGSCROLLBAR };\n"
    "enum { SG_SELECTABLE = 1, SG_EXIT = 2, SG_DEFAULT = 4, SG_CANCEL = 8, SG_RADIO = 16,\n"
    "       SG_TOUCHEXIT = 32, SG_BUTTON_RIGHT = 64, SG_BACKGROUND = 128 };\n"
    "enum { SG_SELECTED = 1, SG_DISABLED = 2, SG_HIDDEN = 4 };\n"
    "enum { SG_SHORTCUT_LEFT = 1, SG_SHORTCUT_RIGHT, SG_SHORTCUT_UP, SG_SHORTCUT_DOWN };\n";

// The names of the tree blocks of a source.
std::set<std::string> tree_symbols(const std::string &source) {
  std::set<std::string> names;
  // The guard must be followed directly by an enum or an SGOBJ array. Free strings with a comment
  // stand under the same kind of guard but go on with "static const char", so they are not taken
  // for trees.
  std::regex block(
      "#if defined\\(SDLGUI_INCLUDE_([A-Za-z0-9_]+)\\) \\|\\| defined\\(SDLGUI_INCLUDE_ALL\\)\\n(enum|static SGOBJ)");
  for (std::sregex_iterator it(source.begin(), source.end(), block), end; it != end; ++it) names.insert((*it)[1]);
  return names;
}

// gcc's verdict on the source with each tree block switched on alone (object names are local to
// their tree), with `prelude` before it: "" when every compile succeeded.
std::string compile_trees(const std::string &source_path, const std::string &prelude) {
  // An empty path from find_tool is not handled here, so tests run SKIP_WITHOUT_GCC before they
  // call this.
  std::string gcc = find_tool("gcc");
  std::string dir = std::filesystem::path(source_path).parent_path();
  write_file(dir + "/sdlgui.h", SDLGUI_HEADER);
  // The order matters: the record and constants come first, then the names the source expects from
  // its user, then the source. The source is included by its bare file name, which works because
  // unit.c is written to the same folder.
  write_file(dir + "/unit.c", "#include \"sdlgui.h\"\n" + prelude + "#include \"" +
                                  std::filesystem::path(source_path).filename().string() + "\"\n");
  std::string problems;
  std::set<std::string> trees = tree_symbols(read_file(source_path));
  // A name no tree is expected to have gives one compile with every tree block switched off. It
  // also means at least one compile runs when the pattern finds no tree.
  trees.insert("NONE_AT_ALL");
  for (const std::string &tree : trees) {
    std::string output;
    int status =
        run_tool(gcc, {"-std=c99", "-c", "-Wall", "-DSDLGUI_INCLUDE_" + tree, "unit.c", "-o", "unit.o"}, dir, &output);
    // The exit status alone decides. Without -Werror a warning, say for an unused static array,
    // does not count as a problem, and gcc's output is kept just for the compiles that fail.
    if (status != 0) problems += "tree " + tree + ": exit " + std::to_string(status) + "\n" + output;
  }
  return problems;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, and that
// has to be the test body itself.
#define SKIP_WITHOUT_GCC() \
  if (find_tool("gcc").empty()) GTEST_SKIP() << "gcc (Debian package gcc) is not installed"

std::string literal(const char *text, long length = -1, long buffer = 0) {
  int multi = 0;
  return sdl_literal(text, length, buffer, &multi);
}

// The SGOBJ line of the object whose text or type the line holds.
std::string line_with(const std::string &source, const std::string &part) {
  // The first match wins, so a part that occurs on several lines selects the earliest of them.
  // When nothing matches, the returned text names the part, and the failed comparison then shows
  // what was looked for.
  size_t at = source.find(part);
  if (at == std::string::npos) return "<no line with " + part + ">";
  // On the first line rfind gives npos, and npos + 1 wraps to 0, the start of the source. Likewise
  // a last line without a line feed is cut at the end of the source by substr.
  size_t start = source.rfind('\n', at) + 1;
  return source.substr(start, source.find('\n', at) - start);
}

}  // namespace

// The text is a std::string so that it can hold NUL bytes, which a plain C string would end at.
struct LiteralCase {
  std::string text;  // the buffer
  // Counts the closing NUL that C adds to a literal: 6 for "ab" gives a, b and three written NULs,
  // and the sixth byte is the literal's own end. With -1 the text ends at its first NUL.
  long length;
  // The bytes of text that exist. With length 6 and buffer 4 the fifth character is written as a
  // NUL instead of being read from behind the buffer.
  long buffer;
  const char *written;
};

TEST(SdlOutput, LiteralsEscapeAsTheFormatSays) {
  // clang-format off
    const LiteralCase cases[] = {
        {"[OK", -1, 0, "\"\" SDL_GUI_SHORTCUT_STRING \"OK\""},
        {"a\"b'c\\", -1, 0, "\"a\\\"b\\'c\\\\\""},
        {"\b\t\f\r\x84\x01", -1, 0, "\"\\b\\t\\f\\r\\204\\001\""},
        {"one\ntwo", -1, 0, "\"one\\n\"\n\t\"two\""},
        {"end\n", -1, 0, "\"end\\n\""},
        // Over a length: the bytes of the buffer, NULs included, and NUL behind it.
        {std::string("ab\0\0", 4), 6, 4, "\"ab\\0\\0\\0\""},
        // A NUL before a digit cannot be "\0" (it would read as "\01").
        {std::string("a\0" "1x", 4), 5, 4, "\"a\\0001x\""},
        {std::string("\n\0", 2), 3, 2, "\"\\n\\0\""},
        {"", 1, 1, "\"\""},
    };
  // clang-format on
  for (const LiteralCase &c : cases) {
    // The long form "\000" in the digit case works because an octal escape takes at most three
    // digits, so the following 1 stays a character of its own.
    EXPECT_EQ(literal(c.text.data(), c.length, c.buffer), c.written)
        << "length " << c.length << ", text \"" << c.text << "\"";
  }
  EXPECT_EQ(literal(nullptr), "NULL");
  int multi = 0;
  // A line feed inside the text splits the literal over two lines, and multi reports that to the
  // caller.
  sdl_literal("a\nb", -1, 0, &multi);
  EXPECT_EQ(multi, 1);
  sdl_literal_free();
}

TEST(SdlOutput, ObjectLinesFollowTheObjectKinds) {
  RecordingHost host;
  Scratch scratch("sdl");
  Built built;
  ASSERT_TRUE(load_fixture(rich_fixture(), scratch, built));
  name_rich(built.doc);
  std::string sdl = write_sdl(built, scratch);
  ASSERT_FALSE(sdl.empty()) << host.log();

  // The search text includes the flags, since SGBOX alone also begins the lines of unsupported
  // objects.
  EXPECT_EQ(line_with(sdl, "{ SGBOX, SG_BACKGROUND,"), "\t{ SGBOX, SG_BACKGROUND, 0, 0, 0, 40, 20, NULL, 0 },");
  EXPECT_EQ(
      line_with(sdl, "SDL_GUI_SHORTCUT_STRING \"OK\""),
      "\t{ SGBUTTON, SG_SELECTABLE|SG_EXIT|SG_DEFAULT, 0, 30, 17, 3, 1, \"\" SDL_GUI_SHORTCUT_STRING \"OK\", 0 },");
  // The editable field's width is cut to te_txtlen - 1 (11 - 1) of its 20 cells.
  EXPECT_EQ(line_with(sdl, "SGEDITFIELD"), "\t{ SGEDITFIELD, 0, 0, 1, 2, 10, 1, \"ab\\0\\0\\0\\0\\0\\0\\0\\0\", 0 },");
  // A text with a comment gets the comment as its text expression.
  EXPECT_EQ(line_with(sdl, "hello_text"), "\t{ SGTEXT, 0, 0, 1, 2, 10, 1, hello_text, 0 },");
  // Kinds without an SDL-GUI counterpart become a plain box with a NULL text. The original type
  // survives in a comment, while position, size and state are still written.
  EXPECT_EQ(line_with(sdl, "G_BOXTEXT"),
            "\t{ SGBOX /* unsupported: G_BOXTEXT */, 0, SG_SELECTED, 1, 2, 10, 1, NULL, 0 },");
  // The title in its frame: absolute position, selected and hidden.
  EXPECT_EQ(line_with(sdl, "G_TITLE"),
            "\t{ SGBOX /* unsupported: G_TITLE */, 0, SG_SELECTED|SG_HIDDEN, 2, 11, 1, 1, NULL, 0 },");
  // The text here is the single byte 1, not a readable label; it is written as an octal escape and
  // also selects the shortcut in the last field.
  EXPECT_EQ(line_with(sdl, "\"\\001\""),
            "\t{ SGBUTTON, SG_SELECTABLE|SG_RADIO|SG_TOUCHEXIT, 0, 1, 1, 1, 1, \"\\001\", SG_SHORTCUT_UP },");
  EXPECT_NE(sdl.find("\tMD_NAME = 3 /* max len 10 */,\n"), std::string::npos);
  EXPECT_NE(sdl.find("static SGOBJ maindlg[] = {\n"), std::string::npos);
  // A string of several lines starts on a line of its own below the name, whereas a string of one
  // line follows the equals sign directly.
  EXPECT_NE(sdl.find("static const char *FS_LINES = \n\t\"line1\\n\"\n\t\"line2\";\n"), std::string::npos);
  // Of the five line feeds one ends the last string's line, two close the strings and two are the
  // template's own after %d.
  EXPECT_EQ(sdl.substr(sdl.size() - 6), ";\n\n\n\n\n") << "strings end with two line feeds before the body's";
}

TEST(SdlOutput, FlagsAndStatesKeepOnlyWhatSdlGuiKnows) {
  RecordingHost host;
  Scratch scratch("sdl");
  RscFixture fx;
  FxTree tree;
  tree.objects.push_back(fx_object(G_BOX, 0, 0, 20, 5));
  FxObject button = fx_string_object(G_BUTTON, "Go");
  // OF_EXIT and OF_EDITABLE leave no trace in the expected line, 0x1800 comes out as
  // SG_BUTTON_RIGHT and SG_CANCEL, and 0x2000 is named in a comment. The 0 before that comment
  // completes the expression after the last bar.
  button.flags = OF_EXIT | OF_TOUCHEXIT | OF_EDITABLE | 0x1800 | 0x2000;
  // OS_SELECTED is not set, yet SG_SELECTED is expected: it comes from the checked and crossed
  // bits, which are not reported as unsupported. 0x0200 is.
  button.state = OS_CHECKED | OS_DISABLED | OS_CROSSED | 0x0200;
  tree.objects.push_back(button);
  FxObject bar = fx_string_object(G_BUTTON, "Bar");
  // The extended type, not the object type, makes this button a scrollbar.
  bar.ext = 51;
  bar.flags = OF_TOUCHEXIT;
  tree.objects.push_back(bar);
  FxObject odd = fx_object(G_IMAGE, 1, 1, 2, 2);
  // An extended type that is not known is shown in the comment as the high byte of the type: 200
  // is 0xC8.
  odd.ext = 200;
  tree.objects.push_back(odd);
  // One parent for each object in the order they were added: -1 for the box as the root, 0 for its
  // three children.
  fx_link(tree, {-1, 0, 0, 0});
  fx.trees.push_back(tree);
  Built built;
  ASSERT_TRUE(load_fixture(fx, scratch, built));
  std::string sdl = write_sdl(built, scratch);
  EXPECT_EQ(line_with(sdl, "\"Go\""),
            "\t{ SGBUTTON, SG_TOUCHEXIT|SG_BUTTON_RIGHT|SG_CANCEL|0 /* unsupported flags 0x2000 */, "
            "SG_SELECTED|SG_DISABLED|0 /* unsupported state 0x0200 */, 1, 1, 2, 1, \"Go\", 0 },");
  EXPECT_EQ(line_with(sdl, "\"Bar\""), "\t{ SGSCROLLBAR, SG_TOUCHEXIT, 0, 1, 1, 3, 1, \"Bar\", 0 },");
  EXPECT_NE(sdl.find("SGBOX /* unsupported: (0xC8<<8)+G_IMAGE */"), std::string::npos);
}

TEST(SdlOutput, TreeWithoutNamedObjectsWritesNoEnum) {
  RecordingHost host;
  Scratch scratch("sdl");
  Built built;
  ASSERT_TRUE(load_fixture(rich_fixture(), scratch, built));
  name_rich(built.doc);
  // An empty name counts as no name, which leaves this tree without anything to list in an enum.
  set_object_name(entry_at(built.doc, 1), 1, "");
  std::string sdl = write_sdl(built, scratch);
  EXPECT_NE(sdl.find("#if defined(SDLGUI_INCLUDE_SMALLDLG) || defined(SDLGUI_INCLUDE_ALL)\nstatic SGOBJ smalldlg[]"),
            std::string::npos);
  // This would also hold for an empty result, so the check above, which needs the array itself,
  // has to stay with it.
  EXPECT_EQ(sdl.find("enum SMALLDLG"), std::string::npos);
}

TEST(SdlOutput, WithoutFreeStringsTheDataEndsAfterTheTrees) {
  RecordingHost host;
  Scratch scratch("sdl");
  RscFixture fx = rich_fixture();
  fx.strings.clear();
  Built built;
  ASSERT_TRUE(load_fixture(fx, scratch, built));
  std::string sdl = write_sdl(built, scratch);
  // One line feed ends the last tree's guard and two come from the template after %d; the strings
  // add none of their own.
  EXPECT_EQ(sdl.substr(sdl.size() - 9), "#endif\n\n\n");
}

TEST(SdlOutput, CommentedStringsAreSelectableByTheirComment) {
  RecordingHost host;
  Scratch scratch("sdl");
  Built built;
  ASSERT_TRUE(load_fixture(rich_fixture(), scratch, built));
  name_rich(built.doc);
  def_comment_set(&entry_at(built.doc, 2)->comment, one_line("QUOTES"));
  built.doc->layout.embed_rsm_crc = 1;
  // The document changed after it was loaded, so it is built again: write_sdl passes on the layout
  // and image of the last build.
  ASSERT_TRUE(built.build());
  std::string sdl = write_sdl(built, scratch);
  EXPECT_NE(sdl.find("#if defined(SDLGUI_INCLUDE_QUOTES) || defined(SDLGUI_INCLUDE_ALL)\n"
                     "static const char *FS_QUOTE = \"It\\'s \\\"quoted\\\" & <here>\";\n#endif\n"),
            std::string::npos);
  // The four digits depend on the contents, so a pattern checks their form and not their value.
  EXPECT_TRUE(std::regex_search(
      sdl, std::regex("static const char \\*_RSM_CRC_ = \"& RSM-crc >[0-9A-F]{4}< crc-MSR \\$\";\n\n\n")));
}

TEST(SdlOutput, LeavesTheDocumentNumberedAsTheDriverDid) {
  RecordingHost host;
  Scratch scratch("sdl");
  Built built;
  ASSERT_TRUE(load_fixture(rich_fixture(), scratch, built));
  std::vector<int32_t> before;
  // The ring is circular and its head is no entry, so the walk ends on returning to the head.
  // Entries that were added, lost, reordered or renumbered all make the two lists differ.
  for (RSC_ENTRY *e = built.doc->ring.next; e != &built.doc->ring; e = e->next) before.push_back(e->index);
  int32_t strings = built.doc->n_strings;
  ASSERT_FALSE(write_sdl(built, scratch).empty());
  std::vector<int32_t> after;
  for (RSC_ENTRY *e = built.doc->ring.next; e != &built.doc->ring; e = e->next) after.push_back(e->index);
  EXPECT_EQ(before, after);
  EXPECT_EQ(built.doc->n_strings, strings);
}

TEST(SdlOutput, FixturesCompileTreeByTree) {
  SKIP_WITHOUT_GCC();
  RecordingHost host;
  Scratch scratch("sdl");
  for (int order : {FX_INTEL, FX_MOTOROLA}) {
    Built built;
    ASSERT_TRUE(load_fixture(rich_fixture(order), scratch, built));
    name_rich(built.doc);
    ASSERT_FALSE(write_sdl(built, scratch).empty());
    // The source uses hello_text as an expression, so the prelude has to define it. An array fits
    // there because its address is a constant, which C demands in the initializer of a static
    // record.
    EXPECT_EQ(compile_trees(scratch.path("out.sdl"), "static char hello_text[] = \"Hello\";\n"), "")
        << read_file(scratch.path("out.sdl"));
  }
}

// The base class supplies the loaded resource, the scratch folder and the host that the test below
// uses without setting them up.
struct SdlCorpus : CorpusOutputTest {
  SdlCorpus() : CorpusOutputTest("sdl") {}
};

TEST_P(SdlCorpus, CompilesTreeByTree) {
  SKIP_WITHOUT_GCC();
  ASSERT_FALSE(write_sdl(built, scratch).empty()) << host.log();
  EXPECT_EQ(compile_trees(scratch.path("out.sdl"), ""), "");
}

INSTANTIATE_TEST_SUITE_P(Corpus, SdlCorpus, ::testing::ValuesIn(corpus_files("rsc")), corpus_case_name);

TEST(SdlOutput, PrintedTemplateHasTheHelpHeaderAndTheBuiltInTexts) {
  Scratch scratch("sdl");
  int printed = 0;
  std::string text = printed_template(scratch.path("printed.tpl"), tpl_print_sdl, &printed);
  EXPECT_EQ(printed, 1);
  // Searching backwards from position 0 can match at the very start alone, so this tests for a
  // prefix.
  EXPECT_EQ(text.rfind("/*\n * Template file for SDL-GUI source files\n", 0), 0u);
  EXPECT_NE(text.find(" */\n\n%BEGIN%\n/*\n * GEM resource SDL output of %n\n"), std::string::npos);
  // These two line feeds after %d are the ones that end every output checked above.
  EXPECT_EQ(text.substr(text.size() - 12), "#endif\n\n%d\n\n");
}
