// Texts of objects: the type table, the capacity rules of writing, the empty-text marker of
// reading, and the types without a text that must never be written.
#include "gem/objects/obj_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One object of a type with a text buffer of its own.
struct TextObject {
  // The TEDINFO, the icon and the object point into this same struct, so a TextObject has to be
  // used where it was built; a copy would still refer to the buffers of the first one.
  char text[64];
  char tmplt[64];
  char valid[64];
  TEDINFO ted{};
  ICONBLK icon{};
  OBJECT tree[1]{};

  // txtlen counts the terminator, as te_txtlen does. The texts are copied without a length check,
  // so initial and validation must each fit 64 bytes with their terminators.
  TextObject(int type, const char *initial, int16_t txtlen, const char *validation = "XXXX") {
    std::strcpy(text, initial);
    std::strcpy(tmplt, "____");
    std::strcpy(valid, validation);
    ted.te_ptext = text;
    ted.te_ptmplt = tmplt;
    ted.te_pvalid = valid;
    ted.te_txtlen = txtlen;
    icon.ib_ptext = text;
    // This reverses the capacity rule of icons, width / 6 + 1: a txtlen of 9 gives a width of 48,
    // and 48 / 6 + 1 is 9 again.
    icon.ib_wtext = static_cast<int16_t>((txtlen - 1) * 6);
    OBJECT &o = tree[0];
    o.ob_next = o.ob_head = o.ob_tail = -1;
    o.ob_type = static_cast<uint16_t>(type);
    o.ob_flags = OF_LASTOB;
    // The low byte is the base type and decides what ob_spec points at. In the default case it
    // holds a plain value instead of a pointer, so text cannot be reached through the object.
    switch (type & 0xFF) {
      case G_TEXT:
      case G_BOXTEXT:
      case G_FTEXT:
      case G_FBOXTEXT: o.ob_spec.tedinfo = &ted; break;
      case G_ICON:
      case G_CICON: o.ob_spec.iconblk = &icon; break;
      case G_BUTTON:
      case G_STRING:
      case G_TITLE:
      case G_SHORTCUT: o.ob_spec.free_string = text; break;
      default: o.ob_spec.index = 0x00011100; break;
    }
  }
};

TEST(ObjText, PointersFollowTheTypeTable) {
  TextObject ftext(G_FTEXT, "abc", 5);
  EXPECT_EQ(obj_text_ptr(ftext.tree, 0), ftext.text);
  EXPECT_EQ(obj_label_ptr(ftext.tree, 0), ftext.tmplt) << "a formatted text's label is its template";
  EXPECT_EQ(obj_valid_ptr(ftext.tree, 0), ftext.valid);
  TextObject boxtext(G_BOXTEXT, "abc", 5);
  EXPECT_EQ(obj_label_ptr(boxtext.tree, 0), boxtext.text);
  TextObject button(G_BUTTON, "OK", 0);
  EXPECT_EQ(obj_text_ptr(button.tree, 0), button.text);
  EXPECT_EQ(obj_valid_ptr(button.tree, 0), nullptr);
  // A free string has no recorded length, and its capacity is reported as 0.
  EXPECT_EQ(obj_text_capacity(button.tree, 0), 0);
  TextObject icon(G_ICON, "Disk", 9);
  EXPECT_EQ(obj_text_ptr(icon.tree, 0), icon.text);
  EXPECT_EQ(obj_text_capacity(icon.tree, 0), 9) << "ib_wtext / 6 + 1";
  TextObject box(G_BOX, "", 0);
  // A type without text gives an empty text when read but a null label, so a caller has to check
  // the label before using it.
  EXPECT_STREQ(obj_text_ptr(box.tree, 0), "");
  EXPECT_EQ(obj_label_ptr(box.tree, 0), nullptr);
}

struct SetCase {
  int type;
  int16_t txtlen;
  const char *text;
  const char *expected;
};

