// The tree editor window: opening over another window's record and giving it back, the two
// views with their units and extents, the slots the window system calls, the title, the hover
// marker with its info line, and the registration of the tree kinds.
#include "editor/trees/treewin.h"

#include <cstring>

#include "editor/core/doc_windows.h"
#include "editor/core/editor_upcalls.h"
#include "editor/core/entry_editors.h"
#include "editor/core/find_state.h"
#include "editor/core/info_tree.h"
#include "editor/core/winpos.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/modules/treewin_module.h"
#include "editor/trees/obj_commands.h"
#include "editor/trees/obj_move.h"
#include "editor/trees/obj_press.h"
#include "editor/trees/objdlg.h"
#include "editor/trees/test_dialog.h"
#include "editor/trees/tree_draw.h"
#include "editor/trees/treewin_commands.h"
#include "editor/trees/treewin_input.h"
#include "editor/trees/treewin_list.h"
#include "editor/trees/treewin_popup.h"
#include "gem/dialog/alert_dialog.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/rect.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/window/evt_record.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "gem/window/win_title.h"
#include "gem/window/win_tree.h"
#include "platform/paint.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/tree.h"

namespace {

// The components of the tree window are those of the document window whose record it takes
// over and gives back.
const uint16_t COMPONENTS = 0x0FFF | WC_SMALLER;
// The object view leaves this many pixels beyond the root to scroll to.
const int OBJECT_VIEW_MARGIN = 100;
// How deep the object view draws and searches.
const int VIEW_DEPTH = 8;

TREEWIN_HOVER hover = {nullptr, nullptr, {0, 0, 0, 0}, 0};

bool is_open(const WINDOW_RECORD *window) { return window && window->open_count > 0; }

bool is_tree_window(const WINDOW_RECORD *window) { return window && window->id == WINDOW_KIND_TREE; }

// The windows whose records an entry editor takes over.
bool record_taken_over(const WINDOW_RECORD *window) {
  return window && (window->id == WINDOW_KIND_DOCUMENT || window->id == WINDOW_KIND_TREE ||
                    window->id == WINDOW_KIND_MENU || window->id == WINDOW_KIND_HELP);
}

int view_slot(void) { return win_kind_slot(WINDOW_KIND_TREE); }

bool hover_alive(void) { return ed_hover_alive(&hover, WINDOW_KIND_TREE) != 0; }

}  // namespace

// Every layout asks this slot, so the palette follows the parts setting of tree windows (Show
// Parts): hidden there, it stays hidden at the next layout.
int treewin_tools(WINDOW_RECORD *window) {
  if (!window->tool_tree || view_slot() <= 0 || !settings.parts[view_slot()]) {
    window->tool_place = 0;
    return -1;
  }
  window->tool_place = 1;
  return 1;
}

