// The directory window: a window record of id 1 tied to a drive or folder icon of the desktop
// (its owner icon), with its own record on the owner data (the shown folder and the listing),
// the view mode in the owner word and the entry count in the owner value. Each folder opened in
// it nests one open of the record; a close undoes one and goes back to the parent folder.
#include "editor/app/dirwin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/app/desk_icons.h"
#include "editor/app/dirinfo.h"
#include "editor/app/doc_io.h"
#include "editor/app/modules/dirwin_module.h"
#include "editor/core/doc_windows.h"
#include "editor/core/editor_msg.h"
#include "editor/core/list_window.h"
#include "editor/core/menu_commands.h"
#include "editor/core/winpos.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/dnd.h"
#include "gem/dialog/alert_dialog.h"
#include "gem/dialog/bubble.h"
#include "gem/draw/obj_tree.h"
#include "gem/objects/alert.h"
#include "gem/objects/rect.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_clip.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/evt_record.h"
#include "gem/window/menu_bar.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_close.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "gem/window/win_rect.h"
#include "gem/window/win_scroll.h"
#include "gem/window/win_title.h"
#include "gem/window/win_tree.h"
#include "resource/doc.h"
#include "resource/rsc_read.h"
#include "resource/spec.h"
#include "support/date.h"
#include "support/dir.h"
#include "support/file.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/sort.h"
#include "support/str.h"

