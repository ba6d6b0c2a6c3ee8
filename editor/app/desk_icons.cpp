// The editor's desktop icons: payloads, the five hooks, the default desktop and the free
// places of resource icons.
#include "editor/app/desk_icons.h"

#include <cstring>

#include "editor/app/dirinfo.h"
#include "editor/app/dirwin.h"
#include "editor/app/doc_dialogs.h"
#include "editor/app/doc_io.h"
#include "editor/app/docwin.h"
#include "editor/app/main_menu.h"
#include "editor/app/modules/settings_module.h"
#include "editor/core/app_quit.h"
#include "editor/core/doc_windows.h"
#include "editor/core/editor_msg.h"
#include "editor/core/find_state.h"
#include "editor/core/safety.h"
#include "editor/core/winpos.h"
#include "editor/icons/iconed_window.h"
#include "editor/icons/pic_to_icon.h"
#include "editor/trees/menuwin_drop.h"
#include "editor/trees/tree_draw.h"
#include "editor/trees/treewin_commands.h"
#include "gem/desktop/modules/desk_module.h"
#include "gem/dialog/alert_dialog.h"
#include "gem/draw/obj_draw.h"
#include "gem/objects/alert.h"
#include "gem/objects/rect.h"
#include "gem/vdi/settings.h"
#include "gem/vdi/vdi_draw.h"
#include "gem/window/fsel.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_close.h"
#include "gem/window/win_rect.h"
#include "resource/doc.h"
#include "resource/rsc_read.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/exec.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

DESK_DOCUMENTS desk_documents;

DESK_ICON_INDEXES desk_icon_indexes = {DESK_ICON_FOLDER, DESK_ICON_PROGRAM, DESK_ICON_RESOURCE, DESK_ICON_PICTURE};

