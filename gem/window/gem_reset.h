// The GEM layers back at their start, for a program that starts them and for tests that start
// them afresh: gem_reset() for the window system and what lies below it, gem_install() (in the
// top GEM library) for every layer.
#pragma once

// No window records, an empty window layer, the program settings at their defaults, no hook of
// created windows, the update count at 0 and every upcall slot at its inert default.
void gem_reset(void);
