// The output of the module builder: the module's tables as C++ (the objects of all trees in one
// array, their records, writable text buffers of their full length, the bitmaps, the tree,
// string and image tables) and a header with the module record, its accessors and a constant
// for every name of the source.
#pragma once
#include <string>

#include "tools/rscmod/rscmod_source.h"

// Writes both files (through temporary files, so that a failed run leaves no half-written
// table behind); `include` is how the tables include the header. False after a report.
bool mod_emit(const MOD_SOURCE &source, const std::string &include, const std::string &cpp_path,
              const std::string &header_path, MOD_REPORT *report);
