// Icon text files of the pixel editor: the Load/Save icon data dialog, the file selector, the
// safe write of the chosen blocks and the read into a scratch copy of the buffer, which takes
// the editor's place only once the whole text was read.
#include "editor/icons/icn_file.h"

#include <cstring>

#include "editor/core/modules/picture_module.h"
#include "editor/icons/icn_text.h"
#include "editor/icons/iconed_state.h"
#include "editor/icons/iconed_window.h"
#include "editor/icons/modules/iconed_module.h"
#include "gem/dialog/dlg.h"
#include "gem/objects/alert.h"
#include "gem/objects/obj_state.h"
#include "gem/vdi/settings.h"
#include "gem/window/fsel.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/spec.h"
#include "support/fibuf.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

const int SHAPE_BUSY = 3;

int picture_alert(int string) { return alert_show_ui(1, picture_module_string(string)); }

bool is_icon(const ICONED_STATE *state) { return state->type == G_ICON || state->type == G_CICON; }

// The editor the choice was made for is still open on the same state (a dialog in a window
// outlives nothing: the editor may have closed meanwhile).
bool still_editing(const ICN_CHOICE *choice) {
  return win_is_record(choice->window) && choice->window->open_count > 0 &&
         iconed_state_of(choice->window) == choice->state;
}

// The file selector's pattern: "*." and the extension of icon text files.
void file_pattern(char *pattern) {
  std::strcpy(pattern, "*.");
  str_lcat(pattern, PATH_MAX_LEN, file_ext[ICN_FILE_EXT]);
}

void save_chosen(const char *path, void *user) {
  const ICN_CHOICE *choice = static_cast<const ICN_CHOICE *>(user);
  if (path && still_editing(choice)) icn_write(path, choice);
}

void load_chosen(const char *path, void *user) {
  const ICN_CHOICE *choice = static_cast<const ICN_CHOICE *>(user);
  if (path && still_editing(choice)) icn_load_file(path, choice);
}

void choose_file(ICN_CHOICE *choice, bool save) {
  if (!choice->data && !choice->mask) return;
  char pattern[PATH_MAX_LEN];
  file_pattern(pattern);
  if (save)
    fsel_input(pattern, FSEL_NAME_REQUIRED | FSEL_SAVE | FSEL_OWN_QUESTION, picture_module_string(PIC_SAVE_ICON_DATA),
               save_chosen, choice);
  else
    fsel_input(pattern, FSEL_NAME_REQUIRED, picture_module_string(PIC_LOAD_ICON_DATA), load_chosen, choice);
}

// The dialog: the record's blocks shown as the two toggles and read back.
void dialog_init(DLG_STATE *state) {
  const ICN_CHOICE *choice = static_cast<const ICN_CHOICE *>(state->user);
  obj_set_state_bits(state->tree, ICN_DATA, OS_SELECTED, choice->data != 0);
  obj_set_state_bits(state->tree, ICN_MASK, OS_SELECTED, choice->mask != 0);
}

void dialog_exit(DLG_STATE *state) {
  ICN_CHOICE *choice = static_cast<ICN_CHOICE *>(state->user);
  choice->data = (state->tree[ICN_DATA].ob_state & OS_SELECTED) != 0;
  choice->mask = (state->tree[ICN_MASK].ob_state & OS_SELECTED) != 0;
}

int16_t dialog_filter(DLG_STATE *, int object) {
  int exit = object & 0x7FFF;
  return exit == ICN_CANCEL || exit == ICN_OK || object == DLG_EXIT_NONE ? 0 : -2;
}

bool ended_with_ok(int exit_object) { return exit_object != DLG_EXIT_NONE && (exit_object & 0x7FFF) == ICN_OK; }

void finish(void *user, int exit_object, bool save) {
  ICN_CHOICE *choice = static_cast<ICN_CHOICE *>(user);
  if (ended_with_ok(exit_object) && still_editing(choice)) choose_file(choice, save);
  mem_free(choice);
}

void save_dialog_close(void *user, int exit_object) { finish(user, exit_object, true); }
void load_dialog_close(void *user, int exit_object) { finish(user, exit_object, false); }

// The dialog for icons, the file selector at once for images (their data alone).
void run_command(WINDOW_RECORD *window, bool save) {
  ICONED_STATE *state = iconed_state_of(window);
  if (!state) return;
  ICN_CHOICE *choice = static_cast<ICN_CHOICE *>(mem_calloc(sizeof(ICN_CHOICE)));
  if (!choice) return;
  *choice = ICN_CHOICE{window, state, 1, 0};
  OBJECT *tree = picture_module_tree(ICON_DATA_DIALOG);
  if (!is_icon(state) || !tree) {
    finish(choice, ICN_OK, save);
    return;
  }
  int16_t cancel = ICN_CANCEL;
  dlg_do(tree, dialog_filter, &cancel, 0, save ? save_dialog_close : load_dialog_close, dialog_init, dialog_exit,
         choice);
}

