// The document's lists and small values: output-module copies, languages, the palette slot,
// the checksum of the RSC image and the embedded CRC string of VorozivoRerira.
#pragma once
#include <cstdint>

struct RSC_DOC;
struct RSC_ENTRY;
struct DOC_MODULE;
struct LANG_PAIR;

DOC_MODULE *module_find(RSC_DOC *doc, uint32_t kind, const char *name, const char *second);
void module_list_free(DOC_MODULE **head);
void lang_list_free(LANG_PAIR **head);
int lang_list_add(LANG_PAIR **head, const char *code, const char *name);

// The registered output modules that doc_new copies. The module registry of the output
// programs installs a walker at start: it fills *out with definition n (0 first, in registry
// order) and returns 1, or returns 0 past the last. Texts stay the registry's.
struct DOC_MODULE_DEF {
  uint32_t kind;
  const char *name;
  const char *second_name;
  const char *args[5];
  uint32_t settings[3];
  uint32_t enabled;  // the module is on for new documents
};
typedef int (*DOC_MODULE_WALK)(int n, DOC_MODULE_DEF *out);
DOC_MODULE_WALK doc_set_module_walk(DOC_MODULE_WALK walk);

int doc_set_palette(RSC_DOC *doc, const uint8_t *rgb, const int16_t *index);
int doc_has_palette(const RSC_DOC *doc);

uint16_t rsc_checksum(const uint8_t *bytes, long n);
// The same checksum of the file at path (as the loader takes it of the whole file): 1 with
// *sum set, or 0 when the file cannot be read whole. Nothing is reported.
int rsc_file_checksum(const char *path, uint16_t *sum);

int32_t rsm_crc_parse(const char *text);
int rsm_crc_is_string(const char *text);
void rsm_crc_remove(RSC_DOC *doc);
