// Message traces: the trace hook of the layer records each message with the window's name.
#include "platform/testkit/kit_trace.h"

#include <cstdio>
#include <map>

#include "platform/window.h"

namespace {

// Collects messages in one list shared by the whole file: the layer calls record through its trace
// hook, and tests read the list raw or as text lines. Starting only sets the hook and keeps what
// is there, while stopping also drops the entries and the window names.
std::vector<KIT_TRACE_ENTRY> entries;
std::map<PF_HWND, std::string> names;

std::string name_of(PF_HWND hwnd) {
  auto found = names.find(hwnd);
  if (found != names.end()) return found->second;
  char buffer[64];
  if (pf_get_class_name(hwnd, buffer, sizeof buffer) > 0) return buffer;
  return "?";
}

// The name is copied now, so an entry keeps it after the window is gone, and a later
// kit_name_window changes no earlier entry.
void record(PF_HWND hwnd, PF_UINT message, PF_WPARAM wParam, PF_LPARAM lParam, int kind) {
  entries.push_back({hwnd, name_of(hwnd), message, wParam, lParam, kind});
}

}  // namespace

void kit_trace_start(void) { pf_set_trace_hook(record); }

void kit_trace_stop(void) {
  pf_set_trace_hook(nullptr);
  names.clear();
  entries.clear();
}

// The names stay, so a test can name its windows first and then clear the trace.
void kit_trace_clear(void) { entries.clear(); }

const std::vector<KIT_TRACE_ENTRY> &kit_trace(void) { return entries; }

void kit_name_window(PF_HWND hwnd, const std::string &name) { names[hwnd] = name; }

std::vector<std::string> kit_trace_lines(std::initializer_list<PF_UINT> only, PF_HWND hwnd) {
  std::vector<std::string> lines;
  for (const KIT_TRACE_ENTRY &entry : entries) {
    if (hwnd && entry.hwnd != hwnd) continue;
    bool wanted = only.size() == 0;
    for (PF_UINT message : only) wanted = wanted || message == entry.message;
    if (!wanted) continue;
    const char *name = pf_message_name(entry.message);
    // Declared outside the if because name may point into it until the line is built; an unnamed
    // message 1025 reads 0x0401.
    char number[16];
    if (!name) {
      snprintf(number, sizeof number, "0x%04X", entry.message);
      name = number;
    }
    lines.push_back(entry.window + " " + name);
  }
  return lines;
}
