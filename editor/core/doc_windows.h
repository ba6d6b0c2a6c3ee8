// Documents and their windows: the resource icons of the desktop that hold the documents,
// loading a document when a window first needs it, refreshing and retitling every window of a
// document after a change, the records of entry editors that go back to being document windows,
// and the documents the Window menu lists. Paths are 260-byte buffers; a path that does not fit
// one is refused with a message, never cut.
#pragma once

#include "gem/desktop/desk.h"

struct RSC_DOC;
struct RSC_ENTRY;
struct WINDOW_RECORD;

// The load options of every load: all but the top four bits.
enum { DOC_LOAD_OPTIONS = 0xF0FFFFFF };

// The document of a resource icon; null for null or an icon of another kind.
RSC_DOC *resource_icon_doc(const DESK_GROUP *icon);
// The n-th icon group (from 0) of a kind in desktop order, or null.
DESK_GROUP *desk_icon_at(int kind, int n);
// Every resource icon in desktop order: the n-th (from 0), or null; and their number.
DESK_GROUP *resource_icon_at(int n);
int resource_icon_count(void);
// The resource icon of a document, or null.
DESK_GROUP *doc_icon(const RSC_DOC *doc);
// The n-th entry of a document in ring order (n below the entry count).
RSC_ENTRY *doc_entry_at(RSC_DOC *doc, int n);

// The load of the editor (with the busy mouse form); the load of a document not loaded yet
// from its file (1 when it is loaded, 0 for a document without a file or a failed load).
int host_load_resource(RSC_DOC *doc, const char *path);
int doc_ensure_loaded(RSC_DOC *doc);

// The title of a window from its document or entry: a document window's through the document
// window, an entry editor's through the entry-editor table.
void win_retitle(WINDOW_RECORD *window);
// The same, after the tree, menu and help editors' work areas are drawn anew.
void win_redraw_retitle(WINDOW_RECORD *window);
// Every open window of the document but except: document windows are drawn anew with their
// titles and scroll bars (keep: their entry lists are made anew and their scroll position is
// kept where it still fits), the others are retitled.
void doc_refresh_windows(int ignored, RSC_DOC *doc, WINDOW_RECORD *except, int keep);
// After a change of the document's layout settings (the menu margins, the extended types):
// every open editor window of the document lays its entry out again through the entry-editor
// table, and the document is marked modified when that changed an entry.
void doc_relayout_windows(RSC_DOC *doc);
// The closed records of tree, menu and help editors, which borrowed document windows' records,
// become document window records again.
void win_records_recycle(void);
// Items of the Window menu's document list: one per loaded document, the rest "untitled".
void window_menu_docs(void);
