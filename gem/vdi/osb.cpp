// Off-screen bitmaps.
#include "gem/vdi/osb.h"

#include "gem/vdi/vdi_gdi.h"
#include "platform/bitmap.h"
#include "platform/blit.h"
#include "platform/dc.h"
#include "platform/gdiobj.h"
#include "platform/paint.h"
#include "support/mem.h"

// Lets a workstation draw into a memory bitmap that is then copied to its own device context.
// osb_begin swaps in the bitmap's context and size and keeps the old values in a block, which
// osb_end puts back and frees. osb_blit draws to the workstation's current context, so it reaches
// the window only after osb_end.
OSB *osb_create(int width, int height) {
  OSB *bitmap = static_cast<OSB *>(mem_calloc(sizeof(OSB)));
  if (!bitmap) return nullptr;
  PF_HDC screen = pf_get_dc(nullptr);
  if (screen) {
    bitmap->dc = pf_create_compatible_dc(screen);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would give a monochrome one.
    bitmap->bitmap = pf_create_compatible_bitmap(screen, width, height);
    pf_release_dc(nullptr, screen);
  }
  if (!bitmap->dc || !bitmap->bitmap) {
    if (bitmap->dc) pf_delete_dc(bitmap->dc);
    if (bitmap->bitmap) pf_delete_object(vdi_gdi(bitmap->bitmap));
    mem_free(bitmap);
    return nullptr;
  }
  pf_select_object(bitmap->dc, vdi_gdi(bitmap->bitmap));
  bitmap->width = static_cast<int16_t>(width);
  bitmap->height = static_cast<int16_t>(height);
  bitmap->dirty = 1;
  return bitmap;
}

void osb_free(OSB *bitmap) {
  if (!bitmap) return;
  if (bitmap->dc) {
    // Stock objects replace the font, pen and brush that drawing left selected, so that those can
    // be deleted.
    pf_select_object(bitmap->dc, pf_get_stock_object(PF_SYSTEM_FONT));
    pf_select_object(bitmap->dc, pf_get_stock_object(PF_NULL_PEN));
    pf_select_object(bitmap->dc, pf_get_stock_object(PF_NULL_BRUSH));
    // The context goes first, because a bitmap still selected into one cannot be deleted.
    pf_delete_dc(bitmap->dc);
    pf_delete_object(vdi_gdi(bitmap->bitmap));
  }
  mem_free(bitmap);
}

OSB *osb_invalidate(OSB *bitmap) {
  if (bitmap) bitmap->dirty = 1;
  return bitmap;
}

void osb_clear(OSB *bitmap) {
  if (!bitmap) return;
  pf_pat_blt(bitmap->dc, 0, 0, bitmap->width, bitmap->height, PF_WHITENESS);
  bitmap->dirty = 0;
}

OSB_SAVED *osb_begin(WORKSTATION *ws, OSB *bitmap) {
  OSB_SAVED *saved = static_cast<OSB_SAVED *>(mem_alloc(sizeof(OSB_SAVED)));
  if (!saved) return nullptr;
  *saved = {ws->origin_x, ws->origin_y, ws->work_w, ws->work_h, ws->draw_rect, ws->vdi->dc};
  ws->work_w = bitmap->width;
  ws->work_h = bitmap->height;
  // Moves the right edge to the bitmap's: g_x 10 in a bitmap 200 wide gives 190.
  ws->draw_rect.g_w = static_cast<int16_t>(bitmap->width - ws->draw_rect.g_x);
  ws->draw_rect.g_h = static_cast<int16_t>(bitmap->height - ws->draw_rect.g_y);
  ws->vdi->dc = bitmap->dc;
  return saved;
}

void osb_end(WORKSTATION *ws, OSB *, OSB_SAVED *saved) {
  if (!saved) return;
  ws->origin_x = saved->origin_x;
  ws->origin_y = saved->origin_y;
  ws->work_w = saved->work_w;
  ws->work_h = saved->work_h;
  ws->draw_rect = saved->draw_rect;
  ws->vdi->dc = saved->dc;
  mem_free(saved);
}

void osb_blit(WORKSTATION *ws, OSB *bitmap, const GRECT *dest, int source_x, int source_y, int mode) {
  PF_HDC dc = ws->vdi->dc;
  if (!dc || !bitmap) return;
  if (mode != 3) {
    pf_bit_blt(dc, dest->g_x, dest->g_y, dest->g_w, dest->g_h, bitmap->dc, source_x, source_y, PF_SRCCOPY);
    return;
  }
  // Inverted, white becomes 0 and leaves the target alone under XOR, while black becomes all ones
  // and flips it. The last call inverts the bitmap back.
  pf_pat_blt(bitmap->dc, 0, 0, bitmap->width, bitmap->height, PF_DSTINVERT);
  pf_bit_blt(dc, dest->g_x, dest->g_y, dest->g_w, dest->g_h, bitmap->dc, source_x, source_y, PF_SRCINVERT);
  pf_pat_blt(bitmap->dc, 0, 0, bitmap->width, bitmap->height, PF_DSTINVERT);
}
