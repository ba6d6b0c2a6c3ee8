// Key messages to Atari key words: the modifiers, the function keys, the keypad, the digit
// row of the German keyboard, Ctrl letters, AltGr, Undo and Help; and the same through the
// layer's input, where the modifiers come from the key state of the message.
#include "gem/window/key_translate.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/message.h"
#include "platform/testkit/kit_test.h"
#include "platform/window.h"
#include "platform/wndclass.h"

namespace {

struct KeyCase {
  const char *what;
  PF_UINT message;
  int code;  // virtual key, or the character of a character message
  int alt, ctrl, shift;
  uint16_t key;
};

// clang-format off
const KeyCase key_cases[] = {
    // The German shifted digit row: Shift+3 is the section sign, not '#'.
    {"Shift+3", PF_WM_KEYDOWN, '3', 0, 0, 1, 0x04DD},
    {"Shift+0", PF_WM_KEYDOWN, '0', 0, 0, 1, 0x0B3D},
    {"Shift+7", PF_WM_KEYDOWN, '7', 0, 0, 1, 0x082F},
    // Alt alone: letters give their scan code only; their messages come as system keys,
    // which have no key word but F10.
    {"Alt+A as a key-down", PF_WM_KEYDOWN, 'A', 1, 0, 0, 0x1E00},
    {"Alt+A as a system key", PF_WM_SYSKEYDOWN, 'A', 1, 0, 0, 0},
    {"Alt+Z (German layout)", PF_WM_KEYDOWN, 'Z', 1, 0, 0, 0x1500},
    {"Alt+1", PF_WM_KEYDOWN, '1', 1, 0, 0, 0x7800},
    {"Alt+9", PF_WM_KEYDOWN, '9', 1, 0, 0, 0x8000},
    {"Alt+0", PF_WM_KEYDOWN, '0', 1, 0, 0, 0x8100},
    {"Alt+F5 has none", PF_WM_KEYDOWN, PF_VK_F5, 1, 0, 0, 0},
    // AltGr arrives as Ctrl and Alt.
    {"AltGr+A", PF_WM_KEYDOWN, 'A', 1, 1, 0, 0x1EC1},
    {"AltGr+Q", PF_WM_KEYDOWN, 'Q', 1, 1, 0, 0x10D1},
    // Function keys.
    {"F1", PF_WM_KEYDOWN, PF_VK_F1, 0, 0, 0, 0x3B00},
    {"F10", PF_WM_KEYDOWN, PF_VK_F10, 0, 0, 0, 0x4400},
    {"Shift+F1", PF_WM_KEYDOWN, PF_VK_F1, 0, 0, 1, 0x5400},
    {"Shift+F10", PF_WM_KEYDOWN, PF_VK_F10, 0, 0, 1, 0x5D00},
    {"F10 as a system key", PF_WM_SYSKEYDOWN, PF_VK_F10, 0, 0, 0, 0x4400},
    {"Shift+F10 as a system key", PF_WM_SYSKEYDOWN, PF_VK_F10, 0, 0, 1, 0x5D00},
    {"Ctrl+F11", PF_WM_KEYDOWN, PF_VK_F11, 0, 1, 0, 0x6204},
    {"Ctrl+F1 keeps the plain key word", PF_WM_KEYDOWN, PF_VK_F1, 0, 1, 0, 0x3B00},
    {"Ctrl+F5 keeps the plain key word", PF_WM_KEYDOWN, PF_VK_F5, 0, 1, 0, 0x3F00},
    {"Shift+F12", PF_WM_KEYDOWN, PF_VK_F12, 0, 0, 1, 0x6103},
    // Help and Undo: the Help key, and F11 and F12 standing for them.
    {"Help", PF_WM_KEYDOWN, PF_VK_HELP, 0, 0, 0, 0x6200},
    {"F11 is Help", PF_WM_KEYDOWN, PF_VK_F11, 0, 0, 0, 0x6200},
    {"F12 is Undo", PF_WM_KEYDOWN, PF_VK_F12, 0, 0, 0, 0x6100},
    {"Shift+Help", PF_WM_KEYDOWN, PF_VK_HELP, 0, 0, 1, 0x6200},
    // The keypad: its operators come as characters with the keypad's scan codes.
    {"keypad *", PF_WM_CHAR, '*', 0, 0, 0, 0x662A},
    {"keypad +", PF_WM_CHAR, '+', 0, 0, 0, 0x4E2B},
    {"keypad -", PF_WM_CHAR, '-', 0, 0, 0, 0x4A2D},
    {"keypad /", PF_WM_CHAR, '/', 0, 0, 0, 0x652F},
    {"Ctrl+keypad +", PF_WM_KEYDOWN, PF_VK_ADD, 0, 1, 0, 0x4E0B},
    {"Ctrl+keypad -", PF_WM_KEYDOWN, PF_VK_SUBTRACT, 0, 1, 0, 0x4A1F},
    // Ctrl letters and digits.
    {"Ctrl+A", PF_WM_KEYDOWN, 'A', 0, 1, 0, 0x1E01},
    {"Ctrl+Q", PF_WM_KEYDOWN, 'Q', 0, 1, 0, 0x1011},
    {"Ctrl+W", PF_WM_KEYDOWN, 'W', 0, 1, 0, 0x1117},
    {"Ctrl+U", PF_WM_KEYDOWN, 'U', 0, 1, 0, 0x1615},
    {"Ctrl+Y", PF_WM_KEYDOWN, 'Y', 0, 1, 0, 0x2C19},
    {"Ctrl+2", PF_WM_KEYDOWN, '2', 0, 1, 0, 0x0300},
    {"Ctrl+Return", PF_WM_KEYDOWN, PF_VK_RETURN, 0, 1, 0, 0x1C0D},
    {"Ctrl+Home", PF_WM_KEYDOWN, PF_VK_HOME, 0, 1, 0, 0x7700},
    {"Ctrl+End", PF_WM_KEYDOWN, PF_VK_END, 0, 1, 0, 0x7500},
    // Keys without modifiers.
    {"Return", PF_WM_KEYDOWN, PF_VK_RETURN, 0, 0, 0, 0x1C0D},
    {"Escape", PF_WM_KEYDOWN, PF_VK_ESCAPE, 0, 0, 0, 0x011B},
    {"Tab", PF_WM_KEYDOWN, PF_VK_TAB, 0, 0, 0, 0x0F09},
    {"Shift+Tab", PF_WM_KEYDOWN, PF_VK_TAB, 0, 0, 1, 0x0F00},
    {"Up", PF_WM_KEYDOWN, PF_VK_UP, 0, 0, 0, 0x4800},
    {"Shift+Up", PF_WM_KEYDOWN, PF_VK_UP, 0, 0, 1, 0x4838},
    {"Page Down", PF_WM_KEYDOWN, PF_VK_NEXT, 0, 0, 0, 0x5100},
    {"Delete", PF_WM_KEYDOWN, PF_VK_DELETE, 0, 0, 0, 0x537F},
    {"a letter key-down becomes a character", PF_WM_KEYDOWN, 'A', 0, 0, 0, 0},
    // Characters.
    {"a", PF_WM_CHAR, 'a', 0, 0, 0, 0x1E61},
    {"A", PF_WM_CHAR, 'A', 0, 0, 0, 0x1E41},
    {"z (German layout)", PF_WM_CHAR, 'z', 0, 0, 0, 0x157A},
    {"space", PF_WM_CHAR, ' ', 0, 0, 0, 0x3920},
    {"1", PF_WM_CHAR, '1', 0, 0, 0, 0x0231},
    {"0", PF_WM_CHAR, '0', 0, 0, 0, 0x0B30},
    {"=", PF_WM_CHAR, '=', 0, 0, 0, 0x0B3D},
    {"a umlaut", PF_WM_CHAR, 0xE4, 0, 0, 0, 0x2884},
    {"sharp s", PF_WM_CHAR, 0xDF, 0, 0, 0, 0x0C9E},
    {"U umlaut", PF_WM_CHAR, 0xDC, 0, 0, 0, 0x1A9A},
    {"e acute", PF_WM_CHAR, 0xE9, 0, 0, 0, 0x0082},
    {"the acute accent has none", PF_WM_CHAR, 0xB4, 0, 0, 0, 0},
    {"# in the OEM set, scan code 0", PF_WM_CHAR, '#', 0, 0, 0, 0x0023},
    {"the pound sign in the OEM set", PF_WM_CHAR, 0xA3, 0, 0, 0, 0x009C},
    {"a key-up has none", PF_WM_KEYUP, PF_VK_RETURN, 0, 0, 0, 0},
};
// clang-format on

TEST(KeyTranslate, TableOfCases) {
  for (const KeyCase &c : key_cases)
    EXPECT_EQ(key_translate_with(c.message, c.code, c.alt, c.ctrl, c.shift), c.key)
        << c.what << std::hex << ": got 0x" << key_translate_with(c.message, c.code, c.alt, c.ctrl, c.shift);
}

// The key state of the message gives the modifiers and the shift word.
class KeyTranslateInput : public KitTest {
 protected:
  static PF_LRESULT proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
    return pf_def_window_proc(hwnd, message, wParam, lParam);
  }
  // As the event loop does it: a key message with a key word is taken, any other one goes on
  // to become a character message.
  static void run_keys() {
    PF_MSG msg;
    while (pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE)) {
      if (msg.message == PF_WM_KEYDOWN || msg.message == PF_WM_SYSKEYDOWN || msg.message == PF_WM_CHAR) {
        uint16_t key = 0;
        int16_t shift = -1;
        if (key_translate(&key, &shift, msg.message, (int)msg.wParam)) {
          words.push_back({key, shift});
          continue;
        }
      }
      pf_translate_message(&msg);
      pf_dispatch_message(&msg);
    }
  }
  struct Word {
    uint16_t key;
    int16_t shift;
  };
  static std::vector<Word> words;
  PF_HWND make_window() {
    PF_WNDCLASS wc = {};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "KeyWindow";
    pf_register_class(&wc);
    PF_HWND hwnd = pf_create_window_ex(0, "KeyWindow", "", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 0, 0, 200, 200,
                                       nullptr, nullptr, nullptr, nullptr);
    words.clear();
    return hwnd;
  }
};
std::vector<KeyTranslateInput::Word> KeyTranslateInput::words;

TEST_F(KeyTranslateInput, ModifiersComeFromTheMessage) {
  make_window();
  kit_key_down(PF_VK_SHIFT);
  kit_key('3', "#");
  kit_key_up(PF_VK_SHIFT);
  kit_key_down(PF_VK_CONTROL);
  kit_key_down(PF_VK_MENU);
  kit_key('A', "a");
  kit_key_up(PF_VK_MENU);
  kit_key_up(PF_VK_CONTROL);
  kit_key('A', "a");
  run_keys();
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].key, 0x04DD);
  EXPECT_EQ(words[0].shift, 3);
  EXPECT_EQ(words[1].key, 0x1EC1);
  EXPECT_EQ(words[1].shift, 12);
  EXPECT_EQ(words[2].key, 0x1E61);  // the character message of the plain key
  EXPECT_EQ(words[2].shift, 0);
}

}  // namespace
