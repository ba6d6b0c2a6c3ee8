// The world of the alert editor and the free-string dialog on the test kit: the document
// window's world with a document of two alerts, a free string and a dialog, the dialogs' steps
// run on states of their own, and clicks into the modal dialog on top.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "editor/trees/alert_edit.h"
#include "editor/trees/frs_dialog.h"
#include "editor_docwin/docwin_fixture.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/settings.h"
#include "gem/window/win_close.h"
#include "platform/window.h"
#include "resource/doc.h"
#include "resource/spec.h"
#include "resource/tree.h"
#include "support/mem.h"
#include "support/str.h"

class TextEntryTest : public DocwinTest {
 protected:
  void SetUp() override {
    DocwinTest::SetUp();
    saved_settings = settings;
    RSC_DOC *made = doc_new("/tmp/text_entry_fixture.rsc", "fixture");
    ASSERT_NE(made, nullptr);
    group = adopt(made);
    doc = doc_of(group);
    OBJ_NODE *root = obj_new();
    root->type = G_BOX;
    OBJ_NODE *named = obj_new();
    named->type = G_BUTTON;
    named->ob_flags = OF_SELECTABLE | OF_EXIT;
    named->spec.free_string = str_dup("OK");
    str_lcopy(named->name, sizeof named->name, "OBJNAME");
    obj_add_child(root, named);
    dialog = doc_add_entry(doc, ENTRY_DIALOG, "DIALOG1", root, 1, 0);
    first = add_text(ENTRY_ALERT, "AL1", "[1][Disk full][OK|Cancel]\n[3][Diskette voll][OK|Abbruch]");
    second = add_text(ENTRY_ALERT, "AL2", "[2][Second][OK]");
    string = add_text(ENTRY_STRING, "STR1", "Hello\nHallo");
    doc_set_modified(doc, 0);
    doc_set_names_modified(doc, 0);
  }
  void TearDown() override {
    for (WINDOW_RECORD *record = win_list; record; record = record->next)
      if (record->id == WIN_ID_DIALOG && record->open_count > 0) win_close(record, 1);
    settings = saved_settings;
    DocwinTest::TearDown();
  }

  RSC_ENTRY *add_text(int kind, const char *name, const char *text) {
    return doc_add_entry(doc, kind, name, str_dup(text), 1, 0);
  }
  RSC_ENTRY *entry_named(const char *name) {
    for (RSC_ENTRY *e = doc->ring.next; e != &doc->ring; e = e->next)
      if (std::string(e->name) == name) return e;
    return nullptr;
  }
  // The dialog's steps on a state of its own, after the loading, as the dialog manager runs them.
  static DLG_STATE start(OBJECT *tree, int start_object, DLG_DATA_FN load, DLG_DATA_FN store, DLG_FILTER_FN click,
                         void *record) {
    DLG_STATE state;
    dlg_state_init(&state, tree, start_object, load, store);
    state.filter = click;
    state.user = record;
    load(&state);
    return state;
  }
  // The dialog window open on the screen, or null.
  static WINDOW_RECORD *open_dialog() {
    for (WINDOW_RECORD *record = win_list; record; record = record->next)
      if (record->id == WIN_ID_DIALOG && record->open_count > 0) return record;
    return nullptr;
  }
  static int open_dialogs() {
    int count = 0;
    for (WINDOW_RECORD *record = win_list; record; record = record->next)
      count += record->id == WIN_ID_DIALOG && record->open_count > 0;
    return count;
  }
  // A click on an object of the modal dialog on top.
  static void click_on(OBJECT *tree, int object) {
    int16_t x = 0, y = 0;
    objc_offset(tree, static_cast<int16_t>(object), &x, &y);
    PF_POINT origin = {0, 0};
    pf_client_to_screen(dlgwin_top, &origin);
    kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
  }
  static bool hidden(const OBJECT *tree, int object) { return (tree[object].ob_flags & OF_HIDETREE) != 0; }
  static bool disabled(const OBJECT *tree, int object) { return (tree[object].ob_state & OS_DISABLED) != 0; }

  DESK_GROUP *group = nullptr;
  RSC_DOC *doc = nullptr;
  RSC_ENTRY *dialog = nullptr, *first = nullptr, *second = nullptr, *string = nullptr;
  SETTINGS saved_settings;
};
