// Key names: the shortcut names that GEM menu texts carry at their right end ("^Q", F1, Help)
// and the Atari key words (scan code high, character low) they stand for.
#pragma once

#include <cstdint>

// One row of the key-name table; names are in the Atari character set, compared exactly.
struct KEYNAME {
  uint16_t key;
  char name[10];
};

// The key word of a shortcut name: 1 and *key set, or 0 (key unchanged) for an unknown name.
int key_from_name(uint16_t *key, const char *name);

// Finds the shortcut name at the right end of a menu text: 1 with the name in keyname (at
// least 10 bytes) and its offset within text in *position (when not null), else 0.
int menu_text_split_key(char *keyname, const char *text, int16_t *position);
