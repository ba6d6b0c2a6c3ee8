// The generator slots of the output driver as the converter fills them at start.
#pragma once

// Fills the output driver's generator slots with the same generators as the editor.
void conv_fill_slots(void);
