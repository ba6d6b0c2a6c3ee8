// A module source read into a resource document: its trees as object nodes, its free strings,
// alerts and free images as entries, and what the document cannot hold (source lines, links
// by name, buffer lengths). Coordinates stay in the character units of the source.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RSC_DOC;
struct RSC_ENTRY;
struct OBJ_NODE;

// Problems are collected as "file:line: text" lines, so that one run reports all of them.
struct MOD_REPORT {
  std::vector<std::string> lines;
  void add(const std::string &file, int line, const std::string &text);
};

// One object of a tree, in source order (which is the object order of the tree).
struct MOD_OBJECT {
  OBJ_NODE *node;
  int line;
  std::string link;  // the tree the object links to by name, or empty
  int text_length;   // bytes of the text buffer (te_ptext or the string), terminator included
};

struct MOD_TREE {
  RSC_ENTRY *entry;  // null until the tree is complete
  OBJ_NODE *root;
  std::string name;
  int line;
  std::vector<MOD_OBJECT> objects;
};

// A free string or alert (one table, in source order), or a free image.
struct MOD_ITEM {
  RSC_ENTRY *entry;
  std::string name;
  int line;
  int length;  // bytes of a string's buffer
};

struct MOD_SOURCE {
  std::string path;
  std::string module;  // the C name of the module record
  RSC_DOC *doc = nullptr;
  std::vector<MOD_TREE> trees;
  std::vector<MOD_ITEM> strings;
  std::vector<MOD_ITEM> images;
};

// Reads the source at `path`; problems go to `report`. False when the file could not be read
// or a problem was found; the source is then still freed with mod_source_free.
bool mod_source_read(const std::string &path, MOD_SOURCE *source, MOD_REPORT *report);
void mod_source_free(MOD_SOURCE *source);

// The object types a source may name, by their GEM names.
struct MOD_TYPE_ROW {
  const char *name;
  uint8_t type;
};
extern const MOD_TYPE_ROW mod_types[];
extern const int mod_type_count;
// The GEM name of a type, or null.
const char *mod_type_name(int type);
