// The canonical text dump of a loaded resource document: every value a load gives, one line per
// document, entry, object and spec record, so that two documents compare as two texts (round
// trips, byte orders, and the source outputs of later stages).
#pragma once
#include <string>

struct RSC_DOC;

struct RscDumpOptions {
  // Values that come from the file's bytes rather than from its content, and that a rewrite
  // therefore changes: the dates (the file's modification time), the checksum of the bytes
  // read, the header form (it follows the size of what is written), and extension slots 0
  // and 1 (the stored file size and the offset of the colour-icon table). Left out unless set.
  bool file_values = false;
};

std::string rsc_dump(const RSC_DOC *doc, const RscDumpOptions &options = {});
// The first line where two dumps differ, with its neighbours, for failure messages.
std::string rsc_dump_diff(const std::string &a, const std::string &b);
