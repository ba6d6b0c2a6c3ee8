// Opening the pixel editor on an object of a tree: an image, an icon or a colour icon at a
// plane count, each in an editor window of its own tied to the object; and the install that
// the application's start calls, which puts the editor into editor/core's tables.
#pragma once

struct OBJ_NODE;

// Opens the editor on a G_ICON, G_CICON (at that many planes, the nearest resolution below
// when it has none) or G_IMAGE object: 1, also when the object's editor was open already and
// is topped; 0 when it could not be opened (the reason was shown).
int img_edit_icon_object(OBJ_NODE *node);
int img_edit_cicon_object(OBJ_NODE *node, int planes);
int img_edit_image_object(OBJ_NODE *node);

// Registers the editor's window kinds in editor/core's tables and fills the property pages'
// slots of the pixel editor.
void icons_install(void);
