// The desktop's record and tree, its icon groups and their blocks, and the editor's hooks.
#include "gem/desktop/desk.h"

#include <cstdio>
#include <cstring>

#include "gem/desktop/bars.h"
#include "gem/desktop/desk_internal.h"
#include "gem/desktop/modules/desk_module.h"
#include "gem/desktop/toolbar.h"
#include "gem/objects/alert.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/helpview.h"
#include "gem/window/menu_bar.h"
#include "gem/window/win_close.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_open.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_title.h"
#include "gem/window/win_upcalls.h"
#include "resource/spec.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {
// Holds the desktop's state in one record and keeps its parts in step: the object tree, the ring
// of icon groups, the list of icon blocks and the window record's pointer to the tree.
// desktop_install resets the state and registers the entry points; desk_create then makes the
// window record and, when an init hook is set, builds the tree from the template. Icons are
// appended at the end of the tree by desk_add_icon and taken out by desk_remove_icon. Groups and
// the selection name objects by number, so a removal has to renumber both. The tree moves in
// memory when it grows, so pointers into it do not last across an added icon.
DESK_STATE initial_state(void) {
  DESK_STATE state = {};
  state.trash_icon = DESK_ICON_RUBBISH;
  state.printer_icon = DESK_ICON_PRINTER;
  state.drive_icon = DESK_ICON_DRIVE;
  return state;
}
}  // namespace

DESK_STATE desk = initial_state();

