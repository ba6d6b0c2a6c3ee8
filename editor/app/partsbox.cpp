// The document palette and the parts boxes. The palette tree and the template image of new
// free images live from start-up to shut-down; the companion resource "va_dialg.rsc" is loaded
// at the first opening of the Objects box. It comes from outside, so it goes through the
// run-time resource reader, which checks every count and offset and refuses a bad file with a
// log line; the built-in parts stand in for a missing or refused file.
#include "editor/app/partsbox.h"

#include <cstring>

#include "editor/app/desk_icons.h"
#include "editor/app/docwin.h"
#include "editor/app/entrydlg.h"
#include "editor/app/modules/parts_module.h"
#include "editor/core/editor_msg.h"
#include "editor/core/winpos.h"
#include "editor/trees/ed_drag.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/menuwin_drop.h"
#include "editor/trees/menuwin_input.h"
#include "editor/trees/treewin_commands.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/dnd.h"
#include "gem/dialog/alert_dialog.h"
#include "gem/dialog/bubble.h"
#include "gem/objects/alert.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/rsrt.h"
#include "gem/vdi/w_bitmap.h"
#include "gem/window/evt_record.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_title.h"
#include "resource/rsc_read.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

const char COMPANION_NAME[] = "va_dialg.rsc";
const uint16_t PARTSBOX_COMPONENTS = WC_NAME | WC_CLOSER | WC_MOVER;

RSRT_IMAGE *companion = nullptr;
OBJECT *dialog_parts = nullptr;
bool dialog_parts_chosen = false;

int partsbox_tools(WINDOW_RECORD *window) {
  window->tool_place = 3;
  return 1;
}

int partsbox_size_adjust(WINDOW_RECORD *window, GRECT *work, int flags) {
  if ((flags & 2) && window->tool_tree) {
    work->g_w = window->tool_tree->ob_width;
    work->g_h = window->tool_tree->ob_height;
  }
  return 0;
}

int partsbox_sel_action(WINDOW_RECORD *, BITSET1024 *, int action, int) {
  if (action == 2) help_show_topic(parts_module_string(PARTS_HELP_TOOLS));
  return 0;
}

int partsbox_drop(WINDOW_RECORD *source, int, WINDOW_RECORD *target, int) {
  if (source == target) return -1;
  if (source && target && source->id == target->id) return -2;
  return 0;
}

void partsbox_help(WINDOW_RECORD *) { help_show_topic(parts_module_string(PARTS_HELP_TOOLS)); }

// The icon hit shape: the picture or the text of the icon at the object's place.
bool icon_hit(OBJECT *tree, int object, int x, int y) {
  if ((tree[object].ob_type & 0xFF) != G_ICON) return true;
  GRECT rect;
  obj_rect(tree, static_cast<int16_t>(object), &rect);
  return desk_hit_icon(x, y, tree[object].ob_spec.iconblk, &rect) != 0;
}

int partsbox_button(WINDOW_RECORD *window, EVT_RECORD *event) {
  OBJECT *tree = window->tool_tree;
  if (!tree || !(event->buttons & 1)) return 0;
  int x = event->x - window->ws->origin_x, y = event->y - window->ws->origin_y;
  int part = obj_find(&window->look, tree, 0, 1, x, y);
  if (part <= 0 || !icon_hit(tree, part, x, y)) return 0;
  GRECT outline;
  obj_rect(tree, static_cast<int16_t>(part), &outline);
  int16_t sx = 0, sy = 0;
  win_to_screen(window->ws, outline.g_x, outline.g_y, &sx, &sy, 1);
  outline.g_x = sx;
  outline.g_y = sy;
  int16_t corner_x = 0, corner_y = 0, mouse_x = 0, mouse_y = 0;
  if (!ed_drag_rect(window->ws, &outline, &corner_x, &corner_y, &mouse_x, &mouse_y)) return 0;
  partsbox_drop_part(window, part, mouse_x, mouse_y, corner_x, corner_y);
  return 0;
}

