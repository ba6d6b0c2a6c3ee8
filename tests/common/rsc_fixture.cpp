// Test fixtures of RSC files, written byte by byte: the sections are measured first, then laid
// out in the builder's order and filled with every field in the chosen byte order.
#include "common/rsc_fixture.h"

#include "resource/doc.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"
#include "resource/tree_walk.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// The GEM object types as numbers in the file. Those with a record or a text are told apart by the
// tests below; T_BOX and types not listed have their value written straight into the spec.
enum {
  T_BOX = 20,
  T_TEXT = 21,
  T_BOXTEXT = 22,
  T_IMAGE = 23,
  T_USERDEF = 24,
  T_BUTTON = 26,
  T_STRING = 28,
  T_FTEXT = 29,
  T_FBOXTEXT = 30,
  T_ICON = 31,
  T_TITLE = 32,
  T_CICON = 33,
  T_SHORTCUT = 38
};

// raw_spec switches off the record for any type, and the object's value is then written as the
// spec. Measuring and writing both use these tests, so they reserve and fill the same space.
bool is_text(const FxObject &o) {
  return !o.raw_spec && (o.type == T_TEXT || o.type == T_BOXTEXT || o.type == T_FTEXT || o.type == T_FBOXTEXT);
}
bool is_string(const FxObject &o) {
  return !o.raw_spec && (o.type == T_BUTTON || o.type == T_STRING || o.type == T_TITLE || o.type == T_SHORTCUT);
}
bool is(const FxObject &o, int type) { return !o.raw_spec && o.type == type; }

// Rounds up to a word boundary: 5 becomes 6, 6 stays 6.
uint32_t even(uint32_t n) { return (n + 1) & ~1u; }
// Each row is rounded up to whole words: 3 bytes by 10 rows take 40 bytes. Negative sizes count as
// 0, since the cast would turn them into huge numbers; the record still gets the negative value.
uint32_t image_size(const FxImage &i) {
  return i.wb < 0 || i.hl < 0 ? 0 : even(static_cast<uint32_t>(i.wb)) * static_cast<uint32_t>(i.hl);
}
// Rows are padded to 16 pixels: a width of 33 needs 3 words or 6 bytes, so 10 rows take 60 bytes.
uint32_t plane_size(const FxIcon &i) {
  return i.wicon < 0 || i.hicon < 0 ? 0
                                    : (static_cast<uint32_t>(i.wicon) + 15) / 16 * 2 * static_cast<uint32_t>(i.hicon);
}
// -1 asks for the real length with the terminator, 4 for "abc". Any other value goes into the file
// as given, even if it does not fit the text.
int16_t field_value(const std::string &s, int16_t field) {
  return field == -1 ? static_cast<int16_t>(s.size() + 1) : field;
}
// The space reserved is the larger of the stated length and the text with its terminator: "abc"
// takes 10 bytes with a field of 10, and 4 with a field of 2. A false length therefore cannot make
// texts overlap.
uint32_t field_size(const std::string &s, int16_t field) {
  uint32_t n = static_cast<uint32_t>(s.size() + 1);
  int16_t v = field_value(s, field);
  return v > 0 && static_cast<uint32_t>(v) > n ? static_cast<uint32_t>(v) : n;
}
// Size of one colour icon: 38 bytes of header, two monochrome planes, a 12-byte text slot and the
// colour versions, each 22 bytes plus its planes and a mask, doubled when selected. 32 by 32
// pixels with one unselected version of 4 planes takes 38 + 256 + 12 + 22 + 640 = 968 bytes. The
// writing pass has to advance by the same amount.
uint32_t cicon_block(const FxCicon &c, uint32_t *long_text) {
  uint32_t plane = plane_size(c.mono);
  uint32_t n = 38 + 2 * plane + 12;
  for (const FxCiconRes &r : c.res) {
    uint32_t planes = r.planes > 0 ? static_cast<uint32_t>(r.planes) : 0;
    n += 22 + (planes + 1) * plane * (r.selected ? 2 : 1);
  }
  *long_text = c.mono.text.size() > 12 ? static_cast<uint32_t>(c.mono.text.size() + 1) : 0;
  return n;
}

