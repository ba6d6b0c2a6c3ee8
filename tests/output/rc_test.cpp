// Windows resource script output: quoting, mnemonics and coordinates, the names of the script
// and its header, menus with accelerators, alerts, the string table, bitmap and icon files
// (checked with netpbm and ImageMagick), the alert symbols, the template printers and failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "common/recording_host.h"
#include "output/driver.h"
#include "output/rc.h"
#include "output/rc_parts.h"
#include "printed_template.h"
#include "rc_test_tools.h"
#include "resource/look.h"
#include "resource/outfile.h"
#include "support/path.h"

using namespace rctest;

namespace {

// Returns what write sends to the current output. The rc_ functions take no file argument, so the
// output is opened around the call and read back from a scratch file.
std::string capture(const std::function<void()> &write) {
  SCRATCH scratch;
  const std::string path = scratch.path("out.txt");
  EXPECT_TRUE(io_open(path.c_str(), "w"));
  write();
  // The output must be closed before the file is read, or text that is still buffered would be
  // missing.
  io_close(1);
  return read_text(path);
}

// A look language for one test.
struct LANGUAGE_SCOPE {
  // The language found on entry. The initialiser copies it before the constructor's body sets the
  // new one.
  intptr_t saved;
  explicit LANGUAGE_SCOPE(int language) : saved(look_current.language) { look_current.language = language; }
  // Restoring in the destructor also covers a test that a failing ASSERT leaves early, so the
  // language does not leak into the following tests.
  ~LANGUAGE_SCOPE() { look_current.language = saved; }
};

// The usual first menu of a GEM program: the About entry, a disabled separator and six places for
// desk accessories. The output must recognise it and keep nothing but the About entry.
OBJ_NODE *desk_menu(MENU_BUILDER &m) {
  OBJ_NODE *desk = m.title(" Desk ");
  MENU_BUILDER::entry(desk, "  About...", "ABOUT");
  MENU_BUILDER::entry(desk, "--------------------", "", OS_DISABLED);
  for (int i = 1; i <= 6; ++i) MENU_BUILDER::entry(desk, "  Desk Accessory  ");
  return desk;
}

}  // namespace

// --- Texts -----------------------------------------------------------------------------------

TEST(RcQuote, EscapesBytesAsTheScriptReadsThem) {
  struct CASE {
    const char *text;
    // Index of the '&' that marks the mnemonic and stays single, or -1 if the text has none.
    int position;
    // Nonzero where the text is shown with mnemonics, so a literal '&' has to be doubled. In
    // "&Open & Close" with position 0 the first stays and the second becomes "&&".
    int mnemonic;
    // Quotes are doubled and backslashes escaped. Atari umlauts turn into the octal code of the
    // Windows character, 0x84 into \344 for instance, while other bytes outside plain text keep
    // their own value in octal. Byte 7 is written as "Alt+".
    const char *expected;
  };
  // clang-format off
    const CASE cases[] = {
        {"plain", -1, 0, "\"plain\""},
        {"a\"b\\c", -1, 0, "\"a\"\"b\\\\c\""},
        {"\"", -1, 0, "\"\"\"\""},
        {"\"\"x\"", -1, 1, "\"\"\"\"\"x\"\"\""},
        {"\x07X", -1, 0, "\"Alt+X\""},
        {"\b\t\n\f\r", -1, 0, "\"\\b\\t\\n\\f\\r\""},
        {"\x84\x94\x81\x8E\x99\x9A\x9E\xE1", -1, 0, "\"\\344\\366\\374\\304\\326\\334\\337\\337\""},
        {"\x01\x7F\xFF", -1, 0, "\"\\001\\177\\377\""},
        {"A&B", -1, 0, "\"A&B\""},
        {"A&B", -1, 1, "\"A&&B\""},
        {"&Open & Close", 0, 1, "\"&Open && Close\""},
    };
  // clang-format on
  for (const CASE &c : cases)
    EXPECT_EQ(capture([&] { rc_quote(c.text, c.position, c.mnemonic); }), c.expected) << "text " << c.text;
}

TEST(RcMnemonic, TakesTheFirstFreeLetterBeforeATab) {
  struct CASE {
    const char *text;
    // The letters already taken, in capitals. With "OP" used, "Open" passes over O and p and marks
    // the e, which gives "Op&en" and "OPE".
    const char *used;
    const char *expected;
    // Index at which the '&' was inserted, or -1 if no free letter stands before the tab. Digits
    // count as letters here, points do not.
    int position;
    const char *used_after;
  };
  // clang-format off
    const CASE cases[] = {
        {"Open", "", "&Open", 0, "O"},
        {"Open", "OP", "Op&en", 2, "OPE"},
        {"ab\tcd", "AB", "ab\tcd", -1, "AB"},
        {"3 items", "", "&3 items", 0, "3"},
        {"..x", "", "..&x", 2, "X"},
        {"", "", "", -1, ""},
    };
  // clang-format on
  for (const CASE &c : cases) {
    // Both buffers are changed in place: the text grows by the '&' and the list by the letter
    // chosen.
    char text[RC_TEXT_SIZE], used[RC_USED_SIZE];
    str_copy(text, c.text);
    str_copy(used, c.used);
    // A value that no row expects, so the function must store -1 itself when it finds nothing.
    int position = 99;
    rc_mnemonic(text, sizeof text, used, &position);
    EXPECT_STREQ(text, c.expected) << c.text;
    EXPECT_EQ(position, c.position) << c.text;
    EXPECT_STREQ(used, c.used_after) << c.text;
  }
}

TEST(RcMnemonic, MovesTheWholeRestOfALongText) {
  char text[RC_TEXT_SIZE], used[RC_USED_SIZE] = "";
  // The point cannot be a mnemonic, so the '&' goes in at index 1 and all 200 letters behind it
  // have to move. Losing the tail or the terminator would show in the comparison.
  std::string long_text = "." + std::string(200, 'x');
  str_copy(text, long_text.c_str());
  int position = -1;
  rc_mnemonic(text, sizeof text, used, &position);
  EXPECT_EQ(std::string(text), "." + ("&" + std::string(200, 'x')));
}

