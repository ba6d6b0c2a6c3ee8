// XML output: the file is well-formed for a real parser whatever the resource's texts and names
// hold, characters become the entities and references the format gives them, texts written over
// a length never read past their buffers, and the values are those of the document.
#include <gtest/gtest.h>

#include <regex>

#include "common/corpus.h"
#include "output/tpl.h"
#include "output/xml.h"
#include "output/xml_text.h"
#include "outputs_fixture.h"
#include "printed_template.h"
#include "resource/nametab.h"
#include "resource/outfile.h"
#include "support/mem.h"

using namespace outtest;

namespace {

// Writes the XML of built into the scratch folder; the text ("" when the writer failed).
std::string write_xml(Built &built, const Scratch &scratch, const std::string &name = "out.xml") {
  // The name defaults to out.xml, so a second write in the same scratch folder replaces the first
  // file. A test that lints the file by path therefore has to do so before it writes again.
  std::string path = scratch.path(name);
  if (xml_write(built.doc, built.layout(), path.c_str(), built.image) != 1) return "";
  return read_file(path);
}

// xmllint's verdict on a file: "" when it is well-formed, else what it said.
std::string lint(const std::string &path) {
  std::string xmllint = find_tool("xmllint");
  std::string output;
  // --noout drops the printed tree, so output holds just the messages, and --nonet keeps xmllint
  // from fetching the DTD named in the DOCTYPE line over the network. Without --valid it checks
  // well-formedness and does not validate against that DTD.
  int status = run_tool(xmllint, {"--noout", "--nonet", path}, std::filesystem::path(path).parent_path(), &output);
  return status == 0 ? "" : "exit " + std::to_string(status) + ": " + output;
}

// This is a macro because GTEST_SKIP returns from the function it stands in. Inside a helper it
// would leave just the helper, and the test would run on without the tool.
#define SKIP_WITHOUT_XMLLINT() \
  if (find_tool("xmllint").empty()) GTEST_SKIP() << "xmllint (Debian package libxml2-utils) is not installed"

void set_text(RSC_ENTRY *entry, const std::string &text) {
  mem_free(entry->data.text);
  // The buffer holds the characters and the closing zero and nothing more, so a sanitizer can see
  // a read past the text. It comes from mem_alloc to match the mem_free above.
  entry->data.text = static_cast<char *>(mem_alloc(static_cast<int32_t>(text.size() + 1)));
  std::memcpy(entry->data.text, text.c_str(), text.size() + 1);
}

// The content of the first element `element` after `from` in text.
std::string element_after(const std::string &text, const std::string &from, const std::string &element) {
  // A plain text search, not a parser. An empty from matches at 0 and so searches the whole text;
  // a missing anchor or element gives a marker string, which makes the comparison fail and says
  // what was not found.
  size_t at = text.find(from);
  if (at == std::string::npos) return "<missing " + from + ">";
  // The ">" directly after the name means that elements with attributes are not matched. The
  // search is not confined to the element that holds the anchor, so it runs on into later ones if
  // the nearer ones lack it.
  size_t open = text.find("<" + element + ">", at);
  if (open == std::string::npos) return "<missing " + element + ">";
  // Steps over the name and its two brackets: for "text" that is 6 characters.
  open += element.size() + 2;
  size_t close = text.find("</" + element + ">", open);
  return text.substr(open, close - open);
}

RscFixture one_string_fixture() {
  RscFixture fx;
  fx.strings = {"x"};
  return fx;
}

}  // namespace

struct CharCase {
  const char *text;
  const char *written;
};

