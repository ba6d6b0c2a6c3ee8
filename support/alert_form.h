// The form of a GEM alert string, "[icon][lines][buttons]": the one test that both the resource
// library (to tell alerts from free strings) and the alert code use.
#pragma once

// 1 when text has the form "[digit][...][...]": it begins with '[', a character from '0'
// upward, ']' and '[', has a later ']' directly followed by '[', and a ']' after that which
// ends the text; a null text gives 0. Changes nothing.
int alert_is_alert_string(const char *text);
