// Output driver: out_save_all writes a document's switched-on outputs in their fixed order,
// each under its condition and overwrite question, through the safe write of the output-file
// layer, and reaches the generators beyond the template engine through their slots.
#include "output/driver.h"

#include <cstring>

#include "output/bytetab.h"
#include "output/driver_parts.h"
#include "output/include.h"
#include "output/tpl.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/rsc_read.h"
#include "resource/rsx.h"
#include "resource/vnf_write.h"
#include "support/date.h"
#include "support/file.h"
#include "support/str.h"

namespace {

// When an output is written besides its switch (M modified, N names modified, E exists).
enum { WHEN_ALWAYS, WHEN_N_OR_MISSING, WHEN_M_N_OR_MISSING, WHEN_M_OR_MISSING };
// When the overwrite question is asked (while the "overwrite" setting is off and the
// protection mode is not Expert).
enum { ASK_NEVER, ASK_ALWAYS, ASK_IF_EXT, ASK_UNLESS_EXT };

typedef char (OUT_EXTENSIONS::*EXT_FIELD)[8];

struct STEP;
typedef int (*RUN)(OUT_SAVE *s, const STEP *step);
typedef int (*SWITCHED)(const OUT_SAVE *s);

// One output of the save, in the fixed order.
struct STEP {
  const char *label;  // named in the warnings
  EXT_FIELD ext;
  EXT_FIELD ext2;  // the second file of two-file outputs, or null
  SWITCHED on;     // the switch (and for generators a filled slot)
  int when;
  int ask;
  const char *ask_ext;  // for ASK_IF_EXT and ASK_UNLESS_EXT
  int delete_when_off;
  RUN run;
  // Template outputs.
  const char *head;
  const char *template_file;
  TPL_DEFS_FN defs;
  TPL_DATA_FN data;
  int lang;
};

uint32_t flags(const OUT_SAVE *s) { return s->doc->out_flags; }
uint32_t flags2(const OUT_SAVE *s) { return s->doc->out_flags2; }

int on_rsx(const OUT_SAVE *s) { return (flags(s) & OUT_RSX) != 0; }
int on_rsc(const OUT_SAVE *s) { return (flags(s) & OUT_RSC) != 0; }
int on_vnf(const OUT_SAVE *s) { return (flags(s) & OUT_VNF) != 0; }
int on_rsd(const OUT_SAVE *s) { return (flags(s) & OUT_NRSC) != 0; }
int on_def(const OUT_SAVE *s) { return (flags(s) & OUT_DEF) != 0; }
int on_dfn(const OUT_SAVE *s) { return (flags(s) & OUT_DFN) != 0; }
int on_hrd(const OUT_SAVE *s) { return (flags(s) & OUT_HRD) != 0; }
int on_rsm(const OUT_SAVE *s) { return (flags(s) & OUT_RSM) != 0; }
int on_c_header(const OUT_SAVE *s) { return (flags(s) & OUT_CHEADER) != 0; }
int on_gfa(const OUT_SAVE *s) { return (flags(s) & OUT_GFA) != 0; }
int on_basic(const OUT_SAVE *s) { return (flags(s) & OUT_BASIC) != 0; }
int on_pascal_inc(const OUT_SAVE *s) { return (flags(s) & OUT_PASCAL) != 0; }
int on_fortran(const OUT_SAVE *s) { return (flags(s) & OUT_FORTRAN) != 0; }
int on_modula(const OUT_SAVE *s) { return (flags(s) & OUT_MODULA) != 0; }
// The assembler source, while switched on, suppresses the include.
int on_asm_inc(const OUT_SAVE *s) { return (flags(s) & OUT_ASS) && !(flags(s) & OUT_ASOURCE); }
OUT_SOURCE_FN csource_slot(const OUT_SAVE *s) {
  return (flags(s) & OUT_CSOURCE2) ? out_drivers.csrc2 : out_drivers.csrc1;
}
int on_csource(const OUT_SAVE *s) { return (flags(s) & (OUT_CSOURCE1 | OUT_CSOURCE2)) && csource_slot(s); }
int on_psource(const OUT_SAVE *s) { return (flags(s) & OUT_PSOURCE) && out_drivers.pascal; }
int on_asm_source(const OUT_SAVE *s) { return (flags(s) & OUT_ASOURCE) && out_drivers.asm_source; }
int on_c_data(const OUT_SAVE *s) { return (flags(s) & OUT_CDATA) != 0; }
int on_modula_data(const OUT_SAVE *s) { return (flags(s) & OUT_MARRAY) != 0; }
int on_rc(const OUT_SAVE *s) { return (flags(s) & OUT_RCSOURCE) && out_drivers.rc; }
int on_sdl(const OUT_SAVE *s) { return (flags2(s) & OUT2_SDL) && out_drivers.sdl; }
int on_xml(const OUT_SAVE *s) { return (flags2(s) & OUT2_XML) && out_drivers.xml; }
int on_bgh(const OUT_SAVE *s) { return (flags2(s) & OUT2_BGH) && out_drivers.bgh; }
int on_never(const OUT_SAVE *) { return 0; }

int may_ask(void) { return !out_settings.overwrite && !out_settings.expert; }

// The overwrite question of one file of a step: 0 skips the output. The conditions on the
// extension look at the step's (first) extension; the host gets the file's own.
int ask(const STEP *step, char *path, const char *file_ext) {
  if (!may_ask()) return 1;
  const char *ext = out_ext.*step->ext;
  switch (step->ask) {
    case ASK_NEVER: return 1;
    case ASK_IF_EXT:
      if (str_icmp(ext, step->ask_ext) != 0) return 1;
      break;
    case ASK_UNLESS_EXT:
      if (str_icmp(ext, step->ask_ext) == 0) return 1;
      break;
    default: break;
  }
  return host_ask_overwrite(path, file_ext, 0) != 0;
}

int wanted(const OUT_SAVE *s, int when, int exists) {
  switch (when) {
    case WHEN_N_OR_MISSING: return s->names_modified || !exists;
    case WHEN_M_N_OR_MISSING: return s->modified || s->names_modified || !exists;
    case WHEN_M_OR_MISSING: return s->modified || !exists;
    default: return 1;
  }
}

// Steps 5 to 7: the RSX text form, the RSC file, and the document's new path and title.
int run_rsx(OUT_SAVE *s, const STEP *) {
  // The text form's writer makes its path the document's. The document takes its new path
  // only with the RSC step: a "no" to the RSC question must leave it under its old name, or
  // the next save under the new name would replace that RSC file without asking.
  char old_path[DOC_PATH_SIZE];
  str_lcopy(old_path, sizeof old_path, s->doc->path);
  int ok = rsx_save(s->doc, s->path, &s->counts, s->new_name);
  str_lcopy(s->doc->path, DOC_PATH_SIZE, old_path);
  return ok;
}

int write_rsc_file(OUT_SAVE *s) {
  RSC_IMAGE *img = s->image;
  if (!out_begin_safe(s->path, "dup", out_settings.rsc_backup)) return 0;
  host_progress_step(2);
  // The image stays as it is until the safe write ends, so it is written from where it is.
  return out_file_end(s->path, out_put_block(img->block + img->start, img->length));
}

// The checksum the name files record while the RSC output is off: that of the RSC file
// beside them, which their next load compares with; the built image's when there is none.
uint16_t unwritten_checksum(const OUT_SAVE *s, uint16_t built) {
  uint16_t on_disk;
  return rsc_file_checksum(s->path, &on_disk) ? on_disk : built;
}

int image_used_later(const OUT_SAVE *s);

int run_rsc(OUT_SAVE *s, const STEP *) {
  RSC_DOC *doc = s->doc;
  host_progress_file(s->path);
  // Asked also while the RSC output is off: the path becomes the document's.
  if (s->new_name && !host_ask_overwrite(s->path, out_ext.rsc, 0)) return 0;
  s->image = rsc_image_alloc(&s->counts, doc, &s->layout);
  if (!s->image) return 0;
  host_progress_step(1);
  host_progress_open();
  if (!rsc_image_fill(s->image)) return 0;
  RSC_IMAGE *img = s->image;
  doc->rsm_crc = static_cast<int16_t>(img->crc);
  uint16_t built = rsc_checksum(img->block + img->start, static_cast<long>(img->length));
  if (doc->out_flags & OUT_RSC) {
    doc->checksum = built;
    if (!write_rsc_file(s)) return 0;
    doc->renumbered = 0;
  } else {
    doc->checksum = unwritten_checksum(s, built);
  }
  // The generators get the image in host order; a save without them leaves it as written.
  if (image_used_later(s) && !rsc_image_to_host(img)) return 0;
  str_lcopy(doc->path, DOC_PATH_SIZE, s->path);
  str_lcopy(doc->title, DOC_TITLE_SIZE, path_basename(s->path));
  return 1;
}

int run_vnf(OUT_SAVE *s, const STEP *) { return vnf_write(s->doc, static_cast<long>(s->counts.rsh_nstring), s->path); }

int run_deffile(OUT_SAVE *s, const STEP *step);

// Step 14: the views learn the new name before the includes are written.
int run_renamed(OUT_SAVE *s, const STEP *) {
  if (s->new_name) host_doc_renamed(s->doc);
  return 1;
}

int expand(OUT_SAVE *s, const STEP *step, const char *path, const char *ext, const char *head, const char *file,
           TPL_DEFS_FN defs, TPL_DATA_FN data) {
  host_progress_file(path);
  if (!out_file_begin(path)) return 0;
  int old = tpl_set_language(step->lang);
  int ok = tpl_run(s->doc, &s->counts, &s->layout, data ? s->image : nullptr, ext, head, nullptr, file, data, defs);
  tpl_set_language(old);
  return out_file_end(path, ok);
}

int run_template(OUT_SAVE *s, const STEP *step) {
  return expand(s, step, s->path, out_ext.*step->ext, step->head, step->template_file, step->defs, step->data);
}

// The Modula-2 modules: the implementation module, then the definition module, whose first
// "%D" fills the export list.
int run_modula(OUT_SAVE *s, const STEP *step) {
  if (!expand(s, step, s->path, out_ext.modula_mod, tpl_text_modula_mod, "varn_mod.tpl", nullptr, nullptr)) return 0;
  inc_export_reset();
  return expand(s, step, s->path2, out_ext.modula_def, tpl_text_modula_def, "varn_def.tpl", inc_defs_modula, nullptr);
}

int run_csource(OUT_SAVE *s, const STEP *) {
  return csource_slot(s)(s->doc, &s->layout, s->path, s->image, inc_defs_c);
}

int run_psource(OUT_SAVE *s, const STEP *) {
  if (!out_drivers.pascal(s->doc, &s->layout, s->path, s->image, inc_defs_pascal)) return 0;
  return io_close(1);
}

int run_asm_source(OUT_SAVE *s, const STEP *) {
  if (!out_drivers.asm_source(s->doc, &s->layout, s->path, s->image, inc_defs_asm)) return 0;
  return io_close(1);
}

int run_rc(OUT_SAVE *s, const STEP *) { return out_drivers.rc(s->doc, &s->layout, s->path, s->path2, s->image); }
int run_sdl(OUT_SAVE *s, const STEP *) { return out_drivers.sdl(s->doc, &s->layout, s->path, s->image); }
int run_xml(OUT_SAVE *s, const STEP *) { return out_drivers.xml(s->doc, &s->layout, s->path, s->image); }
int run_bgh(OUT_SAVE *s, const STEP *) { return out_drivers.bgh(s->doc, &s->layout, s->path, s->image); }

// The outputs in the order of the save. The first three are steps of their own (always
// run); every other step runs only while it is switched on.
// clang-format off
const STEP STEPS[] = {
    {"RSX text form", &OUT_EXTENSIONS::rsx, nullptr, on_rsx, WHEN_ALWAYS, ASK_NEVER, nullptr, 0,
     run_rsx, nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
    {"RSC file", &OUT_EXTENSIONS::rsc, nullptr, on_rsc, WHEN_ALWAYS, ASK_NEVER, nullptr, 0,
     run_rsc, nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
    {"name file", &OUT_EXTENSIONS::vnf, nullptr, on_vnf, WHEN_ALWAYS, ASK_NEVER, nullptr, 1,
     run_vnf, nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
    {"RSD file", &OUT_EXTENSIONS::rsd, nullptr, on_rsd, WHEN_N_OR_MISSING, ASK_NEVER, nullptr, 1,
     run_deffile, nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
    {"DEF file", &OUT_EXTENSIONS::def, nullptr, on_def, WHEN_N_OR_MISSING, ASK_NEVER, nullptr, 1,
     run_deffile, nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
    {"DFN file", &OUT_EXTENSIONS::dfn, nullptr, on_dfn, WHEN_N_OR_MISSING, ASK_NEVER, nullptr, 1,
     run_deffile, nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
    {"HRD file", &OUT_EXTENSIONS::hrd, nullptr, on_hrd, WHEN_N_OR_MISSING, ASK_NEVER, nullptr, 1,
     run_deffile, nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
    {"RSM file", &OUT_EXTENSIONS::rsm, nullptr, on_rsm, WHEN_M_N_OR_MISSING, ASK_NEVER, nullptr, 1,
     run_deffile, nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
    {nullptr, nullptr, nullptr, on_never, WHEN_ALWAYS, ASK_NEVER, nullptr, 0, run_renamed,
     nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
    {"C include", &OUT_EXTENSIONS::c_header, nullptr, on_c_header, WHEN_N_OR_MISSING, ASK_NEVER,
     nullptr, 0, run_template, tpl_text_c_header, "varn_h.tpl", inc_defs_c, nullptr, TPL_LANG_C},
    {"GFA-BASIC include", &OUT_EXTENSIONS::gfa, nullptr, on_gfa, WHEN_N_OR_MISSING, ASK_NEVER,
     nullptr, 0, run_template, tpl_text_gfa, "varn_lst.tpl", inc_defs_gfa, nullptr, TPL_LANG_NONE},
    {"BASIC include", &OUT_EXTENSIONS::basic, nullptr, on_basic, WHEN_N_OR_MISSING, ASK_NEVER,
     nullptr, 0, run_template, tpl_text_basic, "varn_bh.tpl", inc_defs_basic, nullptr, TPL_LANG_NONE},
    {"Pascal include", &OUT_EXTENSIONS::pascal_inc, nullptr, on_pascal_inc, WHEN_N_OR_MISSING,
     ASK_ALWAYS, nullptr, 0, run_template, tpl_text_pascal_inc, "varn_pas.tpl", inc_defs_pascal,
     nullptr, TPL_LANG_PASCAL},
    {"Fortran include", &OUT_EXTENSIONS::fortran, nullptr, on_fortran, WHEN_N_OR_MISSING,
     ASK_ALWAYS, nullptr, 0, run_template, tpl_text_fortran, "varn_for.tpl", inc_defs_fortran,
     nullptr, TPL_LANG_NONE},
    {"Modula-2 modules", &OUT_EXTENSIONS::modula_mod, &OUT_EXTENSIONS::modula_def, on_modula,
     WHEN_N_OR_MISSING, ASK_ALWAYS, nullptr, 0, run_modula, nullptr, nullptr, nullptr, nullptr,
     TPL_LANG_PASCAL},
    {"assembler include", &OUT_EXTENSIONS::asm_inc, nullptr, on_asm_inc, WHEN_M_N_OR_MISSING,
     ASK_ALWAYS, nullptr, 0, run_template, tpl_text_asm_inc, "varn_s.tpl", inc_defs_asm, nullptr,
     TPL_LANG_NONE},
    {"C source", &OUT_EXTENSIONS::csource, nullptr, on_csource, WHEN_M_OR_MISSING, ASK_IF_EXT, "c",
     0, run_csource, nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
    {"Pascal source", &OUT_EXTENSIONS::psource, nullptr, on_psource, WHEN_M_OR_MISSING, ASK_IF_EXT,
     "pas", 0, run_psource, nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
    {"assembler source", &OUT_EXTENSIONS::asm_source, nullptr, on_asm_source, WHEN_M_N_OR_MISSING,
     ASK_IF_EXT, "s", 0, run_asm_source, nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
    {"C data table", &OUT_EXTENSIONS::c_data, nullptr, on_c_data, WHEN_M_N_OR_MISSING,
     ASK_UNLESS_EXT, "inc", 0, run_template, tpl_text_c_data, "varn_inc.tpl", nullptr, tbl_data_c,
     TPL_LANG_C},
    {"Modula-2 data table", &OUT_EXTENSIONS::modula_data, nullptr, on_modula_data,
     WHEN_M_N_OR_MISSING, ASK_UNLESS_EXT, "inc", 0, run_template, tpl_text_modula_data, nullptr,
     nullptr, tbl_data_modula, TPL_LANG_PASCAL},
    {"Windows RC script", &OUT_EXTENSIONS::rc, &OUT_EXTENSIONS::rh, on_rc, WHEN_M_OR_MISSING,
     ASK_IF_EXT, "rc", 0, run_rc, nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
    {"SDL-GUI source", &OUT_EXTENSIONS::sdl, nullptr, on_sdl, WHEN_M_N_OR_MISSING, ASK_NEVER,
     nullptr, 0, run_sdl, nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
    {"XML file", &OUT_EXTENSIONS::xml, nullptr, on_xml, WHEN_M_N_OR_MISSING, ASK_NEVER, nullptr, 0,
     run_xml, nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
    {"BubbleGEM help file", &OUT_EXTENSIONS::bgh, nullptr, on_bgh, WHEN_M_N_OR_MISSING, ASK_NEVER,
     nullptr, 0, run_bgh, nullptr, nullptr, nullptr, nullptr, TPL_LANG_NONE},
};
// clang-format on
const int STEP_COUNT = sizeof STEPS / sizeof STEPS[0];
const int FIRST_SWITCHED = 3;  // steps before this one run whatever their switch says

// The steps after the RSC file that read the RSC image, and the external modules.
int image_used_later(const OUT_SAVE *s) {
  for (const STEP &step : STEPS) {
    const int reads_image = step.data || step.run == run_csource || step.run == run_psource ||
                            step.run == run_asm_source || step.run == run_rc || step.run == run_sdl ||
                            step.run == run_xml || step.run == run_bgh;
    if (reads_image && step.on(s)) return 1;
  }
  return (s->doc->out_flags2 & OUT2_EXTERNAL) && out_drivers.module;
}

int run_deffile(OUT_SAVE *s, const STEP *step) {
  if (step->on == on_rsd) return out_write_rsd(s);
  if (step->on == on_def) return out_write_def(s);
  if (step->on == on_dfn) return out_write_dfn(s);
  if (step->on == on_hrd) return out_write_hrd(s);
  return out_write_rsm(s);
}

// The step whose extension another output switched on in this save had first, or null. Two
// outputs with one extension would write one file twice (with the defaults the Fortran
// include and both data tables share "inc", the Modula-2 definition module and the DEF file
// "def"), so the later one is left out.
const STEP *clash(const OUT_SAVE *s, int index) {
  const STEP &me = STEPS[index];
  for (int i = 0; i < index; i++) {
    const STEP &other = STEPS[i];
    if (!other.label || !other.on(s)) continue;
    EXT_FIELD mine[] = {me.ext, me.ext2};
    EXT_FIELD theirs[] = {other.ext, other.ext2};
    for (EXT_FIELD a : mine)
      for (EXT_FIELD b : theirs)
        if (a && b && str_icmp(out_ext.*a, out_ext.*b) == 0) return &other;
  }
  return nullptr;
}

// The same test against every output switched on in this save, for the deletion of a switched
// off output's file: a file another output writes is not deleted.
int used_by_other(const OUT_SAVE *s, int index) {
  const char *ext = out_ext.*STEPS[index].ext;
  for (int i = 0; i < STEP_COUNT; i++) {
    const STEP &other = STEPS[i];
    if (i == index || !other.label || !other.on(s)) continue;
    if (str_icmp(ext, out_ext.*other.ext) == 0) return 1;
    if (other.ext2 && str_icmp(ext, out_ext.*other.ext2) == 0) return 1;
  }
  return 0;
}

// The output bit of each definition file a load may have left untaken (see defs_untaken).
struct UNTAKEN_BIT {
  SWITCHED on;
  uint32_t bit;
};
const UNTAKEN_BIT UNTAKEN_BITS[] = {{on_vnf, OUT_VNF}, {on_rsd, OUT_NRSC}, {on_def, OUT_DEF},
                                    {on_dfn, OUT_DFN}, {on_hrd, OUT_HRD},  {on_rsm, OUT_RSM}};

// A switched-off output's file beside the loaded file that the load could not take: it stays.
int kept_untaken(const OUT_SAVE *s, const STEP &step) {
  if (s->new_name) return 0;
  for (const UNTAKEN_BIT &u : UNTAKEN_BITS)
    if (u.on == step.on) return (s->doc->defs_untaken & u.bit) != 0;
  return 0;
}

// One step: extension, switch, condition, questions, run. 1 to go on, 0 to end the save.
int run_step(OUT_SAVE *s, int index) {
  const STEP &step = STEPS[index];
  if (!step.label) return step.run(s, &step);
  path_set_ext(s->path, out_ext.*step.ext);
  if (step.ext2) {
    path_copy(s->path2, s->path);
    path_set_ext(s->path2, out_ext.*step.ext2);
  }
  if (index < FIRST_SWITCHED && !step.delete_when_off) {
    // The RSC step always runs; the RSX step only while switched on.
    if (step.run == run_rsx && !step.on(s)) return 1;
    return step.run(s, &step);
  }
  if (!step.on(s)) {
    if (step.delete_when_off && !used_by_other(s, index) && !kept_untaken(s, step)) file_delete(s->path);
    return 1;
  }
  if (const STEP *first = clash(s, index)) {
    host_msg_warningf("%s: %s not written: its extension \"%s\" is that of the %s", s->path, step.label,
                      out_ext.*step.ext, first->label);
    return 1;
  }
  if (step.when != WHEN_ALWAYS) {
    int exists = file_exists(s->path) && (!step.ext2 || file_exists(s->path2));
    if (!wanted(s, step.when, exists)) return 1;
    // For two-file outputs a skip of either file skips both.
    if (!ask(&step, s->path, out_ext.*step.ext)) return 1;
    if (step.ext2 && !ask(&step, s->path2, out_ext.*step.ext2)) return 1;
  }
  return step.run(s, &step);
}

int modules(OUT_SAVE *s) {
  if (!(s->doc->out_flags2 & OUT2_EXTERNAL) || !out_drivers.module) return 1;
  for (DOC_MODULE *m = s->doc->modules; m; m = m->next) {
    if (m->kind != 3 || !m->enabled) continue;
    path_set_ext(s->path, m->args[2] ? m->args[2] : "");
    if (s->modified || s->names_modified || !file_exists(s->path))
      if (!out_drivers.module(s->doc, &s->layout, s->path, s->image, m)) return 0;
  }
  return 1;
}

int new_name(const RSC_DOC *doc, const char *target) {
  char a[PATH_MAX_LEN], b[PATH_MAX_LEN];
  path_copy(a, target);
  path_copy(b, doc->path);
  path_set_ext(a, "");
  path_set_ext(b, "");
  return !path_icmp(a, b);
}

}  // namespace

int out_save_all(RSC_DOC *doc, const char *target) {
  if (!doc || !target) return 0;
  OUT_SAVE save{};
  OUT_SAVE *s = &save;
  s->doc = doc;
  if (!doc_compute_sizes(doc, &s->counts, &s->layout, 1)) {
    host_msg_warningf("%s: too large for an RSC file", target);
    return 0;
  }
  if ((doc->out_flags & OUT_RSC) && rsc_total_needs_long_header(s->layout.total) && !doc->ext_header) {
    if (!host_ask_over_64k()) return 0;
    doc->ext_header = 1;
  }
  int cut = 0;
  path_copy(s->path, target, &cut);
  if (cut) {
    host_alert_cant_create(target);
    return 0;
  }
  doc->date_changed = time_now();
  doc->edition++;
  s->new_name = new_name(doc, target);
  s->modified = doc->modified;
  s->names_modified = doc->names_modified;
  inc_reset_reports();

  int ok = 1;
  for (int i = 0; ok && i < STEP_COUNT; i++) ok = run_step(s, i);
  if (ok) ok = modules(s);
  if (ok) {
    ok = io_close(1);
  } else if (io_file()) {
    io_close(0);
  }
  host_progress_close();
  rsc_image_free(s->image);
  if (ok) {
    doc->names_modified = 0;
    doc->modified = 0;
    // The files written are the document's now; those beside an old name are no concern.
    doc->defs_untaken = s->new_name ? 0 : doc->defs_untaken & ~doc->out_flags;
    if (s->new_name || s->modified) host_doc_renamed(doc);
  }
  return ok;
}
