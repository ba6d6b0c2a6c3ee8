// Clipboard transfer rules: formats of the scrap kinds, the growth of a write, the carriage
// return of a closing line feed, and how much of a read is handed on.
#include "gem/window/clipboard.h"

#include <gtest/gtest.h>

namespace {

TEST(ClipRules, FormatsOfTheKinds) {
  const int rows[][2] = {{1, 1}, {2, 3}, {3, 8}, {4, 12}, {0, 1}, {5, 1}, {-1, 1}};
  for (const auto &row : rows) EXPECT_EQ(clip_format_of(row[0]), row[1]) << "kind " << row[0];
}

TEST(ClipRules, CapacityGrowth) {
  struct Case {
    uint32_t capacity, length, n, extra, grown;
  };
  // clang-format off
  const Case cases[] = {
      {0, 0, 3000, 0, 4024},      // capacity + n + 1024
      {0, 0, 4, 1, 1028},         // "abc\n": 0 + 4 + 1024
      {1028, 5, 4, 1, 1028},      // fits: 5 + 4 + 1 + 1 <= 1028
      {1028, 1024, 4, 0, 2056},   // 1028 + 4 + 1024
      {10, 5000, 100, 0, 5120},   // 10 + 100 + 1024 is too small: (5000 + 100 + 1024) / 1024 * 1024
      {0, 0, 0, 0, 1024},         // even an empty chunk needs the zero byte
      {0, 0xFFFFFFF0u, 100, 0, 0},  // past 32 bits
  };
  // clang-format on
  for (const Case &c : cases)
    EXPECT_EQ(clip_grown_capacity(c.capacity, c.length, c.n, c.extra), c.grown)
        << c.capacity << " " << c.length << " " << c.n << " " << c.extra;
}

TEST(ClipRules, OnlyTheLastLineFeedOfATextChunkGetsACarriageReturn) {
  EXPECT_EQ(clip_needs_cr(1, "abc\n", 4), 1);
  EXPECT_EQ(clip_needs_cr(1, "a\nbc", 4), 0);
  EXPECT_EQ(clip_needs_cr(1, "", 0), 0);
  EXPECT_EQ(clip_needs_cr(3, "abc\n", 4), 0) << "other data stays as it is";
}

TEST(ClipRules, ReadHandsOnTheShorterOfSizeLessOneAndTheText) {
  struct Case {
    int kind;
    const char *data;
    uint32_t size, handed;
  };
  // clang-format off
  const Case cases[] = {
      {1, "abc\0\0\0\0", 8, 3},   // the platform's block is larger than the text
      {1, "abcd", 5, 4},          // the writer's zero byte
      {1, "abcdefg", 5, 4},       // no zero byte within: size - 1
      {1, "", 1, 0},
      {1, "x", 0, 0},
      {3, "ab\0cd", 6, 5},        // other data is not text: size - 1
  };
  // clang-format on
  for (const Case &c : cases) EXPECT_EQ(clip_read_length(c.kind, c.data, c.size), c.handed) << c.data;
}

}  // namespace

#include <cstring>
#include <string>
#include <vector>

#include "gem/vdi/workstation.h"
#include "platform/clipboard.h"

namespace {

// The bytes of a format on the clipboard, all of its block.
std::string clipboard_bytes(PF_UINT format) {
  if (!pf_open_clipboard(nullptr)) return "(not open)";
  std::string out = "(none)";
  PF_HGLOBAL block = pf_get_clipboard_data(format);
  if (block) {
    const char *data = static_cast<const char *>(pf_global_lock(block));
    out.assign(data, pf_global_size(block));
    pf_global_unlock(block);
  }
  pf_close_clipboard();
  return out;
}

void put_on_clipboard(PF_UINT format, const std::string &bytes, bool empty = true) {
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  if (empty) pf_empty_clipboard();
  PF_HGLOBAL block = pf_global_alloc(PF_GMEM_MOVEABLE, bytes.size());
  std::memcpy(pf_global_lock(block), bytes.data(), bytes.size());
  pf_global_unlock(block);
  pf_set_clipboard_data(format, block);
  pf_close_clipboard();
}

class ClipTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    pf_clipboard_reset();
    vdi_ws_init(&ws);
  }
  void TearDown() override { pf_clipboard_reset(); }

  std::string write(std::initializer_list<std::string> chunks, int kind = CLIP_TEXT, int append = 0) {
    CLIP_XFER *t = clip_open_write(&ws, kind, append);
    if (!t) return "(no transfer)";
    for (const std::string &c : chunks) EXPECT_EQ(clip_append(t, c.data(), static_cast<uint32_t>(c.size())), 1);
    clip_commit(t);
    return clipboard_bytes(static_cast<PF_UINT>(clip_format_of(kind)));
  }

  // What a read hands on.
  std::string read(int kind = CLIP_TEXT) {
    std::string got = "(no call)";
    CLIP_XFER *t = clip_read(
        &ws, kind,
        [](const char *data, uint32_t n, void *user) { *static_cast<std::string *>(user) = std::string(data, n); },
        &got);
    if (!t) return "(no transfer)";
    clip_commit(t);
    return got;
  }

  WORKSTATION ws;
};

