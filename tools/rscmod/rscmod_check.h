// Checks of a module source after reading: links between its trees by name, and the uses list
// in which the program's code names the trees, objects, strings and images it relies on.
#pragma once
#include <string>

#include "tools/rscmod/rscmod_source.h"

// Writes every link's name where the run-time fix-up looks for it (te_pvalid of a popup,
// te_ptext of a list); reports links to missing trees, to trees of the wrong root and links on
// objects that cannot link. False when one was reported.
bool mod_link_trees(MOD_SOURCE *source, MOD_REPORT *report);

// Checks the uses list at `path` against the source. Lines:
//   tree NAME NUMBER
//   object TREE NAME NUMBER [TYPE] [ext N]
//   string NAME NUMBER        alert NAME NUMBER        image NAME NUMBER
// False when a line names what the source lacks, or with another number, type or kind.
bool mod_check_uses(const MOD_SOURCE &source, const std::string &path, MOD_REPORT *report);
