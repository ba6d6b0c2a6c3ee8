// The free-image dialog's openers, its steps and the hand-over of its copy.
#include "editor/icons/img_dialog.h"

#include <cstring>

#include "editor/core/doc_windows.h"
#include "editor/core/entry_nav.h"
#include "editor/core/name_balloon.h"
#include "editor/core/name_field.h"
#include "editor/core/safety.h"
#include "editor/core/template_image.h"
#include "editor/icons/iconed_open.h"
#include "editor/icons/iconed_state.h"
#include "editor/icons/iconed_window.h"
#include "editor/icons/modules/imgdlg_module.h"
#include "editor/trees/comments_dialog.h"
#include "editor/trees/objdlg.h"
#include "editor/trees/tree_draw.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/dlg_fields.h"
#include "gem/draw/obj_draw.h"
#include "gem/objects/img_rows.h"
#include "gem/objects/obj_state.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_open.h"
#include "gem/window/win_record.h"
#include "resource/deffile.h"
#include "resource/doc_names.h"
#include "resource/spec.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// A BITBLK with its data (the pair the spec copies make).
void free_image(BITBLK *image) { iconed_free_spec(G_IMAGE, image); }

IMG_DIALOG_DATA *record_of(DLG_STATE *state) { return static_cast<IMG_DIALOG_DATA *>(state->user); }

int exit_of(int exit_object) { return exit_object == DLG_EXIT_NONE ? exit_object : exit_object & 0x7FFF; }

// The exits that take the changes: the preview, Edit, Previous, Next and OK.
bool applies(int exit) {
  return exit == IMG_PREVIEW || exit == IMG_EDIT || exit == IMG_PREVIOUS || exit == IMG_NEXT || exit == IMG_OK;
}

// The window a neighbour's dialog opens from, while it is still open.
WINDOW_RECORD *still_open(WINDOW_RECORD *window) {
  return window && win_is_record(window) && window->open_count > 0 ? window : nullptr;
}

// The pixel editor open on the entry, or null.
WINDOW_RECORD *open_editor(const RSC_ENTRY *entry) {
  WINDOW_RECORD *window = static_cast<WINDOW_RECORD *>(entry->window);
  if (!window || !win_is_record(window) || !iconed_is_editor_kind(window->id)) return nullptr;
  return window;
}

// The preview: the copy as a single image object at the object's place, drawn as a tree of
// the document shows it.
int draw_preview(PARMBLK *parm) {
  const IMG_DIALOG_DATA *record = reinterpret_cast<const IMG_DIALOG_DATA *>(parm->pb_parm);
  if (!record || !record->image) return 0;
  OBJ_NODE node{};
  node.owner = record->entry;
  node.type = G_IMAGE;
  node.spec.bitblk = record->image;
  node.ob_state = static_cast<uint16_t>(parm->pb_currstate & ~OS_SELECTED);
  return tree_draw_preview(node, parm);
}

// The image copy in the size entered: a new block with the old rows cut or padded. 0 done, -1
// refused (the data-loss question) or without memory.
int resize(IMG_DIALOG_DATA *record, int line, int rows) {
  BITBLK *image = record->image;
  if ((line < image->bi_wb || rows < image->bi_hl) && !safety_confirm_data_loss(1)) return -1;
  uint8_t *block = static_cast<uint8_t *>(mem_alloc(static_cast<int32_t>(line) * rows));
  if (!block) return -1;
  img_copy_rows(block, image->bi_pdata, line, (image->bi_wb + 1) & ~1, rows, image->bi_hl, 1);
  mem_free(image->bi_pdata);
  image->bi_pdata = block;
  image->bi_wb = static_cast<int16_t>(line);
  image->bi_hl = static_cast<int16_t>(rows);
  record->image_changed = 1;
  return 0;
}

// The checks of an applying exit, then the size and colour into the copy: 0 ends the dialog,
// anything else is the filter's answer that keeps it.
int16_t accept(DLG_STATE *state, IMG_DIALOG_DATA *record) {
  if (int field = name_balloon_check(state, IMG_NAME, record->doc, record->entry, record->name))
    return static_cast<int16_t>(field);
  int line = img_line_bytes(record->width);
  if (line <= 0) {
    objdlg_warn_width(state, IMG_WIDTH);
    return IMG_WIDTH;
  }
  if (record->height <= 0) {
    objdlg_warn_height(state, IMG_HEIGHT);
    return IMG_HEIGHT;
  }
  // Under Protected nothing is taken over, so nothing is cut either.
  bool same = line == record->image->bi_wb && record->height == record->image->bi_hl;
  if (!same && settings.safety != PROTECTION_PROTECTED && resize(record, line, record->height)) return -1;
  record->image->bi_color = record->colour;
  record->name_changed = record->name_changed || !name_equal(record->name, record->starting_name, record->doc);
  return 0;
}

