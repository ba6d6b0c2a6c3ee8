// The form of a GEM alert string, "[icon][lines][buttons]": the one test that both the resource
// library (to tell alerts from free strings) and the alert code use, and the escapes of the
// texts that callers put into alerts.
#pragma once

#include <cstddef>

// 1 when text has the form "[digit][...][...]": it begins with '[', a character from '0'
// upward, ']' and '[', has a later ']' directly followed by '[', and a ']' after that which
// ends the text; a null text gives 0. Changes nothing.
int alert_is_alert_string(const char *text);

// The most characters an alert text may have; the alert code cuts a formatted alert there.
enum { ALERT_TEXT_MAX = 337 };

// A text put into an alert (a topic, a file name, a user's text) as a heap copy with '\'
// before every '\', '|', '[' and ']', so that the alert grammar reads it as plain text. The
// copy is shortened to at most room characters, never between an escape and its character,
// so that an alert built with it stays inside ALERT_TEXT_MAX and keeps its closing brackets.
// A null text gives an empty copy; null when memory is exhausted.
char *alert_escape_arg(const char *text, size_t room);
// The same for a name of the system (a file name or a path, UTF-8): first turned into the
// Atari set the alert is drawn in (str_from_utf8), then escaped and shortened.
char *alert_escape_name(const char *name, size_t room);
// The characters left for the arguments of an alert format with count "%s" conversions.
size_t alert_arg_room(const char *format, int count);
// The characters each of an alert's texts may take: the room its format leaves for what its
// conversions write, less number_chars for the numbers among them, shared equally between
// texts "%s" arguments, so that together they never pass ALERT_TEXT_MAX.
size_t alert_arg_share(const char *format, int texts, size_t number_chars);
