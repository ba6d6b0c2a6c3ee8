// The object commands of the popup "Functions" that change an object in place or take it out.
#include "editor/trees/obj_commands.h"

#include <algorithm>

#include "editor/core/doc_windows.h"
#include "editor/core/object_editors.h"
#include "editor/core/safety.h"
#include "editor/core/winpos.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/modules/treewin_module.h"
#include "editor/trees/obj_move.h"
#include "editor/trees/treewin.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlg_fields.h"
#include "gem/objects/cicon.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_record.h"
#include "gem/window/win_scroll.h"
#include "resource/doc.h"
#include "resource/tree.h"
#include "support/mem.h"

namespace {

WINDOW_RECORD *window_of(const RSC_ENTRY *entry) {
  WINDOW_RECORD *window = static_cast<WINDOW_RECORD *>(entry->window);
  return window && window->open_count > 0 ? window : nullptr;
}

// A change that keeps the tree's structure: the document modified, the entry's window drawn
// anew and retitled (in its object view only when only_objects), a tree window's extent renewed
// when its root changed.
void touched(RSC_ENTRY *entry, const OBJ_NODE *node, bool only_objects = false) {
  if (entry->doc) doc_set_modified(entry->doc, 1);
  WINDOW_RECORD *window = window_of(entry);
  if (!window) return;
  if (!node->parent && window->id == WINDOW_KIND_TREE) {
    treewin_extent(window, entry->data.tree);
    win_update_scrollbars(window, 3, 3);
  }
  if (only_objects && treewin_view(window) != TREEWIN_OBJECTS) return;
  win_redraw_retitle(window);
}

// A value down to a multiple of the cell; one cell where that leaves nothing of a size.
int16_t down_to_cell(int value, int cell, bool size) {
  int snapped = cell * (value / cell);
  return static_cast<int16_t>(size && snapped == 0 ? cell : snapped);
}

// The record of one size dialog; freed by its close.
struct SIZE_DIALOG {
  int32_t x, y, w, h;
  OBJ_NODE *node;
  RSC_ENTRY *entry;
  WINDOW_RECORD *window;  // the dialog's window while it runs as one, tied to the object
};

// clang-format off
const struct {
  int field;
  int32_t SIZE_DIALOG::*value;
} size_fields[] = {
    {SZ_X,      &SIZE_DIALOG::x},
    {SZ_WIDTH,  &SIZE_DIALOG::w},
    {SZ_Y,      &SIZE_DIALOG::y},
    {SZ_HEIGHT, &SIZE_DIALOG::h},
};
// clang-format on

void size_init(DLG_STATE *state) {
  const SIZE_DIALOG *record = static_cast<const SIZE_DIALOG *>(state->user);
  // A 0 shows as a 0, not as the empty field the decimal text of 0 gives.
  for (const auto &f : size_fields)
    if (record->*f.value)
      dlg_set_int(state, f.field, record->*f.value, 0);
    else
      dlg_set_text(state, f.field, "0");
}

void size_exit(DLG_STATE *state) {
  SIZE_DIALOG *record = static_cast<SIZE_DIALOG *>(state->user);
  for (const auto &f : size_fields) record->*f.value = dlg_get_int(state, f.field);
}

int16_t size_filter(DLG_STATE *, int object) {
  int exit = object & 0x7FFF;
  return exit == SZ_CANCEL || exit == SZ_OK || object == DLG_EXIT_NONE ? 0 : -2;
}

void size_close(void *user, int exit_object) {
  SIZE_DIALOG *record = static_cast<SIZE_DIALOG *>(user);
  OBJ_NODE *node = record->node;
  // A window of the dialog closed because its object went leaves the object alone.
  bool gone = record->window && node->window != record->window;
  if (record->window && node->window == record->window) node->window = nullptr;
  if (!gone && exit_object != DLG_EXIT_NONE && (exit_object & 0x7FFF) == SZ_OK &&
      settings.safety != PROTECTION_PROTECTED) {
    node->ob_x = static_cast<int16_t>(obj_size_field_value(record->x, 0));
    node->ob_y = static_cast<int16_t>(obj_size_field_value(record->y, 0));
    node->ob_width = static_cast<int16_t>(obj_size_field_value(record->w, 1));
    node->ob_height = static_cast<int16_t>(obj_size_field_value(record->h, 1));
    touched(record->entry, node);
  }
  mem_free(record);
}

}  // namespace

int obj_size_field_value(long value, int is_size) {
  return static_cast<int>(std::clamp<long>(value, is_size ? 0 : -32768, 32767));
}

