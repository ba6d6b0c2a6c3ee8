// Module sources into resource documents: statements at the left margin (module, tree, string,
// alert, image), the objects of a tree indented two blanks per level, bitmap rows between '|'.
// Every problem is reported with its line, and reading goes on so that one run shows them all.
#include "tools/rscmod/rscmod_source.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "resource/doc.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/alert_form.h"
#include "support/gem_types.h"
#include "support/mem.h"
#include "support/str.h"
#include "tools/rscmod/rscmod_attrs.h"
#include "tools/rscmod/rscmod_text.h"

// clang-format off
const MOD_TYPE_ROW mod_types[] = {
    {"G_BOX", G_BOX},         {"G_TEXT", G_TEXT},         {"G_BOXTEXT", G_BOXTEXT},
    {"G_IMAGE", G_IMAGE},     {"G_USERDEF", G_USERDEF},   {"G_IBOX", G_IBOX},
    {"G_BUTTON", G_BUTTON},   {"G_BOXCHAR", G_BOXCHAR},   {"G_STRING", G_STRING},
    {"G_FTEXT", G_FTEXT},     {"G_FBOXTEXT", G_FBOXTEXT}, {"G_ICON", G_ICON},
    {"G_TITLE", G_TITLE},     {"G_CICON", G_CICON},
};
// clang-format on
const int mod_type_count = static_cast<int>(sizeof mod_types / sizeof mod_types[0]);

// Returns the table's own string, which the caller must not free, or null for a type that is not
// in the table.
const char *mod_type_name(int type) {
  for (const MOD_TYPE_ROW &row : mod_types)
    if (row.type == type) return row.name;
  return nullptr;
}

// Adding a line does not by itself fail the run: the caller must also return false or, in the
// reader, go through Reader::problem.
void MOD_REPORT::add(const std::string &file, int line, const std::string &text) {
  lines.push_back(file + ":" + std::to_string(line) + ": " + text);
}

namespace {

// Names are C identifiers that fit the document's name fields.
const size_t NAME_LONGEST = 35;
// The trees are held by address while they are read, so their vector is reserved once.
const size_t MOST_TREES = 1024;

// The characters between the bars, with their own line number, so that a fault in a bitmap is
// reported at the row and not at the object.
struct Row {
  std::string pixels;
  int line;
};

// The object or free image that is still open: bitmap rows may follow its line.
struct Pending {
  bool open = false;
  int type = 0;  // the object type; G_IMAGE for a free image
  bool free_image = false;
  // Kept as a copy, since the object's spec is made only after its rows have been read, when the
  // tokens of its line are gone.
  MOD_ATTRS attrs;
  std::vector<Row> rows;
  int line = 0;
  // Already part of the tree, which owns it; null for a free image.
  OBJ_NODE *node = nullptr;
  std::string name;  // of a free image
};

// The state carried from line to line. At most one tree and one object or image are open at a
// time, and a new one may be opened only after finish_tree or finish_pending has closed the old.
struct Reader {
  MOD_SOURCE *src = nullptr;
  MOD_REPORT *report = nullptr;
  // Never reset: one problem anywhere makes mod_source_read return false, though reading goes on.
  bool failed = false;
  bool module_seen = false;
  // Points into src->trees, so that vector must not reallocate while a tree is open.
  MOD_TREE *tree = nullptr;         // the open tree
  // parents[d] is the object last read at depth d. The vector is one longer than the depth of the
  // newest object.
  std::vector<OBJ_NODE *> parents;  // the open object of every level of the tree
  Pending pending;
  std::map<std::string, int> names;  // every name of the module and its line

  void problem(int line, const std::string &text) {
    report->add(src->path, line, text);
    failed = true;
  }

