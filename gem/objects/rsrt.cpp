// Run-time resource files: found beside the program or in the current folder, read through the
// resource library's RSC reader with a host that asks nobody and notes every problem, turned
// into run-time trees, strings and images, and fixed for the screen.
#include "gem/objects/rsrt.h"

#include <cstdio>
#include <cstring>

#include "gem/objects/popup_link.h"
#include "gem/objects/rsc_module.h"
#include "gem/objects/rsc_screen.h"
#include "resource/doc.h"
#include "resource/host.h"
#include "resource/rsc_build.h"
#include "resource/rsc_read.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/file.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

namespace {

// The first problem the reader reported for the file being loaded; empty while there is none.
char problem[160];

void note(const char *text) {
  if (!problem[0]) str_lcopy(problem, sizeof problem, text);
}

// The reader's questions: the byte order and data the program does not use may be taken as
// they are; anything the reader finds wrong refuses the file.
int take_order(const char *, int) { return 1; }
int take_it(void) { return 1; }
int refuse_tree(int tree, int object, uint16_t type, const char *text) {
  char line[160];
  std::snprintf(line, sizeof line, "tree %d, object %d of type 0x%04X: %s", tree, object, type, text ? text : "");
  note(line);
  return 0;
}
int refuse_cicons(void) {
  note("its colour icons are damaged");
  return 0;
}
void not_rsc(const char *) { note("it is no resource file"); }
void read_errors(const char *, const char *section) {
  char line[160];
  std::snprintf(line, sizeof line, "errors in its %s", section ? section : "data");
  note(line);
}
void unreadable(const char *) { note("it cannot be read"); }
void warning(const char *text) { note(text ? text : "a warning"); }
void cell(int16_t *width, int16_t *height) { rsc_char_cell(width, height); }

HOST_HOOKS make_reading_host() {
  HOST_HOOKS h{};
  h.ask_swapped = take_order;
  h.ask_unknown_data = take_it;
  h.ask_rsm_multilayer = take_it;
  h.ask_tree_problem = refuse_tree;
  h.ask_cicon_problem = refuse_cicons;
  h.msg_not_rsc = not_rsc;
  h.msg_read_errors = read_errors;
  h.alert_cant_open = unreadable;
  h.alert_read_error = unreadable;
  h.msg_warning = warning;
  h.vdi_char_cell = cell;
  return h;
}

const HOST_HOOKS reading_host = make_reading_host();

// An editable field gets its length from its template when the trees are fixed; its text
// buffer must hold that many characters whatever the file said.
void widen_fields(OBJ_NODE *root) {
  tree_walk(root, true, [](OBJ_NODE *node, int) {
    TEDINFO *te = node->spec.tedinfo;
    if ((node->type == G_FTEXT || node->type == G_FBOXTEXT) && te) {
      int16_t length = rsc_field_length(te->te_ptmplt);
      if (te->te_txtlen < length) te->te_txtlen = length;
    }
    return true;
  });
}

template <typename T>
T *alloc_array(int32_t count) {
  int64_t bytes = static_cast<int64_t>(count > 0 ? count : 1) * static_cast<int64_t>(sizeof(T));
  return bytes > 0x7FFFFFFF ? nullptr : static_cast<T *>(mem_calloc(static_cast<int32_t>(bytes)));
}

// The image of a document that loaded without problems; null when memory ran out.
RSRT_IMAGE *image_from(RSC_DOC *doc) {
  RSRT_IMAGE *image = static_cast<RSRT_IMAGE *>(mem_calloc(sizeof(RSRT_IMAGE)));
  if (!image) return nullptr;
  int32_t trees = 0, strings = 0, images = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    if (e->kind <= ENTRY_DIALOG && e->data.tree) trees++;
    if (e->kind == ENTRY_ALERT || e->kind == ENTRY_STRING) strings++;
    if ((e->kind == ENTRY_IMAGE || e->kind == ENTRY_MOUSE) && e->data.image) images++;
  }
  image->trees = alloc_array<OBJECT *>(trees);
  image->blocks = alloc_array<void *>(trees);
  image->strings = alloc_array<char *>(strings);
  image->images = alloc_array<BITBLK *>(images);
  int32_t *counts = alloc_array<int32_t>(trees);
  bool ok = image->trees && image->blocks && image->strings && image->images && counts;
  int64_t total = 0;
  for (RSC_ENTRY *e = doc->ring.next; ok && e != &doc->ring; e = e->next) {
    if (e->kind <= ENTRY_DIALOG && e->data.tree) {
      widen_fields(e->data.tree);
      int count = 0;
      OBJECT *block = rsc_tree_runtime(e->data.tree, &count);
      ok = block != nullptr;
      image->blocks[image->tree_count] = block;
      counts[image->tree_count++] = count;
      total += count;
    } else if (e->kind == ENTRY_ALERT || e->kind == ENTRY_STRING) {
      ok = (image->strings[image->string_count++] = str_dup(e->data.text ? e->data.text : "")) != nullptr;
    } else if ((e->kind == ENTRY_IMAGE || e->kind == ENTRY_MOUSE) && e->data.image) {
      ok = (image->images[image->image_count++] = obspec_copy_bitblk(e->data.image)) != nullptr;
    }
  }
  ok = ok && total <= 0x7FFFFFFF && (image->objects = alloc_array<OBJECT>(static_cast<int32_t>(total)));
  if (ok) {
    // The trees one after the other, so that an object number counts over the whole file
    // as it does in the file's object table; each tree's links stay relative to its root.
    for (int32_t i = 0, at = 0; i < image->tree_count; at += counts[i++]) {
      std::memcpy(&image->objects[at], image->blocks[i], sizeof(OBJECT) * static_cast<size_t>(counts[i]));
      image->trees[i] = &image->objects[at];
    }
    image->object_count = static_cast<int32_t>(total);
  }
  mem_free(counts);
  if (!ok) {
    rsrt_free(image);
    return nullptr;
  }
  return image;
}

