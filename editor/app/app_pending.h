// What the application start and the File commands call of the modules that come with the
// settings, the desktop icons and the document window: the declarations these modules will
// give, and small stand-ins (app_pending.cpp) so that the program runs before they are in.
// Each stand-in goes, with its declaration here, when its module comes.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "gem/window/desk.h"
#include "gem/window/win_record.h"
#include "support/bitset.h"

struct DLG_STATE;
struct RSC_DOC;
struct RSC_ENTRY;

// The settings file.
int settings_load_startup(int restore, WIN_LAYOUT_REC *records, int count);
int settings_save(int ask, WIN_LAYOUT_REC *records, int count);
void cmd_load_config(void);
void cmd_new_desktop(void);
// Option values the File commands and the menu read (keywords "autosave", "askswapped",
// "snapx", "snapy", "autosize", "editobjs", "statline").
struct APP_OPTIONS {
  int32_t autosave;
  int32_t askswapped;
  int16_t snapx, snapy;
  int32_t autosize;
  int32_t editobjs;
  int32_t statline;
};
extern APP_OPTIONS app_options;
int app_ask_swapped_setting(void);

// The desktop icons of the editor.
int desk_icon_create_hook(int object, DESK_GROUP *group, int kind, va_list *args);
int desk_icon_destroy_hook(DESK_GROUP *group, int skip);
int desk_group_action(DESK_GROUP *group, BITSET1024 *set, int action, int count);
int desk_icon_drop_hook(DESK_GROUP *target, DESK_GROUP *dropped);
int desk_drop_on_window_hook(WINDOW_RECORD *window, DESK_GROUP *dropped, int x, int y, int mouse_x, int mouse_y,
                             int corner_x, int corner_y);
int desk_new_icon_place(int16_t *x, int16_t *y);
void desk_pos_pop(void);
void parked_objects_forget(RSC_DOC *doc, RSC_ENTRY *entry);
int doc_type_icon(int kind);
void cmd_load_program(void);
void cmd_execute_program(void);

// The document window.
WINDOW_RECORD *docwin_open(DESK_GROUP *icon);
void doc_renamed(RSC_DOC *doc);
void doc_refresh_windows(int ignored, RSC_DOC *doc, WINDOW_RECORD *except, int keep);
void win_records_recycle(void);
void docwin_err_missing_name(DLG_STATE *state, int object);
int name_validate_hook(void *state, int valid_char, int *c);
void namerule_dialog(DESK_GROUP *icon, int defaults);
int doc_palette_init(void);
void doc_palette_exit(void);
int companion_rsc_free(void);
int partsbox_trees_open(void);
int partsbox_menu_open(void);
int partsbox_dialog_open(void);

// The host function that renews what shows a document's name (called by the library).
void app_doc_renamed(RSC_DOC *doc);
