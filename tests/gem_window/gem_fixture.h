// A fresh window system on the test kit for every test: the layer's paint hooks, the GEM layers
// at their start (gem_reset here: no records, inert upcalls, the settings the program starts
// with; fixtures above the window system install their layers instead), the palette and
// patterns, the program's window classes; and recording window records whose callbacks write
// what they get.
#pragma once

#include <string>
#include <vector>

#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_state.h"
#include "gem/window/event_loop.h"
#include "gem/window/evt_record.h"
#include "gem/window/frame.h"
#include "gem/window/gem_reset.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_layer.h"
#include "gem/window/win_record.h"
#include "gem/window/win_upcalls.h"
#include "gem_window/gem_kit.h"
#include "platform/kernel.h"
#include "platform/paint.h"
#include "platform/testkit/kit_test.h"

class GemWindowTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    gem_kit_start([this] { install_layers(); });
    calls().clear();
  }
  void TearDown() override {
    gem_reset();
    vdi_release_patterns();
    KitTest::TearDown();
  }

  // The window system's tests take it alone; the fixtures of the layers above install them all.
  virtual void install_layers() { gem_reset(); }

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
