// Fuzz target for the run-time resource loader: any bytes as a resource file beside nothing
// but the scratch path. A file that loads has every tree, object, record and text walked, and
// every editable text filled to its full length, so that a buffer shorter than the fix-up
// promised shows up; colour icons whose 4-plane data cannot be made fall back to monochrome.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/scratch_file.h"
#include "gem/objects/rsc_screen.h"
#include "gem/objects/rsrt.h"

namespace {

int fix_all_but_four_planes(uint8_t **, int, int, int planes) { return planes != 4; }

RSC_SCREEN make_screen() {
  RSC_SCREEN s{};
  s.fix_bitmap = fix_all_but_four_planes;
  return s;
}

const RSC_SCREEN screen = make_screen();
std::string scratch;

size_t text_length(const char *text) { return text ? std::strlen(text) : 0; }

void walk(RSRT_IMAGE *image) {
  volatile size_t sum = 0;
  for (int32_t i = 0; i < image->object_count; i++) {
    OBJECT *o = &image->objects[i];
    int type = o->ob_type & 0xFF;
    if (type == G_TEXT || type == G_BOXTEXT || type == G_FTEXT || type == G_FBOXTEXT) {
      TEDINFO *te = o->ob_spec.tedinfo;
      sum = sum + text_length(te->te_ptmplt);
      if (te->te_txtlen > 0) {
        std::memset(te->te_ptext, 'x', static_cast<size_t>(te->te_txtlen) - 1);
        te->te_ptext[te->te_txtlen - 1] = 0;
      }
    } else if (type == G_BUTTON || type == G_STRING || type == G_TITLE) {
      sum = sum + text_length(o->ob_spec.free_string);
    }
  }
  for (int32_t i = 0; i < image->tree_count; i++) sum = sum + (rsrt_gaddr(image, 0, i) != nullptr);
  for (int type = 1; type <= 16; type++)
    for (int index = 0; index < 4; index++)
      if (type != 15 && type != 16) sum = sum + (rsrt_gaddr(image, type, index) != nullptr);
  for (int32_t i = 0; i < image->string_count; i++) sum = sum + text_length(image->strings[i]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  scratch = scratch_base("rsrt_fuzz") + ".rsc";
  rsc_set_screen(&screen);
  // Every refused file is a log line on standard output; the fuzzer reports on standard error.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!scratch_write(scratch, data, size)) return 0;
  RSRT_IMAGE *image = nullptr;
  if (rsrt_load(&image, scratch.c_str(), 0)) walk(image);
  rsrt_free(image);
  std::remove(scratch.c_str());
  return 0;
}
