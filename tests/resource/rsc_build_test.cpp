// The RSC image builder: section layout, header form and version, string fields, character
// units, byte order of the image, the palette slot and the save through the safe-write layer.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "common/rsc_dump.h"
#include "common/rsc_fixture.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"
#include "resource/tree.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Most tests turn a small fixture into file bytes, load those into a document, build an image from
// it and compare fields at fixed byte offsets. Others create the document directly, ask only for
// the computed sizes, or hand a raw block to the swap routines. A RecordingHost stands in for the
// user: it answers the builder's questions and records the calls, so a test can check both the
// result and what was asked. Building also changes the document (its header form, palette and
// extension slots), so the order of builds and edits within a test matters.
OBJ_NODE *first_object(const RSC_DOC *doc) {
  // The entries form a circular list whose head is the ring member itself, so the walk ends on
  // coming back to that address and an empty document gives no iteration.
  for (const RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (e->kind <= ENTRY_DIALOG) return e->data.tree;
  return nullptr;
}

// The smallest document with a tree. Tests that append objects to it have to call fx_link
// afterwards with one parent index per object, -1 for the root, because nothing here links them.
RscFixture one_box() {
  RscFixture fx;
  fx.order = FX_INTEL;
  FxTree t;
  t.objects.push_back(fx_object(G_BOX, 0, 0, 10, 4));
  fx.trees.push_back(t);
  return fx;
}

TEST(RscBuild, OneBoxDialogLayout) {
  RecordingHost host;
  FxLoaded l;
  fx_load(rsc_fixture_bytes(one_box()), l);
  ASSERT_EQ(l.ok, 1) << host.log();
  std::vector<uint8_t> b = fx_image(l.doc);
  // The 64 bytes are a 36-byte header, one 24-byte object at 36 and one 4-byte tree-index entry at
  // 60, with no padding between them.
  ASSERT_EQ(b.size(), 64u);
  EXPECT_EQ(fx_get16(b, 0, FX_INTEL), 0) << "version";
  EXPECT_EQ(fx_get16(b, 2, FX_INTEL), 36) << "rsh_object";
  EXPECT_EQ(fx_get16(b, 18, FX_INTEL), 60) << "rsh_trindex";
  EXPECT_EQ(fx_get16(b, 34, FX_INTEL), 64) << "rsh_rssize";
  EXPECT_EQ(fx_get32(b, 60, FX_INTEL), 36u) << "tree offset";
  // The flags word is at byte 8 of the object record. The root is also the last object of its tree
  // here, so it must carry LASTOB itself.
  EXPECT_EQ(fx_get16(b, 36 + 8, FX_INTEL) & LASTOB, LASTOB);
}

// The document gets its own heap copy of the text, and the caller releases everything with
// doc_free. The string takes length + 1 bytes for its terminator, rounded up to an even number.
RSC_DOC *doc_with_string(size_t length) {
  RSC_DOC *doc = doc_new("big", "big");
  std::string text(length, 'x');
  doc_add_entry(doc, ENTRY_STRING, "S", str_dup(text.c_str()), 1, 0);
  doc->out_flags |= OUT_RSC;
  return doc;
}

// The total is always counted with the 72-byte header, even when the short one is written. For
// length 65,493 that is 72 + 65,494 + 4 = 65,570; the 36-byte header then gives 65,534, which
// still fits 16 bits. Two bytes more would give 65,536 and overflow the field, so the long form
// begins at 65,572.
TEST(RscBuild, HeaderFormFollowsTheTotalWithItsSixteenBitLimit) {
  struct Case {
    size_t length;  // one free string: total = 72 + even(length + 1) + 4
    int rsm_block;
    int long_form;
    uint16_t version;
  };
  // clang-format off
    const Case cases[] = {
        {65493, 0, 0, 0},  // total 65,570: rssize 65,534 in the 36-byte header
        {65495, 0, 1, 3},  // total 65,572: the 72-byte header
        {65469, 1, 0, 0},  // 65,570 with the 24-byte block counted in
        {65471, 1, 1, 3},  // 65,572 with the block
    };
  // clang-format on
  for (const Case &c : cases) {
    RecordingHost host;
    RSC_DOC *doc = doc_with_string(c.length);
    doc->long_header = c.rsm_block;
    RSC_IMAGE *img = rsc_image_make(doc);
    ASSERT_NE(img, nullptr) << c.length;
    EXPECT_EQ(img->long_form, c.long_form) << c.length;
    // The user is asked exactly once when the long form is needed and not at all otherwise.
    EXPECT_EQ(host.count("host_ask_over_64k"), c.long_form) << c.length;
    // The build records the chosen form in the document, which later builds then start from.
    EXPECT_EQ(doc->ext_header, c.long_form);
    // The image does not have to begin at the start of its block, so header offsets count from
    // block + start.
    RSC_BYTES b = rsc_bytes(img->block + img->start, img->length, RSC_ORDER_INTEL);
    // Only the two low bits of the version word are compared; other bits may be set without
    // failing the test.
    EXPECT_EQ(rsc_get_u16(&b, 0) & 3, c.version) << c.length;
    if (!c.long_form) {
      EXPECT_EQ(rsc_get_u16(&b, 34), 65534) << "rssize fits its 16-bit field";
      EXPECT_EQ(img->length, 65534u);
    }
    rsc_image_free(img);

    // What was written loads again.
    if (c.long_form) {
      // This second build finds ext_header already set by the first, so it takes the long form
      // without a new question.
      std::vector<uint8_t> bytes = fx_image(doc);
      FxLoaded l;
      fx_load(bytes, l);
      EXPECT_EQ(l.ok, 1) << c.length << "\n" << host.log();
      EXPECT_EQ(l.doc->rsm_block, c.rsm_block);
    }
    doc_free(doc, 1);
  }
}

// With 70,000 characters the string alone is past the 16-bit limit, so the question is certain to
// come. A refusal must leave ext_header at 0, or the next build would use the long form without
// having been allowed to.
TEST(RscBuild, DeclinedSizeQuestionBuildsNothing) {
  RecordingHost host;
  RSC_DOC *doc = doc_with_string(70000);
  host.answer("host_ask_over_64k", 0);
  EXPECT_EQ(rsc_image_make(doc), nullptr);
  EXPECT_EQ(doc->ext_header, 0);
  // A document in the extended form is not asked again.
  doc->ext_header = 1;
  // The first build's question is still in the record and would make the check below fail.
  host.clear();
  RSC_IMAGE *img = rsc_image_make(doc);
  EXPECT_NE(img, nullptr);
  EXPECT_FALSE(host.called("host_ask_over_64k"));
  rsc_image_free(img);
  doc_free(doc, 1);
}

TEST(RscBuild, TextFieldsTakeTheirStoredLength) {
  RecordingHost host;
  RscFixture fx = one_box();
  FxObject t = fx_text_object(G_TEXT, "abc");
  // The field is longer than its text: "abc" needs 4 bytes with its terminator, but 10 are to be
  // reserved so that the text can grow to the declared length.
  t.ted.txtlen = 10;
  fx.trees[0].objects.push_back(t);
  fx_link(fx.trees[0], {-1, 0});
  FxLoaded l;
  fx_load(rsc_fixture_bytes(fx), l);
  ASSERT_EQ(l.ok, 1) << host.log();
  RSHDR32 h{};
  RSC_SIZES s;
  ASSERT_EQ(doc_compute_sizes(l.doc, &h, &s, 1), 1);
  EXPECT_EQ(s.string_bytes, 10 + 1 + 1) << "text field 10, empty template and validation";
  // Image data starts directly behind the strings, so the distance between the two offsets must
  // equal the 12 string bytes.
  EXPECT_EQ(h.rsh_imdata - h.rsh_string, 12u);
}

TEST(RscBuild, ImagesUpTo127PixelsAreStoredAsPixels) {
  RecordingHost host;
  RscFixture fx = one_box();
  FxObject img = fx_object(G_IMAGE, 1, 1, 40 << 8, 200);
  img.image.wb = 6;
  img.image.hl = 3;
  fx.trees[0].objects.push_back(img);
  fx_link(fx.trees[0], {-1, 0});
  FxLoaded l;
  fx_load(rsc_fixture_bytes(fx), l);
  ASSERT_EQ(l.ok, 1) << host.log();
  std::vector<uint8_t> b = fx_image(l.doc);
  RSC_BYTES v = rsc_bytes(b.data(), b.size(), RSC_ORDER_INTEL);
  uint32_t obj = rsc_get_u16(&v, 2);
  // Object 1 follows the 24-byte root, and its width is at byte 20 of the record. The low byte
  // holds characters and the high byte pixels: 40 pixels are written as 0x2800, although they
  // would also divide into 5 characters of 8.
  EXPECT_EQ(rsc_get_u16(&v, obj + 24 + 20), 40 * 256) << "width 40 pixels, 0 characters";
  EXPECT_EQ(rsc_get_u16(&v, obj + 24 + 22), 200) << "height 200 lines is 12 characters and 8";
}

// A stored value is cell * low byte + signed high byte, so 17 at cell 8 becomes 2 characters and 1
// pixel, 0x0102. The representable range runs from -128 to cell * 255 + 127, which is 2167 at cell
// 8. Values outside it are clamped to the nearer end and the function returns 0. With the pixels
// flag, values up to 127 stay whole pixels, while 128 at cell 16 goes back to 8 characters.
TEST(RscBuild, CharacterUnitsGiveBackWhatTheReaderReads) {
  struct Case {
    int value, cell, pixels;
    uint16_t units;
    int exact;
  };
  // clang-format off
    const Case cases[] = {
        {17, 8, 0, 0x0102, 1},    {-10, 8, 0, 0xF600, 1},   {-128, 8, 0, 0x8000, 1},
        {-129, 8, 0, 0x8000, 0},  {2040, 8, 0, 0x00FF, 1},  {2167, 8, 0, 0x7FFF, 1},
        {2168, 8, 0, 0x7FFF, 0},  {40, 8, 1, 0x2800, 1},    {127, 16, 1, 0x7F00, 1},
        {128, 16, 1, 0x0008, 1},  {-5, 16, 1, 0xFB00, 1},   {33, 16, 0, 0x0102, 1},
    };
  // clang-format on
  for (const Case &c : cases) {
    uint16_t u = 0;
    EXPECT_EQ(rsc_char_units(c.value, c.cell, c.pixels, &u), c.exact) << c.value;
    EXPECT_EQ(u, c.units) << c.value << " at cell " << c.cell;
    if (c.exact) {
      // The high byte has to be read as signed: 0xF600 is -10 pixels, and an unsigned reading
      // would give 246.
      int back = c.cell * (u & 0xFF) + static_cast<int8_t>(u >> 8);
      EXPECT_EQ(back, c.value);
    }
  }
}

TEST(RscBuild, CoordinatesOutOfRangeAreLoggedAndClamped) {
  RecordingHost host;
  FxLoaded l;
  fx_load(rsc_fixture_bytes(one_box()), l);
  ASSERT_EQ(l.ok, 1);
  OBJ_NODE *box = first_object(l.doc);
  // The values are set in the loaded tree because no file could deliver them all: 5000 is beyond
  // the 4207 that a 16-pixel cell can express.
  box->ob_x = -10;
  box->ob_y = 5000;
  // The range error is looked for on standard output, not among the host's recorded calls, so the
  // capture must surround the build alone.
  testing::internal::CaptureStdout();
  std::vector<uint8_t> b = fx_image(l.doc);
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_FALSE(b.empty()) << "the save goes on";
  EXPECT_NE(out.find("ERROR"), std::string::npos) << out;
  EXPECT_NE(out.find("TREE001, object 0: y 5000"), std::string::npos) << out;
  EXPECT_EQ(out.find(" x "), std::string::npos) << "x = -10 can be stored: " << out;
  FxLoaded again;
  fx_load(b, again);
  ASSERT_EQ(again.ok, 1);
  EXPECT_EQ(first_object(again.doc)->ob_x, -10);
  // The clamped y is the largest storable one, 255 characters of 16 pixels plus 127 pixels, 4207.
  EXPECT_EQ(first_object(again.doc)->ob_y, 16 * 255 + 127);
}

// The fixture mixes records with offsets, 16-bit fields, bitmap data and plain strings, so that a
// field swapped twice or left out in one order shows up as a difference.
TEST(RscBuild, HostImageIsTheSameInBothByteOrders) {
  RecordingHost host;
  RscFixture fx = one_box();
  FxObject icon = fx_object(G_ICON, 1, 1, 16 << 8, 2 << 8);
  icon.icon.hicon = 2;
  icon.icon.data = {1, 2, 3, 4};
  icon.icon.mask = {5, 6, 7, 8};
  fx.trees[0].objects.push_back(icon);
  fx.trees[0].objects.push_back(fx_text_object(G_FTEXT, "ab", "__", "9"));
  FxObject user = fx_object(G_USERDEF);
  user.value = 77;
  fx.trees[0].objects.push_back(user);
  fx_link(fx.trees[0], {-1, 0, 0, 0});
  FxImage img;
  img.data = {0xAB, 0xCD};
  fx.images.push_back(img);
  fx.strings.push_back("s");
  FxLoaded l;
  fx_load(rsc_fixture_bytes(fx), l);
  ASSERT_EQ(l.ok, 1) << host.log();
  std::vector<uint8_t> host_images[2];
  for (int swapped : {0, 1}) {
    // Only the order flag changes between the two passes; the document's contents stay the same,
    // so any difference comes from the conversion.
    l.doc->swapped = swapped;
    RSC_IMAGE *image = rsc_image_make(l.doc);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->order, swapped ? RSC_ORDER_MOTOROLA : RSC_ORDER_INTEL);
    ASSERT_EQ(rsc_image_to_host(image), 1);
    // The whole block is compared, including whatever precedes the image's start.
    host_images[swapped].assign(image->block, image->block + image->size);
    rsc_image_free(image);
  }
  EXPECT_TRUE(host_images[0] == host_images[1]) << "the image in host order depends on the file order";
}

