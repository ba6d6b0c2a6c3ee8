// Resource document: creation with its defaults, reset, freeing, and the modified flags with
// their host notification.
#include "resource/doc.h"

#include <cstring>

#include "resource/doc_names.h"
#include "resource/host.h"
#include "support/date.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

DOC_DEFAULTS doc_defaults = {
    OUT_CHEADER | OUT_VNF | OUT_RSC,
    0,
    1,
    "",
    "",
    0,
    {'@', 0, 2, 1, 2, 0, 500, 0, 0, 3, 30, 0, {0, 1, 0, 1, 0, 1}},
    DOC_NAME_LENGTH_DEFAULT,
    1,
    nullptr,
    0,
};

namespace {

const int EXT_SLOTS_NEW = 4;

void rule_init(NAME_RULE *rule, bool digits) {
  std::memset(rule, 0, sizeof *rule);
  rule->upper = 1;
  rule->alpha = 1;
  if (digits) {
    rule->alnum = 1;
    str_lcopy(rule->add, sizeof rule->add, "_");
  }
  name_rule_charset(rule);
}

char *dup_or_null(const char *s) { return s ? str_dup(s) : nullptr; }

// Copies the registered output modules into the document's list, newest copy first, so the
// list holds them in the reverse order of the registry. Stops quietly when memory runs out.
void copy_registered_modules(RSC_DOC *doc, DOC_MODULE_WALK walk) {
  if (!walk) return;
  DOC_MODULE_DEF def = {};
  // A walker that leaves a field alone leaves it 0.
  for (int n = 0; def = DOC_MODULE_DEF{}, walk(n, &def); ++n) {
    if (def.kind != 3) continue;
    DOC_MODULE *m = static_cast<DOC_MODULE *>(mem_calloc(sizeof(DOC_MODULE)));
    if (!m) return;
    m->kind = def.kind;
    bool ok = true;
    if (def.name && !(m->name = str_dup(def.name))) ok = false;
    if (def.second_name && !(m->second_name = str_dup(def.second_name))) ok = false;
    for (int i = 0; i < 5; ++i)
      if (def.args[i] && !(m->args[i] = str_dup(def.args[i]))) ok = false;
    for (int i = 0; i < 3; ++i) m->settings[i] = def.settings[i];
    m->enabled = def.enabled;
    m->next = doc->modules;
    doc->modules = m;
    if (!ok) return;  // the partial copy stays in the list and is freed with it
  }
}

DOC_MODULE_WALK module_walk = nullptr;

}  // namespace

DOC_MODULE_WALK doc_set_module_walk(DOC_MODULE_WALK walk) {
  DOC_MODULE_WALK previous = module_walk;
  module_walk = walk;
  return previous;
}

RSC_DOC *doc_new(const char *path, const char *title) {
  RSC_DOC *doc = static_cast<RSC_DOC *>(mem_calloc(sizeof(RSC_DOC)));
  if (!doc) return nullptr;
  char buf[PATH_MAX_LEN];
  str_lcopy(buf, sizeof buf, path ? path : "");
  path_add_ext(buf, "rsx");
  str_lcopy(doc->path, sizeof doc->path, buf);
  str_lcopy(doc->title, sizeof doc->title, title ? title : "");
  doc->ext_slots = static_cast<EXT_SLOT *>(mem_calloc(sizeof(EXT_SLOT) * EXT_SLOTS_NEW));
  if (!doc->ext_slots) {
    mem_free(doc);
    return nullptr;
  }
  doc->ring.next = doc->ring.prev = &doc->ring;
  doc_init(doc);
  copy_registered_modules(doc, module_walk);
  return doc;
}

