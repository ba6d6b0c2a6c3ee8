// The converter's main: sets the library's defaults, reads the command line, and then prints a
// built-in template or loads every input file, fixes it and saves, lists or merges it.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "output/driver.h"
#include "output/outmod.h"
#include "resource/doc.h"
#include "resource/look.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"
#include "resource/rsx.h"
#include "support/date.h"
#include "support/exit_list.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"
#include "tools/converter/con_host.h"
#include "tools/converter/conv_fix.h"
#include "tools/converter/conv_options.h"
#include "tools/converter/conv_slots.h"
#include "tools/converter/conv_templates.h"

namespace {

// New documents save the RSC file and the name file unless the options say otherwise.
constexpr uint32_t kDefaultOutFlags = OUT_RSC | OUT_VNF;
// Load every definition file but take the output flags from the name file.
constexpr uint32_t kLoadMask = 0xF0FFFFFFu;
// The program's default extended-objects dialect, which -e gives every document.
constexpr int32_t kDefaultDialect = 0;
// Creation dates outside these years are taken as unset and become the time of conversion.
constexpr int kFirstPlausibleYear = 1989;
constexpr int kLastPlausibleYear = 2029;

[[noreturn]] void conv_fatal(const char *format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void conv_fatal(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::fprintf(stderr, "%s: FATAL: ", CON_PROGRAM_NAME);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::fflush(stdout);
  std::exit(1);
}

void conv_out_of_memory(int32_t size, int32_t) {
  conv_fatal("not enough memory for %ld bytes.", static_cast<long>(size));
}

// Blocks the size of the file (the file as read, then the RSC image built for the save) come
// from the heap and go back to it, and the heap is never trimmed: the image then reuses pages
// the file was read into, where a fresh mapping would take a page fault for every 4 KB of it.
// The program ends soon after, so nothing is held for long.
// The heap also grows in steps of some megabytes rather than the C library's 128 KB: a large
// document took hundreds of calls to the system for its heap.
void keep_heap(void) {
#ifdef __GLIBC__
  const int kLargestHeapBlock = 1 << 30;
  const int kHeapStep = 8 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TOP_PAD, kHeapStep);
#endif
}

void set_defaults(void) {
  keep_heap();
  doc_defaults.out_flags = kDefaultOutFlags;
  doc_defaults.out_flags2 = 0;
  out_settings.overwrite = 0;
  // Expert: the driver asks no overwrite questions beyond those it always asks.
  out_settings.expert = 1;
  look_current = OBJLOOK{LOOK_OWN, 0, 0, "en", 0};
  look_interface = OBJLOOK{LOOK_OWN, 0, 0, "en", 0};
  conv_fill_slots();
  mem_set_fail_hook(conv_out_of_memory, 0);
  outmod_register_builtin();
  log_start();
}

// A mistake in the command line found while converting: its line and exit 1.
[[noreturn]] void fail(const char *message) {
  std::fprintf(stderr, "%s: %s\n", CON_PROGRAM_NAME, message);
  std::fflush(stderr);
  std::exit(1);
}

RSC_DOC *new_document(const char *path) {
  RSC_DOC *doc = doc_new(path, nullptr);
  // The allocation failure was reported (and the run ended) by the failure hook.
  if (!doc) std::exit(1);
  return doc;
}

void fix_creation_date(RSC_DOC *doc) {
  TIME_TM tm;
  time_local(doc->date_created, &tm);
  if (tm.tm_year < kFirstPlausibleYear || tm.tm_year > kLastPlausibleYear) doc->date_created = time_now();
}

void apply_masks(RSC_DOC *doc) {
  doc->out_flags = (doc->out_flags | conv_options.set_mask) & ~conv_options.clear_mask;
  doc->out_flags2 = (doc->out_flags2 | conv_options.set_mask2) & ~conv_options.clear_mask2;
}

// The save raises the edition by one; converting keeps it.
void save_keeping_edition(RSC_DOC *doc, const char *path) {
  if (doc->edition > 0) doc->edition--;
  if (!out_save_all(doc, path)) conv_fatal("error saving %s", path);
}

void fix_entries(RSC_DOC *doc) {
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind <= ENTRY_DIALOG)
      conv_fix_tree(e->data.tree, static_cast<char>(doc->layout.menu_fill_char));
    else if (e->kind == ENTRY_ALERT || e->kind == ENTRY_STRING)
      conv_lang_keep(e->data.text);
  }
}

int same_path(const char *a, const char *b) { return str_icmp(a, b) == 0; }

