// Stand-ins for the modules of the settings, the desktop icons and the document window, so that
// the program starts, opens, saves and quits before they are in. Each does the least its
// module promises: a resource icon owns its document, a document window shows the document's
// title and its entries' names, the settings keep their defaults.
#include "editor/app/app_pending.h"

#include <cstdio>
#include <cstring>

#include "editor/app/main_menu.h"
#include "gem/objects/alert.h"
#include "gem/window/ui_alert.h"
#include "editor/app/doc_io.h"
#include "gem/objects/modules/message_module.h"
#include "gem/window/modules/desk_module.h"
#include "gem/window/vdi_text.h"
#include "gem/window/win_close.h"
#include "gem/window/win_open.h"
#include "gem/window/win_title.h"
#include "resource/doc.h"
#include "resource/rsc_read.h"
#include "support/mem.h"

// Keeps a minimal desktop and document window working on top of the window library. The create
// hook makes a document and hangs it on the icon's group as payload; a window stores that group as
// owner_icon, and redraws, titles and refreshes reach the document through it. The payload must
// therefore stay valid while a window can still use it, which sets the order in the destroy hook.
// Changes of name or entry count reach open windows by a walk over win_list. The remaining
// functions give fixed answers, do nothing or report that the command is not implemented.
APP_OPTIONS app_options = {1, 0, 8, 16, 1, 1, 1};

// Reports success and leaves the records untouched; app_settings_hook creates the desktop only
// after a nonzero answer.
int settings_load_startup(int, WIN_LAYOUT_REC *, int) { return 1; }
int settings_save(int, WIN_LAYOUT_REC *, int) { return 1; }
void cmd_load_config(void) { app_not_implemented(); }
void cmd_new_desktop(void) { app_not_implemented(); }
int app_ask_swapped_setting(void) { return app_options.askswapped; }

namespace {

void set_icon_text(DESK_GROUP *group, const char *name) {
  if (!group->block) return;
  // strncpy writes no terminator when the name fills the space, so the last byte is set to zero by
  // hand. A longer name is cut, and a null one empties the text.
  std::strncpy(group->block->text, name ? name : "", sizeof group->block->text - 1);
  group->block->text[sizeof group->block->text - 1] = 0;
}

}  // namespace

// Returns the object type for the new icon, or 0 for another kind or a failed allocation. The
// group is filled only after both the document and the block exist, so a failure leaves it
// unchanged.
int desk_icon_create_hook(int object, DESK_GROUP *group, int kind, va_list *args) {
  if (kind != DESK_DOCUMENT) return 0;
  // The caller must pass the name first and the path second, while doc_new takes them the other
  // way round.
  const char *name = va_arg(*args, const char *);
  const char *path = va_arg(*args, const char *);
  RSC_DOC *doc = doc_new(path, name);
  if (!doc) return 0;
  // A document without a file keeps an empty path (the library makes one of the extension).
  if (!path) doc->path[0] = 0;
  DESK_ICON_BLOCK *block = desk_new_group(DESK_ICON_RESOURCE);
  if (!block) {
    doc_free(doc, 1);
    return 0;
  }
  group->block = block;
  group->payload = doc;
  set_icon_text(group, rsc_base_name(doc->title));
  OBJECT *made = &desk.tree[object];
  // The object points into the block instead of holding a copy, so the block must live as long as
  // the icon is drawn.
  made->ob_spec.iconblk = &block->icon;
  made->ob_width = desk.icon_tree[DESK_ICON_RESOURCE].ob_width;
  made->ob_height = desk.icon_tree[DESK_ICON_RESOURCE].ob_height;
  window_menu_docs();
  return G_ICON;
}

int desk_icon_destroy_hook(DESK_GROUP *group, int) {
  if (group->kind != DESK_DOCUMENT) return 1;
  // Comes before doc_free because window callbacks still read the document through the group's
  // payload.
  win_close_tree(group);
  doc_free(static_cast<RSC_DOC *>(group->payload), 1);
  group->payload = nullptr;
  if (group->block) desk_group_unlink(group->block);
  group->block = nullptr;
  int result = desk_renumber(group->first);
  group->kind = 0;
  window_menu_docs();
  return result;
}

// Only action 0 on a document does something: it shows the window and returns 1 if there is one.
// Other cases return 0.
int desk_group_action(DESK_GROUP *group, BITSET1024 *, int action, int) {
  if (group->kind == DESK_DOCUMENT && action == 0) return docwin_show(group, 1) != nullptr;
  return 0;
}

int desk_icon_drop_hook(DESK_GROUP *, DESK_GROUP *) { return 0; }
int desk_drop_on_window_hook(WINDOW_RECORD *, DESK_GROUP *, int, int, int, int, int, int) { return 0; }

