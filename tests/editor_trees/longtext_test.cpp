// The long text field: its positions built from a template and validation string and written
// back, its keys in a running dialog on the test kit (input positions by '_' and Alt, literals,
// the keys that do nothing at the ends, Esc, a full field, scrolling), its dimmed input
// positions on the screen, and the objects given back whole when it is removed.
#include "editor/trees/longtext.h"

#include <gtest/gtest.h>

#include <string>

#include "common/obj_tree_builder.h"
#include "gem/dialog/dlgwin.h"
#include "gem/dialog/edit_field.h"
#include "gem/draw/obj_tree.h"
#include "gem/vdi/font_table.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/window_pos.h"
#include "resource/spec.h"
#include "trees_fixture.h"

namespace {

struct Built {
  std::string positions;
  std::string inputs;  // 'i' at an input position, '.' at a literal
  int length;
};

Built built(const LONGTEXT_FIELD &field) {
  Built b{std::string(field.positions, field.length), "", field.length};
  for (int i = 0; i < field.length; ++i) b.inputs += field.input[i] ? 'i' : '.';
  return b;
}

TEST(LongtextBuild, InputPositionsShowTheirValidationCharacterAndCommitGivesBothBack) {
  struct Case {
    const char *tmplt, *valid;
    const char *positions, *inputs;
    const char *valid_out;
  };
  // clang-format off
  const Case cases[] = {
      {"Date: __.__.__", "9",  "Date: 99.99.99", "......ii.ii.ii", "999999"},
      {"___",            "9A", "9AA",            "iii",            "9AA"},
      // An empty validation string accepts anything, as 'X' does.
      {"Key: __",        "",   "Key: XX",        ".....ii",        "XX"},
      {"plain",          "X",  "plain",          ".....",          ""},
  };
  // clang-format on
  for (const Case &c : cases) {
    LONGTEXT_FIELD field{};
    field.visible_width = 75;
    EXPECT_EQ(longtext_build(&field, c.tmplt, LONGTEXT_MAX, c.valid, 0), LONGTEXT_MAX);
    Built b = built(field);
    EXPECT_EQ(b.positions, c.positions) << c.tmplt;
    EXPECT_EQ(b.inputs, c.inputs) << c.tmplt;
    EXPECT_EQ(field.positions[b.length], '_') << "free positions hold '_'";
    EXPECT_EQ(std::strlen(field.positions), size_t(LONGTEXT_MAX));
    EXPECT_EQ(longtext_commit(&field), b.length);
    EXPECT_STREQ(field.template_out, c.tmplt);
    EXPECT_STREQ(field.valid_out, c.valid_out) << c.tmplt;
  }
  LONGTEXT_FIELD field{};
  field.visible_width = 20;
  longtext_build(&field, "[Save: __", LONGTEXT_MAX, "X", 1);
  EXPECT_EQ(field.shortcut_position, 0) << "the letter after '['";
  EXPECT_EQ(built(field).positions, "Save: XX");
  EXPECT_EQ(field.visible_width, 19) << "the '[' takes no column";
}

// A dialog of a scrolling text field (1), a long text field (2) and OK (3) on the test kit.
class Longtext : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    open_world();
    std::string places(75, '_');
    b.add(-1, G_BOX, 0, 0, 700, 96);
    b.add_ted(0, G_FTEXT, "", places, "X", 8, 16, 600, 16, OF_EDITABLE, 0, 0x1180, 0, 76);
    b.add_ted(0, G_FTEXT, "", places, "X", 8, 40, 600, 16, OF_EDITABLE, 0, 0x1180, 0, 76);
    b.add_string(0, G_BUTTON, "OK", 600, 70, 64, 16, OF_SELECTABLE | OF_EXIT | OF_DEFAULT);
    tree = b.tree();
    text_ted = tree[1].ob_spec.tedinfo;
    template_ted = tree[2].ob_spec.tedinfo;
    text_buffer = text_ted->te_ptext;
    ASSERT_TRUE(longtext_install(tree, 1, 2));
    field = reinterpret_cast<LONGTEXT_FIELD *>(tree[2].ob_spec.index);
  }
  void TearDown() override {
    longtext_remove(tree, 1, 2);
    TreesTest::TearDown();
  }
  // Runs the dialog with the long field holding the template and validation string; the steps
  // run while it waits, the last one ends it with OK.
  void run(const char *tmplt, const char *valid) {
    longtext_build(field, tmplt, LONGTEXT_MAX, valid, 0);
    kit_later([] {
      PF_POINT origin = {0, 0};
      pf_client_to_screen(dlgwin_top, &origin);
      int16_t x, y;
      objc_offset(dlgwin_stack[dlgwin_depth - 1].tree, 3, &x, &y);
      kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
    });
    DLG_STATE state;
    dlg_state_init(&state, tree, 2, nullptr, nullptr);
    cursor = &state.cursor;
    dlg_run(&state);
    longtext_commit(field);
  }
  static void with(int modifier, int vk, const char *text = nullptr) {
    kit_key_down(modifier);
    kit_key(vk, text);
    kit_key_up(modifier);
  }
  TreeBuilder b;
  OBJECT *tree = nullptr;
  TEDINFO *text_ted = nullptr, *template_ted = nullptr;
  char *text_buffer = nullptr;
  LONGTEXT_FIELD *field = nullptr;
  EDIT_CURSOR *cursor = nullptr;
};

