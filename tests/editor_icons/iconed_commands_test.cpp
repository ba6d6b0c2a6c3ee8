// The pixel editor's commands on the test kit: the menu and the tool box mirror each other,
// the enabling and check rules, Undo, Restore original, the whole-image operations, zoom, the
// resolutions of a colour icon and its selected image, palettes, the picture entries, Cancel
// and the keys.
#include <algorithm>

#include "icons_fixture.h"

#include "editor/app/desk_icons.h"
#include "editor/core/editor_upcalls.h"
#include "editor/core/safety.h"
#include "gem/desktop/desk.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/obj_find.h"
#include "gem/window/menu_bar.h"
#include "platform/menu.h"
#include "resource/doc_lists.h"

namespace {

using IconedCommands = IconsTest;

// The menu update runs first because the check marks are written into the window's kept menu tree
// at that moment. Reading ob_state without it could show the state before the last command.
bool checked(WINDOW_RECORD *window, int item) {
  iconed_wc_menu_update(window);
  return (window->menu_kept[item].ob_state & OS_CHECKED) != 0;
}
// The same refresh comes first here. The answer is true when OS_DISABLED is clear, whatever else
// is set in the item's state.
bool enabled(WINDOW_RECORD *window, int item) {
  iconed_wc_menu_update(window);
  return !(window->menu_kept[item].ob_state & OS_DISABLED);
}

TEST_F(IconedCommands, TheMenuAndTheToolBoxChooseTheSameAndShowIt) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  command(window, IM_RESET);
  EXPECT_TRUE(state->tool_states[TB_RESET] & OS_SELECTED) << "Reset of the menu selects its image";
  EXPECT_FALSE(state->tool_states[TB_SET] & OS_SELECTED);
  EXPECT_TRUE(checked(window, IM_RESET));
  EXPECT_FALSE(checked(window, IM_SET));
  // The tool is chosen apart from Set and Reset, so choosing Reset leaves the check mark on Draw.
  EXPECT_TRUE(checked(window, IM_DRAW));
  click_tool(window, TB_LINE);
  EXPECT_EQ(state->tool, IM_LINE);
  EXPECT_TRUE(checked(window, IM_LINE)) << "a click on Line moves the check mark";
  EXPECT_FALSE(checked(window, IM_DRAW));
  EXPECT_TRUE(state->tool_states[TB_LINE] & OS_SELECTED);
  EXPECT_FALSE(state->tool_states[TB_DRAW] & OS_SELECTED);
  command(window, IM_MASK);
  EXPECT_TRUE(checked(window, IM_MASK));
  EXPECT_FALSE(checked(window, IM_BOTH));
  // The mode is Mask at this point, so Invert turns the empty mask to 1 and has to leave the data
  // at 0. Unlike Line, the button keeps no OS_SELECTED, since it stands for an action and not for
  // a choice.
  click_tool(window, TB_INVERT);
  EXPECT_FALSE(state->tool_states[TB_INVERT] & OS_SELECTED) << "a momentary button comes up again";
  EXPECT_EQ(mask_at(state, 0, 0), 1) << "Invert in Mask mode inverted the mask";
  EXPECT_EQ(data_at(state, 0, 0), 0);
}

