// The editor's shared messages: the alert of a function that comes with a later version, and
// the alert of a path that does not fit a path buffer.
#pragma once

// The built-in message of a function that comes with a later version.
void editor_not_implemented(void);
// The alert shown when a path does not fit a path buffer; it names the path (shortened).
void gui_path_too_long(const char *path);