namespace {

enum { MOUSE_BUSY = 3, MOUSE_RESTORE = -3, LABEL_MAX = 13 };

// The stack of free resource-icon places.
struct POSITION_STACK {
  GRECT places[DESK_POS_MAX];
  int count;
};
POSITION_STACK positions;

// The remembered pattern of the program selectors.
char program_pattern[PATH_MAX_LEN] = "*.*";

int template_icon(int kind) {
  switch (kind) {
    case DESK_FOLDER: return desk_icon_indexes.folder;
    case DESK_PROGRAM: return desk_icon_indexes.program;
    case DESK_DOCUMENT: return desk_icon_indexes.resource;
    case DESK_PICTURE: return desk_icon_indexes.picture;
    case DESK_TRASH: return desk.trash_icon;
    default: return desk.drive_icon;
  }
}

// Icon data from the template with a label of at most 13 characters; the desktop object shows it.
int give_icon(OBJECT *object, DESK_GROUP *group, int kind, const char *label) {
  int index = template_icon(kind);
  DESK_ICON_BLOCK *block = desk_new_group(index);
  if (!block) return 0;
  str_lcopy(block->text, LABEL_MAX + 1, label ? label : "");
  group->block = block;
  object->ob_spec.iconblk = &block->icon;
  object->ob_width = desk.icon_tree[index].ob_width;
  object->ob_height = desk.icon_tree[index].ob_height;
  return G_ICON;
}

// The same with a label that is a name of the system (a file's name): shown in the Atari set.
int give_named_icon(OBJECT *object, DESK_GROUP *group, int kind, const char *name) {
  char label[LABEL_MAX + 1];
  str_from_utf8(label, sizeof label, name);
  return give_icon(object, group, kind, label);
}

void renew_single_document(void) {
  desk_documents.single = nullptr;
  if (desk_documents.count != 1 || !desk.groups) return;
  DESK_GROUP *group = desk.groups;
  do {
    if (group->kind == DESK_DOCUMENT) desk_documents.single = group;
    group = group->next;
  } while (group != desk.groups);
}

// The document holds something that a removal would lose: an entry of kind 4 or above
// (strings, images, help) or any entry with data.
bool holds_data(const RSC_DOC *doc) {
  for (const RSC_ENTRY *entry = doc->ring.next; entry && entry != &doc->ring; entry = entry->next)
    if (entry->kind >= 4 || entry->data.ptr) return true;
  return false;
}

int remove_object(DESK_GROUP *group) {
  if (group->block) desk_group_unlink(group->block);
  group->block = nullptr;
  return desk_renumber(group->first);
}

int destroy_document(DESK_GROUP *group, int skip) {
  RSC_DOC *doc = static_cast<RSC_DOC *>(group->payload);
  // While the program ends after the quit question agreed, nothing is asked again.
  if (doc && !skip && !app_quitting() && doc->modified && settings.safety != PROTECTION_EXPERT && holds_data(doc)) {
    const char *format = settings_module_string(DESK_DELETE_MODIFIED);
    char *name = alert_escape_name(rsc_base_name(doc->title[0] ? doc->title : doc->path), alert_arg_room(format, 1));
    int answer = alert_printf(format, name ? name : "");
    mem_free(name);
    if (answer != 1) return 0;
  }
  mouse_shape(MOUSE_BUSY);
  win_close_tree(group);
  win_records_recycle();
  find_forget_doc(doc);
  parked_objects_forget(doc, nullptr);
  if (doc) doc_free(doc, 1);
  group->payload = nullptr;
  GRECT place;
  desk_icon_rect(group->first, &place);
  OBJECT *object = &desk.tree[group->first];
  GRECT stacked = {object->ob_x, object->ob_y, object->ob_width, object->ob_height};
  desk_pos_push(&stacked);
  int result = remove_object(group);
  desk_documents.count = static_cast<int16_t>(desk_documents.count - 1);
  group->kind = 0;
  renew_single_document();
  window_menu_docs();
  mouse_shape(MOUSE_RESTORE);
  return result;
}

// A path with the document's title appended: where a resource icon dropped on a folder goes.
int save_into(const char *folder, DESK_GROUP *dropped) {
  RSC_DOC *doc = static_cast<RSC_DOC *>(dropped->payload);
  if (!doc || !folder) return 0;
  char path[PATH_MAX_LEN];
  int cut = 0;
  path_copy(path, folder, &cut);
  path_append(path, doc->title, &cut);
  if (cut) {
    alert_cant_create(folder);
    return 0;
  }
  return doc_save(dropped, path);
}

// The folder of a drive or folder icon (a drive's letter read as the mounted file system it
// stands for) with the document's title appended.
int save_into_group(const DESK_GROUP *target, DESK_GROUP *dropped) {
  char folder[PATH_MAX_LEN];
  return dirwin_group_folder(target, folder) && save_into(folder, dropped);
}

// How deep a parked object's tree is drawn.
const int PARKED_DEPTH = 8;

// The drawing routine of a parked object's desktop object: the node's tree drawn at the
// object's place as the tree editor draws it, inverted while the icon is selected.
int draw_parked(PARMBLK *parm) {
  OBJ_NODE *node = reinterpret_cast<OBJ_NODE *>(parm->pb_parm);
  if (!node) return parm->pb_currstate;
  int16_t saved_x = node->ob_x, saved_y = node->ob_y;
  node->ob_x = parm->pb_x;
  node->ob_y = parm->pb_y;
  // The tree is drawn in its own document's look; the desktop goes on in its own.
  OBJLOOK saved_look = look_current;
  GRECT clip = {parm->pb_xc, parm->pb_yc, parm->pb_wc, parm->pb_hc};
  tree_draw(nullptr, node, PARKED_DEPTH, &clip);
  obj_look_set(&saved_look);
  node->ob_x = saved_x;
  node->ob_y = saved_y;
  if ((parm->pb_currstate & OS_SELECTED) && obj_draw_ws()) {
    GRECT rect = {parm->pb_x, parm->pb_y, parm->pb_w, parm->pb_h};
    vdi_invert_rect(obj_draw_ws(), &rect);
  }
  return parm->pb_currstate & ~OS_SELECTED;
}

// A parked object: the node taken out of its tree, shown by a user-defined desktop object that
// draws it.
int park_object(OBJECT *object, DESK_GROUP *group, OBJ_NODE *node) {
  if (!node) return 0;
  USERBLK *user = static_cast<USERBLK *>(mem_calloc(sizeof(USERBLK)));
  if (!user) return 0;
  user->ub_code = reinterpret_cast<void *>(draw_parked);
  user->ub_parm = reinterpret_cast<intptr_t>(node);
  obj_unlink(node);
  node->ob_x = node->ob_y = 0;
  group->payload = node;
  object->ob_head = object->ob_tail = -1;
  object->ob_flags = OF_SELECTABLE;
  object->ob_state = 0;
  object->ob_spec.userblk = user;
  object->ob_width = node->ob_width;
  object->ob_height = node->ob_height;
  return G_USERDEF;
}

int unpark_object(DESK_GROUP *group) {
  win_close_tree(group);
  obj_tree_free(static_cast<OBJ_NODE *>(group->payload));
  group->payload = nullptr;
  if (group->first >= 0 && group->first < desk.count && (desk.tree[group->first].ob_type & 0xFF) == G_USERDEF) {
    mem_free(desk.tree[group->first].ob_spec.userblk);
    desk.tree[group->first].ob_spec.userblk = nullptr;
  }
  return remove_object(group);
}

// The message of a later version's function, in the interface language; the action is handled.
int not_implemented(void) {
  editor_not_implemented();
  return 1;
}

// 1 when the program started.
int run_program(const char *path) {
  const char *argv[] = {path, nullptr};
  int32_t code = 0;
  if (exec_program(nullptr, argv, 10, &code)) return 1;
  alert_exec_error(path, static_cast<int16_t>(code));
  return 0;
}

// The program selector; 1 with the absolute path chosen in program_pattern.
int choose_program(int title) {
  char chosen[PATH_MAX_LEN];
  str_lcopy(chosen, sizeof chosen, program_pattern);
  if (!fsel_input(chosen, FSEL_NAME_REQUIRED, settings_module_string(title), nullptr, nullptr)) return 0;
  int cut = 0;
  path_copy(program_pattern, chosen, &cut);
  path_full_oem(program_pattern, &cut);
  if (cut) {
    alert_cant_open(chosen);
    return 0;
  }
  return 1;
}

}  // namespace