// The entry takes the copy, and the name and comment when something changed.
void store_into_entry(IMG_DIALOG_DATA *record, RSC_ENTRY *entry) {
  BITBLK *old = entry->data.image;
  if (!old || old->bi_color != record->image->bi_color) record->image_changed = 1;
  free_image(old);
  entry->data.image = record->image;
  record->image = nullptr;
  if (!record->name_changed && !record->comment_changed && !record->image_changed) return;
  str_lcopy(entry->name, sizeof entry->name, record->name);
  mem_free(entry->comment);
  entry->comment = record->comment;
  record->comment = nullptr;
  doc_set_modified(record->doc, 1);
  doc_set_names_modified(record->doc, 1);
  doc_refresh_windows(0, record->doc, nullptr, 0);
}

// A new entry of the copy; null when it could not be added (the copy is freed).
RSC_ENTRY *add_entry(IMG_DIALOG_DATA *record) {
  RSC_ENTRY *entry = doc_add_entry(record->doc, record->kind, record->name, record->image, 1, 1);
  if (!entry) {
    free_image(record->image);
    record->image = nullptr;
    return nullptr;
  }
  record->image = nullptr;
  entry->comment = record->comment;
  record->comment = nullptr;
  doc_refresh_windows(0, record->doc, nullptr, 1);
  return entry;
}

bool may_store(const IMG_DIALOG_DATA *record) {
  if (settings.safety == PROTECTION_PROTECTED) return false;
  if (doc_icon(record->doc) == record->icon) return true;
  log_printf(LOG_INFO, "The document of a free image went while its dialog was open");
  return false;
}

void free_record(IMG_DIALOG_DATA *record) {
  free_image(record->image);
  mem_free(record->comment);
  mem_free(record);
}

// Runs the dialog; a dialog window is tied to the document's icon, so that removing the
// document closes it, and to the entry when no editor holds it.
void run(IMG_DIALOG_DATA *record) {
  RSC_ENTRY *entry = record->entry;
  DESK_GROUP *icon = record->icon;
  int16_t cancel = IMG_CANCEL;
  // A modal run frees the record before dlg_do returns.
  WINDOW_RECORD *dialog =
      dlg_do(record->tree, img_dlg_click, &cancel, IMG_NAME, img_dlg_close, img_dlg_load, img_dlg_store, record);
  if (!dialog) return;
  if (entry && !entry->window) entry->window = dialog;
  if (icon) dialog->owner_icon = icon;
}

}  // namespace

int img_line_bytes(int width) { return width > 0 ? (width + 15) / 16 * 2 : 0; }

IMG_DIALOG_DATA *img_dialog_record(RSC_DOC *doc, RSC_ENTRY *entry, WINDOW_RECORD *window, BITBLK *image,
                                   const char *name, const COMMENT_LIST *comment) {
  OBJECT *tree = imgdlg_module_tree(IMGDLG_DIALOG);
  IMG_DIALOG_DATA *record =
      tree && image ? static_cast<IMG_DIALOG_DATA *>(mem_calloc(sizeof(IMG_DIALOG_DATA))) : nullptr;
  if (!record) {
    free_image(image);
    return nullptr;
  }
  record->doc = doc;
  record->entry = entry;
  record->image = image;
  record->window = window;
  record->tree = tree;
  record->icon = doc_icon(doc);
  record->kind = ENTRY_IMAGE;
  record->width = static_cast<int16_t>(image->bi_wb * 8);
  record->height = image->bi_hl;
  record->colour = image->bi_color;
  str_lcopy(record->name, sizeof record->name, name ? name : "");
  str_lcopy(record->starting_name, sizeof record->starting_name, record->name);
  record->comment = comment ? def_comment_dup(comment) : nullptr;
  if (comment && !record->comment) {
    free_record(record);
    return nullptr;
  }
  return record;
}

void img_dlg_load(DLG_STATE *state) {
  IMG_DIALOG_DATA *record = record_of(state);
  OBJECT *tree = state->tree;
  dlg_set_int(state, IMG_WIDTH, record->width, 0);
  dlg_set_int(state, IMG_HEIGHT, record->height, 0);
  objdlg_colour_popup(tree, IMG_COLOUR, record->colour, 0);
  name_field_fit(tree, IMG_NAME, record->doc);
  OBJECT *preview = &tree[IMG_PREVIEW];
  preview->ob_width = static_cast<int16_t>(record->image->bi_x + record->width);
  preview->ob_height = static_cast<int16_t>(record->image->bi_y + record->height);
  if (USERBLK *user = preview->ob_spec.userblk) {
    user->ub_code = reinterpret_cast<void *>(draw_preview);
    user->ub_parm = reinterpret_cast<intptr_t>(record);
  }
  dlg_set_text(state, IMG_NAME, record->name);
  bool existing = record->entry != nullptr;
  obj_set_state_bits(tree, IMG_PREVIOUS, OS_DISABLED, !existing);
  obj_set_state_bits(tree, IMG_NEXT, OS_DISABLED, !existing);
}

