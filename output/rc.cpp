// Windows resource script output: the generator of the RC slot with its numbering of entries,
// the data part of the script (menus, alerts, bitmaps, dialogs, icon files, alert symbols and
// the string table), the header of symbolic numbers and the two template printers.
#include "output/rc.h"

#include <cstring>

#include "output/driver_file.h"
#include "output/rc_dialog.h"
#include "output/rc_parts.h"
#include "output/tpl.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/look.h"
#include "resource/outfile.h"
#include "resource/rsc_build.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

// The built-in RC template. Its "#include" line names the header as "%n.rh" (lower case);
// rc_write puts the name of the header file it writes in its place (see rc_body_text).
const char rc_text[] =
    "/*\n * GEM resource RC output of %n\n *\n * created by VARN %V\n */\n\n"
    "#include <windows.h>\n#include \"%n.rh\"\n\n"
    "#define DIALOG_FONT 8, \"MS Sans Serif\"\n\n"
    "#define ALERT DIALOG\n#define ALERT_SYM_BASE 1000\n\n"
    "#define MENU_HELP_BASE 1000\n\n\n"
    "#ifndef WS_OVERLAPPED\n#  define WS_OVERLAPPED 0\n#endif\n"
    "#ifndef DS_3DLOOK\n#  define DS_3DLOOK 0x04\n#endif\n\n\n%d\n\n";

const char rc_header_text[] = "/*\n * resource set indices for %n\n *\n * created by VARN %V\n */\n\n%D\n\n";

const char rc_include_name[] = "%n.rh";

const char rc_check_string_format[] = "& RSM-crc >%04X< crc-MSR $";

// The RC text with the header named as written: "%n" is the base name in lower case, which on
// a file system that tells case apart need not be the file's name. '%' in the name is doubled
// for the template engine. A heap text, null when memory ran out.
char *rc_body_text(const char *rh_path) {
  const char *name = path_basename(rh_path);
  const char *place = std::strstr(rc_text, rc_include_name);
  size_t extra = 0;
  for (const char *p = name; *p; ++p) extra += *p == '%' ? 2 : 1;
  const size_t size = sizeof rc_text + extra;
  char *text = static_cast<char *>(mem_alloc(static_cast<int32_t>(size)));
  if (!text) return nullptr;
  size_t n = static_cast<size_t>(place - rc_text);
  std::memcpy(text, rc_text, n);
  for (const char *p = name; *p; ++p) {
    text[n++] = *p;
    if (*p == '%') text[n++] = '%';
  }
  str_copy(text + n, place + sizeof rc_include_name - 1);
  return text;
}

int free_string_count(const RSC_DOC *doc) {
  int n = 0;
  for (const RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (e->kind == ENTRY_STRING) ++n;
  return n;
}

// Entry numbers: trees and alerts share one counter, free strings have their own (with one
// more for the check string), free images and mouse cursors a third; BubbleGEM sets keep
// theirs. Objects are numbered in each tree; colour icons and images are counted.
void number_entries(RSC_DOC *doc) {
  int32_t trees = 0, strings = 0, images = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    switch (e->kind) {
      case ENTRY_TREE:
      case ENTRY_FORM:
      case ENTRY_MENU:
      case ENTRY_DIALOG:
        if (!e->data.tree) {
          e->index = 0;
          break;
        }
        e->index = ++trees;
        tree_renumber(e->data.tree, 0);
        tree_walk(e->data.tree, false, [&](OBJ_NODE *node, int) {
          if (node->type == G_CICON) doc->n_cicon_res++;
          if (node->type == G_IMAGE) doc->n_bitblks++;
          return true;
        });
        break;
      case ENTRY_ALERT: e->index = ++trees; break;
      case ENTRY_STRING: e->index = ++strings; break;
      case ENTRY_IMAGE:
      case ENTRY_MOUSE: e->index = ++images; break;
      default: break;
    }
  }
  if (doc->layout.embed_rsm_crc) ++strings;
  doc->n_strings = strings;
}

int write_string_table(RSC_DOC *doc, RSC_IMAGE *image) {
  if (free_string_count(doc) == 0) return 1;
  rc_puts("STRINGTABLE\n{\n");
  long last = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind != ENTRY_STRING) continue;
    rc_printf("\t%ld, ", static_cast<long>(e->index));
    rc_quote(e->data.text ? e->data.text : "", -1, 0);
    rc_puts("\n");
    if (e->index > last) last = e->index;
  }
  if (doc->layout.embed_rsm_crc) {
    char check[40];
    const unsigned crc = image ? image->crc : static_cast<uint16_t>(doc->rsm_crc);
    std::snprintf(check, sizeof check, rc_check_string_format, crc);
    rc_printf("\t%ld, ", last + 1);
    rc_quote(check, -1, 0);
    rc_puts("\n");
  }
  rc_puts("}\n\n\n");
  return 1;
}

