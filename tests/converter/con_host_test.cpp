// The converter's console host functions, called the way the resource library calls them:
// the exact lines of progress, questions, warnings and errors on each stream, the answers
// read from standard input (the end of input answers no), and the menu-box layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "converter/program_run.h"
#include "output/driver.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/tree.h"
#include "support/mem.h"
#include "support/str.h"

// The console host is part of the converter program, not of a library: it is compiled into
// this test on its own.
#include "tools/converter/con_host.cpp"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// Runs each test with the console host's hooks installed in place of whatever hooks were set
// before, and with three pieces of global state under control: the hooks, the overwrite setting
// and standard input. SetUp and TearDown both clear the overwrite setting, so a test may change it
// without undoing it. Tests that need an answer call input() first and then capture the streams
// around the host call.
class ConsoleHostTest : public ::testing::Test {
 protected:
  ProgramSandbox box;
  const HOST_HOOKS *previous = nullptr;

  void SetUp() override {
    // The hooks must be read before con_host_install(), or TearDown would put the console hooks
    // back instead of the earlier ones.
    previous = host_get_hooks();
    con_host_install();
    out_settings.overwrite = 0;
  }
  void TearDown() override {
    host_set_hooks(previous);
    out_settings.overwrite = 0;
    // A test may have left standard input on its own text file, half read. From here on a read
    // meets the end of input at once instead of leftover characters.
    std::freopen("/dev/null", "r", stdin);
  }
  // Standard input now holds text.
  void input(const std::string &text) {
    // The text goes through a real file because the host reads the process's standard input.
    // Reopening the stream also drops what an earlier text left unread. A failed ASSERT here
    // leaves only this helper, not the calling test.
    std::string path = box.path("stdin.txt");
    write_text_file(path, text);
    ASSERT_TRUE(std::freopen(path.c_str(), "r", stdin));
  }
};

TEST_F(ConsoleHostTest, ProgressStepsPrintTheirTexts) {
  const char *texts[] = {"writing names...",
                         "building rsc...",
                         "writing file...",
                         "user blks...",
                         "strings...",
                         "image data...",
                         "free strings...",
                         "bitblks...",
                         "free images...",
                         "iconblks...",
                         "ciconblks...",
                         "tedinfos...",
                         "color icons...",
                         "objects...",
                         "trees...",
                         "bubble gem...",
                         "",
                         ""};
  // Runs parallel to texts, entry by entry. Steps 16 and -1 lie just outside the known range 0 to
  // 15: they must still print the tab and the newline, with an empty text between them.
  int steps[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1};
  for (size_t i = 0; i < sizeof steps / sizeof steps[0]; i++) {
    CaptureStdout();
    host_progress_step(steps[i]);
    EXPECT_EQ(GetCapturedStdout(), std::string("\t") + texts[i] + "\n") << "step " << steps[i];
  }
  // One capture spans all three calls, so the comparison also shows that opening and closing the
  // progress print nothing, and that the file is given with its full path.
  CaptureStdout();
  host_progress_open();
  host_progress_file("/some/where/demo.rsc");
  host_progress_close();
  EXPECT_EQ(GetCapturedStdout(), "/some/where/demo.rsc:\n");
}