TEST_F(IconedCommands, TheEnablingFollowsTheKindOfTheImage) {
  OBJ_NODE *cicon = cicon_node(16, 8, {1, 4});
  // The image and the colour icon share one tree, and both editors are open at once further down.
  // Each window is asked through its own kept menu.
  OBJ_NODE *image = in_tree(image_node(2, 8), "I", cicon, "C");
  WINDOW_RECORD *window = open_editor(image);
  struct CASE {
    int item;
    bool on;
  };
  // An image has no mask, so Mask and Both are off and Data is the mode left, which is also the
  // one checked.
  const CASE image_rules[] = {{IM_MASK, false}, {IM_BOTH, false},   {IM_TEXT, false},    {IM_NEW_ICON, false},
                              {IM_COPY, false}, {IM_MOVE, false},   {IM_DATA, true},     {IM_BOX, true},
                              {IM_UNDO, true},  {IM_RESTORE, true}, {IM_PICTURE1, false}};
  for (const CASE &c : image_rules) EXPECT_EQ(enabled(window, c.item), c.on) << "image, item " << c.item;
  EXPECT_TRUE(checked(window, IM_DATA));
  WINDOW_RECORD *colour = open_editor(cicon, 1);
  // Delete icon is off while the 1-plane resolution is shown, although a 4-plane one exists beside
  // it; it comes on after the step to 4 planes. Delete selected is off because there is no
  // selected image yet, and the resource palette because the document carries none.
  const CASE one_plane[] = {{IM_NEW_ICON, true},         {IM_DELETE_ICON, false}, {IM_SELECTED, true},
                            {IM_DELETE_SELECTED, false}, {IM_RSC_PALETTE, false}, {IM_INHERIT_PALETTE, true}};
  for (const CASE &c : one_plane) EXPECT_EQ(enabled(colour, c.item), c.on) << "1 plane, item " << c.item;
  click_tool(colour, TB_MORE_PLANES);
  ASSERT_EQ(state_of(cicon)->planes, 4);
  EXPECT_TRUE(enabled(colour, IM_DELETE_ICON));
  // The safety level is read when the menu is updated, so changing it affects an editor that is
  // already open. Inherit palette writes to the document itself, and the Protected level bars it.
  settings.safety = PROTECTION_PROTECTED;
  EXPECT_FALSE(enabled(colour, IM_INHERIT_PALETTE));
}

TEST_F(IconedCommands, UndoTwiceReturnsToTheChange) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  // The column clicked is offset by state->x, while the data is read back at plain pixel
  // coordinates 3, 3.
  click_cell(window, state->x + 3, 3);
  ASSERT_EQ(data_at(state, 3, 3), 1);
  // Undo goes back and forth between the image before and after the last change: pixel 3, 3 runs
  // 1, 0, 1 and, with the key below, 0 again. The window is compared too, so a swap without a
  // redraw would fail.
  command(window, IM_UNDO);
  EXPECT_EQ(data_at(state, 3, 3), 0);
  EXPECT_EQ(cell_colour(window, 3, 3), 0xFFFFFFu);
  command(window, IM_UNDO);
  EXPECT_EQ(data_at(state, 3, 3), 1);
  EXPECT_EQ(cell_colour(window, 3, 3), 0u);
  EVT_RECORD key{};
  // The scan code 0x61 is in the high byte, and the low byte is 0 because the key has no
  // character.
  evt_set_key(&key, 0x6100, 0);
  int quit = 0;
  EXPECT_EQ(iconed_wc_key(window, &key, &quit), 1) << "the Undo key";
  EXPECT_EQ(data_at(state, 3, 3), 0);
}

TEST_F(IconedCommands, MovingRightAndLeftRestoresTheImageExactly) {
  OBJ_NODE *image = in_tree(image_node(2, 4));
  uint8_t *bits = image->spec.bitblk->bi_pdata;
  // Rows are two bytes. 0x81 sets pixels 0 and 7 of row 0, bits[3] sets pixel 15 of row 1 and
  // bits[6] pixel 0 of row 3. Both side columns and both the top and bottom rows therefore hold
  // something that a careless shift would lose.
  bits[0] = 0x81;  // the leftmost column and more
  bits[3] = 0x01;
  bits[6] = 0x80;
  WINDOW_RECORD *window = open_editor(image);
  ICONED_STATE *state = state_of(image);
  // The whole plane of the buffer is kept, not just the part the image covers, so stray pixels
  // left outside the image are found as well.
  std::vector<uint8_t> before(state->data, state->data + state->buffer_plane_size);
  command(window, IM_MOVE_RIGHT);
  EXPECT_EQ(data_at(state, 1, 0), 1);
  EXPECT_EQ(data_at(state, 0, 0), 0);
  command(window, IM_MOVE_LEFT);
  EXPECT_EQ(std::vector<uint8_t>(state->data, state->data + state->buffer_plane_size), before);
  // The image is back in its place, so this move pushes pixel 0 over the left edge. It reappears
  // in the last column of the buffer, not of the image, and the move to the right can bring it
  // back.
  command(window, IM_MOVE_LEFT);
  EXPECT_EQ(data_at(state, state->buffer_width - 1, 0), 1) << "the leftmost column comes round in the buffer";
  command(window, IM_MOVE_RIGHT);
  // The same holds for rows: row 0 goes to the last row of the buffer, and Down returns it.
  command(window, IM_MOVE_UP);
  EXPECT_EQ(data_at(state, 0, state->buffer_rows - 1), 1);
  command(window, IM_MOVE_DOWN);
  EXPECT_EQ(std::vector<uint8_t>(state->data, state->data + state->buffer_plane_size), before);
}