namespace {

// Name, closer, fuller, mover, sizer and both sliders; no info line.
const uint16_t DIRWIN_COMPONENTS = WC_NAME | WC_CLOSER | WC_FULLER | WC_MOVER | WC_SIZER | WC_VSCROLL | WC_HSCROLL;
// Key codes carry the scan code in the high byte and the character in the low one: 0x011B is scan
// code 1 with character 27, and the Alt keys have character 0.
const uint16_t KEY_ESC = 0x011B, KEY_ALT_T = 0x1400, KEY_ALT_O = 0x1800;
// The listing grows by this many entries at a time.
const int GROW = 50;
// The window id of the entries parked on the desktop's objects window.
const int WINDOW_KIND_PARKED = 102;
// Characters of a text line besides the name: mark, size, date and time.
const int LINE_EXTRA = 60;

bool is_dirwin(const WINDOW_RECORD *window) { return window && window->id == DIRWIN_KIND; }
bool is_open(const WINDOW_RECORD *window) { return window && window->open_count > 0; }
bool is_sep(char c) { return c == '/' || c == '\\'; }

// The workstation is read only while the window is open; a closed one gives an empty rectangle, so
// layout and hit tests need no check of their own.
GRECT work_area(const WINDOW_RECORD *window) { return is_open(window) ? window->ws->draw_rect : GRECT{0, 0, 0, 0}; }

// The count is taken at the time of the call, so a list must be built anew after the folder has
// been read again.
LISTWIN list_of(WINDOW_RECORD *window) { return LISTWIN{window, dirwin_count(window), dirwin_entry_rect}; }

// Entries hold offsets into the name store, not pointers, because the store moves to another block
// when it grows.
const char *name_of(const DIRWIN_LISTING *listing, const DIRWIN_ENTRY *entry) { return listing->names + entry->name; }

// The extension after the last '.', or null.
const char *extension(const char *name) {
  // A name ending in a dot gives an empty extension, not null, and ".rsc" counts as having the
  // extension "rsc".
  const char *dot = std::strrchr(name, '.');
  return dot ? dot + 1 : nullptr;
}

bool is_resource_name(const char *name) {
  const char *ext = extension(name);
  return ext && (str_icmp(ext, "rsc") == 0 || str_icmp(ext, "rsx") == 0);
}

// Which attribute bits a file's stat-like record stands for: the listing keeps those of the
// system the Parts were written for.
uint32_t attributes_of(const DOS_XATTR &attr, const char *name) {
  // The bits combine: a folder named ".git" is both folder and hidden. The normal bit stands
  // alone, given only when no other applies.
  uint32_t bits = 0;
  if (attr.is_folder) bits |= DIRWIN_FOLDER;
  if (!attr.is_folder && attr.mode == 0500) bits |= DIRWIN_READ_ONLY;
  if (name[0] == '.') bits |= DIRWIN_HIDDEN;
  return bits ? bits : DIRWIN_NORMAL;
}

// A block of new_size bytes holding the first kept bytes of old, which goes; null (old kept)
// when memory runs out.
void *resize(void *old, size_t kept, size_t new_size) {
  // mem_alloc takes a signed 32-bit size, so a larger request must fail here before the cast cuts
  // it.
  if (new_size > 0x7FFFFFFF) return nullptr;
  void *block = mem_alloc(static_cast<int32_t>(new_size));
  if (!block) return nullptr;
  if (old) std::memcpy(block, old, kept);
  mem_free(old);
  return block;
}

int add_entry(DIRWIN_LISTING *listing, const DIR_ENTRY *from) {
  // The count alone tells when the block is full: it grows at 0, 50, 100 and so on. This holds
  // only while dirwin_list fills the listing; once pairs are removed or the block is fitted to,
  // say, 30 entries, adding one more would write past the end.
  if (listing->count % GROW == 0) {
    size_t used = sizeof(DIRWIN_ENTRY) * static_cast<size_t>(listing->count);
    void *grown = resize(listing->entries, used, used + sizeof(DIRWIN_ENTRY) * GROW);
    if (!grown) return 0;
    listing->entries = static_cast<DIRWIN_ENTRY *>(grown);
  }
  size_t length = std::strlen(from->name) + 1;
  if (listing->names_used + length > listing->names_size) {
    // The store doubles from 4096 bytes. With 4090 used, a name of 10 bytes including its
    // terminator needs 4100, so the size becomes 8192.
    size_t size = listing->names_size ? listing->names_size * 2 : 4096;
    while (size < listing->names_used + length) size *= 2;
    void *grown = resize(listing->names, listing->names_used, size);
    if (!grown) return 0;
    listing->names = static_cast<char *>(grown);
    listing->names_size = size;
  }
  // The count rises only after both blocks have room, so a failed allocation leaves the listing
  // whole with the entries it had.
  DIRWIN_ENTRY &entry = listing->entries[listing->count++];
  entry.attributes = attributes_of(from->attr, from->name);
  entry.size = from->attr.full_size;
  entry.time = from->attr.mtime;
  entry.folder = from->attr.is_folder;
  entry.icon = entry.folder ? desk_icon_indexes.folder : desk_icon_indexes.resource;
  entry.name = static_cast<uint32_t>(listing->names_used);
  std::memcpy(listing->names + listing->names_used, from->name, length);
  listing->names_used += length;
  return 1;
}

// The names the sort compares live in the listing's store.
const char *sorting_names = nullptr;
// Folders come first, then names in plain byte order, so "B.rsc" precedes "a.rsc". Names that
// share a base also become neighbours, which remove_pairs depends on.
int16_t compare_entries(const void *first, const void *second) {
  const DIRWIN_ENTRY *a = static_cast<const DIRWIN_ENTRY *>(first), *b = static_cast<const DIRWIN_ENTRY *>(second);
  if (a->folder != b->folder) return a->folder ? -1 : 1;
  int order = std::strcmp(sorting_names + a->name, sorting_names + b->name);
  // Reduced to -1, 0 or 1 before the cast, since strcmp may return a value that does not survive
  // the cut to 16 bits.
  return static_cast<int16_t>(order < 0 ? -1 : order > 0);
}

// "a.rsc" and "a.rsx" are one resource: the base names equal exactly (names differ by case
// here), the extensions rsc and rsx in any case.
bool is_pair(const char *a, const char *b) {
  // The two offsets being equal means the bases are equally long, and the comparison then covers
  // the base and its dot. Of two resource names exactly one must be rsc, so "a.rsc" and "a.RSC"
  // remain two entries.
  const char *ea = extension(a), *eb = extension(b);
  if (!ea || !eb || ea - a != eb - b || std::strncmp(a, b, static_cast<size_t>(ea - a)) != 0) return false;
  bool a_rsc = str_icmp(ea, "rsc") == 0, b_rsc = str_icmp(eb, "rsc") == 0;
  return a_rsc != b_rsc;
}

// Packs the sorted entries in place, comparing each file with the last one kept. Outside master
// mode "docs", "a.rsc", "a.rsx", "b.rsc" becomes "docs", "a.rsc", "b.rsc"; in master mode "a.rsx"
// takes the place of "a.rsc". The name of a dropped entry stays in the store until the listing is
// freed.
void remove_pairs(DIRWIN_LISTING *listing) {
  int kept = 0;
  for (int n = 0; n < listing->count; ++n) {
    DIRWIN_ENTRY &entry = listing->entries[n];
    if (kept > 0 && !entry.folder) {
      DIRWIN_ENTRY &before = listing->entries[kept - 1];
      if (!before.folder && is_pair(name_of(listing, &before), name_of(listing, &entry))) {
        bool entry_rsx = str_icmp(extension(name_of(listing, &entry)), "rsx") == 0;
        // Master mode works on the .rsx form, everyone else on the .rsc.
        if (entry_rsx == (master_mode != 0)) before = entry;
        continue;
      }
    }
    listing->entries[kept++] = entry;
  }
  listing->count = kept;
}

// Depends on the view, so owner_word must be set before this is called. Icons take the size of
// object 1 of the icon tree, or 72 by 40 without a usable one; text takes the character cell. The
// cell sizes are divisors in the layout, hit test and redraw, so they must not be 0.
void cell_size(WINDOW_RECORD *window) {
  int16_t w = 8, h = 16;
  vdi_char_cell(nullptr, &w, &h);
  if (dirwin_view(window) == DIRWIN_ICONS) {
    const OBJECT *model = desk.icon_tree ? &desk.icon_tree[1] : nullptr;
    window->cell_w = model && model->ob_width > 0 ? model->ob_width : 72;
    window->cell_h = model && model->ob_height > 0 ? model->ob_height : 40;
  } else {
    window->cell_w = w;
    window->cell_h = h;
  }
  window->line_x = window->line_y = 1;
}

// Only meaningful after dirwin_layout has set the document width: 360 wide with cells of 72 gives
// 5 columns. An empty listing has width 0 and gives 0, which callers must check before dividing.
int columns_of(const WINDOW_RECORD *window) {
  return window->cell_w > 0 ? static_cast<int>(window->doc_w / window->cell_w) : 0;
}

const OBJECT *icon_object(int index) {
  OBJECT *tree = desk.icon_tree;
  // The root, object 0, is never an icon, and an index past the end of the tree is refused, since
  // the index in an entry was taken when the folder was read.
  if (!tree || index <= 0 || index >= obj_count(tree, 0)) return nullptr;
  const OBJECT *object = &tree[index];
  return (object->ob_type & 0xFF) == G_ICON && object->ob_spec.iconblk ? object : nullptr;
}

void renew(WINDOW_RECORD *window) {
  if (!is_open(window)) return;
  win_update_scrollbars(window, 3, 3);
  win_redraw_work(window);
}

// The title shows the folder's path in the Atari character set the frame draws.
void set_title(WINDOW_RECORD *window, const char *path) {
  char shown[PATH_MAX_LEN];
  win_set_title(window, str_from_utf8(shown, sizeof shown, path));
}

// Reads the window's folder (the opened callback and the re-reading).
void read_folder(WINDOW_RECORD *window) {
  DIRWIN_STATE *state = dirwin_state(window);
  if (!state) return;
  mouse_shape(3);
  // Kept in the state because the opened callback returns nothing; dirwin_open_group looks at it
  // after win_open.
  state->failed = !dirwin_list(&state->listing, state->path);
  window->owner_value = state->listing.count;
  window->scroll_x = window->scroll_y = 0;
  // The layout uses the count and the longest line of the new listing and must come before the
  // sliders are set from the document size.
  dirwin_layout(window, nullptr);
  set_title(window, state->path);
  if (is_open(window)) win_update_scrollbars(window, 3, 3);
  mouse_shape(-3);
}

void reread(WINDOW_RECORD *window) {
  // The selection holds entry numbers, which may stand for other files after the reading, so it is
  // cleared while the old listing is still there.
  if (listwin_owned(window)) {
    LISTWIN list = list_of(window);
    listwin_clear(&list);
  }
  read_folder(window);
  renew(window);
}

// The full path of entry n into a PATH_MAX_LEN buffer; 0 after the path message when it does
// not fit.
int entry_path(const WINDOW_RECORD *window, int n, char *path) {
  // The shown path ends with a separator, so the name is appended directly: "/home/u/" and "a.rsc"
  // give "/home/u/a.rsc". The window must be a directory window, as its state is used unchecked.
  DIRWIN_STATE *state = dirwin_state(window);
  int cut = 0;
  path_copy(path, state->path, &cut);
  if (std::strlen(path) + std::strlen(dirwin_entry_name(window, n)) >= PATH_MAX_LEN) cut = 1;
  if (!cut) str_lcat(path, PATH_MAX_LEN, dirwin_entry_name(window, n));
  if (cut) gui_path_too_long(dirwin_entry_name(window, n));
  return !cut;
}

// Shows a subfolder in the window: one more open of the record, which reads it.
void open_folder(WINDOW_RECORD *window, int n) {
  DIRWIN_STATE *state = dirwin_state(window);
  char path[PATH_MAX_LEN];
  if (!entry_path(window, n, path)) return;
  // The separator and the terminator both need room, so a path that just fits as a file is still
  // too long for a folder.
  if (std::strlen(path) + 1 >= PATH_MAX_LEN) {
    gui_path_too_long(path);
    return;
  }
  str_lcat(path, sizeof path, "/");
  if (listwin_owned(window)) {
    LISTWIN list = list_of(window);
    listwin_clear(&list);
  }
  // The new path was built from a name in the old listing, so the listing may be freed only now.
  std::strcpy(state->path, path);
  dirwin_listing_free(&state->listing);
  window->owner_value = 0;
  // Opening the record again runs dirwin_opened, which reads the path stored above. The raised
  // open count is what dirwin_closed uses to find its way back to the parent.
  win_open(window);
  renew(window);
}

// A resource file of the window becomes a document at a free place of the desktop; without one
// a balloon asks the user to drag it there.
void open_file(WINDOW_RECORD *window, int n, const EVT_RECORD *event) {
  char path[PATH_MAX_LEN];
  if (!entry_path(window, n, path)) return;
  GRECT place = {0, 0, 0, 0};
  // The place itself is not used here; the peek only tells whether one exists, and without one no
  // document is opened.
  if (desk_pos_peek(&place, 1) && doc_open_at_saved_place(path)) return;
  const char *text = dirwin_module_string(DIR_DRAG_TO_DESKTOP);
  if (dirwin_view(window) == DIRWIN_ICONS) {
    GRECT rect = dirwin_entry_rect(window, n);
    bubble_show(window->ws, text, rect.g_x, rect.g_y, rect.g_w, rect.g_h);
  } else {
    int16_t x = event ? event->mouse_x : 0, y = event ? event->mouse_y : 0;
    bubble_show(nullptr, text, x, y, 0, 0);
  }
}

void drag_out(WINDOW_RECORD *window, const EVT_RECORD *event) {
  LISTWIN list = list_of(window);
  GRECT result;
  listwin_drag(&list, event, &result);
  // The width and height of the result are not a size: they carry the distance of the drag, which
  // the drop adds to each entry's rectangle.
  dirwin_drop_entries(window, result.g_x, result.g_y, result.g_w, result.g_h);
}

// The folder a path names without its separator at the end (the root keeps its own).
void normalise(const char *path, char *out) {
  int cut = 0;
  path_copy(out, path, &cut);
  for (char *p = out; *p; ++p)
    if (*p == '\\') *p = '/';
  size_t length = std::strlen(out);
  while (length > 1 && out[length - 1] == '/') out[--length] = 0;
}

// Icons made by a drop keep the entries' arrangement: each entry's rectangle moved by the drag,
// in the desktop's tree (its work area less its scroll).
void drop_on_desktop(WINDOW_RECORD *window, WINDOW_RECORD *desktop, int dx, int dy) {
  // Works in two passes: first every path and place is copied out of the listing, then the icons
  // are made from the copies alone.
  LISTWIN list = list_of(window);
  int chosen[LISTWIN_MAX];
  int count = listwin_selected(&list, chosen, LISTWIN_MAX);
  struct DROPPED {
    char path[PATH_MAX_LEN];
    int folder;
    int16_t x, y;
  };
  DROPPED *dropped = static_cast<DROPPED *>(mem_alloc(static_cast<int32_t>(sizeof(DROPPED) * (count ? count : 1))));
  if (!dropped) return;
  int made = 0;
  for (int i = 0; i < count; ++i) {
    DROPPED &d = dropped[made];
    // made does not advance for a path that is too long, so the next entry reuses the slot and the
    // array has no holes.
    if (!entry_path(window, chosen[i], d.path)) continue;
    GRECT rect = dirwin_entry_rect(window, chosen[i]);
    int16_t sx = 0, sy = 0, tx = 0, ty = 0;
    win_to_screen(window->ws, rect.g_x + dx, rect.g_y + dy, &sx, &sy, 1);
    win_to_screen(desktop->ws, sx, sy, &tx, &ty, 0);
    // The point goes from this window to the screen and from there to the desktop; adding the
    // scroll turns it into a place in the tree. At 40 on a desktop scrolled by 100 the icon lands
    // at 140.
    d.x = static_cast<int16_t>(tx + desktop->scroll_x);
    d.y = static_cast<int16_t>(ty + desktop->scroll_y);
    d.folder = dirwin_entry(window, chosen[i])->folder;
    ++made;
  }
  // The listing may go while the documents open: the selection goes first.
  listwin_clear(&list);
  for (int i = 0; i < made; ++i) {
    DROPPED &d = dropped[i];
    const char *name = path_basename(d.path);
    if (d.folder) {
      if (DESK_GROUP *icon = desk_add_icon(1, DESK_FOLDER, d.x, d.y, d.path, nullptr, name)) dirwin_open_group(icon);
      continue;
    }
    DESK_GROUP *icon = desk_add_icon(1, DESK_DOCUMENT, d.x, d.y, name, d.path);
    if (!icon) continue;
    window_menu_docs();
    // The document to load into comes from its icon, so the icon has to exist before the load and
    // is removed again when the load fails.
    if (host_load_resource(resource_icon_doc(icon), d.path))
      docwin_show(icon, 1);
    else
      desk_remove_icon(icon, 1, 1);
  }
  mem_free(dropped);
}

// The rules and handlers of the window's menu.
int shows_view(const void *window, const MENU_COMMAND *row) {
  return dirwin_view(static_cast<const WINDOW_RECORD *>(window)) == row->value;
}
// dirwin_set_view returns nothing; the comma yields the 1 a handler has to return.
int run_set_view(WINDOW_RECORD *window, const MENU_COMMAND *row) { return dirwin_set_view(window, row->value), 1; }

// clang-format off
const MENU_COMMAND dirwin_commands[] = {
    // command     value         enabled  checked     handler
    {DIR_AS_ICONS, DIRWIN_ICONS, nullptr, shows_view, run_set_view},
    {DIR_AS_TEXT,  DIRWIN_TEXT,  nullptr, shows_view, run_set_view},
};
// clang-format on
const int dirwin_command_count = sizeof dirwin_commands / sizeof dirwin_commands[0];

// The window's own menu tree is marked directly: it is shown from the tree when it drops down.
void check_item(void *menu, int item, int on) {
  OBJECT *tree = static_cast<OBJECT *>(menu);
  if (on)
    tree[item].ob_state |= OS_CHECKED;
  else
    tree[item].ob_state &= static_cast<uint16_t>(~OS_CHECKED);
}
// The rows have no rule for enabling, so both items stay as they are in the tree; the function
// only fills the argument.
void enable_item(void *, int, int) {}

}  // namespace