TEST_F(ClipTransfer, WritesEndEachChunksLineFeedWithCrLfAndAZero) {
  struct Case {
    std::vector<std::string> chunks;
    std::string bytes;
  };
  // clang-format off
  const Case cases[] = {
      {{"abc\n"}, std::string("abc\r\n\0", 6)},
      {{"ab\n", "cd\n"}, std::string("ab\r\ncd\r\n\0", 9)},
      {{"a\nb"}, std::string("a\nb\0", 4)},
      {{"a\nb", "\n"}, std::string("a\nb\r\n\0", 6)},
      // Atari text reaches the clipboard in the Windows character set.
      {{"Gr\x9E\x94" "e"}, std::string("Gr\xDF\xF6" "e\0", 6)},
  };
  // clang-format on
  for (const Case &c : cases) {
    CLIP_XFER *t = clip_open_write(&ws, CLIP_TEXT, 0);
    ASSERT_NE(t, nullptr);
    for (const std::string &chunk : c.chunks) clip_append(t, chunk.data(), static_cast<uint32_t>(chunk.size()));
    clip_commit(t);
    EXPECT_EQ(clipboard_bytes(PF_CF_TEXT), c.bytes) << c.chunks[0];
  }
}

TEST_F(ClipTransfer, CapacityGrowsByTheChunkAndAKilobyte) {
  CLIP_XFER *t = clip_open_write(&ws, CLIP_TEXT, 0);
  ASSERT_NE(t, nullptr);
  std::string big(3000, 'x');
  ASSERT_EQ(clip_append(t, big.data(), 3000), 1);
  EXPECT_EQ(t->capacity, 4024u);
  EXPECT_EQ(t->length, 3000u);
  clip_commit(t);
  EXPECT_EQ(clipboard_bytes(PF_CF_TEXT), big + std::string(1, '\0')) << "the block shrinks to the text";
}

TEST_F(ClipTransfer, AppendKeepsTheOtherFormatsAndAPlainWriteEmptiesFirst) {
  put_on_clipboard(PF_CF_DIB, std::string("dib", 3));
  write({"text"}, CLIP_TEXT, 1);
  EXPECT_EQ(clipboard_bytes(PF_CF_DIB), "dib");
  write({"text"}, CLIP_TEXT, 0);
  EXPECT_EQ(clipboard_bytes(PF_CF_DIB), "(none)");
  EXPECT_EQ(clipboard_bytes(PF_CF_TEXT), std::string("text\0", 5));
}

TEST_F(ClipTransfer, AWriteWithNothingAppendedHandsNothingOver) {
  put_on_clipboard(PF_CF_TEXT, std::string("old\0", 4));
  CLIP_XFER *t = clip_open_write(&ws, CLIP_TEXT, 1);
  ASSERT_NE(t, nullptr);
  clip_commit(t);
  EXPECT_EQ(clipboard_bytes(PF_CF_TEXT), std::string("old\0", 4));
  clip_commit(nullptr);
}

TEST_F(ClipTransfer, OtherKindsTravelUnconvertedInTheirFormats) {
  EXPECT_EQ(write({std::string("a\nb\n\x9E", 5)}, 3), std::string("a\nb\n\x9E\0", 6));
  EXPECT_EQ(read(3), std::string("a\nb\n\x9E", 5));
  EXPECT_EQ(read(2), "(no transfer)") << "no metafile on the clipboard";
}

TEST_F(ClipTransfer, ReadsHandOnOemTextAndKeepItsLineEnds) {
  struct Case {
    std::string on_clipboard;  // CF_TEXT bytes
    std::string handed;
  };
  const Case cases[] = {
      {std::string("ab\r\ncd\0", 7), "ab\r\ncd"},
      {std::string("\xE4\xDF\0", 3), "\x84\xE1"},  // CP1252 to CP437
      {std::string("abc\0\0\0\0\0", 8), "abc"},    // a block larger than its text
      {std::string("x\0", 2), "x"},
  };
  for (const Case &c : cases) {
    put_on_clipboard(PF_CF_TEXT, c.on_clipboard);
    EXPECT_EQ(read(), c.handed);
    EXPECT_EQ(clipboard_bytes(PF_CF_TEXT), c.on_clipboard) << "a read leaves the clipboard as it was";
  }
}

// Writing converts Atari to Windows, reading Windows to OEM: the Atari sharp s (0x9E) comes
// back as the OEM one (0xE1), and a line feed comes back as CR LF.
TEST_F(ClipTransfer, WritingAndReadingAreNotInverse) {
  write({"\x9E\n"});
  EXPECT_EQ(read(), "\xE1\r\n");
}

TEST_F(ClipTransfer, NoTextNoRead) {
  EXPECT_EQ(read(), "(no transfer)");
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  EXPECT_EQ(clip_open_write(&ws, CLIP_TEXT, 0), nullptr) << "the clipboard is open already";
  pf_close_clipboard();
}

}  // namespace
