// The tool bar customise dialog with a bar the test registers: the buttons' states by the
// selection, inserting and removing entries of the working order, the strips' clicks, and
// what OK and Cancel leave in the bar's definition and in the open windows of its id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gem/desktop/modules/tb_custom_module.h"
#include "gem/desktop/tb_custom.h"
#include "gem/desktop/tb_def.h"
#include "gem/desktop/toolbar.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/sl_area.h"
#include "gem/objects/alert.h"
#include "gem/objects/obj_text.h"
#include "gem_dialog/area_fixture.h"
#include "gem_dialog/dialog_fixture.h"
#include "platform/testkit/scripted_providers.h"
#include "resource/spec.h"

namespace {

const int BAR_ID = 1200;

// Builds everything the dialog works on but never runs its loop: the definition, two windows, the
// resource tree, the TB_CUSTOM and a DLG_STATE whose user points at it. The tests then call the
// click and exit routines directly. A test that frees custom itself must set it to nullptr, as
// TearDown takes a non-null pointer for a dialog still to be cancelled.
class ToolbarCustomise : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    pf_script_install();
    // With no menu tree passed to tb_register, a tip can only come from the text here, so the
    // third button ends up with an empty one.
    TB_BUTTON buttons[3] = {{10, 1, 1, 0, const_cast<char *>("  Open\nOeffnen")},
                            {11, 2, 2, 0, const_cast<char *>("Save")},
                            {12, 3, 3, 0, nullptr}};
    def = tb_register(BAR_ID, nullptr, buttons, 3, icons);
    ASSERT_NE(def, nullptr);
    // The entries are indexes into the button table, not command ids. On a strip that starts at x
    // 2, with 28 pixels to a button and 6 to a separator, they lie at 2, 30, 58 and 64, and the
    // end mark at 92. The click positions in the tests rest on these sums.
    const int16_t order[4] = {0, 1, TB_SEPARATOR, 2};
    tb_def_set_order(def, order, 4);
    // Two windows of the bar's id, marked open so that the second is a record of its own.
    for (WINDOW_RECORD *&w : windows) {
      w = win_create(0, BAR_ID);
      ASSERT_NE(w, nullptr);
      ASSERT_NE(tb_attach(w), nullptr);
      w->open_count = 1;
    }
    tree = tb_custom_module_tree(TBC_DIALOG);
    ASSERT_NE(tree, nullptr);
    custom = tb_custom_new(windows[0], record_redraw, tree);
    ASSERT_NE(custom, nullptr);
    dlg_state_init(&state, tree, 0, nullptr, nullptr);
    // The exit and update routines get only the DLG_STATE, so user has to be set before
    // tb_custom_update.
    state.user = custom;
    tb_custom_update(&state);
    // The list is a function static that outlives each test, so entries left by an earlier one
    // must go before anything is counted.
    redrawn().clear();
  }
  void TearDown() override {
    if (custom) tb_custom_free(custom, TBC_CANCEL);
    for (WINDOW_RECORD *w : windows) {
      // Takes back the open mark from SetUp before the bar's record is freed.
      w->open_count = 0;
      tb_free_record(w);
    }
    tb_defs_free();
    AreaTest::TearDown();
  }
  static std::vector<WINDOW_RECORD *> &redrawn() {
    static std::vector<WINDOW_RECORD *> seen;
    return seen;
  }
  // A static member, so that it can be passed as a plain function; for the same reason its list
  // cannot be a member of the fixture.
  static void record_redraw(WINDOW_RECORD *w) { redrawn().push_back(w); }
  bool disabled(int object) { return (tree[object].ob_state & OS_DISABLED) != 0; }
  // Reads one entry past length, which takes in the closing TB_END, so a comparison also proves
  // that the list is still terminated.
  std::vector<int> order() { return std::vector<int>(custom->order, custom->order + custom->length + 1); }
  std::vector<int> def_order() { return std::vector<int>(def->order, def->order + def->order_length + 1); }
  // A click on the arrangement strip at x in its document (the strip's 2 pixels of frame
  // added back).
  void click_order(int x) {
    EVT_RECORD e{};
    e.x = (int16_t)(x + 2);
    e.y = 8;
    tb_custom_order_click(custom->arrangement, &e);
    tb_custom_exit(&state, TBC_ORDER);
  }
  void click_symbol(int index) {
    EVT_RECORD e{};
    // Each picture is 28 pixels wide after a margin of 2, and the click lands 10 pixels into it:
    // index 2 gives 68.
    e.x = (int16_t)(2 + index * 28 + 10);
    e.y = 8;
    tb_custom_symbol_click(custom->symbols, &e);
    tb_custom_exit(&state, TBC_SYMBOLS);
  }
  OBJECT icons[1] = {};
  TB_DEF *def = nullptr;
  WINDOW_RECORD *windows[2] = {};
  OBJECT *tree = nullptr;
  TB_CUSTOM *custom = nullptr;
  DLG_STATE state{};
};

