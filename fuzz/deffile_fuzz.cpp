// Fuzz target for the readers of the RSM, HRD, DFN, RSD and DEF definition files: the first
// byte chooses the format, the rest is the file, read as the definition file of a small
// document built here with a host that answers every question with "go on"; a file that reads
// is written again in its format, and that file must read too.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "resource/deffile_dfn.h"
#include "resource/deffile_hrd.h"
#include "resource/deffile_rsd.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/rsm.h"
#include "resource/rsm_write.h"
#include "resource/tree.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

int go_on_index(int) { return 1; }
int go_on_object(long, const char *) { return 1; }

HOST_HOOKS make_hooks() {
    HOST_HOOKS h{};
    h.msg_tree_missing = go_on_index;
    h.msg_object_missing = go_on_object;
    return h;
}

const HOST_HOOKS hooks = make_hooks();
std::string scratch;
std::string rewritten;

bool write_file(const std::string &path, const uint8_t *data, size_t size) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// A tree of 1 + children * 3 objects: each child of the root holds two more.
OBJ_NODE *make_tree(int children) {
    OBJ_NODE *root = obj_new();
    root->type = G_BOX;
    for (int i = 0; i < children; i++) {
        OBJ_NODE *child = obj_new();
        child->type = G_IBOX;
        obj_add_child(root, child);
        for (int k = 0; k < 2; k++) {
            OBJ_NODE *leaf = obj_new();
            leaf->type = G_BOX;
            obj_add_child(child, leaf);
        }
    }
    tree_renumber(root, 0);
    return root;
}

BITBLK *make_image(bool cursor) {
    BITBLK *bb = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
    bb->bi_wb = 2;
    bb->bi_hl = cursor ? 37 : 2;
    bb->bi_pdata = static_cast<uint8_t *>(mem_calloc(bb->bi_wb * bb->bi_hl));
    if (cursor) bb->bi_pdata[5] = 1;  // one plane
    return bb;
}

RSC_DOC *make_doc() {
    RSC_DOC *doc = doc_new("fuzz.rsc", "fuzz");
    if (!doc) return nullptr;
    doc_add_entry(doc, ENTRY_DIALOG, "TREE001", make_tree(4), 1, 0);
    doc_add_entry(doc, ENTRY_MENU, "TREE002", make_tree(2), 1, 0);
    doc_add_entry(doc, ENTRY_TREE, "TREE003", make_tree(1), 1, 0);
    doc_add_entry(doc, ENTRY_ALERT, "STR001", str_dup("[1][x][OK]"), 1, 0);
    doc_add_entry(doc, ENTRY_STRING, "STR002", str_dup("text"), 1, 0);
    doc_add_entry(doc, ENTRY_IMAGE, "IMAGE001", make_image(false), 1, 0);
    doc_add_entry(doc, ENTRY_MOUSE, "MOUSE002", make_image(true), 1, 0);
    doc_number_entries(doc);
    return doc;
}

}  // namespace

namespace {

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
    const char *tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/deffile_fuzz_" + std::to_string(getpid());
    scratch = base + ".def";
    rewritten = base + "_again.def";
    host_set_hooks(&hooks);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    int format = data[0] % FORMAT_COUNT;
    if (!write_file(scratch, data + 1, size - 1)) return 0;
    RSC_DOC *doc = make_doc();
    if (!doc) return 0;
    int found = 0;
    if (read_as(format, doc, scratch.c_str(), &found) && write_as(format, doc, rewritten.c_str())) {
        RSC_DOC *again = make_doc();
        found = 0;
        if (again && !read_as(format, again, rewritten.c_str(), &found)) std::abort();
        doc_free(again, 1);
    }
    if (!found) std::abort();  // the file was there: the search must end with it
    if (io_file()) std::abort();  // every reader closes its file
    doc_free(doc, 1);
    std::remove(scratch.c_str());
    std::remove(rewritten.c_str());
    return 0;
}
