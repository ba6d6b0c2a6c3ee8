// The pixel editor's window on the test kit: its set-up and first size, the grid and the
// preview strip on the screen, each window's own tool box, the palette and the info line, the
// title, the close question and the write-back by protection mode, the drop answer and
// "Icon Information".
#include "icons_fixture.h"

#include "editor/core/safety.h"
#include "editor/trees/obj_commands.h"
#include "gem/desktop/desk.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/obj_text.h"
#include "gem/window/win_tree.h"
#include "platform/window_focus.h"

namespace {

using IconedWindow = IconsTest;

// Opens editors on objects built in code and checks what the window shows, what it keeps for
// itself and what reaches the object when it closes. Edits stay in the editor's state until a
// close or a save stores them, so the closing tests compare the object's spec, the document's
// modified mark and the recorded alerts. Alerts take their answers from a queue that must be
// filled before the close; with the queue empty they get answer 1. Tests that loop build a new
// document in each pass.
const uint32_t WHITE = 0xFFFFFF, BLACK = 0x000000;

TEST_F(IconedWindow, OpensWithTheToolBoxTheMenuAndTheGridOfTheIcon) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  // The top bit of the first byte is column 0, and the lowest bit of the second byte is column 15.
  // They are set before the editor opens and takes its copy.
  icon->spec.iconblk->ib_pdata[0] = 0x80;  // a data pixel
  icon->spec.iconblk->ib_pmask[1] = 0x01;  // a mask pixel: x 15
  WINDOW_RECORD *window = open_editor(icon);
  ASSERT_NE(window, nullptr);
  ICONED_STATE *state = state_of(icon);
  EXPECT_EQ(window->open_count, 1);
  EXPECT_STREQ(window->title, "A");
  EXPECT_EQ(window->tool_tree, iconed_tool_tree());
  EXPECT_EQ(window->tool_place, 2) << "the tool box at the left edge";
  EXPECT_NE(window->menu_kept, nullptr);
  EXPECT_EQ(window->cell_w, 8) << "the scroll unit is the cell step";
  EXPECT_EQ(state->cell, 7);
  EXPECT_EQ(state->grid_gap, 1);
  // A step of 8 is the cell of 7 plus the gap of 1. The width covers the 32 columns of the buffer
  // and the icon's x of 4, so 8 * 36 = 288.
  EXPECT_EQ(window->doc_w, 8 * (32 + 4));
  EXPECT_EQ(cell_colour(window, 0, 0), BLACK) << "a data pixel";
  EXPECT_EQ(cell_colour(window, 1, 0), WHITE);
  EXPECT_GT(black_pixels(window, iconed_cell_rect(window, state, 4 + 15, 0)), 0) << "a mask pixel shows its pattern";
  // The clear neighbour is the check on the count before it: grid lines or the pattern of column
  // 15 must not reach into this cell.
  EXPECT_EQ(black_pixels(window, iconed_cell_rect(window, state, 4 + 14, 0)), 0);
  GRECT work = window->ws->draw_rect;
  EXPECT_EQ(work.g_x, window->tool_tree[0].ob_width);
  EXPECT_EQ(work.g_y, state->preview_height) << "the preview strip above the grid";
  EXPECT_GT(state->preview_height, 0);
}

TEST_F(IconedWindow, ThePreviewSwitchMovesTheGridByThePreviewsHeight) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  int height = state->preview[ICONED_PREVIEW_ROOT].ob_height;
  // Measured while the preview is on, so that both switches can be compared with the same place.
  int top = iconed_cell_rect(window, state, 0, 0).g_y;
  ASSERT_EQ(state->preview_height, height);
  command(window, IM_PREVIEW);
  EXPECT_EQ(state->preview_height, 0);
  EXPECT_EQ(settings.parts[11], 0) << "the twelfth value of the parts setting";
  EXPECT_EQ(iconed_cell_rect(window, state, 0, 0).g_y, top - height);
  EXPECT_EQ(window->ws->draw_rect.g_y, 0) << "the grid starts at the window's top";
  // The command is a toggle: the second call has to bring back the grid's place and the setting.
  command(window, IM_PREVIEW);
  EXPECT_EQ(iconed_cell_rect(window, state, 0, 0).g_y, top);
  EXPECT_EQ(settings.parts[11], 1);
}

