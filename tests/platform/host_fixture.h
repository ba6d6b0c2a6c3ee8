// The fixture of the host's tests: a QApplication on Qt's offscreen platform for the program,
// a fresh layer with the Qt host installed for each test, a recording window procedure, and
// helpers that run the layer's messages and answer Qt's modal widgets from inside their loops.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/host/host.h"
#include "platform/input.h"
#include "platform/message.h"
#include "platform/metrics.h"
#include "platform/paint.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "platform/window_focus.h"
#include "platform/window_pos.h"
#include "platform/wndclass.h"

class HostApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "host_test";
    static char *argv[] = {name, nullptr};
    application_ = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete application_;
    application_ = nullptr;
  }

 private:
  QApplication *application_ = nullptr;
};

inline ::testing::Environment *const host_application = ::testing::AddGlobalTestEnvironment(new HostApplication);

// One message a window procedure of the test got.
struct HostSeen {
  PF_HWND hwnd;
  PF_UINT message;
  PF_WPARAM wParam;
  PF_LPARAM lParam;
};

inline std::vector<HostSeen> &host_seen() {
  static std::vector<HostSeen> seen;
  return seen;
}

inline PF_LRESULT host_recording_proc(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam) {
  host_seen().push_back({hwnd, message, wParam, lParam});
  return pf_def_window_proc(hwnd, message, wParam, lParam);
}

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_layer();
    pf_host_install();
    host_seen().clear();
    PF_WNDCLASS wndclass = {};
    wndclass.lpfnWndProc = host_recording_proc;
    wndclass.lpszClassName = "HostTest";
    pf_register_class(&wndclass);
  }
  void TearDown() override {
    reset_layer();
    pf_host_uninstall();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static void reset_layer() {
    pf_window_reset();
    pf_class_reset();
    pf_queue_reset();
    pf_timer_reset();
    pf_input_reset();
    pf_metrics_configure(nullptr);
  }

  // Dispatches what waits in the layer's queue, lets Qt handle its events and presents, a few
  // rounds, so that both sides are in step.
  static void settle(int rounds = 3) {
    for (int round = 0; round < rounds; round++) {
      PF_MSG msg;
      for (int n = 0; n < 1000 && pf_peek_message(&msg, nullptr, 0, 0, PF_PM_REMOVE); n++) {
        if (msg.message == PF_WM_QUIT) break;
        pf_translate_message(&msg);
        pf_dispatch_message(&msg);
      }
      QCoreApplication::processEvents();
      pf_host_present();
    }
  }

  // The messages of a kind a window got, in order.
  static std::vector<HostSeen> seen(PF_HWND hwnd, PF_UINT message) {
    std::vector<HostSeen> out;
    for (const HostSeen &s : host_seen())
      if (s.hwnd == hwnd && s.message == message) out.push_back(s);
    return out;
  }

  static PF_HWND make(uint32_t style, int x, int y, int width, int height, PF_HWND parent = nullptr,
                      const char *class_name = "HostTest", uint32_t ex_style = 0, void *param = nullptr) {
    return pf_create_window_ex(ex_style, class_name, "Host test", style, x, y, width, height, parent, nullptr, nullptr,
                               param);
  }
};

// Acts on the widget fetch() finds once it is visible, from inside the loop that shows it;
// after 10 seconds every modal widget is closed and the test fails, so nothing waits for ever.
template <typename T>
void host_answer(std::function<T *()> fetch, std::function<void(T *)> act) {
  QTimer *timer = new QTimer(qApp);
  timer->setInterval(5);
  QElapsedTimer *age = new QElapsedTimer;
  age->start();
  QObject::connect(timer, &QTimer::timeout, [timer, age, fetch, act] {
    T *widget = fetch();
    if (widget && widget->isVisible()) {
      timer->stop();
      timer->deleteLater();
      delete age;
      act(widget);
      return;
    }
    if (age->elapsed() > 10000) {
      timer->stop();
      timer->deleteLater();
      delete age;
      ADD_FAILURE() << "the widget to answer never came";
      while (QWidget *modal = QApplication::activeModalWidget()) {
        if (QDialog *dialog = qobject_cast<QDialog *>(modal)) dialog->reject();
        modal->close();
      }
    }
  });
  timer->start();
}
