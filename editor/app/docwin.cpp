// The document window: a window record of kind 2 tied to a desktop resource icon, whose work
// area shows the document's entries in ring order as icons or text lines. The record keeps
// the entry array in its owner data (the count in its owner value), the view mode in its owner
// word, and a saved copy of its four scroll words in its owner words, for the time an editor
// borrows the record.
#include "editor/app/docwin.h"

#include <cstdio>
#include <cstring>

#include "editor/app/desk_icons.h"
#include "editor/app/doc_dialogs.h"
#include "editor/app/doc_io.h"
#include "editor/app/entrydlg.h"
#include "editor/app/main_menu.h"
#include "editor/app/modules/docwin_module.h"
#include "editor/app/partsbox.h"
#include "editor/core/doc_windows.h"
#include "editor/core/entry_editors.h"
#include "editor/core/entry_nav.h"
#include "editor/core/info_tree.h"
#include "editor/core/list_window.h"
#include "editor/core/menu_commands.h"
#include "editor/core/safety.h"
#include "editor/core/winpos.h"
#include "editor/icons/img_dialog.h"
#include "editor/trees/alert_edit.h"
#include "editor/trees/frs_dialog.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/dnd.h"
#include "gem/dialog/alert_dialog.h"
#include "gem/dialog/bubble.h"
#include "gem/draw/obj_tree.h"
#include "gem/objects/alert.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/rect.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/evt_record.h"
#include "gem/window/menu_bar.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_close.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "gem/window/win_title.h"
#include "gem/window/win_tree.h"
#include "resource/nametab.h"
#include "resource/rsc_read.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

// Every component a GEM window has.
const uint16_t ALL_COMPONENTS = 0x0FFF | WC_SMALLER;
// The icon objects of the desktop icon tree: the dialog icon gives the cell size, the folder
// icon's ICONBLK the hit shape of every entry icon.
const int ICON_DIALOG = 13;
const int ICON_FOLDER = 4;
// Keys of the window.
const uint16_t KEY_DELETE = 0x537F, KEY_ALT_T = 0x1400, KEY_ALT_O = 0x1800;
// Most outlines a drag collects.
const int DRAG_MAX = 1024;

// The four 32-bit values take 16 bytes. save_scroll and saved_scroll copy them byte by byte to and
// from the owner words, so a field added here must still fit there, and both sides must use the
// same layout.
struct SAVED_SCROLL {
  int32_t scroll_x, scroll_y, doc_w, doc_h;
};

// Called for a new record in docwin_open and again in docwin_open_entry just before an editor
// borrows the record. docwin_rebuild is the reader that brings the values back.
void save_scroll(WINDOW_RECORD *window) {
  SAVED_SCROLL saved = {window->scroll_x, window->scroll_y, window->doc_w, window->doc_h};
  std::memcpy(window->owner_words, &saved, sizeof saved);
}

SAVED_SCROLL saved_scroll(const WINDOW_RECORD *window) {
  SAVED_SCROLL saved;
  std::memcpy(&saved, window->owner_words, sizeof saved);
  return saved;
}

// Accepts null, so callers can test a window pointer and its kind in one step.
bool is_docwin(const WINDOW_RECORD *window) { return window && window->id == DOCWIN_KIND; }

bool is_open(const WINDOW_RECORD *window) { return window && window->open_count > 0; }

// The icon object of the desktop icon tree, or null when the tree lacks it or it is no icon.
OBJECT *icon_object(int index) {
  // The index comes from an entry or a constant and the desktop tree may be shorter than expected,
  // so it is checked against the object count before the tree is indexed.
  OBJECT *tree = desk.icon_tree;
  if (!tree || index < 0 || index >= obj_count(tree, 0)) return nullptr;
  OBJECT *object = &tree[index];
  // The object type is in the low byte of ob_type, so the high byte is masked off before the
  // comparison. The ICONBLK pointer is checked here because the hit test later reads it without a
  // check.
  if ((object->ob_type & 0xFF) != G_ICON || !object->ob_spec.iconblk) return nullptr;
  return object;
}

// The palette icon of an entry kind (the palette has icons of dialogs, menus, alerts and
// strings; the other kinds take the dialog's).
OBJECT *palette_icon(int kind) {
  OBJECT *palette = doc_palette_tree();
  if (!palette) return nullptr;
  // These object numbers match the ones in the letter table of docwin_key: 1 dialog, 2 menu, 3
  // alert, 4 string. A change to the palette tree must be carried into both places.
  int object = kind == ENTRY_MENU ? 2 : kind == ENTRY_ALERT ? 3 : kind == ENTRY_STRING ? 4 : 1;
  return (palette[object].ob_type & 0xFF) == G_ICON ? &palette[object] : nullptr;
}

// The icon an entry is drawn with: its object in the desktop icon tree; while that tree holds
// no icon of the entry's kind (the desktop of the window system has only its own icons), the
// palette's icon of the kind, so that the grid still shows every entry.
const OBJECT *entry_icon(const RSC_ENTRY *entry) {
  // Can still return null when both trees lack an icon, so callers such as docwin_cell_rect
  // provide their own fallback size.
  const OBJECT *icon = icon_object(entry->icon);
  return icon ? icon : palette_icon(entry->kind);
}

// Sets the unit in which the layout, scrolling and hit test of this window count. It depends on
// the view, so it has to run after the owner word is set and before docwin_layout.
void cell_size(WINDOW_RECORD *window) {
  if (docwin_view(window) == DOCWIN_ICONS) {
    const OBJECT *dialog = icon_object(ICON_DIALOG);
    if (!dialog) dialog = palette_icon(ENTRY_DIALOG);
    // With neither icon available the grid still gets a usable cell of 72 by 40.
    window->cell_w = dialog ? dialog->ob_width : 72;
    window->cell_h = dialog ? dialog->ob_height : 40;
  } else {
    int16_t w = 8, h = 16;
    vdi_char_cell(nullptr, &w, &h);
    window->cell_w = w;
    window->cell_h = h;
  }
  // Rows and columns are found by dividing by these sizes, so a zero or negative value is raised
  // to 1 to keep the divisions valid.
  if (window->cell_w <= 0) window->cell_w = 1;
  if (window->cell_h <= 0) window->cell_h = 1;
}

