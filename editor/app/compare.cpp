// Resource compare: the dialog, the walk over both entry rings and the lockstep walk over two
// object trees (with a stack of its own, so that a deep tree from a file cannot exhaust the
// program's), and the messages of each difference.
#include "editor/app/compare.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/app/doc_io.h"
#include "editor/app/docwin.h"
#include "editor/app/modules/compare_module.h"
#include "editor/core/doc_windows.h"
#include "editor/core/winpos.h"
#include "gem/desktop/desk.h"
#include "gem/dialog/dlg.h"
#include "gem/objects/alert.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_record.h"
#include "resource/doc.h"
#include "resource/nametab.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/alert_form.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Which dialog object shows which bit of the word.
struct SWITCH {
  int16_t object;
  uint32_t bit;
};
// clang-format off
const SWITCH switches[] = {
    {CMP_TREE_COUNT, CMP_ENTRY_COUNT},       {CMP_TREE_NAME, CMP_ENTRY_NAME},
    {CMP_TREE_TYPE, CMP_ENTRY_KIND},         {CMP_TREE_SIZE, CMP_IMAGE_SIZE},
    {CMP_TREE_TEXT, CMP_ENTRY_TEXT},         {CMP_TREE_DATA, CMP_IMAGE_DATA},
    {CMP_OBJ_COUNT, CMP_OBJECT_COUNT},       {CMP_OBJ_NAME, CMP_OBJECT_NAME},
    {CMP_OBJ_TYPE, CMP_OBJECT_TYPE},         {CMP_OBJ_STRUCTURE, CMP_OBJECT_STRUCTURE},
    {CMP_OBJ_POSITION, CMP_OBJECT_POSITION}, {CMP_OBJ_SIZE, CMP_OBJECT_SIZE},
    {CMP_OBJ_TEXT, CMP_OBJECT_TEXT},         {CMP_OBJ_FLAGS, CMP_OBJECT_FLAGS},
    {CMP_OBJ_STATE, CMP_OBJECT_STATE},       {CMP_OBJ_DATA, CMP_OBJECT_DATA},
};
// clang-format on

// A text put into a message is escaped and shortened so that all of them together leave the
// alert its closing brackets: names and titles have 32 characters, so 40 never cuts one.
enum { ARG_MAX = 40, MESSAGE_MAX = ALERT_TEXT_MAX + 1, ARG_SLOTS = 8 };

// The message of one difference while its texts are put in.
struct MESSAGE {
  char *format;  // the variant of the interface language
  size_t room;   // characters each text may take
  char args[ARG_SLOTS][ARG_MAX + 1];
  int used;
};

// Takes message n and the room of its texts: what the alert leaves beside its own characters
// and its numbers, shared by the texts.
void message_start(MESSAGE *message, int n) {
  message->format = lang_pick_dup(compare_module_string(n), ui_language());
  message->used = 0;
  const char *f = message->format ? message->format : "";
  size_t fixed = 0, texts = 0;
  for (const char *p = f; *p; ++p) {
    if (*p != '%') {
      ++fixed;
      continue;
    }
    ++p;
    if (*p == 'l') ++p;
    if (*p == 's')
      ++texts;
    else
      fixed += 11;  // the longest number
    if (!*p) break;
  }
  size_t left = fixed < ALERT_TEXT_MAX ? ALERT_TEXT_MAX - fixed : 0;
  message->room = texts ? left / texts : 0;
  if (message->room > ARG_MAX) message->room = ARG_MAX;
}

const char *keep(MESSAGE *message, char *escaped) {
  char *slot = message->args[message->used++ % ARG_SLOTS];
  str_lcopy(slot, ARG_MAX + 1, escaped ? escaped : "");
  mem_free(escaped);
  return slot;
}

const char *put(MESSAGE *message, const char *text) {
  return keep(message, alert_escape_arg(text ? text : "", message->room));
}

// Document titles are file names, UTF-8 as the system names them; the alert draws the Atari set.
const char *put_title(MESSAGE *message, const char *title) {
  return keep(message, alert_escape_name(title, message->room));
}

// Formats the message with its arguments (texts already put), shows it and gives cmp_ask's
// answer.
int message_ask(MESSAGE *message, RSC_ENTRY *a, RSC_ENTRY *b, ...) {
  char text[MESSAGE_MAX];
  va_list args;
  va_start(args, b);
  std::vsnprintf(text, sizeof text, message->format ? message->format : "", args);
  va_end(args);
  mem_free(message->format);
  message->format = nullptr;
  return cmp_ask(a, b, text);
}

