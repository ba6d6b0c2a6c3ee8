// Object look classifier: which dialog library's conventions apply to the extended types of a
// resource's objects, and the drawing class an object gets under them.
#pragma once
#include <cstdint>

enum {
  LOOK_NONE = 0,
  LOOK_OWN = 1,  // the program's own kinds
  LOOK_FLYDIAL = 2,
  LOOK_MYDIAL = 3,
  LOOK_MAGICLIB = 6,
  LOOK_WINDOWS = 9,
  LOOK_WDIALOG = 10,  // MagiC WDIALOG
  LOOK_AES = 11,
  LOOK_SYSGEM = 13,
  LOOK_OTHER = 14  // others with a user drawing hook; taken as LOOK_OWN
};

struct OBJLOOK {
  intptr_t look_id;
  intptr_t language;  // variant of multi-language texts to show
  intptr_t hook_arg;
  const char *languages;  // language codes separated by ';'
  intptr_t extra;
};

extern OBJLOOK look_current;    // the look of the document being shown or tested
extern OBJLOOK look_interface;  // the look of the program's own interface

int obj_look_class(const OBJLOOK *look, uint16_t type, uint16_t flags, uint16_t state);
void obj_look_set(const OBJLOOK *look);
