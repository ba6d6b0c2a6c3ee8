// Link and uses checks of module sources: what the fix-up of the program and the code that
// fetches objects by number will rely on is made sure of when the program is built.
#include "tools/rscmod/rscmod_check.h"

#include <cstdio>
#include <cstring>

#include "resource/doc.h"
#include "resource/tree.h"
#include "support/gem_types.h"
#include "support/mem.h"
#include "tools/rscmod/rscmod_text.h"

namespace {

// The run-time form of links: a popup is a G_FBOXTEXT of extended type 0x11 whose te_pvalid
// names a tree with a G_BOXTEXT root of extended type 0x63; a list is a G_FTEXT or G_FBOXTEXT
// of extended type 0x1C or 0x1E without children whose te_ptext names a tree with a G_BUTTON
// root of extended type 0x63.
const uint8_t EXT_POPUP = 0x11, EXT_LIST_A = 0x1C, EXT_LIST_B = 0x1E, EXT_LINKED_ROOT = 0x63;

bool is_popup(const OBJ_NODE *n) { return n->type == G_FBOXTEXT && n->ext_type == EXT_POPUP; }
bool is_list(const OBJ_NODE *n) {
  return (n->type == G_FTEXT || n->type == G_FBOXTEXT) && (n->ext_type == EXT_LIST_A || n->ext_type == EXT_LIST_B);
}

// The name a root offers to links of the kind (popup or list), or null.
const char *root_name(const OBJ_NODE *root, bool popup) {
  // A root without the linked extended type offers no name, whatever its own type is.
  if (!root || root->ext_type != EXT_LINKED_ROOT) return nullptr;
  if (popup && root->type == G_BOXTEXT && root->spec.tedinfo) return root->spec.tedinfo->te_ptext;
  if (!popup && root->type == G_BUTTON) return root->spec.free_string;
  return nullptr;
}

// The result points into source.trees, so it holds only while that vector is not changed;
// check_use also derives the tree's number from it.
const MOD_TREE *tree_named(const MOD_SOURCE &source, const std::string &name) {
  for (const MOD_TREE &tree : source.trees)
    if (tree.name == name) return &tree;
  return nullptr;
}

// Once the tree has an entry, the entry's data is what counts, and tree.root only serves before
// that.
OBJ_NODE *root_of(const MOD_TREE &tree) { return tree.entry ? tree.entry->data.tree : tree.root; }

bool link_one(MOD_SOURCE *source, MOD_OBJECT &object, MOD_REPORT *report) {
  OBJ_NODE *node = object.node;
  bool popup = is_popup(node);
  // Reports at the object's line and gives false, so that each failing check can return it
  // directly.
  auto problem = [&](const std::string &text) {
    report->add(source->path, object.line, text);
    return false;
  };
  if (!popup && !is_list(node))
    return problem(
        "link stands on an object that is neither a popup (a G_FBOXTEXT of "
        "extended type 0x11) nor a list (a G_FTEXT or G_FBOXTEXT of extended type "
        "0x1C or 0x1E)");
  const MOD_TREE *target = tree_named(*source, object.link);
  if (!target) return problem("link to " + object.link + ": the module has no tree of that name");
  const char *name = root_name(root_of(*target), popup);
  if (!name || !*name)
    return problem("link to " + object.link + ": the root of a " +
                   (popup ? "popup's tree is a G_BOXTEXT" : "list's tree is a G_BUTTON") +
                   " of extended type 0x63 whose text is the name the link looks for");
  // The fix-up takes the first tree whose root has the name.
  for (const MOD_TREE &other : source->trees) {
    // Only trees before the target can hide it; a later one with the same root text does no harm.
    if (&other == target) break;
    const char *same = root_name(root_of(other), popup);
    if (same && std::strcmp(same, name) == 0)
      return problem("link to " + object.link + ": the tree " + other.name + " (line " + std::to_string(other.line) +
                     ") comes first with the same root text");
  }
  TEDINFO *te = node->spec.tedinfo;
  if (!te) return false;
  // A popup keeps the name in te_pvalid, which leaves its te_ptext alone, while a list gives up
  // te_ptext for it.
  char **field = popup ? &te->te_pvalid : &te->te_ptext;
  // The field is about to be replaced, so any text already in it would be lost.
  if (**field) return problem(std::string("a linked ") + (popup ? "popup takes no valid text" : "list takes no text"));
  if (!popup && node->child) return problem("a linked list has no children");
  size_t n = std::strlen(name);
  char *copy = static_cast<char *>(mem_alloc(static_cast<int32_t>(n + 1)));
  // The copy is made before the old string is freed, so a failure here leaves the node as it was.
  if (!copy) return problem("out of memory");
  std::memcpy(copy, name, n + 1);
  // The node gets its own copy, since the name belongs to the target tree's root.
  mem_free(*field);
  *field = copy;
  if (!popup) {
    // The length is raised to hold the name and its closing zero, but never lowered. For a name of
    // four characters a length of 3 becomes 5, while 20 stays.
    if (object.text_length < static_cast<int>(n) + 1) object.text_length = static_cast<int>(n) + 1;
    te->te_txtlen = static_cast<int16_t>(object.text_length);
  }
  return true;
}

// One line of a uses list.
struct Use {
  std::string what, tree, name, type;
  // For ext, -1 means that the line gave none and the check is left out; parse_use demands a
  // number on every line.
  long number = -1, ext = -1;
};

bool parse_use(const std::vector<MOD_TOKEN> &t, Use *use, std::string *error) {
  // Gives an empty string past the end or for a quoted token, so the fields below can be read
  // without checking the count first.
  auto word = [&](size_t i) { return i < t.size() && !t[i].quoted ? t[i].text : std::string(); };
  use->what = word(0);
  size_t at = 1;
  // Only object lines carry a tree name, which shifts the name and the number one token on.
  if (use->what == "object") use->tree = word(at++);
  use->name = word(at++);
  bool known = use->what == "tree" || use->what == "object" || use->what == "string" || use->what == "alert" ||
               use->what == "image";
  if (!known || use->name.empty() || (use->what == "object" && use->tree.empty()) ||
      !mod_number(word(at++), 0, 32767, &use->number)) {
    *error =
        "a uses line reads: tree NAME N | object TREE NAME N [TYPE] [ext N] | string, alert "
        "or image NAME N";
    return false;
  }
  if (use->what != "object") {
    if (at == t.size()) return true;
    *error = "too much in the line";
    return false;
  }
  // The type is optional, so a word other than ext in this place is taken as one and looked up
  // further down.
  if (at < t.size() && word(at) != "ext") use->type = word(at++);
  if (at < t.size()) {
    // The number must be the last token. In "object MAIN OK 3 G_BUTTON ext 99" the word ext is
    // token 5, and 5 + 2 matches the seven tokens.
    if (word(at) != "ext" || !mod_number(word(at + 1), 0, 255, &use->ext) || at + 2 != t.size()) {
      *error = "after the type of an object only 'ext N' may follow";
      return false;
    }
  }
  if (!use->type.empty()) {
    bool found = false;
    for (int i = 0; i < mod_type_count; i++) found = found || use->type == mod_types[i].name;
    if (!found) {
      *error = "unknown object type '" + use->type + "'";
      return false;
    }
  }
  return true;
}

// The problem of one use, or "" when the source has it as the code expects.
std::string check_use(const MOD_SOURCE &source, const Use &use) {
  const std::string number = std::to_string(use.number);
  if (use.what == "tree" || use.what == "object") {
    const MOD_TREE *tree = tree_named(source, use.what == "tree" ? use.name : use.tree);
    std::string tree_name = use.what == "tree" ? use.name : use.tree;
    if (!tree) return "the source has no tree " + tree_name;
    // The tree's number is its position in the source's vector, counted from 0.
    long index = tree - source.trees.data();
    if (use.what == "tree")
      return index == use.number ? ""
                                 : "the tree " + use.name + " is tree " + std::to_string(index) +
                                       " in the source, the code expects tree " + number;
    for (size_t i = 0; i < tree->objects.size(); i++) {
      const OBJ_NODE *node = tree->objects[i].node;
      // Names are searched first and numbers compared afterwards, so a moved object is reported
      // with its present number and not as missing.
      if (use.name != node->name) continue;
      if (static_cast<long>(i) != use.number)
        return use.name + " is object " + std::to_string(i) + " of " + tree_name +
               " in the source, the code expects object " + number;
      // A null name stands for a type the table lacks; it is compared as empty and shown as "?".
      const char *type = mod_type_name(node->type);
      if (!use.type.empty() && use.type != (type ? type : ""))
        return use.name + " is a " + (type ? type : "?") + " in the source, the code expects a " + use.type;
      if (use.ext >= 0 && use.ext != node->ext_type) {
        char text[160];
        std::snprintf(text, sizeof text, " has the extended type 0x%02X in the source, the code expects 0x%02lX",
                      node->ext_type, use.ext);
        return use.name + text;
      }
      return "";
    }
    return "the source has no object " + use.name + " in the tree " + tree_name;
  }
  // Strings and alerts share one list and one numbering, so an alert's number counts the free
  // strings before it as well.
  const std::vector<MOD_ITEM> &items = use.what == "image" ? source.images : source.strings;
  for (size_t i = 0; i < items.size(); i++) {
    if (items[i].name != use.name) continue;
    if (static_cast<long>(i) != use.number)
      return use.name + " is " + (use.what == "image" ? "image " : "string ") + std::to_string(i) +
             " in the source, the code expects " + number;
    // Only an alert line tests the kind; a string line accepts an alert of that name and number.
    if (use.what == "alert" && items[i].entry->kind != ENTRY_ALERT)
      return use.name + " is a free string in the source, the code expects an alert";
    return "";
  }
  return "the source has no " + (use.what == "alert" ? std::string("alert") : use.what) + " " + use.name;
}

}  // namespace

