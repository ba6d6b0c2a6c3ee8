// Resource files loaded at run time: a small resource written byte by byte loads in both byte
// orders and is fixed for the screen; truncated and hostile copies are refused with a log line
// below alert level; the file is found beside the program before the current folder; the
// rsrc_gaddr lookups and their index errors.
#include "gem/objects/rsrt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/rsc_fixture.h"
#include "common/temp_dir.h"
#include "gem/objects/rsc_screen.h"
#include "resource/host.h"
#include "support/log.h"
#include "support/path.h"

namespace {

// Counts the alerts the log raises through its hook, so a test can show that none came up.
int alerts_shown = 0;
int count_alert(const char *) {
  alerts_shown++;
  return 1;
}

// A dialog with a field whose file length is too short for its template, a popup that names
// the second tree and one that names nothing, a button at x = 3 cells + 2 pixels, an image;
// the popup's choices as the second tree; a free string and a free image.
RscFixture small_resource(int order) {
  RscFixture fx;
  fx.order = order;
  FxTree dialog;
  dialog.objects.push_back(fx_object(G_BOX, 2, 1, 40, 10));
  FxObject field = fx_text_object(G_FTEXT, "", "Name: ____", "XXXX");
  // The template has four places, which need 5 bytes with the terminator. The loader has to
  // correct this 2 and provide the larger buffer.
  field.ted.txtlen = 2;
  dialog.objects.push_back(field);
  FxObject popup = fx_text_object(G_FBOXTEXT, "cm", "", "units");
  // ext is the high byte of the type word: 0x11 on a G_FBOXTEXT gives 0x111E, a popup. Its
  // validation text "units" is the name it looks for.
  popup.ext = 0x11;
  dialog.objects.push_back(popup);
  FxObject stray = fx_text_object(G_FBOXTEXT, "x", "", "nothing");
  stray.ext = 0x11;
  dialog.objects.push_back(stray);
  FxObject ok = fx_string_object(G_BUTTON, "OK");
  ok.x = 0x0203;
  ok.h = 0xFF01;
  dialog.objects.push_back(ok);
  FxObject image = fx_object(G_IMAGE, 1, 1, 2, 1);
  image.image.data = {0xF0, 0x0F};
  dialog.objects.push_back(image);
  // Gives the parent of each object in order, so the root has -1 and the other five hang below
  // object 0. It comes after the last push because it needs an entry for each object.
  fx_link(dialog, {-1, 0, 0, 0, 0, 0});
  fx.trees.push_back(dialog);
  FxTree choices;
  // The root's text is the name the popup refers to. Its x of 5 must be gone after loading,
  // because roots move to 0,0.
  FxObject root = fx_text_object(G_BOXTEXT, "units");
  root.ext = 0x63;
  root.x = 5;
  choices.objects.push_back(root);
  choices.objects.push_back(fx_string_object(G_STRING, "cm"));
  choices.objects.push_back(fx_string_object(G_STRING, "inch"));
  fx_link(choices, {-1, 0, 0});
  fx.trees.push_back(choices);
  // The free string and image belong to no tree and are reached through lookups of their own.
  fx.strings = {"Hello"};
  fx.images.resize(1);
  fx.images[0].data = {0xAA, 0x55};
  return fx;
}

class RsrtTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    alerts_shown = 0;
    // The hook is global, so the previous one is kept and put back in TearDown before the base
    // class cleans up.
    previous_alert_ = log_set_alert_hook(count_alert);
  }
  void TearDown() override {
    log_set_alert_hook(previous_alert_);
    TempDirTest::TearDown();
  }
  // Writes the bytes as a file and loads it by its full path; the log lines into *log.
  int load(const std::vector<uint8_t> &bytes, RSRT_IMAGE **image, std::string *log = nullptr,
           const std::string &name = "fx.rsc") {
    std::string path = at(name);
    EXPECT_TRUE(fx_write_file(path, bytes));
    // The log is written to standard output. The capture covers just the load call, and the text
    // goes to the caller if a log string was passed.
    testing::internal::CaptureStdout();
    int result = rsrt_load(image, path.c_str(), 0);
    std::string out = testing::internal::GetCapturedStdout();
    if (log) *log = out;
    return result;
  }

 private:
  LOG_ALERT_HOOK previous_alert_ = nullptr;
};