// The part of a module text from its third character in the interface language; "..." and
// blanks removed.
void partsbox_title(const char *text, char *out, size_t size) {
  out[0] = 0;
  char *variant = lang_pick_dup(text, ui_language());
  if (!variant) return;
  const char *from = str_len(variant) > 2 ? variant + 2 : "";
  str_lcopy(out, size, from);
  mem_free(variant);
  for (char *dots; (dots = std::strstr(out, "...")) != nullptr;)
    std::memmove(dots, dots + 3, std::strlen(dots + 3) + 1);
  str_remove_blanks(out);
}

// Loads the companion resource from one folder: 1 when a file was there (loaded or refused).
bool companion_from(const char *path) {
  if (!path[0] || !file_exists(path)) return false;
  if (!rsrt_load(&companion, path, 0)) {
    log_printf(LOG_INFO, "%s refused: the built-in dialog parts are used", path);
    return true;
  }
  OBJECT *tree = static_cast<OBJECT *>(rsrt_gaddr(companion, 0, 0));
  if (!tree) {
    log_printf(LOG_INFO, "%s holds no tree: the built-in dialog parts are used", path);
    rsrt_free(companion);
    companion = nullptr;
    return true;
  }
  dialog_parts = tree;
  return true;
}

}  // namespace

void partsbox_drop_part(WINDOW_RECORD *window, int part, int x, int y, int corner_x, int corner_y) {
  WINDOW_RECORD *target = nullptr;
  int16_t tx = 0, ty = 0, object = -1;
  if (dnd_drop(x, y, window, part, &target, &tx, &ty, &object) != DND_HANDED_ON || !target) return;
  if (target->id == DOCWIN_KIND && window->id == PARTSBOX_TREES) {
    docwin_palette_new(target, part);
  } else if (target->id == WIN_ID_DESKTOP) {
    if (object > 0) desk_deselect_icon(object, 0, 0);
  } else if (target->id == WINDOW_KIND_TREE && window->id == PARTSBOX_DIALOG) {
    // A new object made of the part goes into the tree as a copy where the outline's corner is.
    OBJ_NODE *node = obj_new_from_palette(window->tool_tree, part, 0);
    if (!node) return;
    int16_t wx = 0, wy = 0;
    win_to_screen(target->ws, corner_x, corner_y, &wx, &wy, 0);
    treewin_commands.obj_move_to(target, nullptr, node, wx, wy, x, y, corner_x, corner_y, 1);
    obj_tree_delete(node);
  } else if (target->id == WINDOW_KIND_MENU && window->id == PARTSBOX_MENU) {
    // A new menu object made of the part goes into the menu as a copy where the outline ends.
    OBJ_NODE *node = menuwin_new_object(window->tool_tree, part, 0);
    if (!node) return;
    int16_t wx = 0, wy = 0;
    win_to_screen(target->ws, corner_x, corner_y, &wx, &wy, 0);
    menuwin_drop(target, nullptr, node, wx, wy, tx, ty, tx, ty, 1);
    obj_tree_delete(node);
  }
}

int doc_palette_init(void) {
  OBJECT *palette = parts_module_tree(PALETTE);
  if (!palette) return 0;
  OBJECT &image = palette[PALETTE_IMAGE];
  palette[PALETTE_IMAGE_LABEL].ob_y = static_cast<int16_t>(image.ob_y + image.ob_height);
  BITBLK *bitblk = image.ob_spec.bitblk;
  if (!bitblk) return 0;
  int width = bitblk->bi_wb * 8, height = bitblk->bi_hl;
  // The image holds a screen bitmap; the copy takes its own bits in the file's form.
  W_Release_Bitmap(reinterpret_cast<uint8_t **>(&bitblk->bi_pdata), width, height, 1);
  doc_template_image_set(obspec_copy_bitblk(bitblk));
  W_Fix_Bitmap(reinterpret_cast<uint8_t **>(&bitblk->bi_pdata), width, height, 1);
  if (!doc_template_image()) return 0;
  GRECT extent;
  obj_extent(palette, PALETTE_DIALOG, &extent);
  const ICONBLK *first = palette[PALETTE_DIALOG].ob_spec.iconblk;
  palette[PALETTE_ROOT].ob_height = static_cast<int16_t>(2 * first->ib_yicon + extent.g_h);
  return 1;
}