// Geometry changed by a read: the preview takes the new layout, the document size and the
// marked area follow.
void size_changed(WINDOW_RECORD *window, ICONED_STATE *state) {
  state->image_plane_size = state->width / 8 * state->height;
  if (state->preview_height) {
    iconed_store(state);
    iconed_preview_layout(state);
    iconed_preview_spec(state);
  }
  if (state->tool != IM_TEXT) state->marked = GRECT{state->x, state->y, state->width, state->height};
  iconed_set_doc_size(window, state);
}

}  // namespace

void icn_save_command(WINDOW_RECORD *window) { run_command(window, true); }
void icn_load_command(WINDOW_RECORD *window) { run_command(window, false); }

int icn_write(const char *path, const ICN_CHOICE *choice) {
  if (!path || !*path) return 0;
  char target[PATH_MAX_LEN];
  int cut = 0;
  path_copy(target, path, &cut);
  if (cut || host_ask_overwrite(target, file_ext[ICN_FILE_EXT], 0) != 1) return 0;
  const ICONED_STATE *state = choice->state;
  mouse_shape(SHAPE_BUSY);
  int ok = 0;
  if (out_begin_safe_generated(target)) {
    ICN_SOURCE source = {choice->data ? state->data : nullptr,
                         choice->mask ? state->mask : nullptr,
                         state->width,
                         state->height,
                         state->line_bytes,
                         state->buffer_plane_size,
                         state->planes};
    // A stream that failed gives up the write: the old file stays.
    if (!icn_write_text(io_file(), &source)) io_close(0);
    ok = out_end_safe();
  }
  mouse_shape(-3);
  return ok;
}

int icn_read(WINDOW_RECORD *window, ICONED_STATE *state, int data, int mask, const uint8_t *text, size_t length) {
  const int32_t plane = state->buffer_plane_size;
  const int blocks = state->planes + 1;
  const int64_t bytes = static_cast<int64_t>(plane) * blocks;
  uint8_t *scratch = bytes <= INT32_MAX ? static_cast<uint8_t *>(mem_alloc(static_cast<int32_t>(bytes))) : nullptr;
  if (!scratch) return 0;
  // Words the text does not give keep their values, as they would in the buffer itself.
  std::memcpy(scratch, state->data, static_cast<size_t>(plane) * state->planes);
  uint8_t *scratch_mask = scratch + static_cast<int64_t>(plane) * state->planes;
  if (state->mask) std::memcpy(scratch_mask, state->mask, static_cast<size_t>(plane));
  ICN_TARGET target = {data ? scratch : nullptr, mask && state->mask ? scratch_mask : nullptr,
                       state->line_bytes,        state->buffer_rows,
                       state->buffer_width,      state->planes};
  ICN_READER reader;
  icn_reader_init(&reader, text, length);
  int32_t width = 0, height = 0;
  int result = icn_parse(&reader, &target, &width, &height);
  if (result == ICN_READ_OTHER_PLANES) picture_alert(PIC_CANT_CONVERT);
  if (result != ICN_READ_OK) {
    mem_free(scratch);
    return 0;
  }
  iconed_save_undo(state);
  std::memcpy(state->data, scratch, static_cast<size_t>(plane) * state->planes);
  if (state->mask) std::memcpy(state->mask, scratch_mask, static_cast<size_t>(plane));
  mem_free(scratch);
  bool resized = width != state->width || height != state->height;
  state->width = static_cast<int16_t>(width);
  state->height = static_cast<int16_t>(height);
  if (resized) size_changed(window, state);
  iconed_mark_modified(window, state, state->planes | (resized ? ICONED_CHANGED_GEOMETRY : 0), 1);
  return 1;
}

int icn_load_file(const char *path, const ICN_CHOICE *choice) {
  if (!path || !*path) return 0;
  long length = 0;
  uint8_t *text = static_cast<uint8_t *>(file_load(path, &length, 0));
  if (!text) {
    alert_cant_open(path);
    return 0;
  }
  int ok = icn_read(choice->window, choice->state, choice->data, choice->mask, text, static_cast<size_t>(length));
  mem_free(text);
  if (!ok) picture_alert(PIC_INVALID_ICON_FORMAT);
  WINDOW_RECORD *window = choice->window;
  if (window->open_count > 0) {
    win_work_layout(window);
    win_redraw_work(window);
  }
  return ok;
}
