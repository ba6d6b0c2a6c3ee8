// The shape of a GEM menu tree as the menu editor walks it: the root's first child is the bar,
// whose first child is the title line holding the titles; the root's last child is the
// drop-down area holding one box per title, paired with the titles by their places in the two
// rings; an entry of a box may carry a submenu box as its child.
#pragma once

struct OBJ_NODE;

struct MENU_SHAPE {
  OBJ_NODE *bar;
  OBJ_NODE *title_line;
  OBJ_NODE *area;
};

// 1 with the parts filled when the root has a bar with a title line and a drop-down area
// after it, else 0.
int menu_shape(OBJ_NODE *root, MENU_SHAPE *shape);
// The box paired with a title of the title line, the title paired with a box of the area;
// null when the other ring has no node at that place.
OBJ_NODE *menu_box_of_title(const MENU_SHAPE *shape, const OBJ_NODE *title);
OBJ_NODE *menu_title_of_box(const MENU_SHAPE *shape, const OBJ_NODE *box);