// Writes into a vector it does not own. u16 and u32 can grow the vector, but bytes, text and
// bitmap index it directly, so their range must exist already.
struct Out {
  std::vector<uint8_t> &b;
  int order;
  void u16(size_t at, uint16_t v) { fx_put16(b, at, v, order); }
  void u32(size_t at, uint32_t v) { fx_put32(b, at, v, order); }
  // Data shorter than n leave the rest as it was, zero in a new buffer; longer data are cut at n.
  void bytes(size_t at, const std::vector<uint8_t> &data, uint32_t n) {
    for (uint32_t i = 0; i < n && i < data.size(); i++) b[at + i] = data[i];
  }
  // The terminator is not written; it comes from the zeroed buffer, so the caller must advance by
  // at least one byte more than the text.
  void text(size_t at, const std::string &s) {
    for (size_t i = 0; i < s.size(); i++) b[at + i] = static_cast<uint8_t>(s[i]);
  }
  // Bitmap words: screen order in a Motorola file, reversed words in an Intel file.
  void bitmap(size_t at, const std::vector<uint8_t> &data, uint32_t n) {
    bytes(at, data, n);
    // The swap runs on the field after the copy, so it includes zeros that fill up short data: a
    // single byte AB in a two-byte field ends as 00 AB.
    if (order == FX_INTEL)
      for (uint32_t i = 0; i + 1 < n; i += 2) std::swap(b[at + i], b[at + i + 1]);
  }
};

}  // namespace

// Grows the vector with zeros when the field lies behind its end. 0x1234 is stored as 12 34 for
// FX_MOTOROLA; every other order value gives 34 12.
void fx_put16(std::vector<uint8_t> &b, size_t at, uint16_t v, int order) {
  if (b.size() < at + 2) b.resize(at + 2);
  if (order == FX_MOTOROLA) {
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
  } else {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  }
}

// The halves change places as well as the bytes in them: 0x12345678 becomes 12 34 56 78 or 78 56
// 34 12.
void fx_put32(std::vector<uint8_t> &b, size_t at, uint32_t v, int order) {
  if (order == FX_MOTOROLA) {
    fx_put16(b, at, static_cast<uint16_t>(v >> 16), order);
    fx_put16(b, at + 2, static_cast<uint16_t>(v), order);
  } else {
    fx_put16(b, at, static_cast<uint16_t>(v), order);
    fx_put16(b, at + 2, static_cast<uint16_t>(v >> 16), order);
  }
}

// A field that does not fit completely reads as 0, so a test sees a wrong value rather than an
// access outside the vector.
uint16_t fx_get16(const std::vector<uint8_t> &b, size_t at, int order) {
  if (at + 2 > b.size()) return 0;
  return order == FX_MOTOROLA ? static_cast<uint16_t>(b[at] << 8 | b[at + 1])
                              : static_cast<uint16_t>(b[at + 1] << 8 | b[at]);
}

// The halves are read separately, so when just one lies inside the vector, the other counts as 0.
uint32_t fx_get32(const std::vector<uint8_t> &b, size_t at, int order) {
  uint32_t hi = order == FX_MOTOROLA ? fx_get16(b, at, order) : fx_get16(b, at + 2, order);
  uint32_t lo = order == FX_MOTOROLA ? fx_get16(b, at + 2, order) : fx_get16(b, at, order);
  return hi << 16 | lo;
}

// parents[i] is the parent of object i, negative for a root; other values must be valid indices.
// Old links are cleared first. Each new child becomes the tail and points back to its parent until
// a later sibling replaces that link: {-1, 0, 0} gives the root head 1 and tail 2, object 1 next 2
// and object 2 next 0.
void fx_link(FxTree &tree, const std::vector<int> &parents) {
  std::vector<FxObject> &o = tree.objects;
  for (FxObject &x : o) x.next = x.head = x.tail = -1;
  for (size_t i = 0; i < parents.size() && i < o.size(); i++) {
    int p = parents[i];
    if (p < 0) continue;
    if (o[p].head == -1)
      o[p].head = static_cast<int16_t>(i);
    else
      o[o[p].tail].next = static_cast<int16_t>(i);
    o[p].tail = static_cast<int16_t>(i);
    o[i].next = static_cast<int16_t>(p);
  }
}

FxObject fx_object(uint8_t type, uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
  FxObject o;
  o.type = type;
  o.x = x;
  o.y = y;
  o.w = w;
  o.h = h;
  return o;
}

