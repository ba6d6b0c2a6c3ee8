// The alert editor: what its dialog shows for an alert (the language shown, the icon radios of
// the dialect, the neighbours), the name checks, what OK, "Free string" and Protected store, the
// copies dropped into a document, the test of the alert, the walk with Next through modal
// dialogs, and the dialog window that goes with its entry.
#include <string>
#include <vector>

#include "editor/app/desk_icons.h"
#include "editor/app/docwin.h"
#include "editor/app/host_gui.h"
#include "editor/app/main_menu.h"
#include "editor/core/entry_editors.h"
#include "editor/core/helpwin_dialog.h"
#include "editor/core/modules/helpwin_module.h"
#include "editor/core/safety.h"
#include "editor/trees/modules/alertedit_module.h"
#include "editor/trees/modules/frs_module.h"
#include "editor/trees/modules/objdlg_module.h"
#include "gem/objects/obj_state.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "text_entry_fixture.h"

namespace {

class AlertEditor : public TextEntryTest {
 protected:
  OBJECT *tree() { return alertedit_module_tree(ALERT_EDITOR); }
  ALERT_EDIT *record_for(RSC_ENTRY *entry) {
    return alert_edit_record(doc, entry, nullptr, entry->data.text, entry->name, entry->comment, entry->help);
  }
  ALERT_EDIT *new_record(const char *name = "") {
    return alert_edit_record(doc, nullptr, nullptr, alertedit_module_string(AE_DEFAULT_TEXT), name, nullptr, nullptr);
  }
  DLG_STATE run_steps(ALERT_EDIT *record) {
    return start(tree(), AE_NAME, alert_dlg_load, alert_dlg_store, alert_dlg_click, record);
  }
  // The button pressed: its checks, then the close handler with it when they end the dialog.
  int16_t press(DLG_STATE *state, int object) {
    int16_t result = alert_dlg_click(state, object);
    if (result == 0) alert_dlg_close(state->user, object);
    return result;
  }
  std::string shown(int object) { return obj_text_ptr(tree(), object); }
};

// A new alert starts from the module's text and cannot step; OK adds it, with every language in
// master mode and with the first only without.
TEST_F(AlertEditor, ANewAlertStartsFromTheDefaultTextCannotStepAndOkAddsIt) {
  struct CASE {
    int master;
    const char *name;
    const char *stored;
  } cases[] = {{0, "NEW0", "[1][Message line][Button]"},
               {1, "NEW1", "[1][Message line][Button]\n[1][Mitteilungszeile][Knopf]"}};
  for (const CASE &c : cases) {
    master_mode = c.master;
    ALERT_EDIT *record = new_record();
    DLG_STATE state = run_steps(record);
    EXPECT_EQ(shown(AE_LINE1), "Message line");
    EXPECT_EQ(shown(AE_BUTTON1), "Button");
    EXPECT_TRUE(obj_selected(tree(), AE_ICON_1));
    EXPECT_TRUE(disabled(tree(), AE_PREVIOUS) && disabled(tree(), AE_NEXT)) << "a new alert has no neighbours";
    EXPECT_EQ(hidden(tree(), AE_LANGUAGE), !c.master);
    EXPECT_EQ(hidden(tree(), AE_LANGUAGE_LABEL), !c.master);
    EXPECT_EQ(tree()[AE_NAME].ob_spec.tedinfo->te_txtlen, doc->name_length + 1);
    obj_set_text(tree(), AE_NAME, c.name);
    ASSERT_EQ(press(&state, AE_OK), 0);
    RSC_ENTRY *added = entry_named(c.name);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->kind, ENTRY_ALERT);
    EXPECT_STREQ(added->data.text, c.stored);
    EXPECT_EQ(added->icon, host_doc_type_icon(ENTRY_ALERT));
    EXPECT_TRUE(doc->modified && doc->names_modified);
  }
}

