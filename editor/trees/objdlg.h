// The object property dialogs: the frame the seven pages share. A double click on an object
// opens the page of its type, modally or, while dialogs run as windows, as a window; the page
// edits a deep copy of the object (the work copy), which OK moves into the object and Cancel
// discards. Every page has the flags, states, extended type, index and name of objects 3 to 40,
// the checks before its changes are taken, Comments and BubbleGEM; Next takes the change and
// goes on with the next object in preorder.
#pragma once

#include <cstdint>

#include "gem/dialog/dlg.h"
#include "support/gem_types.h"
#include "support/lang.h"

struct OBJ_NODE;
struct RSC_DOC;
struct RSC_ENTRY;
struct OBJDLG_PAGE;

enum { OBJDLG_TEXT_SIZE = 256 };

// The bits of the flag warnings already shown in a dialog.
enum : uint16_t {
  OBJDLG_WARNED_EXIT = 1,      // EXIT without SELECTABLE
  OBJDLG_WARNED_RADIO = 2,     // RBUTTON without SELECTABLE
  OBJDLG_WARNED_TOUCH = 4,     // EXIT with TOUCHEXIT
  OBJDLG_WARNED_EDITABLE = 8,  // EDITABLE on a type that is no formatted text
};

// One open property dialog: made by objdlg_open, handed to the dialog manager as its user data
// and freed by the page's close handler.
struct OBJDLG {
  RSC_DOC *doc;
  RSC_ENTRY *entry;  // whose editor opened the dialog
  OBJ_NODE *work;    // the work copy; owned until applied or discarded
  OBJ_NODE *object;
  int32_t language;                                // the variant edited
  OBJECT *language_popup;                          // hung on the page's language object; owned
  char variants[LANG_VARIANTS][OBJDLG_TEXT_SIZE];  // of the object's main text
  char text[OBJDLG_TEXT_SIZE];                     // text page: te_ptext
  char tmplt[OBJDLG_TEXT_SIZE];                    // text page: te_ptmplt
  char valid[OBJDLG_TEXT_SIZE];                    // text page: te_pvalid
  int16_t planes;  // colour icon page: the resolutions the icon has (bit 0 one plane ... bit 3 eight)
  int16_t width;   // pixel pages: the size entered, in pixels
  int16_t height;
  int32_t next_requested;  // Next in a dialog that runs as a window
  int32_t in_menu;
  int32_t comments_changed;
  int32_t help_changed;
  int32_t editable;  // text page: the work type is a formatted text
  int32_t editable_at_opening;
  int32_t language_view;  // the variants are edited one at a time
  uint16_t warnings_shown;
  // The variants as they were when split: a later slot that was a plain copy of the first
  // language then follows the edited first language.
  char opening[LANG_VARIANTS][OBJDLG_TEXT_SIZE];
  int32_t split;  // the variants are in slots of their own (joined at the end)
  const OBJDLG_PAGE *page;
  int32_t edit_planes;  // colour icon page: the planes an edit action asked for
};

// What the frame needs of a page: its tree, its buttons, its language popup and label (-1
// none), and its routines. prepare fills the record's page data before the dialog runs (0: the
// page cannot open).
struct OBJDLG_PAGE {
  int tree;  // of the object-dialogs module
  int16_t cancel, next, ok, comments, bubblegem, key;
  int16_t language, language_label;
  int (*prepare)(OBJDLG *dlg, OBJECT *tree);
  DLG_DATA_FN load;   // the record into the tree
  DLG_DATA_FN store;  // the tree into the record
  DLG_FILTER_FN click;
  DLG_CLOSE_FN close;
};

