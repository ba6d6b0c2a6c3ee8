// The popup "Functions": the rules of its items and their commands.
#include "editor/trees/treewin_popup.h"

#include <cstring>

#include "editor/core/entry_editors.h"
#include "editor/core/winpos.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/modules/treewin_module.h"
#include "editor/trees/obj_commands.h"
#include "editor/trees/obj_retype.h"
#include "editor/trees/obj_sort.h"
#include "editor/trees/treewin.h"
#include "gem/dialog/popup.h"
#include "gem/vdi/font_table.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "resource/doc.h"
#include "resource/nametab.h"
#include "resource/tree.h"
#include "support/log.h"

namespace {

// The "New type" items keep their first two characters (the room of a check mark).
const int LABEL_INDENT = 2;
// The bits of a popup's answer above the object number (double click, right and middle button).
const int32_t ITEM_MASK = 0x1FFF;

bool always(const RSC_ENTRY *, const OBJ_NODE *) { return true; }
bool has_image(const RSC_ENTRY *, const OBJ_NODE *node) {
  return node->type == G_IMAGE || node->type == G_ICON || node->type == G_CICON;
}
// A remainder in the position or the size is enough to offer the item. With a cell of 8 by 16, an
// x of 12 leaves 4 and shows it, while 16, 32, 80, 16 divides evenly and hides it.
bool off_grid(const RSC_ENTRY *, const OBJ_NODE *node) {
  int16_t cw = 8, ch = 16;
  vdi_char_cell(nullptr, &cw, &ch);
  return node->ob_x % cw || node->ob_width % cw || node->ob_y % ch || node->ob_height % ch;
}
bool has_parent(const RSC_ENTRY *, const OBJ_NODE *node) { return node->parent != nullptr; }
bool hides_something(const RSC_ENTRY *, const OBJ_NODE *node) { return tree_has_hidden(node) != 0; }
bool two_children(const RSC_ENTRY *, const OBJ_NODE *node) { return obj_child_count(node) >= 2; }
// An object without children never qualifies. The root, having no parent, needs exactly one child;
// below the root one or more will do.
bool can_flatten(const RSC_ENTRY *, const OBJ_NODE *node) {
  return node->child && (node->parent || obj_child_count(node) == 1);
}
// A negative answer means there is no such type. The index, 0 here and 1 in the next rule, must
// match the one treewin_popup_prepare uses to name the item.
bool first_type(const RSC_ENTRY *, const OBJ_NODE *node) { return obj_related_type(node, 0) >= 0; }
bool second_type(const RSC_ENTRY *, const OBJ_NODE *node) { return obj_related_type(node, 1) >= 0; }
// Only the root of the entry's own tree passes, and then the entry's kind picks the check: menus
// by tree_is_menu, dialogs by tree_has_exit. Other kinds are refused.
bool testable(const RSC_ENTRY *entry, const OBJ_NODE *node) {
  if (node->parent || node != entry->data.tree) return false;
  if (entry->kind == ENTRY_MENU) return tree_is_menu(node) != 0;
  return entry->kind == ENTRY_DIALOG && tree_has_exit(entry->kind, node);
}
bool master(const RSC_ENTRY *, const OBJ_NODE *) { return master_mode != 0; }

int edit_all(RSC_ENTRY *entry, OBJ_NODE *node) { return treewin_commands.objdlg_edit_all(entry, node); }
// A menu is tested as a menu, the other trees as dialogs: through the entry-editor table.
int test(RSC_ENTRY *entry, OBJ_NODE *) {
  // The object goes unused because testable offers this item for the root alone, so the whole
  // entry is meant.
  entry_editor(entry->kind)->test(static_cast<WINDOW_RECORD *>(entry->window), entry);
  return 1;
}

// clang-format off
const struct {
  // Serves both as the index into the popup tree and as the number matched against the popup's
  // answer.
  int item;
  bool (*shown)(const RSC_ENTRY *entry, const OBJ_NODE *node);
  TREEWIN_OBJECT_FN command;  // null: the Delete handler the caller passes
} items[] = {
    {FN_EDIT,         always,          edit_all},
    {FN_EDIT_ICON,    has_image,       treewin_edit_icon},
    {FN_SNAP,         off_grid,        treewin_snap},
    {FN_HIDE,         has_parent,      treewin_hide},
    {FN_UNHIDE,       hides_something, treewin_unhide},
    {FN_SORT,         two_children,    treewin_sort},
    {FN_FLATTEN,      can_flatten,     obj_flatten},
    {FN_NEW_TYPE,     first_type,      obj_retype},
    {FN_NEW_TYPE_ALT, second_type,     obj_retype_alt},
    {FN_CHANGE_SIZE,  always,          treewin_size_dialog},
    {FN_TEST,         testable,        test},
    {FN_COVER_IBOX,   master,          treewin_add_cover_ibox},
    {FN_SEPARATOR,    always,          nullptr},
    {FN_DELETE,       always,          nullptr},
};
// clang-format on

void show(OBJECT *tree, int object, bool on) {
  // Both directions are written, so a flag left by an earlier object does not linger.
  if (on)
    tree[object].ob_flags &= static_cast<uint16_t>(~OF_HIDETREE);
  else
    tree[object].ob_flags |= OF_HIDETREE;
}

// Writes a type's name (without "G_") into every language variant of an item's text, from its
// third character on, over blanks to the variant's end; the text keeps its stored length.
void label_with_type(OBJECT &item, int type) {
  // The text is changed in place, so it must be writable. A negative type leaves it as it was.
  char *text = item.ob_spec.free_string;
  if (!text || type < 0) return;
  const char *name = obj_type_name(type);
  if (name && std::strncmp(name, "G_", 2) == 0) name += 2;
  size_t name_length = name ? std::strlen(name) : 0;
  for (char *variant = text; variant;) {
    char *end = std::strchr(variant, '\n');
    size_t length = end ? static_cast<size_t>(end - variant) : std::strlen(variant);
    // Blanking first removes the rest of a longer earlier name. In a variant of 10 characters
    // BUTTON fills positions 2 to 7 and leaves 8 and 9 blank; in one of 6 it is cut to BUTT.
    for (size_t i = LABEL_INDENT; i < length; ++i) variant[i] = ' ';
    for (size_t i = 0; i < name_length && LABEL_INDENT + i < length; ++i) variant[LABEL_INDENT + i] = name[i];
    variant = end ? end + 1 : nullptr;
  }
}

// Does nothing for an entry without an open window. A tree window repaints just the object, other
// kinds their whole work area.
void redraw(RSC_ENTRY *entry, OBJ_NODE *node) {
  WINDOW_RECORD *window = static_cast<WINDOW_RECORD *>(entry->window);
  if (!window || window->open_count <= 0) return;
  if (window->id == WINDOW_KIND_TREE)
    treewin_redraw_obj(window, node);
  else
    win_redraw_work(window);
}

}  // namespace

