// Texts and numbers in running dialogs, stacked choices, stepping a choice, and the window
// tree services: what the fields hold and what the dialog's window shows.
#include <gtest/gtest.h>

#include <QPainter>
#include <climits>
#include <string>

#include "dialog_fixture.h"
#include "gem/dialog/dlg_fields.h"
#include "gem/objects/obj_text.h"
#include "gem/window/win_close.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "gem/window/win_tree.h"
#include "support/mem.h"

namespace {

// Exercises the dialog and window helpers on small object trees built in memory, then reads back
// the tree's fields or the pixels of the window surface. One fixture keeps a dialog state that has
// no window of its own until a test opens one and stores it there. The other opens a real window
// with the tree as its tool tree. Callbacks are plain functions that count into file-wide
// variables, so a test sets those to zero before it relies on them. Pixel checks need the window
// opened and its pending messages dispatched first.
class DialogFields : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    int root = b.add(-1, G_BOX, 0, 0, 200, 100, 0, 0, 0x00011100);
    // The last argument is te_txtlen: 5 leaves room for four characters and the terminating zero,
    // matching the four places of the template.
    number = b.add_ted(root, G_FTEXT, "12", "Count: ____", "9999", 10, 10, 100, 16, OF_EDITABLE, 0, 0x1180, 0, 5);
    typed = b.add_ted(root, G_FTEXT, "7x", "Other: ____", "XXXX", 10, 40, 100, 16, OF_EDITABLE);
    label = b.add_ted(root, G_TEXT, "", "", "", 10, 70, 100, 16);
    tree = b.tree();
    dlg_state_init(&state, tree, 0, nullptr, nullptr);
  }
  std::string text(int object) { return obj_text_ptr(tree, object); }
  TreeBuilder b;
  OBJECT *tree = nullptr;
  int number = 0, typed = 0, label = 0;
  DLG_STATE state;
};

struct NUMBER_CASE {
  const char *text;
  int32_t as_int;
  uint32_t as_uint;
};

// Each text goes through both readers. Leading blanks are skipped and reading stops at the first
// character that is no digit, so "  42 5" gives 42. The unsigned reader accepts no sign: "+7" is 7
// as int but 0 as unsigned. 2147483648 is one above INT32_MAX, so the signed result sticks at the
// limit while the unsigned one still holds it.
TEST_F(DialogFields, NumbersAreReadFromTheTextsAndSaturateAtTheLimits) {
  const NUMBER_CASE cases[] = {
      {" -12a", -12, 0},
      {"abc", 0, 0},
      {"\t+7", 7, 0},
      {"  42 5", 42, 42},
      {"-", 0, 0},
      {"2147483647", INT32_MAX, 2147483647u},
      {"2147483648", INT32_MAX, 2147483648u},
      {"-2147483648", INT32_MIN, 0},
      {"-99999999999999", INT32_MIN, 0},
      {"4294967295", INT32_MAX, UINT32_MAX},
      {"99999999999999999999", INT32_MAX, UINT32_MAX},
  };
  for (const NUMBER_CASE &c : cases) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%s", c.text);
    // The text pointer itself is exchanged, so the label's own empty text sets no limit on the
    // length of a case. The buffer lasts for one pass, and each pass sets the pointer again before
    // reading.
    tree[label].ob_spec.tedinfo->te_ptext = buffer;
    EXPECT_EQ(dlg_get_int(&state, label), c.as_int) << c.text;
    EXPECT_EQ(dlg_get_uint(&state, label), c.as_uint) << c.text;
  }
}

TEST_F(DialogFields, SetTextsLeaveTheFieldWithTheCursorAlone) {
  // Marks the field as the one being edited, which is what makes the setter below leave it alone;
  // the number field is not marked and takes its texts.
  state.edit_object = (int16_t)typed;
  dlg_set_int(&state, typed, 5, 0);
  EXPECT_EQ(text(typed), "7x") << "what the user typed stays";
  dlg_set_int(&state, number, -3, 0);
  EXPECT_EQ(text(number), "-3");
  // The negative width pads with zeros to four places, so 42 becomes 0042; the width 0 used above
  // adds no padding.
  dlg_set_uint(&state, number, 42, -4);
  EXPECT_EQ(text(number), "0042");
  dlg_set_text(&state, number, "123456789");
  EXPECT_EQ(text(number), "1234") << "cut to the field's room (te_txtlen 5)";
}

