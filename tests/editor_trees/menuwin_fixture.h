// The menu editor's world on the test kit: the tree editor's world with the menu editor
// registered, a menu of three titles built in code (a desk menu, a File menu with a submenu and
// an Edit menu) laid out as the editor lays it out, and helpers that open it and find its parts.
#pragma once

#include <string>
#include <vector>

#include "editor/trees/menu_layout.h"
#include "editor/trees/menu_shape.h"
#include "editor/trees/menuwin.h"
#include "gem/window/evt_record.h"
#include "node_children.h"
#include "platform/testkit/scripted_providers.h"
#include "trees_fixture.h"

class MenuwinTest : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    // The scripted services record the beeps.
    pf_script_install();
    desktop = open_world();
    settings.asicons[win_kind_slot(WINDOW_KIND_MENU)] = TREEWIN_OBJECTS;
    settings.parts[win_kind_slot(WINDOW_KIND_MENU)] = 1;
  }

  // A menu entry "MENU" of a document of its own: Desk (About, a line, six accessories), File
  // (Open ^O, Recent with the submenu one.rsc and two.rsc, Quit ^Q), Edit (Cut ^X, Copy ^C).
  RSC_ENTRY *menu_entry(RSC_DOC **out = nullptr) {
    RSC_DOC *doc = nullptr;
    group = make_doc(LOOK_OWN, &doc);
    if (out) *out = doc;
    return add_menu(doc, "MENU");
  }
  static RSC_ENTRY *add_menu(RSC_DOC *doc, const char *name, const char *edit_key = "^X") {
    OBJ_NODE *root = mk(G_IBOX, 0, 0, 640, 400, 0, 0, 0, 0);
    OBJ_NODE *bar = add(root, mk(G_BOX, 0, 0, 640, 18, 0, 0, 0, 0x00001100));
    OBJ_NODE *titles = add(bar, mk(G_IBOX, 16, 0, 200, 19, 0, 0, 0, 0));
    OBJ_NODE *area = add(root, mk(G_IBOX, 0, 19, 640, 300, 0, 0, 0, 0));
    for (const char *title : {" Desk", " File", " Edit"}) add(titles, mk_string(G_TITLE, title, 0, 0, 40, 19));
    OBJ_NODE *desk = add(area, mk(G_BOX, 0, 0, 80, 16, 0, 0, 0, 0x00FF1100));
    add(desk, mk_string(G_STRING, "  About...", 0, 0, 80, 16));
    add(desk, mk_string(G_STRING, "--------", 0, 0, 80, 16, 0, OS_DISABLED));
    for (int i = 1; i <= 6; ++i) add(desk, mk_string(G_STRING, "  Accessory", 0, 0, 80, 16));
    OBJ_NODE *file = add(area, mk(G_BOX, 0, 0, 80, 16, 0, 0, 0, 0x00FF1100));
    str_lcopy(add(file, mk_string(G_STRING, "  Open ^O", 0, 0, 80, 16))->name, OBJ_NAME_SIZE, "OPEN");
    OBJ_NODE *recent = add(file, mk_string(G_STRING, "  Recent", 0, 0, 80, 16));
    OBJ_NODE *submenu = add(recent, mk(G_BOX, 0, 0, 80, 32, 0, 0, 0, 0x00FF1100));
    add(submenu, mk_string(G_STRING, "  one.rsc", 0, 0, 80, 16));
    add(submenu, mk_string(G_STRING, "  two.rsc", 0, 0, 80, 16));
    str_lcopy(add(file, mk_string(G_STRING, "  Quit ^Q", 0, 0, 80, 16))->name, OBJ_NAME_SIZE, "QUIT");
    OBJ_NODE *edit = add(area, mk(G_BOX, 0, 0, 80, 16, 0, 0, 0, 0x00FF1100));
    add(edit, mk_string(G_STRING, (std::string("  Cut ") + edit_key).c_str(), 0, 0, 80, 16));
    add(edit, mk_string(G_STRING, "  Copy ^C", 0, 0, 80, 16));
    RSC_ENTRY *entry = add_tree(doc, ENTRY_MENU, name, root);
    menuwin_layout(root, 1, MENU_CHECK_NONE);
    doc->modified = doc->names_modified = 0;
    return entry;
  }
  WINDOW_RECORD *open_menu(RSC_ENTRY *entry) {
    WINDOW_RECORD *window = menuwin_open(nullptr, entry);
    EXPECT_NE(window, nullptr);
    // The document's icon, which the desktop of the tests does not hold.
    if (window && !window->owner_icon) window->owner_icon = group;
    kit_dispatch_pending();
    return window;
  }

  static MENU_SHAPE shape_of(RSC_ENTRY *entry) {
    MENU_SHAPE shape;
    menu_shape(entry->data.tree, &shape);
    return shape;
  }
  static std::vector<OBJ_NODE *> children(const OBJ_NODE *parent) { return node_children(parent); }
  static OBJ_NODE *title(RSC_ENTRY *entry, int n) { return children(shape_of(entry).title_line).at(n); }
  static OBJ_NODE *box(RSC_ENTRY *entry, int n) { return children(shape_of(entry).area).at(n); }
  static OBJ_NODE *item(RSC_ENTRY *entry, int box_n, int n) { return children(box(entry, box_n)).at(n); }
  static std::string text(const OBJ_NODE *node) { return node->spec.free_string ? node->spec.free_string : ""; }
  // The titles' first texts, blanks taken off, in ring order.
  static std::string title_texts(RSC_ENTRY *entry) {
    std::string out;
    for (OBJ_NODE *t : children(shape_of(entry).title_line)) {
      std::string s = text(t);
      s = s.substr(0, s.find('\n'));
      while (!s.empty() && s[0] == ' ') s.erase(0, 1);
      out += s + ";";
    }
    return out;
  }

  static int key(WINDOW_RECORD *window, uint16_t word, int shift = 0) {
    EVT_RECORD event{};
    evt_set_key(&event, word, shift);
    int quit = 0;
    return window->callbacks.wc_key(window, &event, &quit);
  }

  WINDOW_RECORD *desktop = nullptr;
  DESK_GROUP *group = nullptr;
};
