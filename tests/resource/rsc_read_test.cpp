// The RSC reader on fixtures written byte by byte: header forms, byte orders, entry kinds, the
// object specs, the 24-byte block, the CRC string, colour icons with their extension array, and
// the definition-file table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "common/rsc_dump.h"
#include "common/rsc_fixture.h"
#include "common/temp_dir.h"
#include "resource/doc.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"
#include "resource/tree.h"

namespace {

// A dialog with one object of most types and free strings and an image: the work-horse fixture.
RscFixture sample(int order, int header = 36) {
  RscFixture fx;
  fx.order = order;
  fx.header = header;
  FxTree t;
  t.objects.push_back(fx_object(G_BOX, 0, 0, 40, 12));
  // The spec of a box is a plain 32-bit value and no offset, so it must come back unchanged but
  // for the byte order.
  t.objects.back().value = 0x00FF1100;
  t.objects.push_back(fx_text_object(G_TEXT, "Title"));
  t.objects.push_back(fx_text_object(G_FTEXT, "abc", "Name: ____", "XXXX"));
  // "abc" needs 4 bytes with its closing 0. The larger stored length 5 must survive the load, so
  // the reader may not simply recompute it from the text.
  t.objects.back().ted.txtlen = 5;
  t.objects.push_back(fx_string_object(G_BUTTON, "OK"));
  // The EXIT flag is what makes the loader file this tree as a dialog and not as a plain tree.
  t.objects.back().flags = SELECTABLE | EXIT | DEFAULT;
  t.objects.push_back(fx_string_object(G_STRING, "Label"));
  // The sizes are in character units: low byte characters, high byte pixels. 16 << 8 is no
  // characters and 16 pixels, so the width stays 16 whatever the cell of the host.
  FxObject image = fx_object(G_IMAGE, 2, 3, 16 << 8, 4 << 8);
  // Two bytes per line and 4 lines give the 8 data bytes that follow; the three settings have to
  // agree.
  image.image.wb = 2;
  image.image.hl = 4;
  image.image.data = {0x80, 0x01, 0x40, 0x02, 0x20, 0x04, 0x10, 0x08};
  t.objects.push_back(image);
  FxObject icon = fx_object(G_ICON, 5, 3, 16 << 8, 2 << 8);
  // 16 pixels are 2 bytes per line, so 2 lines need 4 bytes each for data and mask.
  icon.icon.wicon = 16;
  icon.icon.hicon = 2;
  icon.icon.data = {0x12, 0x34, 0x56, 0x78};
  icon.icon.mask = {0xFF, 0x00, 0x0F, 0xF0};
  icon.icon.text = "DISK";
  t.objects.push_back(icon);
  FxObject user = fx_object(G_USERDEF, 1, 5, 4, 1);
  // All four bytes of the value differ, so any mistake in the byte order shows in ub_parm.
  user.value = 0x12345678;
  t.objects.push_back(user);
  t.objects.push_back(fx_object(G_BOXCHAR, 10, 5, 2, 1));
  t.objects.back().value = 0x41FF1100;
  // The list gives the parent row of each object, -1 for the root, and needs one number per
  // object: here nine, with the eight others directly under the root.
  fx_link(t, {-1, 0, 0, 0, 0, 0, 0, 0, 0});
  fx.trees.push_back(t);
  // The first string has the bracketed shape of an alert and is loaded as one; the second stays a
  // free string. Together they cover both kinds that come out of the string table.
  fx.strings = {"[1][Really?][Yes|No]", "just a string"};
  FxImage img;
  img.wb = 4;
  img.hl = 2;
  img.data = {1, 2, 3, 4, 5, 6, 7, 8};
  fx.images.push_back(img);
  return fx;
}

// Finds an object by the position of its tree among the trees and by its number in the tree.
// Strings and images are passed over by comparing the kind with ENTRY_DIALOG, which needs the tree
// kinds to stay at the low end of the enumeration. With too few trees the result is null.
const OBJ_NODE *object(const RSC_DOC *doc, int tree, int index) {
  int n = 0;
  for (const RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind > ENTRY_DIALOG) continue;
    if (n++ == tree) return obj_find_by_index(e->data.tree, index);
  }
  return nullptr;
}

// Counts entries of every kind, unlike object(). The ring is closed through doc->ring itself,
// which is the head and no entry; reaching it means that n lies past the last entry, also in an
// empty document, and gives null.
const RSC_ENTRY *entry(const RSC_DOC *doc, int n) {
  const RSC_ENTRY *e = doc->ring.next;
  for (; e != &doc->ring && n > 0; e = e->next) n--;
  return e == &doc->ring ? nullptr : e;
}

TEST(RscRead, LoadsMotorolaAndIntelTheSame) {
  // The host is not passed to the loader and still records its calls, so it has to exist before
  // the first load.
  RecordingHost host;
  FxLoaded m, i;
  fx_load(rsc_fixture_bytes(sample(FX_MOTOROLA)), m);
  fx_load(rsc_fixture_bytes(sample(FX_INTEL)), i);
  ASSERT_EQ(m.ok, 1) << host.log();
  ASSERT_EQ(i.ok, 1) << host.log();
  EXPECT_EQ(m.doc->swapped, 1);
  EXPECT_EQ(i.doc->swapped, 0);
  EXPECT_EQ(host.count("host_ask_swapped"), 1) << "only the Motorola file asks";
  EXPECT_EQ(host.count("host_ask_tree_problem"), 0) << host.log();
  // The flag rightly differs between the two documents, 1 against 0, so it is levelled before the
  // dumps are compared. Any difference left is a fault of the byte order handling.
  m.doc->swapped = 0;
  std::string a = rsc_dump(m.doc), b = rsc_dump(i.doc);
  EXPECT_EQ(a, b) << rsc_dump_diff(a, b);
}

