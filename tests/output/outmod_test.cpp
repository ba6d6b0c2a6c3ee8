// External output modules: the registry with its built-in rows, the copies new documents take,
// and module programs started from an argument vector (a small script here) whose parameters
// arrive one by one whatever they hold, and whose failure fails the save.
#include <gtest/gtest.h>

#include <unistd.h>

#include "output/driver.h"
#include "output/outmod.h"
#include "outputs_fixture.h"
#include "support/mem.h"
#include "support/path.h"

using namespace outtest;

namespace {

// Writes the arguments it gets, one per line in brackets, then its current folder, into
// "args.txt" beside itself, and exits with the number in "code" beside itself (0 without).
const char SCRIPT[] =
    "#!/bin/sh\n"
    "here=$(dirname \"$0\")\n"
    ": > \"$here/args.txt\"\n"
    "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$here/args.txt\"; done\n"
    "pwd >> \"$here/args.txt\"\n"
    "if [ -f \"$here/code\" ]; then exit $(cat \"$here/code\"); fi\n"
    "exit 0\n";

// The folder is created first because the stream that writes the script cannot make it. The owner
// permissions include the execute bit, without which the module could not be started as a program.
// The script finds its own folder from $0, so each copy leaves its "args.txt" beside itself and
// two copies can be told apart.
std::string make_script(const std::string &dir, const std::string &name = "mod.sh") {
  std::filesystem::create_directories(dir);
  std::string path = dir + "/" + name;
  write_file(path, SCRIPT);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

// Puts a module straight into the document's list, bypassing the registry copies. The name and
// second name must match a registered definition's name and base name for module_run to find its
// program: a script registered from "mod.sh" needs "mod" here. The args list must fit
// DOC_MODULE::args, as nothing checks its length; the zeroed allocation leaves the remaining slots
// null.
DOC_MODULE *add_doc_module(RSC_DOC *doc, const char *name, const char *second,
                           std::initializer_list<const char *> args) {
  auto *m = static_cast<DOC_MODULE *>(mem_calloc(sizeof(DOC_MODULE)));
  m->kind = 3;
  m->name = str_dup(name);
  m->second_name = second ? str_dup(second) : nullptr;
  int i = 0;
  // Strings are duplicated because a test may release an argument with mem_free, which a literal
  // would not survive. A null entry stays null, which is a different case from an empty string.
  for (const char *a : args) m->args[i++] = a ? str_dup(a) : nullptr;
  m->enabled = 1;
  m->next = doc->modules;
  doc->modules = m;
  return m;
}

// The registry outlives a single test, so it is emptied on both sides: a test starts from no
// definitions, and its own do not leak into documents that later tests create.
class OutputModules : public ::testing::Test {
 protected:
  void SetUp() override { outmod_free_all(); }
  void TearDown() override { outmod_free_all(); }
};

struct BuiltinRow {
  const char *name, *label, *base, *option, *ext1, *ext2;
  int setting;
  uint32_t bits, bits2;
};

}  // namespace

TEST_F(OutputModules, BuiltInRowsStandInTheRegistryNewestFirst) {
  outmod_register_builtin();
  // clang-format off
    const BuiltinRow rows[] = {
        {"BGH", "B[ubbleGEM HELP-File", "rsm2out", "BGH", "bgh", nullptr, 1, 0, 0x8},
        {"HBasic", "H[iSoft-Basic", "rsm2out", "HBasic", "bh", nullptr, 0, 0x200, 0},
        {"OBasic", "OMICRON.[BASIC", "rsm2out", "OBasic", "lst", nullptr, 0, 0x200, 0},
        {"GBasic", "[GFA Basic", "rsm2out", "GBasic", "lst", nullptr, 0, 0x10, 0},
        {"Fortran", "[Fortran", "rsm2out", "Fortran", "inc", nullptr, 0, 0x8, 0},
        {"Pascal", "[Pascal", "rsm2out", "Pascal", "i", nullptr, 0, 0x2, 0},
        {"Modula", "[Modula", "rsm2out", "Modula", "def", "mod", 0, 0x4, 0},
        {"Assem", "A[ssembler", "rsm2out", "Assem", "s", nullptr, 0, 0x40, 0},
        {"C-Header", "[C-Header", "rsm2out", "C-Header", "h", nullptr, 0, 0x1, 0},
        {"HRD", "[HRD-File", "rsm2out", "HRD", "hrd", nullptr, 0, 0x40000, 0},
        {"C-Source", "C-Source", "rsm2cs", "1", "c", "rsh", 1, 0, 0},
    };
  // clang-format on
  OUTMOD_DEF *def = outmod_first();
  // Walks the linked registry in step with the table, so both content and order are checked. The
  // null check must be an ASSERT, since the lines after it dereference def.
  for (const BuiltinRow &row : rows) {
    ASSERT_NE(def, nullptr) << "missing " << row.name;
    SCOPED_TRACE(row.name);
    EXPECT_EQ(def->type, 3);
    EXPECT_STREQ(def->name, row.name);
    EXPECT_STREQ(def->label, row.label);
    EXPECT_STREQ(def->base_name, row.base);
    EXPECT_STREQ(def->option, row.option);
    EXPECT_STREQ(def->output_name, "%N");
    EXPECT_STREQ(def->ext1, row.ext1);
    // EXPECT_STREQ treats two null pointers as equal, so a row without a second extension can
    // simply hold nullptr.
    EXPECT_STREQ(def->ext2, row.ext2);
    EXPECT_EQ(def->extra, nullptr);
    EXPECT_EQ(def->first_setting, row.setting);
    EXPECT_EQ(def->out_bits, row.bits);
    EXPECT_EQ(def->out2_bits, row.bits2);
    EXPECT_STREQ(def->folder, "../modules");
    def = def->next;
  }
  // The list must end exactly where the table does; a surplus definition would otherwise go
  // unnoticed.
  EXPECT_EQ(def, nullptr);

  // Type 0 and a null name act as wildcards, and the first match in list order wins. Ten rows
  // share "rsm2out", so the result is the head, "BGH".
  EXPECT_EQ(outmod_find(0, nullptr, "rsm2out"), outmod_first());
  // An empty base name is a wildcard too, just like null.
  ASSERT_NE(outmod_find(3, "Pascal", ""), nullptr);
  EXPECT_STREQ(outmod_find(3, "Pascal", "")->ext1, "i");
  EXPECT_EQ(outmod_find(0, "pascal", nullptr), nullptr) << "names compare case-sensitively";
  // The built-in rows are all of type 3, so asking for type 2 finds nothing even with both names
  // left open.
  EXPECT_EQ(outmod_find(2, nullptr, nullptr), nullptr);
  // Both names exist in the registry, but in different rows: "C-Source" has the base "rsm2cs". The
  // criteria must hold together for one definition.
  EXPECT_EQ(outmod_find(0, "C-Source", "rsm2out"), nullptr);
}

TEST_F(OutputModules, AddedDefinitionTakesItsDefaults) {
  // The null names fall back to the file name in lower case with only its last extension removed:
  // "My.Tool.rem" gives "my.tool", not "my". The folder is the rest of the path and keeps its
  // case.
  OUTMOD_DEF *def = outmod_add("/opt/mods/My.Tool.rem", nullptr, nullptr, 2, 1, 2, nullptr, "x", nullptr);
  ASSERT_NE(def, nullptr);
  EXPECT_STREQ(def->base_name, "my.tool");
  EXPECT_STREQ(def->name, "my.tool");
  EXPECT_STREQ(def->label, "my.tool");
  EXPECT_STREQ(def->option, "my.tool");
  EXPECT_STREQ(def->folder, "/opt/mods");
  EXPECT_EQ(outmod_first(), def);
}

TEST_F(OutputModules, NewDocumentsCopyTheRegistry) {
  outmod_register_builtin();
  RSC_DOC *doc = doc_new("/tmp/x.rsc", "x.rsc");
  ASSERT_NE(doc, nullptr);
  int n = 0;
  const DOC_MODULE *first = doc->modules;
  for (const DOC_MODULE *m = doc->modules; m; m = m->next) {
    // Copies start switched off, so a new document runs no module until one is enabled.
    EXPECT_EQ(m->enabled, 0u);
    n++;
  }
  EXPECT_EQ(n, 11);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->name, "C-Source") << "the copies stand in the reverse order of the registry";
  EXPECT_STREQ(first->second_name, "rsm2cs");
  // The argument slots are filled from the definition: the option goes to slot 0, the output name
  // to slot 1 and the second extension to slot 3. "%N" is copied unexpanded, because expansion
  // belongs to the run.
  EXPECT_STREQ(first->args[0], "1");
  EXPECT_STREQ(first->args[1], "%N");
  EXPECT_STREQ(first->args[3], "rsh");
  EXPECT_EQ(first->settings[0], 1u);
  doc_free(doc, 1);
}

