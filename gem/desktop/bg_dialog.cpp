// The background pattern and colour dialog.
#include "gem/desktop/bg_dialog.h"

#include "gem/desktop/desk.h"
#include "gem/desktop/modules/bg_module.h"
#include "gem/dialog/dlg.h"
#include "gem/objects/obj_state.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_rect.h"
#include "support/mem.h"

namespace {

// Lets the user edit a working copy of the four fill values and writes them back only after OK.
// bgdlg_run fills the copy from the settings and hands it to dlg_do, and the steps reach it
// through the dialog's user pointer. Clicks go to bg_filter, which changes the copy and the tree
// but not the settings. bg_close ends the run: it compares the copy with the settings, stores and
// redraws what differs, and frees the copy whatever button was used.
BG_CHOICE *choice_of(DLG_STATE *state) { return static_cast<BG_CHOICE *>(state->user); }

// The pattern and colour of the page shown.
int16_t *page_pattern(BG_CHOICE *choice) { return choice->page ? &choice->desk_pattern : &choice->win_pattern; }
int16_t *page_colour(BG_CHOICE *choice) { return choice->page ? &choice->desk_colour : &choice->win_colour; }

void deselect_range(OBJECT *tree, int first, int last) {
  for (int n = first; n <= last; n++) tree[n].ob_state &= static_cast<uint16_t>(~OS_SELECTED);
}

// Bits 0 to 3 (colour) and 4 to 6 (pattern) of a box's spec.
void set_spec_bits(OBJECT *tree, int object, intptr_t mask, intptr_t value) {
  tree[object].ob_spec.index = (tree[object].ob_spec.index & ~mask) | (value & mask);
}

void bg_set_pattern(OBJECT *tree, int pattern) {
  deselect_range(tree, BG_PATTERN_0, BG_PATTERN_7);
  // Pattern 5 becomes 0x50 under the mask 0x70, so the colour in the low four bits stays as it
  // was.
  set_spec_bits(tree, BG_PREVIEW, 0x70, (pattern & 7) << 4);
}

void set_preview_colour(OBJECT *tree, int colour) { set_spec_bits(tree, BG_PREVIEW, 0x0F, colour & 15); }

}  // namespace

void bg_show(DLG_STATE *state, int redraw) {
  BG_CHOICE *choice = choice_of(state);
  OBJECT *tree = state->tree;
  bg_set_pattern(tree, *page_pattern(choice));
  deselect_range(tree, BG_COLOUR_0, BG_COLOUR_15);
  set_preview_colour(tree, *page_colour(choice));
  // bg_init passes 0 and so changes the tree without drawing the preview.
  if (redraw) obj_dlg_redraw(state, BG_PREVIEW, 1);
}

void bg_init(DLG_STATE *state) {
  OBJECT *tree = state->tree;
  bool desktop = choice_of(state)->page != 0;
  obj_set_state_bits(tree, BG_DESKTOP, OS_SELECTED, desktop);
  obj_set_state_bits(tree, BG_WINDOW, OS_SELECTED, !desktop);
  bg_show(state, 0);
}

int16_t bg_filter(DLG_STATE *state, int object) {
  BG_CHOICE *choice = choice_of(state);
  OBJECT *tree = state->tree;
  // The page is read back from the button first, because page_pattern and page_colour choose their
  // field by it; a click after a page switch would otherwise change the other page's value.
  choice->page = (tree[BG_DESKTOP].ob_state & OS_SELECTED) != 0;
  // Bit 15 is dropped before comparing, so 0x8005 counts as object 5. DLG_EXIT_NONE is compared
  // with the unmasked value.
  int n = object & 0x7FFF;
  if (object == DLG_EXIT_NONE || n == BG_CANCEL || n == BG_OK) return 0;
  if (n == BG_DESKTOP || n == BG_WINDOW) {
    bg_show(state, 1);
    return -2;
  }
  bool pattern = n >= BG_PATTERN_0 && n <= BG_PATTERN_7;
  bool colour = n >= BG_COLOUR_0 && n <= BG_COLOUR_15;
  if (!pattern && !colour) return -2;
  if (pattern) {
    *page_pattern(choice) = static_cast<int16_t>(n - BG_PATTERN_0);
    bg_set_pattern(tree, *page_pattern(choice));
  } else {
    *page_colour(choice) = static_cast<int16_t>(n - BG_COLOUR_0);
    deselect_range(tree, BG_COLOUR_0, BG_COLOUR_15);
    set_preview_colour(tree, *page_colour(choice));
  }
  // The box clicked shows unselected again: it stands for a value, not for a switch.
  dlg_change_obj(state, n, 0, tree[n].ob_state & ~OS_SELECTED, 1);
  obj_dlg_redraw(state, BG_PREVIEW, 1);
  return -2;
}

void bg_exit(DLG_STATE *state) { choice_of(state)->page = (state->tree[BG_DESKTOP].ob_state & OS_SELECTED) != 0; }

void bg_close(void *user, int exit_object) {
  BG_CHOICE *choice = static_cast<BG_CHOICE *>(user);
  if (exit_object != DLG_EXIT_NONE && (exit_object & 0x7FFF) == BG_OK) {
    if (choice->desk_pattern != settings.deskcol || choice->desk_colour != settings.deskcol_color) {
      settings.deskcol = choice->desk_pattern;
      settings.deskcol_color = choice->desk_colour;
      // desk_apply_fill reads the fill from desk, not from the settings, so both must be written
      // before it runs.
      desk.fill_pattern = choice->desk_pattern;
      desk.fill_colour = choice->desk_colour;
      desk_apply_fill();
      desk_redraw();
    }
    if (choice->win_pattern != settings.windcol || choice->win_colour != settings.windcol_color) {
      settings.windcol = choice->win_pattern;
      settings.windcol_color = choice->win_colour;
      win_redraw_each();
    }
  }
  mem_free(choice);
}

WINDOW_RECORD *bgdlg_run(void) {
  // The tree comes before the allocation, so a missing tree leaves nothing to free.
  OBJECT *tree = bg_module_tree(BG_DIALOG);
  if (!tree) return nullptr;
  BG_CHOICE *choice = static_cast<BG_CHOICE *>(mem_alloc(sizeof(BG_CHOICE)));
  if (!choice) return nullptr;
  choice->win_pattern = settings.windcol;
  choice->win_colour = settings.windcol_color;
  choice->desk_pattern = settings.deskcol;
  choice->desk_colour = settings.deskcol_color;
  // The dialog opens on the desktop page; bg_init sets the two page buttons from this value.
  choice->page = 1;
  int16_t cancel = BG_CANCEL;
  return dlg_do(tree, bg_filter, &cancel, 0, bg_close, bg_init, bg_exit, choice);
}
