// RSX text form: a readable listing of a whole resource document (output switches, name rules,
// file information, header counts, extension slots, palette and every entry with all object
// data). Written beside the resource or by the converter's listing; nothing reads it back.
#pragma once
#include <cstddef>
#include <cstdint>

struct RSC_DOC;
struct RSHDR32;

// Writes the text form to the current output file; `header` is the header doc_compute_sizes
// made for this document. 1, or 0 when a write failed.
int rsx_write(RSC_DOC *doc, const RSHDR32 *header);
// The output driver's writer: `path` (a 260-byte buffer) gets the extension "rsx", becomes the
// document's path, and is written through the safe-write layer (backup extension "rbx"). With
// `ask` (saving under a new name) the overwrite question comes first; a 0 answer gives 0.
int rsx_save(RSC_DOC *doc, char *path, const RSHDR32 *header, int ask);
// The converter's listing: to standard output for a null path, else to the file at path. 1 on
// success.
int rsx_list(RSC_DOC *doc, const char *path, const RSHDR32 *header);
// Whether rsx_save keeps the old file under its backup name (a program setting, default off);
// returns the previous value.
int rsx_set_backup(int on);

// "dd.mm.yyyy hh:mm:ss" of the local time of t; 0 gives "01.01.0000 00:00:00". Returns buf.
enum { RSX_DATE_TEXT_SIZE = 24 };
char *rsx_date_text(char *buf, size_t size, uint32_t t);