// The includes and sources number the objects depth first, as the RSC file is written. A file
// that stored them otherwise and is not written again keeps numbers they do not name (the
// definition files alone keep the file's own numbers, for its next load).
void warn_unwritten_numbering(const RSC_DOC *doc, const char *input) {
  if (conv_options.list || (doc->out_flags & OUT_RSC) || !doc->renumbered) return;
  con_warning(
      "%s: the objects are renumbered depth first and the RSC file is not "
      "rewritten: the include files and sources follow the rewritten numbering, the "
      "name and definition files keep the file's",
      input);
}

// The document of the run's last file is left to the end of the process, which gives back the
// whole heap at once: freeing the records of a 16 MB resource one by one took 10 to 20 ms.
// Held here, it stays reachable for the leak checker.
RSC_DOC *left_to_exit;

void release(RSC_DOC *doc, bool last) {
  if (last)
    left_to_exit = doc;
  else
    doc_free(doc, 1);
}

int convert(int argc, char **argv, int first_input) {
  const int merging = conv_options.merge_files || conv_options.merge_languages;
  // The output path of the next file; cleared after each so that the next one is saved
  // under its own path. It points into the command line, so no path is ever cut here.
  const char *output = conv_options.output_path;

  RSC_DOC *target = nullptr;
  if (merging) {
    if (!output) fail("must specify output filename when merging files");
    target = new_document(output);
    target->lang_count = 0;
  }
  int languages_taken = 0;  // files of the language merge so far

  for (int i = first_input; i < argc; i++) {
    const char *input = argv[i];
    if (merging && same_path(input, target->path)) continue;
    if (!output) {
      output = input;
    } else if (i + 1 < argc && !merging) {
      fail("can't convert multiple input files to single output file");
    }

    RSC_DOC *doc = new_document(input);
    if (!rsc_load(doc, input, kLoadMask)) conv_fatal("error loading %s", input);
    apply_masks(doc);
    warn_unwritten_numbering(doc, input);
    doc->languages = 0;
    if (conv_options.swap) doc->swapped = 1;
    fix_creation_date(doc);
    if (merging) {
      target->ext_dialect = doc->ext_dialect;
      target->out_flags = doc->out_flags;
      target->out_flags2 = doc->out_flags2;
      target->swapped = doc->swapped;
      target->layout.menu_fill_char = doc->layout.menu_fill_char;
      if (doc->name_length > target->name_length) target->name_length = doc->name_length;
    }
    if (!conv_options.list) fix_entries(doc);
    doc_set_modified(doc, 1);
    doc_set_names_modified(doc, 1);
    if (conv_options.ext_mode) doc->ext_dialect = kDefaultDialect;

    int kept = 0;
    if (!conv_options.merge_files) {
      if (conv_options.merge_languages) {
        if (languages_taken == 0) {
          str_lcopy(doc->path, sizeof doc->path, target->path);
          doc_free(target, 1);
          target = doc;
          target->lang_count = 1;
          kept = 1;
        } else {
          // The file's texts come in as the next language of the target.
          doc->lang_count = target->lang_count;
          if (!doc_compare(target, doc)) conv_fatal("%s and %s don't match", target->path, doc->path);
          target->lang_count++;
        }
        languages_taken++;
      } else if (conv_options.list) {
        RSHDR32 header;
        RSC_SIZES sizes;
        doc_compute_sizes(doc, &header, &sizes, 1);
        // Without -o the output path is the input path: the listing goes to the
        // standard output.
        const char *to = std::strcmp(output, input) == 0 ? nullptr : output;
        if (!rsx_list(doc, to, &header)) conv_fatal("error writing %s", output);
      } else {
        save_keeping_edition(doc, output);
      }
    } else if (doc_merge(target, doc, 1)) {
      con_warning("some names in %s have been removed", input);
    }
    if (!kept) release(doc, !merging && i + 1 == argc);
    output = nullptr;
  }

  if (first_input >= argc) {
    std::fprintf(stderr, "%s: arguments missing\n", CON_PROGRAM_NAME);
    conv_usage(stderr, 2);
  }
  if (merging) {
    apply_masks(target);
    save_keeping_edition(target, target->path);
    release(target, true);
  }
  return 0;
}

}  // namespace

int conv_main(int argc, char **argv) {
  con_host_install();
  set_defaults();
  int first_input = conv_parse_options(argc, argv);
  out_settings.overwrite = conv_options.force;
  int status = conv_options.template_given ? conv_print_templates() : convert(argc, argv, first_input);
  outmod_free_all();
  exit_list_run();
  log_end();
  return status;
}

int main(int argc, char **argv) { return conv_main(argc, argv); }