// A field is redrawn when its text changed, and only then: paint over it and see whether the
// dialog window shows it again.
TEST_F(DialogFields, AnUnchangedNumberDoesNotRedrawTheField) {
  DLGWIN_SLOT *slot = dlgwin_open_centered(&look_interface, tree);
  ASSERT_NE(slot, nullptr);
  // The setters can only redraw through a window the state knows, so both the window and its slot
  // are stored before the first set.
  state.ws = slot->ws;
  state.slot = slot;
  PF_HWND hwnd = slot->ws->window;
  // Paints straight into the surface, behind the dialog's back: a pixel that is still red later
  // has not been drawn by the dialog since.
  auto smear = [&] {
    QPainter painter(pf_window_surface(hwnd));
    painter.fillRect(0, 0, 200, 100, QColor(255, 0, 0));
  };
  // Counts red pixels in the text area only: 7 characters of "Count: " and 4 template places make
  // 11 cells of 8 by 16, or 1408 pixels. The field is 100 wide, and the rest is not examined.
  auto red_left = [&] {
    int red = 0;
    // "Count: 12__" in the 8 by 16 system face.
    for (int y = 10; y < 26; y++)
      for (int x = 10; x < 10 + 11 * 8; x++)
        if (pixel(hwnd, x, y) == 0xFF0000u) red++;
    return red;
  };
  smear();
  // The field already holds "12", so this call changes nothing. The red it leaves also serves the
  // next call, without a second smear.
  dlg_set_int(&state, number, 12, 0);
  EXPECT_EQ(red_left(), 11 * 8 * 16) << "not drawn again";
  dlg_set_int(&state, number, 13, 0);
  EXPECT_EQ(text(number), "13");
  EXPECT_EQ(red_left(), 0) << "drawn again with the new number";
  dlgwin_close(slot);
}

struct STACK_CASE {
  const char *name;
  int x2;  // x of the second child
  bool hide_second;
  int16_t y3;      // y the third child gets
  int16_t height;  // the parent's height after
  int16_t width;
};

// In the first case the heights 10 and 20 put the third child at y 30, and its own 15 make the
// parent 45 high. With the second child hidden the third moves up to 10 and the parent ends at 25.
// A single differing x leaves positions and sizes as they were.
TEST_F(DialogFields, ChildrenSharingTheirXAreStackedToTheGivenWidth) {
  // clang-format off
  const STACK_CASE cases[] = {
      {"stacked", 4, false, 30, 45, 80},
      {"a hidden child takes no room", 4, true, 10, 25, 80},
      {"different x values change nothing", 9, false, 50, 60, 33},
  };
  // clang-format on
  for (const STACK_CASE &c : cases) {
    TreeBuilder t;
    int box = t.add(-1, G_BOX, 0, 0, 33, 60);
    t.add(box, G_STRING, 4, 0, 20, 10);
    int second = t.add(box, G_STRING, c.x2, 0, 20, 20, c.hide_second ? OF_HIDETREE : 0);
    int third = t.add(box, G_STRING, 4, 50, 20, 15);
    OBJECT *stack = t.tree();
    dlg_stack_children(stack, box, 80);
    EXPECT_EQ(stack[third].ob_y, c.y3) << c.name;
    EXPECT_EQ(stack[box].ob_height, c.height) << c.name;
    EXPECT_EQ(stack[box].ob_width, c.width) << c.name;
    // This holds for the hidden child too: it takes no height in the stack but still gets the
    // width 80.
    EXPECT_EQ(stack[second].ob_width, c.x2 == 4 ? 80 : 20) << c.name << ": every child takes the width";
  }
  TreeBuilder t;
  t.add(-1, G_BOX, 0, 0, 33, 60);
  OBJECT *empty = t.tree();
  dlg_stack_children(empty, 0, 80);
  // A parent without children shrinks to nothing; the width asked for is not applied.
  EXPECT_EQ(empty[0].ob_width, 0);
  EXPECT_EQ(empty[0].ob_height, 0);
}