// The width is the text's length and the height 1, so the size is counted in characters.
FxObject fx_string_object(uint8_t type, const std::string &text) {
  FxObject o = fx_object(type, 1, 1, static_cast<uint16_t>(text.size()), 1);
  o.text = text;
  return o;
}

// Position and size are fixed and do not follow the text; a test that needs others sets them
// afterwards.
FxObject fx_text_object(uint8_t type, const std::string &text, const std::string &tmplt, const std::string &valid) {
  FxObject o = fx_object(type, 1, 2, 10, 1);
  o.ted.text = text;
  o.ted.tmplt = tmplt;
  o.ted.valid = valid;
  return o;
}

// The links are written by hand because fx_link would chain the children in array order. Following
// them, the first tree runs root, a3, a1, a2, a5, a4 and the second root, b2, b3. Nothing links to
// b1, so it is in the file but cannot be reached from the root.
RscFixture fx_out_of_order_fixture() {
  struct Row {
    const char *text;  // empty for the root box
    int16_t next, head, tail;
  };
  // clang-format off
    const std::vector<std::vector<Row>> trees = {
        {{"", -1, 3, 4}, {"a1", 4, 2, 5}, {"a2", 5, -1, -1}, {"a3", 1, -1, -1},
         {"a4", 0, -1, -1}, {"a5", 1, -1, -1}},
        {{"", -1, 2, 3}, {"b1", -1, -1, -1}, {"b2", 3, -1, -1}, {"b3", 0, -1, -1}},
    };
  // clang-format on
  RscFixture fx;
  for (const std::vector<Row> &rows : trees) {
    FxTree tree;
    for (const Row &row : rows) {
      // A button with children is as good a parent as a box.
      FxObject o = row.text[0] ? fx_string_object(row.head >= 0 ? 26 : 28, row.text) : fx_object(20, 0, 0, 30, 8);
      o.next = row.next;
      o.head = row.head;
      o.tail = row.tail;
      tree.objects.push_back(o);
    }
    fx.trees.push_back(tree);
  }
  return fx;
}

// Pairs each node with a key that does not depend on its index: its text, or "root0" and "root1"
// for the roots, which have none. It expects a document loaded from the fixture above, where every
// object below a root has a string. The nodes still belong to the document.
std::vector<FxKeyedObject> fx_out_of_order_objects(RSC_DOC *doc) {
  std::vector<FxKeyedObject> objects;
  int tree = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind > ENTRY_DIALOG || !e->data.tree) continue;
    tree_walk(e->data.tree, true, [&](OBJ_NODE *node, int) {
      objects.push_back({node->parent ? node->spec.free_string : "root" + std::to_string(tree), node});
      return true;
    });
    // Only entries with a tree are counted, so the root keys stay consecutive.
    tree++;
  }
  return objects;
}

// The blank after the name keeps "OK" from matching "#define OKAY 1". The 9 stands for "#define "
// and that blank: in "#define OK 5" the number starts at 9 + 2 = 11. A name that is not found
// gives -1.
int fx_defined_number(const std::string &include, const std::string &name) {
  size_t at = include.find("#define " + name + " ");
  if (at == std::string::npos) return -1;
  return std::atoi(include.c_str() + at + 9 + name.size());
}

