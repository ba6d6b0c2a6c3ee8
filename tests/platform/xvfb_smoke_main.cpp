// The smoke program of the Qt host, for a real X server (xvfb_smoke.sh runs it).
//   platform_smoke show <ready file> <done file>: opens a frame with a menu bar, an MDI client
//     with a desktop window and an MDI child that paints a checkerboard of 8 x 8 squares in two
//     colours, all through the layer; writes the ready file once the child has been on screen
//     for a while and ends its message loop when the done file appears (or after 30 seconds,
//     failing).
//   platform_smoke check <picture>: finds the checkerboard in a screenshot; 0 when it is there.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <cstdio>
#include <cstring>

#include "platform/draw.h"
#include "platform/gdiobj.h"
#include "platform/host/host.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "platform/window_pos.h"
#include "platform/wndclass.h"

namespace {

const PF_COLORREF SQUARE_A = 0x00FF00FF;  // magenta
const PF_COLORREF SQUARE_B = 0x00FFFF00;  // cyan
const int SQUARE = 8;
const int TICK_MS = 100;
const int READY_AFTER_TICKS = 15;
const int GIVE_UP_TICKS = 300;

const char *ready_file = nullptr;
const char *done_file = nullptr;
PF_HWND mdi_client = nullptr;
int ticks = 0;
bool painted = false;
int exit_code = 0;

PF_LRESULT child_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  if (message != PF_WM_PAINT) return pf_def_mdi_child_proc(hwnd, message, wParam, lParam);
  PF_PAINTSTRUCT paint;
  PF_HDC hdc = pf_begin_paint(hwnd, &paint);
  PF_RECT client;
  pf_get_client_rect(hwnd, &client);
  PF_HBRUSH brushes[2] = {pf_create_solid_brush(SQUARE_A), pf_create_solid_brush(SQUARE_B)};
  for (int y = 0; y < client.bottom; y += SQUARE)
    for (int x = 0; x < client.right; x += SQUARE) {
      PF_RECT square = {x, y, x + SQUARE, y + SQUARE};
      pf_fill_rect(hdc, &square, brushes[(x / SQUARE + y / SQUARE) % 2]);
    }
  pf_delete_object((PF_HGDIOBJ)brushes[0]);
  pf_delete_object((PF_HGDIOBJ)brushes[1]);
  pf_end_paint(hwnd, &paint);
  painted = true;
  return 0;
}

PF_LRESULT frame_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  switch (message) {
    case PF_WM_TIMER:
      ticks++;
      if (painted && ticks == READY_AFTER_TICKS && ready_file) {
        if (FILE *file = std::fopen(ready_file, "w")) std::fclose(file);
      }
      if (done_file && QFile::exists(QString::fromLocal8Bit(done_file))) pf_destroy_window(hwnd);
      if (ticks > GIVE_UP_TICKS) {
        std::fprintf(stderr, "platform_smoke: never told to end\n");
        exit_code = 1;
        pf_destroy_window(hwnd);
      }
      return 0;
    case PF_WM_DESTROY: pf_post_quit_message(exit_code); return 0;
    default:
      // The client goes before the frame's last messages.
      return pf_def_frame_proc(hwnd, pf_is_window(mdi_client) ? mdi_client : nullptr, message, wParam, lParam);
  }
}

PF_LRESULT desktop_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  return pf_def_window_proc(hwnd, message, wParam, lParam);
}

void register_class(const char *name, PF_WNDPROC proc, PF_HBRUSH background) {
  PF_WNDCLASS wndclass = {};
  wndclass.style = PF_CS_HREDRAW | PF_CS_VREDRAW;
  wndclass.lpfnWndProc = proc;
  wndclass.hbrBackground = background;
  wndclass.lpszClassName = name;
  pf_register_class(&wndclass);
}

int show(int argc, char **argv) {
  ready_file = argv[2];
  done_file = argv[3];
  QApplication app(argc, argv);
  pf_host_install();
  register_class("SmokeFrame", frame_proc, nullptr);
  register_class("SmokeChild", child_proc, nullptr);
  register_class("SmokeDesktop", desktop_proc, pf_create_solid_brush(0x00808000));

  PF_HMENU bar = pf_create_menu(), file = pf_create_popup_menu();
  pf_append_menu(file, PF_MF_STRING, 101, "&Open...\tCtrl+O");
  pf_append_menu(file, PF_MF_SEPARATOR, 0, nullptr);
  pf_append_menu(file, PF_MF_STRING, 102, "&Quit");
  pf_append_menu(bar, PF_MF_POPUP, pf_handle_value(file), "&File");
  PF_HWND frame = pf_create_window_ex(0, "SmokeFrame", "Varn smoke test", PF_WS_OVERLAPPEDWINDOW | PF_WS_VISIBLE, 60,
                                      40, 700, 500, nullptr, bar, nullptr, nullptr);
  PF_CLIENTCREATESTRUCT ccs = {nullptr, 100};
  PF_RECT inside;
  pf_get_client_rect(frame, &inside);
  mdi_client = pf_create_window_ex(0, "MDICLIENT", nullptr, PF_WS_CHILD | PF_WS_CLIPCHILDREN | PF_WS_VISIBLE, 0, 0,
                                   inside.right, inside.bottom, frame, nullptr, nullptr, &ccs);
  pf_create_window_ex(0, "SmokeDesktop", nullptr, PF_WS_CHILD | PF_WS_VISIBLE | PF_WS_CLIPSIBLINGS, 0, 0, inside.right,
                      inside.bottom, mdi_client, nullptr, nullptr, nullptr);
  PF_MDICREATESTRUCT mcs = {"SmokeChild", "Pattern", nullptr, 40, 30, 260, 200, 0, 0};
  pf_send_message(mdi_client, PF_WM_MDICREATE, 0, (PF_LPARAM)&mcs);
  pf_set_timer(frame, 1, TICK_MS, nullptr);

  PF_MSG msg;
  while (pf_get_message(&msg, nullptr, 0, 0) > 0) {
    pf_translate_message(&msg);
    pf_dispatch_message(&msg);
  }
  pf_host_uninstall();
  return (int)msg.wParam;
}

// The checkerboard: a 32 x 32 block whose squares alternate between the two colours.
bool checkerboard_at(const QImage &image, int left, int top) {
  const QRgb colours[2] = {qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF)};
  for (int y = 0; y < 4 * SQUARE; y++)
    for (int x = 0; x < 4 * SQUARE; x++)
      if ((image.pixel(left + x, top + y) & 0xFFFFFF) != (colours[(x / SQUARE + y / SQUARE) % 2] & 0xFFFFFF))
        return false;
  return true;
}

int check(const char *path) {
  QImage image(QString::fromLocal8Bit(path));
  if (image.isNull()) {
    std::fprintf(stderr, "platform_smoke: cannot read %s\n", path);
    return 1;
  }
  for (int y = 0; y + 4 * SQUARE <= image.height(); y++)
    for (int x = 0; x + 4 * SQUARE <= image.width(); x++)
      if (checkerboard_at(image, x, y)) {
        std::printf("platform_smoke: the pattern is on the screen at %d, %d\n", x, y);
        return 0;
      }
  std::fprintf(stderr, "platform_smoke: the pattern is not in %s (%d x %d)\n", path, image.width(), image.height());
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 4 && std::strcmp(argv[1], "show") == 0) return show(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return check(argv[2]);
  std::fprintf(stderr, "usage: platform_smoke show <ready file> <done file> | check <picture>\n");
  return 2;
}