TEST_F(OutputModules, ParametersExpandOnlyWhenTheyAreExactlyAPlaceholder) {
  RSC_DOC *doc = doc_new("/data/res/demo.rsc", "demo.rsc");
  const struct {
    const char *param;
    std::string expanded;
  } cases[] = {
      {"%N", doc->path}, {"%n", "demo.rsc"}, {"x%N", "x%N"}, {"%n%n", "%n%n"}, {"", ""}, {nullptr, ""},
  };
  for (const auto &c : cases) {
    // The result is a separate allocation in each case, including a null parameter, which gives an
    // empty string. The caller therefore frees it without looking at what came in.
    char *text = module_expand_param(doc, c.param);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text, c.expanded) << (c.param ? c.param : "(null)");
    mem_free(text);
  }
  doc_free(doc, 1);
}

TEST_F(OutputModules, ModuleGetsItsFiveParametersAsSeparateArguments) {
  RecordingHost host;
  Scratch scratch("mod");
  std::string script = make_script(scratch.path("modules"));
  ASSERT_NE(outmod_add(script.c_str(), "Mine", nullptr, 0, 0, 0, nullptr, "out", nullptr), nullptr);
  RSC_DOC *doc = doc_new(scratch.path("my doc.rsc").c_str(), "my doc.rsc");
  // These values hold spaces, a semicolon, quotes, a command substitution and a wildcard. If a
  // shell put the command line together, they would be split or replaced; the bracketed lines in
  // "args.txt" show they arrive unchanged. "pre-%N-post" stays as it is because it is not exactly
  // a placeholder.
  DOC_MODULE *m = add_doc_module(doc, "Mine", "mod", {"a b;c", "%N", "%n", "pre-%N-post", "$(x) 'q\" *"});
  // Started from a folder other than the module's.
  char before[PATH_MAX_LEN];
  dos_getcwd(before);
  EXPECT_EQ(module_run(doc, nullptr, scratch.path("my doc.out").c_str(), nullptr, m), 1) << host.log();
  // The last expected line is the script's working folder. The path is made canonical because pwd
  // may report a temporary folder with its symbolic links resolved.
  std::string expected = "[a b;c]\n[" + std::string(doc->path) + "]\n[my doc.rsc]\n[pre-%N-post]\n[$(x) 'q\" *]\n" +
                         std::filesystem::canonical(scratch.path("modules")).string() + "\n";
  EXPECT_EQ(read_file(scratch.path("modules/args.txt")), expected) << "arguments, then the module's folder";
  char after[PATH_MAX_LEN];
  dos_getcwd(after);
  EXPECT_STREQ(before, after) << "the caller's folder stays";
  EXPECT_TRUE(host.called("host_progress_file")) << host.log();

  // A missing parameter arrives as an empty argument.
  mem_free(m->args[4]);
  m->args[4] = nullptr;
  EXPECT_EQ(module_run(doc, nullptr, scratch.path("x").c_str(), nullptr, m), 1);
  // The script loops over its real arguments, so a dropped one would print no line at all. The
  // empty brackets prove that the fifth argument was passed.
  EXPECT_NE(read_file(scratch.path("modules/args.txt")).find("[pre-%N-post]\n[]\n"), std::string::npos);
  doc_free(doc, 1);
}

