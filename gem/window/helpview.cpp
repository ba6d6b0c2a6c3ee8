// Help viewer: the manual's folder for the interface language, the topic tables that map
// keywords to its pages, and the report of a topic without help.
//
// The manual was once a compiled help file; here it is a folder of HTML pages named as that
// file was ("varnen.chm"), opened page by page in the desktop's browser. The older help
// format (".hlp") has no reader on this system, so its candidates are not looked for.
#include "gem/window/helpview.h"

#include <cstring>

#include "gem/objects/alert.h"
#include "gem/objects/modules/message_module.h"
#include "platform/shell.h"
#include "support/alert_form.h"
#include "support/dir.h"
#include "support/exit_list.h"
#include "support/lang.h"
#include "support/mem.h"
#include "support/path.h"

namespace {

const char *base_name;

// One page of the manual and the keywords that lead to it, English and German; several
// keywords of a language are separated by " / ". Keywords are in the Atari character set.
struct HelpPage {
  const char *page;
  const char *english;
  const char *german;
};

const HelpPage help_pages[] = {
    {"abandon", "Abandon", "Verwerfen"},
    {"alert", "Edit Alert Box", "Alarm-Box \x84ndern"},
    {"autosize", "Autosize",
     "Automatische Gr\x94\x9E"
     "e"},
    {"bgh", "BubbleGEM Editor", "BubbleGEM Editor"},
    {"bground", "Background", "Hintergrund"},
    {"cancel", "Cancel", "Abbruch"},
    {"cascade", "Cascade",
     "\x9A"
     "berlappend"},
    {"close", "Close", "Schliessen"},
    {"closew", "Close window", "Fenster schliessen"},
    {"comment", "Comments", "Kommentare"},
    {"copyrght", "Copyright", "Rechtliches"},
    {"crcstr", "CRC-String", "CRC-String"},
    {"cycle", "Cycle windows", "Fenster wechseln"},
    {"desktop", "Desktop", "Desktop"},
    {"dialog", "Dialog-Editor", "Dialogeditor"},
    {"dialogs", "Object Dialogs", "Dialoge f\x81r Objekte"},
    {"disks", "Disks", "Laufwerke"},
    {"editi", "Edit immediately", "Sofort bearbeiten"},
    {"execprog", "Execute Program", "Programm starten"},
    {"extendd", "Default Extended types", "Standard Erweiterte Typen"},
    {"extended", "Extended Types", "Erweiterte Typen"},
    {"extens", "Extensions", "Dateinamen"},
    {"file", "File", "Datei"},
    {"filetyp", "File Types", "Dateitypen"},
    {"find", "Find / Find Objects", "Suchen / Objekte Suchen / Suchfunktion"},
    {"findnext", "Find next", "Weitersuchen"},
    {"frimg", "Edit Free Image", "Freies Bild \x84ndern"},
    {"frstr", "Edit Free String", "Freie Texte \x84ndern"},
    {"g_box", "Edit Box Object", "Box Objekt \x84ndern"},
    {"g_cicon", "Edit Color Icon Object", "Color Icon \x84ndern"},
    {"g_icon", "Edit Icon Object", "Icon \x84ndern"},
    {"g_image", "Edit Image Object", "Bild \x84ndern"},
    {"g_string", "Edit String Object", "String Objekt \x84ndern"},
    {"g_text", "Edit Text Object", "Text Objekt \x84ndern"},
    {"g_user", "Edit User Object", "Benutzer-Objekt \x84ndern"},
    {"general", "General", "Allgemeines"},
    {"iconed", "Icon-Editor", "Iconeditor"},
    {"iconnew", "New icon", "Neue Aufl\x94sung"},
    {"iconsave", "Load_2FSave Icon", "Icon laden_2Fspeichern"},
    {"imgload", "Load Picture", "Bild laden"},
    {"index", "Index", "Index"},
    {"info",
     "File Information / Folder Information / Disc Information / Resource Information / "
     "Resource tree Information / Picture Information / Show info",
     "Datei-Information / Ordner Information / Disk Information / Resource Information / "
     "Resource Baum Information / Bild Information / Information"},
    {"intro", "Introduction / Author", "Einleitung / Autor"},
    {"loadconf", "Load config", "INF-Datei laden"},
    {"loadprog", "Load Program", "Programm laden"},
    {"menu", "The Menu", "Das Men\x81"},
    {"menued", "Menu-Editor",
     "Men\x81"
     "editor"},
    {"merge", "Merge", "Hinzuf\x81gen"},
    {"miscext", "Other extensions", "Sonstige Erweiterungen"},
    {"nameruld", "Default Namerules", "Standard Namensregeln"},
    {"namerule", "Namerules", "Namensregeln"},
    {"nametype", "Name and Type", "Name und Typ"},
    {"new", "New File", "Neu / Neue Datei"},
    {"newdesk", "New Desktop", "Desktop neu"},
    {"obextend", "Extended Object Types", "Erweiterte Objekttypen"},
    {"objectd", "Object data", "Objektdaten"},
    {"objects", "Objects", "Objekte"},
    {"open", "Open",
     "\x99"
     "ffnen"},
    {"options", "Options", "Optionen"},
    {"varn", "UDOTOC", "UDOTOC"},
    {"othere", "Other entries", "Weitere Eintr\x84ge"},
    {"output", "Output files", "Ausgabedateien"},
    {"outputd", "Default Output files", "Standard Ausgabedateien"},
    {"overview", "Overview of Functions",
     "Funktions\x81"
     "bersicht"},
    {"prefs", "Preferences", "Einstellungen"},
    {"protect", "Protection", "Bearbeitungs-Modus"},
    {"quit", "Quit", "Ende"},
    {"rcompare", "Resource compare", "Resource-Vergleich"},
    {"rtrees", "Resource Trees", "Resource B\x84ume"},
    {"save", "Save", "Sichern"},
    {"saveas", "Save As", "Sichern als"},
    {"saveconf", "Save config", "Arbeit sichern"},
    {"settings", "Settings", "Sonstiges"},
    {"showm", "Show Menu", "Men\x81 anzeigen"},
    {"showp", "Show Parts", "Werkzeuge anzeigen"},
    {"size", "Change Size & Position",
     "Gr\x94\x9E"
     "e und Position \x84ndern"},
    {"snapx", "Snap X", "X-Raster"},
    {"snapy", "Snap Y", "Y-Raster"},
    {"tileh", "Tile horizontal", "Untereinander"},
    {"tilev", "Tile vertical", "Nebeneinander"},
    {"trashcan", "Trashcan", "Papierkorb"},
    {"trees", "Trees", "B\x84ume"},
    {"window", "Window", "Fenster"},
};

// The pages of the fixed topics: the index, and the table of contents (the page that the
// tables give to the table-of-contents keyword), which also stands for help on the help.
const char index_page[] = "index";
const char contents_page[] = "varn";

// Whether keyword is one of the " / "-separated keywords of a list (exact, case-sensitive).
int keyword_in_list(const char *keyword, const char *list) {
  size_t length = std::strlen(keyword);
  for (const char *p = list;;) {
    const char *end = std::strstr(p, " / ");
    size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
    if (n == length && std::strncmp(p, keyword, n) == 0) return 1;
    if (!end) return 0;
    p = end + 3;
  }
}

void forget_base(void) { base_name = nullptr; }

// The manual's folder for the interface language into path (PATH_MAX_LEN); 0 when it is
// missing or its path would not fit.
int find_manual(char *path) {
  char name[PATH_MAX_LEN];
  size_t length = std::strlen(base_name);
  const char *code = lang_code_of(ui_language());
  if (length + std::strlen(code) + 5 > sizeof name) return 0;
  std::memcpy(name, base_name, length);
  std::strcpy(name + length, code);
  std::strcat(name, ".chm");
  int cut = 0;
  path_in_program_dir(path, name, &cut);
  if (cut) return 0;
  DOS_XATTR attr;
  return dos_stat(path, &attr) == 0 && attr.is_folder;
}

// Opens a page of the manual in the desktop's browser; 0 when the page cannot be shown.
int open_page(const char *manual, const char *page) {
  char file[PATH_MAX_LEN];
  int cut = 0;
  path_copy(file, manual, &cut);
  path_append(file, page, &cut);
  if (cut || std::strlen(file) + 5 >= sizeof file) return 0;
  std::strcat(file, ".html");
  char os[PATH_MAX_LEN];
  if (path_to_os(os, file) != 0) return 0;
  return pf_shell_open_help(os, nullptr);
}
}  // namespace

