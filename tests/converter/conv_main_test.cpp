// The converter as a user runs it: every option and its message, stream and exit code, the
// files each run writes (read back with the resource library and the dumper), the tree and
// text fixes, byte order, merging, listing, template printing, the console questions, and the
// conversion of every resource of the corpus with all outputs that exist.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/corpus.h"
#include "common/recording_host.h"
#include "common/rsc_fixture.h"
#include "converter/program_run.h"
#include "output/asm_tpl.h"
#include "output/csrc1.h"
#include "output/csrc2.h"
#include "output/pascal.h"
#include "output/rc.h"
#include "output/sdl.h"
#include "output/tpl.h"
#include "output/xml.h"
#include "resource/doc.h"
#include "resource/outfile.h"
#include "resource/rsc_read.h"
#include "resource/tree.h"
#include "resource/vnf_write.h"
#include "support/date.h"

namespace {

const std::string kSkarvel = program_path("skarvel");
const std::string kPelquin = program_path("pelquin");

const char kUsage[] =
    "usage: skarvel [<options>] <input-file>\n"
    "options:\n"
    "   -o <outputfile>  set output file name\n"
    "   -Oh              create C-Header file\n"
    "   -Oc              create C-Source file (old version)\n"
    "   -OC              create C-Source file (new version)\n"
    "   -Op              create Pascal include file\n"
    "   -OP              create Pascal source file\n"
    "   -Ow              create Windows RC file\n"
    "   -Ox              create XML file\n"
    "%X"
    "   -OR              create RSC file\n"
    "   -l               list RSC file\n"
    "   -n[hcCpPbgwXR]   suppress generating file types\n"
    "   -f               force overwriting of existing files\n"
    "   -I               remove color-icons\n"
    "   -s               swap file\n"
    "%e"
    "   -m               merge files to single output file\n"
    "   -M               merge languages of input files\n"
    "   -S               strip all but first language\n"
    "   -O               fix popup flags\n"
    "   -Th              print default c header file\n"
    "   -Tc              print default c1 source file\n"
    "   -TC              print default c2 source file\n"
    "   -Td              print default modula definition file\n"
    "   -Ti              print default modula implementation file\n"
    "   -TI              print constant data array file\n"
    "   -Tb              print default basic file\n"
    "   -Tf              print default fortran file\n"
    "   -Tg              print default gfa file\n"
    "   -Ta              print default assembler header\n"
    "   -TA              print default assembler source\n"
    "   -Tp              print default pascal header file\n"
    "   -TP              print default pascal source file\n"
    "   -Tw              print default windows rh file\n"
    "   -TW              print default windows rc file\n"
    "   -Tx              print default xml file\n"
    "   -V               print version and exit\n";

// The usage text, with the expert lines in master mode.
std::string usage(bool master) {
  std::string text = kUsage;
  auto put = [&](const std::string &mark, const std::string &line) {
    text.replace(text.find(mark), mark.size(), master ? line : "");
  };
  put("%X", "   -OX              create RSX file\n");
  put("%e", "   -e               change external objects mode\n");
  return text;
}

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

std::vector<uint8_t> read_bytes(const std::string &path) {
  std::string text = read_text_file(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

uint32_t get32(const std::vector<uint8_t> &b, size_t at) {
  return at + 4 <= b.size() ? fx_get32(b, at, FX_MOTOROLA) : 0xDEADDEADu;
}

// A dialog with a title string, a button and an editable field, one alert and one free
// string, in the given byte order.
RscFixture small_fixture(int order = FX_MOTOROLA) {
  RscFixture fx;
  fx.order = order;
  FxTree tree;
  tree.objects.push_back(fx_object(20, 0, 0, 30, 8));
  tree.objects.push_back(fx_string_object(28, "Title"));
  tree.objects.push_back(fx_string_object(26, "OK"));
  tree.objects.push_back(fx_text_object(29, "ab", "Name: ____", "XXXX"));
  fx_link(tree, {-1, 0, 0, 0});
  fx.trees.push_back(tree);
  fx.strings = {"[1][Question][Yes|No]", "free text"};
  return fx;
}

class ConverterTest : public ::testing::Test {
 protected:
  ProgramSandbox box;
  // Answers the library's questions when the test reads files back itself.
  RecordingHost host;

  RunResult skarvel(const std::vector<std::string> &args, const std::string *input = nullptr) {
    return box.run(kSkarvel, args, input);
  }
  std::string fixture(const std::string &name, const RscFixture &fx = small_fixture()) {
    rsc_fixture_write(fx, box.path(name));
    return name;
  }
  bool exists(const std::string &name) { return std::filesystem::exists(box.path(name)); }
  // The output flags and second flags of a name file written by the converter.
  std::pair<uint32_t, uint32_t> vnf_flags(const std::string &name) {
    std::vector<uint8_t> b = read_bytes(box.path(name));
    return {get32(b, 14) & ~0x0F000000u, get32(b, 278)};
  }
};

// A resource read back from the sandbox with the library (RSC only).
struct Loaded {
  RSC_DOC *doc = nullptr;
  explicit Loaded(const std::string &path) {
    doc = doc_new(path.c_str(), "t");
    if (doc && !rsc_load(doc, path.c_str(), 0)) {
      doc_free(doc, 1);
      doc = nullptr;
    }
  }
  ~Loaded() {
    if (doc) doc_free(doc, 1);
  }
  RSC_ENTRY *entry(int kinds_from, int kinds_to, int n = 0) {
    for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
      if (e->kind >= kinds_from && e->kind <= kinds_to && n-- == 0) return e;
    return nullptr;
  }
  OBJ_NODE *object(int index) {
    RSC_ENTRY *tree = entry(ENTRY_TREE, ENTRY_DIALOG);
    return tree ? obj_find_by_index(tree->data.tree, index) : nullptr;
  }
  std::string string(int n) {
    RSC_ENTRY *e = entry(ENTRY_ALERT, ENTRY_STRING, n);
    return e && e->data.text ? e->data.text : "(none)";
  }
};

TEST_F(ConverterTest, VersionAndUsageOnStandardOutput) {
  RunResult r = skarvel({"-V"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "skarvel 2.14 08.02.2015\n");
  EXPECT_EQ(r.err, "");

  r = skarvel({"-fV", "ignored.rsc"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "skarvel 2.14 08.02.2015\n");

  r = skarvel({"-?"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, usage(false));
  EXPECT_EQ(r.err, "");

  box.master = true;
  r = skarvel({"-?"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, usage(true));
}

TEST_F(ConverterTest, CommandLineMistakesGiveTheirLinesAndExitCodes) {
  fixture("a.rsc");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string text = usage(false);
  // clang-format off
    const Case cases[] = {
        {{"-q", "a.rsc"}, 2, "skarvel: unknown option 'q'\n" + text},
        {{"-fq", "a.rsc"}, 2, "skarvel: unknown option 'q'\n" + text},
        {{"-o"}, 2, "skarvel: option 'o' needs an argument\n" + text},
        {{}, 2, "skarvel: arguments missing\n" + text},
        {{"-", "-f"}, 2, "skarvel: arguments missing\n" + text},
        {{"-Tz"}, 2, "skarvel: unknown option 'z'\n" + text},
        {{"-Thz"}, 2, "skarvel: unknown option 'z'\n" + text},
        {{"-m", "a.rsc"}, 1, "skarvel: must specify output filename when merging files\n"},
        {{"-M", "a.rsc"}, 1, "skarvel: must specify output filename when merging files\n"},
    };
  // clang-format on
  for (const Case &c : cases) {
    RunResult r = skarvel(c.args);
    std::string what = c.args.empty() ? "(no argument)" : c.args[0];
    EXPECT_EQ(r.status, c.status) << what << "\n" << r.describe();
    EXPECT_EQ(r.err, c.err) << what;
    EXPECT_EQ(r.out, "") << what;
  }
  EXPECT_FALSE(exists("a.vnf"));
}

TEST_F(ConverterTest, TwoInputsWithOutputPathStopBeforeAnyFileIsTouched) {
  fixture("a.rsc");
  fixture("b.rsc");
  std::vector<uint8_t> before = read_bytes(box.path("a.rsc"));
  RunResult r = skarvel({"-o", "out.rsc", "a.rsc", "b.rsc"});
  EXPECT_EQ(r.status, 1) << r.describe();
  EXPECT_EQ(r.err, "skarvel: can't convert multiple input files to single output file\n");
  EXPECT_EQ(r.out, "");
  for (const char *name : {"out.rsc", "out.vnf", "a.vnf", "b.vnf"}) EXPECT_FALSE(exists(name)) << name;
  EXPECT_EQ(read_bytes(box.path("a.rsc")), before);
}

TEST_F(ConverterTest, TwoInputsWithoutOutputPathAreEachConvertedInPlace) {
  fixture("a.rsc");
  fixture("b.rsc");
  RunResult r = skarvel({"a.rsc", "b.rsc"});
  EXPECT_EQ(r.status, 0) << r.describe();
  EXPECT_TRUE(exists("a.vnf"));
  EXPECT_TRUE(exists("b.vnf"));
  EXPECT_TRUE(contains(r.out, "a.rsc:\n\tbuilding rsc...\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "b.vnf:\n\twriting names...\n")) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST_F(ConverterTest, OutputLettersSwitchTheOutputFlags) {
  fixture("in.rsc");
  const uint32_t base = 0x10080000;
  struct Case {
    std::string option;
    uint32_t flags, flags2;
  };
  // clang-format off
    const Case cases[] = {
        {"-Oh", base | 0x1, 0},          {"-Op", base | 0x2, 0},
        {"-Og", base | 0x10, 0},         {"-Oc", base | 0x20, 0},
        {"-Oa", base | 0x40, 0},         {"-OA", base | 0x80, 0},
        {"-OC", base | 0x100, 0},        {"-Ob", base | 0x200, 0},
        {"-Oi", base | 0x40000, 0},      {"-OP", base | 0x400000, 0},
        {"-Ow", base | 0x20000000, 0},   {"-OX", base | 0x40000000, 0},
        {"-OM", base | 0x80000000u, 0},  {"-OS", base, 0x1},
        {"-OE", base, 0x2},              {"-Ox", base, 0x4},
        // Each letter of a pair clears the other: both forms end up off.
        {"-OcC", base, 0},               {"-OaA", base, 0},
        {"-OhZq", base | 0x1, 0},        {"-v", base | 0x4000, 0},
        {"-nR", 0x00080000, 0},          {"-Oh -nh", base, 0},
    };
  // clang-format on
  for (const Case &c : cases) {
    std::vector<std::string> args;
    std::string rest = c.option;
    for (size_t at; (at = rest.find(' ')) != std::string::npos; rest = rest.substr(at + 1))
      args.push_back(rest.substr(0, at));
    args.push_back(rest);
    args.insert(args.end(), {"-o", "out.rsc", "in.rsc"});
    RunResult r = skarvel(args);
    EXPECT_EQ(r.status, 0) << c.option << "\n" << r.describe();
    EXPECT_FALSE(contains(r.err, ": error: ")) << c.option << "\n" << r.err;
    auto flags = vnf_flags("out.vnf");
    EXPECT_EQ(flags.first, c.flags) << c.option << std::hex << " gave 0x" << flags.first;
    EXPECT_EQ(flags.second, c.flags2) << c.option << std::hex << " gave 0x" << flags.second;
    EXPECT_EQ(exists("out.rsc"), c.option != "-nR") << c.option;
    std::filesystem::remove(box.path("out.rsc"));
    std::filesystem::remove(box.path("out.vnf"));
  }
}

// The value of a labelled line of the dumper's listing.
std::string listed(const std::string &listing, const std::string &label) {
  size_t at = listing.find(label);
  if (at == std::string::npos) return "(missing)";
  at += label.size();
  return listing.substr(at, listing.find('\n', at) - at);
}

// A dialog whose two buttons are stored in the other order than their places in the tree:
// the second row is the root's last child, the third its first. Loading numbers them depth
// first, so the button "first" (row 2) becomes object 1.
RscFixture out_of_order_fixture() {
  RscFixture fx;
  FxTree tree;
  tree.objects.push_back(fx_object(20, 0, 0, 30, 8));
  tree.objects.push_back(fx_string_object(26, "second"));
  tree.objects.push_back(fx_string_object(26, "first"));
  tree.objects[0].head = 2;
  tree.objects[0].tail = 1;
  tree.objects[2].next = 1;
  tree.objects[1].next = 0;
  fx.trees.push_back(tree);
  return fx;
}

const char kNumberingWarning[] =
    "skarvel: warning: in.rsc: the objects are renumbered depth first and the RSC file is "
    "not rewritten: the include files and sources follow the rewritten numbering, the name and "
    "definition files keep the file's\n";

TEST_F(ConverterTest, UnwrittenRscFileWithNewNumbersIsWarnedAbout) {
  struct Case {
    bool out_of_order;
    std::vector<std::string> options;
    bool warned;
  };
  // clang-format off
    const Case cases[] = {
        {true, {"-nR"}, true},         {true, {"-nR", "-Oh"}, true},
        {true, {}, false},             {true, {"-l"}, false},
        {false, {"-nR"}, false},       {false, {}, false},
    };
  // clang-format on
  for (const Case &c : cases) {
    fixture("in.rsc", c.out_of_order ? out_of_order_fixture() : small_fixture());
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"-f", "in.rsc"});
    RunResult r = skarvel(args);
    std::string what =
        (c.out_of_order ? "out of order" : "in order") + std::string(c.options.empty() ? "" : " " + c.options[0]);
    EXPECT_EQ(r.status, 0) << what << "\n" << r.describe();
    EXPECT_EQ(r.err, c.warned ? kNumberingWarning : "") << what;
    std::filesystem::remove(box.path("in.vnf"));
  }
  // Written again, the file has the numbers of the outputs: its next load renumbers nothing.
  fixture("in.rsc", out_of_order_fixture());
  ASSERT_EQ(skarvel({"in.rsc"}).status, 0);
  RunResult r = skarvel({"-nR", "in.rsc"});
  EXPECT_EQ(r.err, "") << r.describe();
  Loaded rewritten(box.path("in.rsc"));
  ASSERT_TRUE(rewritten.doc);
  EXPECT_EQ(std::string(rewritten.object(1)->spec.free_string), "first");
}

// Without the RSC output the name file records the checksum of the RSC file beside it, so
// that the next load of that untouched file takes the name file without a word.
TEST_F(ConverterTest, NameFileOfAnUnwrittenRscFileFitsTheFileOnDisk) {
  fixture("small.rsc");
  fixture("in.rsc", out_of_order_fixture());
  for (const std::string &source : corpus_files("rsc")) {
    // A real file, written by another program, whose layout the builder does not copy.
    if (source.find("teradesk/desktop.rsc") != std::string::npos)
      std::filesystem::copy_file(source, box.path("real.rsc"), std::filesystem::copy_options::overwrite_existing);
  }
  ASSERT_TRUE(exists("real.rsc"));
  struct Case {
    std::string name, err;
  };
  const Case cases[] = {{"small.rsc", ""}, {"real.rsc", ""}, {"in.rsc", kNumberingWarning}};
  for (const Case &c : cases) {
    std::vector<uint8_t> before = read_bytes(box.path(c.name));
    RunResult r = skarvel({"-nR", c.name});
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.describe();
    EXPECT_EQ(read_bytes(box.path(c.name)), before) << c.name;
    std::string vnf = c.name.substr(0, c.name.size() - 3) + "vnf";
    RunResult d = box.run(kPelquin, {box.path(vnf)});
    char expected[8];
    std::snprintf(expected, sizeof expected, "$%04X", rsc_checksum(before.data(), static_cast<long>(before.size())));
    EXPECT_EQ(listed(d.out, "RSM CRC        : "), expected) << c.name << "\n" << d.out;
    r = skarvel({"-nR", c.name});
    EXPECT_EQ(r.status, 0) << c.name << "\n" << r.describe();
    EXPECT_EQ(r.err, c.err) << c.name;
  }
}

// Another editor's HRD file names the objects of a file that stores them out of depth-first
// order by their rows, as GEM numbers them. Converted without the RSC output, every name file
// written gives the untouched file the same names on its next load, and converting it again
// writes the same include.
TEST_F(ConverterTest, NamesOfAnUnwrittenRenumberedFileComeBackOnTheirObjects) {
  fixture("in.rsc", fx_out_of_order_fixture());
  const std::vector<uint8_t> rsc = read_bytes(box.path("in.rsc"));
  std::vector<uint8_t> hrd = {0, 1, 0, 0, 0, 1, 0, 0};
  auto record = [&](uint8_t type, int index, int object, const std::string &name) {
    hrd.insert(hrd.end(), {type, 0, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index),
                           static_cast<uint8_t>(object >> 8), static_cast<uint8_t>(object)});
    hrd.insert(hrd.end(), name.begin(), name.end());
    hrd.push_back(0);
  };
  // The names by row; no link reaches row 1 of the second tree.
  const std::vector<std::vector<std::string>> names = {{"ROOT0", "A1", "A2", "A3", "A4", "A5"},
                                                       {"ROOT1", "", "B2", "B3"}};
  for (size_t tree = 0; tree < names.size(); tree++) {
    record(0, static_cast<int>(tree), 0, "TREE" + std::to_string(tree));
    for (size_t row = 0; row < names[tree].size(); row++)
      if (!names[tree][row].empty()) record(5, static_cast<int>(tree), static_cast<int>(row), names[tree][row]);
  }
  record(6, 0, 0, "");
  ASSERT_TRUE(fx_write_file(box.path("in.hrd"), hrd));

  // The object no link reaches is asked about first; going on leaves it out.
  const std::string unreached =
      "Problem: object in no tree (1 in all) at tree 1, object 1, type 001c. Continue (y/n) ? \n";
  std::string answers = "y\nn\n";
  RunResult r = skarvel({"-nR", "-Oh", "-OM", "in.rsc"}, &answers);
  ASSERT_EQ(r.status, 0) << r.describe();
  EXPECT_EQ(r.err, unreached + "No VNF file found. Convert names (y/n) ? \n" + std::string(kNumberingWarning));
  const std::string include = read_text_file(box.path("in.h"));
  std::string yes = "y\n";
  r = skarvel({"-nR", "in.rsc"}, &yes);
  ASSERT_EQ(r.status, 0) << r.describe();
  EXPECT_EQ(r.err, unreached + kNumberingWarning);
  EXPECT_EQ(read_text_file(box.path("in.h")), include);
  EXPECT_EQ(read_bytes(box.path("in.rsc")), rsc);

  // Each name file in turn, in the order the load tries them.
  for (const std::string ext : {"vnf", "rsm", "hrd"}) {
    ASSERT_TRUE(exists("in." + ext)) << ext;
    const std::string path = box.path("in.rsc");
    RSC_DOC *doc = doc_new(path.c_str(), "t");
    host.answer("host_ask_name_rules", 0);
    ASSERT_EQ(rsc_load(doc, path.c_str(), 0xF0FFFFFFu), 1) << ext << "\n" << host.log();
    std::vector<FxKeyedObject> objects = fx_out_of_order_objects(doc);
    for (const FxKeyedObject &o : objects) {
      std::string name = o.key;
      for (char &c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(std::string(o.node->name), name) << ext;
      EXPECT_EQ(fx_defined_number(include, name), o.node->index) << ext << " " << name;
    }
    EXPECT_EQ(objects.size(), 9u) << ext;
    doc_free(doc, 1);
    std::filesystem::remove(box.path("in." + ext));
  }
}
TEST_F(ConverterTest, ExtendedObjectsModeGoesBackToNone) {
  fixture("in.rsc");
  RunResult r = skarvel({"-o", "kept.rsc", "in.rsc"});
  ASSERT_EQ(r.status, 0) << r.describe();
  r = skarvel({"-e", "-o", "none.rsc", "in.rsc"});
  ASSERT_EQ(r.status, 0) << r.describe();
  // The name file keeps the dialect in bits 24 to 27 of its flags.
  EXPECT_EQ(get32(read_bytes(box.path("kept.vnf")), 14) & 0x0F000000u, 0x01000000u);
  EXPECT_EQ(get32(read_bytes(box.path("none.vnf")), 14) & 0x0F000000u, 0u);
}

TEST_F(ConverterTest, SwitchedOnIncludeIsWrittenBesideTheOutput) {
  fixture("in.rsc");
  RunResult r = skarvel({"-Oh", "-o", "out.rsc", "in.rsc"});
  EXPECT_EQ(r.status, 0) << r.describe();
  std::string header = read_text_file(box.path("out.h"));
  EXPECT_TRUE(contains(header, "#define")) << header;
  EXPECT_TRUE(contains(r.out, "out.h:\n")) << r.out;
}

// A template file beside the resource with a placeholder letter the engine does not know: the
// user reads where it stands, and the output written before stays as it was.
TEST_F(ConverterTest, TemplateErrorReachesTheConsoleAndKeepsTheOldOutput) {
  fixture("in.rsc");
  struct Case {
    std::string option, template_file, output;
  };
  const Case cases[] = {
      {"-Oh", "varn_h.tpl", "in.h"},
      {"-OC", "varn_c2.tpl", "in.c"},
      {"-Ox", "varn_xml.tpl", "in.xml"},
  };
  for (const Case &c : cases) {
    write_text_file(box.path(c.output), "old output\n");
    write_text_file(box.path(c.template_file), "help\n%BEGIN%\nfirst %n\nthen %q\n");
    RunResult r = skarvel({"-f", c.option, "in.rsc"});
    EXPECT_EQ(r.status, 1) << c.option << "\n" << r.describe();
    EXPECT_TRUE(contains(r.err, "skarvel: warning: " + c.template_file + ", line 4: Illegal character `q' in input\n"))
        << c.option << "\n"
        << r.err;
    EXPECT_TRUE(contains(r.err, "skarvel: FATAL: error saving in.rsc\n")) << r.err;
    EXPECT_EQ(read_text_file(box.path(c.output)), "old output\n") << c.option;
    std::filesystem::remove(box.path(c.template_file));
  }
}

// What a printer of the library writes for a template, printed here through a file.
std::string printed(int (*printer)(FILE *), const std::string &path) {
  FILE *file = std::fopen(path.c_str(), "w");
  if (!file) return "(cannot open)";
  printer(file);
  // The printers use a file as the stream it is and leave it open.
  std::fclose(file);
  return read_text_file(path);
}

TEST_F(ConverterTest, TemplatesPrintTheFirstFamilyChosen) {
  std::string scratch = box.path("scratch.tpl");
  // clang-format off
    const std::map<std::string, std::string> expected = {
        {"h", printed(tpl_print_c_header, scratch)},   {"p", printed(tpl_print_pascal_inc, scratch)},
        {"b", printed(tpl_print_basic, scratch)},      {"g", printed(tpl_print_gfa, scratch)},
        {"f", printed(tpl_print_fortran, scratch)},    {"i", printed(tpl_print_modula_mod, scratch)},
        {"d", printed(tpl_print_modula_def, scratch)}, {"a", printed(tpl_print_asm_inc, scratch)},
        {"I", printed(tpl_print_c_data, scratch)},     {"x", printed(tpl_print_xml, scratch)},
        {"S", printed(tpl_print_sdl, scratch)},        {"c", printed(tpl_print_csrc1, scratch)},
        {"C", printed(tpl_print_csrc2, scratch)},      {"P", printed(tpl_print_pascal, scratch)},
        {"A", printed(tpl_print_asm, scratch)},        {"w", printed(tpl_print_rh, scratch)},
        {"W", printed(tpl_print_rc, scratch)},
    };
  // clang-format on
  struct Case {
    std::vector<std::string> args;
    std::string printed;
  };
  // clang-format off
    const Case cases[] = {
        {{"-Th"}, "h"},          {{"-Tp"}, "p"},         {{"-Tb"}, "b"},
        {{"-Tg"}, "g"},          {{"-Tf"}, "f"},         {{"-Ti"}, "i"},
        {{"-Td"}, "d"},          {{"-Ta"}, "a"},         {{"-TI"}, "I"},
        {{"-Tx"}, "x"},          {{"-TS"}, "S"},         {{"-Tc"}, "c"},
        {{"-TC"}, "C"},          {{"-TP"}, "P"},         {{"-TA"}, "A"},
        {{"-Tw"}, "w"},          {{"-TW"}, "W"},
        // The first family in the fixed order wins; within a family the last letter.
        {{"-Th", "-Tp"}, "h"},   {{"-Tp", "-Th"}, "h"},  {{"-Tch"}, "h"},
        {{"-Tp", "-Tb"}, "p"},   {{"-Tgb"}, "b"},        {{"-Tx", "-TS"}, "S"},
        {{"-TI", "-Ta"}, "a"},   {{"-Tid"}, "d"},        {{"-Thc"}, "c"},
        {{"-TcCh", "-TC"}, "C"}, {{"-TP", "-Tp"}, "p"},  {{"-TwW"}, "W"},
        {{"-TAa"}, "a"},         {{"-TW", "-TI"}, "I"},  {{"-Tx", "-Tw"}, "w"},
        // Input files are ignored.
        {{"-Th", "nothing.rsc"}, "h"},
        {{"-Th", "-o", "-"}, "h"},
    };
  // clang-format on
  for (const Case &c : cases) {
    RunResult r = skarvel(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0] << "\n" << r.describe();
    EXPECT_EQ(r.out, expected.at(c.printed)) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
  }
  EXPECT_TRUE(contains(expected.at("h"), "%BEGIN%\n")) << expected.at("h");
}

TEST_F(ConverterTest, TemplateGoesToTheOutputPath) {
  std::string expected = printed(tpl_print_c_header, box.path("scratch.tpl"));
  RunResult r = skarvel({"-Th", "-o", "my.tpl"});
  EXPECT_EQ(r.status, 0) << r.describe();
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(read_text_file(box.path("my.tpl")), expected);

  r = skarvel({"-Th", "-o", "nowhere/my.tpl"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "skarvel: can't create `nowhere/my.tpl'\n");
  EXPECT_EQ(r.out, "");
}

TEST_F(ConverterTest, SwapSavesMotorolaOrderWhateverTheInput) {
  fixture("intel.rsc", small_fixture(FX_INTEL));
  fixture("motorola.rsc", small_fixture(FX_MOTOROLA));
  ASSERT_NE(read_bytes(box.path("intel.rsc")), read_bytes(box.path("motorola.rsc")));

  RunResult r = skarvel({"-s", "-o", "from_intel.rsc", "intel.rsc"});
  EXPECT_EQ(r.status, 0) << r.describe();
  r = skarvel({"-o", "from_motorola.rsc", "motorola.rsc"});
  EXPECT_EQ(r.status, 0) << r.describe();
  r = skarvel({"-s", "-o", "swapped_motorola.rsc", "motorola.rsc"});
  EXPECT_EQ(r.status, 0) << r.describe();
  r = skarvel({"-o", "kept_intel.rsc", "intel.rsc"});
  EXPECT_EQ(r.status, 0) << r.describe();

  std::vector<uint8_t> motorola = read_bytes(box.path("from_motorola.rsc"));
  ASSERT_FALSE(motorola.empty());
  EXPECT_EQ(read_bytes(box.path("from_intel.rsc")), motorola);
  EXPECT_EQ(read_bytes(box.path("swapped_motorola.rsc")), motorola);
  // Without -s a file keeps its byte order.
  EXPECT_NE(read_bytes(box.path("kept_intel.rsc")), motorola);
}

RscFixture language_fixture() {
  RscFixture fx;
  FxTree tree;
  tree.objects.push_back(fx_object(20, 0, 0, 30, 8));
  tree.objects.push_back(fx_string_object(26, "Hello\nHallo"));
  tree.objects.push_back(fx_text_object(29, "ab", "Name: ____\nNamen: ______", "XXXX"));
  tree.objects.push_back(fx_text_object(29, "abcdefgh", "____", "9999"));
  tree.objects.push_back(fx_text_object(21, "Text\nTexte", "", "XXXX999"));
  fx_link(tree, {-1, 0, 0, 0, 0});
  fx.trees.push_back(tree);
  fx.strings = {"[1][Question][Yes|No]\n[1][Frage][Ja|Nein]", "Yes\nJa"};
  return fx;
}

TEST_F(ConverterTest, KeepLanguageAndFitFormattedTexts) {
  fixture("lang.rsc", language_fixture());
  struct Case {
    std::vector<std::string> options;
    std::string button, field, field_template, text, alert, string;
  };
  // clang-format off
    const Case cases[] = {
        {{}, "Hello\nHallo", "ab@@", "Name: ____\nNamen: ______", "Text\nTexte",
         "[1][Question][Yes|No]\n[1][Frage][Ja|Nein]", "Yes\nJa"},
        {{"-S"}, "Hello", "ab@@", "Name: ____", "Text", "[1][Question][Yes|No]", "Yes"},
        // The field is fitted to the template variant that is kept.
        {{"-SS"}, "Hallo", "ab@@@@", "Namen: ______", "Texte", "[1][Frage][Ja|Nein]", "Ja"},
        {{"-S", "-S"}, "Hallo", "ab@@@@", "Namen: ______", "Texte", "[1][Frage][Ja|Nein]", "Ja"},
        // A missing variant falls back to the first.
        {{"-SSS"}, "Hello", "ab@@", "Name: ____", "Text", "[1][Question][Yes|No]", "Yes"},
        {{"-SSSSSSS"}, "Hello", "ab@@", "Name: ____", "Text", "[1][Question][Yes|No]", "Yes"},
    };
  // clang-format on
  for (const Case &c : cases) {
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"-f", "-o", "out.rsc", "lang.rsc"});
    RunResult r = skarvel(args);
    std::string what = c.options.empty() ? "(no -S)" : c.options[0];
    ASSERT_EQ(r.status, 0) << what << "\n" << r.describe();
    Loaded out(box.path("out.rsc"));
    ASSERT_TRUE(out.doc) << what;
    EXPECT_EQ(std::string(out.object(1)->spec.free_string), c.button) << what;
    TEDINFO *field = out.object(2)->spec.tedinfo;
    EXPECT_EQ(std::string(field->te_ptext), c.field) << what;
    EXPECT_EQ(field->te_txtlen, static_cast<int16_t>(c.field.size() + 1)) << what;
    EXPECT_EQ(std::string(field->te_ptmplt), c.field_template) << what;
    TEDINFO *cut = out.object(3)->spec.tedinfo;
    EXPECT_EQ(std::string(cut->te_ptext), "abcd") << what;
    EXPECT_EQ(std::string(cut->te_pvalid), "9") << what;
    TEDINFO *text = out.object(4)->spec.tedinfo;
    EXPECT_EQ(std::string(text->te_ptext), c.text) << what;
    EXPECT_EQ(std::string(text->te_pvalid), "XXXX9") << what;
    EXPECT_EQ(out.string(0), c.alert) << what;
    EXPECT_EQ(out.string(1), c.string) << what;
  }
}

TEST_F(ConverterTest, ListingLeavesTextsAsTheyAre) {
  fixture("lang.rsc", language_fixture());
  RunResult r = skarvel({"-S", "-l", "lang.rsc"});
  EXPECT_EQ(r.status, 0) << r.describe();
  EXPECT_EQ(r.out.rfind("VNFX;\n", 0), 0u) << r.out;
  EXPECT_TRUE(contains(r.out, "\"XXXX999\"")) << r.out;
  EXPECT_TRUE(contains(r.out, "Hallo")) << r.out;
  EXPECT_FALSE(exists("lang.vnf"));

  r = skarvel({"-l", "-o", "lang.txt", "lang.rsc"});
  EXPECT_EQ(r.status, 0) << r.describe();
  EXPECT_EQ(read_text_file(box.path("lang.txt")).rfind("VNFX;\n", 0), 0u);
  EXPECT_FALSE(contains(r.out, "VNFX;")) << r.out;
}

TEST_F(ConverterTest, ColourIconsBecomePlainIconsAndPopupFlagsMove) {
  RscFixture fx;
  FxTree tree;
  tree.objects.push_back(fx_object(20, 0, 0, 30, 8));
  FxObject icon = fx_object(33, 1, 1, 4, 2);
  icon.cicon.mono.text = "ICON";
  icon.cicon.mono.data.assign(32, 0xAA);
  icon.cicon.mono.mask.assign(32, 0xFF);
  icon.cicon.mono.hicon = 16;
  FxCiconRes res;
  res.planes = 4;
  res.col_data.assign(4 * 32, 0x55);
  res.col_mask.assign(32, 0xFF);
  icon.cicon.res.push_back(res);
  icon.flags = 0x600;
  tree.objects.push_back(icon);
  tree.objects.push_back(fx_string_object(28, "x"));
  tree.objects.back().flags = 0x200;
  fx_link(tree, {-1, 0, 0});
  fx.trees.push_back(tree);
  fixture("icons.rsc", fx);

  RunResult r = skarvel({"-o", "kept.rsc", "icons.rsc"});
  ASSERT_EQ(r.status, 0) << r.describe();
  r = skarvel({"-I", "-O", "-o", "plain.rsc", "icons.rsc"});
  ASSERT_EQ(r.status, 0) << r.describe();

  Loaded kept(box.path("kept.rsc"));
  ASSERT_TRUE(kept.doc);
  EXPECT_EQ(kept.object(1)->type, G_CICON);
  EXPECT_EQ(kept.object(1)->ob_flags & 0x1E00, 0x600);
  Loaded plain(box.path("plain.rsc"));
  ASSERT_TRUE(plain.doc);
  OBJ_NODE *node = plain.object(1);
  ASSERT_EQ(node->type, G_ICON);
  EXPECT_EQ(std::string(node->spec.iconblk->ib_ptext), "ICON");
  EXPECT_EQ(node->spec.iconblk->ib_pdata[0], 0xAA);
  EXPECT_EQ(node->ob_flags & 0x1E00, 0x1800);
  EXPECT_EQ(plain.object(2)->ob_flags & 0x1E00, 0x800);
}

TEST_F(ConverterTest, ImplausibleCreationDateBecomesNowAndEditionIsKept) {
  struct Case {
    int year;
    bool replaced;
  };
  const Case cases[] = {{1988, true}, {1989, false}, {2029, false}, {2030, true}};
  for (const Case &c : cases) {
    std::string name = "d" + std::to_string(c.year) + ".rsc";
    fixture(name);
    FxLoaded loaded;
    fx_load(read_bytes(box.path(name)), loaded);
    ASSERT_TRUE(loaded.ok);
    TIME_TM tm{};
    tm.tm_mday = 4;
    tm.tm_mon = 5;
    tm.tm_year = static_cast<int16_t>(c.year);
    tm.tm_hour = 12;
    loaded.doc->date_created = time_from_tm(&tm);
    loaded.doc->edition = 5;
    std::string vnf = box.path("d" + std::to_string(c.year) + ".vnf");
    ASSERT_TRUE(vnf_write(loaded.doc, 2, vnf.c_str()));

    RunResult r = skarvel({name});
    ASSERT_EQ(r.status, 0) << r.describe();
    RunResult d = box.run(kPelquin, {vnf});
    ASSERT_EQ(d.status, 0) << d.describe();
    std::string created = listed(d.out, "date created   : ");
    std::string year = created.size() >= 10 ? created.substr(6, 4) : created;
    if (c.replaced)
      EXPECT_GE(std::stoi(year), 2025) << c.year << ": " << created;
    else
      EXPECT_EQ(created, "05.06." + std::to_string(c.year) + " 12:00:00") << c.year;
    EXPECT_EQ(listed(d.out, "edition #      : "), "5") << c.year;
  }
}

RscFixture strings_fixture(const std::vector<std::string> &strings, const std::string &button = "OK") {
  RscFixture fx;
  FxTree tree;
  tree.objects.push_back(fx_object(20, 0, 0, 30, 8));
  tree.objects.push_back(fx_string_object(26, button));
  fx_link(tree, {-1, 0});
  fx.trees.push_back(tree);
  fx.strings = strings;
  return fx;
}

TEST_F(ConverterTest, MergeLanguagesTakesEachFileAsTheNextLanguage) {
  fixture("en.rsc", strings_fixture({"Yes", "No"}, "OK"));
  fixture("de.rsc", strings_fixture({"Ja", "Nein"}, "Gut"));
  fixture("fr.rsc", strings_fixture({"Oui", "Non"}, "Bon"));
  fixture("odd.rsc", strings_fixture({"Ja"}, "Gut"));

  RunResult r = skarvel({"-M", "-o", "all.rsc", "en.rsc", "de.rsc", "fr.rsc"});
  ASSERT_EQ(r.status, 0) << r.describe();
  Loaded all(box.path("all.rsc"));
  ASSERT_TRUE(all.doc);
  EXPECT_EQ(all.string(0), "Yes\nJa\nOui");
  EXPECT_EQ(all.string(1), "No\nNein\nNon");
  EXPECT_EQ(std::string(all.object(1)->spec.free_string), "OK\nGut\nBon");
  EXPECT_TRUE(exists("all.vnf"));
  EXPECT_FALSE(exists("en.vnf"));

  r = skarvel({"-M", "-o", "bad.rsc", "en.rsc", "odd.rsc"});
  EXPECT_EQ(r.status, 1) << r.describe();
  EXPECT_TRUE(contains(r.err, "skarvel: FATAL: ")) << r.err;
  EXPECT_TRUE(contains(r.err, "bad.rsc and odd.rsc don't match\n")) << r.err;
  EXPECT_FALSE(exists("bad.rsc"));
}

TEST_F(ConverterTest, MergeFilesDropsClashingNames) {
  fixture("a.rsc", strings_fixture({"one"}));
  fixture("b.rsc", strings_fixture({"two"}));
  RunResult r = skarvel({"-m", "-o", "all.rsc", "a.rsc", "b.rsc"});
  ASSERT_EQ(r.status, 0) << r.describe();
  // Both files name their entries alike: every entry of b.rsc is dropped.
  EXPECT_TRUE(contains(r.out, "has been removed from b.rsc\n")) << r.out;
  EXPECT_EQ(r.err, "skarvel: warning: some names in b.rsc have been removed\n");
  Loaded all(box.path("all.rsc"));
  ASSERT_TRUE(all.doc);
  EXPECT_EQ(all.string(0), "one");
  EXPECT_EQ(all.string(1), "(none)");
  EXPECT_FALSE(exists("a.vnf"));

  // An input that is the output itself is passed over.
  r = skarvel({"-m", "-o", "a.rsc", "a.rsc", "b.rsc"});
  ASSERT_EQ(r.status, 0) << r.describe();
  EXPECT_EQ(r.err, "");
  Loaded a(box.path("a.rsc"));
  ASSERT_TRUE(a.doc);
  EXPECT_EQ(a.string(0), "two");
}

TEST_F(ConverterTest, ExistingOutputIsAskedAboutOnTheConsole) {
  fixture("in.rsc");
  write_text_file(box.path("out.rsc"), "old");
  std::string no = "n\n";
  RunResult r = skarvel({"-o", "out.rsc", "in.rsc"}, &no);
  EXPECT_EQ(r.status, 1) << r.describe();
  // The question goes to standard error; the answer came from a file, so no terminal ended
  // the prompt's line.
  EXPECT_EQ(r.err,
            "file out.rsc already exists. Overwrite (y/n) ? \n"
            "skarvel: FATAL: error saving out.rsc\n");
  EXPECT_FALSE(contains(r.out, "Overwrite")) << r.out;
  EXPECT_EQ(read_text_file(box.path("out.rsc")), "old");

  // Standard input at its end answers no at once.
  r = skarvel({"-o", "out.rsc", "in.rsc"});
  EXPECT_EQ(r.status, 1) << r.describe();
  EXPECT_TRUE(contains(r.err, "Overwrite (y/n) ? \n")) << r.err;
  EXPECT_EQ(read_text_file(box.path("out.rsc")), "old");

  // Characters before the y are passed over.
  std::string yes = "abc y\n";
  r = skarvel({"-o", "out.rsc", "in.rsc"}, &yes);
  EXPECT_EQ(r.status, 0) << r.describe();
  EXPECT_NE(read_text_file(box.path("out.rsc")), "old");

  write_text_file(box.path("out.rsc"), "old");
  r = skarvel({"-f", "-o", "out.rsc", "in.rsc"});
  EXPECT_EQ(r.status, 0) << r.describe();
  EXPECT_FALSE(contains(r.out, "already exists")) << r.out;
  EXPECT_NE(read_text_file(box.path("out.rsc")), "old");
}

// What the user redirects into a file stays clean of the questions the load asks.
TEST_F(ConverterTest, ListingOnStandardOutputHoldsNoQuestion) {
  fixture("in.rsc");
  // Names from an HRD file alone: the load asks whether to apply the name rules.
  RunResult r = skarvel({"-Oi", "in.rsc"});
  ASSERT_EQ(r.status, 0) << r.describe();
  ASSERT_TRUE(exists("in.hrd"));
  std::filesystem::remove(box.path("in.vnf"));

  std::string yes = "y\n";
  r = skarvel({"-l", "in.rsc"}, &yes);
  EXPECT_EQ(r.status, 0) << r.describe();
  EXPECT_EQ(r.err, "No VNF file found. Convert names (y/n) ? \n");
  EXPECT_EQ(r.out.rfind("VNFX;\n", 0), 0u) << r.out;
  EXPECT_FALSE(contains(r.out, "(y/n)")) << r.out;
}

TEST_F(ConverterTest, NamesFromFilesAreNeverFormats) {
  fixture("100%s%n.rsc");
  RunResult r = skarvel({"100%s%n.rsc"});
  EXPECT_EQ(r.status, 0) << r.describe();
  EXPECT_TRUE(contains(r.out, "100%s%n.rsc:\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "100%s%n.vnf:\n")) << r.out;

  write_text_file(box.path("bad%s%n.rsc"), "no resource");
  r = skarvel({"bad%s%n.rsc"});
  EXPECT_EQ(r.status, 1) << r.describe();
  EXPECT_TRUE(contains(r.err, "skarvel: FATAL: error loading bad%s%n.rsc\n")) << r.err;

  r = skarvel({"missing%s.rsc"});
  EXPECT_EQ(r.status, 1) << r.describe();
  EXPECT_TRUE(contains(r.err, "missing%s.rsc")) << r.err;
}

// The names of an RSM file: "T name", and "O tree name type" for every named object.
std::vector<std::string> rsm_names(const std::string &text) {
  std::vector<std::string> names;
  std::string tree;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f;
    for (size_t from = 3, at; line.size() > 3 && (at = line.find('@', from)) != std::string::npos; from = at + 1)
      f.push_back(line.substr(from, at - from));
    if (f.size() < 3) continue;
    if (line.rfind("#T ", 0) == 0) {
      tree = f[2];
      names.push_back("T " + tree);
    } else if (line.rfind("#O ", 0) == 0 && !f[2].empty()) {
      names.push_back("O " + tree + " " + f[2] + " " + f[1]);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The names of an HRD file, with the type of each record.
std::vector<std::string> hrd_names(const std::vector<uint8_t> &bytes) {
  std::vector<std::string> names;
  for (size_t at = 8; at + 7 <= bytes.size() && bytes[at] != 6;) {
    size_t end = at + 6;
    while (end < bytes.size() && bytes[end]) end++;
    names.push_back(std::to_string(bytes[at]) + " " + std::string(bytes.begin() + at + 6, bytes.begin() + end));
    at = end + 1;
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Resources with the RSM (and HRD) files another editor wrote beside them: converting them,
// and converting the result again, keeps every name of those files in them.
TEST_F(ConverterTest, ConvertingKeepsTheNamesOfTheRsmAndHrdFilesBeside) {
  const std::string from = corpus_dir() + "/freemint+smurf/src/rsc";
  ASSERT_TRUE(std::filesystem::exists(from + "/startup.rsm"));
  std::filesystem::copy(from, box.dir(), std::filesystem::copy_options::recursive);
  const std::string answers = "n\nn\n";
  for (const std::string &base : {std::string("startup"), std::string("smurf/english")}) {
    const std::vector<std::string> rsm = rsm_names(read_text_file(from + "/" + base + ".rsm"));
    ASSERT_GE(rsm.size(), 2u) << base;
    std::vector<uint8_t> hrd_bytes;
    const bool has_hrd = std::filesystem::exists(from + "/" + base + ".hrd");
    if (has_hrd) hrd_bytes = read_bytes(from + "/" + base + ".hrd");
    for (int round = 1; round <= 2; round++) {
      RunResult r = skarvel({"-f", "-Oh", base + ".rsc"}, &answers);
      ASSERT_EQ(r.status, 0) << base << " round " << round << "\n" << r.describe();
      EXPECT_FALSE(contains(r.err, "illegal definition file")) << r.err;
      ASSERT_TRUE(exists(base + ".rsm")) << base << " round " << round;
      EXPECT_EQ(rsm_names(read_text_file(box.path(base + ".rsm"))), rsm) << base << " round " << round;
      EXPECT_EQ(exists(base + ".hrd"), has_hrd) << base << " round " << round;
      if (has_hrd) {
        EXPECT_EQ(hrd_names(read_bytes(box.path(base + ".hrd"))), hrd_names(hrd_bytes)) << base;
      }
      std::string header = read_text_file(box.path(base + ".h"));
      EXPECT_FALSE(contains(header, "TREE001")) << base;
    }
  }
}

// A real resource that stores two objects of a tree in the other order than the tree's, with
// the RSM file another editor wrote beside it: converted without the RSC output, the name file
// and the RSM file written give the untouched file the objects' names as that RSM file did.
TEST_F(ConverterTest, NamesOfARealRenumberedFileSurviveAConversionWithoutTheRscFile) {
  const std::string from = corpus_dir() + "/freemint+smurf/src/rsc/smurf";
  ASSERT_TRUE(std::filesystem::exists(from + "/english.rsm"));
  for (const char *ext : {"rsc", "rsm"})
    std::filesystem::copy_file(from + "/english." + ext, box.path(std::string("english.") + ext));
  // The name of every object by tree and number, as a load with the files beside gives them.
  auto names = [&]() {
    std::vector<std::string> out;
    const std::string path = box.path("english.rsc");
    RSC_DOC *doc = doc_new(path.c_str(), "t");
    EXPECT_EQ(rsc_load(doc, path.c_str(), 0xF0FFFFFFu), 1) << host.log();
    EXPECT_EQ(doc->renumbered, 1);
    int tree = 0;
    for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next, tree++)
      if (e->kind <= ENTRY_DIALOG)
        for (int i = 0; const OBJ_NODE *node = obj_find_by_index(e->data.tree, i); i++)
          out.push_back(std::to_string(tree) + " " + std::to_string(i) + " " + node->name);
    doc_free(doc, 1);
    return out;
  };
  const std::vector<std::string> before = names();
  EXPECT_NE(std::find(before.begin(), before.end(), "15 21 PW_HGT"), before.end());
  const std::vector<uint8_t> rsc = read_bytes(box.path("english.rsc"));
  RunResult r = skarvel({"-nR", "english.rsc"});
  ASSERT_EQ(r.status, 0) << r.describe();
  EXPECT_EQ(read_bytes(box.path("english.rsc")), rsc);
  ASSERT_TRUE(exists("english.vnf"));
  EXPECT_EQ(names(), before) << "from the name file";
  std::filesystem::remove(box.path("english.vnf"));
  EXPECT_EQ(names(), before) << "from the RSM file written";
}

// Converting a file again that gave these very outputs before leaves them as they are on the
// disk: their inodes and times stay (so make sees nothing to rebuild). The name file records
// the time of the save and is made anew when that changed.
TEST_F(ConverterTest, OutputsThatComeOutTheSameAreLeftUntouched) {
  fixture("in.rsc");
  ASSERT_EQ(skarvel({"-f", "-Oh", "-OC", "in.rsc"}).status, 0);
  const char *const outputs[] = {"in.rsc", "in.h", "in.rsh"};
  std::map<std::string, struct stat> before;
  for (const char *name : outputs) {
    struct timespec times[2] = {{946684800, 0}, {946684800, 0}};  // 2000-01-01
    ASSERT_EQ(utimensat(AT_FDCWD, box.path(name).c_str(), times, 0), 0) << name;
    ASSERT_EQ(stat(box.path(name).c_str(), &before[name]), 0) << name;
  }
  const std::vector<uint8_t> rsc = read_bytes(box.path("in.rsc"));
  RunResult r = skarvel({"-f", "-Oh", "-OC", "in.rsc"});
  ASSERT_EQ(r.status, 0) << r.describe();
  for (const char *name : outputs) {
    struct stat after {};
    ASSERT_EQ(stat(box.path(name).c_str(), &after), 0) << name;
    EXPECT_EQ(after.st_ino, before[name].st_ino) << name;
    EXPECT_EQ(after.st_mtime, before[name].st_mtime) << name;
  }
  EXPECT_EQ(read_bytes(box.path("in.rsc")), rsc);
  EXPECT_FALSE(exists("in.$$$"));
}

// A real resource whose one object names itself as its next sibling: the link that leads
// back, and the objects it cuts off, are asked about before anything is written. Without an
// answer the load stops and the file stays as it was; going on writes the objects the links
// reach, after the user was told.
TEST_F(ConverterTest, ABrokenLinkIsAskedAboutAndNothingIsLostUnseen) {
  const std::string from = corpus_dir() + "/freemint+freemint/tools/fsetter/fsetter.rsc";
  ASSERT_TRUE(std::filesystem::exists(from));
  std::vector<uint8_t> rsc = read_bytes(from);
  ASSERT_EQ(fx_get16(rsc, 20, FX_MOTOROLA), 115u) << "nobs";
  // Object 55 of the file is object 4 of its tree (the second, from row 51).
  const size_t object55 = fx_get16(rsc, 2, FX_MOTOROLA) + 55 * 24;
  fx_put16(rsc, object55, 55, FX_MOTOROLA);
  ASSERT_TRUE(fx_write_file(box.path("fsetter.rsc"), rsc));

  RunResult r = skarvel({"-f", "fsetter.rsc"});
  EXPECT_EQ(r.status, 1) << r.describe();
  EXPECT_EQ(r.err,
            "Problem: ob_tail is not the last child at tree 1, object 2, type 001a. Continue (y/n) ? \n"
            "skarvel: FATAL: error loading fsetter.rsc\n");
  EXPECT_EQ(read_bytes(box.path("fsetter.rsc")), rsc);
  EXPECT_FALSE(exists("fsetter.vnf"));

  std::string yes = "y\ny\n";
  r = skarvel({"-f", "fsetter.rsc"}, &yes);
  EXPECT_EQ(r.status, 0) << r.describe();
  EXPECT_EQ(r.err,
            "Problem: ob_tail is not the last child at tree 1, object 2, type 001a. Continue (y/n) ? \n"
            "Problem: object in no tree (6 in all) at tree 1, object 5, type 001c. Continue (y/n) ? \n");
}

// Damaged definition files beside a resource are reported and give no names; the next
// definition file that reads gives them, and the save leaves the damaged files where they
// are instead of deleting them as outputs switched off.
TEST_F(ConverterTest, DamagedDefinitionFilesAreReportedAndKept) {
  fixture("in.rsc");
  std::vector<uint8_t> garbage(3000);
  uint32_t seed = 7;
  for (uint8_t &byte : garbage) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(seed >> 16);
  }
  ASSERT_TRUE(fx_write_file(box.path("in.rsm"), garbage));
  ASSERT_TRUE(fx_write_file(box.path("in.dfn"), garbage));
  // A DEF file of one record (the dialog's name) and the end record.
  std::vector<uint8_t> def = {0, 1, 0, 0, 0, 0, 0, 3, 'M', 'A', 'I', 'N', 'D', 'L', 'G', 0};
  def.resize(32, 0);
  ASSERT_TRUE(fx_write_file(box.path("in.def"), def));

  RunResult r = skarvel({"-f", "-Oh", "in.rsc"});
  ASSERT_EQ(r.status, 0) << r.describe();
  EXPECT_EQ(r.err,
            "skarvel: warning: in.rsm: illegal definition file\n"
            "skarvel: warning: in.dfn: illegal definition file\n");
  EXPECT_TRUE(contains(read_text_file(box.path("in.h")), "#define MAINDLG ")) << read_text_file(box.path("in.h"));
  EXPECT_EQ(read_bytes(box.path("in.rsm")), garbage);
  EXPECT_EQ(read_bytes(box.path("in.dfn")), garbage);
}

// Every resource of the corpus, copied into the sandbox with the files beside it, converted
// in place with every output that exists; then every name file written lists with "OK".
TEST_F(ConverterTest, ConvertsTheWholeCorpusWithAllOutputs) {
  std::vector<std::string> sources = corpus_files("rsc");
  ASSERT_FALSE(sources.empty());
  std::filesystem::copy(corpus_dir(), box.dir(), std::filesystem::copy_options::recursive);
  // c and C, a and A switch each other off, so each of a pair gets its own run.
  const std::vector<std::string> runs = {"-OhpgcabiPRwXMSEx", "-OhpgCAbiPRwXMSEx"};
  std::vector<std::string> names;
  for (const std::string &source : sources) {
    std::string copy = box.dir() + "/" + std::filesystem::relative(source, corpus_dir()).string();
    for (const std::string &letters : runs) {
      RunResult r = skarvel({letters, copy});
      EXPECT_EQ(r.status, 0) << copy << " " << letters << "\n" << r.describe();
      for (const char *bad : {": error: ", ": FATAL: "}) {
        EXPECT_FALSE(contains(r.err, bad)) << copy << " " << letters << "\n" << r.err;
        EXPECT_FALSE(contains(r.out, bad)) << copy << " " << letters << "\n" << r.out;
      }
    }
    std::string vnf = copy.substr(0, copy.size() - 3) + "vnf";
    EXPECT_TRUE(std::filesystem::exists(vnf)) << vnf;
    names.push_back(vnf);
  }
  RunResult d = box.run(kPelquin, names);
  EXPECT_EQ(d.status, 0) << d.describe();
  size_t ok = 0;
  for (size_t at = 0; (at = d.out.find("(OK)\n", at)) != std::string::npos; at++) ok++;
  EXPECT_EQ(ok, names.size()) << d.out;
  EXPECT_FALSE(contains(d.out, "CRC ERROR"));

  // One changed byte of a checksummed header field (the name length) is caught.
  std::vector<uint8_t> bytes = read_bytes(names.front());
  ASSERT_GT(bytes.size(), 20u);
  bytes[19] ^= 0x01;
  std::string changed = box.path("changed.vnf");
  write_text_file(changed, std::string(bytes.begin(), bytes.end()));
  d = box.run(kPelquin, {changed});
  EXPECT_EQ(d.status, 1) << d.describe();
  EXPECT_TRUE(contains(d.out, "(CRC ERROR)\n")) << d.out;
  EXPECT_EQ(d.err, "error reading " + changed + "\n");
}

}  // namespace
