// Text listing: every text of menus, dialogs, alerts and free strings as a C literal line, in
// ring order under its heading, with one heading for all free strings.
#include <gtest/gtest.h>

#include "output/listing.h"
#include "outputs_fixture.h"

using namespace outtest;

namespace {

// A failed write comes back as the text "<failed>", so the caller's comparison reports it like any
// other wrong listing.
std::string write_listing(RSC_DOC *doc, const Scratch &scratch) {
  std::string path = scratch.path("out.txt");
  if (text_list_write(doc, path.c_str()) != 1) return "<failed>";
  return read_file(path);
}

}  // namespace

TEST(TextListing, OnlyFreeStringsStartWithAnEmptyLineAndTheirHeading) {
  RecordingHost host;
  Scratch scratch("lst");
  RscFixture fx;
  fx.strings = {"one", "t\"w\\o\n\x84"};
  Built built;
  ASSERT_TRUE(load_fixture(fx, scratch, built));
  // Quote, backslash and newline come out as C escapes, and the byte 0x84 as three octal digits:
  // 132 = 2*64 + 0*8 + 4, hence \204.
  EXPECT_EQ(write_listing(built.doc, scratch), "\n[Free strings]\n\"one\"\n\"t\\\"w\\\\o\\n\\204\"\n");
  EXPECT_EQ(host.count("host_progress_close"), 1) << host.log();
}

TEST(TextListing, TreesListTheirTextsByObjectType) {
  RecordingHost host;
  Scratch scratch("lst");
  RscFixture fx;
  FxTree tree;
  tree.objects.push_back(fx_object(G_BOX, 0, 0, 20, 5));
  FxObject edit = fx_text_object(G_FTEXT, "ab", "__", "XX");
  // The length counts the closing NUL: "ab" takes 2 of the 6 bytes and the literal's own
  // terminator 1, so three \0 escapes must be listed.
  edit.ted.txtlen = 6;
  tree.objects.push_back(edit);
  FxObject shown = fx_text_object(G_TEXT, "Hi", "tp", "V");
  // Same count for the template: 5 bytes less the 2 of "tp" and the terminator leave two \0
  // escapes.
  shown.ted.tmplen = 5;
  tree.objects.push_back(shown);
  tree.objects.push_back(fx_string_object(G_BUTTON, "OK"));
  FxObject icon = fx_object(G_ICON, 0, 0, 4, 2);
  icon.icon.text = "ICN";
  icon.icon.data.resize(2);
  icon.icon.mask.resize(2);
  tree.objects.push_back(icon);
  // Like the G_BOX root, this object has no text and must add no line to the expected listing.
  tree.objects.push_back(fx_object(G_IBOX, 0, 0, 1, 1));
  // One parent index per object: -1 marks the root, and the other five are its children.
  fx_link(tree, {-1, 0, 0, 0, 0, 0});
  fx.trees.push_back(tree);
  fx.strings = {"free"};
  Built built;
  ASSERT_TRUE(load_fixture(fx, scratch, built));
  set_name(entry_at(built.doc, 0), "DIALOG");
  // A menu entry without an object tree; it joins the trees.
  ASSERT_NE(doc_add_entry(built.doc, ENTRY_MENU, "NOMENU", nullptr, 1, 0), nullptr);
  std::string expected =
      "[Dialog DIALOG]\n"
      "\"ab\\0\\0\\0\"\n\"__\"\n\"XX\"\n"  // editable text over te_txtlen 6
      "\"Hi\"\n\"tp\\0\\0\"\n\"V\"\n"      // display template over te_tmplen 5
      "\"OK\"\n\"ICN\"\n\n"
      "[Menu NOMENU]\n\n"
      "\n[Free strings]\n\"free\"\n";
  EXPECT_EQ(write_listing(built.doc, scratch), expected);
}

TEST(TextListing, FreeStringsBetweenTreesHaveOneHeading) {
  RecordingHost host;
  Scratch scratch("lst");
  RscFixture fx = rich_fixture();
  fx.strings = {"a", "b"};
  fx.images.clear();
  Built built;
  ASSERT_TRUE(load_fixture(fx, scratch, built));
  set_name(entry_at(built.doc, 1), "SMALLDLG");
  // The ring as a merge may leave it: the second tree between the two free strings.
  RSC_ENTRY *second = entry_at(built.doc, 1);
  RSC_ENTRY *first_string = entry_at(built.doc, 2);
  // These two lines take the tree out through its old neighbours, so they must run before its own
  // links are overwritten.
  second->prev->next = second->next;
  second->next->prev = second->prev;
  second->next = first_string->next;
  second->prev = first_string;
  // The old successor is still reached through first_string->next, so this has to precede the line
  // that redirects that link. The ring then runs "a", SMALLDLG, "b".
  first_string->next->prev = second;
  first_string->next = second;
  std::string listing = write_listing(built.doc, scratch);
  EXPECT_EQ(count_of(listing, "[Free strings]"), 1) << listing;
  // "b" follows the empty line that ends the dialog, with no second heading.
  EXPECT_NE(listing.find("\n[Free strings]\n\"a\"\n[Dialog SMALLDLG]\n\"x\"\n\n\"b\"\n"), std::string::npos) << listing;
}

TEST(TextListing, FileThatCannotBeCreatedFailsAndClosesTheProgress) {
  RecordingHost host;
  Scratch scratch("lst");
  Built built;
  built.doc = doc_new(scratch.path("x.rsc").c_str(), "x.rsc");
  // The folder "missing" is never made, so creating the file in it fails.
  std::string path = scratch.path("missing/out.txt");
  EXPECT_EQ(text_list_write(built.doc, path.c_str()), 0);
  EXPECT_TRUE(host.called("host_alert_cant_create")) << host.log();
  // The progress display must be closed exactly once on the failure path too.
  EXPECT_EQ(host.count("host_progress_close"), 1);
}
