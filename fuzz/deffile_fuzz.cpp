// Fuzz target for the readers of the RSM, HRD, DFN, RSD and DEF definition files: the first
// byte chooses the format, the rest is the file, read as the definition file of a small
// document built here with a host that answers every question with "go on"; a file that reads
// is written again in its format, and that file must read too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/names_doc.h"
#include "fuzz/scratch_file.h"
#include "resource/deffile_dfn.h"
#include "resource/deffile_hrd.h"
#include "resource/deffile_rsd.h"
#include "resource/outfile.h"
#include "resource/rsm.h"
#include "resource/rsm_write.h"

using names_doc::make_doc;

namespace {

const HOST_HOOKS hooks = names_doc::go_on_hooks();
std::string scratch;
std::string rewritten;

enum { FORMAT_RSM, FORMAT_HRD, FORMAT_DFN, FORMAT_RSD, FORMAT_COUNT };

int read_as(int format, RSC_DOC *doc, const char *path, int *found) {
  switch (format) {
    case FORMAT_RSM: return rsm_read(doc, path, found);
    case FORMAT_HRD: return hrd_read(doc, path, found);
    case FORMAT_DFN: return dfn_read(doc, path, found);
    default: return rsd_read(doc, path, found);
  }
}

int write_as(int format, RSC_DOC *doc, const char *path) {
  if (!io_open(path, "wb")) return 0;
  switch (format) {
    case FORMAT_RSM: return rsm_write_names(doc, 3, 2, 2);
    case FORMAT_HRD: return hrd_write_names(doc, 2);
    case FORMAT_DFN: return dfn_write_names(doc, 2);
    default: return def_write_names(doc, 2, 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  std::string base = scratch_base("deffile_fuzz");
  scratch = base + ".def";
  rewritten = base + "_again.def";
  host_set_hooks(&hooks);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  int format = data[0] % FORMAT_COUNT;
  if (!scratch_write(scratch, data + 1, size - 1)) return 0;
  RSC_DOC *doc = make_doc();
  if (!doc) return 0;
  int found = 0;
  names_doc::bad_file_reports = 0;
  if (read_as(format, doc, scratch.c_str(), &found) && write_as(format, doc, rewritten.c_str())) {
    RSC_DOC *again = make_doc();
    found = 0;
    if (again && !read_as(format, again, rewritten.c_str(), &found)) std::abort();
    doc_free(again, 1);
  }
  // The file was there: either it was taken as one of the format, which ends the search,
  // or it was reported as not of the format.
  if (!found && names_doc::bad_file_reports == 0) std::abort();
  if (io_file()) std::abort();  // every reader closes its file
  doc_free(doc, 1);
  std::remove(scratch.c_str());
  std::remove(rewritten.c_str());
  return 0;
}
