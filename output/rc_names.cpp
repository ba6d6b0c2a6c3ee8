// Names of the Windows resource script: the words a name may not take because the script or its
// header uses them, the reserved and generated name forms used alike in the header, the script
// and the file names, and the writing of the image files beside the document.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "output/rc_parts.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/file.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

// The header defines every name as a macro, so a name equal to a word of the script would
// replace that word (an object named STYLE breaks every dialog), and a name equal to a
// statement keyword left unreplaced gives "MENU MENU". The virtual key names of the
// accelerator table are checked through that table.
// clang-format off
const char *const rc_reserved_words[] = {
    // Statements and resource types.
    "MENU", "DIALOG", "ICON", "BITMAP", "RCDATA", "ACCELERATORS", "FONT", "CURSOR", "DLGINIT",
    "STRINGTABLE", "VERSIONINFO", "END", "STYLE", "CAPTION", "POPUP", "MENUITEM", "HELP",
    "SEPARATOR", "GRAYED", "CHECKED", "VIRTKEY", "ASCII", "SHIFT", "CONTROL", "ALT",
    // Controls.
    "LTEXT", "RTEXT", "CTEXT", "PUSHBUTTON", "DEFPUSHBUTTON", "RADIOBUTTON", "AUTORADIOBUTTON",
    "CHECKBOX", "COMBOBOX", "SCROLLBAR",
    // Styles and the ids of the alert buttons.
    "DS_MODALFRAME", "DS_3DLOOK", "WS_POPUP", "WS_VISIBLE", "WS_CAPTION", "WS_SYSMENU",
    "WS_GROUP", "WS_TABSTOP", "WS_DISABLED", "WS_BORDER", "WS_OVERLAPPED", "BS_PUSHBUTTON",
    "BS_DEFPUSHBUTTON", "BS_AUTORADIOBUTTON", "BS_AUTOCHECKBOX", "BS_AUTO3STATE",
    "BS_GROUPBOX", "SS_CENTER", "SS_GRAYFRAME", "SS_BLACKFRAME", "SS_LEFTNOWORDWRAP",
    "ES_AUTOHSCROLL", "ES_READONLY", "SBS_HORZ", "SBS_VERT", "CBS_DROPDOWNLIST", "IDOK",
    "IDCANCEL",
    // The script's and the header's own macros.
    "DIALOG_FONT", "ALERT", "ALERT_SYM_BASE", "MENU_HELP_BASE", "ALERT_SYM_0_USED",
    "ALERT_SYM_1_USED", "ALERT_SYM_2_USED", "ALERT_SYM_3_USED", "ALERT_SYM_4_USED",
    "ALERT_SYM_5_USED", "ALERT_SYM_6_USED", "ALERT_SYM_7_USED", "ALERT_SYM_8_USED", "_RSM_CRC_",
};
// clang-format on

// Entries without a name get "UNNAMED_" with a word of their kind and their number. Numbers are
// unique within the groups that share a word, so these names only meet a name of the document
// that starts with the same prefix, or a BubbleGEM set of a repeated number.
const char rc_generated_prefix[] = "UNNAMED_";
const char *const rc_kind_words[ENTRY_KIND_MAX + 1] = {
    "TREE", "FORM", "MENU", "DIALOG", "ALERT", "STRING", "IMAGE", "MOUSE", "BUBBLE", "USERHELP",
};

struct RC_GENERATED {
  const RSC_ENTRY *entry;
  char name[RC_NAME_SIZE];
};

// The generated names of the document being written (rc_names_prepare).
RC_GENERATED *rc_generated = nullptr;
int rc_generated_count = 0;

void reserved_form(const char *name, long number, char *buf) {
  std::snprintf(buf, RC_NAME_SIZE, "%s_%ld", name, number);
}

const char *written_name(const char *name, long number, char *buf) {
  if (rc_name_is_reserved(name))
    reserved_form(name, number, buf);
  else
    str_lcopy(buf, RC_NAME_SIZE, name);
  return buf;
}

void base_generated_name(const RSC_ENTRY *entry, char *buf) {
  const char *word = entry->kind <= ENTRY_KIND_MAX ? rc_kind_words[entry->kind] : "ENTRY";
  std::snprintf(buf, RC_NAME_SIZE, "%s%s%ld", rc_generated_prefix, word, static_cast<long>(entry->index));
}

bool has_prefix(const char *name) {
  return std::strncmp(name, rc_generated_prefix, sizeof rc_generated_prefix - 1) == 0;
}

// 1 when a name of an entry or object of the document starts like the generated names.
bool doc_has_prefix(const RSC_DOC *doc) {
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (has_prefix(e->name)) return true;
    if (e->kind > ENTRY_DIALOG || !e->data.tree) continue;
    bool found = false;
    tree_walk(e->data.tree, false, [&](OBJ_NODE *node, int) {
      found = has_prefix(node->name);
      return !found;
    });
    if (found) return true;
  }
  return false;
}

