// Opening, creating, merging and saving resources: the File commands and the roads behind
// them. A resource file found from a typed or chosen name becomes a resource icon on the
// desktop that owns its document, is loaded by the resource library and shown in a document
// window; New makes a document without a file; Merge moves another file's entries in; Save
// writes every switched-on output; Abandon reloads the file. Paths are 260-byte buffers; a
// path that does not fit one is refused with a message, never cut. (The resource icons and the
// load of a document on demand are editor/core's doc_windows.)
#pragma once

#include "gem/desktop/desk.h"

struct RSC_DOC;
struct WINDOW_RECORD;

void cmd_open(void);
void cmd_open_resource(void);
// The file selector's callback: each chosen path (null when nothing was chosen).
void open_file_chosen(const char *path, void *data);
// Opens one resource file (path empty: the file selector). A file already open only tops a
// window of it; a missing file asks whether to create it. alerts: report open errors.
int gui_open_resource(int ignored, const char *path, int alerts);
// Finds the file of a typed name (path in and out, a 260-byte buffer): as given, else with
// the extension "rsc", or "rsx" then "rsc" for a name without one; made absolute. 1 when found.
int resource_path_resolve(char *path, int alerts);
// Opens a resource file as a document whose icon stands at the place on top of the free-place
// stack (where the directory window found room for it): 1 when it loaded, else the icon goes
// again and 0.
int doc_open_at_saved_place(const char *path);
// The first open window tied to the icon, topped; or a new document window (force_new).
WINDOW_RECORD *docwin_show(DESK_GROUP *icon, int force_new);

void doc_new_cmd(void);
int cmd_merge_resource(DESK_GROUP *icon, char *path);
void merge_resource_cb(const char *path, void *icon);
int doc_save(DESK_GROUP *icon, char *path);
int doc_save_as(DESK_GROUP *icon, char *path);
void doc_save_as_chosen(const char *path, void *icon);
int doc_export_strings(DESK_GROUP *icon, char *path);
int doc_export_strings_write(RSC_DOC *doc, const char *path);
// 1 when the document was reloaded from its file. The file is read into a new document
// first; only when that worked does it replace the old contents, so a file that can no
// longer be read leaves the document as it was.
int doc_abandon(DESK_GROUP *icon, char *path);

// The save of the editor with every output (the busy mouse form while it runs).
int host_generate_outputs(RSC_DOC *doc, const char *path);
