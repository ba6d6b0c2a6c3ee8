// Tool-bar definitions: the buttons a window id's tool bar offers, their order (which the user
// rearranges and the settings file keeps as the "%T" layout text), the placement of the
// buttons in rows for a bar width, and the bar's height.
#pragma once

#include <cstdint>
#include <cstdio>

#include "support/cfg.h"

struct OBJECT;

// Order entries besides button indexes.
enum { TB_SEPARATOR = -2, TB_END = -1 };

// One button: the menu entry whose command it posts, its picture in the icon tree, the id
// that saved layouts name it by, and its tool tip (leading blanks removed, or null).
struct TB_BUTTON {
  int16_t command;
  int16_t icon;
  int16_t id;
  int16_t unused;
  char *text;
};

// One registered definition, in the program-wide list (newest first).
struct TB_DEF {
  int16_t *order;  // button indexes and separators, ended by TB_END; null while none is set
  int16_t order_length;
  TB_BUTTON *buttons;  // the table, in one block with its texts
  int16_t count;
  int32_t shown;
  int32_t at_top;  // 1 the upper edge of the window, 0 the lower
  int16_t bar_id;  // the window id whose windows get this bar
  OBJECT *icon_tree;
  TB_DEF *next;
};

// Finds the definition of a bar id or makes one (shown, at the top, no order, no buttons) at
// the head of the list, and gives it a new button table made from count entries; an entry
// without a text takes the text of the menu tree's object of its command. Null when memory
// runs out (a definition made by this call is then not kept).
TB_DEF *tb_def_make(int bar_id, OBJECT *menu_tree, const TB_BUTTON *buttons, int count, OBJECT *icon_tree);
TB_DEF *tb_def_find(int bar_id);
// Frees every definition with its order and table.
void tb_def_free_all(void);
// Replaces a definition's order by a copy of count entries (TB_END is added); 0 when memory
// runs out (the old order then stays).
int tb_def_set_order(TB_DEF *def, const int16_t *order, int count);

// The "%T" writer: "bar shown at-top" and the button id of each order entry (-2 for a
// separator). 1, or 0 without a definition of that id.
int tb_layout_write(int16_t bar_id, FILE *file);
// The "%T" reader: bar id, shown and at-top flags, then button ids up to the first 0 (or
// the end of the line); unknown ids are dropped. 1, or 0 without a definition of that id.
int tb_layout_read(const char **cursor, CFG_GET_INT_FN get_int);

// One entry placed in the bar: its order position, the entry (a button index, TB_SEPARATOR,
// or TB_END for the place after the last entry), and its box corner in the bar.
struct TB_PLACE {
  int16_t position;
  int16_t entry;
  int16_t x;
  int16_t y;
};
typedef int (*TB_VISIT_FN)(const TB_PLACE *place, void *user);

// Sizes of the layout.
enum { TB_BUTTON_SIZE = 28, TB_PICTURE_SIZE = 24, TB_ROW_STEP = 30, TB_ONE_ROW = 32 };

// Places the entries of an order for a bar width: from (2, 2), a separator takes 6 pixels, a
// button 28, each starting a new row 30 pixels lower first when it would reach the width;
// the walk stops at the order length or the first TB_END and ends with a TB_END place. visit
// (may be null) returns non-zero to stop early. Returns the height of the bar: 32 for one row
// and 30 for every further row.
int tb_layout(const int16_t *order, int length, int width, TB_VISIT_FN visit, void *user);
