// Fuzz target for the name-file dumper: any bytes as a name file, listed field by field. The
// listing and the dumper's complaints go to /dev/null; the sanitizers still report on
// file descriptor 2.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// The dumper is part of its program, not of a library: it is compiled into the target.
#include "tools/dumper/dump_file.cpp"

namespace {

std::string scratch_path() {
    const char *tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/dump_fuzz_" + std::to_string(getpid()) +
           ".vnf";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = scratch_path();
    static FILE *quiet = std::freopen("/dev/null", "w", stdout);
    // Only the C stream is moved: the fuzzer keeps the stream it took at start, and the
    // sanitizers write to the descriptor.
    static FILE *silent = stderr = std::fopen("/dev/null", "w");
    (void)quiet;
    (void)silent;
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !ok) return 0;
    dump_file(path.c_str());
    std::remove(path.c_str());
    return 0;
}
