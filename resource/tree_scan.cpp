// Small scans of object-node trees: numbering, lookup, the text an object shows and the step in
// preorder, the extended object kinds that link trees to each other, and the shape tests of
// menus, forms with an exit and mouse cursors.
#include <cstring>

#include "resource/doc.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"

namespace {

bool is_text_type(int t) { return t == G_TEXT || t == G_BOXTEXT || t == G_FTEXT || t == G_FBOXTEXT; }
bool is_edit_type(int t) { return t == G_FTEXT || t == G_FBOXTEXT; }

// A node that is not yet in a document is judged by the default dialect, so its extended kind can
// change once it gets an owner.
int node_dialect(const OBJ_NODE *node) {
  if (node->owner && node->owner->doc) return node->owner->doc->ext_dialect;
  return doc_defaults.ext_dialect;
}

bool is_tree_kind(int kind) { return kind == ENTRY_TREE || kind == ENTRY_FORM || kind == ENTRY_DIALOG; }

// The root of the first tree entry (kinds 0, 1, 3) whose root is of 'kind' with that name.
OBJ_NODE *find_linked_root(const OBJ_NODE *link, int kind, const char *name) {
  // obj_ext_kind may still give such a link a kind by the default dialect, but without a document
  // there is no ring to search.
  if (!name || !link->owner || !link->owner->doc) return nullptr;
  RSC_DOC *doc = link->owner->doc;
  // doc->ring is only the head of the ring, not an entry, so the loop starts after it and ends on
  // reaching it again. Of several roots with the same name the first in ring order wins.
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    OBJ_NODE *root = e->data.tree;
    if (!is_tree_kind(e->kind) || !root || obj_ext_kind(root) != kind) continue;
    const char *root_name = obj_ext_target_name(root);
    if (root_name && std::strcmp(root_name, name) == 0) return root;
  }
  return nullptr;
}

}  // namespace

// Root's siblings are numbered too, as one run with their descendants: three objects from first =
// 5 get 5, 6 and 7, and 8 is returned. *changed is set but never cleared, so the caller must start
// it at 0 and can collect over several trees, as doc_renumber_trees does.
int tree_renumber(OBJ_NODE *root, int first, int *changed) {
  int n = first;
  tree_walk(root, true, [&](OBJ_NODE *node, int) {
    if (changed && node->index != n) *changed = 1;
    node->index = static_cast<int16_t>(n++);
    return true;
  });
  return n;
}

int doc_renumber_trees(RSC_DOC *doc) {
  int changed = 0;
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
    if (e->kind <= ENTRY_DIALOG && e->data.tree) tree_renumber(e->data.tree, 0, &changed);
  return changed;
}

int obj_def_number(const OBJ_NODE *node) {
  const RSC_DOC *doc = node->owner ? node->owner->doc : nullptr;
  return doc && doc->renumbered ? node->file_row : node->index;
}

// Compares the stored numbers, so after objects are added or moved the tree must be renumbered
// first. If a number occurs twice, the first in preorder is returned.
OBJ_NODE *obj_find_by_index(OBJ_NODE *root, int index) {
  OBJ_NODE *found = nullptr;
  tree_walk(root, true, [&](OBJ_NODE *node, int) {
    if (node->index == index) found = node;
    return found == nullptr;
  });
  return found;
}

const char *obj_shown_text(const OBJ_NODE *node) {
  switch (node->type) {
    case G_TEXT:
    case G_BOXTEXT: return node->spec.tedinfo ? node->spec.tedinfo->te_ptext : nullptr;
    case G_FTEXT:
    case G_FBOXTEXT: return node->spec.tedinfo ? node->spec.tedinfo->te_ptmplt : nullptr;
    case G_BUTTON:
    case G_STRING:
    case G_TITLE:
    case G_SHORTCUT: return node->spec.free_string;
    case G_ICON: return node->spec.iconblk ? node->spec.iconblk->ib_ptext : nullptr;
    case G_CICON: return node->spec.ciconblk ? node->spec.ciconblk->monoblk.ib_ptext : nullptr;
    default: return nullptr;
  }
}

OBJ_NODE *obj_next_preorder(OBJ_NODE *node) {
  if (!node) return nullptr;
  if (node->child) return node->child;
  // A node whose next is its parent's first child is the last of its ring, so the search climbs.
  // With root R holding A and B, and A holding A1, the step from A1 climbs to A and gives B; from
  // B it climbs to R and ends. Siblings of the root are not visited.
  for (OBJ_NODE *n = node; n->parent; n = n->parent)
    if (n->next != n->parent->child) return n->next;
  return nullptr;
}

