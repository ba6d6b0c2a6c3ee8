// The object property dialogs on the test kit: the flag warnings (once each, by dialect, none
// in Expert mode), the name check, the walk with Next (modal, Protected, as windows), a dialog
// that is only topped, the language view, the text page's lists, type changes and fitted
// texts, the string page's types and sizes, the icon page's sizes, the edit actions and the
// pages' shared objects. Pages are stepped through their routines as the dialog manager calls
// them, or run on the screen with clicks.
#include "editor/trees/objdlg.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "editor/core/find_state.h"
#include "editor/core/modules/helpwin_module.h"
#include "editor/core/safety.h"
#include "editor/icons/iconed_state.h"
#include "editor/icons/iconed_window.h"
#include "editor/trees/longtext.h"
#include "editor/trees/modules/objdlg_module.h"
#include "editor/trees/objdlg_pages.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/cicon.h"
#include "gem/objects/obj_ext.h"
#include "gem/objects/obj_text.h"
#include "platform/input.h"
#include "platform/testkit/scripted_providers.h"
#include "platform/window_pos.h"
#include "resource/spec.h"
#include "support/log.h"
#include "trees_fixture.h"

namespace {

// The dialog's routines on a state of its own, as the dialog manager calls them.
struct Steps {
  OBJDLG *dlg = nullptr;
  OBJECT *tree = nullptr;
  DLG_STATE state{};
};

class ObjDialog : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    pf_script_install();
    desktop = open_world();
    ASSERT_TRUE(objdlg_module_init());
    objdlg_install();
    settings.safety = PROTECTION_NORMAL;
    settings.dialwind = 0;
    settings.autosize = 0;
    answers().clear();
    alert_set_form_hook(answer_alert);
  }
  void TearDown() override {
    for (OBJ_NODE *node : open_nodes)
      if (node->window) win_close(static_cast<WINDOW_RECORD *>(node->window), 1);
    kit_dispatch_pending();
    objdlg_module_exit();
    find_active = 0;
    master_mode = 0;
    pf_script_reset();
    TreesTest::TearDown();
  }
  // Alerts are recorded and answered with the buttons queued (the first button when none is).
  static std::deque<int> &answers() {
    static std::deque<int> queued;
    return queued;
  }
  static int answer_alert(int, const char *alert) {
    alerts().push_back(alert);
    if (answers().empty()) return 1;
    int button = answers().front();
    answers().pop_front();
    return button;
  }

  // A dialog DLG of a document of the dialect whose root holds the nodes.
  RSC_ENTRY *dialog(int dialect, std::initializer_list<OBJ_NODE *> nodes) {
    make_doc(dialect, &doc);
    root = mk(G_BOX, 0, 0, 400, 240);
    for (OBJ_NODE *node : nodes) add(root, node);
    return add_tree(doc, ENTRY_DIALOG, "DLG", root);
  }
  Steps start(RSC_ENTRY *entry, OBJ_NODE *node) {
    Steps s;
    s.dlg = objdlg_record_new(entry, node, 0, &s.tree);
    EXPECT_NE(s.dlg, nullptr);
    if (!s.dlg) return s;
    dlg_state_init(&s.state, s.tree, OD_NAME, s.dlg->page->load, s.dlg->page->store);
    s.state.user = s.dlg;
    s.dlg->page->load(&s.state);
    return s;
  }
  // An exit chosen: the tree read back, then the page's click routine.
  static int16_t choose(Steps &s, int object) {
    s.dlg->page->store(&s.state);
    return s.dlg->page->click(&s.state, object);
  }
  static void end(Steps &s, int object) { s.dlg->page->close(s.dlg, object); }
  static void toggle(Steps &s, int object) { s.tree[object].ob_state ^= OS_SELECTED; }
  static void type_into(Steps &s, int object, const char *text) { obj_set_text(s.tree, object, text); }

  // Clicks an object of the dialog running modally on top.
  static void click_object(int object) {
    PF_POINT origin = {0, 0};
    pf_client_to_screen(dlgwin_top, &origin);
    int16_t x, y;
    objc_offset(dlgwin_stack[dlgwin_depth - 1].tree, static_cast<int16_t>(object), &x, &y);
    kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
  }
  // Clicks an object of a dialog running as a window.
  static void click_in_window(WINDOW_RECORD *window, int object) {
    OBJECT *tree = window->tool_tree;
    int16_t x, y;
    objc_offset(tree, static_cast<int16_t>(object), &x, &y);
    PF_POINT p = work_point(window, x + 4, y + 4);
    kit_click(PF_BUTTON_LEFT, p.x, p.y);
    kit_dispatch_pending();
  }
  static std::string running_name() { return obj_text_ptr(dlgwin_stack[dlgwin_depth - 1].tree, OD_NAME); }

  WINDOW_RECORD *desktop = nullptr;
  RSC_DOC *doc = nullptr;
  OBJ_NODE *root = nullptr;
  std::vector<OBJ_NODE *> open_nodes;
};

OBJ_NODE *named(OBJ_NODE *node, const char *name) {
  str_lcopy(node->name, sizeof node->name, name);
  return node;
}