TEST_F(DialogFields, ACycleStepsToTheNextChoiceThatIsNeitherHiddenNorDisabled) {
  TreeBuilder t;
  int root = t.add(-1, G_BOX, 0, 0, 100, 40);
  int cycle = t.add(root, G_BOX, 0, 0, 60, 16, OF_POPUP);
  int a = t.add_string(cycle, G_STRING, "A", 0, 0, 60, 16, 0, OS_SELECTED);
  int c_disabled = t.add_string(cycle, G_STRING, "B", 0, 0, 60, 16, 0, OS_DISABLED);
  int c = t.add_string(cycle, G_STRING, "C", 0, 0, 60, 16);
  int d_hidden = t.add_string(cycle, G_STRING, "D", 0, 0, 60, 16, OF_HIDETREE);
  OBJECT *cycles = t.tree();
  DLG_STATE s;
  dlg_state_init(&s, cycles, 0, nullptr, nullptr);
  auto selected = [&] {
    std::string out;
    for (int k : {a, c_disabled, c, d_hidden})
      if (cycles[k].ob_state & OS_SELECTED) out += cycles[k].ob_spec.free_string;
    return out;
  };
  dlg_cycle_step(&s, cycle);
  EXPECT_EQ(selected(), "C") << "B is disabled";
  dlg_cycle_step(&s, cycle);
  EXPECT_EQ(selected(), "A") << "D is hidden: round to the first";
  // Bit 15 of the object number reverses the direction. From A the step wraps to the end, passes
  // the hidden D and lands on C.
  dlg_cycle_step(&s, cycle | 0x8000);
  EXPECT_EQ(selected(), "C") << "backwards, wrapping";
  // C was the selected choice, so now none is, and the step has no place to start from.
  cycles[c].ob_state = 0;
  dlg_cycle_step(&s, cycle);
  EXPECT_EQ(selected(), "") << "nothing happens without a choice";
}

class WindowTreeServices : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    int root = b.add(-1, G_BOX, 0, 0, 200, 100, 0, 0, 0x00001100);
    // The button has no caption, so no letter can cover the pixel that the tests probe inside it.
    button = b.add_string(root, G_BUTTON, "", 20, 20, 40, 16, OF_SELECTABLE);
    tree = b.tree();
    window = win_create(WC_NAME, 0);
    ASSERT_NE(window, nullptr);
    window->requested = {20, 20, 300, 200};
    // The tree and its callback are in place before win_open, so the window has its tools from the
    // start.
    window->tool_tree = tree;
    window->callbacks.wc_tools = [](WINDOW_RECORD *record) {
      record->tool_place = 3;
      return 3;
    };
    ASSERT_TRUE(win_open(window));
    kit_dispatch_pending();
  }
  // Takes coordinates relative to the record's origin and adds that origin to reach the client
  // pixel.
  unsigned at(int x, int y) { return pixel(window->ws->window, window->ws->origin_x + x, window->ws->origin_y + y); }
  TreeBuilder b;
  OBJECT *tree = nullptr;
  int button = 0;
  WINDOW_RECORD *window = nullptr;
};

TEST_F(WindowTreeServices, ClearingFillsWhiteOrTheBackgroundAndNothingWhenEmpty) {
  settings.windcol = 7;
  settings.windcol_color = 1;
  GRECT r;
  win_clear(window, obj_rect_set(100, 40, 0, 30, &r), 1);
  EXPECT_EQ(at(100, 50), 0xFFFFFFu) << "a zero-width rectangle draws nothing";
  win_clear(window, obj_rect_set(100, 40, 30, 30, &r), 1);
  EXPECT_EQ(at(110, 50), 0x000000u) << "the background's solid black";
  EXPECT_EQ(at(131, 50), 0xFFFFFFu) << "only the rectangle";
  // Covers x 100 to 109 and y 40 to 49, so 105,45 turns white while 115,55 keeps the black of the
  // larger rectangle before it.
  win_clear(window, obj_rect_set(100, 40, 10, 10, &r), 0);
  EXPECT_EQ(at(105, 45), 0xFFFFFFu) << "flag 0 clears to white";
  EXPECT_EQ(at(115, 55), 0x000000u);
}

TEST_F(WindowTreeServices, ToggledObjectsAreRedrawnThroughTheWindow) {
  EXPECT_EQ(at(25, 25), 0xFFFFFFu);
  win_toggle_obj(window, tree, button);
  EXPECT_TRUE(tree[button].ob_state & OS_SELECTED);
  EXPECT_EQ(at(25, 25), 0x000000u) << "shown selected";
  win_toggle_obj(window, tree, button);
  EXPECT_EQ(at(25, 25), 0xFFFFFFu);
}