TEST_F(Longtext, InstallMakesA255CharacterTextFieldShownInItsWidth) {
  EXPECT_EQ(tree[2].ob_type & 0xFF, EDIT_LONGTEXT_TYPE);
  EXPECT_EQ(field->visible_width, 75);
  EXPECT_EQ(field->maximum, 255);
  EXPECT_EQ(text_ted->te_txtlen, 256);
  EXPECT_EQ(text_ted->te_tmplen, 256);
  EXPECT_EQ(text_ted->te_fontid, 75) << "a scrolling field as wide as it was";
  EXPECT_EQ(std::strlen(text_ted->te_ptmplt), 255u);
}

// Typing: '_' makes an input position for anything, a character with Alt one for that
// character, any other character (also with AltGr, which comes as Ctrl and Alt) a literal.
TEST_F(Longtext, UnderscoreAndAltMakeInputPositionsAndOtherCharactersLiterals) {
  kit_later([this] {
    with(PF_VK_SHIFT, PF_VK_RIGHT);  // to the end of the field's text
    kit_key('A', "a");
    kit_key(PF_VK_OEM_MINUS, "_");
    with(PF_VK_MENU, '9');
    kit_key_down(PF_VK_CONTROL);
    with(PF_VK_MENU, 'Q');
    kit_key_up(PF_VK_CONTROL);
    (void)this;
  });
  run("ID ", "9");
  std::string tmplt = field->template_out;
  ASSERT_EQ(tmplt.size(), 7u) << tmplt;
  EXPECT_EQ(tmplt.substr(0, 6), "ID a__");
  EXPECT_NE(tmplt[6], '_') << "AltGr's character stands as a literal";
  EXPECT_STREQ(field->valid_out, "X9");
}

TEST_F(Longtext, BackspaceAtTheStartAndDeleteAtTheEndDoNothing) {
  std::string after_backspace, after_delete;
  kit_later([&] {
    with(PF_VK_SHIFT, PF_VK_LEFT);
    kit_key(PF_VK_BACK, "\b");
    longtext_commit(field);
    after_backspace = field->template_out;
    with(PF_VK_SHIFT, PF_VK_RIGHT);
    kit_key(PF_VK_DELETE);
    longtext_commit(field);
    after_delete = field->template_out;
  });
  run("ab_", "9");
  EXPECT_EQ(after_backspace, "ab_");
  EXPECT_EQ(after_delete, "ab_");
}

TEST_F(Longtext, EscEmptiesTheTemplateAndTheValidationString) {
  kit_later([] { kit_key(PF_VK_ESCAPE, "\x1b"); });
  run("Name: ____", "A");
  EXPECT_STREQ(field->template_out, "");
  EXPECT_STREQ(field->valid_out, "");
  EXPECT_EQ(field->length, 0);
}

