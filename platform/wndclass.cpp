// Window classes: the table of registered classes, looked up by name without regard to case or
// by atom, and the class values a window's class gives.
#include "platform/wndclass.h"

#include <cctype>
#include <memory>
#include <vector>

#include "platform/handle.h"
#include "platform/metrics.h"
#include "platform/window_internal.h"

namespace {

// Atoms of classes start here, as the window system's do.
const PF_ATOM FIRST_ATOM = 0xC000;

// Holds the window classes and answers queries on them by name, atom or window. Entries are held
// by pointer, so a PfClass keeps its address while the vector grows, which matters because windows
// point straight at their class. Lookups by name or atom pass through lookup, which first adds the
// built-in class. Registration copies the caller's strings into the entry, and the class-value
// calls then read and write that shared entry.
std::vector<std::unique_ptr<PfClass>> &classes() {
  static auto *the_classes = new std::vector<std::unique_ptr<PfClass>>;
  return *the_classes;
}
// Only ever goes up: neither unregistering a class nor pf_class_reset gives an atom back.
PF_ATOM next_atom = FIRST_ATOM;

// A name argument may carry an atom in place of a pointer, as a value below 0x10000. Null passes
// this test too, so callers check for null first.
bool is_atom(const char *name) { return (uintptr_t)name < 0x10000; }

// The casts matter because tolower is undefined for negative char values. The last test rejects a
// mere prefix, such as "Edit" against "EditBox".
bool same_name(const std::string &a, const char *b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; i++)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return i == a.size() && b[i] == 0;
}

PfClass *add_builtin(const char *name, PF_WNDPROC proc, PF_UINT style, PF_HBRUSH background);

// The layer's own classes exist before any lookup.
void ensure_builtins(void) {
  static bool ready = false;
  if (ready) return;
  ready = true;
  // A system colour stands in for a brush as its index plus one, so that colour 0 does not become
  // a null handle. Since registration also looks names up first, this class takes atom 0xC000 and
  // the next one gets 0xC001.
  add_builtin("MDICLIENT", pfm_client_proc, 0, (PF_HBRUSH)(uintptr_t)(PF_COLOR_APPWORKSPACE + 1));
}

PfClass *lookup(const char *name) {
  ensure_builtins();
  if (!name) return nullptr;
  for (auto &entry : classes()) {
    if (is_atom(name) ? entry->atom == (PF_ATOM)(uintptr_t)name : same_name(entry->name, name)) return entry.get();
  }
  return nullptr;
}

// The slot of a class or window value; null (last error 1413) for an offset outside the
// extra bytes or not on a slot boundary.
intptr_t *extra_slot(std::vector<intptr_t> &extra, int bytes, int offset) {
  if (offset < 0 || offset % 4 != 0 || offset + 4 > bytes) {
    pf_set_last_error(PF_ERROR_INVALID_INDEX);
    return nullptr;
  }
  // Every four declared bytes have a whole intptr_t behind them, so a slot can hold a pointer on a
  // 64-bit system as well. With 8 bytes declared, offsets 0 and 4 give slots 0 and 1, while 6 and
  // 8 are refused.
  return &extra[offset / 4];
}

PfClass *class_of(PF_HWND hwnd, const char *caller) {
  PfWindow *w = pfw_get(hwnd, caller);
  return w ? w->window_class : nullptr;
}

}  // namespace

