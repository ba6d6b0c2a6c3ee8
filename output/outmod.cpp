// External output modules: the registry of module definitions that new documents copy, and the
// runner that hands a saved resource to a module program. The program gets its parameters as an
// argument vector, never through a shell, so a text from the document stays one argument.
#include "output/outmod.h"

#include <cstring>

#include "output/csrc2.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_build.h"
#include "support/exec.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

OUTMOD_DEF *registry = nullptr;

struct BUILTIN_ROW {
  const char *name;
  const char *label;
  const char *path;
  const char *option;  // null: the name
  const char *ext1;
  const char *ext2;
  int first_setting;
  uint32_t out_bits;
  uint32_t out2_bits;
};

const char MODULE_OUT[] = "../modules/rsm2out.rem";

// In order of registration; the registry lists them the other way round.
// clang-format off
const BUILTIN_ROW builtin_rows[] = {
    {"C-Source", "C-Source", "../modules/rsm2cs.rem", "1", "c", "rsh", 1, 0, 0},
    {"HRD", "[HRD-File", MODULE_OUT, nullptr, "hrd", nullptr, 0, 0x40000, 0},
    {"C-Header", "[C-Header", MODULE_OUT, nullptr, "h", nullptr, 0, 0x1, 0},
    {"Assem", "A[ssembler", MODULE_OUT, nullptr, "s", nullptr, 0, 0x40, 0},
    {"Modula", "[Modula", MODULE_OUT, nullptr, "def", "mod", 0, 0x4, 0},
    {"Pascal", "[Pascal", MODULE_OUT, nullptr, "i", nullptr, 0, 0x2, 0},
    {"Fortran", "[Fortran", MODULE_OUT, nullptr, "inc", nullptr, 0, 0x8, 0},
    {"GBasic", "[GFA Basic", MODULE_OUT, nullptr, "lst", nullptr, 0, 0x10, 0},
    {"OBasic", "OMICRON.[BASIC", MODULE_OUT, nullptr, "lst", nullptr, 0, 0x200, 0},
    {"HBasic", "H[iSoft-Basic", MODULE_OUT, nullptr, "bh", nullptr, 0, 0x200, 0},
    {"BGH", "B[ubbleGEM HELP-File", MODULE_OUT, nullptr, "bgh", nullptr, 1, 0, 0x8},
};
// clang-format on

// A copy of text, or null for null; *ok becomes false when memory ran out.
char *copy_text(const char *text, bool *ok) {
  if (!text) return nullptr;
  char *copy = str_dup(text);
  if (!copy) *ok = false;
  return copy;
}

bool is_set(const char *text) { return text && text[0]; }

// Walker of the document layer: definition n in registry order, its texts left to the registry.
int walk_definitions(int n, DOC_MODULE_DEF *out) {
  OUTMOD_DEF *def = registry;
  for (int i = 0; def && i < n; ++i) def = def->next;
  if (!def) return 0;
  out->kind = static_cast<uint32_t>(def->type);
  out->name = def->name;
  out->second_name = def->base_name;
  out->args[0] = def->option;
  out->args[1] = def->output_name;
  out->args[2] = def->ext1;
  out->args[3] = def->ext2;
  out->args[4] = def->extra;
  out->settings[0] = static_cast<uint32_t>(def->first_setting);
  out->settings[1] = def->out_bits;
  out->settings[2] = def->out2_bits;
  out->enabled = static_cast<uint32_t>(def->enabled != 0);
  return 1;
}

// The program path of a definition in a PATH_MAX_LEN buffer: a relative path counts from the
// running program's folder, so neither the current folder nor $PATH decides which program runs.
bool program_path(const OUTMOD_DEF *def, char *buf) {
  int cut = 0;
  if (path_is_absolute(def->path))
    path_copy(buf, def->path, &cut);
  else
    path_in_program_dir(buf, def->path, &cut);
  return !cut && buf[0];
}

}  // namespace

