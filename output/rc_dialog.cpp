// Dialogs of the Windows resource script: the DIALOG statement of a tree, the walk over its
// objects and the mapping of each GEM object to a control by type and look class, with the
// mnemonics the dialog libraries mark by '[' or by the high byte of ob_state.
#include "output/rc_dialog.h"

#include <cstring>

#include "output/rc.h"
#include "output/rc_parts.h"
#include "resource/doc.h"
#include "resource/look.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/gem_types.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

// Nesting below the root that the walk follows; deeper objects get no control.
enum { RC_WALK_DEPTH = 8 };

// State of one dialog, handed by reference down the whole walk. Letters are added to used in the
// order the controls are written, so a letter taken by one control is known to those after it.
// skip stays null when the dialog has no title, and then no object is left out.
struct WALK {
  char used[RC_USED_SIZE];  // mnemonic letters of this dialog
  const OBJ_NODE *skip;     // the title object
  int language;
};

// One object as its statement is written.
struct CONTROL {
  // Place in pixels relative to the dialog, not to the parent object; the title's height is
  // already taken off y.
  int x, y, w, h;
  // Extended type in the high byte, object type in the low byte.
  uint16_t type_word;
  const OBJ_NODE *node;
  uint16_t flags;
  uint16_t state;
  char id[RC_NAME_SIZE];
  // 1 for the first object of a nested sibling list, which then starts a Windows control group.
  int group;
  int visible;
  int cls;
  char *text;  // owned: the main text in the look's language, 2 bytes of room for a '&'
};

// rc_write installs the document's look before the data is written, so the choices made here
// follow the document.
int look_id(void) { return static_cast<int>(look_current.look_id); }

// A heap copy of the variant (or of the whole text) with room for an inserted '&'.
char *text_copy(const char *text, int language, bool split) {
  // A null text becomes an empty one, so the functions that search or edit c.text need no null
  // test.
  if (!text) text = "";
  char *variant = split ? lang_pick_dup(text, language) : nullptr;
  const char *source = variant ? variant : text;
  const size_t len = std::strlen(source);
  // One byte for the end and one for a single '&'. A second insertion into the same copy would run
  // past it.
  char *copy = static_cast<char *>(mem_alloc(static_cast<int32_t>(len + 2)));
  if (copy) std::memcpy(copy, source, len + 1);
  mem_free(variant);
  return copy;
}

// Adds the upper-case letter to the set. A zero character, a letter already present or a full set
// changes nothing, so callers may pass the character after a mark at the very end of a text.
void use_letter(char *used, char c) {
  const int upper = char_upper(static_cast<uint8_t>(c));
  const size_t n = std::strlen(used);
  if (upper && n + 1 < RC_USED_SIZE && !std::strchr(used, upper)) {
    used[n] = static_cast<char>(upper);
    used[n + 1] = '\0';
  }
}

// The first '[' becomes the '&' of the mnemonic; its offset, or -1.
int bracket_plain(char *text, char *used) {
  char *mark = std::strchr(text, '[');
  if (!mark) return -1;
  *mark = '&';
  use_letter(used, mark[1]);
  return static_cast<int>(mark - text);
}

// The '[' mnemonic of buttons and strings; WDIALOG marks its mnemonics in ob_state instead.
int bracket(CONTROL &c, WALK &w) {
  if (look_id() == LOOK_WDIALOG) return -1;
  return bracket_plain(c.text, w.used);
}

// WDIALOG: the high byte of ob_state is the offset of the mnemonic letter ('&' goes before
// it); check boxes keep a flag in its bit 7.
int state_mnemonic(CONTROL &c, WALK &w, bool check_box) {
  // A state of 0x0200 with "Save" gives position 2, the text "Sa&ve" and the letter V. For a check
  // box 0x8200 gives the same, as bit 7 of the offset is masked off. A high byte of 0 marks the
  // first letter.
  int position = c.state >> 8;
  if (check_box) position &= 0x7F;
  const size_t len = std::strlen(c.text);
  // An offset past the end means no mnemonic; this covers the empty text as well.
  if (static_cast<size_t>(position) >= len) return -1;
  // The count includes the end byte. The text grows by one, into the spare byte that text_copy
  // reserved.
  std::memmove(c.text + position + 1, c.text + position, len - position + 1);
  c.text[position] = '&';
  use_letter(w.used, c.text[position + 1]);
  return position;
}

