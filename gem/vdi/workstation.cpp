// Workstations: the starting values of a window's drawing context.
#include "gem/vdi/workstation.h"

#include <cstring>

void vdi_ws_init(WORKSTATION *ws) {
  std::memset(ws, 0, sizeof *ws);
  for (int32_t &value : ws->scroll_memory) value = -1;
  ws->vdi = &ws->vdi_state;
  ws->vdi_state.text_colour = -1;
  ws->vdi_state.write_mode = 1;
  ws->vdi_state.line_colour = 1;
  ws->vdi_state.line_width = 1;
  ws->caret_shape = 1;
  ws->caret_style = 1;
}
