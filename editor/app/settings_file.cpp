// Reading and writing the settings file, finding it, and the settings commands of the menu.
#include "editor/app/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "editor/app/desk_icons.h"
#include "editor/app/host_gui.h"
#include "editor/app/main_menu.h"
#include "editor/app/modules/settings_module.h"
#include "editor/app/settings_keys.h"
#include "editor/core/doc_windows.h"
#include "editor/core/editor_msg.h"
#include "editor/core/modules/options_module.h"
#include "editor/core/winpos.h"
#include "gem/desktop/desk.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/alert.h"
#include "gem/objects/rsc_screen.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/window/fsel.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_layer.h"
#include "output/driver.h"
#include "resource/doc_names.h"
#include "resource/look.h"
#include "resource/rsc_read.h"
#include "resource/rsm_write.h"
#include "resource/rsx.h"
#include "resource/vnf_write.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/path.h"
#include "support/str.h"

namespace {

enum { MOUSE_BUSY = 3, MOUSE_RESTORE = -3 };
constexpr const char *INFO_NAME = "varn.inf";
constexpr const char *LANGUAGES = "en;de";

// The keys whose values are stored as they stand (then corrected by correct_plain): their
// value kinds in the engine's letters ('v' a %w value kept in 32 bits) and their fields, or
// one kind repeated over an array.
struct PLAIN_KEY {
  // The table lets read_plain and write_plain share one description of each line, so the order of
  // values cannot differ between reading and writing.
  int32_t id;
  // One letter per value: 'w' needs an int16_t field, the letters 'v', 'b' and 'l' an int32_t
  // field, because the fields are reached through casts that nothing checks. With a repeat above 1
  // just the first letter counts, and fields[0] is the start of the array. Without a repeat the
  // string may have at most four letters, the size of fields.
  const char *kinds;
  int repeat;
  void *fields[4];
};

// clang-format off
const PLAIN_KEY plain_keys[] = {
    {KEY_SNAPX, "w", 1, {&settings.snapx}},
    {KEY_SNAPY, "w", 1, {&settings.snapy}},
    {KEY_AUTOSIZE, "b", 1, {&settings.autosize}},
    {KEY_EDITOBJS, "b", 1, {&settings.editobjs}},
    {KEY_EXTENDED, "v", 1, {&settings.extended}},
    {KEY_SAFETY, "w", 1, {&settings.safety}},
    {KEY_SORT, "vb", 1, {&settings.sort, &settings.sort_ascending}},
    {KEY_PARTS, "b", SETTINGS_SLOTS, {settings.parts}},
    {KEY_FLAGS, "l", 1, {&settings.flags}},
    {KEY_DESKCOL, "ww", 1, {&settings.deskcol, &settings.deskcol_color}},
    {KEY_WINDCOL, "ww", 1, {&settings.windcol, &settings.windcol_color}},
    {KEY_BACKUP, "bbb", 1, {&settings.backup, &settings.backup_names, &settings.backup_text}},
    {KEY_TEMPFILES, "b", 1, {&settings.tempfiles}},
    {KEY_NAMELEN, "wb", 1, {&settings.namelen, &settings.namelen_case}},
    {KEY_DIALMODE, "ww", 1, {&settings.dialmode, &settings.dialmode_alerts}},
    {KEY_DCLICK, "w", 1, {&settings.dclick}},
    {KEY_IDISPLAY, "lwb", 1, {&settings.idisplay, &settings.idisplay_units, &settings.idisplay_absolute}},
    {KEY_MENUS, "b", SETTINGS_SLOTS, {settings.menus}},
    {KEY_ASICONS, "w", SETTINGS_SLOTS, {settings.asicons}},
    {KEY_GROWBOX, "b", 1, {&settings.growbox}},
    {KEY_HOLLOW, "b", 1, {&settings.hollow}},
    {KEY_MENUMAR, "wwwb", 1, {&settings.menumar, &settings.menumar_right, &settings.menumar_space, &settings.menumar_fill}},
    {KEY_DROPDOWN, "b", 1, {&settings.dropdown}},
    {KEY_OVERWRITE, "b", 1, {&settings.overwrite}},
    {KEY_DIALWIND, "b", 1, {&settings.dialwind}},
    {KEY_SOLID, "b", 1, {&settings.solid}},
    {KEY_COMPARE, "l", 1, {&settings.compare}},
    {KEY_FKEYS, "b", 1, {&settings.fkeys}},
    {KEY_SELECTOR, "b", 1, {&settings.selector}},
    {KEY_ASKSWAPPED, "b", 1, {&settings.askswapped}},
    {KEY_AUTOSAVE, "b", 1, {&settings.autosave}},
    {KEY_STATUSBAR, "bb", 1, {&settings.statusbar, &settings.statusbar_second}},
    {KEY_DRAW3D, "w", 1, {&settings.draw3d}},
    {KEY_NO_DESKTOP, "b", 1, {&settings.no_desktop}},
    {KEY_EXTLANG, "v", 1, {&settings.extlang}},
    {KEY_FLAGS2, "l", 1, {&settings.flags2}},
    {KEY_CRCSTRING, "b", 1, {&settings.crcstring}},
};
// clang-format on

const PLAIN_KEY *plain_key(int32_t id) {
  // A null result tells settings_read that the key has a reader of its own or is to be skipped.
  for (const PLAIN_KEY &key : plain_keys)
    if (key.id == id) return &key;
  return nullptr;
}

// This is about the field in memory, not the form in the file: 'v' is written as a 16-bit word but
// is not short here, since its field has 32 bits.
bool is_short(char kind) { return kind == 'w' || kind == 'W'; }

// The field of value n of a key.
void *field_of(const PLAIN_KEY &key, int n) {
  // For an array the step follows the kind. Value 3 of KEY_ASICONS ("w") lies 6 bytes after the
  // start, value 3 of KEY_MENUS ("b") 12 bytes.
  if (key.repeat > 1) {
    size_t size = is_short(key.kinds[0]) ? sizeof(int16_t) : sizeof(int32_t);
    return static_cast<char *>(key.fields[0]) + size * static_cast<size_t>(n);
  }
  return key.fields[n];
}
char kind_of(const PLAIN_KEY &key, int n) { return key.repeat > 1 ? key.kinds[0] : key.kinds[n]; }
// KEY_MENUMAR with "wwwb" gives 4 values, KEY_PARTS with its repeat gives SETTINGS_SLOTS.
int count_of(const PLAIN_KEY &key) { return key.repeat > 1 ? key.repeat : static_cast<int>(std::strlen(key.kinds)); }

// Reads the values of one line straight into the settings. They are stored unchecked, so
// settings_read calls correct_plain for the same key right after.
void read_plain(CFG_STREAM *stream, const PLAIN_KEY &key) {
  for (int n = 0; n < count_of(key); n++) {
    void *field = field_of(key, n);
    switch (kind_of(key, n)) {
      case 'w': cfg_scan(stream, " %w", static_cast<int16_t *>(field), 2); break;
      case 'v': {
        // The %w scan gets a size of 2 bytes, so it goes through a 16-bit variable; scanning into
        // the 32-bit field would leave its other half stale. If the scan stores nothing, the field
        // becomes 0.
        int16_t value = 0;
        cfg_scan(stream, " %w", &value, 2);
        *static_cast<int32_t *>(field) = value;
        break;
      }
      case 'l': cfg_scan(stream, " %l", static_cast<int32_t *>(field), 4); break;
      // This branch is for 'b', whose switches are kept in 32 bits. A new kind letter needs its
      // own case, or it would be read as a switch.
      default: cfg_scan(stream, " %b", static_cast<int32_t *>(field), 4); break;
    }
  }
}

// Starts a line with its keyword; write_end ends it.
void write_keyword(CFG_STREAM *stream, int32_t id) {
  // The key table ends with an entry of id 0. The name goes directly to the file, so the line
  // stays open and several cfg_print calls with key 0 can add values to it. An id that is not in
  // the table writes nothing.
  for (const SETTINGS_KEY *key = settings_keys; key->id; key++)
    if (key->id == id) {
      fputs(key->name, stream->file);
      return;
    }
}
void write_end(CFG_STREAM *stream) { cfg_print(stream, 0, nullptr); }

// Writes the line that read_plain reads back. An id without an entry in plain_keys is dropped
// before its keyword is written, so no half line appears.
void write_plain(CFG_STREAM *stream, int32_t id) {
  const PLAIN_KEY *key = plain_key(id);
  if (!key) return;
  write_keyword(stream, id);
  for (int n = 0; n < count_of(*key); n++) {
    const void *field = field_of(*key, n);
    char kind = kind_of(*key, n);
    // The value is widened to int whatever its field is, which is why the print below passes size
    // 4 for every kind. The letter still decides the form in the file, so 'v' goes out as a 16-bit
    // %w.
    int value = is_short(kind) ? *static_cast<const int16_t *>(field) : *static_cast<const int32_t *>(field);
    const char *format = kind == 'l' ? " %l" : kind == 'b' ? " %b" : " %w";
    cfg_print(stream, 0, format, value, 4);
  }
  write_end(stream);
}

// Both bounds belong to the range. A value outside is replaced, not moved to the nearer bound: a
// KEY_SAFETY value of 9 with the range 0 to 4 becomes 1, not 4.
template <typename T>
void hold(T &value, int low, int high, int replacement) {
  if (value < low || value > high) value = static_cast<T>(replacement);
}

// The corrections of the plain keys.
void correct_plain(int32_t id) {
  // A grid of 1 stands for one character cell.
  int16_t cell_w = 8, cell_h = 16;
  // The cell size is asked for just when a grid of 1 was read. The result replaces the 1 in the
  // settings, so with a cell 8 wide snapx becomes 8 and the next saved file holds 8.
  if ((id == KEY_SNAPX && settings.snapx == 1) || (id == KEY_SNAPY && settings.snapy == 1))
    rsc_char_cell(&cell_w, &cell_h);
  switch (id) {
    case KEY_SNAPX:
      if (settings.snapx == 1) settings.snapx = cell_w;
      break;
    case KEY_SNAPY:
      if (settings.snapy == 1) settings.snapy = cell_h;
      break;
    case KEY_EXTENDED: hold(settings.extended, 0, 14, 0); break;
    case KEY_SAFETY: hold(settings.safety, 0, 4, 1); break;
    case KEY_SORT: hold(settings.sort, 0, 4, 2); break;
    // Bits 24 to 27 are not taken over from a file: 0x0F000003 becomes 3.
    case KEY_FLAGS: settings.flags &= ~0x0F000000u; break;
    case KEY_DESKCOL:
      hold(settings.deskcol, 0, 7, 7);
      hold(settings.deskcol_color, 0, 15, 15);
      break;
    case KEY_WINDCOL:
      hold(settings.windcol, 0, 7, 7);
      hold(settings.windcol_color, 0, 15, 15);
      break;
    case KEY_NAMELEN: hold(settings.namelen, 1, 32, 32); break;
    case KEY_DIALMODE:
      hold(settings.dialmode, 0, 2, 0);
      hold(settings.dialmode_alerts, 0, 2, 2);
      // The placement of alerts takes effect while the file is still being read, since
      // settings_apply does not pass it on. The call has to follow the range check above it.
      dlgwin_install(-1, settings.dialmode_alerts);
      break;
    case KEY_DCLICK: hold(settings.dclick, 0, 4, 3); break;
    default: break;
  }
}

// A rectangle of a line: x, y signed, w, h not, converted from units.
GRECT scan_rect(CFG_STREAM *stream) {
  // The zeros stand if the scan stores nothing, which gives an empty rectangle.
  GRECT rect = {0, 0, 0, 0};
  cfg_scan(stream, " %W %W %w %w", &rect.g_x, 2, &rect.g_y, 2, &rect.g_w, 2, &rect.g_h, 2);
  rect_from_units(&rect, 0, 0);
  return rect;
}

// The counterpart of scan_rect, with the same order and signs. The rectangle comes by value, so
// the conversion to units leaves the caller's copy in pixels. The format starts with a blank
// because it may follow the keyword directly.
void print_rect(CFG_STREAM *stream, GRECT rect) {
  rect_to_units(&rect, 0, 0);
  cfg_print(stream, 0, " %W %W %w %w", rect.g_x, 2, rect.g_y, 2, rect.g_w, 2, rect.g_h, 2);
}

// Both are needed: the window alone can exist without the object tree that holds the icons. The
// default icons are set after a load only when this is true.
bool desktop_exists(void) { return win_find_desktop() && desk.tree; }

// What the reading of a file's icons keeps: the room left for the command line's files and
// the icons refused for lack of room.
struct ICON_READING {
  // Set through settings_keep_icon_room and kept from one reading to the next, while refused
  // starts at 0 in each settings_read.
  int keep_free;
  int refused;
};
ICON_READING icon_reading = {};

// Whether the desktop takes one more icon from the file; a refusal is counted for the one
// message after the file, and the desktop is not asked (it would log every refusal).
bool icon_room(void) {
  // Without a desktop nothing is counted as refused and the caller goes on. With one, keep_free
  // places stay unused: if it is 3, the last icon from the file is taken while desk.count is
  // DESK_MAX_OBJECT - 3. Call this last in a condition, after the checks for empty paths and
  // duplicates, or lines that add no icon would be counted as refused.
  if (!desktop_exists()) return true;
  if (desk.count + icon_reading.keep_free <= DESK_MAX_OBJECT) return true;
  icon_reading.refused++;
  return false;
}

// An icon the desktop has already: the one trash can and printer, a drive, resource or
// picture of the same path.
bool icon_shown(int kind, const char *path) {
  DESK_GROUP *group = desk.groups;
  // The groups form a ring, so the loop below reads a group before it tests for the end and needs
  // at least one.
  if (!group) return false;
  do {
    if (group->kind == kind) {
      if (kind == DESK_TRASH || kind == DESK_PRINTER) return true;
      // What payload points to depends on the kind: the path itself for a drive, a record with a
      // path for a document or picture. Folders and programs leave own null, so they are never
      // reported as shown and may appear twice.
      const char *own = nullptr;
      if (kind == DESK_DRIVE) own = static_cast<const char *>(group->payload);
      if (kind == DESK_DOCUMENT && group->payload) own = static_cast<RSC_DOC *>(group->payload)->path;
      if (kind == DESK_PICTURE && group->payload) own = static_cast<DESK_PICTURE_RECORD *>(group->payload)->path;
      if (own && path && std::strcmp(own, path) == 0) return true;
    }
    group = group->next;
  } while (group != desk.groups);
  return false;
}

// The whole line is scanned even when it is not kept, so the stream stays in step. A stored record
// lowers *left by one, and settings_read takes that as the sign to move on to the next record.
void read_windowpos(CFG_STREAM *stream, WIN_LAYOUT_REC *records, int *left) {
  int16_t id = 0, x = 0, y = 0, w = 0, h = 0;
  int32_t state = 0, code = 0;
  cfg_scan(stream, "%w %b %l %W %W %w %w", &id, 2, &state, 4, &code, 4, &x, 2, &y, 2, &w, 2, &h, 2);
  GRECT rect = {x, y, w, h};
  rect_from_units(&rect, 0, 0);
  // A window without a size has no usable place either, so its corner is reset to 0, 0.
  if (rect.g_w == 0 || rect.g_h == 0) rect.g_x = rect.g_y = 0;
  // Ids from 1 to 105 count if a window kind is registered for them; the desktop's id is accepted
  // separately. Other ids are dropped and use up no record.
  bool known = (id >= 1 && id <= 105 && win_kind_slot(id) != 0) || id == WIN_ID_DESKTOP;
  if (!records || *left <= 0 || !known) return;
  WIN_LAYOUT_REC *record = records;
  record->id = id;
  record->reserved = 0;
  record->owner_code = code;
  record->x = rect.g_x;
  record->y = rect.g_y;
  record->w = rect.g_w;
  record->h = rect.g_h;
  record->open = static_cast<int16_t>(state);
  --*left;
}

void read_desktop(CFG_STREAM *stream, int restore) {
  int16_t mode = 0, x = 0, y = 0, w = 0, h = 0, sx = 0, sy = 0, unused1 = 0, unused2 = 0;
  int32_t menu = 0;
  // The line has ten values. The last two are read and dropped; write_desktop fills them with 0 0.
  cfg_scan(stream, "%w %b %W %W %w %w %W %W %w %w", &mode, 2, &menu, 4, &x, 2, &y, 2, &w, 2, &h, 2, &sx, 2, &sy, 2,
           &unused1, 2, &unused2, 2);
  if (!restore) return;
  // The scroll offsets travel as the corner of a rectangle without size, so that they pass through
  // the same unit conversion as the window's place.
  GRECT rect = {x, y, w, h}, scroll = {sx, sy, 0, 0};
  rect_from_units(&rect, 0, 0);
  rect_from_units(&scroll, 0, 0);
  settings.desktop = mode == 100 ? 100 : 0;
  settings.desktop_menu = menu;
  // The values go into the window, if there is one, and below into the settings as well, because
  // the desktop window may not exist yet at start-up; settings_load_startup takes them from there.
  if (WINDOW_RECORD *record = win_find_desktop()) {
    record->requested = rect;
    record->scroll_x = scroll.g_x;
    record->scroll_y = scroll.g_y;
  }
  settings.desktop_x = rect.g_x;
  settings.desktop_y = rect.g_y;
  settings.desktop_w = rect.g_w;
  settings.desktop_h = rect.g_h;
  settings.desktop_scroll_x = scroll.g_x;
  settings.desktop_scroll_y = scroll.g_y;
}

// A line with a path is a document icon, a line with an empty path is a free position as
// settings_write_free_positions writes it. A document that is on the desktop already ends the call
// before its place is pushed, so no unused position is left behind.
void read_resource(CFG_STREAM *stream, int restore) {
  GRECT place = scan_rect(stream);
  char path[PATH_MAX_LEN] = "";
  cfg_scan(stream, " %s", path, static_cast<int>(sizeof path));
  if (path[0] && restore && icon_shown(DESK_DOCUMENT, path)) return;
  // From here on the place is on the list of free positions. With an empty path, without restore
  // or without room it simply stays there for a later icon.
  desk_pos_push(&place);
  if (!path[0] || !restore || !icon_room()) return;
  GRECT top;
  if (!desk_pos_peek(&top, 0)) return;
  // The position is taken off the list once the icon stands on it; if adding fails, it remains
  // free.
  if (desk_add_icon(0, DESK_DOCUMENT, top.g_x, top.g_y, path_basename(path), path)) desk_pos_pop();
}

// disk, folder and prg: path, label, rectangle.
int read_path_icon(CFG_STREAM *stream, int kind) {
  // Returns 1 for every drive line, also when the drive is shown already or refused for lack of
  // room. The callers add the default icons when no drive line was seen, and a file that names
  // drives must not trigger that.
  char path[PATH_MAX_LEN] = "", label[14] = "";
  cfg_scan(stream, "%s %s", path, static_cast<int>(sizeof path), label, static_cast<int>(sizeof label));
  GRECT place = scan_rect(stream);
  if (kind == DESK_DRIVE && icon_shown(DESK_DRIVE, path)) return 1;
  if (!icon_room()) return kind == DESK_DRIVE;
  // The strings go in a different order: a drive passes its label and then the path, a folder or
  // program its path first and the label last.
  if (kind == DESK_DRIVE)
    desk_add_icon(0, DESK_DRIVE, place.g_x, place.g_y, label, path);
  else
    desk_add_icon(0, kind, place.g_x, place.g_y, path, static_cast<const char *>(nullptr), label);
  return kind == DESK_DRIVE;
}

// Trash can and printer lines have the same form and are both read to the end, but just the trash
// can leads to a new icon. The duplicate check comes before icon_room, so a second trash can is
// not counted as refused.
void read_labelled(CFG_STREAM *stream, int kind) {
  char label[14] = "";
  cfg_scan(stream, "%s", label, static_cast<int>(sizeof label));
  GRECT place = scan_rect(stream);
  if (kind == DESK_TRASH && !icon_shown(DESK_TRASH, nullptr) && icon_room())
    desk_add_icon(0, DESK_TRASH, place.g_x, place.g_y, label);
}

// The rectangle stands before the path, as in a resource line. Unlike there, a picture that is not
// added leaves no free position.
void read_picture(CFG_STREAM *stream, int restore) {
  GRECT place = scan_rect(stream);
  char path[PATH_MAX_LEN] = "";
  cfg_scan(stream, " %s", path, static_cast<int>(sizeof path));
  if (path[0] && restore && !icon_shown(DESK_PICTURE, path) && icon_room())
    desk_add_icon(0, DESK_PICTURE, place.g_x, place.g_y, path);
}

void read_extension(CFG_STREAM *stream) {
  int16_t number = 0;
  char text[4] = "";
  cfg_scan(stream, "%w %s", &number, 2, text, static_cast<int>(sizeof text));
  // Numbers 1 to 32 can be set from the file; slot 0 keeps its built-in value. An empty text
  // leaves the extension as it was. The buffer of 4 holds three characters and the terminator.
  if (number >= 1 && number <= 32 && text[0]) str_lcopy(file_ext[number], sizeof file_ext[number], text);
}

void read_namerule(CFG_STREAM *stream) {
  int16_t number = 0, alpha = 0, alnum = 0, upper = 0, lower = 0;
  // The line is collected in a fresh rule and copied over as a whole, so a line with a number
  // other than 1 or 2 changes nothing.
  NAME_RULE rule = {};
  cfg_scan(stream, "%w %s %s %w %w %w %w", &number, 2, rule.add, static_cast<int>(sizeof rule.add), rule.remove,
           static_cast<int>(sizeof rule.remove), &alpha, 2, &alnum, 2, &upper, 2, &lower, 2);
  if (number != 1 && number != 2) return;
  // The words are scanned as signed values and stored unsigned with the same bits: -1 becomes
  // 65535.
  rule.alpha = static_cast<uint16_t>(alpha);
  rule.alnum = static_cast<uint16_t>(alnum);
  rule.upper = static_cast<uint16_t>(upper);
  rule.lower = static_cast<uint16_t>(lower);
  // The character set is derived from the fields above and is not in the file, so it has to be
  // built after they are set and before the rule is stored in slot number - 1.
  name_rule_charset(&rule);
  settings.namerule[number - 1] = rule;
}

void read_language(CFG_STREAM *stream) {
  char text[20] = "";
  cfg_scan(stream, "%s", text, static_cast<int>(sizeof text));
  // The file may give the language as a number or as a code; write_all writes the code. A language
  // outside the list falls back to the user's default, and to 0 if that is not in the list either.
  int number = text[0] >= '0' && text[0] <= '9' ? std::atoi(text) : lang_number_of(text);
  if (lang_index_in_list(number, LANGUAGES) < 0) {
    number = lang_user_default();
    if (lang_index_in_list(number, LANGUAGES) < 0) number = 0;
  }
  // Two different values are kept: the settings hold the language number, the interface holds the
  // position in LANGUAGES.
  settings.language = static_cast<int16_t>(number);
  // The interface speaks the language the file names from here on.
  look_interface.language = lang_index_in_list(number, LANGUAGES);
}

void read_overlay(CFG_STREAM *stream) {
  // Emptied first, so that a line without a text cannot leave the earlier value in place.
  settings.overlay[0] = 0;
  cfg_scan(stream, "%s", settings.overlay, static_cast<int>(sizeof settings.overlay));
}

// Record n belongs to window n of win_list by position alone; the ids are not compared, so the
// caller must fill the records in list order. With count 2 and three windows, the first two lines
// come from records[0] and records[1] and the third from the live window.
void write_windows(CFG_STREAM *stream, const WIN_LAYOUT_REC *records, int count) {
  int left = records ? count : 0;
  for (WINDOW_RECORD *window = win_list; window; window = window->next) {
    int32_t state, code;
    GRECT rect;
    if (left > 0) {
      const WIN_LAYOUT_REC *record = &records[count - left];
      left--;
      state = record->open;
      code = record->owner_code;
      rect = GRECT{record->x, record->y, record->w, record->h};
    } else {
      state = window->open_count > 0;
      code = win_position_code(window);
      rect = window->outer;
    }
    // A window without a size gets no line. Its record was counted off above, so the windows after
    // it still meet their own records.
    if (rect.g_w == 0 || rect.g_h == 0) continue;
    write_keyword(stream, KEY_WINDOWPOS);
    cfg_print(stream, 0, " %w %b %l", window->id, 2, state, 4, code, 4);
    print_rect(stream, rect);
    write_end(stream);
  }
}

void write_desktop(CFG_STREAM *stream) {
  WINDOW_RECORD *record = win_find_desktop();
  GRECT rect, scroll;
  // The mode in force decides where the rectangle comes from, while the line itself carries
  // settings.desktop, which may already hold another choice for the next start.
  if (win_layer.desktop_mode == 100) {
    if (record) {
      rect = record->outer;
      scroll = GRECT{static_cast<int16_t>(record->scroll_x), static_cast<int16_t>(record->scroll_y), 0, 0};
    } else {
      scr_get_rect(&rect);
      scroll = GRECT{0, 0, 0, 0};
    }
  } else {
    // Outside the window mode the place goes through the settings, which are brought up to date
    // from the desktop record first. The scroll offsets remain those last stored there.
    if (record) {
      settings.desktop_x = record->outer.g_x;
      settings.desktop_y = record->outer.g_y;
      settings.desktop_w = record->outer.g_w;
      settings.desktop_h = record->outer.g_h;
    }
    rect = GRECT{settings.desktop_x, settings.desktop_y, settings.desktop_w, settings.desktop_h};
    scroll = GRECT{settings.desktop_scroll_x, settings.desktop_scroll_y, 0, 0};
  }
  rect_to_units(&rect, 0, 0);
  rect_to_units(&scroll, 0, 0);
  cfg_print(stream, KEY_DESKTOP, "%w %b %W %W %w %w %W %W 0 0", settings.desktop, 2, settings.desktop_menu, 4, rect.g_x,
            2, rect.g_y, 2, rect.g_w, 2, rect.g_h, 2, scroll.g_x, 2, scroll.g_y, 2);
}

// Writes one line per icon group, with the place of the group's first object. The order of the
// values has to match the readers: label or path before the rectangle for trash can, printer,
// drive, folder and program, rectangle before the path for documents and pictures.
void write_icons(CFG_STREAM *stream) {
  DESK_GROUP *group = desk.groups;
  if (!group || !desk.tree) return;
  do {
    const OBJECT &object = desk.tree[group->first];
    GRECT rect = {object.ob_x, object.ob_y, object.ob_width, object.ob_height};
    const char *label = group->block ? group->block->text : "";
    // This cast holds for drives, folders and programs, whose payload is a path. The other kinds
    // must not use it; documents and pictures take the path from their record below.
    const char *path = static_cast<const char *>(group->payload);
    int32_t path_key = group->kind == DESK_DRIVE ? KEY_DISK : group->kind == DESK_FOLDER ? KEY_FOLDER : KEY_PRG;
    switch (group->kind) {
      case DESK_TRASH:
      case DESK_PRINTER:
        write_keyword(stream, group->kind == DESK_TRASH ? KEY_TRASHCAN : KEY_PRINTER);
        cfg_print(stream, 0, "%s", label, 14);
        print_rect(stream, rect);
        write_end(stream);
        break;
      case DESK_DRIVE:
      case DESK_FOLDER:
      case DESK_PROGRAM:
        write_keyword(stream, path_key);
        cfg_print(stream, 0, "%s%s", path ? path : "", PATH_MAX_LEN, label, 14);
        print_rect(stream, rect);
        write_end(stream);
        break;
      case DESK_DOCUMENT:
      case DESK_PICTURE: {
        // A group without a record writes an empty path. In a resource line that is read back as a
        // free position.
        const char *file = "";
        if (group->kind == DESK_DOCUMENT && group->payload) file = static_cast<RSC_DOC *>(group->payload)->path;
        if (group->kind == DESK_PICTURE && group->payload)
          file = static_cast<DESK_PICTURE_RECORD *>(group->payload)->path;
        write_keyword(stream, group->kind == DESK_DOCUMENT ? KEY_RESOURCE : KEY_PICTURE);
        print_rect(stream, rect);
        cfg_print(stream, 0, "%s", file, PATH_MAX_LEN);
        write_end(stream);
        break;
      }
      // Parked and entry groups leave a line that settings_read skips, so they do not come back as
      // icons.
      case DESK_PARKED: cfg_print(stream, KEY_OBJECT, ""); break;
      case DESK_ENTRY:
        write_keyword(stream, KEY_RSCTREE);
        print_rect(stream, rect);
        write_end(stream);
        break;
      default: break;
    }
    group = group->next;
  } while (group != desk.groups);
}

void write_all(CFG_STREAM *stream, const WIN_LAYOUT_REC *records, int count) {
  cfg_print(stream, KEY_LANGUAGE, "%s", lang_code_of(settings.language), 8);
  write_plain(stream, KEY_EXTLANG);
  cfg_print(stream, KEY_OVERLAY, "%s", settings.overlay, static_cast<int>(sizeof settings.overlay));
  for (int32_t id : {KEY_SNAPX, KEY_SNAPY, KEY_AUTOSIZE, KEY_EDITOBJS, KEY_EXTENDED, KEY_SAFETY})
    write_plain(stream, id);
  cfg_print(stream, KEY_TOOLBAR, "%T", WIN_ID_DESKTOP);
  write_windows(stream, records, count);
  write_desktop(stream);
  write_plain(stream, KEY_SORT);
  write_plain(stream, KEY_PARTS);
  // Slot 0 is left out, as in read_extension. The number is put into the format first: n = 5 gives
  // " 5 %s" and n = 12 gives "12 %s", which fit the 8 bytes.
  for (int n = 1; n <= 32; n++) {
    char format[8];
    std::snprintf(format, sizeof format, "%2d %%s", n);
    cfg_print(stream, KEY_EXTENSION, format, file_ext[n], 4);
  }
  // Free positions and documents share the resource keyword; the free ones come first. The call
  // also empties the list of positions in memory.
  settings_write_free_positions(stream);
  write_icons(stream);
  for (int32_t id : {KEY_FLAGS, KEY_FLAGS2, KEY_DESKCOL, KEY_WINDCOL, KEY_BACKUP, KEY_TEMPFILES})
    write_plain(stream, id);
  for (int n = 0; n < 2; n++) {
    const NAME_RULE &rule = settings.namerule[n];
    cfg_print(stream, KEY_NAMERULE, n == 0 ? "1 %s %s %w %w %w %w" : "2 %s %s %w %w %w %w", rule.add, NAME_RULE_TEXT,
              rule.remove, NAME_RULE_TEXT, rule.alpha, 2, rule.alnum, 2, rule.upper, 2, rule.lower, 2);
  }
  // A new plain key needs an entry in plain_keys and a place in one of the lists of this function;
  // with the table entry alone it would be read but lost at the next save.
  for (int32_t id : {KEY_NAMELEN,  KEY_DIALMODE,   KEY_DCLICK,     KEY_IDISPLAY,  KEY_MENUS,     KEY_ASICONS,
                     KEY_GROWBOX,  KEY_HOLLOW,     KEY_MENUMAR,    KEY_DROPDOWN,  KEY_OVERWRITE, KEY_DIALWIND,
                     KEY_SELECTOR, KEY_ASKSWAPPED, KEY_AUTOSAVE,   KEY_STATUSBAR, KEY_SOLID,     KEY_COMPARE,
                     KEY_FKEYS,    KEY_DRAW3D,     KEY_NO_DESKTOP, KEY_CRCSTRING})
    write_plain(stream, id);
}

// Copies a path into a buffer of the path layer; a path that does not fit is refused with a
// message, never cut.
bool take_path(char *buffer, const char *path) {
  // The buffer must hold PATH_MAX_LEN characters. After a 0 result its contents are not to be
  // used.
  int cut = 0;
  path_copy(buffer, path, &cut);
  if (!cut) return true;
  gui_path_too_long(path);
  return false;
}

// Where the file really lives: an existing link is followed, so that replacing the file keeps
// the link. A target that is no regular file (a device) is written in place: *in_place.
void replace_target(const char *os_path, char *real, size_t size, bool *in_place) {
  *in_place = false;
  // The given path is the answer for a new file, for a plain file and when a link cannot be
  // resolved or its target is too long for the buffer.
  str_lcopy(real, size, os_path);
  struct stat info;
  if (lstat(os_path, &info) != 0) return;
  if (S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    if (!realpath(os_path, resolved) || std::strlen(resolved) >= size) return;
    str_lcopy(real, size, resolved);
    // lstat described the link itself, so the target is looked up again before its type is judged.
    if (stat(real, &info) != 0) return;
  }
  *in_place = !S_ISREG(info.st_mode);
}

// The selection is shared by the windows, so it is cleared just when the desktop owns it.
void clear_desktop_selection(void) {
  WINDOW_RECORD *desktop = win_find_desktop();
  if (desktop && win_sel_owner == desktop && desktop->callbacks.wc_sel_clear) desktop->callbacks.wc_sel_clear(desktop);
}

// Run after every load. The character sets are rebuilt even when the file had no name rules, then
// the settings go to the parts that use them, and the Window menu is renewed last.
void renew_lists(void) {
  for (NAME_RULE &rule : settings.namerule) name_rule_charset(&rule);
  settings_apply();
  window_menu_docs();
}

// Opens the file of the search: the home folder (or its "defaults"), the per-user folder,
// the program's folder.
CFG_STREAM *search_file(char *found) {
  // The first file that opens wins; one that is missing or cannot be opened just moves the search
  // on. found needs room for PATH_MAX_LEN characters and is left untouched when the result is
  // null.
  char path[PATH_MAX_LEN];
  int cut = 0;
  if (path_home_defaults(path, INFO_NAME, &cut) && !cut)
    if (CFG_STREAM *stream = cfg_open_read(path, settings_keys)) {
      str_lcopy(found, PATH_MAX_LEN, path);
      return stream;
    }
  char folder[PATH_MAX_LEN] = "";
  const char *config = std::getenv("XDG_CONFIG_HOME");
  const char *home = std::getenv("HOME");
  cut = 0;
  // XDG_CONFIG_HOME goes before HOME, and an empty variable counts as unset. With HOME=/home/me
  // alone, the file looked for is /home/me/.config/Varn/varn.inf.
  if (config && *config) {
    path_copy(folder, config, &cut);
  } else if (home && *home) {
    path_copy(folder, home, &cut);
    path_append(folder, ".config", &cut);
  }
  if (folder[0]) {
    path_append(folder, "Varn", &cut);
    char with_defaults[PATH_MAX_LEN];
    str_lcopy(with_defaults, sizeof with_defaults, folder);
    path_append(with_defaults, "defaults", &cut);
    char os_name[PATH_MAX_LEN];
    struct stat info;
    // The "defaults" folder is used when it exists as a directory; then the file directly in the
    // parent folder is not tried.
    if (path_to_os(os_name, with_defaults) == 0 && stat(os_name, &info) == 0 && S_ISDIR(info.st_mode))
      str_lcopy(folder, sizeof folder, with_defaults);
    path_append(folder, INFO_NAME, &cut);
    if (!cut)
      if (CFG_STREAM *stream = cfg_open_read(folder, settings_keys)) {
        str_lcopy(found, PATH_MAX_LEN, folder);
        return stream;
      }
  }
  cut = 0;
  path_in_program_dir(path, INFO_NAME, &cut);
  if (!cut)
    if (CFG_STREAM *stream = cfg_open_read(path, settings_keys)) {
      str_lcopy(found, PATH_MAX_LEN, path);
      return stream;
    }
  return nullptr;
}

}  // namespace

