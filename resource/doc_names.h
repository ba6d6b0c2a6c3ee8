// Name rules and name checks of a document: which characters names may hold, their case, and
// whether a name is already taken by an entry or an object.
#pragma once
#include <cstddef>
#include <cstdint>

struct RSC_DOC;
struct RSC_ENTRY;
struct OBJ_NODE;
struct NAME_RULE;

// Compares two names of at most n characters: 0 when equal (str_ncmp or str_nicmp).
typedef int16_t (*NAME_COMPARE_FN)(const char *a, const char *b, size_t n);

void name_rule_charset(NAME_RULE *rule);
void name_apply_case(const RSC_DOC *doc, char *name);
int tree_apply_case(const RSC_DOC *doc, OBJ_NODE *root);
int doc_apply_name_rules(RSC_DOC *doc);
int name_equal(const char *a, const char *b, const RSC_DOC *doc);
int doc_name_in_use(const RSC_DOC *doc, const RSC_ENTRY *own, const char *name, const char *skip);
int tree_name_in_use(const OBJ_NODE *root, const char *name, const char *skip, NAME_COMPARE_FN compare, int n);
int tree_clear_dup_names(const RSC_DOC *doc, const RSC_ENTRY *own, OBJ_NODE *root);
const char *obj_name_or_unnamed(const OBJ_NODE *node);
const char *obj_name_by_index(const OBJ_NODE *root, int index);
