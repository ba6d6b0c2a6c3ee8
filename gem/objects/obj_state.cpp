// Setting and reading the state and flag bits of objects.
#include "gem/objects/obj_state.h"

namespace {

void set_bits(uint16_t *word, uint16_t bits, bool on) {
  *word = on ? static_cast<uint16_t>(*word | bits) : static_cast<uint16_t>(*word & ~bits);
}

}  // namespace

void obj_set_state_bits(OBJECT *tree, int object, uint16_t bits, bool on) {
  set_bits(&tree[object].ob_state, bits, on);
}
void obj_set_flag_bits(OBJECT *tree, int object, uint16_t bits, bool on) { set_bits(&tree[object].ob_flags, bits, on); }
bool obj_selected(const OBJECT *tree, int object) { return (tree[object].ob_state & OS_SELECTED) != 0; }