namespace {

const uint16_t desk_components = WC_NAME | WC_CLOSER | WC_FULLER | WC_MOVER | WC_SIZER | WC_VSCROLL | WC_HSCROLL;

// The tree starts with room for this many objects and grows in steps of the second.
enum { FIRST_CAPACITY = 100, GROWTH = 30, TEMPLATE_ROOM = 50 };

// Runs only when desk_create makes a new window record, so a fill chosen later survives another
// desk_create.
void set_default_fill(void) {
  if (scr_colours > 2) {
    desk.fill_pattern = 7;
    desk.fill_colour = 3;
  } else {
    desk.fill_pattern = 4;
    desk.fill_colour = 1;
  }
}

// Runs at the start of desk_create, before the init hook, so that the hook can put its own trees
// in place of these.
void fetch_builtin_trees(void) {
  desk.template_tree = desk_module_tree(DESK_TEMPLATE);
  desk.icon_tree = desk_module_tree(DESK_ICONS);
}

// The memory box's first field shows the free memory in kilobytes. More digits than the field
// holds would lose the last ones and show a tenth of the amount, so such an amount shows as the
// largest number the field holds.
void fill_memory(OBJECT *tree, int count) {
  // The init hook may have supplied another template, so the object may be absent or of another
  // type; the box is then left alone.
  if (count <= DESK_MEMORY_FREE || (tree[DESK_MEMORY_FREE].ob_type & 0xFF) != G_FTEXT) return;
  int room = obj_text_capacity(tree, DESK_MEMORY_FREE) - 1;
  if (room < 1) return;
  long long kilobytes = mem_available() / 1024, largest = 9;
  // With room for 5 digits the loop appends four nines to the first and gives 99999. The limit of
  // 18 digits keeps the number within a long long and the text within its 24 bytes.
  for (int digits = 1; digits < room && digits < 18; digits++) largest = largest * 10 + 9;
  char text[24];
  std::snprintf(text, sizeof text, "%lld", kilobytes < largest ? kilobytes : largest);
  obj_set_text(tree, DESK_MEMORY_FREE, text);
}

// Builds the tree from the template: room for 100 objects, or 50 more than a larger template.
int build_tree(void) {
  int16_t count = obj_count(desk.template_tree, 0);
  // A template of 120 objects gets room for 170. One of exactly 100 gets no spare room, and the
  // first icon added makes the tree grow.
  int capacity = count > FIRST_CAPACITY ? count + TEMPLATE_ROOM : FIRST_CAPACITY;
  OBJECT *tree = static_cast<OBJECT *>(mem_calloc(static_cast<int32_t>(sizeof(OBJECT) * capacity)));
  if (!tree) return 0;
  // Only the objects are copied. Pointers in their ob_spec still lead to the template's data,
  // which must therefore outlive this tree.
  std::memcpy(tree, desk.template_tree, sizeof(OBJECT) * static_cast<size_t>(count));
  desk.tree = tree;
  desk.capacity = static_cast<int16_t>(capacity);
  desk.count = count;
  GRECT screen;
  scr_get_rect(&screen);
  tree[0].ob_x = screen.g_x;
  tree[0].ob_y = screen.g_y;
  tree[0].ob_width = screen.g_w;
  tree[0].ob_height = screen.g_h;
  // desk_apply_fill writes into desk.tree, so that pointer has to be set before this call.
  desk_apply_fill();
  fill_memory(tree, count);
  desk.groups = nullptr;
  desk.blocks = nullptr;
  return 1;
}

// The current-language variant of a multi-language label, cut to the block's 13 characters.
void set_label(DESK_ICON_BLOCK *block, const char *text) {
  // The text is emptied first, so a null label or a failed language lookup leaves an empty string.
  block->text[0] = 0;
  if (!text) return;
  char *variant = lang_pick_dup(text, ui_language());
  if (!variant) return;
  str_lcopy(block->text, sizeof block->text, variant);
  mem_free(variant);
}

// Appends at the end of the ring. The head's prev is the last group, so no walk is needed; a lone
// group points at itself both ways.
void link_group_last(DESK_GROUP *group) {
  if (!desk.groups) {
    group->next = group->prev = group;
    desk.groups = group;
    return;
  }
  DESK_GROUP *last = desk.groups->prev;
  group->prev = last;
  group->next = desk.groups;
  last->next = group;
  desk.groups->prev = group;
}

// Takes the group out of the ring without freeing it. A group whose next is itself is the last
// one, and the ring becomes null; when the head goes, its successor becomes the head.
void unlink_group(DESK_GROUP *group) {
  if (group->next == group) {
    desk.groups = nullptr;
  } else {
    group->prev->next = group->next;
    group->next->prev = group->prev;
    if (desk.groups == group) desk.groups = group->next;
  }
  group->next = group->prev = nullptr;
}

// Drive paths: a lone drive letter, or a letter followed by a blank, names its root. On this
// system drives are mounted file systems, so a path such as "/" stays as it is.
char *drive_path(const char *path) {
  // "C" and "C " both give "C:\", while "C:\DOCS" is copied unchanged and null gives an empty
  // string. The caller owns the copy.
  if (!path) path = "";
  char *copy;
  if (path[0] && (path[1] == 0 || path[1] == ' ') && drive_index(path[0]) >= 0 && drive_index(path[0]) < 26) {
    char root[4] = {path[0], ':', '\\', 0};
    copy = str_dup(root);
  } else {
    copy = str_dup(path);
  }
  return copy;
}

// Makes the group of an icon of the desktop's own kinds.
int make_builtin_icon(DESK_GROUP *group, OBJECT *object, int kind, va_list *args) {
  // The index comes from desk, where the init hook may have changed it, and serves both the icon
  // data and the size taken below.
  int index = kind == DESK_PRINTER ? desk.printer_icon : kind == DESK_TRASH ? desk.trash_icon : desk.drive_icon;
  DESK_ICON_BLOCK *block = desk_new_group(index);
  if (!block) return 0;
  // The arguments are read in the order desk_add_icon received them: the label first, then, for a
  // drive, its path.
  set_label(block, va_arg(*args, const char *));
  if (kind == DESK_DRIVE) {
    char *path = drive_path(va_arg(*args, const char *));
    if (!path) {
      // The block is already in desk.blocks, so it must be unlinked here; the caller frees just
      // the group.
      desk_group_unlink(block);
      return 0;
    }
    // From here the group owns the path, which is freed when the icon is removed or the desktop is
    // reset.
    group->payload = path;
    uint16_t letter = 0;
    if (drive_index(path[0]) >= 0 && drive_index(path[0]) < 26 && path[1] == ':')
      letter = static_cast<uint8_t>(char_upper(path[0]));
    // The high byte of ib_char holds the icon's colours and the low byte its letter: 0x1000 with
    // drive C becomes 0x1043. A path without a drive letter gives 0 and so no letter.
    block->icon.ib_char = static_cast<int16_t>((block->icon.ib_char & 0xFF00) | letter);
  }
  group->block = block;
  object->ob_spec.iconblk = &block->icon;
  object->ob_width = desk.icon_tree[index].ob_width;
  object->ob_height = desk.icon_tree[index].ob_height;
  object->ob_type = G_ICON;
  return G_ICON;
}
}  // namespace

