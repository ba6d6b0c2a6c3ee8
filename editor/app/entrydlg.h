// The entry dialog "Name and Type" and new entries: the property dialog of trees and BubbleGEM
// sets. (The neighbours of an entry, the property dialog by kind and the balloons of name fields
// are editor/core's.)
#pragma once

#include <cstdint>

#include "resource/doc.h"

struct DLG_STATE;
struct WINDOW_RECORD;

// Called when the dialog ends, with the record and the exit object.
typedef void (*ENTRYDLG_DONE_FN)(void *record, int exit_object);

// One run of the dialog. It begins with the document, so the name validation finds its rules.
struct ENTRYDLG_RECORD {
  RSC_DOC *doc;
  RSC_ENTRY *entry;  // null for a new entry
  int32_t name_changed;
  int32_t comment_changed;
  char *name_target;  // the entry's name, or the dialog's own field for a new entry
  uint16_t kind;
  WINDOW_RECORD *parent;
  void *data;  // the entry's tree or help set; a new entry's copied tree or null
  char name[ENTRY_NAME_SIZE];
  COMMENT_LIST *comment;  // owned copy
  int32_t next_requested;
  int32_t previous_requested;
};

// The dialog on an entry of a tree kind or a BubbleGEM set (the entry-editor table's property
// dialog of those kinds, through editor/core's upcalls): what entrydlg_open gives.
int entrydlg_edit(WINDOW_RECORD *window, RSC_ENTRY *entry);
int entrydlg_open(RSC_DOC *doc, int kind, RSC_ENTRY *entry, int use_entry_name, const char *name, ENTRYDLG_DONE_FN done,
                  WINDOW_RECORD *parent, void *data, const COMMENT_LIST *comment);
int doc_entry_new(WINDOW_RECORD *window, RSC_DOC *doc, int kind);
int docwin_palette_new(WINDOW_RECORD *window, int object);

// The steps and exit handlers of the dialog (the dialog manager calls them; tests run them on
// a state of their own).
void entrydlg_init(DLG_STATE *state);
void entrydlg_read(DLG_STATE *state);
int16_t entrydlg_filter(DLG_STATE *state, int object);
void entrydlg_new_done(void *record, int exit_object);
void entrydlg_edit_done(void *record, int exit_object);
// A record for a run (what entrydlg_open makes); null when memory runs out.
ENTRYDLG_RECORD *entrydlg_record_new(RSC_DOC *doc, int kind, RSC_ENTRY *entry, const char *name, WINDOW_RECORD *parent,
                                     void *data, const COMMENT_LIST *comment);
