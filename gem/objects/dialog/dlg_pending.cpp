// Entry points of the dialog modules that are not in place yet: each does nothing, so the
// modules that are link and run. Each goes as its module comes.
#include "gem/objects/dialog/dlg.h"
#include "gem/objects/dialog/dlg_input.h"
#include "gem/objects/dialog/dlgwin.h"
#include "gem/objects/dialog/edit_field.h"
#include "gem/objects/dialog/popup.h"

// Dialog input.
int dlg_key(DLG_STATE *, EVT_RECORD *) { return 0; }
int dlg_button(DLG_STATE *, EVT_RECORD *) { return 0; }
int dlg_win_key(WINDOW_RECORD *, EVT_RECORD *, int *) { return 0; }
// The walk of the tree order is needed by the dialog manager already (its search for a cancel
// button); it does what the input module's will.
int obj_next_visible(OBJECT *tree, int n) {
  const OBJECT &o = tree[n];
  if (o.ob_head > 0 && o.ob_tail > 0 && !(o.ob_flags & OF_HIDETREE)) return o.ob_head;
  for (int at = n; at > 0;) {
    int next = tree[at].ob_next;
    if (next < 0) return -1;
    if (tree[next].ob_tail == at) {  // back at the parent
      at = next;
      continue;
    }
    if (!(tree[next].ob_flags & OF_HIDETREE)) return next;
    at = next;
  }
  return -1;
}
void dlg_sync_edit(DLG_STATE *) {}
void dlg_end_edit(DLG_STATE *) {}

// Editable fields.
int edit_step(DLG_STATE *, int, int, EVT_RECORD *) { return 0; }

// Popups.
int32_t form_popup_run(OBJECT *, int, int) { return -1; }
int popup_open(DLG_STATE *, int, int) { return 0; }