// Icons 6, 9, 5, 4, 7 and 8 are offered where the document's dialect has them, or when the alert
// uses one; the icon's radio is the one selected.
TEST_F(AlertEditor, TheLaterIconRadiosShowInTheirDialectsOrWhenTheAlertUsesOne) {
  struct CASE {
    int dialect;
    const char *text;
    bool later_shown;
    int selected;
  } cases[] = {
      {LOOK_NONE, "[1][x][OK]", false, AE_ICON_1},    {LOOK_NONE, "[5][x][OK]", true, AE_ICON_5},
      {LOOK_NONE, "[0][x][OK]", false, AE_ICON_NONE}, {LOOK_FLYDIAL, "[3][x][OK]", false, AE_ICON_3},
      {LOOK_OWN, "[2][x][OK]", true, AE_ICON_2},      {LOOK_MAGICLIB, "[9][x][OK]", true, AE_ICON_9},
      {LOOK_WINDOWS, "[A][x][OK]", true, AE_ICON_9},
  };
  for (const CASE &c : cases) {
    SCOPED_TRACE(c.text);
    doc->ext_dialect = c.dialect;
    ALERT_EDIT *record = alert_edit_record(doc, nullptr, nullptr, c.text, "X", nullptr, nullptr);
    run_steps(record);
    for (int object : {AE_ICON_6, AE_ICON_9, AE_ICON_5, AE_ICON_4, AE_ICON_7, AE_ICON_8})
      EXPECT_EQ(hidden(tree(), object), !c.later_shown) << "dialect " << c.dialect << " object " << object;
    for (int object : {AE_ICON_NONE, AE_ICON_1, AE_ICON_2, AE_ICON_3}) EXPECT_FALSE(hidden(tree(), object));
    for (int object = AE_ICON_NONE; object <= AE_ICON_8; object++)
      EXPECT_EQ(obj_selected(tree(), object), object == c.selected) << object;
    alert_dlg_close(record, AE_CANCEL);
  }
}

// An empty name, or one that another entry or an object holds, keeps the dialog open with the
// balloon at the name field; the entry's own name and a free one end it.
TEST_F(AlertEditor, EmptyAndTakenNamesKeepTheDialogOpenWithABalloon) {
  struct CASE {
    const char *name;
    int result;
    const char *balloon;
  } cases[] = {
      {"", AE_NAME, "Trees must have names\n"},
      {"AL2", AE_NAME, "This name is already in use|by an existing object\n"},
      {"OBJNAME", AE_NAME, "This name is already in use|by an existing object\n"},
      {"AL1", 0, ""},
      {"RENAMED", 0, ""},
  };
  for (const CASE &c : cases) {
    for (int button : {AE_OK, AE_NEXT, AE_FREE_STRING}) {
      ALERT_EDIT *record = record_for(first);
      DLG_STATE state = run_steps(record);
      obj_set_text(tree(), AE_NAME, c.name);
      int16_t result = 0;
      std::string balloon = balloons_of([&] { result = alert_dlg_click(&state, button); }, c.balloon[0] ? 1 : 0);
      EXPECT_EQ(result, c.result) << c.name << " " << button;
      EXPECT_EQ(balloon, c.balloon) << c.name;
      alert_dlg_close(record, AE_CANCEL);
      first->navigation = 0;
      str_lcopy(first->name, sizeof first->name, "AL1");
    }
  }
}

// In master mode the editor shows the document's language: OK stores what the fields hold for
// it (at most their 40 characters), leaves the other languages as they were (a line of 44
// characters too), and a language that was an untouched copy of the first follows it.
TEST_F(AlertEditor, OkStoresTheShownLanguageAndLeavesTheOthersAsTheyWere) {
  master_mode = 1;
  std::string english(44, 'E'), german(44, 'G');
  struct CASE {
    int language;
    std::string text;
    int line;  // the field written
    std::string typed;
    int icon;  // the radio chosen
    std::string stored;
  } cases[] = {
      {1, "[1][" + english + "][OK]\n[1][Diskette voll|einlegen][OK]", AE_LINE1, "Diskette ist voll", AE_ICON_3,
       "[3][" + english + "][OK]\n[3][Diskette ist voll|einlegen][OK]"},
      {1, "[1][" + english + "][OK]\n[1][" + german + "][OK]", AE_LINE2, "zwei", AE_ICON_1,
       "[1][" + english + "][OK]\n[1][" + german.substr(0, 40) + "|zwei][OK]"},
      {0, "[1][A][OK]\n[1][A][OK]\n[1][Spanisch][OK]", AE_LINE1, "B", AE_ICON_1, "[1][B][OK]\n\n[1][Spanisch][OK]"},
      // The icon is every language's: a new one leaves the copies copies.
      {0, "[1][A][OK]\n[1][A][OK]\n[1][Spanisch][OK]", AE_LINE1, "B", AE_ICON_2, "[2][B][OK]\n\n[2][Spanisch][OK]"},
      {0, "[1][A][OK]", AE_LINE1, "B", AE_ICON_2, "[2][B][OK]"},
  };
  for (const CASE &c : cases) {
    SCOPED_TRACE(c.stored);
    doc->lang_count = c.language;
    mem_free(first->data.text);
    first->data.text = str_dup(c.text.c_str());
    ALERT_EDIT *record = record_for(first);
    DLG_STATE state = run_steps(record);
    EXPECT_FALSE(hidden(tree(), AE_LANGUAGE));
    obj_set_text(tree(), c.line, c.typed.c_str());
    for (int object = AE_ICON_NONE; object <= AE_ICON_8; object++)
      obj_set_state_bits(tree(), object, OS_SELECTED, object == c.icon);
    ASSERT_EQ(press(&state, AE_OK), 0);
    EXPECT_EQ(std::string(first->data.text), c.stored);
    EXPECT_EQ(first->kind, ENTRY_ALERT);
  }
}

