// The output driver's program-wide state: the generator slots each program fills at start-up,
// the extensions of the outputs and the settings the driver reads.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "output/bgh.h"
#include "output/csrc1.h"
#include "output/csrc2.h"
#include "output/driver.h"
#include "output/outmod.h"
#include "output/pascal.h"
#include "output/rc.h"
#include "output/sdl.h"
#include "output/xml.h"
#include "resource/host.h"
#include "support/log.h"

// Keeps state that becomes usable at different moments: the slots and settings start out zeroed,
// while the extensions are filled by an initialiser that runs code at start-up. A program
// therefore calls out_fill_drivers before it relies on a generator being there. The extensions
// need no such call, and out_ext_defaults only puts the initial set back over any changes.
OUT_DRIVER_SLOTS out_drivers = {};
OUT_SETTINGS out_settings = {};

namespace {

OUT_EXTENSIONS defaults() {
  OUT_EXTENSIONS e;
  std::memset(&e, 0, sizeof e);
  // The field pointers lead into the local e, so the copy loop fills e itself before it is
  // returned by value.
  struct {
    char *field;
    const char *text;
  } table[] = {
      {e.rsx, "rsx"},         {e.rsc, "rsc"},      {e.vnf, "vnf"},     {e.rsd, "rsd"},        {e.def, "def"},
      {e.dfn, "dfn"},         {e.hrd, "hrd"},      {e.rsm, "rsm"},     {e.c_header, "h"},     {e.gfa, "lst"},
      {e.basic, "bh"},        {e.pascal_inc, "i"}, {e.fortran, "inc"}, {e.modula_mod, "mod"}, {e.modula_def, "def"},
      {e.asm_inc, "s"},       {e.csource, "rsh"},  {e.psource, "rsi"}, {e.asm_source, "s"},   {e.c_data, "inc"},
      {e.modula_data, "inc"}, {e.rc, "rc"},        {e.rh, "rh"},       {e.sdl, "sdl"},        {e.xml, "xml"},
      {e.bgh, "bgh"},
  };
  // The copy has no bound: a field must hold its text and the final NUL, so "rsc" needs four
  // bytes.
  for (auto &row : table) std::strcpy(row.field, row.text);
  return e;
}

}  // namespace

OUT_EXTENSIONS out_ext = defaults();

void out_ext_defaults(void) { out_ext = defaults(); }

void out_fill_drivers(void) {
  // Assigns the whole structure, so a slot set before this call is lost; asm_source stays null.
  out_drivers = OUT_DRIVER_SLOTS{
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
}