int desk_icon_create_hook(int object_index, DESK_GROUP *group, int kind, va_list *args) {
  OBJECT *object = &desk.tree[object_index];
  switch (kind) {
    case DESK_FOLDER:
    case DESK_PROGRAM: {
      const char *path = va_arg(*args, const char *);
      (void)va_arg(*args, const char *);
      const char *text = va_arg(*args, const char *);
      char *copy = str_dup(path ? path : "");
      if (!copy) return 0;
      bool named = !text || !*text;
      if (named) text = path_basename(copy);
      if (!(named ? give_named_icon(object, group, kind, text) : give_icon(object, group, kind, text))) {
        mem_free(copy);
        return 0;
      }
      group->payload = copy;
      return G_ICON;
    }
    case DESK_DOCUMENT: {
      const char *name = va_arg(*args, const char *);
      const char *path = va_arg(*args, const char *);
      RSC_DOC *doc = doc_new(path, name);
      if (!doc) return 0;
      // A document without a file keeps an empty path (the library would give it the extension).
      if (!path) doc->path[0] = 0;
      if (!give_named_icon(object, group, kind, rsc_base_name(doc->title[0] ? doc->title : name ? name : ""))) {
        doc_free(doc, 1);
        return 0;
      }
      group->payload = doc;
      desk_documents.count = static_cast<int16_t>(desk_documents.count + 1);
      desk_documents.single = desk_documents.count == 1 ? group : nullptr;
      window_menu_docs();
      return G_ICON;
    }
    case DESK_PICTURE: {
      const char *path = va_arg(*args, const char *);
      DESK_PICTURE_RECORD *picture = picture_record_new(path);
      if (!picture) return 0;
      if (!give_named_icon(object, group, kind, path_basename(picture->path))) {
        picture_record_free(picture);
        return 0;
      }
      group->payload = picture;
      return G_ICON;
    }
    case DESK_PARKED: return park_object(object, group, va_arg(*args, OBJ_NODE *));
    default: return 0;
  }
}