TEST_F(RsrtTest, LoadsMotorolaAndIntelTheSame) {
  // The expected values are the same for both byte orders, so a field left unswapped shows up in
  // one of the two rounds.
  for (int order : {FX_MOTOROLA, FX_INTEL}) {
    SCOPED_TRACE(order == FX_MOTOROLA ? "Motorola" : "Intel");
    RSRT_IMAGE *image = nullptr;
    ASSERT_EQ(load(rsc_fixture_bytes(small_resource(order)), &image), 1);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->tree_count, 2);
    // Six objects of the dialog and three of the choices.
    EXPECT_EQ(image->object_count, 9);
    // Type 0 looks up a tree; further down type 5 gives a free string and type 6 a free image.
    OBJECT *dialog = static_cast<OBJECT *>(rsrt_gaddr(image, 0, 0));
    OBJECT *choices = static_cast<OBJECT *>(rsrt_gaddr(image, 0, 1));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(choices, nullptr);
    EXPECT_EQ(choices, &image->objects[6]) << "the trees follow each other in one array";
    EXPECT_EQ(dialog[0].ob_x, 0) << "roots move to 0,0";
    EXPECT_EQ(dialog[0].ob_y, 0);
    EXPECT_EQ(dialog[0].ob_width, 40 * 8);
    EXPECT_EQ(choices[0].ob_x, 0);
    EXPECT_EQ(dialog[4].ob_x, 3 * 8 + 2) << "0x0203 is 3 cells and 2 pixels";
    EXPECT_EQ(dialog[4].ob_height, 16 - 1) << "0xFF01 is one cell less a pixel";
    EXPECT_STREQ(dialog[4].ob_spec.free_string, "OK");
    EXPECT_TRUE(dialog[5].ob_flags & OF_LASTOB);

    TEDINFO *field = dialog[1].ob_spec.tedinfo;
    EXPECT_EQ(field->te_txtlen, 5) << "four places of the template and the end";
    // Four characters and the terminator fill 5 bytes, more than the length of 2 in the file would
    // have provided.
    std::strcpy(field->te_ptext, "abcd");  // the buffer holds the full field (ASan checks)
    EXPECT_EQ(dialog[2].ob_spec.tedinfo->te_pvalid, reinterpret_cast<char *>(choices))
        << "the popup finds the tree whose root names it";
    EXPECT_STREQ(dialog[3].ob_spec.tedinfo->te_pvalid, "nothing") << "a name that matches nothing stays";

    EXPECT_STREQ(static_cast<char *>(rsrt_gaddr(image, 5, 0)), "Hello");
    BITBLK *free_image = static_cast<BITBLK *>(rsrt_gaddr(image, 6, 0));
    ASSERT_NE(free_image, nullptr);
    // Bitmap data are bytes and must not be swapped, so 0xAA comes first in the Intel file as
    // well.
    EXPECT_EQ(free_image->bi_pdata[0], 0xAA) << "bitmaps in screen order";
    EXPECT_EQ(dialog[5].ob_spec.bitblk->bi_pdata[0], 0xF0);
    EXPECT_EQ(rsrt_free(image), 1);
  }
}

