// The output driver: the order of a save's outputs under their switches, the questions and
// progress through the host, deletion of switched-off name files, the same-extension rule, the
// RSC header forms, the generator slots, and that no failure leaves a target half-written.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

#include "output/driver.h"
#include "output/include.h"
#include "output/output_fixture.h"
#include "support/mem.h"

using namespace output_fixture;
using names_fixture::entry_at;

namespace {

// Each test gets its own directory with a document named demo.rsc. The extensions, settings and
// generator slots are globals, so they are reset on both sides of a test: before it, so that
// nothing left by other code counts, and after it, so that a slot pointing at a fake or a changed
// extension does not reach the next test.
struct DriverTest : ::testing::Test {
  RecordingHost host;
  TempDir scratch{"varn-out-drv-"};
  std::string dir = scratch.path();
  RSC_DOC *doc = nullptr;

  void SetUp() override {
    host.log_notifications = true;
    out_ext_defaults();
    out_settings = OUT_SETTINGS{};
    out_drivers = OUT_DRIVER_SLOTS{};
    doc = named_doc(dir + "/demo.rsc");
  }
  void TearDown() override {
    out_drivers = OUT_DRIVER_SLOTS{};
    out_ext_defaults();
    out_settings = OUT_SETTINGS{};
    doc_free(doc, 1);
  }
  std::string file(const std::string &ext) const { return dir + "/demo." + ext; }
  // Saves under the given name, which makes it a save under a new name when that differs from the
  // document's. Warnings may arrive on stdout or through the host, so both are joined in
  // `warnings`. The host's log is not cleared here; a test that compares the calls of a later save
  // has to clear it first.
  int save(const std::string &name = "demo.rsc") {
    testing::internal::CaptureStdout();
    int ok = out_save_all(doc, (dir + "/" + name).c_str());
    warnings = testing::internal::GetCapturedStdout();
    for (const std::string &call : host.calls_of("host_msg_warning")) warnings += call + "\n";
    return ok;
  }
  // The extensions of the files the save announced, in order.
  std::vector<std::string> written() const {
    std::vector<std::string> out;
    for (const std::string &call : host.calls_of("host_progress_file")) {
      // A logged call ends with the path and a closing parenthesis, so the length leaves out the
      // dot and that parenthesis: "x.rsc)" has 6 characters with the dot at 1, and 6 - 1 - 2 = 3
      // gives "rsc".
      size_t dot = call.rfind('.');
      out.push_back(call.substr(dot + 1, call.size() - dot - 2));
    }
    return out;
  }
  std::string warnings;
};

const uint32_t NAME_FILES = OUT_NRSC | OUT_DFN | OUT_HRD | OUT_RSM;
// Seven switches but eight files, since OUT_MODULA writes both a mod and a def file.
const uint32_t INCLUDES = OUT_CHEADER | OUT_GFA | OUT_BASIC | OUT_PASCAL | OUT_FORTRAN | OUT_MODULA | OUT_ASS;

}  // namespace

TEST_F(DriverTest, OutputsComeInTheFixedOrder) {
  doc->out_flags = OUT_RSX | OUT_RSC | OUT_VNF | NAME_FILES | INCLUDES;
  ASSERT_EQ(save(), 1) << host.log();
  std::vector<std::string> expected = {"rsx", "rsc", "vnf", "rsd", "dfn", "hrd", "rsm", "h",
                                       "lst", "bh",  "i",   "inc", "mod", "def", "s"};
  EXPECT_EQ(written(), expected) << host.log();
  for (const std::string &ext : expected) EXPECT_TRUE(exists(file(ext))) << ext;
  EXPECT_EQ(host.count("host_progress_close"), 1);
  // No demo.$$$ may stay beside the outputs; the write failure test asks the same of a save that
  // fails.
  EXPECT_FALSE(exists(file("$$$")));
}

TEST_F(DriverTest, UnchangedDocumentRewritesOnlyRsxRscAndNameFile) {
  doc->out_flags = OUT_RSX | OUT_RSC | OUT_VNF | NAME_FILES | INCLUDES;
  ASSERT_EQ(save(), 1);
  int edition = doc->edition;
  // Zeroed by hand so that the check below proves the second save set it, rather than finding what
  // the first one left.
  doc->date_changed = 0;
  host.clear();
  ASSERT_EQ(save(), 1) << host.log();
  EXPECT_EQ(written(), (std::vector<std::string>{"rsx", "rsc", "vnf"})) << host.log();
  // The edition goes up by one with a save even when nothing in the document has changed.
  EXPECT_EQ(doc->edition, edition + 1);
  EXPECT_NE(doc->date_changed, 0u);
  // A changed name brings back the outputs that hold names.
  doc_set_names_modified(doc, 1);
  host.clear();
  ASSERT_EQ(save(), 1);
  EXPECT_EQ(written(), (std::vector<std::string>{"rsx", "rsc", "vnf", "rsd", "dfn", "hrd", "rsm", "h", "lst", "bh", "i",
                                                 "inc", "mod", "def", "s"}));
}

