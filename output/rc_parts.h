// Windows resource script output, shared within its modules: the names as the script and its
// header write them, text helpers, the statement writers of menus, alerts, bitmaps and icon
// files, and the list of icon objects that ties each ICON control to its icon file.
#pragma once
#include <cstddef>
#include <cstdint>

struct RSC_DOC;
struct RSC_ENTRY;
struct OBJ_NODE;

// Buffers of names as written: entry names have 35 characters, the reserved and generated forms
// add a '_' and a number.
enum { RC_NAME_SIZE = 64 };
// Buffers of object and menu texts while they are written (menu texts are cut to 255
// characters, mnemonics and spelled-out shortcut markers add a few).
enum { RC_TEXT_SIZE = 512 };
// The set of mnemonic letters in use: digits and capital letters.
enum { RC_USED_SIZE = 40 };

// The language variant the texts of the document being written are taken in (the look's
// language index, 0 when none is set).
int rc_language(void);
// Copies variant `language` of a multi-language text (the first when that one is empty or
// missing) into buf; a null text gives "".
void rc_text_variant(const char *text, int language, char *buf, size_t size);

// Writes printf-style into the current output file.
void rc_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void rc_puts(const char *text);
// Tabs of one indent level each.
void rc_tabs(int count);

// Names as the header and the script write them: a name that would clash with a word of the
// script gets the form name, '_' and its number; an entry without a name gets a name that no
// other entry or object of the document has. The same form is used in every place.
const char *rc_entry_name(const RSC_ENTRY *entry, char *buf);
// The control id of an object: its name (or the reserved form with the object number), its
// object number in decimal when it has none.
const char *rc_object_id(const OBJ_NODE *node, char *buf);
// The object's name as written (reserved form with the object number); "" without a name.
const char *rc_object_name(const OBJ_NODE *node, char *buf);
// 1 when the name is one of the words the script or its header uses itself.
int rc_name_is_reserved(const char *name);
// Chooses the names of the document's entries without a name, each unlike every other name
// of the document; rc_names_release forgets them. 0 when memory ran out.
int rc_names_prepare(const RSC_DOC *doc);
void rc_names_release(void);
// The file name (without folder) made from a name: lower case, with '/', the backslash and ':'
// turned into '_' so the file stays in the document's folder; then ext (with its dot) appended.
void rc_file_name(const char *name, const char *ext, char *buf, size_t size);
// 1 when text is a key text of the accelerator table that names a virtual key ("VK_F1").
int rc_accel_is_key_name(const char *text);

// path := the folder of the document's path with `name` appended; 0 when it does not fit.
int rc_doc_file_path(const RSC_DOC *doc, const char *name, char *path);
// Writes the bytes to a new file (binary) and reports a failure through the host; a file that
// could not be written whole is deleted. 1 or 0.
int rc_write_file(const char *path, const uint8_t *data, size_t size);

// The statements of the entries of rc_write_data; each 1, or 0 to end the output.
int rc_write_menu(RSC_ENTRY *entry);
int rc_write_alert(RSC_ENTRY *entry);
int rc_write_bitmap(RSC_ENTRY *entry);
// The nine icon files of the alert symbols and their ICON statements.
int rc_write_alert_symbols(const RSC_DOC *doc);
// The 32 x 32 picture (128 bytes, 4 bytes a row) and mask of alert symbol 1 to 9.
void rc_alert_symbol(int number, uint8_t *image, uint8_t *mask);

// Icon objects met by the dialog statements, in the order of their ICON controls: the n-th
// object gets the n-th number and the icon file of that number.
void rc_icons_reset(void);
// Appends a node; its number (from 1), or 0 when memory ran out.
long rc_icons_add(OBJ_NODE *node);
long rc_icons_count(void);
// Writes the icon file of every listed object with its ICON statement. 1 or 0.
int rc_write_icon_files(const RSC_DOC *doc);