TEST_F(RsrtTest, LookupsGiveTheFieldsOfTheirRecords) {
  RSRT_IMAGE *image = nullptr;
  ASSERT_EQ(load(rsc_fixture_bytes(small_resource(FX_MOTOROLA)), &image), 1);
  OBJECT *dialog = image->trees[0];
  TEDINFO *field = dialog[1].ob_spec.tedinfo;
  struct Lookup {
    int type, index;
    void *expected;
  };
  // Many lookups give the address of a pointer field. Types 2 and 8 expect the same address
  // because te_ptext is the first member of a TEDINFO. Object indexes run through both trees, so 8
  // is the last one and 9 finds nothing.
  const Lookup lookups[] = {
      {1, 4, &dialog[4]},
      {7, 4, &dialog[4].ob_spec},
      {2, 0, &field->te_ptext},
      {8, 0, &field->te_ptext},
      {9, 0, &field->te_ptmplt},
      {10, 0, &field->te_pvalid},
      {4, 0, &dialog[5].ob_spec.bitblk->bi_pdata},
      {14, 1, &image->images[0]->bi_pdata},  // free images count after the objects' images
      {15, 0, &image->strings[0]},
      {16, 0, &image->images[0]},
      {3, 0, nullptr},  // no icon in the file
      {1, 9, nullptr},
      {17, 0, nullptr},
  };
  for (const Lookup &l : lookups)
    EXPECT_EQ(rsrt_gaddr(image, l.type, l.index), l.expected) << "type " << l.type << " index " << l.index;
  rsrt_free(image);
}

TEST_F(RsrtTest, IndexErrorsOfTreesStringsAndImagesAreLogged) {
  RSRT_IMAGE *image = nullptr;
  ASSERT_EQ(load(rsc_fixture_bytes(small_resource(FX_INTEL)), &image), 1);
  struct Miss {
    int type, index;
    const char *line;
  };
  // Each index equals the number of entries, 2 trees, 1 string and 1 image, and so is the first
  // one out of range.
  const Miss misses[] = {
      {0, 2, "Tree index 2 out of range"},
      {15, 1, "String index 1 falsch"},
      {16, 1, "BITBLK index 1 falsch"},
  };
  for (const Miss &m : misses) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(rsrt_gaddr_raw(image, m.type, m.index), nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(m.line), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR"), std::string::npos) << out;
  }
  rsrt_free(image);
}

TEST_F(RsrtTest, TruncatedCopiesAreRefused) {
  std::vector<uint8_t> whole = rsc_fixture_bytes(small_resource(FX_MOTOROLA));
  // Cuts the file at each length from 0 up to one byte short; the full length is left out because
  // it loads.
  for (size_t size = 0; size < whole.size(); size++) {
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
    RSRT_IMAGE *image = nullptr;
    std::string log;
    EXPECT_EQ(load(cut, &image, &log), 0) << size << " bytes";
    EXPECT_EQ(image, nullptr);
    EXPECT_NE(log.find("not loaded"), std::string::npos) << size << " bytes: " << log;
    // Does nothing after a refusal, since null is accepted, and frees the image if a cut copy was
    // loaded after all.
    rsrt_free(image);
  }
  EXPECT_EQ(alerts_shown, 0) << "a refused file is logged below alert level";
}

