// Fixtures of the output tests: a scratch folder per test program, documents built in code,
// running the real compilers on generated files (without a shell), and reading outputs back.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/recording_host.h"
#include "resource/doc.h"
#include "resource/names_fixture.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/tree.h"
#include "support/str.h"

extern char **environ;

namespace output_fixture {

using names_fixture::read_file;
using names_fixture::read_text;
using names_fixture::write_file;
using names_fixture::write_text;

// A fresh, empty folder for one test.
inline std::string temp_dir(const std::string &name) {
    static int serial = 0;
    std::string pattern = "/tmp/varn-out-" + name + "-" + std::to_string(++serial) + "-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    const char *made = mkdtemp(buf.data());
    return made ? made : "/tmp";
}

// Removes a scratch folder of temp_dir with everything in it.
inline void remove_dir(const std::string &dir) {
    std::error_code ignored;
    if (dir.rfind("/tmp/varn-out-", 0) == 0) std::filesystem::remove_all(dir, ignored);
}

inline bool exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The program's full path when it is on PATH, else "".
inline std::string find_program(const std::string &name) {
    const char *path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string candidate = all.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

// Runs a program with its arguments in folder dir (no shell), its output into `output`.
// The exit code, or -1 when it could not be started.
inline int run(const std::string &dir, const std::vector<std::string> &argv, std::string *output) {
    std::string log = dir + "/run-output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (output) *output = read_text(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A small document: a dialog with named objects, a menu-kind tree, an alert, a free string,
// a free image and a mouse cursor (the sample of the name-file tests, named).
inline RSC_DOC *named_doc(const std::string &path) {
    RSC_DOC *doc = names_fixture::sample_doc(path.c_str());
    names_fixture::name_sample(doc);
    str_lcopy(doc->title, DOC_TITLE_SIZE, path.substr(path.rfind('/') + 1).c_str());
    return doc;
}

// Runs fn with a fresh current output file at path (opened "w"); the text written.
template <typename FN>
std::string capture(const std::string &path, FN fn, int *result = nullptr) {
    io_open(path.c_str(), "w");
    int r = fn();
    io_close(1);
    if (result) *result = r;
    return read_text(path);
}

}  // namespace output_fixture
