// Menus of the Windows resource script: a GEM menu tree becomes a MENU statement with its
// popups (the GEM desk menu turns into a Help popup), and the shortcuts of its entries an
// ACCELERATORS table through the fixed table of Atari key words and Windows key texts.
#include <cstring>

#include "output/rc.h"
#include "output/rc_parts.h"
#include "resource/doc.h"
#include "resource/tree.h"
#include "resource/tree_walk.h"
#include "support/gem_types.h"
#include "support/keyname.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

enum : uint16_t {
  ACC_VIRTUAL = 0x0100,
  ACC_SHIFT = 0x0003,
  ACC_CONTROL = 0x0004,
  ACC_ALT = 0x0008,
};

struct RC_ACCEL_KEY {
  uint16_t key;  // Atari key word
  const char *text;
  uint16_t flags;
};

// Searched from the start; the first row with the key word wins.
// clang-format off
const RC_ACCEL_KEY rc_accel_keys[] = {
    // F1 to F10 and the shifted F-keys.
    {0x3B00, "VK_F1", 0x0100}, {0x3C00, "VK_F2", 0x0100}, {0x3D00, "VK_F3", 0x0100},
    {0x3E00, "VK_F4", 0x0100}, {0x3F00, "VK_F5", 0x0100}, {0x4000, "VK_F6", 0x0100},
    {0x4100, "VK_F7", 0x0100}, {0x4200, "VK_F8", 0x0100}, {0x4300, "VK_F9", 0x0100},
    {0x4400, "VK_F10", 0x0100},
    {0x5400, "VK_F1", 0x0103}, {0x5500, "VK_F2", 0x0103}, {0x5600, "VK_F3", 0x0103},
    {0x5700, "VK_F4", 0x0103}, {0x5800, "VK_F5", 0x0103}, {0x5900, "VK_F6", 0x0103},
    {0x5A00, "VK_F7", 0x0103}, {0x5B00, "VK_F8", 0x0103}, {0x5C00, "VK_F9", 0x0103},
    {0x5D00, "VK_F10", 0x0103},
    // Alternate with digits, sharp s, apostrophe, letters and umlauts.
    {0x7800, "1", 0x0008}, {0x7900, "2", 0x0008}, {0x7A00, "3", 0x0008}, {0x7B00, "4", 0x0008},
    {0x7C00, "5", 0x0008}, {0x7D00, "6", 0x0008}, {0x7E00, "7", 0x0008}, {0x7F00, "8", 0x0008},
    {0x8000, "9", 0x0008}, {0x8100, "0", 0x0008}, {0x8200, "223", 0x0008},
    {0x8300, "221", 0x0108},
    {0x1E00, "a", 0x0008}, {0x3000, "b", 0x0008}, {0x2E00, "c", 0x0008}, {0x2000, "d", 0x0008},
    {0x1200, "e", 0x0008}, {0x2100, "f", 0x0008}, {0x2200, "g", 0x0008}, {0x2300, "h", 0x0008},
    {0x1700, "i", 0x0008}, {0x2400, "j", 0x0008}, {0x2500, "k", 0x0008}, {0x2600, "l", 0x0008},
    {0x3200, "m", 0x0008}, {0x3100, "n", 0x0008}, {0x1800, "o", 0x0008}, {0x1900, "p", 0x0008},
    {0x1000, "q", 0x0008}, {0x1300, "r", 0x0008}, {0x1F00, "s", 0x0008}, {0x1400, "t", 0x0008},
    {0x1600, "u", 0x0008}, {0x2F00, "v", 0x0008}, {0x1100, "w", 0x0008}, {0x2D00, "x", 0x0008},
    {0x2C00, "y", 0x0008}, {0x1500, "z", 0x0008},
    {0x285D, "228", 0x0008}, {0x275B, "246", 0x0008}, {0x1A40, "252", 0x0008},
    // Control with digits, letters, umlauts, sharp s, apostrophe, minus and plus.
    {0x0211, "1", 0x0104}, {0x0300, "2", 0x0104}, {0x0413, "3", 0x0104}, {0x0514, "4", 0x0104},
    {0x0615, "5", 0x0104}, {0x071E, "6", 0x0104}, {0x0817, "7", 0x0104}, {0x0918, "8", 0x0104},
    {0x0A19, "9", 0x0104}, {0x0B10, "0", 0x0104},
    {0x1E01, "^A", 0x0004}, {0x3002, "^B", 0x0004}, {0x2E03, "^C", 0x0004},
    {0x2004, "^D", 0x0004}, {0x1205, "^E", 0x0004}, {0x2106, "^F", 0x0004},
    {0x2207, "^G", 0x0004}, {0x2308, "^H", 0x0004}, {0x1709, "^I", 0x0004},
    {0x240A, "^J", 0x0004}, {0x250B, "^K", 0x0004}, {0x260C, "^L", 0x0004},
    {0x320D, "^M", 0x0004}, {0x310E, "^N", 0x0004}, {0x180F, "^O", 0x0004},
    {0x1910, "^P", 0x0004}, {0x1011, "^Q", 0x0004}, {0x1312, "^R", 0x0004},
    {0x1F13, "^S", 0x0004}, {0x1414, "^T", 0x0004}, {0x1615, "^U", 0x0004},
    {0x2F16, "^V", 0x0004}, {0x1117, "^W", 0x0004}, {0x2D18, "^X", 0x0004},
    {0x2C19, "^Y", 0x0004}, {0x151A, "^Z", 0x0004},
    {0x2804, "222", 0x0104}, {0x2714, "192", 0x0104}, {0x1A01, "^[", 0x0004},
    {0x0C1E, "219", 0x0104}, {0x0D07, "221", 0x0104}, {0x4A1F, "VK_SUBTRACT", 0x0104},
    {0x4E0B, "VK_ADD", 0x0104},
    // Plain digits and letters.
    {0x0231, "1", 0}, {0x0332, "2", 0}, {0x0433, "3", 0}, {0x0534, "4", 0}, {0x0635, "5", 0},
    {0x0736, "6", 0}, {0x0837, "7", 0}, {0x0938, "8", 0}, {0x0A39, "9", 0}, {0x0B30, "0", 0},
    {0x1E61, "a", 0}, {0x3062, "b", 0}, {0x2E63, "c", 0}, {0x2064, "d", 0}, {0x1265, "e", 0},
    {0x2166, "f", 0}, {0x2267, "g", 0}, {0x2368, "h", 0}, {0x1769, "i", 0}, {0x246A, "j", 0},
    {0x256B, "k", 0}, {0x266C, "l", 0}, {0x326D, "m", 0}, {0x316E, "n", 0}, {0x186F, "o", 0},
    {0x1970, "p", 0}, {0x1071, "q", 0}, {0x1372, "r", 0}, {0x1F73, "s", 0}, {0x1474, "t", 0},
    {0x1675, "u", 0}, {0x2F76, "v", 0}, {0x1177, "w", 0}, {0x2D78, "x", 0}, {0x2C79, "y", 0},
    {0x157A, "z", 0},
    // The Atari umlauts: key 0x2884 is a-umlaut, 0x2794 o-umlaut and 0x1A81 u-umlaut, whose
    // Windows codes are 228, 246 and 252.
    {0x2884, "228", 0}, {0x1A81, "252", 0}, {0x2794, "246", 0},
    // Shifted digits: ! " section $ % & / ( ) =.
    {0x0221, "!", 0}, {0x0322, "\"", 0}, {0x04DD, "167", 0}, {0x0524, "$", 0},
    {0x0625, "%", 0}, {0x0726, "&", 0}, {0x082F, "/", 0}, {0x0928, "(", 0}, {0x0A29, ")", 0},
    {0x0B3D, "=", 0},
    // Capitals.
    {0x1E41, "A", 0}, {0x3042, "B", 0}, {0x2E43, "C", 0}, {0x2044, "D", 0}, {0x1245, "E", 0},
    {0x2146, "F", 0}, {0x2247, "G", 0}, {0x2348, "H", 0}, {0x1749, "I", 0}, {0x244A, "J", 0},
    {0x254B, "K", 0}, {0x264C, "L", 0}, {0x324D, "M", 0}, {0x314E, "N", 0}, {0x184F, "O", 0},
    {0x1950, "P", 0}, {0x1051, "Q", 0}, {0x1352, "R", 0}, {0x1F53, "S", 0}, {0x1454, "T", 0},
    {0x1655, "U", 0}, {0x2F56, "V", 0}, {0x1157, "W", 0}, {0x2D58, "X", 0}, {0x2C59, "Y", 0},
    {0x155A, "Z", 0},
    // The shifted umlauts, paired as the key-name table pairs their names.
    {0x1A9A, "196", 0}, {0x288E, "214", 0}, {0x2799, "220", 0},
    // Special keys.
    {0x3920, "VK_SPACE", 0x0100}, {0x662A, "VK_MULTIPLY", 0x0100},
    {0x4A2D, "VK_SUBTRACT", 0x0100}, {0x4E2B, "VK_ADD", 0x0100}, {0x652F, "VK_DIVIDE", 0x0100},
    {0x537F, "VK_DELETE", 0x0100}, {0x011B, "VK_ESCAPE", 0x0100}, {0x5200, "VK_INSERT", 0x0100},
    {0x0F09, "VK_TAB", 0x0100}, {0x6100, "VK_F12", 0x0100}, {0x1C0D, "VK_RETURN", 0x0100},
    {0x6200, "VK_HELP", 0x0100}, {0x4700, "VK_HOME", 0x0100}, {0x0E08, "VK_BACK", 0x0100},
    {0x5230, "VK_INSERT", 0x0103}, {0x6203, "VK_HELP", 0x0103}, {0x4737, "VK_HOME", 0x0103},
    {0x1C0A, "VK_RETURN", 0x0104}, {0x6204, "VK_HELP", 0x0104}, {0x7700, "VK_HOME", 0x0104},
};
// clang-format on
static_assert(sizeof rc_accel_keys / sizeof rc_accel_keys[0] == 202, "accelerator table rows");

