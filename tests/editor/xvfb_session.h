// Programs on a real X server for the tests: Xvfb started on a free display, child processes
// with their output in a log file and every wait limited in time, tools run to their end, and
// the screenshots that ImageMagick's import takes of the whole screen.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace xvfb {

using namespace std::chrono_literals;

inline std::string find_program(const char *name) {
  const char *path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

inline std::string read_file(const std::string &path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A child process with its own environment additions; output goes to a log file.
struct Child {
  pid_t pid = -1;
  int status = -1;
  bool start(const std::vector<std::string> &args, const std::vector<std::string> &env, const std::string &log,
             int keep_fd = -1) {
    std::vector<std::string> environment;
    for (char **e = environ; *e; e++) environment.push_back(*e);
    for (const std::string &e : env) environment.push_back(e);
    std::vector<char *> argv, envp;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string &e : environment) envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (keep_fd >= 0) posix_spawn_file_actions_adddup2(&actions, keep_fd, 3);
    int result = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return result == 0;
  }
  // Whether it still runs.
  bool running() {
    if (pid <= 0) return false;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return false;
    }
    return true;
  }
  // Waits at most the limit; true when it ended.
  bool wait_for(std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (running()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
  }
  void stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (!wait_for(3s)) {
      kill(pid, SIGKILL);
      wait_for(3s);
    }
  }
  ~Child() { stop(); }
};

// Runs a tool to its end within the limit; its exit status, -1 when it did not end.
inline int run(const std::vector<std::string> &args, const std::vector<std::string> &env, const std::string &log,
               std::chrono::milliseconds limit = 10s) {
  Child child;
  if (!child.start(args, env, log)) return -1;
  if (!child.wait_for(limit)) {
    child.stop();
    return -1;
  }
  return WIFEXITED(child.status) ? WEXITSTATUS(child.status) : -1;
}

// Xvfb on a display it picks itself (it writes the number into a pipe); the environment for
// the programs on it.
struct Server {
  Child process;
  std::string display;  // ":N", empty when it did not start
  std::vector<std::string> env;
  bool start(const std::string &xvfb, const std::string &log) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    bool started =
        process.start({xvfb, "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, log, fds[1]);
    close(fds[1]);
    if (!started) {
      close(fds[0]);
      return false;
    }
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string number;
    for (auto until = std::chrono::steady_clock::now() + 10s;
         number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until;) {
      char buffer[16];
      ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n > 0)
        number.append(buffer, (size_t)n);
      else
        std::this_thread::sleep_for(50ms);
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) return false;
    display = ":" + number.substr(0, number.find('\n'));
    env = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"};
    return true;
  }
};

}  // namespace xvfb
