// Contexts fetched by the VDI.
#include "gem/window/vdi_dc.h"

#include "platform/dc.h"

// Until the platform hands out window and screen contexts, a memory context compatible with
// the screen stands for the screen (fonts and measuring see the same resolution), and a
// window has none.
PF_HDC vdi_fetch_dc(PF_HWND window) { return window ? nullptr : pf_create_compatible_dc(nullptr); }

void vdi_release_dc(PF_HWND window, PF_HDC dc) {
  if (!window && dc) pf_delete_dc(dc);
}
