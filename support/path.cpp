// Path texts and the well-known folders. Texts accept '\' and '/' as separators and this layer
// writes '/'; path_to_os makes the form every OS call gets. A text that had to be cut is
// flagged, so that callers refuse to act on it.
#include "support/path.h"

#include <strings.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "support/dir.h"
#include "support/errcode.h"
#include "support/mem.h"
#include "support/str.h"

namespace {

char start_dir[PATH_MAX_LEN];
char *home_override;

int is_sep(char c) { return c == '\\' || c == '/'; }

void set_cut(int *cut) {
  if (cut) *cut = 1;
}

// Appends src within the path buffer, flagging a cut.
void append_text(char *path, const char *src, int *cut) {
  if (strlen(path) + strlen(src) >= PATH_MAX_LEN) set_cut(cut);
  str_lcat(path, PATH_MAX_LEN, src);
}

char *last_sep(char *path) {
  char *back = strrchr(path, '\\');
  char *fwd = strrchr(path, '/');
  return back > fwd ? back : fwd;
}

int has_drive(const char *path) { return chr_is_alpha((unsigned char)path[0]) && path[1] == ':'; }

// Cuts path at its separator sep. A leading '/' is the root folder of this system and stays,
// so that the folder of "/a" is "/" and not the current folder; a leading '\' keeps the
// drive-relative form, where "\a" gives the empty text.
void cut_at(char *path, char *sep) {
  if (sep == path && *sep == '/')
    sep[1] = 0;
  else
    *sep = 0;
}

}  // namespace

char *path_copy(char *dst, const char *src, int *cut) {
  if (!src) src = "";
  if (strlen(src) >= PATH_MAX_LEN) set_cut(cut);
  return str_lcopy(dst, PATH_MAX_LEN, src);
}

char *path_basename(char *path) {
  char *sep = last_sep(path);
  return sep ? sep + 1 : path;
}

const char *path_basename(const char *path) { return path_basename(const_cast<char *>(path)); }

void path_dirname(char *path) {
  char *sep = last_sep(path);
  if (!sep) {
    path[0] = 0;
    return;
  }
  if (sep[1] != 0) {
    cut_at(path, sep);
    return;
  }
  if (sep == path) return;
  *sep = 0;
  sep = last_sep(path);
  if (sep)
    cut_at(path, sep);
  else
    path[0] = 0;
}

char *path_append(char *path, const char *name, int *cut) {
  size_t len = strlen(path);
  if (len > 0 && !is_sep(path[len - 1])) {
    const char sep[2] = {PATH_SEP, 0};
    append_text(path, sep, cut);
  }
  append_text(path, name ? name : "", cut);
  return path;
}

// 1 when the text holds letters and all of them are upper case. Only ASCII letters count:
// file names are bytes in whatever code the system uses, so other bytes carry no case.
static int all_upper(const char *text) {
  int letters = 0;
  for (; *text; text++) {
    unsigned char c = (unsigned char)*text;
    if (c >= 'a' && c <= 'z') return 0;
    if (c >= 'A' && c <= 'Z') letters = 1;
  }
  return letters;
}

char *path_set_ext(char *path, const char *ext, int *cut) {
  char *base = path_basename(path);
  if (!strchr(base, '.')) append_text(path, ".", cut);
  char *dot = strrchr(base, '.');
  if (!dot) return path;  // the dot itself did not fit; the cut is flagged
  int upper = all_upper(dot + 1);
  if (!ext || !*ext) {
    *dot = 0;
    return path;
  }
  // The same extension in another case ("Desk.Rsc" given "rsc") keeps the file's own
  // spelling, since names compare byte for byte here and the file is the one meant.
  if (strcasecmp(dot + 1, ext) == 0) return path;
  dot[1] = 0;
  char *start = dot + 1;
  append_text(path, ext, cut);
  if (upper)
    for (char *p = start; *p; p++)
      if (*p >= 'a' && *p <= 'z') *p = (char)(*p - 'a' + 'A');
  return path;
}

char *path_add_ext(char *path, const char *ext, int *cut) {
  if (strchr(path_basename(path), '.')) return path;
  append_text(path, ".", cut);
  append_text(path, ext ? ext : "", cut);
  return path;
}

int path_is_absolute(const char *path) {
  if (!path) return 0;
  return has_drive(path) || is_sep(path[0]);
}

