// Popup and list links: rsrc_link_popups puts the address of a linked tree into te_pvalid of a
// popup or list object, where other objects keep their validation text. The links made are
// kept here, so that a te_pvalid is taken for a tree only when it is one: the trees of a
// document shown in a look with popups hold names and validation texts there, never links.
#pragma once

#include "support/gem_types.h"

// Records that root (a tree root) was linked into some te_pvalid.
void popup_link_add(const OBJECT *root);
// Forgets every linked root that lies in the count objects at objects (their array is freed).
void popup_link_forget(const OBJECT *objects, int count);
// The tree te_pvalid links, or null when it holds a text (or nothing).
OBJECT *popup_link_tree(const char *pvalid);
