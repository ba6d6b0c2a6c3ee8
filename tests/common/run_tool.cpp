// Outside programs run by the tests: posix_spawn with file actions for the folder and the
// streams, so that nothing passes through a shell and the test process is not forked whole.
#include "common/run_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char **environ;

namespace {

// Starts the program with the file actions; its exit status as run_tool gives it. `after`
// runs in this process between the start and the wait (it reads a pipe the program writes).
template <typename AFTER>
int spawn_and_wait(const std::string &program, const std::vector<std::string> &args,
                   posix_spawn_file_actions_t *actions, const std::vector<std::string> *environment, AFTER after) {
  std::string path = program.find('/') == std::string::npos ? find_tool(program) : program;
  if (path.empty()) {
    after(false);
    return -1;
  }
  std::vector<std::string> argv_texts{path};
  argv_texts.insert(argv_texts.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (std::string &text : argv_texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_texts;
  std::vector<char *> env;
  if (environment) {
    env_texts = *environment;
    for (std::string &text : env_texts) env.push_back(text.data());
    env.push_back(nullptr);
  }
  pid_t pid;
  char **envp = environment ? env.data() : environ;
  int rc = posix_spawn(&pid, path.c_str(), actions, nullptr, argv.data(), envp);
  after(rc == 0);
  if (rc != 0) return -1;
  int status = 0;
  pid_t done;
  while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (done != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The working folder first, so that the program runs there whatever the other actions do.
void change_folder(posix_spawn_file_actions_t *actions, const std::string &dir) {
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(actions, dir.c_str());
}

}  // namespace

std::string find_tool(const std::string &name) {
  const char *path = std::getenv("PATH");
  std::string all = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    std::string candidate = all.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

int run_tool(const std::string &program, const std::vector<std::string> &args, const ToolRun &how) {
  const int write_flags = O_WRONLY | O_CREAT | O_TRUNC;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  change_folder(&actions, how.dir);
  posix_spawn_file_actions_addopen(&actions, 0, how.input.empty() ? "/dev/null" : how.input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, how.output.empty() ? "/dev/null" : how.output.c_str(), write_flags,
                                   0644);
  if (!how.errors.empty() && how.errors == how.output)
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, how.errors.empty() ? "/dev/null" : how.errors.c_str(), write_flags,
                                     0644);
  int status = spawn_and_wait(program, args, &actions, how.environment, [](bool) {});
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

int run_tool(const std::string &program, const std::vector<std::string> &args, const std::string &dir,
             std::string *text) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  change_folder(&actions, dir);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 2);
  std::string collected;
  int status = spawn_and_wait(program, args, &actions, nullptr, [&](bool started) {
    // This end closed, the read ends when the program (and whatever it started) is done.
    close(pipe_ends[1]);
    if (!started) return;
    char buffer[4096];
    for (;;) {
      ssize_t n = read(pipe_ends[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      collected.append(buffer, static_cast<size_t>(n));
    }
  });
  close(pipe_ends[0]);
  posix_spawn_file_actions_destroy(&actions);
  if (text) *text = collected;
  return status;
}
