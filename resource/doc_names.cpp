// Name rules and name checks: the allowed characters of names, their case, and whether a name
// is already used by an entry or an object of the document.
#include <cstring>

#include "resource/doc.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/str.h"

namespace {

// Entry and object names are compared over at most this many characters.
const size_t NAME_COMPARE_LENGTH = 32;

// One bit per character code in 32-bit words: 'A' is 65, so it is bit 1 of word 2.
void set_bit(uint32_t *set, int c, bool on) {
  uint32_t bit = 1u << (c % 32);
  if (on)
    set[c / 32] |= bit;
  else
    set[c / 32] &= ~bit;
}

int apply_rule(const NAME_RULE &rule, int c) {
  // Upper case wins when both flags are set.
  if (rule.upper) return char_upper(c);
  if (rule.lower) return char_lower(c);
  return c;
}

bool is_tree_entry(const RSC_ENTRY *e) { return e->kind <= ENTRY_DIALOG; }

}  // namespace

// Rebuilds the set from the rule's flags and texts, so it has to run again after any of them
// changes.
void name_rule_charset(NAME_RULE *rule) {
  std::memset(rule->allowed, 0, sizeof rule->allowed);
  if (rule->alpha || rule->alnum) {
    for (int c = 'A'; c <= 'Z'; ++c) set_bit(rule->allowed, c, true);
    for (int c = 'a'; c <= 'z'; ++c) set_bit(rule->allowed, c, true);
  }
  if (rule->alnum)
    for (int c = '0'; c <= '9'; ++c) set_bit(rule->allowed, c, true);
  // Stops at a NUL or at the end of the array, so a completely filled array needs no terminator.
  for (size_t i = 0; i < sizeof rule->add && rule->add[i]; ++i)
    set_bit(rule->allowed, static_cast<unsigned char>(rule->add[i]), true);
  // Removal comes last, so it wins over the added characters.
  for (size_t i = 0; i < sizeof rule->remove && rule->remove[i]; ++i)
    set_bit(rule->allowed, static_cast<unsigned char>(rule->remove[i]), false);
}

void name_apply_case(const RSC_DOC *doc, char *name) {
  if (!name || !name[0]) return;
  // The first character has its own rule. The cast keeps codes above 127 from becoming negative.
  name[0] = static_cast<char>(apply_rule(doc->rule_first, static_cast<unsigned char>(name[0])));
  for (char *p = name + 1; *p; ++p) *p = static_cast<char>(apply_rule(doc->rule_other, static_cast<unsigned char>(*p)));
}

int tree_apply_case(const RSC_DOC *doc, OBJ_NODE *root) {
  tree_walk(root, true, [&](OBJ_NODE *n, int) {
    if (n->name[0]) name_apply_case(doc, n->name);
    return true;
  });
  return 1;
}

int doc_apply_name_rules(RSC_DOC *doc) {
  for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next) {
    name_apply_case(doc, e->name);
    // Kinds below ENTRY_FORM have only the entry name converted; their objects keep their case.
    if (e->kind >= ENTRY_FORM && e->kind <= ENTRY_DIALOG && e->data.tree) tree_apply_case(doc, e->data.tree);
  }
  return 1;
}

// Only the first name_length characters count: with a length of 8, OPTIONS_A equals OPTIONS_B.
// Without a document the defaults apply.
int name_equal(const char *a, const char *b, const RSC_DOC *doc) {
  int length = doc ? doc->name_length : doc_defaults.name_length;
  int with_case = doc ? doc->case_sensitive : doc_defaults.case_sensitive;
  // A negative length would turn into a huge size_t.
  if (length < 0) length = 0;
  size_t n = static_cast<size_t>(length);
  return (with_case ? str_ncmp(a, b, n) : str_nicmp(a, b, n)) == 0;
}

int tree_name_in_use(const OBJ_NODE *root, const char *name, const char *skip, NAME_COMPARE_FN compare, int n) {
  bool used = false;
  tree_walk(const_cast<OBJ_NODE *>(root), true, [&](OBJ_NODE *node, int) {
    // The skip test compares addresses, not texts, so a node can leave out its own name buffer and
    // still clash with an equal name elsewhere. Returning false ends the walk at the first hit.
    if (node->name[0] && node->name != skip && compare(node->name, name, static_cast<size_t>(n)) == 0) used = true;
    return !used;
  });
  return used;
}

// Entry names are checked in either mode, and an empty name is never in use. The own entry matters
// only for SDL output, where no other tree is searched and a null own leaves just the entry names.
int doc_name_in_use(const RSC_DOC *doc, const RSC_ENTRY *own, const char *name, const char *skip) {
  if (!name || !name[0]) return 0;
  NAME_COMPARE_FN compare = doc->case_sensitive ? str_ncmp : str_nicmp;
  const RSC_ENTRY *ring = &doc->ring;
  for (const RSC_ENTRY *e = ring->next; e != ring; e = e->next)
    if (e->name != skip && compare(e->name, name, NAME_COMPARE_LENGTH) == 0) return 1;
  // SDL-GUI output makes object names local to their tree.
  if (doc->out_flags2 & OUT2_SDL) {
    if (own && is_tree_entry(own) && own->data.tree)
      return tree_name_in_use(own->data.tree, name, skip, compare, NAME_COMPARE_LENGTH);
    return 0;
  }
  for (const RSC_ENTRY *e = ring->next; e != ring; e = e->next)
    if (is_tree_entry(e) && e->data.tree && tree_name_in_use(e->data.tree, name, skip, compare, NAME_COMPARE_LENGTH))
      return 1;
  return 0;
}

// Each node passes its own name as skip, so it cannot clash with itself. While insert_tree runs,
// the new tree is not yet attached to the document, so equal names within it are not found.
int tree_clear_dup_names(const RSC_DOC *doc, const RSC_ENTRY *own, OBJ_NODE *root) {
  bool cleared = false;
  tree_walk(root, true, [&](OBJ_NODE *n, int) {
    if (n->name[0] && doc_name_in_use(doc, own, n->name, n->name)) {
      // Cleared during the walk, so later nodes are compared with the names still left: of two
      // equal names in an attached tree, the last one visited survives.
      n->name[0] = '\0';
      cleared = true;
    }
    return true;
  });
  return cleared;
}

// Never returns null, so the result can go straight into a message.
const char *obj_name_or_unnamed(const OBJ_NODE *node) { return node && node->name[0] ? node->name : "<unnamed>"; }

const char *obj_name_by_index(const OBJ_NODE *root, int index) {
  return obj_name_or_unnamed(obj_find_by_index(const_cast<OBJ_NODE *>(root), index));
}