void desk_apply_fill(void) {
  if (!desk.tree) return;
  // Only the low seven bits are replaced: pattern 7 and colour 3 give 0x73, and the border and
  // text bits above stay. Without a tree the values wait in desk until build_tree calls this
  // again.
  intptr_t spec = desk.tree[0].ob_spec.index & ~static_cast<intptr_t>(0x7F);
  spec |= ((desk.fill_pattern & 7) << 4) | (desk.fill_colour & 15);
  desk.tree[0].ob_spec.index = spec;
}

void desk_set_params(const OBJECT *object) {
  WINDOW_RECORD *record = win_find_desktop();
  if (!record) return;
  if (object)
    record->iconify = *object;
  else
    record->iconify = OBJECT{};
}

// Can be called again while the desktop exists: the record and a tree already built are kept. It
// gives 0 only when the window record cannot be made; a failed tree build is logged and still
// gives 1.
int desk_create(void) {
  fetch_builtin_trees();
  alert_init();
  WINDOW_RECORD *record = win_find_desktop();
  if (!record) {
    record = win_create(desk_components, WIN_ID_DESKTOP);
    if (!record) {
      desk_destroy();
      return 0;
    }
    menu_bar_set(record, nullptr, nullptr);
    set_default_fill();
  }
  record->state |= WIN_ST_DESK_MARK | WIN_ST_OWN_BACKGROUND;
  int16_t cell_w = 8, cell_h = 16;
  vdi_char_cell(nullptr, &cell_w, &cell_h);
  record->line_x = cell_w;
  record->line_y = cell_h;
  record->components = record->components_open = desk_components;
  record->cell_w = record->cell_h = 1;
  record->doc_w = scr_width;
  record->doc_h = scr_height;
  // The slots are filled before the init hook runs, so the hook can replace single ones. A
  // repeated desk_create writes them all again.
  desk_install_slots(record);
  win_set_title(record, "VARN");

  if (desk.init_hook) {
    desk.init_hook(record);
    // The tree is built after the hook because the hook may exchange the template or clear it.
    if (desk.template_tree && !desk.tree && !build_tree()) log_printf(LOG_ERROR, "desktop tree: no memory");
  } else {
    // With no init hook no tree is built, and desk_wc_redraw paints the plain fill.
    desk.template_tree = nullptr;
  }
  // The window holds the same pointer as desk.tree, so each place that moves or frees the tree
  // must update this field too.
  record->tool_tree = desk.tree;
  record->tool_place = 3;
  if (!desk.tree) record->doc_w = record->doc_h = 0;
  return 1;
}

// Frees the icons and the tree but keeps the window record. The end hook runs last, when the tree
// is gone.
void desk_destroy(void) {
  WINDOW_RECORD *record = win_find_desktop();
  if (desk.tree) {
    while (desk.groups) {
      DESK_GROUP *group = desk.groups;
      // The tree goes anyway: a group whose hook keeps it even when forced is let go.
      if (!desk_remove_icon(group, 1, 0) && desk.groups == group) {
        // Without this the loop would meet the same group again and never end. The test that it is
        // still the head avoids freeing a group twice.
        unlink_group(group);
        mem_free(group);
      }
    }
    mem_free(desk.tree);
    desk.tree = nullptr;
    desk.capacity = desk.count = 0;
    // The tree has just been freed, so the window must not keep pointing at it.
    if (record) record->tool_tree = nullptr;
  }
  menu_bar_set(nullptr, nullptr, nullptr);
  if (desk.end_hook)
    desk.end_hook();
  else
    desk.template_tree = nullptr;
}