OUTMOD_DEF *outmod_add(const char *path, const char *name, const char *label, int first_setting, uint32_t out_bits,
                       uint32_t out2_bits, const char *option, const char *ext1, const char *ext2) {
  auto *def = static_cast<OUTMOD_DEF *>(mem_calloc(sizeof(OUTMOD_DEF)));
  if (!def) return nullptr;
  bool ok = true;
  def->path = copy_text(path ? path : "", &ok);
  def->folder = copy_text(path ? path : "", &ok);
  if (def->folder) path_dirname(def->folder);
  if (def->path) {
    def->base_name = copy_text(path_basename(def->path), &ok);
    if (def->base_name) {
      char *dot = std::strrchr(def->base_name, '.');
      if (dot) *dot = 0;
      str_lower(def->base_name);
    }
  }
  const char *own_name = is_set(name) ? name : def->base_name;
  def->name = copy_text(own_name ? own_name : "", &ok);
  def->label = copy_text(is_set(label) ? label : def->name, &ok);
  def->option = copy_text(is_set(option) ? option : def->name, &ok);
  def->output_name = copy_text("%N", &ok);
  def->ext1 = copy_text(ext1, &ok);
  def->ext2 = copy_text(ext2, &ok);
  def->first_setting = first_setting;
  def->out_bits = out_bits;
  def->out2_bits = out2_bits;
  def->type = 3;
  if (!ok) {
    outmod_free(def);
    return nullptr;
  }
  def->next = registry;
  registry = def;
  doc_set_module_walk(walk_definitions);
  return def;
}

void outmod_register_builtin(void) {
  for (const BUILTIN_ROW &row : builtin_rows)
    outmod_add(row.path, row.name, row.label, row.first_setting, row.out_bits, row.out2_bits, row.option, row.ext1,
               row.ext2);
}

OUTMOD_DEF *outmod_find(int type, const char *name, const char *base_name) {
  for (OUTMOD_DEF *def = registry; def; def = def->next) {
    if (type != 0 && def->type != type) continue;
    if (is_set(name) && str_cmp_null(def->name, name) != 0) continue;
    if (is_set(base_name) && str_cmp_null(def->base_name, base_name) != 0) continue;
    return def;
  }
  return nullptr;
}

OUTMOD_DEF *outmod_first(void) { return registry; }

void outmod_free(OUTMOD_DEF *def) {
  if (!def) return;
  char *texts[] = {def->path,   def->folder,      def->name, def->label, def->base_name, def->spare,
                   def->option, def->output_name, def->ext1, def->ext2,  def->extra};
  for (char *text : texts) mem_free(text);
  mem_free(def);
}

void outmod_free_all(void) {
  while (registry) {
    OUTMOD_DEF *next = registry->next;
    outmod_free(registry);
    registry = next;
  }
}

char *module_expand_param(const RSC_DOC *doc, const char *param) {
  if (!param) return str_dup("");
  if (std::strcmp(param, "%N") == 0) return str_dup(doc->path);
  if (std::strcmp(param, "%n") == 0) return str_dup(doc->title);
  return str_dup(param);
}

int module_run(RSC_DOC *doc, RSC_SIZES *layout, const char *path, RSC_IMAGE *image, DOC_MODULE *module) {
  (void)layout;
  host_progress_file(path);
  if (image) {
    RSHDR32 counts = image->header;
    csrc2_number(doc, &counts, image);
  }
  OUTMOD_DEF *def = outmod_find(static_cast<int>(module->kind), module->name, module->second_name);
  if (!def) {
    host_msg_unknown_module(path, module->name, module->second_name);
    return 1;
  }
  char program[PATH_MAX_LEN];
  if (!program_path(def, program)) return 0;

  enum { PARAMS = 5 };
  char *params[PARAMS] = {};
  bool ok = true;
  for (int i = 0; i < PARAMS; ++i)
    if (!(params[i] = module_expand_param(doc, module->args[i]))) ok = false;
  int result = 0;
  if (ok) {
    const char *argv[PARAMS + 2] = {program};
    for (int i = 0; i < PARAMS; ++i) argv[i + 1] = params[i];
    argv[PARAMS + 1] = nullptr;
    int32_t code = 0;
    // Flags 17: wait for the end (bit 0); the other bit means nothing here.
    result = exec_program(nullptr, argv, 17, &code) && code == 0;
  }
  for (char *param : params) mem_free(param);
  return result;
}
