// The comments dialog: the lines it shows of a stored comment, the list OK makes of its lines
// (blanks kept where a later line follows, no list without lines), Cancel and the close box
// keeping the old one, the memory message, and a run typed into on the test kit.
#include "editor/trees/comments_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/trees/modules/objdlg_module.h"
#include "gem/dialog/dlgwin.h"
#include "gem/objects/obj_text.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/message.h"
#include "platform/window_pos.h"
#include "resource/spec.h"
#include "support/mem.h"
#include "trees_fixture.h"

namespace {

// A comment list of lines (an empty line ends it).
COMMENT_LIST *list_of(const std::vector<std::string> &lines) {
  std::string block;
  for (const std::string &line : lines) block += line + '\0';
  block += '\0';
  COMMENT_LIST *list = static_cast<COMMENT_LIST *>(mem_alloc(static_cast<int32_t>(block.size())));
  std::memcpy(list, block.data(), block.size());
  return list;
}
// The lines of a list; "(none)" for no list.
std::vector<std::string> lines_of(const COMMENT_LIST *list) {
  if (!list) return {"(none)"};
  std::vector<std::string> lines;
  for (const char *p = list; *p; p += std::strlen(p) + 1) lines.push_back(p);
  return lines;
}

COMMENTS_RECORD *record_for(COMMENT_LIST **list, int32_t *changed) {
  COMMENTS_RECORD *record = static_cast<COMMENTS_RECORD *>(mem_calloc(sizeof(COMMENTS_RECORD)));
  record->title = "OBJ";
  record->list = list;
  record->changed = changed;
  comments_read_list(record, *list);
  return record;
}

class Comments : public TreesTest {};

TEST_F(Comments, TheLinesShownAreTheFirstThreeEachCutTo250Characters) {
  std::string long_line(300, 'x');
  COMMENT_LIST *list = list_of({"one", long_line, "three", "four"});
  int32_t changed = 0;
  COMMENTS_RECORD *record = record_for(&list, &changed);
  EXPECT_STREQ(record->lines[0], "one");
  EXPECT_EQ(std::string(record->lines[1]), std::string(250, 'x'));
  EXPECT_STREQ(record->lines[2], "three");
  comments_close(record, CM_OK);
  EXPECT_EQ(lines_of(list), (std::vector<std::string>{"one", std::string(250, 'x'), "three"}))
      << "the fourth line goes, the long one keeps 250 characters";
  mem_free(list);
  COMMENT_LIST *none = nullptr;
  record = record_for(&none, &changed);
  for (auto &line : record->lines) EXPECT_STREQ(line, "") << "no comment: three empty lines";
  comments_close(record, CM_CANCEL);
}

TEST_F(Comments, OkMakesTheListOfTheLinesAndAlwaysMarksTheChange) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> stored;
  };
  const Case cases[] = {
      {{"A", "", "B"}, {"A", " ", "B"}}, {{"A", "B", ""}, {"A", "B"}},       {{"", "", "C"}, {" ", " ", "C"}},
      {{"", "", ""}, {"(none)"}},        {{"A", "B", "C"}, {"A", "B", "C"}},
  };
  for (const Case &c : cases) {
    COMMENT_LIST *list = list_of({"old"});
    int32_t changed = 0;
    COMMENTS_RECORD *record = record_for(&list, &changed);
    for (int n = 0; n < 3; ++n) str_lcopy(record->lines[n], sizeof record->lines[n], c.lines[n].c_str());
    comments_close(record, CM_OK);
    EXPECT_EQ(lines_of(list), c.stored) << c.lines[0] << "|" << c.lines[1] << "|" << c.lines[2];
    EXPECT_EQ(changed, 1);
    mem_free(list);
  }
  // OK without a change marks it all the same: the caller's names count as changed.
  COMMENT_LIST *list = list_of({"same"});
  int32_t changed = 0;
  comments_close(record_for(&list, &changed), CM_OK);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(lines_of(list), (std::vector<std::string>{"same"}));
  mem_free(list);
}

TEST_F(Comments, CancelAndTheCloseBoxKeepTheOldList) {
  for (int exit : {int(CM_CANCEL), int(DLG_EXIT_NONE)}) {
    COMMENT_LIST *list = list_of({"kept"});
    COMMENT_LIST *before = list;
    int32_t changed = 0;
    COMMENTS_RECORD *record = record_for(&list, &changed);
    str_lcopy(record->lines[0], sizeof record->lines[0], "new");
    comments_close(record, exit);
    EXPECT_EQ(list, before) << exit;
    EXPECT_EQ(lines_of(list), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(changed, 0);
    mem_free(list);
  }
}

// Without memory for the new list the old one stays, with the memory message.
TEST_F(Comments, WithoutMemoryTheOldListStaysAndTheMessageShows) {
  COMMENTS_ALLOC_FN previous = comments_set_alloc([](int32_t) -> void * { return nullptr; });
  COMMENT_LIST *list = list_of({"old"});
  int32_t changed = 0;
  COMMENTS_RECORD *record = record_for(&list, &changed);
  str_lcopy(record->lines[0], sizeof record->lines[0], "new");
  comments_close(record, CM_OK);
  comments_set_alloc(previous);
  EXPECT_EQ(lines_of(list), (std::vector<std::string>{"old"}));
  EXPECT_EQ(changed, 0);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_NE(alerts()[0].find("Not enough memory"), std::string::npos) << alerts()[0];
  mem_free(list);
}

// The real dialog: modal also while dialogs run in windows, the title after "for", the typed
// lines taken with OK.
TEST_F(Comments, TheDialogRunsModallyAndTakesTheTypedLines) {
  open_world();
  settings.dialwind = 1;
  COMMENT_LIST *list = list_of({"first"});
  int32_t changed = 0;
  std::string shown_for, shown_line;
  kit_later([&] {
    OBJECT *tree = dlgwin_stack[dlgwin_depth - 1].tree;
    shown_for = obj_text_ptr(tree, CM_FOR);
    shown_line = obj_text_ptr(tree, CM_LINE1);
    kit_key(PF_VK_DOWN);
  });
  kit_later([] { kit_key('Q', "Q"); });
  kit_later([] {
    PF_POINT origin = {0, 0};
    pf_client_to_screen(dlgwin_top, &origin);
    int16_t x, y;
    objc_offset(dlgwin_stack[dlgwin_depth - 1].tree, CM_OK, &x, &y);
    kit_click(PF_BUTTON_LEFT, origin.x + x + 4, origin.y + y + 4);
  });
  comments_dialog("MYNAME", &list, &changed);
  EXPECT_EQ(shown_for, "MYNAME");
  EXPECT_EQ(shown_line, "first");
  EXPECT_EQ(lines_of(list), (std::vector<std::string>{"first", "Q"}));
  EXPECT_EQ(changed, 1);
  mem_free(list);
}

}  // namespace