void put_id(const CONTROL &c) { rc_printf(", %s", c.id); }

// This and the next two helpers begin with " | ", so a style value must already have been written
// before they are called.
void put_disabled(const CONTROL &c) {
  if (c.state & OS_DISABLED) rc_puts(" | WS_DISABLED");
}
void put_visible(const CONTROL &c) {
  if (c.visible) rc_puts(" | WS_VISIBLE");
}
void put_group(const CONTROL &c) {
  if (c.group) rc_puts(" | WS_GROUP");
}

// An object that is neither selectable nor an exit cannot be pressed, so it becomes centred text.
// The text is a parameter of its own because a G_BOXCHAR passes its single character instead of
// c.text.
void rc_pushbutton(const CONTROL &c, const char *text, int position) {
  if (c.flags & (OF_SELECTABLE | OF_EXIT)) {
    const bool is_default = (c.flags & OF_DEFAULT) != 0;
    rc_puts(is_default ? "\tDEFPUSHBUTTON " : "\tPUSHBUTTON ");
    rc_quote(text, position, 1);
    put_id(c);
    // The button is drawn larger than the object: 80 by 16 at 16, 16 becomes 12, 8, 88, 32, halved
    // to 6, 4, 44, 16.
    rc_coords(c.x - 4, c.y - 8, c.w + 8, c.h + 16, 1);
    rc_puts(is_default ? ", BS_DEFPUSHBUTTON" : ", BS_PUSHBUTTON");
    rc_puts(" | WS_TABSTOP");
    put_disabled(c);
  } else {
    rc_puts("\tCTEXT ");
    rc_quote(text, position, 1);
    put_id(c);
    rc_coords(c.x, c.y, c.w, c.h, 1);
    rc_puts(", SS_CENTER");
  }
  put_visible(c);
  put_group(c);
  rc_puts("\n");
}

// A button with a keyword of its own (AUTORADIOBUTTON, CHECKBOX): text, id, place, then the
// style. The compiler adds the keyword's button type to the style, and BS_RADIOBUTTON together
// with BS_AUTORADIOBUTTON makes another kind of button, so the style names the auto type.
void rc_keyword_button(const CONTROL &c, int position, const char *keyword, const char *style) {
  rc_printf("\t%s ", keyword);
  rc_quote(c.text, position, 1);
  put_id(c);
  rc_coords(c.x, c.y, c.w, c.h, 1);
  rc_printf(", %s", style);
  put_disabled(c);
  put_visible(c);
  put_group(c);
  rc_puts("\n");
}

// A CONTROL statement of the "BUTTON" class: text, id, class and style, then the place.
void rc_button_control(const CONTROL &c, const char *text, int position, const char *style, bool disabled) {
  rc_puts("\tCONTROL ");
  rc_quote(text, position, 1);
  put_id(c);
  rc_printf(", \"BUTTON\", %s", style);
  // Group boxes pass false and so do not show the disabled state; the three-state button passes
  // true.
  if (disabled) put_disabled(c);
  put_visible(c);
  put_group(c);
  rc_coords(c.x, c.y, c.w, c.h, 1);
  rc_puts("\n");
}

enum { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTRE = 2 };

void rc_static(const CONTROL &c, const char *text, int position, int align) {
  rc_puts(align == ALIGN_RIGHT ? "\tRTEXT " : align == ALIGN_CENTRE ? "\tCTEXT " : "\tLTEXT ");
  rc_quote(text, position, 1);
  put_id(c);
  rc_coords(c.x, c.y, c.w, c.h, 1);
  // WS_VISIBLE opens the style here, and put_group needs a style in front of it, so a hidden text
  // gets neither.
  if (c.visible) {
    rc_puts(", WS_VISIBLE");
    put_group(c);
  }
  rc_puts("\n");
}

