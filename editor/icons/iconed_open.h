// Opening the pixel editor on an object of a tree (an image, an icon or a colour icon at a
// plane count) or on a free-image or mouse-cursor entry, each in an editor window of its own
// tied to what it edits; and the install that the application's start calls, which puts the
// editor into editor/core's tables.
#pragma once

struct OBJ_NODE;
struct RSC_ENTRY;
struct WINDOW_RECORD;

// Opens the editor on a G_ICON, G_CICON (at that many planes, the nearest resolution below
// when it has none) or G_IMAGE object: 1, also when the object's editor was open already and
// is topped; 0 when it could not be opened (the reason was shown).
int img_edit_icon_object(OBJ_NODE *node);
int img_edit_cicon_object(OBJ_NODE *node, int planes);
int img_edit_image_object(OBJ_NODE *node);

// Opens the editor on a free-image entry (window kind 7) or a mouse-cursor entry (16), tied to
// the entry: the window, or null when it could not be opened. The caller tops an editor that
// is open already.
WINDOW_RECORD *img_open_editor_entry(RSC_ENTRY *entry);

// Registers the editor's window kinds in editor/core's tables and fills the property pages'
// slots of the pixel editor.
void icons_install(void);