// A window that is not open gives an empty rectangle, and its workstation is not touched. Layout
// can therefore run on a record before it is opened or after it is closed.
GRECT work_area(WINDOW_RECORD *window) {
  if (is_open(window)) return window->ws->draw_rect;
  return GRECT{0, 0, 0, 0};
}

// The column count is not stored but derived from the document width that the grid layout set. For
// example, a width of 288 with cells of 72 gives 4 columns. Before a layout, or with an empty
// list, it is 0, and callers must stop there.
int columns_of(const WINDOW_RECORD *window) {
  return window->cell_w > 0 ? static_cast<int>(window->doc_w / window->cell_w) : 0;
}

// There is one selection set for all windows, and win_sel_owner says whose entry numbers its bits
// are. A set bit means nothing for a window that is not the owner.
bool owns_selection(const WINDOW_RECORD *window) { return win_sel_owner == window; }

bool is_selected(const WINDOW_RECORD *window, int n) { return owns_selection(window) && bset_test(&win_selection, n); }

// Frees the list and takes the document's entries again in ring order.
void build_list(WINDOW_RECORD *window) {
  // The array holds pointers to entries that belong to the document, so freeing it leaves the
  // entries alone. Pointer and count are reset first, so that each early return leaves a valid
  // empty list.
  mem_free(window->owner_data);
  window->owner_data = nullptr;
  window->owner_value = 0;
  RSC_DOC *doc = docwin_doc(window);
  if (!doc || doc->entry_count <= 0) return;
  RSC_ENTRY **array = static_cast<RSC_ENTRY **>(mem_alloc(sizeof(RSC_ENTRY *) * doc->entry_count));
  if (!array) return;
  int n = 0;
  // The ring's head is a sentinel inside the document and not an entry, so the walk starts after
  // it and ends on it. The second condition keeps the array from overflowing if the ring holds
  // more entries than entry_count says.
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring && n < doc->entry_count; e = e->next) array[n++] = e;
  window->owner_data = array;
  // Stores the number of entries really found, which may be below entry_count, so that no unset
  // slot of the array is ever read.
  window->owner_value = n;
}

// The window as a list window of its entries' cells.
LISTWIN list_of(WINDOW_RECORD *window) { return LISTWIN{window, docwin_count(window), docwin_cell_rect}; }

void redraw_cells(WINDOW_RECORD *window, const BITSET1024 *set) {
  LISTWIN list = list_of(window);
  listwin_redraw(&list, set);
}

// Goes through a set with one bit, so a single cell is repainted by the same list window code as a
// whole selection.
void redraw_cell(WINDOW_RECORD *window, int n) {
  BITSET1024 one;
  bset_clear(&one);
  bset_set(&one, n);
  redraw_cells(window, &one);
}

void select_only(WINDOW_RECORD *window, int n) {
  LISTWIN list = list_of(window);
  listwin_select_only(&list, n);
}

// Clears bits and owner together, without repainting. Use it when the cells are about to be
// redrawn or renumbered anyway; docwin_sel_clear is the one that also repaints.
void empty_selection(void) {
  bset_clear(&win_selection);
  win_sel_owner = nullptr;
}

// Work coordinates of an event's point.
void event_point(WINDOW_RECORD *window, const EVT_RECORD *event, int *x, int *y) {
  *x = event->x - window->ws->origin_x;
  *y = event->y - window->ws->origin_y;
}

void redraw_whole(WINDOW_RECORD *window) {
  if (is_open(window)) win_redraw_work(window);
}

void renew_scrollbars(WINDOW_RECORD *window) {
  if (is_open(window)) win_update_scrollbars(window, 3, 3);
}

// Draws entry n's icon at its cell with the entry's name.
void draw_icon(WINDOW_RECORD *window, int n, const GRECT *clip) {
  RSC_ENTRY *entry = docwin_entries(window)[n];
  GRECT cell = docwin_cell_rect(window, n);
  listwin_draw_icon(window, entry_icon(entry), entry->name, cell.g_x, cell.g_y, is_selected(window, n), clip);
}

// The name of an entry kind in the interface language (12 characters at most).
void kind_name(int kind, char *name, size_t size) {
  // The table is indexed by the entry kind, so its order must follow the kind numbers. A kind
  // outside 0 to 9, or a string without a variant, falls back to entry_kind_name.
  static const int names[10] = {DW_KIND_TREE,   DW_KIND_FORM,  DW_KIND_MENU,  DW_KIND_DIALOG,   DW_KIND_ALERT,
                                DW_KIND_STRING, DW_KIND_IMAGE, DW_KIND_MOUSE, DW_KIND_BGH_MORE, DW_KIND_BGH_USER};
  char *variant = kind >= 0 && kind < 10 ? lang_pick_dup(docwin_module_string(names[kind]), ui_language()) : nullptr;
  str_lcopy(name, size, variant ? variant : entry_kind_name(kind));
  // The picked variant is an allocated copy, so it is freed here once its text is in the caller's
  // buffer.
  mem_free(variant);
}

// The line of the text view: index within its kind, the kind's name, the name padded or cut
// to the document's name length, then the comment's first line, or an alert's or free
// string's text.
void line_of(const RSC_DOC *doc, const RSC_ENTRY *entry, char *line, size_t size) {
  int length = doc->name_length > 0 ? doc->name_length : int(DOC_NAME_LENGTH_DEFAULT);
  char kind[16];
  kind_name(entry->kind, kind, sizeof kind);
  // The name starts at column 22: 3 blanks, 3 digits, 2 blanks, 12 for the kind and 2 blanks. The
  // length is passed twice, as minimum width and as maximum, so with a name length of 8 shorter
  // names are padded and longer ones cut, and what follows lines up at column 32 after two blanks.
  std::snprintf(line, size, "   %3ld  %-12s  %-*.*s", static_cast<long>(entry->index), kind, length, length,
                entry->name);
  const char *more = nullptr;
  char *variant = nullptr;
  // The comment has priority. The entry's own text is used when there is no comment, and just for
  // alerts and free strings, where the data is a text pointer.
  if (entry->comment && entry->comment[0]) {
    more = entry->comment;
  } else if ((entry->kind == ENTRY_ALERT || entry->kind == ENTRY_STRING) && entry->data.text) {
    variant = lang_pick_dup(entry->data.text, 0);
    more = variant;
  }
  if (more) {
    str_lcat(line, size, "  ");
    str_lcat(line, size, more);
  }
  mem_free(variant);
}

