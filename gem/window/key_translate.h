// Key messages of the platform turned into Atari key words: the scan code of the German Atari
// keyboard in the high byte and the character (Atari character set) in the low byte, as GEM
// programs expect them from their keyboard events.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The Atari scan code of a letter 'A' to 'Z' (German layout: Y and Z swapped), 0 otherwise.
int key_letter_scan(int letter);

// The key word of a key message for the modifiers given (alt, ctrl, shift 0 or 1); code is the
// virtual key of key-down messages and the character (CP1252) of character messages. 0 when
// the message has no key word.
uint16_t key_translate_with(PF_UINT message, int code, int alt, int ctrl, int shift);
// The key word of a key message with the modifiers of the message (the key state as of the
// message taken last); *shift gets Alt 8, Ctrl 4 and Shift 3 added up.
uint16_t key_translate(uint16_t *key, int16_t *shift, PF_UINT message, int code);
