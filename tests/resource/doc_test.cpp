// Tests of the resource document: creation, entries and their places and numbers, names and
// name rules, flags with their notification, lists, palette, checksum and the RSM CRC string.
#include "resource/doc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "common/rsc_fixture.h"
#include "resource/tree.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Covers the document's life from doc_new to doc_free, with the entry ring, numbering, names,
// change flags, palette, checksums, help lists and modules between. The helpers make heap data
// fitting an entry's kind and hand it to the document, and they flatten the ring into strings of
// names or indexes that a test compares in one step. Fixture tests share one document and a
// recording host, whose log shows which notifications were sent. Several tests clear that log or
// reset flags first, so that just the call under test is measured.
OBJ_NODE *named_box(const char *name) {
  OBJ_NODE *n = obj_new();
  n->type = G_BOX;
  str_lcopy(n->name, sizeof n->name, name);
  return n;
}

// Data must suit the kind, since the document later frees it by kind; hence heap blocks
// throughout. Kinds without a case of their own get an empty help list. The final 0 leaves the
// modified flags alone, so a test can tell what a later call marked.
RSC_ENTRY *add(RSC_DOC *doc, int kind, const char *name) {
  void *data = nullptr;
  switch (kind) {
    case ENTRY_TREE:
    case ENTRY_FORM:
    case ENTRY_MENU:
    case ENTRY_DIALOG: data = named_box(""); break;
    case ENTRY_ALERT: data = str_dup("[1][Alert][OK]"); break;
    case ENTRY_STRING: data = str_dup("text"); break;
    case ENTRY_IMAGE:
    case ENTRY_MOUSE: {
      BITBLK *bb = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
      bb->bi_wb = 2;
      bb->bi_hl = 2;
      // Two bytes per row times two rows.
      bb->bi_pdata = static_cast<uint8_t *>(mem_calloc(4));
      data = bb;
      break;
    }
    default: data = help_new(kind, 0); break;
  }
  return doc_add_entry(doc, kind, name, data, 1, 0);
}

std::string ring_names(const RSC_DOC *doc) {
  std::string s;
  for (const RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    s += e->name;
    s += ' ';
  }
  return s;
}

// A space follows each number, so expected strings end in one as well.
std::string ring_indexes(const RSC_DOC *doc) {
  std::string s;
  for (const RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) s += std::to_string(e->index) + " ";
  return s;
}

// The host exists before SetUp calls doc_new and remains until TearDown has freed the document.
class DocTest : public ::testing::Test {
 protected:
  void SetUp() override { doc = doc_new("test.rsc", "test"); }
  void TearDown() override { doc_free(doc, 1); }
  RecordingHost host;
  RSC_DOC *doc = nullptr;
};

TEST(DocNew, PathGetsTheDefaultExtensionAndDefaultsAreSet) {
  struct Case {
    const char *path, *expected;
  } cases[] = {{"test", "test.rsx"}, {"test.rsc", "test.rsc"}, {nullptr, ".rsx"}, {"dir.x\\name", "dir.x\\name.rsx"}};
  for (const Case &c : cases) {
    RSC_DOC *doc = doc_new(c.path, "a title that is far longer than thirty-two characters");
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->path, c.expected);
    // Longer titles are cut to 32 characters.
    EXPECT_EQ(std::strlen(doc->title), 32u);
    doc_free(doc, 1);
  }
  RSC_DOC *doc = doc_new("x.rsc", nullptr);
  EXPECT_EQ(doc->entry_count, 0);
  EXPECT_EQ(doc->out_flags, OUT_CHEADER | OUT_VNF | OUT_RSC);
  EXPECT_EQ(doc->name_length, 32);
  EXPECT_EQ(doc->case_sensitive, 1);
  // The sums expected further down are masked with 0x7FFF, so 0xFFFF cannot be mistaken for a
  // computed one. The -1 below likewise equals what rsm_crc_parse returns for text it rejects.
  EXPECT_EQ(doc->checksum, 0xFFFF);
  EXPECT_EQ(doc->rsm_crc, -1);
  EXPECT_EQ(doc->layout.menu_fill_char, '@');
  EXPECT_EQ(doc->layout.rsm_value1, 500);
  EXPECT_EQ(doc->layout.def_writer[1], 1);
  EXPECT_EQ(doc->ext_slot_count, 4);
  // Slot 2 holds the palette block as a number; -1 with length 0 stands for no palette.
  EXPECT_EQ(doc->ext_slots[2].data, static_cast<uintptr_t>(-1));
  EXPECT_EQ(doc->ext_slots[2].length, 0u);
  EXPECT_FALSE(doc_has_palette(doc));
  EXPECT_NE(doc->date_created, 0u);
  EXPECT_EQ(doc->date_changed, 0u);
  EXPECT_STREQ(doc->overlay, "");
  doc_free(doc, 1);
}

