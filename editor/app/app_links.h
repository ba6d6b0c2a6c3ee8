// What the document window, the entry dialog, the name rules and the parts boxes take from
// modules of the editor that other parts of the program build: the protection checks, the
// loading of a document for its icon, balloon help, the settings the windows remember per
// kind, the Window menu's document list and the help topics. app_links.cpp holds weak
// stand-ins that give way to the real definitions when those modules are linked in; each one
// goes when its module lands.
#pragma once

#include <cstdint>

struct DLG_STATE;
struct RSC_DOC;
struct RSC_ENTRY;
struct WORKSTATION;

// Protection (the "safety" setting): 1 go on, 0 stop.
int safety_confirm_structure(int ask);
// The protection level in force: 0 Locked, 1 Normal, 2 Expert, 3 Protected, 4 Beginner.
int protection_level(void);
enum { PROTECT_LOCKED = 0, PROTECT_NORMAL = 1, PROTECT_EXPERT = 2, PROTECT_PROTECTED = 3, PROTECT_BEGINNER = 4 };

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

// The per-kind view settings of the slot of a window kind: "parts" (tool tree shown),
// "menus" (menu bar shown) and "asicons" (view mode). Slots 0 to 12.
enum { VIEW_PARTS = 0, VIEW_MENUS = 1, VIEW_ASICONS = 2 };
int32_t view_setting(int which, int kind);
void view_setting_set(int which, int kind, int32_t value);
