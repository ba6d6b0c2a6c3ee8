// Tree and text fixes of the converter: keeping one language variant of every text, trimming
// validation strings, fitting formatted texts to their templates, turning colour icons into
// plain icons and moving old popup flags, as the options of the run ask.
#pragma once

struct OBJ_NODE;

// With -S given k times, replaces the text in place by its variant k (counted from 1); an
// empty or missing variant gives the first. Without -S, or for null, nothing changes.
void conv_lang_keep(char *text);
// Cuts a run of equal characters at the end of a validation string to one character
// ("XXXX999" becomes "XXXX9"); null is allowed.
void conv_trim_valid_repeat(char *text);
// Fixes every object of the tree (siblings in order, children depth first); fill is the
// document's fill character for formatted texts.
void conv_fix_tree(OBJ_NODE *tree, char fill);
