// List popups: the record lives beside the tree, so the kind-5 object keeps its TEDINFO and the
// tree still copies and saves as an RSC file with its texts; the value and selection hooks;
// the popup's keys as a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recording_host.h"
#include "common/rsc_fixture.h"
#include "dialog_fixture.h"
#include "gem/dialog/lb_popup.h"
#include "gem/objects/obj_ext.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "resource/doc.h"
#include "resource/rsc_build.h"
#include "resource/tree.h"
#include "support/mem.h"

namespace {

const char *const colours[] = {"red", "green", "blue"};

// The entries form a ring in which the document's own ring member is the end mark, so the walk
// stops on coming back to it. A document without a tree entry gives null.
OBJ_NODE *first_tree(const RSC_DOC *doc) {
  for (const RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (e->kind <= ENTRY_DIALOG) return e->data.tree;
  return nullptr;
}

// A dialog with a hook-served list field (object 1) and its list object (object 2), loaded
// from an RSC file and in its run-time form.
class ListPopupTree : public ::testing::Test {
 protected:
  // The look is global, so it is saved first and put back in TearDown; otherwise tests that follow
  // would run in look 1.
  void SetUp() override {
    saved_look = look_current;
    look_current.look_id = LOOK_OWN;
    RscFixture fx;
    fx.order = FX_INTEL;
    FxTree t;
    t.objects.push_back(fx_object(G_BOX, 0, 0, 30, 10));
    FxObject field = fx_text_object(G_FTEXT, "", "Colour: ________", "X");
    // The extension goes into the high byte of the object type above G_FTEXT, which gives the
    // 0x1D1D checked below.
    field.ext = 0x1D;
    field.ted.txtlen = 9;
    t.objects.push_back(field);
    t.objects.push_back(fx_object(G_BOX, 0, 1, 10, 4));
    // The numbers are the parents: object 1 belongs to the root and object 2 to the field. The
    // list object is thus the field's child.
    fx_link(t, {-1, 0, 1});
    fx.trees.push_back(t);
    fx_load(rsc_fixture_bytes(fx), loaded);
    ASSERT_EQ(loaded.ok, 1) << host.log();
    tree = rsc_tree_runtime(first_tree(loaded.doc), &count);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree[1].ob_type, 0x1D1D);
  }
  // The records are detached while the tree still exists, since they are looked up by it; only
  // then is the array freed.
  void TearDown() override {
    lb_detach_tree(tree);
    mem_free(tree);
    look_current = saved_look;
  }
  RecordingHost host;
  FxLoaded loaded;
  OBJECT *tree = nullptr;
  int count = 0;
  OBJLOOK saved_look{};
};

// The record must not take the place of the TEDINFO in the object's spec. The test compares the
// pointer before and after attaching, then sends the tree through a whole save and load.
TEST_F(ListPopupTree, TheObjectKeepsItsTedinfoAndTheTreeSavesWithIt) {
  TEDINFO *ted = tree[1].ob_spec.tedinfo;
  LB_POPUP *popup = lb_attach(tree, 1, colours, 3, nullptr, nullptr, nullptr, 0, nullptr);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(tree[1].ob_spec.tedinfo, ted) << "the spec is still the object's TEDINFO";
  EXPECT_EQ(lb_popup_of(tree, 1), popup);
  EXPECT_EQ(obj_ext_select(tree, 1, 2), 0) << "the select hook of kind 5";
  EXPECT_STREQ(ted->te_ptext, "blue");
  int ordinal = -1;
  obj_ext_value(tree, 1, &ordinal);
  EXPECT_EQ(ordinal, 2) << "the value hook gives the current index";

  // A copy of the tree, saved and read back, has the chosen text and the template.
  OBJ_NODE *copy = obj_tree_from_array(tree, count, 0, 1, 0);
  ASSERT_NE(copy, nullptr);
  RSC_DOC *doc = doc_new("copy", "copy");
  // The document receives the copied nodes, and doc_free is the one release for both. The bytes
  // have been taken by then.
  ASSERT_NE(doc_add_entry(doc, ENTRY_DIALOG, "COPY", copy, 1, 0), nullptr);
  std::vector<uint8_t> bytes = fx_image(doc);
  doc_free(doc, 1);
  ASSERT_FALSE(bytes.empty()) << host.log();
  FxLoaded again;
  fx_load(bytes, again);
  ASSERT_EQ(again.ok, 1) << host.log();
  int again_count = 0;
  // This is a second run-time array, independent of the fixture's tree, so it needs its own
  // mem_free.
  OBJECT *read = rsc_tree_runtime(first_tree(again.doc), &again_count);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(again_count, 3);
  EXPECT_EQ(read[1].ob_type, 0x1D1D);
  EXPECT_STREQ(read[1].ob_spec.tedinfo->te_ptext, "blue");
  EXPECT_STREQ(read[1].ob_spec.tedinfo->te_ptmplt, "Colour: ________");
  EXPECT_STREQ(read[1].ob_spec.tedinfo->te_pvalid, "X");
  mem_free(read);
}

TEST_F(ListPopupTree, SelectingBeyondTheCountShowsAnEmptyText) {
  lb_attach(tree, 1, colours, 3, nullptr, nullptr, nullptr, 0, nullptr);
  lb_popup_select(tree, 1, 0);
  EXPECT_STREQ(tree[1].ob_spec.tedinfo->te_ptext, "red");
  // Index 7 has no text among the three, so the field is emptied, but the value keeps the 7. "red"
  // was shown first so that the empty text is a visible change.
  lb_popup_select(tree, 1, 7);
  EXPECT_STREQ(tree[1].ob_spec.tedinfo->te_ptext, "");
  EXPECT_EQ(lb_popup_value(tree, 1), 7);
}

TEST_F(ListPopupTree, AHiddenListChangesNothing) {
  lb_attach(tree, 1, colours, 3, nullptr, nullptr, nullptr, 0, nullptr);
  lb_popup_select(tree, 1, 1);
  // With its list object hidden the popup acts as if it had no list: the selection of index 2 is
  // dropped, "green" stays in the field, and the value reads 0 although index 1 had been chosen.
  tree[2].ob_flags |= OF_HIDETREE;
  lb_popup_select(tree, 1, 2);
  EXPECT_STREQ(tree[1].ob_spec.tedinfo->te_ptext, "green");
  EXPECT_EQ(lb_popup_value(tree, 1), 0) << "no list: value 0";
}

TEST_F(ListPopupTree, AnExistingRecordTakesNewTextsAndDetachingFreesIt) {
  static const char *const sizes[] = {"small", "large"};
  LB_POPUP *popup = lb_attach(tree, 1, colours, 3, nullptr, nullptr, nullptr, LB_SORTED, nullptr);
  // Passing the record as the last argument reuses it: the texts and the callback are replaced and
  // the same pointer comes back. The 0 given for the options is ignored.
  EXPECT_EQ(lb_attach(
                tree, 1, sizes, 2,
                [](char *buffer, int size, const char *const *t, int index, void *) {
                  snprintf(buffer, size, "<%s>", t[index]);
                },
                nullptr, nullptr, 0, popup),
            popup);
  EXPECT_EQ(popup->options, LB_SORTED) << "the options stay the record's";
  // The text goes through the new callback before it reaches the field, so "large" arrives as
  // "<large>".
  lb_popup_select(tree, 1, 1);
  EXPECT_STREQ(tree[1].ob_spec.tedinfo->te_ptext, "<large>");
  lb_detach(popup);
  EXPECT_EQ(lb_popup_of(tree, 1), nullptr);
}

// current and count describe the popup before the key, row and ends the result. A row of -1 means
// no row, so -1 with ends 1 closes the popup without a choice.
struct KeyCase {
  const char *what;
  int current, count;
  uint16_t key;
  int row, ends;
};

TEST(ListPopupKeys, EachKeyMovesOrEnds) {
  // clang-format off
  const KeyCase cases[] = {
      {"Esc ends without a choice", 2, 5, 0x011B, -1, 1},
      {"Undo ends without a choice", 2, 5, 0x6100, -1, 1},
      {"Return takes the current row", 2, 5, 0x1C0D, 2, 1},
      {"Enter takes the current row", 2, 5, 0x720D, 2, 1},
      {"End goes to the last row", 1, 5, 0x4F00, 4, 0},
      {"Shift+Home goes to the last row", 1, 5, 0x4737, 4, 0},
      {"Up", 2, 5, 0x4800, 1, 0},
      {"Up on the first row wraps to the last", 0, 5, 0x4800, 4, 0},
      {"Up without a current row: the last", -1, 5, 0x4800, 4, 0},
      {"Down", 2, 5, 0x5000, 3, 0},
      {"Down on the last row wraps to the first", 4, 5, 0x5000, 0, 0},
      {"Down without a current row: the second", -1, 5, 0x5000, 1, 0},
      {"Home", 3, 5, 0x4700, 0, 0},
      {"another key: the current row", 3, 5, 0x1E61, 3, 0},
      {"another key without a current row: the first", -1, 5, 0x1E61, 0, 0},
      {"no rows: Down changes nothing", -1, 0, 0x5000, -1, 0},
      {"no rows: Home changes nothing", -1, 0, 0x4700, -1, 0},
      {"no rows: Esc ends", -1, 0, 0x011B, -1, 1},
      {"no rows: Return ends", -1, 0, 0x1C0D, -1, 1},
  };
  // clang-format on
  for (const KeyCase &c : cases) {
    // The step is worked out from numbers alone, so no popup has to be open. With rows present, a
    // current row of -1 counts as row 0 for the arrows: Up wraps to 4 and Down gives 1. Without
    // rows the row stays -1, and only the ending keys have an effect.
    LB_KEY_STEP step = lb_popup_key_step(c.current, c.count, c.key);
    EXPECT_EQ(step.row, c.row) << c.what;
    EXPECT_EQ(step.ends, c.ends) << c.what;
  }
}

// A list popup run from a dialog shown in its dialog window.
class ListPopupRun : public DialogTest {
 protected:
  // The dialog window is opened before the state is set up, because the state takes its
  // workstation and slot from it. The list object is the field's child and lies just below it,
  // with 64 pixels for four rows while six texts are attached.
  void SetUp() override {
    DialogTest::SetUp();
    int root = b.add(-1, G_BOX, 0, 0, 300, 200, 0, 0, 0x00011100);
    field = b.add_ted(root, 0x1D1D, "", "Colour: ________", "X", 20, 20, 160, 16, OF_TOUCHEXIT, 0, 0x1180, 0, 9);
    list = b.add(field, G_BOX, 0, 16, 160, 64, 0, 0, 0x00001100);
    b.add(list, G_BOX, 144, 0, 16, 64, 0, 0, 0x00001100);
    tree = b.tree();
    slot = dlgwin_open_centered(&look_interface, tree);
    ASSERT_NE(slot, nullptr);
    dlg_state_init(&state, tree, 0, nullptr, nullptr);
    state.ws = slot->ws;
    state.slot = slot;
    popup = lb_attach(tree, field, rows, 6, nullptr, nullptr, nullptr, options, nullptr);
    ASSERT_NE(popup, nullptr);
    kit_dispatch_pending();
  }
  // The window goes first and the records after it, while the tree they belong to still exists.
  void TearDown() override {
    dlgwin_close(slot);
    lb_detach_tree(tree);
    DialogTest::TearDown();
  }
  // lb_popup_cb returns only when the popup has ended, so input has to be queued before the call.
  // The queued steps must include one that ends the popup.
  void key_later(int vk, const char *text = nullptr) {
    kit_later([vk, text] { kit_key(vk, text); });
  }
  // A click on a row of the open popup (rows past the last are beside them).
  void click_row_later(int row, int x = 30) {
    // The origin is worked out when the step runs and not when it is queued: only then is the
    // popup the top window.
    kit_later([row, x] {
      PF_POINT origin = client_origin(dlgwin_top);
      kit_click(PF_BUTTON_LEFT, origin.x + x, origin.y + row * 16 + 8);
    });
  }
  const char *text() { return tree[field].ob_spec.tedinfo->te_ptext; }
  static constexpr const char *rows[6] = {"one", "two", "three", "four", "five", "six"};
  // A plain 0 when SetUp attaches the popup. Tests that need other options set them on the record
  // itself.
  int options = 0;
  TreeBuilder b;
  OBJECT *tree = nullptr;
  int field = 0, list = 0;
  DLGWIN_SLOT *slot = nullptr;
  DLG_STATE state{};
  LB_POPUP *popup = nullptr;
};

TEST_F(ListPopupRun, KeysMoveAndReturnChooses) {
  // From the first row two steps down reach row 2, and Return takes it.
  key_later(PF_VK_DOWN);
  key_later(PF_VK_DOWN);
  key_later(PF_VK_RETURN, "\r");
  EXPECT_EQ(lb_popup_cb(&state, field), 1);
  EXPECT_STREQ(text(), "three");
  EXPECT_EQ(lb_popup_value(tree, field), 2);
  EXPECT_EQ(dlgwin_depth, 1) << "the popup window is gone";
  // While the popup runs the list object is in use by it. Afterwards its type, its place below the
  // field and its link must be as before; as the last child its ob_next leads back to the parent.
  EXPECT_EQ(tree[list].ob_type, G_BOX) << "the list object is given back";
  EXPECT_EQ(tree[list].ob_y, 16);
  EXPECT_EQ(tree[list].ob_next, field);
}

TEST_F(ListPopupRun, UpOnTheFirstRowWrapsToTheLast) {
  // Home sets row 0 whatever the current row was, so Up has to wrap to row 5.
  key_later(PF_VK_HOME);
  key_later(PF_VK_UP);
  key_later(PF_VK_RETURN, "\r");
  EXPECT_EQ(lb_popup_cb(&state, field), 1);
  EXPECT_STREQ(text(), "six");
}

TEST_F(ListPopupRun, EscapeAndUndoChooseNothing) {
  lb_popup_select(tree, field, 1);
  // The move to row 2 must be given up by Esc, which leaves the text chosen before the popup
  // opened.
  key_later(PF_VK_DOWN);
  key_later(PF_VK_ESCAPE, "\x1b");
  EXPECT_EQ(lb_popup_cb(&state, field), 0);
  EXPECT_STREQ(text(), "two");
}

TEST_F(ListPopupRun, AClickOnARowChoosesItAndBesideTheRowsNothing) {
  // Row 3 is the last one that fits into the list without scrolling.
  click_row_later(3);
  EXPECT_EQ(lb_popup_cb(&state, field), 1);
  EXPECT_STREQ(text(), "four");
  kit_later([] { kit_click(PF_BUTTON_LEFT, 5, 5); });  // far outside the list
  EXPECT_EQ(lb_popup_cb(&state, field), 0);
  EXPECT_STREQ(text(), "four");
}

TEST_F(ListPopupRun, WithoutHoverAClickBesideTheRowsKeepsItOpen) {
  // Changed on the record, since attaching again would not change the options.
  popup->options = LB_NO_HOVER;
  click_row_later(0, 2);  // in the list's left margin
  // This step runs inside the popup's own loop, after the click. Depth 2 is the dialog with the
  // popup on top of it, and the Esc is needed to let the call return.
  kit_later([this] {
    EXPECT_EQ(dlgwin_depth, 2) << "still open";
    kit_key(PF_VK_ESCAPE, "\x1b");
  });
  EXPECT_EQ(lb_popup_cb(&state, field), 0);
  // No step is left over, so the popup stayed open until the Esc instead of ending at the click.
  EXPECT_EQ(kit_script_left(), 0u);
}

TEST_F(ListPopupRun, ASortedListGivesTheSourceIndex) {
  static const char *const names[] = {"delta", "alpha", "charlie", "bravo"};
  lb_attach(tree, field, names, 4, nullptr, nullptr, nullptr, LB_SORTED, popup);
  // Attaching to an existing record leaves its options alone, so the sorting is switched on here.
  popup->options = LB_SORTED;
  // Sorted, the rows are alpha, bravo, charlie, delta with the source indexes 1, 3, 2, 0.
  // Selecting and reading the value both use the source index, while a click names the sorted row.
  lb_popup_select(tree, field, 3);  // bravo, the second row once sorted
  click_row_later(1);
  EXPECT_EQ(lb_popup_cb(&state, field), 1);
  EXPECT_STREQ(text(), "bravo");
  EXPECT_EQ(lb_popup_value(tree, field), 3) << "its index in the texts, not its sorted row";
  // A second choice with a different index shows that the 3 above was not merely left from the
  // selection before the popup: row 3 is delta, source index 0.
  click_row_later(3);
  EXPECT_EQ(lb_popup_cb(&state, field), 1);
  EXPECT_STREQ(text(), "delta");
  EXPECT_EQ(lb_popup_value(tree, field), 0);
}

}  // namespace
