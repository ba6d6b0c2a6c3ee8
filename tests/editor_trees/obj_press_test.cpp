// The press on an object in a tree window, as the user does it with the mouse: the corner bands,
// the resize at each corner with its limits (the parent, the children, the natural size, never
// nothing), the adoption it offers, the warning of a dialog grown past the standard screen; the
// drag of the outline inside the window (drawn while it moves), the right button that cancels
// it, the trash can, and free desktop space, where an object is parked (a copy with Shift or in
// Locked mode, the object itself in Normal mode) and from where it drops back as a copy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/app/desk_icons.h"
#include "editor/core/safety.h"
#include "editor/trees/obj_press.h"
#include "gem/window/win_close.h"
#include "gem/window/win_rect.h"
#include "platform/keys.h"
#include "trees_fixture.h"

namespace {

class ObjPress : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    desktop = open_editing_world();
    group = make_doc(LOOK_OWN, &doc);
    root = mk(G_BOX, 0, 0, 320, 200);
    a = add(root, mk(G_BOX, 16, 16, 40, 32));
    entry = add_tree(doc, ENTRY_DIALOG, "DIALOG", root);
    open_window(GRECT{10, 10, 480, 360});
    trash = add_trash(520, 60);
    ASSERT_NE(trash, nullptr);
    desk_redraw();
    kit_dispatch_pending();
    doc->modified = doc->names_modified = 0;
  }
  void open_window(GRECT place) {
    window = treewin_open(nullptr, entry);
    ASSERT_NE(window, nullptr);
    win_close(window, 1);
    window->requested = place;
    window = treewin_open(nullptr, entry);
    ASSERT_NE(window, nullptr);
    kit_dispatch_pending();
  }
  // The tree after a test added to it, owned, numbered and drawn.
  void tree_grown() {
    tree_set_owner(entry, root);
    tree_renumber(root, 0);
    win_redraw_work(window);
    kit_dispatch_pending();
  }
  // Presses the left button at from, moves to each point and lets go at the last; during runs
  // while the mouse stands at the last point, before the release.
  void press_and_move(PF_POINT from, std::vector<PF_POINT> path, std::function<void()> during = nullptr,
                      bool shift = false) {
    kit_advance(1000);
    kit_move(from.x, from.y);
    for (PF_POINT p : path) kit_later([p] { kit_move(p.x, p.y); });
    PF_POINT last = path.empty() ? from : path.back();
    kit_later([last, during] {
      if (during) during();
      kit_button_up(PF_BUTTON_LEFT, last.x, last.y);
    });
    if (shift) kit_key_down(PF_VK_SHIFT);
    kit_button_down(PF_BUTTON_LEFT, from.x, from.y);
    kit_dispatch_pending();
    if (shift) kit_key_up(PF_VK_SHIFT);
    kit_dispatch_pending();
    EXPECT_EQ(kit_script_left(), 0u) << "the press ended with the release";
  }
  // A point of a node's corner or inside it, in screen coordinates.
  PF_POINT at(const OBJ_NODE *node, int dx, int dy) { return node_point(window, node, dx, dy); }
  static PF_POINT moved(PF_POINT p, int dx, int dy) { return PF_POINT{p.x + dx, p.y + dy}; }
  PF_POINT free_desktop() { return screen_point(desktop, 700, 500); }
  DESK_GROUP *parked() {
    if (DESK_GROUP *g = desk.groups) do {
        if (g->kind == DESK_PARKED) return g;
        g = g->next;
      } while (g != desk.groups);
    return nullptr;
  }

  WINDOW_RECORD *desktop = nullptr, *window = nullptr;
  RSC_DOC *doc = nullptr;
  DESK_GROUP *group = nullptr, *trash = nullptr;
  RSC_ENTRY *entry = nullptr;
  OBJ_NODE *root = nullptr, *a = nullptr;
};

TEST(ObjCorner, EightPixelBandsAndRoomForTheUpperAndLeftCorners) {
  struct Case {
    const char *what;
    int w, h, mx, my;
    OBJ_CORNER corner;
  } cases[] = {
      {"lower right", 40, 32, 36, 30, OBJ_CORNER_BR},
      {"upper right at 17 high", 40, 17, 36, 2, OBJ_CORNER_TR},
      {"upper right at 16 high is no corner", 40, 16, 36, 2, OBJ_CORNER_NONE},
      {"lower left", 40, 32, 3, 30, OBJ_CORNER_BL},
      {"lower left at 16 wide is no corner", 16, 32, 3, 30, OBJ_CORNER_NONE},
      {"upper left", 40, 32, 7, 7, OBJ_CORNER_TL},
      {"upper left needs both", 40, 16, 7, 2, OBJ_CORNER_NONE},
      {"the middle drags", 40, 32, 20, 16, OBJ_CORNER_NONE},
      {"a small object's lower right", 8, 8, 4, 4, OBJ_CORNER_BR},
  };
  for (const Case &c : cases) EXPECT_EQ(obj_corner_at(100, 50, c.w, c.h, 100 + c.mx, 50 + c.my), c.corner) << c.what;
}

