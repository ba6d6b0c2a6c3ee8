// Assembler source template: the built-in text of the assembler source of a whole resource.
// No generator writes that source; the converter prints the text for its option -TA.
#pragma once
#include <cstdio>

// The built-in template text (placeholders unexpanded).
extern const char asm_source_template[];

// Makes stream the current output file and writes the template help and the built-in text
// unexpanded; 1, or 0 when a write failed.
int tpl_print_asm(FILE *stream);
