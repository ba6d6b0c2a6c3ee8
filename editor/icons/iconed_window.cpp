// The pixel editor's window: set-up, the tool box with each window's own states and its two
// drawn objects, tracking and the info line, the colour choice, the title, closing with the
// write-back, the drop answer, "Icon Information" and help.
#include "editor/icons/iconed_window.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "editor/core/doc_windows.h"
#include "editor/core/safety.h"
#include "editor/core/winpos.h"
#include "editor/icons/cicon_planes.h"
#include "editor/icons/iconed_commands.h"
#include "editor/icons/iconed_draw.h"
#include "editor/icons/iconed_pixels.h"
#include "editor/icons/iconed_state.h"
#include "editor/icons/iconed_tools.h"
#include "editor/icons/modules/iconed_module.h"
#include "gem/desktop/desk.h"
#include "gem/dialog/alert_dialog.h"
#include "gem/dialog/dlg.h"
#include "gem/draw/obj_draw.h"
#include "gem/objects/alert.h"
#include "gem/objects/modules/message_module.h"
#include "gem/objects/obj_find.h"
#include "gem/objects/obj_text.h"
#include "gem/objects/rect.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_gdi.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_state.h"
#include "gem/window/evt_record.h"
#include "gem/window/menu_bar.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "gem/window/win_title.h"
#include "gem/window/win_tree.h"
#include "resource/doc.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/img.h"
#include "support/lang.h"
#include "support/mem.h"

// Ties an ICONED_STATE to its WINDOW_RECORD in iconed_window_setup and fills the callback slots,
// which find the state again through iconed_state_of. The tool box is a single tree shared by the
// editor windows, so iconed_wc_tools copies a window's own flags and states into it. The tracked
// cell is shared too: iconed_track writes it and the drawing tools read it through
// iconed_tracked_cell. Closing runs in order: iconed_wc_close_query decides and stores the copy,
// iconed_wc_closed puts it into the document, and iconed_wc_destroy unlinks and frees the state.
int16_t iconed_zoom = 7;