// The object as the messages name it: its name, or "#n".
const char *label(char *buffer, size_t size, const OBJ_NODE *node) {
  if (node->name[0]) return node->name;
  std::snprintf(buffer, size, "#%ld", static_cast<long>(node->index));
  return buffer;
}

struct PAIR {
  RSC_DOC *doc[2];
  RSC_ENTRY *entry[2];
  uint32_t word;
};

// Sends message n about objects a and b: each side's title, entry name, the object's label
// when with_label, then the side's own values; the values are taken by fill.
template <typename FILL>
int object_message(const PAIR &pair, int n, const OBJ_NODE *const *objects, FILL fill) {
  MESSAGE message;
  message_start(&message, n);
  char labels[2][16];
  const char *title[2], *name[2], *lab[2];
  for (int side = 0; side < 2; ++side) {
    title[side] = put_title(&message, pair.doc[side]->title);
    name[side] = put(&message, pair.entry[side]->name);
    lab[side] = put(&message, label(labels[side], sizeof labels[side], objects[side]));
  }
  return fill(&message, title, name, lab);
}

// Sends a message of two numbers per object: "%s: x = %d, y = %d." and its kind.
int two_numbers(const PAIR &pair, int n, const OBJ_NODE *const *objects, const int *first, const int *second) {
  return object_message(pair, n, objects, [&](MESSAGE *m, const char **title, const char **name, const char **lab) {
    return message_ask(m, pair.entry[0], pair.entry[1], title[0], name[0], lab[0], first[0], second[0], title[1],
                       name[1], lab[1], first[1], second[1]);
  });
}

// Sends a message that names only the object: "object %s.".
int object_named(const PAIR &pair, int n, const OBJ_NODE *const *objects) {
  return object_message(pair, n, objects, [&](MESSAGE *m, const char **title, const char **name, const char **lab) {
    return message_ask(m, pair.entry[0], pair.entry[1], title[0], name[0], lab[0], title[1], name[1], lab[1]);
  });
}

// The structure word of an object: its first child, its last child, and its next sibling (the
// parent for the last child, -1 for the root), by number.
void structure(const OBJ_NODE *node, int out[3]) {
  const OBJ_NODE *parent = node->parent;
  if (!parent)
    out[0] = -1;
  else if (node->next == parent->child)
    out[0] = parent->index;
  else
    out[0] = node->next->index;
  out[1] = node->child ? node->child->index : -1;
  out[2] = node->child ? node->child->prev->index : -1;
}

const ICONBLK *icon_of(const OBJ_NODE *node) {
  if (node->type == G_ICON) return node->spec.iconblk;
  if (node->type == G_CICON && node->spec.ciconblk) return &node->spec.ciconblk->monoblk;
  return nullptr;
}

bool is_icon(int type) { return type == G_ICON || type == G_CICON; }

// The text groups of step 8: plain texts, edit fields, icons; 0 for the others.
int text_group(int type) {
  switch (type) {
    case G_TEXT:
    case G_BOXTEXT:
    case G_BUTTON:
    case G_STRING:
    case G_TITLE:
    case G_SHORTCUT: return 1;
    case G_FTEXT:
    case G_FBOXTEXT: return 2;
    case G_ICON:
    case G_CICON: return 3;
    default: return 0;
  }
}

const char *plain_text(const OBJ_NODE *node) {
  if (node->type == G_TEXT || node->type == G_BOXTEXT)
    return node->spec.tedinfo ? node->spec.tedinfo->te_ptext : nullptr;
  return node->spec.free_string;
}

int differ(const char *a, const char *b) { return a && b && std::strcmp(a, b) != 0; }

// 1 when the texts of two objects differ (of one group; objects without a text never do).
int texts_differ(const OBJ_NODE *a, const OBJ_NODE *b) {
  int group = text_group(a->type);
  if (!group || group != text_group(b->type)) return 0;
  if (group == 1) return differ(plain_text(a), plain_text(b));
  if (group == 2) {
    const TEDINFO *ta = a->spec.tedinfo, *tb = b->spec.tedinfo;
    if (!ta || !tb) return 0;
    return differ(ta->te_ptmplt, tb->te_ptmplt) || differ(ta->te_pvalid, tb->te_pvalid) ||
           differ(ta->te_ptext, tb->te_ptext);
  }
  const ICONBLK *ia = icon_of(a), *ib = icon_of(b);
  if (!ia || !ib) return 0;
  return differ(ia->ib_ptext, ib->ib_ptext) || (ia->ib_char & 0xFF) != (ib->ib_char & 0xFF);
}