// Has to be called before the reading it is meant for, and stays in force for later ones. A
// negative number counts as 0.
void settings_keep_icon_room(int icons) { icon_reading.keep_free = icons > 0 ? icons : 0; }

// Takes the lines in file order, plain keys through the table and the rest through their readers.
// With restore 0, documents, pictures and the desktop's place are read but not put back. Returns 1
// if the file had a drive line, which tells the caller to leave out the default icons. The caller
// closes the stream.
int settings_read(CFG_STREAM *stream, int restore, WIN_LAYOUT_REC *records, int count) {
  int disk = 0;
  icon_reading.refused = 0;
  int left = records ? count : 0;
  WIN_LAYOUT_REC *next_record = records;
  for (;;) {
    int32_t id = cfg_next_line(stream);
    if (id < 0) break;
    if (const PLAIN_KEY *key = plain_key(id)) {
      read_plain(stream, *key);
      correct_plain(id);
      continue;
    }
    switch (id) {
      case KEY_WINDOWPOS: {
        // The record pointer moves on when the line was stored, so dropped lines leave no gaps in
        // the array.
        int before = left;
        read_windowpos(stream, next_record, &left);
        if (left < before) next_record++;
        break;
      }
      case KEY_EXTENSION: read_extension(stream); break;
      case KEY_RESOURCE: read_resource(stream, restore); break;
      case KEY_DISK: disk |= read_path_icon(stream, DESK_DRIVE); break;
      case KEY_FOLDER: read_path_icon(stream, DESK_FOLDER); break;
      case KEY_PRG: read_path_icon(stream, DESK_PROGRAM); break;
      case KEY_TRASHCAN: read_labelled(stream, DESK_TRASH); break;
      case KEY_PRINTER: read_labelled(stream, DESK_PRINTER); break;
      case KEY_PICTURE: read_picture(stream, restore); break;
      case KEY_NAMERULE: read_namerule(stream); break;
      case KEY_DESKTOP: read_desktop(stream, restore); break;
      case KEY_LANGUAGE: read_language(stream); break;
      case KEY_TOOLBAR: cfg_scan(stream, "%T"); break;
      case KEY_OVERLAY: read_overlay(stream); break;
      default: break;  // object, rsctree and lines of no keyword
    }
  }
  if (icon_reading.refused > 0)
    alert_printf(settings_module_string(DESK_NO_ROOM), static_cast<int>(icon_reading.refused));
  icon_reading.refused = 0;
  return disk;
}

