// Benchmark of the RSC reader and image builder: synthetic resources in the 72-byte header
// form and Motorola order, from 1 KB to 16 MB, loaded and built again. Reported per file byte,
// so that the cost per byte can be compared across sizes.
#include <benchmark/benchmark.h>

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/rsc_synthetic.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"

namespace {

int go_on() { return 1; }
int go_on_path(const char *, int) { return 1; }

HOST_HOOKS make_hooks() {
  HOST_HOOKS h{};
  h.ask_swapped = go_on_path;
  h.ask_over_64k = go_on;
  return h;
}
const HOST_HOOKS hooks = make_hooks();

std::string scratch_path(size_t size) {
  const char *tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/rsc_bench_" + std::to_string(getpid()) + "_" +
         std::to_string(size) + ".rsc";
}

// Every iteration frees a whole document and makes it again. Left alone, the C library hands the
// freed heap back to the system at once and the next iteration pays for fresh pages again; a
// program loads a file once, so the benchmark keeps the heap to measure the reader and builder.
void keep_heap() {
#ifdef __GLIBC__
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
#endif
}

void LoadAndBuild(benchmark::State &state) {
  host_set_hooks(&hooks);
  keep_heap();
  size_t target = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> bytes = bench::synthetic(target);
  std::string path = scratch_path(target);
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    state.SkipWithError("cannot write the synthetic file");
    if (f) std::fclose(f);
    return;
  }
  std::fclose(f);
  for (auto _ : state) {
    RSC_DOC *doc = doc_new(path.c_str(), "bench");
    if (!rsc_load(doc, path.c_str(), 0)) {
      state.SkipWithError("the synthetic file does not load");
      doc_free(doc, 1);
      break;
    }
    RSC_IMAGE *img = rsc_image_make(doc);
    if (!img) {
      state.SkipWithError("no image");
      doc_free(doc, 1);
      break;
    }
    benchmark::DoNotOptimize(img->block);
    // Freeing is not part of what is measured.
    state.PauseTiming();
    rsc_image_free(img);
    doc_free(doc, 1);
    state.ResumeTiming();
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

}  // namespace

BENCHMARK(LoadAndBuild)->RangeMultiplier(4)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMillisecond);
