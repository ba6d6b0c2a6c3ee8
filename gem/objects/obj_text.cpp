// Texts of objects by type.
#include "gem/objects/obj_text.h"

#include <cstring>

#include "gem/objects/obj_spec.h"

namespace {

// The text of the types without one: handed out writable, since callers take char pointers,
// but nothing is ever written into it (obj_set_text refuses those types).
char empty_text[1] = "";

enum TextKind { KIND_NONE, KIND_TED, KIND_STRING, KIND_ICON };

// Only the low byte decides: the high byte carries the extended type, so a popup of type 0x111E is
// looked up as 0x1E, G_FBOXTEXT, and counts as KIND_TED.
TextKind text_kind(int type) {
  switch (type & 0xFF) {
    case G_TEXT:
    case G_BOXTEXT:
    case G_FTEXT:
    case G_FBOXTEXT: return KIND_TED;
    case G_BUTTON:
    case G_STRING:
    case G_TITLE:
    case G_SHORTCUT: return KIND_STRING;
    case G_ICON:
    case G_CICON: return KIND_ICON;
    default: return KIND_NONE;
  }
}

bool is_formatted(int type) { return (type & 0xFF) == G_FTEXT || (type & 0xFF) == G_FBOXTEXT; }

// Where the text pointer of an object lives, or null when it has none.
char **text_slot(OBJECT *tree, int object) {
  OBSPEC *spec = obj_spec_slot(&tree[object]);
  if (!spec) return nullptr;
  switch (text_kind(tree[object].ob_type)) {
    case KIND_TED: return spec->tedinfo ? &spec->tedinfo->te_ptext : nullptr;
    case KIND_STRING: return &spec->free_string;
    case KIND_ICON: return spec->iconblk ? &spec->iconblk->ib_ptext : nullptr;
    case KIND_NONE: break;
  }
  return nullptr;
}

}  // namespace

char *obj_text_ptr(OBJECT *tree, int object) {
  char **slot = text_slot(tree, object);
  return slot && *slot ? *slot : empty_text;
}

char *obj_label_ptr(OBJECT *tree, int object) {
  // Tested first because obj_text_ptr would answer these types with the shared empty text instead
  // of null.
  if (text_kind(tree[object].ob_type) == KIND_NONE) return nullptr;
  if (is_formatted(tree[object].ob_type)) {
    OBSPEC spec = obj_spec(&tree[object]);
    return spec.tedinfo ? spec.tedinfo->te_ptmplt : nullptr;
  }
  return obj_text_ptr(tree, object);
}

char *obj_valid_ptr(OBJECT *tree, int object) {
  if (text_kind(tree[object].ob_type) != KIND_TED) return nullptr;
  OBSPEC spec = obj_spec(&tree[object]);
  return spec.tedinfo ? spec.tedinfo->te_pvalid : nullptr;
}

int16_t obj_text_capacity(OBJECT *tree, int object) {
  OBSPEC spec = obj_spec(&tree[object]);
  switch (text_kind(tree[object].ob_type)) {
    case KIND_TED: return spec.tedinfo ? spec.tedinfo->te_txtlen : 0;
    // Six pixels count as one character, plus the terminator: an ib_wtext of 72 gives 13.
    case KIND_ICON: return spec.iconblk ? static_cast<int16_t>(spec.iconblk->ib_wtext / 6 + 1) : 0;
    default: return 0;
  }
}

void obj_set_text(OBJECT *tree, int object, const char *text) {
  char **slot = text_slot(tree, object);
  if (!slot || !*slot) return;
  if (!text) text = "";
  if (text_kind(tree[object].ob_type) == KIND_STRING) {
    // No limit applies here, since this kind has a capacity of 0: the caller must know that the
    // object's buffer holds text and its terminator.
    std::strcpy(*slot, text);
    return;
  }
  int capacity = obj_text_capacity(tree, object);
  // With a capacity of 0, capacity - 1 would be negative and turn into a huge size_t in the limit
  // that follows.
  if (capacity < 1) return;
  size_t n = std::strlen(text);
  if (n > static_cast<size_t>(capacity - 1)) n = static_cast<size_t>(capacity - 1);
  // memmove, since text may point into the very buffer being written, for instance when it came
  // from obj_text_ptr. With te_txtlen 9 and 12 characters, n is 8 and the terminator lands on
  // index 8, the last byte.
  std::memmove(*slot, text, n);
  (*slot)[n] = '\0';
}

void obj_get_text(OBJECT *tree, int object, char *buffer) {
  int capacity = obj_text_capacity(tree, object);
  buffer[0] = '\0';
  if (capacity < 1) return;
  const char *text = obj_text_ptr(tree, object);
  size_t n = std::strlen(text);
  if (n > static_cast<size_t>(capacity - 1)) n = static_cast<size_t>(capacity - 1);
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  // '@' marks an empty field, unless the field's own validation lets it be typed.
  const char *valid = obj_valid_ptr(tree, object);
  if (valid && (std::strchr(valid, '@') || std::strchr(valid, '*'))) return;
  // The copy is cut, not the object's own text: "@123" becomes empty and "ab@c" becomes "ab".
  // Icons have no validation string, so the marker counts for them too.
  char *at = std::strchr(buffer, '@');
  if (at) *at = '\0';
}

void obj_set_text_ptr(OBJECT *tree, int object, char *text) {
  OBSPEC *spec = obj_spec_slot(&tree[object]);
  if (!spec) return;
  switch (text_kind(tree[object].ob_type)) {
    case KIND_TED:
      // te_txtlen stays as it was, so a later obj_set_text may write up to that many bytes into
      // the new buffer.
      if (spec->tedinfo) spec->tedinfo->te_ptext = text;
      break;
    case KIND_STRING: spec->free_string = text; break;
    // Icons end here too, though text_slot can find their ib_ptext.
    default: break;
  }
}