// Loads one file that can be read; 0 after the log line when it is refused.
int load_file(RSRT_IMAGE **out, const char *path, long size) {
  if (size > RSRT_LARGEST_FILE) {
    log_printf(LOG_INFO, "Resource file %s not loaded: it is larger than %ld bytes", path,
               static_cast<long>(RSRT_LARGEST_FILE));
    return 0;
  }
  RSC_DOC *doc = doc_new(path, "rsrt");
  if (!doc) return 0;
  problem[0] = 0;
  const HOST_HOOKS *previous = host_set_hooks(&reading_host);
  int loaded = rsc_load(doc, path, 0);
  host_set_hooks(previous);
  if (!loaded || problem[0]) {
    log_printf(LOG_INFO, "Resource file %s not loaded: %s", path, problem[0] ? problem : "it cannot be read");
    doc_free(doc, 1);
    return 0;
  }
  RSRT_IMAGE *image = image_from(doc);
  if (image && doc_has_palette(doc)) {
    int16_t entries[DOC_PALETTE_BYTES / 2];
    std::memcpy(entries, reinterpret_cast<const void *>(doc->ext_slots[EXT_SLOT_PALETTE].data), sizeof entries);
    rsc_init_palette(entries);
  }
  doc_free(doc, 1);
  if (!image) return 0;
  rsrc_fix_pixel_trees(image->trees, image->tree_count, image->object_count);
  for (int32_t i = 0; i < image->image_count; i++)
    rsc_fix_bitmap(&image->images[i]->bi_pdata, image->images[i]->bi_wb * 8, image->images[i]->bi_hl, 1);
  *out = image;
  return 1;
}

// The size of a file that can be read, or -1.
long readable_size(const char *path) {
  long size = 0;
  return file_size(path, -1, &size) == 0 ? size : -1;
}

// The n-th object of the given types in object order, or null.
OBJECT *nth_object(RSRT_IMAGE *image, int index, int type_a, int type_b, int type_c, int type_d) {
  for (int32_t i = 0; i < image->object_count; i++) {
    int t = image->objects[i].ob_type & 0xFF;
    if ((t == type_a || t == type_b || t == type_c || t == type_d) && index-- == 0) return &image->objects[i];
  }
  return nullptr;
}

TEDINFO *nth_tedinfo(RSRT_IMAGE *image, int index) {
  OBJECT *o = nth_object(image, index, G_TEXT, G_BOXTEXT, G_FTEXT, G_FBOXTEXT);
  return o ? o->ob_spec.tedinfo : nullptr;
}

ICONBLK *nth_iconblk(RSRT_IMAGE *image, int index) {
  OBJECT *o = nth_object(image, index, G_ICON, G_ICON, G_ICON, G_ICON);
  return o ? o->ob_spec.iconblk : nullptr;
}

BITBLK *nth_bitblk(RSRT_IMAGE *image, int index) {
  int in_objects = 0;
  for (int32_t i = 0; i < image->object_count; i++) in_objects += (image->objects[i].ob_type & 0xFF) == G_IMAGE;
  if (index < in_objects) {
    OBJECT *o = nth_object(image, index, G_IMAGE, G_IMAGE, G_IMAGE, G_IMAGE);
    return o ? o->ob_spec.bitblk : nullptr;
  }
  index -= in_objects;
  return index < image->image_count ? image->images[index] : nullptr;
}

