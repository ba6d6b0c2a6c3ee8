// Fuzz target for the VNF name-file reader: any bytes as the name file of a small document
// built here (trees, strings, images, a mouse cursor), read with a host that answers every
// question with "go on"; a file that reads is written again, and that file must read too.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/tree.h"
#include "resource/vnf.h"
#include "resource/vnf_write.h"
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

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    const char *tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/vnf_fuzz_" + std::to_string(getpid());
    scratch = base + ".vnf";
    rewritten = base + "_again.vnf";
    host_set_hooks(&hooks);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!write_file(scratch, data, size)) return 0;
    RSC_DOC *doc = make_doc();
    if (!doc) return 0;
    int found = 0;
    if (vnf_read(doc, scratch.c_str(), &found) && vnf_write(doc, 2, rewritten.c_str())) {
        RSC_DOC *again = make_doc();
        found = 0;
        if (again && !vnf_read(again, rewritten.c_str(), &found)) std::abort();
        doc_free(again, 1);
    }
    if (!found) std::abort();  // the file was there: the search must end with it
    doc_free(doc, 1);
    std::remove(scratch.c_str());
    std::remove(rewritten.c_str());
    return 0;
}