const RC_ACCEL_KEY *accel_find(uint16_t key) {
  for (const RC_ACCEL_KEY &row : rc_accel_keys)
    if (row.key == key) return &row;
  return nullptr;
}

struct RC_ACCEL_ITEM {
  char name[RC_NAME_SIZE];
  const RC_ACCEL_KEY *key;
};

struct RC_ACCELS {
  RC_ACCEL_ITEM *items;  // null: the menu is written without accelerators
  int count;
  int room;
};

void accel_write(const RC_ACCEL_ITEM &item) {
  const char *text = item.key->text;
  const uint16_t flags = item.key->flags;
  rc_puts("\t");
  if (std::strcmp(text, "\"") == 0) {
    // A quote inside quotes ends the string; the character code names the key instead.
    rc_puts("34, ");
  } else if (((flags & ACC_VIRTUAL) && std::strlen(text) > 1) ||
             (std::strlen(text) > 1 && char_is_digit(static_cast<uint8_t>(text[0])))) {
    rc_printf("%s, ", text);
  } else {
    // One character, also for a virtual key: "1" names the key code of the digit 1, the
    // plain number 1 would be another key.
    rc_printf("\"%s\", ", text);
  }
  rc_printf("%s, %s", item.name, (flags & ACC_VIRTUAL) ? "VIRTKEY" : "ASCII");
  if (flags & ACC_VIRTUAL) {
    if (flags & ACC_SHIFT) rc_puts(", SHIFT");
    if (flags & ACC_CONTROL) rc_puts(", CONTROL");
  }
  if (flags & ACC_ALT) rc_puts(", ALT");
  rc_puts("\n");
}