namespace {

// A window of its own for each editor; the menu bar and the tool box follow the view settings
// of the editors' window kinds.
int view_slot(void) { return win_kind_slot(WINDOW_KIND_ICON); }

// Loaded once by iconed_module_init and stays null while loading fails, so a later call tries
// again.
OBJECT *tools = nullptr;

// The last tracked cell of the object frame, -1 for none.
int16_t tracked_column = -1, tracked_row = -1;

// Rows of the palette by plane count.
const int palette_rows[8] = {1, 2, 2, 4, 4, 8, 8, 16};
// The window kind of a picture window, whose pictures the editor takes.
const int WINDOW_KIND_PICTURE_VIEW = 8;
// Results of the drop answer.
const int DROP_OWN = -1, DROP_SAME_KIND = -2, DROP_PICTURE = -5;

bool is_open(const WINDOW_RECORD *window) { return window && window->open_count > 0; }

// False for images that know only two colours. For those the palette has the mask colour in cell 0
// and the data colour in cell 1, and pen_colour holds one of the two instead of a cell number.
bool is_colour(const ICONED_STATE *state) { return state->type == G_CICON && state->planes > 1; }

// With -1 in both, the next iconed_track over the image sees a new cell and writes the status line
// again.
void forget_tracked(void) { tracked_column = tracked_row = -1; }

// The editor window is still what the object or entry names: a close the library forces as it
// frees the object takes the link away first.
bool attached(const WINDOW_RECORD *window, const ICONED_STATE *state) {
  // The node's link counts where there is a node; the entry's is asked only for objects without
  // one. When neither names this window the edits have no place to go, and the close goes on
  // without writing them.
  if (state->node) return state->node->window == window;
  return state->entry && state->entry->window == window;
}

// The document of the edited object.
RSC_DOC *doc_of(const ICONED_STATE *state) { return state->entry ? state->entry->doc : nullptr; }

// The copy takes the place of the document's record; the document counts as modified only now.
void put_in_place(WINDOW_RECORD *window, ICONED_STATE *state) {
  if (state->type == G_CICON) {
    CICONBLK *icon = static_cast<CICONBLK *>(state->spec);
    // The 1-plane resolution the opener made from the icon part goes again; one that holds
    // pixels of its own (a file may have such) stays.
    if (cicon_mono_is_icon_part(icon)) cicon_remove_planes(icon, 1);
  }
  if (state->node) {
    // The old record is released and its pointer replaced at once, so the document is not left
    // naming freed memory.
    iconed_free_spec(state->type, state->node->spec.ciconblk);
    state->node->spec.index = reinterpret_cast<intptr_t>(state->spec);
  } else if (state->entry) {
    iconed_free_spec(G_IMAGE, state->entry->data.image);
    state->entry->data.image = static_cast<BITBLK *>(state->spec);
  }
  // The document now owns the copy. The state lets go of it here because iconed_wc_closed destroys
  // the state right afterwards.
  state->spec = nullptr;
  if (RSC_DOC *doc = doc_of(state)) doc_set_modified(doc, 1);
  // For an object of a tree the entry's window is the tree's window, which has to show the new
  // picture. For a free image it is this editor itself, which the comparison below leaves out.
  WINDOW_RECORD *tree_window = state->entry ? static_cast<WINDOW_RECORD *>(state->entry->window) : nullptr;
  if (tree_window && tree_window != window && win_is_record(tree_window) && tree_window->id == WINDOW_KIND_TREE &&
      is_open(tree_window))
    win_redraw_work(tree_window);
}

// lang_pick_dup hands over a copy of the text that has to be freed here; when even that copy
// fails, no alert is shown.
void show_no_memory(int64_t bytes) {
  char *text = lang_pick_dup(ui_string(MSG_NO_MEMORY), ui_language());
  if (text) alert_printf(text, static_cast<long>(bytes));
  mem_free(text);
}

// What a store of the copy asks for at most: every plane of the image at its size.
int64_t store_bytes(const ICONED_STATE *state) {
  // The 1 added to the planes is for the mask: 32 by 32 pixels in 4 planes give 4 * 32 * 5 = 640
  // bytes. The cast comes first so the product is worked out in 64 bits.
  return static_cast<int64_t>(state->width / 8) * state->height * (state->planes + 1);
}

// The drawing routines of the tool box's two drawn objects: the pen colour and the palette.
void frame(WORKSTATION *ws, const GRECT &rect, int colour) {
  // The pen that was selected is put back afterwards, so the drawing that follows finds the
  // workstation as it was.
  PF_HPEN saved = vdi_select_pen(ws, 1, 0, colour);
  vdi_frame_rect(ws, &rect);
  vdi_restore_object(ws, vdi_gdi(saved));
}

// The colour a palette cell shows and whether it is the current one.
void palette_cell_colour(const ICONED_STATE *state, int cell, int *index, bool *current) {
  *index = iconed_palette_colour(state, cell);
  // Brings pen_colour to a cell number: the colour itself with several planes, otherwise cell 0
  // for the mask colour and cell 1 for the other. It is the reverse of iconed_palette_colour.
  int pen_cell = is_colour(state) ? state->pen_colour : state->pen_colour != state->mask_colour ? 1 : 0;
  *current = cell == pen_cell;
}

int draw_palette(PARMBLK *parm) {
  // The window arrives through the ub_parm that iconed_wc_tools sets, which is how one shared tree
  // draws the colours of the right window.
  WINDOW_RECORD *window = reinterpret_cast<WINDOW_RECORD *>(parm->pb_parm);
  ICONED_STATE *state = iconed_state_of(window);
  WORKSTATION *ws = obj_draw_ws();
  if (!state || !ws) return parm->pb_currstate;
  ICONED_PALETTE grid = iconed_palette_grid(state);
  // Whole pixels only: a width of 100 with 16 columns gives cells of 6 and leaves 4 pixels over at
  // the right. iconed_palette_hit divides the same way, so the two agree on the cell size.
  int cell_w = parm->pb_w / grid.columns, cell_h = parm->pb_h / grid.rows;
  GRECT current_rect = {0, 0, 0, 0};
  for (int cell = 0; cell < grid.colours; ++cell) {
    GRECT rect = {static_cast<int16_t>(parm->pb_x + cell % grid.columns * cell_w),
                  static_cast<int16_t>(parm->pb_y + cell / grid.columns * cell_h), static_cast<int16_t>(cell_w),
                  static_cast<int16_t>(cell_h)};
    int index;
    bool current;
    palette_cell_colour(state, cell, &index, &current);
    iconed_fill_colour(ws, state, &rect, index);
    if (is_colour(state)) frame(ws, rect, 0);
    if (current) current_rect = rect;
  }
  // Drawn after the loop so that no later cell can paint over the mark. A width of 0 means that no
  // cell matched the pen.
  if (current_rect.g_w) frame(ws, current_rect, 1);
  // One pixel outside the object on each side, so the border takes nothing from the cells.
  GRECT outside = {static_cast<int16_t>(parm->pb_x - 1), static_cast<int16_t>(parm->pb_y - 1),
                   static_cast<int16_t>(parm->pb_w + 2), static_cast<int16_t>(parm->pb_h + 2)};
  frame(ws, outside, 1);
  return parm->pb_currstate;
}

int draw_pen_colour(PARMBLK *parm) {
  WINDOW_RECORD *window = reinterpret_cast<WINDOW_RECORD *>(parm->pb_parm);
  ICONED_STATE *state = iconed_state_of(window);
  WORKSTATION *ws = obj_draw_ws();
  if (!state || !ws) return parm->pb_currstate;
  GRECT outer = {parm->pb_x, parm->pb_y, parm->pb_w, parm->pb_h};
  frame(ws, outer, 1);
  // Set in by 2 pixels on each side, which takes 4 off the width and the height and keeps the
  // colour clear of the border.
  GRECT inside = {static_cast<int16_t>(parm->pb_x + 2), static_cast<int16_t>(parm->pb_y + 2),
                  static_cast<int16_t>(parm->pb_w - 4), static_cast<int16_t>(parm->pb_h - 4)};
  iconed_fill_colour(ws, state, &inside, state->pen_colour);
  return parm->pb_currstate;
}

// Needed once for each loaded tree, since the routines are the same for all windows; only ub_parm
// changes from window to window.
void install_drawing(OBJECT *tree) {
  for (int object : {int(TB_PALETTE), int(TB_PEN_COLOUR)}) {
    USERBLK *user = tree[object].ob_spec.userblk;
    if (user) user->ub_code = reinterpret_cast<void *>(object == TB_PALETTE ? draw_palette : draw_pen_colour);
  }
}

// An empty text is handed on as null, so callers can clear the line with either.
void show_info_line(WINDOW_RECORD *window, const char *text) { win_set_info(window, text && *text ? text : nullptr); }

// "C: %d rgb:%u/%u/%u" of a colour index.
void colour_line(char *out, size_t size, const ICONED_STATE *state, int index, bool with_place, int x, int y) {
  unsigned r, g, b;
  iconed_colour_bytes(state, index, &r, &g, &b);
  if (with_place)
    std::snprintf(out, size, " X: %-3d  Y: %-3d  C: %-3d rgb:%u/%u/%u", x, y, index, r, g, b);
  else
    std::snprintf(out, size, "C: %d rgb:%u/%u/%u", index, r, g, b);
}

// Window slots without a Part of their own.
void iconed_wc_opened(WINDOW_RECORD *window) {
  ICONED_STATE *state = iconed_state_of(window);
  window->scroll_x = window->scroll_y = 0;
  if (state) iconed_set_doc_size(window, state);
}

void iconed_wc_sel_clear(WINDOW_RECORD *window) {
  forget_tracked();
  // The selection's owner is dropped only if it is this window; another window stays the owner.
  if (win_sel_owner == window) win_sel_owner = nullptr;
  bset_clear(&win_selection);
}

void iconed_wc_deactivate(WINDOW_RECORD *) { forget_tracked(); }

void iconed_wc_help(WINDOW_RECORD *) { help_show_topic(iconed_module_string(ICONED_HELP_TOPIC)); }

// GEM marks a double click in the top bit of the object number, so that bit is masked off before
// the comparison with the OK button.
int16_t info_filter(DLG_STATE *, int object) { return (object & 0x7FFF) == II_OK || object == DLG_EXIT_NONE ? 0 : -2; }

}  // namespace

