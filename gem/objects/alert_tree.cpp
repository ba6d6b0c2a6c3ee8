// The alert box as an object tree, laid out in the character grid of the screen: the Windows
// look with a title bar, its symbol at the left and F-key names on the buttons, every other
// look with the symbol, the lines as strings and a centred row of equal buttons.
#include "gem/objects/alert_tree.h"

#include <cstring>

#include "gem/objects/modules/alert_module.h"
#include "resource/look.h"
#include "resource/spec.h"
#include "support/lang.h"
#include "support/log.h"

namespace {

// The symbol objects of tree 1 that the Windows look shows for icons 2 to 9.
const int16_t kWindowsSymbol[10] = {1, 1, 2, 3, 6, 9, 5, 4, 7, 8};

// The texts of an alert, copied into its one buffer with the escapes resolved.
struct TEXTS {
  char *line[ALERT_MAX_LINES];
  char *button[ALERT_MAX_BUTTONS];
  int lines = 0;
  int buttons = 0;
};

// Appends characters to the shared buffer; what does not fit is cut, and every text keeps
// its terminator.
struct BUFFER_WRITER {
  char *buffer;
  char *empty;  // the text of everything that finds no room
  int used = 0;

  // Starts a text that keeps `reserve` characters after its terminator.
  char *start(int reserve) {
    if (used + 1 + reserve > ALERT_BUFFER) return empty;
    limit = ALERT_BUFFER - reserve - 1;
    char *text = buffer + used;
    *text = 0;
    return text;
  }
  void put(char *text, char c) {
    if (text == empty || used >= limit) return;
    buffer[used++] = c;
    buffer[used] = 0;
  }
  void finish(char *text, int reserve) {
    if (text == empty) return;
    used += 1 + reserve;
  }
  int limit = 0;
};

bool escaped(const char *p) { return p[0] == '\\' && (p[1] == '[' || p[1] == ']' || p[1] == '\\' || p[1] == '|'); }

// Reads one group from just after its '[' up to its unescaped ']' into at most `most` texts
// (the rest of the group is skipped); returns the character after the ']' (or the end).
const char *read_group(const char *p, BUFFER_WRITER &writer, char **out, int most, int *count, int reserve) {
  *count = 0;
  char *text = writer.start(reserve);
  bool keep = true;
  for (; *p && *p != ']'; p++) {
    if (*p == '|') {
      if (keep) {
        writer.finish(text, reserve);
        out[(*count)++] = text;
      }
      keep = *count < most;
      if (keep) text = writer.start(reserve);
      continue;
    }
    char c = *p;
    if (escaped(p)) c = *++p;
    if (keep) writer.put(text, c);
  }
  if (keep) {
    writer.finish(text, reserve);
    out[(*count)++] = text;
  }
  return *p ? p + 1 : p;
}

// The character after the group that starts at p (just after its '['), escapes skipped.
const char *skip_group(const char *p) {
  for (; *p && *p != ']'; p++)
    if (escaped(p)) p++;
  return *p ? p + 1 : p;
}

// The width of a text in cells: its characters without the '[' that marks a shortcut.
int text_cells(const char *text) {
  int n = static_cast<int>(std::strlen(text));
  return std::strchr(text, '[') ? n - 1 : n;
}

// The cells of the longest button text.
int longest_button(const TEXTS &texts) {
  int longest = 0;
  for (int i = 0; i < texts.buttons; i++)
    if (text_cells(texts.button[i]) > longest) longest = text_cells(texts.button[i]);
  return longest;
}

// Adds a copy of a template object as the last child of the root.
OBJECT *add_copy(ALERT_TREE *alert, int16_t *count, const OBJECT &source) {
  OBJECT *object = &alert->tree[*count];
  if (object != &source) *object = source;
  object->ob_next = object->ob_head = object->ob_tail = NIL;
  object->ob_flags &= static_cast<uint16_t>(~OF_LASTOB);
  objc_add(alert->tree, ROOT, *count);
  (*count)++;
  return object;
}

bool marks_buttons(int look) { return look == LOOK_OWN || look == LOOK_MYDIAL || look == LOOK_MAGICLIB; }

void set_text(OBJECT *object, char *text) { object->ob_spec.free_string = text; }

// The Windows look: title bar, symbol, text lines and buttons with F-key names.
void layout_windows(ALERT_TREE *alert, const TEXTS &texts, OBJECT *box, OBJECT *symbols, const ALERT_METRICS &m,
                    int16_t *count) {
  const int cw = m.cell_w, ch = m.cell_h;
  const int half_cell = cw + cw / 2;
  int symbol = kWindowsSymbol[alert->icon > 9 ? 1 : alert->icon];
  OBJECT *title = add_copy(alert, count, box[AL_TITLE]);
  char *title_text = symbols[(alert->icon ? symbol : 0) + ALERT_TITLES].ob_spec.free_string;
  set_text(title, title_text);
  title->ob_x = 0;
  title->ob_y = 0;
  int top = title->ob_y + title->ob_height;
  int line_x = half_cell;
  int text_bottom = top;
  if (alert->icon) {
    OBJECT *icon = add_copy(alert, count, symbols[symbol]);
    icon->ob_x = symbols[ALERT_ICON_1].ob_x;
    icon->ob_y = symbols[ALERT_ICON_1].ob_y;
    line_x = icon->ob_x + icon->ob_width + half_cell;
    text_bottom = icon->ob_y + icon->ob_height;
  }
  int widest = 0;
  for (int i = 0; i < texts.lines; i++) {
    OBJECT *line = add_copy(alert, count, box[AL_LINE_1]);
    TEDINFO *ted = &alert->line_ted[i];
    *ted = *box[AL_LINE_1].ob_spec.tedinfo;
    ted->te_ptext = texts.line[i];
    ted->te_txtlen = static_cast<int16_t>(std::strlen(texts.line[i]) + 1);
    line->ob_spec.tedinfo = ted;
    line->ob_x = static_cast<int16_t>(line_x);
    line->ob_y = static_cast<int16_t>(top + ch / 2 + i * ch);
    line->ob_width = static_cast<int16_t>(std::strlen(texts.line[i]) * cw);
    line->ob_height = static_cast<int16_t>(ch);
    if (line->ob_x + line->ob_width > widest) widest = line->ob_x + line->ob_width;
    if (line->ob_y + line->ob_height > text_bottom) text_bottom = line->ob_y + line->ob_height;
  }
  int longest = longest_button(texts);
  int width = cw + (longest + 9) * cw * texts.buttons;
  if (widest + half_cell > width) width = widest + half_cell;
  int title_width = lang_variant_length(title_text, m.language) * cw + 48;
  if (title_width > width) width = title_width;
  title->ob_width = static_cast<int16_t>(width);
  static const char *const kKeys[3][3] = {{"F8"}, {"F1", "F10"}, {"F1", "F8", "F10"}};
  const char *const *keys = kKeys[texts.buttons >= 3 ? 2 : texts.buttons - 1];
  int button_w = (longest + 7) * cw, pitch = (longest + 9) * cw;
  int first_x = width - half_cell - button_w - (texts.buttons - 1) * pitch;
  int button_y = text_bottom + ch;
  alert->first_button = *count;
  for (int i = 0; i < texts.buttons; i++) {
    OBJECT *button = add_copy(alert, count, box[AL_BUTTON_1]);
    char *text = texts.button[i];
    if (i < 3 && text != alert->text + ALERT_BUFFER) {
      // The room after the terminator was kept for this.
      std::strcat(text, "[");
      std::strcat(text, keys[i]);
    }
    set_text(button, text);
    button->ob_x = static_cast<int16_t>(first_x + i * pitch);
    button->ob_y = static_cast<int16_t>(button_y);
    button->ob_width = static_cast<int16_t>(button_w);
  }
  OBJECT *root = &alert->tree[ROOT];
  root->ob_width = static_cast<int16_t>(width);
  root->ob_height = static_cast<int16_t>(button_y + box[AL_BUTTON_1].ob_height + ch);
  if (texts.buttons == 1) alert->default_button = 1;
}

// Every other look: symbol and strings at the left, one row of equal buttons below.
void layout_plain(ALERT_TREE *alert, const TEXTS &texts, OBJECT *symbols, const ALERT_METRICS &m, int16_t *count) {
  const int cw = m.cell_w, ch = m.cell_h;
  int margin = cw;
  OBJECT *root = &alert->tree[ROOT];
  if (m.many_colours) {
    margin = 2 * cw;
    root->ob_spec.index = (root->ob_spec.index & ~static_cast<intptr_t>(0xFF0000)) | (2 << 16);
  }
  int line_x = margin;
  int text_bottom = ch / 2;
  if (alert->icon) {
    OBJECT *icon = add_copy(alert, count, symbols[alert->icon]);
    icon->ob_x = static_cast<int16_t>(margin);
    icon->ob_y = static_cast<int16_t>(ch / 2);
    line_x = margin + icon->ob_width + cw;
    text_bottom = icon->ob_y + icon->ob_height;
  }
  int widest = 0;
  for (int i = 0; i < texts.lines; i++) {
    OBJECT *line = add_copy(alert, count, OBJECT{});
    line->ob_type = G_STRING;
    set_text(line, texts.line[i]);
    line->ob_x = static_cast<int16_t>(line_x);
    line->ob_y = static_cast<int16_t>(ch / 2 + i * ch);
    line->ob_width = static_cast<int16_t>(std::strlen(texts.line[i]) * cw);
    line->ob_height = static_cast<int16_t>(ch);
    if (line->ob_x + line->ob_width > widest) widest = line->ob_x + line->ob_width;
    if (line->ob_y + line->ob_height > text_bottom) text_bottom = line->ob_y + line->ob_height;
  }
  int longest = longest_button(texts);
  int button_w = (longest + 1) * cw;
  int row_y = text_bottom + ch;
  int row_right = margin + texts.buttons * button_w + (texts.buttons - 1) * 2 * cw;
  int width = widest + cw;
  int shift = 0;
  if (row_right + margin > width)
    width = row_right + margin;
  else
    shift = (width - (row_right + margin)) / 2;
  bool three_d =
      m.look_id == LOOK_OWN || m.look_id == LOOK_FLYDIAL || m.look_id == LOOK_MYDIAL || m.look_id == LOOK_MAGICLIB;
  alert->first_button = *count;
  for (int i = 0; i < texts.buttons; i++) {
    OBJECT *button = add_copy(alert, count, OBJECT{});
    button->ob_type = three_d ? 0x121A : G_BUTTON;
    button->ob_flags = three_d ? 0x605 : OF_SELECTABLE | OF_EXIT;
    if (m.look_id == LOOK_OWN) button->ob_state = static_cast<uint16_t>((0x6C + i + 1) << 8);
    set_text(button, texts.button[i]);
    button->ob_x = static_cast<int16_t>(shift + margin + i * (button_w + 2 * cw));
    button->ob_y = static_cast<int16_t>(row_y);
    button->ob_width = static_cast<int16_t>(button_w);
    button->ob_height = static_cast<int16_t>(ch);
  }
  root->ob_width = static_cast<int16_t>(width);
  root->ob_height = static_cast<int16_t>(row_y + ch + ch / 2);
}

}  // namespace