TEST_F(IconedCommands, TheFlipsInvertClearBlueAndDisableChangeThePlanesOfTheMode) {
  OBJ_NODE *icon = in_tree(icon_node(16, 2));
  icon->spec.iconblk->ib_pdata[0] = 0xC0;  // pixels 0, 1 of row 0
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  // The flip mirrors within the 16 pixels of the icon, not within the wider buffer: column x goes
  // to 15 - x, so pixels 0 and 1 land on 15 and 14.
  command(window, IM_FLIP_H);
  EXPECT_EQ(data_at(state, 15, 0), 1);
  EXPECT_EQ(data_at(state, 14, 0), 1);
  EXPECT_EQ(data_at(state, 0, 0), 0);
  // With two rows, row 0 and row 1 change places. The data is now pixels 14 and 15 of row 1.
  command(window, IM_FLIP_V);
  EXPECT_EQ(data_at(state, 15, 1), 1);
  EXPECT_EQ(data_at(state, 15, 0), 0);
  // The mask grows in the diagonals too: 13, 0 touches the data pixel 14, 1 only at a corner and
  // is set, while 12, 1 is two columns away and stays clear.
  command(window, IM_BLUE);
  EXPECT_EQ(mask_at(state, 13, 0), 1) << "the data ORed into the mask and grown by a pixel";
  EXPECT_EQ(mask_at(state, 12, 1), 0);
  EXPECT_EQ(data_at(state, 13, 0), 0) << "Blue leaves the data";
  command(window, IM_DATA);
  // In Data mode the two set pixels of row 1 go to 0 and the other pixels of the icon to 1, so row
  // 0 is all ones for the next step.
  command(window, IM_INVERT);
  EXPECT_EQ(data_at(state, 15, 1), 0);
  EXPECT_EQ(data_at(state, 0, 0), 1);
  EXPECT_EQ(mask_at(state, 13, 0), 1) << "Data mode leaves the mask";
  // Row 0 holds 0xFF, which leaves 0x55. Row 1 begins at byte 2 and is ANDed with the opposite
  // pattern, 0xFF giving 0xAA, so that the two rows form a checkerboard. The values are read from
  // the icon block in state->spec, not from the buffer.
  command(window, IM_DISABLE);
  EXPECT_EQ(static_cast<ICONBLK *>(state->spec)->ib_pdata[0], 0x55) << "stored: the first row ANDed with 0x55";
  EXPECT_EQ(static_cast<ICONBLK *>(state->spec)->ib_pdata[2], 0xAA);
  // Clear follows the mode as the others do, so Both has to be chosen before it can empty the mask
  // that Blue made.
  command(window, IM_BOTH);
  command(window, IM_CLEAR);
  EXPECT_EQ(data_at(state, 0, 0), 0);
  EXPECT_EQ(mask_at(state, 13, 0), 0);
  EXPECT_EQ(state->modified, 1);
}

TEST_F(IconedCommands, ZoomStepsByTwoFromThreeToFortySevenAndKeepsTheGap) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  ICONED_STATE *state = state_of(icon);
  ASSERT_EQ(state->cell, 7);
  // From 7 the cells shrink to 5 and then 3, and further commands leave 3 as it is.
  std::vector<int> cells;
  for (int n = 0; n < 4; ++n) {
    command(window, IM_ZOOM_OUT);
    cells.push_back(state->cell);
  }
  EXPECT_EQ(cells, (std::vector<int>{5, 3, 3, 3}));
  // The way from 3 to 47 takes 22 steps of two. The limit of 30 ends the loop if the zoom sticks
  // below 47, so the test fails instead of hanging.
  int steps = 0;
  while (state->cell < 47 && steps++ < 30) command(window, IM_ZOOM_IN);
  EXPECT_EQ(state->cell, 47);
  command(window, IM_ZOOM_IN);
  EXPECT_EQ(state->cell, 47);
  EXPECT_EQ(iconed_zoom, 47) << "later editors start with it";
  EXPECT_EQ(state->grid_gap, 1) << "the gap of the opening";
  // A cell takes 47 pixels plus the gap of 1, so 48. The document is 36 such cells wide: 32 for
  // the buffer, which is twice the icon's 16, and 4 more.
  EXPECT_EQ(window->cell_w, 48);
  EXPECT_EQ(window->doc_w, 48 * (32 + 4));
}

