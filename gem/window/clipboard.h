// Clipboard transfers of the GEM layer: texts (and, by format number, other data) between an
// editable field and the platform clipboard. Writing turns the Atari character set into the
// Windows one and a chunk's closing line feed into CR LF; reading hands the text on in the
// OEM character set. The two directions are not inverse to each other.
#pragma once

#include <cstdint>

// Scrap kinds: 1 text, 2, 3 and 4 other data.
enum { CLIP_TEXT = 1 };

// The platform clipboard format of a scrap kind: 2 metafile picture (3), 3 device-independent
// bitmap (8), 4 wave sound (12), any other kind text (1).
int clip_format_of(int kind);

// The capacity a write needs after appending n bytes (and `extra` more for a carriage
// return) to `length` used bytes with room for the final zero byte: the capacity as it is
// when that fits, else capacity + n + 1024, or, when that is still too small, the needed
// bytes plus 1023 rounded down to a multiple of 1024. 0 when the total passes 32 bits.
uint32_t clip_grown_capacity(uint32_t capacity, uint32_t length, uint32_t n, uint32_t extra);
// Whether a chunk of a write of this kind gets a carriage return before its last byte: text
// whose last byte is a line feed.
int clip_needs_cr(int kind, const char *bytes, uint32_t n);
// The bytes a read hands on from a block of `size` bytes: size - 1 (the block ends in the
// writer's zero byte), and for text no more than the text before its first zero byte, so a
// reader never sees what lies past the text in a block the platform made larger.
uint32_t clip_read_length(int kind, const char *data, uint32_t size);

struct WORKSTATION;
typedef struct pf_global_tag *PF_HGLOBAL;

// One open clipboard operation; the clipboard stays open from its opening call to clip_commit.
struct CLIP_XFER {
  int16_t kind;
  int format;
  PF_HGLOBAL memory;
  char *locked;  // into memory
  int16_t writing;
  uint32_t capacity;
  uint32_t length;
  WORKSTATION *ws;
};

// Opens the clipboard for the workstation's window and empties it (unless append is set, which
// keeps its other formats); null when it cannot be opened or memory runs out.
CLIP_XFER *clip_open_write(WORKSTATION *ws, int kind, int append);
// Appends n bytes; 0 when memory runs out, with what was appended before kept.
int clip_append(CLIP_XFER *transfer, const char *bytes, uint32_t n);
// Ends a write by handing its data (with a closing zero byte) to the clipboard, when anything
// was appended, or a read; closes the clipboard and frees the record. Null does nothing.
void clip_commit(CLIP_XFER *transfer);
// Receives what a read hands on (text in the OEM character set).
typedef void (*CLIP_READER)(const char *data, uint32_t n, void *user);
// Calls the reader with the clipboard's data of the kind; null when there is none or the
// clipboard cannot be opened. The caller ends the read with clip_commit.
CLIP_XFER *clip_read(WORKSTATION *ws, int kind, CLIP_READER reader, void *user);
