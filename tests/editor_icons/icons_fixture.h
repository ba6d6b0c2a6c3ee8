// The pixel editor's world on the test kit: the tree editor's world (desktop, fonts, object
// drawing, the application's installs), objects of images, icons and colour icons built in
// code in a dialog of a document of their own, their editors opened, alerts answered from a
// script, and the cells of the grid read back from the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor/icons/iconed_commands.h"
#include "editor/icons/iconed_draw.h"
#include "editor/icons/iconed_open.h"
#include "editor/icons/iconed_pixels.h"
#include "editor/icons/iconed_state.h"
#include "editor/icons/iconed_tools.h"
#include "editor/icons/iconed_window.h"
#include "editor/icons/modules/iconed_module.h"
#include "editor_trees/trees_fixture.h"
#include "gem/objects/alert.h"
#include "gem/objects/cicon.h"
#include "gem/window/evt_record.h"
#include "gem/window/win_close.h"
#include "gem/window/win_title.h"
#include "platform/input.h"
#include "platform/keys.h"

class IconsTest : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    desktop = open_world();
    answers().clear();
    shown().clear();
    alert_set_form_hook(answer_alert);
    saved_zoom = iconed_zoom;
    saved_safety = settings.safety;
    settings.parts[win_kind_slot(WINDOW_KIND_ICON)] = 1;
    settings.menus[win_kind_slot(WINDOW_KIND_ICON)] = 1;
  }
  void TearDown() override {
    // A close moves the window that gets active to the list's head: the walk starts again.
    for (bool closed = true; closed;) {
      closed = false;
      for (WINDOW_RECORD *record = win_list; record && !closed; record = record->next)
        if (iconed_state_of(record) && record->open_count > 0) closed = win_close(record, ICONED_CLOSE_CANCEL) != 0;
    }
    iconed_zoom = saved_zoom;
    settings.safety = saved_safety;
    iconed_set_alloc_hook(nullptr);
    TreesTest::TearDown();
  }

  // Alerts get the scripted answers in order, 1 when none is left; each is recorded.
  static std::deque<int> &answers() {
    static std::deque<int> queue;
    return queue;
  }
  static std::vector<std::string> &shown() {
    static std::vector<std::string> texts;
    return texts;
  }
  static int answer_alert(int, const char *alert) {
    shown().push_back(alert);
    if (answers().empty()) return 1;
    int answer = answers().front();
    answers().pop_front();
    return answer;
  }

  // Objects built in code; the document owns them once they are in a tree.
  static uint8_t *bytes(long n) { return static_cast<uint8_t *>(mem_calloc(n > 0 ? n : 1)); }
  static OBJ_NODE *image_node(int width_bytes, int height, int x = 0, int y = 0) {
    BITBLK *image = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
    image->bi_wb = static_cast<int16_t>(width_bytes);
    image->bi_hl = static_cast<int16_t>(height);
    image->bi_x = static_cast<int16_t>(x);
    image->bi_y = static_cast<int16_t>(y);
    image->bi_color = 1;
    image->bi_pdata = bytes(static_cast<long>(width_bytes) * height);
    OBJ_NODE *node = mk(G_IMAGE, 16, 16, width_bytes * 8 + x, height + y, 0, 0, 0, 0);
    node->spec.bitblk = image;
    return node;
  }
  static ICONBLK icon_part(int width, int height) {
    ICONBLK icon = {};
    long plane = static_cast<long>((width + 15) / 16 * 2) * height;
    icon.ib_pmask = bytes(plane);
    icon.ib_pdata = bytes(plane);
    icon.ib_ptext = str_dup("A");
    icon.ib_char = 0x1000 | 'A';
    icon.ib_wicon = static_cast<int16_t>(width);
    icon.ib_hicon = static_cast<int16_t>(height);
    icon.ib_xicon = 4;
    icon.ib_ytext = static_cast<int16_t>(height);
    icon.ib_wtext = static_cast<int16_t>(width + 8);
    icon.ib_htext = 8;
    return icon;
  }
  static OBJ_NODE *icon_node(int width, int height) {
    ICONBLK *icon = static_cast<ICONBLK *>(mem_calloc(sizeof(ICONBLK)));
    *icon = icon_part(width, height);
    OBJ_NODE *node = mk(G_ICON, 16, 16, width + 8, height + 8, 0, 0, 0, 0);
    node->spec.iconblk = icon;
    return node;
  }
  // A colour icon with resolutions of the plane counts given (1 among them when asked).
  static OBJ_NODE *cicon_node(int width, int height, std::initializer_list<int> planes) {
    CICONBLK *icon = static_cast<CICONBLK *>(mem_calloc(sizeof(CICONBLK)));
    icon->monoblk = icon_part(width, height);
    long plane = iconblk_data_size(&icon->monoblk);
    CICON **tail = &icon->mainlist;
    for (int n : planes) {
      *tail = obspec_new_cicon(plane, n, 0);
      std::memset((*tail)->col_data, 0, static_cast<size_t>(plane * n));
      std::memset((*tail)->col_mask, 0, static_cast<size_t>(plane));
      tail = &(*tail)->next_res;
    }
    OBJ_NODE *node = mk(G_CICON, 16, 16, width + 8, height + 8, 0, 0, 0, 0);
    node->spec.ciconblk = icon;
    return node;
  }
  // The objects in a dialog "ICONS" of a document of its own; the first is returned.
  OBJ_NODE *in_tree(OBJ_NODE *object, const char *name = "A", OBJ_NODE *second = nullptr,
                    const char *second_name = "") {
    group = make_doc(LOOK_OWN, &doc);
    OBJ_NODE *root = mk(G_BOX, 0, 0, 320, 200);
    add(root, object);
    std::strncpy(object->name, name, sizeof object->name - 1);
    if (second) {
      add(root, second);
      std::strncpy(second->name, second_name, sizeof second->name - 1);
    }
    entry = add_tree(doc, ENTRY_DIALOG, "ICONS", root);
    return object;
  }

  static WINDOW_RECORD *editor_of(const OBJ_NODE *node) { return static_cast<WINDOW_RECORD *>(node->window); }
  static ICONED_STATE *state_of(const OBJ_NODE *node) { return iconed_state_of(editor_of(node)); }
  // Opens the editor on the object (a colour icon at planes) and lets it paint.
  static WINDOW_RECORD *open_editor(OBJ_NODE *node, int planes = 1) {
    int opened = node->type == G_CICON  ? img_edit_cicon_object(node, planes)
                 : node->type == G_ICON ? img_edit_icon_object(node)
                                        : img_edit_image_object(node);
    EXPECT_EQ(opened, 1);
    kit_dispatch_pending();
    return editor_of(node);
  }

  // Runs a command as the menu does: 1, or 0 when it closed the window.
  static int command(WINDOW_RECORD *window, int item) {
    EVT_RECORD event{};
    event.clicks = 1;
    int result = iconed_menu_to_tools(window, &event, item);
    kit_dispatch_pending();
    return result;
  }
  // The centre of a cell of the object frame on the screen.
  static PF_POINT cell_point(WINDOW_RECORD *window, int column, int row) {
    GRECT cell = iconed_cell_rect(window, iconed_state_of(window), column, row);
    return work_point(window, cell.g_x + cell.g_w / 2, cell.g_y + cell.g_h / 2);
  }
  // The colour the screen shows in the middle of an image pixel's cell.
  static uint32_t cell_colour(WINDOW_RECORD *window, int x, int y) {
    ICONED_STATE *state = iconed_state_of(window);
    GRECT cell = iconed_cell_rect(window, state, state->x + x, state->y + y);
    return pixel(window, cell.g_x + cell.g_w / 2, cell.g_y + cell.g_h / 2);
  }
  // A pixel of the image as its VDI index, and its mask bit.
  static int data_at(const ICONED_STATE *state, int x, int y) {
    ICONED_PLANES planes = iconed_data_planes(state);
    return iconed_get_pixel(&planes, x, y);
  }
  static int mask_at(const ICONED_STATE *state, int x, int y) {
    return state->mask ? iconed_get_bit(state->mask, state->line_bytes, x, y) : 0;
  }
  // A press at a cell, then, while the drag's loop waits, moves through cells and the release at
  // the last, as the mouse does.
  static void drag_cells(WINDOW_RECORD *window, std::initializer_list<std::pair<int, int>> cells, int button = 1) {
    kit_advance(1000);
    std::vector<PF_POINT> points;
    for (const auto &cell : cells) points.push_back(cell_point(window, cell.first, cell.second));
    kit_move(points[0].x, points[0].y);
    kit_button_down(button, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) kit_later([p = points[i]] { kit_move(p.x, p.y); });
    kit_later([p = points.back(), button] { kit_button_up(button, p.x, p.y); });
    kit_dispatch_pending();
  }
  // A click on a cell of the frame.
  static void click_cell(WINDOW_RECORD *window, int column, int row, int button = 1) {
    // Clicks one after another are no double click.
    kit_advance(1000);
    PF_POINT p = cell_point(window, column, row);
    kit_move(p.x, p.y);
    kit_click(button, p.x, p.y);
    kit_dispatch_pending();
  }
  // A click on a tool-box object of the window.
  static void click_tool(WINDOW_RECORD *window, int object) {
    GRECT rect;
    obj_rect(window->tool_tree, static_cast<int16_t>(object), &rect);
    PF_POINT p = work_point(window, rect.g_x + rect.g_w / 2, rect.g_y + rect.g_h / 2);
    kit_click(PF_BUTTON_LEFT, p.x, p.y);
    kit_dispatch_pending();
  }

  WINDOW_RECORD *desktop = nullptr;
  RSC_DOC *doc = nullptr;
  DESK_GROUP *group = nullptr;
  RSC_ENTRY *entry = nullptr;
  int16_t saved_zoom = 7;
  int16_t saved_safety = 1;
};
