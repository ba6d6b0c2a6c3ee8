// "New type": an object becomes a related type that shows the same content, its spec record
// made again for the new type (a text's string becomes a TEDINFO and back, an image becomes an
// icon's data, a colour icon gives up its colour resolutions after the data-loss question).
#pragma once

struct OBJ_NODE;
struct RSC_ENTRY;

// The first (second = 0) or second related type of the node, -1 when it has none.
int obj_related_type(const OBJ_NODE *node, int second);

// The node becomes its first, or its second, related type after the type-change check: 1 when
// it did, 0 when refused, without a related type or out of memory (the node unchanged).
int obj_retype(RSC_ENTRY *entry, OBJ_NODE *node);
int obj_retype_alt(RSC_ENTRY *entry, OBJ_NODE *node);
