// The editor's desktop icons: what each kind of icon group shows and owns (a folder or program
// path, a resource document, a picture), creating, removing, opening and dropping icons, the
// default desktop, and the stack of free places where resource icons were removed.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "editor/core/picture_record.h"
#include "gem/desktop/desk.h"
#include "support/bitset.h"
#include "support/gem_types.h"
#include "support/path.h"

struct RSC_DOC;
struct RSC_ENTRY;

// The file of a picture icon; null for an icon of another kind.
const char *desk_picture_path(const DESK_GROUP *icon);
// A new picture icon of the file at path at a free place of the desktop, drawn; null when no
// place is free or it could not be made.
DESK_GROUP *desk_add_picture_icon(const char *path);

// The resource icons: their count and, while exactly one exists, that one.
struct DESK_DOCUMENTS {
  int16_t count;
  DESK_GROUP *single;
};
extern DESK_DOCUMENTS desk_documents;

// The objects of the icon tree (desk.icon_tree) that folder, program, resource and picture icons
// take their pictures from: the desktop module's until the editor installs its own tree.
struct DESK_ICON_INDEXES {
  int16_t folder, program, resource, picture;
};
extern DESK_ICON_INDEXES desk_icon_indexes;

// The hooks installed with desk_set_hooks.
int desk_icon_create_hook(int object, DESK_GROUP *group, int kind, va_list *args);
int desk_icon_destroy_hook(DESK_GROUP *group, int skip);
int desk_group_action(DESK_GROUP *group, BITSET1024 *set, int action, int count);
int desk_icon_drop_hook(DESK_GROUP *target, DESK_GROUP *dropped);
int desk_drop_on_window_hook(WINDOW_RECORD *window, DESK_GROUP *dropped, int x, int y, int mouse_x, int mouse_y,
                             int corner_x, int corner_y);
// Installs the five hooks.
void desk_icons_install(void);

// Adds the trash can and the drives A: and C: that are missing; 1, or 0 when one could not
// be placed or added.
int desk_default_icons(void);
// Adds an icon of a kind (1 trash can, 4 drive) at a free place of the template's size.
DESK_GROUP *desk_add_default_icon(int kind, int icon_object, const char *text, const char *path);

// The place for a new resource icon: the top free position, else a place the desktop finds.
int desk_new_icon_place(int16_t *x, int16_t *y);
// The free-position stack (20 places; a push onto a full stack is dropped).
enum { DESK_POS_MAX = 20 };
void desk_pos_push(const GRECT *rect);
int desk_pos_peek(GRECT *rect, int find);
void desk_pos_pop(void);
// The stacked places, the oldest first, and emptying the stack (the settings writer).
int desk_pos_count(void);
const GRECT *desk_pos_at(int n);
void desk_pos_clear(void);

// Removes every icon of kinds 1, 2, 4, 5 and 6 (Load config, New Desktop).
void desk_remove_fixed_icons(void);
// The resource icon that owns a document, or null.
DESK_GROUP *desk_document_group(const RSC_DOC *doc);
// Called before a document or an entry goes away (parked objects keep no owner then).
void parked_objects_forget(RSC_DOC *document, RSC_ENTRY *entry);

// The program commands of the Options menu.
void cmd_load_program(void);
void cmd_execute_program(void);
