// RSC file reader: the load of one file into a document (header form and byte order, trees,
// strings, images, colour icons), then the definition files that carry the names.
#include "resource/rsc_read.h"

#include <sys/types.h>

#include <cstdio>
#include <cstring>

#include "resource/deffile_dfn.h"
#include "resource/deffile_hrd.h"
#include "resource/deffile_rsd.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/outfile.h"
#include "resource/rsc_read_parts.h"
#include "resource/rsm.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "resource/vnf.h"
#include "support/file.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

// The readers of the definition files, tried in this order after the RSC file. DEF files have
// the layout of RSD files.
RSC_DEF_ROW rsc_def_readers[RSC_DEF_ROWS] = {
    {"vnf", vnf_read, OUT_VNF}, {"rsm", rsm_read, OUT_RSM},  {"hrd", hrd_read, OUT_HRD},
    {"dfn", dfn_read, OUT_DFN}, {"rsd", rsd_read, OUT_NRSC}, {"def", rsd_read, OUT_DEF},
};

namespace {

enum { OBJECT_SIZE = 24, BITBLK_SIZE = 14 };
// mem_alloc takes a signed 32-bit size, so no larger file can be held.
const uint64_t LARGEST_FILE = 0x7FFFFFFE;
const char RSM_MAGIC_HEAD[4] = {'H', 'X', 'M', 'R'};
const char RSM_MAGIC_TAIL[4] = {'M', 'S', 'R', 'x'};

int is_text_type(int t) { return t == G_TEXT || t == G_BOXTEXT || t == G_FTEXT || t == G_FBOXTEXT; }

// The name an entry gets from its place: the prefix and the number with at least three digits
// ("TREE001"), as "%s%03lu" writes it; made by hand, as a large resource names tens of
// thousands of entries.
void place_name(char (&out)[ENTRY_NAME_SIZE], const char *prefix, uint64_t number) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number);
  while (n < 3) digits[n++] = '0';
  size_t at = 0;
  for (const char *p = prefix; *p && at + 1 < sizeof out; p++) out[at++] = *p;
  while (n > 0 && at + 1 < sizeof out) out[at++] = digits[--n];
  out[at] = 0;
}

// The size of the open file and its header form, found from the first bytes alone, so that a
// large file that is no resource is never read whole. 1 when a form was accepted; otherwise
// the failure is reported and the result is 0.
int read_head(const char *path, FILE *file, uint64_t *size, RSC_HEADER_FORM *form) {
  if (fseeko(file, 0, SEEK_END) != 0) {
    host_alert_read_error(path);
    return 0;
  }
  off_t end = ftello(file);
  if (end < 0 || fseeko(file, 0, SEEK_SET) != 0) {
    host_alert_read_error(path);
    return 0;
  }
  *size = static_cast<uint64_t>(end);
  if (*size <= 35 || *size > LARGEST_FILE) {
    host_msg_not_rsc(path);
    return 0;
  }
  unsigned char head[RSHDR32_SIZE];
  size_t want = *size < uint64_t{RSHDR32_SIZE} ? static_cast<size_t>(*size) : size_t{RSHDR32_SIZE};
  size_t got = std::fread(head, 1, want, file);
  if (got < RSHDR_SIZE) {
    host_alert_read_error(path);
    return 0;
  }
  if (!rsc_header_detect(head, got, *size, form)) {
    host_msg_not_rsc(path);
    return 0;
  }
  return 1;
}

// The whole open file of `size` bytes; reports its own failures. The block or null.
unsigned char *read_file(const char *path, FILE *file, uint64_t size) {
  unsigned char *block = static_cast<unsigned char *>(mem_alloc(static_cast<int32_t>(size)));
  if (!block) return nullptr;
  if (fseeko(file, 0, SEEK_SET) != 0 || std::fread(block, 1, size, file) != size) {
    host_alert_read_error(path);
    mem_free(block);
    return nullptr;
  }
  return block;
}

// Version bit 2 for a 72-byte header whose objects hold a colour icon.
void find_cicons(RSC_LOAD *ld) {
  if (ld->header_size != RSHDR32_SIZE || (ld->hdr.rsh_vrsn & RSC_VRSN_CICONS)) return;
  for (uint64_t i = 0; i < ld->hdr.rsh_nobs; i++) {
    uint64_t at = ld->hdr.rsh_object + i * OBJECT_SIZE;
    if (!rsc_bytes_has(&ld->file, at, OBJECT_SIZE)) return;
    if ((rsc_get_u16(&ld->file, at + 6) & 0xFF) == G_CICON) {
      ld->hdr.rsh_vrsn |= RSC_VRSN_CICONS;
      return;
    }
  }
}