TEST(RscRead, TakesEveryObjectSpec) {
  RecordingHost host;
  FxLoaded l;
  fx_load(rsc_fixture_bytes(sample(FX_MOTOROLA)), l);
  ASSERT_EQ(l.ok, 1) << host.log();
  const RSC_DOC *doc = l.doc;
  // One tree, two strings and one image make four entries, and the ring keeps them in that order:
  // trees, then strings, then images.
  ASSERT_EQ(doc->entry_count, 4);
  EXPECT_EQ(entry(doc, 0)->kind, ENTRY_DIALOG) << "an EXIT button makes a dialog";
  EXPECT_STREQ(entry(doc, 0)->name, "TREE001");
  EXPECT_EQ(entry(doc, 1)->kind, ENTRY_ALERT);
  EXPECT_STREQ(entry(doc, 1)->name, "STR001");
  EXPECT_EQ(entry(doc, 2)->kind, ENTRY_STRING);
  EXPECT_STREQ(entry(doc, 2)->data.text, "just a string");
  EXPECT_EQ(entry(doc, 3)->kind, ENTRY_IMAGE);
  EXPECT_STREQ(entry(doc, 3)->name, "IMAGE001");
  const uint8_t img[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(std::memcmp(entry(doc, 3)->data.image->bi_pdata, img, 8), 0);

  const OBJ_NODE *box = object(doc, 0, 0);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->spec.index, 0x00FF1100);
  // The fixture stores 40 by 12 characters, which the host cell of 8 by 16 pixels turns into 320
  // by 192.
  EXPECT_EQ(box->ob_width, 40 * 8);
  EXPECT_EQ(box->ob_height, 12 * 16);
  const TEDINFO *title = object(doc, 0, 1)->spec.tedinfo;
  EXPECT_STREQ(title->te_ptext, "Title");
  // Five characters and the closing 0.
  EXPECT_EQ(title->te_txtlen, 6);
  const TEDINFO *field = object(doc, 0, 2)->spec.tedinfo;
  EXPECT_STREQ(field->te_ptext, "abc");
  EXPECT_STREQ(field->te_ptmplt, "Name: ____");
  EXPECT_STREQ(field->te_pvalid, "XXXX");
  EXPECT_EQ(field->te_txtlen, 5);
  EXPECT_STREQ(object(doc, 0, 3)->spec.free_string, "OK");
  const BITBLK *bb = object(doc, 0, 5)->spec.bitblk;
  const uint8_t bits[8] = {0x80, 0x01, 0x40, 0x02, 0x20, 0x04, 0x10, 0x08};
  EXPECT_EQ(std::memcmp(bb->bi_pdata, bits, 8), 0) << "bitmaps are kept in screen order";
  EXPECT_EQ(object(doc, 0, 5)->ob_width, 16);
  const ICONBLK *ib = object(doc, 0, 6)->spec.iconblk;
  EXPECT_STREQ(ib->ib_ptext, "DISK");
  const uint8_t data[4] = {0x12, 0x34, 0x56, 0x78}, mask[4] = {0xFF, 0x00, 0x0F, 0xF0};
  EXPECT_EQ(std::memcmp(ib->ib_pdata, data, 4), 0);
  EXPECT_EQ(std::memcmp(ib->ib_pmask, mask, 4), 0);
  const USERBLK *ub = object(doc, 0, 7)->spec.userblk;
  // A code address from a file means nothing in this process, so it is dropped, while the
  // parameter beside it is kept.
  EXPECT_EQ(ub->ub_code, nullptr);
  EXPECT_EQ(ub->ub_parm, 0x12345678);
  EXPECT_EQ(object(doc, 0, 8)->spec.index, 0x41FF1100);
  // A plain load leaves the document unmodified. The test for the block after the header shows a
  // load that does set the flag.
  EXPECT_EQ(doc->modified, 0);
  EXPECT_EQ(doc->edition, 1);
  EXPECT_EQ(doc->loaded, 1);
}

TEST(RscRead, FixturesRewriteToTheSameBytes) {
  for (int order : {FX_MOTOROLA, FX_INTEL}) {
    RecordingHost host;
    std::vector<uint8_t> bytes = rsc_fixture_bytes(sample(order));
    FxLoaded l;
    fx_load(bytes, l);
    ASSERT_EQ(l.ok, 1) << host.log();
    // The writer has to go back to the byte order of the source file, also for the Motorola file
    // that was turned to host order on loading.
    std::vector<uint8_t> out = fx_image(l.doc);
    // The sizes are compared first because the loop indexes both vectors up to the size of the
    // output.
    ASSERT_EQ(out.size(), bytes.size()) << "order " << order;
    for (size_t k = 0; k < out.size(); k++)
      ASSERT_EQ(out[k], bytes[k]) << "order " << order << ": byte " << k << " differs";
  }
}

// Objects are numbered depth first after loading; the document remembers when that gave them
// numbers other than their rows in the file.
TEST(RscRead, TellsWhenTheObjectsGotNewNumbers) {
  // The nine links are three per row. In "children swapped" the root has head 2 and tail 1, row 2
  // goes on to row 1, and row 1 returns to 0, so the walk meets "b" before "a". In the last case
  // row 1 is never reached: "a" is dropped and "b" moves from row 2 to number 1.
  struct Case {
    const char *what;
    std::vector<int16_t> links;  // next, head, tail of each row
    int renumbered;
    const char *order;  // the texts of objects 1, 2, ... after the load
  } cases[] = {
      {"depth first", {-1, 1, 2, 2, -1, -1, 0, -1, -1}, 0, "ab"},
      {"children swapped", {-1, 2, 1, 0, -1, -1, 1, -1, -1}, 1, "ba"},
      {"a row no link reaches", {-1, 2, 2, 0, -1, -1, 0, -1, -1}, 1, "b"},
  };
  for (const Case &c : cases) {
    RecordingHost host;
    RscFixture fx;
    FxTree tree;
    tree.objects.push_back(fx_object(G_BOX, 0, 0, 30, 8));
    tree.objects.push_back(fx_string_object(G_STRING, "a"));
    tree.objects.push_back(fx_string_object(G_STRING, "b"));
    // The links are set by hand, as a list of parents could not express a row that no link
    // reaches.
    for (size_t row = 0; row < tree.objects.size(); row++) {
      tree.objects[row].next = c.links[3 * row];
      tree.objects[row].head = c.links[3 * row + 1];
      tree.objects[row].tail = c.links[3 * row + 2];
    }
    fx.trees.push_back(tree);
    FxLoaded l;
    fx_load(rsc_fixture_bytes(fx), l);
    ASSERT_EQ(l.ok, 1) << c.what << "\n" << host.log();
    EXPECT_EQ(l.doc->renumbered, c.renumbered) << c.what;
    std::string order;
    // The loop ends at the first number for which object() gives null, so a dropped row also
    // shortens the collected text.
    for (int i = 1; const OBJ_NODE *node = object(l.doc, 0, i); i++) order += node->spec.free_string;
    EXPECT_EQ(order, c.order) << c.what;
  }
}

TEST(RscRead, EmptyResourceLoadsInHostOrder) {
  // A 36-byte header whose offsets are all 36 and whose counts are 0, in a 40-byte file.
  std::vector<uint8_t> b(40, 0);
  for (int i = 1; i <= 9; i++) fx_put16(b, 2 * i, 36, FX_INTEL);
  fx_put16(b, 34, 36, FX_INTEL);
  RecordingHost host;
  FxLoaded l;
  fx_load(b, l);
  ASSERT_EQ(l.ok, 1) << host.log();
  EXPECT_EQ(l.doc->entry_count, 0);
  EXPECT_EQ(l.doc->swapped, 0);
  EXPECT_FALSE(host.called("host_ask_swapped"));

  // The same with every word's bytes reversed is the Motorola form, after the question.
  std::vector<uint8_t> r = b;
  // The offset 36 is 0x0024. Read in the wrong order it is 0x2400 or 9216, far past the 40 bytes
  // of the file, so only one order fits each of the two images.
  for (size_t i = 0; i + 1 < r.size(); i += 2) std::swap(r[i], r[i + 1]);
  FxLoaded m;
  fx_load(r, m);
  ASSERT_EQ(m.ok, 1) << host.log();
  EXPECT_EQ(m.doc->swapped, 1);
  EXPECT_EQ(host.count("host_ask_swapped"), 1);

  // Declining the other order ends the load without a message.
  host.clear();
  host.answer("host_ask_swapped", 0);
  FxLoaded n;
  fx_load(r, n);
  EXPECT_EQ(n.ok, 0);
  EXPECT_FALSE(host.called("host_msg_not_rsc")) << host.log();
  EXPECT_FALSE(host.called("host_alert_read_error")) << host.log();
}

