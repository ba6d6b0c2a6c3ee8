// Fuzz target for the RSC reader: any bytes as an RSC file, loaded with a host that answers
// every question with "go on" so that the deepest paths are reached; a file that loads is built
// into an image again, and that image must load too whenever its header is read back in the
// form and byte order it was written in. A Motorola-order image can also pass the checks of
// the Intel 36-byte header, which the reader tries first; such an image is read in the wrong
// order and may fairly fail, so it is only loaded, not required to load.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/scratch_file.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"
#include "resource/rsc_read_header.h"

namespace {

int go_on() { return 1; }
int go_on_path(const char *, int) { return 1; }
int go_on_tree(int, int, uint16_t, const char *) { return 1; }

HOST_HOOKS make_hooks() {
  HOST_HOOKS h{};
  h.ask_swapped = go_on_path;
  h.ask_unknown_data = go_on;
  h.ask_name_rules = go_on;
  h.ask_rsm_multilayer = go_on;
  h.ask_tree_problem = go_on_tree;
  h.ask_cicon_problem = go_on;
  h.ask_over_64k = go_on;
  return h;
}

// 1 when the reader's header detection takes the written image in the order and header form
// it was written in.
bool reads_back_as_written(const RSC_IMAGE *img) {
  RSC_HEADER_FORM form;
  const unsigned char *file = img->block + img->start;
  uint64_t head = img->length < RSHDR32_SIZE ? img->length : uint64_t{RSHDR32_SIZE};
  if (!rsc_header_detect(file, head, img->length, &form)) return false;
  return form.order == img->order && form.size == (img->long_form ? RSHDR32_SIZE : RSHDR_SIZE);
}

const HOST_HOOKS hooks = make_hooks();
std::string scratch;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  scratch = scratch_base("rsc_fuzz") + ".rsc";
  host_set_hooks(&hooks);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!scratch_write(scratch, data, size)) return 0;
  RSC_DOC *doc = doc_new(scratch.c_str(), "fuzz");
  if (!doc) return 0;
  if (rsc_load(doc, scratch.c_str(), 0)) {
    RSC_IMAGE *img = rsc_image_make(doc);
    if (img) {
      bool written = scratch_write(scratch, img->block + img->start, img->length);
      bool unambiguous = reads_back_as_written(img);
      rsc_image_free(img);
      RSC_DOC *again = doc_new(scratch.c_str(), "again");
      if (written && again && !rsc_load(again, scratch.c_str(), 0) && unambiguous) std::abort();
      doc_free(again, 1);
    }
  }
  doc_free(doc, 1);
  std::remove(scratch.c_str());
  return 0;
}