// The data groups of step 9: boxes, texts, edit fields, images, icons; 0 for the others.
int data_group(int type) {
  switch (type) {
    case G_BOX:
    case G_IBOX:
    case G_BOXCHAR:
    case G_EXTBOX: return 1;
    case G_TEXT:
    case G_BOXTEXT: return 2;
    case G_FTEXT:
    case G_FBOXTEXT: return 3;
    case G_IMAGE: return 4;
    case G_ICON:
    case G_CICON: return 5;
    default: return 0;
  }
}

int bytes_differ(const uint8_t *a, const uint8_t *b, long size) {
  if (size <= 0 || !a || !b) return a != b && size > 0;
  return std::memcmp(a, b, static_cast<size_t>(size)) != 0;
}

// 1 when the data of two objects of one group differ.
int data_differs(const OBJ_NODE *a, const OBJ_NODE *b) {
  int group = data_group(a->type);
  if (!group || group != data_group(b->type)) return 0;
  switch (group) {
    case 1: return a->spec.index != b->spec.index;
    case 2:
    case 3: {
      const TEDINFO *ta = a->spec.tedinfo, *tb = b->spec.tedinfo;
      if (!ta || !tb) return ta != tb;
      bool six = ta->te_font != tb->te_font || ta->te_fontid != tb->te_fontid || ta->te_just != tb->te_just ||
                 ta->te_color != tb->te_color || ta->te_fontsize != tb->te_fontsize ||
                 ta->te_thickness != tb->te_thickness;
      return six || (group == 2 ? ta->te_tmplen != tb->te_tmplen : ta->te_txtlen != tb->te_txtlen);
    }
    case 4: {
      const BITBLK *ba = a->spec.bitblk, *bb = b->spec.bitblk;
      if (!ba || !bb) return ba != bb;
      long size = bitblk_data_size(ba);
      return size != bitblk_data_size(bb) || bytes_differ(ba->bi_pdata, bb->bi_pdata, size) ||
             ba->bi_color != bb->bi_color;
    }
    default: {
      const ICONBLK *ia = icon_of(a), *ib = icon_of(b);
      if (!ia || !ib) return ia != ib;
      long size = (ia->ib_wicon + 15L) / 16 * 2 * ia->ib_hicon;
      long other = (ib->ib_wicon + 15L) / 16 * 2 * ib->ib_hicon;
      return size != other || bytes_differ(ia->ib_pmask, ib->ib_pmask, size) ||
             bytes_differ(ia->ib_pdata, ib->ib_pdata, size) || ia->ib_char != ib->ib_char;
    }
  }
}

// The place (sizes 0) or size of the picture inside an icon or image object into side of first
// and second (an image's width in pixels); false for other objects.
bool inner_geometry(const OBJ_NODE *node, int *first, int *second, int sizes, int side) {
  if (const ICONBLK *icon = is_icon(node->type) ? icon_of(node) : nullptr) {
    first[side] = sizes ? icon->ib_wicon : icon->ib_xicon;
    second[side] = sizes ? icon->ib_hicon : icon->ib_yicon;
    return true;
  }
  if (const BITBLK *image = node->type == G_IMAGE ? node->spec.bitblk : nullptr) {
    first[side] = sizes ? image->bi_wb * 8 : image->bi_x;
    second[side] = sizes ? image->bi_hl : image->bi_y;
    return true;
  }
  return false;
}

