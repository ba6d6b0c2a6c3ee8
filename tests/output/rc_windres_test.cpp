// The Windows resource script compiled by a real resource compiler (windres of the MinGW-w64
// binutils with the MinGW-w64 headers): a document with every kind of statement and name the
// script treats specially, and every resource of the corpus with its names.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/corpus.h"
#include "common/recording_host.h"
#include "output/rc.h"
#include "output/rc_parts.h"
#include "rc_test_tools.h"
#include "resource/doc.h"
#include "resource/rsc_read.h"

using namespace rctest;

namespace {

std::string decompile(const std::string &windres, const std::string &dir) {
  if (run_tool(windres, {"-i", "out.res", "-J", "res", "-O", "rc", "-o", "back.rc"},
               {.dir = dir, .output = dir + "/back.out"}) != 0)
    return "";
  return read_text(dir + "/back.rc");
}

}  // namespace

TEST(RcWindres, ScriptWithEveryStatementCompiles) {
  const std::string windres = windres_tool();
  if (windres.empty())
    GTEST_SKIP() << "windres of binutils-mingw-w64-x86-64 with x86_64-w64-mingw32-gcc is "
                    "not installed";
  RecordingHost host;
  RC_DOC_FIXTURE f;

  MENU_BUILDER m;
  OBJ_NODE *desk = m.title(" Desk ");
  MENU_BUILDER::entry(desk, "  About...", "ABOUT");
  MENU_BUILDER::entry(desk, "-----------", "", OS_DISABLED);
  for (int i = 0; i < 6; ++i) MENU_BUILDER::entry(desk, "  Accessory", "");
  OBJ_NODE *file = m.title(" File & \x84 ");
  MENU_BUILDER::entry(file,
                      "  Quote  \x01"
                      "2",
                      "QUOTE");
  MENU_BUILDER::entry(file, "  One    ^1", "ONE");
  MENU_BUILDER::entry(file, "  Save   ^S", "END");
  MENU_BUILDER::entry(file, "  Find   F3", "POPUP");
  MENU_BUILDER::entry(file, "  Umlaut \x9A", "UMLAUT");
  OBJ_NODE *sub = MENU_BUILDER::entry(file, "  More", "");
  add(sub, named(string_node(G_STRING, "  Deeper  \x07X"), "DEEPER"));
  MENU_BUILDER::entry(file, "----", "", OS_DISABLED);
  MENU_BUILDER::entry(file, "  Quit   ^Q", "QUIT", OS_CHECKED);
  f.tree(ENTRY_MENU, "MENU", m.root);

  OBJ_NODE *root = dialog_root(400, 240);
  add(root, string_node(G_STRING, "A \"title\" & more", 0, 0, 400, 16))->ob_flags = OF_TOUCHEXIT | OF_MOVEABLE;
  OBJ_NODE *frame = add(root, named(node(G_BOX, 8, 24, 380, 100, 0x00011100), "CAPTION"));
  OBJ_NODE *check = add(frame, named(string_node(G_BUTTON, "[Check", 8, 8, 80, 16), "STYLE"));
  check->ext_type = 18;
  check->ob_flags = OF_SELECTABLE;
  OBJ_NODE *radio = add(frame, named(string_node(G_BUTTON, "[Radio", 8, 24, 80, 16), "WS_GROUP"));
  radio->ext_type = 18;
  radio->ob_flags = OF_SELECTABLE | OF_RBUTTON;
  add(frame, string_node(G_BUTTON, "[Maybe", 8, 40, 80, 16))->ext_type = 23;
  add(frame, text_node(G_TEXT, "[Label", "", 100, 8, 80, 16, 1));
  OBJ_NODE *edit = add(frame, named(text_node(G_FTEXT, "abc", "Name: ______", 100, 24, 160, 16), "LTEXT"));
  edit->ob_flags = OF_EDITABLE;
  add(frame, named(text_node(G_FTEXT, "x", "[List: ____", 100, 48, 160, 16), "IDOK"))->ext_type = 30;
  add(frame, named(node(G_BOX, 300, 8, 64, 16, 0x00011100), "SCROLLBAR"))->ext_type = 50;
  add(frame, string_node(G_BUTTON, "Line", 100, 72, 80, 16))->ext_type = 19;
  add(frame, string_node(G_BUTTON, "[Frame", 200, 72, 80, 16))->ext_type = 20;
  add(root, node(G_BOXCHAR, 8, 130, 16, 16, 0x41001100));
  add(root, named(icon_node(32, 16, BYTES(64, 0x5A), "icon", 40, 130), "ICON"));
  add(root, image_node(4, 8, BYTES(32, 0xA5), 100, 130));
  OBJ_NODE *ok = add(root, named(string_node(G_BUTTON, "OK", 300, 200, 64, 16), "DEFPUSHBUTTON"));
  ok->ob_flags = OF_SELECTABLE | OF_EXIT | OF_DEFAULT;
  f.tree(ENTRY_DIALOG, "DIALOG", root);
  f.tree(ENTRY_FORM, "", dialog_root(64, 32));

  f.text_entry(ENTRY_ALERT, "ALERT", "[2][Save \"changes\"?|Line \\| two][.Yes|:No|Can[cel]");
  f.text_entry(ENTRY_ALERT, "NOICON", "[0][Plain][OK]");
  f.text_entry(ENTRY_STRING, "STRINGTABLE", "Tab\there \"quoted\" \\ back & \x9E \x01");
  f.text_entry(ENTRY_STRING, "", "Second\nZweite");
  f.image(ENTRY_IMAGE, "BITMAP", 2, 4, {0xFF, 0x00, 0x81, 0x42, 0x24, 0x18, 0x00, 0xFF});
  f.image(ENTRY_IMAGE, "LogoSmall", 2, 2, {0xF0, 0x0F, 0x0F, 0xF0});
  f.image(ENTRY_MOUSE, "", 2, 37, BYTES(74, 0x3C));
  f.doc->layout.embed_rsm_crc = 1;

  ASSERT_TRUE(f.write()) << f.rc << host.log();
  std::string messages;
  ASSERT_TRUE(windres_compiles(windres, f.scratch.dir, "demo.rc", &messages)) << messages << "\n"
                                                                              << f.rh << "\n"
                                                                              << f.rc;
  // Not even a warning, such as the one for a quote escaped with a backslash.
  EXPECT_EQ(messages, "") << f.rc;

  const std::string back = decompile(windres, f.scratch.dir);
  ASSERT_FALSE(back.empty());
  // The quotes inside the texts come back as the texts' own characters.
  EXPECT_NE(back.find("CAPTION \"A \"\"title\"\" && more\"\n"), std::string::npos) << back;
  EXPECT_NE(back.find("\"Tab\\there \"\"quoted\"\" \\\\ back"), std::string::npos) << back;
  const std::string rh = f.rh;
  // The number the header gives the first name that starts with `prefix`.
  auto number_of = [&](const std::string &prefix) {
    size_t at = rh.find("#define " + prefix);
    if (at == std::string::npos) return std::string("?");
    at = rh.find(' ', at + 8);
    while (rh[at] == ' ') ++at;
    return rh.substr(at, rh.find(' ', at) - at);
  };
  // The double quote is the key of its character code, Ctrl+1 the key code of the digit 1.
  EXPECT_NE(back.find("\"\"\", " + number_of("QUOTE ") + "\n"), std::string::npos) << back;
  EXPECT_NE(back.find("49, " + number_of("ONE ") + ", VIRTKEY, CONTROL\n"), std::string::npos) << back;
  // F3 of the entry named POPUP, which is written in its numbered form.
  EXPECT_NE(back.find("114, " + number_of("POPUP_") + ", VIRTKEY\n"), std::string::npos) << back;
  // The check box named STYLE in its numbered form, and the kinds of the two buttons.
  EXPECT_NE(back.find("AUTOCHECKBOX \"&Check\", " + number_of("STYLE_") + ", 8, 8, 40, 8"), std::string::npos) << back;
  EXPECT_NE(back.find("AUTORADIOBUTTON \"&Radio\", " + number_of("WS_GROUP_")), std::string::npos) << back;
}

