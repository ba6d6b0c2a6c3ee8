// Object trees for tests, built in code: an OBJECT array linked as GEM links it, with the
// TEDINFO, ICONBLK and text buffers its objects point to kept alive by the builder.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "support/gem_types.h"

class TreeBuilder {
 public:
  // Appends an object as the last child of parent (-1 for the root); its index.
  int add(int parent, uint16_t type, int x, int y, int w, int h, uint16_t flags = 0, uint16_t state = 0,
          intptr_t spec = 0) {
    OBJECT o{};
    o.ob_next = o.ob_head = o.ob_tail = -1;
    o.ob_type = type;
    o.ob_flags = flags;
    o.ob_state = state;
    o.ob_spec.index = spec;
    o.ob_x = static_cast<int16_t>(x);
    o.ob_y = static_cast<int16_t>(y);
    o.ob_width = static_cast<int16_t>(w);
    o.ob_height = static_cast<int16_t>(h);
    int index = static_cast<int>(objects.size());
    objects.push_back(o);
    if (parent >= 0) {
      OBJECT &p = objects[parent];
      objects[index].ob_next = static_cast<int16_t>(parent);
      if (p.ob_tail >= 0)
        objects[p.ob_tail].ob_next = static_cast<int16_t>(index);
      else
        p.ob_head = static_cast<int16_t>(index);
      p.ob_tail = static_cast<int16_t>(index);
    }
    return index;
  }
  // An object whose spec is a string (buttons, strings, titles).
  int add_string(int parent, uint16_t type, const std::string &text, int x, int y, int w, int h, uint16_t flags = 0,
                 uint16_t state = 0) {
    int index = add(parent, type, x, y, w, h, flags, state);
    objects[index].ob_spec.free_string = buffer(text, 0);
    return index;
  }
  // An object with a TEDINFO; txtlen -1 gives the text's length + 1.
  int add_ted(int parent, uint16_t type, const std::string &text, const std::string &tmplt, const std::string &valid,
              int x, int y, int w, int h, uint16_t flags = 0, uint16_t state = 0, int16_t colour = 0x1180,
              int16_t thickness = 0, int16_t txtlen = -1, int16_t font = 3) {
    int index = add(parent, type, x, y, w, h, flags, state);
    TEDINFO &ted = teds.emplace_back();
    ted.te_txtlen = txtlen < 0 ? static_cast<int16_t>(text.size() + 1) : txtlen;
    ted.te_ptext = buffer(text, ted.te_txtlen);
    ted.te_ptmplt = buffer(tmplt, 0);
    ted.te_pvalid = buffer(valid, 0);
    ted.te_tmplen = static_cast<int16_t>(tmplt.size() + 1);
    ted.te_font = font;
    ted.te_color = colour;
    ted.te_thickness = thickness;
    objects[index].ob_spec.tedinfo = &ted;
    return index;
  }
  TEDINFO *ted(int index) { return objects[index].ob_spec.tedinfo; }
  // Sets LASTOB on the last object and hands out the array.
  OBJECT *tree() {
    for (OBJECT &o : objects) o.ob_flags &= static_cast<uint16_t>(~OF_LASTOB);
    if (!objects.empty()) objects.back().ob_flags |= OF_LASTOB;
    return objects.data();
  }
  // A writable text of at least `size` bytes, owned by the builder.
  char *buffer(const std::string &text, size_t size) {
    std::vector<char> &b = texts.emplace_back(std::max(size, text.size() + 1) + 1, '\0');
    std::memcpy(b.data(), text.c_str(), text.size() + 1);
    return b.data();
  }

  std::vector<OBJECT> objects;
  std::deque<TEDINFO> teds;
  std::deque<ICONBLK> icons;
  std::deque<std::vector<char>> texts;
};
