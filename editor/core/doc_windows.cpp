// The documents of the resource icons and the windows tied to them.
#include "editor/core/doc_windows.h"

#include <cstdio>
#include <cstring>

#include "editor/core/editor_msg.h"
#include "editor/core/editor_upcalls.h"
#include "editor/core/entry_editors.h"
#include "editor/core/modules/core_module.h"
#include "editor/core/winpos.h"
#include "gem/objects/alert.h"
#include "gem/window/menu_items.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "resource/doc.h"
#include "resource/rsc_read.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

bool is_open(const WINDOW_RECORD *window) { return window && window->open_count > 0; }

// The kinds whose editors borrow a document window's record.
bool borrows_record(int kind) {
  // The kind alone decides, open or closed. Both the redraw before a retitle and the return of
  // closed records to document windows rest on this one list.
  return kind == WINDOW_KIND_TREE || kind == WINDOW_KIND_MENU || kind == WINDOW_KIND_HELP;
}

}  // namespace

RSC_DOC *resource_icon_doc(const DESK_GROUP *icon) {
  return icon && icon->kind == DESK_DOCUMENT ? static_cast<RSC_DOC *>(icon->payload) : nullptr;
}

DESK_GROUP *desk_icon_at(int kind, int n) {
  DESK_GROUP *group = desk.groups;
  if (!group) return nullptr;
  do {
    // The countdown runs only when the kind matches, since && stops before n-- otherwise. With n =
    // 1, the first match lowers n to 0 and the second one is returned.
    if (group->kind == kind && n-- == 0) return group;
    group = group->next;
  } while (group != desk.groups);
  // The groups form a ring, so coming back to the first one means that too few of this kind exist.
  return nullptr;
}

DESK_GROUP *resource_icon_at(int n) { return desk_icon_at(DESK_DOCUMENT, n); }

int resource_icon_count(void) {
  int n = 0;
  while (resource_icon_at(n)) n++;
  return n;
}

DESK_GROUP *doc_icon(const RSC_DOC *doc) {
  for (int n = 0; DESK_GROUP *icon = resource_icon_at(n); n++)
    if (icon->payload == doc) return icon;
  return nullptr;
}

// Nothing stops at the ring's head here: an n equal to the entry count would give doc->ring
// itself, which is no entry.
RSC_ENTRY *doc_entry_at(RSC_DOC *doc, int n) {
  RSC_ENTRY *e = doc->ring.next;
  while (n-- > 0) e = e->next;
  return e;
}

int host_load_resource(RSC_DOC *doc, const char *path) {
  mouse_shape(3);
  int result = rsc_load(doc, path, DOC_LOAD_OPTIONS);
  // The result is kept until the shape is put back, so a failed load ends the busy form too.
  mouse_shape(-3);
  return result;
}

int doc_ensure_loaded(RSC_DOC *doc) {
  if (!doc) return 0;
  // A loaded document returns before its path is looked at, so callers may ask before each use
  // without loading twice.
  if (doc->loaded) return 1;
  if (!doc->path[0]) return 0;
  char path[PATH_MAX_LEN];
  int cut = 0;
  path_copy(path, doc->path, &cut);
  if (cut) {
    gui_path_too_long(doc->path);
    return 0;
  }
  return host_load_resource(doc, path);
}

void win_retitle(WINDOW_RECORD *window) {
  if (!window) return;
  if (window->id == WINDOW_KIND_DOCUMENT) {
    editor_upcalls.docwin_set_title(window);
    return;
  }
  entry_editor_retitle(window->id)(window);
}

void win_redraw_retitle(WINDOW_RECORD *window) {
  if (!window) return;
  if (borrows_record(window->id) && is_open(window)) win_redraw_work(window);
  win_retitle(window);
}

