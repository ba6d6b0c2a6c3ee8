// Find on documents built for each case: the text test, which objects and entries each kind of
// search hits and in what order (a String search takes shortcut strings, a name search never a
// root, a wildcard any case, alerts too), each hit opened in its editor, a property dialog
// already open only topped, a window that cannot be made, and a tree that changed or a
// document that went away under the search.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/corpus.h"
#include "editor/app/desk_icons.h"
#include "editor/app/find_dialog.h"
#include "editor/app/modules/find_module.h"
#include "editor/core/editor_upcalls.h"
#include "editor/core/entry_editors.h"
#include "editor/core/find_state.h"
#include "gem/window/win_close.h"
#include "platform/testkit/scripted_providers.h"
#include "support/str.h"
#include "trees_fixture.h"

namespace {

// What the editors were asked to open, one line each: "objects <entry>/<object>" for the
// property dialogs of a tree's objects, "editor <entry>" for an alert's or free string's.
std::vector<std::string> opened;

std::string object_label(const OBJ_NODE *node) {
  return node->name[0] ? node->name : "#" + std::to_string(node->index);
}
int record_objects(RSC_ENTRY *entry, OBJ_NODE *object) {
  opened.push_back("objects " + std::string(entry->name) + "/" + object_label(object));
  return 1;
}
WINDOW_RECORD *record_editor(WINDOW_RECORD *window, RSC_ENTRY *entry) {
  opened.push_back("editor " + std::string(entry->name));
  return window;
}
WINDOW_RECORD *no_window(DESK_GROUP *) { return nullptr; }

// The window on top of the screen (the editors' windows stand outside a frame here).
PF_HWND top_window() { return pf_get_top_window(nullptr); }

OBJ_NODE *named(OBJ_NODE *node, const char *name) {
  str_lcopy(node->name, sizeof node->name, name);
  return node;
}

class Find : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    pf_script_install();
    opened.clear();
    open_world();
    desk_icons_install();
    find_reset();
    treewin_commands.objdlg_edit_all = record_objects;
    ENTRY_EDITOR texts = {};
    texts.open = record_editor;
    entry_editors_register(ENTRY_ALERT, &texts);
    entry_editors_register(ENTRY_STRING, &texts);
    icon = desk_add_icon(0, DESK_DOCUMENT, 300, 200, "FIND", static_cast<const char *>(nullptr));
    ASSERT_NE(icon, nullptr);
    doc = resource_icon_doc(icon);
    doc->loaded = 1;
    build();
  }
  void TearDown() override {
    while (desk.groups && desk_remove_icon(desk.groups, 1, 0)) {
    }
    find_reset();
    entry_editors_reset();
    app_install();
    TreesTest::TearDown();
  }

  // DIALOG1: a box with a button "Ok", a shortcut string "Cancel" and a text "okay" named
  // Mopen; the root is named MOPEN. FORM1: a box with a formatted text whose template is
  // "Name: ____" and an icon "OK". Then (the trees come first) ALERT1 "[1][Press ok][OK]" and
  // STRING1 "ok".
  void build() {
    OBJ_NODE *root = named(mk(G_BOX, 0, 0, 200, 100), "MOPEN");
    add(root, mk_string(G_BUTTON, "Ok", 8, 8, 40, 16));
    add(root, mk_string(G_SHORTCUT, "Cancel", 8, 24, 60, 16));
    add(root, named(mk_ted(G_TEXT, "okay", "", "", 8, 40, 40, 16), "Mopen"));
    dialog = add_tree(doc, ENTRY_DIALOG, "DIALOG1", root);
    doc_add_entry(doc, ENTRY_ALERT, "ALERT1", str_dup("[1][Press ok][OK]"), 1, 0);
    doc_add_entry(doc, ENTRY_STRING, "STRING1", str_dup("ok"), 1, 0);
    OBJ_NODE *form = mk(G_BOX, 0, 0, 200, 100);
    add(form, mk_ted(G_FTEXT, "", "Name: ____", "X", 8, 8, 80, 16));
    OBJ_NODE *icon_node = mk(G_ICON, 8, 30, 48, 40, 0, 0, 0, 0);
    ICONBLK *block = static_cast<ICONBLK *>(mem_calloc(sizeof(ICONBLK)));
    block->ib_ptext = str_dup("OK");
    icon_node->spec.iconblk = block;
    add(form, icon_node);
    add_tree(doc, ENTRY_FORM, "FORM1", form);
  }

  void criteria(int kind, const char *text, int case_sensitive = 0, int type = G_BOX, const char *name = "") {
    find_state.kind = kind;
    str_lcopy(find_state.text, sizeof find_state.text, text);
    find_state.wildcard = std::strpbrk(text, "*?") != nullptr;
    find_state.case_sensitive = case_sensitive;
    find_state.type = type;
    str_lcopy(find_state.name, sizeof find_state.name, name);
  }
  // The search from the start until it ends: what each hit opened, and whether it ended with
  // the beep of no further hit.
  std::vector<std::string> search_all() {
    opened.clear();
    size_t beeps = pf_script_record().beeps.size();
    find_start(icon);
    for (int n = 0; n < 20 && find_next(); ++n) {
    }
    EXPECT_EQ(pf_script_record().beeps.size(), beeps + 1) << "the end of the search beeps once";
    EXPECT_FALSE(find_active);
    EXPECT_EQ(find_state.target, nullptr);
    return opened;
  }

  DESK_GROUP *icon = nullptr;
  RSC_DOC *doc = nullptr;
  RSC_ENTRY *dialog = nullptr;
};