TEST_F(IconedWindow, TwoEditorsKeepTheirOwnToolsAndPenModes) {
  OBJ_NODE *second = icon_node(16, 8);
  OBJ_NODE *first = in_tree(icon_node(16, 8), "A", second, "B");
  WINDOW_RECORD *a = open_editor(first);
  WINDOW_RECORD *b = open_editor(second);
  ASSERT_NE(a, b);
  command(a, IM_LINE);
  command(a, IM_RESET);
  EXPECT_EQ(state_of(first)->tool, IM_LINE);
  EXPECT_EQ(state_of(second)->tool, IM_DRAW);
  EXPECT_EQ(state_of(second)->pen_mode, IM_SET);
  OBJECT *tools = iconed_tool_tree();
  // The two windows share one tool tree, and laying out a window's tools puts that window's own
  // states into it. B is laid out first although A had the last command, so A's choices must not
  // show through.
  win_tools_layout(b);
  EXPECT_TRUE(tools[TB_DRAW].ob_state & OS_SELECTED) << "B's tools in the shared tree";
  EXPECT_FALSE(tools[TB_LINE].ob_state & OS_SELECTED);
  EXPECT_TRUE(tools[TB_SET].ob_state & OS_SELECTED);
  win_tools_layout(a);
  EXPECT_TRUE(tools[TB_LINE].ob_state & OS_SELECTED) << "A's";
  EXPECT_FALSE(tools[TB_DRAW].ob_state & OS_SELECTED);
  EXPECT_TRUE(tools[TB_RESET].ob_state & OS_SELECTED);
  EXPECT_FALSE(tools[TB_SET].ob_state & OS_SELECTED);
}

TEST_F(IconedWindow, ThePaletteOfOnePlaneHasTheMaskColourLeftAndTheDataColourRight) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  // The high byte holds the colours, data in the upper four bits and mask in the lower four, and
  // the low byte holds the character.
  icon->spec.iconblk->ib_char = 0x2300 | 'A';  // data colour 2, mask colour 3
  WINDOW_RECORD *window = open_editor(icon);
  GRECT palette;
  obj_rect(window->tool_tree, TB_PALETTE, &palette);
  // Moves the pointer over the palette and returns the info line it causes. The line may be null
  // when empty, which would be no valid std::string.
  auto info_at = [&](int x) {
    PF_POINT p = work_point(window, x, palette.g_y + palette.g_h / 2);
    kit_move(p.x, p.y);
    kit_dispatch_pending();
    return std::string(window->info ? window->info : "");
  };
  // rfind with position 0 can match at the start alone, so this compares the beginning and leaves
  // the rgb values open.
  EXPECT_EQ(info_at(palette.g_x + 4).rfind("C: 3 rgb:", 0), 0u) << info_at(palette.g_x + 4);
  EXPECT_EQ(info_at(palette.g_x + palette.g_w - 4).rfind("C: 2 rgb:", 0), 0u);
  EXPECT_EQ(state_of(icon)->pen_colour, 2);
  // click_tool presses the middle of the palette, which already belongs to the right cell.
  click_tool(window, TB_PALETTE);
  ICONED_STATE *state = state_of(icon);
  EXPECT_EQ(state->pen_colour, 2) << "the right cell: the data colour";
  PF_POINT left = work_point(window, palette.g_x + 4, palette.g_y + 4);
  kit_click(PF_BUTTON_LEFT, left.x, left.y);
  kit_dispatch_pending();
  EXPECT_EQ(state->pen_colour, 3) << "the left cell: the mask colour";
  EXPECT_EQ(state->pen_mode, IM_RESET) << "the mask colour chooses Reset";
  // The button is checked in the window's own tool states, not in the shared tree.
  EXPECT_TRUE(state->tool_states[TB_RESET] & OS_SELECTED);
}