// Draws the line under a class 10 text. MagicLib decides by the outlined and shadowed bits of the
// state; the other looks draw it when no mnemonic was found, so position 0 already means no line.
// The line is 2 pixels high, one dialog unit, and starts at the lower edge of the object.
void rc_grayline(const CONTROL &c, int position) {
  const bool line = look_id() == LOOK_MAGICLIB ? (c.state & (OS_OUTLINED | OS_SHADOWED)) != 0 : position < 0;
  if (!line) return;
  rc_puts("\tCONTROL \"\", -1, \"static\", SS_GRAYFRAME");
  rc_coords(c.x, c.y + c.h, c.w, 2, 1);
  rc_puts("\n");
}

void rc_groupbox(const CONTROL &c) { rc_button_control(c, "", -1, "BS_GROUPBOX", false); }

void rc_textframe(const CONTROL &c, int position) {
  // The caller has resolved the mnemonic by now, so the text may already hold its '&'. Without a
  // text there is nothing to title, and a plain black frame takes the place of the group box.
  if (c.text[0]) {
    rc_button_control(c, c.text, position, "BS_GROUPBOX", false);
    return;
  }
  rc_puts("\tCONTROL \"\"");
  put_id(c);
  rc_puts(", \"static\", SS_BLACKFRAME");
  put_visible(c);
  put_group(c);
  rc_coords(c.x, c.y, c.w, c.h, 1);
  rc_puts("\n");
}

void rc_scrollbar(const CONTROL &c) {
  rc_printf("\tSCROLLBAR %s", c.id);
  rc_coords(c.x, c.y, c.w, c.h, 1);
  // A square object counts as vertical.
  rc_puts(c.h < c.w ? ", SBS_HORZ" : ", SBS_VERT");
  put_group(c);
  put_visible(c);
  rc_puts("\n");
}

// The label in front of a list box or an edit field: the template up to its first '_', '['
// marking the mnemonic. Returns its width in pixels.
int write_label(const CONTROL &c, WALK &w, bool always) {
  const char *cut = std::strchr(c.text, '_');
  const size_t len = cut ? static_cast<size_t>(cut - c.text) : std::strlen(c.text);
  // An edit field without a prompt gets no label statement; a list box passes always and gets one
  // even when it is empty.
  if (len == 0 && !always) return 0;
  char *label = static_cast<char *>(mem_alloc(static_cast<int32_t>(len + 1)));
  if (!label) return 0;
  std::memcpy(label, c.text, len);
  label[len] = '\0';
  // The mark is replaced in the label copy, so c.text stays as it was. bracket_plain does not ask
  // for the look, so '[' counts under WDIALOG too.
  const int position = bracket_plain(label, w.used);
  // "Name: ____" is cut to 6 characters and gives 48 pixels. A '[' is counted as well, since it
  // stays in the label as '&'.
  const int width = 8 * static_cast<int>(len);
  rc_puts("\tLTEXT ");
  rc_quote(label, position, 1);
  rc_puts(", -1");
  rc_coords(c.x, c.y, width, c.h, 1);
  rc_puts(", SS_LEFTNOWORDWRAP");
  put_disabled(c);
  put_visible(c);
  rc_puts("\n");
  mem_free(label);
  return width;
}

void rc_listbox(const CONTROL &c, WALK &w) {
  // The label has to be written directly before the box: in Windows the mnemonic of a static text
  // moves the focus to the control that follows it.
  const int label = write_label(c, w, true);
  rc_printf("\tCOMBOBOX %s", c.id);
  rc_coords(c.x + label, c.y, c.w - label, c.h, 1);
  rc_puts(", CBS_DROPDOWNLIST | WS_TABSTOP");
  put_disabled(c);
  put_group(c);
  put_visible(c);
  rc_puts("\n");
}

