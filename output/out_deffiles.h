// Definition files written by the output driver (RSD, DEF, DFN, HRD and RSM): each assembled
// whole by its writer into a file that replaces the old one only when it was written
// completely. The driver reaches them through output/driver_parts.h.
#pragma once
#include "output/driver_parts.h"
