// The test of a mouse-cursor entry (and of a free image of a cursor's 16 x 16 size): its image
// shown as the mouse pointer until the next click, as the program that uses it would show it.
#pragma once

struct RSC_ENTRY;

// The busy pointer, then the entry's pointer until the next mouse click, then the pointer of
// before. A mouse form gives its data, mask and hot spot; another image its data alone with
// the hot spot at the top left. 1 when the pointer could be made, else 0.
int img_test_mouse_cursor(RSC_ENTRY *entry);
