// Extended object kinds and their choices.
#include "gem/objects/obj_ext.h"

#include <cstring>

#include "gem/objects/obj_spec.h"
#include "gem/objects/obj_text.h"
#include "gem/objects/popup_link.h"
#include "resource/look.h"

namespace {

EXT5_VALUE_HOOK ext5_value_hook = nullptr;
EXT5_SELECT_HOOK ext5_select_hook = nullptr;
EXT5_CLICK_HOOK ext5_click_hook = nullptr;

// A sibling ring of a well-formed tree ends at its parent; this bounds a walk through a
// damaged one.
const int MAX_CHOICES = 0x7FFF;

int kind_by_type(uint16_t type, intptr_t look) {
  bool own = look == LOOK_OWN;
  bool own_or_windows = own || look == LOOK_WINDOWS;
  switch (type) {
    case 0x1115:
    case 0x1116:
    case 0x111D:
    case 0x111E: return own_or_windows ? EXT_POPUP : EXT_PLAIN;
    case 0x6316: return own_or_windows ? EXT_POPUP_ROOT : EXT_PLAIN;
    case 0x631A: return own_or_windows ? EXT_LIST_ROOT : EXT_PLAIN;
    case 0x1E1D:
    case 0x1E1E: return own ? EXT_LIST : EXT_PLAIN;
    case 0x1D1D:
    case 0x1D1E: return own ? EXT_HOOK_LIST : EXT_PLAIN;
    case 0x1C1D:
    case 0x1C1E: return own ? EXT_MULTI_LIST : EXT_PLAIN;
    default: return EXT_PLAIN;
  }
}

TEDINFO *ted_of(OBJECT *object) {
  int type = object->ob_type & 0xFF;
  if (type != G_TEXT && type != G_BOXTEXT && type != G_FTEXT && type != G_FBOXTEXT) return nullptr;
  return obj_spec(object).tedinfo;
}

// The choices of an object: the array, their parent in it (after the only-child rule) and the
// first choice, or -1.
struct Choices {
  OBJECT *tree = nullptr;
  int parent = -1;
  int first = -1;
};

Choices choices_of(OBJECT *tree, int object, int kind) {
  Choices c;
  int parent = object;
  c.tree = obj_ext_tree(tree, &parent);
  if (!c.tree) return c;
  c.parent = parent;
  if (kind == EXT_RADIO_CYCLE || kind == EXT_LIST || kind == EXT_MULTI_LIST) {
    // One child that has children of its own holds the choices.
    int only = c.tree[parent].ob_head;
    if (only >= 0 && only == c.tree[parent].ob_tail && c.tree[only].ob_head >= 0) c.parent = only;
  }
  c.first = c.tree[c.parent].ob_head;
  return c;
}

// The next choice after choice i, or -1 after the last.
int next_choice(const Choices &c, int i) {
  int next = c.tree[i].ob_next;
  return next == c.parent ? -1 : next;
}

// Choice n, or -1 when there are fewer.
int choice_at(const Choices &c, int n) {
  int i = c.first;
  for (int k = 0; i >= 0 && k < n && k < MAX_CHOICES; ++k) i = next_choice(c, i);
  return n < 0 ? -1 : i;
}

// The first SELECTED choice and its ordinal, or -1.
int first_selected(const Choices &c, int *ordinal) {
  int k = 0;
  for (int i = c.first; i >= 0 && k < MAX_CHOICES; i = next_choice(c, i), ++k) {
    if (c.tree[i].ob_state & OS_SELECTED) {
      *ordinal = k;
      return i;
    }
  }
  return -1;
}

// Choice n SELECTED, every other cleared (all cleared for an n beyond the last); the chosen
// object or -1.
int select_only(const Choices &c, int n, bool on) {
  int chosen = -1;
  int k = 0;
  for (int i = c.first; i >= 0 && k < MAX_CHOICES; i = next_choice(c, i), ++k) {
    if (k == n && on) {
      c.tree[i].ob_state |= OS_SELECTED;
      chosen = i;
    } else {
      c.tree[i].ob_state &= static_cast<uint16_t>(~OS_SELECTED);
    }
  }
  return chosen;
}

// A popup shows the shortcut letter of its chosen string entry as its own first character.
void take_shortcut_letter(OBJECT *tree, int object, OBJECT *choices, int chosen) {
  if (chosen < 0 || (choices[chosen].ob_type & 0xFF) != G_STRING) return;
  const char *entry = obj_spec(&choices[chosen]).free_string;
  const char *mark = entry ? std::strchr(entry, '[') : nullptr;
  // A '[' at the end marks nothing: its terminator is no letter to show.
  if (!mark || !mark[1]) return;
  char *own = obj_text_ptr(tree, object);
  if (own[0]) {
    own[0] = mark[1];
    return;
  }
  // An empty text may be the one shared by every object without a buffer of its own:
  // obj_set_text writes only into a buffer the object has, and only what it holds.
  const char letter[2] = {mark[1], '\0'};
  if (obj_text_capacity(tree, object) >= 2) obj_set_text(tree, object, letter);
}

}  // namespace

