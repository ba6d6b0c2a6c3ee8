// Testing a tree as a dialog.
#include "editor/trees/test_dialog.h"

#include <vector>

#include "editor/core/winpos.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/modules/objdlg_module.h"
#include "editor/trees/modules/treewin_module.h"
#include "editor/trees/treewin.h"
#include "editor/trees/treewin_input.h"
#include "gem/dialog/bubble.h"
#include "gem/dialog/dlg.h"
#include "gem/dialog/lb_popup.h"
#include "gem/draw/obj_draw.h"
#include "gem/draw/obj_place.h"
#include "gem/objects/alert.h"
#include "gem/objects/popup_link.h"
#include "gem/window/evt_mouse.h"
#include "gem/window/win_record.h"
#include "resource/doc.h"
#include "resource/doc_names.h"
#include "resource/look.h"
#include "resource/rsc_build.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/alert_form.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Bit 15 of ob_flags marks a link that may lead nowhere (as the library's measure takes it).
const uint16_t LINK_MAY_BE_MISSING = 0x8000;
const int ALL_BUTTONS = 7;

// One object array of the test: the tested tree first, then each linked tree in a block of its
// own, so that a linked tree of any kind has all the room it needs.
struct TEST_BLOCK {
  OBJECT *tree;
  int count;
  const OBJ_NODE *root;
  int fixed;  // its images hold screen bitmaps
};

// What a running test owns; its close frees it.
struct TEST_RUN {
  TEST_BLOCK *blocks;
  int block_count;
  // The tested tree's object names by object number: the test may outlive the tree's nodes
  // while it runs as a window.
  char (*names)[OBJ_NAME_SIZE];
  int name_count;
  OBJLOOK program_look;  // the reports show in the program's own look
  OBJLOOK doc_look;
};

void run_free(TEST_RUN *run) {
  if (!run) return;
  if (run->block_count > 0) lb_detach_tree(run->blocks[0].tree);
  for (int i = 0; i < run->block_count; ++i) {
    TEST_BLOCK &block = run->blocks[i];
    if (!block.tree) continue;
    if (block.fixed) obj_release_tree_images(block.tree, block.count);
    popup_link_forget(block.tree, block.count);
    mem_free(block.tree);
  }
  mem_free(run->blocks);
  mem_free(run->names);
  mem_free(run);
}

bool is_tree_link(int kind) {
  return kind == EXT_KIND_SUBMENU_LINK || kind == EXT_KIND_FTEXT_LINK || kind == EXT_KIND_FTEXT_28;
}

// The block of a tree, made when it has none yet; -1 when memory ran out.
int block_of(TEST_RUN *run, const OBJ_NODE *root) {
  for (int i = 0; i < run->block_count; ++i)
    if (run->blocks[i].root == root) return i;
  TEST_BLOCK &block = run->blocks[run->block_count];
  block.root = root;
  block.tree = rsc_tree_runtime(const_cast<OBJ_NODE *>(root), &block.count);
  // Making the block numbered the linked tree from its own root; its entry keeps its numbers.
  tree_renumber(const_cast<OBJ_NODE *>(root), 0);
  if (!block.tree) return -1;
  return run->block_count++;
}

void show_missing(RSC_ENTRY *entry, OBJ_NODE *link) {
  const char *name = obj_ext_target_name(link);
  WINDOW_RECORD *window = static_cast<WINDOW_RECORD *>(entry->window);
  if (window && window->open_count > 0 && window->id == WINDOW_KIND_TREE) {
    int x, y;
    ed_obj_screen_pos(window, link, &x, &y);
    bubble_show(window->ws, objdlg_module_string(OD_POPUP_MISSING), x, y, link->ob_width, link->ob_height,
                name ? name : "");
  } else {
    bubble_show(nullptr, objdlg_module_string(OD_POPUP_MISSING), 0, 0, 0, 0, name ? name : "");
  }
}

