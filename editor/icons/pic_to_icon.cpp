// The transfer of a picture's marked area into a pixel editor.
#include "editor/icons/pic_to_icon.h"

#include "editor/core/editor_msg.h"

void pic_to_icon(DESK_PICTURE_RECORD *, WINDOW_RECORD *) { editor_not_implemented(); }