// Steps 1 to 9 for one pair of objects: 1 to go on, 0 to stop.
int compare_objects(const PAIR &pair, const OBJ_NODE *a, const OBJ_NODE *b) {
  const uint32_t word = pair.word;
  const OBJ_NODE *both[2] = {a, b};
  if ((word & CMP_OBJECT_NAME) && !name_equal(a->name, b->name, pair.doc[0])) {
    MESSAGE m;
    message_start(&m, CMP_OBJECT_NAMES_DIFFER);
    const char *ta = put_title(&m, pair.doc[0]->title), *na = put(&m, pair.entry[0]->name);
    const char *oa = put(&m, obj_name_or_unnamed(a));
    const char *tb = put_title(&m, pair.doc[1]->title), *nb = put(&m, pair.entry[1]->name);
    const char *ob = put(&m, obj_name_or_unnamed(b));
    if (!message_ask(&m, pair.entry[0], pair.entry[1], ta, na, static_cast<long>(a->index), oa, tb, nb,
                     static_cast<long>(b->index), ob))
      return 0;
  }
  if ((word & CMP_OBJECT_TYPE) && (a->ext_type != b->ext_type || a->type != b->type)) {
    int go = object_message(pair, CMP_OBJECT_TYPE_DIFFERS, both,
                            [&](MESSAGE *m, const char **title, const char **name, const char **lab) {
                              const char *type_a = put(m, obj_type_name(a->type) + 2);
                              const char *type_b = put(m, obj_type_name(b->type) + 2);
                              return message_ask(m, pair.entry[0], pair.entry[1], title[0], name[0], lab[0], type_a,
                                                 title[1], name[1], lab[1], type_b);
                            });
    if (!go) return 0;
  }
  if (word & CMP_OBJECT_STRUCTURE) {
    int sa[3], sb[3];
    structure(a, sa);
    structure(b, sb);
    if (sa[0] != sb[0] || sa[1] != sb[1] || sa[2] != sb[2]) {
      int go = object_message(pair, CMP_STRUCTURE_DIFFERS, both,
                              [&](MESSAGE *m, const char **title, const char **name, const char **lab) {
                                return message_ask(m, pair.entry[0], pair.entry[1], title[0], name[0], lab[0], sa[0],
                                                   sa[1], sa[2], title[1], name[1], lab[1], sb[0], sb[1], sb[2]);
                              });
      if (!go) return 0;
    }
  }
  // Menus compare where their objects stand only with the text switch: the layout places them.
  bool placed = pair.entry[0]->kind != ENTRY_MENU || (word & CMP_OBJECT_TEXT);
  for (int sizes : {0, 1}) {
    uint32_t bit = sizes ? CMP_OBJECT_SIZE : CMP_OBJECT_POSITION;
    int n = sizes ? CMP_OBJECT_SIZE_DIFFERS : CMP_POSITION_DIFFERS;
    if (!(word & bit) || !placed) continue;
    // The object's own place (the root's stands wherever the form is put) or size ...
    int first[2] = {sizes ? a->ob_width : a->ob_x, sizes ? b->ob_width : b->ob_x};
    int second[2] = {sizes ? a->ob_height : a->ob_y, sizes ? b->ob_height : b->ob_y};
    bool own = sizes || a->parent;
    if (own && (first[0] != first[1] || second[0] != second[1]) && !two_numbers(pair, n, both, first, second)) return 0;
    // ... and that of the picture inside an icon or image object.
    if (a->type == b->type && inner_geometry(a, first, second, sizes, 0) &&
        inner_geometry(b, first, second, sizes, 1) && (first[0] != first[1] || second[0] != second[1]) &&
        !two_numbers(pair, n, both, first, second))
      return 0;
  }
  for (int bits : {0, 1}) {
    uint32_t bit = bits == 0 ? CMP_OBJECT_FLAGS : CMP_OBJECT_STATE;
    uint16_t va = bits == 0 ? a->ob_flags : a->ob_state, vb = bits == 0 ? b->ob_flags : b->ob_state;
    if (!(word & bit) || va == vb) continue;
    char text_a[NAMETAB_TEXT_SIZE], text_b[NAMETAB_TEXT_SIZE];
    const char *fa = bits == 0 ? obj_flags_text(text_a, va, 1, 0) : obj_state_text(text_a, va, 1, 0);
    const char *fb = bits == 0 ? obj_flags_text(text_b, vb, 1, 0) : obj_state_text(text_b, vb, 1, 0);
    int n = bits == 0 ? CMP_OBJECT_FLAGS_DIFFER : CMP_OBJECT_STATES_DIFFER;
    int go = object_message(pair, n, both, [&](MESSAGE *m, const char **title, const char **name, const char **lab) {
      const char *ea = put(m, fa), *eb = put(m, fb);
      return message_ask(m, pair.entry[0], pair.entry[1], title[0], name[0], lab[0], ea, title[1], name[1], lab[1], eb);
    });
    if (!go) return 0;
  }
  if ((word & CMP_OBJECT_TEXT) && texts_differ(a, b) && !object_named(pair, CMP_OBJECT_TEXT_DIFFERS, both)) return 0;
  if ((word & CMP_OBJECT_DATA) && data_differs(a, b) && !object_named(pair, CMP_OBJECT_DATA_DIFFERS, both)) return 0;
  return 1;
}