TEST_F(IconedWindow, TheInfoLineFollowsThePointerOverTheImage) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  PF_POINT p = cell_point(window, 4 + 3, 2);  // the icon stands at x 4
  kit_move(p.x, p.y);
  kit_dispatch_pending();
  // Frame column 7 less the icon's x of 4 gives X 3: the line counts pixels of the image, not
  // columns of the grid.
  EXPECT_STREQ(window->info, " X: 3    Y: 2  ");
  EXPECT_EQ(state_of(icon)->over_area, 1);
  p = cell_point(window, 1, 2);
  kit_move(p.x, p.y);
  kit_dispatch_pending();
  EXPECT_STREQ(window->info ? window->info : "", "") << "left of the image";
  EXPECT_EQ(state_of(icon)->over_area, 0);
}

TEST_F(IconedWindow, TheTitleMarksChangesWithAStar) {
  OBJ_NODE *unnamed = icon_node(16, 8);
  OBJ_NODE *icon = in_tree(icon_node(16, 8), "A", unnamed, "");
  WINDOW_RECORD *window = open_editor(icon);
  iconed_plot(window, state_of(icon), 0, 0);
  EXPECT_STREQ(window->title, "* A");
  WINDOW_RECORD *other = open_editor(unnamed);
  EXPECT_STREQ(other->title, "");
  iconed_plot(other, state_of(unnamed), 0, 0);
  // With no name the star stands alone, without the space that parts it from a name.
  EXPECT_STREQ(other->title, "*");
}

TEST_F(IconedWindow, ClosingWithoutChangesNeverAsks) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  const ICONBLK *before = icon->spec.iconblk;
  EXPECT_EQ(win_close(window, 0), 1);
  EXPECT_TRUE(shown().empty());
  // The same pointer shows that the object still has its own block and that no new one was put in
  // its place.
  EXPECT_EQ(icon->spec.iconblk, before) << "nothing written back";
  EXPECT_EQ(doc->modified, 0);
  EXPECT_EQ(icon->window, nullptr);
}

TEST_F(IconedWindow, ClosingAModifiedEditorAsksToTakeTheData) {
  struct CASE {
    int answer;
    bool closed, written;
  };
  // Answer 1 stores and closes, 2 closes without storing, and 3 keeps the window with its edits.
  const CASE cases[] = {{1, true, true}, {2, true, false}, {3, false, false}};
  for (const CASE &c : cases) {
    OBJ_NODE *icon = in_tree(icon_node(16, 8));
    WINDOW_RECORD *window = open_editor(icon);
    iconed_plot(window, state_of(icon), 0, 0);
    // The lists are shared by all passes, so the texts of the pass before are dropped to make the
    // count of one alert hold.
    shown().clear();
    answers().push_back(c.answer);
    win_close(window, 0);
    ASSERT_EQ(shown().size(), 1u) << "answer " << c.answer;
    EXPECT_NE(shown()[0].find("|A[bandon|"), std::string::npos) << shown()[0];
    EXPECT_EQ(icon->window == nullptr, c.closed) << "answer " << c.answer;
    // Both sides are truth values, so the check also fails when data is written that should not
    // be. 0x80 is the pixel plotted at 0,0.
    EXPECT_EQ(icon->spec.iconblk->ib_pdata[0] == 0x80, c.written) << "answer " << c.answer;
    EXPECT_EQ(doc->modified == 1, c.written) << "answer " << c.answer;
    // Answer 3 has left the editor open, so it is closed here before the next pass builds a new
    // document.
    if (!c.closed) win_close(window, ICONED_CLOSE_CANCEL);
  }
}