int cleared = 0;
void note_clear(WINDOW_RECORD *) { cleared++; }
int take_button(WINDOW_RECORD *, EVT_RECORD *) { return 7; }

// Without a button handler the call returns 0 and has the selection's owner clear it. With one,
// the handler's own value 7 comes back and the owner is left in peace. An update of the owner
// clears the selection again.
TEST_F(WindowTreeServices, HandlersGoToTheWindowOrClearTheSelectionOwner) {
  cleared = 0;
  EVT_RECORD event = {};
  WINDOW_RECORD *owner = win_create(WC_NAME, 0);
  owner->callbacks.wc_sel_clear = note_clear;
  win_sel_owner = owner;
  window->callbacks.wc_button = nullptr;
  EXPECT_EQ(win_call_handler(window, &event), 0);
  EXPECT_EQ(cleared, 1) << "the selection's owner cleared it";
  window->callbacks.wc_button = take_button;
  EXPECT_EQ(win_call_handler(window, &event), 7);
  EXPECT_EQ(cleared, 1);
  win_call_update(owner);
  EXPECT_EQ(cleared, 2);
  // The owner is a global, so it is reset rather than left naming this test's record.
  win_sel_owner = nullptr;
}

}  // namespace

namespace {

int inits = 0, exits = 0;
void count_init(DLG_STATE *) { inits++; }
void count_exit(DLG_STATE *) { exits++; }

// A state change of a running dialog shows in its dialog window, and in a window dialog's
// window record alike.
TEST_F(DialogFields, ChangedStatesShowInTheDialogsWindow) {
  TreeBuilder t;
  int root = t.add(-1, G_BOX, 0, 0, 120, 60, 0, 0, 0x00011100);
  int button = t.add_string(root, G_BUTTON, "", 20, 20, 40, 16, OF_SELECTABLE);
  OBJECT *dialog = t.tree();
  for (int as_window = 0; as_window < 2; as_window++) {
    settings.dialwind = as_window;
    inits = exits = 0;
    DLG_STATE *s = dlg_create(dialog, nullptr, nullptr, 0, nullptr, count_init, count_exit, nullptr, nullptr);
    ASSERT_NE(s, nullptr);
    PF_HWND hwnd;
    int ox = 0, oy = 0;
    DLGWIN_SLOT *slot = nullptr;
    if (as_window) {
      // For a window dialog this call returns the state's window record, and the dialog lives on
      // in that window; dispatching then lets it draw before pixels are read.
      ASSERT_EQ(dlg_close(s, nullptr), s->window);
      kit_dispatch_pending();
      hwnd = s->window->ws->window;
      ox = s->window->ws->origin_x;
      oy = s->window->ws->origin_y;
    } else {
      slot = dlgwin_open_centered(&s->look, dialog);
      ASSERT_NE(slot, nullptr);
      s->ws = slot->ws;
      hwnd = slot->ws->window;
    }
    // Creating and opening may already have run the callbacks, so counting starts afresh here.
    inits = exits = 0;
    EXPECT_EQ(pixel(hwnd, ox + 25, oy + 25), 0xFFFFFFu) << as_window;
    dlg_change_obj(s, button, 8, OS_SELECTED, 0);
    EXPECT_EQ(pixel(hwnd, ox + 25, oy + 25), 0xFFFFFFu) << as_window << ": no redraw asked";
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(exits, 1);
    // Asks for the same state again, now with the redraw flag: the drawing follows from the flag,
    // not from a difference in state.
    dlg_change_obj(s, button, 8, OS_SELECTED, 1);
    EXPECT_EQ(pixel(hwnd, ox + 25, oy + 25), 0x000000u) << as_window << ": drawn selected";
    // A window's layout runs the init callback too; while a click is handled nothing does.
    int before = inits;
    s->in_handler = 1;
    dlg_change_obj(s, button, 8, 0, 1);
    EXPECT_EQ(pixel(hwnd, ox + 25, oy + 25), 0xFFFFFFu) << as_window;
    EXPECT_EQ(inits, before) << "no callbacks while a click is handled";
    EXPECT_EQ(exits, 2);
    s->in_handler = 0;
    if (as_window) {
      // The two kinds end differently: a window dialog is finished by closing its window, while
      // otherwise the slot is closed first and the state is then freed by the test.
      win_close(s->window, 1);
    } else {
      dlgwin_close(slot);
      mem_free(s);
    }
  }
}

}  // namespace
