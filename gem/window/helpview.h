// Help viewer: finds the manual for the interface language and shows it by topic. The manual
// is a folder of HTML pages beside the program, named base name + language code + ".chm"
// ("varnde.chm" for the German interface); a topic opens its page, found in the topic table
// of the language, in the desktop's browser. A topic that has no page, or a manual that is
// missing, is reported with the alert "No help entry for topic".
#pragma once

struct PF_MSG;

// Sets the base name of the manual (the pointer is kept, not copied; null keeps the one set)
// and registers, once, the exit handler that forgets it. Returns 1.
int helpview_set_base(const char *name);
// Whether a base name is set (without one the program has no help).
int helpview_available(void);
// Shows help for a topic: null (the index), "Contents", "Index", "Help" (help on the help) or
// a keyword of the topic tables (Atari character set; a leading '$' is skipped). Returns 1,
// 0 only when memory runs out.
int helpview_show(const char *topic);
// helpview_show with "Contents", "Index" and "Help" while a base name is set (the frame's
// help commands).
void helpview_contents(void);
void helpview_index(void);
void helpview_help(void);
// Lets the help window see a message of the event loops first; non-zero when it took it.
// The pages open in the desktop's browser, a program of its own, so this is always 0.
int helpview_filter(const PF_MSG *message);
// Shows built-in message 29 "[1][No help entry for topic|%s][[OK]" with the topic.
void helpview_not_found(const char *topic);

// The HTML page (without ".html") of a keyword in the topic table of a language (0 English,
// 1 German; 2 to 5 have no table; any other the English one); null when it has none.
const char *helpview_topic_page(const char *keyword, int language);
