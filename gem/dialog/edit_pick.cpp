// The character table of the editable fields: a popup window of the 256 characters from which a
// click picks one.
#include <cstring>

#include "gem/dialog/dlgwin.h"
#include "gem/dialog/edit_field.h"
#include "gem/dialog/modules/char_table_module.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/font_table.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "resource/spec.h"

int edit_pick_from_row(const char *row, int x_offset, int cw) {
  if (!row || x_offset < 0 || cw <= 0) return 0;
  // The division picks even positions only, and each one also takes half a cell on either side.
  // With cw 8, offsets 12 to 27 give index 2: (12 + 4) / 8 / 2 * 2 and (27 + 4) / 8 / 2 * 2.
  size_t at = static_cast<size_t>((x_offset + cw / 2) / cw / 2) * 2;
  if (at >= std::strlen(row)) return 0;
  // The mask keeps codes above 127 positive where char is signed.
  return row[at] & 0xFF;
}

int edit_pick_click(EVT_RECORD *event, void *user) {
  EDIT_PICK *pick = static_cast<EDIT_PICK *>(user);
  pick->button = event->button;
  pick->object = static_cast<int16_t>(obj_find(pick->look, pick->tree, 0, 8, event->x, event->y));
  pick->x_offset = 0;
  if (pick->object >= 0) {
    int16_t ox, oy;
    objc_offset(pick->tree, pick->object, &ox, &oy);
    pick->x_offset = static_cast<int16_t>(event->x - ox);
  }
  return 1;
}

int edit_pick_char(int *out, int x, int y) {
  OBJECT *tree = char_table_module_tree(CHAR_TABLE);
  if (!tree || !out) return 0;
  tree[0].ob_x = static_cast<int16_t>(x - tree[0].ob_width / 2);
  tree[0].ob_y = static_cast<int16_t>(y - tree[0].ob_height / 2);
  DLGWIN_SLOT *slot = dlgwin_open_at(&look_interface, tree, 0, nullptr);
  if (!slot) return 0;
  int16_t mx, my, buttons;
  evt_mouse_state(&mx, &my, &buttons);
  // A button still held on entry must come up first, or it could be taken for the pick.
  if (buttons) evt_wait_release(buttons);
  EDIT_PICK pick = {-1, 0, 0, tree, &slot->look};
  int clicked = evt_loop(slot->ws, nullptr, edit_pick_click, nullptr, nullptr, &pick, 1);
  // pick.look points into the slot, so it must not be used from here on; the code below needs only
  // the object and offset in pick.
  dlgwin_close(slot);
  if (!clicked || pick.button == 2 || pick.object < CT_ROW_1 || pick.object > CT_ROW_8) return 0;
  int16_t cw, ch;
  vdi_char_cell(nullptr, &cw, &ch);
  int c = edit_pick_from_row(obj_text_ptr(tree, pick.object), pick.x_offset, cw);
  // Code 0 means no character, so it counts as a cancel and *out stays unwritten.
  if (!c) return 0;
  *out = c;
  return 1;
}
