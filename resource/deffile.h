// Definition-file support: what the readers of the name file and of the definition files of
// other editors share: finding an entry by its index within its kind group, creating
// BubbleGEM sets and their items, merging module records, and comment and name helpers.
#pragma once
#include <cstddef>
#include <cstdint>

struct RSC_DOC;
struct RSC_ENTRY;
struct HELP_ITEM;
struct HELP_LIST;
struct DOC_MODULE;
typedef char COMMENT_LIST;

// The shared form of the definition-file readers: 1 on success, 0 otherwise. A reader that
// cannot open its file leaves *found alone; so does one whose file turns out not to be of its
// format or fails its checks (that is reported, see def_not_this_format, and the document
// takes nothing from it), so that the RSC reader goes on with the next definition file. A
// reader that took its file as one of its format sets *found to 1, and the RSC reader then
// tries no further definition file even when the reading failed.
typedef int (*DEF_READER)(RSC_DOC *doc, const char *path, int *found);

// The n-th entry (from 0, in ring order) of the kind's group: kinds 0 to 3 together, 4 and 5
// together, 6 and 7 together, 8 alone, 9 alone; null when the group is shorter or the kind is
// above 9.
RSC_ENTRY *rsc_find_entry(RSC_DOC *doc, long n, int kind);

// Speeds up rsc_find_entry while one reader runs over one document: between begin and end
// the groups are looked up in an index instead of walking the ring for every record, so a
// file of many records stays linear. Entries may only be added through bubble_entry_create
// meanwhile, and none removed. Without begin, rsc_find_entry walks the ring.
void def_lookup_begin(RSC_DOC *doc);
void def_lookup_end(void);

// Creates an empty BubbleGEM set (kind 8 or 9) with this index, named `name` (when empty:
// the kind's long name and the index, "%s%d"), with a copy of the comment. Reports
// host_msg_bad_definition_file(path) and returns null for another kind or when the group has
// an entry with that index already; null when memory runs out.
RSC_ENTRY *bubble_entry_create(RSC_DOC *doc, const char *path, int kind, int index, const char *name,
                               const COMMENT_LIST *comment);
// Appends an item (number, a copy of the text or no text) to the set of that kind and index.
// Reports host_msg_bad_definition_file(path) and returns null when there is no such set or
// the set holds more than `position` items already (the position is taken).
HELP_ITEM *bubble_item_add(RSC_DOC *doc, const char *path, int kind, int index, int position, int number,
                           const COMMENT_LIST *text);

// Appends a help item whose text may be a comment of several lines (help_add keeps the
// first line only); the item keeps the whole list.
HELP_ITEM *def_help_add(HELP_LIST *list, int number, const COMMENT_LIST *text);

// Merges module records read from a definition file into the document's modules (see the
// name-file reader); the records are freed. With take_flags on, the enabled state of a module
// that has output bits of its own switches those bits of the document.
void def_merge_modules(RSC_DOC *doc, const char *path, DOC_MODULE *records, int take_flags);

// Comments (COMMENT_LIST: lines ended by 0, the list ended by an empty line).
// A one-line comment of the first `length` bytes of `line` (cut at a 0 byte and at the
// longest line a comment keeps); null for an empty line or no memory.
COMMENT_LIST *def_comment_from_line(const char *line, size_t length);
// A copy of the whole list; null for null or no memory.
COMMENT_LIST *def_comment_dup(const COMMENT_LIST *comment);
// The first line, or "" when there is none.
const char *def_comment_first_line(const COMMENT_LIST *comment);
// 1 when the list holds at least one non-empty line.
int def_comment_present(const COMMENT_LIST *comment);
// Replaces *slot by comment (which the slot then owns), freeing the old one.
void def_comment_set(COMMENT_LIST **slot, COMMENT_LIST *comment);

// Stores a name of `length` bytes in a name field of `size` bytes, keeping at most `max`
// characters and cutting at a 0 byte.
void def_name_set(char *field, size_t size, const char *name, size_t length, size_t max);

// Sets an entry's kind and the icon the host gives that kind.
void def_entry_set_kind(RSC_ENTRY *entry, int kind);
// A kind stored in a file for this entry: a mouse cursor (7) is taken only for an image that
// has the shape of one, else it stays a free image (6); every other kind as it is.
int def_stored_kind(const RSC_ENTRY *entry, int kind);
// For formats that keep no cursor kind: an image becomes a mouse cursor when it has the
// shape of one, else a free image.
int def_image_kind(const RSC_ENTRY *entry);

// Writers of fixed-size name fields: copies at most `keep` characters of name into out (room
// for keep + 1); a longer name sets *truncated and, with note, is passed to
// host_note_name_truncated.
void def_cut_name(char *out, const char *name, size_t keep, int *truncated, int note);
// Reports once for a written file that `skipped` records were left out because their entry
// index, tree index or object number does not fit in the byte the format has for it.
void def_report_skipped(const char *path, long skipped);
// Ends a writing: reports the records left out (as def_report_skipped does for the current
// path), closes the current file and, when it closed well and names were cut, says once that
// names keep name_size characters. Returns the close result.
int def_close_writing(long skipped, int truncated, int name_size);
// Ends a reading: closes the current file; a stream error of a finished reading, or one that
// made it fail, is reported as a read error of the path. Returns the close result.
int def_close_reading(const char *path, int ok);
// Ends a reading whose file is not of the reader's format (no banner, another header, too
// short for a first record) or fails its format's checks (a record cut short, a name of
// other characters, an object number its tree does not have): reports
// host_msg_bad_definition_file(path), so that the user learns why its names were not taken
// from it, and closes the file (a stream error is reported as a read error instead).
// Returns 0.
int def_not_this_format(const char *path);
// 1 when every character of a name stored in a definition file, up to its first 0 byte and
// at most `length` bytes, is one a name can hold: the printable ASCII characters without the
// blank. Damaged or foreign files give other bytes almost at once.
int def_name_sound(const char *name, size_t length);
