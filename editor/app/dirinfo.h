// File, Folder and Disk Information: what a file, a folder tree or a drive holds, in the dialogs
// of the directory window's module. Sizes and counts are 64-bit: files and folders beyond 4 GB
// are common. A path that cannot be read gets the can't-open alert and no dialog.
#pragma once

#include <cstdint>

#include "support/path.h"

struct DLG_STATE;

// The data of one dialog, made by the dialog's function and freed by its close step. An object
// number of -1 is a field the dialog does not have.
struct DIRINFO {
  uint64_t folders;
  uint64_t files;
  uint64_t size;  // bytes of a file or a folder tree, kilobytes used of a drive
  uint64_t free;  // kilobytes free of a drive
  char date[16];
  char time[16];
  char name[PATH_MAX_LEN];
  char volume[PATH_MAX_LEN];
  uint32_t time_value;
  int16_t name_object, volume_object, folders_object, files_object, size_object, free_object, date_object, time_object,
      ok_object;
};

// Each runs its dialog on a path (either separator); 1 when it ran.
int dirinfo_file(const char *path);
int dirinfo_folder(const char *path);
int dirinfo_disk(const char *path);

// The steps of the dialogs, for the dialog manager and for tests.
void dirinfo_init(DLG_STATE *state);
int16_t dirinfo_filter(DLG_STATE *state, int object);
void dirinfo_done(void *record, int exit_object);
