// The registered slider records.
#include "gem/objects/sl_registry.h"

#include "gem/objects/ptr_set.h"

namespace {

// Holds the addresses of slider records in use, so a spec's value can be checked before it is
// treated as a record.
PtrSet<SL_SLIDER> &registered() {
  static PtrSet<SL_SLIDER> sliders;
  return sliders;
}

}  // namespace

void sl_slider_register(SL_SLIDER *slider) { registered().add(slider); }
void sl_slider_forget(SL_SLIDER *slider) { registered().remove(slider); }

SL_SLIDER *sl_slider_of(OBSPEC spec) {
  const SL_SLIDER *candidate = reinterpret_cast<const SL_SLIDER *>(spec.index);
  // Nothing is read through the pointer here.
  if (!candidate || !registered().contains(candidate)) return nullptr;
  return const_cast<SL_SLIDER *>(candidate);
}