TEST(RcCoords, HalvesTowardsZero) {
  // -3 must become -1, which division gives; a right shift would usually give -2. The last
  // argument decides whether a comma comes before the numbers.
  EXPECT_EQ(capture([] { rc_coords(-3, 5, 17, 16, 1); }), ",  -1, 2, 8, 8");
  EXPECT_EQ(capture([] { rc_coords(0, 0, 640, 400, 0); }), " 0, 0, 320, 200");
}

// --- Names -----------------------------------------------------------------------------------

TEST(RcNames, ReservedNamesTakeTheirNumberedFormEverywhere) {
  // Each name here is a keyword of the script and would be misread as an identifier. It gets a
  // number as a suffix, and header, script and file name must agree on the result.
  RC_DOC_FIXTURE f;
  MENU_BUILDER m;
  OBJ_NODE *file = m.title(" File ");
  MENU_BUILDER::entry(file, "  Quit  ^Q", "END");
  f.tree(ENTRY_MENU, "MENU", m.root);
  OBJ_NODE *root = dialog_root();
  // This button is object 1 of its tree, hence STYLE_1.
  add(root, named(string_node(G_BUTTON, "OK", 16, 16, 64, 16), "STYLE"))->ob_flags = OF_SELECTABLE | OF_EXIT;
  f.tree(ENTRY_DIALOG, "ICON", root);
  f.text_entry(ENTRY_ALERT, "DIALOG", "[1][Hello][OK]");
  f.image(ENTRY_IMAGE, "BITMAP", 2, 2, {0xFF, 0xFF, 0x00, 0x00});
  ASSERT_TRUE(f.write()) << f.rc;

  EXPECT_NE(f.rh.find("#define MENU_1 "), std::string::npos) << f.rh;
  EXPECT_NE(f.rh.find("#define ICON_2 "), std::string::npos) << f.rh;
  EXPECT_NE(f.rh.find("#define STYLE_1 "), std::string::npos) << f.rh;
  // Trees and alerts share one count, so the alert after a menu and a dialog is number 3. The free
  // image starts again at 1.
  EXPECT_NE(f.rh.find("#define DIALOG_3 "), std::string::npos) << f.rh;
  EXPECT_NE(f.rh.find("#define BITMAP_1 "), std::string::npos) << f.rh;
  EXPECT_EQ(f.rh.find("#define STYLE "), std::string::npos) << f.rh;
  EXPECT_EQ(f.rh.find("#define END "), std::string::npos) << f.rh;

  EXPECT_NE(f.rc.find("MENU_1 MENU\n"), std::string::npos) << f.rc;
  EXPECT_NE(f.rc.find("MENU_1 ACCELERATORS\n"), std::string::npos) << f.rc;
  // The number is left open, because it is the entry's index in the menu tree and depends on how
  // the builder arranges the objects.
  EXPECT_NE(f.rc.find("\"^Q\", END_"), std::string::npos) << f.rc;
  EXPECT_NE(f.rc.find("ICON_2 DIALOG "), std::string::npos) << f.rc;
  EXPECT_NE(f.rc.find(", STYLE_1, "), std::string::npos) << f.rc;
  EXPECT_NE(f.rc.find("DIALOG_3 ALERT "), std::string::npos) << f.rc;
  EXPECT_NE(f.rc.find("BITMAP_1 BITMAP \"bitmap_1.bmp\""), std::string::npos) << f.rc;
  // The file takes its name from the numbered form in lower case, not from the plain one.
  EXPECT_TRUE(f.scratch.exists("bitmap_1.bmp"));
  // The plain words must not remain in front of a statement either.
  EXPECT_EQ(f.rc.find("MENU MENU"), std::string::npos);
  EXPECT_EQ(f.rc.find("ICON DIALOG"), std::string::npos);
}

TEST(RcNames, ReservedWordTable) {
  for (const char *word : {"MENU", "END", "STYLE", "CAPTION", "POPUP", "MENUITEM", "HELP", "LTEXT", "WS_VISIBLE",
                           "BS_GROUPBOX", "IDOK", "VK_F1", "VK_HOME", "DIALOG_FONT", "ALERT", "ALERT_SYM_BASE",
                           "ALERT_SYM_3_USED", "MENU_HELP_BASE", "_RSM_CRC_"})
    EXPECT_TRUE(rc_name_is_reserved(word)) << word;
  // The comparison is case-sensitive, so "Menu" and "style" are free. The ranges end at F12 and at
  // alert symbol 8, and the empty name is not reserved.
  for (const char *word : {"Menu", "style", "MAIN", "VK_F13", "", "ALERT_SYM_9_USED"})
    EXPECT_FALSE(rc_name_is_reserved(word)) << word;
}

TEST(RcNames, EntriesWithoutNameGetOneNameUsedInEveryPlace) {
  RC_DOC_FIXTURE f;
  OBJ_NODE *root = dialog_root();
  // The object occupies the name that the unnamed dialog would get, which forces a second form.
  add(root, named(string_node(G_STRING, "x", 8, 8, 8, 16), "UNNAMED_DIALOG1"));
  f.tree(ENTRY_DIALOG, "", root);
  f.image(ENTRY_IMAGE, "", 2, 1, {0x80, 0x01});
  // Dialogs and images count separately, so the images are 1 and 2 although a dialog comes before
  // them.
  f.image(ENTRY_IMAGE, "", 2, 1, {0x01, 0x80});
  ASSERT_TRUE(f.write()) << f.rc;
  // The object already has the plain form, so the dialog takes the next one.
  EXPECT_NE(f.rh.find("#define UNNAMED_DIALOG1_2 "), std::string::npos) << f.rh;
  // A name made up for an entry must be the same in header and script, as programs refer to the
  // resource through the header.
  EXPECT_NE(f.rc.find("UNNAMED_DIALOG1_2 DIALOG "), std::string::npos) << f.rc;
  EXPECT_NE(f.rh.find("#define UNNAMED_IMAGE1 "), std::string::npos) << f.rh;
  EXPECT_NE(f.rh.find("#define UNNAMED_IMAGE2 "), std::string::npos) << f.rh;
  EXPECT_NE(f.rc.find("UNNAMED_IMAGE1 BITMAP \"unnamed_image1.bmp\""), std::string::npos) << f.rc;
  EXPECT_NE(f.rc.find("UNNAMED_IMAGE2 BITMAP \"unnamed_image2.bmp\""), std::string::npos) << f.rc;
  EXPECT_TRUE(f.scratch.exists("unnamed_image1.bmp"));
  EXPECT_TRUE(f.scratch.exists("unnamed_image2.bmp"));
}

