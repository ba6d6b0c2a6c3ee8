// Counting what a folder holds: its folders and files at every depth and the bytes of the files,
// for the information dialogs. The walk follows no link and stays on the folder's file system,
// so a link loop or a mounted volume cannot make it endless, and it keeps its own stack, so no
// depth of folders can exhaust the program's.
#pragma once

#include <cstdint>

struct DIR_TREE_COUNT {
  uint64_t folders;  // below the folder, the folder itself not counted
  uint64_t files;    // everything that is not a folder, links among them
  uint64_t bytes;    // the sizes of the files (a link counts its own size, not its target's)
};

// Counts the folder path (either separator); 1 when it could be opened, 0 otherwise (count
// zeroed). Subfolders that cannot be opened are counted but not entered.
int dir_count_tree(const char *path, DIR_TREE_COUNT *count);