// FN_BOX and FN_ALIGN have no row in the table, so their visibility is set here by hand.
void treewin_popup_prepare(OBJECT *tree, RSC_ENTRY *entry, OBJ_NODE *node) {
  show(tree, FN_BOX, true);
  show(tree, FN_ALIGN, false);
  for (const auto &row : items) show(tree, row.item, row.shown(entry, node));
  label_with_type(tree[FN_NEW_TYPE], obj_related_type(node, 0));
  label_with_type(tree[FN_NEW_TYPE_ALT], obj_related_type(node, 1));
}

void treewin_popup(RSC_ENTRY *entry, OBJ_NODE *node, TREEWIN_OBJECT_FN remove) {
  if (!entry || !node) return;
  OBJECT *tree = treewin_module_tree(TREEWIN_FUNCTIONS);
  if (!tree) return;
  treewin_hover_clear();
  int16_t mx = 0, my = 0, buttons = 0;
  evt_mouse_state(&mx, &my, &buttons);
  // Flipped here and flipped back after the popup, so the object regains whatever selection state
  // it had.
  node->ob_state ^= OS_SELECTED;
  redraw(entry, node);
  treewin_popup_prepare(tree, entry, node);
  int32_t chosen = form_popup_run(tree, mx, my);
  // This comes before the command runs, because the command may remove the object; node is not
  // touched after it.
  node->ob_state ^= OS_SELECTED;
  redraw(entry, node);
  // The sign must be tested before masking: -1 masked would become 8191 and look like an object
  // number.
  if (chosen < 0) return;
  int item = static_cast<int>(chosen & ITEM_MASK);
  for (const auto &row : items) {
    if (row.item != item) continue;
    // Delete is told apart by its number, as its row holds no command. The separator's is null
    // too, but choosing it does nothing.
    if (item == FN_DELETE) {
      if (remove) remove(entry, node);
    } else if (row.command) {
      row.command(entry, node);
    }
    return;
  }
}