void doc_refresh_windows(int, RSC_DOC *doc, WINDOW_RECORD *except, int keep) {
  if (!doc) return;
  for (WINDOW_RECORD *window = win_list; window; window = window->next) {
    // A window belongs to the document through its icon's payload; windows without an icon are
    // passed over.
    if (window == except || !is_open(window) || !window->owner_icon || window->owner_icon->payload != doc) continue;
    if (window->id != WINDOW_KIND_DOCUMENT) {
      win_retitle(window);
      continue;
    }
    if (keep) {
      // Saved before the callbacks run, because they make the list anew; doc_h is read only after
      // them.
      int32_t old_y = window->scroll_y;
      if (window->callbacks.wc_destroy) window->callbacks.wc_destroy(window);
      if (window->callbacks.wc_opened) window->callbacks.wc_opened(window);
      GRECT work = window->ws->draw_rect;
      // Only whole rows count as visible, and a zero cell height must not reach the division. With
      // height 100 and rows of 16, visible is 96; for doc_h 200 and old_y 150, 200 < 246 gives y =
      // 104. For doc_h 50, y would be -46 and becomes 0.
      int32_t visible = window->cell_h > 0 ? work.g_h / window->cell_h * window->cell_h : work.g_h;
      int32_t y = window->doc_h < visible + old_y ? window->doc_h - visible : old_y;
      window->scroll_y = y < 0 ? 0 : y;
    }
    win_redraw_work(window);
    editor_upcalls.docwin_set_title(window);
    win_update_scrollbars(window, 3, 3);
  }
}

void doc_relayout_windows(RSC_DOC *doc) {
  if (!doc) return;
  int changed = 0;
  for (WINDOW_RECORD *window = win_list; window; window = window->next) {
    if (!is_open(window) || !window->owner_icon || window->owner_icon->payload != doc) continue;
    // The |= calls relayout for every such window, even after one reported a change; a
    // short-circuiting || would skip the rest.
    if (RSC_ENTRY *entry = win_owner_entry(window)) changed |= entry_editor(entry->kind)->relayout(window);
  }
  if (changed) doc_set_modified(doc, 1);
}

void win_records_recycle(void) {
  for (WINDOW_RECORD *window = win_list; window; window = window->next)
    if (!is_open(window) && borrows_record(window->id)) window->id = WINDOW_KIND_DOCUMENT;
}

void window_menu_docs(void) {
  int16_t box = 0, first = 0;
  OBJECT *tree = editor_upcalls.window_menu(&box, &first);
  if (!tree || !win_find_desktop()) return;
  // Both ends count: with first 20 and tail 28 there are 28 - 19 = 9 slots. Documents beyond them
  // are not listed.
  int slots = tree[box].ob_tail - (first - 1);
  char *untitled = lang_pick_dup(core_module_string(CORE_UNTITLED), ui_language());
  for (int n = 0; n < slots; n++) {
    int item = first + n;
    char *own = menu_object_text_ptr(tree, item);
    if (!own) continue;
    size_t length = std::strlen(own);
    if (length < 4) continue;
    char text[64];
    std::snprintf(text, sizeof text, "%s", own);
    // The shortcut mark ("^1" to "^9") ends the text but for the blank the menu keeps after it.
    length = std::strlen(text);
    while (length > 2 && text[length - 1] == ' ') length--;
    // Blanks all but the two characters of the mark, so a shorter name leaves nothing of the
    // longer one before it.
    std::memset(text, ' ', length - 2);
    RSC_DOC *doc = resource_icon_doc(resource_icon_at(n));
    char shown[64];
    const char *name = doc        ? str_from_utf8(shown, sizeof shown, rsc_base_name(doc->title))
                       : untitled ? untitled
                                  : "untitled";
    // Two leading blanks and the mark take four places: a trimmed length of 16 leaves 12 for the
    // name, and a longer one is cut there.
    size_t room = length - 4, n_name = std::strlen(name);
    std::memcpy(text + 2, name, n_name < room ? n_name : room);
    menu_set_text(nullptr, tree, item, text);
    // An item without a document stays visible but cannot be chosen.
    menu_ienable(nullptr, tree, item, doc != nullptr);
  }
  mem_free(untitled);
}
