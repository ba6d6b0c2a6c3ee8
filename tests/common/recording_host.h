// A host for tests: installs a HOST_HOOKS set that logs every call of the resource library as
// one text line and answers questions from a script, so tests can check what was asked.
#pragma once
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "resource/host.h"

// One recording host is active at a time; it installs itself on construction and puts the
// previous table back on destruction. Each call is logged as "name(arg, arg, ...)" with the
// wrapper's name ("host_ask_swapped(/tmp/a.rsc, 0)"); null texts are logged as "(null)".
class RecordingHost {
 public:
  RecordingHost();
  ~RecordingHost();
  RecordingHost(const RecordingHost &) = delete;
  RecordingHost &operator=(const RecordingHost &) = delete;

  // Every call so far, in order.
  const std::vector<std::string> &calls() const { return calls_; }
  // The calls joined with "\n" (for failure messages).
  std::string log() const;
  // How often the hook of that name ("host_msg_read_errors") was called.
  int count(const std::string &name) const;
  bool called(const std::string &name) const { return count(name) > 0; }
  // The calls of one hook only, in order.
  std::vector<std::string> calls_of(const std::string &name) const;
  void clear() { calls_.clear(); }

  // Queues answers for a question ("host_ask_name_rules"); each call takes the next one.
  void answer(const std::string &name, int value);
  void answer(const std::string &name, std::initializer_list<int> values);
  // The answer of a question with no queued answer left (1 at start: go on).
  void set_default_answer(int value) { default_answer_ = value; }
  // When not empty, host_ask_overwrite writes this path into the caller's buffer.
  std::string overwrite_path;
  // Whether the notifications doc_renamed and entry_close_editor are logged (on at start;
  // trees free one call per node, which bulk tests may not want).
  bool log_notifications = true;
  // Character cell given by host_vdi_char_cell.
  int16_t cell_width = 8;
  int16_t cell_height = 16;
  // host_doc_type_icon returns kind + icon_base.
  int icon_base = 0;

  // Used by the hook functions.
  void record(const std::string &line) { calls_.push_back(line); }
  int next_answer(const std::string &name);

 private:
  std::vector<std::string> calls_;
  std::map<std::string, std::deque<int>> answers_;
  int default_answer_ = 1;
  const HOST_HOOKS *previous_ = nullptr;
  RecordingHost *previous_host_ = nullptr;
};

// The table the recording host installs (every slot set).
const HOST_HOOKS *recording_host_hooks();
