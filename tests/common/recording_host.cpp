// A host for tests: logs every host call of the resource library and answers from a script.
#include "recording_host.h"

#include <cstdio>
#include <cstring>

#include "resource/doc.h"
#include "resource/tree.h"

namespace {

// The hook table holds plain functions that get no object passed, so they reach the current
// RecordingHost through this pointer. It is null while no host is alive.
RecordingHost *active = nullptr;

// Building a std::string from a null pointer is undefined, so null has to be caught here before a
// line is put together.
std::string text(const char *s) { return s ? std::string(s) : std::string("(null)"); }

std::string num(long v) { return std::to_string(v); }

// Without an active host the line is dropped, so the table can also be called on its own.
void log_line(const std::string &line) {
  if (active) active->record(line);
}

// The line is logged before the answer is taken. The name is the key of the answer queue and must
// match the one the test passes to answer(). Without an active host the result is 1, the same as
// the initial default answer.
int ask(const std::string &name, const std::string &line) {
  log_line(line);
  return active ? active->next_answer(name) : 1;
}

void progress_open() { log_line("host_progress_open()"); }
void progress_file(const char *path) { log_line("host_progress_file(" + text(path) + ")"); }
void progress_step(int step) { log_line("host_progress_step(" + num(step) + ")"); }
void progress_close() { log_line("host_progress_close()"); }

// The log line is built before the buffer is changed, so it shows the path the library proposed
// and not the replacement.
int ask_overwrite(char *path, const char *ext, int append) {
  std::string line = "host_ask_overwrite(" + text(path) + ", " + text(ext) + ", " + num(append) + ")";
  int result = ask("host_ask_overwrite", line);
  // The replacement does not depend on the answer given. The caller's buffer must hold 260 bytes;
  // a longer replacement is cut to 259 characters and the terminator.
  if (active && !active->overwrite_path.empty() && path) {
    std::snprintf(path, 260, "%s", active->overwrite_path.c_str());
  }
  return result;
}
int ask_swapped(const char *path, int order) {
  return ask("host_ask_swapped", "host_ask_swapped(" + text(path) + ", " + num(order) + ")");
}
int ask_unknown_data() { return ask("host_ask_unknown_data", "host_ask_unknown_data()"); }
int ask_name_rules() { return ask("host_ask_name_rules", "host_ask_name_rules()"); }
int ask_rsm_multilayer() { return ask("host_ask_rsm_multilayer", "host_ask_rsm_multilayer()"); }
// The type is logged as four hex digits without a prefix: 0x001A appears as "001a". A test that
// compares whole lines has to use this form.
int ask_tree_problem(int tree, int object, uint16_t type, const char *problem) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04x", type);
  return ask("host_ask_tree_problem",
             "host_ask_tree_problem(" + num(tree) + ", " + num(object) + ", " + hex + ", " + text(problem) + ")");
}
int ask_cicon_problem() { return ask("host_ask_cicon_problem", "host_ask_cicon_problem()"); }
int msg_tree_missing(int index) { return ask("host_msg_tree_missing", "host_msg_tree_missing(" + num(index) + ")"); }
int msg_object_missing(long object, const char *tree) {
  return ask("host_msg_object_missing", "host_msg_object_missing(" + num(object) + ", " + text(tree) + ")");
}
int ask_over_64k() { return ask("host_ask_over_64k", "host_ask_over_64k()"); }
int msg_length_differs(const char *tree, const char *object, int a, int b) {
  return ask("host_msg_length_differs",
             "host_msg_length_differs(" + text(tree) + ", " + text(object) + ", " + num(a) + ", " + num(b) + ")");
}

void msg_not_rsc(const char *path) { log_line("host_msg_not_rsc(" + text(path) + ")"); }
void msg_no_cicons() { log_line("host_msg_no_cicons()"); }
void msg_newer_definition() { log_line("host_msg_newer_definition()"); }
void msg_names_truncated(int n) { log_line("host_msg_names_truncated(" + num(n) + ")"); }
void note_name_truncated(const char *name) { log_line("host_note_name_truncated(" + text(name) + ")"); }
void msg_rsm_comments() { log_line("host_msg_rsm_comments()"); }
void msg_read_errors(const char *path, const char *section) {
  log_line("host_msg_read_errors(" + text(path) + ", " + text(section) + ")");
}
void msg_bad_definition_file(const char *path) { log_line("host_msg_bad_definition_file(" + text(path) + ")"); }
void msg_crc_mismatch(const char *path) { log_line("host_msg_crc_mismatch(" + text(path) + ")"); }
void msg_string_crc(const char *path) { log_line("host_msg_string_crc(" + text(path) + ")"); }
void msg_unknown_module(const char *path, const char *name, const char *second) {
  log_line("host_msg_unknown_module(" + text(path) + ", " + text(name) + ", " + text(second) + ")");
}

