// Name tables of the text outputs: the symbolic texts of ob_flags and ob_state (C or Pascal
// style), the names of the GEM object types and of the entry kinds.
#pragma once
#include <cstdint>

// Room a buffer of obj_flags_text and obj_state_text needs.
#define NAMETAB_TEXT_SIZE 256

// The symbolic text of an ob_flags value in buf (NAMETAB_TEXT_SIZE bytes); a constant text for
// 0. all: every name joined ("|", Pascal " OR "), else a value of more than one name as a
// number. pascal: Pascal names and numbers ("$").
const char *obj_flags_text(char *buf, uint16_t flags, int all, int pascal);
const char *obj_state_text(char *buf, uint16_t state, int all, int pascal);
// "G_BOX" .. "G_OBLINK" for the types 20..41; "  ERROR: Unknown type" for every other value.
const char *obj_type_name(int type);
// "free form", "menu", ... for the entry kinds 1..9; "unknown form" otherwise.
const char *entry_kind_name(int kind);
// "free", "menu", ... for the entry kinds 1..9; "unknown" otherwise.
const char *entry_kind_short_name(int kind);
