// Popup menus at a point, and object popups (cycles, lists, multi-choice) under their objects.
#pragma once

#include <cstdint>

#include "gem/objects/dialog/dlg.h"

int32_t form_popup_run(OBJECT *tree, int x, int y);
// 1 when a new choice was made.
int popup_open(DLG_STATE *state, int object, int select);
