// Dragging outlines in the tree editor: the selectable desktop icon under the outline lights up
// and goes dark when the outline moves on, the right button cancels, and a new object of the
// palette follows the mouse centred and is dropped as a copy where the button ends the drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/trees/ed_drag.h"
#include "editor/trees/modules/treewin_module.h"
#include "editor/trees/treewin_input.h"
#include "gem/window/evt_record.h"
#include "gem/window/win_rect.h"
#include "platform/keys.h"
#include "trees_fixture.h"

namespace {

struct DROP {
  WINDOW_RECORD *target, *source;
  int type, width, x, y, grab_x, grab_y, balloon_x, balloon_y, copy;
};
std::vector<DROP> drops;

int record_drop(WINDOW_RECORD *target, WINDOW_RECORD *source, OBJ_NODE *node, int x, int y, int grab_x, int grab_y,
                int balloon_x, int balloon_y, int copy) {
  drops.push_back(DROP{target, source, node->type, node->ob_width, x, y, grab_x, grab_y, balloon_x, balloon_y, copy});
  return 1;
}

class EdDrag : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    drops.clear();
    desktop = open_world();
    group = make_doc(LOOK_OWN, &doc);
    entry = add_tree(doc, ENTRY_DIALOG, "DIALOG", mk(G_BOX, 0, 0, 200, 120));
    settings.asicons[win_kind_slot(WINDOW_KIND_TREE)] = TREEWIN_OBJECTS;
    window = treewin_open(nullptr, entry);
    ASSERT_NE(window, nullptr);
    // Opened again smaller, the window leaves room for the trash can beside it.
    win_close(window, 1);
    window->requested = {10, 10, 320, 240};
    window = treewin_open(nullptr, entry);
    ASSERT_NE(window, nullptr);
    GRECT outer;
    win_get_outer(window, &outer);
    trash = add_trash(outer.g_x + outer.g_w + 40, 60);
    ASSERT_NE(trash, nullptr);
    desk_redraw();
    kit_dispatch_pending();
  }
  PF_POINT on_trash() {
    GRECT icon;
    desk_icon_rect(trash->first, &icon);
    return screen_point(desktop, icon.g_x + icon.g_w / 2, icon.g_y + 10);
  }
  bool lit() const { return desk.tree[trash->first].ob_state & OS_SELECTED; }

  WINDOW_RECORD *desktop = nullptr, *window = nullptr;
  RSC_DOC *doc = nullptr;
  DESK_GROUP *group = nullptr, *trash = nullptr;
  RSC_ENTRY *entry = nullptr;
};

TEST_F(EdDrag, TheTrashCanLightsUnderTheOutlineAndTheRightButtonCancels) {
  PF_POINT start = work_point(window, 40, window->ws->draw_rect.g_y + 40);
  PF_POINT away = work_point(window, 60, window->ws->draw_rect.g_y + 60);
  PF_POINT trash_point = on_trash();
  kit_move(start.x, start.y);
  std::vector<int> seen;
  kit_later([&] { kit_move(trash_point.x, trash_point.y); });
  kit_later([&] {
    seen.push_back(lit());
    kit_move(away.x, away.y);
  });
  kit_later([&] {
    seen.push_back(lit());
    kit_move(trash_point.x, trash_point.y);
  });
  kit_later([&] {
    seen.push_back(lit());
    kit_click(PF_BUTTON_RIGHT, trash_point.x, trash_point.y);
  });
  GRECT rect = {static_cast<int16_t>(start.x - 10), static_cast<int16_t>(start.y - 5), 20, 10};
  int16_t fx = 0, fy = 0, mx = 0, my = 0;
  EXPECT_EQ(ed_drag_rect(window->ws, &rect, &fx, &fy, &mx, &my), 0) << "cancelled";
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 1})) << "lit over the trash can, dark when the outline moved on";
  EXPECT_FALSE(lit()) << "a cancelled drag leaves no icon lit";
  EXPECT_EQ(kit_script_left(), 0u);
  EXPECT_EQ(rect.g_w, trash_point.x - start.x) << "the displacement";
  EXPECT_EQ(fx, start.x - 10 + rect.g_w);
  EXPECT_EQ(mx, trash_point.x);
}

TEST_F(EdDrag, TheLeftButtonEndsTheDragAtItsPoint) {
  PF_POINT start = work_point(window, 40, window->ws->draw_rect.g_y + 40);
  PF_POINT end = work_point(window, 90, window->ws->draw_rect.g_y + 70);
  kit_move(start.x, start.y);
  kit_later([&] { kit_move(end.x, end.y); });
  kit_later([&] { kit_click(PF_BUTTON_LEFT, end.x, end.y); });
  GRECT rect = {static_cast<int16_t>(start.x), static_cast<int16_t>(start.y), 20, 10};
  int16_t fx = 0, fy = 0, mx = 0, my = 0;
  EXPECT_EQ(ed_drag_rect(window->ws, &rect, &fx, &fy, &mx, &my), 1);
  EXPECT_EQ(fx, end.x);
  EXPECT_EQ(fy, end.y);
  EXPECT_EQ(rect.g_w, 50);
  EXPECT_EQ(rect.g_h, 30);
}

