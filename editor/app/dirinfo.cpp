// The information dialogs of files, folders and drives.
#include "editor/app/dirinfo.h"

#include <cstdio>
#include <cstring>

#include "editor/app/modules/dirwin_module.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlg_fields.h"
#include "gem/objects/alert.h"
#include "gem/objects/obj_text.h"
#include "gem/window/mouse_shape.h"
#include "support/date.h"
#include "support/dir.h"
#include "support/dir_tree.h"
#include "support/file.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// The fields of each dialog: its tree and the object of each figure, -1 for none.
struct FIELDS {
  int16_t tree, name, volume, folders, files, size, free, date, time, ok;
};
// clang-format off
const FIELDS file_fields =   {FILE_INFO_DIALOG,   FI_NAME,  -1,        -1,         -1,       FI_SIZE, -1,      FI_DATE, FI_TIME, FI_OK};
const FIELDS folder_fields = {FOLDER_INFO_DIALOG, FO_NAME,  -1,        FO_FOLDERS, FO_FILES, FO_SIZE, -1,      FO_DATE, FO_TIME, FO_OK};
const FIELDS disk_fields =   {DISK_INFO_DIALOG,   DI_DRIVE, DI_VOLUME, DI_FOLDERS, DI_FILES, DI_USED, DI_FREE, -1,      -1,      DI_OK};
// clang-format on

DIRINFO *record_new(const char *name, const FIELDS &fields) {
  // The block comes zeroed, so texts and figures a dialog does not fill in stay empty or 0. The
  // object numbers are copied into the record, which lets dirinfo_init and dirinfo_filter serve
  // all three dialogs without knowing which one runs. Null when memory runs out.
  DIRINFO *record = static_cast<DIRINFO *>(mem_calloc(sizeof(DIRINFO)));
  if (!record) return nullptr;
  str_lcopy(record->name, sizeof record->name, name);
  record->name_object = fields.name;
  record->volume_object = fields.volume;
  record->folders_object = fields.folders;
  record->files_object = fields.files;
  record->size_object = fields.size;
  record->free_object = fields.free;
  record->date_object = fields.date;
  record->time_object = fields.time;
  record->ok_object = fields.ok;
  return record;
}

void take_time(DIRINFO *record, uint32_t time) {
  record->time_value = time;
  date_to_text(record->date, sizeof record->date, DATE_FMT_SEPARATORS | DATE_FMT_LONG_YEAR, time);
  time_to_text(record->time, sizeof record->time, TIME_FMT_SECONDS | TIME_FMT_SEPARATORS, time);
}

void run(const FIELDS &fields, DIRINFO *record) {
  // The record belongs to the dialog from here on: dirinfo_done frees it, so a caller must not
  // touch it after run.
  int16_t cancel = record->ok_object;
  dlg_do(dirwin_module_tree(fields.tree), dirinfo_filter, &cancel, 0, dirinfo_done, dirinfo_init, nullptr, record);
}

// A text as the field can show it: a long path keeps its end, where its name is.
void put_text(DLG_STATE *state, int object, const char *text) {
  if (object < 0) return;
  int room = obj_text_capacity(state->tree, object) - 1;
  size_t length = std::strlen(text);
  // With a room of 20 and a text of 30 characters, the copy starts at 30 - 17 = 13: three dots and
  // the last 17 characters, 20 in all. A room of 3 or less would make the subtraction zero or
  // negative, so such a field gets the whole text.
  if (room > 3 && length > static_cast<size_t>(room)) {
    char shown[PATH_MAX_LEN];
    std::snprintf(shown, sizeof shown, "...%s", text + length - static_cast<size_t>(room - 3));
    obj_set_text(state->tree, object, shown);
    return;
  }
  obj_set_text(state->tree, object, text);
}

void put_number(DLG_STATE *state, int object, uint64_t value, const char *unit = "") {
  if (object < 0) return;
  char text[32];
  // The longest 64-bit number has 20 digits, so it fits the 32 bytes together with its unit.
  std::snprintf(text, sizeof text, "%llu%s", static_cast<unsigned long long>(value), unit);
  dlg_set_text(state, object, text);
}

}  // namespace

