// The key-assign dialog and the names of the keys.
#include "editor/trees/keydlg.h"

#include <cstdio>

#include "editor/trees/modules/treewin_module.h"
#include "editor/trees/objdlg.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlgwin.h"
#include "gem/draw/obj_place.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/obj_text.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/evt_record.h"
#include "platform/shell.h"
#include "resource/look.h"
#include "support/str.h"

namespace {

// The key bits of the two words: Alt, Ctrl and Shift in the flags, the scan code in the state.
constexpr uint16_t KEY_FLAGS = 0xE000;
constexpr uint16_t KEY_SCAN = 0xFF00;

// The keys that have names; a numbered range is "F1" on, counted from its first code.
// clang-format off
const struct {
  uint8_t first, last;
  const char *name;  // a format of the key's number for a range
} key_names[] = {
    {0x01, 0x01, "Esc"},        {0x0E, 0x0E, "Backspace"}, {0x0F, 0x0F, "Tab"},
    {0x1C, 0x1C, "Return"},     {0x72, 0x72, "Return"},    {0x3B, 0x44, "F%d"},
    {0x47, 0x47, "Home"},       {0x77, 0x77, "Home"},      {0x48, 0x48, "Crsr Up"},
    {0x49, 0x49, "Page Up"},    {0x84, 0x84, "Page Up"},   {0x4B, 0x4B, "Crsr Left"},
    {0x73, 0x73, "Crsr Left"},  {0x4D, 0x4D, "Crsr Right"}, {0x74, 0x74, "Crsr Right"},
    {0x4F, 0x4F, "End"},        {0x75, 0x75, "End"},       {0x50, 0x50, "Crsr Down"},
    {0x51, 0x51, "Page Down"},  {0x76, 0x76, "Page Down"}, {0x52, 0x52, "Insert"},
    {0x53, 0x53, "Delete"},     {0x54, 0x5D, "F%d"},       {0x61, 0x61, "Undo"},
    {0x62, 0x62, "Help"},
};

// The character each other key gives without modifiers on the German Atari keyboard, in the
// Atari character set (0 none), by scan code.
const char key_chars[128] = {
    // 0x00
    0,    0x1B, '1',  '2',  '3',  '4',  '5',  '6',  '7',  '8',  '9',  '0',  '\x9E', '\'', 0x08, 0x09,
    // 0x10
    'q',  'w',  'e',  'r',  't',  'z',  'u',  'i',  'o',  'p',  '\x81', '+', 0x0D, 0,    'a',  's',
    // 0x20
    'd',  'f',  'g',  'h',  'j',  'k',  'l',  '\x94', '\x84', '#', 0,  '~',  'y',  'x',  'c',  'v',
    // 0x30
    'b',  'n',  'm',  ',',  '.',  '-',  0,    0,    0,    ' ',  0,    0,    0,    0,    0,    0,
    // 0x40
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    '-',  0,    0,    0,    '+',  0,
    // 0x50
    0,    0,    0,    0x7F, 0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    // 0x60
    '<',  0,    0,    '(',  ')',  '/',  '*',  '7',  '8',  '9',  '4',  '5',  '6',  '1',  '2',  '3',
    // 0x70
    '0',  '.',  0x0D, 0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
};
// clang-format on

// The dialog while it runs.
struct KEYDLG_RUN {
  OBJECT *tree;
  const OBJLOOK *look;
  uint16_t flags, state;
  int result;
};

// The modifiers shown enabled for the key's flags.
// clang-format off
const struct {
  int16_t object;
  uint16_t bit;
} modifiers[] = {
    {KD_ALT, 0x8000}, {KD_CTRL, 0x4000}, {KD_SHIFT, 0x2000},
};
// clang-format on

void show_key(OBJECT *tree, uint16_t flags, uint16_t state) {
  for (const auto &m : modifiers) {
    if (flags & m.bit)
      tree[m.object].ob_state &= static_cast<uint16_t>(~OS_DISABLED);
    else
      tree[m.object].ob_state |= OS_DISABLED;
  }
  char name[KEYDLG_NAME_SIZE];
  obj_set_text(tree, KD_KEY, keydlg_key_name(name, state >> 8));
}

}  // namespace

const char *keydlg_key_name(char *buf, int scan) {
  buf[0] = '\0';
  for (const auto &key : key_names)
    if (scan >= key.first && scan <= key.last) {
      std::snprintf(buf, KEYDLG_NAME_SIZE, key.name, scan - key.first + 1);
      return buf;
    }
  if (scan > 0 && scan < 128 && key_chars[scan]) {
    buf[0] = key_chars[scan];
    buf[1] = '\0';
  }
  return buf;
}

int keydlg_on_key(EVT_RECORD *event, void *user) {
  KEYDLG_RUN *run = static_cast<KEYDLG_RUN *>(user);
  run->state = static_cast<uint16_t>((run->state & ~KEY_SCAN) | (event->key & KEY_SCAN));
  run->flags = static_cast<uint16_t>((run->flags & ~KEY_FLAGS) | evt_object_key_flags(event->shift));
  run->result = KEYDLG_CHANGED;
  return 1;
}

int keydlg_on_button(EVT_RECORD *event, void *user) {
  KEYDLG_RUN *run = static_cast<KEYDLG_RUN *>(user);
  int object = obj_find(run->look, run->tree, 0, 8, event->x, event->y);
  switch (object) {
    case KD_CANCEL: return 1;
    case KD_DELETE:
      run->state &= static_cast<uint16_t>(~KEY_SCAN);
      run->flags &= static_cast<uint16_t>(~KEY_FLAGS);
      run->result = KEYDLG_CHANGED;
      return 1;
    case -1: pf_message_beep(0xFFFFFFFFu); return 0;
    default: return 0;
  }
}

int keydlg_run(uint16_t *flags, uint16_t *state) {
  OBJECT *tree = treewin_module_tree(TREEWIN_KEYS);
  if (!tree) return KEYDLG_CANCELLED;
  show_key(tree, *flags, *state);
  GRECT place;
  obj_center(tree, &place);
  DLGWIN_SLOT *slot = dlgwin_open_centered(&look_interface, tree);
  if (!slot) return KEYDLG_CANCELLED;
  // The click that opened the dialog must not be taken for one in it.
  int16_t x, y, buttons;
  evt_mouse_state(&x, &y, &buttons);
  if (buttons) evt_wait_release(buttons);
  KEYDLG_RUN run = {tree, &slot->look, *flags, *state, KEYDLG_CANCELLED};
  if (!evt_loop(slot->ws, keydlg_on_key, keydlg_on_button, nullptr, nullptr, &run, 1)) run.result = KEYDLG_CANCELLED;
  dlgwin_close(slot);
  if (run.result == KEYDLG_CHANGED) {
    *flags = run.flags;
    *state = run.state;
  }
  return run.result;
}

int treewin_key_dialog(DLG_STATE *state, int grid) {
  uint16_t flags, ob_state;
  objdlg_flags_from_buttons(state->tree, &flags, &ob_state);
  if (keydlg_run(&flags, &ob_state) != KEYDLG_CHANGED) return KEYDLG_CANCELLED;
  objdlg_flags_to_buttons(state->tree, flags, ob_state);
  state->exit(state);
  obj_dlg_redraw(state, grid, 8);
  return KEYDLG_CHANGED;
}