namespace {

// Slots.

void treewin_opened(WINDOW_RECORD *window) {
  window->scroll_x = window->scroll_y = 0;
  RSC_ENTRY *entry = treewin_entry(window);
  treewin_extent(window, entry ? entry->data.tree : nullptr);
  win_redraw_frame(window);
}

// Takes the window off its entry: the marker, the expansion and the editors of the tree's
// objects go.
void treewin_destroy(WINDOW_RECORD *window) {
  if (hover_alive() && hover.window == window) treewin_hover_clear();
  RSC_ENTRY *entry = treewin_entry(window);
  if (!entry) return;
  ed_expansion_set(entry, ED_EXPANSION{nullptr, nullptr, 0, 0});
  if (win_sel_owner == window) {
    win_sel_owner = nullptr;
    bset_clear(&win_selection);
  }
  obj_close_editors(entry->data.tree);
  if (entry->window == window) entry->window = nullptr;
  window->owner_data = nullptr;
}

int treewin_closed(WINDOW_RECORD *window, int mode) {
  treewin_destroy(window);
  // The user's close of a window opened over a document window gives that window back; the
  // record stays open then.
  if (mode == 0 && window->open_count > 1) editor_upcalls.docwin_rebuild(window);
  return 0;
}

void treewin_redraw(WINDOW_RECORD *window, const GRECT *clip) {
  vdi_init_palette(nullptr);
  if (hover_alive() && hover.window == window) treewin_hover_clear();
  GRECT area = *clip;
  GRECT work = window->ws->draw_rect;
  if (!rc_intersect(&work, &area)) return;
  win_clear(window, &area, 1);
  RSC_ENTRY *entry = treewin_entry(window);
  if (!entry || !entry->data.tree) return;
  if (treewin_view(window) == TREEWIN_TEXT) {
    vdi_clip(window->ws, 1, &area);
    treewin_list(window, &area);
    vdi_clip(window->ws, 0, &area);
  } else {
    tree_draw(window, entry->data.tree, VIEW_DEPTH, &area);
  }
}

// Scrolling moves the pixels of the work area, the marker's among them: it goes first.
void treewin_scroll(WINDOW_RECORD *window, int direction, int32_t amount, const GRECT *work, WIN_PAINTER painter) {
  if (hover_alive() && hover.window == window) treewin_hover_clear();
  win_scroll(window, direction, amount, work, painter);
}

int treewin_size_adjust(WINDOW_RECORD *, GRECT *rect, int flags) {
  if (flags & 1) rect->g_x = static_cast<int16_t>(rect->g_x & ~7);
  return 0;
}

void treewin_deactivate(WINDOW_RECORD *window) {
  if (hover_alive() && hover.window == window) treewin_hover_clear();
}

void treewin_info(WINDOW_RECORD *window) {
  RSC_ENTRY *entry = treewin_entry(window);
  if (entry) info_tree_dialog(entry, entry->doc);
}

void treewin_help(WINDOW_RECORD *) { help_show_topic(treewin_module_string(TREEWIN_HELP_TOPIC)); }

void clear_expansion(RSC_ENTRY *entry) { ed_expansion_set(entry, ED_EXPANSION{nullptr, nullptr, 0, 0}); }

void install_slots(WINDOW_RECORD *window) {
  WIN_SLOTS &cb = window->callbacks;
  cb.wc_tools = treewin_tools;
  cb.wc_opened = treewin_opened;
  cb.wc_closed = treewin_closed;
  cb.wc_destroy = treewin_destroy;
  cb.wc_redraw = treewin_redraw;
  cb.wc_scroll = treewin_scroll;
  cb.wc_size_adjust = treewin_size_adjust;
  cb.wc_drop = treewin_drop;
  cb.wc_button = treewin_click;
  cb.wc_sel_clear = treewin_sel_clear;
  cb.wc_key = treewin_key;
  cb.wc_activate = win_nothing;
  cb.wc_deactivate = treewin_deactivate;
  cb.wc_info = treewin_info;
  cb.wc_help = treewin_help;
}

// The property dialogs of an object and the objects after it, through the tree editor's
// command table.
int edit_objects(RSC_ENTRY *entry, OBJ_NODE *object) { return treewin_commands.objdlg_edit_all(entry, object); }

}  // namespace

RSC_ENTRY *treewin_entry(const WINDOW_RECORD *window) {
  return is_tree_window(window) ? static_cast<RSC_ENTRY *>(window->owner_data) : nullptr;
}

int treewin_view(const WINDOW_RECORD *window) { return window && window->owner_word ? TREEWIN_OBJECTS : TREEWIN_TEXT; }

int treewin_rows(const WINDOW_RECORD *window) { return window ? window->word1 : 0; }

OBJECT *treewin_palette(void) { return treewin_module_tree(TREEWIN_PALETTE); }

WINDOW_RECORD *treewin_open(WINDOW_RECORD *parent, RSC_ENTRY *entry) {
  if (!entry || entry->kind > ENTRY_DIALOG || entry->kind == ENTRY_MENU) return nullptr;
  static const TREEWIN_KIND tree_kind = {WINDOW_KIND_TREE, treewin_palette,   clear_expansion, treewin_init_view,
                                         install_slots,    treewin_set_title, treewin_destroy};
  return treewin_open_as(parent, entry, &tree_kind);
}