TEST(RcNames, FileNamesStayInTheDocumentsFolder) {
  RC_DOC_FIXTURE f;
  // Slash, backslash and colon could lead into another folder or drive. They become underscores
  // and capitals become small, so the file is pic_a_b_c.bmp.
  f.image(ENTRY_IMAGE, "Pic/A\\B:C", 2, 1, {0xF0, 0x0F});
  ASSERT_TRUE(f.write()) << f.rc;
  EXPECT_TRUE(f.scratch.exists("pic_a_b_c.bmp"));
  // The check begins at the keyword and leaves open how the resource itself is named.
  EXPECT_NE(f.rc.find(" BITMAP \"pic_a_b_c.bmp\"\n"), std::string::npos) << f.rc;
}

TEST(RcNames, FilesOfAResourceInTheRootFolderGoBesideIt) {
  RC_DOC_FIXTURE f;
  // The folder part of this path is the slash alone. It must be neither lost nor doubled when the
  // file name is joined to it. Nothing is written here; the test looks at the path that is built.
  str_lcopy(f.doc->path, sizeof f.doc->path, "/demo.rsc");
  char path[PATH_MAX_LEN];
  ASSERT_TRUE(rc_doc_file_path(f.doc, "pic.bmp", path));
  EXPECT_STREQ(path, "/pic.bmp");
}

TEST(RcNames, IncludeNamesTheHeaderFileAsWritten) {
  RC_DOC_FIXTURE f("Demo.RSC");
  // The header's name goes into the include line with its capitals kept, while the title line
  // shows the document's name in small letters without its ending.
  ASSERT_TRUE(f.write("Demo.rc", "Demo.rh")) << f.rc;
  EXPECT_NE(f.rc.find("#include \"Demo.rh\"\n"), std::string::npos) << f.rc;
  EXPECT_NE(f.rc.find(" * GEM resource RC output of demo\n"), std::string::npos) << f.rc;
}

// --- Menus -----------------------------------------------------------------------------------

TEST(RcMenu, DeskMenuBecomesTheHelpPopup) {
  RC_DOC_FIXTURE f;
  MENU_BUILDER m;
  // The desk menu is built first but must appear last, as the Help popup, with its accessories and
  // its separator dropped.
  desk_menu(m);
  OBJ_NODE *file = m.title(" File ");
  MENU_BUILDER::entry(file, "  Open...", "OPEN");
  // The blanks before the shortcut shrink to one tab, and ^S is spelled Ctrl+S in the menu while
  // the accelerator table keeps "^S".
  MENU_BUILDER::entry(file, "  Save      ^S", "SAVE");
  // Both states are carried over: disabled gives GRAYED and checked gives CHECKED. The function
  // key needs VIRTKEY in the table, since it is not a character.
  MENU_BUILDER::entry(file, "  Print     F1", "PRINT", OS_DISABLED | OS_CHECKED);
  MENU_BUILDER::entry(file, "-----------", "", OS_DISABLED);
  // An entry without a name is written with -1 as its identifier.
  MENU_BUILDER::entry(file, "  Quit", "");
  f.tree(ENTRY_MENU, "MAIN", m.root);
  ASSERT_TRUE(f.write()) << f.rc;
  const char *expected =
      "MAIN MENU\n{\n"
      "\tPOPUP \"&File \"\n\t{\n"
      "\t\tMENUITEM \"&Open...\", OPEN\n"
      "\t\tMENUITEM \"&Save\\tCtrl+S\", SAVE\n"
      "\t\tMENUITEM \"&Print\\tF1\", PRINT, GRAYED, CHECKED\n"
      "\t\tMENUITEM SEPARATOR\n"
      "\t\tMENUITEM \"&Quit\", -1\n"
      "\t}\n"
      "\tPOPUP \"&Help\", HELP\n\t{\n"
      "#ifdef MENU_HELP_BASE\n"
      "\t\tMENUITEM \"&Contents\", MENU_HELP_BASE\n"
      "\t\tMENUITEM \"&Search...\", MENU_HELP_BASE+1\n"
      // "Help" is a key name, so the fixed entry shows it as its shortcut.
      "\t\tMENUITEM \"&Using\\tHelp\", MENU_HELP_BASE+2\n"
      "\t\tMENUITEM SEPARATOR\n"
      "#endif /* MENU_HELP_BASE */\n"
      "\t\tMENUITEM \"&About...\", ABOUT\n"
      "\t}\n}\n\n\n"
      "MAIN ACCELERATORS\n{\n"
      "\t\"^S\", SAVE, ASCII\n"
      "\tVK_F1, PRINT, VIRTKEY\n"
      "\tVK_HELP, MENU_HELP_BASE+2, VIRTKEY\n"
      "}\n\n\n";
  // The whole block is compared, which also fixes the order of the popups and the accelerators
  // that follow them. VK_HELP belongs to the fixed Help entries and has no counterpart in the
  // tree.
  EXPECT_NE(f.rc.find(expected), std::string::npos) << f.rc;
}