void rc_edit(const CONTROL &c, WALK &w) {
  const int prompt = write_label(c, w, false);
  const TEDINFO *ted = c.node->spec.tedinfo;
  const char *content = ted && ted->te_ptext ? ted->te_ptext : "";
  // The content ends at the first '@': "Bob@x" becomes "Bob", and a text that begins with '@'
  // gives an empty field.
  const size_t len = std::strcspn(content, "@");
  char *value = static_cast<char *>(mem_alloc(static_cast<int32_t>(len + 1)));
  if (value) {
    std::memcpy(value, content, len);
    value[len] = '\0';
  }
  rc_puts("\tCONTROL ");
  // Mode 0 leaves a '&' in the content single, because an edit field does not read it as a
  // mnemonic.
  rc_quote(value ? value : "", -1, 0);
  mem_free(value);
  put_id(c);
  rc_puts(", \"EDIT\", ES_AUTOHSCROLL | WS_TABSTOP");
  put_disabled(c);
  int x = c.x, y = c.y, wd = c.w, h = c.h;
  // The border needs room around the text. With a 48 pixel prompt, a field at x 16, 160 wide and
  // 16 high moves to 14 and widens to 164; less the prompt it is written at 62, 116 wide and 24
  // high.
  if (c.flags & OF_EDITABLE) {
    rc_puts(" | WS_BORDER");
    x -= 2;
    y -= 4;
    wd += 4;
    h += 8;
  } else {
    rc_puts(" | ES_READONLY");
  }
  rc_coords(x + prompt, y, wd - prompt, h, 1);
  rc_puts("\n");
}

// True when the current look is one of those given; places not used keep -1.
bool is_look(int a, int b = -1, int c = -1) {
  const int look = look_id();
  return look == a || look == b || look == c;
}

// The push button of the classes without a control of their own.
void other_pushbutton(CONTROL &c, WALK &w) {
  int position = -1;
  if (is_look(LOOK_OWN, LOOK_WINDOWS)) {
    if ((c.type_word >> 8) == 0x3C) {
      if (char *mark = std::strchr(c.text, '[')) *mark = '\0';
      // The size is measured after the cut, so it stays within the len + 2 bytes that text_copy
      // allocated.
      rc_mnemonic(c.text, std::strlen(c.text) + 2, w.used, &position);
    }
  } else if (is_look(LOOK_MAGICLIB)) {
    // A touch-exit button keeps its '[' as an ordinary character.
    if (!(c.flags & OF_TOUCHEXIT)) position = bracket(c, w);
  }
  rc_pushbutton(c, c.text, position);
}

// Chooses the statement by look class. The mnemonic is resolved before the statement is printed,
// since that step edits c.text and records the letter. WDIALOG reads it from the state for the
// classes that call state_mnemonic; bracket gives -1 there.
void write_button(CONTROL &c, WALK &w) {
  const bool wdialog = is_look(LOOK_WDIALOG);
  switch (c.cls) {
    case 1:
    // These classes are dialog titles, as in find_title, and get no control.
    case 17: return;
    case 2:
      rc_keyword_button(c, wdialog ? state_mnemonic(c, w, false) : bracket(c, w), "AUTORADIOBUTTON",
                        "BS_AUTORADIOBUTTON");
      return;
    case 3:
    case 4:
    case 5:
      rc_keyword_button(c, wdialog ? state_mnemonic(c, w, true) : bracket(c, w), "CHECKBOX", "BS_AUTOCHECKBOX");
      return;
    case 7:
    case 8:
    case 15: {
      const int position = wdialog ? state_mnemonic(c, w, false) : bracket(c, w);
      rc_pushbutton(c, c.text, position);
      return;
    }
    case 9: {
      const int position = is_look(LOOK_OWN, LOOK_MYDIAL, LOOK_MAGICLIB) ? bracket(c, w) : -1;
      rc_pushbutton(c, c.text, position);
      return;
    }
    case 10: {
      // The result also steers rc_grayline: outside MagicLib, an exit object with a '[' gets a
      // mnemonic and no line, while one without it gets the line.
      const int position = is_look(LOOK_MAGICLIB) || (c.flags & (OF_EXIT | OF_TOUCHEXIT)) ? bracket(c, w) : -1;
      rc_static(c, c.text, position, ALIGN_LEFT);
      rc_grayline(c, position);
      return;
    }
    case 11: rc_textframe(c, bracket(c, w)); return;
    case 18: rc_scrollbar(c); return;
    // bracket edits the text in place, so the pointer passed beside it is right whichever argument
    // is evaluated first.
    case 19: rc_button_control(c, c.text, bracket(c, w), "BS_AUTO3STATE", true); return;
    case 28: rc_groupbox(c); return;
    default: other_pushbutton(c, w); return;
  }
}

