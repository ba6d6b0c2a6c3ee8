// The picture module's shared texts.
#include "editor/core/pic_strings.h"

#include "editor/core/modules/picture_module.h"

const char *pic_msg_cannot_display(void) { return picture_module_string(PIC_CANT_DISPLAY); }
