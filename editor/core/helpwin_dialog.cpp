// The "BubbleGEM Help" dialog: the lines of a help text in and out of its three fields.
#include "editor/core/helpwin_dialog.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "editor/core/modules/helpwin_module.h"
#include "editor/core/safety.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlg_fields.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/settings.h"
#include "resource/doc.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

const int line_objects[HELPWIN_LINES] = {HW_LINE1, HW_LINE2, HW_LINE3};

HELPWIN_EDIT *edit_of(DLG_STATE *state) { return static_cast<HELPWIN_EDIT *>(state->user); }

void set_flag(OBJECT *tree, int object, uint16_t flag, bool on) {
  if (on)
    tree[object].ob_flags |= flag;
  else
    tree[object].ob_flags &= static_cast<uint16_t>(~flag);
}

// The line after line in a text of NUL-ended lines; null at the empty line that ends it.
const char *next_line(const char *line) {
  const char *next = line + std::strlen(line) + 1;
  return *next ? next : nullptr;
}

// The lines the dialog does not show: those after the third, or null.
const char *lines_behind(const char *text) {
  const char *line = text && *text ? text : nullptr;
  for (int n = 0; line && n < HELPWIN_LINES; n++) line = next_line(line);
  return line;
}

// The frame holds only the lines in use, and the buttons follow it: a text of one line shows
// no empty rows.
void fit_lines(OBJECT *tree, int lines) {
  int16_t row = static_cast<int16_t>(tree[HW_LINE2].ob_y - tree[HW_LINE1].ob_y);
  OBJECT &frame = tree[HW_LINES];
  frame.ob_height = static_cast<int16_t>((lines + 2) * row);
  int16_t buttons = static_cast<int16_t>(frame.ob_y + frame.ob_height + row);
  for (int object : {HW_HELP, HW_CANCEL, HW_OK}) tree[object].ob_y = buttons;
  tree[HW_ROOT].ob_height = static_cast<int16_t>(buttons + 2 * row);
}

}  // namespace

char *helpwin_text_join(const char *const *lines, int count, const char *more) {
  size_t size = 1;
  for (int n = 0; n < count; n++)
    if (lines[n][0]) size += std::strlen(lines[n]) + 1;
  for (const char *line = more; line; line = next_line(line)) size += std::strlen(line) + 1;
  if (size == 1) return nullptr;
  char *text = static_cast<char *>(mem_alloc(static_cast<int32_t>(size)));
  if (!text) return nullptr;
  char *at = text;
  for (int n = 0; n < count; n++) {
    if (!lines[n][0]) continue;
    size_t length = std::strlen(lines[n]) + 1;
    std::memcpy(at, lines[n], length);
    at += length;
  }
  for (const char *line = more; line; line = next_line(line)) {
    size_t length = std::strlen(line) + 1;
    std::memcpy(at, line, length);
    at += length;
  }
  *at = 0;
  return text;
}

void helpwin_edit_load(HELPWIN_EDIT *edit, const char *name, char **text, int *changed, int editable, HELP_ITEM *item) {
  std::memset(edit, 0, sizeof *edit);
  edit->name = name;
  edit->text = text;
  edit->changed = changed;
  edit->editable = editable;
  edit->item = item;
  edit->index = item ? item->number : 0;
  const char *line = text && *text && **text ? *text : nullptr;
  for (; line && edit->lines < HELPWIN_LINES; line = next_line(line))
    str_lcopy(edit->line[edit->lines++], HELPWIN_LINE_MAX + 1, line);
  if (edit->lines == 0) edit->lines = 1;
}