// folder must hold PATH_MAX_LEN bytes and is empty whenever the result is 0. On success it always
// ends with a separator, which entry_path and dirwin_closed count on.
int dirwin_group_folder(const DESK_GROUP *group, char *folder) {
  const char *given = group ? static_cast<const char *>(group->payload) : nullptr;
  folder[0] = 0;
  if (!given) return 0;
  const char *root = given;
  // Drives are mounted file systems: "C:" is the system's root, "A:" the home folder.
  if (drive_index(static_cast<unsigned char>(given[0])) >= 0 && given[1] == ':') {
    // Only the drive itself can be mapped: "C:" and "C:\" are bare and give "/", while "C:\AUTO"
    // raises the alert. "A:" raises it too when HOME is unset or empty.
    bool bare = !given[2] || (is_sep(given[2]) && !given[3]);
    int letter = char_upper(given[0]);
    const char *home = std::getenv("HOME");
    root = !bare ? nullptr : letter == 'C' ? "/" : letter == 'A' && home && home[0] ? home : nullptr;
    if (!root) {
      alert_cant_open(given);
      return 0;
    }
  }
  size_t length = std::strlen(root);
  bool separator = length > 0 && is_sep(root[length - 1]);
  // One more character is counted when the separator is still to be added, so the copy and the
  // append below both fit with the terminator.
  if (length + (separator ? 0 : 1) >= PATH_MAX_LEN) {
    gui_path_too_long(root);
    return 0;
  }
  std::memcpy(folder, root, length + 1);
  if (!separator) std::strcat(folder, "/");
  return 1;
}

