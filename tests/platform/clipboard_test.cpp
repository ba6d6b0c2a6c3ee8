// The clipboard: formats put in and read back, the three text formats standing in for each
// other, emptying and appending, registered formats, the refusals outside open and close, and
// the text that goes to and comes from the desktop's clipboard through the host.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform_helpers.h"

namespace {

// The tests put movable global blocks into the clipboard and read them back whole, so terminators
// and lengths are compared along with the text. A block that pf_set_clipboard_data accepts belongs
// to the clipboard from then on, while a refused one stays with the caller. The fixture resets the
// clipboard around each test and compares the number of live blocks, which turns a leak into a
// failure. Data is read and changed between open and close; opening also fetches what the host has
// new, and closing publishes what changed. Desktop stands in for that host and records what it is
// given.
PF_HGLOBAL block_of_bytes(const void *bytes, size_t n) {
  PF_HGLOBAL block = pf_global_alloc(PF_GMEM_MOVEABLE, n);
  std::memcpy(pf_global_lock(block), bytes, n);
  pf_global_unlock(block);
  return block;
}

// The + 1 takes the terminating 0 into the block, so "abc\r\n" becomes 6 bytes.
PF_HGLOBAL text_block(const char *text) { return block_of_bytes(text, std::strlen(text) + 1); }

std::string bytes_of(PF_HGLOBAL block) {
  const char *data = (const char *)pf_global_lock(block);
  // The length comes from the block and not from a terminator, so zeros inside the data and at its
  // end are kept. A lock that gives null yields an empty string.
  std::string out(data ? data : "", data ? pf_global_size(block) : 0);
  pf_global_unlock(block);
  return out;
}

std::u16string units_of(PF_HGLOBAL block) {
  std::string bytes = bytes_of(block);
  // The division drops an odd last byte. The units are copied with memcpy, since the byte buffer
  // must not be read as char16_t through a cast.
  std::u16string out(bytes.size() / 2, u'\0');
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

class Clipboard : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    pf_clipboard_reset();
    // Without a host, closing the clipboard publishes nothing, so tests that do not ask for a
    // desktop never touch the Desktop record.
    pf_clipboard_set_host(nullptr);
    // Counted after the reset, so that blocks left in the clipboard by an earlier test are not
    // part of the baseline.
    blocks_before = pf_handle_count(PF_KIND_GLOBAL);
  }
  void TearDown() override {
    // The clipboard still owns the blocks of the last put, so it has to let them go before the
    // count is compared.
    pf_clipboard_reset();
    EXPECT_EQ(pf_handle_count(PF_KIND_GLOBAL), blocks_before) << "every block is freed";
    KitTest::TearDown();
  }
  // Opens, empties, puts in one text block as a format and closes.
  void put_text(PF_UINT format, const char *text) {
    ASSERT_TRUE(pf_open_clipboard(nullptr));
    // Without the emptying this would append, and formats from an earlier put would stay beside
    // the new one.
    pf_empty_clipboard();
    ASSERT_NE(pf_set_clipboard_data(format, text_block(text)), nullptr);
    pf_close_clipboard();
  }
  int blocks_before = 0;
};

TEST_F(Clipboard, TextPutInAsOneFormatIsReadAsEach) {
  put_text(PF_CF_TEXT, "abc\r\n");
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  // The explicit length of 6 makes the expected string include the literal's own terminating 0,
  // which is part of the block.
  EXPECT_EQ(bytes_of(pf_get_clipboard_data(PF_CF_TEXT)), std::string("abc\r\n", 6));
  EXPECT_EQ(bytes_of(pf_get_clipboard_data(PF_CF_OEMTEXT)), std::string("abc\r\n", 6));
  EXPECT_EQ(units_of(pf_get_clipboard_data(PF_CF_UNICODETEXT)), std::u16string(u"abc\r\n\0", 6));
  // Only the text formats stand in for each other; a picture format that was not put in gives
  // null.
  EXPECT_EQ(pf_get_clipboard_data(PF_CF_DIB), nullptr);
  pf_close_clipboard();
}