TEST_F(IconedWindow, ProtectedNeverWritesBackAndExpertWritesBackWithoutAsking) {
  struct CASE {
    int16_t safety;
    bool written;
  };
  for (const CASE &c : {CASE{PROTECTION_PROTECTED, false}, CASE{PROTECTION_EXPERT, true}}) {
    // Set before the editor opens and the close decides; TearDown puts the old mode back.
    settings.safety = c.safety;
    OBJ_NODE *icon = in_tree(icon_node(16, 8));
    WINDOW_RECORD *window = open_editor(icon);
    iconed_plot(window, state_of(icon), 0, 0);
    shown().clear();
    EXPECT_EQ(win_close(window, 0), 1);
    EXPECT_TRUE(shown().empty()) << "no question in mode " << c.safety;
    EXPECT_EQ(icon->spec.iconblk->ib_pdata[0] == 0x80, c.written) << "mode " << c.safety;
    EXPECT_EQ(doc->modified == 1, c.written);
  }
}

TEST_F(IconedWindow, AStoreThatFailsKeepsTheWindowTheEditsAndTheDocumentAsItWas) {
  OBJ_NODE *image = in_tree(image_node(4, 4));
  WINDOW_RECORD *window = open_editor(image);
  ICONED_STATE *state = state_of(image);
  // Without the preview nothing stores the copy before the close. The lower-right pixel
  // dragged 42 cells out: the image grows to 48 pixels, for which no memory is left.
  command(window, IM_PREVIEW);
  command(window, IM_BOX);
  // The hook makes allocations through it fail from here on. It stays set until it is cleared
  // below, so the first close fails and the second can succeed.
  iconed_set_alloc_hook([](int32_t) -> void * { return nullptr; });
  // Releasing at column 42 spans 43 cells from the left edge, and 43 / 16 is nearest to 3 words,
  // so 48 pixels.
  drag_cells(window, {{31, 3}, {36, 3}, {42, 3}});
  ASSERT_EQ(state->width, 48);
  // Cleared after the drag, so a mark found later can come from the close alone.
  doc->modified = 0;
  const BITBLK *before = image->spec.bitblk;
  shown().clear();
  // No answer is queued, so the question gets 1, take the data. The store then fails, and the
  // close must be refused or the edits would be lost.
  EXPECT_EQ(win_close(window, 0), 0) << "the window stays";
  ASSERT_EQ(shown().size(), 2u) << "the question, then the message";
  EXPECT_NE(shown()[1].find("Not enough memory for"), std::string::npos) << shown()[1];
  EXPECT_EQ(image->window, window);
  EXPECT_EQ(image->spec.bitblk, before);
  EXPECT_EQ(image->spec.bitblk->bi_wb, 4);
  EXPECT_EQ(doc->modified, 0);
  iconed_set_alloc_hook(nullptr);
  // The refused close has left the edits in place, so a second one asks again, gets 1 and stores
  // them. 48 pixels are 6 bytes a row.
  EXPECT_EQ(win_close(window, 0), 1);
  EXPECT_EQ(image->spec.bitblk->bi_wb, 6) << "48 pixels once memory is there";
  EXPECT_EQ(doc->modified, 1);
}

TEST_F(IconedWindow, AnObjectThatGoesClosesItsEditorWithoutWritingBack) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  iconed_plot(window, state_of(icon), 0, 0);
  // With allocations failing, an attempt to store would bring up a message, so the empty list of
  // alerts below also speaks against a silent try.
  iconed_set_alloc_hook([](int32_t) -> void * { return nullptr; });
  shown().clear();
  // As the program's host does when the library is about to free the object.
  icon->window = nullptr;
  // The editor is closed while the object still exists, and the object is freed after that.
  // Unlinking takes it out of the tree first, so the document no longer holds a pointer to it.
  EXPECT_EQ(win_close(window, 1), 1);
  obj_free(obj_unlink(icon));
  EXPECT_TRUE(shown().empty()) << "no question for an object that goes";
  // The window record can still be read after the close; it has no opening and no editor state
  // left.
  EXPECT_EQ(window->open_count, 0);
  EXPECT_EQ(iconed_state_of(window), nullptr);
}

