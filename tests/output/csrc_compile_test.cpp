// Both C source forms as a C compiler sees them: the source of every fixture and every corpus
// resource compiles with gcc -Wall against a header the test writes, and a program built from
// it walks the trees, strings, images and icons and prints the same canonical dump as the
// document loaded from the RSC file of the same save.
#include <gtest/gtest.h>

#include "common/corpus.h"
#include "common/recording_host.h"
#include "csrc_harness.h"

using namespace csrc_test;

namespace {

struct Form {
  int form;
  bool named;
  const char *label;
};
const Form forms[] = {{1, false, "first form"}, {2, false, "second form"}, {2, true, "second form, named functions"}};

std::vector<uint8_t> bytes_of(int n, int seed) {
  std::vector<uint8_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) v[static_cast<size_t>(i)] = static_cast<uint8_t>(seed + 37 * i);
  return v;
}

FxCicon colour_icon(const std::string &text, bool with_res) {
  FxCicon c;
  c.mono.text = text;
  c.mono.wicon = 16;
  c.mono.hicon = 2;
  c.mono.chr = static_cast<int16_t>(0xF041);
  c.mono.data = bytes_of(4, 1);
  c.mono.mask = bytes_of(4, 2);
  if (with_res) {
    FxCiconRes four;
    four.planes = 4;
    four.col_data = bytes_of(16, 3);
    four.col_mask = bytes_of(4, 4);
    FxCiconRes one;
    one.planes = 1;
    one.selected = true;
    one.col_data = bytes_of(4, 5);
    one.col_mask = bytes_of(4, 6);
    one.sel_data = bytes_of(4, 7);
    one.sel_mask = bytes_of(4, 8);
    c.res = {four, one};
  }
  return c;
}

// A resource with every kind of object, texts that need escapes, images, icons, two colour
// icons in different trees, free strings (one of them empty), free images and a palette.
RscFixture rich_fixture(int order) {
  RscFixture fx;
  fx.order = order;
  FxTree dialog;
  FxObject root = fx_object(20, 0, 0, 40, 12);
  root.value = 0x00FF1100;
  FxObject text = fx_text_object(21, "Hello", "", "");
  FxObject edit = fx_text_object(29, "ab", "Name: ____", "XXXX");
  edit.ted.txtlen = 5;
  edit.flags = OF_EDITABLE;
  FxObject boxtext = fx_text_object(22, "box \"text\"", "tmpl", "v");
  boxtext.ted.just = 2;
  boxtext.ted.font = 5;
  FxObject image = fx_object(23, 0x0302, 0xFF05, 0x1000, 0x0800);
  image.image.wb = 3;
  image.image.hl = 3;
  image.image.data = bytes_of(12, 9);
  FxObject icon = fx_object(31, 2, 2, 0x2000, 0x2000);
  icon.icon.text = "icon";
  icon.icon.wicon = 32;
  icon.icon.hicon = 2;
  icon.icon.chr = static_cast<int16_t>(0x8041);
  icon.icon.data = bytes_of(8, 10);
  icon.icon.mask = bytes_of(8, 11);
  FxObject user = fx_object(24, 1, 1, 4, 1);
  user.value = 0x12345678;
  FxObject button = fx_string_object(26, "OK");
  button.flags = OF_SELECTABLE | OF_EXIT | OF_DEFAULT;
  button.ext = 200;
  FxObject str = fx_string_object(28, "quote\" back\\ tab\t high\x81\x9e end");
  str.ext = 17;
  str.state = OS_SELECTED | OS_DRAW3D;
  FxObject ibox = fx_object(25, 1, 1, 5, 2);
  ibox.value = 0x00011100;
  FxObject boxchar = fx_object(27, 0, 0, 1, 1);
  boxchar.value = 0x41FF1100;
  FxObject cicon = fx_object(33, 4, 4, 0x2000, 0x2000);
  cicon.cicon = colour_icon("colour", true);
  dialog.objects = {root, text, edit, boxtext, image, icon, user, button, str, ibox, boxchar, cicon};
  fx_link(dialog, {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0});

  FxTree second;
  FxObject root2 = fx_object(25, 0, 0, 20, 5);
  FxObject title = fx_string_object(32, "Title");
  FxObject cicon2 = fx_object(33, 1, 1, 0x2000, 0x2000);
  cicon2.cicon = colour_icon("a text of more than twelve", true);
  FxObject shortcut = fx_string_object(38, "^Q");
  second.objects = {root2, title, cicon2, shortcut};
  fx_link(second, {-1, 0, 0, 0});

  fx.trees = {dialog, second};
  fx.strings = {"[1][Hello|world][ OK ]", "", "plain"};
  FxImage free_image;
  free_image.wb = 2;
  free_image.hl = 3;
  free_image.data = bytes_of(6, 12);
  FxImage mouse;
  mouse.wb = 1;
  mouse.hl = 1;
  mouse.data = {0x80};
  fx.images = {free_image, mouse};
  for (int i = 0; i < 256; i++)
    for (uint16_t w : {uint16_t(i * 3), uint16_t(1000 - i), uint16_t(i & 7), uint16_t(i)}) fx.palette.push_back(w);
  return fx;
}

