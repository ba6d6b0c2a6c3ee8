// The entry-editor table: what each kind does while no editor fills its row (as the program
// behaves without the entry editors), what a registration changes, and the roads that reach an
// entry's editor through it: the property dialog, navigation, a window opening another entry,
// and retitling.
#include "editor/core/entry_editors.h"

#include <string>
#include <vector>

#include "editor/core/doc_windows.h"
#include "editor/core/editor_upcalls.h"
#include "editor/core/entry_nav.h"
#include "editor/core/winpos.h"
#include "gem_desktop/desk_fixture.h"
#include "resource/doc.h"

namespace {

// What the recording functions saw, one line each: "<slot> <entry name or window id>".
std::vector<std::string> seen;

std::string name_of(const RSC_ENTRY *entry) { return entry ? entry->name : "null"; }
std::string id_of(const WINDOW_RECORD *window) { return window ? std::to_string(window->id) : "null"; }

WINDOW_RECORD *record_open(WINDOW_RECORD *window, RSC_ENTRY *entry) {
  seen.push_back("open " + name_of(entry) + " from " + id_of(window));
  return window;
}
int record_edit(WINDOW_RECORD *window, RSC_ENTRY *entry) {
  seen.push_back("edit " + name_of(entry) + " from " + id_of(window));
  return 7;
}
void record_retitle(WINDOW_RECORD *editor) { seen.push_back("retitle " + id_of(editor)); }
void record_test(WINDOW_RECORD *window, RSC_ENTRY *entry) {
  seen.push_back("test " + name_of(entry) + " from " + id_of(window));
}
int record_close(WINDOW_RECORD *editor, int flag) {
  seen.push_back("close " + id_of(editor) + " flag " + std::to_string(flag));
  return 1;
}
// A menu editor whose layout changes the menu.
int record_relayout(WINDOW_RECORD *editor) {
  seen.push_back("lay out " + id_of(editor));
  return 1;
}
int record_entry_dialog(WINDOW_RECORD *window, RSC_ENTRY *entry) {
  seen.push_back("entry dialog " + name_of(entry) + " from " + id_of(window));
  return 5;
}
WINDOW_RECORD *record_docwin_open(WINDOW_RECORD *window, RSC_ENTRY *entry) {
  seen.push_back("document window opens " + name_of(entry) + " from " + id_of(window));
  return nullptr;
}
void record_docwin_title(WINDOW_RECORD *window) { seen.push_back("document window title " + id_of(window)); }

const char *const kind_names[ENTRY_KIND_MAX + 1] = {"tree",   "form",  "menu",  "dialog", "alert",
                                                    "string", "image", "mouse", "more",   "user"};

class EntryEditors : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    seen.clear();
    entry_editors_reset();
    kept_upcalls = editor_upcalls;
    editor_upcalls = editor_upcalls_inert();
    editor_upcalls.entry_dialog = record_entry_dialog;
    editor_upcalls.docwin_open_entry = record_docwin_open;
    editor_upcalls.docwin_set_title = record_docwin_title;
    doc = doc_new("/nowhere/kinds.rsc", "kinds");
    ASSERT_NE(doc, nullptr);
    for (int kind = 0; kind <= ENTRY_KIND_MAX; kind++) {
      entries[kind] = doc_add_entry(doc, kind, kind_names[kind], nullptr, 1, 0);
      ASSERT_NE(entries[kind], nullptr);
    }
    open_desktop();
    window = win_create(0x0FFF, WINDOW_KIND_DOCUMENT);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    doc_free(doc, 1);
    entry_editors_reset();
    editor_upcalls = kept_upcalls;
    DesktopTest::TearDown();
  }
  // The alerts shown since the last call.
  static int alerts_shown() {
    int n = static_cast<int>(alerts().size());
    alerts().clear();
    return n;
  }

  EDITOR_UPCALLS kept_upcalls;
  RSC_DOC *doc = nullptr;
  RSC_ENTRY *entries[ENTRY_KIND_MAX + 1] = {};
  WINDOW_RECORD *window = nullptr;
};