// The flag warnings by dialect and mode: each shows once, so a second OK goes through.
TEST_F(ObjDialog, FlagWarningsShowOnceAndTheSecondOkApplies) {
  struct Case {
    const char *what;
    int dialect;
    int type;
    uint16_t flags;
    int16_t safety;
    const char *balloon;  // "" for none
  };
  const Case cases[] = {
      {"EXIT with TOUCHEXIT", LOOK_OWN, G_BUTTON, OF_SELECTABLE | OF_EXIT | OF_TOUCHEXIT, PROTECTION_NORMAL,
       "You shouldn't use |EXIT & TOUCHEXIT together\n"},
      {"the same in Expert mode", LOOK_OWN, G_BUTTON, OF_SELECTABLE | OF_EXIT | OF_TOUCHEXIT, PROTECTION_EXPERT, ""},
      {"an EDITABLE string in dialect 9", LOOK_WINDOWS, G_STRING, OF_EDITABLE, PROTECTION_NORMAL, ""},
      {"an EDITABLE string in dialect 1", LOOK_OWN, G_STRING, OF_EDITABLE, PROTECTION_NORMAL,
       "Illegal object type for EDITABLE\n"},
      {"EXIT without SELECTABLE in dialect 1", LOOK_OWN, G_BUTTON, OF_EXIT, PROTECTION_NORMAL, ""},
      {"EXIT without SELECTABLE in dialect 2", LOOK_FLYDIAL, G_BUTTON, OF_EXIT, PROTECTION_NORMAL,
       "Objects with EXIT flag|should be SELECTABLE\n"},
      {"RBUTTON without SELECTABLE in dialect 2", LOOK_FLYDIAL, G_BUTTON, OF_RBUTTON, PROTECTION_NORMAL,
       "Radio buttons should be selectable\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    settings.safety = c.safety;
    OBJ_NODE *node = mk_string(c.type, "Go", 16, 16, 64, 16, c.flags);
    RSC_ENTRY *entry = dialog(c.dialect, {node});
    Steps s = start(entry, node);
    toggle(s, OD_CHECKED);
    int16_t first = 0;
    bool warns = c.balloon[0] != 0;
    EXPECT_EQ(balloons_of([&] { first = choose(s, objdlg_string_page.ok); }, warns ? 1 : 0), c.balloon);
    EXPECT_EQ(first, warns ? -1 : 0);
    if (warns) {
      EXPECT_EQ(balloons_of([&] { first = choose(s, objdlg_string_page.ok); }, 0), "") << "shown once";
      EXPECT_EQ(first, 0);
    }
    end(s, objdlg_string_page.ok);
    EXPECT_TRUE(node->ob_state & OS_CHECKED) << "applied";
    EXPECT_TRUE(doc->modified);
  }
}

TEST_F(ObjDialog, AnotherObjectsNameKeepsTheDialogWithTheCursorInTheField) {
  OBJ_NODE *first = named(mk(G_BOX, 0, 0, 32, 16), "FIRST");
  OBJ_NODE *second = named(mk(G_BOX, 40, 0, 32, 16), "SECOND");
  RSC_ENTRY *entry = dialog(LOOK_OWN, {first, second});
  Steps s = start(entry, second);
  EXPECT_STREQ(obj_text_ptr(s.tree, OD_NAME), "SECOND");
  type_into(s, OD_NAME, "FIRST");
  int16_t result = 0;
  EXPECT_EQ(balloons_of([&] { result = choose(s, objdlg_box_page.ok); }),
            "This name is already in use|by an existing object\n");
  EXPECT_EQ(result, OD_NAME) << "the cursor goes into the name field";
  type_into(s, OD_NAME, "SECOND");
  EXPECT_EQ(choose(s, objdlg_box_page.ok), 0) << "its own name";
  type_into(s, OD_NAME, "THIRD");
  EXPECT_EQ(choose(s, objdlg_box_page.ok), 0);
  doc_set_names_modified(doc, 0);
  end(s, objdlg_box_page.ok);
  EXPECT_STREQ(second->name, "THIRD");
  EXPECT_TRUE(doc->names_modified);
}

// Flags 10 and 9 and the 3d popup show the same two bits: a click on a button changes the
// popup, a choice in the popup the buttons.
TEST_F(ObjDialog, TheButtons10And9AndThe3dPopupFollowEachOther) {
  OBJ_NODE *node = mk(G_BOX, 0, 0, 32, 16);
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  Steps s = start(entry, node);
  EXPECT_EQ(objdlg_get_value(s.tree, OD_3D), 0);
  toggle(s, OD_FLAG_10);
  EXPECT_EQ(choose(s, OD_FLAG_10), -2);
  s.dlg->page->load(&s.state);
  EXPECT_EQ(objdlg_get_value(s.tree, OD_3D), 2) << "Background";
  objdlg_set_value(s.tree, OD_3D, 3);
  EXPECT_EQ(choose(s, OD_3D), -2);
  s.dlg->page->load(&s.state);
  EXPECT_TRUE(s.tree[OD_FLAG_10].ob_state & OS_SELECTED);
  EXPECT_TRUE(s.tree[OD_FLAG_9].ob_state & OS_SELECTED) << "Activator";
  EXPECT_EQ(choose(s, objdlg_box_page.ok), 0);
  end(s, objdlg_box_page.ok);
  EXPECT_EQ(node->ob_flags, OF_FL3DACT);
}

// The name field holds as many characters as the document's names, and no more are stored.
TEST_F(ObjDialog, TheNameFieldHoldsTheDocumentsNameLength) {
  OBJ_NODE *node = mk(G_BOX, 0, 0, 32, 16);
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  doc->name_length = 8;
  Steps s = start(entry, node);
  EXPECT_EQ(s.tree[OD_NAME].ob_spec.tedinfo->te_txtlen, 9);
  type_into(s, OD_NAME, "ABCDEFGHIJ");
  EXPECT_EQ(choose(s, objdlg_box_page.ok), 0);
  end(s, objdlg_box_page.ok);
  EXPECT_STREQ(node->name, "ABCDEFGH");
}

// Next applies and opens the next object in preorder; on the last object it applies and the
// walk ends. In Protected mode nothing changes, and the walk goes on all the same.
TEST_F(ObjDialog, NextWalksThroughTheTreeAndProtectedModeChangesNothing) {
  for (int16_t safety : {PROTECTION_NORMAL, PROTECTION_PROTECTED}) {
    SCOPED_TRACE(safety);
    settings.safety = safety;
    OBJ_NODE *b = named(mk(G_BOX, 0, 0, 64, 32), "B");
    OBJ_NODE *c = named(mk_string(G_STRING, "text", 0, 40, 64, 16), "C");
    RSC_ENTRY *entry = dialog(LOOK_OWN, {b});
    add(b, named(mk(G_IBOX, 0, 0, 16, 16), "B1"));
    add(root, c);
    tree_renumber(root, 0);
    named(root, "ROOT");
    std::vector<std::string> seen;
    for (int step = 0; step < 4; ++step)
      kit_later([&] {
        seen.push_back(running_name());
        click_object(OD_CROSSED);
        click_object(dlgwin_stack[dlgwin_depth - 1].tree == objdlg_module_tree(OBJDLG_STRING) ? int(OS_NEXT)
                                                                                              : int(OB_NEXT));
      });
    EXPECT_EQ(objdlg_edit_all(entry, root), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"ROOT", "B", "B1", "C"}));
    EXPECT_EQ(entry->navigation, 0) << "the walk ended after the last object";
    bool crossed = safety != PROTECTION_PROTECTED;
    for (OBJ_NODE *node : {root, b, b->child, c}) EXPECT_EQ((node->ob_state & OS_CROSSED) != 0, crossed) << node->name;
    EXPECT_EQ(doc->modified != 0, crossed);
  }
}