// Bytes from 0x80 up are not taken as Latin-1 but mapped to Unicode: 0x84 becomes 228 (a umlaut),
// and 0xE1 and 0x9E, Greek beta and sharp s, stay apart as 946 and 223. Control characters become
// named entities because XML 1.0 forbids most of them even as numeric references, while a line
// feed becomes br.
TEST(XmlOutput, CharactersBecomeEntitiesAndReferences) {
  const CharCase cases[] = {
      {"A\n\x84&", "A&br;&#228;&amp;"},
      {"\"'<>", "&quot;&apos;&lt;&gt;"},
      {"\x01\x09\x1b\x1f", "&uparrow;&watch;&escape;&sailboat;"},
      {"\x7f", "&increment;"},
      {"\xe1\x9e\xff", "&#946;&#223;&#175;"},
      {"plain 123 ~", "plain 123 ~"},
  };
  RecordingHost host;
  Scratch scratch("xml");
  for (const CharCase &c : cases) {
    Built built;
    ASSERT_TRUE(load_fixture(one_string_fixture(), scratch, built));
    // The text is put in after loading, so the writer meets exactly these bytes whatever the
    // loader does with a string. The "x" of the fixture is just a placeholder.
    set_text(entry_at(built.doc, 0), c.text);
    std::string xml = write_xml(built, scratch);
    EXPECT_EQ(element_after(xml, "<freestring index=\"0\"", "text"), c.written) << "for the text \"" << c.text << "\"";
  }
}

TEST(XmlOutput, TextsOverALengthStayInsideTheirBuffers) {
  RecordingHost host;
  Scratch scratch("xml");
  RscFixture fx;
  FxTree tree;
  tree.objects.push_back(fx_object(G_BOX, 0, 0, 20, 5));
  FxObject edit = fx_text_object(G_FTEXT, "ab", "__", "XX");
  // The length counts the closing zero, so 5 stands for four characters: "a", "b" and two NULs,
  // which gives the two nul entities expected below.
  edit.ted.txtlen = 5;
  tree.objects.push_back(edit);
  FxObject shown = fx_text_object(G_TEXT, "Hi", "tp", "");
  tree.objects.push_back(shown);
  // The list gives the parent of each object by index: -1 for the root box and 0 for the two text
  // objects inside it.
  fx_link(tree, {-1, 0, 0});
  fx.trees.push_back(tree);
  Built built;
  ASSERT_TRUE(load_fixture(fx, scratch, built));
  // This points into the document itself, so lengths changed through it are seen by the next
  // write_xml without loading the fixture again.
  OBJ_NODE *root = entry_at(built.doc, 0)->data.tree;

  std::string xml = write_xml(built, scratch);
  EXPECT_EQ(element_after(xml, "index=\"1\"", "text"), "ab&nul;&nul;")
      << "a two-character text in a zeroed buffer of te_txtlen 5";

  // A display text's buffer holds only its own characters: a larger te_txtlen reads nothing
  // behind them (the sanitizer would report it), the rest is written as NUL.
  obj_find_by_index(root, 2)->spec.tedinfo->te_txtlen = 6;
  xml = write_xml(built, scratch);
  EXPECT_EQ(element_after(xml, "index=\"2\"", "text"), "Hi&nul;&nul;&nul;");

  // Lengths of 0 and 1 give empty texts.
  for (int16_t length : {0, 1, -3}) {
    obj_find_by_index(root, 1)->spec.tedinfo->te_txtlen = length;
    obj_find_by_index(root, 2)->spec.tedinfo->te_tmplen = length;
    xml = write_xml(built, scratch);
    EXPECT_EQ(element_after(xml, "index=\"1\"", "text"), "") << "te_txtlen " << length;
    EXPECT_EQ(element_after(xml, "index=\"2\"", "template"), "") << "te_tmplen " << length;
  }
}

TEST(XmlOutput, EndianFollowsTheDocumentsByteOrder) {
  RecordingHost host;
  Scratch scratch("xml");
  for (int order : {FX_INTEL, FX_MOTOROLA}) {
    Built built;
    RscFixture fx = one_string_fixture();
    fx.order = order;
    ASSERT_TRUE(load_fixture(fx, scratch, built));
    EXPECT_EQ(element_after(write_xml(built, scratch), "<header>", "endian"), order == FX_INTEL ? "little" : "big");
  }
}

