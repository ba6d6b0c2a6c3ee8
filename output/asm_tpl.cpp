// Assembler source template: the built-in text that a template file "varn_s2.tpl" starts from,
// printed by the converter's -TA. Its output slot stays empty, so no source is generated.
#include "output/asm_tpl.h"

#include "output/tpl.h"

const char asm_source_template[] =
    ";\n"
    "; GEM resource assembler output of %n\n"
    ";\n"
    "; created by VARN %V\n"
    ";\n"
    "\n"
    "%D\n"
    "\n"
    "\t.data\n"
    "\n"
    "%d\n"
    "\n"
    "rs_nstrings  equ %s ; total number of strings\n"
    "rs_nuser     equ %U ; total number of USERBLKs\n"
    "rs_nfrstr    equ %S ; number of free strings\n"
    "rs_nimages   equ %i ; total number of images\n"
    "rs_nbb       equ %B ; number of BITBLKs\n"
    "rs_nfrimg    equ %F ; number of free images\n"
    "rs_nib       equ %I ; number of ICONBLKs\n"
    "rs_ncib      equ %C ; number of CICONBLKs\n"
    "rs_nted      equ %t ; number of TEDINFOs\n"
    "rs_nobs      equ %O ; total number of OBJECTs\n"
    "rs_ntree     equ %T ; number of OBJECT trees\n"
    "\n"
    "_rsc_format  equ 2 ; RSC_FORM_SOURCE2\n"
    "\n"
    "rs_name: dc.b \"%N\",0\n";

int tpl_print_asm(FILE *stream) {
  return tpl_print_template(stream, "Template file for Assembler-sourcecode-output\n", ";", "; ", "; ",
                            asm_source_template, nullptr);
}
