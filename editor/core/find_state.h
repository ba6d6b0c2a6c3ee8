// Find's state that the editors read: whether a search can be continued. Find sets it; the
// property dialogs clear it when they end, so their Next walks the tree again.
#pragma once

extern int find_active;