void img_dlg_store(DLG_STATE *state) {
  IMG_DIALOG_DATA *record = record_of(state);
  OBJECT *tree = state->tree;
  int32_t width = dlg_get_int(state, IMG_WIDTH), height = dlg_get_int(state, IMG_HEIGHT);
  record->width = static_cast<int16_t>(width < 0 ? 0 : width > INT16_MAX ? INT16_MAX : width);
  record->height = static_cast<int16_t>(height < 0 ? 0 : height > INT16_MAX ? INT16_MAX : height);
  record->colour = static_cast<int16_t>(objdlg_get_value(tree, IMG_COLOUR));
  char text[ENTRY_NAME_SIZE + 8] = "";
  obj_get_text(tree, IMG_NAME, text);
  str_lcopy(record->name, sizeof record->name, text);
}

int16_t img_dlg_click(DLG_STATE *state, int object) {
  IMG_DIALOG_DATA *record = record_of(state);
  img_dlg_store(state);
  int exit = exit_of(object);
  if (applies(exit)) return accept(state, record);
  switch (exit) {
    case IMG_COMMENTS: comments_dialog(record->name, &record->comment, &record->comment_changed); return -1;
    case IMG_CANCEL:
    case DLG_EXIT_NONE: return 0;
    default: return -2;
  }
}

void img_dlg_close(void *user, int exit_object) {
  IMG_DIALOG_DATA *record = static_cast<IMG_DIALOG_DATA *>(user);
  if (!record) return;
  int exit = exit_of(exit_object);
  RSC_ENTRY *entry = record->entry;
  // The dialog window's tie to the entry goes first: the walk below closes the entry's window.
  if (entry && entry->window && !open_editor(entry)) entry->window = nullptr;
  if (!applies(exit) || !may_store(record)) {
    free_record(record);
    return;
  }
  if (entry)
    store_into_entry(record, entry);
  else
    entry = add_entry(record);
  WINDOW_RECORD *window = still_open(record->window);
  free_record(record);
  if (!entry) return;
  switch (exit) {
    case IMG_PREVIEW:
    case IMG_EDIT:
      // One editor an entry: a second one's close would clear the first one's tie.
      if (WINDOW_RECORD *editor = open_editor(entry))
        win_top(editor);
      else
        img_open_editor_entry(entry);
      break;
    case IMG_PREVIOUS:
    case IMG_NEXT:
      if (RSC_ENTRY *neighbour = exit == IMG_NEXT ? doc_entry_next(entry) : doc_entry_prev(entry))
        doc_entry_edit(window, neighbour);
      break;
    default: break;
  }
}

int img_dialog_entry(WINDOW_RECORD *window, RSC_ENTRY *entry) {
  if (!entry || !entry->data.image) return 0;
  // The entry's own dialog window comes to the top instead of a second dialog.
  if (WINDOW_RECORD *open = static_cast<WINDOW_RECORD *>(entry->window)) {
    if (win_is_record(open) && !iconed_is_editor_kind(open->id)) {
      win_top(open);
      return 1;
    }
  }
  BITBLK *copy = obspec_copy_bitblk(entry->data.image);
  IMG_DIALOG_DATA *record =
      copy ? img_dialog_record(entry->doc, entry, window, copy, entry->name, entry->comment) : nullptr;
  if (!record) return 0;
  record->kind = entry->kind;
  run(record);
  return 1;
}

int img_new_free_image(WINDOW_RECORD *window, RSC_DOC *doc) {
  if (!doc || !safety_confirm_structure(0)) return 0;
  const BITBLK *model = doc_template_image();
  BITBLK *copy = model ? obspec_copy_bitblk(model) : nullptr;
  IMG_DIALOG_DATA *record = copy ? img_dialog_record(doc, nullptr, window, copy, "", nullptr) : nullptr;
  if (!record) return 0;
  run(record);
  return 1;
}

int img_dialog_new(WINDOW_RECORD *window, RSC_DOC *doc, BITBLK *image, const char *name, const COMMENT_LIST *comment,
                   int kind) {
  if (!doc) {
    free_image(image);
    return 0;
  }
  IMG_DIALOG_DATA *record = img_dialog_record(doc, nullptr, window, image, name, comment);
  if (!record) return 0;
  record->kind = kind == ENTRY_MOUSE ? ENTRY_MOUSE : ENTRY_IMAGE;
  record->name_changed = 1;
  if (record->name[0] && !doc_name_in_use(doc, nullptr, record->name, nullptr))
    img_dlg_close(record, IMG_OK);
  else
    run(record);
  return 1;
}