TEST(RcMenu, SubmenusHiddenEntriesAndTheEndOfABox) {
  RC_DOC_FIXTURE f;
  MENU_BUILDER m;
  // The '&' of the title is doubled, and the mnemonic is added in front of the A. There is no desk
  // menu here, so no Help popup is expected.
  OBJ_NODE *file = m.title(" A&B ");
  // An entry with children becomes a nested popup, and its own name RECENT does not appear.
  OBJ_NODE *recent = MENU_BUILDER::entry(file, "  Recent", "RECENT");
  add(recent, named(string_node(G_STRING, "  First"), "FIRST"));
  add(recent, named(string_node(G_STRING, "  Hidden"), "HIDDEN"))->ob_flags = OF_HIDETREE;
  // "First" has taken the F within this popup, so "Fine" has to use its i. The hidden entry
  // between them is skipped.
  add(recent, named(string_node(G_STRING, "  Fine"), "FINE"));
  MENU_BUILDER::entry(file, "  Gone", "GONE")->ob_flags = OF_HIDETREE;
  // An entry with an empty text ends the box. The entry after it, though visible and named, must
  // not be written.
  MENU_BUILDER::entry(file, "", "EMPTY");
  MENU_BUILDER::entry(file, "  After", "AFTER");
  f.tree(ENTRY_MENU, "MAIN", m.root);
  ASSERT_TRUE(f.write()) << f.rc;
  const char *expected =
      "MAIN MENU\n{\n"
      "\tPOPUP \"&A&&B \"\n\t{\n"
      "\t\tPOPUP \"&Recent\"\n"
      "\t\t{\n"
      "\t\t\tMENUITEM \"&First\", FIRST\n"
      "\t\t\tMENUITEM \"F&ine\", FINE\n"
      "\t\t}\n"
      "\t}\n}\n\n\n";
  EXPECT_NE(f.rc.find(expected), std::string::npos) << f.rc;
  // No entry has a shortcut, so the table is left out altogether rather than written empty.
  EXPECT_EQ(f.rc.find("ACCELERATORS"), std::string::npos) << f.rc;
}

TEST(RcMenu, AcceleratorKeysAreWrittenAsTheCompilerReadsThem) {
  struct CASE {
    const char *shortcut;
    // The menu text behind the mnemonic's '&', with the shortcut spelled out after a tab.
    const char *menu_text;
    // The one line expected in the accelerator table. Its form depends on the key: a character
    // code, a quoted character or a virtual key.
    const char *line;
  };
  // In the shortcut '^' stands for Ctrl, byte 1 for Shift and byte 7 for Alt. Shift+2 is written
  // as the character 34, the quotation mark. Ctrl with a letter uses the caret form, but Ctrl+1
  // needs a virtual key with CONTROL. A plain capital umlaut becomes the code of the small one,
  // 0x9A giving 252. The literals are split because a hex escape would swallow a following digit
  // or F.
  const CASE cases[] = {
      {"\x01"
       "2",
       "Quote\\tShift+2", "\t34, ITEM, ASCII\n"},
      {"^1", "Quote\\tCtrl+1", "\t\"1\", ITEM, VIRTKEY, CONTROL\n"},
      {"\x07"
       "1",
       "Quote\\tAlt+1", "\t\"1\", ITEM, ASCII, ALT\n"},
      {"\x07\x9E", "Quote\\tAlt+\\337", "\t223, ITEM, ASCII, ALT\n"},
      {"\x01"
       "F3",
       "Quote\\tShift+F3", "\tVK_F3, ITEM, VIRTKEY, SHIFT\n"},
      {"^Ret.", "Quote\\tCtrl+Ret.", "\tVK_RETURN, ITEM, VIRTKEY, CONTROL\n"},
      {"^\x8E", "Quote\\tCtrl+\\304", "\t222, ITEM, VIRTKEY, CONTROL\n"},
      {"\x9A", "Quote\\t\\334", "\t252, ITEM, ASCII\n"},
      {"\x99", "Quote\\t\\326", "\t246, ITEM, ASCII\n"},
      {"\x8E", "Quote\\t\\304", "\t228, ITEM, ASCII\n"},
      {"Q", "Quote\\tQ", "\t\"Q\", ITEM, ASCII\n"},
      {"^A", "Quote\\tCtrl+A", "\t\"^A\", ITEM, ASCII\n"},
  };
  for (const CASE &c : cases) {
    RC_DOC_FIXTURE f;
    MENU_BUILDER m;
    OBJ_NODE *file = m.title(" File ");
    // Two blanks separate the text from the shortcut, and "Quote" gets its mnemonic on the Q in
    // all cases, even where Q is the shortcut itself.
    MENU_BUILDER::entry(file, ("  Quote  " + std::string(c.shortcut)).c_str(), "ITEM");
    f.tree(ENTRY_MENU, "MAIN", m.root);
    ASSERT_TRUE(f.write()) << f.rc;
    EXPECT_NE(f.rc.find(std::string("MENUITEM \"&") + c.menu_text + "\", ITEM\n"), std::string::npos)
        << c.menu_text << "\n"
        << f.rc;
    // The closing brace directly after the line shows that the table holds this entry and nothing
    // else.
    EXPECT_NE(f.rc.find(std::string("ACCELERATORS\n{\n") + c.line + "}"), std::string::npos) << c.line << "\n" << f.rc;
  }
}

TEST(RcMenu, GermanDocumentSpellsStrg) {
  // With language 1 the second variant of a text is used and the modifier names change with it:
  // Ctrl becomes Strg and Shift becomes Umschalt.
  LANGUAGE_SCOPE german(1);
  RC_DOC_FIXTURE f;
  MENU_BUILDER m;
  OBJ_NODE *file = m.title(" File\n Datei ");
  // Each variant carries its own shortcut, so the text must be split at the newline before the
  // shortcut is looked for.
  MENU_BUILDER::entry(file, "  Save  ^S\n  Sichern  ^S", "SAVE");
  // This entry has a single variant, which is used in both languages. Its S is taken by "Sichern",
  // so the mnemonic moves to the h.
  MENU_BUILDER::entry(file,
                      "  Shift  \x01"
                      "F1",
                      "SHIFTED");
  f.tree(ENTRY_MENU, "MAIN", m.root);
  ASSERT_TRUE(f.write()) << f.rc;
  EXPECT_NE(f.rc.find("\tPOPUP \"&Datei \"\n"), std::string::npos) << f.rc;
  EXPECT_NE(f.rc.find("MENUITEM \"&Sichern\\tStrg+S\", SAVE\n"), std::string::npos) << f.rc;
  EXPECT_NE(f.rc.find("MENUITEM \"S&hift\\tUmschalt+F1\", SHIFTED\n"), std::string::npos) << f.rc;
}

// --- Alerts ----------------------------------------------------------------------------------