// Counts the ancestors of the node: 0 for a root or null, 1 for a child of the root.
int obj_list_count(const OBJ_NODE *node) {
  int depth = 0;
  for (const OBJ_NODE *p = node ? node->parent : nullptr; p; p = p->parent) ++depth;
  return depth;
}

int obj_text_buflen(const OBJ_NODE *node) {
  if (is_text_type(node->type)) return node->spec.tedinfo ? node->spec.tedinfo->te_txtlen : 0;
  // One character per 6 pixels of text width.
  if (node->type == G_ICON && node->spec.iconblk) return node->spec.iconblk->ib_wtext / 6 + 1;
  if (node->type == G_CICON && node->spec.ciconblk) return node->spec.ciconblk->monoblk.ib_wtext / 6 + 1;
  return 0;
}

// The kind is worked out anew on each call from dialect, type, ext_type and flags, so a change to
// any of them takes effect at once. The popup flag is tested first and wins over ext_type,
// whatever the object type. Dialect 9 knows only the two kinds of the second block; dialects other
// than 1 and 9 have none.
int obj_ext_kind(const OBJ_NODE *node) {
  int dialect = node_dialect(node);
  int t = node->type;
  int e = node->ext_type;
  if (dialect == 1) {
    if (node->ob_flags & OF_POPUP) return EXT_KIND_POPUP;
    if (e == 99 && t == G_BUTTON) return EXT_KIND_TREE_ROOT;
    if (e == 29 && is_edit_type(t)) return EXT_KIND_FTEXT_SELF;
    if (e == 30 && is_edit_type(t)) return EXT_KIND_FTEXT_LINK;
    if (e == 28 && is_edit_type(t)) return EXT_KIND_FTEXT_28;
  }
  if (dialect == 1 || dialect == 9) {
    if (e == 17 && is_text_type(t)) return EXT_KIND_SUBMENU_LINK;
    if (e == 99 && t == G_BOXTEXT) return EXT_KIND_POPUP_BOX;
  }
  return EXT_KIND_NONE;
}

// The result points into the node's own spec and is not a copy. Popups and FTEXT_SELF give null
// because they need no name: their target is the node itself.
const char *obj_ext_target_name(const OBJ_NODE *node) {
  switch (obj_ext_kind(node)) {
    case EXT_KIND_SUBMENU_LINK: return node->spec.tedinfo ? node->spec.tedinfo->te_pvalid : nullptr;
    case EXT_KIND_POPUP_BOX:
    case EXT_KIND_FTEXT_LINK:
    case EXT_KIND_FTEXT_28: return node->spec.tedinfo ? node->spec.tedinfo->te_ptext : nullptr;
    case EXT_KIND_TREE_ROOT: return node->spec.free_string;
    default: return nullptr;
  }
}

OBJ_NODE *obj_ext_target(OBJ_NODE *node) {
  switch (obj_ext_kind(node)) {
    case EXT_KIND_POPUP:
    case EXT_KIND_FTEXT_SELF: return node;
    // The two ends keep the name in different fields: a link whose te_pvalid is "SIZES" finds the
    // G_BOXTEXT root whose te_ptext is "SIZES".
    case EXT_KIND_SUBMENU_LINK: return find_linked_root(node, EXT_KIND_POPUP_BOX, obj_ext_target_name(node));
    case EXT_KIND_FTEXT_LINK:
    case EXT_KIND_FTEXT_28:
      // Children of its own make the node its own target; the name is looked up only for a
      // childless one.
      if (node->child) return node;
      return find_linked_root(node, EXT_KIND_TREE_ROOT, obj_ext_target_name(node));
    default: return nullptr;
  }
}

OBJ_NODE *popup_checked_item(OBJ_NODE *link, OBJ_NODE *root) {
  (void)root;  // the linked tree is found from the link itself
  int kind = obj_ext_kind(link);
  // FTEXT_SELF and FTEXT_28 have targets in obj_ext_target but give no checked item here.
  if (kind != EXT_KIND_POPUP && kind != EXT_KIND_SUBMENU_LINK && kind != EXT_KIND_FTEXT_LINK) return nullptr;
  return tree_checked_entry(obj_ext_target(link));
}

