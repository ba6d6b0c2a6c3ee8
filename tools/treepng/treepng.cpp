// treepng: writes trees of a resource file as PNG pictures, drawn by the editor's object
// painter, for looking at how a look draws real dialogs.
//   treepng <file.rsc> <tree number or "all"> <look id> <output .png, or a folder for "all">
//           [--flat] [--colours N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_read.h"
#include "tools/treepng/tree_render.h"

namespace {

// Questions of the loader are answered yes (go on), its messages go to standard error.
int yes(void) { return 1; }
int yes_swapped(const char *, int) { return 1; }
int yes_problem(int, int, uint16_t, const char *) { return 1; }
int yes_missing(int) { return 1; }
int yes_object_missing(long, const char *) { return 1; }
int yes_differs(const char *, const char *, int, int) { return 1; }
// A null text prints as an empty string, since passing null to %s is undefined.
void say(const char *what, const char *text) { std::fprintf(stderr, "treepng: %s %s\n", what, text ? text : ""); }
void say_not_rsc(const char *path) { say("not a resource file:", path); }
void say_read_errors(const char *path, const char *section) {
  std::fprintf(stderr, "treepng: %s: read errors in %s\n", path, section);
}
void say_cant_open(const char *path) { say("cannot open", path); }
void say_warning(const char *text) { say("warning:", text); }

// The braces zero the struct first, so a hook not assigned here stays null. Open and read failures
// share one handler and print the same message.
HOST_HOOKS console_host() {
  HOST_HOOKS h{};
  h.ask_swapped = yes_swapped;
  h.ask_unknown_data = yes;
  h.ask_name_rules = yes;
  h.ask_rsm_multilayer = yes;
  h.ask_tree_problem = yes_problem;
  h.ask_cicon_problem = yes;
  h.msg_tree_missing = yes_missing;
  h.msg_object_missing = yes_object_missing;
  h.ask_over_64k = yes;
  h.msg_length_differs = yes_differs;
  h.msg_not_rsc = say_not_rsc;
  h.msg_read_errors = say_read_errors;
  h.alert_cant_open = say_cant_open;
  h.alert_read_error = say_cant_open;
  h.msg_warning = say_warning;
  return h;
}

// Returns 2 so that a caller can tell a bad command line from a failed run, which returns 1.
int usage(const char *program) {
  std::fprintf(stderr, "usage: %s <file.rsc> <tree|all> <look> <out.png|folder> [--flat] [--colours N]\n", program);
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 5) return usage(argv[0]);
  const char *path = argv[1];
  bool all = std::strcmp(argv[2], "all") == 0;
  // With "all" the number is -1, which matches no index, as those count up from 0.
  int wanted = all ? -1 : std::atoi(argv[2]);
  int look_id = std::atoi(argv[3]);
  std::string target = argv[4];
  int draw3d = 3, colours = 32766;
  // The value after --colours is consumed by the extra ++i. A trailing --colours without a value
  // falls through to the usage message.
  for (int i = 5; i < argc; ++i) {
    if (std::strcmp(argv[i], "--flat") == 0)
      draw3d = 0;
    else if (std::strcmp(argv[i], "--colours") == 0 && i + 1 < argc)
      colours = std::atoi(argv[++i]);
    else
      return usage(argv[0]);
  }
  if (!tree_render_start()) {
    std::fprintf(stderr, "%s: the system face does not realise\n", argv[0]);
    return 1;
  }
  tree_render_screen(colours, draw3d);

  // Static, because host_set_hooks gets a pointer to it. The hooks go in before the load, which
  // may ask its questions through them.
  static HOST_HOOKS host = console_host();
  host_set_hooks(&host);
  RSC_DOC *doc = doc_new(path, "treepng");
  if (!doc || rsc_load(doc, path, 0) != 1) {
    std::fprintf(stderr, "%s: cannot load %s\n", argv[0], path);
    return 1;
  }
  // A copy, so the look id and language set here leave look_current unchanged.
  OBJLOOK look = look_current;
  look.look_id = look_id;
  look.language = 0;
  int index = 0, written = 0;
  // The ring is circular and doc->ring is its head, not an entry; an empty ring ends the loop at
  // once.
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    // Skipped entries don't advance index: for a dialog, an entry of a higher kind and another
    // dialog, the dialogs are numbers 0 and 1.
    if (e->kind > ENTRY_DIALOG || !e->data.tree) continue;
    if (all || index == wanted) {
      RenderedTree picture;
      if (tree_render(e->data.tree, look, &picture)) {
        // For "all", folder "out", index 3 and name "MAIN" give "out/3_MAIN.png"; the index keeps
        // equal names apart.
        std::string out = all ? target + "/" + std::to_string(index) + "_" + e->name + ".png" : target;
        if (picture.image.save(QString::fromStdString(out), "PNG")) {
          std::printf("%s\n", out.c_str());
          ++written;
        }
      }
    }
    // Counts trees that failed to draw or save too, so numbers stay stable.
    ++index;
  }
  doc_free(doc, 1);
  // A tree number beyond the last one also ends here. With "all", one saved picture is enough for
  // success.
  if (!written) {
    std::fprintf(stderr, "%s: no tree written\n", argv[0]);
    return 1;
  }
  return 0;
}
