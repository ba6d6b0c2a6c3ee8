// Alerts and the program's 50 built-in messages. In the console programs an alert is
// one line on standard error and the default button is the answer; the editor installs
// its dialog runner through alert_set_form_hook.
#include "gem/objects/alert.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/mem.h"

namespace {
// ui_string_lang splits a message in place, so the texts live in writable buffers.
// English first, German after a line feed, German letters in the Atari character set.
struct Message {
  char text[160];
};

Message message_module[] = {
    {"Input field is mandatory\nEingabefeld mu\x9E ausgef\x81llt werden"},
    {"Too many Shortcuts.\nZu viele Tastenk\x81rzel."},
    {"File|%s|not found.\nDatei|%s|nicht gefunden."},
    {"File too small to be split.\nSo klein lohnt es sich nicht zu teilen."},
    {"Start of file not read.\nDateianfang nicht gelesen."},
    {"Not a split file.\nKeine geteilte Datei."},
    {"[3][File:|%s|already small enough.][[OK]\n[3][Datei:|%s|ist schon klein genug.][[OK]"},
    {"Line %ld: \nZeile %ld: "},
    {"[3][Illegal date format.|> %s <][[OK]\n[3][Fehlerhafte Datumsangabe.|> %s <][[OK]"},
    {"Checkbox:| |Only 'X' or ' ' are valid.\nAnkreuzfeld:| |Nur 'X' oder ' ' erlaubt."},
    {"[3][Illegal time format.|> %s <][[OK]\n[3][Fehlerhafte Zeitangabe.|> %s <][[OK]"},
    {"[3][Date newer than today.|> %s <][[OK]\n[3][Datum gr\x94\x9E" "er als Tagesdatum.|> %s <][[OK]"},
    {"[1][The printer cannot|be opened.][[OK]\n[1][Der Drucker ist|zum drucken da.][[OK]"},
    {"[1][You should better|leave this closed.][[OK]\n"
     "[1][Der Papierkorb sollte|lieber zu bleiben.][[OK]"},
    {"[3][No more windows available][[OK]\n[3][Keine weiteren Fenster|mehr vef\x81gbar][[OK]"},
    {"[1][Resource file|%s|not found][[Abort]\n[1][Resource-Datei|%s|nicht gefunden.][[Abbruch]"},
    {"[0][%s][[OK]\n[0][%s][OK]"},
    {"Not enough memory for %ld bytes.\nNicht genug Speicher frei f\x81r %ld Bytes."},
    {"Too many dots to display.\nMaximale Anzahl Punkte \x81" "berschritten."},
    {"Printer already in use!\nDruckertreiber ist bereits ge\x94" "ffnet!"},
    {"Meta driver already in use!\nMetabildtreiber ist bereits ge\x94" "ffnet!"},
    {"Couldn't find font|%s in size %d.\nFont %s| in Gr\x94\x9E" "e %d|nicht gefunden."},
    {"Couldn't find font|%s in size %d,|using %s instead\n"
     "Font %s| in Gr\x94\x9E" "e %d|nicht gefunden,|ersetzt durch %s"},
    {">%s<|not found.|(%ld)\n>%s<|nicht gefunden.|(%ld)"},
    {"Waiting for %s to terminate\nWarte auf Beenden von %s"},
    {"Too many open files.\nZu viele Dateien ge\x94" "ffnet."},
    {"[1][Printer not ready.][[Retry|[Abort]\n[1][Drucker nicht bereit.][[Nochmal|[Abbruch]"},
    {"[2][Abort operation?][[Yes|[No]\n[2][Vorgang abbrechen?][[Ja|[Nein]"},
    {"Not enough file buffers (%d).\nZu wenig Filebuffer (%d)."},
    {"[1][No help entry for topic|%s][[OK]\n[1][Hilfe zu|%s|nicht vorhanden.][[OK]"},
    {"[1][Help application not found][[Abort]\n[1][Kein Hilfesystem gefunden.][[Abbruch]"},
    {"[6][%s][OK]"},
    {"[0][Netzknotennummer unbekannt.|Eintragen als %d.][+|-|[OK]"},
    {"[1][Too many timers!][Retry|Abort]\n[1][Zu viele Uhren!][Nochmal|Abbruch]"},
    {"Contents\nInhalt"},
    {"Search...\nSuchen..."},
    {"Using help\nHilfe benutzen"},
    {"Help\nHilfe"},
    {"Info"},
    {"You should terminate this program first.\nBeenden Sie bitte erst dieses Programm."},
    {"File selector:\nDateiauswahl:"},
    {"Default   (%s)|%s|Text  (*.txt)|*.txt|All    (*.*)|*.*||\n"
     "Standard  (%s)|%s|Text  (*.txt)|*.txt|Alles  (*.*)|*.*||"},
    {"[3][GetOpenFileName returned|Error #%ld][OK]"},
    {"[4][Function not implemented.][Abort]\n[4][Funktion nicht implementiert.][Schade]"},
    {"[1][Error executing program|%s|(return code %d).][[Abort]\n"
     "[1][Fehler beim Ausf\x81hren des|Programms|%s|(Return code %d).][[Abbruch]"},
    {"[1][Can't open file|%s][[Abort]\n[1][Kann Datei|%s|nicht \x94" "ffnen][[Abbruch]"},
    {"[1][Can't create file|%s][[Abort]\n[1][Kann Datei|%s|nicht erzeugen][[Abbruch]"},
    {"[1][Error reading file|%s][[Abort]\n[1][Fehler beim Lesen von|%s][[Abbruch]"},
    {"[1][Error writing file|%s|(disk full?)][[Abort]"},
    {"[3][Can't rename|%s|to                              |%s][[Abort]\n"
     "[3][Kann|%s|nicht umbenennen in             |%s][[Abbruch]"},
};

constexpr int kMessageCount = static_cast<int>(sizeof message_module / sizeof message_module[0]);
static_assert(kMessageCount == 50, "the message module holds 50 messages");

constexpr int kMessageTooltip = 16;  // "[0][%s][[OK]": a plain text as a one-button alert

// An alert shows at most 5 lines.
constexpr int kAlertLines = 5;

char no_message[] = "";

// The console runner: the alert's lines, joined by blanks, as one line on standard
// error; nobody can answer, so the default button is the result.
int console_form_alert(int default_button, const char *alert) {
  if (!alert) return -1;
  if (!alert_is_alert_string(alert)) {
    std::fprintf(stderr, "%s\n", alert);
    return default_button > 0 ? default_button : 1;
  }
  // Skip "[icon][", then take the line group up to its closing ']'.
  const char *p = alert + 4;
  std::string line;
  int lines = 1;
  for (; *p && *p != ']'; p++) {
    if (*p == '\\' && (p[1] == '[' || p[1] == ']' || p[1] == '\\' || p[1] == '|')) {
      line += *++p;
      continue;
    }
    if (*p == '|') {
      if (++lines > kAlertLines) break;
      line += ' ';
      continue;
    }
    line += *p;
  }
  // Buttons: count them so that a default beyond the last one becomes button 1.
  const char *buttons = std::strstr(p, "][");
  int count = 0;
  if (buttons) {
    count = 1;
    for (const char *q = buttons + 2; *q && *q != ']'; q++)
      if (*q == '\\' && q[1]) q++;
      else if (*q == '|') count++;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  if (default_button < 1 || default_button > count) return 1;
  return default_button;
}

FORM_ALERT_FN form_hook = console_form_alert;

int english_language(void) { return 0; }

UI_LANGUAGE_FN language_hook = english_language;

// printf into a heap text of the needed size; null when memory is exhausted.
char *format_heap(const char *format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) n = 0;
  char *text = static_cast<char *>(mem_alloc(n + 1));
  if (!text) return nullptr;
  std::vsnprintf(text, static_cast<size_t>(n) + 1, format, args);
  return text;
}

int show_formatted(int button, const char *variant, va_list args) {
  char *text = format_heap(variant, args);
  if (!text) return -1;
  dlgwin_install(-1, -1);
  int result = form_alert(button, text);
  mem_free(text);
  return result;
}
}  // namespace