TEST_F(ConsoleHostTest, MessagesGoToStandardErrorWithTheirPrefix) {
  // call makes one host call, and line is everything it may write to standard error, prefix and
  // newline included. Where the host function also returns an answer, the lambda checks it itself:
  // the 64K and the differing-length messages return 1 without reading any input.
  struct Case {
    std::function<void()> call;
    const char *line;
  };
  // clang-format off
    const Case cases[] = {
        {[] { host_msg_not_rsc("a.rsc"); }, "skarvel: error: not a resource file: a.rsc\n"},
        {[] { host_msg_no_cicons(); },
         "skarvel: warning: I couldn't find any color icons although\nthe flag is set the header\n"},
        {[] { host_msg_newer_definition(); },
         "skarvel: warning: VNF-File created by newer Version of VARN\n"},
        {[] { host_msg_names_truncated(16); }, "skarvel: warning: Names truncated (maxlen = 16)\n"},
        {[] { host_note_name_truncated("LONGNAME"); },
         "skarvel: warning: Name LONGNAME truncated\n"},
        {[] { host_msg_rsm_comments(); },
         "skarvel: warning: Comments from RSM-File have been imported as BubbleGEM help\n"},
        {[] { host_msg_read_errors("a.rsc", "Trees"); },
         "skarvel: warning: problems in a.rsc while scanning Trees\n"},
        {[] { host_msg_bad_definition_file("a.vnf"); },
         "skarvel: warning: a.vnf: illegal definition file\n"},
        {[] { host_msg_crc_mismatch("a.vnf"); },
         "skarvel: warning: a.vnf: CRC does not match resource file\n"},
        {[] { host_msg_string_crc("a.rsc"); },
         "skarvel: warning: a.rsc: embedded string CRC does not match resource file\n"},
        {[] { host_msg_unknown_module("a.vnf", "MOD", nullptr); },
         "skarvel: warning: a.vnf uses unknown module MOD ()\n"},
        {[] { host_msg_unknown_module("a.vnf", nullptr, "x"); },
         "skarvel: warning: a.vnf uses unknown module  (x)\n"},
        {[] { EXPECT_EQ(host_ask_over_64k(), 1); }, "skarvel: warning: File too big (>64K)\n"},
        {[] { EXPECT_EQ(host_msg_length_differs("TREE", "FIELD", 5, 7), 1); },
         "skarvel: warning: object FIELD in tree TREE has different length (5, 7)\n"},
        {[] { host_alert_cant_open("a.rsc"); }, "skarvel: error: can't open a.rsc\n"},
        {[] { host_alert_cant_create("a.h"); }, "skarvel: error: can't create a.h\n"},
        {[] { host_alert_read_error("a.rsc"); }, "skarvel: error: reading a.rsc\n"},
        {[] { host_alert_write_error("a.h"); }, "skarvel: error: writing a.h\n"},
        {[] { host_alert_rename_error("a.$$$", "a.rsc"); },
         "skarvel: error: can't rename a.$$$ to a.rsc\n"},
        {[] { host_alert_nyi_rle8("p.bmp"); }, "skarvel: error: p.bmp: NYI: BMP RLE8 compression\n"},
        // A text from a file is never taken as a format.
        {[] { host_msg_not_rsc("100%s%n.rsc"); }, "skarvel: error: not a resource file: 100%s%n.rsc\n"},
    };
  // clang-format on
  for (const Case &c : cases) {
    // Both streams are captured anew for every case and both captures are ended before the next
    // one, since googletest allows just one active capture per stream.
    CaptureStdout();
    CaptureStderr();
    c.call();
    std::string out = GetCapturedStdout();
    EXPECT_EQ(GetCapturedStderr(), c.line);
    EXPECT_EQ(out, "") << c.line;
  }
}

TEST_F(ConsoleHostTest, QuestionsReadTheAnswerFromStandardInput) {
  // input is fed to standard input, and answer is what ask must return. Characters other than y
  // and n are skipped, in either case of letter: "abcY" passes over a, b and c and gives 1, "x\nN"
  // passes over the newline too and gives 0 although no newline follows the N. "what?\n" holds
  // neither letter, so reading runs into the end of input and gives 0.
  struct Case {
    std::function<int()> ask;
    const char *input;
    const char *prompt;
    int answer;
  };
  // Standard input is a file here, so no terminal echoes the answer: the prompt's line is
  // ended after it.
  // clang-format off
    const Case cases[] = {
        {[] { return host_ask_name_rules(); }, "y\n",
         "No VNF file found. Convert names (y/n) ? \n", 1},
        {[] { return host_ask_name_rules(); }, "abcY\n",
         "No VNF file found. Convert names (y/n) ? \n", 1},
        {[] { return host_ask_unknown_data(); }, "x\nN",
         "There is data in the file I can't handle. Continue (y/n) ? \n", 0},
        {[] { return host_ask_rsm_multilayer(); }, "y", " (y/n) ? \n", 1},
        {[] { return host_ask_tree_problem(2, 5, 0x1c, "bad type"); }, "y",
         "Problem: bad type at tree 2, object 5, type 001c. Continue (y/n) ? \n", 1},
        {[] { return host_ask_cicon_problem(); }, "n",
         "Problems detected reading the color icon information. Continue (y/n) ? \n", 0},
        {[] { return host_msg_tree_missing(3); }, "y", "Tree 3 not found. Continue (y/n) ? \n", 1},
        {[] { return host_msg_object_missing(12, "MAIN"); }, "n",
         "No object #12 in tree MAIN. Continue (y/n) ? \n", 0},
        // Nobody can answer at the end of the input: no, and the prompt's line is ended.
        {[] { return host_ask_name_rules(); }, "", "No VNF file found. Convert names (y/n) ? \n",
         0},
        {[] { return host_ask_unknown_data(); }, "what?\n",
         "There is data in the file I can't handle. Continue (y/n) ? \n", 0},
    };
  // clang-format on
  for (const Case &c : cases) {
    // Set anew for every case, because an answer leaves the rest of its line unread: after "y\n"
    // the newline is still waiting.
    input(c.input);
    CaptureStdout();
    CaptureStderr();
    int answer = c.ask();
    std::string out = GetCapturedStdout();
    // Questions stay off standard output, which may be a listing redirected into a file.
    EXPECT_EQ(GetCapturedStderr(), c.prompt) << "input \"" << c.input << "\"";
    EXPECT_EQ(out, "") << c.prompt;
    EXPECT_EQ(answer, c.answer) << c.prompt;
  }
}