void settings_write_free_positions(CFG_STREAM *stream) {
  for (int n = 0; n < desk_pos_count(); n++) {
    // A copy is converted, so the entry in the list keeps its pixels.
    GRECT rect = *desk_pos_at(n);
    rect_to_units(&rect, 0, 0);
    cfg_print(stream, KEY_RESOURCE, "%W %W %w %w \"\"", rect.g_x, 2, rect.g_y, 2, rect.g_w, 2, rect.g_h, 2);
  }
  // The positions now live in the file; a second call writes nothing until new ones are pushed.
  desk_pos_clear();
}

// Writes a temporary file beside the target and renames it over the old one at the end, so a
// failure on the way leaves the old settings intact. A target that is no regular file cannot be
// replaced like that and is written directly. Returns 1 on success; each failure has shown its
// message before 0 is returned.
int settings_write(const char *path, const WIN_LAYOUT_REC *records, int count) {
  if (!path) return 0;
  char target[PATH_MAX_LEN];
  if (!take_path(target, path)) return 0;
  int cut = 0;
  path_add_ext(target, "inf", &cut);
  char os_target[PATH_MAX_LEN], real[PATH_MAX_LEN], temp[PATH_MAX_LEN];
  if (cut || path_to_os(os_target, target) != 0) {
    gui_path_too_long(path);
    return 0;
  }
  bool in_place = false;
  replace_target(os_target, real, sizeof real, &in_place);
  // The name is built from the resolved path, so both files are in the same folder and rename does
  // not have to cross file systems. The length matters just when the temporary file is used.
  int length = std::snprintf(temp, sizeof temp, "%s.%s", real, file_ext[17]);
  if (!in_place && (length < 0 || length >= static_cast<int>(sizeof temp))) {
    gui_path_too_long(path);
    return 0;
  }
  const char *written = in_place ? real : temp;
  mouse_shape(MOUSE_BUSY);
  CFG_STREAM *stream = cfg_open_write(written, settings_keys);
  if (!stream) {
    mouse_shape(MOUSE_RESTORE);
    alert_cant_create(target);
    return 0;
  }
  write_all(stream, records, count);
  // Output is buffered, so a full disk may show up first at the flush; ferror reports writes that
  // failed earlier.
  bool failed = std::fflush(stream->file) != 0 || std::ferror(stream->file);
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file. A device written in place is left out, as it may not support fsync.
  if (!failed && !in_place && fsync(fileno(stream->file)) != 0) failed = true;
  // Closed here because the result of fclose counts as well. The pointer is cleared so that no
  // closed file stays in the stream.
  if (std::fclose(stream->file) != 0) failed = true;
  stream->file = nullptr;
  cfg_close(stream);
  if (!failed && !in_place && std::rename(temp, real) != 0) failed = true;
  if (failed && !in_place) std::remove(temp);
  mouse_shape(MOUSE_RESTORE);
  if (failed) {
    log_printf(LOG_ERROR, "settings: writing %s failed: %s", target, std::strerror(errno));
    alert_write_error(target);
    return 0;
  }
  // The old name stays until the new file is written; from here on it is the file in use.
  str_lcopy(settings_path, sizeof settings_path, target);
  return 1;
}