WINDOW_RECORD *treewin_open_as(WINDOW_RECORD *parent, RSC_ENTRY *entry, const TREEWIN_KIND *kind) {
  if (entry->window) {
    WINDOW_RECORD *open = static_cast<WINDOW_RECORD *>(entry->window);
    win_top(open);
    return open;
  }
  int replaces_editor = 0;
  WINDOW_RECORD *window = treewin_take_over(parent, entry, kind->id, &replaces_editor);
  if (!window) return nullptr;
  kind->clear_view(entry);
  int slot = win_kind_slot(kind->id);
  window->owner_word = static_cast<int16_t>(slot > 0 && settings.asicons[slot] ? TREEWIN_OBJECTS : TREEWIN_TEXT);
  kind->init_view(window);
  window->tool_tree = kind->palette();
  kind->install_slots(window);
  // The redraw slot paints the whole work area itself.
  window->state |= WIN_ST_OWN_BACKGROUND;
  if (window->tool_tree && slot > 0 && settings.parts[slot])
    win_tools_layout(window);
  else
    window->tool_place = 0;
  kind->set_title(window);
  win_update_scrollbars(window, 3, 3);
  if (!win_open(window)) {
    kind->destroy(window);
    return nullptr;
  }
  if (replaces_editor) window->open_count--;
  return window;
}

WINDOW_RECORD *treewin_take_over(WINDOW_RECORD *parent, RSC_ENTRY *entry, int id, int *replaces_editor) {
  bool take_over = record_taken_over(parent) && is_open(parent);
  DESK_GROUP *icon = take_over ? parent->owner_icon : nullptr;
  if (!icon) icon = doc_icon(entry->doc);
  // An editor replaced in its record gives up its open to the new one's. The open is taken off
  // after the new one's, so that a window of its own is never counted as closed meanwhile.
  *replaces_editor = take_over && parent->id != WINDOW_KIND_DOCUMENT;
  if (take_over && parent->callbacks.wc_destroy) parent->callbacks.wc_destroy(parent);
  WINDOW_RECORD *window = win_record_init(take_over ? parent : nullptr, COMPONENTS, id);
  if (!window) return nullptr;
  // A record of its own keeps no scroll position of a document window to give back.
  if (!take_over) std::memset(window->owner_words, 0, sizeof window->owner_words);
  window->owner_icon = icon;
  window->owner_data = entry;
  entry->window = window;
  return window;
}

void treewin_init_view(WINDOW_RECORD *window) {
  window->scroll_x = window->scroll_y = 0;
  int16_t cw = 8, ch = 16;
  vdi_char_cell(nullptr, &cw, &ch);
  if (treewin_view(window) == TREEWIN_OBJECTS) {
    window->callbacks.wc_motion = treewin_motion;
    window->cell_w = window->cell_h = 1;
    window->line_x = cw;
    window->line_y = ch;
  } else {
    window->callbacks.wc_motion = nullptr;
    window->cell_w = cw;
    window->cell_h = ch;
    window->line_x = window->line_y = 1;
  }
  RSC_ENTRY *entry = treewin_entry(window);
  treewin_extent(window, entry ? entry->data.tree : nullptr);
}

void treewin_extent(WINDOW_RECORD *window, OBJ_NODE *root) {
  if (!root) {
    window->doc_w = window->doc_h = 0;
    if (treewin_view(window) == TREEWIN_TEXT) window->word1 = 0;
    return;
  }
  if (treewin_view(window) == TREEWIN_TEXT) {
    int count = tree_renumber(root, 0);
    window->word1 = count;
    window->doc_w = static_cast<int32_t>(TREEWIN_TEXT_COLUMNS) * window->cell_w;
    window->doc_h = static_cast<int32_t>(count) * window->cell_h;
    return;
  }
  window->doc_w = root->ob_x + root->ob_width + OBJECT_VIEW_MARGIN;
  window->doc_h = root->ob_y + root->ob_height + OBJECT_VIEW_MARGIN;
}

void treewin_set_view(WINDOW_RECORD *window, int view) {
  treewin_hover_clear();
  window->owner_word = static_cast<int16_t>(view ? TREEWIN_OBJECTS : TREEWIN_TEXT);
  if (view_slot() > 0) settings.asicons[view_slot()] = window->owner_word;
  treewin_init_view(window);
  if (!is_open(window)) return;
  win_update_scrollbars(window, 3, 3);
  win_redraw_work(window);
}

void treewin_set_title(WINDOW_RECORD *window) {
  RSC_ENTRY *entry = treewin_entry(window);
  if (entry) win_set_title(window, entry->name);
}