TEST_F(ConsoleHostTest, OverwriteIsAskedOnlyForAnExistingFileWithoutForce) {
  std::string existing = box.path("old.h");
  write_text_file(existing, "x");
  char path[260];

  // This file was never created, so the host must agree without a prompt. No input is prepared,
  // and the empty capture below shows that nothing was asked.
  std::snprintf(path, sizeof path, "%s", box.path("new.h").c_str());
  CaptureStderr();
  EXPECT_EQ(host_ask_overwrite(path, "h", 1), 1);
  EXPECT_EQ(GetCapturedStderr(), "");

  input("n\n");
  std::snprintf(path, sizeof path, "%s", existing.c_str());
  CaptureStderr();
  EXPECT_EQ(host_ask_overwrite(path, "h", 1), 0);
  EXPECT_EQ(GetCapturedStderr(), "file " + existing + " already exists. Overwrite (y/n) ? \n");
  // Refusing must leave the caller's path buffer as it was.
  EXPECT_EQ(std::string(path), existing);

  // path still holds the existing file from the step before, so only the answer differs.
  input("y\n");
  CaptureStderr();
  EXPECT_EQ(host_ask_overwrite(path, "h", 1), 1);
  // The text was compared above, but the capture still has to be ended before the next
  // CaptureStderr.
  GetCapturedStderr();

  // With the setting on, the same existing file is accepted without a prompt, and the answer does
  // not depend on what is left in standard input.
  out_settings.overwrite = 1;
  CaptureStderr();
  EXPECT_EQ(host_ask_overwrite(path, "h", 1), 1);
  EXPECT_EQ(GetCapturedStderr(), "");
}

// Both captures stay open across all the calls, so the two empty comparisons at the end prove that
// none of these services prints or prompts, not even host_ask_swapped, which answers 1 by itself.
TEST_F(ConsoleHostTest, ServicesGiveFixedAnswers) {
  CaptureStdout();
  CaptureStderr();
  EXPECT_EQ(host_ask_swapped("a.rsc", 0), 1);
  EXPECT_EQ(host_doc_type_icon(3), 0);
  int16_t w = 0, h = 0;
  host_vdi_char_cell(&w, &h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 16);
  EXPECT_EQ(host_userdef_default(nullptr), 0);
  EXPECT_EQ(host_is_alert_string("[1][Line|two][OK|Cancel]"), 1);
  // The single space after the last bracket is enough to make this no alert string.
  EXPECT_EQ(host_is_alert_string("[1][Line][OK] "), 0);
  EXPECT_EQ(host_is_alert_string(nullptr), 0);
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(GetCapturedStderr(), "");
}

// A tree node of the given type and height for the layout tests.
OBJ_NODE *make_node(uint8_t type, int16_t height, uint8_t ext = 0, uint16_t flags = 0) {
  OBJ_NODE *node = obj_new();
  node->type = type;
  node->ext_type = ext;
  node->ob_flags = flags;
  // The position is deliberately not zero: a stacked child must end up at x 0 and a computed y,
  // while one that is merely attached keeps 7 and 9.
  node->ob_x = 7;
  node->ob_y = 9;
  node->ob_width = 80;
  node->ob_height = height;
  return node;
}

// Gives each test a document with one dialog entry, "POPUP", whose root is a box 100 high, and the
// console hooks to lay it out with. Nodes attached to the entry's tree go away with the document
// in TearDown; a node that ends up outside the tree must be freed by the test.
class MenuLayoutTest : public ::testing::Test {
 protected:
  const HOST_HOOKS *previous = nullptr;
  RSC_DOC *doc = nullptr;
  RSC_ENTRY *entry = nullptr;

  void SetUp() override {
    previous = host_get_hooks();
    con_host_install();
    doc = doc_new("menu.rsc", "menu.rsc");
    ASSERT_TRUE(doc);
    doc->ext_dialect = 1;
    entry = doc_add_entry(doc, ENTRY_DIALOG, "POPUP", make_node(G_BOX, 100), 1, 0);
    ASSERT_TRUE(entry);
  }
  void TearDown() override {
    doc_free(doc, 1);
    host_set_hooks(previous);
  }
  // Reads the entry afresh on each call, so after a layout call that replaces the tree it returns
  // the new root.
  OBJ_NODE *root() { return entry->data.tree; }
};

