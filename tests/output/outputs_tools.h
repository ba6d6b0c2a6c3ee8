// Helpers of the tests of the Pascal, XML, SDL-GUI, BubbleGEM, listing and module outputs:
// documents loaded from fixtures or the corpus with the RSC image the output driver would hand
// over, a scratch folder for the generated files, and outside tools run without a shell.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/recording_host.h"
#include "common/rsc_fixture.h"
#include "resource/deffile.h"
#include "resource/doc.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"
#include "resource/tree.h"
#include "support/str.h"

namespace outtest {

// The full path of a program along $PATH, or "" when it is not installed.
inline std::string find_tool(const std::string &name) {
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

inline std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool write_file(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Runs program with args in folder dir, standard input from /dev/null; standard output and
// error together into *output. The exit status, or -1 when it could not be run.
inline int run_tool(const std::string &program, const std::vector<std::string> &args,
                    const std::string &dir, std::string *output) {
    std::string log = dir + "/.tool_output";
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        int in = open("/dev/null", O_RDONLY);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (output) *output = read_file(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh folder, removed with the object.
class Scratch {
public:
    explicit Scratch(const std::string &tag) {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/varn_" + tag + "_XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back(0);
        if (mkdtemp(name.data())) dir_ = name.data();
    }
    ~Scratch() {
        std::error_code error;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, error);
    }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    const std::string &dir() const { return dir_; }
    std::string path(const std::string &name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

// A document with the RSC image a save hands to the generators: built in the document's file
// order and brought back to host order, with the section layout of that build.
struct Built {
    RSC_DOC *doc = nullptr;
    RSC_IMAGE *image = nullptr;
    Built() = default;
    Built(const Built &) = delete;
    Built &operator=(const Built &) = delete;
    ~Built() {
        rsc_image_free(image);
        doc_free(doc, 1);
    }
    RSC_SIZES *layout() { return image ? &image->sizes : nullptr; }
    // Builds the image of the document as it stands now (again, after changes).
    bool build() {
        rsc_image_free(image);
        image = rsc_image_make(doc);
        if (!image) return false;
        return rsc_image_to_host(image) != 0;
    }
};

// Loads an RSC file (its names from the definition file beside it) into built.
inline bool load_file(const std::string &path, Built &built) {
    built.doc = doc_new(path.c_str(), std::filesystem::path(path).filename().string().c_str());
    if (!built.doc) return false;
    if (!rsc_load(built.doc, path.c_str(), 0)) return false;
    return built.build();
}

// Loads a fixture written as `name` into a scratch folder.
inline bool load_fixture(const RscFixture &fixture, const Scratch &scratch, Built &built,
                         const std::string &name = "fixture.rsc") {
    std::string path = scratch.path(name);
    rsc_fixture_write(fixture, path);
    return load_file(path, built);
}

// The entry of a kind group by its position in the ring (0 first), or null.
inline RSC_ENTRY *entry_at(RSC_DOC *doc, int position) {
    RSC_ENTRY *e = doc->ring.next;
    for (int i = 0; e != &doc->ring && i < position; ++i) e = e->next;
    return e == &doc->ring ? nullptr : e;
}

inline void set_name(RSC_ENTRY *entry, const char *name) {
    str_lcopy(entry->name, sizeof entry->name, name);
}

inline void set_object_name(RSC_ENTRY *entry, int index, const char *name) {
    OBJ_NODE *node = obj_find_by_index(entry->data.tree, index);
    if (node) str_lcopy(node->name, sizeof node->name, name);
}

// A comment or help text of one line (COMMENT_LIST form).
inline COMMENT_LIST *one_line(const std::string &text) {
    return def_comment_from_line(text.c_str(), text.size());
}

// The number of times `part` occurs in `text`.
inline int count_of(const std::string &text, const std::string &part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

}  // namespace outtest
