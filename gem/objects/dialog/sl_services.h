// What the window system's own dialog (the tool bar's customise dialog) takes from the dialog
// library: the dialog manager's creation, run and object redraw, and the scroll areas. The
// window system is built below the dialog library, so these are handed in at start.
#pragma once

// Fills those entries of the window system's services.
void sl_services_install(void);
