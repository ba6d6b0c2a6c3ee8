// What the document window, the entry dialog, the name rules and the parts boxes take from
// modules of the editor that other parts of the program build: the protection check, the
// loading of a document for its icon, balloon help, the Window menu's document list and the
// help topics. app_links.cpp holds weak
// stand-ins that give way to the real definitions when those modules are linked in; each one
// goes when its module lands.
#pragma once

#include <cstdint>

struct DLG_STATE;
struct RSC_DOC;
struct RSC_ENTRY;
struct WORKSTATION;

// The protection check before a change of structure: 1 go on, 0 stop.
int safety_confirm_structure(int ask);
// Levels of the "safety" setting that the entry dialog tests itself.
enum { PROTECT_PROTECTED = 3, PROTECT_BEGINNER = 4 };

// True when the document is loaded or could be loaded from its path.
int doc_ensure_loaded(RSC_DOC *doc);
// The LST-File listing of an entry (GFA-BASIC); the result of the save.
int host_save_lst(RSC_ENTRY *entry);

// Balloon help: a multi-language text with printf arguments next to a rectangle (client
// coordinates of ws, or the screen without one; w or h 0: at the mouse) or next to an object
// of a running dialog. True unless closed with the right button.
int bubble_show(WORKSTATION *ws, const char *format, int x, int y, int w, int h, ...);
int bubble_show_obj(DLG_STATE *state, int object, const char *format, ...);

// Parked objects of the desktop forget an entry (or every entry of the document for null).
void parked_objects_forget(RSC_DOC *doc, RSC_ENTRY *entry);
// Renews the Window menu's list of documents.
void window_menu_docs(void);
// Shows a multi-language help topic; 0 for a null topic.
int help_show_topic(const char *topic);