TEST(RscRead, RefusesFilesThatAreNoResource) {
  struct Case {
    const char *what;
    std::vector<uint8_t> bytes;
  };
  // The header is that of the empty resource, which loads, so only the size can be at fault: 70000
  // bytes are more than 16-bit offsets reach, and the version word is 0.
  std::vector<uint8_t> big(70000, 0);
  for (int i = 1; i <= 9; i++) fx_put16(big, 2 * i, 36, FX_INTEL);
  fx_put16(big, 34, 36, FX_INTEL);
  std::vector<uint8_t> too_many(40, 0);
  for (int i = 1; i <= 9; i++) fx_put16(too_many, 2 * i, 36, FX_INTEL);
  fx_put16(too_many, 34, 36, FX_INTEL);
  // Byte 20 is word 10 of the header, the number of objects. Everything else is as in the empty
  // resource, so the count alone decides.
  fx_put16(too_many, 20, 2730, FX_INTEL);
  std::vector<uint8_t> version2(40, 0);
  for (int i = 1; i <= 9; i++) fx_put16(version2, 2 * i, 36, FX_INTEL);
  fx_put16(version2, 34, 36, FX_INTEL);
  // Bit 1 is set without bit 0, which a 36-byte header may not have.
  fx_put16(version2, 0, 2 | 0x100, FX_INTEL);
  const Case cases[] = {
      {"35 bytes", std::vector<uint8_t>(35, 0)},         {"random header", std::vector<uint8_t>(100, 0xA5)},
      {"a large file without version bit 2", big},       {"2730 objects", too_many},
      {"a 36-byte header with version bit 1", version2},
  };
  for (const Case &c : cases) {
    // A new host for each case keeps its count of messages from adding up over the cases.
    RecordingHost host;
    FxLoaded l;
    fx_load(c.bytes, l);
    EXPECT_EQ(l.ok, 0) << c.what;
    EXPECT_EQ(host.count("host_msg_not_rsc"), 1) << c.what << "\n" << host.log();
  }
  // 2729 objects are still a resource.
  fx_put16(too_many, 20, 2729, FX_INTEL);
  RecordingHost host;
  FxLoaded l;
  // The count is judged only for being plausible: the 40 bytes hold no object at all, and the load
  // still succeeds.
  fx_load(too_many, l);
  EXPECT_EQ(l.ok, 1) << host.log();
}

TEST(RscRead, ReportsAFileThatCannotBeOpened) {
  RecordingHost host;
  RSC_DOC *doc = doc_new("x", "x");
  EXPECT_EQ(rsc_load(doc, "/nonexistent/folder/file", 0), 0);
  EXPECT_EQ(host.calls_of("host_alert_cant_open").size(), 1u) << host.log();
  EXPECT_NE(host.log().find("/nonexistent/folder/file.rsc"), std::string::npos)
      << "the name gets the extension rsc: " << host.log();
  // A failed load leaves the document with its caller, who has to free it.
  doc_free(doc, 1);
}

TEST(RscRead, ReadsEveryHeaderForm) {
  struct Case {
    int header, order;
    int swapped, extended;
  };
  const Case cases[] = {{36, FX_INTEL, 0, 0},
                        {36, FX_MOTOROLA, 1, 0},
                        {56, FX_INTEL, 0, 1},
                        {72, FX_INTEL, 0, 1},
                        {72, FX_MOTOROLA, 1, 1}};
  RecordingHost host;
  FxLoaded base;
  fx_load(rsc_fixture_bytes(sample(FX_INTEL)), base);
  ASSERT_EQ(base.ok, 1);
  // The Intel file with the short header is the measure: the other forms hold the same content and
  // must give the same dump.
  std::string want = rsc_dump(base.doc);
  for (const Case &c : cases) {
    FxLoaded l;
    fx_load(rsc_fixture_bytes(sample(c.order, c.header)), l);
    ASSERT_EQ(l.ok, 1) << c.header << "/" << c.order << "\n" << host.log();
    EXPECT_EQ(l.doc->swapped, c.swapped) << c.header;
    EXPECT_EQ(l.doc->ext_header, c.extended) << c.header;
    // Only the swapped flag is levelled, after it was checked against the table above.
    l.doc->swapped = 0;
    std::string got = rsc_dump(l.doc);
    EXPECT_EQ(got, want) << c.header << "/" << c.order << "\n" << rsc_dump_diff(want, got);
  }
}

TEST(RscRead, ConvertsCharacterUnitsWithTheHostCell) {
  struct Case {
    uint16_t units;
    int cell_w;
    int16_t x;
  };
  // Low byte characters, high byte signed pixels.
  const Case cases[] = {{258, 8, 17}, {0xFF02, 8, 15}, {0x0A00, 8, 10}, {0xF600, 8, -10}, {0x0003, 6, 18}};
  for (const Case &c : cases) {
    RecordingHost host;
    // The cell has to be set before the load, which is when the units become pixels.
    host.cell_width = static_cast<int16_t>(c.cell_w);
    RscFixture fx;
    fx.order = FX_MOTOROLA;
    FxTree t;
    t.objects.push_back(fx_object(G_BOX, c.units, 0, 1, 1));
    fx.trees.push_back(t);
    FxLoaded l;
    fx_load(rsc_fixture_bytes(fx), l);
    ASSERT_EQ(l.ok, 1) << host.log();
    EXPECT_EQ(object(l.doc, 0, 0)->ob_x, c.x) << "units 0x" << std::hex << c.units;
  }
}

