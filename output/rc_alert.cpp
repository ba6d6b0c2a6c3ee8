// Alerts of the Windows resource script: a GEM alert string becomes an ALERT dialog (a DIALOG
// under the script's macro) with the alert symbol, its lines and its buttons laid out the way
// GEM lays out an alert box.
#include <algorithm>
#include <cstring>

#include "output/rc.h"
#include "output/rc_parts.h"
#include "resource/doc.h"
#include "resource/look.h"
#include "support/str.h"

namespace {

// Turns an alert string of the form [icon][lines][buttons] into one dialog statement. parse_alert
// splits the string with parse_list into an ALERT on the stack, whose text pointers lead into its
// own pool, so a plain copy of the struct would still point at the first one. rc_write_alert then
// measures the texts at 8 by 16 pixels a character, places lines and buttons and prints the
// statement. Parsing is finished before the first output, so a malformed string writes nothing and
// gives 0.
enum { ALERT_LINES = 5, ALERT_BUTTONS = 6, ALERT_TEXT_BYTES = 338, ALERT_BUTTON_RESERVE = 5 };

struct ALERT_CAPTION {
  const char *english;
  const char *german;
};
// By icon number; 0 and any other number use the first row.
const ALERT_CAPTION rc_alert_captions[] = {
    {"Tip:", "Hinweis:"},
    {"Attention:", "Achtung:"},
    {"Question:", "Frage:"},
    {"Warning:", "Warnung:"},
    {"Error:", "Fehler:"},
    {"Delete/discard?", "L\x94schen/Verwerfen?"},
    {"Disk operation:", "Diskettenoperation:"},
    {"Attention:", "Achtung:"},
    {"Question:", "Frage:"},
    {"Stop:", "Halt:"},
};

struct ALERT {
  int icon;
  int lines;
  int buttons;
  const char *line[ALERT_LINES];
  const char *button[ALERT_BUTTONS];
  // Indexes into button; -1 when no button text carries the prefix.
  int default_button;
  int cancel_button;
  char pool[ALERT_TEXT_BYTES];
  int used;  // bytes of the pool taken, reserves included
};

// Reads one bracketed list at *s (which must start with '['), up to `max` items, into the pool.
// Items beyond max are read and dropped. false when the list does not end with ']'.
bool parse_list(const char **s, ALERT *alert, const char **items, int max, int *count, int reserve) {
  // The scan uses its own pointer, so *s moves past the list only on success.
  const char *p = *s;
  if (*p != '[') return false;
  ++p;
  *count = 0;
  for (;;) {
    const bool keep = *count < max;
    char *out = alert->pool + alert->used;
    // Each text takes its end byte and its reserve from the shared room.
    int room = ALERT_TEXT_BYTES - alert->used - 1 - reserve;
    // With an empty pool and a reserve of 5, the room is 338 - 0 - 1 - 5 = 332 characters; longer
    // texts are cut, not refused.
    if (!keep || room < 0) room = 0;
    int length = 0;
    for (;;) {
      char c = *p;
      if (c == '\0') return false;
      if (c == '|' || c == ']') break;
      // The end and separator test above sees the raw character, so an escaped ']' or '|' lands in
      // the text instead of ending it. A backslash before any other character is kept.
      if (c == '\\' && (p[1] == '[' || p[1] == '\\' || p[1] == ']' || p[1] == '|')) {
        c = p[1];
        ++p;
      }
      ++p;
      if (length < room) out[length++] = c;
    }
    if (keep) {
      // When not even the end byte and the reserve fit, the item still counts but points to a
      // constant empty text, and nothing is written past the pool.
      if (alert->used + length + 1 + reserve <= ALERT_TEXT_BYTES) {
        out[length] = '\0';
        items[(*count)++] = out;
        alert->used += length + 1 + reserve;
      } else {
        items[(*count)++] = "";
      }
    }
    // Steps over the separator too: '|' goes round for another item, ']' ends the list. "[]"
    // therefore gives one empty item, not none.
    if (*p++ == ']') break;
  }
  *s = p;
  return true;
}

bool parse_alert(const char *text, ALERT *alert) {
  std::memset(alert, 0, sizeof *alert);
  alert->default_button = -1;
  alert->cancel_button = -1;
  const char *p = text;
  // p[1] is tested before p[2] so that a text of just "[" is not read past its end.
  if (!p || p[0] != '[' || p[1] == '\0' || p[2] != ']') return false;
  const char digit = p[1];
  alert->icon = digit > '9' ? 9 : digit < '0' ? 0 : digit - '0';
  p += 3;
  if (!parse_list(&p, alert, alert->line, ALERT_LINES, &alert->lines, 0)) return false;
  if (!parse_list(&p, alert, alert->button, ALERT_BUTTONS, &alert->buttons, ALERT_BUTTON_RESERVE)) return false;
  const intptr_t look = look_current.look_id;
  if (look == LOOK_OWN || look == LOOK_MYDIAL || look == LOOK_MAGICLIB) {
    for (int i = 0; i < alert->buttons; ++i) {
      // The prefix is dropped by moving the pointer, before the texts are measured, so it adds
      // nothing to the button width.
      if (alert->button[i][0] == '.') {
        alert->default_button = i;
        ++alert->button[i];
      } else if (alert->button[i][0] == ':') {
        alert->cancel_button = i;
        ++alert->button[i];
      }
    }
  }
  return true;
}

int longest(const char *const *texts, int count) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const int len = static_cast<int>(std::strlen(texts[i]));
    if (len > n) n = len;
  }
  return n;
}

}  // namespace

