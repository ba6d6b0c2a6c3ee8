// The document window's command table as a table: every item of its menus "Index" and "New"
// has its row, the new entries of tree kinds and BubbleGEM sets open the entry dialog of their
// kind, new alerts, free strings and free images their dialogs.
#include <map>
#include <set>

#include "docwin_fixture.h"
#include "editor/app/entrydlg.h"
#include "editor/app/modules/docwin_module.h"
#include "editor/core/menu_commands.h"
#include "editor/core/safety.h"
#include "editor/icons/modules/imgdlg_module.h"
#include "editor/trees/modules/alertedit_module.h"
#include "editor/trees/modules/frs_module.h"
#include "gem/vdi/settings.h"
#include "gem/window/evt_record.h"
#include "gem/window/win_close.h"

namespace {

const char CORPUS_DESKTOP[] = "emutos+emutos/desk/desktop.rsc";

using DocwinCommands = DocwinTest;

std::vector<MENU_COMMAND> rows() {
  int count = 0;
  const MENU_COMMAND *table = docwin_menu_commands(&count);
  return std::vector<MENU_COMMAND>(table, table + count);
}

// The dialog window open on top, or null.
DLG_STATE *open_dialog() {
  for (WINDOW_RECORD *record = win_list; record; record = record->next)
    if (record->id == WIN_ID_DIALOG && record->open_count > 0) return dlg_of_window(record);
  return nullptr;
}

TEST_F(DocwinCommands, EveryItemOfTheMenusHasOneRow) {
  OBJECT *tree = docwin_module_tree(DOCWIN_MENU);
  ASSERT_NE(tree, nullptr);
  std::set<int> items;
  for (int box = tree[DW_MENU_BOXES].ob_head; box > 0 && box != DW_MENU_BOXES; box = tree[box].ob_next)
    for (int item = tree[box].ob_head; item > 0 && item != box; item = tree[item].ob_next)
      if (tree[item].ob_spec.free_string[0] != '-') items.insert(item);
  std::map<int, int> rows_of;
  for (const MENU_COMMAND &row : rows()) rows_of[row.command]++;
  for (int item : items) EXPECT_EQ(rows_of[item], 1) << "item " << item;
  for (const auto &[command, n] : rows_of) EXPECT_TRUE(items.count(command)) << "row of no item: " << command;
}

TEST_F(DocwinCommands, NewEntriesOpenTheDialogOfTheirKind) {
  open_world();
  settings.dialwind = 1;
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  WINDOW_RECORD *window = docwin_open(group);
  ASSERT_NE(window, nullptr);
  int entries = doc_of(group)->entry_count;
  struct Case {
    int item;
    OBJECT *tree;  // of the dialog
    int kind;      // of the entry dialog's record, -1 for the other dialogs
  } cases[] = {{DW_NEW_DIALOG, docwin_module_tree(NAME_TYPE_DIALOG), ENTRY_DIALOG},
               {DW_NEW_MENU, docwin_module_tree(NAME_TYPE_DIALOG), ENTRY_MENU},
               {DW_NEW_BGH_MORE, docwin_module_tree(NAME_TYPE_DIALOG), ENTRY_BGH_MORE},
               {DW_NEW_BGH_USER, docwin_module_tree(NAME_TYPE_DIALOG), ENTRY_BGH_USER},
               {DW_NEW_ALERT, alertedit_module_tree(ALERT_EDITOR), -1},
               {DW_NEW_STRING, frs_module_tree(FRS_DIALOG), -1},
               {DW_NEW_IMAGE, imgdlg_module_tree(IMGDLG_DIALOG), -1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.item);
    alerts().clear();
    EXPECT_EQ(docwin_menu_command(window, c.item), 1);
    DLG_STATE *state = open_dialog();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(state->tree, c.tree);
    if (c.kind >= 0) {
      const ENTRYDLG_RECORD *record = static_cast<const ENTRYDLG_RECORD *>(state->user);
      EXPECT_EQ(record->kind, c.kind);
      EXPECT_EQ(record->entry, nullptr) << "a new entry";
    }
    for (WINDOW_RECORD *record = win_list; record; record = record->next)
      if (record->id == WIN_ID_DIALOG && record->open_count > 0) win_close(record, 0);
  }
  EXPECT_EQ(doc_of(group)->entry_count, entries) << "closed, the dialogs add nothing";
}

// The key I and the palette's image make a new free image after the structure check: Locked
// refuses, and nothing opens; otherwise the dialog opens on the template's copy.
TEST_F(DocwinCommands, TheKeyIMakesANewImageAfterTheProtectionCheck) {
  open_world();
  settings.dialwind = 1;
  DESK_GROUP *group = load(CORPUS_DESKTOP);
  WINDOW_RECORD *window = docwin_open(group);
  ASSERT_NE(window, nullptr);
  static int refusals;
  refusals = 0;
  SAFETY_REFUSAL_FN previous = safety_set_refusal_hook([](const char *) { refusals++; });
  for (int16_t safety : {PROTECTION_LOCKED, PROTECTION_NORMAL}) {
    SCOPED_TRACE(safety);
    settings.safety = safety;
    EVT_RECORD key{};
    key.key = 'i';
    int quit = 0;
    EXPECT_EQ(docwin_key(window, &key, &quit), 1);
    DLG_STATE *state = open_dialog();
    if (safety == PROTECTION_LOCKED) {
      EXPECT_EQ(state, nullptr);
      EXPECT_EQ(refusals, 1);
      continue;
    }
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->tree, imgdlg_module_tree(IMGDLG_DIALOG));
    for (WINDOW_RECORD *record = win_list; record; record = record->next)
      if (record->id == WIN_ID_DIALOG && record->open_count > 0) win_close(record, 0);
  }
  safety_set_refusal_hook(previous);
}

}  // namespace
