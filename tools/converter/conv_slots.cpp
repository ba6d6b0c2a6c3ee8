// The generator slots of the output driver as the converter fills them: the same generators
// as the editor. A slot left empty skips its output; the assembler source has no generator
// in either program.
#include "tools/converter/conv_slots.h"

#include "output/driver.h"

void conv_fill_slots(void) { out_fill_drivers(); }
