// A small sorted set of addresses, for the registries that tell a pointer the program made from
// a value a file holds in the same field. std::less orders any two pointers.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

template <typename T>
class PtrSet {
 public:
  void add(const T *p) {
    auto at = find(p);
    if (at == items.end() || *at != p) items.insert(at, p);
  }
  void remove(const T *p) {
    auto at = find(p);
    if (at != items.end() && *at == p) items.erase(at);
  }
  // Removes every address in [first, last).
  void remove_range(const T *first, const T *last) { items.erase(find(first), find(last)); }
  bool contains(const T *p) const {
    auto at = std::lower_bound(items.begin(), items.end(), p, std::less<const T *>());
    return at != items.end() && *at == p;
  }
  template <typename F>
  void for_each(F visit) const {
    for (const T *p : items) visit(p);
  }

 private:
  typename std::vector<const T *>::iterator find(const T *p) {
    return std::lower_bound(items.begin(), items.end(), p, std::less<const T *>());
  }
  std::vector<const T *> items;
};