// The owner data is taken as a directory state only when the window's id matches. Other windows,
// null and a destroyed record give null, and the count and entry functions build on that.
DIRWIN_STATE *dirwin_state(const WINDOW_RECORD *window) {
  return is_dirwin(window) ? static_cast<DIRWIN_STATE *>(window->owner_data) : nullptr;
}

int dirwin_count(const WINDOW_RECORD *window) {
  DIRWIN_STATE *state = dirwin_state(window);
  return state ? state->listing.count : 0;
}

int dirwin_view(const WINDOW_RECORD *window) { return window && window->owner_word ? DIRWIN_ICONS : DIRWIN_TEXT; }

// The pointer leads into the listing, so it is good only until the folder is read again, left or
// closed.
const DIRWIN_ENTRY *dirwin_entry(const WINDOW_RECORD *window, int n) {
  DIRWIN_STATE *state = dirwin_state(window);
  return state && n >= 0 && n < state->listing.count ? &state->listing.entries[n] : nullptr;
}

// An entry out of range gives an empty string rather than null, so callers may measure and copy
// the result directly.
const char *dirwin_entry_name(const WINDOW_RECORD *window, int n) {
  const DIRWIN_ENTRY *entry = dirwin_entry(window, n);
  return entry ? name_of(&dirwin_state(window)->listing, entry) : "";
}

void dirwin_listing_free(DIRWIN_LISTING *listing) {
  // Both blocks go and the listing is then reset to empty, so freeing it a second time, as closing
  // and then destroying does, is harmless.
  mem_free(listing->entries);
  mem_free(listing->names);
  *listing = DIRWIN_LISTING{};
}

// Returns 0 only when the folder cannot be opened, with the listing left empty. The order of the
// steps matters: sorting brings pairs together, removing them settles the count, and only then are
// the block fitted and the longest line measured.
int dirwin_list(DIRWIN_LISTING *listing, const char *path) {
  dirwin_listing_free(listing);
  listing->short_names = volume_long_names(path) != 0;
  DOS_DIR *dir = dos_opendir(path, 0, nullptr);
  if (!dir) return 0;
  // A reading that runs out of memory keeps the entries read so far.
  for (DIR_ENTRY *e = dos_readdir(dir); e; e = dos_readdir(dir)) {
    if (e->attr.is_folder ? (!std::strcmp(e->name, ".") || !std::strcmp(e->name, "..")) : !is_resource_name(e->name))
      continue;
    if (!add_entry(listing, e)) break;
  }
  dos_closedir(dir);
  // Set only after the last name is added, because adding may move the store. The comparison has
  // no other way to reach the names, so one sort may run at a time.
  sorting_names = listing->names;
  arr_sort(listing->entries, listing->count, sizeof(DIRWIN_ENTRY), compare_entries);
  sorting_names = nullptr;
  remove_pairs(listing);
  // 120 entries sit in a block for 150, which shrinks to 120 here. When the smaller block cannot
  // be had, the larger one simply stays.
  if (listing->count > 0 && listing->count % GROW != 0) {
    size_t used = sizeof(DIRWIN_ENTRY) * static_cast<size_t>(listing->count);
    if (void *fitted = resize(listing->entries, used, used)) listing->entries = static_cast<DIRWIN_ENTRY *>(fitted);
  }
  char line[PATH_MAX_LEN + LINE_EXTRA];
  for (int n = 0; n < listing->count; ++n) {
    dirwin_format_line(listing, &listing->entries[n], line, sizeof line);
    int length = static_cast<int>(std::strlen(line));
    // Counted in characters of the converted line; dirwin_layout turns this into the width of the
    // text view.
    if (length > listing->longest) listing->longest = length;
  }
  return 1;
}

