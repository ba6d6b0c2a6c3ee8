// The editors' upcall table and its inert defaults.
#include "editor/core/editor_upcalls.h"

namespace {

void no_window(WINDOW_RECORD *) {}
WINDOW_RECORD *no_editor(WINDOW_RECORD *, RSC_ENTRY *) { return nullptr; }
WINDOW_RECORD *no_document_window(DESK_GROUP *) { return nullptr; }
int no_dialog(WINDOW_RECORD *, RSC_ENTRY *) { return 0; }
// Leaves both outputs unset; window_menu_docs starts them at 0 and returns on the null tree before
// using them.
OBJECT *no_menu(int16_t *, int16_t *) { return nullptr; }
const char *no_path(const DESK_GROUP *) { return nullptr; }
DESK_GROUP *no_icon(const char *) { return nullptr; }

}  // namespace

// Returns a fresh table by value, so assigning it to editor_upcalls puts every slot back at once.
EDITOR_UPCALLS editor_upcalls_inert(void) {
  return EDITOR_UPCALLS{.docwin_rebuild = no_window,
                        .docwin_set_title = no_window,
                        .docwin_open_entry = no_editor,
                        .docwin_open = no_document_window,
                        .entry_dialog = no_dialog,
                        .window_menu = no_menu,
                        .picture_path = no_path,
                        .picture_icon_add = no_icon};
}

// Filled by its initializer, which lets win_retitle call its slot without a test.
EDITOR_UPCALLS editor_upcalls = editor_upcalls_inert();