void doc_renamed(RSC_DOC *doc) {
  if (active && active->log_notifications) log_line("host_doc_renamed(" + text(doc ? doc->path : nullptr) + ")");
}
// A null node is logged as -1. With log_notifications off, count() and calls_of() find nothing for
// this hook although it was called.
void entry_close_editor(OBJ_NODE *node) {
  if (active && active->log_notifications) log_line("host_entry_close_editor(" + num(node ? node->index : -1) + ")");
}
void entry_close_window(RSC_ENTRY *entry) {
  log_line("host_entry_close_window(" + text(entry ? entry->name : nullptr) + ")");
}
int doc_type_icon(int kind) {
  log_line("host_doc_type_icon(" + num(kind) + ")");
  return kind + (active ? active->icon_base : 0);
}
// Logs the call and places the node as the library does without a host.
RSC_ENTRY *menu_layout_box(RSC_ENTRY *entry, OBJ_NODE *target, OBJ_NODE *node) {
  // The node being placed is left out of the line; only the entry's name and the target's index
  // can be checked from the log.
  log_line("host_menu_layout_box(" + text(entry ? entry->name : nullptr) + ", " +
           (target ? num(target->index) : std::string("(null)")) + ")");
  return host_menu_layout_box_default(entry, target, node);
}
void vdi_char_cell(int16_t *w, int16_t *h) {
  log_line("host_vdi_char_cell()");
  *w = active ? active->cell_width : 8;
  *h = active ? active->cell_height : 16;
}
// The same test as the console programs: "[n][...][...]" ending in ']'.
int is_alert_string(const char *s) {
  log_line("host_is_alert_string(" + text(s) + ")");
  // The characters are tested from left to right and the first mismatch returns, so a short string
  // is not read beyond its terminator.
  if (!s || s[0] != '[' || static_cast<unsigned char>(s[1]) < '0' || s[2] != ']' || s[3] != '[') return 0;
  // In "[1][Text][OK]" the search starts at the 'T' and finds "][" at position 8; the button part
  // starts at position 10.
  const char *p = std::strstr(s + 4, "][");
  if (!p) return 0;
  // The loop that follows moves on to a ']' that is the last character. When other text follows
  // the last ']', strchr ends with null and the result is 0.
  const char *end = std::strchr(p + 2, ']');
  while (end && end[1] != '\0') end = std::strchr(end + 1, ']');
  return end != nullptr;
}
// This hook leaves no line in the log, so a test cannot count its calls.
int userdef_default(void *) { return 0; }

void cant_open(const char *path) { log_line("host_alert_cant_open(" + text(path) + ")"); }
void cant_create(const char *path) { log_line("host_alert_cant_create(" + text(path) + ")"); }
void read_error(const char *path) { log_line("host_alert_read_error(" + text(path) + ")"); }
void write_error(const char *path) { log_line("host_alert_write_error(" + text(path) + ")"); }
void rename_error(const char *a, const char *b) {
  log_line("host_alert_rename_error(" + text(a) + ", " + text(b) + ")");
}
void nyi_rle8(const char *name) { log_line("host_alert_nyi_rle8(" + text(name) + ")"); }
void msg_warning(const char *message) { log_line("host_msg_warning(" + text(message) + ")"); }

// clang-format off
const HOST_HOOKS hooks = {
    progress_open, progress_file, progress_step, progress_close,
    ask_overwrite, ask_swapped, ask_unknown_data, ask_name_rules, ask_rsm_multilayer,
    ask_tree_problem, ask_cicon_problem, msg_tree_missing, msg_object_missing, ask_over_64k,
    msg_length_differs,
    msg_not_rsc, msg_no_cicons, msg_newer_definition, msg_names_truncated, note_name_truncated,
    msg_rsm_comments, msg_read_errors, msg_bad_definition_file, msg_crc_mismatch, msg_string_crc,
    msg_unknown_module,
    doc_renamed, entry_close_editor, entry_close_window, doc_type_icon, menu_layout_box,
    vdi_char_cell, is_alert_string, userdef_default,
    cant_open, cant_create, read_error, write_error, rename_error, nyi_rle8,
    msg_warning,
};
// clang-format on

}  // namespace

// Hands out the table without installing it. Called that way with no host alive, the hooks log
// nothing and questions give 1.
const HOST_HOOKS *recording_host_hooks() { return &hooks; }

// The previous host and the previous table are both remembered, so recording hosts can be nested:
// the inner one gets all calls until it is destroyed. Nested hosts must go in reverse order of
// creation, or a pointer to a destroyed host would come back.
RecordingHost::RecordingHost() {
  previous_host_ = active;
  active = this;
  previous_ = host_set_hooks(&hooks);
}

// Puts back both the table and the pointer, so an outer host goes on recording with its log and
// its queued answers as they were.
RecordingHost::~RecordingHost() {
  host_set_hooks(previous_);
  active = previous_host_;
}

// Every line ends with a newline, the last one too; no calls give an empty text.
std::string RecordingHost::log() const {
  std::string all;
  for (const auto &line : calls_) {
    all += line;
    all += '\n';
  }
  return all;
}

// The '(' must follow the name directly, so "host_msg_read" does not count the lines of
// "host_msg_read_errors".
int RecordingHost::count(const std::string &name) const {
  int n = 0;
  for (const auto &line : calls_)
    if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() && line[name.size()] == '(') ++n;
  return n;
}

// Uses the same test as count(), so the number of lines returned equals its result.
std::vector<std::string> RecordingHost::calls_of(const std::string &name) const {
  std::vector<std::string> out;
  for (const auto &line : calls_)
    if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() && line[name.size()] == '(')
      out.push_back(line);
  return out;
}

// Values join the end of the queue, behind answers from earlier calls that are still waiting.
void RecordingHost::answer(const std::string &name, int value) { answers_[name].push_back(value); }

void RecordingHost::answer(const std::string &name, std::initializer_list<int> values) {
  for (int v : values) answers_[name].push_back(v);
}

// Answers leave the queue in the order they were given: after {2, 0} the calls get 2, then 0, then
// default_answer_. The lookup uses find, so asking adds no empty queue to the map. clear() empties
// only the log and leaves waiting answers in place.
int RecordingHost::next_answer(const std::string &name) {
  auto it = answers_.find(name);
  if (it == answers_.end() || it->second.empty()) return default_answer_;
  int v = it->second.front();
  it->second.pop_front();
  return v;
}
