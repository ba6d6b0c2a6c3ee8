// Dialogs on the test kit: the window system's fixture with object drawing, the dialog
// library's services and classes, the frame, and a fresh dialog-window stack; helpers that read
// what the screen of a dialog window shows.
#pragma once

#include <QImage>
#include <string>

#include "common/obj_tree_builder.h"
#include "gem/desktop/desk.h"
#include "gem/desktop/gem_install.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlgwin.h"
#include "gem/draw/obj_draw.h"
#include "gem/objects/alert.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/vdi_text.h"
#include "gem_draw/draw_fixture.h"
#include "platform/mdi.h"
#include "platform/message.h"
#include "platform/surface.h"
#include "platform/testkit/scripted_providers.h"
#include "platform/window.h"
#include "platform/window_focus.h"
#include "platform/window_pos.h"

class DialogTest : public DrawWindowTest {
 protected:
  void SetUp() override {
    DrawWindowTest::SetUp();
    if (HasFatalFailure()) return;
    pf_script_install();
    look_interface = OBJLOOK{LOOK_OWN, 0, 0, "", 0};
    ASSERT_TRUE(frame_create());
    pf_show_window(win_layer.frame, PF_SW_SHOW);
    kit_dispatch_pending();
  }
  // Every GEM layer at its start: no dialog windows, no run or notify hooks, the dialog classes
  // registered with the frame's.
  void install_layers() override { gem_install(); }
  void TearDown() override {
    alert_set_install_hook(nullptr);
    alert_set_form_hook(nullptr);
    DrawWindowTest::TearDown();
  }

 public:
  // The caption of a window, as the platform keeps it.
  static std::string caption(PF_HWND hwnd) {
    char text[300] = "";
    pf_get_window_text(hwnd, text, sizeof text);
    return text;
  }
  // A client pixel of a window (0xRRGGBB).
  static unsigned pixel(PF_HWND hwnd, int x, int y) { return pf_window_surface(hwnd)->pixel(x, y) & 0xFFFFFF; }
  static PF_POINT client_origin(PF_HWND hwnd) {
    PF_POINT p = {0, 0};
    pf_client_to_screen(hwnd, &p);
    return p;
  }
  // The frame's MDI client, as the first run of the event loop makes it.
  static void make_client() {
    PF_CLIENTCREATESTRUCT create = {nullptr, 150};
    win_layer.client = pf_create_window_ex(0, "MDICLIENT", nullptr,
                                           PF_WS_CHILD | PF_WS_VISIBLE | PF_WS_CLIPSIBLINGS | PF_WS_CLIPCHILDREN, 0, 0,
                                           600, 400, win_layer.frame, (PF_HMENU)(uintptr_t)1, win_instance, &create);
  }
  // Closes the top dialog window as its close box does; the loop notices at its next message.
  static void close_top() {
    pf_send_message(dlgwin_top, PF_WM_CLOSE, 0, 0);
    pf_post_message(win_layer.frame, 0, 0, 0);
  }
};
