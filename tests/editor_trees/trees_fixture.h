// The tree editor's world on the test kit: the document window's world (desktop, fonts, object
// drawing, palette, captured alerts and balloons) with the tree editor installed, node trees
// built in code, and documents of them on resource icons of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/top_dialog.h"
#include "editor/app/desk_icons.h"
#include "editor/core/winpos.h"
#include "editor/trees/ed_tree.h"
#include "editor/trees/treewin.h"
#include "editor/trees/treewin_commands.h"
#include "editor_docwin/docwin_fixture.h"
#include "gem/objects/rect.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_close.h"
#include "gem/window/win_tree.h"
#include "platform/window_pos.h"
#include "resource/doc.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/mem.h"
#include "support/str.h"

// Nodes built in code; their texts and records belong to them, as a loaded tree's do.
inline OBJ_NODE *mk(int type, int x, int y, int w, int h, uint16_t flags = 0, uint16_t state = 0, int ext = 0,
                    intptr_t spec = 0x00011100) {
  OBJ_NODE *node = obj_new();
  node->type = static_cast<uint8_t>(type);
  node->ext_type = static_cast<uint8_t>(ext);
  node->ob_flags = flags;
  node->ob_state = state;
  node->ob_x = static_cast<int16_t>(x);
  node->ob_y = static_cast<int16_t>(y);
  node->ob_width = static_cast<int16_t>(w);
  node->ob_height = static_cast<int16_t>(h);
  node->spec.index = spec;
  return node;
}
inline OBJ_NODE *mk_string(int type, const char *text, int x, int y, int w, int h, uint16_t flags = 0,
                           uint16_t state = 0, int ext = 0) {
  OBJ_NODE *node = mk(type, x, y, w, h, flags, state, ext, 0);
  node->spec.free_string = str_dup(text);
  return node;
}
inline OBJ_NODE *mk_ted(int type, const char *text, const char *tmplt, const char *valid, int x, int y, int w, int h,
                        int ext = 0, uint16_t flags = 0, uint16_t state = 0) {
  OBJ_NODE *node = mk(type, x, y, w, h, flags, state, ext, 0);
  TEDINFO *ted = static_cast<TEDINFO *>(mem_calloc(sizeof(TEDINFO)));
  ted->te_ptext = str_dup(text);
  ted->te_ptmplt = str_dup(tmplt);
  ted->te_pvalid = str_dup(valid);
  ted->te_font = 3;
  ted->te_color = 0x1180;
  ted->te_thickness = (type == G_BOXTEXT || type == G_FBOXTEXT) ? -1 : 0;
  ted->te_txtlen = static_cast<int16_t>(std::strlen(text) + 1);
  ted->te_tmplen = static_cast<int16_t>(std::strlen(tmplt) + 1);
  node->spec.tedinfo = ted;
  return node;
}
inline OBJ_NODE *add(OBJ_NODE *parent, OBJ_NODE *node) {
  obj_add_child(parent, node);
  return node;
}

class TreesTest : public DocwinTest {
 protected:
  void SetUp() override {
    DocwinTest::SetUp();
    saved_settings = settings;
    // The tree editor's own commands as the start installs them; the later ones give their
    // message.
    treewin_commands = treewin_commands_defaults();
    trees_install();
    // The desktop's icons as the editor makes them (parked objects among them).
    desk_icons_install();
    alert_set_form_hook(answer_alert);
    alert_answers().clear();
  }
  void TearDown() override {
    // Parked objects are the desktop's to free.
    for (bool found = true; found;) {
      found = false;
      if (DESK_GROUP *g = desk.groups) do {
          if (g->kind == DESK_PARKED) {
            desk_remove_icon(g, 1, 0);
            found = true;
            break;
          }
          g = g->next;
        } while (g != desk.groups);
    }
    treewin_commands = treewin_commands_defaults();
    settings = saved_settings;
    DocwinTest::TearDown();
  }

  // Alerts are recorded and answered with the next of alert_answers() (1 when none is left).
  static std::vector<int> &alert_answers() {
    static std::vector<int> answers;
    return answers;
  }
  static int answer_alert(int button, const char *alert) {
    capture_alert(button, alert);
    if (alert_answers().empty()) return 1;
    int answer = alert_answers().front();
    alert_answers().erase(alert_answers().begin());
    return answer;
  }

  // The desktop's world for tree windows at work: the object view without the palette, the grid
  // of 8 by 16, Normal mode, modal dialogs and no property dialogs after a drop.
  WINDOW_RECORD *open_editing_world() {
    WINDOW_RECORD *desktop = open_world();
    settings.asicons[win_kind_slot(WINDOW_KIND_TREE)] = TREEWIN_OBJECTS;
    settings.parts[win_kind_slot(WINDOW_KIND_TREE)] = 0;
    settings.editobjs = 0;
    settings.snapx = 8;
    settings.snapy = 16;
    settings.safety = 1;
    settings.dialwind = 0;
    return desktop;
  }
  // A document of the dialect on a resource icon of its own (the fixture frees both).
  DESK_GROUP *make_doc(int dialect, RSC_DOC **out) {
    RSC_DOC *doc = doc_new("/tmp/trees_fixture.rsc", "fixture");
    doc->ext_dialect = dialect;
    *out = doc;
    return adopt(doc);
  }
  static RSC_ENTRY *add_tree(RSC_DOC *doc, int kind, const char *name, OBJ_NODE *root) {
    RSC_ENTRY *entry = doc_add_entry(doc, kind, name, root, 1, 0);
    tree_renumber(root, 0);
    return entry;
  }

  // A point of a node in the window on the screen, dx, dy inside it.
  static PF_POINT node_point(WINDOW_RECORD *window, const OBJ_NODE *node, int dx = 2, int dy = 2) {
    int x, y;
    ed_obj_screen_pos(window, node, &x, &y);
    return work_point(window, x + dx, y + dy);
  }
  // Clicks (twice for a double click) a few pixels into an object of the dialog or popup on top,
  // dx pixels from its left edge.
  static void click_in_dialog(OBJECT *tree, int object, int dx = 4, int clicks = 1) {
    int16_t x, y;
    objc_offset(tree, static_cast<int16_t>(object), &x, &y);
    PF_POINT origin = {0, 0};
    pf_client_to_screen(dlgwin_top, &origin);
    kit_advance(1000);
    for (int i = 0; i < clicks; i++) kit_click(PF_BUTTON_LEFT, origin.x + x + dx, origin.y + y + 4);
  }
  // A click a few pixels into an object of the dialog or popup window on top.
  static void click_on_top(int object) { click_on_top_dialog(object); }
  static void click(int button, PF_POINT p) {
    kit_click(button, p.x, p.y);
    kit_dispatch_pending();
  }

  SETTINGS saved_settings;
};