TEST_F(IconedCommands, DeletingAResolutionSwitchesToTheNextAboveElseTheSmallest) {
  struct CASE {
    std::initializer_list<int> planes;
    int after;
  };
  // Each case deletes the 4-plane resolution. With 8 above it the editor goes up to 8; with
  // nothing above, 1 and 4 end at 1, and 1, 2 and 4 end at 2.
  const CASE cases[] = {{{1, 4, 8}, 8}, {{1, 4}, 1}, {{1, 2, 4}, 2}};
  for (const CASE &c : cases) {
    OBJ_NODE *icon = in_tree(cicon_node(16, 4, c.planes));
    WINDOW_RECORD *window = open_editor(icon, 4);
    ASSERT_EQ(state_of(icon)->planes, 4);
    command(window, IM_DELETE_ICON);
    ICONED_STATE *state = state_of(icon);
    EXPECT_EQ(state->planes, c.after);
    EXPECT_EQ(cicon_find_planes(static_cast<CICONBLK *>(state->spec)->mainlist, 4), nullptr);
    // The value is the plane count now shown combined with 0x10: 0x18 after the switch to 8, 0x11
    // for 1 and 0x12 for 2.
    EXPECT_EQ(state->modified, c.after == 1 ? 0x11 : c.after | 0x10);
    // Each round closes its editor without saving before the next one builds its own icon.
    win_close(window, ICONED_CLOSE_CANCEL);
  }
}

TEST_F(IconedCommands, RestoreOriginalDoesNothingForChangesInAnotherResolution) {
  OBJ_NODE *icon = in_tree(cicon_node(16, 4, {1, 4}));
  WINDOW_RECORD *window = open_editor(icon, 4);
  ICONED_STATE *state = state_of(icon);
  iconed_plot(window, state, 1, 1);
  // A change of pixels is recorded as the plane count it was made in, here 4.
  ASSERT_EQ(state->modified, 4);
  click_tool(window, TB_FEWER_PLANES);
  ASSERT_EQ(state->planes, 1);
  iconed_plot(window, state, 2, 2);
  // Earlier alerts are dropped first, so that an empty list below says something about Restore
  // alone.
  shown().clear();
  command(window, IM_RESTORE);
  EXPECT_TRUE(shown().empty()) << "no question";
  EXPECT_EQ(data_at(state, 2, 2), 1) << "nothing restored";
  // Changing the resolution puts the edited pixels into the working copy of the icon and fetches
  // those of the other one. That is why the pixel plotted at 4 planes is found again here.
  click_tool(window, TB_MORE_PLANES);
  ASSERT_EQ(state->planes, 4);
  EXPECT_NE(data_at(state, 1, 1), 0) << "the change of 4 planes is in the copy";
  // With the 4-plane resolution shown again, the command asks. No answer is queued, and the
  // question then counts as agreed to. Afterwards modified is 0 and the title is the bare name.
  command(window, IM_RESTORE);
  EXPECT_EQ(shown().size(), 1u) << "the question";
  EXPECT_EQ(data_at(state, 1, 1), 0);
  EXPECT_EQ(state->modified, 0);
  EXPECT_STREQ(window->title, "A");
}

