// Outside programs the tests run (compilers, converters, the project's own programs): found
// along PATH and started without a shell, in a chosen folder, with their standard streams
// from and to files or collected as text, and their exit status.
#pragma once
#include <string>
#include <vector>

// The full path of the executable file `name` in the first folder of $PATH that holds one
// ("/usr/bin:/bin" when PATH is not set), or "" when none does.
std::string find_tool(const std::string &name);

// How a run is set up. A stream without a file is /dev/null; standard error given the file of
// standard output shares it (the lines of both in the order they were written).
struct ToolRun {
  std::string dir{};     // the working folder; "" keeps the test's own
  std::string input{};   // the file standard input reads
  std::string output{};  // the file standard output writes (made, or emptied first)
  std::string errors{};  // the file standard error writes
  // The environment as "NAME=value" texts; null passes on the test's own.
  const std::vector<std::string> *environment = nullptr;
};

// Runs `program` (a path, or a name looked up along PATH) with `args`. Its exit status, or -1
// when it could not be started or did not end normally.
int run_tool(const std::string &program, const std::vector<std::string> &args, const ToolRun &how = {});

// The same in folder `dir` with standard input from /dev/null, standard output and error
// together into *text (when not null).
int run_tool(const std::string &program, const std::vector<std::string> &args, const std::string &dir,
             std::string *text);
