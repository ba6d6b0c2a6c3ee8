// Titles, info lines and captions of windows.
#include "gem/window/win_title.h"

#include <cstring>

#include "gem/objects/alert.h"
#include "gem/vdi/osb.h"
#include "gem/vdi/text_windows.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_upcalls.h"
#include "platform/window_paint.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The longest caption: a title, " [", an info text and "]".
const size_t CAPTION_MAX = 514;

// Null and "" count as the same here, so callers need no separate null test.
bool empty(const char *text) { return !text || !*text; }

bool desktop_has_status_bar(void) {
  WINDOW_RECORD *desktop = win_find_desktop();
  return desktop && desktop->ws->status_bar;
}

// An iconified window fails this test, so a new title or info is only stored for it and the
// caption on screen stays as it is.
bool open_and_shown(const WINDOW_RECORD *record) {
  return record->open_count > 0 && !(record->state & WIN_ST_ICONIFIED);
}

// Replaces an owned text by a copy of text (null for an empty one when the component is off).
bool replace(char **slot, const char *text, bool component) {
  // The slot becomes null only when the component is off and the text is empty. A text given while
  // the component is off is still stored, and an empty one with it on is stored as "".
  if (!component && empty(text)) {
    mem_free(*slot);
    *slot = nullptr;
    return false;
  }
  // The copy is made before the old text is freed, so text may point into the old one, and a
  // failed allocation leaves the slot unchanged.
  char *copy = str_dup(text ? text : "");
  if (!copy) return false;
  mem_free(*slot);
  *slot = copy;
  return true;
}

}  // namespace

void win_set_title(WINDOW_RECORD *record, const char *text) {
  // Converts in place, and only after a fresh copy was stored. On false the slot is null or still
  // holds the old text, which must not be converted twice.
  if (replace(&record->title, text, (record->components & WC_NAME) != 0))
    text_to_windows(record->title, record->title, std::strlen(record->title));
  if (open_and_shown(record)) win_apply_texts(record);
}

void win_set_info(WINDOW_RECORD *record, const char *text) {
  // replace() stands first so that the text is stored in either case; a status bar only leaves out
  // the conversion.
  if (replace(&record->info, text, (record->components & WC_INFO) != 0) && !desktop_has_status_bar())
    text_to_windows(record->info, record->info, std::strlen(record->info));
  if (open_and_shown(record)) win_apply_texts(record);
}

void win_caption(const WINDOW_RECORD *record, char *out, size_t size) {
  // Leaves "" when neither component is on; size must be at least 1.
  out[0] = 0;
  bool name = (record->components & WC_NAME) != 0;
  bool info = (record->components & WC_INFO) != 0 && !desktop_has_status_bar();
  char *title = record->title ? lang_pick_dup(record->title, ui_language()) : nullptr;
  char *line = record->info ? lang_pick_dup(record->info, ui_language()) : nullptr;
  if (size > CAPTION_MAX + 1) size = CAPTION_MAX + 1;
  if (name && info && !empty(line)) {
    str_lcopy(out, size, title ? title : "");
    str_lcat(out, size, " [");
    str_lcat(out, size, line);
    str_lcat(out, size, "]");
  } else if (name) {
    str_lcopy(out, size, title ? title : "");
  } else if (info) {
    str_lcopy(out, size, line ? line : "");
  }
  mem_free(title);
  mem_free(line);
}

void win_apply_texts(WINDOW_RECORD *record) {
  if (desktop_has_status_bar()) {
    char *line = record->info ? lang_pick_dup(record->info, ui_language()) : nullptr;
    // The desktop is not null here, because desktop_has_status_bar() has just found it.
    win_upcalls.status_set_text(win_find_desktop()->ws, line ? line : "");
    mem_free(line);
  }
  char caption[CAPTION_MAX + 1];
  win_caption(record, caption, sizeof caption);
  if (record->ws->window && !(record->state & WIN_ST_SUBWINDOW)) pf_set_window_text(record->ws->window, caption);
}

void win_refresh_frames(int id) {
  for (WINDOW_RECORD *r = win_list; r; r = r->next) {
    if (r->open_count <= 0 || (id && r->id != id)) continue;
    if (r->id == WIN_ID_DESKTOP && win_layer.desktop_mode == 0) continue;
    win_apply_texts(r);
    // Tested after win_apply_texts(), so a record without a window can still update the status
    // bar.
    if (!r->ws->window) continue;
    if (r->ws->osb) osb_invalidate(r->ws->osb);
    pf_redraw_window(r->ws->window, nullptr, nullptr, PF_RDW_INVALIDATE | PF_RDW_ALLCHILDREN);
  }
}