TEST(RscBuild, PaletteNeedsColourIcons) {
  RecordingHost host;
  FxLoaded l;
  fx_load(rsc_fixture_bytes(one_box()), l);
  ASSERT_EQ(l.ok, 1);
  uint8_t rgb[768] = {};
  int16_t index[256] = {};
  ASSERT_EQ(doc_set_palette(l.doc, rgb, index), 1);
  std::vector<uint8_t> b = fx_image(l.doc);
  EXPECT_EQ(b.size(), 64u) << "no extension array without colour icons";
  // The build removes the palette from the document too, so memory and file agree after the save.
  EXPECT_FALSE(doc_has_palette(l.doc)) << "the palette is dropped";
}

TEST(RscBuild, PaletteGivenAfterASaveIsWritten) {
  RecordingHost host;
  RscFixture fx;
  fx.order = FX_MOTOROLA;
  FxTree t;
  t.objects.push_back(fx_object(G_BOX));
  FxObject c = fx_object(G_CICON, 0, 0, 16 << 8, 1 << 8);
  c.cicon.mono.hicon = 1;
  FxCiconRes r;
  r.planes = 4;
  c.cicon.res.push_back(r);
  t.objects.push_back(c);
  fx_link(t, {-1, 0});
  fx.trees.push_back(t);
  FxLoaded l;
  fx_load(rsc_fixture_bytes(fx), l);
  ASSERT_EQ(l.ok, 1) << host.log();
  // This build comes first on purpose: it leaves the document with an extension array whose
  // palette slot is empty, and the palette set later must replace that empty slot.
  ASSERT_FALSE(fx_image(l.doc).empty());
  EXPECT_EQ(l.doc->ext_slot_count, 3) << "a save without palette keeps three slots";
  uint8_t rgb[768];
  // The cast wraps at 256, giving each colour a recognisable triple: colour 0 is 0, 1, 2 and
  // colour 85 is 255, 0, 1.
  for (int i = 0; i < 768; i++) rgb[i] = static_cast<uint8_t>(i);
  int16_t index[256];
  for (int i = 0; i < 256; i++) index[i] = static_cast<int16_t>(i);
  ASSERT_EQ(doc_set_palette(l.doc, rgb, index), 1);
  std::string want = rsc_dump(l.doc);
  std::vector<uint8_t> b = fx_image(l.doc);
  FxLoaded again;
  fx_load(b, again);
  ASSERT_EQ(again.ok, 1) << host.log();
  ASSERT_TRUE(doc_has_palette(again.doc)) << "the palette was lost";
  // Slot 2 holds the palette. Its 2048 bytes are 8 for each of the 256 colours.
  EXPECT_EQ(std::memcmp(reinterpret_cast<const void *>(again.doc->ext_slots[2].data),
                        reinterpret_cast<const void *>(l.doc->ext_slots[2].data), 2048),
            0);
}