// Without records, the window lines are taken from the windows as they are now.
int settings_save_chosen(const char *name) {
  if (!name || !*name) return 0;
  return settings_write(name, nullptr, 0);
}

namespace {
void save_chosen(const char *path, void *) { settings_save_chosen(path); }
void load_chosen(const char *path, void *) { settings_load_file(path); }
}  // namespace

// With ask, the result 1 means that the file selector was called, not that anything was saved; the
// writing happens in save_chosen, and the records are not used then.
int settings_save(int ask, const WIN_LAYOUT_REC *records, int count) {
  int cut = 0;
  if (!settings_path[0]) {
    char path[PATH_MAX_LEN];
    if (!path_home_defaults(path, INFO_NAME, &cut) || cut) return 0;
    str_lcopy(settings_path, sizeof settings_path, path);
  } else {
    // The path is not empty here, so length - 1 is a valid index. A path ending in a separator
    // names a folder and gets the standard file name; this is kept in settings_path even if the
    // writing fails later.
    size_t length = std::strlen(settings_path);
    char last = settings_path[length - 1];
    if (last == '/' || last == '\\') {
      char path[PATH_MAX_LEN];
      str_lcopy(path, sizeof path, settings_path);
      path_append(path, INFO_NAME, &cut);
      if (cut) {
        gui_path_too_long(settings_path);
        return 0;
      }
      str_lcopy(settings_path, sizeof settings_path, path);
    }
  }
  if (!ask) return settings_write(settings_path, records, count);
  char chosen[PATH_MAX_LEN];
  str_lcopy(chosen, sizeof chosen, settings_path);
  fsel_input(chosen, FSEL_NAME_REQUIRED | FSEL_SAVE, options_module_string(OPT_SELECT_INFO), save_chosen, nullptr);
  return 1;
}

