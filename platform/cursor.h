// Mouse cursors: the system's shapes by their numbers, the program's own resource cursors,
// cursors made from an AND and an XOR plane, and the cursor in use. The host shows the
// cursor in use over the program's windows; a test reads it back.
#pragma once

#include <QImage>

#include "platform/types.h"

// The system shapes the program asks for, by their resource numbers.
enum {
  PF_IDC_ARROW = 32512,
  PF_IDC_WAIT = 32514,
  PF_IDC_UPARROW = 32516,
  PF_IDC_SIZENWSE = 32642,
  PF_IDC_SIZENESW = 32643,
  PF_IDC_SIZEWE = 32644,
  PF_IDC_SIZENS = 32645,
};

// A system shape (null instance, an IDC_ number) or a resource cursor of the program (its
// instance and the number it was added under). The same shape gives the same handle each
// time; such shared cursors are never destroyed. Null for an unknown number.
PF_HCURSOR pf_load_cursor(PF_HINSTANCE instance, uintptr_t name);
// Adds a resource cursor of the program, given as planes like pf_create_cursor; 0 when the
// planes are refused. A number added again keeps its first cursor.
int pf_cursor_add_resource(uintptr_t name, int hot_x, int hot_y, int width, int height, const void *and_plane,
                           const void *xor_plane);

// A cursor of the program from two monochrome planes of width x height pixels, rows padded to
// 16 bits, the most significant bit first: AND 0 and XOR 0 is black, 0 and 1 white, 1 and 0
// transparent, 1 and 1 inverts the screen. Sizes from 1 to 256. Null when refused.
PF_HCURSOR pf_create_cursor(PF_HINSTANCE instance, int hot_x, int hot_y, int width, int height, const void *and_plane,
                            const void *xor_plane);
// Destroys a cursor made by pf_create_cursor. Refused (0) for a shared cursor and for the
// cursor in use, which would leave the screen with a cursor that no longer exists.
PF_BOOL pf_destroy_cursor(PF_HCURSOR cursor);

// Makes a cursor the one in use (null: none shown); returns the one before.
PF_HCURSOR pf_set_cursor(PF_HCURSOR cursor);
PF_HCURSOR pf_get_cursor(void);

// What the host needs to show a cursor: a system shape by number, or the two planes as
// monochrome images in the host's convention (bitmap 1 and mask 1 black, 0 and 1 white,
// 0 and 0 transparent, 1 and 0 inverting) with the hot spot.
struct PF_CURSOR_SHAPE {
  int system_shape;  // PF_IDC_...; 0 for a cursor of planes
  QImage bitmap;
  QImage mask;
  int hot_x;
  int hot_y;
};
// 0 for a bad handle.
int pf_cursor_shape(PF_HCURSOR cursor, PF_CURSOR_SHAPE *shape);