// 1 when candidate equals a name generated before or, with `scan_doc`, the written name of an
// entry or object of the document.
bool name_taken(const RSC_DOC *doc, const char *candidate, bool scan_doc) {
  char buf[RC_NAME_SIZE];
  for (int i = 0; i < rc_generated_count; ++i)
    if (std::strcmp(rc_generated[i].name, candidate) == 0) return true;
  if (!scan_doc) return false;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->name[0] && std::strcmp(written_name(e->name, e->index, buf), candidate) == 0) return true;
    if (e->kind > ENTRY_DIALOG || !e->data.tree) continue;
    bool found = false;
    tree_walk(e->data.tree, false, [&](OBJ_NODE *node, int) {
      if (node->name[0] && std::strcmp(written_name(node->name, node->index, buf), candidate) == 0) found = true;
      return !found;
    });
    if (found) return true;
  }
  return false;
}

}  // namespace

int rc_name_is_reserved(const char *name) {
  if (!name || !name[0]) return 0;
  for (const char *word : rc_reserved_words)
    if (std::strcmp(word, name) == 0) return 1;
  return rc_accel_is_key_name(name);
}

int rc_names_prepare(const RSC_DOC *doc) {
  rc_names_release();
  int unnamed = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (!e->name[0]) ++unnamed;
  if (unnamed == 0) return 1;
  rc_generated = static_cast<RC_GENERATED *>(
      mem_calloc(static_cast<int32_t>(sizeof(RC_GENERATED) * static_cast<size_t>(unnamed))));
  if (!rc_generated) return 0;
  const bool scan_doc = doc_has_prefix(doc);
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->name[0]) continue;
    char base[RC_NAME_SIZE], candidate[RC_NAME_SIZE];
    base_generated_name(e, base);
    str_copy(candidate, base);
    // Only the sets of BubbleGEM keep numbers of their own that may repeat.
    const bool check = scan_doc || e->kind >= ENTRY_BGH_MORE;
    for (long k = 2; check && name_taken(doc, candidate, scan_doc); ++k)
      std::snprintf(candidate, sizeof candidate, "%.40s_%ld", base, k);
    RC_GENERATED &g = rc_generated[rc_generated_count++];
    g.entry = e;
    str_copy(g.name, candidate);
  }
  // Sorted by entry, so that every name written finds its entry's name quickly.
  std::sort(rc_generated, rc_generated + rc_generated_count, [](const RC_GENERATED &a, const RC_GENERATED &b) {
    return std::less<const RSC_ENTRY *>()(a.entry, b.entry);
  });
  return 1;
}

void rc_names_release(void) {
  mem_free(rc_generated);
  rc_generated = nullptr;
  rc_generated_count = 0;
}

const char *rc_entry_name(const RSC_ENTRY *entry, char *buf) {
  if (entry->name[0]) return written_name(entry->name, entry->index, buf);
  const RC_GENERATED *end = rc_generated + rc_generated_count;
  const RC_GENERATED *found = std::lower_bound(
      static_cast<const RC_GENERATED *>(rc_generated), end, entry,
      [](const RC_GENERATED &g, const RSC_ENTRY *e) { return std::less<const RSC_ENTRY *>()(g.entry, e); });
  if (found != end && found->entry == entry) return str_copy(buf, found->name);
  base_generated_name(entry, buf);
  return buf;
}

const char *rc_object_name(const OBJ_NODE *node, char *buf) {
  if (!node->name[0]) {
    buf[0] = '\0';
    return buf;
  }
  return written_name(node->name, node->index, buf);
}

const char *rc_object_id(const OBJ_NODE *node, char *buf) {
  if (node->name[0]) return written_name(node->name, node->index, buf);
  str_from_int(buf, RC_NAME_SIZE, node->index, 0);
  return buf;
}

void rc_file_name(const char *name, const char *ext, char *buf, size_t size) {
  std::snprintf(buf, size, "%s%s", name, ext);
  str_lower(buf);
  for (char *p = buf; *p; ++p)
    if (*p == '/' || *p == '\\' || *p == ':') *p = '_';
}

int rc_doc_file_path(const RSC_DOC *doc, const char *name, char *path) {
  int cut = 0;
  path_copy(path, doc->path, &cut);
  path_dirname(path);
  path_append(path, name, &cut);
  return !cut;
}

int rc_write_file(const char *path, const uint8_t *data, size_t size) {
  char os_path[PATH_MAX_LEN];
  if (path_to_os(os_path, path) != 0) {
    host_alert_cant_create(path);
    return 0;
  }
  FILE *file = std::fopen(os_path, "wb");
  if (!file) {
    host_alert_cant_create(path);
    return 0;
  }
  bool ok = std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0) ok = false;
  if (!ok) {
    file_delete(path);
    host_alert_write_error(path);
    return 0;
  }
  return 1;
}