// Strings share the statements of write_button for the classes listed first. The rest become
// left-aligned text, apart from class 41, which writes nothing, and classes 7, 8 and 15 in the
// LOOK_OWN look, which stay push buttons.
void write_string(CONTROL &c, WALK &w) {
  const bool wdialog = is_look(LOOK_WDIALOG);
  const bool magiclib = is_look(LOOK_MAGICLIB);
  switch (c.cls) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 10:
    case 11:
    case 19: write_button(c, w); return;
    case 7:
    case 8:
    case 15:
      if (is_look(LOOK_OWN)) {
        const int position = bracket(c, w);
        rc_pushbutton(c, c.text, position);
      } else {
        const int position = wdialog ? state_mnemonic(c, w, false) : bracket(c, w);
        rc_static(c, c.text, position, ALIGN_LEFT);
      }
      return;
    case 9: {
      const int position = is_look(LOOK_OWN, LOOK_MYDIAL) ? bracket(c, w) : -1;
      rc_static(c, c.text, position, ALIGN_LEFT);
      return;
    }
    case 41: return;
    default: {
      // Classes 1, 17, 18, 28 and all without a control of their own.
      const int position = magiclib ? bracket(c, w) : -1;
      rc_static(c, c.text, position, ALIGN_LEFT);
      return;
    }
  }
}

// The order of the tests matters: the look class goes first, then a G_BOXTEXT that can be pressed,
// then static text. What is left, G_FTEXT and G_FBOXTEXT, becomes an edit field.
void write_text(CONTROL &c, WALK &w) {
  const int type = c.type_word & 0xFF;
  if (c.cls == 1 || c.cls == 17 || c.cls == 31) return;
  if (c.cls == 28) {
    rc_groupbox(c);
    return;
  }
  if (c.cls >= 42 && c.cls <= 44) {
    rc_listbox(c, w);
    return;
  }
  // Both flags are required here, so rc_pushbutton takes its button branch and not the centred
  // text.
  if (type == G_BOXTEXT && (c.flags & OF_SELECTABLE) && (c.flags & OF_EXIT)) {
    rc_pushbutton(c, c.text, -1);
    return;
  }
  if (type == G_TEXT || type == G_BOXTEXT) {
    const TEDINFO *ted = c.node->spec.tedinfo;
    const int just = ted ? ted->te_just : 0;
    // GEM numbers the justification 0 left, 1 right, 2 centred; any other value is treated as
    // left.
    const int align = just == 1 ? ALIGN_RIGHT : just == 2 ? ALIGN_CENTRE : ALIGN_LEFT;
    // The class a plain G_TEXT of the same extended type, flags and state would get.
    const int text_class =
        obj_look_class(&look_current, static_cast<uint16_t>((c.type_word & 0xFF00) | G_TEXT), c.flags, c.state);
    int position = -1;
    switch (text_class) {
      case 2:
      case 3:
      case 4:
      case 5:
      case 7:
      case 8:
      case 13:
      case 15: position = bracket_plain(c.text, w.used); break;
      case 9:
        if (is_look(LOOK_OWN, LOOK_MYDIAL)) position = bracket_plain(c.text, w.used);
        break;
      default: break;
    }
    rc_static(c, c.text, position, align);
    return;
  }
  rc_edit(c, w);
}