OBJ_NODE *tree_checked_entry(OBJ_NODE *target) {
  if (!target || !target->child) return nullptr;
  OBJ_NODE *items = target->child;
  // A single child with children is taken as a box around the entries, so the search moves one
  // level down. A single child without children is itself the only entry.
  if (items->next == items && items->child) items = items->child;
  OBJ_NODE *item = items;
  do {
    if (item->ob_state & OS_CHECKED) return item;
    item = item->next;
  } while (item != items);
  return items;
}

int tree_has_hidden(const OBJ_NODE *root) {
  bool hidden = false;
  tree_walk(const_cast<OBJ_NODE *>(root), false, [&](OBJ_NODE *n, int) {
    if (n->ob_flags & OF_HIDETREE) hidden = true;
    return !hidden;
  });
  return hidden;
}

void tree_unhide_all(OBJ_NODE *root) {
  tree_walk(root, false, [](OBJ_NODE *n, int) {
    n->ob_flags &= static_cast<uint16_t>(~OF_HIDETREE);
    return true;
  });
}

// A form counts as having an exit without a look at its objects. In other kinds a hidden object is
// left out with its whole subtree, while a disabled one is only passed over itself and its
// children are still tested.
int tree_has_exit(int kind, const OBJ_NODE *root) {
  if (kind == ENTRY_FORM) return 1;
  bool found = false;
  tree_walk_pruned(
      const_cast<OBJ_NODE *>(root), false,
      [&](OBJ_NODE *n, int) {
        if (n->ob_flags & OF_HIDETREE) return true;
        if (n->ob_state & OS_DISABLED) return true;
        // TOUCHEXIT is enough alone. EXIT needs SELECTABLE, to be clicked, or DEFAULT, to be
        // reached by the Return key.
        if ((n->ob_flags & OF_TOUCHEXIT) || ((n->ob_flags & OF_EXIT) && (n->ob_flags & (OF_SELECTABLE | OF_DEFAULT))))
          found = true;
        return !found;
      },
      [](OBJ_NODE *n) { return !(n->ob_flags & OF_HIDETREE); });
  return found;
}

// Expects the GEM menu layout: an invisible root with exactly two children, the bar and the screen
// box. The bar's first child holds the titles, the screen box the drop-down boxes.
int tree_is_menu(const OBJ_NODE *root) {
  if (!root || root->type != G_IBOX) return 0;
  const OBJ_NODE *bar = root->child;
  if (!bar || bar->type != G_BOX) return 0;
  const OBJ_NODE *screen = bar->next;
  // A ring of one has screen == bar; in a ring of more than two, screen->next is not bar.
  if (screen == bar || screen->next != bar || screen->type != G_IBOX) return 0;
  const OBJ_NODE *active = bar->child;
  if (!active || active->type != G_IBOX) return 0;
  long titles = 0, boxes = 0;
  if (const OBJ_NODE *t = active->child) {
    do {
      if (t->type != G_TITLE || t->child) return 0;
      ++titles;
      t = t->next;
    } while (t != active->child);
  }
  if (const OBJ_NODE *d = screen->child) {
    do {
      if (d->type != G_BOX || !d->child) return 0;
      ++boxes;
      d = d->next;
    } while (d != screen->child);
  }
  // Each title needs its own box: 5 titles with 4 boxes fail, while none of either passes.
  return titles == boxes;
}

int entry_is_mouse_cursor(const RSC_ENTRY *entry) {
  if (!entry || (entry->kind != ENTRY_IMAGE && entry->kind != ENTRY_MOUSE)) return 0;
  const BITBLK *bb = entry->data.image;
  // 2 bytes by 37 rows make 74 bytes, the 37 words of an MFORM: 5 header words, then 16 of mask
  // and 16 of data.
  if (!bb || !bb->bi_pdata || bb->bi_wb != 2 || bb->bi_hl != 37) return 0;
  if (bb->bi_color < 0 || bb->bi_color > 15) return 0;
  // The data is an MFORM of 37 words, kept as bytes in screen order (high byte first).
  const uint8_t *d = bb->bi_pdata;
  // The cast to a signed word turns bytes FF FF into -1, which the lower bounds below then refuse.
  auto word = [d](int i) { return static_cast<int16_t>((d[2 * i] << 8) | d[2 * i + 1]); };
  int16_t xhot = word(0), yhot = word(1), planes = word(2), fg = word(3), bg = word(4);
  return xhot >= 0 && xhot <= 15 && yhot >= 0 && yhot <= 15 && planes == 1 && fg >= 0 && fg <= 15 && bg >= 0 &&
         bg <= 15;
}
