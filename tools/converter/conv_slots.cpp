// The generator slots of the output driver as the converter fills them: the same generators
// as the editor. A slot left empty skips its output; the assembler source has no generator
// in either program.
#include "tools/converter/conv_slots.h"

#include "output/bgh.h"
#include "output/csrc1.h"
#include "output/csrc2.h"
#include "output/driver.h"
#include "output/outmod.h"
#include "output/pascal.h"
#include "output/rc.h"
#include "output/sdl.h"
#include "output/xml.h"

namespace {

const OUT_DRIVER_SLOTS converter_generators = {
    .csrc1 = csrc1_write,
    .csrc2 = csrc2_write,
    .pascal = pascal_write,
    .asm_source = nullptr,
    .rc = rc_write,
    .sdl = sdl_write,
    .xml = xml_write,
    .bgh = bgh_write,
    .module = module_run,
};

}  // namespace

void conv_fill_slots(void) { out_drivers = converter_generators; }
