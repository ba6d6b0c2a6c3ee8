// Fuzz target for the VNF name-file reader: any bytes as the name file of a small document
// built here (trees, strings, images, a mouse cursor), read with a host that answers every
// question with "go on"; a file that reads is written again, and that file must read too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/names_doc.h"
#include "fuzz/scratch_file.h"
#include "resource/vnf.h"
#include "resource/vnf_write.h"

using names_doc::make_doc;

namespace {

const HOST_HOOKS hooks = names_doc::go_on_hooks();
std::string scratch;
std::string rewritten;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  std::string base = scratch_base("vnf_fuzz");
  scratch = base + ".vnf";
  rewritten = base + "_again.vnf";
  host_set_hooks(&hooks);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!scratch_write(scratch, data, size)) return 0;
  RSC_DOC *doc = make_doc();
  if (!doc) return 0;
  int found = 0;
  names_doc::bad_file_reports = 0;
  if (vnf_read(doc, scratch.c_str(), &found) && vnf_write(doc, 2, rewritten.c_str())) {
    RSC_DOC *again = make_doc();
    found = 0;
    if (again && !vnf_read(again, rewritten.c_str(), &found)) std::abort();
    doc_free(again, 1);
  }
  // The file was there: either it was taken as one of the format, which ends the search,
  // or it was reported as not of the format.
  if (!found && names_doc::bad_file_reports == 0) std::abort();
  doc_free(doc, 1);
  std::remove(scratch.c_str());
  std::remove(rewritten.c_str());
  return 0;
}
