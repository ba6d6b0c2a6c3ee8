// The counting walk over a folder tree, with a stack of open folders of its own.
#include "support/dir_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "support/path.h"

namespace {

bool is_dot(const char *name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

}  // namespace

int dir_count_tree(const char *path, DIR_TREE_COUNT *count) {
  *count = DIR_TREE_COUNT{};
  char os[PATH_MAX_LEN];
  if (!path || path_to_os(os, path) != 0) return 0;
  int top = open(os, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (top < 0) return 0;
  struct stat own;
  if (fstat(top, &own) != 0) {
    close(top);
    return 0;
  }
  DIR *first = fdopendir(top);
  if (!first) {
    close(top);
    return 0;
  }
  // The folders being read, deepest last; each is entered by its descriptor, never by a name
  // that a link could turn into another folder.
  std::vector<DIR *> stack;
  stack.push_back(first);
  while (!stack.empty()) {
    DIR *folder = stack.back();
    struct dirent *entry = readdir(folder);
    if (!entry) {
      closedir(folder);
      stack.pop_back();
      continue;
    }
    if (is_dot(entry->d_name)) continue;
    struct stat st;
    if (fstatat(dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(st.st_mode)) {
      count->files++;
      count->bytes += static_cast<uint64_t>(st.st_size);
      continue;
    }
    count->folders++;
    // Another file system mounted here is another volume: counted as a folder, not entered.
    if (st.st_dev != own.st_dev) continue;
    int inner = openat(dirfd(folder), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0) continue;
    DIR *below = fdopendir(inner);
    if (!below) {
      close(inner);
      continue;
    }
    stack.push_back(below);
  }
  return 1;
}
