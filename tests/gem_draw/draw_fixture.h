// The window system on the test kit with object drawing: the device fonts with the system
// face, the object images fixed, the flat look.
#pragma once

#include "gem/draw/obj_draw.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_text.h"
#include "gem_window/gem_fixture.h"

class DrawWindowTest : public GemWindowTest {
 protected:
  void SetUp() override {
    GemWindowTest::SetUp();
    ASSERT_TRUE(vdi_init_device_fonts(0, nullptr));
    obj_images_fix();
    settings.draw3d = 0;
    look_3d_setup();
  }
  void TearDown() override {
    obj_images_release();
    font_tables_free();
    GemWindowTest::TearDown();
  }
};