// The classes of entries whose contents compare with each other.
enum { CLASS_NONE, CLASS_TEXT, CLASS_IMAGE, CLASS_TREE };
int entry_class(int kind) {
  if (kind <= ENTRY_DIALOG) return CLASS_TREE;
  if (kind == ENTRY_ALERT || kind == ENTRY_STRING) return CLASS_TEXT;
  if (kind == ENTRY_IMAGE || kind == ENTRY_MOUSE) return CLASS_IMAGE;
  return CLASS_NONE;
}

// Sends a message about two entries that names each side's title and entry.
int entry_named(RSC_DOC *a, RSC_ENTRY *ea, RSC_DOC *b, RSC_ENTRY *eb, int n) {
  MESSAGE m;
  message_start(&m, n);
  const char *ta = put_title(&m, a->title), *na = put(&m, ea->name), *tb = put_title(&m, b->title),
             *nb = put(&m, eb->name);
  return message_ask(&m, ea, eb, ta, na, tb, nb);
}

// Steps 3.1 to 3.6 for one pair of entries: 1 to go on, 0 to stop.
int compare_entries(RSC_DOC *a, RSC_ENTRY *ea, RSC_DOC *b, RSC_ENTRY *eb, uint32_t word) {
  if ((word & CMP_ENTRY_NAME) && !name_equal(ea->name, eb->name, a)) {
    MESSAGE m;
    message_start(&m, CMP_TREE_NAMES_DIFFER);
    const char *ta = put_title(&m, a->title), *na = put(&m, ea->name), *tb = put_title(&m, b->title),
               *nb = put(&m, eb->name);
    if (!message_ask(&m, ea, eb, ta, static_cast<long>(ea->index), na, tb, static_cast<long>(eb->index), nb)) return 0;
  }
  if ((word & CMP_ENTRY_KIND) && ea->kind != eb->kind) {
    MESSAGE m;
    message_start(&m, CMP_TREE_TYPES_DIFFER);
    const char *ta = put_title(&m, a->title), *na = put(&m, ea->name), *ka = put(&m, entry_kind_name(ea->kind));
    const char *tb = put_title(&m, b->title), *nb = put(&m, eb->name), *kb = put(&m, entry_kind_name(eb->kind));
    if (!message_ask(&m, ea, eb, ta, na, ka, tb, nb, kb)) return 0;
  }
  int cls = entry_class(ea->kind);
  if (cls != entry_class(eb->kind) || cls == CLASS_NONE) return 1;
  if (cls == CLASS_TEXT) {
    if ((word & CMP_ENTRY_TEXT) && differ(ea->data.text ? ea->data.text : "", eb->data.text ? eb->data.text : ""))
      return entry_named(a, ea, b, eb, CMP_TEXT_DIFFERS);
    return 1;
  }
  if (cls == CLASS_TREE) {
    if (!ea->data.tree || !eb->data.tree) return 1;
    long count_a = tree_renumber(ea->data.tree, 0), count_b = tree_renumber(eb->data.tree, 0);
    if ((word & CMP_OBJECT_COUNT) && count_a != count_b) {
      MESSAGE m;
      message_start(&m, CMP_OBJECT_COUNT_DIFFERS);
      const char *ta = put_title(&m, a->title), *na = put(&m, ea->name), *tb = put_title(&m, b->title),
                 *nb = put(&m, eb->name);
      if (!message_ask(&m, ea, eb, ta, na, count_a, tb, nb, count_b)) return 0;
    }
    return cmp_trees(a, ea, ea->data.tree, b, eb, eb->data.tree, word);
  }
  const BITBLK *ia = ea->data.image, *ib = eb->data.image;
  if (!ia || !ib) return 1;
  if ((word & CMP_IMAGE_SIZE) && (ia->bi_wb != ib->bi_wb || ia->bi_hl != ib->bi_hl)) {
    MESSAGE m;
    message_start(&m, CMP_SIZE_DIFFERS);
    const char *ta = put_title(&m, a->title), *na = put(&m, ea->name), *tb = put_title(&m, b->title),
               *nb = put(&m, eb->name);
    if (!message_ask(&m, ea, eb, ta, na, ia->bi_wb * 8, int{ia->bi_hl}, tb, nb, ib->bi_wb * 8, int{ib->bi_hl}))
      return 0;
  }
  if (word & CMP_IMAGE_DATA) {
    // Images of two sizes compare over the smaller one: a difference in size alone is the
    // size switch's.
    long size = bitblk_data_size(ia) < bitblk_data_size(ib) ? bitblk_data_size(ia) : bitblk_data_size(ib);
    if (bytes_differ(ia->bi_pdata, ib->bi_pdata, size) || ia->bi_color != ib->bi_color)
      return entry_named(a, ea, b, eb, CMP_DATA_DIFFERS);
  }
  return 1;
}

