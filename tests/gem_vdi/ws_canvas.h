// A workstation drawing into a test canvas (a memory context with a small colour bitmap), as
// a window's workstation draws while it paints; pixels read back as an ASCII grid with the
// palette's colours as letters.
#pragma once

#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/workstation.h"
#include "platform/canvas.h"

struct WsCanvas : Canvas {
  WORKSTATION ws;
  WsCanvas(int w, int h) : Canvas(w, h) {
    vdi_init_palette(nullptr);
    vdi_ws_init(&ws);
    ws.vdi->dc = dc;
    ws.work_w = static_cast<int16_t>(w);
    ws.work_h = static_cast<int16_t>(h);
    legend[0x0000FF] = 'r';  // colour index 2
    legend[0xCCCCCC] = 'l';  // 8, light grey
    legend[0x888888] = 'd';  // 9, dark grey
  }
};
