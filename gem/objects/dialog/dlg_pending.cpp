// Entry points of the dialog modules that are not in place yet: each does nothing, so the
// modules that are link and run. Each goes as its module comes.
#include "gem/objects/dialog/dlg.h"
#include "gem/objects/dialog/dlg_input.h"
#include "gem/objects/dialog/dlgwin.h"
#include "gem/objects/dialog/edit_field.h"
#include "gem/objects/dialog/popup.h"

// Popups.
int32_t form_popup_run(OBJECT *, int, int) { return -1; }
int popup_open(DLG_STATE *, int, int) { return 0; }
