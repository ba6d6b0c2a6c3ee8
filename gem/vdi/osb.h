// Off-screen bitmaps: a window whose state asks for it draws its whole document into a
// memory bitmap once and copies the visible part to the screen at every paint.
#pragma once

#include "gem/vdi/workstation.h"

struct OSB {
  PF_HDC dc;  // compatible with the screen
  PF_HBITMAP bitmap;
  int16_t width;
  int16_t height;
  int16_t dirty;  // the contents must be drawn again
};

// The workstation's geometry and context while it draws into a bitmap.
struct OSB_SAVED {
  int16_t origin_x, origin_y, work_w, work_h;
  GRECT draw_rect;
  PF_HDC dc;
};

OSB *osb_create(int width, int height);
void osb_free(OSB *bitmap);
OSB *osb_invalidate(OSB *bitmap);
// Paints the bitmap white and clears the dirty flag.
void osb_clear(OSB *bitmap);
// Makes the workstation draw into the bitmap; null when memory runs out.
OSB_SAVED *osb_begin(WORKSTATION *ws, OSB *bitmap);
// Gives the workstation its geometry and context back and frees the saved record.
void osb_end(WORKSTATION *ws, OSB *bitmap, OSB_SAVED *saved);
// Copies the bitmap from (source_x, source_y) into dest (window coordinates) of the
// workstation's context; in writing mode 3 inverted onto it, the bitmap left as it was.
void osb_blit(WORKSTATION *ws, OSB *bitmap, const GRECT *dest, int source_x, int source_y, int mode);
