// What the document window, the entry dialog, the name rules and the parts boxes take from
// the editor's opening and saving and its main menu: loading a document for its icon, the
// LST-File listing and the Window menu's document list. app_links.cpp holds weak stand-ins
// that give way to the real definitions when those modules are linked in; each one goes when
// its module lands.
#pragma once

struct RSC_DOC;
struct RSC_ENTRY;

// True when the document is loaded or could be loaded from its path.
int doc_ensure_loaded(RSC_DOC *doc);
// The LST-File listing of an entry (GFA-BASIC); the result of the save.
int host_save_lst(RSC_ENTRY *entry);

// Balloon help: bubble_show and bubble_show_obj of the dialog library.
#include "gem/objects/dialog/bubble.h"

// Parked objects of the desktop forget an entry (or every entry of the document for null).
void parked_objects_forget(RSC_DOC *doc, RSC_ENTRY *entry);
// Renews the Window menu's list of documents.
void window_menu_docs(void);