using Hits = std::vector<std::string>;

}  // namespace

// The text test: a wildcard is the whole text in any case, whatever the case radios say; else
// the search text inside the text, with case or without; an empty text matches only with case.
TEST_F(Find, TheTextTestFollowsWildcardsAndCase) {
  struct Case {
    const char *search;
    int case_sensitive;
    const char *text;
    bool matches;
  } cases[] = {
      {"*ok*", 1, "Press OK", true}, {"*ok*", 0, "Press OK", true}, {"ok", 1, "Press OK", false},
      {"ok", 0, "Press OK", true},   {"OK", 1, "Press OK", true},   {"o?", 1, "OK", true},
      {"o?", 1, "OKAY", false},      {"", 1, "anything", true},     {"", 0, "anything", false},
      {"\x84", 0, "\x8E", true},  // the Atari umlauts fold as letters
  };
  for (const Case &c : cases) {
    criteria(FIND_BY_TEXT, c.search, c.case_sensitive);
    EXPECT_EQ(find_text_match(c.text) != 0, c.matches)
        << "'" << c.search << "' case " << c.case_sensitive << " in '" << c.text << "'";
  }
}

// Each kind of search walks the whole document in order and opens every hit in its editor: the
// objects' property dialogs for objects, the editors of alerts and free strings, which a text
// search alone looks at; Find last goes on after each hit, an alert's among them.
TEST_F(Find, EachSearchOpensEveryHitInOrder) {
  struct Case {
    const char *name;
    int kind;
    const char *text;
    int case_sensitive;
    int type;
    const char *object_name;
    Hits hits;
  } cases[] = {
      {"type String takes the shortcut string", FIND_BY_TYPE, "", 0, G_STRING, "", {"objects DIALOG1/#2"}},
      {"type Box never the root", FIND_BY_TYPE, "", 0, G_BOX, "", {}},
      {"type Icon", FIND_BY_TYPE, "", 0, G_ICON, "", {"objects FORM1/#2"}},
      {"a name in any case, never a root", FIND_BY_NAME, "", 0, G_BOX, "mopen", {"objects DIALOG1/Mopen"}},
      {"a wildcard: whole texts in any case, alerts too",
       FIND_BY_TEXT,
       "*ok*",
       1,
       G_BOX,
       "",
       {"objects DIALOG1/#1", "objects DIALOG1/Mopen", "objects FORM1/#2", "editor ALERT1", "editor STRING1"}},
      {"with case", FIND_BY_TEXT, "ok", 1, G_BOX, "", {"objects DIALOG1/Mopen", "editor ALERT1", "editor STRING1"}},
      {"a template is the text of a formatted text", FIND_BY_TEXT, "name:", 0, G_BOX, "", {"objects FORM1/#1"}},
      {"an empty text with case: every text",
       FIND_BY_TEXT,
       "",
       1,
       G_BOX,
       "",
       {"objects DIALOG1/#1", "objects DIALOG1/#2", "objects DIALOG1/Mopen", "objects FORM1/#1", "objects FORM1/#2",
        "editor ALERT1", "editor STRING1"}},
      {"an empty text without case: nothing", FIND_BY_TEXT, "", 0, G_BOX, "", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    criteria(c.kind, c.text, c.case_sensitive, c.type, c.object_name);
    EXPECT_EQ(search_all(), c.hits);
  }
}

// A hit in a tree opens the tree's editor on a new document window and the object's property
// dialog in it; the next hit in the same tree uses that window. A hit whose object has its
// property dialog open only tops that window.
TEST_F(Find, AHitOpensTheTreeEditorAndAnOpenPropertyDialogIsOnlyTopped) {
  criteria(FIND_BY_TEXT, "*ok*");
  find_start(icon);
  ASSERT_EQ(find_next(), 1);
  WINDOW_RECORD *editor = static_cast<WINDOW_RECORD *>(dialog->window);
  ASSERT_NE(editor, nullptr) << "the tree editor is open on the hit's entry";
  EXPECT_GT(editor->open_count, 0);
  EXPECT_EQ(find_state.editor, editor);
  EXPECT_EQ(find_state.open_mode, FIND_OPEN_OBJECT);
  EXPECT_EQ(opened, Hits{"objects DIALOG1/#1"});

  // The next hit's object has its dialog open already: that window comes to the top, nothing
  // else opens.
  WINDOW_RECORD *property = docwin_open(icon);
  ASSERT_NE(property, nullptr);
  OBJ_NODE *next = obj_find_by_index(dialog->data.tree, 3);
  next->window = property;
  win_top(editor);
  kit_dispatch_pending();
  ASSERT_EQ(top_window(), editor->ws->window);
  opened.clear();
  ASSERT_EQ(find_next(), 1);
  kit_dispatch_pending();
  EXPECT_EQ(find_state.object, next);
  EXPECT_EQ(top_window(), property->ws->window);
  EXPECT_TRUE(opened.empty()) << opened[0];
  next->window = nullptr;
  win_close(property, 1);
}

// A window that cannot be made ends the step with 0, but the hit stays: the search goes on
// after it once windows can be made again.
TEST_F(Find, AWindowThatCannotBeMadeKeepsTheHit) {
  criteria(FIND_BY_TEXT, "*ok*");
  find_start(icon);
  auto docwin_open = editor_upcalls.docwin_open;
  editor_upcalls.docwin_open = no_window;
  EXPECT_EQ(find_next(), 0);
  EXPECT_TRUE(find_active) << "the search can go on";
  EXPECT_EQ(find_state.entry, dialog);
  EXPECT_EQ(object_label(find_state.object), "#1");
  EXPECT_TRUE(opened.empty());
  editor_upcalls.docwin_open = docwin_open;
  ASSERT_EQ(find_next(), 1);
  EXPECT_EQ(opened, Hits{"objects DIALOG1/Mopen"});
}

// A change of a tree's structure makes the next step start afresh; a document that goes away
// ends its search.
TEST_F(Find, AChangedTreeRestartsAndARemovedDocumentEndsTheSearch) {
  criteria(FIND_BY_TEXT, "*ok*");
  find_start(icon);
  ASSERT_EQ(find_next(), 1);
  ASSERT_EQ(find_next(), 1);
  obj_tree_delete(find_state.object);
  entry_tree_changed(dialog, static_cast<WINDOW_RECORD *>(dialog->window));
  opened.clear();
  ASSERT_EQ(find_next(), 1);
  EXPECT_EQ(opened, Hits{"objects DIALOG1/#1"}) << "from the start again";

  ASSERT_TRUE(desk_remove_icon(icon, 1, 1));
  EXPECT_FALSE(find_active);
  EXPECT_EQ(find_state.doc, nullptr);
  EXPECT_EQ(find_next(), 0);
}

// The dialog's OK searches a resource icon's document that no window has loaded yet: it is
// loaded first, and the first button of the file is found.
TEST_F(Find, TheDialogLoadsTheDocumentOfAnIconFirst) {
  const std::string path = std::string(::testing::TempDir()) + "find_unloaded.rsc";
  std::filesystem::copy_file(corpus_dir() + "/freemint+teradesk/rsc/en/desktop.rsc", path,
                             std::filesystem::copy_options::overwrite_existing);
  DESK_GROUP *other = desk_add_icon(0, DESK_DOCUMENT, 400, 200, "OTHER", static_cast<const char *>(nullptr));
  ASSERT_NE(other, nullptr);
  RSC_DOC *unloaded = resource_icon_doc(other);
  str_lcopy(unloaded->path, sizeof unloaded->path, path.c_str());
  unloaded->loaded = 0;
  OBJECT *tree = find_module_tree(FIND_DIALOG);
  for (int object = FD_BY_TYPE; object <= FD_TYPE_CICON; ++object) tree[object].ob_state &= ~OS_SELECTED;
  tree[FD_BY_TYPE].ob_state |= OS_SELECTED;
  tree[FD_TYPE_BUTTON].ob_state |= OS_SELECTED;
  find_state.target = other;
  kit_later([] { click_on_top(FD_OK); });
  EXPECT_EQ(find_dialog(), 1);
  EXPECT_TRUE(unloaded->loaded);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("objects ", 0), 0u) << opened[0];
  std::filesystem::remove(path);
}
