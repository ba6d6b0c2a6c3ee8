// Editable fields of running dialogs: typing against templates and validation characters, the
// cursor keys, cutting, copying and pasting, the scrolling fields of look 1 with their arrows,
// the caret's place and the character table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gem/dialog/modules/char_table_module.h"
#include "gem/objects/edit_text.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/vdi_text.h"
#include "platform/clipboard.h"
#include "platform/global_memory.h"
#include "support/mem.h"
#include "tests/gem_dialog/input_fixture.h"

namespace {

// edit_format_text hands back an allocated string, so it is copied before mem_free releases it. A
// null result becomes "(null)", which makes a comparison fail readably, since a std::string must
// not be built from a null pointer.
std::string display_of(TEDINFO *ted) {
  char *shown = edit_format_text(nullptr, ted->te_ptmplt, 0, ted->te_ptext, ted->te_txtlen, ted->te_pvalid, 0, '_', 0);
  std::string out = shown ? shown : "(null)";
  mem_free(shown);
  return out;
}

// Two different failures stay apart in the result: "(not open)" when the clipboard could not be
// opened, "(none)" when it holds nothing in format 1. Once opened, the clipboard is closed on the
// way out, so a following copy or paste can open it again.
std::string clipboard_text() {
  if (!pf_open_clipboard(nullptr)) return "(not open)";
  std::string out = "(none)";
  PF_HGLOBAL block = pf_get_clipboard_data(1);
  if (block) {
    const char *data = static_cast<const char *>(pf_global_lock(block));
    // The block's size bounds the search for the terminator, so text that fills its block without
    // a zero byte is not read past the end.
    out.assign(data, strnlen(data, pf_global_size(block)));
    pf_global_unlock(block);
  }
  pf_close_clipboard();
  return out;
}

// The builder is a member because the dialog state started on its tree goes on using that tree
// through the whole test. The order is field, then start, then keys.
class EditField : public InputTest {
 protected:
  // One field in a box: the field is object 1.
  int field(const std::string &text, const std::string &tmplt, const std::string &valid, int txtlen = -1) {
    // A fresh builder lets a test call this in a loop. The state then still refers to the earlier
    // tree, so start has to follow before any key is sent.
    builder = TreeBuilder{};
    builder.add(-1, G_BOX, 0, 0, 320, 96);
    // Without an explicit txtlen the length is one byte for each '_' plus the terminator:
    // "___.___.___" has nine places and gives 10, "Name: ____" gives 5. The template's fixed
    // characters take no room in the text.
    int16_t length = static_cast<int16_t>(txtlen < 0 ? std::count(tmplt.begin(), tmplt.end(), '_') + 1 : txtlen);
    // The field stands at 16, 32 and is 8 pixels wide for each template character, so "Name: ____"
    // is 80 wide. The caret and click tests reckon with these positions.
    return builder.add_ted(0, G_FTEXT, text, tmplt, valid, 16, 32, static_cast<int>(tmplt.size()) * 8, 16, OF_EDITABLE,
                           0, 0x1180, 0, length);
  }
  TreeBuilder builder;
};

// Each row is a field of its own, built, started and typed into, then compared twice: the stored
// text and the text merged into its template.
TEST_F(EditField, TypingAgainstTemplatesAndValidation) {
  struct Case {
    const char *what;
    int look;
    const char *text, *tmplt, *valid, *typed;
    // stored is the bare te_ptext, without the template's separators; shown has them, with '_' in
    // the places still free. With '*' the two differ in the characters as well: "ab" is stored and
    // "**__" shown.
    const char *stored, *shown;
  };
  // clang-format off
  const Case cases[] = {
      {"a separator jumps to the next group, blanks in the places passed", 0, "", "___.___.___", "999999999",
       "1.2", "1  2", "1  .2__.___"},
      {"'9' refuses letters", 0, "", "____", "9999", "1a2b", "12", "12__"},
      {"'A' of look 1 stores upper case and refuses digits and the blank", 1, "", "____", "AAAA", "q1 b", "QB", "QB__"},
      {"'A' of look 0 takes upper case and the blank, refuses lower case", 0, "", "____", "AAAA", "Q q", "Q ",
       "Q __"},
      {"'P' takes a drive, ':', '\\', '*' and '.'", 0, "", "________", "PPPPPPPP", "C:\\*.*", "C:\\*.*", "C:\\*.*__"},
      {"'p' refuses the '*'", 0, "", "________", "pppppppp", "C:\\*.x", "C:\\.x", "C:\\.x___"},
      {"'*' hides the input", 0, "", "____", "****", "ab", "ab", "**__"},
      {"'x' stores upper case", 0, "", "____", "xxxx", "ab", "AB", "AB__"},
      {"a full field replaces its last character", 0, "abcd", "____", "XXXX", "x", "abcx", "abcx"},
      {"a full field keeps its last character for a refused one", 0, "1234", "____", "9999", "x5", "1235", "1235"},
      {"an empty validation takes every character", 0, "", "____", "", "a1.", "a1.", "a1._"},
      {"'@' stands for an empty text, which editing clears", 0, "@", "____", "XXXX", "", "", "____"},
      {"'@' is a character when the validation begins with '@'", 0, "@", "____", "@XXX", "", "@", "@___"},
  };
  // clang-format on
  for (const Case &c : cases) {
    int f = field(c.text, c.tmplt, c.valid);
    start(builder, c.look);
    // Typed characters go to the state's edit object, so if start had not chosen this field the
    // comparisons below would say nothing about it.
    ASSERT_EQ(state.edit_object, f) << c.what;
    // In "1.2" the '1' takes the first place, the '.' fills places two and three with blanks, and
    // the '2' lands at index 3. A refused character leaves text and cursor alone: "q1 b" loses the
    // '1' and the blank and becomes "QB". Where nothing is typed, as in the '@' rows, the result
    // comes from start alone.
    type(c.typed);
    EXPECT_STREQ(text_of(builder, f), c.stored) << c.what;
    EXPECT_EQ(display_of(builder.ted(f)), c.shown) << c.what;
  }
}

// edit_step is called directly here because its result is the point: 1 when the field used the
// key, 0 when it did not.
TEST_F(EditField, KeysUsedAndRefused) {
  int f = field("", "____", "9999");
  start(builder, 0);
  // A plain character has only its low byte set. 0x3B00 and 0x4B00 have a zero low byte, so they
  // carry no character; the field knows the second as Left and has no use for the first.
  EVT_RECORD digit = key_event('1'), letter = key_event('a'), f1 = key_event(0x3B00), left = key_event(0x4B00);
  EXPECT_EQ(edit_step(&state, f, EDIT_KEY, &digit), 1);
  EXPECT_EQ(edit_step(&state, f, EDIT_KEY, &letter), 0) << "refused by the validation";
  EXPECT_EQ(edit_step(&state, f, EDIT_KEY, &f1), 0) << "a key without character";
  EXPECT_EQ(edit_step(&state, f, EDIT_KEY, &left), 1);
  EXPECT_EQ(state.active_edit, f) << "the field is edited again after a key";
}

// Two positions are followed together. The index counts characters of the text, the column counts
// places of the template, and "Name: " puts six columns before the first '_', so index 4 is column
// 10 and index 1 is column 7.
TEST_F(EditField, CursorKeysDeleteAndEsc) {
  int f = field("abcd", "Name: ____", "XXXX");
  start(builder, 0);
  EXPECT_EQ(state.cursor.index, 4) << "the cursor starts at the end of the text";
  EXPECT_EQ(state.cursor.column, 10);
  // Two steps left take the index from 4 to 2. Backspace then removes the character before the
  // cursor, at index 1, and the cursor moves back with it.
  key(0x4B00);
  key(0x4B00);
  key(0x0E08);  // Backspace: the 'b' goes
  EXPECT_STREQ(text_of(builder, f), "acd");
  EXPECT_EQ(state.cursor.index, 1);
  EXPECT_EQ(state.cursor.column, 7) << "the column is the '_' of the index";
  // Delete removes the character at the cursor and leaves the index at 1, so the jump to the end
  // that follows has a distance to cover.
  key(0x537F);  // Delete: the 'c' goes
  EXPECT_STREQ(text_of(builder, f), "ad");
  key(0x4D36);  // Shift+Right: the end
  EXPECT_EQ(state.cursor.index, 2);
  key(0x537F);  // Delete at the end of the text removes nothing
  EXPECT_STREQ(text_of(builder, f), "ad");
  key(0x4D00);  // Right at the end stays
  EXPECT_EQ(state.cursor.index, 2);
  // Shift with an arrow arrives in two forms, as a key code of its own (0x4D36, 0x4B34) or as the
  // plain code with the shift state set. Both have to jump to the end of the text rather than move
  // by one.
  key(0x4B00, EVT_SHIFT);  // Left with Shift: the start
  EXPECT_EQ(state.cursor.index, 0);
  // The cursor is first moved off the start, otherwise the next jump to the start would pass
  // without doing anything.
  key(0x4D00);
  key(0x4B34);  // Shift+Left
  EXPECT_EQ(state.cursor.index, 0);
  key(0x0E08);  // Backspace at the start does nothing
  EXPECT_STREQ(text_of(builder, f), "ad");
  // Esc is pressed from index 1, so the index 0 afterwards shows that emptying the field also
  // resets the cursor.
  key(0x4D00);
  key(0x011B);  // Esc empties the field
  EXPECT_STREQ(text_of(builder, f), "");
  EXPECT_EQ(state.cursor.index, 0);
  EXPECT_EQ(state.cursor.column, 6) << "the first '_' of the template";
}

// The index 40 lies beyond both the two characters of the text and the length of 7 that the field
// declares. Used as it stands it would address memory behind the text. The keys have to bring it
// back to the end, index 2, so that 'c' is appended and the index becomes 3.
TEST_F(EditField, AKeyWithACursorBeyondTheTextStaysInsideIt) {
  int f = field("ab", "______", "XXXXXX");
  start(builder, 0);
  state.cursor.index = 40;  // left from a longer field
  key(0x537F);
  key(0x7F81);
  type("c");
  EXPECT_STREQ(text_of(builder, f), "abc");
  EXPECT_EQ(state.cursor.index, 3);
}

TEST_F(EditField, CutCopyAndPaste) {
  builder = TreeBuilder{};
  builder.add(-1, G_BOX, 0, 0, 320, 96);
  // The first field has eight places and the second four, so the five characters copied from the
  // first cannot all fit into the second.
  int a = builder.add_ted(0, G_FTEXT, "hello", "________", "XXXXXXXX", 16, 16, 64, 16, OF_EDITABLE, 0, 0x1180, 0, 9);
  int b = builder.add_ted(0, G_FTEXT, "", "____", "XXXX", 16, 48, 32, 16, OF_EDITABLE, 0, 0x1180, 0, 5);
  start(builder, 0);
  ASSERT_EQ(state.edit_object, a);
  key(0x2D18);  // Ctrl+X
  EXPECT_STREQ(text_of(builder, a), "") << "cut empties the field";
  EXPECT_EQ(clipboard_text(), "hello\r\n") << "the text and a line end";
  // New text is typed so that the copy has to replace the "hello" the cut left on the clipboard.
  type("wxyz1");
  key(0x2E03);  // Ctrl+C
  EXPECT_STREQ(text_of(builder, a), "wxyz1") << "copy keeps the field";
  EXPECT_EQ(clipboard_text(), "wxyz1\r\n");
  key(0x0F09);  // Tab to the second field
  ASSERT_EQ(state.edit_object, b);
  key(0x2F16);  // Ctrl+V: typed up to the line end, while the field has room
  EXPECT_STREQ(text_of(builder, b), "wxyz");
  EXPECT_EQ(caret_get_word(&ws), 0) << "the caret word is back after the paste";
}

// edit_paste_text returns 1 only when every character was typed, and 0 when it stopped early. What
// was typed before the stop stays in the field.
TEST_F(EditField, PasteStopsAtTheLineEndOrAFullField) {
  int f = field("", "______", "XXXXXX");
  start(builder, 0);
  EXPECT_EQ(edit_paste_text(&state, "ab\ncd", 5), 0) << "stopped at the line feed";
  EXPECT_STREQ(text_of(builder, f), "ab");
  EXPECT_EQ(edit_paste_text(&state, "cd", 2), 1) << "all of it typed";
  // Four of six places are taken, so 'e' and 'f' fit. The paste ends before 'g': typed as a key,
  // 'g' would replace the last character of a full field and spoil the 'f'.
  EXPECT_EQ(edit_paste_text(&state, "efgh", 4), 0) << "the field is full after two more";
  EXPECT_STREQ(text_of(builder, f), "abcdef");
}

// A field of look 1 showing te_fontid cells of a longer text.
class ScrollingField : public EditField {
 protected:
  // The template has one '_' for each character, so the field starts full. The single 'X' serves
  // as validation for all of its places.
  int scrolling(int fontid, const std::string &text) {
    int f = field(text, std::string(text.size(), '_'), "X");
    // With the field at x 0, a click at 8 times n falls into cell n.
    builder.objects[f].ob_x = 0;
    builder.objects[f].ob_width = static_cast<int16_t>(fontid * 8);
    // In such a field te_fontid is the number of cells and te_fontsize the index of the first
    // character shown. The width is set to match, and start comes last because it already scrolls
    // to the cursor.
    builder.ted(f)->te_fontid = static_cast<int16_t>(fontid);
    start(builder, LOOK_OWN);
    return f;
  }
};

TEST_F(ScrollingField, ArrowsShowSixOfThirtyAndRightScrollsAtTheLastVisible) {
  int f = scrolling(10, "abcdefghijklmnopqrstuvwxyz0123");
  TEDINFO *ted = builder.ted(f);
  // Each arrow takes two cells, which leaves 10 - 4 = 6 for the text.
  EXPECT_EQ(edit_visible_width(ted, LOOK_OWN, 30), 6);
  EXPECT_EQ(state.cursor.index, 30);
  // Six places from offset 25 are 25 to 30, and 30 is the place behind the last character, where
  // the cursor stands.
  EXPECT_EQ(ted->te_fontsize, 25) << "the cursor at the end of the text is visible";
  key(0x4B34);  // to the start
  EXPECT_EQ(ted->te_fontsize, 0);
  for (int i = 0; i < 5; ++i) key(0x4D00);
  EXPECT_EQ(state.cursor.index, 5) << "on the last visible character";
  EXPECT_EQ(ted->te_fontsize, 0);
  key(0x4D00);
  EXPECT_EQ(ted->te_fontsize, 1) << "Right there scrolls by one";
  // The arrow moves the view and not the cursor: offset 2 shows 2 to 7, and index 6 is among them.
  key(0x7F81);  // the right arrow
  EXPECT_EQ(ted->te_fontsize, 2);
  EXPECT_EQ(state.cursor.index, 6) << "the cursor stays while it is visible";
  key(0x7F80);
  EXPECT_EQ(state.cursor.index, 6);
  // Offset 0 shows 0 to 5, so index 6 would be out of sight and is pulled back to 5.
  key(0x7F80);
  EXPECT_EQ(ted->te_fontsize, 0);
  EXPECT_EQ(state.cursor.index, 5) << "the cursor moves when it would leave the visible part";
  key(0x7F80);
  EXPECT_EQ(ted->te_fontsize, 0);
  EXPECT_EQ(state.cursor.index, 4) << "at offset 0 the left arrow moves as Left";
  // The cursor goes to the end first so that the field is scrolled when editing ends; otherwise
  // the final 0 would prove nothing.
  key(0x4D36);
  dlg_end_edit(&state);
  EXPECT_EQ(ted->te_fontsize, 0) << "the rest position when editing ends";
}

TEST_F(ScrollingField, ANarrowFieldScrollsAndItsArrowsDoNotOverlap) {
  int f = scrolling(3, "abcdefghij");
  TEDINFO *ted = builder.ted(f);
  // Three cells less four for the arrows would be -1, which is held at 0.
  EXPECT_EQ(edit_visible_width(ted, LOOK_OWN, 10), 0) << "never below 0";
  key(0x4B34);
  EXPECT_EQ(ted->te_fontsize, 0);
  // Cells 0 and 1 are the left arrow; the right one starts at cell 2, where the painter draws it.
  click(2 * 8 + 3, 32 + 4);
  EXPECT_EQ(ted->te_fontsize, 1);
  EXPECT_EQ(state.cursor.index, 1);
  click(3, 32 + 4);
  EXPECT_EQ(ted->te_fontsize, 0);
  EXPECT_EQ(state.cursor.index, 0);
  // At index 0 of a full field the character is inserted and the rest shifts right, so 'j' is
  // lost. Replacing the last character happens only with the cursor at the end.
  type("Z");
  EXPECT_STREQ(text_of(builder, f), "Zabcdefghi")
      << "typing goes on in a field of no visible cells; the last falls off";
}

TEST_F(EditField, CaretStandsBehindTheColumnInTheFieldsColour) {
  font_tables_grow(0);
  int f = field("abc", "Name: ________", "XXXXXXXX");
  // The colour is set before start, since start places the caret and gives it its style.
  builder.ted(f)->te_color = 0x1280;
  start(builder, 0);
  int16_t width, height;
  vdi_text_extent(&ws, 1, vdi_std_font_height(), 0, "Name: abc", &width, &height);
  // The expected positions come from measuring with the font in use. A width of zero would let the
  // caret comparison pass at the field's left edge.
  ASSERT_GT(width, 0);
  EXPECT_EQ(ws.caret_x, 16 + width);
  EXPECT_EQ(ws.caret_y, 32 + (16 - height) / 2);
  EXPECT_EQ(ws.caret_style, 2) << "the text colour of te_color";
  // A right-justified field shifts by what the displayed string leaves free.
  builder.ted(f)->te_just = 1;
  char *display = edit_format_text(nullptr, "Name: ________", 0, text_of(builder, f), 9, "X", 0, '_', 0);
  int16_t full, h2;
  vdi_text_extent(&ws, 1, vdi_std_font_height(), 0, display, &full, &h2);
  edit_place_caret(&state, builder.tree(), f, 6, display);
  int16_t label, h3;
  vdi_text_extent(&ws, 1, vdi_std_font_height(), 0, "Name: ", &label, &h3);
  // The string starts at the right edge less its full width, free '_' included. Column 6 lies
  // behind "Name: ", so the width of that label is added.
  EXPECT_EQ(ws.caret_x, 16 + builder.objects[f].ob_width - full + label);
  mem_free(display);
}

TEST(CharTable, RowsHoldEveryCodeBehindABlank) {
  OBJECT *tree = char_table_module_tree(CHAR_TABLE);
  ASSERT_NE(tree, nullptr);
  for (int row = CT_ROW_1; row <= CT_ROW_8; ++row) {
    const char *text = tree[row].ob_spec.free_string;
    // The length check also shows that no zero byte ended the row early, which is why code 0 has
    // to be held as a blank.
    ASSERT_EQ(std::strlen(text), 64u) << row;
    for (int cell = 0; cell < 32; ++cell) {
      // Eight rows of 32 cells cover the codes 0 to 255; the third row's cell 3, for example, is 2
      // * 32 + 3 = 67.
      int code = (row - CT_ROW_1) * 32 + cell;
      // char may be signed, so the mask brings codes from 0x80 up back to 128 to 255 before they
      // are compared.
      int shown = text[2 * cell] & 0xFF;
      int expected = code == 0 || code == 0x0A ? ' ' : code == 0x15 ? 0xDD : code == 0xE1 ? 0x9E : code;
      EXPECT_EQ(shown, expected) << "code " << code;
      EXPECT_EQ(text[2 * cell + 1], ' ');
    }
  }
}

TEST(CharTable, ACellIsPickedByTheClicksOffset) {
  const char *row = "a b c ";
  struct Case {
    int x;
    int picked;
  };
  // With cells 8 wide each character owns 16 pixels, starting half a cell before its own: 'b'
  // stands at 16 to 23 and is picked from 12, 'c' from 28. At 44 a fourth character would begin,
  // which the row does not have, so the result is 0, as it is left of the row.
  const Case cases[] = {{0, 'a'}, {3, 'a'}, {11, 'a'}, {12, 'b'}, {20, 'b'}, {28, 'c'}, {44, 0}, {-1, 0}};
  for (const Case &c : cases) EXPECT_EQ(edit_pick_from_row(row, c.x, 8), c.picked) << c.x;
}

}  // namespace