// The lower right corner follows the mouse on the character grid; the upper left one moves the
// origin so that the children stay where they are, and stops at them.
TEST_F(ObjPress, CornersResizeOnTheGridAndTheUpperLeftStopsAtTheChildren) {
  PF_POINT corner = at(a, 38, 30);
  press_and_move(corner, {moved(corner, 10, 8), moved(corner, 30, 20)});
  EXPECT_EQ(a->ob_width, 72) << "40 + 30 on the 8-pixel grid";
  EXPECT_EQ(a->ob_height, 48) << "32 + 20 on the 16-pixel grid";
  EXPECT_EQ(a->ob_x, 16);
  EXPECT_TRUE(doc->modified);

  OBJ_NODE *box = add(root, mk(G_BOX, 104, 48, 120, 96));
  OBJ_NODE *child = add(box, mk(G_BOX, 24, 32, 32, 16));
  tree_grown();
  PF_POINT upper_left = at(box, 2, 2);
  press_and_move(upper_left, {moved(upper_left, 200, 200)});
  EXPECT_EQ(box->ob_width, 96) << "the left edge stops at the child 24 pixels in";
  EXPECT_EQ(box->ob_height, 64);
  EXPECT_EQ(box->ob_x, 104 + 24);
  EXPECT_EQ(box->ob_y, 48 + 32);
  EXPECT_EQ(child->ob_x, 0) << "the child keeps its place on the screen";
  EXPECT_EQ(child->ob_y, 0);
}

// An object that reaches out of its parent already has a parent limit below its smallest size:
// the smallest size holds, and no size ever becomes 0.
TEST_F(ObjPress, ALimitBelowTheSmallestSizeIsTheSmallestSize) {
  OBJ_NODE *wide = add(root, mk(G_BOX, 290, 120, 40, 32));
  add(wide, mk(G_BOX, 0, 0, 40, 8));
  tree_grown();
  PF_POINT corner = at(wide, 38, 30);
  press_and_move(corner, {moved(corner, -8, -4)});
  EXPECT_EQ(wide->ob_width, 40) << "its child's width, not the 30 the parent leaves";
  EXPECT_EQ(wide->ob_height, 32);
  EXPECT_FALSE(doc->modified) << "an unchanged size changes nothing";

  OBJ_NODE *empty_left = add(root, mk(G_BOX, 16, 120, 40, 48));
  add(empty_left, mk(G_BOX, 40, 0, 8, 16));
  tree_grown();
  PF_POINT upper_left = at(empty_left, 2, 2);
  press_and_move(upper_left, {moved(upper_left, 100, 0)});
  EXPECT_GT(empty_left->ob_width, 0) << "a child at the right edge leaves no width to keep";
}

TEST_F(ObjPress, ABoxGrownOverTwoSiblingsAsksOnceAndAdoptsBoth) {
  for (int answer : {2, 1}) {
    SCOPED_TRACE(answer == 1 ? "Yes" : "No");
    OBJ_NODE *grown = add(root, mk(G_BOX, 104, 104, 16, 16));
    OBJ_NODE *one = add(root, mk(G_BOX, 136, 104, 16, 16));
    OBJ_NODE *two = add(root, mk(G_BOX, 136, 136, 16, 16));
    tree_grown();
    alerts().clear();
    alert_answers() = {answer};
    PF_POINT corner = at(grown, 14, 14);
    press_and_move(corner, {moved(corner, 60, 60)});
    EXPECT_EQ(grown->ob_width, 80);
    EXPECT_EQ(grown->ob_height, 80);
    ASSERT_EQ(alerts().size(), 1u) << "one question for both";
    EXPECT_NE(alerts()[0].find("Adopt them"), std::string::npos) << alerts()[0];
    if (answer == 1) {
      EXPECT_EQ(one->parent, grown);
      EXPECT_EQ(two->parent, grown);
      EXPECT_EQ(one->ob_x, 32) << "in place";
      EXPECT_EQ(two->ob_y, 32);
    } else {
      EXPECT_EQ(one->parent, root);
      EXPECT_EQ(two->parent, root);
      obj_tree_delete(grown);
      obj_tree_delete(one);
      obj_tree_delete(two);
    }
  }
}