// Spells out the marker that starts a shortcut: Alternate, Control or Shift.
const char *marker_word(uint8_t marker, int german) {
  switch (marker) {
    case 7: return "Alt+";
    case '^': return german ? "Strg+" : "Ctrl+";
    case 1: return german ? "Umschalt+" : "Shift+";
    default: return nullptr;
  }
}

void strip_trailing_blanks(char *text) {
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
}

// One entry (MENUITEM or POPUP text): quoted text with its shortcut after a tab and its
// mnemonic, then with a name the id and the states. used and accels may be null.
void menu_item(const char *source, uint16_t state, const char *name, char *used, RC_ACCELS *accels, int language) {
  char text[RC_TEXT_SIZE];
  rc_text_variant(source, language, text, sizeof text);
  const char *start = text;
  while (*start == ' ') ++start;
  if (*start == '-') {
    rc_puts("SEPARATOR\n");
    return;
  }
  std::memmove(text, start, std::strlen(start) + 1);
  strip_trailing_blanks(text);

  char keyname[16];
  int16_t key_pos = 0;
  if (menu_text_split_key(keyname, text, &key_pos) && key_pos > 0 &&
      key_pos < static_cast<int16_t>(std::strlen(text))) {
    char shortcut[RC_TEXT_SIZE];
    str_lcopy(shortcut, sizeof shortcut, text + key_pos);
    size_t end = static_cast<size_t>(key_pos);
    while (end > 0 && text[end - 1] == ' ') --end;
    text[end] = '\0';
    str_lcat(text, sizeof text, "\t");
    const char *word = marker_word(static_cast<uint8_t>(shortcut[0]), language == 1);
    if (word) {
      str_lcat(text, sizeof text, word);
      str_lcat(text, sizeof text, shortcut + 1);
    } else {
      str_lcat(text, sizeof text, shortcut);
    }
    // An entry without a name has no command an accelerator could send; one with the id
    // -1 would only take its keys from the program (Ctrl+C from every edit field).
    uint16_t key = 0;
    if (name && name[0] && accels && accels->items && accels->count < accels->room && key_from_name(&key, keyname)) {
      if (const RC_ACCEL_KEY *row = accel_find(key)) {
        RC_ACCEL_ITEM &item = accels->items[accels->count++];
        str_lcopy(item.name, sizeof item.name, name);
        item.key = row;
      }
    }
  }

  int position = -1;
  if (used) rc_mnemonic(text, sizeof text, used, &position);
  rc_quote(text, position, 1);
  if (name) {
    rc_printf(", %s", name[0] ? name : "-1");
    if (state & OS_DISABLED) rc_puts(", GRAYED");
    if (state & OS_CHECKED) rc_puts(", CHECKED");
  }
  rc_puts("\n");
}