TEST_F(ToolbarCustomise, TheStripsAreScrollAreasOfTheDialog) {
  // The two boxes and their sliders change type while a TB_CUSTOM lives. The G_BOX checks after
  // the free prove that the old types return, which lets the same tree serve the next dialog.
  EXPECT_EQ(tree[TBC_ORDER].ob_type, 0x6218);
  EXPECT_EQ(tree[TBC_SYMBOLS].ob_type, 0x6218);
  EXPECT_EQ(tree[TBC_ORDER_SLIDER].ob_type, 0x321B);
  EXPECT_EQ(custom->arrangement->components, WC_HSCROLL);
  // 2 + 84 + 6 is 92, the end mark's x; with the 34 the document is 126 wide.
  EXPECT_EQ(custom->arrangement->doc_w, 2 + 3 * 28 + 6 + 34) << "the x after the last entry and 34";
  EXPECT_EQ(custom->symbols->doc_w, 3 * 28 + 4);
  EXPECT_EQ(custom->arrangement->cell_w, 28);
  tb_custom_free(custom, TBC_CANCEL);
  // Keeps TearDown from freeing the record a second time.
  custom = nullptr;
  EXPECT_EQ(tree[TBC_ORDER].ob_type, G_BOX) << "the tree is given back";
  EXPECT_EQ(tree[TBC_SYMBOLS_SLIDER].ob_type, G_BOX);
}

TEST_F(ToolbarCustomise, TheButtonsFollowTheSelection) {
  EXPECT_TRUE(disabled(TBC_ADD) && disabled(TBC_SEPARATOR) && disabled(TBC_REMOVE)) << "nothing selected";
  click_order(92 + 5);  // the end mark
  // Position is an index into the order, and the end mark is a position like the others: with four
  // entries it is 4.
  EXPECT_EQ(custom->position, 4);
  EXPECT_FALSE(disabled(TBC_SEPARATOR));
  EXPECT_TRUE(disabled(TBC_ADD)) << "no symbol yet";
  EXPECT_TRUE(disabled(TBC_REMOVE)) << "the end mark cannot go";
  click_symbol(0);
  // Adding needs both a place and a symbol, whereas the separator button was already enabled by
  // the place alone.
  EXPECT_FALSE(disabled(TBC_ADD));
  // Language 0, set by the area fixture, also takes only the part before the newline.
  EXPECT_STREQ(obj_text_ptr(tree, TBC_TIP), "Open") << "the tip without its leading blanks";
  click_order(58 + 3);  // the separator
  EXPECT_EQ(custom->position, 2);
  EXPECT_FALSE(disabled(TBC_REMOVE));
  click_symbol(2);
  EXPECT_STREQ(obj_text_ptr(tree, TBC_TIP), "") << "a button without a tip";
}

