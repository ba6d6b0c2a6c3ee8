// Resource document and entries: the in-memory form of one RSC file with everything that belongs
// to it but is not stored in the RSC file (names, rules, output switches, languages, modules).
#pragma once
#include <cstdint>
#include "support/gem_types.h"

struct OBJ_NODE;
struct RSC_DOC;

// Entry kinds.
enum {
  ENTRY_TREE = 0,  // tree of no stated use
  ENTRY_FORM = 1,  // free form
  ENTRY_MENU = 2,
  ENTRY_DIALOG = 3,
  ENTRY_ALERT = 4,
  ENTRY_STRING = 5,    // free string
  ENTRY_IMAGE = 6,     // free image
  ENTRY_MOUSE = 7,     // mouse cursor
  ENTRY_BGH_MORE = 8,  // BubbleGEM "more" set
  ENTRY_BGH_USER = 9,  // BubbleGEM "user" set
  ENTRY_KIND_MAX = 9
};

// Bits of the output flags (first flag word).
enum : uint32_t {
  OUT_CHEADER = 1u << 0,
  OUT_PASCAL = 1u << 1,
  OUT_MODULA = 1u << 2,
  OUT_FORTRAN = 1u << 3,
  OUT_GFA = 1u << 4,
  OUT_CSOURCE1 = 1u << 5,
  OUT_ASS = 1u << 6,
  OUT_ASOURCE = 1u << 7,
  OUT_CSOURCE2 = 1u << 8,
  OUT_BASIC = 1u << 9,
  OUT_FORTH = 1u << 10,
  OUT_MM2 = 1u << 11,
  OUT_TDI = 1u << 12,
  OUT_NRSC = 1u << 13,
  OUT_VERBOSE = 1u << 14,
  OUT_DEF = 1u << 16,
  OUT_DFN = 1u << 17,
  OUT_HRD = 1u << 18,
  OUT_VNF = 1u << 19,
  OUT_LPR = 1u << 20,
  OUT_CDATA = 1u << 21,
  OUT_PSOURCE = 1u << 22,
  OUT_MARRAY = 1u << 23,
  OUT_DIALECT_MASK = 0xFu << 24,  // free in memory; the name file keeps the dialect here
  OUT_RSC = 1u << 28,
  OUT_RCSOURCE = 1u << 29,
  OUT_RSX = 1u << 30,
  OUT_RSM = 1u << 31
};
// Bits of the second flag word.
enum : uint32_t {
  OUT2_SDL = 1u << 0,       // SDL-GUI source; also makes object names local to their tree
  OUT2_EXTERNAL = 1u << 1,  // external output modules
  OUT2_XML = 1u << 2,
  OUT2_BGH = 1u << 3  // BubbleGEM help file
};

enum { DOC_TITLE_SIZE = 33, DOC_PATH_SIZE = 263, ENTRY_NAME_SIZE = 36, NAME_RULE_TEXT = 40 };
enum { DOC_NAME_LENGTH_DEFAULT = 32 };
enum { EXT_SLOT_PALETTE = 2, DOC_PALETTE_BYTES = 2048 };

// How names may be written.
struct NAME_RULE {
  uint16_t upper;
  uint16_t lower;
  uint16_t alpha;
  uint16_t alnum;
  char add[NAME_RULE_TEXT];     // characters allowed on top, NUL-terminated
  char remove[NAME_RULE_TEXT];  // characters taken away (wins over add)
  uint32_t allowed[8];          // bit c % 32 of word c / 32 stands for character c
};

// One text of a HELP_LIST; the text is stored with a second terminating NUL.
struct HELP_ITEM {
  int16_t number;
  void *reserved;
  HELP_ITEM *next;
  HELP_ITEM *prev;
  char *text;
};

// A numbered list of owned texts: BubbleGEM sets, help texts of objects and alert buttons.
struct HELP_LIST {
  int16_t kind;    // the entry kind it belongs to
  int16_t index;   // entry or object index
  HELP_ITEM ring;  // sentinel; empty when ring.next == &ring
};