void dirwin_format_line(const DIRWIN_LISTING *listing, const DIRWIN_ENTRY *entry, char *line, size_t size) {
  // Folders show character 7. A file shows character 127 only if read-only is its sole attribute:
  // a hidden one or a normal one gets a blank.
  char mark = entry->folder ? 7 : (entry->attributes & (DIRWIN_HIDDEN | DIRWIN_FOLDER | DIRWIN_NORMAL)) ? ' ' : 127;
  char date[16], time[16];
  date_to_text(date, sizeof date, DATE_FMT_SEPARATORS | DATE_FMT_LONG_YEAR, entry->time);
  time_to_text(time, sizeof time, TIME_FMT_SECONDS | TIME_FMT_SEPARATORS, entry->time);
  // File names are UTF-8; the window draws the Atari character set.
  char name[PATH_MAX_LEN];
  str_from_utf8(name, sizeof name, name_of(listing, entry));
  unsigned long long bytes = entry->size;
  if (!listing->short_names) {
    std::snprintf(line, size, "   %c %8llu  %s  %s  %s", mark, bytes, date, time, name);
    return;
  }
  const char *dot = entry->folder ? nullptr : std::strrchr(name, '.');
  // The precision cuts the base at its dot and the width pads it to 8: "demo.rsc" prints as
  // "demo", four blanks and then "rsc". A longer base is not shortened but pushes the following
  // columns right. Folder names are not split at a dot.
  int base = dot ? static_cast<int>(dot - name) : static_cast<int>(std::strlen(name));
  std::snprintf(line, size, "   %c %-8.*s %-3s  %8llu  %s  %s", mark, base, name, dot ? dot + 1 : "", bytes, date,
                time);
}

// Sets the document size for a work area of the given size, or for the present one when size is
// null. Returns 1 when the present work area is already at least that large, which is so for null.
int dirwin_layout(WINDOW_RECORD *window, const GRECT *size) {
  GRECT work = work_area(window);
  const GRECT *given = size ? size : &work;
  int count = dirwin_count(window);
  DIRWIN_STATE *state = dirwin_state(window);
  // This branch also catches a window without a state, whose count is 0, so the text branch may
  // use the state unchecked.
  if (count == 0) {
    window->doc_w = window->doc_h = 0;
  } else if (dirwin_view(window) == DIRWIN_ICONS) {
    listwin_grid(window, count, given->g_w);
  } else {
    // The text view is as wide as its longest line.
    window->doc_w = static_cast<int32_t>(state->listing.longest) * window->cell_w;
    window->doc_h = static_cast<int32_t>(count) * window->cell_h;
  }
  return work.g_w >= given->g_w && work.g_h >= given->g_h;
}

// Gives the entry's place in the coordinates of the window's workstation, scrolling included; it
// may lie outside the work area. An empty rectangle means the entry does not exist or cannot be
// placed.
GRECT dirwin_entry_rect(WINDOW_RECORD *window, int n) {
  GRECT rect = {0, 0, 0, 0};
  if (n < 0 || n >= dirwin_count(window)) return rect;
  GRECT work = work_area(window);
  int64_t x, y;
  if (dirwin_view(window) == DIRWIN_ICONS) {
    int columns = columns_of(window);
    if (columns <= 0) return rect;
    // With 5 columns and cells of 72 by 40, entry 7 is in column 2 and row 1, at 144, 40 from the
    // work area's corner. Dividing the scroll offset by the cell makes icons move by whole cells.
    // The sums are 64-bit so that a long listing cannot overflow before the range check.
    x = work.g_x + int64_t{window->cell_w} * (n % columns - window->scroll_x / window->cell_w);
    y = work.g_y + int64_t{window->cell_h} * (n / columns - window->scroll_y / window->cell_h);
    const OBJECT *icon = icon_object(dirwin_entry(window, n)->icon);
    rect.g_w = icon ? icon->ob_width : window->cell_w;
    rect.g_h = icon ? icon->ob_height : window->cell_h;
  } else {
    // The bar starts two characters in and follows the horizontal scroll by the pixel, while rows
    // move by whole lines. It begins 1 pixel down and is 2 shorter than the row, so the bars of
    // neighbouring selected rows do not touch.
    x = work.g_x + 2 * window->cell_w - window->scroll_x;
    y = work.g_y + int64_t{window->cell_h} * (n - window->scroll_y / window->cell_h) + 1;
    // A very long line can make the document wider than a 16-bit width can say, so the bar is cut
    // to the largest one.
    rect.g_w = static_cast<int16_t>(window->doc_w > 32767 ? 32767 : window->doc_w);
    rect.g_h = static_cast<int16_t>(window->cell_h - 2);
  }
  // Far outside the work area an entry shows nowhere.
  if (x < -32768 || x > 32767 || y < -32768 || y > 32767) return GRECT{0, 0, 0, 0};
  rect.g_x = static_cast<int16_t>(x);
  rect.g_y = static_cast<int16_t>(y);
  return rect;
}

