// Key translation tables: virtual keys by modifier, characters, and the letter scan codes.
#include "gem/window/key_translate.h"

#include "platform/codepage.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/message.h"

namespace {

struct KEY_WORD {
  int vk;
  uint16_t key;
};

// Scan codes of A to Z on the German Atari keyboard.
// clang-format off
const uint8_t letter_scans[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x2C, 0x15,
};
// clang-format on

// clang-format off
const KEY_WORD ctrl_keys[] = {
    {PF_VK_RETURN, 0x1C0D}, {PF_VK_END, 0x7500},     {PF_VK_HOME, 0x7700},
    {PF_VK_LEFT, 0x7300},   {PF_VK_RIGHT, 0x7400},   {PF_VK_ADD, 0x4E0B},
    {PF_VK_OEM_PLUS, 0x4E0B}, {PF_VK_SUBTRACT, 0x4A1F}, {PF_VK_OEM_MINUS, 0x4A1F},
    {PF_VK_F11, 0x6204},    {PF_VK_F12, 0x6104},     {PF_VK_OEM_102, 0x9FFF},
};
// clang-format on
const uint16_t ctrl_digits[10] = {0x0B10, 0x0211, 0x0300, 0x0413, 0x0514, 0x0615, 0x071E, 0x0817, 0x0918, 0x0A19};

// clang-format off
const KEY_WORD shift_keys[] = {
    {PF_VK_BACK, 0x0E08},  {PF_VK_TAB, 0x0F00},    {PF_VK_RETURN, 0x1C0D}, {PF_VK_ESCAPE, 0x011B},
    {PF_VK_HOME, 0x4737},  {PF_VK_LEFT, 0x4B34},   {PF_VK_UP, 0x4838},     {PF_VK_RIGHT, 0x4D36},
    {PF_VK_DOWN, 0x5032},  {PF_VK_INSERT, 0x5230}, {PF_VK_DELETE, 0x537F}, {PF_VK_HELP, 0x6200},
    {PF_VK_F11, 0x6203},   {PF_VK_F12, 0x6103},
};
// clang-format on
// The shifted characters of a German keyboard's digit row ('3' gives the section sign 0xDD).
const uint16_t shift_digits[10] = {0x0B3D, 0x0221, 0x0322, 0x04DD, 0x0524, 0x0625, 0x0726, 0x082F, 0x0928, 0x0A29};

// clang-format off
const KEY_WORD plain_keys[] = {
    {PF_VK_BACK, 0x0E08},   {PF_VK_TAB, 0x0F09},   {PF_VK_RETURN, 0x1C0D}, {PF_VK_ESCAPE, 0x011B},
    {PF_VK_PRIOR, 0x4900},  {PF_VK_NEXT, 0x5100},  {PF_VK_END, 0x4F00},    {PF_VK_HOME, 0x4700},
    {PF_VK_LEFT, 0x4B00},   {PF_VK_UP, 0x4800},    {PF_VK_RIGHT, 0x4D00},  {PF_VK_DOWN, 0x5000},
    {PF_VK_INSERT, 0x5200}, {PF_VK_DELETE, 0x537F}, {PF_VK_HELP, 0x6200},  {PF_VK_F11, 0x6200},
    {PF_VK_F12, 0x6100},
};
// clang-format on

// Characters with a key word of their own: the keypad's operators, the digit row, and the
// German letters with their Atari codes.
// clang-format off
const KEY_WORD char_keys[] = {
    {' ', 0x3920},  {'*', 0x662A},  {'+', 0x4E2B},  {'-', 0x4A2D},  {'/', 0x652F},
    {'0', 0x0B30},  {'=', 0x0B3D},  {0xC4, 0x288E}, {0xD6, 0x2799}, {0xDC, 0x1A9A},
    {0xDF, 0x0C9E}, {0xE4, 0x2884}, {0xF6, 0x2794}, {0xFC, 0x1A81}, {0xE9, 0x0082},
    {0xFF, 0x6100},
};
// clang-format on

template <size_t N>
uint16_t find(const KEY_WORD (&table)[N], int vk) {
  for (const KEY_WORD &row : table)
    if (row.vk == vk) return row.key;
  return 0;
}

bool is_digit(int vk) { return vk >= '0' && vk <= '9'; }
bool is_letter(int vk) { return vk >= 'A' && vk <= 'Z'; }

uint16_t key_down(int vk, int alt, int ctrl, int shift) {
  if (alt) {
    if (is_digit(vk)) return vk == '0' ? 0x8100 : (uint16_t)(0x7800 + (vk - '1') * 0x100);
    if (is_letter(vk)) {
      uint16_t scan = (uint16_t)(key_letter_scan(vk) << 8);
      // AltGr comes as Ctrl and Alt: the letter in upper case plus 0x80.
      return ctrl ? (uint16_t)(scan | (vk + 0x80)) : scan;
    }
    return 0;
  }
  if (ctrl) {
    if (is_digit(vk)) return ctrl_digits[vk - '0'];
    // The plain key word, Ctrl in the shift state: the desktop's Ctrl+F1 and Ctrl+F5 switches
    // need a key word to be seen at all.
    if (vk >= PF_VK_F1 && vk <= PF_VK_F10) return (uint16_t)(0x3B00 + (vk - PF_VK_F1) * 0x100);
    if (is_letter(vk)) return (uint16_t)((key_letter_scan(vk) << 8) | (vk - 0x40));
    return find(ctrl_keys, vk);
  }
  if (shift) {
    if (is_digit(vk)) return shift_digits[vk - '0'];
    if (vk >= PF_VK_F1 && vk <= PF_VK_F10) return (uint16_t)(0x5400 + (vk - PF_VK_F1) * 0x100);
    return find(shift_keys, vk);
  }
  if (vk >= PF_VK_F1 && vk <= PF_VK_F10) return (uint16_t)(0x3B00 + (vk - PF_VK_F1) * 0x100);
  return find(plain_keys, vk);
}

uint16_t character(int c) {
  c &= 0xFF;
  if (c >= '1' && c <= '9') return (uint16_t)(((c - '1' + 2) << 8) | c);
  if (is_letter(c)) return (uint16_t)((key_letter_scan(c) << 8) | c);
  if (c >= 'a' && c <= 'z') return (uint16_t)((key_letter_scan(c - 0x20) << 8) | c);
  if (uint16_t key = find(char_keys, c)) return key;
  if (c == 0xB4) return 0;  // the acute accent alone has no key of its own
  char text[2] = {(char)c, 0};
  char oem[2] = {0, 0};
  pf_char_to_oem(text, oem);
  return (uint8_t)oem[0];
}

}  // namespace

int key_letter_scan(int letter) {
  if (!is_letter(letter)) return 0;
  return letter_scans[letter - 'A'];
}

uint16_t key_translate_with(PF_UINT message, int code, int alt, int ctrl, int shift) {
  switch (message) {
    case PF_WM_KEYDOWN:
    case PF_WM_SYSDEADCHAR: return key_down(code, alt, ctrl, shift);
    case PF_WM_CHAR:
    case PF_WM_DEADCHAR: return character(code);
    case PF_WM_SYSKEYDOWN:
      if (code == PF_VK_F10) return shift ? 0x5D00 : 0x4400;
      return 0;
    default: return 0;
  }
}

uint16_t key_translate(uint16_t *key, int16_t *shift, PF_UINT message, int code) {
  int alt = pf_get_key_state(PF_VK_MENU) < 0;
  int ctrl = pf_get_key_state(PF_VK_CONTROL) < 0;
  int shifted = pf_get_key_state(PF_VK_SHIFT) < 0;
  if (shift) *shift = (int16_t)((alt ? 8 : 0) | (ctrl ? 4 : 0) | (shifted ? 3 : 0));
  uint16_t word = key_translate_with(message, code, alt, ctrl, shifted);
  if (key) *key = word;
  return word;
}
