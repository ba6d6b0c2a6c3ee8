// Merging: moving the entries of one document into another, and taking the texts of a second
// document as one more language of the first.
#pragma once

struct RSC_DOC;
struct OBJ_NODE;

int doc_merge(RSC_DOC *target, RSC_DOC *source, int console);
int doc_compare(RSC_DOC *target, RSC_DOC *other);
// Puts new_text into variant 'variant' (0..5) of *text, replacing *text by the joined text;
// 0 (nothing changed) for another variant or on no memory.
int text_set_language(char **text, int variant, const char *new_text);
int tree_merge_language(RSC_DOC *target, const char *tree_name, OBJ_NODE *a, OBJ_NODE *b, int variant);