const char *desk_picture_path(const DESK_GROUP *icon) {
  if (!icon || icon->kind != DESK_PICTURE || !icon->payload) return nullptr;
  return static_cast<const DESK_PICTURE_RECORD *>(icon->payload)->path;
}

int desk_icon_destroy_hook(DESK_GROUP *group, int skip) {
  switch (group->kind) {
    case DESK_FOLDER:
    case DESK_PROGRAM:
      win_close_tree(group);
      mem_free(group->payload);
      group->payload = nullptr;
      return remove_object(group);
    case DESK_DOCUMENT: return destroy_document(group, skip);
    case DESK_PICTURE: {
      win_close_tree(group);
      picture_record_free(static_cast<DESK_PICTURE_RECORD *>(group->payload));
      group->payload = nullptr;
      return remove_object(group);
    }
    case DESK_PARKED: return unpark_object(group);
    default: return 1;
  }
}

int desk_group_action(DESK_GROUP *group, BITSET1024 *, int action, int) {
  if (!group) return 0;
  // The help topic of each kind; the picture window is built elsewhere, and until it is the
  // built-in message says so.
  int topic = -1;
  switch (group->kind) {
    case DESK_DRIVE: topic = DESK_HELP_DISKS; break;
    case DESK_FOLDER: topic = DESK_HELP_FOLDER; break;
    case DESK_PROGRAM: topic = DESK_HELP_PROGRAM; break;
    case DESK_DOCUMENT: topic = DESK_HELP_RESOURCE; break;
    case DESK_PARKED: topic = DESK_HELP_OBJECT; break;
    case DESK_PICTURE: topic = DESK_HELP_PICTURE; break;
    default: return 0;
  }
  if (action == 2) return help_show_topic(settings_module_string(topic));
  if (action != 0 && action != 1) return 0;
  switch (group->kind) {
    case DESK_DRIVE:
      if (action == 1)
        dirwin_disk_info_group(group);
      else
        dirwin_open_group(group);
      return 1;
    case DESK_FOLDER:
      if (action == 1) {
        char folder[PATH_MAX_LEN];
        if (dirwin_group_folder(group, folder)) dirinfo_folder(folder);
      } else {
        dirwin_open_group(group);
      }
      return 1;
    case DESK_PROGRAM:
      if (action == 1) return dirinfo_file(static_cast<const char *>(group->payload)), 1;
      if (run_program(static_cast<const char *>(group->payload))) desk_deselect_icon(group->first, 1, 8);
      return 1;
    case DESK_DOCUMENT:
      if (action == 1) return resource_info_dialog(static_cast<RSC_DOC *>(group->payload)), 1;
      if (doc_ensure_loaded(static_cast<RSC_DOC *>(group->payload))) docwin_open(group);
      return 1;
    case DESK_PARKED: desk_deselect_icon(group->first, 1, 8); return 1;
    default: return not_implemented();
  }
}

int desk_icon_drop_hook(DESK_GROUP *target, DESK_GROUP *dropped) {
  if (!target || !dropped || dropped->kind != DESK_DOCUMENT) return 0;
  if (target->kind != DESK_DRIVE && target->kind != DESK_FOLDER) return 0;
  return save_into_group(target, dropped);
}

