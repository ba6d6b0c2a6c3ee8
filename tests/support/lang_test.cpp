// Multi-language texts: split and unsplit, picking, joining, codes and the popup tree.
#include "support/lang.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/gem_types.h"
#include "support/mem.h"

namespace {

// Runs tables of texts through the language functions and compares what comes out. A text carries
// its variants one after another with line feeds between them; lang_split cuts it in place into
// the slots of a LANG_PARTS, and lang_unsplit and lang_join go back from slots to a text. The
// cases therefore keep a writable copy alive for as long as the slots are used. The popup cases
// build an OBJECT array from a list of codes, check its links and give it back with
// lang_popup_free.
struct SplitCase {
  const char *text;
  // 1 in the rows where an empty variant stands ahead of a filled one, as in "File\n\nArchivo"; a
  // line feed at the very end, as in "File\n", still gives 0.
  int result;
  const char *variants[LANG_VARIANTS];
};

TEST(LangSplit, SplitsIntoSixSlotsWithFallbackToTheFirst) {
  // clang-format off
  const SplitCase cases[] = {
      {"File\nDatei", 0, {"File", "Datei", "File", "File", "File", "File"}},
      {"File\n\nArchivo", 1, {"File", "File", "Archivo", "File", "File", "File"}},
      {"\nDatei", 1, {"", "Datei", "", "", "", ""}},
      {"", 0, {"", "", "", "", "", ""}},
      {"a\nb\nc\nd\ne\nf", 0, {"a", "b", "c", "d", "e", "f"}},
      {"a\nb\nc\nd\ne\nf\ng\nh", 0, {"a", "b", "c", "d", "e", "f"}},
      {"File\n", 0, {"File", "File", "File", "File", "File", "File"}},
  };
  // clang-format on
  for (const SplitCase &c : cases) {
    std::string buffer(c.text);
    LANG_PARTS parts;
    EXPECT_EQ(lang_split(&parts, buffer.data()), c.result) << "'" << c.text << "'";
    for (int i = 0; i < LANG_VARIANTS; i++)
      EXPECT_STREQ(parts.part[i].text, c.variants[i]) << "'" << c.text << "' variant " << i;
  }
}

struct UnsplitCase {
  const char *text;
  const char *after;  // the text after split and unsplit
};

TEST(LangSplit, UnsplitRestoresAllButATrailingLineFeed) {
  const UnsplitCase cases[] = {
      {"File\nDatei", "File\nDatei"},
      {"File\n\nArchivo", "File\n\nArchivo"},
      {"\nDatei", "\nDatei"},
      {"File\n", "File"},  // the trailing line feed is lost, as stored texts always were
      {"a\n\n", "a\n"},
      // More than six variants: nothing goes beyond the sixth slot and the text comes
      // back whole.
      {"a\nb\nc\nd\ne\nf\ng\nh", "a\nb\nc\nd\ne\nf\ng\nh"},
  };
  for (const UnsplitCase &c : cases) {
    std::string buffer(c.text);
    buffer.push_back('\0');
    LANG_PARTS parts;
    lang_split(&parts, buffer.data());
    lang_unsplit(&parts);
    EXPECT_STREQ(buffer.c_str(), c.after) << "'" << c.text << "'";
  }
}

// A number without a variant of its own gives the first one: n 3 in "File\nDatei" asks for an
// absent fourth variant, n 1 in "File\n\nArchivo" for an empty one and n 9 for a slot beyond the
// six.
TEST(LangPickDup, PicksTheVariantAndLeavesTheTextExactlyAsItWas) {
  struct PickCase {
    const char *text;
    int n;
    const char *expected;
  };
  // clang-format off
  const PickCase cases[] = {
      {"File\nDatei", 3, "File"}, {"File\nDatei", 1, "Datei"}, {"File\n\nArchivo", 1, "File"},
      {"File\n\nArchivo", 2, "Archivo"}, {"File\nDatei\n", 1, "Datei"}, {"File\nDatei", 9, "File"},
      {"\nDatei", 0, ""},
  };
  // clang-format on
  for (const PickCase &c : cases) {
    std::string buffer(c.text);
    char *pick = lang_pick_dup(buffer.c_str(), c.n);
    EXPECT_STREQ(pick, c.expected) << "'" << c.text << "' n " << c.n;
    EXPECT_EQ(buffer, c.text) << "the text must come back unchanged, trailing line feed included";
    mem_free(pick);
  }
  EXPECT_EQ(lang_pick_dup(nullptr, 0), nullptr);
}

struct JoinCase {
  const char *slots[LANG_VARIANTS];
  const char *expected;
};

// A slot that repeats the first one adds nothing, and an empty slot between two filled ones leaves
// its line feed so that the later variant keeps its position. With the first slot empty another
// one moves up: "Datei" and "Archivo" in slots 1 and 2 become "Archivo\nDatei", where "Datei"
// keeps place 1.
TEST(LangJoin, JoinsCountedVariantsWithFallbackRules) {
  // clang-format off
  const JoinCase cases[] = {
      {{"File", "File", "", "", "", ""}, "File"},
      {{"", "Datei", "", "", "", ""}, "Datei"},
      {{"File", "", "Archivo", "", "", ""}, "File\n\nArchivo"},
      {{"", "Datei", "Archivo", "", "", ""}, "Archivo\nDatei"},
      {{"", "", "", "", "", ""}, ""},
      {{"a", "b", "c", "d", "e", "f"}, "a\nb\nc\nd\ne\nf"},
  };
  // clang-format on
  for (const JoinCase &c : cases) {
    std::string texts[LANG_VARIANTS];
    LANG_PARTS parts;
    for (int i = 0; i < LANG_VARIANTS; i++) {
      texts[i] = c.slots[i];
      parts.part[i].text = texts[i].data();
      parts.part[i].sep = nullptr;
    }
    char *joined = lang_join(&parts);
    EXPECT_STREQ(joined, c.expected) << "first slot '" << c.slots[0] << "'";
    mem_free(joined);
  }
}

TEST(LangJoin, SlotsSharingTheFirstTextDoNotCount) {
  std::string text = "File\nDatei";
  LANG_PARTS parts;
  lang_split(&parts, text.data());
  parts.part[1].text = parts.part[0].text;  // German fell back to English
  char *joined = lang_join(&parts);
  EXPECT_STREQ(joined, "File");
  mem_free(joined);
}

// The two directions fail differently: a number out of range turns into "en", an unknown, empty or
// null code into -1.
TEST(LangCodes, MapNumbersAndCodesBothWays) {
  EXPECT_STREQ(lang_code_of(0), "en");
  EXPECT_STREQ(lang_code_of(12), "nb");
  EXPECT_STREQ(lang_code_of(6), "en_UK");
  EXPECT_STREQ(lang_code_of(99), "en");
  EXPECT_STREQ(lang_code_of(-1), "en");
  struct CodeCase {
    const char *code;
    int number;
  };
  // Case is ignored, and a region without an entry falls back to its language: "EN-gb" gives 0,
  // not the 6 of "en_UK", while "de_CH" has its own number 8. "no" shares 12 with "nb", so that
  // code does not survive a round trip.
  const CodeCase cases[] = {{"no", 12},   {"xx", -1},   {"de_AT", 1}, {"EN-gb", 0}, {"DE", 1},
                            {"de_CH", 8}, {"en_US", 0}, {"", -1},     {"bn_BD", 48}};
  for (const CodeCase &c : cases) EXPECT_EQ(lang_number_of(c.code), c.number) << c.code;
  EXPECT_EQ(lang_number_of(nullptr), -1);
}

// The result is a position in the list: 8 (de_CH) is found as itself at 0 in "de_CH;de" and
// through its base "de" at 1 in "en;de". No match and a null list both give -1.
TEST(LangIndexInList, FindsTheLanguageOrItsBaseLanguage) {
  struct IndexCase {
    int number;
    const char *list;
    int expected;
  };
  // clang-format off
  const IndexCase cases[] = {
      {6, "en;de", 0}, {7, "en;de", -1}, {1, "en;de", 1}, {8, "en;de", 1}, {8, "de_CH;de", 0},
      {0, nullptr, -1}, {2, "en;de;es", 2}, {3, "en;de;es;fr;it;nl", 3},
  };
  // clang-format on
  for (const IndexCase &c : cases)
    EXPECT_EQ(lang_index_in_list(c.number, c.list), c.expected) << c.number << " in " << (c.list ? c.list : "(null)");
}

// Passed through a global because the cell hook receives nothing but its two output pointers; it
// has to be set before the popup is built.
int16_t test_cell_height = 0;
void tall_cell(int16_t *width, int16_t *height) {
  *width = 10;
  *height = test_cell_height;
}

TEST(LangPopup, BuildsOneButtonPerCodeWithNamesInTheChosenLanguage) {
  OBJECT *tree = lang_popup_build("en;de;sv", 1, 120);
  ASSERT_NE(tree, nullptr);
  // Links are indexes into the array: the root leads to children 1 to 3, a child to the next one,
  // and the last child back to the root at 0.
  const OBJECT &root = tree[0];
  EXPECT_EQ(root.ob_next, -1);
  EXPECT_EQ(root.ob_head, 1);
  EXPECT_EQ(root.ob_tail, 3);
  EXPECT_EQ(root.ob_type, (99 << 8) | G_BUTTON);
  EXPECT_EQ(root.ob_state, SHADOWED);
  EXPECT_STREQ(root.ob_spec.free_string, "Language");
  EXPECT_EQ(root.ob_width, 120);
  EXPECT_EQ(root.ob_height, 3 * 16) << "console cell height is 16";
  const char *names[] = {"Englisch (US)", "Deutsch", "sv"};
  for (int i = 1; i <= 3; i++) {
    const OBJECT &item = tree[i];
    EXPECT_STREQ(item.ob_spec.free_string, names[i - 1]) << "item " << i;
    EXPECT_EQ(item.ob_next, i < 3 ? i + 1 : 0) << "item " << i;
    EXPECT_EQ(item.ob_head, -1);
    EXPECT_EQ(item.ob_type, G_BUTTON);
    EXPECT_EQ(item.ob_y, (i - 1) * 16);
    EXPECT_EQ(item.ob_height, 16);
    EXPECT_EQ(item.ob_width, 120);
  }
  EXPECT_EQ(tree[3].ob_flags, 0x8000 | LASTOB) << "the code of an unknown language is owned";
  EXPECT_EQ(tree[1].ob_flags, 0);
  lang_popup_free(tree);
}

TEST(LangPopup, UnknownWritingLanguageFallsBackToEnglishAndCellHookIsUsed) {
  test_cell_height = 20;
  LANG_CELL_FN previous = lang_set_cell_hook(tall_cell);
  OBJECT *tree = lang_popup_build("fr;xx;nl_BE", 9, 50);
  // Put back before the first assertion, which on failure would leave the test with tall_cell
  // still installed.
  lang_set_cell_hook(previous);
  ASSERT_NE(tree, nullptr);
  EXPECT_STREQ(tree[1].ob_spec.free_string, "French");
  EXPECT_STREQ(tree[2].ob_spec.free_string, "English (US)") << "an unknown code counts as 0";
  EXPECT_STREQ(tree[3].ob_spec.free_string, "nl_BE");
  EXPECT_EQ(tree[0].ob_height, 60);
  EXPECT_EQ(tree[3].ob_y, 40);
  lang_popup_free(tree);
  lang_popup_free(nullptr);
}

TEST(LangPopup, NamesAreStoredInTheAtariCharacterSet) {
  OBJECT *tree = lang_popup_build("fr;es", 3, 50);
  ASSERT_NE(tree, nullptr);
  // The literal is split because a hex escape takes in as many hex digits as follow: in one piece,
  // the "a" of "ais" would be read as part of the number.
  EXPECT_STREQ(tree[1].ob_spec.free_string,
               "Fran\x87"
               "ais");
  EXPECT_STREQ(tree[2].ob_spec.free_string, "Espagnol");
  lang_popup_free(tree);
}

TEST(LangPopup, AnEmptyListGivesALoneRoot) {
  OBJECT *tree = lang_popup_build("", 0, 50);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree[0].ob_head, -1);
  EXPECT_EQ(tree[0].ob_flags, LASTOB);
  lang_popup_free(tree);
}

}  // namespace
