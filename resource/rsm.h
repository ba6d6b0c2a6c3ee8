// RSM definition file reader: takes names, kinds, comments (as BubbleGEM help texts),
// BubbleGEM sets, output modules, menu options and the RSC checksum from the RSM text file
// that VorozivoRerira keeps beside a resource.
#pragma once

struct RSC_DOC;

// The reader row "rsm" of the loader's definition-file table. 0 and *found untouched when the
// file cannot be opened or does not begin with a banner (reported); otherwise *found = 1 and
// 1 on success.
int rsm_read(RSC_DOC *doc, const char *path, int *found);

// Splits an "S" comment made of bracketed parts: "[title]" then any number of "[text]"
// directly following. On success *title is a new string and *texts a new list of 0-ended
// texts ended by an empty one ("[]" gives a single blank); both are the caller's. 0 (and
// nothing allocated) for any other text.
int rsm_comment_parse(const char *text, char **title, char **texts);