// Without master mode the editor shows the first language, and OK makes every language the
// first: the alert keeps one variant.
TEST_F(AlertEditor, WithoutMasterModeOkKeepsTheFirstLanguageOnly) {
  doc->lang_count = 1;
  ALERT_EDIT *record = record_for(first);
  DLG_STATE state = run_steps(record);
  EXPECT_EQ(shown(AE_LINE1), "Disk full");
  EXPECT_TRUE(hidden(tree(), AE_LANGUAGE));
  ASSERT_EQ(press(&state, AE_OK), 0);
  EXPECT_STREQ(first->data.text, "[1][Disk full][OK|Cancel]");
  EXPECT_TRUE(doc->modified);
  EXPECT_FALSE(doc->names_modified) << "neither name, comment, help nor kind changed";
}

// "Free string" stores the text as a free string: an existing entry changes its kind and icon,
// a new alert becomes a new free string.
TEST_F(AlertEditor, FreeStringStoresTheAlertAsAFreeStringEntry) {
  ALERT_EDIT *record = record_for(second);
  DLG_STATE state = run_steps(record);
  ASSERT_EQ(press(&state, AE_FREE_STRING), 0);
  EXPECT_EQ(second->kind, ENTRY_STRING);
  EXPECT_EQ(second->icon, host_doc_type_icon(ENTRY_STRING));
  EXPECT_STREQ(second->data.text, "[2][Second][OK]");
  EXPECT_TRUE(doc->modified && doc->names_modified);

  record = new_record("MADE");
  state = run_steps(record);
  ASSERT_EQ(press(&state, AE_FREE_STRING), 0);
  RSC_ENTRY *made = entry_named("MADE");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->kind, ENTRY_STRING);
  EXPECT_STREQ(made->data.text, "[1][Message line][Button]");
}

// Under Protected the dialog can be used, but nothing it holds is stored: no name, no text, no
// new entry.
TEST_F(AlertEditor, ProtectedStoresNothing) {
  settings.safety = PROTECTION_PROTECTED;
  ALERT_EDIT *record = record_for(first);
  DLG_STATE state = run_steps(record);
  obj_set_text(tree(), AE_NAME, "RENAMED");
  obj_set_text(tree(), AE_LINE1, "changed");
  ASSERT_EQ(press(&state, AE_FREE_STRING), 0);
  EXPECT_STREQ(first->name, "AL1");
  EXPECT_STREQ(first->data.text, "[1][Disk full][OK|Cancel]\n[3][Diskette voll][OK|Abbruch]");
  EXPECT_EQ(first->kind, ENTRY_ALERT);
  int count = doc->entry_count;
  record = new_record("MADE");
  state = run_steps(record);
  ASSERT_EQ(press(&state, AE_OK), 0);
  EXPECT_EQ(doc->entry_count, count);
  EXPECT_FALSE(doc->modified || doc->names_modified);
}

