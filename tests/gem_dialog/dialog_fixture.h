// Dialogs on the test kit: the window system's fixture with object drawing, the dialog
// library's services and classes, the frame, and a fresh dialog-window stack; helpers that read
// what the screen of a dialog window shows.
#pragma once

#include <QImage>
#include <string>

#include "common/obj_tree_builder.h"
#include "gem/objects/alert.h"
#include "gem/objects/dialog/dlg.h"
#include "gem/objects/dialog/dlgwin.h"
#include "gem/objects/draw/obj_draw.h"
#include "gem/objects/draw/obj_services.h"
#include "gem/window/desk.h"
#include "gem/window/font_table.h"
#include "gem/window/vdi_text.h"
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
    desk_popup = DESK_POPUP_SERVICES{};
    dlg_services_install();
    dlgwin_register_classes(1, win_instance);
    pf_script_install();
    dlgwin_depth = 0;
    dlgwin_top = nullptr;
    dlgwin_popup_active = 0;
    dlgwin_caption = nullptr;
    dlgwin_last_rect = GRECT{};
    dlgwin_place_mode = 0;
    dlg_window_flag = 1;
    dlg_run_hook = nullptr;
    dlg_alt_run_hook = nullptr;
    dlg_notify_hook = nullptr;
    look_interface = OBJLOOK{LOOK_OWN, 0, 0, "", 0};
    ASSERT_TRUE(frame_create());
    pf_show_window(win_layer.frame, PF_SW_SHOW);
    kit_dispatch_pending();
  }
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
  static unsigned pixel(PF_HWND hwnd, int x, int y) {
    return pf_window_surface(hwnd)->pixel(x, y) & 0xFFFFFF;
  }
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
