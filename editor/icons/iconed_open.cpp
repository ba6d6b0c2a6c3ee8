// The pixel editor's openers on objects and its install.
#include "editor/icons/iconed_open.h"

#include <initializer_list>

#include "editor/core/doc_windows.h"
#include "editor/core/entry_editors.h"
#include "editor/core/object_editors.h"
#include "editor/core/winpos.h"
#include "editor/icons/cicon_planes.h"
#include "editor/icons/iconed_state.h"
#include "editor/icons/iconed_window.h"
#include "editor/icons/img_dialog.h"
#include "editor/icons/mouse_test.h"
#include "gem/objects/cicon.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "resource/doc.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/mem.h"

namespace {

bool is_open(const WINDOW_RECORD *window) { return window && window->open_count > 0; }

// An editor already open on the node comes to the top. The link may also be the property
// dialog's window that opens the editor as it closes.
bool top_open_editor(OBJ_NODE *node) {
  WINDOW_RECORD *window = static_cast<WINDOW_RECORD *>(node->window);
  if (!window || !win_is_record(window) || !is_open(window) || !iconed_is_editor_kind(window->id)) return false;
  win_top(window);
  return true;
}

// The state of an editor on the spec copy of an object of the entry's tree, or of the entry
// itself (node null). Null after freeing the copy.
ICONED_STATE *new_state(int type, void *spec, RSC_ENTRY *entry, OBJ_NODE *node, int planes) {
  ICONED_STATE *state = static_cast<ICONED_STATE *>(mem_calloc(sizeof(ICONED_STATE)));
  if (!state) {
    iconed_free_spec(type, spec);
    return nullptr;
  }
  state->spec = spec;
  state->type = static_cast<int16_t>(type);
  state->entry = entry;
  state->node = node;
  state->planes = static_cast<int16_t>(planes);
  return state;
}
ICONED_STATE *new_state(OBJ_NODE *node, void *spec, int planes) {
  return new_state(node->type, spec, node->owner, node, planes);
}

// The window goes to the node (or the entry of a free image), the document's icon owns it, and
// it opens.
int open_window(ICONED_STATE *state, WINDOW_RECORD *window) {
  if (state->node)
    state->node->window = window;
  else
    state->entry->window = window;
  RSC_DOC *doc = state->entry ? state->entry->doc : nullptr;
  window->owner_icon = doc ? doc_icon(doc) : nullptr;
  iconed_window_setup(window, state);
  win_redraw_retitle(window);
  if (win_open(window)) return 1;
  iconed_wc_destroy(window);
  return 0;
}

bool is_image_entry(const RSC_ENTRY *entry) {
  return entry && (entry->kind == ENTRY_IMAGE || entry->kind == ENTRY_MOUSE);
}

// The entry-editor table's rows of free images and mouse cursors: the editor (an open one comes
// to the top: a second editor's close would clear the first one's tie), the dialog, the test.
WINDOW_RECORD *open_entry(WINDOW_RECORD *window, RSC_ENTRY *entry) {
  if (!is_image_entry(entry)) return window;
  WINDOW_RECORD *open = static_cast<WINDOW_RECORD *>(entry->window);
  if (open && win_is_record(open)) {
    win_top(open);
    return open;
  }
  WINDOW_RECORD *editor = img_open_editor_entry(entry);
  return editor ? editor : window;
}
void test_entry(WINDOW_RECORD *, RSC_ENTRY *entry) { img_test_mouse_cursor(entry); }

// The property pages' Edit, preview and plane buttons.
void edit_image(RSC_ENTRY *, OBJ_NODE *node) { img_edit_image_object(node); }
void edit_icon(RSC_ENTRY *, OBJ_NODE *node) { img_edit_icon_object(node); }
void edit_cicon(RSC_ENTRY *, OBJ_NODE *node, int planes) { img_edit_cicon_object(node, planes); }

}  // namespace

int img_edit_icon_object(OBJ_NODE *node) {
  if (!node || node->type != G_ICON) return 0;
  if (top_open_editor(node)) return 1;
  ICONBLK *copy = obspec_copy_iconblk(node->spec.iconblk);
  if (!copy) return 0;
  ICONED_STATE *state = new_state(node, copy, 1);
  if (!state) return 0;
  WINDOW_RECORD *window = iconed_setup_icon(state);
  return window ? open_window(state, window) : 0;
}

int img_edit_cicon_object(OBJ_NODE *node, int planes) {
  if (!node || node->type != G_CICON) return 0;
  if (top_open_editor(node)) return 1;
  CICONBLK *copy = obspec_copy_ciconblk(node->spec.ciconblk);
  if (!copy) return 0;
  // The editor edits the icon part as the 1-plane resolution; one is made when the icon has
  // none (rows of whole words), and goes again when the window writes back.
  if (!cicon_find_planes(copy->mainlist, 1) && !cicon_add_mono(copy)) {
    obspec_free_ciconblk(copy);
    return 0;
  }
  // A plane count without a resolution of its own opens the nearest one below.
  if (!cicon_find_planes(copy->mainlist, planes)) {
    const CICON *best = cicon_best_planes(copy, planes);
    planes = best ? best->num_planes : 1;
  }
  ICONED_STATE *state = new_state(node, copy, planes);
  if (!state) return 0;
  WINDOW_RECORD *window = iconed_setup_cicon(state);
  return window ? open_window(state, window) : 0;
}

int img_edit_image_object(OBJ_NODE *node) {
  if (!node || node->type != G_IMAGE) return 0;
  if (top_open_editor(node)) return 1;
  BITBLK *copy = obspec_copy_bitblk(node->spec.bitblk);
  if (!copy) return 0;
  ICONED_STATE *state = new_state(node, copy, 1);
  if (!state) return 0;
  WINDOW_RECORD *window = iconed_setup_image(state, WINDOW_KIND_IMAGE_OBJECT);
  return window ? open_window(state, window) : 0;
}

WINDOW_RECORD *img_open_editor_entry(RSC_ENTRY *entry) {
  if (!is_image_entry(entry) || !entry->data.image) return nullptr;
  BITBLK *copy = obspec_copy_bitblk(entry->data.image);
  if (!copy) return nullptr;
  ICONED_STATE *state = new_state(G_IMAGE, copy, entry, nullptr, 1);
  if (!state) return nullptr;
  int kind = entry->kind == ENTRY_MOUSE ? WINDOW_KIND_MOUSE : WINDOW_KIND_FREE_IMAGE;
  WINDOW_RECORD *window = iconed_setup_image(state, kind);
  return window && open_window(state, window) ? window : nullptr;
}

void icons_install(void) {
  for (int kind : {int(WINDOW_KIND_IMAGE_OBJECT), int(WINDOW_KIND_ICON), int(WINDOW_KIND_FREE_IMAGE),
                   int(WINDOW_KIND_COLOUR_ICON), int(WINDOW_KIND_MOUSE)})
    entry_editors_register_retitle(kind, iconed_set_title);
  static const ENTRY_EDITOR image_row = {open_entry, img_dialog_entry, iconed_set_title, test_entry,
                                         nullptr,    nullptr,          nullptr};
  entry_editors_register(ENTRY_IMAGE, &image_row);
  entry_editors_register(ENTRY_MOUSE, &image_row);
  object_editors.edit_image = edit_image;
  object_editors.edit_icon = edit_icon;
  object_editors.edit_cicon = edit_cicon;
  object_editors.cicon_new_planes = cicon_convert_planes;
}
