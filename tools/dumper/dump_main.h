// The dumper's command line: every argument is a name file to list, in order.
#pragma once

// Lists every file named in argv; the exit status (0 all listed, 1 a file failed or "-?",
// 2 an unknown option or no file at all).
int dump_main(int argc, char **argv);