TEST(RscBuild, CountsSectionsOfAWholeDocument) {
  RecordingHost host;
  RscFixture fx = one_box();
  fx.trees[0].objects.push_back(fx_text_object(G_BOXTEXT, "x"));
  fx.trees[0].objects.push_back(fx_string_object(G_BUTTON, "OK"));
  fx_link(fx.trees[0], {-1, 0, 0});
  // The second tree is a copy of the first, so each per-tree count below is simply doubled.
  fx.trees.push_back(fx.trees[0]);
  fx.strings = {"[1][a][b]", "c"};
  fx.images.resize(1);
  FxLoaded l;
  fx_load(rsc_fixture_bytes(fx), l);
  ASSERT_EQ(l.ok, 1);
  RSHDR32 h{};
  RSC_SIZES s;
  ASSERT_EQ(doc_compute_sizes(l.doc, &h, &s, 1), 1);
  EXPECT_EQ(h.rsh_nobs, 6u);
  EXPECT_EQ(h.rsh_ntree, 2u);
  EXPECT_EQ(h.rsh_nted, 2u);
  EXPECT_EQ(h.rsh_nstring, 2u);
  EXPECT_EQ(h.rsh_nimages, 1u);
  EXPECT_EQ(h.rsh_nbb, 1u);
  // The string in bracket form is counted as an alert and "c" as a free string, while rsh_nstring
  // covers both.
  EXPECT_EQ(s.n_alerts, 1);
  EXPECT_EQ(s.n_free_strings, 1);
  EXPECT_EQ(s.n_trees, 2);
  // Six objects of 24 bytes, two TEDINFO records of 28 and one BITBLK of 14 make 214.
  EXPECT_EQ(s.struct_bytes, 6 * 24 + 2 * 28 + 14);
  // Each of the two text records has three strings, the two buttons add one each, and the two free
  // strings complete the 10.
  EXPECT_EQ(l.doc->n_strings, 2 * 3 + 2 + 2);
  RSHDR32 one{};
  // A fresh zeroed header receives the counts of one tree alone: half the objects and text records
  // of the whole document.
  EXPECT_EQ(tree_count_sizes(first_object(l.doc), &one, l.doc, &s), 3);
  EXPECT_EQ(one.rsh_nobs, 3u);
  EXPECT_EQ(one.rsh_nted, 1u);
}

