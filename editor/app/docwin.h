// The document window (window kind 2): the entries of one resource document as a grid of icons
// or as text lines, with the menus "Index" and "New" and the palette of new entries; where
// entries are selected, opened, renamed, created, deleted, reordered by dragging and copied into
// other documents. (What ties every window to its document is editor/core's doc_windows.)
#pragma once

#include <cstddef>
#include <cstdint>

#include "resource/doc.h"
#include "support/bitset.h"
#include "support/gem_types.h"

struct DESK_GROUP;
struct EVT_RECORD;
struct WINDOW_RECORD;

enum { DOCWIN_KIND = 2 };
// View modes.
enum { DOCWIN_TEXT = 0, DOCWIN_ICONS = 1 };
// The text view's content is this many character cells wide whatever the entries hold.
enum { DOCWIN_TEXT_COLUMNS = 306, DOCWIN_LINE_MAX = 565 };

// Opening and building.
WINDOW_RECORD *docwin_open(DESK_GROUP *icon);
void docwin_install_callbacks(WINDOW_RECORD *window);
void docwin_rebuild(WINDOW_RECORD *window);
void docwin_set_title(WINDOW_RECORD *window);
void docwin_set_view(WINDOW_RECORD *window, int mode);
void docwin_delete_selected(WINDOW_RECORD *window);

// The document a window shows (through its icon), its entry list and the list's length.
RSC_DOC *docwin_doc(const WINDOW_RECORD *window);
RSC_ENTRY **docwin_entries(const WINDOW_RECORD *window);
int docwin_count(const WINDOW_RECORD *window);
int docwin_view(const WINDOW_RECORD *window);
// The line of list entry n as the text view shows it (in the interface language); "" for no
// such entry.
void docwin_text_line(WINDOW_RECORD *window, int n, char *line, size_t size);

// Content size for a work size (the work area for null): 1 when the work area is at least as
// wide and high as the given size.
int docwin_layout(WINDOW_RECORD *window, const GRECT *size);
// The cell of list index n in work coordinates; an empty rectangle outside the list.
GRECT docwin_cell_rect(WINDOW_RECORD *window, int n);
// The list index under a point of the work area, or -1; with hit_icon the point must also hit
// the icon's picture or text in the icon view.
int docwin_index_at(WINDOW_RECORD *window, int x, int y, int hit_icon);
// What a drag of the selection, pressed on list index `pressed`, does when dropped at the
// screen point x, y with the given shift state (the drag's second half).
void docwin_drop_entries(WINDOW_RECORD *window, int pressed, int x, int y, int shift);

// Editors of entries.
// Opens an entry's editor through the entry-editor table, or tops the one open on it; a menu
// entry whose tree is no menu gets a balloon and null.
WINDOW_RECORD *docwin_open_entry(WINDOW_RECORD *window, RSC_ENTRY *entry);

// A document renamed: its icon's label, its document windows' titles and the Window menu.
void doc_renamed(RSC_DOC *doc);

struct MENU_COMMAND;

// The command table of the window's menus "Index" and "New", which the menu update and the
// command slot read.
const MENU_COMMAND *docwin_menu_commands(int *count);

// The callback slots.
int docwin_tools(WINDOW_RECORD *window);
void docwin_opened(WINDOW_RECORD *window);
void docwin_destroy(WINDOW_RECORD *window);
void docwin_redraw(WINDOW_RECORD *window, const GRECT *clip);
void docwin_menu_update(WINDOW_RECORD *window);
int docwin_menu_command(WINDOW_RECORD *window, int item);
int docwin_size_adjust(WINDOW_RECORD *window, GRECT *work, int flags);
int docwin_sel_action(WINDOW_RECORD *window, BITSET1024 *set, int action, int count);
int docwin_drop(WINDOW_RECORD *source, int source_object, WINDOW_RECORD *target, int target_object);
int docwin_button(WINDOW_RECORD *window, EVT_RECORD *event);
void docwin_sel_clear(WINDOW_RECORD *window);
int docwin_key(WINDOW_RECORD *window, EVT_RECORD *event, int *quit);
void docwin_info(WINDOW_RECORD *window);
void docwin_help(WINDOW_RECORD *window);