TEST(XmlOutput, HexDataHoldsThirtyTwoBytesToALine) {
  RecordingHost host;
  Scratch scratch("xml");
  Built built;
  ASSERT_TRUE(load_fixture(rich_fixture(), scratch, built));
  std::string xml = write_xml(built, scratch);
  size_t at = xml.find("<object type=\"G_IMAGE\"");
  ASSERT_NE(at, std::string::npos);
  // The text is cut at the image object first, so that the bitblk found is the one of this object
  // and not of an earlier one.
  std::string data = element_after(xml.substr(at), "<bitblk>", "data");
  std::string hex;
  // These have to be the same bytes that rich_fixture gives its image. Forty bytes make 80 digits,
  // so the first line takes 64 and the second the remaining 16.
  for (uint8_t b : pattern(40, 3)) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  // The 4 covers "]]>" and the line feed after it, which leaves the indentation before the closing
  // tag out of the comparison. If the marker is missing, npos + 4 wraps to 3 and the comparison
  // fails.
  EXPECT_EQ(data.substr(0, data.find("]]>") + 4),
            "<![CDATA[\n" + hex.substr(0, 64) + "\n" + hex.substr(64) + "\n]]>\n");
}

TEST(XmlOutput, UnknownTypeGetsTheErrorNameAndItsRawSpec) {
  RecordingHost host;
  Scratch scratch("xml");
  RscFixture fx;
  FxTree tree;
  tree.objects.push_back(fx_object(G_BOX, 0, 0, 20, 5));
  FxObject odd = fx_object(50, 1, 1, 2, 2);
  // The type is not a known one, so the writer cannot tell what the spec points to. It has to put
  // out the bare number, which the last check looks for.
  odd.value = 77;
  tree.objects.push_back(odd);
  fx_link(tree, {-1, 0});
  fx.trees.push_back(tree);
  Built built;
  ASSERT_TRUE(load_fixture(fx, scratch, built));
  std::string xml = write_xml(built, scratch);
  EXPECT_NE(xml.find("<object type=\"  ERROR: Unknown type\" index=\"1\""), std::string::npos) << xml;
  // An index element is nested in another of the same name. The helper opens at the outer one and
  // stops at the first closing tag, so the inner opening tag is part of the expected content.
  EXPECT_EQ(element_after(xml, "type=\"  ERROR: Unknown type\"", "index"), "\n            <index>77");
}

TEST(XmlOutput, NamesWithMarkupGiveWellFormedAttributes) {
  SKIP_WITHOUT_XMLLINT();
  RecordingHost host;
  Scratch scratch("xml");
  Built built;
  ASSERT_TRUE(load_fixture(rich_fixture(), scratch, built, "a&b\"%d.rsc"));
  name_rich(built.doc);
  // The line feed must come out as a reference: an XML parser turns a raw one inside an attribute
  // value into a space, and the name would not survive reading.
  set_name(entry_at(built.doc, 0), "T&<\"\n'");
  set_object_name(entry_at(built.doc, 0), 1, "O<&>\"");
  ASSERT_TRUE(lang_list_add(&built.doc->langs, "d\"e&\n", "Deutsch <&>"));
  std::string xml = write_xml(built, scratch);
  ASSERT_FALSE(xml.empty()) << host.log();
  // The linter proves just that the file can be parsed. The searches below are needed as well,
  // since a writer that dropped the special characters would pass it too.
  EXPECT_EQ(lint(scratch.path("out.xml")), "") << xml.substr(0, 4000);
  EXPECT_NE(xml.find("name=\"T&amp;&lt;&quot;&#10;&apos;\""), std::string::npos);
  EXPECT_NE(xml.find("name=\"O&lt;&amp;&gt;&quot;\""), std::string::npos);
  EXPECT_NE(xml.find("<language id=\"d&quot;e&amp;&#10;\">"), std::string::npos);
  EXPECT_NE(xml.find("<filename>Deutsch &lt;&amp;&gt;</filename>"), std::string::npos);
  // The name is written in upper case, so its percent sign stands before a "D", in the same form
  // as placeholders such as %V in the template.
  EXPECT_NE(xml.find("<resource name=\"A&amp;B&quot;%D.RSC\" generator=\"VARN\""), std::string::npos)
      << "the resource's name, with a percent sign the template engine must not take";
}