void redraw_icons(WINDOW_RECORD *window, const GRECT *clip) {
  int count = docwin_count(window);
  int columns = columns_of(window);
  if (columns <= 0) return;
  GRECT work = work_area(window);
  int first_row = static_cast<int>(window->scroll_y / window->cell_h);
  // The division drops a partly visible row, so two are added. A work area 100 high with rows of
  // 40 gives 2 + 2 = 4 rows, enough to cover the cut one at the bottom.
  int rows = work.g_h / window->cell_h + 2;
  int first_column = static_cast<int>(window->scroll_x / window->cell_w);
  int visible_columns = work.g_w / window->cell_w + 2;
  for (int row = first_row; row < first_row + rows; ++row) {
    // Stops at the last column of the grid as well as at the window edge. Without that test a
    // column past the end would compute the number of an entry in the next row and draw it twice.
    for (int column = first_column; column < first_column + visible_columns && column < columns; ++column) {
      int n = row * columns + column;
      // Entry numbers rise from left to right and from row to row, so once one is past the end all
      // later ones are too, and the whole walk can stop.
      if (n >= count) return;
      GRECT cell = docwin_cell_rect(window, n);
      GRECT meet = cell;
      if (!rc_intersect(clip, &meet)) continue;
      draw_icon(window, n, clip);
    }
  }
}

void redraw_text(WINDOW_RECORD *window, const GRECT *clip) {
  WORKSTATION *ws = window->ws;
  RSC_DOC *doc = docwin_doc(window);
  if (!doc) return;
  vdi_set_text_style(ws, 1, vdi_std_font_height(), 1, 0);
  GRECT work = work_area(window);
  int count = docwin_count(window);
  int first = static_cast<int>(window->scroll_y / window->cell_h);
  int lines = work.g_h / window->cell_h + 2;
  for (int n = first; n < first + lines && n < count; ++n) {
    GRECT cell = docwin_cell_rect(window, n);
    // The text is placed on the full line height, while the cell rectangle used for the selection
    // begins one pixel lower and is two pixels shorter.
    int y = work.g_y + window->cell_h * (n - first);
    GRECT row = {work.g_x, static_cast<int16_t>(y), work.g_w, window->cell_h};
    if (!rc_intersect(clip, &row)) continue;
    // line_of cuts at the size of this buffer, so a long comment is shortened in the display while
    // the entry keeps its full text.
    char line[DOCWIN_LINE_MAX + 1];
    line_of(doc, docwin_entries(window)[n], line, sizeof line);
    // Characters have a fixed width here, so the line's pixel width is its length times the cell
    // width. A line of 30 characters at width 8 is 240 wide and is skipped once the window is
    // scrolled 240 or more to the right.
    int width = static_cast<int>(str_len(line)) * window->cell_w;
    if (window->scroll_x < width) vdi_gtext(ws, work.g_x - static_cast<int>(window->scroll_x), y, line);
    if (is_selected(window, n)) {
      // The cell is as wide as the document and can reach beyond the window, so it is cut to the
      // work area before it is inverted.
      GRECT shown = cell;
      if (rc_intersect(&work, &shown)) vdi_invert_rect(ws, &shown);
    }
  }
}

void new_tree_entry(WINDOW_RECORD *window, int kind) {
  RSC_DOC *doc = docwin_doc(window);
  if (doc) doc_entry_new(window, doc, kind);
}

// Copies the selected entries of one document window into the document of another (or its
// own with Shift). Each copy refreshes the target's windows, which rebuilds their lists, so the
// entries are taken from the list first.
void copy_into(WINDOW_RECORD *window, WINDOW_RECORD *target) {
  RSC_DOC *to = docwin_doc(target);
  // The user is asked once for the whole copy, before anything is allocated, and not once for each
  // entry.
  if (!to || !safety_confirm_structure(0)) return;
  // The selection set has 1024 bits, so entries beyond that number can't be selected and must not
  // be tested.
  int count = docwin_count(window) < 1024 ? docwin_count(window) : 1024;
  // Asks for room for at least one pointer, so that an empty list does not turn into a request for
  // zero bytes.
  RSC_ENTRY **chosen = static_cast<RSC_ENTRY **>(mem_alloc(sizeof(RSC_ENTRY *) * (count > 0 ? count : 1)));
  if (!chosen) return;
  int n_chosen = 0;
  for (int n = 0; n < count; ++n)
    if (bset_test(&win_selection, n)) chosen[n_chosen++] = docwin_entries(window)[n];
  for (int i = 0; i < n_chosen; ++i) {
    RSC_ENTRY *entry = chosen[i];
    // The kinds are ordered so that those up to ENTRY_DIALOG hold an object tree. The comparisons
    // in this chain depend on that order and on being made in this sequence.
    if (entry->kind <= ENTRY_DIALOG) {
      OBJ_NODE *copy = entry->data.tree ? tree_copy(entry->data.tree) : nullptr;
      // When a tree can't be copied, that entry is left out and the others are still copied. An
      // entry without a tree goes on and opens the dialog with a null tree.
      if (entry->data.tree && !copy) continue;
      if (copy) tree_userdef_fix(copy, 2);
      entrydlg_open(to, entry->kind, nullptr, 0, entry->name, entrydlg_new_done, target, copy, entry->comment);
    } else if (entry->kind == ENTRY_ALERT) {
      alert_add_copy(target, to, entry->data.text, entry->name, entry->comment, entry->help);
    } else if (entry->kind == ENTRY_STRING) {
      frs_add_copy(target, to, entry->data.text, entry->name, entry->comment, entry->help);
    } else if (entry->kind <= ENTRY_MOUSE) {
      BITBLK *copy = entry->data.image ? obspec_copy_bitblk(entry->data.image) : nullptr;
      if (copy) img_dialog_new(target, to, copy, entry->name, entry->comment, entry->kind);
    }
    // BubbleGEM sets are not copied.
  }
  mem_free(chosen);
}