// Reverses dirwin_entry_rect: the cell under the point gives a candidate, and its rectangle then
// decides. The point is in workstation coordinates; -1 means no entry.
int dirwin_entry_at(WINDOW_RECORD *window, int x, int y) {
  GRECT work = work_area(window);
  if (x < work.g_x || y < work.g_y || x >= work.g_x + work.g_w || y >= work.g_y + work.g_h) return -1;
  // With rows of 16 and a scroll of 32, a point 50 below the top is in row 3 + 2 = 5.
  int row = (y - work.g_y) / window->cell_h + static_cast<int>(window->scroll_y / window->cell_h);
  int n;
  if (dirwin_view(window) == DIRWIN_ICONS) {
    int columns = columns_of(window);
    int column = (x - work.g_x) / window->cell_w + static_cast<int>(window->scroll_x / window->cell_w);
    // Right of the last column there is nothing. Without this test, column 5 of a 5-column grid in
    // row 0 would give entry 5, the first of the next row.
    if (columns <= 0 || column >= columns) return -1;
    n = row * columns + column;
  } else {
    n = row;
  }
  if (n < 0 || n >= dirwin_count(window)) return -1;
  // An icon may be smaller than its cell and a text bar starts two characters in, so a point in
  // the cell can still miss the entry.
  GRECT rect = dirwin_entry_rect(window, n);
  if (x < rect.g_x || y < rect.g_y || x >= rect.g_x + rect.g_w || y >= rect.g_y + rect.g_h) return -1;
  if (dirwin_view(window) == DIRWIN_ICONS) {
    const OBJECT *icon = icon_object(dirwin_entry(window, n)->icon);
    if (icon && !desk_hit_icon(x, y, icon->ob_spec.iconblk, &rect)) return -1;
  }
  return n;
}

WINDOW_RECORD *dirwin_open_group(DESK_GROUP *group) {
  if (!group || (group->kind != DESK_DRIVE && group->kind != DESK_FOLDER)) return nullptr;
  char folder[PATH_MAX_LEN];
  if (!dirwin_group_folder(group, folder)) return nullptr;
  DIRWIN_STATE *state = static_cast<DIRWIN_STATE *>(mem_calloc(sizeof(DIRWIN_STATE)));
  if (!state) return nullptr;
  mouse_shape(3);
  WINDOW_RECORD *window = win_create(DIRWIN_COMPONENTS, DIRWIN_KIND);
  if (!window) {
    // Until the state is attached to the window it has no other owner; afterwards dirwin_destroy
    // frees it.
    mem_free(state);
    mouse_shape(-3);
    return nullptr;
  }
  // Path, view, cell size and callbacks must all be in place before win_open, because the opened
  // callback reads the folder and lays it out.
  std::strcpy(state->path, folder);
  window->owner_data = state;
  window->owner_icon = group;
  window->owner_word = static_cast<int16_t>(settings.asicons[win_kind_slot(DIRWIN_KIND)] ? DIRWIN_ICONS : DIRWIN_TEXT);
  cell_size(window);
  WIN_SLOTS &cb = window->callbacks;
  cb.wc_opened = dirwin_opened;
  cb.wc_closed = dirwin_closed;
  cb.wc_destroy = dirwin_destroy;
  cb.wc_redraw = dirwin_redraw;
  cb.wc_sel_action = dirwin_sel_action;
  cb.wc_help = dirwin_help;
  cb.wc_info = dirwin_info;
  cb.wc_button = dirwin_button;
  cb.wc_sel_clear = dirwin_sel_clear;
  cb.wc_size_adjust = dirwin_size_adjust;
  cb.wc_key = dirwin_key;
  cb.wc_drop = dirwin_drop_query;
  cb.wc_menu_update = dirwin_menu_update;
  cb.wc_menu_command = dirwin_menu_command;
  window->state |= WIN_ST_OWN_BACKGROUND;
  menu_bar_set(window, dirwin_module_tree(DIRWIN_MENU), dirwin_menu_command);
  // Only the shown menu follows the setting. dirwin_menu_update marks the kept one, so the ticks
  // are also right while the menu is hidden.
  window->menu_shown = settings.menus[win_kind_slot(DIRWIN_KIND)] ? window->menu_kept : nullptr;
  set_title(window, folder);
  int opened = win_open(window);
  mouse_shape(-3);
  // The icon loses its selection whether or not the window opened.
  if (desk.tree && group->first > 0) desk_deselect_icon(group->first, 1, 0);
  if (!opened) return nullptr;
  // A folder that cannot be read shows nothing: a window opened for it alone closes again.
  if (state->failed && window->open_count == 1) {
    // The close may destroy the window and its state, so neither is used after it.
    win_close(window, 1);
    return nullptr;
  }
  return window;
}

void dirwin_disk_info_group(DESK_GROUP *group) {
  char folder[PATH_MAX_LEN];
  if (dirwin_group_folder(group, folder)) dirinfo_disk(folder);
  // The icon is deselected even when its path could not be resolved to a folder.
  if (group && desk.tree && group->first > 0) desk_deselect_icon(group->first, 1, 0);
}

// Reads again each open window that shows exactly this folder; windows on its subfolders are left
// alone. Both paths are normalised first, so a separator at the end makes no difference.
void dirwin_refresh_path(const char *folder) {
  if (!folder) return;
  char wanted[PATH_MAX_LEN];
  normalise(folder, wanted);
  for (WINDOW_RECORD *window = win_list; window; window = window->next) {
    DIRWIN_STATE *state = dirwin_state(window);
    if (!state || !is_open(window) || !window->owner_icon) continue;
    if (window->owner_icon->kind != DESK_DRIVE && window->owner_icon->kind != DESK_FOLDER) continue;
    char shown[PATH_MAX_LEN];
    normalise(state->path, shown);
    if (std::strcmp(shown, wanted) == 0) reread(window);
  }
}

void dirwin_set_view(WINDOW_RECORD *window, int mode) {
  window->owner_word = static_cast<int16_t>(mode ? DIRWIN_ICONS : DIRWIN_TEXT);
  // Also kept in the settings, where dirwin_open_group takes the view of the next window from.
  settings.asicons[win_kind_slot(DIRWIN_KIND)] = window->owner_word;
  window->scroll_x = window->scroll_y = 0;
  // The cell size follows from the view, the layout from the cell size and the sliders from the
  // layout, so these calls must keep their order. The scroll goes back to 0 because its old value
  // was in cells of the other view.
  cell_size(window);
  dirwin_layout(window, nullptr);
  renew(window);
}

