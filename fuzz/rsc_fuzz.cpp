// Fuzz target for the RSC reader: any bytes as an RSC file, loaded with a host that answers
// every question with "go on" so that the deepest paths are reached; a file that loads is built
// into an image again, and that image must load too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/scratch_file.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"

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
            rsc_image_free(img);
            RSC_DOC *again = doc_new(scratch.c_str(), "again");
            if (written && again && !rsc_load(again, scratch.c_str(), 0)) std::abort();
            doc_free(again, 1);
        }
    }
    doc_free(doc, 1);
    std::remove(scratch.c_str());
    return 0;
}
