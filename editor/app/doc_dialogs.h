// The dialogs of a document's properties: "Resource Information" (the counts and sizes of the
// whole resource and its dates), "Output files" (the document's name and the outputs a save
// writes) and "Extended types" (the dialog library whose extended kinds the document uses). The
// last two edit the defaults of new documents when they run without a document.
#pragma once

#include <cstdint>

#include "resource/doc.h"
#include "support/gem_types.h"

struct DESK_GROUP;
struct DLG_STATE;

// The work record of Output files. It begins with the document, as every dialog with a name
// field does.
struct OUTPUT_FILES_RECORD {
  RSC_DOC *doc;      // null: the defaults of new documents
  DESK_GROUP *icon;  // the document's icon
  uint32_t flags, flags2;
  int32_t swapped;    // the Atari byte order
  int32_t crcstring;  // the RSC image carries the CRC string
  char name[DOC_TITLE_SIZE];
  int modules;  // registered output modules
  OBJECT *module_choices;
};

// The work record of Extended types.
struct EXT_TYPES_RECORD {
  RSC_DOC *doc;
  DESK_GROUP *icon;
  int32_t look;      // look id of the extended kinds
  int32_t language;  // the language index of the extended types
  char overlay[80];  // the overlay of the "Others" libraries, "" for none
  char name[DOC_TITLE_SIZE];
  OBJECT *overlay_choices;
  OBJECT *language_popup;
};

// 1 when shown, 0 when the document does not load or memory runs out.
int resource_info_dialog(RSC_DOC *doc);
// The icon's document, or the defaults without one; 1 when shown, 0 on failure.
int output_files_dialog(DESK_GROUP *icon);
int ext_types_dialog(DESK_GROUP *icon);

// The steps of Output files and Extended types, which the dialogs run and the tests call.
void output_files_init(DLG_STATE *state);
void output_files_exit(DLG_STATE *state);
int16_t output_files_filter(DLG_STATE *state, int object);
void output_files_close(void *user, int exit_object);
void ext_types_init(DLG_STATE *state);
void ext_types_exit(DLG_STATE *state);
int16_t ext_types_filter(DLG_STATE *state, int object);
void ext_types_close(void *user, int exit_object);