FORM_ALERT_FN alert_set_form_hook(FORM_ALERT_FN hook) {
  FORM_ALERT_FN previous = form_hook;
  form_hook = hook ? hook : console_form_alert;
  return previous;
}

UI_LANGUAGE_FN ui_set_language_hook(UI_LANGUAGE_FN hook) {
  UI_LANGUAGE_FN previous = language_hook;
  language_hook = hook ? hook : english_language;
  return previous;
}

int ui_language(void) {
  int language = language_hook();
  return language >= 0 && language < LANG_VARIANTS ? language : 0;
}

int alert_init(void) { return 1; }

int form_alert(int default_button, const char *alert) { return form_hook(default_button, alert); }

int alert_is_alert_string(const char *text) {
  if (!text || text[0] != '[' || static_cast<unsigned char>(text[1]) < '0') return 0;
  if (text[2] != ']' || text[3] != '[') return 0;
  const char *between = std::strstr(text + 4, "][");
  if (!between) return 0;
  // The closing ']' of the button group is the last character of the text.
  size_t len = std::strlen(text);
  return text + len - 1 > between + 1 && text[len - 1] == ']';
}

int alert_printf(const char *format, ...) {
  if (!format) return -1;
  int button = 1;
  if (*format >= '0' && *format <= '9') button = *format++ - '0';
  char *variant = lang_pick_dup(format, ui_language());
  if (!variant) return -1;
  va_list args;
  va_start(args, format);
  char *text = format_heap(variant, args);
  va_end(args);
  mem_free(variant);
  if (!text) return -1;
  int result;
  if (alert_is_alert_string(text)) {
    dlgwin_install(-1, -1);
    result = form_alert(button, text);
  } else {
    result = alert_printf_button(button, ui_string(kMessageTooltip), text);
  }
  mem_free(text);
  return result;
}

int alert_printf_button(int button, const char *format, ...) {
  if (!format) return -1;
  char *variant = lang_pick_dup(format, ui_language());
  if (!variant) return -1;
  va_list args;
  va_start(args, format);
  int result = show_formatted(button, variant, args);
  va_end(args);
  mem_free(variant);
  return result;
}

// The console has no dialog windows; the editor's window runner replaces form_alert's
// runner through alert_set_form_hook.
void dlgwin_install(int placement, int mode) {
  (void)placement;
  (void)mode;
}

const char *ui_string(int n) {
  if (n < 0 || n >= kMessageCount) return no_message;
  return message_module[n].text;
}

char *ui_string_lang(LANG_PARTS *parts, int n) {
  char *text = n >= 0 && n < kMessageCount ? message_module[n].text : no_message;
  lang_split(parts, text);
  return parts->part[ui_language()].text;
}
