// What the window system calls of object drawing: the object library hands it in at start-up
// (the window system is built below it and cannot call it by name).
#pragma once

// Fills the object library's entries of the window system's services.
void obj_services_install(void);
