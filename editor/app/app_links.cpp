// Weak stand-ins for what the editor's opening, saving and main menu provide (see
// app_links.h): each keeps the program working in the plainest way until the real one is
// linked in, which then replaces it.
#include "editor/app/app_links.h"

#include "resource/doc.h"

#define APP_LINK __attribute__((weak))

APP_LINK int safety_confirm_structure(int) { return 1; }
APP_LINK int doc_ensure_loaded(RSC_DOC *doc) { return doc && doc->loaded; }
APP_LINK int host_save_lst(RSC_ENTRY *) { return 0; }

APP_LINK void parked_objects_forget(RSC_DOC *, RSC_ENTRY *) {}
APP_LINK void window_menu_docs(void) {}