TEST(XmlOutput, DocumentValuesAreWritten) {
  RecordingHost host;
  Scratch scratch("xml");
  Built built;
  ASSERT_TRUE(load_fixture(rich_fixture(), scratch, built));
  name_rich(built.doc);
  ASSERT_TRUE(lang_list_add(&built.doc->langs, "de", "Deutsch"));
  // Zeroed memory leaves the arguments after the third null, and the count of three param elements
  // below relies on that.
  auto *module = static_cast<DOC_MODULE *>(mem_calloc(sizeof(DOC_MODULE)));
  module->kind = 3;
  module->name = str_dup("Pascal");
  module->args[0] = str_dup("Pascal");
  module->args[1] = str_dup("%N");
  module->args[2] = str_dup("i");
  module->enabled = 1;
  built.doc->modules = module;
  built.doc->out_flags2 |= OUT2_XML;
  std::string xml = write_xml(built, scratch);

  EXPECT_EQ(element_after(xml, "<header>", "count_objects"), "16");
  EXPECT_EQ(element_after(xml, "<header>", "count_cicons"), "3");
  EXPECT_EQ(element_after(xml, "<header>", "count_freestrings"), "5");
  EXPECT_EQ(element_after(xml, "<options>", "out_xml"), "1");
  EXPECT_EQ(element_after(xml, "<module type=\"3\">", "active"), "1");
  EXPECT_EQ(element_after(xml, "<module type=\"3\">", "id"), "Pascal");
  EXPECT_EQ(count_of(xml, "<param>"), 3) << "only the parameters that are set";
  EXPECT_EQ(element_after(xml, "<language id=\"de\">", "filename"), "Deutsch");
  // The line feed in the searched text picks out the colour elements whose content starts on a
  // line of its own.
  EXPECT_EQ(count_of(xml, "<color>\n"), 256 + 3) << "the palette and the three TEDINFO colour words";
  // The time differs from run to run, so its form is checked and not its value.
  EXPECT_TRUE(std::regex_search(element_after(xml, "<options>", "date_changed"),
                                std::regex("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")));
  EXPECT_NE(xml.find("<freestring index=\"1\" name=\"AL_ALERT\" type=\"alert\">"), std::string::npos);
  EXPECT_NE(xml.find("<freeimage index=\"0\" name=\"FI_IMAGE\" type=\"image\">"), std::string::npos);
  EXPECT_NE(xml.find("<bubblegem index=\"2\">Closes the dialog</bubblegem>"), std::string::npos);
  EXPECT_NE(xml.find("<comment>hello_text</comment>"), std::string::npos);
  // The title object in its frame: position relative to the frame, absolute in cells.
  std::string item = xml.substr(xml.find("name=\"MD_ITEM\""));
  // With the empty anchor the search starts at the beginning of item, which was cut at the
  // object's name, so the first xabs after that name is the one read.
  EXPECT_EQ(element_after(item, "", "xabs"), "2");
  EXPECT_EQ(element_after(item, "", "yabs"), "11");
  EXPECT_EQ(count_of(xml, "<cicon planes="), 3);
  EXPECT_EQ(count_of(xml, "<seldata>"), 1);
}