void helpwin_edit_init(DLG_STATE *state) {
  HELPWIN_EDIT *edit = edit_of(state);
  OBJECT *tree = state->tree;
  bool named = edit->name && edit->name[0];
  // The dialog layer calls init before each redraw: dlg_set_text leaves the field being typed
  // into as the user left it.
  dlg_set_text(state, HW_FOR, named ? edit->name : "");
  set_flag(tree, HW_FOR, OF_HIDETREE, !named);
  for (int n = 0; n < HELPWIN_LINES; n++) {
    dlg_set_text(state, line_objects[n], n < edit->lines ? edit->line[n] : "");
    set_flag(tree, line_objects[n], OF_HIDETREE, n >= edit->lines);
  }
  fit_lines(tree, edit->lines);
  // Item 0 shows its 0 (the library's decimal text of 0 without a width is empty).
  char index[12];
  std::snprintf(index, sizeof index, "%d", static_cast<int>(edit->index));
  dlg_set_text(state, HW_INDEX, index);
  set_flag(tree, HW_INDEX, OF_EDITABLE, edit->editable != 0);
}

void helpwin_edit_read(DLG_STATE *state) {
  HELPWIN_EDIT *edit = edit_of(state);
  for (int n = 0; n < edit->lines; n++) obj_get_text(state->tree, line_objects[n], edit->line[n]);
  if (edit->editable) {
    uint32_t index = dlg_get_uint(state, HW_INDEX);
    edit->index = static_cast<int32_t>(index > uint32_t{HELPWIN_INDEX_MAX} ? uint32_t{HELPWIN_INDEX_MAX} : index);
  }
}

int16_t helpwin_edit_filter(DLG_STATE *, int object) {
  int exit = object & 0x7FFF;
  return exit == HW_OK || exit == HW_CANCEL || object == DLG_EXIT_NONE ? 0 : -2;
}

void helpwin_edit_store(HELPWIN_EDIT *edit, int exit_object) {
  if (exit_object == DLG_EXIT_NONE || (exit_object & 0x7FFF) != HW_OK) return;
  // Protected: the dialog may be looked at, but nothing it holds is kept.
  if (settings.safety == PROTECTION_PROTECTED || !edit->text) return;
  const char *behind = lines_behind(*edit->text);
  // An empty line before a line that follows would end the text there: it keeps a blank.
  bool later = behind != nullptr;
  for (int n = edit->lines - 1; n >= 0; n--) {
    if (!edit->line[n][0] && later) str_lcopy(edit->line[n], HELPWIN_LINE_MAX + 1, " ");
    if (edit->line[n][0]) later = true;
  }
  const char *lines[HELPWIN_LINES];
  for (int n = 0; n < edit->lines; n++) lines[n] = edit->line[n];
  char *text = helpwin_text_join(lines, edit->lines, behind);
  if (!text && (behind || edit->line[0][0])) return;  // no memory: the old text stays
  if (edit->editable && edit->item) edit->item->number = static_cast<int16_t>(edit->index);
  mem_free(*edit->text);
  *edit->text = text;
  if (edit->changed) *edit->changed = 1;
}

int helpwin_text_dialog(const char *name, char **text, int *changed, int editable, HELP_ITEM *item) {
  OBJECT *tree = helpwin_module_tree(HELPWIN_DIALOG);
  HELPWIN_EDIT *edit = tree ? static_cast<HELPWIN_EDIT *>(mem_alloc(sizeof(HELPWIN_EDIT))) : nullptr;
  if (!edit) return DLG_EXIT_NONE;
  helpwin_edit_load(edit, name, text, changed, editable, item);
  DLG_STATE state;
  dlg_state_init(&state, tree, HW_LINE1, helpwin_edit_init, helpwin_edit_read);
  state.filter = helpwin_edit_filter;
  state.cancel_object = HW_CANCEL;
  state.user = edit;
  int exit = dlg_run(&state);
  helpwin_edit_store(edit, exit);
  mem_free(edit);
  return exit;
}

int helpwin_edit_text(const char *name, char **text, HELP_ITEM *item, int *changed) {
  return helpwin_text_dialog(name, text, changed, 0, item);
}

int helpwin_edit_text2(const char *name, char **text, HELP_ITEM *item, int *changed) {
  return helpwin_text_dialog(name, text, changed, 0, item);
}
