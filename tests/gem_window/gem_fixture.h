// A fresh window system on the test kit for every test: the layer's paint hooks, the
// palette and patterns, the program's window classes, no records, no services, the settings
// the program starts with; and recording window records whose callbacks write what they get.
#pragma once

#include <string>
#include <vector>

#include "gem/window/event_loop.h"
#include "gem/window/evt_record.h"
#include "gem/window/frame.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/screen.h"
#include "gem/window/settings.h"
#include "gem/window/vdi_palette.h"
#include "gem/window/vdi_state.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_record.h"
#include "gem/window/win_services.h"
#include "platform/kernel.h"
#include "platform/paint.h"
#include "platform/testkit/kit_test.h"

class GemWindowTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    pf_paint_install_hooks();
    win_records_free();
    win_layer = WIN_LAYER{};
    settings = initial_settings();
    win_services = WIN_SERVICES{};
    sl_subwin_hook = nullptr;
    sl_slider_hooks = SL_SLIDER_HOOKS{};
    win_instance = pf_get_module_handle(nullptr);
    win_gui = 1;
    win_show_mode = 10;
    scr_cache();
    vdi_init_palette(nullptr);
    vdi_init_patterns();
    frame_register_classes(1, win_instance);
    mouse_shape(-1);
    calls().clear();
  }
  void TearDown() override {
    win_records_free();
    win_layer = WIN_LAYER{};
    vdi_release_patterns();
    KitTest::TearDown();
  }
  static SETTINGS initial_settings() {
    static const SETTINGS first = settings;
    return first;
  }

 public:
  // What the recording callbacks saw, one line each: "<title> <slot> <arguments>".
  static std::vector<std::string> &calls() {
    static std::vector<std::string> log;
    return log;
  }
  static void note(WINDOW_RECORD *record, const std::string &what) {
    calls().push_back(std::string(record->title ? record->title : "?") + " " + what);
  }
  // The calls with a given slot name only.
  static std::vector<std::string> calls_of(const std::string &slot) {
    std::vector<std::string> out;
    for (const std::string &line : calls())
      if (line.find(" " + slot) != std::string::npos) out.push_back(line);
    return out;
  }
};
