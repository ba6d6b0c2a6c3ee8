// Built-in messages of the program shown as alerts in the interface language.
#pragma once

// Shows built-in message n (an alert string) with the default button; the button chosen.
int ui_alert(int default_button, int message);
// Shows built-in message n that is a plain text (not an alert string) inside an alert.
int ui_alert_text(int message);