int settings_load_startup(int restore, WIN_LAYOUT_REC *records, int count) {
  CFG_STREAM *stream = nullptr;
  // A path set beforehand is the one file tried; the search runs when there is none.
  if (settings_path[0]) {
    stream = cfg_open_read(settings_path, settings_keys);
  } else {
    char found[PATH_MAX_LEN];
    stream = search_file(found);
    if (stream) str_lcopy(settings_path, sizeof settings_path, found);
  }
  int read = 0;
  if (stream) {
    int disk = settings_read(stream, restore, records, count);
    cfg_close(stream);
    if (!disk && desktop_exists()) desk_default_icons();
    read = 1;
  } else {
    // A path that could not be opened is forgotten, so settings_save falls back to the standard
    // place in the home folder.
    settings_path[0] = 0;
    if (desktop_exists()) desk_default_icons();
  }
  // Also needed without a file, as the built-in settings have to reach the documents, the output
  // and the desktop too.
  renew_lists();
  // For a desktop in a window, the place from the desktop line replaces the one from its window
  // line. All count records are searched, filled or not, so the caller must hand them over
  // initialised.
  if (records && settings.desktop_w != 0 && settings.desktop == 100)
    for (int n = 0; n < count; n++)
      if (records[n].id == WIN_ID_DESKTOP) {
        records[n].x = settings.desktop_x;
        records[n].y = settings.desktop_y;
        records[n].w = settings.desktop_w;
        records[n].h = settings.desktop_h;
        break;
      }
  return read;
}