// As a window the dialog is only topped when it is asked for again, and its Next closes it and
// opens the next object's dialog.
TEST_F(ObjDialog, AsAWindowADialogIsOnlyToppedAndItsNextOpensTheNext) {
  settings.dialwind = 1;
  OBJ_NODE *a = named(mk(G_BOX, 0, 0, 64, 32), "A");
  OBJ_NODE *b = named(mk(G_BOX, 80, 0, 64, 32), "B");
  RSC_ENTRY *entry = dialog(LOOK_OWN, {a, b});
  open_nodes = {a, b};
  objdlg_edit_all(entry, a);
  kit_dispatch_pending();
  ASSERT_NE(a->window, nullptr);
  WINDOW_RECORD *window = static_cast<WINDOW_RECORD *>(a->window);
  auto dialogs = [] {
    int n = 0;
    for (WINDOW_RECORD *r = win_list; r; r = r->next) n += r->id == WIN_ID_DIALOG && r->open_count > 0;
    return n;
  };
  EXPECT_EQ(dialogs(), 1);
  objdlg_open(entry, a, 0);
  EXPECT_EQ(a->window, window);
  EXPECT_EQ(dialogs(), 1) << "no second dialog of the object";
  click_in_window(window, OD_CROSSED);
  click_in_window(window, OB_NEXT);
  kit_dispatch_pending();
  EXPECT_EQ(a->window, nullptr);
  EXPECT_TRUE(a->ob_state & OS_CROSSED) << "Next applied the change";
  ASSERT_NE(b->window, nullptr) << "the next object's dialog";
  EXPECT_EQ(dialogs(), 1);
}

// The text page serves one dialog at a time: a second text object while one runs as a window
// beeps and tops the open one.
TEST_F(ObjDialog, ASecondTextDialogWhileOneRunsAsAWindowBeepsAndTopsIt) {
  settings.dialwind = 1;
  OBJ_NODE *t1 = mk_ted(G_TEXT, "one", "", "", 0, 0, 64, 16);
  OBJ_NODE *t2 = mk_ted(G_TEXT, "two", "", "", 0, 20, 64, 16);
  RSC_ENTRY *entry = dialog(LOOK_OWN, {t1, t2});
  open_nodes = {t1, t2};
  objdlg_open(entry, t1, 0);
  kit_dispatch_pending();
  ASSERT_NE(t1->window, nullptr);
  size_t beeps = pf_script_record().beeps.size();
  objdlg_open(entry, t2, 0);
  kit_dispatch_pending();
  EXPECT_EQ(t2->window, nullptr) << "no second text dialog";
  EXPECT_EQ(pf_script_record().beeps.size(), beeps + 1);
  EXPECT_EQ(win_list, t1->window) << "the open one is topped";
  EXPECT_STREQ(obj_text_ptr(objdlg_text_page(), OT_TEXT), "one") << "its page still shows its object";
}

