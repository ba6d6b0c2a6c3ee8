// Sample resource: writes a small GEM resource file (a dialog with a title, an editable name
// field and an OK button, an alert and a free string) byte by byte in the Atari byte order,
// so that the converter can be shown at work on a file the project makes itself.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// GEM object types, flags and states the sample uses.
enum : uint16_t { G_BOX = 20, G_BUTTON = 26, G_STRING = 28, G_FTEXT = 29 };
enum : uint16_t { SELECTABLE = 0x1, DEFAULT = 0x2, EXIT = 0x4, EDITABLE = 0x8, LASTOB = 0x20 };
enum : uint16_t { OUTLINED = 0x10 };
constexpr uint32_t kHeaderSize = 36;

struct Bytes {
  std::vector<uint8_t> data;
  void word(uint32_t value) {
    data.push_back(static_cast<uint8_t>(value >> 8));
    data.push_back(static_cast<uint8_t>(value));
  }
  void lng(uint32_t value) {
    word(value >> 16);
    word(value & 0xFFFF);
  }
  // A text with its NUL; returns its offset in the file.
  uint32_t text(const std::string &value) {
    uint32_t offset = kHeaderSize + static_cast<uint32_t>(data.size());
    data.insert(data.end(), value.begin(), value.end());
    data.push_back(0);
    return offset;
  }
  void align() {
    if (data.size() & 1) data.push_back(0);
  }
  uint32_t offset() const { return kHeaderSize + static_cast<uint32_t>(data.size()); }
};

struct Object {
  int16_t next, head, tail;
  uint16_t type, flags, state;
  uint32_t spec;
  uint16_t x, y, w, h;  // character units
};

}  // namespace

int main(int argc, char **argv) {
  const char *path = argc > 1 ? argv[1] : "sample.rsc";
  Bytes body;

  uint32_t title = body.text("Sample dialog");
  uint32_t name_text = body.text("Atari");
  uint32_t name_template = body.text("Name: ________");
  uint32_t name_valid = body.text("XXXXXXXX");
  uint32_t ok_text = body.text("OK");
  uint32_t alert = body.text("[1][This resource was made|by the sample program.][ OK ]");
  uint32_t greeting = body.text("Hello from the sample");
  body.align();

  uint32_t tedinfo = body.offset();
  body.lng(name_text);
  body.lng(name_template);
  body.lng(name_valid);
  const uint16_t ted_words[] = {3, 0, 0, 0x1180, 0, 0xFFFF, 9, 15};
  for (uint16_t w : ted_words) body.word(w);

  // clang-format off
    const Object objects[] = {
        {-1, 1, 3, G_BOX, 0, OUTLINED, 0x00021100, 0, 0, 30, 7},
        {2, -1, -1, G_STRING, 0, 0, title, 2, 1, 13, 1},
        {3, -1, -1, G_FTEXT, EDITABLE, 0, tedinfo, 2, 3, 14, 1},
        {0, -1, -1, G_BUTTON, SELECTABLE | DEFAULT | EXIT | LASTOB, 0, ok_text, 20, 5, 8, 1},
    };
  // clang-format on
  uint32_t object = body.offset();
  for (const Object &o : objects) {
    body.word(static_cast<uint16_t>(o.next));
    body.word(static_cast<uint16_t>(o.head));
    body.word(static_cast<uint16_t>(o.tail));
    body.word(o.type);
    body.word(o.flags);
    body.word(o.state);
    body.lng(o.spec);
    body.word(o.x);
    body.word(o.y);
    body.word(o.w);
    body.word(o.h);
  }
  uint32_t trindex = body.offset();
  body.lng(object);
  uint32_t frstr = body.offset();
  body.lng(alert);
  body.lng(greeting);
  uint32_t rssize = body.offset();

  // The 18 words of the standard header.
  Bytes file;
  // clang-format off
    const uint32_t header[] = {
        0,        object, tedinfo, rssize, rssize, frstr, kHeaderSize, rssize, rssize,
        trindex,  4,      1,       1,      0,      0,     2,           0,      rssize,
    };
  // clang-format on
  for (uint32_t w : header) file.word(w);
  file.data.insert(file.data.end(), body.data.begin(), body.data.end());

  FILE *out = std::fopen(path, "wb");
  if (!out) {
    std::perror(path);
    return 1;
  }
  bool ok = std::fwrite(file.data.data(), 1, file.data.size(), out) == file.data.size();
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::perror(path);
    return 1;
  }
  std::printf("wrote %s (%u bytes)\n", path, static_cast<unsigned>(file.data.size()));
  return 0;
}