TEST(RcAlert, IconLinesAndButtonsLaidOutAsGemDoes) {
  RC_DOC_FIXTURE f;
  // Icon 3 is symbol 2, as the symbols count from 0. In pixels the text starts at 56, behind the
  // icon, and is 12 * 8 = 96 wide; 8 more make 160, or 80 units. Both buttons get the width of the
  // longer label, 3 * 8 + 16 = 40. With a gap of 8 they take 88 pixels and start at (160 - 88) / 2
  // = 36, or 18 units.
  f.text_entry(ENTRY_ALERT, "QUIT", "[3][Really quit?][Yes|No]");
  ASSERT_TRUE(f.write()) << f.rc;
  const char *expected =
      "#ifndef ALERT_SYM_2_USED\n#  define ALERT_SYM_2_USED 1\n#endif\n"
      "QUIT ALERT  0, 0, 80, 42\n"
      "STYLE DS_MODALFRAME | WS_POPUP | WS_VISIBLE | DS_3DLOOK | WS_CAPTION | WS_SYSMENU\n"
      "CAPTION \"Warning:\"\n"
      "FONT DIALOG_FONT\n{\n"
      "\tICON ALERT_SYM_BASE+2, -1,  8, 4, 16, 18\n"
      "\tLTEXT \"Really quit?\", -1,  28, 4, 48, 8, WS_VISIBLE\n"
      "\tPUSHBUTTON \"&Yes\", -1,  18, 28, 20, 12, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE\n"
      "\tPUSHBUTTON \"&No\", -1,  42, 28, 20, 12, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE\n"
      "}\n\n\n";
  EXPECT_NE(f.rc.find(expected), std::string::npos) << f.rc;
}

TEST(RcAlert, MarksEscapesMnemonicsAndWideButtons) {
  RC_DOC_FIXTURE f;
  // The escaped bar belongs to the text and does not start a new line. A point marks the default
  // button and gives it IDOK, a colon gives IDCANCEL, and '[' sets the mnemonic by hand. "Other
  // one" chooses for itself and takes the t, because the O belongs to OK.
  f.text_entry(ENTRY_ALERT, "ASK", "[0][a\\|b][.OK|:Can[cel|Other one]");
  ASSERT_TRUE(f.write()) << f.rc;
  // No icon: lines at x 16; buttons 80 wide need 304 pixels, more than the 48 of the text.
  const char *expected =
      "ASK ALERT  0, 0, 152, 32\n"
      "STYLE DS_MODALFRAME | WS_POPUP | WS_VISIBLE | DS_3DLOOK | WS_CAPTION | WS_SYSMENU\n"
      "CAPTION \"Tip:\"\n"
      "FONT DIALOG_FONT\n{\n"
      "\tLTEXT \"a|b\", -1,  8, 4, 12, 8, WS_VISIBLE\n"
      "\tDEFPUSHBUTTON \"&OK\", IDOK,  6, 18, 44, 12, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE\n"
      "\tPUSHBUTTON \"Can&cel\", IDCANCEL,  54, 18, 44, 12, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE\n"
      "\tPUSHBUTTON \"O&ther one\", -1,  102, 18, 44, 12, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE\n"
      "}\n\n\n";
  EXPECT_NE(f.rc.find(expected), std::string::npos) << f.rc;
}

TEST(RcAlert, GermanCaptions) {
  LANGUAGE_SCOPE german(1);
  RC_DOC_FIXTURE f;
  // The icon's digit also selects the caption. The German one for 5 contains an umlaut, written in
  // octal like any other text.
  f.text_entry(ENTRY_ALERT, "A1", "[5][x][OK]");
  f.text_entry(ENTRY_ALERT, "A2", "[9][x][OK]");
  ASSERT_TRUE(f.write()) << f.rc;
  EXPECT_NE(f.rc.find("CAPTION \"L\\366schen/Verwerfen?\"\n"), std::string::npos) << f.rc;
  EXPECT_NE(f.rc.find("CAPTION \"Halt:\"\n"), std::string::npos) << f.rc;
}

TEST(RcAlert, AStringOfTheWrongFormFailsTheOutput) {
  // The four forms are a text without brackets, a missing button group, a group that is not closed
  // and an icon number of two digits. Any of them must make the whole output fail instead of
  // writing a damaged dialog.
  for (const char *text : {"no alert", "[1][x]", "[1][x][OK", "[12][x][OK]"}) {
    RecordingHost host;
    // A new document per text, so that an earlier failure cannot be the reason for the next.
    RC_DOC_FIXTURE f;
    f.text_entry(ENTRY_ALERT, "BAD", text);
    EXPECT_FALSE(f.write()) << text;
  }
}

// --- Strings and header ----------------------------------------------------------------------

TEST(RcStrings, StringTableWithTheCheckString) {
  RC_DOC_FIXTURE f;
  f.text_entry(ENTRY_STRING, "HELLO", "Hello \"you\"");
  // The '&' stays single: a string table has no mnemonics, so nothing has to be doubled.
  f.text_entry(ENTRY_STRING, "BYE", "Bye & \x84");
  // Asks for the check string, which is added behind the document's own strings and so gets number
  // 3. The CRC appears in it as four hex digits.
  f.doc->layout.embed_rsm_crc = 1;
  f.doc->rsm_crc = 0x1234;
  ASSERT_TRUE(f.write()) << f.rc;
  const char *expected =
      "STRINGTABLE\n{\n"
      "\t1, \"Hello \"\"you\"\"\"\n"
      "\t2, \"Bye & \\344\"\n"
      "\t3, \"& RSM-crc >1234< crc-MSR $\"\n"
      "}\n\n\n";
  EXPECT_NE(f.rc.find(expected), std::string::npos) << f.rc;
  // The check string has its own define, with the same number as in the table. Name and number
  // fill 9 + 26 + 1 = 36 columns.
  EXPECT_NE(f.rh.find("#define _RSM_CRC_" + std::string(26, ' ') + "3 \n"), std::string::npos) << f.rh;
}

