// Helpers of the Windows resource script tests: documents built in code object by object, a
// scratch folder the script and its files are written to, and the resource compiler run
// through common/run_tool.h.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/run_tool.h"
#include "common/temp_dir.h"
#include "output/rc.h"
#include "resource/doc.h"
#include "resource/tree.h"
#include "support/gem_types.h"
#include "support/mem.h"
#include "support/str.h"

namespace rctest {

typedef std::vector<uint8_t> BYTES;

// The resource compiler with the preprocessor it calls by default, or "" when either is missing.
inline std::string windres_tool() {
  std::string windres = find_tool("x86_64-w64-mingw32-windres");
  if (windres.empty() || find_tool("x86_64-w64-mingw32-gcc").empty()) return "";
  return windres;
}

inline bool read_file(const std::string &path, BYTES &bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

inline std::string read_text(const std::string &path) {
  BYTES bytes;
  if (!read_file(path, bytes)) return "";
  return std::string(bytes.begin(), bytes.end());
}

// A scratch folder, removed with everything in it at the end of the test.
struct SCRATCH {
  TempDir folder{"varn-rc-"};
  std::string dir = folder.path();
  std::string path(const std::string &name) const { return folder.at(name); }
  bool exists(const std::string &name) const { return std::filesystem::exists(path(name)); }
};

// --- Objects built in code ---------------------------------------------------------------------

inline OBJ_NODE *node(int type, int x = 0, int y = 0, int w = 0, int h = 0, intptr_t spec = 0) {
  OBJ_NODE *n = obj_new();
  n->type = static_cast<uint8_t>(type);
  n->ob_x = static_cast<int16_t>(x);
  n->ob_y = static_cast<int16_t>(y);
  n->ob_width = static_cast<int16_t>(w);
  n->ob_height = static_cast<int16_t>(h);
  n->spec.index = spec;
  return n;
}

// G_BUTTON, G_STRING, G_TITLE, G_SHORTCUT.
inline OBJ_NODE *string_node(int type, const char *text, int x = 0, int y = 0, int w = 0, int h = 0) {
  OBJ_NODE *n = node(type, x, y, w, h);
  n->spec.free_string = str_dup(text);
  return n;
}

// G_TEXT, G_BOXTEXT, G_FTEXT, G_FBOXTEXT.
inline OBJ_NODE *text_node(int type, const char *text, const char *tmplt = "", int x = 0, int y = 0, int w = 0,
                           int h = 0, int just = 0) {
  OBJ_NODE *n = node(type, x, y, w, h);
  TEDINFO *ted = static_cast<TEDINFO *>(mem_calloc(sizeof(TEDINFO)));
  ted->te_ptext = str_dup(text);
  ted->te_ptmplt = str_dup(tmplt);
  ted->te_pvalid = str_dup("");
  ted->te_just = static_cast<int16_t>(just);
  ted->te_txtlen = static_cast<int16_t>(std::strlen(text) + 1);
  ted->te_tmplen = static_cast<int16_t>(std::strlen(tmplt) + 1);
  n->spec.tedinfo = ted;
  return n;
}

inline uint8_t *copy_bytes(const BYTES &data, size_t size) {
  uint8_t *block = static_cast<uint8_t *>(mem_calloc(static_cast<int32_t>(size ? size : 1)));
  std::memcpy(block, data.data(), std::min(size, data.size()));
  return block;
}

inline BITBLK *bitblk(int wb, int hl, const BYTES &data) {
  BITBLK *b = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
  b->bi_wb = static_cast<int16_t>(wb);
  b->bi_hl = static_cast<int16_t>(hl);
  b->bi_color = 1;
  b->bi_pdata = copy_bytes(data, static_cast<size_t>((wb + 1) / 2 * 2) * hl);
  return b;
}

inline OBJ_NODE *image_node(int wb, int hl, const BYTES &data, int x = 0, int y = 0) {
  OBJ_NODE *n = node(G_IMAGE, x, y, 8 * wb, hl);
  n->spec.bitblk = bitblk(wb, hl, data);
  return n;
}

inline OBJ_NODE *icon_node(int w, int h, const BYTES &data, const char *text, int x = 0, int y = 0) {
  OBJ_NODE *n = node(G_ICON, x, y, w, h + 8);
  ICONBLK *ib = static_cast<ICONBLK *>(mem_calloc(sizeof(ICONBLK)));
  const size_t plane = static_cast<size_t>((w + 15) / 16 * 2) * h;
  ib->ib_pdata = copy_bytes(data, plane);
  ib->ib_pmask = copy_bytes(BYTES(plane, 0xFF), plane);
  ib->ib_ptext = str_dup(text);
  ib->ib_wicon = static_cast<int16_t>(w);
  ib->ib_hicon = static_cast<int16_t>(h);
  n->spec.iconblk = ib;
  return n;
}

inline OBJ_NODE *add(OBJ_NODE *parent, OBJ_NODE *child) {
  obj_add_child(parent, child);
  return child;
}

inline OBJ_NODE *named(OBJ_NODE *n, const char *name) {
  str_lcopy(n->name, sizeof n->name, name);
  return n;
}

// A document in a scratch folder; written as demo.rc and demo.rh beside "demo.rsc".
struct RC_DOC_FIXTURE {
  SCRATCH scratch;
  RSC_DOC *doc;
  std::string rc, rh;

  explicit RC_DOC_FIXTURE(const char *title = "demo.rsc") {
    doc = doc_new(scratch.path(title).c_str(), title);
    doc->ext_dialect = 1;
  }
  ~RC_DOC_FIXTURE() { doc_free(doc, 1); }
  RC_DOC_FIXTURE(const RC_DOC_FIXTURE &) = delete;
  RC_DOC_FIXTURE &operator=(const RC_DOC_FIXTURE &) = delete;

  RSC_ENTRY *tree(int kind, const char *name, OBJ_NODE *root) { return doc_add_entry(doc, kind, name, root, 1, 0); }
  RSC_ENTRY *text_entry(int kind, const char *name, const char *text) {
    return doc_add_entry(doc, kind, name, str_dup(text), 1, 0);
  }
  RSC_ENTRY *image(int kind, const char *name, int wb, int hl, const BYTES &data) {
    return doc_add_entry(doc, kind, name, bitblk(wb, hl, data), 1, 0);
  }
  // Writes the script; false when the generator failed. rc and rh get the files' texts.
  bool write(const char *rc_name = "demo.rc", const char *rh_name = "demo.rh") {
    int ok = rc_write(doc, nullptr, scratch.path(rc_name).c_str(), scratch.path(rh_name).c_str(), nullptr);
    rc = read_text(scratch.path(rc_name));
    rh = read_text(scratch.path(rh_name));
    return ok != 0;
  }
};

// The menu tree of GEM: titles in the bar, their drop-down boxes in the screen box.
struct MENU_BUILDER {
  OBJ_NODE *root = node(G_IBOX, 0, 0, 640, 400);
  OBJ_NODE *bar = add(root, node(G_BOX, 0, 0, 640, 19));
  OBJ_NODE *active = add(bar, node(G_IBOX, 2, 0, 600, 19));
  OBJ_NODE *screen = add(root, node(G_IBOX, 0, 19, 640, 381));
  OBJ_NODE *title(const char *text) {
    add(active, string_node(G_TITLE, text));
    return add(screen, node(G_BOX, 0, 0, 160, 128, 0x00FF1100));
  }
  static OBJ_NODE *entry(OBJ_NODE *box, const char *text, const char *name = "", uint16_t state = 0) {
    OBJ_NODE *e = add(box, named(string_node(G_STRING, text), name));
    e->ob_state = state;
    return e;
  }
};

// A dialog root of the given size (a G_BOX), for trees built in tests.
inline OBJ_NODE *dialog_root(int w = 320, int h = 200) { return node(G_BOX, 0, 0, w, h, 0x00021100); }

// The lines of text that contain `part`.
inline std::vector<std::string> lines_with(const std::string &text, const std::string &part) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.find(part) != std::string::npos) out.push_back(line);
    start = end + 1;
  }
  return out;
}

// Compiles the script in its folder with the resource compiler; the compiler's messages go to
// *messages. true when it succeeded.
inline bool windres_compiles(const std::string &windres, const std::string &dir, const std::string &rc_name,
                             std::string *messages) {
  const std::string err = dir + "/windres.err";
  int status = run_tool(windres, {"-i", rc_name, "-o", "out.res", "-O", "res"},
                        {.dir = dir, .output = dir + "/windres.out", .errors = err});
  if (messages) *messages = read_text(err);
  return status == 0;
}

}  // namespace rctest
