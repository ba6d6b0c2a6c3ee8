// The spec of an object as drawing and text access see it: with INDIRECT set, ob_spec points to
// the value that stands in its place. Trees loaded from files never carry INDIRECT (the reader
// clears it); the program's own trees may.
#pragma once

#include "support/gem_types.h"

// Where the object's spec value lives: &ob_spec, or its target with INDIRECT; null for an
// INDIRECT object whose pointer is null.
inline OBSPEC *obj_spec_slot(OBJECT *object) {
  if (!(object->ob_flags & OF_INDIRECT)) return &object->ob_spec;
  return object->ob_spec.indirect;
}

// The spec value itself; zero for an INDIRECT object whose pointer is null.
inline OBSPEC obj_spec(const OBJECT *object) {
  if (!(object->ob_flags & OF_INDIRECT)) return object->ob_spec;
  if (!object->ob_spec.indirect) return OBSPEC{0};
  return *object->ob_spec.indirect;
}