TEST_F(ObjPress, ADialogGrownPastTheStandardScreenWarnsOnce) {
  root->ob_width = 600;
  root->ob_height = 300;
  open_window(GRECT{0, 0, 1000, 700});
  for (const char *what : {"600 to 704 wide: the warning", "704 wide already: none"}) {
    SCOPED_TRACE(what);
    alerts().clear();
    PF_POINT corner = at(root, root->ob_width - 2, root->ob_height - 2);
    press_and_move(corner, {moved(corner, 100, 0)});
    EXPECT_GT(root->ob_width, 640);
    EXPECT_EQ(alerts().size(), what[0] == '6' ? 1u : 0u);
    if (!alerts().empty()) {
      EXPECT_NE(alerts()[0].find("won't fit"), std::string::npos) << alerts()[0];
    }
  }
  EXPECT_EQ(window->doc_w, root->ob_width + 100) << "the extent follows the root";
}

TEST_F(ObjPress, ProtectedModeShowsTheFrameAndChangesNothing) {
  settings.safety = PROTECTION_PROTECTED;
  PF_POINT corner = at(a, 38, 30);
  press_and_move(corner, {moved(corner, 30, 20)});
  EXPECT_EQ(a->ob_width, 40);
  PF_POINT middle = at(a, 20, 16);
  press_and_move(middle, {moved(middle, 40, 40)});
  EXPECT_EQ(a->ob_x, 16);
  EXPECT_FALSE(doc->modified);
}

// The outline follows the mouse in XOR while the button is held; let go, the object stands
// where its outline was, on the grid.
TEST_F(ObjPress, ADragMovesTheObjectWhereItsOutlineWas) {
  int x, y;
  ed_obj_screen_pos(window, a, &x, &y);
  GRECT outline_edge = {static_cast<int16_t>(x + 50), static_cast<int16_t>(y + 60), 40, 1};
  int before = black_pixels(window, outline_edge);
  int during = 0;
  PF_POINT middle = at(a, 20, 16);
  press_and_move(middle, {moved(middle, 20, 20), moved(middle, 50, 60)},
                 [&] { during = black_pixels(window, outline_edge); });
  EXPECT_GE(during, before + 15) << "the outline's upper edge drawn at the mouse";
  EXPECT_EQ(a->ob_x, 64) << "16 + 50 on the grid";
  EXPECT_EQ(a->ob_y, 80) << "16 + 60 on the grid";
  EXPECT_TRUE(doc->modified);
}

TEST_F(ObjPress, TheRightButtonCancelsADrag) {
  PF_POINT middle = at(a, 20, 16);
  PF_POINT to = moved(middle, 60, 40);
  alerts().clear();
  press_and_move(middle, {to}, [to] {
    kit_button_down(PF_BUTTON_RIGHT, to.x, to.y);
    kit_button_up(PF_BUTTON_RIGHT, to.x, to.y);
  });
  EXPECT_EQ(a->ob_x, 16) << "cancelled";
  EXPECT_EQ(a->ob_y, 16);
  EXPECT_TRUE(alerts().empty()) << "and no popup or message on the way";
  EXPECT_EQ(dlgwin_depth, 0);
}

TEST_F(ObjPress, TheTrashCanDeletes) {
  GRECT icon;
  desk_icon_rect(trash->first, &icon);
  PF_POINT on_trash = screen_point(desktop, icon.g_x + icon.g_w / 2, icon.g_y + 10);
  press_and_move(at(a, 20, 16), {on_trash});
  EXPECT_EQ(root->child, nullptr) << "deleted";
  EXPECT_FALSE(desk.tree[trash->first].ob_state & OS_SELECTED) << "the trash can goes dark";
  EXPECT_TRUE(doc->names_modified);
}