// With the language view a later language that was a plain copy of the first follows the
// edited first language; a variant of its own keeps its text. The popup shows a variant.
TEST_F(ObjDialog, InTheLanguageViewACopyOfTheFirstLanguageFollowsIt) {
  master_mode = 1;
  OBJ_NODE *node = mk_string(G_STRING, "Hello\nHello\nHallo", 0, 0, 80, 16);
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  Steps s = start(entry, node);
  EXPECT_FALSE(s.tree[OS_LANGUAGE].ob_flags & OF_HIDETREE) << "the language popup shows";
  EXPECT_STREQ(obj_text_ptr(s.tree, OS_TEXT), "Hello");
  objdlg_set_value(s.tree, OS_LANGUAGE, 2);
  s.dlg->page->store(&s.state);
  EXPECT_STREQ(obj_text_ptr(s.tree, OS_TEXT), "Hallo") << "the third variant";
  objdlg_set_value(s.tree, OS_LANGUAGE, 0);
  s.dlg->page->store(&s.state);
  type_into(s, OS_TEXT, "Hi");
  EXPECT_EQ(choose(s, objdlg_string_page.ok), 0);
  end(s, objdlg_string_page.ok);
  EXPECT_STREQ(node->spec.free_string, "Hi\n\nHallo") << "the copy followed, the own variant stayed";
}

// In master mode OK asks when a language's template has other input positions or another
// length than the first language's; Cancel keeps the dialog. "Pattern:" switches the view of
// one language at a time off and on.
TEST_F(ObjDialog, InMasterModeDifferingTemplatesAskAndPatternSwitchesTheLanguageView) {
  master_mode = 1;
  OBJ_NODE *node = mk_ted(G_FTEXT, "", "No: ____\nNr: ___", "9", 0, 0, 80, 16, 0, OF_EDITABLE);
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  Steps s = start(entry, node);
  auto shown = [&](int object) { return !(s.tree[object].ob_flags & OF_HIDETREE); };
  EXPECT_TRUE(shown(OT_LANGUAGE));
  EXPECT_EQ(choose(s, OT_PATTERN), -3);
  s.dlg->page->load(&s.state);
  EXPECT_FALSE(shown(OT_LANGUAGE)) << "one text for every language";
  EXPECT_FALSE(shown(OT_SHOWN_LENGTH));
  EXPECT_EQ(choose(s, OT_PATTERN), -3);
  s.dlg->page->load(&s.state);
  EXPECT_TRUE(shown(OT_LANGUAGE));

  answers().push_back(2);
  EXPECT_EQ(choose(s, objdlg_text_page_def.ok), -1) << "Cancel keeps the dialog";
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].find("Text length differs"), std::string::npos) << alerts()[0];
  alerts().clear();
  EXPECT_EQ(choose(s, objdlg_text_page_def.ok), 0) << "Continue for the positions and the length";
  EXPECT_EQ(alerts().size(), 2u);
  end(s, objdlg_text_page_def.ok);
  EXPECT_STREQ(node->spec.tedinfo->te_ptmplt, "No: ____\nNr: ___");
}

TEST_F(ObjDialog, TheTextPageShowsBorderAndJustificationInTheirLists) {
  struct Case {
    int16_t thickness;
    int border;
    int16_t just;
    int just_choice;  // 0 Left, 1 Centered, 2 Right
  };
  const Case cases[] = {{-5, 0, 0, 0}, {-4, 0, 1, 2}, {0, 4, 2, 1}, {3, 7, 3, 0}, {5, 8, 0, 0}};
  for (const Case &c : cases) {
    OBJ_NODE *node = mk_ted(G_BOXTEXT, "t", "", "", 0, 0, 64, 16);
    node->spec.tedinfo->te_thickness = c.thickness;
    node->spec.tedinfo->te_just = c.just;
    RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
    Steps s = start(entry, node);
    EXPECT_EQ(objdlg_get_value(s.tree, OT_BORDER), c.border) << "thickness " << c.thickness;
    EXPECT_EQ(objdlg_get_value(s.tree, OT_JUST), c.just_choice) << "te_just " << c.just;
    end(s, objdlg_text_page_def.cancel);
  }
  OBJ_NODE *node = mk_ted(G_BOXTEXT, "t", "", "", 0, 0, 64, 16);
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  Steps s = start(entry, node);
  objdlg_set_value(s.tree, OT_JUST, 1);
  objdlg_set_value(s.tree, OT_BORDER, 6);
  EXPECT_EQ(choose(s, objdlg_text_page_def.ok), 0);
  end(s, objdlg_text_page_def.ok);
  EXPECT_EQ(node->spec.tedinfo->te_just, 2) << "Centered";
  EXPECT_EQ(node->spec.tedinfo->te_thickness, 2);
}

// From a text to a formatted text the text becomes the template; the way back makes each
// template the text it shows.
TEST_F(ObjDialog, ChangingBetweenTextAndFormattedTextConvertsTheTexts) {
  OBJ_NODE *text = mk_ted(G_TEXT, "Hello", "", "", 0, 0, 64, 16);
  OBJ_NODE *field = mk_ted(G_FTEXT, "ab", "Name: ____", "X", 0, 20, 80, 16);
  RSC_ENTRY *entry = dialog(LOOK_OWN, {text, field});
  Steps s = start(entry, text);
  objdlg_set_value(s.tree, OT_TYPE, 2);
  s.dlg->page->store(&s.state);
  EXPECT_STREQ(obj_text_ptr(s.tree, OT_TEXT), "") << "an empty text";
  longtext_commit(reinterpret_cast<LONGTEXT_FIELD *>(s.tree[OT_TEMPLATE].ob_spec.index));
  EXPECT_EQ(choose(s, objdlg_text_page_def.ok), 0);
  end(s, objdlg_text_page_def.ok);
  EXPECT_EQ(text->type, G_FTEXT);
  EXPECT_STREQ(text->spec.tedinfo->te_ptmplt, "Hello");
  EXPECT_STREQ(text->spec.tedinfo->te_ptext, "");

  s = start(entry, field);
  objdlg_set_value(s.tree, OT_TYPE, 0);
  s.dlg->page->store(&s.state);
  EXPECT_EQ(choose(s, objdlg_text_page_def.ok), 0);
  end(s, objdlg_text_page_def.ok);
  EXPECT_EQ(field->type, G_TEXT);
  EXPECT_STREQ(field->spec.tedinfo->te_ptext, "Name: ab__");
}