char *path_full_oem(char *path, int *cut) {
  // Work in a larger buffer so that a cut is only made (and flagged) at the end.
  char full[2 * PATH_MAX_LEN + 8];
  size_t root = 0;
  if (has_drive(path)) {
    full[0] = path[0];
    full[1] = ':';
    full[2] = PATH_SEP;
    full[3] = 0;
    root = 3;
  } else if (is_sep(path[0])) {
    full[0] = path[0];
    full[1] = 0;
    root = 1;
  } else {
    char cwd[PATH_MAX_LEN];
    if (dos_getcwd(cwd) != 0) {
      set_cut(cut);  // no full name can be made: never act on the text
      return path;
    }
    strcpy(full, cwd);
    root = 1;
  }
  const char *p = path + (root == 3 ? 2 : 0);
  int trailing = 0;  // the separator after the last component, if any
  size_t len = strlen(full);
  while (*p) {
    // A component keeps the separator written before it, so a path of '/' stays one.
    char sep = PATH_SEP;
    while (is_sep(*p)) sep = *p++;
    if (!*p) break;
    const char *end = p;
    while (*end && !is_sep(*end)) end++;
    size_t n = (size_t)(end - p);
    trailing = *end;
    if (n == 1 && p[0] == '.') {
      // dropped
    } else if (n == 2 && p[0] == '.' && p[1] == '.') {
      while (len > root && is_sep(full[len - 1])) len--;
      while (len > root && !is_sep(full[len - 1])) len--;
      full[len] = 0;
    } else {
      size_t need = (len > 0 && !is_sep(full[len - 1])) ? 1 : 0;
      // One byte stays free for a trailing separator, one for the terminating zero.
      size_t room = sizeof full - 2 - len;
      if (need + n > room) {
        // Not even the work buffer holds it: keep what fits and flag the cut. The
        // text is cut already, so the rest of the components are not applied.
        set_cut(cut);
        if (need && room > 0) {
          full[len++] = sep;
          room--;
        }
        memcpy(full + len, p, room);
        full[len + room] = 0;
        path_copy(path, full, cut);
        return path;
      }
      if (need) full[len++] = sep;
      memcpy(full + len, p, n);
      len += n;
      full[len] = 0;
    }
    p = end;
  }
  if (trailing && len > 0 && !is_sep(full[len - 1])) {
    full[len++] = (char)trailing;
    full[len] = 0;
  } else if (!trailing && len > root && is_sep(full[len - 1])) {
    full[--len] = 0;  // "x\." names x itself
  }
  path_copy(path, full, cut);
  return path;
}

int drive_index(int ch) {
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  if (ch >= 'a' && ch <= 'z') return ch - 'a';
  if (ch >= '0' && ch <= '5') return ch - '0' + 26;
  return -1;
}

int drive_letter(int index) {
  if (index >= 0 && index <= 25) return 'A' + index;
  if (index >= 26 && index <= 31) return '0' + index - 26;
  return 0;
}

int path_to_os(char *dst, const char *path) {
  dst[0] = 0;
  if (!path) return ERR_INVALID_ARG;
  if (has_drive(path)) return ERR_PATH_NOT_FOUND;
  size_t len = strlen(path);
  if (len >= PATH_MAX_LEN) return ERR_GENERAL;
  for (size_t i = 0; i <= len; i++) dst[i] = path[i] == '\\' ? '/' : path[i];
  return 0;
}

int dos_getcwd(char *buf) {
  if (!buf) buf = start_dir;
  buf[0] = 0;
  char cwd[PATH_MAX + 1];
  if (!getcwd(cwd, sizeof cwd)) return errcode_from_errno(errno);
  size_t len = strlen(cwd);
  // Two bytes stay free for the separator and the terminating zero.
  if (len > PATH_MAX_LEN - 2) return ERR_GENERAL;
  memcpy(buf, cwd, len + 1);
  if (len == 0 || !is_sep(buf[len - 1])) {
    buf[len] = PATH_SEP;
    buf[len + 1] = 0;
  }
  return 0;
}

int dir_set_current(const char *path) {
  if (!path) {
    if (!start_dir[0] && dos_getcwd(nullptr) != 0) return 0;
    path = start_dir;
  }
  char copy[PATH_MAX_LEN];
  int cut = 0;
  path_copy(copy, path, &cut);
  if (cut) return 0;
  size_t len = strlen(copy);
  while (len > 1 && is_sep(copy[len - 1])) copy[--len] = 0;
  if (len == 0) return 1;
  char os[PATH_MAX_LEN];
  if (path_to_os(os, copy) != 0) return 0;
  return chdir(os) == 0;
}

void path_in_start_dir(char *buf, const char *name, int *cut) {
  str_lcopy(buf, PATH_MAX_LEN, start_dir);
  if (name) path_append(buf, name, cut);
}

void path_in_program_dir(char *buf, const char *name, int *cut) {
  char exe[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n < 0) n = 0;
  exe[n] = 0;
  path_copy(buf, exe, cut);
  path_dirname(buf);
  if (name) path_append(buf, name, cut);
}

void path_set_home(const char *dir) {
  mem_free(home_override);
  home_override = dir ? str_dup(dir) : nullptr;
}

int path_home_defaults(char *buf, const char *name, int *cut) {
  const char *home = home_override ? home_override : getenv("HOME");
  if (!home || !*home) {
    buf[0] = 0;
    return 0;
  }
  path_copy(buf, home, cut);
  path_append(buf, "defaults", cut);
  DOS_XATTR attr;
  if (dos_stat(buf, &attr) != 0 || !attr.is_folder) path_dirname(buf);
  if (name) path_append(buf, name, cut);
  path_full_oem(buf, cut);
  return 1;
}