// An open desktop is only brought to the top. A closed one gets its fill and function-key bar
// brought up to date and the init hook run again before it is opened.
void win_top_desktop(void) {
  WINDOW_RECORD *record = win_find_desktop();
  if (!record) return;
  if (record->open_count > 0) {
    win_top(record);
    return;
  }
  desk_apply_fill();
  if (desk.tree && desk.count > 1) {
    OBJECT *bar = &desk.tree[1];
    if (desk.fkeys_on && desk.template_tree) {
      bar->ob_x = static_cast<int16_t>((scr_width - bar->ob_width) / 2);
      // Keeps the bar's distance from the bottom edge: at y 380 in a template 400 high, it goes to
      // 460 on a screen 480 high.
      bar->ob_y = static_cast<int16_t>(desk.template_tree[1].ob_y + scr_height - desk.template_tree[0].ob_height);
    }
    // Without the function-key hook the keys have no commands, so the bar is not shown.
    if (desk.fkeys_on && settings.fkeys)
      bar->ob_flags &= static_cast<uint16_t>(~OF_HIDETREE);
    else
      bar->ob_flags |= OF_HIDETREE;
  }
  if (desk.init_hook)
    desk.init_hook(record);
  else
    desk.template_tree = nullptr;
  // tb_def_lookup is null after desktop_install, so a program without tool-bar definitions gets no
  // tool bar.
  if (tb_def_lookup) tb_attach(record);
  win_open(record);
}

// The reset also clears every hook, so hooks must be installed after this call.
void desktop_install(void) {
  desk_reset();
  tb_def_lookup = nullptr;
  win_upcalls.desk_create = desk_create;
  win_upcalls.desk_destroy = desk_destroy;
  win_upcalls.win_top_desktop = win_top_desktop;
  win_upcalls.desk_deselect_icon = desk_deselect_icon;
  bars_install();
}

void desk_set_hooks(DESK_CREATE_HOOK create, DESK_DESTROY_HOOK destroy, DESK_SELECT_HOOK select,
                    DESK_ICON_DROP_HOOK icon_drop, DESK_WINDOW_DROP_HOOK window_drop) {
  desk.create_hook = create;
  desk.destroy_hook = destroy;
  desk.select_hook = select;
  desk.icon_drop_hook = icon_drop;
  desk.window_drop_hook = window_drop;
}

// The caller fills the returned table with its command codes; desk_press_fkey ignores a key whose
// code is 0 or less. A null hook turns the keys off.
int16_t *desk_set_background_hook(DESK_FKEY_HOOK hook) {
  desk.fkey_hook = hook;
  desk.fkeys_on = hook != nullptr;
  return desk.fkey_codes;
}

DESK_KEY_HOOK desk_set_drop_hook(DESK_KEY_HOOK hook) {
  DESK_KEY_HOOK previous = desk.key_hook;
  if (hook) desk.key_hook = hook;
  return previous;
}

// Unlike the key hook, a null init hook is stored here, and the next desk_create then builds no
// tree.
DESK_INIT_HOOK desk_set_close_hooks(DESK_INIT_HOOK init, DESK_END_HOOK end) {
  DESK_INIT_HOOK previous = desk.init_hook;
  desk.init_hook = init;
  desk.end_hook = end;
  return previous;
}

// Frees the groups directly instead of through desk_remove_icon, so the destroy hook is not called
// and nothing is redrawn.
void desk_reset(void) {
  while (desk.blocks) desk_group_unlink(desk.blocks);
  while (desk.groups) {
    DESK_GROUP *group = desk.groups;
    unlink_group(group);
    // The payload is freed only for drives, whose path was allocated in this file.
    if (group->kind == DESK_DRIVE) mem_free(group->payload);
    mem_free(group);
  }
  mem_free(desk.tree);
  // This clears the hooks, the function-key codes and the fill as well, and leaves the default
  // icon indexes.
  desk = initial_state();
  win_sel_owner = nullptr;
  bset_clear(&win_selection);
}