TEST_F(IconedWindow, TheDropAnswerNamesTheWindowsThatCanGiveAPicture) {
  OBJ_NODE *second = icon_node(16, 8);
  OBJ_NODE *first = in_tree(icon_node(16, 8), "A", second, "B");
  WINDOW_RECORD *a = open_editor(first);
  WINDOW_RECORD *b = open_editor(second);
  // The first argument is the window the drag comes from, the third the editor that receives it.
  // The editor itself answers -1 and another editor -2.
  EXPECT_EQ(iconed_wc_drop(a, 0, a, 0), -1);
  EXPECT_EQ(iconed_wc_drop(b, 0, a, 0), -2);
  EXPECT_EQ(iconed_wc_drop(desktop, 0, a, 0), 0) << "nothing of the desktop but a picture";
  // A zeroed record with nothing but its id is enough, as the kind of the source window decides
  // the answer.
  WINDOW_RECORD picture_window{};
  picture_window.id = WINDOW_KIND_PICTURE;
  EXPECT_EQ(iconed_wc_drop(&picture_window, 0, a, 0), -5);
}

TEST_F(IconedWindow, IconInformationShowsTheSizeAndPlanes) {
  OBJ_NODE *icon = in_tree(cicon_node(48, 20, {1, 4}));
  WINDOW_RECORD *window = open_editor(icon, 4);
  OBJECT *tree = iconed_module_tree(ICONED_INFO);
  // The dialog runs its own loop inside wc_info, so the key that ends it must be queued
  // beforehand. The check of the depth makes sure that Return goes to an open dialog.
  kit_later([] {
    ASSERT_GT(dlgwin_depth, 0);
    kit_key(PF_VK_RETURN);
  });
  window->callbacks.wc_info(window);
  kit_dispatch_pending();
  char text[16];
  // Read after the dialog has gone: the values stay in the module's tree.
  obj_get_text(tree, II_WIDTH, text);
  EXPECT_STREQ(text, "48");
  obj_get_text(tree, II_HEIGHT, text);
  EXPECT_STREQ(text, "20");
  obj_get_text(tree, II_PLANES, text);
  EXPECT_STREQ(text, "4");
}

}  // namespace

// The tree editor's "Edit icon" opens the editor of the object's type; a colour icon at the
// resolution with the most planes the screen shows, any other object not at all.
TEST_F(IconedWindow, EditIconOfTheTreeEditorOpensTheEditorOfTheObjectsType) {
  // make is a function and not a finished object, so each pass gets a fresh node that its own
  // document can own. planes is 0 where no editor opens, and the loop leaves before it is
  // compared.
  struct CASE {
    const char *what;
    OBJ_NODE *(*make)();
    int opens, planes;
  } cases[] = {
      {"an image", [] { return image_node(2, 8); }, 1, 1},
      {"an icon", [] { return icon_node(16, 8); }, 1, 1},
      {"a colour icon of 1 and 4 planes",
       [] {
         return cicon_node(16, 8, {1, 4});
       },
       1, 4},
      {"a box", [] { return mk(G_BOX, 0, 0, 16, 16); }, 0, 0},
  };
  for (const CASE &c : cases) {
    SCOPED_TRACE(c.what);
    OBJ_NODE *object = in_tree(c.make());
    // The result is compared with 1 or 0, and for the box the object's window must also stay null.
    EXPECT_EQ(treewin_edit_icon(entry, object), c.opens);
    if (!c.opens) {
      EXPECT_EQ(editor_of(object), nullptr);
      continue;
    }
    ASSERT_NE(editor_of(object), nullptr);
    EXPECT_EQ(state_of(object)->planes, c.planes);
    win_close(editor_of(object), ICONED_CLOSE_CANCEL);
  }
}
