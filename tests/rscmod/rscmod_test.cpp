// The module builder rscmod, run as the build runs it: a good source gives its tables and
// header of numbers; each kind of mistake in a source or in the code's uses list fails the run
// with "file:line: what is wrong" and leaves no tables behind.
#include <gtest/gtest.h>

#include <string>

#include "common/run_tool.h"
#include "common/temp_dir.h"

namespace {

const std::string TOOL = std::string(VARN_BINARY_DIR) + "/rscmod";

// A source that builds: a dialog with a popup linked to a choice tree, texts in both languages
// and in one, a free string, an alert.
const char GOOD[] =
    "# a small module\n"
    "module test_module\n"
    "tree DIALOG\n"
    "  G_BOX ROOT at 0,0 size 30,8 state OUTLINED\n"
    "    G_STRING LABEL at 1,1 size 10,1 text \"Size:\" \"Größe:\"\n"
    "    G_FBOXTEXT UNIT at 12,1 size 6,1 ext 0x11 link UNITS text same \"cm\"\n"
    "    G_FTEXT NAME at 0x02+2,3 size 20,1-1 flags EDITABLE template \"Name: ____\" \"Name: ____\" valid \"XXXX\"\n"
    "    G_BUTTON CANCEL at 0x14,6 size 8,1 flags SELECTABLE|EXIT text \" Cancel \" \" Abbrechen \"\n"
    "tree UNITS\n"
    "  G_BOXTEXT ext 0x63 text same \"units\"\n"
    "    G_STRING at 0,0 size 6,1 text same \"cm\"\n"
    "string INFO en \"Info\"\n"
    "alert ASK \"[2][Go on?][Yes|No]\" \\\n"
    "          \"[2][Weiter?][Ja|Nein]\"\n";

const char GOOD_USES[] =
    "tree DIALOG 0\n"
    "object DIALOG NAME 3 G_FTEXT\n"
    "object DIALOG UNIT 2 G_FBOXTEXT ext 0x11\n"
    "string INFO 0\n"
    "alert ASK 1\n";

class RscmodTest : public TempDirTest {
 protected:
  // Runs the builder on `source` (with `uses` when not empty); the exit status, and what it
  // printed in *text.
  int build(const std::string &source, const std::string &uses, std::string *text) {
    write("m.rmod", source);
    std::vector<std::string> args = {"m.rmod", "--cpp", "m.cpp", "--header", "m.h"};
    if (!uses.empty()) {
      write("m.uses", uses);
      args.insert(args.end(), {"--uses", "m.uses"});
    }
    return run_tool(TOOL, args, root, text);
  }
};

TEST_F(RscmodTest, AGoodSourceGivesItsTablesAndNumbers) {
  std::string text;
  ASSERT_EQ(build(GOOD, GOOD_USES, &text), 0) << text;
  EXPECT_EQ(text, "");
  std::string header = read("m.h");
  for (const char *line :
       {"extern RSC_MODULE test_module;", "OBJECT *test_module_tree(int index);",
        "char *test_module_string(int index);", "    DIALOG = 0,", "    UNITS = 1,", "    LABEL = 1,", "    UNIT = 2,",
        "    NAME = 3,", "    CANCEL = 4,", "    INFO = 0,", "    ASK = 1,", "    TEST_MODULE_OBJECTS = 7,"})
    EXPECT_NE(header.find(line), std::string::npos) << line << "\n" << header;
  std::string tables = read("m.cpp");
  for (const char *line :
       {"#include \"m.h\"",
        // German letters in the Atari set, both languages parted by a line feed.
        "= \"Size:\\012Gr\\224\\236e:\";",
        // The popup names its tree by the text of that tree's root.
        "char text_3[6] = \"units\";",
        // The field's buffer holds its four places and the end.
        "char text_4[5] = \"\";", "{.tedinfo = &teds[1]}, 0x0202, 0x0003, 0x0014, int16_t(0xFF01)}",
        "{text_4, text_5, text_6, 3, 0, 0, 0x1180, 0, 0, 5, 22},",
        "{0, -1, -1, 0x001A, 0x0025, 0x0000",  // the last object of its tree gets LASTOB
        "char text_12[5] = \"Info\";",
        "return rsc_builtin_tree(&test_module, index, trees, TEST_MODULE_TREES, TEST_MODULE_OBJECTS);"})
    EXPECT_NE(tables.find(line), std::string::npos) << line << "\n" << tables;
}

// A colour icon of a module is its monochrome icon, bitmap rows and label as an icon's, with no
// colour resolutions; the tables give it a CICONBLK of its own.
TEST_F(RscmodTest, AColourIconIsItsMonochromeIconWithoutResolutions) {
  const char source[] =
      "module test_module\n"
      "tree PARTS\n"
      "  G_BOX at 0,0 size 10,4\n"
      "    G_CICON COLOUR at 1,1 size 2,1 icon 0,0 label 0,8,16,8 text same \"C\"\n"
      "      |#o..#o..#o..#o..|\n"
      "      |.o#..o#..o#..o#.|\n";
  std::string text;
  ASSERT_EQ(build(source, "object PARTS COLOUR 1 G_CICON\n", &text), 0) << text;
  std::string tables = read("m.cpp");
  for (const char *line :
       {"CICONBLK cicons[] = {", "{{bits_0, bits_1, text_2, 4096, 0, 0, 0, 0, 16, 2, 0, 8, 16, 8}, nullptr},",
        "{.ciconblk = &cicons[0]}", "uint8_t bits_0[4] = {\n    0xCC, 0xCC, 0x66, 0x66\n};",
        "uint8_t bits_1[4] = {\n    0x88, 0x88, 0x22, 0x22\n};"})
    EXPECT_NE(tables.find(line), std::string::npos) << line << "\n" << tables;
}

TEST_F(RscmodTest, MistakesFailTheBuildWithTheirLine) {
  struct Case {
    const char *what;
    std::string source, uses, message;
  };
  const std::string head = "module m\ntree T\n  G_BOX at 0,0 size 10,5\n";
  const std::string button = head + "    G_BUTTON B at 1,1 size 8,1 text \"OK\" \"OK\"\n";
  // clang-format off
    const Case cases[] = {
        {"a text without its German variant", head + "    G_BUTTON B text \"Cancel\"\n", "",
         "m.rmod:4: text: the text \"Cancel\" has no German variant (write both, or mark it en, de or same)"},
        {"a free string without its German variant", "module m\nstring S \"Hello\"\n", "",
         "m.rmod:2: the text \"Hello\" has no German variant"},
        {"a link to a missing tree", head + "    G_FBOXTEXT P ext 0x11 link UNITS text same \"cm\"\n", "",
         "m.rmod:4: link to UNITS: the module has no tree of that name"},
        {"a link to a tree of the wrong root",
         head + "    G_FBOXTEXT P ext 0x11 link U text same \"cm\"\ntree U\n  G_BOX\n", "",
         "m.rmod:4: link to U: the root of a popup's tree is a G_BOXTEXT of extended type 0x63"},
        {"a link on an object that cannot link", head + "    G_FBOXTEXT P link T text same \"cm\"\n", "",
         "m.rmod:4: link stands on an object that is neither a popup"},
        {"an unknown object type", head + "    G_BOXX B\n", "", "m.rmod:4: unknown object type 'G_BOXX'"},
        {"an object the code names but the source lacks", button, "object T OK 1 G_BUTTON\n",
         "m.uses:1: the source has no object OK in the tree T (m.rmod)"},
        {"an object under another number", button, "object T B 2\n",
         "m.uses:1: B is object 1 of T in the source, the code expects object 2"},
        {"an object of another type", button, "object T B 1 G_STRING\n",
         "m.uses:1: B is a G_BUTTON in the source, the code expects a G_STRING"},
        {"a tree the code names but the source lacks", button, "tree DIALOG 0\n",
         "m.uses:1: the source has no tree DIALOG"},
        {"a string the code takes as an alert", "module m\nstring S same \"x\"\n", "alert S 0\n",
         "m.uses:1: S is a free string in the source, the code expects an alert"},
        {"a name given twice", button + "    G_STRING B text same \"x\"\n", "",
         "m.rmod:5: B is already a name of this module (line 4)"},
        {"an alert that is no alert string", "module m\nalert A \"Go on?\" \"Weiter?\"\n", "",
         "m.rmod:2: the English text is no alert string ([icon][lines][buttons])"},
        {"a character outside the Atari set", "module m\nstring S same \"5 \xE2\x82\xAC\"\n", "",
         "m.rmod:2: the character U+20AC has no place in the Atari character set"},
        {"an attribute the type cannot hold", head + "    G_BUTTON B template same \"__\"\n", "",
         "m.rmod:4: an object of the string kind has no template"},
        {"an unknown attribute", head + "    G_BUTTON B colour 3\n", "", "m.rmod:4: unknown attribute 'colour'"},
        {"a position out of range", head + "    G_BUTTON B at 256,0\n", "", "m.rmod:4: bad value for at"},
        {"a source without its module line", "tree T\n  G_BOX\n", "",
         "m.rmod:1: the source must begin with 'module <name>'"},
        {"an object indented two levels", head + "        G_BOX\n", "",
         "m.rmod:4: an object is indented more than one level below its parent"},
        {"bitmap rows of different widths", head + "    G_IMAGE I\n      |##..|\n      |#|\n", "",
         "m.rmod:6: bitmap rows differ in width or are empty"},
    };
  // clang-format on
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    write("m.cpp", "stale");
    std::string text;
    EXPECT_EQ(build(c.source, c.uses, &text), 1) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << "printed:\n" << text;
    EXPECT_FALSE(exists("m.cpp")) << "no tables are left behind";
    EXPECT_FALSE(exists("m.h"));
  }
}

TEST_F(RscmodTest, EveryProblemOfARunIsReported) {
  std::string text;
  EXPECT_EQ(build("module m\nstring A \"x\"\nstring B \"y\"\nfrobnicate\n", "", &text), 1);
  EXPECT_NE(text.find("m.rmod:2:"), std::string::npos) << text;
  EXPECT_NE(text.find("m.rmod:3:"), std::string::npos) << text;
  EXPECT_NE(text.find("m.rmod:4: unknown statement 'frobnicate'"), std::string::npos) << text;
}

TEST_F(RscmodTest, UsageErrorsGiveStatus2) {
  std::string text;
  EXPECT_EQ(run_tool(TOOL, {"m.rmod"}, root, &text), 2);
  EXPECT_NE(text.find("usage: rscmod"), std::string::npos) << text;
  EXPECT_EQ(run_tool(TOOL, {"missing.rmod", "--cpp", "a.cpp", "--header", "a.h"}, root, &text), 1);
  EXPECT_NE(text.find("missing.rmod: cannot be read"), std::string::npos) << text;
}

}  // namespace
