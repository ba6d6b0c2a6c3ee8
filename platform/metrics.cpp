// Screen metrics, device capabilities and system colours, all read from one configuration.
#include "platform/metrics.h"

#include <cstddef>

namespace {

// The classic window-system colours at their usual values.
// clang-format off
const PF_SCREEN_CONFIG default_config = {
    1024, 768, 96, 32,
    23, 1, 3, 4, 2, 20, 17, 17,
    24, 21,
    160, 31,
    32, 16, 32,
    500, 4, 4,
    {
        pf_rgb(192, 192, 192),  // scroll bar
        pf_rgb(0, 128, 128),    // desktop background
        pf_rgb(0, 0, 128),      // active caption
        pf_rgb(128, 128, 128),  // inactive caption
        pf_rgb(192, 192, 192),  // menu
        pf_rgb(255, 255, 255),  // window
        pf_rgb(0, 0, 0),        // window frame
        pf_rgb(0, 0, 0),        // menu text
        pf_rgb(0, 0, 0),        // window text
        pf_rgb(255, 255, 255),  // caption text
        pf_rgb(192, 192, 192),  // active border
        pf_rgb(192, 192, 192),  // inactive border
        pf_rgb(128, 128, 128),  // application workspace
        pf_rgb(0, 0, 128),      // highlight
        pf_rgb(255, 255, 255),  // highlight text
        pf_rgb(192, 192, 192),  // button face
        pf_rgb(128, 128, 128),  // button shadow
        pf_rgb(128, 128, 128),  // grey text
        pf_rgb(0, 0, 0),        // button text
        pf_rgb(192, 192, 192),  // inactive caption text
        pf_rgb(255, 255, 255),  // button highlight
        pf_rgb(64, 64, 64),     // 3D dark shadow
        pf_rgb(223, 223, 223),  // 3D light
        pf_rgb(0, 0, 0),        // tool tip text
        pf_rgb(255, 255, 225),  // tool tip background
    },
};
// clang-format on

PF_SCREEN_CONFIG current = default_config;

// The metrics that are a field of the configuration; the few computed ones follow in
// pf_get_system_metrics.
struct MetricField {
  int index;
  int PF_SCREEN_CONFIG::*field;
};

const MetricField metric_fields[] = {
    {PF_SM_CXSCREEN, &PF_SCREEN_CONFIG::width},
    {PF_SM_CYSCREEN, &PF_SCREEN_CONFIG::height},
    {PF_SM_CXVIRTUALSCREEN, &PF_SCREEN_CONFIG::width},
    {PF_SM_CYVIRTUALSCREEN, &PF_SCREEN_CONFIG::height},
    {PF_SM_CXVSCROLL, &PF_SCREEN_CONFIG::vscroll_width},
    {PF_SM_CYVSCROLL, &PF_SCREEN_CONFIG::vscroll_width},
    {PF_SM_CXHTHUMB, &PF_SCREEN_CONFIG::hscroll_height},
    {PF_SM_CYHSCROLL, &PF_SCREEN_CONFIG::hscroll_height},
    {PF_SM_CXHSCROLL, &PF_SCREEN_CONFIG::hscroll_height},
    {PF_SM_CYVTHUMB, &PF_SCREEN_CONFIG::vscroll_width},
    {PF_SM_CYCAPTION, &PF_SCREEN_CONFIG::caption_height},
    {PF_SM_CXBORDER, &PF_SCREEN_CONFIG::border},
    {PF_SM_CYBORDER, &PF_SCREEN_CONFIG::border},
    {PF_SM_CXDLGFRAME, &PF_SCREEN_CONFIG::fixed_frame},
    {PF_SM_CYDLGFRAME, &PF_SCREEN_CONFIG::fixed_frame},
    {PF_SM_CXFRAME, &PF_SCREEN_CONFIG::sizing_frame},
    {PF_SM_CYFRAME, &PF_SCREEN_CONFIG::sizing_frame},
    {PF_SM_CXEDGE, &PF_SCREEN_CONFIG::edge},
    {PF_SM_CYEDGE, &PF_SCREEN_CONFIG::edge},
    {PF_SM_CYMENU, &PF_SCREEN_CONFIG::menu_height},
    {PF_SM_CXSIZE, &PF_SCREEN_CONFIG::caption_button_width},
    {PF_SM_CYSIZE, &PF_SCREEN_CONFIG::caption_button_height},
    {PF_SM_CXMINIMIZED, &PF_SCREEN_CONFIG::minimized_width},
    {PF_SM_CYMINIMIZED, &PF_SCREEN_CONFIG::minimized_height},
    {PF_SM_CXMINSPACING, &PF_SCREEN_CONFIG::minimized_width},
    {PF_SM_CYMINSPACING, &PF_SCREEN_CONFIG::minimized_height},
    {PF_SM_CXICON, &PF_SCREEN_CONFIG::icon_size},
    {PF_SM_CYICON, &PF_SCREEN_CONFIG::icon_size},
    {PF_SM_CXSMICON, &PF_SCREEN_CONFIG::small_icon_size},
    {PF_SM_CYSMICON, &PF_SCREEN_CONFIG::small_icon_size},
    {PF_SM_CXCURSOR, &PF_SCREEN_CONFIG::cursor_size},
    {PF_SM_CYCURSOR, &PF_SCREEN_CONFIG::cursor_size},
    {PF_SM_CXDOUBLECLK, &PF_SCREEN_CONFIG::double_click_width},
    {PF_SM_CYDOUBLECLK, &PF_SCREEN_CONFIG::double_click_height},
};

bool depth_is_valid(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

}  // namespace

const PF_SCREEN_CONFIG *pf_metrics_defaults(void) { return &default_config; }

int pf_metrics_configure(const PF_SCREEN_CONFIG *config) {
  if (!config) {
    current = default_config;
    return 1;
  }
  // A zero or negative size would make every rectangle computation meaningless.
  if (config->width < 1 || config->height < 1 || config->dpi < 1 || !depth_is_valid(config->bits_per_pixel) ||
      config->caption_height < 0 || config->border < 0 || config->fixed_frame < 0 || config->sizing_frame < 0 ||
      config->edge < 0 || config->menu_height < 0 || config->vscroll_width < 0 || config->hscroll_height < 0 ||
      config->minimized_width < 1 || config->minimized_height < 1 || config->double_click_time < 1)
    return 0;
  current = *config;
  return 1;
}

const PF_SCREEN_CONFIG *pf_metrics_config(void) { return &current; }

int pf_get_system_metrics(int index) {
  for (const MetricField &metric : metric_fields)
    if (metric.index == index) return current.*metric.field;
  const int frames = 2 * current.sizing_frame;
  switch (index) {
    case PF_SM_CXFULLSCREEN: return current.width;
    case PF_SM_CYFULLSCREEN: return current.height - current.caption_height;
    case PF_SM_CXMAXIMIZED: return current.width + frames;
    case PF_SM_CYMAXIMIZED: return current.height + frames;
    case PF_SM_CXMAXTRACK: return current.width + frames;
    case PF_SM_CYMAXTRACK: return current.height + frames;
    case PF_SM_CXMIN:
    case PF_SM_CXMINTRACK: return 3 * current.caption_button_width + frames + current.small_icon_size;
    case PF_SM_CYMIN:
    case PF_SM_CYMINTRACK: return current.caption_height + frames;
    case PF_SM_CXICONSPACING:
    case PF_SM_CYICONSPACING: return current.icon_size * 2 + current.icon_size / 2;
    case PF_SM_MOUSEPRESENT:
    case PF_SM_MOUSEWHEELPRESENT:
    case PF_SM_CMONITORS: return 1;
    case PF_SM_CMOUSEBUTTONS: return 3;
    case PF_SM_SWAPBUTTON: return 0;
    default: return 0;
  }
}

int pf_screen_device_caps(int index) {
  switch (index) {
    case PF_DRIVERVERSION: return 0x4000;
    case PF_TECHNOLOGY: return PF_DT_RASDISPLAY;
    // Millimetres of the configured pixels at the configured resolution, rounded.
    case PF_HORZSIZE: return (current.width * 254 + current.dpi * 5) / (current.dpi * 10);
    case PF_VERTSIZE: return (current.height * 254 + current.dpi * 5) / (current.dpi * 10);
    case PF_HORZRES: return current.width;
    case PF_VERTRES: return current.height;
    case PF_BITSPIXEL: return current.bits_per_pixel;
    case PF_PLANES: return 1;
    // Screens of more than 8 bits per pixel have no colour table: the window system says -1.
    case PF_NUMCOLORS: return current.bits_per_pixel > 8 ? -1 : 1 << current.bits_per_pixel;
    case PF_ASPECTX:
    case PF_ASPECTY: return 36;
    case PF_ASPECTXY: return 51;
    case PF_LOGPIXELSX:
    case PF_LOGPIXELSY: return current.dpi;
    case PF_SIZEPALETTE: return current.bits_per_pixel > 8 ? 0 : 1 << current.bits_per_pixel;
    case PF_COLORRES: return current.bits_per_pixel > 8 ? 24 : 18;
    default: return 0;
  }
}

PF_COLORREF pf_get_sys_color(int index) {
  if (index < 0 || index >= PF_COLOR_COUNT) return 0;
  return current.sys_colors[index];
}
