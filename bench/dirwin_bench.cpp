// Benchmark of the directory window on a folder of 10,000 resource files: from opening the
// window on a folder icon to its first painted work area, in the text view and in the icon
// view, on the platform's test kit with the editor's desktop, icons and fonts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/app/app_main.h"
#include "editor/app/desk_icons.h"
#include "editor/app/dirwin.h"
#include "editor/core/winpos.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/gem_install.h"
#include "gem/draw/obj_draw.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/window/frame.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_close.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_record.h"
#include "platform/kernel.h"
#include "platform/paint.h"
#include "platform/testkit/kit.h"
#include "platform/window.h"
#include "platform/window_pos.h"
#include "tests/gem_window/gem_kit.h"

namespace {

const int FILES = 10000;

// The folder of 10,000 empty resource files, made once and removed at the end (its name in a
// buffer that outlives the removal at exit).
char folder_name[] = "/tmp/varn_dirwin_bench_XXXXXX";
const char *bench_folder() {
  static const char *folder = [] {
    if (!mkdtemp(folder_name)) return static_cast<const char *>(nullptr);
    for (int n = 0; n < FILES; ++n) {
      char file[64];
      std::snprintf(file, sizeof file, "%s/res%05d.rsc", folder_name, n);
      if (FILE *f = std::fopen(file, "wb")) std::fclose(f);
    }
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder_name, ignored);
    });
    return static_cast<const char *>(folder_name);
  }();
  return folder;
}

// The editor's desktop on the test kit, as the program's start makes it.
DESK_GROUP *desktop_with_folder_icon() {
  static DESK_GROUP *icon = [] {
    kit_start(nullptr, "dirwin_bench");
    gem_kit_start(gem_install);
    app_install();
    vdi_init_device_fonts(0, nullptr);
    obj_images_fix();
    desk_set_close_hooks(main_window_init, nullptr);
    frame_create();
    win_top_desktop();
    if (!pf_is_window_visible(win_layer.frame)) pf_show_window(win_layer.frame, PF_SW_SHOW);
    kit_dispatch_pending();
    return desk_add_icon(0, DESK_FOLDER, 200, 200, bench_folder(), static_cast<const char *>(nullptr), "BENCH");
  }();
  return icon;
}

void open_and_paint(benchmark::State &state, int view) {
  DESK_GROUP *icon = desktop_with_folder_icon();
  if (!icon || !bench_folder()) {
    state.SkipWithError("no desktop or folder");
    return;
  }
  settings.asicons[win_kind_slot(DIRWIN_KIND)] = static_cast<int16_t>(view);
  for (auto _ : state) {
    WINDOW_RECORD *window = dirwin_open_group(icon);
    kit_dispatch_pending();
    state.PauseTiming();
    if (!window || dirwin_count(window) != FILES) state.SkipWithError("the folder was not listed");
    if (window) win_close(window, 1);
    kit_dispatch_pending();
    state.ResumeTiming();
  }
}

void text_view(benchmark::State &state) { open_and_paint(state, DIRWIN_TEXT); }
void icon_view(benchmark::State &state) { open_and_paint(state, DIRWIN_ICONS); }

}  // namespace

BENCHMARK(text_view)->Unit(benchmark::kMillisecond);
BENCHMARK(icon_view)->Unit(benchmark::kMillisecond);
