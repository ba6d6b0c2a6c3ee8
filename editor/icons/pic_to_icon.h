// Carrying the marked area of a picture into a pixel editor: the pixels, and the palette as the
// user chooses (ignored, matched to the icon's colours or copied).
#pragma once

struct DESK_PICTURE_RECORD;
struct WINDOW_RECORD;

// Takes the picture's marked area into the editor of that window (kinds 5, 6, 7, 12, 16).
void pic_to_icon(DESK_PICTURE_RECORD *picture, WINDOW_RECORD *editor);
