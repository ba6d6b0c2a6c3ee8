// SDL-GUI output: the resource's object trees and free strings as C source for the SDL-GUI
// dialog library (enums of object names, SGOBJ arrays in character cells, string constants).
#pragma once
#include <cstdio>

#include "resource/rsc_read_header.h"

struct RSC_DOC;
struct RSC_SIZES;
struct RSC_IMAGE;

// The generator of the SDL slot: numbers the document, expands "varn_sdl.tpl" or the built-in
// texts into path and leaves the document numbered as the output driver numbered it.
// 1 on success, 0 on failure.
int sdl_write(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image);
// The data writer of "%d"; 0 when a write failed.
int sdl_write_data(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image);
// Prints the built-in template with its help header (the converter's -TS) and closes the
// current output file (standard output is only flushed). 1 or 0.
int tpl_print_sdl(FILE *stream);

// The C literal of a text: "NULL" for no text; length -1 the string, otherwise length - 1
// bytes of a buffer of `buffer` bytes (NUL behind it). *multi_line is set when a line feed
// made the literal continue on the next line. The text lives in a buffer that the next call
// replaces (and sdl_write releases); "<out of memory>" when it cannot be had.
const char *sdl_literal(const char *text, long length, long buffer, int *multi_line);
// Releases the literal buffer.
void sdl_literal_free(void);