// Goes on after a failed link, so that one run reports the bad links of all trees.
bool mod_link_trees(MOD_SOURCE *source, MOD_REPORT *report) {
  bool ok = true;
  for (MOD_TREE &tree : source->trees)
    for (MOD_OBJECT &object : tree.objects)
      if (!object.link.empty() && !link_one(source, object, report)) ok = false;
  return ok;
}

bool mod_check_uses(const MOD_SOURCE &source, const std::string &path, MOD_REPORT *report) {
  FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) {
    // Added without a line number, as no line has been read.
    report->lines.push_back(path + ": cannot be read");
    return false;
  }
  bool ok = true;
  int number = 0;
  char buf[1024];
  while (std::fgets(buf, sizeof buf, file)) {
    // Blank and comment lines are counted as well, so that reports point at the right place in the
    // list.
    number++;
    std::string line = mod_strip_comment(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::vector<MOD_TOKEN> tokens;
    std::string error;
    if (!mod_tokenize(line, &tokens, &error)) {
      report->add(path, number, error);
      // A bad line fails the check but does not end it; the lines after it are still examined.
      ok = false;
      continue;
    }
    if (tokens.empty()) continue;
    // Made anew for each line, so that no type or ext of an earlier line is carried over.
    Use use;
    if (!parse_use(tokens, &use, &error)) {
      report->add(path, number, error);
      ok = false;
      continue;
    }
    std::string problem = check_use(source, use);
    if (!problem.empty()) {
      // The place is that in the uses list; the source's path is added because the mistake may be
      // on either side.
      report->add(path, number, problem + " (" + source.path + ")");
      ok = false;
    }
  }
  std::fclose(file);
  return ok;
}