bool is_selected_resource(int object) {
  DESK_GROUP *group = desk_find_group(object);
  return group && group->kind == DESK_DOCUMENT && group->first == object;
}

// Whether the icon is still a resource icon of the desktop holding a loaded document.
bool holds_loaded_document(const DESK_GROUP *icon) {
  for (int n = 0; DESK_GROUP *each = resource_icon_at(n); ++n)
    if (each == icon) return resource_icon_doc(each) && resource_icon_doc(each)->loaded;
  return false;
}

void deselect(DESK_GROUP *icon) {
  if (icon && desk.tree && icon->first > 0) desk_deselect_icon(icon->first, 1, 0);
}

}  // namespace

int cmp_pick_documents(DESK_GROUP **first, DESK_GROUP **second) {
  DESK_GROUP *found[2] = {nullptr, nullptr};
  int count = 0;
  WINDOW_RECORD *desktop = win_find_desktop();
  if (desktop && win_sel_owner == desktop) {
    for (int object = 1; object <= DESK_MAX_OBJECT && object < desk.count; ++object) {
      if (!bset_test(&win_selection, object) || !is_selected_resource(object)) continue;
      if (count == 2) return 0;
      found[count++] = desk_find_group(object);
    }
  } else if (resource_icon_count() == 2) {
    found[0] = resource_icon_at(0);
    found[1] = resource_icon_at(1);
    count = 2;
  } else if (resource_icon_count() > 2) {
    for (WINDOW_RECORD *window = win_list; window; window = window->next) {
      int id = window->id;
      if (window->open_count <= 0 || !window->owner_icon || window->owner_icon->kind != DESK_DOCUMENT) continue;
      if (id != WINDOW_KIND_DOCUMENT && id != WINDOW_KIND_TREE && id != WINDOW_KIND_MENU) continue;
      if (count == 2) return 0;
      found[count++] = window->owner_icon;
    }
  }
  if (count != 2) return 0;
  if (first) *first = found[0];
  if (second) *second = found[1];
  return 1;
}

void cmp_dialog_init(DLG_STATE *state) {
  const CMP_RECORD *record = static_cast<const CMP_RECORD *>(state->user);
  for (const SWITCH &s : switches) {
    uint16_t &bits = state->tree[s.object].ob_state;
    bits =
        (record->word & s.bit) ? static_cast<uint16_t>(bits | OS_SELECTED) : static_cast<uint16_t>(bits & ~OS_SELECTED);
  }
}

void cmp_dialog_read(DLG_STATE *state) {
  CMP_RECORD *record = static_cast<CMP_RECORD *>(state->user);
  record->word = 0;
  for (const SWITCH &s : switches)
    if (state->tree[s.object].ob_state & OS_SELECTED) record->word |= s.bit;
}

int16_t cmp_dialog_filter(DLG_STATE *, int object) {
  int exit = object & 0x7FFF;
  return exit == CMP_OK || exit == CMP_CANCEL || object == DLG_EXIT_NONE ? 0 : -2;
}

