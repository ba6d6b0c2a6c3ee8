// The entry-editor table: for each entry kind of a document (trees, forms, menus, dialogs,
// alerts, free strings, free images, mouse forms and the two BubbleGEM sets) the functions that
// open its editor, run its property dialog, retitle and test it and close it. Every road to an
// entry's editor goes through the table, so an editor library registers its kinds here and the
// application needs none of them. A slot no editor fills does what the program does without that
// editor: opening, testing and the property dialogs of alerts, free strings, free images and
// mouse forms show the "not implemented" message, and so do the property dialogs of the objects
// of trees; the property dialog of trees and BubbleGEM sets is the entry dialog (an upcall);
// retitling and laying out do nothing; closing closes the window.
#pragma once

struct OBJ_NODE;
struct RSC_ENTRY;
struct WINDOW_RECORD;

struct ENTRY_EDITOR {
  // Opens the entry's editor from a window (a document window, an editor, or null): the window
  // it opened, else the given one.
  WINDOW_RECORD *(*open)(WINDOW_RECORD *window, RSC_ENTRY *entry);
  // The entry's property dialog: what the dialog gives (0 when it did not run).
  int (*edit)(WINDOW_RECORD *window, RSC_ENTRY *entry);
  // Puts the title of the editor window in line with its entry and document.
  void (*retitle)(WINDOW_RECORD *editor);
  // Tests the entry (a dialog runs, a menu drops down) from a window.
  void (*test)(WINDOW_RECORD *window, RSC_ENTRY *entry);
  // Closes the editor window (flag as win_close takes it): 1 closed, 0 refused.
  int (*close)(WINDOW_RECORD *editor, int flag);
  // Lays the editor window's entry out again after its document's layout settings changed
  // (the menu margins, the extended types), as the editor shows it: 1 when that changed the
  // entry.
  int (*relayout)(WINDOW_RECORD *editor);
  // The property dialog of an object of the entry's tree, and of the objects after it while
  // the user goes on with Next: 1 when a dialog ran.
  int (*edit_objects)(RSC_ENTRY *entry, OBJ_NODE *object);
};

// The row of an entry kind; a kind outside the document's kinds has a row that does nothing
// (its close closes the window).
const ENTRY_EDITOR *entry_editor(int kind);
// Fills the row of a kind with an editor's functions; a null slot keeps the row's default. A
// kind outside the document's kinds is ignored.
void entry_editors_register(int kind, const ENTRY_EDITOR *editor);
// The retitle slot of a window kind whose editor edits a part of an entry (the pixel editor on
// an object of a tree, whose entry's row is the tree editor's): registered by window kind; a
// kind without one is retitled through the row of its window's entry.
typedef void (*ENTRY_RETITLE_FN)(WINDOW_RECORD *editor);
ENTRY_RETITLE_FN entry_editor_retitle(int window_kind);
// A null slot or a kind outside the window kinds is ignored.
void entry_editors_register_retitle(int window_kind, ENTRY_RETITLE_FN retitle);
// Every row and retitle slot back at its defaults.
void entry_editors_reset(void);