void doc_palette_exit(void) {
  doc_template_image_set(nullptr);
}

OBJECT *doc_palette_tree(void) { return doc_template_image() ? parts_module_tree(PALETTE) : nullptr; }

WINDOW_RECORD *partsbox_open(int kind, OBJECT *tree, const char *title) {
  if (!tree) return nullptr;
  for (WINDOW_RECORD *window = win_list; window; window = window->next)
    if (window->id == kind && window->open_count > 0) {
      win_top(window);
      return window;
    }
  WINDOW_RECORD *window = win_create(PARTSBOX_COMPONENTS, kind);
  if (!window) return nullptr;
  WIN_SLOTS &cb = window->callbacks;
  cb.wc_tools = partsbox_tools;
  cb.wc_size_adjust = partsbox_size_adjust;
  cb.wc_sel_action = partsbox_sel_action;
  cb.wc_drop = partsbox_drop;
  cb.wc_button = partsbox_button;
  cb.wc_info = win_nothing;
  cb.wc_help = partsbox_help;
  window->owner_word = 1;
  // The parts are a tool tree over the whole work area: scrolling paints them again.
  window->state |= WIN_ST_ALWAYS_REPAINT;
  window->cell_w = window->cell_h = 16;
  window->scroll_x = window->scroll_y = 0;
  window->doc_w = tree->ob_width;
  window->doc_h = tree->ob_height;
  window->tool_tree = tree;
  window->tool_place = 3;
  window->requested = {0, 0, tree->ob_width, tree->ob_height};
  char text[256];
  partsbox_title(title, text, sizeof text);
  win_set_title(window, text);
  if (!win_open(window)) return nullptr;
  return window;
}

WINDOW_RECORD *partsbox_trees_open(void) {
  OBJECT *tree = parts_module_tree(PARTS_TREES);
  if (!tree) return nullptr;
  OBJECT &image = tree[TREES_IMAGE];
  if ((image.ob_type & 0xFF) == G_IMAGE && image.ob_head > 0) {
    OBJECT &label = tree[image.ob_head];
    label.ob_y = static_cast<int16_t>(image.ob_height - label.ob_height);
  }
  if ((tree[TREES_DIALOG].ob_type & 0xFF) == G_ICON) {
    GRECT extent;
    obj_extent(tree, TREES_DIALOG, &extent);
    tree[TREES_ROOT].ob_height = static_cast<int16_t>(2 * extent.g_y + extent.g_h);
  }
  return partsbox_open(PARTSBOX_TREES, tree, parts_module_string(PARTS_TITLE_TREES));
}

WINDOW_RECORD *partsbox_menu_open(void) {
  return partsbox_open(PARTSBOX_MENU, parts_module_tree(PARTS_MENU), parts_module_string(PARTS_TITLE_OBJECTS));
}

OBJECT *partsbox_dialog_tree(void) {
  if (!dialog_parts_chosen) {
    dialog_parts_chosen = true;
    if (rsrt_available()) {
      char path[PATH_MAX_LEN];
      int cut = 0;
      path_in_start_dir(path, COMPANION_NAME, &cut);
      if (cut || !companion_from(path)) {
        cut = 0;
        path_in_program_dir(path, COMPANION_NAME, &cut);
        if (!cut) companion_from(path);
      }
    }
    if (!dialog_parts) dialog_parts = parts_module_tree(PARTS_DIALOG);
  }
  return dialog_parts;
}

WINDOW_RECORD *partsbox_dialog_open(void) {
  return partsbox_open(PARTSBOX_DIALOG, partsbox_dialog_tree(), parts_module_string(PARTS_TITLE_OBJECTS));
}

int companion_rsc_free(void) {
  dialog_parts_chosen = false;
  dialog_parts = nullptr;
  if (!companion) return 0;
  rsrt_free(companion);
  companion = nullptr;
  return 1;
}
