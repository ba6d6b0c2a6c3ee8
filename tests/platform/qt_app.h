// A Qt application on the offscreen platform for tests that ask Qt for fonts: made before
// the first test of the program and deleted after the last.
#pragma once

#include <QGuiApplication>

#include <gtest/gtest.h>

class QtOffscreenApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "platform_test";
    static char *argv[] = {name, nullptr};
    application_ = new QGuiApplication(argc, argv);
  }
  void TearDown() override {
    delete application_;
    application_ = nullptr;
  }

 private:
  QGuiApplication *application_ = nullptr;
};

// Include once per test program: registers the application before main runs the tests.
inline ::testing::Environment *const qt_offscreen_application =
    ::testing::AddGlobalTestEnvironment(new QtOffscreenApplication);