TEST_F(DriverTest, SuccessClearsTheModifiedFlags) {
  doc->out_flags = OUT_RSC | OUT_VNF;
  doc->modified = 1;
  doc->names_modified = 1;
  ASSERT_EQ(save(), 1);
  EXPECT_EQ(doc->modified, 0);
  EXPECT_EQ(doc->names_modified, 0);
  // The host gets this call although the save kept the name demo.rsc.
  EXPECT_TRUE(host.called("host_doc_renamed")) << host.log();
}

TEST_F(DriverTest, NewNameAsksForTheRscFileAndCancelTouchesNothingMore) {
  doc->out_flags = OUT_RSX | OUT_RSC | OUT_VNF | OUT_CHEADER;
  doc->modified = 1;
  // The text form asks first (and is written), then the RSC file.
  host.answer("host_ask_overwrite", {1, 0});
  EXPECT_EQ(save("other.rsc"), 0);
  // Neither file exists in the fresh directory, so the questions come from the name being
  // different from the document's, not from a file that is in the way.
  EXPECT_EQ(host.calls_of("host_ask_overwrite"),
            (std::vector<std::string>{"host_ask_overwrite(" + dir + "/other.rsx, rsx, 0)",
                                      "host_ask_overwrite(" + dir + "/other.rsc, rsc, 0)"}))
      << host.log();
  // Cancelling at the second question does not take back the first output: the text form was
  // already accepted and written.
  EXPECT_TRUE(exists(dir + "/other.rsx"));
  for (const char *name : {"other.rsc", "other.vnf", "other.h"}) EXPECT_FALSE(exists(dir + "/" + name)) << name;
  EXPECT_EQ(doc->modified, 1);
  // The progress display has to be closed on the cancelled path too, and just once.
  EXPECT_EQ(host.count("host_progress_close"), 1);
  EXPECT_EQ(std::string(doc->path), dir + "/demo.rsc") << "the document keeps its name";
  // Going on saves everything under the new name and makes it the document's; the
  // question comes again.
  host.clear();
  ASSERT_EQ(save("other.rsc"), 1) << host.log();
  EXPECT_EQ(host.count("host_ask_overwrite"), 2) << host.log();
  EXPECT_TRUE(exists(dir + "/other.rsc"));
  EXPECT_TRUE(exists(dir + "/other.h"));
  EXPECT_EQ(std::string(doc->path), dir + "/other.rsc");
  EXPECT_STREQ(doc->title, "other.rsc");
}

TEST_F(DriverTest, SwitchedOffNameFilesAreDeletedIncludesLeftAlone) {
  doc->out_flags = OUT_RSC | OUT_VNF | OUT_DFN | OUT_CHEADER;
  ASSERT_EQ(save(), 1);
  for (const char *ext : {"rsc", "vnf", "dfn", "h"}) ASSERT_TRUE(exists(file(ext))) << ext;
  // The files of the first save are now on disk with their switches off. The name files must go,
  // while the C header stays, since programs may include it.
  doc->out_flags = OUT_RSC;
  ASSERT_EQ(save(), 1);
  EXPECT_TRUE(exists(file("rsc")));
  EXPECT_FALSE(exists(file("vnf")));
  EXPECT_FALSE(exists(file("dfn")));
  EXPECT_TRUE(exists(file("h")));
}

TEST_F(DriverTest, OverwriteQuestionsFollowTheSettings) {
  doc->out_flags = OUT_RSC | OUT_PASCAL;
  ASSERT_EQ(save(), 1);
  // The new name is the marker that tells a rewritten include from the old one.
  str_lcopy(entry_at(doc, 0)->name, ENTRY_NAME_SIZE, "RENAMED");
  // Without this the include would not be due for writing and no question would come up.
  doc_set_names_modified(doc, 1);
  host.clear();
  // For an include a 0 skips that one output and the save still succeeds, unlike the question
  // about the RSC file, where a 0 ends the save.
  host.answer("host_ask_overwrite", 0);
  ASSERT_EQ(save(), 1);
  EXPECT_EQ(host.calls_of("host_ask_overwrite"),
            (std::vector<std::string>{"host_ask_overwrite(" + file("i") + ", i, 0)"}));
  EXPECT_EQ(read_text(file("i")).find("RENAMED"), std::string::npos) << "a skipped output stays as it was";
  // Pass 0 turns on `overwrite` and pass 1 `expert`. The settings are reset in each pass, so each
  // of the two has to silence the question alone.
  for (int setting = 0; setting < 2; setting++) {
    out_settings = OUT_SETTINGS{};
    (setting ? out_settings.expert : out_settings.overwrite) = 1;
    doc_set_names_modified(doc, 1);
    host.clear();
    ASSERT_EQ(save(), 1);
    EXPECT_FALSE(host.called("host_ask_overwrite")) << host.log();
    EXPECT_NE(read_text(file("i")).find("RENAMED"), std::string::npos);
  }
}

