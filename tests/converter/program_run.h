// Runs a built program of the project the way a user would: in a fresh temporary folder, with
// HOME pointing to an empty temporary folder and standard input from /dev/null (or a given
// text), and collects what it printed on each stream and its exit status.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// VARN_BINARY_DIR is the build folder, where the programs are.
inline std::string program_path(const char *name) { return std::string(VARN_BINARY_DIR) + "/" + name; }

struct RunResult {
    int status = -1;  // exit status; -1 when the program did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
    // The streams and the status in one text, for failure messages.
    std::string describe() const {
        return "exit " + std::to_string(status) + "\n--- stdout ---\n" + out +
               "--- stderr ---\n" + err;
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
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/varn_run_XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back(0);
        if (mkdtemp(name.data())) root_ = name.data();
        std::filesystem::create_directory(root_ + "/work");
        std::filesystem::create_directory(root_ + "/home");
    }
    ~ProgramSandbox() {
        std::error_code error;
        if (!root_.empty()) std::filesystem::remove_all(root_, error);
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
            if (std::strncmp(*e, "HOME=", 5) == 0 || std::strncmp(*e, "QX_MASTER=", 10) == 0)
                continue;
            env_texts.push_back(*e);
        }
        env_texts.push_back("HOME=" + home());
        if (master) env_texts.push_back("QX_MASTER=1");
        std::vector<char *> env;
        for (std::string &text : env_texts) env.push_back(text.data());
        env.push_back(nullptr);
        std::vector<std::string> argv_texts{program};
        argv_texts.insert(argv_texts.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &text : argv_texts) argv.push_back(text.data());
        argv.push_back(nullptr);

        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            int in = open(in_path.c_str(), O_RDONLY);
            int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || out < 0 || err < 0 || chdir(dir().c_str()) != 0) _exit(127);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            execve(argv[0], argv.data(), env.data());
            _exit(127);
        }
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.status = WEXITSTATUS(status);
        result.out = read_text_file(out_path);
        result.err = read_text_file(err_path);
        return result;
    }

private:
    std::string root_;
};
