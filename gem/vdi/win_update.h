// The wind_update count of GEM: begun and ended around drawing that must not be interrupted by
// the screen changing under it. It is kept only, read by its callers; it sits with the VDI so that
// the object painter below the window system can take it.
#pragma once

void win_update_begin(void);
void win_update_end(void);
// Sets the count to 0 and returns what it was.
int win_update_reset(void);
void win_update_set(int count);
int win_update_count(void);