TEST(RscRead, ClearsIndirectAndLastob) {
  RecordingHost host;
  RscFixture fx;
  FxTree t;
  t.objects.push_back(fx_object(G_BOX, 0, 0, 10, 10));
  t.objects.push_back(fx_string_object(G_STRING, "x"));
  t.objects.back().flags = INDIRECT | SELECTABLE;
  fx_link(t, {-1, 0});
  fx.trees.push_back(t);
  FxLoaded l;
  fx_load(rsc_fixture_bytes(fx), l);
  ASSERT_EQ(l.ok, 1) << host.log();
  const OBJ_NODE *n = object(l.doc, 0, 1);
  // The flags are compared as a whole and not bit by bit, so any other bit left over, LASTOB too,
  // fails here.
  EXPECT_EQ(n->ob_flags, SELECTABLE) << "a file value must not be followed as a pointer";
  EXPECT_STREQ(n->spec.free_string, "x");
  // Rewritten, the file carries no INDIRECT bit.
  std::vector<uint8_t> out = fx_image(l.doc);
  FxLoaded again;
  fx_load(out, again);
  EXPECT_EQ(object(again.doc, 0, 1)->ob_flags, SELECTABLE);
  // The expected bytes come from a copy of the fixture that differs only in this one flag.
  // Equality therefore shows that the rest of the file was not touched either.
  std::vector<uint8_t> expect = rsc_fixture_bytes([&] {
    RscFixture f = fx;
    f.trees[0].objects[1].flags = SELECTABLE;
    return f;
  }());
  EXPECT_TRUE(out == expect) << "INDIRECT was written back";
}

TEST(RscRead, ObjectsStoredOutOfDepthFirstOrderAreNumberedDepthFirst) {
  RecordingHost host;
  RscFixture fx;
  FxTree in_order;
  in_order.objects = {fx_object(G_BOX), fx_string_object(G_STRING, "a"), fx_string_object(G_STRING, "b")};
  fx_link(in_order, {-1, 0, 0});
  // The root's first child is stored last: rows 0, 2, 1 in depth-first order.
  FxTree reversed;
  reversed.objects = {fx_object(G_BOX), fx_string_object(G_STRING, "second"), fx_string_object(G_STRING, "first")};
  // The root points to row 2 as its first child and to row 1 as its last. Row 2 goes on to row 1,
  // whose next is the parent 0, which is how a row of siblings ends.
  reversed.objects[0].head = 2;
  reversed.objects[0].tail = 1;
  reversed.objects[2].next = 1;
  reversed.objects[1].next = 0;
  fx.trees = {in_order, reversed};
  FxLoaded l;
  fx_load(rsc_fixture_bytes(fx), l);
  ASSERT_EQ(l.ok, 1) << host.log();
  // Number 0 is the root box and has no text, hence the null pointers and the loop that starts at
  // 1. The first tree is the control: its rows already are in depth-first order.
  const char *want[2][3] = {{nullptr, "a", "b"}, {nullptr, "first", "second"}};
  for (int tree = 0; tree < 2; tree++)
    for (int index = 1; index < 3; index++) {
      const OBJ_NODE *n = object(l.doc, tree, index);
      ASSERT_NE(n, nullptr) << "tree " << tree << ", object " << index;
      EXPECT_STREQ(n->spec.free_string, want[tree][index]) << "tree " << tree << ", object " << index;
    }
}

TEST(RscRead, TellsMenusDialogsAndOtherTrees) {
  RecordingHost host;
  RscFixture fx;
  // A menu: root IBOX, bar BOX holding an IBOX of two titles, screen IBOX of two drop-downs.
  FxTree menu;
  menu.objects = {fx_object(G_IBOX),
                  fx_object(G_BOX),
                  fx_object(G_IBOX),
                  fx_string_object(G_TITLE, " Desk "),
                  fx_string_object(G_TITLE, " File "),
                  fx_object(G_IBOX),
                  fx_object(G_BOX),
                  fx_string_object(G_STRING, "  About"),
                  fx_object(G_BOX),
                  fx_string_object(G_STRING, "  Quit")};
  // The parents spell out the tree: the bar 1 holds the box 2 with the titles 3 and 4; the screen
  // 5 holds the drop-downs 6 and 8, each with one line of text.
  fx_link(menu, {-1, 0, 1, 2, 2, 0, 5, 6, 5, 8});
  FxTree plain;
  plain.objects = {fx_object(G_BOX), fx_string_object(G_STRING, "hello")};
  fx_link(plain, {-1, 0});
  FxTree dialog = plain;
  dialog.objects[1] = fx_string_object(G_BUTTON, "OK");
  dialog.objects[1].flags = SELECTABLE | EXIT;
  // The exchanged object came without links, so the tree has to be linked again.
  fx_link(dialog, {-1, 0});
  fx.trees = {menu, plain, dialog};
  FxLoaded l;
  fx_load(rsc_fixture_bytes(fx), l);
  ASSERT_EQ(l.ok, 1) << host.log();
  EXPECT_EQ(entry(l.doc, 0)->kind, ENTRY_MENU);
  EXPECT_EQ(entry(l.doc, 1)->kind, ENTRY_TREE);
  EXPECT_EQ(entry(l.doc, 2)->kind, ENTRY_DIALOG);
  // The number in the name is the place in the tree table and not a count of dialogs: this is the
  // first dialog but the third tree.
  EXPECT_STREQ(entry(l.doc, 2)->name, "TREE003");
}

TEST(RscRead, NamesAMouseFormImageAsCursor) {
  RecordingHost host;
  RscFixture fx;
  FxImage mouse;
  mouse.wb = 2;
  mouse.hl = 37;
  // 2 bytes by 37 lines are 74 bytes or 37 words, the size of a GEM mouse form: five words of
  // settings, then 16 lines each of mask and data. The odd indexes set below are the low bytes of
  // words with the high byte first.
  mouse.data.assign(74, 0);
  mouse.data[1] = 3;  // hot spot x
  mouse.data[3] = 4;  // hot spot y
  mouse.data[5] = 1;  // one plane
  mouse.data[9] = 1;  // background colour
  FxImage other;
  fx.images = {other, mouse};
  FxLoaded l;
  fx_load(rsc_fixture_bytes(fx), l);
  ASSERT_EQ(l.ok, 1) << host.log();
  EXPECT_EQ(entry(l.doc, 0)->kind, ENTRY_IMAGE);
  EXPECT_STREQ(entry(l.doc, 0)->name, "IMAGE001");
  // Size and settings together make the second image a cursor, while the first keeps the kind of a
  // plain image. The number 002 is again the place in the table.
  EXPECT_EQ(entry(l.doc, 1)->kind, ENTRY_MOUSE);
  EXPECT_STREQ(entry(l.doc, 1)->name, "MOUSE002");
}