TEST(XmlOutput, CheckStringComesLast) {
  RecordingHost host;
  Scratch scratch("xml");
  Built built;
  ASSERT_TRUE(load_fixture(one_string_fixture(), scratch, built));
  // The flag is set after loading, so the layout has to be built again before the check string can
  // appear. The fixture's one string has index 0, hence index 1 for the check string.
  built.doc->layout.embed_rsm_crc = 1;
  ASSERT_TRUE(built.build());
  std::string xml = write_xml(built, scratch);
  std::regex last(
      "<freestring index=\"1\" name=\"_RSM_CRC_\" type=\"string\">\n    <text>&amp; "
      "RSM-crc &gt;[0-9A-F]{4}&lt; crc-MSR \\$</text>\n  </freestring>\n</resource>");
  // The size is unsigned, so without the test a text shorter than 300 characters would wrap the
  // start position, and substr would throw instead of showing the text.
  EXPECT_TRUE(std::regex_search(xml, last)) << xml.substr(xml.size() > 300 ? xml.size() - 300 : 0);
}

TEST(XmlOutput, PrologDeclaresTheEntitiesInAlignedLines) {
  std::string prolog = XML_PROLOG;
  // Calling rfind with position 0 tests for a prefix: it can match at the start and nowhere else.
  EXPECT_EQ(prolog.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<!DOCTYPE resource SYSTEM \"", 0), 0u);
  int entities = 0;
  std::stringstream lines(prolog);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("<!ENTITY", 0) != 0) continue;
    entities++;
    // The line feed is already taken off by getline. A new entity has to be padded to this width,
    // with its comment at column 37, and raises the count checked below.
    EXPECT_EQ(line.size(), 57u) << line;
    EXPECT_EQ(line.find("<!--"), 37u) << line;
  }
  EXPECT_EQ(entities, 35);
  std::string end = "]>\n<!-- created by VARN %V -->\n\n";
  EXPECT_EQ(prolog.substr(prolog.size() - end.size()), end);
}

TEST(XmlOutput, PrintedTemplateHasTheHelpHeaderAndTheBuiltInTexts) {
  Scratch scratch("xml");
  int printed = 0;
  std::string text = printed_template(scratch.path("printed.tpl"), tpl_print_xml, &printed);
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(text.rfind("<!-- \n    Template file for xml files\n    \n", 0), 0u) << text.substr(0, 200);
  // The help header is an XML comment that must be closed before %BEGIN%, after which the template
  // proper starts.
  EXPECT_NE(text.find(" -->\n\n%BEGIN%\n<?xml version"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - std::strlen(XML_BODY)), XML_BODY);
}

// Every document the tests and the corpus have, as xmllint sees it.
TEST(XmlOutput, FixturesAreWellFormed) {
  SKIP_WITHOUT_XMLLINT();
  RecordingHost host;
  Scratch scratch("xml");
  for (int order : {FX_INTEL, FX_MOTOROLA}) {
    Built built;
    ASSERT_TRUE(load_fixture(rich_fixture(order), scratch, built));
    name_rich(built.doc);
    ASSERT_FALSE(write_xml(built, scratch).empty());
    EXPECT_EQ(lint(scratch.path("out.xml")), "") << "byte order " << order;
  }
  // This document does not come from load_fixture, so its layout has to be built by hand before
  // writing.
  Built empty;
  empty.doc = doc_new(scratch.path("empty.rsc").c_str(), "empty.rsc");
  ASSERT_TRUE(empty.build());
  ASSERT_FALSE(write_xml(empty, scratch).empty());
  EXPECT_EQ(lint(scratch.path("out.xml")), "") << "a document without entries";
}

struct XmlCorpus : CorpusOutputTest {
  // The base fixture supplies built, scratch and host, which the test below uses without creating
  // them.
  XmlCorpus() : CorpusOutputTest("xml") {}
};

TEST_P(XmlCorpus, IsWellFormed) {
  SKIP_WITHOUT_XMLLINT();
  ASSERT_FALSE(write_xml(built, scratch).empty()) << host.log();
  EXPECT_EQ(lint(scratch.path("out.xml")), "");
}

// Makes one test case from each corpus file, so a failure names the resource concerned.
INSTANTIATE_TEST_SUITE_P(Corpus, XmlCorpus, ::testing::ValuesIn(corpus_files("rsc")), corpus_case_name);
