// The texts of the picture module that other editors show too: the colour icon page and the
// picture window both refuse a picture the screen's colours cannot show with the same balloon.
#pragma once

// "Sorry, but I can't|display this picture in|the current resolution", every language.
const char *pic_msg_cannot_display(void);
