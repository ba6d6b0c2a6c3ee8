// Weak stand-ins for what the editor's opening, saving and main menu provide (see
// app_links.h): each keeps the program working in the plainest way until the real one is
// linked in, which then replaces it.
#include "editor/app/app_links.h"

#include "resource/doc.h"

#define APP_LINK __attribute__((weak))

APP_LINK int safety_confirm_structure(int) { return 1; }

APP_LINK void parked_objects_forget(RSC_DOC *, RSC_ENTRY *) {}
APP_LINK void window_menu_docs(void) {}
