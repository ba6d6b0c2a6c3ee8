// The window system on the test kit with object drawing: the device fonts with the system
// face, the object images fixed, the object library's services installed, the flat look.
#pragma once

#include "gem/objects/draw/obj_draw.h"
#include "gem/objects/draw/obj_services.h"
#include "gem/window/font_table.h"
#include "gem/window/screen.h"
#include "gem/window/settings.h"
#include "gem/window/vdi_text.h"
#include "gem_window/gem_fixture.h"

class DrawWindowTest : public GemWindowTest {
 protected:
  void SetUp() override {
    GemWindowTest::SetUp();
    ASSERT_TRUE(vdi_init_device_fonts(0, nullptr));
    obj_images_fix();
    obj_services_install();
    settings.draw3d = 0;
    look_3d_setup();
  }
  void TearDown() override {
    obj_images_release();
    font_tables_free();
    GemWindowTest::TearDown();
  }
};