DESK_GROUP *desk_add_icon(int redraw, int kind, int x, int y, ...) {
  WINDOW_RECORD *record = win_find_desktop();
  if (!record || !desk.tree) return nullptr;
  // The selection set holds object numbers up to 1023 only; an icon beyond could never be
  // selected, and its number would wrap in the 16-bit count.
  if (desk.count > DESK_MAX_OBJECT) {
    log_printf(LOG_ERROR, "desktop: no room for icon %d (object numbers end at %d)", desk.count, DESK_MAX_OBJECT);
    return nullptr;
  }
  // A full tree of 100 objects moves to a new array of 130. Pointers into the old array are
  // invalid afterwards, and tool_tree is switched along with desk.tree.
  if (desk.count >= desk.capacity) {
    int capacity = desk.capacity + GROWTH;
    OBJECT *grown = static_cast<OBJECT *>(mem_calloc(static_cast<int32_t>(sizeof(OBJECT) * capacity)));
    if (!grown) return nullptr;
    std::memcpy(grown, desk.tree, sizeof(OBJECT) * static_cast<size_t>(desk.count));
    mem_free(desk.tree);
    desk.tree = grown;
    desk.capacity = static_cast<int16_t>(capacity);
    record->tool_tree = grown;
  }
  DESK_GROUP *group = static_cast<DESK_GROUP *>(mem_calloc(sizeof(DESK_GROUP)));
  if (!group) return nullptr;
  int object = desk.count;
  group->kind = static_cast<int16_t>(kind);
  // The new icon takes the first free number, and its group covers that object alone.
  group->first = static_cast<int16_t>(object);
  group->end = static_cast<int16_t>(object + 1);

  OBJECT *made = &desk.tree[object];
  *made = OBJECT{};
  // In an object tree -1 means no neighbour and no children; zero would name the root.
  made->ob_next = made->ob_head = made->ob_tail = -1;
  made->ob_flags = OF_SELECTABLE;
  made->ob_x = static_cast<int16_t>(x);
  made->ob_y = static_cast<int16_t>(y);

  va_list args;
  // The list is passed by pointer, so that the helper or the create hook can read as many
  // arguments as its kind needs.
  va_start(args, y);
  int type;
  if (kind == DESK_PRINTER || kind == DESK_TRASH || kind == DESK_DRIVE)
    type = make_builtin_icon(group, made, kind, &args);
  else
    type = desk.create_hook ? desk.create_hook(object, group, kind, &args) : 0;
  va_end(args);
  if (!type) {
    // desk.count has not been raised yet, so the half-made object is outside the tree and the next
    // icon overwrites it.
    mem_free(group);
    return nullptr;
  }

  link_group_last(group);
  made->ob_type = static_cast<uint16_t>(type);
  // The last-object flag moves on to the new icon, since code that walks the array stops at the
  // object carrying it.
  desk.tree[object - 1].ob_flags &= static_cast<uint16_t>(~OF_LASTOB);
  made->ob_flags |= OF_LASTOB;
  objc_add(desk.tree, 0, static_cast<int16_t>(object));
  // The count must be raised before drawing, because desk_icon_rect gives an empty rectangle for
  // numbers at or above it.
  desk.count++;
  if (redraw) {
    win_set_tree(record, desk.tree, 0);
    GRECT rect;
    desk_redraw_icon(object, &rect);
  }
  return group;
}

int desk_remove_icon(DESK_GROUP *group, int force, int redraw) {
  if (!group || !desk.tree) return 0;
  GRECT old;
  // Deselecting comes first, while the number still names this icon.
  if (redraw) desk_deselect_icon(group->first, 1, 0);
  // The area is taken before the object goes, since afterwards the number belongs to another icon
  // or to none.
  desk_icon_rect(group->first, &old);
  int result;
  switch (group->kind) {
    case DESK_DRIVE:
    case DESK_TRASH:
      // Drives and the trash can stay unless forced; the printer goes without force.
      if (!force) return 0;
      [[fallthrough]];
    case DESK_PRINTER:
      win_close_tree(group);
      if (group->block) desk_group_unlink(group->block);
      group->block = nullptr;
      if (group->kind == DESK_DRIVE) mem_free(group->payload);
      group->payload = nullptr;
      result = desk_renumber(group->first);
      break;
    default:
      if (desk.destroy_hook) {
        // For the editor's kinds the hook has to take out the objects and release the payload. A
        // result of 0 refuses, and the group stays in the ring.
        result = desk.destroy_hook(group, force);
        if (!result) return 0;
      } else {
        result = 1;
      }
      break;
  }
  // The group was still in the ring during the renumbering, so its own range was shifted too; that
  // no longer matters, as it is freed next.
  unlink_group(group);
  mem_free(group);
  if (redraw) {
    WINDOW_RECORD *record = win_find_desktop();
    if (record) win_set_tree(record, desk.tree, 0);
    desk_redraw_rect(old.g_x, old.g_y, old.g_w, old.g_h);
  }
  return result;
}

