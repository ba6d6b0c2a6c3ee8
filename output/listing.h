// Text listing: every text of a resource as one C string literal per line, grouped by menu,
// dialog and free strings, for checking or translating the texts outside the editor. Written
// by the editor's export command, not by the output driver.
#pragma once

struct RSC_DOC;
struct OBJ_NODE;

// Writes the listing to path (text mode). 1 on success, 0 when the file cannot be created or a
// write fails (reported through the host functions).
int text_list_write(RSC_DOC *doc, const char *path);
// The literal lines of one tree (the object, its children, its siblings) into the current
// output file; 1, or 0 when a write failed.
int text_list_tree(OBJ_NODE *first);
