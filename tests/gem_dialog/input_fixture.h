// Dialog states on trees built in memory, for the tests of fields and dialog input: a fresh
// window system on the test kit, a workstation without a window, and helpers that send keys
// and clicks as the form loop hands them on.
#pragma once

#include <string>

#include "common/obj_tree_builder.h"
#include "gem/desktop/gem_install.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlg_input.h"
#include "gem/dialog/edit_field.h"
#include "gem/vdi/edit_caret.h"
#include "gem/vdi/workstation.h"
#include "gem_window/gem_fixture.h"

class InputTest : public GemWindowTest {
 protected:
  void SetUp() override {
    GemWindowTest::SetUp();
    caret_init_bitmaps();
    vdi_ws_init(&ws);
  }
  void install_layers() override { gem_install(); }
  void TearDown() override {
    caret_free_bitmaps();
    GemWindowTest::TearDown();
  }
  // A state on the builder's tree in the given look, its cursor started as the form loop does.
  void start(TreeBuilder &builder, int look_id, int start_object = 0) {
    dlg_state_init(&state, builder.tree(), start_object, nullptr, nullptr);
    state.look.look_id = look_id;
    state.ws = &ws;
    dlg_sync_edit(&state);
  }
  static EVT_RECORD key_event(uint16_t key, int shift = 0) {
    EVT_RECORD event = {};
    evt_set_key(&event, key, shift);
    event.x = event.y = -1;
    return event;
  }
  int key(uint16_t key, int shift = 0) {
    EVT_RECORD event = key_event(key, shift);
    return dlg_key(&state, &event);
  }
  // Characters typed into the edit field, one key each (character only).
  void type(const std::string &text) {
    for (char c : text) key(static_cast<uint8_t>(c));
  }
  int click(int x, int y, int clicks = 1) {
    EVT_RECORD event = {};
    event.x = event.mouse_x = static_cast<int16_t>(x);
    event.y = event.mouse_y = static_cast<int16_t>(y);
    event.button = 1;
    event.clicks = static_cast<int16_t>(clicks);
    return dlg_button(&state, &event);
  }
  char *text_of(TreeBuilder &builder, int object) { return builder.ted(object)->te_ptext; }

  WORKSTATION ws;
  DLG_STATE state;
};