bool is_empty_text(const OBJ_NODE *node, int language) {
  char text[RC_TEXT_SIZE];
  rc_text_variant(obj_shown_text(node), language, text, sizeof text);
  return text[0] == '\0';
}

int child_count(const OBJ_NODE *node) {
  int n = 0;
  if (node && node->child) {
    const OBJ_NODE *c = node->child;
    do {
      ++n;
      c = c->next;
    } while (c != node->child);
  }
  return n;
}

// The GEM desk menu: 8 entries, all enabled but the second (the separator line).
bool is_desk_box(const OBJ_NODE *box) {
  if (!box || child_count(box) != 8) return false;
  const OBJ_NODE *c = box->child;
  for (int i = 0; i < 8; ++i, c = c->next) {
    const bool disabled = (c->ob_state & OS_DISABLED) != 0;
    if (i == 1 ? !disabled : disabled) return false;
  }
  return true;
}

void write_entries(const OBJ_NODE *box, int tabs, RC_ACCELS *accels, int language) {
  if (!box || !box->child) return;
  char used[RC_USED_SIZE] = "";
  char name[RC_NAME_SIZE];
  const OBJ_NODE *entry = box->child;
  do {
    if (!(entry->ob_flags & OF_HIDETREE)) {
      if (is_empty_text(entry, language)) break;
      if (entry->child) {
        rc_tabs(tabs);
        rc_puts("POPUP ");
        menu_item(obj_shown_text(entry), entry->ob_state, nullptr, used, nullptr, language);
        rc_tabs(tabs);
        rc_puts("{\n");
        char sub_used[RC_USED_SIZE] = "";
        const OBJ_NODE *sub = entry->child;
        do {
          if (!(sub->ob_flags & OF_HIDETREE)) {
            rc_tabs(tabs + 1);
            rc_puts("MENUITEM ");
            menu_item(obj_shown_text(sub), sub->ob_state, rc_object_name(sub, name), sub_used, accels, language);
          }
          sub = sub->next;
        } while (sub != entry->child);
        rc_tabs(tabs);
        rc_puts("}\n");
      } else {
        rc_tabs(tabs);
        rc_puts("MENUITEM ");
        menu_item(obj_shown_text(entry), entry->ob_state, rc_object_name(entry, name), used, accels, language);
      }
    }
    entry = entry->next;
  } while (entry != box->child);
}