TEST(RscRead, TextOffsetsFollowTheReadingRules) {
  RecordingHost host;
  for (int order : {FX_MOTOROLA, FX_INTEL}) {
    RscFixture fx;
    fx.order = order;
    FxTree t;
    t.objects = {fx_object(G_BOX), fx_text_object(G_TEXT, "zero"), fx_text_object(G_TEXT, "minus")};
    fx_link(t, {-1, 0, 0});
    fx.trees.push_back(t);
    FxLayout lay;
    std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
    // The layout gives the file position of each object's TEDINFO. Its first three fields are the
    // offsets of text, template and validation, at 0, 4 and 8, and they are patched after the file
    // was built.
    fx_put32(b, lay.specs[0][1], 0, order);                // te_ptext 0
    fx_put32(b, lay.specs[0][2] + 4, 0xFFFFFFFFu, order);  // te_ptmplt -1
    fx_put32(b, lay.specs[0][2] + 8, 0, order);            // te_pvalid 0
    // The host serves both byte orders, so the questions of the first pass have to go before the
    // second is counted.
    host.clear();
    FxLoaded l;
    fx_load(b, l);
    ASSERT_EQ(l.ok, 1) << host.log();
    EXPECT_STREQ(object(l.doc, 0, 1)->spec.tedinfo->te_ptext, "");
    EXPECT_STREQ(object(l.doc, 0, 2)->spec.tedinfo->te_ptmplt, "");
    // te_ptext 0 is no problem in either order; -1 and 0 for the others only in a
    // reversed file.
    std::vector<std::string> asked = host.calls_of("host_ask_tree_problem");
    if (order == FX_MOTOROLA) {
      EXPECT_TRUE(asked.empty()) << host.log();
    } else {
      // The question does not end the load: unless told otherwise the host answers to go on, so ok
      // stays 1 and the text is empty all the same.
      ASSERT_EQ(asked.size(), 1u) << host.log();
      EXPECT_NE(asked[0].find("te_pvalid out of range"), std::string::npos) << asked[0];
    }
  }
}

TEST(RscRead, BrokenSpecsAskAndGoOnOrStop) {
  struct Case {
    uint8_t type;
    const char *message;
  };
  const Case cases[] = {{G_TEXT, "ob_spec.tedinfo out of range"},    {G_IMAGE, "ob_spec.bitblk out of range"},
                        {G_USERDEF, "ob_spec.userblk out of range"}, {G_STRING, "ob_spec.free_string out of range"},
                        {G_ICON, "ob_spec.iconblk out of range"},    {41, "unknown object type"}};
  for (const Case &c : cases) {
    for (int answer : {1, 0}) {
      RecordingHost host;
      host.answer("host_ask_tree_problem", answer);
      RscFixture fx;
      FxTree t;
      t.objects = {fx_object(G_BOX), fx_object(c.type)};
      // A raw spec is written as it stands. 0x7FFFFF00 is even and far past the end of the file,
      // so the range check has to catch it and not a check for odd offsets.
      t.objects[1].raw_spec = true;
      t.objects[1].value = 0x7FFFFF00;
      fx_link(t, {-1, 0});
      fx.trees.push_back(t);
      FxLoaded l;
      fx_load(rsc_fixture_bytes(fx), l);
      std::vector<std::string> asked = host.calls_of("host_ask_tree_problem");
      ASSERT_EQ(asked.size(), 1u) << c.message << "\n" << host.log();
      EXPECT_NE(asked[0].find(c.message), std::string::npos) << asked[0];
      // The first two arguments are the tree and the object, both counted from 0, so the user is
      // told where the fault lies.
      EXPECT_EQ(asked[0].find("host_ask_tree_problem(0, 1, "), 0u) << asked[0];
      EXPECT_EQ(l.ok, answer) << c.message;
      // With a yes the faulty object stays in its tree, where the numbers of the others depend on
      // it; with a no the whole load has failed and there is nothing to look up.
      if (answer) {
        EXPECT_NE(object(l.doc, 0, 1), nullptr);
      }
    }
  }
}

TEST(RscRead, TablesInsideTheHeaderAreReportedAndSkipped) {
  struct Case {
    size_t word;  // header word of the table offset
    const char *section;
  };
  const Case cases[] = {{9, "Trees"}, {5, "Strings"}, {8, "Images"}};
  for (const Case &c : cases) {
    RecordingHost host;
    FxLayout lay;
    RscFixture fx = sample(FX_MOTOROLA);
    std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
    // Header words are two bytes, so word 9 lies at byte 18. The value 10 points back into the
    // 36-byte header, where no table can be; the loader leaves the section out and reads the
    // others.
    fx_put16(b, 2 * c.word, 10, FX_MOTOROLA);
    FxLoaded l;
    fx_load(b, l);
    EXPECT_EQ(l.ok, 1) << c.section << "\n" << host.log();
    std::vector<std::string> msgs = host.calls_of("host_msg_read_errors");
    ASSERT_EQ(msgs.size(), 1u) << host.log();
    EXPECT_NE(msgs[0].find(c.section), std::string::npos) << msgs[0];
  }
}

TEST(RscRead, BadTableOffsetsEndTheLoad) {
  for (const char *section : {"Trees", "Strings", "Images"}) {
    for (int order : {FX_MOTOROLA, FX_INTEL}) {
      RecordingHost host;
      FxLayout lay;
      std::vector<uint8_t> b = rsc_fixture_bytes(sample(order), &lay);
      uint32_t table = std::string(section) == "Trees"     ? lay.trindex
                       : std::string(section) == "Strings" ? lay.frstr
                                                           : lay.frimg;
      // An odd offset in the Intel file, one past the file in the Motorola one.
      uint32_t bad = order == FX_INTEL ? fx_get32(b, table, order) + 1 : lay.file_size + 8;
      // An odd offset is no fault for a text, so the strings need one past the end of the file in
      // both orders.
      if (std::string(section) == "Strings") bad = lay.file_size + 8;
      fx_put32(b, table, bad, order);
      FxLoaded l;
      fx_load(b, l);
      EXPECT_EQ(l.ok, 0) << section << " " << order;
      std::string log = host.log();
      // The section may stand in the log in quotes or as the last argument, and some faults are
      // reported under the general name Data, so each of the three forms counts.
      bool reported = log.find("\"" + std::string(section) + "\"") != std::string::npos ||
                      log.find(", " + std::string(section) + ")") != std::string::npos ||
                      log.find(", Data)") != std::string::npos;
      EXPECT_TRUE(reported) << section << " " << order << "\n" << log;
    }
  }
}

TEST(RscRead, BlockAfterTheHeaderIsKeptForTheRewrite) {
  RecordingHost host;
  RscFixture fx = sample(FX_MOTOROLA);
  fx.rsm_block = true;
  std::vector<uint8_t> bytes = rsc_fixture_bytes(fx);
  FxLoaded l;
  fx_load(bytes, l);
  ASSERT_EQ(l.ok, 1) << host.log();
  EXPECT_EQ(l.doc->rsm_block, 1);
  EXPECT_EQ(l.doc->long_header, 1) << "the writer must write the block again";
  // The document counts as changed straight after the load, though nobody has edited it.
  EXPECT_EQ(l.doc->modified, 1);
  std::vector<uint8_t> out = fx_image(l.doc);
  EXPECT_TRUE(out == bytes) << "the rewrite differs from the file with the block";

  // A multilayer file asks, and a "no" ends the load.
  fx.rsm_layers = 4;
  fx.rsm_count = 2;
  host.answer("host_ask_rsm_multilayer", 0);
  FxLoaded m;
  fx_load(rsc_fixture_bytes(fx), m);
  EXPECT_EQ(m.ok, 0);
  EXPECT_EQ(host.count("host_ask_rsm_multilayer"), 1);
}

