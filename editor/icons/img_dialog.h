// The free-image dialog "Edit free image": the name, colour, size and comment of a free-image
// or mouse-cursor entry, of a new free image or of an image offered from elsewhere, with a
// preview and Edit that open the pixel editor and Previous and Next that walk to the
// neighbouring entries. The dialog works on a copy; its close step hands the copy over.
#pragma once

#include <cstdint>

#include "resource/doc.h"

struct DESK_GROUP;
struct DLG_STATE;
struct WINDOW_RECORD;

struct IMG_DIALOG_DATA {
  RSC_DOC *doc;           // first: the name field's validation finds the document's rules here
  RSC_ENTRY *entry;       // the entry edited; null for a new image
  BITBLK *image;          // the edited copy with its data; owned until handed to the entry
  WINDOW_RECORD *window;  // the window the dialog was opened from; a neighbour's dialog opens from it
  int32_t name_changed;
  int32_t comment_changed;              // set by the comments dialog
  int32_t image_changed;                // size or colour changed
  char starting_name[ENTRY_NAME_SIZE];  // the name at opening: the one name that is no clash
  char name[ENTRY_NAME_SIZE];
  COMMENT_LIST *comment;  // own copy
  int16_t width;          // pixels (bytes x 8 at opening)
  int16_t height;         // rows
  int16_t colour;
  OBJECT *tree;
  DESK_GROUP *icon;  // the document's icon at opening: a dialog window may outlive the document
  int32_t kind;      // the kind a new entry gets
};

// The dialog on an existing free-image or mouse-cursor entry: 1, 0 without memory. An entry
// whose dialog window is open has that window topped.
int img_dialog_entry(WINDOW_RECORD *window, RSC_ENTRY *entry);
// A new free image from the template, after the protection check: 1, 0 when refused or
// without memory.
int img_new_free_image(WINDOW_RECORD *window, RSC_DOC *doc);
// An image offered from elsewhere (owned from now on) with a proposed name and comment: added
// at once as with OK when the name is free, else the dialog runs so that it can be renamed. The
// entry is of the kind given (a copied mouse cursor stays one; any other kind makes a free
// image). 1, 0 without memory (the image is freed).
int img_dialog_new(WINDOW_RECORD *window, RSC_DOC *doc, BITBLK *image, const char *name, const COMMENT_LIST *comment,
                   int kind = ENTRY_IMAGE);

// The record as the openers make it (the image is taken; null without memory, the image freed).
IMG_DIALOG_DATA *img_dialog_record(RSC_DOC *doc, RSC_ENTRY *entry, WINDOW_RECORD *window, BITBLK *image,
                                   const char *name, const COMMENT_LIST *comment);
// The dialog's steps (the dialog manager calls them; tests run them on a state of their own).
void img_dlg_load(DLG_STATE *state);
void img_dlg_store(DLG_STATE *state);
int16_t img_dlg_click(DLG_STATE *state, int object);
void img_dlg_close(void *record, int exit_object);

// Bytes of a row of an image that many pixels wide: whole 16-bit words.
int img_line_bytes(int width);