// Works in two passes. The first adds up the size of every section, from which all offsets follow;
// the second fills the sections through one write position each. Both must use the same size
// helpers and conditions, or one section would run into the next.
std::vector<uint8_t> rsc_fixture_bytes(const RscFixture &fx, FxLayout *out) {
  FxLayout L;
  // Measuring.
  uint32_t strings = 0, bitmaps = 0, nted = 0, nib = 0, nbb = 0, nuser = 0, nobs = 0;
  uint32_t cicon_bytes = 0, ncicons = 0;
  for (const FxTree &t : fx.trees)
    for (const FxObject &o : t.objects) {
      nobs++;
      if (is_text(o)) {
        nted++;
        // Text and template may reserve more than they contain; the validation string has no
        // length field and takes just its characters and terminator.
        strings += field_size(o.ted.text, o.ted.txtlen) + field_size(o.ted.tmplt, o.ted.tmplen) +
                   static_cast<uint32_t>(o.ted.valid.size() + 1);
      } else if (is(o, T_IMAGE)) {
        nbb++;
        bitmaps += image_size(o.image);
      } else if (is(o, T_USERDEF)) {
        nuser++;
      } else if (is_string(o)) {
        strings += static_cast<uint32_t>(o.text.size() + 1);
      } else if (is(o, T_ICON)) {
        nib++;
        strings += static_cast<uint32_t>(o.icon.text.size() + 1);
        bitmaps += 2 * plane_size(o.icon);
      } else if (is(o, T_CICON)) {
        uint32_t long_text;
        // The icon block is counted for the extension behind rssize; only a text too long for its
        // slot adds to the string section.
        cicon_bytes += cicon_block(o.cicon, &long_text);
        strings += long_text;
        ncicons++;
      }
    }
  for (const std::string &s : fx.strings) strings += static_cast<uint32_t>(s.size() + 1);
  for (const FxImage &i : fx.images) {
    nbb++;
    bitmaps += image_size(i);
  }

  // Layout.
  uint32_t head = static_cast<uint32_t>(fx.header) + (fx.rsm_block ? 24 : 0);
  L.header_size = static_cast<uint32_t>(fx.header);
  // From here each section starts where the previous one ends. With a 36-byte header, no user
  // blocks and the single text "OK", strings start at 36 and bitmaps at 40, as the 3 bytes are
  // rounded to 4.
  L.user = head;
  L.string = L.user + 8 * nuser;
  // The texts can have an odd total; rounding keeps the bitmaps and all records behind them on
  // even offsets.
  L.imdata = L.string + even(strings);
  L.frstr = L.imdata + bitmaps;
  L.bitblk = L.frstr + 4 * static_cast<uint32_t>(fx.strings.size());
  L.frimg = L.bitblk + 14 * nbb;
  L.tedinfo = L.frimg + 4 * static_cast<uint32_t>(fx.images.size());
  L.iconblk = L.tedinfo + 28 * nted;
  L.object = L.iconblk + 34 * nib;
  L.trindex = L.object + 24 * nobs;
  // This size covers the classic part only; the extension starts exactly here.
  L.rssize = L.trindex + 4 * static_cast<uint32_t>(fx.trees.size());
  bool ext = ncicons > 0 || fx.extension;
  bool slot2 = !fx.palette.empty() || !fx.extra_slots.empty();
  // The three fixed slots are the file size, the colour-icon table and the closing 0. A palette
  // and one extra slot make 5.
  uint32_t slots = 3 + (slot2 ? 1 + static_cast<uint32_t>(fx.extra_slots.size()) : 0);
  uint32_t end = L.rssize;
  if (ext) {
    L.ext_array = L.rssize;
    L.cicon_table = L.ext_array + 4 * slots;
    // The table has one entry more than there are icons, for its end mark.
    L.cicon_data = L.cicon_table + 4 * (ncicons + 1);
    L.slot_data = L.cicon_data + cicon_bytes;
    end = L.slot_data + 2 * static_cast<uint32_t>(fx.palette.size());
    for (const auto &s : fx.extra_slots) end += static_cast<uint32_t>(s.size());
  }
  L.file_size = end;

  // The zero fill matters: terminators, padding and the fields that are not written below all rely
  // on it.
  std::vector<uint8_t> b(end, 0);
  Out w{b, fx.order};
  uint16_t version = fx.version;
  if (ncicons) version |= 4;
  if (fx.header == 72) version |= 3;
  // Comes last because the 56-byte form has a fixed version, which replaces the bits set above.
  if (fx.header == 56) version = 2;
  // This is the order of the header fields, which is not the order of the sections in the file.
  const uint32_t offsets[9] = {L.object, L.tedinfo, L.iconblk, L.bitblk, L.frstr,
                               L.string, L.imdata,  L.frimg,   L.trindex};
  const uint32_t counts[7] = {nobs,
                              static_cast<uint32_t>(fx.trees.size()),
                              nted,
                              nib,
                              nbb,
                              static_cast<uint32_t>(fx.strings.size()),
                              static_cast<uint32_t>(fx.images.size())};
  // All fields are 16 bits here: 9 offsets from 2, 7 counts from 20 and the size at 34. Values
  // above 65535 lose their upper bits, so a fixture of this form has to stay below 64K.
  if (fx.header == 36) {
    w.u16(0, version);
    for (int i = 0; i < 9; i++) w.u16(2 + 2 * i, static_cast<uint16_t>(offsets[i]));
    for (int i = 0; i < 7; i++) w.u16(20 + 2 * i, static_cast<uint16_t>(counts[i]));
    w.u16(34, static_cast<uint16_t>(L.rssize));
  } else if (fx.header == 56) {
    // Offsets and size take 32 bits, but the counts stay at 16: 2 + 36 = 38, 38 + 14 = 52, and the
    // size ends at 56.
    w.u16(0, version);
    for (int i = 0; i < 9; i++) w.u32(2 + 4 * i, offsets[i]);
    for (int i = 0; i < 7; i++) w.u16(38 + 2 * i, static_cast<uint16_t>(counts[i]));
    w.u32(52, L.rssize);
  } else {
    // Here the counts have 32 bits as well, and the extra word at 2 moves the offsets to 4. Any
    // header value other than 36 and 56 is written in this form.
    w.u16(0, version);
    w.u16(2, 0x564E);
    for (int i = 0; i < 9; i++) w.u32(4 + 4 * i, offsets[i]);
    for (int i = 0; i < 7; i++) w.u32(40 + 4 * i, counts[i]);
    w.u32(68, L.rssize);
  }
  if (fx.rsm_block) {
    // The two marks are written as characters and so look the same in both byte orders. The second
    // ends at byte 24, the size added to the header in the layout.
    w.text(fx.header, "HXMR");
    w.u16(fx.header + 4, fx.rsm_layers);
    w.u16(fx.header + 10, static_cast<uint16_t>(fx.rsm_count));
    w.text(fx.header + 20, "MSRx");
  }

  // The next free place in each section; a section is filled in the order the objects are visited.
  uint32_t cs = L.string, cb = L.imdata, cbb = L.bitblk, cted = L.tedinfo, cib = L.iconblk;
  uint32_t cu = L.user, cobj = L.object, cc = L.cicon_data;
  // Returns where the text starts and moves on by the reserved size, which may be larger than the
  // text.
  auto put_text = [&](const std::string &s, uint32_t size) {
    uint32_t at = cs;
    w.text(at, s);
    cs += size;
    return at;
  };
  // The record and its pixels go to different sections, so two positions advance. Image objects
  // and free images share both sections.
  auto put_image = [&](const FxImage &i) {
    uint32_t at = cbb;
    uint32_t size = image_size(i);
    w.u32(at, cb);
    w.bitmap(cb, i.data, size);
    cb += size;
    w.u16(at + 4, static_cast<uint16_t>(i.wb));
    w.u16(at + 6, static_cast<uint16_t>(i.hl));
    w.u16(at + 8, static_cast<uint16_t>(i.x));
    w.u16(at + 10, static_cast<uint16_t>(i.y));
    w.u16(at + 12, static_cast<uint16_t>(i.color));
    cbb += 14;
    return at;
  };
  // Eleven words behind the three pointers, from 12 to 34; ICONBLK and the start of a colour icon
  // have them in the same place.
  auto icon_values = [&](uint32_t at, const FxIcon &i) {
    const int16_t v[11] = {i.chr,   i.xchar, i.ychar, i.xicon, i.yicon, i.wicon,
                           i.hicon, i.xtext, i.ytext, i.wtext, i.htext};
    for (int k = 0; k < 11; k++) w.u16(at + 12 + 2 * k, static_cast<uint16_t>(v[k]));
  };

  for (size_t t = 0; t < fx.trees.size(); t++) {
    const FxTree &tree = fx.trees[t];
    // Has to be stored before any object is written, while cobj still points to the tree's root.
    w.u32(L.trindex + 4 * t, cobj);
    L.objects.emplace_back();
    L.specs.emplace_back();
    for (size_t k = 0; k < tree.objects.size(); k++) {
      const FxObject &o = tree.objects[k];
      // The starting value serves boxes and raw specs; the branches replace it for objects with a
      // record or a text.
      uint32_t spec = o.value, where = 0;
      if (is_text(o)) {
        uint32_t at = cted;
        cted += 28;
        w.u32(at, put_text(o.ted.text, field_size(o.ted.text, o.ted.txtlen)));
        w.u32(at + 4, put_text(o.ted.tmplt, field_size(o.ted.tmplt, o.ted.tmplen)));
        w.u32(at + 8, put_text(o.ted.valid, static_cast<uint32_t>(o.ted.valid.size() + 1)));
        const int16_t v[8] = {o.ted.font,
                              o.ted.fontid,
                              o.ted.just,
                              o.ted.color,
                              o.ted.fontsize,
                              o.ted.thickness,
                              field_value(o.ted.text, o.ted.txtlen),
                              field_value(o.ted.tmplt, o.ted.tmplen)};
        for (int i = 0; i < 8; i++) w.u16(at + 12 + 2 * i, static_cast<uint16_t>(v[i]));
        spec = where = at;
      } else if (is(o, T_IMAGE)) {
        spec = where = put_image(o.image);
      } else if (is(o, T_USERDEF)) {
        // The code pointer in the first four bytes stays 0; only the parameter is written.
        w.u32(cu + 4, o.value);
        spec = where = cu;
        cu += 8;
      } else if (is_string(o)) {
        spec = where = put_text(o.text, static_cast<uint32_t>(o.text.size() + 1));
      } else if (is(o, T_ICON)) {
        uint32_t at = cib;
        cib += 34;
        uint32_t plane = plane_size(o.icon);
        uint32_t data = cb;
        w.bitmap(cb, o.icon.data, plane);
        w.bitmap(cb + plane, o.icon.mask, plane);
        cb += 2 * plane;
        // The record names the mask first, although the data stand before the mask in the file.
        w.u32(at, data + plane);
        w.u32(at + 4, data);
        w.u32(at + 8, put_text(o.icon.text, static_cast<uint32_t>(o.icon.text.size() + 1)));
        icon_values(at, o.icon);
        spec = where = at;
      } else if (is(o, T_CICON)) {
        // Colour icons count in object order; their data stand in screen order in both
        // file orders.
        const FxIcon &m = o.cicon.mono;
        uint32_t at = cc, plane = plane_size(m);
        // The parts follow the 38-byte header: data, mask, then the text slot.
        uint32_t mono = at + 38, slot = mono + 2 * plane;
        // Up to 12 characters stay in the slot; the limit must be the one used by cicon_block,
        // which counts the space for longer texts.
        uint32_t text = m.text.size() > 12 ? put_text(m.text, static_cast<uint32_t>(m.text.size() + 1)) : slot;
        w.u32(at, mono + plane);
        w.u32(at + 4, mono);
        w.u32(at + 8, text);
        icon_values(at, m);
        w.u32(at + 34, static_cast<uint32_t>(o.cicon.res.size()));
        w.bytes(mono, m.data, plane);
        w.bytes(mono + plane, m.mask, plane);
        if (m.text.size() <= 12) w.text(slot, m.text);
        uint32_t next = slot + 12;
        for (size_t r = 0; r < o.cicon.res.size(); r++) {
          const FxCiconRes &res = o.cicon.res[r];
          uint32_t planes = res.planes > 0 ? static_cast<uint32_t>(res.planes) : 0;
          w.u16(next, static_cast<uint16_t>(res.planes));
          // This field and the one at 18 are pointers in memory; in the file they are only flags,
          // 1 when selected data or another version follow.
          w.u32(next + 10, res.selected ? 1 : 0);
          w.u32(next + 18, r + 1 < o.cicon.res.size() ? 1 : 0);
          next += 22;
          w.bytes(next, res.col_data, planes * plane);
          w.bytes(next + planes * plane, res.col_mask, plane);
          next += (planes + 1) * plane;
          if (res.selected) {
            w.bytes(next, res.sel_data, planes * plane);
            w.bytes(next + planes * plane, res.sel_mask, plane);
            next += (planes + 1) * plane;
          }
        }
        // Unlike other records, a colour icon is named by its running number and not by an offset.
        // The layout still reports the real offset through where.
        spec = static_cast<uint32_t>(L.cicons.size());
        where = at;
        L.cicons.push_back(at);
        cc = next;
      }
      uint16_t flags = o.flags;
      // The last object in the array gets the LASTOB flag, wherever the links place it; the
      // fixture itself is not changed.
      if (k + 1 == tree.objects.size()) flags |= 0x20;
      w.u16(cobj, static_cast<uint16_t>(o.next));
      w.u16(cobj + 2, static_cast<uint16_t>(o.head));
      w.u16(cobj + 4, static_cast<uint16_t>(o.tail));
      // The extended type is the upper byte: ext 0x12 with type 26 gives 0x121A.
      w.u16(cobj + 6, static_cast<uint16_t>(o.ext << 8 | o.type));
      w.u16(cobj + 8, flags);
      w.u16(cobj + 10, o.state);
      w.u32(cobj + 12, spec);
      w.u16(cobj + 16, o.x);
      w.u16(cobj + 18, o.y);
      w.u16(cobj + 20, o.w);
      w.u16(cobj + 22, o.h);
      L.objects.back().push_back(cobj);
      L.specs.back().push_back(where);
      cobj += 24;
    }
  }
  // Free strings are written after all texts of the trees, and the table at frstr records where
  // each one landed.
  for (size_t i = 0; i < fx.strings.size(); i++)
    w.u32(L.frstr + 4 * i, put_text(fx.strings[i], static_cast<uint32_t>(fx.strings[i].size() + 1)));
  for (size_t i = 0; i < fx.images.size(); i++) w.u32(L.frimg + 4 * i, put_image(fx.images[i]));

  if (ext) {
    // Slot 0 holds the size of the whole file with the extension, slot 1 the place of the icon
    // table.
    w.u32(L.ext_array, end);
    w.u32(L.ext_array + 4, L.cicon_table);
    uint32_t data = L.slot_data;
    uint32_t slot = 2;
    if (slot2) {
      if (fx.palette.empty()) {
        // A 0 would end the slot list early, so a missing palette is marked with all bits set and
        // the extra slots can follow.
        w.u32(L.ext_array + 8, 0xFFFFFFFFu);
      } else {
        w.u32(L.ext_array + 8, data);
        for (size_t i = 0; i < fx.palette.size(); i++) w.u16(data + 2 * i, fx.palette[i]);
        data += 2 * static_cast<uint32_t>(fx.palette.size());
      }
      slot = 3;
      for (const auto &extra : fx.extra_slots) {
        w.u32(L.ext_array + 4 * slot++, data);
        w.bytes(data, extra, static_cast<uint32_t>(extra.size()));
        data += static_cast<uint32_t>(extra.size());
      }
    }
    // Closes the list: at slot 2 without palette and extra slots, otherwise behind the last extra
    // slot.
    w.u32(L.ext_array + 4 * slot, 0);
    // Only the end mark is written; the entries before it, one per icon, stay 0.
    w.u32(L.cicon_table + 4 * ncicons, 0xFFFFFFFFu);
  }
  if (out) *out = L;
  return b;
}