int define_width(const RSC_DOC *doc) {
  return doc->name_length < 0 ? 0 : doc->name_length > 255 ? 255 : doc->name_length;
}

}  // namespace

int rc_write_data(RSC_DOC *doc, RSHDR32 *counts, RSC_SIZES *, RSC_IMAGE *image) {
  rc_icons_reset();
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    int ok = 1;
    switch (e->kind) {
      case ENTRY_MENU: ok = rc_write_menu(e); break;
      case ENTRY_ALERT: ok = rc_write_alert(e); break;
      case ENTRY_IMAGE:
      case ENTRY_MOUSE: ok = rc_write_bitmap(e); break;
      case ENTRY_TREE:
      case ENTRY_FORM:
      case ENTRY_DIALOG: ok = rc_write_dialog(e); break;
      default: break;
    }
    if (!ok) return 0;
  }
  if (counts && counts->rsh_nib > 0) rc_puts("\n\n");
  if (rc_icons_count() > 0) {
    if (!rc_write_icon_files(doc)) return 0;
    rc_puts("\n\n");
  }
  if (!rc_write_alert_symbols(doc)) return 0;
  return write_string_table(doc, image);
}

int rc_write_defs(RSC_DOC *doc, RSHDR32 *, RSC_SIZES *) {
  const int width = define_width(doc);
  char name[RC_NAME_SIZE];
  rc_puts("\n");
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    rc_printf("#define %-*s %3u ", width, rc_entry_name(e, name), static_cast<unsigned>(e->index));
    if (e->kind > ENTRY_DIALOG) {
      rc_puts("\n\n");
      continue;
    }
    rc_puts("\n");
    tree_walk(e->data.tree, false, [&](OBJ_NODE *node, int) {
      if (node->name[0])
        rc_printf("#define %-*s %3u \n", width, rc_object_name(node, name), static_cast<unsigned>(node->index + 100));
      return true;
    });
    rc_puts("\n");
  }
  if (doc->layout.embed_rsm_crc)
    rc_printf("#define %-*s %3u \n", width, "_RSM_CRC_", static_cast<unsigned>(free_string_count(doc) + 1));
  return 1;
}

int rc_write(RSC_DOC *doc, RSC_SIZES *layout, const char *rc_path, const char *rh_path, RSC_IMAGE *image) {
  RSHDR32 counts;
  RSC_SIZES sizes;
  if (image) {
    counts = image->header;
  } else {
    std::memset(&counts, 0, sizeof counts);
    std::memset(&sizes, 0, sizeof sizes);
    doc_compute_sizes(doc, &counts, &sizes, 1);
  }
  if (!layout) layout = image ? &image->sizes : &sizes;

  host_progress_file(rc_path);
  if (!out_file_begin(rc_path)) return 0;

  const OBJLOOK saved_look = look_current;
  OBJLOOK look = look_current;
  look.look_id = doc->ext_dialect;
  obj_look_set(&look);
  doc->n_cicons = doc->n_cicon_res = doc->n_strings = doc->n_bitblks = doc->n_userblks = 0;
  number_entries(doc);
  const int saved_language = tpl_set_language(TPL_LANG_C);

  int ok = rc_names_prepare(doc);
  char *body = ok ? rc_body_text(rh_path) : nullptr;
  ok = body && tpl_run(doc, &counts, layout, image, "rh", nullptr, body, "varn_rc.tpl", rc_write_data, rc_write_defs);
  mem_free(body);
  ok = out_file_end(rc_path, ok);

  host_progress_file(rh_path);
  if (ok) {
    if (out_file_begin(rh_path)) {
      ok = tpl_run(doc, &counts, layout, nullptr, "rh", nullptr, rc_header_text, "varn_rh.tpl", nullptr, rc_write_defs);
      ok = out_file_end(rh_path, ok);
    } else {
      ok = 0;
    }
  }

  tpl_set_language(saved_language);
  rc_icons_reset();
  rc_names_release();
  obj_look_set(&saved_look);
  look_current.hook_arg = saved_look.hook_arg;
  return ok;
}

int tpl_print_rc(FILE *stream) {
  return tpl_print_template(stream, "Template file for RC-sourcecode-output\n", "/*", " * ", " */", nullptr, rc_text);
}

int tpl_print_rh(FILE *stream) {
  return tpl_print_template(stream, "Template file for windows RH-file\n", "/*", " * ", " */", nullptr, rc_header_text);
}