// Opens the property dialog of an object of the entry's tree (only tops one that is open).
void objdlg_open(RSC_ENTRY *entry, OBJ_NODE *object, int in_menu);
// The record of a dialog on the object with its page's data prepared and in *tree the page's
// tree; null for a type without a page or when memory runs out. (objdlg_open runs it; tests
// step through its page's routines.)
OBJDLG *objdlg_record_new(RSC_ENTRY *entry, OBJ_NODE *object, int in_menu, OBJECT **tree);
// After a dialog: the object the walk goes on with, the entry's navigation request set (1
// when it goes on); with open_next its dialog opens.
OBJ_NODE *objdlg_next(RSC_ENTRY *entry, OBJ_NODE *object, int next_requested, int open_next, int in_menu);
// The dialogs of an object and, while the user chooses Next, of the objects after it: 1.
int objdlg_edit_all(RSC_ENTRY *entry, OBJ_NODE *object);
// The same walk over the objects of a tree (in_menu 0) or of a menu (1), whose dialogs lay the
// menu out again when they change an object.
int objdlg_edit_walk(RSC_ENTRY *entry, OBJ_NODE *object, int in_menu);
// Fills the tree editor's slot of the property dialogs.
void objdlg_install(void);
// The start of the module (its trees fetched, the previews' drawing routines set): 1, or 0
// when a tree is missing. The end gives the text page's fields back.
int objdlg_module_init(void);
void objdlg_module_exit(void);
// The text page's tree with its long text fields (made on its first use), or null.
OBJECT *objdlg_text_page(void);

// The work copy moved into the object: the tree redraws, the document is modified.
void objdlg_apply(OBJDLG *dlg);
// The flag warnings of the page's flag buttons for an object of type: 1 when none was shown.
int objdlg_check_flags(int look_id, DLG_STATE *state, int type, uint16_t *warnings_shown);
// Objects 3 to 40 from the work copy (object: the edited object, whose root has no Hidden)
// and back.
void objdlg_load_common(DLG_STATE *state, const OBJ_NODE *work, const OBJ_NODE *object);
void objdlg_store_common(DLG_STATE *state, OBJ_NODE *work);
// ob_flags and ob_state as the flag and state buttons show them.
void objdlg_flags_to_buttons(OBJECT *tree, uint16_t flags, uint16_t state);
void objdlg_flags_from_buttons(const OBJECT *tree, uint16_t *flags, uint16_t *state);

// The variants of a text into the slots (one at a time with the language view, else the whole
// text into slot 0) and joined back into a new text (null without memory).
void objdlg_split_variants(OBJDLG *dlg, const char *text);
char *objdlg_join_variants(OBJDLG *dlg);
// A slot that still holds the opening's plain copy of the first language takes the edited
// first language.
void objdlg_follow_first(OBJDLG *dlg);

// The choice of a popup or list object (0 without one); makes choice n the object's.
int objdlg_get_value(OBJECT *tree, int object);
void objdlg_set_value(OBJECT *tree, int object, int n);
// Hangs colour list 0, 1 or 2 on the object and chooses the colour (above 15: 15).
void objdlg_colour_popup(OBJECT *tree, int object, int colour, int variant);
// The frame thickness as the choice of the frame list and back.
int objdlg_border_select(int thickness);
// The balloons of a size of 0.
int objdlg_warn_width(DLG_STATE *state, int object);
int objdlg_warn_height(DLG_STATE *state, int object);
// Comments and BubbleGEM of the work copy.
void objdlg_comments(OBJDLG *dlg);
void objdlg_help_text(OBJDLG *dlg);

// The parts of a page's click routine the frame does: the common buttons (a result, or
// OBJDLG_NOT_MINE), the checks before OK, Next or an edit action (the name and the flag
// warnings for the page's type, then the type change: 0 passed, else the result that keeps the
// dialog), and the end of such an exit (0).
enum { OBJDLG_NOT_MINE = 1000 };
OBJDLG *objdlg_of(DLG_STATE *state);
// The navigation request of the dialog's entry and of the object's own entry.
void objdlg_set_request(OBJDLG *dlg, int request);
int objdlg_click_common(DLG_STATE *state, int object);
int objdlg_check_name_flags(DLG_STATE *state, int type);
int objdlg_check_type(DLG_STATE *state);
int objdlg_exit_ends(DLG_STATE *state, int object);
// The language popup of the page on its object again, shown with its label while the variants
// are edited one at a time, and choosing the language edited; the language the popup chose.
void objdlg_load_language(DLG_STATE *state);
int objdlg_chosen_language(DLG_STATE *state);
// The close handler's frame: whether the exit takes the change (OK, Next, an edit action)
// outside Protected mode; the end of every close (navigation, the next dialog, freeing).
bool objdlg_takes_change(OBJDLG *dlg, int exit_object);
void objdlg_close_end(OBJDLG *dlg, int exit_object);
// Frees the work copy, the language popup and the record.
void objdlg_free(OBJDLG *dlg);