TEST(RscRead, CrcStringIsCheckedAndRemoved) {
  // One tree of one G_BOX and the CRC string: 0x5555 + 11 for the tree, 19 + 37 * 21 for the box.
  for (const char *crc : {"587C", "0000"}) {
    RecordingHost host;
    RscFixture fx;
    FxTree t;
    t.objects.push_back(fx_object(G_BOX));
    fx.trees.push_back(t);
    // The sum is 21845 + 11 + 19 + 777 = 22652, which is 0x587C, so the first text is right and
    // "0000" is wrong. A wrong CRC brings one message and does not stop the load.
    fx.strings = {std::string("& RSM-crc >") + crc + "< crc-MSR $"};
    FxLoaded l;
    fx_load(rsc_fixture_bytes(fx), l);
    ASSERT_EQ(l.ok, 1) << host.log();
    EXPECT_EQ(l.doc->layout.embed_rsm_crc, 1);
    EXPECT_EQ(l.doc->entry_count, 1) << "the CRC string is no entry of the document";
    EXPECT_EQ(host.count("host_msg_string_crc"), std::string(crc) == "0000" ? 1 : 0) << crc;
    // The rewrite carries the string again, with the right CRC.
    std::vector<uint8_t> out = fx_image(l.doc);
    // The image is made from iterators, because it holds 0 bytes that would end a C string long
    // before the searched text.
    std::string image(out.begin(), out.end());
    // Both passes expect 587C, so the writer must work the CRC out again and not copy the text it
    // read.
    EXPECT_NE(image.find("& RSM-crc >587C< crc-MSR $"), std::string::npos);
  }
}

RscFixture cicon_sample(int order) {
  RscFixture fx;
  fx.order = order;
  FxTree t;
  t.objects.push_back(fx_object(G_BOX, 0, 0, 20, 5));
  for (int k = 0; k < 2; k++) {
    FxObject c = fx_object(G_CICON, 1 + 5 * k, 1, 32 << 8, 2 << 8);
    // 32 pixels are 4 bytes per line, so 2 lines make 8 bytes per plane. That gives 8 bytes for
    // mono data and mask, 32 for the four planes of r4, and 8 for the single plane of r1. A colour
    // mask is always one plane.
    c.cicon.mono.wicon = 32;
    c.cicon.mono.hicon = 2;
    c.cicon.mono.wtext = 72;
    c.cicon.mono.data = {1, 2, 3, 4, 5, 6, 7, 8};
    c.cicon.mono.mask = {9, 10, 11, 12, 13, 14, 15, 16};
    // The texts have 12 and 13 characters, to cover both sides of that length; each is expected
    // back whole.
    c.cicon.mono.text = k == 0 ? "TWELVE CHARS" : "thirteen char";
    FxCiconRes r4;
    r4.planes = 4;
    // The fill byte differs between the icons, 0x40 and 0x41, so data that ends up with the wrong
    // icon is noticed.
    r4.col_data.assign(32, static_cast<uint8_t>(0x40 + k));
    r4.col_mask.assign(8, 0xEE);
    FxCiconRes r1;
    r1.planes = 1;
    // Only this resolution has pictures for the selected state, so a reader has to cope with both
    // shapes in one chain.
    r1.selected = true;
    r1.col_data.assign(8, 0x11);
    r1.col_mask.assign(8, 0x22);
    r1.sel_data.assign(8, 0x33);
    r1.sel_mask.assign(8, 0x44);
    c.cicon.res = {r4, r1};
    t.objects.push_back(c);
  }
  fx_link(t, {-1, 0, 0});
  fx.trees.push_back(t);
  fx.palette.resize(1024);
  // The words rise in steps of 3 from 1, so a shifted or unswapped palette cannot look right: word
  // 1 is 4.
  for (size_t i = 0; i < fx.palette.size(); i++) fx.palette[i] = static_cast<uint16_t>(i * 3 + 1);
  // The slot after the palette holds four bytes of no known meaning, which the program must carry
  // through to the rewrite.
  fx.extra_slots = {{0xDE, 0xAD, 0xBE, 0xEF}};
  return fx;
}

TEST(RscRead, ColourIconsPaletteAndKeptSlotsInBothOrders) {
  RecordingHost host;
  std::string dumps[2];
  for (int order : {FX_MOTOROLA, FX_INTEL}) {
    std::vector<uint8_t> bytes = rsc_fixture_bytes(cicon_sample(order));
    FxLoaded l;
    fx_load(bytes, l);
    ASSERT_EQ(l.ok, 1) << host.log();
    EXPECT_FALSE(host.called("host_ask_cicon_problem")) << host.log();
    ASSERT_EQ(l.doc->n_cicons, 2);
    const CICONBLK *cb = object(l.doc, 0, 1)->spec.ciconblk;
    EXPECT_STREQ(cb->monoblk.ib_ptext, "TWELVE CHARS");
    EXPECT_STREQ(object(l.doc, 0, 2)->spec.ciconblk->monoblk.ib_ptext, "thirteen char");
    ASSERT_NE(cb->mainlist, nullptr);
    EXPECT_EQ(cb->mainlist->num_planes, 4);
    EXPECT_EQ(cb->mainlist->col_data[0], 0x40);
    // Without a selected picture the pointer has to be null and not point to an empty block.
    EXPECT_EQ(cb->mainlist->sel_data, nullptr);
    ASSERT_NE(cb->mainlist->next_res, nullptr);
    EXPECT_EQ(cb->mainlist->next_res->sel_mask[0], 0x44);
    EXPECT_EQ(cb->monoblk.ib_pdata[0], 1);
    EXPECT_EQ(cb->monoblk.ib_pmask[0], 9);
    ASSERT_TRUE(doc_has_palette(l.doc));
    uint16_t word;
    // Byte 2 of slot 2 is word 1 of the palette, 1 * 3 + 1 = 4; left unswapped, the Motorola file
    // would give 0x0400 or 1024. The bytes are copied out because the slot is a byte block.
    std::memcpy(&word, reinterpret_cast<const void *>(l.doc->ext_slots[2].data + 2), 2);
    EXPECT_EQ(word, 4) << "palette words are held in host order";
    // The count is asserted first, as the next two checks index slots 3 and 4: the unknown four
    // bytes and an empty slot after them.
    ASSERT_GE(l.doc->ext_slot_count, 5);
    EXPECT_EQ(l.doc->ext_slots[3].length, 4u);
    EXPECT_EQ(l.doc->ext_slots[4].length, 0u);
    std::vector<uint8_t> out = fx_image(l.doc);
    ASSERT_EQ(out.size(), bytes.size());
    for (size_t k = 0; k < out.size(); k++) ASSERT_EQ(out[k], bytes[k]) << "order " << order << " byte " << k;
    l.doc->swapped = 0;
    // The order serves as the index, so the two constants have to be 0 and 1.
    dumps[order] = rsc_dump(l.doc);
  }
  EXPECT_EQ(dumps[0], dumps[1]) << rsc_dump_diff(dumps[0], dumps[1]);
}

