// The editors' upcalls: what editor/core must call in the application built on it. The
// document window takes back a window record an entry editor borrowed, gives a document window
// its title, opens on a document and opens entries the way it does; the entry dialog "Name and
// Type" edits the properties of trees and BubbleGEM sets; the main menu lists the documents.
// Every slot holds an inert default (nothing done, 0 or null returned) until the application
// installs its own at start, so no caller checks for null.
#pragma once

#include <cstdint>

#include "support/gem_types.h"

struct DESK_GROUP;
struct RSC_ENTRY;
struct WINDOW_RECORD;

struct EDITOR_UPCALLS {
  // The hand-back: an entry editor that borrowed a document window's record gives it back, and
  // the document window makes it its own again.
  void (*docwin_rebuild)(WINDOW_RECORD *window);
  // A document window's title from its document.
  void (*docwin_set_title)(WINDOW_RECORD *window);
  // Opens an entry's editor from a window as the document window does (a window already open
  // on the entry is topped): the window opened or topped, the given one when none, null when
  // the entry cannot be edited.
  WINDOW_RECORD *(*docwin_open_entry)(WINDOW_RECORD *window, RSC_ENTRY *entry);
  // A new document window on the document of a resource icon, opened: null when it could not
  // be made or opened.
  WINDOW_RECORD *(*docwin_open)(DESK_GROUP *icon);
  // The entry dialog on an entry of the document of window: what the dialog gives (0 when it
  // did not run).
  int (*entry_dialog)(WINDOW_RECORD *window, RSC_ENTRY *entry);
  // The main menu, whose Window menu lists the documents: the tree (null: no menu), and in box
  // and first_item the Window menu's box object and its first document item.
  OBJECT *(*window_menu)(int16_t *box, int16_t *first_item);
  // The file of a picture icon of the desktop (null when the icon holds none), which the pixel
  // editor's menus list.
  const char *(*picture_path)(const DESK_GROUP *icon);
  // A new picture icon of the file at path, at a free place of the desktop: null when it could
  // not be placed or made.
  DESK_GROUP *(*picture_icon_add)(const char *path);
};

extern EDITOR_UPCALLS editor_upcalls;

// The table with every slot at its inert default.
EDITOR_UPCALLS editor_upcalls_inert(void);
