// The directory window (window id 1): one folder of a drive or folder icon of the desktop, its
// subfolders and its resource files (".rsc", ".rsx") as icons in a grid or as text lines.
// Subfolders open in the same window and a close goes back up; resource files dragged onto the
// desktop (or opened) become documents there; File, Folder and Disk Information tell what the
// entries hold. Drives are mounted file systems: a drive icon's "C:" stands for "/" and "A:"
// for the home folder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/bitset.h"
#include "support/gem_types.h"
#include "support/path.h"

struct DESK_GROUP;
struct EVT_RECORD;
struct WINDOW_RECORD;

enum { DIRWIN_KIND = 1 };
// View modes.
enum { DIRWIN_TEXT = 0, DIRWIN_ICONS = 1 };
// Attribute bits of an entry, as the listing's text view reads them.
enum : uint32_t { DIRWIN_READ_ONLY = 0x01, DIRWIN_HIDDEN = 0x02, DIRWIN_FOLDER = 0x10, DIRWIN_NORMAL = 0x80 };

// One entry of a listing. Its name is kept whole (drawing cuts it) in the listing's name store.
struct DIRWIN_ENTRY {
  uint32_t attributes;
  uint64_t size;
  uint32_t time;  // the file layer's time value
  int16_t icon;   // object of the desktop icon tree: the folder's or the resource document's
  uint8_t folder;
  uint32_t name;  // offset into the listing's names
};

// What a window shows of its folder.
struct DIRWIN_LISTING {
  int32_t short_names;  // the volume has no long names (8.3 columns in the text view)
  DIRWIN_ENTRY *entries;
  int32_t count;
  char *names;
  size_t names_used, names_size;
  int32_t longest;  // characters of the longest text line
};

// A directory window's own record, hung on its owner data.
struct DIRWIN_STATE {
  char path[PATH_MAX_LEN];  // the shown folder, ending in '/'
  DIRWIN_LISTING listing;
  int32_t failed;  // the last reading could not open the folder
};

// The folder of a drive or folder icon (a separator at its end), into a PATH_MAX_LEN buffer: 1,
// or 0 after the can't-open alert (a drive letter that names nothing here) or the path message.
int dirwin_group_folder(const DESK_GROUP *group, char *folder);

// Opens a directory window on a drive or folder icon (the desktop's open action).
WINDOW_RECORD *dirwin_open_group(DESK_GROUP *group);
// Disk Information for a drive icon (the desktop's info action).
void dirwin_disk_info_group(DESK_GROUP *group);
// Re-reads every open directory window that shows the folder (the save of outputs into it).
void dirwin_refresh_path(const char *folder);

// The record, listing and view of a window; entry n's name; the folder a window shows.
DIRWIN_STATE *dirwin_state(const WINDOW_RECORD *window);
int dirwin_count(const WINDOW_RECORD *window);
int dirwin_view(const WINDOW_RECORD *window);
const DIRWIN_ENTRY *dirwin_entry(const WINDOW_RECORD *window, int n);
const char *dirwin_entry_name(const WINDOW_RECORD *window, int n);

// Reads the folder of path into a listing (freed first): subfolders and resource files, folders
// first, names in order, a pair of "a.rsc" and "a.rsx" shown as one (".rsx" in master mode). 0
// when the folder could not be opened.
int dirwin_list(DIRWIN_LISTING *listing, const char *path);
void dirwin_listing_free(DIRWIN_LISTING *listing);
// The text line of an entry (short_names: the 8.3 columns, which no Linux volume asks for).
void dirwin_format_line(const DIRWIN_LISTING *listing, const DIRWIN_ENTRY *entry, char *line, size_t size);

void dirwin_set_view(WINDOW_RECORD *window, int mode);
// Content size for a work size (the work area for null): 1 when the work area covers it.
int dirwin_layout(WINDOW_RECORD *window, const GRECT *size);
// The rectangle of entry n in work coordinates; empty outside the listing.
GRECT dirwin_entry_rect(WINDOW_RECORD *window, int n);
// The entry under a point of the work area (on an icon's picture or text in the icon view), or -1.
int dirwin_entry_at(WINDOW_RECORD *window, int x, int y);
// What a drag of the selection does when dropped at the screen point x, y, moved by dx, dy.
void dirwin_drop_entries(WINDOW_RECORD *window, int x, int y, int dx, int dy);
// Opens entry n: a folder in the window, a resource file as a document on the desktop.
void dirwin_open_entry(WINDOW_RECORD *window, int n);

// The callback slots.
void dirwin_opened(WINDOW_RECORD *window);
int dirwin_closed(WINDOW_RECORD *window, int flag);
void dirwin_destroy(WINDOW_RECORD *window);
void dirwin_redraw(WINDOW_RECORD *window, const GRECT *clip);
int dirwin_sel_action(WINDOW_RECORD *window, BITSET1024 *set, int action, int count);
void dirwin_help(WINDOW_RECORD *window);
void dirwin_info(WINDOW_RECORD *window);
int dirwin_button(WINDOW_RECORD *window, EVT_RECORD *event);
void dirwin_sel_clear(WINDOW_RECORD *window);
int dirwin_size_adjust(WINDOW_RECORD *window, GRECT *work, int flags);
int dirwin_key(WINDOW_RECORD *window, EVT_RECORD *event, int *quit);
int dirwin_drop_query(WINDOW_RECORD *source, int source_object, WINDOW_RECORD *target, int target_object);
void dirwin_menu_update(WINDOW_RECORD *window);
int dirwin_menu_command(WINDOW_RECORD *window, int item);
