// Output driver: the save of the resource library. Writes every output a document switches on
// in one fixed order (RSX, RSC, name file, definition files, include files, generator outputs,
// external modules) and reaches the generators beyond the template engine through slots that
// each program fills at start-up.
#pragma once
#include <cstdint>

#include "output/tpl.h"

struct RSC_DOC;
struct RSC_SIZES;
struct RSC_IMAGE;
struct DOC_MODULE;

// The generator entry points (OUT_DRIVER), non-zero for success. The image is the RSC image of
// the save in host order (structures in host order, bitmap words in screen order); it stays
// owned by the driver. Each generator opens and closes its own files.
//
// C and Pascal sources (and the assembler source): the definitions writer of the output's
// language is passed for its "%D".
typedef int (*OUT_SOURCE_FN)(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image, TPL_DEFS_FN defs);
// Windows resource script and its header.
typedef int (*OUT_RC_FN)(RSC_DOC *doc, RSC_SIZES *layout, const char *rc_path, const char *rh_path, RSC_IMAGE *image);
// SDL-GUI, XML and BubbleGEM.
typedef int (*OUT_FILE_FN)(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image);
// External modules: called once per enabled module entry of the document.
typedef int (*OUT_MODULE_FN)(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image, DOC_MODULE *module);

// The generator slots; null until a program fills them (an empty slot skips its output
// silently). The editor's start hook and the converter's main fill them with:
//   csrc1 = csrc1_write, csrc2 = csrc2_write, pascal = pascal_write, rc = rc_write,
//   sdl = sdl_write, xml = xml_write, bgh = bgh_write, module = module_run;
// asm_source stays empty, which also suppresses the assembler include when its flag is on.
struct OUT_DRIVER_SLOTS {
  OUT_SOURCE_FN csrc1;       // C source, first form (flags bit 5)
  OUT_SOURCE_FN csrc2;       // C source, second form (flags bit 8)
  OUT_SOURCE_FN pascal;      // Pascal source (flags bit 22)
  OUT_SOURCE_FN asm_source;  // assembler source (flags bit 7)
  OUT_RC_FN rc;              // Windows RC and RH (flags bit 29)
  OUT_FILE_FN sdl;           // SDL-GUI source (second flags bit 0)
  OUT_FILE_FN xml;           // XML (second flags bit 2)
  OUT_FILE_FN bgh;           // BubbleGEM help file (second flags bit 3)
  OUT_MODULE_FN module;      // external modules (second flags bit 1)
};
extern OUT_DRIVER_SLOTS out_drivers;
// Fills the eight slots with the program's generators as above (both programs call it at start).
void out_fill_drivers(void);

// Extensions of the driver's outputs (without dot). The editor takes them from its settings;
// the converter keeps these defaults. Compared without regard to case.
struct OUT_EXTENSIONS {
  char rsx[8], rsc[8], vnf[8], rsd[8], def[8], dfn[8], hrd[8], rsm[8];
  char c_header[8], gfa[8], basic[8], pascal_inc[8], fortran[8], modula_mod[8], modula_def[8], asm_inc[8];
  char csource[8], psource[8], asm_source[8], c_data[8], modula_data[8], rc[8], rh[8];
  char sdl[8], xml[8], bgh[8];
};
extern OUT_EXTENSIONS out_ext;
// Puts the default extensions back ("rsx", "rsc", "vnf", ..., "h", "lst", "bh", "i", "inc",
// "mod", "def", "s", "rsh", "rsi", "s", "inc", "inc", "rc", "rh", "sdl", "xml", "bgh").
void out_ext_defaults(void);

// Settings the driver reads. The editor sets them from its settings file; the converter from
// its options.
struct OUT_SETTINGS {
  int overwrite;   // "overwrite": never ask before replacing an output
  int expert;      // protection mode Expert: ask about nothing but the RSC file
  int rsc_backup;  // keep the old RSC file under the extension "dup"
};
// (The "snapx"/"snapy" settings of the RSM file are set with rsm_set_snap, the backups of the
// name file and the text form with vnf_set_backup and rsx_set_backup.)
extern OUT_SETTINGS out_settings;

// Saves the document under target (any extension; every output takes its own) with all its
// switched-on outputs. 1 on success (the modified flags are then cleared), 0 on failure or
// when the user declined the RSC file; outputs written before a failure stay written.
int out_save_all(RSC_DOC *doc, const char *target);
