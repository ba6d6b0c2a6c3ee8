// Console host functions of the converter: every progress report of the resource library
// becomes a line on standard output, every question and problem one on standard error, and
// the services a window system would give get fixed answers.
#include "tools/converter/con_host.h"

#include <unistd.h>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "output/driver.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/tree.h"
#include "support/alert_form.h"
#include "support/log.h"

const char CON_PROGRAM_NAME[] = "skarvel";

namespace {

// Texts of the progress steps 0 to 15 (names, building the image, writing, then the RSC
// sections in the order the image builder writes them).
// clang-format off
const char *const progress_steps[] = {
    "writing names...", "building rsc...", "writing file...", "user blks...",
    "strings...",       "image data...",   "free strings...", "bitblks...",
    "free images...",   "iconblks...",     "ciconblks...",    "tedinfos...",
    "color icons...",   "objects...",      "trees...",        "bubble gem...",
};
// clang-format on
constexpr int kProgressSteps = sizeof progress_steps / sizeof progress_steps[0];

void report(const char *kind, const char *format, va_list args) {
  std::fprintf(stderr, "%s: %s: ", CON_PROGRAM_NAME, kind);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

// A question: its text on standard error without a newline, then the prompt. Questions stay
// off standard output, which may be a listing or a template the user redirects into a file.
int ask(const char *format, ...) __attribute__((format(printf, 1, 2)));
int ask(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  return con_ask_yn();
}

void progress_none(void) {}

void progress_file(const char *path) {
  std::printf("%s:\n", path ? path : "");
  std::fflush(stdout);
}

void progress_step(int step) {
  const char *text = step >= 0 && step < kProgressSteps ? progress_steps[step] : "";
  std::printf("\t%s\n", text);
  std::fflush(stdout);
}

// The path buffer is never changed and appending is never offered: the console cannot edit
// a file name. The overwrite switch (-f) is the driver's "overwrite" setting.
int ask_overwrite(char *path, const char *, int) {
  if (out_settings.overwrite) return 1;
  FILE *file = std::fopen(path, "rb");
  if (!file) return 1;
  std::fclose(file);
  return ask("file %s already exists. Overwrite", path);
}

// A file in the Atari byte order loads without asking.
int ask_swapped(const char *, int) { return 1; }

int ask_unknown_data(void) { return ask("There is data in the file I can't handle. Continue"); }

int ask_name_rules(void) { return ask("No VNF file found. Convert names"); }

int ask_rsm_multilayer(void) { return con_ask_yn(); }

int ask_tree_problem(int tree_index, int object, uint16_t type, const char *text) {
  return ask("Problem: %s at tree %d, object %d, type %04x. Continue", text ? text : "", tree_index, object, type);
}

int ask_cicon_problem(void) { return ask("Problems detected reading the color icon information. Continue"); }

int msg_tree_missing(int entry_index) { return ask("Tree %d not found. Continue", entry_index); }

int msg_object_missing(long object, const char *tree_name) {
  return ask("No object #%ld in tree %s. Continue", object, tree_name ? tree_name : "");
}

int ask_over_64k(void) {
  con_warning("File too big (>64K)");
  return 1;
}

int msg_length_differs(const char *tree_name, const char *object_name, int length_target, int length_merged) {
  con_warning("object %s in tree %s has different length (%d, %d)", object_name ? object_name : "",
              tree_name ? tree_name : "", length_target, length_merged);
  return 1;
}

const char *text_or_empty(const char *text) { return text ? text : ""; }

void msg_not_rsc(const char *path) { con_error("not a resource file: %s", text_or_empty(path)); }

void msg_no_cicons(void) { con_warning("I couldn't find any color icons although\nthe flag is set the header"); }

void msg_warning(const char *text) { con_warning("%s", text_or_empty(text)); }

void msg_newer_definition(void) { con_warning("VNF-File created by newer Version of VARN"); }

void msg_names_truncated(int max_length) { con_warning("Names truncated (maxlen = %d)", max_length); }

void note_name_truncated(const char *name) { con_warning("Name %s truncated", text_or_empty(name)); }

void msg_rsm_comments(void) { con_warning("Comments from RSM-File have been imported as BubbleGEM help"); }

void msg_read_errors(const char *path, const char *section) {
  con_warning("problems in %s while scanning %s", text_or_empty(path), text_or_empty(section));
}

void msg_bad_definition_file(const char *path) { con_warning("%s: illegal definition file", text_or_empty(path)); }

void msg_crc_mismatch(const char *path) { con_warning("%s: CRC does not match resource file", text_or_empty(path)); }

void msg_string_crc(const char *path) {
  con_warning("%s: embedded string CRC does not match resource file", text_or_empty(path));
}

void msg_unknown_module(const char *path, const char *name, const char *second_name) {
  con_warning("%s uses unknown module %s (%s)", text_or_empty(path), text_or_empty(name), text_or_empty(second_name));
}

void doc_renamed(RSC_DOC *) {}
void entry_close_editor(OBJ_NODE *) {}
void entry_close_window(RSC_ENTRY *) {}
int doc_type_icon(int) { return 0; }

// Unlike the editor, an editable-text link (kind 4) is not followed here.
RSC_ENTRY *menu_layout_box(RSC_ENTRY *entry, OBJ_NODE *target, OBJ_NODE *node) {
  RSC_ENTRY *result = entry;
  if (!target) {
    if (entry) entry->data.tree = node;
  } else {
    int kind = obj_ext_kind(target);
    if (kind == EXT_KIND_POPUP || kind == EXT_KIND_SUBMENU_LINK) {
      OBJ_NODE *linked = obj_ext_target(target);
      if (linked) {
        obj_add_child(linked, node);
        con_menu_relayout(linked);
        result = linked->owner;
      } else {
        con_error("popup %s not found", text_or_empty(obj_ext_target_name(target)));
      }
    } else {
      obj_add_child(target, node);
      if (kind == EXT_KIND_POPUP_BOX) con_menu_relayout(target);
    }
  }
  tree_set_owner(result, node);
  return result;
}

void vdi_char_cell(int16_t *width, int16_t *height) {
  *width = 8;
  *height = 16;
}

// Only the address of the default drawing routine matters to the library.
int draw_userdef_default(void *) { return 0; }

void cant_open(const char *path) { con_file_error("can't open %s", text_or_empty(path)); }
void cant_create(const char *path) { con_file_error("can't create %s", text_or_empty(path)); }
void read_error(const char *path) { con_file_error("reading %s", text_or_empty(path)); }
void write_error(const char *path) { con_file_error("writing %s", text_or_empty(path)); }
void rename_error(const char *old_path, const char *new_path) {
  con_file_error("can't rename %s to %s", text_or_empty(old_path), text_or_empty(new_path));
}
void nyi_rle8(const char *name) { con_file_error("%s: NYI: BMP RLE8 compression", text_or_empty(name)); }

const HOST_HOOKS console_hooks = {
    progress_none,
    progress_file,
    progress_step,
    progress_none,
    ask_overwrite,
    ask_swapped,
    ask_unknown_data,
    ask_name_rules,
    ask_rsm_multilayer,
    ask_tree_problem,
    ask_cicon_problem,
    msg_tree_missing,
    msg_object_missing,
    ask_over_64k,
    msg_length_differs,
    msg_not_rsc,
    msg_no_cicons,
    msg_newer_definition,
    msg_names_truncated,
    note_name_truncated,
    msg_rsm_comments,
    msg_read_errors,
    msg_bad_definition_file,
    msg_crc_mismatch,
    msg_string_crc,
    msg_unknown_module,
    doc_renamed,
    entry_close_editor,
    entry_close_window,
    doc_type_icon,
    menu_layout_box,
    vdi_char_cell,
    alert_is_alert_string,
    draw_userdef_default,
    cant_open,
    cant_create,
    read_error,
    write_error,
    rename_error,
    nyi_rle8,
    msg_warning,
};

}  // namespace

void con_host_install(void) {
  host_set_hooks(&console_hooks);
  log_set_tag(CON_PROGRAM_NAME);
  // The console never shows an alert, not even for ERROR and FATAL log lines.
  log_set_alert_hook(nullptr);
}

void con_error(const char *format, ...) {
  va_list args;
  va_start(args, format);
  report("error", format, args);
  va_end(args);
}

void con_warning(const char *format, ...) {
  va_list args;
  va_start(args, format);
  report("warning", format, args);
  va_end(args);
}

void con_file_error(const char *format, ...) {
  va_list args;
  va_start(args, format);
  report("error", format, args);
  va_end(args);
}

namespace {

// Ends the prompt's line where no terminal echoed the answer and its line end: after an
// answer from a file or a pipe, and when the input ended. The next line then starts on a
// line of its own.
int answered(int answer, int echoed) {
  if (!echoed) {
    std::fputc('\n', stderr);
    std::fflush(stderr);
  }
  return answer;
}

}  // namespace

int con_ask_yn(void) {
  std::fputs(" (y/n) ? ", stderr);
  std::fflush(stderr);
  const int terminal = isatty(fileno(stdin));
  for (;;) {
    int c = std::getchar();
    if (c == 'y' || c == 'Y') return answered(1, terminal);
    if (c == 'n' || c == 'N') return answered(0, terminal);
    // Nobody can answer any more: no.
    if (c == EOF) return answered(0, 0);
  }
}

void con_menu_relayout(OBJ_NODE *box) {
  if (!box) return;
  int kind = obj_ext_kind(box);
  if (kind != EXT_KIND_POPUP && kind != EXT_KIND_POPUP_BOX) return;
  int y = 0;
  OBJ_NODE *first = box->child;
  if (first) {
    OBJ_NODE *child = first;
    do {
      child->ob_x = 0;
      child->ob_y = static_cast<int16_t>(y);
      y += child->ob_height;
      child = child->next;
    } while (child != first);
  }
  box->ob_height = static_cast<int16_t>(y);
}