// A copy dropped into a document whose name is free there is added at once, with its comment and
// help texts; one whose name is taken opens the dialog with that name, and Cancel adds nothing.
TEST_F(AlertEditor, ACopyIsAddedAtOnceWhenItsNameIsFreeAndAsksWhenItIsTaken) {
  open_world();
  settings.dialwind = 1;
  master_mode = 1;
  const char comment[] = "a comment\0";
  HELP_LIST *help = help_new(ENTRY_ALERT, 0);
  help_add(help, 2, "help of the second button");
  const char *text = "[3][Copied][Yes|No]\n[3][Kopiert][Ja|Nein]";
  int count = doc->entry_count;
  EXPECT_EQ(alert_add_copy(nullptr, doc, text, "COPY", comment, help), 1);
  EXPECT_EQ(open_dialogs(), 0) << "no dialog";
  RSC_ENTRY *copy = entry_named("COPY");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(doc->entry_count, count + 1);
  EXPECT_STREQ(copy->data.text, text);
  ASSERT_NE(copy->comment, nullptr);
  EXPECT_STREQ(copy->comment, "a comment");
  ASSERT_NE(help_item(copy->help, 0), nullptr);
  EXPECT_STREQ(help_item(copy->help, 0)->text, "help of the second button");
  EXPECT_NE(copy->help, help) << "a copy of its own";

  EXPECT_EQ(alert_add_copy(nullptr, doc, text, "AL2", comment, help), 1);
  WINDOW_RECORD *dialog = open_dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dlg_of_window(dialog)->tree, tree());
  EXPECT_EQ(shown(AE_NAME), "AL2");
  win_close(dialog, 0);
  EXPECT_EQ(doc->entry_count, count + 1) << "cancelled";
  help_free(help);
}

// Test shows the alert of the language shown in the document's look; the interface's look is
// back afterwards. An empty alert shows as one without icon, line and button.
TEST_F(AlertEditor, TestShowsTheShownLanguageAndAnEmptyAlertAsABlankOne) {
  master_mode = 1;
  doc->lang_count = 1;
  doc->ext_dialect = LOOK_FLYDIAL;
  OBJLOOK before = look_interface;
  ALERT_EDIT *record = record_for(first);
  DLG_STATE state = run_steps(record);
  alerts().clear();
  EXPECT_EQ(alert_dlg_click(&state, AE_TEST), -1);
  // The icon is every language's, here the last variant's (the first's).
  EXPECT_EQ(alerts(), std::vector<std::string>{"[1][Diskette voll][OK|Abbruch]"});
  EXPECT_EQ(look_interface.look_id, before.look_id);
  EXPECT_EQ(look_interface.language, before.language);
  EXPECT_EQ(look_interface.extra, before.extra);
  alert_dlg_close(record, AE_CANCEL);

  alerts().clear();
  OBJLOOK look = before;
  alert_test("", &look);
  alert_test(nullptr, &look);
  EXPECT_EQ(alerts(), (std::vector<std::string>{"[0][ ][ ]", "[0][ ][ ]"}));
  // The entry-editor table tests an alert entry in its document's look.
  alerts().clear();
  entry_editor(ENTRY_ALERT)->test(nullptr, second);
  EXPECT_EQ(alerts(), std::vector<std::string>{"[2][Second][OK]"});
}

// A BubbleGEM button is offered while the document's BubbleGEM output is on: it edits the help
// text of its button, which OK gives the entry.
TEST_F(AlertEditor, TheBubbleGemButtonsEditTheHelpTextOfTheirButton) {
  open_world();
  ALERT_EDIT *record = record_for(first);
  run_steps(record);
  EXPECT_TRUE(disabled(tree(), AE_BUBBLE1) && disabled(tree(), AE_BUBBLE2) && disabled(tree(), AE_BUBBLE3));
  alert_dlg_close(record, AE_CANCEL);

  doc->out_flags2 |= OUT2_BGH;
  record = record_for(first);
  DLG_STATE state = run_steps(record);
  EXPECT_FALSE(disabled(tree(), AE_BUBBLE2));
  kit_later([] { kit_key('H', "h"); });
  kit_later([] { kit_key('I', "i"); });
  kit_later([] { click_on(helpwin_module_tree(HELPWIN_DIALOG), HW_OK); });
  EXPECT_EQ(alert_dlg_click(&state, AE_BUBBLE2), -1);
  ASSERT_EQ(press(&state, AE_OK), 0);
  ASSERT_NE(first->help, nullptr);
  ASSERT_EQ(help_count(first->help), 1);
  EXPECT_EQ(help_item(first->help, 0)->number, 2);
  EXPECT_STREQ(help_item(first->help, 0)->text, "hi");
  EXPECT_TRUE(doc->names_modified);
}

