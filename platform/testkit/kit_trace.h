// Message traces: every message the layer hands to a window procedure while a test runs, with
// the window's name at that moment, so a test can compare the order of messages with a list.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/message.h"

struct KIT_TRACE_ENTRY {
  PF_HWND hwnd;
  std::string window;  // the kit name of the window, else its class name
  PF_UINT message;
  PF_WPARAM wParam;
  PF_LPARAM lParam;
  int kind;  // PF_TRACE_SENT or PF_TRACE_DISPATCHED
};

void kit_trace_start(void);  // kit_start does it
void kit_trace_stop(void);
void kit_trace_clear(void);
const std::vector<KIT_TRACE_ENTRY> &kit_trace(void);

// The name a window has in traces.
void kit_name_window(PF_HWND hwnd, const std::string &name);

// The trace as "window WM_NAME" lines (unknown numbers as hexadecimal), of the listed
// messages only (an empty list: all), and of one window only when hwnd is given.
std::vector<std::string> kit_trace_lines(std::initializer_list<PF_UINT> only = {}, PF_HWND hwnd = nullptr);