// Loads the bytes, generates and compiles every form, and compares the walkers' dumps with
// the dump of the document loaded from the RSC file of the same image.
void check_all_forms(Loaded &l, const std::string &what) {
  TempDir scratch("varn_csrc_walk_");
  std::string dir = scratch.path();
  FxLoaded again;
  ASSERT_TRUE(reload(l, again)) << what;
  char crc[64];
  csrc_crc_text(l.image, crc, sizeof crc);
  if (!l.doc->layout.embed_rsm_crc) crc[0] = 0;
  for (const Form &f : forms) {
    std::string expected = expected_walk(again.doc, f.form == 1, crc);
    Built b = build_and_walk(l, f.form, f.named, dir, "res");
    ASSERT_TRUE(b.generated) << what << ", " << f.label;
    ASSERT_EQ(b.compile_status, 0) << what << ", " << f.label << " does not compile:\n" << b.compiler.substr(0, 4000);
    // A value that changes in its field (a WORD written as a number beyond 32767) would
    // draw this warning.
    EXPECT_EQ(b.compiler.find("-Woverflow"), std::string::npos)
        << what << ", " << f.label << ": a value does not fit its field:\n"
        << b.compiler.substr(0, 4000);
    ASSERT_EQ(b.run_status, 0) << what << ", " << f.label << " walker failed:\n" << b.dump;
    EXPECT_EQ(b.dump, expected) << what << ", " << f.label << ": the walked arrays differ from "
                                << "the loaded document\n"
                                << rsc_dump_diff(expected, b.dump);
  }
}

TEST(CsrcCompile, FixtureCompilesAndWalksLikeTheLoadedDocument) {
  if (!have_gcc()) GTEST_SKIP() << "gcc not found";
  for (int order : {FX_MOTOROLA, FX_INTEL}) {
    RecordingHost host;
    host.log_notifications = false;
    std::string path = rsc_fixture_write(rich_fixture(order), fx_temp_path("rich.rsc"));
    Loaded l;
    ASSERT_TRUE(l.load(path)) << host.log();
    ASSERT_GT(l.doc->n_cicons, 1) << "the fixture has colour icons";
    // The Intel one with the verbose switch: every flag and state by its name.
    if (order == FX_INTEL) l.doc->out_flags |= OUT_VERBOSE;
    check_all_forms(l, order == FX_MOTOROLA ? "Motorola fixture" : "Intel fixture, verbose");
    std::remove(path.c_str());
  }
}

TEST(CsrcCompile, EmptyResourceCompiles) {
  if (!have_gcc()) GTEST_SKIP() << "gcc not found";
  RecordingHost host;
  std::string path = rsc_fixture_write(RscFixture{}, fx_temp_path("empty.rsc"));
  Loaded l;
  ASSERT_TRUE(l.load(path)) << host.log();
  check_all_forms(l, "empty resource");
  std::remove(path.c_str());
}

TEST(CsrcCompile, EmbeddedCheckStringIsTheLastFreeString) {
  if (!have_gcc()) GTEST_SKIP() << "gcc not found";
  RecordingHost host;
  host.log_notifications = false;
  std::string path = rsc_fixture_write(rich_fixture(FX_MOTOROLA), fx_temp_path("crc.rsc"));
  Loaded l;
  ASSERT_TRUE(l.load(path)) << host.log();
  l.doc->layout.embed_rsm_crc = 1;
  ASSERT_TRUE(l.build());
  check_all_forms(l, "resource with check string");
  std::remove(path.c_str());
}

// The second form's #include must name the include file itself: a file name with an
// apostrophe or a byte beyond ASCII compiles (escapes would name another file).
TEST(CsrcCompile, FileNamesWithAwkwardBytesCompile) {
  if (!have_gcc()) GTEST_SKIP() << "gcc not found";
  RecordingHost host;
  host.log_notifications = false;
  TempDir scratch("varn_csrc_names_");
  for (const std::string base : {"Tom's", "\xC3\x9Cmlaut", "100%"}) {
    std::string path = rsc_fixture_write(rich_fixture(FX_MOTOROLA), scratch.path() + "/" + base + ".rsc");
    Loaded l;
    ASSERT_TRUE(l.load(path)) << host.log();
    for (const Form &f : forms) {
      Built b = build_and_walk(l, f.form, f.named, scratch.path(), base);
      ASSERT_TRUE(b.generated) << base << ", " << f.label;
      EXPECT_EQ(b.compile_status, 0) << base << ", " << f.label << " does not compile:\n" << b.compiler.substr(0, 2000);
    }
  }
}

class CsrcCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(CsrcCorpus, BothFormsCompileAndWalkLikeTheLoadedDocument) {
  if (!have_gcc()) GTEST_SKIP() << "gcc not found";
  RecordingHost host;
  host.log_notifications = false;
  Loaded l;
  ASSERT_TRUE(l.load(GetParam())) << host.log();
  check_all_forms(l, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Corpus, CsrcCorpus, ::testing::ValuesIn(corpus_files("rsc")),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                           std::string name;
                           for (char c : info.param.substr(corpus_dir().size()))
                             name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name + "_" + std::to_string(info.index);
                         });

}  // namespace