int tree_object_count(OBJ_NODE *root) {
  int n = 0;
  tree_walk(root, false, [&](OBJ_NODE *, int) {
    ++n;
    return true;
  });
  return n;
}

}  // namespace

int rc_accel_is_key_name(const char *text) {
  if (std::strncmp(text, "VK_", 3) != 0) return 0;
  for (const RC_ACCEL_KEY &row : rc_accel_keys)
    if (std::strcmp(row.text, text) == 0) return 1;
  return 0;
}

int rc_write_menu(RSC_ENTRY *entry) {
  OBJ_NODE *root = entry->data.tree;
  if (!root) return 1;
  const int language = rc_language();
  char name[RC_NAME_SIZE];
  rc_printf("%s MENU\n{\n", rc_entry_name(entry, name));

  RC_ACCELS accels = {nullptr, 0, 0};
  const int objects = tree_object_count(root);
  // Without room for the accelerators the menu is still written, only without them.
  accels.items = static_cast<RC_ACCEL_ITEM *>(
      mem_alloc(static_cast<int32_t>(sizeof(RC_ACCEL_ITEM) * static_cast<size_t>(objects))));
  accels.room = accels.items ? objects : 0;

  // Root: the bar (holding the box of titles) first, the box of drop-downs last.
  const OBJ_NODE *bar = root->child;
  const OBJ_NODE *titles = bar ? bar->child : nullptr;
  const OBJ_NODE *screen = bar ? bar->prev : nullptr;
  const OBJ_NODE *first_title = titles ? titles->child : nullptr;
  const OBJ_NODE *first_box = screen && screen != bar ? screen->child : nullptr;

  const bool desk = is_desk_box(first_box);
  const OBJ_NODE *about = desk ? first_box->child : nullptr;
  char title_used[RC_USED_SIZE] = "";
  if (first_title && first_box) {
    const OBJ_NODE *title = first_title;
    const OBJ_NODE *box = first_box;
    bool first = true;
    do {
      if (!(first && desk)) {
        char text[RC_TEXT_SIZE];
        char variant[RC_TEXT_SIZE];
        rc_text_variant(obj_shown_text(title), language, variant, sizeof variant);
        const char *start = variant;
        while (*start == ' ') ++start;
        str_lcopy(text, 256, start);
        int position = -1;
        rc_mnemonic(text, sizeof text, title_used, &position);
        rc_puts("\tPOPUP ");
        rc_quote(text, position, 1);
        rc_puts("\n\t{\n");
        write_entries(box, 2, &accels, language);
        rc_puts("\t}\n");
      }
      first = false;
      title = title->next;
      box = box->next;
    } while (title != first_title && box != first_box);
  }

  if (desk) {
    char text[RC_TEXT_SIZE];
    rc_text_variant("Help\nHilfe", language, text, sizeof text);
    int position = -1;
    rc_mnemonic(text, sizeof text, title_used, &position);
    rc_puts("\tPOPUP ");
    rc_quote(text, position, 1);
    rc_puts(", HELP\n\t{\n#ifdef MENU_HELP_BASE\n");
    char help_used[RC_USED_SIZE] = "";
    rc_puts("\t\tMENUITEM ");
    menu_item("Contents\nInhalt", 0, "MENU_HELP_BASE", help_used, &accels, language);
    rc_puts("\t\tMENUITEM ");
    menu_item("Search...\nSuchen...", 0, "MENU_HELP_BASE+1", help_used, &accels, language);
    rc_puts("\t\tMENUITEM ");
    menu_item("Using Help\nHilfe benutzen", 0, "MENU_HELP_BASE+2", help_used, &accels, language);
    rc_puts("\t\tMENUITEM SEPARATOR\n#endif /* MENU_HELP_BASE */\n");
    rc_puts("\t\tMENUITEM ");
    menu_item(obj_shown_text(about), about->ob_state, rc_object_name(about, name), help_used, &accels, language);
    rc_puts("\t}\n");
  }
  rc_puts("}\n\n\n");

  if (accels.count > 0) {
    rc_printf("%s ACCELERATORS\n{\n", rc_entry_name(entry, name));
    for (int i = 0; i < accels.count; ++i) accel_write(accels.items[i]);
    rc_puts("}\n\n\n");
  }
  mem_free(accels.items);
  return 1;
}