// A plain T is the palette's text: its outline follows the mouse centred on it and the click
// drops a copy into the window's tree at the outline's corner, in work coordinates.
TEST_F(EdDrag, APaletteKeyDragsANewObjectAndDropsACopy) {
  treewin_commands.obj_move_to = record_drop;
  PF_POINT start = work_point(window, 100, window->ws->draw_rect.g_y + 50);
  PF_POINT end = work_point(window, 120, window->ws->draw_rect.g_y + 80);
  kit_move(start.x, start.y);
  kit_later([&] { kit_move(end.x, end.y); });
  kit_later([&] { kit_click(PF_BUTTON_LEFT, end.x, end.y); });
  EVT_RECORD key{};
  evt_set_key(&key, 0x1474, 0);
  int quit = 0;
  EXPECT_EQ(window->callbacks.wc_key(window, &key, &quit), 1);
  ASSERT_EQ(drops.size(), 1u);
  const DROP &d = drops[0];
  OBJECT *palette = treewin_palette();
  int w = palette[PAL_TEXT].ob_width, h = palette[PAL_TEXT].ob_height;
  EXPECT_EQ(d.type, G_TEXT);
  EXPECT_EQ(d.width, w);
  EXPECT_EQ(d.target, window);
  EXPECT_EQ(d.source, nullptr) << "a new object";
  EXPECT_EQ(d.copy, 1);
  EXPECT_EQ(d.x, 120 - w / 2);
  EXPECT_EQ(d.y, window->ws->draw_rect.g_y + 80 - h / 2);
  EXPECT_EQ(d.grab_x, end.x - w / 2);
  EXPECT_EQ(d.balloon_x, end.x);
}

// The drop of a new object puts a copy of it into the tree under the click; the text view drags
// and drops nothing.
TEST_F(EdDrag, ThePaletteDropsACopyIntoTheTreeAndNothingInTheTextView) {
  settings.editobjs = 0;
  PF_POINT start = work_point(window, 100, window->ws->draw_rect.g_y + 50);
  kit_move(start.x, start.y);
  kit_later([&] { kit_click(PF_BUTTON_LEFT, start.x, start.y); });
  alerts().clear();
  OBJ_NODE *node = obj_new_from_palette(treewin_palette(), PAL_STRING, 1);
  EXPECT_EQ(ed_palette_drop(window, node, nullptr), 1);
  EXPECT_TRUE(alerts().empty());
  OBJ_NODE *root = entry->data.tree;
  ASSERT_NE(root->child, nullptr);
  EXPECT_NE(root->child, node) << "a copy";
  EXPECT_EQ(root->child->type, G_STRING);
  EXPECT_EQ(root->child->owner, entry);
  treewin_set_view(window, TREEWIN_TEXT);
  EXPECT_EQ(ed_palette_drop(window, node, nullptr), 0);
  EXPECT_EQ(kit_script_left(), 0u) << "no drag in the text view";
  obj_tree_free(node);
}

// A click on a palette row makes its object, whose outline follows the mouse to the next click;
// a double click on a row makes nothing.
TEST_F(EdDrag, AClickOnAPaletteRowDragsItsObject) {
  treewin_commands.obj_move_to = record_drop;
  ASSERT_EQ(window->tool_place, 1) << "the palette shows";
  OBJECT *palette = treewin_palette();
  const OBJECT &row = palette[PAL_BUTTON];
  PF_POINT on_row = work_point(window, row.ob_x + 4, row.ob_y + 4);
  PF_POINT end = work_point(window, 150, window->ws->draw_rect.g_y + 90);
  // The hand moves on after the double-click time, so the click on the row stays a single one.
  kit_advance(1000);
  const int64_t clicked = kit_now();
  kit_at(clicked + 500, [&] { kit_move(end.x, end.y); });
  kit_at(clicked + 600, [&] { kit_click(PF_BUTTON_LEFT, end.x, end.y); });
  kit_click(PF_BUTTON_LEFT, on_row.x, on_row.y);
  kit_dispatch_pending();
  EXPECT_EQ(kit_script_left(), 0u);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].type, G_BUTTON);
  EXPECT_EQ(drops[0].x, 150 - row.ob_width / 2);

  EVT_RECORD twice{};
  twice.clicks = 2;
  EXPECT_EQ(treewin_insert_palette(window, PAL_BUTTON, &twice), 0);
  EXPECT_EQ(treewin_insert_palette(window, 0, nullptr), 0) << "the palette's root is no row";
  EXPECT_EQ(drops.size(), 1u);
}

}  // namespace
