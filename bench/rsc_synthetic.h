// Synthetic resources for the benchmarks: a file of about a given size in the 72-byte header
// form and Motorola order, made of many like trees, so that costs per byte can be compared
// across sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

// Big-endian fields of the synthetic file.
struct Writer {
  // Must be sized before the first write, since u16 indexes at and at + 1 unchecked.
  std::vector<uint8_t> b;
  void u16(size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
  }
  void u32(size_t at, uint32_t v) {
    u16(at, v >> 16);
    u16(at + 2, v & 0xFFFF);
  }
};

// Per tree: a box holding up to 20 objects, G_STRING, G_TEXT, G_BOXTEXT and G_IMAGE (32 by 32
// pixels) in turn; and two free strings per tree. The smallest files get one smaller tree.
enum : int { MOST_CHILDREN = 20, IMAGE_BYTES = 128, LABEL_BYTES = 11, ALERT_BYTES = 20 };
inline const char *const LABEL = "Label text";
inline const char *const ALERT = "[1][Alert text][OK]";

struct Counts {
  size_t strings = 0, teds = 0, images = 0;
};

// Measures one tree without writing it. With 20 children each kind occurs five times: 5 * 11 + 10
// * 13 + 31 = 216 string bytes, 10 teds and 5 images.
inline Counts tree_counts(int children) {
  Counts c;
  for (int k = 0; k < children; k++) {
    int kind = k % 4;
    if (kind == 0) c.strings += LABEL_BYTES;
    if (kind == 1 || kind == 2) {
      c.teds++;
      // The two extra bytes are the terminators of the empty template and validation strings.
      c.strings += LABEL_BYTES + 2;
    }
    if (kind == 3) c.images++;
  }
  c.strings += LABEL_BYTES + ALERT_BYTES;
  return c;
}

// Counts the root as one more object, then one tree index entry and two free string pointers of 4
// bytes. 20 children give 504 + 280 + 710 + 216 + 12 = 1722 bytes.
inline size_t tree_bytes(int children) {
  Counts c = tree_counts(children);
  return static_cast<size_t>(children + 1) * 24 + c.teds * 28 + c.images * (14 + IMAGE_BYTES) + c.strings + 4 + 2 * 4;
}

// Shrinks the tree for small targets, then repeats it as often as it fits: 10000 gives (10000 -
// 72) / 1722 = 5 trees and 8682 bytes. Four children are the floor, so a target below 470 still
// yields 470 bytes.
inline std::vector<uint8_t> synthetic(size_t target) {
  int children = MOST_CHILDREN;
  while (children > 4 && 72 + tree_bytes(children) > target) children--;
  size_t trees = target > 72 + tree_bytes(children) ? (target - 72) / tree_bytes(children) : 1;
  Counts per = tree_counts(children);
  size_t nobs = static_cast<size_t>(children + 1) * trees, nted = per.teds * trees;
  size_t nbb = per.images * trees, nstring = 2 * trees;
  size_t strings = trees * per.strings;
  // An odd string total gets one padding byte, so that the image data and the tables after it
  // start at even offsets.
  size_t string_at = 72, imdata = string_at + strings + (strings & 1);
  size_t frstr = imdata + nbb * IMAGE_BYTES, bitblk = frstr + 4 * nstring;
  size_t frimg = bitblk + 14 * nbb, tedinfo = frimg, iconblk = tedinfo + 28 * nted;
  size_t object = iconblk, trindex = object + 24 * nobs, rssize = trindex + 4 * trees;
  Writer w;
  w.b.assign(rssize, 0);
  w.u16(0, 3);
  w.u16(2, 0x564E);
  const size_t values[17] = {object, tedinfo, iconblk, bitblk, frstr, string_at, imdata, frimg, trindex,
                             nobs,   trees,   nted,    0,      nbb,   nstring,   0,      rssize};
  // Seventeen 4-byte values from offset 4 end at 72, where the strings begin.
  for (int i = 0; i < 17; i++) w.u32(4 + 4 * static_cast<size_t>(i), static_cast<uint32_t>(values[i]));
  size_t cs = string_at, cb = imdata, cbb = bitblk, cted = tedinfo, cobj = object;
  auto text = [&](const char *s) {
    size_t at = cs;
    for (const char *p = s; *p; p++) w.b[cs++] = static_cast<uint8_t>(*p);
    // Steps over the terminator, which assign has already zeroed.
    cs++;
    return static_cast<uint32_t>(at);
  };
  for (size_t t = 0; t < trees; t++) {
    w.u32(trindex + 4 * t, static_cast<uint32_t>(cobj));
    size_t root = cobj;
    w.u16(root, 0xFFFF);
    w.u16(root + 2, 1);
    w.u16(root + 4, static_cast<uint32_t>(children));
    w.u16(root + 6, 20);
    w.u32(root + 12, 0x00FF1100);
    w.u16(root + 20, 40);
    w.u16(root + 22, 20);
    for (int k = 1; k <= children; k++) {
      size_t at = root + 24 * static_cast<size_t>(k);
      // Must give the same sequence of kinds as tree_counts, or the cursors run out of the areas
      // measured for them.
      int kind = (k - 1) % 4;
      static const int types[4] = {28, 21, 22, 23};
      // Links are object numbers within the tree; the last child leads back to the root, 0.
      w.u16(at, k == children ? 0 : static_cast<uint32_t>(k + 1));
      w.u16(at + 2, 0xFFFF);
      w.u16(at + 4, 0xFFFF);
      w.u16(at + 6, static_cast<uint32_t>(types[kind]));
      if (k == children) w.u16(at + 8, 0x20);
      w.u16(at + 16, 1);
      w.u16(at + 18, static_cast<uint32_t>(k));
      w.u16(at + 20, 10);
      w.u16(at + 22, 1);
      if (kind == 0) {
        w.u32(at + 12, text(LABEL));
      } else if (kind == 3) {
        w.u32(at + 12, static_cast<uint32_t>(cbb));
        w.u32(cbb, static_cast<uint32_t>(cb));
        w.u16(cbb + 4, 4);
        w.u16(cbb + 6, 32);
        w.u16(cbb + 12, 1);
        for (int i = 0; i < IMAGE_BYTES; i++) w.b[cb + static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + t);
        cb += IMAGE_BYTES;
        cbb += 14;
        // The high byte holds pixels and the low byte whole characters, so this is 0 characters
        // plus 32 pixels.
        w.u16(at + 20, 32 << 8);
        w.u16(at + 22, 32 << 8);
      } else {
        w.u32(at + 12, static_cast<uint32_t>(cted));
        w.u32(cted, text(LABEL));
        w.u32(cted + 4, text(""));
        w.u32(cted + 8, text(""));
        w.u16(cted + 12, 3);
        w.u16(cted + 18, 0x1180);
        w.u16(cted + 24, LABEL_BYTES);
        w.u16(cted + 26, 1);
        cted += 28;
      }
    }
    cobj += 24 * static_cast<size_t>(children + 1);
  }
  for (size_t s = 0; s < nstring; s++) w.u32(frstr + 4 * s, text(s & 1 ? LABEL : ALERT));
  return w.b;
}

}  // namespace bench
