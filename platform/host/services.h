// The desktop's services for the layer, in Qt: file, folder and font dialogs, message boxes,
// help pages in the desktop's browser, the beep, and the bridge between the layer's clipboard
// and the desktop's. Needs a QApplication.
#pragma once

#include "platform/provider.h"

// Installs the Qt providers and the clipboard bridge.
void pf_host_install_services(void);
// The Qt providers on their own (tests combine them with scripted ones).
extern const PF_PROVIDER PF_HOST_PROVIDER;

// Called again and again while a Qt dialog or menu runs its own modal loop, so that the
// layer's paint, timer and posted messages keep flowing; null stops it.
void pf_host_set_modal_pump(void (*pump)(void));
// Brackets a Qt modal loop: the pump runs in between. Nested brackets count.
void pf_host_modal_begin(void);
void pf_host_modal_end(void);
// The number of times the pump ran (tests check that a modal dialog kept it going).
unsigned long pf_host_modal_pump_runs(void);