TEST_F(OutputModules, FailingOrMissingProgramFailsTheRun) {
  RecordingHost host;
  Scratch scratch("mod");
  std::string script = make_script(scratch.path("modules"));
  outmod_add(script.c_str(), "Mine", nullptr, 0, 0, 0, nullptr, "out", nullptr);
  // Registered but never written to disk, so the lookup succeeds and only the start fails. This
  // keeps the case apart from an unknown module, which takes another path through module_run.
  outmod_add(scratch.path("modules/absent.sh").c_str(), "Gone", nullptr, 0, 0, 0, nullptr, "out", nullptr);
  RSC_DOC *doc = doc_new(scratch.path("d.rsc").c_str(), "d.rsc");
  DOC_MODULE *mine = add_doc_module(doc, "Mine", "mod", {"1", "%N", "out", nullptr, nullptr});
  DOC_MODULE *gone = add_doc_module(doc, "Gone", "absent", {"1", "%N", "out", nullptr, nullptr});
  // The script exits with the number in this file, so "mine" ends with status 3, while "gone"
  // never starts. Both must give 0.
  write_file(scratch.path("modules/code"), "3");
  EXPECT_EQ(module_run(doc, nullptr, scratch.path("d.out").c_str(), nullptr, mine), 0);
  EXPECT_EQ(module_run(doc, nullptr, scratch.path("d.out").c_str(), nullptr, gone), 0);
  EXPECT_FALSE(host.called("host_msg_unknown_module"));
  doc_free(doc, 1);
}

