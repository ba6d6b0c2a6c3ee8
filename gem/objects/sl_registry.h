// The slider records in use: a slider object's ob_spec points to its SL_SLIDER only once the
// slider code installed it; the same type in a document's tree holds a plain box value. The
// painter reads a record only when it is registered here.
#pragma once

#include "gem/objects/sl_slider.h"

void sl_slider_register(SL_SLIDER *slider);
void sl_slider_forget(SL_SLIDER *slider);
// The registered record a spec points to, or null.
SL_SLIDER *sl_slider_of(OBSPEC spec);
