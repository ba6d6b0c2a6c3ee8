// The "BubbleGEM Help" dialog: the lines it loads (up to three, the rest kept behind them), the
// text OK makes of the edited lines, the index held at 0 to 32767 and given to the item only
// when it may be edited, Cancel and Protected storing nothing, the fields shown, and a run on the
// kit with typed text.
#include <cstring>
#include <string>
#include <vector>

#include "editor/core/helpwin_dialog.h"
#include "editor/core/modules/helpwin_module.h"
#include "editor/core/safety.h"
#include "gem/objects/obj_text.h"
#include "gem/vdi/settings.h"
#include "gem_dialog/dialog_fixture.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "resource/doc.h"
#include "resource/spec.h"
#include "support/mem.h"

namespace {

// A help text of lines (NUL after each, an empty line after all) on the heap; null for none.
char *text_of(const std::vector<std::string> &lines) {
  if (lines.empty()) return nullptr;
  std::string all;
  for (const std::string &line : lines) all += line + '\0';
  char *text = static_cast<char *>(mem_alloc(static_cast<int32_t>(all.size() + 1)));
  std::memcpy(text, all.data(), all.size());
  text[all.size()] = 0;
  return text;
}

std::vector<std::string> lines_of(const char *text) {
  std::vector<std::string> out;
  for (const char *line = text; line && *line; line += std::strlen(line) + 1) out.push_back(line);
  return out;
}

class HelpTextDialog : public DialogTest {
 protected:
  void TearDown() override {
    settings.safety = PROTECTION_NORMAL;
    DialogTest::TearDown();
  }
  OBJECT *tree() { return helpwin_module_tree(HELPWIN_DIALOG); }
  // The dialog's steps on a state, as the dialog manager runs them.
  DLG_STATE start(HELPWIN_EDIT *edit) {
    DLG_STATE state;
    dlg_state_init(&state, tree(), HW_LINE1, helpwin_edit_init, helpwin_edit_read);
    state.user = edit;
    helpwin_edit_init(&state);
    return state;
  }
  static bool hidden(OBJECT *tree, int object) { return (tree[object].ob_flags & OF_HIDETREE) != 0; }
  static void click_on(int object) {
    int16_t x, y;
    objc_offset(helpwin_module_tree(HELPWIN_DIALOG), static_cast<int16_t>(object), &x, &y);
    PF_POINT origin = client_origin(dlgwin_top);
    kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
  }
};

// What OK makes of the lines in the fields: the lines in use are the text's (at least one), an
// empty line before a later one keeps a blank, lines after the third stay behind the edited
// ones, and a text of empty lines is no text.
TEST_F(HelpTextDialog, OkJoinsTheEditedLinesAndKeepsTheLinesBehindThem) {
  struct CASE {
    const char *what;
    std::vector<std::string> text;
    int lines;                        // lines in use when loaded
    std::vector<std::string> edited;  // what the fields hold at OK
    std::vector<std::string> stored;
    bool none;  // OK stores no text
  } cases[] = {
      {"one line", {"Hello"}, 1, {"Hi"}, {"Hi"}, false},
      {"no text", {}, 1, {"New"}, {"New"}, false},
      {"three lines keep three", {"a", "b", "c"}, 3, {"a", "b", "c"}, {"a", "b", "c"}, false},
      {"an empty middle line keeps a blank", {"a", "b", "c"}, 3, {"a", "", "c"}, {"a", " ", "c"}, false},
      {"empty last lines go", {"a", "b", "c"}, 3, {"a", "", ""}, {"a"}, false},
      {"an empty first line before a later one", {"a", "b"}, 2, {"", "b"}, {" ", "b"}, false},
      {"all empty is no text", {"a", "b"}, 2, {"", ""}, {}, true},
      {"lines after the third stay behind",
       {"1", "2", "3", "4", "5"},
       3,
       {"one", "", "three"},
       {"one", " ", "three", "4", "5"},
       false},
      {"and an empty third keeps a blank before them",
       {"1", "2", "3", "4"},
       3,
       {"1", "2", ""},
       {"1", "2", " ", "4"},
       false},
  };
  for (const CASE &c : cases) {
    char *text = text_of(c.text);
    int changed = 0;
    HELPWIN_EDIT edit;
    helpwin_edit_load(&edit, "ITEMS", &text, &changed, 0, nullptr);
    EXPECT_EQ(edit.lines, c.lines) << c.what;
    for (int n = 0; n < edit.lines; ++n) std::strcpy(edit.line[n], c.edited[n].c_str());
    helpwin_edit_store(&edit, HW_OK);
    EXPECT_EQ(changed, 1) << c.what;
    EXPECT_EQ(text == nullptr, c.none) << c.what;
    EXPECT_EQ(lines_of(text), c.stored) << c.what;
    mem_free(text);
  }
}

// Cancel, the close box and Protected keep the text and the item as they were.
TEST_F(HelpTextDialog, CancelAndProtectedStoreNothing) {
  struct CASE {
    const char *what;
    int exit;
    int16_t safety;
  } cases[] = {
      {"Cancel", HW_CANCEL, PROTECTION_NORMAL},
      {"the close box", DLG_EXIT_NONE, PROTECTION_NORMAL},
      {"OK under Protected", HW_OK, PROTECTION_PROTECTED},
  };
  for (const CASE &c : cases) {
    settings.safety = c.safety;
    char *text = text_of({"old"});
    char *before = text;
    HELP_ITEM item{};
    item.number = 5;
    int changed = 0;
    HELPWIN_EDIT edit;
    helpwin_edit_load(&edit, "X", &text, &changed, 1, &item);
    std::strcpy(edit.line[0], "new");
    edit.index = 9;
    helpwin_edit_store(&edit, c.exit);
    EXPECT_EQ(text, before) << c.what;
    EXPECT_EQ(lines_of(text), std::vector<std::string>{"old"}) << c.what;
    EXPECT_EQ(item.number, 5) << c.what;
    EXPECT_EQ(changed, 0) << c.what;
    mem_free(text);
  }
}

// The index comes from the field held at 0..32767 and reaches the item only when editable.
TEST_F(HelpTextDialog, TheIndexIsHeldTo32767AndOnlyAnEditableOneIsGiven) {
  struct CASE {
    const char *typed;
    int editable;
    int number;
    int shown;  // the item's number before
  } cases[] = {{"99999", 1, 32767, 3}, {"42", 1, 42, 0}, {"", 1, 0, 3}, {"99", 0, 3, 3}};
  for (const CASE &c : cases) {
    char *text = text_of({"t"});
    HELP_ITEM item{};
    item.number = static_cast<int16_t>(c.shown);
    int changed = 0;
    HELPWIN_EDIT edit;
    helpwin_edit_load(&edit, "X", &text, &changed, c.editable, &item);
    DLG_STATE state = start(&edit);
    EXPECT_EQ((tree()[HW_INDEX].ob_flags & OF_EDITABLE) != 0, c.editable != 0) << c.typed;
    EXPECT_EQ(std::string(obj_text_ptr(tree(), HW_INDEX)), std::to_string(c.shown)) << "item 0 shows its 0 too";
    obj_set_text(tree(), HW_INDEX, c.typed);
    helpwin_edit_read(&state);
    helpwin_edit_store(&edit, HW_OK);
    EXPECT_EQ(item.number, c.number) << c.typed;
    mem_free(text);
  }
}

// The "for" line shows only with a name; the fields of the lines in use show, the others are
// hidden, and the frame and buttons follow the lines shown.
TEST_F(HelpTextDialog, ShowsTheNameAndTheFieldsOfTheLinesInUse) {
  char *text = text_of({"first", "second"});
  int changed = 0;
  HELPWIN_EDIT edit;
  helpwin_edit_load(&edit, "BUTTON1", &text, &changed, 0, nullptr);
  start(&edit);
  OBJECT *t = tree();
  EXPECT_FALSE(hidden(t, HW_FOR));
  EXPECT_STREQ(obj_text_ptr(t, HW_FOR), "BUTTON1");
  EXPECT_STREQ(obj_text_ptr(t, HW_LINE1), "first");
  EXPECT_STREQ(obj_text_ptr(t, HW_LINE2), "second");
  EXPECT_FALSE(hidden(t, HW_LINE1) || hidden(t, HW_LINE2));
  EXPECT_TRUE(hidden(t, HW_LINE3));
  int16_t two_lines = t[HW_OK].ob_y;
  EXPECT_GT(t[HW_OK].ob_y, t[HW_LINES].ob_y + t[HW_LINES].ob_height);
  EXPECT_LT(t[HW_ROOT].ob_height - t[HW_OK].ob_y, 3 * t[HW_OK].ob_height);
  mem_free(text);

  text = nullptr;
  helpwin_edit_load(&edit, nullptr, &text, &changed, 0, nullptr);
  start(&edit);
  EXPECT_TRUE(hidden(t, HW_FOR));
  EXPECT_TRUE(hidden(t, HW_LINE2) && hidden(t, HW_LINE3));
  EXPECT_LT(t[HW_OK].ob_y, two_lines) << "one line in use: the buttons move up";
}

// The whole run on the kit: typed into the first field, OK stores the text and tells changed.
TEST_F(HelpTextDialog, TypedTextIsStoredByOk) {
  char *text = text_of({"ab"});
  int changed = 0;
  kit_later([] { kit_key('C', "c"); });
  kit_later([] { click_on(HW_OK); });
  int exit = helpwin_edit_text("NAME", &text, nullptr, &changed);
  EXPECT_EQ(exit & 0x7FFF, HW_OK);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(lines_of(text), std::vector<std::string>{"abc"});
  kit_later([] { kit_key('D', "d"); });
  kit_later([] { click_on(HW_CANCEL); });
  changed = 0;
  EXPECT_EQ(helpwin_edit_text2("NAME", &text, nullptr, &changed) & 0x7FFF, HW_CANCEL);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(lines_of(text), std::vector<std::string>{"abc"});
  mem_free(text);
}

}  // namespace
