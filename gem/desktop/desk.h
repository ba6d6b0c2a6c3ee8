// The desktop: the window record with id 100 whose work area shows one object tree (a
// background box over the screen, the function-key bar and the icons of documents, entries,
// folders, drives, programs, pictures, the trash can and the printer). The desktop owns that
// tree and the ring of icon groups, keeps the program-wide selection while it is its own,
// handles clicks, rubber bands and keys on its icons and function keys, and hands everything
// that means something to the editor to the hooks the editor installs.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "gem/window/win_record.h"
#include "support/bitset.h"
#include "support/gem_types.h"

// The kinds of icons: the desktop's own (1, 2, 4) and the editor's, which its hooks make.
enum DESK_ICON_KIND : int16_t {
  DESK_TRASH = 1,
  DESK_PRINTER = 2,
  DESK_DRIVE = 4,
  DESK_FOLDER = 5,
  DESK_PROGRAM = 6,
  DESK_DOCUMENT = 100,
  DESK_PARKED = 101,  // an object parked on the desktop
  DESK_ENTRY = 102,
  DESK_PICTURE = 103,
};

// The icon data of one desktop icon; the icon object's ob_spec points at its ICONBLK, whose
// text points at the block's own buffer.
struct DESK_ICON_BLOCK {
  DESK_ICON_BLOCK *next;
  DESK_ICON_BLOCK *prev;
  char text[14];  // at most 13 characters
  ICONBLK icon;
};

// One icon group: the objects first to end - 1 of the desktop tree.
struct DESK_GROUP {
  int16_t kind;
  int16_t first;
  int16_t end;
  DESK_ICON_BLOCK *block;
  void *payload;  // owned: the drive path, or what the editor's hooks hang on the group
  DESK_GROUP *next;
  DESK_GROUP *prev;
};

// The hooks of the editor.
typedef int (*DESK_CREATE_HOOK)(int object, DESK_GROUP *group, int kind, va_list *args);
typedef int (*DESK_DESTROY_HOOK)(DESK_GROUP *group, int force);
typedef int (*DESK_SELECT_HOOK)(DESK_GROUP *group, BITSET1024 *selection, int action, int count);
typedef int (*DESK_ICON_DROP_HOOK)(DESK_GROUP *target, DESK_GROUP *dragged);
// The six positions: the corner in the target's coordinates, the mouse on the screen, and the
// corner as the mouse moved it.
typedef int (*DESK_WINDOW_DROP_HOOK)(WINDOW_RECORD *target, DESK_GROUP *dragged, int x, int y, int mouse_x, int mouse_y,
                                     int corner_x, int corner_y);
typedef void (*DESK_INIT_HOOK)(WINDOW_RECORD *desktop);
typedef void (*DESK_END_HOOK)(void);
typedef int (*DESK_KEY_HOOK)(int *handled, int key, int shift);
typedef void (*DESK_FKEY_HOOK)(int code);

// The program-wide desktop state. The editor's init hook may replace the template and icon
// trees and the icon indexes of the built-in kinds; the settings write the fill.
struct DESK_STATE {
  OBJECT *tree;
  int16_t capacity;  // objects allocated
  int16_t count;     // objects in use
  OBJECT *template_tree;
  OBJECT *icon_tree;
  int16_t trash_icon;  // icon-tree index of each built-in kind
  int16_t printer_icon;
  int16_t drive_icon;
  int16_t fill_pattern;
  int16_t fill_colour;
  DESK_GROUP *groups;  // the ring's head, or null
  DESK_ICON_BLOCK *blocks;
  int16_t fkeys_on;
  int16_t fkey_codes[10];  // F1 to F10; 0 or less: no command
  DESK_CREATE_HOOK create_hook;
  DESK_DESTROY_HOOK destroy_hook;
  DESK_SELECT_HOOK select_hook;
  DESK_ICON_DROP_HOOK icon_drop_hook;
  DESK_WINDOW_DROP_HOOK window_drop_hook;
  DESK_INIT_HOOK init_hook;
  DESK_END_HOOK end_hook;
  DESK_KEY_HOOK key_hook;
  DESK_FKEY_HOOK fkey_hook;
};

extern DESK_STATE desk;

