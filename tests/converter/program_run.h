// Runs a built program of the project the way a user would: in a fresh temporary folder, with
// HOME pointing to an empty temporary folder and standard input from /dev/null (or a given
// text), and collects what it printed on each stream and its exit status.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_tool.h"
#include "common/temp_dir.h"

// VARN_BINARY_DIR is the build folder, where the programs are.
inline std::string program_path(const char *name) { return std::string(VARN_BINARY_DIR) + "/" + name; }

struct RunResult {
  int status = -1;  // exit status; -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
  // The streams and the status in one text, for failure messages.
  std::string describe() const {
    return "exit " + std::to_string(status) + "\n--- stdout ---\n" + out + "--- stderr ---\n" + err;
  }
};

inline std::string read_text_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool write_text_file(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// A temporary folder with an empty home folder beside the working folder; both are removed
// with the object.
class ProgramSandbox {
 public:
  ProgramSandbox() {
    std::filesystem::create_directory(root_ + "/work");
    std::filesystem::create_directory(root_ + "/home");
  }
  ProgramSandbox(const ProgramSandbox &) = delete;
  ProgramSandbox &operator=(const ProgramSandbox &) = delete;

  // The working folder of the runs.
  std::string dir() const { return root_ + "/work"; }
  std::string home() const { return root_ + "/home"; }
  // A path in the working folder.
  std::string path(const std::string &name) const { return dir() + "/" + name; }

  // Environment of the runs: the test's own without HOME and QX_MASTER, then HOME set to
  // the empty home folder and QX_MASTER when master is on.
  bool master = false;

  // Runs the program with the arguments; input is what standard input holds (null: the
  // program reads /dev/null).
  RunResult run(const std::string &program, const std::vector<std::string> &args,
                const std::string *input = nullptr) const {
    RunResult result;
    std::string out_path = root_ + "/stdout.txt";
    std::string err_path = root_ + "/stderr.txt";
    std::string in_path = "/dev/null";
    if (input) {
      in_path = root_ + "/stdin.txt";
      write_text_file(in_path, *input);
    }
    std::vector<std::string> env_texts;
    for (char **e = environ; *e; e++) {
      if (std::strncmp(*e, "HOME=", 5) == 0 || std::strncmp(*e, "QX_MASTER=", 10) == 0) continue;
      env_texts.push_back(*e);
    }
    env_texts.push_back("HOME=" + home());
    if (master) env_texts.push_back("QX_MASTER=1");
    result.status =
        run_tool(program, args,
                 {.dir = dir(), .input = in_path, .output = out_path, .errors = err_path, .environment = &env_texts});
    result.out = read_text_file(out_path);
    result.err = read_text_file(err_path);
    return result;
  }

 private:
  TempDir folder_{"varn_run_"};
  std::string root_ = folder_.path();
};
