// Fuzz target for the template engine: any bytes as a template file's text, cut at its first
// NUL as the engine reads it, expanded for a small document with the C definitions writer in
// each of the name languages, into a scratch file. The report of an unknown placeholder goes
// to a host that drops it, so that the runs do not fill the log.
#include <cstdint>
#include <cstdio>
#include <string>

#include "output/include.h"
#include "output/tpl.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "support/str.h"

namespace {

void drop_warning(const char *) {}

HOST_HOOKS make_hooks() {
  HOST_HOOKS h{};
  h.msg_warning = drop_warning;
  return h;
}

const HOST_HOOKS hooks = make_hooks();

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  host_set_hooks(&hooks);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static RSC_DOC *doc = nullptr;
  static RSHDR32 counts{};
  static RSC_SIZES layout{};
  if (!doc) {
    doc = doc_new("fuzz.rsc", "fu\"zz*/.rsc");
    doc_add_entry(doc, ENTRY_STRING, "HELLO", str_dup("hello"), 1, 0);
    doc_add_entry(doc, ENTRY_ALERT, "", str_dup("[1][x][OK]"), 1, 0);
    doc_compute_sizes(doc, &counts, &layout, 1);
  }
  std::string text(reinterpret_cast<const char *>(data), size);
  text.resize(std::string(text.c_str()).size());
  for (int lang : {TPL_LANG_NONE, TPL_LANG_C, TPL_LANG_PASCAL}) {
    if (!io_open("/dev/null", "w")) return 0;
    tpl_set_language(lang);
    tpl_expand(tpl_body_start(text.c_str()), doc, &counts, &layout, nullptr, "h", nullptr, inc_defs_c);
    io_close(1);
  }
  tpl_set_language(TPL_LANG_NONE);
  return 0;
}
