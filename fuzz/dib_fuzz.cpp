// Fuzz target of the DIB reader of the platform layer: a header and colour table from the
// input, rows from the rest (padded with zeros to what the header asks, as a caller's buffer
// holds them), read into a bitmap and read back; a bad header is refused, never read past.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/bitmap.h"
#include "platform/dc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const size_t head = sizeof(PF_BITMAPINFOHEADER) + 256 * sizeof(PF_RGBQUAD);
  if (size < sizeof(PF_BITMAPINFOHEADER)) return 0;
  std::vector<uint8_t> info(head);
  std::memcpy(info.data(), data, size < head ? size : head);
  PF_BITMAPINFOHEADER header;
  std::memcpy(&header, info.data(), sizeof header);
  // Larger pictures are valid but only slow the run down.
  int64_t height = header.biHeight < 0 ? -(int64_t)header.biHeight : header.biHeight;
  if (header.biWidth <= 0 || header.biWidth > 4096 || height > 4096 || header.biWidth * height > (1 << 20)) return 0;
  int64_t rows = (((int64_t)header.biWidth * header.biBitCount + 31) / 32) * 4 * height;
  if (rows > (4 << 20)) return 0;
  std::vector<uint8_t> bits((size_t)rows + 4);
  if (size > head) std::memcpy(bits.data(), data + head, std::min(size - head, bits.size()));
  PF_HDC dc = pf_create_compatible_dc(nullptr);
  PF_HBITMAP bitmap =
      pf_create_di_bitmap(dc, &header, PF_CBM_INIT, bits.data(), (const PF_BITMAPINFO *)info.data(), PF_DIB_RGB_COLORS);
  if (bitmap) {
    struct {
      PF_BITMAPINFOHEADER header;
      PF_RGBQUAD colours[2];
    } out{};
    out.header.biSize = sizeof out.header;
    out.header.biBitCount = 32;
    std::vector<uint8_t> back((size_t)header.biWidth * 4 * height);
    pf_get_di_bits(dc, bitmap, 0, (unsigned)height, back.data(), (PF_BITMAPINFO *)&out, PF_DIB_RGB_COLORS);
    pf_delete_object((PF_HGDIOBJ)bitmap);
  }
  pf_delete_dc(dc);
  return 0;
}