TEST_F(DocTest, TreesGoBeforeStringsAndAtTheEndBehindHelpSets) {
  add(doc, ENTRY_DIALOG, "T1");
  add(doc, ENTRY_STRING, "S1");
  add(doc, ENTRY_BGH_MORE, "B1");
  add(doc, ENTRY_FORM, "T2");
  // T2 was added last but goes behind T1, ahead of the first string.
  EXPECT_EQ(ring_names(doc), "T1 T2 S1 B1 ");

  RSC_DOC *only_help = doc_new("h.rsc", "h");
  add(only_help, ENTRY_BGH_USER, "B1");
  add(only_help, ENTRY_DIALOG, "T1");
  // With no string to stand in front of, the tree is appended, even behind a help set.
  EXPECT_EQ(ring_names(only_help), "B1 T1 ");
  doc_free(only_help, 1);
}

TEST_F(DocTest, EntriesAreNumberedWithinTheirClass) {
  add(doc, ENTRY_ALERT, "A1");
  add(doc, ENTRY_ALERT, "A2");
  add(doc, ENTRY_STRING, "S1");
  add(doc, ENTRY_MOUSE, "M1");
  add(doc, ENTRY_DIALOG, "T1");
  add(doc, ENTRY_BGH_MORE, "B1");
  add(doc, ENTRY_BGH_USER, "U1");
  add(doc, ENTRY_BGH_MORE, "B2");
  EXPECT_EQ(ring_names(doc), "T1 A1 A2 S1 M1 B1 U1 B2 ");
  // Alerts and strings share one numbering, so A1, A2 and S1 get 0, 1, 2. The tree and the mouse
  // form start at 0 again, and the two help kinds count separately: B1 is 0, U1 is 0, B2 is 1.
  EXPECT_EQ(ring_indexes(doc), "0 0 1 2 0 0 0 1 ");
  EXPECT_EQ(doc->entry_count, 8);
}

TEST_F(DocTest, InsertionNumbersMatchAFullRenumberInAnyOrder) {
  // Orders that put entries of a class behind the place of the next one (strings after help
  // sets, then images before them) must still come out numbered as a full pass numbers them.
  const int kinds[] = {9, 5, 6, 4, 8, 0, 7, 5, 3, 9, 2, 6, 4, 1, 8, 5, 0, 7};
  for (int round = 0; round < 3; ++round)
    for (int k : kinds) add(doc, k, "");
  // Taken before the full pass, which overwrites the indexes.
  std::string incremental = ring_indexes(doc);
  doc_number_entries(doc);
  EXPECT_EQ(incremental, ring_indexes(doc));
}

TEST_F(DocTest, ManyEntriesLoadInLinearTime) {
  // Far more entries than any file holds; a renumbering per insertion would take minutes.
  for (int i = 0; i < 20000; ++i) add(doc, ENTRY_DIALOG, "");
  for (int i = 0; i < 20000; ++i) add(doc, ENTRY_STRING, "");
  for (int i = 0; i < 20000; ++i) add(doc, ENTRY_IMAGE, "");
  EXPECT_EQ(doc->entry_count, 60000);
  // The ring ends with the images, numbered 0 to 19999 on their own.
  EXPECT_EQ(doc->ring.prev->index, 19999);
  EXPECT_EQ(doc->ring.next->index, 0);
}