TEST(RscBuild, SaveWritesTheImageThroughTheSafeLayer) {
  RecordingHost host;
  FxLoaded l;
  RscFixture fx = one_box();
  fx.order = FX_MOTOROLA;
  std::vector<uint8_t> bytes = rsc_fixture_bytes(fx);
  fx_load(bytes, l);
  ASSERT_EQ(l.ok, 1);
  std::string path = fx_temp_path("saved.rsc");
  ASSERT_EQ(rsc_save(l.doc, path.c_str(), 0), 1) << host.log();
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The saved file equals the fixture byte for byte, so the builder has to keep the fixture's
  // section order and padding as well as its values.
  EXPECT_TRUE(got == bytes);
  EXPECT_EQ(l.doc->checksum, rsc_checksum(bytes.data(), static_cast<long>(bytes.size())));
  std::remove(path.c_str());
}

TEST(RscBuild, SwapChecksOffsetsWhenReading) {
  // An image of one TEDINFO whose text offset lies past the block.
  std::vector<uint8_t> b(100, 0);
  RSHDR32 h{};
  h.rsh_tedinfo = 36;
  h.rsh_nted = 1;
  fx_put32(b, 36, 0xFFFFFFFFu, FX_MOTOROLA);  // -1 becomes 0
  fx_put32(b, 40, 90, FX_MOTOROLA);
  fx_put32(b, 44, 99, FX_MOTOROLA);
  // The call converts the records in place, from Motorola order to the Intel order read back
  // below. The offset 99 passes because it is the last byte inside the 100-byte block.
  EXPECT_EQ(rsc_swap_image(&h, b.data(), b.size(), 1), 1);
  EXPECT_EQ(fx_get32(b, 36, FX_INTEL), 0u);
  EXPECT_EQ(fx_get32(b, 40, FX_INTEL), 90u);
  // All three offsets are written again since the previous call left them swapped.
  fx_put32(b, 36, 100, FX_MOTOROLA);
  fx_put32(b, 40, 90, FX_MOTOROLA);
  fx_put32(b, 44, 99, FX_MOTOROLA);
  EXPECT_EQ(rsc_swap_image(&h, b.data(), b.size(), 1), 0) << "an offset at the size is bad";
  // Records outside the block are refused in both directions.
  h.rsh_nted = 3;
  // Three records of 28 bytes from offset 36 would end at 120, past the block's 100 bytes.
  EXPECT_EQ(rsc_swap_image(&h, b.data(), b.size(), 0), 0);
  RSHDR32 bm{};
  bm.rsh_bitblk = 80;
  bm.rsh_nbb = 1;
  fx_put32(b, 80, 96, FX_INTEL);
  fx_put16(b, 84, 2, FX_INTEL);
  fx_put16(b, 86, 3, FX_INTEL);
  // Two bytes per line times 3 lines from 96 ends at 102. With 2 lines the data ends exactly at
  // 100, which is accepted.
  EXPECT_EQ(rsc_swap_bitmaps(&bm, b.data(), b.size()), 0) << "6 bytes of data at 96 of 100";
  fx_put16(b, 86, 2, FX_INTEL);
  EXPECT_EQ(rsc_swap_bitmaps(&bm, b.data(), b.size()), 1);
}

}  // namespace