// OK fits a formatted text to its template's input positions with the document's fill
// character, shortens the validation string's last run, and widens the object to its text.
TEST_F(ObjDialog, OkFitsTheTextToTheInputPositionsAndTheObjectToItsText) {
  struct Case {
    const char *text, *valid;
    const char *stored, *stored_valid;
  };
  const Case cases[] = {
      {"abcd", "XXXXXX", "abcd##", "X"},
      {"abcdefgh", "9999", "abcdef", "9"},
      {"ab", "AXX", "ab####", "AX"},
  };
  for (const Case &c : cases) {
    OBJ_NODE *node = mk_ted(G_FTEXT, "", "Code: ______", c.valid, 0, 0, 8, 16, 0, OF_EDITABLE);
    RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
    doc->text_fill = '#';
    WINDOW_RECORD *window = treewin_open(nullptr, entry);
    kit_dispatch_pending();
    Steps s = start(entry, node);
    type_into(s, OT_TEXT, c.text);
    EXPECT_EQ(choose(s, objdlg_text_page_def.ok), 0);
    end(s, objdlg_text_page_def.ok);
    EXPECT_STREQ(node->spec.tedinfo->te_ptext, c.stored) << c.text;
    EXPECT_EQ(node->spec.tedinfo->te_txtlen, 7);
    EXPECT_STREQ(node->spec.tedinfo->te_pvalid, c.stored_valid) << c.valid;
    EXPECT_GE(node->ob_width, 12 * 8) << "as wide as \"Code: ______\"";
    win_close(window, 1);
    kit_dispatch_pending();
  }
}

TEST_F(ObjDialog, TextsAreCutTo255AndStringsTo200Characters) {
  std::string long_text(300, 't');
  OBJ_NODE *text = mk_ted(G_TEXT, long_text.c_str(), "", "", 0, 0, 64, 16);
  OBJ_NODE *string = mk_string(G_STRING, long_text.c_str(), 0, 20, 64, 16);
  RSC_ENTRY *entry = dialog(LOOK_OWN, {text, string});
  Steps s = start(entry, text);
  EXPECT_EQ(choose(s, objdlg_text_page_def.ok), 0);
  end(s, objdlg_text_page_def.ok);
  EXPECT_EQ(std::strlen(text->spec.tedinfo->te_ptext), 255u);
  s = start(entry, string);
  EXPECT_EQ(choose(s, objdlg_string_page.ok), 0);
  end(s, objdlg_string_page.ok);
  EXPECT_EQ(std::strlen(string->spec.free_string), 200u);
}

// The box page shows every part of the box's word in its lists and stores them back where they
// were; a thickness beyond the frame list's four steps is kept at the fourth.
TEST_F(ObjDialog, TheBoxPageStoresTheWholeWordOfTheBox) {
  struct Case {
    uint32_t spec;
    uint32_t stored;
  };
  const Case cases[] = {
      {0x41FE11F2, 0x41FE11F2},  // 'A', thickness -2, black on black, opaque, solid, red
      {0x0003F429, 0x0003F429},  // no character, 3, border 15, text 4, transparent, pattern 2, colour 9
      {0x00FB1100, 0x00FC1100},  // -5 is shown and kept as -4
      {0x2A071100, 0x2A041100},  // 7 as 4
  };
  for (const Case &c : cases) {
    OBJ_NODE *node = mk(G_BOXCHAR, 0, 0, 32, 16, 0, 0, 0, static_cast<intptr_t>(c.spec));
    RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
    Steps s = start(entry, node);
    EXPECT_EQ(objdlg_get_value(s.tree, OB_TYPE), 2) << "BOXCHAR";
    EXPECT_EQ(choose(s, objdlg_box_page.ok), 0);
    end(s, objdlg_box_page.ok);
    EXPECT_EQ(static_cast<uint32_t>(node->spec.index), c.stored) << std::hex << c.spec;
    EXPECT_EQ(node->type, G_BOXCHAR);
  }
  OBJ_NODE *node = mk(G_BOX, 0, 0, 32, 16, 0, 0, 0, 0x00011100);
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  Steps s = start(entry, node);
  objdlg_set_value(s.tree, OB_TYPE, 1);
  objdlg_set_value(s.tree, OB_WRMODE, 0);
  objdlg_set_value(s.tree, OB_BORDER, 6);
  objdlg_set_value(s.tree, OB_BORDER_COLOUR, 2);
  objdlg_set_value(s.tree, OB_FILL, 4);
  objdlg_set_value(s.tree, OB_FILL_COLOUR, 9);
  objdlg_set_value(s.tree, OB_TEXT_COLOUR, 3);
  type_into(s, OB_CHAR, "Z");
  EXPECT_EQ(choose(s, objdlg_box_page.ok), 0);
  end(s, objdlg_box_page.ok);
  EXPECT_EQ(node->type, G_IBOX);
  EXPECT_EQ(static_cast<uint32_t>(node->spec.index), 0x5A0223C9u);
}