void settings_load_file(const char *path) {
  if (!path || !*path) return;
  char chosen[PATH_MAX_LEN];
  if (!take_path(chosen, path)) return;
  // The file is opened before anything is changed, so a failure leaves the icons and settings_path
  // as they were.
  CFG_STREAM *stream = cfg_open_read(chosen, settings_keys);
  if (!stream) {
    alert_cant_open(chosen);
    return;
  }
  str_lcopy(settings_path, sizeof settings_path, chosen);
  mouse_shape(MOUSE_BUSY);
  // The old icons go first, because the readers compare the file's drives and trash can with what
  // is on the desktop.
  desk_remove_fixed_icons();
  int disk = settings_read(stream, 0, nullptr, 0);
  if (!disk && desktop_exists()) desk_default_icons();
  cfg_close(stream);
  clear_desktop_selection();
  desk_redraw();
  renew_lists();
  mouse_shape(MOUSE_RESTORE);
}

void cmd_load_config(void) {
  char chosen[PATH_MAX_LEN];
  str_lcopy(chosen, sizeof chosen, settings_path);
  fsel_input(chosen, FSEL_NAME_REQUIRED, options_module_string(OPT_SELECT_INFO), load_chosen, nullptr);
}

// Puts back the default icons without reading a file; the settings themselves stay unchanged.
void cmd_new_desktop(void) {
  mouse_shape(MOUSE_BUSY);
  clear_desktop_selection();
  desk_remove_fixed_icons();
  desk_default_icons();
  desk_redraw();
  mouse_shape(MOUSE_RESTORE);
}