// The objects of the tested tree in array form with their links: each popup and list link
// points at the array of the tree it names (a list also gets an empty text, as the loader
// leaves it), each list served by hooks gets an empty list. Null when memory ran out.
TEST_RUN *make_run(OBJ_NODE *root, const std::vector<OBJ_NODE *> &links) {
  TEST_RUN *run = static_cast<TEST_RUN *>(mem_calloc(sizeof(TEST_RUN)));
  if (!run) return nullptr;
  run->blocks = static_cast<TEST_BLOCK *>(mem_calloc(static_cast<int32_t>(sizeof(TEST_BLOCK) * (links.size() + 1))));
  if (!run->blocks || block_of(run, root) != 0) {
    run_free(run);
    return nullptr;
  }
  // The numbers of the array's rows, before the linked trees are made.
  std::vector<int> rows;
  for (OBJ_NODE *link : links) rows.push_back(link->index);
  OBJECT *tree = run->blocks[0].tree;
  run->name_count = run->blocks[0].count;
  run->names = static_cast<char(*)[OBJ_NAME_SIZE]>(mem_calloc(OBJ_NAME_SIZE * run->name_count));
  if (!run->names) {
    run_free(run);
    return nullptr;
  }
  tree_walk(root, false, [&](OBJ_NODE *node, int) {
    if (node->index >= 0 && node->index < run->name_count)
      str_lcopy(run->names[node->index], OBJ_NAME_SIZE, obj_name_or_unnamed(node));
    return true;
  });
  for (size_t i = 0; i < links.size(); ++i) {
    OBJ_NODE *link = links[i];
    int kind = obj_ext_kind(link);
    int row = rows[i];
    if (kind == EXT_KIND_FTEXT_SELF) {
      if (!lb_attach(tree, row, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr)) {
        run_free(run);
        return nullptr;
      }
      continue;
    }
    const OBJ_NODE *target = obj_ext_target(link);
    TEDINFO *ted = tree[row].ob_spec.tedinfo;
    if (!target || target == link || !ted) continue;
    int block = block_of(run, target);
    if (block < 0) {
      run_free(run);
      return nullptr;
    }
    ted->te_pvalid = reinterpret_cast<char *>(run->blocks[block].tree);
    popup_link_add(run->blocks[block].tree);
    if (kind != EXT_KIND_SUBMENU_LINK && ted->te_ptext) ted->te_ptext[0] = 0;
  }
  // The tested tree's nodes get the numbers the editor gives them.
  tree_renumber(root, 0);
  for (int i = 0; i < run->block_count; ++i) {
    obj_fix_tree_images(run->blocks[i].tree, run->blocks[i].count);
    run->blocks[i].fixed = 1;
  }
  return run;
}

int16_t test_dialog_filter(DLG_STATE *state, int exit_code) {
  TEST_RUN *run = static_cast<TEST_RUN *>(state->user);
  bool own_look = run->doc_look.look_id == LOOK_OWN;
  uint16_t word = static_cast<uint16_t>(exit_code);
  bool none = exit_code == DLG_EXIT_NONE;
  int object = none ? -1 : word & 0x7FFF;
  bool twice = !none && (word & DLG_EXIT_DOUBLE);
  uint16_t flags = object >= 0 && object < run->name_count ? state->tree[object].ob_flags : 0;
  // Closing ends the test and the root goes on, except in the program's own look, where both
  // are reported as the running program would get them.
  if (!own_look && none) return 0;
  if (!own_look && object == 0) return -2;
  if (object > 0 && !(flags & (OF_EXIT | OF_TOUCHEXIT))) return -2;
  if (flags & OF_TOUCHEXIT) evt_wait_release(ALL_BUTTONS);
  const char *format = treewin_module_string(TREEWIN_TEST_EXIT);
  const char *name = object >= 0 && object < run->name_count ? run->names[object] : "<unnamed>";
  char *shown = alert_escape_arg(name, alert_arg_room(format, 2));
  OBJLOOK dialog_look = look_interface;
  look_interface = run->program_look;
  int answer = alert_printf(format, static_cast<int>(static_cast<int16_t>(word)),
                            static_cast<unsigned>(object & 0xFFFF), shown ? shown : "", twice ? "|(Double click)" : "");
  look_interface = dialog_look;
  mem_free(shown);
  if (answer != 1) return 0;
  return (flags & OF_RBUTTON) ? -2 : -1;
}

void test_dialog_close(void *user, int) { run_free(static_cast<TEST_RUN *>(user)); }

}  // namespace

int treewin_test_dialog(RSC_ENTRY *entry) {
  if (!entry || !entry->data.tree) return 0;
  WINDOW_RECORD *window = static_cast<WINDOW_RECORD *>(entry->window);
  if (window && window->id == WINDOW_KIND_TREE) treewin_collapse(window);
  OBJ_NODE *root = entry->data.tree;
  std::vector<OBJ_NODE *> links;
  OBJ_NODE *missing = nullptr;
  tree_walk(root, false, [&](OBJ_NODE *node, int) {
    int kind = obj_ext_kind(node);
    if (kind == EXT_KIND_FTEXT_SELF) links.push_back(node);
    if (!is_tree_link(kind)) return true;
    if (!obj_ext_target(node)) {
      if (node->ob_flags & LINK_MAY_BE_MISSING) return true;
      missing = node;
      return false;
    }
    links.push_back(node);
    return true;
  });
  if (missing) {
    show_missing(entry, missing);
    return 0;
  }
  TEST_RUN *run = make_run(root, links);
  if (!run) return 0;
  run->program_look = look_interface;
  run->doc_look = ed_node_look(root);
  OBJLOOK saved_interface = look_interface, saved_current = look_current;
  look_interface = run->doc_look;
  obj_look_set(&run->doc_look);
  OBJECT *tree = run->blocks[0].tree;
  GRECT placed;
  obj_center(tree, &placed);
  int16_t cancel = DLG_EXIT_NONE;
  dlg_do(tree, test_dialog_filter, &cancel, 0, test_dialog_close, nullptr, nullptr, run);
  look_interface = saved_interface;
  obj_look_set(&saved_current);
  return 1;
}

void treewin_test_entry(WINDOW_RECORD *, RSC_ENTRY *entry) { treewin_test_dialog(entry); }