TEST_F(IconedCommands, SelectedIconMakesASelectedImageAndSwitchesToIt) {
  OBJ_NODE *icon = in_tree(cicon_node(16, 4, {1, 4}));
  WINDOW_RECORD *window = open_editor(icon, 4);
  ICONED_STATE *state = state_of(icon);
  iconed_plot(window, state, 0, 0);
  // Answer 2 is the No button. It serves one question only, so the second try below goes through
  // and creates the image.
  answers().push_back(2);
  command(window, IM_SELECTED);
  EXPECT_EQ(state->selected_mode, 0) << "No creates none";
  command(window, IM_SELECTED);
  EXPECT_EQ(state->selected_mode, 1);
  EXPECT_EQ(state->has_selected, 1);
  EXPECT_TRUE(state->tool_states[TB_SELECTED] & OS_SELECTED);
  EXPECT_TRUE(checked(window, IM_SELECTED));
  EXPECT_NE(data_at(state, 0, 0), 0) << "the selected image starts as a copy";
  // Clear acts on the selected image, since that is the one shown. Going back then has to bring
  // the untouched pixel 0, 0 of the normal image, which shows that the two do not share their
  // data.
  command(window, IM_CLEAR);
  command(window, IM_SELECTED);
  EXPECT_EQ(state->selected_mode, 0);
  EXPECT_NE(data_at(state, 0, 0), 0) << "the normal image is as it was";
  EXPECT_TRUE(enabled(window, IM_DELETE_SELECTED));
  // The normal image is the one shown here, so the command works from there too. It removes the
  // selected data from the 4-plane resolution of the working copy, and the menu entry goes off
  // with it.
  command(window, IM_DELETE_SELECTED);
  CICON *four = cicon_find_planes(static_cast<CICONBLK *>(state->spec)->mainlist, 4);
  EXPECT_EQ(four->sel_data, nullptr);
  EXPECT_FALSE(enabled(window, IM_DELETE_SELECTED));
}

TEST_F(IconedCommands, NewIconAddsTheResolutionChosenInTheDialog) {
  OBJ_NODE *icon = in_tree(cicon_node(16, 4, {}));
  icon->spec.ciconblk->monoblk.ib_pdata[0] = 0x80;
  // The top four bits of ib_char hold the data colour and the low byte the character, so 0x3000
  // gives 3.
  icon->spec.ciconblk->monoblk.ib_char = 0x3000 | 'A';  // data colour 3
  WINDOW_RECORD *window = open_editor(icon, 1);
  ICONED_STATE *state = state_of(icon);
  OBJECT *tree = iconed_module_tree(ICONED_NEW_ICON);
  // The dialog runs its own event loop inside the command, so what happens in it has to be queued
  // beforehand. The function runs while the dialog is up, checks the buttons, chooses 8 planes and
  // presses Return; without it the command would not get past the dialog.
  kit_later([tree] {
    ASSERT_GT(dlgwin_depth, 0);
    EXPECT_TRUE(tree[NI_PLANES1].ob_state & OS_SELECTED) << "the current plane count";
    EXPECT_TRUE(tree[NI_PLANES1].ob_state & OS_DISABLED) << "an existing one";
    EXPECT_FALSE(tree[NI_PLANES2].ob_state & OS_DISABLED);
    EXPECT_FALSE(tree[NI_PLANES8].ob_state & OS_DISABLED);
    // The states are set directly and no click is handled, so the old choice has to be cleared by
    // hand or two radio buttons would be selected.
    tree[NI_PLANES1].ob_state &= ~OS_SELECTED;
    tree[NI_PLANES8].ob_state |= OS_SELECTED;
    kit_key(PF_VK_RETURN);
  });
  command(window, IM_NEW_ICON);
  EXPECT_EQ(state->planes, 8);
  CICON *eight = cicon_find_planes(static_cast<CICONBLK *>(state->spec)->mainlist, 8);
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(data_at(state, 0, 0), 3) << "a set pixel of one plane in the data colour";
  EXPECT_EQ(data_at(state, 1, 0), 0);
  // Only 0x10 is set: a resolution was added, but no pixel has been edited in any of them.
  EXPECT_EQ(state->modified, 0x10);
  // 8 planes is the most there is, so there is nothing to step up to.
  EXPECT_TRUE(state->tool_states[TB_MORE_PLANES] & OS_DISABLED);
  // Until Save the new resolution is only in the working copy in state->spec. The icon of the
  // document gets it here.
  command(window, IM_SAVE);
  EXPECT_NE(cicon_find_planes(icon->spec.ciconblk->mainlist, 8), nullptr) << "written back";
}

