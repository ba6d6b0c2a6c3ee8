// Object-node trees: every tree of a document is held as linked nodes, each owning a deep copy of
// its object's spec, its name and help texts, so objects move without renumbering arrays.
#pragma once
#include <cstdint>
#include "support/gem_types.h"

struct RSC_DOC;
struct RSC_ENTRY;
struct RSHDR32;
struct RSC_SIZES;

enum { OBJ_NAME_SIZE = 36 };

struct OBJ_NODE {
  OBJ_NODE *next;  // ring of siblings; a single node points at itself
  OBJ_NODE *prev;
  OBJ_NODE *child;   // first child, null when none
  OBJ_NODE *parent;  // null for the root
  void *window;      // editor window open on this object, or null
  RSC_ENTRY *owner;
  uint8_t ext_type;  // high byte of ob_type
  uint8_t type;      // GEM object type, low byte of ob_type
  uint16_t ob_flags;
  uint16_t ob_state;
  OBSPEC spec;   // owned deep copy of the spec record, or the plain value
  int16_t ob_x;  // position and size in pixels
  int16_t ob_y;
  int16_t ob_width;
  int16_t ob_height;
  int16_t index;  // object number within its tree, valid after numbering
  // The object's row in the RSC file its tree was loaded from: the number the definition
  // files of that file give it. -1 for an object made or copied otherwise.
  int16_t file_row;
  uint8_t mark;  // bit 0 is cleared at creation; used by the editors
  char name[OBJ_NAME_SIZE];
  char *help[2];  // owned comment lists (COMMENT_LIST): [0] comment, [1] help text; or null
};

// Extended object kinds: objects that link trees to each other in some dialects.
enum {
  EXT_KIND_NONE = 0,
  EXT_KIND_POPUP = 1,         // ob_flags bit 0x1000: the node itself is the target
  EXT_KIND_SUBMENU_LINK = 2,  // E 17 on text objects: te_pvalid names the linked tree
  EXT_KIND_POPUP_BOX = 3,     // E 99 on G_BOXTEXT: te_ptext names the box
  EXT_KIND_FTEXT_LINK = 4,    // E 30 on editable texts: te_ptext
  EXT_KIND_FTEXT_SELF = 5,    // E 29 on editable texts: the node itself
  EXT_KIND_FTEXT_28 = 6,      // E 28 on editable texts: te_ptext
  EXT_KIND_TREE_ROOT = 7      // E 99 on G_BUTTON: a named tree root, its button text
};

// Creation and copying.
OBJ_NODE *obj_new(void);
OBJ_NODE *obj_from_object(const OBJECT *object, int strip);
// count is the number of OBJECTs in the array; a link outside it or back to a row already taken
// fails the conversion.
OBJ_NODE *obj_tree_from_array(const OBJECT *array, int count, int row, int children, int strip);
OBJ_NODE *obj_copy(const OBJ_NODE *node);
OBJ_NODE *tree_copy(const OBJ_NODE *root);

// Linking.
OBJ_NODE *obj_add_child(OBJ_NODE *parent, OBJ_NODE *node);
OBJ_NODE *obj_unlink(OBJ_NODE *node);
void obj_move_after(OBJ_NODE *node, OBJ_NODE *other);
OBJ_NODE *tree_insert_node(RSC_ENTRY *entry, OBJ_NODE *parent, OBJ_NODE *node);
void tree_set_owner(RSC_ENTRY *entry, OBJ_NODE *root);

// Freeing.
void obj_free_data(OBJ_NODE *node);
void obj_free(OBJ_NODE *node);
void obj_tree_free(OBJ_NODE *root);
void obj_tree_delete(OBJ_NODE *root);
void obj_remove_keep_children(OBJ_NODE *node);
void obj_userdef_free(OBJ_NODE *node);
void tree_userdef_fix(OBJ_NODE *root, int mode);

// Numbering and lookup.
// Numbers the objects of a tree depth first from `first`; returns the number after the last.
// *changed (may be null) becomes 1 when any object's number changed.
int tree_renumber(OBJ_NODE *root, int first, int *changed = nullptr);
// Numbers the objects of every tree depth first from 0; 1 when any object's number changed.
int doc_renumber_trees(RSC_DOC *doc);
OBJ_NODE *obj_find_by_index(OBJ_NODE *root, int index);
// The text an object shows: te_ptext of G_TEXT and G_BOXTEXT, the template of the editable
// texts, the string of the button-like types (shortcuts among them), ib_ptext of icons; null
// for the other types.
const char *obj_shown_text(const OBJ_NODE *node);
// The next object of the node's tree in preorder (first child, next sibling, an ancestor's
// next sibling), or null after the last.
OBJ_NODE *obj_next_preorder(OBJ_NODE *node);
// The number under which the definition files name an object: its depth-first number, or,
// while its document's numbering differs from the rows of the RSC file it was loaded from and
// that file was not written again (RSC_DOC.renumbered), its row there, since the next load of
// that file matches the names to its rows; -1 then for an object that file does not hold.
int obj_def_number(const OBJ_NODE *node);
int obj_list_count(const OBJ_NODE *node);
int obj_text_buflen(const OBJ_NODE *node);

// Extended kinds.
int obj_ext_kind(const OBJ_NODE *node);
const char *obj_ext_target_name(const OBJ_NODE *node);
OBJ_NODE *obj_ext_target(OBJ_NODE *node);
OBJ_NODE *popup_checked_item(OBJ_NODE *link, OBJ_NODE *root);
// The entry a tree of choices shows: the first CHECKED of its entries (the root's children, or
// those of its only child when that has children), else the first; null without entries.
OBJ_NODE *tree_checked_entry(OBJ_NODE *root);

// Shape tests.
int tree_has_hidden(const OBJ_NODE *root);
// Clears HIDETREE on root and every object below it.
void tree_unhide_all(OBJ_NODE *root);
int tree_has_exit(int kind, const OBJ_NODE *root);
int tree_is_menu(const OBJ_NODE *root);
int entry_is_mouse_cursor(const RSC_ENTRY *entry);
int tree_count_linked(OBJ_NODE *root, RSHDR32 *header, RSC_DOC *doc, const char **missing, RSC_SIZES *sizes);