TEST_F(OutputModules, UnknownModuleIsReportedAndTheRunGoesOn) {
  RecordingHost host;
  outmod_register_builtin();
  RSC_DOC *doc = doc_new("/tmp/u.rsc", "u.rsc");
  DOC_MODULE *m = add_doc_module(doc, "Nowhere", "nomod", {"1", "%N", "x", nullptr, nullptr});
  // A module without a definition gives 1, unlike a program that fails: the host is told and the
  // run counts as successful. The message carries the output path and both names.
  EXPECT_EQ(module_run(doc, nullptr, "/tmp/u.x", nullptr, m), 1);
  EXPECT_EQ(host.calls_of("host_msg_unknown_module"),
            std::vector<std::string>{"host_msg_unknown_module(/tmp/u.x, Nowhere, nomod)"})
      << host.log();
  doc_free(doc, 1);
}

TEST_F(OutputModules, RelativePathCountsFromTheProgramsFolder) {
  RecordingHost host;
  char program_dir[PATH_MAX_LEN];
  path_in_program_dir(program_dir, nullptr);
  char os_dir[PATH_MAX_LEN];
  ASSERT_EQ(path_to_os(os_dir, program_dir), 0);
  // The process number keeps test programs running at the same time out of each other's folder,
  // which lies in the shared program folder and not in a scratch one.
  std::string folder = "outmod_rel_" + std::to_string(getpid());
  std::string own = std::string(os_dir) + "/" + folder;
  make_script(own);
  // A module of the same relative name in the current folder must not be the one that runs.
  Scratch scratch("mod");
  make_script(scratch.path(folder));
  char before[PATH_MAX_LEN];
  dos_getcwd(before);
  // From here the relative path would also resolve in the current folder, where the second script
  // waits. Only the "args.txt" files checked below reveal which copy ran.
  ASSERT_EQ(chdir(scratch.dir().c_str()), 0);

  outmod_add((folder + "/mod.sh").c_str(), "Rel", nullptr, 0, 0, 0, nullptr, "out", nullptr);
  RSC_DOC *doc = doc_new(scratch.path("r.rsc").c_str(), "r.rsc");
  DOC_MODULE *m = add_doc_module(doc, "Rel", "mod", {"1", "%N", "out", nullptr, nullptr});
  EXPECT_EQ(module_run(doc, nullptr, scratch.path("r.out").c_str(), nullptr, m), 1) << host.log();
  EXPECT_TRUE(std::filesystem::exists(own + "/args.txt"));
  EXPECT_FALSE(std::filesystem::exists(scratch.path(folder + "/args.txt")));

  // Leaves the scratch folder before its destructor removes it, and gives later tests the current
  // folder they expect.
  dir_set_current(before);
  doc_free(doc, 1);
  std::error_code error;
  // The error_code overload does not throw on a file system error, so a cleanup problem cannot
  // fail the test.
  std::filesystem::remove_all(own, error);
}

TEST_F(OutputModules, SaveFailsWhenAModuleFails) {
  RecordingHost host;
  host.log_notifications = false;
  Scratch scratch("mod");
  std::string script = make_script(scratch.path("modules"));
  outmod_add(script.c_str(), "Mine", nullptr, 0, 0, 0, nullptr, "out", nullptr);
  // The driver slots are global, so they are kept here and put back at the end. Setting the module
  // slot makes out_save_all reach module_run.
  OUT_DRIVER_SLOTS saved = out_drivers;
  out_drivers.module = module_run;

  Built built;
  // Must come after outmod_add, because a document copies the registry when it is created; a later
  // definition would be missing from doc->modules.
  ASSERT_TRUE(load_fixture(rich_fixture(), scratch, built));
  RSC_DOC *doc = built.doc;
  doc->out_flags = OUT_RSC;
  doc->out_flags2 = OUT2_EXTERNAL;
  for (DOC_MODULE *m = doc->modules; m; m = m->next) m->enabled = 1;
  ASSERT_NE(doc->modules, nullptr) << "the document copied the registered module";
  std::string target = scratch.path("saved.rsc");

  write_file(scratch.path("modules/code"), "1");
  EXPECT_EQ(out_save_all(doc, target.c_str()), 0);
  EXPECT_NE(read_file(scratch.path("modules/args.txt")).find("[" + std::string(doc->path) + "]"), std::string::npos)
      << "the module got the saved resource's path";

  // Without the "code" file the script exits with 0, so the same document and module now save
  // successfully. This ties the earlier result to the exit status alone.
  std::filesystem::remove(scratch.path("modules/code"));
  doc_set_modified(doc, 1);
  EXPECT_EQ(out_save_all(doc, target.c_str()), 1) << host.log();
  out_drivers = saved;
}