int iconed_module_init(void) {
  if (tools) return 1;
  // Start values for the case that vdi_char_cell leaves them alone; a height of 16 selects the
  // normal tool box, one of 12 or less the small one.
  int16_t cell_w = 8, cell_h = 16;
  vdi_char_cell(nullptr, &cell_w, &cell_h);
  tools = iconed_module_tree(cell_h <= 12 ? ICONED_TOOLS_SMALL : ICONED_TOOLS);
  if (!tools) return 0;
  install_drawing(tools);
  return 1;
}

OBJECT *iconed_tool_tree(void) {
  // The result is not asked for: after a failure tools is still null, and iconed_window_setup then
  // goes on without a tool box.
  iconed_module_init();
  return tools;
}

int iconed_is_editor_kind(int kind) {
  return kind == WINDOW_KIND_IMAGE_OBJECT || kind == WINDOW_KIND_ICON || kind == WINDOW_KIND_FREE_IMAGE ||
         kind == WINDOW_KIND_COLOUR_ICON || kind == WINDOW_KIND_MOUSE;
}

ICONED_STATE *iconed_state_of(const WINDOW_RECORD *window) {
  // The kind is tested before owner_value is read as a pointer, since only the editor kinds are
  // taken to keep an ICONED_STATE there. After iconed_wc_destroy the value is 0 and the answer is
  // null.
  if (!window || !iconed_is_editor_kind(window->id)) return nullptr;
  return reinterpret_cast<ICONED_STATE *>(window->owner_value);
}

