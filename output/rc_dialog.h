// Dialogs of the Windows resource script: every object tree of kind 0, 1 or 3 becomes a DIALOG
// statement whose controls are chosen by object type and by the drawing class the current
// object look gives each object.
#pragma once

struct RSC_ENTRY;

// Writes the DIALOG statement of the entry's tree into the current output file; the image and
// icon objects are listed for their icon files (rc_icons_add). 1, or 0 when memory ran out.
int rc_write_dialog(RSC_ENTRY *entry);