// Moves list entry d directly after list entry t in the ring of the window's document.
void reorder(WINDOW_RECORD *window, int d, int t) {
  RSC_DOC *doc = docwin_doc(window);
  int count = docwin_count(window);
  // Entry t + 1 already stands directly after t, so moving it would mark the document as changed
  // for nothing. A drop outside the cells gives t = -1 and is refused here as well.
  if (!doc || t < 0 || t >= count || t == d || d == t + 1 || d < 0 || d >= count) return;
  RSC_ENTRY *dragged = docwin_entries(window)[d];
  RSC_ENTRY *after = docwin_entries(window)[t];
  // For example, d = 5 and t = 2 puts the entry at place 3 and shifts the former entries 3 and 4
  // down by one. Both pointers were read before, because the list still shows the old order until
  // it is rebuilt.
  if (!doc_move_entry_after(doc, dragged, after)) return;
  // The selection is kept as entry numbers. After the move the same bits would mark other entries,
  // so it is emptied before the windows are redrawn.
  empty_selection();
  doc_set_modified(doc, 1);
  doc_set_names_modified(doc, 1);
  doc_number_entries(doc);
  build_list(window);
  doc_refresh_windows(0, doc, nullptr, 0);
}

void drag_entries(WINDOW_RECORD *window, int pressed, EVT_RECORD *event) {
  GRECT *rects = static_cast<GRECT *>(mem_alloc(sizeof(GRECT) * DRAG_MAX));
  if (!rects) return;
  int count = 0;
  int16_t sx = 0, sy = 0;
  // Cell rectangles are in work coordinates while the drag outlines are on the screen. Converting
  // the point 0, 0 gives the offset that is then added to each cell.
  win_to_screen(window->ws, 0, 0, &sx, &sy, 1);
  for (int n = 0; n < docwin_count(window) && n < 1024 && count < DRAG_MAX; ++n) {
    if (!bset_test(&win_selection, n)) continue;
    GRECT cell = docwin_cell_rect(window, n);
    cell.g_x = static_cast<int16_t>(cell.g_x + sx);
    cell.g_y = static_cast<int16_t>(cell.g_y + sy);
    rects[count++] = cell;
  }
  GRECT result = {0, 0, 0, 0};
  BITSET1024 none;
  bset_clear(&none);
  // The result rectangle reports where the boxes were let go, and its corner becomes the drop
  // point below.
  dnd_drag_boxes(window->ws, count, rects, nullptr, &none, &result, nullptr, event);
  mem_free(rects);
  EVT_RECORD now;
  // The keys are read after the drag, so Shift counts if it is down at the drop and not if it was
  // down at the press.
  win_mouse_state(&now, 0, 0);
  docwin_drop_entries(window, pressed, result.g_x, result.g_y, now.shift);
}

}  // namespace

// The document is reached through the icon on each call, so all windows tied to one icon show the
// same document. Null means a window without an icon or an icon without a document.
RSC_DOC *docwin_doc(const WINDOW_RECORD *window) {
  if (!window || !window->owner_icon) return nullptr;
  return static_cast<RSC_DOC *>(window->owner_icon->payload);
}

RSC_ENTRY **docwin_entries(const WINDOW_RECORD *window) {
  return window ? static_cast<RSC_ENTRY **>(window->owner_data) : nullptr;
}

// Reports 0 whenever there is no list, so an index checked against this count also protects
// against the null array of docwin_entries.
int docwin_count(const WINDOW_RECORD *window) {
  return window && window->owner_data ? static_cast<int>(window->owner_value) : 0;
}

void docwin_text_line(WINDOW_RECORD *window, int n, char *line, size_t size) {
  // The line is made a valid empty string first, so the caller can use it even when the number is
  // out of range. The buffer must hold at least one byte.
  line[0] = 0;
  RSC_DOC *doc = docwin_doc(window);
  if (doc && n >= 0 && n < docwin_count(window)) line_of(doc, docwin_entries(window)[n], line, size);
}

int docwin_view(const WINDOW_RECORD *window) { return window && window->owner_word ? DOCWIN_ICONS : DOCWIN_TEXT; }

// Computes the document size from the entry count, the view and the cell size, so the list must be
// built and cell_size run before it. The result is 1 when the present work area is at least as
// large as the given size, which is the case when no size is given.
int docwin_layout(WINDOW_RECORD *window, const GRECT *size) {
  GRECT work = work_area(window);
  const GRECT *given = size ? size : &work;
  int count = docwin_count(window);
  if (count == 0) {
    window->doc_w = window->doc_h = 0;
  } else if (docwin_view(window) == DOCWIN_ICONS) {
    // The grid depends on the width it is laid out for, so in the icon view a new width can change
    // the number of columns and with it the place of each entry.
    listwin_grid(window, count, given->g_w);
  } else {
    window->doc_w = static_cast<int32_t>(DOCWIN_TEXT_COLUMNS) * window->cell_w;
    window->doc_h = static_cast<int32_t>(count) * window->cell_h;
  }
  return work.g_w >= given->g_w && work.g_h >= given->g_h;
}

GRECT docwin_cell_rect(WINDOW_RECORD *window, int n) {
  GRECT cell = {0, 0, 0, 0};
  if (n < 0 || n >= docwin_count(window)) return cell;
  GRECT work = work_area(window);
  if (docwin_view(window) == DOCWIN_ICONS) {
    int columns = columns_of(window);
    if (columns <= 0) return cell;
    // Scrolling is taken in whole cells. With 4 columns and cells of 72 by 40, entry 9 is in
    // column 1 and row 2, so unscrolled it stands 72 right and 80 below the corner of the work
    // area.
    cell.g_x = static_cast<int16_t>(work.g_x + window->cell_w * (n % columns - window->scroll_x / window->cell_w));
    cell.g_y = static_cast<int16_t>(work.g_y + window->cell_h * (n / columns - window->scroll_y / window->cell_h));
    const OBJECT *icon = entry_icon(docwin_entries(window)[n]);
    // The rectangle has the icon's own size, which may differ from the cell, so the gap around a
    // small icon does not belong to the entry.
    cell.g_w = icon ? icon->ob_width : window->cell_w;
    cell.g_h = icon ? icon->ob_height : window->cell_h;
  } else {
    // Text lines scroll sideways by pixels but downwards by whole lines. With lines of 16 and
    // scroll_y 32, entry 5 starts at 16 * (5 - 2) + 1 = 49 below the top of the work area, and its
    // height is 14.
    cell.g_x = static_cast<int16_t>(work.g_x + 2 * window->cell_w - window->scroll_x);
    cell.g_y = static_cast<int16_t>(work.g_y + window->cell_h * (n - window->scroll_y / window->cell_h) + 1);
    // GRECT fields are 16 bits wide, so a wider document is capped at 32767 instead of turning
    // negative.
    cell.g_w = static_cast<int16_t>(window->doc_w > 32767 ? 32767 : window->doc_w);
    cell.g_h = static_cast<int16_t>(window->cell_h - 2);
  }
  return cell;
}

