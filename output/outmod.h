// External output modules: the program-wide registry of module programs that write further
// outputs of a resource, and the runner that starts one of them for a document's module entry.
#pragma once
#include <cstdint>

struct RSC_DOC;
struct RSC_SIZES;
struct RSC_IMAGE;
struct DOC_MODULE;

// One registered module definition; every text is owned by the record.
struct OUTMOD_DEF {
  int type;           // 3 for a registered definition
  char *path;         // the module program; a relative path counts from the program's folder
  char *folder;       // the folder part of path
  char *name;         // defaults to the base name
  char *label;        // menu label, '[' before the shortcut letter; defaults to the name
  char *base_name;    // file-name part of path in lower case, without its extension
  char *spare;        // unset
  intptr_t word1;     // unset
  char *option;       // first parameter; defaults to the name
  char *output_name;  // second parameter, always "%N"
  char *ext1;         // third parameter
  char *ext2;         // fourth parameter
  char *extra;        // fifth parameter, unset
  int first_setting;
  uint32_t out_bits;   // bits of the document's output flags this module stands for
  uint32_t out2_bits;  // bits of the second flag word this module stands for
  intptr_t word2;      // unset
  int enabled;         // new documents have the module on (0 at registration)
  OUTMOD_DEF *next;
};

// Adds a definition at the head of the registry; null name, label and option take their
// defaults. The new record, or null when memory runs out (nothing is added then).
OUTMOD_DEF *outmod_add(const char *path, const char *name, const char *label, int first_setting, uint32_t out_bits,
                       uint32_t out2_bits, const char *option, const char *ext1, const char *ext2);
// Adds the eleven built-in definitions in table order (the last one ends up first).
void outmod_register_builtin(void);
// The first definition in registry order matching type, name and base name; a test is skipped
// when its argument is 0, null or empty. Null when none matches.
OUTMOD_DEF *outmod_find(int type, const char *name, const char *base_name);
// The head of the registry (newest first), for the lists of the output dialogs.
OUTMOD_DEF *outmod_first(void);
// Frees one definition and its texts (it must not be in the registry any more).
void outmod_free(OUTMOD_DEF *def);
// Frees every definition and empties the registry.
void outmod_free_all(void);

// A new text: the document's path for exactly "%N", its title for exactly "%n", else a copy of
// the parameter; a missing parameter gives an empty text. Null only when memory runs out.
char *module_expand_param(const RSC_DOC *doc, const char *param);
// The generator of the module slot: starts the module program of the document's module entry
// with its five parameters and waits for it. 1 when it ran and exited with 0, or when no
// definition matches the entry (reported through the host); 0 when the program could not be
// started or exited with another code.
int module_run(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image, DOC_MODULE *module);