TEST_F(DocTest, RemovingRenumbersAndNotifies) {
  add(doc, ENTRY_ALERT, "A1");
  RSC_ENTRY *a2 = add(doc, ENTRY_ALERT, "A2");
  add(doc, ENTRY_STRING, "S1");
  doc_remove_entry(doc->ring.next);
  // With A1 gone, A2 moves from 1 to 0 and S1 from 2 to 1.
  EXPECT_EQ(ring_indexes(doc), "0 1 ");
  EXPECT_EQ(doc->entry_count, 2);
  EXPECT_EQ(doc->modified, 1);
  EXPECT_EQ(doc->names_modified, 1);
  EXPECT_TRUE(host.called("host_entry_close_window")) << host.log();
  EXPECT_EQ(doc->ring.next, a2);
  add(doc, ENTRY_STRING, "S2");
  // The next insertion continues from the closed-up numbers, so S2 gets 2.
  EXPECT_EQ(ring_indexes(doc), "0 1 2 ");
}

TEST_F(DocTest, UnknownKindIsRefusedWithoutMarkingTheDocument) {
  host.clear();
  // A refused entry's data stays with the caller. This array is on the stack, as is the entry
  // below, so an attempt to free either would be an error.
  char text[] = "kept by the caller";
  // The last argument asks for marking, so the flags staying 0 shows that refusal comes first.
  EXPECT_EQ(doc_add_entry(doc, 10, "X", text, 1, 1), nullptr);
  EXPECT_EQ(doc->entry_count, 0);
  EXPECT_EQ(doc->modified, 0);
  EXPECT_EQ(doc->names_modified, 0);
  EXPECT_FALSE(host.called("host_doc_renamed")) << host.log();
  RSC_ENTRY entry{};
  entry.kind = 12;
  EXPECT_EQ(doc_insert_entry(doc, &entry, nullptr, 1), 0);
  EXPECT_EQ(doc->entry_count, 0);
}

TEST_F(DocTest, AddEntryTakesIconFromTheHostAndMarksWhenAsked) {
  host.icon_base = 100;
  RSC_ENTRY *e = doc_add_entry(doc, ENTRY_STRING, "S", str_dup("x"), 1, 1);
  ASSERT_NE(e, nullptr);
  // The icon is derived from the host's base: 100 gives 105 for a string entry.
  EXPECT_EQ(e->icon, 105);
  EXPECT_EQ(e->doc, doc);
  EXPECT_EQ(doc->modified, 1);
  EXPECT_EQ(doc->names_modified, 1);
}

TEST_F(DocTest, TreeInsertionClearsDuplicateObjectNames) {
  OBJ_NODE *first = named_box("ROOT1");
  obj_add_child(first, named_box("OK"));
  doc_add_entry(doc, ENTRY_DIALOG, "DIALOG1", first, 1, 0);
  OBJ_NODE *second = named_box("ROOT2");
  OBJ_NODE *dup = obj_add_child(second, named_box("OK"));
  OBJ_NODE *clash = obj_add_child(second, named_box("DIALOG1"));
  OBJ_NODE *fresh = obj_add_child(second, named_box("CANCEL"));
  // The document keeps this entry and frees it later, so it comes from the heap. Its kind must be
  // set before insertion, because it decides place, numbering and how the data is treated.
  RSC_ENTRY *e = static_cast<RSC_ENTRY *>(mem_calloc(sizeof(RSC_ENTRY)));
  e->kind = ENTRY_DIALOG;
  EXPECT_EQ(doc_insert_entry(doc, e, second, 1), 1);
  EXPECT_STREQ(dup->name, "");
  // An object name also clashes with the name of an entry, here the first dialog's.
  EXPECT_STREQ(clash->name, "");
  EXPECT_STREQ(fresh->name, "CANCEL");
  EXPECT_EQ(e->data.tree, second);
  EXPECT_EQ(fresh->owner, e);
  // Objects are numbered from the root: root 0, "OK" 1, "DIALOG1" 2, "CANCEL" 3. Clearing a name
  // does not remove the object from the count.
  EXPECT_EQ(fresh->index, 3);
  // Trees other than menus get their root through the host's menu-box layout.
  EXPECT_EQ(host.count("host_menu_layout_box"), 2) << host.log();
  OBJ_NODE *menu = named_box("MENUROOT");
  doc_add_entry(doc, ENTRY_MENU, "MENU", menu, 1, 0);
  EXPECT_EQ(host.count("host_menu_layout_box"), 2) << "a menu is set directly";
  // The owner is set for menus too, although the host's layout is bypassed.
  EXPECT_EQ(menu->owner->kind, ENTRY_MENU);
}