void doc_init(RSC_DOC *doc) {
  doc->entry_count = 0;
  doc->out_flags = doc_defaults.out_flags;
  doc->out_flags2 = doc_defaults.out_flags2;
  doc->name_length = doc_defaults.name_length;
  doc->case_sensitive = doc_defaults.case_sensitive;
  if (doc_defaults.rules) {
    // The character sets are built from the rule's switches, whoever set them.
    doc->rule_first = doc_defaults.rules[0];
    doc->rule_other = doc_defaults.rules[1];
    name_rule_charset(&doc->rule_first);
    name_rule_charset(&doc->rule_other);
  } else {
    rule_init(&doc->rule_first, false);
    rule_init(&doc->rule_other, true);
  }
  doc->text_fill = '_';
  doc->reserved1 = nullptr;
  doc->ring.next = doc->ring.prev = &doc->ring;
  doc->modified = 0;
  doc->names_modified = 0;
  doc->reserved2 = nullptr;
  doc->date_created = time_now();
  doc->date_changed = 0;
  doc->edition = 0;
  doc->swapped = 0;
  doc->ext_header = 0;
  doc->ext_dialect = doc_defaults.ext_dialect;
  doc->lang_count = doc_defaults.lang_count;
  doc->overlay = dup_or_null(doc_defaults.overlay);
  doc->settings_text = doc_defaults.settings_text;
  doc->settings_word = doc_defaults.settings_word;
  doc->languages = 0;
  doc->loaded = 0;
  if (doc->ext_slots) {
    for (int i = 0; i < EXT_SLOTS_NEW; ++i) doc->ext_slots[i] = EXT_SLOT{0, 0};
    doc->ext_slots[EXT_SLOT_PALETTE].data = static_cast<uintptr_t>(-1);
    doc->ext_slot_count = EXT_SLOTS_NEW;
  } else {
    doc->ext_slot_count = 0;
  }
  doc->reserved3[0] = doc->reserved3[1] = 0;
  doc->n_cicons = doc->n_cicon_res = doc->n_strings = doc->n_bitblks = doc->n_userblks = 0;
  doc->layout = doc_defaults.layout;
  doc->layout.embed_rsm_crc = 0;
  doc->checksum = 0xFFFF;
  doc->langs = nullptr;
  doc->rsm_crc = -1;
  doc->rsm_block = 0;
  doc->long_header = 0;
  doc->cursor = DOC_INSERT_CURSOR{-1, nullptr, nullptr, 0, 0, 0};
}

RSC_DOC *doc_free(RSC_DOC *doc, int destroy) {
  if (!doc) return nullptr;
  // Set without notification: the document is going away, nobody needs to redraw it.
  doc->modified = 1;
  doc->names_modified = 1;
  doc_remove_all_entries(doc);
  for (int i = 0; i < doc->ext_slot_count; ++i) {
    EXT_SLOT *slot = &doc->ext_slots[i];
    if (slot->length != 0 && slot->data != static_cast<uintptr_t>(-1) && slot->data != 0)
      mem_free(reinterpret_cast<void *>(slot->data));
    slot->data = 0;
    slot->length = 0;
  }
  mem_free(doc->overlay);
  doc->overlay = nullptr;
  lang_list_free(&doc->langs);
  mem_free(doc->reserved2);
  doc->reserved2 = nullptr;
  if (destroy) {
    module_list_free(&doc->modules);
    mem_free(doc->ext_slots);
    mem_free(doc);
    return nullptr;
  }
  doc_init(doc);
  return doc;
}

void doc_set_modified(RSC_DOC *doc, int value) {
  if (!doc) return;
  int changed = doc->modified != value;
  doc->modified = value;
  if (changed) host_doc_renamed(doc);
  // The definition file carries the CRC of the image, so it must be written again too.
  if (value && doc->layout.embed_rsm_crc) doc_set_names_modified(doc, 1);
}

void doc_set_names_modified(RSC_DOC *doc, int value) {
  if (!doc) return;
  int changed = doc->names_modified != value;
  doc->names_modified = value;
  if (changed) host_doc_renamed(doc);
}