int desk_drop_on_window_hook(WINDOW_RECORD *window, DESK_GROUP *dropped, int x, int y, int mouse_x, int mouse_y,
                             int corner_x, int corner_y) {
  // A parked object dropped on a tree or menu editor goes into its tree as a copy; the icon
  // stays.
  OBJ_NODE *parked = dropped && dropped->kind == DESK_PARKED ? static_cast<OBJ_NODE *>(dropped->payload) : nullptr;
  if (window && parked && window->id == WINDOW_KIND_TREE)
    return treewin_commands.obj_move_to(window, nullptr, parked, x, y, mouse_x, mouse_y, corner_x, corner_y, 1);
  if (window && parked && window->id == WINDOW_KIND_MENU) {
    int16_t mx = 0, my = 0;
    win_to_screen(window->ws, mouse_x, mouse_y, &mx, &my, 0);
    return menuwin_drop(window, nullptr, parked, x, y, mx, my, mx, my, 1);
  }
  // A picture that was loaded and has a marked area gives that area to a pixel editor.
  if (window && dropped && dropped->kind == DESK_PICTURE && iconed_is_editor_kind(window->id)) {
    auto *picture = static_cast<DESK_PICTURE_RECORD *>(dropped->payload);
    if (!picture || !picture->loaded || !picture->image.mark_w || !picture->image.mark_h) return 0;
    pic_to_icon(picture, window);
    return 1;
  }
  // A resource icon dropped on a directory window is saved into the folder it shows.
  DIRWIN_STATE *state = dirwin_state(window);
  if (!state || !dropped || dropped->kind != DESK_DOCUMENT) return 0;
  return save_into(state->path, dropped);
}

void desk_icons_install(void) {
  desk_set_hooks(desk_icon_create_hook, desk_icon_destroy_hook, desk_group_action, desk_icon_drop_hook,
                 desk_drop_on_window_hook);
}

DESK_GROUP *desk_add_default_icon(int kind, int icon_object, const char *text, const char *path) {
  if (!desk.tree || !desk.icon_tree) return nullptr;
  GRECT place = {0, 0, desk.icon_tree[icon_object].ob_width, desk.icon_tree[icon_object].ob_height};
  if (!desk_drag_icons(&place)) return nullptr;
  return desk_add_icon(0, kind, place.g_x, place.g_y, text, path);
}

int desk_default_icons(void) {
  bool trash = false, drive_a = false, drive_c = false;
  if (DESK_GROUP *group = desk.groups) do {
      if (group->kind == DESK_TRASH) trash = true;
      const char *path = static_cast<const char *>(group->payload);
      if (group->kind == DESK_DRIVE && path && drive_index(path[0]) >= 0 && path[1] == ':') {
        int letter = char_upper(path[0]);
        drive_a = drive_a || letter == 'A';
        drive_c = drive_c || letter == 'C';
      }
      group = group->next;
    } while (group != desk.groups);
  auto own_text = [](int index) -> const char * {
    const ICONBLK *icon = desk.icon_tree ? desk.icon_tree[index].ob_spec.iconblk : nullptr;
    return icon && icon->ib_ptext ? icon->ib_ptext : "";
  };
  if (!trash && !desk_add_default_icon(DESK_TRASH, desk.trash_icon, own_text(desk.trash_icon), nullptr)) return 0;
  if (!drive_a && !desk_add_default_icon(DESK_DRIVE, desk.drive_icon, "FLOPPY A", "A:")) return 0;
  if (!drive_c && !desk_add_default_icon(DESK_DRIVE, desk.drive_icon, own_text(desk.drive_icon), "C:")) return 0;
  return 1;
}

void desk_pos_push(const GRECT *rect) {
  // A place is free once: an icon given the top place and removed again (a file that did not
  // open) gives back the place it was given, which must not go to two new icons.
  for (int n = 0; n < positions.count; n++) {
    const GRECT &place = positions.places[n];
    if (place.g_x == rect->g_x && place.g_y == rect->g_y && place.g_w == rect->g_w && place.g_h == rect->g_h) return;
  }
  if (positions.count < DESK_POS_MAX) positions.places[positions.count++] = *rect;
}

namespace {

// Whether an icon of the desktop lies in the rectangle (in the desktop tree's coordinates, as
// the free places are kept).
bool place_taken(const GRECT *rect) {
  DESK_GROUP *group = desk.groups;
  if (!group || !desk.tree) return false;
  do {
    const OBJECT &object = desk.tree[group->first];
    GRECT icon = {object.ob_x, object.ob_y, object.ob_width, object.ob_height};
    GRECT place = *rect;
    if (rc_intersect(&icon, &place)) return true;
    group = group->next;
  } while (group != desk.groups);
  return false;
}

}  // namespace