TEST(RcHeader, DefinesEntriesAndNamedObjects) {
  RC_DOC_FIXTURE f;
  // Names are padded to this length, and the number is set right-aligned in four columns behind
  // it.
  f.doc->name_length = 8;
  OBJ_NODE *root = named(dialog_root(), "ROOT");
  add(root, string_node(G_STRING, "a", 8, 8, 8, 16));
  // An object's number is its tree's number times 100 plus its index: 1 * 100 + 2 = 102. The
  // unnamed object before it gets no define but still takes up index 1.
  add(root, named(string_node(G_STRING, "b", 8, 24, 8, 16), "SECOND"));
  f.tree(ENTRY_DIALOG, "MAIN", root);
  f.text_entry(ENTRY_ALERT, "WARN", "[1][x][OK]");
  // Strings and images are counted separately from trees and from each other, so both start at 1.
  f.text_entry(ENTRY_STRING, "TEXT", "t");
  f.image(ENTRY_IMAGE, "PIC", 2, 1, {0, 0});
  ASSERT_TRUE(f.write()) << f.rc;
  const char *expected =
      "\n"
      "#define MAIN       1 \n"
      "#define ROOT     100 \n"
      "#define SECOND   102 \n"
      "\n"
      "#define WARN       2 \n\n"
      "#define TEXT       1 \n\n"
      "#define PIC        1 \n\n";
  // The text in front is the end of the opening comment, and two more newlines follow the block,
  // so extra defines at either end would fail.
  EXPECT_NE(f.rh.find(std::string(" */\n\n") + expected + "\n\n"), std::string::npos) << f.rh;
}

// --- Image files -----------------------------------------------------------------------------

namespace {

// The picture of an icon file as ImageMagick sees it: per pixel 1 where it is opaque, and
// whether every pixel's colour is black.
bool icon_alpha(const std::string &dir, const std::string &file, int *width, int *height, std::vector<int> &opaque,
                bool *all_black) {
  // The caller has to check for the tool first, because a missing tool is reported as false just
  // like a failed conversion.
  std::string convert = find_tool("convert");
  if (convert.empty()) return false;
  // The tool runs in the icon's folder, which allows plain file names for input and output.
  const ToolRun in_dir{.dir = dir, .output = dir + "/convert.out"};
  // The picture is converted twice, since alpha and colour are judged separately. At depth 8 both
  // results hold one byte per pixel.
  if (run_tool(convert, {file, "-alpha", "extract", "-depth", "8", "pgm:alpha.pgm"}, in_dir) != 0) return false;
  if (run_tool(convert, {file, "-alpha", "off", "-depth", "8", "pgm:colour.pgm"}, in_dir) != 0) return false;
  // Reads a binary PGM: the two characters of the magic, then width, height and the largest value
  // as decimal numbers, then the samples. Both calls store the size, which is the same because
  // both files come from one icon.
  auto read_pgm = [&](const std::string &name, std::vector<int> &samples) {
    BYTES bytes;
    if (!read_file(dir + "/" + name, bytes)) return false;
    int fields[3] = {0, 0, 0};
    size_t pos = 2;
    for (int &field : fields) {
      while (pos < bytes.size() && std::isspace(bytes[pos])) ++pos;
      while (pos < bytes.size() && std::isdigit(bytes[pos])) field = field * 10 + (bytes[pos++] - '0');
    }
    // Exactly one blank character separates the header from the samples. Skipping more could
    // swallow samples that happen to have the value of a blank.
    ++pos;
    *width = fields[0];
    *height = fields[1];
    samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos), bytes.end());
    // Checks that the file is the binary form and that the number of samples fits the size, so a
    // truncated file is not compared.
    return bytes[1] == '5' && samples.size() == static_cast<size_t>(*width) * *height;
  };
  std::vector<int> alpha, colour;
  if (!read_pgm("alpha.pgm", alpha) || !read_pgm("colour.pgm", colour)) return false;
  opaque.clear();
  for (int a : alpha) opaque.push_back(a > 127 ? 1 : 0);
  *all_black = true;
  // Transparent pixels are checked as well. Windows combines the colour bitmap with the background
  // by XOR, so a colour other than black there would alter what lies behind the icon.
  for (int c : colour)
    if (c != 0) *all_black = false;
  return true;
}

// The set pixels of a GEM picture (rows of ((width + 15) / 16) * 2 bytes).
std::vector<int> picture_bits(const BYTES &data, int width, int height) {
  std::vector<int> bits;
  // Lines are padded to whole words: 16 pixels take 2 bytes, 17 would take 4. The leftmost pixel
  // is the highest bit of its byte, and the padding is not returned.
  const int row = (width + 15) / 16 * 2;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bits.push_back((data[static_cast<size_t>(y * row + x / 8)] >> (7 - x % 8)) & 1);
  return bits;
}

// Produces the same bytes for the same seed in each run, so a failure can be repeated. Different
// seeds give different pictures, which exposes a mix-up of two images.
BYTES pattern(size_t size, uint32_t seed) {
  BYTES out(size);
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after a few steps, so a higher byte is taken. The
    // unsigned multiplication may wrap around.
    out[i] = static_cast<uint8_t>(seed >> 16);
  }
  return out;
}

}  // namespace

