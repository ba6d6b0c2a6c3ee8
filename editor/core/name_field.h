// The name field of the entry dialogs ("Name: " and the entry's name): as long as the
// document's names may be, so that the field takes no more characters than a name may have.
#pragma once

#include "support/gem_types.h"

struct RSC_DOC;

// The name length of the document: its own when it is 1 to 32, else 32 (also without one).
int name_field_length(const RSC_DOC *doc);

// Gives the editable text object its text and template lengths for the document's names.
void name_field_fit(OBJECT *tree, int object, const RSC_DOC *doc);
