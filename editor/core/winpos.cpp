// Window positions: unit conversions, owner codes and the kind-slot table.
#include "editor/core/winpos.h"

#include "editor/core/doc_windows.h"

#include "gem/desktop/desk.h"
#include "gem/vdi/screen.h"
#include "gem/window/win_record.h"
#include "resource/doc.h"

namespace {

// Slot by window kind; kinds 9, 10 and 102 to 105 are opened by no window of the editor but
// keep their slots, so that files of other set-ups read the same.
struct KIND_SLOT {
  int16_t kind;
  int8_t slot;
};
// clang-format off
constexpr KIND_SLOT kind_slots[] = {
    {1, 7},   {2, 1},   {3, 2},   {4, 2},   {5, 3},   {6, 3},   {7, 3},   {8, 4},
    {9, 5},   {10, 7},  {11, 0},  {12, 3},  {13, -1}, {14, -1}, {15, -1}, {16, 3},
    {17, 12}, {102, 8}, {103, 10}, {104, 9}, {105, 6},
};
// clang-format on

// Entry kind bits of the owner code by window kind; -1 for windows of a document itself.
int entry_kind_bits(int kind, const RSC_ENTRY *entry) {
  switch (kind) {
    case WINDOW_KIND_TREE: return 3;
    case WINDOW_KIND_MENU: return 2;
    case WINDOW_KIND_FREE_IMAGE: return 6;
    case WINDOW_KIND_MOUSE: return 7;
    case WINDOW_KIND_HELP: return entry->kind;
    default: return -1;
  }
}

// The ordinal of a document among the resource icons, -1 when no icon holds it.
int32_t document_ordinal(const RSC_DOC *doc) {
  if (!doc) return -1;
  for (int32_t n = 0; DESK_GROUP *icon = resource_icon_at(n); n++)
    if (icon->payload == doc) return n;
  return -1;
}

// The products are taken in 64 bits: a 16-bit coordinate times 320000 leaves 32 bits, and
// the results of values on the screen are the same.
int16_t narrow(int64_t value) { return static_cast<int16_t>(value); }

}  // namespace

int win_kind_slot(int kind) {
  for (const KIND_SLOT &row : kind_slots)
    if (row.kind == kind) return row.slot;
  return 0;
}

RSC_ENTRY *win_owner_entry(const WINDOW_RECORD *window) {
  if (!window) return nullptr;
  switch (window->id) {
    case WINDOW_KIND_TREE:
    case WINDOW_KIND_MENU:
    case WINDOW_KIND_FREE_IMAGE:
    case WINDOW_KIND_MOUSE:
    case WINDOW_KIND_HELP: return static_cast<RSC_ENTRY *>(window->owner_data);
    default: return nullptr;
  }
}

WINPOS_CODE win_position_code(const WINDOW_RECORD *window) {
  if (!window) return -1;
  int kind = window->id;
  if (kind >= WINDOW_KIND_PARTS_FIRST && kind <= WINDOW_KIND_PARTS_LAST) return 0;
  if (kind == WINDOW_KIND_DOCUMENT)
    return window->owner_icon ? document_ordinal(static_cast<const RSC_DOC *>(window->owner_icon->payload)) : -1;
  const RSC_ENTRY *entry = win_owner_entry(window);
  if (!entry) return -1;
  int32_t ordinal = document_ordinal(entry->doc);
  if (ordinal < 0) return -1;
  uint32_t code = static_cast<uint32_t>(ordinal) & 0xFFFF;
  code |= (static_cast<uint32_t>(entry->index) & 0xFFF) << 16;
  code |= (static_cast<uint32_t>(entry_kind_bits(kind, entry)) & 0xF) << 28;
  return static_cast<WINPOS_CODE>(code);
}

void rect_to_units(GRECT *rect, int ox, int oy) {
  int64_t w = scr_width > 0 ? scr_width : 1;
  int64_t h = scr_height > 0 ? scr_height : 1;
  rect->g_x = narrow((int64_t{rect->g_x - ox} * 320000 + 5) / w / 10);
  rect->g_y = narrow((int64_t{rect->g_y - oy} * 320000 + 5) / h / 10);
  rect->g_w = narrow((int64_t{rect->g_w} * 320000 + 5) / w / 10);
  rect->g_h = narrow((int64_t{rect->g_h} * 320000 + 5) / h / 10);
}

void rect_from_units(GRECT *rect, int ox, int oy) {
  int64_t w = scr_width, h = scr_height;
  rect->g_w = narrow((w * rect->g_w / 3200 + 5) / 10);
  rect->g_h = narrow((h * rect->g_h / 3200 + 5) / 10);
  rect->g_x = narrow(ox + (w * rect->g_x / 3200 + 5) / 10);
  rect->g_y = narrow(oy + (h * rect->g_y / 3200 + 5) / 10);
  if (rect->g_x + rect->g_w > ox + w) rect->g_x = narrow(ox + w - rect->g_w);
  if (rect->g_y + rect->g_h > oy + h) rect->g_y = narrow(oy + h - rect->g_h);
}
