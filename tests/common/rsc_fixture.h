// Test fixtures of RSC files: describes a small resource in plain records and writes it byte by
// byte in either byte order and any header form, laid out section by section the way the
// library's image builder lays its files out (so a fixture can be compared with a rewrite).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum { FX_INTEL = 0, FX_MOTOROLA = 1 };

// A TEDINFO; a length of -1 means the text's length plus 1.
struct FxTed {
  std::string text, tmplt, valid;
  int16_t font = 3, fontid = 0, just = 0, color = 0x1180, fontsize = 0, thickness = 0;
  int16_t txtlen = -1, tmplen = -1;
};

// A bit image; data in screen order (the first byte holds the leftmost eight pixels), zeros
// where it is shorter than its size.
struct FxImage {
  int16_t wb = 2, hl = 1, x = 0, y = 0, color = 1;
  std::vector<uint8_t> data;
};

struct FxIcon {
  std::vector<uint8_t> data, mask;  // one plane each, screen order
  std::string text;
  int16_t chr = 0x1000, xchar = 0, ychar = 0, xicon = 0, yicon = 0, wicon = 16, hicon = 1;
  int16_t xtext = 0, ytext = 0, wtext = 0, htext = 0;
};

struct FxCiconRes {
  int16_t planes = 4;
  bool selected = false;
  std::vector<uint8_t> col_data, col_mask, sel_data, sel_mask;
};

struct FxCicon {
  FxIcon mono;
  std::vector<FxCiconRes> res;
};

// One OBJECT. Position and size are stored as they are (GEM character units: characters in
// the low byte, pixels in the high byte). The spec comes from the member that fits the type:
// `ted` for the text types, `image`, `icon`, `cicon`, `text` for the button-like types,
// `value` for the others (and ub_parm of G_USERDEF). With `raw_spec` the object stores `value`
// as its ob_spec whatever its type, and nothing else is written for it.
struct FxObject {
  int16_t next = -1, head = -1, tail = -1;
  uint8_t ext = 0, type = 20;
  uint16_t flags = 0, state = 0;
  uint16_t x = 0, y = 0, w = 0, h = 0;
  uint32_t value = 0;
  bool raw_spec = false;
  std::string text;
  FxTed ted;
  FxImage image;
  FxIcon icon;
  FxCicon cicon;
};

struct FxTree {
  std::vector<FxObject> objects;  // depth-first order; LASTOB is set on the last one
};

// Links the objects of `tree` from the parent of each (-1 for the root), in depth-first order.
void fx_link(FxTree &tree, const std::vector<int> &parents);

struct RscFixture {
  int order = FX_MOTOROLA;
  int header = 36;          // 36, 56 or 72 (56 is written in Intel order only)
  bool rsm_block = false;   // the 24-byte block after the header
  uint16_t rsm_layers = 0;  // its word at offset 4
  int16_t rsm_count = 0;    // its word at offset 10
  uint16_t version = 0;     // bits besides those the fixture sets (bit 2 with colour icons,
                            // bits 0 and 1 for the 72-byte form)
  std::vector<FxTree> trees;
  std::vector<std::string> strings;               // free strings
  std::vector<FxImage> images;                    // free images
  std::vector<uint16_t> palette;                  // 1024 words (red, green, blue, index per colour) or empty
  std::vector<std::vector<uint8_t>> extra_slots;  // further kept extension slots
  bool extension = false;                         // write the extension array even without colour icons
};

// Where the fixture put things (file offsets), for tests that patch or check bytes.
struct FxLayout {
  uint32_t header_size = 0;
  uint32_t object = 0, tedinfo = 0, iconblk = 0, bitblk = 0, frstr = 0, string = 0;
  uint32_t imdata = 0, frimg = 0, trindex = 0, rssize = 0, user = 0;
  uint32_t ext_array = 0, cicon_table = 0, cicon_data = 0, slot_data = 0;
  std::vector<std::vector<uint32_t>> objects;  // per tree, per object: its record
  std::vector<std::vector<uint32_t>> specs;    // per tree, per object: the record or text of
                                               // its spec (0 for plain values)
  std::vector<uint32_t> cicons;                // each colour-icon block
  uint32_t file_size = 0;
};

std::vector<uint8_t> rsc_fixture_bytes(const RscFixture &fixture, FxLayout *layout = nullptr);
// Writes the fixture to a file (created or replaced); the path.
std::string rsc_fixture_write(const RscFixture &fixture, const std::string &path, FxLayout *layout = nullptr);
bool fx_write_file(const std::string &path, const std::vector<uint8_t> &bytes);
// A fresh path in the test's temporary folder, ending in `name`.
std::string fx_temp_path(const std::string &name);

// Field access in a byte order, for patching fixtures.
void fx_put16(std::vector<uint8_t> &bytes, size_t offset, uint16_t value, int order);
void fx_put32(std::vector<uint8_t> &bytes, size_t offset, uint32_t value, int order);
uint16_t fx_get16(const std::vector<uint8_t> &bytes, size_t offset, int order);
uint32_t fx_get32(const std::vector<uint8_t> &bytes, size_t offset, int order);

// Small makers.
FxObject fx_object(uint8_t type, uint16_t x = 0, uint16_t y = 0, uint16_t w = 0, uint16_t h = 0);
FxObject fx_string_object(uint8_t type, const std::string &text);
FxObject fx_text_object(uint8_t type, const std::string &text, const std::string &tmplt = "",
                        const std::string &valid = "");

// Two trees whose objects are stored out of depth-first order. In the first the root's
// children are rows 3, 1 and 4, and row 1 has the children 2 and 5 (depth first: rows 0, 3,
// 1, 2, 5, 4); in the second no link reaches row 1, and the root's children are rows 2 and
// 3. Every object but the roots is a string or button whose text tells its tree and row:
// "a3" is row 3 of the first tree, "b2" row 2 of the second.
RscFixture fx_out_of_order_fixture();

struct RSC_DOC;
struct OBJ_NODE;
// Every object of every tree of a document (depth first) with the text that tells it apart in
// that fixture: its text, or "root" and the tree's number (from 0) for a root.
struct FxKeyedObject {
  std::string key;
  OBJ_NODE *node;
};
std::vector<FxKeyedObject> fx_out_of_order_objects(RSC_DOC *doc);

// The number of the line "#define <name> <number>" of a C include, or -1.
int fx_defined_number(const std::string &include, const std::string &name);

// A document loaded from bytes through a temporary file; document and file go with the object.
struct FxLoaded {
  RSC_DOC *doc = nullptr;
  int ok = 0;
  std::string path;
  FxLoaded() = default;
  FxLoaded(const FxLoaded &) = delete;
  FxLoaded &operator=(const FxLoaded &) = delete;
  ~FxLoaded();
};
void fx_load(const std::vector<uint8_t> &bytes, FxLoaded &out, uint32_t flags = 0, const std::string &name = "fx.rsc");
// The RSC file the image builder makes of a document (empty when it makes none).
std::vector<uint8_t> fx_image(RSC_DOC *doc);
