// Entry navigation: the neighbours of an entry in its document's ring (going to one closes the
// entry's editor first), the property dialog of an entry, and the editor a window opens on
// another entry. Every editor's Previous, Next and Edit go this way, through the entry-editor
// table.
#pragma once

struct RSC_ENTRY;
struct WINDOW_RECORD;

int doc_entry_has_prev(const RSC_ENTRY *entry);
int doc_entry_has_next(const RSC_ENTRY *entry);
// The entry before or after, or null at the ring's end; the entry's editor is closed first.
RSC_ENTRY *doc_entry_prev(RSC_ENTRY *entry);
RSC_ENTRY *doc_entry_next(RSC_ENTRY *entry);
// The property dialog of the entry's kind: what it gives (0 for none or a kind without one).
int doc_entry_edit(WINDOW_RECORD *window, RSC_ENTRY *entry);
// The editor of entry, opened from the editor window: editors of trees and BubbleGEM sets take
// the window over; for the other kinds the window closes and the entry's editor opens as from
// the document window.
WINDOW_RECORD *doc_entry_open_window(WINDOW_RECORD *window, RSC_ENTRY *entry);