TEST_F(MenuLayoutTest, NullTargetMakesTheNodeTheTree) {
  OBJ_NODE *node = make_node(G_BOX, 10);
  // Kept now because the call below overwrites the entry's tree pointer. The old root then belongs
  // to nobody, and the test frees it at the end.
  OBJ_NODE *old = root();
  EXPECT_EQ(host_menu_layout_box(entry, nullptr, node), entry);
  EXPECT_EQ(entry->data.tree, node);
  EXPECT_EQ(node->owner, entry);
  obj_tree_free(old);
}

TEST_F(MenuLayoutTest, PlainTargetTakesTheNodeAsLastChild) {
  OBJ_NODE *first = make_node(G_STRING, 16);
  obj_add_child(root(), first);
  OBJ_NODE *node = make_node(G_STRING, 16);
  EXPECT_EQ(host_menu_layout_box(entry, root(), node), entry);
  EXPECT_EQ(node->parent, root());
  // Siblings form a ring, so the one before the first child is the last child.
  EXPECT_EQ(root()->child->prev, node);
  // Kind 0 is not stacked.
  EXPECT_EQ(node->ob_y, 9);
  EXPECT_EQ(root()->ob_height, 100);
  EXPECT_EQ(node->owner, entry);
}

TEST_F(MenuLayoutTest, PopupTargetsStackTheirChildren) {
  // Each case describes a target box that must be recognised as a popup, either by its flag or by
  // its type together with its extended type.
  struct Case {
    const char *what;
    uint8_t type, ext;
    uint16_t flags;
  };
  // clang-format off
    const Case cases[] = {
        {"popup flag (kind 1)", G_BOX, 0, OF_POPUP},
        {"popup box (kind 3)", G_BOXTEXT, 99, 0},
    };
  // clang-format on
  for (const Case &c : cases) {
    OBJ_NODE *box = make_node(c.type, 100, c.ext, c.flags);
    // A G_BOXTEXT node keeps its data behind a TEDINFO pointer, so it needs one before the layout
    // looks at it. The zeroed structure names no linked popup.
    if (c.type == G_BOXTEXT) box->spec.tedinfo = static_cast<TEDINFO *>(mem_calloc(sizeof(TEDINFO)));
    obj_add_child(root(), box);
    tree_set_owner(entry, root());
    obj_add_child(box, make_node(G_STRING, 16));
    obj_add_child(box, make_node(G_STRING, 32));
    OBJ_NODE *node = make_node(G_STRING, 8);
    EXPECT_EQ(host_menu_layout_box(entry, box, node), entry) << c.what;
    int16_t y = 0;
    // Heights in child order, the new node last. Each child starts where the one above it ends: y
    // is 0, then 16, then 48, and the box shrinks from 100 to the sum, 56.
    int16_t heights[] = {16, 32, 8};
    OBJ_NODE *child = box->child;
    for (int16_t height : heights) {
      EXPECT_EQ(child->ob_x, 0) << c.what;
      EXPECT_EQ(child->ob_y, y) << c.what;
      y = static_cast<int16_t>(y + height);
      child = child->next;
    }
    // After three steps the ring is back at its first child, so the box holds exactly the two old
    // children and the new one.
    EXPECT_EQ(child, box->child) << c.what;
    EXPECT_EQ(box->ob_height, 56) << c.what;
  }
}

// A link node finds its popup by the name in te_pvalid. The document's only entry is called
// "POPUP", so "NOWHERE" cannot be found: the host reports it on standard error and still returns
// the entry.
TEST_F(MenuLayoutTest, MissingLinkedPopupIsReported) {
  OBJ_NODE *link = make_node(G_BOXTEXT, 16, 17);
  TEDINFO *ted = static_cast<TEDINFO *>(mem_calloc(sizeof(TEDINFO)));
  ted->te_pvalid = str_dup("NOWHERE");
  link->spec.tedinfo = ted;
  obj_add_child(root(), link);
  tree_set_owner(entry, root());
  OBJ_NODE *node = make_node(G_STRING, 8);
  CaptureStderr();
  EXPECT_EQ(host_menu_layout_box(entry, link, node), entry);
  EXPECT_EQ(GetCapturedStderr(), "skarvel: error: popup NOWHERE not found\n");
  // The node was not attached anywhere, so freeing it falls to the test. Had it joined the tree,
  // TearDown would free it a second time.
  obj_tree_free(node);
}

}  // namespace