// Passes the settings on to the modules that keep their own values. A change to one of these
// fields has no effect there until this runs again.
void settings_apply(void) {
  doc_defaults.out_flags = settings.flags;
  doc_defaults.out_flags2 = settings.flags2;
  doc_defaults.ext_dialect = settings.extended;
  doc_defaults.lang_count = settings.extlang;
  doc_defaults.overlay = settings.overlay;
  doc_defaults.layout.menu_left = settings.menumar;
  doc_defaults.layout.menu_right = settings.menumar_right;
  doc_defaults.layout.menu_min_space = settings.menumar_space;
  doc_defaults.layout.menu_fill_space = settings.menumar_fill;
  doc_defaults.layout.embed_rsm_crc = settings.crcstring;
  doc_defaults.name_length = settings.namelen;
  doc_defaults.case_sensitive = settings.namelen_case;
  doc_defaults.rules = settings.namerule;
  out_settings.overwrite = settings.overwrite;
  // Just the level 2 of the range 0 to 4 turns this on; 3 and 4 do not.
  out_settings.expert = settings.safety == 2;
  out_settings.rsc_backup = settings.backup;
  vnf_set_backup(settings.backup_names);
  rsx_set_backup(settings.backup_text);
  rsm_set_snap(settings.snapx, settings.snapy);
  // The extensions the output driver gives its files.
  struct EXT_FIELD {
    // Each number is a slot of file_ext. Slot 4 serves two fields, and slot 0 is one that the
    // settings file cannot change. The copy loop uses the size of out_ext.rsx for every field, so
    // a field added here must have that same size.
    char *field;
    int number;
  };
  // clang-format off
  const EXT_FIELD extensions[] = {
      {out_ext.rsx, 27},       {out_ext.rsc, 12},        {out_ext.vnf, 13},        {out_ext.rsd, 14},
      {out_ext.def, 15},       {out_ext.dfn, 16},        {out_ext.hrd, 0},         {out_ext.rsm, 29},
      {out_ext.c_header, 1},   {out_ext.gfa, 3},         {out_ext.basic, 19},      {out_ext.pascal_inc, 5},
      {out_ext.fortran, 8},    {out_ext.modula_mod, 6},  {out_ext.modula_def, 7},  {out_ext.asm_inc, 4},
      {out_ext.csource, 2},    {out_ext.psource, 24},    {out_ext.rc, 25},         {out_ext.rh, 26},
      {out_ext.sdl, 30},       {out_ext.xml, 31},        {out_ext.bgh, 32},        {out_ext.asm_source, 4},
      {out_ext.c_data, 22},    {out_ext.modula_data, 23},
  };
  // clang-format on
  for (const EXT_FIELD &ext : extensions) str_lcopy(ext.field, sizeof out_ext.rsx, file_ext[ext.number]);
  desk.fill_pattern = settings.deskcol;
  desk.fill_colour = settings.deskcol_color;
  desk_apply_fill();
}
