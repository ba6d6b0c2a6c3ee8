// Object look classifier: maps an object's extended type, flags and state under the conventions
// of one dialog library to the drawing class that object drawing and the outputs use.
#include "resource/look.h"

#include "support/gem_types.h"

OBJLOOK look_current = {LOOK_OWN, -1, 0, "", 0};
OBJLOOK look_interface = {LOOK_OWN, 0, 0, "", 0};

namespace {

// A shared rule that "passes" hands the object on to the final rule of its look.
const int PASS = -1;

bool is_image(int t) { return t == G_IMAGE || t == G_ICON || t == G_CICON; }

// MagiC WDIALOG marks its kinds with WHITEBAK and the high byte of ob_state.
int class_wdialog(int t, unsigned f, unsigned s) {
  if (!(s & OS_WHITEBAK)) return 0;
  if (t == G_BUTTON) {
    if ((s >> 8) == 0xFE) return 11;
    if (f & OF_RBUTTON) return 2;
    if (s & 0x8000) return 3;
    return 7;
  }
  if (t == G_STRING) return (s >> 8) == 0xFF ? 10 : 7;
  return 0;
}

int class_sysgem(int t, int e, unsigned f) {
  switch (t) {
    case G_BOX:
      if (e == 50) return 35;
      if (e == 51) return 36;
      if (e == 52) return 37;
      return 38;
    case G_TEXT:
    case G_BOXTEXT:
      if (e == 2) return 32;
      if (e == 3) return 33;
      return 34;
    case G_BUTTON:
      if (e == 1 || e == 2) return 20;
      if (e == 3) return 21;
      if (f & OF_EXIT) return 22;
      if (f & OF_RBUTTON) return 23;
      if (f & OF_SELECTABLE) return 24;
      if (f & OF_TOUCHEXIT) return 25;
      return 26;
    case G_BOXCHAR: return e == 11 ? 0 : 39;
    case G_STRING:
    case G_TITLE:
    case G_SHORTCUT: return 27;
    case G_FTEXT:
    case G_FBOXTEXT: return 30;
    default: return 0;
  }
}

// Extended type 18: buttons, radio buttons and strings with a default or help role.
int class_e18(int look, int t, unsigned f, unsigned s) {
  if (t == G_BUTTON && !(f & (OF_EXIT | OF_RBUTTON))) {
    if (look == LOOK_OWN) return (s & 0x80) ? 4 : 3;
    return 3;
  }
  if ((t == G_BUTTON || t == G_STRING) && (f & OF_RBUTTON)) return 2;
  if (f & 0x2000) return 9;
  if ((f & 0x800) && look == LOOK_MYDIAL) return 9;
  if (look == LOOK_MAGICLIB) {
    if (f & 0x4000) return 9;
    if (f & 0x8000) return 13;
  }
  if (f & OF_RBUTTON) return PASS;
  if (t == G_BUTTON) return (f & OF_EXIT) ? 7 : PASS;
  if (t == G_STRING) return (f & OF_EXIT) ? PASS : 7;
  return PASS;
}

// The rules that looks 1 to 6 and 12 share, by extended type.
int class_shared(int look, int t, int e, unsigned f, unsigned s) {
  switch (e) {
    case 21:
      if (is_image(t)) return PASS;
      if (t == G_STRING || t == G_SHORTCUT) return (s & OS_DISABLED) ? 41 : 13;
      return 13;
    case 22: return t == G_BOXCHAR ? 14 : PASS;
    case 23: return t == G_BUTTON ? 19 : PASS;
    case 24: return (t == G_FTEXT || t == G_FBOXTEXT) ? 29 : PASS;
    case 31:
      if (is_image(t)) return PASS;
      if (f & OF_DEFAULT) return 8;
      if (f & OF_EXIT) return 15;
      if ((f & OF_TOUCHEXIT) && look == LOOK_MYDIAL) return 15;
      return PASS;
    case 18: return class_e18(look, t, f, s);
    case 19:
      if (look == LOOK_MAGICLIB) {
        if (is_image(t)) return 0;
        return (s & 0xFC) ? 10 : 7;
      }
      return (t == G_BUTTON || t == G_STRING) ? 10 : PASS;
    case 20:
      if (t == G_BOX) return 12;
      if (t == G_BUTTON) return 11;
      return PASS;
    case 17:
      if ((f & OF_TOUCHEXIT) && (s & 0x12) == 0x12) return 45;
      if (look == LOOK_MAGICLIB) return t == G_IBOX ? 45 : 0;
      return PASS;
    default: return PASS;
  }
}

// The program's own kinds (look 1).
int class_own(int t, int e, unsigned f, unsigned s) {
  if ((f & 0x840) == 0x840) return 1;
  switch (t) {
    case G_BOX:
    case G_BOXCHAR:
    case G_EXTBOX:
      if (e == 50) return 18;
      if ((f & 0x805) == 0x805) return 16;
      return 0;
    case G_TEXT:
    case G_BOXTEXT:
      if (e == 31) return 17;
      if (e == 99) return 28;
      if (e == 17) return 31;
      return 7;
    case G_USERDEF: return e == 98 ? 40 : 0;
    case G_BUTTON:
      if ((f & 0xE000) && (s & 0xFF00)) return 7;
      if (e == 31) return (f & OF_TOUCHEXIT) ? 17 : 0;
      if (e == 99) return 28;
      return 0;
    case G_FTEXT:
    case G_FBOXTEXT:
      if (e == 29) return 43;
      if (e == 31) return 17;
      if (e == 99) return 28;
      if (e == 30) return 42;
      if (e == 17) return 31;
      if (e == 28) return 44;
      return 7;
    default: return 0;
  }
}

int class_look12(int t, int e, unsigned f, unsigned s) {
  if (t != G_BOXTEXT) return 0;
  if (e == 30) return ((f & OF_TOUCHEXIT) && (s & 0x400)) ? 43 : 0;
  return (f & 0x8000) ? 13 : 0;
}

}  // namespace

int obj_look_class(const OBJLOOK *look, uint16_t type, uint16_t flags, uint16_t state) {
  intptr_t id = look ? look->look_id : static_cast<intptr_t>(LOOK_NONE);
  int t = type & 0xFF;
  int e = type >> 8;
  unsigned f = flags;
  unsigned s = state;
  if (id == LOOK_WDIALOG) return class_wdialog(t, f, s);
  if (id == LOOK_SYSGEM) return class_sysgem(t, e, f);
  if (!((id >= 1 && id <= 6) || id == 12)) return 0;
  int look_id = static_cast<int>(id);
  int c = class_shared(look_id, t, e, f, s);
  if (c != PASS) return c;
  if (look_id == LOOK_OWN) return class_own(t, e, f, s);
  if (look_id == 12) return class_look12(t, e, f, s);
  return 0;
}

void obj_look_set(const OBJLOOK *look) {
  look_current = *look;
  // No user drawing hook is ever installed, so "others" draw as the program's own kinds.
  if (look_current.look_id == LOOK_OTHER) look_current.look_id = LOOK_OWN;
  look_current.hook_arg = 0;
}