// The object numbers the selection set can hold; the last icon may have number 1023.
enum { DESK_MAX_OBJECT = 1023 };
// Key box k (0 for F1) of the function-key bar, its label and its command text.
inline int desk_fkey_box(int k) { return 2 + 3 * k; }

// Window and set-up.
int desk_create(void);
void desk_destroy(void);
void win_top_desktop(void);
// Puts the desktop at the state of a program that has not started one (no icons, no tool-bar
// definitions) and fills the desktop's and the bars' slots of the window system's upcall table.
void desktop_install(void);
// Back to the state of a program that has not started a desktop (the tests, between tests).
void desk_reset(void);
// Writes desk.fill_pattern and desk.fill_colour into the background box (object 0), so that a
// program that changes the fill sees it at the next drawing.
void desk_apply_fill(void);
// The object drawn centred in the desktop's work area while the desktop is iconified: a copy
// of object, or none for null. Nothing happens while there is no desktop record.
void desk_set_params(const OBJECT *object);

void desk_set_hooks(DESK_CREATE_HOOK create, DESK_DESTROY_HOOK destroy, DESK_SELECT_HOOK select,
                    DESK_ICON_DROP_HOOK icon_drop, DESK_WINDOW_DROP_HOOK window_drop);
// Stores the function-key hook, turns the bar on when it is set, and returns the code table.
int16_t *desk_set_background_hook(DESK_FKEY_HOOK hook);
// Stores the key hook (null keeps the one set); returns the previous one.
DESK_KEY_HOOK desk_set_drop_hook(DESK_KEY_HOOK hook);
// Stores both; returns the previous init hook.
DESK_INIT_HOOK desk_set_close_hooks(DESK_INIT_HOOK init, DESK_END_HOOK end);

// Icons.
// Adds an icon at x, y (tree coordinates): kinds 1 and 2 take a multi-language label, kind 4
// the label and the drive path, other kinds what the create hook expects. The group or null.
DESK_GROUP *desk_add_icon(int redraw, int kind, int x, int y, ...);
// The number of objects removed (or the destroy hook's result); 0 when refused.
int desk_remove_icon(DESK_GROUP *group, int force, int redraw);
DESK_GROUP *desk_find_group(int object);
DESK_ICON_BLOCK *desk_new_group(int icon_index);
void desk_group_unlink(DESK_ICON_BLOCK *block);
int desk_renumber(int object);
GRECT *desk_icon_rect(int object, GRECT *rect);
int desk_hit_icon(int x, int y, const ICONBLK *icon, const GRECT *object_rect);

// Selection and drawing.
void desk_select_icon(int object, int add, int depth);
void desk_deselect_icon(int object, int remove, int depth);
void desk_toggle_groups(BITSET1024 *set);
// Flips the drawn state of every object of a set (the desktop's drawing function).
void desk_toggle_drawn(WINDOW_RECORD *window, BITSET1024 *set);
typedef void (*DESK_COLLECT_FN)(WINDOW_RECORD *window, const GRECT *band, BITSET1024 *set);
typedef void (*DESK_DRAW_FN)(WINDOW_RECORD *window, BITSET1024 *set);
void desk_rubber_band(WINDOW_RECORD *window, EVT_RECORD *event, DESK_COLLECT_FN collect, DESK_DRAW_FN draw);
void desk_band_collect(WINDOW_RECORD *window, const GRECT *band, BITSET1024 *set);
void desk_redraw(void);
GRECT *desk_redraw_icon(int object, GRECT *rect);
void desk_redraw_rect(int x, int y, int w, int h);
void desk_set_icon_pos(int code, int show);
// Presses key box b of the function-key bar; 1 when it ran.
int desk_press_fkey(int box);
void win_help(void);

// Placement and dragging of icons.
int desk_drag_icons(GRECT *rect);
int desk_icon_drop(int icon_index, int16_t *x, int16_t *y);
void desk_drag_selection(WINDOW_RECORD *desktop, EVT_RECORD *event);
int desk_drop_one(int object, WINDOW_RECORD *target, int16_t *target_object, int x, int y, int mouse_x, int mouse_y,
                  int corner_x, int corner_y);
// Lets a one-object tree follow the mouse until a button is pressed; 1 with its place in the
// desktop's tree coordinates in ob_x and ob_y, 0 when cancelled with the right button.
int desk_drag_popup(OBJECT *object);
