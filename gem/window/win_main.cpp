// The program entry: start-up, the application main, shut-down.
#include "gem/window/win_main.h"

#include <cstdio>

#include "gem/draw/obj_draw.h"
#include "gem/objects/alert.h"
#include "gem/objects/modules/message_module.h"
#include "gem/objects/rsc_screen.h"
#include "gem/vdi/edit_caret.h"
#include "gem/vdi/font_table.h"
#include "gem/vdi/screen.h"
#include "gem/vdi/vdi_palette.h"
#include "gem/vdi/vdi_state.h"
#include "gem/vdi/vdi_text.h"
#include "gem/vdi/w_bitmap.h"
#include "gem/window/frame.h"
#include "gem/window/mouse_shape.h"
#include "gem/window/win_upcalls.h"
#include "platform/kernel.h"
#include "platform/window_pos.h"
#include "resource/look.h"
#include "support/exec.h"
#include "support/exit_list.h"
#include "support/lang.h"
#include "support/log.h"
#include "support/mem.h"
#include "support/path.h"

namespace {

// Brings the program up, runs the application main and takes everything down again. win_main first
// sets the globals and hooks that later steps read, then picks the language, starts the log and
// calls the start hook before window classes and screen resources are made. The application main
// runs only when prepare_screen succeeds, while the shut-down steps run either way. The small
// screen functions fit VDI and bitmap calls to the table of function pointers handed to the
// resource code.
void screen_cell(int16_t *width, int16_t *height) { vdi_char_cell(nullptr, width, height); }
void screen_release(uint8_t **data, int width, int height, int planes) {
  W_Release_Bitmap(data, width, height, planes);
}
void screen_palette(const int16_t *entries) { vdi_init_palette(entries); }

// What the compiled-in interface resources take from the screen: its character cell and its
// bitmaps.
const RSC_SCREEN window_screen = {screen_cell, W_Fix_Bitmap, screen_release, screen_palette};

// Fewer handles than this are worth a FATAL line.
const PF_UINT FILE_HANDLES = 32;

// The start-up steps that must all work before the application main runs.
bool prepare_screen(void) {
  scr_cache();
  vdi_init_palette(nullptr);
  if (!vdi_init_device_fonts(0, nullptr)) return false;
  if (!vdi_init_patterns()) return false;
  obj_images_fix();
  if (!caret_init_bitmaps()) return false;
  PF_UINT granted = pf_set_handle_count(FILE_HANDLES);
  // Too few handles do not stop the start-up; the number granted is only logged.
  if (granted < FILE_HANDLES) {
    LANG_PARTS parts;
    char *text = ui_string_lang(&parts, MSG_FILE_BUFFERS);
    log_printf(LOG_FATAL, text, (int)granted);
    lang_unsplit(&parts);
  }
  return true;
}

}  // namespace

int win_interface_language(void) { return (int)look_interface.language; }

int win_main(int argc, char **argv, const WIN_PROGRAM *program) {
  win_instance = pf_get_module_handle(nullptr);
  win_classes_kept = 0;
  win_gui = 1;
  rsc_set_screen(&window_screen);
  ui_set_language_hook(win_interface_language);
  // Unbuffered, so output appears at once and is not left in a buffer if the program ends
  // abruptly.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  PF_STARTUPINFO startup = {68, 0, 0};
  pf_get_startup_info(&startup);
  // Only an explicit request to start maximised is taken over; any other start mode becomes the
  // default one.
  win_show_mode = (startup.dwFlags & PF_STARTF_USESHOWWINDOW) && startup.wShowWindow == PF_SW_SHOWMAXIMIZED
                      ? PF_SW_SHOWMAXIMIZED
                      : PF_SW_SHOWDEFAULT;
  if (!dir_set_current(nullptr)) beep();
  int language = lang_index_in_list(lang_user_default(), look_interface.languages);
  // A negative index means the user's language was not found in the list, and entry 0 is used
  // instead.
  look_interface.language = language < 0 ? 0 : language;
  log_start();
  if (program && program->start_hook) program->start_hook(argc > 0 ? argv[0] : "");
  // The flag was cleared at the top, so a start hook that sets it keeps the classes from being
  // registered here.
  if (!win_classes_kept) frame_register_classes(1, win_instance);
  if (prepare_screen()) {
    mouse_shape(-2);
    if (program && program->app_main) program->app_main(argc, argv);
  }
  exit_list_run();
  obj_images_release();
  exec_at_exit_run();
  dir_set_current(nullptr);
  log_end();
  return 0;
}