void dirinfo_init(DLG_STATE *state) {
  const DIRINFO *record = static_cast<const DIRINFO *>(state->user);
  OBJECT *tree = state->tree;
  // The hide flag is written both ways, so whatever an earlier run left in the tree does not
  // matter.
  if (record->name_object >= 0) {
    put_text(state, record->name_object, record->name);
    if (record->name[0])
      tree[record->name_object].ob_flags &= static_cast<uint16_t>(~OF_HIDETREE);
    else
      tree[record->name_object].ob_flags |= OF_HIDETREE;
  }
  put_text(state, record->volume_object, record->volume);
  put_number(state, record->folders_object, record->folders);
  put_number(state, record->files_object, record->files);
  // A drive's space is counted in kilobytes.
  const char *unit = record->free_object >= 0 ? " KB" : "";
  // Only the drive dialog has a free object, so its presence also tells the unit of the size
  // field.
  put_number(state, record->size_object, record->size, unit);
  put_number(state, record->free_object, record->free, unit);
  put_text(state, record->date_object, record->date);
  put_text(state, record->time_object, record->time);
}

int16_t dirinfo_filter(DLG_STATE *state, int object) {
  const DIRINFO *record = static_cast<const DIRINFO *>(state->user);
  // Bit 15 is masked off before comparing, so 0x8005 still matches an OK object of 5. OK and "no
  // exit" give 0, every other object -2.
  return object == DLG_EXIT_NONE || (object & 0x7FFF) == record->ok_object ? 0 : -2;
}

void dirinfo_done(void *record, int) { mem_free(record); }

// A missing tree or a null path gives 0 silently; only a path that cannot be read raises the
// alert. The record is made after the reading, so the failing paths have nothing to free.
int dirinfo_file(const char *path) {
  DOS_XATTR attr;
  if (!dirwin_module_tree(file_fields.tree) || !path) return 0;
  if (dos_stat(path, &attr) != 0) {
    alert_cant_open(path);
    return 0;
  }
  DIRINFO *record = record_new(path, file_fields);
  if (!record) return 0;
  record->size = attr.full_size;
  take_time(record, attr.mtime);
  run(file_fields, record);
  return 1;
}

int dirinfo_folder(const char *path) {
  DOS_XATTR attr;
  if (!dirwin_module_tree(folder_fields.tree) || !path) return 0;
  DIR_TREE_COUNT count;
  mouse_shape(3);
  // Both results are filled only when both calls succeed, so neither attr nor count may be used
  // before read is checked.
  bool read = dos_stat(path, &attr) == 0 && dir_count_tree(path, &count);
  mouse_shape(-3);
  if (!read) {
    alert_cant_open(path);
    return 0;
  }
  DIRINFO *record = record_new(path, folder_fields);
  if (!record) return 0;
  record->folders = count.folders;
  record->files = count.files;
  record->size = count.bytes;
  take_time(record, attr.mtime);
  run(folder_fields, record);
  return 1;
}

int dirinfo_disk(const char *path) {
  if (!dirwin_module_tree(disk_fields.tree) || !path) return 0;
  DISK_INFO disk;
  // Zeroed because the result of dir_count_tree is ignored below: the dialog still runs on the
  // space figures when the tree cannot be counted.
  DIR_TREE_COUNT count = {};
  mouse_shape(3);
  bool read = dos_disk_info(path, &disk) != 0;
  if (read) dir_count_tree(path, &count);
  mouse_shape(-3);
  if (!read) {
    alert_cant_open(path);
    return 0;
  }
  // The drive is the folder of its icon.
  DIRINFO *record = record_new(path, disk_fields);
  if (!record) return 0;
  str_lcopy(record->volume, sizeof record->volume, disk.label);
  record->folders = count.folders;
  record->files = count.files;
  // A drive reporting more free than total space would give a negative difference, which the
  // unsigned field would show as a huge number; it shows 0 instead.
  record->size = disk.total_kb >= disk.free_kb ? disk.total_kb - disk.free_kb : 0;
  record->free = disk.free_kb;
  run(disk_fields, record);
  return 1;
}
