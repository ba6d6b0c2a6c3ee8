// varn_sysface: makes the glyph table of the system face "Atari SYS" at build time. Each of
// the 256 Atari codes takes, in this order, the project's own glyph from the cell's sheet,
// or the glyph of the code's Unicode value from the first console font of the cell's list
// that has one. A code without a glyph stops the build, so the face is always complete.
//
//   varn_sysface OUTPUT.cpp CONSOLE_FONT_FOLDER SHEET_FOLDER
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/str.h"
#include "tools/sysface/psf.h"

namespace {

// The cells of the face: where their glyphs come from, largest first as the face lists them.
struct CellSource {
  int width;
  int height;
  int ascent;
  int size;
  const char *sheet;
  std::vector<std::string> fonts;
};
// clang-format off
const CellSource CELLS[] = {
    {8, 16, 12, 120, "glyphs_8x16.txt", {"Lat15-VGA16", "Uni2-VGA16", "Uni1-VGA16"}},
    {8, 8, 7, 60, "glyphs_8x8.txt", {"Lat15-VGA8", "Uni2-VGA8", "Uni1-VGA8"}},
    {6, 6, 5, 50, "glyphs_6x6.txt", {}},
};
// clang-format on

// A compressed console font is a few kilobytes; more than this is not one.
const size_t MAX_FONT_FILE = 1 << 20;

bool read_gzip(const std::string &path, std::vector<uint8_t> *out) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return false;
  uint8_t buffer[8192];
  int n;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) {
    out->insert(out->end(), buffer, buffer + n);
    if (out->size() > MAX_FONT_FILE) break;
  }
  bool ok = n == 0 && out->size() <= MAX_FONT_FILE;
  gzclose(file);
  return ok;
}

// A sheet: blocks of "@ code" and then height lines of glyphs separated by blanks.
bool read_sheet(const std::string &path, const CellSource &cell, std::vector<std::vector<uint8_t>> *glyphs,
                std::vector<bool> *present) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "varn_sysface: cannot read %s\n", path.c_str());
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    number++;
    if (line.empty() || line[0] == '#') continue;
    unsigned first;
    if (std::sscanf(line.c_str(), "@ %x", &first) != 1 || first > 255) {
      std::fprintf(stderr, "%s:%d: \"@ code\" expected\n", path.c_str(), number);
      return false;
    }
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < cell.height; r++) {
      if (!std::getline(in, line)) {
        std::fprintf(stderr, "%s: block 0x%02X ends early\n", path.c_str(), first);
        return false;
      }
      number++;
      std::istringstream fields(line);
      std::vector<std::string> row;
      std::string field;
      while (fields >> field) row.push_back(field);
      rows.push_back(row);
    }
    size_t count = rows[0].size();
    for (int r = 0; r < cell.height; r++) {
      if (rows[r].size() != count) {
        std::fprintf(stderr, "%s: block 0x%02X row %d has %zu glyphs, not %zu\n", path.c_str(), first, r,
                     rows[r].size(), count);
        return false;
      }
      for (const std::string &glyph_row : rows[r])
        if ((int)glyph_row.size() != cell.width || glyph_row.find_first_not_of("#.") != std::string::npos) {
          std::fprintf(stderr, "%s: block 0x%02X row %d: \"%s\" is not %d of '#' and '.'\n", path.c_str(), first, r,
                       glyph_row.c_str(), cell.width);
          return false;
        }
    }
    if (first + count > 256) {
      std::fprintf(stderr, "%s: block 0x%02X runs past 0xFF\n", path.c_str(), first);
      return false;
    }
    for (size_t i = 0; i < count; i++) {
      std::vector<uint8_t> &glyph = (*glyphs)[first + i];
      for (int r = 0; r < cell.height; r++) {
        uint8_t bits = 0;
        for (int x = 0; x < cell.width; x++)
          if (rows[r][i][x] == '#') bits |= (uint8_t)(0x80 >> x);
        glyph[r] = bits;
      }
      (*present)[first + i] = true;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: varn_sysface OUTPUT.cpp CONSOLE_FONT_FOLDER SHEET_FOLDER\n");
    return 2;
  }
  std::string fonts_folder = argv[2], sheets_folder = argv[3];
  std::ostringstream tables, cells, sources;
  for (size_t c = 0; c < sizeof CELLS / sizeof CELLS[0]; c++) {
    const CellSource &cell = CELLS[c];
    std::vector<std::vector<uint8_t>> glyphs(256, std::vector<uint8_t>(cell.height));
    std::vector<bool> present(256);
    if (!read_sheet(sheets_folder + "/" + cell.sheet, cell, &glyphs, &present)) return 1;
    int own = 0;
    for (bool p : present) own += p;
    sources << "//   " << cell.width << " x " << cell.height << ": " << own << " own glyphs (" << cell.sheet << ")";
    for (const std::string &name : cell.fonts) {
      std::string path = fonts_folder + "/" + name + ".psf.gz";
      std::vector<uint8_t> bytes;
      PSF_FONT font;
      const char *error = read_gzip(path, &bytes) ? psf_read(bytes.data(), bytes.size(), &font) : "cannot be read";
      if (error) {
        std::fprintf(stderr, "varn_sysface: %s: %s\n", path.c_str(), error);
        return 1;
      }
      if (font.width != cell.width || font.height != cell.height) {
        std::fprintf(stderr, "varn_sysface: %s is %d x %d, not %d x %d\n", path.c_str(), font.width, font.height,
                     cell.width, cell.height);
        return 1;
      }
      int taken = 0;
      for (int code = 0; code < 256; code++) {
        if (present[code]) continue;
        const uint8_t *rows = psf_glyph(font, chr_to_unicode(code));
        if (!rows) continue;
        std::memcpy(glyphs[code].data(), rows, cell.height);
        present[code] = true;
        taken++;
      }
      sources << ", " << taken << " from " << name;
    }
    sources << "\n";
    for (int code = 0; code < 256; code++)
      if (!present[code]) {
        std::fprintf(stderr, "varn_sysface: code 0x%02X (U+%04X) has no glyph in the %d x %d cell\n", code,
                     chr_to_unicode(code), cell.width, cell.height);
        return 1;
      }
    tables << "const uint8_t GLYPHS_" << cell.width << "X" << cell.height << "[256 * " << cell.height << "] = {\n";
    for (int code = 0; code < 256; code++) {
      tables << "   ";
      for (int r = 0; r < cell.height; r++) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " 0x%02X,", glyphs[code][r]);
        tables << hex;
      }
      char comment[16];
      std::snprintf(comment, sizeof comment, "  // 0x%02X\n", code);
      tables << comment;
    }
    tables << "};\n\n";
    cells << "    {" << cell.width << ", " << cell.height << ", " << cell.ascent << ", " << cell.size << ", GLYPHS_"
          << cell.width << "X" << cell.height << "},\n";
  }
  std::ofstream out(argv[1]);
  out << "// The system face's glyphs, made by varn_sysface; do not edit. Sources:\n"
      << sources.str() << "#include \"platform/sysface.h\"\n\nnamespace {\n\n"
      << tables.str() << "}  // namespace\n\n"
      << "const PF_SYSFACE_CELL PF_SYSFACE_CELL_TABLE[PF_SYSFACE_CELL_COUNT] = {\n"
      << cells.str() << "};\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "varn_sysface: cannot write %s\n", argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
