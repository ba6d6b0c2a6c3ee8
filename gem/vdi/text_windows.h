// The Atari character set of resource texts turned into the Windows character set at the
// moment a text reaches the platform (menus, titles, text of ANSI fonts, the clipboard).
#pragma once

#include <cstddef>

// Copies n characters through the table; dst may be src (converted in place). Characters
// without an equivalent become 0x80.
void text_to_windows(char *dst, const char *src, size_t n);
