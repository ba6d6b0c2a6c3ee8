// Name-file dump: lists one VNF name file field by field on standard output, with its
// complaints on standard error, for checking files and finding out why one does not load.
#pragma once

// The program name the dumper's lines use.
extern const char DUMP_PROGRAM_NAME[];

// Lists the file at path: 1 when it was listed whole and its stream shows no error, 0 when
// it was opened but could not be listed (the reason is on standard error), -1 when it could
// not be opened at all.
int dump_file(const char *path);
