// The information dialogs' shared parts and the "Resource tree Information" dialog: the counts
// and sizes of one entry of a document as its RSC file holds them, shown from the document
// window and the entry editors.
#pragma once

#include <cstdint>

#include "support/gem_types.h"

struct DLG_STATE;
struct RSC_DOC;
struct RSC_ENTRY;

// Writes a number into a field of an information dialog.
void info_set_number(OBJECT *tree, int object, int64_t value);
// The filter of the information dialogs: their exit button (OK) and the close box end them,
// every other click goes on.
int16_t info_filter(DLG_STATE *state, int object);

// Shows the information of the entry of doc: its name, the records and the bytes it takes.
// Nothing for a BubbleGEM set (it is no part of the RSC file).
void info_tree_dialog(RSC_ENTRY *entry, RSC_DOC *doc);