int cmp_dialog_open(void) {
  OBJECT *tree = compare_module_tree(CMP_DIALOG);
  DESK_GROUP *first = nullptr, *second = nullptr;
  if (!tree || !cmp_pick_documents(&first, &second)) return 0;
  RSC_DOC *a = resource_icon_doc(first), *b = resource_icon_doc(second);
  if (!doc_ensure_loaded(a) || !doc_ensure_loaded(b)) return 0;
  CMP_RECORD *record = static_cast<CMP_RECORD *>(mem_calloc(sizeof(CMP_RECORD)));
  if (!record) return 0;
  if (desk.tree) {
    desk_select_icon(first->first, 1, 0);
    desk_select_icon(second->first, 1, 0);
  }
  record->first = first;
  record->second = second;
  record->word = static_cast<uint32_t>(settings.compare) & 0xFFFF;
  int16_t cancel = CMP_CANCEL;
  dlg_do(tree, cmp_dialog_filter, &cancel, 0, cmp_run, cmp_dialog_init, cmp_dialog_read, record);
  return 1;
}

void cmp_run(void *user, int exit_object) {
  CMP_RECORD *record = static_cast<CMP_RECORD *>(user);
  if (!record) return;
  if (exit_object != DLG_EXIT_NONE && (exit_object & 0x7FFF) == CMP_OK) {
    settings.compare = static_cast<int32_t>(record->word);
    // The dialog may have run in a window while an icon went away.
    if (holds_loaded_document(record->first) && holds_loaded_document(record->second))
      cmp_documents(resource_icon_doc(record->first), resource_icon_doc(record->second), record->word);
    else
      log_printf(LOG_INFO, "compare: a document went away while the dialog was open");
  }
  if (holds_loaded_document(record->first)) deselect(record->first);
  if (holds_loaded_document(record->second)) deselect(record->second);
  mem_free(record);
}

void cmp_documents(RSC_DOC *a, RSC_DOC *b, uint32_t word) {
  if (!a || !b) return;
  if ((word & CMP_ENTRY_COUNT) && a->entry_count != b->entry_count) {
    MESSAGE m;
    message_start(&m, CMP_TREE_COUNT_DIFFERS);
    const char *ta = put_title(&m, a->title), *tb = put_title(&m, b->title);
    if (!message_ask(&m, nullptr, nullptr, ta, static_cast<long>(a->entry_count), tb,
                     static_cast<long>(b->entry_count)))
      return;
  }
  for (RSC_ENTRY *ea = a->ring.next, *eb = b->ring.next; ea != &a->ring && eb != &b->ring; ea = ea->next, eb = eb->next)
    if (!compare_entries(a, ea, b, eb, word)) return;
}

int cmp_trees(RSC_DOC *doc_a, RSC_ENTRY *entry_a, OBJ_NODE *a, RSC_DOC *doc_b, RSC_ENTRY *entry_b, OBJ_NODE *b,
              uint32_t word) {
  if (!word || !a || !b) return 1;
  const PAIR pair = {{doc_a, doc_b}, {entry_a, entry_b}, word};
  // One ring being walked: where both walks started and where they are.
  struct RING {
    OBJ_NODE *start_a, *start_b, *a, *b;
    bool compared;
  };
  std::vector<RING> rings;
  rings.push_back({a, b, a, b, false});
  while (!rings.empty()) {
    RING ring = rings.back();
    if (!ring.compared) {
      if (!compare_objects(pair, ring.a, ring.b)) return 0;
      rings.back().compared = true;
      // The children of a pair come before the next pair.
      if (ring.a->child && ring.b->child) {
        rings.push_back({ring.a->child, ring.b->child, ring.a->child, ring.b->child, false});
        continue;
      }
    }
    RING &top = rings.back();
    top.a = top.a->next;
    top.b = top.b->next;
    top.compared = false;
    if (top.a == top.start_a || top.b == top.start_b) rings.pop_back();
  }
  return 1;
}

int cmp_ask(RSC_ENTRY *a, RSC_ENTRY *b, const char *text) {
  int answer = alert_printf_button(1, "%s", text);
  if (answer == 1) return 1;
  if (answer == 3) {
    if (a) cmp_show_entry(a->doc, a);
    if (b) cmp_show_entry(b->doc, b);
  }
  return 0;
}

int cmp_show_entry(RSC_DOC *doc, RSC_ENTRY *entry) {
  DESK_GROUP *icon = doc_icon(doc);
  if (!icon || !entry) return 0;
  WINDOW_RECORD *window = nullptr;
  for (WINDOW_RECORD *each = win_list; each && !window; each = each->next)
    if (each->open_count > 0 && each->owner_icon == icon && each->id != WIN_ID_DIALOG) window = each;
  if (!window) window = docwin_show(icon, 1);
  if (!window) return 0;
  docwin_open_entry(window, entry);
  return 1;
}