// Comments of either editor edits the comment of its copy, which OK gives the entry; the names
// count as changed, as the name file keeps the comments.
TEST_F(AlertEditor, CommentsOfBothEditorsGiveTheEntryItsComment) {
  open_world();
  struct CASE {
    RSC_ENTRY *entry;
    OBJECT *tree;
    int comments, ok;
  } cases[] = {{first, tree(), AE_COMMENTS, AE_OK}, {string, frs_module_tree(FRS_DIALOG), FRS_COMMENTS, FRS_OK}};
  for (const CASE &c : cases) {
    SCOPED_TRACE(c.entry->name);
    doc_set_names_modified(doc, 0);
    std::string titled;
    kit_later([&] { click_on(c.tree, c.comments); });
    kit_later([&] {
      OBJECT *comments = objdlg_module_tree(OBJDLG_COMMENTS);
      titled = obj_text_ptr(comments, CM_FOR);
      kit_key('N', "n");
      kit_key('O', "o");
      kit_key('T', "t");
      kit_key('E', "e");
    });
    kit_later([] { click_on(objdlg_module_tree(OBJDLG_COMMENTS), CM_OK); });
    kit_later([&] { click_on(c.tree, c.ok); });
    EXPECT_EQ(doc_entry_edit(nullptr, c.entry), 1);
    EXPECT_EQ(titled, c.entry->name) << "the comments are titled with the name";
    ASSERT_NE(c.entry->comment, nullptr);
    EXPECT_STREQ(c.entry->comment, "note");
    EXPECT_TRUE(doc->names_modified);
  }
}

// From the document window: opening an alert opens its editor, the alert selected is what F9
// tests (in the document's look), and an alert dragged into another document's window is copied there.
TEST_F(AlertEditor, TheDocumentWindowOpensTestsAndCopiesAlerts) {
  open_world();
  settings.dialwind = 1;
  WINDOW_RECORD *window = docwin_open(group);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(docwin_open_entry(window, first), window);
  WINDOW_RECORD *editor = open_dialog();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(static_cast<ALERT_EDIT *>(dlg_of_window(editor)->user)->base.entry, first);
  EXPECT_EQ(docwin_open_entry(window, first), editor) << "the open editor is topped";
  win_close(editor, 0);

  int n = 0;
  while (docwin_entries(window)[n] != first) n++;
  bset_clear(&win_selection);
  bset_set(&win_selection, n);
  win_sel_owner = window;
  // What F9 does with the top window.
  ASSERT_EQ(top_testable_entry(window), first);
  alerts().clear();
  entry_editor(first->kind)->test(window, first);
  EXPECT_EQ(alerts(), std::vector<std::string>{"[1][Disk full][OK|Cancel]"});

  RSC_DOC *other = doc_new("/tmp/text_entry_other.rsc", "other");
  ASSERT_NE(other, nullptr);
  doc_add_entry(other, ENTRY_STRING, "OTHER", str_dup("text"), 1, 0);
  WINDOW_RECORD *target = docwin_open(adopt(other));
  ASSERT_NE(target, nullptr);
  kit_dispatch_pending();
  GRECT cell = docwin_cell_rect(target, 0);
  PF_POINT drop = work_point(target, cell.g_x + 12, cell.g_y + cell.g_h / 2);
  docwin_drop_entries(window, n, drop.x, drop.y, 0);
  EXPECT_EQ(open_dialogs(), 0) << "a free name needs no dialog";
  RSC_ENTRY *copy = other->ring.next;
  while (copy != &other->ring && std::string(copy->name) != "AL1") copy = copy->next;
  ASSERT_NE(copy, &other->ring);
  EXPECT_EQ(copy->kind, ENTRY_ALERT);
  EXPECT_STREQ(copy->data.text, "[1][Disk full][OK|Cancel]");
  EXPECT_EQ(docwin_count(target), 2) << "the target's list holds the copy";
}

