// Program execution against small shell scripts written into a temporary folder: exit codes,
// arguments, the search along PATH and PATHEXT, the child's folder, signals and failed starts.
#include "support/exec.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/path.h"

#include "common/temp_dir.h"

namespace {

// Runs small programs through exec_program, exec_search_path and the two shell starters, and
// judges them by the return value, the code handed back and what the child wrote to a file.
// ExecTest gives each test a temporary folder and puts PATH, PATHEXT and the current folder back
// afterwards, because these belong to the whole process. Programs that are started without waiting
// are awaited through a marker file. current_dir gives an empty string when getcwd fails.
std::string current_dir() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : "";
}

// Keeps an environment variable and puts it back when the test ends.
class EnvKeeper {
 public:
  // Keeps only the pointer to the name, so the string must outlive the keeper; the literals used
  // here do. An unset variable leaves saved_ without a value, which is not the same as a variable
  // set to the empty string.
  explicit EnvKeeper(const char *name) : name_(name) {
    const char *value = getenv(name);
    if (value) saved_ = value;
  }
  // Runs even when a failed ASSERT leaves the test early. A variable that did not exist before is
  // removed again instead of being left empty.
  ~EnvKeeper() {
    if (saved_)
      setenv(name_, saved_->c_str(), 1);
    else
      unsetenv(name_);
  }
  void set(const std::string &value) { setenv(name_, value.c_str(), 1); }
  void unset() { unsetenv(name_); }

 private:
  const char *name_;
  std::optional<std::string> saved_;
};