// A comment: up to 3 lines of at most 250 characters, each ended by NUL, the list ended by an
// empty line (so the block ends in two NULs). Allocated with mem_alloc; null means no comment.
typedef char COMMENT_LIST;
enum { COMMENT_MAX_LINES = 3, COMMENT_MAX_LINE = 250 };

// A document's copy of one registered external output module.
struct DOC_MODULE {
  uint32_t kind;  // 3
  char *name;
  char *second_name;
  char *extra;           // always null
  char *args[5];         // argument templates
  uint32_t settings[3];  // first setting, output-flag bits, second-flag bits
  uint32_t enabled;      // as the registry enables it for new documents
  DOC_MODULE *next;
};

// One language of a document.
struct LANG_PAIR {
  char *code;
  char *name;
  LANG_PAIR *next;
};

// One kept slot of the RSC extension array. Slots 0 and 1 hold numbers (the stored file size,
// an offset) with length 0; slot 2 the colour palette (2048 bytes) or {-1, 0} for none. Only a
// slot whose length is not 0 owns a block.
struct EXT_SLOT {
  uintptr_t data;
  uint32_t length;
};

// The menu and definition-file layout values, taken as a whole from the program's settings.
struct DOC_LAYOUT {
  uint8_t menu_fill_char;  // '@'
  uint8_t spare;
  int16_t menu_left;        // 2
  int16_t menu_right;       // 1
  int16_t menu_min_space;   // 2
  int32_t menu_fill_space;  // 0
  // Settings of the RSM definition file, kept to write it again.
  int16_t rsm_value1;     // 500
  int16_t rsm_value2;     // 0
  int32_t rsm_value3;     // 0
  int16_t rsm_value4;     // 3
  int16_t rsm_value5;     // 30
  int32_t embed_rsm_crc;  // the RSC image carries the RSM CRC free string
  int32_t def_writer[6];  // 0, 1, 0, 1, 0, 1
};

// One entry of a document.
struct RSC_ENTRY {
  uint16_t kind;
  int16_t icon;
  char name[ENTRY_NAME_SIZE];
  union {
    void *ptr;
    OBJ_NODE *tree;   // kinds 0 to 3: the root node
    char *text;       // kinds 4, 5: the multi-language text
    BITBLK *image;    // kinds 6, 7: the BITBLK with its image
    HELP_LIST *help;  // kinds 8, 9
  } data;
  HELP_LIST *help;  // kinds 4, 5: help texts of the buttons or the string; else null
  void *work[2];    // working links of the tree and menu editors
  // The third working field of the editors: where the tree editor shows the tree it expanded
  // (relative to the expanded object's parent), the menu editor's open submenu box.
  union {
    struct {
      int16_t x, y;
    } offset;
    void *box;
  } work_view;
  int32_t index;  // position within its kind group
  RSC_DOC *doc;   // owner
  void *window;   // editor window open on the entry, or null
  RSC_ENTRY *next;
  RSC_ENTRY *prev;
  int32_t navigation;
  COMMENT_LIST *comment;  // owned
};

// Where the next insertion of an entry class goes, so that loading many entries stays linear.
// Change the ring only through the doc_ functions, which keep this cursor right.
struct DOC_INSERT_CURSOR {
  int cls;            // class of entries the cursor serves, -1 none
  RSC_ENTRY *place;   // insert before this (the ring sentinel for the end)
  RSC_ENTRY *before;  // the entry that stood before place when last checked
  int32_t count;      // entry count when last checked
  int32_t index;      // index the next entry of the class gets at place
  int later_same;     // entries of the class stand at or after place
};

