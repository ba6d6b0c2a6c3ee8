// The help-text window through the whole program: a new BubbleGEM set gets two items typed into
// the edit dialog, the resource is saved, and the window left open at Quit comes back at the
// next start with the items read from the saved files.
#include "app_fixture.h"
#include "editor/app/docwin.h"
#include "editor/app/helpwin.h"
#include "editor/core/modules/helpwin_module.h"
#include "editor/core/winpos.h"
#include "gem/window/win_close.h"

namespace {

// Two runs of the program share one temporary home: the first builds the help set with scripted
// keys and clicks, the second looks at what was restored. Each lambda is one step at a wait of the
// event loop, so what one step sends is handled before a later step looks at its effect. The
// helpers drive the item dialog and flatten the item list into strings that the two runs can
// compare.
const char *SAMPLE = "freemint+teradesk/desktop.rsc";

// Records with an open_count of 0 are passed over; null means no such window is open.
WINDOW_RECORD *open_window(int id) {
  for (WINDOW_RECORD *r = win_list; r; r = r->next)
    if (r->id == id && r->open_count > 0) return r;
  return nullptr;
}

void type(const char *text) {
  for (const char *c = text; *c; ++c) {
    char one[2] = {*c, 0};
    // A letter's key code is its capital, while the text keeps the character typed: 'f' goes out
    // as key 'F' with "f". Digits and others pass unchanged.
    kit_key(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c, one);
  }
}

void click_dialog(int object) { AppTest::click_in_dialog(helpwin_module_tree(HELPWIN_DIALOG), object); }

// A click into the right end of a field of the dialog, which puts its cursor after the text.
void click_field_end(int object) {
  OBJECT *tree = helpwin_module_tree(HELPWIN_DIALOG);
  int16_t x = 0, y = 0;
  objc_offset(tree, static_cast<int16_t>(object), &x, &y);
  PF_POINT origin = {0, 0};
  pf_client_to_screen(dlgwin_top, &origin);
  kit_click(PF_BUTTON_LEFT, origin.x + x + tree[object].ob_width - 4, origin.y + y + 4);
}

std::vector<std::string> item_texts(const RSC_ENTRY *entry) {
  std::vector<std::string> out;
  if (!entry || !entry->data.help) return out;
  const HELP_LIST *list = entry->data.help;
  // The ring's head sits in the list itself and is no item, so reaching it again ends the walk.
  for (const HELP_ITEM *i = list->ring.next; i != &list->ring; i = i->next)
    out.push_back(std::to_string(i->number) + " " + (i->text ? i->text : ""));
  return out;
}

}  // namespace

TEST_F(AppTest, ANewBubbleGemSetIsSavedAndItsWindowComesBackAtTheNextStart) {
  copy_in(corpus(SAMPLE), "desktop.rsc");
  std::vector<std::string> typed;
  run({file("desktop.rsc")}, {[&] {
                                RSC_DOC *d = doc(0);
                                // A failed ASSERT leaves only this lambda; the later steps still
                                // run.
                                ASSERT_NE(d, nullptr);
                                RSC_ENTRY *entry =
                                    doc_add_entry(d, ENTRY_BGH_MORE, "HINTS", help_new(ENTRY_BGH_MORE, 0), 1, 1);
                                ASSERT_NE(entry, nullptr);
                                WINDOW_RECORD *window = open_window(DOCWIN_KIND);
                                ASSERT_NE(window, nullptr);
                                // The entry opens in the document window's own record, whose id
                                // then changes, so later steps look for WINDOW_KIND_HELP.
                                ASSERT_EQ(docwin_open_entry(window, entry), window);
                              },
                              [] { kit_key(PF_VK_INSERT); }, [] { type("first"); }, [] { click_dialog(HW_OK); },
                              [] { kit_key(PF_VK_INSERT); }, [] { type("second"); }, [] { click_field_end(HW_INDEX); },
                              [] {
                                // The cursor stands behind the number offered, so Backspace takes
                                // its last digit before 9 is typed.
                                kit_key(PF_VK_BACK);
                                type("9");
                              },
                              [] { click_dialog(HW_OK); },
                              [&] {
                                WINDOW_RECORD *window = open_window(WINDOW_KIND_HELP);
                                ASSERT_NE(window, nullptr);
                                typed = item_texts(helpwin_entry(window));
                              },
                              [] { ctrl_key('S'); }, [] { ctrl_key('Q'); }});
  EXPECT_EQ(typed, (std::vector<std::string>{"0 first", "9 second"}));

  // Without this, run would count on to a new home with no settings to restore from.
  same_home = true;
  std::vector<std::string> back;
  int opens = 0, after_close = -1;
  std::string title;
  run({}, {[&] {
             WINDOW_RECORD *window = open_window(WINDOW_KIND_HELP);
             ASSERT_NE(window, nullptr) << "the help-text window comes back";
             back = item_texts(helpwin_entry(window));
             opens = window->open_count;
             title = window->title ? window->title : "";
             // Title and count are read first because the close changes the record; one of its two
             // opens remains, so its id can still be read afterwards.
             win_close(window, 0);
             after_close = window->id;
           },
           [] { ctrl_key('Q'); }});
  EXPECT_EQ(back, typed) << "the items were saved with the resource and read again";
  EXPECT_EQ(title, "HINTS");
  EXPECT_EQ(opens, 2) << "as when opened over a document window";
  EXPECT_EQ(after_close, DOCWIN_KIND) << "an ordinary close leaves the document window";
}