// The 24-byte block of VorozivoRerira after the header: 1 to go on.
int read_rsm_block(RSC_LOAD *ld) {
  uint64_t at = ld->header_size;
  const RSC_BYTES *f = &ld->file;
  if (f->size <= at + RSC_RSM_BLOCK_SIZE || ld->hdr.rsh_object < at + RSC_RSM_BLOCK_SIZE) return 1;
  if (std::memcmp(f->data + at, RSM_MAGIC_HEAD, 4) != 0 || std::memcmp(f->data + at + 20, RSM_MAGIC_TAIL, 4) != 0)
    return 1;
  uint16_t layers = rsc_get_u16(f, at + 4);
  int16_t count = rsc_get_i16(f, at + 10);
  if ((layers & 0x0C) && count > 0 && !host_ask_rsm_multilayer()) return 0;
  ld->doc->rsm_block = 1;
  // A file read with the block is written with it again.
  ld->doc->long_header = 1;
  return 1;
}

int read_trees(RSC_LOAD *ld) {
  const RSHDR32 *h = &ld->hdr;
  if (h->rsh_trindex < ld->header_size) {
    if (h->rsh_ntree != 0) {
      host_msg_read_errors(ld->path, "Trees");
      return 1;
    }
    return rsc_check_unreached(ld);
  }
  if (!rsc_bytes_has(&ld->file, h->rsh_trindex, uint64_t{4} * h->rsh_ntree)) {
    host_msg_read_errors(ld->path, "Trees");
    return 0;
  }
  for (uint64_t n = 0; n < h->rsh_ntree; n++) {
    uint32_t at = rsc_get_u32(&ld->file, h->rsh_trindex + 4 * n);
    if (at < ld->header_size || at >= h->rsh_rssize || (ld->intel && (at & 1))) {
      host_msg_read_errors(ld->path, "Trees");
      return 0;
    }
    OBJ_NODE *root = rsc_build_tree(ld, nullptr, -1, at, 0, static_cast<int>(n));
    if (!root) return 0;
    tree_userdef_fix(root, 0);
    int kind = tree_is_menu(root) ? ENTRY_MENU : tree_has_exit(ENTRY_TREE, root) ? ENTRY_DIALOG : ENTRY_TREE;
    char name[ENTRY_NAME_SIZE];
    place_name(name, "TREE", n + 1);
    RSC_ENTRY *entry = doc_add_entry(ld->doc, kind, name, root, 0, 0);
    if (!entry) {
      obj_tree_free(root);
      return 0;
    }
    tree_set_owner(entry, root);
  }
  return rsc_check_unreached(ld);
}

int read_strings(RSC_LOAD *ld, int32_t *stored_crc) {
  const RSHDR32 *h = &ld->hdr;
  if (h->rsh_frstr < ld->header_size) {
    if (h->rsh_nstring != 0) host_msg_read_errors(ld->path, "Strings");
    return 1;
  }
  if (!rsc_bytes_has(&ld->file, h->rsh_frstr, uint64_t{4} * h->rsh_nstring)) {
    host_msg_read_errors(ld->path, "Strings");
    return 0;
  }
  for (uint64_t n = 0; n < h->rsh_nstring; n++) {
    uint32_t at = rsc_get_u32(&ld->file, h->rsh_frstr + 4 * n);
    if (at < ld->header_size || at >= ld->file.size) {
      host_msg_read_errors(ld->path, "Strings");
      return 0;
    }
    char *text = rsc_read_text(ld, at);
    if (!text) return 0;
    int kind = host_is_alert_string(text) ? ENTRY_ALERT : ENTRY_STRING;
    if (rsm_crc_is_string(text)) ld->doc->layout.embed_rsm_crc = 1;
    *stored_crc = rsm_crc_parse(text);
    char name[ENTRY_NAME_SIZE];
    place_name(name, "STR", n + 1);
    if (!doc_add_entry(ld->doc, kind, name, text, 0, 0)) {
      mem_free(text);
      return 0;
    }
  }
  return 1;
}

