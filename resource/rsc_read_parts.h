// The files of the RSC reader and the state of one load they share: the loaded file as a
// bounded block in its own byte order (it is decoded field by field, never swapped in place).
#pragma once
#include <cstdint>

#include "resource/rsc_bytes.h"
#include "resource/rsc_read_header.h"
#include "support/gem_types.h"

struct RSC_DOC;
struct OBJ_NODE;

struct RSC_LOAD {
  RSC_DOC *doc;
  const char *path;
  RSC_BYTES file;          // the whole file
  RSHDR32 hdr;             // offsets from the start of the file
  uint64_t header_size;    // 36, 56 or 72
  int intel;               // the file is in host (Intel) order: some offsets must be even
  uint64_t cicon_cursor;   // next colour icon of the table, 0 when there is none
  int16_t cell_w, cell_h;  // character cell of the host
  uint16_t crc;            // running CRC of VorozivoRerira over the objects built
  // Working arrays of the tree builder, sized once per load.
  uint32_t *seen;  // per object row: the number of the tree that took it, plus 1
  uint64_t seen_rows;
  struct RSC_BUILD_FRAME *stack;
  uint8_t *reached;  // per record of the object area: 1 when some tree took it
  uint64_t area_rows;
  // Limits of the whole load, so that records shared by many others (every tree-index entry
  // naming one root, many objects naming one large BITBLK) cannot multiply its work: all
  // trees together build at most the file's object count, and all decoded data (texts,
  // bitmaps, colour-icon planes, extension slots) stay within a fixed multiple of the file
  // size.
  uint64_t objects_left;  // set with the working arrays
  uint64_t decode_left;   // set by rsc_decode_limit_init
  int over_limit;         // decoding stopped at the limit; the section's read error follows
  int out_of_order;       // some object row is not its depth-first number in its tree
};

// Decoded data may reach this multiple of the file size plus a fixed allowance: a real file
// decodes about its own size (editable texts take their te_txtlen), so only records shared
// many times over come near it.
enum : uint64_t { RSC_DECODE_FACTOR = 64, RSC_DECODE_EXTRA = uint64_t{4} << 20 };
void rsc_decode_limit_init(RSC_LOAD *ld);
// Takes `bytes` from what the load may still decode: 1, or 0 with over_limit set.
int rsc_decode_take(RSC_LOAD *ld, uint64_t bytes);

// The colour-icon-problem and unknown-data questions of the extension array: 1 to go on.
int rsc_read_extension(RSC_LOAD *ld);

// Builds the node of object row `row` of the tree at `objects` and its siblings up to `stop`,
// with their descendants, below `parent`; with a null parent the node is a root, which has no
// siblings. Broken links are tree problems (going on drops the link). The first node, or null
// when the host declined a problem, memory ran out, the root cannot be read or the load's
// object count is used up (reported), or the load's limit of decoded data was reached
// (over_limit set; the caller reports it).
OBJ_NODE *rsc_build_tree(RSC_LOAD *ld, OBJ_NODE *parent, int stop, uint64_t objects, int row, int tree);
// After all trees were built: objects of the object area that no tree took are asked about
// once (the first of them, within the tree whose root lies last before it; before every tree
// they are a read error of the trees, and the load goes on). 1 to go on.
int rsc_check_unreached(RSC_LOAD *ld);
// Frees the working arrays of the tree builder.
void rsc_build_tree_done(RSC_LOAD *ld);

// The checks that decoding in a reversed file makes of every record (tables, TEDINFO and
// ICONBLK offsets), and that a host-order file makes of its bitmaps; 0 for an offset outside
// the file.
int rsc_check_records(const RSC_LOAD *ld);
int rsc_check_bitmaps(const RSC_LOAD *ld);

// Spec decoders for one object; each sets *problem to the message of the last problem found
// (or leaves it alone) and returns 0 only when memory ran out.
// "valid": above 35, below rssize, even in a host-order file when `even`, and `length` bytes
// inside the file.
int rsc_offset_valid(const RSC_LOAD *ld, uint64_t offset, uint64_t length, int even);
int rsc_read_tedinfo(RSC_LOAD *ld, int type, uint32_t spec, OBSPEC *out, const char **problem);
int rsc_read_bitblk(RSC_LOAD *ld, uint32_t spec, OBSPEC *out, const char **problem);
int rsc_read_userblk(RSC_LOAD *ld, uint32_t spec, OBSPEC *out, const char **problem);
int rsc_read_string(RSC_LOAD *ld, uint32_t spec, OBSPEC *out, const char **problem);
int rsc_read_iconblk(RSC_LOAD *ld, uint32_t spec, OBSPEC *out, const char **problem);
// A colour icon from the cursor; without a usable cursor the object becomes a G_IBOX
// (*type is changed) with the spec 0x00FF1170.
int rsc_read_cicon(RSC_LOAD *ld, uint8_t *type, OBSPEC *out, const char **problem);

// Every decoder below counts what it allocates against the load's limit and gives null when
// the limit is reached, as when memory runs out.
// A NUL-terminated copy of the text at `offset`, at most up to the end of the file; null when
// memory ran out.
char *rsc_read_text(RSC_LOAD *ld, uint64_t offset);
// A buffer of `length` bytes (at least 1) from `offset`, zero past the file, its last byte 0.
char *rsc_read_text_buffer(RSC_LOAD *ld, uint64_t offset, int64_t length);
// An empty text in a zeroed buffer of `length` bytes (at least 1).
char *rsc_empty_text(RSC_LOAD *ld, int64_t length);
// `length` bytes of bitmap data from `offset` in screen order (16-bit words reversed from an
// Intel file when `words`); zeros where the data lie outside the file. Null only when memory
// ran out (or for length 0).
uint8_t *rsc_read_bitmap(RSC_LOAD *ld, uint64_t offset, uint64_t length, int words);
// A zeroed block of `length` bytes; null for length 0 or no memory.
uint8_t *rsc_zero_block(RSC_LOAD *ld, uint64_t length);