TEST_F(RsrtTest, HostileCopiesAreRefused) {
  FxLayout layout;
  std::vector<uint8_t> whole = rsc_fixture_bytes(small_resource(FX_MOTOROLA), &layout);
  // The file offset of the TEDINFO of object 1 in the first tree, whose first field is the text
  // offset.
  uint32_t field_ted = layout.specs[0][1];
  struct Patch {
    const char *what;
    // The offset in the file, then the value put there and its width, 2 or 4 bytes. Within an
    // object ob_next is at 0, ob_head at 2 and ob_type at 6.
    size_t at;
    uint32_t value;
    int bytes;
    // Text expected in the log line. An empty one is found in any string, so for those cases the
    // check on "not loaded" does the work.
    const char *reason;
  };
  // clang-format off
    const Patch patches[] = {
        {"object count beyond the file", 20, 0x7FFF, 2, ""},
        {"tree index beyond the file", layout.trindex, 0x00FFFFF0, 4, ""},
        {"text offset beyond the file", field_ted, 0x00FFFFF0, 4, ""},
        {"child link beyond the objects", layout.objects[0][0] + 2, 40, 2, "ob_head out of range"},
        {"a child that links back to itself", layout.objects[0][1], 1, 2, "ob_next leads back into the tree"},
        {"unknown object type", layout.objects[0][4] + 6, 0x0055, 2, "unknown object type"},
        {"free-string offset beyond the file", layout.frstr, 0x00FFFFF0, 4, ""},
    };
  // clang-format on
  for (const Patch &p : patches) {
    // A fresh copy for each patch, so that a refusal comes from this one change.
    std::vector<uint8_t> bytes = whole;
    // The patches are written in Motorola order because the file is; the other order would store a
    // different value.
    if (p.bytes == 2)
      fx_put16(bytes, p.at, static_cast<uint16_t>(p.value), FX_MOTOROLA);
    else
      fx_put32(bytes, p.at, p.value, FX_MOTOROLA);
    RSRT_IMAGE *image = nullptr;
    std::string log;
    EXPECT_EQ(load(bytes, &image, &log), 0) << p.what;
    EXPECT_EQ(image, nullptr) << p.what;
    EXPECT_NE(log.find("not loaded"), std::string::npos) << p.what << ": " << log;
    EXPECT_NE(log.find(p.reason), std::string::npos) << p.what << ": " << log;
    // A refusal is logged, but not as an error, which fits the alert count of 0 below.
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << p.what << ": " << log;
  }
  EXPECT_EQ(alerts_shown, 0);
}

TEST_F(RsrtTest, LargeFilesAreRefusedUnread) {
  std::vector<uint8_t> bytes = rsc_fixture_bytes(small_resource(FX_INTEL));
  // One byte over the limit. The added bytes follow a complete resource, so the size is the one
  // thing left to refuse.
  bytes.resize(RSRT_LARGEST_FILE + 1);
  RSRT_IMAGE *image = nullptr;
  std::string log;
  EXPECT_EQ(load(bytes, &image, &log), 0);
  EXPECT_NE(log.find("larger than"), std::string::npos) << log;
}

const int16_t *palette_seen = nullptr;
// The first entries are copied during the call, because the array behind the pointer may be gone
// when the test compares them.
int16_t palette_first[4];
void record_palette(const int16_t *entries) {
  palette_seen = entries;
  std::memcpy(palette_first, entries, sizeof palette_first);
}
void cell_10_by_20(int16_t *w, int16_t *h) {
  *w = 10;
  *h = 20;
}

TEST_F(RsrtTest, PaletteAndCharacterCellComeFromTheScreen) {
  RSC_SCREEN screen{};
  screen.init_palette = record_palette;
  screen.char_cell = cell_10_by_20;
  const RSC_SCREEN *previous = rsc_set_screen(&screen);
  RscFixture fx = small_resource(FX_MOTOROLA);
  fx.palette.assign(1024, 0);
  // Entries 0 and 3 lie within the four that record_palette copies.
  fx.palette[0] = 1000;
  fx.palette[3] = 7;
  fx.extension = true;
  fx.version = 4;  // the extension array is announced
  RSRT_IMAGE *image = nullptr;
  palette_seen = nullptr;
  EXPECT_EQ(load(rsc_fixture_bytes(fx), &image), 1);
  // Put back before the first ASSERT, which could leave the test early with the global still
  // pointing at the local screen.
  rsc_set_screen(previous);
  ASSERT_NE(image, nullptr);
  EXPECT_NE(palette_seen, nullptr);
  EXPECT_EQ(palette_first[0], 1000);
  EXPECT_EQ(palette_first[3], 7);
  // The same units as with the default cell now give 32 and 19 pixels instead of 26 and 15.
  EXPECT_EQ(image->trees[0][4].ob_x, 3 * 10 + 2);
  EXPECT_EQ(image->trees[0][4].ob_height, 20 - 1);
  rsrt_free(image);
}

