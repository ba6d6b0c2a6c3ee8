// Dialogs of the Windows resource script: the DIALOG statement with its title, the walk over
// the objects (offsets, groups, hidden objects, skipped kinds) and the control chosen for each
// object type and look class, with the mnemonics of '[' and of WDIALOG's ob_state.
#include <gtest/gtest.h>

#include "output/rc.h"
#include "rc_test_tools.h"
#include "resource/look.h"

using namespace rctest;

namespace {

// One row of the table below. The object sits at pixel 16, 32 and measures 64 by 16, so a control
// that keeps the object's size is expected at 8, 16, 32, 8, since script units are half a pixel
// count. Push buttons are expected at 6, 12, 36, 16: two units further left, four further up, and
// four wider and eight higher.
struct ONE_OBJECT {
  const char *what;
  int look;
  int type;
  int ext;
  // Flags and state decide together with look, type and ext which control comes out. Type 18, for
  // instance, gives a push button with SEL_EXIT, a radio button with OF_RBUTTON and a check box
  // with OF_SELECTABLE alone.
  uint16_t flags;
  uint16_t state;
  const char *text;  // string, te_ptext, or the template of the editable texts
  intptr_t spec;     // ob_spec of the box types, te_just of G_TEXT and G_BOXTEXT
  // The complete text between the dialog's braces, compared as a whole, so a surplus control fails
  // the row too. An empty string means that the object must write nothing.
  const char *expected;
};

// Builds the object with the helper that fits its type, because text, string, image and box types
// keep different data behind ob_spec. The position and size are the same in all branches, so the
// expected lines can be compared with one another.
OBJ_NODE *make_object(const ONE_OBJECT &c) {
  OBJ_NODE *n = nullptr;
  switch (c.type) {
    case G_TEXT:
    case G_BOXTEXT: n = text_node(c.type, c.text, "", 16, 32, 64, 16, c.spec); break;
    case G_FTEXT:
    // For the editable types the row's text is the template and "12" the entered text. The list
    // box row uses this: its prompt "[Size: " has seven characters with the bracket, 56 pixels or
    // 28 units, so the combo box starts at 8 + 28 = 36 and keeps 32 - 28 = 4 units.
    case G_FBOXTEXT: n = text_node(c.type, "12", c.text, 16, 32, 64, 16); break;
    case G_BUTTON:
    case G_STRING:
    case G_TITLE:
    case G_SHORTCUT: n = string_node(c.type, c.text, 16, 32, 64, 16); break;
    case G_IMAGE:
      // The picture is 2 bytes by 4 lines, that is 16 by 4 pixels. The object is then stretched to
      // 64 by 16 so that its control has the same coordinates as the other rows.
      n = image_node(2, 4, {1, 2, 3, 4, 5, 6, 7, 8}, 16, 32);
      n->ob_width = 64;
      n->ob_height = 16;
      break;
    default: n = node(c.type, 16, 32, 64, 16, c.spec); break;
  }
  n->ext_type = static_cast<uint8_t>(c.ext);
  n->ob_flags = c.flags;
  n->ob_state = c.state;
  // With a name the control shows OBJ in the script. Without one it would show the object's
  // number, which depends on how many objects stand before it.
  return named(n, "OBJ");
}

// The body of the dialog statement (between its braces).
std::string dialog_body(const std::string &rc) {
  // The body starts after the brace that follows the font line of the first dialog in the script.
  // For an empty dialog the end mark is found right at the start and the body is empty.
  size_t start = rc.find("FONT DIALOG_FONT\n{\n");
  if (start == std::string::npos) return "";
  start += std::strlen("FONT DIALOG_FONT\n{\n");
  size_t end = rc.find("}\n\n\n", start);
  // Without an end mark the whole rest is returned, so the failure message of a comparison shows
  // what was written instead.
  return rc.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The flags of an ordinary push button in these tests. Adding OF_DEFAULT turns the control into a
// DEFPUSHBUTTON, as the class 8 row expects.
constexpr uint16_t SEL_EXIT = OF_SELECTABLE | OF_EXIT;

}  // namespace

// Runs one object per row through a complete output. In the WDIALOG rows bits 8 to 11 of the state
// hold the position of the mnemonic: 0x0240 gives 2 and "Cl&ose", 0x8140 gives 1 and "B&old".
// 0x0940 gives 9, which lies beyond "Ok", so no ampersand is set.
TEST(RcDialog, EachObjectBecomesTheControlOfItsTypeAndClass) {
  // clang-format off
    const ONE_OBJECT cases[] = {
        {"push button, class 7", LOOK_OWN, G_BUTTON, 18, SEL_EXIT, 0, "[Cancel", 0,
         "\tPUSHBUTTON \"&Cancel\", OBJ,  6, 12, 36, 16, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE\n"},
        {"default button, class 8", LOOK_OWN, G_BUTTON, 31, SEL_EXIT | OF_DEFAULT, OS_DISABLED,
         "[OK",
         0,
         "\tDEFPUSHBUTTON \"&OK\", OBJ,  6, 12, 36, 16, BS_DEFPUSHBUTTON | WS_TABSTOP | "
         "WS_DISABLED | WS_VISIBLE\n"},
        {"radio button", LOOK_OWN, G_BUTTON, 18, OF_SELECTABLE | OF_RBUTTON, 0, "[Left", 0,
         "\tAUTORADIOBUTTON \"&Left\", OBJ,  8, 16, 32, 8, BS_AUTORADIOBUTTON | WS_VISIBLE\n"},
        {"check box", LOOK_OWN, G_BUTTON, 18, OF_SELECTABLE, OS_DISABLED, "[Bold", 0,
         "\tCHECKBOX \"&Bold\", OBJ,  8, 16, 32, 8, BS_AUTOCHECKBOX | WS_DISABLED | WS_VISIBLE\n"},
        {"three states", LOOK_OWN, G_BUTTON, 23, 0, 0, "[Maybe", 0,
         "\tCONTROL \"&Maybe\", OBJ, \"BUTTON\", BS_AUTO3STATE | WS_VISIBLE,  8, 16, 32, 8\n"},
        {"text frame", LOOK_OWN, G_BUTTON, 20, 0, 0, "[Frame", 0,
         "\tCONTROL \"&Frame\", OBJ, \"BUTTON\", BS_GROUPBOX | WS_VISIBLE,  8, 16, 32, 8\n"},
        {"empty text frame", LOOK_OWN, G_BUTTON, 20, 0, 0, "", 0,
         "\tCONTROL \"\", OBJ, \"static\", SS_BLACKFRAME | WS_VISIBLE,  8, 16, 32, 8\n"},
        {"underlined text", LOOK_OWN, G_BUTTON, 19, 0, 0, "Line", 0,
         "\tLTEXT \"Line\", OBJ,  8, 16, 32, 8, WS_VISIBLE\n"
         "\tCONTROL \"\", -1, \"static\", SS_GRAYFRAME,  8, 24, 32, 1\n"},
        {"underlined text with mnemonic", LOOK_OWN, G_BUTTON, 19, OF_EXIT, 0, "[Line", 0,
         "\tLTEXT \"&Line\", OBJ,  8, 16, 32, 8, WS_VISIBLE\n"},
        {"scroll bar", LOOK_OWN, G_BOX, 50, 0, 0, "", 0x00011100,
         "\tSCROLLBAR OBJ,  8, 16, 32, 8, SBS_HORZ | WS_VISIBLE\n"},
        {"box character of class 14", LOOK_OWN, G_BOXCHAR, 22, 0, 0, "", 0x41001100, ""},
        {"box character", LOOK_OWN, G_BOXCHAR, 0, 0, 0, "", 0x41001100,
         "\tCTEXT \"A\", OBJ,  8, 16, 32, 8, SS_CENTER | WS_VISIBLE\n"},
        {"3D box with frame 2", LOOK_OWN, G_BOX, 0, OF_FL3DBAK, OS_OUTLINED, "", 0x00021100, ""},
        {"box", LOOK_OWN, G_BOX, 0, 0, 0, "", 0x00011100,
         "\tCONTROL \"\", OBJ, \"BUTTON\", BS_GROUPBOX | WS_VISIBLE,  8, 16, 32, 8\n"},
        {"invisible box", LOOK_OWN, G_IBOX, 0, 0, 0, "", 0x00001100, ""},
        {"invisible box with frame", LOOK_OWN, G_IBOX, 0, 0, 0, "", 0x00FF1100,
         "\tCONTROL \"\", OBJ, \"BUTTON\", BS_GROUPBOX | WS_VISIBLE,  8, 16, 32, 8\n"},
        {"right-aligned text", LOOK_OWN, G_TEXT, 0, 0, 0, "[Name", 1,
         "\tRTEXT \"&Name\", OBJ,  8, 16, 32, 8, WS_VISIBLE\n"},
        {"centred text, no mnemonic under AES", LOOK_AES, G_TEXT, 0, 0, 0, "[Name", 2,
         "\tCTEXT \"[Name\", OBJ,  8, 16, 32, 8, WS_VISIBLE\n"},
        {"exit text box", LOOK_OWN, G_BOXTEXT, 0, SEL_EXIT, 0, "G[o", 0,
         "\tPUSHBUTTON \"G[o\", OBJ,  6, 12, 36, 16, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE\n"},
        {"group frame text", LOOK_OWN, G_TEXT, 99, 0, 0, "Group", 0,
         "\tCONTROL \"\", OBJ, \"BUTTON\", BS_GROUPBOX | WS_VISIBLE,  8, 16, 32, 8\n"},
        {"list box", LOOK_OWN, G_FTEXT, 30, 0, 0, "[Size: ____", 0,
         "\tLTEXT \"&Size: \", -1,  8, 16, 28, 8, SS_LEFTNOWORDWRAP | WS_VISIBLE\n"
         "\tCOMBOBOX OBJ,  36, 16, 4, 8, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE\n"},
        {"plain string", LOOK_OWN, G_STRING, 0, 0, 0, "A & [b", 0,
         "\tLTEXT \"A && [b\", OBJ,  8, 16, 32, 8, WS_VISIBLE\n"},
        {"string under MagicLib", LOOK_MAGICLIB, G_STRING, 0, 0, 0, "A & [b", 0,
         "\tLTEXT \"A && &b\", OBJ,  8, 16, 32, 8, WS_VISIBLE\n"},
        {"WDIALOG button", LOOK_WDIALOG, G_BUTTON, 0, SEL_EXIT, 0x0240, "Close", 0,
         "\tPUSHBUTTON \"Cl&ose\", OBJ,  6, 12, 36, 16, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE\n"},
        {"WDIALOG check box", LOOK_WDIALOG, G_BUTTON, 0, OF_SELECTABLE, 0x8140, "Bold", 0,
         "\tCHECKBOX \"B&old\", OBJ,  8, 16, 32, 8, BS_AUTOCHECKBOX | WS_VISIBLE\n"},
        {"WDIALOG position beyond the text", LOOK_WDIALOG, G_BUTTON, 0, SEL_EXIT, 0x0940, "Ok",
         0, "\tPUSHBUTTON \"Ok\", OBJ,  6, 12, 36, 16, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE\n"},
        {"help button of type 0x3C", LOOK_OWN, G_BUTTON, 0x3C, SEL_EXIT, 0, "Help[H]", 0,
         "\tPUSHBUTTON \"&Help\", OBJ,  6, 12, 36, 16, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE\n"},
        {"MagicLib button", LOOK_MAGICLIB, G_BUTTON, 0, SEL_EXIT, 0, "[Ok", 0,
         "\tPUSHBUTTON \"&Ok\", OBJ,  6, 12, 36, 16, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE\n"},
        {"MagicLib touch-exit button", LOOK_MAGICLIB, G_BUTTON, 0, SEL_EXIT | OF_TOUCHEXIT, 0,
         "[Ok", 0,
         "\tPUSHBUTTON \"[Ok\", OBJ,  6, 12, 36, 16, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE\n"},
        {"button that is not selectable", LOOK_NONE, G_BUTTON, 0, 0, 0, "Label", 0,
         "\tCTEXT \"Label\", OBJ,  8, 16, 32, 8, SS_CENTER | WS_VISIBLE\n"},
        {"image", LOOK_OWN, G_IMAGE, 0, 0, 0, "", 0, "\tICON 1, OBJ,  8, 16, 32, 8\n"},
        {"user-defined object", LOOK_OWN, G_USERDEF, 0, 0, 0, "", 0, ""},
    };
  // clang-format on
  for (const ONE_OBJECT &c : cases) {
    // A new document for each row keeps names and object numbers of one row out of the next.
    RC_DOC_FIXTURE f;
    f.doc->ext_dialect = c.look;
    OBJ_NODE *root = dialog_root();
    // Two boxes that write nothing, so the object is not among the first two objects,
    // which a class 10 object would make the dialog's title.
    add(root, node(G_IBOX, 0, 0, 8, 8));
    add(root, node(G_IBOX, 0, 0, 8, 8));
    // The object under test is the third child of the root, behind the two fillers.
    add(root, make_object(c));
    f.tree(ENTRY_DIALOG, "MAIN", root);
    // A failed write ends the whole test, while a wrong body is reported and the next row still
    // runs.
    ASSERT_TRUE(f.write()) << c.what << "\n" << f.rc;
    EXPECT_EQ(dialog_body(f.rc), c.expected) << c.what;
  }
}

// The title's 16 pixels are taken off the dialog: 200 pixels give 100 units, less 8 for the title
// makes 92. The button moves up by the same 8 units, from 48 / 2 - 4 = 20 to 12.
TEST(RcDialog, TitleBecomesTheCaptionAndMovesTheControlsUp) {
  RC_DOC_FIXTURE f;
  OBJ_NODE *root = dialog_root(320, 200);
  // The caption ends before the '$', and the '&' is doubled so that it shows as a character and
  // not as a mnemonic.
  OBJ_NODE *title = add(root, string_node(G_STRING, "My &Title$extra", 0, 0, 320, 16));
  title->ob_flags = OF_TOUCHEXIT | OF_MOVEABLE;  // the own look's title
  OBJ_NODE *button = add(root, named(string_node(G_BUTTON, "OK", 16, 48, 64, 16), "OK_BUTTON"));
  button->ob_flags = SEL_EXIT;
  f.tree(ENTRY_DIALOG, "MAIN", root);
  ASSERT_TRUE(f.write()) << f.rc;
  const char *expected =
      "MAIN DIALOG  0, 0, 160, 92\n"
      "STYLE DS_MODALFRAME | WS_POPUP | WS_VISIBLE | DS_3DLOOK | WS_CAPTION | WS_SYSMENU\n"
      "CAPTION \"My &&Title\"\n"
      "FONT DIALOG_FONT\n{\n"
      "\tPUSHBUTTON \"OK\", OK_BUTTON,  6, 12, 36, 16, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE\n"
      "}\n\n\n";
  EXPECT_NE(f.rc.find(expected), std::string::npos) << f.rc;
}

// The counterpart of the test above: the full height of 60 / 2 = 30 units stays, and the style
// lacks WS_CAPTION and WS_SYSMENU. A dialog without children still gets its pair of braces.
TEST(RcDialog, WithoutTitleNoCaption) {
  RC_DOC_FIXTURE f;
  f.tree(ENTRY_DIALOG, "MAIN", dialog_root(100, 60));
  ASSERT_TRUE(f.write()) << f.rc;
  EXPECT_NE(f.rc.find("MAIN DIALOG  0, 0, 50, 30\n"
                      "STYLE DS_MODALFRAME | WS_POPUP | WS_VISIBLE | DS_3DLOOK\n"
                      "FONT DIALOG_FONT\n{\n}\n\n\n"),
            std::string::npos)
      << f.rc;
}

// A letter marked by '[' is taken as it stands even if another button already has it. Both texts
// mark the C, and both must keep it rather than move on to a free letter.
TEST(RcDialog, SameBracketDecidesForEveryButton) {
  RC_DOC_FIXTURE f;
  OBJ_NODE *root = dialog_root();
  for (const char *text : {"[Cancel", "[Close"}) {
    OBJ_NODE *b = add(root, string_node(G_BUTTON, text, 16, 16, 64, 16));
    b->ext_type = 18;
    b->ob_flags = SEL_EXIT;
  }
  f.tree(ENTRY_DIALOG, "MAIN", root);
  ASSERT_TRUE(f.write()) << f.rc;
  EXPECT_EQ(lines_with(f.rc, "PUSHBUTTON \"&C").size(), 2u) << f.rc;
  // Neither button has a name, so the object's index in the tree, 1 and 2, stands in its place.
  EXPECT_NE(f.rc.find("\"&Cancel\", 1,"), std::string::npos) << f.rc;
  EXPECT_NE(f.rc.find("\"&Close\", 2,"), std::string::npos) << f.rc;
}

// The prompt "Name: " has six characters, 48 pixels or 24 units, and becomes a text of its own.
// The field would start at 8 + 24 = 32 with 80 - 24 = 56 units; the border widens it by one unit
// on both sides to 31 and 58, and by two above and below to 14 and 12.
TEST(RcDialog, EditFieldWithPrompt) {
  RC_DOC_FIXTURE f;
  OBJ_NODE *root = dialog_root();
  // The entered text ends before the '@', so "abc@def" fills the field with "abc".
  OBJ_NODE *edit = add(root, named(text_node(G_FTEXT, "abc@def", "Name: ________", 16, 32, 160, 16), "NAME"));
  edit->ob_flags = OF_EDITABLE;
  // A leading '@' leaves the field empty. Without OF_EDITABLE the field is read-only and has no
  // border, so its coordinates are the plain halves 8, 32, 32, 8.
  OBJ_NODE *shown = add(root, named(text_node(G_FBOXTEXT, "@", "________", 16, 64, 64, 16), "SHOWN"));
  shown->ob_state = OS_DISABLED;
  f.tree(ENTRY_DIALOG, "MAIN", root);
  ASSERT_TRUE(f.write()) << f.rc;
  EXPECT_EQ(dialog_body(f.rc),
            "\tLTEXT \"Name: \", -1,  8, 16, 24, 8, SS_LEFTNOWORDWRAP | WS_VISIBLE\n"
            "\tCONTROL \"abc\", NAME, \"EDIT\", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER,  31, 14, 58, 12\n"
            "\tCONTROL \"\", SHOWN, \"EDIT\", ES_AUTOHSCROLL | WS_TABSTOP | WS_DISABLED | "
            "ES_READONLY,  8, 32, 32, 8\n");
}

TEST(RcDialog, HiddenObjectsAndTheirChildrenAreNotVisible) {
  RC_DOC_FIXTURE f;
  OBJ_NODE *root = dialog_root();
  OBJ_NODE *box = add(root, node(G_BOX, 16, 16, 200, 100, 0x00011100));
  // The flag is set on the box alone. Its children have no flag of their own, so their missing
  // WS_VISIBLE must come from the parent during the walk. They also get no WS_GROUP, unlike the
  // first child of the visible box.
  box->ob_flags = OF_HIDETREE;
  add(box, string_node(G_STRING, "inner", 8, 8, 40, 16));
  add(box, string_node(G_STRING, "second", 8, 24, 48, 16));
  // Child offsets add up in pixels before they are halved: "first" lies at 16 + 8 = 24 and 120 + 8
  // = 128, thus at 12, 64.
  OBJ_NODE *shown = add(root, node(G_BOX, 16, 120, 200, 40, 0x00011100));
  add(shown, string_node(G_STRING, "first", 8, 8, 40, 16));
  add(shown, string_node(G_STRING, "next", 8, 24, 32, 16));
  f.tree(ENTRY_DIALOG, "MAIN", root);
  ASSERT_TRUE(f.write()) << f.rc;
  // Unnamed objects take their numbers; the first of a list below the root starts a group.
  EXPECT_EQ(dialog_body(f.rc),
            "\tCONTROL \"\", 1, \"BUTTON\", BS_GROUPBOX,  8, 8, 100, 50\n"
            "\tLTEXT \"inner\", 2,  12, 12, 20, 8\n"
            "\tLTEXT \"second\", 3,  12, 20, 24, 8\n"
            "\tCONTROL \"\", 4, \"BUTTON\", BS_GROUPBOX | WS_VISIBLE,  8, 60, 100, 20\n"
            "\tLTEXT \"first\", 5,  12, 64, 20, 8, WS_VISIBLE | WS_GROUP\n"
            "\tLTEXT \"next\", 6,  12, 72, 16, 8, WS_VISIBLE\n");
}

TEST(RcDialog, WalkStopsBelowEightLevels) {
  RC_DOC_FIXTURE f;
  OBJ_NODE *root = dialog_root();
  // add hands back the new node, so each box becomes the parent of the next and the tree grows by
  // one level per round.
  OBJ_NODE *parent = root;
  // Invisible boxes in a chain; from level 9 on they have a frame and so write a control.
  for (int level = 1; level <= 11; ++level)
    parent = add(parent, named(node(G_IBOX, 1, 1, 100, 100, level >= 9 ? 0x00011100 : 0),
                               ("LEVEL" + std::to_string(level)).c_str()));
  add(parent, string_node(G_STRING, "deep", 0, 0, 8, 16));
  f.tree(ENTRY_DIALOG, "MAIN", root);
  ASSERT_TRUE(f.write()) << f.rc;
  // Counted down from 8 at level 1, level 9 is depth 0 and the last one written. The commas around
  // the name make sure that the control's own identifier is matched.
  EXPECT_NE(f.rc.find(", LEVEL9, "), std::string::npos) << "depth 0 is still written\n" << f.rc;
  EXPECT_EQ(f.rc.find(", LEVEL10, "), std::string::npos) << f.rc;
  EXPECT_EQ(f.rc.find("deep"), std::string::npos) << f.rc;
}

TEST(RcDialog, EveryIconControlNamesTheFileOfItsOwnObject) {
  RC_DOC_FIXTURE f;
  OBJ_NODE *root = dialog_root();
  // A title icon and an icon inside a popup box get no control; they must not take a number.
  OBJ_NODE *title = add(root, icon_node(16, 8, BYTES(16, 0x11), "title", 0, 0));
  // With these flags the icon counts as the dialog's title, as in the caption test, and writes no
  // control.
  title->ob_flags = OF_TOUCHEXIT | OF_MOVEABLE;
  OBJ_NODE *popup = add(root, node(G_BOX, 0, 40, 64, 64, 0x00011100));
  popup->ob_flags = OF_POPUP;
  add(popup, icon_node(16, 8, BYTES(16, 0x22), "hidden", 0, 0));
  // All eight lines differ, so a mask with its lines in the wrong order is noticed. The other two
  // icons are filled with one byte value each and cannot be mistaken for this one.
  const BYTES shown = {0x80, 0x01, 0x40, 0x02, 0x20, 0x04, 0x10, 0x08, 0x08, 0x10, 0x04, 0x20, 0x02, 0x40, 0x01, 0x80};
  add(root, named(icon_node(16, 8, shown, "shown", 100, 40), "SHOWN"));
  f.tree(ENTRY_DIALOG, "MAIN", root);
  ASSERT_TRUE(f.write()) << f.rc;
  EXPECT_NE(f.rc.find("\tICON 1, SHOWN, "), std::string::npos) << f.rc;
  EXPECT_NE(f.rc.find("\n1 ICON \"1.ico\"\n\n\n"), std::string::npos) << f.rc;
  // A second file would mean that one of the two icons without a control had been counted.
  EXPECT_FALSE(f.scratch.exists("2.ico"));
  BYTES file;
  ASSERT_TRUE(read_file(f.scratch.path("1.ico"), file));
  ASSERT_EQ(file.size(), 70u + 2 * 4 * 8);
  // The mask rows, last line first, hold the inverted picture of the shown icon.
  for (int y = 0; y < 8; ++y)
    for (int b = 0; b < 2; ++b)
      EXPECT_EQ(file[70 + 32 + (7 - y) * 4 + b], static_cast<uint8_t>(~shown[y * 2 + b]))
          << "line " << y << " byte " << b;
}

TEST(RcDialog, LanguageVariantsOfTheDocumentsLook) {
  // Language 1 takes the part after the newline, "Hallo". A text without a newline serves for both
  // languages, and ext_type 1 keeps the text whole, with the newline written as an escape.
  const intptr_t saved = look_current.language;
  look_current.language = 1;
  RC_DOC_FIXTURE f;
  OBJ_NODE *root = dialog_root();
  add(root, string_node(G_STRING, "Hello\nHallo", 16, 16, 40, 16));
  add(root, string_node(G_STRING, "Only", 16, 32, 40, 16));
  OBJ_NODE *whole = add(root, string_node(G_STRING, "a\nb", 16, 48, 40, 16));
  whole->ext_type = 1;  // not split
  f.tree(ENTRY_DIALOG, "MAIN", root);
  const bool ok = f.write();
  // The language is global and must be put back before the next check, because a failing ASSERT
  // leaves the function at once.
  look_current.language = saved;
  ASSERT_TRUE(ok) << f.rc;
  EXPECT_NE(f.rc.find("\tLTEXT \"Hallo\", 1,"), std::string::npos) << f.rc;
  EXPECT_NE(f.rc.find("\tLTEXT \"Only\", 2,"), std::string::npos) << f.rc;
  EXPECT_NE(f.rc.find("\tLTEXT \"a\\nb\", 3,"), std::string::npos) << f.rc;
}