// Places icons in rows of ten by the number of documents already there: with 12 of them, x is 16 +
// 2 * 88 = 192 and y is 16 + 1 * 64 = 80.
int desk_new_icon_place(int16_t *x, int16_t *y) {
  int n = 0;
  // The groups form a ring, so the walk ends on coming back to its start; the test in front covers
  // an empty desktop.
  if (DESK_GROUP *group = desk.groups) do {
      if (group->kind == DESK_DOCUMENT) n++;
      group = group->next;
    } while (group != desk.groups);
  *x = static_cast<int16_t>(16 + (n % 10) * 88);
  *y = static_cast<int16_t>(16 + (n / 10) * 64);
  return 1;
}
void desk_pos_pop(void) {}
void parked_objects_forget(RSC_DOC *, RSC_ENTRY *) {}
int doc_type_icon(int) { return 0; }
void cmd_load_program(void) { app_not_implemented(); }
void cmd_execute_program(void) { app_not_implemented(); }

namespace {

enum { DOC_WINDOW_KIND = 2 };

// Null without an owner icon or after its payload was cleared. The cast relies on the icon being a
// document, which docwin_open checks before it sets owner_icon.
RSC_DOC *window_doc(WINDOW_RECORD *record) {
  return record->owner_icon ? static_cast<RSC_DOC *>(record->owner_icon->payload) : nullptr;
}

void docwin_redraw(WINDOW_RECORD *record, const GRECT *clip) {
  RSC_DOC *doc = window_doc(record);
  if (!doc) return;
  WORKSTATION *ws = record->ws;
  vdi_set_text_style(ws, 1, vdi_std_font_height(), 1, 0);
  int line_h = record->cell_h;
  int first = (clip->g_y + record->scroll_y) / line_h - 1, last = (clip->g_y + clip->g_h + record->scroll_y) / line_h + 1;
  int n = 0;
  // The ring's head inside the document is no entry; reaching it ends the list, at once when there
  // are no entries.
  for (RSC_ENTRY *entry = doc->ring.next; entry != &doc->ring; entry = entry->next, n++) {
    if (n < first || n > last) continue;
    vdi_gtext(ws, 8 - record->scroll_x, n * line_h - record->scroll_y, entry->name);
  }
}

}  // namespace

// The title of a document window: "*" while modified, then the path, or the title without one.
void docwin_set_title(WINDOW_RECORD *record) {
  RSC_DOC *doc = window_doc(record);
  if (!doc) return;
  char title[DOC_PATH_SIZE + 4];
  std::snprintf(title, sizeof title, "%s%s", doc->modified || doc->names_modified ? "* " : "",
                doc->path[0] ? doc->path : doc->title);
  win_set_title(record, title);
}

WINDOW_RECORD *docwin_open(DESK_GROUP *icon) {
  if (!icon || icon->kind != DESK_DOCUMENT) return nullptr;
  WINDOW_RECORD *record =
      win_create(WC_NAME | WC_CLOSER | WC_FULLER | WC_MOVER | WC_SIZER | WC_VSCROLL | WC_HSCROLL, DOC_WINDOW_KIND);
  if (!record) return nullptr;
  // Must be set before window_doc and docwin_set_title, which find the document through it.
  record->owner_icon = icon;
  RSC_DOC *doc = window_doc(record);
  record->callbacks.wc_redraw = docwin_redraw;
  record->callbacks.wc_menu_command = main_menu_command;
  record->callbacks.wc_menu_update = main_menu_update;
  record->doc_w = 640;
  record->doc_h = (doc->entry_count + 1) * record->cell_h;
  // A record that already has a width keeps its place and size; this is only the fallback.
  if (record->requested.g_w == 0) record->requested = {40, 40, 480, 320};
  docwin_set_title(record);
  if (!win_open(record)) return nullptr;
  return record;
}

void doc_renamed(RSC_DOC *doc) {
  for (WINDOW_RECORD *record = win_list; record; record = record->next)
    if (record->open_count > 0 && record->id == DOC_WINDOW_KIND && window_doc(record) == doc) docwin_set_title(record);
  window_menu_docs();
}

void doc_refresh_windows(int, RSC_DOC *doc, WINDOW_RECORD *except, int) {
  for (WINDOW_RECORD *record = win_list; record; record = record->next) {
    if (record == except || record->open_count <= 0 || window_doc(record) != doc) continue;
    // Same formula as in docwin_open, one line more than the entries: 5 entries of 16 pixels give
    // 96. It is renewed before the layout runs.
    record->doc_h = (doc->entry_count + 1) * record->cell_h;
    win_work_layout(record);
    docwin_set_title(record);
  }
}

void win_records_recycle(void) {}
void docwin_err_missing_name(DLG_STATE *, int) { ui_alert_text(MSG_FIELD_MANDATORY); }
int name_validate_hook(void *, int, int *) { return 1; }
void namerule_dialog(DESK_GROUP *, int) { app_not_implemented(); }
// Must be nonzero, since app_main enters the event loop only then.
int doc_palette_init(void) { return 1; }
void doc_palette_exit(void) {}
int companion_rsc_free(void) { return 0; }
// The comma shows the notice first and then gives 0, as no window was opened.
int partsbox_trees_open(void) { return app_not_implemented(), 0; }
int partsbox_menu_open(void) { return app_not_implemented(), 0; }
int partsbox_dialog_open(void) { return app_not_implemented(), 0; }

void app_doc_renamed(RSC_DOC *doc) { doc_renamed(doc); }