int cant_open_reports = 0;
std::string cant_open_name;
void record_cant_open(const char *path) {
  cant_open_reports++;
  cant_open_name = path;
}

// The folder "rsh" beside the test program, the one the loader looks in first.
std::string program_rsh_folder() {
  char buf[PATH_MAX_LEN];
  char os[PATH_MAX_LEN];
  // The path is built in the program's own form first and then converted for the file system
  // calls.
  path_in_program_dir(buf, "rsh");
  path_to_os(os, buf);
  return os;
}

TEST_F(RsrtTest, AFileBesideTheProgramComesBeforeTheCurrentFolder) {
  // The program's folder is shared by test runs, unlike the temporary one, so the process number
  // keeps runs at the same time apart.
  std::string name = "rsrt_" + std::to_string(getpid()) + ".rsc";
  std::string rsh = program_rsh_folder();
  std::filesystem::create_directories(rsh);
  RscFixture beside = small_resource(FX_MOTOROLA);
  beside.strings = {"beside the program"};
  ASSERT_TRUE(fx_write_file(rsh + "/" + name, rsc_fixture_bytes(beside)));
  RscFixture current = small_resource(FX_MOTOROLA);
  current.strings = {"in the current folder"};
  ASSERT_TRUE(fx_write_file(at(name), rsc_fixture_bytes(current)));
  std::string start = std::filesystem::current_path();
  // The loader gets a bare name, so the temporary folder has to be the current one for the second
  // copy to be found.
  ASSERT_EQ(chdir(root.c_str()), 0);

  RSRT_IMAGE *image = nullptr;
  EXPECT_EQ(rsrt_load(&image, name.c_str(), 0), 1);
  ASSERT_NE(image, nullptr);
  EXPECT_STREQ(image->strings[0], "beside the program");
  rsrt_free(image);

  // With the first copy gone, the same name must now lead to the one in the current folder.
  std::filesystem::remove(rsh + "/" + name);
  EXPECT_EQ(rsrt_load(&image, name.c_str(), 0), 1);
  ASSERT_NE(image, nullptr);
  EXPECT_STREQ(image->strings[0], "in the current folder");
  rsrt_free(image);

  std::filesystem::remove(at(name));
  HOST_HOOKS hooks{};
  hooks.alert_cant_open = record_cant_open;
  const HOST_HOOKS *previous = host_set_hooks(&hooks);
  cant_open_reports = 0;
  // The last argument decides whether a missing file is reported through the host hook; the result
  // is 0 either way.
  EXPECT_EQ(rsrt_load(&image, name.c_str(), 0), 0) << "missing, without a report";
  EXPECT_EQ(cant_open_reports, 0);
  EXPECT_EQ(rsrt_load(&image, name.c_str(), 1), 0) << "missing, with the report";
  EXPECT_EQ(cant_open_reports, 1);
  EXPECT_EQ(cant_open_name, name);
  // The variable still held the address of the image freed above, so null shows that a failed load
  // clears it.
  EXPECT_EQ(image, nullptr);
  // The hooks are a local variable and must not stay installed after the test. The working folder
  // is changed back for the same reason: it belongs to the whole process.
  host_set_hooks(previous);
  ASSERT_EQ(chdir(start.c_str()), 0);
}

TEST_F(RsrtTest, NoNameLoadsNothing) {
  // Starts as a non-null address that is not an image, so the null below can only come from the
  // load call itself.
  RSRT_IMAGE *image = reinterpret_cast<RSRT_IMAGE *>(1);
  EXPECT_EQ(rsrt_load(&image, "", 0), 0);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(rsrt_available(), 1);
  EXPECT_EQ(rsrt_free(nullptr), 1);
}

}  // namespace