TEST_F(DocTest, NameChecksFollowCaseAndTheSdlSwitch) {
  OBJ_NODE *t1 = named_box("");
  obj_add_child(t1, named_box("MENU"));
  RSC_ENTRY *e1 = doc_add_entry(doc, ENTRY_DIALOG, "FIRST", t1, 1, 0);
  OBJ_NODE *t2 = named_box("");
  OBJ_NODE *other = obj_add_child(t2, named_box("OTHER"));
  RSC_ENTRY *e2 = doc_add_entry(doc, ENTRY_DIALOG, "SECOND", t2, 1, 0);

  EXPECT_FALSE(doc_name_in_use(doc, nullptr, "Menu", nullptr));
  doc->case_sensitive = 0;
  EXPECT_TRUE(doc_name_in_use(doc, nullptr, "Menu", nullptr));
  doc->case_sensitive = 1;
  EXPECT_FALSE(doc_name_in_use(doc, nullptr, "", nullptr));
  // The last argument is the field being edited, which is skipped; without it a name would clash
  // with itself.
  EXPECT_FALSE(doc_name_in_use(doc, e2, "OTHER", other->name)) << "own field counts";

  doc->out_flags2 |= OUT2_SDL;
  // "MENU" sits in the first tree, so it is free for an object of the second one but taken within
  // the first.
  EXPECT_FALSE(doc_name_in_use(doc, e2, "MENU", other->name)) << "names are local per tree";
  EXPECT_TRUE(doc_name_in_use(doc, e1, "MENU", nullptr));
  EXPECT_TRUE(doc_name_in_use(doc, e2, "FIRST", other->name)) << "entry names always count";
  // Without a document there is no length limit, so the names are compared whole.
  EXPECT_TRUE(name_equal("ABCDEF", "ABCxyz", nullptr) == 0);
  doc->name_length = 3;
  // With name_length 3 just "ABC" is compared on both sides.
  EXPECT_TRUE(name_equal("ABCDEF", "ABCxyz", doc));
  EXPECT_STREQ(obj_name_or_unnamed(t2), "<unnamed>");
  EXPECT_STREQ(obj_name_by_index(t2, 1), "OTHER");
}

// The set is a bit array of 32 characters per word: 'a' is 97, so it is bit 1 of word 3. c must
// not be negative, which is why 0x84 is passed as an int and not as a char.
bool allowed(const NAME_RULE &r, int c) { return (r.allowed[c / 32] >> (c % 32)) & 1; }

TEST(NameRules, CharsetFromSwitchesAndTexts) {
  NAME_RULE r{};
  r.alnum = 1;
  str_copy(r.add, "_");
  name_rule_charset(&r);
  EXPECT_TRUE(allowed(r, 'a'));
  EXPECT_TRUE(allowed(r, 'Z'));
  EXPECT_TRUE(allowed(r, '7'));
  EXPECT_TRUE(allowed(r, '_'));
  EXPECT_FALSE(allowed(r, '-'));
  EXPECT_FALSE(allowed(r, 0x84)) << "umlauts only through the add text";
  str_copy(r.remove, "_7");
  // The set is computed, not live: after a change to the switches or texts it has to be built
  // again.
  name_rule_charset(&r);
  EXPECT_FALSE(allowed(r, '_')) << "remove wins over add";
  EXPECT_FALSE(allowed(r, '7'));
  NAME_RULE alpha{};
  alpha.alpha = 1;
  name_rule_charset(&alpha);
  EXPECT_TRUE(allowed(alpha, 'q'));
  EXPECT_FALSE(allowed(alpha, '1'));
}

TEST_F(DocTest, CaseRulesApplyToEntriesAndObjects) {
  OBJ_NODE *t = named_box("root");
  obj_add_child(t, named_box("okButton"));
  doc_add_entry(doc, ENTRY_DIALOG, "main", t, 1, 0);
  doc->rule_other.upper = 0;
  doc->rule_other.lower = 1;
  // Entry and object names go through the same rule: the first letter becomes a capital and the
  // rest lower case, so the inner capital of "okButton" is lost.
  EXPECT_EQ(doc_apply_name_rules(doc), 1);
  EXPECT_STREQ(doc->ring.next->name, "Main");
  EXPECT_STREQ(t->name, "Root");
  EXPECT_STREQ(t->child->name, "Okbutton");
}

