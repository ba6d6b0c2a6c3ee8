// The screen and 3D values of object drawing.
#include "gem/objects/draw/obj_look3d.h"

#include "gem/window/vdi_text.h"
#include "platform/metrics.h"

// A 3D look on a screen of many colours until the start-up reads the real screen.
OBJ_LOOK3D obj_look3d = {32766, 32, 3, 1, 8, 8, 8, 1, 0};

void obj_look3d_read_screen(void) {
  int bits = pf_screen_device_caps(PF_PLANES) * pf_screen_device_caps(PF_BITSPIXEL);
  int colours = pf_screen_device_caps(PF_NUMCOLORS);
  // Screens of 4 bits a pixel and more count as "many" whatever their colour count says.
  if (bits * pf_screen_device_caps(PF_BITSPIXEL) > 15) colours = 32766;
  obj_look3d.planes = static_cast<int16_t>(bits);
  obj_look3d.colours = static_cast<int16_t>(colours > 32766 ? 32766 : colours);
}

int obj_look3d_setup(int draw3d) {
  obj_look3d.draw3d = static_cast<int16_t>(draw3d);
  bool on = draw3d == 1 || draw3d == 4 || (draw3d != 0 && obj_look3d.colours > 15);
  if (!on) {
    obj_look3d.on = 0;
    obj_look3d.indicator_change = 0;
    return 0;
  }
  obj_look3d.on = 1;
  obj_look3d.activator = 8;
  obj_look3d.indicator = 8;
  obj_look3d.background = 8;
  obj_look3d.indicator_change = 1;
  obj_look3d.activator_change = 0;
  vdi_light_text_colour = 9;
  return 1;
}