int read_images(RSC_LOAD *ld) {
  const RSHDR32 *h = &ld->hdr;
  const RSC_BYTES *f = &ld->file;
  if (h->rsh_frimg < ld->header_size) {
    if (h->rsh_nimages != 0) host_msg_read_errors(ld->path, "Images");
    return 1;
  }
  if (!rsc_bytes_has(f, h->rsh_frimg, uint64_t{4} * h->rsh_nimages)) {
    host_msg_read_errors(ld->path, "Images");
    return 0;
  }
  for (uint64_t n = 0; n < h->rsh_nimages; n++) {
    uint32_t at = rsc_get_u32(f, h->rsh_frimg + 4 * n);
    BITBLK values{};
    int ok = at >= ld->header_size && rsc_bytes_has(f, at, BITBLK_SIZE) && !(ld->intel && (at & 1));
    if (ok) {
      values.bi_wb = rsc_get_i16(f, at + 4);
      values.bi_hl = rsc_get_i16(f, at + 6);
      values.bi_x = rsc_get_i16(f, at + 8);
      values.bi_y = rsc_get_i16(f, at + 10);
      values.bi_color = rsc_get_i16(f, at + 12);
      uint32_t data = rsc_get_u32(f, at);
      uint64_t size = static_cast<uint64_t>(bitblk_data_size(&values));
      ok = size == 0 || (data >= ld->header_size && rsc_bytes_has(f, data, size));
    }
    if (!ok) {
      host_msg_read_errors(ld->path, "Images");
      return 0;
    }
    BITBLK *image = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
    if (!image) return 0;
    *image = values;
    uint64_t size = static_cast<uint64_t>(bitblk_data_size(&values));
    if (size && !(image->bi_pdata = rsc_read_bitmap(ld, rsc_get_u32(f, at), size, 1))) {
      mem_free(image);
      return 0;
    }
    char name[ENTRY_NAME_SIZE];
    place_name(name, "IMAGE", n + 1);
    RSC_ENTRY *entry = doc_add_entry(ld->doc, ENTRY_IMAGE, name, image, 0, 0);
    if (!entry) {
      obspec_free_str_pair(image);
      return 0;
    }
    if (entry_is_mouse_cursor(entry)) {
      entry->kind = ENTRY_MOUSE;
      entry->icon = static_cast<int16_t>(host_doc_type_icon(ENTRY_MOUSE));
      place_name(entry->name, "MOUSE", n + 1);
    }
  }
  return 1;
}

// The CRC of VorozivoRerira starts from the counts of the file.
uint16_t crc_start(const RSHDR32 *h, int embedded) {
  uint16_t strings = static_cast<uint16_t>(h->rsh_nstring - (embedded ? 1 : 0));
  return static_cast<uint16_t>(0x5555 + 13 * strings + 11 * static_cast<uint16_t>(h->rsh_ntree) +
                               17 * static_cast<uint16_t>(h->rsh_nimages));
}

// Text objects of a resource loaded without its name file take the standard font.
void clear_fonts(RSC_DOC *doc) {
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind > ENTRY_DIALOG || !e->data.tree) continue;
    tree_walk(e->data.tree, true, [](OBJ_NODE *node, int) {
      if (is_text_type(node->type) && node->spec.tedinfo) {
        node->spec.tedinfo->te_fontid = 0;
        node->spec.tedinfo->te_fontsize = 0;
      }
      return true;
    });
  }
}

// The definition files. Returns the row that ended the scan, or RSC_DEF_ROWS; *vnf_read tells
// whether the name file itself was read.
int read_definitions(RSC_DOC *doc, const char *path, uint32_t flags, int *vnf_done) {
  *vnf_done = 0;
  for (int row = 0; row < RSC_DEF_ROWS; row++) {
    const RSC_DEF_ROW *def = &rsc_def_readers[row];
    if (!(flags & def->bit) || !def->reader) continue;
    char name[PATH_MAX_LEN];
    int cut = 0;
    path_copy(name, path, &cut);
    path_set_ext(name, def->ext, &cut);
    if (cut) continue;
    int found = 0;
    int ok = io_close(def->reader(doc, name, &found));
    if (ok) {
      doc->out_flags |= def->bit;
      if (def->bit == OUT_VNF) *vnf_done = 1;
      return row;
    }
    // A file there that gave no names is kept from the save's deletion of switched-off
    // outputs: it may be all the user has of them.
    if (file_exists(name)) doc->defs_untaken |= def->bit;
    if (found) return row;
  }
  return RSC_DEF_ROWS;
}

// A section that stopped at the load's limit of decoded data is reported as a read error of
// that section (memory failures were reported where they happened); 0.
int section_failed(const RSC_LOAD *ld, const char *section) {
  if (ld->over_limit) host_msg_read_errors(ld->path, section);
  return 0;
}