// The user-defined page edits the parameter; the drawing routine is the program's own.
TEST_F(ObjDialog, TheUserPageEditsTheParameter) {
  OBJ_NODE *node = mk(G_USERDEF, 0, 0, 32, 16, 0, 0, 0, 0);
  USERBLK *block = static_cast<USERBLK *>(mem_calloc(sizeof(USERBLK)));
  block->ub_parm = 1234;
  node->spec.userblk = block;
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  Steps s = start(entry, node);
  EXPECT_STREQ(obj_text_ptr(s.tree, OU_PARAMETER), "1234");
  type_into(s, OU_PARAMETER, "99");
  EXPECT_EQ(choose(s, objdlg_user_page.ok), 0);
  end(s, objdlg_user_page.ok);
  EXPECT_EQ(node->spec.userblk->ub_parm, 99);
  EXPECT_EQ(node->spec.userblk->ub_code, nullptr);
}

// The image page's width becomes whole words of bitmap rows; the old rows stay at the top left.
TEST_F(ObjDialog, TheImagePageResizesTheBitmapInWholeWords) {
  OBJ_NODE *node = mk(G_IMAGE, 0, 0, 16, 2, 0, 0, 0, 0);
  BITBLK *bitblk = static_cast<BITBLK *>(mem_calloc(sizeof(BITBLK)));
  bitblk->bi_wb = 2;
  bitblk->bi_hl = 2;
  bitblk->bi_color = 1;
  bitblk->bi_pdata = static_cast<uint8_t *>(mem_alloc(4));
  std::memset(bitblk->bi_pdata, 0xFF, 4);
  node->spec.bitblk = bitblk;
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  Steps s = start(entry, node);
  EXPECT_STREQ(obj_text_ptr(s.tree, OM_WIDTH), "16");
  type_into(s, OM_WIDTH, "20");
  type_into(s, OM_HEIGHT, "3");
  objdlg_set_value(s.tree, OM_COLOUR, 2);
  EXPECT_EQ(choose(s, objdlg_image_page.ok), 0);
  end(s, objdlg_image_page.ok);
  bitblk = node->spec.bitblk;
  EXPECT_EQ(bitblk->bi_wb, 4) << "20 pixels need two words";
  EXPECT_EQ(bitblk->bi_hl, 3);
  EXPECT_EQ(bitblk->bi_color, 2);
  const uint8_t expected[12] = {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(bitblk->bi_pdata, expected, sizeof expected), 0);
}

// Storing leaves LASTOB and INDIRECT clear, whatever the object had.
TEST_F(ObjDialog, StoringClearsLastobAndIndirect) {
  OBJ_NODE *node = mk(G_BOX, 0, 0, 64, 32, OF_LASTOB | OF_SELECTABLE);
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  Steps s = start(entry, node);
  s.dlg->work->ob_flags |= OF_INDIRECT;
  s.dlg->page->store(&s.state);
  EXPECT_EQ(s.dlg->work->ob_flags, OF_SELECTABLE);
  end(s, objdlg_box_page.cancel);
}

// A title stays a title and nothing else becomes one; an extended box is stored as a box,
// after the type question.
TEST_F(ObjDialog, TheTypeListsKeepTitlesAndStoreExtendedBoxesAsBoxes) {
  OBJECT *list = objdlg_module_tree(LIST_STRTYPE);
  auto enabled = [list] {
    std::string shown;
    for (int i = list[0].ob_head; i > 0; i = list[i].ob_next) shown += (list[i].ob_state & OS_DISABLED) ? '-' : '+';
    return shown;
  };
  OBJ_NODE *title = mk_string(G_TITLE, " File", 0, 0, 48, 16);
  OBJ_NODE *button = mk_string(G_BUTTON, "OK", 0, 20, 48, 16);
  OBJ_NODE *extbox = mk(G_EXTBOX, 0, 40, 48, 16);
  RSC_ENTRY *entry = dialog(LOOK_OWN, {title, button, extbox});
  Steps s = start(entry, title);
  EXPECT_EQ(enabled(), "---+") << "only Titel";
  end(s, objdlg_string_page.cancel);
  s = start(entry, button);
  EXPECT_EQ(enabled(), "+++-") << "everything but Titel";
  end(s, objdlg_string_page.cancel);
  settings.safety = PROTECTION_BEGINNER;
  s = start(entry, extbox);
  EXPECT_EQ(choose(s, objdlg_box_page.ok), 0);
  ASSERT_EQ(alerts().size(), 1u) << "the type question";
  EXPECT_NE(alerts()[0].find("Changing the type"), std::string::npos) << alerts()[0];
  end(s, objdlg_box_page.ok);
  EXPECT_EQ(extbox->type, G_BOX);
}

// With autosize a shorter string narrows to its text; a button keeps the width it had.
TEST_F(ObjDialog, WithAutosizeAShorterStringNarrowsAndAButtonKeepsItsWidth) {
  settings.autosize = 1;
  OBJ_NODE *string = mk_string(G_STRING, "A long string", 0, 0, 200, 16);
  OBJ_NODE *button = mk_string(G_BUTTON, "A long button", 0, 20, 200, 16, OF_SELECTABLE);
  RSC_ENTRY *entry = dialog(LOOK_OWN, {string, button});
  WINDOW_RECORD *window = treewin_open(nullptr, entry);
  kit_dispatch_pending();
  for (OBJ_NODE *node : {string, button}) {
    Steps s = start(entry, node);
    type_into(s, OS_TEXT, "Hi");
    EXPECT_EQ(choose(s, objdlg_string_page.ok), 0);
    end(s, objdlg_string_page.ok);
  }
  EXPECT_LT(string->ob_width, 200);
  EXPECT_GE(string->ob_width, 16);
  EXPECT_EQ(button->ob_width, 200);
  win_close(window, 1);
  kit_dispatch_pending();
}

