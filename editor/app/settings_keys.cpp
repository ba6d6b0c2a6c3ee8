// The key table of the settings file, in id order.
#include "editor/app/settings_keys.h"

// clang-format off
const SETTINGS_KEY settings_keys[KEY_COUNT + 1] = {
    {"snapx", KEY_SNAPX},         {"snapy", KEY_SNAPY},           {"autosize", KEY_AUTOSIZE},
    {"editobjs", KEY_EDITOBJS},   {"extended", KEY_EXTENDED},     {"safety", KEY_SAFETY},
    {"windowpos", KEY_WINDOWPOS}, {"sort", KEY_SORT},             {"parts", KEY_PARTS},
    {"extension", KEY_EXTENSION}, {"resource", KEY_RESOURCE},     {"disk", KEY_DISK},
    {"trashcan", KEY_TRASHCAN},   {"object", KEY_OBJECT},         {"folder", KEY_FOLDER},
    {"prg", KEY_PRG},             {"rsctree", KEY_RSCTREE},       {"picture", KEY_PICTURE},
    {"printer", KEY_PRINTER},     {"flags", KEY_FLAGS},           {"deskcol", KEY_DESKCOL},
    {"windcol", KEY_WINDCOL},     {"backup", KEY_BACKUP},         {"tempfiles", KEY_TEMPFILES},
    {"namerule", KEY_NAMERULE},   {"namelen", KEY_NAMELEN},       {"dialmode", KEY_DIALMODE},
    {"dclick", KEY_DCLICK},       {"idisplay", KEY_IDISPLAY},     {"menus", KEY_MENUS},
    {"asicons", KEY_ASICONS},     {"growbox", KEY_GROWBOX},       {"hollow", KEY_HOLLOW},
    {"menumar", KEY_MENUMAR},     {"dropdown", KEY_DROPDOWN},     {"overwrite", KEY_OVERWRITE},
    {"dialwind", KEY_DIALWIND},   {"solid", KEY_SOLID},           {"compare", KEY_COMPARE},
    {"fkeys", KEY_FKEYS},         {"desktop", KEY_DESKTOP},       {"selector", KEY_SELECTOR},
    {"askswapped", KEY_ASKSWAPPED}, {"autosave", KEY_AUTOSAVE},   {"statusbar", KEY_STATUSBAR},
    {"draw3d", KEY_DRAW3D},       {"no_desktop", KEY_NO_DESKTOP}, {"language", KEY_LANGUAGE},
    {"toolbar", KEY_TOOLBAR},     {"extlang", KEY_EXTLANG},       {"overlay", KEY_OVERLAY},
    {"flags2", KEY_FLAGS2},       {"crcstring", KEY_CRCSTRING},   {nullptr, 0},
};
// clang-format on