int obj_ext_kind_rt(const OBJECT *object) {
  intptr_t look = look_current.look_id;
  if (look == LOOK_OWN && (object->ob_flags & OF_POPUP)) return EXT_RADIO_CYCLE;
  return kind_by_type(object->ob_type, look);
}

OBJECT *obj_ext_tree(OBJECT *tree, int *index) {
  OBJECT *object = &tree[*index];
  TEDINFO *ted = nullptr;
  switch (obj_ext_kind_rt(object)) {
    case EXT_RADIO_CYCLE:
    case EXT_HOOK_LIST: return tree;
    case EXT_LIST:
    case EXT_MULTI_LIST:
      if (object->ob_head >= 0) return tree;
      ted = ted_of(object);
      if (!ted || (ted->te_ptext && ted->te_ptext[0])) return nullptr;
      break;
    case EXT_POPUP: ted = ted_of(object); break;
    default: return nullptr;
  }
  OBJECT *linked = ted ? popup_link_tree(ted->te_pvalid) : nullptr;
  if (linked) *index = 0;
  return linked;
}

int obj_ext_value(OBJECT *tree, int object, int *ordinal) {
  int dummy;
  if (!ordinal) ordinal = &dummy;
  *ordinal = 0;
  int kind = obj_ext_kind_rt(&tree[object]);
  switch (kind) {
    case EXT_RADIO_CYCLE:
    case EXT_POPUP:
    case EXT_LIST: {
      Choices c = choices_of(tree, object, kind);
      if (!c.tree || c.first < 0) return -1;
      int selected = first_selected(c, ordinal);
      return selected >= 0 ? selected : c.first;
    }
    case EXT_HOOK_LIST: *ordinal = ext5_value_hook ? ext5_value_hook(tree, object) : 0; return -1;
    case EXT_MULTI_LIST: {
      Choices c = choices_of(tree, object, kind);
      return c.tree ? c.first : -1;
    }
    default: return -1;
  }
}

int obj_ext_select(OBJECT *tree, int object, int n) {
  int kind = obj_ext_kind_rt(&tree[object]);
  switch (kind) {
    case EXT_PLAIN: return -1;
    case EXT_RADIO_CYCLE:
    case EXT_POPUP:
    case EXT_LIST: {
      Choices c = choices_of(tree, object, kind);
      if (!c.tree) return 0;
      int chosen = select_only(c, n, true);
      if (kind == EXT_POPUP) take_shortcut_letter(tree, object, c.tree, chosen);
      return 0;
    }
    case EXT_HOOK_LIST:
      if (ext5_select_hook) ext5_select_hook(tree, object, n);
      return 0;
    default: return 0;
  }
}

int obj_ext_is_selected(OBJECT *tree, int object, int n) {
  int kind = obj_ext_kind_rt(&tree[object]);
  switch (kind) {
    case EXT_RADIO_CYCLE:
    case EXT_POPUP:
    case EXT_LIST: {
      Choices c = choices_of(tree, object, kind);
      int ordinal = 0;
      return c.tree && first_selected(c, &ordinal) >= 0 && ordinal <= n;
    }
    case EXT_HOOK_LIST: return ext5_value_hook && ext5_value_hook(tree, object) == n;
    case EXT_MULTI_LIST: {
      Choices c = choices_of(tree, object, kind);
      if (!c.tree) return 0;
      int i = choice_at(c, n);
      return i >= 0 && (c.tree[i].ob_state & OS_SELECTED) != 0;
    }
    default: return 0;
  }
}

void obj_ext_set(OBJECT *tree, int object, int n, int on) {
  int kind = obj_ext_kind_rt(&tree[object]);
  switch (kind) {
    case EXT_RADIO_CYCLE:
    case EXT_LIST: {
      Choices c = choices_of(tree, object, kind);
      if (c.tree) select_only(c, n, on != 0);
      return;
    }
    case EXT_POPUP: obj_ext_select(tree, object, n); return;
    case EXT_HOOK_LIST:
      if (ext5_select_hook) ext5_select_hook(tree, object, n);
      return;
    case EXT_MULTI_LIST: {
      Choices c = choices_of(tree, object, kind);
      int i = c.tree ? choice_at(c, n) : -1;
      if (i < 0) return;
      if (on)
        c.tree[i].ob_state |= OS_SELECTED;
      else
        c.tree[i].ob_state &= static_cast<uint16_t>(~OS_SELECTED);
      return;
    }
    default: return;
  }
}

EXT5_VALUE_HOOK obj_set_ext5_value_hook(EXT5_VALUE_HOOK hook) {
  EXT5_VALUE_HOOK previous = ext5_value_hook;
  ext5_value_hook = hook;
  return previous;
}

EXT5_SELECT_HOOK obj_set_ext5_select_hook(EXT5_SELECT_HOOK hook) {
  EXT5_SELECT_HOOK previous = ext5_select_hook;
  ext5_select_hook = hook;
  return previous;
}

EXT5_CLICK_HOOK obj_set_ext5_click_hook(EXT5_CLICK_HOOK hook) {
  EXT5_CLICK_HOOK previous = ext5_click_hook;
  ext5_click_hook = hook;
  return previous;
}

EXT5_CLICK_HOOK obj_ext5_click_hook(void) { return ext5_click_hook; }
