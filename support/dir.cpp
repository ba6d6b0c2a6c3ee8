// Folder listings: a folder is read once into a list of entries with stat-like attributes;
// every handle opened on the same folder shares that list, which lives until its last handle
// is closed. The same folder is told by its real path (the system's resolution of links and
// '..'), compared byte for byte, and the folder read is exactly that path.
#include "support/dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "support/date.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"

// The entry list of one folder with the chain of handles reading it.
struct DOS_DIR_LIST {
  DOS_DIR_LIST *next;  // next open folder (one program-wide list, newest first)
  DOS_DIR *handles;    // the chain of handles on this folder
  DIR_ENTRY *entries;
  uint16_t flags;
  // The real path of the folder read. A folder whose real path could not be found is
  // read by its own name and never shared (shared 0), since its key would prove nothing.
  int shared;
  char key[PATH_MAX];
};

namespace {

DOS_DIR_LIST *open_lists;

int is_sep(char c) { return c == '\\' || c == '/'; }

uint32_t time_value(const struct statx_timestamp &ts) {
  return (uint32_t)((long long)ts.tv_sec + (long long)TIME_EPOCH_1970);
}

// The attributes of one file as the listing and dos_stat report them. The times are the file's
// own time stamps, which are already UTC.
void xattr_from_statx(const struct statx &st, DOS_XATTR *x) {
  *x = DOS_XATTR{};
  int folder = S_ISDIR(st.stx_mode);
  x->is_folder = folder ? 1 : 0;
  x->is_file = folder ? 0 : 1;
  x->mode = (folder || (st.stx_mode & 0222)) ? 0700 : 0500;
  x->size = (uint32_t)st.stx_size;
  x->full_size = st.stx_size;
  x->mtime = time_value(st.stx_mtime);
  x->atime = time_value(st.stx_atime);
  if (!(st.stx_mask & STATX_ATIME) || st.stx_atime.tv_sec == 0) x->atime = x->mtime;
  x->ctime = (st.stx_mask & STATX_BTIME) && st.stx_btime.tv_sec != 0 ? time_value(st.stx_btime) : x->mtime;
  x->links = folder ? 2 : 1;
  x->reserved2[2] = 2;
}

// Attributes of a name relative to dirfd; a link whose target is missing reports the link.
int stat_at(int dirfd, const char *name, DOS_XATTR *x) {
  struct statx st;
  unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
  if (statx(dirfd, name, 0, mask, &st) != 0 && statx(dirfd, name, AT_SYMLINK_NOFOLLOW, mask, &st) != 0) return -1;
  xattr_from_statx(st, x);
  return 0;
}

// Resolves the listing path against the current folder; 0 when the result had to be cut.
int resolve_folder(char *folder, const char *path, const char *cwd) {
  int cut = 0;
  if (is_sep(path[0]) || (chr_is_alpha((unsigned char)path[0]) && path[1] == ':')) {
    path_copy(folder, path, &cut);
    return !cut;
  }
  path_copy(folder, cwd, &cut);
  size_t len = strlen(folder);
  while (len > 0 && is_sep(folder[len - 1])) folder[--len] = 0;
  if (len == 0) {
    folder[len++] = PATH_SEP;
    folder[len] = 0;
  }
  const char *p = path;
  while (*p) {
    while (is_sep(*p)) p++;
    if (!*p) break;
    const char *end = p;
    while (*end && !is_sep(*end)) end++;
    size_t n = (size_t)(end - p);
    if (n == 1 && p[0] == '.') {
      // the folder itself
    } else if (n == 2 && p[0] == '.' && p[1] == '.') {
      char *back = strrchr(folder, '\\');
      char *fwd = strrchr(folder, '/');
      char *sep = back > fwd ? back : fwd;
      if (sep == folder)
        folder[1] = 0;  // up from a folder of the root: the root
      else if (sep)
        *sep = 0;
    } else {
      len = strlen(folder);
      int need_sep = len > 0 && !is_sep(folder[len - 1]);
      if (len + (size_t)need_sep + n >= PATH_MAX_LEN) return 0;
      if (need_sep) folder[len++] = PATH_SEP;
      memcpy(folder + len, p, n);
      folder[len + n] = 0;
    }
    p = end;
  }
  return 1;
}

void free_entries(DIR_ENTRY *e) {
  while (e) {
    DIR_ENTRY *next = e->next;
    mem_free(e);
    e = next;
  }
}

// Reads the folder (OS form) into the list; 0 when it cannot be opened.
int read_folder(DOS_DIR_LIST *list, const char *os) {
  DIR *d = opendir(os);
  if (!d) return 0;
  int dirfd_ = dirfd(d);
  DIR_ENTRY **tail = &list->entries;
  struct dirent *de;
  while ((de = readdir(d)) != nullptr) {
    size_t n = strlen(de->d_name);
    DIR_ENTRY *e = (DIR_ENTRY *)mem_alloc((int32_t)(sizeof(DIR_ENTRY) + n + 1));
    if (!e) break;  // keep what was read so far
    e->next = nullptr;
    e->name = (char *)(e + 1);
    memcpy(e->name, de->d_name, n + 1);
    if (stat_at(dirfd_, de->d_name, &e->attr) != 0) {
      e->attr = DOS_XATTR{};
      e->attr.is_folder = de->d_type == DT_DIR;
      e->attr.is_file = de->d_type != DT_DIR;
      e->attr.links = e->attr.is_folder ? 2 : 1;
      e->attr.reserved2[2] = 2;
    }
    if (list->flags & DOS_DIR_LOWER) str_lower(e->name);
    *tail = e;
    tail = &e->next;
  }
  closedir(d);
  return 1;
}

}  // namespace