TEST_F(ToolbarCustomise, InsertingAtTheEndMarkKeepsThePositionOnTheMark) {
  click_order(92 + 5);
  click_symbol(1);
  // The new entry goes in at index 4 and position moves on to 5, so repeated adding appends in
  // order without another click on the mark.
  EXPECT_EQ(tb_custom_exit(&state, TBC_ADD), -1);
  EXPECT_EQ(order(), (std::vector<int>{0, 1, TB_SEPARATOR, 2, 1, TB_END}));
  EXPECT_EQ(custom->order[custom->position], TB_END);
  EXPECT_EQ(tb_custom_exit(&state, TBC_SEPARATOR), -1);
  EXPECT_EQ(order(), (std::vector<int>{0, 1, TB_SEPARATOR, 2, 1, TB_SEPARATOR, TB_END}));
  // Four buttons and two separators: 2 + 112 + 12 + 34 is 160, so the scroll range follows each
  // insertion.
  EXPECT_EQ(custom->arrangement->doc_w, 2 + 4 * 28 + 2 * 6 + 34);
  click_order(2 + 3);  // the first button: inserting there puts the entry before it
  EXPECT_EQ(tb_custom_exit(&state, TBC_SEPARATOR), -1);
  EXPECT_EQ(custom->order[0], TB_SEPARATOR);
  // The separator took index 0 and pushed button 0 to index 1; position went from 0 to 1 with it.
  EXPECT_EQ(custom->order[custom->position], 0) << "the selection stays on the button";
}

TEST_F(ToolbarCustomise, RemovingTheLastEntriesLeavesTheEndMark) {
  for (int i = 0; i < 4; i++) {
    // x 5 lies in the first entry whether that is a button of 28 pixels or the separator of 6, so
    // the same click serves all four rounds.
    click_order(2 + 3);
    EXPECT_EQ(tb_custom_exit(&state, TBC_REMOVE), -1);
  }
  EXPECT_EQ(order(), (std::vector<int>{TB_END}));
  EXPECT_TRUE(disabled(TBC_REMOVE));
  // Called directly, the exit routine is reached although the button is disabled, so it has to
  // guard the end mark itself.
  EXPECT_EQ(tb_custom_exit(&state, TBC_REMOVE), -1) << "the end mark stays";
  EXPECT_EQ(custom->length, 0);
  tb_custom_free(custom, TBC_OK);
  custom = nullptr;
  // An order emptied by the user is stored as a list holding only TB_END, which differs from a
  // definition whose order is null.
  EXPECT_EQ(def->order_length, 0);
  EXPECT_EQ(def_order(), (std::vector<int>{TB_END}));
}

TEST_F(ToolbarCustomise, OkUpdatesEveryOpenWindowOfTheIdAndCancelNone) {
  click_order(2 + 3);
  tb_custom_exit(&state, TBC_REMOVE);
  tb_custom_free(custom, TBC_CANCEL);
  custom = nullptr;
  // The removal touched only the working copy in custom; the definition gets it when the record is
  // freed with TBC_OK.
  EXPECT_EQ(def_order(), (std::vector<int>{0, 1, TB_SEPARATOR, 2, TB_END})) << "Cancel keeps the bar";
  EXPECT_TRUE(redrawn().empty());
  custom = tb_custom_new(windows[1], record_redraw, tree);
  ASSERT_NE(custom, nullptr);
  // The state still points at the record just freed, so it must be given the new one before the
  // next exit call.
  state.user = custom;
  click_order(2 + 3);
  tb_custom_exit(&state, TBC_REMOVE);
  tb_custom_free(custom, TBC_OK);
  custom = nullptr;
  EXPECT_EQ(def_order(), (std::vector<int>{1, TB_SEPARATOR, 2, TB_END}));
  EXPECT_EQ(windows[0]->ws->tool_bar->def, def);
  // The sequence counts too: the window the dialog was opened for, here the second, is redrawn
  // first and the other one after it.
  EXPECT_EQ(redrawn(), (std::vector<WINDOW_RECORD *>{windows[1], windows[0]}))
      << "both open windows of the id, not only the dialog's";
}

