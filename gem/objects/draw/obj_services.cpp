// The object library's entries of the window system's services.
#include "gem/objects/draw/obj_services.h"

#include "gem/objects/draw/obj_draw.h"
#include "gem/objects/draw/obj_place.h"
#include "gem/objects/draw/obj_tree.h"
#include "gem/window/win_services.h"

void obj_services_install(void) {
  win_services.obj_draw_rect = obj_draw_rect;
  win_services.obj_clamp_rect = obj_clamp_rect;
  win_services.obj_images_fix = obj_images_fix;
  win_services.obj_images_release = obj_images_release;
}