void dirwin_open_entry(WINDOW_RECORD *window, int n) {
  const DIRWIN_ENTRY *entry = dirwin_entry(window, n);
  if (!entry) return;
  if (entry->folder) {
    // The listing that entry points into is replaced by this call, so nothing may use entry
    // afterwards.
    open_folder(window, n);
    return;
  }
  EVT_RECORD now;
  win_mouse_state(&now, 0, 0);
  open_file(window, n, &now);
  if (is_open(window) && listwin_owned(window)) dirwin_sel_clear(window);
}

// x and y are where the drag ended, dx and dy how far it went. With no target nothing happens and
// the selection stays.
void dirwin_drop_entries(WINDOW_RECORD *window, int x, int y, int dx, int dy) {
  WINDOW_RECORD *target = nullptr;
  int16_t tx = 0, ty = 0, object = -1;
  dnd_drop(x, y, window, 0, &target, &tx, &ty, &object);
  if (!target) return;
  LISTWIN list = list_of(window);
  // Object 0 is the bare desktop, where icons are made. On a trash can, printer or drive the
  // selection is only cleared and the files are left alone; on other icons even the selection
  // stays.
  if (target->id == WIN_ID_DESKTOP) {
    DESK_GROUP *group = object > 0 ? desk_find_group(object) : nullptr;
    if (object == 0)
      drop_on_desktop(window, target, dx, dy);
    else if (group && (group->kind == DESK_TRASH || group->kind == DESK_PRINTER || group->kind == DESK_DRIVE))
      listwin_clear(&list);
    return;
  }
  if (target->id == DIRWIN_KIND || target->id == WINDOW_KIND_PARKED) listwin_clear(&list);
}

// Slots.

void dirwin_opened(WINDOW_RECORD *window) { read_folder(window); }

// Frees the listing on each close but goes back a folder only when the flag is 0 and more than one
// open is on the record. The result is 0 on all paths.
int dirwin_closed(WINDOW_RECORD *window, int flag) {
  DIRWIN_STATE *state = dirwin_state(window);
  if (!state) return 0;
  dirwin_listing_free(&state->listing);
  window->owner_value = 0;
  if (flag != 0 || window->open_count <= 1) return 0;
  // One open undone: back to the parent folder, its final separator and name taken off.
  size_t length = std::strlen(state->path);
  // "/home/u/docs/" loses its last separator, then the loop takes off "docs", which leaves
  // "/home/u/". The root is one character long and passes through both steps unchanged.
  if (length > 1) state->path[--length] = 0;
  while (length > 0 && state->path[length - 1] != '/') state->path[--length] = 0;
  if (length == 0) std::strcpy(state->path, "/");
  read_folder(window);
  renew(window);
  return 0;
}

void dirwin_destroy(WINDOW_RECORD *window) {
  DIRWIN_STATE *state = dirwin_state(window);
  if (!state) return;
  dirwin_listing_free(&state->listing);
  mem_free(state);
  // With the owner data null, dirwin_state gives null and any later call sees an empty window
  // instead of freed memory.
  window->owner_data = nullptr;
  window->owner_value = 0;
}

void dirwin_redraw(WINDOW_RECORD *window, const GRECT *clip) {
  GRECT area;
  // When this gives 0 there is nothing to draw and listwin_redraw_end must not be called;
  // otherwise every path below reaches it.
  if (!listwin_redraw_begin(window, clip, &area)) return;
  GRECT work = work_area(window);
  WORKSTATION *ws = window->ws;
  DIRWIN_STATE *state = dirwin_state(window);
  int count = dirwin_count(window);
  if (state && count > 0) {
    int first_row = static_cast<int>(window->scroll_y / window->cell_h);
    // Two rows more than fit whole, for the remainder of the division and a margin: a height of
    // 100 with rows of 16 gives 6 + 2 = 8.
    int rows = work.g_h / window->cell_h + 2;
    if (dirwin_view(window) == DIRWIN_ICONS) {
      int columns = columns_of(window);
      for (int n = first_row * columns; columns > 0 && n < count && n < (first_row + rows) * columns; ++n) {
        GRECT rect = dirwin_entry_rect(window, n);
        // rc_intersect writes the common part into its second rectangle, so a copy is tested and
        // rect keeps the icon's full place for drawing.
        GRECT meet = rect;
        if (rect.g_w <= 0 || !rc_intersect(&area, &meet)) continue;
        // Resource files show their base names.
        const char *name = dirwin_entry_name(window, n);
        const DIRWIN_ENTRY *entry = dirwin_entry(window, n);
        char label[PATH_MAX_LEN];
        str_from_utf8(label, sizeof label, entry->folder ? name : rsc_base_name(name));
        listwin_draw_icon(window, icon_object(entry->icon), label, rect.g_x, rect.g_y, listwin_is_selected(window, n),
                          &area);
      }
    } else {
      vdi_set_text_style(ws, 1, vdi_std_font_height(), 1, 0);
      int mode = vdi_set_write_mode(ws, 2);
      // A work area 320 wide with characters of 8, scrolled by 24, shows from column 3, and the
      // line is cut at column 3 + 40 + 1 = 44. The extra column covers a character partly in view
      // at the right.
      int first_column = static_cast<int>(window->scroll_x / window->cell_w);
      int last_column = first_column + work.g_w / window->cell_w + 1;
      char line[PATH_MAX_LEN + LINE_EXTRA];
      for (int n = first_row; n < count && n < first_row + rows; ++n) {
        int y = work.g_y + window->cell_h * (n - first_row);
        GRECT row = {work.g_x, static_cast<int16_t>(y), work.g_w, window->cell_h};
        if (!rc_intersect(&area, &row)) continue;
        dirwin_format_line(&state->listing, &state->listing.entries[n], line, sizeof line);
        // Drawn from the first visible column, cut after the last.
        int length = static_cast<int>(std::strlen(line));
        if (last_column < length) line[last_column] = 0;
        // A line that ends left of the view draws nothing. A scroll of 20 with characters of 8
        // starts at column 2 and 4 pixels left of the work area, so the first character is partly
        // cut.
        if (first_column < length)
          vdi_gtext(ws, work.g_x + static_cast<int>(first_column * window->cell_w - window->scroll_x), y,
                    line + first_column);
        // Inverting comes after the text so that the characters turn too, and only within the
        // clipped area, as pixels outside it were not drawn anew and would flip back.
        if (listwin_is_selected(window, n)) {
          GRECT shown = dirwin_entry_rect(window, n);
          if (rc_intersect(&area, &shown)) vdi_invert_rect(ws, &shown);
        }
      }
      vdi_set_write_mode(ws, mode);
    }
  }
  listwin_redraw_end(window, &area);
}