TEST_F(Clipboard, AConvertedTextNeverOutlivesANewOriginal) {
  put_text(PF_CF_TEXT, "old");
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  // This read is part of the setup: it makes the converted copy that must be gone after the next
  // put.
  EXPECT_EQ(units_of(pf_get_clipboard_data(PF_CF_UNICODETEXT)), std::u16string(u"old\0", 4));
  // Appending without emptying: the new text replaces the old and the made copy goes.
  pf_set_clipboard_data(PF_CF_TEXT, text_block("new"));
  EXPECT_EQ(units_of(pf_get_clipboard_data(PF_CF_UNICODETEXT)), std::u16string(u"new\0", 4));
  pf_close_clipboard();
}

TEST_F(Clipboard, FormatsAreListedAsPutInThenTheConvertedOnes) {
  PF_UINT private_format = pf_register_clipboard_format("Varn object");
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  pf_empty_clipboard();
  // Three bytes without a terminator, so a private format that was treated as text would come back
  // with another length or content.
  pf_set_clipboard_data(private_format, block_of_bytes("\1\2\3", 3));
  pf_set_clipboard_data(PF_CF_OEMTEXT, text_block("x"));
  pf_set_clipboard_data(PF_CF_DIB, block_of_bytes("BM", 2));
  std::vector<PF_UINT> formats;
  // Asking with 0 gives the first format, asking with a format gives the one after it, and a
  // result of 0 ends the list.
  for (PF_UINT format = pf_enum_clipboard_formats(0); format; format = pf_enum_clipboard_formats(format))
    formats.push_back(format);
  // OEM text was put in, so Unicode and ANSI text are the two that can be made from it, and they
  // follow all the originals.
  EXPECT_EQ(formats, (std::vector<PF_UINT>{private_format, PF_CF_OEMTEXT, PF_CF_DIB, PF_CF_UNICODETEXT, PF_CF_TEXT}));
  pf_close_clipboard();
  const PF_UINT available[] = {private_format, PF_CF_OEMTEXT, PF_CF_TEXT, PF_CF_UNICODETEXT, PF_CF_DIB};
  // Availability is asked with the clipboard closed, unlike the reading and listing calls, which
  // need it open.
  for (PF_UINT format : available) EXPECT_TRUE(pf_is_clipboard_format_available(format)) << format;
  EXPECT_FALSE(pf_is_clipboard_format_available(PF_CF_WAVE));
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  EXPECT_EQ(bytes_of(pf_get_clipboard_data(private_format)), std::string("\1\2\3", 3)) << "carried as it is";
  pf_close_clipboard();
}

TEST_F(Clipboard, AppendingKeepsOtherFormatsEmptyingDropsThem) {
  put_text(PF_CF_TEXT, "text");
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  pf_set_clipboard_data(PF_CF_DIB, block_of_bytes("BM", 2));
  pf_close_clipboard();
  EXPECT_TRUE(pf_is_clipboard_format_available(PF_CF_TEXT));
  EXPECT_TRUE(pf_is_clipboard_format_available(PF_CF_DIB));
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  pf_empty_clipboard();
  pf_close_clipboard();
  EXPECT_FALSE(pf_is_clipboard_format_available(PF_CF_TEXT));
  EXPECT_FALSE(pf_is_clipboard_format_available(PF_CF_DIB));
}