// The inverse of docwin_cell_rect: the point gives a column and row, scrolling is added, and the
// found cell is then checked against the point. Returns -1 for any miss.
int docwin_index_at(WINDOW_RECORD *window, int x, int y, int hit_icon) {
  GRECT work = work_area(window);
  if (x < work.g_x || y < work.g_y || x >= work.g_x + work.g_w || y >= work.g_y + work.g_h) return -1;
  int column = (x - work.g_x) / window->cell_w;
  int row = (y - work.g_y) / window->cell_h;
  int n;
  if (docwin_view(window) == DOCWIN_ICONS) {
    int columns = columns_of(window);
    if (columns <= 0) return -1;
    int c = column + static_cast<int>(window->scroll_x / window->cell_w);
    // To the right of the last column the formula would give an entry of the next row, so such a
    // point counts as a miss.
    if (c >= columns) return -1;
    n = c + columns * (row + static_cast<int>(window->scroll_y / window->cell_h));
  } else {
    n = row + static_cast<int>(window->scroll_y / window->cell_h);
  }
  if (n < 0 || n >= docwin_count(window)) return -1;
  GRECT cell = docwin_cell_rect(window, n);
  // The division above finds the grid cell, but the entry's rectangle can be smaller, as with a
  // narrow icon or the pixel left free above and below a text line.
  if (x < cell.g_x || y < cell.g_y || x >= cell.g_x + cell.g_w || y >= cell.g_y + cell.g_h) return -1;
  if (hit_icon && docwin_view(window) == DOCWIN_ICONS) {
    // The folder icon's shape is the hit shape of every entry icon of the desktop tree; a
    // palette icon is its own.
    const RSC_ENTRY *entry = docwin_entries(window)[n];
    const OBJECT *shape = icon_object(entry->icon) ? icon_object(ICON_FOLDER) : entry_icon(entry);
    if (shape && !desk_hit_icon(x, y, shape->ob_spec.iconblk, &cell)) return -1;
  }
  return n;
}

// Slots.

// Every layout of the work area asks this slot, so the palette follows the parts setting of
// document windows (Show Parts): hidden there, it stays hidden at the next layout.
int docwin_tools(WINDOW_RECORD *window) {
  if (!settings.parts[win_kind_slot(DOCWIN_KIND)]) {
    window->tool_place = 0;
    return -1;
  }
  window->tool_place = 1;
  return 2;
}

void docwin_opened(WINDOW_RECORD *window) {
  // The list comes first because the layout takes its count from it.
  build_list(window);
  window->scroll_x = window->scroll_y = 0;
  docwin_layout(window, nullptr);
}

void docwin_destroy(WINDOW_RECORD *window) {
  // Resetting pointer and count after the free keeps a later build_list or docwin_count from using
  // the old array.
  mem_free(window->owner_data);
  window->owner_data = nullptr;
  window->owner_value = 0;
}

void docwin_redraw(WINDOW_RECORD *window, const GRECT *clip) {
  // rc_intersect writes its result into the second rectangle, so the caller's clip is copied and
  // stays unchanged.
  GRECT area = *clip;
  GRECT work = work_area(window);
  if (!rc_intersect(&work, &area)) return;
  vdi_clip(window->ws, 1, &area);
  vdi_clear_rect(window->ws, &area);
  if (docwin_view(window) == DOCWIN_ICONS)
    redraw_icons(window, &area);
  else
    redraw_text(window, &area);
  vdi_clip(window->ws, 0, &area);
}

namespace {

// The rules and handlers of the window's menu; the rules read the window.
int shows_view(const void *window, const MENU_COMMAND *row) {
  return docwin_view(static_cast<const WINDOW_RECORD *>(window)) == row->value;
}
int run_set_view(WINDOW_RECORD *window, const MENU_COMMAND *row) { return docwin_set_view(window, row->value), 1; }
int run_new_entry(WINDOW_RECORD *window, const MENU_COMMAND *row) { return new_tree_entry(window, row->value), 1; }
// Returns 1 even without a document: the command counts as handled though nothing was created.
int run_new_alert(WINDOW_RECORD *window, const MENU_COMMAND *) {
  if (RSC_DOC *doc = docwin_doc(window)) alert_edit_new(window, doc);
  return 1;
}
int run_new_string(WINDOW_RECORD *window, const MENU_COMMAND *) {
  if (RSC_DOC *doc = docwin_doc(window)) frs_edit_new(window, doc);
  return 1;
}
int run_new_image(WINDOW_RECORD *window, const MENU_COMMAND *) {
  if (RSC_DOC *doc = docwin_doc(window)) img_new_free_image(window, doc);
  return 1;
}

// The menus "Index" and "New".
// clang-format off
const MENU_COMMAND docwin_commands[] = {
    // command          value           enabled  checked     handler
    {DW_AS_ICONS,       DOCWIN_ICONS,   nullptr, shows_view, run_set_view},
    {DW_AS_TEXT,        DOCWIN_TEXT,    nullptr, shows_view, run_set_view},
    {DW_NEW_DIALOG,     ENTRY_DIALOG,   nullptr, nullptr,    run_new_entry},
    {DW_NEW_MENU,       ENTRY_MENU,     nullptr, nullptr,    run_new_entry},
    {DW_NEW_ALERT,      ENTRY_ALERT,    nullptr, nullptr,    run_new_alert},
    {DW_NEW_STRING,     ENTRY_STRING,   nullptr, nullptr,    run_new_string},
    {DW_NEW_IMAGE,      ENTRY_IMAGE,    nullptr, nullptr,    run_new_image},
    {DW_NEW_BGH_MORE,   ENTRY_BGH_MORE, nullptr, nullptr,    run_new_entry},
    {DW_NEW_BGH_USER,   ENTRY_BGH_USER, nullptr, nullptr,    run_new_entry},
};
// clang-format on
const int docwin_command_count = sizeof docwin_commands / sizeof docwin_commands[0];

// The window's own menu tree is marked directly: it is shown from the tree when it drops down.
void mark_state(void *menu, int item, uint16_t bit, int on) {
  OBJECT *tree = static_cast<OBJECT *>(menu);
  if (on)
    tree[item].ob_state |= bit;
  else
    tree[item].ob_state &= static_cast<uint16_t>(~bit);
}
// The bit in the object means disabled, so the flag is turned around here. The check mark has no
// such reversal.
void enable_item(void *menu, int item, int on) { mark_state(menu, item, OS_DISABLED, !on); }
void check_item(void *menu, int item, int on) { mark_state(menu, item, OS_CHECKED, on); }

}  // namespace