TEST(RcImages, BitmapFileHoldsTheFreeImage) {
  // An outside program reads the file, so the test does not depend on the writer's own idea of the
  // format.
  if (find_tool("bmptopnm").empty()) GTEST_SKIP() << "netpbm's bmptopnm is not installed";
  RC_DOC_FIXTURE f;
  // The width is a multiple of 8 pixels, so the lines of the PBM file have no padding and can be
  // compared with the source bytes directly.
  const BYTES data = pattern(4 * 5, 7);  // 4 bytes wide (32 pixels), 5 lines
  f.image(ENTRY_IMAGE, "Logo", 4, 5, data);
  ASSERT_TRUE(f.write()) << f.rc;
  EXPECT_NE(f.rc.find("Logo BITMAP \"logo.bmp\"\n"), std::string::npos) << f.rc;
  ASSERT_EQ(run_tool(find_tool("bmptopnm"), {"logo.bmp"}, {.dir = f.scratch.dir, .output = f.scratch.path("logo.pnm")}),
            0);
  BYTES pnm;
  ASSERT_TRUE(read_file(f.scratch.path("logo.pnm"), pnm));
  const std::string head = "P4\n32 5\n";
  // The size must be known before iterators are moved past the header; 20 is the 4 * 5 bytes of
  // the picture.
  ASSERT_GE(pnm.size(), head.size() + 20);
  EXPECT_EQ(std::string(pnm.begin(), pnm.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  // PBM: a set bit is black, as in the GEM image.
  EXPECT_EQ(BYTES(pnm.begin() + static_cast<std::ptrdiff_t>(head.size()), pnm.end()), data);
}

TEST(RcImages, IconFilesHoldThePictureInTheirMask) {
  RC_DOC_FIXTURE f;
  // An icon and an image go through the same file format, with different widths, heights and
  // seeds, so that swapped files would be noticed.
  const BYTES icon_data = pattern(2 * 24, 3);    // 16 x 24 icon
  const BYTES image_data = pattern(4 * 10, 11);  // 32 x 10 image
  OBJ_NODE *root = dialog_root();
  add(root, named(icon_node(16, 24, icon_data, "ic", 8, 8), "ICO1"));
  add(root, image_node(4, 10, image_data, 40, 8));
  f.tree(ENTRY_DIALOG, "MAIN", root);
  ASSERT_TRUE(f.write()) << f.rc;
  // The icon control is 16 units high, 32 pixels: 24 for the picture and 8 for the line with its
  // label.
  EXPECT_NE(f.rc.find("\tICON 1, ICO1,  4, 4, 8, 16\n"), std::string::npos) << f.rc;
  // The first 2 is the number of the icon resource, the second the index of the unnamed object.
  // The image has no label, so its 10 lines give 5 units.
  EXPECT_NE(f.rc.find("\tICON 2, 2,  20, 4, 16, 5\n"), std::string::npos) << f.rc;
  EXPECT_NE(f.rc.find("\n\n1 ICON \"1.ico\"\n2 ICON \"2.ico\"\n\n\n#ifdef ALERT_SYM_BASE\n"), std::string::npos)
      << f.rc;

  BYTES file;
  ASSERT_TRUE(read_file(f.scratch.path("1.ico"), file));
  // 62 bytes of headers, 8 for two colours, then colour bitmap and mask with 24 lines each. A line
  // of 16 pixels is padded to 4 bytes.
  ASSERT_EQ(file.size(), 62u + 8 + 2 * 4 * 24);
  EXPECT_EQ(file[8], 2) << "colour count";
  // The colour bitmap comes first and must be zero throughout, as the picture is held by the mask
  // alone.
  for (size_t i = 70; i < 70 + 4 * 24; ++i) ASSERT_EQ(file[i], 0) << "colour bitmap byte " << i;

  // Skipping leaves the test, so it comes after the byte checks, which need no tool.
  if (find_tool("convert").empty()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  struct CHECK {
    const char *file;
    const BYTES *data;
    int width, height;
  };
  // Width 16 needs padding in the icon file but not in the GEM picture, and width 32 needs it in
  // neither, so both cases of line conversion are covered.
  for (const CHECK &c : {CHECK{"1.ico", &icon_data, 16, 24}, CHECK{"2.ico", &image_data, 32, 10}}) {
    int w = 0, h = 0;
    bool black = false;
    std::vector<int> opaque;
    ASSERT_TRUE(icon_alpha(f.scratch.dir, c.file, &w, &h, opaque, &black)) << c.file;
    EXPECT_EQ(w, c.width) << c.file;
    EXPECT_EQ(h, c.height) << c.file;
    EXPECT_TRUE(black) << c.file << ": the colour bitmap is not all black";
    EXPECT_EQ(opaque, picture_bits(*c.data, c.width, c.height))
        << c.file << ": the mask differs from the object's picture";
  }
}

TEST(RcImages, EmptyDocumentStillGetsTheNineAlertSymbols) {
  RC_DOC_FIXTURE f;
  ASSERT_TRUE(f.write()) << f.rc;
  std::string block = "#ifdef ALERT_SYM_BASE\n";
  // Symbols count from 0 and their files from 1, so symbol 0 lies in alert1.ico. Each has its own
  // condition, which the alert's output sets through the matching define.
  for (int i = 0; i < 9; ++i)
    block += "#ifdef ALERT_SYM_" + std::to_string(i) + "_USED\nALERT_SYM_BASE+" + std::to_string(i) + " ICON \"alert" +
             std::to_string(i + 1) + ".ico\"\n#endif\n";
  block += "#endif /* ALERT_SYM_BASE */\n";
  EXPECT_NE(f.rc.find(block), std::string::npos) << f.rc;
  EXPECT_EQ(f.rc.find("STRINGTABLE"), std::string::npos);
  // The files are written even though no alert in the document uses them.
  for (int i = 1; i <= 9; ++i) {
    BYTES file;
    const std::string name = "alert" + std::to_string(i) + ".ico";
    ASSERT_TRUE(read_file(f.scratch.path(name), file)) << name;
    // At 32 by 32 pixels a line takes 4 bytes and a bitmap 128, so colour bitmap and mask add 256.
    ASSERT_EQ(file.size(), 62u + 8 + 256) << name;
    // Bytes 6 and 7 are width and height in the icon's directory entry.
    EXPECT_EQ(file[6], 32);
    EXPECT_EQ(file[7], 32);
    // Corners are transparent, the centre is drawn.
    const uint8_t *mask = file.data() + 70 + 128;
    // A set mask bit is transparent. The lines are stored from the bottom up, so the first bit is
    // the lower left corner.
    EXPECT_EQ(mask[0] & 0x80, 0x80) << name;
    EXPECT_EQ(mask[16 * 4 + 2] & 0x80, 0) << name;
  }
  if (find_tool("convert").empty()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  int w = 0, h = 0;
  bool black = false;
  std::vector<int> opaque;
  ASSERT_TRUE(icon_alpha(f.scratch.dir, "alert1.ico", &w, &h, opaque, &black));
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
  EXPECT_EQ(opaque[0], 0) << "the corner of the symbol is transparent";
  EXPECT_EQ(opaque[20 * 32 + 16], 1) << "the inside of the symbol is drawn";
}

// --- Printers and failures -------------------------------------------------------------------

TEST(RcPrinters, PrintTheBuiltInTextsUnexpanded) {
  // A printer with two pieces of text that tell its template from the other one.
  struct CASE {
    int (*print)(FILE *);
    const char *description;
    const char *text;
  };
  // The placeholder %n must come out as it is, since the printed text is meant to be a template
  // again.
  const CASE cases[] = {
      {tpl_print_rc, " * Template file for RC-sourcecode-output\n", "#include \"%n.rh\"\n"},
      {tpl_print_rh, " * Template file for windows RH-file\n", " * resource set indices for %n\n"},
  };
  for (const CASE &c : cases) {
    SCRATCH scratch;
    int printed = 0;
    const std::string text = printed_template(scratch.path("t.txt"), c.print, &printed);
    EXPECT_TRUE(printed);
    // Searching backwards from position 0 can match at the very start alone, so this tests how the
    // text begins.
    EXPECT_EQ(text.rfind("/*\n", 0), 0u) << text;
    EXPECT_NE(text.find(c.description), std::string::npos) << text;
    EXPECT_NE(text.find(" */\n\n%BEGIN%\n/*\n"), std::string::npos) << text;
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
  }
}

TEST(RcFailures, FilesThatCannotBeCreatedFailTheOutput) {
  {
    RecordingHost host;
    RC_DOC_FIXTURE f;
    // The folder does not exist, so opening the script is the first thing to fail.
    const std::string missing = f.scratch.path("no/such/demo.rc");
    EXPECT_FALSE(rc_write(f.doc, nullptr, missing.c_str(), f.scratch.path("demo.rh").c_str(), nullptr));
    EXPECT_TRUE(host.called("host_alert_cant_create")) << host.log();
    // The header's folder does exist, so its absence shows that the output stopped and not that
    // this file failed too.
    EXPECT_FALSE(f.scratch.exists("demo.rh")) << "the header is not written after a failure";
  }
  {
    // The image files go beside the document; a document in a missing folder fails there.
    RecordingHost host;
    RC_DOC_FIXTURE f;
    // Script and header still go to the existing folder. What fails is the first image file, which
    // takes its folder from the document's path.
    str_lcopy(f.doc->path, sizeof f.doc->path, f.scratch.path("gone/demo.rsc").c_str());
    EXPECT_FALSE(f.write());
    // The complete list is compared: one message for the first symbol and no attempt at the other
    // eight.
    EXPECT_EQ(host.calls_of("host_alert_cant_create"),
              std::vector<std::string>{"host_alert_cant_create(" + f.scratch.path("gone/alert1.ico") + ")"})
        << host.log();
    // The script had reached its image files; it is not left half-written.
    EXPECT_FALSE(f.scratch.exists("demo.rc"));
  }
}

TEST(RcWrite, SetsTheLookAndCountsOfTheDocument) {
  RC_DOC_FIXTURE f;
  // The document gets a look other than the default, so the output has to switch the global look
  // and switch it back.
  f.doc->ext_dialect = LOOK_MAGICLIB;
  OBJ_NODE *root = dialog_root();
  add(root, image_node(2, 2, {1, 2, 3, 4}, 0, 0));
  add(root, image_node(2, 2, {1, 2, 3, 4}, 16, 0));
  f.tree(ENTRY_DIALOG, "MAIN", root);
  f.text_entry(ENTRY_STRING, "S", "s");
  f.doc->layout.embed_rsm_crc = 1;
  // A copy, because look_current itself is changed during the output.
  const OBJLOOK before = look_current;
  ASSERT_TRUE(f.write()) << f.rc;
  EXPECT_EQ(f.doc->n_bitblks, 2);
  // One string of the document and the check string, which is counted as well.
  EXPECT_EQ(f.doc->n_strings, 2);
  EXPECT_EQ(f.doc->n_cicon_res, 0);
  EXPECT_EQ(look_current.look_id, before.look_id) << "the caller's look is put back";
}

TEST(RcWrite, RunsFromTheOutputDriversSlot) {
  // Set up before the output runs, so that its messages are at hand when the save fails.
  RecordingHost host;
  RC_DOC_FIXTURE f;
  OBJ_NODE *root = dialog_root();
  add(root, named(icon_node(16, 8, BYTES(16, 0x3C), "i", 8, 8), "PICTURE"));
  f.tree(ENTRY_DIALOG, "MAIN", root);
  f.text_entry(ENTRY_STRING, "S", "s");
  f.doc->layout.embed_rsm_crc = 1;
  // The RSC file is requested together with the script, because its check string is the reference
  // for the comparison at the end.
  f.doc->out_flags = OUT_RSC | OUT_RCSOURCE;
  const OUT_RC_FN saved = out_drivers.rc;
  // The driver reaches the script output through this pointer, not by a direct call. The test puts
  // rc_write there for the length of one call.
  out_drivers.rc = rc_write;
  const int ok = out_save_all(f.doc, f.scratch.path("saved.rsc").c_str());
  // The slot is global, so it is restored before the ASSERT can leave the test.
  out_drivers.rc = saved;
  ASSERT_TRUE(ok) << host.log();
  // The driver was given the RSC name alone and derives the names of script and header from it by
  // changing the ending.
  const std::string rc = read_text(f.scratch.path("saved.rc"));
  const std::string rh = read_text(f.scratch.path("saved.rh"));
  EXPECT_NE(rc.find("#include \"saved.rh\"\n"), std::string::npos) << rc;
  EXPECT_NE(rc.find("\tICON 1, PICTURE, "), std::string::npos) << rc;
  EXPECT_TRUE(f.scratch.exists("1.ico"));
  EXPECT_NE(rh.find("#define PICTURE "), std::string::npos) << rh;
  // The check string is the one the RSC file got.
  BYTES rsc;
  ASSERT_TRUE(read_file(f.scratch.path("saved.rsc"), rsc));
  // The binary file is put into a string with its zero bytes, which lets it be searched as text.
  const std::string file(rsc.begin(), rsc.end());
  const size_t at = file.find("& RSM-crc >");
  ASSERT_NE(at, std::string::npos);
  // The sample in strlen has the same length as the real string, since the CRC has four digits.
  // The string is taken from the file, so the test need not know the value.
  const std::string check = file.substr(at, std::strlen("& RSM-crc >0000< crc-MSR $"));
  // The document has one string of its own, so the check string is number 2.
  EXPECT_NE(rc.find("\t2, \"" + check + "\"\n"), std::string::npos) << check << "\n" << rc;
}
