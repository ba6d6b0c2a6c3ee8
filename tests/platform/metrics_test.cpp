// Screen metrics and device capabilities from one configuration: the defaults the tests run
// on, a configuration of another screen, and the refusal of a senseless one.
#include "platform/metrics.h"

#include <gtest/gtest.h>

namespace {

// The configuration is shared by the whole process, so it goes back to the defaults after each
// test. Without that, the small screen of one test would carry over into the next, which expects a
// width of 1024.
class Metrics : public ::testing::Test {
 protected:
  void TearDown() override { pf_metrics_configure(nullptr); }
};

TEST_F(Metrics, TheDefaultScreenIs1024By768At96DpiWith32Bits) {
  // A maximised window is wider than the screen by a frame of 4 on both sides: 1024 + 8 = 1032. An
  // unknown index such as 9999 answers 0.
  const struct {
    int index, value;
  } metrics[] = {
      {PF_SM_CXSCREEN, 1024},
      {PF_SM_CYSCREEN, 768},
      {PF_SM_CYCAPTION, 23},
      {PF_SM_CXBORDER, 1},
      {PF_SM_CXDLGFRAME, 3},
      {PF_SM_CXFRAME, 4},
      {PF_SM_CXEDGE, 2},
      {PF_SM_CYMENU, 20},
      {PF_SM_CXVSCROLL, 17},
      {PF_SM_CYHSCROLL, 17},
      {PF_SM_CXDOUBLECLK, 4},
      {PF_SM_CXMINIMIZED, 160},
      {PF_SM_CYMINIMIZED, 31},
      {PF_SM_CXMAXIMIZED, 1032},
      {PF_SM_CXICON, 32},
      {PF_SM_CMOUSEBUTTONS, 3},
      {9999, 0},
  };
  for (const auto &metric : metrics) EXPECT_EQ(pf_get_system_metrics(metric.index), metric.value) << metric.index;
  // The sizes in millimetres follow from pixels and resolution: 1024 / 96 x 25.4 is about 271, and
  // 768 / 96 x 25.4 is about 203.
  const struct {
    int index, value;
  } caps[] = {
      {PF_HORZRES, 1024},  {PF_VERTRES, 768},
      {PF_BITSPIXEL, 32},  {PF_PLANES, 1},
      {PF_NUMCOLORS, -1},  {PF_LOGPIXELSX, 96},
      {PF_LOGPIXELSY, 96}, {PF_HORZSIZE, 271},
      {PF_VERTSIZE, 203},  {PF_TECHNOLOGY, PF_DT_RASDISPLAY},
  };
  for (const auto &cap : caps) EXPECT_EQ(pf_screen_device_caps(cap.index), cap.value) << cap.index;
  EXPECT_EQ(pf_get_sys_color(PF_COLOR_APPWORKSPACE), pf_rgb(128, 128, 128));
  // The count is one past the last colour index, and an index out of range answers 0.
  EXPECT_EQ(pf_get_sys_color(PF_COLOR_COUNT), 0u);
}

TEST_F(Metrics, AnotherScreenChangesEveryAnswer) {
  // Works on a copy, so the fields not named here keep valid default values.
  PF_SCREEN_CONFIG config = *pf_metrics_defaults();
  config.width = 640;
  config.height = 400;
  config.bits_per_pixel = 4;
  config.dpi = 72;
  ASSERT_TRUE(pf_metrics_configure(&config));
  EXPECT_EQ(pf_get_system_metrics(PF_SM_CXSCREEN), 640);
  EXPECT_EQ(pf_screen_device_caps(PF_VERTRES), 400);
  // 4 bits per pixel give 2 to the power of 4, or 16 colours, where the 32-bit default answers -1.
  EXPECT_EQ(pf_screen_device_caps(PF_NUMCOLORS), 16) << "a screen with a colour table says its size";
  EXPECT_EQ(pf_screen_device_caps(PF_LOGPIXELSY), 72);
}

TEST_F(Metrics, ASenselessScreenIsRefused) {
  // Each case spoils a single field of a valid configuration, so the refusal can come from that
  // field alone.
  const struct {
    const char *what;
    void (*change)(PF_SCREEN_CONFIG *);
  } cases[] = {
      {"no width", [](PF_SCREEN_CONFIG *c) { c->width = 0; }},
      {"a depth of 3 bits", [](PF_SCREEN_CONFIG *c) { c->bits_per_pixel = 3; }},
      {"a negative frame", [](PF_SCREEN_CONFIG *c) { c->sizing_frame = -1; }},
      {"no double-click time", [](PF_SCREEN_CONFIG *c) { c->double_click_time = 0; }},
  };
  for (const auto &bad : cases) {
    PF_SCREEN_CONFIG config = *pf_metrics_defaults();
    bad.change(&config);
    EXPECT_FALSE(pf_metrics_configure(&config)) << bad.what;
    // A refused configuration must leave the one in force untouched.
    EXPECT_EQ(pf_get_system_metrics(PF_SM_CXSCREEN), 1024) << bad.what;
  }
}

}  // namespace
