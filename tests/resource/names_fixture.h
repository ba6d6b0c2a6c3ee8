// Fixtures of the name-file and definition-file tests: small documents built in code (trees,
// strings, images, a mouse cursor), byte builders and file helpers.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "common/recording_host.h"
#include "common/temp_dir.h"
#include "resource/doc.h"
#include "resource/tree.h"
#include "support/mem.h"
#include "support/str.h"

namespace names_fixture {

// A fresh path in a folder of this test program (removed when the program ends), ending in
// `name`.
inline std::string temp_path(const std::string &name) {
  static TempDir folder("varn-names-");
  static int serial = 0;
  return (folder.made() ? folder.path() : std::string("/tmp")) + "/" + std::to_string(++serial) + "-" + name;
}

inline bool write_file(const std::string &path, const std::vector<uint8_t> &bytes) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

inline bool write_text(const std::string &path, const std::string &text) {
  return write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

inline std::vector<uint8_t> read_file(const std::string &path) {
  std::vector<uint8_t> bytes;
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

inline std::string read_text(const std::string &path) {
  std::vector<uint8_t> b = read_file(path);
  return std::string(b.begin(), b.end());
}

// A tree whose root has `children` children; the first child has one child of its own, so
// the objects number root 0, child 1, grandchild 2, then the other children.
inline OBJ_NODE *make_tree(int children) {
  OBJ_NODE *root = obj_new();
  root->type = G_BOX;
  for (int i = 0; i < children; i++) {
    OBJ_NODE *child = obj_new();
    child->type = i == 0 ? G_IBOX : G_BUTTON;
    if (child->type == G_BUTTON) child->spec.free_string = str_dup("OK");
    obj_add_child(root, child);
    if (i == 0) {
      OBJ_NODE *grandchild = obj_new();
      grandchild->type = G_BOX;
      obj_add_child(child, grandchild);
    }
  }
  tree_renumber(root, 0);
  return root;
}

inline BITBLK *make_image(bool cursor) {
  BITBLK *bb = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
  bb->bi_wb = 2;
  bb->bi_hl = cursor ? 37 : 4;
  bb->bi_color = 1;
  int bytes = bb->bi_wb * bb->bi_hl;
  bb->bi_pdata = static_cast<uint8_t *>(mem_calloc(bytes));
  if (cursor) {
    // An MFORM: hot spot 1,2, one plane, colours 0 and 1.
    const int16_t head[5] = {1, 2, 1, 0, 1};
    for (int i = 0; i < 5; i++) {
      bb->bi_pdata[2 * i] = static_cast<uint8_t>(head[i] >> 8);
      bb->bi_pdata[2 * i + 1] = static_cast<uint8_t>(head[i]);
    }
  } else {
    for (int i = 0; i < bytes; i++) bb->bi_pdata[i] = static_cast<uint8_t>(0xA0 + i);
  }
  return bb;
}

inline COMMENT_LIST *comment(std::initializer_list<const char *> lines) {
  std::string block;
  for (const char *l : lines) {
    block += l;
    block += '\0';
  }
  block += '\0';
  char *c = static_cast<char *>(mem_alloc(static_cast<int32_t>(block.size())));
  std::memcpy(c, block.data(), block.size());
  return c;
}

// The lines of a comment list.
inline std::vector<std::string> lines(const COMMENT_LIST *c) {
  std::vector<std::string> out;
  for (const char *p = c; p && *p; p += std::strlen(p) + 1) out.push_back(p);
  return out;
}

// The sample document: a dialog of 5 objects, a menu-kind tree of 3, an alert, a free
// string, a free image and a mouse cursor, all with the names the RSC reader gives them.
inline RSC_DOC *sample_doc(const char *path = "sample.rsc") {
  RSC_DOC *doc = doc_new(path, "sample");
  doc_add_entry(doc, ENTRY_DIALOG, "TREE001", make_tree(3), 1, 0);
  doc_add_entry(doc, ENTRY_TREE, "TREE002", make_tree(1), 1, 0);
  doc_add_entry(doc, ENTRY_ALERT, "STR001", str_dup("[1][Alert][OK]"), 1, 0);
  doc_add_entry(doc, ENTRY_STRING, "STR002", str_dup("Hello"), 1, 0);
  doc_add_entry(doc, ENTRY_IMAGE, "IMAGE001", make_image(false), 1, 0);
  doc_add_entry(doc, ENTRY_MOUSE, "MOUSE002", make_image(true), 1, 0);
  doc_number_entries(doc);
  doc_set_modified(doc, 0);
  doc_set_names_modified(doc, 0);
  return doc;
}

// A fixture of a quiet recording host and the sample document, freed after each test.
class SampleDocTest : public ::testing::Test {
 protected:
  RecordingHost host;
  RSC_DOC *doc = nullptr;
  void SetUp() override {
    host.log_notifications = false;
    doc = sample_doc();
  }
  void TearDown() override { doc_free(doc, 1); }
};

// The entry of the sample document at ring position n.
inline RSC_ENTRY *entry_at(RSC_DOC *doc, int n) {
  RSC_ENTRY *e = doc->ring.next;
  while (n-- > 0 && e != &doc->ring) e = e->next;
  return e == &doc->ring ? nullptr : e;
}

inline int entry_count(RSC_DOC *doc) {
  int n = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) n++;
  return n;
}

inline OBJ_NODE *object(RSC_DOC *doc, int entry, int index) {
  RSC_ENTRY *e = entry_at(doc, entry);
  return e && e->data.tree ? obj_find_by_index(e->data.tree, index) : nullptr;
}

// Names the sample's entries and objects.
inline void name_sample(RSC_DOC *doc) {
  const char *names[] = {"MAINDIAL", "POPUP", "ALQUIT", "HELLO", "LOGO", "HAND"};
  for (int i = 0; i < 6; i++) str_lcopy(entry_at(doc, i)->name, ENTRY_NAME_SIZE, names[i]);
  str_lcopy(object(doc, 0, 1)->name, OBJ_NAME_SIZE, "BOXA");
  str_lcopy(object(doc, 0, 2)->name, OBJ_NAME_SIZE, "INNER");
  str_lcopy(object(doc, 0, 4)->name, OBJ_NAME_SIZE, "OKBUTTON");
  str_lcopy(object(doc, 1, 1)->name, OBJ_NAME_SIZE, "FIRST");
}

// The reports among the host calls: messages, questions and file-error alerts.
inline std::vector<std::string> reports(const RecordingHost &host) {
  std::vector<std::string> out;
  for (const std::string &call : host.calls())
    if (call.rfind("host_msg_", 0) == 0 || call.rfind("host_note_", 0) == 0 || call.rfind("host_alert_", 0) == 0 ||
        call.rfind("host_ask_", 0) == 0)
      out.push_back(call);
  return out;
}

inline std::string joined(const std::vector<std::string> &v) {
  std::string all;
  for (const std::string &s : v) all += s + "\n";
  return all;
}

// Big-endian byte builder with the name file's running checksum.
struct Bytes {
  std::vector<uint8_t> b;
  uint16_t sum = 0;
  void word(uint16_t w, bool summed = true) {
    if (summed) sum = static_cast<uint16_t>(((sum << 1) | (sum >> 15)) + w);
    b.push_back(static_cast<uint8_t>(w >> 8));
    b.push_back(static_cast<uint8_t>(w));
  }
  void lng(uint32_t v) {
    word(static_cast<uint16_t>(v >> 16));
    word(static_cast<uint16_t>(v));
  }
  void byte(uint8_t v) { b.push_back(v); }
  void text(const std::string &s, size_t size, bool summed = true) {
    std::string t = s;
    t.resize(size, '\0');
    for (size_t i = 0; i < size; i += 2) {
      uint16_t hi = static_cast<uint8_t>(t[i]);
      uint16_t lo = i + 1 < size ? static_cast<uint8_t>(t[i + 1]) : 0;
      if (summed) sum = static_cast<uint16_t>(((sum << 1) | (sum >> 15)) + ((hi << 8) | lo));
    }
    b.insert(b.end(), t.begin(), t.end());
  }
  void name(const std::string &s) {
    byte(static_cast<uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  }
  void comment(std::initializer_list<std::string> ls) {
    for (const std::string &l : ls) name(l);
    byte(0);
  }
  size_t size() const { return b.size(); }
};

}  // namespace names_fixture