  // Trees, objects, strings and images share one set of names, because each name becomes a
  // constant in the same header. A refused name is not entered, so a duplicate is reported with
  // the line of the first use.
  bool take_name(const std::string &name, int line) {
    if (!mod_identifier(name, NAME_LONGEST)) {
      problem(line, "'" + name + "' is no name (a C identifier of at most 35 characters)");
      return false;
    }
    auto found = names.find(name);
    if (found != names.end()) {
      problem(line, name + " is already a name of this module (line " + std::to_string(found->second) + ")");
      return false;
    }
    names[name] = line;
    return true;
  }
};

// The copy belongs to the caller until a record or the document takes it over; null when memory
// runs out.
char *dup_text(const std::string &text) {
  char *copy = static_cast<char *>(mem_alloc(static_cast<int32_t>(text.size() + 1)));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// The most '_' of any language variant of a template: the field's characters.
long template_places(const MOD_TEXT &tmplt) {
  // The variants may leave different room, and the buffer must serve the widest: with "Name: ____"
  // and "N: ______" the result is 6.
  long most = 0;
  for (const std::string &variant : tmplt.variants) {
    long n = 0;
    for (char c : variant) n += c == '_';
    if (n > most) most = n;
  }
  return most;
}

// The bytes a text buffer needs: the text with its end, or more as asked; 0 when `length` is
// shorter than the text.
long buffer_length(const std::string &text, long places, long length) {
  // For the text "AB" and 8 places the need is 9. Length 0 (not given) returns 9, 20 returns 20,
  // and 5 is raised to 9 because it holds the text but not the field. Length 2 cannot hold the
  // text with its end and returns 0.
  long need = static_cast<long>(text.size()) + 1;
  if (places + 1 > need) need = places + 1;
  if (length == 0) return need;
  return length < static_cast<long>(text.size()) + 1 ? 0 : (length > need ? length : need);
}

// Bitmap rows into bytes of one plane (the first byte holds the leftmost eight pixels, most
// significant bit first), a row `row_bytes` wide. `on` chooses the pixels that are set.
bool rows_to_plane(const std::vector<Row> &rows, long row_bytes, const char *on, uint8_t **out) {
  // rows_ok must have passed the rows before: it keeps them within row_bytes and refuses zero
  // bytes, which strchr below would count as a match. The caller owns the plane.
  long size = row_bytes * static_cast<long>(rows.size());
  *out = static_cast<uint8_t *>(mem_calloc(static_cast<int32_t>(size > 0 ? size : 1)));
  if (!*out) return false;
  // The plane starts as zeros, so only set pixels are written. Pixel x goes to byte x / 8, bit
  // 0x80 >> (x % 8): "#..#....##" with two bytes a row gives 0x90 0xC0.
  for (size_t y = 0; y < rows.size(); y++)
    for (size_t x = 0; x < rows[y].pixels.size(); x++)
      if (std::strchr(on, rows[y].pixels[x])) (*out)[y * row_bytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  return true;
}

// Checks the rows of an image or icon: present, of one width, of the allowed characters.
bool rows_ok(Reader &r, const Pending &p, const char *allowed) {
  // No rows at all is reported at the line of the object or image, as there is no row to point at.
  if (p.rows.empty()) {
    r.problem(p.line, "the bitmap rows are missing (lines of the form |..##..|)");
    return false;
  }
  // The first row sets the width that the others must have.
  size_t width = p.rows[0].pixels.size();
  for (const Row &row : p.rows) {
    if (row.pixels.size() != width || width == 0) {
      r.problem(row.line, "bitmap rows differ in width or are empty");
      return false;
    }
    if (row.pixels.find_first_not_of(allowed) != std::string::npos) {
      r.problem(row.line, std::string("a bitmap row holds other characters than '") + allowed + "'");
      return false;
    }
  }
  // The limit also keeps the sizes within the int16_t fields: 4096 pixels are 512 bytes a row.
  if (width > 4096 || p.rows.size() > 4096) {
    r.problem(p.line, "a bitmap is larger than 4096 pixels");
    return false;
  }
  return true;
}

BITBLK *make_bitblk(Reader &r, const Pending &p) {
  if (!rows_ok(r, p, "#.")) return nullptr;
  long width = static_cast<long>(p.rows[0].pixels.size());
  BITBLK *bb = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
  if (!bb) return nullptr;
  // Rows are padded to whole 16-bit words: 16 pixels take 2 bytes, 17 take 4. The same width must
  // go to rows_to_plane, or the rows would shift against each other.
  bb->bi_wb = static_cast<int16_t>((width + 15) / 16 * 2);
  bb->bi_hl = static_cast<int16_t>(p.rows.size());
  bb->bi_color = static_cast<int16_t>(p.attrs.has_color ? p.attrs.color : 1);
  if (!rows_to_plane(p.rows, bb->bi_wb, "#", &bb->bi_pdata)) {
    mem_free(bb);
    return nullptr;
  }
  return bb;
}

// An icon's rows: '#' a set pixel, 'o' a clear pixel inside the mask, '.' outside the mask.
// A colour icon holds the same monochrome icon and no colour resolutions of its own.
ICONBLK *make_iconblk(Reader &r, const Pending &p, long *text_length) {
  if (!rows_ok(r, p, "#o.")) return nullptr;
  const MOD_ATTRS &a = p.attrs;
  long width = static_cast<long>(p.rows[0].pixels.size());
  ICONBLK *ib = static_cast<ICONBLK *>(mem_calloc(sizeof(ICONBLK)));
  if (!ib) return nullptr;
  long row_bytes = (width + 15) / 16 * 2;
  // An icon without text still gets an empty string of its own, so a finished icon has no null
  // text pointer.
  ib->ib_ptext = dup_text(a.text.joined);
  // A '#' sets its bit in both planes and an 'o' only in the mask, so the data never reaches
  // outside the mask: the row "#o." gives data 0x80 and mask 0xC0.
  bool ok = ib->ib_ptext && rows_to_plane(p.rows, row_bytes, "#", &ib->ib_pdata) &&
            rows_to_plane(p.rows, row_bytes, "#o", &ib->ib_pmask);
  if (!ok) {
    // The chain above stops at the first failure, and the cleared record has null for whatever was
    // not yet made.
    obspec_free_iconblk(ib);
    return nullptr;
  }
  // The colours stand in the high byte and the character in the low one: 'A' without a colour
  // gives 0x1041.
  ib->ib_char = static_cast<int16_t>(((a.has_color ? a.color : 0x10) << 8) | a.chr);
  ib->ib_xchar = static_cast<int16_t>(a.char_x);
  ib->ib_ychar = static_cast<int16_t>(a.char_y);
  ib->ib_xicon = static_cast<int16_t>(a.icon_x);
  ib->ib_yicon = static_cast<int16_t>(a.icon_y);
  ib->ib_wicon = static_cast<int16_t>(width);
  ib->ib_hicon = static_cast<int16_t>(p.rows.size());
  // A label given in the source wins, even when the text is empty. With neither label nor text the
  // four fields stay 0.
  if (a.has_label) {
    ib->ib_xtext = static_cast<int16_t>(a.label[0]);
    ib->ib_ytext = static_cast<int16_t>(a.label[1]);
    ib->ib_wtext = static_cast<int16_t>(a.label[2]);
    ib->ib_htext = static_cast<int16_t>(a.label[3]);
  } else if (!a.text.joined.empty()) {
    // The label under the icon, as wide as it, one line of the small font high.
    ib->ib_ytext = ib->ib_hicon;
    // For an icon of 32 by 32 pixels the label is at 0, 32 and measures 32 by 8; the x position is
    // 0 from the cleared record.
    ib->ib_wtext = ib->ib_wicon;
    ib->ib_htext = 8;
  }
  *text_length = static_cast<long>(a.text.joined.size()) + 1;
  return ib;
}

TEDINFO *make_tedinfo(Reader &r, const Pending &p, long *text_length) {
  const MOD_ATTRS &a = p.attrs;
  int t = p.type;
  // Only the two editable types need room for the places of the template. For the others an '_'
  // does not lengthen the buffer.
  bool edit = t == G_FTEXT || t == G_FBOXTEXT;
  long places = edit ? template_places(a.tmplt) : 0;
  long length = buffer_length(a.text.joined, places, a.length);
  // buffer_length never returns 0 for a usable buffer, so 0 can stand for a length that is too
  // short.
  if (length == 0) {
    r.problem(p.line, "length " + std::to_string(a.length) + " is shorter than the text");
    return nullptr;
  }
  TEDINFO *te = static_cast<TEDINFO *>(mem_calloc(sizeof(TEDINFO)));
  if (!te) return nullptr;
  te->te_ptext = dup_text(a.text.joined);
  te->te_ptmplt = dup_text(a.tmplt.joined);
  te->te_pvalid = dup_text(a.valid);
  // The three copies are tested together; whichever succeeded are released along with the record.
  if (!te->te_ptext || !te->te_ptmplt || !te->te_pvalid) {
    OBSPEC spec;
    spec.tedinfo = te;
    // The library frees by type and spec, so the record is wrapped in a spec of its own. G_TEXT
    // stands in for the real type, as the text types share this record.
    obspec_free(G_TEXT, &spec);
    return nullptr;
  }
  te->te_font = static_cast<int16_t>(a.font);
  te->te_fontid = static_cast<int16_t>(a.fontid);
  te->te_fontsize = static_cast<int16_t>(a.fontsize);
  te->te_just = static_cast<int16_t>(a.just);
  te->te_color = static_cast<int16_t>(a.has_color ? a.color : 0x1180);
  bool boxed = t == G_BOXTEXT || t == G_FBOXTEXT;
  // A frame given in the source wins, even if it is 0. Without one, the boxed types get -1 and the
  // plain ones 0.
  te->te_thickness = static_cast<int16_t>(a.has_frame ? a.frame : boxed ? -1 : 0);
  // This is the size of the buffer and not of the initial text, and it includes the closing zero.
  te->te_txtlen = static_cast<int16_t>(length);
  te->te_tmplen = static_cast<int16_t>(a.tmplt.joined.size() + 1);
  *text_length = length;
  return te;
}

// The spec of the pending object from its attributes and rows.
void finish_object(Reader &r, Pending &p) {
  // Runs once the object's line and rows are complete. The node is in the tree by now, and its
  // spec is filled in place.
  OBJ_NODE *node = p.node;
  const MOD_ATTRS &a = p.attrs;
  MOD_KIND kind = mod_kind_of(p.type);
  long text_length = 0;
  bool made = true;
  if (!p.rows.empty() && kind != MOD_IMAGE && kind != MOD_ICON) {
    r.problem(p.rows[0].line, "only a G_IMAGE, G_ICON or G_CICON takes bitmap rows");
    return;
  }
  switch (kind) {
    case MOD_BOX: {
      // G_IBOX has no frame unless one is given; the other boxes get -1.
      long frame = a.has_frame ? a.frame : p.type == G_IBOX ? 0 : -1;
      long color = a.has_color ? a.color : 0x1100;
      // A spec given as a number replaces the whole word. Otherwise character, frame and colour
      // are packed: 'A' with the defaults is 0x41FF1100. Without the mask a frame of -1 would set
      // all upper bits and wipe out the character.
      uint32_t value = a.has_spec ? static_cast<uint32_t>(a.spec)
                                  : static_cast<uint32_t>((a.chr << 24) | ((frame & 0xFF) << 16) | color);
      node->spec.index = static_cast<intptr_t>(value);
      break;
    }
    case MOD_TED: made = (node->spec.tedinfo = make_tedinfo(r, p, &text_length)) != nullptr; break;
    case MOD_STRING:
      text_length = buffer_length(a.text.joined, 0, a.length);
      if (text_length == 0) {
        r.problem(p.line, "length " + std::to_string(a.length) + " is shorter than the text");
        return;
      }
      made = (node->spec.free_string = dup_text(a.text.joined)) != nullptr;
      break;
    case MOD_IMAGE: made = (node->spec.bitblk = make_bitblk(r, p)) != nullptr; break;
    case MOD_ICON: {
      ICONBLK *ib = make_iconblk(r, p, &text_length);
      made = ib != nullptr;
      // G_ICON uses the block directly. A failed block takes the same way out and leaves null in
      // the spec.
      if (!made || p.type == G_ICON) {
        node->spec.iconblk = ib;
        break;
      }
      CICONBLK *cb = static_cast<CICONBLK *>(mem_calloc(sizeof(CICONBLK)));
      made = cb != nullptr;
      // Copies the pointers and not what they point to, so text and planes now have two holders,
      // and one of them has to go without freeing them.
      if (cb) cb->monoblk = *ib;
      // The texts and planes went into the colour icon; the record alone is freed.
      if (cb)
        mem_free(ib);
      else
        obspec_free_iconblk(ib);
      node->spec.ciconblk = cb;
      break;
    }
    case MOD_USER: {
      USERBLK *ub = static_cast<USERBLK *>(mem_calloc(sizeof(USERBLK)));
      // The rest of the record stays zero, including the drawing routine.
      if (ub) ub->ub_parm = static_cast<intptr_t>(a.parm);
      made = (node->spec.userblk = ub) != nullptr;
      break;
    }
  }
  // A bad bitmap or length has been reported where it was found; what remains without a report is
  // a failed allocation. Once the run has failed, the extra message is left out.
  if (!made && !r.failed) r.problem(p.line, "out of memory");
  if (!made) return;
  // The last object is the pending one, because a pending object is always finished before
  // object_line appends the next.
  MOD_OBJECT &object = r.tree->objects.back();
  object.text_length = static_cast<int>(text_length);
}

void finish_free_image(Reader &r, Pending &p) {
  BITBLK *bb = make_bitblk(r, p);
  if (!bb) return;
  // Once the entry exists, the document owns the bitmap; until then it has to be freed here.
  RSC_ENTRY *entry = doc_add_entry(r.src->doc, ENTRY_IMAGE, p.name.c_str(), bb, 0, 0);
  if (!entry) {
    obspec_free_str_pair(bb);
    r.problem(p.line, "out of memory");
    return;
  }
  r.src->images.push_back(MOD_ITEM{entry, p.name, p.line, 0});
}

void finish_pending(Reader &r) {
  if (!r.pending.open) return;
  // Closed before the work is done, so a second call does nothing, even if the object turned out
  // faulty.
  r.pending.open = false;
  if (r.pending.free_image)
    finish_free_image(r, r.pending);
  else
    finish_object(r, r.pending);
}

void finish_tree(Reader &r) {
  // Must come first, since finish_object still needs r.tree to store the text length of the last
  // object.
  finish_pending(r);
  MOD_TREE *tree = r.tree;
  r.tree = nullptr;
  r.parents.clear();
  if (!tree) return;
  // Also met when every object line of the tree was refused.
  if (!tree->root) {
    r.problem(tree->line, "the tree " + tree->name + " has no objects");
    return;
  }
  tree->entry = doc_add_entry(r.src->doc, ENTRY_TREE, tree->name.c_str(), tree->root, 1, 0);
  if (!tree->entry) r.problem(tree->line, "out of memory");
  // Once in the document the tree goes with it; before, mod_source_free frees it.
  if (tree->entry) tree->root = nullptr;
}

// Opens the object or free image of `line`, whose bitmap rows may follow.
Pending &open_pending(Reader &r, int type, const MOD_ATTRS &attrs, int line) {
  // Starts from an empty record, so no rows or name of the previous one carry over. An item still
  // open here would be lost, so finish_pending has to come first.
  r.pending = Pending{};
  r.pending.open = true;
  r.pending.type = type;
  r.pending.attrs = attrs;
  r.pending.line = line;
  return r.pending;
}

void object_line(Reader &r, int indent, const std::vector<MOD_TOKEN> &tokens, int line) {
  if (!r.tree) {
    r.problem(line, "an indented line stands outside a tree");
    return;
  }
  if (indent < 2 || indent % 2) {
    r.problem(line, "objects are indented two blanks per level, the root by two");
    return;
  }
  // Two blanks are depth 0, the root; four are depth 1, a child of the root.
  size_t depth = static_cast<size_t>(indent / 2 - 1);
  if (depth == 0 && (r.tree->root || !r.tree->objects.empty())) {
    r.problem(line, "the tree " + r.tree->name + " has a root already");
    return;
  }
  // An object may be at most one level deeper than the one before it. After an object at depth 1
  // `parents` holds two entries, so depth 2 is allowed and 3 is not.
  if (depth > r.parents.size() || (depth > 0 && r.parents.empty())) {
    r.problem(line, "an object is indented more than one level below its parent");
    return;
  }
  int type = -1;
  // A quoted word is never taken for a type, even if it spells one.
  for (const MOD_TYPE_ROW &row : mod_types)
    if (!tokens[0].quoted && tokens[0].text == row.name) type = row.type;
  if (type < 0) {
    r.problem(line, "unknown object type '" + tokens[0].text + "'");
    return;
  }
  size_t at = 1;
  std::string name;
  // The name is optional. An unquoted word after the type is a name unless it is an attribute, so
  // an attribute word cannot serve as an object's name.
  if (at < tokens.size() && !tokens[at].quoted && !mod_is_attribute(tokens[at].text)) {
    name = tokens[at++].text;
    if (!r.take_name(name, line)) return;
  }
  MOD_ATTRS attrs;
  std::string error;
  // The attributes are parsed before the node is made, so a faulty line leaves nothing to free.
  if (!mod_attrs(type, tokens, at, &attrs, &error)) {
    r.problem(line, error);
    return;
  }
  OBJ_NODE *node = obj_new();
  if (!node) {
    r.problem(line, "out of memory");
    return;
  }
  node->type = static_cast<uint8_t>(type);
  node->ext_type = attrs.ext;
  node->ob_flags = attrs.flags;
  node->ob_state = attrs.state;
  // The document keeps the character units of the source as they are.
  node->ob_x = static_cast<int16_t>(attrs.x);
  node->ob_y = static_cast<int16_t>(attrs.y);
  node->ob_width = static_cast<int16_t>(attrs.w);
  node->ob_height = static_cast<int16_t>(attrs.h);
  // take_name has limited the length. An unnamed object keeps an empty string, by which the header
  // knows to leave it out.
  str_lcopy(node->name, sizeof node->name, name.c_str());
  if (depth == 0)
    r.tree->root = node;
  else
    obj_add_child(r.parents[depth - 1], node);
  // Closes the objects at this depth and below, then makes the node the open one of its level:
  // [root, a, b] with a new object at depth 1 becomes [root, new].
  r.parents.resize(depth);
  r.parents.push_back(node);
  // Entries are kept in the order of the source, parents before their children, and the builder
  // later pairs them with the numbered objects. The text length is 0 until finish_object sets it.
  r.tree->objects.push_back(MOD_OBJECT{node, line, attrs.link, 0});
  open_pending(r, type, attrs, line).node = node;
}

void string_line(Reader &r, const std::vector<MOD_TOKEN> &tokens, bool alert, int line) {
  if (tokens.size() < 2 || tokens[1].quoted) {
    r.problem(line, std::string(alert ? "alert" : "string") + " needs a name and a text");
    return;
  }
  // The name is taken before the text is parsed, so a second use is still reported when this line
  // has another fault.
  if (!r.take_name(tokens[1].text, line)) return;
  size_t at = 2;
  MOD_TEXT text;
  MOD_ATTRS attrs;
  std::string error;
  // mod_text moves `at` past the text, and the attributes are read from there; the order of the
  // two calls matters.
  if (!mod_text(tokens, &at, &text, &error) || !mod_item_attrs(tokens, at, false, &attrs, &error)) {
    r.problem(line, error);
    return;
  }
  if (alert) {
    static const char *const languages[] = {"English", "German"};
    // Every language variant must be a valid alert by itself. The message names the language only
    // if there is more than one variant.
    for (size_t i = 0; i < text.variants.size(); i++)
      if (!alert_is_alert_string(text.variants[i].c_str())) {
        r.problem(line, std::string("the ") + (text.variants.size() > 1 ? languages[i] : "") +
                            (text.variants.size() > 1 ? " " : "") + "text is no alert string ([icon][lines][buttons])");
        return;
      }
    if (text.variants.empty()) {
      r.problem(line, "an alert cannot be empty");
      return;
    }
  }
  long length = buffer_length(text.joined, 0, attrs.length);
  if (length == 0) {
    r.problem(line, "length " + std::to_string(attrs.length) + " is shorter than the text");
    return;
  }
  // The copy passes to the document with the entry; if no entry could be made, it is freed here.
  char *copy = dup_text(text.joined);
  RSC_ENTRY *entry =
      copy ? doc_add_entry(r.src->doc, alert ? ENTRY_ALERT : ENTRY_STRING, tokens[1].text.c_str(), copy, 0, 0)
           : nullptr;
  if (!entry) {
    mem_free(copy);
    r.problem(line, "out of memory");
    return;
  }
  // The length goes along because the document holds the text alone; the builder sizes the
  // writable buffer by it.
  r.src->strings.push_back(MOD_ITEM{entry, tokens[1].text, line, static_cast<int>(length)});
}

void image_line(Reader &r, const std::vector<MOD_TOKEN> &tokens, int line) {
  if (tokens.size() < 2 || tokens[1].quoted) {
    r.problem(line, "image needs a name");
    return;
  }
  if (!r.take_name(tokens[1].text, line)) return;
  MOD_ATTRS attrs;
  std::string error;
  if (!mod_item_attrs(tokens, 2, true, &attrs, &error)) {
    r.problem(line, error);
    return;
  }
  // Nothing is built yet, as the rows come on the following lines. The image is made when the next
  // statement or the end of the source closes it.
  Pending &p = open_pending(r, G_IMAGE, attrs, line);
  p.free_image = true;
  p.name = tokens[1].text;
}

void statement(Reader &r, const std::vector<MOD_TOKEN> &tokens, int line) {
  // Any statement at the margin ends the open tree and the open object or image, even if the
  // statement itself proves wrong.
  finish_tree(r);
  // A quoted first word becomes empty, matches no statement and ends in the message at the bottom.
  const std::string word = tokens[0].quoted ? "" : tokens[0].text;
  if (word == "module") {
    if (r.module_seen || !r.src->trees.empty() || !r.src->strings.empty() || !r.src->images.empty()) {
      r.problem(line, "module must be the first statement, and stand once");
      return;
    }
    if (tokens.size() != 2 || tokens[1].quoted || !mod_identifier(tokens[1].text, 64)) {
      r.problem(line, "module needs the C name of the module record");
      return;
    }
    r.module_seen = true;
    r.src->module = tokens[1].text;
    return;
  }
  if (!r.module_seen) {
    r.problem(line, "the source must begin with 'module <name>'");
    r.module_seen = true;  // reported once
  }
  if (word == "tree") {
    if (tokens.size() != 2 || tokens[1].quoted) {
      r.problem(line, "tree needs a name and nothing more");
      return;
    }
    if (!r.take_name(tokens[1].text, line)) return;
    // Besides limiting the module, this keeps the vector within its reserved room. Growing further
    // would move the trees while r.tree points at one.
    if (r.src->trees.size() >= MOST_TREES) {
      r.problem(line, "a module holds at most " + std::to_string(MOST_TREES) + " trees");
      return;
    }
    r.src->trees.push_back(MOD_TREE{nullptr, nullptr, tokens[1].text, line, {}});
    // Set only when the statement was accepted. After a refused tree it stays null, and the
    // objects below are reported as standing outside a tree.
    r.tree = &r.src->trees.back();
    return;
  }
  if (word == "string" || word == "alert") {
    string_line(r, tokens, word == "alert", line);
    return;
  }
  if (word == "image") {
    image_line(r, tokens, line);
    return;
  }
  r.problem(line, "unknown statement '" + tokens[0].text + "' (module, tree, string, alert or image)");
}

// A bitmap row "|..##..|" with an optional comment behind it.
void bitmap_row(Reader &r, const std::string &text, size_t bar, int line) {
  // The comment is stripped only behind the second bar, so that pixel characters are never taken
  // for the start of one.
  size_t end = text.find('|', bar + 1);
  std::string rest = end == std::string::npos ? "" : mod_strip_comment(text.substr(end + 1));
  if (end == std::string::npos || rest.find_first_not_of(' ') != std::string::npos) {
    r.problem(line, "a bitmap row runs from '|' to '|'");
    return;
  }
  // A free image is open with the type G_IMAGE too, so one test covers objects and free images.
  if (!r.pending.open || (r.pending.type != G_IMAGE && mod_kind_of(r.pending.type) != MOD_ICON)) {
    r.problem(line, "a bitmap row stands where no G_IMAGE, G_ICON, G_CICON or image takes one");
    return;
  }
  // Width and characters are not checked yet; rows_ok does that when the bitmap is complete.
  r.pending.rows.push_back(Row{text.substr(bar + 1, end - bar - 1), line});
}

void logical_line(Reader &r, const std::string &text, int line) {
  size_t first = text.find_first_not_of(' ');
  // Blank lines, like lines of comment alone further down, leave the open object as it is, so they
  // may stand between bitmap rows.
  if (first == std::string::npos) return;
  // Looked at before comments are stripped, for the sake of the pixels.
  if (text[first] == '|') {
    bitmap_row(r, text, first, line);
    return;
  }
  std::string code = mod_strip_comment(text);
  if (code.find_first_not_of(' ') == std::string::npos) return;
  std::vector<MOD_TOKEN> tokens;
  std::string error;
  if (!mod_tokenize(code, &tokens, &error)) {
    r.problem(line, error);
    return;
  }
  if (tokens.empty()) return;
  // The first column decides: text at the margin is a statement, anything indented is an object.
  if (first == 0) {
    statement(r, tokens, line);
    return;
  }
  // Finishes the previous object before the new one is appended and takes its place as the pending
  // one.
  finish_pending(r);
  object_line(r, static_cast<int>(first), tokens, line);
}

}  // namespace

// Joins physical lines into logical ones and hands them to logical_line. After false the source
// may be partly filled, so the caller has to call mod_source_free either way.
bool mod_source_read(const std::string &path, MOD_SOURCE *source, MOD_REPORT *report) {
  source->path = path;
  FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) {
    report->lines.push_back(path + ": cannot be read");
    return false;
  }
  source->doc = doc_new("module", "module");
  if (!source->doc) {
    std::fclose(file);
    report->lines.push_back(path + ": out of memory");
    return false;
  }
  // Room for the highest number of trees at once, so that pointers to them stay valid during the
  // reading.
  source->trees.reserve(MOST_TREES);
  Reader r;
  r.src = source;
  r.report = report;
  std::string physical, logical;
  int number = 0, logical_start = 0;
  int c;
  bool more = true;
  while (more) {
    physical.clear();
    while ((c = std::fgetc(file)) != EOF && c != '\n') physical.push_back(static_cast<char>(c));
    more = c != EOF;
    // A newline at the very end does not count as one more, empty line.
    if (!more && physical.empty()) break;
    number++;
    // Accepts files with CR LF line ends; a leftover '\r' would otherwise become part of the last
    // word.
    if (!physical.empty() && physical.back() == '\r') physical.pop_back();
    // A continued line is reported under the number of its first part.
    if (logical.empty()) logical_start = number;
    // A line whose code ends in '\' goes on in the next line.
    std::string code = mod_strip_comment(physical);
    size_t last = code.find_last_not_of(' ');
    // Lines that begin with '|' are bitmap rows and are never continued, whatever they end in.
    if (last != std::string::npos && code[last] == '\\' && physical.find_first_not_of(' ') != physical.find('|')) {
      // The blank replaces the backslash, so the words on both sides do not run together. The
      // indentation of the first part stays in front and decides the level.
      logical += code.substr(0, last) + " ";
      continue;
    }
    logical += physical;
    logical_line(r, logical, logical_start);
    logical.clear();
  }
  // Reached with text when the last line of the file asked to be continued.
  if (!logical.empty()) logical_line(r, logical, logical_start);
  std::fclose(file);
  // No statement follows to close the last tree, object or image, so it is done here, before the
  // result is taken.
  finish_tree(r);
  // Catches a source without any statement; where one came before the module line, that has been
  // reported already.
  if (!r.module_seen) r.problem(1, "the source must begin with 'module <name>'");
  return !r.failed;
}

void mod_source_free(MOD_SOURCE *source) {
  // A tree that never got into the document is freed here; the others belong to their entry and go
  // with the document, so no tree is freed twice.
  for (MOD_TREE &tree : source->trees)
    if (!tree.entry && tree.root) obj_tree_free(tree.root);
  // The object records hold pointers to the nodes just freed or about to be, so they go as well.
  source->trees.clear();
  doc_free(source->doc, 1);
  source->doc = nullptr;
}