TEST_F(EntryEditors, WithoutEditorsEveryKindBehavesAsTheProgramDidBefore) {
  // Trees and BubbleGEM sets have the entry dialog as their property dialog; the others have
  // none yet.
  struct Case {
    int kind;
    bool entry_dialog;
  } cases[] = {{ENTRY_TREE, true},     {ENTRY_FORM, true},    {ENTRY_MENU, true},   {ENTRY_DIALOG, true},
               {ENTRY_ALERT, false},   {ENTRY_STRING, false}, {ENTRY_IMAGE, false}, {ENTRY_MOUSE, false},
               {ENTRY_BGH_MORE, true}, {ENTRY_BGH_USER, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(kind_names[c.kind]);
    const ENTRY_EDITOR *row = entry_editor(c.kind);
    RSC_ENTRY *entry = entries[c.kind];
    alerts().clear();
    seen.clear();
    EXPECT_EQ(row->open(window, entry), window) << "the window stays as it is";
    ASSERT_EQ(alerts_shown(), 1);
    row->test(window, entry);
    EXPECT_EQ(alerts_shown(), 1);
    row->retitle(window);
    EXPECT_EQ(alerts_shown(), 0);
    if (c.entry_dialog) {
      EXPECT_EQ(row->edit(window, entry), 5);
      EXPECT_EQ(seen, std::vector<std::string>{"entry dialog " + std::string(kind_names[c.kind]) + " from 2"});
      EXPECT_EQ(alerts_shown(), 0);
    } else {
      EXPECT_EQ(row->edit(window, entry), 0);
      EXPECT_EQ(alerts_shown(), 1);
      EXPECT_TRUE(seen.empty());
    }
  }
}

TEST_F(EntryEditors, TheDefaultMessageIsNotImplementedAndTheDefaultCloseClosesTheWindow) {
  entry_editor(ENTRY_ALERT)->open(window, entries[ENTRY_ALERT]);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].find("not implemented"), std::string::npos) << alerts()[0];
  WINDOW_RECORD *editor = win_create(0x0FFF, WINDOW_KIND_FREE_IMAGE);
  ASSERT_TRUE(win_open(editor));
  EXPECT_GT(editor->open_count, 0);
  EXPECT_EQ(entry_editor(ENTRY_IMAGE)->close(editor, 0), 1);
  EXPECT_EQ(editor->open_count, 0);
}

TEST_F(EntryEditors, AKindOutsideTheDocumentsKindsHasNoEditor) {
  const ENTRY_EDITOR *row = entry_editor(ENTRY_KIND_MAX + 1);
  EXPECT_EQ(row, entry_editor(-1));
  EXPECT_EQ(row->open(window, entries[0]), window);
  EXPECT_EQ(row->edit(window, entries[0]), 0);
  row->test(window, entries[0]);
  EXPECT_TRUE(alerts().empty());
  EXPECT_TRUE(seen.empty());
  const ENTRY_EDITOR editor = {record_open, record_edit, record_retitle, record_test, record_close, nullptr, nullptr};
  entry_editors_register(ENTRY_KIND_MAX + 1, &editor);
  entry_editors_register(-1, &editor);
  EXPECT_EQ(entry_editor(ENTRY_KIND_MAX + 1)->open(window, entries[0]), window);
  EXPECT_TRUE(seen.empty()) << "a registration of an unknown kind is ignored";
}

TEST_F(EntryEditors, ARegistrationFillsOnlyItsKindAndTheSlotsItGives) {
  const ENTRY_EDITOR editor = {record_open, nullptr, record_retitle, nullptr, nullptr, nullptr, nullptr};
  entry_editors_register(ENTRY_ALERT, &editor);
  entry_editor(ENTRY_ALERT)->open(window, entries[ENTRY_ALERT]);
  entry_editor(ENTRY_ALERT)->retitle(window);
  EXPECT_EQ(seen, (std::vector<std::string>{"open alert from 2", "retitle 2"}));
  EXPECT_TRUE(alerts().empty());
  // The slots it left empty keep their defaults; the other kinds keep theirs.
  entry_editor(ENTRY_ALERT)->test(window, entries[ENTRY_ALERT]);
  EXPECT_EQ(entry_editor(ENTRY_ALERT)->edit(window, entries[ENTRY_ALERT]), 0);
  entry_editor(ENTRY_STRING)->open(window, entries[ENTRY_STRING]);
  EXPECT_EQ(alerts_shown(), 3);
  EXPECT_EQ(seen.size(), 2u);
  entry_editors_reset();
  seen.clear();
  entry_editor(ENTRY_ALERT)->open(window, entries[ENTRY_ALERT]);
  EXPECT_TRUE(seen.empty()) << "reset gives the row its defaults back";
  EXPECT_EQ(alerts_shown(), 1);
}