namespace {

TEST(RscBuild, RunTimeFormOfATree) {
  RecordingHost host;
  RscFixture fx = one_box();
  fx.trees[0].objects.push_back(fx_text_object(G_FTEXT, "ab", "Name: __", "XX"));
  fx.trees[0].objects.back().ted.txtlen = 9;
  FxObject user = fx_object(G_USERDEF, 2, 1, 3, 1);
  user.value = 99;
  fx.trees[0].objects.push_back(user);
  FxObject c = fx_object(G_CICON, 0, 0, 16 << 8, 1 << 8);
  c.cicon.mono.hicon = 1;
  c.cicon.mono.text = "cc";
  FxCiconRes r;
  r.planes = 2;
  r.col_data = {1, 2, 3, 4};
  c.cicon.res.push_back(r);
  fx.trees[0].objects.push_back(c);
  fx.trees[0].objects.push_back(fx_string_object(G_STRING, "s"));
  // The colour icon is given the string as its child, so the array must hold a nested level:
  // object 4 has no further sibling and its ob_next names its parent, 3.
  fx_link(fx.trees[0], {-1, 0, 0, 0, 3});
  FxLoaded l;
  fx_load(rsc_fixture_bytes(fx), l);
  ASSERT_EQ(l.ok, 1) << host.log();
  int count = 0;
  OBJECT *tree = rsc_tree_runtime(first_object(l.doc), &count);
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(tree[0].ob_next, -1);
  EXPECT_EQ(tree[0].ob_head, 1);
  EXPECT_EQ(tree[0].ob_tail, 3);
  EXPECT_EQ(tree[3].ob_head, 4);
  EXPECT_EQ(tree[4].ob_next, 3);
  EXPECT_EQ(tree[4].ob_flags & LASTOB, LASTOB);
  // The width was stored as 10 characters and is now 10 * 8 pixels.
  EXPECT_EQ(tree[0].ob_width, 80) << "pixels";
  EXPECT_STREQ(tree[1].ob_spec.tedinfo->te_ptext, "ab");
  EXPECT_STREQ(tree[1].ob_spec.tedinfo->te_ptmplt, "Name: __");
  EXPECT_EQ(tree[2].ob_spec.userblk->ub_code, host_userdef_default_code());
  EXPECT_EQ(tree[2].ob_spec.userblk->ub_parm, 99);
  ASSERT_NE(tree[3].ob_spec.ciconblk->mainlist, nullptr);
  // A 16-pixel line of one plane is 2 bytes, so the third byte begins the second plane.
  EXPECT_EQ(tree[3].ob_spec.ciconblk->mainlist->col_data[2], 3);
  EXPECT_STREQ(tree[3].ob_spec.ciconblk->monoblk.ib_ptext, "cc");
  EXPECT_STREQ(tree[4].ob_spec.free_string, "s");
  // The strings and blocks checked above are reached through this array, so it is released only
  // after the last of them has been read.
  mem_free(tree);
}

}  // namespace