TEST(RscRead, ExtensionArrayProblemsAsk) {
  struct Case {
    const char *what;
    const char *question;
  };
  const Case cases[] = {{"stored size", "host_ask_cicon_problem"},
                        {"table", "host_ask_cicon_problem"},
                        {"unknown slot", "host_ask_unknown_data"}};
  for (const Case &c : cases) {
    for (int answer : {1, 0}) {
      RecordingHost host;
      FxLayout lay;
      RscFixture fx = cicon_sample(FX_MOTOROLA);
      std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
      std::string what = c.what;
      // The array starts with the stored size of the file, which is set 2 too high here.
      if (what == "stored size") fx_put32(b, lay.ext_array, lay.file_size + 2, FX_MOTOROLA);
      if (what == "table") fx_put32(b, lay.cicon_table, 7, FX_MOTOROLA);
      if (what == "unknown slot") {
      }  // the extra slot is data this program does not know
      host.answer(c.question, answer);
      FxLoaded l;
      fx_load(b, l);
      EXPECT_EQ(host.count(c.question), 1) << c.what << "\n" << host.log();
      // Each problem is asked about once and the answer is the outcome: a yes loads the rest, a no
      // ends the load.
      EXPECT_EQ(l.ok, answer) << c.what;
      if (answer && what == "table") {
        EXPECT_EQ(l.doc->n_cicons, 0) << "without the table the icons become boxes";
      }
    }
  }
}

TEST(RscRead, AnnouncedColourIconsThatAreMissingAreReported) {
  RecordingHost host;
  RscFixture fx = sample(FX_MOTOROLA);
  fx.extension = true;
  // Version bit 2 announces the extension array, but the sample holds no colour icon. That is
  // worth a message and no reason to refuse the file.
  fx.version = 4;
  FxLoaded l;
  fx_load(rsc_fixture_bytes(fx), l);
  ASSERT_EQ(l.ok, 1) << host.log();
  EXPECT_EQ(host.count("host_msg_no_cicons"), 1) << host.log();
}

TEST(RscRead, LongHeaderWithoutBit2FindsColourIcons) {
  RecordingHost host;
  RscFixture fx = cicon_sample(FX_INTEL);
  fx.header = 72;
  FxLayout lay;
  std::vector<uint8_t> b = rsc_fixture_bytes(fx, &lay);
  // Version 3 has the two bits of the 32-bit header but not bit 2. The icons must be found through
  // the extension array even though the version does not announce it.
  fx_put16(b, 0, 3, FX_INTEL);
  FxLoaded l;
  fx_load(b, l);
  ASSERT_EQ(l.ok, 1) << host.log();
  EXPECT_EQ(l.doc->n_cicons, 2);
}

// The definition-file table with fake readers in its rows.
struct RowSwap {
  int row;
  RSC_DEF_READER previous;
  RowSwap(int r, RSC_DEF_READER reader) : row(r), previous(rsc_def_readers[r].reader) {
    rsc_def_readers[r].reader = reader;
  }
  ~RowSwap() { rsc_def_readers[row].reader = previous; }
};

// Reports a found file and gives the first entry a lower-case name, which the name rules would
// change. It needs a document with at least one entry.
int fake_hrd(RSC_DOC *doc, const char *, int *found) {
  *found = 1;
  std::strcpy(doc->ring.next->name, "dialog1");
  return 1;
}
// Reports a found file and changes nothing, so what a test sees afterwards comes from the loader
// alone.
int fake_vnf(RSC_DOC *, const char *, int *found) {
  *found = 1;
  return 1;
}

TEST(RscRead, WithoutANameFileFontsAreResetAndHrdNamesQuestioned) {
  // Only row 2 is replaced. The fixture has no name file beside it, so the reader of row 0 finds
  // nothing and the scan goes on to this one.
  RowSwap hrd(2, fake_hrd);
  RecordingHost host;
  RscFixture fx = sample(FX_MOTOROLA);
  fx.trees[0].objects[1].ted.fontid = 7;
  fx.trees[0].objects[1].ted.fontsize = 12;
  host.answer("host_ask_name_rules", 1);
  FxLoaded l;
  fx_load(rsc_fixture_bytes(fx), l, OUT_VNF | OUT_HRD);
  ASSERT_EQ(l.ok, 1) << host.log();
  const TEDINFO *te = object(l.doc, 0, 1)->spec.tedinfo;
  // Font number and size have a meaning only together with a name file. None was found, so the
  // stored 7 and 12 are cleared.
  EXPECT_EQ(te->te_fontid, 0);
  EXPECT_EQ(te->te_fontsize, 0);
  EXPECT_EQ(host.count("host_ask_name_rules"), 1) << host.log();
  EXPECT_STREQ(entry(l.doc, 0)->name, "DIALOG1") << "the name rules were applied";
  EXPECT_TRUE(l.doc->out_flags & OUT_HRD);
}

TEST(RscRead, ANameFileKeepsFontsAndAsksNothing) {
  // Row 0 comes before row 2 in the scan, so this reader is asked first and its success keeps
  // fake_hrd from running.
  RowSwap vnf(0, fake_vnf);
  RowSwap hrd(2, fake_hrd);
  RecordingHost host;
  RscFixture fx = sample(FX_MOTOROLA);
  fx.trees[0].objects[1].ted.fontid = 7;
  FxLoaded l;
  fx_load(rsc_fixture_bytes(fx), l, OUT_VNF | OUT_HRD);
  ASSERT_EQ(l.ok, 1) << host.log();
  EXPECT_EQ(object(l.doc, 0, 1)->spec.tedinfo->te_fontid, 7);
  EXPECT_FALSE(host.called("host_ask_name_rules"));
  // fake_hrd would have left "dialog1" here.
  EXPECT_STREQ(entry(l.doc, 0)->name, "TREE001") << "the scan ends at the name file";
}

// Definition files beside the resource, read by the loader's own readers: a file that is
// not of the format its extension says is reported, and the next reader of the table names
// the resource.
namespace def_files {

std::vector<uint8_t> text(const std::string &t) { return std::vector<uint8_t>(t.begin(), t.end()); }

// An HRD file naming the dialog MAIN and its object 3 OK.
std::vector<uint8_t> good_hrd() {
  std::vector<uint8_t> b = {0, 1, 0, 0, 0, 0, 0, 0};
  for (uint8_t c : std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 'M', 'A', 'I', 'N', 0}) b.push_back(c);
  for (uint8_t c : std::vector<uint8_t>{5, 0, 0, 0, 0, 3, 'O', 'K', 0}) b.push_back(c);
  for (uint8_t c : std::vector<uint8_t>{6, 0, 0, 0, 0, 0, 0}) b.push_back(c);
  return b;
}

