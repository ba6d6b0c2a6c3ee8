// The program entry of the editor: the GEM environment made ready in a fixed order (language,
// logging, the start hook, window classes, the screen, palette, fonts, patterns, object
// images, caret bitmaps), the application main run, and everything taken down again.
#pragma once

// What the editor application hands to the entry: its start hook (the generator slots and
// the language list) and its application main.
struct WIN_PROGRAM {
  void (*start_hook)(const char *program);
  int (*app_main)(int argc, char **argv);
};

// Runs the program; 0 in every case.
int win_main(int argc, char **argv, const WIN_PROGRAM *program);
// The interface language, as the object library asks for it.
int win_interface_language(void);
