// The text view and the info line: the columns of a line by depth and extended type, help texts
// and comments, the detail mode's spec values, the 331-character bound of a deep tree, what a
// scrolled view draws, and the fields of the info line.
#include <gtest/gtest.h>

#include <string>

#include "editor/trees/treewin_list.h"
#include "trees_fixture.h"

namespace {

class TreewinList : public TreesTest {
 protected:
  void SetUp() override {
    TreesTest::SetUp();
    open_world();
    group = make_doc(LOOK_OWN, &doc);
    // Three levels: the root, a box (1) with a string (2), a button (3).
    root = mk(G_BOX, 0, 0, 320, 200);
    box = add(root, mk(G_IBOX, 20, 32, 100, 60));
    text = add(box, mk_string(G_STRING, "Hi", 4, 4, 40, 16));
    button = add(root, mk_string(G_BUTTON, "OK", 200, 160, 64, 16));
    str_lcopy(button->name, sizeof button->name, "OKBUTTON");
    entry = add_tree(doc, ENTRY_DIALOG, "DIALOG", root);
  }
  std::string line(const OBJ_NODE *node) {
    TREE_MEASURES m = tree_measure(root);
    char buffer[TREEWIN_LINE_MAX + 1];
    return obj_list_line(buffer, node, &m);
  }
  std::string info(const OBJ_NODE *node) {
    char buffer[TREEWIN_INFO_SIZE];
    return treewin_info_line(buffer, sizeof buffer, node);
  }