TEST_F(DriverTest, AssemblerSourceSwitchSuppressesTheAssemblerInclude) {
  // SetUp left the generator slots empty, so it is the switch itself that suppresses the include,
  // not a generator that ran.
  doc->out_flags = OUT_RSC | OUT_ASS | OUT_ASOURCE;
  ASSERT_EQ(save(), 1);
  EXPECT_FALSE(exists(file("s")));
}

TEST_F(DriverTest, LaterOutputWithTheSameExtensionIsSkippedWithAWarning) {
  // These three outputs share the extension "inc". The Fortran include comes first in the order
  // and keeps it; the two data tables must not overwrite it.
  doc->out_flags = OUT_RSC | OUT_FORTRAN | OUT_CDATA | OUT_MARRAY;
  ASSERT_EQ(save(), 1);
  EXPECT_NE(read_text(file("inc")).find("INTEGER*2"), std::string::npos);
  EXPECT_NE(warnings.find("C data table not written: its extension \"inc\" is that of the Fortran include"),
            std::string::npos)
      << warnings;
  EXPECT_NE(warnings.find("Modula-2 data table not written"), std::string::npos) << warnings;
  // The Modula-2 modules give way to the DEF file, both of them.
  doc->out_flags = OUT_RSC | OUT_DEF | OUT_MODULA;
  doc_set_names_modified(doc, 1);
  ASSERT_EQ(save(), 1);
  // Only "def" is taken by the DEF file, but a lone implementation module would be of no use, so
  // the mod file is held back with it.
  EXPECT_FALSE(exists(file("mod")));
  EXPECT_EQ(read_text(file("def")).find("DEFINITION MODULE"), std::string::npos);
  EXPECT_NE(warnings.find("Modula-2 modules not written"), std::string::npos) << warnings;
  // With the DEF file off its deletion spares the definition module of the same name.
  doc->out_flags = OUT_RSC | OUT_MODULA;
  doc_set_names_modified(doc, 1);
  ASSERT_EQ(save(), 1);
  // The names are unchanged by now, so this save does not write the modules again. If the deletion
  // of the switched-off DEF file took demo.def, nothing would bring it back and the check below
  // would fail.
  doc->modified = 1;
  ASSERT_EQ(save(), 1);
  EXPECT_NE(read_text(file("def")).find("DEFINITION MODULE"), std::string::npos);
  EXPECT_TRUE(exists(file("mod")));
}

TEST_F(DriverTest, LargeResourceAsksAndTakesTheLongHeader) {
  doc_remove_all_entries(doc);
  std::string text(250, 'x');
  // Each string takes 251 bytes with its final zero, so 300 of them come to 75,300 bytes and pass
  // 64K on their own.
  for (int i = 0; i < 300; i++) doc_add_entry(doc, ENTRY_STRING, "", str_dup(text.c_str()), 1, 0);
  doc->out_flags = OUT_RSC;
  host.answer("host_ask_over_64k", 0);
  EXPECT_EQ(save(), 0);
  EXPECT_FALSE(exists(file("rsc")));
  // A refusal must not leave the document marked for the long header, or the next save would go on
  // without asking.
  EXPECT_EQ(doc->ext_header, 0);
  ASSERT_EQ(save(), 1);
  EXPECT_EQ(doc->ext_header, 1);
  std::vector<uint8_t> rsc = read_file(file("rsc"));
  ASSERT_GT(rsc.size(), 65572u);
  // The low two bits of the first byte tell the header forms apart: 3 for the long one here, 0 for
  // the 36-byte one below.
  EXPECT_EQ(rsc[0] & 3, 3);
  host.clear();
  ASSERT_EQ(save(), 1);
  EXPECT_FALSE(host.called("host_ask_over_64k")) << "asked only once";
  // A small resource has the 36-byte header.
  doc_remove_all_entries(doc);
  doc_add_entry(doc, ENTRY_STRING, "", str_dup("x"), 1, 0);
  ASSERT_EQ(save(), 1);
  rsc = read_file(file("rsc"));
  ASSERT_GE(rsc.size(), 36u);
  EXPECT_EQ(rsc[0] & 3, 0);
}