TEST_F(EntryEditors, TheRoadsToAnEditorGoThroughTheTable) {
  const ENTRY_EDITOR editor = {record_open, record_edit, record_retitle, record_test, record_close, nullptr, nullptr};
  entry_editors_register(ENTRY_DIALOG, &editor);
  entry_editors_register(ENTRY_ALERT, &editor);
  WINDOW_RECORD *dialog_editor = win_create(0x0FFF, WINDOW_KIND_TREE);
  dialog_editor->owner_data = entries[ENTRY_DIALOG];
  entries[ENTRY_DIALOG]->window = dialog_editor;

  EXPECT_EQ(doc_entry_edit(window, entries[ENTRY_ALERT]), 7);
  EXPECT_EQ(doc_entry_edit(window, entries[ENTRY_DIALOG]), 7);
  // A tree's editor takes the window it is opened from over; an alert's opens as from the
  // document window, once the window is closed.
  doc_entry_open_window(dialog_editor, entries[ENTRY_DIALOG]);
  doc_entry_open_window(window, entries[ENTRY_ALERT]);
  // Going to a neighbour closes the entry's editor through its row.
  EXPECT_EQ(doc_entry_next(entries[ENTRY_DIALOG]), entries[ENTRY_ALERT]);
  EXPECT_EQ(doc_entry_prev(entries[ENTRY_DIALOG]), entries[ENTRY_MENU]);
  // An entry editor is retitled by its entry's row, a document window by the document window.
  dialog_editor->open_count = 1;
  win_retitle(dialog_editor);
  win_retitle(window);
  EXPECT_EQ(seen, (std::vector<std::string>{"edit alert from 2", "edit dialog from 2", "open dialog from 3",
                                            "document window opens alert from null", "close 3 flag 0", "close 3 flag 0",
                                            "retitle 3", "document window title 2"}));
  EXPECT_TRUE(alerts().empty());
  dialog_editor->open_count = 0;
  entries[ENTRY_DIALOG]->window = nullptr;
}

TEST_F(EntryEditors, InertUpcallsLeaveTheDocumentWindowsAndTheMenuAlone) {
  editor_upcalls = editor_upcalls_inert();
  EXPECT_EQ(entry_editor(ENTRY_DIALOG)->edit(window, entries[ENTRY_DIALOG]), 0);
  EXPECT_EQ(doc_entry_open_window(window, entries[ENTRY_ALERT]), nullptr);
  win_retitle(window);
  window_menu_docs();
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(alerts().empty());
}

}  // namespace

namespace {

// A change of a document's layout settings lays out the open editors of its entries through
// their rows; the document counts as changed only when a layout changed something.
TEST_F(EntryEditors, ALayoutChangeReachesTheOpenEditorsOfTheDocument) {
  DESK_GROUP icon = {};
  icon.kind = DESK_DOCUMENT;
  icon.payload = doc;
  WINDOW_RECORD *menu_editor = win_create(0x0FFF, WINDOW_KIND_MENU);
  WINDOW_RECORD *tree_editor = win_create(0x0FFF, WINDOW_KIND_TREE);
  ASSERT_NE(menu_editor, nullptr);
  ASSERT_NE(tree_editor, nullptr);
  menu_editor->owner_data = entries[ENTRY_MENU];
  tree_editor->owner_data = entries[ENTRY_DIALOG];
  for (WINDOW_RECORD *editor : {menu_editor, tree_editor}) {
    editor->owner_icon = &icon;
    editor->open_count = 1;
  }
  doc_set_modified(doc, 0);
  doc_relayout_windows(doc);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(doc->modified) << "without editors that lay out nothing changes";
  const ENTRY_EDITOR menus = {nullptr, nullptr, nullptr, nullptr, nullptr, record_relayout, nullptr};
  entry_editors_register(ENTRY_MENU, &menus);
  doc_relayout_windows(doc);
  EXPECT_EQ(seen, (std::vector<std::string>{"lay out 4"}));
  EXPECT_TRUE(doc->modified);
  for (WINDOW_RECORD *editor : {menu_editor, tree_editor}) {
    editor->open_count = 0;
    editor->owner_icon = nullptr;
    editor->owner_data = nullptr;
  }
}

}  // namespace