// A DFN file naming the dialog DFNMAIN and its object 3 DFNOK.
std::vector<uint8_t> good_dfn() {
  // The names differ from those in the HRD file, so the cases can tell which of the files named
  // the resource.
  std::vector<uint8_t> b = {2, 0, 0, 0, 3, 0,   'D', 'F', 'N', 'M', 'A', 'I', 'N', 0, 0,
                            0, 3, 0, 0, 1, 'D', 'F', 'N', 'O', 'K', 0,   0,   0,   0, 0};
  return b;
}

struct Case {
  const char *what;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;  // extension, content
  const char *tree_name;
  const char *object_name;
  // The bit that out_flags must hold for the reader that succeeded, or 0 when none did.
  uint32_t read_bit;
  std::vector<std::string> reported;  // extensions of the files reported as not of their format
};

}  // namespace def_files

TEST(RscRead, DefinitionFileNotOfItsFormatIsReportedAndTheNextOneRead) {
  using namespace def_files;
  const std::vector<uint8_t> rsm_own =
      text("VorozivoRerira v3.65 (VARN 2.14)\r\n#T 0@2@RSMMAIN@@9@@\r\n#O 3@26@RSMOK@@\r\n");
  const std::vector<uint8_t> rsm_real = text("ResourceMaster v3.65   \r\n#T 0@2@RSMMAIN@@9@@\r\n#O 3@26@RSMOK@@\r\n");
  // clang-format off
    const Case cases[] = {
        {"a broken RSM file beside a good HRD file", {{"rsm", text("no banner\r\n#T 0@2@X@@\r\n")}, {"hrd", good_hrd()}},
         "MAIN", "OK", OUT_HRD, {"rsm"}},
        {"an RSM file of other bytes beside a good DFN file", {{"rsm", {0x00, 0x01, 0xFF}}, {"dfn", good_dfn()}},
         "DFNMAIN", "DFNOK", OUT_DFN, {"rsm"}},
        {"an HRD file of version 2 beside a good DFN file", {{"hrd", {0, 2, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0}}, {"dfn", good_dfn()}},
         "DFNMAIN", "DFNOK", OUT_DFN, {"hrd"}},
        {"a VNF file without its magic beside a good HRD file", {{"vnf", text("VNF?1234567890")}, {"hrd", good_hrd()}},
         "MAIN", "OK", OUT_HRD, {"vnf"}},
        {"an RSM file in this program's form beside an HRD file", {{"rsm", rsm_own}, {"hrd", good_hrd()}},
         "RSMMAIN", "RSMOK", OUT_RSM, {}},
        {"an RSM file as found beside real resources beside an HRD file", {{"rsm", rsm_real}, {"hrd", good_hrd()}},
         "RSMMAIN", "RSMOK", OUT_RSM, {}},
        {"nothing but broken files", {{"rsm", text("\r\n")}, {"hrd", {0, 1}}, {"dfn", {1, 2, 3}}},
         "TREE001", "", 0, {"rsm", "hrd", "dfn"}},
    };
  // clang-format on
  for (const Case &c : cases) {
    RecordingHost host;
    host.answer("host_ask_name_rules", 0);
    TempDir dir("varn-deffiles-");
    // The files get the base name of the resource, res, and differ only in the extension, which is
    // how the loader finds them.
    for (const auto &[ext, bytes] : c.files) fx_write_file(dir.at("res." + ext), bytes);
    std::string path = dir.at("res.rsc");
    fx_write_file(path, rsc_fixture_bytes(sample(FX_MOTOROLA)));
    RSC_DOC *doc = doc_new(path.c_str(), "fixture");
    // A broken definition file never fails the load: even with nothing but broken ones the result
    // is 1 and the made-up names such as TREE001 remain.
    ASSERT_EQ(rsc_load(doc, path.c_str(), 0xF0FFFFFF), 1) << c.what << "\n" << host.log();
    EXPECT_STREQ(entry(doc, 0)->name, c.tree_name) << c.what;
    EXPECT_STREQ(object(doc, 0, 3)->name, c.object_name) << c.what;
    if (c.read_bit) {
      EXPECT_TRUE(doc->out_flags & c.read_bit) << c.what;
    }
    std::vector<std::string> reported;
    for (const std::string &call : host.calls_of("host_msg_bad_definition_file"))
      reported.push_back(call.substr(call.rfind('.') + 1, 3));
    // The vectors are compared in order, which also fixes the order of the readers: rsm, hrd, dfn
    // in the last case. A file after the successful one is neither read nor reported.
    EXPECT_EQ(reported, c.reported) << c.what << "\n" << host.log();
    doc_free(doc, 1);
  }
}

TEST(RscRead, FlagsWithoutNameFilesBecomeTheDocumentsFlags) {
  RecordingHost host;
  FxLoaded l;
  fx_load(rsc_fixture_bytes(sample(FX_MOTOROLA)), l, 0x00000003);
  ASSERT_EQ(l.ok, 1);
  // No reader found a file, so the flags handed to the loader pass into the document unchanged.
  EXPECT_EQ(l.doc->out_flags, 0x00000003u);
}

TEST(RscRead, SmallHelpers) {
  EXPECT_STREQ(rsc_base_name("DESKTOP.RSC"), "DESKTOP");
  EXPECT_STREQ(rsc_base_name("name.rsx"), "name");
  EXPECT_STREQ(rsc_base_name("name.rsm"), "name.rsm");
  // The extension goes first, then the name is cut to 32 characters, which ends it in the middle
  // of "than".
  EXPECT_STREQ(rsc_base_name("a_very_long_file_name_of_more_than_32.rsc"), "a_very_long_file_name_of_more_th");
  std::string p = fx_temp_path("exists.rsc");
  // The path is only a name so far; the file appears with the write below.
  EXPECT_EQ(file_exists(p.c_str()), 0);
  fx_write_file(p, {1, 2, 3});
  EXPECT_EQ(file_exists(p.c_str()), 1);
  RecordingHost host;
  // The stub looks only for the file and shows progress; it gets no document here and must not
  // touch one.
  EXPECT_EQ(def_import_stub(nullptr, p.c_str()), 1);
  EXPECT_TRUE(host.called("host_progress_file"));
  EXPECT_TRUE(host.called("host_progress_close"));
  // Removed for the check that follows, and also because a file left behind would break the first
  // check of the next run.
  std::remove(p.c_str());
  EXPECT_EQ(def_import_stub(nullptr, p.c_str()), 0);
}

}  // namespace