// An icon of the document: 16 x 2 pixels of set data, its label text.
OBJ_NODE *icon_node(const char *text) {
  OBJ_NODE *node = mk(G_ICON, 0, 0, 48, 32, 0, 0, 0, 0);
  ICONBLK *icon = static_cast<ICONBLK *>(mem_calloc(sizeof(ICONBLK)));
  icon->ib_wicon = 16;
  icon->ib_hicon = 2;
  icon->ib_pdata = static_cast<uint8_t *>(mem_alloc(4));
  icon->ib_pmask = static_cast<uint8_t *>(mem_alloc(4));
  std::memset(icon->ib_pdata, 0xFF, 4);
  std::memset(icon->ib_pmask, 0xFF, 4);
  icon->ib_ptext = str_dup(text);
  icon->ib_wtext = 30;
  icon->ib_htext = 8;
  icon->ib_ytext = 2;
  node->spec.iconblk = icon;
  return node;
}

TEST_F(ObjDialog, TheIconPageResizesTheBitmapsAndKeepsTheLabelWideEnough) {
  OBJ_NODE *node = icon_node("Short\nA German label");
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  Steps s = start(entry, node);
  type_into(s, OI_WIDTH, "20");
  type_into(s, OI_LENGTH, "12");
  EXPECT_EQ(choose(s, objdlg_icon_page.ok), 0);
  end(s, objdlg_icon_page.ok);
  ICONBLK *icon = node->spec.iconblk;
  EXPECT_EQ(icon->ib_wicon, 32) << "whole words of 16 pixels";
  EXPECT_EQ(icon->ib_pdata[0], 0xFF);
  EXPECT_EQ(icon->ib_pdata[2], 0x00) << "rows of four bytes, the new half clear";
  EXPECT_EQ(icon->ib_pdata[4], 0xFF) << "the second row";
  EXPECT_EQ(icon->ib_wtext, 84) << "the German variant's 14 characters, not only the Length's 12";
  EXPECT_STREQ(icon->ib_ptext, "Short\nA German label") << "no variant cut";

  // A smaller height needs the data-loss question; No keeps the dialog and the size.
  s = start(entry, node);
  type_into(s, OI_HEIGHT, "1");
  type_into(s, OI_LENGTH, "12");
  answers().push_back(2);
  alerts().clear();
  EXPECT_EQ(choose(s, objdlg_icon_page.ok), -1);
  EXPECT_EQ(alerts().size(), 1u);
  EXPECT_EQ(s.dlg->work->spec.iconblk->ib_hicon, 2);
  end(s, objdlg_icon_page.cancel);
  EXPECT_EQ(node->spec.iconblk->ib_hicon, 2);
}

TEST_F(ObjDialog, TheIconLengthOf12WithAFiveCharacterTextGivesALabelOf72Pixels) {
  OBJ_NODE *node = icon_node("ICONS");
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  Steps s = start(entry, node);
  type_into(s, OI_LENGTH, "12");
  EXPECT_EQ(choose(s, objdlg_icon_page.ok), 0);
  end(s, objdlg_icon_page.ok);
  EXPECT_EQ(node->spec.iconblk->ib_wtext, 72);
}

// A size of 0 keeps the dialog with its balloon at the field.
TEST_F(ObjDialog, AZeroWidthOrHeightKeepsTheDialog) {
  OBJ_NODE *node = icon_node("I");
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  Steps s = start(entry, node);
  type_into(s, OI_WIDTH, "0");
  int16_t result = 0;
  EXPECT_EQ(balloons_of([&] { result = choose(s, objdlg_icon_page.ok); }), "Width out of range\n");
  EXPECT_EQ(result, OI_WIDTH);
  type_into(s, OI_WIDTH, "16");
  type_into(s, OI_HEIGHT, "0");
  EXPECT_EQ(balloons_of([&] { result = choose(s, objdlg_icon_page.ok); }), "Height out of range\n");
  EXPECT_EQ(result, OI_HEIGHT);
  end(s, objdlg_icon_page.cancel);
}

// BubbleGEM edits the work copy's help text in the help-text dialog, which OK of the page
// moves into the object. Edit applies, then opens the pixel editor on the object, and the walk
// stops.
TEST_F(ObjDialog, BubbleGemEditsTheHelpTextAndEditOpensThePixelEditor) {
  OBJ_NODE *node = named(icon_node("I"), "ICON");
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  Steps s = start(entry, node);
  kit_later([] { kit_key('T', "T"); });
  kit_later([] { click_object(HW_OK); });
  EXPECT_EQ(choose(s, OI_BUBBLEGEM), -1);
  EXPECT_EQ(kit_script_left(), 0u) << "the help-text dialog ran";
  EXPECT_EQ(node->help[1], nullptr) << "only the work copy has the text yet";
  toggle(s, OD_CHECKED);
  EXPECT_EQ(choose(s, OI_EDIT), 0);
  doc_set_names_modified(doc, 0);
  end(s, OI_EDIT);
  EXPECT_TRUE(alerts().empty()) << (alerts().empty() ? "" : alerts()[0]);
  WINDOW_RECORD *editor = static_cast<WINDOW_RECORD *>(node->window);
  ASSERT_NE(editor, nullptr) << "the pixel editor is open on the object";
  EXPECT_EQ(editor->id, WINDOW_KIND_ICON);
  EXPECT_TRUE(node->ob_state & OS_CHECKED) << "applied before the editor opens";
  ASSERT_NE(node->help[1], nullptr);
  EXPECT_STREQ(node->help[1], "T");
  EXPECT_TRUE(doc->names_modified) << "a new help text is written with the names";
  EXPECT_EQ(entry->navigation, 3);
  win_close(editor, 1);
}