TEST_F(Longtext, TypingIntoAFullFieldDropsTheLastPosition) {
  std::string full(254, 'a');
  full += 'z';
  kit_later([] {
    with(PF_VK_SHIFT, PF_VK_LEFT);
    kit_key('B', "b");
  });
  run(full.c_str(), "X");
  EXPECT_EQ(field->length, 255);
  EXPECT_EQ(std::string(field->template_out), "b" + std::string(254, 'a')) << "the last 'z' fell off";
}

// A field of 100 positions in 75 columns scrolls: 71 positions between the arrow cells; the
// cursor moving past the right edge moves the window.
TEST_F(Longtext, AFieldLongerThanItsWidthShows71PositionsAndScrollsWithTheCursor) {
  std::string hundred(100, 'm');
  std::vector<int> offsets;
  kit_later([] { with(PF_VK_SHIFT, PF_VK_LEFT); });
  for (int i = 0; i < 72; ++i)
    kit_later([&] {
      offsets.push_back(field->scroll_offset);
      kit_key(PF_VK_RIGHT);
    });
  kit_later([&] { offsets.push_back(field->scroll_offset); });
  run(hundred.c_str(), "X");
  ASSERT_EQ(offsets.size(), 73u);
  EXPECT_EQ(offsets[71], 0) << "the cursor after the 71st position is still shown";
  EXPECT_EQ(offsets[72], 1) << "one more scrolls by one";
}

// The input positions show their validation character dimmed; the literals stand plain.
TEST_F(Longtext, InputPositionsAreDimmedOnTheScreen) {
  int literal = 0, input = 0, input_grey = 0;
  kit_later([&] {
    PF_POINT origin = {0, 0};
    pf_client_to_screen(dlgwin_top, &origin);
    int16_t x, y, cw, ch;
    objc_offset(tree, 2, &x, &y);
    vdi_char_cell(nullptr, &cw, &ch);
    QImage screen = kit_screen_image();
    // Black and grey pixels of a cell (the underline of the field's row left out).
    auto count = [&](int cell, bool grey) {
      int n = 0;
      for (int py = 0; py < ch - 2; ++py)
        for (int px = 0; px < cw; ++px) {
          unsigned p = screen.pixel(origin.x + x + cell * cw + px, origin.y + y + py) & 0xFFFFFF;
          n += grey ? (p != 0 && p != 0xFFFFFF) : p == 0;
        }
      return n;
    };
    literal = count(1, false);
    input = count(2, false);
    input_grey = count(2, true);
  });
  run("_9_", "9");
  EXPECT_GT(literal, 0);
  EXPECT_EQ(input, 0) << "the input position's 9 is dimmed";
  EXPECT_GT(input_grey, 0) << "and still shows";
}

// Removing the field gives both objects what they had, so the tree draws and frees as before.
TEST_F(Longtext, RemoveGivesBothObjectsTheirTedinfoAndBuffersBack) {
  longtext_remove(tree, 1, 2);
  EXPECT_EQ(tree[2].ob_type & 0xFF, G_FTEXT);
  EXPECT_EQ(tree[2].ob_spec.tedinfo, template_ted);
  EXPECT_EQ(text_ted->te_ptext, text_buffer);
  EXPECT_EQ(text_ted->te_txtlen, 76);
  EXPECT_EQ(text_ted->te_fontid, 0);
  EXPECT_EQ(std::strlen(text_ted->te_ptmplt), 75u);
  // Drawn after the removal as a plain FTEXT.
  WINDOW_RECORD *desktop = win_find_desktop();
  obj_draw_extent(&look_interface, desktop->ws, tree, 0, 8);
  EXPECT_TRUE(longtext_install(tree, 1, 2)) << "installed again for the fixture's end";
  field = reinterpret_cast<LONGTEXT_FIELD *>(tree[2].ob_spec.index);
}

}  // namespace
