// The picture window: a picture icon's picture shown in a window of its own, where the user
// marks an area (rubber box, Ctrl+A), moves it and drags it onto a pixel editor; its info line,
// information dialog and help, and the openers the desktop and the pixel editor's menu call.
#pragma once

#include <cstdint>

#include "support/img.h"

struct DESK_GROUP;
struct DESK_PICTURE_RECORD;
struct EVT_RECORD;
struct WINDOW_RECORD;

// Loads the icon's picture once (the record keeps it and sets its loaded flag); 1 when loaded.
int pic_ensure_loaded(DESK_PICTURE_RECORD *picture);
// Tops the icon's picture window or opens one, loading the picture first; the icon is
// deselected. The window, or null when the picture could not be loaded or shown.
WINDOW_RECORD *pic_open_window(DESK_GROUP *icon);
// The information dialog of the icon's picture, loading it when needed.
void pic_show_info(DESK_GROUP *icon);
void pic_info_dialog(DESK_PICTURE_RECORD *picture);
// Renews the window's info line: the picture's size and colours, the marked area and, for a
// position x, y inside the picture (-1 for none), that pixel's colour index and colour.
void pic_status(WINDOW_RECORD *window, const DESK_PICTURE_RECORD *picture, int x, int y);
// The info line's text, as pic_status shows it.
void pic_status_text(char *out, size_t size, const DESK_PICTURE_RECORD *picture, int x, int y);
// The window's button handler: drags the marked area, draws a rubber box, unmarks on a double click.
int pic_window_click(WINDOW_RECORD *window, EVT_RECORD *event);
// The picture record a picture window shows (null for other windows).
DESK_PICTURE_RECORD *pic_window_picture(const WINDOW_RECORD *window);

// The 256 VDI colour records (red, green, blue 0 to 1000, unused) listed by pixel value that
// vdi_init_palette takes for the picture: pictures of 1, 2 and 4 planes draw their last pixel
// value in the colour index of pixel 255 of 8 planes, so that colour goes to entry 255 too.
void pic_palette_table(const IMGDESC *picture, int16_t table[1024]);