const MENU_COMMAND *docwin_menu_commands(int *count) {
  *count = docwin_command_count;
  return docwin_commands;
}

void docwin_menu_update(WINDOW_RECORD *window) {
  OBJECT *menu = window->menu_kept;
  // Works on the kept menu and not on the shown one, so the marks are also right while the menu is
  // hidden.
  if (!menu) return;
  menu_command_update(docwin_commands, docwin_command_count, window, enable_item, check_item, menu);
}

int docwin_menu_command(WINDOW_RECORD *window, int item) {
  return menu_command_run(docwin_commands, docwin_command_count, window, item);
}

int docwin_size_adjust(WINDOW_RECORD *window, GRECT *work, int flags) {
  if (!(flags & 2)) return 0;
  GRECT present = work_area(window);
  docwin_layout(window, work);
  // When the window did not grow in either direction the new layout has to be shown from here.
  // Icons may have moved to other columns and need a full redraw, while text lines keep their
  // places and need new scroll bars.
  if (work->g_w <= present.g_w && work->g_h <= present.g_h) {
    if (docwin_view(window) == DOCWIN_ICONS)
      redraw_whole(window);
    else
      renew_scrollbars(window);
  }
  return 0;
}

// Acts on the first selected entry: 0 opens it, 1 shows its information, 2 shows the help. The
// loops end after that entry even if more are selected.
int docwin_sel_action(WINDOW_RECORD *window, BITSET1024 *set, int action, int count) {
  (void)count;
  for (int n = 0; n < docwin_count(window) && n < 1024; ++n) {
    if (!bset_test(set, n)) continue;
    if (action == 1) {
      info_tree_dialog(docwin_entries(window)[n], docwin_doc(window));
      break;
    }
    if (action == 2) {
      help_show_topic(docwin_module_string(DW_HELP_OBJECT));
      return 1;
    }
    if (action == 0) {
      RSC_ENTRY *entry = docwin_entries(window)[n];
      // Ownership is given up before the entry opens, because the editor may borrow this very
      // record and must not find itself the owner of entry numbers.
      win_sel_owner = nullptr;
      docwin_open_entry(window, entry);
      break;
    }
  }
  // The record is checked again before use, since the action may have closed the window or handed
  // its record on.
  if (win_is_record(window) && owns_selection(window)) docwin_sel_clear(window);
  if (action == 0) bset_clear(set);
  return 0;
}

int docwin_drop(WINDOW_RECORD *source, int, WINDOW_RECORD *target, int) {
  if (source == target) return -1;
  // The two negative codes and DND_HANDED_ON are what docwin_drop_entries lets through, so a new
  // code here must be added to its test too.
  if (is_docwin(source)) return -2;
  return DND_HANDED_ON;
}

int docwin_button(WINDOW_RECORD *window, EVT_RECORD *event) {
  win_clear_other_selection(window);
  int x, y;
  event_point(window, event, &x, &y);
  int n = docwin_index_at(window, x, y, 1);
  bool shift = (event->shift & EVT_SHIFT) != 0;
  bool ctrl = (event->shift & EVT_CTRL) != 0;
  if (n >= 0) {
    bool hit = true;
    if (shift) {
      // The set may still hold the numbers of another window, which would become selected entries
      // of this one as soon as the owner changes.
      if (!owns_selection(window)) bset_clear(&win_selection);
      if (bset_test(&win_selection, n)) {
        bset_clear_bit(&win_selection, n);
        hit = false;
      } else {
        bset_set(&win_selection, n);
      }
      win_sel_owner = window;
      redraw_cell(window, n);
    } else if (!is_selected(window, n)) {
      select_only(window, n);
    }
    // Taking the last entry out with Shift leaves no selection, so the window stops being its
    // owner.
    if (bset_count(&win_selection) == 0) {
      win_sel_owner = nullptr;
      return 0;
    }
    // An entry that Shift just took out of the selection is neither dragged nor opened, although
    // others may still be selected.
    if (!hit) return 0;
    // More than one click opens the entry. With one click, a button still held starts a drag, and
    // a button already released without Shift or Ctrl passes the entry to doc_entry_edit.
    if (event->clicks != 1) {
      docwin_sel_action(window, &win_selection, 0, event->clicks);
    } else if (event->buttons & 1) {
      drag_entries(window, n, event);
    } else if (!shift && !ctrl) {
      doc_entry_edit(window, docwin_entries(window)[n]);
    }
    return 0;
  }
  OBJECT *palette = window->tool_tree;
  // The palette lies above the work area, so just points above its upper edge are looked up in the
  // tool tree.
  if (palette && window->tool_place == 1 && y < window->ws->draw_rect.g_y) {
    int object = obj_find(&window->look, palette, 0, 8, x, y);
    if (object > 0) {
      if (event->clicks == 1) {
        // Waits until the button is up, so that the same press is not still active when the new
        // entry's dialog starts.
        if (event->buttons & 1) evt_wait_release(1);
        docwin_palette_new(window, object);
      }
      return 0;
    }
  }
  LISTWIN list = list_of(window);
  listwin_press_background(&list, event, x, y);
  return 0;
}