void iconed_window_setup(WINDOW_RECORD *window, ICONED_STATE *state) {
  // Has to come before the title is set below, because iconed_set_title finds the state through
  // this value.
  window->owner_value = reinterpret_cast<intptr_t>(state);
  window->owner_data = state->entry;
  state->window = window;
  WIN_SLOTS &cb = window->callbacks;
  cb.wc_tools = iconed_wc_tools;
  cb.wc_opened = iconed_wc_opened;
  cb.wc_closed = iconed_wc_closed;
  cb.wc_destroy = iconed_wc_destroy;
  cb.wc_close_query = iconed_wc_close_query;
  cb.wc_redraw = iconed_wc_redraw;
  cb.wc_drop = iconed_wc_drop;
  cb.wc_button = iconed_wc_button;
  cb.wc_sel_clear = iconed_wc_sel_clear;
  cb.wc_key = iconed_wc_key;
  cb.wc_info = iconed_wc_info;
  cb.wc_help = iconed_wc_help;
  cb.wc_activate = win_nothing;
  cb.wc_deactivate = iconed_wc_deactivate;
  cb.wc_motion = iconed_wc_motion;
  cb.wc_menu_command = iconed_wc_menu_command;
  cb.wc_menu_update = iconed_wc_menu_update;
  cb.wc_calc_work = iconed_wc_calc_work;
  // The redraw slot paints the whole work area, cells without clearing on full redraws.
  window->state |= WIN_ST_OWN_BACKGROUND;
  // The picture entries first: the window's menu is built from the tree's texts as they stand,
  // and later renewals change only what differs from the tree.
  iconed_update_picture_lists();
  menu_bar_set(window, iconed_module_tree(ICONED_MENU), iconed_wc_menu_command);
  // menu_kept holds the window's menu in either case; the view setting only decides whether it
  // shows.
  window->menu_shown = settings.menus[view_slot()] ? window->menu_kept : nullptr;
  window->tool_tree = iconed_tool_tree();
  if (window->tool_tree) win_tools_layout(window);
  iconed_set_title(window);
  iconed_set_doc_size(window, state);
  int step = iconed_step(state);
  bool tools_shown = window->tool_tree && view_slot() > 0 && settings.parts[view_slot()];
  int tools_width = tools_shown ? window->tool_tree[0].ob_width : 0;
  // Room for the image with its offset and two more cells. An image 32 wide at x 0 with step 8 and
  // no tool box asks for (0 + 32 + 2) * 8 = 272 pixels.
  int width = tools_width + (state->x + state->width + 2) * step;
  int height = (state->y + state->height + 2) * step + state->preview_height;
  if (tools_shown) {
    GRECT palette;
    obj_rect(window->tool_tree, TB_PALETTE, &palette);
    // The palette's lower edge is measured from the tool box's top, and 40 pixels are added. A
    // small image thus still gets a window tall enough for the palette.
    int lower = palette.g_y + palette.g_h - window->tool_tree[0].ob_y + 40;
    if (lower > height) height = lower;
  }
  int16_t screen_w = 0, screen_h = 0;
  scr_size(&screen_w, &screen_h);
  // A screen size of 0 means none was reported, and the wanted size is then left as it is.
  if (screen_w > 0 && width > screen_w) width = screen_w;
  if (screen_h > 0 && height > screen_h) height = screen_h;
  window->requested = GRECT{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
}

// The document spans the whole buffer plus the image's offset, not just the image, so a resize can
// reach as far as the buffer allows. Scroll offsets are cut to whole steps, 21 at step 8 becoming
// 16, because iconed_track divides pointer and scroll separately and would otherwise be off by a
// part of a cell.
void iconed_set_doc_size(WINDOW_RECORD *window, ICONED_STATE *state) {
  int step = iconed_step(state);
  window->cell_w = window->cell_h = static_cast<int16_t>(step);
  window->line_x = window->line_y = 1;
  window->doc_w = static_cast<int32_t>(step) * (state->buffer_width + state->x);
  window->doc_h = static_cast<int32_t>(step) * (state->buffer_rows + state->y);
  // Offsets stay whole steps.
  window->scroll_x -= window->scroll_x % step;
  window->scroll_y -= window->scroll_y % step;
  // Also called from the set-up, when the window is not yet open and its scroll bars are left
  // alone.
  if (is_open(window)) win_update_scrollbars(window, 3, 3);
}

void iconed_set_title(WINDOW_RECORD *window) {
  ICONED_STATE *state = iconed_state_of(window);
  if (!state) return;
  const char *name = "";
  // Free images and mouse shapes take their name from the entry; the other kinds are objects of a
  // tree and take the node's.
  if (window->id == WINDOW_KIND_FREE_IMAGE || window->id == WINDOW_KIND_MOUSE)
    name = state->entry ? state->entry->name : "";
  else if (state->node)
    name = state->node->name;
  if (!state->modified) {
    win_set_title(window, name);
    return;
  }
  // The 4 extra bytes hold the star, the blank and the closing zero; snprintf cuts a longer name
  // instead of running over. Without a name the title is the star alone.
  char title[OBJ_NAME_SIZE + 4];
  std::snprintf(title, sizeof title, *name ? "* %s" : "*", name);
  win_set_title(window, title);
}

void iconed_mark_modified(WINDOW_RECORD *window, ICONED_STATE *state, int value, int refresh) {
  // Only the first change stores its value and renews the title. Later changes leave both alone
  // until modified is 0 again, while the refresh below is done whenever it is asked for.
  if (!state->modified) {
    iconed_modified_store(state, value);
    iconed_set_title(window);
  }
  if (refresh) iconed_refresh_preview(window, state);
}

void iconed_refresh_preview(WINDOW_RECORD *window, ICONED_STATE *state) {
  // Stored even when no preview is shown, so the copy follows the pixels in either case.
  iconed_store(state);
  if (!state->preview_height) return;
  iconed_preview_spec(state);
  iconed_redraw_preview(window, state);
}

void iconed_set_pen(WINDOW_RECORD *window, ICONED_STATE *state, int index) {
  // A mask pixel is only set or clear, so the colour cannot be chosen while the mask alone is
  // edited.
  if (state->mask && state->plane_mode == IM_MASK) return;
  int colour = index;
  // With two colours, cell 0 stands for the mask colour and any other cell for the data colour,
  // the same mapping as in iconed_palette_colour.
  if (!is_colour(state)) colour = index == 0 ? state->mask_colour : state->data_colour;
  if (colour == state->pen_colour) return;
  state->pen_colour = static_cast<int16_t>(colour);
  iconed_redraw_tool(window, TB_PALETTE);
  iconed_redraw_tool(window, TB_PEN_COLOUR);
}

void iconed_set_planes(WINDOW_RECORD *window, ICONED_STATE *state, int planes) {
  // The planes are switched whether or not the window is open; only the redrawing of the tools
  // that depend on them needs an open window with its tool box showing.
  iconed_planes_switch(state, planes);
  if (!is_open(window) || !iconed_shows_tools(window)) return;
  for (int object : {int(TB_PLANES), int(TB_PALETTE), int(TB_PEN_COLOUR), int(TB_SELECTED)})
    iconed_redraw_tool(window, object);
}

// tool_place is 2 only after iconed_wc_tools has accepted the tool box, so a tree that is loaded
// but hidden by the view settings does not count.
int iconed_shows_tools(const WINDOW_RECORD *window) { return window && window->tool_tree && window->tool_place == 2; }

void iconed_redraw_tool(WINDOW_RECORD *window, int object) {
  // Drawn on a cleared background: an image that loses SELECTED shows its set pixels alone.
  if (is_open(window) && iconed_shows_tools(window)) win_redraw_obj(window, object, 1);
}

int iconed_tool_at(WINDOW_RECORD *window, int x, int y) {
  if (!iconed_shows_tools(window)) return -1;
  return obj_find(&window->look, window->tool_tree, 0, 8, x, y);
}

ICONED_PALETTE iconed_palette_grid(const ICONED_STATE *state) {
  // A plane count outside 1 to 8 is treated as 1, which keeps the index within palette_rows. With
  // 4 planes there are 16 colours in 4 rows of 4, with 8 planes 256 in 16 rows of 16.
  int n = state->planes >= 1 && state->planes <= 8 ? state->planes : 1;
  ICONED_PALETTE grid;
  grid.colours = 1 << n;
  grid.rows = palette_rows[n - 1];
  grid.columns = grid.colours / grid.rows;
  return grid;
}

int iconed_palette_colour(const ICONED_STATE *state, int cell) {
  if (is_colour(state)) return cell;
  return cell ? state->data_colour : state->mask_colour;
}

int iconed_palette_hit(const ICONED_STATE *state, const GRECT *palette, int x, int y) {
  ICONED_PALETTE grid = iconed_palette_grid(state);
  int cell_h = palette->g_h / grid.rows, cell_w = palette->g_w / grid.columns;
  // A palette with less than one pixel for each row or column would lead to a division by zero;
  // cell 0 is given instead.
  if (cell_h <= 0 || cell_w <= 0) return 0;
  int row = (y - palette->g_y) / cell_h, column = (x - palette->g_x) / cell_w;
  int index = grid.columns * row + column;
  // Positions off the grid are held between 0 and the last colour, so the result can be used as a
  // palette cell without a further test.
  if (index < 0) index = 0;
  if (index > grid.colours - 1) index = grid.colours - 1;
  return index;
}

int iconed_own_palette(const ICONED_STATE *state) {
  return state->type == G_CICON && state->planes == 8 && scr_bits > 8;
}

void iconed_colour_bytes(const ICONED_STATE *state, int index, unsigned *red, unsigned *green, unsigned *blue) {
  if (state->type == G_CICON && state->planes == 8) {
    // The palette is ordered by pixel value and not by colour index, so the index is converted
    // first. Other images ask the VDI, whose 0 to 1000 scale is then brought to bytes in place.
    const IMG_RGB &c = state->palette[iconed_pixel_value(index, 8)];
    *red = c.red, *green = c.green, *blue = c.blue;
    return;
  }
  int16_t rgb[3] = {0, 0, 0};
  vdi_color(nullptr, index, 0, rgb);
  img_rgb_vdi_to_rgb8(rgb);
  *red = static_cast<unsigned>(rgb[0]), *green = static_cast<unsigned>(rgb[1]), *blue = static_cast<unsigned>(rgb[2]);
}

void iconed_status(WINDOW_RECORD *window, ICONED_STATE *state, int x, int y) {
  char line[96];
  std::snprintf(line, sizeof line, " X: %-3d  Y: %-3d", x, y);
  bool inside = x >= 0 && y >= 0 && x < state->width && y < state->height;
  // The colour is added only where it says something: for several planes, not while the mask alone
  // is edited, and not under the Box tool, where the place is what counts.
  if (inside && state->planes > 1 && !(state->mask && state->plane_mode == IM_MASK) && state->tool != IM_BOX) {
    ICONED_PLANES planes = iconed_data_planes(state);
    int index = iconed_get_pixel(&planes, x, y);
    // Colour 0 with its mask bit set reads as C: A, telling it apart from colour 0 outside the
    // mask. This is done only while data and mask are edited together.
    if (state->mask && state->plane_mode == IM_BOTH && index == 0 &&
        iconed_get_bit(state->mask, state->line_bytes, x, y))
      std::snprintf(line, sizeof line, " X: %-3d  Y: %-3d  C: A", x, y);
    else
      colour_line(line, sizeof line, state, index, true, x, y);
  }
  show_info_line(window, line);
}

// Gives 1 when the caller has something to act on and 0 when the pointer is still in the same
// cell. over_area tells whether that cell belongs to the image, so callers test both.
int iconed_track(WINDOW_RECORD *window, ICONED_STATE *state, int px, int py) {
  const GRECT &work = window->ws->draw_rect;
  int cx = px - work.g_x - 1, cy = py - work.g_y - 1;
  int step = iconed_step(state);
  bool in_work = cx >= 0 && cy >= 0 && cx < work.g_w && cy < work.g_h;
  if (in_work) {
    // Scroll offsets are whole steps, so both parts can be divided alone: at step 8 and a scroll
    // of 16, an offset of 20 gives 2 + 2 = column 4.
    int column = static_cast<int>(cx / step + window->scroll_x / step);
    int row = static_cast<int>(cy / step + window->scroll_y / step);
    const GRECT &m = state->marked;
    if (column >= 0 && row >= 0 && column < m.g_x + m.g_w && row < m.g_y + m.g_h) {
      // Left before over_area and the info line are touched, which keeps the status line from
      // being rewritten at each small motion.
      if (column == tracked_column && row == tracked_row) return 0;
      if (column >= m.g_x && row >= m.g_y) {
        // The status counts from the image's corner, while the tracked cell kept below counts from
        // the object frame's; the tools take state->x and state->y off again.
        iconed_status(window, state, column - m.g_x, row - m.g_y);
        state->over_area = 1;
        tracked_column = static_cast<int16_t>(column);
        tracked_row = static_cast<int16_t>(row);
        return 1;
      }
    }
    if (state->over_area) show_info_line(window, nullptr);
    state->over_area = 0;
    tracked_column = static_cast<int16_t>(column);
    tracked_row = static_cast<int16_t>(row);
    return 1;
  }
  if (state->over_area) show_info_line(window, nullptr);
  state->over_area = 0;
  // Outside the work area only the first call reports a change; after that both values are -1 and
  // the answer is 0.
  int changed = tracked_column != -1 || tracked_row != -1;
  forget_tracked();
  return changed;
}

void iconed_tracked_cell(int *column, int *row) {
  *column = tracked_column;
  *row = tracked_row;
}

void iconed_forget_tracked(void) { forget_tracked(); }

int iconed_wc_motion(WINDOW_RECORD *window, EVT_RECORD *event) {
  ICONED_STATE *state = iconed_state_of(window);
  if (!state) return 0;
  int x = event->x - window->ws->origin_x, y = event->y - window->ws->origin_y;
  iconed_track(window, state, x, y);
  // Over the image iconed_track has already written the info line, and the tool box must not
  // replace it.
  if (state->over_area || !iconed_shows_tools(window)) return 0;
  int object = iconed_tool_at(window, x, y);
  char line[64] = "";
  if (object == TB_PEN_COLOUR) {
    colour_line(line, sizeof line, state, state->pen_colour, false, 0, 0);
  } else if (object == TB_PALETTE) {
    GRECT palette;
    obj_rect(window->tool_tree, TB_PALETTE, &palette);
    int cell = iconed_palette_hit(state, &palette, x, y);
    colour_line(line, sizeof line, state, iconed_palette_colour(state, cell), false, 0, 0);
  }
  // Away from the tool box the line is set only if it differs from what the window shows, so
  // motion over empty ground does not keep renewing it.
  if (object >= 0 || !window->info || std::strcmp(window->info, line) != 0) show_info_line(window, line);
  return 0;
}

int iconed_wc_tools(WINDOW_RECORD *window) {
  ICONED_STATE *state = iconed_state_of(window);
  OBJECT *tree = window->tool_tree;
  if (!state || !tree || view_slot() <= 0 || !settings.parts[view_slot()]) {
    window->tool_place = 0;
    return -1;
  }
  // The search for the last object also stops at ICONED_TOOL_COPIES - 1, the last place the
  // state's copies of flags and states have.
  int last = 0;
  while (last < ICONED_TOOL_COPIES - 1 && !(tree[last].ob_flags & OF_LASTOB)) last++;
  for (int n = last; n >= 0; --n) {
    // The shared tree still holds what the last editor window left in it. This window's own flags
    // and states replace them, so one window's chosen tool does not show in another.
    tree[n].ob_flags = state->tool_flags[n];
    tree[n].ob_state = state->tool_states[n];
  }
  for (int object : {int(TB_PALETTE), int(TB_PEN_COLOUR)})
    if (USERBLK *user = tree[object].ob_spec.userblk) user->ub_parm = reinterpret_cast<intptr_t>(window);
  char planes[8];
  std::snprintf(planes, sizeof planes, "%d", state->planes);
  obj_set_text(tree, TB_PLANES, planes);
  window->tool_place = 2;
  return 2;
}

int iconed_wc_close_query(WINDOW_RECORD *window, int flag) {
  ICONED_STATE *state = iconed_state_of(window);
  if (!state) return 1;
  // Cleared first, so consent from an earlier query whose close did not go through cannot write
  // the copy back now.
  state->write_back = 0;
  if (!state->modified || settings.safety == PROTECTION_PROTECTED || flag == ICONED_CLOSE_CANCEL) return 1;
  if (!attached(window, state)) return 1;
  // The question comes only for a plain close, flag 0, below the expert level. In the remaining
  // cases the changes are taken over without asking.
  if (flag == 0 && settings.safety != PROTECTION_EXPERT) {
    switch (iconed_alert(ICONED_TAKE_DATA)) {
      case 1: break;
      // Dropping the edits clears modified and lets the window close with write_back still 0. Any
      // answer but 1 or 2 keeps it open.
      case 2: state->modified = 0; return 1;
      default: return 0;
    }
  }
  // The copy is stored before the window may go: a store that fails keeps the window and the
  // edits, and the document as it was.
  if (!iconed_store(state)) {
    show_no_memory(store_bytes(state));
    return 0;
  }
  state->write_back = 1;
  return 1;
}

int iconed_wc_closed(WINDOW_RECORD *window, int) {
  forget_tracked();
  ICONED_STATE *state = iconed_state_of(window);
  if (!state) return 0;
  // The link is tested again because it may have gone since the query. Writing back has to come
  // before the destroy, which frees the state that holds the copy.
  if (state->write_back && attached(window, state)) put_in_place(window, state);
  iconed_wc_destroy(window);
  return 0;
}

void iconed_wc_destroy(WINDOW_RECORD *window) {
  ICONED_STATE *state = iconed_state_of(window);
  if (!state) return;
  // A link is cleared only if it names this window, so that of another window opened on the same
  // object survives.
  if (state->node && state->node->window == window) state->node->window = nullptr;
  if (!state->node && state->entry && state->entry->window == window) state->entry->window = nullptr;
  // Cleared before the state is freed: a slot called later gets null from iconed_state_of, and a
  // second destroy returns at once.
  window->owner_value = 0;
  window->owner_data = nullptr;
  iconed_free(state);
}

// The order matters: a drop on the window itself is answered before the test for the same kind,
// which it would pass too. From the desktop only a picture is accepted, and what matches nothing
// gets 0.
int iconed_wc_drop(WINDOW_RECORD *source, int source_object, WINDOW_RECORD *target, int) {
  if (source == target) return DROP_OWN;
  if (source && target && source->id == target->id) return DROP_SAME_KIND;
  if (source && source->id == WINDOW_KIND_PICTURE_VIEW) return DROP_PICTURE;
  if (source && source == win_find_desktop()) {
    DESK_GROUP *group = desk_find_group(source_object);
    if (group && group->kind == DESK_PICTURE) return DROP_PICTURE;
  }
  return 0;
}

void iconed_wc_info(WINDOW_RECORD *window) {
  ICONED_STATE *state = iconed_state_of(window);
  OBJECT *tree = iconed_module_tree(ICONED_INFO);
  if (!state || !tree) return;
  char text[8];
  std::snprintf(text, sizeof text, "%d", state->width);
  obj_set_text(tree, II_WIDTH, text);
  std::snprintf(text, sizeof text, "%d", state->height);
  obj_set_text(tree, II_HEIGHT, text);
  std::snprintf(text, sizeof text, "%d", state->planes);
  obj_set_text(tree, II_PLANES, text);
  int16_t cancel = II_OK;
  // The figures were written into the dialog's tree just before, so it shows the size and planes
  // of this window's image as they are now.
  dlg_do(tree, info_filter, &cancel, 0, nullptr, nullptr, nullptr, nullptr);
}