TEST_F(DocTest, ModifiedFlagsNotifyOnlyOnChange) {
  host.clear();
  doc_set_modified(doc, 1);
  doc_set_modified(doc, 1);
  // The second call finds the flag already set and stays silent.
  EXPECT_EQ(host.count("host_doc_renamed"), 1);
  EXPECT_EQ(doc->names_modified, 0);
  // Cleared first so that the next call is a real change.
  doc_set_modified(doc, 0);
  doc->layout.embed_rsm_crc = 1;
  doc_set_modified(doc, 1);
  EXPECT_EQ(doc->names_modified, 1) << "an embedded CRC needs the definition file again";
  host.clear();
  doc_set_names_modified(doc, 1);
  // names_modified is already 1 here, so setting it again is no change.
  EXPECT_EQ(host.count("host_doc_renamed"), 0);
  doc_set_names_modified(doc, 0);
  EXPECT_EQ(host.count("host_doc_renamed"), 1);
}

TEST_F(DocTest, FreeWithoutDestroyEmptiesButKeepsPathTitleAndModules) {
  add(doc, ENTRY_DIALOG, "T");
  add(doc, ENTRY_STRING, "S");
  ASSERT_TRUE(lang_list_add(&doc->langs, "en", "English"));
  uint8_t rgb[768] = {};
  int16_t index[256] = {};
  ASSERT_TRUE(doc_set_palette(doc, rgb, index));
  doc->ext_slots[0].data = 123456;  // a stored file size: a number, not a block
  // With 0 the same document is returned emptied but usable, and TearDown can still destroy it
  // with 1.
  EXPECT_EQ(doc_free(doc, 0), doc);
  EXPECT_EQ(doc->entry_count, 0);
  EXPECT_EQ(doc->ring.next, &doc->ring);
  EXPECT_STREQ(doc->path, "test.rsc");
  EXPECT_STREQ(doc->title, "test");
  EXPECT_EQ(doc->langs, nullptr);
  EXPECT_EQ(doc->modified, 0);
  EXPECT_FALSE(doc_has_palette(doc));
  // Slots go back to 0 without being treated as pointers; the palette's slot is the one that held
  // a block.
  EXPECT_EQ(doc->ext_slots[0].data, 0u);
}

TEST_F(DocTest, PaletteIsConvertedToVdiValuesAndCanBeDropped) {
  // Three bytes per colour for 256 colours.
  uint8_t rgb[768];
  int16_t index[256];
  for (int i = 0; i < 256; ++i) {
    rgb[3 * i] = 255;
    rgb[3 * i + 1] = 128;
    rgb[3 * i + 2] = 0;
    index[i] = static_cast<int16_t>(i);
  }
  ASSERT_TRUE(doc_set_palette(doc, rgb, index));
  EXPECT_TRUE(doc_has_palette(doc));
  EXPECT_EQ(doc->modified, 1);
  const int16_t *p = reinterpret_cast<const int16_t *>(doc->ext_slots[2].data);
  EXPECT_EQ(p[0], 1000);
  // Scaling from 0..255 to 0..1000 truncates: 128 * 1000 / 255 = 501.96, stored as 501.
  EXPECT_EQ(p[1], 501);
  EXPECT_EQ(p[2], 0);
  // A colour takes four values, its three intensities followed by its index, so colour 7 has its
  // index at position 31.
  EXPECT_EQ(p[4 * 7 + 3], 7);
  ASSERT_TRUE(doc_set_palette(doc, rgb, index)) << "the block is reused";
  // Null tables drop the palette and put the -1 marker back.
  ASSERT_TRUE(doc_set_palette(doc, nullptr, nullptr));
  EXPECT_FALSE(doc_has_palette(doc));
  EXPECT_EQ(doc->ext_slots[2].data, static_cast<uintptr_t>(-1));
}

TEST(DocValues, ChecksumCountsBytesAsSigned) {
  EXPECT_EQ(rsc_checksum(nullptr, 0), 0x5555);
  const uint8_t ff = 0xFF;
  // The sum starts at 0x5555, and 0xFF counts as -1, giving 0x5554.
  EXPECT_EQ(rsc_checksum(&ff, 1), 0x5554);
  const uint8_t bytes[] = {1, 2, 3, 0x80};
  EXPECT_EQ(rsc_checksum(bytes, 4), (0x5555 + 6 - 128) & 0x7FFF);
  std::vector<uint8_t> big(100000, 0x7F);
  // Sums are cut to 15 bits: 21845 + 12700000 = 12721845, which leaves 7861.
  EXPECT_EQ(rsc_checksum(big.data(), static_cast<long>(big.size())), (0x5555 + 100000L * 127) & 0x7FFF);
}

