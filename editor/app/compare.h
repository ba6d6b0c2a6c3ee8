// Resource compare: two documents compared entry by entry and, inside trees, object by object,
// under the sixteen switches of the compare dialog (kept in the "compare" setting). Each
// difference is a message that goes on, stops, or shows both entries in their editors.
#pragma once

#include <cstdint>

struct DESK_GROUP;
struct OBJ_NODE;
struct RSC_DOC;
struct RSC_ENTRY;

// The switches: bits of the compare word.
enum : uint32_t {
  CMP_ENTRY_COUNT = 1u << 0,
  CMP_ENTRY_NAME = 1u << 1,
  CMP_ENTRY_KIND = 1u << 2,
  CMP_IMAGE_SIZE = 1u << 3,
  CMP_ENTRY_TEXT = 1u << 4,
  CMP_IMAGE_DATA = 1u << 5,
  CMP_OBJECT_COUNT = 1u << 6,
  CMP_OBJECT_NAME = 1u << 7,
  CMP_OBJECT_TYPE = 1u << 8,
  CMP_OBJECT_STRUCTURE = 1u << 9,
  CMP_OBJECT_POSITION = 1u << 10,
  CMP_OBJECT_SIZE = 1u << 11,
  CMP_OBJECT_TEXT = 1u << 12,
  CMP_OBJECT_FLAGS = 1u << 13,
  CMP_OBJECT_STATE = 1u << 14,
  CMP_OBJECT_DATA = 1u << 15,
};

// One run of the dialog: the two resource icons and the switches as the dialog shows them.
struct CMP_RECORD {
  DESK_GROUP *first;
  DESK_GROUP *second;
  uint32_t word;
};

// Runs the dialog on the two documents cmp_pick_documents finds: 1 when it ran.
int cmp_dialog_open(void);
// The two documents to compare: the two resource icons selected on the desktop; else the only
// two resource icons; else, of three or more, the documents of the only two open document,
// tree and menu editor windows (one document twice when both show it). 1 when two were found.
int cmp_pick_documents(DESK_GROUP **first, DESK_GROUP **second);
// The dialog's end: with OK the word becomes the setting and the documents are compared (both
// icons must still hold loaded documents); the icons are deselected and the record freed.
void cmp_run(void *record, int exit_object);
// Compares two documents under a word (what OK runs).
void cmp_documents(RSC_DOC *a, RSC_DOC *b, uint32_t word);
// Compares the sibling rings from a and b in step, the children of each pair before the next
// pair: 1 to go on, 0 when a message stopped it.
int cmp_trees(RSC_DOC *doc_a, RSC_ENTRY *entry_a, OBJ_NODE *a, RSC_DOC *doc_b, RSC_ENTRY *entry_b, OBJ_NODE *b,
              uint32_t word);
// Shows a message text (formatted and escaped): Continue 1; Show opens both entries, then 0;
// Abort 0.
int cmp_ask(RSC_ENTRY *a, RSC_ENTRY *b, const char *text);
// The entry's editor from an open window of its document, or from a new document window: 1
// when a window was found or opened.
int cmp_show_entry(RSC_DOC *doc, RSC_ENTRY *entry);

// The dialog's steps, for the dialog manager and for tests that run them on a state.
struct DLG_STATE;
void cmp_dialog_init(DLG_STATE *state);
void cmp_dialog_read(DLG_STATE *state);
int16_t cmp_dialog_filter(DLG_STATE *state, int object);