void treewin_obj_rect(WINDOW_RECORD *window, OBJ_NODE *node, GRECT *rect) {
  *rect = GRECT{0, 0, 0, 0};
  if (!window || !node) return;
  if (treewin_view(window) == TREEWIN_TEXT) {
    int16_t cw = 8, ch = 16;
    vdi_char_cell(nullptr, &cw, &ch);
    const GRECT &work = window->ws->draw_rect;
    rect->g_x = static_cast<int16_t>(work.g_x + 2 * cw - window->scroll_x);
    rect->g_y = static_cast<int16_t>(work.g_y + ch * (node->index - window->scroll_y / ch) + 1);
    rect->g_w = static_cast<int16_t>(window->doc_w > 32767 ? 32767 : window->doc_w);
    rect->g_h = static_cast<int16_t>(ch - 2);
    return;
  }
  int x, y, w, h;
  ed_obj_screen_pos(window, node, &x, &y);
  treewin_obj_visible_size(window, node, &w, &h);
  *rect = GRECT{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w), static_cast<int16_t>(h)};
  obj_extent_raw(node->spec, static_cast<uint16_t>((node->ext_type << 8) | node->type), node->ob_flags, node->ob_state,
                 rect);
}

void treewin_redraw_obj(WINDOW_RECORD *window, OBJ_NODE *node) {
  if (!is_open(window)) return;
  GRECT rect;
  treewin_obj_rect(window, node, &rect);
  GRECT work = window->ws->draw_rect;
  if (!rc_intersect(&work, &rect)) return;
  win_to_screen(window->ws, rect.g_x, rect.g_y, &rect.g_x, &rect.g_y, 1);
  win_redraw_rect(window, &rect, 0);
}

void entry_tree_changed(RSC_ENTRY *entry, WINDOW_RECORD *window) {
  if (!entry) return;
  treewin_hover_clear();
  // The last hit of a search may have gone with the change.
  find_restart();
  if (RSC_DOC *doc = entry->doc) {
    doc_set_modified(doc, 1);
    doc_set_names_modified(doc, 1);
  }
  int count = entry->data.tree ? tree_renumber(entry->data.tree, 0) : 0;
  WINDOW_RECORD *editor = static_cast<WINDOW_RECORD *>(entry->window);
  if (editor) editor->word1 = count;
  // The extent follows the tree: the text view's rows, the object view's root.
  if (is_tree_window(editor) && treewin_entry(editor) == entry) {
    treewin_extent(editor, entry->data.tree);
    if (is_open(editor)) win_update_scrollbars(editor, 3, 3);
  }
  if (is_open(window)) win_redraw_work(window);
  if (editor && editor != window && is_open(editor)) win_redraw_work(editor);
}

const TREEWIN_HOVER &treewin_hover(void) {
  hover_alive();
  return hover;
}

void treewin_hover_clear(void) { ed_hover_clear(&hover, WINDOW_KIND_TREE); }

int treewin_motion(WINDOW_RECORD *window, EVT_RECORD *event) {
  RSC_ENTRY *entry = treewin_entry(window);
  if (!entry || treewin_view(window) != TREEWIN_OBJECTS) return 0;
  OBJ_NODE *object = nullptr;
  if (event->x >= 0 && event->y >= 0)
    object = ed_obj_find(window, entry->data.tree, VIEW_DEPTH, event->x - window->ws->origin_x,
                         event->y - window->ws->origin_y, 1);
  ed_hover_follow(&hover, WINDOW_KIND_TREE, window, object, 1);
  return 0;
}

void trees_install(void) {
  hover = TREEWIN_HOVER{nullptr, nullptr, {0, 0, 0, 0}, 0};
  treewin_detail_mode = 0;
  treewin_commands.obj_move_to = obj_move_to;
  treewin_commands.obj_mouse_press = obj_mouse_press;
  treewin_commands.treewin_popup = treewin_popup;
  treewin_commands.treewin_delete = treewin_delete;
  static const ENTRY_EDITOR tree_editor = {treewin_open, nullptr, treewin_set_title, treewin_test_entry, nullptr,
                                           nullptr,      nullptr};
  for (int kind : {int(ENTRY_TREE), int(ENTRY_FORM), int(ENTRY_DIALOG)}) entry_editors_register(kind, &tree_editor);
  // The property dialogs of objects serve menus as well.
  ENTRY_EDITOR object_dialogs = {};
  object_dialogs.edit_objects = edit_objects;
  for (int kind : {int(ENTRY_TREE), int(ENTRY_FORM), int(ENTRY_MENU), int(ENTRY_DIALOG)})
    entry_editors_register(kind, &object_dialogs);
  objdlg_install();
}
