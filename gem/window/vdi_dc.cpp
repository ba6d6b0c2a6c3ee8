// Contexts fetched by the VDI.
#include "gem/window/vdi_dc.h"

#include <map>

#include "gem/window/vdi_gdi.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gdiobj.h"

namespace {

// The colour bitmap each stand-in screen context holds.
std::map<PF_HDC, PF_HBITMAP> &screen_bitmaps() {
  static auto *bitmaps = new std::map<PF_HDC, PF_HBITMAP>;
  return *bitmaps;
}

}  // namespace

// Until the platform hands out window and screen contexts, a memory context compatible with
// the screen and holding a colour bitmap stands for the screen (fonts, measuring and the
// bitmaps made compatible with it are those of the screen), and a window has none.
PF_HDC vdi_fetch_dc(PF_HWND window) {
  if (window) return nullptr;
  PF_HDC dc = pf_create_compatible_dc(nullptr);
  PF_HBITMAP colour = dc ? pf_create_bitmap(1, 1, 1, 32, nullptr) : nullptr;
  if (colour) {
    pf_select_object(dc, vdi_gdi(colour));
    screen_bitmaps()[dc] = colour;
  }
  return dc;
}

void vdi_release_dc(PF_HWND window, PF_HDC dc) {
  if (window || !dc) return;
  pf_delete_dc(dc);
  auto found = screen_bitmaps().find(dc);
  if (found == screen_bitmaps().end()) return;
  pf_delete_object(vdi_gdi(found->second));
  screen_bitmaps().erase(found);
}
