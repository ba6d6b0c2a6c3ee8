// The tool bar customise dialog: the pictures a bar offers in one scrolling strip and the bar's
// arrangement in another, with insert, separator and remove, and the tool tip font. OK stores
// the arrangement in the bar's definition and in every open window of its id; Cancel keeps
// everything as it was. The dialog manager and the scroll areas are reached through the
// window system's services, as the dialog library is built above the window system.
#pragma once

#include <cstdint>

#include "gem/desktop/toolbar.h"
#include "gem/window/evt_record.h"

struct DLG_STATE;
struct SL_AREA;
struct WINDOW_RECORD;

// The customise state, owned by the dialog.
struct TB_CUSTOM {
  int16_t *order;  // button indexes and TB_SEPARATOR, ended by TB_END
  int16_t length;
  int16_t capacity;  // entries the order holds besides its end mark
  int16_t symbol;    // selected button index, -1 none
  int16_t position;  // selected position in the order (the end mark counts), -1 none
  WINDOW_RECORD *arrangement;
  WINDOW_RECORD *symbols;
  SL_AREA *arrangement_area;
  SL_AREA *symbol_area;
  TB_REDRAW_FN redraw;
  TB_RECORD *bar;
  int16_t window_id;
  OBJECT *tree;
};

enum { TB_CUSTOM_GROWTH = 50, TB_CUSTOM_CELL = 28, TB_CUSTOM_CLOSED = 0x7FFF };

// The customise operation of a tool bar: shows the dialog for the window's bar.
void tb_customise(WINDOW_RECORD *window, TB_REDRAW_FN redraw);
// Opens a gap at the selected position (the order grows by 50 when full); 1, or 0 without
// memory.
int tb_order_make_room(TB_CUSTOM *custom);

// The pieces of the dialog, for the ones who run it: the state with its two strips and their
// scroll areas in the tree (null when anything fails, nothing then left), the update function,
// the exit handler and the free function.
TB_CUSTOM *tb_custom_new(WINDOW_RECORD *window, TB_REDRAW_FN redraw, OBJECT *tree);
void tb_custom_update(DLG_STATE *state);
int16_t tb_custom_exit(DLG_STATE *state, int object);
void tb_custom_free(void *user, int exit_object);
// The strips' button functions (pointer in the strip's coordinates).
int tb_custom_symbol_click(WINDOW_RECORD *strip, EVT_RECORD *event);
int tb_custom_order_click(WINDOW_RECORD *strip, EVT_RECORD *event);
