// Find's state and its search: what is searched for (a GEM type, a text, a name), where the
// last hit was, and the step that walks a document's entries on from there and opens the next
// hit in its editor. The property dialogs read whether a search can be continued, so their Next
// goes on with it, and clear it when they end; the editors make the next step start afresh when
// a tree changes under it.
#pragma once

#include <cstdint>

struct DESK_GROUP;
struct OBJ_NODE;
struct RSC_DOC;
struct RSC_ENTRY;
struct WINDOW_RECORD;

// On while a search can be continued ("Find last ...", the property dialogs' Next).
extern int find_active;

enum { FIND_BY_TYPE = 0, FIND_BY_TEXT = 1, FIND_BY_NAME = 2 };
enum { FIND_TEXT_SIZE = 63, FIND_NAME_SIZE = 33 };
// What the last hit opened: nothing more, the object's property dialog, the entry's editor.
enum { FIND_OPEN_NOTHING = 0, FIND_OPEN_OBJECT = 1, FIND_OPEN_ENTRY = 2 };

struct FIND_STATE {
  // The resource icon whose document Find searches (the main menu's current resource), null
  // after a search that ended without a hit.
  DESK_GROUP *target;
  // The document the search walks, and in it the entry and object of the last hit; a null
  // entry is the start position before the first entry, a null object none.
  RSC_DOC *doc;
  RSC_ENTRY *entry;
  OBJ_NODE *object;
  int kind;  // FIND_BY_...
  int type;  // the GEM type searched for (G_BOX to G_CICON)
  char text[FIND_TEXT_SIZE];
  int wildcard;        // the text holds '*' or '?'
  int case_sensitive;  // the case radios, which a wildcard ignores
  char name[FIND_NAME_SIZE];
  int open_mode;          // FIND_OPEN_...
  WINDOW_RECORD *editor;  // the window in which the last hit's entry was opened
  int result;             // of the last search started from the dialog
};

extern FIND_STATE find_state;

// A new search of a document from its start (the dialog's OK): the criteria stay as set.
void find_start(DESK_GROUP *target);
// The next hit after the last one, opened in its editor: 1 when something was found and
// opened; 0 otherwise (no hit beeps and ends the search).
int find_next(void);
// Whether a text matches the search text: a wildcard pattern against the whole text in any
// case, else the search text inside it, with or without case ("" only with case).
int find_text_match(const char *text);
// The next step starts afresh: the start position, no object (a tree changed, the entry of the
// last hit goes away).
void find_restart(void);
// A document goes away: when it is the one searched, the search ends.
void find_forget_doc(const RSC_DOC *doc);
// The state at its start: nothing searched, the dialog's fields empty.
void find_reset(void);
