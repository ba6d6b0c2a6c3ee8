// RSC image builder: measures a document, lays out the sections of its RSC file, flattens its
// trees into OBJECT records with their specs, and brings the image into either byte order.
#pragma once
#include <cstdint>

#include "resource/rsc_read_header.h"
#include "support/gem_types.h"

struct RSC_DOC;
struct RSC_ENTRY;
struct OBJ_NODE;

// What the size computation finds: bytes per section and entries per kind group.
struct RSC_SIZES {
  int64_t struct_bytes;        // 24 per OBJECT, 28 per TEDINFO, 34 per ICONBLK, 14 per BITBLK,
                               // 8 per USERBLK
  int64_t string_bytes;        // all strings with their NULs
  int64_t bitmap_bytes;        // BITBLK images (each even) and ICONBLK data and masks
  int64_t cicon_text_bytes;    // 12 per colour icon
  int64_t cicon_struct_bytes;  // 38 per colour icon and 22 per resolution
  int64_t cicon_data_bytes;    // monochrome and colour planes of the colour icons
  int64_t ext_data_bytes;      // data of the kept extension slots (2 and up)
  int32_t n_menus;
  int32_t n_trees;  // trees other than menus
  int32_t n_alerts;
  int32_t n_free_strings;
  int32_t n_images;  // free images and mouse cursors
  int32_t n_help;    // BubbleGEM sets
  int32_t n_help_texts;
  int32_t n_names;          // named objects and entries
  int64_t largest_tree;     // objects of the largest tree
  int64_t total;            // rssize with the 72-byte header (the standard part)
  int64_t ext_array_bytes;  // 4 per kept slot, the ending 0 included
  int64_t cicon_part;       // extension array, colour-icon table and colour-icon blocks
};

// Totals (with the 24-byte block) up to this many bytes get the 36-byte header: rssize is then
// at most 65,534, which fits its 16-bit field and the reader's rule for files without the
// extension array. Larger totals (they are always even) take the 72-byte header.
enum : int64_t { RSC_SHORT_HEADER_MAX_TOTAL = 65570 };
// Objects of one tree are numbered by the signed 16-bit links of the OBJECT records, so a tree
// holds at most 32,768 of them (numbers 0 to 32,767).
enum : int64_t { RSC_TREE_MAX_OBJECTS = 32768 };
// 1 when a layout total needs the 72-byte header.
int rsc_total_needs_long_header(int64_t total);

// An RSC image under construction: one block holding a 72-byte header area, the standard part,
// the colour-icon part and the kept slot data. Offsets in `header` and the cursors count from
// the block's start; offsets stored inside the records count from the file's start, which is
// `start` bytes into the block (36 when the file has the 36-byte header, else 0).
struct RSC_IMAGE {
  unsigned char *block;
  uint64_t size;    // bytes allocated
  uint64_t start;   // file start within the block
  uint64_t length;  // bytes of the file from `start`, once built
  int order;        // byte order of the records now in the block
  int long_form;    // the file starts with the 72-byte header
  RSHDR32 header;
  RSC_SIZES sizes;
  RSC_DOC *doc;
  // Section cursors.
  uint64_t cur_user, cur_string, cur_bitmap, cur_bitblk, cur_tedinfo, cur_iconblk, cur_object;
  uint64_t cur_cicon;    // next colour-icon block
  uint64_t cicon_table;  // the colour-icon table (after the extension array)
  uint64_t cur_slot;     // kept slot data
  int32_t cicon_number;  // running number of the colour icons written
  int crc_on;            // the document embeds the CRC string of VorozivoRerira
  uint16_t crc;
};