int dirwin_sel_action(WINDOW_RECORD *window, BITSET1024 *set, int action, int) {
  if (action == 2) {
    help_show_topic(dirwin_module_string(DIR_HELP_OBJECT));
    return 1;
  }
  // The chosen numbers are copied before anything runs, because set may be the live selection,
  // which opening an entry clears.
  int chosen[LISTWIN_MAX];
  int count = 0;
  for (int n = 0; n < dirwin_count(window) && n < LISTWIN_MAX; ++n)
    if (bset_test(set, n)) chosen[count++] = n;
  for (int i = 0; i < count; ++i) {
    int n = chosen[i];
    const DIRWIN_ENTRY *entry = dirwin_entry(window, n);
    // An earlier file of the selection may have changed the listing while opening, so a number
    // that no longer has an entry ends the loop.
    if (!entry) break;
    if (action == 1) {
      char path[PATH_MAX_LEN];
      if (!entry_path(window, n, path)) continue;
      if (entry->folder)
        dirinfo_folder(path);
      else
        dirinfo_file(path);
      continue;
    }
    if (action != 0) break;
    // A folder shows in the window, and the listing it replaces holds the rest.
    if (entry->folder) {
      open_folder(window, n);
      return 0;
    }
    EVT_RECORD now;
    win_mouse_state(&now, 0, 0);
    open_file(window, n, &now);
  }
  // Only opening uses up the selection; after the information dialogs it stays.
  if (action == 0 && is_open(window) && listwin_owned(window)) dirwin_sel_clear(window);
  return 0;
}

void dirwin_help(WINDOW_RECORD *) { help_show_topic(dirwin_module_string(DIR_HELP_WINDOW)); }

void dirwin_info(WINDOW_RECORD *window) {
  DIRWIN_STATE *state = dirwin_state(window);
  if (!state) return;
  // The drive's own folder shows the disk; every folder in it, itself.
  char root[PATH_MAX_LEN];
  DESK_GROUP *icon = window->owner_icon;
  if (icon && icon->kind == DESK_DRIVE && dirwin_group_folder(icon, root)) {
    char a[PATH_MAX_LEN], b[PATH_MAX_LEN];
    normalise(root, a);
    normalise(state->path, b);
    if (std::strcmp(a, b) == 0) {
      dirinfo_disk(state->path);
      return;
    }
  }
  dirinfo_folder(state->path);
}

int dirwin_button(WINDOW_RECORD *window, EVT_RECORD *event) {
  // Only one window has a selection at a time, so another window's goes before this one's is
  // changed.
  win_clear_other_selection(window);
  LISTWIN list = list_of(window);
  // From screen coordinates to those of the workstation, in which dirwin_entry_rect places the
  // entries.
  int x = event->x - window->ws->origin_x, y = event->y - window->ws->origin_y;
  int n = dirwin_entry_at(window, x, y);
  if (n >= 0) {
    // Shift adds or removes the one entry. A plain press on an entry already selected changes
    // nothing, so several can be dragged or opened together.
    if (event->shift & EVT_SHIFT)
      listwin_toggle(&list, n);
    else if (!listwin_is_selected(window, n))
      listwin_select_only(&list, n);
    if (event->clicks != 1) {
      // An entry the selection cannot hold still opens on a double click.
      if (n >= LISTWIN_MAX)
        dirwin_open_entry(window, n);
      else
        dirwin_sel_action(window, &win_selection, 0, event->clicks);
    } else if ((event->buttons & 1) && listwin_owned(window)) {
      // Reached only with the button still down and something selected; a Shift press that took
      // away the last selected entry starts no drag.
      drag_out(window, event);
    }
    return 0;
  }
  listwin_press_background(&list, event, x, y);
  return 0;
}

void dirwin_sel_clear(WINDOW_RECORD *window) {
  LISTWIN list = list_of(window);
  listwin_clear(&list);
}

int dirwin_size_adjust(WINDOW_RECORD *window, GRECT *work, int flags) {
  if (!(flags & 2)) return 0;
  GRECT present = work_area(window);
  // Lays the listing out for the proposed size before the window has it, so the document size
  // already fits the new width.
  dirwin_layout(window, work);
  // In a smaller window the icons may be arranged in fewer columns, so the whole work area is
  // drawn; text lines keep their places and need only new sliders. If either side grows, nothing
  // is drawn here.
  if (work->g_w <= present.g_w && work->g_h <= present.g_h) {
    if (dirwin_view(window) == DIRWIN_ICONS)
      win_redraw_work(window);
    else if (is_open(window))
      win_update_scrollbars(window, 3, 3);
  }
  return 0;
}

int dirwin_key(WINDOW_RECORD *window, EVT_RECORD *event, int *) {
  switch (event->key) {
    // The handlers return nothing, so the comma gives 1 for a key that was used; 0 for other keys
    // says it was not.
    case KEY_ESC: return reread(window), 1;
    case KEY_ALT_T: return dirwin_set_view(window, DIRWIN_TEXT), 1;
    case KEY_ALT_O: return dirwin_set_view(window, DIRWIN_ICONS), 1;
    default: return 0;
  }
}

int dirwin_drop_query(WINDOW_RECORD *source, int, WINDOW_RECORD *target, int) {
  if (source == target) return -1;
  if (is_dirwin(source)) return -2;
  return DND_HANDED_ON;
}

void dirwin_menu_update(WINDOW_RECORD *window) {
  // Ticks and commands come from the same table as dirwin_menu_command, so a new item needs only a
  // row there. A window without a menu is skipped.
  if (OBJECT *menu = window->menu_kept)
    menu_command_update(dirwin_commands, dirwin_command_count, window, enable_item, check_item, menu);
}

int dirwin_menu_command(WINDOW_RECORD *window, int item) {
  return menu_command_run(dirwin_commands, dirwin_command_count, window, item);
}
