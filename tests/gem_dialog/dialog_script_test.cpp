// Whole dialogs run by dlg_do in their dialog windows and driven by scripted input at the
// message level: keys through the window's key translation, clicks and drags of the mouse. The
// results are what the dialog leaves: its exit object, the texts of its fields, the states of
// its buttons, the clipboard.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "gem/dialog/edit_field.h"
#include "gem/dialog/modules/char_table_module.h"
#include "gem/objects/edit_text.h"
#include "gem/window/event_loop.h"
#include "platform/clipboard.h"
#include "platform/global_memory.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "resource/spec.h"
#include "support/mem.h"

namespace {

int closed_with = -100;
void on_close(void *, int exit_object) { closed_with = exit_object; }

// The dialog: two fields, a radio group, a DEFAULT button, a cancel button, a button with a
// shortcut, a touch-exit button and a tri-state box, in the program's own look.
enum { ROOT, NAME, CODE, GROUP, ONE, TWO, OK, CANCEL, SAVE, GO, MAYBE };

class DialogScript : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    closed_with = -100;
    b.add(-1, G_BOX, 0, 0, 320, 176, 0, 0, 0x00011100);
    b.add_ted(0, G_FTEXT, "", "Name: ________", "XXXXXXXX", 16, 16, 112, 16, OF_EDITABLE, 0, 0x1180, 0, 9);
    b.add_ted(0, G_FTEXT, "", "Code: ____", "9999", 16, 40, 80, 16, OF_EDITABLE, 0, 0x1180, 0, 5);
    b.add(0, G_IBOX, 16, 72, 200, 16);
    b.add_string(GROUP, G_BUTTON, "One", 0, 0, 64, 16, OF_SELECTABLE | OF_RBUTTON, OS_SELECTED);
    b.add_string(GROUP, G_BUTTON, "Two", 80, 0, 64, 16, OF_SELECTABLE | OF_RBUTTON);
    b.add_string(0, G_BUTTON, "OK", 16, 144, 64, 16, OF_SELECTABLE | OF_DEFAULT | OF_EXIT);
    b.add_string(0, G_BUTTON | 31 << 8, "Cancel", 96, 144, 64, 16, OF_SELECTABLE | OF_EXIT);
    b.add_string(0, G_BUTTON | 18 << 8, "[Save", 176, 144, 64, 16, OF_SELECTABLE | OF_EXIT);
    b.add_string(0, G_BUTTON, "Go", 256, 144, 48, 16, OF_SELECTABLE | OF_TOUCHEXIT);
    b.add_string(0, G_BUTTON | 23 << 8, "Maybe", 16, 100, 96, 16, OF_SELECTABLE);
    tree = b.tree();
  }
  // Runs the dialog modally; the exit object its close callback got.
  int run() {
    int16_t exit_object = -1;
    EXPECT_EQ(dlg_do(tree, nullptr, &exit_object, 0, on_close, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(dlgwin_depth, 0);
    EXPECT_EQ(exit_object, closed_with);
    return closed_with;
  }
  // Where an object of the running dialog lies on the screen, a few pixels into it.
  PF_POINT at(int object, int dx = 4, int dy = 4) {
    int16_t x, y;
    objc_offset(tree, static_cast<int16_t>(object), &x, &y);
    PF_POINT origin = client_origin(dlgwin_top);
    return PF_POINT{origin.x + x + dx, origin.y + y + dy};
  }
  void click_on(int object) {
    PF_POINT p = at(object);
    kit_click(PF_BUTTON_LEFT, p.x, p.y);
  }
  static void type(const char *text) {
    for (const char *c = text; *c; ++c) {
      char one[2] = {*c, 0};
      kit_key(std::toupper(static_cast<unsigned char>(*c)), one);
    }
  }
  static void with(int modifier, int vk, const char *text = nullptr) {
    kit_key_down(modifier);
    kit_key(vk, text);
    kit_key_up(modifier);
  }
  std::string text(int object) { return b.ted(object)->te_ptext; }
  TreeBuilder b;
  OBJECT *tree = nullptr;
};

TEST_F(DialogScript, KeysWalkTheFieldsAndReturnChoosesTheDefault) {
  kit_later([] {
    type("ann");
    kit_key(PF_VK_TAB);
    type("12x3");        // '9' refuses the letter
    kit_key(PF_VK_TAB);  // Tab on the last field stays there
    type("4");
  });
  kit_later([] {
    with(PF_VK_SHIFT, PF_VK_TAB);
    with(PF_VK_SHIFT, PF_VK_TAB);  // Shift+Tab on the first field stays there
    type("e");
    kit_key(PF_VK_RETURN, "\r");  // to the second field
  });
  std::string after_first_return;
  kit_later([&] {
    after_first_return = text(NAME) + "|" + text(CODE);
    kit_key(PF_VK_RETURN, "\r");  // on the last field: the DEFAULT button
  });
  EXPECT_EQ(run(), OK);
  EXPECT_EQ(after_first_return, "anne|1234");
  EXPECT_EQ(text(NAME), "anne");
  EXPECT_EQ(text(CODE), "1234");
  EXPECT_FALSE(tree[OK].ob_state & OS_SELECTED) << "the exit object is shown unselected at the end";
}

TEST_F(DialogScript, EscEmptiesTheEditedFieldAndCancelsADialogWithoutOne) {
  std::string emptied;
  kit_later([] {
    type("bob");
    kit_key(PF_VK_ESCAPE, "\x1b");
  });
  kit_later([&] {
    emptied = text(NAME);
    click_on(CANCEL);
  });
  EXPECT_EQ(run(), CANCEL);
  EXPECT_EQ(emptied, "") << "a field being edited takes the Esc";

  // Without editable fields Esc chooses the cancel button.
  tree[NAME].ob_flags = 0;
  tree[CODE].ob_flags = 0;
  kit_later([] { kit_key(PF_VK_ESCAPE, "\x1b"); });
  EXPECT_EQ(run(), CANCEL);
}

TEST_F(DialogScript, AltWithALetterWhileEditingChoosesTheButtonOfThatShortcut) {
  kit_later([] {
    type("x");
    with(PF_VK_MENU, 'S');  // the "[Save" button's shortcut, not a character for the field
  });
  EXPECT_EQ(run(), SAVE);
  EXPECT_EQ(text(NAME), "x");
}

TEST_F(DialogScript, AClickWithdrawnByMovingOffKeepsTheDialogGoing) {
  unsigned shown_pressed = 0, shown_after = 0;
  PF_POINT off{};
  // While the button is held the window system polls the mouse: the move off waits until the
  // press shows on the button.
  std::function<void()> move_off = [&] {
    if (!(tree[OK].ob_state & OS_SELECTED)) {
      kit_later_poll(move_off);
      return;
    }
    shown_pressed = tree[OK].ob_state & OS_SELECTED;
    kit_move(off.x, off.y);
    kit_later_poll([&] {
      kit_button_up(PF_BUTTON_LEFT, off.x, off.y);
      kit_later([&] {
        shown_after = tree[OK].ob_state & OS_SELECTED;
        click_on(CANCEL);
      });
    });
  };
  kit_later([&] {
    PF_POINT p = at(OK);
    off = at(ROOT, 300, 100);
    kit_button_down(PF_BUTTON_LEFT, p.x, p.y);
    kit_later_poll(move_off);
  });
  EXPECT_EQ(run(), CANCEL);
  EXPECT_EQ(shown_pressed, OS_SELECTED) << "pressed, the button shows selected";
  EXPECT_EQ(shown_after, 0u) << "released off it, the button shows its old state";
}

// A list-like touch-exit button: a single click goes on (the filter leaves it), a double
// click ends the dialog.
int16_t double_click_ends(DLG_STATE *, int object) { return (object & DLG_EXIT_DOUBLE) ? 0 : -2; }

TEST_F(DialogScript, ADoubleClickOnATouchExitButtonReportsBit15) {
  kit_later([this] {
    PF_POINT p = at(GO);
    kit_click(PF_BUTTON_LEFT, p.x, p.y);
    kit_click(PF_BUTTON_LEFT, p.x, p.y);
  });
  int16_t exit_object = -1;
  EXPECT_EQ(dlg_do(tree, double_click_ends, &exit_object, 0, on_close, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(closed_with & 0x7FFF, GO);
  EXPECT_TRUE(closed_with & DLG_EXIT_DOUBLE);
  EXPECT_EQ(exit_object, closed_with);
}

TEST_F(DialogScript, ClicksCycleTheTriStateBoxAndKeepTheRadioGroup) {
  std::vector<uint16_t> states;
  for (int i = 0; i < 3; ++i)
    kit_later([&, i] {
      if (i > 0) states.push_back(tree[MAYBE].ob_state & (OS_SELECTED | OS_CHECKED));
      kit_advance(1000);  // no double click
      click_on(MAYBE);
    });
  kit_later([&] {
    states.push_back(tree[MAYBE].ob_state & (OS_SELECTED | OS_CHECKED));
    click_on(TWO);
  });
  kit_later([&] {
    kit_advance(1000);
    click_on(TWO);  // the selected radio button again
  });
  kit_later([&] { click_on(OK); });
  EXPECT_EQ(run(), OK);
  EXPECT_EQ(states, (std::vector<uint16_t>{OS_CHECKED, OS_SELECTED, 0}));
  EXPECT_TRUE(tree[TWO].ob_state & OS_SELECTED) << "the group keeps its selected button";
  EXPECT_FALSE(tree[ONE].ob_state & OS_SELECTED);
}

TEST_F(DialogScript, AWindowDialogTakesKeysAndClosesOnItsDefault) {
  settings.dialwind = 1;
  WINDOW_RECORD *window = dlg_do(tree, nullptr, nullptr, 0, on_close, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  PF_HWND hwnd = window->ws->window;
  std::string typed;
  kit_later([hwnd] {
    pf_set_focus(hwnd);
    type("zed");
    kit_key(PF_VK_TAB);
    type("7");
  });
  kit_later([&] {
    typed = text(NAME) + "|" + text(CODE);
    kit_key(PF_VK_RETURN, "\r");
  });
  kit_later([] { pf_post_quit_message(0); });
  event_loop();
  EXPECT_EQ(typed, "zed|7");
  EXPECT_EQ(closed_with, OK) << "Return on the last field chose the DEFAULT button and closed the window";
  EXPECT_FALSE(pf_is_window(hwnd));
}

// The character table: a popup window of the 256 characters, picked from with a click.
TEST_F(DialogTest, TheCharacterTablePicksTheClickedCharacter) {
  OBJECT *table = char_table_module_tree(CHAR_TABLE);
  ASSERT_NE(table, nullptr);
  // Where a cell of a row lies on the screen while the table is open.
  auto cell = [table](int row, int index) {
    int16_t x, y;
    objc_offset(table, static_cast<int16_t>(row), &x, &y);
    PF_POINT origin = client_origin(dlgwin_top);
    return PF_POINT{origin.x + x + index * 16 + 2, origin.y + y + 4};
  };
  struct Case {
    const char *what;
    int button, row, index;
    int picked, c;
  };
  // clang-format off
  const Case cases[] = {
      {"'A' in the third row", PF_BUTTON_LEFT, CT_ROW_3, 1, 1, 'A'},
      {"the German sharp s stands in the cell of 0xE1", PF_BUTTON_LEFT, CT_ROW_8, 1, 1, 0x9E},
      {"the right button cancels", PF_BUTTON_RIGHT, CT_ROW_3, 1, 0, 0},
      {"a click outside the rows cancels", PF_BUTTON_LEFT, -1, 0, 0, 0},
  };
  // clang-format on
  for (const Case &c : cases) {
    int depth = 0;
    kit_later([&] {
      depth = dlgwin_depth;
      PF_POINT p = c.row >= 0 ? cell(c.row, c.index) : PF_POINT{5, 5};
      kit_click(c.button, p.x, p.y);
    });
    int picked = 0;
    EXPECT_EQ(edit_pick_char(&picked, 500, 400), c.picked) << c.what;
    EXPECT_EQ(picked, c.c) << c.what;
    EXPECT_EQ(depth, 1) << c.what << ": shown in a popup window";
    EXPECT_EQ(dlgwin_depth, 0) << c.what;
  }
}

TEST_F(DialogScript, InsertTypesACharacterPickedFromTheTable) {
  OBJECT *table = char_table_module_tree(CHAR_TABLE);
  int depth = 0;
  kit_later([] {
    type("x");
    kit_move(500, 400);
    kit_key(PF_VK_INSERT);
  });
  kit_later([&] {
    depth = dlgwin_depth;
    int16_t x, y;
    objc_offset(table, CT_ROW_3, &x, &y);
    PF_POINT origin = client_origin(dlgwin_top);
    kit_click(PF_BUTTON_LEFT, origin.x + x + 2 * 16 + 2, origin.y + y + 4);  // 'B'
  });
  kit_later([] {
    kit_key(PF_VK_RETURN, "\r");
    kit_key(PF_VK_RETURN, "\r");
  });
  EXPECT_EQ(run(), OK);
  EXPECT_EQ(depth, 2) << "the table over the dialog";
  EXPECT_EQ(text(NAME), "xB");
}

// A dialog of fields with templates and validation.
class FieldScript : public DialogScript {};

std::string clipboard_text() {
  if (!pf_open_clipboard(nullptr)) return "(not open)";
  std::string out = "(none)";
  if (PF_HGLOBAL block = pf_get_clipboard_data(1)) {
    const char *data = static_cast<const char *>(pf_global_lock(block));
    out.assign(data, strnlen(data, pf_global_size(block)));
    pf_global_unlock(block);
  }
  pf_close_clipboard();
  return out;
}

TEST_F(FieldScript, DigitsHiddenInputAFullFieldAndCtrlX) {
  // The first field takes digits only, the second hides what is typed.
  b.ted(NAME)->te_pvalid = b.buffer("********", 0);
  std::string shown;
  kit_later([] {
    type("pw");
    kit_key(PF_VK_TAB);
    type("1a2b3c45");  // letters refused; the fifth digit replaces the fourth
  });
  kit_later([&] {
    TEDINFO *ted = b.ted(NAME);
    char *display =
        edit_format_text(nullptr, ted->te_ptmplt, 0, ted->te_ptext, ted->te_txtlen, ted->te_pvalid, 0, '_', 0);
    shown = display ? display : "";
    mem_free(display);
    with(PF_VK_CONTROL, 'X', "\x18");  // cut the digits
  });
  std::string code_after_cut;
  kit_later([&] {
    code_after_cut = text(CODE);
    click_on(OK);
  });
  EXPECT_EQ(run(), OK);
  EXPECT_EQ(text(NAME), "pw") << "the hidden field holds the real characters";
  EXPECT_EQ(shown, "Name: **______");
  EXPECT_EQ(code_after_cut, "");
  EXPECT_EQ(clipboard_text(), "1235\r\n") << "the cut text with its line end";
}

}  // namespace