class ExecTest : public ::testing::Test {
 protected:
  // PATHEXT is cleared so that a list in the caller's environment cannot change which file a name
  // finds; tests that need extensions set their own. caller_dir is noted here, before a test
  // changes folder.
  void SetUp() override {
    ASSERT_TRUE(temp.made());
    dir = temp.path();
    caller_dir = current_dir();
    pathext.unset();
  }
  // Members are destroyed after TearDown, so the process has left the temporary folder before temp
  // goes.
  void TearDown() override { ASSERT_EQ(chdir(caller_dir.c_str()), 0); }
  std::string make_dir(const std::string &name) {
    std::string path = dir + "/" + name;
    mkdir(path.c_str(), 0755);
    return path;
  }
  // The unnamed ofstream closes at the end of its statement, so the text is written out before
  // chmod and before a start. The name may hold a subfolder, which must exist already. Mode 0644
  // gives a file that is there but cannot be executed.
  std::string script(const std::string &name, const std::string &body, mode_t mode = 0755) {
    std::string path = dir + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), mode);
    return path;
  }
  // Writes the number of its arguments after the first, then each in brackets, into the
  // file named by its first argument.
  std::string args_script(const std::string &name) {
    // The count is written with > and so replaces the output of an earlier run; the arguments are
    // appended with >>. The brackets keep empty and blank-edged arguments visible: "" becomes [].
    return script(name,
                  "out=$1; shift\n"
                  "printf '%s\\n' \"$#\" > \"$out\"\n"
                  "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out\"; done");
  }
  std::string pwd_script(const std::string &name) { return script(name, "pwd > \"$1\""); }
  std::string read(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Polls up to 1000 times with pauses of 10 ms, so about 10 seconds, then gives false. It sees
  // only that the file exists, not that it is complete, which is why the scripts awaited here fill
  // a .tmp file and rename it.
  bool wait_for_file(const std::string &path) {
    for (int i = 0; i < 1000; ++i) {
      if (access(path.c_str(), F_OK) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // argv is a copy, so adding the null that ends the vector leaves the caller's list as it was.
  int run(const char *folder, std::vector<const char *> argv, int32_t *code, uint16_t flags = EXEC_WAIT) {
    argv.push_back(nullptr);
    return exec_program(folder, argv.data(), flags, code);
  }

  TempDir temp{"exec_test_"};
  std::string dir;
  std::string caller_dir;
  // Both keepers save their variables while the fixture is constructed, which is before SetUp
  // unsets PATHEXT.
  EnvKeeper path_env{"PATH"};
  EnvKeeper pathext{"PATHEXT"};
};

}  // namespace

TEST_F(ExecTest, HandsBackTheExitCode) {
  std::string prog = script("code", "exit \"$1\"");
  for (const char *status : {"0", "1", "42", "255"}) {
    // An exit status lies between 0 and 255, so -99 shows up if the call leaves the code
    // unwritten.
    int32_t code = -99;
    EXPECT_EQ(run("", {prog.c_str(), status}, &code), 1) << status;
    EXPECT_EQ(code, atoi(status)) << "exit " << status;
  }
  EXPECT_EQ(run("", {prog.c_str(), "3"}, nullptr), 1) << "the exit code is optional";
}

TEST_F(ExecTest, EveryArgumentStaysOneArgument) {
  std::string prog = args_script("args");
  std::string out = dir + "/out.txt";
  // Words that a shell would split, unquote or expand if the arguments passed through a command
  // line: "*" would turn into file names, "$HOME" into a folder, and the empty string would
  // vanish.
  const char *args[] = {"two words", "quote\"inside", "it's",           "",    "  lead and trail  ", "back\\slash",
                        "*",         "$HOME",         "; touch hacked", "a\tb"};
  std::vector<const char *> argv = {prog.c_str(), out.c_str()};
  // The script shifts away its first argument, the output path, so it counts only the entries of
  // args, 10 here.
  std::string expected = std::to_string(std::size(args)) + "\n";
  for (const char *a : args) {
    argv.push_back(a);
    expected += std::string("[") + a + "]\n";
  }
  int32_t code = -1;
  ASSERT_EQ(run("", argv, &code), 1);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(read(out), expected);
  EXPECT_NE(access((dir + "/hacked").c_str(), F_OK), 0) << "an argument ran as a command";
}

TEST_F(ExecTest, FailedStartsReportTheNegatedWin32Error) {
  std::string data = script("data", "exit 0", 0644);
  std::string garbage = dir + "/garbage";
  std::ofstream(garbage) << "\x01\x02 neither a script nor a program\n";
  chmod(garbage.c_str(), 0755);
  // PATH holds nothing but the test folder, so the bare names in the table are looked up there
  // alone. "data" does exist there, but without execute permission.
  path_env.set(dir);
  const struct {
    std::string program;
    int32_t code;
  } cases[] = {
      {"no_such_program_here", -2},  // ERROR_FILE_NOT_FOUND
      {dir + "/no_such_program", -2},
      {data, -5},                     // ERROR_ACCESS_DENIED: not executable
      {"data", -2},                   // not executable: not found along PATH
      {data + "/below", -3},          // ERROR_PATH_NOT_FOUND: a file taken as a folder
      {garbage, -193},                // ERROR_BAD_EXE_FORMAT
      {std::string(300, 'x'), -206},  // ERROR_FILENAME_EXCED_RANGE
  };
  // A failed start must give the same code whether or not the caller waits; 10 is the value the
  // no-wait test below passes too.
  for (uint16_t flags : {static_cast<uint16_t>(EXEC_WAIT), static_cast<uint16_t>(10)}) {
    for (const auto &c : cases) {
      int32_t code = 12345;
      EXPECT_EQ(run("", {c.program.c_str()}, &code, flags), 0) << c.program;
      EXPECT_EQ(code, c.code) << c.program << " with flags " << flags;
    }
  }
  int32_t code = 0;
  // Holds only the terminating null, so there is no program name to start.
  const char *none[] = {nullptr};
  EXPECT_EQ(exec_program("", none, EXEC_WAIT, &code), 0) << "an empty argument vector";
  EXPECT_EQ(code, -87) << "ERROR_INVALID_PARAMETER";
  EXPECT_EQ(current_dir(), caller_dir);
}

// $$ is the script's own process id, so the script signals itself; the sleep keeps it from ending
// normally before the signal takes effect. On Linux SIGTERM is 15 and SIGKILL is 9, so the codes
// are -15 and -9.
TEST_F(ExecTest, AProgramEndedByASignalHasMinusItsNumber) {
  std::string term = script("term", "kill -TERM $$; sleep 5");
  std::string kill = script("kill", "kill -KILL $$; sleep 5");
  int32_t code = 0;
  EXPECT_EQ(run("", {term.c_str()}, &code), 1);
  EXPECT_EQ(code, -SIGTERM);
  EXPECT_EQ(run("", {kill.c_str()}, &code), 1);
  EXPECT_EQ(code, -SIGKILL);
}

TEST_F(ExecTest, TheChildRunsInTheFolderAsked) {
  std::string tools = make_dir("tools");
  std::string other = make_dir("other");
  std::string prog = pwd_script("tools/where");
  std::string out = dir + "/out.txt";
  int32_t code = -1;

  // The folder argument has three forms: null runs the child in the program's own folder, an empty
  // string in the caller's, and other text in the folder it names.
  ASSERT_EQ(run(nullptr, {prog.c_str(), out.c_str()}, &code), 1);
  EXPECT_EQ(read(out), tools + "\n") << "no folder: the program's own folder";
  ASSERT_EQ(run(other.c_str(), {prog.c_str(), out.c_str()}, &code), 1);
  EXPECT_EQ(read(out), other + "\n");
  ASSERT_EQ(run((other + "\\").c_str(), {prog.c_str(), out.c_str()}, &code), 1);
  EXPECT_EQ(read(out), other + "\n") << "a folder written with '\\'";
  ASSERT_EQ(run("", {prog.c_str(), out.c_str()}, &code), 1);
  EXPECT_EQ(read(out), caller_dir + "\n") << "empty folder: the caller's folder";
  EXPECT_EQ(current_dir(), caller_dir) << "the caller's folder must not change";

  // The output of the last run must go, since its absence is the proof below that the program did
  // not run.
  unlink(out.c_str());
  code = 0;
  EXPECT_EQ(run((dir + "/missing").c_str(), {prog.c_str(), out.c_str()}, &code), 0);
  EXPECT_EQ(code, -2) << "a folder that cannot be entered fails the start";
  EXPECT_NE(access(out.c_str(), F_OK), 0) << "the program ran somewhere else";
}

TEST_F(ExecTest, ARelativeProgramPathIsTakenFromTheCallersFolder) {
  make_dir("tools");
  std::string other = make_dir("other");
  make_dir("other/tools");
  pwd_script("tools/where");
  // A decoy: it would be the one started if the relative path were resolved after entering the
  // requested folder.
  script("other/tools/where", "echo wrong > \"$1\"");
  std::string out = dir + "/out.txt";
  ASSERT_EQ(chdir(dir.c_str()), 0);
  int32_t code = -1;
  ASSERT_EQ(run(other.c_str(), {"tools/where", out.c_str()}, &code), 1);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(read(out), other + "\n") << "the caller's tools/where, run in the other folder";
  // With null the child runs where the program lies, so the relative name has to lead to the full
  // folder dir/tools. The backslash counts as a separator here.
  ASSERT_EQ(run(nullptr, {"tools\\where", out.c_str()}, &code), 1);
  EXPECT_EQ(read(out), dir + "/tools\n");
}

TEST_F(ExecTest, ABareNameIsLookedForAlongPathOnly) {
  std::string bin = make_dir("bin");
  std::string out = dir + "/out.txt";
  // "here" lies in the current folder but not in bin, "there" in bin only, so each name shows
  // which place was searched.
  script("here", "echo here > \"$1\"");
  script("bin/there", "echo there > \"$1\"");
  ASSERT_EQ(chdir(dir.c_str()), 0);
  int32_t code = 0;

  // The first element does not exist and must be passed over without ending the search.
  path_env.set("/no/such/folder:" + bin);
  EXPECT_EQ(run("", {"there", out.c_str()}, &code), 1);
  EXPECT_EQ(read(out), "there\n");
  EXPECT_EQ(run("", {"here", out.c_str()}, &code), 0) << "not in the current folder first";
  EXPECT_EQ(code, -2);

  // The colons leave empty elements after bin. The child is to run in bin, which holds no "here",
  // so finding it shows that an empty element is resolved in the caller's folder and not in the
  // child's.
  path_env.set(bin + "::");
  EXPECT_EQ(run(bin.c_str(), {"here", out.c_str()}, &code), 1)
      << "an empty PATH element stands for the caller's current folder";
  EXPECT_EQ(read(out), "here\n");

  // "here" is still in the current folder, so -2 also shows that a missing PATH does not fall back
  // to that folder.
  path_env.unset();
  EXPECT_EQ(run("", {"here", out.c_str()}, &code), 0) << "no PATH: a bare name is not found";
  EXPECT_EQ(code, -2);
}

TEST_F(ExecTest, SearchTriesFoldersFirstAndExtensionsSecond) {
  std::string a = make_dir("a");
  std::string b = make_dir("b");
  // "tool" exists only with an extension, a different one in each folder. "plain" is a folder in
  // a, but in b a program both with and without an extension.
  script("a/tool.py", "exit 0");
  script("b/tool.sh", "exit 0");
  script("b/plain", "exit 0");
  script("b/plain.sh", "exit 0");
  script("b/data", "exit 0", 0644);
  make_dir("a/plain");  // a folder of the program's name is no program
  std::string list = a + ":" + b;

  // exec_search_path works on this buffer in place. After a success it holds the full path, and
  // ext points at the extension that was added or is null if none was. After a failure the name is
  // as it was.
  char path[PATH_MAX_LEN];
  char *ext = path;
  // .sh comes first in the list, yet a/tool.py is expected: folder a is tried with both extensions
  // before b and its tool.sh get a turn.
  pathext.set(".sh;.py");
  strcpy(path, "tool");
  ASSERT_EQ(exec_search_path(list.c_str(), path, &ext), 0);
  EXPECT_EQ(std::string(path), a + "/tool.py") << "the earlier folder wins";
  ASSERT_NE(ext, nullptr);
  EXPECT_STREQ(ext, ".py");

  strcpy(path, "plain");
  ASSERT_EQ(exec_search_path(list.c_str(), path, &ext), 0);
  EXPECT_EQ(std::string(path), b + "/plain") << "tried as named before any extension";
  EXPECT_EQ(ext, nullptr);

  strcpy(path, "tool.py");
  ext = path + 4;
  // b holds tool.sh but no tool.py. The search has to fail instead of swapping the extension.
  EXPECT_EQ(exec_search_path(b.c_str(), path, &ext), -1) << "an extension is not extended";
  EXPECT_STREQ(path, "tool.py");

  strcpy(path, "data");
  // Set to a pointer that is not null, so that the null expected below must come from the call.
  ext = path;
  EXPECT_EQ(exec_search_path(list.c_str(), path, &ext), -1) << "not executable";
  EXPECT_STREQ(path, "data");
  EXPECT_EQ(ext, nullptr);

  // Read with the comma first, the list is ".x;.y" and ".sh", and the second entry finds
  // b/tool.sh.
  pathext.set(".x;.y,.sh");
  strcpy(path, "tool");
  ASSERT_EQ(exec_search_path(b.c_str(), path, &ext), 0) << "',' splits before ';'";
  EXPECT_EQ(std::string(path), b + "/tool.sh");

  pathext.unset();
  strcpy(path, "tool");
  ext = path;
  EXPECT_EQ(exec_search_path(list.c_str(), path, &ext), -1) << "no PATHEXT, no extensions";
  EXPECT_STREQ(path, "tool");
  EXPECT_EQ(ext, nullptr);

  pathext.set(".sh");
  std::string absolute = b + "/tool";
  strcpy(path, absolute.c_str());
  ASSERT_EQ(exec_search_path(nullptr, path, &ext), 0) << "a path is extended in its folder";
  EXPECT_EQ(std::string(path), absolute + ".sh");

  // A folder whose joined candidate would be cut to exactly the path of its own "plain":
  // the candidate is skipped, so "plainXYZ" never finds "plain".
  std::string long_dir = dir + "/" + std::string(253 - dir.size() - 1, 'L');
  // 253 characters plus "/plain" make 259, while "/plainXYZ" would make 262. A candidate cut at
  // 259 would therefore name the existing program "plain".
  ASSERT_EQ(long_dir.size(), 253u);
  mkdir(long_dir.c_str(), 0755);
  script(long_dir.substr(dir.size() + 1) + "/plain", "exit 0");
  std::string long_list = long_dir + ":" + b;
  strcpy(path, "plainXYZ");
  EXPECT_EQ(exec_search_path(long_list.c_str(), path, &ext), -1);
  EXPECT_STREQ(path, "plainXYZ");
}

TEST_F(ExecTest, ProgramsFoundWithAnExtensionStart) {
  std::string bin = make_dir("bin");
  std::string out = dir + "/out.txt";
  script("bin/tool.sh", "echo tool > \"$1\"");
  path_env.set(bin);
  pathext.set(".sh");
  int32_t code = -1;
  ASSERT_EQ(run("", {"tool", out.c_str()}, &code), 1);
  EXPECT_EQ(read(out), "tool\n");
  // bin/tool itself does not exist; the start has to add .sh to a name given with its folder as
  // well.
  std::string without = bin + "/tool";
  ASSERT_EQ(run("", {without.c_str(), out.c_str()}, &code), 1);
  EXPECT_EQ(code, 0);
}

TEST_F(ExecTest, AStartWithoutWaitReturnsAndLeavesNoZombie) {
  // The program goes on only once the caller has got control back and made the go file;
  // a start that waited would see the program give up after 10 seconds.
  std::string marker = dir + "/marker";
  std::string go = dir + "/go";
  // The loop makes up to 200 pauses of 0.05 seconds, which are the 10 seconds named above. mv then
  // puts the finished text under the marker's name in one step, so the reader never meets half a
  // file.
  std::string prog = script("late",
                            "i=0\n"
                            "while [ ! -e \"$2\" ] && [ $i -lt 200 ]; do\n"
                            "  sleep 0.05; i=$((i + 1))\n"
                            "done\n"
                            "if [ -e \"$2\" ]; then echo go; else echo waited; fi > \"$1.tmp\"\n"
                            "mv \"$1.tmp\" \"$1\"");
  int32_t code = -1;
  ASSERT_EQ(run("", {prog.c_str(), marker.c_str(), go.c_str()}, &code, 10), 1);
  EXPECT_EQ(code, 0);
  std::ofstream(go) << "go\n";
  // waitpid gives -1 with ECHILD only if the caller has no child to wait for: one still running
  // would give 0, an ended one its process id. errno is cleared so that an old value cannot pass
  // for this answer.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child of the caller was left behind";
  EXPECT_EQ(errno, ECHILD);
  ASSERT_TRUE(wait_for_file(marker)) << "the program never ran";
  EXPECT_EQ(read(marker), "go\n") << "the start waited for the program";
}

TEST_F(ExecTest, TheShellComesFromShellThenComspec) {
  EnvKeeper shell("SHELL");
  EnvKeeper comspec("COMSPEC");
  std::string marker = dir + "/marker";
  std::string prog = script("fake_shell", "pwd > '" + marker + ".tmp'; mv '" + marker + ".tmp' '" + marker + "'");
  ASSERT_EQ(chdir(dir.c_str()), 0);

  shell.set(prog);
  // The missing program in COMSPEC makes the order visible: the marker appears because SHELL is
  // taken first.
  comspec.set("/no/such/shell");
  EXPECT_EQ(exec_shell(), 1);
  ASSERT_TRUE(wait_for_file(marker));
  // Without this the second wait would succeed at once on the file left by the first start.
  unlink(marker.c_str());

  shell.unset();
  comspec.set(prog);
  EXPECT_EQ(exec_shell(), 1);
  ASSERT_TRUE(wait_for_file(marker));
  EXPECT_EQ(read(marker), dir + "\n") << "the shell starts in the current folder";
}

// The command shell of the editor is a terminal window running the user's shell in the current
// folder: $TERMINAL first, else x-terminal-emulator along $PATH; without either nothing starts.
TEST_F(ExecTest, TheTerminalShellComesFromTerminalThenXTerminalEmulator) {
  EnvKeeper shell("SHELL");
  EnvKeeper terminal("TERMINAL");
  const std::string marker = dir + "/marker";
  // A fake terminal: it notes its arguments and its folder.
  const std::string body =
      "{ printf '[%s]' \"$@\"; echo; pwd; } > '" + marker + ".tmp'; /bin/mv '" + marker + ".tmp' '" + marker + "'";
  const std::string bin = make_dir("bin");
  const std::string own = script("own_terminal", body);
  script("bin/x-terminal-emulator", body);
  const std::string work = make_dir("work");
  ASSERT_EQ(chdir(work.c_str()), 0);
  // This shell need not exist, since the fake terminal only notes the arguments it receives.
  shell.set("/bin/myshell");
  struct Case {
    const char *name;
    std::string terminal;  // "" unset
    std::string path;
    int started;
    std::string noted;
  } cases[] = {
      {"$TERMINAL", own, "/nowhere", 1, "[-e][/bin/myshell]\n" + work + "\n"},
      {"x-terminal-emulator on the path", "", bin, 1, "[-e][/bin/myshell]\n" + work + "\n"},
      {"a $TERMINAL that is missing falls back", dir + "/none", bin, 1, "[-e][/bin/myshell]\n" + work + "\n"},
      {"no terminal at all", "", "/nowhere", 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    unlink(marker.c_str());
    if (c.terminal.empty())
      terminal.unset();
    else
      terminal.set(c.terminal);
    // PATH now lacks the system folders, which is why the fake terminal calls /bin/mv by its full
    // path.
    path_env.set(c.path);
    EXPECT_EQ(exec_terminal_shell(), c.started);
    // Nothing will write the marker in this row, so waiting would use up the whole 10 seconds and
    // fail.
    if (!c.started) continue;
    ASSERT_TRUE(wait_for_file(marker));
    EXPECT_EQ(read(marker), c.noted);
  }
}

TEST(ProcRegistry, StaysEmptyAndLeavesForeignRecordsAlone) {
  EXPECT_EQ(proc_init(), 1);
  EXPECT_EQ(return_true(nullptr), 1);
  auto hook = [](PROC_CHILD *) {};
  // The setter hands back the hook that was there before: null at first, then the lambda, which
  // converts to a function pointer because it captures nothing.
  EXPECT_EQ(proc_set_exit_hook(hook), nullptr);
  EXPECT_EQ(proc_set_exit_hook(nullptr), static_cast<PROC_EXIT_HOOK>(hook));
  char name[] = "x";
  // The record and its name live on the stack, so an attempt to free either would be invalid.
  PROC_CHILD foreign = {name, 0, nullptr};
  proc_list_remove(&foreign);  // not in the list: must not be freed
  EXPECT_EQ(foreign.name, name);
  proc_list_free();
  exec_at_exit_run();
}