// Modal dialogs walk with Next from alert to alert; a neighbour of another kind gets its own
// editor. Every step stores the one before.
TEST_F(AlertEditor, ModalNextWalksThroughTheAlertsAndOnToAnotherKind) {
  open_world();
  std::vector<std::string> names;
  kit_later([&] {
    names.push_back(shown(AE_NAME));
    // From the name field to the first line, emptied, then a new text.
    kit_key(PF_VK_TAB, "\t");
    kit_key(PF_VK_ESCAPE, "\x1b");
    kit_key('X', "x");
  });
  kit_later([&] { click_on(tree(), AE_NEXT); });
  kit_later([&] {
    names.push_back(shown(AE_NAME));
    click_on(tree(), AE_NEXT);
  });
  bool free_string_dialog = false;
  kit_later([&] {
    OBJECT *frs = frs_module_tree(FRS_DIALOG);
    free_string_dialog = dlgwin_depth > 0 && dlgwin_stack[dlgwin_depth - 1].tree == frs;
    click_on(frs, FRS_CANCEL);
  });
  EXPECT_EQ(alert_edit_open(nullptr, first), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"AL1", "AL2"}));
  EXPECT_TRUE(free_string_dialog) << "the free string's dialog after the last alert";
  EXPECT_STREQ(first->data.text, "[1][x][OK|Cancel]");
  EXPECT_EQ(first->navigation, 0);
  EXPECT_EQ(second->navigation, 0);
}

// A dialog window is tied to its entry: opening the entry again tops it, removing the entry
// closes it without storing, and Next stores and opens the neighbour's editor.
TEST_F(AlertEditor, ADialogWindowGoesWithItsEntryAndNextOpensTheNeighbour) {
  open_world();
  settings.dialwind = 1;
  EXPECT_EQ(alert_edit_open(nullptr, first), 1);
  WINDOW_RECORD *window = open_dialog();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(first->window, window);
  EXPECT_EQ(first->navigation, 2);
  EXPECT_EQ(doc_entry_edit(nullptr, first), 1);
  EXPECT_EQ(open_dialogs(), 1) << "one editor an entry";
  DLG_STATE *state = dlg_of_window(window);
  obj_set_text(state->tree, AE_LINE1, "next edited");
  ASSERT_EQ(state->filter(state, AE_NEXT), 0);
  state->exit_object = AE_NEXT;
  win_close(window, 1);
  EXPECT_STREQ(first->data.text, "[1][next edited][OK|Cancel]");
  EXPECT_EQ(first->window, nullptr);
  WINDOW_RECORD *next = open_dialog();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(second->window, next);
  EXPECT_EQ(static_cast<ALERT_EDIT *>(dlg_of_window(next)->user)->base.entry, second);

  obj_set_text(dlg_of_window(next)->tree, AE_LINE1, "never stored");
  // The program's host closes the editor of an entry the library removes.
  gui_host_install();
  doc_remove_entry(second);
  host_set_hooks(recording_host_hooks());
  EXPECT_EQ(open_dialogs(), 0) << "the entry's dialog went with it";
  EXPECT_EQ(entry_named("AL2"), nullptr);
}

// A dialog window of a new alert is tied to its document's icon: closing the document closes it
// and nothing is stored in the document that went.
TEST_F(AlertEditor, ADialogWindowOfANewAlertGoesWithItsDocument) {
  open_world();
  settings.dialwind = 1;
  desk_icons_install();
  DESK_GROUP *icon = desk_add_icon(0, DESK_DOCUMENT, 40, 200, "ICON", static_cast<const char *>(nullptr));
  ASSERT_NE(icon, nullptr);
  RSC_DOC *going = resource_icon_doc(icon);
  ASSERT_NE(going, nullptr);
  going->loaded = 1;
  EXPECT_EQ(alert_edit_new(nullptr, going), 1);
  WINDOW_RECORD *window = open_dialog();
  ASSERT_NE(window, nullptr);
  obj_set_text(dlg_of_window(window)->tree, AE_NAME, "NEWALERT");
  EXPECT_NE(desk_remove_icon(icon, 1, 0), 0);
  EXPECT_EQ(open_dialogs(), 0) << "the dialog went with its document";
}

}  // namespace
