// Virtual keys: the table of PC scan codes (set 1) of the keys a key message can name.
#include "platform/keys.h"

namespace {

// One row maps a virtual key to its scan code. The extended flag separates keys that share a code:
// 0x1D is the left Ctrl without it and the right Ctrl with it. Letters and digits are listed by
// their upper-case ASCII value.
struct KeyScan {
  uint8_t vk;
  uint8_t scan;
  bool extended;
};

// clang-format off
const KeyScan key_scans[] = {
    {PF_VK_ESCAPE, 0x01, false}, {'1', 0x02, false}, {'2', 0x03, false}, {'3', 0x04, false},
    {'4', 0x05, false}, {'5', 0x06, false}, {'6', 0x07, false}, {'7', 0x08, false},
    {'8', 0x09, false}, {'9', 0x0A, false}, {'0', 0x0B, false}, {PF_VK_OEM_MINUS, 0x0C, false},
    {PF_VK_OEM_PLUS, 0x0D, false}, {PF_VK_BACK, 0x0E, false}, {PF_VK_TAB, 0x0F, false},
    {'Q', 0x10, false}, {'W', 0x11, false}, {'E', 0x12, false}, {'R', 0x13, false},
    {'T', 0x14, false}, {'Y', 0x15, false}, {'U', 0x16, false}, {'I', 0x17, false},
    {'O', 0x18, false}, {'P', 0x19, false}, {PF_VK_OEM_4, 0x1A, false}, {PF_VK_OEM_6, 0x1B, false},
    {PF_VK_RETURN, 0x1C, false}, {PF_VK_CONTROL, 0x1D, false}, {PF_VK_LCONTROL, 0x1D, false},
    {PF_VK_RCONTROL, 0x1D, true}, {'A', 0x1E, false}, {'S', 0x1F, false}, {'D', 0x20, false},
    {'F', 0x21, false}, {'G', 0x22, false}, {'H', 0x23, false}, {'J', 0x24, false},
    {'K', 0x25, false}, {'L', 0x26, false}, {PF_VK_OEM_1, 0x27, false}, {PF_VK_OEM_7, 0x28, false},
    {PF_VK_OEM_3, 0x29, false}, {PF_VK_SHIFT, 0x2A, false}, {PF_VK_LSHIFT, 0x2A, false},
    {PF_VK_OEM_5, 0x2B, false}, {'Z', 0x2C, false}, {'X', 0x2D, false}, {'C', 0x2E, false},
    {'V', 0x2F, false}, {'B', 0x30, false}, {'N', 0x31, false}, {'M', 0x32, false},
    {PF_VK_OEM_COMMA, 0x33, false}, {PF_VK_OEM_PERIOD, 0x34, false}, {PF_VK_OEM_2, 0x35, false},
    {PF_VK_DIVIDE, 0x35, true}, {PF_VK_RSHIFT, 0x36, false}, {PF_VK_MULTIPLY, 0x37, false},
    {PF_VK_SNAPSHOT, 0x37, true}, {PF_VK_MENU, 0x38, false}, {PF_VK_LMENU, 0x38, false},
    {PF_VK_RMENU, 0x38, true}, {PF_VK_SPACE, 0x39, false}, {PF_VK_CAPITAL, 0x3A, false},
    {PF_VK_F1, 0x3B, false}, {PF_VK_F2, 0x3C, false}, {PF_VK_F3, 0x3D, false},
    {PF_VK_F4, 0x3E, false}, {PF_VK_F5, 0x3F, false}, {PF_VK_F6, 0x40, false},
    {PF_VK_F7, 0x41, false}, {PF_VK_F8, 0x42, false}, {PF_VK_F9, 0x43, false},
    {PF_VK_F10, 0x44, false}, {PF_VK_NUMLOCK, 0x45, true}, {PF_VK_SCROLL, 0x46, false},
    {PF_VK_HOME, 0x47, true}, {PF_VK_UP, 0x48, true}, {PF_VK_PRIOR, 0x49, true},
    {PF_VK_SUBTRACT, 0x4A, false}, {PF_VK_LEFT, 0x4B, true}, {PF_VK_CLEAR, 0x4C, false},
    {PF_VK_RIGHT, 0x4D, true}, {PF_VK_ADD, 0x4E, false}, {PF_VK_END, 0x4F, true},
    {PF_VK_DOWN, 0x50, true}, {PF_VK_NEXT, 0x51, true}, {PF_VK_INSERT, 0x52, true},
    {PF_VK_DELETE, 0x53, true}, {PF_VK_OEM_102, 0x56, false}, {PF_VK_F11, 0x57, false},
    {PF_VK_F12, 0x58, false}, {PF_VK_LWIN, 0x5B, true}, {PF_VK_RWIN, 0x5C, true},
    {PF_VK_APPS, 0x5D, true}, {PF_VK_NUMPAD7, 0x47, false}, {PF_VK_NUMPAD8, 0x48, false},
    {PF_VK_NUMPAD9, 0x49, false}, {PF_VK_NUMPAD4, 0x4B, false}, {PF_VK_NUMPAD5, 0x4C, false},
    {PF_VK_NUMPAD6, 0x4D, false}, {PF_VK_NUMPAD1, 0x4F, false},
    {PF_VK_NUMPAD2, 0x50, false}, {PF_VK_NUMPAD3, 0x51, false},
    {PF_VK_NUMPAD0, 0x52, false}, {PF_VK_DECIMAL, 0x53, false},
};
// clang-format on

const KeyScan *find(int vk) {
  // A linear search in which the first matching row wins. The table only works from key to scan
  // code, not back: PF_VK_CLEAR and PF_VK_NUMPAD5 share both 0x4C and the flag, and the general
  // Ctrl, Shift and Alt keys repeat the codes of their left keys. The comparison is made as int,
  // so a vk above 255 matches nothing instead of wrapping round to a listed key.
  for (const KeyScan &key : key_scans)
    if (key.vk == vk) return &key;
  // A key without a row is no error; the two functions below turn the null into 0 and false.
  return nullptr;
}

}  // namespace

// The result 0 can only mean an unlisted key, as the codes in the table start at 0x01. Callers
// that need to tell Home from numpad 7, both 0x47, must also ask pf_key_is_extended.
int pf_key_scan_code(int vk) {
  const KeyScan *key = find(vk);
  return key ? key->scan : 0;
}

// Being a right-hand key does not decide this: the right Ctrl and Alt are extended, but the right
// Shift is not, having the scan code 0x36 to itself.
bool pf_key_is_extended(int vk) {
  const KeyScan *key = find(vk);
  return key && key->extended;
}
