// Test canvas: a memory device context holding a small bitmap, with its pixels read back as
// an ASCII grid ('.' white, '#' black, letters for the colours a test names) or counted.
#pragma once

#include <map>
#include <string>

#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/draw.h"
#include "platform/gdiobj.h"

struct Canvas {
  PF_HDC dc = nullptr;
  PF_HBITMAP bitmap = nullptr;
  PF_HGDIOBJ previous = nullptr;
  int width, height;
  std::map<PF_COLORREF, char> legend{{0xFFFFFF, '.'}, {0x000000, '#'}};

  // A colour canvas (or a monochrome one), painted white.
  Canvas(int w, int h, bool mono = false) : width(w), height(h) {
    dc = pf_create_compatible_dc(nullptr);
    bitmap = mono ? pf_create_bitmap(w, h, 1, 1, nullptr) : pf_create_bitmap(w, h, 1, 32, nullptr);
    previous = pf_select_object(dc, (PF_HGDIOBJ)bitmap);
    fill(0xFFFFFF);
  }
  ~Canvas() {
    pf_select_object(dc, previous);
    pf_delete_dc(dc);
    pf_delete_object((PF_HGDIOBJ)bitmap);
  }
  Canvas(const Canvas &) = delete;
  Canvas &operator=(const Canvas &) = delete;

  void fill(PF_COLORREF colour) {
    PF_HBRUSH brush = pf_create_solid_brush(colour);
    PF_RECT all{0, 0, width, height};
    pf_fill_rect(dc, &all, brush);
    pf_delete_object((PF_HGDIOBJ)brush);
  }
  PF_COLORREF at(int x, int y) const { return pf_get_pixel(dc, x, y); }
  // Rows top to bottom, each ended by '\n'.
  std::string grid() const {
    std::string out;
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        auto found = legend.find(at(x, y));
        out += found == legend.end() ? '?' : found->second;
      }
      out += '\n';
    }
    return out;
  }
  int count(PF_COLORREF colour) const {
    int n = 0;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++) n += at(x, y) == colour;
    return n;
  }
};

// Joins grid rows given one a line in a test: rows("#..", ".#.") is "#..\n.#.\n".
template <typename... ROWS>
std::string rows(const ROWS &...lines) {
  std::string out;
  for (const char *line : {lines...}) (out += line) += '\n';
  return out;
}