// The entry `index` of a table of `count` entries; an index outside it is a fault of the
// caller, logged as "<what> index <n> <complaint>".
template <typename T>
T *logged_entry(T *table, int32_t count, int index, const char *what, const char *complaint) {
  if (index >= 0 && index < count) return &table[index];
  log_printf(LOG_ERROR, "%s index %d %s", what, index, complaint);
  return nullptr;
}

}  // namespace

int rsrt_available(void) { return 1; }

int rsrt_load(RSRT_IMAGE **out, const char *name, int report) {
  *out = nullptr;
  if (!name || !*name) return 0;
  char first[PATH_MAX_LEN];
  int cut = 0;
  int absolute = path_is_absolute(name);
  if (absolute) {
    path_copy(first, name, &cut);
  } else {
    path_in_program_dir(first, "rsh", &cut);
    path_append(first, name, &cut);
  }
  // A path that does not fit is never cut down to another file's name.
  const char *candidates[2] = {cut ? nullptr : first, absolute ? nullptr : name};
  for (const char *path : candidates) {
    if (!path || std::strlen(path) >= PATH_MAX_LEN) continue;
    long size = readable_size(path);
    if (size >= 0) return load_file(out, path, size);
  }
  if (absolute && cut) log_printf(LOG_INFO, "Resource file %.60s... not loaded: its name is too long", name);
  if (report) host_alert_cant_open(name);
  return 0;
}

void *rsrt_gaddr(RSRT_IMAGE *image, int type, int index) { return rsrt_gaddr_raw(image, type, index); }

void *rsrt_gaddr_raw(RSRT_IMAGE *image, int type, int index) {
  if (!image) return nullptr;
  bool object_ok = index >= 0 && index < image->object_count;
  switch (type) {
    case 0: {
      OBJECT **tree = logged_entry(image->trees, image->tree_count, index, "Tree", "out of range");
      return tree ? *tree : nullptr;
    }
    case 1: return object_ok ? &image->objects[index] : nullptr;
    case 7: return object_ok ? &image->objects[index].ob_spec : nullptr;
    case 2:
    case 8:
    case 9:
    case 10: {
      TEDINFO *te = index >= 0 ? nth_tedinfo(image, index) : nullptr;
      if (!te) return nullptr;
      return type == 9 ? &te->te_ptmplt : type == 10 ? &te->te_pvalid : &te->te_ptext;
    }
    case 3:
    case 11:
    case 12:
    case 13: {
      ICONBLK *ib = index >= 0 ? nth_iconblk(image, index) : nullptr;
      if (!ib) return nullptr;
      if (type == 12) return &ib->ib_pdata;
      if (type == 13) return &ib->ib_ptext;
      return &ib->ib_pmask;
    }
    case 4:
    case 14: {
      BITBLK *bb = index >= 0 ? nth_bitblk(image, index) : nullptr;
      return bb ? &bb->bi_pdata : nullptr;
    }
    case 5: return index >= 0 && index < image->string_count ? image->strings[index] : nullptr;
    case 6: return index >= 0 && index < image->image_count ? image->images[index] : nullptr;
    case 15: return logged_entry(image->strings, image->string_count, index, "String", "falsch");
    case 16: return logged_entry(image->images, image->image_count, index, "BITBLK", "falsch");
    default: return nullptr;
  }
}

int rsrt_free(RSRT_IMAGE *image) {
  if (!image) return 1;
  if (image->objects) rsc_release_tree_images(image->objects, image->object_count);
  popup_link_forget(image->objects, image->object_count);
  for (int32_t i = 0; image->images && i < image->image_count; i++) {
    BITBLK *bb = image->images[i];
    if (bb && bb->bi_pdata) rsc_release_bitmap(&bb->bi_pdata, bb->bi_wb * 8, bb->bi_hl, 1);
    obspec_free_str_pair(bb);
  }
  for (int32_t i = 0; image->strings && i < image->string_count; i++) mem_free(image->strings[i]);
  for (int32_t i = 0; image->blocks && i < image->tree_count; i++) mem_free(image->blocks[i]);
  mem_free(image->objects);
  mem_free(image->trees);
  mem_free(image->blocks);
  mem_free(image->strings);
  mem_free(image->images);
  mem_free(image);
  return 1;
}
