// Dialog fields: texts and numbers into running dialogs and back, and stacked choices.
#include "gem/dialog/dlg_fields.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "gem/objects/obj_text.h"
#include "support/str.h"

namespace {

// A formatted number holds at most this many characters.
constexpr size_t NUMBER_BUFFER = 20;

const char *skip_blanks(const char *p) {
  while (*p == ' ' || *p == '\t') p++;
  return p;
}

// The digits from p as a magnitude, stopping at limit + 1 so that it cannot overflow.
uint64_t read_digits(const char *p, uint64_t limit) {
  uint64_t value = 0;
  for (; *p >= '0' && *p <= '9'; p++) {
    value = value * 10 + (uint64_t)(*p - '0');
    // The check after every digit keeps value at or below limit before the next multiplication;
    // with limits of at most 2^32 the product stays far inside 64 bits.
    if (value > limit) return limit + 1;
  }
  return value;
}

}  // namespace

void dlg_set_text(DLG_STATE *state, int object, const char *text) {
  if (object == state->edit_object) return;
  OBJECT *tree = state->tree;
  // A copy, not the pointer: obj_set_text is about to change the object's text, and the old text
  // is needed for the comparison.
  std::string before = obj_text_ptr(tree, object);
  obj_set_text(tree, object, text);
  if ((tree[object].ob_flags & OF_EDITABLE) && before != obj_text_ptr(tree, object)) obj_dlg_redraw(state, object, 8);
}

void dlg_set_int(DLG_STATE *state, int object, int32_t value, int width) {
  char buffer[NUMBER_BUFFER];
  dlg_set_text(state, object, str_from_int(buffer, sizeof buffer, value, (int16_t)width));
}

void dlg_set_uint(DLG_STATE *state, int object, uint32_t value, int width) {
  char buffer[NUMBER_BUFFER];
  dlg_set_text(state, object, str_from_uint(buffer, sizeof buffer, value, (int16_t)width));
}

int32_t dlg_get_int(DLG_STATE *state, int object) {
  const char *p = skip_blanks(obj_text_ptr(state->tree, object));
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') p++;
  // The negative range reaches one further, as -2147483648 has the magnitude INT32_MAX + 1. The
  // text -3000000000 is read as 2147483649, cut to 2147483648 and gives INT32_MIN; the negation
  // runs in 64 bits because that magnitude does not fit an int32_t.
  uint64_t limit = negative ? (uint64_t)INT32_MAX + 1 : (uint64_t)INT32_MAX;
  uint64_t magnitude = read_digits(p, limit);
  if (magnitude > limit) magnitude = limit;
  return negative ? (int32_t)(-(int64_t)magnitude) : (int32_t)magnitude;
}

uint32_t dlg_get_uint(DLG_STATE *state, int object) {
  const char *p = skip_blanks(obj_text_ptr(state->tree, object));
  uint64_t magnitude = read_digits(p, UINT32_MAX);
  return magnitude > UINT32_MAX ? UINT32_MAX : (uint32_t)magnitude;
}

void dlg_stack_children(OBJECT *tree, int object, int width) {
  OBJECT &parent = tree[object];
  int first = parent.ob_head;
  if (first < 0) {
    parent.ob_width = parent.ob_height = 0;
    return;
  }
  // One visible child at another x means that the children form no column, and nothing is changed.
  // The walk ends when the last child's ob_next leads back to the parent.
  for (int c = first; c >= 0 && c != object; c = tree[c].ob_next)
    if (!(tree[c].ob_flags & OF_HIDETREE) && tree[c].ob_x != tree[first].ob_x) return;
  int height = 0;
  // A hidden child takes the width but no place: heights 16, 16 (hidden) and 16 give y 0 and 16
  // and a total of 32.
  for (int c = first; c >= 0 && c != object; c = tree[c].ob_next) {
    if (!(tree[c].ob_flags & OF_HIDETREE)) {
      tree[c].ob_y = (int16_t)height;
      height += tree[c].ob_height;
    }
    tree[c].ob_width = (int16_t)width;
  }
  parent.ob_width = (int16_t)width;
  parent.ob_height = (int16_t)height;
}