// One open resource document.
struct RSC_DOC {
  int32_t entry_count;
  uint32_t out_flags;
  uint32_t out_flags2;
  int16_t name_length;
  int32_t case_sensitive;
  NAME_RULE rule_first;
  NAME_RULE rule_other;
  void *reserved1;
  RSC_ENTRY ring;  // sentinel; empty when ring.next == &ring
  int32_t modified;
  int32_t names_modified;
  char title[DOC_TITLE_SIZE];
  char path[DOC_PATH_SIZE];
  void *reserved2;  // freed with the document
  uint32_t date_created;
  uint32_t date_changed;
  int32_t edition;
  int32_t swapped;      // RSC file in Motorola (Atari) order
  int32_t ext_header;   // the file used the 32-bit header form
  int32_t ext_dialect;  // extended-types dialect (a look id)
  int32_t lang_count;
  char *overlay;              // owned or null
  const char *settings_text;  // the settings' text, not owned
  int32_t settings_word;
  uint32_t languages;
  int32_t loaded;
  EXT_SLOT *ext_slots;
  int16_t ext_slot_count;
  int32_t reserved3[2];
  // Section counters of the last size computation.
  int32_t n_cicons;
  int32_t n_cicon_res;
  int32_t n_strings;
  int32_t n_bitblks;
  int32_t n_userblks;
  DOC_LAYOUT layout;
  uint16_t checksum;  // of the last written RSC image
  DOC_MODULE *modules;
  LANG_PAIR *langs;
  int16_t rsm_crc;
  int32_t rsm_block;    // the file had the 24-byte block after its header
  int32_t long_header;  // write the 96-byte header with that block
  // The RSC file stored its objects out of depth-first order, or held objects no tree
  // reaches, so the load gave objects numbers other than their places in the file; cleared
  // when the RSC file is written with the new numbers. While set, the definition files name
  // the objects by their places in that file (obj_def_number).
  int32_t renumbered;
  // The output bits of the definition files beside the loaded file that the load found but
  // did not take (not of their format, damaged, or a reading that failed). A save under the
  // same name that leaves such an output off leaves its file alone instead of deleting it.
  uint32_t defs_untaken;
  DOC_INSERT_CURSOR cursor;
  // The fill character of the editor's formatted texts, set with the name rules ('_').
  int16_t text_fill;
};

// The program's settings that new documents take their defaults from. The editor and the
// converter may change them at start; a new document copies them in doc_init.
struct DOC_DEFAULTS {
  uint32_t out_flags;         // OUT_CHEADER | OUT_VNF | OUT_RSC
  uint32_t out_flags2;        // 0
  int32_t ext_dialect;        // 1
  const char *overlay;        // ""
  const char *settings_text;  // ""
  int32_t settings_word;      // 0
  DOC_LAYOUT layout;
  int16_t name_length;     // 32, also for name_equal without a document
  int32_t case_sensitive;  // 1, also for name_equal without a document
  // The two name rules new documents take (first character, the others); null for the
  // built-in rules (upper case letters first, then letters, digits and "_").
  const NAME_RULE *rules;
  int32_t lang_count;  // 0: the language index of the extended types
};
extern DOC_DEFAULTS doc_defaults;

// Documents.
RSC_DOC *doc_new(const char *path, const char *title);
void doc_init(RSC_DOC *doc);
RSC_DOC *doc_free(RSC_DOC *doc, int destroy);

// Entries.
RSC_ENTRY *doc_add_entry(RSC_DOC *doc, int kind, const char *name, void *data, int renumber, int mark);
int doc_insert_entry(RSC_DOC *doc, RSC_ENTRY *entry, void *data, int renumber);
void doc_remove_entry(RSC_ENTRY *entry);
// Moves an entry of the document to stand directly after `after` (the ring sentinel for the
// first place); the entry indexes are left to doc_number_entries. 1 when moved.
int doc_move_entry_after(RSC_DOC *doc, RSC_ENTRY *entry, RSC_ENTRY *after);
// Removes and frees every entry (what doc_free does first).
void doc_remove_all_entries(RSC_DOC *doc);
void entry_free(RSC_ENTRY *entry);
void doc_number_entries(RSC_DOC *doc);

// Flags.
void doc_set_modified(RSC_DOC *doc, int value);
void doc_set_names_modified(RSC_DOC *doc, int value);

#include "resource/doc_help.h"
#include "resource/doc_lists.h"
#include "resource/doc_merge.h"
#include "resource/doc_names.h"
