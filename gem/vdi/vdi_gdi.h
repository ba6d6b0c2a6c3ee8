// Any pen, brush, font, bitmap or region handle as the drawing-object handle that selecting
// and deleting take.
#pragma once

#include "platform/handle.h"

template <typename HANDLE>
inline PF_HGDIOBJ vdi_gdi(HANDLE handle) {
  return pf_handle_cast<PF_HGDIOBJ>(pf_handle_value(handle));
}