int rc_write_alert(RSC_ENTRY *entry) {
  ALERT alert;
  if (!parse_alert(entry->data.text, &alert)) return 0;

  // Layout in GEM pixels.
  const bool with_icon = alert.icon > 0;
  const int line_x = with_icon ? 56 : 16;
  // One line "Hi" and one button "OK" with an icon: content is max(24, 44) = 44, width 56 + 16 + 8
  // = 80, button width 24, button top 60 and height 84.
  const int content = std::max(16 * alert.lines + 8, with_icon ? 44 : 0);
  int width = line_x + 8 * longest(alert.line, alert.lines) + 8;
  const int button_w = 8 * longest(alert.button, alert.buttons) + 8;
  const int button_y = content + 16;
  int button_x[ALERT_BUTTONS];
  int x = 16;
  for (int i = 0; i < alert.buttons; ++i) {
    button_x[i] = x;
    x += button_w + 16;
  }
  const int total = alert.buttons > 0 ? x : 32;
  if (total > width) {
    width = total;
  } else {
    // In that example the button row takes 16 + 24 + 16 = 56 of 80 pixels, so the button moves
    // right by 12, from 16 to 28.
    const int shift = (width - total) / 2;
    for (int i = 0; i < alert.buttons; ++i) button_x[i] += shift;
  }
  const int height = content + 40;

  char name[RC_NAME_SIZE];
  // Several alerts may use the same symbol, so the define is guarded. Symbols count from 0: icon 1
  // is ALERT_SYM_0.
  if (with_icon)
    rc_printf("#ifndef ALERT_SYM_%d_USED\n#  define ALERT_SYM_%d_USED 1\n#endif\n", alert.icon - 1, alert.icon - 1);
  rc_printf("%s ALERT ", rc_entry_name(entry, name));
  rc_coords(0, 0, width, height, 0);
  rc_puts("\nSTYLE DS_MODALFRAME | WS_POPUP | WS_VISIBLE | DS_3DLOOK | WS_CAPTION | WS_SYSMENU\n");
  rc_puts("CAPTION ");
  const ALERT_CAPTION &caption = rc_alert_captions[alert.icon >= 1 && alert.icon <= 9 ? alert.icon : 0];
  rc_quote(rc_language() == 1 ? caption.german : caption.english, -1, 0);
  rc_puts("\nFONT DIALOG_FONT\n{\n");

  if (with_icon) {
    rc_printf("\tICON ALERT_SYM_BASE+%d, -1", alert.icon - 1);
    rc_coords(16, 8, 32, 36, 1);
    rc_puts("\n");
  }
  for (int k = 0; k < alert.lines; ++k) {
    rc_puts("\tLTEXT ");
    rc_quote(alert.line[k], -1, 1);
    rc_puts(", -1");
    rc_coords(line_x, 8 + 16 * k, 8 * static_cast<int>(std::strlen(alert.line[k])), 16, 1);
    rc_puts(", WS_VISIBLE\n");
  }
  // Shared by all buttons of this alert, so that rc_mnemonic does not pick a letter that an
  // earlier button has taken.
  char used[RC_USED_SIZE] = "";
  for (int i = 0; i < alert.buttons; ++i) {
    char text[RC_TEXT_SIZE];
    str_lcopy(text, sizeof text, alert.button[i]);
    int position = -1;
    // A '[' in the text fixes the mnemonic. It is overwritten by '&', so the text does not grow,
    // and its letter is recorded for the buttons that follow.
    if (char *mark = std::strchr(text, '[')) {
      *mark = '&';
      position = static_cast<int>(mark - text);
      const int upper = char_upper(static_cast<uint8_t>(mark[1]));
      const size_t n = std::strlen(used);
      if (upper && n + 1 < RC_USED_SIZE && !std::strchr(used, upper)) {
        used[n] = static_cast<char>(upper);
        used[n + 1] = '\0';
      }
    } else {
      rc_mnemonic(text, sizeof text, used, &position);
    }
    const bool is_default = i == alert.default_button;
    rc_puts(is_default ? "\tDEFPUSHBUTTON " : "\tPUSHBUTTON ");
    rc_quote(text, position, 1);
    rc_puts(is_default ? ", IDOK" : i == alert.cancel_button ? ", IDCANCEL" : ", -1");
    // The frame reaches 4 pixels beyond the button on each side: a button 24 wide at 28, 60
    // becomes 24, 56, 32, 24, which rc_coords halves to 12, 28, 16, 12.
    rc_coords(button_x[i] - 4, button_y - 4, button_w + 8, 16 + 8, 1);
    rc_puts(is_default ? ", BS_DEFPUSHBUTTON" : ", BS_PUSHBUTTON");
    rc_puts(" | WS_TABSTOP | WS_VISIBLE\n");
  }
  rc_puts("}\n\n\n");
  return 1;
}