int helpview_set_base(const char *name) {
  exit_list_add(forget_base);
  if (name) base_name = name;
  return 1;
}

int helpview_available(void) { return base_name != nullptr; }

const char *helpview_topic_page(const char *keyword, int language) {
  if (!keyword) return nullptr;
  if (language >= 2 && language <= 5) return nullptr;
  for (const HelpPage &row : help_pages)
    if (keyword_in_list(keyword, language == 1 ? row.german : row.english)) return row.page;
  return nullptr;
}

int helpview_show(const char *topic) {
  if (topic && *topic == '$') topic++;
  char manual[PATH_MAX_LEN];
  if (!base_name || !find_manual(manual)) {
    helpview_not_found(topic);
    return 1;
  }
  const char *page;
  if (!topic || std::strcmp(topic, "Index") == 0)
    page = index_page;
  else if (std::strcmp(topic, "Contents") == 0 || std::strcmp(topic, "Help") == 0)
    page = contents_page;
  else
    page = helpview_topic_page(topic, ui_language());
  // A page the table names but the manual lacks is reported like a topic without a page,
  // so that the user learns that no help came.
  if (!page || !open_page(manual, page)) helpview_not_found(topic);
  return 1;
}

void helpview_contents(void) {
  if (base_name) helpview_show("Contents");
}

void helpview_index(void) {
  if (base_name) helpview_show("Index");
}

void helpview_help(void) {
  if (base_name) helpview_show("Help");
}

int helpview_filter(const PF_MSG *message) {
  (void)message;
  return 0;
}

void helpview_not_found(const char *topic) {
  LANG_PARTS parts;
  char *format = ui_string_lang(&parts, MSG_NO_HELP_ENTRY);
  size_t room = alert_arg_room(format, 1);
  lang_unsplit(&parts);
  // The topic is an argument of the alert, never part of its format, and its bars and
  // brackets are escaped, so that no topic text can change the alert's lines or buttons.
  char *argument = alert_escape_arg(topic, room);
  if (!argument) return;
  alert_printf_button(1, ui_string(MSG_NO_HELP_ENTRY), argument);
  mem_free(argument);
}