// Capacity includes the terminator: 4 leaves "abc" of "abcde", and 1 leaves nothing. A free string
// has no known capacity and is written whole, so its caller must make sure of the room. A null
// text writes an empty one.
TEST(ObjText, SetTextKeepsToTheCapacity) {
  // clang-format off
  const SetCase cases[] = {
      {G_TEXT, 4, "abcde", "abc"},
      {G_TEXT, 1, "abcde", ""},
      {G_FBOXTEXT, 10, "abcde", "abcde"},
      {G_TEXT, 6, nullptr, ""},
      {G_STRING, 0, "a whole long text", "a whole long text"},
      {G_ICON, 3, "Drive", "Dr"},
  };
  // clang-format on
  for (const SetCase &c : cases) {
    TextObject o(c.type, "old", c.txtlen);
    obj_set_text(o.tree, 0, c.text);
    EXPECT_STREQ(o.text, c.expected) << "type " << c.type << " txtlen " << c.txtlen;
  }
}

TEST(ObjText, SetTextWritesNothingIntoATypeWithoutText) {
  TextObject box(G_BOX, "", 0);
  obj_set_text(box.tree, 0, "must not land anywhere");
  EXPECT_STREQ(obj_text_ptr(box.tree, 0), "") << "the shared empty text stays empty";
  // Capacity 0 means "unknown" for a free string but "no room" for a TEDINFO text, so here not
  // even a terminator may be written.
  TextObject zero(G_TEXT, "keep", 0);
  obj_set_text(zero.tree, 0, "x");
  EXPECT_STREQ(zero.text, "keep") << "a text type of capacity 0 has no room";
  TextObject no_text(G_TEXT, "", 5);
  no_text.ted.te_ptext = nullptr;
  obj_set_text(no_text.tree, 0, "x");  // nothing to write into; must not crash
  EXPECT_STREQ(obj_text_ptr(no_text.tree, 0), "");
}

struct GetCase {
  int type;
  const char *text;
  const char *valid;
  int16_t txtlen;
  const char *expected;
};

// An '@' ends the text when read, so "ab@cd" gives "ab". Where the validation is made of '@' or
// '*' the character is kept as ordinary input. Length is limited as in writing: txtlen 4 gives
// "abc".
TEST(ObjText, GetTextAlwaysTerminatesAndReadsTheEmptyMarker) {
  // clang-format off
  const GetCase cases[] = {
      {G_FTEXT, "@", "XXXX", 5, ""},
      {G_FTEXT, "@", "@@@@", 5, "@"},
      {G_FTEXT, "@", "****", 5, "@"},
      {G_FTEXT, "ab@cd", "XXXX", 9, "ab"},
      {G_FTEXT, "abcdef", "XXXX", 4, "abc"},
      {G_STRING, "a string", "", 0, ""},  // capacity 0: an empty text, never garbage
      {G_BOX, "", "", 0, ""},
  };
  // clang-format on
  for (const GetCase &c : cases) {
    TextObject o(c.type, c.text, c.txtlen, c.valid);
    char buffer[64];
    // Filled with 'Z' so that a missing terminator shows up as a wrong text instead of passing on
    // a zero that happened to be there.
    std::memset(buffer, 'Z', sizeof buffer);
    obj_get_text(o.tree, 0, buffer);
    EXPECT_STREQ(buffer, c.expected) << c.text << " with validation " << c.valid;
  }
}

TEST(ObjText, IndirectObjectsTakeTheirSpecThroughThePointer) {
  TextObject o(G_TEXT, "via pointer", 20);
  // The real spec is copied out before ob_spec is overwritten with the address of that copy.
  OBSPEC target = o.tree[0].ob_spec;
  o.tree[0].ob_flags |= OF_INDIRECT;
  o.tree[0].ob_spec.indirect = &target;
  EXPECT_STREQ(obj_text_ptr(o.tree, 0), "via pointer");
  char other[] = "other";
  // This swaps the pointer in the TEDINFO and copies no characters, so other has to live as long
  // as the object uses it.
  obj_set_text_ptr(o.tree, 0, other);
  EXPECT_EQ(target.tedinfo->te_ptext, other);
}

}  // namespace
