// Editable fields: displayed strings, the cursor they give, validation by table and hook, the
// visible width of scrolling fields and the Delete key at the end of a text.
#include "gem/objects/edit_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "resource/look.h"
#include "support/mem.h"

namespace {

// Exercises the helpers behind editable fields: merging a text into its template and placing the
// cursor, judging one typed character, and the width and deletion rules at the end of a text. This
// helper copies its text first, because edit_format_text takes a writable buffer and may shorten
// it, and frees the returned string with mem_free. Validation also depends on two globals, the
// current look and the hook, so the tests that change them put them back.
std::string format(const char *tmplt, const char *text, const char *valid, int fill) {
  std::string t = text;
  char *shown = edit_format_text(nullptr, tmplt, 0, t.data(), 0, valid, 0, fill, 0);
  std::string result = shown ? shown : "(null)";
  mem_free(shown);
  return result;
}

TEST(EditFormat, FillsTheTemplateFromTheText) {
  struct Case {
    // Each '_' takes one text character and other template characters pass through without using
    // any: "24122026" in "__.__.____" becomes "24.12.2026". A '*' in valid hides the character at
    // its position.
    const char *tmplt, *text, *valid;
    // With fill 0 the result stops after the text instead of padding the free positions.
    int fill;
    const char *expected;
  };
  // clang-format off
  const Case cases[] = {
      {"Name: ________", "abc", "XXXXXXXX", '_', "Name: abc_____"},
      {"Name: ________", "abc", "XXXXXXXX", ' ', "Name: abc     "},
      {"Name: ________", "abc", "XXXXXXXX", 0, "Name: abc"},
      {"__.__.____", "24122026", "99999999", '_', "24.12.2026"},
      {"Key: ____", "secr", "****", '_', "Key: ****"},
      {"____", "@", "XXXX", '_', "____"},       // '@' marks an empty text
      {"____", "@", "@XXX", '_', "@___"},       // unless the first position takes '@'
      {"____", "abcdef", "XXXX", '_', "abcd"},  // the template holds no more
      {"", "abc", "XXX", '_', ""},
      {"__", "ab", nullptr, '_', "ab"},
  };
  // clang-format on
  for (const Case &c : cases)
    EXPECT_EQ(format(c.tmplt, c.text, c.valid, c.fill), c.expected) << c.tmplt << " with " << c.text;
}

TEST(EditFormat, SizesBoundTemplateAndText) {
  char text[] = "abcdef";
  // Both sizes count the terminator: 7 admits the six '_' and drops " and more", 4 admits "abc". A
  // size of 0, as in the other tests, takes the whole string.
  char *shown = edit_format_text(nullptr, "______ and more", 7, text, 4, "XXXXXX", 0, '_', 0);
  ASSERT_NE(shown, nullptr);
  EXPECT_STREQ(shown, "abc___") << "six template characters, three text characters";
  mem_free(shown);
}

TEST(EditFormat, TheCursorGoesToTheLimitOrTheEndOfTheText) {
  struct Case {
    const char *text;
    int limit;
    // index counts characters of the text, column those of the shown string. "2412" ends at index
    // 4 but column 6, because two dots were passed.
    int index, column, length;
    const char *text_after;
  };
  // clang-format off
  const Case cases[] = {
      {"2412", 100, 4, 6, 10, "2412"},       // the end of the text: the next '_'
      {"24122026", 3, 2, 3, 10, "24122026"}, // limit on the '.': the next '_'
      {"24122026", 0, 0, 0, 10, "24122026"},
      {"241220261999", 100, 8, 10, 10, "24122026"},  // what does not fit is cut
  };
  // clang-format on
  for (const Case &c : cases) {
    // Each case needs a fresh writable copy, since the call cuts the text in place: twelve digits
    // come back as the eight that fit. 16 bytes hold the longest case.
    char text[16];
    std::snprintf(text, sizeof text, "%s", c.text);
    // -1 is no valid result, so a field the call leaves unset fails its check.
    EDIT_CURSOR cursor{-1, -1, -1};
    char *shown = edit_format_text(&cursor, "__.__.____", 0, text, 0, "9", 1, '_', c.limit);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(cursor.index, c.index) << c.text << " limit " << c.limit;
    EXPECT_EQ(cursor.column, c.column) << c.text << " limit " << c.limit;
    EXPECT_EQ(cursor.length, c.length);
    EXPECT_STREQ(text, c.text_after);
    mem_free(shown);
  }
}

class EditValidate : public ::testing::Test {
 protected:
  void SetUp() override { saved = look_current; }
  void TearDown() override { look_current = saved; }
  // The character stored, or 0 when refused.
  int judge(int look, const char *valid, int index, int c) {
    look_current.look_id = look;
    // edit_validate may replace the character through the pointer, as 'q' becomes 'Q' under "A" in
    // LOOK_OWN, so the result is read from ch and not from c.
    int ch = c;
    return edit_validate(nullptr, valid, index, &ch) ? ch : 0;
  }
  OBJLOOK saved;
};

TEST_F(EditValidate, JudgesByTheValidationCharacterOfThePosition) {
  struct Case {
    int look;
    // Positions beyond the string use its last character: index 5 of "99A" is judged by 'A'. A
    // leading '+' is not itself the rule for position 0, as ',' passes under "+8" but fails under
    // "+9".
    const char *valid;
    int index;
    int c;
    int stored;
  };
  // clang-format off
  const Case cases[] = {
      {LOOK_OWN, "A", 0, 'q', 'Q'},   {LOOK_OWN, "A", 0, '1', 0},    {LOOK_OWN, "A", 0, ' ', 0},
      {LOOK_NONE, "A", 0, 'Q', 'Q'},  {LOOK_NONE, "A", 0, ' ', ' '}, {LOOK_NONE, "A", 0, 'q', 0},
      {LOOK_OWN, "9", 0, '5', '5'},   {LOOK_OWN, "9", 0, 'x', 0},    {LOOK_OWN, "99A", 5, 'z', 'Z'},
      {LOOK_OWN, "P", 0, ':', ':'},   {LOOK_OWN, "P", 0, '\\', '\\'}, {LOOK_OWN, "P", 0, '*', '*'},
      {LOOK_OWN, "P", 0, '.', '.'},   {LOOK_OWN, "p", 0, '*', 0},    {LOOK_OWN, "f", 0, 0x84, 0x84},
      {LOOK_OWN, "x", 0, 'k', 'K'},   {LOOK_OWN, "X", 0, '%', '%'},  {LOOK_OWN, "+8", 0, ',', ','},
      {LOOK_OWN, "+9", 0, ',', 0},    {LOOK_OWN, "-", 0, '-', '-'},  {LOOK_OWN, "8", 0, ',', ','},
      {LOOK_OWN, "a", 0, '5', 0},     {LOOK_NONE, "n", 0, ' ', ' '}, {LOOK_OWN, "n", 0, ' ', 0},
      {LOOK_OWN, "?", 0, 'a', 0},     // not in the table and no hook
      {LOOK_OWN, "", 0, '%', '%'},    // an empty validation accepts everything
      {LOOK_OWN, nullptr, 3, '%', '%'},
  };
  // clang-format on
  for (const Case &c : cases)
    EXPECT_EQ(judge(c.look, c.valid, c.index, c.c), c.stored)
        << "'" << (c.valid ? c.valid : "(null)") << "' look " << c.look << " char " << c.c;
}

int hook_calls = 0;
// '1' has no entry in the table, which is why it reaches this hook. The state pointer must arrive
// exactly as the caller gave it.
int digit_hook(void *state, int valid_char, int *c) {
  ++hook_calls;
  EXPECT_EQ(state, &hook_calls);
  return valid_char == '1' && *c >= '0' && *c <= '9';
}

TEST_F(EditValidate, CharactersOutsideTheTableGoToTheHook) {
  EXPECT_EQ(edit_set_validate_hook(digit_hook), nullptr);
  int c = '4';
  EXPECT_TRUE(edit_validate(&hook_calls, "1", 0, &c));
  c = 'x';
  EXPECT_FALSE(edit_validate(&hook_calls, "1", 0, &c));
  EXPECT_EQ(hook_calls, 2);
  // Taking the hook out again matters beyond this test: the case "?" above expects a refusal
  // because no hook is set.
  EXPECT_EQ(edit_set_validate_hook(nullptr), digit_hook);
}

TEST(EditWidth, VisibleWidthNeverGoesBelowZero) {
  struct Case {
    int look;
    int16_t txtlen, fontid;
    int text_length;
    // In LOOK_OWN a nonzero te_fontid is the width: 10 for a text of 5, but 4 less once 30
    // characters exceed it, giving 6. With 3 that would be -1 and becomes 0. Otherwise the width
    // is te_txtlen without the terminator, 31 - 1 = 30, and again not below 0.
    int width;
  };
  // clang-format off
  const Case cases[] = {
      {LOOK_OWN, 31, 10, 5, 10}, {LOOK_OWN, 31, 10, 30, 6}, {LOOK_OWN, 31, 3, 30, 0},
      {LOOK_OWN, 31, 0, 30, 30}, {LOOK_NONE, 31, 10, 30, 30}, {LOOK_NONE, 0, 0, 0, 0},
  };
  // clang-format on
  for (const Case &c : cases) {
    TEDINFO ted{};
    ted.te_txtlen = c.txtlen;
    ted.te_fontid = c.fontid;
    EXPECT_EQ(edit_visible_width(&ted, c.look, c.text_length), c.width)
        << "fontid " << c.fontid << " text " << c.text_length;
  }
}

TEST(EditDelete, DeleteAtTheEndLeavesTheTerminator) {
  char text[8] = "abc";
  // The terminator is at index 3; moving the tail down from there would overwrite it with 'Z' and
  // give "abcZ".
  text[4] = 'Z';  // what lies beyond the terminator must not move in
  EXPECT_EQ(edit_delete_char(text, 3, 8), 0);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(edit_delete_char(text, 1, 8), 1);
  EXPECT_STREQ(text, "ac");
  // A size of 2 holds one character and the terminator, so index 1 is refused although the array
  // has an 'c' there.
  EXPECT_EQ(edit_delete_char(text, 1, 2), 0) << "outside the field";
}

}  // namespace