int desk_pos_peek(GRECT *rect, int find) {
  // A free place that an icon has taken since (moved there, or placed there by the settings)
  // is free no more.
  while (find && positions.count > 0 && place_taken(&positions.places[positions.count - 1])) positions.count--;
  if (positions.count == 0) {
    if (!desk.icon_tree) return 0;
    rect->g_w = desk.icon_tree[desk_icon_indexes.resource].ob_width;
    rect->g_h = desk.icon_tree[desk_icon_indexes.resource].ob_height;
    if (!find || !desk_drag_icons(rect)) return 0;
    desk_pos_push(rect);
  }
  *rect = positions.places[positions.count - 1];
  return 1;
}

void desk_pos_pop(void) {
  if (positions.count > 0) positions.count--;
}

int desk_pos_count(void) { return positions.count; }
const GRECT *desk_pos_at(int n) { return n >= 0 && n < positions.count ? &positions.places[n] : nullptr; }
void desk_pos_clear(void) { positions.count = 0; }

int desk_new_icon_place(int16_t *x, int16_t *y) {
  GRECT rect = {0, 0, 0, 0};
  if (desk_pos_peek(&rect, 1)) {
    *x = rect.g_x;
    *y = rect.g_y;
    return 1;
  }
  return desk_icon_drop(desk_icon_indexes.resource, x, y);
}

void desk_remove_fixed_icons(void) {
  bool removed = true;
  while (removed && desk.groups) {
    removed = false;
    DESK_GROUP *group = desk.groups;
    do {
      int kind = group->kind;
      if (kind == DESK_TRASH || kind == DESK_PRINTER || kind == DESK_DRIVE || kind == DESK_FOLDER ||
          kind == DESK_PROGRAM) {
        desk_remove_icon(group, 1, 0);
        removed = true;
        break;
      }
      group = group->next;
    } while (group != desk.groups);
  }
}

DESK_GROUP *desk_document_group(const RSC_DOC *doc) {
  DESK_GROUP *group = desk.groups;
  if (!group || !doc) return nullptr;
  do {
    if (group->kind == DESK_DOCUMENT && group->payload == doc) return group;
    group = group->next;
  } while (group != desk.groups);
  return nullptr;
}

void parked_objects_forget(RSC_DOC *document, RSC_ENTRY *entry) {
  DESK_GROUP *group = desk.groups;
  if (!group) return;
  do {
    OBJ_NODE *node = group->kind == DESK_PARKED ? static_cast<OBJ_NODE *>(group->payload) : nullptr;
    RSC_ENTRY *owner = node ? node->owner : nullptr;
    // Every node of the parked tree names its entry, and the drawing takes the look of the
    // entry's document from any of them: none may point at an entry that goes.
    if (owner && (entry ? owner == entry : owner->doc == document))
      tree_walk(node, false, [](OBJ_NODE *n, int) {
        n->owner = nullptr;
        return true;
      });
    group = group->next;
  } while (group != desk.groups);
}

void cmd_load_program(void) {
  if (!choose_program(DESK_LOAD_PROGRAM)) return;
  const char *name = path_basename(program_pattern);
  int16_t x = 0, y = 0;
  GRECT place = {0, 0, desk.icon_tree ? desk.icon_tree[desk_icon_indexes.program].ob_width : int16_t{0},
                 desk.icon_tree ? desk.icon_tree[desk_icon_indexes.program].ob_height : int16_t{0}};
  if (desk_drag_icons(&place)) {
    x = place.g_x;
    y = place.g_y;
  } else if (!desk_icon_drop(desk_icon_indexes.program, &x, &y)) {
    return;
  }
  desk_add_icon(1, DESK_PROGRAM, x, y, program_pattern, nullptr, name);
}

void cmd_execute_program(void) {
  if (choose_program(DESK_EXECUTE_PROGRAM)) run_program(program_pattern);
}