TEST(RcWindres, CorpusResourcesCompile) {
  const std::string windres = windres_tool();
  if (windres.empty())
    GTEST_SKIP() << "windres of binutils-mingw-w64-x86-64 with x86_64-w64-mingw32-gcc is "
                    "not installed";
  const std::vector<std::string> files = corpus_files("rsc");
  ASSERT_FALSE(files.empty());
  for (const std::string &path : files) {
    SCOPED_TRACE(path);
    RecordingHost host;
    const std::string name = std::filesystem::path(path).filename().string();
    RSC_DOC *doc = doc_new(path.c_str(), name.c_str());
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(rsc_load(doc, path.c_str(), 0xF0FFFFFF), 1) << host.log();
    SCRATCH scratch;
    // The image files go beside the document: into the scratch folder, not the corpus.
    str_lcopy(doc->path, sizeof doc->path, scratch.path(name).c_str());
    const std::string base = std::filesystem::path(name).stem().string();
    const int ok =
        rc_write(doc, nullptr, scratch.path(base + ".rc").c_str(), scratch.path(base + ".rh").c_str(), nullptr);
    const std::string rc = read_text(scratch.path(base + ".rc"));
    const std::string rh = read_text(scratch.path(base + ".rh"));
    doc_free(doc, 1);
    ASSERT_TRUE(ok) << host.log() << "\n" << rc;
    // No name of the header is a word of the script (the corpus has a menu named MENU, a
    // dialog named ICON and an object named STYLE), but for the header's own check string.
    for (const std::string &line : lines_with(rh, "#define ")) {
      const std::string defined = line.substr(8, line.find(' ', 8) - 8);
      if (defined == "_RSM_CRC_") continue;
      EXPECT_FALSE(rc_name_is_reserved(defined.c_str())) << line;
    }
    std::string messages;
    EXPECT_TRUE(windres_compiles(windres, scratch.dir, base + ".rc", &messages)) << messages << "\n"
                                                                                 << rh << "\n"
                                                                                 << rc;
  }
}