int treewin_edit_icon(RSC_ENTRY *entry, OBJ_NODE *node) {
  if (!entry || !node) return 0;
  switch (node->type) {
    case G_IMAGE: object_editors.edit_image(entry, node); return 1;
    case G_ICON: object_editors.edit_icon(entry, node); return 1;
    case G_CICON: {
      // The resolution with the most planes the screen can show, else the icon part.
      const CICON *best = cicon_best_planes(node->spec.ciconblk, scr_planes());
      object_editors.edit_cicon(entry, node, best ? best->num_planes : 1);
      return 1;
    }
    default: return 0;
  }
}

int treewin_snap(RSC_ENTRY *entry, OBJ_NODE *node) {
  if (!entry || !node || settings.safety == PROTECTION_PROTECTED) return 0;
  int16_t cw = 8, ch = 16;
  vdi_char_cell(nullptr, &cw, &ch);
  node->ob_x = down_to_cell(node->ob_x, cw, false);
  node->ob_y = down_to_cell(node->ob_y, ch, false);
  node->ob_width = down_to_cell(node->ob_width, cw, true);
  node->ob_height = down_to_cell(node->ob_height, ch, true);
  touched(entry, node, true);
  return 1;
}

int treewin_hide(RSC_ENTRY *entry, OBJ_NODE *node) {
  if (!entry || !node || settings.safety == PROTECTION_PROTECTED) return 0;
  treewin_forget_subtree(node);
  node->ob_flags |= OF_HIDETREE;
  touched(entry, node);
  return 1;
}

int treewin_unhide(RSC_ENTRY *entry, OBJ_NODE *node) {
  if (!entry || !node || settings.safety == PROTECTION_PROTECTED) return 0;
  // The object's own flag goes too: a hidden root could never be shown again otherwise, as a
  // hidden object is never found under the mouse.
  tree_unhide_all(node);
  touched(entry, node);
  return 1;
}

int obj_flatten(RSC_ENTRY *entry, OBJ_NODE *node) {
  if (!entry || !node || !node->child) return 0;
  // A root's children cannot all become the root: only an only child can.
  if (!node->parent && obj_child_count(node) != 1) return 0;
  if (!safety_confirm_structure(0)) return 0;
  treewin_forget_subtree(node);
  OBJ_NODE *only = node->child;
  bool root = !node->parent;
  obj_remove_keep_children(node);
  if (root && entry->data.tree == node) entry->data.tree = only;
  entry_tree_changed(entry, window_of(entry));
  return 1;
}

int treewin_size_dialog(RSC_ENTRY *entry, OBJ_NODE *node) {
  if (!entry || !node) return 0;
  OBJECT *tree = treewin_module_tree(TREEWIN_SIZE);
  if (!tree) return 0;
  SIZE_DIALOG *record = static_cast<SIZE_DIALOG *>(mem_calloc(sizeof(SIZE_DIALOG)));
  if (!record) return 0;
  *record = SIZE_DIALOG{node->ob_x, node->ob_y, node->ob_width, node->ob_height, node, entry, nullptr};
  int16_t cancel = SZ_CANCEL;
  WINDOW_RECORD *window = dlg_do(tree, size_filter, &cancel, 0, size_close, size_init, size_exit, record);
  // A dialog that runs as a window outlives this call: tied to the object, it is closed when
  // the object goes (the close then leaves the object alone).
  if (window && !node->window) {
    record->window = window;
    node->window = window;
  }
  return 1;
}

int treewin_add_cover_ibox(RSC_ENTRY *entry, OBJ_NODE *node) {
  if (!entry || !node || !node->parent) return 0;
  if (!safety_confirm_structure(0)) return 0;
  OBJ_NODE *box = obj_new();
  if (!box) return 0;
  box->type = G_IBOX;
  box->spec.index = 0x00001100;
  box->ob_x = node->ob_x;
  box->ob_y = node->ob_y;
  box->ob_width = node->ob_width;
  box->ob_height = node->ob_height;
  RSC_ENTRY *into = menu_layout_box(entry, node->parent, box);
  if (!into) {
    obj_free(box);
    return 0;
  }
  entry_tree_changed(into, window_of(entry));
  return 1;
}

int treewin_delete(RSC_ENTRY *entry, OBJ_NODE *node) {
  if (!entry || !node || !safety_confirm_structure(0)) return 0;
  treewin_hover_clear();
  treewin_forget_subtree(node);
  OBJ_NODE *parent = node->parent;
  if (!parent && entry->data.tree == node) entry->data.tree = nullptr;
  obj_tree_delete(node);
  if (parent) menu_stack_children(parent);
  entry_tree_changed(entry, window_of(entry));
  return 1;
}