TEST_F(Clipboard, RefusesCallsOutsideOpenAndClose) {
  // One block serves the whole test: as long as the calls refuse it, it stays the program's and
  // can be offered again.
  PF_HGLOBAL block = text_block("x");
  EXPECT_EQ(pf_set_clipboard_data(PF_CF_TEXT, block), nullptr);
  EXPECT_EQ(pf_get_last_error(), (uint32_t)PF_ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(pf_empty_clipboard());
  EXPECT_EQ(pf_get_clipboard_data(PF_CF_TEXT), nullptr);
  EXPECT_EQ(pf_enum_clipboard_formats(0), 0u);
  EXPECT_FALSE(pf_close_clipboard());
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  EXPECT_FALSE(pf_open_clipboard(nullptr)) << "a second open waits for the close";
  EXPECT_EQ(pf_set_clipboard_data(PF_CF_TEXT, nullptr), nullptr) << "no rendering on request";
  EXPECT_EQ(pf_set_clipboard_data(0, block), nullptr);
  EXPECT_EQ(pf_set_clipboard_data(PF_CF_BITMAP, block), nullptr);
  ASSERT_EQ(pf_set_clipboard_data(PF_CF_TEXT, block), block);
  // A block held under two formats would have two owners inside the clipboard and be freed twice
  // when it is emptied.
  EXPECT_EQ(pf_set_clipboard_data(PF_CF_OEMTEXT, block), nullptr) << "one block, one format";
  pf_close_clipboard();
  // pf_global_free gives the handle back when it fails and null when it succeeds, so getting the
  // block back means that it was not freed.
  EXPECT_EQ(pf_global_free(block), block) << "the clipboard's block is not the program's to free";
}

TEST_F(Clipboard, RegisteredNamesKeepTheirNumbersInAnyCase) {
  PF_UINT first = pf_register_clipboard_format("Varn object");
  // Registered formats are numbered from 0xC000 up, apart from the predefined ones, and 0 is left
  // to mean failure.
  EXPECT_GE(first, 0xC000u);
  EXPECT_EQ(pf_register_clipboard_format("VARN OBJECT"), first);
  EXPECT_NE(pf_register_clipboard_format("Varn icon"), first);
  EXPECT_EQ(pf_register_clipboard_format(""), 0u);
  EXPECT_EQ(pf_register_clipboard_format(nullptr), 0u);
}

TEST_F(Clipboard, TheOwnerIsTheWindowThatEmptiedIt) {
  register_test_class("Editor");
  PF_HWND window = make_window("Editor", PF_WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  ASSERT_TRUE(pf_open_clipboard(window));
  EXPECT_EQ(pf_get_clipboard_owner(), nullptr) << "opening alone takes no ownership";
  // Ownership passes here, to the window that was named at the open; it lasts beyond the close and
  // ends with the window.
  pf_empty_clipboard();
  pf_close_clipboard();
  EXPECT_EQ(pf_get_clipboard_owner(), window);
  pf_destroy_window(window);
  EXPECT_EQ(pf_get_clipboard_owner(), nullptr) << "a window that went owns nothing";
  EXPECT_FALSE(pf_open_clipboard(window)) << "nor opens it";
}

TEST_F(Clipboard, TextKeepsItsCharactersAcrossTheCodePages) {
  // "Größe" in CP1252; the same letters in CP437 are 0x94 and 0xE1.
  put_text(PF_CF_TEXT,
           "Gr\xF6\xDF"
           "e");
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  EXPECT_EQ(bytes_of(pf_get_clipboard_data(PF_CF_OEMTEXT)), std::string("Gr\x94\xE1"
                                                                        "e\0",
                                                                        6));
  EXPECT_EQ(units_of(pf_get_clipboard_data(PF_CF_UNICODETEXT)), std::u16string(u"Gr\u00F6\u00DFe\0", 6));
  pf_close_clipboard();
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  pf_empty_clipboard();
  const char16_t euro[] = u"1\u20AC \u0101";  // the euro sign is in CP1252, a with macron in neither
  // sizeof counts the terminator too: 5 units of 2 bytes, so 10 bytes.
  PF_HGLOBAL block = pf_global_alloc(PF_GMEM_MOVEABLE, sizeof euro);
  std::memcpy(pf_global_lock(block), euro, sizeof euro);
  pf_global_unlock(block);
  pf_set_clipboard_data(PF_CF_UNICODETEXT, block);
  // The euro sign has byte 0x80 in CP1252, and the a with macron falls back on its plain letter.
  // CP437 has no euro sign and no letter to put in its place, hence the '?' below.
  EXPECT_EQ(bytes_of(pf_get_clipboard_data(PF_CF_TEXT)), std::string("1\x80 a\0", 5));
  EXPECT_EQ(bytes_of(pf_get_clipboard_data(PF_CF_OEMTEXT)), std::string("1? a\0", 5));
  pf_close_clipboard();
}

// A desktop clipboard as the host keeps it.
struct Desktop {
  std::vector<std::string> published;  // the text, "-" without text, "+picture" with a DIB
  // Set by a test to announce a copy made elsewhere; the next fetch clears it.
  bool changed_outside = false;
  PF_CLIPBOARD_CONTENT outside = {false, QString(), QByteArray()};
};
// The host's callbacks get no context pointer, so their state has to be global. The tests that
// install the host assign a fresh Desktop first, or they would see the texts of an earlier test.
Desktop desktop;

void desktop_publish(const PF_CLIPBOARD_CONTENT *content) {
  // The text is recorded as it arrives, with its line ends, so the tests can check the conversion.
  std::string text = content->has_text ? content->text.toStdString() : "-";
  desktop.published.push_back(content->dib.isEmpty() ? text : text + "+picture");
}

int desktop_fetch(PF_CLIPBOARD_CONTENT *content) {
  // 0 reports that nothing new was copied outside and leaves content alone; the clipboard then
  // keeps what it has.
  if (!desktop.changed_outside) return 0;
  // Cleared before the content is handed over, so one outside copy is taken once and later opens
  // find nothing new.
  desktop.changed_outside = false;
  *content = desktop.outside;
  return 1;
}

const PF_CLIPBOARD_HOST DESKTOP_HOST = {desktop_publish, desktop_fetch};

TEST_F(Clipboard, TextAndPicturesReachTheDesktopAtCloseWithTheirLineEnds) {
  desktop = Desktop();
  pf_clipboard_set_host(&DESKTOP_HOST);
  put_text(PF_CF_TEXT, "one\r\ntwo\r\n");
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  pf_close_clipboard();  // nothing changed: nothing published
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  pf_empty_clipboard();
  pf_set_clipboard_data(PF_CF_DIB, block_of_bytes("BM", 2));
  pf_close_clipboard();
  // The first entry has plain \n where \r\n was put in. The close without a change adds no entry,
  // and the picture without text is recorded as "-+picture".
  EXPECT_EQ(desktop.published, (std::vector<std::string>{"one\ntwo\n", "-+picture"}));
  pf_clipboard_set_host(nullptr);
}

TEST_F(Clipboard, WhatAnotherProgramCopiedReplacesTheClipboardAtOpen) {
  desktop = Desktop();
  pf_clipboard_set_host(&DESKTOP_HOST);
  // This close publishes once, which is the single entry that the last check still expects after
  // two takeovers.
  put_text(PF_CF_TEXT, "ours");
  desktop.changed_outside = true;
  desktop.outside = {true, QStringLiteral("theirs\nline 2"), QByteArray("DIB bytes")};
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  // The \n of the desktop becomes \r\n: 6 + 2 + 6 characters and the terminator make 15 bytes.
  EXPECT_EQ(bytes_of(pf_get_clipboard_data(PF_CF_TEXT)), std::string("theirs\r\nline 2", 15));
  EXPECT_EQ(bytes_of(pf_get_clipboard_data(PF_CF_DIB)), std::string("DIB bytes")) << "a picture comes as CF_DIB";
  EXPECT_EQ(pf_get_clipboard_owner(), nullptr);
  pf_close_clipboard();
  // Another program that leaves no text on the desktop's clipboard leaves none here either.
  desktop.changed_outside = true;
  desktop.outside = {false, QString(), QByteArray()};
  ASSERT_TRUE(pf_open_clipboard(nullptr));
  // An empty outside clipboard still counts as a change, so the texts and the picture taken over
  // before are dropped.
  EXPECT_EQ(pf_enum_clipboard_formats(0), 0u);
  pf_close_clipboard();
  EXPECT_TRUE(desktop.published.size() == 1) << "taking over from the desktop publishes nothing back";
  pf_clipboard_set_host(nullptr);
}

}  // namespace
