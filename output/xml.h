// XML output: the whole resource document as one XML file for other tools (header values,
// options, modules, languages, palette and every entry with its objects, texts and bitmaps).
#pragma once
#include <cstdio>

#include "resource/rsc_read_header.h"

struct RSC_DOC;
struct RSC_SIZES;
struct RSC_IMAGE;

// The generator of the XML slot: counts the document again and expands "varn_xml.tpl" or the
// built-in prolog and body into path. 1 on success, 0 on failure.
int xml_write(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image);
// The data writer of "%d"; 0 when a write failed.
int xml_write_data(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image);
// Prints the built-in template with its help header (the converter's -Tx) and closes the
// current output file (standard output is only flushed). 1 or 0.
int tpl_print_xml(FILE *stream);
