// Drawing state setters of the VDI: the fill patterns and the brush of a fill, the writing
// mode, the background colour and the pen of the lines.
#pragma once

#include "gem/vdi/workstation.h"

// Makes the bitmaps and brushes of patterns 1 to 36 (0 and 7 too, never drawn from) once and
// registers their release at exit; 1.
int vdi_init_patterns(void);
// Deletes every pattern brush and bitmap and empties the callbacks.
void vdi_release_patterns(void);
// The brush of a fill (null for a pattern that paints nothing); *owned is 1 when the caller
// deletes it. A pattern brush takes the colour for its set pixels: the text colour of the
// state's device context is set to it.
PF_HBRUSH vdi_pattern_brush(VDI_DC_STATE *state, int pattern, int colour, int *owned);

// Stores the mode and sets the raster operation and background mode it draws with; returns
// the mode before (1 for a fresh workstation, a stored 0 counting as 1).
int vdi_set_write_mode(WORKSTATION *ws, int mode);
// Stores the background colour index and makes it the device context's background colour.
void vdi_set_bg_color(WORKSTATION *ws, int index);
// Records colour, style (0 to 7) and its dash mask and selects a new pen of the width, style
// and colour; returns the pen it replaced, for vdi_restore_object.
PF_HPEN vdi_select_pen(WORKSTATION *ws, int width, int style, int colour);
// Selects saved back (when not null) and deletes the pen or brush it replaces.
void vdi_restore_object(WORKSTATION *ws, PF_HGDIOBJ saved);