// With Shift a copy is parked on free desktop space and the tree stays as it is; dragged onto
// the window, the parked object drops back into the tree as a copy and stays parked.
TEST_F(ObjPress, ShiftParksACopyWhichDropsBackAsOne) {
  a->ob_width = 48;
  press_and_move(at(a, 20, 16), {free_desktop()}, nullptr, true);
  DESK_GROUP *icon = parked();
  ASSERT_NE(icon, nullptr) << "parked";
  EXPECT_EQ(root->child, a) << "the tree keeps the object";
  EXPECT_FALSE(doc->modified);
  const OBJECT &shown = desk.tree[icon->first];
  EXPECT_EQ(shown.ob_type & 0xFF, G_USERDEF);
  EXPECT_EQ(shown.ob_width, 48);
  OBJ_NODE *copy = static_cast<OBJ_NODE *>(icon->payload);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, a);
  desk_redraw();
  kit_dispatch_pending();
  GRECT place;
  desk_icon_rect(icon->first, &place);
  GRECT drawn = {0, 0, 48, 32};
  win_to_screen(desktop->ws, place.g_x, place.g_y, &drawn.g_x, &drawn.g_y, 0);
  EXPECT_GT(black_pixels(desktop, drawn), 48) << "the desktop draws the parked box";

  // The desktop's drop of its icon on the window: the corner in the window's work coordinates.
  int x, y;
  ed_obj_screen_pos(window, root, &x, &y);
  PF_POINT into = work_point(window, x + 120, y + 96);
  ASSERT_EQ(desk.window_drop_hook(window, icon, x + 120, y + 96, into.x, into.y, into.x, into.y), 1);
  OBJ_NODE *back = root->child->prev;
  ASSERT_NE(back, a) << "a new last child";
  EXPECT_EQ(back->ob_width, 48);
  EXPECT_EQ(back->owner, entry);
  EXPECT_EQ(parked(), icon) << "still parked";
  EXPECT_TRUE(doc->modified);
}

// In Normal mode the object itself moves onto the desktop; a root leaves its entry empty. In
// Locked mode a copy is parked whatever the keys.
TEST_F(ObjPress, NormalModeParksTheObjectItselfAndLockedACopy) {
  settings.safety = PROTECTION_LOCKED;
  press_and_move(at(a, 20, 16), {free_desktop()});
  ASSERT_NE(parked(), nullptr);
  EXPECT_EQ(root->child, a);
  desk_remove_icon(parked(), 1, 1);

  settings.safety = PROTECTION_NORMAL;
  press_and_move(at(root, 200, 150), {free_desktop()});
  DESK_GROUP *icon = parked();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->payload, root) << "the root itself";
  EXPECT_EQ(entry->data.tree, nullptr) << "the entry is empty";
  EXPECT_TRUE(doc->modified);
  EXPECT_EQ(window->doc_w, 0);
}

// A parked object keeps naming its entry for its look; when the entry goes, no node of it may
// point there any more, and the desktop draws it in the default look.
TEST_F(ObjPress, AParkedObjectForgetsAnEntryThatGoes) {
  OBJ_NODE *inner = add(a, mk(G_BOX, 4, 4, 16, 8));
  tree_set_owner(entry, root);
  DESK_GROUP *icon = obj_park_copy(a, 400, 300);
  ASSERT_NE(icon, nullptr);
  OBJ_NODE *copy = static_cast<OBJ_NODE *>(icon->payload);
  ASSERT_NE(copy->child, nullptr);
  EXPECT_EQ(copy->child->owner, entry);
  EXPECT_NE(copy->child, inner);
  parked_objects_forget(nullptr, entry);
  EXPECT_EQ(copy->owner, nullptr);
  EXPECT_EQ(copy->child->owner, nullptr) << "every node of it";
  win_close(window, 1);
  doc_remove_entry(entry);
  desk_redraw();
  kit_dispatch_pending();
  GRECT place;
  desk_icon_rect(icon->first, &place);
  GRECT drawn = {0, 0, 40, 32};
  win_to_screen(desktop->ws, place.g_x, place.g_y, &drawn.g_x, &drawn.g_y, 0);
  EXPECT_GT(black_pixels(desktop, drawn), 40) << "still drawn";
}

// Only what the document owns is forgotten when a document goes.
TEST_F(ObjPress, ADocumentThatGoesIsForgottenByItsParkedObjectsOnly) {
  DESK_GROUP *mine = obj_park_copy(a, 400, 300);
  RSC_DOC *other = nullptr;
  make_doc(LOOK_OWN, &other);
  OBJ_NODE *other_root = mk(G_BOX, 0, 0, 32, 16);
  RSC_ENTRY *other_entry = add_tree(other, ENTRY_DIALOG, "OTHER", other_root);
  DESK_GROUP *theirs = obj_park_copy(other_root, 450, 300);
  ASSERT_TRUE(mine && theirs);
  parked_objects_forget(other, nullptr);
  EXPECT_EQ(static_cast<OBJ_NODE *>(mine->payload)->owner, entry);
  EXPECT_EQ(static_cast<OBJ_NODE *>(theirs->payload)->owner, nullptr);
  (void)other_entry;
}

}  // namespace
