// The screen values the program entry caches, the language of the user, and the 3D look.
#include "gem/vdi/screen.h"

#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_text.h"
#include "platform/dc.h"
#include "platform/kernel.h"
#include "platform/metrics.h"
#include "platform/paint.h"

PF_HINSTANCE win_instance = nullptr;
int16_t win_gui = 0;
int32_t win_show_mode = 10;
int32_t win_classes_kept = 0;

int16_t scr_width = 0, scr_height = 0;
int16_t scr_bits = 0;
int16_t scr_colours = 0;

LOOK_3D look_3d = {0, 0, 0, 0, 0, 0, 0};

// The bits count twice in the product, so one plane of 4 bits gives 1 * 4 * 4 = 16 and is over the
// limit, while four planes of 1 bit give 4 and keep the reported count of 16.
int16_t scr_colours_of(int planes, int bits_per_pixel, int num_colours) {
  // As the system reports it: a screen of 4 or more bits per pixel counts as 32766 colours,
  // whatever NUMCOLORS says (it gives -1 there).
  if (planes * bits_per_pixel * bits_per_pixel > 15) return 32766;
  return (int16_t)num_colours;
}

// Must run before scr_get_rect, scr_num_colors and look_3d_setup are of use: until then the cached
// values are 0, and a setting that depends on the colour count leaves the 3D look off.
void scr_cache(void) {
  scr_width = (int16_t)pf_get_system_metrics(PF_SM_CXSCREEN);
  scr_height = (int16_t)pf_get_system_metrics(PF_SM_CYSCREEN);
  PF_HDC dc = pf_get_dc(nullptr);
  int planes = pf_get_device_caps(dc, PF_PLANES);
  int bits = pf_get_device_caps(dc, PF_BITSPIXEL);
  scr_bits = (int16_t)(planes * bits);
  scr_colours = scr_colours_of(planes, bits, pf_get_device_caps(dc, PF_NUMCOLORS));
  pf_release_dc(nullptr, dc);
}

GRECT *scr_get_rect(GRECT *rect) {
  *rect = {0, 0, scr_width, scr_height};
  return rect;
}

int scr_planes(void) { return scr_bits; }
int scr_num_colors(void) { return scr_colours; }

void scr_size(int16_t *width, int16_t *height) {
  *width = (int16_t)pf_get_system_metrics(PF_SM_CXSCREEN);
  *height = (int16_t)pf_get_system_metrics(PF_SM_CYSCREEN);
}

namespace {

struct LANGUAGE_MAP {
  int primary;
  int number;
};
// English has no entry: it gets 0 from the fallback of lang_of_primary, as does every language
// without a row here.
const LANGUAGE_MAP languages[] = {{0x07, 1}, {0x0A, 2}, {0x0C, 3}, {0x10, 4}, {0x13, 5}};

}  // namespace

int lang_of_primary(int primary) {
  for (const LANGUAGE_MAP &map : languages)
    if (map.primary == primary) return map.number;
  return 0;
}

// The low ten bits of a language id are the primary language, the rest the regional variant. Swiss
// German, 0x0807, is masked to 0x07 and gives 1.
int lang_user_default(void) { return lang_of_primary(pf_get_user_default_lang_id() & 0x3FF); }

int look_3d_setup(void) {
  int mode = settings.draw3d;
  // Modes 1 and 4 ignore the screen, 0 is off, and other values need at least 16 colours.
  bool on = mode == 1 || mode == 4 || (mode != 0 && scr_num_colors() > 15);
  if (!on) {
    look_3d.on = 0;
    look_3d.indicator_changes = 0;
    return 0;
  }
  look_3d.on = 1;
  look_3d.activator_colour = 8;
  look_3d.indicator_colour = 8;
  look_3d.light_text_colour = 9;
  // The same value as light_text_colour in a second variable; change both together.
  vdi_light_text_colour = 9;
  look_3d.background_colour = 8;
  look_3d.indicator_changes = 1;
  look_3d.activator_changes = 0;
  return 1;
}
