// The neighbours of an entry, its property dialog and the editor a window opens on it.
#include "editor/core/entry_nav.h"

#include "editor/core/editor_upcalls.h"
#include "editor/core/entry_editors.h"
#include "gem/window/win_close.h"
#include "resource/doc.h"

namespace {

// Going away from an entry closes its editor, when one is open.
void close_editor(RSC_ENTRY *entry) {
  if (entry->window) entry_editor(entry->kind)->close(static_cast<WINDOW_RECORD *>(entry->window), 0);
}

// The editors that keep the window they are opened from.
bool takes_window_over(int kind) { return kind <= ENTRY_DIALOG || kind == ENTRY_BGH_MORE || kind == ENTRY_BGH_USER; }

}  // namespace

int doc_entry_has_prev(const RSC_ENTRY *entry) { return entry && entry->doc && entry->prev != &entry->doc->ring; }

int doc_entry_has_next(const RSC_ENTRY *entry) { return entry && entry->doc && entry->next != &entry->doc->ring; }

RSC_ENTRY *doc_entry_prev(RSC_ENTRY *entry) {
  if (!doc_entry_has_prev(entry)) return nullptr;
  close_editor(entry);
  return entry->prev;
}

RSC_ENTRY *doc_entry_next(RSC_ENTRY *entry) {
  if (!doc_entry_has_next(entry)) return nullptr;
  close_editor(entry);
  return entry->next;
}

int doc_entry_edit(WINDOW_RECORD *window, RSC_ENTRY *entry) {
  if (!entry || entry->kind > ENTRY_KIND_MAX) return 0;
  return entry_editor(entry->kind)->edit(window, entry);
}

WINDOW_RECORD *doc_entry_open_window(WINDOW_RECORD *window, RSC_ENTRY *entry) {
  if (entry && takes_window_over(entry->kind)) return entry_editor(entry->kind)->open(window, entry);
  if (window) win_close(window, 0);
  return editor_upcalls.docwin_open_entry(nullptr, entry);
}
