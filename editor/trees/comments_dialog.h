// The comments dialog: the comment of an object, an entry or a free image, up to three lines of
// 250 characters, edited in a small dialog that always runs modally. OK makes the lines the
// caller's new comment list (and marks the caller's changed flag); Cancel keeps the old one.
#pragma once

#include <cstdint>

#include "resource/doc.h"

struct DLG_STATE;

// One run: the name the comment belongs to (not owned), the caller's flag and list.
struct COMMENTS_RECORD {
  const char *title;
  int32_t *changed;
  char lines[COMMENT_MAX_LINES][COMMENT_MAX_LINE + 1];
  COMMENT_LIST **list;
};

// Runs the dialog on *list for the thing named title; *changed becomes 1 when it ends with OK.
void comments_dialog(const char *title, COMMENT_LIST **list, int32_t *changed);

// The dialog's steps (the dialog manager calls them; tests run them on a state of their own).
// The lines of a list: each cut to 250 characters, up to an empty line or three lines; a null
// list gives three empty lines.
void comments_read_list(COMMENTS_RECORD *record, const COMMENT_LIST *list);
void comments_init(DLG_STATE *state);
void comments_read(DLG_STATE *state);
int16_t comments_filter(DLG_STATE *state, int object);
// The end: with OK the lines become the caller's list (an empty line before a line that is
// not empty is kept as a blank; all empty gives no list). The old list goes only once the new
// one is made: without memory it stays and the memory message shows.
void comments_close(void *record, int exit_object);
// Where the new list's memory comes from (mem_alloc at start; tests make it fail): the previous.
typedef void *(*COMMENTS_ALLOC_FN)(int32_t size);
COMMENTS_ALLOC_FN comments_set_alloc(COMMENTS_ALLOC_FN alloc);