bool fx_write_file(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

std::string rsc_fixture_write(const RscFixture &fixture, const std::string &path, FxLayout *layout) {
  fx_write_file(path, rsc_fixture_bytes(fixture, layout));
  return path;
}

// The process number separates test programs running at the same time, the counter separates calls
// within one. Only the name is made, not the file.
std::string fx_temp_path(const std::string &name) {
  static int counter = 0;
  const char *tmp = std::getenv("TMPDIR");
  std::string dir = tmp && *tmp ? tmp : "/tmp";
  return dir + "/varn_fx_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + "_" + name;
}

// Frees the document and deletes the file, so nodes taken from the document must not be used after
// this object is gone.
FxLoaded::~FxLoaded() {
  if (doc) doc_free(doc, 1);
  if (!path.empty()) std::remove(path.c_str());
}

// Expects an unused FxLoaded, since path and document are overwritten without releasing old ones.
// A document whose load failed is kept with ok at 0 and is freed by the destructor like any other.
void fx_load(const std::vector<uint8_t> &bytes, FxLoaded &out, uint32_t flags, const std::string &name) {
  out.path = fx_temp_path(name);
  fx_write_file(out.path, bytes);
  out.doc = doc_new(out.path.c_str(), "fixture");
  out.ok = out.doc ? rsc_load(out.doc, out.path.c_str(), flags) : 0;
}

// The image starts at an offset inside its block, and the bytes are copied before the block is
// freed. An empty result means that no image could be made.
std::vector<uint8_t> fx_image(RSC_DOC *doc) {
  std::vector<uint8_t> bytes;
  RSC_IMAGE *img = rsc_image_make(doc);
  if (!img) return bytes;
  bytes.assign(img->block + img->start, img->block + img->start + img->length);
  rsc_image_free(img);
  return bytes;
}