int alert_tree_build(ALERT_TREE *alert, int default_button, const char *text, const ALERT_METRICS *metrics) {
  OBJECT *box = alert_module_tree(ALERT_BOX);
  OBJECT *symbols = alert_module_tree(ALERT_ICONS);
  if (!box || !symbols) return 0;
  std::memset(alert, 0, sizeof *alert);
  if (!text) text = "";
  // The icon digit: below '0' no icon, above '9' icon 9.
  if (text[0] == '[' && text[1]) {
    char c = text[1];
    alert->icon = static_cast<int16_t>(c < '0' ? 0 : c > '9' ? 9 : c - '0');
  }
  TEXTS texts;
  BUFFER_WRITER writer{alert->text, alert->text + ALERT_BUFFER};
  const char *p = std::strchr(text, ']');
  p = p ? p + 1 : text + std::strlen(text);
  if (*p == '[') p++;
  // The buttons take their room first: a long line is cut, never the buttons.
  const char *buttons = skip_group(p);
  if (*buttons == '[') buttons++;
  read_group(buttons, writer, texts.button, ALERT_MAX_BUTTONS, &texts.buttons, ALERT_KEY_ROOM);
  read_group(p, writer, texts.line, ALERT_MAX_LINES, &texts.lines, 0);
  alert->lines = static_cast<int16_t>(texts.lines);
  alert->buttons = static_cast<int16_t>(texts.buttons);

  // Buttons marked as default ('.') or cancel (':') lose the mark.
  if (marks_buttons(metrics->look_id)) {
    for (int i = 0; i < texts.buttons; i++) {
      char *b = texts.button[i];
      if (b[0] != '.' && b[0] != ':') continue;
      if (b[0] == '.')
        default_button = i + 1;
      else
        alert->cancel_button = static_cast<int16_t>(i + 1);
      std::memmove(b, b + 1, std::strlen(b));
    }
  }
  alert->default_button = static_cast<int16_t>(default_button);

  OBJECT *root = &alert->tree[ROOT];
  *root = box[ROOT];
  root->ob_next = root->ob_head = root->ob_tail = NIL;
  root->ob_flags &= static_cast<uint16_t>(~OF_LASTOB);
  root->ob_x = root->ob_y = 0;
  int16_t count = 1;
  if (metrics->look_id == LOOK_WINDOWS)
    layout_windows(alert, texts, box, symbols, *metrics, &count);
  else
    layout_plain(alert, texts, symbols, *metrics, &count);
  alert->tree[count - 1].ob_flags |= OF_LASTOB;

  if (alert->default_button > alert->buttons) {
    beep();
    alert->default_button = 1;
  }
  if (alert->default_button > 0) alert->tree[alert->first_button + alert->default_button - 1].ob_flags |= OF_DEFAULT;
  if (alert->cancel_button) {
    OBJECT &cancel = alert->tree[alert->first_button + alert->cancel_button - 1];
    cancel.ob_type = static_cast<uint16_t>((cancel.ob_type & 0xFF) | 0x1F00);
  }
  return 1;
}

int alert_tree_button(const ALERT_TREE *alert, int exit_object) {
  if (exit_object == -1) return -1;
  return (exit_object & 0x7FFF) - alert->first_button + 1;
}
