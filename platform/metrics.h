// Screen metrics, device capabilities and system colours: one configuration of the screen
// the layer pretends to run on (size, resolution, colour depth, frame and caption sizes,
// double-click limits), from which the system-metrics, device-capability and system-colour
// queries answer. The program takes the real screen's size and depth; tests use the
// defaults (1024 x 768, 96 dpi, 32 bits per pixel).
#pragma once

#include "platform/types.h"

// System-metric indexes, as the window system numbers them.
enum {
  PF_SM_CXSCREEN = 0,
  PF_SM_CYSCREEN = 1,
  PF_SM_CXVSCROLL = 2,
  PF_SM_CYHSCROLL = 3,
  PF_SM_CYCAPTION = 4,
  PF_SM_CXBORDER = 5,
  PF_SM_CYBORDER = 6,
  PF_SM_CXDLGFRAME = 7,  // also the fixed frame
  PF_SM_CYDLGFRAME = 8,
  PF_SM_CYVTHUMB = 9,
  PF_SM_CXHTHUMB = 10,
  PF_SM_CXICON = 11,
  PF_SM_CYICON = 12,
  PF_SM_CXCURSOR = 13,
  PF_SM_CYCURSOR = 14,
  PF_SM_CYMENU = 15,
  PF_SM_CXFULLSCREEN = 16,
  PF_SM_CYFULLSCREEN = 17,
  PF_SM_MOUSEPRESENT = 19,
  PF_SM_CYVSCROLL = 20,
  PF_SM_CXHSCROLL = 21,
  PF_SM_SWAPBUTTON = 23,
  PF_SM_CXMIN = 28,
  PF_SM_CYMIN = 29,
  PF_SM_CXSIZE = 30,
  PF_SM_CYSIZE = 31,
  PF_SM_CXFRAME = 32,  // also the sizing frame
  PF_SM_CYFRAME = 33,
  PF_SM_CXMINTRACK = 34,
  PF_SM_CYMINTRACK = 35,
  PF_SM_CXDOUBLECLK = 36,
  PF_SM_CYDOUBLECLK = 37,
  PF_SM_CXICONSPACING = 38,
  PF_SM_CYICONSPACING = 39,
  PF_SM_CMOUSEBUTTONS = 43,
  PF_SM_CXEDGE = 45,
  PF_SM_CYEDGE = 46,
  PF_SM_CXMINSPACING = 47,
  PF_SM_CYMINSPACING = 48,
  PF_SM_CXSMICON = 49,
  PF_SM_CYSMICON = 50,
  PF_SM_CXMINIMIZED = 57,
  PF_SM_CYMINIMIZED = 58,
  PF_SM_CXMAXTRACK = 59,
  PF_SM_CYMAXTRACK = 60,
  PF_SM_CXMAXIMIZED = 61,
  PF_SM_CYMAXIMIZED = 62,
  PF_SM_MOUSEWHEELPRESENT = 75,
  PF_SM_CXVIRTUALSCREEN = 78,
  PF_SM_CYVIRTUALSCREEN = 79,
  PF_SM_CMONITORS = 80,
};

// Device-capability indexes of a screen device context.
enum {
  PF_DRIVERVERSION = 0,
  PF_TECHNOLOGY = 2,
  PF_HORZSIZE = 4,
  PF_VERTSIZE = 6,
  PF_HORZRES = 8,
  PF_VERTRES = 10,
  PF_BITSPIXEL = 12,
  PF_PLANES = 14,
  PF_NUMCOLORS = 24,
  PF_ASPECTX = 40,
  PF_ASPECTY = 42,
  PF_ASPECTXY = 44,
  PF_LOGPIXELSX = 88,
  PF_LOGPIXELSY = 90,
  PF_SIZEPALETTE = 104,
  PF_COLORRES = 108,
};
enum { PF_DT_RASDISPLAY = 1 };

// System-colour indexes.
enum {
  PF_COLOR_SCROLLBAR = 0,
  PF_COLOR_BACKGROUND = 1,
  PF_COLOR_ACTIVECAPTION = 2,
  PF_COLOR_INACTIVECAPTION = 3,
  PF_COLOR_MENU = 4,
  PF_COLOR_WINDOW = 5,
  PF_COLOR_WINDOWFRAME = 6,
  PF_COLOR_MENUTEXT = 7,
  PF_COLOR_WINDOWTEXT = 8,
  PF_COLOR_CAPTIONTEXT = 9,
  PF_COLOR_ACTIVEBORDER = 10,
  PF_COLOR_INACTIVEBORDER = 11,
  PF_COLOR_APPWORKSPACE = 12,
  PF_COLOR_HIGHLIGHT = 13,
  PF_COLOR_HIGHLIGHTTEXT = 14,
  PF_COLOR_BTNFACE = 15,
  PF_COLOR_BTNSHADOW = 16,
  PF_COLOR_GRAYTEXT = 17,
  PF_COLOR_BTNTEXT = 18,
  PF_COLOR_INACTIVECAPTIONTEXT = 19,
  PF_COLOR_BTNHIGHLIGHT = 20,
  PF_COLOR_3DDKSHADOW = 21,
  PF_COLOR_3DLIGHT = 22,
  PF_COLOR_INFOTEXT = 23,
  PF_COLOR_INFOBK = 24,
  PF_COLOR_COUNT = 25
};

// The screen the layer runs on. Sizes are pixels at the configured resolution.
struct PF_SCREEN_CONFIG {
  int width, height;
  int dpi;
  int bits_per_pixel;
  int caption_height;  // caption bar, including its lower line
  int border;          // thin border (WS_BORDER)
  int fixed_frame;     // dialog frame (WS_DLGFRAME, WS_CAPTION without a sizing frame)
  int sizing_frame;    // WS_THICKFRAME
  int edge;            // the sunken client edge (WS_EX_CLIENTEDGE)
  int menu_height;     // one row of a menu bar
  int vscroll_width;   // vertical scroll bar width, also the arrow height
  int hscroll_height;  // horizontal scroll bar height, also the arrow width
  int caption_button_width, caption_button_height;
  int minimized_width, minimized_height;  // a minimised window, also one slot of the icon rows
  int icon_size, small_icon_size, cursor_size;
  int double_click_time;                        // milliseconds
  int double_click_width, double_click_height;  // the box around the first click
  PF_COLORREF sys_colors[PF_COLOR_COUNT];
};

// The defaults: 1024 x 768 at 96 dpi with 32 bits per pixel; caption 23, thin border 1, fixed
// frame 3, sizing frame 4, client edge 2, menu bar 20, scroll bars 17, caption buttons 24 x 21,
// minimised windows 160 x 31, double clicks within 500 ms and a 4 x 4 box.
const PF_SCREEN_CONFIG *pf_metrics_defaults(void);
// Replaces the configuration (null restores the defaults); values below sane limits (a screen
// of less than 1 x 1, a depth other than 1, 4, 8, 16, 24 or 32) are refused with 0.
int pf_metrics_configure(const PF_SCREEN_CONFIG *config);
const PF_SCREEN_CONFIG *pf_metrics_config(void);

int pf_get_system_metrics(int index);     // 0 for an index it does not know
int pf_screen_device_caps(int index);     // what a screen device context answers; 0 for others
PF_COLORREF pf_get_sys_color(int index);  // 0 for an index out of range