// The colour icon page's plane buttons show the resolutions; one the icon lacks asks for a new
// resolution, which the pixel editor makes; the page then ends and the editor opens there.
TEST_F(ObjDialog, APlaneButtonOfAMissingResolutionMakesItAndEditsIt) {
  OBJ_NODE *node = mk(G_CICON, 0, 0, 48, 32, 0, 0, 0, 0);
  CICONBLK *icon = static_cast<CICONBLK *>(mem_calloc(sizeof(CICONBLK)));
  // The monochrome icon of an icon object, whose bitmaps and text the colour icon takes over.
  OBJ_NODE *mono = icon_node("C");
  icon->monoblk = *mono->spec.iconblk;
  mem_free(mono->spec.iconblk);
  mono->spec.iconblk = nullptr;
  obj_free(mono);
  node->spec.ciconblk = icon;
  CICON *four = obspec_new_cicon(iconblk_data_size(&icon->monoblk), 4, 0);
  icon->mainlist = four;
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  Steps s = start(entry, node);
  auto checked = [&](int object) { return (s.tree[object].ob_state & OS_CHECKED) != 0; };
  EXPECT_TRUE(checked(OC_PLANES_1));
  EXPECT_FALSE(checked(OC_PLANES_2));
  EXPECT_TRUE(checked(OC_PLANES_4));
  EXPECT_FALSE(checked(OC_PLANES_8));
  EXPECT_EQ(choose(s, OC_PLANES_8), 0);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].find("There is no icon for"), std::string::npos) << alerts()[0];
  end(s, OC_PLANES_8);
  EXPECT_NE(cicon_find_planes(node->spec.ciconblk->mainlist, 8), nullptr) << "the new resolution is the object's";
  WINDOW_RECORD *editor = static_cast<WINDOW_RECORD *>(node->window);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->id, WINDOW_KIND_COLOUR_ICON);
  EXPECT_EQ(iconed_state_of(editor)->planes, 8);
  win_close(editor, 1);
}

// Objects 2 to 40 are the same on every page: the frame reads them by the first page's names.
TEST_F(ObjDialog, EveryPageHasTheSameCommonObjects) {
  OBJECT *first = objdlg_module_tree(OBJDLG_ICON);
  for (int page = OBJDLG_CICON; page <= OBJDLG_USER; ++page) {
    OBJECT *tree = objdlg_module_tree(page);
    for (int n = 2; n <= OD_NAME; ++n) {
      EXPECT_EQ(tree[n].ob_type, first[n].ob_type) << "page " << page << " object " << n;
      EXPECT_EQ(tree[n].ob_flags & ~OF_LASTOB, first[n].ob_flags & ~OF_LASTOB) << "page " << page << " object " << n;
      if (n == OD_INDEX) continue;  // the object's own index
      const char *label = obj_label_ptr(tree, n), *first_label = obj_label_ptr(first, n);
      EXPECT_STREQ(label ? label : "", first_label ? first_label : "") << "page " << page << " object " << n;
    }
  }
}

// A double click on an object in the tree editor window opens its page.
TEST_F(ObjDialog, ADoubleClickInTheTreeWindowOpensTheObjectsPage) {
  OBJ_NODE *node = named(mk_string(G_BUTTON, "OK", 100, 40, 64, 16, OF_SELECTABLE | OF_EXIT), "BTN");
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  settings.asicons[win_kind_slot(WINDOW_KIND_TREE)] = TREEWIN_OBJECTS;
  WINDOW_RECORD *window = treewin_open(nullptr, entry);
  kit_dispatch_pending();
  std::string name;
  OBJECT *page = nullptr;
  kit_later([&] {
    name = running_name();
    page = dlgwin_stack[dlgwin_depth - 1].tree;
    click_object(OS_CANCEL);
  });
  PF_POINT p = node_point(window, node);
  kit_advance(1000);
  kit_click(PF_BUTTON_LEFT, p.x, p.y);
  kit_click(PF_BUTTON_LEFT, p.x, p.y);
  kit_dispatch_pending();
  EXPECT_EQ(name, "BTN");
  EXPECT_EQ(page, objdlg_module_tree(OBJDLG_STRING));
  EXPECT_EQ(kit_script_left(), 0u);
  win_close(window, 1);
  kit_dispatch_pending();
}

// OK and Cancel end a search that Next would continue.
TEST_F(ObjDialog, OkAndCancelEndASearch) {
  OBJ_NODE *node = mk(G_BOX, 0, 0, 64, 32);
  RSC_ENTRY *entry = dialog(LOOK_OWN, {node});
  for (int exit : {int(OB_OK), int(OB_CANCEL), int(DLG_EXIT_NONE)}) {
    find_active = 1;
    Steps s = start(entry, node);
    EXPECT_EQ(choose(s, exit), 0);
    end(s, exit);
    EXPECT_EQ(find_active, 0) << exit;
  }
}

}  // namespace