DESK_GROUP *desk_find_group(int object) {
  DESK_GROUP *group = desk.groups;
  if (!group) return nullptr;
  // The groups form a ring, so the loop ends on reaching the head again, not on null.
  do {
    if (group->first <= object && object < group->end) return group;
    group = group->next;
  } while (group != desk.groups);
  return nullptr;
}

DESK_ICON_BLOCK *desk_new_group(int icon_index) {
  if (!desk.tree || !desk.icon_tree) return nullptr;
  DESK_ICON_BLOCK *block = static_cast<DESK_ICON_BLOCK *>(mem_calloc(sizeof(DESK_ICON_BLOCK)));
  if (!block) return nullptr;
  // The copied ICONBLK still points at the icon tree's image data, so that tree must outlive the
  // block. The text pointer is then turned to the block's own buffer.
  if (const ICONBLK *icon = desk.icon_tree[icon_index].ob_spec.iconblk) block->icon = *icon;
  block->icon.ib_ptext = block->text;
  block->next = desk.blocks;
  block->prev = nullptr;
  if (desk.blocks) desk.blocks->prev = block;
  desk.blocks = block;
  return block;
}

// Frees the block as well as unlinking it, so the caller must clear its own pointer to it.
void desk_group_unlink(DESK_ICON_BLOCK *block) {
  if (!block) return;
  if (block->prev)
    block->prev->next = block->next;
  else if (desk.blocks == block)
    desk.blocks = block->next;
  if (block->next) block->next->prev = block->prev;
  mem_free(block);
}

// Removes the object with its children and moves later groups down by that many. With object 40
// gone, a group at 42 to 43 becomes 41 to 42. The caller still has to unlink the removed object's
// own group.
int desk_renumber(int object) {
  if (!desk.tree) return 0;
  int removed = obj_remove_subtree(desk.tree, static_cast<int16_t>(object));
  if (removed <= 0) return 0;
  if (DESK_GROUP *group = desk.groups) do {
      if (group->first >= object) {
        group->first = static_cast<int16_t>(group->first - removed);
        group->end = static_cast<int16_t>(group->end - removed);
      }
      group = group->next;
    } while (group != desk.groups);
  desk.count = static_cast<int16_t>(desk.count - removed);
  // The selection names objects by number: the removed ones leave it and those after them
  // follow their objects, so that no other icon is taken for a selected one.
  if (win_sel_owner == win_find_desktop()) {
    // Going upwards, each bit is read before it is overwritten: with one object removed at 40, bit
    // 41 moves to 40, then 42 to 41. Sources above 1023 count as clear.
    for (int n = object; n <= DESK_MAX_OBJECT; n++) {
      int from = n + removed;
      if (from <= DESK_MAX_OBJECT && bset_test(&win_selection, from))
        bset_set(&win_selection, n);
      else
        bset_clear_bit(&win_selection, n);
    }
    if (bset_count(&win_selection) == 0) win_sel_owner = nullptr;
  }
  return removed;
}

// The rectangle is in screen coordinates, and empty when the desktop is closed or the number is
// out of range.
GRECT *desk_icon_rect(int object, GRECT *rect) {
  *rect = GRECT{0, 0, 0, 0};
  WINDOW_RECORD *record = win_find_desktop();
  if (!record || record->open_count <= 0 || !desk.tree || object < 0 || object >= desk.count) return rect;
  obj_extent(desk.tree, object, rect);
  win_to_screen(record->ws, rect->g_x, rect->g_y, &rect->g_x, &rect->g_y, 1);
  return rect;
}

int desk_hit_icon(int x, int y, const ICONBLK *icon, const GRECT *object_rect) {
  if (x < object_rect->g_x || x >= object_rect->g_x + object_rect->g_w || y < object_rect->g_y ||
      y >= object_rect->g_y + object_rect->g_h)
    return 0;
  int dx = x - object_rect->g_x, dy = y - object_rect->g_y;
  // The icon's image and text rectangles are relative to the object's corner. Only these two count
  // as hits; the blank parts of the object beside them do not.
  auto inside = [&](int rx, int ry, int rw, int rh) { return dx >= rx && dx < rx + rw && dy >= ry && dy < ry + rh; };
  return inside(icon->ib_xicon, icon->ib_yicon, icon->ib_wicon, icon->ib_hicon) ||
         inside(icon->ib_xtext, icon->ib_ytext, icon->ib_wtext, icon->ib_htext);
}