void docwin_sel_clear(WINDOW_RECORD *window) {
  BITSET1024 old;
  // The old set is kept to know which cells to repaint. The shared set must be empty before that,
  // because drawing asks is_selected for each cell.
  bset_copy(&old, &win_selection);
  bset_clear(&win_selection);
  if (win_sel_owner == window) win_sel_owner = nullptr;
  redraw_cells(window, &old);
}

int docwin_key(WINDOW_RECORD *window, EVT_RECORD *event, int *) {
  // The low byte of the key code is the character and the high byte the scan code. The letters are
  // compared by character, Delete and the Alt keys by the full code.
  int character = event->key & 0xFF;
  if (!(event->shift & (EVT_SHIFT | EVT_CTRL | EVT_ALT))) {
    // The palette is the tool tree of every document window, shown or hidden, so its
    // letters always work.
    static const struct {
      char letter;
      int object;
    } letters[] = {{'a', 3}, {'d', 1}, {'i', 5}, {'m', 2}, {'s', 4}};
    for (const auto &row : letters)
      if (char_lower(character) == row.letter) return docwin_palette_new(window, row.object);
  }
  if (event->key == KEY_DELETE && owns_selection(window)) {
    docwin_delete_selected(window);
    return 1;
  }
  // While the menu is shown these two keys are left alone here and the function reports them as
  // not handled.
  if (!window->menu_shown) {
    if (event->key == KEY_ALT_T) {
      docwin_set_view(window, DOCWIN_TEXT);
      return 1;
    }
    if (event->key == KEY_ALT_O) {
      docwin_set_view(window, DOCWIN_ICONS);
      return 1;
    }
  }
  return 0;
}

void docwin_info(WINDOW_RECORD *window) { resource_info_dialog(docwin_doc(window)); }

void docwin_help(WINDOW_RECORD *) { help_show_topic(docwin_module_string(DW_HELP_TREES)); }

// Commands.

void docwin_set_view(WINDOW_RECORD *window, int mode) {
  window->owner_word = static_cast<int16_t>(mode ? DOCWIN_ICONS : DOCWIN_TEXT);
  // The choice is also kept in the settings, from which docwin_install_callbacks takes the view of
  // the next document window.
  if (win_kind_slot(DOCWIN_KIND) > 0) settings.asicons[win_kind_slot(DOCWIN_KIND)] = window->owner_word;
  cell_size(window);
  // Icon and text cells differ in size, so an old scroll position would point at some other entry.
  // The view starts at the top again.
  window->scroll_x = window->scroll_y = 0;
  docwin_layout(window, nullptr);
  renew_scrollbars(window);
  redraw_whole(window);
}

void docwin_delete_selected(WINDOW_RECORD *window) {
  RSC_DOC *doc = docwin_doc(window);
  if (!doc || !safety_confirm_structure(0)) return;
  BITSET1024 set;
  // The copy must be made before the selection is emptied, because both use the same shared set.
  bset_copy(&set, &win_selection);
  if (owns_selection(window)) empty_selection();
  int count = docwin_count(window);
  RSC_ENTRY **entries = docwin_entries(window);
  for (int n = (count < 1024 ? count : 1024) - 1; n >= 0; --n) {
    if (!bset_test(&set, n)) continue;
    // Has to come before the removal, while the entry still exists for the parked objects to be
    // matched with.
    parked_objects_forget(doc, entries[n]);
    doc_remove_entry(entries[n]);
    // The list keeps its length until the refresh rebuilds it, so the slot is cleared to avoid a
    // pointer to a removed entry. Nothing may draw from this list in between.
    entries[n] = nullptr;
  }
  doc_refresh_windows(0, doc, nullptr, 1);
}

void docwin_install_callbacks(WINDOW_RECORD *window) {
  // Used both for a new window and for one handed back by an editor, so all that is set here must
  // be repeatable on the same record.
  window->owner_word = static_cast<int16_t>(settings.asicons[win_kind_slot(DOCWIN_KIND)] ? DOCWIN_ICONS : DOCWIN_TEXT);
  cell_size(window);
  WIN_SLOTS &cb = window->callbacks;
  cb.wc_tools = docwin_tools;
  cb.wc_opened = docwin_opened;
  cb.wc_destroy = docwin_destroy;
  cb.wc_redraw = docwin_redraw;
  cb.wc_menu_update = docwin_menu_update;
  cb.wc_menu_command = docwin_menu_command;
  cb.wc_size_adjust = docwin_size_adjust;
  cb.wc_sel_action = docwin_sel_action;
  cb.wc_drop = docwin_drop;
  cb.wc_button = docwin_button;
  cb.wc_sel_clear = docwin_sel_clear;
  cb.wc_key = docwin_key;
  cb.wc_info = docwin_info;
  cb.wc_help = docwin_help;
  // The redraw callback clears and paints the whole work area itself.
  window->state |= WIN_ST_OWN_BACKGROUND;
  window->tool_tree = doc_palette_tree();
  menu_bar_set(window, docwin_module_tree(DOCWIN_MENU), docwin_menu_command);
  // A null menu_shown means hidden. The tree itself stays in menu_kept, so the menu can be shown
  // later without being set up again.
  window->menu_shown = settings.menus[win_kind_slot(DOCWIN_KIND)] ? window->menu_kept : nullptr;
  if (window->tool_tree && settings.parts[win_kind_slot(DOCWIN_KIND)])
    docwin_tools(window);
  else
    window->tool_place = 0;
}

// Returns null when the icon has no document, the document can't be loaded, or the window can't be
// made or opened. The busy mouse form set here is taken back on each path after it.
WINDOW_RECORD *docwin_open(DESK_GROUP *icon) {
  if (!icon || !icon->payload) return nullptr;
  RSC_DOC *doc = static_cast<RSC_DOC *>(icon->payload);
  mouse_shape(3);
  WINDOW_RECORD *window = nullptr;
  if (doc_ensure_loaded(doc)) {
    window = win_create(ALL_COMPONENTS, DOCWIN_KIND);
    if (window) {
      save_scroll(window);
      // The icon must be tied before the title is set and the window opened, since both reach the
      // document through it.
      window->owner_icon = icon;
      docwin_install_callbacks(window);
      docwin_set_title(window);
      if (!win_open(window)) window = nullptr;
      if (icon->first > 0 && desk.tree) desk_deselect_icon(icon->first, 1, 0);
    }
  }
  mouse_shape(-3);
  return window;
}