TEST_F(IconedCommands, AnIconWithEveryResolutionGetsNoNewOne) {
  OBJ_NODE *icon = in_tree(cicon_node(16, 4, {1, 2, 4, 8}));
  WINDOW_RECORD *window = open_editor(icon, 4);
  // No dialog has to be answered here, because the command stops at an alert when 1, 2, 4 and 8
  // planes are all present.
  command(window, IM_NEW_ICON);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("has all planes"), std::string::npos) << shown()[0];
}

TEST_F(IconedCommands, InheritAndDeletePaletteActOnTheDocumentAtOnce) {
  OBJ_NODE *icon = in_tree(cicon_node(16, 4, {1, 8}));
  WINDOW_RECORD *window = open_editor(icon, 8);
  ICONED_STATE *state = state_of(icon);
  // The editor's palette is ordered by pixel value, not by colour index, and at 8 planes index 1
  // is pixel value 255.
  state->palette[255] = {1, 2, 3};  // black's pixel value
  ASSERT_FALSE(doc_has_palette(doc));
  command(window, IM_INHERIT_PALETTE);
  ASSERT_TRUE(doc_has_palette(doc));
  EXPECT_EQ(doc->modified, 1);
  // The stored palette has four words for each pixel value, and the fourth is the colour index.
  // Value 255 therefore carries index 1, and value 15 carries index 255.
  const int16_t *entries = reinterpret_cast<const int16_t *>(doc->ext_slots[EXT_SLOT_PALETTE].data);
  EXPECT_EQ(entries[4 * 255 + 3], 1) << "pixel value 255 is colour index 1";
  EXPECT_EQ(entries[4 * 15 + 3], 255);
  EXPECT_TRUE(enabled(window, IM_RSC_PALETTE));
  // This changes the palette of the editor alone. The document keeps its own, from which the next
  // command fetches the colours again.
  command(window, IM_DEFAULT_PALETTE);
  EXPECT_NE(state->palette[255].red, 1);
  command(window, IM_RSC_PALETTE);
  EXPECT_EQ(state->palette[255].blue, 3) << "the document's palette again";
  command(window, IM_CANCEL);
  EXPECT_TRUE(doc_has_palette(doc)) << "Cancel keeps what acted on the document";
  window = open_editor(icon, 8);
  // Inherit has already marked the document as modified, so the mark is cleared to show that
  // Delete sets it by itself.
  doc->modified = 0;
  command(window, IM_DELETE_PALETTE);
  EXPECT_FALSE(doc_has_palette(doc));
  EXPECT_EQ(doc->modified, 1);
}

TEST_F(IconedCommands, CancelAsksBeforeItDropsTheChangesUnlessExpert) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  iconed_plot(window, state_of(icon), 0, 0);
  // The first question is answered with No: the command returns 1 and the icon still points to its
  // window. The second finds no queued answer and goes ahead, so the window closes and the command
  // returns 0.
  answers().push_back(2);
  EXPECT_EQ(command(window, IM_CANCEL), 1) << "No keeps the window";
  EXPECT_NE(shown().back().find("to lose your changes"), std::string::npos) << shown().back();
  EXPECT_EQ(icon->window, window);
  EXPECT_EQ(command(window, IM_CANCEL), 0);
  EXPECT_EQ(icon->window, nullptr);
  EXPECT_EQ(icon->spec.iconblk->ib_pdata[0], 0) << "nothing taken";
  // At the Expert level the same unsaved pixel is dropped without a question.
  settings.safety = PROTECTION_EXPERT;
  window = open_editor(icon);
  iconed_plot(window, state_of(icon), 0, 0);
  shown().clear();
  command(window, IM_CANCEL);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(icon->window, nullptr);
}

TEST_F(IconedCommands, AMenuCommandThatClosesTheEditorDoesNotEndTheProgram) {
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  // The handler is called directly here because its result means something else than that of
  // command(), which returns 0 when Save closes the window.
  EXPECT_EQ(iconed_wc_menu_command(window, IM_SAVE), 1) << "0 would end the program";
  EXPECT_EQ(icon->window, nullptr) << "Save closed the editor";
}