// Measuring.
void rsc_sizes_reset(RSHDR32 *header, RSC_DOC *doc, RSC_SIZES *sizes);
// Numbers the objects of the ring of `root` and their subtrees depth-first from `first` and
// adds their sizes; returns the next number.
int tree_count(OBJ_NODE *root, int first, RSHDR32 *header, RSC_DOC *doc, RSC_SIZES *sizes);
// Resets the counters and measures one tree (its object count into rsh_nobs); returns the count.
int tree_count_sizes(OBJ_NODE *root, RSHDR32 *header, RSC_DOC *doc, RSC_SIZES *sizes);
// Gives every entry the index under which the RSC image holds it: trees with objects, strings
// (alerts and free strings) and images (free images and mouse cursors) count in ring order
// within their section, BubbleGEM sets within their kind. A tree without objects is not in
// the image; it takes the number after the last tree, which names no tree of the file. Every
// writer of numbers (name and definition files, includes) numbers through this, so that its
// numbers are those of the RSC file written in the same save.
void rsc_number_entries(RSC_DOC *doc);
// Clears the counters, numbers (with `numbering`, the entries' indexes too) and measures every
// entry in ring order and lays the sections out; the result of rsc_layout.
int doc_compute_sizes(RSC_DOC *doc, RSHDR32 *header, RSC_SIZES *sizes, int numbering);
// The sizes of the whole document (entry null, its entries numbered) or of one entry alone,
// measured as doc_compute_sizes measures them and laid out without changing what the document
// keeps in its extension slots (a palette that no colour icon carries stays): what the editor's
// information dialogs show. The result of rsc_layout, 0 also when memory runs out.
int rsc_measure(RSC_DOC *doc, RSC_ENTRY *entry, RSHDR32 *header, RSC_SIZES *sizes);
// Offsets, rssize and version word in `header`; the sizes of the colour-icon part and of the
// kept slot data. Drops a palette without colour icons. 1, or 0 when the layout does not fit
// the format's 32-bit offsets or a tree has more than RSC_TREE_MAX_OBJECTS objects.
int rsc_layout(RSHDR32 *header, RSC_DOC *doc, RSC_SIZES *sizes);

// The image: allocated zeroed with its cursors set (and the 24-byte block written when the
// document has the long-header flag); null when memory is exhausted.
RSC_IMAGE *rsc_image_alloc(RSHDR32 *header, RSC_DOC *doc, RSC_SIZES *sizes);
void rsc_image_free(RSC_IMAGE *image);
// Writes a tree in the file form at the object cursor, its records in the document's file
// order; 1, or 0 when a section overflowed (a measuring fault).
int rsc_image_put_tree(RSC_IMAGE *image, OBJ_NODE *root);
// Places every entry of the document (trees, strings, images, the CRC string), makes the
// header and brings the image into the document's file order with the extension array filled:
// the steps of writing short of the file itself. 1 or 0.
int rsc_image_fill(RSC_IMAGE *image);
// Brings a filled image back to host order for the outputs that read it after the RSC step.
int rsc_image_to_host(RSC_IMAGE *image);

// The whole image of a document in its file order, its checksum stored in the document:
// measure, ask the 64 KB question when the RSC output is on (a "no" gives null), fill. The
// file is `length` bytes at block + start. A document the format cannot hold gives null after
// the host warning "<path>: too large for an RSC file".
RSC_IMAGE *rsc_image_make(RSC_DOC *doc);
// Builds the image and writes it to `path` through the safe-write layer (backup extension
// "dup" when `backup`); 1 on success, 0 after a report.
int rsc_save(RSC_DOC *doc, const char *path, int backup);

// The run-time form of one tree: an OBJECT array (the root first, numbered as the file form
// numbers it) whose specs, texts and bitmaps lie in the same block, with pixel coordinates and
// the program's default draw routine in every USERBLK. *count gets the number of objects; the
// block is freed with mem_free. Null for no tree or no memory.
OBJECT *rsc_tree_runtime(OBJ_NODE *root, int *count);

// Byte order. `header` gives the record areas with offsets counting from `image`, which holds
// `size` bytes; the offsets inside the records count from `image` too. Writing (`reading` 0)
// takes the records as being in host order and reverses them; reading takes them as reversed,
// brings them to host order and checks every stored offset against `size` (a TEDINFO offset of
// -1 becoming 0). 0 for a bad offset or a record outside the block.
int rsc_swap_image(const RSHDR32 *header, unsigned char *image, uint64_t size, int reading);
// Reverses the 16-bit words of the data and mask of every ICONBLK and of the data of every
// BITBLK (records in host order); 0 when a record or its data lies outside the `size` bytes.
int rsc_swap_bitmaps(const RSHDR32 *header, unsigned char *image, uint64_t size);
// Reverses one 34-byte ICONBLK record; reading (record reversed before) checks its three
// offsets against `size`: 0 for one at or past it, or negative.
int iconblk_swap(unsigned char *record, uint64_t size, int reading);

// GEM character units of a position or size with the character cell `cell`: characters in the
// low byte (0 to 255), the remaining pixels as a signed byte in the high byte. `pixels` stores
// -128 to 127 as pixels only. 1 when `value` could be stored exactly, else 0 with the nearest
// value that can.
int rsc_char_units(int value, int cell, int pixels, uint16_t *units);