TEST_F(ToolbarCustomise, AFullOrderGrowsByFifty) {
  custom->position = 0;
  // The working order starts without spare room, capacity 4 for 4 entries, so the first insertion
  // already has to grow it.
  EXPECT_EQ(custom->capacity, 4);
  EXPECT_EQ(tb_order_make_room(custom), 1);
  EXPECT_EQ(custom->capacity, 54);
  EXPECT_EQ(custom->length, 5);
  // The entries from the position on, TB_END included, move up by one and length counts the gap at
  // once. The gap still holds the old value, hence 0 twice.
  EXPECT_EQ(order(), (std::vector<int>{0, 0, 1, TB_SEPARATOR, 2, TB_END})) << "a gap at the position";
}

TEST_F(ToolbarCustomise, TheExitCodes) {
  EXPECT_EQ(tb_custom_exit(&state, TBC_CANCEL), 0);
  EXPECT_EQ(tb_custom_exit(&state, TBC_OK), 0);
  // The top bit comes on top of the object number and must be masked off before the object is
  // compared.
  EXPECT_EQ(tb_custom_exit(&state, TBC_OK | 0x8000), 0) << "a double click";
  EXPECT_EQ(tb_custom_exit(&state, 0x7FFF), 0) << "the window closed";
  EXPECT_EQ(tb_custom_exit(&state, TBC_TIP), -2);
  EXPECT_EQ(tb_custom_exit(&state, TBC_ADD), -1) << "nothing selected: nothing changes";
  EXPECT_EQ(custom->length, 4);
}

TEST_F(ToolbarCustomise, AClickBesideThePicturesBeeps) {
  size_t before = pf_script_record().beeps.size();
  EVT_RECORD e{};
  // The third picture ends at 2 + 84 = 86, so x 91 is past the last one.
  e.x = 2 + 3 * 28 + 5;
  tb_custom_symbol_click(custom->symbols, &e);
  EXPECT_EQ(pf_script_record().beeps.size(), before + 1);
  // -1 stands for no symbol chosen; a miss must not store an index beyond the button table.
  EXPECT_EQ(custom->symbol, -1);
}

TEST_F(ToolbarCustomise, ABarWithoutPicturesGetsTheAlert) {
  // The hook is a lambda without captures, so what it sees has to be kept in a static, cleared
  // here in case the test is repeated.
  static std::string shown;
  shown.clear();
  // The hook answers in place of the alert box, which would otherwise wait for a click; the old
  // one is put back at the end because the hook is shared by all tests.
  FORM_ALERT_FN saved = alert_set_form_hook([](int, const char *alert) {
    shown = alert;
    return 1;
  });
  WINDOW_RECORD *bare = win_create(0, 0);
  tb_customise(bare, record_redraw);
  EXPECT_EQ(shown, "[1][No Icons found!][C[ancel]");
  alert_set_form_hook(saved);
}

// The whole dialog, run modally in its dialog window.
class ToolbarCustomiseDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    TB_BUTTON buttons[2] = {{10, 1, 1, 0, const_cast<char *>("Open")}, {11, 2, 2, 0, const_cast<char *>("Save")}};
    def = tb_register(BAR_ID, nullptr, buttons, 2, icons);
    ASSERT_NE(def, nullptr);
    const int16_t order[3] = {0, TB_SEPARATOR, 1};
    tb_def_set_order(def, order, 3);
    window = win_create(0, BAR_ID);
    ASSERT_NE(tb_attach(window), nullptr);
  }
  void TearDown() override {
    tb_free_record(window);
    tb_defs_free();
    DialogTest::TearDown();
  }
  OBJECT icons[1] = {};
  TB_DEF *def = nullptr;
  WINDOW_RECORD *window = nullptr;
};

