// The help-text window (window kind 17): the items of one BubbleGEM help set (an entry of kind 8
// or 9) as numbered text lines, where items are selected, added, edited, deleted and dragged away.
// Like the tree editor it takes over the window record it is opened from, and an ordinary close
// gives the record back to the document window. (The edit dialog is editor/core's, since the
// alert editor and the property dialogs edit their help texts with it too.)
#pragma once

#include <cstdint>

#include "support/bitset.h"
#include "support/gem_types.h"

struct EVT_RECORD;
struct HELP_LIST;
struct HELP_ITEM;
struct RSC_DOC;
struct RSC_ENTRY;
struct WINDOW_RECORD;

// View modes: the text lines, and the icon view of the other windows, which this one leaves
// empty.
enum { HELPWIN_TEXT = 0, HELPWIN_ICONS = 1 };
// The text view's content is this many character cells wide.
enum { HELPWIN_COLUMNS = 257 };

// Opens (or tops) the window of a help-set entry; window is taken over when it is a document,
// tree, menu or help-text window. The window, or null.
WINDOW_RECORD *helpwin_open(WINDOW_RECORD *window, RSC_ENTRY *entry);
// Edits item n of the entry's set in the edit dialog (editable: the index too); window, when
// given, is the entry's window, whose lines follow the change. 1 unless the dialog ended with
// Cancel or did not run (0 too when the item's own window was topped instead).
int helpwin_edit_item(WINDOW_RECORD *window, RSC_ENTRY *entry, HELP_ITEM *item, int editable);
// Deletes item n (from 0) of a list of the document.
void helpwin_delete_item(HELP_LIST *list, RSC_DOC *doc, int n);
// Deletes every selected item after the structure check.
void helpwin_delete_selected(WINDOW_RECORD *window);
void helpwin_set_view(WINDOW_RECORD *window, int mode);
// The title: the entry's name.
void helpwin_set_title(WINDOW_RECORD *window);
// Registers the window as the editor of the two help-set kinds in the entry-editor table.
void helpwin_install(void);

// The entry a window shows, its item count and view; the line of item n ("  %3d %s").
RSC_ENTRY *helpwin_entry(const WINDOW_RECORD *window);
int helpwin_count(const WINDOW_RECORD *window);
int helpwin_view(const WINDOW_RECORD *window);
void helpwin_item_line(const HELP_ITEM *item, char *line, int size);
// The rectangle of item n in work coordinates (empty in the icon view and outside the list), and
// the item under a point of the work area, or -1.
GRECT helpwin_item_rect(WINDOW_RECORD *window, int n);
int helpwin_item_at(WINDOW_RECORD *window, int x, int y);
// What a drag of the selection does when dropped at the screen point x, y.
void helpwin_drop_items(WINDOW_RECORD *window, int x, int y);

// The callback slots.
void helpwin_opened(WINDOW_RECORD *window);
int helpwin_closed(WINDOW_RECORD *window, int flag);
void helpwin_destroy(WINDOW_RECORD *window);
void helpwin_redraw(WINDOW_RECORD *window, const GRECT *clip);
int helpwin_size_adjust(WINDOW_RECORD *window, GRECT *rect, int flags);
int helpwin_drop(WINDOW_RECORD *source, int source_object, WINDOW_RECORD *target, int target_object);
int helpwin_button(WINDOW_RECORD *window, EVT_RECORD *event);
void helpwin_sel_clear(WINDOW_RECORD *window);
int helpwin_key(WINDOW_RECORD *window, EVT_RECORD *event, int *quit);
void helpwin_help(WINDOW_RECORD *window);
