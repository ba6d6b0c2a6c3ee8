// GEM records and constants shared by the whole system, in their in-memory form:
// every field that GEM keeps as a 32-bit address (ob_spec, data and text pointers,
// user words) is pointer-sized here. Files are read and written only through the
// explicit encoders of the resource formats, never by copying these records.
#pragma once

#include <cstdint>

// A rectangle of x, y, w, h: the unit of all window, object and drawing calls.
struct GRECT {
  int16_t g_x;
  int16_t g_y;
  int16_t g_w;
  int16_t g_h;
};

// Text object record (28 bytes in a file).
struct TEDINFO {
  char *te_ptext;
  char *te_ptmplt;
  char *te_pvalid;
  int16_t te_font;
  int16_t te_fontid;
  int16_t te_just;
  int16_t te_color;
  int16_t te_fontsize;
  int16_t te_thickness;
  int16_t te_txtlen;
  int16_t te_tmplen;
};

// Monochrome icon (34 bytes in a file). Image data are bytes in screen order: the
// first byte holds the leftmost eight pixels, most significant bit first.
struct ICONBLK {
  uint8_t *ib_pmask;
  uint8_t *ib_pdata;
  char *ib_ptext;
  int16_t ib_char;  // low byte the character, high byte the colours
  int16_t ib_xchar;
  int16_t ib_ychar;
  int16_t ib_xicon;
  int16_t ib_yicon;
  int16_t ib_wicon;
  int16_t ib_hicon;
  int16_t ib_xtext;
  int16_t ib_ytext;
  int16_t ib_wtext;
  int16_t ib_htext;
};

// One resolution of a colour icon (a 22-byte head in a file).
struct CICON {
  int16_t num_planes;
  uint8_t *col_data;  // num_planes planes of one icon plane each
  uint8_t *col_mask;  // one plane
  uint8_t *sel_data;  // selected form: both present or both null
  uint8_t *sel_mask;
  CICON *next_res;
};

// Colour icon: the monochrome icon and the list of its resolutions.
struct CICONBLK {
  ICONBLK monoblk;
  CICON *mainlist;
};

// Bit image (14 bytes in a file).
struct BITBLK {
  uint8_t *bi_pdata;
  int16_t bi_wb;  // width in bytes
  int16_t bi_hl;  // height in lines
  int16_t bi_x;
  int16_t bi_y;
  int16_t bi_color;
};

// User-defined object (8 bytes in a file). ub_code is null, the program's default draw
// routine, or an owned text that a loaded file carried.
struct USERBLK {
  void *ub_code;
  intptr_t ub_parm;
};

// The spec of an object: a plain value or a pointer to its record, by object type.
union OBSPEC {
  intptr_t index;
  TEDINFO *tedinfo;
  BITBLK *bitblk;
  ICONBLK *iconblk;
  CICONBLK *ciconblk;
  USERBLK *userblk;
  char *free_string;
  OBSPEC *indirect;  // target of an object with INDIRECT set
};

// One object of a tree (24 bytes in a file).
struct OBJECT {
  int16_t ob_next;
  int16_t ob_head;
  int16_t ob_tail;
  uint16_t ob_type;  // extended type in the high byte
  uint16_t ob_flags;
  uint16_t ob_state;
  OBSPEC ob_spec;
  int16_t ob_x;
  int16_t ob_y;
  int16_t ob_width;
  int16_t ob_height;
};

// Mouse form: hot spot, planes, colours, 16-word mask and data (37 words; a mouse-cursor
// entry keeps one in a bit image 2 bytes wide and 37 lines high).
struct MFORM {
  int16_t mf_xhot;
  int16_t mf_yhot;
  int16_t mf_nplanes;
  int16_t mf_fg;
  int16_t mf_bg;
  int16_t mf_mask[16];
  int16_t mf_data[16];
};

// Object indexes of a tree.
constexpr int16_t ROOT = 0;
constexpr int16_t NIL = -1;

// Object types (low byte of ob_type).
constexpr int G_BOX = 20;
constexpr int G_TEXT = 21;
constexpr int G_BOXTEXT = 22;
constexpr int G_IMAGE = 23;
constexpr int G_USERDEF = 24;
constexpr int G_IBOX = 25;
constexpr int G_BUTTON = 26;
constexpr int G_BOXCHAR = 27;
constexpr int G_STRING = 28;
constexpr int G_FTEXT = 29;
constexpr int G_FBOXTEXT = 30;
constexpr int G_ICON = 31;
constexpr int G_TITLE = 32;
constexpr int G_CICON = 33;
constexpr int G_SWBUTTON = 34;
constexpr int G_POPUP = 35;
constexpr int G_EDIT = 37;
constexpr int G_SHORTCUT = 38;
constexpr int G_SLIST = 39;
constexpr int G_EXTBOX = 40;
constexpr int G_OBLINK = 41;

// ob_flags bits.
constexpr uint16_t OF_NONE = 0x0000;
constexpr uint16_t OF_SELECTABLE = 0x0001;
constexpr uint16_t OF_DEFAULT = 0x0002;
constexpr uint16_t OF_EXIT = 0x0004;
constexpr uint16_t OF_EDITABLE = 0x0008;
constexpr uint16_t OF_RBUTTON = 0x0010;
constexpr uint16_t OF_LASTOB = 0x0020;
constexpr uint16_t OF_TOUCHEXIT = 0x0040;
constexpr uint16_t OF_HIDETREE = 0x0080;
constexpr uint16_t OF_INDIRECT = 0x0100;
constexpr uint16_t OF_FL3DIND = 0x0200;
constexpr uint16_t OF_FL3DBAK = 0x0400;
constexpr uint16_t OF_FL3DACT = 0x0600;
constexpr uint16_t OF_MOVEABLE = 0x0800;
constexpr uint16_t OF_POPUP = 0x1000;

// ob_state bits.
constexpr uint16_t OS_NORMAL = 0x0000;
constexpr uint16_t OS_SELECTED = 0x0001;
constexpr uint16_t OS_CROSSED = 0x0002;
constexpr uint16_t OS_CHECKED = 0x0004;
constexpr uint16_t OS_DISABLED = 0x0008;
constexpr uint16_t OS_OUTLINED = 0x0010;
constexpr uint16_t OS_SHADOWED = 0x0020;
constexpr uint16_t OS_WHITEBAK = 0x0040;
constexpr uint16_t OS_DRAW3D = 0x0080;

// The classic GEM spellings of the same bits.
constexpr uint16_t SELECTABLE = OF_SELECTABLE;
constexpr uint16_t DEFAULT = OF_DEFAULT;
constexpr uint16_t EXIT = OF_EXIT;
constexpr uint16_t EDITABLE = OF_EDITABLE;
constexpr uint16_t RBUTTON = OF_RBUTTON;
constexpr uint16_t LASTOB = OF_LASTOB;
constexpr uint16_t TOUCHEXIT = OF_TOUCHEXIT;
constexpr uint16_t HIDETREE = OF_HIDETREE;
constexpr uint16_t INDIRECT = OF_INDIRECT;
constexpr uint16_t NORMAL = OS_NORMAL;
constexpr uint16_t SELECTED = OS_SELECTED;
constexpr uint16_t CROSSED = OS_CROSSED;
constexpr uint16_t CHECKED = OS_CHECKED;
constexpr uint16_t DISABLED = OS_DISABLED;
constexpr uint16_t OUTLINED = OS_OUTLINED;
constexpr uint16_t SHADOWED = OS_SHADOWED;
constexpr uint16_t WHITEBAK = OS_WHITEBAK;
constexpr uint16_t DRAW3D = OS_DRAW3D;