// Writes fail past a small file size limit: the save fails, reports it, and the old file
// stays whole.
namespace {

// Lowers the file size limit of the process for the life of the object. By default SIGXFSZ ends
// the process when a write passes the limit; with the signal ignored the write fails with an
// error, which is the case to test. The signal is therefore ignored before the limit drops and
// restored only after the limit is lifted.
struct FileSizeLimit {
  rlimit saved{};
  void (*old_handler)(int);
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    // Only the soft limit changes. A process without privileges could not raise a lowered hard
    // limit again, and the destructor would fail to restore it.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
  }
};

}  // namespace

TEST_F(DriverTest, WriteFailureLeavesTheOldFileAndFailsTheSave) {
  // Each row gives the switches, the output that has to fail and a limit in bytes that the output
  // exceeds. The first row also turns on the C header, to show that the save stops at the RSC
  // file.
  struct Case {
    uint32_t flags;
    const char *ext;
    rlim_t limit;
  } cases[] = {
      {OUT_RSC | OUT_CHEADER, "rsc", 100},
      {OUT_CHEADER, "h", 300},
      {OUT_HRD, "hrd", 40},
      {OUT_DFN, "dfn", 40},
      {OUT_RSM, "rsm", 40},
      {OUT_NRSC, "rsd", 40},
  };
  for (const Case &c : cases) {
    // Removes a header left by an earlier round, so that its absence at the end of the RSC case
    // means it was not written.
    std::remove(file("h").c_str());
    ASSERT_TRUE(write_text(file(c.ext), "old content"));
    doc->out_flags = c.flags;
    doc->modified = 1;
    doc->names_modified = 1;
    host.clear();
    int ok;
    {
      // The inner block lifts the limit as soon as the save returns, so the checks and the next
      // round's files are not subject to it.
      FileSizeLimit limit(c.limit);
      ok = save();
    }
    EXPECT_EQ(ok, 0) << c.ext;
    EXPECT_EQ(read_text(file(c.ext)), "old content") << c.ext;
    EXPECT_FALSE(exists(file("$$$"))) << c.ext;
    EXPECT_TRUE(host.called("host_alert_write_error")) << c.ext << "\n" << host.log();
    EXPECT_EQ(doc->modified, 1) << c.ext;
    EXPECT_EQ(host.count("host_progress_close"), 1) << c.ext;
    if (c.flags & OUT_RSC) {
      EXPECT_FALSE(exists(file("h"))) << "later outputs are not attempted";
    }
  }
}

// Generator slots.
namespace {

// The slots are plain function pointers with no room for context, so the fakes log into one
// global. `result` is what they all return; tests assign a fresh SlotLog first to drop earlier
// calls and restore success.
struct SlotLog {
  std::vector<std::string> calls;
  int result = 1;
};
SlotLog slot_log;

std::string ext_of(const char *path) {
  std::string p = path;
  return p.substr(p.rfind('.') + 1);
}

// Tells which language the driver asked for by comparing the definitions writer it passed, and
// adds " image" only when both layout and image are there.
int fake_source(RSC_DOC *, RSC_SIZES *layout, const char *path, RSC_IMAGE *image, TPL_DEFS_FN defs) {
  std::string which = defs == inc_defs_c ? "c" : defs == inc_defs_pascal ? "pascal" : "other";
  slot_log.calls.push_back("source " + ext_of(path) + " " + which + (image && layout ? " image" : ""));
  return slot_log.result;
}
// Logs itself and then acts as the first form, so one call leaves two entries in the log.
int fake_source2(RSC_DOC *d, RSC_SIZES *l, const char *p, RSC_IMAGE *i, TPL_DEFS_FN f) {
  slot_log.calls.push_back("second form");
  return fake_source(d, l, p, i, f);
}
int fake_rc(RSC_DOC *, RSC_SIZES *, const char *rc, const char *rh, RSC_IMAGE *) {
  slot_log.calls.push_back("rc " + ext_of(rc) + " " + ext_of(rh));
  return slot_log.result;
}
int fake_file(RSC_DOC *, RSC_SIZES *, const char *path, RSC_IMAGE *image) {
  // The image comes in host order: the header area holds the 72-byte header.
  slot_log.calls.push_back("file " + ext_of(path) + (image && image->order == 0 ? " host" : ""));
  return slot_log.result;
}
int fake_module(RSC_DOC *, RSC_SIZES *, const char *path, RSC_IMAGE *, DOC_MODULE *m) {
  slot_log.calls.push_back("module " + ext_of(path) + " " + m->name);
  return slot_log.result;
}

// Builds one list node with its own copies of the strings; zeroed memory leaves the remaining
// fields empty. The driver takes the extension of the module's output from args[2], as the
// expected "module m1 one" shows.
DOC_MODULE *module(const char *name, const char *ext, uint32_t enabled, DOC_MODULE *next) {
  DOC_MODULE *m = static_cast<DOC_MODULE *>(mem_calloc(sizeof(DOC_MODULE)));
  m->kind = 3;
  m->name = str_dup(name);
  m->args[2] = str_dup(ext);
  m->enabled = enabled;
  m->next = next;
  return m;
}

}  // namespace

