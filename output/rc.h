// Windows resource script output: turns a resource into an RC script with a header of symbolic
// numbers (RH), icon files of the images and icons of its dialogs, bitmap files of its free
// images and the icon files of the alert symbols, so a Windows program can use its dialogs.
#pragma once
#include <cstdio>

struct RSC_DOC;
struct RSC_SIZES;
struct RSC_IMAGE;
struct RSHDR32;

// The generator of the output driver's RC slot: writes rc_path and rh_path through the
// templates "varn_rc.tpl" and "varn_rh.tpl" (or the built-in texts) and the image files beside
// the document. 1 when both files and every image file were written.
int rc_write(RSC_DOC *doc, RSC_SIZES *layout, const char *rc_path, const char *rh_path, RSC_IMAGE *image);

// The data writer of "%d" in the RC template and the definitions writer of "%D".
int rc_write_data(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout, RSC_IMAGE *image);
int rc_write_defs(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *layout);

// The template printers of the converter's options -TW and -Tw: the help header and the
// built-in text unexpanded; 1, or 0 when a write failed. The stream stays open.
int tpl_print_rc(FILE *stream);
int tpl_print_rh(FILE *stream);

// Writes a quoted script string. Byte 7 becomes "Alt+", control characters and the Atari
// umlauts their escapes; in mnemonic mode every '&' but the one at `position` is doubled.
void rc_quote(const char *text, int position, int mnemonic_mode);
// Chooses the first digit or letter of text (up to a tab) not yet in `used`, adds it to
// `used` and inserts '&' before it; *position gets its offset, or -1. text holds `size` bytes.
void rc_mnemonic(char *text, size_t size, char *used, int *position);
// ", " when comma is set, then the four values halved: GEM pixels become dialog units.
void rc_coords(int x, int y, int w, int h, int comma);