  RSC_DOC *doc = nullptr;
  DESK_GROUP *group = nullptr;
  OBJ_NODE *root = nullptr, *box = nullptr, *text = nullptr, *button = nullptr;
  RSC_ENTRY *entry = nullptr;
};

TEST_F(TreewinList, LinesLineUpTheirTypeColumnWhateverTheDepth) {
  TREE_MEASURES m = tree_measure(root);
  EXPECT_EQ(m.levels, 3);
  EXPECT_EQ(m.longest_name, 8);
  EXPECT_EQ(m.has_ext, 0);
  // The root: its number in three columns, six blanks for the two levels below, two more.
  EXPECT_EQ(line(root), "  0" + std::string(6 + 2, ' ') + "BOX       " + std::string(8, ' ') + "  ");
  // A second-level object: three blanks of indentation, three for the level below.
  EXPECT_EQ(line(box), "     1" + std::string(3 + 2, ' ') + "IBOX      " + std::string(8, ' ') + "  ");
  EXPECT_EQ(line(text), "        2  STRING    " + std::string(8, ' ') + "  ");
  EXPECT_EQ(line(button), "     3     BUTTON    OKBUTTON  ");
}

TEST_F(TreewinList, AnExtendedTypeGivesEveryLineItsColumn) {
  button->ext_type = 18;
  EXPECT_EQ(line(button), "     3     BUTTON    +(18<<8)   OKBUTTON  ");
  EXPECT_EQ(line(box), "     1     IBOX      " + std::string(11, ' ') + std::string(8, ' ') + "  ")
      << "eleven blanks without one";
}

TEST_F(TreewinList, TheHelpTextOrElseTheCommentFollows) {
  text->help[0] = str_dup_dz("a comment");
  EXPECT_EQ(line(text).substr(line(text).size() - 9), "a comment");
  text->help[1] = str_dup_dz("");
  EXPECT_EQ(line(text), "        2  STRING    " + std::string(8, ' ') + "  ") << "an empty help text stands first";
  mem_free(text->help[1]);
  text->help[1] = str_dup_dz("the help");
  EXPECT_EQ(line(text).substr(line(text).size() - 8), "the help");
}

TEST_F(TreewinList, TheDetailModeDescribesTheSpec) {
  treewin_detail_mode = 1;
  OBJ_NODE *popup = add(root, mk_ted(G_BOXTEXT, "Small", "", "SIZES", 10, 120, 80, 16, 17));
  OBJ_NODE *field = add(root, mk_ted(G_FTEXT, "ab", "Name: ____", "XXXX", 10, 140, 80, 16));
  tree_set_owner(entry, root);
  tree_renumber(root, 0);
  std::string shown = line(popup);
  EXPECT_NE(shown.find("popup: Small -> SIZES"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("font="), std::string::npos) << shown;
  shown = line(field);
  EXPECT_NE(shown.find("Name: ab__ font=3 just=0 color=4480 thick=0 txtlen=3 tmplen=11"), std::string::npos) << shown;
  EXPECT_NE(line(button).find("BUTTON    " + std::string(11, ' ') + "OKBUTTON"), std::string::npos)
      << "the column of the extended types stands: " << line(button);
  EXPECT_NE(line(root).find("00 framesize=1 framecol=1 textcol=1 textmode=0 pattern=0 col=0"), std::string::npos)
      << line(root);
  EXPECT_EQ(line(button).substr(line(button).size() - 2), "OK");
  treewin_detail_mode = 0;
}

// A hundred levels of indentation pass the line's end: the whole line is cut there.
TEST_F(TreewinList, ADeepTreesLinesStayWithin331Characters) {
  OBJ_NODE *last = box;
  for (int i = 0; i < 100; ++i) last = add(last, mk(G_IBOX, 0, 0, 10, 10));
  last->help[0] = str_dup_dz(std::string(300, 'c').c_str());
  tree_set_owner(entry, root);
  tree_renumber(root, 0);
  for (OBJ_NODE *n = root; n; n = obj_next_preorder(n)) EXPECT_LE(line(n).size(), 331u);
  EXPECT_EQ(line(last).size(), 331u);
}

// The view draws a line from its first visible column at the work area's left edge; a line
// that ends before that column is not drawn.
TEST_F(TreewinList, AScrolledViewDrawsFromItsFirstColumn) {
  settings.asicons[win_kind_slot(WINDOW_KIND_TREE)] = TREEWIN_TEXT;
  text->help[0] = str_dup_dz("ABCDEFGH");
  WINDOW_RECORD *window = treewin_open(nullptr, entry);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(treewin_rows(window), 4);
  EXPECT_EQ(window->doc_w, 331 * window->cell_w);
  EXPECT_EQ(window->doc_h, 4 * window->cell_h);
  int comment = static_cast<int>(line(text).size()) - 8;
  int16_t cw = window->cell_w, ch = window->cell_h;
  const GRECT &work = window->ws->draw_rect;
  GRECT row2 = {work.g_x, static_cast<int16_t>(work.g_y + 2 * ch), static_cast<int16_t>(8 * cw), ch};
  for (int column : {comment, comment + 8}) {
    SCOPED_TRACE(column);
    window->scroll_x = column * cw;
    win_redraw_work(window);
    kit_dispatch_pending();
    int black = black_pixels(window, row2);
    if (column == comment)
      EXPECT_GT(black, 40) << "the comment at the left edge";
    else
      EXPECT_EQ(black, 0) << "the line ends before the first column";
  }
}

TEST_F(TreewinList, TheInfoLineShowsTheChosenFields) {
  settings.idisplay = 0x10;
  settings.idisplay_units = 1;
  EXPECT_EQ(info(box), "   x= 2/4  y= 2") << "characters of an 8 by 16 cell with the remainder";
  settings.idisplay_units = 0;
  EXPECT_EQ(info(box), "   x= 20 y= 32");
  settings.idisplay = 0x10 | 0x20;
  settings.idisplay_absolute = 1;
  EXPECT_EQ(info(text), "   x= 24 y= 36  w= 40 h= 16") << "the position in the tree";
  settings.idisplay_absolute = 0;
  settings.idisplay = 3;
  EXPECT_EQ(info(button), "   3  OKBUTTON");
  EXPECT_EQ(info(text), "   2          ") << "the name padded to the longest";
  settings.idisplay = 0x04 | 0x40 | 0x80;
  button->ext_type = 18;
  button->ob_flags = OF_SELECTABLE | OF_EXIT;
  EXPECT_EQ(info(button), "   BUTTON  +( 18<<8)  0x0005  0x0000");
  EXPECT_EQ(info(text), "   STRING  " + std::string(9, ' ') + "  0x0000  0x0000")
      << "nine blanks while the tree has an extended type";
  settings.idisplay = 0x01 | 0x08;
  text->help[0] = str_dup_dz("a comment");
  EXPECT_EQ(info(text), "   2  a comment");
  text->help[1] = str_dup_dz("");
  EXPECT_EQ(info(text), "   2  a comment") << "an empty help text gives the comment its place";
  EXPECT_EQ(info(root), "   0") << "nothing for neither";
}

}  // namespace