TEST_F(DriverTest, GeneratorSlotsAreCalledInOrder) {
  slot_log = SlotLog{};
  out_drivers.csrc1 = fake_source;
  out_drivers.csrc2 = fake_source2;
  out_drivers.pascal = fake_source;
  out_drivers.rc = fake_rc;
  out_drivers.sdl = fake_file;
  out_drivers.xml = fake_file;
  out_drivers.bgh = fake_file;
  out_drivers.module = fake_module;
  // Frees the list the document came with before its pointer is replaced, as it would be lost
  // otherwise.
  module_list_free(&doc->modules);
  // The list reads one, off, two. The middle module is disabled, so "m2" must not appear among the
  // calls.
  doc->modules = module("one", "m1", 1, module("off", "m2", 0, module("two", "m3", 1, nullptr)));
  // OUT_ASOURCE is on as well, but no generator is installed for it; the save succeeds and the log
  // shows no call.
  doc->out_flags = OUT_RSC | OUT_CSOURCE1 | OUT_PSOURCE | OUT_ASOURCE | OUT_RCSOURCE;
  doc->out_flags2 = OUT2_SDL | OUT2_XML | OUT2_BGH | OUT2_EXTERNAL;
  ASSERT_EQ(save(), 1) << host.log();
  EXPECT_EQ(slot_log.calls,
            (std::vector<std::string>{"source rsh c image", "source rsi pascal image", "rc rc rh", "file sdl host",
                                      "file xml host", "file bgh host", "module m1 one", "module m3 two"}));
  // The second form takes the place of the first; an empty slot is skipped silently.
  slot_log = SlotLog{};
  out_drivers.xml = nullptr;
  doc->out_flags = OUT_RSC | OUT_CSOURCE2;
  doc->out_flags2 = OUT2_XML;
  ASSERT_EQ(save(), 1);
  EXPECT_EQ(slot_log.calls, (std::vector<std::string>{"second form", "source rsh c image"}));
}

TEST_F(DriverTest, FailingGeneratorEndsTheSave) {
  slot_log = SlotLog{};
  slot_log.result = 0;
  out_drivers.csrc1 = fake_source;
  out_drivers.sdl = fake_file;
  doc->out_flags = OUT_RSC | OUT_CSOURCE1;
  doc->out_flags2 = OUT2_SDL;
  doc->modified = 1;
  EXPECT_EQ(save(), 0);
  // The fake returned 0, so the SDL slot is not reached although it is filled and switched on.
  EXPECT_EQ(slot_log.calls, (std::vector<std::string>{"source rsh c image"}));
  EXPECT_EQ(doc->modified, 1);
}

TEST_F(DriverTest, CSourceIsAskedAboutOnlyWithTheExtensionC) {
  slot_log = SlotLog{};
  out_drivers.csrc1 = fake_source;
  doc->out_flags = OUT_RSC | OUT_CSOURCE1;
  doc->modified = 1;
  // A file is already there under the default extension "rsh", and still it is replaced without a
  // question.
  ASSERT_TRUE(write_text(file("rsh"), "x"));
  ASSERT_EQ(save(), 1);
  EXPECT_FALSE(host.called("host_ask_overwrite"));
  std::strcpy(out_ext.csource, "c");
  ASSERT_TRUE(write_text(file("c"), "x"));
  doc->modified = 1;
  host.answer("host_ask_overwrite", 0);
  ASSERT_EQ(save(), 1);
  EXPECT_EQ(host.count("host_ask_overwrite"), 1) << host.log();
  // The single entry comes from the first save.
  EXPECT_EQ(slot_log.calls.size(), 1u) << "the skipped source is not generated";
}