// Turns a record that an editor had borrowed back into a document window. The icon and the saved
// scroll words are read first, because setting up the record anew does not keep them, and are put
// back afterwards.
void docwin_rebuild(WINDOW_RECORD *window) {
  DESK_GROUP *icon = window->owner_icon;
  SAVED_SCROLL saved = saved_scroll(window);
  win_record_init(window, ALL_COMPONENTS, DOCWIN_KIND);
  window->owner_icon = icon;
  std::memcpy(window->owner_words, &saved, sizeof saved);
  docwin_install_callbacks(window);
  docwin_set_title(window);
  build_list(window);
  // The saved position is set after the list is built, and the layout then works out the document
  // size anew, as entries may have been added or removed meanwhile.
  window->scroll_x = saved.scroll_x;
  window->scroll_y = saved.scroll_y;
  docwin_layout(window, nullptr);
  if (is_open(window)) win_apply_texts(window);
  renew_scrollbars(window);
  redraw_whole(window);
}

void docwin_set_title(WINDOW_RECORD *window) {
  RSC_DOC *doc = docwin_doc(window);
  if (!doc) return;
  char title[DOC_PATH_SIZE + 8] = "";
  // One star stands for changed contents, a second for changed names in master mode. Outside
  // master mode a change of names alone gives just the separating blank.
  if (doc->modified) str_lcat(title, sizeof title, "*");
  if (doc->names_modified && master_mode) str_lcat(title, sizeof title, "*");
  if (doc->modified || doc->names_modified) str_lcat(title, sizeof title, " ");
  // The path as the system names it, in the interface's character set.
  size_t used = std::strlen(title);
  str_from_utf8(title + used, sizeof title - used, doc->path[0] ? doc->path : doc->title);
  win_set_title(window, title);
}

WINDOW_RECORD *docwin_open_entry(WINDOW_RECORD *window, RSC_ENTRY *entry) {
  if (!entry) return nullptr;
  // A menu entry whose tree does not have the structure of a menu is refused with a message, since
  // the menu editor relies on that structure.
  if (entry->kind == ENTRY_MENU && entry->data.tree && !tree_is_menu(entry->data.tree)) {
    bubble_show(nullptr, docwin_module_string(DW_CANT_EDIT_MENU), 0, 0, 0, 0);
    return nullptr;
  }
  // An entry is edited in one window at a time. If it has one already, that window is topped and
  // returned instead of opening a second editor on the same data.
  if (entry->window) {
    if (window && owns_selection(window)) docwin_sel_clear(window);
    WINDOW_RECORD *editor = static_cast<WINDOW_RECORD *>(entry->window);
    win_top(editor);
    return editor;
  }
  if (entry->kind > ENTRY_KIND_MAX) return window;
  mouse_shape(3);
  if (window && owns_selection(window)) docwin_sel_clear(window);
  // The tree, menu and help-text editors borrow the document window's record: its scroll position
  // is kept for the hand-back.
  if (is_docwin(window) && (entry->kind <= ENTRY_DIALOG || entry->kind >= ENTRY_BGH_MORE)) save_scroll(window);
  WINDOW_RECORD *opened = entry_editor(entry->kind)->open(window, entry);
  mouse_shape(-3);
  return opened;
}

void doc_renamed(RSC_DOC *doc) {
  DESK_GROUP *icon = desk_document_group(doc);
  if (!icon) return;
  if (icon->block) {
    // The label is the file's name without its extension: the folders of the path stay out.
    const char *name = path_basename(doc->path[0] ? doc->path : doc->title);
    // The label has a fixed size in the icon block, so a long name is cut to fit it.
    str_from_utf8(icon->block->text, sizeof icon->block->text, rsc_base_name(name));
    GRECT drawn;
    if (desk.tree && icon->first > 0) desk_redraw_icon(icon->first, &drawn);
  }
  // Several windows can be tied to the same icon, so the whole window list is searched and each
  // title renewed.
  for (WINDOW_RECORD *window = win_list; window; window = window->next)
    if (is_docwin(window) && is_open(window) && window->owner_icon == icon) docwin_set_title(window);
  window_menu_docs();
}

void docwin_drop_entries(WINDOW_RECORD *window, int pressed, int x, int y, int shift) {
  WINDOW_RECORD *target = nullptr;
  int16_t tx = 0, ty = 0, object = -1;
  int code = dnd_drop(x, y, window, pressed, &target, &tx, &ty, &object);

  // Without a target, or with another code, the drop is not for this window and nothing changes.
  if (!target || (code != DND_HANDED_ON && code != -2 && code != -1)) return;
  if (target->id == WIN_ID_DESKTOP) {
    DESK_GROUP *group = object > 0 ? desk_find_group(object) : nullptr;
    if (group && group->kind == DESK_TRASH) {
      // The whole selection is deleted, not just the pressed entry, and docwin_delete_selected
      // asks for confirmation itself.
      docwin_delete_selected(window);
    } else if (object == 0) {
      bubble_show(nullptr, docwin_module_string(DW_NO_TREES_ON_DESKTOP), 0, 0, 0, 0);
    }
    return;
  }
  if (!is_docwin(target)) return;
  bool same = target == window;
  // Another window, or the same one with Shift, means copy. The same window without Shift means a
  // change of order.
  if (!same || (shift & EVT_SHIFT)) {
    copy_into(window, target);
    return;
  }
  // Moving is defined for a single entry, so a drop of several within their own window does
  // nothing.
  if (bset_count(&win_selection) != 1 || !safety_confirm_structure(0)) return;
  // Any point in the entry's rectangle counts here, not just the icon's shape, which makes the
  // target easier to hit.
  int t = docwin_index_at(window, tx, ty, 0);
  reorder(window, pressed, t);
}