TEST_F(IconedCommands, ThePictureEntriesListTheDesktopsPictures) {
  desk_icons_install();
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  // The pointer is taken once and used after later updates, as these change the kept tree in
  // place.
  OBJECT *menu = window->menu_kept;
  // The loop relies on the ten picture entries having consecutive numbers.
  for (int item = IM_PICTURE1; item <= IM_PICTURE10; ++item) {
    EXPECT_TRUE(menu[item].ob_state & OS_DISABLED) << item;
    EXPECT_EQ(std::string(menu[item].ob_spec.free_string).rfind("  untitled ", 0), 0u)
        << menu[item].ob_spec.free_string;
    EXPECT_EQ(std::strlen(menu[item].ob_spec.free_string), 27u) << "padded to the box";
  }
  DESK_GROUP *picture = desk_add_icon(0, DESK_PICTURE, 100, 100, "/tmp/a long picture name.img");
  ASSERT_NE(picture, nullptr);
  iconed_wc_menu_update(window);
  EXPECT_FALSE(menu[IM_PICTURE1].ob_state & OS_DISABLED);
  // The directory is left off. Two spaces, the 23 characters of the name and two more spaces make
  // up the 27 of the untitled entries.
  EXPECT_STREQ(menu[IM_PICTURE1].ob_spec.free_string, "  a long picture name.img  ");
  EXPECT_TRUE(menu[IM_PICTURE2].ob_state & OS_DISABLED);
  // Once the picture is gone from the desktop, the next update turns its entry off again.
  desk_remove_icon(picture, 1, 0);
  iconed_wc_menu_update(window);
  EXPECT_TRUE(menu[IM_PICTURE1].ob_state & OS_DISABLED);
}

// The window's own menu (the popup of the right button) is built as the editor opens: it shows
// the picture entries as they are then, never the placeholders of the module.
TEST_F(IconedCommands, TheWindowsMenuShowsThePictureEntriesFromTheStart) {
  desk_icons_install();
  // The picture is on the desktop before the editor opens, and the test makes no menu update of
  // its own. The texts must therefore be right from the opening alone.
  DESK_GROUP *picture = desk_add_icon(0, DESK_PICTURE, 100, 100, "/tmp/stripes.bmp");
  ASSERT_NE(picture, nullptr);
  OBJ_NODE *icon = in_tree(icon_node(16, 8));
  WINDOW_RECORD *window = open_editor(icon);
  std::string entries = pf_menu_dump(menu_item_popup(window->ws->menu_bar, window->menu_kept, IM_PICTURE1, 0));
  // The keyboard marks the menu adds are not the texts.
  entries.erase(std::remove(entries.begin(), entries.end(), '&'), entries.end());
  EXPECT_NE(entries.find("stripes.bmp"), std::string::npos) << entries;
  EXPECT_NE(entries.find("untitled"), std::string::npos) << entries;
  EXPECT_EQ(entries.find("xxxx"), std::string::npos) << entries;
  desk_remove_icon(picture, 1, 0);
}

TEST_F(IconedCommands, TheCursorKeysPressTheMovesOfTheToolBox) {
  OBJ_NODE *image = in_tree(image_node(2, 2));
  image->spec.bitblk->bi_pdata[0] = 0x80;
  WINDOW_RECORD *window = open_editor(image);
  ICONED_STATE *state = state_of(image);
  EVT_RECORD key{};
  // 0x4D is the scan code, with no character in the low byte.
  evt_set_key(&key, 0x4D00, 0);  // Right
  int quit = 0;
  EXPECT_EQ(iconed_wc_key(window, &key, &quit), 1);
  // The key only presses the button of the tool box, and the move itself is done when the pending
  // messages are dispatched. Without this call the image would still be checked in its old place.
  kit_dispatch_pending();
  EXPECT_EQ(data_at(state, 1, 0), 1) << "Right moved the image";
  EXPECT_EQ(data_at(state, 0, 0), 0);
  evt_set_key(&key, 0x1E61, 0);  // 'a': no shortcut of the tool box
  EXPECT_EQ(iconed_wc_key(window, &key, &quit), 0) << "the key passes on";
}

}  // namespace
