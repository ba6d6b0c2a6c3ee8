// The screen of a test: the windows' client images composed in z-order over the desktop, each
// with a plain non-client area (frame, caption in the active or inactive colour, menu bar and
// scroll bars in their system colours) and the screen overlay of XOR frames over it, as a
// picture to read pixels from and to write as PNG.
#pragma once

#include <QImage>
#include <string>

QImage kit_screen_image(void);
// Writes the screen as <folder>/<name>.png, the folder being $VARN_KIT_SCREEN_DIR or
// "kit-screens" in the current folder; returns the path, "" when it could not be written.
std::string kit_write_screen_png(const std::string &name);