DOS_DIR *dos_opendir(const char *path, int flags, ERRCODE *err) {
  if (!path || strchr(path, '*') || strchr(path, '?')) {
    if (err) *err = ERR_INVALID_ARG;
    return nullptr;
  }
  char norm[PATH_MAX_LEN + 1];
  int cut = 0;
  path_copy(norm, path, &cut);
  if (cut) {
    if (err) *err = ERR_GENERAL;
    return nullptr;
  }
  size_t len = strlen(norm);
  if (len == 0) strcpy(norm, ".");
  while (len > 1 && is_sep(norm[len - 1])) norm[--len] = 0;
  if (len == 2 && norm[1] == ':' && chr_is_alpha((unsigned char)norm[0])) {
    norm[2] = PATH_SEP;
    norm[3] = 0;
  }
  char cwd[PATH_MAX_LEN];
  ERRCODE got = (ERRCODE)dos_getcwd(cwd);
  if (got) {
    if (err) *err = got;
    return nullptr;
  }
  char folder[PATH_MAX_LEN];
  if (!resolve_folder(folder, norm, cwd)) {
    // A folder path that had to be cut names another folder: never list or share it.
    if (err) *err = ERR_GENERAL;
    return nullptr;
  }
  // Texts do not tell folders apart: an absolute path is taken as written, and the system
  // resolves its '..' after following links (with lnk -> t/u, "/x/lnk/.." is /x/t), while one
  // folder has many spellings. So the key is the real path of the resolved folder, and that
  // same real path is what is read.
  char os[PATH_MAX_LEN];
  if (path_to_os(os, folder) != 0) return nullptr;  // a drive letter: no such folder here
  char real[PATH_MAX];
  int shared = realpath(os, real) != nullptr;

  // The handle holds its own folder text: handles sharing a reading may name it differently.
  DOS_DIR *dir = (DOS_DIR *)mem_calloc((int32_t)(sizeof(DOS_DIR) + PATH_MAX_LEN));
  if (!dir) {
    if (err) *err = ERR_INVALID_ARG;
    return nullptr;
  }
  dir->flags = (uint16_t)flags;
  dir->folder = (char *)(dir + 1);
  strcpy(dir->folder, folder);

  uint16_t lower = (uint16_t)(flags & DOS_DIR_LOWER);
  DOS_DIR_LIST *list = shared ? open_lists : nullptr;
  while (list && !(list->shared && list->flags == lower && strcmp(list->key, real) == 0)) list = list->next;
  if (!list) {
    list = (DOS_DIR_LIST *)mem_calloc(sizeof(DOS_DIR_LIST));
    if (!list) {
      mem_free(dir);
      if (err) *err = ERR_INVALID_ARG;
      return nullptr;
    }
    list->flags = lower;
    list->shared = shared;
    if (shared) strcpy(list->key, real);
    if (!read_folder(list, shared ? real : os)) {
      mem_free(list);
      mem_free(dir);
      return nullptr;
    }
    list->next = open_lists;
    open_lists = list;
  }
  DOS_DIR **tail = &list->handles;
  while (*tail) tail = &(*tail)->next_handle;
  *tail = dir;
  dir->list = list;
  dir->first = dir->next_entry = list->entries;
  return dir;
}

DIR_ENTRY *dos_readdir(DOS_DIR *dir) {
  if (!dir || !dir->next_entry) return nullptr;
  DIR_ENTRY *e = dir->next_entry;
  dir->next_entry = e->next;
  dir->entries_read++;
  return e;
}

void dos_closedir(DOS_DIR *dir) {
  if (!dir) return;
  for (DOS_DIR_LIST **lp = &open_lists; *lp; lp = &(*lp)->next) {
    DOS_DIR_LIST *list = *lp;
    for (DOS_DIR **hp = &list->handles; *hp; hp = &(*hp)->next_handle) {
      if (*hp != dir) continue;
      *hp = dir->next_handle;
      mem_free(dir);
      if (!list->handles) {
        *lp = list->next;
        free_entries(list->entries);
        mem_free(list);
      }
      return;
    }
  }
}

ERRCODE dos_stat(const char *path, DOS_XATTR *xattr) {
  char os[PATH_MAX_LEN];
  ERRCODE err = (ERRCODE)path_to_os(os, path);
  if (err) return err;
  DOS_XATTR x;
  if (stat_at(AT_FDCWD, os, &x) != 0) return errcode_from_errno(errno);
  *xattr = x;
  return 0;
}
