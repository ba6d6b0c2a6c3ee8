// The tree editor's commands that its other parts bring: dropping objects into a tree (moving,
// copying, the palette's new objects), the press and drag on an object, the popup "Functions"
// with its Delete, the property dialogs and the tree information dialog. The window calls them
// through this table; every slot starts with the "not implemented" message and its refusal, and
// the part that builds a command fills its slot at start.
#pragma once

struct EVT_RECORD;
struct OBJ_NODE;
struct RSC_DOC;
struct RSC_ENTRY;
struct WINDOW_RECORD;

// A command on one object of an entry's tree: 1 when it acted.
typedef int (*TREEWIN_OBJECT_FN)(RSC_ENTRY *entry, OBJ_NODE *node);

struct TREEWIN_COMMANDS {
  // Drops node into the tree of the target window with its upper left corner at x, y (the
  // target's work coordinates); a null source stands for a new object (always a copy). The
  // grab point is where the mouse held the node, the balloon point where a refusal shows.
  // 1 done, 0 refused.
  int (*obj_move_to)(WINDOW_RECORD *target, WINDOW_RECORD *source, OBJ_NODE *node, int x, int y, int grab_x, int grab_y,
                     int balloon_x, int balloon_y, int copy);
  // The left button went down on node and is still held: a move, copy or resize.
  void (*obj_mouse_press)(WINDOW_RECORD *window, OBJ_NODE *node, EVT_RECORD *event);
  // The popup "Functions" on node at the mouse; remove is its Delete.
  void (*treewin_popup)(RSC_ENTRY *entry, OBJ_NODE *node, TREEWIN_OBJECT_FN remove);
  // Deletes node with its subtree from the entry's tree.
  int (*treewin_delete)(RSC_ENTRY *entry, OBJ_NODE *node);
  // The property dialogs of node and the objects after it.
  int (*objdlg_edit_all)(RSC_ENTRY *entry, OBJ_NODE *node);
};

extern TREEWIN_COMMANDS treewin_commands;

// The table with every slot at its "not implemented" default.
TREEWIN_COMMANDS treewin_commands_defaults(void);
