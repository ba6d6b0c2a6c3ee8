// Tables of compiled-in modules. Each tree is first flattened by the resource library into its
// run-time OBJECT array (numbering, links, LASTOB), which is then written out as static data:
// coordinates still in character units, links still names, as the fix-up on first use wants.
#include "tools/rscmod/rscmod_emit.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>

#include "resource/doc.h"
#include "resource/rsc_build.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/gem_types.h"
#include "support/mem.h"
#include "tools/rscmod/rscmod_attrs.h"

namespace {

// The attribute makes the compiler check the arguments from the second on against the format
// string in the first, as it does for printf.
std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char *fmt, ...) {
  // A result holds at most 511 characters, as vsnprintf cuts off the rest. Texts of open length,
  // such as the literals and the collected tables, are therefore joined with + outside this call.
  char buf[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

// A C++ string literal of Atari codes: printable ASCII as it is, everything else as an octal
// escape (which, unlike \x, cannot swallow the digit that follows).
std::string literal(const char *text) {
  std::string out = "\"";
  // The bytes are read as unsigned, because a negative char would be widened and print as a long
  // octal number instead of three digits. The bytes 'A', 0x84, '1' become "A\2041", where the
  // escape ends after 204.
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++) {
    if (*p == '"' || *p == '\\')
      out += std::string("\\") + static_cast<char>(*p);
    else if (*p >= 0x20 && *p < 0x7F)
      out += static_cast<char>(*p);
    else
      out += format("\\%03o", *p);
  }
  return out + "\"";
}

// A constant from 0x8000 up does not fit int16_t, and a braced initializer refuses the narrowing,
// so such values are written with a cast: 5 gives 0x0005, -1 gives int16_t(0xFFFF).
std::string word16(int16_t value) {
  uint16_t u = static_cast<uint16_t>(value);
  return u < 0x8000 ? format("0x%04X", u) : format("int16_t(0x%04X)", u);
}

// Changes a to z and leaves other bytes alone, independent of the locale. The result is the prefix
// of the count constants, so header and tables must both use it.
std::string upper(const std::string &s) {
  std::string out = s;
  for (char &c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The definitions being collected, in the order they must stand.
struct Tables {
  // `buffers` collects whole definitions; the others collect the initializer lines of one array
  // each, and mod_emit puts the array heads around them.
  std::string buffers, teds, icons, cicons, bitblks, users, objects;
  // Each counter is the index of the next entry of its table. It must move together with the
  // appended line, or the &teds[n] and similar references point at the wrong record. Texts and
  // bitmaps share n_buffers, so their numbers never repeat.
  int n_buffers = 0, n_teds = 0, n_icons = 0, n_cicons = 0, n_bitblks = 0, n_users = 0, n_objects = 0;

  // A writable text buffer of `size` bytes holding `text`; its name.
  std::string text(const char *text, long size) {
    // A null text counts as empty. `size` is a minimum: "Name" with size 20 gives char[20], the
    // rest filled with zeros, and with size 0 it gives char[5], since C++ refuses an array too
    // short for its literal and the closing zero.
    long need = static_cast<long>(std::strlen(text ? text : "")) + 1;
    std::string name = format("text_%d", n_buffers++);
    buffers += format("char %s[%ld] = ", name.c_str(), size > need ? size : need) + literal(text ? text : "") + ";\n";
    return name;
  }
  std::string bits(const uint8_t *data, long size) {
    std::string name = format("bits_%d", n_buffers++);
    // C++ has no arrays of length zero, so empty data becomes an array of one zero byte.
    buffers += format("uint8_t %s[%ld] = {", name.c_str(), size > 0 ? size : 1);
    for (long i = 0; i < size; i++)
      buffers += format("%s0x%02X", i == 0 ? "\n    " : i % 16 ? ", " : ",\n    ", data[i]);
    buffers += size > 0 ? "\n};\n" : "0};\n";
    return name;
  }
  // Serves image objects and free images alike, which therefore share the one array `bitblks`. The
  // pixel data is put into `buffers` first to get the name that the record refers to.
  std::string bitblk(const BITBLK *bb) {
    std::string data = bits(bb->bi_pdata, bitblk_data_size(bb));
    bitblks +=
        format("    {%s, %d, %d, %d, %d, %d},\n", data.c_str(), bb->bi_wb, bb->bi_hl, bb->bi_x, bb->bi_y, bb->bi_color);
    return format("&bitblks[%d]", n_bitblks++);
  }
};

// The spec of one object of the run-time array as an OBSPEC initializer.
std::string spec_of(Tables &t, const OBJECT &o, const MOD_OBJECT &source) {
  // The low byte is the object type proper; the high byte carries the extended type and must not
  // take part in the choice. put_tree writes the whole word.
  int type = o.ob_type & 0xFF;
  switch (mod_kind_of(type)) {
    case MOD_BOX: {
      // The box word has 32 bits, whatever the width of intptr_t. With the top bit set the
      // constant would not fit a 32-bit intptr_t, hence the cast: character 0x84 with the default
      // frame and colour is 0x84FF1100.
      uint32_t value = static_cast<uint32_t>(o.ob_spec.index);
      return value < 0x80000000u ? format("{.index = 0x%08X}", value)
                                 : format("{.index = static_cast<intptr_t>(0x%08Xu)}", value);
    }
    case MOD_TED: {
      const TEDINFO *te = o.ob_spec.tedinfo;
      // The text gets the full length worked out by the reader, so there is room for more
      // characters than the initial text has. Template and validation string get just their own
      // size.
      std::string text = t.text(te->te_ptext, source.text_length);
      std::string tmplt = t.text(te->te_ptmplt, 0);
      std::string valid = t.text(te->te_pvalid, 0);
      // Both lengths at the end of the record count the closing zero. The text length is the same
      // number that sized the buffer above, so the two must be changed together.
      t.teds += format("    {%s, %s, %s, %d, %d, %d, ", text.c_str(), tmplt.c_str(), valid.c_str(), te->te_font,
                       te->te_fontid, te->te_just) +
                word16(te->te_color) +
                format(", %d, %d, %d, %d},\n", te->te_fontsize, te->te_thickness, source.text_length,
                       static_cast<int>(std::strlen(te->te_ptmplt) + 1));
      return format("{.tedinfo = &teds[%d]}", t.n_teds++);
    }
    case MOD_STRING: return "{.free_string = " + t.text(o.ob_spec.free_string, source.text_length) + "}";
    case MOD_IMAGE: return "{.bitblk = " + t.bitblk(o.ob_spec.bitblk) + "}";
    case MOD_ICON: {
      bool colour = type == G_CICON;
      // A colour icon carries an ordinary ICONBLK inside it, so both icon types go through the
      // same code up to the last step.
      const ICONBLK *ib = colour ? &o.ob_spec.ciconblk->monoblk : o.ob_spec.iconblk;
      // Mask and data have the same dimensions, so one size serves both planes.
      long plane = iconblk_data_size(ib);
      std::string mask = t.bits(ib->ib_pmask, plane);
      std::string data = t.bits(ib->ib_pdata, plane);
      std::string text = t.text(ib->ib_ptext, source.text_length);
      // The braces stand without indentation or comma, because the block is either a line of
      // `icons` or the first member of a line of `cicons`.
      std::string block = format("{%s, %s, %s, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d}", mask.c_str(), data.c_str(),
                                 text.c_str(), ib->ib_char, ib->ib_xchar, ib->ib_ychar, ib->ib_xicon, ib->ib_yicon,
                                 ib->ib_wicon, ib->ib_hicon, ib->ib_xtext, ib->ib_ytext, ib->ib_wtext, ib->ib_htext);
      if (!colour) {
        t.icons += "    " + block + ",\n";
        return format("{.iconblk = &icons[%d]}", t.n_icons++);
      }
      // The monochrome icon alone: a module's colour icons have no colour resolutions.
      t.cicons += "    {" + block + ", nullptr},\n";
      return format("{.ciconblk = &cicons[%d]}", t.n_cicons++);
    }
    case MOD_USER:
      // The drawing routine is left null in the table; the parameter is all that the source
      // supplies.
      t.users += format("    {nullptr, %ld},\n", static_cast<long>(o.ob_spec.userblk->ub_parm));
      return format("{.userblk = &users[%d]}", t.n_users++);
  }
  return "{.index = 0}";
}

// The objects of one tree; false when the library could not flatten it.
bool put_tree(Tables &t, const MOD_TREE &tree, OBJ_NODE *root) {
  int count = 0;
  OBJECT *objects = rsc_tree_runtime(root, &count);
  // The count must agree with the source, since the loop below pairs run-time object i with source
  // object i to find its text length and name.
  if (!objects || count != static_cast<int>(tree.objects.size())) {
    mem_free(objects);
    return false;
  }
  t.objects += format("    // %s\n", tree.name.c_str());
  for (int i = 0; i < count; i++) {
    const OBJECT &o = objects[i];
    // Called once per object, as every call may append buffers and a record to the tables.
    std::string spec = spec_of(t, o, tree.objects[static_cast<size_t>(i)]);
    const char *name = tree.objects[static_cast<size_t>(i)].node->name;
    // The links count within the tree, each tree starting at 0, although all trees share one
    // array. They are right only relative to the tree's first object, which is what the `trees`
    // table points at.
    t.objects += format("    {%d, %d, %d, 0x%04X, 0x%04X, 0x%04X, ", o.ob_next, o.ob_head, o.ob_tail, o.ob_type,
                        o.ob_flags, o.ob_state) +
                 spec + ", " + word16(o.ob_x) + ", " + word16(o.ob_y) + ", " + word16(o.ob_width) + ", " +
                 word16(o.ob_height) + format("},  // %d%s%s\n", i, *name ? " " : "", name);
  }
  // Moves the start for the next tree: after trees of 5 and 3 objects, which start at 0 and 5, the
  // total is 8.
  t.n_objects += count;
  mem_free(objects);
  return true;
}

bool write_file(const std::string &path, const std::string &text) {
  // The temporary file stands beside the target, so the rename stays within one directory and the
  // target's name never refers to a partly written file.
  std::string temporary = path + ".tmp";
  FILE *file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose stands first in the condition, so the file is closed even after a short write. Its
  // result counts too, because buffered data may fail to reach the disk only here.
  ok = std::fclose(file) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

// Works from the same vectors as mod_emit and in the same order, so that the constants agree with
// the positions in the tables.
std::string header_text(const MOD_SOURCE &s, const std::string &counts_prefix) {
  const std::string &m = s.module;
  std::string h = "// Generated by rscmod from " + s.path +
                  ": edit the source, not this file.\n"
                  "// The compiled-in resource module " +
                  m +
                  " and the numbers of its trees, objects,\n"
                  "// strings and images.\n#pragma once\n\n#include \"gem/objects/rsc_module.h\"\n\n";
  h += "extern RSC_MODULE " + m + ";\n\n";
  // An accessor is declared only when the module has something of its kind, matching the
  // conditions under which mod_emit defines it.
  if (!s.trees.empty())
    h += "// Tree `index` of the module, fixed for the screen on its first use; null for an index\n"
         "// out of range.\nOBJECT *" +
         m + "_tree(int index);\n";
  if (!s.strings.empty())
    h += "// Free string `index` with all its language variants; null for an index out of range.\nchar *" + m +
         "_string(int index);\n";
  if (!s.images.empty())
    h += "// Free image `index`, converted for the screen on its first use; null out of range.\nBITBLK *" + m +
         "_image(int index);\n";
  h += "\nenum {\n";
  h += format("    %s_TREES = %d,\n", counts_prefix.c_str(), static_cast<int>(s.trees.size()));
  // Sums the objects of all trees. It equals the length of the emitted array, because put_tree
  // refuses a tree whose count differs.
  size_t objects = 0;
  for (const MOD_TREE &tree : s.trees) objects += tree.objects.size();
  h += format("    %s_OBJECTS = %d,\n", counts_prefix.c_str(), static_cast<int>(objects));
  h += format("    %s_STRINGS = %d,\n", counts_prefix.c_str(), static_cast<int>(s.strings.size()));
  h += format("    %s_IMAGES = %d,\n};\n", counts_prefix.c_str(), static_cast<int>(s.images.size()));
  if (!s.trees.empty()) {
    h += "\n// Trees.\nenum {\n";
    for (size_t i = 0; i < s.trees.size(); i++)
      h += format("    %s = %d,\n", s.trees[i].name.c_str(), static_cast<int>(i));
    h += "};\n";
  }
  for (const MOD_TREE &tree : s.trees) {
    // The names are gathered first, so a tree without named objects gets no enum.
    std::string names;
    // The constant is the object's index within its own tree, so it goes with the pointer that the
    // tree accessor returns; the root is 0 in every tree.
    for (size_t i = 0; i < tree.objects.size(); i++)
      if (tree.objects[i].node->name[0])
        names += format("    %s = %d,\n", tree.objects[i].node->name, static_cast<int>(i));
    if (!names.empty()) h += "\n// Objects of " + tree.name + ".\nenum {\n" + names + "};\n";
  }
  if (!s.strings.empty()) {
    h += "\n// Free strings and alerts.\nenum {\n";
    for (size_t i = 0; i < s.strings.size(); i++)
      h += format("    %s = %d,\n", s.strings[i].name.c_str(), static_cast<int>(i));
    h += "};\n";
  }
  if (!s.images.empty()) {
    h += "\n// Free images.\nenum {\n";
    for (size_t i = 0; i < s.images.size(); i++)
      h += format("    %s = %d,\n", s.images[i].name.c_str(), static_cast<int>(i));
    h += "};\n";
  }
  return h;
}

}  // namespace

// Checks the names, then fills the tables from trees, strings and images, and only then assembles
// and writes the text. A failure before the writing leaves both paths untouched.
bool mod_emit(const MOD_SOURCE &s, const std::string &include, const std::string &cpp_path,
              const std::string &header_path, MOD_REPORT *report) {
  const std::string prefix = upper(s.module);
  const char *const count_names[] = {"_TREES", "_OBJECTS", "_STRINGS", "_IMAGES"};
  // The names of all kinds go into one set because they become constants of unscoped enums in the
  // same header. Unnamed objects add an empty string, which cannot equal a count name.
  std::set<std::string> names;
  for (const MOD_TREE &tree : s.trees) {
    names.insert(tree.name);
    for (const MOD_OBJECT &o : tree.objects) names.insert(o.node->name);
  }
  for (const MOD_ITEM &item : s.strings) names.insert(item.name);
  for (const MOD_ITEM &item : s.images) names.insert(item.name);
  // A module `dialogs` makes the constant DIALOGS_TREES; an object of that name would define it a
  // second time.
  for (const char *suffix : count_names)
    if (names.count(prefix + suffix)) {
      report->lines.push_back(s.path + ": the name " + prefix + suffix + " is kept for the module's counts");
      return false;
    }

  Tables t;
  std::string trees;
  for (const MOD_TREE &tree : s.trees) {
    // Must come before put_tree, which raises n_objects: here it is still the index of this tree's
    // root.
    trees += format("    &objects[%d],\n", t.n_objects);
    if (!put_tree(t, tree, tree.entry->data.tree)) {
      report->add(s.path, tree.line, "the tree " + tree.name + " could not be laid out");
      return false;
    }
  }
  if (t.n_objects > 32767) {
    report->lines.push_back(s.path + ": a module holds at most 32767 objects");
    return false;
  }
  std::string strings;
  // t.text adds the buffer to the tables and returns its name, which becomes the entry of the
  // string table.
  for (const MOD_ITEM &item : s.strings) strings += "    " + t.text(item.entry->data.text, item.length) + ",\n";
  std::string images;
  for (const MOD_ITEM &item : s.images) images += "    " + t.bitblk(item.entry->data.image) + ",\n";

  const std::string &m = s.module;
  // t.buffers is copied into the output here, so every call that adds a text or bitmap has to be
  // made before this point.
  std::string c = "// Generated by rscmod from " + s.path +
                  ": edit the source, not this file.\n"
                  "// The tables of the compiled-in resource module " +
                  m + ".\n#include \"" + include + "\"\n\n#include <cstdint>\n\nnamespace {\n\n" + t.buffers;
  // Empty arrays are left out. The records follow the buffers they name, and the objects follow
  // the records, since C++ wants a name declared before its use.
  if (t.n_teds) c += "\nTEDINFO teds[] = {\n" + t.teds + "};\n";
  if (t.n_icons) c += "\nICONBLK icons[] = {\n" + t.icons + "};\n";
  if (t.n_cicons) c += "\nCICONBLK cicons[] = {\n" + t.cicons + "};\n";
  if (t.n_bitblks) c += "\nBITBLK bitblks[] = {\n" + t.bitblks + "};\n";
  if (t.n_users) c += "\nUSERBLK users[] = {\n" + t.users + "};\n";
  if (t.n_objects) c += "\nOBJECT objects[] = {\n" + t.objects + "};\n\nOBJECT *trees[] = {\n" + trees + "};\n";
  if (!strings.empty()) c += "\nchar *strings[] = {\n" + strings + "};\n";
  if (!images.empty()) c += "\nBITBLK *images[] = {\n" + images + "};\n";
  // The module record stands outside the unnamed namespace, because the header declares it extern
  // for other code.
  c += "\n}  // namespace\n\nRSC_MODULE " + m + ";\n";
  // This agrees with the header's test for trees: the reader refuses a tree without objects, so a
  // module with trees has objects as well.
  if (t.n_objects)
    c += "\nOBJECT *" + m + "_tree(int index) {\n    return rsc_builtin_tree(&" + m + ", index, trees, " + prefix +
         "_TREES, " + prefix + "_OBJECTS);\n}\n";
  if (!strings.empty())
    c += "\nchar *" + m + "_string(int index) {\n    return rsc_builtin_string(&" + m + ", index, strings, " + prefix +
         "_STRINGS);\n}\n";
  if (!images.empty())
    c += "\nBITBLK *" + m + "_image(int index) {\n    return rsc_builtin_image(&" + m + ", index, images, " + prefix +
         "_IMAGES);\n}\n";

  // The header goes first; if it cannot be written, the tables are not tried.
  if (!write_file(header_path, header_text(s, prefix)) || !write_file(cpp_path, c)) {
    report->lines.push_back(s.path + ": the tables could not be written to " + cpp_path + " and " + header_path);
    return false;
  }
  return true;
}
