// Definition files written by the output driver: progress, the safe write and the writers of
// the name formats of other editors (RSD, DEF, DFN, HRD, RSM).
#include "output/out_deffiles.h"

#include "resource/deffile_dfn.h"
#include "resource/deffile_hrd.h"
#include "resource/deffile_rsd.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/rsm_write.h"

namespace {

typedef int (*WRITER)(OUT_SAVE *s);

int rsd_def(OUT_SAVE *s) {
  const RSC_SIZES &l = s->layout;
  long entries = static_cast<long>(l.n_menus) + l.n_trees + l.n_alerts + l.n_free_strings + l.n_images;
  return def_write_names(s->doc, static_cast<long>(s->counts.rsh_nstring), entries);
}

int dfn(OUT_SAVE *s) { return dfn_write_names(s->doc, static_cast<long>(s->counts.rsh_nstring)); }
int hrd(OUT_SAVE *s) { return hrd_write_names(s->doc, static_cast<long>(s->counts.rsh_nstring)); }
int rsm(OUT_SAVE *s) {
  return rsm_write_names(s->doc, static_cast<long>(s->counts.rsh_ntree), static_cast<long>(s->counts.rsh_nstring),
                         static_cast<long>(s->counts.rsh_nimages));
}

// Every writer closes the current file itself and returns the result of that close, so a
// write error of any of them fails the save.
int write(OUT_SAVE *s, WRITER writer) {
  host_progress_file(s->path);
  host_progress_step(0);
  // The definition files carry names the user gave, so they go to the disk like the RSC file.
  if (!out_begin_safe(s->path, "$$$", 0)) return 0;
  return out_file_end(s->path, writer(s));
}

}  // namespace

int out_write_rsd(OUT_SAVE *s) { return write(s, rsd_def); }
int out_write_def(OUT_SAVE *s) { return write(s, rsd_def); }
int out_write_dfn(OUT_SAVE *s) { return write(s, dfn); }
int out_write_hrd(OUT_SAVE *s) { return write(s, hrd); }
int out_write_rsm(OUT_SAVE *s) { return write(s, rsm); }
