// Output-file layer: the one current file of the resource library's readers and writers, with
// the reports of failed opens and closes, and safe writing of a file through a temporary file
// (extension "$$$") moved into place by one atomic rename, with an optional backup.
#pragma once
#include <cstddef>
#include <cstdio>

// Opens path with the C runtime mode as the current file and makes path the current path
// (a write error at closing is then reported). A file still current is closed first, with its
// report. 1, or 0 after reporting "can't create" through the host.
int io_open(const char *path, const char *mode);
// The same without any message and without setting the current path; a close failure then
// counts as a read error (reported only when a reader set the current path).
int io_open_quiet(const char *path, const char *mode);
// Closes the current file and returns the final result: ok, turned into 0 by a stream error
// (then reported as a write or read error of the current path). The standard output is
// flushed, never closed. The current file and path are cleared.
int io_close(int ok);
// Makes the standard output the current file (as after io_open, without a path); io_close
// flushes it and leaves it open.
int io_open_stdout(void);
// The current file (null when none).
FILE *io_file(void);
// Makes path (copied; null clears it) the name reported by the next failing close.
void io_set_path(const char *path);
// The current path, or null.
const char *io_path(void);

// The temporary-file switch of the program settings (default on); returns the previous value.
// Both settings give the same safe write (see out_begin_safe).
int out_set_temp_switch(int on);

// Begins the safe write of path: the new content goes to path with its extension replaced by
// "$$$" in the same folder, or with ".$$$" appended when that extension is "$$$" already, so
// that the temporary file is never the target (the current file is the writer's stream; path
// is the current path). For a small target that exists the content is made in memory; for
// others it is written to the temporary file as it comes. The temporary file is made at once,
// so that a folder that takes no file is reported before anything is written. ext is the
// extension of the backup name; backup non-zero keeps the old file under that name. 1, or 0
// after a report through the host. With either setting of the temporary-file switch the old
// file is only replaced once the new one is complete.
int out_begin_safe(const char *path, const char *ext, int backup);
// The same, without a backup, for a file made from the document alone (include files,
// sources, XML): its new content still replaces the old file in one rename only when complete,
// but is not forced to the disk first. Waiting for the disk cost a millisecond a file; after a
// power loss such a file is at worst made again by the next save, while the RSC, name and
// definition files, which hold the user's work, are always forced to the disk.
int out_begin_safe_generated(const char *path);
// Gives the whole content of the safe write in progress as one block, which the caller keeps
// unchanged until out_end_safe: it is compared and written from there instead of going
// through the stream (after other output it is appended to the stream). 1, or 0 when no safe
// write is in progress or the stream failed.
int out_put_block(const void *data, size_t length);
// Ends the safe write: closes the current file and, when everything was made, compares the new
// content with the file at path. The same bytes leave that file untouched (its time and inode
// stay; a backup wanted is made of it as a replacement would have made it). Other bytes end up
// in the temporary file, forced to the disk unless the write was begun for a generated file,
// the backup is made (the old file under its backup name, never replacing one), and the new
// file moves over path in one rename, keeping the old file's permission bits. On any failure
// the old file stays under path, the failure is reported through the host, and the result is
// 0. A writer that gives up closes with io_close(0) instead, which removes the temporary file.
int out_end_safe(void);
