// Object specs and object-array primitives: deep copies and freeing of the spec records of GEM
// objects by type, and the GEM-style operations on OBJECT arrays (parent, offset, add, remove).
#pragma once
#include <cstdint>
#include "support/gem_types.h"

// Bytes of the image of a BITBLK (bi_wb rounded up to even, times bi_hl); 0 when either is
// negative.
long bitblk_data_size(const BITBLK *bitblk);
// Bytes of one plane of an ICONBLK (mask, data or one colour plane); 0 for a negative size.
long iconblk_data_size(const ICONBLK *iconblk);

// Copies the spec 'in' of an object of 'type' (low 8 bits) into *out; non-zero on success.
int obspec_copy(int type, OBSPEC *out, const OBSPEC *in);
TEDINFO *obspec_copy_tedinfo(const TEDINFO *ted, int editable);
BITBLK *obspec_copy_bitblk(const BITBLK *bitblk);
ICONBLK *obspec_copy_iconblk(const ICONBLK *iconblk);
CICON *obspec_copy_cicon(const CICON *cicon, long plane);
CICONBLK *obspec_copy_ciconblk(const CICONBLK *ciconblk);
USERBLK *obspec_copy_userblk(const USERBLK *userblk);
CICON *obspec_new_cicon(long plane, int planes, int selected);

void obspec_free(int type, OBSPEC *spec);
void obspec_free_str_pair(void *record);
void obspec_free_iconblk(ICONBLK *iconblk);
void obspec_free_ciconblk(CICONBLK *ciconblk);
void obspec_free_cicon_chain(CICON *cicon);
void mem_free_if(void *block);

// Object arrays: indexes are 16-bit, -1 means none.
int16_t obj_parent(const OBJECT *tree, int16_t index);
void objc_offset(const OBJECT *tree, int16_t index, int16_t *x, int16_t *y);
void obj_rect(const OBJECT *tree, int16_t index, GRECT *rect);
int16_t obj_count(const OBJECT *tree, int16_t index);
int objc_add(OBJECT *tree, int16_t parent, int16_t child);
int16_t obj_remove_subtree(OBJECT *tree, int16_t index);