TEST_F(ToolbarCustomiseDialog, TheDialogShowsBothStripsAndClosingItChangesNothing) {
  static QImage shot;
  static int redraws;
  redraws = 0;
  // tb_customise returns only when the dialog has ended, so what happens inside it must be queued
  // beforehand and runs while its loop waits.
  kit_later([] {
    // The copy is needed because the surface belongs to a window that the next statement closes.
    shot = pf_window_surface(dlgwin_top)->copy();
    close_top();
  });
  tb_customise(window, [](WINDOW_RECORD *) { redraws++; });
  EXPECT_EQ(dlgwin_depth, 0);
  EXPECT_EQ(redraws, 0);
  EXPECT_EQ(def->order_length, 3);
  OBJECT *tree = tb_custom_module_tree(TBC_DIALOG);
  EXPECT_EQ(tree[TBC_ORDER].ob_type, G_BOX) << "the strips are given back";
  EXPECT_EQ(tree[TBC_SYMBOLS_SLIDER].ob_type, G_BOX);
  ASSERT_FALSE(shot.isNull());
  // The strips' boxes in light grey: the two pictures, and the arrangement's two buttons and
  // its end mark.
  int grey = 0;
  for (int y = 0; y < shot.height(); y++)
    for (int x = 0; x < shot.width(); x++) grey += (shot.pixel(x, y) & 0xFFFFFF) == 0xCCCCCC;
  // Two pictures and two buttons make four boxes, each counted with at least 24 x 24 grey pixels,
  // 2304 together. It is a lower bound, so edges and marks need not be counted exactly.
  EXPECT_GT(grey, 4 * 24 * 24);
}

// Clicks at the centre of an object of the running dialog, or at a point inside it.
void click_in_dialog(int object, int dx = -1, int dy = -1) {
  // Adds three offsets: the window's client origin on the screen, the object's place in the tree,
  // and the point in the object. A negative dx or dy selects the centre on that axis.
  OBJECT *tree = tb_custom_module_tree(TBC_DIALOG);
  int16_t x, y;
  objc_offset(tree, (int16_t)object, &x, &y);
  PF_POINT origin = DialogTest::client_origin(dlgwin_top);
  int px = origin.x + x + (dx < 0 ? tree[object].ob_width / 2 : dx);
  int py = origin.y + y + (dy < 0 ? tree[object].ob_height / 2 : dy);
  kit_click(PF_BUTTON_LEFT, px, py);
}

TEST_F(ToolbarCustomiseDialog, ClicksChooseASymbolAndAPlaceAndOkStoresTheNewOrder) {
  static int redraws;
  redraws = 0;
  // The mark lasts only for the dialog's run and is cleared again before TearDown frees the
  // record.
  window->open_count = 1;
  kit_later([] { click_in_dialog(TBC_SYMBOLS, 2 + 28 + 10, 12); });  // the second picture
  // For the order button, separator, button the mark is at 2 + 28 + 6 + 28 = 64; the other 2 is
  // the strip's frame. Symbol and place must both be chosen before the click on TBC_ADD, which is
  // disabled until then.
  kit_later([] { click_in_dialog(TBC_ORDER, 2 + 64 + 5, 12); });     // the end mark
  kit_later([] { click_in_dialog(TBC_ADD); });
  kit_later([] { click_in_dialog(TBC_OK); });
  tb_customise(window, [](WINDOW_RECORD *) { redraws++; });
  window->open_count = 0;
  EXPECT_EQ(dlgwin_depth, 0);
  ASSERT_EQ(def->order_length, 4);
  EXPECT_EQ(std::vector<int>(def->order, def->order + 5), (std::vector<int>{0, TB_SEPARATOR, 1, 1, TB_END}));
  EXPECT_EQ(redraws, 1);
}

}  // namespace