PF_ATOM pf_register_class(const PF_WNDCLASS *wndclass) {
  // A new class needs a text name; an atom can only refer to a class that exists already.
  if (!wndclass || !wndclass->lpfnWndProc || !wndclass->lpszClassName || is_atom(wndclass->lpszClassName) ||
      !wndclass->lpszClassName[0] || wndclass->cbClsExtra < 0 || wndclass->cbClsExtra > PF_MAX_EXTRA_BYTES ||
      wndclass->cbWndExtra < 0 || wndclass->cbWndExtra > PF_MAX_EXTRA_BYTES) {
    pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Built-in names count as taken, in any mix of case.
  if (lookup(wndclass->lpszClassName)) {
    pf_set_last_error(PF_ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  // Stops before the counter could wrap round to 0, which is the failure result; the last atom
  // given out here is 0xFFFE.
  if (next_atom == 0xFFFF) {
    pf_set_last_error(PF_ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  auto entry = std::make_unique<PfClass>();
  entry->atom = next_atom++;
  entry->name = wndclass->lpszClassName;
  entry->info = *wndclass;
  // A menu name below 0x10000 is a resource number, not text, and stays in info as it is.
  if (wndclass->lpszMenuName && !is_atom(wndclass->lpszMenuName)) {
    entry->menu_name = wndclass->lpszMenuName;
    entry->has_menu_name = true;
  }
  // Rounded up to whole slots and zeroed: 5 bytes give (5 + 3) / 4 = 2 slots.
  entry->extra.assign((wndclass->cbClsExtra + 3) / 4, 0);
  PF_ATOM atom = entry->atom;
  classes().push_back(std::move(entry));
  PfClass *added = classes().back().get();
  // The copied info still points at the caller's strings, which may not outlive this call, so it
  // is turned to the entry's own copies.
  added->info.lpszClassName = added->name.c_str();
  if (added->has_menu_name) added->info.lpszMenuName = added->menu_name.c_str();
  return atom;
}

PF_BOOL pf_unregister_class(const char *name, PF_HINSTANCE) {
  PfClass *entry = lookup(name);
  // A built-in class is reported as if it did not exist, so a program cannot remove it.
  if (!entry || entry->builtin) {
    pf_set_last_error(PF_ERROR_CLASS_DOES_NOT_EXIST);
    return 0;
  }
  // Windows keep a bare pointer to their class, so the entry must outlive the last of them.
  if (entry->windows > 0) {
    pf_set_last_error(PF_ERROR_CLASS_HAS_WINDOWS);
    return 0;
  }
  auto &list = classes();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == entry) {
      list.erase(it);
      break;
    }
  return 1;
}

PF_BOOL pf_get_class_info(PF_HINSTANCE, const char *name, PF_WNDCLASS *wndclass) {
  PfClass *entry = lookup(name);
  if (!entry) {
    pf_set_last_error(PF_ERROR_CLASS_DOES_NOT_EXIST);
    return 0;
  }
  // The name pointers in the copy still belong to the class and end with it.
  if (wndclass) *wndclass = entry->info;
  return 1;
}

uintptr_t pf_get_class_long_ptr(PF_HWND hwnd, int index) {
  PfClass *entry = class_of(hwnd, "GetClassLongPtr");
  if (!entry) return 0;
  const PF_WNDCLASS &info = entry->info;
  switch (index) {
    case PF_GCLP_MENUNAME: return (uintptr_t)info.lpszMenuName;
    case PF_GCLP_HBRBACKGROUND: return (uintptr_t)info.hbrBackground;
    case PF_GCLP_HCURSOR: return (uintptr_t)info.hCursor;
    case PF_GCLP_HICON: return (uintptr_t)info.hIcon;
    case PF_GCLP_HMODULE: return (uintptr_t)info.hInstance;
    case PF_GCL_CBWNDEXTRA: return (uintptr_t)info.cbWndExtra;
    case PF_GCL_CBCLSEXTRA: return (uintptr_t)info.cbClsExtra;
    case PF_GCLP_WNDPROC: return (uintptr_t)info.lpfnWndProc;
    case PF_GCL_STYLE: return info.style;
    // An index that is none of the named ones is taken as a byte offset into the class's extra
    // bytes. A result of 0 may be a stored value as well as a failure.
    default: {
      intptr_t *slot = extra_slot(entry->extra, info.cbClsExtra, index);
      return slot ? (uintptr_t)*slot : 0;
    }
  }
}

uintptr_t pf_set_class_long_ptr(PF_HWND hwnd, int index, uintptr_t value) {
  PfClass *entry = class_of(hwnd, "SetClassLongPtr");
  if (!entry) return 0;
  PF_WNDCLASS &info = entry->info;
  // The old value has to be read before the switch overwrites it.
  uintptr_t old = pf_get_class_long_ptr(hwnd, index);
  switch (index) {
    case PF_GCLP_HBRBACKGROUND: info.hbrBackground = (PF_HBRUSH)value; break;
    case PF_GCLP_HCURSOR: info.hCursor = (PF_HCURSOR)value; break;
    case PF_GCLP_HICON: info.hIcon = (PF_HICON)value; break;
    case PF_GCLP_WNDPROC:
      // Keeps the rule set at registration that a class has a procedure.
      if (!value) {
        pf_set_last_error(PF_ERROR_INVALID_PARAMETER);
        return 0;
      }
      info.lpfnWndProc = (PF_WNDPROC)value;
      break;
    case PF_GCL_STYLE: info.style = (PF_UINT)value; break;
    case PF_GCLP_MENUNAME:
    case PF_GCLP_HMODULE:
    case PF_GCL_CBWNDEXTRA:
    case PF_GCL_CBCLSEXTRA:
      // Sizes and names fixed at registration stay: changing them would misplace the slots.
      pf_set_last_error(PF_ERROR_INVALID_INDEX);
      return 0;
    default: {
      intptr_t *slot = extra_slot(entry->extra, info.cbClsExtra, index);
      if (!slot) return 0;
      *slot = (intptr_t)value;
    }
  }
  return old;
}

int pf_get_class_name(PF_HWND hwnd, char *buffer, int max) {
  PfClass *entry = class_of(hwnd, "GetClassName");
  if (!entry || !buffer || max <= 0) return 0;
  int length = (int)entry->name.size();
  // One byte is kept for the terminator, which copy does not write: "MDICLIENT" with max 5 gives
  // "MDIC" and returns 4.
  if (length > max - 1) length = max - 1;
  entry->name.copy(buffer, length);
  buffer[length] = 0;
  return length;
}

void pf_class_reset(void) {
  auto &list = classes();
  for (auto it = list.begin(); it != list.end();) {
    // Built-in classes must survive, because ensure_builtins runs only once and would not add them
    // again. The other entries are freed, so no window may still point to one.
    if ((*it)->builtin) {
      (*it)->windows = 0;
      ++it;
    } else {
      it = list.erase(it);
    }
  }
}

PfClass *pfc_find(const char *name) { return lookup(name); }

namespace {

// Makes none of the checks of pf_register_class, so the caller sees to it that the name is free.
// The class gets no extra bytes.
PfClass *add_builtin(const char *name, PF_WNDPROC proc, PF_UINT style, PF_HBRUSH background) {
  auto entry = std::make_unique<PfClass>();
  entry->atom = next_atom++;
  entry->name = name;
  entry->builtin = true;
  entry->info.style = style;
  entry->info.lpfnWndProc = proc;
  entry->info.hbrBackground = background;
  classes().push_back(std::move(entry));
  PfClass *added = classes().back().get();
  added->info.lpszClassName = added->name.c_str();
  return added;
}

}  // namespace

// May be called repeatedly: when the name is already registered, that class is returned and the
// other arguments are ignored.
PfClass *pfc_builtin(const char *name, PF_WNDPROC proc, PF_UINT style, PF_HBRUSH background) {
  PfClass *found = lookup(name);
  return found ? found : add_builtin(name, proc, style, background);
}

// Gives callers outside this unit the same offset rule for extra bytes of their own.
intptr_t *pfc_extra_slot(std::vector<intptr_t> &extra, int bytes, int offset) {
  return extra_slot(extra, bytes, offset);
}