TEST(DocValues, ChecksumOfAFileIsThatOfItsBytes) {
  // Larger than the pieces the file is read in, with bytes of both signs.
  std::vector<uint8_t> bytes(200003);
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<uint8_t>(i * 37 + i / 251);
  const std::string path = fx_temp_path("sum.rsc");
  ASSERT_TRUE(fx_write_file(path, bytes));
  uint16_t sum = 0;
  ASSERT_TRUE(rsc_file_checksum(path.c_str(), &sum));
  EXPECT_EQ(sum, rsc_checksum(bytes.data(), static_cast<long>(bytes.size())));
  ASSERT_TRUE(fx_write_file(path, {}));
  ASSERT_TRUE(rsc_file_checksum(path.c_str(), &sum));
  // An empty file yields the bare start value.
  EXPECT_EQ(sum, 0x5555);
  sum = 7;
  EXPECT_FALSE(rsc_file_checksum((path + ".missing").c_str(), &sum));
  // On failure the caller's variable is left untouched.
  EXPECT_EQ(sum, 7);
}

TEST(DocValues, RsmCrcString) {
  // value is the parse result and is_string the stricter test. They part at FFFF, which parses to
  // 65535 yet does not count as a CRC string. Exactly four hex digits of either case are accepted,
  // and the frame around them must match to its last character.
  struct Case {
    const char *text;
    int32_t value;
    int is_string;
  } cases[] = {
      {"& RSM-crc >1A2B< crc-MSR $", 0x1A2B, 1}, {"& RSM-crc >1a2b< crc-MSR $", 0x1A2B, 1},
      {"& RSM-crc >1A2BC< crc-MSR $", -1, 0},    {"& RSM-crc >FFFF< crc-MSR $", 0xFFFF, 0},
      {"& RSM-crc >12G4< crc-MSR $", -1, 0},     {"X RSM-crc >1A2B< crc-MSR $", -1, 0},
      {"& RSM-crc >1A2B< crc-MSR #", -1, 0},     {"", -1, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(rsm_crc_parse(c.text), c.value) << c.text;
    EXPECT_EQ(rsm_crc_is_string(c.text), c.is_string) << c.text;
  }
  EXPECT_EQ(rsm_crc_parse(nullptr), -1);
}

TEST_F(DocTest, RsmCrcStringIsRemovedWithoutMarking) {
  add(doc, ENTRY_STRING, "S1");
  doc_add_entry(doc, ENTRY_STRING, "CRC", str_dup("& RSM-crc >0001< crc-MSR $"), 1, 0);
  add(doc, ENTRY_STRING, "S3");
  // Cleared so that any mark seen afterwards comes from rsm_crc_remove, which, unlike
  // doc_remove_entry, must leave the flags alone.
  doc->modified = 0;
  doc->names_modified = 0;
  rsm_crc_remove(doc);
  EXPECT_EQ(ring_names(doc), "S1 S3 ");
  // S3 moves up from 2 to 1, so the ring is renumbered even though nothing is marked.
  EXPECT_EQ(ring_indexes(doc), "0 1 ");
  EXPECT_EQ(doc->modified, 0);
  EXPECT_EQ(doc->entry_count, 2);
}

TEST(HelpLists, AddCopyCountAndFree) {
  EXPECT_EQ(help_count(nullptr), 0);
  EXPECT_EQ(help_copy(nullptr), nullptr);
  HELP_LIST *list = help_new(ENTRY_ALERT, 3);
  help_add(list, 1, "first");
  help_add(list, 5, "second");
  EXPECT_EQ(help_count(list), 2);
  HELP_ITEM *item = help_item(list, 1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->number, 5);
  EXPECT_STREQ(item->text, "second");
  // "second" fills bytes 0 to 5 and its NUL is byte 6. The extra NUL is an empty line, which ends
  // a text made of several lines.
  EXPECT_EQ(item->text[7], '\0') << "stored with a second NUL";
  EXPECT_EQ(help_item(list, 2), nullptr);
  HELP_LIST *copy = help_copy(list);
  // The original is freed before the copy is read, so a copy that shared its texts would show up
  // here.
  help_free(list);
  EXPECT_EQ(copy->kind, ENTRY_ALERT);
  EXPECT_EQ(copy->index, 3);
  EXPECT_STREQ(help_item(copy, 0)->text, "first");
  help_free(copy);
}

// A copy keeps every line of each text, not only the first.
TEST(HelpLists, ACopyKeepsEveryLineOfATextWhole) {
  HELP_LIST *list = help_new(ENTRY_BGH_MORE, 0);
  HELP_ITEM *item = help_add(list, 2, "one");
  ASSERT_NE(item, nullptr);
  // The item owns its text, so the old block is freed before a new one is put in its place.
  mem_free(item->text);
  // The literal's own closing NUL follows the written one and forms the empty last line: 4 + 4 + 6
  // + 1 = 15 bytes.
  static const char lines[] = "one\0two\0three\0";
  item->text = static_cast<char *>(mem_alloc(sizeof lines));
  std::memcpy(item->text, lines, sizeof lines);
  HELP_LIST *copy = help_copy(list);
  help_free(list);
  ASSERT_NE(copy, nullptr);
  std::vector<std::string> copied;
  // Steps over each NUL to the next line and stops at the empty one.
  for (const char *line = help_item(copy, 0)->text; *line; line += std::strlen(line) + 1) copied.push_back(line);
  EXPECT_EQ(copied, (std::vector<std::string>{"one", "two", "three"}));
  help_free(copy);
}

// Stands in for the module registry: fills *out for n from 0 to 2 and returns 0 past the end,
// which stops the walk.
int walk_two(int n, DOC_MODULE_DEF *out) {
  // clang-format off
    static const DOC_MODULE_DEF defs[] = {
        {3, "BGH", "rsm2out", {"BGH", "%N", "bgh", nullptr, nullptr}, {1, 0, 8}, 1},
        {3, "C-Source", "rsm2cs", {"1", "%N", "c", "rsh", nullptr}, {1, 0, 0}, 0},
        {2, "NotAModule", "x", {}, {}, 0},
    };
  // clang-format on
  if (n >= 3) return 0;
  *out = defs[n];
  return 1;
}

TEST(DocModules, NewDocumentCopiesTheRegistryInReverseOrder) {
  DOC_MODULE_WALK previous = doc_set_module_walk(walk_two);
  RSC_DOC *doc = doc_new("m.rsc", "m");
  // The former walk is put back before the first assertion, so a failing one cannot leave this
  // registry to later tests.
  doc_set_module_walk(previous);
  ASSERT_NE(doc->modules, nullptr);
  // The definition walked last among those of kind 3 is at the head.
  EXPECT_STREQ(doc->modules->name, "C-Source");
  ASSERT_NE(doc->modules->next, nullptr);
  EXPECT_STREQ(doc->modules->next->name, "BGH");
  EXPECT_EQ(doc->modules->next->next, nullptr) << "only registered definitions of kind 3";
  EXPECT_STREQ(doc->modules->args[3], "rsh");
  EXPECT_EQ(doc->modules->enabled, 0u);
  EXPECT_EQ(doc->modules->next->enabled, 1u) << "a module the registry enables is on in new documents";
  EXPECT_EQ(module_find(doc, 3, "BGH", ""), doc->modules->next);
  // Kind 0 does not restrict the search: the module found is of kind 3.
  EXPECT_EQ(module_find(doc, 0, "", "rsm2cs"), doc->modules);
  EXPECT_EQ(module_find(doc, 3, "bgh", nullptr), nullptr) << "names compare with case";
  doc_free(doc, 0);
  EXPECT_NE(doc->modules, nullptr) << "an emptied document keeps its modules";
  doc_free(doc, 1);
}

TEST(DocModules, LanguagesAreAppended) {
  LANG_PAIR *head = nullptr;
  ASSERT_TRUE(lang_list_add(&head, "en", "English"));
  ASSERT_TRUE(lang_list_add(&head, "de", "Deutsch"));
  // New pairs go to the tail, so "en" stays first.
  EXPECT_STREQ(head->code, "en");
  EXPECT_STREQ(head->next->name, "Deutsch");
  // Takes the head by address so that it can be set to null once the list is gone.
  lang_list_free(&head);
  EXPECT_EQ(head, nullptr);
}

}  // namespace