int load_body(RSC_LOAD *ld, const RSC_HEADER_FORM *form, uint32_t flags) {
  RSC_DOC *doc = ld->doc;
  ld->hdr = form->header;
  ld->header_size = static_cast<uint64_t>(form->size);
  ld->intel = form->order == RSC_ORDER_INTEL;
  host_vdi_char_cell(&ld->cell_w, &ld->cell_h);
  rsc_decode_limit_init(ld);
  int checked = ld->intel ? rsc_check_bitmaps(ld) : rsc_check_records(ld);
  if (!checked) {
    host_msg_read_errors(ld->path, "Data");
    return 0;
  }
  find_cicons(ld);
  if (!read_rsm_block(ld)) return 0;
  int cicons = (ld->hdr.rsh_vrsn & RSC_VRSN_CICONS) != 0;
  if (cicons && !rsc_read_extension(ld)) return section_failed(ld, "Data");
  ld->crc = 0;
  if (!read_trees(ld)) return section_failed(ld, "Trees");
  int32_t stored_crc = -1;
  if (!read_strings(ld, &stored_crc)) return section_failed(ld, "Strings");
  if (!read_images(ld)) return section_failed(ld, "Images");
  if (cicons && doc->n_cicons == 0) host_msg_no_cicons();

  int embedded = doc->layout.embed_rsm_crc != 0;
  uint16_t crc = static_cast<uint16_t>(crc_start(&ld->hdr, embedded) + ld->crc);
  if (embedded && crc != static_cast<uint16_t>(stored_crc)) host_msg_string_crc(ld->path);

  doc_set_modified(doc, doc->rsm_block ? 1 : 0);
  doc_set_names_modified(doc, 0);
  doc->out_flags |= OUT_RSC;
  doc->loaded = 1;

  // Names: with the name file asked for, the dialect of extended types starts from the
  // program's default again, as the name file sets its own.
  if (flags & OUT_VNF) doc->ext_dialect = doc_defaults.ext_dialect;
  int vnf_done = 0;
  int stopped = read_definitions(doc, ld->path, flags, &vnf_done);
  if (!vnf_done) {
    clear_fonts(doc);
    name_rule_charset(&doc->rule_first);
    name_rule_charset(&doc->rule_other);
  }
  if ((doc->out_flags & OUT_HRD) && !vnf_done && !(doc->out_flags & OUT_RSX) && stopped != 0 && host_ask_name_rules())
    doc_apply_name_rules(doc);
  if (!(flags & (OUT_VNF | OUT_RSM))) doc->out_flags = flags;
  return 1;
}

}  // namespace

int rsc_load(RSC_DOC *doc, const char *path, uint32_t flags) {
  char name[PATH_MAX_LEN];
  int cut = 0;
  path_copy(name, path ? path : "", &cut);
  path_add_ext(name, "rsc", &cut);
  if (cut || !io_open_quiet(name, "rb")) {
    host_alert_cant_open(name);
    return 0;
  }
  io_set_path(name);
  doc->layout.embed_rsm_crc = 0;

  RSC_LOAD ld{};
  ld.doc = doc;
  ld.path = name;
  int ok = 0;
  uint64_t size = 0;
  unsigned char *block = nullptr;
  RSC_HEADER_FORM form;
  // A declined byte order ends the load without a report.
  if (read_head(name, io_file(), &size, &form) && (!form.reversed || host_ask_swapped(name, 0)))
    block = read_file(name, io_file(), size);
  if (block) {
    ld.file = rsc_bytes(block, size, form.order);
    doc->checksum = rsc_checksum(block, static_cast<long>(size));
    doc->swapped = form.reversed;
    doc->ext_header = form.size != RSHDR_SIZE;
    uint32_t mtime = file_mtime(fileno(io_file()));
    doc->date_created = mtime;
    doc->date_changed = mtime;
    doc->edition = 1;
    if (io_close(1)) {
      doc->modified = 1;
      doc->names_modified = 1;
      doc->n_cicons = 0;
      ok = load_body(&ld, &form, flags);
    }
  }
  // A file still open here was refused before it was read whole; that is no read error.
  io_set_path(nullptr);
  io_close(ok);
  rsc_build_tree_done(&ld);
  mem_free(block);
  rsm_crc_remove(doc);
  // The objects were numbered by their places in the file, for the definition files. A file
  // in depth-first order, as writers store it, has its numbers already: the walk over every
  // object took 15 to 20 ms on a 16 MB resource.
  doc->renumbered = (!ok || ld.out_of_order) ? doc_renumber_trees(doc) : 0;
  return ok;
}

int file_exists(const char *path) {
  char os[PATH_MAX_LEN];
  if (!path || path_to_os(os, path) != 0) return 0;
  FILE *f = std::fopen(os, "rb");
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

const char *rsc_base_name(const char *name) {
  static char buf[33];
  str_lcopy(buf, sizeof buf, name ? name : "");
  size_t n = std::strlen(buf);
  if (n >= 4 && (str_icmp(buf + n - 4, ".rsc") == 0 || str_icmp(buf + n - 4, ".rsx") == 0)) buf[n - 4] = 0;
  return buf;
}

int def_import_stub(RSC_DOC *, const char *path) {
  host_progress_file(path);
  int ok = io_open_quiet(path, "rb");
  if (ok) {
    io_set_path(path);
    ok = io_close(1);
  }
  host_progress_close();
  return ok;
}