// 0 only when memory ran out.
int write_control(CONTROL &c, WALK &w) {
  const int type = c.type_word & 0xFF;
  const intptr_t spec = c.node->spec.index;
  switch (type) {
    case G_BOX:
    case G_BOXCHAR:
    case G_EXTBOX:
      if (c.cls == 14) return 1;
      if (c.cls == 18) {
        rc_scrollbar(c);
        return 1;
      }
      if (type == G_BOXCHAR) {
        // The top byte of the specification is the character: 0x41 in it gives "A", and 0 gives an
        // empty text.
        const char text[2] = {static_cast<char>((spec >> 24) & 0xFF), '\0'};
        rc_pushbutton(c, text, -1);
        return 1;
      }
      // Such a box, with a border of 2, an outline and a 3D flag, gets no group box; its children
      // are still walked by write_controls.
      if (type == G_BOX && ((spec >> 16) & 0xFF) == 2 && (c.state & OS_OUTLINED) &&
          (c.flags & (OF_FL3DIND | OF_FL3DBAK)))
        return 1;
      rc_groupbox(c);
      return 1;
    case G_IBOX:
      // An invisible box shows only through its border. The byte is tested for any nonzero value,
      // so a negative, outside border counts too.
      if (c.cls != 45 && ((spec >> 16) & 0xFF) != 0) rc_groupbox(c);
      return 1;
    case G_IMAGE:
    case G_ICON:
    case G_CICON: {
      // The icon file of the same number is written for this very object.
      const long number = rc_icons_add(const_cast<OBJ_NODE *>(c.node));
      // Number 0 means the icon could not be added; the failure goes up through the walk and ends
      // the output.
      if (number == 0) return 0;
      rc_printf("\tICON %ld, %s", number, c.id);
      rc_coords(c.x, c.y, c.w, c.h, 1);
      rc_puts("\n");
      return 1;
    }
    case G_TEXT:
    case G_BOXTEXT:
    case G_FTEXT:
    case G_FBOXTEXT: write_text(c, w); return 1;
    case G_BUTTON: write_button(c, w); return 1;
    case G_STRING:
    case G_TITLE:
    case G_SHORTCUT: write_string(c, w); return 1;
    default: return 1;
  }
}

// Images and icons are given extended type 1 whatever the node holds; G_IMAGE is 23, hence 0x0117.
// For other types the node's own value is used: extended type 0x12 on a G_BUTTON (26) gives
// 0x121A.
uint16_t type_word_of(const OBJ_NODE *node) {
  if (node->type == G_IMAGE) return 0x0117;
  if (node->type == G_ICON || node->type == G_CICON) return static_cast<uint16_t>(0x0100 | node->type);
  return static_cast<uint16_t>(node->ext_type << 8 | node->type);
}

int write_object(OBJ_NODE *node, int x, int y, int group, bool hidden, WALK &w) {
  CONTROL c;
  c.x = x;
  c.y = y;
  c.w = node->ob_width;
  c.h = node->ob_height;
  c.type_word = type_word_of(node);
  c.node = node;
  c.flags = node->ob_flags;
  c.state = node->ob_state;
  rc_object_id(node, c.id);
  c.group = group;
  c.visible = !hidden;
  // Needs type_word, flags and state, so it comes after them.
  c.cls = obj_look_class(&look_current, c.type_word, c.flags, c.state);
  // Buttons, strings, titles and shortcuts of extended type 1 or 99 keep their whole text; a
  // G_TEXT of extended type 1 still has its language variant picked.
  const bool split =
      !(node->ext_type == 1 || node->ext_type == 99) ||
      !(node->type == G_BUTTON || node->type == G_STRING || node->type == G_TITLE || node->type == G_SHORTCUT);
  c.text = text_copy(obj_shown_text(node), w.language, split);
  if (!c.text) return 0;
  const int ok = write_control(c, w);
  // Freed whether or not the control was written, so the text must not be kept beyond
  // write_control.
  mem_free(c.text);
  return ok;
}