namespace {

TEST(RscBuild, OnlyBoxTypesKeepTheirSpecValue) {
  RecordingHost host;
  const struct {
    uint8_t type;
    // What ob_spec must hold in the file for the same input value: the value itself, or 0 for a
    // type that does not keep it.
    uint32_t written;
  } cases[] = {
      {G_BOX, 0x00FF1100},
      {G_IBOX, 0x00FF1100},
      {G_BOXCHAR, 0x00FF1100},
      {G_EXTBOX, 0x00FF1100},
      {G_SWBUTTON, 0},
      {G_POPUP, 0},
      {36, 0},
      {G_EDIT, 0},
      {G_SLIST, 0},
      {G_OBLINK, 0},
      {19, 0},
      {200, 0},
  };
  RscFixture fx = one_box();
  std::vector<int> parents{-1};
  for (const auto &c : cases) {
    FxObject o = fx_object(c.type);
    o.value = 0x00FF1100;
    fx.trees[0].objects.push_back(o);
    parents.push_back(0);
  }
  fx_link(fx.trees[0], parents);
  FxLoaded l;
  fx_load(rsc_fixture_bytes(fx), l);
  ASSERT_EQ(l.ok, 1) << host.log();
  std::vector<uint8_t> b = fx_image(l.doc);
  ASSERT_FALSE(b.empty());
  uint32_t objects = fx_get16(b, 2, FX_INTEL);
  for (size_t i = 0; i < std::size(cases); i++)
    EXPECT_EQ(fx_get32(b, objects + 24 * (i + 1) + 12, FX_INTEL), cases[i].written)
        << "ob_spec of type " << int{cases[i].type};
}

// A document of one tree: a G_IBOX root with `children` G_BOX children.
RSC_DOC *doc_with_flat_tree(int children) {
  RSC_DOC *doc = doc_new("wide", "wide");
  OBJ_NODE *root = obj_new();
  root->type = G_IBOX;
  for (int i = 0; i < children; i++) {
    OBJ_NODE *n = obj_new();
    n->type = G_BOX;
    obj_add_child(root, n);
  }
  RSC_ENTRY *e = doc_add_entry(doc, ENTRY_TREE, "WIDE", root, 1, 0);
  tree_set_owner(e, root);
  doc->out_flags |= OUT_RSC;
  return doc;
}

// Object links are signed 16-bit numbers, so 32,767 is the highest index. The root counts as well:
// 32,767 children just fit, and 32,768 make 32,769 objects.
TEST(RscBuild, TreeBeyondItsSixteenBitObjectNumbersIsRefusedWithAReport) {
  {
    // 32,768 objects take the numbers 0 to 32,767: written and read back whole.
    RecordingHost host;
    host.log_notifications = false;
    RSC_DOC *doc = doc_with_flat_tree(32767);
    std::vector<uint8_t> b = fx_image(doc);
    ASSERT_FALSE(b.empty()) << host.log().substr(0, 2000);
    FxLoaded l;
    fx_load(b, l);
    ASSERT_EQ(l.ok, 1) << host.log().substr(0, 2000);
    const OBJ_NODE *root = first_object(l.doc);
    ASSERT_NE(root, nullptr);
    // Siblings form a ring, so the node before the first child is the last one.
    EXPECT_EQ(root->child->prev->index, 32767);
    doc_free(doc, 1);
  }
  // One more wraps the 16-bit links: the save stops after a report and writes nothing.
  RecordingHost host;
  host.log_notifications = false;
  RSC_DOC *doc = doc_with_flat_tree(32768);
  RSHDR32 h{};
  RSC_SIZES s;
  EXPECT_EQ(doc_compute_sizes(doc, &h, &s, 1), 0);
  EXPECT_EQ(s.largest_tree, 32769);
  // The size computation may have recorded calls of its own, and the comparison below expects the
  // image build's warning alone.
  host.clear();
  EXPECT_EQ(rsc_image_make(doc), nullptr);
  EXPECT_EQ(host.calls_of("host_msg_warning"),
            std::vector<std::string>{"host_msg_warning(" + std::string(doc->path) + ": too large for an RSC file)"})
      << host.log().substr(0, 2000);
  std::string path = fx_temp_path("wide.rsc");
  host.clear();
  EXPECT_EQ(rsc_save(doc, path.c_str(), 0), 0);
  EXPECT_EQ(host.count("host_msg_warning"), 1) << host.log().substr(0, 2000);
  std::ifstream in(path);
  EXPECT_FALSE(in.good()) << "a file was written";
  doc_free(doc, 1);
}

}  // namespace
