// RSM definition file writer: the lines of VorozivoRerira's RSM file for a document, written
// into the output-file layer's current file (opened "wb" by the output driver).
#pragma once

struct RSC_DOC;
struct RSC_ENTRY;
struct OBJ_NODE;

// One entry line ("T", "S", "I", "B" or "?") with the entry's index within its kind group;
// count is the number of objects of a tree, of texts of a set, or -1. Returns 1.
int rsm_write_entry(RSC_ENTRY *entry, long count);
// The "#O" lines of a tree (after numbering it), depth first, for every object with a name,
// a comment or a help text. Returns 1.
int rsm_write_object_names(OBJ_NODE *tree);

// The whole file: banner, "#C" with the counts of the RSC image just built, module lines,
// "#R", "#M", the entries with their object and item lines, "#S" for the CRC string and
// "#c"; then closes the current file. Characters that would change a text on reading are
// replaced and reported once. 1 on success, 0 on failure (reported; an entry of a kind above
// 9 fails before anything is written).
int rsm_write_names(RSC_DOC *doc, long tree_count, long string_count, long image_count);

// The editor's "snapx" and "snapy" settings that the "#R" line carries (0 at start).
void rsm_set_snap(int snap_x, int snap_y);
