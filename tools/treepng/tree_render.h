// Pictures of object trees: a tree of a resource document made into its run-time form and drawn
// by the object painter into a memory bitmap, for the tool treepng and for the tests that look
// at real files (and write what they drew when they fail).
#pragma once

#include <QImage>

#include <string>

#include "resource/look.h"
#include "support/gem_types.h"

struct OBJ_NODE;
struct RSC_DOC;

// Sets up what drawing needs without a window system: the VDI's palette, patterns and system
// face, and the painter's images. Once; 1 when the system face realised.
int tree_render_start(void);

// The screen drawing is done for: its colours (32766 stands for more than 15 colour bits) and
// the "draw3d" setting, applied to the 3D look as the window system applies it.
void tree_render_screen(int colours, int draw3d);

// One tree in its run-time form, its bitmaps made for the screen while it lives.
struct RenderedTree {
  OBJECT *tree = nullptr;
  int count = 0;
  int origin_x = 0;  // where the root's 0, 0 lies in the picture
  int origin_y = 0;
  QImage image;
  RenderedTree() = default;
  RenderedTree(const RenderedTree &) = delete;
  RenderedTree &operator=(const RenderedTree &) = delete;
  ~RenderedTree();
};

// Makes the run-time form of the tree (false when it cannot be made) and draws it in the look
// on a light grey background, with a margin around everything its objects cover.
bool tree_render(OBJ_NODE *root, const OBJLOOK &look, RenderedTree *out);
// Draws the run-time tree again (after a change of look or state) into out->image.
void tree_render_again(const OBJLOOK &look, RenderedTree *out);