// Writes a sibling ring and, by recursion, the objects below it. GEM places an object relative to
// its parent but a Windows control relative to the dialog, so the offsets add up: an object at 8,
// 16 inside one at 16, 32 is written at 24, 48. first must not be null, as the loop tests at its
// end. Hiding an object hides its whole subtree.
int write_controls(OBJ_NODE *first, int depth, int x_offset, int y_offset, int group, bool hidden, WALK &w) {
  OBJ_NODE *node = first;
  do {
    // Leaving out the title leaves out its children too.
    if (node != w.skip) {
      const int x = x_offset + node->ob_x;
      const int y = y_offset + node->ob_y;
      const bool node_hidden = hidden || (node->ob_flags & OF_HIDETREE);
      const int kind = obj_ext_kind(node);
      if (kind == EXT_KIND_NONE || kind >= EXT_KIND_FTEXT_LINK)
        if (!write_object(node, x, y, group, node_hidden, w)) return 0;
      const bool children = !(kind == EXT_KIND_POPUP || kind == EXT_KIND_SUBMENU_LINK || kind == EXT_KIND_FTEXT_LINK ||
                              kind == EXT_KIND_FTEXT_SELF || kind == EXT_KIND_FTEXT_28);
      // Objects reached at depth 0 still get controls, but their children do not.
      if (children && node->child && depth > 0)
        if (!write_controls(node->child, depth - 1, x, y, 1, node_hidden, w)) return 0;
    }
    // Cleared after the first sibling even when that one was left out.
    group = 0;
    node = node->next;
  } while (node != first);
  return 1;
}

// The title: the first object below the root that the look draws as a dialog title.
OBJ_NODE *find_title(OBJ_NODE *root) {
  OBJ_NODE *found = nullptr;
  tree_walk(root->child, true, [&](OBJ_NODE *node, int) {
    const int cls = obj_look_class(&look_current, static_cast<uint16_t>(node->ext_type << 8 | node->type),
                                   node->ob_flags, node->ob_state);
    // Class 10 also occurs further down as an ordinary heading, so it counts as the title only up
    // to index 2. The indexes come from number_entries, which rc_write runs before the data is
    // written.
    if (cls == 1 || cls == 17 || (cls == 10 && node->index <= 2)) found = node;
    return found == nullptr;
  });
  return found;
}

}  // namespace

// Moves the title object into the window caption and writes the rest as controls. An entry without
// a tree gives 1 and no output, so the remaining entries are still written.
int rc_write_dialog(RSC_ENTRY *entry) {
  OBJ_NODE *root = entry->data.tree;
  if (!root) return 1;
  WALK w;
  w.used[0] = '\0';
  w.language = rc_language();
  w.skip = nullptr;

  char *title = nullptr;
  int title_offset = 0;
  OBJ_NODE *title_node = root->child ? find_title(root) : nullptr;
  if (title_node) {
    w.skip = title_node;
    // Everything down to the title's lower edge is removed: a title at y 16 with height 16 gives
    // 32, a root 200 high becomes 168, and an object at y 48 is written at 16.
    title_offset = title_node->ob_y + title_node->ob_height;
    // A title object without text is still left out, but the dialog then gets no caption.
    if (const char *text = obj_shown_text(title_node)) {
      char *variant = lang_pick_dup(text, w.language);
      if (!variant) return 0;
      title = str_dollar_part(variant, title_node->ob_state, 0);
      mem_free(variant);
      if (!title) return 0;
    }
  }

  char name[RC_NAME_SIZE];
  rc_printf("%s DIALOG ", rc_entry_name(entry, name));
  rc_coords(root->ob_x, root->ob_y, root->ob_width, root->ob_height - title_offset, 0);
  rc_puts("\nSTYLE DS_MODALFRAME | WS_POPUP | WS_VISIBLE | DS_3DLOOK");
  if (title) {
    rc_puts(" | WS_CAPTION | WS_SYSMENU\nCAPTION ");
    // Mnemonic mode with position -1 doubles every '&' of the title.
    rc_quote(title, -1, 1);
    mem_free(title);
  }
  rc_puts("\nFONT DIALOG_FONT\n{\n");
  // The objects directly below the root start with group 0, so WS_GROUP appears from the next
  // level down.
  if (root->child && !write_controls(root->child, RC_WALK_DEPTH, 0, -title_offset, 0, false, w)) return 0;
  rc_puts("}\n\n\n");
  return 1;
}
